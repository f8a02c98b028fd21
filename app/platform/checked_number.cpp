#include "platform/checked_number.h"

#include <algorithm>
#include <cmath>

namespace detail_checked_number {

// -2^63 and 2^63 as reals: a truncated real fits qint64 when it lies in [kLow, kHigh).
constexpr double kLow = -9223372036854775808.0;
constexpr double kHigh = 9223372036854775808.0;

constexpr qint64 kMin = std::numeric_limits<qint64>::min();
constexpr qint64 kMax = std::numeric_limits<qint64>::max();

std::optional<qint64> wholeInt(double whole) {
    // Compared as a real before the cast: a real outside qint64 has no defined conversion.
    if (!(whole >= kLow && whole < kHigh)) return std::nullopt;  // NaN fails both
    return static_cast<qint64>(whole);
}

}  // namespace detail_checked_number

using namespace detail_checked_number;

std::optional<qint64> truncatedInt(double value) { return wholeInt(std::trunc(value)); }

std::optional<qint64> roundedInt(double value) { return wholeInt(std::round(value)); }

std::optional<qint64> clampedInt(double value, qint64 low, qint64 high) {
    if (std::isnan(value)) return std::nullopt;
    if (high < low) std::swap(low, high);
    const double whole = std::round(value);
    if (whole <= static_cast<double>(low)) return low;
    if (whole >= static_cast<double>(high)) return high;
    // Strictly between two 64-bit values, so inside the range of the cast.
    return std::clamp(static_cast<qint64>(whole), low, high);
}

std::optional<qint64> checkedAdd(qint64 a, qint64 b) {
    qint64 result = 0;
    if (__builtin_add_overflow(a, b, &result)) return std::nullopt;
    return result;
}

std::optional<qint64> checkedSub(qint64 a, qint64 b) {
    qint64 result = 0;
    if (__builtin_sub_overflow(a, b, &result)) return std::nullopt;
    return result;
}

std::optional<qint64> checkedMul(qint64 a, qint64 b) {
    qint64 result = 0;
    if (__builtin_mul_overflow(a, b, &result)) return std::nullopt;
    return result;
}

qint64 saturatingAdd(qint64 a, qint64 b) {
    // Only two numbers of one sign overflow a sum, and then towards that sign.
    return checkedAdd(a, b).value_or(b > 0 ? kMax : kMin);
}

qint64 saturatingSub(qint64 a, qint64 b) {
    // a - b overflows only when b has the other sign than the result would need.
    return checkedSub(a, b).value_or(b < 0 ? kMax : kMin);
}

qint64 saturatingMul(qint64 a, qint64 b) { return checkedMul(a, b).value_or((a < 0) != (b < 0) ? kMin : kMax); }

qsizetype clampedCount(std::optional<qint64> count, qsizetype most) {
    if (!count || *count <= 0 || most <= 0) return 0;
    return *count < qint64(most) ? qsizetype(*count) : most;
}

QString oneBasedText(qint64 index) {
    if (index < kMax) return QString::number(index + 1);
    return QString::number(static_cast<quint64>(index) + 1);
}
