#pragma once

#include "platform/json.h"
#include "platform/json_read.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace detail_collection {

// The parts that do not depend on the item type, kept out of the template.
void readHead(const Json& map, std::optional<qint64>& c, std::optional<QString>& t, std::optional<QString>& mid);
QString describe(const std::optional<QString>& mid, const std::optional<QString>& t,
                 const std::optional<qint64>& c, const QStringList& items);
// The log line of an item at `index` of the list `t` of module `mid` that could not be read.
void logLeftOut(const std::optional<QString>& mid, const std::optional<QString>& t, std::size_t index, const char* why);

}  // namespace detail_collection

// The list document of one module and one kind ("scheds", "ifts", "acs", "dins", "douts", "scenes",
// "groups", "sensors"), as a module answers a "get_all" call and as the store keeps it. Item is a
// record with `static Item fromMap(const Json&)`, `Json toMap() const` and `QString toString() const`.
template <typename Item>
struct Collection {
    QList<Item> items;
    // "_v" is a version value nothing here sets: it is not kept, and written as null.
    std::optional<qint64> _c;    // revision counter of the list as the module reported it
    std::optional<QString> t;    // kind
    std::optional<QString> mid;  // module id

    // "_c" an integer, "t" and "mid" texts, each may be absent or null (another type fails naming
    // the key); "items" absent or null gives an empty list, and every element must be a map, read
    // by `readItem`. Other keys, "_v" among them, are ignored.
    template <typename Reader>
    static Collection fromMap(const Json& map, Reader readItem) {
        Collection collection;
        detail_collection::readHead(map, collection._c, collection.t, collection.mid);
        if (auto items = readMapList(map, "items", readItem)) collection.items = std::move(*items);
        return collection;
    }
    static Collection fromMap(const Json& map) {
        return fromMap(map, [](const Json& item) { return Item::fromMap(item); });
    }

    // The same, but an item `readItem` cannot read (it throws FormatError) is left out and logged, so
    // that one odd item does not hide the others. Only the list and the head fail as fromMap fails.
    // The items left out stay in the document a screen writes back: an operation on the list works
    // on the document as held, never on this reading.
    template <typename Reader>
    static Collection fromMapReadable(const Json& map, Reader readItem) {
        Collection collection;
        detail_collection::readHead(map, collection._c, collection.t, collection.mid);
        const Json* list = jsonList(map, "items");
        if (!list) return collection;
        const std::size_t size = jsonSize(*list);
        for (std::size_t n = 0; n < size; ++n) {
            try {
                collection.items.append(readItem(jsonMap(jsonAt(*list, n), "items")));
            } catch (const FormatError& e) {
                detail_collection::logLeftOut(collection.mid, collection.t, n, e.what());
            }
        }
        return collection;
    }
    static Collection fromMapReadable(const Json& map) {
        return fromMapReadable(map, [](const Json& item) { return Item::fromMap(item); });
    }

    // Always all five keys, null values included: "t", "_v", "_c", "mid", "items". (J is Json; a
    // parameter only so that this header needs no more than the forward declaration of Json.)
    template <typename J = Json>
    J toMap() const {
        J map = J::object();
        map["t"] = t ? J(*t) : J();
        map["_v"] = J();
        map["_c"] = _c ? J(*_c) : J();
        map["mid"] = mid ? J(*mid) : J();
        J list = J::array();
        for (const Item& item : items) list.push_back(item.toMap());
        map["items"] = std::move(list);
        return map;
    }

    // The revision, 0 when none.
    qint64 cnt() const { return _c.value_or(0); }

    const Item& operator[](qsizetype n) const { return items.at(n); }

    // "{mid:M1, t:ifts, _c:3, items=(…, …)}", for diagnostics.
    QString toString() const {
        QStringList texts;
        texts.reserve(items.size());
        for (const Item& item : items) texts.append(item.toString());
        return detail_collection::describe(mid, t, _c, texts);
    }

    bool operator==(const Collection&) const = default;
};
