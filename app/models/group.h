#pragma once

#include "models/document.h"
#include "platform/json.h"

#include <QList>
#include <QString>

#include <optional>

// A member of a group: an output, an input, one value of a sensor or a whole sensor.
struct GroupItemM : Document {
    enum Kind : int { output = 1, input = 2, sensorValue = 3, sensor = 4 };

    qint64 t = 0;              // member kind; 0 before reading
    std::optional<qint64> i2;  // for a sensor value, the value's index within the sensor

    // "i", "i2" integers; "t" must be an integer (else FormatError("t")). FormatError("items")
    // when `map` is not a map.
    static GroupItemM fromMap(const Json& map);
    // "i" always (null when unset), "t" always, "i2" when set.
    Json toMap() const;
    // "{id: 3, type: 3, id2: 1}", for logs.
    QString toString() const;
};

// A group of a current module, an item of its "groups" collection; "groups.upsert" sends exactly its
// written form.
struct GroupM : Document {
    QString n;                 // required
    QList<GroupItemM> items;   // the members, in display order

    // "n" must be a text (else FormatError("n")); "items" absent or null gives no members, otherwise
    // every element must be a map. FormatError("groups") when `map` is not a map.
    static GroupM fromMap(const Json& map);
    // "i" (null when unset), "n" and "items", always.
    Json toMap() const;
    // A copy with the given name (or the same one) and its own list of the same members.
    GroupM copyWith(std::optional<QString> name = std::nullopt) const;
    // "{id: 1, name: Garden, items: [{…}, …]}", for logs.
    QString toString() const;
};
