#pragma once

#include "platform/clock.h"

// The clock of a running app: wall time from the system, precise Qt timers.
class RealClock : public Clock {
public:
    Instant now() const override;
    std::chrono::microseconds monotonic() const override;
    ClockTimer after(std::chrono::milliseconds delay, QObject* context, std::function<void()> fn) override;
    ClockTimer every(std::chrono::milliseconds period, QObject* context, std::function<void()> fn) override;

private:
    ClockTimer start(std::chrono::milliseconds interval, bool repeat, QObject* context, std::function<void()> fn);
};
