#pragma once

#include "platform/resume.h"

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

// A result that comes once and that any number of coroutines await: each gets a copy of the value,
// or the same exception. Waiters resume on a later turn of the event loop. Held by shared_ptr.
template <typename T = void>
class Completion {
    using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

public:
    bool done() const { return value_.has_value() || error_ != nullptr; }

    template <typename... V>
    void succeed(V&&... value) {
        if (done()) return;
        value_.emplace(std::forward<V>(value)...);
        wakeAll();
    }
    void fail(std::exception_ptr error) {
        if (done()) return;
        error_ = std::move(error);
        wakeAll();
    }

    class Awaiter {
    public:
        explicit Awaiter(std::shared_ptr<Completion> completion) : completion_(std::move(completion)) {}
        bool await_ready() const noexcept { return completion_->done(); }
        void await_suspend(std::coroutine_handle<> waiter) { completion_->waiters_.push_back(waiter); }
        T await_resume() const {
            if (completion_->error_) std::rethrow_exception(completion_->error_);
            if constexpr (!std::is_void_v<T>) return *completion_->value_;
        }

    private:
        std::shared_ptr<Completion> completion_;
    };

    // co_await Completion<T>::wait(shared) gives the value or rethrows the error.
    static Awaiter wait(std::shared_ptr<Completion> completion) { return Awaiter(std::move(completion)); }

private:
    void wakeAll() {
        for (auto waiter : std::exchange(waiters_, {})) resumeLater(waiter);
    }

    std::optional<Stored> value_;
    std::exception_ptr error_;
    std::vector<std::coroutine_handle<>> waiters_;
};
