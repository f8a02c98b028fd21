#pragma once

// Runs a task to its end on the event loop, for the benchmark programs (they have no test harness).

#include "platform/task.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <exception>
#include <optional>
#include <utility>

namespace bench {

template <typename T>
T finish(Task<T> task) {
    std::optional<T> result;
    std::exception_ptr error;
    auto watch = [](Task<T> t, std::optional<T>& out, std::exception_ptr& failed) -> QCoro::Task<> {
        try {
            out.emplace(co_await std::move(t));
        } catch (...) {
            failed = std::current_exception();
        }
    };
    QCoro::Task<> watcher = watch(std::move(task), result, error);
    while (!result && !error) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (error) std::rethrow_exception(error);
    return std::move(*result);
}

}  // namespace bench
