/*
 * Edits one switch action: an output, a state and two optional times. Taps on chips and pills
 * write output_ and state_ and then call restyle(), which sets the buttons from those two members
 * and ends in updatePreview(); typing in a field clears that field's error and refreshes the
 * preview directly. The times live only in the text fields, and both the preview and the save read
 * them through readSeconds. action_ keeps what the page was given until _onSave() has passed its
 * checks, fills it in, hands it back under linkKey_ and closes the page.
 */
#include "iftt/thens_views/iftt_then_switch_v.h"

#include "iftt/ift_page_link.h"
#include "iftt/ift_page_frame.h"
#include "l10n/local_number.h"
#include "platform/checked_number.h"
#include "platform/navigator.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "utils/log_a.h"
#include "utils/utils.h"
#include "wids/choice_button.h"
#include "wids/plain_label.h"
#include "wids/wrap_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace detail_iftt_then_switch_v {

// A missing name and an empty one are treated alike: both give a label made from the output's
// number.
QString chipLabel(const ModuleDOut& output) {
    return output.name && !output.name->isEmpty() ? *output.name : IFTT_thenSwitchV::tr("Output %1").arg(localOneBased(output.id));
}


// The caller creates field and error and keeps the pointers, because the page reads and changes
// them later; the layouts here make them children of the returned row. The error sits under the
// field, so it appears beside the time it concerns.
QWidget* timingRow(const QString& icon, const QString& title, const QString& subtitle, QLineEdit* field, QLabel* error) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* glyph = new QLabel;
    glyph->setPixmap(AppIcons::pixmap(icon, AppTheme::current()[ColorRole::primary], 22));
    line->addWidget(glyph);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(plainLabel(title, TextStyles::bodyMedium, QFont::Bold));
    texts->addWidget(plainLabel(subtitle, TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant));
    line->addLayout(texts, 1);
    auto* fieldBox = new QVBoxLayout;
    auto* fieldLine = new QHBoxLayout;
    field->setPlaceholderText(localNumber(0));
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field->setMaximumWidth(110);
    fieldLine->addWidget(field);
    fieldLine->addWidget(plainLabel(IFTT_thenSwitchV::tr("seconds"), TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant, false));
    fieldBox->addLayout(fieldLine);
    fieldBox->addWidget(error);
    line->addLayout(fieldBox);
    return row;
}

}  // namespace detail_iftt_then_switch_v

using namespace detail_iftt_then_switch_v;

// output_ and state_ are read from the member action_, not from the parameter, which has been
// moved from by then; this relies on action_ being declared first. The closing restyle() needs the
// preview labels and both fields to exist, as updatePreview() reads them without a test.
IFTT_thenSwitchV::IFTT_thenSwitchV(ThenSwitch action, ModuleVM module, QString linkKey, QWidget* parent)
    : QWidget(parent), action_(std::move(action)), module_(std::move(module)), linkKey_(std::move(linkKey)), output_(action_.i), state_(action_.s) {
    IftPageFrame frame = IftPageFrame::build(this, tr("Set Output"), [this] { _onSave(); });
    QVBoxLayout* preview = nullptr;
    frame.column->addWidget(IftPageFrame::previewCard(QStringLiteral("toggle_off"), tr("When triggered"), &preview));
    main_ = plainLabel(QString(), TextStyles::titleMedium, QFont::Bold);
    main_->setObjectName(QStringLiteral("switchPreviewMain"));
    preview->addWidget(main_);
    details_ = plainLabel(QString(), TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant);
    details_->setObjectName(QStringLiteral("switchPreviewDetails"));
    preview->addWidget(details_);
    // Counts on the preview card being the first item of the column: a widget added above it would
    // be searched instead, and the preview icon would no longer follow the state.
    icon_ = frame.column->itemAt(0)->widget()->findChild<QLabel*>(QStringLiteral("thenPreviewIcon"));

    frame.column->addWidget(IftPageFrame::sectionLabel(tr("Output")));
    const QList<ModuleDOut> outputs = module_.douts.value_or(QList<ModuleDOut>());
    if (outputs.isEmpty()) {
        frame.column->addWidget(plainLabel(tr("No outputs available on this device."), TextStyles::bodyMedium, QFont::Normal, ColorRole::onSurfaceVariant));
    } else {
        auto* flow = new WrapRow(8, 300);
        chips_ = flow;
        for (const ModuleDOut& output : outputs) {
            auto* chip = new ChoiceButton(chipLabel(output));
            chip->setObjectName(QStringLiteral("switchOutput-%1").arg(output.id));
            const qint64 id = output.id;
            // id is a copy, since the loop's output is gone by the time of a click. A second tap
            // on the chosen chip leaves it chosen, because restyle() checks it again from output_.
            connect(chip, &QPushButton::clicked, this, [this, id] {
                output_ = id;
                restyle();
            });
            flow->add(chip);
        }
        frame.column->addWidget(flow);
    }

    frame.column->addWidget(IftPageFrame::sectionLabel(tr("Action")));
    pills_ = new QWidget;
    auto* pillRow = new QHBoxLayout(pills_);
    pillRow->setContentsMargins(0, 0, 0, 0);
    const struct {
        int state;
        QString label;
        QString icon;
        ColorRole role;
    } pills[] = {{0, tr("Off"), QStringLiteral("toggle_off"), ColorRole::error},
                 {1, tr("On"), QStringLiteral("toggle_on"), ColorRole::primary},
                 {2, tr("Toggle"), QStringLiteral("swap_horiz"), ColorRole::tertiary}};
    for (const auto& pill : pills) {
        auto* button = new ChoiceButton(pill.label, pill.role);
        button->setIcon(AppIcons::icon(pill.icon, AppTheme::current()[pill.role]));
        // The number in the name is how statePill() finds the button again, and restyle() tries 0
        // to 2; a further state needs its pill here and a wider loop there.
        button->setObjectName(QStringLiteral("switchState-%1").arg(pill.state));
        const int state = pill.state;
        connect(button, &QPushButton::clicked, this, [this, state] {
            state_ = state;
            restyle();
        });
        pillRow->addWidget(button, 1);
    }
    frame.column->addWidget(pills_);

    frame.column->addWidget(IftPageFrame::sectionLabel(tr("Timing")));
    duration_ = IftPageFrame::filteredField(QStringLiteral("switchDuration"));
    delay_ = IftPageFrame::filteredField(QStringLiteral("switchDelay"));
    // Filled before textChanged is connected below, so opening the page does not start a preview
    // refresh halfway through the constructor.
    if (action_.dur) duration_->setText(QString::number(*action_.dur));
    if (action_.del) delay_->setText(QString::number(*action_.del));
    // As the fields show what was given (a negative number loses its sign there): a text left as shown
    // keeps the given value.
    shownDuration_ = duration_->text();
    shownDelay_ = delay_->text();
    durationError_ = IftPageFrame::errorLabel(QStringLiteral("switchDurationError"));
    delayError_ = IftPageFrame::errorLabel(QStringLiteral("switchDelayError"));
    frame.column->addWidget(timingRow(QStringLiteral("timer"), tr("Duration"), tr("Run for"), duration_, durationError_));
    frame.column->addWidget(timingRow(QStringLiteral("hourglass_empty"), tr("Delay"), tr("Wait before running"), delay_, delayError_));
    connect(duration_, &QLineEdit::textChanged, this, [this] {
        IftPageFrame::setError(durationError_, {});
        updatePreview();
    });
    connect(delay_, &QLineEdit::textChanged, this, [this] {
        IftPageFrame::setError(delayError_, {});
        updatePreview();
    });
    frame.column->addStretch(1);
    restyle();
}

QAbstractButton* IFTT_thenSwitchV::outputChip(qint64 id) const { return findChild<QAbstractButton*>(QStringLiteral("switchOutput-%1").arg(id)); }
QAbstractButton* IFTT_thenSwitchV::statePill(int state) const { return findChild<QAbstractButton*>(QStringLiteral("switchState-%1").arg(state)); }
QString IFTT_thenSwitchV::previewMain() const { return main_->text(); }
// isVisibleTo asks whether the label itself is hidden within the page; isVisible would be false
// whenever the page is not on screen, even with details to show.
QString IFTT_thenSwitchV::previewDetails() const { return details_->isVisibleTo(const_cast<IFTT_thenSwitchV*>(this)) ? details_->text() : QString(); }
QString IFTT_thenSwitchV::durationError() const { return durationError_->text(); }
QString IFTT_thenSwitchV::delayError() const { return delayError_->text(); }

// Falls back to the plain word when no output is chosen, or when the chosen id is not among the
// module's outputs.
QString IFTT_thenSwitchV::outputName() const {
    if (output_)
        for (const ModuleDOut& output : module_.douts.value_or(QList<ModuleDOut>()))
            if (output.id == *output_) return chipLabel(output);
    return tr("Output");
}

// Makes chips and pills match output_ and state_, finding each button by its object name. An empty
// optional equals no id and no state, so with nothing chosen no button is checked. setChecked does
// not emit clicked, so the click handlers that call this are not started again.
void IFTT_thenSwitchV::restyle() {
    const ColorScheme& scheme = AppTheme::current();
    for (const ModuleDOut& output : module_.douts.value_or(QList<ModuleDOut>())) {
        QAbstractButton* chip = outputChip(output.id);
        if (!chip) continue;
        const bool on = output_ == output.id;
        chip->setChecked(on);
        chip->setIcon(AppIcons::icon(on ? QStringLiteral("check_circle") : QStringLiteral("radio_button_unchecked"),
                                     scheme[on ? ColorRole::primary : ColorRole::onSurfaceVariant]));
    }
    for (int state = 0; state <= 2; ++state)
        if (QAbstractButton* pill = statePill(state)) pill->setChecked(state_ == state);
    updatePreview();
}

// In English, output "Pump" with state 1, duration 30 and delay 5 gives "Pump → On" and "for 30
// seconds · after 5 seconds delay"; state 2 gives "Toggle output Pump" instead. A time that is
// zero or cannot be read is left out, and with neither time the details line is hidden.
void IFTT_thenSwitchV::updatePreview() {
    const QString name = outputName();
    if (state_ == 2) {
        main_->setText(tr("Toggle output %1").arg(name));
    } else {
        // The arrow turns with the layout direction so that it still points from the name to the
        // state.
        const QString arrow = layoutDirection() == Qt::RightToLeft ? QStringLiteral("←") : QStringLiteral("→");
        const QString word = state_ == 0 ? tr("Off") : state_ == 1 ? tr("On") : QStringLiteral("...");
        main_->setText(name + QLatin1Char(' ') + arrow + QLatin1Char(' ') + word);
    }
    QStringList parts;
    const IftPageFrame::Seconds duration = IftPageFrame::readSeconds(duration_->text());
    const IftPageFrame::Seconds delay = IftPageFrame::readSeconds(delay_->text());
    if (duration.value && *duration.value > 0) parts.append(tr("for %1 seconds").arg(localNumber(*duration.value)));
    if (delay.value && *delay.value > 0) parts.append(tr("after %1 seconds delay").arg(localNumber(*delay.value)));
    details_->setText(parts.join(QStringLiteral(" · ")));
    details_->setVisible(!parts.isEmpty());
    if (icon_)
        icon_->setPixmap(AppIcons::pixmap(state_ == 2 ? QStringLiteral("swap_horiz") : state_ == 1 ? QStringLiteral("toggle_on") : QStringLiteral("toggle_off"),
                                          AppTheme::current()[ColorRole::primary], 24, devicePixelRatioF()));
}

// Output and state are checked first, each stopping at its own message. action_ is written only
// after the last check, so a refused save leaves it as it was and the page open.
bool IFTT_thenSwitchV::_onSave() {
    if (!output_) {
        Utils::snackbarError(tr("Select an output"));
        return false;
    }
    // Tests for a missing value, not for zero: Off is state 0 and passes.
    if (!state_) {
        Utils::snackbarError(tr("Select an action"));
        return false;
    }
    const IftPageFrame::Seconds duration = IftPageFrame::readSeconds(duration_->text());
    const IftPageFrame::Seconds delay = IftPageFrame::readSeconds(delay_->text());
    // Both fields are marked before the return, so two bad times show their errors together.
    if (!duration.valid) IftPageFrame::setError(durationError_, tr("Enter a number"));
    if (!delay.valid) IftPageFrame::setError(delayError_, tr("Enter a number"));
    if (!duration.valid || !delay.valid) return false;
    action_.i = output_;
    action_.s = state_;
    // A given duration of -5 is shown as "5". If the text is still "5" on saving, the action keeps
    // -5; if it was changed to "6", the action gets 6.
    if (duration_->text() != shownDuration_) action_.dur = duration.value;
    if (delay_->text() != shownDelay_) action_.del = delay.value;
    LogA::i(QStringLiteral("then = ") + ThenBase(action_).toString());
    IftPageLink::handBack(linkKey_, ThenBase(action_));
    Navigator::closePage(this);
    return true;
}
