#pragma once

#include "platform/errors.h"

#include <QCoreApplication>
#include <QString>

// Phone numbers as the modules and the cloud compare them: decimal digits only. Persian (U+06F0 to
// U+06F9) and Arabic-Indic (U+0660 to U+0669) digits count as the ASCII digits of the same value, so a
// number typed on a Persian or Arabic keyboard keeps its digits.
class PhoneDigits {
    Q_DECLARE_TR_FUNCTIONS(PhoneDigits)

public:
    // The ASCII digit of `c` when it is a decimal digit of one of the three scripts, else 0.
    static char asciiDigit(QChar c);
    // Every digit of `text` as an ASCII digit, in order; everything else removed.
    static QString digitsOf(const QString& text);
    // `text` with Persian and Arabic-Indic digits replaced by ASCII ones; other characters kept.
    static QString withAsciiDigits(const QString& text);

    // The message a number without a single digit is refused with (in the current language).
    static QString noDigitsMessage(const QString& number);
};

// A phone number that holds no digit at all, refused where it would otherwise vanish on its way to
// the module. what() is the message in the current language, as the user should see it.
class PhoneNumberError : public AppError {
public:
    using AppError::AppError;
};
