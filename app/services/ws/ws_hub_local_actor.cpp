// Local-actor assertions: the cloud's signed statement, per account and module, that lets a module
// recognise the account's user on the LAN without the cloud. The hub attaches it to every local
// request, fetches it over the cloud socket, reuses it while more than a day is left and renews it
// after that.
//
// An assertion is a credential, so it lives in secure storage, not in a preference container: one
// entry per user and module, plus an index of the entries, so that sign-out can erase them all. The
// hub keeps what it read in memory, because a local request reads the context without waiting.

#include "services/ws/ws_hub.h"

#include "platform/registry.h"
#include "platform/secure_storage.h"
#include "services/auth.h"
#include "utils/log_a.h"

#include <nlohmann/json.hpp>

#include <QPointer>

#include <utility>

namespace detail_ws_hub_local_actor {

// Goes in front of an entry's name only where secure storage is called; the hash in memory and the
// index hold names without it.
const QString kSecurePrefix = QStringLiteral("ws_hub/");
const QString kIndexKey = QStringLiteral("ws_hub/local_actor_index");
// For user "42" and module "AB12" the name is "local_actor:42:AB12", stored under
// "ws_hub/local_actor:42:AB12".
const QString kKeyPrefix = QStringLiteral("local_actor:");

// "exp" as whole seconds: a number truncated, a text holding an integer; none otherwise.
std::optional<qint64> expiryOf(const Json& value) {
    // On a value that is not an object, find gives end(), so such a value simply has no expiry.
    const auto it = value.find("exp");
    if (it == value.end()) return std::nullopt;
    if (it->is_number_integer()) return it->get<qint64>();
    if (it->is_number_float()) {
        const double real = it->get<double>();
        // Casting a double outside the range of qint64 is undefined, so NaN, infinities and
        // anything near the limits (about 9.22e18) are turned away first. 1700000000.9 passes and
        // becomes 1700000000.
        if (!std::isfinite(real) || real < -9.2e18 || real > 9.2e18) return std::nullopt;
        return static_cast<qint64>(real);
    }
    if (!it->is_string()) return std::nullopt;
    bool ok = false;
    // The whole text must be a decimal integer: "1700000000" is taken, "1.7e9" gives none.
    const qint64 seconds = QString::fromStdString(it->get<std::string>()).toLongLong(&ok, 10);
    if (!ok) return std::nullopt;
    return seconds;
}

// A JSON null counts as absent; the type of the value is not looked at.
bool present(const Json& value, const char* key) {
    const auto it = value.find(key);
    return it != value.end() && !it->is_null();
}

// "a" is "app" and "p" is this platform.
bool ownForm(const Json& value) {
    if (!value.is_object()) return false;
    const auto app = value.find("a");
    const auto platform = value.find("p");
    // is_string must come before get_ref, which throws on a value of another type.
    return app != value.end() && *app == "app" && platform != value.end() && platform->is_string() &&
           QString::fromStdString(platform->get_ref<const std::string&>()) == WsHub::cloudPlatform();
}

// The least a request carries: what localActorContext returns whenever it has no usable assertion
// to add.
Json baseContext() { return Json::object({{"a", "app"}, {"p", WsHub::cloudPlatform().toStdString()}}); }

// The error map of a refused request; none for any other failure.
std::optional<Json> replyErrorOf(std::exception_ptr failure) {
    // Rethrowing is the way to find the type behind an exception_ptr.
    try {
        std::rethrow_exception(failure);
    } catch (const RpcReplyError& e) {
        return WebsocketAuto::rpcError(e.reply);
    } catch (...) {
    }
    return std::nullopt;
}

// invalid means that the reply held a params object which failed the checks; otherwise it held no
// such object.
QString unusableTokenText(bool invalid, const QString& mid, std::chrono::seconds delay) {
    const QString what = invalid ? QStringLiteral("an invalid token") : QStringLiteral("no token");
    return QStringLiteral("local actor token refresh returned %1 for %2; retry in %3s").arg(what, mid).arg(delay.count());
}

QString deferredText(const QString& mid, std::chrono::seconds delay, const QString& error) {
    // The error text goes in last, so a "%1" inside it is not taken for a placeholder.
    return QStringLiteral("local actor token refresh deferred for %1 by %2s: %3").arg(mid).arg(delay.count()).arg(error);
}

QString refreshErrorText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const RpcReplyError& e) {
        const std::optional<Json> detail = WebsocketAuto::rpcError(e.reply);
        // A refusal without an error map is logged as the whole reply.
        return QString::fromUtf8(printJson(detail.value_or(e.reply)));
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return QStringLiteral("unknown error");
}

}  // namespace detail_ws_hub_local_actor

// None while no user is signed in. As the user id is part of the key, comparing keys taken before
// and after a wait also shows a change of account.
std::optional<QString> WsHub::_localActorStorageKey(const QString& mid) const {
    const Auth* auth = Registry::tryFind<Auth>();
    const QString userId = auth ? auth->currentUserId().value_or(QString()).trimmed() : QString();
    if (userId.isEmpty()) return std::nullopt;
    return detail_ws_hub_local_actor::kKeyPrefix + userId + QLatin1Char(':') + _normalizeMid(mid);
}

// Does not wait and does not fetch: it works from memory, and each check that fails falls back to
// the base context, so the caller gets a valid context in every case.
Json WsHub::localActorContext(const QString& mid) const {
    using namespace detail_ws_hub_local_actor;
    Json context = baseContext();
    if (!localActorAccessPolicy.canUseActorAssertion(mid)) return context;
    const std::optional<QString> key = _localActorStorageKey(mid);
    if (!key) return context;
    // Read in place: the assertion is copied only into the context that carries it.
    const auto found = localActorAssertions_.constFind(*key);
    if (found == localActorAssertions_.cend()) return context;
    const Json& stored = *found;
    // Entries loaded from storage were parsed but not checked for shape, so it is done here. It
    // also guards the reads below: operator[] on a const Json needs an object that has the key.
    if (!ownForm(stored) || !present(stored, "ar") || !present(stored, "sig")) return context;
    const std::optional<qint64> expiry = expiryOf(stored);
    // The second of expiry already counts as expired. The one-day margin of refreshLocalActorToken
    // does not apply here: an assertion with an hour left is still attached.
    if (!expiry || Clock::I().now().secs() >= *expiry) return context;
    context["ar"] = stored["ar"];
    // Written as an integer even when it was stored as text or as a fraction.
    context["exp"] = *expiry;
    context["sig"] = stored["sig"];
    return context;
}

// Checks what is in memory, asks the backend if that is missing or near its end, then stores,
// erases or defers according to the answer.
Task<> WsHub::refreshLocalActorToken(QString given) {
    using namespace detail_ws_hub_local_actor;
    const QString mid = _normalizeMid(given);
    const std::optional<QString> key = _localActorStorageKey(mid);
    if (!key || status_ != WSReconnectStatus::connected) co_return;
    if (!localActorAccessPolicy.canRequestActorAssertion(mid) || localActorRefreshInFlight.contains(mid)) co_return;
    const auto found = std::as_const(localActorAssertions_).find(*key);
    if (found != localActorAssertions_.cend() && ownForm(*found)) {
        const std::optional<qint64> expiry = expiryOf(*found);
        // 86400 s is one day. With the clock at 1000, an expiry of 87401 is kept and one of 87400
        // is renewed.
        if (expiry && *expiry > Clock::I().now().secs() + 86400) {
            localActorAccessPolicy.markRefreshSucceeded(mid);
            co_return;
        }
    }

    QPointer<WsHub> self(this);
    // Set before the first wait, so a second call for this module made meanwhile returns at the
    // check above.
    localActorRefreshInFlight.insert(mid);
    // The failure is carried out of the catch block because co_await is not allowed inside a
    // handler, and dealing with a refusal may have to wait for the erase.
    std::exception_ptr failure;
    std::optional<Json> reply;
    Json request = Json::object();
    request["method"] = "auth.local_actor_token_get";
    request["params"] = Json::object();
    try {
        reply = co_await sendRpcToBackend(std::move(request), mid, std::chrono::milliseconds(5000));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    // Signed out (or another user signed in) while waiting: nothing of the old session is stored.
    const bool sameSession = _localActorStorageKey(mid) == key;

    if (failure) {
        const std::optional<Json> error = replyErrorOf(failure);
        // Both must match: a 403 with another reason, or a code sent as the text "403", is handled
        // as a passing failure. An absent field reads as null and matches neither.
        if (error && error->value("code", Json()) == Json(403) && error->value("reason", Json()) == Json("permission_denied")) {
            localActorAccessPolicy.markPermissionDenied(mid);
            if (sameSession) co_await _eraseLocalActorAssertion(*key);
            LogA::d(QStringLiteral("local actor token refresh permission denied for ") + mid);
        } else {
            const std::chrono::seconds delay = localActorAccessPolicy.markTransientFailure(mid);
            LogA::d(deferredText(mid, delay, refreshErrorText(failure)));
        }
    } else {
        Json params;
        if (reply && reply->is_object()) {
            const Json payload = reply->value("payload", Json());
            // Accepts {"payload":{"params":{...}}} and {"params":{...}}. Once payload is an object
            // only its own params count; there is no fallback to the outer ones.
            params = payload.is_object() ? payload.value("params", Json()) : reply->value("params", Json());
        }
        if (params.is_object() && ownForm(params) && present(params, "ar") && present(params, "exp") &&
            present(params, "sig")) {
            if (sameSession) co_await _storeLocalActorAssertion(*key, params);
            // Storing waits, so the hub may be gone by now.
            if (self) localActorAccessPolicy.markRefreshSucceeded(mid);
        } else {
            const std::chrono::seconds delay = localActorAccessPolicy.markTransientFailure(mid);
            LogA::d(unusableTokenText(params.is_object(), mid, delay));
        }
    }
    // Success, refusal and deferral all come through here; a module left in the set would never be
    // refreshed again by this hub.
    if (self) localActorRefreshInFlight.remove(mid);
}

// Drops the current user's assertions for modules no longer in the account. Entries of other users
// have another prefix and stay.
Task<> WsHub::_removeStoredLocalActorTokensOutsideAccount() {
    using namespace detail_ws_hub_local_actor;
    const Auth* auth = Registry::tryFind<Auth>();
    const QString userId = auth ? auth->currentUserId().value_or(QString()).trimmed() : QString();
    // Without a known module list, every module would look as if it had left the account.
    if (userId.isEmpty() || !localActorAccessPolicy.accountModulesKnown()) co_return;
    const QString prefix = kKeyPrefix + userId + QLatin1Char(':');
    const QSet<QString>& account = localActorAccessPolicy.accountModules();
    // keys() is a copy, which matters because the erase takes entries out of the hash during the
    // loop.
    for (const QString& key : localActorAssertions_.keys()) {
        // key.mid is QString's substring: with the prefix "local_actor:42:", "local_actor:42:AB12"
        // leaves "AB12".
        if (key.startsWith(prefix) && !account.contains(normalizeAccountModuleId(key.mid(prefix.size()))))
            co_await _eraseLocalActorAssertion(key);
    }
}

Task<> WsHub::_removeLocalActorToken(QString mid) {
    const std::optional<QString> key = _localActorStorageKey(mid);
    if (!key) co_return;
    co_await _eraseLocalActorAssertion(*key);
}

// ---- secure storage ------------------------------------------------------------------------------

Task<> WsHub::_loadLocalActorAssertions() {
    using namespace detail_ws_hub_local_actor;
    if (localActorAssertionsLoaded_) co_return;
    QPointer<WsHub> self(this);
    try {
        // Held across all the reads, so that no store or erase changes the index or an entry
        // between them.
        const AsyncLock::Guard guard = co_await localActorStorageChain_.lock();
        const std::optional<QString> index = co_await SecureStorage::read(kIndexKey);
        // Collected apart and merged after the last wait; a read that throws halfway leaves the
        // memory as it was.
        QHash<QString, Json> loaded;
        const Json keys = index ? parseJson(index->toUtf8()) : Json::array();
        for (const Json& key : keys.is_array() ? keys : Json::array()) {
            if (!key.is_string()) continue;
            const QString name = QString::fromStdString(key.get<std::string>());
            const std::optional<QString> value = co_await SecureStorage::read(kSecurePrefix + name);
            // The index may name an entry that storage does not have.
            if (!value) continue;
            // An inner try, so that one unreadable entry does not cost the others.
            try {
                loaded.insert(name, parseJson(value->toUtf8()));
            } catch (const std::exception&) {
                LogA::w(QStringLiteral("A stored local actor assertion cannot be read; it is ignored"));
            }
        }
        if (!self) co_return;
        // What was stored meanwhile is newer than what was read.
        for (auto it = loaded.cbegin(); it != loaded.cend(); ++it)
            if (!localActorAssertions_.contains(it.key())) localActorAssertions_.insert(it.key(), it.value());
        // Set only after a complete read; after a failure the next call tries again.
        localActorAssertionsLoaded_ = true;
    } catch (const std::exception& e) {
        LogA::w(QStringLiteral("Local actor assertions could not be read from secure storage: ") + QString::fromUtf8(e.what()));
    }
}

// Takes no lock itself: both callers hold localActorStorageChain_. The index is rewritten whole
// from the keys in memory, so the caller must have changed the hash first.
Task<> WsHub::_writeLocalActorIndex() {
    using namespace detail_ws_hub_local_actor;
    Json keys = Json::array();
    for (const QString& key : localActorAssertions_.keys()) keys.push_back(key.toStdString());
    if (keys.empty()) co_await SecureStorage::remove(kIndexKey);
    else co_await SecureStorage::write(kIndexKey, QString::fromUtf8(printJson(keys)));
}

Task<> WsHub::_storeLocalActorAssertion(QString key, Json value) {
    using namespace detail_ws_hub_local_actor;
    // Memory comes first, before any wait: local requests carry the new assertion at once, and
    // still do in this run if storage fails.
    localActorAssertions_.insert(key, value);
    QPointer<WsHub> self(this);
    try {
        const AsyncLock::Guard guard = co_await localActorStorageChain_.lock();
        if (!self) co_return;
        co_await SecureStorage::write(kSecurePrefix + key, QString::fromUtf8(printJson(value)));
        // Under the same lock as the entry, or an older list could overwrite a newer one.
        if (self) co_await _writeLocalActorIndex();
    } catch (const std::exception& e) {
        LogA::w(QStringLiteral("A local actor assertion could not be stored: ") + QString::fromUtf8(e.what()));
    }
}

Task<> WsHub::_eraseLocalActorAssertion(QString key) {
    using namespace detail_ws_hub_local_actor;
    // Removed from memory before the wait, so localActorContext stops attaching it immediately and
    // the index written below no longer lists it.
    localActorAssertions_.remove(key);
    QPointer<WsHub> self(this);
    try {
        const AsyncLock::Guard guard = co_await localActorStorageChain_.lock();
        if (!self) co_return;
        co_await SecureStorage::remove(kSecurePrefix + key);
        if (self) co_await _writeLocalActorIndex();
    } catch (const std::exception& e) {
        LogA::w(QStringLiteral("A local actor assertion could not be erased: ") + QString::fromUtf8(e.what()));
    }
}

Task<> WsHub::_eraseAllLocalActorAssertions() {
    using namespace detail_ws_hub_local_actor;
    // Taken before the clear, so entries known only in memory are erased from storage too.
    QStringList keys = localActorAssertions_.keys();
    localActorAssertions_.clear();
    QPointer<WsHub> self(this);
    try {
        const AsyncLock::Guard guard = co_await localActorStorageChain_.lock();
        // Also what an earlier session stored and this one never read.
        const std::optional<QString> index = co_await SecureStorage::read(kIndexKey);
        if (index) {
            const Json stored = parseJson(index->toUtf8());
            for (const Json& key : stored.is_array() ? stored : Json::array())
                if (key.is_string() && !keys.contains(QString::fromStdString(key.get<std::string>())))
                    keys.append(QString::fromStdString(key.get<std::string>()));
        }
        for (const QString& key : keys) co_await SecureStorage::remove(kSecurePrefix + key);
        // The index goes last: if removing an entry throws, it still names the entries for a later
        // attempt.
        co_await SecureStorage::remove(kIndexKey);
        // Nothing is left to read, so a later load returns at once.
        if (self) localActorAssertionsLoaded_ = true;
    } catch (const std::exception& e) {
        LogA::e(QStringLiteral("Local actor assertions could not be erased from secure storage: ") + QString::fromUtf8(e.what()));
    }
}
