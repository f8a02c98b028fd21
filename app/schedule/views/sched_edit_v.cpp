#include "schedule/views/sched_edit_v.h"
#include "platform/page_guard.h"

#include "acs/acs_page_frame.h"
#include "dialogs/d_confirmation.h"
#include "dialogs/d_edit_name2.h"
#include "dialogs/d_hour_minute.h"
#include "dialogs/d_picker.h"
#include "models/event_name_budget.h"
#include "models/sensor_type.h"
#include "platform/navigator.h"
#include "platform/route_args.h"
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
#include "services/home_modules.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/icon_service.h"
#include "utils/app_notice.h"
#include "utils/log_a.h"
#include "wids/app_button.h"
#include "wids/app_card.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"
#include "wids/plain_label.h"
#include "wids/value_text.h"
#include "wids/w_toggle.h"
#include "wids/window_return_watch.h"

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

namespace detail_sched_edit_v {

// A pill button (clock symbol, the text in bold figures) with a small remove mark.
QWidget* timePill(const QString& text, const QString& objectName, std::function<void()> onTap, std::function<void()> onRemove) {
    const ColorScheme& s = AppTheme::current();
    auto* pill = new QWidget;
    pill->setObjectName(objectName);
    pill->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(pill);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* main = new QToolButton(pill);
    main->setObjectName(QStringLiteral("pillText"));
    main->setText(text);
    main->setIcon(QIcon(AppIcons::pixmap(QStringLiteral("schedule"), s[ColorRole::primary], 16, qApp->devicePixelRatio())));
    main->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    main->setStyleSheet(QStringLiteral("QToolButton { background: %1; color: %2; font-weight: bold; font-family: monospace; border-radius: 14px; padding: 4px 8px; }")
                            .arg(withOpacity(s[ColorRole::primary], 0.12).name(QColor::HexArgb), s[ColorRole::primary].name()));
    QObject::connect(main, &QToolButton::clicked, pill, [onTap] { onTap(); });
    auto* remove = new QToolButton(pill);
    remove->setObjectName(QStringLiteral("pillRemove"));
    remove->setText(QStringLiteral("×"));
    remove->setAccessibleName(QCoreApplication::translate("SchedEditV", "Remove"));
    remove->setAutoRaise(true);
    QObject::connect(remove, &QToolButton::clicked, pill, [onRemove] { onRemove(); });
    row->addWidget(main);
    row->addWidget(remove);
    return pill;
}

AppButton* addRowButton(const QString& label, const QString& objectName, std::function<void()> onPress) {
    auto* button = new AppButton(label, std::move(onPress), AppButtonVariant::secondary, QStringLiteral("add"), true);
    button->setObjectName(objectName);
    return button;
}

// A muted line in an empty box.
QLabel* muted(const QString& text, const QString& objectName) {
    QLabel* label = plainLabel(text, TextStyles::bodyMedium, QFont::Normal, ColorRole::onSurfaceVariant);
    label->setObjectName(objectName);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The steps of the outputs card: rows reordered by dragging their handle, or with Ctrl+Up and
// Ctrl+Down on the focused row. Reports (old index, new index counted before the row is taken out).
class StepRows : public QWidget {
public:
    StepRows(std::function<void(int, int)> onReorder, QWidget* parent = nullptr) : QWidget(parent), onReorder_(std::move(onReorder)) {
        column_ = new QVBoxLayout(this);
        column_->setContentsMargins(0, 0, 0, 0);
        column_->setSpacing(0);
    }
    void addRow(QWidget* row, QWidget* handle) {
        rows_.append(row);
        column_->addWidget(row);
        row->installEventFilter(this);
        if (handle) {
            handle->installEventFilter(this);
            handle->setProperty("rowIndex", rows_.size() - 1);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const int at = rows_.indexOf(static_cast<QWidget*>(watched));
            if (at >= 0 && rows_.size() >= 2 && (key->modifiers() & Qt::ControlModifier)) {
                if (key->key() == Qt::Key_Up && at > 0) {
                    onReorder_(at, at - 1);
                    return true;
                }
                if (key->key() == Qt::Key_Down && at + 1 < rows_.size()) {
                    onReorder_(at, at + 2);
                    return true;
                }
            }
        }
        const QVariant index = watched->property("rowIndex");
        if (index.isValid()) {
            if (event->type() == QEvent::MouseButtonPress) {
                dragging_ = index.toInt();
                return true;
            }
            if (event->type() == QEvent::MouseButtonRelease && dragging_ >= 0) {
                const int from = dragging_;
                dragging_ = -1;
                const QPoint at = mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
                int to = 0;
                for (QWidget* row : rows_)
                    if (row->geometry().center().y() < at.y()) ++to;
                if (to != from && to != from + 1) onReorder_(from, to);
                return true;
            }
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    std::function<void(int, int)> onReorder_;
    QVBoxLayout* column_;
    QList<QWidget*> rows_;
    int dragging_ = -1;
};

}  // namespace detail_sched_edit_v

using namespace detail_sched_edit_v;

SchedEditV::SchedEditV(ScheduleM schedule, ModuleVM module, QString key, QWidget* parent)
    : QWidget(parent), schedule_(std::move(schedule)), module_(std::move(module)), key_(std::move(key)), renderTime_(phoneNow()) {
    const AcsPageFrame::Built frame = AcsPageFrame::build(this, QStringLiteral("check"), QStringLiteral("schedule-save"), tr("Save"),
                                                          [this] { detach(_onDone(), "SchedEditV::_onDone"); }, 12);
    scaffold_ = frame.scaffold;
    save_ = frame.action;
    column_ = frame.column;
    lookUpModule();
    nameBudget_ = legacyEventNameBudget(module_, LegacyEventKind::schedule, schedule_.id);
    _refreshIntervalState();
    refresh_ = RefreshNotifier::listen(
        [this](PageToRefresh) {
            lookUpModule();
            renderTime_ = phoneNow();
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
    return 1;
}

std::optional<qint64> SchedEditV::parsePeriodText(const QString& text, qint64 multiplier) {
    bool ok = false;
    const QString trimmed = text.trimmed();
    qint64 value = trimmed.toLongLong(&ok);
    if (!ok) value = QLocale().toLongLong(trimmed, &ok);
    if (!ok || value <= 0 || multiplier <= 0) return std::nullopt;
    if (value > std::numeric_limits<qint32>::max() / multiplier) return std::nullopt;
    return value;
}

std::optional<double> SchedEditV::parseConditionValue(const QString& text) {
    const QString trimmed = text.trimmed();
    bool ok = false;
    double value = QLocale::c().toDouble(trimmed, &ok);
    if (!ok) value = QLocale().toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

void SchedEditV::lookUpModule() {
    for (const ModuleVM& vm : HomeModules::modules())
        if (vm.mid == module_.mid) {
            module_ = vm;
            return;
        }
}

bool SchedEditV::hasClockRoad() const { return module_.localStatus == WSReconnectStatus::connected || module_.isCloudAccessEnabled(); }

bool SchedEditV::expiryArmed() const { return expiry_.isActive(); }

QWidget* SchedEditV::part(const QString& name) const {
    for (QWidget* w : findChildren<QWidget*>(name)) {
        bool dropped = false;
        for (QWidget* up = w; up && up != this && !dropped; up = up->parentWidget()) dropped = up->property("dropped").toBool();
        if (!dropped) return w;
    }
    return nullptr;
}

QString SchedEditV::outputName(qint64 outputId, bool emptyStays) const {
    const std::optional<ModuleDOut> output = module_.getSwichById(outputId);
    if (output && output->name && (emptyStays || !output->name->isEmpty())) return *output->name;
    return tr("Output %1").arg(outputId + 1);
}

QString SchedEditV::_formatDuration(qint64 seconds) const { return SchedOutputEditV::formatDuration(seconds, layoutDirection() == Qt::RightToLeft); }

std::optional<qint64> SchedEditV::_timelineStartSecondOfDay() const {
    if (schedule_.type == SchedIntervalType::Weekly && !schedule_.starts.isEmpty())
        return *std::min_element(schedule_.starts.begin(), schedule_.starts.end()) * 60;
    if (schedule_.type == SchedIntervalType::Periodic && schedule_.firstEpoch) {
        const QTime t = QDateTime::fromSecsSinceEpoch(*schedule_.firstEpoch).toLocalTime().time();
        return t.hour() * 3600 + t.minute() * 60 + t.second();
    }
    return std::nullopt;
}

QString SchedEditV::countdownText() const {
    const QLocale locale;
    return tr("In %1 days, %2 hours and %3 minutes").arg(locale.toString(inDays_), locale.toString(inHours_), locale.toString(inMinutes_));
}

QString SchedEditV::firstStartText() const {
    // A stored schedule that never runs has no first start to show.
    if (!schedule_.firstEpoch || !schedule_.period || *schedule_.period <= 0) return QStringLiteral("—");
    return formatScheduleDateTime(QDateTime::fromSecsSinceEpoch(*schedule_.firstEpoch).toLocalTime(), QLocale());
}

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

void SchedEditV::_scheduleClockExpiry() {
    expiry_.cancel();
    if (!module_.time || *module_.time <= 0 || !module_.uat) return;
    const Instant deadline = *module_.uat + std::chrono::microseconds(600001000);
    const Instant now = Clock::I().now();
    if (deadline <= now) return;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
    expiry_ = Clock::I().after(left, this, [this] {
        renderTime_ = phoneNow();
        redraw();
    });
}

// --- the page -------------------------------------------------------------------------------------

void SchedEditV::redraw() {
    if (!column_) return;
    // Everything but the kept parts is drawn anew.
    while (QLayoutItem* item = column_->takeAt(0)) {
        if (QWidget* w = item->widget(); w && w != timeline_ && w != periodBox_) {
            w->setProperty("dropped", true);
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    if (timeline_) timeline_->hide();
    scaffold_->appBar()->setTitle(tr("Edit schedule"));
    const ColorScheme& s = AppTheme::current();

    const DeviceClock clock = scheduleClockForModule(module_, renderTime_);
    strip_ = nullptr;
    if (!clock.isHealthyInPhoneZone()) {
        std::function<void()> checkAgain;
        if (hasClockRoad()) checkAgain = [this] { detach(_refreshClock(), "SchedEditV::_refreshClock"); };
        strip_ = new ScheduleClockStrip(clock, ScheduleClockActions::canSyncLocally(module_), [this] { detach(_syncClock(), "SchedEditV::_syncClock"); },
                                        checkAgain);
        column_->addWidget(strip_);
    }
    column_->addWidget(nameCard());
    column_->addWidget(sectionLabel(tr("Schedule type")));
    column_->addWidget(typePicker());
    const SchedIntervalType type = schedule_.type.value_or(SchedIntervalType::Weekly);
    if (type == SchedIntervalType::Weekly) {
        column_->addWidget(sectionLabel(tr("Days of Week")));
        column_->addWidget(dayChips());
        column_->addWidget(sectionLabel(tr("Start times")));
        column_->addWidget(startTimesEditor());
    } else if (type == SchedIntervalType::Periodic) {
        column_->addWidget(sectionLabel(tr("Repeat every")));
        column_->addWidget(periodPicker());
        column_->addWidget(startEpochCard());
        if (periodUnit_ != PeriodDisplayUnit::days) {
            column_->addWidget(sectionLabel(tr("Time Range")));
            column_->addWidget(rangeEditor());
        }
    }
    column_->addWidget(sectionLabel(tr("Outputs")));
    column_->addWidget(outputsCard());
    const QList<ZoneM> steps = schedule_.zones.value_or(QList<ZoneM>());
    if (!steps.isEmpty()) {
        if (!timeline_) timeline_ = new ScheduleTimelinePreview;
        timeline_->setSteps(steps, module_, _timelineStartSecondOfDay(), [this](qint64 seconds) { return _formatDuration(seconds); },
                            [this](int position) { _onZoneTap(position); });
        column_->addWidget(timeline_);
        timeline_->show();
    } else {
        column_->addWidget(hint(tr("No output selected"), s[ColorRole::error], QStringLiteral("schedule-no-output-hint")));
    }
    if (module_.supportsSchedulePowerLossRecovery()) column_->addWidget(powerLossCard());
    column_->addWidget(sectionLabel(tr("Seasonal settings")));
    column_->addWidget(seasonalRow());
    if (!module_.sensors_value_vms().isEmpty() && module_.sensors_v1 && !module_.sensors_v1->isEmpty()) {
        column_->addWidget(sectionLabel(tr("Sensors")));
        column_->addWidget(conditionsCard());
    }
    column_->addStretch(1);
    // The period field stays alive (with the text as typed) while it is not shown.
    if (periodBox_ && column_->indexOf(periodBox_) < 0) periodBox_->hide();
}

QWidget* SchedEditV::nameCard() {
    const ColorScheme& s = AppTheme::current();
    const std::optional<QString> error = LegacyEventNameTexts::legacyEventNameError(schedule_.name, nameBudget_);
    const QString trimmed = schedule_.name.value_or(QString()).trimmed();
    const bool valid = !trimmed.isEmpty() && !error;
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(symbol(QStringLiteral("label"), valid ? s[ColorRole::primary] : s[ColorRole::error], 22));
    auto* texts = new QVBoxLayout;
    QLabel* caption = plainLabel(tr("Schedule name"), TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant);
    alignToStart(caption);
    texts->addWidget(caption);
    QLabel* main = trimmed.isEmpty() ? plainLabel(tr("Enter a schedule name"), TextStyles::titleMedium, QFont::DemiBold, ColorRole::error)
                                     : plainLabel(trimmed, TextStyles::titleMedium, QFont::DemiBold);
    main->setObjectName(QStringLiteral("nameText"));
    alignToStart(main);
    texts->addWidget(main);
    if (error) {
        QLabel* errorLabel = plainLabel(*error, TextStyles::bodySmall, QFont::Normal, ColorRole::error);
        errorLabel->setObjectName(QStringLiteral("nameError"));
        alignToStart(errorLabel);
        texts->addWidget(errorLabel);
    }
    row->addLayout(texts, 1);
    row->addWidget(symbol(QStringLiteral("edit"), s[ColorRole::onSurfaceVariant], 20));
    auto* card = new AppCard(body, AppCard::Handlers{[this] { detach(_onEditName(), "SchedEditV::_onEditName"); }, {}, {}}, QMargins(14, 12, 14, 12));
    card->setObjectName(QStringLiteral("schedule-name-card"));
    card->setProperty("valid", valid);
    if (!valid) card->setBorder(QPen(withOpacity(s[ColorRole::error], 0.5), 1.5));
    return card;
}

QWidget* SchedEditV::typePicker() {
    const ColorScheme& s = AppTheme::current();
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    const struct {
        SchedIntervalType type;
        QString label;
        QString icon;
        QColor accent;
        QString name;
    } pills[] = {{SchedIntervalType::Weekly, tr("Weekly"), QStringLiteral("calendar_month"), s[ColorRole::primary], QStringLiteral("schedule-type-weekly")},
                 {SchedIntervalType::Periodic, tr("Periodic"), QStringLiteral("repeat"), s[ColorRole::tertiary], QStringLiteral("schedule-type-periodic")}};
    for (const auto& pill : pills) {
        const bool selected = schedule_.type.value_or(SchedIntervalType::Weekly) == pill.type;
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        QLabel* icon = symbol(pill.icon, selected ? pill.accent : s[ColorRole::onSurfaceVariant], 24);
        column->addWidget(icon, 0, Qt::AlignHCenter);
        QLabel* label = plainLabel(pill.label, TextStyles::bodyMedium, QFont::DemiBold, std::nullopt, false);
        if (selected) label->setStyleSheet(QStringLiteral("color: %1;").arg(pill.accent.name()));
        label->setAlignment(Qt::AlignCenter);
        column->addWidget(label);
        const SchedIntervalType type = pill.type;
        auto* card = new AppCard(body, AppCard::Handlers{[this, type] { _onTypeChanged(type); }, {}, {}}, QMargins(12, 10, 12, 10));
        card->setObjectName(pill.name);
        card->setProperty("selected", selected);
        if (selected) {
            card->setFillColor(withOpacity(pill.accent, 0.12));
            card->setBorder(QPen(pill.accent, 1.5));
        }
        row->addWidget(card, 1);
    }
    return box;
}

QWidget* SchedEditV::dayChips() {
    const ColorScheme& s = AppTheme::current();
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("schedule-day-chips"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    const QStringList labels{tr("Sa"), tr("Su"), tr("Mo"), tr("Tu"), tr("We"), tr("Th"), tr("Fr")};
    const QList<bool> flags = schedule_.customWeekDayIsSelected();
    for (int i = 0; i < 7; ++i) {
        auto* chip = new QToolButton(box);
        chip->setObjectName(QStringLiteral("schedule-day-%1").arg(i));
        chip->setText(labels[i]);
        chip->setCheckable(true);
        chip->setChecked(flags.value(i));
        chip->setFixedSize(40, 40);
        chip->setStyleSheet(flags.value(i) ? QStringLiteral("QToolButton { background: %1; color: %2; border-radius: 20px; font-weight: bold; }")
                                                 .arg(s[ColorRole::primary].name(), s[ColorRole::onPrimary].name())
                                           : QStringLiteral("QToolButton { background: %1; color: %2; border-radius: 20px; }")
                                                 .arg(s[ColorRole::surfaceContainerHighest].name(), s[ColorRole::onSurface].name()));
        connect(chip, &QToolButton::clicked, this, [this, i, flags] {
            QList<bool> copy = flags;
            copy[i] = !copy[i];
            setWeekdays(copy);
        });
        row->addWidget(chip);
    }
    return box;
}

QWidget* SchedEditV::startTimesEditor() {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    if (schedule_.starts.isEmpty()) {
        column->addWidget(muted(tr("No start time selected"), QStringLiteral("schedule-no-start")));
    } else {
        auto* grid = new QGridLayout;
        for (int i = 0; i < schedule_.starts.size(); ++i)
            grid->addWidget(timePill(ScheduleM::hm_str_toHM(schedule_.starts[i]), QStringLiteral("schedule-start-%1").arg(i),
                                     [this, i] { detach(_onEditStartTime(i), "SchedEditV::_onEditStartTime"); }, [this, i] { removeStartTime(i); }),
                            i / 3, i % 3, Qt::AlignLeading);
        grid->setColumnStretch(3, 1);
        column->addLayout(grid);
    }
    column->addWidget(addRowButton(tr("Add start time"), QStringLiteral("schedule-add-start"), [this] { detach(_onAddStartTime(), "SchedEditV::_onAddStartTime"); }));
    QWidget* box = framed(content);
    box->setObjectName(QStringLiteral("schedule-start-times"));
    return box;
}

QWidget* SchedEditV::periodPicker() {
    if (!periodBox_) {
        const ColorScheme& s = AppTheme::current();
        auto* inner = new QWidget;
        auto* row = new QHBoxLayout(inner);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(symbol(QStringLiteral("repeat"), s[ColorRole::tertiary], 22));
        QLabel* label = plainLabel(tr("Repeat every"), TextStyles::bodyMedium, QFont::DemiBold);
        alignToStart(label);
        row->addWidget(label, 1);
        periodField_ = new QLineEdit(inner);
        periodField_->setObjectName(QStringLiteral("schedule-period-value"));
        periodField_->setFixedWidth(64);
        periodField_->setAlignment(Qt::AlignCenter);
        periodField_->setInputMethodHints(Qt::ImhDigitsOnly);
        connect(periodField_, &QLineEdit::textEdited, this, [this](const QString& text) {
            if (const std::optional<qint64> value = parsePeriodText(text, _periodMultiplier(periodUnit_))) onPeriodValue(*value);
        });
        row->addWidget(periodField_);
        periodUnitList_ = new QComboBox(inner);
        periodUnitList_->setObjectName(QStringLiteral("schedule-period-unit"));
        periodUnitList_->setFrame(false);
        periodUnitList_->addItem(tr("Day"), int(PeriodDisplayUnit::days));
        periodUnitList_->addItem(tr("Hour"), int(PeriodDisplayUnit::hours));
        periodUnitList_->addItem(tr("Minute"), int(PeriodDisplayUnit::minutes));
        connect(periodUnitList_, &QComboBox::activated, this, [this](int index) {
            onPeriodUnit(static_cast<PeriodDisplayUnit>(periodUnitList_->itemData(index).toInt()));
        });
        row->addWidget(periodUnitList_);
        periodBox_ = framed(inner);
    }
    // A new value replaces the text unless it already reads so; otherwise the text stays as typed.
    if (shownPeriodValue_ != periodValue_ && periodField_->text() != QString::number(periodValue_)) periodField_->setText(QString::number(periodValue_));
    shownPeriodValue_ = periodValue_;
    periodUnitList_->setCurrentIndex(periodUnitList_->findData(int(periodUnit_)));  // -1 for seconds: none chosen
    periodBox_->show();
    return periodBox_;
}

QWidget* SchedEditV::startEpochCard() {
    const ColorScheme& s = AppTheme::current();
    auto* value = new ValueText(firstStartText());
    value->setObjectName(QStringLiteral("schedule-start-epoch-value"));
    AppCard* card = rowCard(tintedSymbol(QStringLiteral("event"), s[ColorRole::tertiary]), tr("Start Time"), countdownText(), value,
                            [this] { detach(_onPickStartEpoch(), "SchedEditV::_onPickStartEpoch"); }, QStringLiteral("schedule-start-epoch"));
    return card;
}

QWidget* SchedEditV::rangeEditor() {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    const qsizetype count = std::min(schedule_.starts.size(), schedule_.ends.size());
    if (count == 0) {
        column->addWidget(muted(tr("No time ranges"), QStringLiteral("schedule-no-ranges")));
    } else {
        auto* grid = new QGridLayout;
        for (int i = 0; i < count; ++i)
            grid->addWidget(timePill(tr("%1 to %2").arg(ScheduleM::hm_str_toHM(schedule_.starts[i]), ScheduleM::hm_str_toHM(schedule_.ends[i])),
                                     QStringLiteral("schedule-range-%1").arg(i), [this, i] { detach(_onUpsertRange(i), "SchedEditV::_onUpsertRange"); },
                                     [this, i] { removeRange(i); }),
                            i / 2, i % 2, Qt::AlignLeading);
        grid->setColumnStretch(2, 1);
        column->addLayout(grid);
    }
    column->addWidget(addRowButton(tr("Add time range"), QStringLiteral("schedule-add-range"),
                                   [this] { detach(_onUpsertRange(std::nullopt), "SchedEditV::_onUpsertRange"); }));
    QWidget* box = framed(content);
    box->setObjectName(QStringLiteral("schedule-ranges"));
    return box;
}

QWidget* SchedEditV::outputsCard() {
    const ColorScheme& s = AppTheme::current();
    const QList<ZoneM> steps = schedule_.zones.value_or(QList<ZoneM>());
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    if (steps.isEmpty()) {
        column->addWidget(muted(tr("No output selected"), QStringLiteral("schedule-no-outputs")));
    } else {
        auto* rows = new StepRows([this](int from, int to) { _onZoneReorder(from, to); });
        for (int i = 0; i < steps.size(); ++i) {
            const ZoneM& step = steps[i];
            const std::optional<ModuleDOut> output = module_.getSwichById(step.subNodeId);
            auto* body = new QWidget;
            auto* line = new QHBoxLayout(body);
            line->setContentsMargins(0, 0, 0, 0);
            QLabel* handle = nullptr;
            if (steps.size() >= 2) {
                handle = symbol(QStringLiteral("drag_indicator"), s[ColorRole::onSurfaceVariant], 20);
                handle->setObjectName(QStringLiteral("schedule-output-drag-handle-%1").arg(i));
                handle->setCursor(Qt::OpenHandCursor);
                line->addWidget(handle);
            }
            IconLook look;
            look.color = s[ColorRole::primary];
            look.size = 20;
            auto* iconCircle = new QLabel;
            iconCircle->setFixedSize(36, 36);
            iconCircle->setAlignment(Qt::AlignCenter);
            iconCircle->setPixmap(IconService::draw(output && output->icon ? *output->icon : CIcon::toggle1(), look).pixmap);
            iconCircle->setStyleSheet(QStringLiteral("background: %1; border-radius: 18px;").arg(withOpacity(s[ColorRole::primary], 0.12).name(QColor::HexArgb)));
            line->addWidget(iconCircle);
            auto* texts = new QVBoxLayout;
            QLabel* title = plainLabel(output && output->name ? *output->name : tr("Output %1").arg(step.subNodeId + 1), TextStyles::titleMedium - 1, QFont::DemiBold);
            title->setObjectName(QStringLiteral("rowTitle"));
            alignToStart(title);
            texts->addWidget(title);
            QLabel* sub = plainLabel(step.delay != 0 ? step.getDurationDelay() : step.getDuration(), TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant);
            sub->setObjectName(QStringLiteral("rowSubtitle"));
            alignToStart(sub);
            texts->addWidget(sub);
            line->addLayout(texts, 1);
            auto* remove = new QToolButton(body);
            remove->setObjectName(QStringLiteral("schedule-output-delete-%1").arg(i));
            remove->setIcon(QIcon(AppIcons::pixmap(QStringLiteral("delete"), s[ColorRole::error], 20, qApp->devicePixelRatio())));
            remove->setAccessibleName(tr("Delete"));
            remove->setAutoRaise(true);
            connect(remove, &QToolButton::clicked, this, [this, i] { detach(removeZone(i), "SchedEditV::removeZone"); });
            line->addWidget(remove);
            line->addWidget(chevron());
            auto* row = new AppCard(body, AppCard::Handlers{[this, i] { _onZoneTap(i); }, {}, {}}, QMargins(4, 8, 4, 8));
            row->setObjectName(QStringLiteral("schedule-output-row-%1").arg(i));
            row->setFillColor(QColor(Qt::transparent));
            rows->addRow(row, handle);
        }
        column->addWidget(rows);
    }
    column->addWidget(addRowButton(tr("Add Output"), QStringLiteral("schedule-add-output"), [this] { detach(_onAddZone(), "SchedEditV::_onAddZone"); }));
    QWidget* box = framed(content);
    box->setObjectName(QStringLiteral("schedule-outputs"));
    return box;
}

QWidget* SchedEditV::powerLossCard() {
    const ColorScheme& s = AppTheme::current();
    const bool on = (schedule_.flags & 1) != 0;
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(symbol(QStringLiteral("restart_alt"), s[ColorRole::primary], 22));
    auto* texts = new QVBoxLayout;
    QLabel* title = plainLabel(tr("Resume after power loss"), TextStyles::titleMedium - 1, QFont::DemiBold);
    alignToStart(title);
    texts->addWidget(title);
    if (on) {
        QLabel* sub = plainLabel(tr("Run a missed schedule or continue an interrupted one after a short outage."), TextStyles::bodySmall, QFont::Normal,
                                 ColorRole::onSurfaceVariant);
        alignToStart(sub);
        texts->addWidget(sub);
    }
    row->addLayout(texts, 1);
    auto* toggle = new WSwitch(body);
    toggle->setObjectName(QStringLiteral("schedule-resume-switch"));
    toggle->setCheckable(true);
    toggle->setChecked(on);
    connect(toggle, &QAbstractButton::toggled, this, [this](bool checked) { setResumeAfterPowerLoss(checked); });
    row->addWidget(toggle);
    auto* card = new AppCard(body, {}, QMargins(14, 12, 14, 12));
    card->setObjectName(QStringLiteral("schedule-resume-after-power-loss"));
    return card;
}

QWidget* SchedEditV::seasonalRow() {
    const ColorScheme& s = AppTheme::current();
    const bool enabled = schedule_.enabledSeasonalAdjust.value_or(false);
    const QColor accent = s[ColorRole::tertiary];
    QLabel* badge = plainLabel(enabled ? tr("Enabled %1%").arg(QLocale().toString(schedule_.seasonalAdjust.value_or(100))) : tr("Disabled"),
                               TextStyles::bodySmall, QFont::Bold, std::nullopt, false);
    badge->setObjectName(QStringLiteral("seasonalBadge"));
    badge->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 10px; padding: 3px 8px;")
                             .arg(withOpacity(enabled ? accent : s[ColorRole::onSurfaceVariant], 0.14).name(QColor::HexArgb),
                                  (enabled ? accent : s[ColorRole::onSurfaceVariant]).name()));
    return rowCard(tintedSymbol(QStringLiteral("eco"), accent), tr("Seasonal settings"),
                   enabled ? tr("Adjusts watering durations seasonally") : tr("Use base durations year-round"), badge,
                   [this] { detach(_onSeasonalAdjustEdit(), "SchedEditV::_onSeasonalAdjustEdit"); }, QStringLiteral("schedule-seasonal"));
}

QWidget* SchedEditV::conditionsCard() {
    const ColorScheme& s = AppTheme::current();
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    if (schedule_.ifs.isEmpty()) column->addWidget(muted(tr("No sensor conditions"), QStringLiteral("schedule-no-conditions")));
    for (int i = 0; i < schedule_.ifs.size(); ++i) {
        const IfDIO& condition = schedule_.ifs[i];
        const std::optional<SensorValueVM> sensor =
            condition.i && condition.i2 ? module_.getSensorById(*condition.i, *condition.i2) : std::nullopt;
        const QString sensorPart = sensor && sensor->name ? *sensor->name : QStringLiteral("?");
        const QString typePart = sensor && sensor->type ? sensor->type->toStringFa() : QString();
        const QString word = condition.c == 1 ? tr("at least") : tr("less than");
        const QString valuePart = sensor ? sensor->format(condition.v) : (condition.v ? QString::number(*condition.v) : QString());
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("schedule-condition-%1").arg(i));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 4, 0, 4);
        line->addWidget(tintedSymbol(condition.c == 1 ? QStringLiteral("arrow_upward") : QStringLiteral("arrow_downward"), s[ColorRole::tertiary], 28, 16));
        QLabel* text = plainLabel(sensorPart + QStringLiteral(" (") + typePart + QStringLiteral(") ") + word + QLatin1Char(' ') + ltrIsolate(valuePart),
                                  TextStyles::bodyMedium);
        text->setObjectName(QStringLiteral("conditionText"));
        alignToStart(text);
        line->addWidget(text, 1);
        auto* remove = new QToolButton(row);
        remove->setObjectName(QStringLiteral("conditionRemove"));
        remove->setText(QStringLiteral("×"));
        remove->setAccessibleName(tr("Remove"));
        remove->setStyleSheet(QStringLiteral("color: %1;").arg(s[ColorRole::error].name()));
        remove->setAutoRaise(true);
        connect(remove, &QToolButton::clicked, this, [this, i] { removeCondition(i); });
        line->addWidget(remove);
        column->addWidget(row);
    }
    column->addWidget(addRowButton(tr("Add sensor condition"), QStringLiteral("schedule-add-condition"),
                                   [this] { detach(_onAddCondition(), "SchedEditV::_onAddCondition"); }));
    QWidget* box = framed(content);
    box->setObjectName(QStringLiteral("schedule-conditions"));
    return box;
}

// --- the handlers ---------------------------------------------------------------------------------

Task<> SchedEditV::_onEditName() {
    const PageGuard self(this);
    EditName2Options options;
    options.initialName = schedule_.name.value_or(QString());
    options.prefixIcon = QStringLiteral("label");
    const std::optional<qint64> budget = nameBudget_;
    options.validator = [budget](const QString& text) { return LegacyEventNameTexts::legacyEventNameError(text, budget); };
    const std::optional<QString> name = co_await dEditName2(tr("Schedule name"), options);
    if (!self || !name) co_return;
    self->schedule_.name = *name;
    self->redraw();
}

void SchedEditV::_onTypeChanged(SchedIntervalType type) {
    if (schedule_.type == type) return;
    ScheduleM copy = schedule_;
    copy.type = type;
    copy.starts.clear();
    copy.ends.clear();
    if (type == SchedIntervalType::Weekly) {
        copy.wd = 0;
    } else if (type == SchedIntervalType::Periodic) {
        copy.firstEpoch = Clock::I().now().secs();
        copy.period = 172800;
    }
    schedule_ = copy;
    _refreshIntervalState();
}

void SchedEditV::setWeekdays(const QList<bool>& days) {
    schedule_.setCustomWeekDayIsSelected(days);
    redraw();
}

Task<> SchedEditV::_onAddStartTime() {
    const PageGuard self(this);
    if (schedule_.starts.size() >= 5) {
        co_await Utils::info(tr("You can select at most 5 start times"));
        co_return;
    }
    const std::optional<int> minute = co_await dHourMinute(6 * 60);
    if (!self || !minute) co_return;
    self->schedule_.starts.append(*minute);
    self->redraw();
}

Task<> SchedEditV::_onEditStartTime(int index) {
    const PageGuard self(this);
    if (index < 0 || index >= schedule_.starts.size()) co_return;
    const std::optional<int> minute = co_await dHourMinute(static_cast<int>(self->schedule_.starts[index]));
    if (!self || !minute || index >= self->schedule_.starts.size()) co_return;
    self->schedule_.starts[index] = *minute;
    self->redraw();
}

void SchedEditV::removeStartTime(int index) {
    if (index < 0 || index >= schedule_.starts.size()) return;
    schedule_.starts.removeAt(index);
    redraw();
}

void SchedEditV::onPeriodValue(qint64 value) {
    periodValue_ = value;
    schedule_.period = value * _periodMultiplier(periodUnit_);
    _refreshIntervalState();
}

void SchedEditV::onPeriodUnit(PeriodDisplayUnit unit) {
    periodUnit_ = unit;
    schedule_.period = periodValue_ * _periodMultiplier(unit);
    if (unit == PeriodDisplayUnit::days) {
        schedule_.starts.clear();
        schedule_.ends.clear();
    }
    _refreshIntervalState();
}

Task<> SchedEditV::_onPickStartEpoch() {
    const PageGuard self(this);
    const QDateTime initial = schedule_.firstEpoch ? QDateTime::fromSecsSinceEpoch(*schedule_.firstEpoch).toLocalTime() : phoneNow();
    const std::optional<QDateTime> picked = co_await showDateAndTimePicker(initial);
    if (!self || !picked) co_return;
    self->schedule_.firstEpoch = picked->toSecsSinceEpoch();
    self->_refreshIntervalState();
}

Task<> SchedEditV::_onUpsertRange(std::optional<int> index) {
    const PageGuard self(this);
    int start = 0;
    int end = 0;
    if (index) {
        if (*index < 0 || *index >= std::min(schedule_.starts.size(), schedule_.ends.size())) co_return;
        start = static_cast<int>(schedule_.starts[*index]);
        end = static_cast<int>(schedule_.ends[*index]);
    } else {
        const int hour = phoneNow().time().hour();
        start = hour * 60;
        end = (hour + 1) * 60;  // 24:00 after 23:00
    }
    const std::optional<int> from = co_await dHourMinute(start, HourMinuteOptions{tr("Start Time"), false});
    if (!self || !from) co_return;
    const std::optional<int> to = co_await dHourMinute(end, HourMinuteOptions{tr("End Time"), true});
    if (!self || !to) co_return;
    if (*from >= *to) {
        co_await Utils::info(tr("End time must be after start time"));
        co_return;
    }
    if (index) {
        if (*index >= std::min(self->schedule_.starts.size(), self->schedule_.ends.size())) co_return;
        self->schedule_.starts[*index] = *from;
        self->schedule_.ends[*index] = *to;
    } else {
        self->schedule_.starts.append(*from);
        self->schedule_.ends.append(*to);
    }
    self->redraw();
}

void SchedEditV::removeRange(int index) {
    if (index < 0 || index >= std::min(schedule_.starts.size(), schedule_.ends.size())) return;
    schedule_.starts.removeAt(index);
    schedule_.ends.removeAt(index);
    redraw();
}

Task<> SchedEditV::_onAddZone() {
    const PageGuard self(this);
    const QList<ZoneM> steps = schedule_.zones.value_or(QList<ZoneM>());
    QList<PickerOption<qint64>> options;
    for (const ModuleDOut& output : module_.douts.value_or(QList<ModuleDOut>())) {
        if (output.hidden == 1) continue;
        if (std::any_of(steps.begin(), steps.end(), [&](const ZoneM& s) { return s.subNodeId == output.id; })) continue;
        const bool named = output.name && !output.name->isEmpty();
        const QString number = tr("Output %1").arg(output.id + 1);
        PickerOption<qint64> option{output.id, named ? *output.name : number, named ? std::optional<QString>(number) : std::nullopt, {}, {}, {}};
        const CIcon icon = output.icon.value_or(CIcon::toggle1());
        option.leading = [icon] {
            IconLook look;
            look.color = AppTheme::current()[ColorRole::primary];
            look.size = 18;
            return static_cast<QWidget*>(IconService::getIcon(icon, look));
        };
        options.append(option);
    }
    if (options.isEmpty()) {
        Snackbars::info(tr("All outputs are already added."));
        co_return;
    }
    const std::optional<qint64> picked = co_await dPicker(options, tr("Select output"), true);
    LogA::i(QStringLiteral("selected dout id = ") + (picked ? QString::number(*picked) : QStringLiteral("null")));
    if (!self || !picked || !self->module_.getSwichById(*picked)) co_return;
    ZoneM step;
    step.subNodeId = *picked;
    step.cmd = 1;
    SchedOutputEditV::open(step, self->outputName(*picked, true), self, [self](ZoneM edited) {
        if (!self) return;
        QList<ZoneM> list = self->schedule_.zones.value_or(QList<ZoneM>());
        list.append(edited);
        self->schedule_.zones = list;
        self->redraw();
    });
}

void SchedEditV::_onZoneTap(int position) {
    const QList<ZoneM> steps = schedule_.zones.value_or(QList<ZoneM>());
    if (position < 0 || position >= steps.size()) return;
    const PageGuard self(this);
    const ZoneM step = steps[position];
    // The edited step goes back to the same position, whatever other steps share its output.
    SchedOutputEditV::open(step, outputName(step.subNodeId, true), this, [self, position, step](ZoneM edited) {
        if (!self) return;
        QList<ZoneM> list = self->schedule_.zones.value_or(QList<ZoneM>());
        if (position >= list.size() || list[position] != step) return;  // the list changed meanwhile
        list[position] = edited;
        self->schedule_.zones = list;
        self->redraw();
    });
}

Task<> SchedEditV::removeZone(int position) {
    const PageGuard self(this);
    const QList<ZoneM> steps = schedule_.zones.value_or(QList<ZoneM>());
    if (position < 0 || position >= steps.size()) co_return;
    const ZoneM step = steps[position];
    ConfirmationOptions options;
    options.title = tr("Delete");
    options.destructive = true;
    options.confirmLabel = tr("Delete");
    const std::optional<bool> yes = co_await dConfirmation(tr("Are you sure you want to delete this output?"), options);
    if (!self || yes != true) co_return;
    QList<ZoneM> list = self->schedule_.zones.value_or(QList<ZoneM>());
    if (position >= list.size() || list[position] != step) co_return;
    list.removeAt(position);
    self->schedule_.zones = list;
    self->redraw();
}

void SchedEditV::_onZoneReorder(int oldIndex, int newIndex) {
    QList<ZoneM> list = schedule_.zones.value_or(QList<ZoneM>());
    if (list.size() < 2 || oldIndex < 0 || oldIndex >= list.size()) return;
    if (oldIndex < newIndex) --newIndex;
    newIndex = std::clamp(newIndex, 0, static_cast<int>(list.size()) - 1);
    list.insert(newIndex, list.takeAt(oldIndex));
    schedule_.zones = list;
    redraw();
    // Keep the keyboard on the moved row.
    if (QWidget* row = part(QStringLiteral("schedule-output-row-%1").arg(newIndex))) row->setFocus();
}

void SchedEditV::setResumeAfterPowerLoss(bool on) {
    schedule_.setResumeAfterPowerLoss(on);
    redraw();
}

Task<> SchedEditV::_onSeasonalAdjustEdit() {
    const PageGuard self(this);
    const auto pair = co_await dEditSeasonalAdjust(self->schedule_.enabledSeasonalAdjust.value_or(false), self->schedule_.seasonalAdjust);
    if (!self || !pair) co_return;
    self->schedule_.enabledSeasonalAdjust = pair->first;
    self->schedule_.seasonalAdjust = pair->second;
    self->redraw();
}

Task<> SchedEditV::_onAddCondition() {
    const PageGuard self(this);
    QList<SensorValueVM> candidates;
    for (const SensorValueVM& value : module_.sensors_value_vms()) {
        const bool taken = std::any_of(schedule_.ifs.begin(), schedule_.ifs.end(), [&](const IfDIO& c) { return c.i == value.id && c.i2 == value.index; });
        if (!taken) candidates.append(value);
    }
    if (candidates.isEmpty()) {
        Snackbars::info(tr("No more sensors available."));
        co_return;
    }
    QList<PickerOption<QString>> sensors;
    for (const SensorValueVM& value : candidates) {
        const bool named = value.name && !value.name->isEmpty();
        sensors.append({QStringLiteral("%1:%2").arg(value.id).arg(value.index), named ? *value.name : tr("Sensor %1").arg(value.id + 1),
                        value.type ? std::optional<QString>(value.type->toStringFa()) : std::nullopt, QStringLiteral("sensors"), {}, {}});
    }
    const std::optional<QString> pickedText = co_await dPicker(sensors, tr("Select sensor"), true);
    if (!self || !pickedText) co_return;
    const auto found = std::find_if(candidates.begin(), candidates.end(),
                                    [&](const SensorValueVM& v) { return QStringLiteral("%1:%2").arg(v.id).arg(v.index) == *pickedText; });
    if (found == candidates.end()) co_return;
    const SensorValueVM sensor = *found;
    const ColorScheme& s = AppTheme::current();
    const QList<PickerOption<qint64>> comparisons{{1, tr("at least"), std::nullopt, QStringLiteral("arrow_upward"), {}, s[ColorRole::primary]},
                                                  {-1, tr("less than"), std::nullopt, QStringLiteral("arrow_downward"), {}, s[ColorRole::tertiary]}};
    const std::optional<qint64> comparison = co_await dPicker(comparisons, tr("Select condition"));
    if (!self || !comparison) co_return;
    EditName2Options options;
    options.hint = QStringLiteral("0");
    options.keyboardType = KeyboardType::signedDecimal;
    options.prefixIcon = QStringLiteral("straighten");
    const std::optional<QString> text = co_await dEditName2(tr("Value"), options);
    if (!self || !text) co_return;
    const std::optional<double> value = self->parseConditionValue(*text);
    if (!value) co_return;
    IfDIO condition{IfType::Sensor, sensor.id, sensor.index, *value, *comparison, std::nullopt, std::nullopt};
    self->schedule_.ifs.append(condition);
    self->redraw();
}

void SchedEditV::removeCondition(int position) {
    if (position < 0 || position >= schedule_.ifs.size()) return;
    schedule_.ifs.removeAt(position);
    redraw();
}

Task<bool> SchedEditV::_validateWeeklyV0() {
    const PageGuard self(this);
    if (module_.schema != 0 || schedule_.type != SchedIntervalType::Weekly) co_return true;
    if (!schedule_.wd || *schedule_.wd == 0) {
        co_await Utils::info(tr("Select days"));
        co_return false;
    }
    if (self->schedule_.starts.size() != 1) {
        co_await Utils::info(tr("Legacy v0 devices require exactly one weekly start time."));
        co_return false;
    }
    co_return true;
}

Task<bool> SchedEditV::_onDone() {
    const PageGuard self(this);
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
    SchedEditLink::handBack(self->key_, self->schedule_);
    Navigator::closePage(self);
    co_return true;
}

Task<> SchedEditV::_refreshClock() {
    if (refreshInFlight_ || !hasClockRoad()) co_return;
    refreshInFlight_ = true;
    const PageGuard self(this);
    std::exception_ptr failure;
    try {
        co_await Handlers::status_get(self->module_, false, std::nullopt, false, true);
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) {
        self->refreshInFlight_ = false;
        self->renderTime_ = phoneNow();
        self->redraw();
        self->_scheduleClockExpiry();
    }
    if (failure) std::rethrow_exception(failure);
}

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

void SchedEditV::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) redraw();
    QWidget::changeEvent(event);
}
