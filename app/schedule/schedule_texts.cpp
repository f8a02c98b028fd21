/*
 * Builds the translated strings of a schedule card from a ScheduleM and a computed
 * ScheduleNextRun. Nothing is kept between calls: the caller passes the render time, and giving
 * nextRunText and countdown the same one keeps date and countdown in step. A run carries two kinds
 * of time, phoneTime as a real instant and deviceLocalTime as wall-clock fields held in UTC, and
 * each must be read through its own helper.
 */
#include "schedule/schedule_texts.h"

#include "l10n/local_number.h"
#include "models/schedule.h"
#include "platform/checked_number.h"

#include <QLocale>
#include <QTimeZone>

namespace detail_schedule_texts {

QDateTime localOf(Instant at) { return QDateTime::fromMSecsSinceEpoch(at.millis()); }
// For deviceLocalTime, which already has the module's offset added in; localOf would shift it by
// the computer's offset as well.
QDateTime utcOf(Instant at) { return QDateTime::fromMSecsSinceEpoch(at.millis(), QTimeZone::utc()); }

}  // namespace detail_schedule_texts

using namespace detail_schedule_texts;

QString ScheduleTexts::title(const ScheduleM& schedule) {
    const QString name = schedule.name.value_or(QString()).trimmed();
    // A name of spaces alone also falls through to the number; without an id that is "Schedule 1".
    if (!name.isEmpty()) return name;
    return tr("Schedule %1").arg(localOneBased(schedule.id.value_or(0)));
}

QString ScheduleTexts::kind(const ScheduleM& schedule) {
    // An absent or undefined type also reads as periodic.
    return schedule.type == SchedIntervalType::Weekly ? tr("Weekly") : tr("Periodic");
}

QString ScheduleTexts::hm(const QTime& time) { return QLocale().toString(time, QStringLiteral("HH:mm")); }

QString ScheduleTexts::monthDay(const QDate& date) {
    const QLocale locale;
    QString pattern = QStringLiteral("MMM d");
    // Only the order and the dot differ between the patterns; the locale supplies the month's
    // name.
    switch (locale.language()) {
    case QLocale::Persian:
    case QLocale::Arabic: pattern = QStringLiteral("d MMM"); break;
    case QLocale::German: pattern = QStringLiteral("d. MMM"); break;
    default: break;
    }
    return locale.toString(date, pattern);
}

QString ScheduleTexts::relativeDate(const QDateTime& when, const QDateTime& renderTime) {
    // Both are brought to local time first, so the dates are compared in one zone. A day before
    // today shows as month and day.
    const QDate day = when.toLocalTime().date();
    const QDate today = renderTime.toLocalTime().date();
    if (day == today) return tr("Today");
    // The next calendar date, not 24 hours on: a day of 23 or 25 hours still has one tomorrow.
    if (day == today.addDays(1)) return tr("Tomorrow");
    return monthDay(day);
}

QString ScheduleTexts::nextRunText(const ScheduleNextRun& next, const QDateTime& renderTime) {
    switch (next.state) {
    case ScheduleNextRunState::neverEligible: return tr("No run matches the current time windows");
    case ScheduleNextRunState::incomplete: return tr("Schedule setup is incomplete");
    case ScheduleNextRunState::unavailable: return tr("Next run unavailable");
    case ScheduleNextRunState::paused: return tr("Paused");
    case ScheduleNextRunState::scheduled:
    case ScheduleNextRunState::conditional: break;
    }
    // Only the two states with a run get here, and found() in the next-run calculation sets
    // phoneTime for both.
    const QDateTime when = localOf(*next.phoneTime);
    const QString date = relativeDate(when, renderTime);
    const QString time = hm(when.time());
    // A conditional run gets the more careful wording, since the calculation does not evaluate the
    // schedule's conditions.
    return next.state == ScheduleNextRunState::scheduled ? tr("Next run: %1 at %2").arg(date, time)
                                                         : tr("Next scheduled time: %1 at %2").arg(date, time);
}

std::optional<QString> ScheduleTexts::deviceTimeText(const ScheduleNextRun& next) {
    if (!next.phoneTime || !next.deviceLocalTime) return std::nullopt;
    const QDateTime phone = localOf(*next.phoneTime);
    // The computer's wall clock read as if it were UTC, beside the module's wall clock held the same way.
    const QDateTime phoneWall(phone.date(), phone.time(), QTimeZone::utc());
    // With a run at 04:00 UTC, a computer at UTC+2 and a module at UTC+3 with an exact clock, this
    // is 06:00 less 07:00, or -3600000 ms, and the text names 07:00.
    const qint64 apart = phoneWall.toMSecsSinceEpoch() - next.deviceLocalTime->millis();
    if (apart > -60000 && apart < 60000) return std::nullopt;
    return tr("Set for %1 device time").arg(hm(utcOf(*next.deviceLocalTime).time()));
}

std::optional<QString> ScheduleTexts::countdown(const ScheduleNextRun& next, const QDateTime& renderTime) {
    if (!next.phoneTime) return std::nullopt;
    const qint64 seconds = (next.phoneTime->millis() - renderTime.toMSecsSinceEpoch()) / 1000;  // towards zero
    // A run due now or already past shows zero, not a negative time.
    if (seconds < 1) return ScheduleM::duration_to_readable(0);
    if (seconds < 60) return ScheduleM::duration_to_readable(double(seconds));
    // 61 s gives 1 + 1 = 2 minutes, while exactly 60 s stays at 1.
    const qint64 minutes = seconds / 60 + (seconds % 60 != 0);
    return ScheduleM::duration_to_readable(double(minutes * 60));
}

std::optional<QString> ScheduleTexts::countdownLabel(const ScheduleNextRun& next, const QDateTime& renderTime) {
    const std::optional<QString> left = countdown(next, renderTime);
    if (!left) return std::nullopt;
    //: How long until the next run; Persian puts its word for "more" after the time, Arabic its word for "within" before it.
    return tr("in %1").arg(*left);
}

QString ScheduleTexts::boundedRanges(const ScheduleM& schedule) {
    QStringList pieces;
    const qsizetype shown = std::min<qsizetype>(2, schedule.starts.size());
    for (qsizetype j = 0; j < shown; ++j) {
        QString window = ScheduleM::hm_str_toHM(schedule.starts[j]);
        // The lists may differ in length here, unlike in the next-run calculation; a start without
        // an end stands alone.
        if (j < schedule.ends.size()) window += QStringLiteral("–") + ScheduleM::hm_str_toHM(schedule.ends[j]);
        pieces.append(window);
    }
    // Four windows show the first two and "+2 more".
    if (schedule.starts.size() > 2) pieces.append(tr("+%1 more").arg(localNumber(schedule.starts.size() - 2)));
    return pieces.join(QStringLiteral(" · "));
}

QString ScheduleTexts::summaryText(const ScheduleM& schedule) {
    if (schedule.type == SchedIntervalType::Weekly) {
        const QString days = schedule.getSelectedWeekDaysNames();  // "Select days" without one
        const QString starts = schedule.starts.isEmpty() ? tr("No start time selected") : schedule.getStartTimes();
        return days + QStringLiteral(" · ") + starts;
    }
    const qint64 period = schedule.period.value_or(0);
    QString text = tr("Every %1").arg(ScheduleM::duration_to_readable(double(period)));
    const bool wholeDays = period >= 86400 && period % 86400 == 0;
    // Steps of whole days land on the same time of day each time, so a period of 172800 s is shown
    // without its windows.
    if (schedule.type == SchedIntervalType::Periodic && wholeDays) return text;
    if (!schedule.starts.isEmpty()) text += QStringLiteral(" · ") + boundedRanges(schedule);
    return text;
}

QStringList ScheduleTexts::chips(const ScheduleM& schedule) {
    // Absent zones count as none, which gives the plural form with 0.
    const qsizetype steps = schedule.zones ? schedule.zones->size() : 0;
    QStringList chips;
    chips.append(steps == 1 ? tr("%1 Output").arg(localNumber(steps)) : tr("%1 Outputs").arg(localNumber(steps)));
    chips.append(ScheduleM::duration_to_readable(double(schedule.totalWateringLength())));
    if (schedule.enabledSeasonalAdjust == true) chips.append(localPercent(schedule.seasonalAdjust.value_or(100)));
    return chips;
}
