// The device-task service against FakeCloud and FakeModules: which handed-out tasks are taken and
// which run, reports and their fate at the cloud, attempt counts across syncs and restarts, the
// per-user store in the keyring, coalesced passes, and the report size limit.

#include "tasks_world.h"

namespace detail_service_test {

using namespace tasks_world;

Json item(const QString& id, const QString& mid, Json steps, qint64 exp) {
    Json task = Json::object();
    task["id"] = id;
    task["mid"] = mid;
    task["exp"] = exp;
    task["steps"] = std::move(steps);
    return task;
}

class Service : public TasksWorld {
protected:
    qint64 later() const { return clock_.now().secs() + 3600; }
    Json steps(int count = 1) {
        Json list = Json::array();
        for (int i = 0; i < count; ++i) list.push_back(call("out.set", Json::object({{"i", i}})));
        return list;
    }
    void connectAndRun() {
        cloudStatus(WSReconnectStatus::connected);
        finish(Started<>(service().onCloudConnected()));
    }
    void runReachable() { finish(Started<>(service()._runReachable())); }
    QStringList openIds() {
        QStringList ids;
        for (const DeviceTask& task : service().tasks()) ids.append(task.id + ":" + QString::number(task.attempts));
        return ids;
    }
    // The app's signed-in user, restored from the keyring as at start-up, and the app's registered
    // service, which the hub starts.
    void signIn() {
        runTask(SecureStorage::write(QStringLiteral("user"), QStringLiteral(R"({"_id":"u-7","token":"tok"})")), 20s);
        Registry::put(std::make_unique<Auth>());
        runTask(Auth::I().init(), 20s);
        Registry::put(std::make_unique<DeviceTasksService>(DeviceTasksService::Collaborators::defaults()));
    }
    FakeModule& answering(const QString& id, int n) {
        FakeModule& fake = module(id, n);
        fake.rpc().on("out.set", [](const Json& params) { return Json::object({{"params", params}}); });
        return fake;
    }
};

TEST_F(Service, TasksFromTheCloudRunOnTheirModulesAndAreReportedBack) {
    FakeModule& m1 = answering(QStringLiteral("M1"), 51);
    answering(QStringLiteral("M9"), 59);  // verified on the LAN, but not a module of this account
    accountModules({QStringLiteral("ivra-m1"), QStringLiteral("M3")});
    cloud_.tasks().setItems([&] {
        Json items = Json::array();
        for (Json i : Json::array({item("t1", "M1", steps(2), later()), item("t-empty", "M1", Json::array(), later()),
                                    item("t-bad-step", "M1", Json::array({call("a"), "not a step"}), later()),
                                    item("", "M1", steps(), later()), item("t-expired", "M1", steps(), clock_.now().secs()),
                                    item("t3", "M3", steps(), later()), item("t9", "M9", steps(), later())}))
            items.push_back(i);
        Json textExp = item("t-text-exp", "M1", steps(), 0);
        textExp["exp"] = "99999999999";
        items.push_back(textExp);
        return items;
    }());

    connectAndRun();

    EXPECT_EQ(m1.rpc().received().size(), 2);
    EXPECT_TRUE(modules_[1]->rpc().received().isEmpty());
    EXPECT_EQ(openIds(), QStringList({"t3:0", "t9:0"}));
    EXPECT_TRUE(service().finished().contains("t1"));
    ASSERT_EQ(cloud_.tasks().reports().size(), 1);
    const Json& report = cloud_.tasks().reports().front();
    QStringList keys;
    for (const auto& [key, value] : report.items()) keys.append(QString::fromStdString(key));
    EXPECT_EQ(keys, QStringList({"id", "mid", "app", "os", "attempt", "log", "replies"}));
    EXPECT_EQ(field(report, "id"), "t1");
    EXPECT_EQ(field(report, "attempt"), 1);
    EXPECT_EQ(field(report, "app"), "4.10.48+2219");
    EXPECT_EQ(field(report, "log").back()["ok"], true);
    EXPECT_EQ(field(report, "replies")[1]["params"]["i"], 1);
    EXPECT_TRUE(service().reports().isEmpty());

    // The store holds what is open and what finished; the cloud listing t1 again does not bring it back.
    const Json stored = storedRecord("u-1").value();
    EXPECT_EQ(field(stored, "tasks").size(), 2u);
    EXPECT_EQ(field(stored, "reports").size(), 0u);
    EXPECT_TRUE(field(stored, "finished").contains("t1"));
    connectAndRun();
    EXPECT_EQ(openIds(), QStringList({"t3:0", "t9:0"}));
    EXPECT_EQ(m1.rpc().received().size(), 2);
}

// Transport failures: each attempt is reported, the count survives a restart, and the third failure
// finishes the task.
TEST_F(Service, ATaskThatFailsThreeTimesIsFinished) {
    verify(QStringLiteral("M1"), 52);  // verified, but nothing answers at that address
    accountModules({QStringLiteral("M1")});
    cloud_.tasks().setItems(Json::array({item("t1", "M1", steps(), later())}));
    connectAndRun();
    EXPECT_EQ(openIds(), QStringList({"t1:1"}));
    ASSERT_EQ(cloud_.tasks().reports().size(), 1);
    EXPECT_EQ(field(cloud_.tasks().reports()[0], "log")[2]["err"], "refused");

    // The cloud socket is down: the second report waits in the store.
    cloudStatus(WSReconnectStatus::disconnected);
    runReachable();
    EXPECT_EQ(openIds(), QStringList({"t1:2"}));
    EXPECT_EQ(storedRecord("u-1").value()["reports"].size(), 1u);
    EXPECT_EQ(cloud_.tasks().reports().size(), 1);

    restartService();
    connectAndRun();
    EXPECT_EQ(openIds(), QStringList());
    EXPECT_TRUE(service().finished().contains("t1"));
    ASSERT_EQ(cloud_.tasks().reports().size(), 3);
    EXPECT_EQ(field(cloud_.tasks().reports()[1], "attempt"), 2);
    EXPECT_EQ(field(cloud_.tasks().reports()[2], "attempt"), 3);
    EXPECT_TRUE(service().reports().isEmpty());
}

TEST_F(Service, TheCountOfATaskSurvivesASyncThatListsItAgain) {
    verify(QStringLiteral("M1"), 53);
    accountModules({QStringLiteral("M1")});
    cloud_.tasks().setItems(Json::array({item("t1", "M1", steps(), later()), item("t2", "M2", steps(), later())}));
    connectAndRun();
    EXPECT_EQ(openIds(), QStringList({"t1:1", "t2:0"}));
    cloud_.tasks().setItems(Json::array({item("t2", "M2", steps(), later()), item("t1", "M1", steps(), later())}));
    unverify(QStringLiteral("M1"));
    connectAndRun();
    EXPECT_EQ(openIds(), QStringList({"t2:0", "t1:1"}));
    // The cloud no longer lists t2: it is dropped.
    cloud_.tasks().setItems(Json::array({item("t1", "M1", steps(), later())}));
    connectAndRun();
    EXPECT_EQ(openIds(), QStringList({"t1:1"}));
}

// Calls that arrive while passes run add exactly one more full pass, however many there are.
TEST_F(Service, CallsDuringRunningPassesAddOneMorePass) {
    verify(QStringLiteral("M1"), 54);  // nothing answers: each attempt waits for the module
    accountModules({QStringLiteral("M1")});
    cloud_.tasks().setItems(Json::array({item("t1", "M1", steps(), later())}));
    cloudStatus(WSReconnectStatus::connected);
    Started<> sync(service().onCloudConnected());
    ASSERT_TRUE(waitUntil([&] { return !service().tasks().isEmpty() && service().tasks()[0].attempts == 1; }));
    Started<> a(service()._runReachable(QStringLiteral("M1")));
    Started<> b(service()._runReachable());
    Started<> c(service()._runReachable());
    finish(sync);
    finish(a);
    EXPECT_TRUE(b.done() && c.done());
    EXPECT_EQ(openIds(), QStringList({"t1:2"}));
    EXPECT_EQ(cloud_.tasks().reports().size(), 2);
}

// Stopping (sign-out) while an attempt runs: the attempt sends nothing more, and neither its report
// nor anything else of the first account turns up in memory, for the next account or at the cloud.
TEST_F(Service, StoppingDuringAnAttemptEndsItAndKeepsNothingOfTheAccount) {
    FakeModule& m1 = answering(QStringLiteral("M1"), 60);
    accountModules({QStringLiteral("M1")});
    cloud_.tasks().setItems(Json::array({item("t1", "M1", steps(2), later())}));
    cloudStatus(WSReconnectStatus::connected);
    Started<> sync(service().onCloudConnected());
    ASSERT_TRUE(drive([&] { return m1.rpc().received().size() == 1; }, 10ms));  // in the gap before step 2

    service().stop();
    EXPECT_TRUE(service().tasks().isEmpty());
    EXPECT_EQ(service().loadedUserId(), std::nullopt);
    user_ = QStringLiteral("u-2");
    finish(sync);
    drive([] { return false; }, 250ms, 10s);  // the cancelled attempt ends on its own
    EXPECT_EQ(m1.rpc().received().size(), 1);
    EXPECT_TRUE(service().reports().isEmpty());
    EXPECT_TRUE(cloud_.tasks().reports().isEmpty());
    EXPECT_EQ(storedRecord(QStringLiteral("u-2")), std::nullopt);
    // The first account's store keeps its task with the attempt counted.
    EXPECT_EQ(storedRecord(QStringLiteral("u-1")).value()["tasks"][0]["attempts"], 1);

    // The next sync belongs to the account signed in now.
    cloud_.tasks().setItems(Json::array());
    connectAndRun();
    EXPECT_EQ(service().loadedUserId(), "u-2");
    EXPECT_TRUE(service().tasks().isEmpty());
    EXPECT_EQ(m1.rpc().received().size(), 1);
}

TEST_F(Service, ReportsTheCloudRefusesAreDroppedAndOnesItCannotTakeAreKept) {
    answering(QStringLiteral("M1"), 55);
    accountModules({QStringLiteral("M1"), QStringLiteral("M2")});
    cloud_.tasks().setItems(Json::array({item("t1", "M1", steps(), later()), item("t2", "M2", steps(), later())}));
    cloud_.tasks().setRefuseReports(true);
    connectAndRun();
    EXPECT_EQ(cloud_.tasks().reports().size(), 1);
    EXPECT_TRUE(service().reports().isEmpty());  // refused: dropped for good
    EXPECT_EQ(openIds(), QStringList({"t2:0"}));

    // The cloud cannot be reached: the report of t2 stays for a later sync, which sends it first.
    cloud_.tasks().setRefuseReports(false);
    PreferenceContainer* dev = PreferenceStore::I().opened(QStringLiteral("dev"));
    runTask(dev->write(QStringLiteral("state.server_url"), Json("http://127.0.0.1:9")), 2s);
    answering(QStringLiteral("M2"), 57);
    runReachable();
    EXPECT_EQ(service().reports().size(), 1);
    EXPECT_EQ(cloud_.tasks().reports().size(), 1);

    runTask(dev->write(QStringLiteral("state.server_url"), Json(cloud_.baseUrl().toString())), 2s);
    connectAndRun();
    EXPECT_TRUE(service().reports().isEmpty());
    ASSERT_EQ(cloud_.tasks().reports().size(), 2);
    EXPECT_EQ(field(cloud_.tasks().reports()[1], "id"), "t2");
}

TEST_F(Service, AnotherUsersStoreIsLoadedAndTheFirstUsersTasksAreNotRun) {
    accountModules({QStringLiteral("M1")});
    cloud_.tasks().setItems(Json::array({item("t1", "M1", steps(), later())}));
    connectAndRun();  // M1 has no verified route yet: t1 stays open
    EXPECT_EQ(openIds(), QStringList({"t1:0"}));

    FakeModule& m1 = answering(QStringLiteral("M1"), 56);
    user_ = QStringLiteral("u-2");
    cloud_.tasks().setItems(Json::array());
    connectAndRun();
    EXPECT_EQ(service().loadedUserId(), "u-2");
    EXPECT_EQ(openIds(), QStringList());
    EXPECT_TRUE(m1.rpc().received().isEmpty());
    EXPECT_EQ(storedRecord("u-1").value()["tasks"][0]["id"], "t1");

    user_.reset();  // signed out: nothing is fetched or run
    const int fetches = cloud_.tasks().fetches();
    connectAndRun();
    EXPECT_EQ(cloud_.tasks().fetches(), fetches);
    EXPECT_TRUE(m1.rpc().received().isEmpty());
}

// The app's own road: a signed-in user, the hub's cloud socket to FakeCloud, the account's module
// list the hub fetches after the connect, and the one service of the process.
TEST_F(Service, TheCloudSocketConnectingRunsTheHandedOutTasks) {
    FakeModule& m1 = answering(QStringLiteral("M1"), 58);
    Json list = Json::array({Json::object({{"module", Json::object({{"mid", "ivra-M1"}})}})});
    cloud_.rpcMethods().setReply(QStringLiteral("module.list_for_user"), Json::object({{"params", list}}));
    cloud_.tasks().setItems(Json::array({item("t1", "M1", steps(2), later())}));
    signIn();

    runTask(WsHub::I().ensureBackendConnected(), 20s);
    ASSERT_TRUE(drive([&] { return cloud_.tasks().reports().size() == 1; }));
    EXPECT_EQ(m1.rpc().received().size(), 2);
    EXPECT_EQ(field(cloud_.tasks().reports()[0], "id"), "t1");
    EXPECT_TRUE(DeviceTasksService::I().finished().contains("t1"));
    EXPECT_EQ(DeviceTasksService::I().loadedUserId(), "u-7");
    runTask(WsHub::I().closeBackend(), 20s);
}

// The hub's other road in: a module's local connectivity changes while it has a verified address.
TEST_F(Service, AModuleWhoseLocalLinkChangesWhileVerifiedRunsItsTasks) {
    signIn();
    accountModules({QStringLiteral("M1")});
    cloud_.tasks().setItems(Json::array({item("t1", "M1", steps(), later())}));
    cloudStatus(WSReconnectStatus::connected);
    finish(Started<>(DeviceTasksService::I().onCloudConnected()));
    ASSERT_EQ(DeviceTasksService::I().tasks().size(), 1);  // no verified route yet

    FakeModule& m1 = answering(QStringLiteral("M1"), 64);
    WsHub::I()._publishLocalConnectivityIfChanged(QStringLiteral("M1"));
    ASSERT_TRUE(drive([&] { return cloud_.tasks().reports().size() == 1; }));
    EXPECT_EQ(m1.rpc().received().size(), 1);
    EXPECT_TRUE(DeviceTasksService::I().tasks().isEmpty());
}

TEST(DeviceTaskReport, TheLongestRepliesGoFirstUntilTheReportFits) {
    DeviceTaskReport report;
    report.id = QStringLiteral("t1");
    report.mid = QStringLiteral("M1");
    report.attempt = 1;
    report.log = {Json::object({{"ev", "end"}, {"ok", true}})};
    const auto reply = [](qsizetype length) { return Json::object({{"d", std::string(std::size_t(length), 'x')}}); };
    report.replies = {reply(100), Json(), reply(1000), reply(1000)};
    const qsizetype base = printJson(report.toParams("1", "linux")).size();
    const qsizetype fill = DeviceTaskReport::kMaxParamsBytes - base;

    report.replies[0] = reply(100 + fill);  // exactly 65,536 bytes: sent whole
    EXPECT_EQ(printJson(report.toParams("1", "linux")).size(), DeviceTaskReport::kMaxParamsBytes);
    EXPECT_FALSE(report.toParams("1", "linux")["replies"][0].is_null());

    report.replies[0] = reply(100 + fill + 1);  // one byte more: the longest reply goes
    Json params = report.toParams("1", "linux");
    EXPECT_TRUE(field(params, "replies")[0].is_null());
    EXPECT_FALSE(field(params, "replies")[2].is_null());
    EXPECT_FALSE(report.replies[0].is_null());  // the kept report is unchanged

    // Two equal replies too long together: the earlier one goes first, and then they fit.
    report.replies = {Json(), Json(), reply(40000), reply(40000)};
    params = report.toParams("1", "linux");
    EXPECT_TRUE(field(params, "replies")[2].is_null());
    EXPECT_FALSE(field(params, "replies")[3].is_null());

    // No reply is left to drop: the log goes whole however long.
    report.replies = {Json()};
    report.log = QList<Json>(2000, Json::object({{"ev", "step"}, {"pad", std::string(50, 'y')}}));
    EXPECT_GT(printJson(report.toParams("1", "linux")).size(), DeviceTaskReport::kMaxParamsBytes);
    EXPECT_EQ(report.toParams("1", "linux")["log"].size(), 2000u);
}

}  // namespace detail_service_test
