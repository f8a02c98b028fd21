/*
 * Reads and changes a module's alert rules and turns each outcome into a DirectNotifResult. load
 * asks over the narrow call first and turns to the whole local configuration only when the module
 * answers "method not found" and a local IP is usable. Of the two ways to change a rule,
 * patchNarrow builds its result from the module's echo, while patchLegacy writes the rule list,
 * reads it back and compares. Both start from the raw rules of an earlier load, so what this app
 * does not read can be sent back as held. Failures thrown on the way pass through stateOfFailure,
 * which names a state or throws them on.
 */
#include "services/direct_notif_service.h"

#include "models/phone_digits.h"
#include "platform/errors.h"
#include "platform/json_read.h"
#include "platform/with_timeout.h"
#include "services/cloud_http_client.h"
#include "services/communication_service.h"
#include "services/config_edit.h"
#include "services/local_rpc_client.h"
#include "services/rpc_remote_service.h"
#include "services/rpc_reply.h"
#include "services/ws/websocket_auto.h"
#include "services/ws/ws_hub.h"
#include "utils/log_a.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace detail_direct_notif_service {

// load tests this bit in the module's flag word when no road is usable; a word without it gives
// unsupported instead of unreachable.
constexpr qint64 kDirectNotificationBit = 0x10000;

// What a failed step means for the source: unreachable for the road's failures (time-outs, HTTP and
// socket failures, a cancelled password prompt), error for a malformed reply. A vanished verified
// route and internal faults go on to the caller.
NotificationSourceState stateOfFailure(std::exception_ptr failure) {
    // The failure is thrown again only to sort it by type. The AppError handler has to stay last,
    // or it would take the types derived from it before their own handlers. A type without a
    // handler here leaves the function as it came.
    try {
        std::rethrow_exception(failure);
    } catch (const TimeoutError&) {
        return NotificationSourceState::unreachable;
    } catch (const FormatError&) {
        return NotificationSourceState::error;
    } catch (const PhoneNumberError&) {
        return NotificationSourceState::error;
    } catch (const StateError&) {
        throw;
    } catch (const HttpError&) {
        return NotificationSourceState::unreachable;
    } catch (const Cancelled&) {
        return NotificationSourceState::unreachable;
    } catch (const AppError&) {
        return NotificationSourceState::unreachable;  // a failure the router or the road reported
    }
}

// The state a device error stands for when it is neither forbidden nor "method not found".
DirectNotifResult judgeDeviceError(const Json& error, bool methodNotFoundUnsupported) {
    // 403 is judged first, whatever the flag says. load passes false because it has dealt with
    // "method not found" itself; patchNarrow passes true, since it has no other road to try.
    if (DirectNotifService::_isForbidden(error)) return DirectNotifResult::of(NotificationSourceState::forbidden);
    if (methodNotFoundUnsupported && DirectNotifService::_isMethodNotFound(error))
        return DirectNotifResult::of(NotificationSourceState::unsupported);
    return DirectNotifResult::of(NotificationSourceState::error);
}

}  // namespace detail_direct_notif_service

using namespace detail_direct_notif_service;

// A loaded state alone is not enough: a result made by of() carries no snapshot, so callers may
// read the snapshot once this is true.
bool DirectNotifResult::isLoaded() const {
    return snapshot.has_value() &&
           (state == NotificationSourceState::loaded || state == NotificationSourceState::loadedEmpty);
}

// Leaves the snapshot, protocol and legacy fields empty, so a failure never carries older rules
// along; a caller that wants to go on showing them must keep them itself.
DirectNotifResult DirectNotifResult::of(NotificationSourceState state) {
    DirectNotifResult result;
    result.state = state;
    return result;
}

DirectNotifResult DirectNotifResult::withSnapshot(DirectNotifSnapshotM snapshot, DirectNotifProtocol protocol,
                                                  std::optional<Json> legacyHeld) {
    DirectNotifResult result;
    // The state is taken from the snapshot before the next line moves it away.
    result.state = DirectNotifService::_loadedState(snapshot);
    result.snapshot = std::move(snapshot);
    result.protocol = protocol;
    // The typed configuration is parsed from the held JSON before that JSON is moved, so both
    // fields describe the same read. On the narrow road both stay empty.
    if (legacyHeld) result.legacyConfig = LConfigM::fromMap(*legacyHeld);
    result.legacyHeld = std::move(legacyHeld);
    return result;
}

// ---- transport -------------------------------------------------------------------------------------

AppDirectNotifTransport::AppDirectNotifTransport() : exchange_(&AppDirectNotifTransport::_sendViaCommunicationService) {}

// The function must be callable: send calls it without a check.
AppDirectNotifTransport::AppDirectNotifTransport(Exchange exchange) : exchange_(std::move(exchange)) {}

// All the marks must be there: an object tagged as local, an "error" that is a text, and an "ip".
// An error given as an object is therefore not taken for the router's own answer, and send does
// not repeat the request for it.
bool AppDirectNotifTransport::_isSyntheticLocalFailure(const Json& reply) {
    if (!reply.is_object()) return false;
    if (CommunicationService::responseTransport(reply) != ConfigTransport::local) return false;
    const auto error = reply.find("error");
    return error != reply.end() && error->is_string() && reply.contains("ip");
}

Task<DirectNotifRpcExchange> AppDirectNotifTransport::send(ModuleVM module, Json request, bool localAllowed,
                                                           std::optional<QString> localIp, bool remoteAllowed) {
    // Module and request are passed as copies here because the retry below may need them again;
    // the second call can move them.
    DirectNotifRpcExchange first = co_await exchange_(module, request, localAllowed, localIp, remoteAllowed);
    // A device error means the module has answered, so it is final. No reply at all is final too;
    // only the router's own local failure leads to the retry.
    if (first.deviceError || !first.reply || !_isSyntheticLocalFailure(*first.reply)) co_return first;
    // The local HTTP request gave up after its 2 s: the router does not try the cloud after that.
    if (!remoteAllowed) co_return DirectNotifRpcExchange{};
    // The retry turns the local road off and gives no IP, so it cannot end in the same local
    // failure. It runs at most once, and its outcome is returned as it is. Both attempts together
    // fall under the one step limit that _exchange sets around send.
    co_return co_await exchange_(std::move(module), std::move(request), false, std::nullopt, true);
}

Task<DirectNotifRpcExchange> AppDirectNotifTransport::_sendViaCommunicationService(ModuleVM module, Json request,
                                                                                   bool local,
                                                                                   std::optional<QString> localIp,
                                                                                   bool remote) {
    // The slot is shared with the callback, so it stays valid for as long as a copy of the
    // callback lives, even beyond this coroutine.
    auto kept = std::make_shared<std::optional<Json>>();
    SendOptions options;
    options.mid = module.mid;
    options.local_auth_label = module.name;
    options.prompt_device_errors = false;
    options.on_device_error = [kept](const Json& error) { *kept = error; };
    DirectNotifRpcExchange exchange;
    // A missing local IP goes to the router as an empty text.
    exchange.reply = co_await CommunicationService::send_v2(std::move(request), local, remote, localIp.value_or(QString()),
                                                            std::move(options));
    // An error given to the callback wins; only without one is the reply itself searched. Callers
    // can thus test deviceError alone before they read the reply.
    exchange.deviceError = *kept;
    if (!exchange.deviceError && exchange.reply) exchange.deviceError = WebsocketAuto::rpcError(*exchange.reply);
    co_return exchange;
}

Task<std::optional<Json>> AppDirectNotifTransport::loadLegacy(ModuleVM module) {
    // The address is asked for at the moment of the call, not taken from the service's caller. The
    // localIp given to load or patchLegacy only decides whether the local road is tried.
    const QString ip = WsHub::I().requireVerifiedLocalIp(module.mid);
    RestService rest(ip, module.mid, module.name);
    co_return co_await rest.jrpc_lconfig_get_held();
}

Task<> AppDirectNotifTransport::saveLegacy(ModuleVM module, Json params) {
    // Looked up again for the write, so a write does not rely on the address an earlier read used.
    const QString ip = WsHub::I().requireVerifiedLocalIp(module.mid);
    RestService rest(ip, module.mid, module.name);
    co_await rest.jrpc_lconfig_set(std::move(params));
}

// ---- service ---------------------------------------------------------------------------------------

DirectNotifService::DirectNotifService(std::shared_ptr<DirectNotifTransport> transport) : transport_(std::move(transport)) {}

NotificationSourceState DirectNotifService::_loadedState(const DirectNotifSnapshotM& snapshot) {
    return snapshot.hasRules() ? NotificationSourceState::loaded : NotificationSourceState::loadedEmpty;
}

// No value, blank text and the exact placeholder all count as no address; the form of the address
// is not checked.
bool DirectNotifService::_hasUsableIp(const std::optional<QString>& ip) {
    return ip && !ip->trimmed().isEmpty() && *ip != QStringLiteral("(IP unset)");
}

// This service cuts a code with a fraction (403.9 is 403), where the shared reader names no code.
std::optional<qint64> DirectNotifService::_errorCode(const Json& error) {
    if (!error.is_object()) return std::nullopt;
    const auto code = error.find("code");
    return code == error.end() ? std::nullopt : jsonLooseInt(*code);
}

// An error without a readable code compares unequal to 403, so it is not forbidden.
bool DirectNotifService::_isForbidden(const Json& error) { return _errorCode(error) == 403; }

bool DirectNotifService::_isMethodNotFound(const Json& error) {
    // Code 404 alone is not enough; the message must also contain "method not found", in upper or
    // lower case. Any other 404 stays an ordinary error and does not send load to the legacy road.
    const std::optional<DeviceErrorReply> read = error.is_object() ? DeviceErrorReply::read(error) : std::nullopt;
    return _errorCode(error) == 404 && read && read->message && read->message->toLower().contains(QStringLiteral("method not found"));
}

QList<DirectNotifRuleM> DirectNotifService::applyEventPatch(const QList<DirectNotifRuleM>& rules,
                                                            const DirectNotifPatchM& patch) {
    QList<DirectNotifRuleM> next;
    // Every rule of the patch's type is dropped, duplicates included, and the new one goes last:
    // with types A, B, C a patch of B gives A, C, B. A patch without methods removes the type and
    // gives A, C.
    for (const DirectNotifRuleM& rule : rules)
        if (rule.t != patch.t()) next.append(DirectNotifRuleM{rule.t, rule.ms});
    if (!patch.ms().isEmpty()) next.append(patch.toRule());
    return next;
}

Json DirectNotifService::heldRulesWith(const Json& heldRules, const QString& t, const std::optional<Json>& rule) {
    // With held types A, B, X, B and a rule for B the result is A, the new B, X; without a rule it
    // is A, X. Held rules that are not an array count as an empty list.
    Json out = Json::array();
    bool placed = false;
    if (heldRules.is_array())
        for (const Json& held : heldRules) {
            const Json& type = held.is_object() ? jsonField(held, "t") : Json();
            // Elements that are no object, or whose "t" is no text, are kept untouched. The held
            // type is trimmed before comparing but t is not, so t must come without outer spaces.
            if (!type.is_string() || QString::fromStdString(type.get<std::string>()).trimmed() != t) {
                out.push_back(held);
            } else if (!placed) {  // the changed rule where the module holds it
                // Set even when there is no rule to place; from here on, further elements of this
                // type are dropped.
                placed = true;
                if (rule) out.push_back(*rule);
            }
        }
    if (rule && !placed) out.push_back(*rule);
    return out;
}

namespace detail_direct_notif_service {

// Passes a held method through the app's model and back, which leaves the fields the model reads
// and writes. A method the model cannot write throws FormatError, which stateOfFailure turns into
// the error state.
Json methodAsRead(const Json& held) {
    std::optional<Json> map = DirectNotifMethodM::fromMap(held).toMap();
    if (!map) throw FormatError("direct notification method");
    return *map;
}

// The same round trip for a whole rule, with the same failure.
Json ruleAsRead(const Json& held) {
    std::optional<Json> map = DirectNotifRuleM::fromMap(held).toMap();
    if (!map) throw FormatError("direct notification rule");
    return *map;
}

}  // namespace detail_direct_notif_service

Json DirectNotifService::heldRuleWithPatch(const Json& heldRules, const DirectNotifPatchM& patch) {
    using namespace detail_direct_notif_service;
    // Callers come here only for a patch that has methods; a removal needs no held rule and is
    // handled by them.
    Json written = patch.toRequest()["params"];
    // The first held rule of the type is taken, with its type trimmed. This must stay the same
    // choice as in heldRulesWith, which puts the merged rule where that first one stands.
    std::optional<Json> heldRule;
    if (heldRules.is_array())
        for (const Json& held : heldRules)
            if (!heldRule && held.is_object() && jsonField(held, "t").is_string() &&
                QString::fromStdString(jsonField(held, "t").get<std::string>()).trimmed() == patch.t())
                heldRule = held;
    if (!heldRule) return written;
    // Each method over the held method of the same id, so that a changed recipient list keeps the
    // method's other fields as held.
    const Json& heldMethods = jsonField(*heldRule, "ms");
    // The loop walks the patch's methods, so a held method that the patch leaves out is not
    // brought back here. One whose id is not held stays as the patch wrote it.
    for (Json& method : written["ms"]) {
        if (!heldMethods.is_array()) break;
        for (const Json& held : heldMethods)
            if (held.is_object() && jsonField(held, "m") == method["m"]) {
                // Only the first held method with this id is merged; stopping here keeps a
                // duplicate id from being merged over the result.
                method = heldItemWithEdit(held, method, &methodAsRead);
                break;
            }
    }
    // The methods had to be merged first, because this step takes the finished "ms" list as part
    // of the edit.
    return heldItemWithEdit(heldRule, written, &ruleAsRead);
}

// Gives two method lists the same text when they differ only in the order of methods or
// recipients, so a module that stores them in another order still passes the read-back check.
QString DirectNotifService::_canonicalMethods(const QList<DirectNotifMethodM>& methods) {
    QList<Json> written;
    for (const DirectNotifMethodM& method : methods) {
        std::optional<Json> map;
        try {
            map = method.toMap();
        } catch (const PhoneNumberError&) {
            map.reset();  // a recipient without digits: this method cannot be written
        }
        // Methods that cannot be written are left out of the text, so they play no part in a
        // comparison.
        if (!map) continue;
        QStringList recipients;
        for (const Json& u : (*map)["u"]) recipients.append(QString::fromStdString(u.get<std::string>()));
        // Sorted as text, not as numbers: "10" comes before "9". Any fixed order serves, as long
        // as both sides of a comparison use it.
        recipients.sort();
        Json list = Json::array();
        for (const QString& u : recipients) list.push_back(u.toStdString());
        (*map)["u"] = std::move(list);
        written.append(std::move(*map));
    }
    // The stable sort keeps methods with equal ids in their given order, so for such duplicates
    // the order still counts. A method without "m" sorts as an empty id.
    std::stable_sort(written.begin(), written.end(), [](const Json& a, const Json& b) {
        return a.value("m", std::string()) < b.value("m", std::string());
    });
    Json all = Json::array();
    for (Json& method : written) all.push_back(std::move(method));
    return QString::fromUtf8(printJson(all));
}

bool DirectNotifService::_eventMatchesPatch(const DirectNotifSnapshotM& snapshot, const DirectNotifPatchM& patch) {
    const std::optional<DirectNotifRuleM> rule = snapshot.ruleFor(patch.t());
    // A patch without methods is a removal, so it matches only when no rule of the type is left; a
    // rule with an empty method list does not count as removed.
    if (patch.ms().isEmpty()) return !rule.has_value();
    return rule && _canonicalMethods(rule->ms) == _canonicalMethods(patch.ms());
}

Task<DirectNotifResult> DirectNotifService::_exchange(ModuleVM module, Json request, bool local, std::optional<QString> ip,
                                                      bool remote,
                                                      std::function<DirectNotifResult(const DirectNotifRpcExchange&)> judge) {
    std::exception_ptr failure;
    try {
        // The limit covers the sending only.
        const DirectNotifRpcExchange exchange = co_await withTimeout(
            transport_->send(std::move(module), std::move(request), local, std::move(ip), remote), kStepLimit,
            QStringLiteral("The direct notification request"), GiveUp::endsByItself("the command router ends each road at its own limit"));
        // The judge runs inside the try, so a malformed reply that makes it throw FormatError
        // becomes a state just like a failed request.
        co_return judge(exchange);
    } catch (...) {
        failure = std::current_exception();
    }
    // Mapped after the handler has ended; a failure without a state is thrown from here to the
    // caller of load or patchNarrow.
    co_return DirectNotifResult::of(stateOfFailure(failure));
}

Task<DirectNotifResult> DirectNotifService::load(ModuleVM module, bool localConnected, std::optional<QString> localIp,
                                                 bool remoteAllowed) {
    const bool localUsable = localConnected && _hasUsableIp(localIp);
    const bool remoteUsable = remoteAllowed && module.isCloudAccessEnabled();
    // With no road nothing is sent. A flag word that lacks the bit still proves something, so the
    // answer is unsupported; without a word, or with the bit set, the module is merely
    // unreachable.
    if (!localUsable && !remoteUsable) {
        const ConfigFlags& flags = module.config_flags;
        if (flags._word && !flags.has(kDirectNotificationBit)) co_return DirectNotifResult::of(NotificationSourceState::unsupported);
        co_return DirectNotifResult::of(NotificationSourceState::unreachable);
    }
    // The judge sets this through a reference. That holds because the flag lives in this
    // coroutine, which waits for _exchange to end before it reads the flag.
    bool legacy = false;
    std::function<DirectNotifResult(const DirectNotifRpcExchange&)> judge = [&legacy, localUsable](const DirectNotifRpcExchange& exchange) {
        if (exchange.deviceError) {
            if (_isMethodNotFound(*exchange.deviceError)) {
                // The loading state is only a filler: whenever it is returned the flag is set too,
                // and load replaces the result with that of _loadLegacy. Without a usable local IP
                // there is no second road, so the answer is unsupported.
                legacy = localUsable;
                return DirectNotifResult::of(localUsable ? NotificationSourceState::loading : NotificationSourceState::unsupported);
            }
            return judgeDeviceError(*exchange.deviceError, false);
        }
        if (!exchange.reply) return DirectNotifResult::of(NotificationSourceState::unreachable);
        return DirectNotifResult::withSnapshot(DirectNotifSnapshotM::fromRpcResponse(*exchange.reply), DirectNotifProtocol::narrow);
    };
    Json request = Json::object();
    request["method"] = "dnotif.get";
    request["params"] = Json::object();
    std::optional<QString> ip = localUsable ? localIp : std::nullopt;
    // The module is copied here because the legacy read below may still need it.
    DirectNotifResult result = co_await _exchange(module, std::move(request), localUsable, std::move(ip), remoteUsable, std::move(judge));
    // This read has its own step limit, so a load that takes both roads can wait up to 15 s twice,
    // about 30 s.
    if (legacy) co_return co_await _loadLegacy(std::move(module));
    co_return result;
}

Task<DirectNotifResult> DirectNotifService::_loadLegacy(ModuleVM module) {
    std::exception_ptr failure;
    try {
        const std::optional<Json> held =
            co_await withTimeout(transport_->loadLegacy(std::move(module)), kStepLimit, QStringLiteral("The local configuration read"),
                                 GiveUp::endsByItself("the command router ends each road at its own limit"));
        // No configuration is an error here and not loadedEmpty, so a failed read cannot pass for
        // a module without rules.
        if (!held) co_return DirectNotifResult::of(NotificationSourceState::error);
        const LConfigM config = LConfigM::fromMap(*held);
        // The raw configuration goes along with the snapshot because patchLegacy needs it as the
        // base of its next write.
        co_return DirectNotifResult::withSnapshot(DirectNotifSnapshotM::fromLegacyLConfig(config), DirectNotifProtocol::legacyLocal, *held);
    } catch (...) {
        failure = std::current_exception();
    }
    co_return DirectNotifResult::of(stateOfFailure(failure));
}

Task<DirectNotifResult> DirectNotifService::patchNarrow(ModuleVM module, DirectNotifSnapshotM current, DirectNotifPatchM patch,
                                                        bool localConnected, std::optional<QString> localIp,
                                                        bool remoteAllowed) {
    const bool localUsable = localConnected && _hasUsableIp(localIp);
    const bool remoteUsable = remoteAllowed && module.isCloudAccessEnabled();
    // The flag word is not looked at here, unlike in load: without a road a change is always
    // unreachable.
    if (!localUsable && !remoteUsable) co_return DirectNotifResult::of(NotificationSourceState::unreachable);
    Json request;
    // The request is built before anything is sent, so a recipient that cannot be written ends the
    // change without touching the module.
    try {
        request = patch.toRequest();
        // The rule as the module holds it with only the patch's change: the module replaces the rule.
        if (!patch.ms().isEmpty()) request["params"] = heldRuleWithPatch(current.heldRules(), patch);
    } catch (...) {
        co_return DirectNotifResult::of(stateOfFailure(std::current_exception()));
    }
    // The snapshot and the patch are captured as copies, so the judge does not depend on the life
    // of this coroutine's parameters.
    std::function<DirectNotifResult(const DirectNotifRpcExchange&)> judge = [current, patch](const DirectNotifRpcExchange& exchange) {
        if (exchange.deviceError) return judgeDeviceError(*exchange.deviceError, true);
        if (!exchange.reply) return DirectNotifResult::of(NotificationSourceState::unreachable);
        const DirectNotifPatchM echo = DirectNotifPatchM::fromRpcResponse(*exchange.reply);
        // An echo of another event type says nothing about this change, so it must not be merged
        // into the snapshot.
        if (echo.t() != patch.t()) return DirectNotifResult::of(NotificationSourceState::error);
        const Json& echoed = jsonField(*exchange.reply, "params");
        // The raw echo takes the rule's place in the held list, so fields this app does not read
        // are there for the next patch. An echo without methods removes the type.
        Json held = heldRulesWith(current.heldRules(), echo.t(), echo.ms().isEmpty() ? std::nullopt : std::optional<Json>(echoed));
        // The new rules come from the echo, not from the patch, so the result shows what the
        // module reports. The typed list puts the changed rule last while the held list keeps its
        // place, so the two must not be matched by index.
        return DirectNotifResult::withSnapshot(DirectNotifSnapshotM(current.susers(), applyEventPatch(current.dnotifs(), echo), std::move(held)),
                                               DirectNotifProtocol::narrow);
    };
    std::optional<QString> ip = localUsable ? localIp : std::nullopt;
    co_return co_await _exchange(std::move(module), std::move(request), localUsable, std::move(ip), remoteUsable, std::move(judge));
}

Task<DirectNotifResult> DirectNotifService::patchLegacy(ModuleVM module, std::optional<Json> legacyHeld,
                                                        DirectNotifPatchM patch, bool localConnected,
                                                        std::optional<QString> localIp) {
    // Without the raw configuration there is nothing to merge into; a write built from the patch
    // alone would leave out the other rules.
    if (!legacyHeld || !legacyHeld->is_object()) co_return DirectNotifResult::of(NotificationSourceState::error);
    if (!(localConnected && _hasUsableIp(localIp))) co_return DirectNotifResult::of(NotificationSourceState::unreachable);
    std::exception_ptr failure;
    try {
        // Only the rules go, as the module holds them with the patch's rule put in (at the end, as
        // applyEventPatch orders them): another rule, or a field this app does not read, as held.
        const Json& heldRules = jsonField(*legacyHeld, "dnotifs");
        // No rule here makes heldRulesWith remove the type.
        const std::optional<Json> rule = patch.ms().isEmpty() ? std::nullopt : std::optional<Json>(heldRuleWithPatch(heldRules, patch));
        Json write = Json::object({{"dnotifs", heldRulesWith(heldRules, patch.t(), rule)}, {"reset", false}});
        // The write must end before the read-back starts, and each has its own 15 s limit. If the
        // read-back fails, the change may already be in the module, so a failure state does not
        // mean that the old rules still stand.
        co_await withTimeout(transport_->saveLegacy(module, std::move(write)), kStepLimit, QStringLiteral("The local configuration write"),
                             GiveUp::endsByItself("the command router ends each road at its own limit"));
        const std::optional<Json> readBackHeld =
            co_await withTimeout(transport_->loadLegacy(std::move(module)), kStepLimit, QStringLiteral("The local configuration read"),
                                 GiveUp::endsByItself("the command router ends each road at its own limit"));
        if (!readBackHeld) co_return DirectNotifResult::of(NotificationSourceState::error);
        const std::optional<LConfigM> readBack = LConfigM::fromMap(*readBackHeld);
        DirectNotifSnapshotM snapshot = DirectNotifSnapshotM::fromLegacyLConfig(*readBack);
        // Only the patched event type is compared; differences in other rules do not fail the
        // change, and they show in the returned snapshot.
        if (!_eventMatchesPatch(snapshot, patch)) {
            LogA::w(QStringLiteral("Direct notification read-back of %1 does not match the change").arg(patch.t()));
            co_return DirectNotifResult::of(NotificationSourceState::error);
        }
        // The result carries the configuration just read, which the next patchLegacy should start
        // from; the older one no longer matches the module.
        co_return DirectNotifResult::withSnapshot(std::move(snapshot), DirectNotifProtocol::legacyLocal, *readBackHeld);
    } catch (...) {
        failure = std::current_exception();
    }
    co_return DirectNotifResult::of(stateOfFailure(failure));
}
