#include "services/auth.h"

#include "services/cloud_http_client.h"
#include "l10n/app_language.h"
#include "platform/errors.h"
#include "platform/preference_container.h"
#include "platform/preference_store.h"
#include "platform/registry.h"
#include "platform/secure_storage.h"
#include "platform/with_timeout.h"
#include "services/account_generation.h"
#include "services/auth_session_steps.h"
#include "services/backend_service.h"
#include "services/commands_in_flight.h"
#include "services/demo_mode_service.h"
#include "services/device_tasks_service.h"
#include "services/packet_router_memory.h"
#include "services/ws/ws_hub.h"
#include "services/user_name_prompt.h"
#include "utils/log_a.h"

#include <QStringList>

#include <nlohmann/json.hpp>

using namespace std::chrono_literals;

namespace detail_auth {

const QString kUserKey = QStringLiteral("user");
// In the default preference container, outside the keyring: set from the moment a sign-out removes the
// stored sign-in until that removal has succeeded, so that a keyring that refuses it (locked, or its
// service gone) cannot bring the account back at the next start.
const QString kSignedOutKey = QStringLiteral("auth.signed_out");

Task<bool> signedOutMarked() {
    try {
        PreferenceContainer* prefs = co_await PreferenceStore::I().open(PreferenceStore::kDefault);
        const std::optional<Json> mark = prefs->read(kSignedOutKey);
        co_return mark && mark->is_boolean() && mark->get<bool>();
    } catch (const std::exception&) {
        LogA::w(QStringLiteral("Auth: the signed-out mark could not be read"), describeErrorText(std::current_exception()));
    }
    co_return false;
}

// Sets or clears the mark; a failure is logged (the keyring's own removal may still succeed).
Task<> markSignedOut(bool signedOut) {
    try {
        PreferenceContainer* prefs = co_await PreferenceStore::I().open(PreferenceStore::kDefault);
        if (signedOut) co_await prefs->write(kSignedOutKey, Json(true));
        else if (prefs->read(kSignedOutKey)) co_await prefs->remove(kSignedOutKey);
    } catch (const std::exception&) {
        LogA::w(QStringLiteral("Auth: the signed-out mark could not be written"), describeErrorText(std::current_exception()));
    }
}

bool isBlank(const std::optional<QString>& text) { return !text || text->trimmed().isEmpty(); }

bool specialMode() {
    const DemoModeService* demo = Registry::tryFind<DemoModeService>();
    return demo && demo->mode() != AppMode::normal;
}


}  // namespace detail_auth

Auth::Auth(QObject* parent) : QObject(parent) {}

Auth& Auth::I() { return Registry::find<Auth>(); }

std::optional<QString> Auth::registeredUserId() {
    const Auth* auth = Registry::tryFind<Auth>();
    return auth ? auth->currentUserId() : std::nullopt;
}

std::optional<QString> Auth::currentUserId() const {
    if (!user_ || detail_auth::isBlank(user_->uid)) return std::nullopt;
    return user_->uid->trimmed();
}

void Auth::setCurrentUser(std::shared_ptr<UserModel> user) {
    const std::optional<QString> before = currentUserId();
    user_ = std::move(user);
    // Every change of account or mode comes through here (demo and offline have users of their own):
    // the home built for the new user must find nothing of the earlier one in memory.
    if (currentUserId() != before) {
        AccountGeneration::advance();
        forgetAccountMemory();
    }
    emit userChanges(user_);
}

Task<> Auth::init() { co_await _load(); }

Task<> Auth::_load() {
    using namespace detail_auth;
    if (co_await signedOutMarked()) {
        // The last sign-out could not remove the stored sign-in: it stays signed out, and the removal
        // is tried again.
        LogA::w(QStringLiteral("Auth NOT logged in: the last sign-out is not undone"));
        bool removed = false;
        try {
            co_await SecureStorage::remove(kUserKey);
            removed = true;
        } catch (const std::exception&) {
            LogA::w(QStringLiteral("Auth: the stored sign-in still cannot be removed"), describeErrorText(std::current_exception()));
        }
        if (removed) co_await markSignedOut(false);
        co_return;
    }
    // A failure to read secure storage itself fails start-up.
    const std::optional<QString> stored = co_await SecureStorage::read(kUserKey);
    if (!stored) {
        LogA::w(QStringLiteral("Auth NOT logged in"));
        co_return;
    }
    std::optional<UserModel> decoded;
    bool undecodable = false;
    try {
        decoded = UserModel::fromJson(*stored);
    } catch (const std::exception&) {
        undecodable = true;
    }
    if (undecodable) {
        LogA::w(QStringLiteral("Auth cache ignored because it could not be decoded"));
        co_await SecureStorage::remove(kUserKey);
        co_return;
    }
    if (!decoded || !decoded->hasValidSession()) {
        co_await SecureStorage::remove(kUserKey);
        LogA::w(QStringLiteral("Auth cache ignored because it has no valid session"));
        co_return;
    }
    auto user = std::make_shared<UserModel>(std::move(*decoded));
    setCurrentUser(user);
    // The session is valid from here: a failure to apply its language or to prepare the name prompt
    // is logged, and the stored sign-in stays.
    try {
        co_await _applyUserLocale(user);
        co_await _prepareNamePrompt(user, false);
    } catch (const std::exception&) {
        LogA::w(QStringLiteral("Auth restore: a step after the session check failed"), describeErrorText(std::current_exception()));
    }
    LogA::i(QStringLiteral("Auth loaded for ") + user->uid->trimmed());
}

Task<> Auth::_save() {
    // While a sign-out removes the stored entry, a token renewed meanwhile must not write it back.
    if (user_ && !signingOut_) {
        co_await SecureStorage::write(detail_auth::kUserKey, user_->toJson());
        co_await detail_auth::markSignedOut(false);  // the stored sign-in is this session's now
    } else {
        co_await SecureStorage::remove(detail_auth::kUserKey);
    }
}

Task<Json> Auth::reqSmsCode(QString phone, std::shared_ptr<CancelToken> abort) {
    if (DemoModeService::isDemoPhone(phone)) co_return Json(true);
    const QString signature;  // the SMS auto-fill service has no signature on this platform
    co_return co_await BackendService::I().req_sms_code(phone, signature, std::move(abort));
}

UserModel Auth::_requireLoginUser(const Json& reply, const QString& label) {
    std::optional<UserModel> user = UserModel::fromMap(reply);
    if (user && user->hasValidSession()) return std::move(*user);
    QStringList keys;
    if (reply.is_object())
        for (const auto& item : reply.items()) keys.append(QString::fromStdString(item.key()));
    LogA::w(label + QStringLiteral(" returned an incomplete auth response keys=") +
            (reply.is_object() ? QLatin1Char('[') + keys.join(QStringLiteral(", ")) + QLatin1Char(']') : QStringLiteral("null")));
    throw AppError("Invalid login response");
}

Task<std::shared_ptr<const UserModel>> Auth::_completeSignIn(UserModel signedIn) {
    auto user = std::make_shared<UserModel>(std::move(signedIn));
    setCurrentUser(user);
    co_await _applyUserLocale(user);
    co_await _prepareNamePrompt(user, true);
    try {
        co_await updatePushTokenAfterSignIn();
    } catch (const std::exception&) {
        LogA::e(QStringLiteral("user token update error"), describeErrorText(std::current_exception()));
    }
    co_await _save();
    co_return user;
}

Task<SmsSignInResult> Auth::signinWithSmsCode(QString phone, qint64 code) {
    if (DemoModeService::isDemoPhone(phone)) {
        co_await _signinSpecialMode(phone);
        co_return SmsSignInResult::success();
    }
    const SmsLoginResult result = co_await BackendService::I().login_with_sms(phone, code);
    if (result.requiresPassword()) co_return SmsSignInResult::awaitingPassword(*result.tempToken);
    co_await _completeSignIn(_requireLoginUser(result.userData.value_or(Json()), QStringLiteral("SMS login")));
    co_return SmsSignInResult::success();
}

Task<std::shared_ptr<const UserModel>> Auth::finalizePasswordLogin(QString password, QString tempToken) {
    const Json data = co_await BackendService::I().finalize_password_login(password, tempToken);
    co_return co_await _completeSignIn(_requireLoginUser(data, QStringLiteral("password login")));
}

Task<std::shared_ptr<const UserModel>> Auth::signinOfflineMode() {
    co_await DemoModeService::I().enableOfflineMode();
    LogA::i(QStringLiteral("Offline mode enabled"));
    auto user = std::make_shared<UserModel>();
    user->uid = QStringLiteral("offline-user-001");
    user->displayName = QStringLiteral("Offline User");
    user->token = QStringLiteral("nolink-ticket-mock");
    setCurrentUser(user);
    namePromptRequest_ = false;
    co_await _save();
    LogA::i(QStringLiteral("Offline mode login complete for ") + *user->uid);
    co_return user;
}

Task<std::shared_ptr<const UserModel>> Auth::_signinSpecialMode(QString phone) {
    const std::optional<QString> demoPhone = DemoModeService::resolveDemoPhone(phone);
    co_await DemoModeService::I().enableDemoMode();
    LogA::i(QStringLiteral("Demo mode enabled"));
    auto user = std::make_shared<UserModel>();
    user->uid = QStringLiteral("demo-user-001");
    user->displayName = QStringLiteral("Demo User");
    user->phone = demoPhone.value_or(phone);
    user->token = QStringLiteral("show-ticket-mok");
    setCurrentUser(user);
    namePromptRequest_ = false;
    co_await _save();
    LogA::i(QStringLiteral("Special mode login complete for ") + *user->uid);
    co_return user;
}

Task<> Auth::_applyUserLocale(std::shared_ptr<UserModel> user) {
    Json language;
    if (user->locale) language = *user->locale;
    co_await AppLanguage::to().applyAccountLocale(std::move(language));
}

Task<> Auth::_prepareNamePrompt(std::shared_ptr<UserModel> user, bool freshLogin) {
    using namespace detail_auth;
    if (isBlank(user->uid)) {
        namePromptRequest_ = false;
        co_return;
    }
    const bool refreshed = co_await _refreshMissingDisplayName(user);
    if (!freshLogin && isBlank(user->displayName) && !refreshed) {
        namePromptRequest_ = false;
        co_return;
    }
    const QString key = userNamePromptDismissalKey(*user->uid);
    const bool special = specialMode();
    if (freshLogin) {
        namePromptRequest_ = shouldPromptForMissingUserName(user->displayName, true, special);
        try {
            co_await SecureStorage::remove(key);
        } catch (const std::exception&) {
            LogA::w(QStringLiteral("User-name prompt dismissal could not be reset"), describeErrorText(std::current_exception()));
        }
        co_return;
    }
    std::optional<QString> dismissed;
    try {
        dismissed = co_await SecureStorage::read(key);
    } catch (const std::exception&) {
        LogA::w(QStringLiteral("User-name prompt dismissal could not be loaded"), describeErrorText(std::current_exception()));
    }
    namePromptRequest_ = shouldPromptForMissingUserName(user->displayName, false, special, dismissed);
}

Task<bool> Auth::_refreshMissingDisplayName(std::shared_ptr<UserModel> user) {
    using namespace detail_auth;
    if (!isBlank(user->displayName) || specialMode()) co_return true;
    try {
        auto abort = std::make_shared<CancelToken>();
        const Json profile = co_await withTimeout(BackendService::I().getCurrentUserProfile(abort), 3s,
                                                  QStringLiteral("The profile request"), cancelling(abort));
        const std::optional<UserModel> fetched = UserModel::fromMap(profile);
        if (!fetched || fetched->uid != user->uid) {
            LogA::w(QStringLiteral("User profile refresh returned a different user"));
            co_return false;
        }
        if (!isBlank(fetched->displayName)) {
            user->displayName = fetched->displayName->trimmed();
            if (user == user_) {
                refreshUser();
                co_await _save();
            }
        }
        co_return true;
    } catch (const std::exception&) {
        LogA::w(QStringLiteral("User profile refresh failed before name prompt"), describeErrorText(std::current_exception()));
        co_return false;
    }
}

bool Auth::takeNamePromptRequest() {
    const bool requested = namePromptRequest_;
    namePromptRequest_ = false;
    return requested;
}

Task<> Auth::updateDisplayName(QString name) {
    QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) throw std::invalid_argument("Name is required");
    const Json profile = co_await BackendService::I().updateProfileName(trimmed);
    const auto returned = profile.find("name");
    if (returned != profile.end() && returned->is_string()) {
        const QString saved = QString::fromStdString(returned->get<std::string>()).trimmed();
        if (!saved.isEmpty()) trimmed = saved;
    }
    if (user_) user_->displayName = trimmed;
    namePromptRequest_ = false;
    co_await _clearNamePromptDismissal(user_);
    refreshUser();
    co_await _save();
}

Task<> Auth::_clearNamePromptDismissal(std::shared_ptr<const UserModel> user) {
    if (!user || detail_auth::isBlank(user->uid)) co_return;
    try {
        co_await SecureStorage::remove(userNamePromptDismissalKey(*user->uid));
    } catch (const std::exception&) {
        LogA::w(QStringLiteral("User-name prompt dismissal could not be cleared"),
                describeErrorText(std::current_exception()));
    }
}

Task<> Auth::dismissNamePrompt() {
    namePromptRequest_ = false;
    if (!user_ || detail_auth::isBlank(user_->uid)) co_return;
    try {
        co_await SecureStorage::write(userNamePromptDismissalKey(*user_->uid), QStringLiteral("1"));
    } catch (const std::exception&) {
        LogA::w(QStringLiteral("User-name prompt dismissal could not be saved"),
                describeErrorText(std::current_exception()));
    }
}

Task<> Auth::signOut() {
    LogA::i(QStringLiteral("Auth.signOut: starting"));
    // From here on nothing started for the account lands: a login, a command or a list rebuild that
    // answers during or after the sign-out writes and shows nothing.
    std::exception_ptr failure;
    LocalCredentialRoutes localRoutes = localCredentialRoutesForSignOut();  // the hub's reset forgets them
    AccountGeneration::advance();
    if (CommandsInFlight* commands = Registry::tryFind<CommandsInFlight>()) commands->clear();
    try {
        co_await clearPendingClaimsForSignOut();
        DemoModeService* demo = Registry::tryFind<DemoModeService>();
        if (demo && demo->mode() != AppMode::normal) {
            LogA::i(QStringLiteral("Auth.signOut: disabling special mode (") + appModeName(demo->mode()) + QLatin1Char(')'));
            co_await demo->disableSpecialMode();
        }
        LogA::i(QStringLiteral("Auth.signOut: mode after disable = ") + appModeName(demo ? demo->mode() : AppMode::normal));
        LogA::i(QStringLiteral("Auth.signOut: resetting WsHub"));
        co_await resetHubForSignOut();
        LogA::i(QStringLiteral("Auth.signOut: WsHub reset complete, _initialized should be false"));
        // The platform's external account sign-in client: none exists here, so there is nothing to sign out.
    } catch (...) {
        failure = std::current_exception();
    }
    // Whatever failed above, the session ends here and its token leaves secure storage; nothing the
    // router or the device tasks remember of the account stays for the next one.
    if (DeviceTasksService* tasks = Registry::tryFind<DeviceTasksService>()) tasks->stop();
    if (PacketRouterMemory* memory = Registry::tryFind<PacketRouterMemory>()) memory->reset();
    // The modules' local tokens and passwords are the account's too: the next account on this
    // computer must never send one of them.
    try {
        co_await forgetLocalCredentialsForSignOut(std::move(localRoutes));
    } catch (...) {
        if (!failure) failure = std::current_exception();
    }
    // The stored entry goes before anyone hears that the user is gone: a sign-out that looks done
    // never leaves a session that the next start would restore.
    signingOut_ = true;
    co_await detail_auth::markSignedOut(true);
    bool removed = false;
    try {
        co_await SecureStorage::remove(detail_auth::kUserKey);
        removed = true;
    } catch (...) {
        if (!failure) failure = std::current_exception();
    }
    if (removed) co_await detail_auth::markSignedOut(false);
    signingOut_ = false;
    setCurrentUser(nullptr);
    namePromptRequest_ = false;
    LogA::i(QStringLiteral("Auth.signOut: complete"));
    if (failure) std::rethrow_exception(failure);
}

Task<> Auth::updateToken(QString token) {
    if (user_) user_->token = token;
    co_await _save();
}

Task<> Auth::updateLocale(Json language) {
    const std::optional<QString> normalized = normalizeAccountLocale(language);
    if (!normalized) throw std::invalid_argument("Unsupported language");
    AppLanguage& theme = AppLanguage::to();
    const std::optional<QString> previous = theme.locale();
    co_await theme.applyAccountLocale(Json(*normalized));
    if (!user_ || detail_auth::specialMode()) co_return;
    const std::shared_ptr<UserModel> user = user_;
    const AccountGeneration::Mark account = AccountGeneration::mark();
    std::exception_ptr failure;
    try {
        const Json profile = co_await BackendService::I().updateProfileLocale(*normalized);
        const QString stored = normalizeAccountLocale(profile.value("locale", Json())).value_or(*normalized);
        user->locale = stored;
        refreshUser();
        co_await _save();
        co_await theme.applyAccountLocale(Json(stored));
    } catch (...) {
        failure = std::current_exception();
    }
    // The language goes back only for the account that asked: the next one keeps its own.
    if (failure && account.isCurrent()) co_await theme.applyAccountLocale(Json(previous.value_or(QStringLiteral("en"))));
    if (failure) std::rethrow_exception(failure);
}
