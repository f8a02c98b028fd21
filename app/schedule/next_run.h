#pragma once

// When a schedule runs next, worked out on the module's own clock and time zone and carried over to
// the computer's clock at the end. Pure and bounded, so every card computes it on every redraw.

#include "platform/instant.h"
#include "schedule/device_clock.h"

#include <optional>

struct ScheduleM;

enum class ScheduleNextRunState { scheduled, conditional, paused, unavailable, incomplete, neverEligible };

struct ScheduleNextRun {
    ScheduleNextRunState state = ScheduleNextRunState::unavailable;
    std::optional<qint64> runEpochSeconds;  // on the module's clock
    std::optional<Instant> deviceLocalTime; // the module's wall clock, held as a UTC value
    std::optional<Instant> phoneTime;       // the same moment by the computer's clock

    bool operator==(const ScheduleNextRun&) const = default;
};

ScheduleNextRun calculateScheduleNextRun(const ScheduleM& schedule, const DeviceClock& clock);
