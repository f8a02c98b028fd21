#pragma once

// An operation on one item of a module's stored list (outputs, inputs, schedules, rules, controllers,
// scenes, groups) sends the item the module holds with only the edit put in: see heldItemWithEdit.

#include "models/collection.h"
#include "models/raw_map.h"
#include "services/config_edit.h"

#include <nlohmann/json.hpp>

#include <optional>

// An item's id: "i", else (a legacy rule or schedule as the module gave it) "id", read loosely.
std::optional<qint64> heldItemId(const Json& map);

// The item of `stored` with the id `id`, as stored; none without a list, an id or such an item.
std::optional<Json> heldItemById(const std::optional<Collection<RawMap>>& stored, std::optional<qint64> id);

// `stored` with `item` in place of the item with its id (where it stands), or appended.
void putHeldItem(Collection<RawMap>& stored, const Json& item);

// How a held item of `Record` reads and goes back unedited.
template <typename Record>
Json heldItemAsRead(const Json& held) {
    return Record::fromMap(held).toMap();
}

// What an upsert of `record` sends and then stores: the item the module holds under the same id in
// `stored`, with only the fields the edit changed put in. A switch, a rename or an untouched save sends
// every other field, and every field this app does not read, exactly as held; a new item goes as the
// record writes it.
template <typename Record>
Json heldItemSent(const std::optional<Collection<RawMap>>& stored, const Record& record) {
    const Json after = record.toMap();
    return heldItemWithEdit(heldItemById(stored, heldItemId(after)), after, &heldItemAsRead<Record>);
}
