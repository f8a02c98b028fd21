// The rules of local route choice on their own: freshness of evidence, which evidence takes an
// address, which candidate route is newer, the order in which modules are prepared, and the back-off
// of failing preparations.

#include "services/ws/local_route_choice.h"

#include <gtest/gtest.h>

namespace detail_local_route_choice_test {

using namespace std::chrono_literals;

// The one moment these tests count from. Evidence times are offsets from it, so no clock takes
// part and exact boundaries can be checked.
const Instant kNow = Instant::fromSecs(1700000000);

TEST(LocalRouteChoice, EvidenceIsFreshForTwentySecondsAndNeverFromTheFuture) {
    EXPECT_TRUE(isFreshLocalEvidence(kNow, kNow));
    EXPECT_TRUE(isFreshLocalEvidence(kNow - 20s, kNow));
    // The limit itself still counts as fresh: evidence exactly 20 s old passes, and one
    // microsecond more fails.
    EXPECT_FALSE(isFreshLocalEvidence(kNow - 20s - 1us, kNow));
    EXPECT_FALSE(isFreshLocalEvidence(kNow + 1us, kNow));
}

TEST(LocalRouteChoice, WhichEvidenceTakesAnAddress) {
    using S = _LocalIpLeaseSource;
    // Every lease names the same address, so each row is a contest for it. `ago` counts back from
    // kNow, so a lease of 5s is older than one of 0s.
    const auto lease = [](const char* mid, S source, std::chrono::seconds ago) {
        return _LocalIpLease{QStringLiteral("10.0.0.5"), QString::fromLatin1(mid), source, kNow - ago};
    };
    struct Row {
        const char* what;
        std::optional<_LocalIpLease> existing;
        _LocalIpLease incoming;
        bool replaces;
    };
    // Several incoming leases are older on purpose, to show where kind outranks age: an identity 5
    // s old still takes the address from a sighting made this instant. Between two modules with
    // the same kind of evidence age decides, and equally old sightings (5s against 5s) go to the
    // incoming one.
    const Row rows[] = {
        {"nobody holds it", std::nullopt, lease("A", S::mdns, 0s), true},
        {"own sighting refreshes own sighting", lease("A", S::mdns, 5s), lease("A", S::mdns, 0s), true},
        {"own identity over own sighting", lease("A", S::mdns, 0s), lease("A", S::identity, 5s), true},
        {"own identity renews own identity", lease("A", S::identity, 0s), lease("A", S::identity, 5s), true},
        {"a sighting never displaces a live identity lease, even its own", lease("A", S::identity, 5s),
         lease("A", S::mdns, 0s), false},
        {"nor another module's", lease("A", S::identity, 5s), lease("B", S::mdns, 0s), false},
        {"identity of another module beats a sighting", lease("A", S::mdns, 0s), lease("B", S::identity, 5s), true},
        {"a newer sighting of another module", lease("A", S::mdns, 5s), lease("B", S::mdns, 0s), true},
        {"an equally new sighting of another module", lease("A", S::mdns, 5s), lease("B", S::mdns, 5s), true},
        {"an older sighting of another module", lease("A", S::mdns, 0s), lease("B", S::mdns, 5s), false},
        {"an older identity of another module", lease("A", S::identity, 0s), lease("B", S::identity, 5s), false},
    };
    for (const Row& row : rows) EXPECT_EQ(localLeaseReplaces(row.existing, row.incoming), row.replaces) << row.what;
}

TEST(LocalRouteChoice, TheNewerEvidenceWinsAndIdentityWinsATie) {
    using R = _LocalRouteSource;
    // Without `ago` the candidate has no evidence time at all, which is not the same as 0s, seen
    // this instant.
    const auto route = [](const char* ip, R source, std::optional<std::chrono::seconds> ago) {
        return _LocalRouteCandidate{QString::fromLatin1(ip), source,
                                    ago ? std::optional(kNow - *ago) : std::optional<Instant>()};
    };
    struct Row {
        const char* what;
        std::optional<_LocalRouteCandidate> current;
        _LocalRouteCandidate candidate;
        const char* keptIp;
    };
    // Time is compared first: a sighting 1 s old beats an identity 3 s old. Kind only settles a
    // tie, whichever side the identity stands on, and a candidate without a time loses to a dated
    // one even when it is an identity.
    const Row rows[] = {
        {"nothing yet", std::nullopt, route("B", R::mdns, 0s), "B"},
        {"current without a time", route("A", R::identity, std::nullopt), route("B", R::mdns, 9s), "B"},
        {"candidate without a time", route("A", R::mdns, 9s), route("B", R::identity, std::nullopt), "A"},
        {"older candidate", route("A", R::mdns, 1s), route("B", R::identity, 2s), "A"},
        {"same moment, identity current", route("A", R::identity, 3s), route("B", R::mdns, 3s), "A"},
        {"same moment, sighting current", route("A", R::mdns, 3s), route("B", R::identity, 3s), "B"},
        {"newer sighting beats identity", route("A", R::identity, 3s), route("B", R::mdns, 1s), "B"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(newerEvidenceRoute(row.current, row.candidate).ip, QString::fromLatin1(row.keptIp)) << row.what;
}

// Without `seenAgo` the entry keeps no sighting time, so only its manual address or its subnet can
// lift it in the order.
WsListEntry entry(const char* mid, const char* ip, std::optional<std::chrono::seconds> seenAgo = std::nullopt,
                  std::optional<QString> manualIp = std::nullopt) {
    WsListEntry e;
    e.mid = QString::fromLatin1(mid);
    e.ip = QString::fromLatin1(ip);
    e.show = true;
    e.manualIp = std::move(manualIp);
    if (seenAgo) e.lastMdnsSeen = kNow - *seenAgo;
    return e;
}

TEST(LocalRouteChoice, ModulesArePreparedByPriorityThenById) {
    LocalNetworkTopology topology;
    topology.networkTopologyKnown = true;
    topology.subnets.append({0xC0A80100u, 24});  // 192.168.1.0/24
    const auto inSubnet = [&](const QString& ip) { return localTopologyContains(topology, ip); };
    // The list is out of order on purpose. Fresh sightings come first, then typed addresses, then
    // addresses in a known subnet, then the rest, and ids decide within a group. B-seen at 20 s is
    // just fresh enough for the first group. A-stale at 21 s falls to the last one, where its id
    // puts it before Z-other.
    const QList<WsListEntry> entries = {
        entry("Z-other", "10.1.1.1"),
        entry("Y-subnet", "192.168.1.20"),
        entry("B-seen", "10.0.0.2", 20s),
        entry("X-manual", "10.0.0.9", std::nullopt, QStringLiteral("10.0.0.9")),
        entry("A-stale", "10.0.0.3", 21s),
        entry("A-seen", "10.0.0.1", 3s),
    };
    QStringList order;
    for (const WsListEntry& e : localPreparationOrder(entries, kNow, inSubnet)) order.append(e.mid);
    EXPECT_EQ(order, QStringList({"A-seen", "B-seen", "X-manual", "Y-subnet", "A-stale", "Z-other"}));

    // The address is trimmed before it is parsed, and the last address of the /24 still counts as
    // inside.
    EXPECT_TRUE(localTopologyContains(topology, QStringLiteral(" 192.168.1.255 ")));
    EXPECT_FALSE(localTopologyContains(topology, QStringLiteral("192.168.2.1")));
    EXPECT_FALSE(localTopologyContains(topology, QStringLiteral("not an address")));
    EXPECT_FALSE(localTopologyContains(LocalNetworkTopology{}, QStringLiteral("192.168.1.1")));
}

TEST(LocalRouteChoice, FailingPreparationsWaitFiveSecondsForAMinuteThenBackOff) {
    _LocalPreparationBackoff backoff{kNow, 10s};
    Instant at = kNow;
    QList<qint64> delays;
    while (delays.size() < 18) {
        // Each call is made at the moment the previous delay ran out. Twelve delays of 5 s start
        // at 0, 5, ... 55 s and fill the minute. From 60 s on the delay starts at the 10 s given
        // above and doubles to 20 and 40, and the next doubling, 80, is held at 60.
        const std::chrono::milliseconds delay = takeLocalPreparationDelay(backoff, at);
        delays.append(delay.count() / 1000);
        at = at + delay;
    }
    EXPECT_EQ(delays, QList<qint64>({5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 10, 20, 40, 60, 60, 60}));
}

}  // namespace detail_local_route_choice_test
