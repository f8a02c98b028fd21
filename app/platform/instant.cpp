/*
 * Writes instants as text and reads them back, in UTC or local time, to the microsecond. Each
 * direction has a fast path for the common UTC form, built on plain integer calendar arithmetic,
 * and falls back to Qt's date classes and a regular expression for the rest. The arithmetic rounds
 * toward the past throughout, so times before 1970 keep a fraction that counts forward from the
 * whole second.
 */
#include "platform/instant.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>
#include <QtNumeric>

#include <algorithm>

namespace detail_instant {

constexpr qint64 kMicrosPerSec = 1000000;
constexpr qint64 kJulianDayOfEpoch = 2440588;  // 1970-01-01

QString withMicros(const QString& upToMillis, qint64 micros) {
    // millis() rounds down, so extra lies in 0 to 999 even before 1970: for micros = -1 the
    // millisecond is -1 and extra is -1 + 1000 = 999.
    const qint64 extra = micros - Instant::fromMicros(micros).millis() * 1000;
    if (extra == 0) return upToMillis;
    return upToMillis + QStringLiteral("%1").arg(extra, 3, 10, QLatin1Char('0'));
}

const QRegularExpression& isoPattern() {
    // parseIso reads the groups by number: 1 to 3 the date, 4 to 6 the time, 7 the fraction, 8 the
    // whole zone, 9 its sign, 10 and 11 the offset's hours and minutes. A zone can only follow a
    // time. The end is \z because $ would also accept a trailing newline.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d))"                        // date
        R"((?:[ T](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?)"   // time
        R"(( ?[zZ]| ?([-+])(\d\d)(?::?(\d\d))?)?)?\z)"));            // zone
    return pattern;
}

// Seconds and a fraction as microseconds; none past the range of qint64 (a year like 999999).
std::optional<qint64> microsOf(qint64 secs, qint64 fraction) {
    qint64 micros = 0;
    // The fraction is added for negative seconds too: -1 s with 250000 gives -750000.
    if (qMulOverflow(secs, kMicrosPerSec, &micros) || qAddOverflow(micros, fraction, &micros)) return std::nullopt;
    return micros;
}

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar, and back (H. Hinnant's
// civil-date algorithms): the written form of a time without QDateTime's formatter.
constexpr qint64 daysFromCivil(qint64 y, qint64 m, qint64 d) {
    // Years are counted from March, which puts the leap day last. 1970-01-01 becomes year 1969:
    // era 4, yoe 369, doy 306, doe 135080, and 584388 + 135080 - 719468 = 0.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted first: -1 gives era -1 and yoe
    // 399, never a negative yoe.
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const qint64 yoe = y - era * 400;
    const qint64 doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct Civil {
    qint64 y;
    int m;
    int d;
};

constexpr Civil civilFromDays(qint64 z) {
    z += 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 doe = z - era * 146097;
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months from March as 0; 10 and 11 are January and February, which belong to the next
    // calendar year, hence the m <= 2 added to the year below.
    const qint64 mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return Civil{yoe + era * 400 + (m <= 2), m, d};
}

static_assert(daysFromCivil(1970, 1, 1) == 0 && daysFromCivil(2000, 3, 1) == 11017);
static_assert(civilFromDays(11017).y == 2000 && civilFromDays(11017).m == 3 && civilFromDays(11017).d == 1);

// The days of month `m` of year `y`.
constexpr int daysIn(qint64 y, int m) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : kDays[m - 1];
}

// "yyyy-MM-ddTHH:mm:ss.zzz", then three more digits when the microseconds are not whole
// milliseconds, then "Z", for the years 1000 to 9999; none outside them (QDateTime writes those).
std::optional<QString> fastIsoUtc(qint64 micros) {
    const qint64 secs = Instant::fromMicros(micros).secs();
    // Rounds down to the day: second -1 gives day -1 and secondOfDay 86399, the last second of
    // 1969.
    const qint64 days = secs / 86400 - (secs % 86400 < 0);
    const Civil date = civilFromDays(days);
    if (date.y < 1000 || date.y > 9999) return std::nullopt;
    const qint64 secondOfDay = secs - days * 86400;
    const qint64 withinSecond = micros - secs * kMicrosPerSec;
    // The longest text takes 27 characters: 20 up to the dot, 6 of fraction and the Z.
    char text[32];
    char* at = text;
    const auto digits = [&at](qint64 value, int count) {
        // Filled from the right, so short values get leading zeros.
        for (int i = count - 1; i >= 0; --i) {
            at[i] = char('0' + value % 10);
            value /= 10;
        }
        at += count;
    };
    digits(date.y, 4);
    *at++ = '-';
    digits(date.m, 2);
    *at++ = '-';
    digits(date.d, 2);
    *at++ = 'T';
    digits(secondOfDay / 3600, 2);
    *at++ = ':';
    digits(secondOfDay / 60 % 60, 2);
    *at++ = ':';
    digits(secondOfDay % 60, 2);
    *at++ = '.';
    digits(withinSecond / 1000, 3);
    if (withinSecond % 1000 != 0) digits(withinSecond % 1000, 3);
    *at++ = 'Z';
    return QString::fromLatin1(text, at - text);
}

// The common written form "yyyy-MM-ddTHH:mm:ss[.f…]Z" (a year of four digits from 0001), read
// without the pattern; none for any other form, which the pattern then reads. Same result as the
// pattern's reading of that form.
std::optional<std::optional<Instant>> fastParseIsoUtc(QStringView text) {
    const qsizetype n = text.size();
    // The shortest accepted form has 20 characters, which also keeps the fixed positions read
    // below inside the text.
    if (n < 20 || (text[n - 1] != u'Z' && text[n - 1] != u'z')) return std::nullopt;
    const auto digitAt = [&text](qsizetype i) -> int {
        const char16_t c = text[i].unicode();
        return c >= u'0' && c <= u'9' ? c - u'0' : -1;
    };
    const auto number = [&digitAt](qsizetype from, qsizetype count) -> int {
        int value = 0;
        for (qsizetype i = from; i < from + count; ++i) {
            const int digit = digitAt(i);
            if (digit < 0) return -1;
            value = value * 10 + digit;
        }
        return value;
    };
    if (text[4] != u'-' || text[7] != u'-' || text[10] != u'T' || text[13] != u':' || text[16] != u':') return std::nullopt;
    const int y = number(0, 4), m = number(5, 2), d = number(8, 2);
    const int hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
    if (y < 0 || m < 0 || d < 0 || hour < 0 || minute < 0 || second < 0) return std::nullopt;
    qint64 fraction = 0;
    if (n > 20) {
        if (text[19] != u'.' && text[19] != u',') return std::nullopt;
        if (n == 21) return std::nullopt;  // a separator without digits
        for (qsizetype i = 20; i < n - 1; ++i) {
            const int digit = digitAt(i);
            if (digit < 0) return std::nullopt;
            // Positions 20 to 25 hold the six digits of microseconds; later ones must still be
            // digits but are dropped.
            if (i < 26) fraction = fraction * 10 + digit;
        }
        // Pads a short fraction to six digits: for ".5Z" the Z is at 21, so 5 is multiplied by ten
        // five times and becomes 500000.
        for (qsizetype i = std::max<qsizetype>(n - 1, 20); i < 26; ++i) fraction *= 10;
    }
    if (y < 1) return std::nullopt;  // the pattern's reading decides year 0
    // The form fits but a field is out of range: the outer optional is set and the inner one
    // empty, which is a final answer and not a request to try the pattern.
    if (m < 1 || m > 12 || d < 1 || d > daysIn(y, m) || hour > 23 || minute > 59 || second > 59)
        return std::optional<Instant>();
    const qint64 secs = daysFromCivil(y, m, d) * 86400 + hour * 3600 + minute * 60 + second;
    // The year is at most 9999 here, so the product cannot overflow and microsOf is not needed.
    return std::optional<Instant>(Instant::fromMicros(secs * kMicrosPerSec + fraction));
}

}  // namespace detail_instant

QString Instant::toIsoUtc() const {
    if (std::optional<QString> fast = detail_instant::fastIsoUtc(micros_)) return std::move(*fast);
    const QDateTime utc = QDateTime::fromMSecsSinceEpoch(millis(), Qt::UTC);
    return detail_instant::withMicros(utc.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")), micros_) +
           QLatin1Char('Z');
}

bool Instant::withinCalendar() const {
    constexpr qint64 first = detail_instant::daysFromCivil(1, 1, 1) * 86400 * detail_instant::kMicrosPerSec;
    // Exclusive, so the last microsecond of the year 9999 is still inside.
    constexpr qint64 end = detail_instant::daysFromCivil(10000, 1, 1) * 86400 * detail_instant::kMicrosPerSec;
    return micros_ >= first && micros_ < end;
}

QDateTime Instant::toLocalDateTime() const {
    if (!withinCalendar()) return {};
    return QDateTime::fromMSecsSinceEpoch(millis()).toLocalTime();
}

QString Instant::toLocalText() const {
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(millis(), Qt::LocalTime);
    return detail_instant::withMicros(local.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")), micros_);
}

std::optional<Instant> Instant::parseIso(QStringView text) {
    if (const auto fast = detail_instant::fastParseIsoUtc(text)) return *fast;
    const QRegularExpressionMatch m = detail_instant::isoPattern().match(text);
    if (!m.hasMatch()) return std::nullopt;
    // Parts left out count as 0, so "2024-05-01T10" is read as 10:00:00.
    const auto number = [&m](int group, int fallback = 0) {
        return m.hasCaptured(group) ? m.capturedView(group).toInt() : fallback;
    };
    const QDate date(number(1), number(2), number(3));
    const int hour = number(4), minute = number(5), second = number(6);
    // QDate has no year 0, so such a text is refused here as well.
    if (!date.isValid() || hour > 23 || minute > 59 || second > 59) return std::nullopt;

    qint64 fraction = 0;
    if (m.hasCaptured(7)) {
        // Cut or padded to six digits: "5" becomes 500000 and "1234567" becomes 123456.
        const QString digits = m.captured(7).left(6).leftJustified(6, QLatin1Char('0'));
        fraction = digits.toLongLong();
    }
    const qint64 secondOfDay = hour * 3600 + minute * 60 + second;

    // A bare date also comes this way, as midnight local time.
    if (!m.hasCaptured(8)) {  // no zone: local time
        const QDateTime local(date, QTime(hour, minute, second), Qt::LocalTime);
        if (!local.isValid()) return std::nullopt;
        const std::optional<qint64> micros = detail_instant::microsOf(local.toSecsSinceEpoch(), fraction);
        return micros ? std::optional(Instant(*micros)) : std::nullopt;
    }
    qint64 offsetSecs = 0;
    // A "Z" leaves group 9 uncaptured, and the offset stays 0.
    if (m.hasCaptured(9)) {
        const int offsetHours = number(10), offsetMinutes = number(11);
        if (offsetHours > 23 || offsetMinutes > 59) return std::nullopt;
        offsetSecs = (offsetHours * 3600 + offsetMinutes * 60) * (m.capturedView(9) == u"-" ? -1 : 1);
    }
    const qint64 days = date.toJulianDay() - detail_instant::kJulianDayOfEpoch;
    // The offset says how far the written time is ahead of UTC, so it is subtracted: 10:00+02:00
    // gives 36000 - 7200 = 28800, which is 08:00.
    const std::optional<qint64> micros = detail_instant::microsOf(days * 86400 + secondOfDay - offsetSecs, fraction);
    return micros ? std::optional(Instant(*micros)) : std::nullopt;
}
