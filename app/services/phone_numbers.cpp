#include "services/phone_numbers.h"

#include "services/phone_number_layer.h"
#include "utils/log_a.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QLocale>

#include <algorithm>
#include <string>

#include <dlfcn.h>

// Linked into the test programs; the application library finds it as a library of its own instead.
extern "C" const PhoneNumberLayer* ivraPhoneNumberLayer() __attribute__((weak));

namespace detail_phone_numbers {

// The folder of the library this code is in (the application library's "data").
QString ownFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&ownFolder), &info) == 0 || !info.dli_fname) return {};
    const QFileInfo file(QFile::decodeName(info.dli_fname));
    return file.isAbsolute() ? file.absolutePath() : QString();
}

const PhoneNumberLayer* layer() {
    static const PhoneNumberLayer* loaded = [] {
        if (ivraPhoneNumberLayer) return ivraPhoneNumberLayer();
        return PhoneNumbers::loadLayer(ownFolder());
    }();
    return loaded;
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
std::optional<PhoneNumberLayer::Parsed> parse(const QString& text, const QString& region) {
    const PhoneNumberLayer* numbers = layer();
    PhoneNumberLayer::Parsed parsed;
    if (!numbers || !numbers->parse(text.toStdString(), region.toStdString(), &parsed)) return std::nullopt;
    return parsed;
}

int countryCodeOf(const QString& isoCode) {
    const PhoneNumberLayer* numbers = layer();
    return numbers ? numbers->countryCodeForRegion(isoCode.toUpper().toStdString()) : 0;
}

}  // namespace detail_phone_numbers

const PhoneNumberLayer* PhoneNumbers::loadLayer(const QString& folder) {
    if (folder.isEmpty()) {
        LogA::e(QStringLiteral("Phone numbers"), QStringLiteral("the folder of the application library is unknown"));
        return nullptr;
    }
    // An absolute path inside the application's own folder: never a library from the working folder.
    QLibrary library(QDir(folder).absoluteFilePath(QString::fromLatin1(kPhoneNumberLayerFile)));
    // Never unloaded: the number library keeps objects of its own until the process ends.
    using Entry = const PhoneNumberLayer* (*)();
    const auto entry = reinterpret_cast<Entry>(library.resolve(kPhoneNumberLayerEntry));
    if (!entry) {
        LogA::e(QStringLiteral("Phone numbers"), QStringLiteral("cannot load the phone number library: ") + library.errorString());
        return nullptr;
    }
    return entry();
}

QString PhoneNumbers::asciiDigits(QStringView text) {
    QString digits;
    for (const QChar c : text)
        if (c.isDigit()) digits.append(QChar(u'0' + c.digitValue()));
    return digits;
}

QString PhoneNumbers::dialCodeOf(const QString& isoCode) {
    const int code = detail_phone_numbers::countryCodeOf(isoCode);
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
    const std::optional<PhoneNumberLayer::Parsed> parsed = parse(form, isoCode.toUpper());
    if (!parsed) return value;
    value.international = QString::fromStdString(parsed->e164);
    value.valid = parsed->valid;
    return value;
}

std::optional<QString> PhoneNumbers::regionOf(const QString& international, const QString& hint) {
    using namespace detail_phone_numbers;
    const QString form = internationalForm(international);
    if (!form.startsWith(QLatin1Char('+'))) return std::nullopt;
    const std::optional<PhoneNumberLayer::Parsed> parsed = parse(form, hint.toUpper());
    if (!parsed) return std::nullopt;
    QString region;
    if (parsed->valid) {
        region = QString::fromStdString(parsed->region);
    } else if (countryCodeOf(hint) == parsed->countryCode) {
        // Still being typed: a country that shares the dial code stays chosen.
        region = hint.toUpper();
    } else {
        region = QString::fromStdString(layer()->regionForCountryCode(parsed->countryCode));
    }
    if (region.isEmpty() || region == QLatin1String("001") || region == QLatin1String("ZZ")) return std::nullopt;
    return region;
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
    const PhoneNumberLayer* numbers = detail_phone_numbers::layer();
    if (!numbers) return {};
    const std::vector<std::string> regions = numbers->supportedRegions();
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
