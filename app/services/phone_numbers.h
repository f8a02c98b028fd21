#pragma once

// Phone numbers over libphonenumber: what the international phone input of the sign-in screen
// reports (country, dial code, international form, validity), the region of a typed international
// number and the list of countries its picker offers. The library is reached through its own layer
// (services/phone_number_layer.h), loaded when a number is first read.

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

struct PhoneNumberLayer;

// The phone input's number value: the country chosen in its picker and what the field holds.
struct PhoneNumberValue {
    QString isoCode;                       // ISO 3166-1 alpha-2, "US"
    QString dialCode;                      // "+1"; empty for a code the library does not know
    QString number;                        // the national digits as typed (ASCII digits only)
    std::optional<QString> international;  // E.164 ("+15550000001") when the text parses as a number
    bool valid = false;                    // the library's validity test of the parsed number

    bool operator==(const PhoneNumberValue&) const = default;
};

// One country of the picker.
struct PhoneCountry {
    QString isoCode;
    QString dialCode;
    QString name;  // in the language the app runs in, else the English name
};

namespace PhoneNumbers {

// Every digit of `text`, in any script, as an ASCII digit; everything else dropped.
QString asciiDigits(QStringView text);
// "+" and the dial code of a country ("+98" for "IR"); empty for a code the library does not know.
QString dialCodeOf(const QString& isoCode);
// Reads the field's text with the picker's country as the default region. A leading "+" or "00"
// makes the text an international number whatever the country.
PhoneNumberValue read(const QString& text, const QString& isoCode);
// The country of an international number ("+..."), with `hint` deciding between the countries that
// share a dial code while the number is still incomplete; none when it does not parse.
std::optional<QString> regionOf(const QString& international, const QString& hint);
// The countries the library knows, sorted by name in the app's language.
QList<PhoneCountry> countries();
// The name of a country in the app's language.
QString countryName(const QString& isoCode);
// The layer's library in `folder`, loaded and never unloaded; none (and an error logged) when it is
// missing or broken, and then no number reads and no country is offered.
const PhoneNumberLayer* loadLayer(const QString& folder);

}  // namespace PhoneNumbers
