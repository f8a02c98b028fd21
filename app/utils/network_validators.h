#pragma once

// The rules of the network forms (Wi-Fi and hotspot setup, the network scan): cleaning of Wi-Fi
// texts, the network name and password rules, IPv4 host addresses with an optional static address
// and its gateway. Pure functions; a validator answers none when the value is acceptable, else the
// message to show under its field. The texts that depend on the language come from the caller; the
// two the rules write themselves ("Invalid IP address", "Gateway must be in the same subnet") are
// English in every language.

#include <QList>
#include <QString>

#include <optional>

namespace NetworkValidators {

// What a module can store of an SSID or a Wi-Fi password: 31 bytes of UTF-8 (31 Latin letters, 15
// Persian ones).
inline constexpr qsizetype kWifiFieldMaxBytes = 31;
// The hotspot password's minimum, in UTF-16 code units.
inline constexpr qsizetype kHotspotPasswordMin = 8;

// Removes U+0000..U+001F and U+007F anywhere, then white space at both ends; none gives "".
QString sanitizeWifiText(const std::optional<QString>& text);
// Its UTF-8 form is longer than 31 bytes.
bool wifiFieldTooLong(const QString& text);
// Cleaned empty: `emptyText`; cleaned longer than 31 bytes: `tooLongText`.
std::optional<QString> wifiSsid(const QString& value, const QString& tooLongText, const QString& emptyText);
// Cleaned empty: `emptyText`; with `requireMinimum`, fewer than 8 UTF-16 units: `tooShortText`; longer
// than 31 bytes: `tooLongText`, in this order.
std::optional<QString> wifiPassword(const QString& value, bool requireMinimum, const QString& tooLongText,
                                    const QString& tooShortText, const QString& emptyText);
// A host address a.b.c.d, not trimmed: four parts of 1-3 ASCII digits each 0..255 (leading zeros
// allowed), the first 1..223, the last 1..254. None for anything else.
std::optional<QList<int>> parseIpv4Host(const QString& text);
// Trimmed empty is accepted; else a host address or `invalidText` ("Invalid IP address" when none).
std::optional<QString> optionalIpv4Host(const QString& value, const std::optional<QString>& invalidText = std::nullopt);
// Both parse and share their first three numbers.
bool isSameSubnet24(const QString& a, const QString& b);
// The gateway of `address`: optional, a host address, only with an address, in its /24.
std::optional<QString> gatewayIpv4Host(const QString& gateway, const QString& missingAddressText, const QString& address);
// a.b.c.1 for a valid host a.b.c.d.
QString defaultGatewayFor(const QString& address);

}  // namespace NetworkValidators
