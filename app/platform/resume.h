#pragma once

#include <coroutine>

// Resumes a suspended coroutine from the event loop on a later turn, never inside the caller: the
// one who wakes a waiter finishes its own step first.
void resumeLater(std::coroutine_handle<> handle);

// `co_await nextTurn();` lets the event loop run (input, paints, timers) before the coroutine goes on.
struct NextTurn {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const { resumeLater(handle); }
    void await_resume() const noexcept {}
};
inline NextTurn nextTurn() { return {}; }
