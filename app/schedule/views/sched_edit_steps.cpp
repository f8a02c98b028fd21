// The schedule editor's cards of what it does: the output steps, resuming after a power loss, the
// seasonal scaling and the sensor conditions; and what their controls report.

#include "l10n/local_number.h"
#include "schedule/views/sched_edit_v.h"

#include "dialogs/d_confirmation.h"
#include "dialogs/d_edit_name2.h"
#include "dialogs/d_hour_minute.h"
#include "dialogs/d_picker.h"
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
#include "utils/bidi_isolate.h"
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

namespace detail_sched_edit_steps {

// The steps of the outputs card: rows reordered by dragging their handle, or with Ctrl+Up and
// Ctrl+Down on the focused row. Reports (old index, new index counted before the row is taken out).
class StepRows : public QWidget {
public:
    // onReorder is called without a test, so it must not be empty.
    StepRows(std::function<void(int, int)> onReorder, QWidget* parent = nullptr) : QWidget(parent), onReorder_(std::move(onReorder)) {
        column_ = new QVBoxLayout(this);
        column_->setContentsMargins(0, 0, 0, 0);
        column_->setSpacing(0);
    }
    // Rows must be added in list order, since a row's place in rows_ is the index reported for it.
    // The handle may be null, which leaves the row without dragging but still open to the
    // keyboard. The handle carries its index as a property, and that property is also how
    // eventFilter() tells handles from rows.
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
    // Serves two kinds of watched widgets: rows, found by their place in rows_, for the keyboard,
    // and handles, found by their rowIndex property, for the mouse. The target reported is a gap
    // between rows, counted while the moved row is still in place, and _onZoneReorder() turns it
    // into a final index.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // The cast serves only to compare pointers; a widget that is not a row gives -1 and is
            // passed over below.
            const int at = rows_.indexOf(static_cast<QWidget*>(watched));
            if (at >= 0 && rows_.size() >= 2 && (key->modifiers() & Qt::ControlModifier)) {
                if (key->key() == Qt::Key_Up && at > 0) {
                    onReorder_(at, at - 1);
                    return true;
                }
                if (key->key() == Qt::Key_Down && at + 1 < rows_.size()) {
                    // Moving down one place means the gap after the next row, hence plus two. Row
                    // 0 of three reports (0, 2), which _onZoneReorder() turns into index 1.
                    // Reporting (0, 1) would name the gap right below the row itself and move
                    // nothing.
                    onReorder_(at, at + 2);
                    return true;
                }
            }
        }
        const QVariant index = watched->property("rowIndex");
        if (index.isValid()) {
            // The press is consumed so that it does not travel on to the card around the handle,
            // where it could count as a tap. Qt sends the matching release to the same handle,
            // even when the pointer is over another row by then.
            if (event->type() == QEvent::MouseButtonPress) {
                dragging_ = index.toInt();
                return true;
            }
            if (event->type() == QEvent::MouseButtonRelease && dragging_ >= 0) {
                const int from = dragging_;
                dragging_ = -1;
                // The pointer is mapped into this widget's coordinates because the rows' geometry
                // is measured in them; the position inside the handle would say nothing about the
                // other rows.
                const QPoint at = mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
                // The target is the number of rows whose centre lies above the pointer. With three
                // rows, a drop below the last centre gives 3 and a drop above the first gives 0.
                int to = 0;
                for (QWidget* row : rows_)
                    if (row->geometry().center().y() < at.y()) ++to;
                // The gaps just above and just below the dragged row both leave it where it is.
                // For row 1 these are 1 and 2, so neither is reported.
                if (to != from && to != from + 1) onReorder_(from, to);
                return true;
            }
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    std::function<void(int, int)> onReorder_;
    QVBoxLayout* column_;
    // The rows from top to bottom, in the same order as the schedule's steps.
    QList<QWidget*> rows_;
    // Index of the row whose handle is pressed, or -1 when none is; a release without a press
    // before it is thereby ignored.
    int dragging_ = -1;
};

}  // namespace detail_sched_edit_steps

using namespace detail_sched_edit_steps;

// Builds the card from the schedule as it stands, treating a missing step list as an empty one.
// Each control holds its step's position, not the step itself, so every change to the list has to
// be followed by redraw(), and the handlers check the position again before they use it.
QWidget* SchedEditV::outputsCard() {
    const ColorScheme& s = AppTheme::current();
    const QList<ZoneM> steps = schedule_.zones.value_or(QList<ZoneM>());
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    if (steps.isEmpty()) {
        QLabel* none = muted(QString(), QStringLiteral("schedule-no-outputs"));
        texts_.text(none, [] { return tr("No output selected"); });
        column->addWidget(none);
    } else {
        auto* rows = new StepRows([this](int from, int to) { _onZoneReorder(from, to); });
        for (int i = 0; i < steps.size(); ++i) {
            const ZoneM& step = steps[i];
            // The module may not have the step's output. The row is still drawn then, with the
            // standard toggle icon and a numbered title, so that the step can be seen and deleted.
            const std::optional<ModuleDOut> output = module_.getSwichById(step.subNodeId);
            auto* body = new QWidget;
            auto* line = new QHBoxLayout(body);
            line->setContentsMargins(0, 0, 0, 0);
            QLabel* handle = nullptr;
            // A single step has nowhere to go, so it gets no handle and addRow() receives null.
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
            QLabel* title = plainLabel(QString(), TextStyles::titleMedium - 1, QFont::DemiBold);
            // The name and id are captured as copies. The step is a reference into a list that
            // ends with this method, while the function given to texts_ may be called later.
            texts_.text(title, [name = output ? output->name : std::nullopt, id = step.subNodeId] {
                return name ? *name : tr("Output %1").arg(localOneBased(id));
            });
            title->setObjectName(QStringLiteral("rowTitle"));
            alignToStart(title);
            texts->addWidget(title);
            QLabel* sub = plainLabel(QString(), TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant);
            // The delay is mentioned only when there is one; the step is copied into the function
            // for the same reason as the name above.
            texts_.text(sub, [step] { return step.delay != 0 ? step.getDurationDelay() : step.getDuration(); });
            sub->setObjectName(QStringLiteral("rowSubtitle"));
            alignToStart(sub);
            texts->addWidget(sub);
            line->addLayout(texts, 1);
            auto* remove = new QToolButton(body);
            remove->setObjectName(QStringLiteral("schedule-output-delete-%1").arg(i));
            remove->setIcon(QIcon(AppIcons::pixmap(QStringLiteral("delete"), s[ColorRole::error], 20, qApp->devicePixelRatio())));
            nameInPlace(remove, [] { return tr("Delete"); });
            remove->setAutoRaise(true);
            connect(remove, &QToolButton::clicked, this, [this, i] { detach(removeZone(i), "SchedEditV::removeZone"); });
            line->addWidget(remove);
            QLabel* toward = chevron();
            // The chevron is registered with pointChevron() because its picture depends on the
            // reading direction and not on a text.
            texts_.with(toward, pointChevron);
            line->addWidget(toward);
            auto* row = new AppCard(body, AppCard::Handlers{[this, i] { _onZoneTap(i); }, {}, {}}, QMargins(4, 8, 4, 8));
            row->setObjectName(QStringLiteral("schedule-output-row-%1").arg(i));
            // A transparent fill lets the surrounding frame show through, so the rows look like
            // lines of one box instead of separate cards.
            row->setFillColor(QColor(Qt::transparent));
            rows->addRow(row, handle);
        }
        column->addWidget(rows);
    }
    AppButton* add = addRowButton(QString(), QStringLiteral("schedule-add-output"), [this] { detach(_onAddZone(), "SchedEditV::_onAddZone"); });
    texts_.text(add, [] { return tr("Add Output"); });
    column->addWidget(add);
    QWidget* box = framed(content);
    box->setObjectName(QStringLiteral("schedule-outputs"));
    return box;
}

// The setting is the lowest bit of the flags, whatever the other bits hold: flags of 5 mean on,
// flags of 4 mean off. The explaining line is created only while the setting is on, so a change
// needs a new card and not just a moved switch.
QWidget* SchedEditV::powerLossCard() {
    const ColorScheme& s = AppTheme::current();
    const bool on = (schedule_.flags & 1) != 0;
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(symbol(QStringLiteral("restart_alt"), s[ColorRole::primary], 22));
    auto* texts = new QVBoxLayout;
    QLabel* title = plainLabel(QString(), TextStyles::titleMedium - 1, QFont::DemiBold);
    texts_.text(title, [] { return tr("Resume after power loss"); });
    alignToStart(title);
    texts->addWidget(title);
    if (on) {
        QLabel* sub = plainLabel(QString(), TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant);
        texts_.text(sub, [] { return tr("Run a missed schedule or continue an interrupted one after a short outage."); });
        alignToStart(sub);
        texts->addWidget(sub);
    }
    row->addLayout(texts, 1);
    auto* toggle = new WSwitch(body);
    toggle->setObjectName(QStringLiteral("schedule-resume-switch"));
    toggle->setCheckable(true);
    // The state is set before the signal is connected. The other way round, drawing a card that is
    // on would itself report a toggle and call for another redraw while this one is still being
    // built.
    toggle->setChecked(on);
    connect(toggle, &QAbstractButton::toggled, this, [this](bool checked) { setResumeAfterPowerLoss(checked); });
    row->addWidget(toggle);
    auto* card = new AppCard(body, {}, QMargins(14, 12, 14, 12));
    card->setObjectName(QStringLiteral("schedule-resume-after-power-loss"));
    return card;
}

// A schedule without the on/off value counts as disabled, and one without a percentage is shown at
// 100, so an enabled schedule with nothing stored reads "Enabled 100%". A stored percentage stays
// out of sight while the scaling is off.
QWidget* SchedEditV::seasonalRow() {
    const ColorScheme& s = AppTheme::current();
    const bool enabled = schedule_.enabledSeasonalAdjust.value_or(false);
    const QColor accent = s[ColorRole::tertiary];
    QLabel* badge = plainLabel(QString(), TextStyles::bodySmall, QFont::Bold, std::nullopt, false);
    texts_.text(badge, [enabled, percent = schedule_.seasonalAdjust.value_or(100)] {
        return enabled ? tr("Enabled %1").arg(localPercent(percent)) : tr("Disabled");
    });
    badge->setObjectName(QStringLiteral("seasonalBadge"));
    badge->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 10px; padding: 3px 8px;")
                             .arg(withOpacity(enabled ? accent : s[ColorRole::onSurfaceVariant], 0.14).name(QColor::HexArgb),
                                  (enabled ? accent : s[ColorRole::onSurfaceVariant]).name()));
    // The empty strings make rowCard() create both text labels, which inPlace() then receives
    // together with the functions for their wording; nullopt would leave no subtitle label to
    // fill.
    AppCard* card = rowCard(tintedSymbol(QStringLiteral("eco"), accent), QString(), QString(), badge,
                            [this] { detach(_onSeasonalAdjustEdit(), "SchedEditV::_onSeasonalAdjustEdit"); }, QStringLiteral("schedule-seasonal"));
    return inPlace(card, [] { return tr("Seasonal settings"); },
                   [enabled] { return enabled ? tr("Adjusts watering durations seasonally") : tr("Use base durations year-round"); });
}

// Draws one line for each condition, in stored order. The remove button holds the position it was
// drawn with, which is why removeCondition() redraws after each removal.
QWidget* SchedEditV::conditionsCard() {
    const ColorScheme& s = AppTheme::current();
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    if (schedule_.ifs.isEmpty()) {
        QLabel* none = muted(QString(), QStringLiteral("schedule-no-conditions"));
        texts_.text(none, [] { return tr("No sensor conditions"); });
        column->addWidget(none);
    }
    for (int i = 0; i < schedule_.ifs.size(); ++i) {
        const IfDIO& condition = schedule_.ifs[i];
        // A sensor is known by two numbers, and both must be present before it is looked up. A
        // condition that names no sensor, or one the module does not have, is still listed and can
        // be removed.
        const std::optional<SensorValueVM> sensor =
            condition.i && condition.i2 ? module_.getSensorById(*condition.i, *condition.i2) : std::nullopt;
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("schedule-condition-%1").arg(i));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 4, 0, 4);
        // A comparison of 1 means "at least" and any other value is shown as "less than". The
        // arrow here and the word below use the same test and must stay in step.
        line->addWidget(tintedSymbol(condition.c == 1 ? QStringLiteral("arrow_upward") : QStringLiteral("arrow_downward"), s[ColorRole::tertiary], 28, 16));
        QLabel* text = plainLabel(QString(), TextStyles::bodyMedium);
        // Without a sensor the line begins with "?" and empty brackets, and the stored number is
        // written without the sensor's own formatting. The value is isolated as left-to-right so
        // that its digits and sign keep their order inside a right-to-left sentence.
        texts_.text(text, [condition, sensor] {
            const QString sensorPart = sensor && sensor->name ? *sensor->name : QStringLiteral("?");
            const QString typePart = sensor && sensor->type ? sensor->type->toStringFa() : QString();
            const QString word = condition.c == 1 ? tr("at least") : tr("less than");
            const QString valuePart = sensor ? sensor->formatInLanguage(condition.v) : (condition.v ? localShortest(*condition.v) : QString());
            return sensorPart + QStringLiteral(" (") + typePart + QStringLiteral(") ") + word + QLatin1Char(' ') + ltrIsolate(valuePart);
        });
        text->setObjectName(QStringLiteral("conditionText"));
        alignToStart(text);
        line->addWidget(text, 1);
        auto* remove = new QToolButton(row);
        remove->setObjectName(QStringLiteral("conditionRemove"));
        remove->setText(QStringLiteral("×"));
        nameInPlace(remove, [] { return tr("Remove"); });
        remove->setStyleSheet(QStringLiteral("color: %1;").arg(s[ColorRole::error].name()));
        remove->setAutoRaise(true);
        connect(remove, &QToolButton::clicked, this, [this, i] { removeCondition(i); });
        line->addWidget(remove);
        column->addWidget(row);
    }
    AppButton* add = addRowButton(QString(), QStringLiteral("schedule-add-condition"), [this] { detach(_onAddCondition(), "SchedEditV::_onAddCondition"); });
    texts_.text(add, [] { return tr("Add sensor condition"); });
    column->addWidget(add);
    QWidget* box = framed(content);
    box->setObjectName(QStringLiteral("schedule-conditions"));
    return box;
}

// --- what the cards report ------------------------------------------------------------------------

Task<> SchedEditV::_onAddZone() {
    const PageGuard self(this);
    const QList<ZoneM> steps = schedule_.zones.value_or(QList<ZoneM>());
    QList<PickerOption<qint64>> options;
    for (const ModuleDOut& output : module_.douts.value_or(QList<ModuleDOut>())) {
        if (output.hidden == 1) continue;
        if (std::any_of(steps.begin(), steps.end(), [&](const ZoneM& s) { return s.subNodeId == output.id; })) continue;
        const bool named = output.name && !output.name->isEmpty();
        const QString number = tr("Output %1").arg(localOneBased(output.id));
        // A named output shows its name with the number beneath it; an unnamed one has the number
        // as its title and no second line, which would only repeat it.
        PickerOption<qint64> option{output.id, named ? *output.name : number, named ? std::optional<QString>(number) : std::nullopt, {}, {}, {}};
        const CIcon icon = output.icon.value_or(CIcon::toggle1());
        // The icon is copied into the function, while the colour is read from the theme each time
        // the function runs.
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
    // The output is looked up again because the module's outputs may have changed while the picker
    // was open. The guard comes first in the test, since the members may be reached only through a
    // live editor.
    if (!self || !picked || !self->module_.getSwichById(*picked)) co_return;
    ZoneM step;
    step.subNodeId = *picked;
    step.cmd = 1;
    SchedOutputEditV::open(step, self->outputName(*picked, true), self, [self](ZoneM edited) {
        if (!self) return;
        // The list is read afresh here, not taken from the copy made before the picker, so steps
        // changed in the meantime are kept. The new step goes to the end.
        QList<ZoneM> list = self->schedule_.zones.value_or(QList<ZoneM>());
        list.append(edited);
        self->schedule_.zones = list;
        self->redraw();
    });
}

// Opens the page on a copy of the step, so unsaved edits never reach the schedule. Position and
// copy are both kept to find the step again when the page hands back its result.
void SchedEditV::_onZoneTap(int position) {
    const QList<ZoneM> steps = schedule_.zones.value_or(QList<ZoneM>());
    if (position < 0 || position >= steps.size()) return;
    const PageGuard self(this);
    const ZoneM step = steps[position];
    // The edited step goes back to the same position, whatever other steps share its output.
    SchedOutputEditV::open(step, outputName(step.subNodeId, true), this, [self, position, step](ZoneM edited) {
        if (!self) return;
        QList<ZoneM> list = self->schedule_.zones.value_or(QList<ZoneM>());
        // Comparing the whole step catches a list that is still long enough but has shifted: if
        // the first of three steps has gone, position 1 holds another step, and the edit is
        // dropped instead of overwriting it.
        if (position >= list.size() || list[position] != step) return;  // the list changed meanwhile
        list[position] = edited;
        self->schedule_.zones = list;
        self->redraw();
    });
}

// Asks first, then removes the step only if the one at that position still equals the one the
// question was about. The copy is taken before the wait for that comparison.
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
    // A dialog closed without an answer gives no value, which also differs from true, so only a
    // clear yes goes on to delete.
    if (!self || yes != true) co_return;
    QList<ZoneM> list = self->schedule_.zones.value_or(QList<ZoneM>());
    if (position >= list.size() || list[position] != step) co_return;
    list.removeAt(position);
    self->schedule_.zones = list;
    self->redraw();
}

// Takes the target as a gap counted with the moved step still in the list, as StepRows reports it.
void SchedEditV::_onZoneReorder(int oldIndex, int newIndex) {
    QList<ZoneM> list = schedule_.zones.value_or(QList<ZoneM>());
    if (list.size() < 2 || oldIndex < 0 || oldIndex >= list.size()) return;
    // Taking the step out moves everything behind it up by one, so a target further down must drop
    // by one. In A, B, C, moving 0 to gap 3 becomes index 2 and gives B, C, A; moving 2 to gap 0
    // needs no change and gives C, A, B.
    if (oldIndex < newIndex) --newIndex;
    newIndex = std::clamp(newIndex, 0, static_cast<int>(list.size()) - 1);
    list.insert(newIndex, list.takeAt(oldIndex));
    schedule_.zones = list;
    // Redrawing must come before the focus is set, because the rows are named by position and only
    // the new row with this index stands for the moved step.
    redraw();
    // Keep the keyboard on the moved row.
    if (QWidget* row = part(QStringLiteral("schedule-output-row-%1").arg(newIndex))) row->setFocus();
}

// The schedule changes its own flag; the redraw then adds or removes the explaining line on the
// card.
void SchedEditV::setResumeAfterPowerLoss(bool on) {
    schedule_.setResumeAfterPowerLoss(on);
    redraw();
}

// The stored percentage goes to the dialog as it is, present or not, so the dialog can tell a
// missing one from a chosen one. Closing without confirming leaves both values alone. Confirming
// writes both, so a percentage is stored afterwards even when the scaling was switched off.
Task<> SchedEditV::_onSeasonalAdjustEdit() {
    const PageGuard self(this);
    const auto pair = co_await dEditSeasonalAdjust(self->schedule_.enabledSeasonalAdjust.value_or(false), self->schedule_.seasonalAdjust);
    if (!self || !pair) co_return;
    self->schedule_.enabledSeasonalAdjust = pair->first;
    self->schedule_.seasonalAdjust = pair->second;
    self->redraw();
}

// Asks for the sensor, the comparison and the value in three dialogs, and leaves without a change
// when one of them is closed or the value cannot be used. The condition is added in one piece at
// the end, so no half-filled one is ever stored. After each wait the guard is tested before the
// editor is touched.
Task<> SchedEditV::_onAddCondition() {
    const PageGuard self(this);
    QList<SensorValueVM> candidates;
    for (const SensorValueVM& value : module_.sensors_value_vms()) {
        // Both numbers must match for a sensor to count as taken, so another value with the same
        // id but a different index is still offered. A sensor that already has a condition cannot
        // get a second one here.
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
        // The picker hands back a single string, so the two numbers are joined into one key. The
        // colon keeps pairs apart: 1 and 12 give "1:12", 11 and 2 give "11:2", where plain joining
        // would give 112 for both.
        sensors.append({QStringLiteral("%1:%2").arg(value.id).arg(value.index), named ? *value.name : tr("Sensor %1").arg(localOneBased(value.id)),
                        value.type ? std::optional<QString>(value.type->toStringFa()) : std::nullopt, QStringLiteral("sensors"), {}, {}});
    }
    const std::optional<QString> pickedText = co_await dPicker(sensors, tr("Select sensor"), true);
    if (!self || !pickedText) co_return;
    // The key is matched against the candidates collected before the picker opened, built in
    // exactly the same form as above; if the two forms differed, no choice would be found.
    const auto found = std::find_if(candidates.begin(), candidates.end(),
                                    [&](const SensorValueVM& v) { return QStringLiteral("%1:%2").arg(v.id).arg(v.index) == *pickedText; });
    if (found == candidates.end()) co_return;
    const SensorValueVM sensor = *found;
    const ColorScheme& s = AppTheme::current();
    // The option ids 1 and -1 go into the condition unchanged, and conditionsCard() tests for the
    // 1, so they are stored values and not just list positions.
    const QList<PickerOption<qint64>> comparisons{{1, tr("at least"), std::nullopt, QStringLiteral("arrow_upward"), {}, s[ColorRole::primary]},
                                                  {-1, tr("less than"), std::nullopt, QStringLiteral("arrow_downward"), {}, s[ColorRole::tertiary]}};
    const std::optional<qint64> comparison = co_await dPicker(comparisons, tr("Select condition"));
    if (!self || !comparison) co_return;
    EditName2Options options;
    options.hint = localNumber(0);
    options.keyboardType = KeyboardType::signedDecimal;
    options.prefixIcon = QStringLiteral("straighten");
    const std::optional<QString> text = co_await dEditName2(tr("Value"), options);
    if (!self || !text) co_return;
    // The text is typed by hand and may not give a number; without one, nothing is added.
    const std::optional<double> value = self->parseConditionValue(*text);
    if (!value) co_return;
    IfDIO condition{IfType::Sensor, sensor.id, sensor.index, *value, *comparison, std::nullopt, std::nullopt};
    self->schedule_.ifs.append(condition);
    self->redraw();
}

// Removes at once, without a question. The range check covers a position that no longer exists,
// and the redraw gives the remaining lines their new positions.
void SchedEditV::removeCondition(int position) {
    if (position < 0 || position >= schedule_.ifs.size()) return;
    schedule_.ifs.removeAt(position);
    redraw();
}
