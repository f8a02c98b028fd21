/*
 * Gathers a proof that the user owns the account and hands it to the caller's submit callback,
 * turning failures into texts for the user. dDeleteAccount builds the dialog and waits for the
 * modal frame's result; inside, presses pass through _requestCode and _onConfirm, which start the
 * coroutines sendCode and confirm when the state allows it. Those coroutines share the flags
 * submitting_, sending_ and codeSent_, and refresh() derives the controls from them, so a changed
 * flag needs a refresh() after it. An SMS proof needs a successful code request before the field
 * opens, while a password can be typed at once.
 */
#include "views/settings/d_delete_account.h"
#include "platform/page_guard.h"

#include "dialogs/modal_frame.h"
#include "services/backend_service.h"
#include "services/rpc_remote_service.h"
#include "theme/app_theme.h"
#include "utils/bidi_isolate.h"
#include "wids/app_button.h"
#include "wids/text_bounds.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

// The exception is thrown again so that its type can choose the text. A null pointer, an exception
// of another type and an unlisted message code all end at the general text on the last line.
QString deleteAccountErrorText(std::exception_ptr failure) {
    try {
        if (failure) std::rethrow_exception(failure);
    } catch (const AccountDeletionException& e) {
        // A missing code becomes an empty string, which matches none of the comparisons below and
        // so falls through to the general text.
        const QString code = e.messageCode.value_or(QString());
        if (code == QLatin1String("user.delete_confirmation_required"))
            return DeleteAccountDialog::tr("Account deletion now needs confirmation. Please update the app and try again.");
        if (code == QLatin1String("auth.wrong_password")) return DeleteAccountDialog::tr("Incorrect password.");
        if (code == QLatin1String("auth.too_many_password_attempts"))
            return DeleteAccountDialog::tr("Too many password attempts. Please try again in 15 minutes.");
        if (code == QLatin1String("auth.wrong_code") || code == QLatin1String("auth.invalid_code_format"))
            return DeleteAccountDialog::tr("Incorrect or expired code. Request a new code if needed.");
        if (code == QLatin1String("auth.too_many_attempts")) return DeleteAccountDialog::tr("Too many attempts. Request a new code.");
    } catch (...) {
    }
    return DeleteAccountDialog::tr("Failed to delete account. Please try again.");
}

QString deleteAccountCodeErrorText(std::exception_ptr failure) {
    try {
        if (failure) std::rethrow_exception(failure);
    } catch (const AccountDeletionCodeException& e) {
        const QString code = e.messageCode.value_or(QString());
        // Either sign is enough: status 429 without a message code asks the user to wait, and so
        // does a listed code under another status. Status 500 without a code gets the general
        // text.
        if (e.statusCode == 429 || code == QLatin1String("auth.sms_rate_limit") || code == QLatin1String("auth.sms_phone_cooldown"))
            return DeleteAccountDialog::tr("A code was sent recently. Please wait a few minutes before requesting another.");
    } catch (...) {
    }
    return DeleteAccountDialog::tr("Could not send the code. Please try again.");
}

QString deleteAccountWarningText() {
    return DeleteAccountDialog::tr(
        "Deleting your account will immediately:\n\n• Remove remote access to every device linked to this account\n• Delete all stored "
        "telemetry; it cannot be restored\n\nIf you sign in again within 30 days, your account will be recovered, but device access will "
        "not. You must be physically near each device and add it again. After 30 days, the account is permanently deleted.");
}

// The phone is shown in the SMS form only. With a password proof sendButton_ and sentNote_ stay
// null, which is why refresh() tests sendButton_ before touching either of them.
DeleteAccountDialog::DeleteAccountDialog(QString phone, DeleteAccountProofKind proofKind, DeleteAccountRequestCode requestCode,
                                         DeleteAccountSubmit submit, QWidget* parent)
    : DialogCard(28, false, parent), proofKind_(proofKind), requestCode_(std::move(requestCode)), submit_(std::move(submit)), field_(new QLineEdit),
      error_(new QLabel) {
    setObjectName(QStringLiteral("delete-account-dialog"));
    boundTextField(field_, TextBounds::shortText);  // the code's own six below
    const ColorScheme& s = AppTheme::current();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 16);
    column->setSpacing(12);
    auto* mark = new QLabel(QStringLiteral("!"));
    mark->setAlignment(Qt::AlignCenter);
    mark->setFixedSize(44, 44);
    mark->setStyleSheet(QStringLiteral("border-radius: 22px; background: %1; color: %2; font-weight: bold; font-size: 22px;")
                            .arg(s[ColorRole::errorContainer].name(), s[ColorRole::error].name()));
    column->addWidget(mark, 0, Qt::AlignHCenter);
    auto* title = new QLabel(tr("Delete account"));
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPixelSize(20);
    title->setFont(bold);
    column->addWidget(title, 0, Qt::AlignHCenter);
    auto* warning = new QLabel(deleteAccountWarningText());
    warning->setWordWrap(true);
    warning->setAlignment(Qt::AlignCenter);
    column->addWidget(warning);
    const bool sms = proofKind_ == DeleteAccountProofKind::sms;
    auto* prompt = new QLabel(sms ? tr("To confirm deletion, we will text a code to your account's phone number:")
                                  : tr("To confirm deletion, enter your account password:"));
    prompt->setWordWrap(true);
    column->addWidget(prompt);
    const QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (sms) {
        auto* row = new QHBoxLayout;
        auto* number = new QLabel;
        number->setObjectName(QStringLiteral("delete-account-phone"));
        number->setTextFormat(Qt::PlainText);
        number->setFont(mono);
        number->setLayoutDirection(Qt::LeftToRight);
        number->setText(ltrIsolate(phone));  // left to right inside any paragraph
        row->addWidget(number, 1);
        sendButton_ = new AppButton(tr("Send code"), [this] { _requestCode(); }, AppButtonVariant::text, QStringLiteral("sms"));
        sendButton_->setObjectName(QStringLiteral("delete-account-send-code"));
        row->addWidget(sendButton_);
        column->addLayout(row);
        sentNote_ = new QLabel(tr("Code sent. It is valid for 2 minutes."));
        sentNote_->hide();
        column->addWidget(sentNote_);
        field_->setObjectName(QStringLiteral("delete-account-code"));
        field_->setPlaceholderText(tr("6-digit code"));
        field_->setMaxLength(6);
        // The pattern also accepts unfinished input, since a code is typed digit by digit. "123"
        // therefore counts as acceptable and Return still fires; _canSubmit() is what insists on
        // six digits.
        field_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), field_));
        field_->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhNoPredictiveText);
    } else {
        field_->setObjectName(QStringLiteral("delete-account-password"));
        field_->setPlaceholderText(tr("Password"));
        field_->setEchoMode(QLineEdit::Password);
        field_->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    }
    field_->setFont(mono);
    field_->setLayoutDirection(Qt::LeftToRight);
    column->addWidget(field_);
    error_->setObjectName(QStringLiteral("delete-account-error"));
    error_->setTextFormat(Qt::PlainText);
    error_->setWordWrap(true);
    error_->setStyleSheet(QStringLiteral("color: %1;").arg(s[ColorRole::error].name()));
    error_->hide();
    column->addWidget(error_);
    auto* buttons = new QHBoxLayout;
    // "Cancel" ends the frame with a valid false, which dDeleteAccount can tell from a dialog
    // closed without a value.
    cancel_ = new AppButton(tr("Cancel"), [this] { ModalFrame::finishFrom(this, QVariant(false)); }, AppButtonVariant::secondary, {}, true);
    cancel_->setObjectName(QStringLiteral("delete-account-cancel"));
    delete_ = new AppButton(tr("Delete"), [this] { _onConfirm(); }, AppButtonVariant::primary, {}, true);
    delete_->setObjectName(QStringLiteral("delete-account-confirm"));
    delete_->setStyleSheet(QStringLiteral("background: %1; color: %2;").arg(s[ColorRole::error].name(), s[ColorRole::onError].name()));
    buttons->addWidget(cancel_);
    buttons->addWidget(delete_);
    column->addLayout(buttons);
    // textEdited comes from the user's typing and not from clear() or setText(). An error thus
    // stays readable until the user starts on a new proof.
    connect(field_, &QLineEdit::textEdited, this, [this] {
        error_->clear();
        error_->hide();
        refresh();
    });
    // textChanged also reports changes made by code, so "Delete" is disabled again when confirm()
    // empties the field after a failure.
    connect(field_, &QLineEdit::textChanged, this, &DeleteAccountDialog::refresh);
    connect(field_, &QLineEdit::returnPressed, this, &DeleteAccountDialog::_onConfirm);
    // Sets the first state once all controls exist. In the SMS form this disables the field, so
    // the focus below is given to a password field only.
    refresh();
    if (!sms) field_->setFocus();
}

// Covers a dialog destroyed without having been hidden. The child widgets still exist in this
// body, so the field and the refresh() that its textChanged triggers can be used here.
DeleteAccountDialog::~DeleteAccountDialog() { field_->clear(); }

void DeleteAccountDialog::hideEvent(QHideEvent* event) {
    // The proof leaves memory with the dialog.
    field_->clear();
    DialogCard::hideEvent(event);
}

// isHidden() tells whether the label itself was hidden, whereas isVisible() would also be false
// while the dialog is not on screen.
QString DeleteAccountDialog::errorText() const { return error_->isHidden() ? QString() : error_->text(); }

bool DeleteAccountDialog::_canSubmit() const {
    // A running code request blocks submission too, so a proof never leaves while a new code is
    // being asked for.
    if (submitting_ || sending_) return false;
    // The password is not trimmed, because spaces may belong to it; a single space already counts
    // as input.
    if (proofKind_ == DeleteAccountProofKind::password) return !field_->text().isEmpty();
    // \z matches at the very end, where $ would also accept a trailing line break. With a code
    // sent, "123456" passes and "12345" does not; without one, even six digits are refused.
    static const QRegularExpression sixDigits(QStringLiteral("^[0-9]{6}\\z"));
    return codeSent_ && sixDigits.match(field_->text().trimmed()).hasMatch();
}

void DeleteAccountDialog::refresh() {
    const bool sms = proofKind_ == DeleteAccountProofKind::sms;
    // A new code request leaves the field editable if an earlier one succeeded; "Delete" stays
    // disabled meanwhile through _canSubmit().
    field_->setEnabled(!submitting_ && (!sms || codeSent_));
    cancel_->setEnabled(!submitting_);
    delete_->setEnabled(_canSubmit());
    delete_->setText(submitting_ ? QStringLiteral("…") : tr("Delete"));
    if (sendButton_) {
        sendButton_->setEnabled(!submitting_ && !sending_);
        // The running request is tested before codeSent_, so a repeated request shows the ellipsis
        // rather than "Send a new code".
        sendButton_->setText(sending_ ? QStringLiteral("…") : codeSent_ ? tr("Send a new code") : tr("Send code"));
        sentNote_->setVisible(codeSent_);
    }
}

// Return in the field arrives here whatever the button's state, so the condition has to be checked
// again before the coroutine starts.
void DeleteAccountDialog::_onConfirm() {
    if (_canSubmit()) detach(confirm(), "DeleteAccountDialog::confirm");
}

// The flags keep two code requests from overlapping and keep a request from starting during a
// submission.
void DeleteAccountDialog::_requestCode() {
    if (!sending_ && !submitting_ && proofKind_ == DeleteAccountProofKind::sms) detach(sendCode(), "DeleteAccountDialog::requestCode");
}

Task<> DeleteAccountDialog::confirm() {
    const PageGuard self(this);
    // The proof is copied out before the wait, because hiding the dialog empties the field. A code
    // is trimmed just as _canSubmit() trimmed it, while a password goes out exactly as typed.
    DeleteAccountProof proof{proofKind_, proofKind_ == DeleteAccountProofKind::password ? field_->text() : field_->text().trimmed()};
    // Set before the wait, so that a second Return is turned away by _canSubmit() while the first
    // submission is running.
    submitting_ = true;
    // Once the proof has left, only the cloud's answer ends the dialog: an account the cloud deletes
    // must not look as if the user had stepped back.
    ModalFrame::setDismissibleFrom(this, false);
    error_->clear();
    error_->hide();
    refresh();
    std::optional<QString> failure = co_await self->submit_(std::move(proof));
    // The dialog may have been destroyed during the wait, so the guard is tested before any member
    // is touched.
    if (!self) co_return;
    if (!failure) {
        ModalFrame::finishFrom(self.get(), QVariant(true));
        co_return;
    }
    // After a failure the dialog can be left again and the proof must be typed anew. codeSent_
    // stays true, so another code can be entered without a further request.
    ModalFrame::setDismissibleFrom(self.get(), true);
    self->submitting_ = false;
    self->field_->clear();
    self->error_->setText(*failure);
    self->error_->show();
    self->refresh();
}

Task<> DeleteAccountDialog::sendCode() {
    const PageGuard self(this);
    // Raised before refresh(), so the send button is disabled while the request runs.
    sending_ = true;
    error_->clear();
    error_->hide();
    refresh();
    std::optional<QString> failure = co_await self->requestCode_();
    if (!self) co_return;
    self->sending_ = false;
    if (failure) {
        self->error_->setText(*failure);
        self->error_->show();
    } else {
        // Nothing sets this back to false. If a repeated request fails, the field stays open and
        // the code from the earlier message can still be tried.
        self->codeSent_ = true;
    }
    self->refresh();
    // The focus comes after refresh(), because a disabled field does not accept it and refresh()
    // is what enables the field after the first code.
    if (self->codeSent_) self->field_->setFocus();
}

Task<std::optional<bool>> dDeleteAccount(DeleteAccountRequestCode requestCode, DeleteAccountSubmit submit, DeleteAccountProofKind proofKind,
                                         QString phone) {
    auto* card = new DeleteAccountDialog(std::move(phone), proofKind, std::move(requestCode), std::move(submit));
    const std::optional<QVariant> value =
        co_await ModalFrame::open(card, {.maxWidth = 420, .placement = ModalFrame::Placement::centred, .barrierDismissible = false});
    // A missing or invalid value means that neither button's path ended the dialog. It is kept
    // apart from false, which toBool() would otherwise also give for an invalid value.
    if (!value || !value->isValid()) co_return std::nullopt;
    co_return value->toBool();
}
