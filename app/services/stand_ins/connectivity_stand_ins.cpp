/*
 * Keeps the hub's connection facts in memory: the current status and when it became connected, a
 * verified address per module, and the known local clients. Remote requests are passed to
 * remoteSender_ when one is set. Client lookups and updates go through _normalizeMid, so prefixed
 * and bare ids meet in the same entry.
 */
#include "services/stand_ins/connectivity_stand_ins.h"

#include "platform/clock.h"
#include "platform/registry.h"
#include "services/stand_ins/routing_stand_ins.h"

#include <nlohmann/json.hpp>

void WsHub::setStatus(WSReconnectStatus status) {
    // A repeated status stops here, so connectedAt_ keeps the time of the first change to
    // connected and observers hear nothing.
    if (status_ == status) return;
    status_ = status;
    if (status == WSReconnectStatus::connected) connectedAt_ = Clock::I().now();
    else connectedAt_.reset();
    // Emitted after both fields are set, so a directly connected slot reads a matching status and
    // time.
    emit statusChanged(status);
}

std::optional<QString> WsHub::verifiedLocalIpFor(const QString& mid) const {
    // An unknown module yields an empty string from value(), so it gives the same answer as a
    // blank address.
    const QString ip = verifiedIps_.value(mid).trimmed();
    if (ip.isEmpty()) return std::nullopt;
    return ip;
}

void WsHub::setVerifiedLocalIp(const QString& mid, std::optional<QString> ip) {
    if (ip) verifiedIps_.insert(mid, *ip);
    else verifiedIps_.remove(mid);
}

Task<std::optional<Json>> WsHub::sendRpcToBackend(Json request, QString mid, std::chrono::milliseconds timeout, bool journal) {
    if (!remoteSender_) co_return std::nullopt;
    co_return co_await remoteSender_(std::move(request), std::move(mid), timeout, journal);
}

std::optional<Json> WsHub::localActorContext(const QString& mid) const {
    Q_UNUSED(mid);
    return std::nullopt;
}

Task<RemoteAccountAccessState> WsHub::reconcileRemotePermissionDenied(QString mid) {
    Q_UNUSED(mid);
    co_return RemoteAccountAccessState::unavailable;
}

WsHub& WsHub::I() { return Registry::find<WsHub>(); }

QString WsHub::_normalizeMid(const QString& mid) {
    QString normalized = mid;
    // The match is case-sensitive and may sit anywhere; the first one is cut out, so "ivra-AB12"
    // becomes "AB12".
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
    // A client with the same normalised id is replaced in its position, which keeps one entry per
    // module.
    for (_LocalClient& existing : localClients_) {
        if (_normalizeMid(existing.mid) == key) {
            existing = std::move(client);
            return;
        }
    }
    localClients_.append(std::move(client));
}
