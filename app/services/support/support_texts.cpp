/*
 * Turns sizes, times, ticket states and category keys into the texts a user reads. Dates take one
 * of two paths: for "fa" the Jalali calendar, the month table and Persian digits, otherwise the
 * default QLocale with a pattern built by monthDay. The language code only chooses between these
 * paths; the second follows the default locale, which must therefore be set to the app's language
 * beforehand. Unknown states and categories still give a text.
 */
#include "services/support/support_texts.h"

#include <QCalendar>
#include <QLocale>
#include <QStringList>

#include <cmath>

namespace detail_support_texts {

// In calendar order from index 0, so callers pass the month less one.
const QStringList& persianMonths() {
    static const QStringList months = {QStringLiteral("فروردین"), QStringLiteral("اردیبهشت"), QStringLiteral("خرداد"),
                                       QStringLiteral("تیر"),     QStringLiteral("مرداد"),    QStringLiteral("شهریور"),
                                       QStringLiteral("مهر"),     QStringLiteral("آبان"),     QStringLiteral("آذر"),
                                       QStringLiteral("دی"),      QStringLiteral("بهمن"),     QStringLiteral("اسفند")};
    return months;
}

// Whether the default locale writes the day before the month (German "6. Nov.", not "Nov 6").
bool dayFirst(const QLocale& locale) {
    // Judged by the short format: "dd.MM.yy" has d at 0 and M at 3, so the day is first; "M/d/yy"
    // and a year-first "yyyy-MM-dd" count as month first.
    const QString pattern = locale.dateFormat(QLocale::ShortFormat);
    return pattern.indexOf(QLatin1Char('d')) < pattern.indexOf(QLatin1Char('M'));
}

// The abbreviated month and day of the default locale, with the year when `withYear`.
QString monthDay(const QDate& date, bool withYear) {
    const QLocale locale;
    QString pattern;
    if (dayFirst(locale)) {
        // German writes the day as an ordinal, "6."; other day-first languages get the bare
        // number.
        const QString day = locale.language() == QLocale::German ? QStringLiteral("d.") : QStringLiteral("d");
        pattern = day + QStringLiteral(" MMM") + (withYear ? QStringLiteral(" yyyy") : QString());
    } else {
        pattern = QStringLiteral("MMM d") + (withYear ? QStringLiteral(", yyyy") : QString());
    }
    return locale.toString(date, pattern);
}

struct JalaliDate {
    int year;
    int month;
    int day;
};

// 21 March 2023 gives year 1402, month 1, day 1. The date must be valid, as month - 1 is used as
// an index; callers check this first.
JalaliDate jalaliOf(const QDate& date) {
    const QCalendar::YearMonthDay parts = QCalendar(QCalendar::System::Jalali).partsFromDate(date);
    return {parts.year, parts.month, parts.day};
}

}  // namespace detail_support_texts

using namespace detail_support_texts;

QString _persianDigits(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) c = QChar(0x06F0 + (c.unicode() - u'0'));
    return out;
}

QString supportFormatBytes(qint64 bytes) {
    if (bytes < 1024) return QString::number(bytes) + QStringLiteral(" B");
    // The test rounds as the output does: 1048524 bytes show as "1023.9 KB", while 1048525 would
    // round to 1024.0 and show as "1.0 MB".
    const double kilobytes = double(bytes) / 1024.0;
    // One decimal, the unit moving up once the shown figure would read 1024.0.
    if (std::round(kilobytes * 10.0) / 10.0 < 1024.0) return QString::number(kilobytes, 'f', 1) + QStringLiteral(" KB");
    return QString::number(double(bytes) / 1048576.0, 'f', 1) + QStringLiteral(" MB");
}

QString supportDateTime(const QDateTime& at, const QString& languageCode) {
    if (!at.isValid()) return {};  // no time, or one past the calendar: shown as missing
    const QDateTime local = at.toLocalTime();
    if (languageCode == QLatin1String("fa")) {
        const JalaliDate date = jalaliOf(local.date());
        // The digits are replaced last, over the whole text, so that day and time are both
        // converted.
        return _persianDigits(QString::number(date.day) + QLatin1Char(' ') + persianMonths().at(date.month - 1) +
                              QStringLiteral("، ") + local.time().toString(QStringLiteral("HH:mm")));
    }
    return monthDay(local.date(), false) + QLatin1Char(' ') + QLocale().toString(local.time(), QLocale::ShortFormat);
}

QString supportDate(const QDateTime& at, const QString& languageCode) {
    if (!at.isValid()) return {};
    const QDateTime local = at.toLocalTime();
    if (languageCode == QLatin1String("fa")) {
        const JalaliDate date = jalaliOf(local.date());
        // The year is padded with zeros to four digits.
        return _persianDigits(QString::number(date.day) + QLatin1Char(' ') + persianMonths().at(date.month - 1) + QLatin1Char(' ') +
                              QStringLiteral("%1").arg(date.year, 4, 10, QLatin1Char('0')));
    }
    return monthDay(local.date(), true);
}

QString supportStatusLabel(const QString& status) {
    // tr looks the text up at each call, so a label follows the translation installed at that
    // moment.
    if (status == QLatin1String("new")) return SupportTexts::tr("Received");
    if (status == QLatin1String("open")) return SupportTexts::tr("In progress");
    if (status == QLatin1String("waiting_for_customer")) return SupportTexts::tr("Waiting for you");
    if (status == QLatin1String("resolved")) return SupportTexts::tr("Resolved");
    if (status == QLatin1String("closed")) return SupportTexts::tr("Closed");
    // Works on a copy, since replace changes the text in place: "on_hold" becomes "on hold".
    return QString(status).replace(QLatin1Char('_'), QLatin1Char(' '));
}

QString localizedSupportCategoryName(const SupportCategory& category) {
    if (category.key == QLatin1String("account")) return SupportTexts::tr("Account and access");
    if (category.key == QLatin1String("app")) return SupportTexts::tr("App or website");
    if (category.key == QLatin1String("connectivity")) return SupportTexts::tr("Connectivity");
    if (category.key == QLatin1String("device")) return SupportTexts::tr("Device problem");
    if (category.key == QLatin1String("general")) return SupportTexts::tr("General help");
    return category.name;
}
