// The checked conversions and saturating operations: each boundary number gives its defined answer,
// and for ordinary numbers each gives what the plain operator gives.

#include "platform/checked_number.h"

#include "random_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace detail_checked_number_test {

// Tests conversions and arithmetic on 64-bit integers at the edges of their range, then compares
// them with the plain operators on random ordinary numbers. The checked forms return an empty
// optional when the true result does not fit, while the saturating and clamping forms hold the
// nearest limit. The edge tables spell out the expected results, because the plain operators would
// overflow there.
constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();
constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kTiny = std::numeric_limits<double>::denorm_min();

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. 0.49999999999999994 is the largest
// double below a half; adding 0.5 and cutting would wrongly give 1, because that sum rounds up to
// 1.0. The range is lopsided: -2^63 fits, 2^63 does not, and the largest double that fits is 2^63
// - 1024. Not-a-number has no nearest limit, so even clamping gives nothing.
TEST(CheckedNumber, RealsBecomeIntegersOnlyWhereTheyFit) {
    const struct {
        double value;
        std::optional<qint64> truncated, rounded, clamped;  // clamped to [-100, 100]
    } cases[] = {
        {0.0, 0, 0, 0},
        {-0.0, 0, 0, 0},
        {-1.0, -1, -1, -1},
        {2.5, 2, 3, 3},
        {-2.5, -2, -3, -3},
        {0.49999999999999994, 0, 0, 0},
        {kTiny, 0, 0, 0},
        {-kTiny, 0, 0, 0},
        {2147483648.0, 2147483648, 2147483648, 100},
        {-2147483648.0, -2147483648, -2147483648, -100},
        {9007199254740992.0, 9007199254740992, 9007199254740992, 100},
        {-9223372036854775808.0, kMin, kMin, -100},
        {9223372036854775808.0, std::nullopt, std::nullopt, 100},  // 2^63, the nearest real to the largest integer
        {9223372036854774784.0, 9223372036854774784, 9223372036854774784, 100},
        {-9223372036854777856.0, std::nullopt, std::nullopt, -100},
        {1e300, std::nullopt, std::nullopt, 100},
        {-1e300, std::nullopt, std::nullopt, -100},
        {kInf, std::nullopt, std::nullopt, 100},
        {-kInf, std::nullopt, std::nullopt, -100},
        {kNaN, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(truncatedInt(c.value), c.truncated) << c.value;
        EXPECT_EQ(roundedInt(c.value), c.rounded) << c.value;
        EXPECT_EQ(clampedInt(c.value, -100, 100), c.clamped) << c.value;
    }
    // With the full range as limits, a number too large to convert must still land on the limit,
    // so the comparison has to come before the cast.
    EXPECT_EQ(clampedInt(1e300, kMin, kMax), kMax);
    EXPECT_EQ(clampedInt(-1e300, kMin, kMax), kMin);
    EXPECT_EQ(clampedInt(9223372036854775808.0, kMin, kMax), kMax);
    EXPECT_EQ(clampedInt(50.4, 0, 100), 50);
}

TEST(CheckedNumber, SumsDifferencesAndProductsAtTheEnds) {
    const struct {
        qint64 a, b;
        std::optional<qint64> sum, difference, product;
        // The limit is chosen by the sign of the true result: kMin * -1 would be 2^63 and is held
        // at kMax, as is 0 - kMin, while kMin * kMax is held at kMin.
        qint64 heldSum, heldDifference, heldProduct;
    } cases[] = {
        {kMax, 1, std::nullopt, kMax - 1, kMax, kMax, kMax - 1, kMax},
        {kMin, -1, std::nullopt, kMin + 1, std::nullopt, kMin, kMin + 1, kMax},
        {kMin, 1, kMin + 1, std::nullopt, kMin, kMin + 1, kMin, kMin},
        {kMax, -1, kMax - 1, std::nullopt, -kMax, kMax - 1, kMax, -kMax},
        {0, kMin, kMin, std::nullopt, 0, kMin, kMax, 0},
        {kMax, kMax, std::nullopt, 0, std::nullopt, kMax, 0, kMax},
        {kMin, kMin, std::nullopt, 0, std::nullopt, kMin, 0, kMax},
        {kMin, kMax, -1, std::nullopt, std::nullopt, -1, kMin, kMin},
        {qint64(1) << 53, 1'000'000, (qint64(1) << 53) + 1'000'000, (qint64(1) << 53) - 1'000'000, std::nullopt,
         (qint64(1) << 53) + 1'000'000, (qint64(1) << 53) - 1'000'000, kMax},
        {-(qint64(1) << 31), 60, -(qint64(1) << 31) + 60, -(qint64(1) << 31) - 60, -(qint64(1) << 31) * 60,
         -(qint64(1) << 31) + 60, -(qint64(1) << 31) - 60, -(qint64(1) << 31) * 60},
    };
    for (const auto& c : cases) {
        // Adds the operands to each failure message, as the six checks below do not print them.
        SCOPED_TRACE(testing::Message() << c.a << ", " << c.b);
        EXPECT_EQ(checkedAdd(c.a, c.b), c.sum);
        EXPECT_EQ(checkedSub(c.a, c.b), c.difference);
        EXPECT_EQ(checkedMul(c.a, c.b), c.product);
        EXPECT_EQ(saturatingAdd(c.a, c.b), c.heldSum);
        EXPECT_EQ(saturatingSub(c.a, c.b), c.heldDifference);
        EXPECT_EQ(saturatingMul(c.a, c.b), c.heldProduct);
    }
}

TEST(CheckedNumber, OneBasedTextsAndNarrowing) {
    EXPECT_EQ(oneBasedText(0), QStringLiteral("1"));
    EXPECT_EQ(oneBasedText(-1), QStringLiteral("0"));
    EXPECT_EQ(oneBasedText(kMin), QStringLiteral("-9223372036854775807"));
    // Adding 1 to kMax does not fit in a qint64, yet the text must show 2^63 rather than wrap to a
    // negative number.
    EXPECT_EQ(oneBasedText(kMax), QStringLiteral("9223372036854775808"));
    EXPECT_EQ(oneBasedText(kMax - 1), QStringLiteral("9223372036854775807"));
    EXPECT_EQ(clampedTo<int>(kMax), std::numeric_limits<int>::max());
    EXPECT_EQ(clampedTo<int>(kMin), std::numeric_limits<int>::min());
    // Exactly the lowest 32-bit int, so it must pass through unchanged rather than count as out of
    // range.
    EXPECT_EQ(clampedTo<int>(-(qint64(1) << 31)), std::numeric_limits<int>::min());
    EXPECT_EQ(clampedTo<int>(42), 42);
}

// Ordinary numbers: every checked form gives what the plain operator gives.
TEST(CheckedNumber, OrdinaryNumbersGiveWhatThePlainOperatorsGive) {
    const RandomRun run = randomRun("checked-number", 7301, 20000);
    std::mt19937_64 random(run.seed);
    // Operands of at most 2^31 in size keep products within 2^62, so the plain operators used as
    // the reference cannot overflow.
    std::uniform_int_distribution<qint64> whole(-(qint64(1) << 31), qint64(1) << 31);
    // Within 1e15 a double still carries fractions (steps of at most 0.125), so cutting and
    // rounding differ, and the plain casts to qint64 below stay defined.
    std::uniform_real_distribution<double> real(-1e15, 1e15);
    for (int round = 0; round < run.rounds; ++round) {
        const qint64 a = whole(random), b = whole(random);
        // ASSERT rather than EXPECT ends the run at the first mismatch instead of repeating it
        // over many rounds.
        ASSERT_EQ(checkedAdd(a, b), a + b);
        ASSERT_EQ(checkedSub(a, b), a - b);
        ASSERT_EQ(checkedMul(a, b), a * b);
        ASSERT_EQ(saturatingAdd(a, b), a + b);
        ASSERT_EQ(saturatingSub(a, b), a - b);
        ASSERT_EQ(saturatingMul(a, b), a * b);
        ASSERT_EQ(oneBasedText(a), QString::number(a + 1));
        const double x = real(random);
        ASSERT_EQ(truncatedInt(x), qint64(std::trunc(x))) << x;
        ASSERT_EQ(roundedInt(x), qint64(std::round(x))) << x;
        ASSERT_EQ(clampedInt(x, kMin, kMax), qint64(std::round(x))) << x;
    }
}

}  // namespace detail_checked_number_test
