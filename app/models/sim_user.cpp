/*
 * Holds a SIM user as read and cleans it only on writing: fromMap keeps the phone text untouched,
 * and toMap reduces it to digits and trims the name.
 */
#include "models/sim_user.h"

#include "models/phone_digits.h"
#include "models/record_fields.h"
#include "platform/json_read.h"

SimUserM SimUserM::fromMap(const Json& map) {
    SimUserM user;
    user.ph = readText(map, "ph");
    user.name = readText(map, "n");
    return user;
}

Json SimUserM::toMap() const {
    const QString digits = _normalizeDigits(ph);
    if (digits.isEmpty()) throw PhoneNumberError(PhoneDigits::noDigitsMessage(ph.value_or(QString())).toStdString());
    Json map = Json::object();
    map["ph"] = digits;
    if (name && !name->trimmed().isEmpty()) map["n"] = name->trimmed();
    return map;
}

SimUserM SimUserM::copyWith(std::optional<QString> newName, QString phone) const {
    SimUserM copy;
    copy.ph = std::move(phone);
    // No new name means "keep the old one", so a name is cleared by passing an empty text, which
    // toMap then leaves out.
    copy.name = newName ? std::move(newName) : name;
    return copy;
}

QString SimUserM::_normalizeDigits(const std::optional<QString>& text) {
    return text ? PhoneDigits::digitsOf(*text) : QString();
}

size_t qHash(const SimUserM& user, size_t seed) {
    // Hashes the same raw fields that operator== compares, so equal users hash alike. "0912 345"
    // and "0912345" count as different users although both are written as the same digits.
    return record_fields::hashFields(std::tie(user.ph, user.name), seed);
}
