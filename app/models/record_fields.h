#pragma once

// What the record readers and writers share: writing present fields, and hashing optional ones so
// that equal records hash alike. For the records' .cpp files (it brings in the full JSON header).

#include "platform/instant.h"
#include "platform/json.h"

#include <nlohmann/json.hpp>

#include <QHashFunctions>
#include <QList>

#include <optional>
#include <tuple>

inline size_t qHash(Instant time, size_t seed = 0) { return qHash(time.micros(), seed); }

namespace record_fields {

// map[key] = the value, only when present.
template <typename T>
void putPresent(Json& map, const char* key, const std::optional<T>& value) {
    if (value) map[key] = *value;
}

// map[key] = the list of each item's written form, only when the list is present.
template <typename Item>
void putList(Json& map, const char* key, const std::optional<QList<Item>>& items) {
    if (!items) return;
    Json list = Json::array();
    for (const Item& item : *items) list.push_back(item.toMap());
    map[key] = std::move(list);
}

// The value, or null when absent.
template <typename T>
Json orNull(const std::optional<T>& value) {
    return value ? Json(*value) : Json();
}

template <typename T>
size_t hashOne(const T& value) {
    return qHash(value);
}
template <typename T>
size_t hashOne(const std::optional<T>& value) {
    return value ? qHash(*value) + 1 : 0;  // absent differs from every present value
}

// One hash of a std::tie of fields.
template <typename... Fields>
size_t hashFields(const std::tuple<const Fields&...>& fields, size_t seed) {
    return std::apply([seed](const auto&... field) { return qHashMulti(seed, hashOne(field)...); }, fields);
}

}  // namespace record_fields
