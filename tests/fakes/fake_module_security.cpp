/*
 * Answers the arming and configuration requests of a module's security system. Both registered
 * methods go through answer(): "sss.set" works on this object's arm state, while "config.set"
 * reworks the request into a patch and merges it into the shared ModuleConfig. install() must come
 * first, because "config.set" reads that document through config_.
 */
#include "fake_module_security.h"

#include "fake_module_config.h"
#include "rpc_endpoint.h"

#include <nlohmann/json.hpp>

void ModuleSecurity::install(RpcEndpoint& rpc, ModuleConfig& config) {
    config_ = &config;
    for (const char* method : {"config.set", "sss.set"}) {
        const QString name = QString::fromLatin1(method);
        rpc.on(name, [this, name](const Json& params) { return *answer(name, params); });
    }
}

Json ModuleSecurity::rfCodePacket(const Json& params) { return Json::object({{"method", "NotifyRFCode"}, {"params", params}}); }

std::optional<Json> ModuleSecurity::answer(const QString& method, const Json& params) {
    if (method == QLatin1String("sss.set")) {
        // Kept before the refusal check, so refused requests are on record too.
        stateSets.append(params);
        if (refuseState) return rpcError(5, QStringLiteral("refused"));
        if (params.is_object() && params.value("state", Json()).is_number_integer()) state = params["state"].get<qint64>();
        return Json::object({{"params", Json::object({{"state", state}, {"runtime_state", runtimeState}})}});
    }
    if (method != QLatin1String("config.set")) return std::nullopt;
    configSets.append(params);
    Json patch = params.is_object() ? params : Json::object();
    const Json& stored = config_->document();
    if (patch.contains("sss")) {
        if (refuseEntries) return rpcError(5, QStringLiteral("Security entries refused"));
        Json list = Json::array();
        const Json storedList = stored.value("sss", Json::array());
        for (Json entry : patch["sss"]) {
            if (!entry.is_object()) continue;
            const Json rid = entry.value("rid", Json());
            // A missing, null or zero "rid" marks a new entry: the first two get 100 and 101. An
            // entry with a stored "rid" but no "c" takes the stored code, which the replaced list
            // would otherwise lose.
            if (rid.is_null() || rid == Json(0)) {
                entry["rid"] = nextRid_++;
            } else if (!entry.contains("c")) {
                for (const Json& kept : storedList)
                    if (kept.value("rid", Json()) == rid && kept.contains("c")) entry["c"] = kept["c"];
            }
            list.push_back(entry);
        }
        patch["sss"] = list;
    }
    if (patch.contains("ssc")) {
        if (refuseSettings) return rpcError(5, QStringLiteral("Settings refused"));
        // Merges one level deep: stored {"is": 1, "ic": 2} with {"ic": 5} gives {"is": 1, "ic":
        // 5}.
        Json merged = stored.value("ssc", Json::object());
        if (patch["ssc"].is_object())
            for (auto it = patch["ssc"].begin(); it != patch["ssc"].end(); ++it) merged[it.key()] = it.value();
        patch["ssc"] = merged;
    }
    // Each accepted change is a new configuration revision.
    if (stored.value("_c", Json()).is_number_integer()) patch["_c"] = stored["_c"].get<qint64>() + 1;
    // The document is written here alone, after both refusal checks, so refusing one part leaves
    // the other unapplied too.
    config_->merge(patch);
    return Json::object({{"result", "ok"}, {"params", config_->document()}});
}
