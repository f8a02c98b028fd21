// The cloud link against FakeCloud's user socket: the address and its redaction, when a socket is
// made, requests answered by correlation id, reconnects after each fault, the permission-denied
// reconciliation, and a soak of dropped connections with requests in flight.

#include "hub_world.h"

#include "services/ws/connection_transition_journal.h"
#include "daos/config_dao.h"
#include "daos/data_dao.h"
#include "daos/state_dao.h"
#include "platform/completion.h"
#include "utils/log_a.h"
#include "utils/packet_logger.h"

#include <QUrlQuery>

namespace detail_hub_cloud_test {

using namespace hub_world;

class HubCloud : public HubWorld {
protected:
    Json request(int id) { return Json::object({{"method", "sys.ping"}, {"id", id}}); }
};

// An after-packet callback that counts its runs and, while `gate` is set, waits for it.
struct AfterPacketRuns {
    int started = 0;
    int ended = 0;
    std::shared_ptr<Completion<>> gate;
};

Task<> countedRun(AfterPacketRuns* runs) {
    ++runs->started;
    if (runs->gate) co_await Completion<>::wait(runs->gate);
    ++runs->ended;
}

TEST_F(HubCloud, TheSocketAddressCarriesTheTokenOnlyWhereTheCloudReadsIt) {
    const QUrl secure = WsHub::backendSocketUrl(QStringLiteral("https://cloud.test:8443/base"), QStringLiteral(" a+b/c= "));
    EXPECT_EQ(secure.scheme(), "wss");
    EXPECT_EQ(secure.port(), 8443);
    EXPECT_EQ(secure.path(), "/base/api/v1");
    EXPECT_EQ(secure.query(QUrl::FullyEncoded), "type=phone&token=a%2Bb%2Fc%3D&ch=app&p=" + WsHub::cloudPlatform());
    EXPECT_EQ(WsHub::backendSocketUrl(QStringLiteral("http://127.0.0.1:9"), QStringLiteral("t")).scheme(), "ws");
    EXPECT_EQ(WsHub::_redactUrl(secure.toString()), "wss://cloud.test:8443/base/api/v1?redacted=1");
    EXPECT_EQ(WsHub::_redactUrl(QStringLiteral("not a url with a query")), "not a url with a query");

    // What the cloud received is the trimmed token; no log line and no journal entry holds it.
    runTask(Auth::I().updateToken(QStringLiteral("  ") + kToken + QStringLiteral(" ")), 5s);
    initHub();
    ASSERT_TRUE(waitConnected());
    ASSERT_EQ(cloud_.userSocket().upgrades().size(), 1);
    EXPECT_EQ(cloud_.userSocket().upgrades()[0].query.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded), kToken);
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(kToken));
    for (const LogM& log : LogA::getLogs()) {
        EXPECT_FALSE(log.msg.contains(kToken) || log.msg.contains(encoded)) << log.msg.toStdString();
    }
    for (const ConnectionTransition& entry : ConnectionTransitionJournal::shared().snapshot())
        EXPECT_FALSE(entry.toJson().dump().find(encoded.toStdString()) != std::string::npos);
}

TEST_F(HubCloud, NoSocketWithoutAUserOrAToken) {
    runTask(Auth::I().updateToken(QStringLiteral("   ")), 5s);
    initHub();
    runTask(hub().ensureBackendConnected(), 2s);
    settle();
    EXPECT_TRUE(cloud_.userSocket().upgrades().isEmpty());
    EXPECT_EQ(hub().status(), WSReconnectStatus::disconnected);
    const auto none = runTask(hub().sendRpcToBackend(request(1), QStringLiteral("M1"), 1000ms), 2s);
    EXPECT_FALSE(none.has_value());
}

TEST_F(HubCloud, RequestsAreAnsweredByCorrelationAndTheSocketReconnectsAfterEachFault) {
    cloudHub_.otherRequests = [](const Json& envelope) -> std::optional<Json> {
        return Json::object({{"result", envelope["payload"]["id"]}});
    };
    initHub();
    ASSERT_TRUE(waitConnected());
    ASSERT_TRUE(hub().backendSessionStartedAt().has_value());
    EXPECT_EQ(*hub().backendSessionStartedAt(), clock_.now());
    const auto reply = runTask(hub().sendRpcToBackend(request(7), QStringLiteral("M1"), 10000ms), 5s);
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ((*reply)["payload"]["result"], Json(7));
    EXPECT_EQ(cloud_.userSocket().envelopes().last()["header"]["dst"], Json("M1"));

    // A second ensure while connected makes no socket.
    runTask(hub().ensureBackendConnected(), 2s);
    EXPECT_EQ(cloud_.userSocket().upgrades().size(), 1);

    const QList<std::pair<const char*, std::function<void()>>> faults = {
        {"drop", [this] { cloud_.userSocket().dropAll(); }},
        {"close 4321", [this] { cloud_.userSocket().closeAll(4321, QStringLiteral("maintenance")); }},
        {"close 1001", [this] { cloud_.userSocket().closeAll(1001); }},
    };
    for (const auto& [name, fault] : faults) {
        SCOPED_TRACE(name);
        const qsizetype journalFrom = ConnectionTransitionJournal::shared().snapshot().size();
        fault();
        ASSERT_TRUE(waitUntil([this] { return hub().status() == WSReconnectStatus::disconnected; }));
        EXPECT_FALSE(hub().backendSessionStartedAt().has_value());
        clock_.advance(4900ms);  // the first delay is 5 s plus up to 299 ms
        settle(50ms);
        EXPECT_EQ(hub().status(), WSReconnectStatus::disconnected);
        clock_.advance(400ms);
        ASSERT_TRUE(waitConnected());
        const auto again = runTask(hub().sendRpcToBackend(request(8), QStringLiteral("M1"), 10000ms), 5s);
        EXPECT_EQ((*again)["payload"]["result"], Json(8));
        QStringList journalled;
        for (const ConnectionTransition& entry : ConnectionTransitionJournal::shared().snapshot().mid(journalFrom))
            journalled.append(entry.to);
        EXPECT_EQ(journalled, (QStringList{"disconnected", "connecting", "connected"}));
    }
    // A stalled cloud runs into the request's time-out, which reaches the caller.
    cloud_.userSocket().setStalled(true);
    Started<std::optional<Json>> stalled(hub().sendRpcToBackend(request(9), QStringLiteral("M1"), 10000ms));
    settle(50ms);
    clock_.advance(10001ms);
    ASSERT_TRUE(waitUntil([&] { return stalled.done(); }));
    EXPECT_TRUE(stalled.failed());
}

TEST_F(HubCloud, APermissionDeniedReplyIsReconciledWithTheAccountsModules) {
    initHub();
    ASSERT_TRUE(waitConnected());

    cloudHub_.setAccountModules({QStringLiteral("AB12"), QStringLiteral("CD34")});
    EXPECT_EQ(runTask(hub().reconcileRemotePermissionDenied(QStringLiteral("ivra-ab12")), 5s),
              RemoteAccountAccessState::sessionRefreshing);
    // The session is renewed: a new socket comes up.
    EXPECT_TRUE(waitUntil([this] { return cloud_.userSocket().upgrades().size() == 2; }));
    ASSERT_TRUE(waitConnected());
    EXPECT_TRUE(hub().accessPolicy().accountModulesKnown());

    cloudHub_.setAccountModules({QStringLiteral("CD34")});
    EXPECT_EQ(runTask(hub().reconcileRemotePermissionDenied(QStringLiteral("AB12")), 5s),
              RemoteAccountAccessState::notInCurrentAccount);
    settle();
    EXPECT_EQ(cloud_.userSocket().upgrades().size(), 2);

    cloud_.rpcMethods().setError(QStringLiteral("module.list_for_user"), -32603, QStringLiteral("down"));
    EXPECT_EQ(runTask(hub().reconcileRemotePermissionDenied(QStringLiteral("AB12")), 5s), RemoteAccountAccessState::unavailable);

    RemoteAccountAccessDialogGate gate;
    EXPECT_TRUE(gate.tryEnter(QStringLiteral("ab12")));
    EXPECT_FALSE(gate.tryEnter(QStringLiteral("IVRA-AB12")));
    gate.leave(QStringLiteral(" ivra-Ab12"));
    EXPECT_TRUE(gate.tryEnter(QStringLiteral("AB12")));
}

TEST_F(HubCloud, ASecondInitWhileTheFirstRunsJoinsIt) {
    Started<void> first(hub().init());
    Started<void> second(hub().init());
    ASSERT_TRUE(waitUntil([&] { return first.done() && second.done(); }));
    EXPECT_FALSE(first.failed() || second.failed());
    ASSERT_TRUE(waitConnected());
    settle();
    EXPECT_EQ(cloud_.userSocket().upgrades().size(), 1);
    EXPECT_TRUE(hub().initialized());
}

// A hundred drops with requests in flight: every request ends, with its reply or an error.
TEST_F(HubCloud, SoakEveryRequestEndsAcrossAHundredDrops) {
    cloudHub_.otherRequests = [](const Json& envelope) -> std::optional<Json> {
        // Every other request is left for the drop to end.
        if (envelope["payload"]["id"].get<int>() % 2) return std::nullopt;
        return Json::object({{"result", true}});
    };
    initHub();
    ASSERT_TRUE(waitConnected());
    int answered = 0;
    int failed = 0;
    for (int round = 0; round < 100; ++round) {
        QList<std::shared_ptr<Started<std::optional<Json>>>> inFlight;
        for (int i = 0; i < 4; ++i)
            inFlight.append(std::make_shared<Started<std::optional<Json>>>(
                hub().sendRpcToBackend(request(round * 4 + i), QStringLiteral("M1"), 0ms)));
        ASSERT_TRUE(waitUntil([this, round] { return cloud_.userSocket().envelopes().size() >= (round + 1) * 4; }));
        cloud_.userSocket().dropAll();
        ASSERT_TRUE(waitUntil([&] {
            for (const auto& started : inFlight)
                if (!started->done()) return false;
            return true;
        })) << "round " << round;
        for (const auto& started : inFlight) (started->failed() ? failed : answered) += 1;
        ASSERT_TRUE(waitUntil([this] { return hub().status() == WSReconnectStatus::disconnected; }));
        clock_.advance(30300ms);  // past the longest delay
        ASSERT_TRUE(waitConnected()) << "round " << round;
    }
    EXPECT_EQ(answered + failed, 400);
    EXPECT_GE(failed, 200);
}

// A burst of packets shares the after-packet run (the module list rebuilt and the refresh fired once,
// not once per packet): the packets routed in one turn join one run; those routed while it goes on
// wait for one more, begun after their writes. Every packet is still logged and stored.
TEST_F(HubCloud, APushBurstSharesTheAfterPacketRunAndEveryPacketIsLoggedAndStored) {
    AfterPacketRuns runs;
    hub().setOnPacket([&runs] { return countedRun(&runs); });
    const WsHub::OnPacket hook = hub()._packetHook();
    ASSERT_TRUE(hook);
    {
        std::vector<Task<>> packets;
        for (int i = 0; i < 30; ++i) packets.push_back(hook());
        for (Task<>& packet : packets) runTask(std::move(packet), 5s);
        EXPECT_EQ(runs.started, 1);
    }
    {
        runs = AfterPacketRuns{};
        runs.gate = std::make_shared<Completion<>>();
        std::vector<Task<>> first;
        for (int i = 0; i < 5; ++i) first.push_back(hook());
        ASSERT_TRUE(waitUntil([&] { return runs.started == 1; }, 5s));
        std::vector<Task<>> second;  // routed while the run goes on
        for (int i = 0; i < 5; ++i) second.push_back(hook());
        settle(50ms);
        EXPECT_EQ(runs.started, 1) << "the next run waits for this one";
        auto gate = std::exchange(runs.gate, nullptr);
        gate->succeed();
        for (Task<>& packet : first) runTask(std::move(packet), 5s);
        for (Task<>& packet : second) runTask(std::move(packet), 5s);
        EXPECT_EQ(runs.started, 2);
        EXPECT_EQ(runs.ended, 2);
    }

    // Through the cloud socket: 40 modules' states in a burst (a form that asks for no resync after it).
    Registry::put(std::make_unique<StateDao>(IDb::I()));
    Registry::put(std::make_unique<ConfigDao>(IDb::I()));
    Registry::put(std::make_unique<DataDao>(IDb::I()));
    initHub();  // with no callback of its own
    hub().setOnPacket([&runs] { return countedRun(&runs); });
    ASSERT_TRUE(waitConnected());
    runs = AfterPacketRuns{};
    const qsizetype logged = PacketLogger::getLogs().size();
    constexpr int kModules = 40;
    for (int m = 0; m < kModules; ++m)
        cloud_.userSocket().pushV1(QStringLiteral("NotifyStatus"),
                                   Json::object({{"mid", QStringLiteral("B%1").arg(m).toStdString()}, {"douts", 1}, {"uat", "2026-03-01T10:00:00Z"}}));
    ASSERT_TRUE(waitUntil([&] {
        for (int m = 0; m < kModules; ++m)
            if (!runTask(StateDao::I().get(QStringLiteral("B%1").arg(m)), 5s)) return false;
        return true;
    }, 10s));
    ASSERT_TRUE(waitUntil([&] { return runs.ended >= 1 && runs.ended == runs.started; }, 5s));
    settle(100ms);
    EXPECT_EQ(PacketLogger::getLogs().size(), logged + kModules) << "every packet in the log";
    EXPECT_LT(runs.started, kModules);
}

}  // namespace detail_hub_cloud_test
