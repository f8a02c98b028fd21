/*
 * Answers six rule methods over one list, each registered handler going through answer(). Current
 * and legacy methods share items with no conversion between their forms, so the list has to be in
 * the form the caller will read. The two reads obey refuseRead and the other four refuseChanges;
 * of those four, "ift.run" alone leaves counter as it is.
 */
#include "fake_module_ifts.h"

#include "rpc_endpoint.h"

#include <nlohmann/json.hpp>

void ModuleIfts::install(RpcEndpoint& rpc, QString mid) {
    mid_ = std::move(mid);
    for (const char* method : {"ift.get_all", "ift.upsert", "ift.del_by_id", "ift.run", "iftt.get", "iftt.set"}) {
        const QString name = QString::fromLatin1(method);
        rpc.on(name, [this, name](const Json& params) { return *answer(name, params); });
    }
}

std::optional<Json> ModuleIfts::answer(const QString& method, const Json& params) {
    const Json id = params.is_object() ? params.value("i", Json()) : Json();
    const Json done = Json::object({{"params", Json::object()}});
    if (method == QLatin1String("ift.get_all")) {
        if (refuseRead) return rpcError(5, QStringLiteral("busy"));
        return Json::object({{"params", Json::object({{"t", "ifts"}, {"mid", mid_.toStdString()}, {"_c", counter}, {"items", items}})}});
    }
    if (method == QLatin1String("iftt.get")) {
        if (refuseRead) return rpcError(5, QStringLiteral("busy"));
        return Json::object({{"params", Json::object({{"iftts", items}})}});
    }
    if (method == QLatin1String("ift.upsert") || method == QLatin1String("iftt.set")) {
        // Recorded before the refusal check, so a test also sees the changes that were turned
        // down.
        upserts.append(params);
        if (refuseChanges) return rpcError(5, QStringLiteral("refused"));
        if (method == QLatin1String("iftt.set")) {
            // Takes the place of the whole list; params without "iftts" empty it.
            items = params.is_object() ? params.value("iftts", Json::array()) : Json::array();
        } else {
            bool replaced = false;
            for (Json& item : items) {
                // Two missing ids compare equal as null, so a rule sent without "i" replaces those
                // without one.
                if (item.value("i", Json()) == id) {
                    item = params;
                    replaced = true;
                }
            }
            if (!replaced) items.push_back(params);
        }
        ++counter;
        return done;
    }
    if (method == QLatin1String("ift.del_by_id")) {
        if (refuseChanges) return rpcError(5, QStringLiteral("refused"));
        Json kept = Json::array();
        for (const Json& item : items)
            if (item.value("i", Json()) != id) kept.push_back(item);
        items = std::move(kept);
        // Counts up even when nothing was removed.
        ++counter;
        return done;
    }
    if (method == QLatin1String("ift.run")) {
        if (refuseChanges) return rpcError(5, QStringLiteral("refused"));
        // An id that is not an integer, such as "5" in quotes, is answered like the others but not
        // recorded.
        if (id.is_number_integer()) runs.append(id.get<qint64>());
        return done;
    }
    return std::nullopt;
}
