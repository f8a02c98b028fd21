// Instant: microseconds since the epoch, with the ISO-8601 forms the app reads and writes.

#include "platform/instant.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDateTime>

#include <ctime>
#include <cstdlib>

namespace detail_instant_test {

// 2024-05-01T10:00:00Z
constexpr qint64 kMay1 = 1714557600;

// Local time is Tehran's here (+03:30, no daylight saving), so local and UTC forms differ.
class InstantTest : public testing::Test {
protected:
    // The earlier zone is kept first, since TZ belongs to the whole process and other tests in the
    // same program read it too.
    void SetUp() override {
        previous_ = qgetenv("TZ");
        // A POSIX zone text counts hours west of Greenwich as positive, so the minus sign here
        // puts local time 3:30 ahead of UTC: 10:00Z reads as 13:30.
        qputenv("TZ", "IRST-3:30");
        // The C library keeps the zone it last loaded; this makes it take up the changed variable.
        tzset();
    }
    void TearDown() override {
        // qgetenv gives an empty array for an unset variable, so an empty one is put back by
        // unsetting it.
        if (previous_.isEmpty()) qunsetenv("TZ");
        else qputenv("TZ", previous_);
        tzset();
    }

private:
    QByteArray previous_;
};

TEST_F(InstantTest, WritesUtcWithMillisecondsAndMicrosecondsOnlyWhenPresent) {
    EXPECT_EQ(Instant::fromSecs(kMay1).toIsoUtc(), "2024-05-01T10:00:00.000Z");
    // The fraction has three digits while the microseconds are a multiple of 1000 (123000 gives
    // .123) and six otherwise (123456 gives .123456).
    EXPECT_EQ(Instant::fromMicros(kMay1 * 1000000 + 123000).toIsoUtc(), "2024-05-01T10:00:00.123Z");
    EXPECT_EQ(Instant::fromMicros(kMay1 * 1000000 + 123456).toIsoUtc(), "2024-05-01T10:00:00.123456Z");
    // One microsecond before the epoch must round down to the previous second. Division that
    // truncates toward zero would give second 0 of 1970 with a negative fraction.
    EXPECT_EQ(Instant::fromMicros(-1).toIsoUtc(), "1969-12-31T23:59:59.999999Z");
    EXPECT_EQ(Instant::fromMicros(kMay1 * 1000000 + 5).toLocalText(), "2024-05-01 13:30:00.000005");
}

// The written form across calendar edges is QDateTime's, and reads back to the same instant.
TEST_F(InstantTest, WritesAsQDateTimeDoesAndReadsItsOwnFormBack) {
    // The edges cover a leap day, a century year without one, moments before the epoch, and years
    // at both ends of the four-digit range.
    const QDateTime edges[] = {
        QDateTime(QDate(2000, 2, 29), QTime(23, 59, 59, 999), Qt::UTC), QDateTime(QDate(1900, 3, 1), QTime(0, 0), Qt::UTC),
        QDateTime(QDate(2100, 2, 28), QTime(12, 0), Qt::UTC),          QDateTime(QDate(1969, 12, 31), QTime(0, 0, 1), Qt::UTC),
        QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC), QDateTime(QDate(1000, 1, 1), QTime(0, 0), Qt::UTC),
        QDateTime(QDate(999, 12, 31), QTime(23, 59, 59), Qt::UTC),     QDateTime(QDate(2024, 12, 31), QTime(1, 2, 3, 4), Qt::UTC),
    };
    for (const QDateTime& edge : edges) {
        for (const qint64 extraMicros : {0, 7, 999}) {
            // The extra microseconds move forward in time even where the base is negative, as it
            // is for the edges before 1970.
            const Instant at = Instant::fromMicros(edge.toMSecsSinceEpoch() * 1000 + extraMicros);
            QString expected = edge.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
            // QDateTime stops at milliseconds, so the other three digits are appended with leading
            // zeros: .999 and 7 extra microseconds become .999007.
            if (extraMicros != 0) expected += QStringLiteral("%1").arg(extraMicros, 3, 10, QLatin1Char('0'));
            EXPECT_EQ(at.toIsoUtc(), expected + QLatin1Char('Z'));
            EXPECT_EQ(Instant::parseIso(at.toIsoUtc()), std::optional<Instant>(at)) << at.toIsoUtc().toStdString();
        }
    }
}

TEST_F(InstantTest, ReadsTheIsoForms) {
    // kMay1 is 10:00 UTC, so taking off 10 hours gives midnight UTC, and 3:30 more gives local
    // midnight, 2024-04-30T20:30Z, which is what a bare date means.
    const struct {
        const char* text;
        qint64 micros;
    } cases[] = {
        {"2024-05-01T10:00:00Z", kMay1 * 1000000},
        {"2024-05-01T10:00:00.000Z", kMay1 * 1000000},
        {"2024-05-01 10:00:00z", kMay1 * 1000000},
        {"20240501T100000Z", kMay1 * 1000000},
        {"2024-05-01T10:00:00.123456789Z", kMay1 * 1000000 + 123456},  // past microseconds dropped
        {"2024-05-01T10:00:00,5Z", kMay1 * 1000000 + 500000},
        {"2024-05-01T13:30:00+03:30", kMay1 * 1000000},
        {"2024-05-01T07:00-0300", kMay1 * 1000000},
        {"2024-05-01T12+02", kMay1 * 1000000},
        {"2024-05-01T13:30:00", kMay1 * 1000000},  // no zone: local time
        {"2024-05-01", (kMay1 - 10 * 3600 - 3 * 3600 - 1800) * 1000000},  // local midnight
    };
    for (const auto& c : cases) {
        const auto parsed = Instant::parseIso(QString::fromLatin1(c.text));
        // An assertion that ends the test, because the next line dereferences the result.
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(parsed->micros(), c.micros) << c.text;
    }
}

TEST_F(InstantTest, RefusesWhatIsNotADateTime) {
    // Signed 64-bit microseconds reach roughly 292,000 years either side of 1970, so year 300000
    // is already too far although it is well formed.
    for (const char* text : {"", "yesterday", "2024-13-01T00:00:00Z", "2024-02-30", "2024-05-01T24:00:00Z",
                             "2024-05-01T10:60:00Z", "2024-05-01T10:00:00+25:00", "2024-05-01T10:00:00ZZ",
                             "2024-5-1", " 2024-05-01",
                             // years whose microseconds do not fit 64 bits
                             "+999999-01-01T00:00:00Z", "-999999-01-01T00:00:00Z", "300000-01-01"}) {
        EXPECT_FALSE(Instant::parseIso(QString::fromLatin1(text)).has_value()) << text;
    }
}

}  // namespace detail_instant_test
