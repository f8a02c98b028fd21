#include "platform/instant.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>
#include <QtNumeric>

namespace detail_instant {

constexpr qint64 kMicrosPerSec = 1000000;
constexpr qint64 kJulianDayOfEpoch = 2440588;  // 1970-01-01

QString withMicros(const QString& upToMillis, qint64 micros) {
    const qint64 extra = micros - Instant::fromMicros(micros).millis() * 1000;
    if (extra == 0) return upToMillis;
    return upToMillis + QStringLiteral("%1").arg(extra, 3, 10, QLatin1Char('0'));
}

const QRegularExpression& isoPattern() {
    static const QRegularExpression pattern(QStringLiteral(
        R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d))"                        // date
        R"((?:[ T](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?)"   // time
        R"(( ?[zZ]| ?([-+])(\d\d)(?::?(\d\d))?)?)?\z)"));            // zone
    return pattern;
}

// Seconds and a fraction as microseconds; none past the range of qint64 (a year like 999999).
std::optional<qint64> microsOf(qint64 secs, qint64 fraction) {
    qint64 micros = 0;
    if (qMulOverflow(secs, kMicrosPerSec, &micros) || qAddOverflow(micros, fraction, &micros)) return std::nullopt;
    return micros;
}

}  // namespace detail_instant

QString Instant::toIsoUtc() const {
    const QDateTime utc = QDateTime::fromMSecsSinceEpoch(millis(), Qt::UTC);
    return detail_instant::withMicros(utc.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")), micros_) +
           QLatin1Char('Z');
}

QString Instant::toLocalText() const {
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(millis(), Qt::LocalTime);
    return detail_instant::withMicros(local.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")), micros_);
}

std::optional<Instant> Instant::parseIso(QStringView text) {
    const QRegularExpressionMatch m = detail_instant::isoPattern().match(text);
    if (!m.hasMatch()) return std::nullopt;
    const auto number = [&m](int group, int fallback = 0) {
        return m.hasCaptured(group) ? m.capturedView(group).toInt() : fallback;
    };
    const QDate date(number(1), number(2), number(3));
    const int hour = number(4), minute = number(5), second = number(6);
    if (!date.isValid() || hour > 23 || minute > 59 || second > 59) return std::nullopt;

    qint64 fraction = 0;
    if (m.hasCaptured(7)) {
        const QString digits = m.captured(7).left(6).leftJustified(6, QLatin1Char('0'));
        fraction = digits.toLongLong();
    }
    const qint64 secondOfDay = hour * 3600 + minute * 60 + second;

    if (!m.hasCaptured(8)) {  // no zone: local time
        const QDateTime local(date, QTime(hour, minute, second), Qt::LocalTime);
        if (!local.isValid()) return std::nullopt;
        const std::optional<qint64> micros = detail_instant::microsOf(local.toSecsSinceEpoch(), fraction);
        return micros ? std::optional(Instant(*micros)) : std::nullopt;
    }
    qint64 offsetSecs = 0;
    if (m.hasCaptured(9)) {
        const int offsetHours = number(10), offsetMinutes = number(11);
        if (offsetHours > 23 || offsetMinutes > 59) return std::nullopt;
        offsetSecs = (offsetHours * 3600 + offsetMinutes * 60) * (m.capturedView(9) == u"-" ? -1 : 1);
    }
    const qint64 days = date.toJulianDay() - detail_instant::kJulianDayOfEpoch;
    const std::optional<qint64> micros = detail_instant::microsOf(days * 86400 + secondOfDay - offsetSecs, fraction);
    return micros ? std::optional(Instant(*micros)) : std::nullopt;
}
