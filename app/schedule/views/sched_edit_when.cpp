// The schedule editor's cards of when it runs: the name, the type, the weekdays and start times, or
// the period, the first start and the time ranges; and what their controls report.

#include "schedule/views/sched_edit_v.h"

#include "dialogs/d_confirmation.h"
#include "dialogs/d_edit_name2.h"
#include "dialogs/d_hour_minute.h"
#include "dialogs/d_picker.h"
#include "l10n/local_number.h"
#include "models/event_name_budget.h"
#include "models/sensor_type.h"
#include "platform/checked_number.h"
#include "platform/navigator.h"
#include "platform/page_guard.h"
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
#include "wids/text_bounds.h"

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

// Shows the name together with its state: a valid name is not blank, and legacyEventNameError
// accepts it for nameBudget_. Blankness is judged on the trimmed text, while the budget check gets
// the name as stored. An invalid name only colours the card and adds the reason; the save itself
// is refused in _onDone.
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
    QLabel* caption = plainLabel(QString(), TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant);
    texts_.text(caption, [] { return tr("Schedule name"); });
    alignToStart(caption);
    texts->addWidget(caption);
    QLabel* main = trimmed.isEmpty() ? plainLabel(QString(), TextStyles::titleMedium, QFont::DemiBold, ColorRole::error)
                                     : plainLabel(trimmed, TextStyles::titleMedium, QFont::DemiBold);
    if (trimmed.isEmpty()) texts_.text(main, [] { return tr("Enter a schedule name"); });
    main->setObjectName(QStringLiteral("nameText"));
    alignToStart(main);
    texts->addWidget(main);
    if (error) {
        QLabel* errorLabel = plainLabel(QString(), TextStyles::bodySmall, QFont::Normal, ColorRole::error);
        texts_.text(errorLabel, [name = schedule_.name, budget = nameBudget_] {
            return LegacyEventNameTexts::legacyEventNameError(name, budget).value_or(QString());
        });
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

// Draws one card for each type and keeps no state of its own: a tap reports to _onTypeChanged,
// whose redraw builds both cards again with the new mark. A schedule without a type marks the
// weekly card.
QWidget* SchedEditV::typePicker() {
    const ColorScheme& s = AppTheme::current();
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    const struct {
        SchedIntervalType type;
        std::function<QString()> label;
        QString icon;
        QColor accent;
        QString name;
    } pills[] = {{SchedIntervalType::Weekly, [] { return tr("Weekly"); }, QStringLiteral("calendar_month"), s[ColorRole::primary], QStringLiteral("schedule-type-weekly")},
                 {SchedIntervalType::Periodic, [] { return tr("Periodic"); }, QStringLiteral("repeat"), s[ColorRole::tertiary], QStringLiteral("schedule-type-periodic")}};
    for (const auto& pill : pills) {
        const bool selected = schedule_.type.value_or(SchedIntervalType::Weekly) == pill.type;
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        QLabel* icon = symbol(pill.icon, selected ? pill.accent : s[ColorRole::onSurfaceVariant], 24);
        column->addWidget(icon, 0, Qt::AlignHCenter);
        QLabel* label = plainLabel(QString(), TextStyles::bodyMedium, QFont::DemiBold, std::nullopt, false);
        texts_.text(label, pill.label);
        if (selected) label->setStyleSheet(QStringLiteral("color: %1;").arg(pill.accent.name()));
        label->setAlignment(Qt::AlignCenter);
        column->addWidget(label);
        // Copied out because pill refers to the local array, which is gone by the time the card is
        // tapped.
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

// A day is known by its position alone: 0 is Saturday and 6 is Friday in the labels, the object
// names and the flags, so schedule-day-2 is Monday. Changing the order of the labels alone would
// store other days than the ones shown.
QWidget* SchedEditV::dayChips() {
    const ColorScheme& s = AppTheme::current();
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("schedule-day-chips"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    const auto labels = [] { return QStringList{tr("Sa"), tr("Su"), tr("Mo"), tr("Tu"), tr("We"), tr("Th"), tr("Fr")}; };
    const QList<bool> flags = schedule_.customWeekDayIsSelected();
    for (int i = 0; i < 7; ++i) {
        auto* chip = new QToolButton(box);
        chip->setObjectName(QStringLiteral("schedule-day-%1").arg(i));
        texts_.text(chip, [labels, i] { return labels().at(i); });
        chip->setCheckable(true);
        chip->setChecked(flags.value(i));
        chip->setFixedSize(40, 40);
        chip->setStyleSheet(flags.value(i) ? QStringLiteral("QToolButton { background: %1; color: %2; border-radius: 20px; font-weight: bold; }")
                                                 .arg(s[ColorRole::primary].name(), s[ColorRole::onPrimary].name())
                                           : QStringLiteral("QToolButton { background: %1; color: %2; border-radius: 20px; }")
                                                 .arg(s[ColorRole::surfaceContainerHighest].name(), s[ColorRole::onSurface].name()));
        // The new flags come from the flags at drawing time, not from the chip's own checked
        // state. This works because setWeekdays redraws, so the next tap meets chips with fresh
        // flags: with only Sa set, a tap on Mo gives Sa and Mo.
        connect(chip, &QToolButton::clicked, this, [this, i, flags] {
            QList<bool> copy = flags;
            copy[i] = !copy[i];
            setWeekdays(copy);
        });
        row->addWidget(chip);
    }
    return box;
}

// Each pill carries its position in starts, so two equal times are still edited and removed apart.
// The positions stay right because the handlers that change the list redraw afterwards.
QWidget* SchedEditV::startTimesEditor() {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    if (schedule_.starts.isEmpty()) {
        QLabel* none = muted(QString(), QStringLiteral("schedule-no-start"));
        texts_.text(none, [] { return tr("No start time selected"); });
        column->addWidget(none);
    } else {
        // Three pills go in a row: position 4 lands in row 1, column 1. The stretch on the unused
        // column 3 takes the spare width and keeps the pills together at the leading side.
        auto* grid = new QGridLayout;
        for (int i = 0; i < schedule_.starts.size(); ++i)
            grid->addWidget(inPlacePill(timePill(QString(), QStringLiteral("schedule-start-%1").arg(i),
                                                 [this, i] { detach(_onEditStartTime(i), "SchedEditV::_onEditStartTime"); }, [this, i] { removeStartTime(i); }),
                                        [minute = schedule_.starts[i]] { return ScheduleM::hm_str_toHM(minute); }),
                            i / 3, i % 3, Qt::AlignLeading);
        grid->setColumnStretch(3, 1);
        column->addLayout(grid);
    }
    AppButton* add = addRowButton(QString(), QStringLiteral("schedule-add-start"), [this] { detach(_onAddStartTime(), "SchedEditV::_onAddStartTime"); });
    texts_.text(add, [] { return tr("Add start time"); });
    column->addWidget(add);
    QWidget* box = framed(content);
    box->setObjectName(QStringLiteral("schedule-start-times"));
    return box;
}

// Builds the box on the first call only and reuses it later, so a redraw set off by typing does
// not replace the field being typed in. What can differ between drawings, such as the words, the
// number and the chosen unit, is set on each call.
QWidget* SchedEditV::periodPicker() {
    if (!periodBox_) {
        const ColorScheme& s = AppTheme::current();
        auto* inner = new QWidget;
        auto* row = new QHBoxLayout(inner);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(symbol(QStringLiteral("repeat"), s[ColorRole::tertiary], 22));
        QLabel* label = plainLabel(QString(), TextStyles::bodyMedium, QFont::DemiBold);
        label->setObjectName(QStringLiteral("schedule-period-label"));
        alignToStart(label);
        row->addWidget(label, 1);
        periodField_ = new QLineEdit(inner);
        boundTextField(periodField_, TextBounds::number);
        periodField_->setObjectName(QStringLiteral("schedule-period-value"));
        periodField_->setFixedWidth(64);
        periodField_->setAlignment(Qt::AlignCenter);
        periodField_->setInputMethodHints(Qt::ImhDigitsOnly);
        // textEdited comes from the user's typing and not from setText, so writing the number
        // below does not report it back. A text that does not parse is ignored: the schedule keeps
        // the last good period, also while the field is empty.
        connect(periodField_, &QLineEdit::textEdited, this, [this](const QString& text) {
            if (const std::optional<qint64> value = parsePeriodText(text, _periodMultiplier(periodUnit_))) onPeriodValue(*value);
        });
        row->addWidget(periodField_);
        periodUnitList_ = new QComboBox(inner);
        periodUnitList_->setObjectName(QStringLiteral("schedule-period-unit"));
        periodUnitList_->setFrame(false);
        // Seconds are not offered. The order matters, because the names are set by position below:
        // 0 is Day, 1 is Hour, 2 is Minute.
        for (const PeriodDisplayUnit unit : {PeriodDisplayUnit::days, PeriodDisplayUnit::hours, PeriodDisplayUnit::minutes})
            periodUnitList_->addItem(QString(), int(unit));
        // activated is sent only for a choice by the user, so setCurrentIndex below does not start
        // a change of unit.
        connect(periodUnitList_, &QComboBox::activated, this, [this](int index) {
            onPeriodUnit(static_cast<PeriodDisplayUnit>(periodUnitList_->itemData(index).toInt()));
        });
        row->addWidget(periodUnitList_);
        periodBox_ = framed(inner);
    }
    // The box is kept across drawings (the text as typed): its words are registered with each drawing.
    texts_.text(periodBox_->findChild<QLabel*>(QStringLiteral("schedule-period-label")), [] { return tr("Repeat every"); });
    texts_.with(periodUnitList_, [](QComboBox* units) {
        units->setItemText(0, tr("Day"));
        units->setItemText(1, tr("Hour"));
        units->setItemText(2, tr("Minute"));
    });
    // A new value replaces the text unless it already reads so; otherwise the text stays as typed.
    if (shownPeriodValue_ != periodValue_ && parsePeriodText(periodField_->text(), 1) != periodValue_) periodField_->setText(localNumber(periodValue_));
    // Remembered so that the next drawing can tell a new value from one already written. With 5
    // shown, typing 05 leaves the value at 5 and the text at 05; an emptied field stays empty
    // while the value remains 5.
    shownPeriodValue_ = periodValue_;
    periodUnitList_->setCurrentIndex(periodUnitList_->findData(int(periodUnit_)));  // -1 for seconds: none chosen
    periodBox_->show();
    return periodBox_;
}

// Both texts are read from the page when a setter runs, not captured at drawing time, so a change
// of language uses the current first start and countdown numbers.
QWidget* SchedEditV::startEpochCard() {
    const ColorScheme& s = AppTheme::current();
    auto* value = new ValueText(QString());
    value->setObjectName(QStringLiteral("schedule-start-epoch-value"));
    texts_.text(value, [this] { return firstStartText(); });
    AppCard* card = rowCard(tintedSymbol(QStringLiteral("event"), s[ColorRole::tertiary]), QString(), QString(), value,
                            [this] { detach(_onPickStartEpoch(), "SchedEditV::_onPickStartEpoch"); }, QStringLiteral("schedule-start-epoch"));
    return inPlace(card, [] { return tr("Start Time"); }, [this] { return countdownText(); });
}

// A range is the pair starts[i] and ends[i], in minutes of the day. Only positions present in both
// lists count: starts of 360 and 720 with a single end of 480 show one range, 360 to 480.
QWidget* SchedEditV::rangeEditor() {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    const qsizetype count = std::min(schedule_.starts.size(), schedule_.ends.size());
    if (count == 0) {
        QLabel* none = muted(QString(), QStringLiteral("schedule-no-ranges"));
        texts_.text(none, [] { return tr("No time ranges"); });
        column->addWidget(none);
    } else {
        // Two pills go in a row here: position 3 lands in row 1, column 1, and the empty column 2
        // takes the spare width.
        auto* grid = new QGridLayout;
        for (int i = 0; i < count; ++i)
            grid->addWidget(inPlacePill(timePill(QString(), QStringLiteral("schedule-range-%1").arg(i),
                                                 [this, i] { detach(_onUpsertRange(i), "SchedEditV::_onUpsertRange"); }, [this, i] { removeRange(i); }),
                                        [from = schedule_.starts[i], to = schedule_.ends[i]] {
                                            return tr("%1 to %2").arg(ScheduleM::hm_str_toHM(from), ScheduleM::hm_str_toHM(to));
                                        }),
                            i / 2, i % 2, Qt::AlignLeading);
        grid->setColumnStretch(2, 1);
        column->addLayout(grid);
    }
    AppButton* add = addRowButton(QString(), QStringLiteral("schedule-add-range"), [this] { detach(_onUpsertRange(std::nullopt), "SchedEditV::_onUpsertRange"); });
    texts_.text(add, [] { return tr("Add time range"); });
    column->addWidget(add);
    QWidget* box = framed(content);
    box->setObjectName(QStringLiteral("schedule-ranges"));
    return box;
}

// --- what the cards report ------------------------------------------------------------------------

Task<> SchedEditV::_onEditName() {
    // The dialog can outlast the page, so after the wait members are reached only through self. No
    // name means the dialog gave no result, and the old name stays.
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
    // A tap on the type already set must not go further, or it would wipe the times below.
    if (schedule_.type == type) return;
    ScheduleM copy = schedule_;
    copy.type = type;
    // The lists mean different things in the two types: weekly uses starts alone as start times,
    // periodic uses starts and ends as the bounds of ranges. They cannot be carried over.
    copy.starts.clear();
    copy.ends.clear();
    if (type == SchedIntervalType::Weekly) {
        copy.wd = 0;
    } else if (type == SchedIntervalType::Periodic) {
        copy.firstEpoch = Clock::I().now().secs();
        // In seconds, 2 * 86400, which _refreshIntervalState reads back as days and 2.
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
    // Checked before the picker opens, so the user does not choose a time that is then refused. A
    // new time goes to the end without a sort or a search for duplicates, so code that reads
    // starts cannot rely on its order.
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
    // The position is tested again after the wait, since the list can have become shorter while
    // the picker was open, and writing past its end would be undefined.
    if (!self || !minute || index >= self->schedule_.starts.size()) co_return;
    self->schedule_.starts[index] = *minute;
    self->redraw();
}

void SchedEditV::removeStartTime(int index) {
    if (index < 0 || index >= schedule_.starts.size()) return;
    schedule_.starts.removeAt(index);
    redraw();
}

// Stores the number as seconds and lets _refreshIntervalState work out the unit and the number
// again, which can change both: 120 with minutes gives 7200, shown as 2 hours.
void SchedEditV::onPeriodValue(qint64 value) {
    periodValue_ = value;
    schedule_.period = saturatingMul(value, _periodMultiplier(periodUnit_));
    _refreshIntervalState();
}

// Keeps the number and changes the length: 3 hours become 3 days, so 10800 turns into 259200. The
// unit can still come out larger than the one picked: 24 minutes changed to hours is 86400, read
// back as 1 day.
void SchedEditV::onPeriodUnit(PeriodDisplayUnit unit) {
    periodUnit_ = unit;
    // A stored period can be any number: in a larger unit it holds at the largest period.
    schedule_.period = saturatingMul(periodValue_, _periodMultiplier(unit));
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
    // A plain redraw would not do: the countdown numbers depend on firstEpoch and have to be
    // worked out again.
    self->_refreshIntervalState();
}

// Changes the range at index, or adds one when there is no index. Both times are picked before
// either is written, so leaving the second picker without a time keeps the range as it was.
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
    // A range lies within one day and cannot be empty: 1320 to 360, across midnight, is refused,
    // and so is 480 to 480.
    if (*from >= *to) {
        co_await Utils::info(tr("End time must be after start time"));
        co_return;
    }
    if (index) {
        if (*index >= std::min(self->schedule_.starts.size(), self->schedule_.ends.size())) co_return;
        self->schedule_.starts[*index] = *from;
        self->schedule_.ends[*index] = *to;
    } else {
        // Both lists grow together, so lists of equal length stay equal and the new pair shares
        // one position.
        self->schedule_.starts.append(*from);
        self->schedule_.ends.append(*to);
    }
    self->redraw();
}

// Removes the same position from both lists; taking it from one alone would pair the later starts
// with the wrong ends.
void SchedEditV::removeRange(int index) {
    if (index < 0 || index >= std::min(schedule_.starts.size(), schedule_.ends.size())) return;
    schedule_.starts.removeAt(index);
    schedule_.ends.removeAt(index);
    redraw();
}
