/*
 * Converts the dashboard layout between its stored JSON form and the structs, reading leniently
 * and writing plainly. DashboardPrefs::fromMap hands favourites and rooms to _parseRefs and
 * _parseRooms, and each room reads its own items through _parseRefs again, so one unreadable entry
 * costs that entry and not the layout. Item references are compared and hashed through their key
 * text, which is what removes duplicates while reading. Changes are made on copies through
 * copyWith.
 */
#include "models/dashboard_prefs.h"

#include "platform/json_read.h"
#include "utils/log_a.h"

#include <nlohmann/json.hpp>

#include <QHashFunctions>

namespace detail_dashboard_prefs {

// The value's text form when it is not empty (not trimmed).
std::optional<QString> nonEmptyText(const Json& map, const char* key) {
    return jsonLooseText(jsonField(map, key));
}

// A list of texts, or none when the value is anything else.
std::optional<QStringList> textList(const Json& value) {
    // All or nothing: a single element that is not a text rejects the whole list, and the caller
    // then falls back to its default.
    if (!value.is_array()) return std::nullopt;
    QStringList texts;
    for (const Json& element : value) {
        if (!element.is_string()) return std::nullopt;
        texts.append(QString::fromStdString(element.get_ref<const std::string&>()));
    }
    return texts;
}

Json textsToJson(const QStringList& texts) {
    Json list = Json::array();
    for (const QString& text : texts) list.push_back(text);
    return list;
}

Json refsToJson(const QList<DashboardItemRef>& refs) {
    Json list = Json::array();
    for (const DashboardItemRef& ref : refs) list.push_back(ref.toMap());
    return list;
}

}  // namespace detail_dashboard_prefs

std::optional<DashboardItemRef> DashboardItemRef::fromMap(const Json& value) {
    using detail_dashboard_prefs::nonEmptyText;
    if (!value.is_object()) return std::nullopt;
    const std::optional<QString> type = nonEmptyText(value, "type");
    const std::optional<QString> mid = nonEmptyText(value, "mid");
    if (!type || !mid) return std::nullopt;
    return DashboardItemRef{*type, *mid, jsonLooseInt(jsonField(value, "id")), jsonLooseInt(jsonField(value, "id2"))};
}

Json DashboardItemRef::toMap() const {
    Json map = Json::object();
    map["type"] = type;
    map["mid"] = mid;
    // An absent number is left out rather than written as null, so a reference read back has the
    // same key as before.
    if (id) map["id"] = *id;
    if (id2) map["id2"] = *id2;
    return map;
}

// Serves as the identity of a reference, for operator== and qHash alike. Type "input", module "M1"
// and id 3 without id2 give "input|M1|3|"; an absent number differs from 0, which is written as
// "0".
QString DashboardItemRef::key() const {
    const auto number = [](const std::optional<qint64>& value) { return value ? QString::number(*value) : QString(); };
    return type + u'|' + mid + u'|' + number(id) + u'|' + number(id2);
}

size_t qHash(const DashboardItemRef& ref, size_t seed) { return qHash(ref.key(), seed); }

std::optional<DashboardRoom> DashboardRoom::fromMap(const Json& value) {
    using detail_dashboard_prefs::nonEmptyText;
    if (!value.is_object()) return std::nullopt;
    const std::optional<QString> id = nonEmptyText(value, "id");
    const std::optional<QString> name = nonEmptyText(value, "name");
    if (!id || !name) return std::nullopt;
    // An "items" value that is missing or no list gives a room without items; the room itself is
    // kept.
    return DashboardRoom{*id, *name, DashboardPrefs::_parseRefs(jsonField(value, "items"))};
}

Json DashboardRoom::toMap() const {
    Json map = Json::object();
    map["id"] = id;
    map["name"] = name;
    map["items"] = detail_dashboard_prefs::refsToJson(items);
    return map;
}

// The id cannot be changed, so the copy is still the same room. An empty list in changes.items is
// a value like any other and clears the room.
DashboardRoom DashboardRoom::copyWith(const Changes& changes) const {
    return DashboardRoom{id, changes.name.value_or(name), changes.items.value_or(items)};
}

// Besides being the default, this list decides which section keys fromMap accepts, so a new
// section has to be added here or its stored position is dropped.
const QStringList& DashboardPrefs::defaultSectionOrder() {
    static const QStringList order = {QStringLiteral("alerts"),   QStringLiteral("favorites"), QStringLiteral("rooms"),
                                      QStringLiteral("security"), QStringLiteral("water"),     QStringLiteral("watering"),
                                      QStringLiteral("controls"), QStringLiteral("allModules")};
    return order;
}

QList<DashboardItemRef> DashboardPrefs::_parseRefs(const Json& value) {
    QList<DashboardItemRef> refs;
    if (!value.is_array()) return refs;
    for (const Json& element : value) {
        std::optional<DashboardItemRef> ref = DashboardItemRef::fromMap(element);
        // The first of several equal references stays, in its stored position.
        if (ref && !refs.contains(*ref)) refs.append(std::move(*ref));
    }
    return refs;
}

// Unlike references, rooms are not compared with each other, so two with the same id both remain.
QList<DashboardRoom> DashboardPrefs::_parseRooms(const Json& value) {
    QList<DashboardRoom> rooms;
    if (!value.is_array()) return rooms;
    for (const Json& element : value) {
        if (std::optional<DashboardRoom> room = DashboardRoom::fromMap(element)) rooms.append(std::move(*room));
    }
    return rooms;
}

DashboardPrefs DashboardPrefs::fromMap(const Json& map) {
    using detail_dashboard_prefs::textList;
    DashboardPrefs prefs;
    const Json& storedOrder = jsonField(map, "sectionOrder");
    QStringList order = defaultSectionOrder();
    // A null value keeps the default order without a warning; the log line below is for a value of
    // the wrong shape.
    if (!storedOrder.is_null()) {
        if (const std::optional<QStringList> stored = textList(storedOrder)) {
            order.clear();
            // Known keys come first as stored, then the missing ones are added. Stored "water",
            // "foo", "alerts" becomes water, alerts, favorites, rooms, security, watering,
            // controls, allModules: "foo" is dropped, and a section introduced after the layout
            // was saved still appears.
            for (const QString& key : *stored) {
                if (defaultSectionOrder().contains(key)) order.append(key);
            }
            for (const QString& key : defaultSectionOrder()) {
                if (!order.contains(key)) order.append(key);
            }
        } else {
            LogA::w(QStringLiteral("[DashboardPrefs] the stored section order is not a list of texts; using the default order"));
        }
    }
    prefs.sectionOrder = order;
    prefs.version = jsonLooseInt(jsonField(map, "version")).value_or(1);
    prefs.favorites = _parseRefs(jsonField(map, "favorites"));
    prefs.rooms = _parseRooms(jsonField(map, "rooms"));
    const Json& storedHidden = jsonField(map, "hiddenSections");
    if (!storedHidden.is_null()) {
        if (const std::optional<QStringList> hidden = textList(storedHidden)) {
            // Taken as stored, without the check against known keys that the order gets, so an
            // unfamiliar key survives reading and writing.
            prefs.hiddenSections = *hidden;
        } else {
            LogA::w(QStringLiteral("[DashboardPrefs] the stored hidden sections are not a list of texts; showing every section"));
        }
    }
    return prefs;
}

Json DashboardPrefs::toMap() const {
    using namespace detail_dashboard_prefs;
    Json map = Json::object();
    map["version"] = version;
    map["favorites"] = refsToJson(favorites);
    Json roomList = Json::array();
    for (const DashboardRoom& room : rooms) roomList.push_back(room.toMap());
    map["rooms"] = std::move(roomList);
    map["sectionOrder"] = textsToJson(sectionOrder);
    map["hiddenSections"] = textsToJson(hiddenSections);
    return map;
}

// Starts from a full copy, so version and each field without a change carry over. Lists are taken
// as given: a caller passing favourites must keep them free of equal entries itself.
DashboardPrefs DashboardPrefs::copyWith(const Changes& changes) const {
    DashboardPrefs copy = *this;
    if (changes.favorites) copy.favorites = *changes.favorites;
    if (changes.hiddenSections) copy.hiddenSections = *changes.hiddenSections;
    if (changes.rooms) copy.rooms = *changes.rooms;
    if (changes.sectionOrder) copy.sectionOrder = *changes.sectionOrder;
    return copy;
}
