/*
 * Reads the cloud's answers about members, invitations and credit into plain records. Each
 * tryParse first checks the values its record cannot do without and gives none if one is missing;
 * optional values that cannot be read are left absent or get a default. The shared parseList
 * applies tryParse to every element and keeps the successes in order. The small readers text,
 * number and time decide what counts as missing, so their rules hold for nearly all fields.
 */
#include "models/device_sharing.h"

#include "models/phone_digits.h"
#include "platform/checked_number.h"
#include "platform/json_read.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace detail_device_sharing {

// The value's text form, trimmed; none when empty.
std::optional<QString> text(const Json& map, const char* key) {
    const std::optional<QString> value = jsonLooseText(jsonField(map, key));
    // A text of blanks alone counts as missing, so it cannot satisfy a required field such as an
    // id.
    if (!value || value->trimmed().isEmpty()) return std::nullopt;
    return value->trimmed();
}

// A number, or a text holding a decimal or hexadecimal integer or a real.
std::optional<double> number(const Json& map, const char* key) {
    const Json& value = jsonField(map, key);
    if (value.is_number()) {
        const double real = value.get<double>();
        return std::isfinite(real) ? std::optional<double>(real) : std::nullopt;
    }
    if (!value.is_string()) return std::nullopt;
    const QString textValue = QString::fromStdString(value.get_ref<const std::string&>()).trimmed();
    if (const std::optional<qint64> whole = jsonLooseInt(value)) return static_cast<double>(*whole);
    bool ok = false;
    const double real = textValue.toDouble(&ok);
    if (!ok || !std::isfinite(real)) return std::nullopt;
    return real;
}

std::optional<Instant> time(const Json& map, const char* key) {
    const std::optional<QString> value = text(map, key);
    return value ? Instant::parseIso(*value) : std::nullopt;
}

// Record needs a static tryParse returning an optional. A value that is no list gives an empty
// result, the same as an empty list.
template <typename Record>
QList<Record> parseList(const Json& value) {
    QList<Record> records;
    if (!value.is_array()) return records;
    for (const Json& element : value) {
        if (std::optional<Record> record = Record::tryParse(element)) records.append(std::move(*record));
    }
    return records;
}

}  // namespace detail_device_sharing

QList<DeviceMemberM> DeviceMemberM::parseList(const Json& value) {
    return detail_device_sharing::parseList<DeviceMemberM>(value);
}

std::optional<DeviceMemberM> DeviceMemberM::tryParse(const Json& value) {
    using detail_device_sharing::text;
    if (!value.is_object()) return std::nullopt;
    const std::optional<QString> id = text(value, "id");
    const std::optional<QString> phone = text(value, "phone");
    if (!id || !phone) return std::nullopt;
    DeviceMemberM member;
    member.id = *id;
    member.phone = *phone;
    member.role = text(value, "role").value_or(QStringLiteral("user"));
    member.name = text(value, "name");
    const Json& status = jsonField(value, "status");
    // Compared raw, without the trimming that text does: "Pending" or " pending " is not a pending
    // offer, and isOwner can then be true for an entry with the role "owner".
    member.pending = status.is_string() && status.get_ref<const std::string&>() == "pending";
    member.inviteRole = text(value, "inviteRole");
    return member;
}

QList<DeviceInviteM> DeviceInviteM::parseList(const Json& value) {
    return detail_device_sharing::parseList<DeviceInviteM>(value);
}

std::optional<DeviceInviteM> DeviceInviteM::tryParse(const Json& value) {
    using namespace detail_device_sharing;
    if (!value.is_object()) return std::nullopt;
    const std::optional<QString> id = text(value, "id");
    const std::optional<QString> mid = text(value, "mid");
    if (!id || !mid) return std::nullopt;
    DeviceInviteM invite;
    invite.id = *id;
    invite.mid = *mid;
    invite.deviceName = text(value, "deviceName").value_or(*mid);
    // Any other role, or none, becomes "user", whereas a member's role is kept as sent. The text
    // is trimmed before the comparison, so " owner " still counts.
    invite.role = text(value, "role") == QStringLiteral("owner") ? QStringLiteral("owner") : QStringLiteral("user");
    invite.invitedByName = text(value, "invitedByName");
    invite.credit = number(value, "credit");
    invite.expiresAt = time(value, "expiresAt");
    return invite;
}

std::optional<CreditHistoryEntryM> CreditHistoryEntryM::tryParse(const Json& value) {
    using namespace detail_device_sharing;
    if (!value.is_object()) return std::nullopt;
    const std::optional<Instant> at = time(value, "at");
    const std::optional<double> amount = number(value, "amount");
    const std::optional<QString> kind = text(value, "kind");
    // A time that cannot be parsed counts as missing and drops the entry, while an invitation with
    // such an expiry is kept without one.
    if (!at || !amount || !kind) return std::nullopt;
    CreditHistoryEntryM entry;
    entry.at = *at;
    entry.amount = *amount;
    entry.kind = *kind;
    entry.balanceAfter = number(value, "balanceAfter");
    if (const std::optional<double> quantity = number(value, "quantity")) entry.quantity = truncatedInt(*quantity);
    return entry;
}

std::optional<DeviceCreditM> DeviceCreditM::tryParse(const Json& value) {
    using namespace detail_device_sharing;
    if (!value.is_object()) return std::nullopt;
    const std::optional<double> credit = number(value, "credit");
    if (!credit) return std::nullopt;
    DeviceCreditM result;
    result.credit = *credit;
    // A list whose entries are all unreadable still gives a present, empty history; absence means
    // that no list was sent.
    if (const Json& history = jsonField(value, "history"); history.is_array())
        result.history = detail_device_sharing::parseList<CreditHistoryEntryM>(history);
    if (const Json& link = jsonField(value, "topUpUrl"); link.is_string()) {
        const QUrl url(QString::fromStdString(link.get_ref<const std::string&>()), QUrl::StrictMode);
        if (url.isValid() && url.scheme() == u"https" && !url.host().isEmpty()) result.topUpUrl = url;
    }
    return result;
}

// Taking ten digits from the right ignores how the prefix is written: 00981234567890 and
// 01234567890 both end in 1234567890 and match. A shorter number is compared whole, so 123 does
// not match 0123.
bool samePhoneNumber(const QString& a, const QString& b) {
    const auto lastTen = [](const QString& number) { return PhoneDigits::digitsOf(number).right(10); };
    const QString first = lastTen(a);
    // Without this, two texts holding no digits would both reduce to an empty text and count as
    // equal.
    if (first.isEmpty()) return false;
    return first == lastTen(b);
}
