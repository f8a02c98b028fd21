#pragma once

#include "platform/json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A reference to one thing a dashboard tile shows (an output, input, sensor value, scene, schedule,
// module or security system of a module).
struct DashboardItemRef {
    QString type;
    QString mid;
    std::optional<qint64> id;
    std::optional<qint64> id2;  // sensor items: which value of the sensor

    // None unless the value is a map with non-empty "type" and "mid"; "id" and "id2" are read
    // leniently and stay absent when unreadable.
    static std::optional<DashboardItemRef> fromMap(const Json& value);
    // "type", "mid", then "id" and "id2" when present.
    Json toMap() const;
    // "type|mid|id|id2", an absent number as empty text.
    QString key() const;

    bool operator==(const DashboardItemRef& other) const { return key() == other.key(); }
};

size_t qHash(const DashboardItemRef& ref, size_t seed = 0);

// One dashboard room with its items.
struct DashboardRoom {
    QString id;
    QString name;
    QList<DashboardItemRef> items;

    // None unless the value is a map with non-empty "id" and "name".
    static std::optional<DashboardRoom> fromMap(const Json& value);
    Json toMap() const;

    struct Changes {
        std::optional<QList<DashboardItemRef>> items;
        std::optional<QString> name;
    };
    DashboardRoom copyWith(const Changes& changes) const;
};

// The dashboard layout of this installation (one for all users): favourites, rooms, the order of the
// sections and the hidden ones.
struct DashboardPrefs {
    qint64 version = 1;
    QList<DashboardItemRef> favorites;  // no two equal
    QList<DashboardRoom> rooms;
    QStringList sectionOrder = defaultSectionOrder();
    QStringList hiddenSections;

    // "alerts", "favorites", "rooms", "security", "water", "watering", "controls", "allModules".
    static const QStringList& defaultSectionOrder();

    // Unreadable favourites, rooms and items are dropped. The stored section order keeps its known
    // keys in stored order and gets every missing key after them in default order. A section order or
    // hidden-section list that is not a list of texts reads as its default, with a warning in the log.
    static DashboardPrefs fromMap(const Json& map);
    // The five keys in declaration order.
    Json toMap() const;

    struct Changes {
        std::optional<QList<DashboardItemRef>> favorites;
        std::optional<QStringList> hiddenSections;
        std::optional<QList<DashboardRoom>> rooms;
        std::optional<QStringList> sectionOrder;
    };
    DashboardPrefs copyWith(const Changes& changes) const;

    static QList<DashboardItemRef> _parseRefs(const Json& value);
    static QList<DashboardRoom> _parseRooms(const Json& value);
};
