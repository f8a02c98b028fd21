/*
 * Treats a key as held while the table has an entry for it: await_suspend adds the entry or queues
 * the coroutine in it, and Guard::release passes the key on through State::unlock. The table sits
 * behind a shared pointer, so a guard that outlives its AsyncLock still has a table to unlock.
 */
#include "platform/async_lock.h"

#include "platform/resume.h"

AsyncLock::AsyncLock() : state_(std::make_shared<State>()) {}

bool AsyncLock::isLocked(const QString& key) const { return state_->held.contains(key); }

qsizetype AsyncLock::waiting(const QString& key) const {
    const auto entry = state_->held.constFind(key);
    return entry == state_->held.constEnd() ? 0 : static_cast<qsizetype>(entry->waiters.size());
}

bool AsyncLock::Awaiter::await_suspend(std::coroutine_handle<> waiter) {
    auto entry = state_->held.find(key_);
    if (entry == state_->held.end()) {
        state_->held.insert(key_, Key{});
        return false;
    }
    entry->waiters.push_back(waiter);
    return true;
}

void AsyncLock::State::unlock(const QString& key) {
    auto entry = held.find(key);
    if (entry == held.end()) return;
    if (entry->waiters.empty()) {
        held.erase(entry);
        return;
    }
    // The key stays held: it passes to the first waiter.
    const std::coroutine_handle<> next = entry->waiters.front();
    // The entry stays even when its queue is now empty, so a lock() before the resume still has to
    // wait.
    entry->waiters.pop_front();
    resumeLater(next);
}

AsyncLock::Guard::Guard(Guard&& other) noexcept
    : state_(std::move(other.state_)), key_(std::move(other.key_)) {}

AsyncLock::Guard& AsyncLock::Guard::operator=(Guard&& other) noexcept {
    if (this != &other) {
        release();
        state_ = std::move(other.state_);
        key_ = std::move(other.key_);
    }
    return *this;
}

void AsyncLock::Guard::release() {
    // Moving the pointer out empties the guard, so a second release does nothing.
    if (auto state = std::move(state_)) state->unlock(key_);
}
