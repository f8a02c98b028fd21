#pragma once

#include "platform/json.h"

#include <QString>

#include <memory>

// An element of a module's lists (outputs, inputs, security entries, RF codes, sensor readings) kept
// as the map it arrived as: read, compared and written back unchanged. Copies share the map, which
// nothing changes after reading.
class RawMap {
public:
    RawMap();  // the empty map

    // Fails with FormatError("map") when `map` is not a JSON object.
    static RawMap fromMap(const Json& map);
    Json toMap() const;
    QString toString() const;  // compact JSON, for diagnostics

    // As maps: key order ignored, an integer and a real are different values.
    bool operator==(const RawMap& other) const;
    // Equal maps may differ in key order, so all raw maps hash alike: a record's hash counts them by
    // the length of its list.
    friend size_t qHash(const RawMap&, size_t seed = 0) { return seed; }

private:
    explicit RawMap(std::shared_ptr<const Json> map);
    std::shared_ptr<const Json> map_;
};
