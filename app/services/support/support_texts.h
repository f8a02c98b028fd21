#pragma once

// How the support screens show sizes, dates, ticket states and categories, in the app's languages.

#include "services/support_records.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QString>

class SupportTexts {
    Q_DECLARE_TR_FUNCTIONS(SupportTexts)
};

// "1023 B", "1.5 KB", "1.0 MB": the unit changes once the rounded figure reaches 1024.0.
QString supportFormatBytes(qint64 bytes);
// Persian ("fa"): Jalali day, month name, "،" and the 24-hour time, in Persian digits. Otherwise the
// abbreviated month and day followed by the locale's hour and minute, in the default locale. An
// invalid time (Instant::toLocalDateTime of one past the calendar) gives an empty text, as does
// supportDate.
QString supportDateTime(const QDateTime& at, const QString& languageCode);
// Persian: Jalali day, month name and year in Persian digits. Otherwise year, abbreviated month and
// day in the default locale.
QString supportDate(const QDateTime& at, const QString& languageCode);
// "Received", "In progress", …; an unknown status with its underscores as blanks.
QString supportStatusLabel(const QString& status);
// The app's name of a known category key, else the name the support configuration gives.
QString localizedSupportCategoryName(const SupportCategory& category);
// ASCII digits turned into Extended Arabic-Indic digits (U+06F0 to U+06F9).
QString _persianDigits(const QString& text);
