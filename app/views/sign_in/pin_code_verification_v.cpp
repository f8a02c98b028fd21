/*
 * Runs the second step of a phone sign-in: it checks the SMS code, asks for the account password
 * if there is one, and leaves the page on success. "Confirm" or Enter starts verify(), which goes
 * through Auth and, when a token comes back, through _completePasswordLogin(). pendingToken_
 * remembers an accepted code between attempts, while busy_ and passwordDialog_ keep a second
 * attempt from starting. A one-second ticker drives the resend countdown apart from this. The
 * coroutines can outlive the page, so they hold a PageGuard and test it after waiting.
 */
#include "views/sign_in/pin_code_verification_v.h"
#include "platform/page_guard.h"

#include "dialogs/dialog_card.h"
#include "dialogs/modal_frame.h"
#include "my_app.h"
#include "platform/errors.h"
#include "platform/json.h"
#include "platform/navigator.h"
#include "services/auth.h"
#include "services/cloud_http_client.h"
#include "services/user_name_prompt.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "utils/app_notice.h"
#include "utils/bidi_isolate.h"
#include "utils/log_a.h"
#include "utils/utils.h"
#include "views/sign_in/pin_code_field.h"
#include "views/sign_in/sign_in_parts.h"
#include "wids/app_button.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"
#include "wids/value_text.h"
#include "wids/shown_gate.h"
#include "wids/text_bounds.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <memory>

using namespace std::chrono_literals;

namespace detail_pin_code_verification_v {

// The password dialog's confirmation: an empty password shows the hint and keeps the dialog open.
void submitPassword(QWidget* ok, QLineEdit* field, QLabel* invalid) {
    // A password of blanks counts as empty, the same test _completePasswordLogin() applies to the
    // answer.
    if (field->text().trimmed().isEmpty()) {
        invalid->show();
        return;
    }
    ModalFrame::finishFrom(ok, field->text());  // as typed; the caller trims it
}

// The body of a failed cloud call when it is a JSON object, with the call's path and status.
struct Refusal {
    // Points into the response carried by the exception, so it can be read only while that
    // exception lives. The callers in this file still hold their own exception_ptr when they ask.
    const Json* body = nullptr;
    QString path;
    int status = 0;
};

// Rethrows the stored exception to learn its type. Anything but an HttpError gives none. An
// HttpError without a response still gives a Refusal, with status 0 and no body.
std::optional<Refusal> refusalOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const HttpError& http) {
        Refusal refusal;
        refusal.path = http.request ? http.request->url().path() : QString();
        if (http.response) {
            refusal.status = http.response->status;
            if (http.response->data.is_object()) refusal.body = &http.response->data;
        }
        return refusal;
    } catch (...) {
        return std::nullopt;
    }
}

// A missing key and a JSON null both count as no entry; other values, numbers included, go through
// jsonTextForm().
std::optional<QString> entry(const Json& body, const char* key) {
    const auto found = body.find(key);
    if (found == body.end() || found->is_null()) return std::nullopt;
    return jsonTextForm(*found);
}

// Persian digits in right-to-left layouts (Persian and Arabic alike), Latin digits otherwise.
QString countdownText(int seconds, Qt::LayoutDirection direction) {
    // Each Latin digit is moved to the block that starts at U+06F0, so 45 becomes ۴۵ in a
    // right-to-left layout. The number must not be negative, since a minus sign has no digit
    // value.
    QString text = QString::number(seconds);
    if (direction == Qt::RightToLeft)
        for (QChar& c : text) c = QChar(0x06F0 + c.digitValue());
    return text;
}

QString incorrectPassword() {
    return PinCodeVerificationV::tr(
        "Incorrect second password. The SMS code was accepted, but the account password did not match.");
}

}  // namespace detail_pin_code_verification_v

// Builds the page without texts: retranslate() fills them in and restyle() sets the colours, so
// both run once here and again when the language or the theme changes. The app bar has to be in
// place before retranslate(), which sets its title.
PinCodeVerificationV::PinCodeVerificationV(QString phone, QWidget* parent)
    : QWidget(parent),
      phone_(std::move(phone)),
      scaffold_(new CScaffold(this)),
      heading_(new QLabel),
      sentTo_(new QLabel),
      code_(new PinCodeField),
      error_(new QLabel),
      countdown_(new QLabel),
      resend_(new AppButton({}, [this] { _onResend(); }, AppButtonVariant::text)),
      confirm_(new AppButton({}, [this] { _onDone(); }, AppButtonVariant::primary, {}, true)),
      support_(new AppButton({}, [] { detach(Utils::launchExternalUrl(signInSupportUrl()), "PinCodeVerificationV::support"); },
                             AppButtonVariant::secondary, {}, true)) {
    setObjectName(QStringLiteral("PinCodeVerificationV"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold_);
    scaffold_->setAppBar(new CAppBar2);
    scaffold_->setGradient(true);

    for (QLabel* label : {heading_, sentTo_, error_, countdown_}) {
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
    }
    heading_->setObjectName(QStringLiteral("codeHeading"));
    sentTo_->setObjectName(QStringLiteral("codeSentTo"));
    error_->setObjectName(QStringLiteral("codeError"));
    countdown_->setObjectName(QStringLiteral("resendCountdown"));
    resend_->setObjectName(QStringLiteral("resendCode"));
    confirm_->setObjectName(QStringLiteral("codeConfirm"));
    support_->setObjectName(QStringLiteral("codeSupport"));
    confirm_->setMinimumHeight(48);
    support_->setMinimumHeight(48);
    error_->hide();
    resend_->hide();

    auto* column = new QWidget;
    column->setMaximumWidth(480);
    auto* items = new QVBoxLayout(column);
    items->setContentsMargins(0, 24, 0, 24);
    items->setSpacing(16);
    items->addWidget(heading_);
    items->addWidget(sentTo_);
    items->addWidget(code_, 0, Qt::AlignHCenter);
    items->addWidget(error_);
    items->addWidget(countdown_);
    items->addWidget(resend_, 0, Qt::AlignHCenter);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addWidget(confirm_, 1);
    buttons->addWidget(support_, 1);
    items->addLayout(buttons);
    items->addStretch(1);

    scaffold_->setBody(signInScrollingColumn(column));

    // Enter in the code submits, as "Confirm" does.
    connect(code_->edit(), &QLineEdit::returnPressed, this, &PinCodeVerificationV::_onDone);
    connect(&AppTheme::notifier(), &AppTheme::changed, this, &PinCodeVerificationV::restyle);
    retranslate();
    restyle();
    // The countdown and the focus wait for the first show, so building the page early costs the
    // user no seconds.
    runOnFirstShow(this, [this] { _init(); });
}

PinCodeVerificationV::~PinCodeVerificationV() {
    // The ticker stops with the page; the platform has no SMS code retriever to stop.
    timer_.cancel();
}

void PinCodeVerificationV::open(const QString& phone) {
    // The cast gives null both when no hooks are set and when they are not a MyApp; the request is
    // then logged and dropped.
    auto* app = dynamic_cast<MyApp*>(Navigator::hooks());
    if (!app) {
        LogA::w(QStringLiteral("PinCodeVerificationV: no navigator to open the page on"));
        return;
    }
    app->push(new PinCodeVerificationV(phone));
}

void PinCodeVerificationV::_init() {
    remaining_ = kResendSeconds;
    // The ticker goes on after the countdown has reached zero, so resend() only needs to set
    // remaining_ again to restart it.
    timer_ = Clock::I().every(1s, this, [this] { tick(); });
    // No SMS code retriever exists on this platform: no code is ever filled in by itself.
    redraw();
    code_->setFocus();
}

void PinCodeVerificationV::tick() {
    // Stops at zero instead of going below it; zero is the state in which the resend button is
    // offered.
    if (remaining_ && *remaining_ != 0) remaining_ = *remaining_ - 1;
    redraw();
}

// Decides what is visible from remaining_ and codeError_: the countdown and the resend button
// replace each other, and the error line follows its flag. Code that changes one of these values
// calls this or leaves it to the next tick.
void PinCodeVerificationV::redraw() {
    const bool counting = remaining_ && *remaining_ != 0;
    countdown_->setVisible(counting);
    resend_->setVisible(!counting);
    if (counting) countdown_->setText(detail_pin_code_verification_v::countdownText(*remaining_, layoutDirection()));
    error_->setVisible(codeError_);
}

void PinCodeVerificationV::setBusy(bool busy) {
    busy_ = busy;
    scaffold_->setLoading(busy);
}

void PinCodeVerificationV::setCodeError(bool error) {
    codeError_ = error;
    redraw();
}

// --- verification -----------------------------------------------------------------------------------

void PinCodeVerificationV::_onDone() {
    // While the password dialog is open busy_ is false, so passwordDialog_ is what blocks a second
    // verify() then.
    if (busy_ || passwordDialog_) return;
    detach(verify(), "PinCodeVerificationV::_onDone");
}

Task<> PinCodeVerificationV::verify() {
    const QString code = code_->text().trimmed();
    // Once a token is pending the code has already been accepted, so its length no longer matters
    // and "Confirm" goes straight to the password.
    if (!pendingToken_ && code.size() != PinCodeField::kLength) {
        code_->shake();
        setCodeError(true);
        co_return;
    }
    const PageGuard self(this);
    setBusy(true);
    try {
        if (!pendingToken_) {
            bool decimal = false;
            QString digits;
            // toLongLong() reads Latin digits only, while the field takes digits of any script, so
            // ۱۲۳۴۵۶ is turned into 123456 first.
            for (const QChar c : code) digits.append(c.isDigit() ? QChar(u'0' + c.digitValue()) : c);
            const qint64 number = digits.toLongLong(&decimal, 10);
            if (!decimal) throw AppError(tr("The code must be a number.").toStdString());
            const SmsSignInResult result = co_await Auth::I().signinWithSmsCode(self->phone_, number);
            // The page may have gone during the request, and its members must not be touched then.
            if (!self) co_return;
            // Kept on the page and not in a local variable, so that it survives a cancelled
            // password dialog.
            if (result.requiresPassword()) self->pendingToken_ = result.tempToken;
        }
        if (self->pendingToken_) {
            const bool accepted = co_await self->_completePasswordLogin(*self->pendingToken_);
            if (!accepted) {
                // The token stays: the next "Confirm" asks for the password again without a new code.
                if (self) self->setBusy(false);
                co_return;
            }
        }
        if (!self) co_return;
        // The token has served its purpose; left in place, a later "Confirm" would skip the code
        // check and ask for the password again.
        self->pendingToken_.reset();
        self->setCodeError(false);
        co_await UserNamePrompt::promptForMissingUserName();
        // By the end of the name prompt another page may be in front; popping without the
        // visibility test would remove that one.
        if (self && self->isVisible() && Navigator::canPop()) Navigator::pop();
        if (self) self->setBusy(false);
    } catch (const std::exception& e) {
        // Stored so that the two classifiers and the message builder can each examine the same
        // exception.
        const std::exception_ptr error = std::current_exception();
        const bool wrongCode = self->_isInvalidSmsCodeError(error);
        const bool wrongPassword = self->_isIncorrectPasswordError(error);
        if (self) {
            self->passwordDialog_ = false;
            if (wrongCode) self->code_->shake();
        }
        LogA::w(QStringLiteral("SMS sign-in failed: ") + QString::fromUtf8(e.what()));
        // The toast reports the failure whatever its kind, while the shake and the line under the
        // cells are kept for a refused code.
        Utils::toast(wrongPassword ? detail_pin_code_verification_v::incorrectPassword()
                                         : Utils::generateErrorMessage(error));
        if (self) {
            // Passing the flag, not just true, also clears an old code error when this failure has
            // another cause.
            self->setCodeError(wrongCode);
            self->setBusy(false);
        }
    }
}

// Asks for the password until it is accepted, the user gives up or another failure occurs. True
// means signed in; false means no password was given or the page has gone; failures other than a
// wrong password are thrown on to verify(). The token comes by value, so a reset of pendingToken_
// during the wait does not affect this attempt.
Task<bool> PinCodeVerificationV::_completePasswordLogin(QString tempToken) {
    const PageGuard self(this);
    while (self) {
        // The loading state is lifted while the dialog waits for the user and set again for the
        // request.
        setBusy(false);
        setCodeError(false);
        passwordDialog_ = true;
        std::optional<QString> answer;
        std::exception_ptr dialogFailure;
        try {
            answer = co_await self->_showPasswordDialog();
        } catch (...) {
            // Held back until passwordDialog_ is cleared, so a dialog that fails does not leave
            // "Confirm" blocked.
            dialogFailure = std::current_exception();
        }
        if (self) self->passwordDialog_ = false;
        if (dialogFailure) std::rethrow_exception(dialogFailure);
        if (!self) co_return false;
        // Cancel and a blank answer end the loop alike; verify() keeps the token in that case.
        if (!answer || answer->trimmed().isEmpty()) co_return false;
        self->setBusy(true);
        std::exception_ptr failure;
        try {
            co_await Auth::I().finalizePasswordLogin(answer->trimmed(), tempToken);
            co_return true;
        } catch (...) {
            failure = std::current_exception();
        }
        // Only a wrong password leads to another round with the same token.
        if (!self->_isIncorrectPasswordError(failure)) std::rethrow_exception(failure);
        AppNotice::info(detail_pin_code_verification_v::incorrectPassword(), 2s);
    }
    co_return false;
}

// Builds the dialog and waits for its answer: the password as typed, or none when it was cancelled
// or closed without a result. An empty password does not get this far, because submitPassword()
// keeps the dialog open.
Task<std::optional<QString>> PinCodeVerificationV::_showPasswordDialog() {
    const ColorScheme& s = AppTheme::current();
    auto* card = new DialogCard(16);
    card->setObjectName(QStringLiteral("passwordDialog"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(24, 22, 24, 16);
    column->setSpacing(10);
    column->addWidget(signInLabel(tr("Second password required"), TextStyles::titleLarge, true));
    column->addWidget(signInLabel(tr("SMS code accepted. This account also has a second password set for extra protection.")));
    column->addWidget(signInLabel(tr("Password"), 0, true));
    auto* row = new QHBoxLayout;
    auto* field = new QLineEdit;
    boundTextField(field, TextBounds::shortText);
    field->setObjectName(QStringLiteral("passwordField"));
    field->setPlaceholderText(tr("Enter second password"));
    field->setEchoMode(QLineEdit::Password);
    field->setMinimumHeight(44);
    auto* eye = new QToolButton;
    eye->setObjectName(QStringLiteral("passwordVisibility"));
    eye->setCheckable(true);
    eye->setIconSize({22, 22});
    eye->setIcon(AppIcons::icon(QStringLiteral("visibility"), s[ColorRole::onSurfaceVariant]));
    // The theme is read again on each toggle, since it may have changed after the dialog was
    // built.
    QObject::connect(eye, &QToolButton::toggled, field, [field, eye](bool shown) {
        field->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
        eye->setIcon(AppIcons::icon(shown ? QStringLiteral("visibility_off") : QStringLiteral("visibility"),
                                    AppTheme::current()[ColorRole::onSurfaceVariant]));
    });
    row->addWidget(field, 1);
    row->addWidget(eye);
    column->addLayout(row);
    QLabel* invalid = signInLabel(tr("Password is required for this account"), TextStyles::bodySmall);
    invalid->setObjectName(QStringLiteral("passwordError"));
    invalid->setStyleSheet(QStringLiteral("color: %1;").arg(s[ColorRole::error].name()));
    invalid->hide();
    column->addWidget(invalid);
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    auto* cancel = new AppButton(tr("Cancel"), {}, AppButtonVariant::text);
    cancel->setObjectName(QStringLiteral("passwordCancel"));
    auto* ok = new AppButton(tr("Confirm"), {});
    ok->setObjectName(QStringLiteral("passwordConfirm"));
    // Set after construction because the callback needs the button itself to find the dialog it
    // closes.
    cancel->setOnPressed([cancel] { ModalFrame::finishFrom(cancel, QVariant()); });
    ok->setOnPressed([ok, field, invalid] { detail_pin_code_verification_v::submitPassword(ok, field, invalid); });
    QObject::connect(field, &QLineEdit::returnPressed, ok,
                     [ok, field, invalid] { detail_pin_code_verification_v::submitPassword(ok, field, invalid); });
    actions->addWidget(cancel);
    actions->addWidget(ok);
    column->addLayout(actions);
    const std::optional<QVariant> answer = co_await openSignInDialog(card, field);
    // Cancel finishes with an invalid QVariant, which is treated like no answer at all.
    if (!answer || !answer->isValid()) co_return std::nullopt;
    co_return answer->toString();
}

// A JSON body decides by its messageCode alone. Path and status count only without such a body: a
// 401 from the SMS login with an empty body is a wrong code, but the same 401 with an unrelated
// messageCode is not.
bool PinCodeVerificationV::_isInvalidSmsCodeError(std::exception_ptr error) {
    using namespace detail_pin_code_verification_v;
    const std::optional<Refusal> refusal = refusalOf(std::move(error));
    if (!refusal) return false;
    if (refusal->body) {
        const QString code = entry(*refusal->body, "messageCode").value_or(QString());
        return code == QLatin1String("auth.wrong_code") || code == QLatin1String("auth.invalid_code_format");
    }
    return refusal->path.contains(QLatin1String("/auth/login_with_sms")) && refusal->status == 401;
}

bool PinCodeVerificationV::_isIncorrectPasswordError(std::exception_ptr error) {
    using namespace detail_pin_code_verification_v;
    const std::optional<Refusal> refusal = refusalOf(std::move(error));
    if (!refusal) return false;
    // Computed first because it serves twice: as the condition for looking at the texts, and as
    // the whole answer when there is no JSON body.
    const bool passwordStep = refusal->path.contains(QLatin1String("/auth/finalize_password_login")) && refusal->status == 401;
    if (refusal->body) {
        const QString code = entry(*refusal->body, "messageCode").value_or(QString());
        // These two codes are enough on any path and with any status.
        if (code == QLatin1String("auth.wrong_password") || code == QLatin1String("auth.invalid_password")) return true;
        if (!passwordStep) return false;
        QStringList texts;
        for (const char* key : {"message", "error"})
            if (const std::optional<QString> text = entry(*refusal->body, key)) texts.append(*text);
        // Without a known code, a 401 of the password step still needs the word in its texts:
        // "Invalid Password" matches after lowering the case, "Session expired" does not and is
        // thrown on as another failure.
        return texts.join(QLatin1Char(' ')).toLower().contains(QLatin1String("password"));
    }
    return passwordStep;
}

// --- resend -------------------------------------------------------------------------------------------

void PinCodeVerificationV::_onResend() { detach(resend(), "PinCodeVerificationV::_onResend"); }

// Requests a new code for the same number. The token and the countdown change only after the
// request has succeeded, so a failure leaves the resend button in place for another try.
Task<> PinCodeVerificationV::resend() {
    const PageGuard self(this);
    try {
        co_await Auth::I().reqSmsCode(self->phone_);
        if (!self) co_return;
        self->pendingToken_.reset();  // the next "Confirm" starts a fresh SMS sign-in
        // The tick lowers the value before drawing it, so the first number seen is kResendSeconds
        // - 1.
        remaining_ = kResendSeconds;  // shown at the next tick
    } catch (const HttpError& error) {
        if (error.kind == HttpErrorKind::connectionError) {
            // Uses the "Utils" translation context, so the text is looked up there and not among
            // this page's own.
            Utils::snackbarError(QCoreApplication::translate("Utils", "Connection error"));
            co_return;
        }
        LogA::e(QStringLiteral("SMS code resend failed: ") + QString::fromUtf8(error.what()));
        const Json* body = error.response && error.response->data.is_object() ? &error.response->data : nullptr;
        const std::optional<QString> text = body ? detail_pin_code_verification_v::entry(*body, "error") : std::nullopt;
        // With no "error" text to show, the exception goes on to the detach() in _onResend().
        if (!text) throw;
        Utils::snackbarError(*text);
    }
}

// --- texts and look ---------------------------------------------------------------------------------

void PinCodeVerificationV::retranslate() {
    scaffold_->appBar()->setTitle(tr("Verify Phone Number"));
    heading_->setText(tr("Enter verification code"));
    // The number keeps its left-to-right order inside a Persian or Arabic sentence.
    sentTo_->setText(tr("We sent the verification code to ") + ltrIsolate(Utils::formatPhoneNumber(phone_)));
    // The text is fixed; redraw() alone decides whether it is seen.
    error_->setText(tr("Please enter the correct verification code"));
    resend_->setText(tr("Resend verification code"));
    confirm_->setText(tr("Confirm"));
    support_->setText(tr("Support"));
    redraw();
}

void PinCodeVerificationV::restyle() {
    // Colours go into the style sheets as plain values, so they stay the same until this runs
    // again after a theme change.
    const ColorScheme& s = AppTheme::current();
    QFont heading = heading_->font();
    heading.setPixelSize(TextStyles::titleLarge);
    heading.setWeight(QFont::Bold);
    heading_->setFont(heading);
    sentTo_->setStyleSheet(QStringLiteral("color: %1;").arg(s[ColorRole::onSurfaceVariant].name()));
    error_->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(s[ColorRole::error].name()));
    countdown_->setStyleSheet(QStringLiteral("color: %1; font-size: 16px; font-weight: 600;").arg(s[ColorRole::primary].name()));
}

void PinCodeVerificationV::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    // The countdown's digits depend on the layout direction; redrawing here spares the wait for
    // the next tick.
    if (event->type() == QEvent::LayoutDirectionChange) redraw();
    QWidget::changeEvent(event);
}
