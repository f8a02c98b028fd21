#pragma once

#include "models/home_location.h"
#include "models/ordered_map.h"
#include "platform/json.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The signed-in user's arrangement of modules into locations: the locations, which module belongs
// to which, the selected scope, and per scope a sort mode and a hand-made order. A value: every edit
// returns a new one. Version, locations and assignments are synchronised with the cloud; the rest
// stays on this computer.
struct HomeLocationsPrefs {
    qint64 version = 1;
    QList<HomeLocation> locations;                 // by order, orders 0..n-1, ids unique
    OrderedMap<QStringList> moduleLocationIdsByMid;  // normalised module id -> existing location ids
    QString selectedLocationId = HomeLocationScope::all;
    OrderedMap<HomeLocationSortMode> sortModeByScope;  // a scope without entry sorts manually
    OrderedMap<QStringList> manualOrderByScope;        // normalised module ids, no repeats
    qint64 updatedAtMs = 0;                            // last local edit, epoch ms

    // The id trimmed, without a leading "ivra-" written in lower case (other spellings are kept).
    static QString normalizeMid(const QString& mid);

    // Never fails: a wrong shape at any level gives that field's default; the result is normalised.
    static HomeLocationsPrefs fromMap(const Json& map);
    // The seven keys in declaration order, nothing left out.
    Json toMap() const;
    // "version", "locations" and "moduleLocationIdsByMid".
    Json toSyncedMap() const;
    // Version, locations and assignments from a cloud copy (missing ones empty them); the rest kept;
    // normalised.
    HomeLocationsPrefs withSyncedMap(const Json& map) const;

    struct Changes {
        std::optional<QList<HomeLocation>> locations;
        std::optional<OrderedMap<QStringList>> moduleLocationIdsByMid;
        std::optional<QString> selectedLocationId;
        std::optional<OrderedMap<HomeLocationSortMode>> sortModeByScope;
        std::optional<OrderedMap<QStringList>> manualOrderByScope;
        std::optional<qint64> updatedAtMs;
    };
    // Not normalised; the version never changes.
    HomeLocationsPrefs copyWith(const Changes& changes) const;
    HomeLocationsPrefs normalized() const;

    QSet<QString> locationIds() const;
    bool hasLocations() const { return !locations.isEmpty(); }
    // By order, then by lower-cased name.
    QList<HomeLocation> orderedLocations() const;
    bool _scopeExists(const QString& scope, const std::optional<QSet<QString>>& validIds = std::nullopt) const;
    QString effectiveSelectedLocationId() const;
    QStringList locationIdsForModule(const QString& mid) const;
    bool moduleMatchesScope(const QString& mid, const QString& scope) const;
    HomeLocationSortMode sortModeForScope(const QString& scope) const;
    QStringList manualOrderForScope(const QString& scope) const;

    // Edits: each returns a new value with updatedAtMs set to now ("touched"); none normalises.
    HomeLocationsPrefs touch() const;
    HomeLocationsPrefs withSelectedLocation(const QString& scope) const;
    HomeLocationsPrefs withSortMode(const QString& scope, HomeLocationSortMode mode) const;
    HomeLocationsPrefs withManualOrder(const QString& scope, const QStringList& mids) const;
    HomeLocationsPrefs setModuleLocationIds(const QString& mid, const QStringList& locationIds) const;
    // Replaces the location of the same id in place or appends it, re-indexes; the location and the
    // prefs get the edit time (nowMs, else now).
    HomeLocationsPrefs upsertLocation(const HomeLocation& location, std::optional<qint64> nowMs = std::nullopt) const;
    HomeLocationsPrefs deleteLocation(const QString& id) const;
    HomeLocationsPrefs removeModule(const QString& mid) const;

    // Now in whole milliseconds since the epoch, from the process clock.
    static qint64 nowMs();
};
