/*
 * Brings phone numbers written in ASCII, Persian or Arabic-Indic digits to ASCII digits. Both
 * conversions rely on asciiDigit and take its 0 as "not a digit".
 */
#include "models/phone_digits.h"

char PhoneDigits::asciiDigit(QChar c) {
    const char16_t code = c.unicode();
    if (code >= u'0' && code <= u'9') return static_cast<char>(code);
    // The offset within the block is the digit's value: U+06F5 lies 5 past U+06F0 and becomes '5'.
    if (code >= 0x06F0 && code <= 0x06F9) return static_cast<char>('0' + (code - 0x06F0));
    if (code >= 0x0660 && code <= 0x0669) return static_cast<char>('0' + (code - 0x0660));
    return 0;
}

QString PhoneDigits::digitsOf(const QString& text) {
    QString digits;
    digits.reserve(text.size());
    for (const QChar c : text) {
        // A zero digit arrives as the character '0', which is not 0, so it passes this test and is
        // kept.
        if (const char digit = asciiDigit(c)) digits.append(QLatin1Char(digit));
    }
    return digits;
}

QString PhoneDigits::withAsciiDigits(const QString& text) {
    QString result = text;
    for (QChar& c : result) {
        if (const char digit = asciiDigit(c)) c = QLatin1Char(digit);
    }
    return result;
}

QString PhoneDigits::noDigitsMessage(const QString& number) {
    if (number.trimmed().isEmpty()) return tr("A phone number is empty. Enter its digits or remove it.");
    return tr("The phone number \"%1\" has no digits. Enter its digits or remove it.").arg(number);
}
