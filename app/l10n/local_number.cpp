/*
 * Writes numbers as screen text in the digits of the app's current language. The locale is built
 * afresh from l10n() whenever a number is formatted, so a language switch shows in the next call,
 * while text made earlier stays as it was. The clock, percent and badge forms add their zero or
 * sign around localNumber.
 */
#include "l10n/local_number.h"

#include "l10n/app_localizations.h"
#include "utils/bidi_isolate.h"

#include <QLocale>

#include <limits>

namespace detail_local_number {

QLocale appLocale() {
    QLocale locale(l10n().localeName());
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

}  // namespace detail_local_number

QString localNumber(qint64 number) { return detail_local_number::appLocale().toString(number); }

QString localFixed(double number, int decimals) { return detail_local_number::appLocale().toString(number, 'f', decimals); }

QString localShortest(double number) {
    return detail_local_number::appLocale().toString(number, 'g', QLocale::FloatingPointShortest);
}

QString localOneBased(qint64 index) {
    const QLocale locale = detail_local_number::appLocale();
    if (index < std::numeric_limits<qint64>::max()) return locale.toString(index + 1);
    // One added to the largest qint64 would overflow, undefined for a signed type, so this sum is
    // unsigned.
    return locale.toString(static_cast<qulonglong>(index) + 1);
}

QString localTwoDigits(qint64 number) {
    // The zero is formatted too, so both digits share one script; -5 gets no leading zero.
    return number >= 0 && number < 10 ? localNumber(0) + localNumber(number) : localNumber(number);
}

QString localPercent(qint64 number) {
    // QLocale's name carries a country, "fa_IR" for "fa"; the part before the underscore is
    // compared.
    const QString language = QLocale(l10n().localeName()).name().section(QLatin1Char('_'), 0, 0);
    if (language == QLatin1String("fa") || language == QLatin1String("ar")) return localNumber(number) + QChar(0x066A);
    if (language == QLatin1String("de")) return localNumber(number) + QChar(0x00A0) + QLatin1Char('%');
    return localNumber(number) + QLatin1Char('%');
}

QString unreadBadgeText(qint64 unread) {
    if (unread <= 0) return {};
    // Right to left, "99+" is isolated so its sign stays after the number.
    if (unread > 99) return QGuiApplication::isRightToLeft() ? ltrIsolate(localNumber(99) + QLatin1Char('+')) : QStringLiteral("99+");
    return localNumber(unread);
}
