#pragma once

// Counts something for as long as it lives: a running operation, a call in flight. Held by a
// coroutine, it counts until the coroutine ends or its frame is destroyed.
class ScopedCount {
public:
    explicit ScopedCount(int& count) : count_(count) { ++count_; }
    ~ScopedCount() { --count_; }
    ScopedCount(const ScopedCount&) = delete;
    ScopedCount& operator=(const ScopedCount&) = delete;

private:
    int& count_;
};
