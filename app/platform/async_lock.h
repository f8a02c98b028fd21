#pragma once

#include <QHash>
#include <QString>

#include <coroutine>
#include <deque>
#include <memory>

// A non-reentrant lock per key for coroutines: `auto guard = co_await locks.lock(key);` holds the
// key until the guard goes (also when the holder's coroutine ends with an exception). Waiters get
// the key in the order they asked for it; a released key passes straight to the next waiter, whose
// coroutine resumes on a later turn of the event loop, never inside the release.
class AsyncLock {
    struct State;

public:
    class Guard {
    public:
        Guard() = default;
        Guard(Guard&& other) noexcept;
        Guard& operator=(Guard&& other) noexcept;
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;
        ~Guard() { release(); }

        bool holds() const { return state_ != nullptr; }
        void release();  // gives the key up early

    private:
        friend class AsyncLock;
        Guard(std::shared_ptr<State> state, QString key) : state_(std::move(state)), key_(std::move(key)) {}
        std::shared_ptr<State> state_;
        QString key_;
    };

    class Awaiter {
    public:
        bool await_ready() const noexcept { return false; }
        bool await_suspend(std::coroutine_handle<> waiter);  // false: taken at once, no suspension
        Guard await_resume() { return Guard(std::move(state_), std::move(key_)); }

    private:
        friend class AsyncLock;
        Awaiter(std::shared_ptr<State> state, QString key) : state_(std::move(state)), key_(std::move(key)) {}
        std::shared_ptr<State> state_;
        QString key_;
    };

    AsyncLock();

    Awaiter lock(QString key = {}) { return Awaiter(state_, std::move(key)); }
    bool isLocked(const QString& key = {}) const;
    qsizetype waiting(const QString& key = {}) const;

private:
    struct Key {
        std::deque<std::coroutine_handle<>> waiters;
    };
    struct State {
        QHash<QString, Key> held;  // a key is held while it has an entry
        void unlock(const QString& key);
    };
    std::shared_ptr<State> state_;
};
