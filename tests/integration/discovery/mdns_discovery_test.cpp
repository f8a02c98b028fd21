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

#include <QHash>

#include <algorithm>
#include <stdexcept>

#include <netinet/in.h>
#include <sys/socket.h>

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
    module(QStringLiteral("GARDEN.v2"), 14);  // a dot inside the instance name
    // No DNS-SD plugin answers on the channel: the pass falls back to multicast DNS.
    const QList<MDNSClient> found = drive(clock_, MDNS_Service::scan_clients());
    std::vector<std::string> names = described(found);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"{AB12 @ 127.0.0.11}", "{CD34 @ 127.0.0.12}", "{EF56 @ 127.0.0.13}",
                                               "{GARDEN.v2 @ 127.0.0.14}"}));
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

TEST_F(MulticastFallback, WithoutAnAddressRecordAModuleIsNotTakenFromWhereItsAnswersCameFrom) {
    module(QStringLiteral("AB12"), 21).mdns().setAnswersAddress(false);
    module(QStringLiteral("CD34"), 22);
    const QList<MDNSClient> found = drive(clock_, MDNS_Service::scan_clients());
    EXPECT_EQ(described(found), (std::vector<std::string>{"{CD34 @ 127.0.0.22}"}));
}

// Plays a responder by hand: answers each PTR query it hears with `reply`, sent from `from`:`port`,
// and counts the queries it hears by record type.
class HandResponder {
public:
    HandResponder(const QString& from, quint16 port, dns::Message reply) : reply_(std::move(reply)) {
        const auto flags = QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint;
        if (!listener_.bind(QHostAddress::AnyIPv4, MdnsClient::kPort, flags) || !listener_.joinMulticastGroup(MdnsClient::group()) ||
            !sender_.bind(QHostAddress(from), port, flags))
            throw std::runtime_error("HandResponder: cannot bind");
        QObject::connect(&listener_, &QUdpSocket::readyRead, &listener_, [this] { read(); });
    }
    int queries(quint16 type) const { return queries_.value(type); }

private:
    void read() {
        while (listener_.hasPendingDatagrams()) {
            const std::optional<dns::Message> query = dns::decode(listener_.receiveDatagram().data());
            if (!query || query->isResponse()) continue;
            for (const dns::Question& question : query->questions) {
                ++queries_[question.type];
                if (question.type == dns::PTR) sender_.writeDatagram(dns::encode(reply_), MdnsClient::group(), MdnsClient::kPort);
            }
        }
    }
    dns::Message reply_;
    QUdpSocket listener_;
    QUdpSocket sender_;
    QHash<quint16, int> queries_;
};

// What a response holds, built from an escaped instance label: its PTR answer, and its SRV, TXT and
// A records as the additions a responder sends unasked.
dns::Message responseFor(const QString& instance, const std::optional<QString>& address) {
    const QString full = instance + QStringLiteral("._arduino._tcp.local");
    const QString host = instance + QStringLiteral(".local");
    dns::Message response;
    response.flags = dns::kFlagResponse | dns::kFlagAuthoritative;
    dns::Record pointer{QStringLiteral("_arduino._tcp.local"), dns::PTR, dns::kClassIn, 120};
    pointer.target = full;
    response.records = {pointer};
    dns::Record service{full, dns::SRV, dns::kClassIn, 120};
    service.port = 80;
    service.target = host;
    dns::Record text{full, dns::TXT, dns::kClassIn, 120};
    text.texts = {QByteArrayLiteral("ota_upload=yes")};
    response.additional = {service, text};
    if (address) {
        dns::Record a{host, dns::A, dns::kClassIn, 120};
        a.ipv4 = QHostAddress(*address).toIPv4Address();
        response.additional.append(a);
    }
    return response;
}

// The same response with its PTR answer withdrawn, as a responder says it is leaving.
dns::Message goodbye(dns::Message response) {
    response.records[0].ttl = 0;
    return response;
}

// Crafted responses, one per row, each from its own sender: the records a module adds to its PTR
// answer are used without asking again, the address is always the A record's, a dotted instance name
// is one label, only port 5353 speaks multicast DNS, and a withdrawn record answers nothing.
TEST_F(MulticastFallback, CraftedResponsesFollowTheMulticastDnsRules) {
    const struct {
        const char* what;
        QString from;
        quint16 port;
        dns::Message reply;
        std::vector<std::string> found;
        bool asksAgain;  // whether SRV or A queries follow the PTR answer
    } rows[] = {
        {"answers before the question", address(41), 5353, responseFor(QStringLiteral("ivra-AB12"), address(41)),
         {"{AB12 @ 127.0.0.41}"}, false},
        {"relayed by another host: the A record wins", address(42), 5353, responseFor(QStringLiteral("ivra-RL01"), address(77)),
         {"{RL01 @ 127.0.0.77}"}, false},
        {"dotted instance name", address(43), 5353, responseFor(QStringLiteral("ivra-GARDEN\\.v2"), address(43)),
         {"{GARDEN.v2 @ 127.0.0.43}"}, false},
        {"wrong source port", address(44), 5354, responseFor(QStringLiteral("ivra-WP01"), address(44)), {}, false},
        {"no A record anywhere: the sender is no address", address(45), 5353, responseFor(QStringLiteral("ivra-NA01"), std::nullopt),
         {}, true},
        {"a goodbye (time-to-live 0) names nobody", address(46), 5353, goodbye(responseFor(QStringLiteral("ivra-GB01"), address(46))),
         {}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        HandResponder responder(row.from, row.port, row.reply);
        const QList<MDNSClient> found = drive(clock_, MDNS_Service::scan_clients());
        EXPECT_EQ(described(found), row.found);
        EXPECT_EQ(responder.queries(dns::PTR), 1);
        EXPECT_EQ(responder.queries(dns::SRV) + responder.queries(dns::A) > 0, row.asksAgain);
    }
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

TEST(MdnsClientQueries, GoOnlyToTheMulticastGroupWithTimeToLive255) {
    // A socket on the group sees the query; a unicast listener on the loopback port does not.
    FakeClock clock;
    ScopedClock scoped(clock);
    QUdpSocket listener;
    ASSERT_TRUE(listener.bind(QHostAddress::AnyIPv4, MdnsClient::kPort, QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint));
    ASSERT_TRUE(listener.joinMulticastGroup(MdnsClient::group()));
    // The time-to-live the client's socket sends with, by multicast and by unicast.
    int multicastTtl = 0;
    int unicastTtl = 0;
    MdnsClient client([&](const DatagramBinding& binding) {
        std::unique_ptr<QUdpSocket> socket = MDNS_Service::makeDatagramSocket(binding);
        const int fd = int(socket->socketDescriptor());
        socklen_t size = sizeof(int);
        ::getsockopt(fd, IPPROTO_IP, IP_MULTICAST_TTL, &multicastTtl, &size);
        size = sizeof(int);
        ::getsockopt(fd, IPPROTO_IP, IP_TTL, &unicastTtl, &size);
        return socket;
    });
    client.start();
    EXPECT_EQ(multicastTtl, 255);
    EXPECT_EQ(unicastTtl, 255);
    Started<QList<dns::Record>> lookup(client.lookup(QStringLiteral("_arduino._tcp.local"), dns::PTR, 1s));
    ASSERT_TRUE(waitUntil([&] { return listener.hasPendingDatagrams(); }));
    const QNetworkDatagram query = listener.receiveDatagram();
    EXPECT_EQ(query.destinationAddress(), MdnsClient::group());
    EXPECT_EQ(query.senderAddress(), QHostAddress(QStringLiteral("127.0.0.1")));  // the namespace's source, never 0.0.0.0
    EXPECT_EQ(query.senderPort(), MdnsClient::kPort);
    EXPECT_EQ(query.hopLimit(), 255);  // as it arrived
    const auto message = dns::decode(query.data());
    ASSERT_TRUE(message);
    EXPECT_FALSE(message->isResponse());
    ASSERT_EQ(message->questions.size(), 1);
    EXPECT_EQ(message->questions[0], (dns::Question{QStringLiteral("_arduino._tcp.local"), dns::PTR, dns::kClassIn}));
    clock.advance(1s);
    EXPECT_TRUE(waitUntil([&] { return lookup.done(); }));
    EXPECT_TRUE(lookup.result().isEmpty());
}

// FakeModule as a querier sees it on the wire: a TXT-only query has its answer, and records the
// query lists as known with at least half their time-to-live left are left out (a query they all
// answer gets no response at all).
TEST_F(MulticastFallback, TheFakeResponderAnswersTxtAndLeavesOutKnownAnswers) {
    FakeModuleMdns& fake = module(QStringLiteral("AB12"), 51).mdns();
    QUdpSocket querier;
    ASSERT_TRUE(querier.bind(QHostAddress::AnyIPv4, MdnsClient::kPort, QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint));
    ASSERT_TRUE(querier.joinMulticastGroup(MdnsClient::group()));
    auto withTtl = [](dns::Record record, quint32 ttl) {
        record.ttl = ttl;
        return record;
    };
    const dns::Record host = *fake.addressRecord();
    const struct {
        const char* what;
        dns::Question question;
        QList<dns::Record> known;
        std::optional<dns::Message> expected;  // none: no response
    } rows[] = {
        {"TXT only", {fake.fullName(), dns::TXT}, {}, dns::Message{0, 0x8400, {}, {fake.textRecord()}, {}}},
        {"PTR with its additions", {QStringLiteral("_arduino._tcp.local"), dns::PTR}, {},
         dns::Message{0, 0x8400, {}, {fake.pointerRecord()}, {fake.serviceRecord(), fake.textRecord(), host}}},
        {"PTR known", {QStringLiteral("_arduino._tcp.local"), dns::PTR}, {fake.pointerRecord()}, std::nullopt},
        {"PTR known with under half its TTL left", {QStringLiteral("_arduino._tcp.local"), dns::PTR},
         {withTtl(fake.pointerRecord(), 59), host},
         dns::Message{0, 0x8400, {}, {fake.pointerRecord()}, {fake.serviceRecord(), fake.textRecord()}}},
        {"SRV with its A known", {fake.fullName(), dns::SRV}, {host}, dns::Message{0, 0x8400, {}, {fake.serviceRecord()}, {}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        dns::Message query;
        query.questions = {row.question};
        query.records = row.known;
        querier.writeDatagram(dns::encode(query), MdnsClient::group(), MdnsClient::kPort);
        std::optional<dns::Message> response;
        waitUntil(
            [&] {
                while (querier.hasPendingDatagrams()) {
                    const QNetworkDatagram datagram = querier.receiveDatagram();
                    if (datagram.senderAddress() != QHostAddress(address(51))) continue;
                    EXPECT_EQ(datagram.senderPort(), MdnsClient::kPort);
                    EXPECT_EQ(datagram.hopLimit(), 255);
                    response = dns::decode(datagram.data());
                }
                return response.has_value();
            },
            300ms);
        EXPECT_EQ(response, row.expected);
    }
}

}  // namespace detail_mdns_discovery_test
