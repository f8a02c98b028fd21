/*
 * Converts a module input to and from its map and log text, keeping the id here and leaving the
 * settings to InputM.
 */
#include "models/din.h"

#include "models/record_fields.h"
#include "platform/json_read.h"

DinM1 DinM1::fromMap(const Json& map) {
    jsonMap(map, "dins");
    DinM1 input;
    static_cast<InputM&>(input) = InputM::fromMap(map);
    input.i = readInt(map, "i");
    return input;
}

Json DinM1::toMap() const {
    Json map = Json::object();
    map["i"] = record_fields::orNull(i);
    map.update(InputM::toMap());
    return map;
}

QString DinM1::toString() const {
    QString text = InputM::toString();  // "InputM{name: …}"
    // The cut ends just after the first brace, so "InputM{name: Door" becomes "{id: 2, name:
    // Door".
    text.replace(0, text.indexOf(u'{') + 1,
                 QStringLiteral("{id: %1, ").arg(i ? QString::number(*i) : QStringLiteral("null")));
    return text;
}
