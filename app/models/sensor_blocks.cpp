/*
 * Reads and writes two optional blocks of a sensor's configuration, its limits and its tank data.
 * Both check the map first and then read field by field, failing on a wrong type. They differ in
 * writing: the limits keep unset keys as null, the tank data omits them.
 */
#include "models/sensor_blocks.h"

#include "models/record_fields.h"
#include "platform/json_read.h"

SensorConstrainData SensorConstrainData::fromMap(const Json& map) {
    jsonMap(map, "cd");
    // Braced initializers run in order, so with several bad values the error names the first key
    // listed here.
    return SensorConstrainData{.imx = readInt(map, "imx"),
                               .imn = readInt(map, "imn"),
                               .omx = readInt(map, "omx"),
                               .omn = readInt(map, "omn")};
}

Json SensorConstrainData::toMap() const {
    using record_fields::orNull;
    Json map = Json::object();
    // A null reads back as unset, so the round trip loses nothing.
    map["imx"] = orNull(imx);
    map["imn"] = orNull(imn);
    map["omx"] = orNull(omx);
    map["omn"] = orNull(omn);
    return map;
}

QELvoData QELvoData::fromMap(const Json& map) {
    jsonMap(map, "qelvo");
    return QELvoData{.t = readInt(map, "t"),
                     .max = readNum(map, "max"),
                     .min = readNum(map, "min"),
                     .vol = readNum(map, "vol"),
                     .ts = readNum(map, "ts"),
                     .te = readNum(map, "te")};
}

// The order of the calls sets the order in which keys are added.
Json QELvoData::toMap() const {
    using record_fields::putPresent;
    Json map = Json::object();
    putPresent(map, "t", t);
    putPresent(map, "max", max);
    putPresent(map, "min", min);
    putPresent(map, "vol", vol);
    putPresent(map, "ts", ts);
    putPresent(map, "te", te);
    return map;
}

QString QELvoData::toString() const {
    // One generic lambda serves the integer and the reals. Reals print with six significant
    // digits, so 1234.5678 shows as 1234.57 and the text is unfit for restoring values.
    const auto text = [](const auto& value) { return value ? QString::number(*value) : QStringLiteral("null"); };
    return QStringLiteral("{t:%1, max:%2, min:%3, vol:%4, ts:%5, te:%6}")
        .arg(text(t), text(max), text(min), text(vol), text(ts), text(te));
}
