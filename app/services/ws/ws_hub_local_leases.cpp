// Which module owns which address on the LAN: short-lived evidence (identity proofs and sightings),
// the route each module gets from it, and the routes held back because another module owns the
// address. Nothing here waits: every function runs to its end on the event loop.

#include "platform/clock.h"
#include "services/ws/local_route_choice.h"
#include "services/ws/ws_hub.h"
#include "utils/log_a.h"

#include <nlohmann/json.hpp>

namespace detail_ws_hub_local_leases {

// Keeps one lease per address, naming the module last accepted as its owner, and derives each
// module's route from these leases and its device entry. Proofs and sightings enter through
// _recordLocalIpLeaseLocked, which also sets the single expiry timer; when it fires, old leases
// are pruned and the hub reconciles if needed. An identity lease does not age while its module has
// a verified link at that address. Suppressions are kept apart, per module, and setting, changing
// or clearing one publishes the module's connectivity.
QString sourceName(_LocalIpLeaseSource source) {
    return source == _LocalIpLeaseSource::identity ? QStringLiteral("identity") : QStringLiteral("mdns");
}

QString routeSourceName(_LocalRouteSource source) {
    switch (source) {
    case _LocalRouteSource::identity: return QStringLiteral("identity");
    case _LocalRouteSource::mdns: return QStringLiteral("mdns");
    case _LocalRouteSource::manual: return QStringLiteral("manual");
    case _LocalRouteSource::lastKnown: break;
    }
    return QStringLiteral("lastKnown");
}

Json nullOr(const std::optional<QString>& text) { return text ? Json(*text) : Json(); }

}  // namespace detail_ws_hub_local_leases

bool WsHub::_isFreshEvidence(Instant time, std::optional<Instant> now) const {
    return isFreshLocalEvidence(time, now.value_or(Clock::I().now()));
}

// A live identity lease counts at any age. Every other lease counts only while its observation is
// fresh.
bool WsHub::_isLeaseActionableLocked(const _LocalIpLease& lease, std::optional<Instant> now) const {
    if (_isLiveIdentityLeaseLocked(lease)) return true;
    return _isFreshEvidence(lease.observedAt, now);
}

bool WsHub::_isLiveIdentityLeaseLocked(const _LocalIpLease& lease) const {
    if (lease.source != _LocalIpLeaseSource::identity) return false;
    const std::shared_ptr<_LocalClient> verified = _verifiedLocalClientFor(lease.mid);
    // The address must match too: once the module's verified link is at another address, its lease
    // for the old one ages like the rest.
    return verified && verified->ip == lease.ip;
}

// A lease that has run out but is still in the map is treated as absent, so callers do not depend
// on when pruning last ran.
std::optional<_LocalIpLease> WsHub::_actionableLeaseForIpLocked(const QString& ip) const {
    const auto lease = localIpLeases.constFind(ip.trimmed());
    if (lease == localIpLeases.constEnd() || !_isLeaseActionableLocked(*lease)) return std::nullopt;
    return *lease;
}

// Leases are keyed by address, so one module can hold several, for instance after its address
// changed. The latest observation wins, and on equal times the first one met is kept.
std::optional<_LocalIpLease> WsHub::_freshestLeaseForMidLocked(const QString& mid, _LocalIpLeaseSource source,
                                                               Instant now) const {
    std::optional<_LocalIpLease> freshest;
    for (const _LocalIpLease& lease : localIpLeases) {
        if (lease.mid != mid || lease.source != source || !_isLeaseActionableLocked(lease, now)) continue;
        if (!freshest || lease.observedAt > freshest->observedAt) freshest = lease;
    }
    return freshest;
}

void WsHub::_recordLocalIpLeaseLocked(const QString& ip, const QString& mid, _LocalIpLeaseSource source,
                                      std::optional<Instant> observedAt) {
    using namespace detail_ws_hub_local_leases;
    const QString address = ip.trimmed();
    const QString owner = _normalizeMid(mid.trimmed());
    // A lease needs both an address and an owner; with either one blank, nothing is recorded and
    // the timer is left as it was.
    if (address.isEmpty() || owner.isEmpty()) return;
    const _LocalIpLease lease{address, owner, source, observedAt.value_or(Clock::I().now())};
    // Only an actionable lease is weighed against the new one. One that has run out is passed as
    // no lease at all.
    const std::optional<_LocalIpLease> existing = _actionableLeaseForIpLocked(address);
    if (localLeaseReplaces(existing, lease)) {
        localIpLeases.insert(address, lease);
        // Logged for a new owner, a new source or an address without an actionable lease. Repeated
        // sightings of the same owner renew the time silently.
        if (!existing || existing->mid != owner || existing->source != source)
            LogA::i(QStringLiteral("[WS] local route owner %1 @ %2 (%3)").arg(owner, address, sourceName(source)));
    }
    _scheduleLocalLeaseExpiryLocked();
}

// Replaces the timer with one for the earliest expiry among all leases. It must run after each
// change to the map, or the timer may fire for a lease that has since been renewed.
void WsHub::_scheduleLocalLeaseExpiryLocked() {
    if (localLeaseExpiryTimer) localLeaseExpiryTimer->cancel();
    localLeaseExpiryTimer.reset();
    std::optional<Instant> earliest;
    for (const _LocalIpLease& lease : std::as_const(localIpLeases)) {
        // A live lease has no expiry. Its time starts when the link drops, through
        // _markIdentityLeaseDisconnectedLocked; with live leases alone, no timer is set.
        if (_isLiveIdentityLeaseLocked(lease)) continue;
        const Instant expiry = lease.observedAt + kLocalEvidenceWindow;
        if (!earliest || expiry < *earliest) earliest = expiry;
    }
    if (!earliest) return;
    const auto untilExpiry = std::chrono::duration_cast<std::chrono::milliseconds>(*earliest - Clock::I().now());
    // With a window of 20 s and leases observed at 0 s and 5 s, the earliest expiry is 20 s; at 12
    // s the delay is 8001 ms. The extra millisecond makes up for the fraction the cast cuts off,
    // so the timer does not fire just before the expiry. An expiry already past gives 0.
    const std::chrono::milliseconds delay =
        untilExpiry.count() < 0 ? std::chrono::milliseconds(0) : untilExpiry + std::chrono::milliseconds(1);
    localLeaseExpiryTimer = Clock::I().after(delay, this, [this] {
        detach(_expireLocalLeasesAndReconcile(), "WsHub::_expireLocalLeasesAndReconcile");
    });
}

void WsHub::_pruneExpiredLocalIpLeasesLocked() {
    // Collected first and removed in a second pass, because removing entries from the map while
    // looping over it would invalidate the loop.
    QList<_LocalIpLease> expired;
    for (const _LocalIpLease& lease : std::as_const(localIpLeases))
        if (!_isLeaseActionableLocked(lease)) expired.append(lease);
    for (const _LocalIpLease& lease : std::as_const(expired)) {
        if (localIpLeases.value(lease.ip) != lease) continue;
        localIpLeases.remove(lease.ip);
        LogA::i(QStringLiteral("[WS] local route ownership expired: %1 @ %2").arg(lease.mid, lease.ip));
    }
    if (!expired.isEmpty()) _scheduleLocalLeaseExpiryLocked();
}

Task<> WsHub::_expireLocalLeasesAndReconcile() {
    QPointer<WsHub> self(this);
    bool changed = false;
    Task<> step = _serializeLocalMutation([this, &changed]() -> Task<> {
        // With local links switched off, neither pruning nor a reconcile takes place.
        if (!localLinksEnabled) co_return;
        localLeaseExpiryTimer.reset();
        const qsizetype before = localIpLeases.size();
        _pruneExpiredLocalIpLeasesLocked();
        // Needed even after pruning, which sets a timer only if it found something to remove; the
        // one that fired was dropped above.
        _scheduleLocalLeaseExpiryLocked();
        // Pruning only removes, so a smaller size means that a lease ran out. Any suppression also
        // calls for a reconcile, since a route held back may be usable now even if this run
        // removed nothing.
        changed = localIpLeases.size() != before || !localRouteSuppressions.isEmpty();
    });
    co_await std::move(step);
    if (self && changed) co_await _reconcile();
}

// Starts the lease's window at the drop. A link proven at 0 s and lost at 600 s leaves a lease
// that holds until 620 s with a 20 s window; with its old time it would count as expired at once.
// A lease of another module, or one from a sighting, is left alone.
void WsHub::_markIdentityLeaseDisconnectedLocked(const _LocalClient& client) {
    const auto lease = localIpLeases.constFind(client.ip);
    if (lease == localIpLeases.constEnd() || lease->mid != client.mid() || lease->source != _LocalIpLeaseSource::identity)
        return;
    localIpLeases.insert(client.ip, lease->copyWith(Clock::I().now()));
    _scheduleLocalLeaseExpiryLocked();
}

// Picks the route in fixed steps: the verified link, then fresh evidence, then the address the
// user typed, then the saved one. The result carries its source, and an observation time only
// where evidence gave one.
std::optional<_LocalRouteCandidate> WsHub::_resolveLocalRouteLocked(const WsListEntry& entry,
                                                                    std::optional<Instant> at) const {
    const Instant now = at.value_or(Clock::I().now());
    const QString mid = _normalizeMid(entry.mid);
    if (const std::shared_ptr<_LocalClient> verified = _verifiedLocalClientFor(mid)) {
        // The link alone decides the route here; the lease only supplies the time, and the route
        // stands without it.
        const auto lease = localIpLeases.constFind(verified->ip);
        return _LocalRouteCandidate{verified->ip, _LocalRouteSource::identity,
                                    lease == localIpLeases.constEnd() ? std::nullopt : std::optional(lease->observedAt)};
    }
    std::optional<_LocalRouteCandidate> route;
    if (const auto lease = _freshestLeaseForMidLocked(mid, _LocalIpLeaseSource::identity, now))
        route = newerEvidenceRoute(route, {lease->ip, _LocalRouteSource::identity, lease->observedAt});
    if (const auto lease = _freshestLeaseForMidLocked(mid, _LocalIpLeaseSource::mdns, now))
        route = newerEvidenceRoute(route, {lease->ip, _LocalRouteSource::mdns, lease->observedAt});
    // The entry's own sighting is weighed beside the leases, because the single lease for that
    // address may belong to another module.
    if (entry.lastMdnsSeen && isFreshLocalEvidence(*entry.lastMdnsSeen, now) && !entry.ip.trimmed().isEmpty())
        route = newerEvidenceRoute(route, {entry.ip.trimmed(), _LocalRouteSource::mdns, entry.lastMdnsSeen});
    if (route) return route;
    // Reached only without fresh evidence, so a sighting at another address takes precedence over
    // the typed one until it goes stale.
    if (const std::optional<QString> manual = entry.configuredManualIp())
        return _LocalRouteCandidate{*manual, _LocalRouteSource::manual, std::nullopt};
    if (!entry.ip.trimmed().isEmpty()) return _LocalRouteCandidate{entry.ip.trimmed(), _LocalRouteSource::lastKnown, std::nullopt};
    return std::nullopt;
}

// Needs show to be true and a route with an address. Without a candidate from the caller, the
// route is resolved here. Suppressions are not looked at.
bool WsHub::_shouldConnect(const WsListEntry& entry, std::optional<_LocalRouteCandidate> candidate) const {
    if (entry.show != true) return false;
    if (!candidate) candidate = _resolveLocalRouteLocked(entry);
    return candidate && !candidate->ip.isEmpty();
}

bool WsHub::_hasFreshMdnsEvidence(const WsListEntry& entry) const {
    return entry.lastMdnsSeen && _isFreshEvidence(*entry.lastMdnsSeen);
}

// Gives the other module's lease on the candidate's address, whether it comes from a proof or a
// sighting. No lease, an expired one or the module's own gives nothing, meaning no conflict.
std::optional<_LocalIpLease> WsHub::_conflictingRouteOwnerLocked(const QString& mid,
                                                                 const _LocalRouteCandidate& candidate) const {
    const std::optional<_LocalIpLease> lease = _actionableLeaseForIpLocked(candidate.ip);
    if (!lease || lease->mid == _normalizeMid(mid)) return std::nullopt;
    return lease;
}

void WsHub::_setLocalRouteSuppressionLocked(const QString& mid, const _LocalRouteCandidate& candidate,
                                            const _LocalIpLease& owner) {
    const QString key = _normalizeMid(mid);
    const _SuppressedLocalRoute suppression{candidate.ip, owner.mid};
    const auto earlier = localRouteSuppressions.constFind(key);
    // Changed means a first suppression, another address or another owner. Setting the same one
    // again is neither logged nor published, so repeated calls stay quiet.
    const bool changed = earlier == localRouteSuppressions.constEnd() || *earlier != suppression;
    localRouteSuppressions.insert(key, suppression);
    if (!changed) return;
    LogA::i(QStringLiteral("[WS] suppressing stale route %1 @ %2; owner=%3").arg(key, candidate.ip, owner.mid));
    _publishLocalConnectivityIfChanged(key);
}

void WsHub::_clearLocalRouteSuppressionLocked(const QString& mid) {
    const QString key = _normalizeMid(mid);
    const auto existing = localRouteSuppressions.constFind(key);
    if (existing == localRouteSuppressions.constEnd()) return;
    // Copied before the removal, which invalidates the iterator that the log line would otherwise
    // read from.
    const QString ip = existing->ip;
    localRouteSuppressions.remove(key);
    LogA::i(QStringLiteral("[WS] route suppression cleared for %1 @ %2").arg(key, ip));
    _publishLocalConnectivityIfChanged(key);
}

// Builds one JSON object per listed device: the entry's own fields plus its local link, route,
// leases and suppression, and the backend link. It changes no hub state.
QList<Json> WsHub::supportDeviceObservations() const {
    using namespace detail_ws_hub_local_leases;
    // One instant serves the routes, ages and actionable flags, so that the values in one report
    // agree with each other.
    const Instant now = Clock::I().now();
    QList<Json> observations;
    for (const WsListEntry& entry : devices_.values()) {
        const QString mid = _normalizeMid(entry.mid);
        const std::shared_ptr<_LocalClient> client = _localClientFor(mid);
        const std::optional<WSReconnectStatus> status = localConnectionStatusFor(mid);
        const std::optional<_LocalRouteCandidate> route = _resolveLocalRouteLocked(entry, now);

        Json local = Json::object();
        local["connected"] = status == WSReconnectStatus::connected;
        local["status"] = status ? wsReconnectStatusName(*status) : QStringLiteral("disconnected");
        local["ip"] = client ? client->ip : entry.ip;
        local["identityVerified"] = client && client->identityVerified;
        // The age is present only while verification is pending. Success clears the start time and
        // fills in the duration below, so a verified client shows null here.
        local["identityVerificationAgeMs"] =
            client && client->identityVerificationStartedAt
                ? Json(std::chrono::duration_cast<std::chrono::milliseconds>(now - *client->identityVerificationStartedAt).count())
                : Json();
        local["identityVerificationDurationMs"] =
            client && client->identityVerificationDurationMs ? Json(*client->identityVerificationDurationMs) : Json();
        local["identityVerificationSource"] = nullOr(client ? client->identityVerificationSource : std::nullopt);
        // Says only that the device is shown and has a route. A module whose route is held back
        // can still be eligible, so read it together with the suppression below.
        local["eligible"] = _shouldConnect(entry, route);
        local["networkTopologyKnown"] = localNetworkTopology.networkTopologyKnown;
        local["candidate"] = route ? Json::object({{"ip", route->ip.toStdString()},
                                                   {"source", routeSourceName(route->source).toStdString()}})
                                   : Json();
        Json leases = Json::array();
        for (const _LocalIpLease& lease : localIpLeases) {
            if (lease.mid != mid) continue;
            const bool live = _isLiveIdentityLeaseLocked(lease);
            Json item = Json::object();
            item["ip"] = lease.ip;
            item["source"] = sourceName(lease.source);
            item["observedAt"] = lease.observedAt.toIsoUtc();
            // Null for a live lease, which has no expiry while the link stands; otherwise the
            // observation time plus the window.
            item["expiresAt"] = live ? Json() : Json((lease.observedAt + kLocalEvidenceWindow).toIsoUtc());
            item["liveVerified"] = live;
            item["actionable"] = _isLeaseActionableLocked(lease, now);
            leases.push_back(std::move(item));
        }
        local["leases"] = std::move(leases);
        const auto suppression = localRouteSuppressions.constFind(mid);
        local["suppression"] = suppression == localRouteSuppressions.constEnd()
                                   ? Json()
                                   : Json::object({{"ip", suppression->ip.toStdString()},
                                                   {"ownerMid", suppression->ownerMid.toStdString()}});

        Json map = entry.toJson();
        map["localConnection"] = std::move(local);
        // The hub has a single backend status, so each device in the report carries the same
        // value.
        map["backendConnection"] = Json::object(
            {{"connected", status_ == WSReconnectStatus::connected}, {"status", wsReconnectStatusName(status_).toStdString()}});
        observations.append(std::move(map));
    }
    return observations;
}
