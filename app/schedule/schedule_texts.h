#pragma once

// The texts of a schedule card: title, next run, the module-time line, the countdown, the summary of
// when it runs and its chips. Times and dates use the current language's locale (QLocale()), always
// on the Gregorian calendar.

#include "schedule/next_run.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

struct ScheduleM;

class ScheduleTexts {
    Q_DECLARE_TR_FUNCTIONS(ScheduleTexts)

public:
    // The trimmed name, else "Schedule " and id + 1 (an absent id counts as 0).
    static QString title(const ScheduleM& schedule);
    // "Weekly" or "Periodic".
    static QString kind(const ScheduleM& schedule);

    // "Next run: Today at 06:00", "Paused", …; `renderTime` is the computer's local time.
    static QString nextRunText(const ScheduleNextRun& next, const QDateTime& renderTime);
    // "Today", "Tomorrow" (the next calendar date, whatever the day's length) or the month and day.
    static QString relativeDate(const QDateTime& when, const QDateTime& renderTime);
    // "Set for 07:00 device time" when the module's wall clock differs from the computer's by 60 s or
    // more; none otherwise or without a run.
    static std::optional<QString> deviceTimeText(const ScheduleNextRun& next);
    // The time left as a duration text (seconds below a minute, then whole minutes rounded up); none
    // without a run.
    static std::optional<QString> countdown(const ScheduleNextRun& next, const QDateTime& renderTime);
    // "in 2 minutes" in the word order of the language.
    static std::optional<QString> countdownLabel(const ScheduleNextRun& next, const QDateTime& renderTime);

    // "Sa Mo · 06:00  18:00" or "Every 90 minutes · 06:00–07:00 · 12:00–13:00 · +1 more".
    static QString summaryText(const ScheduleM& schedule);
    static QString boundedRanges(const ScheduleM& schedule);
    // The step count, the total watering time and, with seasonal scaling on, its percentage.
    static QStringList chips(const ScheduleM& schedule);

    // Hours and minutes, 24-hour, in the locale's digits.
    static QString hm(const QTime& time);
    // The locale's abbreviated month and day.
    static QString monthDay(const QDate& date);
};
