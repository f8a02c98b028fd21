/*
 * Gives each listed method a reply: the one a test scripted, else a fixed answer built from the
 * method name and at times the params. answer() is const and remembers nothing between calls, so
 * deleting a module, for instance, does not shorten the module list. Scripted replies and their
 * retry-after values sit in separate maps under the same method name, and reset() clears both.
 */
#include "fake_cloud_rpc.h"

#include "rpc_endpoint.h"

#include <QCryptographicHash>

#include <nlohmann/json.hpp>

namespace detail_fake_cloud_rpc {

Json withParams(Json params) {
    Json reply = Json::object();
    reply["params"] = std::move(params);
    return reply;
}

// Gives null for a missing key and also for params that are no object, on which value() would
// throw. The null is passed on as it is: "module.get" without a mid answers "mid": null.
Json field(const Json& params, const char* key) { return params.is_object() ? params.value(key, Json()) : Json(); }

// A challenge the module is asked to sign, bound to the device's id and key.
Json legacyChallenge(const Json& params) {
    // The id is the SHA-256 of the printed params in hex, so it needs no stored state: equal
    // params give the same 64 characters again, and a different mid or key gives another id.
    const std::string id =
        QCryptographicHash::hash(QByteArray::fromStdString(printJson(params).toStdString()), QCryptographicHash::Sha256)
            .toHex()
            .toStdString();
    Json message = Json::object();
    message["purpose"] = "vxn-legacy-cloud-upgrade-v1";
    message["mid"] = field(params, "mid");
    message["publicKey"] = field(params, "publicKey");
    message["challengeId"] = id;
    Json result = Json::object();
    result["challengeId"] = id;
    // The message travels as printed text and not as a nested object, so the signer gets the exact
    // characters to sign and need not serialise it again.
    result["message"] = printJson(message).toStdString();
    return withParams(result);
}

}  // namespace detail_fake_cloud_rpc

// The code is a Json value, so a number such as 403 and a textual code both fit. Null data leaves
// the key out instead of sending "data": null.
Json cloudRpcError(Json code, const QString& message, Json data) {
    Json error = Json::object();
    error["code"] = std::move(code);
    error["message"] = message.toStdString();
    if (!data.is_null()) error["data"] = std::move(data);
    Json reply = Json::object();
    reply["error"] = std::move(error);
    return reply;
}

// Drives install(): a name added here gets a handler, and without a branch of its own in answer()
// it replies {"ok": true}. The list is a static local, so the returned reference stays valid.
const QList<QString>& FakeCloudRpc::methods() {
    static const QList<QString> all = {
        "module.list_for_user", "module.claim", "module.enrollment_status", "module.account_setup_status",
        "module.legacy_migration_begin", "module.legacy_migration_complete", "module.get", "module.delete",
        "module.get_new_token", "module.get_token_for_mqtt", "module.share_with_user", "module.remove_user",
        "module.transfer_ownership", "module.get_users", "module.invites", "module.get_events", "notif.getall",
        "notif.set", "module.notif_user_set", "credit.get", "inbox.list", "inbox.read", "inbox.read_all",
        "user.delete_account", "support.configuration", "support.tickets.get", "support.tickets.read",
        "support.tickets.list", "support.tickets.reply", "support.tickets.status", "support.tickets.messages.withdraw"};
    return all;
}

void FakeCloudRpc::install(RpcEndpoint& endpoint) {
    // The handler looks the reply up at each call, so one set or reset after install() takes
    // effect at the next request.
    for (const QString& method : methods())
        endpoint.on(method, [this, method](const Json& params) { return answer(method, params); });
}

void FakeCloudRpc::setError(const QString& method, Json code, const QString& message, Json data,
                            std::optional<QByteArray> retryAfter) {
    replies_.insert(method, cloudRpcError(std::move(code), message, std::move(data)));
    // Kept apart from the reply because it is sent as a header, not in the JSON. A call without it
    // drops the value left by an earlier error.
    if (retryAfter) retryAfter_.insert(method, *retryAfter);
    else retryAfter_.remove(method);
}

void FakeCloudRpc::reset(const QString& method) {
    replies_.remove(method);
    retryAfter_.remove(method);
}

std::optional<QByteArray> FakeCloudRpc::retryAfterFor(const QString& method) const {
    const auto it = retryAfter_.constFind(method);
    // Asks for the entry and not for its content, so an empty header value still counts as set.
    if (it == retryAfter_.constEnd()) return std::nullopt;
    return *it;
}

Json FakeCloudRpc::answer(const QString& method, const Json& params) const {
    using namespace detail_fake_cloud_rpc;
    const auto replaced = replies_.constFind(method);
    // Returned whole and without wrapping, so setReply() needs the complete form, such as
    // {"params": []}.
    if (replaced != replies_.constEnd()) return *replaced;
    Json p = Json::object();
    if (method == "module.list_for_user") {
        // The entries cover uneven input: a mid with blanks around it, a device name of blanks
        // only beside a module name, a module without a name, and an element that is no object.
        Json first = Json::object();
        first["module"] = Json::object({{"mid", " M-1 "}, {"name", "Pump house"}});
        first["deviceName"] = "  ";
        Json second = Json::object();
        second["module"] = Json::object({{"mid", "M-2"}});
        second["deviceName"] = "Garden";
        return withParams(Json::array({first, second, "not a module"}));
    }
    if (method == "module.claim" || method == "module.get") return withParams(Json::object({{"mid", field(params, "mid")}}));
    if (method == "module.enrollment_status") return withParams(Json::object({{"status", "owned_by_you"}, {"ownerPhoneLast4", "1234"}}));
    if (method == "module.account_setup_status") return withParams(Json::object({{"status", "owned_by_you"}}));
    if (method == "module.legacy_migration_begin") return legacyChallenge(params);
    if (method == "module.legacy_migration_complete")
        return withParams(Json::object({{"mid", field(params, "mid")}, {"status", "completed"}}));
    if (method == "module.delete") return withParams(Json::object({{"deleted", true}}));
    if (method == "module.get_new_token") return withParams(Json::object({{"token", "module-token-1"}}));
    if (method == "module.get_token_for_mqtt") return withParams(Json::object({{"token", "mqtt-token-1"}}));
    if (method == "module.get_users") return withParams(Json::array({Json::object({{"phone", "+15550001111"}, {"role", "owner"}})}));
    if (method == "module.invites") {
        // Without an id this is the list; with one it is the reply to an invite, accepted only
        // when the action is exactly "accept".
        if (field(params, "id").is_null()) return withParams(Json::array({Json::object({{"id", "inv-1"}, {"mid", "M-3"}})}));
        return withParams(Json::object({{"accepted", field(params, "action") == "accept"}}));
    }
    if (method == "module.get_events") return withParams(Json::object({{"mid", field(params, "mid")}, {"items", Json::array()}}));
    if (method == "notif.getall") return withParams(Json::array({Json::object({{"type", "SS_TRG"}, {"methods", Json::array({"push"})}})}));
    if (method == "credit.get") return withParams(Json::object({{"credit", 1200}, {"history", Json::array()}}));
    // The unread counts 2, 1 and 0 of the inbox methods are constants and do not follow from
    // earlier calls.
    if (method == "inbox.list") return withParams(Json::object({{"items", Json::array()}, {"unread", 2}}));
    if (method == "inbox.read") return withParams(Json::object({{"unread", 1}}));
    if (method == "inbox.read_all") return withParams(Json::object({{"unread", 0}}));
    if (method == "user.delete_account") return withParams(Json::object({{"deleted", true}}));
    if (method == "support.configuration")
        return withParams(Json::object({{"categories", Json::array({Json::object({{"key", "app"}, {"name", "App"}})})}}));
    if (method == "support.tickets.get")
        return withParams(Json::object({{"ticket", Json::object({{"id", field(params, "ticketId")}, {"revision", "7"}})},
                                        {"messages", Json::array()}}));
    if (method == "support.tickets.list") return withParams(Json::object({{"items", Json::array()}, {"total", 0}}));
    // Reached by the methods without a branch above, such as "module.share_with_user", "notif.set"
    // and "support.tickets.reply".
    p["ok"] = true;
    return withParams(p);
}
