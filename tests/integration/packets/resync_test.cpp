// The automatic resync: a state push whose counters differ from the stored configuration and lists
// fetches them again from the module (over local HTTP for a local push, over the cloud for a cloud
// push), backs off per module and method on FakeClock, and leaves an optional list alone while the
// module reports it switched off.

#include "packet_world.h"

#include "logged.h"

namespace detail_resync_test {

using namespace packet_world;

class Resync : public PacketWorld {
protected:
    // Module S1 at 127.0.0.31: its configuration (revision 5, scenes and schedules on) and lists
    // answer with the counters the test sets; `failing` methods answer with `failure`.
    FakeModule& syncedModule() {
        FakeModule& fake = module(QStringLiteral("S1"), 31);
        fake.rpc().on(QStringLiteral("config.get"), [this](const Json&) {
            return Json::object({{"params", Json::object({{"mid", "S1"}, {"type", 20}, {"_c", configVersion}, {"cf", configFlags}})}});
        });
        const QList<std::pair<QString, const char*>> lists = {
            {QStringLiteral("config.din_get_all"), "dins"}, {QStringLiteral("config.dout_get_all"), "douts"},
            {QStringLiteral("sensors.config_get_all"), "sensors"}, {QStringLiteral("scenes.get_all"), "scenes"},
            {QStringLiteral("groups.get_all"), "groups"}, {QStringLiteral("sched.get_all"), "scheds"},
            {QStringLiteral("ift.get_all"), "ifts"}, {QStringLiteral("acs.get_all"), "acs"}};
        for (const auto& [method, kind] : lists) {
            fake.rpc().on(method, [this, method = method, kind = kind](const Json&) {
                if (failing.contains(method)) return failure;
                return Json::object({{"params", Json::object({{"t", kind}, {"mid", "S1"}, {"_c", listVersion}, {"items", Json::array()}})}});
            });
        }
        return fake;
    }

    // The methods the module received since the last call.
    QStringList asked(FakeModule& fake) {
        QStringList methods;
        const auto& received = fake.rpc().received();
        for (qsizetype i = seen_; i < received.size(); ++i)
            methods.append(QString::fromStdString(parseJson(received[i].body)["method"].get<std::string>()));
        seen_ = received.size();
        return methods;
    }

    // A local state push of the module with these counters, stamped now.
    void push(Json counters, int n = 31) {
        counters["t"] = "state";
        counters["uat"] = clock_.now().toIsoUtc().toStdString();
        receiveLocal(Json::object({{"header", Json::object({{"src", "S1"}, {"type", "NOTIFY"}})},
                                   {"payload", Json::object({{"params", counters}})}}),
                     n);
        clock_.advance(10ms);  // the next push is newer
    }

    qint64 configVersion = 5;
    qint64 configFlags = 64 | 4;  // scenes and schedules
    qint64 listVersion = 1;
    QStringList failing;
    Json failure = rpcError(500, QStringLiteral("busy"));
    qsizetype seen_ = 0;
};

TEST_F(Resync, ChangedCountersFetchWhatTheModuleKeepsAndNothingMore) {
    FakeModule& fake = syncedModule();
    push(Json::object({{"v_c", 5}, {"v_dins", 1}, {"v_douts", 1}, {"v_sensors", 1}, {"v_scenes", 1}, {"v_groups", 1},
                       {"v_s", 1}, {"v_i", 1}, {"v_acs", 1}}));
    // Groups, rules and controllers are off in "cf": not asked.
    EXPECT_EQ(asked(fake), (QStringList{"config.get", "config.din_get_all", "config.dout_get_all", "sensors.config_get_all",
                                        "scenes.get_all", "sched.get_all"}));
    const std::optional<Json> config = doc(QStringLiteral("datas"), QStringLiteral("S1-config"));
    ASSERT_TRUE(config);
    EXPECT_EQ((*config)["_c"], 5);
    EXPECT_TRUE(doc(QStringLiteral("datas"), QStringLiteral("S1-scenes")));

    // The same counters again: nothing is out of date.
    push(Json::object({{"v_c", 5}, {"v_dins", 1}, {"v_douts", 1}, {"v_sensors", 1}, {"v_scenes", 1}, {"v_s", 1}}));
    EXPECT_TRUE(asked(fake).isEmpty());
    // A push without counters asks for nothing either (the configuration is stored).
    push(Json::object());
    EXPECT_TRUE(asked(fake).isEmpty());
    // A new schedules counter asks for schedules alone.
    listVersion = 2;
    push(Json::object({{"v_c", 5}, {"v_s", 2}}));
    EXPECT_EQ(asked(fake), QStringList{"sched.get_all"});

    // A newer configuration whose fetch fails: no optional list is checked, the required ones are.
    failing = QStringList{QStringLiteral("config.get")};
    fake.rpc().on(QStringLiteral("config.get"), [](const Json&) { return rpcError(500, QStringLiteral("busy")); });
    listVersion = 3;
    push(Json::object({{"v_c", 6}, {"v_dins", 3}, {"v_s", 3}}));
    EXPECT_EQ(asked(fake), (QStringList{"config.get", "config.din_get_all"}));
}

TEST_F(Resync, FailuresBackOffPerModuleAndMethodOnTheClock) {
    FakeModule& fake = syncedModule();
    push(Json::object({{"v_c", 5}, {"v_dins", 1}, {"v_douts", 1}, {"v_sensors", 1}, {"v_s", 1}}));
    asked(fake);
    failing = QStringList{QStringLiteral("sched.get_all")};
    const Json changed = Json::object({{"v_c", 5}, {"v_dins", 1}, {"v_douts", 1}, {"v_sensors", 1}, {"v_s", 2}});

    // Waits of 2, 5 and 10 s after the first three failures.
    for (const auto wait : {2s, 5s, 10s}) {
        push(changed);
        EXPECT_EQ(asked(fake), QStringList{"sched.get_all"});
        clock_.advance(wait - 100ms);
        push(changed);
        EXPECT_TRUE(asked(fake).isEmpty()) << wait.count();
        clock_.advance(100ms);
    }
    // A push with another counter is a new situation: tried at once.
    push(Json::object({{"v_c", 5}, {"v_dins", 1}, {"v_douts", 1}, {"v_sensors", 1}, {"v_s", 3}}));
    EXPECT_EQ(asked(fake), QStringList{"sched.get_all"});
    // Success forgets the record.
    failing.clear();
    clock_.advance(2s);
    push(Json::object({{"v_c", 5}, {"v_dins", 1}, {"v_douts", 1}, {"v_sensors", 1}, {"v_s", 3}}));
    EXPECT_EQ(asked(fake), QStringList{"sched.get_all"});
    EXPECT_FALSE(PacketRouter::automaticSyncBackoff().attempt(QStringLiteral("S1:sched.get_all")));
}

TEST_F(Resync, AListTheModuleSwitchedOffIsLeftAloneUntilTheRevisionChanges) {
    FakeModule& fake = syncedModule();
    push(Json::object({{"v_c", 5}, {"v_dins", 1}, {"v_douts", 1}, {"v_sensors", 1}, {"v_scenes", 1}}));
    asked(fake);
    failing = QStringList{QStringLiteral("scenes.get_all"), QStringLiteral("config.din_get_all")};
    failure = rpcError(403, QStringLiteral("Scenes NOT ENABLED on this module"));

    push(Json::object({{"v_c", 5}, {"v_dins", 2}, {"v_douts", 1}, {"v_sensors", 1}, {"v_scenes", 2}}));
    EXPECT_EQ(asked(fake), (QStringList{"config.din_get_all", "scenes.get_all"}));
    clock_.advance(60s);
    push(Json::object({{"v_c", 5}, {"v_dins", 2}, {"v_douts", 1}, {"v_sensors", 1}, {"v_scenes", 2}}));
    // The required list only backed off; the scenes stay off.
    EXPECT_EQ(asked(fake), QStringList{"config.din_get_all"});
    // New configuration flags are a new situation.
    failing = QStringList{QStringLiteral("config.din_get_all")};
    configVersion = 6;
    configFlags = 64 | 4 | 8192;
    clock_.advance(60s);
    push(Json::object({{"v_c", 6}, {"v_dins", 2}, {"v_douts", 1}, {"v_sensors", 1}, {"v_scenes", 2}}));
    // Groups are on now and none are stored: fetched even without a counter.
    EXPECT_EQ(asked(fake), (QStringList{"config.get", "config.din_get_all", "scenes.get_all", "groups.get_all"}));
}

// A cloud push allows only the cloud road; a local push allows the cloud only while the cloud reports
// the module online with a fresh time stamp.
TEST_F(Resync, TheRoadFollowsWhereThePushCameFrom) {
    FakeModule& fake = syncedModule();
    cloudConnected();
    remote_.reply = Json::object({{"params", Json::object({{"mid", "S1"}, {"type", 20}, {"_c", 5}, {"cf", 0}})}});
    receive(Json::object({{"header", Json::object({{"src", "S1"}})},
                          {"payload", Json::object({{"params", Json::object({{"t", "state"}, {"v_c", 5}})}})}}));
    EXPECT_TRUE(asked(fake).isEmpty());
    ASSERT_GE(remote_.sent.size(), 1);
    EXPECT_EQ(remote_.sent[0]["method"], "config.get");

    // Local push, cloud status stale: local HTTP only, nothing more to the cloud.
    const qsizetype toCloud = remote_.sent.size();
    runTask(DataDao::I().upsertBStat(Json::object({{"t", "bstat"}, {"mid", "S1"}, {"online", true},
                                                   {"observedAt", (clock_.now() - 5min).toIsoUtc().toStdString()}})), 10s);
    fake.local().setPassword(QStringLiteral("secret"));  // the local road now fails (401, no password given)
    clock_.advance(1min);
    push(Json::object({{"v_c", 7}}));
    EXPECT_EQ(asked(fake).value(0), QStringLiteral("config.get"));  // tried locally, refused
    EXPECT_EQ(remote_.sent.size(), toCloud);
    EXPECT_TRUE(hasUsableRemoteConnectionForState(runTask(DataDao::I().queryBStats(QStringLiteral("S1")), 10s), true));
    EXPECT_FALSE(hasUsableRemoteConnectionForState(runTask(DataDao::I().queryBStats(QStringLiteral("S1")), 10s), false));
}

// The rule for pushes holds for what the resync fetches: a local reply is stored only for the module
// verified on that link, so a module that answers for another id writes nothing.
TEST_F(Resync, ALocalReplyNamingAnotherModuleIsStoredNowhere) {
    FakeModule& fake = syncedModule();
    fake.rpc().on(QStringLiteral("config.get"), [](const Json&) {
        return Json::object({{"params", Json::object({{"mid", "S2"}, {"type", 20}, {"_c", 5}, {"cf", 64}})}});
    });
    fake.rpc().on(QStringLiteral("config.din_get_all"), [](const Json&) {
        return Json::object({{"params", Json::object({{"t", "dins"}, {"mid", "S2"}, {"_c", 1}, {"items", Json::array()}})}});
    });
    const int warnings = logged(QStringLiteral("for another module dropped"));
    push(Json::object({{"v_c", 5}, {"v_dins", 1}}));

    EXPECT_EQ(asked(fake), (QStringList{"config.get", "config.din_get_all", "config.dout_get_all", "sensors.config_get_all"}));
    for (const char* key : {"S2-config", "S2-dins", "S1-config", "S1-dins"})
        EXPECT_FALSE(doc(QStringLiteral("datas"), QString::fromLatin1(key))) << key;
    EXPECT_FALSE(state(QStringLiteral("S2")));
    EXPECT_TRUE(doc(QStringLiteral("datas"), QStringLiteral("S1-douts")));  // its own lists are stored
    EXPECT_EQ(logged(QStringLiteral("for another module dropped")) - warnings, 2);
}

TEST(CollectionSyncPolicy, RevisionsAndFeatureErrors) {
    EXPECT_EQ(collectionSyncRevision(3, 5, std::nullopt), QStringLiteral("3:5:unknown"));
    EXPECT_EQ(collectionSyncRevision(std::nullopt), QStringLiteral("unknown:unknown:unknown"));
    struct Case {
        const char* error;
        bool disabled;
    };
    for (const Case& c : {Case{R"({"code":403,"msg":" Feature Disabled "})", true},
                          Case{R"({"code":403,"msg":null,"message":"not enabled"})", true},
                          Case{R"({"code":"403","msg":"disabled"})", false},
                          Case{R"({"code":403.0,"msg":"disabled"})", false},
                          Case{R"({"code":500,"msg":"disabled"})", false},
                          Case{R"({"code":403,"msg":"forbidden"})", false},
                          Case{R"("disabled")", false}}) {
        EXPECT_EQ(isFeatureDisabledRpcError(parseJson(c.error)), c.disabled) << c.error;
    }
}

}  // namespace detail_resync_test
