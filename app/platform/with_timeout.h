#pragma once

#include "platform/clock.h"
#include "platform/completion.h"
#include "platform/errors.h"
#include "platform/task.h"

#include <QString>

#include <chrono>
#include <memory>

namespace detail_with_timeout {

template <typename T>
QCoro::Task<> forward(Task<T> task, std::shared_ptr<Completion<T>> outcome) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            outcome->succeed();
        } else {
            outcome->succeed(co_await std::move(task));
        }
    } catch (...) {
        outcome->fail(std::current_exception());
    }
}

}  // namespace detail_with_timeout

// Waits for `task` at most `limit` on Clock::I(), then fails the wait with TimeoutError("<what> timed
// out"). It does not cancel the work: the task runs on to its end, and its result is dropped.
template <typename T>
Task<T> withTimeout(Task<T> task, std::chrono::milliseconds limit, QString what = QStringLiteral("the operation")) {
    auto outcome = std::make_shared<Completion<T>>();
    detail_with_timeout::forward<T>(std::move(task), outcome);  // runs on by itself
    QObject timerContext;  // lives in this frame: the timer goes when the wait ends
    Clock::I().after(limit, &timerContext, [outcome, what] {
        outcome->fail(std::make_exception_ptr(TimeoutError((what + QStringLiteral(" timed out")).toStdString())));
    });
    co_return co_await Completion<T>::wait(outcome);
}
