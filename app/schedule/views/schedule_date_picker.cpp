/*
 * Turns a schedule's start into text, works out the time left until the next start, and lets the
 * user choose a new start. The formatter and the calendar dialog ask the same language test
 * whether to use Jalali dates, so what is picked and what is shown agree. Picking runs in two
 * awaited steps: the date dialog closes its modal frame with the selected date, then the hour and
 * minute dialog supplies the time. The date range is stretched to hold the initial date, so the
 * calendar can select it when it opens.
 */
#include "schedule/views/schedule_date_picker.h"

#include "dialogs/d_hour_minute.h"
#include "dialogs/modal_frame.h"
#include "models/schedule.h"
#include "schedule/device_clock.h"
#include "theme/app_theme.h"
#include "wids/app_button.h"

#include <QCalendar>
#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTextCharFormat>
#include <QVBoxLayout>

namespace detail_schedule_date_picker {

// At least two digits in the locale's digits, without grouping ("۰۷", "۱۴۰۳").
QString twoDigits(const QLocale& locale, qint64 n) {
    // Works on a copy, so the caller's number options stay as they were. The padding zero comes
    // from the same locale, which keeps both digits in one script; a negative number is left
    // unpadded.
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    const QString digits = plain.toString(n);
    return n >= 0 && n < 10 ? plain.toString(0) + digits : digits;
}

// Names Iran explicitly so that the weekend and digits don't depend on the territory of the
// application's locale.
QLocale persian() { return QLocale(QLocale::Persian, QLocale::Iran); }

}  // namespace detail_schedule_date_picker

using namespace detail_schedule_date_picker;

bool usesPersianScheduleCalendar(const QLocale& locale) { return locale.language() == QLocale::Persian; }

QString formatScheduleDateTime(const QDateTime& when, const QLocale& locale) {
    if (usesPersianScheduleCalendar(locale)) {
        const QCalendar::YearMonthDay jalali = QCalendar(QCalendar::System::Jalali).partsFromDate(when.date());
        return twoDigits(locale, jalali.year) + QLatin1Char('-') + twoDigits(locale, jalali.month) + QLatin1Char('-') +
               twoDigits(locale, jalali.day) + QLatin1Char(' ') + twoDigits(locale, when.time().hour()) + QLatin1Char(':') +
               twoDigits(locale, when.time().minute());
    }
    // The language's numeric date with the whole year, and the hour and minute on a 24-hour clock.
    QString date = locale.dateFormat(QLocale::ShortFormat);
    // The check matters because replacing "yy" inside "yyyy" would double it to eight letters.
    // "dd.MM.yy" becomes "dd.MM.yyyy".
    if (!date.contains(QLatin1String("yyyy"))) date.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return locale.toString(when.date(), date) + QLatin1Char(' ') + locale.toString(when.time(), QStringLiteral("HH:mm"));
}

std::array<qint64, 3> calcIntervalDiffs(const ScheduleM& schedule, const QDateTime& now) {
    // The optionals are tested before the period is dereferenced, and a period of 0 or less
    // returns before instances are asked for.
    if (schedule.type != SchedIntervalType::Periodic || !schedule.firstEpoch || !schedule.period || *schedule.period <= 0) return {0, 0, 0};
    ScheduleM::Instances runs = schedule.getInstances(now);
    QDateTime next = runs.next();
    // A start exactly at now counts as already begun, so the following one is taken.
    if (next <= now) next = runs.next();  // strictly after now
    const qint64 left = std::max<qint64>((next.toMSecsSinceEpoch() - now.toMSecsSinceEpoch()) / 1000, 0);
    // With 93784 seconds left this gives 1 day, 2 hours and 3 minutes; the last 4 seconds are
    // dropped.
    return {left / 86400, left % 86400 / 3600, left % 3600 / 60};
}

ScheduleDateRange scheduleDateRange(const QDateTime& initial, const QDateTime& now) {
    const QDateTime yearAhead = now.addSecs(31536000);
    return {std::min(now, initial).date(), std::max(yearAhead, initial).date()};
}

ScheduleDateDialog::ScheduleDateDialog(const QDate& initial, const ScheduleDateRange& range, QWidget* parent)
    : DialogCard(20, false, parent) {
    setObjectName(QStringLiteral("scheduleDateDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    calendar_ = new QCalendarWidget(this);
    calendar_->setObjectName(QStringLiteral("scheduleCalendar"));
    calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    if (usesPersianScheduleCalendar(QLocale())) {
        calendar_->setCalendar(QCalendar(QCalendar::System::Jalali));
        calendar_->setLocale(persian());
        calendar_->setFirstDayOfWeek(Qt::Saturday);
    } else {
        calendar_->setLocale(QLocale());
    }
    // The weekend is the calendar locale's, not the widget's fixed Saturday and Sunday: the Iranian week
    // ends on Friday.
    const QList<Qt::DayOfWeek> working = calendar_->locale().weekdays();
    // Monday's format is read before the loop changes it and serves as the plain style. The loop
    // then sets all seven days, so a Saturday that is a working day loses the widget's own weekend
    // colour.
    const QTextCharFormat weekday = calendar_->weekdayTextFormat(Qt::Monday);
    QTextCharFormat weekend = weekday;
    weekend.setForeground(AppTheme::current()[ColorRole::error]);
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day) {
        const auto dayOfWeek = static_cast<Qt::DayOfWeek>(day);
        calendar_->setWeekdayTextFormat(dayOfWeek, working.contains(dayOfWeek) ? weekday : weekend);
    }
    // The range goes in first because narrowing it can move the selection; the initial date is set
    // after that.
    calendar_->setDateRange(range.first, range.last);
    calendar_->setSelectedDate(initial);
    column->addWidget(calendar_);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    auto* cancel = new AppButton(tr("Cancel"), [this] { ModalFrame::finishFrom(this, {}); }, AppButtonVariant::secondary, {}, true);
    cancel->setObjectName(QStringLiteral("dialogCancel"));
    confirm_ = new AppButton(tr("Confirm"), [this] { ModalFrame::finishFrom(this, calendar_->selectedDate()); }, AppButtonVariant::primary, {}, true);
    confirm_->setObjectName(QStringLiteral("dialogConfirm"));
    buttons->addWidget(cancel);
    buttons->addWidget(confirm_);
    column->addLayout(buttons);
    // Double-clicking a date or pressing Enter on it goes through the button, so there is one path
    // that closes the dialog with a date.
    connect(calendar_, &QCalendarWidget::activated, this, [this] { confirm_->click(); });
}

void ScheduleDateDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        confirm_->click();
        return;
    }
    DialogCard::keyPressEvent(event);
}

// The initial value is taken by copy because it is read again after the coroutine has been
// suspended.
Task<std::optional<QDateTime>> showDateAndTimePicker(QDateTime initial) {
    const QDateTime now = phoneNow();
    ModalFrame::Options frame;
    frame.maxWidth = 420;
    const std::optional<QVariant> picked =
        co_await ModalFrame::open(new ScheduleDateDialog(initial.date(), scheduleDateRange(initial, now)), frame);
    if (!picked) co_return std::nullopt;
    const QDate date = picked->toDate();
    const int initialMinute = initial.time().hour() * 60 + initial.time().minute();
    const std::optional<int> minute = co_await dHourMinute(initialMinute);
    // The time travels as minutes of the day: 07:05 is 425, and 425 / 60 and 425 % 60 give 7 and 5
    // back.
    const int chosen = minute.value_or(initialMinute);
    co_return QDateTime(date, QTime(chosen / 60, chosen % 60, 0));
}
