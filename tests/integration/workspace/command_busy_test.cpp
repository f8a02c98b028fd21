// A command's busy state belongs to the command, not to the tile that sent it. For every kind of tile
// that switches an output or runs a scene: a press sends the command, a state push of the same module
// (another output, the uptime, a reading) arrives before the reply, and a second press sends nothing
// while the tile, built again or not, still shows the command on its way; the reply frees it. Pressing
// the same item on several screens sends one command too.

#include "../packets/packet_world.h"
#include "kept_notices.h"

#include "page_host.h"
#include "services/commands_in_flight.h"
#include "services/handlers.h"
#include "services/home_modules.h"
#include "shown_window.h"
#include "utils/app_notice.h"
#include "views/dashboard/dashboard_cards.h"
#include "views/dashboard/dashboard_items.h"
#include "views/dashboard/dashboard_parts.h"
#include "views/device_details/module_details_v2.h"
#include "views/home/components/device_card.h"
#include "views/home/components/scene_card.h"
#include "views/home/module_section_v.h"
#include "views/workspace/redesigned_output_tile.h"
#include "views/workspace/workspace_controls_v.h"
#include "wids/app_card.h"
#include "wids/io_state_unknown.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QTest>

namespace detail_command_busy_test {

using namespace packet_world;

// One kind of tile: the screen that shows it, how that screen takes a new module view (the screens
// that follow the refresh signal themselves take none), the tile on it, a press, and its busy look.
struct TileKind {
    const char* name;
    const char* method;  // what a press sends
    qint64 otherOutputs;   // the "douts" of a push that changes another output than the pressed one
    std::function<QWidget*(const ModuleVM&)> open;
    std::function<void(QWidget* screen, const ModuleVM&)> follow;
    std::function<QWidget*(QWidget* screen)> tile;
    std::function<void(QWidget* tile)> press;
    std::function<bool(QWidget* tile)> busy;
};

DeviceCard* outputCard(QWidget* screen, const QString& title) {
    for (DeviceCard* card : screen->findChildren<DeviceCard*>(QStringLiteral("outputTile")))
        if (card->title() == title && card->isVisibleTo(screen->window())) return card;
    return nullptr;
}

void click(DeviceCard* card) { QTest::mouseClick(card->card(), Qt::LeftButton, {}, card->card()->rect().center()); }

// The dashboard's tile of the module's item `type` `id`, in a box of its own.
QWidget* dashboardTile(const QString& type, const ModuleVM& vm, qint64 id) {
    const std::optional<_ResolvedDashboardItem> item =
        DashboardItems::_resolveRef(HomeModules::modules(), DashboardItemRef{type, vm.mid, id, std::nullopt});
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    if (item) layout->addWidget(new _DashboardItemTile(*item, {}));
    return box;
}

// As the dashboard does on the refresh signal: the item resolved again from the new module list.
void followDashboard(QWidget* screen) {
    auto* tile = screen->findChild<_DashboardItemTile*>();
    if (const std::optional<_ResolvedDashboardItem> item = DashboardItems::_resolveRef(HomeModules::modules(), tile->shown().ref))
        tile->setItem(*item);
}

QList<TileKind> tileKinds() {
    const auto workspace = [](const ModuleVM& vm) -> QWidget* { return new WorkspaceControlsV(vm); };
    const auto workspaceFollows = [](QWidget* screen, const ModuleVM& vm) { static_cast<WorkspaceControlsV*>(screen)->setModule(vm); };
    const auto modulePage = [](const ModuleVM& vm) -> QWidget* { return new ModuleDetailsV2(vm); };
    const auto followsItself = [](QWidget*, const ModuleVM&) {};
    const auto section = [](bool redesign) {
        return [redesign](const ModuleVM& vm) -> QWidget* { return new ModuleSectionV(vm, redesign); };
    };
    const auto sectionFollows = [](bool redesign) {
        return [redesign](QWidget* screen, const ModuleVM& vm) { static_cast<ModuleSectionV*>(screen)->setModule(vm, redesign); };
    };
    const auto pressCard = [](QWidget* tile) { click(static_cast<DeviceCard*>(tile)); };
    const auto cardBusy = [](QWidget* tile) { return static_cast<DeviceCard*>(tile)->isPending(); };
    return {
        {"workspace output tile", "sw.set", 4, workspace, workspaceFollows,
         [](QWidget* screen) -> QWidget* { return outputCard(screen, QStringLiteral("Pump")); }, pressCard, cardBusy},
        {"workspace scene chip", "scenes.run", 4, workspace, workspaceFollows,
         [](QWidget* screen) -> QWidget* {
             // A page drawn again keeps its old chips hidden until they are deleted.
             for (_SceneChip* chip : screen->findChildren<_SceneChip*>(QStringLiteral("workspace-scene-4")))
                 if (chip->isVisibleTo(screen->window())) return chip;
             return nullptr;
         },
         [](QWidget* tile) { QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center()); },
         [](QWidget* tile) { return static_cast<_SceneChip*>(tile)->isRunning(); }},
        {"module page tile", "sw.set", 1,
         [](const ModuleVM& vm) -> QWidget* {
             auto* page = new ModuleDetailsV2(vm);
             page->setGroupFilter(ModuleDetailsV2::kNoGroup);
             return page;
         },
         followsItself, [](QWidget* screen) -> QWidget* { return outputCard(screen, QStringLiteral("Lamp")); }, pressCard, cardBusy},
        {"module page scene card", "scenes.run", 4, modulePage, followsItself,
         [](QWidget* screen) -> QWidget* {
             for (WSceneCard* card : screen->findChildren<WSceneCard*>())
                 if (card->isVisibleTo(screen->window())) return card;
             return nullptr;
         },
         [](QWidget* tile) {
             AppCard* card = static_cast<WSceneCard*>(tile)->card();
             QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());
         },
         [](QWidget* tile) { return static_cast<WSceneCard*>(tile)->isBusy(); }},
        {"module page group tile", "sw.set", 4, modulePage, followsItself,
         [](QWidget* screen) -> QWidget* {
             const QList<QWidget*> tiles = static_cast<ModuleDetailsV2*>(screen)->groupTiles(1);
             return tiles.isEmpty() ? nullptr : DeviceCard::of(tiles.first());
         },
         pressCard, cardBusy},
        {"classic home tile", "sw.set", 1, section(false), sectionFollows(false),
         [](QWidget* screen) -> QWidget* { return outputCard(screen, QStringLiteral("Lamp")); }, pressCard, cardBusy},
        {"classic home redesigned tile", "sw.set", 1, section(true), sectionFollows(true),
         [](QWidget* screen) -> QWidget* { return screen->findChild<RedesignedOutputTile*>(); },
         [](QWidget* tile) {
             QWidget* face = static_cast<RedesignedOutputTile*>(tile)->veil()->child();
             QTest::mouseClick(face, Qt::LeftButton, {}, face->rect().center());
         },
         [](QWidget* tile) { return static_cast<RedesignedOutputTile*>(tile)->isBusy(); }},
        {"dashboard watering card pill", "sw.set", 4, [](const ModuleVM& vm) -> QWidget* { return new _WateringModuleCard(vm, {}, {}); },
         [](QWidget* screen, const ModuleVM& vm) { static_cast<_WateringModuleCard*>(screen)->setModule(vm); },
         [](QWidget* screen) -> QWidget* {
             // The card builds its content again for a new view of the module.
             for (_StatePill* pill : screen->findChildren<_StatePill*>())
                 if (pill->label() == QLatin1String("Pump") && pill->isVisibleTo(screen->window())) return pill;
             return nullptr;
         },
         [](QWidget* tile) { static_cast<_StatePill*>(tile)->tap(); },
         [](QWidget* tile) { return static_cast<_StatePill*>(tile)->isBusy(); }},
        {"dashboard output tile", "sw.set", 4, [](const ModuleVM& vm) { return dashboardTile(QStringLiteral("output"), vm, 0); },
         [](QWidget* screen, const ModuleVM&) { followDashboard(screen); },
         [](QWidget* screen) -> QWidget* { return screen->findChild<_DashboardItemTile*>(); },
         [](QWidget* tile) { static_cast<_DashboardItemTile*>(tile)->tap(); },
         [](QWidget* tile) { return static_cast<_DashboardItemTile*>(tile)->isBusy(); }},
        {"dashboard scene tile", "scenes.run", 4, [](const ModuleVM& vm) { return dashboardTile(QStringLiteral("scene"), vm, 4); },
         [](QWidget* screen, const ModuleVM&) { followDashboard(screen); },
         [](QWidget* screen) -> QWidget* { return screen->findChild<_DashboardItemTile*>(); },
         [](QWidget* tile) { static_cast<_DashboardItemTile*>(tile)->tap(); },
         [](QWidget* tile) { return static_cast<_DashboardItemTile*>(tile)->isBusy(); }},
    };
}

// The tile of `kind` shown on `screen` now shows its item busy, or idle; false while the screen shows
// no such tile (a page between two drawings).
bool shownBusy(const TileKind& kind, QWidget* screen) {
    QWidget* tile = kind.tile(screen);
    return tile && kind.busy(tile);
}
bool shownIdle(const TileKind& kind, QWidget* screen) {
    QWidget* tile = kind.tile(screen);
    return tile && !kind.busy(tile);
}

class CommandBusy : public PacketWorld {
protected:
    void SetUp() override {
        PacketWorld::SetUp();
        AppNotice::resetDuplicateGuard();
        AppNotice::messengerKey().install(&notices_);
    }
    void TearDown() override {
        windows_.clear();
        WorkspaceControlsV::workspaceGroupSelections().clear();
        AppNotice::messengerKey().install(nullptr);
        HomeModules::setModules({});
        PacketWorld::TearDown();
    }

    // A current module on its verified local road: "Pump" (0) in the group "Garden", "Lamp" (2) in
    // none, both off, and the scene 4 that switches the pump on.
    FakeModule& start(const QString& mid, int host) {
        FakeModule& fake = module(mid, host);
        fake.rpc().on(QStringLiteral("sw.set"), [](const Json& params) { return Json::object({{"result", "ok"}, {"params", params}}); });
        fake.rpc().on(QStringLiteral("scenes.run"), [](const Json&) { return Json::object({{"result", "ok"}}); });
        const std::string id = mid.toStdString();
        runTask(DataDao::I().upsertConfig(Json::object({{"t", "config"}, {"mid", id}, {"type", 20}, {"_c", 1}, {"nodeName", "Barn"},
                                                        {"v", "4.105+500"}, {"network", 1}}),
                                          ConfigTransport::local),
                10s);
        runTask(DataDao::I().set(Json::object({{"t", "douts"}, {"mid", id}, {"_c", 1},
                                               {"items", Json::array({Json::object({{"i", 0}, {"n", "Pump"}}), Json::object({{"i", 2}, {"n", "Lamp"}})})}})),
                10s);
        runTask(DataDao::I().set(Json::object({{"t", "scenes"}, {"mid", id}, {"_c", 1},
                                               {"items", Json::array({Json::object({{"i", 4}, {"n", "Evening"}, {"e", 1},
                                                                                    {"o", Json::array({Json::object({{"i", 0}, {"v", 1}})})}})})}})),
                10s);
        runTask(DataDao::I().set(Json::object({{"t", "groups"}, {"mid", id}, {"_c", 1},
                                               {"items", Json::array({Json::object({{"i", 1}, {"n", "Garden"},
                                                                                    {"items", Json::array({Json::object({{"i", 0}, {"t", 1}})})}})})}})),
                10s);
        storeState(mid, Json::object({{"douts", 0}, {"uptime", 100}, {"tmpr", 20.5}, {"uat", (clock_.now() - 1min).toIsoUtc().toStdString()}}));
        runTask(HomeModules::rebuild(), 10s);
        return fake;
    }

    QWidget* show(QWidget* screen) {
        windows_.push_back(shownWindow(screen, 900, 900));
        QCoreApplication::processEvents();
        return screen;
    }

    // A push of the same module: another output's state, a new uptime and temperature.
    void pushOfTheSameModule(const QString& mid, int host, qint64 douts, const TileKind& kind, QWidget* screen) {
        receiveLocal(Json::object({{"method", "NotifyStatus"}, {"params", Json::object({{"mid", mid.toStdString()}, {"douts", douts},
                                                                                       {"uptime", 160}, {"tmpr", 21.5}})}}),
                     host);
        runTask(HomeModules::afterPacket(), 10s);
        kind.follow(screen, vmOf(mid));  // as the screen's owner does on the refresh signal
        drain();
    }

    KeptNotices notices_;
    std::vector<std::unique_ptr<QWidget>> windows_;
};

TEST_F(CommandBusy, APushOfTheSameModuleKeepsTheItemBusyAndASecondPressSendsNothing) {
    const QList<TileKind> kinds = tileKinds();
    for (int row = 0; row < kinds.size(); ++row) {
        const TileKind& kind = kinds.at(row);
        SCOPED_TRACE(kind.name);
        // A module of its own per row, so that no row sees another's state.
        const QString mid = QStringLiteral("B%1").arg(row);
        const int host = 90 + row;
        FakeModule& fake = start(mid, host);
        QWidget* screen = show(kind.open(vmOf(mid)));
        QWidget* tile = kind.tile(screen);
        ASSERT_TRUE(tile);
        fake.local().setSilent(true);  // the module takes its time to answer
        kind.press(tile);
        ASSERT_TRUE(waitUntil([&] { return fake.local().heldRequests() == 1; }, 10s));
        EXPECT_TRUE(kind.busy(tile));

        pushOfTheSameModule(mid, host, kind.otherOutputs, kind, screen);
        tile = kind.tile(screen);  // the same tile, or one built again for the same item
        ASSERT_TRUE(tile);
        EXPECT_TRUE(kind.busy(tile)) << "the command is still on its way";
        kind.press(tile);
        drain();
        EXPECT_EQ(fake.local().heldRequests(), 1) << "a press on a busy item sends nothing";

        fake.local().setSilent(false);
        fake.local().answerHeld();
        ASSERT_TRUE(waitUntil([&] { return shownIdle(kind, screen); }, 10s)) << "the reply frees the item";
        drain();
        EXPECT_EQ(fake.rpc().receivedParams(kind.method).size(), 1);
        EXPECT_TRUE(CommandsInFlight::I().items().isEmpty());
        windows_.clear();
    }
}

// The pump, the lamp and the scene, each on several screens at once: whichever tile is pressed while
// the command travels, the module gets one command, and every tile of the item shows it until the reply.
TEST_F(CommandBusy, TheSameItemPressedOnEveryScreenSendsOneCommand) {
    const QString mid = QStringLiteral("C1");
    FakeModule& fake = start(mid, 120);
    const QList<TileKind> kinds = tileKinds();
    const auto kind = [&kinds](const char* name) {
        return *std::find_if(kinds.begin(), kinds.end(), [name](const TileKind& k) { return qstrcmp(k.name, name) == 0; });
    };
    const QList<std::pair<const char*, QList<const char*>>> cases = {
        {"sw.set", {"workspace output tile", "module page group tile", "dashboard output tile"}},
        {"sw.set", {"module page tile", "classic home tile", "classic home redesigned tile"}},
        {"scenes.run", {"workspace scene chip", "module page scene card", "dashboard scene tile"}}};
    int sent = 0;
    for (const auto& [method, names] : cases) {
        SCOPED_TRACE(method);
        QList<std::pair<TileKind, QWidget*>> shown;
        for (const char* name : names) shown.append({kind(name), show(kind(name).open(vmOf(mid)))});
        fake.local().setSilent(true);
        for (const auto& [tileKind, screen] : shown) {
            QWidget* tile = tileKind.tile(screen);
            ASSERT_TRUE(tile) << tileKind.name;
            tileKind.press(tile);
        }
        ASSERT_TRUE(waitUntil([&] { return fake.local().heldRequests() >= 1; }, 10s));
        drain();
        EXPECT_EQ(fake.local().heldRequests(), 1);
        for (const auto& [tileKind, screen] : shown) EXPECT_TRUE(shownBusy(tileKind, screen)) << tileKind.name;

        fake.local().setSilent(false);
        fake.local().answerHeld();
        for (const auto& [tileKind, screen] : shown)
            EXPECT_TRUE(waitUntil([&] { return shownIdle(tileKind, screen); }, 10s)) << tileKind.name;
        drain();
        if (qstrcmp(method, "sw.set") == 0) ++sent;
        EXPECT_EQ(fake.rpc().receivedParams(method).size(), qstrcmp(method, "sw.set") == 0 ? sent : 1);
        windows_.clear();
    }
}

// The controls page and the module page keep their tiles through a push of values (another output,
// the uptime, a reading) and show the new ones in place; a new output is a new row and draws the page
// again.
TEST_F(CommandBusy, APushOfValuesKeepsTheTilesAndANewRowDrawsThePageAgain) {
    const QList<TileKind> kinds = tileKinds();
    for (const char* name : {"workspace output tile", "module page group tile"}) {
        SCOPED_TRACE(name);
        const TileKind& kind = *std::find_if(kinds.begin(), kinds.end(), [name](const TileKind& k) { return qstrcmp(k.name, name) == 0; });
        const QString mid = QStringLiteral("D") + QString::fromLatin1(name).left(1);
        const int host = qstrcmp(name, "workspace output tile") == 0 ? 130 : 131;
        start(mid, host);
        QWidget* screen = show(kind.open(vmOf(mid)));
        const QPointer<DeviceCard> pump = static_cast<DeviceCard*>(kind.tile(screen));
        ASSERT_TRUE(pump);
        EXPECT_FALSE(pump->isOn());
        pump->card()->setFocus(Qt::TabFocusReason);

        pushOfTheSameModule(mid, host, 5, kind, screen);  // the pump and the lamp on, a new uptime and reading
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(pump) << "the same tile";
        EXPECT_EQ(kind.tile(screen), pump.data());
        EXPECT_TRUE(pump->isOn());
        EXPECT_TRUE(pump->card()->hasFocus());

        runTask(DataDao::I().set(Json::object({{"t", "douts"}, {"mid", mid.toStdString()}, {"_c", 2},
                                               {"items", Json::array({Json::object({{"i", 0}, {"n", "Pump"}}), Json::object({{"i", 2}, {"n", "Lamp"}}),
                                                                      Json::object({{"i", 3}, {"n", "Fan"}})})}})),
                10s);
        runTask(HomeModules::afterPacket(), 10s);
        kind.follow(screen, vmOf(mid));
        drain();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(pump) << "a new row draws the page again";
        EXPECT_TRUE(kind.tile(screen));
        windows_.clear();
    }
}

// A long press is taken while a tap's switch travels: on every output tile the timed command chosen
// then (its menu entry, then a duration) is sent, and the output stays busy until both replies.
TEST_F(CommandBusy, ATimedCommandChosenWhileATapsSwitchTravelsIsSent) {
    PageHost host(400, 300);  // the long-press menu opens over the root window
    Handlers::setDurationPicker([](std::chrono::seconds) -> Task<std::optional<std::chrono::seconds>> { co_return std::chrono::seconds(90); });
    const QList<TileKind> kinds = tileKinds();
    int row = 0;
    for (const char* name : {"classic home tile", "workspace output tile", "classic home redesigned tile"}) {
        SCOPED_TRACE(name);
        const TileKind& kind = *std::find_if(kinds.begin(), kinds.end(), [name](const TileKind& k) { return qstrcmp(k.name, name) == 0; });
        const QString mid = QStringLiteral("T%1").arg(row);
        FakeModule& fake = start(mid, 140 + row++);
        QWidget* screen = show(kind.open(vmOf(mid)));
        QWidget* tile = kind.tile(screen);
        ASSERT_TRUE(tile);
        fake.local().setSilent(true);
        kind.press(tile);
        ASSERT_TRUE(waitUntil([&] { return fake.local().heldRequests() == 1; }, 10s));
        ASSERT_TRUE(kind.busy(tile));

        // The long press (on the redesigned tile a right click, its long press too).
        auto* card = qobject_cast<DeviceCard*>(tile);
        if (card) {
            card->longPress();
        } else {
            QWidget* face = static_cast<RedesignedOutputTile*>(tile)->veil()->child();
            QContextMenuEvent longPress(QContextMenuEvent::Mouse, face->rect().center(), face->mapToGlobal(face->rect().center()));
            QApplication::sendEvent(face, &longPress);
        }
        if (card) {
            QMenu* menu = nullptr;
            ASSERT_TRUE(waitUntil([&] { return (menu = host.findChild<QMenu*>(QStringLiteral("popupMenu"))) && menu->isVisible(); }, 10s));
            ASSERT_EQ(menu->actions().first()->text(), QStringLiteral("Timed Command"));
            menu->actions().first()->trigger();
            menu->hide();
        }
        ASSERT_TRUE(waitUntil([&] { return fake.local().heldRequests() == 2; }, 10s)) << "the timed command is sent";
        fake.local().setSilent(false);
        fake.local().answerHeld();
        ASSERT_TRUE(waitUntil([&] { return shownIdle(kind, screen); }, 10s));
        const QList<Json> sent = fake.rpc().receivedParams("sw.set");
        ASSERT_EQ(sent.size(), 2);
        EXPECT_FALSE(sent.at(0).contains("dur"));
        EXPECT_EQ(sent.at(1).value("id", Json()), sent.at(0).value("id", Json()));
        EXPECT_EQ(sent.at(1).value("state", Json()), Json(1));
        EXPECT_EQ(sent.at(1).value("dur", Json()), Json(90));
        EXPECT_TRUE(CommandsInFlight::I().items().isEmpty());
        windows_.clear();
    }
    Handlers::setDurationPicker({});
}

// No reply: the item is free again after 10 s of the app clock; the late end of that first command
// does not free the item that a new press holds by then.
TEST_F(CommandBusy, AnItemIsFreeAfter10sAndTheLateEndOfItsCommandLeavesANewOneBusy) {
    const CommandsInFlight::Item pump{QStringLiteral("C2"), CommandsInFlight::Kind::output, 0};
    int changes = 0;
    QObject::connect(&CommandsInFlight::I(), &CommandsInFlight::changed, [&changes] { ++changes; });
    CommandsInFlight::Hold first = CommandsInFlight::I().begin(pump);
    ASSERT_TRUE(first);
    EXPECT_FALSE(CommandsInFlight::I().begin(pump)) << "a second command of a busy item is refused";
    EXPECT_TRUE(CommandsInFlight::I().begin({QStringLiteral("C2"), CommandsInFlight::Kind::scene, 0})) << "another item is not";
    clock_.advance(9900ms);
    EXPECT_TRUE(CommandsInFlight::busy(pump));
    clock_.advance(200ms);
    EXPECT_FALSE(CommandsInFlight::busy(pump)) << "free after 10 s";

    CommandsInFlight::Hold second = CommandsInFlight::I().begin(pump);
    ASSERT_TRUE(second);
    first.end();  // the first command's reply comes late
    EXPECT_TRUE(CommandsInFlight::busy(pump)) << "the new command is still on its way";
    second.end();
    EXPECT_FALSE(CommandsInFlight::busy(pump));
    EXPECT_EQ(changes, 6);  // pump on, scene on and off, pump off at 10 s, on and off again

    // A command that joins a busy item keeps it busy until its own end, whichever ends first.
    CommandsInFlight::Hold tap = CommandsInFlight::I().begin(pump);
    CommandsInFlight::Hold timed = CommandsInFlight::I().join(pump);
    ASSERT_TRUE(timed);
    tap.end();
    EXPECT_TRUE(CommandsInFlight::busy(pump));
    clock_.advance(10100ms);
    EXPECT_FALSE(CommandsInFlight::busy(pump)) << "each command frees the item after 10 s";
    timed.end();
    EXPECT_EQ(changes, 8);
}

}  // namespace detail_command_busy_test
