/*
 * Turns typed decimals into finite doubles and doubles back into text; the functions hold no state
 * and use a point whatever the system locale.
 */
#include "views/qelvo/qelvo_number_text.h"

#include <QRegularExpression>

#include <charconv>
#include <cmath>

// "۱٫۵" becomes "1.5" and gives 1.5; "1,5" gives the same, while "1,000.5" ends up with two points
// and gives none.
std::optional<double> QelvoNumberText::parse(const QString& text) {
    QString typed = text.trimmed();
    for (QChar& c : typed) {
        const char16_t u = c.unicode();
        if (u >= 0x06F0 && u <= 0x06F9) c = QChar(u'0' + (u - 0x06F0));
        else if (u >= 0x0660 && u <= 0x0669) c = QChar(u'0' + (u - 0x0660));
        else if (u == 0x066B || u == u',') c = QChar(u'.');
    }
    // Plain decimals only: a general number reader would take "inf", "1e400" or "0x1p3".
    static const QRegularExpression plain(QStringLiteral("^(\\d+\\.?\\d*|\\.\\d+)\\z"));
    if (!plain.match(typed).hasMatch()) return std::nullopt;
    bool ok = false;
    const double value = typed.toDouble(&ok);
    // A run of 400 digits passes the pattern but overflows a double, so it is refused here.
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

QString QelvoNumberText::shortest(double number) {
    if (!std::isfinite(number)) return QStringLiteral("—");
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    QString written = QString::fromLatin1(buffer, int(result.ptr - buffer));
    // A form such as 1e+20 is left alone, since ".0" after the exponent would break it.
    if (!written.contains(QLatin1Char('.')) && !written.contains(QLatin1Char('e'))) written += QStringLiteral(".0");
    return written;
}

QString QelvoNumberText::twoDecimals(double number) { return QString::number(number, 'f', 2); }
