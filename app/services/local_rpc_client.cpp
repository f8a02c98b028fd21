/*
 * Sends JSON-RPC posts to one module over HTTP and turns the replies into models, maps or checked
 * strings. The calls end in _postRpc, which sends once and, where prompting is allowed, unlocks
 * the route after an HTTP 401 and sends a second time. Each send tests the route on both sides of
 * the token lookup, because that lookup suspends. The calls differ in whether they may prompt,
 * whether the body is marked as secret and how strictly the reply is judged.
 */
#include "services/local_rpc_client.h"

#include "models/lconfig.h"
#include "models/module_config.h"
#include "models/wifi_network.h"
#include "platform/errors.h"
#include "platform/json_read.h"
#include "platform/registry.h"
#include "services/communication_service.h"
#include "services/jrpc.h"
#include "services/local_auth_service.h"
#include "services/module_http_client.h"
#include "services/rpc_remote_service.h"
#include "services/rpc_reply.h"
#include "services/ws/ws_hub.h"
#include "services/ws/websocket_auto.h"
#include "utils/log_a.h"

#include <QRegularExpression>

#include <nlohmann/json.hpp>

namespace detail_local_rpc_client {

// An error without a response, such as a failed connection, has no status to look at and so never
// starts an unlock; neither does a 403.
bool asksForUnlock(const HttpError& error) { return error.response && error.response->status == 401; }

// The "params" map of a reply that reports no failure; null otherwise.
const Json* cleanReplyParams(const Json& reply) {
    // The object test comes first because a reply may be any JSON value. The pointer returned
    // leads into `reply`, so callers keep the response alive while they use it.
    if (!reply.is_object() || rpcReplyFailed(reply)) return nullptr;
    const auto params = reply.find("params");
    return params != reply.end() && params->is_object() ? &*params : nullptr;
}

// A value that gives no text becomes an empty string, so callers test for emptiness rather than
// for absence.
QString trimmedTextOf(const Json& map, const char* key) {
    return jsonLooseText(jsonField(map, key)).value_or(QString()).trimmed();
}

}  // namespace detail_local_rpc_client

using namespace detail_local_rpc_client;

RestService::RestService(QString ip, std::optional<QString> mid, std::optional<QString> authLabel)
    : ip_(ip == QLatin1String("(IP unset)") ? QStringLiteral("192.168.4.1") : std::move(ip)),
      mid_(std::move(mid)),
      authLabel_(std::move(authLabel)) {}

// Answers false where _requireVerifiedEstablishedRoute lets the request pass, namely without an id
// or a hub. _postRpc hands the answer to unlock as its permission to use a password saved under
// the host, so that permission needs a positive match.
bool RestService::_isVerifiedEstablishedRoute() const {
    const QString id = mid_.value_or(QString()).trimmed();
    const WsHub* hub = Registry::tryFind<WsHub>();
    if (id.isEmpty() || !hub) return false;
    return hub->verifiedLocalIpFor(id) == std::optional<QString>(ip_);
}

// Without an id there is no module to compare the address with, so the check returns and leaves
// the request to go on.
void RestService::_requireVerifiedEstablishedRoute() const {
    const QString id = mid_.value_or(QString()).trimmed();
    const WsHub* hub = Registry::tryFind<WsHub>();
    if (id.isEmpty() || !hub) return;
    // The request carries the module's token: the hub's one decision on where a credential may go,
    // which on this road is the module's live verified link at this address.
    if (!hub->localCredentialMayGo(LocalCredential::token, ip_, id, nullptr))
        throw StateError(QStringLiteral("Refusing unverified local HTTP route for %1 @ %2").arg(id, ip_).toStdString());
}

Task<HttpResponse> RestService::send(Json request, bool redactBody) const {
    // Stops a refused route before the keyring is asked for a token.
    _requireVerifiedEstablishedRoute();
    HttpRequest http;
    http.method = QByteArrayLiteral("POST");
    http.target = moduleRpcUrl(ip_).toString();
    const QHash<QByteArray, QByteArray> headers = co_await LocalAuthService::I().headersForHost(ip_, mid_);
    // Again at the moment of sending: the route may have lost its verification while the keyring
    // answered, and the request carries the module's token (and may carry a password).
    _requireVerifiedEstablishedRoute();
    // Names go in as lower case, so "X-VXN-Local-Token" is stored as "x-vxn-local-token".
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) http.headers.insert(it.key().toLower(), it.value());
    http.body = std::move(request);
    if (redactBody) http.extras["redactBody"] = true;
    // The token is shared, not copied: cancelling it later reaches a request already handed to the
    // client.
    http.cancelToken = abort_;
    co_return co_await ModuleHttpClient::I().client().fetch(std::move(http));
}

Task<HttpResponse> RestService::_postRpc(Json request, bool promptOnUnauthorized, bool redactBody,
                                         std::shared_ptr<CancelToken> abandoned) {
    // A coroutine cannot co_await inside a catch handler, so the 401 is kept here and the unlock
    // runs after the handler has ended.
    std::exception_ptr unauthorized;
    try {
        // Passes a copy, since the same request may be needed again after the unlock.
        const HttpResponse response = co_await send(request, redactBody);
        co_return response;
    } catch (const HttpError& error) {
        if (!promptOnUnauthorized || !asksForUnlock(error)) throw;
        unauthorized = std::current_exception();
    }
    _requireVerifiedEstablishedRoute();  // a route that lost its verification stops here
    // The last argument is worked out at this moment, after the 401, and not when the client was
    // made.
    const bool unlocked =
        co_await LocalAuthService::I().unlock(ip_, mid_, authLabel_, _isVerifiedEstablishedRoute());
    // The caller gets the module's own 401, with its response, when no password was accepted.
    if (!unlocked) std::rethrow_exception(unauthorized);
    if ((abandoned && abandoned->isCancelled()) || (abort_ && abort_->isCancelled())) {
        // The credentials are kept; the command itself is not sent after its caller gave up on it.
        throw HttpError(HttpErrorKind::cancel, "The request was given up while the module was unlocked",
                        std::make_shared<HttpRequest>());
    }
    // The headers are looked up anew inside send, so this attempt can carry the token the unlock
    // stored. It stands outside the try block: a second 401 goes to the caller and there is no
    // third attempt.
    co_return co_await send(std::move(request), redactBody);
}

Task<Json> RestService::jrpc_post(Json request, bool promptOnUnauthorized, std::shared_ptr<CancelToken> abandoned) {
    // The body is not marked as secret on this path, so requests or replies that hold passwords or
    // tokens use _postRpc directly with redactBody set.
    const HttpResponse response =
        co_await _postRpc(std::move(request), promptOnUnauthorized, false, std::move(abandoned));
    if (!response.data.is_object()) throw FormatError("The module's reply is not a JSON object");
    co_return response.data;
}

// With prompting off, a 401 reaches the task as an error and no dialog opens in the middle of it.
Task<HttpResponse> RestService::taskPost(Json request) { return _postRpc(std::move(request), false, true); }

Task<LConfigM> RestService::jrpc_lconfig_get() { co_return LConfigM::fromMap(co_await jrpc_lconfig_get_held()); }

Task<Json> RestService::jrpc_lconfig_get_held() {
    // The configuration holds passwords and tokens: its body is kept out of the logs.
    const HttpResponse response = co_await _postRpc(JRPC::lconfig_get(), true, true);
    if (!response.data.is_object()) throw FormatError("The module's reply is not a JSON object");
    const Json& reply = response.data;
    co_return jsonMap(jsonField(reply, "params"), "params");
}

Task<> RestService::jrpc_lconfig_set(Json params) {
    // The request carries passwords and tokens, and the reply may echo them: neither is logged.
    Json request = JRPC::lconfig_set(LConfigM{});
    // The default LConfigM only supplies the envelope of the request. Its params are replaced
    // whole, so fields the model does not know are sent as the caller gave them.
    request["params"] = std::move(params);
    const HttpResponse response = co_await _postRpc(std::move(request), true, true);
    LogA::d(QStringLiteral("jrpc_config_set answered: ") + (response.data.is_object() ? QStringLiteral("a map") : QStringLiteral("no map")));
}

Task<std::optional<ConfigM>> RestService::jrpc_config_get() {
    const Json reply = co_await jrpc_post(JRPC::config_get());
    const Json& params = jsonField(reply, "params");
    if (params.is_null()) co_return std::nullopt;
    const ConfigM config = ConfigM::fromMap2(jsonMap(params, "params"));
    // A configuration without an id or a type does not identify a module, so it counts as no
    // answer; the caller sees the same empty result as for null params.
    if (!config.mid || config.mid->isEmpty() || !config.type) co_return std::nullopt;
    co_return config;
}

Task<> RestService::jrpc_time_set() {
    const Json reply = co_await jrpc_post(JRPC::time_set());
    LogA::d(QStringLiteral("jrpc_time_set result = ") + QString::fromUtf8(printJson(reply)));
    // A module that answers with an error has not taken the time: never report it as set.
    if (!CommunicationService::rpcResultOk(reply)) {
        LogA::w(QStringLiteral("time.set refused: ") + CommunicationService::rpcFailureMessage(reply).value_or(QString()));
        throw AppError(tr("Failed to set time").toStdString());
    }
}

Task<QList<WifiNetworkM>> RestService::jrpc_wifi_scan_sync() {
    const HttpResponse response = co_await _postRpc(JRPC::wifi_scan_sync());
    if (!response.data.is_object()) throw FormatError("Invalid Wi-Fi scan response");
    co_return WifiNetworkM::fromRpcResponse(response.data);
}

Task<DeviceEnrollmentCredentials> RestService::jrpc_enrollment_get() {
    const HttpResponse response = co_await _postRpc(JRPC::auth_pbkey_get(), false, true);
    const Json& reply = response.data;
    // A refusal or a reply that is no object gives StateError; a reply that reports success but
    // lacks a params map gives FormatError below.
    if (!reply.is_object() || rpcReplyFailed(reply)) throw StateError("Device enrollment data is unavailable");
    const Json* params = cleanReplyParams(reply);
    if (!params) throw FormatError("Invalid device enrollment response");
    DeviceEnrollmentCredentials credentials{trimmedTextOf(*params, "pbkey"), trimmedTextOf(*params, "claim")};
    // The length is measured after trimming, so " ABCDE12345 " passes with 10 characters and
    // "ABCDE1234" fails with 9.
    if (credentials.publicKey.isEmpty() || credentials.claimCode.size() != 10)
        throw FormatError("Invalid device enrollment credentials");
    co_return credentials;
}

Task<QString> RestService::legacyMigrationToken() {
    const HttpResponse response = co_await _postRpc(JRPC::lconfig_get(), false, true);
    const Json* params = cleanReplyParams(response.data);
    // Without params the reference is bound to the whole reply merely to have something to refer
    // to; the next line tests `params` first and throws before using it.
    const Json& token = params ? jsonField(*params, "tokenm") : response.data;
    if (!params || !token.is_string()) throw FormatError("Legacy device credentials are unavailable");
    const QString text = QString::fromStdString(token.get<std::string>());
    // The text "local" is refused like an empty one, and the length limit is inclusive: 128
    // characters pass, 129 do not.
    if (text.isEmpty() || text == QLatin1String("local") || text.size() > 128)
        throw FormatError("Legacy device credentials are unavailable");
    co_return text;
}

Task<QString> RestService::signLegacyMigration(QString message) {
    Json request = Json::object({{"method", "auth.sign"}, {"params", Json::object({{"msg", message}})}});
    const HttpResponse response = co_await _postRpc(std::move(request), false, true);
    const Json* params = cleanReplyParams(response.data);
    if (!params) throw FormatError("Device could not confirm cloud upgrade");
    // 86 characters and "==" make 88 characters of Base64, which is 22 groups of 3 bytes less 2
    // for the padding, so 64 bytes. "\z" matches only at the very end, while "$" would also accept
    // a trailing line break.
    static const QRegularExpression signature(QStringLiteral("^[A-Za-z0-9+/]{86}==\\z"));
    const Json& sig = jsonField(*params, "sig");
    const QString text = sig.is_string() ? QString::fromStdString(sig.get<std::string>()) : QString();
    // A sig that is missing or not a string has become empty text by now and fails the same
    // pattern.
    if (!signature.match(text).hasMatch()) throw FormatError("Invalid cloud upgrade signature");
    co_return text;
}
