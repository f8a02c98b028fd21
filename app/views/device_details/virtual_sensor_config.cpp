/*
 * Holds the patterns a generated value can play and brings a virtual sensor's record into the
 * complete form the editor works with. normalizeConfig fills the sensor's own fields, cuts its
 * list of values and passes each one to normalizeValue. runtimePayload then flattens one value
 * together with the sensor's flags, and counts on that form.
 */
#include "views/device_details/virtual_sensor_config.h"

#include <nlohmann/json.hpp>

QList<VirtualMode> VirtualMode::values() { return {manual, linear, square, sineLite}; }

VirtualMode VirtualMode::fromValue(std::optional<qint64> code) {
    for (VirtualMode mode : values())
        if (code && mode.code() == *code) return mode;
    return manual;
}

QString VirtualMode::label() const {
    switch (value_) {
    case manual: return tr("Manual");
    case linear: return tr("Linear bounce");
    case square: return tr("Square");
    case sineLite: return tr("Sine-lite");
    }
    return {};
}

QString VirtualMode::description() const {
    switch (value_) {
    case manual: return tr("Only changes when you set a runtime or saved value.");
    case linear: return tr("Moves by delta and bounces between low and high.");
    case square: return tr("Toggles between low and high using the period.");
    case sineLite: return tr("Cycles smoothly between low and high using a small firmware table.");
    }
    return {};
}

// Fills absent fields only, so a second run changes nothing and a 0 the user typed stays 0.
void VirtualSensorConfig::normalizeValue(SensorValue& value, int position) {
    // Names count from one and the first has no number: position 0 gives "Value", position 2 gives
    // "Value 3".
    if (!value.n) value.n = position == 0 ? QStringLiteral("Value") : QStringLiteral("Value %1").arg(position + 1);
    if (!value.t) value.t = SensorType_t::Test;
    if (!value.v) value.v = 0;
    if (!value.m) value.m = 0;
    if (!value.lo) value.lo = 0;
    if (!value.hi) value.hi = 100;
    if (!value.d) value.d = 1;
    if (!value.p) value.p = 60;
    if (!value.j) value.j = 0;
}

SensorValue VirtualSensorConfig::newValue(int position) {
    SensorValue value;
    normalizeValue(value, position);
    return value;
}

void VirtualSensorConfig::normalizeConfig(SensorCM1& sensor) {
    if (!sensor.n) sensor.n = QStringLiteral("Virtual");
    // Set whatever it was before, unlike the fields around it.
    sensor.p = SensorCM1::kVirtual;
    if (!sensor.s) sensor.s = 1;
    if (!sensor.cl) sensor.cl = 6;
    if (!sensor.cr) sensor.cr = 6;
    if (!sensor.pe) sensor.pe = 0;
    // Of six values the last two are dropped here, so a caller that needs them must take them out
    // beforehand.
    QList<SensorValue> values = sensor.values.value_or(QList<SensorValue>()).mid(0, kMaxValues);
    if (values.isEmpty()) values.append(SensorValue());
    for (int position = 0; position < values.size(); ++position) normalizeValue(values[position], position);
    sensor.values = values;
}

Json VirtualSensorConfig::runtimePayload(const SensorCM1& sensor, qint64 sensorId, int index) {
    // The record must be normalised and `index` within its values; neither is checked here.
    const SensorValue& value = sensor.values->at(index);
    // An absent number goes out as a JSON null, so its key is still there.
    const auto number = [](const std::optional<double>& n) { return n ? Json(*n) : Json(); };
    Json payload = Json::object();
    payload["i"] = sensorId;
    payload["i2"] = index;
    payload["n"] = value.n.value_or(QString()).toStdString();
    payload["t"] = value.t ? Json(value.t->value()) : Json();
    payload["v"] = number(value.v);
    payload["m"] = value.m ? Json(*value.m) : Json();
    payload["lo"] = number(value.lo);
    payload["hi"] = number(value.hi);
    payload["d"] = number(value.d);
    payload["p"] = number(value.p);
    payload["j"] = number(value.j);
    payload["s"] = sensor.s ? Json(*sensor.s) : Json();
    payload["cl"] = sensor.cl ? Json(*sensor.cl) : Json();
    payload["cr"] = sensor.cr ? Json(*sensor.cr) : Json();
    payload["pe"] = sensor.pe ? Json(*sensor.pe) : Json();
    return payload;
}
