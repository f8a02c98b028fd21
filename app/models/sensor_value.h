#pragma once

#include "models/sensor_type.h"
#include "platform/json.h"

#include <QString>

#include <optional>

// One value of a sensor's configuration, in index order; a virtual sensor's values also carry the
// pattern it plays.
struct SensorValue {
    std::optional<QString> n;
    std::optional<double> v;  // the saved value (in the view model, the live one)
    std::optional<SensorType_t> t;
    std::optional<qint64> m;   // pattern number
    std::optional<double> lo;  // pattern low bound
    std::optional<double> hi;  // pattern high bound
    std::optional<double> d;   // pattern step
    std::optional<double> p;   // pattern period
    std::optional<double> j;   // pattern noise

    // "n" a text; "v", "lo", "hi", "d", "p", "j" numbers; "t" an integer (an unknown type reads as
    // none); "m" a number, truncated. Fails with FormatError naming the key otherwise ("values" when
    // `map` is not a map).
    static SensorValue fromMap(const Json& map);
    // "n" when set and not empty; "v" and "t" always (null when unset); "m" … "j" when set.
    Json toMap() const;
};
