#pragma once

// The offline guess of the user's country for the phone field's first country: the platform's
// preferred locales and the current UTC offset vote, nothing else (no network, no location).

#include "platform/task.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <optional>

class CountryDetectorService {
public:
    // A two-letter upper-case country code, or none when no source gives one. Never fails.
    static Task<std::optional<QString>> detectCountryCode();
    // The vote over given sources: the locale's answer weighs 1.0, the time zone's 1.3.
    static std::optional<QString> detectCountryCode(const QStringList& preferredLocales, const QString& primaryLocale,
                                                    int utcOffsetMinutes);

    // The country of the first preferred platform locale that has a valid one, else that of the
    // primary locale.
    static std::optional<QString> _detectFromLocales();
    static std::optional<QString> _detectFromLocales(const QStringList& preferredLocales, const QString& primaryLocale);
    // The country of the current UTC offset (daylight-saving time included) in the offset table.
    static std::optional<QString> _detectFromTimeZone();
    static std::optional<QString> _detectFromTimeZone(int utcOffsetMinutes);
    // Trimmed and upper-cased when it is two letters A-Z; none otherwise.
    static std::optional<QString> _normalizeCountryCode(const std::optional<QString>& code);
    static const QRegularExpression& _countryCodePattern();

    // The country part of a locale name as the platform spells it ("en-US", "de_DE.UTF-8",
    // "zh-Hant-TW"); none without one.
    static std::optional<QString> countryOfLocale(const QString& locale);
    // What the platform gives: its preferred locales, its primary locale, the current offset.
    static QStringList platformPreferredLocales();
    static QString platformPrimaryLocale();
    static int platformUtcOffsetMinutes();
};
