#pragma once

#include "platform/json.h"

#include <QString>

#include <cstddef>
#include <optional>

// The signed-in user. `Auth` holds one object per login session and changes its display name, token
// and language in place, so that the object's identity is the session (see CloudHttpInterceptor).
struct UserModel {
    std::optional<QString> uid;
    std::optional<QString> displayName;
    std::optional<QString> phone;
    std::optional<QString> avatar;
    std::optional<QString> token;
    std::optional<QString> locale;  // "en", "fa", "de" or "ar"
    std::optional<bool> hasPassword;

    // None for a value that is not a map. "_id" (else "id", a number as its decimal text),
    // "displayName" (else "name", trimmed, blank = none), "phone", "avatar", "token", "locale"
    // (normalised), "hasPassword" (only a boolean).
    static std::optional<UserModel> fromMap(const Json& map);
    // A JSON text; null fails with FormatError("Invalid user JSON"), as does anything but an object.
    static std::optional<UserModel> fromJson(const QString& text);
    // All seven keys, absent values as null.
    Json toMap() const;
    QString toJson() const;

    bool hasValidSession() const;
    // Never contains the token.
    QString toString() const;

    bool operator==(const UserModel&) const = default;
};

std::size_t qHash(const UserModel& user, std::size_t seed = 0) noexcept;

// The first sign-in step's outcome: a temporary token when the account's second password is needed.
struct SmsSignInResult {
    std::optional<QString> tempToken;

    bool requiresPassword() const { return tempToken && !tempToken->isEmpty(); }
    static SmsSignInResult success() { return {}; }
    static SmsSignInResult awaitingPassword(QString tempToken) { return {std::move(tempToken)}; }
};
