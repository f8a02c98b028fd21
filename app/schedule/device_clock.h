#pragma once

// The module's clock as the schedule screens judge it from the latest reported state: whether a
// usable reading exists, whether it is recent, whether the clock was ever set, how far it runs ahead
// or behind, and whether the module's time zone is the computer's. A module runs its schedules by
// this clock, so the next-run prediction and the clock warnings start here.

#include "platform/instant.h"

#include <QDateTime>

#include <chrono>
#include <optional>

struct ModuleVM;

enum class DeviceClockAvailability { measured, unset, stale, legacyOrUnknown };
enum class DeviceClockAccuracy { healthy, fast, slow };
enum class DeviceClockTimezone { unknown, same, different };

struct DeviceClock {
    DeviceClockAvailability availability = DeviceClockAvailability::legacyOrUnknown;
    std::optional<DeviceClockAccuracy> accuracy;     // only when measured
    DeviceClockTimezone timezone = DeviceClockTimezone::unknown;
    std::optional<qint64> deviceEpochSeconds;        // the module's time as it reported it
    std::optional<Instant> observedAt;               // when that reading arrived
    std::optional<qint64> deviceUtcOffset;           // seconds east of UTC
    qint64 phoneUtcOffset = 0;                       // seconds east of UTC at the given now
    std::optional<std::chrono::microseconds> skew;   // module minus observation; positive = ahead
    std::optional<Instant> deviceNowUtc;             // the module clock carried forward to now
    // deviceNowUtc + deviceUtcOffset: its UTC calendar fields are the module's wall clock.
    std::optional<Instant> deviceLocalNow;

    // A reading counts as recent up to 600 s either side of now; a skew below 60 s is healthy.
    static constexpr std::chrono::seconds kRecent{600};
    static constexpr std::chrono::seconds kHealthySkew{60};

    // `now` is the computer's local time; its offset is taken as the computer's offset.
    static DeviceClock fromSnapshot(std::optional<qint64> deviceOffsetSeconds, const QDateTime& now,
                                    std::optional<Instant> observedAt, std::optional<qint64> deviceTime);

    // Measured, healthy and in the computer's time zone: nothing to warn about.
    bool isHealthyInPhoneZone() const {
        return availability == DeviceClockAvailability::measured && accuracy == DeviceClockAccuracy::healthy &&
               timezone == DeviceClockTimezone::same;
    }

    bool operator==(const DeviceClock&) const = default;
};

// The clock of `module` ("tz_off", the state's "time" and "uat") against `now`.
DeviceClock scheduleClockForModule(const ModuleVM& module, const QDateTime& now);

// Whether a screen should ask the module for its status on its own: with no observation at all, or
// with a set clock whose reading is 480 s or more away from now.
bool shouldAutomaticallyRefreshDeviceClock(const QDateTime& now, std::optional<Instant> observedAt,
                                           std::optional<qint64> deviceTime);
inline constexpr std::chrono::seconds kDeviceClockRefreshAge{480};

// The computer's local time now, by the app's clock.
QDateTime phoneNow();
