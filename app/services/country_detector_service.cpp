/*
 * Turns locale names and a UTC offset into one country code by a weighted vote. The coroutine
 * detectCountryCode() collects the platform's values and hands them to the overload that takes
 * them as arguments, which gets one candidate from the locales and one from the offset table and
 * adds up the weights per code. Candidates pass through _normalizeCountryCode(), so a result is
 * two letters A-Z or none. No state is kept beyond the constant tables and the pattern, built on
 * first use.
 */
#include "services/country_detector_service.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace detail_country_detector_service {

// Whole-minute UTC offsets and the country they most likely mean.
const QHash<int, QString>& timeZoneTable() {
    // An offset shared by several countries has one entry, and an offset missing here, such as
    // 180, gives no vote, so the locale's answer then stands alone.
    static const QHash<int, QString> table = {
        {-720, "US"}, {-660, "AS"}, {-600, "US"}, {-570, "PF"}, {-540, "US"}, {-480, "US"}, {-420, "US"},
        {-360, "US"}, {-300, "US"}, {-270, "VE"}, {-240, "BR"}, {-210, "CA"}, {-180, "AR"}, {-120, "BR"},
        {-60, "CV"},  {0, "GB"},    {60, "FR"},   {120, "GR"},  {210, "IR"},  {240, "AE"},  {270, "AF"},
        {300, "PK"},  {330, "IN"},  {345, "NP"},  {360, "BD"},  {390, "MM"},  {420, "TH"},  {480, "CN"},
        {525, "AU"},  {540, "JP"},  {570, "AU"},  {600, "AU"},  {630, "AU"},  {660, "SB"},  {720, "NZ"},
        {765, "NZ"},  {780, "FJ"},  {840, "KI"},
    };
    return table;
}

// Country codes that were withdrawn, as platforms may still report them.
QString replaceLegacy(const QString& code) {
    static const QHash<QString, QString> legacy = {{"BU", "MM"}, {"DD", "DE"}, {"FX", "FR"},
                                                   {"TP", "TL"}, {"YD", "YE"}, {"ZR", "CD"}};
    return legacy.value(code, code);
}

std::optional<QString> localeVote(const QString& locale) {
    std::optional<QString> country = CountryDetectorService::countryOfLocale(locale);
    if (country) country = replaceLegacy(*country);  // as the platform spells it, letter case included
    return CountryDetectorService::_normalizeCountryCode(country);
}

}  // namespace detail_country_detector_service

const QRegularExpression& CountryDetectorService::_countryCodePattern() {
    // \z matches at the very end of the text, whereas $ would also accept a trailing newline.
    static const QRegularExpression pattern(QStringLiteral("^[A-Z]{2}\\z"));
    return pattern;
}

std::optional<QString> CountryDetectorService::_normalizeCountryCode(const std::optional<QString>& code) {
    if (!code) return std::nullopt;
    // Trimming and upper-casing come before the match because the pattern knows capitals alone: "
    // us " becomes "US", while "419" or an empty text is refused.
    const QString normalized = code->trimmed().toUpper();
    if (!_countryCodePattern().match(normalized).hasMatch()) return std::nullopt;
    return normalized;
}

// Walks the parts after the language: "zh-Hant-TW" skips "Hant" for its length at index 1 and
// returns "TW", while "C" has no second part and gives none. An unfitting part in the region's
// place ends the search.
std::optional<QString> CountryDetectorService::countryOfLocale(const QString& locale) {
    // Encoding (".UTF-8") and modifier ("@euro") are not part of the name.
    QString name = locale.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    name.replace(QLatin1Char('_'), QLatin1Char('-'));
    const QStringList parts = name.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    // language, then an optional four-letter script, then the region.
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString& part = parts[i];
        if (i == 1 && part.size() == 4) continue;
        // A region such as the 419 of "es-419" is a UN area, not a country. It is returned here as
        // spelled and refused later by _normalizeCountryCode().
        if (part.size() == 2 || (part.size() == 3 && part.front().isDigit())) return part;
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<QString> CountryDetectorService::_detectFromLocales(const QStringList& preferredLocales,
                                                                  const QString& primaryLocale) {
    // List order is preference order: with "es-419" then "en-US", the first gives no valid code
    // and the second returns "US".
    for (const QString& locale : preferredLocales)
        if (std::optional<QString> code = detail_country_detector_service::localeVote(locale)) return code;
    return detail_country_detector_service::localeVote(primaryLocale);
}

std::optional<QString> CountryDetectorService::_detectFromLocales() {
    return _detectFromLocales(platformPreferredLocales(), platformPrimaryLocale());
}

std::optional<QString> CountryDetectorService::_detectFromTimeZone(int utcOffsetMinutes) {
    const auto& table = detail_country_detector_service::timeZoneTable();
    const auto found = table.constFind(utcOffsetMinutes);
    if (found == table.constEnd()) return std::nullopt;
    return _normalizeCountryCode(*found);
}

std::optional<QString> CountryDetectorService::_detectFromTimeZone() { return _detectFromTimeZone(platformUtcOffsetMinutes()); }

// The time zone outweighs the locale when they disagree: "en-CA" at offset -300 gives CA 1.0 and
// US 1.3, so US wins. When they agree the code gets 2.3, and a source without an answer adds
// nothing.
std::optional<QString> CountryDetectorService::detectCountryCode(const QStringList& preferredLocales,
                                                                 const QString& primaryLocale, int utcOffsetMinutes) {
    struct Tally {
        QString code;
        double total = 0;
        int firstSource = 0;
    };
    QList<Tally> tallies;  // in the order codes were first entered
    const auto vote = [&tallies](const std::optional<QString>& raw, double weight, int source) {
        const std::optional<QString> code = _normalizeCountryCode(raw);
        if (!code) return;
        for (Tally& tally : tallies) {
            if (tally.code != *code) continue;
            tally.total += weight;
            tally.firstSource = std::min(tally.firstSource, source);
            return;
        }
        tallies.append({*code, weight, source});
    };
    vote(_detectFromLocales(preferredLocales, primaryLocale), 1.0, 0);
    vote(_detectFromTimeZone(utcOffsetMinutes), 1.3, 1);
    if (tallies.isEmpty()) return std::nullopt;

    // Totals are sums of doubles, so a difference up to this counts as a tie, which goes to the
    // code backed by the lower source number, the locale before the time zone.
    constexpr double epsilon = 0.0001;
    double bestScore = -1.0;
    int bestSource = 9999;
    std::optional<QString> best;
    for (const Tally& tally : tallies) {
        if (tally.total > bestScore + epsilon) {
            best = tally.code;
            bestScore = tally.total;
            bestSource = tally.firstSource;
        } else if (std::abs(tally.total - bestScore) <= epsilon && tally.firstSource < bestSource) {
            best = tally.code;
            bestSource = tally.firstSource;
        }
    }
    return best;
}

Task<std::optional<QString>> CountryDetectorService::detectCountryCode() {
    try {
        // The platform is read inside the try as well, so a standard exception from there also
        // ends in none.
        co_return detectCountryCode(platformPreferredLocales(), platformPrimaryLocale(), platformUtcOffsetMinutes());
    } catch (const std::exception&) {
        co_return std::nullopt;  // a guess never fails
    }
}

QStringList CountryDetectorService::platformPreferredLocales() { return QLocale::system().uiLanguages(); }

QString CountryDetectorService::platformPrimaryLocale() { return QLocale::system().name(); }

int CountryDetectorService::platformUtcOffsetMinutes() {
    // Seconds to whole minutes, truncated towards zero.
    return QDateTime::currentDateTime().offsetFromUtc() / 60;
}
