/*
 * Keeps rules, credit, members and records by module id and answers the RPC methods that read or
 * change them. A reply placed in `replies` is returned before any state is touched, so a scripted
 * failure leaves the settings as they were. Reads fall back to a default without storing it, while
 * the two setters edit a copy and insert it back for later reads to see.
 */
#include "fake_cloud_notif.h"

#include "rpc_endpoint.h"

namespace detail_fake_cloud_notif {

Json withParams(Json params) {
    Json reply = Json::object();
    reply["params"] = std::move(params);
    return reply;
}

// Params that are no object, or a "mid" that is no string, give an empty id, which then serves as
// an ordinary key.
QString midOf(const Json& params) {
    const Json mid = params.is_object() ? params.value("mid", Json()) : Json();
    return mid.is_string() ? QString::fromStdString(mid.get<std::string>()) : QString();
}

}  // namespace detail_fake_cloud_notif

void FakeCloudNotif::install(RpcEndpoint& rpc) {
    for (const char* method : {"notif.getall", "notif.set", "credit.get", "module.get_users", "module.get", "module.notif_user_set"}) {
        const QString name = QString::fromLatin1(method);
        rpc.on(name, [this, name](const Json& params) { return answer(name, params); });
    }
}

Json FakeCloudNotif::answer(const QString& method, const Json& params) {
    using namespace detail_fake_cloud_notif;
    if (replies.contains(method)) return replies.value(method);
    const QString mid = midOf(params);
    if (method == u"notif.getall") return withParams(rules.value(mid, Json::array()));
    if (method == u"notif.set") return set(mid, params);
    if (method == u"credit.get") return withParams(credit.value(mid, Json::object({{"credit", 0}})));
    if (method == u"module.get_users") return withParams(members.value(mid, Json::array()));
    if (method == u"module.get") return withParams(records.value(mid, Json::object({{"mid", mid.toStdString()}})));
    // module.notif_user_set
    Json record = records.value(mid, Json::object({{"mid", mid.toStdString()}}));
    // Replaces the whole entry list instead of merging; a request without "values" empties it.
    record["notif"] = params.value("values", Json::array());
    records.insert(mid, record);
    return withParams(Json::object({{"ok", true}}));
}

Json FakeCloudNotif::set(const QString& mid, const Json& params) {
    const Json type = params.value("type", Json());
    const Json method = params.value("method", Json());
    // Only the boolean true switches on; a missing value or any other one switches off.
    const bool on = params.value("value", Json()) == Json(true);
    Json list = rules.value(mid, Json::array());
    Json* item = nullptr;
    for (Json& entry : list)
        if (entry.is_object() && entry.value("type", Json()) == type) {
            item = &entry;
            break;
        }
    if (!item) {
        list.push_back(Json::object({{"type", type}, {"methods", Json::array()}}));
        // Taken after push_back(), which may move the elements.
        item = &list.back();
    }
    // Removes matching entries before appending, so switching on twice leaves one: ["push","sms"]
    // with "push" on becomes ["sms","push"], with it off ["sms"].
    const auto toggle = [&](Json& values, const Json& value) {
        Json kept = Json::array();
        for (const Json& v : values)
            if (v != value && !(v.is_object() && v.value("method", Json()) == value)) kept.push_back(v);
        if (on) kept.push_back(value);
        values = std::move(kept);
    };
    // With "uid" the method selects the list under "users" and the uid is the value toggled in it.
    if (params.contains("uid")) {
        Json& users = (*item)["users"];
        if (!users.is_object()) users = Json::object();
        Json& ids = users[method.get<std::string>()];
        if (!ids.is_array()) ids = Json::array();
        toggle(ids, params["uid"]);
    } else {
        Json& methods = (*item)["methods"];
        if (!methods.is_array()) methods = Json::array();
        toggle(methods, method);
    }
    rules.insert(mid, list);
    return detail_fake_cloud_notif::withParams(true);
}
