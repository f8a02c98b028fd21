/*
 * Logs in to modules over their local HTTP interface, keeps the resulting tokens and passwords,
 * and hands tokens to requests and websockets. A login passes a route check, sends the password,
 * tries the issued token with config.get and compares the id the module reports before anything is
 * stored. Storage work runs one step at a time under storageChain_, with cache_ in front of it. An
 * account mark, taken when an operation starts, stops it from storing after the account has
 * changed. Sign-out empties memory and puts the keys on a purge list that is retried until storage
 * lets them go.
 */
#include "services/local_auth_service.h"

#include "platform/errors.h"
#include "platform/json_read.h"
#include "platform/navigator.h"
#include "platform/clock.h"
#include "platform/preference_container.h"
#include "platform/preference_store.h"
#include "platform/registry.h"
#include "platform/secure_storage.h"
#include "services/cloud_http_client.h"
#include "services/module_http_client.h"
#include "services/rpc_reply.h"
#include "services/ws/ws_hub.h"
#include "services/ws/local_actor_access_policy.h"
#include "services/ws/remote_account_access.h"
#include "services/ws/websocket_auto.h"
#include "utils/log_a.h"
#include "utils/app_notice.h"

#include <QUrl>
#include <QUrlQuery>

#include <nlohmann/json.hpp>

namespace detail_local_auth_service {

const QString kLocalAuthTag = QStringLiteral("[LocalAuth] ");

// An error without a response does not count as a refusal, so a connection failure travels on as
// an exception and is not mistaken for a wrong password.
bool isLoginRefusal(const HttpError& error) {
    return error.response && (error.response->status == 401 || error.response->status == 403);
}

// The dialog's notices: 2 s, or 4 s when `isLong`.
void passwordNotice(const QString& text, bool isLong = false) {
    using namespace std::chrono_literals;
    AppNotice::info(text, isLong ? 4000ms : 2000ms);
}

// Narrower than isLoginRefusal: a 403 is no challenge, so setPassword passes it on instead of
// trying to unlock.
bool isPasswordChallenge(const HttpError& error) { return error.response && error.response->status == 401; }

Json localAuthCall(const char* method, Json params) { return Json::object({{"method", method}, {"params", std::move(params)}}); }

// The pointer leads into `reply`, which must outlive it. Null covers a reply that is no object,
// missing "params" and "params" of another type.
const Json* replyParams(const Json& reply) {
    if (!reply.is_object()) return nullptr;
    const auto params = reply.find("params");
    return params != reply.end() && params->is_object() ? &*params : nullptr;
}

}  // namespace detail_local_auth_service

using namespace detail_local_auth_service;

LocalAuthService& LocalAuthService::I() { return Registry::find<LocalAuthService>(); }

// Gives ids one form, so that comparisons and storage keys agree: " ivra-1234 " and "1234" both
// become "1234". Text with nothing left, such as "ivra-" alone, counts as no id at all.
std::optional<QString> LocalAuthService::normalizeMid(const std::optional<QString>& mid) {
    if (!mid) return std::nullopt;
    QString id = mid->trimmed();
    const qsizetype prefix = id.indexOf(QLatin1String("ivra-"));
    if (prefix >= 0) id.remove(prefix, 5);
    if (id.isEmpty()) return std::nullopt;
    return id;
}

// With an id the host plays no part, so the token stays reachable when the module changes its
// address: id "ivra-1234" at host "lamp" gives "localAuthToken.mid.1234", while no id gives
// "localAuthToken.lamp". passwordKey follows the same pattern.
QString LocalAuthService::tokenKey(const QString& host, const std::optional<QString>& mid) {
    const std::optional<QString> id = normalizeMid(mid);
    return id ? QStringLiteral("localAuthToken.mid.") + *id : QStringLiteral("localAuthToken.") + host;
}

QString LocalAuthService::passwordKey(const QString& host, const std::optional<QString>& mid) {
    const std::optional<QString> id = normalizeMid(mid);
    return id ? QStringLiteral("localAuthPassword.mid.") + *id : QStringLiteral("localAuthPassword.") + host;
}

// Asks for the hub's present knowledge and waits for nothing, so the answer holds for the code
// that follows up to its next co_await. No hub or no verified address means false. `mid` must
// already be normalized.
bool LocalAuthService::routeVerified(const QString& host, const QString& mid) {
    const WsHub* hub = Registry::tryFind<WsHub>();
    if (!hub) return false;
    const std::optional<QString> ip = hub->verifiedLocalIpFor(mid);
    return ip && *ip == host.trimmed();
}

bool LocalAuthService::credentialRouteHolds(CredentialRoute rule, LocalCredential credential, const QString& host,
                                            const std::optional<QString>& mid, const LocalPeerAnswer* asked) {
    // An issued token has just come from the peer it returns to, so it needs no proof of the
    // module's identity.
    if (rule == CredentialRoute::issued) return true;
    const std::optional<QString> id = normalizeMid(mid);
    // A password typed for an address the user named, with no module to prove there.
    if (!id) return rule == CredentialRoute::asked && credential == LocalCredential::typedPassword;
    const WsHub* hub = Registry::tryFind<WsHub>();
    if (!hub) return false;
    // The peer's answer is passed on only under the `asked` rule; under `verified` the hub decides
    // without it, even if a caller supplied one.
    return hub->localCredentialMayGo(credential, host, *id, rule == CredentialRoute::asked ? asked : nullptr);
}

// Turns a refusal into an exception of its own type, which lets callers tell a credential that was
// never sent from one the module rejected.
void LocalAuthService::requireCredentialRoute(CredentialRoute rule, LocalCredential credential, const QString& host,
                                              const std::optional<QString>& mid, const LocalPeerAnswer* asked) {
    if (credentialRouteHolds(rule, credential, host, mid, asked)) return;
    const QString id = normalizeMid(mid).value_or(QStringLiteral("?"));
    LogA::w(kLocalAuthTag + QStringLiteral("credential withheld: ") + id + QStringLiteral(" is not proved at ") + host);
    throw CredentialRouteError(("No proved local route of " + id + " at " + host).toStdString());
}

// nullopt means nobody could be asked, and is no error here: the check in post decides what that
// means. With no module named a typed password still passes there; with an id but no hub it is
// withheld.
Task<std::optional<LocalPeerAnswer>> LocalAuthService::askPeer(QString host, std::optional<QString> mid) {
    const std::optional<QString> id = normalizeMid(mid);
    WsHub* hub = Registry::tryFind<WsHub>();
    if (!id || !hub) co_return std::nullopt;
    co_return co_await hub->askLocalPeer(host.trimmed(), *id);
}

// ---- secure storage ----------------------------------------------------------------------------

Task<std::optional<QString>> LocalAuthService::readFromStorage(QString key) {
    // The guard lives to the end of the function, so no write, delete or purge can slip in between
    // the look at purge_ and the read from storage.
    const AsyncLock::Guard guard = co_await storageChain_.lock();
    co_await loadPurgeLocked();
    // What a sign-out could not delete belongs to an account that has gone: it reads as absent.
    if (purge_.contains(key)) co_return std::nullopt;
    co_return co_await SecureStorage::read(std::move(key));
}

// Must run with storageChain_ held, as both callers do. The first storage read or sign-out of a
// run triggers it, and later calls return at once.
Task<> LocalAuthService::loadPurgeLocked() {
    if (purgeLoaded_) co_return;
    purgeLoaded_ = true;
    try {
        PreferenceContainer* prefs = co_await PreferenceStore::I().open(PreferenceStore::kDefault);
        const std::optional<Json> stored = prefs->read(kPurgePreference);
        if (stored && stored->is_array())
            for (const Json& key : *stored)
                if (key.is_string()) purge_.insert(QString::fromStdString(key.get<std::string>()));
    } catch (const std::exception& error) {
        LogA::w(kLocalAuthTag + QStringLiteral("the purge list could not be read: ") + QString::fromUtf8(error.what()));
    }
    // Keys left over from an earlier run mean a sign-out that did not finish, so its deletes are
    // taken up again from here.
    if (!purge_.isEmpty()) schedulePurgeRetry();
}

// Stores the whole set each time, or drops the preference once the set is empty. A failure is only
// logged: the list in memory still hides the keys and drives the retries for this run.
Task<> LocalAuthService::savePurge() {
    try {
        PreferenceContainer* prefs = co_await PreferenceStore::I().open(PreferenceStore::kDefault);
        if (purge_.isEmpty()) {
            if (prefs->read(kPurgePreference)) co_await prefs->remove(kPurgePreference);
        } else {
            Json keys = Json::array();
            for (const QString& key : std::as_const(purge_)) keys.push_back(key.toStdString());
            co_await prefs->write(kPurgePreference, std::move(keys));
        }
    } catch (const std::exception& error) {
        LogA::w(kLocalAuthTag + QStringLiteral("the purge list could not be saved: ") + QString::fromUtf8(error.what()));
    }
}

Task<> LocalAuthService::purgeLocked() {
    // A copy, because the loop takes keys out of purge_ as it goes and suspends on each delete;
    // iterating over purge_ itself would not survive that.
    const QSet<QString> keys = purge_;
    for (const QString& key : keys) {
        bool removed = false;
        try {
            co_await SecureStorage::remove(key);
            removed = true;
        } catch (const std::exception&) {
            // kept for the next try; the others go on
        }
        if (removed) purge_.remove(key);
        // Cached as absent even when the delete was refused, so that a read gets no credential of
        // the account that has gone.
        cache_.insert(key, std::nullopt);
    }
    // The index is cleared only when no key is left over. Until then it keeps naming entries that
    // may still be in secure storage.
    if (purge_.isEmpty()) {
        try {
            co_await written_.clear();
        } catch (const std::exception&) {
            // the index names keys that are gone: a later sign-out deletes them again, harmlessly
        }
    }
    co_await savePurge();
}

// Waits the current delay and doubles it for the next time, up to kLastPurgeRetry: a first delay
// of d is followed by 2d, then 4d. Cancelling the old timer keeps at most one retry pending.
void LocalAuthService::schedulePurgeRetry() {
    const std::chrono::milliseconds delay = purgeDelay_;
    purgeDelay_ = std::min(purgeDelay_ * 2, kLastPurgeRetry);
    purgeTimer_.cancel();
    purgeTimer_ = Clock::I().after(delay, timerContext_.get(), [this] { detach(retryPurge(), "LocalAuthService::retryPurge"); });
}

Task<> LocalAuthService::retryPurge() {
    const AsyncLock::Guard guard = co_await storageChain_.lock();
    // Looked at again under the lock: while this waited, a sign-out may have finished the job or a
    // write may have taken the last key off the list.
    if (purge_.isEmpty()) co_return;
    co_await purgeLocked();
    if (purge_.isEmpty()) {
        purgeDelay_ = kFirstPurgeRetry;
        LogA::i(kLocalAuthTag + QStringLiteral("the credentials of the signed-out account are removed"));
    } else {
        LogA::w(kLocalAuthTag + QStringLiteral("%1 credential keys still refused by secure storage").arg(purge_.size()));
        schedulePurgeRetry();
    }
}

Task<std::optional<QString>> LocalAuthService::read(QString key) {
    // A cached nullopt is an answer too: a key known to be absent does not go to storage again.
    if (const auto cached = cache_.constFind(key); cached != cache_.constEnd()) co_return *cached;
    // Someone is already reading this key, so the caller shares that result, or its failure,
    // instead of queueing a second storage read.
    if (const auto pending = pending_.value(key)) {
        const std::optional<QString> shared = co_await Completion<std::optional<QString>>::wait(pending);
        co_return shared;
    }
    auto completion = std::make_shared<Completion<std::optional<QString>>>();
    pending_.insert(key, completion);
    try {
        const std::optional<QString> value = co_await readFromStorage(key);
        // A write or delete that ended meanwhile knows better.
        if (!cache_.contains(key)) cache_.insert(key, value);
        completion->succeed(value);
    } catch (...) {
        // Everyone waiting gets the same exception. Nothing is cached, so the next read asks
        // storage again.
        completion->fail(std::current_exception());
    }
    if (pending_.value(key) == completion) pending_.remove(key);
    co_return co_await Completion<std::optional<QString>>::wait(completion);
}

Task<std::optional<QString>> LocalAuthService::readNonEmpty(QString key) {
    const std::optional<QString> value = co_await read(std::move(key));
    if (!value || value->isEmpty()) co_return std::nullopt;
    co_return value;
}

// `account` has to be marked when the whole operation begins. A mark taken here would belong to
// whichever account is current by now, and the check below could no longer notice a change. The
// cache takes the value only after storage has accepted it.
Task<> LocalAuthService::write(QString key, QString value, AccountGeneration::Mark account) {
    try {
        const AsyncLock::Guard guard = co_await storageChain_.lock();
        // Checked on the chain: a sign-out's purge queued before this write has run by now.
        account.require();
        co_await written_.note(key);  // noted first: a key in the keyring is always one sign-out finds
        co_await SecureStorage::write(key, value);
        // The key holds this account's credential now: no pending purge may take it.
        if (purge_.remove(key)) co_await savePurge();
    } catch (...) {
        cache_.remove(key);  // the stored value is unknown now: read it again next time
        throw;
    }
    cache_.insert(key, value);
}

Task<> LocalAuthService::remove(QString key) {
    try {
        const AsyncLock::Guard guard = co_await storageChain_.lock();
        co_await SecureStorage::remove(key);
    } catch (...) {
        cache_.remove(key);
        throw;
    }
    // The absence is cached, so the next read of this key is answered without touching storage.
    cache_.insert(key, std::nullopt);
}

// ---- tokens ------------------------------------------------------------------------------------

Task<std::optional<QString>> LocalAuthService::tokenForHost(QString host, std::optional<QString> mid) {
    const std::optional<QString> id = normalizeMid(mid);
    if (!id) {
        // Only a token this run's login obtained for the host, and only while the hub vouches that
        // the module it was issued for is still the one at that address.
        const auto memory = hostTokens_.constFind(host);
        if (memory != hostTokens_.constEnd() && routeVerified(host, memory->mid)) co_return memory->token;
        co_return std::nullopt;
    }
    // The marker ties one module to one host, for example "1234@lamp". It records that this module
    // is living on a token stored under the host, which
    // promoteLegacyCredentialsAfterIdentityVerification may then move to the module's own key.
    const QString marker = *id + QLatin1Char('@') + host;
    const std::optional<QString> token = co_await readNonEmpty(tokenKey(host, id));
    if (token) {
        // The module has a token of its own, so there is nothing left to promote.
        legacyMarkers_.remove(marker);
        co_return token;
    }
    if (routeVerified(host, *id)) {
        const std::optional<QString> legacy = co_await readNonEmpty(tokenKey(host, std::nullopt));
        if (legacy) {
            // Keeps the token itself and not just a flag, so that the promotion can notice if the
            // stored one was replaced in between.
            legacyMarkers_.insert(marker, *legacy);
            co_return legacy;
        }
    }
    legacyMarkers_.remove(marker);
    co_return std::nullopt;
}

// Without a token the map is empty and no error is raised: the request still goes out, and the
// module's reply decides. setPassword depends on this to reach its unlock step.
Task<QHash<QByteArray, QByteArray>> LocalAuthService::headersForHost(QString host, std::optional<QString> mid) {
    QHash<QByteArray, QByteArray> headers;
    const std::optional<QString> token = co_await tokenForHost(std::move(host), std::move(mid));
    if (token && !token->isEmpty()) headers.insert(kTokenHeader, token->toUtf8());
    co_return headers;
}

// The token travels twice, as the query item "lt" and as a header. Items already in the query are
// kept, so "a=1" becomes "a=1&lt=token". The returned url then contains a credential and must stay
// out of logs.
Task<LocalWebSocketAuth> LocalAuthService::prepareWebSocketAuth(QString url, QString host, std::optional<QString> mid) {
    const std::optional<QString> token = co_await tokenForHost(host, mid);
    if (!token || token->isEmpty()) {
        LocalWebSocketAuth plain;
        plain.url = std::move(url);
        co_return plain;
    }
    QUrl address(url);
    QUrlQuery query(address);
    query.addQueryItem(QStringLiteral("lt"), *token);
    address.setQuery(query);
    LocalWebSocketAuth prepared{address.toString(QUrl::FullyEncoded), {}};
    prepared.headers.insert(kTokenHeader, token->toUtf8());
    co_return prepared;
}

// Works only after tokenForHost has left a marker for this module and host; otherwise it returns
// without touching storage.
Task<> LocalAuthService::promoteLegacyCredentialsAfterIdentityVerification(QString host, QString mid) {
    const std::optional<QString> id = normalizeMid(mid);
    if (!id) co_return;
    const QString marker = *id + QLatin1Char('@') + host;
    const auto marked = legacyMarkers_.constFind(marker);
    if (marked == legacyMarkers_.constEnd()) co_return;
    const QString markedToken = *marked;
    // Removed before the first wait, so a second call running meanwhile finds no marker and does
    // not repeat the move. The token had to be copied out first, since removing the entry
    // invalidates the iterator.
    legacyMarkers_.remove(marker);

    const AccountGeneration::Mark account = AccountGeneration::mark();
    const std::optional<QString> hostToken = co_await read(tokenKey(host, std::nullopt));
    // The token under the host is no longer the one this module was using, so it may belong to
    // something else and stays where it is.
    if (hostToken != markedToken) co_return;
    const std::optional<QString> moduleToken = co_await readNonEmpty(tokenKey(host, id));
    // Credentials the module already has under its own id win over those from the host; the same
    // holds for the password below.
    if (!moduleToken) co_await write(tokenKey(host, id), markedToken, account);
    const std::optional<QString> password = co_await readNonEmpty(passwordKey(host, std::nullopt));
    if (password) {
        const std::optional<QString> modulePassword = co_await readNonEmpty(passwordKey(host, id));
        if (!modulePassword) co_await write(passwordKey(host, id), *password, account);
    }
    // The host entries go last. If a write above throws, they are still in storage and nothing is
    // lost.
    co_await remove(tokenKey(host, std::nullopt));
    co_await remove(passwordKey(host, std::nullopt));
}

// ---- module calls ------------------------------------------------------------------------------

Task<Json> LocalAuthService::post(QString host, Json request, QHash<QByteArray, QByteArray> headers, const Outgoing& outgoing) {
    // Checked here, outside the coroutine that sends (so the refusal is no throw before a coroutine's
    // first wait); the caller awaits the send at once, with nothing awaited in between.
    requireCredentialRoute(outgoing.rule, outgoing.credential, host, outgoing.mid, outgoing.asked ? &*outgoing.asked : nullptr);
    return send(std::move(host), std::move(request), std::move(headers));
}

// Makes no route check of its own; a request that carries a credential has to come through post.
Task<Json> LocalAuthService::send(QString host, Json request, QHash<QByteArray, QByteArray> headers) {
    HttpRequest http;
    http.method = QByteArrayLiteral("POST");
    http.target = moduleRpcUrl(host).toString();
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) http.headers.insert(it.key().toLower(), it.value());
    http.body = std::move(request);
    http.extras["redactBody"] = true;  // passwords and tokens: never logged
    const HttpResponse response = co_await ModuleHttpClient::I().client().fetch(std::move(http));
    co_return response.data;
}

Task<std::optional<Json>> LocalAuthService::postUnlessRefused(QString host, Json request,
                                                            QHash<QByteArray, QByteArray> headers, Outgoing outgoing) {
    std::optional<Json> reply;
    try {
        reply = co_await post(std::move(host), std::move(request), std::move(headers), outgoing);
    } catch (const HttpError& error) {
        // 401 and 403 become an empty result. Other HTTP errors pass on, and so does the
        // CredentialRouteError of a request that was held back.
        if (!isLoginRefusal(error)) throw;
    }
    co_return reply;
}

// False covers both a rejected password and one that was withheld. Other failures, such as a lost
// connection, still throw.
Task<bool> LocalAuthService::login(QString host, QString password, std::optional<QString> mid) {
    // The password the user has just typed goes only to the module the dialog names, proved at the
    // moment it is sent; held back, nothing was sent and the device there is not that module.
    bool accepted = false;
    try {
        accepted = co_await loginVia(std::move(host), std::move(password), std::move(mid), CredentialRoute::asked,
                                     LocalCredential::typedPassword, AccountGeneration::mark());
    } catch (const CredentialRouteError&) {
        accepted = false;
    }
    co_return accepted;
}

// False stands for a refused login, a failed reply, a missing token, a module that does not tell
// its id, or one that is not the expected module. Nothing is stored in any of these cases.
Task<bool> LocalAuthService::loginVia(QString host, QString password, std::optional<QString> mid, CredentialRoute rule,
                                      LocalCredential credential, AccountGeneration::Mark account) {
    const std::optional<QString> expected = normalizeMid(mid);
    Outgoing outgoing{rule, credential, mid, std::nullopt};
    // Asked directly before the password would leave, so that the proof is fresh; the answer
    // travels in `outgoing` to the check in post.
    if (rule == CredentialRoute::asked) outgoing.asked = co_await askPeer(host, mid);
    account.require();  // a password of the account that has gone goes nowhere
    const Json request = localAuthCall("local_auth.login", Json::object({{"password", password}}));
    const QHash<QByteArray, QByteArray> noToken;
    const std::optional<Json> reply = co_await postUnlessRefused(host, request, noToken, outgoing);
    if (!reply) co_return false;
    const Json* params = replyParams(*reply);
    if (rpcReplyFailed(*reply) || !params) co_return false;
    const std::optional<QString> token = jsonLooseText(jsonField(*params, "token"));
    if (!token || token->isEmpty()) co_return false;

    // One harmless call with the new token serves two ends: it shows that the module accepts the
    // token, and its reply names the id the credentials will be filed under.
    const Json probe = localAuthCall("config.get", Json::object());
    QHash<QByteArray, QByteArray> withToken;
    withToken.insert(kTokenHeader, token->toUtf8());
    // The token the peer has just issued goes back to that peer only.
    const Outgoing issued{CredentialRoute::issued, LocalCredential::token, mid, std::nullopt};
    const std::optional<Json> config = co_await postUnlessRefused(host, probe, withToken, issued);
    if (!config) co_return false;
    const Json* configParams = replyParams(*config);
    const std::optional<QString> ownId =
        configParams ? normalizeMid(jsonLooseText(jsonField(*configParams, "mid"))) : std::nullopt;
    if (!ownId) co_return false;
    // With "1234" expected and "5678" reported, the login fails even though the password was
    // accepted, so the credentials of one module never end up under the id of another.
    if (expected && *expected != *ownId) {
        LogA::w(kLocalAuthTag + QStringLiteral("the module at ") + host + QStringLiteral(" is not ") + *expected);
        co_return false;
    }

    // A login that named no module stores for the module's own id only where the hub has verified
    // that id at this host: another device could claim any id.
    account.require();
    if (expected || routeVerified(host, *ownId)) {
        co_await write(tokenKey(host, ownId), *token, account);
        if (!password.isEmpty()) co_await write(passwordKey(host, ownId), password, account);
    }
    // Checked again because the writes above may have waited while the account changed, and the
    // map below has no check of its own.
    account.require();
    // Kept together with the reported id even if the hub has not verified it yet; tokenForHost
    // hands the token out only once it has.
    if (!expected) hostTokens_.insert(host, HostToken{*token, *ownId});
    // This login replaces the token the marker remembers, so the old one must not be promoted any
    // more.
    legacyMarkers_.remove(*ownId + QLatin1Char('@') + host);
    co_return true;
}

Task<bool> LocalAuthService::refreshTokenFromSavedPassword(QString host, std::optional<QString> mid,
                                                           bool allowLegacyHostPassword) {
    // Marked before the first password is read, so a password of this account cannot be sent or
    // stored after a switch to another.
    const AccountGeneration::Mark account = AccountGeneration::mark();
    const std::optional<QString> id = normalizeMid(mid);
    QList<QString> candidates;
    // Without an id there are no candidates, and the result is false without any request.
    if (id) {
        const std::optional<QString> saved = co_await readNonEmpty(passwordKey(host, id));
        if (saved) candidates.append(*saved);
        // A password saved under the host goes only to a module whose identity is verified there.
        if (allowLegacyHostPassword && routeVerified(host, *id)) {
            const std::optional<QString> legacy = co_await readNonEmpty(passwordKey(host, std::nullopt));
            // The same password under both keys is tried once: repeating it would only earn a
            // second refusal.
            if (legacy && !candidates.contains(*legacy)) candidates.append(*legacy);
        }
    }
    for (const QString& password : candidates) {
        // Asked again for each one, at the moment it would go; held back, nothing was sent.
        bool accepted = false;
        bool withheld = false;
        try {
            accepted = co_await loginVia(host, password, id, CredentialRoute::asked, LocalCredential::savedPassword, account);
        } catch (const CredentialRouteError&) {
            withheld = true;
        }
        // Ends the loop instead of trying the next password, which would go to the same address
        // under the same doubt.
        if (withheld) co_return false;
        if (accepted) co_return true;
    }
    co_return false;
}

Task<bool> LocalAuthService::unlock(QString host, std::optional<QString> mid, std::optional<QString> label,
                                    bool allowLegacyHostPassword) {
    // Only a false answer leads to the dialog. An exception, such as an unreachable module, leaves
    // unlock here, since asking the user for a password would not help.
    const bool refreshed = co_await refreshTokenFromSavedPassword(host, mid, allowLegacyHostPassword);
    if (refreshed) co_return true;
    const bool accepted = co_await _passwordDialog(std::move(host), std::move(mid), std::move(label));
    co_return accepted;
}

Task<> LocalAuthService::setPassword(QString host, QString password, std::optional<QString> mid,
                                     std::optional<QString> label) {
    if (password.size() > kMaxPasswordLength) throw InvalidArgumentError(tr("Local password is too long").toStdString());
    const Json request = localAuthCall("local_auth.set_password", Json::object({{"password", password}, {"wp", password}}));
    // The new password and the token go only over the hub's verified route of the module, checked
    // when each request leaves (the route may have changed while a dialog was open).
    // Named, not a temporary of the awaited call: this compiler destroys such a temporary twice when
    // the call throws.
    const Outgoing outgoing{CredentialRoute::verified, LocalCredential::typedPassword, mid, std::nullopt};
    const AccountGeneration::Mark account = AccountGeneration::mark();
    Json reply;
    // The error is carried out of the handler because C++ allows no co_await inside a catch block,
    // and the unlock has to wait. The flags `withheld` and `notThere` elsewhere serve the same
    // purpose.
    std::exception_ptr unauthorized;
    try {
        const QHash<QByteArray, QByteArray> headers = co_await headersForHost(host, mid);
        reply = co_await post(host, request, headers, outgoing);
    } catch (const HttpError& error) {
        if (!isPasswordChallenge(error)) throw;
        unauthorized = std::current_exception();
    }
    if (unauthorized) {
        // HTTP 401: one unlock, then the change once more, whose outcome is final.
        const bool unlocked = co_await unlock(host, mid, label);
        if (!unlocked) std::rethrow_exception(unauthorized);
        // Built anew, because the unlock has stored a fresh token and the earlier headers hold the
        // one that was refused.
        const QHash<QByteArray, QByteArray> headers = co_await headersForHost(host, mid);
        reply = co_await post(host, request, headers, outgoing);
    }
    if (rpcReplyFailed(reply)) throw AppError(tr("Local password update failed").toStdString());
    // An empty new password leaves nothing to log in with, so the stored token and password are
    // dropped and the change ends here.
    if (password.isEmpty()) {
        co_await clearCredentialsForHost(host, mid);
        co_return;
    }
    // The module took the new password; a login with it that fails is a failed change for the user.
    const bool loggedIn =
        co_await loginVia(host, password, mid, CredentialRoute::verified, LocalCredential::typedPassword, account);
    if (!loggedIn) throw AppError("the login with the new local password failed");
}

// Removes one pair of keys: the module's when an id is given, otherwise the host's. The token in
// hostTokens_ goes with the latter, as it came from a login that named no module.
Task<> LocalAuthService::clearCredentialsForHost(QString host, std::optional<QString> mid) {
    if (!normalizeMid(mid)) hostTokens_.remove(host);
    co_await remove(tokenKey(host, mid));
    co_await remove(passwordKey(host, mid));
}

// ---- the password dialog -----------------------------------------------------------------------

QString LocalAuthService::dialogTargetLabel(const QString& host, const std::optional<QString>& mid,
                                            const std::optional<QString>& label) {
    const std::optional<QString> id = normalizeMid(mid);
    // For id 1234, the label "Kitchen" gives "Kitchen (1234)", "Kitchen 1234" stays as it is
    // because the id is already in it, and a blank label gives "Device 1234".
    const QString name = label ? label->trimmed() : QString();
    if (!name.isEmpty()) {
        if (id && !name.contains(*id)) return name + QStringLiteral(" (") + *id + QLatin1Char(')');
        return name;
    }
    if (id) return QStringLiteral("Device ") + *id;  // the same word in every language
    return host;
}

QString LocalAuthService::dialogDetails(const QString& host, const std::optional<QString>& mid) {
    const std::optional<QString> id = normalizeMid(mid);
    QStringList parts;
    if (id) parts << QStringLiteral("ID: ") + *id;
    parts << QStringLiteral("IP: ") + host;
    return parts.join(QStringLiteral(" | "));
}

Task<bool> LocalAuthService::_passwordDialog(QString host, std::optional<QString> mid, std::optional<QString> label) {
    // With no window to show the dialog in, the result is the same false as for an unlock that did
    // not succeed.
    if (!Navigator::hasContext()) co_return false;
    const QString target = dialogTargetLabel(host, mid, label);
    LocalPasswordRequest request;
    request.targetLabel = target;
    request.details = dialogDetails(host, mid);
    // Captures copies, since the dialog may call this once for every try. `this` is captured as a
    // plain pointer, so the service must outlive the open dialog.
    request.submit = [this, host, mid, target](QString password) {
        return _submitPassword(host, mid, target, std::move(password));
    };
    co_return co_await Navigator::localPassword(std::move(request));
}

// nullopt reports success, and a text is the message for the next try. The empty string returned
// after an account change is still a value, so it does not count as an accepted password.
Task<std::optional<QString>> LocalAuthService::_submitPassword(QString host, std::optional<QString> mid, QString label,
                                                               QString password) {
    if (password.size() > kMaxPasswordLength) co_return tr("Password is too long.");
    const AccountGeneration::Mark account = AccountGeneration::mark();
    bool accepted = false;
    bool notThere = false;
    try {
        accepted = co_await loginVia(host, password, mid, CredentialRoute::asked, LocalCredential::typedPassword, account);
    } catch (const AccountGeneration::Changed&) {
        co_return QString();  // the account's dialog has nothing more to say
    } catch (const CredentialRouteError&) {
        // Held back: the device at the address is not proved to be the module, and the password was
        // never sent, so it is not called wrong.
        notThere = true;
    } catch (const std::exception& error) {
        LogA::w(kLocalAuthTag + QStringLiteral("password check failed: ") + QString::fromUtf8(error.what()));
        passwordNotice(tr("Could not check local password for %1").arg(label), true);
        co_return tr("Could not check password. Try again or cancel.");
    }
    if (notThere) {
        passwordNotice(tr("%1 was not found at %2").arg(label, host), true);
        co_return tr("The module was not found at its address. Try again or cancel.");
    }
    if (!accepted) {
        passwordNotice(tr("Wrong local password for %1").arg(label), true);
        co_return tr("Wrong password. Try again or cancel.");
    }
    passwordNotice(tr("Local password accepted for %1").arg(label));
    co_return std::nullopt;
}

Task<> LocalAuthService::forgetAllCredentials(QStringList mids, QStringList hosts) {
    // Held through the whole sign-out. A write queued behind it checks its account mark only after
    // the purge, and so cannot bring an old credential back.
    const AsyncLock::Guard guard = co_await storageChain_.lock();
    // Taken before the cache is cleared, since its keys help to name what has to be deleted.
    QSet<QString> keys(cache_.keyBegin(), cache_.keyEnd());
    // Nothing in memory outlives the account, whether or not the keyring lets every entry go.
    cache_.clear();
    hostTokens_.clear();
    legacyMarkers_.clear();
    for (const QString& mid : std::as_const(mids)) {
        // An id that normalizes to nothing is skipped: with the empty host used below it would
        // produce the bare key "localAuthToken.". For a real id the host does not enter the key,
        // so it can be left empty.
        if (!normalizeMid(mid)) continue;
        keys.insert(tokenKey(QString(), mid));
        keys.insert(passwordKey(QString(), mid));
    }
    for (const QString& host : std::as_const(hosts)) {
        if (host.trimmed().isEmpty()) continue;
        keys.insert(tokenKey(host.trimmed(), std::nullopt));
        keys.insert(passwordKey(host.trimmed(), std::nullopt));
    }
    try {
        // Adds the keys written earlier that neither the cache nor the two lists mention. If the
        // index cannot be read, the sign-out goes on with the keys it has.
        keys.unite(co_await written_.keys());
    } catch (const std::exception& error) {
        LogA::w(kLocalAuthTag + QStringLiteral("the index of stored credentials could not be read: ") + QString::fromUtf8(error.what()));
    }
    co_await loadPurgeLocked();
    // Joined to what an earlier sign-out left behind, so one pass covers both.
    purge_.unite(keys);
    co_await savePurge();  // before the first delete: a refusal from here on is retried, also after a restart
    co_await purgeLocked();
    if (purge_.isEmpty()) {
        LogA::i(kLocalAuthTag + QStringLiteral("signed out: %1 stored credential keys removed").arg(keys.size()));
        co_return;
    }
    LogA::w(kLocalAuthTag + QStringLiteral("signed out: secure storage refused to remove %1 of %2 credential keys; they read as absent "
                                           "and are removed again later")
                                .arg(purge_.size())
                                .arg(keys.size()));
    // Starts from the short delay again, so this sign-out does not inherit a wait that earlier
    // refusals had already doubled.
    purgeDelay_ = kFirstPurgeRetry;
    schedulePurgeRetry();
}
