#pragma once

#include <coroutine>

// Resumes a suspended coroutine from the event loop on a later turn, never inside the caller: the
// one who wakes a waiter finishes its own step first.
void resumeLater(std::coroutine_handle<> handle);
