/*
 * Turns account JSON into a UserModel and back, and gives the model its session test, log text and
 * hash. Reading is tolerant of types, with numbers and flags becoming text, while writing puts out
 * every key with null for an absent value, which reads back as absent.
 */
#include "services/user_model.h"

#include "l10n/app_language.h"
#include "platform/errors.h"

#include <QHash>

#include <nlohmann/json.hpp>

namespace detail_user_model {

// The text form of a value: a text as it is, a number as its JSON text, a flag as true/false.
std::optional<QString> textForm(const Json& map, const char* key) {
    // A missing key and an explicit null both give none, so callers need not tell them apart.
    const auto it = map.find(key);
    if (it == map.end() || it->is_null()) return std::nullopt;
    if (it->is_string()) return QString::fromStdString(it->get_ref<const std::string&>());
    return QString::fromUtf8(printJson(*it));
}

Json orNull(const std::optional<QString>& text) { return text ? Json(*text) : Json(); }

QString shown(const std::optional<QString>& text) { return text.value_or(QStringLiteral("null")); }

}  // namespace detail_user_model

std::optional<UserModel> UserModel::fromMap(const Json& map) {
    using detail_user_model::textForm;
    if (!map.is_object()) return std::nullopt;
    UserModel user;
    // A null "_id" falls through to "id": {"_id": null, "id": 42} gives "42". An empty text in
    // "_id" does not.
    user.uid = map.contains("_id") && !map["_id"].is_null() ? textForm(map, "_id") : textForm(map, "id");
    // The first name that is not blank wins: "  " in "displayName" and " Ada " in "name" give
    // "Ada".
    for (const char* key : {"displayName", "name"}) {
        const std::optional<QString> name = textForm(map, key);
        if (name && !name->trimmed().isEmpty()) {
            user.displayName = name->trimmed();
            break;
        }
    }
    user.phone = textForm(map, "phone");
    user.avatar = textForm(map, "avatar");
    user.token = textForm(map, "token");
    user.locale = normalizeAccountLocale(map.value("locale", Json()));
    const auto hasPassword = map.find("hasPassword");
    // A text such as "true" leaves the field none rather than being converted.
    if (hasPassword != map.end() && hasPassword->is_boolean()) user.hasPassword = hasPassword->get<bool>();
    return user;
}

std::optional<UserModel> UserModel::fromJson(const QString& text) {
    const Json value = parseJson(text.toUtf8());
    // Past this test fromMap always returns a user, since it gives none only for something that is
    // not an object.
    if (!value.is_object()) throw FormatError("Invalid user JSON");
    return fromMap(value);
}

Json UserModel::toMap() const {
    using detail_user_model::orNull;
    Json map = Json::object();
    // The token below is written in full, unlike in toString, so this map and toJson do not belong
    // in a log.
    map["_id"] = orNull(uid);
    map["displayName"] = orNull(displayName);
    map["phone"] = orNull(phone);
    map["avatar"] = orNull(avatar);
    map["token"] = orNull(token);
    map["locale"] = orNull(locale);
    map["hasPassword"] = hasPassword ? Json(*hasPassword) : Json();
    return map;
}

QString UserModel::toJson() const { return QString::fromUtf8(printJson(toMap())); }

bool UserModel::hasValidSession() const {
    return uid && !uid->trimmed().isEmpty() && token && !token->trimmed().isEmpty();
}

QString UserModel::toString() const {
    using detail_user_model::shown;
    return QStringLiteral("UserModel(uid: %1, displayName: %2, phone: %3, avatar: %4, locale: %5, hasPassword: %6)")
        .arg(shown(uid), shown(displayName), shown(phone), shown(avatar), shown(locale),
             hasPassword ? (*hasPassword ? QStringLiteral("true") : QStringLiteral("false")) : QStringLiteral("null"));
}

// Covers the same fields as the defaulted operator==, so equal users hash alike. XOR ignores which
// field holds a text, so swapping phone and avatar gives the same hash; that is only a collision.
// The + 1 keeps a false flag apart from an absent one even if false hashes to 0.
std::size_t qHash(const UserModel& user, std::size_t seed) noexcept {
    auto text = [](const std::optional<QString>& value) { return value ? qHash(*value) : std::size_t(0); };
    return seed ^ text(user.uid) ^ text(user.displayName) ^ text(user.phone) ^ text(user.avatar) ^ text(user.token) ^
           text(user.locale) ^ (user.hasPassword ? qHash(*user.hasPassword) + 1 : 0);
}
