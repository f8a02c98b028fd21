/*
 * Turns received packets into something listeners can filter and print. The stream hands each
 * packet to listeners on a later turn of the event loop, and a listener then asks isFrom whether
 * it concerns its module, which weighs the name inside the packet against the link it came on.
 */
#include "services/ws/ws_data.h"

#include "platform/json_read.h"
#include "platform/registry.h"
#include "services/ws/ws_hub.h"

#include <nlohmann/json.hpp>

#include <QMetaMethod>
#include <QMetaObject>
#include <QUrl>

namespace {

QString printed(const std::optional<Json>& value) {
    return value ? QString::fromUtf8(printJson(*value)) : QStringLiteral("null");
}

}  // namespace

QString WSData::toString() const {
    if (header && payload)
        return QStringLiteral("WSData(header: %1, payload: %2)").arg(printed(header), printed(payload));
    return QStringLiteral("WSData(params: %1, method: %2, srcIp: %3)")
        .arg(printed(params), method.value_or(QStringLiteral("null")), srcIp);
}

bool WsDataStream::hasListeners() const { return isSignalConnected(QMetaMethod::fromSignal(&WsDataStream::received)); }

void WsDataStream::publish(const WSData& data) {
    // The lambda holds its own copy of the packet, since the caller's reference may be gone when
    // the queued call runs.
    QMetaObject::invokeMethod(this, [this, data] { emit received(data); }, Qt::QueuedConnection);
}

std::optional<QString> WSData::namedOrigin() const {
    std::optional<QString> named = header ? jsonNameText(*header, "src") : std::nullopt;
    if (!named && params) named = jsonNameText(*params, "mid");
    return named;
}

bool WSData::isFrom(const QString& mid, const QString& localIp) const {
    const QUrl source(srcIp, QUrl::StrictMode);
    if (!srcIp.isEmpty() && !source.isValid()) return false;
    const std::optional<QString> named = namedOrigin();
    // A wrong name rules the packet out on either kind of link; a right one is enough only for
    // cloud packets.
    if (named && named->compare(mid.trimmed(), Qt::CaseInsensitive) != 0) return false;
    if (isLocal) {
        // As the router stores: only the link whose identity was checked as `mid`'s speaks for it.
        WsHub* hub = Registry::tryFind<WsHub>();
        const std::optional<QString> verified = hub && !mid.trimmed().isEmpty() ? hub->verifiedLocalIpFor(mid.trimmed()) : std::nullopt;
        // An empty source host never matches here, unlike in the cloud fallback below.
        return verified && !source.host().isEmpty() && source.host() == *verified;
    }
    if (named) return true;
    const QString ip = localIp.trimmed();
    if (ip.isEmpty()) return true;
    const QString host = source.host();
    return host.isEmpty() || host == ip;
}
