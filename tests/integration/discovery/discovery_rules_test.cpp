// The pure rules beside the scan: the back-off of configuration probes per address, and the
// topology's address parsing and subnet test.

#include "services/ws/config_fetch_backoff.h"
#include "services/ws/local_network_topology.h"
#include "run_task.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace detail_discovery_rules_test {

using namespace std::chrono_literals;

TEST(ConfigFetchBackoffRules, FailuresAtOneAddressDoubleTheWaitUpToHalfAnHour) {
    ConfigFetchBackoff backoff;
    const QString mid = QStringLiteral("AB12");
    const QString ip = QStringLiteral("127.0.0.11");
    Instant now = Instant::fromSecs(1700000000);
    EXPECT_TRUE(configFetchAllows(backoff, mid, ip, now));
    const std::chrono::seconds expected[] = {30s, 60s, 120s, 240s, 480s, 960s, 1800s, 1800s};
    for (const std::chrono::seconds delay : expected) {
        configFetchRecordFailure(backoff, mid, ip, now);
        EXPECT_FALSE(configFetchAllows(backoff, mid, ip, now + delay - 1ms)) << delay.count();
        EXPECT_TRUE(configFetchAllows(backoff, mid, ip, now + delay)) << delay.count();
        now = now + delay;
    }
    // Another module is not held back.
    EXPECT_TRUE(configFetchAllows(backoff, QStringLiteral("CD34"), ip, now));
    // A new address is probed at once, and its first failure starts again at 30 s.
    EXPECT_TRUE(configFetchAllows(backoff, mid, QStringLiteral("127.0.0.12"), now));
    configFetchRecordFailure(backoff, mid, QStringLiteral("127.0.0.12"), now);
    EXPECT_EQ(backoff.failures.value(mid).delay, 30s);
    configFetchRecordSuccess(backoff, mid);
    EXPECT_TRUE(backoff.failures.isEmpty());
}

TEST(LocalNetworkTopologyRules, ParsesOnlyFourPartAddressesAndTestsPrefixes) {
    EXPECT_EQ(_tryParseIpv4(QStringLiteral("192.168.1.20")), std::optional<quint32>(0xc0a80114));
    EXPECT_EQ(_tryParseIpv4(QStringLiteral("0.0.0.0")), std::optional<quint32>(0));
    for (const char* bad : {"192.168.1", "192.168.1.2.3", "256.1.1.1", "a.b.c.d", "", "1..2.3", "-1.2.3.4"})
        EXPECT_FALSE(_tryParseIpv4(QString::fromLatin1(bad))) << bad;

    const LocalSubnet home{0xc0a80100, 24};
    EXPECT_TRUE(subnetContains(home, QStringLiteral("192.168.1.200")));
    EXPECT_FALSE(subnetContains(home, QStringLiteral("192.168.2.1")));
    EXPECT_FALSE(subnetContains(home, QStringLiteral("module.local")));
    EXPECT_TRUE(subnetContains(LocalSubnet{0, 0}, QStringLiteral("10.1.2.3")));

    // On this platform the topology is unknown: no address is in a local subnet.
    const LocalNetworkTopology current = runTask(LocalNetworkTopologyService::current(), std::chrono::seconds(5));
    EXPECT_FALSE(current.networkTopologyKnown);
    EXPECT_TRUE(current.subnets.isEmpty());
    EXPECT_FALSE(topologyContains(current, QStringLiteral("192.168.1.20")));
    EXPECT_TRUE(topologyContains(LocalNetworkTopology{true, {home}}, QStringLiteral("192.168.1.20")));
}

}  // namespace detail_discovery_rules_test
