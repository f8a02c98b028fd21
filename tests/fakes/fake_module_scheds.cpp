/*
 * Plays a module's schedule store in memory. install() puts one handler on each method name, and
 * all of them end in reply(), which reads the shared list, records a run, or rebuilds the list for
 * a change. Reads are settled first, then a set refusal, then the id, so a refused or id-less
 * request alters nothing.
 */
#include "fake_module_scheds.h"

#include "rpc_endpoint.h"

#include <nlohmann/json.hpp>

namespace detail_fake_module_scheds {

const Json kOk = Json::object({{"result", "ok"}});

// Only an integer counts as an id: {"i": "7"} gives none. The legacy form tries "id" first and
// falls back to "i".
std::optional<qint64> idIn(const Json& map, bool legacy) {
    if (!map.is_object()) return std::nullopt;
    const auto read = [&map](const char* key) -> std::optional<qint64> {
        const auto found = map.find(key);
        if (found != map.end() && found->is_number_integer()) return found->get<qint64>();
        return std::nullopt;
    };
    if (legacy) {
        if (const std::optional<qint64> id = read("id")) return id;
    }
    return read("i");
}

}  // namespace detail_fake_module_scheds

using namespace detail_fake_module_scheds;

void ModuleSchedules::install(RpcEndpoint& rpc, QString mid, bool legacy) {
    mid_ = std::move(mid);
    legacy_ = legacy;
    for (const char* method : {"sched.get_all", "sched.upsert", "sched.del_by_id", "sched.del", "sched.run"}) {
        const QString name = QString::fromLatin1(method);
        rpc.on(name, [this, name](const Json& params) { return reply(name, params); });
    }
}

QList<qint64> ModuleSchedules::ids() const {
    QList<qint64> ids;
    for (const Json& item : items)
        if (const std::optional<qint64> id = idIn(item, legacy_)) ids.append(*id);
    return ids;
}

Json ModuleSchedules::reply(const QString& method, const Json& params) {
    if (method == QLatin1String("sched.get_all")) {
        if (refuseReads) return rpcError(3, QStringLiteral("busy"));
        if (legacy_) return Json::object({{"params", Json::object({{"scheds", items}})}});
        return Json::object({{"params", Json::object({{"t", "scheds"}, {"mid", mid_.toStdString()}, {"_c", items.size()}, {"items", items}})}});
    }
    if (refusal) return *refusal;
    Json stored = params;
    if (stored.is_object()) stored.erase("_ac");  // the local road's actor context is no part of the schedule
    const std::optional<qint64> id = idIn(params, legacy_);
    if (!id) return rpcError(2, QStringLiteral("no id"));
    if (method == QLatin1String("sched.run")) {
        runs.append(*id);
        return kOk;
    }
    Json kept = Json::array();
    bool replaced = false;
    // Upsert and both deletes share this rebuild. With ids 1, 2, 3, an upsert of 2 swaps it in
    // place, a delete of 2 leaves 1, 3, and an upsert of 4 matches nothing and is appended below.
    // Deleting an unknown id still answers ok, and stored entries without an id are kept.
    for (const Json& item : items) {
        if (idIn(item, legacy_) != id) {
            kept.push_back(item);
        } else if (method == QLatin1String("sched.upsert")) {
            kept.push_back(stored);
            replaced = true;
        }
    }
    if (method == QLatin1String("sched.upsert") && !replaced) kept.push_back(stored);
    items = std::move(kept);
    return kOk;
}
