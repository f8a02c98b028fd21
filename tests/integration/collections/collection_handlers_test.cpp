// The collection edits (schedules, rules, controllers, scenes, groups) of current and legacy modules,
// over FakeModule's verified local road and over the cloud road: what is sent, what the stored lists
// become, what the user is told, and that a refused or unanswered change leaves the store alone.

#include "../packets/packet_world.h"

#include "models/group.h"
#include "models/iftt_rule.h"
#include "models/schedule.h"
#include "models/scene.h"
#include "services/handlers.h"
#include "services/home_modules.h"
#include "models/automatic_control.h"
#include "fake_module_scheds.h"
#include "kept_notices.h"
#include "logged.h"
#include "utils/app_notice.h"
#include "utils/refresh_notifier.h"

#include <functional>
#include <tuple>
#include <utility>

namespace detail_collection_handlers_test {

using namespace packet_world;

// A page is open under the editor, so leaving the editor is possible; every pop is counted.
class EditorNavigator : public TestNavigator {
public:
    bool canPop() const override { return true; }
    void pop() override { ++pops; }
    int pops = 0;
};

// A weekly schedule with one start time and one step without a command: both forms carry it all.
ScheduleM schedule(qint64 id, const char* name) {
    ScheduleM item;
    item.id = id;
    item.name = QString::fromUtf8(name);
    item.enabled = true;
    item.type = SchedIntervalType::Weekly;
    item.wd = 127;
    item.starts = {75};
    item.zones = QList<ZoneM>{{0, 60, 0, std::nullopt}};
    return item;
}
IFTTM rule(qint64 id, const char* name) {
    IFTTM item;
    item.i = id;
    item.n = QString::fromUtf8(name);
    return item;
}
AutomaticControlM controller(qint64 id, const char* name) {
    AutomaticControlM item;
    item.i = id;
    item.name = QString::fromUtf8(name);
    item.type = AC_t::BANG_BANG();
    return item;
}
SceneM scene(qint64 id, const char* name) {
    SceneM item;
    item.i = id;
    item.n = QString::fromUtf8(name);
    item.e = 1;
    return item;
}
GroupM group(qint64 id, const char* name) {
    GroupM item;
    item.i = id;
    item.n = QString::fromUtf8(name);
    return item;
}

// One kind of list: how the screens save, delete and run an item of it, and what each sends.
struct Kind {
    const char* kind;
    std::function<Task<>(ModuleVM, qint64, const char*)> save;
    std::function<Task<>(ModuleVM, qint64)> del;
    std::function<Task<>(ModuleVM, qint64)> run;  // none: the kind has no run
    // The requests of a current and of a legacy module, as "method params" of item 2 / id 2.
    const char* saveSent;
    const char* delSent;
    const char* runSent;
    const char* saveSentV0;
    const char* delSentV0;
    const char* runSentV0;
};

const QList<Kind>& kinds() {
    static const QList<Kind> table = {
        {"scheds",
         [](ModuleVM vm, qint64 id, const char* n) -> Task<> { co_await Handlers::sched_upsert(vm, schedule(id, n)); },
         [](ModuleVM vm, qint64 id) -> Task<> { co_await Handlers::sched_del(vm, id); },
         [](ModuleVM vm, qint64 id) -> Task<> { co_await Handlers::sched_run(vm, id); },
         R"(sched.upsert {"n":"B","i":2,"e":true,"esa":false,"wd":127,"ss":[75],"t":1,"zones":[{"sid":0,"dur":60,"del":0}]})",
         R"(sched.del_by_id {"i":2})", R"(sched.run {"i":2})",
         R"(sched.upsert {"name":"B","id":2,"e":true,"esa":false,"wd":127,"h":1,"m":15,"s":0,"t":1,"zones":[{"sid":0,"dur":60,"del":0,"state":1}]})",
         R"(sched.del {"id":2})", R"(sched.run {"id":2})"},
        {"ifts",
         [](ModuleVM vm, qint64 id, const char* n) -> Task<> { co_await Handlers::ift_upsert(vm, rule(id, n)); },
         [](ModuleVM vm, qint64 id) -> Task<> { co_await Handlers::ift_del(vm, id); },
         [](ModuleVM vm, qint64 id) -> Task<> { co_await Handlers::ift_run(vm, id); },
         R"(ift.upsert {"i":2,"ifs":[],"thens":[],"n":"B"})", R"(ift.del_by_id {"i":2})", R"(ift.run {"i":2})",
         // The legacy module gets the whole list: the rule it had (not readable as a rule, so sent back
         // as stored), then the new one in the legacy form.
         R"(iftt.set {"iftts":[{"i":7,"name":"Old"},{"id":2,"ifs":[],"thens":[],"n":"B"}]})", R"(iftt.set {"iftts":[{"i":7,"name":"Old"}]})",
         nullptr},
        {"acs",
         [](ModuleVM vm, qint64 id, const char* n) -> Task<> { co_await Handlers::acs_upsert(vm, controller(id, n)); },
         [](ModuleVM vm, qint64 id) -> Task<> { co_await Handlers::acs_del(vm, id); }, nullptr,
         R"(acs.upsert {"i":2,"n":"B","t":1})", R"(acs.del_by_id {"i":2})", nullptr,
         R"(acs.upsert {"i":2,"n":"B","t":1})", R"(acs.del_by_id {"i":2})", nullptr},
        {"scenes",
         [](ModuleVM vm, qint64 id, const char* n) -> Task<> { co_await Handlers::scene_upsert(vm, scene(id, n)); },
         [](ModuleVM vm, qint64 id) -> Task<> { co_await Handlers::scene_del(vm, id); },
         [](ModuleVM vm, qint64 id) -> Task<> { co_await Handlers::scene_run(vm, id); },
         R"(scenes.upsert {"i":2,"n":"B","e":1,"o":[]})", R"(scenes.del_by_id {"i":2})", R"(scenes.run {"i":2})",
         R"(scenes.upsert {"i":2,"n":"B","e":1,"o":[]})", R"(scenes.del_by_id {"i":2})", R"(scenes.run {"i":2})"},
        {"groups",
         [](ModuleVM vm, qint64 id, const char* n) -> Task<> { co_await Handlers::group_upsert(vm, group(id, n)); },
         [](ModuleVM vm, qint64 id) -> Task<> { co_await Handlers::group_del(vm, id); }, nullptr,
         R"(groups.upsert {"i":2,"n":"B","items":[]})", R"(groups.del_by_id {"i":2})", nullptr,
         R"(groups.upsert {"i":2,"n":"B","items":[]})", R"(groups.del_by_id {"i":2})", nullptr},
    };
    return table;
}

enum class Road { local, cloud };
enum class Api { legacy, current };

class CollectionHandlersTest : public PacketWorld {
protected:
    void SetUp() override {
        AppNotice::resetDuplicateGuard();
        AppNotice::messengerKey().install(&notices_);
        PacketWorld::SetUp();
        Navigator::install(&editor_);  // the world puts its own hooks back when it ends
        refresh_ = RefreshNotifier::listen([this](PageToRefresh) { ++refreshes_; });
    }
    void TearDown() override {
        PacketWorld::TearDown();
        AppNotice::messengerKey().install(nullptr);
        AppNotice::resetDuplicateGuard();
    }

    // The module `mid` reached by `road`, with its API version's configuration and a state stored.
    ModuleVM addModule(const QString& mid, Road road, Api api, int n) {
        if (road == Road::local) {
            FakeModule& fake = module(mid, n);
            for (const char* method : {"sched.upsert", "sched.del_by_id", "sched.del", "sched.run", "ift.upsert", "ift.del_by_id",
                                       "ift.run", "ift.get_all", "iftt.get", "iftt.set", "acs.upsert", "acs.del_by_id",
                                       "scenes.upsert", "scenes.del_by_id", "scenes.run", "groups.upsert", "groups.del_by_id"}) {
                const QString name = QString::fromLatin1(method);
                fake.rpc().on(name, [this, name](const Json& params) { return answer(name, params); });
            }
            local_ = &fake;
        } else {
            cloudConnected();
            RoutingWorld::cloud_.userSocket().setModuleResponder([this](const Json& envelope) -> std::optional<Json> {
                const Json payload = envelope.value("payload", Json());
                remote_.sent.append(payload);
                if (silent_) return std::nullopt;
                return answer(QString::fromStdString(payload.value("method", std::string())), payload.value("params", Json()));
            });
        }
        const int network = road == Road::local ? 1 : 2;  // 2: cloud access on
        if (api == Api::current) {
            runTask(DataDao::I().upsertConfig(Json::object({{"t", "config"}, {"mid", mid.toStdString()}, {"type", 20}, {"_c", 1},
                                                            {"v", "4.10+1"}, {"network", network}}),
                                              ConfigTransport::local),
                    10s);
            runTask(DataDao::I().set(Json::object({{"t", "douts"}, {"mid", mid.toStdString()}, {"_c", 1},
                                                   {"items", Json::array({Json::object({{"i", 0}, {"n", "Pump"}})})}})),
                    10s);
        } else {
            Json config = parseJson(R"({"type":20,"rc":1,"relays":[{"n":"Pump"}]})");
            config["mid"] = mid.toStdString();
            config["network"] = network;
            runTask(ConfigDao::I().set(ConfigM::fromMap2(config)), 10s);
        }
        storeState(mid, Json::object({{"douts", 0}, {"uat", (clock_.now() - 1min).toIsoUtc().toStdString()}}));
        const ModuleVM vm = vmOf(mid);
        EXPECT_EQ(vm.schema, api == Api::current ? 1 : 0);
        EXPECT_EQ(vm.localStatus == WSReconnectStatus::connected, road == Road::local);
        return vm;
    }

    // The module as the shared list shows it now.
    std::optional<ModuleVM> shown(const QString& mid) {
        for (const ModuleVM& vm : HomeModules::modules())
            if (vm.mid == mid) return vm;
        return std::nullopt;
    }

    // What the module answers: a refusal while `refuse_`, the rules it holds for a read, else success.
    Json answer(const QString& method, const Json&) {
        if (refuse_) return rpcError(5, QStringLiteral("busy"));
        if (method == QStringLiteral("iftt.get")) return legacyRules_;
        if (method == QStringLiteral("ift.get_all")) return currentRules_;
        return Json::object({{"params", Json::object()}});
    }

    // Every request the module got so far, as "method params" (without the local road's actor
    // context), and forgets them.
    QStringList takeSent() {
        QList<Json> requests;
        if (local_) {
            for (const ReceivedRequest& request : local_->rpc().received()) requests.append(parseJson(request.body));
        }
        requests.append(remote_.sent);
        QStringList texts;
        for (Json request : requests.mid(sentBefore_)) {
            Json params = request.value("params", Json());
            if (params.is_object()) params.erase("_ac");
            QString text = QString::fromStdString(request.value("method", std::string()));
            if (!params.empty()) text += QLatin1Char(' ') + QString::fromUtf8(printJson(params));
            texts.append(text);
        }
        sentBefore_ = static_cast<int>(requests.size());
        return texts;
    }

    // The notices shown since the last call, as "text/seconds", and forgets them.
    QStringList takeNotices() {
        drain();
        QStringList texts;
        for (const NoticeRequest& notice : notices_.shown)
            texts.append(notice.text + QLatin1Char('/') + QString::number(notice.duration.count() / 1000));
        notices_.shown.clear();
        AppNotice::resetDuplicateGuard();
        return texts;
    }
    int takeRefreshes() {
        drain();
        return std::exchange(refreshes_, 0);
    }
    void drain() { waitUntil([] { return false; }, 30ms); }

    // The stored list of the kind, or none.
    std::optional<Json> stored(const QString& mid, const char* kind) {
        return doc(QStringLiteral("datas"), mid + QLatin1Char('-') + QString::fromLatin1(kind));
    }
    // The names of the stored items ("n"), in order, "-" without a stored list.
    QString storedNames(const QString& mid, const char* kind) {
        const std::optional<Json> list = stored(mid, kind);
        if (!list) return QStringLiteral("-");
        QStringList names;
        for (const Json& item : (*list)["items"]) names.append(QString::fromStdString(item.value("n", item.value("name", std::string("?")))));
        return names.join(QLatin1Char(','));
    }

    void storeList(const QString& mid, const char* kind, Json items) {
        runTask(DataDao::I().set(Json::object({{"t", kind}, {"mid", mid.toStdString()}, {"_c", 3}, {"items", std::move(items)}})), 10s);
    }

    KeptNotices notices_;
    EditorNavigator editor_;
    RefreshSubscription refresh_;
    int refreshes_ = 0;
    FakeModule* local_ = nullptr;
    int sentBefore_ = 0;
    bool refuse_ = false;
    bool silent_ = false;
    Json legacyRules_ = parseJson(R"({"params":{"iftts":[{"i":7,"name":"Old"}]}})");
    Json currentRules_;
};

// ---- every kind saved, deleted and run, for both roads and both API versions ----

class EveryKind : public CollectionHandlersTest, public testing::WithParamInterface<std::tuple<Road, Api>> {};

TEST_P(EveryKind, SavesDeletesAndRunsAndTheStoredListsFollow) {
    const auto [road, api] = GetParam();
    const bool legacy = api == Api::legacy;
    const QString mid = QStringLiteral("K1");
    ModuleVM vm = addModule(mid, road, api, 61);
    if (legacy) {
        // A legacy module's rules are read first; until then it takes no whole-list change.
        ASSERT_TRUE(runTask(Handlers::list_load(vm, ModuleListKind::rules), 10s));
        EXPECT_EQ(takeSent(), QStringList{QStringLiteral("iftt.get")});
        vm = vmOf(mid);
        takeRefreshes();
    }

    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.kind);
        const QString before = legacy && QLatin1String(kind.kind) == QLatin1String("ifts") ? QStringLiteral("Old") : QString();
        // A stored list of the kind exists (as a sync would leave it) except for the legacy rules,
        // which the read above stored.
        if (before.isEmpty()) storeList(mid, kind.kind, Json::array({Json::object({{"i", 1}, {"n", "A"}})}));
        const QString first = before.isEmpty() ? QStringLiteral("A") : before;
        editor_.pops = 0;

        runTask(kind.save(vm, 2, "B"), 10s);
        EXPECT_EQ(takeSent(), QStringList{QString::fromLatin1(legacy ? kind.saveSentV0 : kind.saveSent)});
        EXPECT_EQ(takeNotices(), QStringList{QStringLiteral("Saved/2")});
        EXPECT_EQ(storedNames(mid, kind.kind), first + QStringLiteral(",B"));
        EXPECT_EQ(takeRefreshes(), 1);
        EXPECT_EQ(editor_.pops, 0);  // the screen that asked closes itself

        // The same id again replaces the item where it stands.
        runTask(kind.save(vm, 2, "B2"), 10s);
        takeSent();
        takeNotices();
        EXPECT_EQ(takeRefreshes(), 1);
        EXPECT_EQ(storedNames(mid, kind.kind), first + QStringLiteral(",B2"));
        if (!legacy && QLatin1String(kind.kind) == QLatin1String("scenes")) {
            // The shared list was rebuilt from the store before the refresh.
            ASSERT_TRUE(shown(mid) && shown(mid)->scenes);
            EXPECT_EQ(shown(mid)->scenes->size(), 2);
        }

        if (kind.run) {
            runTask(kind.run(vm, 2), 10s);
            const char* runSent = legacy ? kind.runSentV0 : kind.runSent;
            if (runSent) {
                EXPECT_EQ(takeSent(), QStringList{QString::fromLatin1(runSent)});
                EXPECT_EQ(takeNotices(), QStringList{QStringLiteral("Executed/2")});
            } else {
                // A legacy module cannot run a single rule.
                EXPECT_TRUE(takeSent().isEmpty());
                ASSERT_FALSE(editor_.infos.isEmpty());
                EXPECT_EQ(editor_.infos.last().message, QStringLiteral("Not implemented"));
            }
            EXPECT_EQ(takeRefreshes(), 0);
        }

        runTask(kind.del(vm, 2), 10s);
        EXPECT_EQ(takeSent(), QStringList{QString::fromLatin1(legacy ? kind.delSentV0 : kind.delSent)});
        EXPECT_EQ(takeNotices(), QStringList{QStringLiteral("Deleted/2")});
        EXPECT_EQ(storedNames(mid, kind.kind), first);
        EXPECT_EQ(takeRefreshes(), 1);
        if (!legacy && QLatin1String(kind.kind) == QLatin1String("groups")) {
            ASSERT_TRUE(shown(mid) && shown(mid)->groups);
            EXPECT_EQ(shown(mid)->groups->size(), 1);
        }
        vm = vmOf(mid);
    }
}

INSTANTIATE_TEST_SUITE_P(RoadsAndVersions, EveryKind,
                         testing::Combine(testing::Values(Road::local, Road::cloud), testing::Values(Api::legacy, Api::current)),
                         [](const testing::TestParamInfo<std::tuple<Road, Api>>& info) {
                             return std::string(std::get<0>(info.param) == Road::local ? "Local" : "Cloud") +
                                    (std::get<1>(info.param) == Api::legacy ? "Legacy" : "Current");
                         });

// ---- failures ----

// A refused change shows the module's message and changes nothing: not the store, not the screens,
// and the editor stays open.
TEST_F(CollectionHandlersTest, ARefusedChangeLeavesTheStoreAsItWas) {
    const QString mid = QStringLiteral("R1");
    const ModuleVM vm = addModule(mid, Road::local, Api::current, 62);
    for (const Kind& kind : kinds()) storeList(mid, kind.kind, Json::array({Json::object({{"i", 2}, {"n", "A"}})}));
    refuse_ = true;
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.kind);
        const std::optional<Json> before = stored(mid, kind.kind);
        QList<std::function<Task<>()>> calls = {[&] { return kind.save(vm, 2, "B"); }, [&] { return kind.save(vm, 3, "C"); },
                                                [&] { return kind.del(vm, 2); }};
        if (kind.run) calls.append([&] { return kind.run(vm, 2); });
        for (const auto& call : calls) {
            runTask(call(), 10s);
            EXPECT_EQ(takeSent().size(), 1);
            EXPECT_EQ(takeNotices(), QStringList{QStringLiteral("busy/4")});
        }
        EXPECT_EQ(printed(stored(mid, kind.kind)), printed(before));
        EXPECT_EQ(takeRefreshes(), 0);
        EXPECT_EQ(editor_.pops, 0);
    }
    EXPECT_FALSE(runTask(Handlers::sched_upsert(vm, schedule(3, "C")), 10s));
    EXPECT_FALSE(runTask(Handlers::ift_upsert(vm, rule(3, "C")), 10s));
}

// With no local route, a rule whose RF-trigger condition names a saved code by its id is saved over
// the cloud, and one that carries the raw code is kept home; a condition's comparison "c" and a
// security code beside the RF type are no raw code and do not keep a rule home.
TEST_F(CollectionHandlersTest, RulesWithAnRfConditionAreSavedOverTheCloudWithoutRawCodes) {
    const QString mid = QStringLiteral("F1");
    const ModuleVM vm = addModule(mid, Road::cloud, Api::current, 66);
    IfRF heard;
    heard.rid = 5;
    IfDIO level;
    level.t = IfType::fromIndex(1);
    level.i = 0;
    level.c = 1;
    IFTTM byId = rule(2, "Gate");
    byId.ifs = {{IfBase(heard), IfBase(level)}};
    ASSERT_TRUE(runTask(Handlers::ift_upsert(vm, byId), 10s));
    EXPECT_EQ(takeSent(), QStringList{QStringLiteral(R"(ift.upsert {"i":2,"ifs":[[{"t":60,"rid":5},{"t":1,"i":0,"i2":null,"v":null,"c":1}]],"thens":[],"n":"Gate"})")});
    EXPECT_EQ(storedNames(mid, "ifts"), QStringLiteral("Gate"));

    IfRF raw;
    raw.code = 7345901;
    IFTTM byCode = rule(3, "Raw");
    byCode.ifs = {{IfBase(raw)}};
    EXPECT_FALSE(runTask(Handlers::ift_upsert(vm, byCode), 10s));
    EXPECT_TRUE(takeSent().isEmpty());
    EXPECT_EQ(storedNames(mid, "ifts"), QStringLiteral("Gate"));

    SendOptions options;
    options.mid = mid;
    const Json comparison = parseJson(R"({"method":"ift.upsert","params":{"t":60,"c":1}})");
    EXPECT_TRUE(runTask(CommunicationService::send_v2(comparison, true, true, QString(), options), 10s).has_value());
    const Json securityCode = parseJson(R"({"method":"ift.upsert","params":{"i":4,"ifs":[[{"t":"60","rid":5,"securityCode":9}]]}})");
    EXPECT_TRUE(runTask(CommunicationService::send_v2(securityCode, true, true, QString(), options), 10s).has_value());
    EXPECT_EQ(takeSent(), (QStringList{QStringLiteral(R"(ift.upsert {"t":60,"c":1})"),
                                       QStringLiteral(R"(ift.upsert {"i":4,"ifs":[[{"t":"60","rid":5,"securityCode":9}]]})")}));
    EXPECT_FALSE(RoutingWorld::cloud_.userSocket().received().join(QLatin1Char('\n')).contains(QLatin1String("7345901")));
}

// An unanswered change (the cloud road's time-out) tells the user so and changes nothing.
TEST_F(CollectionHandlersTest, AnUnansweredChangeLeavesTheStoreAsItWas) {
    const QString mid = QStringLiteral("T1");
    const ModuleVM vm = addModule(mid, Road::cloud, Api::current, 63);
    silent_ = true;
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.kind);
        storeList(mid, kind.kind, Json::array({Json::object({{"i", 2}, {"n", "A"}})}));
        const std::optional<Json> before = stored(mid, kind.kind);
        for (bool save : {true, false}) {
            cloudConnected();  // the cloud socket's own liveness check may have dropped it while the clock moved
            Started<bool> call([](Kind k, ModuleVM module, bool isSave) -> Task<bool> {
                if (isSave)
                    co_await k.save(module, 2, "B");
                else
                    co_await k.del(module, 2);
                co_return true;
            }(kind, vm, save));
            QStringList sent;
            ASSERT_TRUE(waitUntil([&] { return !(sent += takeSent()).isEmpty(); }));
            clock_.advance(10s);
            EXPECT_TRUE(call.result());
            EXPECT_EQ(takeNotices(), QStringList{QStringLiteral("Request timed out./4")});
        }
        EXPECT_EQ(printed(stored(mid, kind.kind)), printed(before));
        EXPECT_EQ(takeRefreshes(), 0);
        EXPECT_EQ(editor_.pops, 0);
    }
}

// ---- the legacy rule list ----

// Until a legacy module's rules have been read, a change to them is not sent: the whole list it would
// send could drop rules the app never saw.
TEST_F(CollectionHandlersTest, LegacyRulesNeverReadAreNotOverwritten) {
    const QString mid = QStringLiteral("L1");
    const ModuleVM vm = addModule(mid, Road::local, Api::legacy, 64);
    ASSERT_FALSE(vm.iftts.has_value());
    EXPECT_FALSE(runTask(Handlers::ift_upsert(vm, rule(2, "B")), 10s));
    const QString refusal = QStringLiteral(
        "Couldn't read the automations saved on this device. A new one could replace one of them, so adding waits until they "
        "are read./4");
    EXPECT_EQ(takeNotices(), QStringList{refusal});
    runTask(Handlers::ift_del(vm, 7), 10s);
    EXPECT_EQ(takeNotices(), QStringList{refusal});
    EXPECT_TRUE(takeSent().isEmpty());
    EXPECT_FALSE(stored(mid, "ifts").has_value());
    EXPECT_EQ(takeRefreshes(), 0);
}

// The read rule list keeps the module's revision, or counts its rules; each later change stores the
// number of rules as the revision.
TEST_F(CollectionHandlersTest, LegacyRuleListRevisionFollowsTheRules) {
    const QString mid = QStringLiteral("L2");
    addModule(mid, Road::cloud, Api::legacy, 65);
    legacyRules_ = parseJson(R"({"params":{"_c":9,"iftts":[{"i":7,"name":"Old"},{"i":8,"name":"Other"},"not a rule"]}})");
    ASSERT_TRUE(runTask(Handlers::list_load(vmOf(mid), ModuleListKind::rules), 10s));
    EXPECT_EQ(printed(stored(mid, "ifts")),
              R"({"t":"ifts","mid":"L2","_c":9,"items":[{"i":7,"name":"Old"},{"i":8,"name":"Other"}]})");

    legacyRules_ = parseJson(R"({"params":{"items":[{"i":7,"name":"Old"}]}})");
    ASSERT_TRUE(runTask(Handlers::list_load(vmOf(mid), ModuleListKind::rules), 10s));
    EXPECT_EQ((*stored(mid, "ifts"))["_c"], 1);
    EXPECT_EQ(takeRefreshes(), 2);

    ASSERT_TRUE(runTask(Handlers::ift_upsert(vmOf(mid), rule(2, "B")), 10s));
    ASSERT_TRUE(runTask(Handlers::ift_upsert(vmOf(mid), rule(3, "C")), 10s));
    EXPECT_EQ((*stored(mid, "ifts"))["_c"], 3);
    runTask(Handlers::ift_del(vmOf(mid), 7), 10s);
    EXPECT_EQ(storedNames(mid, "ifts"), QStringLiteral("B,C"));
    EXPECT_EQ((*stored(mid, "ifts"))["_c"], 2);

    // A failed read tells the user nothing and stores nothing.
    refuse_ = true;
    EXPECT_FALSE(runTask(Handlers::list_load(vmOf(mid), ModuleListKind::rules), 10s));
    EXPECT_EQ(storedNames(mid, "ifts"), QStringLiteral("B,C"));
    takeNotices();
}

// A current module's read stores the list it answers, and only as this module's rules.
TEST_F(CollectionHandlersTest, CurrentRuleReadStoresOnlyThisModulesRules) {
    const QString mid = QStringLiteral("C1");
    const ModuleVM vm = addModule(mid, Road::local, Api::current, 66);
    currentRules_ = parseJson(R"({"params":{"t":"ifts","mid":"C1","_c":4,"items":[{"i":1,"n":"A","ifs":[]}]}})");
    ASSERT_TRUE(runTask(Handlers::list_load(vm, ModuleListKind::rules), 10s));
    EXPECT_EQ((*stored(mid, "ifts"))["_c"], 4);
    ASSERT_TRUE(shown(mid) && shown(mid)->iftts);
    EXPECT_EQ(shown(mid)->iftts->size(), 1);

    for (const char* other : {R"({"params":{"t":"ifts","mid":"X9","items":[]}})", R"({"params":{"t":"config","mid":"C1"}})",
                              R"({"params":[]})", R"({"result":"ok"})"}) {
        SCOPED_TRACE(other);
        currentRules_ = parseJson(other);
        EXPECT_FALSE(runTask(Handlers::list_load(vm, ModuleListKind::rules), 10s));
    }
    EXPECT_FALSE(stored(QStringLiteral("X9"), "ifts").has_value());
    EXPECT_EQ(storedNames(mid, "ifts"), QStringLiteral("A"));
    EXPECT_TRUE(takeNotices().isEmpty());
}

// ---- a module with no stored list of the kind ----

// Schedules and current rules: a save creates the stored list with the one item. Controllers, scenes
// and groups: nothing is saved before the module's list has been read (an id chosen without it could
// overwrite an item the module has). A deletion changes nothing.
TEST_F(CollectionHandlersTest, WithoutAStoredListOnlySchedulesAndRulesAreSaved) {
    const QString mid = QStringLiteral("N1");
    const ModuleVM vm = addModule(mid, Road::local, Api::current, 67);
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.kind);
        const QString name = QString::fromLatin1(kind.kind);
        const bool createsList = name == QLatin1String("scheds") || name == QLatin1String("ifts");
        editor_.pops = 0;
        runTask(kind.del(vm, 2), 10s);
        EXPECT_EQ(takeNotices(), QStringList{QStringLiteral("Deleted/2")});
        EXPECT_FALSE(stored(mid, kind.kind).has_value());
        // Only the schedules still redraw.
        EXPECT_EQ(takeRefreshes(), name == QLatin1String("scheds") ? 1 : 0);
        takeSent();

        runTask(kind.save(vm, 2, "B"), 10s);
        if (!createsList) {
            EXPECT_TRUE(takeSent().isEmpty());
            EXPECT_EQ(takeNotices(), QStringList{Handlers::unreadListText(name) + QStringLiteral("/4")});
            EXPECT_FALSE(stored(mid, kind.kind).has_value());
            EXPECT_EQ(takeRefreshes(), 0);
            continue;
        }
        EXPECT_EQ(takeSent().size(), 1);
        EXPECT_EQ(takeNotices(), QStringList{QStringLiteral("Saved/2")});
        const std::optional<Json> list = stored(mid, kind.kind);
        ASSERT_TRUE(list);
        EXPECT_EQ((*list)["t"], kind.kind);
        EXPECT_EQ((*list)["mid"], "N1");
        EXPECT_EQ((*list)["_c"], Json());
        EXPECT_EQ(storedNames(mid, kind.kind), QStringLiteral("B"));
        EXPECT_EQ(takeRefreshes(), 1);
        EXPECT_EQ(editor_.pops, 0);  // the screen that asked closes itself
    }
}

// ---- legacy schedules ----

// A legacy module's schedule form drops steps of duration 0, start times after the first, time
// windows, sensor conditions and option flags. Such a schedule is refused before anything is sent;
// what is sent is what the module, the store and the module list then hold alike.
TEST_F(CollectionHandlersTest, LegacySchedulesAreStoredAsTheModuleKeepsThem) {
    const QString mid = QStringLiteral("S0");
    addModule(mid, Road::local, Api::legacy, 76);
    ModuleSchedules module;
    module.install(local_->rpc(), mid, true);
    storeList(mid, "scheds", Json::array());
    takeSent();

    ScheduleM weekly = schedule(3, "Lawn");
    ScheduleM periodic = schedule(4, "Drip");
    periodic.type = SchedIntervalType::Periodic;
    periodic.firstEpoch = 1'700'000'000;
    periodic.period = 7200;
    periodic.starts = {360};
    periodic.ends = {420};
    struct Refused {
        const char* what;
        ScheduleM schedule;
        const char* notice;
    };
    QList<Refused> refused;
    {
        ScheduleM emptyStep = weekly;
        emptyStep.zones->append(ZoneM{1, 0, 0, 1});  // a new step starts at duration 0
        refused.append({"a step of duration 0", emptyStep, "This device cannot keep a step with a duration of 0: set its duration or remove it."});
        ScheduleM twoStarts = weekly;
        twoStarts.starts = {75, 600};
        refused.append({"two start times", twoStarts, "Legacy v0 devices require exactly one weekly start time."});
        refused.append({"a periodic time window", periodic, "This device cannot keep time ranges: remove them to save."});
        ScheduleM conditions = weekly;
        conditions.ifs = {IfDIO{IfType::Sensor, 1, 0, 20.0, 1, std::nullopt, std::nullopt}};
        refused.append({"a sensor condition", conditions, "This device cannot keep sensor conditions: remove them to save."});
    }
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(r.schedule.legacyFormRefusal(), QString::fromUtf8(r.notice));
        EXPECT_FALSE(runTask(Handlers::sched_upsert(vmOf(mid), r.schedule), 10s));
        EXPECT_EQ(takeNotices(), QStringList{QString::fromUtf8(r.notice) + QStringLiteral("/4")});
        EXPECT_TRUE(takeSent().isEmpty());
        EXPECT_EQ(module.items, Json::array());
        EXPECT_EQ(storedNames(mid, "scheds"), QString());
    }

    // What the legacy form carries is sent, and the module, the store and the list agree.
    periodic.starts.clear();
    periodic.ends.clear();
    for (const ScheduleM& sent : {weekly, periodic}) {
        ASSERT_TRUE(runTask(Handlers::sched_upsert(vmOf(mid), sent), 10s));
        takeSent();
        takeNotices();
    }
    ASSERT_EQ(module.items.size(), 2u);
    const Json storedItems = (*stored(mid, "scheds"))["items"];
    ASSERT_EQ(storedItems.size(), 2u);
    const ModuleVM shownVm = vmOf(mid);
    ASSERT_TRUE(shownVm.scheds && shownVm.scheds->size() == 2);
    for (int i = 0; i < 2; ++i) {
        const ScheduleM held = ScheduleM::fromMap(module.items[i]);
        EXPECT_EQ(ScheduleM::fromMap(storedItems[i]), held) << printJson(storedItems[i]).toStdString();
        EXPECT_EQ(shownVm.scheds->at(i), held);
    }
    // The step without a command is kept as the module keeps it: on.
    EXPECT_EQ(shownVm.scheds->at(0).zones->at(0).cmd, 1);
}

// ---- stored rules and schedules as records ----

QStringList ruleNames(const ModuleVM& vm) {
    QStringList names;
    for (const IFTTM& rule : vm.iftts.value_or(QList<IFTTM>())) names.append(rule.n.value_or(QStringLiteral("?")));
    return names;
}

// A stored item that does not read is left out and logged, and its id stays in use; a module whose
// whole list is broken loses only that list, and the module beside it is untouched.
TEST_F(CollectionHandlersTest, UnreadableStoredItemsCostOnlyThemselves) {
    const QString broken = QStringLiteral("V1");
    const QString sound = QStringLiteral("V2");
    addModule(broken, Road::local, Api::current, 70);
    addModule(sound, Road::local, Api::current, 71);
    storeList(broken, "ifts", parseJson(R"([{"i":1,"n":"A","ifs":[],"thens":[]},
                                           {"i":5,"n":"Bad","ifs":[[{"t":99}]]},
                                           {"n":"No id","ifs":{}},
                                           {"i":2,"n":"C","ifs":[[{"t":60,"rid":3}]],"thens":[{"t":2,"dyn":1}]}])"));
    storeList(broken, "scheds", parseJson(R"([{"i":1,"n":"Morning","t":1},{"i":4,"n":"Bad","e":1}])"));
    runTask(DataDao::I().set(parseJson(R"({"t":"scheds","mid":"V2","_c":1,"items":"not a list"})")), 10s);
    storeList(sound, "ifts", parseJson(R"([{"i":1,"n":"Lights","ifs":[]}])"));

    const ModuleVM vm = vmOf(broken);
    EXPECT_EQ(ruleNames(vm), (QStringList{"A", "C"}));
    EXPECT_EQ(vm.unreadable_iftt_ids, (QList<qint64>{5}));
    EXPECT_EQ(vm.iftt_ids_in_use(), (QList<qint64>{5, 1, 2}));
    ASSERT_TRUE(vm.scheds);
    EXPECT_EQ(vm.scheds->size(), 1);
    EXPECT_EQ(vm.scheds->at(0).name_for_ui(), "Morning");
    EXPECT_EQ(vm.sched_ids_in_use(), (QList<qint64>{4, 1}));
    EXPECT_GE(logged(QStringLiteral("left out a stored ifts item of module V1 (id 5): invalid type = IfType_NA(99)")), 1);
    EXPECT_GE(logged(QStringLiteral("left out a stored ifts item of module V1 (id none): ifs")), 1);
    EXPECT_GE(logged(QStringLiteral("left out a stored scheds item of module V1 (id 4): e")), 1);

    const ModuleVM beside = vmOf(sound);
    EXPECT_FALSE(beside.scheds.has_value());
    EXPECT_EQ(ruleNames(beside), QStringList{"Lights"});
}

// A legacy module takes its whole rule list: each rule exactly as the module gave it (also one the app
// cannot read, and a number the legacy form would write as a real), and the new rule at the end.
TEST_F(CollectionHandlersTest, LegacyWholeRuleListKeepsWhatTheAppCannotRead) {
    const QString mid = QStringLiteral("L3");
    addModule(mid, Road::local, Api::legacy, 72);
    legacyRules_ = parseJson(R"({"params":{"iftts":[
        {"id":1,"n":"Door","e":1,"ifs":[[{"t":1,"id":0,"v":1}]],"thens":[{"t":1,"id":0,"s":1,"dur":null}]},
        {"id":3,"n":"Odd","ifs":[[{"t":99,"x":[1,null]}]],"thens":[]}]}})");
    ASSERT_TRUE(runTask(Handlers::list_load(vmOf(mid), ModuleListKind::rules), 10s));
    takeSent();
    const ModuleVM vm = vmOf(mid);
    EXPECT_EQ(ruleNames(vm), QStringList{"Door"});
    EXPECT_EQ(vm.iftt_ids_in_use(), (QList<qint64>{3, 1}));

    IFTTM added = IFTTM::fromMap(parseJson(R"({"i":2,"n":"Warm","e":1,"ifs":[[{"t":30,"i":1,"i2":0,"v":"21.5","c":1}]],"thens":[{"t":1,"i":0,"s":1}]})"));
    ASSERT_TRUE(runTask(Handlers::ift_upsert(vm, added), 10s));
    EXPECT_EQ(takeSent(), QStringList{QStringLiteral(
                              R"(iftt.set {"iftts":[{"id":1,"n":"Door","e":1,"ifs":[[{"t":1,"id":0,"v":1}]],"thens":[{"t":1,"id":0,"s":1,"dur":null}]},)"
                              R"({"id":3,"n":"Odd","ifs":[[{"t":99,"x":[1,null]}]],"thens":[]},)"
                              R"({"id":2,"ifs":[[{"t":30,"id":1,"id2":0,"v":21.5,"c":1}]],"thens":[{"t":1,"id":0,"s":1}],"n":"Warm","e":1}]})")});
    EXPECT_EQ(storedNames(mid, "ifts"), QStringLiteral("Door,Odd,Warm"));
    EXPECT_EQ(ruleNames(vmOf(mid)), (QStringList{"Door", "Warm"}));
}

// A rule holding a raw RF code goes only over the module's verified local link, also inside a legacy
// module's whole list; a rule naming a stored code takes the cloud like any other.
TEST_F(CollectionHandlersTest, RawRfRulesNeverReachTheCloud) {
    const IFTTM raw = IFTTM::fromMap(parseJson(R"({"i":3,"n":"Remote","ifs":[[{"t":60,"code":123456}]],"thens":[]})"));
    const IFTTM byId = IFTTM::fromMap(parseJson(R"({"i":3,"n":"Remote","ifs":[[{"t":60,"rid":5,"code":123456}]],"thens":[]})"));

    // To a module with a verified local link the raw rule goes, over that link.
    const QString local = QStringLiteral("F3");
    const ModuleVM near = addModule(local, Road::local, Api::current, 75);
    ASSERT_TRUE(runTask(Handlers::ift_upsert(near, raw), 10s));
    EXPECT_EQ(takeSent(), QStringList{QStringLiteral(R"(ift.upsert {"i":3,"ifs":[[{"t":60,"code":123456}]],"thens":[],"n":"Remote"})")});
    takeNotices();

    // A module reached only through the cloud: the raw rule stays home, the one naming a stored code goes.
    const QString cloudOnly = QStringLiteral("F1");
    const ModuleVM remote = addModule(cloudOnly, Road::cloud, Api::current, 73);
    EXPECT_FALSE(runTask(Handlers::ift_upsert(remote, raw), 10s));
    EXPECT_TRUE(takeSent().isEmpty());
    EXPECT_FALSE(stored(cloudOnly, "ifts").has_value());
    takeNotices();
    ASSERT_TRUE(runTask(Handlers::ift_upsert(remote, byId), 10s));
    EXPECT_EQ(takeSent(), QStringList{QStringLiteral(R"(ift.upsert {"i":3,"ifs":[[{"t":60,"rid":5}]],"thens":[],"n":"Remote"})")});
    takeNotices();

    // A legacy module on the cloud whose stored list holds a raw code: no whole list leaves.
    const QString legacy = QStringLiteral("F2");
    addModule(legacy, Road::cloud, Api::legacy, 74);
    legacyRules_ = parseJson(R"({"params":{"iftts":[{"id":1,"n":"Bell","ifs":[[{"t":60,"code":99}]],"thens":[]}]}})");
    ASSERT_TRUE(runTask(Handlers::list_load(vmOf(legacy), ModuleListKind::rules), 10s));
    EXPECT_EQ(takeSent(), QStringList{QStringLiteral("iftt.get")});
    EXPECT_FALSE(runTask(Handlers::ift_upsert(vmOf(legacy), rule(2, "B")), 10s));
    EXPECT_TRUE(takeSent().isEmpty());
    EXPECT_EQ(storedNames(legacy, "ifts"), QStringLiteral("Bell"));
    takeNotices();
}

// ---- every operation on every kind sends and stores the item as the module holds it ----

// One kind as the module holds it: item 1 readable but carrying what this app does not read (a field
// of its own, a number past what a double keeps, a whole number where the app writes a real) and item
// 5 that the app cannot read at all; how the screens upsert a record read from a held item, with a new
// name or a switched state; how they delete.
struct HeldKind {
    const char* kind;
    const char* held;  // the stored list
    const char* method;
    std::function<Task<bool>(ModuleVM, Json, std::optional<QString>, std::optional<bool>)> upsert;
    std::function<Task<>(ModuleVM, qint64)> del;
    const char* switched;  // the field a switch turns, none without a switch
};

const QList<HeldKind>& heldKinds() {
    static const QList<HeldKind> table = {
        {"acs",
         R"([{"i":1,"n":"A","e":1,"t":7,"i1":0,"i2":0,"io":0,"s":20,"h":2,"zz":{"k":[1,2]},"big":18446744073709551615},
             {"i":3,"n":"C","t":1},{"i":5,"n":"X"}])",
         "acs.upsert",
         [](ModuleVM vm, Json held, std::optional<QString> name, std::optional<bool> on) -> Task<bool> {
             AutomaticControlM item = AutomaticControlM::fromMap(held);
             if (name) item.name = name;
             if (on) item.enabled = *on ? 1 : 0;
             co_return co_await Handlers::acs_upsert(vm, item);
         },
         [](ModuleVM vm, qint64 id) -> Task<> { co_await Handlers::acs_del(vm, id); }, "e"},
        {"scenes",
         R"([{"i":1,"n":"A","e":1,"o":[{"t":0,"i":0,"s":1,"q":9},{"t":0,"i":1,"s":0}],"zz":{"k":[1,2]},"big":18446744073709551615},
             {"i":3,"n":"C","e":1,"o":[]},{"i":5,"o":"not a list"}])",
         "scenes.upsert",
         [](ModuleVM vm, Json held, std::optional<QString> name, std::optional<bool> on) -> Task<bool> {
             SceneM item = SceneM::fromMap(held);
             if (name) item.n = name;
             if (on) item.e = *on ? 1 : 0;
             co_return co_await Handlers::scene_upsert(vm, item);
         },
         [](ModuleVM vm, qint64 id) -> Task<> { co_await Handlers::scene_del(vm, id); }, "e"},
        {"groups",
         R"([{"i":1,"n":"A","items":[],"zz":{"k":[1,2]},"big":18446744073709551615},{"i":3,"n":"C","items":[]},{"i":5,"n":7}])",
         "groups.upsert",
         [](ModuleVM vm, Json held, std::optional<QString> name, std::optional<bool>) -> Task<bool> {
             GroupM item = GroupM::fromMap(held);
             if (name) item.n = *name;
             co_return co_await Handlers::group_upsert(vm, item);
         },
         [](ModuleVM vm, qint64 id) -> Task<> { co_await Handlers::group_del(vm, id); }, nullptr},
        {"scheds",
         R"([{"n":"A","i":1,"e":true,"esa":false,"wd":127,"ss":[75],"t":1,"zones":[{"sid":0,"dur":60,"del":0,"q":1}],"zz":{"k":[1,2]},"big":18446744073709551615},
             {"n":"C","i":3,"e":true,"t":1},{"i":5,"n":"X","e":1}])",
         "sched.upsert",
         [](ModuleVM vm, Json held, std::optional<QString> name, std::optional<bool> on) -> Task<bool> {
             ScheduleM item = ScheduleM::fromMap(held);
             if (name) item.name = name;
             if (on) item.enabled = *on;
             co_return co_await Handlers::sched_upsert(vm, item);
         },
         [](ModuleVM vm, qint64 id) -> Task<> { co_await Handlers::sched_del(vm, id); }, "e"},
        {"ifts",
         R"([{"i":1,"ifs":[],"thens":[],"n":"A","e":1,"zz":{"k":[1,2]},"big":18446744073709551615},{"i":3,"ifs":[],"thens":[],"n":"C"},
             {"i":5,"n":"Bad","ifs":[[{"t":99}]]}])",
         "ift.upsert",
         [](ModuleVM vm, Json held, std::optional<QString> name, std::optional<bool> on) -> Task<bool> {
             IFTTM item = IFTTM::fromMap(held);
             if (name) item.n = name;
             if (on) co_return co_await Handlers::ift_setEnabled(vm, item, *on);
             co_return co_await Handlers::ift_upsert(vm, item);
         },
         [](ModuleVM vm, qint64 id) -> Task<> { co_await Handlers::ift_del(vm, id); }, "e"},
    };
    return table;
}

// Every kind the handlers edit is in the table: a kind added to the handlers without a row fails here.
TEST(HeldKinds, EveryListTheHandlersEditHasARow) {
    QStringList kinds;
    for (const HeldKind& kind : heldKinds()) kinds << QString::fromLatin1(kind.kind);
    QStringList edited;
    for (const Kind& kind : detail_collection_handlers_test::kinds()) edited << QString::fromLatin1(kind.kind);
    kinds.sort();
    edited.sort();
    EXPECT_EQ(kinds, edited);
}

// Edit unchanged, rename, switch, add and delete another item: each sends item 1 exactly as held with
// only its own change, and the store keeps every item as the module now holds it, the unreadable one
// included. A controller of a kind this app does not know keeps its "t" and stays on the list.
TEST_F(CollectionHandlersTest, EveryOperationSendsAndStoresWhatTheModuleHolds) {
    const QString mid = QStringLiteral("H1");
    addModule(mid, Road::local, Api::current, 76);
    for (const HeldKind& kind : heldKinds()) {
        SCOPED_TRACE(kind.kind);
        const Json heldList = parseJson(kind.held);
        storeList(mid, kind.kind, heldList);
        const Json held = heldList[0];
        // The held item 1 with `change` put in, as the module should get it and the store keep it.
        const auto expectSentAndStored = [&](const char* operation, const Json& expected) {
            SCOPED_TRACE(operation);
            QList<Json> requests;
            for (const ReceivedRequest& request : local_->rpc().received()) requests.append(parseJson(request.body));
            const QList<Json> fresh = requests.mid(sentBefore_);
            sentBefore_ = static_cast<int>(requests.size());
            ASSERT_EQ(fresh.size(), 1);
            EXPECT_EQ(fresh[0].value("method", std::string()), kind.method);
            Json params = fresh[0].value("params", Json());
            params.erase("_ac");
            EXPECT_TRUE(sameJson(params, expected, NumberMatch::byValueAndKind)) << printJson(params).toStdString() << "\nheld: " << printJson(expected).toStdString();
            const std::optional<Json> list = stored(mid, kind.kind);
            ASSERT_TRUE(list);
            ASSERT_EQ((*list)["items"].size(), heldList.size());
            EXPECT_TRUE(sameJson((*list)["items"][0], expected, NumberMatch::byValueAndKind)) << printJson((*list)["items"][0]).toStdString();
            for (std::size_t n = 1; n < heldList.size(); ++n)
                EXPECT_TRUE(sameJson((*list)["items"][n], heldList[n], NumberMatch::byValueAndKind)) << printJson((*list)["items"][n]).toStdString();
            takeNotices();
        };

        EXPECT_TRUE(runTask(kind.upsert(vmOf(mid), held, std::nullopt, std::nullopt), 10s));
        expectSentAndStored("edit unchanged", held);

        Json renamed = held;
        renamed["n"] = "A2";
        EXPECT_TRUE(runTask(kind.upsert(vmOf(mid), renamed, QStringLiteral("A2"), std::nullopt), 10s));
        expectSentAndStored("rename", renamed);

        if (kind.switched) {
            Json off = renamed;
            const bool boolean = held[kind.switched].is_boolean();
            off[kind.switched] = boolean ? Json(false) : Json(0);
            EXPECT_TRUE(runTask(kind.upsert(vmOf(mid), renamed, std::nullopt, false), 10s));
            expectSentAndStored("switch off", off);
            EXPECT_TRUE(runTask(kind.upsert(vmOf(mid), off, std::nullopt, true), 10s));
            expectSentAndStored("switch on", renamed);
        }

        // Another item deleted, another added: item 1 and the unreadable one stay as held.
        runTask(kind.del(vmOf(mid), 3), 10s);
        sentBefore_ = static_cast<int>(local_->rpc().received().size());
        std::optional<Json> list = stored(mid, kind.kind);
        ASSERT_TRUE(list);
        ASSERT_EQ((*list)["items"].size(), 2u);
        EXPECT_TRUE(sameJson((*list)["items"][0], renamed, NumberMatch::byValueAndKind));
        EXPECT_TRUE(sameJson((*list)["items"][1], heldList[2], NumberMatch::byValueAndKind));
        Json added = parseJson(kind.held)[1];
        added["i"] = 9;
        EXPECT_TRUE(runTask(kind.upsert(vmOf(mid), added, std::nullopt, std::nullopt), 10s));
        sentBefore_ = static_cast<int>(local_->rpc().received().size());
        list = stored(mid, kind.kind);
        ASSERT_EQ((*list)["items"].size(), 3u);
        EXPECT_TRUE(sameJson((*list)["items"][0], renamed, NumberMatch::byValueAndKind));
        EXPECT_TRUE(sameJson((*list)["items"][1], heldList[2], NumberMatch::byValueAndKind));
        takeNotices();
    }
    // The controller of an unknown kind is still on the list, with its kind.
    const ModuleVM vm = vmOf(mid);
    ASSERT_TRUE(vm.acs);
    ASSERT_FALSE(vm.acs->isEmpty());
    EXPECT_EQ(vm.acs->first().i, 1);
    EXPECT_EQ(vm.acs->first().toMap().value("t", Json()), Json(7));
}

}  // namespace detail_collection_handlers_test
