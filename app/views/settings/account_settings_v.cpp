/*
 * Shows the signed-in user's phone number and, below it, a collapsible panel from which the
 * account can be deleted. A press on the delete button goes through the panel's callback to the
 * page, which marks itself busy, finds out whether the user proves the deletion with a password or
 * an SMS code, and then opens the dialog for that kind of proof. The dialog gets two functions,
 * one to request a code and one to submit the proof; both answer with none on success and with an
 * error text otherwise. The page may close during a wait, so a guard is checked before its members
 * are touched again.
 */
#include "views/settings/account_settings_v.h"
#include "platform/page_guard.h"

#include "services/account_deletion.h"
#include "services/auth.h"
#include "services/backend_service.h"
#include "services/user_model.h"
#include "theme/app_theme.h"
#include "utils/app_notice.h"
#include "utils/bidi_isolate.h"
#include "utils/log_a.h"
#include "utils/utils.h"
#include "wids/adaptive.h"
#include "wids/app_button.h"
#include "wids/app_card.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"
#include "platform/registry.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>
#include <typeinfo>

namespace detail_account_settings_v {

// Rethrows the failure to reach its dynamic type, since an exception_ptr cannot be inspected
// directly. The name is the implementation's own spelling and fit for logs only; a null pointer or
// something not derived from std::exception gives "unknown".
QString typeName(std::exception_ptr failure) {
    try {
        // Rethrowing a null exception_ptr is undefined, hence the test.
        if (failure) std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return QString::fromLatin1(typeid(e).name());
    } catch (...) {
    }
    return QStringLiteral("unknown");
}

// A number of blanks alone counts as no number: "  " trims to empty and gives none, just as a
// missing Auth, user or phone does.
std::optional<QString> signedInPhone() {
    Auth* auth = Registry::tryFind<Auth>();
    const auto user = auth ? auth->currentUser() : nullptr;
    if (!user || !user->phone) return std::nullopt;
    const QString phone = user->phone->trimmed();
    return phone.isEmpty() ? std::nullopt : std::optional<QString>(phone);
}

}  // namespace detail_account_settings_v

AccountDangerZone::AccountDangerZone(std::optional<QString> phone, bool busy, std::function<void(QString)> onDelete, QWidget* parent)
    : QWidget(parent), phone_(phone.value_or(QString()).trimmed()), busy_(busy), onDelete_(std::move(onDelete)), body_(new QWidget),
      header_(new QToolButton), warning_(new QLabel) {
    setObjectName(QStringLiteral("account-danger-zone-card"));
    const ColorScheme& s = AppTheme::current();
    auto* frame = new QWidget;
    frame->setObjectName(QStringLiteral("dangerFrame"));
    frame->setStyleSheet(QStringLiteral("#dangerFrame { border: 1px solid %1; border-radius: 12px; }").arg(s[ColorRole::error].name()));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(12, 8, 12, 12);
    header_->setObjectName(QStringLiteral("account-danger-zone"));
    header_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    header_->setCheckable(true);
    header_->setAutoRaise(true);
    header_->setStyleSheet(QStringLiteral("color: %1; text-align: left;").arg(s[ColorRole::error].name()));
    header_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    column->addWidget(header_);
    auto* bodyColumn = new QVBoxLayout(body_);
    bodyColumn->setContentsMargins(0, 8, 0, 0);
    warning_->setWordWrap(true);
    bodyColumn->addWidget(warning_);
    // Created without a label because setBusy at the end of the constructor sets it. The click
    // asks canDelete() again rather than relying on the button's enabled state, and hands on the
    // trimmed number.
    delete_ = new AppButton({}, [this] {
        if (canDelete() && onDelete_) onDelete_(phone_);
    }, AppButtonVariant::primary, QStringLiteral("delete"), true);
    delete_->setObjectName(QStringLiteral("delete-account-button"));
    delete_->setStyleSheet(QStringLiteral("background: %1; color: %2;").arg(s[ColorRole::error].name(), s[ColorRole::onError].name()));
    bodyColumn->addWidget(delete_);
    column->addWidget(body_);
    body_->hide();
    connect(header_, &QToolButton::toggled, this, &AccountDangerZone::setExpanded);
    // Has to come after delete_ is created: it sets the button's enabled state and, through
    // retranslate, the texts of header, warning and button.
    setBusy(busy);
}

// Runs on a language change and also from setBusy, as the button's label depends on busy_ too.
void AccountDangerZone::retranslate() {
    header_->setText(QStringLiteral("⚠ ") + tr("Danger zone") + QLatin1Char('\n') + tr("Account deletion options"));
    warning_->setText(deleteAccountWarningText());
    delete_->setText(busy_ ? QStringLiteral("… ") + tr("Delete account") : tr("Delete account"));
}

void AccountDangerZone::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

// Without a phone number the button stays disabled, busy or not.
bool AccountDangerZone::canDelete() const { return !busy_ && !phone_.isEmpty(); }

void AccountDangerZone::setBusy(bool busy) {
    busy_ = busy;
    delete_->setEnabled(canDelete());
    retranslate();
}

// Reached from the header's toggle or by a direct call, so it also brings the header's checked
// state in line.
void AccountDangerZone::setExpanded(bool expanded) {
    body_->setVisible(expanded);
    updateGeometry();
    // Without the blocker, a direct call that changes the checked state would emit toggled and run
    // this method a second time.
    const QSignalBlocker quiet(header_);
    header_->setChecked(expanded);
}

// Asks isHidden, not isVisible: an expanded body still counts as expanded while the page around it
// is not on screen.
bool AccountDangerZone::isExpanded() const { return !body_->isHidden(); }

AccountSettingsV::AccountSettingsV(QWidget* parent)
    : QWidget(parent), scaffold_(new CScaffold(this)), phoneTitle_(new QLabel), number_(new QLabel) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold_);
    scaffold_->setAppBar(new CAppBar2);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 12, 0, 12);
    column->setSpacing(12);
    const std::optional<QString> phone = detail_account_settings_v::signedInPhone();
    auto* phoneBox = new QWidget;
    auto* phoneColumn = new QVBoxLayout(phoneBox);
    phoneColumn->setContentsMargins(0, 0, 0, 0);
    QFont bold = phoneTitle_->font();
    bold.setBold(true);
    phoneTitle_->setFont(bold);
    phoneColumn->addWidget(phoneTitle_);
    // Remembered so that retranslate replaces the number with "Unknown" only when there is none.
    // The phone is read once, here in the constructor.
    phoneKnown_ = phone.has_value();
    number_->setObjectName(QStringLiteral("account-phone"));
    number_->setTextFormat(Qt::PlainText);
    number_->setLayoutDirection(Qt::LeftToRight);
    number_->setText(ltrIsolate(phone.value_or(QString())));  // left to right inside any paragraph
    phoneColumn->addWidget(number_);
    column->addWidget(new AppCard(phoneBox));
    // The callback holds the guard, not a bare pointer, and does nothing once the page is gone.
    const PageGuard self(this);
    zone_ = new AccountDangerZone(phone, false, [self](QString p) {
        if (self) self->_startDeletion(std::move(p));
    });
    column->addWidget(zone_);
    column->addStretch(1);
    scaffold_->setBody(adaptivePageScroll(content, 840, 720, 720));
    // Needs the app bar in place, since it sets the title there.
    retranslate();
}

void AccountSettingsV::retranslate() {
    scaffold_->appBar()->setTitle(tr("Account management"));
    phoneTitle_->setText(tr("Phone number"));
    if (!phoneKnown_) number_->setText(ltrIsolate(tr("Unknown")));
}

void AccountSettingsV::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

void AccountSettingsV::setBusy(bool busy) {
    busy_ = busy;
    zone_->setBusy(busy);
}

// The busy test stands here alone; startDeletion does not repeat it, so starts from the button
// must come this way.
void AccountSettingsV::_startDeletion(QString phone) {
    if (busy_) return;
    detach(startDeletion(std::move(phone)), "AccountSettingsV::startDeletion");
}

// Takes the phone by value: the coroutine keeps its own copy across the waits, after the caller
// has returned.
Task<> AccountSettingsV::startDeletion(QString phone) {
    const PageGuard self(this);
    setBusy(true);
    const std::optional<DeleteAccountProofKind> kind = co_await _loadProofKind();
    if (!self) co_return;
    // Busy covers only the lookup of the proof kind; it ends before the dialog opens, and on the
    // failure path as well.
    self->setBusy(false);
    if (!kind) {
        Utils::toast(tr("Failed to delete account. Please try again."));
        co_return;
    }
    // A confirmed deletion has signed out and cleaned up already (AccountDeletion), whatever became of
    // this page meanwhile.
    (void)co_await dDeleteAccount(&AccountSettingsV::_requestCode, &AccountSettingsV::_submitDeletion, *kind, phone);
}

// Asks the cloud profile first and falls back to the local user when the read throws or
// "hasPassword" is missing or not a boolean. For example, a profile with "hasPassword": null and a
// local value of true gives password. If neither source knows, the result is none and no kind is
// guessed.
Task<std::optional<DeleteAccountProofKind>> AccountSettingsV::_loadProofKind() {
    try {
        const Json profile = co_await BackendService::I().getCurrentUserProfile();
        // The order matters: the key must be known to exist before it is looked up in a const
        // object, and its type before it is read as a bool.
        if (profile.is_object() && profile.contains("hasPassword") && profile["hasPassword"].is_boolean())
            co_return profile["hasPassword"].get<bool>() ? DeleteAccountProofKind::password : DeleteAccountProofKind::sms;
    } catch (...) {
        // Logs the exception's type without its message, then goes on to the local user.
        LogA::w(QStringLiteral("delete account: profile read failed (") + detail_account_settings_v::typeName(std::current_exception()) +
                QLatin1Char(')'));
    }
    Auth* auth = Registry::tryFind<Auth>();
    const auto user = auth ? auth->currentUser() : nullptr;
    // An unset hasPassword is not the same as false: unset gives none, false gives SMS.
    if (!user || !user->hasPassword) co_return std::nullopt;
    co_return *user->hasPassword ? DeleteAccountProofKind::password : DeleteAccountProofKind::sms;
}

Task<std::optional<QString>> AccountSettingsV::_requestCode() {
    std::exception_ptr failure;
    try {
        co_await BackendService::I().requestAccountDeletionCode();
    } catch (...) {
        failure = std::current_exception();
    }
    // The exception_ptr keeps the exception alive past its handler, so the text can be made from
    // it here.
    if (failure) co_return deleteAccountCodeErrorText(failure);
    co_return std::nullopt;
}

// Three outcomes: an exception gives the text made from it, a plain false gives the general
// failure text, and true gives none, which means deleted.
Task<std::optional<QString>> AccountSettingsV::_submitDeletion(DeleteAccountProof proof) {
    // The deletion and, once the cloud confirms it, the sign-out and clean-up run in the service: they
    // finish even when this page or the dialog has closed meanwhile.
    std::exception_ptr failure;
    bool deleted = false;
    try {
        deleted = co_await AccountDeletion::deleteAccount(std::move(proof));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) co_return deleteAccountErrorText(failure);
    if (!deleted) co_return tr("Failed to delete account. Please try again.");
    co_return std::nullopt;
}
