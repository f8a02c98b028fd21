/*
 * Reads, repairs, queries and edits the arrangement of modules into locations. JSON passes through
 * the tolerant parsers of the detail namespace and then through normalized(), which drops
 * references to locations that do not exist. Edits copy the value, change some fields and stamp
 * the time, but do not normalise, so the queries check location ids again instead of relying on
 * the stored ones. Module ids go through normalizeMid before they serve as keys, and lookups must
 * do the same to find them.
 */
#include "models/home_locations_prefs.h"

#include "platform/clock.h"
#include "platform/json_read.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace detail_home_locations_prefs {

// Ascending order, then lower-cased name (by character codes).
bool locationBefore(const HomeLocation& a, const HomeLocation& b) {
    // Two locations with the same order and the same lower-cased name count as equal here, so the
    // stable sorts that use this keep them in their input order.
    if (a.order() != b.order()) return a.order() < b.order();
    return a.name().toLower() < b.name().toLower();
}

QList<HomeLocation> _reindexLocations(QList<HomeLocation> locations) {
    std::stable_sort(locations.begin(), locations.end(), locationBefore);
    QList<HomeLocation> reindexed;
    reindexed.reserve(locations.size());
    // The position after sorting becomes the new order, which closes gaps and resolves ties: Bath
    // 5, cellar 2, Attic 2 become Attic 0, cellar 1, Bath 2. Only the order is passed to copyWith,
    // so renumbering leaves each location's own edit time alone.
    for (qsizetype i = 0; i < locations.size(); ++i) reindexed.append(locations[i].copyWith({.order = i}));
    return reindexed;
}

QList<HomeLocation> _parseLocations(const Json& value) {
    QList<HomeLocation> locations;
    if (!value.is_array()) return locations;
    QSet<QString> seen;
    for (const Json& element : value) {
        std::optional<HomeLocation> location = HomeLocation::fromMap(element);
        // Of several elements with the same id the first in the array wins, whatever their orders,
        // because repeats are dropped before sorting. The test for no value must come first, since
        // the second test dereferences the location.
        if (!location || seen.contains(location->id())) continue;
        seen.insert(location->id());
        locations.append(std::move(*location));
    }
    return _reindexLocations(std::move(locations));
}

// The texts of a list, empty ones and repeats dropped (first kept).
QStringList uniqueTexts(const QStringList& texts) {
    QStringList result;
    for (const QString& text : texts) {
        if (!text.isEmpty() && !result.contains(text)) result.append(text);
    }
    return result;
}

OrderedMap<QStringList> _parseStringListMap(const Json& value) {
    OrderedMap<QStringList> map;
    if (!value.is_object()) return map;
    for (const auto& [key, list] : value.items()) {
        if (key.empty() || !list.is_array()) continue;
        QStringList texts;
        // An element that yields no text becomes an empty one, which uniqueTexts then drops; one
        // bad element does not cost the whole list.
        for (const Json& element : list) texts.append(jsonLooseText(element).value_or(QString()));
        texts = uniqueTexts(texts);
        if (texts.isEmpty()) continue;
        map.set(HomeLocationsPrefs::normalizeMid(QString::fromStdString(key)), texts);
    }
    return map;
}

OrderedMap<HomeLocationSortMode> _parseSortModes(const Json& value) {
    OrderedMap<HomeLocationSortMode> map;
    if (!value.is_object()) return map;
    for (const auto& [key, mode] : value.items()) {
        // An unreadable mode still makes an entry, with manual as its value, because fromStored
        // has no failure result.
        if (!key.empty()) map.set(QString::fromStdString(key), HomeLocationSortMode::fromStored(mode));
    }
    return map;
}

Json listMapToJson(const OrderedMap<QStringList>& map) {
    Json object = Json::object();
    for (const auto& [key, list] : map) {
        Json texts = Json::array();
        for (const QString& text : list) texts.push_back(text);
        object[key.toStdString()] = std::move(texts);
    }
    return object;
}

Json locationsToJson(const QList<HomeLocation>& locations) {
    Json list = Json::array();
    for (const HomeLocation& location : locations) list.push_back(location.toMap());
    return list;
}

}  // namespace detail_home_locations_prefs

QString HomeLocationsPrefs::normalizeMid(const QString& mid) {
    const QString trimmed = mid.trimmed();
    // Trimming comes first so that surrounding blanks cannot hide the prefix: " ivra-ab12 " gives
    // "ab12". The 5 is the length of "ivra-" and must change along with it.
    return trimmed.startsWith(QLatin1String("ivra-")) ? trimmed.mid(5) : trimmed;
}

qint64 HomeLocationsPrefs::nowMs() { return Clock::I().now().millis(); }

HomeLocationsPrefs HomeLocationsPrefs::fromMap(const Json& map) {
    using namespace detail_home_locations_prefs;
    HomeLocationsPrefs prefs;
    // The defaults returned here are already in normal form: no locations, empty maps and "all"
    // selected.
    if (!map.is_object()) return prefs;
    prefs.version = jsonLooseInt(jsonField(map, "version")).value_or(1);
    prefs.locations = _parseLocations(jsonField(map, "locations"));
    prefs.moduleLocationIdsByMid = _parseStringListMap(jsonField(map, "moduleLocationIdsByMid"));
    prefs.selectedLocationId = jsonLooseText(jsonField(map, "selectedLocationId")).value_or(HomeLocationScope::all);
    prefs.sortModeByScope = _parseSortModes(jsonField(map, "sortModeByScope"));
    prefs.manualOrderByScope = _parseStringListMap(jsonField(map, "manualOrderByScope"));
    prefs.updatedAtMs = jsonLooseInt(jsonField(map, "updatedAtMs")).value_or(0);
    // This has to wait until the fields are read, because assignments, scope keys and the
    // selection can only be checked against the complete set of locations.
    return prefs.normalized();
}

Json HomeLocationsPrefs::toMap() const {
    using namespace detail_home_locations_prefs;
    Json map = toSyncedMap();  // "version", "locations", "moduleLocationIdsByMid" come first
    map["selectedLocationId"] = selectedLocationId;
    Json modes = Json::object();
    for (const auto& [scope, mode] : sortModeByScope) modes[scope.toStdString()] = mode.text();
    map["sortModeByScope"] = std::move(modes);
    map["manualOrderByScope"] = listMapToJson(manualOrderByScope);
    map["updatedAtMs"] = updatedAtMs;
    return map;
}

Json HomeLocationsPrefs::toSyncedMap() const {
    using namespace detail_home_locations_prefs;
    Json map = Json::object();
    map["version"] = version;
    map["locations"] = locationsToJson(locations);
    map["moduleLocationIdsByMid"] = listMapToJson(moduleLocationIdsByMid);
    return map;
}

HomeLocationsPrefs HomeLocationsPrefs::withSyncedMap(const Json& map) const {
    using namespace detail_home_locations_prefs;
    HomeLocationsPrefs next = *this;
    // Anything but a map is treated as an empty map, so the version is kept while locations and
    // assignments become empty. The conditional yields a temporary, which the const reference
    // keeps alive until the function ends.
    const Json& source = map.is_object() ? map : Json::object();
    next.version = jsonLooseInt(jsonField(source, "version")).value_or(version);
    next.locations = _parseLocations(jsonField(source, "locations"));
    next.moduleLocationIdsByMid = _parseStringListMap(jsonField(source, "moduleLocationIdsByMid"));
    // The local fields are kept only as far as their scopes still exist: if the cloud copy lacks
    // location "a", the sort mode and manual order of "a" go too, and a selection of "a" returns
    // to "all".
    return next.normalized();
}

HomeLocationsPrefs HomeLocationsPrefs::copyWith(const Changes& changes) const {
    HomeLocationsPrefs copy = *this;
    // An unset field means "leave as it is", whereas a set but empty one clears it; passing an
    // empty list therefore removes all locations.
    if (changes.locations) copy.locations = *changes.locations;
    if (changes.moduleLocationIdsByMid) copy.moduleLocationIdsByMid = *changes.moduleLocationIdsByMid;
    if (changes.selectedLocationId) copy.selectedLocationId = *changes.selectedLocationId;
    if (changes.sortModeByScope) copy.sortModeByScope = *changes.sortModeByScope;
    if (changes.manualOrderByScope) copy.manualOrderByScope = *changes.manualOrderByScope;
    if (changes.updatedAtMs) copy.updatedAtMs = *changes.updatedAtMs;
    return copy;
}

HomeLocationsPrefs HomeLocationsPrefs::normalized() const {
    using namespace detail_home_locations_prefs;
    HomeLocationsPrefs next = *this;
    next.locations = _reindexLocations(orderedLocations());
    const QSet<QString> known = next.locationIds();

    // The maps of the copy are emptied and refilled while the loops run over this object's own
    // maps, so no map is changed during its iteration.
    next.moduleLocationIdsByMid = {};
    for (const auto& [key, ids] : moduleLocationIdsByMid) {
        const QString mid = normalizeMid(key);
        if (mid.isEmpty()) continue;
        QStringList kept;
        for (const QString& id : ids) {
            // With known locations a and b, the list b, x, b is reduced to b. A module left
            // without ids gets no entry at all, which makes it unassigned.
            if (known.contains(id) && !kept.contains(id)) kept.append(id);
        }
        if (!kept.isEmpty()) next.moduleLocationIdsByMid.set(mid, kept);
    }

    // Built-in scopes pass even when there are no locations, so the sort mode and order of
    // "unassigned" survive a time without any, although _scopeExists would then refuse it as a
    // selection.
    const auto validScope = [&](const QString& scope) { return HomeLocationScope::isBuiltIn(scope) || known.contains(scope); };
    next.sortModeByScope = {};
    for (const auto& [scope, mode] : sortModeByScope) {
        if (validScope(scope)) next.sortModeByScope.set(scope, mode);
    }
    next.manualOrderByScope = {};
    for (const auto& [scope, mids] : manualOrderByScope) {
        if (!validScope(scope)) continue;
        QStringList normalised;
        for (const QString& mid : mids) normalised.append(normalizeMid(mid));
        // Repeats are removed after normalising because normalising can create them: "ivra-ab" and
        // "ab" both end as "ab".
        next.manualOrderByScope.set(scope, uniqueTexts(normalised));
    }
    if (!next._scopeExists(next.selectedLocationId, known)) next.selectedLocationId = HomeLocationScope::all;
    return next;
}

QSet<QString> HomeLocationsPrefs::locationIds() const {
    QSet<QString> ids;
    for (const HomeLocation& location : locations) ids.insert(location.id());
    return ids;
}

QList<HomeLocation> HomeLocationsPrefs::orderedLocations() const {
    QList<HomeLocation> sorted = locations;
    std::stable_sort(sorted.begin(), sorted.end(), detail_home_locations_prefs::locationBefore);
    return sorted;
}

bool HomeLocationsPrefs::_scopeExists(const QString& scope, const std::optional<QSet<QString>>& validIds) const {
    if (scope == HomeLocationScope::all) return true;
    // Without locations there is nothing to be unassigned from, so this scope exists only once a
    // location does.
    if (scope == HomeLocationScope::unassigned) return hasLocations();
    return validIds ? validIds->contains(scope) : locationIds().contains(scope);
}

QString HomeLocationsPrefs::effectiveSelectedLocationId() const {
    if (!hasLocations()) return HomeLocationScope::all;
    // The stored selection can name a missing scope, since withSelectedLocation does not check its
    // argument; this query hides that without changing the stored value.
    return _scopeExists(selectedLocationId) ? selectedLocationId : HomeLocationScope::all;
}

QStringList HomeLocationsPrefs::locationIdsForModule(const QString& mid) const {
    const QStringList* ids = moduleLocationIdsByMid.find(normalizeMid(mid));
    if (!ids) return {};
    const QSet<QString> known = locationIds();
    QStringList existing;
    for (const QString& id : *ids) {
        // Edits do not normalise, so ids of missing locations may still be stored; they are
        // skipped here, which also lets moduleMatchesScope treat a module with only such ids as
        // unassigned.
        if (known.contains(id)) existing.append(id);
    }
    return existing;
}

bool HomeLocationsPrefs::moduleMatchesScope(const QString& mid, const QString& scope) const {
    // Without locations every module matches every scope, so a leftover scope cannot empty the
    // list of modules.
    if (!hasLocations() || scope == HomeLocationScope::all) return true;
    const QStringList ids = locationIdsForModule(mid);
    if (scope == HomeLocationScope::unassigned) return ids.isEmpty();
    return ids.contains(scope);
}

HomeLocationSortMode HomeLocationsPrefs::sortModeForScope(const QString& scope) const {
    const HomeLocationSortMode* mode = sortModeByScope.find(scope);
    return mode ? *mode : HomeLocationSortMode::manual;
}

QStringList HomeLocationsPrefs::manualOrderForScope(const QString& scope) const {
    const QStringList* order = manualOrderByScope.find(scope);
    return order ? *order : QStringList();
}

HomeLocationsPrefs HomeLocationsPrefs::touch() const { return copyWith({.updatedAtMs = nowMs()}); }

HomeLocationsPrefs HomeLocationsPrefs::withSelectedLocation(const QString& scope) const {
    return copyWith({.selectedLocationId = scope, .updatedAtMs = nowMs()});
}

HomeLocationsPrefs HomeLocationsPrefs::withSortMode(const QString& scope, HomeLocationSortMode mode) const {
    OrderedMap<HomeLocationSortMode> modes = sortModeByScope;
    modes.set(scope, mode);
    return copyWith({.sortModeByScope = modes, .updatedAtMs = nowMs()});
}

HomeLocationsPrefs HomeLocationsPrefs::withManualOrder(const QString& scope, const QStringList& mids) const {
    QStringList normalised;
    for (const QString& mid : mids) {
        const QString id = normalizeMid(mid);
        // Tested after normalising, so that a blank id and a bare "ivra-" are both left out.
        if (!id.isEmpty()) normalised.append(id);
    }
    OrderedMap<QStringList> orders = manualOrderByScope;
    orders.set(scope, normalised);
    return copyWith({.manualOrderByScope = orders, .updatedAtMs = nowMs()});
}

HomeLocationsPrefs HomeLocationsPrefs::setModuleLocationIds(const QString& mid, const QStringList& ids) const {
    const QSet<QString> known = locationIds();
    QStringList kept;
    for (const QString& id : ids) {
        if (known.contains(id) && !kept.contains(id)) kept.append(id);
    }
    OrderedMap<QStringList> assignments = moduleLocationIdsByMid;
    // Removing the entry instead of storing an empty list keeps the form that normalized()
    // produces. It also happens when none of the given ids is known, so such a call unassigns the
    // module.
    if (kept.isEmpty()) assignments.remove(normalizeMid(mid));
    else assignments.set(normalizeMid(mid), kept);
    return copyWith({.moduleLocationIdsByMid = assignments, .updatedAtMs = nowMs()});
}

HomeLocationsPrefs HomeLocationsPrefs::upsertLocation(const HomeLocation& location, std::optional<qint64> nowMsArg) const {
    // One time is taken for both stamps, so the location and the prefs carry exactly the same edit
    // time.
    const qint64 editTime = nowMsArg.value_or(nowMs());
    const HomeLocation edited = location.copyWith({.updatedAtMs = editTime});
    QList<HomeLocation> next = locations;
    const auto same = std::find_if(next.begin(), next.end(), [&](const HomeLocation& l) { return l.id() == edited.id(); });
    if (same != next.end()) *same = edited;
    else next.append(edited);
    // The given order is only a wish, as sorting and renumbering follow. With Attic 0 and Bath 1,
    // adding Cellar with order 1 ties with Bath; the name decides, and Cellar ends as 2.
    return copyWith({.locations = detail_home_locations_prefs::_reindexLocations(next), .updatedAtMs = editTime});
}

HomeLocationsPrefs HomeLocationsPrefs::deleteLocation(const QString& id) const {
    QList<HomeLocation> remaining;
    for (const HomeLocation& location : locations) {
        if (location.id() != id) remaining.append(location);
    }
    OrderedMap<QStringList> assignments;
    for (const auto& [mid, ids] : moduleLocationIdsByMid) {
        QStringList kept = ids;
        kept.removeAll(id);
        // A module whose only location was the deleted one loses its entry and so becomes
        // unassigned; one with further locations keeps those.
        if (!kept.isEmpty()) assignments.set(mid, kept);
    }
    OrderedMap<HomeLocationSortMode> modes = sortModeByScope;
    // The location's id is also a scope key, so its sort mode and manual order must go with it, as
    // must a selection of it below.
    modes.remove(id);
    OrderedMap<QStringList> orders = manualOrderByScope;
    orders.remove(id);
    return copyWith({.locations = detail_home_locations_prefs::_reindexLocations(remaining),
                     .moduleLocationIdsByMid = assignments,
                     .selectedLocationId = selectedLocationId == id ? HomeLocationScope::all : selectedLocationId,
                     .sortModeByScope = modes,
                     .manualOrderByScope = orders,
                     .updatedAtMs = nowMs()});
}

HomeLocationsPrefs HomeLocationsPrefs::removeModule(const QString& mid) const {
    const QString normalised = normalizeMid(mid);
    OrderedMap<QStringList> assignments = moduleLocationIdsByMid;
    assignments.remove(normalised);
    OrderedMap<QStringList> orders;
    for (const auto& [scope, mids] : manualOrderByScope) {
        QStringList kept;
        for (const QString& id : mids) {
            // Both sides are normalised, so an entry still written as "ivra-ab" is removed for the
            // module "ab" as well.
            if (normalizeMid(id) != normalised) kept.append(id);
        }
        // The scope keeps its entry even when the list becomes empty; sorting treats an empty
        // order like a missing one.
        orders.set(scope, kept);
    }
    return copyWith({.moduleLocationIdsByMid = assignments, .manualOrderByScope = orders, .updatedAtMs = nowMs()});
}
