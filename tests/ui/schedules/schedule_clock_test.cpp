// The module clock judgement, the next-run prediction and the clock strip's cases, as tables over
// fixed instants (the computer's zone given by each case's own offset).

#include "models/schedule.h"
#include "schedule/device_clock.h"
#include "schedule/next_run.h"
#include "schedule/views/schedule_clock_strip.h"
#include "print_qstring.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QTimeZone>

namespace detail_schedule_clock_test {

using namespace std::chrono_literals;

// 2026-03-07 is a Saturday.
QDateTime at(int day, int hour, int minute, int second = 0, int offset = 0) {
    // The month is fixed to March 2026, so the day number alone picks the weekday: 7 is a
    // Saturday, 8 a Sunday and 14 the next Saturday. The offset is in seconds east of UTC, and its
    // default of 0 means UTC.
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute, second), QTimeZone(offset));
}
// Keeps the moment and drops the zone: noon at +03:30 becomes 08:30 UTC. The next-run cases also
// use it on UTC values to write down a module's wall clock as an Instant.
Instant instant(const QDateTime& when) { return Instant::fromMillis(when.toMSecsSinceEpoch()); }

// A fresh, exact reading of a module in `offset` whose wall clock shows `wall`.
DeviceClock moduleAt(const QDateTime& wall, qint64 offset = 0, qint64 ahead = 0) {
    // Takes only the date and time from `wall` and puts `offset` in place of its zone. at(7, 7,
    // 30) with 3600 becomes 07:30 at +01:00, which is 06:30 UTC.
    const QDateTime now(wall.date(), wall.time(), QTimeZone(int(offset)));
    // The same moment serves as the computer's time and as the time of observation, so the reading
    // has age zero. `ahead` is added to the reported time alone and so turns into pure skew. The
    // computer's zone equals the module's here.
    return DeviceClock::fromSnapshot(offset, now, instant(now), instant(now).secs() + ahead);
}

// Each row changes one input around a limit and keeps the rest healthy, so a failing row points at
// a single rule. Availability is about the age and presence of the reading, accuracy about its
// skew, and zone about the two offsets; the three are judged separately.
TEST(DeviceClockTest, AvailabilityAccuracyAndZoneBoundaries) {
    // Noon at +03:30, which is 08:30 UTC. A module offset of 12600 therefore counts as the same
    // zone.
    const QDateTime now = at(7, 12, 0, 0, 12600);
    const Instant t = instant(now);
    struct Case {
        const char* name;
        std::optional<qint64> offset;
        // When the reading was taken; `time` below is what the module's clock said at that moment,
        // in epoch seconds. Age is now minus observed, skew is time minus observed.
        std::optional<Instant> observed;
        std::optional<qint64> time;
        DeviceClockAvailability availability;
        // Stays empty in the rows that are not measured: without a usable reading there is no skew
        // to grade.
        std::optional<DeviceClockAccuracy> accuracy;
        DeviceClockTimezone zone;
    };
    using A = DeviceClockAvailability;
    using Acc = DeviceClockAccuracy;
    using Z = DeviceClockTimezone;
    // Age and skew are moved apart on purpose. The 600 s row reports the same moment it was
    // observed, so it is old but has no skew; one millisecond more makes it stale. A reading 700 s
    // in the future is stale too. The skew rows shift `observed` rather than `time`, because
    // `time` holds whole seconds and could not express -59.999 s. Exactly 60 s either way already
    // counts as slow or fast.
    const QList<Case> cases = {
        {"600 s old is still recent", 12600, t - 600s, (t - 600s).secs(), A::measured, Acc::healthy, Z::same},
        {"600.001 s old is stale", 12600, t - 600001ms, (t - 600s).secs(), A::stale, std::nullopt, Z::same},
        {"700 s ahead is stale", 12600, t + 700s, t.secs(), A::stale, std::nullopt, Z::same},
        {"time 0 with an observation", 12600, t, 0, A::unset, std::nullopt, Z::same},
        {"time 0 without an observation", 12600, std::nullopt, 0, A::unset, std::nullopt, Z::same},
        {"a time without an observation", 12600, std::nullopt, t.secs(), A::legacyOrUnknown, std::nullopt, Z::same},
        {"no time", 12600, t, std::nullopt, A::legacyOrUnknown, std::nullopt, Z::same},
        {"skew -59.999 s", 12600, t + 59999ms, t.secs(), A::measured, Acc::healthy, Z::same},
        {"skew -60 s", 12600, t + 60s, t.secs(), A::measured, Acc::slow, Z::same},
        {"skew +60 s", 12600, t - 60s, t.secs(), A::measured, Acc::fast, Z::same},
        {"module at +04:30", 16200, t, t.secs(), A::measured, Acc::healthy, Z::different},
        {"no module offset", std::nullopt, t, t.secs(), A::measured, Acc::healthy, Z::unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DeviceClock clock = DeviceClock::fromSnapshot(c.offset, now, c.observed, c.time);
        EXPECT_EQ(clock.availability, c.availability);
        EXPECT_EQ(clock.accuracy, c.accuracy);
        EXPECT_EQ(clock.timezone, c.zone);
        // Comes from `now` and not from the module, so it stays 12600 in the +04:30 row and in the
        // row without a module offset.
        EXPECT_EQ(clock.phoneUtcOffset, 12600);
        EXPECT_EQ(clock.deviceNowUtc.has_value(), c.availability == A::measured);
        // The wall clock needs both a measured time and an offset. `c.offset` is tested for
        // presence and not for its value, so an offset of 0 would count as known.
        EXPECT_EQ(clock.deviceLocalNow.has_value(), c.availability == A::measured && c.offset);
    }
    // Carried forward: a reading 100 s old of a clock 30 s ahead is now + 30 s; the module's wall clock
    // adds its own offset.
    const DeviceClock carried = DeviceClock::fromSnapshot(16200, now, t - 100s, (t - 70s).secs());
    // The reported t - 70 s minus the observed t - 100 s gives +30 s. The age of 100 s must not
    // leak into the skew.
    EXPECT_EQ(carried.skew, std::chrono::microseconds(30s));
    EXPECT_EQ(carried.deviceNowUtc, t + 30s);
    // This Instant is a wall clock written as if it were UTC, not a real moment: 08:30:30 UTC plus
    // 4 h 30 min reads 13:00:30. Comparing it with a true instant would be wrong by the module's
    // offset.
    EXPECT_EQ(carried.deviceLocalNow, t + 30s + 16200s);
    // A time beyond any calendar is no usable reading, never an overflow.
    EXPECT_EQ(DeviceClock::fromSnapshot(0, now, t, std::numeric_limits<qint64>::max()).availability, A::legacyOrUnknown);
}

TEST(DeviceClockTest, AutomaticRefreshRule) {
    const QDateTime now = at(7, 12, 0);
    const Instant t = instant(now);
    // With neither an observation nor a time, nothing has been read yet, so a refresh is due.
    EXPECT_TRUE(shouldAutomaticallyRefreshDeviceClock(now, std::nullopt, std::nullopt));
    // The limit is 480 s and includes 480 itself. It lies 120 s below the 600 s at which a reading
    // still counts as recent, so a refresh falls due before the clock turns stale.
    EXPECT_FALSE(shouldAutomaticallyRefreshDeviceClock(now, t - 479s, t.secs()));
    EXPECT_TRUE(shouldAutomaticallyRefreshDeviceClock(now, t - 480s, t.secs()));
    // The distance counts in both directions: an observation 480 s in the future asks for a
    // refresh as well.
    EXPECT_TRUE(shouldAutomaticallyRefreshDeviceClock(now, t + 480s, t.secs()));
    // An observed module that reported 0 or no time is left alone, even after an hour. Only the
    // case with no observation at all refreshes without a time.
    EXPECT_FALSE(shouldAutomaticallyRefreshDeviceClock(now, t - 1h, 0));
    EXPECT_FALSE(shouldAutomaticallyRefreshDeviceClock(now, t - 1h, std::nullopt));
}

// `wd` is a bit mask of days with Saturday at bit 0, so 1 is Saturday and 2 is Sunday. The starts
// are minutes after midnight on the module's wall clock: 480 is 08:00.
ScheduleM weekly(qint64 wd, QList<qint64> starts) {
    ScheduleM s;
    s.enabled = true;
    s.type = SchedIntervalType::Weekly;
    s.wd = wd;
    s.starts = std::move(starts);
    return s;
}
// `first` is in epoch seconds and `period` in seconds, while the windows are in minutes of the
// module's day. starts[i] pairs with ends[i], so {360}, {420} is 06:00 to 07:00. Two empty lists
// mean no window limits the runs.
ScheduleM periodic(std::optional<qint64> first, std::optional<qint64> period, QList<qint64> starts = {}, QList<qint64> ends = {}) {
    ScheduleM s;
    s.enabled = true;
    s.type = SchedIntervalType::Periodic;
    s.firstEpoch = first;
    s.period = period;
    s.starts = std::move(starts);
    s.ends = std::move(ends);
    return s;
}

TEST(NextRunTest, StatesAndRunTimes) {
    using S = ScheduleNextRunState;
    const DeviceClock sat0759 = moduleAt(at(7, 7, 59));
    // 1 March, 00:17 UTC. With a period of 3600 the runs keep falling at 17 minutes past the hour;
    // with 86400 they stay at 00:17 each day.
    const qint64 past = instant(at(1, 0, 17)).secs();  // a first run at hh:17, days ago
    // Has no type and is paired below with the stale clock, so two other states would fit. The
    // pause has to be judged before both.
    ScheduleM disabledIncomplete;
    disabledIncomplete.enabled = false;
    ScheduleM typeless;
    typeless.enabled = true;
    // Read at 07:00 and judged at 08:00, so its age of 3600 s is past the 600 s limit although its
    // skew is zero.
    const DeviceClock stale = DeviceClock::fromSnapshot(0, at(7, 8, 0), instant(at(7, 7, 0)), instant(at(7, 7, 0)).secs());
    // Fresh and exact, but without an offset minutes of the day cannot be placed on the time line.
    const DeviceClock noOffset = DeviceClock::fromSnapshot(std::nullopt, at(7, 8, 0), instant(at(7, 8, 0)), instant(at(7, 8, 0)).secs());
    struct Case {
        const char* name;
        ScheduleM schedule;
        DeviceClock clock;
        S state;
        std::optional<QDateTime> run;  // the module's wall clock (offset 0 here, so also UTC)
    };
    // From 07:59 the next hourly run is 08:17, outside 06:00-07:00, so the first that fits is
    // 06:17 the next day. The daily run stays at 00:17 and cannot enter that window. Mask 128 is
    // not empty, yet its bit lies beyond the seven days, so it is never eligible rather than
    // incomplete. 1440 is valid as an end but not as a start, and an end must be later than its
    // start. A start on the current minute still counts at second 0, but not 30 s later.
    const QList<Case> cases = {
        {"paused before incomplete and unavailable", disabledIncomplete, stale, S::paused, std::nullopt},
        {"no kind", typeless, sat0759, S::incomplete, std::nullopt},
        {"weekly, no days", weekly(0, {480}), sat0759, S::incomplete, std::nullopt},
        {"weekly, no starts", weekly(1, {}), sat0759, S::incomplete, std::nullopt},
        {"weekly, a start of 1440", weekly(1, {1440}), sat0759, S::incomplete, std::nullopt},
        {"Saturday 07:59 → today 08:00", weekly(1, {480}), sat0759, S::scheduled, at(7, 8, 0)},
        {"on the exact minute", weekly(1, {480}), moduleAt(at(7, 8, 0)), S::scheduled, at(7, 8, 0)},
        {"30 s after it → next Saturday", weekly(1, {480}), moduleAt(at(7, 8, 0, 30)), S::scheduled, at(14, 8, 0)},
        {"unsorted starts", weekly(1, {1200, 360}), moduleAt(at(7, 7, 0)), S::scheduled, at(7, 20, 0)},
        {"Sunday only from Saturday", weekly(2, {360}), sat0759, S::scheduled, at(8, 6, 0)},
        {"mask 128 never eligible", weekly(128, {480}), sat0759, S::neverEligible, std::nullopt},
        {"stale clock", weekly(1, {480}), stale, S::unavailable, std::nullopt},
        {"measured without a module offset", weekly(1, {480}), noOffset, S::unavailable, std::nullopt},
        {"hourly in 06:00-07:00", periodic(past, 3600, {360}, {420}), sat0759, S::scheduled, at(8, 6, 17)},
        {"daily, window missing its time of day", periodic(past, 86400, {360}, {420}), sat0759, S::neverEligible, std::nullopt},
        {"first run ahead", periodic(instant(at(9, 3, 3)).secs(), 600), sat0759, S::scheduled, at(9, 3, 3)},
        {"no windows: the next multiple", periodic(past, 3600), sat0759, S::scheduled, at(7, 8, 17)},
        {"window [600, 600]", periodic(past, 3600, {600}, {600}), sat0759, S::incomplete, std::nullopt},
        {"window [600, 0]", periodic(past, 3600, {600}, {0}), sat0759, S::incomplete, std::nullopt},
        {"window [600, 1440]", periodic(past, 3600, {600}, {1440}), sat0759, S::scheduled, at(7, 10, 17)},
        {"unpaired windows", periodic(past, 3600, {600, 700}, {1440}), sat0759, S::incomplete, std::nullopt},
        {"period 0", periodic(past, 0), sat0759, S::incomplete, std::nullopt},
        {"no first run", periodic(std::nullopt, 60), sat0759, S::incomplete, std::nullopt},
        {"a period past every calendar", periodic(past, std::numeric_limits<qint64>::max()), sat0759, S::neverEligible, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScheduleNextRun next = calculateScheduleNextRun(c.schedule, c.clock);
        EXPECT_EQ(next.state, c.state);
        // The optional is spelled out because an Instant and nullopt share no common type for the
        // conditional.
        EXPECT_EQ(next.deviceLocalTime, c.run ? std::optional<Instant>(instant(*c.run)) : std::nullopt);
        // The clocks in the scheduled rows have offset 0 and no skew, so all three results name
        // the same moment. The next test pulls them apart.
        EXPECT_EQ(next.phoneTime, c.run ? std::optional<Instant>(instant(*c.run)) : std::nullopt);
        EXPECT_EQ(next.runEpochSeconds, c.run ? std::optional<qint64>(instant(*c.run).secs()) : std::nullopt);
    }
}

TEST(NextRunTest, ModuleZoneAndAheadClockAndConditions) {
    // A module at +01:00 whose clock runs 120 s ahead: 08:00 on its wall clock is 07:00 UTC by its own
    // clock and 06:58 UTC by the computer's.
    const DeviceClock clock = moduleAt(at(7, 7, 30), 3600, 120);
    // The computer's time is 07:30 at +01:00 and the module's clock shows 07:32, so the 08:00
    // start is still ahead on the same Saturday.
    ScheduleM s = weekly(1, {480});
    ScheduleNextRun next = calculateScheduleNextRun(s, clock);
    EXPECT_EQ(next.state, ScheduleNextRunState::scheduled);
    // The wall clock written as UTC: 08:00 stands for what the module shows, with neither offset
    // nor skew removed.
    EXPECT_EQ(next.deviceLocalTime, instant(at(7, 8, 0)));
    EXPECT_EQ(next.runEpochSeconds, instant(at(7, 7, 0)).secs());
    // The module gets to 08:00 early by the 120 s it runs ahead, so the skew is subtracted to
    // reach the computer's time.
    EXPECT_EQ(next.phoneTime, instant(at(7, 7, 0)) - 120s);
    IfDIO condition{};
    condition.i = 1;
    s.ifs = {condition};
    // Only the condition was added; the schedule and clock are those that gave `scheduled` above.
    // A condition may hold the run back, so the state no longer promises it.
    EXPECT_EQ(calculateScheduleNextRun(s, clock).state, ScheduleNextRunState::conditional);
}

TEST(ClockStripTest, Cases) {
    using Action = ScheduleClockStrip::Action;
    const QDateTime now = at(7, 12, 0, 0, 12600);
    const Instant t = instant(now);
    const DeviceClock healthy = DeviceClock::fromSnapshot(12600, now, t, t.secs());
    const DeviceClock unset = DeviceClock::fromSnapshot(12600, now, t, 0);
    // Wrong in two ways, 300 s slow and in another zone. Its row below proves that the skew is
    // reported first and the zone stays unmentioned.
    const DeviceClock slowOtherZone = DeviceClock::fromSnapshot(-18000, now, t, (t - 5min).secs());
    // 75 s is past the 60 s limit and gives both a minute and a seconds part in the title.
    const DeviceClock fast = DeviceClock::fromSnapshot(12600, now, t, (t + 75s).secs());
    const DeviceClock stale = DeviceClock::fromSnapshot(12600, now, t - 1h, (t - 1h).secs());
    const DeviceClock unknown = DeviceClock::fromSnapshot(12600, now, std::nullopt, std::nullopt);
    const DeviceClock noZone = DeviceClock::fromSnapshot(std::nullopt, now, t, t.secs());
    const DeviceClock otherZone = DeviceClock::fromSnapshot(-18000, now, t, t.secs());
    const DeviceClock utcModule = DeviceClock::fromSnapshot(0, now, t, t.secs());
    // Begins with a space because it is joined to the end of a sentence. It takes the place of the
    // sync action when the clock needs setting but there is no local connection.
    const QString hint = QStringLiteral(" Connect to the same Wi-Fi as the device to sync its clock.");
    struct Case {
        const char* name;
        DeviceClock clock;
        // `local` decides between the sync action and the Wi-Fi hint; `road` decides whether
        // checking again can be offered.
        bool local;
        bool road;
        bool drawn;
        QString title;
        QString sentence;
        Action action;
    };
    // For an unset, slow or fast clock `local` alone makes the difference. For a stale one `road`
    // does: checkAgain with it, no action without it. The zone rows have both and still offer
    // nothing, since syncing the time would not change a zone.
    const QList<Case> cases = {
        {"healthy", healthy, true, true, false, "", "", Action::none},
        {"unset, local", unset, true, true, true, "Device time is not set", "Schedules will not run until the device clock is set.", Action::sync},
        {"unset, cloud only", unset, false, true, true, "Device time is not set",
         "Schedules will not run until the device clock is set." + hint, Action::none},
        {"slow before the zone", slowOtherZone, true, true, true, "Device clock is 5 minutes slow", "Schedules will run based on the device clock.",
         Action::sync},
        {"fast, cloud only", fast, false, true, true, "Device clock is 1 minute and 15 seconds fast",
         "Schedules will run based on the device clock." + hint, Action::none},
        {"stale with a road", stale, false, true, true, "Device time needs checking",
         "The last clock reading is too old to predict the next run.", Action::checkAgain},
        {"stale without a road", stale, false, false, true, "Device time needs checking",
         "The last clock reading is too old to predict the next run.", Action::none},
        {"no reading", unknown, true, true, true, "Device time is unavailable", "This device has not reported a usable clock reading.",
         Action::checkAgain},
        {"no zone", noZone, true, true, true, "Device time zone is unavailable",
         "The device has not reported the time zone needed to predict scheduled runs.", Action::none},
        {"UTC-05:00 module", otherZone, true, true, true, "Device and phone use different time zones",
         "Schedules use device time (UTC-05:00); your phone uses UTC+03:30.", Action::none},
        {"UTC module", utcModule, true, true, true, "Device and phone use different time zones",
         "Schedules use device time (UTC+00:00); your phone uses UTC+03:30.", Action::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Called on the class, so no widget is needed. The expected texts are English, so the
        // cases hold only while English is the app language.
        const ScheduleClockStrip::Content content = ScheduleClockStrip::describe(c.clock, c.local, c.road);
        EXPECT_EQ(content.drawn, c.drawn);
        EXPECT_EQ(content.title, c.title);
        EXPECT_EQ(content.sentence, c.sentence);
        EXPECT_EQ(content.action, c.action);
    }
    EXPECT_EQ(ScheduleClockStrip::_formatUtcOffset(12600), "UTC+03:30");
    EXPECT_EQ(ScheduleClockStrip::_formatUtcOffset(-18000), "UTC-05:00");
    EXPECT_EQ(ScheduleClockStrip::_formatUtcOffset(0), "UTC+00:00");
    // 12659 s is 3 h 30 min 59 s. The spare seconds are dropped towards zero, so the result is
    // -03:30 and not -03:31.
    EXPECT_EQ(ScheduleClockStrip::_formatUtcOffset(-12659), "UTC-03:30");
}

}  // namespace detail_schedule_clock_test
