/*
 * Serves the same two lists in two ways: the dnotif handlers edit the rules of one event type at a
 * time, and the lconfig handlers read or replace whole lists beside other keys. A scripted refusal
 * covers the dnotif pair alone. An lconfig write sets written_, which lets alterReadBack act on
 * later lconfig reads.
 */
#include "fake_module_dnotif.h"

#include "rpc_endpoint.h"

namespace detail_fake_module_dnotif {

Json withParams(Json params) {
    Json reply = Json::object();
    reply["params"] = std::move(params);
    return reply;
}

}  // namespace detail_fake_module_dnotif

void ModuleDirectNotifs::install(RpcEndpoint& rpc) {
    rpc.on(QStringLiteral("dnotif.get"), [this](const Json&) { return refusal ? *refusal : get(); });
    rpc.on(QStringLiteral("dnotif.patch"), [this](const Json& params) { return refusal ? *refusal : patch(params); });
    rpc.on(QStringLiteral("lconfig.get"), [this](const Json&) { return lconfigGet(); });
    rpc.on(QStringLiteral("lconfig.set"), [this](const Json& params) { return lconfigSet(params); });
}

Json ModuleDirectNotifs::get() const {
    Json params = Json::object();
    params["susers"] = susers;
    params["dnotifs"] = dnotifs;
    return detail_fake_module_dnotif::withParams(std::move(params));
}

// Rebuilds the list so that one rule of the patched type remains, at the place of the first one
// found. With rules of types 1, 2, 1, a patch for type 1 with methods leaves the patch and then
// the type 2 rule; without methods just the type 2 rule stays.
Json ModuleDirectNotifs::patch(const Json& params) {
    const Json type = params.is_object() ? params.value("t", Json()) : Json();
    const Json methods = params.is_object() ? params.value("ms", Json::array()) : Json::array();
    Json held = params;  // the rule as sent, without the caller's tag
    // erase() by key throws on a non-object, hence the check.
    if (held.is_object()) held.erase("_ac");
    Json kept = Json::array();
    bool replaced = false;
    for (const Json& rule : dnotifs) {
        if (rule.value("t", Json()) != type) {
            kept.push_back(rule);
        } else if (!methods.empty() && !replaced) {
            kept.push_back(held);  // the rule as sent takes the place of the one held
            replaced = true;
        }
    }
    // A type not held so far goes to the end.
    if (!methods.empty() && !replaced) kept.push_back(held);
    dnotifs = std::move(kept);
    Json echo = Json::object();
    echo["t"] = echoType ? Json(echoType->toStdString()) : type;
    echo["ms"] = methods;
    return detail_fake_module_dnotif::withParams(std::move(echo));
}

Json ModuleDirectNotifs::lconfigGet() const {
    Json params = otherConfig;
    params["susers"] = susers;
    params["dnotifs"] = dnotifs;
    // Any earlier "lconfig.set" enables this, even one whose params were not an object; a
    // "dnotif.patch" does not.
    if (written_ && alterReadBack) alterReadBack(params);
    return detail_fake_module_dnotif::withParams(std::move(params));
}

Json ModuleDirectNotifs::lconfigSet(const Json& params) {
    lconfigSets.append(params);
    if (params.is_object()) {
        if (params.contains("dnotifs")) dnotifs = params["dnotifs"];
        if (params.contains("susers")) susers = params["susers"];
        // Keys absent from the set keep their values, and "reset" is not copied.
        for (auto it = params.begin(); it != params.end(); ++it)
            if (it.key() != "dnotifs" && it.key() != "susers" && it.key() != "reset") otherConfig[it.key()] = it.value();
    }
    written_ = true;
    return detail_fake_module_dnotif::withParams(Json::object({{"ok", true}}));
}
