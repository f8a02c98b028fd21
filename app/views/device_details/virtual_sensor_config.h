#pragma once

// What the virtual sensor editor does to the record it edits: the patterns a value can play, the
// defaults that fill a record before it is shown, applied or saved, and the runtime form of one value.

#include "models/sensor_config.h"
#include "platform/json.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

#include <optional>

// The pattern of one generated value ("m").
class VirtualMode {
    Q_DECLARE_TR_FUNCTIONS(VirtualMode)

public:
    enum Value : int { manual = 0, linear = 1, square = 2, sineLite = 3 };
    constexpr VirtualMode(Value value) : value_(value) {}  // NOLINT(google-explicit-constructor)

    static QList<VirtualMode> values();
    // The member with that code; manual for any other code and for none.
    static VirtualMode fromValue(std::optional<qint64> code);

    constexpr int code() const { return value_; }
    QString label() const;
    QString description() const;
    bool operator==(const VirtualMode&) const = default;

private:
    Value value_;
};

namespace VirtualSensorConfig {

constexpr int kMaxValues = 4;

// The value defaults at `position` (from 0): every absent key filled; a present empty name stays.
void normalizeValue(SensorValue& value, int position);
// The record made ready to show, apply or save: name "Virtual" when absent, "p" 50, the runtime flags
// filled, the first four values kept (one new value when none), each value normalised.
void normalizeConfig(SensorCM1& sensor);
// A new value for `position`, with every default.
SensorValue newValue(int position);
// The "sensors.test_set" params of value `index` of a normalised record, in the module's key order.
Json runtimePayload(const SensorCM1& sensor, qint64 sensorId, int index);

}  // namespace VirtualSensorConfig
