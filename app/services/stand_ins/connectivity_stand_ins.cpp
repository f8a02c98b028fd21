#include "services/stand_ins/connectivity_stand_ins.h"

#include "platform/clock.h"
#include "platform/registry.h"

void WsHub::setStatus(WSReconnectStatus status) {
    if (status_ == status) return;
    status_ = status;
    if (status == WSReconnectStatus::connected) connectedAt_ = Clock::I().now();
    else connectedAt_.reset();
    emit statusChanged(status);
}

WsHub& WsHub::I() { return Registry::find<WsHub>(); }

QString WsHub::_normalizeMid(const QString& mid) {
    QString normalized = mid;
    const qsizetype at = normalized.indexOf(QStringLiteral("ivra-"));
    if (at >= 0) normalized.remove(at, 5);
    return normalized;
}

std::optional<_LocalClient> WsHub::_localClientFor(const QString& mid) const {
    const QString key = _normalizeMid(mid);
    for (const _LocalClient& client : localClients_) {
        if (_normalizeMid(client.mid) == key) return client;
    }
    return std::nullopt;
}

void WsHub::setLocalClient(_LocalClient client) {
    const QString key = _normalizeMid(client.mid);
    for (_LocalClient& existing : localClients_) {
        if (_normalizeMid(existing.mid) == key) {
            existing = std::move(client);
            return;
        }
    }
    localClients_.append(std::move(client));
}

LocalAuthService& LocalAuthService::I() { return Registry::find<LocalAuthService>(); }
