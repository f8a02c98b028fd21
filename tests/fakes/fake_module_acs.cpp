/*
 * Keeps one ordered JSON list and answers three methods on it, their names built from the kind
 * given to install(). The registered handlers pass through answer(), which can also be called
 * directly, so both ways see the same items and counter.
 */
#include "fake_module_acs.h"

#include "rpc_endpoint.h"

#include <nlohmann/json.hpp>

void ModuleAcs::install(RpcEndpoint& rpc, QString mid, QString kind) {
    mid_ = std::move(mid);
    kind_ = std::move(kind);
    // Until this line items is null, as its declaration gives no value; get_all needs an array.
    items = Json::array();
    for (const char* method : {".get_all", ".upsert", ".del_by_id"}) {
        const QString name = kind_ + QString::fromLatin1(method);
        // Dereferencing is sound because answer() has a branch for each name registered here.
        rpc.on(name, [this, name](const Json& params) { return *answer(name, params); });
    }
}

std::optional<Json> ModuleAcs::answer(const QString& method, const Json& params) {
    const Json id = params.is_object() ? params.value("i", Json()) : Json();
    if (method == kind_ + QStringLiteral(".get_all")) {
        if (refuseRead) return rpcError(5, QStringLiteral("busy"));
        return Json::object({{"params", Json::object({{"t", kind_.toStdString()}, {"mid", mid_.toStdString()}, {"_c", counter}, {"items", items}})}});
    }
    if (method == kind_ + QStringLiteral(".upsert")) {
        upserts.append(params);
        if (refuseChanges) return rpcError(5, QStringLiteral("refused"));
        bool replaced = false;
        for (Json& item : items) {
            // A missing "i" reads as null on both sides, so an upsert without one replaces items
            // that also lack it.
            if (item.value("i", Json()) == id) {
                item = params;
                replaced = true;
            }
        }
        if (!replaced) items.push_back(params);
        ++counter;
        return Json::object({{"params", Json::object()}});
    }
    if (method == kind_ + QStringLiteral(".del_by_id")) {
        if (refuseChanges) return rpcError(5, QStringLiteral("refused"));
        Json kept = Json::array();
        for (const Json& item : items)
            if (item.value("i", Json()) != id) kept.push_back(item);
        items = std::move(kept);
        // Counts up even when no item had that id.
        ++counter;
        return Json::object({{"params", Json::object()}});
    }
    return std::nullopt;
}
