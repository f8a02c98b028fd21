/*
 * Turns stored JSON into locations and sort modes and back again. Reading is tolerant in two ways:
 * an unusable sort mode becomes manual, while an unusable location becomes no value, which the
 * caller has to skip. Writing uses the same keys and texts that reading looks for, so a written
 * value can be read back.
 */
#include "models/home_location.h"

#include "platform/json_read.h"

#include <nlohmann/json.hpp>

HomeLocationSortMode HomeLocationSortMode::fromStored(const Json& value) {
    if (value.is_number_integer()) {
        const std::optional<qint64> index = jsonLooseInt(value);
        // The range is tested before the cast: 3 gives status, while 4 or -1 falls through to
        // manual instead of becoming a value that text() has no case for.
        if (index && *index >= manual && *index <= status) return static_cast<Value>(*index);
        return manual;
    }
    if (value.is_string()) {
        // Comparing with text() keeps reading and writing in step; the match is exact, so "Name"
        // gives manual.
        for (const Value member : {manual, name, type, status}) {
            if (QString::fromStdString(value.get_ref<const std::string&>()) == HomeLocationSortMode(member).text())
                return member;
        }
    }
    return manual;
}

QString HomeLocationSortMode::text() const {
    switch (value_) {
    case manual: return QStringLiteral("manual");
    case name: return QStringLiteral("name");
    case type: return QStringLiteral("type");
    case status: return QStringLiteral("status");
    }
    return QStringLiteral("manual");
}

HomeLocation::HomeLocation(QString id, QString name, qint64 order, qint64 createdAtMs, qint64 updatedAtMs)
    : id_(std::move(id)), name_(std::move(name)), order_(order), createdAtMs_(createdAtMs), updatedAtMs_(updatedAtMs) {}

std::optional<HomeLocation> HomeLocation::fromMap(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    const QString id = jsonLooseText(jsonField(value, "id")).value_or(QString());
    const QString name = jsonLooseText(jsonField(value, "name")).value_or(QString()).trimmed();
    // Location ids share one key space with the built-in scopes, so a location stored as "all"
    // would be indistinguishable from the scope.
    if (id.isEmpty() || name.isEmpty() || HomeLocationScope::isBuiltIn(id)) return std::nullopt;
    return HomeLocation(id, name, jsonLooseInt(jsonField(value, "order")).value_or(0),
                        jsonLooseInt(jsonField(value, "createdAtMs")).value_or(0),
                        jsonLooseInt(jsonField(value, "updatedAtMs")).value_or(0));
}

Json HomeLocation::toMap() const {
    Json map = Json::object();
    map["id"] = id_;
    map["name"] = name_;
    map["order"] = order_;
    map["createdAtMs"] = createdAtMs_;
    map["updatedAtMs"] = updatedAtMs_;
    return map;
}

HomeLocation HomeLocation::copyWith(const Changes& changes) const {
    return HomeLocation(id_, changes.name.value_or(name_), changes.order.value_or(order_), createdAtMs_,
                        changes.updatedAtMs.value_or(updatedAtMs_));
}
