#pragma once

#include "platform/instant.h"

#include <QObject>
#include <QPointer>

#include <chrono>
#include <coroutine>
#include <functional>
#include <memory>

// A timer started by a Clock. Copies share it; dropping the handle does not stop the timer.
class ClockTimer {
public:
    ClockTimer() = default;
    void cancel();
    bool isActive() const;

    // For Clock implementations: the shared flag a timer checks before it fires.
    struct Shared {
        bool active = true;
        std::function<void()> onCancel;
    };
    explicit ClockTimer(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

private:
    std::shared_ptr<Shared> shared_;
};

// Time and the scheduler: every duration the app specifies goes through a Clock, so tests drive
// time with a FakeClock. Clock::I() is the process clock (a RealClock unless one is installed).
class Clock {
public:
    virtual ~Clock() = default;

    virtual Instant now() const = 0;
    // Steadily increasing time for measuring spans; unrelated to the wall time of now().
    virtual std::chrono::microseconds monotonic() const = 0;

    // Calls fn once after `delay`, on the event loop, unless `context` is destroyed first.
    virtual ClockTimer after(std::chrono::milliseconds delay, QObject* context, std::function<void()> fn) = 0;
    // Calls fn every `period` until cancelled or until `context` is destroyed.
    virtual ClockTimer every(std::chrono::milliseconds period, QObject* context, std::function<void()> fn) = 0;

    // co_await clock.sleep(delay)
    class SleepAwaiter {
    public:
        SleepAwaiter(Clock& clock, std::chrono::milliseconds delay) : clock_(clock), delay_(delay) {}
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> waiter) {
            // The awaiter lives in the suspended frame, so its context outlives the timer.
            context_ = std::make_unique<QObject>();
            clock_.after(delay_, context_.get(), [waiter] { waiter.resume(); });
        }
        void await_resume() const noexcept {}

    private:
        Clock& clock_;
        std::chrono::milliseconds delay_;
        std::unique_ptr<QObject> context_;
    };
    SleepAwaiter sleep(std::chrono::milliseconds delay) { return SleepAwaiter(*this, delay); }

    static Clock& I();
    // Makes `clock` the process clock (null restores the real one); returns the one it replaces.
    static Clock* install(Clock* clock);
};

// Installs a clock for the life of this object, then puts the previous one back.
class ScopedClock {
public:
    explicit ScopedClock(Clock& clock) : previous_(Clock::install(&clock)) {}
    ~ScopedClock() { Clock::install(previous_); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    Clock* previous_;
};
