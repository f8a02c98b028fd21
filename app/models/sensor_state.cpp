/*
 * Converts the live state of one sensor between JSON and a record, with log text and a hash. The
 * id and the readings are required, the status word and quality mode optional. The status word is
 * unpacked on reading and packed again on writing.
 */
#include "models/sensor_state.h"

#include "models/record_fields.h"
#include "platform/json_read.h"

SensorSM1 SensorSM1::fromMap(const Json& map) {
    jsonMap(map, "sensors");
    SensorSM1 sensor;
    const std::optional<qint64> id = readInt(map, "i");
    // readInt gives none for a missing or null key, so the required id needs its own check;
    // "values" below is treated the same way.
    if (!id) throw FormatError("i");
    sensor.i = *id;
    // A null reading stays in the list as an unset item, since position tells which value it is:
    // [21.5, null] gives two items.
    const auto readings = readList(map, "values", [](const Json& value) { return jsonNum(value, "values"); });
    if (!readings) throw FormatError("values");
    sensor.values = *readings;
    sensor.s = SensorState2::fromInt(readInt(map, "s"));
    sensor.qr = readInt(map, "qr", ReadRule{.realAsInt = true});
    return sensor;
}

Json SensorSM1::toMap() const {
    Json map = Json::object();
    map["i"] = i;
    Json readings = Json::array();
    // Unset readings go out as null, because skipping them would shift the later ones.
    for (const std::optional<double>& value : values) readings.push_back(record_fields::orNull(value));
    map["values"] = std::move(readings);
    if (s) map["s"] = s->pack();
    record_fields::putPresent(map, "qr", qr);
    return map;
}

QString SensorSM1::toString() const {
    // The empty test must come first, as first() needs a non-empty list; the second test covers a
    // null first reading.
    const QString first = !values.isEmpty() && values.first() ? QString::number(*values.first()) : QStringLiteral("null");
    return QStringLiteral("{i:%1, v1:%2}").arg(i).arg(first);
}

size_t qHash(const SensorSM1& sensor, size_t seed) {
    using record_fields::hashOne;
    size_t readings = 0;
    // Each step uses the hash so far as its seed, so the order of the readings counts too.
    for (const std::optional<double>& value : sensor.values) readings = qHashMulti(readings, hashOne(value));
    return qHashMulti(seed, sensor.i, hashOne(sensor.s), hashOne(sensor.qr), readings);
}
