#pragma once

// Checked conversions and saturating operations for numbers that came from outside: a module's reply
// or push, a cloud page, a stored document. Such a number can be anything JSON allows (1e300, the
// ends of the 64-bit range), so it passes through one of these before it meets arithmetic, a cast or
// a layout. The `checked…` forms give none where the exact result does not fit; the `saturating…`
// forms hold the result at the nearer end of the 64-bit range. For every ordinary number each gives
// what the plain operator gives.

#include <QString>
#include <QtGlobal>

#include <concepts>
#include <limits>
#include <optional>
#include <utility>

// A real truncated toward zero, when it is finite and the result fits 64 bits; none otherwise.
std::optional<qint64> truncatedInt(double value);
// A real rounded to the nearest whole number, halves away from zero (std::round), when it is finite
// and the result fits 64 bits; none otherwise.
std::optional<qint64> roundedInt(double value);
// A real rounded as roundedInt and then held to [low, high] (infinities too); none only for NaN.
std::optional<qint64> clampedInt(double value, qint64 low, qint64 high);

// a + b, a - b, a × b: none when the exact result does not fit 64 bits.
std::optional<qint64> checkedAdd(qint64 a, qint64 b);
std::optional<qint64> checkedSub(qint64 a, qint64 b);
std::optional<qint64> checkedMul(qint64 a, qint64 b);
// The same, held at the nearer end of the 64-bit range instead.
qint64 saturatingAdd(qint64 a, qint64 b);
qint64 saturatingSub(qint64 a, qint64 b);
qint64 saturatingMul(qint64 a, qint64 b);

// A 64-bit number held to the range of T (an int, say).
template <std::integral T>
T clampedTo(qint64 value) {
    if (std::cmp_less(value, std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
    if (std::cmp_greater(value, std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
    return static_cast<T>(value);
}

// A count from outside (of outputs, say) held to [0, most], for sizing a list or a loop: none and a
// negative count give 0.
qsizetype clampedCount(std::optional<qint64> count, qsizetype most);

// The decimal text of index + 1 (a zero-based index shown counted from one), exact for every index:
// the largest gives "9223372036854775808".
QString oneBasedText(qint64 index);
