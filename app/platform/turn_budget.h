#pragma once

// One budget of time per pass of the event loop, shared by every piece of work that is split into
// stretches (the packet queue, the store telling its writers, the module list's refresh, the waiters
// of one after-packet step). Each of them kept to about 20 ms on its own, yet a pass of the loop runs
// every event posted before it began, so three or four of them, each in its own stretch, held the
// loop for 80-150 ms between two timer ticks. Now the first to ask opens the pass's window; once the
// window has run its budget (12 ms: a timer that falls due in one pass may wait for the next one as
// well, and a paint comes between), each hands what is left to later(), and the event that closes
// the window (posted when it opened, so on the next pass) runs those, oldest first, in a window of
// their own.

#include <QObject>
#include <QPointer>

#include <chrono>
#include <coroutine>
#include <functional>

class TurnBudget {
public:
    // Whether this pass's window has run its budget; the first call of a pass opens the window.
    static bool spent();
    // Runs `fn` once the current window has closed (on a later pass), before work that asks for a
    // window after it; dropped when `context` is gone by then.
    static void later(QObject* context, std::function<void()> fn);

    // `co_await TurnBudget::nextWindow();` goes on in the next window.
    struct NextWindow {
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) const;
        void await_resume() const noexcept {}
    };
    static NextWindow nextWindow() { return {}; }

    // The budget of a window (tests: 0 gives each piece of work one step a pass); negative: the default.
    static void setBudget(std::chrono::nanoseconds budget);
};
