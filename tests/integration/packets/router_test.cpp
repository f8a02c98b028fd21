// Received packets into the store: cloud pushes from FakeCloud's user socket and pushes of verified
// local links, the state rule with its optimistic window, what a local link may store, the merging
// configuration write, list items that cannot be stored, and garbled input.

#include "packet_world.h"

#include "platform/completion.h"
#include "utils/packet_logger.h"

#include <random>

namespace detail_router_test {

using namespace packet_world;

class Router : public PacketWorld {};

Json statePush(const QString& mid, Json fields) {
    fields["t"] = "state";
    fields["mid"] = mid.toStdString();
    return fields;
}

TEST_F(Router, CloudPushesLandInTheStoreAndOlderStatesAreDropped) {
    connectCloud();
    const Instant t0 = clock_.now();
    FakeCloudSocket& pushes = cloud_->userSocket();
    const auto pushState = [&](qint64 douts, Instant uat) {
        pushes.pushV2(QStringLiteral("C1"), Json::object({{"t", "state"}, {"douts", douts}, {"uat", uat.toIsoUtc().toStdString()}}));
    };
    pushState(1, t0);
    ASSERT_TRUE(settlePushes(1));
    ASSERT_TRUE(state(QStringLiteral("C1")));
    EXPECT_EQ(state(QStringLiteral("C1"))->douts, 1);
    EXPECT_EQ(state(QStringLiteral("C1"))->offline, false);  // a fresh cloud time stamp

    pushState(2, t0);              // the same time: dropped
    pushState(3, t0 - 1s);         // older: dropped
    ASSERT_TRUE(settlePushes(3));
    EXPECT_EQ(state(QStringLiteral("C1"))->douts, 1);
    pushState(4, t0 + 1s);         // one second later: stored
    ASSERT_TRUE(settlePushes(4));
    EXPECT_EQ(state(QStringLiteral("C1"))->douts, 4);

    // The first form, a cloud status, a configuration and a legacy schedule list.
    pushes.pushV1(QStringLiteral("NotifyDatas"),
                  Json::array({Json::object({{"t", "bstat"}, {"mid", "C1"}, {"online", true}, {"_cnt", 3}}),
                               Json::object({{"t", "config"}, {"mid", "C1"}, {"type", 20}, {"nodeName", "Barn"}}),
                               Json::object({{"t", "scheds"}, {"mid", "C1"}, {"scheds", Json::array({Json::object({{"id", 1}})})}})}));
    ASSERT_TRUE(settlePushes(5));
    const std::optional<Json> bstat = doc(QStringLiteral("datas"), QStringLiteral("C1-bstat"));
    ASSERT_TRUE(bstat);
    EXPECT_EQ((*bstat)["online"], true);
    EXPECT_EQ((*bstat)["_backendReceivedAt"], clock_.now().toIsoUtc().toStdString());
    const std::optional<ConfigM> config = runTask(ConfigDao::I().getByMid(QStringLiteral("C1")), 10s);
    ASSERT_TRUE(config);
    EXPECT_EQ(config->nodeName, QStringLiteral("Barn"));
    EXPECT_EQ(printed(doc(QStringLiteral("datas"), QStringLiteral("C1-scheds"))),
              R"({"t":"scheds","mid":"C1","_c":1,"items":[{"id":1}]})");

    // Every packet was published before it was stored, with the redacted cloud address.
    ASSERT_TRUE(waitUntil([this] { return published_.size() == 5; }));
    EXPECT_EQ(published_.last().method, QStringLiteral("NotifyDatas"));
    EXPECT_TRUE(published_.last().srcIp.endsWith(QLatin1String("/api/v1?redacted=1")));
}

// A push without its own time stamp that changes only output bits is held back for 2 s after a switch
// made here; its own time stamp, a changed state-unknown word or a later arrival lets it through.
TEST_F(Router, OptimisticWindowHoldsBackOnlyUnstampedOutputFlips) {
    struct Case {
        const char* name;
        std::chrono::milliseconds after;
        Json push;
        bool stored;
    };
    const QList<Case> cases = {
        {"unstamped flip at 1.5 s", 1500ms, Json::object({{"douts", 1}}), false},
        {"unstamped flip at 2 s", 2000ms, Json::object({{"douts", 1}}), false},
        {"unstamped flip at 2.5 s", 2500ms, Json::object({{"douts", 1}}), true},
        {"stamped flip at 1.5 s", 1500ms, Json::object({{"douts", 1}, {"uat", "stamp"}}), true},
        {"dou changed at 1.5 s", 1500ms, Json::object({{"douts", 1}, {"dou", 4}}), true},
        {"diu changed at 1.5 s", 1500ms, Json::object({{"douts", 1}, {"diu", 1}}), true},
        {"outputs unchanged at 1.5 s", 1500ms, Json::object({{"douts", 2}, {"rssi", -40}}), true},
    };
    int n = 0;
    for (Case c : cases) {
        const QString mid = QStringLiteral("W%1").arg(++n);
        storeState(mid, Json::object({{"douts", 2}, {"uat", (clock_.now() - 10s).toIsoUtc().toStdString()}}));
        PacketRouter::markOptimisticOutputState(mid, clock_.now());
        clock_.advance(c.after);
        if (c.push.contains("uat")) c.push["uat"] = clock_.now().toIsoUtc().toStdString();
        receive(Json::object({{"method", "NotifyStatus"}, {"params", statePush(mid, c.push)}}));
        const std::optional<StateM> stored = state(mid);
        ASSERT_TRUE(stored) << c.name;
        EXPECT_EQ(stored->douts == c.push["douts"].get<qint64>(), c.stored) << c.name;
    }
}

TEST_F(Router, OptimisticChangeLeavesAnUnknownOutputAlone) {
    StateM known;
    known.mid = QStringLiteral("O1");
    EXPECT_TRUE(applyOptimisticOutputState(known, 3, 1));
    EXPECT_EQ(known.douts, 8);
    EXPECT_EQ(PacketRouter::_optimisticOutputUpdatedAt(QStringLiteral("O1"), clock_.now()), clock_.now());
    clock_.advance(2001ms);
    EXPECT_FALSE(PacketRouter::_optimisticOutputUpdatedAt(QStringLiteral("O1"), clock_.now()));

    StateM unknown;
    unknown.mid = QStringLiteral("O2");
    unknown.douts = 0;
    unknown.dou = 8;
    EXPECT_FALSE(applyOptimisticOutputState(unknown, 3, 1));
    EXPECT_EQ(unknown.douts, 0);
    EXPECT_FALSE(PacketRouter::_optimisticOutputUpdatedAt(QStringLiteral("O2"), clock_.now()));
}

// A verified local link stores data of its own module only, and never a cloud status.
TEST_F(Router, LocalLinkStoresOnlyItsOwnModuleAndNoCloudStatus) {
    module(QStringLiteral("L1"), 21);
    module(QStringLiteral("L2"), 22);
    const auto fromL1 = [this](const Json& packet) { receiveLocal(packet, 21); };

    fromL1(Json::object({{"method", "NotifyStatus"}, {"params", statePush(QStringLiteral("L1"), Json::object({{"douts", 1}}))}}));
    ASSERT_TRUE(state(QStringLiteral("L1")));
    EXPECT_EQ(state(QStringLiteral("L1"))->douts, 1);

    // Data naming the other module, in every form.
    fromL1(Json::object({{"method", "NotifyStatus"}, {"params", statePush(QStringLiteral("L2"), Json::object({{"douts", 1}}))}}));
    fromL1(Json::object({{"header", Json::object({{"src", "L2"}})},
                         {"payload", Json::object({{"params", Json::object({{"t", "state"}, {"douts", 1}})}})}}));
    fromL1(Json::object({{"method", "NotifyDatas"},
                         {"params", Json::array({statePush(QStringLiteral("L2"), Json::object()),
                                                 Json::object({{"t", "config"}, {"mid", "L2"}, {"type", 20}})})}}));
    fromL1(Json::object({{"method", "NotifyConfig"}, {"params", Json::object({{"mid", "L2"}, {"type", 20}})}}));
    fromL1(Json::object({{"method", "NotifyData"}, {"params", Json::object({{"t", "scheds"}, {"mid", "L2"}})}}));
    fromL1(Json::object({{"method", "NotifyData"}, {"params", Json::object({{"t", "sensors"}, {"mid", "L2"}, {"items", Json::array()}})}}));
    // A cloud status of its own module, in every form.
    const Json bstat = Json::object({{"t", "bstat"}, {"mid", "L1"}, {"online", true}});
    fromL1(Json::object({{"method", "NotifyDatas"}, {"params", Json::array({bstat})}}));
    fromL1(Json::object({{"method", "NotifyData"}, {"params", bstat}}));
    fromL1(Json::object({{"header", Json::object({{"src", "L1"}})}, {"payload", Json::object({{"params", bstat}})}}));
    // An address that is no verified link names the module.
    receiveLocal(Json::object({{"method", "NotifyStatus"}, {"params", statePush(QStringLiteral("L1"), Json::object({{"douts", 7}}))}}), 99);

    EXPECT_FALSE(state(QStringLiteral("L2")));
    EXPECT_EQ(state(QStringLiteral("L1"))->douts, 1);
    EXPECT_EQ(storedCount(), 1) << "only L1's state";
    EXPECT_EQ(afterPackets_, 11);  // refused data ends nothing: the callback still runs

    // The same status over the cloud is stored.
    receive(Json::object({{"header", Json::object({{"src", "L1"}})}, {"payload", Json::object({{"params", bstat}})}}));
    EXPECT_TRUE(doc(QStringLiteral("datas"), QStringLiteral("L1-bstat")));
}

// A configuration pushed as "NotifyData" goes through the merge: the RF codes learned locally keep
// their code values, which never travel over the cloud.
TEST_F(Router, NotifyDataConfigurationKeepsLocallyLearnedCodes) {
    const Json local = parseJson(R"({"t":"config","mid":"K1","type":20,"_c":4,
        "rfs":[{"rid":4,"c":77,"n":"Gate"}],"sss":[{"t":1,"rid":9,"c":55,"n":"Door"}]})");
    runTask(DataDao::I().upsertConfig(local, ConfigTransport::local), 10s);
    receive(parseJson(R"({"method":"NotifyData","params":{"t":"config","mid":"K1","type":20,"_c":4,"nodeName":"Gate house",
        "rfs":[{"rid":4,"n":"Gate"}],"sss":[{"t":1,"rid":9,"n":"Door"}]}})"));
    const std::optional<Json> stored = doc(QStringLiteral("datas"), QStringLiteral("K1-config"));
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)["nodeName"], "Gate house");
    EXPECT_EQ((*stored)["rfs"][0]["c"], 77);
    EXPECT_EQ((*stored)["sss"][0]["c"], 55);
}

TEST_F(Router, BadDataListItemsAreSkippedAndTheRestStored) {
    const Instant now = clock_.now();
    receive(Json::object(
        {{"method", "NotifyDatas"},
         {"mid", "B1"},
         {"params", Json::array({Json::object({{"t", "state"}, {"douts", 1}, {"uat", now.toIsoUtc().toStdString()}}),  // mid from the packet
                                 Json::object({{"t", "state"}, {"mid", ""}}),                                       // no mid
                                 5,                                                                                 // not a map
                                 Json::object({{"t", "config"}, {"mid", "B2"}, {"type", "K7"}}),                   // unreadable
                                 Json::object({{"t", "state"}, {"mid", "B3"}, {"douts", "many"}}),                  // unreadable
                                 Json::object({{"t", "ifts"}, {"mid", "B1"}, {"iftts", Json::array({Json::object({{"i", 0}}), 5})}}),
                                 Json::object({{"t", "weather"}, {"mid", "B1"}})})}}));
    EXPECT_EQ(afterPackets_, 1);
    ASSERT_TRUE(state(QStringLiteral("B1")));
    EXPECT_EQ(state(QStringLiteral("B1"))->douts, 1);
    EXPECT_FALSE(state(QStringLiteral("B3")));
    EXPECT_FALSE(runTask(ConfigDao::I().getByMid(QStringLiteral("B2")), 10s));
    EXPECT_EQ(printed(doc(QStringLiteral("datas"), QStringLiteral("B1-ifts"))), R"({"t":"ifts","mid":"B1","_c":1,"items":[{"i":0}]})");
}

TEST_F(Router, CloudOnlyMethodsAndLegacyPushes) {
    const Json added = Json::object({{"method", "DeviceListChanged"}, {"params", Json::object({{"action", " Added "}, {"mid", "ivra-d1"}})}});
    receive(added);
    receiveLocal(added, 23);
    receive(Json::object({{"method", "DeviceListChanged"}, {"params", Json::object({{"action", "moved"}, {"mid", "D1"}})}}));
    ASSERT_EQ(deviceListChanges_.size(), 1);
    EXPECT_EQ(deviceListChanges_[0].action, QStringLiteral("added"));

    // A legacy rules push in the header form and a legacy schedule push by its sender.
    receive(Json::object({{"header", Json::object({{"src", "V0"}, {"type", "NOTIFY"}})},
                          {"payload", Json::object({{"params", Json::object({{"t", "iftts"}, {"_c", 9}, {"items", Json::array({Json::object({{"i", 2}})})}})}})}}));
    EXPECT_EQ(printed(doc(QStringLiteral("datas"), QStringLiteral("V0-ifts"))), R"({"t":"ifts","mid":"V0","_c":9,"items":[{"i":2}]})");
    receive(Json::object({{"method", "NotifySched"}, {"src", "V0"}, {"params", Json::object({{"scheds", Json::array({Json::object(), Json::object()})}})}}));
    EXPECT_EQ(printed(doc(QStringLiteral("datas"), QStringLiteral("V0-scheds"))), R"({"t":"scheds","mid":"V0","_c":2,"items":[{},{}]})");
    EXPECT_EQ(afterPackets_, 5);
}

// Texts that are not JSON objects, and objects whose parts have the wrong type, store nothing and
// never reach the after-packet callback; random input never brings the router down.
TEST_F(Router, GarbledPacketsStoreNothing) {
    const QList<QString> unreadable = {
        QStringLiteral("__ping__"), QStringLiteral("boot: wifi up"), QStringLiteral(R"( {"method":"NotifyStatus","params":{"mid":"G1"}})"),
        QStringLiteral(R"({"method":"NotifyStatus","params":{"mid":"G1")"), QStringLiteral("{}}"), QStringLiteral(R"({"method":5})"),
        QStringLiteral(R"({"header":"x","payload":{}})"), QStringLiteral(R"({"method":"NotifyData","params":[{"t":"sensors","mid":"G1"}]})"),
        QStringLiteral(R"({"method":"NotifyDatas","params":{"t":"state","mid":"G1"}})"),
        QStringLiteral("{\"method\":\"NotifyStatus\",\"params\":{\"mid\":\"G1\",\"douts\":1e400}}")};
    for (const QString& text : unreadable) receiveText(text, false, cloudSource());
    EXPECT_EQ(storedCount(), 0);
    EXPECT_EQ(afterPackets_, 0);

    // Seeded mutations of packets that do read: a byte changed, removed or the text cut short.
    const QList<QByteArray> seeds = {
        R"({"method":"NotifyStatus","params":{"mid":"R1","douts":3,"uat":"2026-01-01T00:00:00Z"}})",
        R"({"header":{"src":"R2","type":"NOTIFY"},"payload":{"params":{"t":"state","v_c":2,"v_s":1}}})",
        R"({"method":"NotifyDatas","mid":"R3","params":[{"t":"config","type":20},{"t":"bstat","online":true},{"t":"scheds","items":[{}]}]})",
        R"({"method":"NotifyData","params":{"t":"iftts","mid":"R4","iftts":[{"i":1}]}})",
        R"({"method":"NotifyInbox","params":{"unread":1e300}})",
        R"({"method":"DeviceListChanged","params":{"action":"removed","mid":"R5"}})"};
    std::mt19937 random(20261214);
    int garbled = 0;
    for (int round = 0; round < 1500; ++round) {
        QByteArray text = seeds[round % seeds.size()];
        switch (random() % 3) {
        case 0: text[random() % text.size()] = static_cast<char>(random() % 256); break;
        case 1: text.remove(random() % text.size(), 1 + random() % 4); break;
        default: text.truncate(random() % text.size()); break;
        }
        // The router reads the text as the socket delivers it: invalid UTF-8 already replaced.
        const QString delivered = QString::fromUtf8(text);
        bool reads = false;
        try {
            reads = parseJson(delivered.toUtf8()).is_object();
        } catch (const FormatError&) {
        }
        const qsizetype before = storedCount();
        const int callbacks = afterPackets_;
        receiveText(delivered, random() % 2 == 0, random() % 2 ? cloudSource() : localSource(24));
        if (!reads) {
            ++garbled;
            ASSERT_EQ(storedCount(), before) << text.toStdString();
            ASSERT_EQ(afterPackets_, callbacks) << text.toStdString();
        }
    }
    EXPECT_GT(garbled, 500);
}

// The queue a socket hands its frames to: a burst is logged and published whole and in order, each
// module's newest state is stored once, an older state still loses against a newer one (waiting or
// stored), and frames received while the queue is being worked off are handled too. One step a turn,
// so that the burst spans many turns.
TEST_F(Router, QueuedBurstKeepsEveryPacketInTheLogAndStoresEachModulesNewestState) {
    PacketRouter::setSliceBudget(std::chrono::nanoseconds(0));
    const Instant t0 = clock_.now();
    runTask(StateDao::I().set(StateM::fromMap(statePush(QStringLiteral("B"), Json::object({{"douts", 99}, {"uat", (t0 + 60s).toIsoUtc().toStdString()}})))), 10s);
    int afterPackets = 0;
    int sent = 0;
    const auto send = [&](const QString& mid, qint64 douts, Instant uat, bool asText) {
        Json params = Json::object({{"t", "state"}, {"douts", douts}, {"uat", uat.toIsoUtc().toStdString()}, {"n", sent++}});
        Json packet = Json::object({{"header", Json::object({{"src", mid.toStdString()}, {"type", "NOTIFY"}})},
                                    {"payload", Json::object({{"params", params}})}});
        PacketRouter::Inbound message;
        if (asText) message.text = QString::fromUtf8(printJson(packet));
        else message.decoded = std::make_shared<Json>(std::move(packet));
        message.source = cloudSource();
        message.stream = &stream_;
        message.afterPacket = [&afterPackets]() -> Task<> {
            ++afterPackets;
            co_return;
        };
        PacketRouter::receive(std::move(message));
    };
    const qsizetype logged = PacketLogger::getLogs().size();
    for (int round = 1; round <= 20; ++round)
        for (const char* mid : {"A", "B", "C"}) send(QString::fromLatin1(mid), round, t0 + std::chrono::seconds(round), round % 2 == 0);
    send(QStringLiteral("A"), 100, t0 + 5s, false);  // older than A's newest in line: dropped
    // Two frames arrive while the burst is being worked off.
    bool lateSent = false;
    QObject::connect(&stream_, &WsDataStream::received, &stream_, [&](const WSData&) {
        if (lateSent || published_.size() < 30) return;
        lateSent = true;
        send(QStringLiteral("C"), 200, t0 + 50s, true);
        send(QStringLiteral("D"), 7, t0 + 1s, false);
    });
    ASSERT_TRUE(waitUntil([&] { return lateSent && PacketRouter::inboundIdle(); }));
    PacketRouter::setSliceBudget(20ms);

    EXPECT_EQ(state(QStringLiteral("A"))->douts, 20);
    EXPECT_EQ(state(QStringLiteral("B"))->douts, 99);  // the stored state is later than the whole burst
    EXPECT_EQ(state(QStringLiteral("C"))->douts, 200);
    EXPECT_EQ(state(QStringLiteral("D"))->douts, 7);
    // Each module's waiting pushes were stored as one; the late ones each on their own.
    EXPECT_LE(afterPackets, 6);
    // Every packet in the log and published, in the order received.
    const QList<PacketLogger::Entry> log = PacketLogger::getLogs();
    ASSERT_EQ(log.size() - logged, sent);
    ASSERT_EQ(published_.size(), sent);
    for (int n = 0; n < sent; ++n) {
        EXPECT_EQ(log[logged + n]->data["payload"]["params"]["n"], n);
        ASSERT_TRUE(published_[n].payload);
        EXPECT_EQ((*published_[n].payload)["params"]["n"], n);
    }
}

// Pushes that come faster than the store takes them: at most a few hundred are being stored at once,
// the rest wait in line, where each module's newer push takes the place of its older one. Here the
// stores are held (in the after-packet step) until 300 modules have each pushed eleven times.
TEST_F(Router, PushesFasterThanTheStoreWaitInLineAsEachModulesNewest) {
    constexpr int kModules = 300;
    constexpr int kRounds = 11;
    const Instant t0 = clock_.now();
    auto gate = std::make_shared<Completion<>>();
    int inside = 0, mostInside = 0, afterPackets = 0;
    const auto send = [&](int module, int round) {
        Json params = Json::object({{"t", "state"}, {"douts", round}, {"uat", (t0 + std::chrono::seconds(round)).toIsoUtc().toStdString()}});
        Json packet = Json::object({{"header", Json::object({{"src", "M" + std::to_string(module)}, {"type", "NOTIFY"}})},
                                    {"payload", Json::object({{"params", params}})}});
        PacketRouter::Inbound message;
        message.decoded = std::make_shared<Json>(std::move(packet));
        message.source = cloudSource();
        message.stream = &stream_;
        message.afterPacket = [&, gate]() -> Task<> {
            ++afterPackets;
            mostInside = std::max(mostInside, ++inside);
            co_await Completion<>::wait(gate);
            --inside;
        };
        PacketRouter::receive(std::move(message));
    };
    for (int module = 0; module < kModules; ++module) send(module, 1);
    ASSERT_TRUE(waitUntil([&] { return inside > 0 && PacketRouter::inboundIdle() == false && published_.size() == kModules; }));
    settle(50ms);
    for (int round = 2; round <= kRounds; ++round)
        for (int module = 0; module < kModules; ++module) send(module, round);
    ASSERT_TRUE(waitUntil([&] { return published_.size() == kModules * kRounds; }));
    settle(50ms);
    EXPECT_LE(mostInside, 256) << "stores under way at once";
    gate->succeed();
    ASSERT_TRUE(waitUntil([] { return PacketRouter::inboundIdle(); }, 20s));

    for (int module = 0; module < kModules; module += 37) EXPECT_EQ(state(QStringLiteral("M%1").arg(module))->douts, kRounds) << module;
    // The first 256 stored on their own; then each module's newest once.
    EXPECT_LE(afterPackets, 256 + kModules);
    EXPECT_GE(afterPackets, kModules);
}

}  // namespace detail_router_test
