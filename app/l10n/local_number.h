#pragma once

#include <QString>
#include <QtGlobal>

#include <concepts>

// A whole number as the app's language writes it: Persian digits in Persian, Arabic digits in Arabic,
// Latin digits in English and German. No group separator, so a count, an id or a year stays one run
// of digits. Every number a screen shows inside a text takes this (a plural text takes "%Ln").
QString localNumber(qint64 number);
// A fraction would be cut without a word: a decimal number chooses its own form first.
template <std::floating_point T>
QString localNumber(T) = delete;

// A decimal number with exactly `decimals` places, in the language's digits and decimal sign ("25.0",
// "۲۵٫۰", "٢٥٫٠"), without a group separator: a reading or a value a screen shows with its fraction.
QString localFixed(double number, int decimals);
// A decimal number in its shortest form ("25", "25.5", "۲۵٫۵"), in the language's digits and sign.
QString localShortest(double number);

// The same for index + 1 (a zero-based index shown counted from one), exact for every index: the
// largest gives 9223372036854775808 in the language's digits.
QString localOneBased(qint64 index);

// At least two digits, a leading zero below ten ("06", "۰۶"): hours, minutes and seconds of a clock.
QString localTwoDigits(qint64 number);

// A whole percentage as the language writes it: "80%" in English, "80 %" (no break) in German, "۸۰٪"
// in Persian and "٨٠٪" in Arabic (the Arabic percent sign). Every percentage a screen shows takes this.
QString localPercent(qint64 number);

// An unread count on a badge: nothing below one, the count up to 99, "99+" from 100 on, in the
// language's digits (right to left, "99+" keeps its order).
QString unreadBadgeText(qint64 unread);
