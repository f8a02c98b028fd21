/*
 * Turns the typed values of the automatic-control form back into relays, and converts between
 * numbers and their text. legacyRelaysFromForm looks values up under the names made by the field
 * functions, so the form has to be filled under those same names. Typed text passes through
 * parseLegacyNumber, and whatever it can't read counts as nothing entered, leaving the relay's
 * current value in place. Only a wrong kind of value in a mode field stops the whole conversion.
 */
#include "models/legacy_controller_forms.h"

#include "models/phone_digits.h"
#include "platform/checked_number.h"
#include "platform/errors.h"

#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <string>

namespace detail_legacy_controller_forms {

// A number taken as a real, a text through parseLegacyNumber; anything else none.
std::optional<double> numberOf(const LegacyFormValue* value) {
    if (!value) return std::nullopt;
    if (const double* number = std::get_if<double>(value)) return *number;
    if (const QString* text = std::get_if<QString>(value)) return parseLegacyNumber(*text);
    return std::nullopt;
}

}  // namespace detail_legacy_controller_forms

QString legacyAutoModeField(qsizetype k) { return QStringLiteral("rc:ac") + QString::number(k); }
QString legacyAutoThresholdField(qsizetype k) { return QStringLiteral("rc:thr") + QString::number(k); }
QString legacyAutoHysteresisField(qsizetype k) { return QStringLiteral("rc:hys") + QString::number(k); }
QString legacyAutoOnDelayField(qsizetype k) { return QStringLiteral("rc:d") + QString::number(k); }

std::optional<double> parseLegacyNumber(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    QString ascii = PhoneDigits::withAsciiDigits(text->trimmed());
    // The separator must become a point before the match, because the pattern knows no other:
    // "۱۲٫۵" turns into 12.5.
    ascii.replace(QChar(0x066B), u'.');
    static const QRegularExpression decimal(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?\\z"));
    if (!decimal.match(ascii).hasMatch()) return std::nullopt;
    bool ok = false;
    const double number = ascii.toDouble(&ok);
    // Text such as "1e999" fits the pattern but overflows, and ends here as none.
    if (!ok || !std::isfinite(number)) return std::nullopt;
    return number;
}

std::optional<qint64> parseLegacyInt(const std::optional<QString>& text) {
    const std::optional<double> number = parseLegacyNumber(text);
    // The value decides, not the spelling: "1e3" gives 1000.
    if (!number || std::trunc(*number) != *number) return std::nullopt;
    return truncatedInt(*number);
}

QString formatLegacyNumber(double x) {
    char buffer[64];
    // The shortest form of a double takes at most 24 characters, so the buffer can't run out and
    // the error code needs no check.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, x);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    if (text.endsWith(QLatin1String(".0"))) text.chop(2);
    return text;
}

QList<AutoCont_t> legacyAutoModes(bool humidity, bool waterLevel, bool temperature) {
    QList<AutoCont_t> modes = {AutoCont_t::OFF};
    if (waterLevel) modes.append(AutoCont_t::WLM);
    if (temperature) modes.append(AutoCont_t::TEMP);
    if (humidity) modes.append(AutoCont_t::HUMID);
    return modes;
}

QList<RelayM> legacyRelaysFromForm(const std::optional<QList<RelayM>>& relays, qsizetype count,
                                   const LegacyFormValues& form) {
    using detail_legacy_controller_forms::numberOf;
    const auto field = [&](const QString& name) -> const LegacyFormValue* {
        const auto found = form.constFind(name);
        return found == form.cend() ? nullptr : &*found;
    };
    QList<RelayM> result;
    for (qsizetype k = 0; k < count; ++k) {
        // Starting from the current relay carries over the fields that the form doesn't show.
        RelayM relay = relays && k < relays->size() ? (*relays)[k] : RelayM();
        if (const LegacyFormValue* mode = field(legacyAutoModeField(k)); mode && !std::holds_alternative<std::monostate>(*mode)) {
            const AutoCont_t* chosen = std::get_if<AutoCont_t>(mode);
            if (!chosen) throw FormatError(legacyAutoModeField(k).toStdString());
            relay.ac = *chosen;
        }
        // Emptied or unreadable text gives no number, so it keeps the old threshold and does not
        // clear it.
        if (const std::optional<double> threshold = numberOf(field(legacyAutoThresholdField(k)))) relay.thr = threshold;
        if (const std::optional<double> hysteresis = numberOf(field(legacyAutoHysteresisField(k)))) relay.hys = hysteresis;
        if (const std::optional<double> delay = numberOf(field(legacyAutoOnDelayField(k))))
            if (const std::optional<qint64> whole = roundedInt(*delay)) relay.d = whole;  // halves away from zero
        result.append(relay);
    }
    return result;
}
