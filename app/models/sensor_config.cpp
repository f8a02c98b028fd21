/*
 * Reads one sensor's configuration from a JSON map into optional fields, writes it back, and gives
 * a short log text. Nested blocks are handed to their own fromMap and toMap, so an error in one of
 * them ends the whole read.
 */
#include "models/sensor_config.h"

#include "models/record_fields.h"
#include "platform/json_read.h"

namespace detail_sensor_config {

// An integer, or a real truncated toward zero; a text fails.
constexpr ReadRule kNumber{.realAsInt = true};

}  // namespace detail_sensor_config

SensorCM1 SensorCM1::fromMap(const Json& map) {
    using detail_sensor_config::kNumber;
    jsonMap(map, "sensors");
    SensorCM1 sensor;
    sensor.i = readInt(map, "i");
    sensor.n = readText(map, "n");
    // A number the type table does not know becomes none here, so toMap then leaves the key out
    // and the number is lost. The same holds for "st".
    sensor.t = SensorType_t::fromInt(readInt(map, "t"));
    sensor.st = SensorSubtype_t::fromInt(readInt(map, "st"));
    // With kNumber a real is accepted and cut, so 40.7 reads as 40; "i", "t" and "st" are read
    // without that rule.
    sensor.p = readInt(map, "p", kNumber);
    sensor.s = readInt(map, "s", kNumber);
    sensor.cl = readInt(map, "cl", kNumber);
    sensor.cr = readInt(map, "cr", kNumber);
    sensor.pe = readInt(map, "pe", kNumber);
    // Only null counts as absent: any other value goes to fromMap, which throws if it is not a
    // map. "lut" and "qelvo" below are skipped instead when they are not maps.
    if (const Json& cd = jsonField(map, "cd"); !cd.is_null()) sensor.cd = SensorConstrainData::fromMap(cd);
    sensor.values = readMapList(map, "values", [](const Json& value) { return SensorValue::fromMap(value); });
    sensor.pi = readInt(map, "pi", kNumber);
    sensor.ppl = readNum(map, "ppl");
    sensor.cal = readNum(map, "cal");
    if (const Json& lut = jsonField(map, "lut"); lut.is_object()) sensor.lut = LutData::fromMap(lut);
    if (const Json& qelvo = jsonField(map, "qelvo"); qelvo.is_object()) sensor.qelvo = QELvoData::fromMap(qelvo);
    return sensor;
}

Json SensorCM1::toMap() const {
    using record_fields::putPresent;
    Json map = Json::object();
    // "i" is written even when unset, so the key is present in each written map.
    map["i"] = record_fields::orNull(i);
    putPresent(map, "n", n);
    if (t) map["t"] = t->value();
    if (st) map["st"] = st->value();
    putPresent(map, "p", p);
    putPresent(map, "s", s);
    putPresent(map, "cl", cl);
    putPresent(map, "cr", cr);
    putPresent(map, "pe", pe);
    if (cd) map["cd"] = cd->toMap();
    record_fields::putList(map, "values", values);
    if (lut) map["lut"] = lut->toMap();
    if (qelvo) map["qelvo"] = qelvo->toMap();
    putPresent(map, "pi", pi);
    putPresent(map, "ppl", ppl);
    putPresent(map, "cal", cal);
    return map;
}

QString SensorCM1::toString() const {
    const QString none = QStringLiteral("null");
    // One arg call with all six texts fills the markers in a single pass, so a sensor name
    // containing "%3" is not taken for a marker.
    return QStringLiteral("{i:%1, n:%2, t:%3, st:%4, p:%5, cd:%6}")
        .arg(i ? QString::number(*i) : none, n.value_or(none), t ? t->toString() : none, st ? st->name() : none,
             p ? QString::number(*p) : none, cd ? QString::fromUtf8(printJson(cd->toMap())) : none);
}
