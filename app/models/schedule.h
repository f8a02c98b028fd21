#pragma once

// A module's schedule and its output steps, in the current and the legacy wire form.

#include "models/if_conditions.h"
#include "platform/json.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

enum class SchedIntervalType { Undefined = 0, Weekly = 1, Periodic = 2 };

// One output step: output `subNodeId` switched by `cmd` (1 on, 0 off; absent counts as on) `delay`
// seconds after the start, for `duration` seconds.
struct ZoneM {
    Q_DECLARE_TR_FUNCTIONS(ZoneM)

public:
    qint64 subNodeId = 0;
    qint64 duration = 0;
    qint64 delay = 0;
    std::optional<qint64> cmd;

    // "sid", "dur", "del" must be integers; "cmd" (else "state") an integer or absent.
    static ZoneM fromMap(const Json& map);
    Json toMap() const;     // "sid", "dur", "del", and "cmd" when present
    Json toMap_v0() const;  // "sid", "dur", "del", "state" (1 when `cmd` is absent)
    QByteArray toJson() const;

    // "2.5 min On": the duration in minutes (at most two decimals) and the command.
    QString getDuration() const;
    // "After 1 minute, 30 seconds On".
    QString getDurationDelay() const;
    QString toString() const;

    // The module's notion of the same step: output, duration and delay, whatever the command.
    bool sameStep(const ZoneM& other) const {
        return subNodeId == other.subNodeId && duration == other.duration && delay == other.delay;
    }
    bool operator==(const ZoneM&) const = default;

private:
    QString onOff() const;
};

// One schedule: weekly start times on chosen weekdays, or every `period` seconds from `firstEpoch`
// inside the windows `starts`/`ends`; optional sensor conditions, seasonal scaling and output steps.
struct ScheduleM {
    Q_DECLARE_TR_FUNCTIONS(ScheduleM)

public:
    std::optional<qint64> id;                     // "i"
    std::optional<QString> name;                  // "n"
    std::optional<qint64> firstEpoch;             // "fe", seconds since 1970 (UTC)
    std::optional<qint64> period;                 // "per", seconds
    std::optional<bool> enabled = false;          // "e"
    std::optional<bool> enabledSeasonalAdjust = false;  // "esa"
    std::optional<qint64> seasonalAdjust;         // "sa", percent; absent counts as 100
    qint64 flags = 0;                             // "f", 0..255; bit 0: resume after a power loss
    std::optional<qint64> wd;                     // weekday mask, bit 0 Saturday .. bit 6 Friday
    QList<qint64> starts;                         // "ss", minutes of the day
    QList<qint64> ends;                           // "es", minutes of the day, paired with starts
    QList<IfDIO> ifs;                             // sensor conditions
    std::optional<QList<ZoneM>> zones;            // output steps
    std::optional<SchedIntervalType> type;        // "t"

    // A map with any of "id", "name", "h", "m" or "s" is read as the legacy form. Strict about
    // types (FormatError naming the key); only "f" and "t" fall back (to 0 and Undefined).
    static ScheduleM fromMap(const Json& map);
    static ScheduleM fromMap_v0(const Json& map);
    Json toMap() const;
    Json toMap_v0() const;
    QByteArray toJson() const;
    // Why a legacy module cannot take this schedule as it stands: the legacy form drops steps of
    // duration 0, start times after the first, time windows, sensor conditions and option flags, and
    // the app never keeps what the module was not sent. None when the legacy form carries it all.
    std::optional<QString> legacyFormRefusal() const;

    // Weekday i (0 Saturday .. 6 Friday) selected; all false without a mask.
    QList<bool> customWeekDayIsSelected() const;
    void setCustomWeekDayIsSelected(const QList<bool>& days);
    bool hasSelectedDays() const;
    void setResumeAfterPowerLoss(bool on);

    // `firstEpoch` as local time; fails (AppError) without it.
    QDateTime first_epoch_dateTime() const;
    // The periodic run times from `from` on, as a sequence read with next(); fails (AppError)
    // without `firstEpoch` or `period`.
    class Instances {
    public:
        QDateTime next();

    private:
        friend struct ScheduleM;
        Instances(qint64 first, qint64 period, qint64 k) : first_(first), period_(period), k_(k) {}
        qint64 first_;
        qint64 period_;
        qint64 k_;
    };
    Instances getInstances(const QDateTime& from) const;

    // The latest step end, scaled by the seasonal percentage when that is on; whole seconds.
    qint64 totalWateringLength() const;
    // "07:30  18:00", or "Select times".
    QString getStartTimes() const;
    // "Sa Mo We", or "Select days".
    QString getSelectedWeekDaysNames() const;
    // The name when not empty, else id + 1 in the language's digits; fails (AppError) with neither.
    QString name_for_ui() const;
    QString toString() const;

    // 75 gives "01:15", 1440 "24:00", in the language's digits.
    static QString hm_str_toHM(qint64 minuteOfDay);
    // "1 day and 1 hour and 1 minute and 1 second" in the app's language; "0 seconds" for less than
    // a second.
    static QString duration_to_readable(double seconds);

    bool operator==(const ScheduleM&) const = default;

private:
    static QStringList _weekShortNames();
};
