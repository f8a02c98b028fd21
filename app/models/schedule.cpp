/*
 * Reads and writes a module's schedules in two wire forms, and derives from them the run times,
 * lengths and texts that are shown to the user. fromMap picks the form by its keys and hands a
 * legacy map to fromMap_v0; both finish in readCommon. Writing is split the same way into toMap
 * and toMap_v0. The legacy form holds less, and toMap_v0 leaves out what does not fit without
 * failing, so legacyFormRefusal has to be asked before it. Start times are minutes of the day,
 * while durations, delays and periods are seconds.
 */
#include "models/schedule.h"

#include "l10n/local_number.h"
#include "platform/checked_number.h"
#include "platform/errors.h"
#include "platform/json_read.h"

#include <nlohmann/json.hpp>

#include <QTimeZone>

#include <cmath>
#include <limits>

namespace detail_schedule {

// No list under the key gives an empty one; a single bad element fails the whole read.
QList<qint64> intList(const Json& map, const char* key) {
    return readList(map, key, [key](const Json& value) {
               const std::optional<qint64> number = jsonInt(value, key);
               if (!number) throw FormatError(key);  // a null element is not an integer either
               return *number;
           })
        .value_or(QList<qint64>());
}

// Reads an element that must be an integer (null is not).
qint64 requiredInt(const Json& map, const char* key) {
    const std::optional<qint64> value = readInt(map, key);
    if (!value) throw FormatError(key);
    return *value;
}

// Only conditions that dio() can present as an IfDIO are accepted. Another kind fails the whole
// schedule, since skipping it would leave the schedule running under fewer conditions than were
// stored.
QList<IfDIO> conditions(const Json& map) {
    QList<IfDIO> list;
    const auto read = readMapList(map, "ifs", [](const Json& item) {
        const IfBase condition = IfBase::fromMap(item);
        const IfDIO* generic = condition.dio();
        if (!generic) throw FormatError("ifs");
        // Returned as a copy: the pointer leads into `condition`, which ends with this call.
        return *generic;
    });
    return read.value_or(list);
}

// A missing list becomes an empty one, so a schedule that was read has its zones set. The
// difference shows in toMap, which writes an empty array for no steps and null for unset zones.
std::optional<QList<ZoneM>> steps(const Json& map) {
    return readMapList(map, "zones", [](const Json& item) { return ZoneM::fromMap(item); }).value_or(QList<ZoneM>());
}

// The range is checked before the cast, so that no value outside the enum can arise. Code 2 gives
// Periodic; 3, a text or a missing field gives Undefined instead of an error.
SchedIntervalType kindOf(const Json& value) {
    if (value.is_number_integer()) {
        const qint64 code = value.get<qint64>();
        if (code >= 0 && code <= 2) return static_cast<SchedIntervalType>(code);
    }
    return SchedIntervalType::Undefined;
}

// The fields both readers take alike.
void readCommon(ScheduleM& schedule, const Json& map) {
    schedule.enabled = readBool(map, "e");
    schedule.enabledSeasonalAdjust = readBool(map, "esa");
    schedule.seasonalAdjust = readInt(map, "sa");
    schedule.firstEpoch = readInt(map, "fe");
    schedule.period = readInt(map, "per");
    schedule.wd = readInt(map, "wd");
    schedule.ends = intList(map, "es");
    schedule.ifs = conditions(map);
    schedule.type = kindOf(jsonField(map, "t"));
    schedule.zones = steps(map);
}

// Leaves the key out when the value is unset, instead of writing null.
template <typename T>
void putPresent(Json& map, const char* key, const std::optional<T>& value) {
    if (value) map[key] = *value;
}

// Unlike putPresent this yields null for an unset type, so "t" is present in both written forms.
Json typeOrNull(const std::optional<SchedIntervalType>& type) {
    return type ? Json(static_cast<int>(*type)) : Json();
}


}  // namespace detail_schedule

using namespace detail_schedule;

// ---- ZoneM ----

ZoneM ZoneM::fromMap(const Json& map) {
    ZoneM step;
    step.subNodeId = requiredInt(map, "sid");
    step.duration = requiredInt(map, "dur");
    step.delay = requiredInt(map, "del");
    // One reader serves both forms, as toMap writes "cmd" and toMap_v0 "state". A bad value is
    // reported as "cmd" whichever key held it.
    step.cmd = jsonInt(jsonField(map, "cmd", "state"), "cmd");
    return step;
}

Json ZoneM::toMap() const {
    Json map = Json::object({{"sid", subNodeId}, {"dur", duration}, {"del", delay}});
    putPresent(map, "cmd", cmd);
    return map;
}

Json ZoneM::toMap_v0() const {
    return Json::object({{"sid", subNodeId}, {"dur", duration}, {"del", delay}, {"state", cmd.value_or(1)}});
}

QByteArray ZoneM::toJson() const { return printJson(toMap()); }

// Only 1 counts as on; another value, such as 2, is shown as off.
QString ZoneM::onOff() const { return cmd.value_or(1) == 1 ? tr("On") : tr("Off"); }

QString ZoneM::getDuration() const {
    // Minutes with at most two places, trailing zeros left out ("2.5", "1.67", "1"), in the
    // language's digits.
    const double minutes = static_cast<double>(duration) / 60.0;
    // This text only serves to count the places needed; localFixed then formats the number anew.
    // 150 seconds give "2.50", one zero is dropped and one place is left. 600 seconds give
    // "10.00", and the loop stops at no places, before it could reach the zero of the 10.
    QString latin = QString::number(minutes, 'f', 2);
    int places = 2;
    while (places > 0 && latin.endsWith(QLatin1Char('0'))) {
        latin.chop(1);
        --places;
    }
    return localFixed(minutes, places) + tr(" min ") + onOff();
}

QString ZoneM::getDurationDelay() const {
    return tr("After ") + ScheduleM::duration_to_readable(static_cast<double>(delay)) + QStringLiteral(", ") +
           ScheduleM::duration_to_readable(static_cast<double>(duration)) + QLatin1Char(' ') + onOff();
}

QString ZoneM::toString() const {
    return QStringLiteral("ZoneM(subNodeId: %1, duration: %2, delay: %3)").arg(subNodeId).arg(duration).arg(delay);
}

// ---- ScheduleM: wire forms ----

ScheduleM ScheduleM::fromMap(const Json& map) {
    jsonMap(map, "scheds");
    // toMap writes none of these keys, so a single one is enough to tell the legacy form.
    for (const char* key : {"id", "name", "h", "m", "s"}) {
        if (map.contains(key)) return fromMap_v0(map);
    }
    ScheduleM schedule;
    schedule.name = readText(map, "n");
    schedule.id = readInt(map, "i");
    const Json& flags = jsonField(map, "f");
    if (flags.is_number_integer() && flags.get<qint64>() >= 0 && flags.get<qint64>() <= 255)
        schedule.flags = flags.get<qint64>();
    schedule.starts = intList(map, "ss");
    readCommon(schedule, map);
    return schedule;
}

// The long keys are looked up with the short ones as a second choice. "f" is not read here, so the
// flags stay 0.
ScheduleM ScheduleM::fromMap_v0(const Json& map) {
    jsonMap(map, "scheds");
    ScheduleM schedule;
    schedule.name = jsonText(jsonField(map, "name", "n"), "name");
    schedule.id = jsonInt(jsonField(map, "id", "i"), "id");
    const Json& hours = jsonField(map, "h");
    const Json& minutes = jsonField(map, "m");
    // Both numbers are needed for a start time; with only one of them the list under "ss" is read
    // instead.
    if (hours.is_number_integer() && minutes.is_number_integer()) {
        const std::optional<qint64> h = jsonInt(hours, "h");
        const std::optional<qint64> m = jsonInt(minutes, "m");
        // Far beyond any time of day the product would overflow: such a map is not a schedule.
        constexpr qint64 limit = qint64(1) << 40;
        // Compared without std::abs, which has no value for the smallest 64-bit number.
        if (*h > limit || *h < -limit || *m > limit || *m < -limit) throw FormatError("h");
        // 7 and 30 give 450, the minute of the day that toMap_v0 splits again.
        schedule.starts = {*h * 60 + *m};
    } else {
        schedule.starts = intList(map, "ss");
    }
    readCommon(schedule, map);
    return schedule;
}

Json ScheduleM::toMap() const {
    Json map = Json::object();
    putPresent(map, "n", name);
    putPresent(map, "i", id);
    putPresent(map, "e", enabled);
    putPresent(map, "esa", enabledSeasonalAdjust);
    putPresent(map, "sa", seasonalAdjust);
    // 0 is left out, and a reader that finds no "f" arrives at 0 again.
    if (flags != 0) map["f"] = flags;
    // The weekday mask goes out only with a weekly schedule, the first run and period only with a
    // periodic one. Values left over from the other type stay in the record but are not sent.
    if (type == SchedIntervalType::Weekly) putPresent(map, "wd", wd);
    if (type == SchedIntervalType::Periodic) {
        putPresent(map, "fe", firstEpoch);
        putPresent(map, "per", period);
    }
    // Copied to a std::vector, which the JSON library turns into an array.
    if (!starts.isEmpty()) map["ss"] = Json(std::vector<qint64>(starts.begin(), starts.end()));
    if (!ends.isEmpty()) map["es"] = Json(std::vector<qint64>(ends.begin(), ends.end()));
    if (!ifs.isEmpty()) {
        Json list = Json::array();
        for (const IfDIO& condition : ifs) list.push_back(condition.toMap());
        map["ifs"] = std::move(list);
    }
    map["t"] = typeOrNull(type);
    if (zones) {
        Json list = Json::array();
        for (const ZoneM& step : *zones) list.push_back(step.toMap());
        map["zones"] = std::move(list);
    } else {
        map["zones"] = Json();
    }
    return map;
}

// The first obstacle found is the one returned, so after the user has removed it the next call may
// name another.
std::optional<QString> ScheduleM::legacyFormRefusal() const {
    for (const ZoneM& step : zones.value_or(QList<ZoneM>())) {
        if (step.duration == 0) return tr("This device cannot keep a step with a duration of 0: set its duration or remove it.");
    }
    if (type == SchedIntervalType::Weekly && starts.size() > 1) return tr("Legacy v0 devices require exactly one weekly start time.");
    if (type == SchedIntervalType::Periodic && (!starts.isEmpty() || !ends.isEmpty()))
        return tr("This device cannot keep time ranges: remove them to save.");
    if (!ifs.isEmpty()) return tr("This device cannot keep sensor conditions: remove them to save.");
    if (flags != 0) return tr("This device cannot resume a schedule after a power loss: turn that option off to save.");
    return std::nullopt;
}

Json ScheduleM::toMap_v0() const {
    Json map = Json::object();
    putPresent(map, "name", name);
    putPresent(map, "id", id);
    putPresent(map, "e", enabled);
    putPresent(map, "esa", enabledSeasonalAdjust);
    putPresent(map, "sa", seasonalAdjust);
    if (type == SchedIntervalType::Weekly) {
        putPresent(map, "wd", wd);
        if (!starts.isEmpty()) {
            // The legacy form holds one start time.
            map["h"] = starts.first() / 60;
            // 450 gives hour 7 and minute 30.
            map["m"] = starts.first() % 60;
            map["s"] = 0;
        }
    }
    if (type == SchedIntervalType::Periodic) {
        putPresent(map, "fe", firstEpoch);
        putPresent(map, "per", period);
    }
    map["t"] = typeOrNull(type);
    // Unset zones give an empty array here, where toMap writes null.
    Json list = Json::array();
    if (zones) {
        for (const ZoneM& step : *zones)
            if (step.duration != 0) list.push_back(step.toMap_v0());
    }
    map["zones"] = std::move(list);
    return map;
}

QByteArray ScheduleM::toJson() const { return printJson(toMap()); }

// ---- ScheduleM: operations ----

QList<bool> ScheduleM::customWeekDayIsSelected() const {
    // The list has seven entries even without a mask, which getSelectedWeekDaysNames relies on
    // when it indexes it. A mask of 5 has bits 0 and 2 set: Saturday and Monday.
    QList<bool> days;
    for (int day = 0; day < 7; ++day) days.append(wd && (*wd & (qint64(1) << day)) != 0);
    return days;
}

// The mask is built anew from 0: days missing from a short list end up unselected, entries after
// the seventh are ignored, and no selected day gives a mask of 0, not an unset one.
void ScheduleM::setCustomWeekDayIsSelected(const QList<bool>& days) {
    qint64 mask = 0;
    for (int day = 0; day < 7 && day < days.size(); ++day)
        if (days[day]) mask |= qint64(1) << day;
    wd = mask;
}

bool ScheduleM::hasSelectedDays() const { return customWeekDayIsSelected().contains(true); }

// Changes bit 0 alone, so the other options survive: 6 becomes 7 when on and 6 again when off.
void ScheduleM::setResumeAfterPowerLoss(bool on) { flags = on ? (flags | 1) : (flags & ~qint64(1)); }

QDateTime ScheduleM::first_epoch_dateTime() const {
    if (!firstEpoch) throw AppError("the schedule has no first run");
    return QDateTime::fromSecsSinceEpoch(*firstEpoch).toLocalTime();
}

// Each run is computed from its index, first plus k periods, and the index then moves on. The
// sequence has no end, so the caller decides when to stop. Periods are counted in elapsed seconds,
// so a daily run can shift by an hour on the local clock when daylight saving changes.
QDateTime ScheduleM::Instances::next() {
    const QDateTime at = QDateTime::fromSecsSinceEpoch(saturatingAdd(first_, saturatingMul(k_, period_))).toLocalTime();
    ++k_;
    return at;
}

ScheduleM::Instances ScheduleM::getInstances(const QDateTime& from) const {
    // The period must be positive before it is used as the divisor below.
    if (!firstEpoch || !period || *period <= 0) throw AppError("the schedule has no first run or period");
    const qint64 since = saturatingSub(from.toSecsSinceEpoch(), *firstEpoch);
    // Rounds up to the first run not before `from`. With a first run at 1000 and a period of 600,
    // 1500 gives k = 1 (the run at 1600), and 1600 gives 1 as well, so a run exactly at `from` is
    // included. A time before the first run gives k = 0.
    const qint64 k = since <= 0 ? 0 : since / *period + (since % *period != 0 ? 1 : 0);
    return Instances(*firstEpoch, *period, k);
}

qint64 ScheduleM::totalWateringLength() const {
    qint64 latest = 0;
    if (zones) {
        // Steps may overlap, so the latest end counts, not the sum: 300 seconds without delay and
        // 600 seconds after a delay of 120 give 720.
        for (const ZoneM& step : *zones) latest = std::max(latest, saturatingAdd(step.duration, step.delay));
    }
    // Scaled as a double and cut to whole seconds: 725 at 50 percent is 362.5 and gives 362. The
    // bounds matter because converting a double outside the 64-bit range to an integer is
    // undefined.
    if (enabledSeasonalAdjust.value_or(false))
        return clampedInt(std::trunc(static_cast<double>(latest) * static_cast<double>(seasonalAdjust.value_or(100)) / 100.0),
                          std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max())
            .value_or(0);
    return latest;
}

QString ScheduleM::getStartTimes() const {
    if (starts.isEmpty()) return tr("Select times");
    QStringList times;
    // The times appear in stored order; nothing is sorted here.
    for (const qint64 start : starts) times.append(hm_str_toHM(start));
    return times.join(QStringLiteral("  "));
}

// The order must follow the mask bits, Saturday first, because the names are picked by bit number.
// "weekday" is the disambiguation that translations are looked up with.
QStringList ScheduleM::_weekShortNames() {
    return {tr("Sa", "weekday"), tr("Su", "weekday"), tr("Mo", "weekday"), tr("Tu", "weekday"),
            tr("We", "weekday"), tr("Th", "weekday"), tr("Fr", "weekday")};
}

QString ScheduleM::getSelectedWeekDaysNames() const {
    const QList<bool> days = customWeekDayIsSelected();
    const QStringList names = _weekShortNames();
    QStringList selected;
    for (int day = 0; day < 7; ++day)
        if (days[day]) selected.append(names[day]);
    return selected.isEmpty() ? tr("Select days") : selected.join(QLatin1Char(' '));
}

QString ScheduleM::name_for_ui() const {
    if (name && !name->isEmpty()) return *name;
    if (!id) throw AppError("the schedule has neither a name nor an id");
    return localOneBased(*id);
}

QString ScheduleM::toString() const {
    // Takes optionals of several types. The branches are chosen at compile time, as a QString
    // could not be cast to a number; the last one also serves the enum, so the type is logged as
    // its code.
    const auto text = [](const auto& value) -> QString {
        if (!value) return QStringLiteral("null");
        if constexpr (std::is_same_v<std::decay_t<decltype(*value)>, QString>) return *value;
        else if constexpr (std::is_same_v<std::decay_t<decltype(*value)>, bool>) return *value ? QStringLiteral("true") : QStringLiteral("false");
        else return QString::number(static_cast<qint64>(*value));
    };
    QStringList steps;
    if (zones)
        for (const ZoneM& step : *zones) steps.append(step.toString());
    const auto numbers = [](const QList<qint64>& list) {
        QStringList texts;
        for (const qint64 n : list) texts.append(QString::number(n));
        return QLatin1Char('[') + texts.join(QStringLiteral(", ")) + QLatin1Char(']');
    };
    // Joined with + instead of chained arg() calls, where a name holding "%1" would be taken for a
    // placeholder. The flags and conditions are not part of the text.
    return QStringLiteral("ScheduleM(name: ") + text(name) + QStringLiteral(", id: ") + text(id) +
           QStringLiteral(", enabled: ") + text(enabled) + QStringLiteral(", enabledSeasonalAdjust: ") +
           text(enabledSeasonalAdjust) + QStringLiteral(", seasonalAdjust: ") + text(seasonalAdjust) +
           QStringLiteral(", type: ") + text(type) + QStringLiteral(", firstEpoch: ") + text(firstEpoch) +
           QStringLiteral(", period: ") + text(period) + QStringLiteral(", zones: ") +
           (zones ? QLatin1Char('[') + steps.join(QStringLiteral(", ")) + QLatin1Char(']') : QStringLiteral("null")) +
           QStringLiteral(", starts:") + numbers(starts) + QStringLiteral(", ends:") + numbers(ends) +
           QStringLiteral(" wd: ") + text(wd) + QLatin1Char(')');
}

// The hours are not wrapped at 24, so a window's end at 1440 stays distinct from 0.
QString ScheduleM::hm_str_toHM(qint64 minuteOfDay) {
    return localTwoDigits(minuteOfDay / 60) + QLatin1Char(':') + localTwoDigits(minuteOfDay % 60);
}

QString ScheduleM::duration_to_readable(double seconds) {
    // NaN needs the explicit test, since it would pass the comparison. Negative values end here
    // too.
    if (!std::isfinite(seconds) || seconds < 1.0) return tr("%n seconds", nullptr, 0);
    // Beyond this no count fits an int; such a duration never comes from a module.
    const qint64 whole = static_cast<qint64>(std::min(seconds, 1e15));
    // Each unit is the total in that unit less what the larger ones cover. 90061 seconds are 1
    // day, 25 - 24 = 1 hour, 1501 - 1500 = 1 minute and 90061 - 90060 = 1 second.
    const qint64 days = whole / 86400;
    const qint64 hours = whole / 3600 - days * 24;
    const qint64 minutes = whole / 60 - (whole / 3600) * 60;
    const qint64 secs = whole - (whole / 60) * 60;
    QStringList parts;
    // Only the days need a limit before the cast to int: 1e15 seconds are over 11 billion days,
    // while hours stay below 24 and minutes and seconds below 60.
    if (days > 0) parts.append(days == 1 ? tr("%n day", nullptr, 1) : tr("%n days", nullptr, static_cast<int>(std::min<qint64>(days, INT_MAX))));
    if (hours > 0) parts.append(hours == 1 ? tr("%n hour", nullptr, 1) : tr("%n hours", nullptr, static_cast<int>(hours)));
    if (minutes > 0) parts.append(minutes == 1 ? tr("%n minute", nullptr, 1) : tr("%n minutes", nullptr, static_cast<int>(minutes)));
    if (secs > 0) parts.append(secs == 1 ? tr("%n second", nullptr, 1) : tr("%n seconds", nullptr, static_cast<int>(secs)));
    // Units of 0 were skipped, but at least one part exists, because `whole` is 1 or more here.
    return parts.join(QLatin1Char(' ') + tr("and") + QLatin1Char(' '));
}
