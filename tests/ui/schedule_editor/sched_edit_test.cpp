// The schedule editor as offscreen tables: the save checks in their order, type switching, the
// period units, start times and ranges, output steps addressed by position, sensor conditions, the
// hand-back, and the clock strip on a FakeClock.

#include "sched_edit_fixture.h"
#include "combo_text_fits.h"
#include "print_qstring.h"
#include "shown_texts.h"
#include "started.h"

#include "dialogs/d_edit_duration.h"
#include "schedule/views/d_edit_seasonal_adjust.h"
#include "schedule/views/schedule_clock_strip.h"
#include "schedule/views/schedule_timeline.h"

#include "wids/w_toggle.h"

#include <QComboBox>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <random>

namespace detail_sched_edit_test {

ScheduleM weekly(std::optional<QString> name, qint64 wd, QList<qint64> starts) {
    ScheduleM s;
    s.id = 2;
    s.name = name;
    s.type = SchedIntervalType::Weekly;
    s.wd = wd;
    s.starts = starts;
    s.zones = QList<ZoneM>();
    return s;
}

ScheduleM periodic(qint64 period, std::optional<qint64> first) {
    ScheduleM s;
    s.id = 3;
    s.name = QStringLiteral("P");
    s.type = SchedIntervalType::Periodic;
    s.period = period;
    s.firstEpoch = first;
    return s;
}

using SchedEdit = SchedEditFixture;

// Every text a person sees under `root`: what shownTexts finds, and the values of fields, spin
// boxes, drop-downs and the timeline's painted times.
QStringList textsAndValues(QWidget* root) {
    QStringList texts = shownTexts(root);
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(root)) continue;
        if (auto* field = qobject_cast<QLineEdit*>(w)) texts << field->text();
        else if (auto* combo = qobject_cast<QComboBox*>(w)) texts << combo->currentText();
        else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) texts << spin->text();
        else if (auto* lane = qobject_cast<ScheduleTimelineLane*>(w)) texts << lane->timeTexts();
    }
    texts.removeAll(QString());
    return texts;
}

QStringList withLatinDigits(const QStringList& texts) {
    static const QRegularExpression latin(QStringLiteral("[0-9]"));
    QStringList found;
    for (const QString& text : texts)
        if (text.contains(latin)) found << text;
    return found;
}

TEST_F(SchedEdit, SaveChecksInTheirOrder) {
    struct Case {
        const char* what;
        ScheduleM schedule;
        int schema;
        QString message;  // empty: handed back
    };
    const ScheduleM legacyPeriodic = periodic(3600, 1759990000);
    ScheduleM emptyStep = weekly(QStringLiteral("A"), 1, {60});
    emptyStep.zones = QList<ZoneM>{{0, 0, 0, 1}};  // a new step starts at duration 0
    ScheduleM legacyRange = legacyPeriodic;
    legacyRange.starts = {360};
    legacyRange.ends = {420};
    const QList<Case> cases = {
        {"blank name before the legacy checks", weekly(std::nullopt, 0, {}), 0, "Enter a schedule name"},
        {"blanks only", weekly(QStringLiteral("   "), 1, {60}), 0, "Enter a schedule name"},
        {"legacy weekly without days", weekly(QStringLiteral("A"), 0, {60}), 0, "Select days"},
        {"legacy weekly without a start", weekly(QStringLiteral("A"), 1, {}), 0, "Legacy v0 devices require exactly one weekly start time."},
        {"legacy weekly with two starts", weekly(QStringLiteral("A"), 1, {60, 120}), 0, "Legacy v0 devices require exactly one weekly start time."},
        {"legacy weekly with one start", weekly(QStringLiteral("A"), 1, {60}), 0, ""},
        {"legacy periodic", legacyPeriodic, 0, ""},
        // What the legacy form would drop is refused, so the store never holds what the module lacks.
        {"legacy weekly with an empty step", emptyStep, 0, "This device cannot keep a step with a duration of 0: set its duration or remove it."},
        {"legacy periodic with a time range", legacyRange, 0, "This device cannot keep time ranges: remove them to save."},
        {"current weekly with an empty step", emptyStep, 1, ""},
        {"current weekly without days or starts", weekly(QStringLiteral("A"), 0, {}), 1, ""},
    };
    for (const Case& c : cases) {
        SchedEditV* page = open(c.schedule, moduleOf(c.schema));
        Started<bool> done(page->_onDone());
        if (!c.message.isEmpty()) {
            EXPECT_EQ(takeInfo(), c.message) << c.what;
            EXPECT_FALSE(done.result()) << c.what;
            EXPECT_FALSE(handed_) << c.what;
        } else {
            EXPECT_TRUE(done.result()) << c.what;
            ASSERT_TRUE(handed_) << c.what;
            EXPECT_EQ(handed_->toMap(), c.schedule.toMap()) << c.what;
        }
    }
}

TEST_F(SchedEdit, ANameOverTheBudgetIsRefusedAfterTheBlankCheck) {
    ModuleVM vm = moduleOf(1);
    vm.v = QStringLiteral("4.50+130");  // firmware that drops reports with long names
    vm.name = QStringLiteral("Garden controller");
    SchedEditV* page = open(weekly(QString(120, QLatin1Char('x')), 1, {60}), vm);
    ASSERT_TRUE(page->nameBudget());
    EXPECT_TRUE(page->part(QStringLiteral("nameError")));
    Started<bool> done(page->_onDone());
    EXPECT_TRUE(takeInfo().startsWith("This device's firmware drops reports for longer names."));
    EXPECT_FALSE(done.result());
}

// The sensor-conditions card shows for any sensor list, also before its values have readings, so a
// stored condition is never hidden while it is saved; the name budget follows the module as the
// refresh signal finds it.
TEST_F(SchedEdit, ConditionsCardAndNameBudgetFollowTheModule) {
    ModuleVM vm = moduleOf(1);
    (*vm.sensors_v1)[0].values.clear();
    ScheduleM s = weekly(QString(120, QLatin1Char('x')), 1, {60});
    s.ifs = {IfDIO{IfType::Sensor, 4, 0, 20.0, 1, std::nullopt, std::nullopt}};
    SchedEditV* page = open(s, vm);
    EXPECT_TRUE(vm.sensors_value_vms().isEmpty());
    EXPECT_TRUE(page->part(QStringLiteral("schedule-conditions")));
    EXPECT_FALSE(page->nameBudget());
    EXPECT_FALSE(page->part(QStringLiteral("nameError")));

    vm.v = QStringLiteral("4.50+130");  // the module now runs firmware that drops reports with long names
    vm.name = QStringLiteral("Garden controller");
    HomeModules::setModules({vm});
    RefreshNotifier::notify();
    settle(20ms);
    ASSERT_TRUE(page->nameBudget());
    EXPECT_TRUE(page->part(QStringLiteral("nameError")));
    Started<bool> done(page->_onDone());
    EXPECT_TRUE(takeInfo().startsWith("This device's firmware drops reports for longer names."));
    EXPECT_FALSE(done.result());
}

TEST_F(SchedEdit, TypeSwitchingAndPeriodUnits) {
    SchedEditV* page = open(weekly(QStringLiteral("A"), 5, {60, 600}), moduleOf(1));
    page->_onTypeChanged(SchedIntervalType::Periodic);
    EXPECT_EQ(page->schedule().firstEpoch, clock_.now().secs());
    EXPECT_EQ(page->schedule().period, 172800);
    EXPECT_TRUE(page->schedule().starts.isEmpty());
    EXPECT_EQ(page->periodUnit(), PeriodDisplayUnit::days);
    EXPECT_EQ(page->periodValue(), 2);
    EXPECT_FALSE(page->part(QStringLiteral("schedule-ranges")));  // hidden in days
    EXPECT_EQ(page->countdown(), (std::array<qint64, 3>{2, 0, 0}));
    page->_onTypeChanged(SchedIntervalType::Weekly);
    EXPECT_EQ(page->schedule().wd, 0);
    EXPECT_TRUE(page->schedule().starts.isEmpty());
    EXPECT_EQ(page->schedule().name, "A");

    // Typing in the period field: the unit follows whole hours and days.
    struct Typed {
        PeriodDisplayUnit unit;
        const char* text;
        qint64 period;
        PeriodDisplayUnit shownUnit;
        qint64 shownValue;
    };
    page->_onTypeChanged(SchedIntervalType::Periodic);
    page->onPeriodUnit(PeriodDisplayUnit::minutes);
    for (const Typed& t : {Typed{PeriodDisplayUnit::minutes, "60", 3600, PeriodDisplayUnit::hours, 1},
                           Typed{PeriodDisplayUnit::minutes, "90", 5400, PeriodDisplayUnit::minutes, 90},
                           Typed{PeriodDisplayUnit::hours, "24", 86400, PeriodDisplayUnit::days, 1},
                           Typed{PeriodDisplayUnit::minutes, "0", 60, PeriodDisplayUnit::minutes, 1},
                           Typed{PeriodDisplayUnit::minutes, "-3", 60, PeriodDisplayUnit::minutes, 1},
                           Typed{PeriodDisplayUnit::minutes, "abc", 60, PeriodDisplayUnit::minutes, 1},
                           Typed{PeriodDisplayUnit::minutes, "15", 900, PeriodDisplayUnit::minutes, 15}}) {
        if (page->periodUnit() != t.unit) page->onPeriodUnit(t.unit);
        page->periodField()->setFocus();
        page->periodField()->selectAll();
        QTest::keyClicks(page->periodField(), QString::fromLatin1(t.text));
        EXPECT_EQ(page->schedule().period, t.period) << t.text;
        EXPECT_EQ(page->periodUnit(), t.shownUnit) << t.text;
        EXPECT_EQ(page->periodValue(), t.shownValue) << t.text;
    }
    // A refused text stays in the field as typed.
    page->periodField()->selectAll();
    QTest::keyClicks(page->periodField(), QStringLiteral("abc"));
    EXPECT_EQ(page->periodField()->text(), "abc");
    EXPECT_EQ(page->schedule().period, 900);

    // Choosing Day empties the ranges at once; saving in days empties them too.
    page->onPeriodUnit(PeriodDisplayUnit::hours);
    ScheduleM& s = const_cast<ScheduleM&>(page->schedule());
    s.starts = {60};
    s.ends = {120};
    page->onPeriodUnit(PeriodDisplayUnit::days);
    EXPECT_TRUE(page->schedule().starts.isEmpty());
    EXPECT_TRUE(page->schedule().ends.isEmpty());

    // A stored period of 90 s: 90 in seconds, no unit chosen in the list.
    page = open(periodic(90, 1759990000), moduleOf(1));
    EXPECT_EQ(page->periodUnit(), PeriodDisplayUnit::seconds);
    EXPECT_EQ(page->periodField()->text(), "90");
    EXPECT_EQ(page->periodUnitList()->currentIndex(), -1);
    EXPECT_TRUE(page->part(QStringLiteral("schedule-ranges")));

    // An absurd stored period in a larger unit holds at the end of the range instead of overflowing.
    for (const qint64 stored : {std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min(), (qint64(1) << 62) + 1}) {
        page = open(periodic(stored, 1759990000), moduleOf(1));
        for (const PeriodDisplayUnit unit : {PeriodDisplayUnit::minutes, PeriodDisplayUnit::hours, PeriodDisplayUnit::days}) {
            page->onPeriodUnit(unit);
            EXPECT_EQ(page->schedule().period, stored < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max()) << stored;
        }
    }
}

TEST_F(SchedEdit, AStoredPeriodicScheduleThatNeverRunsShowsNoCountdown) {
    for (const ScheduleM& s : {periodic(0, 1759990000), periodic(-60, 1759990000), periodic(3600, std::nullopt)}) {
        SchedEditV* page = open(s, moduleOf(1));
        EXPECT_EQ(page->countdown(), (std::array<qint64, 3>{0, 0, 0}));
        EXPECT_EQ(page->firstStartText(), "—");
        EXPECT_EQ(page->countdownText(), "In 0 days, 0 hours and 0 minutes");
    }
}

TEST_F(SchedEdit, StartTimesUpToFive) {
    SchedEditV* page = open(weekly(QStringLiteral("A"), 1, {}), moduleOf(1));
    for (int i = 0; i < 5; ++i) {
        Started<> add(page->_onAddStartTime());
        HourMinuteDialog* picker = dialog<HourMinuteDialog>();
        ASSERT_TRUE(picker);
        EXPECT_EQ(picker->minuteOfDay(), 360);  // opens at 06:00
        answerTime(360 + i);
        add.result();
    }
    EXPECT_EQ(page->schedule().starts, (QList<qint64>{360, 361, 362, 363, 364}));
    // The sixth: the limit message, and no picker.
    Started<> sixth(page->_onAddStartTime());
    EXPECT_EQ(takeInfo(), "You can select at most 5 start times");
    sixth.result();
    EXPECT_FALSE(host_->dialog<HourMinuteDialog>());
    // Editing opens at the value; removing one makes room again.
    Started<> edit(page->_onEditStartTime(4));
    EXPECT_EQ(dialog<HourMinuteDialog>()->minuteOfDay(), 364);
    answerTime(1439);
    edit.result();
    page->removeStartTime(0);
    EXPECT_EQ(page->schedule().starts, (QList<qint64>{361, 362, 363, 1439}));
    Started<> again(page->_onAddStartTime());
    answerTime(std::nullopt);  // dismissed: nothing added
    again.result();
    EXPECT_EQ(page->schedule().starts.size(), 4);
}

TEST_F(SchedEdit, Ranges) {
    // 14:37 local time.
    const QDateTime at(QDate(2026, 3, 10), QTime(14, 37));
    clock_.setNow(Instant::fromMillis(at.toMSecsSinceEpoch()));
    SchedEditV* page = open(periodic(3600, 1759990000), moduleOf(1));
    Started<> add(page->_onUpsertRange(std::nullopt));
    EXPECT_EQ(dialog<HourMinuteDialog>()->minuteOfDay(), 14 * 60);
    answerTime(8 * 60);
    EXPECT_EQ(dialog<HourMinuteDialog>()->minuteOfDay(), 15 * 60);
    answerTime(8 * 60);  // 08:00-08:00
    EXPECT_EQ(takeInfo(), "End time must be after start time");
    add.result();
    EXPECT_TRUE(page->schedule().starts.isEmpty());

    // A range to the end of the day is stored as 1440.
    Started<> late(page->_onUpsertRange(std::nullopt));
    answerTime(22 * 60);
    HourMinuteDialog* end = dialog<HourMinuteDialog>();
    ASSERT_TRUE(end && end->endOfDaySwitch());
    end->endOfDaySwitch()->setChecked(true);
    end->confirmButton()->click();
    late.result();
    EXPECT_EQ(page->schedule().starts, QList<qint64>{1320});
    EXPECT_EQ(page->schedule().ends, QList<qint64>{1440});
    auto* pill = page->part(QStringLiteral("schedule-range-0"));
    ASSERT_TRUE(pill);
    EXPECT_EQ(pill->findChild<QToolButton*>(QStringLiteral("pillText"))->text(), "22:00 to 24:00");

    // Editing opens at the stored range; cancelling the end changes nothing.
    Started<> edit(page->_onUpsertRange(0));
    EXPECT_EQ(dialog<HourMinuteDialog>()->minuteOfDay(), 1320);
    answerTime(600);
    EXPECT_EQ(dialog<HourMinuteDialog>()->minuteOfDay(), 1440);
    answerTime(std::nullopt);
    edit.result();
    EXPECT_EQ(page->schedule().starts, QList<qint64>{1320});
    page->removeRange(0);
    EXPECT_TRUE(page->schedule().ends.isEmpty());
}

TEST_F(SchedEdit, OutputStepsAreAddressedByPosition) {
    SchedEditV* page = open(weekly(QStringLiteral("A"), 1, {60}), moduleOf(1));
    // Hidden outputs are never offered.
    Started<> add(page->_onAddZone());
    EXPECT_EQ(pickerLabels(), (QStringList{"Pump", "Valve"}));
    pick(QStringLiteral("Valve"));
    add.result();
    std::unique_ptr<SchedOutputEditV> editor = stepEditor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->step(), (ZoneM{2, 0, 0, 1}));
    // Leaving the step editor without saving adds nothing.
    editor.reset();
    EXPECT_FALSE(page->schedule().zones.value_or(QList<ZoneM>()).size());

    Started<> addPump(page->_onAddZone());
    pick(QStringLiteral("Pump"));
    addPump.result();
    editor = stepEditor();
    editor->save();
    ASSERT_EQ(page->schedule().zones->size(), 1);
    Started<> addValve(page->_onAddZone());
    pick(QStringLiteral("Valve"));
    addValve.result();
    stepEditor()->save();
    // Every visible output is a step now.
    AppNotice::resetDuplicateGuard();
    Started<> none(page->_onAddZone());
    none.result();
    EXPECT_FALSE(host_->dialog<PickerDialog>());
    EXPECT_TRUE(notices_.texts().contains("All outputs are already added."));

    // A stored schedule with two steps on one output: each is edited and removed on its own.
    ScheduleM twice = weekly(QStringLiteral("B"), 1, {60});
    twice.zones = QList<ZoneM>{{0, 60, 0, 1}, {0, 60, 0, 1}, {2, 30, 10, 0}};
    page = open(twice, moduleOf(1));
    ASSERT_EQ(page->timeline()->lanes().size(), 3);
    page->_onZoneTap(1);
    editor = stepEditor();
    ASSERT_TRUE(editor);
    editor->setCommand(0);
    editor->save();
    EXPECT_EQ(page->schedule().zones->at(0), (ZoneM{0, 60, 0, 1}));
    EXPECT_EQ(page->schedule().zones->at(1), (ZoneM{0, 60, 0, 0}));
    // Removing asks first; only Yes removes, and only that position.
    Started<> no(page->removeZone(0));
    dialog<ConfirmationDialog>()->cancelButton()->click();
    no.result();
    EXPECT_EQ(page->schedule().zones->size(), 3);
    Started<> yes(page->removeZone(0));
    ConfirmationDialog* ask = dialog<ConfirmationDialog>();
    EXPECT_EQ(ask->findChild<QLabel*>(QStringLiteral("dialogMessage"))->text(), "Are you sure you want to delete this output?");
    ask->confirmButton()->click();
    yes.result();
    EXPECT_EQ(*page->schedule().zones, (QList<ZoneM>{{0, 60, 0, 0}, {2, 30, 10, 0}}));
    // Reordering: down past the last, and Ctrl+Up on the focused row.
    page->_onZoneReorder(0, 2);
    EXPECT_EQ(page->schedule().zones->at(0).subNodeId, 2);
    QWidget* row = page->part(QStringLiteral("schedule-output-row-1"));
    ASSERT_TRUE(row);
    row->setFocus();
    QTest::keyClick(row, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(page->schedule().zones->at(0).subNodeId, 0);
}

// The save is the app's text button "Save"; the timing preview spans its card at any width and
// follows the window, also when the page was built before it was shown at that width.
TEST_F(SchedEdit, TheSaveIsATextButtonAndTheTimingSpansTheCard) {
    ScheduleM schedule = weekly(QStringLiteral("A"), 1, {60});
    schedule.zones = QList<ZoneM>{{0, 600, 0, 1}, {2, 300, 60, 1}};
    SchedEditV* page = open(schedule, moduleOf(1));
    EXPECT_EQ(page->saveButton()->text(), "Save");
    EXPECT_EQ(page->saveButton()->variant(), AppButtonVariant::text);
    EXPECT_TRUE(page->saveButton()->isVisible());
    for (const int width : {1280, 480, 900}) {
        host_->resize(width, 1000);
        settle(20ms);
        ScheduleTimelinePreview* timeline = page->timeline();
        ASSERT_TRUE(timeline && timeline->isVisible());
        ASSERT_EQ(timeline->lanes().size(), 2);
        for (const ScheduleTimelineLane* lane : timeline->lanes())
            EXPECT_NEAR(lane->width(), timeline->width(), 1) << "at " << width;
    }
    // A redraw while shown (a step added) keeps the card's width too.
    page->_onZoneTap(0);
    stepEditor()->save();
    settle(20ms);
    EXPECT_NEAR(page->timeline()->lanes().first()->width(), page->timeline()->width(), 1);

    // A preview given its size before it is shown (as a page laid out before the navigator shows it)
    // spans the width it is shown at, not the width it assumed while hidden.
    ScheduleTimelinePreview alone;
    alone.setSteps(*schedule.zones, moduleOf(1), std::nullopt, [](qint64 seconds) { return QString::number(seconds); }, {});
    alone.resize(900, 200);
    alone.show();
    settle(20ms);
    ASSERT_EQ(alone.lanes().size(), 2);
    EXPECT_NEAR(alone.lanes().first()->width(), 900, 1);
}

TEST_F(SchedEdit, DraggingAHandleAndTheRefreshSignal) {
    ScheduleM three = weekly(QStringLiteral("C"), 1, {60});
    three.zones = QList<ZoneM>{{0, 60, 0, 1}, {2, 60, 0, 1}, {0, 30, 60, 0}};
    SchedEditV* page = open(three, moduleOf(1));
    settle(20ms);
    // The first row dropped below the third.
    QWidget* handle = page->part(QStringLiteral("schedule-output-drag-handle-0"));
    QWidget* last = page->part(QStringLiteral("schedule-output-row-2"));
    ASSERT_TRUE(handle && last);
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, handle->mapFromGlobal(last->mapToGlobal(QPoint(10, last->height() + 4))));
    EXPECT_EQ(*page->schedule().zones, (QList<ZoneM>{{2, 60, 0, 1}, {0, 30, 60, 0}, {0, 60, 0, 1}}));

    // The refresh signal: the module is looked up again and the working copy stays.
    ModuleVM renamed = moduleOf(1);
    (*renamed.douts)[0].name = QStringLiteral("Main pump");
    HomeModules::setModules({renamed});
    RefreshNotifier::notify();
    settle(20ms);
    EXPECT_EQ(page->module().douts->at(0).name, "Main pump");
    EXPECT_EQ(page->schedule().zones->at(0).subNodeId, 2);
    EXPECT_EQ(page->timeline()->lanes()[1]->label(), "Main pump");
}

TEST_F(SchedEdit, ConditionsAreRemovedOneAtATime) {
    SchedEditV* page = open(weekly(QStringLiteral("A"), 1, {60}), moduleOf(1));
    for (const char* type : {"Temperature", "Humidity"}) {
        Started<> add(page->_onAddCondition());
        PickerDialog* sensors = dialog<PickerDialog>();
        ASSERT_TRUE(sensors);
        for (PickerRow* r : sensors->rows()) {
            const auto* sub = r->findChild<QLabel*>(QStringLiteral("pickerSubtitle"));
            if (sub && sub->text() == QLatin1String(type)) {
                r->click();
                break;
            }
        }
        settle(5ms);
        pick(QStringLiteral("at least"));
        TextDialog* value = dialog<TextDialog>();
        ASSERT_TRUE(value);
        value->field()->setText(QStringLiteral("25"));
        value->submit();
        add.result();
    }
    ASSERT_EQ(page->schedule().ifs.size(), 2);
    // No sensor value left.
    Started<> none(page->_onAddCondition());
    none.result();
    EXPECT_FALSE(host_->dialog<PickerDialog>());
    EXPECT_TRUE(notices_.texts().contains("No more sensors available."));
    page->removeCondition(1);
    ASSERT_EQ(page->schedule().ifs.size(), 1);
    EXPECT_EQ(page->schedule().ifs[0].i2, 0);
    EXPECT_EQ(page->schedule().ifs[0].v, 25.0);

    // A value that is not a finite number adds nothing.
    for (const char* text : {"nan", "inf", "-inf", "abc", "1e400"}) {
        Started<> add(page->_onAddCondition());
        pick(QStringLiteral("Garden"));
        pick(QStringLiteral("less than"));
        TextDialog* value = dialog<TextDialog>();
        ASSERT_TRUE(value);
        value->field()->setText(QString::fromLatin1(text));
        value->submit();
        add.result();
        EXPECT_EQ(page->schedule().ifs.size(), 1) << text;
    }
}

TEST_F(SchedEdit, BackHandsBackNothing) {
    const ScheduleM given = weekly(QStringLiteral("A"), 1, {60});
    SchedEditV* page = open(given, moduleOf(1));
    page->_onTypeChanged(SchedIntervalType::Periodic);
    page->removeStartTime(0);
    delete page;  // the back action
    settle(5ms);
    EXPECT_FALSE(handed_);
}

TEST_F(SchedEdit, SeasonalRowAndPowerLoss) {
    ScheduleM s = weekly(QStringLiteral("A"), 1, {60});
    s.enabledSeasonalAdjust = std::nullopt;
    SchedEditV* page = open(s, moduleOf(1));
    EXPECT_EQ(page->part(QStringLiteral("seasonalBadge"))->property("text").toString(), "Disabled");
    Started<> edit(page->_onSeasonalAdjustEdit());
    SeasonalAdjustDialog* d = dialog<SeasonalAdjustDialog>();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->value(), 100);
    d->enabledSwitch()->click();
    d->confirmButton()->click();
    edit.result();
    EXPECT_EQ(page->schedule().enabledSeasonalAdjust, true);
    EXPECT_EQ(page->schedule().seasonalAdjust, 100);
    EXPECT_EQ(page->part(QStringLiteral("seasonalBadge"))->property("text").toString(), "Enabled 100%");
    // The power-loss row on firmware that knows it; a legacy module has neither it nor sensors.
    EXPECT_TRUE(page->part(QStringLiteral("schedule-resume-after-power-loss")));
    EXPECT_TRUE(page->part(QStringLiteral("schedule-conditions")));
    page->setResumeAfterPowerLoss(true);
    EXPECT_EQ(page->schedule().flags & 1, 1);
    page = open(s, moduleOf(0));
    EXPECT_FALSE(page->part(QStringLiteral("schedule-resume-after-power-loss")));
    EXPECT_FALSE(page->part(QStringLiteral("schedule-conditions")));
}

TEST_F(SchedEdit, TheStripShowsTheMomentTheReadingTurnsStale) {
    ModuleVM vm = moduleOf(1);
    const Instant now = clock_.now();
    vm.uat = now - 599s;
    vm.time = (now - 599s).secs();
    vm.timezoneOffsetSeconds = QDateTime::fromMSecsSinceEpoch(now.millis()).offsetFromUtc();
    SchedEditV* page = open(weekly(QStringLiteral("A"), 1, {60}), vm);
    EXPECT_FALSE(page->strip());
    EXPECT_TRUE(page->expiryArmed());
    clock_.advance(1001ms);
    ASSERT_TRUE(page->strip());
    EXPECT_TRUE(page->strip()->content().drawn);
    EXPECT_FALSE(page->expiryArmed());

    // A module that reports no clock value arms nothing.
    vm.time = std::nullopt;
    page = open(weekly(QStringLiteral("A"), 1, {60}), vm);
    EXPECT_FALSE(page->expiryArmed());
}

TEST_F(SchedEdit, ParsersOnRandomInput) {
    std::mt19937 random(20261215);
    const QString alphabet = QStringLiteral("0123456789-+.eEnaifINF x,٠١٢");
    int accepted = 0;
    for (int n = 0; n < 5000; ++n) {
        QString text;
        const int length = static_cast<int>(random() % 12);
        for (int i = 0; i < length; ++i) text.append(alphabet[static_cast<int>(random() % alphabet.size())]);
        for (const qint64 multiplier : {1, 60, 3600, 86400})
            if (const std::optional<qint64> v = SchedEditV::parsePeriodText(text, multiplier)) {
                ++accepted;
                EXPECT_GT(*v, 0) << text.toStdString();
                EXPECT_LE(*v * multiplier, std::numeric_limits<qint32>::max()) << text.toStdString();
            }
        if (const std::optional<double> v = SchedEditV::parseConditionValue(text)) {
            EXPECT_TRUE(std::isfinite(*v)) << text.toStdString();
        }
    }
    EXPECT_GT(accepted, 0);
    // The edges.
    EXPECT_EQ(SchedEditV::parsePeriodText(QStringLiteral("2147483647"), 1), 2147483647);
    EXPECT_EQ(SchedEditV::parsePeriodText(QStringLiteral("2147483648"), 1), std::nullopt);
    EXPECT_EQ(SchedEditV::parsePeriodText(QStringLiteral("24856"), 86400), std::nullopt);
    EXPECT_EQ(SchedEditV::parsePeriodText(QStringLiteral("24855"), 86400), 24855);
    for (const char* bad : {"0", "-3", "abc", "", "1.5", "nan"}) EXPECT_EQ(SchedEditV::parsePeriodText(QString::fromLatin1(bad), 60), std::nullopt) << bad;
    EXPECT_EQ(SchedEditV::parseConditionValue(QStringLiteral("-2.5")), -2.5);
    for (const char* bad : {"nan", "NaN", "inf", "-inf", "infinity", "1e400", "", "x"})
        EXPECT_EQ(SchedEditV::parseConditionValue(QString::fromLatin1(bad)), std::nullopt) << bad;
}

// In Persian the editor writes every number in Persian digits, on the weekly, the periodic and the
// legacy form: start times and ranges, the period and its countdown, the steps' durations and their
// timeline, the seasonal percent, a sensor condition's value (also of a sensor the module no longer
// has), the clock strip's time zones, the time picker's spin boxes, the step editor and its duration sheet.
TEST_F(SchedEdit, PersianWritesEveryNumberInPersianDigits) {
    installAppLanguage(QStringLiteral("fa"));
    QLocale::setDefault(QLocale(QStringLiteral("fa")));
    ScheduleM base;
    base.id = 1;
    base.name = QStringLiteral("چمن جلو");
    base.zones = QList<ZoneM>{{0, 90, 0, 1}, {2, 900, 300, std::nullopt}, {0, 0, 1500, 0}};
    base.enabledSeasonalAdjust = true;
    base.seasonalAdjust = 80;
    base.ifs = {IfDIO{IfType::Sensor, 4, 0, 25.0, 1, std::nullopt, std::nullopt}, IfDIO{IfType::Sensor, 9, 0, 12.5, -1, std::nullopt, std::nullopt}};
    ScheduleM weeklyForm = base;
    weeklyForm.type = SchedIntervalType::Weekly;
    weeklyForm.wd = 1 | 4;
    weeklyForm.starts = {360, 1110};
    const struct {
        const char* form;
        ScheduleM schedule;
        int schema;
    } cases[] = {{"weekly", weeklyForm, 1}, {"periodic", periodicForm(base), 1}, {"legacy", weeklyForm, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        ModuleVM vm = moduleOf(c.schema);
        // A measured clock an hour off the computer's zone: the strip names both offsets.
        vm.uat = clock_.now();
        vm.time = clock_.now().secs();
        vm.timezoneOffsetSeconds = QDateTime::fromMSecsSinceEpoch(clock_.now().millis()).offsetFromUtc() + 3600;
        SchedEditV* page = open(c.schedule, vm);
        host_->setLayoutDirection(Qt::RightToLeft);
        settle(20ms);
        ASSERT_TRUE(page->strip());
        const QStringList texts = textsAndValues(page);
        EXPECT_TRUE(withLatinDigits(texts).isEmpty()) << withLatinDigits(texts).join(QStringLiteral(" | ")).toStdString();
        // What the numbers became is there, so an empty page would not pass.
        const QString all = texts.join(QLatin1Char('\n'));
        EXPECT_TRUE(all.contains(QStringLiteral("۱٫۵"))) << all.toStdString();  // 90 s as minutes
        if (c.schema == 1) {
            EXPECT_TRUE(all.contains(QStringLiteral("۲۵٫۰"))) << all.toStdString();
            EXPECT_TRUE(all.contains(QStringLiteral("۱۲٫۵"))) << all.toStdString();
        }
        if (QString::fromLatin1(c.form) == QLatin1String("periodic")) {
            EXPECT_EQ(page->periodField()->text(), QStringLiteral("۹۰"));
            EXPECT_TRUE(all.contains(QStringLiteral("۰۵:۰۰"))) << all.toStdString();
        } else {
            EXPECT_TRUE(all.contains(QStringLiteral("۱۸:۳۰"))) << all.toStdString();
        }
    }

    // The time picker's spin boxes.
    SchedEditV* page = open(weeklyForm, moduleOf(1));
    Started<> add(page->_onAddStartTime());
    HourMinuteDialog* picker = dialog<HourMinuteDialog>();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->hourField()->text(), QStringLiteral("۰۶"));
    EXPECT_TRUE(withLatinDigits(textsAndValues(picker)).isEmpty()) << withLatinDigits(textsAndValues(picker)).join(QStringLiteral(" | ")).toStdString();
    dismissTop();
    add.result();

    // The step editor and its duration sheet.
    page->_onZoneTap(0);
    std::unique_ptr<SchedOutputEditV> step = stepEditor();
    ASSERT_TRUE(step);
    step->setLayoutDirection(Qt::LeftToRight);  // the clock form of the durations
    step->resize(560, 900);
    step->show();
    EXPECT_EQ(step->durationText(), QStringLiteral("۰۰:۰۱:۳۰"));
    EXPECT_TRUE(withLatinDigits(textsAndValues(step.get())).isEmpty()) << withLatinDigits(textsAndValues(step.get())).join(QStringLiteral(" | ")).toStdString();
    Started<> duration(step->_onDuration());
    DurationSheet* sheet = dialog<DurationSheet>();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->findChild<QLabel*>(QStringLiteral("durationReadOut"))->text(), QStringLiteral("۰۰:۰۱:۳۰"));
    dismissTop();
    duration.result();
}

// Under the app's style sheet, in English and Persian at 480 and 1280 px, every choice of the
// periodic schedule's repeat unit reads whole in the box's field, the arrow on the trailing side.
TEST_F(SchedEdit, RepeatUnitShowsEveryChoiceWholeUnderTheAppStyle) {
    AppTheme::apply(ThemeMode::light);
    ScheduleM repeating;
    repeating.id = 1;
    repeating.name = QStringLiteral("Front lawn");
    repeating.type = SchedIntervalType::Periodic;
    repeating.period = 5400;
    repeating.firstEpoch = clock_.now().secs() - 3600;
    repeating.starts = {300};
    repeating.ends = {480};
    repeating.zones = QList<ZoneM>{{0, 600, 0, 1}};
    for (const char* code : {"en", "fa"}) {
        const QString language = QString::fromLatin1(code);
        installAppLanguage(language);
        QLocale::setDefault(QLocale(language));
        for (const int width : {480, 1280}) {
            SCOPED_TRACE(QStringLiteral("%1 at %2").arg(language).arg(width).toStdString());
            SchedEditV* page = open(repeating, moduleOf(1));
            ASSERT_TRUE(page);
            host_->setLayoutDirection(language == QLatin1String("fa") ? Qt::RightToLeft : Qt::LeftToRight);
            host_->resize(width, 1000);
            settle(20ms);
            EXPECT_GE(shownCombos(page), 1);
            const QStringList faults = comboFaults(page);
            EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("; ")).toStdString();
        }
    }
}

}  // namespace detail_sched_edit_test
