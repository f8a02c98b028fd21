#include "services/config_edit.h"

#include "daos/data_dao.h"
#include "daos/private_config_merge.h"

#include <nlohmann/json.hpp>

Json fieldsChangedOver(Json base, const Json& before, const Json& after) {
    if (!base.is_object()) base = Json::object();
    if (after.is_object()) {
        for (auto field = after.begin(); field != after.end(); ++field) {
            const auto was = before.is_object() ? before.find(field.key()) : before.end();
            // By value and kind: a number the page turned from a real into an integer is a change.
            if (!before.is_object() || was == before.end() || !sameJson(*was, field.value(), NumberMatch::byValueAndKind))
                base[field.key()] = field.value();
        }
    }
    if (before.is_object())
        for (auto field = before.begin(); field != before.end(); ++field)
            if (!after.is_object() || !after.contains(field.key())) base.erase(field.key());
    return base;
}

Json heldWhereUnchanged(const Json& held, const Json& before, const Json& after) {
    if (!held.is_object() || !after.is_object()) return after;
    Json out = after;
    for (auto field = out.begin(); field != out.end(); ++field) {
        const auto was = before.is_object() ? before.find(field.key()) : before.end();
        const auto kept = held.find(field.key());
        if (was != before.end() && kept != held.end() && sameJson(*was, field.value(), NumberMatch::byValueAndKind)) field.value() = *kept;
    }
    for (auto field = held.begin(); field != held.end(); ++field)
        if (!out.contains(field.key()) && !(before.is_object() && before.contains(field.key()))) out[field.key()] = field.value();
    return out;
}

Task<std::optional<Json>> storedModuleConfig(QString mid) {
    QStringList kinds{QStringLiteral("config")};
    const QList<Json> stored = co_await DataDao::I().moduleDocs(mid, std::move(kinds));
    if (stored.isEmpty() || !stored.first().is_object()) co_return std::nullopt;
    co_return withoutStoreKeys(stored.first());
}
