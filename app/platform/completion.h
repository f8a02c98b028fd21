#pragma once

#include "platform/resume.h"
#include "platform/turn_budget.h"

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

// A result that comes once and that any number of coroutines await: each gets a copy of the value,
// or the same exception. Waiters resume on a later turn of the event loop unless the completion is made
// to wake them at once (Wake). Held by shared_ptr.
template <typename T = void>
class Completion {
    using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

public:
    // How succeed() and fail() resume the waiters: on a later turn, or at once, inside the call, as an
    // awaited task resumes its caller (for a completion whose one waiter expects no more than that).
    // inBudget: on later passes, as many as the pass's shared budget of time holds (TurnBudget), for
    // a completion that hundreds wait on (the packets of a burst).
    enum class Wake { later, atOnce, inBudget };
    explicit Completion(Wake wake = Wake::later) : wake_(wake) {}

    bool done() const { return value_.has_value() || error_ != nullptr; }

    template <typename... V>
    void succeed(V&&... value) {
        if (done()) return;
        value_.emplace(std::forward<V>(value)...);
        wakeAll(wake_);
    }
    void fail(std::exception_ptr error) {
        if (done()) return;
        error_ = std::move(error);
        wakeAll(wake_);
    }
    // As fail(), always resuming on a later turn: for a failure that comes from a timer or a signal.
    void failLater(std::exception_ptr error) {
        if (done()) return;
        error_ = std::move(error);
        wakeAll(Wake::later);
    }

    class Awaiter {
    public:
        explicit Awaiter(std::shared_ptr<Completion> completion, bool take = false)
            : completion_(std::move(completion)), take_(take) {}
        bool await_ready() const noexcept { return completion_->done(); }
        void await_suspend(std::coroutine_handle<> waiter) { completion_->waiters_.push_back(waiter); }
        T await_resume() const {
            if (completion_->error_) std::rethrow_exception(completion_->error_);
            if constexpr (!std::is_void_v<T>) {
                if (take_) return std::move(*completion_->value_);
                return *completion_->value_;
            }
        }

    private:
        std::shared_ptr<Completion> completion_;
        bool take_;
    };

    // co_await Completion<T>::wait(shared) gives the value or rethrows the error.
    static Awaiter wait(std::shared_ptr<Completion> completion) { return Awaiter(std::move(completion)); }
    // The same for the one waiter a completion may have: the value is moved out to it, not copied.
    static Awaiter take(std::shared_ptr<Completion> completion) { return Awaiter(std::move(completion), true); }

private:
    void wakeAll(Wake wake) {
        for (auto waiter : std::exchange(waiters_, {})) {
            if (wake == Wake::atOnce) waiter.resume();
            else if (wake == Wake::inBudget) TurnBudget::later(nullptr, [waiter] { waiter.resume(); });
            else resumeLater(waiter);
        }
    }

    std::optional<Stored> value_;
    std::exception_ptr error_;
    std::vector<std::coroutine_handle<>> waiters_;
    Wake wake_;
};
