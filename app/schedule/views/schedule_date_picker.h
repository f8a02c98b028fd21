#pragma once

// Calendar dates of the schedule screens: the first start of a periodic schedule is picked and shown
// in the Persian (Jalali) calendar with Persian digits when the language is Persian, and in the
// Gregorian calendar of the language otherwise; and the time left until its next start.

#include "dialogs/dialog_card.h"
#include "platform/task.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QLocale>

#include <array>
#include <optional>

class AppButton;
class QCalendarWidget;
struct ScheduleM;

// True exactly when the locale's language is Persian.
bool usesPersianScheduleCalendar(const QLocale& locale);

// "۱۴۰۳-۰۲-۰۹ ۰۷:۰۵" (Jalali, Persian digits) or the locale's numeric date with a 24-hour time, in
// the date-time's own time zone.
QString formatScheduleDateTime(const QDateTime& when, const QLocale& locale);

// The days, hours and minutes from `now` to the first start of a periodic schedule strictly after
// `now` (remaining seconds dropped); all 0 for any other schedule, and for a periodic one that never
// runs (no first start, or a period of 0 or less).
std::array<qint64, 3> calcIntervalDiffs(const ScheduleM& schedule, const QDateTime& now);

// The dates the picker offers: from the earlier of today and the initial date to the later of one
// year (365 days) from now and the initial date.
struct ScheduleDateRange {
    QDate first;
    QDate last;
    bool operator==(const ScheduleDateRange&) const = default;
};
ScheduleDateRange scheduleDateRange(const QDateTime& initial, const QDateTime& now);

// The date dialog: a month calendar (Jalali with Persian digits in Persian) limited to the range,
// then "Cancel" and "Confirm".
class ScheduleDateDialog : public DialogCard {
    Q_OBJECT
public:
    ScheduleDateDialog(const QDate& initial, const ScheduleDateRange& range, QWidget* parent = nullptr);
    QCalendarWidget* calendar() const { return calendar_; }
    AppButton* confirmButton() const { return confirm_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QCalendarWidget* calendar_;
    AppButton* confirm_;
};

// Picks a date, then a time of day starting at the initial one: the new local date-time with seconds
// 0; none when the date is not picked. A dismissed time picker keeps the initial hour and minute.
Task<std::optional<QDateTime>> showDateAndTimePicker(QDateTime initial);
