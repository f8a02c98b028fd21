// The hub's local links. Until they are built, the hub opens no local socket: the mutation chain runs
// each step at once, reconciling plans nothing, and a module's direct link reads as unavailable.
// Filled in by the local links.

#include "services/ws/ws_hub.h"

#include <nlohmann/json.hpp>

// Filled in by the local links: strictly one step after another, whatever a step awaits.
Task<> WsHub::_serializeLocalMutation(std::function<Task<>()> step) { co_await step(); }

// Filled in by the local links.
Task<> WsHub::_reconcile() { co_return; }

bool WsHub::_isFreshEvidence(Instant time, std::optional<Instant> now) const {
    const Instant at = now.value_or(Clock::I().now());
    return time <= at && at - time <= evidenceWindow;
}

// Filled in by the local links.
void WsHub::_recordLocalIpLeaseLocked(const QString& ip, const QString& mid, _LocalIpLeaseSource source,
                                      std::optional<Instant> observedAt) {
    const QString address = ip.trimmed();
    const QString key = _normalizeMid(mid);
    if (address.isEmpty() || key.isEmpty()) return;
    localIpLeases.insert(address, _LocalIpLease{address, key, source, observedAt.value_or(Clock::I().now())});
}

// Filled in by the local links.
void WsHub::_cancelLocalPreparationLocked(const QString& mid, bool publish) {
    localPreparations.remove(mid);
    if (auto timer = localRetryTimers.take(mid); timer.isActive()) timer.cancel();
    if (publish) _publishLocalConnectivityIfChanged(mid);
}

// Filled in by the local links: disposes the client's socket and publishes.
void WsHub::_removeLocalClientLocked(std::shared_ptr<_LocalClient> client) {
    if (!client) return;
    QList<std::shared_ptr<_LocalClient>> clients = localClients_;
    clients.removeAll(client);
    if (client->ws) client->ws->dispose();
    _setLocalClients(std::move(clients));
    _publishLocalConnectivityIfChanged(client->mid());
}

// Filled in by the local links.
void WsHub::_publishLocalConnectivityIfChanged(const QString& mid) { Q_UNUSED(mid); }

// Filled in by the local links.
void WsHub::_notifyDeviceTasks(const QString& mid) { Q_UNUSED(mid); }

// Filled in by the local links.
PhoneDirectConnectionState WsHub::phoneDirectConnectionStateFor(const QString& mid) const {
    return verifiedLocalIpFor(mid) ? PhoneDirectConnectionState::connected : PhoneDirectConnectionState::unavailable;
}

// Filled in by the local links: each entry's stored form with the link diagnostics.
QList<Json> WsHub::supportDeviceObservations() const {
    QList<Json> observations;
    for (const WsListEntry& entry : devices_.values()) observations.append(entry.toJson());
    return observations;
}

// Filled in by the local links.
Task<> WsHub::removeDevice(QString mid) {
    Q_UNUSED(mid);
    co_return;
}

// Filled in by the local links.
Task<> WsHub::hideDevice(QString mid) {
    Q_UNUSED(mid);
    co_return;
}
