// The module-level handlers against FakeModule's local HTTP (verified local routes) and FakeCloud's
// JSON-RPC: opening the module pages and settings, removal from the account, forgetting and hiding,
// cloud access on and off, and the output, input and local-configuration saves.

#include "../packets/packet_world.h"
#include "kept_notices.h"

#include "daos/dashboard_prefs_dao.h"
#include "daos/home_locations_prefs_dao.h"
#include "platform/event_stream.h"
#include "platform/preference_store.h"
#include "services/auth.h"
#include "services/cloud_http_client.h"
#include "services/handlers.h"
#include "services/home_modules.h"
#include "services/pending_enrollment_service.h"
#include "services/rpc_remote_service.h"
#include "utils/app_notice.h"
#include "utils/refresh_notifier.h"

namespace detail_module_actions_test {

using namespace packet_world;

// The dialogs as the test answers them, and the pages the navigator closed.
class AnsweringNavigator : public TestNavigator {
public:
    // Answers at once from the preset value, so a handler never waits for a user here; the value
    // must be set before the handler runs. True is a confirmation, false a refusal and empty a
    // dismissed dialog. The question is recorded first, so tests can check its wording.
    Task<std::optional<bool>> confirm(ConfirmRequest request) override {
        questions.append(request.message);
        co_return answer;
    }
    // Closes nothing and just counts, which lets a test show that a handler left the page on top
    // alone.
    void pop() override { ++pops; }
    std::optional<bool> answer;
    QStringList questions;
    int pops = 0;
};

// Chooses how stored() writes a module: legacy is one ConfigDao record with its relays inside,
// current is separate config, output and input documents in "datas".
enum class Kind { legacy, current };

// Runs the static Handlers functions on top of the packet world. A test stores a module with
// stored(), sets the navigator's answer and the fake replies, runs one handler to its end and
// compares what the module and the cloud received with what is left in the stores. Counts of cloud
// calls, questions and refreshes grow during a test, so they are compared with an earlier value or
// reset first.
class ModuleActionsTest : public PacketWorld {
protected:
    // The steps depend on each other: the base world comes first, the preference container must be
    // open before it is dereferenced, and both preference DAOs are built on that container.
    void SetUp() override {
        PacketWorld::SetUp();
        AppNotice::resetDuplicateGuard();
        AppNotice::messengerKey().install(&notices_);
        Navigator::install(&answers_);
        // Every page refresh is counted, whatever page it names.
        refresh_ = RefreshNotifier::listen([this](PageToRefresh) { ++refreshes_; });
        runTask(PreferenceStore::I().open(PreferenceStore::kDefault), 2s);
        PreferenceContainer& defaults = *PreferenceStore::I().opened(PreferenceStore::kDefault);
        Registry::put(std::make_unique<DashboardPrefsDao>(defaults));
        Registry::put(std::make_unique<HomeLocationsPrefsDao>(defaults, &Auth::registeredUserId));
        Registry::put(std::make_unique<CloudHttpClient>());
        // Comes after the HTTP client, because the service is constructed from
        // CloudHttpClient::I().
        Registry::put(std::make_unique<RPC_Remote_Service>(CloudHttpClient::I()));
    }

    // The page callbacks are dropped first because a test's lambdas capture its local variables by
    // reference and those are gone by now. The messenger likewise points at a member of this
    // fixture.
    void TearDown() override {
        Handlers::setModulePages({});
        AppNotice::messengerKey().install(nullptr);
        AppNotice::resetDuplicateGuard();
        PacketWorld::TearDown();
    }

    FakeCloud& cloud() { return RoutingWorld::cloud_; }

    // A module with its configuration, state and a dashboard favourite stored; the current one also
    // has outputs 0 and 2 and input 3 (ids, not positions).
    ModuleVM stored(Kind kind, const QString& mid, const QString& version = QStringLiteral("4.02+1")) {
        // The JSON documents take std::string, while the DAO lookups below take the QString id.
        const std::string id = mid.toStdString();
        if (kind == Kind::legacy) {
            runTask(ConfigDao::I().set(ConfigM::fromMap2(Json::object(
                        {{"mid", id}, {"type", 20}, {"nodeName", "Barn"}, {"v", "3.1+2"}, {"rc", 2}, {"network", 1},
                         {"relays", Json::array({Json::object({{"n", "A"}}), Json::object({{"n", "B"}})})}}))),
                    10s);
        } else {
            // The current kind is spread over three documents, "config", "douts" and "dins", all
            // carrying the same mid. Network 1 is the Local mode, the starting point for the cloud
            // access tests.
            runTask(DataDao::I().upsertConfig(Json::object({{"t", "config"}, {"mid", id}, {"type", 20}, {"_c", 1}, {"nodeName", "Barn"},
                                                            {"v", version.toStdString()}, {"network", 1}}),
                                              ConfigTransport::local),
                    10s);
            runTask(DataDao::I().set(Json::object({{"t", "douts"}, {"mid", id}, {"_c", 1},
                                                   {"items", Json::array({Json::object({{"i", 0}, {"n", "Pump"}}),
                                                                          Json::object({{"i", 2}, {"n", "Lamp"}})})}})),
                    10s);
            runTask(DataDao::I().set(Json::object({{"t", "dins"}, {"mid", id}, {"_c", 1},
                                                   {"items", Json::array({Json::object({{"i", 3}, {"n", "Door"}})})}})),
                    10s);
        }
        // Dated one minute before the test's clock, so the state is recent but not from the
        // future.
        storeState(mid, Json::object({{"douts", 0}, {"uat", (clock_.now() - 1min).toIsoUtc().toStdString()}}));
        // Read, append and write back: favourites of modules stored earlier in the same test stay
        // in the list.
        DashboardPrefs prefs = DashboardPrefsDao::I().get();
        prefs.favorites.append(DashboardItemRef{QStringLiteral("dout"), mid, 0, std::nullopt});
        runTask(DashboardPrefsDao::I().set(prefs), 5s);
        // Built last, so the view model reflects everything written above.
        return vmOf(mid);
    }

    // What is kept of the module in this app: configuration, state, lists and favourites.
    int traces(const QString& mid) {
        // A legacy module gives 3: its configuration, its state and one favourite. A current one
        // gives 5: three "datas" documents, the state and the favourite. Zero means that none of
        // these is left.
        int count = 0;
        if (runTask(ConfigDao::I().getByMid(mid), 10s)) ++count;
        if (state(mid)) ++count;
        count += int(runTask(IDb::I().query(QStringLiteral("datas"), Json::object({{"mid", mid.toStdString()}}), {}), 10s).size());
        for (const DashboardItemRef& ref : DashboardPrefsDao::I().get().favorites)
            if (ref.mid == mid) ++count;
        return count;
    }

    // Counts over the whole test by the method named in each request body, so a caller that wants
    // one step's calls takes the difference between two readings.
    int cloudCalls(const char* method) {
        int count = 0;
        for (const ReceivedRequest& request : cloud().rpc().received())
            if (parseJson(request.body)["method"] == method) ++count;
        return count;
    }
    bool noticed(const QString& text) const { return notices_.texts().contains(text); }
    // Consecutive cases can expect the same text, as "refused" and "not confirmed" do in the
    // removal test. Without resetting the guard the second one could be held back as a duplicate.
    void clearNotices() {
        notices_.shown.clear();
        AppNotice::resetDuplicateGuard();
    }

    KeptNotices notices_;
    AnsweringNavigator answers_;
    RefreshSubscription refresh_;
    int refreshes_ = 0;
};

// Removal from the account: only an explicit confirmation goes on, and only the cloud's confirmed
// removal deletes the local data.
TEST_F(ModuleActionsTest, RemovalFromTheAccount) {
    // Shared by two outcomes: a plain 403, and a successful reply that says "deleted" is false.
    // Neither proves the removal, so both keep the device.
    const QString kept = QStringLiteral("Removal was not confirmed. Your saved device has been kept. Check your connection and try again.");
    const QString setup = QStringLiteral(
        "To keep this device recoverable, finish its account setup in Internet settings before removing it. Contact support if setup "
        "cannot finish.");
    // The function prepares the cloud's reply for the case. The removed flag is checked against
    // the handler's result, the local data and the hub's list, and an empty notice means that no
    // notice may appear.
    struct Case {
        const char* name;
        std::optional<bool> answer;
        std::function<void(FakeCloudRpc&)> cloud;
        bool removed;
        QString notice;
    };
    const QList<Case> cases = {
        {"confirmed", true, [](FakeCloudRpc&) {}, true, QStringLiteral("Deleted")},
        {"cancelled", false, [](FakeCloudRpc&) {}, false, QString()},
        {"dismissed", std::nullopt, [](FakeCloudRpc&) {}, false, QString()},
        {"setup required", true,
         [](FakeCloudRpc& rpc) { rpc.setError("module.delete", 409, "refused", Json::object({{"reason", "cloud_setup_required"}})); },
         false, setup},
        {"refused", true, [](FakeCloudRpc& rpc) { rpc.setError("module.delete", 403, "forbidden"); }, false, kept},
        {"not confirmed", true, [](FakeCloudRpc& rpc) { rpc.setReply("module.delete", Json::object({{"params", Json::object({{"deleted", false}})}})); },
         false, kept},
    };
    // Numbers the ids from R1 to R12, six cases for each of two kinds, so no case meets data left
    // by another.
    int n = 0;
    for (const Kind kind : {Kind::legacy, Kind::current}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (kind == Kind::legacy ? " legacy" : " current"));
            const QString mid = QStringLiteral("R%1").arg(++n);
            const ModuleVM vm = stored(kind, mid);
            // The hub's list is filled by hand so that the test can also see whether the entry
            // leaves it.
            WsListEntry entry;
            entry.mid = mid;
            entry.show = true;
            WsHub::I().testing_putDevice(entry);
            const int before = traces(mid);
            // Checks the starting point: if the store had failed to write something, an unchanged
            // or zero count later would prove little.
            ASSERT_EQ(before, kind == Kind::legacy ? 3 : 5);
            const int deletes = cloudCalls("module.delete");
            // Drops the error or reply set by the previous case, so "confirmed", "cancelled" and
            // "dismissed" meet the fake's default behaviour.
            cloud().rpcMethods().reset("module.delete");
            c.cloud(cloud().rpcMethods());
            answers_.answer = c.answer;
            clearNotices();

            EXPECT_EQ(runTask(Handlers::onDeleteModuleRemote(vm), 10s), c.removed);
            EXPECT_TRUE(answers_.questions.last().startsWith(QStringLiteral("This will remove your remote access to Barn from IVRA servers")));
            // A dismissed dialog has no value and counts as a no, so nothing is sent. A yes sends
            // one request even when the cloud then refuses it.
            EXPECT_EQ(cloudCalls("module.delete") - deletes, c.answer.value_or(false) ? 1 : 0);
            EXPECT_EQ(traces(mid), c.removed ? 0 : before);
            // The hub's entry follows the local data: gone after a confirmed removal, still there
            // in the other cases.
            EXPECT_EQ(WsHub::I().devices().contains(mid), !c.removed);
            if (c.notice.isEmpty())
                EXPECT_TRUE(notices_.texts().isEmpty()) << notices_.texts().join('|').toStdString();
            else
                EXPECT_TRUE(noticed(c.notice)) << notices_.texts().join('|').toStdString();
        }
    }
}

// Forgetting deletes the local data but keeps the module hidden in the hub's list with its few
// registry fields; hiding deletes nothing.
TEST_F(ModuleActionsTest, ForgetAndHide) {
    for (const Kind kind : {Kind::legacy, Kind::current}) {
        SCOPED_TRACE(kind == Kind::legacy ? "legacy" : "current");
        const QString forgotten = kind == Kind::legacy ? QStringLiteral("F1") : QStringLiteral("F2");
        const QString hidden = kind == Kind::legacy ? QStringLiteral("F3") : QStringLiteral("F4");
        const ModuleVM vm = stored(kind, forgotten);

        // Dismissed first: the data stays and no hub entry is made. The same view model can then
        // be used for the confirmed run.
        answers_.answer = std::nullopt;
        runTask(Handlers::onForgetModuleLocal(vm), 10s);
        EXPECT_GT(traces(forgotten), 0);
        EXPECT_FALSE(WsHub::I().devices().contains(forgotten));

        answers_.answer = true;
        clearNotices();
        runTask(Handlers::onForgetModuleLocal(vm), 10s);
        EXPECT_EQ(answers_.questions.last(), QStringLiteral("Remove?"));
        EXPECT_EQ(traces(forgotten), 0);
        // The entry is still present but marked as not shown, which differs from a removal from
        // the account, where it disappears.
        const std::optional<WsListEntry> entry = WsHub::I().devices().value(forgotten);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->show, std::optional<bool>(false));
        ASSERT_TRUE(entry->config);
        EXPECT_EQ(entry->config->nodeName, std::optional<QString>(QStringLiteral("Barn")));
        // The kept entry has the name but not the relays, even for the legacy kind, whose stored
        // configuration had two of them.
        EXPECT_FALSE(entry->config->relays);
        EXPECT_TRUE(noticed(QStringLiteral("Deleted")));

        const ModuleVM other = stored(kind, hidden);
        // Taken after storing and compared after hiding: hiding changes the flag in the hub's list
        // and none of the counted data.
        const int before = traces(hidden);
        clearNotices();
        runTask(Handlers::onHideModuleLocal(other), 10s);
        EXPECT_EQ(traces(hidden), before);
        EXPECT_EQ(WsHub::I().devices().value(hidden)->show, std::optional<bool>(false));
        EXPECT_TRUE(noticed(QStringLiteral("Saved")));
    }
    // Checked after both kinds: forgetting and hiding are local and never ask the cloud to delete
    // anything.
    EXPECT_EQ(cloudCalls("module.delete"), 0);
}

// A claim still queued for the module goes with a confirmed removal or forget; a dismissed removal
// keeps it, and so do the claims of other modules.
TEST_F(ModuleActionsTest, RemovalAndForgettingDropTheQueuedClaim) {
    // The claims below are queued for Auth's current user, so the account has to be signed in
    // first.
    cloudConnected();
    auto owned = std::make_unique<PendingEnrollmentService>(Auth::I(), std::make_unique<EventStream>(), [] { return true; },
                                                            RPC_Remote_Service::I(), cloud().baseUrl().toString());
    // Taken before the pointer is moved into the registry. The object itself does not move, so the
    // reference stays valid while the registry owns it.
    PendingEnrollmentService& claims = *owned;
    Registry::put(std::move(owned));
    detach(claims.init(), "test: PendingEnrollmentService::init");
    // Start-up runs detached, so the test waits until the service is idle before pausing it;
    // otherwise work already begun could mix with the queue checks.
    ASSERT_TRUE(waitUntil([&] { return !claims.busy(); }));
    claims.didChangeAppLifecycleState(AppLifecycleState::paused);  // the claims wait; nothing is sent
    // Lists the ids in the order the service reports them, so the comparisons check the order as
    // well as the content.
    const auto queued = [&] {
        QStringList mids;
        for (const EnrollmentSetup& setup : claims.setups()) mids.append(setup.mid);
        return mids;
    };
    for (const char* mid : {"Q1", "Q2", "Q3"})
        runTask(claims.enqueue(QStringLiteral("K7Q2M9X4ZA"), QString::fromLatin1(mid), QStringLiteral("Pump"), Auth::I().currentUser()), 20s);
    ASSERT_EQ(queued(), QStringList({"Q1", "Q2", "Q3"}));

    const ModuleVM removed = stored(Kind::current, QStringLiteral("Q1"));
    // The dismissed removal runs first, while all three claims are there, to show that asking the
    // question alone drops nothing.
    answers_.answer = std::nullopt;
    EXPECT_FALSE(runTask(Handlers::onDeleteModuleRemote(removed), 10s));
    EXPECT_EQ(queued(), QStringList({"Q1", "Q2", "Q3"}));
    answers_.answer = true;
    EXPECT_TRUE(runTask(Handlers::onDeleteModuleRemote(removed), 10s));
    EXPECT_EQ(queued(), QStringList({"Q2", "Q3"}));

    // The preset answer is still true from the removal above, so this forget is confirmed. It also
    // covers the legacy kind.
    runTask(Handlers::onForgetModuleLocal(stored(Kind::legacy, QStringLiteral("Q2"))), 10s);
    EXPECT_EQ(queued(), QStringList({"Q3"}));
    // The service works asynchronously, so it is closed and left to become idle before the fixture
    // takes its world down.
    claims.onClose();
    ASSERT_TRUE(waitUntil([&] { return !claims.busy(); }));
}

// Edited outputs and inputs go to the module; once accepted the stored entry with the same id is
// replaced (or added), whatever its position. A refusal changes nothing and keeps the page open.
TEST_F(ModuleActionsTest, OutputInputAndLocalConfigurationSaves) {
    FakeModule& fake = module(QStringLiteral("S1"), 51);
    // One reply shared by reference by the three methods below: changing it later turns all of
    // them into refusals at once.
    Json answer = Json::object({{"result", "ok"}});
    for (const char* method : {"config.dout_upsert", "config.din_upsert", "lconfig.set"})
        fake.rpc().on(QString::fromLatin1(method), [&answer](const Json&) { return answer; });
    const ModuleVM vm = stored(Kind::current, QStringLiteral("S1"));
    // Gives each stored item as "id=name", joined by commas. For "douts" it reads the document
    // "S1-douts", so right after storing the result is "0=Pump,2=Lamp".
    const auto storedNames = [this](const char* kind) {
        QStringList names;
        const std::optional<Json> list = doc(QStringLiteral("datas"), QStringLiteral("S1-") + QLatin1String(kind));
        for (const Json& item : list.value()["items"])
            names.append(QString::number(item["i"].get<int>()) + "=" + QString::fromStdString(item.value("n", std::string())));
        return names.join(',');
    };

    // Id 2 sits at position 1 in the stored list, so code that took the id for a position would
    // miss this entry.
    DoutM1 lamp;
    lamp.i = 2;
    lamp.n = QStringLiteral("Lamp 2");
    EXPECT_TRUE(runTask(Handlers::on_dout_save(vm, lamp), 10s));
    ASSERT_EQ(fake.rpc().receivedParams("config.dout_upsert").size(), 1);
    EXPECT_EQ(fake.rpc().receivedParams("config.dout_upsert")[0]["n"], "Lamp 2");
    EXPECT_EQ(storedNames("douts"), "0=Pump,2=Lamp 2");
    EXPECT_EQ(answers_.pops, 0);  // the editor closes itself, never the page on top
    EXPECT_TRUE(noticed(QStringLiteral("Saved")));

    // No stored output has id 7, so this save has to add an entry and leave the other two as they
    // are.
    DoutM1 fan;
    fan.i = 7;
    fan.n = QStringLiteral("Fan");
    runTask(Handlers::on_dout_save(vm, fan), 10s);
    EXPECT_EQ(storedNames("douts"), "0=Pump,2=Lamp 2,7=Fan");

    DinM1 door;
    door.i = 3;
    door.n = QStringLiteral("Gate");
    EXPECT_TRUE(runTask(Handlers::on_din_save(vm, door), 10s));
    EXPECT_EQ(fake.rpc().receivedParams("config.din_upsert")[0]["n"], "Gate");
    EXPECT_EQ(storedNames("dins"), "3=Gate");

    LConfigM mqtt;
    mqtt.mqu = QStringLiteral("broker-user");
    clearNotices();
    EXPECT_TRUE(runTask(Handlers::on_lconfig_save(vm, mqtt), 10s));
    ASSERT_EQ(fake.rpc().receivedParams("lconfig.set").size(), 1);
    // The request tells the module to reset, which fits the notice that speaks of restarting.
    EXPECT_EQ(fake.rpc().receivedParams("lconfig.set")[0]["reset"], true);
    EXPECT_TRUE(noticed(QStringLiteral("Saved, restarting...")));

    // Refused: the module's message, the store as it was, the page open.
    answer = rpcError(5, QStringLiteral("slot busy"));
    clearNotices();
    // A name not used before, so a change stored in spite of the refusal would show up in the
    // comparison below.
    lamp.n = QStringLiteral("Lamp 3");
    EXPECT_FALSE(runTask(Handlers::on_dout_save(vm, lamp), 10s));
    door.n = QStringLiteral("Yard");
    EXPECT_FALSE(runTask(Handlers::on_din_save(vm, door), 10s));
    EXPECT_FALSE(runTask(Handlers::on_lconfig_save(vm, mqtt), 10s));
    // Still "Lamp 2" and "Gate": the store is written after the module accepts, so a refusal needs
    // no rollback.
    EXPECT_EQ(storedNames("douts"), "0=Pump,2=Lamp 2,7=Fan");
    EXPECT_EQ(storedNames("dins"), "3=Gate");
    EXPECT_EQ(answers_.pops, 0);
    EXPECT_TRUE(noticed(QStringLiteral("slot busy"))) << notices_.texts().join('|').toStdString();
}

// Cloud access over the verified local route: what the module receives and what is kept of the mode.
TEST_F(ModuleActionsTest, CloudAccessOnAndOff) {
    // Where the mode field is empty, the stored mode is expected to stay at 1. Where the remote
    // bit is empty, the bit is not checked for that case.
    struct Case {
        const char* name;
        Kind kind;
        QString version;
        bool enable;
        Json lconfig;            // the params of "lconfig.set"
        const char* cloudCall;   // the token request, when one is made
        std::optional<int> network;  // the stored mode afterwards
        std::optional<bool> remoteBit;
    };
    // The versions sit on both sides of a boundary. Up to 4.03+99, switching on needs a token from
    // the cloud and switching off writes "local" in its place. From 4.03+100 the module gets "rc",
    // 2 for on and 1 for off, and the cloud is not asked for a token.
    const QList<Case> cases = {
        {"legacy on", Kind::legacy, {}, true, Json::object({{"token", "module-token-1"}}), "module.get_new_token", 2, {}},
        {"legacy off", Kind::legacy, {}, false, Json::object({{"token", "local"}}), nullptr, 1, {}},
        {"current on", Kind::current, "4.03+99", true, Json::object({{"tokenm", "mqtt-token-1"}, {"reset", true}}), "module.get_token_for_mqtt", 2, {}},
        {"current off", Kind::current, "4.03+99", false, Json::object({{"tokenm", "local"}, {"reset", true}}), nullptr, 1, {}},
        {"new firmware on", Kind::current, "4.03+100", true, Json::object({{"rc", 2}, {"reset", false}}), nullptr, {}, true},
        {"new firmware off", Kind::current, "4.03+100", false, Json::object({{"rc", 1}, {"reset", false}}), nullptr, {}, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++n;
        const QString mid = QStringLiteral("C%1").arg(n);
        // The cases get the ids C1 to C6 and the address numbers 61 to 66, so each has its own
        // module and its request counts start at zero.
        FakeModule& fake = module(mid, 60 + n);
        fake.rpc().on(QStringLiteral("lconfig.set"), [](const Json&) { return Json::object({{"result", "ok"}}); });
        const ModuleVM vm = stored(c.kind, mid, c.version);
        // The list holds this one module, so index 0 below is the module under test.
        HomeModules::setModules({vm});
        // Read before the handler runs, since earlier cases may already have requested a token of
        // the same kind.
        const int tokens = c.cloudCall ? cloudCalls(c.cloudCall) : 0;

        runTask(Handlers::onRemoteNetworkSet(vm, c.enable), 10s);
        EXPECT_EQ(fake.rpc().receivedParams("config.get").size(), 1);
        ASSERT_EQ(fake.rpc().receivedParams("lconfig.set").size(), 1);
        // Compares the whole parameter object, so an extra field sent to the module fails as well
        // as a missing one.
        EXPECT_EQ(fake.rpc().receivedParams("lconfig.set")[0], c.lconfig);
        if (c.cloudCall) {
            EXPECT_EQ(cloudCalls(c.cloudCall) - tokens, 1);
        }
        // New firmware keeps nothing: the stored mode stays Local (1).
        if (c.kind == Kind::legacy) {
            const std::optional<ConfigM> config = runTask(ConfigDao::I().getByMid(mid), 10s);
            // On expects 2 and off expects 1, the values given in the table.
            EXPECT_EQ(int(config->network.value()), c.network.value_or(1));
            EXPECT_EQ(config->relays.value().size(), 2);  // merged, not replaced
        } else {
            // The current kind keeps its mode in the "datas" document named after the module, for
            // example "C3-config", and not in a ConfigDao record.
            const Json config = doc(QStringLiteral("datas"), mid + QStringLiteral("-config")).value();
            EXPECT_EQ(config["network"], c.network.value_or(1));
            // The version is still there, so the new mode was merged into the document and did not
            // replace it.
            EXPECT_EQ(config["v"], c.version.toStdString());
        }
        if (c.remoteBit) {
            ASSERT_EQ(HomeModules::modules().size(), 1);
            // For new firmware the change shows in the live module list, as a status bit, and not
            // in the stored mode.
            EXPECT_EQ(HomeModules::modules()[0].status.has(StatusFlags::REMOTE_ENABLED), *c.remoteBit);
        }
    }
}

// A module that refuses the change: the failure is shown and passed on, and neither the stored mode
// nor the remote-enabled bit moves.
TEST_F(ModuleActionsTest, RefusedCloudAccessChangeKeepsTheMode) {
    // One version from each side of the firmware boundary, so both the token path and the "rc"
    // path are refused once.
    for (const QString& version : {QStringLiteral("4.02+1"), QStringLiteral("4.03+100")}) {
        SCOPED_TRACE(version.toStdString());
        // The last character of the version makes the id: "4.02+1" gives X1 at number 71, and
        // "4.03+100" gives X0 at number 72.
        const QString mid = QStringLiteral("X") + version.right(1);
        FakeModule& fake = module(mid, version.endsWith('1') ? 71 : 72);
        fake.rpc().on(QStringLiteral("lconfig.set"), [](const Json&) { return rpcError(7, QStringLiteral("token rejected")); });
        const ModuleVM vm = stored(Kind::current, mid, version);
        HomeModules::setModules({vm});
        clearNotices();

        // The handler both shows the notice and lets the exception out, so a caller can react to
        // the failure too.
        EXPECT_THROW(runTask(Handlers::onRemoteNetworkSet(vm, true), 10s), std::exception);
        EXPECT_TRUE(noticed(QStringLiteral("token rejected"))) << notices_.texts().join('|').toStdString();
        EXPECT_EQ(doc(QStringLiteral("datas"), mid + QStringLiteral("-config")).value()["network"], 1);
        EXPECT_FALSE(HomeModules::modules()[0].status.has(StatusFlags::REMOTE_ENABLED));
        // The live list is checked next to the stored document, because the two could drift apart
        // if just one were updated early.
        EXPECT_EQ(HomeModules::modules()[0].network, std::optional<NetworkConnection_t>(NetworkConnection_t::Local));
    }
    // Without a verified local route nothing is sent at all.
    FakeModule& unverified = module(QStringLiteral("X9"), 73, false);
    const ModuleVM vm = stored(Kind::legacy, QStringLiteral("X9"));
    // The missing route is found before anything is requested: the module receives nothing, and no
    // token is issued that could not be delivered.
    EXPECT_THROW(runTask(Handlers::onRemoteNetworkSet(vm, true), 10s), StateError);
    EXPECT_TRUE(unverified.rpc().received().isEmpty());
    EXPECT_EQ(cloudCalls("module.get_new_token"), 0);
}

// The module pages open by API version and the refresh follows their closing; the settings open only
// over a verified local route and with a stored configuration.
TEST_F(ModuleActionsTest, PagesAndSettings) {
    // Collects the page openings in order, so one comparison at the end covers which pages opened,
    // for which module and in what sequence.
    QStringList opened;
    // Filled by the details page below and called later by the test, as if the user had tapped
    // settings inside that page.
    std::function<Task<>()> settingsCallback;
    Handlers::ModulePages pages;
    // Returning at once stands for the user closing the page, which is what the refresh waits for.
    // The captured locals must outlive the calls, and TearDown drops the callbacks before the next
    // test.
    pages.details = [&](ModuleVM vm, std::function<Task<>()> openSettings) -> Task<> {
        opened.append("details " + vm.mid);
        settingsCallback = std::move(openSettings);
        co_return;
    };
    pages.detailsV2 = [&](ModuleVM vm) -> Task<> {
        opened.append("detailsV2 " + vm.mid);
        co_return;
    };
    pages.settings = [&](ConfigM config, bool flag, ModuleVM vm) -> Task<std::optional<Json>> {
        opened.append(QStringLiteral("settings %1 %2 %3").arg(vm.mid, config.nodeName.value_or("-")).arg(flag ? 1 : 0));
        co_return Json("done");
    };
    Handlers::setModulePages(pages);

    module(QStringLiteral("P1"), 81);
    module(QStringLiteral("P2"), 82);
    const ModuleVM legacy = stored(Kind::legacy, QStringLiteral("P1"));
    const ModuleVM current = stored(Kind::current, QStringLiteral("P2"));
    drain();  // the refreshes of the stores above
    // Storing the modules raises refreshes of its own. With those drained and the counter at zero,
    // the two taps account for exactly 1 and 2.
    refreshes_ = 0;
    runTask(Handlers::onModuleTap(legacy), 10s);
    EXPECT_TRUE(waitUntil([this] { return refreshes_ == 1; }));
    runTask(Handlers::onModuleTap(current), 10s);
    EXPECT_TRUE(waitUntil([this] { return refreshes_ == 2; }));
    // Only the legacy details page is handed a way to open the settings, so a missing callback
    // here means that the wrong page was opened.
    ASSERT_TRUE(settingsCallback);
    runTask(settingsCallback(), 10s);
    runTask(Handlers::onModuleSettingsTap(current), 10s);
    // The first settings entry comes from the callback of P1 and the second from the direct tap on
    // P2. The closing 0 is the flag, false in both.
    EXPECT_EQ(opened.join('|'), "details P1|detailsV2 P2|settings P1 Barn 0|settings P2 Barn 0");

    // No verified route: the notice, nothing opens.
    module(QStringLiteral("P3"), 83, false);
    // Its configuration is stored, so the lack of a verified route is the one thing that can stop
    // the settings from opening.
    const ModuleVM remote = stored(Kind::current, QStringLiteral("P3"));
    clearNotices();
    runTask(Handlers::onModuleSettingsTap(remote), 10s);
    EXPECT_EQ(notices_.texts(), QStringList{QStringLiteral("Local connection required")});

    // A verified module whose configuration was never stored: a notice instead of an empty page.
    module(QStringLiteral("P4"), 84);
    // A copy of a working view model under the id P4: the route exists, but no configuration was
    // ever written for that id.
    ModuleVM unknown = current;
    unknown.mid = QStringLiteral("P4");
    clearNotices();
    runTask(Handlers::onModuleSettingsTap(unknown), 10s);
    EXPECT_EQ(notices_.texts().size(), 1);
    // Still the four openings from before, so neither of the last two taps opened a page.
    EXPECT_EQ(opened.size(), 4);
}

}  // namespace detail_module_actions_test
