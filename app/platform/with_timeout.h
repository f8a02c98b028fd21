#pragma once

#include "platform/clock.h"
#include "platform/completion.h"
#include "platform/errors.h"
#include "platform/task.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>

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

// What a wait does to its work when it gives up at the deadline. Every wait names it, so that no
// time-out only stops waiting while the work (a request to a peer that never finishes) runs on.
class GiveUp {
public:
    // Ends the work: a request hands the abort of its own transfer (its cancel token's cancel()).
    static GiveUp ending(std::function<void()> end) { return GiveUp(std::move(end)); }
    // Work inside the app (the store, the keyring, the journal, a registry builder) that holds no
    // peer and ends by itself within its own bound; `why` says which, for the reader.
    static GiveUp endsByItself(const char* why) {
        Q_UNUSED(why);
        return GiveUp([] {});
    }
    // A start-up stage: its time-out fails the start, and the app ends with what the stage began.
    static GiveUp failsTheStart() { return endsByItself("a start-up stage"); }
    void operator()() const { end_(); }

private:
    explicit GiveUp(std::function<void()> end) : end_(std::move(end)) {
        if (!end_) throw std::invalid_argument("a time-out needs the work's end");
    }
    std::function<void()> end_;
};

// Waits for `task` at most `limit` on Clock::I(), then fails the wait with TimeoutError("<what> timed
// out") and calls `giveUp`, which ends the work. The task's later end is dropped, and a failure after
// the time-out is logged. The work's end resumes the caller at once, as the task itself would, and
// hands its value over without a copy; the time-out resumes it on a later turn.
template <typename T>
Task<T> withTimeout(Task<T> task, std::chrono::milliseconds limit, QString what, GiveUp giveUp) {
    auto outcome = std::make_shared<Completion<T>>(Completion<T>::Wake::atOnce);
    detach(detail_with_timeout::forward<T>(std::move(task), outcome), "work given up at a time-out");
    QObject timerContext;  // lives in this frame: the timer goes when the wait ends
    if (!outcome->done()) {
        Clock::I().after(limit, &timerContext, [outcome, what, giveUp = std::move(giveUp)] {
            outcome->failLater(std::make_exception_ptr(TimeoutError((what + QStringLiteral(" timed out")).toStdString())));
            giveUp();
        });
    }
    co_return co_await Completion<T>::take(outcome);
}
