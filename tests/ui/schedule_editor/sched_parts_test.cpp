// The editor's parts: the output step editor and its preview, the seasonal dialog, the date picker
// with its range and formats, the countdown, and the timeline's layout numbers and lanes.

#include "picture_dir.h"
#include "print_qstring.h"
#include "sched_edit_fixture.h"
#include "started.h"

#include "dialogs/d_edit_duration.h"
#include "schedule/views/d_edit_seasonal_adjust.h"
#include "schedule/views/schedule_date_picker.h"
#include "schedule/views/schedule_timeline.h"
#include "schedule/views/timeline_layout.h"
#include "wids/w_toggle.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QTextCharFormat>
#include <QPointer>
#include <QScrollArea>
#include <QSlider>

namespace detail_sched_parts_test {

using SchedParts = SchedEditFixture;

// Drives the editor through three stored steps and checks that what it shows and what it hands
// back agree. The rows cover the three command states: 1 reads as On, 0 as Off, and a missing
// command is previewed as On but must not turn into a stored 1 on save.
TEST_F(SchedParts, StepEditorPreviewAndCommand) {
    struct Case {
        // Order of the values: zero-based output position, duration in seconds, delay in seconds,
        // optional command. So {0, 600, 90, 1} waits 90 seconds, then keeps the first output on
        // for 10 minutes.
        ZoneM step;
        QStringList preview;
        // True for a duration of 0, which means the step has no end of its own and holds until
        // another command.
        bool zeroShown;
        // Of the three rows only the Off step opens with its advanced part unfolded, so that its
        // unusual command is in view at once.
        bool expanded;
    };
    const QList<Case> cases = {
        {{0, 600, 90, 1}, {"Wait 1 minute and 30 seconds after schedule starts", "Turn Pump On", "Keep it On for 10 minutes", "Then turn it Off"}, false, false},
        {{0, 0, 0, std::nullopt}, {"Turn Pump On", "Leave it On until another command changes it"}, true, false},
        {{0, 60, 0, 0}, {"Turn Pump Off", "Keep it Off for 1 minute", "Then turn it On"}, false, true},
    };
    host_ = std::make_unique<PageHost>(600, 800);
    for (const Case& c : cases) {
        std::optional<ZoneM> saved;
        // The save callback writes into a local of this pass by reference, so the editor is
        // deleted at the end of the pass, before that local goes out of scope.
        auto* editor = host_->hold(new SchedOutputEditV(c.step, QStringLiteral("Pump"), [&saved](ZoneM z) { saved = z; }));
        EXPECT_EQ(editor->previewSteps(), c.preview);
        EXPECT_EQ(editor->zeroDurationShown(), c.zeroShown);
        EXPECT_EQ(editor->advancedExpanded(), c.expanded);
        if (c.expanded) {
            // The Off choice is drawn in the error colour and chosen.
            QWidget* off = editor->findChild<QWidget*>(QStringLiteral("schedule-output-off"));
            ASSERT_TRUE(off);
            EXPECT_TRUE(off->property("chosen").toBool());
            EXPECT_EQ(off->property("tone").value<QColor>(), AppTheme::current()[ColorRole::error]);
        }
        editor->save();
        ASSERT_TRUE(saved);
        EXPECT_EQ(*saved, c.step);  // a step without a command comes back without one
        delete editor;
    }
    // The rows read left to right as hours, minutes and seconds.
    EXPECT_EQ(SchedOutputEditV::formatDuration(90, false), "00:01:30");
    EXPECT_EQ(SchedOutputEditV::formatDuration(600, false), "00:10:00");
    // Hours are not wrapped into days: 26 * 3600 + 5 seconds stays 26 hours and 5 seconds.
    EXPECT_EQ(SchedOutputEditV::formatDuration(26 * 3600 + 5, false), "26:00:05");
}

TEST_F(SchedParts, StepEditorDurationSheet) {
    host_ = std::make_unique<PageHost>(600, 800);
    auto* editor = host_->hold(new SchedOutputEditV({0, 600, 0, 1}, QStringLiteral("Pump"), {}));
    // The handler is started and left waiting while its sheet is open. The test answers the sheet
    // first and reads the result afterwards, since the step is only checked once the handler has
    // finished.
    Started<> zero(editor->_onDuration());
    DurationSheet* sheet = dialog<DurationSheet>();
    ASSERT_TRUE(sheet);
    sheet->findChild<AppButton*>(QStringLiteral("durationZero"))->click();
    zero.result();
    EXPECT_EQ(editor->step().duration, 0);
    EXPECT_TRUE(editor->zeroDurationShown());
    Started<> kept(editor->_onDelay());
    ASSERT_TRUE(dialog<DurationSheet>());
    // Dismissing the sheet is not the same as choosing zero: the handler still finishes, and the
    // delay keeps the value it had.
    dismissTop();
    kept.result();
    EXPECT_EQ(editor->step().delay, 0);
    editor->setCommand(0);
    // With a delay of 0 there is no waiting line, so the command is the first entry of the
    // preview.
    EXPECT_EQ(editor->previewSteps()[0], "Turn Pump Off");
}

TEST_F(SchedParts, SeasonalDialog) {
    host_ = std::make_unique<PageHost>(600, 800);
    struct Case {
        bool enabled;
        // Without a stored percentage the dialog shows 100%, and confirming returns 100.
        std::optional<qint64> percent;
        const char* action;  // "confirm", "move", "off", "cancel"
        // The enabled flag and the percentage; empty when the dialog is dismissed, which keeps a
        // cancel apart from a confirmed "disabled".
        std::optional<std::pair<bool, qint64>> result;
    };
    for (const Case& c : {Case{true, std::nullopt, "confirm", std::pair<bool, qint64>{true, 100}}, Case{true, 73, "confirm", std::pair<bool, qint64>{true, 73}},
                          Case{true, 73, "move", std::pair<bool, qint64>{true, 80}}, Case{true, 73, "off", std::pair<bool, qint64>{false, 73}},
                          Case{true, 50, "cancel", std::nullopt},
                          // A stored percentage off the scale sits at its end and comes back unchanged.
                          Case{true, std::numeric_limits<qint64>::max(), "confirm", std::pair<bool, qint64>{true, std::numeric_limits<qint64>::max()}},
                          Case{true, std::numeric_limits<qint64>::min(), "confirm", std::pair<bool, qint64>{true, std::numeric_limits<qint64>::min()}}}) {
        Started<std::optional<std::pair<bool, qint64>>> asked(dEditSeasonalAdjust(c.enabled, c.percent));
        SeasonalAdjustDialog* d = dialog<SeasonalAdjustDialog>();
        ASSERT_TRUE(d);
        const QString action = QString::fromLatin1(c.action);
        if (!c.percent) {
            EXPECT_EQ(d->stateLabel()->text(), "Enabled 100%");
        }
        // One slider notch is 5 percent. 73 lies between notches and sits at the nearest, 15
        // (75%), so one notch up is 16 and gives 80. Left untouched, the slider must not round the
        // stored 73 to 75.
        if (action == "move") d->slider()->setValue(d->slider()->value() + 1);
        if (c.percent && (*c.percent < 0 || *c.percent > 200)) {
            // Notches run from 0 to 40, that is 0 to 200 percent, so the smallest and largest
            // 64-bit values are shown at 0 and 40.
            EXPECT_EQ(d->slider()->value(), *c.percent < 0 ? 0 : 40);
        }
        if (action == "off") {
            d->enabledSwitch()->click();
            EXPECT_EQ(d->stateLabel()->text(), "Disabled");
            EXPECT_EQ(d->infoLabel()->text(), "Times will be applied without changes");
            // Visibility is asked relative to the dialog, so the answer reflects the slider being
            // hidden and not whether the dialog itself is on screen. The percentage survives
            // switching off: this row still returns 73.
            EXPECT_FALSE(d->slider()->isVisibleTo(d));
        }
        if (action == "cancel") dismissTop();
        else d->confirmButton()->click();
        EXPECT_EQ(asked.result(), c.result) << c.action;
    }
}

TEST_F(SchedParts, DateRangeFormatsAndCountdown) {
    const QDateTime now(QDate(2026, 3, 10), QTime(9, 0));
    // The range normally runs from today to a year ahead and stretches to take in the chosen date.
    // Two days back moves only the start, to 8 March.
    EXPECT_EQ(scheduleDateRange(now.addDays(-2), now), (ScheduleDateRange{QDate(2026, 3, 8), QDate(2027, 3, 10)}));
    // 400 days ahead is 35 days past the usual end of 10 March 2027, so the end moves to 14 April
    // and the start stays today.
    EXPECT_EQ(scheduleDateRange(now.addDays(400), now), (ScheduleDateRange{QDate(2026, 3, 10), QDate(2027, 4, 14)}));

    // 1403-02-09 07:05 in the Jalali calendar, in Persian digits; English: numeric date, 24-hour time.
    const QDateTime when(QDate(2024, 4, 28), QTime(7, 5));
    EXPECT_EQ(formatScheduleDateTime(when, QLocale(QLocale::Persian, QLocale::Iran)), QStringLiteral("۱۴۰۳-۰۲-۰۹ ۰۷:۰۵"));
    EXPECT_EQ(formatScheduleDateTime(QDateTime(QDate(2024, 4, 28), QTime(19, 5)), QLocale(QLocale::English, QLocale::UnitedStates)), "4/28/2024 19:05");
    // The language alone decides, with no country given; Arabic does not select the Persian
    // calendar.
    EXPECT_TRUE(usesPersianScheduleCalendar(QLocale(QStringLiteral("fa"))));
    EXPECT_FALSE(usesPersianScheduleCalendar(QLocale(QStringLiteral("ar"))));

    ScheduleM p;
    p.type = SchedIntervalType::Periodic;
    p.period = 7 * 86400;
    // The first run lies in the past, so the countdown goes to the next one, a period later: now
    // plus 1 day, 2 hours, 3 minutes and 59 seconds. The expected result is days, hours and
    // minutes, with the 59 seconds dropped and not rounded up.
    p.firstEpoch = now.toSecsSinceEpoch() - 7 * 86400 + (86400 + 2 * 3600 + 3 * 60 + 59);
    EXPECT_EQ(calcIntervalDiffs(p, now), (std::array<qint64, 3>{1, 2, 3}));
    ScheduleM w;
    w.type = SchedIntervalType::Weekly;
    EXPECT_EQ(calcIntervalDiffs(w, now), (std::array<qint64, 3>{0, 0, 0}));
}

TEST_F(SchedParts, DatePickerKeepsTheDateWhenTheTimeIsDismissed) {
    host_ = std::make_unique<PageHost>(600, 800);
    const QDateTime initial(QDate(2025, 10, 9), QTime(6, 45));
    for (const char* language : {"en", "fa"}) {
        // The default locale is process-wide and has to be set before the picker is built. The
        // last pass leaves it at Persian, so the dismissed picker after the loop opens with it
        // too.
        QLocale::setDefault(QLocale(QString::fromLatin1(language)));
        Started<std::optional<QDateTime>> asked(showDateAndTimePicker(initial));
        ScheduleDateDialog* d = dialog<ScheduleDateDialog>();
        ASSERT_TRUE(d);
        EXPECT_EQ(d->calendar()->calendar().isGregorian(), QLatin1String(language) == QLatin1String("en")) << language;
        EXPECT_EQ(d->calendar()->selectedDate(), initial.date());
        // The weekend is marked as the language's calendar has it: Friday alone in the Persian one.
        const auto marked = [d](Qt::DayOfWeek day) {
            // Monday is a working day in both calendars, so its colour serves as the plain one to
            // compare with.
            return d->calendar()->weekdayTextFormat(day).foreground() != d->calendar()->weekdayTextFormat(Qt::Monday).foreground();
        };
        const bool persian = QLatin1String(language) == QLatin1String("fa");
        EXPECT_EQ(marked(Qt::Friday), persian) << language;
        EXPECT_EQ(marked(Qt::Saturday), !persian) << language;
        EXPECT_EQ(marked(Qt::Sunday), !persian) << language;
        EXPECT_FALSE(marked(Qt::Thursday)) << language;
        QCoreApplication::processEvents();
        EXPECT_TRUE(savePicture(*host_, QStringLiteral("date-picker-%1").arg(QString::fromLatin1(language)), {d, d->calendar()}));
        d->calendar()->setSelectedDate(initial.date().addDays(3));
        // Confirming the date leads on to a second dialog for the time, which starts from the
        // initial 06:45, or minute 405.
        d->confirmButton()->click();
        HourMinuteDialog* time = dialog<HourMinuteDialog>();
        ASSERT_TRUE(time);
        EXPECT_EQ(time->minuteOfDay(), 6 * 60 + 45);
        dismissTop();
        // Dismissing the time dialog does not cancel the whole choice: the new date, three days
        // on, is joined with the initial time.
        EXPECT_EQ(asked.result(), QDateTime(QDate(2025, 10, 12), QTime(6, 45))) << language;
    }
    // A dismissed date picker hands back nothing.
    Started<std::optional<QDateTime>> none(showDateAndTimePicker(initial));
    ASSERT_TRUE(dialog<ScheduleDateDialog>());
    dismissTop();
    EXPECT_EQ(none.result(), std::nullopt);
}

TEST_F(SchedParts, TimelineLayoutNumbers) {
    // The expected widths are written with two decimals, hence the tolerance of 0.01.
    const auto near = [](double a, double b) { return std::abs(a - b) < 0.01; };
    // The second argument is the least width to fill. A negative one counts as 0, so no steps give
    // no width.
    ScheduleTimelineLayout empty = ScheduleTimelineLayout::build({}, -5);
    EXPECT_EQ(empty.width, 0);
    EXPECT_TRUE(empty.ranges.isEmpty());

    ScheduleTimelineLayout one = ScheduleTimelineLayout::build({{0, 60}}, 320);
    // A 60-second step needs 93.65 by itself; with 320 to fill, the step is stretched to the whole
    // width.
    EXPECT_EQ(one.width, 320);
    ASSERT_EQ(one.ranges.size(), 1);
    EXPECT_TRUE(near(one.ranges[0].left, 0) && near(one.ranges[0].width, 320));

    ScheduleTimelineLayout two = ScheduleTimelineLayout::build({{0, 60}, {600, 60}}, 100);
    // Widths are not proportional to time. Both 60-second steps take 93.65, while the idle 540
    // seconds between them take only 36.16. The sum of 223.46 exceeds the asked 100, so nothing is
    // stretched.
    EXPECT_TRUE(near(two.width, 93.65 + 36.16 + 93.65)) << two.width;
    EXPECT_TRUE(near(two.ranges[0].width, 93.65));
    EXPECT_TRUE(near(two.ranges[1].left, 129.81)) << two.ranges[1].left;
    EXPECT_TRUE(near(two.ranges[1].width, 93.65));

    // The open step runs to the tail at 90; every piece is active.
    ScheduleTimelineLayout open = ScheduleTimelineLayout::build({{0, 60}, {30, 0}}, 0);
    // The starts and ends at 0, 30, 60 and 90 cut the time into three pieces of 30 seconds, 88.77
    // wide apiece. The open step covers the last two.
    EXPECT_TRUE(near(open.width, 3 * 88.77)) << open.width;
    EXPECT_TRUE(near(open.ranges[1].left, 88.77));
    EXPECT_TRUE(near(open.ranges[1].width, 2 * 88.77));
    // Negative values count as 0; a lone open step ends at 60.
    ScheduleTimelineLayout negative = ScheduleTimelineLayout::build({{-10, -5}}, 0);
    // An active piece is log2(seconds + 1) * 5 + 64 wide, here about 93.65 for 60 seconds.
    EXPECT_TRUE(near(negative.width, std::log2(61.0) * 5 + 64));
}

TEST_F(SchedParts, TimelineLanes) {
    host_ = std::make_unique<PageHost>(300, 600);
    ModuleVM vm = moduleOf(1);
    const DurationFormatter hhmmss = [](qint64 s) { return SchedOutputEditV::formatDuration(s, false); };
    auto* preview = host_->hold(new ScheduleTimelinePreview);
    int tapped = -1;
    // An open step: "∞", a fading bar and one text.
    preview->setSteps({{0, 0, 0, std::nullopt}}, vm, std::nullopt, hhmmss, [&](int i) { tapped = i; });
    EXPECT_EQ(preview->totalText(), "∞");
    ASSERT_EQ(preview->lanes().size(), 1);
    EXPECT_TRUE(preview->lanes()[0]->openEnded());
    EXPECT_EQ(preview->lanes()[0]->timeTexts(), QStringList{"00:00:00"});

    // Clock base 23:50 and a step of 20 minutes: the end on the next day.
    preview->setSteps({{0, 1200, 0, 1}}, vm, 85800, hhmmss, [&](int i) { tapped = i; });
    EXPECT_EQ(preview->totalText(), "00:20:00");
    ScheduleTimelineLane* lane = preview->lanes()[0];
    EXPECT_GE(lane->barWidth(), ScheduleTimelinePreview::kTwoTextsWidth);
    EXPECT_EQ(lane->timeTexts(), (QStringList{"23:50:00", "+1d 00:10:00"}));

    // Two steps on one output are two lanes; an Off step in the error colour; narrow bars carry one text.
    preview->setSteps({{0, 600, 0, 1}, {0, 600, 300, 0}, {7, 5, 0, 1}}, vm, std::nullopt, hhmmss, [&](int i) { tapped = i; });
    // The total is the latest end, 300 of delay plus 600 of duration, not the sum of the steps.
    EXPECT_EQ(preview->totalText(), "00:15:00");
    const QList<ScheduleTimelineLane*> lanes = preview->lanes();
    ASSERT_EQ(lanes.size(), 3);
    EXPECT_EQ(lanes[0]->label(), "Pump");
    EXPECT_EQ(lanes[1]->label(), "Pump");
    // An output without a name is labelled by its number counted from one, so position 7 reads as
    // 8.
    EXPECT_EQ(lanes[2]->label(), "Output 8");
    EXPECT_EQ(lanes[1]->colour(), AppTheme::current()[ColorRole::error]);
    for (ScheduleTimelineLane* l : lanes) EXPECT_EQ(l->timeTexts().size(), l->barWidth() >= 190 ? 2 : 1);
    QTest::mouseClick(lanes[1], Qt::LeftButton, {}, QPoint(5, 20));
    // The tap reports the position of the step in the list, not its output: lanes 0 and 1 both
    // belong to output 0.
    EXPECT_EQ(tapped, 1);
    // Wider than the view: the bar stays visible.
    EXPECT_GT(lanes[0]->width(), preview->width());
    EXPECT_EQ(preview->scrollArea()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

// A lane is drawn again in place: a new width or new steps keep the focused lane and its focus; only
// the lanes of positions gone are dropped.
TEST_F(SchedParts, AFocusedLaneKeepsItsFocusThroughANewWidthAndNewSteps) {
    host_ = std::make_unique<PageHost>(900, 600);
    const DurationFormatter hhmmss = [](qint64 s) { return SchedOutputEditV::formatDuration(s, false); };
    auto* preview = host_->hold(new ScheduleTimelinePreview);
    preview->setSteps({{0, 600, 0, 1}, {2, 600, 300, 1}}, moduleOf(1), std::nullopt, hhmmss, {});
    settle(20ms);
    // A widget only has keyboard focus while its window is active, so the host is activated before
    // the focus is set.
    QApplication::setActiveWindow(host_.get());
    // The guarded pointer becomes null if the lane is destroyed, so a lane rebuilt in place of the
    // old one is caught before it is used. The null check also has to precede the address
    // comparison.
    const QPointer<ScheduleTimelineLane> first = preview->lanes().first();
    first->setFocus();
    ASSERT_TRUE(first->hasFocus());
    const double wide = first->barWidth();

    host_->resize(400, 600);
    settle(20ms);
    ASSERT_TRUE(first);
    EXPECT_EQ(preview->lanes().first(), first.data());
    EXPECT_LT(first->barWidth(), wide);
    EXPECT_TRUE(first->hasFocus());

    // One step replaces two: position 0 is reused and turns open-ended, and the lane of position 1
    // goes.
    preview->setSteps({{0, 0, 0, 1}}, moduleOf(1), std::nullopt, hhmmss, {});
    settle(20ms);
    ASSERT_TRUE(first);
    ASSERT_EQ(preview->lanes().size(), 1);
    EXPECT_EQ(preview->lanes().first(), first.data());
    EXPECT_TRUE(first->openEnded());
    EXPECT_EQ(first->timeTexts(), QStringList{"00:00:00"});
    EXPECT_TRUE(first->hasFocus());
}

}  // namespace detail_sched_parts_test
