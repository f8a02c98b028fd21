/*
 * Builds the name prompt and runs its two answers as coroutines. Save and "Not now" share the
 * saving flag, so one answer runs at a time and the frame cannot be dismissed meanwhile. A save
 * that returns no error closes the dialog, while an error text reopens the controls for another
 * try; declining closes it whatever happens. Each coroutine may outlive the dialog, so it copies
 * its callback first and checks a guarded pointer after waiting.
 */
#include "dialogs/d_user_name_prompt.h"

#include "dialogs/modal_frame.h"
#include "theme/app_theme.h"
#include "wids/app_button.h"
#include "wids/app_labeled_field.h"
#include "wids/plain_label.h"
#include "wids/value_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

UserNamePromptDialog::UserNamePromptDialog(UserNamePromptAnswers answers, QWidget* parent)
    : DialogCard(20, false, parent), actions_(std::move(answers)) {
    setObjectName(QStringLiteral("userNameDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 24, 16);
    column->setSpacing(0);
    QLabel* title = dialogTitleLabel(tr("What should others call you?"), TextStyles::titleLarge - 2);
    title->setObjectName(QStringLiteral("userNameTitle"));
    alignToStart(title);
    column->addWidget(title);
    column->addSpacing(10);
    QLabel* text = plainLabel(tr("This name will appear to people who share devices with you and in device activity."),
                              TextStyles::bodyMedium, QFont::Normal, ColorRole::onSurfaceVariant, true, this);
    text->setObjectName(QStringLiteral("userNameText"));
    alignToStart(text);
    column->addWidget(text);
    column->addSpacing(16);

    field_ = new QLineEdit;
    field_->setObjectName(QStringLiteral("userNameField"));
    field_->setMaxLength(kMaxLength);
    field_->setMinimumHeight(44);
    column->addWidget(new AppLabeledField(field_, tr("Name")));
    column->addSpacing(6);
    error_ = plainLabel(QString(), TextStyles::bodySmall, QFont::Normal, ColorRole::error, true, this);
    error_->setObjectName(QStringLiteral("userNameError"));
    alignToStart(error_, Qt::AlignTop);
    // A hidden widget takes no room in the layout, so the card grows only once there is an error
    // to show.
    error_->hide();
    column->addWidget(error_);
    column->addSpacing(14);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    notNow_ = new AppButton(tr("Not now"), [this] { detach(notNow(), "UserNamePromptDialog::notNow"); }, AppButtonVariant::text);
    notNow_->setObjectName(QStringLiteral("userNameNotNow"));
    save_ = new AppButton(tr("Save"), [this] { detach(save(), "UserNamePromptDialog::save"); });
    save_->setObjectName(QStringLiteral("userNameSave"));
    buttons->addWidget(notNow_);
    buttons->addWidget(save_);
    column->addLayout(buttons);

    // Return in the field bypasses the Save button and its disabled state; the check of `saving_`
    // at the head of save() is what stops a second send.
    connect(field_, &QLineEdit::returnPressed, this, [this] { detach(save(), "UserNamePromptDialog::save"); });
    setFocusProxy(field_);
}

void UserNamePromptDialog::setSaving(bool saving) {
    saving_ = saving;
    save_->setText(saving ? tr("Saving...") : tr("Save"));
    save_->setEnabled(!saving);
    notNow_->setEnabled(!saving);
    // While an answer is on its way the dialog waits for it: Escape does not leave it half done.
    ModalFrame::setDismissibleFrom(this, !saving);
}

// An empty text hides the label, which is how save() clears the error of the previous try.
void UserNamePromptDialog::showError(const QString& text) {
    error_->setText(text);
    error_->setVisible(!text.isEmpty());
}

// `send` is a copy because `actions_` is destroyed with the dialog, possibly while the call is
// still running. The text goes out as typed, neither trimmed nor checked for being empty.
Task<> UserNamePromptDialog::save() {
    if (saving_ || !actions_.save) co_return;
    const QPointer<UserNamePromptDialog> self(this);
    const std::function<Task<std::optional<QString>>(QString)> send = actions_.save;
    setSaving(true);
    showError(QString());
    const std::optional<QString> error = co_await send(field_->text());
    if (!self) co_return;
    if (!error) {
        ModalFrame::finishFrom(self, true);
        co_return;
    }
    // The controls are enabled again before the error appears and the focus returns to the field,
    // so the user can correct the name and resend at once.
    self->setSaving(false);
    self->showError(*error);
    self->field_->setFocus(Qt::OtherFocusReason);
}

// A failure is held back until the frame has finished, then rethrown to whoever runs the task.
// Rethrowing at once would leave the dialog open with its buttons disabled.
Task<> UserNamePromptDialog::notNow() {
    if (saving_) co_return;
    const QPointer<UserNamePromptDialog> self(this);
    const std::function<Task<>()> dismiss = actions_.notNow;
    setSaving(true);
    std::exception_ptr failure;
    try {
        if (dismiss) co_await dismiss();
    } catch (...) {
        failure = std::current_exception();
    }
    // The dialog closes whatever became of the record: the user said no for now.
    if (self) ModalFrame::finishFrom(self, false);
    if (failure) std::rethrow_exception(failure);
}

void UserNamePromptDialog::showEvent(QShowEvent* event) {
    DialogCard::showEvent(event);
    // The field takes the keyboard at once (after the frame has taken it for itself).
    QMetaObject::invokeMethod(field_, [field = field_] { field->setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
}

// The frame's result is dropped: saved, declined and dismissed all complete alike. A tap beside
// the card is ignored, so it cannot throw away a half-typed name.
Task<> dUserNamePrompt(UserNamePromptAnswers answers) {
    ModalFrame::Options frame;
    frame.maxWidth = 440;
    frame.barrierDismissible = false;
    co_await ModalFrame::open(new UserNamePromptDialog(std::move(answers)), frame);
}
