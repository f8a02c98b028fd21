#pragma once

#include "models/sensor_status_word.h"
#include "platform/json.h"

#include <QList>
#include <QString>

#include <optional>

// The live side of one sensor of a current module ("sensors" of a state): its readings in value
// order, its status word and how it reports link quality.
struct SensorSM1 {
    qint64 i = 0;                           // sensor id, as in its configuration
    std::optional<SensorState2> s;          // the unpacked status word
    QList<std::optional<double>> values;    // readings; position k is the k-th value of the sensor
    std::optional<qint64> qr;               // quality-report mode of water-level sensors

    // Fails with FormatError naming the key when "i" is not an integer, "values" is not a list of
    // numbers and nulls, "s" is not an integer or "qr" not a number ("sensors" when `map` is not a
    // map). Status and quality numbers outside their tables read as NA.
    static SensorSM1 fromMap(const Json& map);
    // "i", "values" (absent readings as null), "s" (packed) when there is a state, "qr" when set.
    Json toMap() const;
    // "{i:2, v1:21.5}"; "v1:null" when there are no readings.
    QString toString() const;

    bool operator==(const SensorSM1&) const = default;
};

size_t qHash(const SensorSM1& sensor, size_t seed = 0);
