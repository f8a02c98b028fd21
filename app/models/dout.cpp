/*
 * Converts a module output to and from its map and gives a short log text. Optional fields stay
 * unset when absent and are then left out on writing, so absence survives a round trip.
 */
#include "models/dout.h"

#include "models/record_fields.h"
#include "platform/json_read.h"

DoutM1 DoutM1::fromMap(const Json& map) {
    jsonMap(map, "douts");
    DoutM1 output;
    output.i = readInt(map, "i");
    output.n = readText(map, "n");
    output.ss = readInt(map, "ss");
    output.ic = readIcon(map);
    output.inv = readInt(map, "inv");
    output.hd = readInt(map, "hd");
    output.ul = readInt(map, "ul");
    return output;
}

Json DoutM1::toMap() const {
    using record_fields::putPresent;
    Json map = Json::object();
    map["i"] = record_fields::orNull(i);
    putPresent(map, "n", n);
    putPresent(map, "ss", ss);
    // Only the icon's number is written, not the CIcon itself.
    if (ic) map["ic"] = ic->id;
    putPresent(map, "inv", inv);
    putPresent(map, "hd", hd);
    putPresent(map, "ul", ul);
    return map;
}

QString DoutM1::toString() const {
    const QString none = QStringLiteral("null");
    // All three texts go in with one call, so a name containing "%3" is not filled in again.
    return QStringLiteral("{i:%1, n:%2, icon:%3}")
        .arg(i ? QString::number(*i) : none, n.value_or(none), ic ? QString::number(ic->id) : none);
}
