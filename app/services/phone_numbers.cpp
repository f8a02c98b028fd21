#include "services/phone_numbers.h"

#include <phonenumbers/logger.h>
#include <phonenumbers/phonenumber.pb.h>
#include <phonenumbers/phonenumberutil.h>

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <set>
#include <string>

namespace detail_phone_numbers {

using i18n::phonenumbers::PhoneNumber;
using i18n::phonenumbers::PhoneNumberUtil;

PhoneNumberUtil& util() {
    static PhoneNumberUtil* instance = [] {
        PhoneNumberUtil* made = PhoneNumberUtil::GetInstance();
        // The library's own messages name the numbers it failed on: keep them out of stderr.
        made->SetLogger(new i18n::phonenumbers::NullLogger());
        return made;
    }();
    return *instance;
}

// The text reduced to "+" and ASCII digits, with a leading "00" read as "+".
QString internationalForm(const QString& text) {
    const QString trimmed = text.trimmed();
    const bool plus = trimmed.startsWith(QLatin1Char('+'));
    QString digits = PhoneNumbers::asciiDigits(trimmed);
    if (plus) return QLatin1Char('+') + digits;
    if (digits.startsWith(QLatin1String("00"))) return QLatin1Char('+') + digits.mid(2);
    return digits;
}

// Parses and runs the validity test; none when the library cannot read the text at all.
std::optional<PhoneNumber> parse(const QString& text, const QString& region, bool* valid) {
    PhoneNumber parsed;
    if (util().Parse(text.toStdString(), region.toStdString(), &parsed) != PhoneNumberUtil::NO_PARSING_ERROR)
        return std::nullopt;
    *valid = util().IsValidNumber(parsed);
    return parsed;
}

}  // namespace detail_phone_numbers

QString PhoneNumbers::asciiDigits(QStringView text) {
    QString digits;
    for (const QChar c : text)
        if (c.isDigit()) digits.append(QChar(u'0' + c.digitValue()));
    return digits;
}

QString PhoneNumbers::dialCodeOf(const QString& isoCode) {
    const int code = detail_phone_numbers::util().GetCountryCodeForRegion(isoCode.toUpper().toStdString());
    return code > 0 ? QLatin1Char('+') + QString::number(code) : QString();
}

PhoneNumberValue PhoneNumbers::read(const QString& text, const QString& isoCode) {
    using namespace detail_phone_numbers;
    PhoneNumberValue value;
    value.isoCode = isoCode;
    value.dialCode = dialCodeOf(isoCode);
    value.number = asciiDigits(text);
    const QString form = internationalForm(text);
    if (form.isEmpty() || form == QLatin1String("+")) return value;
    bool valid = false;
    const std::optional<PhoneNumber> parsed = parse(form, isoCode.toUpper(), &valid);
    if (!parsed) return value;
    std::string e164;
    util().Format(*parsed, PhoneNumberUtil::E164, &e164);
    value.international = QString::fromStdString(e164);
    value.valid = valid;
    return value;
}

std::optional<QString> PhoneNumbers::regionOf(const QString& international, const QString& hint) {
    using namespace detail_phone_numbers;
    const QString form = internationalForm(international);
    if (!form.startsWith(QLatin1Char('+'))) return std::nullopt;
    bool valid = false;
    const std::optional<PhoneNumber> parsed = parse(form, hint.toUpper(), &valid);
    if (!parsed) return std::nullopt;
    std::string region;
    if (valid) {
        util().GetRegionCodeForNumber(*parsed, &region);
    } else if (util().GetCountryCodeForRegion(hint.toUpper().toStdString()) == parsed->country_code()) {
        // Still being typed: a country that shares the dial code stays chosen.
        region = hint.toUpper().toStdString();
    } else {
        util().GetRegionCodeForCountryCode(parsed->country_code(), &region);
    }
    if (region.empty() || region == PhoneNumberUtil::kRegionCodeForNonGeoEntity || region == "ZZ") return std::nullopt;
    return QString::fromStdString(region);
}

QString PhoneNumbers::countryName(const QString& isoCode) {
    const QLocale::Territory territory = QLocale::codeToTerritory(isoCode);
    if (territory == QLocale::AnyTerritory) return isoCode;
    // A locale of the app's language in that country names it in that language where Qt knows it.
    const QLocale here(QLocale().language(), territory);
    const bool known = here.language() == QLocale().language() && here.territory() == territory;
    const QString native = known ? here.nativeTerritoryName() : QString();
    return native.isEmpty() ? QLocale::territoryToString(territory) : native;
}

QList<PhoneCountry> PhoneNumbers::countries() {
    std::set<std::string> regions;
    detail_phone_numbers::util().GetSupportedRegions(&regions);
    QList<PhoneCountry> list;
    list.reserve(static_cast<qsizetype>(regions.size()));
    for (const std::string& region : regions) {
        const QString iso = QString::fromStdString(region);
        list.append({iso, dialCodeOf(iso), countryName(iso)});
    }
    QCollator collator;
    std::sort(list.begin(), list.end(),
              [&collator](const PhoneCountry& a, const PhoneCountry& b) { return collator.compare(a.name, b.name) < 0; });
    return list;
}
