#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <chrono>
#include <compare>
#include <optional>

// A point in time: microseconds since 1970-01-01T00:00:00Z.
class Instant {
public:
    constexpr Instant() = default;
    static constexpr Instant fromMicros(qint64 micros) { return Instant(micros); }
    static constexpr Instant fromMillis(qint64 millis) { return Instant(millis * 1000); }
    static constexpr Instant fromSecs(qint64 secs) { return Instant(secs * 1000000); }

    constexpr qint64 micros() const { return micros_; }
    constexpr qint64 millis() const { return floorDiv(micros_, 1000); }
    constexpr qint64 secs() const { return floorDiv(micros_, 1000000); }

    // ISO-8601 text in and out:
    // "2024-05-01T10:00:00.000Z", with three more digits when the microseconds are not zero.
    QString toIsoUtc() const;
    // Local date and time: "2024-05-01 13:30:00.000", three more digits as above.
    QString toLocalText() const;
    // Whether the instant lies in the years 1 to 9999 (UTC), the dates written with four-digit years.
    // The reading takes years of up to six digits; a time from outside beyond these is shown as a
    // missing one, never run through a calendar or an age.
    bool withinCalendar() const;
    // The local date and time of an instant within the calendar; an invalid one otherwise.
    QDateTime toLocalDateTime() const;
    // Accepts a date, optionally followed by "T" or a blank and a time (hh, hh:mm or hh:mm:ss, with
    // colons optional, and a fraction after "." or ","; digits past microseconds are dropped), and
    // optionally a zone ("Z", "+hh", "+hh:mm", "+hhmm"). Without a zone the time is local time.
    // Out-of-range fields and anything else give none.
    static std::optional<Instant> parseIso(QStringView text);

    constexpr auto operator<=>(const Instant&) const = default;

    template <typename Rep, typename Period>
    constexpr Instant operator+(std::chrono::duration<Rep, Period> d) const {
        return Instant(micros_ + std::chrono::duration_cast<std::chrono::microseconds>(d).count());
    }
    template <typename Rep, typename Period>
    constexpr Instant operator-(std::chrono::duration<Rep, Period> d) const {
        return Instant(micros_ - std::chrono::duration_cast<std::chrono::microseconds>(d).count());
    }
    constexpr std::chrono::microseconds operator-(Instant other) const {
        return std::chrono::microseconds(micros_ - other.micros_);
    }

private:
    constexpr explicit Instant(qint64 micros) : micros_(micros) {}
    static constexpr qint64 floorDiv(qint64 a, qint64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
    qint64 micros_ = 0;
};
