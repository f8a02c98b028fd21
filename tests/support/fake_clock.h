#pragma once

#include "platform/clock.h"

#include <vector>

// A clock that moves only when told: advance(d) fires every timer that falls due within d, in the
// order of their due times (ties in the order they were started), and runs the posted events of the
// event loop before and after each one, so coroutines resumed by a timer get to their next wait
// before the following timer fires. No real time passes.
class FakeClock : public Clock {
public:
    explicit FakeClock(Instant start = Instant::fromSecs(1700000000));

    Instant now() const override { return wall_; }
    std::chrono::microseconds monotonic() const override { return monotonic_; }
    ClockTimer after(std::chrono::milliseconds delay, QObject* context, std::function<void()> fn) override;
    ClockTimer every(std::chrono::milliseconds period, QObject* context, std::function<void()> fn) override;

    void advance(std::chrono::milliseconds by);
    // Sets the wall time (as when the system time changes); timers keep their due times.
    void setNow(Instant now) { wall_ = now; }
    // Timers that are still to fire.
    qsizetype pendingTimers() const;

private:
    struct Entry {
        std::chrono::microseconds due;
        quint64 order;
        std::chrono::milliseconds period;  // zero for a one-shot timer
        bool hasContext;
        QPointer<QObject> context;
        std::function<void()> fn;
        std::shared_ptr<ClockTimer::Shared> shared;
        bool live() const { return shared->active && (!hasContext || context); }
    };

    ClockTimer start(std::chrono::milliseconds delay, std::chrono::milliseconds period, QObject* context,
                     std::function<void()> fn);
    Entry* nextDue(std::chrono::microseconds until);
    static void runPostedEvents();

    Instant wall_;
    std::chrono::microseconds monotonic_{0};
    quint64 nextOrder_ = 0;
    std::vector<std::unique_ptr<Entry>> timers_;
};
