#pragma once

#include "platform/json.h"

#include <QString>

#include <optional>

// One SIM user of a module: a phone number allowed to use the module's SIM functions (SMS and calls).
struct SimUserM {
    std::optional<QString> ph;    // phone number, "ph"
    std::optional<QString> name;  // the user's name, "n"

    // "ph" and "n" must each be absent, null or a text (else FormatError naming the key).
    static SimUserM fromMap(const Json& map);

    // {"ph": the digits of the phone, "n": the trimmed name unless blank}. A phone without a single
    // digit is refused with PhoneNumberError: the user would otherwise vanish from the list the
    // module receives without anyone noticing.
    Json toMap() const;

    SimUserM copyWith(std::optional<QString> newName, QString phone) const;

    // The digits of `text` (ASCII, Persian and Arabic-Indic digits, as ASCII), nothing else; none
    // gives the empty text.
    static QString _normalizeDigits(const std::optional<QString>& text);

    bool operator==(const SimUserM&) const = default;
};

size_t qHash(const SimUserM& user, size_t seed = 0);
