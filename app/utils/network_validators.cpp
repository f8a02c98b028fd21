/*
 * Decides whether a typed Wi-Fi text or IPv4 address is acceptable and picks the message when it
 * is not. The Wi-Fi rules judge the text sanitizeWifiText returns, so their verdict holds only for
 * the cleaned text. The address rules rest on parseIpv4Host, which does not trim; the two
 * validators trim first, while isSameSubnet24 and defaultGatewayFor expect trimmed input.
 */
#include "utils/network_validators.h"

#include <QStringList>

namespace detail_network_validators {

const QString kInvalidIp = QStringLiteral("Invalid IP address");
const QString kOtherSubnet = QStringLiteral("Gateway must be in the same subnet");

bool isControl(QChar c) { return c.unicode() <= 0x1F || c.unicode() == 0x7F; }

}  // namespace detail_network_validators

using namespace detail_network_validators;

QString NetworkValidators::sanitizeWifiText(const std::optional<QString>& text) {
    if (!text) return QString();
    QString kept;
    kept.reserve(text->size());
    for (const QChar c : *text)
        if (!isControl(c)) kept.append(c);
    // Trimming comes last because removing a control character can expose a blank: U+0001 followed
    // by " Home" would keep that blank if trimmed first.
    return kept.trimmed();
}

// Counts bytes, not letters: 16 letters of two bytes each make 32 and are too long, while exactly
// 31 bytes pass.
bool NetworkValidators::wifiFieldTooLong(const QString& text) { return text.toUtf8().size() > kWifiFieldMaxBytes; }

std::optional<QString> NetworkValidators::wifiSsid(const QString& value, const QString& tooLongText, const QString& emptyText) {
    const QString cleaned = sanitizeWifiText(value);
    if (cleaned.isEmpty()) return emptyText;
    if (wifiFieldTooLong(cleaned)) return tooLongText;
    return std::nullopt;
}

std::optional<QString> NetworkValidators::wifiPassword(const QString& value, bool requireMinimum, const QString& tooLongText,
                                                       const QString& tooShortText, const QString& emptyText) {
    const QString cleaned = sanitizeWifiText(value);
    if (cleaned.isEmpty()) return emptyText;
    // Seven UTF-16 units make at most 21 bytes, so no text is both too short and too long.
    if (requireMinimum && cleaned.size() < kHotspotPasswordMin) return tooShortText;
    if (wifiFieldTooLong(cleaned)) return tooLongText;
    return std::nullopt;
}

std::optional<QList<int>> NetworkValidators::parseIpv4Host(const QString& text) {
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4) return std::nullopt;
    QList<int> numbers;
    for (const QString& part : parts) {
        // split() keeps empty parts, so "1..2.3" reaches here with four. The limit of three digits
        // also keeps value at 999 or less.
        if (part.isEmpty() || part.size() > 3) return std::nullopt;
        int value = 0;
        for (const QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
            value = value * 10 + (c.unicode() - '0');
        }
        if (value > 255) return std::nullopt;
        numbers.append(value);
    }
    if (numbers[0] < 1 || numbers[0] > 223) return std::nullopt;
    if (numbers[3] < 1 || numbers[3] > 254) return std::nullopt;
    return numbers;
}

std::optional<QString> NetworkValidators::optionalIpv4Host(const QString& value, const std::optional<QString>& invalidText) {
    const QString trimmed = value.trimmed();
    if (trimmed.isEmpty() || parseIpv4Host(trimmed)) return std::nullopt;
    return invalidText.value_or(kInvalidIp);
}

bool NetworkValidators::isSameSubnet24(const QString& a, const QString& b) {
    const std::optional<QList<int>> x = parseIpv4Host(a);
    const std::optional<QList<int>> y = parseIpv4Host(b);
    return x && y && x->mid(0, 3) == y->mid(0, 3);
}

std::optional<QString> NetworkValidators::gatewayIpv4Host(const QString& gateway, const QString& missingAddressText,
                                                          const QString& address) {
    // A malformed gateway is reported before a missing address; an empty one passes here and is
    // accepted below, whatever the address holds.
    if (optionalIpv4Host(gateway)) return kInvalidIp;
    const QString g = gateway.trimmed();
    const QString a = address.trimmed();
    if (g.isEmpty()) return std::nullopt;
    if (a.isEmpty()) return missingAddressText;
    if (!isSameSubnet24(g, a)) return kOtherSubnet;
    return std::nullopt;
}

QString NetworkValidators::defaultGatewayFor(const QString& address) {
    const QStringList parts = address.split(QLatin1Char('.'));
    return QStringList(parts.mid(0, 3)).join(QLatin1Char('.')) + QStringLiteral(".1");
}
