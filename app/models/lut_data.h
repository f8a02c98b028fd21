#pragma once

#include "platform/json.h"

#include <QList>
#include <QString>

#include <optional>

// The level lookup table of a water-level sensor: distances from the sensor in metres (x) and the
// fill level in percent at each (y).
struct LutData {
    std::optional<QList<double>> x;
    std::optional<QList<double>> y;

    // Never fails: "x" and "y" are read when they are lists (a point that is not a number becomes
    // not-a-number), else absent.
    static LutData fromMap(const Json& map);
    // "x" and "y" when set; a point that is not a finite number as null.
    Json toMap() const;

    // At least two points, as many levels as distances; distances (rounded to single precision)
    // finite, 0 or more and strictly increasing; levels finite and within 0 to 100.
    bool isValid() const;
    // A typed distance against the table's other points: finite and 0 or more in single precision,
    // and not equal to any other point's distance in single precision.
    static bool validDistance(const QList<double>& otherDistances, double distance);

    // "{x:[0.1, 0.3], y:[100, 0]}", for logs.
    QString toString() const;
};
