/*
 * Decides between pieces of address evidence and puts modules in order for their local sockets.
 * The functions work only on their arguments and the time passed in, so the caller keeps leases,
 * routes and back-offs between calls. Freshness feeds the priority, and the priority feeds the
 * sort; the back-off is the one record changed in place.
 */
#include "services/ws/local_route_choice.h"

#include <QHostAddress>

#include <algorithm>

bool isFreshLocalEvidence(Instant time, Instant now) {
    const std::chrono::microseconds age = now - time;
    return age >= std::chrono::microseconds(0) && age <= kLocalEvidenceWindow;
}

bool localLeaseReplaces(const std::optional<_LocalIpLease>& existing, const _LocalIpLease& incoming) {
    if (!existing) return true;
    const bool sameOwner = existing->mid == incoming.mid;
    // For the same module the times are not compared, so even an older identity renews the lease.
    // An mDNS sighting over its own identity lease falls through to the last line and fails there
    // because the sources differ.
    if (sameOwner && (incoming.source == _LocalIpLeaseSource::identity || existing->source == _LocalIpLeaseSource::mdns))
        return true;
    if (incoming.source == _LocalIpLeaseSource::identity && existing->source == _LocalIpLeaseSource::mdns) return true;
    return incoming.source == existing->source && incoming.observedAt >= existing->observedAt;
}

_LocalRouteCandidate newerEvidenceRoute(const std::optional<_LocalRouteCandidate>& current,
                                        const _LocalRouteCandidate& candidate) {
    // Without a time on the current route the candidate wins, even when it has no time either.
    if (!current || !current->observedAt) return candidate;
    if (!candidate.observedAt) return *current;
    if (*candidate.observedAt < *current->observedAt) return *current;
    if (*candidate.observedAt == *current->observedAt && current->source == _LocalRouteSource::identity) return *current;
    return candidate;
}

int localConnectionPriority(const WsListEntry& entry, Instant now, bool ipInLocalSubnet) {
    if (entry.lastMdnsSeen && isFreshLocalEvidence(*entry.lastMdnsSeen, now)) return 0;
    if (entry.configuredManualIp()) return 1;
    if (ipInLocalSubnet) return 2;
    return 3;
}

QList<WsListEntry> localPreparationOrder(QList<WsListEntry> entries, Instant now,
                                         const std::function<bool(const QString& ip)>& inLocalSubnet) {
    // The subnet callback runs for both sides of every comparison, so it must be cheap and keep
    // giving the same answer for an address during the sort.
    std::stable_sort(entries.begin(), entries.end(), [&](const WsListEntry& a, const WsListEntry& b) {
        const int pa = localConnectionPriority(a, now, inLocalSubnet(a.ip));
        const int pb = localConnectionPriority(b, now, inLocalSubnet(b.ip));
        if (pa != pb) return pa < pb;
        return a.mid < b.mid;
    });
    return entries;
}

std::chrono::milliseconds takeLocalPreparationDelay(_LocalPreparationBackoff& backoff, Instant now) {
    using namespace std::chrono;
    // The first minute leaves nextDelay untouched, so doubling starts from its stored value
    // afterwards. When 40 s is returned, min(80 s, 60 s) = 60 s is stored.
    if (now - backoff.firstFailureAt < minutes(1)) return seconds(5);
    const milliseconds delay = backoff.nextDelay;
    backoff.nextDelay = std::min<milliseconds>(delay * 2, seconds(60));
    return delay;
}

bool localTopologyContains(const LocalNetworkTopology& topology, const QString& ip) {
    const QHostAddress address(ip.trimmed());
    if (address.protocol() != QAbstractSocket::IPv4Protocol) return false;
    const quint32 value = address.toIPv4Address();
    for (const LocalSubnet& subnet : topology.subnets) {
        // Prefixes outside 0 to 32 are clamped, not rejected. For 24 the shift leaves 0xFF, whose
        // complement is the mask 0xFFFFFF00.
        if (subnet.prefixLength <= 0) return true;
        const quint32 mask = subnet.prefixLength >= 32 ? 0xffffffffu : ~(0xffffffffu >> subnet.prefixLength);
        if ((value & mask) == (subnet.network & mask)) return true;
    }
    return false;
}
