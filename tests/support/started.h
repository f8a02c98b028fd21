#pragma once

// Started<T>: a task started now and watched while the test moves the clock (or lets loopback traffic
// through). It records the task's value or what it threw; result() waits for the end in real time.

#include "platform/task.h"
#include "wait_until.h"

#include <QCoroTask>
#include <QString>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>

template <typename T = void>
class Started {
public:
    explicit Started(Task<T> task) : state_(std::make_shared<State>()) { watch(std::move(task), state_); }

    bool done() const { return state_->done; }
    bool failed() const { return state_->done && state_->error != nullptr; }
    std::exception_ptr error() const { return state_->error; }

    // Rethrows what ended the task.
    void check() const {
        if (state_->error) std::rethrow_exception(state_->error);
    }
    // The value of a task that has ended (rethrows what ended it).
    const auto& value() const {
        check();
        return *state_->value;
    }
    // Waits up to `limit` of real time for the end, then gives the value or rethrows what ended it.
    auto result(std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        if (!waitUntil([this] { return done(); }, limit)) throw std::runtime_error("the task did not end");
        check();
        if constexpr (!std::is_void_v<T>) return *state_->value;
    }
    // The text of the failure, empty when it succeeded.
    QString failure() {
        try {
            result();
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return {};
    }

private:
    struct State {
        bool done = false;
        std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
        std::exception_ptr error;
    };
    static QCoro::Task<> watch(Task<T> task, std::shared_ptr<State> state) {
        try {
            if constexpr (std::is_void_v<T>) co_await std::move(task);
            else state->value.emplace(co_await std::move(task));
        } catch (...) {
            state->error = std::current_exception();
        }
        state->done = true;
    }
    std::shared_ptr<State> state_;
};
