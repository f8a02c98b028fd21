/*
 * Assembles the JSON sent with a support request and supplies the values and identifiers that go
 * into it. currentSupportPayloadInput collects what the running app knows, the caller completes
 * that input, and build() turns it into the payload. Logs and packets are limited to the last
 * entries, message text is redacted, and packets are reduced to short summaries.
 */
#include "services/support/support_payload.h"

#include "globals.h"
#include "platform/clock.h"
#include "platform/registry.h"
#include "services/auth.h"
#include "services/ws/ws_hub.h"
#include "services/diagnostic_journal.h"
#include "utils/redaction.h"

#include <QLocale>
#include <QRandomGenerator>

#include <algorithm>

namespace detail_support_payload {

constexpr qint64 kMaxAgeMs = 604800000;  // 7 days

// The difference is divided by 1000 to get milliseconds, so 2500000 becomes 2500. An entry dated
// after builtAt counts as 0, and anything older than the limit is reported as the limit.
qint64 ageMs(Instant entry, Instant builtAt) { return std::clamp<qint64>((builtAt - entry).count() / 1000, 0, kMaxAgeMs); }

const char* levelName(int code) {
    if (code <= 1) return "error";
    if (code == 2) return "warning";
    if (code == 3) return "info";
    return "debug";
}

// The first non-null member in the order method, type, t gives the name:
// {"method":null,"type":"ping"} uses "ping". Data that is not an object, or has none of them, is
// called "packet".
QString packetType(const Json& data) {
    Json type;
    if (data.is_object()) {
        for (const char* key : {"method", "type", "t"}) {
            const auto it = data.find(key);
            if (it != data.end() && !it->is_null()) {
                type = *it;
                break;
            }
        }
    }
    return type.is_null() ? QStringLiteral("packet") : Redaction::cleanName(type, 100);
}

// Takes the tail of the list in unchanged order, so the input must run from oldest to newest. With
// 130 items and a count of 100, the result starts at index 30.
template <typename T>
QList<T> newest(const QList<T>& items, qsizetype count) {
    return items.size() <= count ? items : items.mid(items.size() - count);
}

Json textOrNull(const std::optional<QString>& text) { return text ? Json(*text) : Json(); }

}  // namespace detail_support_payload

using namespace detail_support_payload;

Json SupportDiagnosticPayloadBuilder::build(const SupportPayloadInput& input) {
    // Read once, so the ages of all logs and packets are measured against the same moment.
    const Instant builtAt = Clock::I().now();
    Json payload = Json::object();
    payload["mode"] = "identified";
    // A blank subject is left out altogether, whereas an absent category, module or priority is
    // written as null by textOrNull.
    if (input.subject && !input.subject->trimmed().isEmpty()) payload["subject"] = input.subject->trimmed();
    payload["description"] = input.description.trimmed();
    payload["categoryKey"] = textOrNull(input.categoryKey);
    payload["moduleId"] = textOrNull(input.moduleId);
    payload["priority"] = textOrNull(input.priority);
    payload["channel"] = "vxnx";
    payload["idempotencyKey"] = input.idempotencyKey;
    payload["app"] = Json{{"platform", input.platform},
                          {"version", input.version},
                          {"build", input.build},
                          {"locale", input.locale},
                          {"environment", input.environment}};
    payload["connectivity"] = Json{{"cloudAuthenticated", input.cloudAuthenticated}};
    Json logs = Json::array();
    for (const LogM& entry : newest(input.logs, kMaxLogs)) {
        // Redacted before the cut, so a secret is never half kept.
        const QString message = Redaction::sanitizeSupportText(entry.msg).left(kMaxMessage);
        logs.push_back(Json{{"level", levelName(entry.level)}, {"message", message}, {"ageMs", ageMs(entry.ts, builtAt)}});
    }
    payload["logs"] = std::move(logs);
    Json packets = Json::array();
    for (const PacketLogger::Entry& entry : newest(input.packets, kMaxPackets)) {
        // The packet's content is used for nothing but its type name; the data itself does not
        // enter the payload.
        packets.push_back(Json{{"direction", "inbound"},
                               {"transport", entry->src == QLatin1String("local") ? "local_ws" : "remote_ws"},
                               {"type", packetType(entry->data)},
                               {"outcome", "ok"},
                               {"ageMs", ageMs(entry->ts, builtAt)}});
    }
    payload["packetSummaries"] = std::move(packets);
    payload["clientSnapshot"] = input.clientSnapshot;
    return payload;
}

SupportPayloadInput currentSupportPayloadInput() {
    SupportPayloadInput input;
    input.platform = WsHub::cloudPlatform();
    input.version = appVersionName();
    input.build = appBuildNumber().value_or(QString());
    input.locale = QLocale().bcp47Name();
    input.environment = QStringLiteral("production");
    const Auth* auth = Registry::tryFind<Auth>();
    // Holding the shared pointer keeps this user object alive through the session check, even if
    // another one becomes current. Without a registered Auth or a user, the flag is false.
    const std::shared_ptr<const UserModel> user = auth ? auth->currentUser() : nullptr;
    input.cloudAuthenticated = user && user->hasValidSession();
    input.logs = LogA::getLogs();
    input.packets = PacketLogger::getLogs();
    return input;
}

// Time and random digits make a new key on every call, so a retry has to send the key it already
// has instead of asking for another.
QString supportIdempotencyKey(const QString& kind) {
    return QStringLiteral("vxnx-") + kind + QLatin1Char('-') + QString::number(Clock::I().now().micros()) + QLatin1Char('-') +
           DiagnosticJournal::randomHex(12);
}

QString supportCaptureId() {
    quint8 bytes[16];
    // Four 32-bit words fill the 16 bytes.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes), 4);
    // Sets the upper half of the byte to the version, 4: 0xAB becomes 0x4B.
    bytes[6] = quint8((bytes[6] & 0x0F) | 0x40);
    // Sets the top two bits to the binary 10 of the standard UUID variant: 0xFF becomes 0xBF.
    bytes[8] = quint8((bytes[8] & 0x3F) | 0x80);
    const QString hex = QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bytes), 16).toHex());
    // The 32 digits are split 8-4-4-4-12, giving 36 characters with the hyphens.
    return hex.mid(0, 8) + QLatin1Char('-') + hex.mid(8, 4) + QLatin1Char('-') + hex.mid(12, 4) + QLatin1Char('-') + hex.mid(16, 4) +
           QLatin1Char('-') + hex.mid(20, 12);
}
