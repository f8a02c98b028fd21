/*
 * Reads one sensor value from its JSON map and writes it back. The round trip is not exact: an
 * unlisted type number is lost on reading and goes out as null, and an empty name is left out.
 */
#include "models/sensor_value.h"

#include "models/record_fields.h"
#include "platform/json_read.h"

SensorValue SensorValue::fromMap(const Json& map) {
    jsonMap(map, "values");
    SensorValue value;
    value.n = readText(map, "n");
    value.v = readNum(map, "v");
    // Two steps with different outcomes: readInt refuses something that is no integer, while
    // fromInt quietly turns an unlisted integer such as 11 into none.
    value.t = SensorType_t::fromInt(readInt(map, "t"));
    value.m = readInt(map, "m", ReadRule{.realAsInt = true});
    value.lo = readNum(map, "lo");
    value.hi = readNum(map, "hi");
    value.d = readNum(map, "d");
    value.p = readNum(map, "p");
    value.j = readNum(map, "j");
    return value;
}

Json SensorValue::toMap() const {
    using record_fields::putPresent;
    Json map = Json::object();
    if (n && !n->isEmpty()) map["n"] = *n;
    map["v"] = record_fields::orNull(v);
    map["t"] = t ? Json(t->value()) : Json();
    putPresent(map, "m", m);
    putPresent(map, "lo", lo);
    putPresent(map, "hi", hi);
    putPresent(map, "d", d);
    putPresent(map, "p", p);
    putPresent(map, "j", j);
    return map;
}
