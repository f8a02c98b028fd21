/*
 * Judges a module's clock from one reported time and the moment it was observed. fromSnapshot
 * returns at the first check that fails, so the skew and the carried-forward times stay empty
 * unless the reading passed the earlier checks. The refresh test works on the raw observation
 * instead of a finished DeviceClock, but measures its age by the same absolute distance.
 */
#include "schedule/device_clock.h"

#include "models/module_vm.h"
#include "platform/checked_number.h"
#include "platform/clock.h"

#include <cstdlib>

namespace detail_device_clock {

Instant instantOf(const QDateTime& when) { return Instant::fromMillis(when.toMSecsSinceEpoch()); }

// Age and skew are compared by size alone: an observation 700 s in the future is as stale as one
// 700 s old.
std::chrono::microseconds magnitude(std::chrono::microseconds span) { return span < span.zero() ? -span : span; }

// Seconds as an instant, when they fit (a module's garbage time must not overflow the arithmetic).
std::optional<Instant> instantOfSeconds(qint64 seconds) {
    const std::optional<qint64> micros = checkedMul(seconds, 1000000);
    if (!micros) return std::nullopt;
    return Instant::fromMicros(*micros);
}

}  // namespace detail_device_clock

using namespace detail_device_clock;

DeviceClock DeviceClock::fromSnapshot(std::optional<qint64> deviceOffsetSeconds, const QDateTime& now,
                                      std::optional<Instant> observedAt, std::optional<qint64> deviceTime) {
    const Instant nowUtc = instantOf(now);
    DeviceClock clock;
    // Both offsets and the zone verdict are filled before the first return, so they hold even when
    // no usable time was reported.
    clock.deviceUtcOffset = deviceOffsetSeconds;
    clock.phoneUtcOffset = now.offsetFromUtc();
    clock.timezone = !deviceOffsetSeconds ? DeviceClockTimezone::unknown
                     : *deviceOffsetSeconds == clock.phoneUtcOffset ? DeviceClockTimezone::same
                                                                     : DeviceClockTimezone::different;
    clock.deviceEpochSeconds = deviceTime;
    clock.observedAt = observedAt;
    if (!deviceTime) return clock;
    if (*deviceTime < 1) {
        clock.availability = DeviceClockAvailability::unset;
        return clock;
    }
    if (!observedAt) return clock;
    if (magnitude(nowUtc - *observedAt) > kRecent) {
        clock.availability = DeviceClockAvailability::stale;
        return clock;
    }
    const std::optional<Instant> reported = instantOfSeconds(*deviceTime);
    if (!reported) return clock;  // beyond any calendar: no usable reading
    // The reading moved on by the time since it was observed; a reading at the very end of the range
    // that cannot move on is no usable reading either.
    const std::optional<qint64> nowMicros = checkedAdd(reported->micros(), (nowUtc - *observedAt).count());
    // With 1000 s reported, observed at 940 s and now 950 s, the module's clock stands at 1010 s
    // and the skew is +60 s, which the strict limit below already counts as fast.
    const std::optional<qint64> skewMicros = checkedSub(reported->micros(), observedAt->micros());
    if (!nowMicros || !skewMicros) return clock;
    clock.availability = DeviceClockAvailability::measured;
    clock.skew = std::chrono::microseconds(*skewMicros);
    clock.deviceNowUtc = Instant::fromMicros(*nowMicros);
    if (deviceOffsetSeconds) {
        // instantOfSeconds serves here only as a checked conversion to microseconds; an offset
        // that does not fit leaves deviceLocalNow empty while the clock stays measured.
        const std::optional<Instant> offset = instantOfSeconds(*deviceOffsetSeconds);
        if (const std::optional<qint64> local = offset ? checkedAdd(clock.deviceNowUtc->micros(), offset->micros()) : std::nullopt)
            clock.deviceLocalNow = Instant::fromMicros(*local);
    }
    clock.accuracy = magnitude(*clock.skew) < kHealthySkew ? DeviceClockAccuracy::healthy
                     : clock.skew->count() < 0             ? DeviceClockAccuracy::slow
                                                           : DeviceClockAccuracy::fast;
    return clock;
}

DeviceClock scheduleClockForModule(const ModuleVM& module, const QDateTime& now) {
    return DeviceClock::fromSnapshot(module.timezoneOffsetSeconds, now, module.uat, module.time);
}

bool shouldAutomaticallyRefreshDeviceClock(const QDateTime& now, std::optional<Instant> observedAt,
                                           std::optional<qint64> deviceTime) {
    if (!observedAt) return true;
    if (!deviceTime || *deviceTime <= 0) return false;
    // This limit is below kRecent, so from 480 s to 600 s a reading still counts as measured while
    // a refresh is already due.
    return magnitude(instantOf(now) - *observedAt) >= kDeviceClockRefreshAge;
}

QDateTime phoneNow() { return QDateTime::fromMSecsSinceEpoch(Clock::I().now().millis()); }
