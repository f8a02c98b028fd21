/*
 * Builds and runs the bottom sheet that edits one event type's rule. The user's choices live in
 * enabled_, selected_ and durationText_, apart from config_, so a new configuration can come in
 * without losing them. The constructor makes the fixed frame once; rebuild() fills it with channel
 * sections, and refresh() decides by rowsKey() whether those are made again or only updated. A
 * click on a switch goes through setChannel() to refresh(). _handleSave() checks the choices and
 * starts runSave(), which locks the sheet through saving_ until the callback answers.
 */
#include "views/notification_settings/alert_rule_editor_sheet.h"
#include "platform/page_guard.h"

#include "dialogs/modal_frame.h"
#include "models/phone_digits.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "utils/utils.h"
#include "wids/app_button.h"
#include "wids/clear_layout.h"
#include "wids/key_activation.h"
#include "wids/plain_label.h"
#include "wids/sheet_drag_handle.h"
#include "wids/w_toggle.h"
#include "wids/text_bounds.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>

namespace detail_alert_rule_editor_sheet {

// The colours come from the theme in force at the call, so a chip keeps them until rebuild() makes
// it again.
QString chipStyle() {
    const ColorScheme& scheme = AppTheme::current();
    return QStringLiteral("QPushButton{border:1px solid %1;border-radius:14px;padding:4px 12px;color:%2;background:transparent;}"
                          "QPushButton:checked{background:%3;color:%4;border-color:%3;}"
                          "QPushButton:disabled{color:%5;}")
        .arg(scheme[ColorRole::outlineVariant].name(), scheme[ColorRole::onSurface].name(),
             scheme[ColorRole::secondaryContainer].name(), scheme[ColorRole::onSecondaryContainer].name(),
             scheme[ColorRole::onSurfaceVariant].name());
}

QWidget* divider(QWidget* parent) {
    auto* line = new QWidget(parent);
    line->setFixedHeight(1);
    line->setAttribute(Qt::WA_StyledBackground);
    line->setStyleSheet(QStringLiteral("background:%1;").arg(AppTheme::current()[ColorRole::outlineVariant].name()));
    return line;
}

}  // namespace detail_alert_rule_editor_sheet

using namespace detail_alert_rule_editor_sheet;

// With a name the label reads "Sara (0912345)"; when the name is missing or only spaces it is the
// bare phone. rowsKey() uses the label too, so a renamed user counts as a changed row and gets a
// new chip.
QString AlertRuleEditorSheet::_userLabel(const SimUserM& user) {
    const QString phone = user.ph.value_or(QString()).trimmed();
    const QString name = user.name.value_or(QString()).trimmed();
    if (name.isEmpty()) return phone;
    return name + QStringLiteral(" (") + phone + QLatin1Char(')');
}

AlertRuleEditorSheet::AlertRuleEditorSheet(_DirectRuleEditorSheet config, SaveCallback onSave, QWidget* parent)
    : DialogCard(24, true, parent), config_(std::move(config)), onSave_(std::move(onSave)) {
    setObjectName(QStringLiteral("alert-rule-editor"));
    enabled_ = config_.eventType.enabled;
    // Recipients are kept in the digits form that rebuild() also gives the chips' numbers, so the
    // two can be compared as plain strings. Entries without a digit are dropped and doubles fall
    // together in the set. Every direct channel gets an entry, even an empty one, so the saved
    // result names them all.
    for (const QString& channel : NotificationSettingsV2State::kDirectChannelIds) {
        QSet<QString> digits;
        for (const QString& phone : config_.initialRecipients.value(channel)) {
            const QString d = PhoneDigits::digitsOf(phone);
            if (!d.isEmpty()) digits.insert(d);
        }
        selected_.insert(channel, digits);
    }
    durationText_ = QString::number(config_.initialDurations.value(QStringLiteral("dcal"), 0));

    const ColorScheme& scheme = AppTheme::current();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 2, 20, 16);
    column->setSpacing(10);
    column->addWidget(new SheetDragHandle(this));
    auto* head = new QHBoxLayout;
    head->setSpacing(10);
    auto* icon = new QLabel(this);
    icon->setPixmap(AppIcons::pixmap(config_.eventType.icon, scheme[ColorRole::primary], 24, devicePixelRatioF()));
    head->addWidget(icon);
    head->addWidget(dialogTitleLabel(config_.eventType.title, 18), 1);
    column->addLayout(head);
    column->addWidget(divider(this));

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget;
    body->setAutoFillBackground(false);
    sections_ = new QVBoxLayout(body);
    sections_->setContentsMargins(0, 0, 0, 0);
    sections_->setSpacing(8);
    scroll->setWidget(body);
    scroll->viewport()->setAutoFillBackground(false);
    column->addWidget(scroll, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    cancel_ = new AppButton(tr("Cancel"), [this] { ModalFrame::finishFrom(this, {}); }, AppButtonVariant::secondary, {}, true, this);
    cancel_->setObjectName(QStringLiteral("alert-rule-cancel"));
    save_ = new AppButton(tr("Save"), [this] { _handleSave(); }, AppButtonVariant::primary, {}, true, this);
    save_->setObjectName(QStringLiteral("alert-rule-save"));
    buttons->addWidget(cancel_, 1);
    buttons->addWidget(save_, 1);
    column->addLayout(buttons);
    rebuild();
}

// Only config_ is replaced. The switches, recipients and typed duration belong to the user from
// the constructor on, so a state change while the sheet is open does not undo a choice.
void AlertRuleEditorSheet::setConfig(_DirectRuleEditorSheet config) {
    config_ = std::move(config);
    refresh();
}

// With dcal on and one user Sara, 0912345, its part reads "dcal|0912345:Sara (0912345)|duration";
// switched off it is just "dcal", and on without users "dcal|hint|duration". A new condition in
// rebuild() that adds or drops a row has to show up here too, or refresh() would keep the old
// rows.
QString AlertRuleEditorSheet::rowsKey() const {
    // The channels, and under each direct channel that is on its hint or its users' chips and the call
    // duration: what the sheet builds rows for. Texts and whether a row can be used are not part of it.
    QStringList key;
    for (const NotificationChannel& channel : config_.channels) {
        key.append(channel.id);
        if (!channel.isDirect() || !enabled_.value(channel.id, false)) continue;
        if (config_.simUsers.isEmpty()) key.append(QStringLiteral("hint"));
        for (const SimUserM& user : config_.simUsers) {
            const QString digits = PhoneDigits::digitsOf(user.ph.value_or(QString()));
            if (!digits.isEmpty()) key.append(digits + QLatin1Char(':') + _userLabel(user));
        }
        if (channel.id == QStringLiteral("dcal")) key.append(QStringLiteral("duration"));
    }
    return key.join(QLatin1Char('|'));
}

// A channel that cannot be edited gets its reason on a second line. The text is not in rowsKey(),
// so losing or regaining a source only rewrites the label.
QString AlertRuleEditorSheet::descriptionFor(const NotificationChannel& channel) const {
    QString description = channel.description;
    if (!config_.editableChannelIds.contains(channel.id)) description += QLatin1Char('\n') + config_.unavailableTexts.value(channel.id);
    return description;
}

void AlertRuleEditorSheet::refresh() {
    if (rowsKey() != shownRows_) {
        // Other rows: built again, with the focus where it was (the same switch, chip or field).
        const FocusPlace focus = FocusPlace::of(this);
        rebuild();
        focus.restore(this);
        return;
    }
    // The same rows (the cloud link dropped or came back, a save started or ended): the texts and
    // states change in the widgets the sheet has, so the focus and a press stay where they are.
    for (const NotificationChannel& channel : config_.channels) {
        const bool editable = config_.editableChannelIds.contains(channel.id);
        if (QLabel* title = titles_.value(channel.id)) title->setText(channel.title);
        const QString description = descriptionFor(channel);
        descriptions_.insert(channel.id, description);
        if (QLabel* label = descriptionLabels_.value(channel.id)) label->setText(description);
        if (WSwitch* toggle = switches_.value(channel.id)) {
            // Also puts back a switch whose click was refused: setChannel() left the channel off,
            // so the key is unchanged and the button still shows on until this line. Switches are
            // wired to clicked, which setChecked() does not emit, so setChannel() is not called
            // again.
            toggle->setChecked(enabled_.value(channel.id, false));
            toggle->setEnabled(editable && !saving_);
            toggle->setAccessibleName(channel.title);
        }
        for (QAbstractButton* chip : chips_.value(channel.id)) chip->setEnabled(editable && !saving_);
    }
    if (duration_) duration_->setEnabled(config_.editableChannelIds.contains(QStringLiteral("dcal")) && !saving_);
    save_->setEnabled(!saving_ && !config_.editableChannelIds.isEmpty());
    cancel_->setEnabled(!saving_);
}

void AlertRuleEditorSheet::rebuild() {
    // Read first: clearLayout() takes the field away, and what was typed has to reach the new
    // field, or _handleSave() when dcal is now off and gets no field.
    if (duration_) durationText_ = duration_->text();
    clearLayout(sections_);
    // These maps point at the widgets just removed, so they are emptied before the new rows fill
    // them; duration_ stays null unless dcal gets its field below.
    switches_.clear();
    chips_.clear();
    descriptions_.clear();
    titles_.clear();
    descriptionLabels_.clear();
    duration_ = nullptr;
    shownRows_ = rowsKey();
    const ColorScheme& scheme = AppTheme::current();
    QWidget* body = sections_->parentWidget();
    for (const NotificationChannel& channel : config_.channels) {
        const bool editable = config_.editableChannelIds.contains(channel.id);
        const bool on = enabled_.value(channel.id, false);
        auto* section = new QWidget(body);
        auto* rows = new QVBoxLayout(section);
        rows->setContentsMargins(0, 4, 0, 4);
        rows->setSpacing(8);

        auto* head = new QHBoxLayout;
        head->setSpacing(12);
        auto* icon = new QLabel(section);
        icon->setPixmap(AppIcons::pixmap(channel.icon, scheme[ColorRole::onSurfaceVariant], 22, devicePixelRatioF()));
        head->addWidget(icon, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        QLabel* title = plainLabel(channel.title, 15, QFont::Medium, std::nullopt, true, section);
        titles_.insert(channel.id, title);
        texts->addWidget(title);
        const QString description = descriptionFor(channel);
        descriptions_.insert(channel.id, description);
        QLabel* descriptionLabel = plainLabel(description, 13, QFont::Normal, ColorRole::onSurfaceVariant, true, section);
        descriptionLabels_.insert(channel.id, descriptionLabel);
        texts->addWidget(descriptionLabel);
        head->addLayout(texts, 1);
        auto* toggle = new WSwitch(section);
        toggle->setObjectName(QStringLiteral("alert-rule-switch-") + channel.id);
        toggle->setCheckable(true);
        toggle->setChecked(on);
        toggle->setEnabled(editable && !saving_);
        toggle->setFocusPolicy(Qt::StrongFocus);
        toggle->setAccessibleName(channel.title);
        // A copy for the lambdas: channel refers into config_.channels, which setConfig() replaces
        // while the widgets may live on.
        const QString id = channel.id;
        connect(toggle, &QAbstractButton::clicked, this, [this, id](bool checked) { setChannel(id, checked); });
        head->addWidget(toggle, 0, Qt::AlignVCenter);
        switches_.insert(channel.id, toggle);
        rows->addLayout(head);

        if (channel.isDirect() && on) {
            if (config_.simUsers.isEmpty()) {
                rows->addWidget(plainLabel(tr("Numbers listed here can control the device by SMS and receive the alerts it sends from its SIM card."),
                                           13, QFont::Normal, ColorRole::onSurfaceVariant, true, section));
            } else {
                auto* chipRow = new QWidget(section);
                auto* flow = new QHBoxLayout(chipRow);
                flow->setContentsMargins(34, 0, 0, 0);
                flow->setSpacing(6);
                for (const SimUserM& user : config_.simUsers) {
                    const QString digits = PhoneDigits::digitsOf(user.ph.value_or(QString()));
                    if (digits.isEmpty()) continue;
                    // Isolated, so that a Latin name and its number keep their order on a Persian or Arabic page.
                    auto* chip = new QPushButton(QChar(0x2068) + _userLabel(user) + QChar(0x2069), chipRow);
                    chip->setCheckable(true);
                    // Set before toggled is connected, so building the chip does not write to
                    // selected_. Switching the channel off and on again keeps the choice, since
                    // setChannel() does not touch selected_.
                    chip->setChecked(selected_.value(channel.id).contains(digits));
                    chip->setEnabled(editable && !saving_);
                    chip->setFocusPolicy(Qt::StrongFocus);
                    chip->setStyleSheet(chipStyle());
                    connect(chip, &QPushButton::toggled, this, [this, id, digits](bool checked) {
                        if (checked) selected_[id].insert(digits);
                        else selected_[id].remove(digits);
                    });
                    flow->addWidget(chip);
                    chips_[channel.id].append(chip);
                }
                flow->addStretch(1);
                rows->addWidget(chipRow);
            }
            if (channel.id == QStringLiteral("dcal")) {
                rows->addWidget(plainLabel(tr("Call duration (seconds)"), 13, QFont::Medium, std::nullopt, false, section));
                duration_ = new QLineEdit(durationText_, section);
                boundTextField(duration_, TextBounds::number);
                duration_->setObjectName(QStringLiteral("alert-rule-duration"));
                duration_->setPlaceholderText(tr("0 = keep connected"));
                duration_->setInputMethodHints(Qt::ImhDigitsOnly);
                // Digits only: a letter can never turn into an endless call without a word.
                duration_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), duration_));
                duration_->setLayoutDirection(Qt::LeftToRight);
                duration_->setEnabled(config_.editableChannelIds.contains(QStringLiteral("dcal")) && !saving_);
                connect(duration_, &QLineEdit::returnPressed, this, [this] { _handleSave(); });
                rows->addWidget(duration_);
            }
        }
        rows->addWidget(divider(section));
        sections_->addWidget(section);
        section->show();  // now rather than by the layout's next turn, so the focus can go back into it
    }
    sections_->addStretch(1);
    save_->setEnabled(!saving_ && !config_.editableChannelIds.isEmpty());
    cancel_->setEnabled(!saving_);
}

// A direct channel is not turned on while there are no SIM users to choose from: it is recorded as
// off and refresh() sets the switch back. Turning off, and channels that are not direct, go
// straight through.
void AlertRuleEditorSheet::setChannel(const QString& channelId, bool on) {
    const bool direct = NotificationSettingsV2State::kDirectChannelIds.contains(channelId);
    if (direct && on && config_.simUsers.isEmpty()) {
        Utils::toast(tr("Numbers listed here can control the device by SMS and receive the alerts it sends from its SIM card."));
        enabled_.insert(channelId, false);
    } else {
        enabled_.insert(channelId, on);
    }
    refresh();
    // Looked up after refresh(), because switching a direct channel changes the rows and the
    // clicked switch is then replaced by a new one.
    if (WSwitch* toggle = switches_.value(channelId)) toggle->setFocus(Qt::OtherFocusReason);
}

void AlertRuleEditorSheet::_handleSave() {
    // Enter reaches this method without the Save button, so the button's state is checked here as
    // well; saving_ stops a second save while one runs.
    if (saving_ || !save_->isEnabled()) return;
    for (const QString& channel : NotificationSettingsV2State::kDirectChannelIds) {
        if (enabled_.value(channel, false) && selected_.value(channel).isEmpty()) {
            Utils::toast(tr("Select at least one SIM user for direct channels."));
            return;
        }
    }
    if (duration_) durationText_ = duration_->text();
    const qint64 duration = NotificationSettingsV2State::_parseDuration(durationText_);
    const bool dcalOn = enabled_.value(QStringLiteral("dcal"), false);
    // The field's validator lets five digits through, up to 99999, so 70000 can be typed and is
    // refused here. The check applies only when dcal is on and can be edited, as otherwise there
    // is no usable field to correct.
    if (dcalOn && config_.editableChannelIds.contains(QStringLiteral("dcal")) && (duration < 0 || duration > 65535)) {
        Utils::toast(tr("Call duration must be between 0 and 65535 seconds."));
        return;
    }
    _RuleEditorResult result;
    result.channels = enabled_;
    for (auto it = selected_.begin(); it != selected_.end(); ++it) {
        QStringList phones(it.value().begin(), it.value().end());
        // A QSet has no fixed order, so sorting gives the same choice the same list. Channels that
        // are off hand over their recipients too.
        phones.sort();
        result.recipients.insert(it.key(), phones);
    }
    // A negative duration gets this far only when the check above did not apply; it is sent as 0.
    result.durations.insert(QStringLiteral("dcal"), std::max<qint64>(duration, 0));
    detach(runSave(std::move(result)), "AlertRuleEditorSheet save");
}

// The sheet may be closed and deleted during the wait, so everything after it goes through self
// and stops if the sheet is gone. On success the frame closes with true; on failure the choices
// are still there and refresh() unlocks them for another try.
Task<> AlertRuleEditorSheet::runSave(_RuleEditorResult result) {
    const PageGuard self(this);
    // Set before refresh(), which reads it to disable the controls. A setConfig() during the wait
    // passes the same test, so it cannot unlock them.
    saving_ = true;
    refresh();
    const bool saved = co_await self->onSave_(std::move(result));
    if (!self) co_return;
    self->saving_ = false;
    if (saved) {
        ModalFrame::finishFrom(self.get(), true);
        co_return;
    }
    self->refresh();
}

// Enter saves, but not while a switch or chip has the focus; then the key goes on to DialogCard
// like any other.
void AlertRuleEditorSheet::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !qobject_cast<QAbstractButton*>(focusWidget())) {
        _handleSave();
        return;
    }
    DialogCard::keyPressEvent(event);
}

Task<> showAlertRuleEditor(std::function<_DirectRuleEditorSheet()> config, NotificationSettingsV2State* state,
                           AlertRuleEditorSheet::SaveCallback onSave) {
    // config() gives the first configuration here and a new one at each change. The connection
    // below has the sheet as its context, so it ends with the sheet; with a null state the first
    // configuration stays.
    auto* sheet = new AlertRuleEditorSheet(config(), std::move(onSave));
    // While open it follows the screen's state: which channels can be edited, the SIM users.
    if (state)
        QObject::connect(state, &NotificationSettingsV2State::changed, sheet, [sheet, config] { sheet->setConfig(config()); });
    ModalFrame::Options options;
    options.maxWidth = 640;
    options.placement = ModalFrame::Placement::bottomSheet;
    co_await ModalFrame::open(sheet, options);
}
