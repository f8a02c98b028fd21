// A tap on an output tile switches the output on a FakeModule through the command handlers: the
// module receives the command, the stored state follows, and the tile is free again.

#include "routing_world.h"

#include "daos/config_dao.h"
#include "daos/data_dao.h"
#include "daos/state_dao.h"
#include "db/document_db.h"
#include "services/home_module_list_service.h"
#include "services/packet_router.h"
#include "views/home/components/device_card.h"
#include "wids/app_card.h"
#include "wids/io_state_unknown.h"

#include <QTest>
#include <QVBoxLayout>

namespace detail_tile_tap_test {

using namespace routing_world;

// Puts a real document store and its DAOs under the routing world, so a tap travels the whole way:
// tile, handlers, fake module and back into the stored state.
class TileTapTest : public RoutingWorld {
protected:
    // The real store in the test's folder.
    void SetUp() override {
        // The order matters: the base sets up its world first, then the store is registered, and
        // only then the DAOs, because each of them is built on IDb::I().
        RoutingWorld::SetUp();
        Registry::put<IDb>(runTask(DocumentDb::open(testFolder()), 5s));
        Registry::put(std::make_unique<StateDao>(IDb::I()));
        Registry::put(std::make_unique<ConfigDao>(IDb::I()));
        Registry::put(std::make_unique<DataDao>(IDb::I()));
    }
    // A current module with one output, off, reached over its local link.
    ModuleVM pumpModule(const QString& mid) {
        runTask(DataDao::I().upsertConfig(Json::object({{"t", "config"}, {"mid", mid.toStdString()}, {"type", 20}, {"_c", 1},
                                                        {"v", "4.10+1"}, {"network", 1}}),
                                          ConfigTransport::local),
                10s);
        runTask(DataDao::I().set(Json::object({{"t", "douts"}, {"mid", mid.toStdString()}, {"_c", 1},
                                               {"items", Json::array({Json::object({{"i", 0}, {"n", "Pump"}})})}})),
                10s);
        // The outputs are stored as one number: 0 here, with the only output off, and 1 after the
        // tap has switched output 0 on.
        const Json state = Json::object({{"mid", mid.toStdString()}, {"douts", 0}, {"uat", (clock_.now() - 1min).toIsoUtc().toStdString()}});
        // The state takes the way of an incoming packet instead of being written directly. A
        // failure throws because gtest's ASSERT macros cannot be used in a function that returns a
        // value; an exception also fails the test.
        if (!runTask(PacketRouter::storeIncomingStateMap(state, false, mid), 10s)) throw std::runtime_error("state not stored");
        for (const ModuleVM& vm : runTask(HomeModuleListService::calcModuleVms(), 10s))
            if (vm.mid == mid) return vm;
        throw std::runtime_error("no view model");
    }
    // Counts only the switch commands, so other requests the module may have received do not
    // disturb the numbers the waits rely on.
    static int switchCommands(FakeModule& fake) {
        int count = 0;
        for (const ReceivedRequest& request : fake.rpc().received())
            if (parseJson(request.body)["method"] == "sw.set") ++count;
        return count;
    }
};

TEST_F(TileTapTest, ATapSwitchesTheOutputThroughTheHandlers) {
    FakeModule& fake = module(QStringLiteral("T1"), 51);
    // The reply confirms the command but carries no output state.
    fake.rpc().on(QStringLiteral("sw.set"), [](const Json&) { return Json::object({{"params", Json::object()}}); });
    const ModuleVM vm = pumpModule(QStringLiteral("T1"));
    ASSERT_EQ(vm.localStatus, WSReconnectStatus::connected);

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    IoStateUnknown* tile = DeviceCard::output(vm, *vm.getSwichById(0), 0, true);
    layout->addWidget(tile);
    window.resize(400, 120);
    window.show();
    DeviceCard* card = DeviceCard::of(tile);
    EXPECT_EQ(card->stateText(), QStringLiteral("Off"));

    // The tile must be pending as soon as the click returns. This is checked before the first
    // wait, since the waits let the command finish and free the tile again.
    QTest::mouseClick(card->card(), Qt::LeftButton, {}, card->card()->rect().center());
    EXPECT_TRUE(card->isPending());
    EXPECT_TRUE(DeviceCard::_tapPos.has_value()) << "the tap-down is kept for the long-press menu";
    ASSERT_TRUE(waitUntil([&fake] { return switchCommands(fake) == 1; }, 10s));
    ASSERT_TRUE(waitUntil([card] { return !card->isPending(); }, 10s));
    // Read only after the tile is free, when the switched state must already be in the store.
    EXPECT_EQ(runTask(StateDao::I().get(QStringLiteral("T1")), 10s).value().douts, 1);
    const Json sent = parseJson(fake.rpc().received().last().body);
    EXPECT_EQ(sent["params"]["state"], 1);

    // From the keyboard: Space and Enter on the focused tile switch it as a tap does.
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
        // Commands add up over the whole test, so each key is measured against the count just
        // before it. Waiting until the tile is free keeps the next key from arriving while a
        // command is still running.
        const int before = switchCommands(fake);
        card->card()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(card->card(), key);
        ASSERT_TRUE(waitUntil([&fake, before] { return switchCommands(fake) == before + 1; }, 10s)) << key;
        ASSERT_TRUE(waitUntil([card] { return !card->isPending(); }, 10s));
    }
}

}  // namespace detail_tile_tap_test
