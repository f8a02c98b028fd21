#pragma once

// The security system of a FakeModule. Its entries and settings live in the one configuration
// document (ModuleConfig): "config.set" with "sss" replaces the list, numbering new entries ("rid")
// and putting back the code "c" of an entry the cloud sent by "rid" alone; with "ssc" it merges the
// given settings into the stored ones (the siren output "is" and "ic" stay the module's). A document
// with a revision "_c" counts it up with every accepted "config.set". "sss.set" arms or disarms and
// answers {"state", "runtime_state"}. A test may refuse either; every request's params are kept.
// NotifyRFCode pushes are packets a test hands to the router itself (rfCodePacket builds one).

#include "platform/json.h"

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

class ModuleConfig;
class RpcEndpoint;

class ModuleSecurity {
public:
    void install(RpcEndpoint& rpc, ModuleConfig& config);

    // The reply to a security method or a "config.set", or none for any other method; the same
    // answers serve the cloud road.
    std::optional<Json> answer(const QString& method, const Json& params);

    // The packet a module sends when its receiver hears `code` (a test may give any params).
    static Json rfCodePacket(const Json& params);

    qint64 state = 1;            // the arm state, off
    qint64 runtimeState = 0;
    bool refuseEntries = false;  // "config.set" with "sss" answers an error
    bool refuseSettings = false; // "config.set" with "ssc" answers an error
    bool refuseState = false;    // "sss.set" answers an error
    QList<Json> configSets;      // the params of every "config.set", oldest first
    QList<Json> stateSets;       // the params of every "sss.set"

private:
    ModuleConfig* config_ = nullptr;
    qint64 nextRid_ = 100;
};
