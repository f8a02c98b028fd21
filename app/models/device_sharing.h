#pragma once

// The cloud's device-sharing answers, read leniently: an entry without its required values is
// skipped and a wrong shape never fails. Never written back, never stored.

#include "platform/instant.h"
#include "platform/json.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// One person who has, or is offered, access to a module ("module.get_users").
struct DeviceMemberM {
    QString id;
    QString phone;
    QString role = QStringLiteral("user");  // "owner" marks the owner
    std::optional<QString> name;
    bool pending = false;  // "status" is exactly "pending": an offer not yet accepted
    std::optional<QString> inviteRole;

    bool isOwner() const { return role == u"owner" && !pending; }
    bool isOwnershipInvite() const { return pending && inviteRole == QStringLiteral("owner"); }

    static QList<DeviceMemberM> parseList(const Json& value);
    // None when the value is no map or "id" or "phone" is missing.
    static std::optional<DeviceMemberM> tryParse(const Json& value);
};

// One invitation waiting for the signed-in user ("module.invites").
struct DeviceInviteM {
    QString id;
    QString mid;
    QString deviceName;                     // the module id when the cloud gives no name
    QString role = QStringLiteral("user");  // "owner" only when the cloud says exactly "owner"
    std::optional<QString> invitedByName;
    std::optional<double> credit;
    std::optional<Instant> expiresAt;

    static QList<DeviceInviteM> parseList(const Json& value);
    // None when the value is no map or "id" or "mid" is missing.
    static std::optional<DeviceInviteM> tryParse(const Json& value);
    bool operator==(const DeviceInviteM&) const = default;
};

// One past charge or top-up of a module's credit.
struct CreditHistoryEntryM {
    Instant at;
    double amount = 0;
    QString kind;
    std::optional<double> balanceAfter;
    std::optional<qint64> quantity;  // messages or calls, truncated to a whole number

    // None when the value is no map or "at", "amount" or "kind" is missing.
    static std::optional<CreditHistoryEntryM> tryParse(const Json& value);
};

// A module's SMS and call credit ("credit.get").
struct DeviceCreditM {
    double credit = 0;
    std::optional<QList<CreditHistoryEntryM>> history;  // present when the cloud sent a list
    std::optional<QUrl> topUpUrl;                       // only an https address with a host

    // None when the value is no map or "credit" is missing.
    static std::optional<DeviceCreditM> tryParse(const Json& value);
};

// Whether two phone numbers name the same line: their last ten digits (Persian and Arabic-Indic
// digits counted as digits) agree. A number without digits matches nothing.
bool samePhoneNumber(const QString& a, const QString& b);
