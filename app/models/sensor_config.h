#pragma once

#include "models/document.h"
#include "models/lut_data.h"
#include "models/sensor_blocks.h"
#include "models/sensor_type.h"
#include "models/sensor_value.h"
#include "platform/json.h"

#include <QList>
#include <QString>

#include <optional>

// The configuration of one sensor of a current module, an item of its "sensors" collection;
// "sensors.upsert" sends exactly its written form. Its live readings are SensorSM1s of the state.
struct SensorCM1 : Document {
    static constexpr qint64 kFlowMeter = 40;  // p of a flow meter
    static constexpr qint64 kVirtual = 50;    // p of a virtual (test) sensor

    std::optional<SensorConstrainData> cd;
    std::optional<QString> n;
    std::optional<SensorType_t> t;
    std::optional<SensorSubtype_t> st;
    std::optional<qint64> p;   // sensor kind
    std::optional<qint64> s;   // virtual sensor: runtime status (a SensorState_Status number)
    std::optional<qint64> cl;  // virtual sensor: local link quality (a SensorState_ConnectionQuality number)
    std::optional<qint64> cr;  // virtual sensor: remote link quality
    std::optional<qint64> pe;  // virtual sensor: 1 when the pulse-error flag is set
    std::optional<QList<SensorValue>> values;
    std::optional<LutData> lut;
    std::optional<QELvoData> qelvo;
    std::optional<qint64> pi;    // kept and written back
    std::optional<double> ppl;   // kept and written back
    std::optional<double> cal;   // flow meter: calibration correction, percent

    // Fails with FormatError naming the key for a value of the wrong type ("sensors" when `map` is
    // not a map). Unknown type and subtype numbers read as none; a "lut" or "qelvo" that is not a
    // map reads as none.
    static SensorCM1 fromMap(const Json& map);
    // "i" always (null when unset), then the fields that are set, in declaration order but with
    // "cd" after "pe".
    Json toMap() const;
    // "{i:3, n:Tank, t:{v:4, n:WaterLevel_raw}, st:null, p:40, cd:null}", for logs.
    QString toString() const;
};
