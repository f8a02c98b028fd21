/*
 * Finds a schedule's next start by walking candidates forward from the module's present time.
 * calculateScheduleNextRun turns away schedules and clocks that cannot be computed, then weekly
 * steps over calendar days or periodic over multiples of the period, and found turns the first
 * match into a result. These helpers read optional values without testing them, so the checks in
 * calculateScheduleNextRun must come first.
 */
#include "schedule/next_run.h"

#include "models/schedule.h"
#include "platform/checked_number.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace detail_next_run {

constexpr qint64 kDay = 86400;
constexpr qint64 kDayMicros = kDay * 1000000;
// Seconds that still fit an instant in microseconds.
constexpr qint64 kLatestSecond = std::numeric_limits<qint64>::max() / 1000000 - 1;

// C++ division rounds towards zero, so -1 / 86400 gives 0; the correction makes it -1 and floorMod
// gives 86399, which keeps times before 1970 on the right day.
qint64 floorDiv(qint64 a, qint64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
qint64 floorMod(qint64 a, qint64 b) { return a - floorDiv(a, b) * b; }

bool validMinute(qint64 m, qint64 low, qint64 high) { return m >= low && m <= high; }

ScheduleNextRun state(ScheduleNextRunState s) {
    ScheduleNextRun run;
    run.state = s;
    return run;
}

// The run is placed on the computer's clock by its distance from the reported time, which cancels
// the module's skew: with 1000 s reported at 940 s, a run at 4600 s is 3600 s ahead and falls at
// 4540 s.
ScheduleNextRun found(const ScheduleM& schedule, const DeviceClock& clock, qint64 runEpoch, Instant deviceLocal) {
    const std::optional<qint64> ahead = checkedSub(runEpoch, *clock.deviceEpochSeconds);
    const std::optional<qint64> aheadMicros = ahead ? checkedMul(*ahead, 1000000) : std::nullopt;
    const std::optional<qint64> phoneMicros = aheadMicros ? checkedAdd(clock.observedAt->micros(), *aheadMicros) : std::nullopt;
    if (!phoneMicros) return state(ScheduleNextRunState::neverEligible);
    ScheduleNextRun run;
    run.state = schedule.ifs.isEmpty() ? ScheduleNextRunState::scheduled : ScheduleNextRunState::conditional;
    run.runEpochSeconds = runEpoch;
    run.deviceLocalTime = deviceLocal;
    run.phoneTime = Instant::fromMicros(*phoneMicros);
    return run;
}

ScheduleNextRun weekly(const ScheduleM& schedule, const DeviceClock& clock) {
    // Sorted in a copy, because the first start not before now is taken as the answer.
    QList<qint64> starts = schedule.starts;
    std::sort(starts.begin(), starts.end());
    const qint64 nowMicros = clock.deviceLocalNow->micros();
    const qint64 today = floorDiv(nowMicros, kDayMicros);  // days since 1970-01-01, a Thursday
    // Eight days, not seven: when the only start is today's and has passed, the next is on this
    // weekday a week on.
    for (qint64 offset = 0; offset <= 7; ++offset) {
        const qint64 day = today + offset;
        const qint64 isoWeekday = floorMod(day + 3, 7) + 1;  // Monday 1 .. Sunday 7
        const qint64 bit = (isoWeekday + 1) % 7;             // Saturday 0 .. Friday 6
        if ((*schedule.wd & (qint64(1) << bit)) == 0) continue;
        // A module clock at the end of the range has days after it that no time can hold.
        const std::optional<qint64> dayMicros = checkedMul(day, kDayMicros);
        for (qint64 minute : starts) {
            const std::optional<qint64> at = dayMicros ? checkedAdd(*dayMicros, minute * 60 * 1000000) : std::nullopt;
            if (!at) return state(ScheduleNextRunState::neverEligible);
            const qint64 candidate = *at;
            if (candidate < nowMicros) continue;
            const qint64 seconds = candidate / 1000000;
            // The candidate is wall-clock time, so the offset comes off to give the epoch: 06:00
            // at offset 7200 is 04:00 UTC.
            return found(schedule, clock, seconds - *clock.deviceUtcOffset, Instant::fromSecs(seconds));
        }
    }
    return state(ScheduleNextRunState::neverEligible);
}

ScheduleNextRun periodic(const ScheduleM& schedule, const DeviceClock& clock) {
    const qint64 period = *schedule.period;
    const qint64 first = *schedule.firstEpoch;
    const qint64 offset = *clock.deviceUtcOffset;
    const qint64 now = clock.deviceNowUtc->secs();
    qint64 k = 0;
    // Rounds up to the first step not before now: first 1000, period 300 and now 1700 give k = 3
    // and a candidate at 1900. A first run still ahead keeps k at 0.
    if (const std::optional<qint64> d = checkedSub(now, first); d && *d > 0) k = *d / period + (*d % period != 0);
    // Times of day repeat after this many steps, so trying more finds nothing new: a period of
    // 5400 s has 16 of them.
    const qint64 n = kDay / std::gcd(period, kDay);
    const qsizetype windows = schedule.starts.size();
    for (qint64 i = 0; i < n; ++i) {
        // Stored numbers come from the module: a sum that does not fit is a candidate that never comes.
        const std::optional<qint64> steps = checkedAdd(k, i);
        const std::optional<qint64> span = steps ? checkedMul(period, *steps) : std::nullopt;
        const std::optional<qint64> e = span ? checkedAdd(first, *span) : std::nullopt;
        const std::optional<qint64> shifted = e ? checkedAdd(*e, offset) : std::nullopt;
        if (!shifted || *shifted > kLatestSecond || *shifted < -kLatestSecond) break;
        const qint64 local = *shifted;
        const qint64 second = floorMod(local, kDay);
        // Without windows the first candidate wins. A window includes its start but not its end,
        // so 360 to 420 takes 06:00:00 and leaves out 07:00:00.
        bool qualifies = windows == 0;
        for (qsizetype j = 0; j < windows && !qualifies; ++j)
            qualifies = second >= schedule.starts[j] * 60 && second < schedule.ends[j] * 60;
        if (qualifies) return found(schedule, clock, *e, Instant::fromSecs(local));
    }
    return state(ScheduleNextRunState::neverEligible);
}

}  // namespace detail_next_run

using namespace detail_next_run;

ScheduleNextRun calculateScheduleNextRun(const ScheduleM& schedule, const DeviceClock& clock) {
    if (schedule.enabled != true) return state(ScheduleNextRunState::paused);
    const SchedIntervalType type = schedule.type.value_or(SchedIntervalType::Undefined);
    if (type == SchedIntervalType::Undefined) return state(ScheduleNextRunState::incomplete);
    if (type == SchedIntervalType::Weekly) {
        if (!schedule.wd || *schedule.wd == 0 || schedule.starts.isEmpty()) return state(ScheduleNextRunState::incomplete);
        for (qint64 m : schedule.starts)
            if (!validMinute(m, 0, 1439)) return state(ScheduleNextRunState::incomplete);
    } else {
        // periodic divides by the period and indexes ends by the position in starts, so a zero
        // period or lists of unequal length must stop here.
        if (!schedule.period || *schedule.period <= 0 || !schedule.firstEpoch ||
            schedule.starts.size() != schedule.ends.size())
            return state(ScheduleNextRunState::incomplete);
        for (qsizetype j = 0; j < schedule.starts.size(); ++j) {
            if (!validMinute(schedule.starts[j], 0, 1439) || !validMinute(schedule.ends[j], 1, 1440) ||
                schedule.starts[j] >= schedule.ends[j])
                return state(ScheduleNextRunState::incomplete);
        }
    }
    // Tested after the schedule, so a faulty setup is reported as incomplete even while the clock
    // is unreadable. A measured clock also has deviceEpochSeconds, observedAt and deviceNowUtc,
    // which the helpers dereference.
    if (clock.availability != DeviceClockAvailability::measured || !clock.deviceUtcOffset || !clock.deviceLocalNow)
        return state(ScheduleNextRunState::unavailable);
    return type == SchedIntervalType::Weekly ? weekly(schedule, clock) : periodic(schedule, clock);
}
