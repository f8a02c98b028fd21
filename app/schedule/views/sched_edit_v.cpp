/*
 * Keeps a private copy of one schedule, draws it as a form and hands it back when the user saves.
 * Edits of the name, days, times and period change that copy and then redraw, some through
 * _refreshIntervalState, which first derives the period's unit, its number and the countdown. The
 * drawing is made from the copy, the module and renderTime_, so renderTime_ has to be brought up
 * to date before it. A module refresh redraws only when what the form shows of the module has
 * changed. _onDone runs the checks, hands the copy back under key_ and closes the page.
 */
#include "schedule/views/sched_edit_v.h"
#include "l10n/local_number.h"
#include "platform/page_guard.h"

#include "dialogs/d_confirmation.h"
#include "dialogs/d_edit_name2.h"
#include "dialogs/d_hour_minute.h"
#include "dialogs/d_picker.h"
#include "models/event_name_budget.h"
#include "models/phone_digits.h"
#include "models/sensor_type.h"
#include "platform/checked_number.h"
#include "platform/navigator.h"
#include "schedule/clock_actions.h"
#include "schedule/device_clock.h"
#include "schedule/sched_edit_link.h"
#include "schedule/views/d_edit_seasonal_adjust.h"
#include "schedule/views/sched_edit_parts.h"
#include "schedule/views/sched_output_edit_v.h"
#include "schedule/views/schedule_clock_strip.h"
#include "schedule/views/schedule_date_picker.h"
#include "schedule/views/schedule_timeline.h"
#include "services/handlers.h"
#include "services/home_module_lookup.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/icon_service.h"
#include "utils/app_notice.h"
#include "utils/log_a.h"
#include "views/route_args.h"
#include "wids/app_button.h"
#include "wids/app_card.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"
#include "wids/clear_layout.h"
#include "wids/plain_label.h"
#include "wids/value_text.h"
#include "wids/w_toggle.h"
#include "wids/window_return_watch.h"
#include "wids/page_frame.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

using namespace SchedEditParts;

// The order matters: the frame supplies column_, without which redraw returns at once;
// lookUpModule then settles the module and the name budget; _refreshIntervalState makes the first
// drawing from them. The refresh listener follows, so it has a drawnModule_ to compare with.
SchedEditV::SchedEditV(ScheduleM schedule, ModuleVM module, QString key, QWidget* parent)
    : QWidget(parent), schedule_(std::move(schedule)), module_(std::move(module)), key_(std::move(key)), renderTime_(phoneNow()) {
    // A text button, as the other editors' save: a bare check mark does not say what it does.
    auto* action = new AppButton(tr("Save"), [this] { detach(_onDone(), "SchedEditV::_onDone"); }, AppButtonVariant::text, QStringLiteral("check"));
    action->setObjectName(QStringLiteral("schedule-save"));
    const PageFrame::Built frame = PageFrame::build(this, QString(), {action}, QMargins(12, 12, 12, 12), 12);
    scaffold_ = frame.scaffold;
    save_ = action;
    column_ = frame.column;
    clockRead_ = new ScheduleClockRead(this, [this] {
        renderTime_ = phoneNow();
        redraw();
        _scheduleClockExpiry();
    });
    lookUpModule();
    _refreshIntervalState();
    refresh_ = RefreshNotifier::listen(
        [this](PageToRefresh) {
            lookUpModule();
            // Set before the comparison below, because shownModule describes the clock strip as of
            // renderTime_; with an old time a strip that is now due would be missed.
            renderTime_ = phoneNow();
            // A push or another module's packet mostly changes nothing the form shows (an uptime, a
            // state): the form, a focused control and a press stay as they are.
            if (shownModule() != drawnModule_ || (strip_ && !strip_->showInPlace(scheduleClockForModule(module_, renderTime_),
                                                                                   ScheduleClockActions::canSyncLocally(module_))))
                redraw();
            _scheduleClockExpiry();
        },
        this);
    new WindowReturnWatch(this, [this] { onAppResumed(); });
    _scheduleClockExpiry();
}

SchedEditV::~SchedEditV() {
    expiry_.cancel();
    refresh_.cancel();
}

// A null return means there is nothing to edit, and the caller has to handle it. The page gets its
// own copies of both parts and starts without a parent.
QWidget* SchedEditV::fromRoute(const RouteArgs& args) {
    if (!args.module) {
        LogA::w(QStringLiteral("SchedEditV opened without a module"));
        return nullptr;
    }
    const std::optional<ScheduleM> schedule = SchedEditLink::scheduleOf(args);
    if (!schedule) return nullptr;
    return new SchedEditV(*schedule, *args.module, args.id);
}

qint64 SchedEditV::_periodMultiplier(PeriodDisplayUnit unit) {
    switch (unit) {
    case PeriodDisplayUnit::seconds: return 1;
    case PeriodDisplayUnit::minutes: return 60;
    case PeriodDisplayUnit::hours: return 3600;
    case PeriodDisplayUnit::days: return 86400;
    }
    // Reached only with a value outside the enum, which a cast from an int can produce; a factor
    // of 1 keeps the division in _refreshIntervalState defined.
    return 1;
}

std::optional<qint64> SchedEditV::parsePeriodText(const QString& text, qint64 multiplier) {
    // Persian and Arabic digits read as the Latin ones, whatever the language.
    bool ok = false;
    const qint64 value = PhoneDigits::withAsciiDigits(text.trimmed()).toLongLong(&ok);
    if (!ok || value <= 0 || multiplier <= 0) return std::nullopt;
    // Dividing the limit instead of multiplying the value avoids an overflow in the test itself.
    // For days the limit is 2147483647 / 86400 = 24855, so 24855 passes and 24856 is refused.
    if (value > std::numeric_limits<qint32>::max() / multiplier) return std::nullopt;
    return value;
}

std::optional<double> SchedEditV::parseConditionValue(const QString& text) {
    QString trimmed = PhoneDigits::withAsciiDigits(text.trimmed());
    trimmed.replace(QChar(0x066B), QLatin1Char('.'));  // the Arabic decimal sign
    bool ok = false;
    // The C locale goes first, so that a point is the decimal sign in whatever language the app
    // runs; only a text it refuses is read by the rules of the default locale.
    double value = QLocale::c().toDouble(trimmed, &ok);
    if (!ok) value = QLocale().toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

void SchedEditV::lookUpModule() {
    followHomeModule(module_);
    // The name budget follows the module as it is now.
    nameBudget_ = legacyEventNameBudget(module_, LegacyEventKind::schedule, schedule_.id);
}

bool SchedEditV::refreshInFlight() const { return clockRead_->inFlight(); }

bool SchedEditV::expiryArmed() const { return expiry_.isActive(); }

QWidget* SchedEditV::part(const QString& name) const { return findChild<QWidget*>(name); }

// Falls back to a numbered name when the module has no such output or the output has no name. An
// empty name is kept only with emptyStays.
QString SchedEditV::outputName(qint64 outputId, bool emptyStays) const {
    const std::optional<ModuleDOut> output = module_.getSwichById(outputId);
    if (output && output->name && (emptyStays || !output->name->isEmpty())) return *output->name;
    return tr("Output %1").arg(localOneBased(outputId));
}

QString SchedEditV::_formatDuration(qint64 seconds) const { return SchedOutputEditV::formatDuration(seconds, layoutDirection() == Qt::RightToLeft); }

// The result is a second of the day, or none when there is no start to count from. starts holds
// minutes in no set order, so weekly takes the smallest: 1080 and 390 give 390 * 60 = 23400.
std::optional<qint64> SchedEditV::_timelineStartSecondOfDay() const {
    if (schedule_.type == SchedIntervalType::Weekly && !schedule_.starts.isEmpty())
        return saturatingMul(*std::min_element(schedule_.starts.begin(), schedule_.starts.end()), 60);
    if (schedule_.type == SchedIntervalType::Periodic && schedule_.firstEpoch) {
        const QTime t = QDateTime::fromSecsSinceEpoch(*schedule_.firstEpoch).toLocalTime().time();
        return t.hour() * 3600 + t.minute() * 60 + t.second();
    }
    return std::nullopt;
}

// Reads the numbers _refreshIntervalState last stored and does not work them out again, so that
// method has to run after a change of the first start or the period.
QString SchedEditV::countdownText() const {
    return tr("In %1 days, %2 hours and %3 minutes").arg(localNumber(inDays_), localNumber(inHours_), localNumber(inMinutes_));
}

QString SchedEditV::firstStartText() const {
    // A stored schedule that never runs has no first start to show.
    if (!schedule_.firstEpoch || !schedule_.period || *schedule_.period <= 0) return QStringLiteral("—");
    return formatScheduleDateTime(QDateTime::fromSecsSinceEpoch(*schedule_.firstEpoch).toLocalTime(), QLocale());
}

// Derives what the period picker and the countdown show from schedule_, then draws. The unit is
// the largest that divides the period without a rest: 90 gives seconds and 90, 5400 minutes and
// 90, 7200 hours and 2, 172800 days and 2. A missing period counts as 0, which comes out as 0
// days.
void SchedEditV::_refreshIntervalState() {
    if (schedule_.type == SchedIntervalType::Periodic) {
        const qint64 p = schedule_.period.value_or(0);
        if (p % 60 != 0) periodUnit_ = PeriodDisplayUnit::seconds;
        else if (p % 3600 != 0) periodUnit_ = PeriodDisplayUnit::minutes;
        else if (p % 86400 != 0) periodUnit_ = PeriodDisplayUnit::hours;
        else periodUnit_ = PeriodDisplayUnit::days;
        periodValue_ = p / _periodMultiplier(periodUnit_);
    } else {
        periodUnit_ = PeriodDisplayUnit::days;
        periodValue_ = 1;
    }
    const std::array<qint64, 3> diffs = calcIntervalDiffs(schedule_, phoneNow());
    inDays_ = diffs[0];
    inHours_ = diffs[1];
    inMinutes_ = diffs[2];
    redraw();
}

// Arms one redraw for 600001000 microseconds, or 600.001 seconds, after uat: a reading of 12:00:00
// runs out at 12:10:00.001. The old timer is cancelled first, so at most one is pending. A
// deadline already passed needs none.
void SchedEditV::_scheduleClockExpiry() {
    expiry_.cancel();
    if (!module_.time || *module_.time <= 0 || !module_.uat) return;
    const Instant deadline = *module_.uat + std::chrono::microseconds(600001000);
    const Instant now = Clock::I().now();
    if (deadline <= now) return;
    // Rounded up, because a timer that fires a fraction early would draw before the deadline and
    // does not arm itself again: 1.2 ms left becomes 2 ms.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
    expiry_ = Clock::I().after(left, this, [this] {
        renderTime_ = phoneNow();
        redraw();
    });
}

// --- the page -------------------------------------------------------------------------------------

SchedEditV::ShownModule SchedEditV::shownModule() const {
    // A snapshot to compare refreshes by. A module value newly shown in the form has to be added
    // here too, or a refresh that changes it will not draw it. A missing list and an empty one
    // compare equal.
    ShownModule shown;
    for (const ModuleDOut& output : module_.douts.value_or(QList<ModuleDOut>())) shown.outputs.append({output.id, output.name});
    for (const SensorVM1& sensor : module_.sensors_v1.value_or(QList<SensorVM1>())) shown.sensors.append({sensor.id, sensor.name, sensor.p});
    shown.schema = module_.schema;
    shown.powerLoss = module_.supportsSchedulePowerLossRecovery();
    shown.nameBudget = nameBudget_;
    const ScheduleClockStrip::Content strip = ScheduleClockStrip::describe(scheduleClockForModule(module_, renderTime_),
                                                                           ScheduleClockActions::canSyncLocally(module_), ScheduleClockRead::hasRoad(module_));
    shown.strip = {strip.drawn, strip.icon, int(strip.action), int(strip.tone)};
    return shown;
}

void SchedEditV::redraw() {
    if (!column_) return;
    drawnModule_ = shownModule();
    // Everything but the kept parts is drawn anew, and registers its texts again.
    texts_.clear();
    clearLayout(column_, {timeline_, periodBox_});
    // The timeline is out of the layout now and would stay visible at its old place if no steps
    // are left. The period box is not hidden here: that would take the focus from its field, and a
    // valid digit typed there leads to this very redraw.
    if (timeline_) timeline_->hide();
    scaffold_->appBar()->setTitle(tr("Edit schedule"));
    const ColorScheme& s = AppTheme::current();

    const DeviceClock clock = scheduleClockForModule(module_, renderTime_);
    // The old strip went with the layout; with a healthy clock none replaces it, and the refresh
    // and language code must find null then.
    strip_ = nullptr;
    if (!clock.isHealthyInPhoneZone()) {
        std::function<void()> checkAgain;
        if (ScheduleClockRead::hasRoad(module_)) checkAgain = [this] { detach(_refreshClock(), "SchedEditV::_refreshClock"); };
        strip_ = new ScheduleClockStrip(clock, ScheduleClockActions::canSyncLocally(module_), [this] { detach(_syncClock(), "SchedEditV::_syncClock"); },
                                        checkAgain);
        column_->addWidget(strip_);
    }
    // A section's label in capitals, in the language of the moment.
    const auto section = [this](std::function<QString()> make) {
        QLabel* label = sectionLabel(QString());
        texts_.with<QLabel>(label, [make = std::move(make)](QLabel* l) { l->setText(make().toUpper()); });
        return label;
    };
    column_->addWidget(nameCard());
    column_->addWidget(section([] { return tr("Schedule type"); }));
    column_->addWidget(typePicker());
    const SchedIntervalType type = schedule_.type.value_or(SchedIntervalType::Weekly);
    if (type == SchedIntervalType::Weekly) {
        column_->addWidget(section([] { return tr("Days of Week"); }));
        column_->addWidget(dayChips());
        column_->addWidget(section([] { return tr("Start times"); }));
        column_->addWidget(startTimesEditor());
    } else if (type == SchedIntervalType::Periodic) {
        column_->addWidget(section([] { return tr("Repeat every"); }));
        column_->addWidget(periodPicker());
        column_->addWidget(startEpochCard());
        // Ranges are offered only when the period is not counted in whole days; _onDone drops any
        // that are left over for days.
        if (periodUnit_ != PeriodDisplayUnit::days) {
            column_->addWidget(section([] { return tr("Time Range"); }));
            column_->addWidget(rangeEditor());
        }
    }
    column_->addWidget(section([] { return tr("Outputs"); }));
    column_->addWidget(outputsCard());
    const QList<ZoneM> steps = schedule_.zones.value_or(QList<ZoneM>());
    if (!steps.isEmpty()) {
        if (!timeline_) timeline_ = new ScheduleTimelinePreview;
        timeline_->setSteps(steps, module_, _timelineStartSecondOfDay(), [this](qint64 seconds) { return _formatDuration(seconds); },
                            [this](int position) { _onZoneTap(position); });
        column_->addWidget(timeline_);
        timeline_->show();
    } else {
        QWidget* noOutput = hint(QString(), s[ColorRole::error], QStringLiteral("schedule-no-output-hint"));
        texts_.text(noOutput->findChild<QLabel*>(QStringLiteral("hintText")), [] { return tr("No output selected"); });
        column_->addWidget(noOutput);
    }
    if (module_.supportsSchedulePowerLossRecovery()) column_->addWidget(powerLossCard());
    column_->addWidget(section([] { return tr("Seasonal settings"); }));
    column_->addWidget(seasonalRow());
    if (module_.sensors_v1 && !module_.sensors_v1->isEmpty()) {
        column_->addWidget(section([] { return tr("Sensors"); }));
        column_->addWidget(conditionsCard());
    }
    column_->addStretch(1);
    // The period field stays alive (with the text as typed) while it is not shown.
    if (periodBox_ && column_->indexOf(periodBox_) < 0) periodBox_->hide();
}

// --- saving and the module clock ------------------------------------------------------------------

Task<bool> SchedEditV::_validateWeeklyV0() {
    // Only schema 0 is checked; other schemas pass without a notice. On false the user has already
    // been told the reason, so the caller adds no message.
    if (module_.schema != 0) co_return true;
    if (schedule_.type == SchedIntervalType::Weekly) {
        if (!schedule_.wd || *schedule_.wd == 0) {
            co_await Utils::info(tr("Select days"));
            co_return false;
        }
        if (schedule_.starts.size() != 1) {
            co_await Utils::info(tr("Legacy v0 devices require exactly one weekly start time."));
            co_return false;
        }
    }
    // Whatever else the legacy form would drop is refused, so what is saved is what the module keeps.
    if (const std::optional<QString> refusal = schedule_.legacyFormRefusal()) {
        co_await Utils::info(*refusal);
        co_return false;
    }
    co_return true;
}

// The coroutine pauses at each notice, and the page can go meanwhile, so after a pause nothing of
// it is touched before self is tested. The first check that fails ends the save and leaves the
// page open with the edits.
Task<bool> SchedEditV::_onDone() {
    const PageGuard self(this);
    // Done before the checks and the hand-back, so both see the final lists. Typing 24 with hours
    // turns the period into 1 day without clearing the ranges; onPeriodUnit clears them only when
    // days is picked in the list.
    if (schedule_.type == SchedIntervalType::Periodic && periodUnit_ == PeriodDisplayUnit::days) {
        schedule_.starts.clear();
        schedule_.ends.clear();
    }
    LogA::i(QStringLiteral("schedule = ") + QString::fromUtf8(printJson(schedule_.toMap())));
    if (schedule_.name.value_or(QString()).trimmed().isEmpty()) {
        co_await Utils::info(tr("Enter a schedule name"));
        co_return false;
    }
    if (const std::optional<QString> error = LegacyEventNameTexts::legacyEventNameError(self->schedule_.name, self->nameBudget_)) {
        co_await Utils::info(*error);
        co_return false;
    }
    if (!co_await self->_validateWeeklyV0()) co_return false;
    if (!self) co_return false;
    // The hand-back comes before closing, since the members may be gone once the page is closed.
    SchedEditLink::handBack(self->key_, self->schedule_);
    Navigator::closePage(self);
    co_return true;
}

Task<> SchedEditV::_refreshClock() { return clockRead_->run(module_); }

// The wait can outlast the page, so members are reached through self after the test. The time is
// taken anew because the wait has made renderTime_ old.
Task<> SchedEditV::_syncClock() {
    const PageGuard self(this);
    co_await ScheduleClockActions::syncScheduleDeviceClock(PageGuard<QWidget>(self.get()), self->module_);
    if (!self) co_return;
    self->renderTime_ = phoneNow();
    self->redraw();
}

void SchedEditV::onAppResumed() {
    renderTime_ = phoneNow();
    redraw();
    _scheduleClockExpiry();
}

// Ties the labels of a finished card to setters, finding them by object name, so a card given here
// needs children with these names.
AppCard* SchedEditV::inPlace(AppCard* card, std::function<QString()> title, std::function<QString()> subtitle) {
    texts_.text(card->findChild<QLabel*>(QStringLiteral("rowTitle")), std::move(title));
    if (subtitle) texts_.text(card->findChild<QLabel*>(QStringLiteral("rowSubtitle")), std::move(subtitle));
    texts_.with(card->findChild<QLabel*>(QStringLiteral("chevron")), pointChevron);
    return card;
}

QWidget* SchedEditV::inPlacePill(QWidget* pill, std::function<QString()> text) {
    texts_.text(pill->findChild<QToolButton*>(QStringLiteral("pillText")), std::move(text));
    nameInPlace(pill->findChild<QToolButton*>(QStringLiteral("pillRemove")), [] { return tr("Remove"); });
    return pill;
}

void SchedEditV::nameInPlace(QWidget* button, std::function<QString()> make) {
    texts_.with(button, [make = std::move(make)](QWidget* b) { b->setAccessibleName(make()); });
}

// Changes the words on the existing widgets. The title and the save button lie outside the redrawn
// column, so they are set directly and not through texts_, which redraw clears. Without column_
// the frame is still being built.
void SchedEditV::retranslate() {
    if (!column_) return;
    scaffold_->appBar()->setTitle(tr("Edit schedule"));
    save_->setText(tr("Save"));
    texts_.apply();
    // The strip reads the same warning in the new words; only another kind of warning needs a new one.
    if (strip_ && !strip_->showInPlace(scheduleClockForModule(module_, renderTime_), ScheduleClockActions::canSyncLocally(module_))) redraw();
}

void SchedEditV::changeEvent(QEvent* event) {
    // The direction can change after the words do (Persian and Arabic read right to left): the
    // chevrons and the durations follow it.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LayoutDirectionChange) retranslate();
    QWidget::changeEvent(event);
}
