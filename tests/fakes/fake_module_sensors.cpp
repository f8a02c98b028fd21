/*
 * Keeps a module's sensors as one JSON list and answers the requests that read, change or exercise
 * it. The endpoint's handlers and direct callers share answer(), so both see the same list,
 * counter and refusals. Upserts and deletes change the list and raise the counter; runtime values
 * and flow clears are only recorded.
 */
#include "fake_module_sensors.h"

#include "rpc_endpoint.h"

// Empties the list, so a test has to fill in its sensors after this call. The handlers dereference
// answer() unchecked, which holds because it has a branch for each name registered here.
void ModuleSensors::install(RpcEndpoint& rpc, QString mid) {
    mid_ = std::move(mid);
    items = Json::array();
    for (const char* method : {"sensors.config_get_all", "sensors.upsert", "sensors.del_by_id", "sensors.test_set", "sensors.flow_clear"}) {
        const QString name = QString::fromLatin1(method);
        rpc.on(name, [this, name](const Json& params) { return *answer(name, params); });
    }
}

Json ModuleSensors::sensor(qint64 i) const {
    for (const Json& item : items)
        if (item.value("i", Json()) == Json(i)) return item;
    return Json();
}

std::optional<Json> ModuleSensors::answer(const QString& method, const Json& given) {
    Json params = given;
    if (params.is_object()) params.erase("_ac");  // the local road's actor context is no part of a sensor
    const Json id = params.is_object() ? params.value("i", Json()) : Json();
    const Json done = Json::object({{"params", Json::object()}});
    if (method == QLatin1String("sensors.config_get_all")) {
        if (readReply) return *readReply;
        return Json::object({{"params", Json::object({{"t", "sensors"}, {"mid", mid_.toStdString()}, {"_c", counter}, {"items", items}})}});
    }
    if (method == QLatin1String("sensors.upsert")) {
        upserts.append(params);
        if (refuseChanges) return rpcError(5, QStringLiteral("refused"));
        bool merged = false;
        for (Json& item : items) {
            if (item.value("i", Json()) != id) continue;
            // Stored {"i": 4, "a": 1, "b": 2} with {"i": 4, "b": 3} becomes {"i": 4, "a": 1, "b":
            // 3}; a nested object is replaced whole.
            for (const auto& [key, value] : params.items()) item[key] = value;  // a partial upsert keeps the rest
            merged = true;
        }
        if (!merged) items.push_back(params);
        ++counter;
        return done;
    }
    if (method == QLatin1String("sensors.del_by_id")) {
        if (refuseChanges) return rpcError(5, QStringLiteral("refused"));
        Json kept = Json::array();
        for (const Json& item : items)
            if (item.value("i", Json()) != id) kept.push_back(item);
        items = std::move(kept);
        // Counts up even when no sensor had the id.
        ++counter;
        return done;
    }
    if (method == QLatin1String("sensors.test_set")) {
        // Recorded before the refusal check, so refused values show up here; a refused flow clear,
        // in contrast, is not recorded.
        testSets.append(params);
        const Json index = params.is_object() ? params.value("i2", Json()) : Json();
        if (refuseChanges || (index.is_number_integer() && refuseTestSet.contains(index.get<qint64>())))
            return rpcError(5, QStringLiteral("value refused"));
        return done;
    }
    if (method == QLatin1String("sensors.flow_clear")) {
        if (refuseChanges) return rpcError(5, QStringLiteral("refused"));
        if (id.is_number_integer()) flowClears.append(id.get<qint64>());
        return done;
    }
    return std::nullopt;
}
