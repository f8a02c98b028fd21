/*
 * Converts groups and their items to and from maps and builds their log texts. A group delegates
 * each list entry to GroupItemM. Ids may be missing and are written as null, but a group's name
 * and an item's type are required on reading.
 */
#include "models/group.h"

#include "models/record_fields.h"
#include "platform/json_read.h"

#include <QStringList>

GroupItemM GroupItemM::fromMap(const Json& map) {
    jsonMap(map, "items");
    GroupItemM item;
    item.i = readInt(map, "i");
    const std::optional<qint64> kind = readInt(map, "t");
    // `t` is a plain number with no unset state, so a missing type must fail here; the error names
    // the key.
    if (!kind) throw FormatError("t");
    item.t = *kind;
    item.i2 = readInt(map, "i2");
    return item;
}

Json GroupItemM::toMap() const {
    Json map = Json::object();
    map["i"] = record_fields::orNull(i);
    map["t"] = t;
    record_fields::putPresent(map, "i2", i2);
    return map;
}

QString GroupItemM::toString() const {
    QString text = QStringLiteral("{id: %1, type: %2").arg(i ? QString::number(*i) : QStringLiteral("null")).arg(t);
    if (i2) text += QStringLiteral(", id2: %1").arg(*i2);
    return text + u'}';
}

GroupM GroupM::fromMap(const Json& map) {
    jsonMap(map, "groups");
    GroupM group;
    group.i = readInt(map, "i");
    const std::optional<QString> name = readText(map, "n");
    if (!name) throw FormatError("n");
    group.n = *name;
    // When no list is read, the group keeps its empty one.
    if (auto items = readMapList(map, "items", [](const Json& item) { return GroupItemM::fromMap(item); }))
        group.items = std::move(*items);
    return group;
}

Json GroupM::toMap() const {
    Json map = Json::object();
    map["i"] = record_fields::orNull(i);
    map["n"] = n;
    Json list = Json::array();
    for (const GroupItemM& item : items) list.push_back(item.toMap());
    // Written even when empty, unlike an item's "i2", which is left out when unset.
    map["items"] = std::move(list);
    return map;
}

GroupM GroupM::copyWith(std::optional<QString> name) const {
    GroupM copy = *this;  // members are values: the copy's list is its own
    // No value keeps the old name, while an empty string replaces it.
    if (name) copy.n = std::move(*name);
    return copy;
}

QString GroupM::toString() const {
    QStringList members;
    for (const GroupItemM& item : items) members.append(item.toString());
    // One call fills all three places, so a "%3" inside the group's name stays as it is.
    return QStringLiteral("{id: %1, name: %2, items: [%3]}")
        .arg(i ? QString::number(*i) : QStringLiteral("null"), n, members.join(QStringLiteral(", ")));
}
