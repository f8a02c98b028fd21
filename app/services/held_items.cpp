/*
 * Looks up and replaces entries of a stored list by the id read from each entry's map, so both
 * operations recognise an item the same way.
 */
#include "services/held_items.h"

#include "models/if_conditions.h"
#include "platform/json_read.h"

std::optional<qint64> heldItemId(const Json& map) {
    return map.is_object() ? IfBase::_to_int_v0(jsonField(map, "i", "id")) : std::nullopt;
}

std::optional<Json> heldItemById(const std::optional<Collection<RawMap>>& stored, std::optional<qint64> id) {
    if (!stored || !id) return std::nullopt;
    for (const RawMap& entry : stored->items) {
        Json map = entry.toMap();
        // `id` is set by now, so an entry without a readable id never matches.
        if (heldItemId(map) == id) return map;
    }
    return std::nullopt;
}

void putHeldItem(Collection<RawMap>& stored, const Json& item) {
    const std::optional<qint64> id = heldItemId(item);
    for (RawMap& entry : stored.items) {
        if (heldItemId(entry.toMap()) == id) {
            // Only the first match is replaced, keeping its position.
            entry = RawMap::fromMap(item);
            return;
        }
    }
    stored.items.append(RawMap::fromMap(item));
}
