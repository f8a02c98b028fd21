// The switching and status handlers against FakeModule's local HTTP and the cloud road: the tap with
// its optimistic state, the lock, refused and timed commands, legacy modules, the status read and the
// security arm state.

#include "packet_world.h"

#include "services/handlers.h"
#include "services/home_modules.h"
#include "services/jrpc.h"
#include "utils/refresh_notifier.h"

namespace detail_handlers_test {

using namespace packet_world;

class HandlersTest : public PacketWorld {
protected:
    void SetUp() override {
        PacketWorld::SetUp();
        refresh_ = RefreshNotifier::listen([this](PageToRefresh) { ++refreshes_; });
    }

    // A current module with a pump (0), a locked siren (1) and a hidden output (2), all off.
    ModuleVM currentModule(const QString& mid, int network = 1) {
        runTask(DataDao::I().upsertConfig(Json::object({{"t", "config"}, {"mid", mid.toStdString()}, {"type", 20}, {"_c", 1},
                                                        {"v", "4.10+1"}, {"network", network}}),
                                          ConfigTransport::local), 10s);
        runTask(DataDao::I().set(Json::object({{"t", "douts"}, {"mid", mid.toStdString()}, {"_c", 1},
                                               {"items", Json::array({Json::object({{"i", 0}, {"n", "Pump"}}),
                                                                      Json::object({{"i", 1}, {"n", "Siren"}, {"ul", 1}}),
                                                                      Json::object({{"i", 2}, {"n", "Spare"}, {"hd", 1}})})}})),
                10s);
        storeState(mid, Json::object({{"douts", 0}, {"uat", (clock_.now() - 1min).toIsoUtc().toStdString()}}));
        return vmOf(mid);
    }
    // What a FakeModule's "sw.set" received.
    static QList<Json> switchRequests(FakeModule& fake) {
        QList<Json> params;
        for (const ReceivedRequest& request : fake.rpc().received()) {
            const Json body = parseJson(request.body);
            if (body["method"] == "sw.set") params.append(body["params"]);
        }
        return params;
    }
    qint64 storedOutputs(const QString& mid) { return state(mid).value().douts.value_or(-1); }
    bool shownOn(const QString& mid, qint64 output) {
        for (const ModuleVM& vm : HomeModules::modules())
            if (vm.mid == mid) return vm.getSwichById(output).value().state == 1;
        return false;
    }

    RefreshSubscription refresh_;
    int refreshes_ = 0;
};

TEST_F(HandlersTest, TapSwitchesOverLocalHttpWithTheOptimisticState) {
    FakeModule& fake = module(QStringLiteral("H1"), 41);
    fake.rpc().on(QStringLiteral("sw.set"), [](const Json&) { return Json::object({{"params", Json::object()}}); });
    const ModuleVM vm = currentModule(QStringLiteral("H1"));
    ASSERT_EQ(vm.localStatus, WSReconnectStatus::connected);

    runTask(Handlers::onSwitchTap(vm, 0), 10s);
    ASSERT_EQ(switchRequests(fake).size(), 1);
    EXPECT_EQ(printJson(switchRequests(fake)[0]["id"]), "0");
    EXPECT_EQ(switchRequests(fake)[0]["state"], 1);
    EXPECT_EQ(storedOutputs(QStringLiteral("H1")), 1);
    EXPECT_TRUE(shownOn(QStringLiteral("H1"), 0));
    waitUntil([this] { return refreshes_ > 0; }, 1s);
    EXPECT_EQ(refreshes_, 1);
    EXPECT_TRUE(remote_.sent.isEmpty());

    // The module's own push that has not seen the switch yet is held back for 2 s.
    clock_.advance(1s);
    receiveLocal(Json::object({{"method", "NotifyStatus"}, {"params", Json::object({{"mid", "H1"}, {"douts", 0}})}}), 41);
    EXPECT_EQ(storedOutputs(QStringLiteral("H1")), 1);
    clock_.advance(1500ms);
    receiveLocal(Json::object({{"method", "NotifyStatus"}, {"params", Json::object({{"mid", "H1"}, {"douts", 0}})}}), 41);
    EXPECT_EQ(storedOutputs(QStringLiteral("H1")), 0);
}

TEST_F(HandlersTest, WithoutALocalRouteTheTapGoesOverTheCloud) {
    cloudConnected();
    remote_.reply = Json::object({{"params", Json::object()}});
    const ModuleVM vm = currentModule(QStringLiteral("H2"), 2);  // cloud access on, no local link
    ASSERT_NE(vm.localStatus, WSReconnectStatus::connected);
    runTask(Handlers::onSwitchTap(vm, 0), 10s);
    ASSERT_EQ(remote_.sent.size(), 1);
    EXPECT_EQ(printJson(remote_.sent[0]), R"({"method":"sw.set","params":{"id":0,"state":1}})");
    EXPECT_EQ(storedOutputs(QStringLiteral("H2")), 1);

    // A refused command leaves the stored bit as it was.
    remote_.reply = Json::object({{"error", Json::object({{"code", 5}, {"msg", "busy"}})}});
    runTask(Handlers::onSwitchTap(vmOf(QStringLiteral("H2")), 0), 10s);
    EXPECT_EQ(remote_.sent.size(), 2);
    EXPECT_EQ(remote_.sent[1]["params"]["state"], 0);
    EXPECT_EQ(storedOutputs(QStringLiteral("H2")), 1);
}

TEST_F(HandlersTest, LockedAndHiddenOutputsAreRefusedAndTimedCommandsKeepTheStoredBit) {
    FakeModule& fake = module(QStringLiteral("H3"), 43);
    fake.rpc().on(QStringLiteral("sw.set"), [](const Json&) { return Json::object({{"params", Json::object()}}); });
    const ModuleVM vm = currentModule(QStringLiteral("H3"));
    runTask(Handlers::onSwitchTap(vm, 1), 10s);
    runTask(Handlers::onSwitchTap(vm, 2), 10s);
    runTask(Handlers::_onSwitchCmdRaw(vm, 1, 1, std::chrono::seconds(30)), 10s);
    runTask(Handlers::onSwitchTap(vm, 7), 10s);  // no such output: nothing
    ASSERT_EQ(navigator_.infos.size(), 3);
    EXPECT_EQ(navigator_.infos[0].message, QStringLiteral("Output is locked by the security system"));
    EXPECT_TRUE(switchRequests(fake).isEmpty());

    runTask(Handlers::_onSwitchCmdRaw(vm, 0, 1, std::chrono::microseconds(90'900'000)), 10s);
    ASSERT_EQ(switchRequests(fake).size(), 1);
    EXPECT_EQ(switchRequests(fake)[0]["dur"], 90);
    EXPECT_EQ(storedOutputs(QStringLiteral("H3")), 0);
}

// A legacy module switched over local HTTP changes the stored bit only when the module accepted.
TEST_F(HandlersTest, LegacySwitchOverLocalHttpIsJudgedByItsReply) {
    FakeModule& fake = module(QStringLiteral("G1"), 44);
    Json answer = rpcError(3, QStringLiteral("relay fault"));
    fake.rpc().on(QStringLiteral("sw.set"), [&answer](const Json&) { return answer; });
    ConfigM config = ConfigM::fromMap2(parseJson(R"({"mid":"G1","type":20,"rc":2,"relays":[{"n":"A"},{"n":"B"}],"network":1})"));
    runTask(ConfigDao::I().set(config), 10s);
    storeState(QStringLiteral("G1"), Json::object({{"douts", 0}, {"uat", (clock_.now() - 1min).toIsoUtc().toStdString()}}));
    const ModuleVM vm = vmOf(QStringLiteral("G1"));
    ASSERT_EQ(vm.schema, 0);

    runTask(Handlers::onSwitchTap(vm, 1), 10s);
    EXPECT_EQ(switchRequests(fake).size(), 1);
    EXPECT_EQ(storedOutputs(QStringLiteral("G1")), 0);

    answer = Json::object({{"result", "ok"}});
    runTask(Handlers::onSwitchTap(vm, 1), 10s);
    EXPECT_EQ(switchRequests(fake).size(), 2);
    EXPECT_EQ(storedOutputs(QStringLiteral("G1")), 2);
}

TEST_F(HandlersTest, StatusReadAndSecurityArmState) {
    FakeModule& fake = module(QStringLiteral("H5"), 45);
    const ModuleVM vm = currentModule(QStringLiteral("H5"));
    Json status = Json::object({{"params", Json::object({{"douts", 5}, {"uat", clock_.now().toIsoUtc().toStdString()}})}});
    fake.rpc().on(QStringLiteral("status.get"), [&status](const Json&) { return status; });
    EXPECT_TRUE(runTask(Handlers::status_get(vm), 10s));
    EXPECT_EQ(storedOutputs(QStringLiteral("H5")), 5);
    // The same time stamp again is an older state: not stored.
    status["params"]["douts"] = 6;
    EXPECT_FALSE(runTask(Handlers::status_get(vm, false, std::nullopt, true, true), 10s));
    EXPECT_EQ(storedOutputs(QStringLiteral("H5")), 5);

    // "sss.set" accepted without "params": the wanted arm state and an idle siren.
    fake.rpc().on(QStringLiteral("sss.set"), [](const Json&) { return Json::object({{"result", "ok"}}); });
    runTask(Handlers::on_security_system_state_tap(vm, SSState::away), 10s);
    EXPECT_EQ(state(QStringLiteral("H5"))->sss.value().code(), SSState::away);
    EXPECT_EQ(state(QStringLiteral("H5"))->ssr.value().code(), SSRuntimeState::idle);
    // With "params", the module's own report.
    fake.rpc().on(QStringLiteral("sss.set"), [](const Json&) {
        return Json::object({{"params", Json::object({{"state", 3}, {"runtime_state", 7}})}});
    });
    runTask(Handlers::on_security_system_state_tap(vm, SSState::night), 10s);
    EXPECT_EQ(state(QStringLiteral("H5"))->sss.value().code(), SSState::stay);
    EXPECT_EQ(state(QStringLiteral("H5"))->ssr.value().code(), SSRuntimeState::alarm);
}

// A long press renames an output or input: the output's upsert carries its whole stored record
// renamed, the input's only what changes; then the list is fetched again and stored.
TEST_F(HandlersTest, LongPressRenamesOutputsAndInputs) {
    FakeModule& fake = module(QStringLiteral("H6"), 46);
    QList<Json> upserts;  // without the local-actor context the local road adds
    const auto keep = [&upserts](const Json& params) {
        Json copy = params;
        copy.erase("_ac");
        upserts.append(copy);
        return Json::object({{"params", Json::object()}});
    };
    fake.rpc().on(QStringLiteral("config.dout_upsert"), keep);
    fake.rpc().on(QStringLiteral("config.din_upsert"), keep);
    fake.rpc().on(QStringLiteral("config.dout_get_all"), [](const Json&) {
        return parseJson(R"({"params":{"t":"douts","mid":"H6","_c":2,"items":[{"i":0,"n":"Main pump"},{"i":1,"n":"Siren","ul":1}]}})");
    });
    fake.rpc().on(QStringLiteral("config.din_get_all"), [](const Json&) {
        return parseJson(R"({"params":{"t":"dins","mid":"H6","_c":2,"items":[{"i":0,"n":"Front door","t":1}]}})");
    });
    currentModule(QStringLiteral("H6"));
    runTask(DataDao::I().set(parseJson(R"({"t":"dins","mid":"H6","_c":1,"items":[{"i":0,"n":"Door","t":1,"o":0}]})")), 10s);
    const ModuleVM vm = vmOf(QStringLiteral("H6"));
    // Only the names change; the input's dialog comes back with the input symbol its tile shows for
    // an input without an icon, which is no icon of the module's.
    Handlers::setNameIconEditor([](std::optional<CIcon> icon, std::optional<QString> name) -> Task<std::optional<Handlers::NameAndIcon>> {
        const bool input = name == QStringLiteral("Door");
        co_return Handlers::NameAndIcon{input ? QStringLiteral("Front door") : QStringLiteral("Main pump"),
                                        input ? std::optional<CIcon>(CIcon::input()) : icon};
    });

    runTask(Handlers::onSubmoduleOutputLongTap(vm, 1), 10s);
    runTask(Handlers::onSubmoduleInputLongTap(vm, 0), 10s);
    Handlers::setNameIconEditor(nullptr);
    ASSERT_EQ(upserts.size(), 2);
    EXPECT_EQ(printJson(upserts[0]).toStdString(), R"({"i":1,"n":"Main pump","ul":1})");  // the stored record, renamed
    EXPECT_EQ(printJson(upserts[1]).toStdString(), R"({"i":0,"n":"Front door"})");
    EXPECT_EQ((*doc(QStringLiteral("datas"), QStringLiteral("H6-douts")))["_c"], 2);
    EXPECT_EQ((*doc(QStringLiteral("datas"), QStringLiteral("H6-dins")))["items"][0]["n"], "Front door");
}

// A legacy module's output renamed from its tile keeps its startup state and inversion on the module:
// the module takes "config.dout_upsert" as the output's whole record, so the rename sends the record
// as the module's list has it (fetched first when the app has not stored it yet), renamed.
TEST_F(HandlersTest, AnOutputRenameKeepsTheStartupStateAndInversionOnTheModule) {
    FakeModule& fake = module(QStringLiteral("H8"), 48);
    // The module's outputs, each upsert replacing its output's record as the module does.
    Json outputs = parseJson(R"([{"i":0,"n":"Pump","ss":2,"ic":121,"inv":1},{"i":1,"n":"Siren","ss":1,"ul":1}])");
    int revision = 1;
    fake.rpc().on(QStringLiteral("config.dout_upsert"), [&](const Json& params) {
        Json record = params;
        record.erase("_ac");
        for (Json& output : outputs)
            if (output["i"] == record["i"]) output = record;
        ++revision;
        return Json::object({{"params", Json::object()}});
    });
    fake.rpc().on(QStringLiteral("config.dout_get_all"), [&](const Json&) {
        return Json::object({{"params", Json::object({{"t", "douts"}, {"mid", "H8"}, {"_c", revision}, {"items", outputs}})}});
    });
    // A legacy module whose firmware takes the upsert; its configuration knows the outputs' names,
    // icons and inversion, not their startup state.
    runTask(ConfigDao::I().set(ConfigM::fromMap2(parseJson(
                R"({"mid":"H8","type":20,"v":"4.03+90","rc":2,"ic":0,"relays":[{"n":"Pump","ic":121,"inv":1,"ac":0},{"n":"Siren","ac":0}]})"))),
            10s);
    storeState(QStringLiteral("H8"), Json::object({{"douts", 0}, {"uat", (clock_.now() - 1min).toIsoUtc().toStdString()}}));
    const ModuleVM vm = vmOf(QStringLiteral("H8"));
    ASSERT_EQ(vm.schema, 0);
    ASSERT_TRUE(vm.supportsIoUpsert());
    Handlers::setNameIconEditor([](std::optional<CIcon> icon, std::optional<QString> name) -> Task<std::optional<Handlers::NameAndIcon>> {
        co_return Handlers::NameAndIcon{name.value_or(QString()) + QStringLiteral(" 2"), icon};
    });

    // The first rename, with no list stored yet, and the second, from the list the first stored.
    runTask(Handlers::onSubmoduleOutputLongTap(vm, 0), 10s);
    runTask(Handlers::onSubmoduleOutputLongTap(vmOf(QStringLiteral("H8")), 1), 10s);
    Handlers::setNameIconEditor(nullptr);
    EXPECT_EQ(printJson(outputs).toStdString(),
              R"([{"i":0,"n":"Pump 2","ss":2,"ic":121,"inv":1},{"i":1,"n":"Siren 2","ss":1,"ul":1}])");
    EXPECT_EQ(printJson((*doc(QStringLiteral("datas"), QStringLiteral("H8-douts")))["items"]), printJson(outputs));
}

// The list fetched after a rename is stored only as the asked module's list of that kind: an answer
// that names another module or another document kind changes nothing.
TEST_F(HandlersTest, AReloadAnswerForAnotherDocumentIsNotStored) {
    FakeModule& fake = module(QStringLiteral("H7"), 47);
    fake.rpc().on(QStringLiteral("config.dout_upsert"), [](const Json&) { return Json::object({{"params", Json::object()}}); });
    QString answer = QStringLiteral(R"({"params":{"t":"douts","mid":"OTHER","_c":9,"items":[]}})");
    fake.rpc().on(QStringLiteral("config.dout_get_all"), [&answer](const Json&) { return parseJson(answer.toUtf8()); });
    currentModule(QStringLiteral("H7"));
    const ModuleVM vm = vmOf(QStringLiteral("H7"));
    Handlers::setNameIconEditor([](std::optional<CIcon>, std::optional<QString>) -> Task<std::optional<Handlers::NameAndIcon>> {
        co_return Handlers::NameAndIcon{QStringLiteral("Renamed"), std::nullopt};
    });

    runTask(Handlers::onSubmoduleOutputLongTap(vm, 0), 10s);
    answer = QStringLiteral(R"({"params":{"t":"config","mid":"H7","_c":9,"items":[]}})");
    runTask(Handlers::onSubmoduleOutputLongTap(vm, 0), 10s);
    Handlers::setNameIconEditor(nullptr);
    EXPECT_FALSE(doc(QStringLiteral("datas"), QStringLiteral("OTHER-douts")).has_value());
    EXPECT_EQ((*doc(QStringLiteral("datas"), QStringLiteral("H7-douts")))["_c"], 1);
    EXPECT_EQ((*doc(QStringLiteral("datas"), QStringLiteral("H7-douts")))["items"][0]["n"], "Pump");
}

}  // namespace detail_handlers_test
