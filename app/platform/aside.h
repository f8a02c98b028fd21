#pragma once

// Work that grows with outside input (a whole store read and parsed, megabytes of stored text
// redacted) done on a worker thread, so that the event loop goes on meanwhile; the result, or the
// exception, comes back to the event loop's thread on a later turn. The work touches no QObject and
// nothing the event loop's thread changes meanwhile: it takes its inputs by value. A pool with one
// thread runs its works one after the other; its owner stops them by a flag the work reads and waits
// for the pool before it goes.

#include "platform/completion.h"
#include "platform/task.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace detail_aside {

// Starts `work` on `pool`; `outcome` is completed on the event loop's thread.
template <typename T>
void start(QThreadPool* pool, std::function<T()> work, std::shared_ptr<Completion<T>> outcome) {
    pool->start([outcome, work = std::move(work)] {
        auto value = std::make_shared<std::optional<T>>();
        std::exception_ptr error;
        try {
            value->emplace(work());
        } catch (...) {
            error = std::current_exception();
        }
        QMetaObject::invokeMethod(QCoreApplication::instance(), [outcome, value, error] {
            if (error) outcome->fail(error);
            else outcome->succeed(std::move(**value));
        }, Qt::QueuedConnection);
    });
}

template <typename T>
Task<T> wait(std::shared_ptr<Completion<T>> outcome) {
    co_return co_await Completion<T>::take(std::move(outcome));
}

}  // namespace detail_aside

// Runs `work` on `pool` (here, at once, when there is no event loop or no pool).
template <typename T>
Task<T> runAside(QThreadPool* pool, std::function<T()> work) {
    if (!QCoreApplication::instance() || !pool) {
        auto done = std::make_shared<Completion<T>>();
        try {
            done->succeed(work());
        } catch (...) {
            done->fail(std::current_exception());
        }
        return detail_aside::wait(std::move(done));
    }
    auto outcome = std::make_shared<Completion<T>>();
    detail_aside::start<T>(pool, std::move(work), outcome);
    return detail_aside::wait(std::move(outcome));
}
