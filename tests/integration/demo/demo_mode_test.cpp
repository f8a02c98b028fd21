// Demo and offline modes as a user meets them: the demo number gives two sample modules in the store
// and nothing reaches the cloud; a switch on a sample module changes only its stored state; offline
// mode keeps stored data and refuses remote calls; leaving either mode clears what it wrote; a restart
// keeps the mode.

#include "demo_world.h"

#include "services/communication_service.h"
#include "services/demo_switch.h"
#include "services/home_modules.h"
#include "services/jrpc.h"

namespace detail_demo_mode_test {

using namespace demo_world;

SendOptions forModule(const QString& mid) {
    SendOptions options;
    options.mid = mid;
    return options;
}

std::optional<Json> send(const QString& mid, bool useLocal) {
    return runTask(CommunicationService::send_v2(JRPC::sw_set(1, 1), useLocal, true, QString(), forModule(mid)), 10s);
}

QString errorOf(const std::function<void()>& call, const HttpRequest** request = nullptr) {
    static std::shared_ptr<HttpRequest> last;
    try {
        call();
    } catch (const HttpError& error) {
        EXPECT_EQ(error.kind, HttpErrorKind::cancel);
        last = error.request;
        if (request) *request = last.get();
        return QString::fromUtf8(error.what());
    }
    return QStringLiteral("no error");
}

using DemoMode = DemoWorld;

TEST_F(DemoMode, TheDemoNumberGivesTwoSampleModulesAndNothingReachesTheCloud) {
    clock_.setNow(Instant::fromSecs(1767225600) + 90min);
    signInDemo();
    EXPECT_EQ(Auth::I().currentUser()->uid, "demo-user-001");
    EXPECT_EQ(stored("app_mode"), Json("demo"));
    EXPECT_EQ(stored("show_sample_devices"), Json(true));
    EXPECT_TRUE(DemoModeService::I().showSampleDevices());

    // Both modules, each with its ten documents and a state seeded at sign-in time.
    const QList<ConfigM> configs = runTask(DataDao::I().queryConfigs(), 10s);
    ASSERT_EQ(configs.size(), 2);
    for (const QString& mid : {kLivingRoom, kGarden}) {
        EXPECT_EQ(storedDatas(mid).size(), 10) << mid.toStdString();
        const std::optional<StateM> state = storedState(mid);
        ASSERT_TRUE(state) << mid.toStdString();
        EXPECT_EQ(state->time, clock_.now().secs());
        EXPECT_EQ(state->uat, clock_.now());
        EXPECT_EQ(state->s, 272773888);
        const QList<BStatM> bstats = runTask(DataDao::I().queryBStats(mid), 10s);
        ASSERT_EQ(bstats.size(), 1);
        EXPECT_EQ(bstats.first().lastOnline, clock_.now());
    }
    EXPECT_EQ(storedState(kLivingRoom)->douts, 1);
    EXPECT_EQ(storedState(kGarden)->sensors->size(), 4);
    const auto outputs = runTask(DataDao::I().queryDouts(kGarden), 10s);
    ASSERT_EQ(outputs.size(), 1);
    ASSERT_EQ(outputs.first().items.size(), 4);
    EXPECT_EQ(outputs.first().items.at(3).n, "Main Pump");
    // The groups document carries no "items" at all; the garden's rules an empty list.
    for (const Json& doc : storedDatas(kGarden)) {
        if (doc.at("t") == "groups" || doc.at("t") == "acs") {
            EXPECT_FALSE(doc.contains("items")) << printJson(doc).toStdString();
        }
        if (doc.at("t") == "ifts") {
            EXPECT_EQ(doc.at("items"), Json::array());
        }
    }

    // Every road to the cloud is closed: the router answers for the samples and refuses the rest,
    // the REST and JSON-RPC calls are cancelled before a header is built.
    EXPECT_EQ(send(kLivingRoom, true), Json::object({{"success", true}, {"demo", true}}));
    EXPECT_EQ(send(QStringLiteral("M-REAL"), false),
              Json::object({{"success", false}, {"offline", true}, {"error", "Remote disabled in offline mode"}}));
    const HttpRequest* refused = nullptr;
    EXPECT_EQ(errorOf([] { runTask(BackendService::I().getCurrentUserProfile(), 10s); }, &refused),
              "Cloud services are not available in demo or offline mode.");
    ASSERT_NE(refused, nullptr);
    EXPECT_FALSE(refused->headers.contains("authorization"));
    EXPECT_EQ(errorOf([] { runTask(RPC_Remote_Service::I().v1_module_list_for_user(), 10s); }),
              "Cloud services are not available in demo or offline mode.");
    EXPECT_EQ(cloudRequests(), 0);
    EXPECT_TRUE(notices_.texts().contains("Demo Mode - Changes cannot be saved"));
}

TEST_F(DemoMode, ASwitchOnASampleModuleChangesOnlyItsStoredState) {
    signInDemo();
    const int before = refreshesSoFar();
    // The living-room module starts with output 0 on ("douts" 1).
    struct Case {
        int id;
        int target;
        bool changed;
        qint64 douts;
    };
    const Case cases[] = {
        {2, 1, true, 5},    // the water pump on
        {2, 1, false, 5},   // already on: nothing to write
        {0, 0, true, 4},    // the lamp off
        {63, 1, false, 4},  // no such output
        {-1, 1, false, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(runTask(DemoSwitch::_demoSwitchToggle(kLivingRoom, c.id, c.target), 10s), c.changed) << c.id;
        EXPECT_EQ(storedState(kLivingRoom)->douts, c.douts) << c.id;
    }
    EXPECT_EQ(storedState(kGarden)->douts, 0);
    // The module list was rebuilt from the store and announced after every switch.
    EXPECT_EQ(refreshesSoFar(), before + 5);
    QStringList shown;
    for (const ModuleVM& vm : HomeModules::modules()) shown.append(vm.mid);
    EXPECT_TRUE(shown.contains(kLivingRoom) && shown.contains(kGarden)) << shown.join(',').toStdString();
    // A module without a stored state stays without one.
    EXPECT_FALSE(runTask(DemoSwitch::_demoSwitchToggle(QStringLiteral("DEMO-TZ5-003"), 1, 1), 10s));
    EXPECT_FALSE(storedState(QStringLiteral("DEMO-TZ5-003")));
    EXPECT_EQ(cloudRequests(), 0);
}

TEST_F(DemoMode, TheSampleModulesAreReachableWithoutACloudSocketOnlyWhileDemoModeLasts) {
    signInDemo();
    ASSERT_TRUE(runTask(HomeModules::rebuild(), 10s));
    QList<ModuleVM> samples;
    for (const ModuleVM& vm : HomeModules::modules())
        if (DemoModeService::I().isSimulatedDevice(vm.mid)) samples.append(vm);
    ASSERT_EQ(samples.size(), 2);
    // The hub's cloud socket never connects in demo mode; the seeded status stands for the cloud, also
    // long after seeding.
    for (const auto elapsed : {0min, 30min}) {
        clock_.advance(elapsed);
        for (const ModuleVM& vm : std::as_const(samples)) {
            EXPECT_EQ(vm.resolveReachability(false, std::nullopt, false), DeviceReachability::remote) << vm.mid.toStdString();
            EXPECT_EQ(vm.resolveReachability(false, std::nullopt, true), DeviceReachability::localAndRemote);
        }
    }
    // Out of demo mode the same status needs the socket again.
    runTask(Auth::I().signOut(), 10s);
    EXPECT_EQ(samples.first().resolveReachability(false, std::nullopt, false), DeviceReachability::unreachable);
}

TEST_F(DemoMode, OfflineModeKeepsStoredDataAndRefusesRemoteCalls) {
    // A module of the local network the app already knows, and a sample document left by demo mode.
    runTask(StateDao::I().set(StateM::fromMap(Json::object({{"mid", "M-LAN"}, {"douts", 3}}))), 10s);
    runTask(DataDao::I().set(Json::object({{"t", "bstat"}, {"mid", kLivingRoom.toStdString()}})), 10s);

    const int before = refreshesSoFar();
    runTask(Auth::I().signinOfflineMode(), 10s);
    EXPECT_EQ(DemoModeService::I().appMode(), AppMode::offline);
    EXPECT_GT(refreshesSoFar(), before);
    EXPECT_EQ(stored("app_mode"), Json("offline"));
    EXPECT_EQ(storedState(QStringLiteral("M-LAN"))->douts, 3);
    EXPECT_TRUE(storedDatas(kLivingRoom).isEmpty());
    EXPECT_FALSE(DemoModeService::I().isSimulatedDevice(kLivingRoom));

    notices_.shown.clear();
    EXPECT_EQ(send(QStringLiteral("M-LAN"), false),
              Json::object({{"success", false}, {"offline", true}, {"error", "Remote disabled in offline mode"}}));
    EXPECT_EQ(notices_.texts(), QStringList({"Offline Mode - Remote features disabled"}));
    // No verified local address: the local road has nothing to try, and the cloud is not tried.
    EXPECT_EQ(send(QStringLiteral("M-LAN"), true), std::nullopt);
    const HttpRequest* refused = nullptr;
    errorOf([] { runTask(BackendService::I().getCurrentUserProfile(), 10s); }, &refused);
    ASSERT_NE(refused, nullptr);
    EXPECT_FALSE(refused->headers.contains("authorization"));
    EXPECT_EQ(cloudRequests(), 0);

    // Sample modules cannot be shown outside demo mode.
    const int refreshes = refreshesSoFar();
    runTask(DemoModeService::I().setShowSampleDevices(true), 10s);
    EXPECT_EQ(refreshesSoFar(), refreshes);
    EXPECT_TRUE(storedDatas(kLivingRoom).isEmpty());
    EXPECT_EQ(stored("show_sample_devices"), Json(false));
}

TEST_F(DemoMode, LeavingEitherModeClearsItsDataAndARestartKeepsTheMode) {
    signInDemo();
    // A restart in demo mode writes the sample modules afresh, as they were seeded.
    runTask(DemoSwitch::_demoSwitchToggle(kLivingRoom, 3, 1), 10s);
    restart([] { runTask(DemoModeService::I().restoreSampleDevices(), 10s); });
    EXPECT_EQ(DemoModeService::I().appMode(), AppMode::demo);
    EXPECT_TRUE(DemoModeService::I().isSimulatedDevice(kGarden));
    EXPECT_EQ(storedState(kLivingRoom)->douts, 1);

    runTask(Auth::I().signOut(), 10s);
    EXPECT_EQ(DemoModeService::I().appMode(), AppMode::normal);
    EXPECT_EQ(stored("app_mode"), Json("normal"));
    EXPECT_EQ(stored("show_sample_devices"), Json(false));
    for (const QString& mid : {kLivingRoom, kGarden}) {
        EXPECT_TRUE(storedDatas(mid).isEmpty());
        EXPECT_FALSE(storedState(mid));
    }

    // Sample documents found at a start outside demo mode are removed; an unknown stored mode is normal.
    runTask(PreferenceStore::I().opened(QStringLiteral("demo_mode"))->write(QStringLiteral("app_mode"), Json("DEMO")), 10s);
    runTask(PreferenceStore::I().opened(QStringLiteral("demo_mode"))->write(QStringLiteral("show_sample_devices"), Json(true)),
            10s);
    runTask(StateDao::I().set(StateM::fromMap(Json::object({{"mid", kGarden.toStdString()}, {"douts", 1}}))), 10s);
    restart([] { runTask(DemoModeService::I().restoreSampleDevices(), 10s); });
    EXPECT_EQ(DemoModeService::I().appMode(), AppMode::normal);
    EXPECT_FALSE(DemoModeService::I().showSampleDevices());
    EXPECT_FALSE(storedState(kGarden));
    EXPECT_FALSE(DemoModeService::I().isSimulatedDevice(kGarden));

    // Offline mode is left the same way, and the next start is a normal one.
    runTask(Auth::I().signinOfflineMode(), 10s);
    runTask(Auth::I().signOut(), 10s);
    restart();
    EXPECT_EQ(DemoModeService::I().appMode(), AppMode::normal);
    EXPECT_EQ(cloudRequests(), 0);
}

TEST(DemoPhone, TheDemoNumberIsKnownByItsDigits) {
    const std::pair<const char*, bool> cases[] = {
        {"+19998887766", true},      {"+1 999 888 7766", true}, {"1-999-888-7766", true},
        {"+1 (999) 888-7766", true}, {"19998887766", true},     {"+44 9998887766", false},
        {"9998887766", false},       {"+1999888776", false},    {"", false},
        {"+ ( ) -", false},
    };
    for (const auto& [input, demo] : cases) {
        const std::optional<QString> resolved = DemoModeService::resolveDemoPhone(QString::fromUtf8(input));
        EXPECT_EQ(resolved.has_value(), demo) << input;
        if (resolved) {
            EXPECT_EQ(*resolved, "+19998887766");
        }
    }
}

}  // namespace detail_demo_mode_test
