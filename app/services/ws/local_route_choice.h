#pragma once

// The rules behind the hub's choice of a module's local address, free of hub state: how long
// evidence of an address counts, which evidence wins an address, which of two candidate routes is the
// newer, in which order modules get their local sockets, and the back-off of failed preparations.

#include "platform/instant.h"
#include "services/ws/local_link_records.h"
#include "services/ws/ws_list_entry.h"

#include <QList>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

// How long evidence of an address counts, and how long a new socket has to prove its module.
inline constexpr std::chrono::milliseconds kLocalEvidenceWindow{std::chrono::seconds(20)};

// 0 <= now - time <= 20 s, both ends included; a time in the future is not fresh.
bool isFreshLocalEvidence(Instant time, Instant now);

// Whether `incoming` takes the address from `existing`, the still actionable lease of that address
// (none: nobody holds it). An mDNS sighting never displaces a live identity lease, not even of its own
// module; evidence of another module displaces a lease of the same source only when it is as new.
bool localLeaseReplaces(const std::optional<_LocalIpLease>& existing, const _LocalIpLease& incoming);

// The candidate to keep: the newer evidence, identity winning a tie; evidence without a time loses to
// any with one.
_LocalRouteCandidate newerEvidenceRoute(const std::optional<_LocalRouteCandidate>& current,
                                        const _LocalRouteCandidate& candidate);

// 0: seen on the LAN within the evidence window; 1: has an address the user typed; 2: its address
// lies in one of this computer's subnets; 3: anything else.
int localConnectionPriority(const WsListEntry& entry, Instant now, bool ipInLocalSubnet);

// The entries in the order their sockets are prepared: by priority, then by module id.
QList<WsListEntry> localPreparationOrder(QList<WsListEntry> entries, Instant now,
                                         const std::function<bool(const QString& ip)>& inLocalSubnet);

// The wait before the next preparation of a module whose preparations keep failing: 5 s during the
// first minute of failures, then 10 s, 20 s, 40 s and 60 s from then on.
std::chrono::milliseconds takeLocalPreparationDelay(_LocalPreparationBackoff& backoff, Instant now);

// Whether `ip` lies in one of the topology's subnets (an IPv4 literal; anything else does not).
bool localTopologyContains(const LocalNetworkTopology& topology, const QString& ip);
