#pragma once

// The cloud's notification settings of modules, stateful per module: the alert rule list of
// "notif.getall" (one item per event type with its "methods" and the members' paid alerts under
// "users"), "notif.set" (the account's own channel, or a member's with "uid"), the credit of
// "credit.get", the members of "module.get_users", and the legacy per-user entries of the module
// record ("module.get" / "module.notif_user_set"). Faults: an error reply per method, a raw reply
// that replaces the list; a delay is the endpoint's hold (cloud.rpc().hold("notif.set")).

#include "platform/json.h"

#include <nlohmann/json.hpp>

#include <QHash>
#include <QString>

class RpcEndpoint;

class FakeCloudNotif {
public:
    // Takes over the methods above on the cloud's endpoint.
    void install(RpcEndpoint& rpc);

    QHash<QString, Json> rules;    // mid -> the "notif.getall" list
    QHash<QString, Json> credit;   // mid -> the "credit.get" params
    QHash<QString, Json> members;  // mid -> the "module.get_users" list
    QHash<QString, Json> records;  // mid -> the "module.get" record
    // method -> the whole reply it gets instead (an error, or a "params" of another shape).
    QHash<QString, Json> replies;

private:
    Json answer(const QString& method, const Json& params);
    Json set(const QString& mid, const Json& params);
};
