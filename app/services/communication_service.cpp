/*
 * Carries a JSON request to a module over the local network or through the cloud and gives back
 * one reply map tagged with the road it came by. send_v2 marks the account, _sendOnARoad settles
 * the demo and offline cases and tries the local road, and remote() takes over when that gives no
 * reply. An empty result means that no road gave a usable answer or that the module's rejection
 * came through the cloud. Requests pass privacySafeRemotePacket before they go to the cloud.
 * send_old is a separate path with its own choice of road and returns no reply.
 */
#include "services/communication_service.h"
#include "services/account_generation.h"

#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/json_read.h"
#include "platform/navigator.h"
#include "platform/registry.h"
#include "platform/with_timeout.h"
#include "services/auth.h"
#include "services/cloud_http_client.h"
#include "services/local_rpc_client.h"
#include "services/demo_mode_service.h"
#include "services/ws/websocket_service.h"
#include "services/rpc_reply.h"
#include "services/ws/ws_hub.h"
#include "services/user_model.h"
#include "utils/log_a.h"
#include "utils/app_notice.h"
#include "utils/packet_logger.h"
#include "utils/redaction.h"

#include <nlohmann/json.hpp>

namespace detail_communication_service {

const QString kRouterTag = QStringLiteral("[Router] ");

QString requestMethod(const Json& request) {
    if (!request.is_object()) return {};
    const auto method = request.find("method");
    if (method == request.end() || method->is_null()) return {};
    return method->is_string() ? QString::fromStdString(method->get<std::string>())
                               : QString::fromUtf8(printJson(*method));
}

// The request's method alone, as far as requestMethod reads it.
Json methodOnly(const Json& request) {
    if (!request.is_object()) return Json();
    const auto method = request.find("method");
    return method == request.end() ? Json::object() : Json::object({{"method", *method}});
}

// The text form of a value: a text as it is, anything else as its JSON text; none for null.
std::optional<QString> textFormOf(const Json& value) {
    if (value.is_null()) return std::nullopt;
    if (value.is_string()) return QString::fromStdString(value.get<std::string>());
    return QString::fromUtf8(printJson(value));
}

// The pointer leads into `map`, so it must not outlive it. It is null for an absent key and for a
// `map` that is not a JSON map, but a member that holds JSON null gives a real pointer, which the
// caller has to test itself.
const Json* jsonMember(const Json& map, const char* key) {
    if (!map.is_object()) return nullptr;
    const auto it = map.find(key);
    return it == map.end() ? nullptr : &*it;
}

// A "rid" other than "0": the cloud can name the code without its raw value.
bool hasOpaqueId(const Json& entry) {
    const Json* rid = jsonMember(entry, "rid");
    if (!rid) return false;
    // Comparing the text form treats the number 0 and the text "0" alike: both mean no opaque id,
    // while 17 gives "17" and counts as one.
    const std::optional<QString> text = textFormOf(*rid);
    return text && *text != QLatin1String("0");
}

// Erasing an absent key does nothing, so an entry may carry either name, both or neither.
void dropRawCode(Json& entry) {
    entry.erase("c");
    entry.erase("code");
}

// The list under `key` of `params` with the raw codes of the entries `isRf` picks removed, or the
// whole key removed when one of them has no opaque id.
template <typename IsRf>
void filterRfList(Json& params, const char* key, IsRf isRf) {
    const auto list = params.find(key);
    if (list == params.end() || !list->is_array()) return;
    // This pass only checks, so no entry is changed before the whole list is known to qualify. For
    // picked entries with "rid" 4 and 0 the second one fails and the whole key goes, the first
    // entry included. The return must follow the erase at once, since `list` is no longer valid
    // after it.
    for (const Json& entry : *list) {
        if (isRf(entry) && !hasOpaqueId(entry)) {
            params.erase(key);
            return;
        }
    }
    for (Json& entry : *list)
        if (isRf(entry)) dropRawCode(entry);
}

Json localTimeoutReply(const QString& ip) {
    // Wrapped in "payload" like a module's envelope, so normalizeRpcResponse unwraps it to a map
    // with "error": "timeout" at the top, the form rpcFailureMessage looks for.
    return Json::object({{"payload", Json::object({{"error", "timeout"}, {"ip", ip}})}});
}

// Owns the short-lived client for as long as its post runs, which may be past the router's wait.
Task<Json> postLocally(QString ip, std::optional<QString> mid, std::optional<QString> label, Json request, bool prompt,
                       std::shared_ptr<CancelToken> abandoned) {
    RestService rest(std::move(ip), std::move(mid), std::move(label));
    // At the router's time-out the request in flight ends too; an unlock under way goes on.
    rest.setAbort(abandoned);
    co_return co_await rest.jrpc_post(std::move(request), prompt, std::move(abandoned));
}

// The information notices of the road: 2 s, or 4 s when `isLong`.
void routeNotice(const QString& text, bool isLong = false) {
    using namespace std::chrono_literals;
    AppNotice::info(text, isLong ? 4000ms : 2000ms);
}

void connectionErrorNotice(const SendOptions& options, bool isLong = false) {
    if (options.prompt_connection_errors) routeNotice(CommunicationService::tr("Connection error"), isLong);
}

QString moduleIdText(const SendOptions& options) { return options.mid.value_or(QStringLiteral("null")); }

// Leaves the dialog gate of a module when the dialog's wait ends, however it ends.
struct GateLeave {
    RemoteAccountAccessDialogGate& gate;
    QString key;
    ~GateLeave() { gate.leave(key); }
};

}  // namespace detail_communication_service

using namespace detail_communication_service;

QString localComMethodSelectorName(LocalComMethodSelector method) {
    return method == LocalComMethodSelector::ws ? QStringLiteral("LocalComMethodSelector.ws")
                                                : QStringLiteral("LocalComMethodSelector.rest");
}

// ---- the road ----------------------------------------------------------------------------------

Task<std::optional<Json>> CommunicationService::send_v2(Json request, bool useLocal, bool useRemote, QString ip,
                                                        SendOptions options) {
    // One check for every command: the answer of an account that has gone lands nowhere.
    const AccountGeneration::Mark account = AccountGeneration::mark();
    // The mark above has to be taken before this wait: the account can change while the request
    // travels, and a mark taken afterwards would belong to the new one.
    std::optional<Json> reply = co_await _sendOnARoad(std::move(request), useLocal, useRemote, std::move(ip), std::move(options));
    account.require();
    co_return reply;
}

Task<std::optional<Json>> CommunicationService::_sendOnARoad(Json request, bool useLocal, bool useRemote, QString ip,
                                                             SendOptions options) {
    // A blank id becomes no id, so every later test of options.mid also means that there is text
    // in it.
    if (options.mid && options.mid->trimmed().isEmpty()) options.mid.reset();
    const DemoModeService* demo = Registry::tryFind<DemoModeService>();

    // Comes before any choice of road, so a simulated device gets its success reply without a
    // request being sent, even when a local road was asked for.
    if (demo && options.mid && demo->isSimulatedDevice(*options.mid)) {
        if (options.prompt_connection_errors) DemoModeService::showDemoModeMessage();
        co_return Json::object({{"success", true}, {"demo", true}});
    }
    // Offline mode closes only the cloud road. A request that may go locally carries on with
    // useRemote off; one that may not gets a reply map with "success" false, which a caller can
    // tell from the empty result of having no connection.
    if (demo && demo->shouldBlockRemoteCalls()) {
        if (!useLocal) {
            if (options.prompt_connection_errors) DemoModeService::showOfflineModeMessage();
            co_return Json::object({{"success", false}, {"offline", true}, {"error", "Remote disabled in offline mode"}});
        }
        useRemote = false;
    }
    if (!useLocal && !useRemote) {
        LogA::w(kRouterTag + QStringLiteral("no connection available for ") + moduleIdText(options) + QStringLiteral(" method=") +
                requestMethod(request));
        connectionErrorNotice(options);
        co_return std::nullopt;
    }

    // For a request with a module id the caller's address is replaced by the one the hub has
    // verified for that module. When there is none, `ip` is empty, the local block is skipped and
    // the request goes on to remote(). Without an id the caller's address is used as given.
    if (options.mid) {
        const WsHub* hub = Registry::tryFind<WsHub>();
        ip = hub ? hub->verifiedLocalIpFor(*options.mid).value_or(QString()) : QString();
    }
    if (useLocal && !ip.isEmpty()) {
        // What the cloud road gets when the local one fails: the caller's request, or, with the cloud
        // road off, only the method its warning names (the request is not copied for nothing).
        Json callersRequest = useRemote ? request : methodOnly(request);
        if (options.mid) {
            // Only the local request gets the actor context; callersRequest was taken before, so
            // the cloud does not receive the "_ac" added here. The token refresh runs detached and
            // does not hold up this request, which goes out with the context the hub had at this
            // moment.
            request = _withLocalActor(std::move(request), *options.mid);
            if (WsHub* hub = Registry::tryFind<WsHub>())
                detach(hub->refreshLocalActorToken(*options.mid), "WsHub::refreshLocalActorToken");
        }
        std::optional<Json> local;
        // The socket is looked up by module id, so a request without one goes over HTTP even when
        // the socket was chosen.
        if (options.local_method == LocalComMethodSelector::ws && options.mid) {
            local = co_await localSocket(std::move(request), options);
        } else {
            local = co_await localRest(std::move(request), ip, options);
        }
        // Any reply from the local road ends the routing, also a device error over HTTP or the
        // time-out reply of localRest. A command that may have reached the module by then is not
        // repeated through the cloud.
        if (local) {
            Json reply = normalizeRpcResponse(*local);
            // The callback is told of the error in addition: the reply is still returned, unlike a
            // rejection through the cloud, which gives an empty result.
            if (options.on_device_error)
                if (const std::optional<Json> error = WebsocketAuto::rpcError(reply)) options.on_device_error(*error);
            co_return _withTransport(std::move(reply), ConfigTransport::local);
        }
        // The request was moved into the local attempt, so it is filled again before the cloud
        // road reads it.
        request = std::move(callersRequest);
    }
    co_return co_await remote(std::move(request), useRemote, std::move(options));
}

Task<std::optional<Json>> CommunicationService::localRest(Json request, QString ip, SendOptions options) {
    // One token is shared by the post and the time-out's callback. The post may outlive this wait,
    // so shared ownership keeps the token alive for whichever of the two ends last.
    auto abandoned = std::make_shared<CancelToken>();
    try {
        const Json reply = co_await withTimeout(postLocally(ip, options.mid, options.local_auth_label, std::move(request),
                                                           options.prompt_local_auth, abandoned),
                                                kLocalHttpLimit, QStringLiteral("the local request"), cancelling(abandoned));
        co_return reply;
    } catch (const TimeoutError&) {
        // The request was ended at the time-out; an unlock may still store its credentials, but the
        // post is never sent again.
        co_return localTimeoutReply(ip);
    } catch (const std::exception& error) {
        // Any other failure ends in an empty result, which sends the request on to the cloud,
        // while the time-out above returns a reply and stops there.
        LogA::e(kRouterTag + QStringLiteral("local failed: ") + QString::fromUtf8(error.what()));
    }
    co_return std::nullopt;
}

// Needs options.mid to be set, since it is dereferenced without a test; _sendOnARoad chooses this
// road only then. An empty result, from having no socket or from a failed send, lets the cloud
// road try.
Task<std::optional<Json>> CommunicationService::localSocket(Json request, SendOptions options) {
    // The method's text is made only for a debug line that is kept.
    const QString method = LogA::enabled(Level::debug) ? requestMethod(request) : QString();
    // Only the socket whose module has named itself on it; none sends the request to the cloud.
    WebsocketAuto* socket = WebsocketService::local_get_ws_client(*options.mid);
    if (!socket) co_return std::nullopt;
    try {
        // A module's error reply arrives as a failure here, so it too goes on to the cloud.
        Json reply = co_await socket->send(std::move(request), *options.mid, options.journal, kLocalWebSocketTimeout.count());
        if (LogA::enabled(Level::debug))
            LogA::d(kRouterTag + QStringLiteral("local websocket request completed method=") + method);
        co_return reply;
    } catch (const std::exception& error) {
        LogA::e(kRouterTag + QStringLiteral("local failed: ") + QString::fromUtf8(error.what()));
    }
    co_return std::nullopt;
}

Task<std::optional<Json>> CommunicationService::remote(Json request, bool useRemote, SendOptions options) {
    const QString method = requestMethod(request);
    WsHub* hub = Registry::tryFind<WsHub>();
    const bool connected = hub && hub->isBackendConnected();
    // Starts the connection without waiting for it: this request still fails below, and a later
    // one can find the link up.
    if (useRemote && hub && !connected) detach(hub->ensureBackendConnected(), "WsHub::ensureBackendConnected");
    // The cloud road needs all three: permission to use it, a module id to address and a connected
    // backend. The local road can do without the id, this one cannot.
    if (!useRemote || !options.mid || !connected) {
        LogA::w(kRouterTag + QStringLiteral("no remote route for ") + moduleIdText(options) + QStringLiteral(" method=") + method);
        connectionErrorNotice(options);
        co_return std::nullopt;
    }
    // Runs before anything is handed to the hub. No value means that the request must not go to
    // the cloud at all; otherwise the filtered copy is sent, never the request itself.
    std::optional<Json> filtered = privacySafeRemotePacket(request);
    if (!filtered) {
        LogA::w(kRouterTag + QStringLiteral("RF code settings are local-only"));
        connectionErrorNotice(options);
        co_return std::nullopt;
    }
    std::optional<Json> envelope;
    std::exception_ptr failure;
    try {
        envelope = co_await hub->sendRpcToBackend(std::move(*filtered), *options.mid, kRemoteTimeout, options.journal);
    } catch (...) {
        // Kept and dealt with after the handler, because C++ does not allow co_await inside a
        // catch block and remoteFailure has to be awaited.
        failure = std::current_exception();
    }
    if (failure) {
        const std::optional<Json> handled = co_await remoteFailure(failure, method, std::move(options));
        co_return handled;
    }
    if (!envelope) co_return std::nullopt;
    const Json* payload = jsonMember(*envelope, "payload");
    // Only the payload map goes to the caller; the rest of the envelope is dropped. The payload is
    // copied, since the pointer leads into the local `envelope`.
    if (payload && payload->is_object()) co_return _withTransport(*payload, ConfigTransport::remote);
    LogA::w(kRouterTag + QStringLiteral("remote reply without payload method=") + method);
    if (options.prompt_connection_errors) routeNotice(tr("Error sending data"), true);
    co_return std::nullopt;
}

Task<std::optional<Json>> CommunicationService::remoteFailure(std::exception_ptr failure, QString method,
                                                              SendOptions options) {
    Json reply;
    try {
        // Rethrown only to sort the failure by type. A time-out and a general failure end here,
        // while a rejection leaves its reply in `reply` and is handled below, outside the catch
        // block, where the dialog can be awaited.
        std::rethrow_exception(failure);
    } catch (const TimeoutError& error) {
        LogA::e(kRouterTag + QStringLiteral("remote timeout: ") + QString::fromUtf8(error.what()) + QStringLiteral(", method=") + method);
        if (options.prompt_connection_errors) routeNotice(tr("Request timed out."), true);
        co_return std::nullopt;
    } catch (const RpcReplyError& rejected) {
        reply = rejected.reply;
    } catch (const std::exception& error) {
        LogA::e(kRouterTag + QStringLiteral("remote failed: ") + QString::fromUtf8(error.what()) + QStringLiteral(", method=") + method);
        connectionErrorNotice(options, true);
        co_return std::nullopt;
    }
    const std::optional<Json> error = WebsocketAuto::rpcError(reply);
    // A rejection in which no error can be found is treated like a broken connection: logged,
    // shown as "Connection error", and on_device_error is not called.
    if (!error) {
        LogA::e(kRouterTag + QStringLiteral("remote failed: ") + QString::fromUtf8(printJson(reply)) + QStringLiteral(", method=") + method);
        connectionErrorNotice(options, true);
        co_return std::nullopt;
    }
    // Called whatever the prompt options say, and before any dialog. The result below is empty for
    // every failure, so this callback is how a caller learns that the module answered and refused.
    if (options.on_device_error) options.on_device_error(*error);
    const QString code = textFormOf(jsonField(*error, "code")).value_or(QStringLiteral("null")).trimmed();
    const std::optional<QString> reason = textFormOf(jsonField(*error, "reason"));
    const QString message = textFormOf(jsonField(*error, "msg", "message")).value_or(QString()).trimmed();
    LogA::w(kRouterTag + QStringLiteral("remote command rejected method=") + method + QStringLiteral(" code=") + code +
            QStringLiteral(" reason=") + (reason ? reason->trimmed() : QStringLiteral("unknown")));
    if (options.prompt_device_errors) {
        // The permission case is awaited, so the caller gets its result only after the account
        // check and its dialog are over. Any other rejection opens its dialog detached and returns
        // at once.
        if (options.mid && isRemotePermissionDenied(*error)) {
            co_await _showRemotePermissionDenied(*options.mid);
        } else {
            InfoRequest dialog;
            dialog.message = message.isEmpty() ? tr("Error sending data") : message;
            detach(Navigator::info(std::move(dialog)), "Navigator::info");
        }
    }
    co_return std::nullopt;
}

// ---- legacy modules ----------------------------------------------------------------------------

Task<> CommunicationService::send_old(Json request) {
    WsHub* hub = Registry::tryFind<WsHub>();
    const bool connected = hub && hub->isBackendConnected();
    const std::optional<QString> ip = hub ? hub->verifiedLocalIpFor(vm_.mid) : std::nullopt;
    // A verified local address settles the road: the reply is dropped, and nothing here turns to
    // the cloud after a failed post. The cloud is considered only when there is no such address.
    if (ip) {
        RestService rest(*ip, vm_.mid, vm_.name);
        const Json ignored = co_await rest.jrpc_post(std::move(request));
        Q_UNUSED(ignored);
        co_return;
    }
    const bool cloudAccess = vm_.isCloudAccessEnabled();
    if (cloudAccess && connected) {
        const Auth* auth = Registry::tryFind<Auth>();
        const QString userId = auth ? auth->currentUserId().value_or(QString()).trimmed() : QString();
        // The legacy packet passes the same filter as every request to the cloud.
        const std::optional<Json> filtered = privacySafeRemotePacket(request);
        // The packet names its sender by user id, so without a signed-in user it cannot be built;
        // a request the filter refuses ends the same way, with an extra log line.
        if (userId.isEmpty() || !filtered) {
            if (!filtered) LogA::w(kRouterTag + QStringLiteral("RF code settings are local-only"));
            routeNotice(tr("Connection error"));
            co_return;
        }
        // Handed over without waiting for a reply, so returning from here does not mean that the
        // module has received it.
        hub->sendToBackend(QString::fromUtf8(printJson(buildLegacyRemotePacket(*filtered, vm_.mid, userId))));
        co_return;
    }
    // The connection is only started for later requests. This one is not queued, and the notice
    // below tells the user so.
    if (cloudAccess && hub && !connected) detach(hub->ensureBackendConnected(), "WsHub::ensureBackendConnected");
    routeNotice(tr("Connection error"));
}

// ---- replies -----------------------------------------------------------------------------------

bool CommunicationService::rpcResultOk(const std::optional<Json>& reply) {
    if (!reply || reply->is_null()) return false;
    // Looks at both levels, so a failure counts whether the reply is still wrapped in its envelope
    // or already normalized.
    if (rpcReplyFailed(*reply)) return false;
    const Json* payload = jsonMember(*reply, "payload");
    return !(payload && payload->is_object() && rpcReplyFailed(*payload));
}

// Gives none only for an absent or null reply. Any other reply gets a text, even one without an
// error, which ends at "Error sending data"; so ask only after rpcResultOk has said no.
std::optional<QString> CommunicationService::rpcFailureMessage(const std::optional<Json>& reply) {
    if (!reply || reply->is_null()) return std::nullopt;
    if (const std::optional<Json> error = WebsocketAuto::rpcError(*reply)) {
        const QString message = textFormOf(jsonField(*error, "msg", "message")).value_or(QString()).trimmed();
        if (!message.isEmpty()) return message;
    }
    const Json* error = jsonMember(*reply, "error");
    if (error && error->is_string() && *error == "timeout") return tr("Request timed out.");
    return tr("Error sending data");
}

bool CommunicationService::isRemotePermissionDenied(const Json& error) {
    if (!error.is_object()) return false;
    const Json* reason = jsonMember(error, "reason");
    // The code is compared as text, so 403 and "403" both match. The reason must be exactly
    // "permission_denied"; a 403 with another reason gets the ordinary error dialog.
    return textFormOf(jsonField(error, "code")) == QStringLiteral("403") && reason && *reason == "permission_denied";
}

// No value means that the request must stay off the cloud, not that it is empty. The method
// decides: "rf." requests pass or are refused whole, rule requests are refused when they hold a
// raw code, and "config.set" is sent with parts removed. Both callers must stop when they get no
// value.
std::optional<Json> CommunicationService::privacySafeRemotePacket(const Json& request) {
    const QString method = requestMethod(request);
    const Json* params = jsonMember(request, "params");
    if (method == QLatin1String("rf.code_upsert")) return std::nullopt;
    if (method.startsWith(QLatin1String("rf."))) {
        if (method == QLatin1String("rf.codes_get_all")) return request;
        const bool byOpaqueId = method == QLatin1String("rf.code_rename") || method == QLatin1String("rf.code_delete") ||
                                method == QLatin1String("rf.code_send");
        // These three pass only when they name the code by a non-null "rid" alone. {"rid": 5} goes
        // through; {"rid": 5, "c": ...} is refused whole rather than stripped.
        if (byOpaqueId && params && params->is_object()) {
            const Json* rid = jsonMember(*params, "rid");
            if (rid && !rid->is_null() && !params->contains("c") && !params->contains("code")) return request;
        }
        // Refusal is the default for the "rf." family: a method added later stays local until it
        // is listed above.
        return std::nullopt;
    }
    if (method.startsWith(QLatin1String("ift.")) || method.startsWith(QLatin1String("iftt."))) {
        if (params && Redaction::holdsRawRfCondition(*params)) return std::nullopt;
        return request;
    }
    if (method == QLatin1String("config.set")) {
        // A copy is filtered, so the caller's request keeps its codes.
        Json copy = request;
        if (params && params->is_object()) {
            Json& filtered = copy["params"];
            // In "sss" only the entries Redaction recognises are checked and stripped; in "rfs"
            // every map is. The two lists are handled apart, so an entry without an opaque id in
            // one does not remove the other.
            filterRfList(filtered, "sss", [](const Json& entry) { return Redaction::_isRfSecurityEntry(entry); });
            filterRfList(filtered, "rfs", [](const Json& entry) { return entry.is_object(); });
        }
        return copy;
    }
    return request;
}

Json CommunicationService::privacySafeRemoteReply(const Json& request, const Json& reply) {
    // What an "rf." request gives back holds codes under any name, in "params", "result", "error" or
    // any other member: a module may name the code it could not learn or store in its error, and an
    // error's "code" cannot be told from a raw code, so it goes too (the report keeps the message).
    return PacketLogger::scrub(reply, requestMethod(request).startsWith(QLatin1String("rf.")));
}

// {"payload": {"a": 1}, "src": "x"} becomes {"a": 1}. A reply whose "payload" is absent or not a
// map is returned as it is, so calling this on an unwrapped reply without such a member changes
// nothing.
Json CommunicationService::normalizeRpcResponse(const Json& reply) {
    const Json* payload = jsonMember(reply, "payload");
    return payload && payload->is_object() ? *payload : reply;
}

std::optional<ConfigTransport> CommunicationService::responseTransport(const Json& reply) {
    const Json* tag = jsonMember(reply, kTransportKey);
    if (!tag || !tag->is_string()) return std::nullopt;
    if (*tag == "local") return ConfigTransport::local;
    if (*tag == "remote") return ConfigTransport::remote;
    return std::nullopt;
}

ConfigTransport CommunicationService::resolvedResponseTransport(const Json& reply, bool viaLocalLink) {
    // The tag set by the router wins. The link state passed in decides only for a reply without a
    // tag or with an unknown one.
    return responseTransport(reply).value_or(viaLocalLink ? ConfigTransport::local : ConfigTransport::remote);
}

Json CommunicationService::_withTransport(Json reply, ConfigTransport transport) {
    // A text key on a list or a number would throw, so a reply that is not a map gives way to an
    // empty one and only the tag is left. The write also replaces a value the module itself sent
    // under that key.
    if (!reply.is_object()) reply = Json::object();
    reply[kTransportKey] = transport == ConfigTransport::local ? "local" : "remote";
    return reply;
}

Json CommunicationService::_withLocalActor(Json request, const QString& mid) {
    const WsHub* hub = Registry::tryFind<WsHub>();
    if (!hub) return request;
    const Json context = hub->localActorContext(mid);
    // Existing parameters are kept when they are a map; anything else is replaced by a new map,
    // since "_ac" needs a key to sit under.
    Json params = request.is_object() && request.contains("params") && request["params"].is_object() ? request["params"]
                                                                                                   : Json::object();
    params["_ac"] = context;
    request["params"] = std::move(params);
    return request;
}

Json CommunicationService::buildLegacyRemotePacket(const Json& request, const QString& mid, const QString& userId) {
    // "dst" and "src" overwrite what the request held under those names. For user "42" the source
    // becomes "42:phone".
    Json packet = request.is_object() ? request : Json::object();
    packet["dst"] = mid;
    packet["src"] = userId + QStringLiteral(":phone");
    return packet;
}

// ---- the permission dialog ---------------------------------------------------------------------

RemoteAccountAccessDialogGate& CommunicationService::_remoteAccountAccessDialogGate() {
    // One gate for the whole process. Being static, it outlives every GateLeave that holds a
    // reference to it.
    static RemoteAccountAccessDialogGate gate;
    return gate;
}

std::optional<QString> CommunicationService::signedInPhoneDisplay(const std::optional<QString>& phone) {
    // A blank number counts as none, so the message without a number is chosen instead of one with
    // a gap in it.
    if (!phone || phone->trimmed().isEmpty()) return std::nullopt;
    return phone->trimmed();
}

QString CommunicationService::remoteAccountAccessTitle(RemoteAccountAccessState state) {
    switch (state) {
    case RemoteAccountAccessState::notInCurrentAccount: return tr("Device not available in this account");
    case RemoteAccountAccessState::sessionRefreshing: return tr("Remote access refreshed");
    case RemoteAccountAccessState::unavailable: break;
    }
    // Stands after the switch so that every path returns a text; `unavailable` arrives here
    // through its break.
    return tr("Couldn't verify device access");
}

QString CommunicationService::remoteAccountAccessMessage(RemoteAccountAccessState state,
                                                         const std::optional<QString>& phone) {
    switch (state) {
    case RemoteAccountAccessState::notInCurrentAccount:
        if (const std::optional<QString> shown = signedInPhoneDisplay(phone))
            return tr("You are signed in with %1. This account does not have remote access to this device. Connect to "
                      "the device locally to continue using it. Contact support if you need help linking the device "
                      "to your account.")
                .arg(*shown);
        return tr("This account does not have remote access to this device. Connect to the device locally to continue "
                  "using it. Contact support if you need help linking the device to your account.");
    case RemoteAccountAccessState::sessionRefreshing:
        return tr("Your account has access to this device, but the connection needed to be refreshed. Please try the "
                  "command again.");
    case RemoteAccountAccessState::unavailable: break;
    }
    return tr("We couldn't check this device's account access. Check your internet connection and try again.");
}

Task<> CommunicationService::_showRemotePermissionDenied(QString mid) {
    // The gate is keyed by the normalized id, so spellings that normalize alike share one dialog.
    const QString key = normalizeAccountModuleId(mid);
    RemoteAccountAccessDialogGate& gate = _remoteAccountAccessDialogGate();
    if (!gate.tryEnter(key)) co_return;  // one dialog per module at a time
    // Made only after tryEnter has succeeded; made earlier, a refused second call would release
    // the place of the dialog still open. It stays until the coroutine ends, so the place is held
    // through both waits below and given back on an exception too.
    const GateLeave leave{gate, key};
    const RemoteAccountAccessState state = co_await WsHub::I().reconcileRemotePermissionDenied(mid);
    // Tested after the wait, because the screen can go away while the account is checked.
    if (!Navigator::hasContext()) co_return;
    std::optional<QString> phone;
    // Read after the wait as well, so the number shown is that of the user signed in when the
    // dialog opens.
    if (const Auth* auth = Registry::tryFind<Auth>())
        if (const auto user = auth->currentUser()) phone = user->phone;
    InfoRequest dialog;
    dialog.title = remoteAccountAccessTitle(state);
    dialog.message = remoteAccountAccessMessage(state, phone);
    co_await Navigator::info(std::move(dialog));
}
