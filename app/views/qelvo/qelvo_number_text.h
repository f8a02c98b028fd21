#pragma once

// The numbers of the tank settings: how a typed distance, volume or level is read and how a stored one
// is shown.

#include <QString>

#include <optional>

namespace QelvoNumberText {

// A typed distance, volume or level: Persian and Arabic-Indic digits are read as digits, and "٫" or
// "," as the decimal point, as people type them on those keyboards. Only plain decimals (digits with
// at most one mark, no sign, no exponent) that are finite; none for anything else.
std::optional<double> parse(const QString& text);

// The shortest text that reads back as the same number, with ".0" on a whole one (2 shows as 2.0);
// "—" for a number that is not finite.
QString shortest(double number);

// Exactly two decimals with a point ("0.30").
QString twoDecimals(double number);

}  // namespace QelvoNumberText
