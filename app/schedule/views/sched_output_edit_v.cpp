/*
 * Edits one output step of a schedule: its command, how long it lasts and how long it waits, with
 * a numbered preview in plain sentences. Changes go into copy_, and rebuild draws the whole column
 * from it after each one; the caller receives the step when save runs. The texts are registered in
 * texts_ as functions, so a change of language or reading direction can word them again without a
 * rebuild. Opened as a route, the page gets its step through PageLink and hands the result back
 * under the same key.
 */
#include "schedule/views/sched_output_edit_v.h"
#include "platform/page_guard.h"

#include "dialogs/d_edit_duration.h"
#include "l10n/local_number.h"
#include "schedule/views/sched_edit_parts.h"
#include "theme/app_theme.h"
#include "views/page_link.h"
#include "views/route_args.h"
#include "wids/app_card.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"
#include "wids/clear_layout.h"
#include "wids/plain_label.h"
#include "wids/value_text.h"
#include "wids/app_button.h"
#include "wids/page_frame.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

using namespace SchedEditParts;

// expanded_ is taken from copy_ because step has already been moved from. A step whose command is
// 0 opens with the advanced part unfolded, so the On and Off choices are in view at once.
SchedOutputEditV::SchedOutputEditV(ZoneM step, QString outputName, std::function<void(ZoneM)> onSave, QWidget* parent)
    : QWidget(parent), copy_(std::move(step)), name_(std::move(outputName)), onSave_(std::move(onSave)), expanded_(copy_.cmd == 0) {
    auto* action = new AppButton(tr("Save"), [this] { save(); }, AppButtonVariant::text, QStringLiteral("check"));
    action->setObjectName(QStringLiteral("schedule-output-save"));
    const PageFrame::Built frame = PageFrame::build(this, QString(), {action}, QMargins(12, 12, 12, 12), 12);
    scaffold_ = frame.scaffold;
    save_ = action;
    column_ = frame.column;
    rebuild();
}

// Returns null when no arguments are held under the route's id, so no page is made without a step
// to edit. The key is copied into the callback because args is a reference that may be gone by the
// time of saving.
QWidget* SchedOutputEditV::fromRoute(const RouteArgs& args) {
    const std::optional<SchedOutputEditArgs> given = PageLink::givenAs<SchedOutputEditArgs>(args.id);
    if (!given) return nullptr;
    const QString key = args.id;
    return new SchedOutputEditV(given->step, given->outputName, [key](ZoneM edited) { PageLink::handBack(key, std::move(edited)); });
}

void SchedOutputEditV::open(const ZoneM& step, const QString& outputName, QObject* context, std::function<void(ZoneM)> onResult) {
    PageLink::openFor<ZoneM>(kName, RouteArgs{}, SchedOutputEditArgs{step, outputName}, context, std::move(onResult));
}

QString SchedOutputEditV::formatDuration(qint64 seconds, bool rtl) {
    if (rtl) return ScheduleM::duration_to_readable(static_cast<double>(seconds));
    return DurationSheet::format(std::chrono::seconds(seconds));
}

// The sentences follow from copy_. A pump switched on with a delay of 30 and a duration of 600
// gives four: wait, turn on, keep on, then turn off. With both at 0 there are two: turn on, and
// leave it on until another command changes it.
QStringList SchedOutputEditV::previewSteps() const {
    const QString state = effectiveCommand() == 1 ? tr("On") : tr("Off");
    const QString opposite = effectiveCommand() == 1 ? tr("Off") : tr("On");
    QStringList steps;
    if (copy_.delay > 0) steps.append(tr("Wait %1 after schedule starts").arg(ScheduleM::duration_to_readable(static_cast<double>(copy_.delay))));
    steps.append(tr("Turn %1 %2").arg(name_, state));
    if (copy_.duration != 0) {
        steps.append(tr("Keep it %1 for %2").arg(state, ScheduleM::duration_to_readable(static_cast<double>(copy_.duration))));
        steps.append(tr("Then turn it %1").arg(opposite));
    } else {
        steps.append(tr("Leave it %1 until another command changes it").arg(state));
    }
    return steps;
}

// The format depends on the page's layout direction, which is why changeEvent applies the texts
// again when that direction changes.
QString SchedOutputEditV::durationText() const { return formatDuration(copy_.duration, layoutDirection() == Qt::RightToLeft); }
QString SchedOutputEditV::delayText() const { return formatDuration(copy_.delay, layoutDirection() == Qt::RightToLeft); }
bool SchedOutputEditV::zeroDurationShown() const { return findChild<QWidget*>(QStringLiteral("schedule-output-zero")) != nullptr; }

// May run inside the click handler of a card that it takes out of the column. texts_ is cleared
// together with the column, so that a later apply doesn't word labels that belonged to the
// previous build.
void SchedOutputEditV::rebuild() {
    clearLayout(column_);
    texts_.clear();
    scaffold_->appBar()->setTitle(name_);
    // A card's title and subtitle, worded again on a language switch.
    const auto rowTexts = [this](AppCard* card, std::function<QString()> title, std::function<QString()> subtitle) {
        // rowCard is given empty strings and the wording is attached here by object name, so these
        // two names must match those of the labels inside the card.
        texts_.text(card->findChild<QLabel*>(QStringLiteral("rowTitle")), std::move(title));
        texts_.text(card->findChild<QLabel*>(QStringLiteral("rowSubtitle")), std::move(subtitle));
        return card;
    };
    const ColorScheme& s = AppTheme::current();
    const QColor colour = effectiveCommand() == 1 ? s[ColorRole::primary] : s[ColorRole::error];

    // The preview: what the step does when the schedule runs.
    auto* preview = new QWidget;
    auto* previewColumn = new QVBoxLayout(preview);
    previewColumn->setContentsMargins(0, 0, 0, 0);
    auto* head = new QHBoxLayout;
    head->addWidget(symbol(effectiveCommand() == 1 ? QStringLiteral("power") : QStringLiteral("power_off"), colour, 22));
    QLabel* title = plainLabel(QString(), TextStyles::titleMedium, QFont::Bold);
    texts_.text(title, [] { return tr("When this schedule runs"); });
    alignToStart(title);
    head->addWidget(title, 1);
    previewColumn->addLayout(head);
    const QStringList steps = previewSteps();
    for (int i = 0; i < steps.size(); ++i) {
        auto* row = new QHBoxLayout;
        auto* number = new QLabel;
        number->setObjectName(QStringLiteral("previewNumber"));
        texts_.text(number, [i] { return localOneBased(i); });
        number->setFixedSize(22, 22);
        number->setAlignment(Qt::AlignCenter);
        // A radius of 11 is half of the 22 pixel side, which makes the badge a circle. HexArgb
        // keeps the 0.15 opacity in the colour name; the plain name() would drop it and give a
        // solid fill.
        number->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 11px; font-weight: bold;")
                                  .arg(withOpacity(colour, 0.15).name(QColor::HexArgb), colour.name()));
        row->addWidget(number);
        QLabel* sentence = plainLabel(QString(), TextStyles::bodyMedium);
        sentence->setObjectName(QStringLiteral("previewStep"));
        // Looks its sentence up again by position. The number of sentences depends on copy_ and
        // not on the language, so i still fits when the texts are applied later, and value() gives
        // an empty string if it ever doesn't.
        texts_.text(sentence, [this, i] { return previewSteps().value(i); });
        alignToStart(sentence);
        row->addWidget(sentence, 1);
        previewColumn->addLayout(row);
    }
    column_->addWidget(framed(preview, withOpacity(colour, 0.5)));

    QLabel* timing = sectionLabel(QString());
    texts_.text(timing, [] { return tr("Timing"); });
    column_->addWidget(timing);
    auto* durationValue = new ValueText(QString());
    durationValue->setObjectName(QStringLiteral("durationValue"));
    texts_.text(durationValue, [this] { return durationText(); });
    // A duration of zero passes the error colour to this row, matching the hint added below. The
    // delay row has no such case, since zero there just means that the preview has no waiting
    // step.
    column_->addWidget(rowTexts(rowCard(symbol(QStringLiteral("timer"), s[ColorRole::primary], 22), QString(), QString(), durationValue,
                                        [this] { detach(_onDuration(), "SchedOutputEditV::_onDuration"); }, QStringLiteral("schedule-output-duration"),
                                        copy_.duration == 0 ? std::optional<QColor>(s[ColorRole::error]) : std::nullopt),
                                [] { return tr("Command duration"); }, [] { return tr("How long the command stays applied"); }));
    auto* delayValue = new ValueText(QString());
    delayValue->setObjectName(QStringLiteral("delayValue"));
    texts_.text(delayValue, [this] { return delayText(); });
    column_->addWidget(rowTexts(rowCard(symbol(QStringLiteral("hourglass_empty"), s[ColorRole::primary], 22), QString(), QString(), delayValue,
                                        [this] { detach(_onDelay(), "SchedOutputEditV::_onDelay"); }, QStringLiteral("schedule-output-delay")),
                                [] { return tr("Command delay"); }, [] { return tr("Wait after the schedule starts, before applying this output command"); }));
    if (copy_.duration == 0) {
        QWidget* zero = hint(QString(), s[ColorRole::error], QStringLiteral("schedule-output-zero"));
        texts_.text(zero->findChild<QLabel*>(QStringLiteral("hintText")), [] { return tr("Duration is zero"); });
        column_->addWidget(zero);
    }

    // Advanced: the command itself.
    auto* advanced = new QWidget;
    auto* advancedColumn = new QVBoxLayout(advanced);
    advancedColumn->setContentsMargins(0, 0, 0, 0);
    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->addWidget(symbol(QStringLiteral("tune"), s[ColorRole::primary], 22));
    QLabel* advancedTitle = plainLabel(QString(), TextStyles::titleMedium - 1, QFont::DemiBold);
    texts_.text(advancedTitle, [] { return tr("Advanced Settings"); });
    alignToStart(advancedTitle);
    headerRow->addWidget(advancedTitle, 1);
    QLabel* turn = symbol(QStringLiteral("arrow_drop_down"), s[ColorRole::onSurfaceVariant], 24);
    // The same arrow symbol serves both states: turned by 180 degrees it points up while the part
    // is open.
    if (expanded_) turn->setPixmap(turn->pixmap().transformed(QTransform().rotate(180)));
    headerRow->addWidget(turn);
    auto* headerCard = new AppCard(header, AppCard::Handlers{[this] { toggleAdvanced(); }, {}, {}}, QMargins(0, 0, 0, 0));
    headerCard->setObjectName(QStringLiteral("schedule-output-advanced"));
    headerCard->setFillColor(QColor(Qt::transparent));
    advancedColumn->addWidget(headerCard);
    // The choices are created only while the part is open, so their object names can't be found
    // when it is folded.
    if (expanded_) {
        QLabel* action = sectionLabel(QString());
        texts_.text(action, [] { return tr("Action when activated"); });
        advancedColumn->addWidget(action);
        auto* choices = new QHBoxLayout;
        // The explicit qint64 values give the list the type that setCommand takes. On comes first
        // and so stands at the start of the row.
        for (const qint64 command : {qint64(1), qint64(0)}) {
            const QColor tone = command == 1 ? s[ColorRole::primary] : s[ColorRole::error];
            const bool chosen = effectiveCommand() == command;
            auto* body = new QWidget;
            auto* line = new QHBoxLayout(body);
            line->setContentsMargins(0, 0, 0, 0);
            line->addStretch(1);
            line->addWidget(symbol(command == 1 ? QStringLiteral("flash_on") : QStringLiteral("flash_off"), tone, 20));
            QLabel* label = plainLabel(QString(), TextStyles::titleMedium - 1, QFont::DemiBold, std::nullopt, false);
            texts_.text(label, [command] { return command == 1 ? tr("On") : tr("Off"); });
            label->setStyleSheet(QStringLiteral("color: %1;").arg(tone.name()));
            line->addWidget(label);
            line->addStretch(1);
            auto* choice = new AppCard(body, AppCard::Handlers{[this, command] { setCommand(command); }, {}, {}}, QMargins(12, 12, 12, 12));
            choice->setObjectName(command == 1 ? QStringLiteral("schedule-output-on") : QStringLiteral("schedule-output-off"));
            choice->setProperty("chosen", chosen);
            choice->setProperty("tone", tone);
            // Just the chosen card gets the tint and border; both cards carry the "chosen" and
            // "tone" properties either way.
            if (chosen) {
                choice->setFillColor(withOpacity(tone, 0.12));
                choice->setBorder(QPen(tone, 1.5));
            }
            choices->addWidget(choice, 1);
        }
        advancedColumn->addLayout(choices);
    }
    column_->addWidget(framed(advanced));
    column_->addStretch(1);
}

// An empty result leaves the step as it was, and the page may have closed while the dialog was
// open. A rebuild is needed rather than new texts, because the layout itself can change: going
// from 0 to 300 removes the zero hint and turns the "Leave it" sentence into two.
Task<> SchedOutputEditV::_onDuration() {
    const PageGuard self(this);
    const std::optional<std::chrono::seconds> picked = co_await dEditDuration(std::chrono::seconds(self->copy_.duration), tr("Active duration"));
    if (!self || !picked) co_return;
    self->copy_.duration = picked->count();
    self->rebuild();
}

// Rebuilds for the same reason: a delay going from 0 to 10 adds a waiting sentence at the top and
// moves the other numbers down by one.
Task<> SchedOutputEditV::_onDelay() {
    const PageGuard self(this);
    const std::optional<std::chrono::seconds> picked = co_await dEditDuration(std::chrono::seconds(self->copy_.delay), tr("Command delay"));
    if (!self || !picked) co_return;
    self->copy_.delay = picked->count();
    self->rebuild();
}

// The command decides the colours, the icon and the sentences, so everything is drawn again.
// expanded_ isn't touched, which keeps the choices open after a press.
void SchedOutputEditV::setCommand(qint64 command) {
    copy_.cmd = command;
    rebuild();
}

void SchedOutputEditV::toggleAdvanced() {
    expanded_ = !expanded_;
    rebuild();
}

// The step is handed over before the page closes, while copy_ and onSave_ are certain to exist. An
// empty callback is allowed, and the page then just closes.
void SchedOutputEditV::save() {
    if (onSave_) onSave_(copy_);
    Navigator::closePage(this);
}

void SchedOutputEditV::changeEvent(QEvent* event) {
    // The rows stay, so a focused card and a press are kept.
    if (event->type() == QEvent::LanguageChange) {
        // The button is made once in the constructor and outlives each rebuild, so its text isn't
        // in texts_, which rebuild clears, and has to be set by hand. The bar title is the
        // output's name and needs no translation.
        save_->setText(tr("Save"));
        texts_.apply();
    } else if (event->type() == QEvent::LayoutDirectionChange) {
        texts_.apply();  // the durations are written by the reading direction
    }
    QWidget::changeEvent(event);
}
