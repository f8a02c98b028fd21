/*
 * Turns a module's answer to a code-list request into either a failure text or the item maps it
 * carries. fetchMaps picks the road, sends through CommunicationService::send_v2 and hands the
 * reply first to failure() and then to items(). That order matters: items() gives an empty list
 * for a reply without "params", so a failed reply read directly would look like a module with no
 * codes. The helpers in the namespace hold no state and only read JSON.
 */
#include "services/code_list_reply.h"

#include "platform/registry.h"
#include "services/communication_service.h"
#include "services/ws/ws_hub.h"

#include <nlohmann/json.hpp>

namespace detail_code_list_reply {

// A JSON null counts as absent, so {"msg": null, "code": 5} goes on to "code" and reads as "5".
bool present(const Json& map, const char* key) {
    const auto found = map.find(key);
    return found != map.end() && !found->is_null();
}

// A value as the user reads it: a text as it is, anything else as written in JSON.
QString textOf(const Json& value) {
    if (value.is_string()) return QString::fromStdString(value.get<std::string>());
    return QString::fromUtf8(printJson(value));
}

// The text an error value names: a map's "msg", "message" or "code"; any other value itself.
std::optional<QString> named(const Json& error) {
    if (error.is_null()) return std::nullopt;
    if (!error.is_object()) return textOf(error);
    for (const char* key : {"msg", "message", "code"})
        if (present(error, key)) return textOf(error[key]);
    return std::nullopt;
}

bool reportsFailure(const Json& map) {
    if (!map.is_object()) return false;
    const auto success = map.find("success");
    // The type is tested first because get<bool>() throws on a value of another type; "success": 0
    // therefore reports no failure.
    if (success != map.end() && success->is_boolean() && !success->get<bool>()) return true;
    const auto status = map.find("status");
    return status != map.end() && status->is_string() && status->get<std::string>() == "error";
}

}  // namespace detail_code_list_reply

std::optional<QString> CodeListReply::failure(const Json& reply) {
    if (!reply.is_object()) return std::nullopt;
    const Json payload = reply.value("payload", Json());
    std::optional<QString> text;
    // The key's presence decides, not its value: a top-level "error" of null still keeps the
    // payload's "error" from being read.
    if (reply.contains("error"))
        text = detail_code_list_reply::named(reply["error"]);
    else if (payload.is_object() && payload.contains("error"))
        text = detail_code_list_reply::named(payload["error"]);
    if (text) return text;
    if (detail_code_list_reply::reportsFailure(reply) || detail_code_list_reply::reportsFailure(payload)) return tr("Error sending data");
    return std::nullopt;
}

QList<Json> CodeListReply::items(const Json& reply) {
    QList<Json> maps;
    if (!reply.is_object()) return maps;
    const auto params = reply.find("params");
    if (params == reply.end() || !params->is_array()) return maps;
    for (const Json& item : *params)
        if (item.is_object()) maps.append(item);
    return maps;
}

QString CodeListReply::cleanError(QString text) {
    static const QString prefix = QStringLiteral("Exception: ");
    if (text.startsWith(prefix)) text.remove(0, prefix.size());
    return text;
}

Task<QList<Json>> CodeListReply::fetchMaps(ModuleVM vm, Json request, bool localOnly) {
    SendOptions options;
    options.mid = vm.mid;
    // Selects the router's HTTP road. When that road times out the reply comes back as {"error":
    // "timeout", ...}, so failure() gives the text "timeout".
    options.local_method = LocalComMethodSelector::rest;
    std::optional<Json> reply;
    if (localOnly) {
        const WsHub* hub = Registry::tryFind<WsHub>();
        const std::optional<QString> ip = hub ? hub->verifiedLocalIpFor(vm.mid) : std::nullopt;
        if (!ip) throw CodeListError(tr("Local connection required").toStdString());
        reply = co_await CommunicationService::send_v2(std::move(request), true, false, *ip, std::move(options));
    } else {
        // The address is only a fallback here: for a request with a non-blank module id the router
        // looks up the verified one itself.
        reply = co_await CommunicationService::send_v2(std::move(request), vm.localStatus == WSReconnectStatus::connected,
                                                       vm.isCloudAccessEnabled(), vm.localIp.value_or(QString()), std::move(options));
    }
    if (!reply) throw CodeListError(tr("Connection error").toStdString());
    if (const std::optional<QString> text = failure(*reply)) throw CodeListError(text->toStdString());
    co_return items(*reply);
}
