// The module list built from a real store and the hub: the legacy and current passes, hidden and
// not-yet-accepted modules, the local link status, and modules whose records cannot be read.

#include "view_model_test_support.h"

#include "daos/config_dao.h"
#include "daos/data_dao.h"
#include "daos/state_dao.h"
#include "db/document_db.h"
#include "platform/clock.h"
#include "fake_clock.h"
#include "platform/registry.h"
#include "run_task.h"
#include "services/home_module_list_service.h"
#include "services/home_modules.h"
#include "services/ws/ws_hub.h"
#include "test_world.h"
#include "utils/log_a.h"

#include <gtest/gtest.h>

#include <memory>

namespace detail_module_list_test {

using namespace detail_view_model_test_support;

class ModuleListTest : public ::testing::Test {
protected:
    void SetUp() override {
        db = runTask(DocumentDb::open(testFolder()));
        Registry::put(std::make_unique<ConfigDao>(*db));
        Registry::put(std::make_unique<StateDao>(*db));
        Registry::put(std::make_unique<DataDao>(*db));
        hub = &Registry::put(std::make_unique<WsHub>(), QString(), true);
    }
    void TearDown() override {
        HomeModules::setModules({});
        Registry::reset();
    }
    void put(const char* store, const QString& key, const QString& body) {
        runTask(db->setData(QString::fromLatin1(store), parseJson(body.toUtf8()), key, false));
    }
    void put(const char* store, const char* key, const char* body) {
        put(store, QString::fromLatin1(key), QString::fromUtf8(body));
    }
    static WsListEntry device(const QString& mid, std::optional<bool> show) {
        WsListEntry entry;
        entry.mid = mid;
        entry.show = show;
        return entry;
    }
    static QStringList ids(const QList<ModuleVM>& list) {
        QStringList mids;
        for (const ModuleVM& vm : list) mids.append(QStringLiteral("%1/%2").arg(vm.mid).arg(vm.schema));
        return mids;
    }
    static const ModuleVM& byId(const QList<ModuleVM>& list, const char* mid) {
        for (const ModuleVM& vm : list) {
            if (vm.mid == QLatin1String(mid)) return vm;
        }
        throw std::runtime_error(std::string("no view model of ") + mid);
    }

    FakeClock clock;
    ScopedClock scoped{clock};
    std::unique_ptr<DocumentDb> db;
    WsHub* hub = nullptr;
};

TEST_F(ModuleListTest, LegacyModulesThenCurrentOnesInPlaceOrAtTheEnd) {
    put("configs", "A", R"({"mid":"A","type":2,"nodeName":"Hall","rc":1,"relays":[{"n":"Lamp"}],"ic":1})");
    put("configs", "B", R"({"mid":"B","type":2,"nodeName":"Old name","rc":1})");
    put("configs", "C", R"({"mid":"C","type":2})");  // no state: not listed
    put("configs", "G", R"({"mid":"G","type":2})");
    put("states", "A", R"({"mid":"A","douts":1})");
    put("states", "D", R"({"mid":"D"})");
    put("states", "E", R"({"mid":"E"})");  // no configuration anywhere
    put("states", "G", R"({"mid":"G"})");
    put("datas", "A-scheds", R"({"t":"scheds","mid":"A","_c":2,"items":[{"i":1,"n":"Morning"}]})");
    put("datas", "A-ifts", R"({"t":"ifts","mid":"A","items":[{"i":4,"ifs":[]}]})");
    put("datas", "B-config", R"({"t":"config","mid":"B","type":20,"nodeName":"Garden","rc":3,"ic":1,"v":"4.105+495"})");
    put("datas", "B-douts", R"({"t":"douts","mid":"B","items":[{"i":0,"n":"Valve"},{"i":1,"n":"Pump"}]})");
    put("datas", "B-dins", R"({"t":"dins","mid":"B","items":[{"i":0,"n":"Rain"}]})");
    put("datas", "B-scenes", R"({"t":"scenes","mid":"B","items":[{"i":1,"n":"Water all","o":[{"i":0,"v":1}]}]})");
    put("datas", "B-groups", R"({"t":"groups","mid":"B","items":[{"i":1,"n":"Beds","items":[{"i":1,"t":1}]}]})");
    put("datas", "B-sensors", R"({"t":"sensors","mid":"B","items":[{"i":2,"n":"Soil","values":[{"t":3}]}]})");
    put("datas", "B-acs", R"({"t":"acs","mid":"B","items":[{"i":1,"t":1}]})");
    put("states", "B", R"({"mid":"B","douts":2,"dou":2,"sensors":[{"i":2,"values":[41.5]}]})");
    put("datas", "B-bstat", QStringLiteral(R"({"t":"bstat","mid":"B","online":true,"observedAt":"%1","_backendReceivedAt":"%1"})")
                                .arg(clock.now().toIsoUtc()));
    put("datas", "D-config", R"({"t":"config","mid":"D","type":20,"rc":2,"ic":2})");

    const QList<ModuleVM> list = runTask(HomeModuleListService::calcModuleVms());
    // B was legacy first: its current view model takes its place; D is current only, so at the end.
    EXPECT_EQ(ids(list), (QStringList{"A/0", "B/1", "G/0", "D/1"}));

    const ModuleVM& a = byId(list, "A");
    EXPECT_EQ(a.name, "Hall");
    EXPECT_EQ(a.douts->at(0).name, "Lamp");
    EXPECT_EQ(a.douts->at(0).state, 1);
    EXPECT_EQ(a.dins.at(0).name, "Input 1");
    ASSERT_TRUE(a.scheds);
    EXPECT_EQ(a.scheds->size(), 1);
    EXPECT_EQ(a.iftts->size(), 1);

    const ModuleVM& b = byId(list, "B");
    EXPECT_EQ(b.name, "Garden");
    EXPECT_EQ(b.v, "4.105+495");
    EXPECT_EQ(b.douts->size(), 2);
    EXPECT_EQ(b.douts->at(1).name, "Pump");
    EXPECT_EQ(b.douts->at(1).state, 1);
    EXPECT_TRUE(b.douts->at(1).stateUnknown);
    EXPECT_EQ(b.douts->at(1).group->n, "Beds");
    EXPECT_EQ(b.dins.at(0).name, "Rain");
    EXPECT_EQ(b.scenes->at(0).n, "Water all");
    EXPECT_EQ(b.groups->size(), 1);
    EXPECT_EQ(b.acs->size(), 1);
    EXPECT_EQ(b.sensors_v1->at(0).values.at(0).v, 41.5);
    EXPECT_EQ(b.presence, CloudPresence::connected);
    EXPECT_EQ(b.offline, false);
    EXPECT_FALSE(b.scheds);

    // Without stored output or input lists: numbered from the configuration's counts.
    const ModuleVM& d = byId(list, "D");
    EXPECT_EQ(d.douts->size(), 2);
    EXPECT_EQ(d.dins.size(), 2);
    EXPECT_EQ(d.offline, true);

    EXPECT_EQ(ids(runTask(HomeModuleListService::calcModuleVmsV1())), (QStringList{"B/1", "D/1"}));
    EXPECT_EQ(ids(runTask(HomeModuleListService::calcModuleVmsV1(QStringLiteral("B")))), (QStringList{"B/1"}));
    EXPECT_TRUE(runTask(HomeModuleListService::calcModuleVmsV1(QStringLiteral("C"))).isEmpty());  // no state
    EXPECT_TRUE(runTask(HomeModuleListService::calcModuleVmsV1(QStringLiteral("E"))).isEmpty());  // no configuration

    HomeModules::setModules(list);
    EXPECT_EQ(ids(HomeModules::modules()), ids(list));
}

// A state push rebuilds the module's view model from the store but reads none of its rules, schedules
// or controllers again; a list is read again when, and only when, its own revision or items change.
TEST_F(ModuleListTest, APacketReadsAgainOnlyTheListsItChanged) {
    QString rules, schedules, controllers;
    for (int i = 1; i <= 12; ++i) rules += QStringLiteral("%1{\"i\":%2,\"ifs\":[]}").arg(i > 1 ? "," : "").arg(i);
    for (int i = 1; i <= 6; ++i) schedules += QStringLiteral("%1{\"i\":%2,\"n\":\"S%2\"}").arg(i > 1 ? "," : "").arg(i);
    for (int i = 1; i <= 3; ++i) controllers += QStringLiteral("%1{\"i\":%2,\"t\":1}").arg(i > 1 ? "," : "").arg(i);
    put("datas", QStringLiteral("M-config"), QStringLiteral(R"({"t":"config","mid":"M","type":20,"rc":2,"ic":2})"));
    put("datas", QStringLiteral("M-ifts"), QStringLiteral(R"({"t":"ifts","mid":"M","_c":1,"items":[%1]})").arg(rules));
    put("datas", QStringLiteral("M-scheds"), QStringLiteral(R"({"t":"scheds","mid":"M","_c":1,"items":[%1]})").arg(schedules));
    put("datas", QStringLiteral("M-acs"), QStringLiteral(R"({"t":"acs","mid":"M","_c":1,"items":[%1]})").arg(controllers));
    put("states", "M", R"({"mid":"M","douts":0})");

    ASSERT_TRUE(runTask(HomeModules::rebuild()));
    const quint64 first = ModuleVM::derivedListReads();
    ASSERT_EQ(HomeModules::modules().size(), 1);
    EXPECT_EQ(HomeModules::modules().at(0).iftts->size(), 12);

    // Ten state pushes: the outputs follow, the three lists are not read again.
    for (int n = 0; n < 10; ++n) {
        runTask(StateDao::I().set(StateM::fromMap(parseJson(QStringLiteral(R"({"mid":"M","douts":%1})").arg(n % 4).toUtf8()))));
        const HomeModules::Refreshed refreshed = runTask(HomeModules::refreshChanged());
        EXPECT_EQ(refreshed.mids, QStringList{"M"});
        EXPECT_EQ(HomeModules::modules().at(0).douts->at(0).state, n % 2);
    }
    EXPECT_EQ(ModuleVM::derivedListReads(), first);
    EXPECT_EQ(HomeModules::modules().at(0).scheds->size(), 6);
    EXPECT_EQ(HomeModules::modules().at(0).acs->size(), 3);

    // A state push does not even read the lists' documents: rules put in the store behind the app's
    // back stay unseen; the inputs, outputs and configuration are read again with the state.
    put("datas", QStringLiteral("M-ifts"), QStringLiteral(R"({"t":"ifts","mid":"M","_c":5,"items":[{"i":1,"ifs":[]}]})"));
    put("datas", QStringLiteral("M-config"), QStringLiteral(R"({"t":"config","mid":"M","type":20,"rc":3,"ic":2})"));
    runTask(StateDao::I().set(StateM::fromMap(parseJson(R"({"mid":"M","douts":5})"))));
    EXPECT_EQ(runTask(HomeModules::refreshChanged()).mids, QStringList{"M"});
    EXPECT_EQ(HomeModules::modules().at(0).iftts->size(), 12);
    ASSERT_EQ(HomeModules::modules().at(0).douts->size(), 3);
    EXPECT_EQ(HomeModules::modules().at(0).douts->at(2).state, 1);
    put("datas", QStringLiteral("M-ifts"), QStringLiteral(R"({"t":"ifts","mid":"M","_c":1,"items":[%1]})").arg(rules));

    // A new revision of the schedules: that list alone is read again.
    runTask(DataDao::I().set(parseJson(R"({"t":"scheds","mid":"M","_c":2,"items":[{"i":9,"n":"Night"}]})")));
    runTask(HomeModules::refreshChanged());
    EXPECT_EQ(ModuleVM::derivedListReads(), first + 1);
    ASSERT_EQ(HomeModules::modules().at(0).scheds->size(), 1);
    EXPECT_EQ(HomeModules::modules().at(0).scheds->at(0).name, "Night");
    EXPECT_EQ(HomeModules::modules().at(0).iftts->size(), 12);
    // Changed items under the same revision are read again too; a removed list is gone.
    runTask(DataDao::I().set(parseJson(R"({"t":"scheds","mid":"M","_c":2,"items":[{"i":9,"n":"Late"}]})")));
    runTask(HomeModules::refreshChanged());
    EXPECT_EQ(ModuleVM::derivedListReads(), first + 2);
    EXPECT_EQ(HomeModules::modules().at(0).scheds->at(0).name, "Late");
}

TEST_F(ModuleListTest, HiddenModulesAreLeftOutAndNotYetAcceptedOnesListed) {
    for (const char* mid : {"A", "B", "C", "D"}) {
        put("configs", mid, QStringLiteral(R"({"mid":"%1","type":2})").arg(QLatin1String(mid)).toUtf8().constData());
        put("states", mid, QStringLiteral(R"({"mid":"%1"})").arg(QLatin1String(mid)).toUtf8().constData());
    }
    put("datas", "D-config", R"({"t":"config","mid":"D","type":20})");
    // The configuration-to-state match is exact: a state under the prefixed id does not pair.
    put("configs", "F", R"({"mid":"F","type":2})");
    put("states", "ivra-F", R"({"mid":"ivra-F"})");

    hub->testing_putDevice(device(QStringLiteral("A"), false));
    hub->testing_putDevice(device(QStringLiteral("B"), std::nullopt));      // seen, not yet accepted
    hub->testing_putDevice(device(QStringLiteral("C"), true));
    hub->testing_putDevice(device(QStringLiteral("ivra-D"), false));  // stored under the prefixed id

    EXPECT_EQ(ids(runTask(HomeModuleListService::calcModuleVms())), (QStringList{"B/0", "C/0"}));
    EXPECT_TRUE(runTask(HomeModuleListService::calcModuleVmsV1()).isEmpty());

    hub->testing_putDevice(device(QStringLiteral("D"), true));
    EXPECT_EQ(ids(runTask(HomeModuleListService::calcModuleVms())), (QStringList{"B/0", "C/0", "D/1"}));
}

TEST_F(ModuleListTest, LocalLinkStatusComesFromTheHubsClient) {
    for (const char* mid : {"A", "B", "C", "D", "E"}) {
        put("configs", mid, QStringLiteral(R"({"mid":"%1","type":2})").arg(QLatin1String(mid)).toUtf8().constData());
        put("states", mid, QStringLiteral(R"({"mid":"%1"})").arg(QLatin1String(mid)).toUtf8().constData());
        put("datas", QStringLiteral("%1-config").arg(QLatin1String(mid)),
            QStringLiteral(R"({"t":"config","mid":"%1","type":20})").arg(QLatin1String(mid)));
    }
    hub->testing_putLocalClient(QStringLiteral("A"), QStringLiteral("127.0.0.2"), WSReconnectStatus::connected, true);
    // Connected, but the module has not yet proved who it is.
    hub->testing_putLocalClient(QStringLiteral("B"), QStringLiteral("127.0.0.3"), WSReconnectStatus::connected, false);
    hub->testing_putLocalClient(QStringLiteral("ivra-C"), QStringLiteral("127.0.0.4"), WSReconnectStatus::closed, true);
    hub->testing_putLocalClient(QStringLiteral("D"), QString(), WSReconnectStatus::connecting, false);

    for (const bool current : {false, true}) {
        const QList<ModuleVM> list = runTask(current ? HomeModuleListService::calcModuleVmsV1()
                                                     : HomeModuleListService::calcModuleVms());
        ASSERT_EQ(list.size(), 5);
        EXPECT_EQ(byId(list, "A").localStatus, WSReconnectStatus::connected);
        EXPECT_EQ(byId(list, "B").localStatus, WSReconnectStatus::connecting);
        EXPECT_EQ(byId(list, "C").localStatus, WSReconnectStatus::closed);
        EXPECT_EQ(byId(list, "D").localStatus, WSReconnectStatus::connecting);
        EXPECT_EQ(byId(list, "E").localStatus, WSReconnectStatus::disconnected);
    }
}

// A store of more modules than are built here at once (more than 2,000 rows) is read and built on
// worker threads: the whole list is the list built module by module on this thread, in the states'
// order, hidden modules left out and every local link status as the hub has it.
TEST_F(ModuleListTest, TheListOfALargeStoreIsTheListBuiltModuleByModule) {
    constexpr int kModules = 1100;
    QList<KeyedDoc> datas;
    QList<KeyedDoc> states;
    for (int i = 0; i < kModules; ++i) {
        const QString mid = QStringLiteral("M%1").arg(i, 4, 10, QLatin1Char('0'));
        const std::string id = mid.toStdString();
        datas.append({mid + QStringLiteral("-config"), Json::object({{"t", "config"}, {"mid", id}, {"type", 20}, {"rc", 2}, {"ic", 1}})});
        datas.append({mid + QStringLiteral("-douts"),
                      Json::object({{"t", "douts"}, {"mid", id}, {"_c", 1}, {"items", Json::array({Json::object({{"i", 0}, {"n", "Pump " + id}})})}})});
        if (i % 100 == 7)
            datas.append({mid + QStringLiteral("-scheds"),
                          Json::object({{"t", "scheds"}, {"mid", id}, {"_c", 1}, {"items", Json::array({Json::object({{"i", 1}, {"n", "Night"}})})}})});
        states.append({mid, Json::object({{"mid", id}, {"douts", i % 4}})});
    }
    runTask(db->putDocs(QStringLiteral("datas"), datas));
    runTask(db->putDocs(QStringLiteral("states"), states));
    hub->testing_putDevice(device(QStringLiteral("M0003"), false));
    hub->testing_putLocalClient(QStringLiteral("M0010"), QStringLiteral("127.0.0.2"), WSReconnectStatus::connected, true);

    const QList<ModuleVM> whole = runTask(HomeModuleListService::calcModuleVmsV1());
    QList<ModuleVM> oneByOne;
    for (const KeyedDoc& state : std::as_const(states)) oneByOne.append(runTask(HomeModuleListService::calcModuleVmsV1(state.first)));
    ASSERT_EQ(whole.size(), kModules - 1);
    EXPECT_TRUE(whole == oneByOne);
    EXPECT_EQ(byId(whole, "M0010").localStatus, WSReconnectStatus::connected);
    EXPECT_EQ(byId(whole, "M0107").scheds->at(0).name, "Night");
    EXPECT_EQ(byId(whole, "M1099").douts->at(0).name, QStringLiteral("Pump M1099"));
}

TEST_F(ModuleListTest, AModuleWhoseRecordsCannotBeReadIsLeftOutAndLogged) {
    put("configs", "A", R"({"mid":"A","type":2})");
    put("configs", "X", R"({"mid":"X","type":999})");  // a model this app does not know
    put("configs", "Y", R"({"mid":"Y"})");             // no model at all
    put("configs", "Z", R"({"mid":"Z","type":2,"rc":"two"})");
    put("datas", "W-config", R"({"t":"config","mid":"W"})");
    put("datas", "V-config", R"({"t":"config","mid":"V","type":20})");
    put("datas", "V-douts", R"({"t":"douts","mid":"V","items":[{"i":0,"n":5}]})");  // an unreadable output list
    for (const char* mid : {"A", "X", "Y", "Z", "W", "V"})
        put("states", mid, QStringLiteral(R"({"mid":"%1"})").arg(QLatin1String(mid)).toUtf8().constData());
    put("states", "U", R"({"mid":7})");

    const QList<ModuleVM> list = runTask(HomeModuleListService::calcModuleVms());
    EXPECT_EQ(ids(list), (QStringList{"A/0", "V/1"}));
    // The module with the unreadable list is listed without it.
    EXPECT_TRUE(byId(list, "V").douts->isEmpty());

    QStringList leftOut;
    for (const LogM& entry : LogA::getLogs()) {
        if (entry.msg.contains(QStringLiteral("[HomeModuleListService] left out module"))) leftOut.append(entry.msg.section(u' ', 4, 4));
    }
    EXPECT_EQ(leftOut, (QStringList{"Y,", "W,"}));
}

// A sensor this app cannot read (a kind in a text, a number beyond any integer, a value that is not a
// number, an item that is not a map) is left out; the module's other sensors are listed and queried.
TEST_F(ModuleListTest, AnUnreadableSensorLeavesTheOthersListed) {
    put("datas", "V-config", R"({"t":"config","mid":"V","type":20})");
    put("datas", "V-sensors", R"({"t":"sensors","mid":"V","_c":4,"items":[{"i":1,"n":"A","p":"50"},{"i":2,"n":"B","p":50},7,)"
                              R"({"i":3,"n":"C","values":[{"v":"NaN"}]},{"i":4,"n":"D","s":1e300},{"i":5,"n":"E","values":[{"v":2}]}]})");
    put("states", "V", R"({"mid":"V","sensors":[{"i":5,"values":[21.5]}]})");
    const auto sensorIds = [](const ModuleVM& vm) {
        QList<qint64> ids;
        for (const SensorVM1& sensor : vm.sensors_v1.value_or(QList<SensorVM1>())) ids.append(sensor.id);
        return ids;
    };
    EXPECT_EQ(sensorIds(byId(runTask(HomeModuleListService::calcModuleVms()), "V")), (QList<qint64>{2, 5}));
    const QList<ModuleVM> one = runTask(HomeModuleListService::calcModuleVmsV1(QStringLiteral("V")));
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(sensorIds(one[0]), (QList<qint64>{2, 5}));
    EXPECT_EQ(one[0].sensors_v1->at(1).values.at(0).v, 21.5);
    const QList<ModuleVM> pushed = runTask(HomeModuleListService::calcModuleVmV1State(one[0]));
    ASSERT_EQ(pushed.size(), 1);
    EXPECT_EQ(sensorIds(pushed[0]), (QList<qint64>{2, 5}));

    const QList<Collection<SensorCM1>> stored = runTask(DataDao::I().querySensors(QStringLiteral("V")));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].cnt(), 4);
    ASSERT_EQ(stored[0].items.size(), 2);
    EXPECT_EQ(stored[0].items[1].n, QStringLiteral("E"));
    // The list itself must still read: items that are not a list leave the document out.
    put("datas", "V-sensors", R"({"t":"sensors","mid":"V","items":{"i":2}})");
    EXPECT_TRUE(runTask(DataDao::I().querySensors(QStringLiteral("V"))).isEmpty());
}

}  // namespace detail_module_list_test
