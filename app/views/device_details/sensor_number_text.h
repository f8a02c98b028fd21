#pragma once

// Reading and writing the numbers of the sensor settings screens: what a typed field holds, and how a
// stored number, a correction and a reading are shown.

#include <QString>

#include <optional>

namespace SensorNumberText {

// The trimmed text as a decimal number: an optional sign, digits with at most one point, an optional
// exponent. Anything else ("nan", "inf", "1e400", "12abc", an empty text) gives none, so only finite
// numbers come out. With `commaAsPoint` every "," is read as ".".
std::optional<double> parseDecimal(const QString& text, bool commaAsPoint = false);

// A field's text for a stored number: empty for none, without decimals when whole (60), otherwise
// the shortest decimal form (0.5).
QString formatNumber(std::optional<double> number);

// A correction in percent: without decimals when whole, otherwise with one decimal.
QString formatPercent(double percent);

// A reading in litres with one decimal and a point, no grouping; "—" for none.
QString formatLitres(std::optional<double> litres);

// The correction a bucket test gives: from the correction in force, the litres the container holds
// and the litres the meter counted, to one decimal (halves away from zero). None when nothing was
// counted, no litres are given or the result is beyond ±50.
std::optional<double> bucketCorrection(double oldPercent, std::optional<double> litres, std::optional<double> counted);

}  // namespace SensorNumberText
