// The dashboard with the real hub and FakeModules on loopback: a module's local link coming up turns
// its tiles and alerts reachable without the dashboard being rebuilt, an unreachable tile ignores
// taps (a module tile still opens the module), a tile switches an output on the FakeModule through
// the command handlers, and in the classic home a packet for one module redraws that module's tiles
// alone.

#include "dashboard_world.h"

#include "fake_module.h"
#include "views/dashboard/dashboard_cards.h"
#include "recorded_module_pages.h"
#include "services/local_auth_service.h"
#include "services/ws/local_link_records.h"
#include "wids/app_card.h"

namespace detail_dashboard_live_test {

using namespace dashboard_world;

// Runs the dashboard against the hub while fake modules listen on loopback, and checks that a
// change travels from the hub to widgets already on screen. One test takes a module from
// unreachable to linked and then switches its output by a tap; the other pushes a state packet
// through the cloud socket and counts redraws and builds. Modules and preferences are stored
// before the page opens, and a fake is started before linkUp. Widget pointers are kept across the
// change on purpose: that they are still the same ones is part of what is tested.
class DashboardLiveTest : public DashboardWorld {
protected:
    void SetUp() override {
        DashboardWorld::SetUp();
        // The registry may already hold the service when a test starts; it is then left as it is.
        if (!Registry::isRegistered<LocalAuthService>()) Registry::put(std::make_unique<LocalAuthService>());
        // From here on, opening a module page adds its mid to openedPages_.
        recordModulePages(openedPages_);
    }
    void TearDown() override {
        // The hub's links are closed before the fakes they lead to are destroyed, and the short
        // settle lets the events of closing run. The page hooks are cleared because they write to
        // openedPages_, a member that goes away with the fixture.
        runTask(WsHub::I().closeLocal(), 5s);
        settle(50ms);
        fakes_.clear();
        Handlers::setModulePages({});
        DashboardWorld::TearDown();
    }
    static QString address(int n) { return QStringLiteral("127.0.0.%1").arg(n); }
    // The fixture keeps ownership. The returned reference stays good when more fakes are added,
    // since a growing vector moves its unique_ptrs and not the modules.
    FakeModule& fake(const QString& id, int n) {
        fakes_.push_back(std::make_unique<FakeModule>(id));
        fakes_.back()->start(address(n), 80);
        return *fakes_.back();
    }
    // The module is accepted and seen on the LAN at 127.0.0.<n>, and the hub links it, as discovery
    // makes it do.
    void linkUp(const QString& mid, int n) {
        // One instant from the fixture's clock serves for the sighting and the lease, so neither
        // looks older than the other.
        const Instant now = clock_.now();
        WsListEntry entry;
        entry.mid = mid;
        entry.ip = address(n);
        entry.detection = Detection::mdns;
        entry.show = true;
        entry.firstSeen = now;
        entry.lastUpdated = now;
        entry.lastMdnsSeen = now;
        // The device and the lease on its address are both entered before _reconcile runs, as that
        // is the step that brings up the link; it gets 10 s to finish.
        WsHub::I().testing_putDevice(entry);
        WsHub::I()._recordLocalIpLeaseLocked(address(n), mid, _LocalIpLeaseSource::mdns, now);
        runTask(WsHub::I()._reconcile(), 10s);
    }
    // Counts the sw.set requests alone, so that other requests the hub may send over the link do
    // not disturb the tests.
    static int switchCommands(FakeModule& module) {
        int count = 0;
        for (const ReceivedRequest& request : module.rpc().received())
            if (parseJson(request.body)["method"] == "sw.set") ++count;
        return count;
    }

    std::vector<std::unique_ptr<FakeModule>> fakes_;
    QStringList openedPages_;
};

TEST_F(DashboardLiveTest, ALinkComingUpMakesTilesAndAlertsReachableWithoutARebuild) {
    FakeModule& kitchen = fake(QStringLiteral("K1"), 41);
    // Answers sw.set with empty params, so that the command sent by the tap can complete.
    kitchen.rpc().on(QStringLiteral("sw.set"), [](const Json&) { return Json::object({{"params", Json::object()}}); });
    StoredModule stored{QStringLiteral("K1"), QStringLiteral("Kitchen")};
    stored.douts = Json::array({item(0, "Lamp")});
    stored.dp = 2;  // a water card too, whose header follows the module
    store(stored);
    // The order matters: the output becomes tiles[0] and the module tiles[1] below.
    writePrefs(Json::object({{"favorites", Json::array({Json::object({{"type", "output"}, {"mid", "K1"}, {"id", 0}}),
                                                        Json::object({{"type", "module"}, {"mid", "K1"}})})}}));
    open(modules());

    const QList<_DashboardItemTile*> tiles = tilesOf(QStringLiteral("favorites"));
    ASSERT_EQ(tiles.size(), 2);
    _DashboardItemTile* lamp = tiles[0];
    _DashboardItemTile* module = tiles[1];
    EXPECT_EQ(lamp->statusText(), QStringLiteral("Unreachable"));
    EXPECT_TRUE(lamp->showsUnreachableBadge());
    EXPECT_EQ(lamp->findChild<AppCard*>()->toolTip(), QStringLiteral("Kitchen is unreachable"));
    EXPECT_EQ(module->statusText(), QStringLiteral("Unreachable"));
    auto* pill = dashboard_->sectionWidget(QStringLiteral("water"))->findChild<_StatePill*>(QStringLiteral("dashboardReachabilityPill"));
    ASSERT_NE(pill, nullptr);
    EXPECT_EQ(pill->label(), QStringLiteral("Unreachable"));
    auto* alerts = dashboard_->sectionWidget(QStringLiteral("alerts"))->findChild<_ReactiveDashboardAlerts*>();
    ASSERT_EQ(alerts->alerts().size(), 1);
    EXPECT_EQ(alerts->alerts().first().title, QStringLiteral("Kitchen is unreachable"));

    // While unreachable a tap does nothing, except on the module's own tile.
    lamp->tap();
    // A command that must not come cannot be waited for, so one is simply given time to arrive
    // before the count is read.
    settle(100ms);
    EXPECT_EQ(switchCommands(kitchen), 0);
    module->tap();
    ASSERT_TRUE(waitUntil([this] { return openedPages_ == QStringList({"K1"}); }, 5s));

    linkUp(QStringLiteral("K1"), 41);
    // The hub is awaited first and the tile second. If the second wait fails, the link is up and
    // it is the dashboard that did not follow.
    ASSERT_TRUE(waitUntil([] { return WsHub::I().phoneDirectConnectionStateFor(QStringLiteral("K1")) == PhoneDirectConnectionState::connected; }));
    // No output bit was stored, so once the module is reachable the tile goes from "Unreachable"
    // to the stored state, "Off".
    ASSERT_TRUE(waitUntil([lamp] { return lamp->statusText() == QStringLiteral("Off"); }, 5s));
    EXPECT_FALSE(lamp->showsUnreachableBadge());
    EXPECT_EQ(module->statusText(), QStringLiteral("Online"));
    EXPECT_TRUE(module->shown().active);
    EXPECT_EQ(pill->label(), QStringLiteral("Online"));
    EXPECT_TRUE(pill->isActive());
    EXPECT_TRUE(alerts->alerts().isEmpty());
    EXPECT_FALSE(alerts->isVisible()) << "no alert left: the section takes no space";
    EXPECT_EQ(tilesOf(QStringLiteral("favorites")), tiles) << "the same tiles";

    // With the module's view read again (as the home does after its next packet), a tap switches the
    // output on the module through the handlers; the tile is handed the new view, not replaced.
    setModules(modules());
    ASSERT_EQ(tilesOf(QStringLiteral("favorites")).first(), lamp);
    lamp->tap();
    ASSERT_TRUE(waitUntil([&kitchen] { return switchCommands(kitchen) == 1; }, 10s));
    // The lamp was off, so the tap asks for the opposite state, 1.
    EXPECT_EQ(parseJson(kitchen.rpc().received().last().body)["params"]["state"], 1);
    // Bit 0 of douts is output 0, so 1 means the lamp is on. The stored state is polled, as it may
    // change later than the request arrives.
    ASSERT_TRUE(waitUntil([] { return runTask(StateDao::I().get(QStringLiteral("K1")), 10s).value().douts == 1; }, 10s));
}

TEST_F(DashboardLiveTest, APacketForOneModuleRedrawsOnlyItsTilesInTheHome) {
    for (const char* mid : {"A1", "B1"}) {
        StoredModule m{QString::fromLatin1(mid), QString::fromLatin1(mid) + QStringLiteral(" room")};
        m.dp = 4 | 8;  // a watering card beside the home-control tile
        m.douts = Json::array({item(0, "Lamp")});
        store(m);
    }
    // Set before the home opens. In this mode the home's dashboard is a HomeDashboardV, which the
    // wait below confirms.
    setAppState(Json::object({{"home_ui_mode", 1}}));
    HomeView* home = HomeWorld::open(1280);
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<HomeDashboardV*>(home->dashboard()) != nullptr; }, 10s));
    // The packet will come through the cloud's user socket, so the hub must be connected to the
    // backend before it is pushed.
    ASSERT_TRUE(waitUntil([] { return WsHub::I().isBackendConnected(); }, 10s));
    auto* dashboard = qobject_cast<HomeDashboardV*>(home->dashboard());
    // The home made this dashboard, not the fixture's own open, so it is handed to the fixture
    // before tilesOf is used.
    dashboard_ = dashboard;
    auto findTile = [this](const QString& mid) -> _DashboardItemTile* {
        for (_DashboardItemTile* tile : tilesOf(QStringLiteral("controls")))
            if (tile->shown().ref.mid == mid) return tile;
        return nullptr;
    };
    ASSERT_TRUE(waitUntil([&] { return findTile(QStringLiteral("A1")) && findTile(QStringLiteral("B1")); }, 10s));
    _DashboardItemTile* a = findTile(QStringLiteral("A1"));
    _DashboardItemTile* b = findTile(QStringLiteral("B1"));
    auto findCard = [dashboard](const QString& mid) -> _DashboardModuleCard* {
        for (auto* card : dashboard->sectionWidget(QStringLiteral("watering"))->findChildren<_DashboardModuleCard*>())
            if (card->module().mid == mid) return card;
        return nullptr;
    };
    ASSERT_TRUE(waitUntil([&] { return findCard(QStringLiteral("A1")) && findCard(QStringLiteral("B1")); }, 10s));
    _DashboardModuleCard* aCard = findCard(QStringLiteral("A1"));
    _DashboardModuleCard* bCard = findCard(QStringLiteral("B1"));
    // The counts are taken once both tiles and both cards exist, so what they gain later comes
    // after the page was built.
    const int aDraws = a->redraws();
    const int bDraws = b->redraws();
    const int aCardBuilds = aCard->builds();
    const int bCardBuilds = bCard->builds();
    const int fullBuilds = dashboard->fullBuilds();

    // Sets output bit 0 of A1 alone; B1 is not mentioned, so nothing of it may be drawn again.
    cloud_.userSocket().pushV2(QStringLiteral("A1"), Json::object({{"t", "state"}, {"douts", 1}, {"uat", clock_.now().toIsoUtc().toStdString()}}));
    // Waiting for A1's tile first shows that the packet has gone through. Without it the checks
    // that B1 is unchanged could pass simply because nothing had happened yet.
    ASSERT_TRUE(waitUntil([a] { return a->shown().status == QStringLiteral("On"); }, 10s));
    EXPECT_EQ(home->dashboard(), dashboard) << "the home keeps its dashboard";
    EXPECT_EQ(findTile(QStringLiteral("A1")), a);
    EXPECT_EQ(findTile(QStringLiteral("B1")), b);
    EXPECT_GT(a->redraws(), aDraws);
    EXPECT_EQ(b->redraws(), bDraws) << "the other module's tile is not drawn again";
    EXPECT_EQ(findCard(QStringLiteral("A1")), aCard);
    EXPECT_EQ(findCard(QStringLiteral("B1")), bCard);
    EXPECT_EQ(aCard->builds(), aCardBuilds) << "the card shows the new state in the pill it has";
    // The card may show the state later than the tile does, so its pill gets a wait of its own. It
    // is found by label, since the card's header has a pill too.
    EXPECT_TRUE(waitUntil([aCard] {
        for (auto* pill : aCard->findChildren<_StatePill*>())
            if (pill->label() == QStringLiteral("Lamp")) return pill->isActive();
        return false;
    }, 5s));
    EXPECT_EQ(bCard->builds(), bCardBuilds);
    EXPECT_EQ(dashboard->fullBuilds(), fullBuilds) << "the other modules' items are not resolved again";
}

}  // namespace detail_dashboard_live_test
