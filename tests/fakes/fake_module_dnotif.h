#pragma once

// A FakeModule's direct SIM alert rules: its SIM users and rules, answered on "dnotif.get" and
// "dnotif.patch" (a patch without methods removes the rule), and the same lists inside its local
// configuration on "lconfig.get" and "lconfig.set" (a partial set merges). Faults a test scripts:
// a refusal of the dnotif calls (403, or 404 "Method Not Found" of older firmware), an echo that
// names another event type, and a read-back that differs from what was written. Silence is the
// endpoint's hold: module.rpc().hold("dnotif.get"). Attach it to a module's endpoint; the cloud road
// reaches the same lists through that endpoint's answer().

#include "platform/json.h"

#include <nlohmann/json.hpp>

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class RpcEndpoint;

class ModuleDirectNotifs {
public:
    void install(RpcEndpoint& rpc);

    Json susers = Json::array();
    Json dnotifs = Json::array();
    // Other keys of the local configuration ("lconfig.get" gives them beside the two lists).
    Json otherConfig = Json::object({{"ssid", "garden"}});

    // While set, "dnotif.get" and "dnotif.patch" get this reply (rpcError(403, ...), or the 404 of
    // firmware without the calls) and nothing changes.
    std::optional<Json> refusal;
    // While set, the patch echo names this event type (the change is still made).
    std::optional<QString> echoType;
    // Changes what "lconfig.get" reports after a write (the stored lists stay as written).
    std::function<void(Json& params)> alterReadBack;

    // The params of every "lconfig.set", in order.
    QList<Json> lconfigSets;

private:
    Json get() const;
    Json patch(const Json& params);
    Json lconfigGet() const;
    Json lconfigSet(const Json& params);
    bool written_ = false;
};
