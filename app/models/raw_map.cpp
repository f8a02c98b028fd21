/*
 * Holds a JSON object behind a shared pointer to const, so copying a RawMap copies only the
 * pointer.
 */
#include "models/raw_map.h"

#include "platform/json_read.h"

#include <nlohmann/json.hpp>

RawMap::RawMap() : map_(std::make_shared<const Json>(Json::object())) {}

RawMap::RawMap(std::shared_ptr<const Json> map) : map_(std::move(map)) {}

RawMap RawMap::fromMap(const Json& map) { return RawMap(std::make_shared<const Json>(jsonMap(map, "map"))); }

Json RawMap::toMap() const { return *map_; }

QString RawMap::toString() const { return QString::fromUtf8(printJson(*map_)); }

bool RawMap::operator==(const RawMap& other) const {
    // Copies share one pointer, so the first test spares them the full comparison.
    return map_ == other.map_ || sameJson(*map_, *other.map_, NumberMatch::byValueAndKind);
}
