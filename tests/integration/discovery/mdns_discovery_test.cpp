// The discovery pass: the multicast DNS fallback finds several FakeModules on 127.0.0.N inside the
// test's namespace and ignores devices that are not modules; the querier survives garbled datagrams;
// and the platform browse, when its plugin answers, is the first road.

#include "discovery_world.h"
#include "../fake_avahi.h"
#include "platform/mdns/mdns_client.h"
#include "runner/plugins/dns_sd_plugin.h"
#include "services/mdns_service.h"

#include <QNetworkDatagram>
#include <QRandomGenerator>
#include <QUdpSocket>

#include <algorithm>

namespace detail_mdns_discovery_test {

using namespace discovery_world;

std::vector<std::string> described(const QList<MDNSClient>& clients) {
    std::vector<std::string> out;
    for (const MDNSClient& client : clients) out.push_back(client.toString().toStdString());
    return out;
}

using MulticastFallback = DiscoveryWorld;

TEST_F(MulticastFallback, FindsEveryAnnouncedModuleByItsAddress) {
    module(QStringLiteral("AB12"), 11);
    module(QStringLiteral("CD34"), 12);
    module(QStringLiteral("EF56"), 13);
    // No DNS-SD plugin answers on the channel: the pass falls back to multicast DNS.
    const QList<MDNSClient> found = drive(clock_, MDNS_Service::scan_clients());
    std::vector<std::string> names = described(found);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"{AB12 @ 127.0.0.11}", "{CD34 @ 127.0.0.12}", "{EF56 @ 127.0.0.13}"}));
    for (const MDNSClient& client : found) EXPECT_TRUE(client.name.startsWith(QStringLiteral("ivra-")));
}

TEST_F(MulticastFallback, DevicesNotNamedAsModulesAreIgnored) {
    module(QStringLiteral("AB12"), 11);
    module(QStringLiteral("PRN1"), 12, false).mdns().setInstanceName(QStringLiteral("printer-1"));
    module(QStringLiteral("UP34"), 13, false).mdns().setInstanceName(QStringLiteral("IVRA-UP34"));
    modules_[1]->announce();
    modules_[2]->announce();
    const QList<MDNSClient> found = drive(clock_, MDNS_Service::scan_clients());
    EXPECT_EQ(described(found), (std::vector<std::string>{"{AB12 @ 127.0.0.11}"}));
    EXPECT_GT(modules_[1]->mdns().queriesAnswered(), 0);  // it was asked, and answered, but not taken
}

TEST_F(MulticastFallback, WithoutAnAddressRecordTheSenderOfTheAnswerIsTheAddress) {
    module(QStringLiteral("AB12"), 21).mdns().setAnswersAddress(false);
    const QList<MDNSClient> found = drive(clock_, MDNS_Service::scan_clients());
    EXPECT_EQ(described(found), (std::vector<std::string>{"{AB12 @ 127.0.0.21}"}));
}

// Garbage on the group while a lookup runs: random bytes, truncated and bit-flipped answers. The
// querier drops what it cannot read and still takes the well-formed answers.
TEST_F(MulticastFallback, GarbledDatagramsAreDroppedAndTheRestStillCounts) {
    FakeModule& good = module(QStringLiteral("AB12"), 11);
    FakeModule& noisy = module(QStringLiteral("ZZ99"), 12, false);
    noisy.mdns().setInstanceName(QStringLiteral("noise"));
    noisy.announce();
    Started<QList<MDNSClient>> scan(MDNS_Service::scan_clients());
    letDatagramsTravel();

    dns::Message answer;
    answer.flags = dns::kFlagResponse;
    dns::Record pointer{QStringLiteral("_arduino._tcp.local"), dns::PTR, dns::kClassIn, 120};
    pointer.target = QStringLiteral("ivra-EVIL._arduino._tcp.local");
    answer.records = {pointer};
    const QByteArray valid = dns::encode(answer);
    QRandomGenerator random(7);
    for (int i = 0; i < 300; ++i) {
        QByteArray garbage = valid;
        if (i % 3 == 0) garbage = garbage.left(int(random.bounded(int(garbage.size()))));
        else if (i % 3 == 1)
            for (int flips = 0; flips < 4; ++flips) garbage[int(random.bounded(int(garbage.size())))] = char(random.bounded(256));
        else {
            garbage.resize(int(random.bounded(1, 600)));
            for (char& c : garbage) c = char(random.bounded(256));
        }
        noisy.mdns().sendRaw(garbage);
        if (i % 50 == 0) letDatagramsTravel();
    }
    ASSERT_TRUE(driveUntil(clock_, [&] { return scan.done(); }));
    const QList<MDNSClient> found = scan.result();
    bool foundGood = false;
    for (const MDNSClient& client : found) {
        foundGood = foundGood || client.toString() == QStringLiteral("{AB12 @ 127.0.0.11}");
        EXPECT_TRUE(client.name.startsWith(QStringLiteral("ivra-"))) << client.name.toStdString();
    }
    EXPECT_TRUE(foundGood);
    EXPECT_GT(good.mdns().queriesAnswered(), 0);
}

TEST_F(MulticastFallback, WithNothingOnTheLanThePassIsEmpty) {
    EXPECT_TRUE(drive(clock_, MDNS_Service::scan_clients()).isEmpty());
}

TEST(DatagramBindHost, EmptyAndAnyAddressesBindToTheIpv4AnyAddress) {
    const QHostAddress any(QHostAddress::AnyIPv4);
    EXPECT_EQ(MDNS_Service::_normalizeDatagramBindHost(std::nullopt), any);
    EXPECT_EQ(MDNS_Service::_normalizeDatagramBindHost(QString()), any);
    EXPECT_EQ(MDNS_Service::_normalizeDatagramBindHost(QStringLiteral("0.0.0.0")), any);
    EXPECT_EQ(MDNS_Service::_normalizeDatagramBindHost(QStringLiteral("127.0.0.5")), QHostAddress(QStringLiteral("127.0.0.5")));
}

// The platform browse answers first when a DNS-SD daemon is there (a fake one on the test's session
// bus): only services named "ivra-" exactly, and only with an IPv4 address, are modules.
class PlatformBrowse : public DiscoveryWorld {
protected:
    FakeAvahi daemon_;
    DnsSdPlugin plugin_{messenger_, QDBusConnection::sessionBus()};
};

TEST_F(PlatformBrowse, IsTheFirstRoadAndTakesOnlyModulesWithAnIpv4Address) {
    daemon_.announce({QStringLiteral("ivra-AB12"), QStringLiteral("_arduino._tcp"), QStringLiteral("ivra-AB12.local"), QStringLiteral("127.0.0.5")});
    daemon_.announce({QStringLiteral("IVRA-UP12"), QStringLiteral("_arduino._tcp"), QStringLiteral("IVRA-UP12.local"), QStringLiteral("127.0.0.6")});
    daemon_.announce({QStringLiteral("other-1"), QStringLiteral("_arduino._tcp"), QStringLiteral("other-1.local"), QStringLiteral("127.0.0.7")});
    daemon_.announce({QStringLiteral("ivra-NOIP"), QStringLiteral("_arduino._tcp"), QString(), QString()});
    // Also announced on multicast DNS: not asked, since the browse works.
    FakeModule& fallback = module(QStringLiteral("MC01"), 31);

    const QList<MDNSClient> found = drive(clock_, MDNS_Service::scan_clients());
    EXPECT_EQ(described(found), (std::vector<std::string>{"{AB12 @ 127.0.0.5}"}));
    EXPECT_EQ(fallback.mdns().queriesAnswered(), 0);
}

TEST_F(PlatformBrowse, AFailedBrowseFallsBackToMulticastDns) {
    module(QStringLiteral("MC01"), 31);
    Started<QList<MDNSClient>> scan(MDNS_Service::scan_clients());
    waitUntil([&] { return !daemon_.browsers().isEmpty(); });
    daemon_.fail(QStringLiteral("Too many objects"));
    ASSERT_TRUE(driveUntil(clock_, [&] { return scan.done(); }));
    EXPECT_EQ(described(scan.result()), (std::vector<std::string>{"{MC01 @ 127.0.0.31}"}));
}

TEST(MdnsClientQueries, GoOnlyToTheMulticastGroup) {
    // A socket on the group sees the query; a unicast listener on the loopback port does not.
    FakeClock clock;
    ScopedClock scoped(clock);
    QUdpSocket listener;
    ASSERT_TRUE(listener.bind(QHostAddress::AnyIPv4, MdnsClient::kPort, QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint));
    ASSERT_TRUE(listener.joinMulticastGroup(MdnsClient::group()));
    MdnsClient client(&MDNS_Service::makeDatagramSocket);
    client.start();
    Started<QList<MdnsAnswer>> lookup(client.lookup(QStringLiteral("_arduino._tcp.local"), dns::PTR, 1s));
    ASSERT_TRUE(waitUntil([&] { return listener.hasPendingDatagrams(); }));
    const QNetworkDatagram query = listener.receiveDatagram();
    EXPECT_EQ(query.destinationAddress(), MdnsClient::group());
    const auto message = dns::decode(query.data());
    ASSERT_TRUE(message);
    EXPECT_FALSE(message->isResponse());
    ASSERT_EQ(message->questions.size(), 1);
    EXPECT_EQ(message->questions[0], (dns::Question{QStringLiteral("_arduino._tcp.local"), dns::PTR, dns::kClassIn}));
    clock.advance(1s);
    EXPECT_TRUE(waitUntil([&] { return lookup.done(); }));
    EXPECT_TRUE(lookup.result().isEmpty());
}

}  // namespace detail_mdns_discovery_test
