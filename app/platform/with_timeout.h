#pragma once

#include "platform/clock.h"
#include "platform/completion.h"
#include "platform/errors.h"
#include "platform/task.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>

namespace detail_with_timeout {

// Hands the work's end to `outcome`. Once the time-out has given up on the work, a failure has no
// waiter left: it is rethrown, so that detach() logs it.
template <typename T>
Task<> forward(Task<T> task, std::shared_ptr<Completion<T>> outcome) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            outcome->succeed();
        } else {
            outcome->succeed(co_await std::move(task));
        }
    } catch (...) {
        if (outcome->done()) throw;
        outcome->fail(std::current_exception());
    }
}

}  // namespace detail_with_timeout

// Waits for `task` at most `limit` on Clock::I(), then fails the wait with TimeoutError("<what> timed
// out"). It does not cancel the work: the task runs on to its end, its result is dropped, and a failure
// after the time-out is logged. The work's end resumes the caller at once, as the task itself would,
// and hands its value over without a copy; the time-out resumes it on a later turn.
//
// With `giveUp`, the time-out also calls it, so that the work is ended and not merely no longer
// waited for: a request hands it the abort of its own transfer (a cancel token's cancel()).
template <typename T>
Task<T> withTimeout(Task<T> task, std::chrono::milliseconds limit, QString what = QStringLiteral("the operation"),
                    std::function<void()> giveUp = {}) {
    auto outcome = std::make_shared<Completion<T>>(Completion<T>::Wake::atOnce);
    detach(detail_with_timeout::forward<T>(std::move(task), outcome), "work given up at a time-out");
    QObject timerContext;  // lives in this frame: the timer goes when the wait ends
    if (!outcome->done()) {
        Clock::I().after(limit, &timerContext, [outcome, what, giveUp] {
            outcome->failLater(std::make_exception_ptr(TimeoutError((what + QStringLiteral(" timed out")).toStdString())));
            if (giveUp) giveUp();
        });
    }
    co_return co_await Completion<T>::take(outcome);
}
