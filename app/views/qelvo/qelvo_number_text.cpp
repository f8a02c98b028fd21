#include "views/qelvo/qelvo_number_text.h"

#include "models/legacy_controller_forms.h"

#include <charconv>
#include <cmath>

std::optional<double> QelvoNumberText::parse(const QString& text) {
    QString typed = text;
    typed.replace(QLatin1Char(','), QLatin1Char('.'));
    return parseLegacyNumber(typed);
}

QString QelvoNumberText::shortest(double number) {
    if (!std::isfinite(number)) return QStringLiteral("—");
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    QString written = QString::fromLatin1(buffer, int(result.ptr - buffer));
    if (!written.contains(QLatin1Char('.')) && !written.contains(QLatin1Char('e'))) written += QStringLiteral(".0");
    return written;
}

QString QelvoNumberText::twoDecimals(double number) { return QString::number(number, 'f', 2); }
