#pragma once

#include "platform/json.h"

#include <QString>

#include <optional>

// The constraint limits of a sensor ("cd"): kept and written back unchanged.
struct SensorConstrainData {
    std::optional<qint64> imx;  // input maximum
    std::optional<qint64> imn;  // input minimum
    std::optional<qint64> omx;  // output maximum
    std::optional<qint64> omn;  // output minimum

    // Each an integer, absent or null (else FormatError naming the key); FormatError("cd") when
    // `map` is not a map.
    static SensorConstrainData fromMap(const Json& map);
    // All four keys, always; null for an unset one.
    Json toMap() const;
};

// The tank of a water-level sensor ("qelvo").
struct QELvoData {
    static constexpr qint64 kLookupTable = 4;  // shape number: the level comes from the lookup table

    std::optional<qint64> t;     // a QELvoType number, or kLookupTable
    std::optional<double> max;   // distance to the surface of an empty tank, metres
    std::optional<double> min;   // distance to the surface of a full tank, metres
    std::optional<double> vol;   // volume, litres
    std::optional<double> ts;    // kept and written back
    std::optional<double> te;    // kept and written back

    // "t" an integer, the others numbers (else FormatError naming the key); FormatError("qelvo")
    // when `map` is not a map.
    static QELvoData fromMap(const Json& map);
    // The six keys in order, each when set; the reals as reals.
    Json toMap() const;
    // "{t:1, max:2.5, min:0.3, vol:1000, ts:null, te:null}", for logs.
    QString toString() const;
};
