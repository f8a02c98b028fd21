// The router's gates and its cloud road: demo and offline mode, raw RF codes kept off the cloud, a
// refused cloud command and the one permission dialog per module.

#include "routing_world.h"

#include "daos/data_dao.h"
#include "daos/state_dao.h"
#include "db/document_db.h"
#include "platform/completion.h"
#include "services/demo_mode_service.h"
#include "services/jrpc.h"

namespace detail_cloud_road_test {

using namespace routing_world;

// Requests go through CommunicationService::send_v2 and the printed reply is compared as exact
// text, with a missing result shown as "null". The "__vxnTransport" key in a reply tells which
// road answered. remote_ records what reached the cloud and supplies its reply, while navigator_
// records the dialogs. Each test calls cloudConnected() first, so an empty remote_.sent means that
// a gate held the request back and not that the cloud was away.
std::string printed(const std::optional<Json>& value) { return value ? printJson(*value).toStdString() : "null"; }

SendOptions forModule(const QString& mid) {
    SendOptions options;
    options.mid = mid;
    return options;
}

class CloudRoad : public RoutingWorld {
protected:
    // Built on first use and then reused, so the mode set through one call is still in force at
    // the next. The order matters: both DAOs take IDb::I(), so the database is registered before
    // them, and the service is initialised before others can find it in the registry.
    DemoModeService& demo() {
        if (!Registry::isRegistered<DemoModeService>()) {
            // Entering and leaving the modes writes and removes the sample modules.
            Registry::put<IDb>(runTask(DocumentDb::open(testFolder()), 5s));
            Registry::put(std::make_unique<StateDao>(IDb::I()));
            Registry::put(std::make_unique<DataDao>(IDb::I()));
            auto service = std::make_unique<DemoModeService>();
            runTask(service->init(), 10s);
            Registry::put(std::move(service));
        }
        return DemoModeService::I();
    }
};

TEST_F(CloudRoad, DemoAndOfflineModeKeepRequestsOffTheCloud) {
    cloudConnected();
    runTask(demo().enableDemoMode(), 10s);
    const auto simulated = runTask(CommunicationService::send_v2(JRPC::sw_set(1, 1), true, true, QString(),
                                                                 forModule(QStringLiteral("DEMO-TZ5-001"))), 10s);
    EXPECT_EQ(printed(simulated), R"({"success":true,"demo":true})");
    // The sample id in lower case is no sample.
    const auto other = runTask(CommunicationService::send_v2(JRPC::sw_set(1, 1), false, true, QString(),
                                                             forModule(QStringLiteral("demo-tz5-001"))), 10s);
    EXPECT_EQ(printed(other), R"({"success":false,"offline":true,"error":"Remote disabled in offline mode"})");

    // Offline mode is entered straight from demo mode, without leaving that first.
    runTask(demo().enableOfflineMode(), 10s);
    FakeModule& module = this->module(QStringLiteral("O1"), 41);
    // The handler's reply has no transport key, so the "local" in the expected text was added on
    // the way back.
    module.rpc().on(QStringLiteral("sw.set"), [](const Json&) { return Json::object({{"params", Json::object()}}); });
    const auto local = runTask(CommunicationService::send_v2(JRPC::sw_set(1, 1), true, true, QString(),
                                                             forModule(QStringLiteral("O1"))), 10s);
    EXPECT_EQ(printed(local), R"({"params":{},"__vxnTransport":"local"})");
    // The local road fails (nothing listens there): no cloud attempt.
    WsHub::I().testing_putLocalClient(QStringLiteral("O2"), address(42), WSReconnectStatus::connected, true);
    const auto failed = runTask(CommunicationService::send_v2(JRPC::sw_set(1, 1), true, true, QString(),
                                                              forModule(QStringLiteral("O2"))), 10s);
    EXPECT_EQ(printed(failed), "null");
    // This covers all four requests of the test, the failed local one included.
    EXPECT_TRUE(remote_.sent.isEmpty());
}

TEST_F(CloudRoad, RawRfCodesStayLocalAndOthersAreFiltered) {
    cloudConnected();
    // R1 has no local module here, so a held-back request has no other road and ends as "null".
    const auto upsert = runTask(CommunicationService::send_v2(JRPC::rf_code_upsert(123, QStringLiteral("G"), QStringLiteral("R")),
                                                              true, true, QString(), forModule(QStringLiteral("R1"))), 10s);
    EXPECT_EQ(printed(upsert), "null");
    EXPECT_TRUE(remote_.sent.isEmpty());

    const Json config = parseJson(R"({"method":"config.set","params":{"mid":"R1","rfs":[{"rid":4,"c":77,"n":"Gate"}]}})");
    const auto filtered = runTask(CommunicationService::send_v2(config, true, true, QString(), forModule(QStringLiteral("R1"))), 10s);
    EXPECT_EQ(printed(filtered), R"({"params":{"from":"cloud"},"__vxnTransport":"remote"})");
    ASSERT_EQ(remote_.sent.size(), 1);
    // Only the raw code "c":77 is cut from the entry; its "rid" and name still travel, and the
    // request itself is not refused.
    EXPECT_EQ(printed(remote_.sent[0]), R"({"method":"config.set","params":{"mid":"R1","rfs":[{"rid":4,"n":"Gate"}]}})");

    // Cloud not connected: a reconnect is asked for and nothing is sent.
    runTask(WsHub::I().closeBackend(), 5s);
    const auto offline = runTask(CommunicationService::send_v2(JRPC::sw_set(1, 1), true, true, QString(),
                                                               forModule(QStringLiteral("R1"))), 10s);
    EXPECT_EQ(printed(offline), "null");
    // The first upgrade belongs to cloudConnected() and the second is the reconnect. It may come
    // after send_v2 has returned, hence the wait.
    EXPECT_TRUE(waitUntil([this] { return cloud_.userSocket().upgrades().size() == 2; }));
    // The one entry is still the filtered config.set from before the close.
    EXPECT_EQ(remote_.sent.size(), 1);
}

TEST_F(CloudRoad, ARefusedCommandShowsOnePermissionDialogPerModule) {
    cloudConnected();
    remote_.reply = parseJson(R"({"error":{"code":"403","reason":"permission_denied","msg":"no"}})");
    auto closed = std::make_shared<Completion<>>();
    // The dialog stays open until closed succeeds, which gives the test time to send a second
    // request meanwhile.
    navigator_.onInfo = [closed]() -> Task<> { co_await Completion<>::wait(closed); };
    QList<Json> errors;
    // Prefixed and in lower case here, plain "P1" below: both forms must count as the same module
    // for the single dialog.
    SendOptions options = forModule(QStringLiteral("ivra-p1"));
    options.on_device_error = [&errors](const Json& error) { errors.append(error); };

    // Started runs the request without waiting for its end; runTask() would block here on the open
    // dialog.
    Started<std::optional<Json>> first(CommunicationService::send_v2(JRPC::sw_set(1, 1), false, true, QString(), options));
    ASSERT_TRUE(waitUntil([&] { return navigator_.infos.size() == 1; }));
    EXPECT_FALSE(first.done());  // the router waits for the dialog
    // This request must finish by itself while the first dialog is still open, so it neither shows
    // a dialog nor waits for one.
    const auto second = runTask(CommunicationService::send_v2(JRPC::sw_set(1, 0), false, true, QString(),
                                                              forModule(QStringLiteral("P1"))), 10s);
    EXPECT_EQ(printed(second), "null");
    EXPECT_EQ(navigator_.infos.size(), 1);
    EXPECT_EQ(navigator_.infos[0].title, "Couldn't verify device access");

    closed->succeed();
    EXPECT_EQ(printed(first.result()), "null");
    // Only the first request carried the callback. It receives the inner error object, without the
    // "error" wrapper.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(printed(errors[0]), R"({"code":"403","reason":"permission_denied","msg":"no"})");

    // Another refusal shows the module's message in the information dialog.
    navigator_.onInfo = nullptr;
    remote_.reply = parseJson(R"({"error":{"code":7,"msg":"  Output locked  "}})");
    runTask(CommunicationService::send_v2(JRPC::sw_set(1, 1), false, true, QString(), forModule(QStringLiteral("P1"))), 10s);
    // The blanks around the message are trimmed, and the permission dialog already shown for P1
    // does not hold this one back.
    ASSERT_TRUE(waitUntil([&] { return navigator_.infos.size() == 2; }));
    EXPECT_EQ(navigator_.infos.last().message, "Output locked");
}

}  // namespace detail_cloud_road_test
