/*
 * Keeps a list of RF codes and serves the methods that read, add, rename, delete and send them.
 * All five go through answer(), which logs each request other than the full listing in changes
 * before acting on it, so failed ones are logged too.
 */
#include "fake_module_rf_codes.h"

#include "rpc_endpoint.h"

#include <nlohmann/json.hpp>

void ModuleRfCodes::install(RpcEndpoint& rpc) {
    for (const char* method : {"rf.codes_get_all", "rf.code_upsert", "rf.code_rename", "rf.code_delete", "rf.code_send"}) {
        const QString name = QString::fromLatin1(method);
        // The dereference relies on answer() returning a value for every name in this list; a name
        // added here needs its own branch there.
        rpc.on(name, [this, name](const Json& params) { return *answer(name, params); });
    }
}

std::optional<Json> ModuleRfCodes::answer(const QString& method, const Json& params) {
    if (method == QLatin1String("rf.codes_get_all")) {
        if (reply) return *reply;
        return Json::object({{"params", codes}});
    }
    if (!method.startsWith(QLatin1String("rf."))) return std::nullopt;
    changes.append(Json::object({{"method", method.toStdString()}, {"params", params}}));
    const Json p = params.is_object() ? params : Json::object();
    // The stored code the request names: by "rid", else by "c".
    const auto named = [this, &p]() -> Json* {
        // A "rid" that matches nothing ends in null even if "c" would match.
        for (Json& code : codes) {
            if (p.contains("rid")) {
                if (code.value("rid", Json()) == p["rid"]) return &code;
            } else if (p.contains("c") && code.value("c", Json()) == p["c"]) {
                return &code;
            }
        }
        return nullptr;
    };
    if (method == QLatin1String("rf.code_upsert")) {
        Json code = Json::object({{"rid", nextRid_++}, {"c", p.value("c", Json())}, {"n", p.value("n", Json(""))}, {"dev", p.value("dev", Json(""))}});
        codes.push_back(code);
        return Json::object({{"params", code}});
    }
    Json* code = named();
    if (!code) return rpcError(404, QStringLiteral("RF code not found"));
    if (method == QLatin1String("rf.code_rename")) {
        (*code)["n"] = p.value("n", Json(""));
        (*code)["dev"] = p.value("dev", Json(""));
        return Json::object({{"params", *code}});
    }
    if (method == QLatin1String("rf.code_delete")) {
        Json kept = Json::array();
        // Compares addresses, not contents, so an equal copy elsewhere in the list survives. After
        // the move below, code no longer points to a valid element.
        for (const Json& item : codes)
            if (&item != code) kept.push_back(item);
        codes = std::move(kept);
        return Json::object({{"params", Json::object()}});
    }
    if (method == QLatin1String("rf.code_send")) {
        // Checked after the lookup, so an unknown code gets 404 even while the transmitter is
        // busy.
        if (transmitterBusy) return rpcError(409, QStringLiteral("busy"));
        return Json::object({{"params", Json::object({{"sent", true}})}});
    }
    return std::nullopt;
}
