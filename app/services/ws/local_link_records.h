#pragma once

// The hub's records of its direct links to modules on the LAN: the sockets, the evidence of which
// module owns which address, the routes held back, the preparations behind each socket and the
// discovery back-offs. Only the hub's own files use them.

#include "models/ws_reconnect_status.h"
#include "platform/clock.h"
#include "platform/instant.h"
#include "services/ws/websocket_auto.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <chrono>
#include <deque>
#include <memory>
#include <optional>

class LocalAuthService;
struct LocalWebSocketAuth;

// The phone-to-module direct link as screens show it.
enum class PhoneDirectConnectionState { connected, reconnecting, unavailable };
// "PhoneDirectConnectionState.connected" and so on.
QString phoneDirectConnectionStateText(PhoneDirectConnectionState state);

// What proved that a module owns an IP.
enum class _LocalIpLeaseSource { identity, mdns };
QString localIpLeaseSourceText(_LocalIpLeaseSource source);  // "_LocalIpLeaseSource.identity"

// Where a module's local route came from.
enum class _LocalRouteSource { identity, mdns, manual, lastKnown };
QString localRouteSourceText(_LocalRouteSource source);  // "_LocalRouteSource.manual"

// One piece of evidence that module `mid` owns `ip`.
struct _LocalIpLease {
    QString ip;
    QString mid;
    _LocalIpLeaseSource source = _LocalIpLeaseSource::mdns;
    Instant observedAt;
    _LocalIpLease copyWith(Instant observed) const { return {ip, mid, source, observed}; }
    bool operator==(const _LocalIpLease&) const = default;
};

// A module's local route and where it came from; `observedAt` only for evidence with a time.
struct _LocalRouteCandidate {
    QString ip;
    _LocalRouteSource source = _LocalRouteSource::lastKnown;
    std::optional<Instant> observedAt;
    bool operator==(const _LocalRouteCandidate&) const = default;
};

// A route withheld because `ownerMid` owns its IP.
struct _SuppressedLocalRoute {
    QString ip;
    QString ownerMid;
    bool operator==(const _SuppressedLocalRoute&) const = default;
};
inline size_t qHash(const _SuppressedLocalRoute& route, size_t seed = 0) {
    return qHashMulti(seed, route.ip, route.ownerMid);
}

// A local socket the planner decided to open; stale once `generation` is not the hub's current one.
struct _LocalConnectPreparation {
    QString ip;
    QString mid;
    qint64 generation = 0;
    bool operator==(const _LocalConnectPreparation&) const = default;
};

// The retry back-off of a module whose preparations keep failing.
struct _LocalPreparationBackoff {
    Instant firstFailureAt;
    std::chrono::milliseconds nextDelay{std::chrono::seconds(10)};
};

// What a refused local socket may do to get a new token: log in with the saved passwords, and ask
// the user.
struct _LocalAuthDecision {
    bool mayRefreshSaved = false;
    bool mayPrompt = false;
};

// A password prompt the user asked for by retrying a module's local link.
struct _ExplicitLocalAuthPrompt {
    QString ip;
    Instant expiresAt;
};

// One IPv4 subnet of this computer.
struct LocalSubnet {
    quint32 network = 0;
    int prefixLength = 0;
};

// The local networks this computer is on; unknown on this platform.
struct LocalNetworkTopology {
    bool networkTopologyKnown = false;
    QList<LocalSubnet> subnets;
};

// One failed discovery configuration probe of a module.
struct _ConfigFetchFailure {
    QString ip;
    std::chrono::milliseconds delay{0};
    Instant nextAllowedAt;
};

// The back-off of discovery configuration probes, per module.
struct ConfigFetchBackoff {
    std::chrono::milliseconds initialDelay{std::chrono::seconds(30)};
    std::chrono::milliseconds maxDelay{std::chrono::seconds(1800)};
    QHash<QString, _ConfigFetchFailure> failures;
    void clear() { failures.clear(); }
};

// One local module socket. The hub owns the socket; everything else reads it.
struct _LocalClient {
    std::shared_ptr<WebsocketAuto> ws;
    QString ip;
    QString id;              // the module id as the route named it
    qint64 generation = 0;   // unique per installation
    bool identityVerified = false;
    ClockTimer identityVerificationTimer;
    std::optional<qint64> identityProbeId;
    std::optional<Instant> identityVerificationStartedAt;
    std::optional<qint64> identityVerificationDurationMs;
    std::optional<QString> identityVerificationSource;  // "config.get" or "device-push"
    // The status of a client without a socket: only clients that tests put in have none.
    WSReconnectStatus socketlessStatus = WSReconnectStatus::disconnected;

    // `id` with its first "ivra-" removed.
    QString mid() const;
    WSReconnectStatus status() const { return ws ? ws->status() : socketlessStatus; }
    // "_LocalClient{ip:…, id:…, generation:…, ws:…}"
    QString toString() const;
};
