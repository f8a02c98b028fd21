// The controls page on the command road: a tap on an output tile sends "sw.set" with the opposite
// state, once while busy; a locked output sends nothing; a scene chip sends "scenes.run" once. First
// over the module's verified local HTTP, then through the cloud with no local route.

#include "../packets/packet_world.h"
#include "kept_notices.h"

#include "l10n/app_localizations.h"
#include "services/home_modules.h"
#include "shown_window.h"
#include "utils/app_notice.h"
#include "views/home/components/device_card.h"
#include "views/workspace/workspace_controls_v.h"
#include "views/workspace/workspace_components.h"
#include "views/workspace/workspace_shell.h"
#include "wids/app_card.h"
#include "wids/elided_label.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QPointingDevice>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QTest>

namespace detail_workspace_controls_test {

using namespace packet_world;

class WorkspaceControls : public PacketWorld {
protected:
    void SetUp() override {
        PacketWorld::SetUp();
        AppNotice::resetDuplicateGuard();
        AppNotice::messengerKey().install(&notices_);
    }
    void TearDown() override {
        window_.reset();
        WorkspaceControlsV::workspaceGroupSelections().clear();
        AppNotice::messengerKey().install(nullptr);
        installAppLanguage(QStringLiteral("en"));
        HomeModules::setModules({});
        PacketWorld::TearDown();
    }

    // A current module: "Pump" (0, off), "Lamp" (2, on) and "Gate" (3, locked); the scene 4.
    // `network` 2: the module is reachable through the cloud as well.
    ModuleVM stored(const QString& mid, int network = 1) {
        const std::string id = mid.toStdString();
        runTask(DataDao::I().upsertConfig(Json::object({{"t", "config"}, {"mid", id}, {"type", 20}, {"_c", 1}, {"nodeName", "Barn"},
                                                        {"v", "4.105+500"}, {"network", network}}),
                                          ConfigTransport::local),
                10s);
        runTask(DataDao::I().set(Json::object({{"t", "douts"}, {"mid", id}, {"_c", 1},
                                               {"items", Json::array({Json::object({{"i", 0}, {"n", "Pump"}}), Json::object({{"i", 2}, {"n", "Lamp"}}),
                                                                      Json::object({{"i", 3}, {"n", "Gate"}, {"ul", 1}})})}})),
                10s);
        runTask(DataDao::I().set(Json::object({{"t", "scenes"}, {"mid", id}, {"_c", 1},
                                               {"items", Json::array({Json::object({{"i", 4}, {"n", "Evening"}, {"e", 1}, {"o", Json::array()}})})}})),
                10s);
        storeState(mid, Json::object({{"douts", 4}, {"uat", (clock_.now() - 1min).toIsoUtc().toStdString()}}));
        return vmOf(mid);
    }

    WorkspaceControlsV* show(const ModuleVM& vm) {
        auto* page = new WorkspaceControlsV(vm);
        window_ = shownWindow(page, 800, 900);
        QCoreApplication::processEvents();
        return page;
    }
    DeviceCard* tile(qint64 id) {
        auto* wrapped = window_->findChild<QWidget*>(QStringLiteral("workspace-output-") + QString::number(id));
        return wrapped ? DeviceCard::of(wrapped) : nullptr;
    }
    // The requests of `method` the cloud carried to the module.
    QList<Json> viaCloud(const char* method) const {
        QList<Json> found;
        for (const Json& payload : remote_.sent)
            if (payload.value("method", std::string()) == method) found.append(payload.value("params", Json()));
        return found;
    }

    // "id->state" of a switch request.
    static std::string switched(const Json& params) {
        return std::to_string(params.value("id", -1)) + "->" + std::to_string(params.value("state", -1));
    }

    KeptNotices notices_;
    std::unique_ptr<QWidget> window_;
};

TEST_F(WorkspaceControls, OverLocalHttpATapSwitchesOnceWhileBusyAndALockedOutputSendsNothing) {
    FakeModule& fake = module(QStringLiteral("W1"), 81);
    fake.rpc().on(QStringLiteral("sw.set"), [](const Json& params) { return Json::object({{"result", "ok"}, {"params", params}}); });
    fake.rpc().on(QStringLiteral("scenes.run"), [](const Json&) { return Json::object({{"result", "ok"}}); });
    show(stored(QStringLiteral("W1")));

    DeviceCard* pump = tile(0);
    DeviceCard* lamp = tile(2);
    ASSERT_TRUE(pump && lamp);
    pump->tap();
    pump->tap();  // busy: nothing more
    ASSERT_TRUE(waitUntil([&] { return !fake.rpc().receivedParams("sw.set").isEmpty(); }, 10s));
    drain();
    ASSERT_EQ(fake.rpc().receivedParams("sw.set").size(), 1);
    EXPECT_EQ(switched(fake.rpc().receivedParams("sw.set")[0]), "0->1");
    // The tile may be gone with the rebuilt page; the lamp of the first drawing is asked through the page again.
    DeviceCard* lampNow = tile(2);
    ASSERT_TRUE(lampNow);
    lampNow->tap();
    ASSERT_TRUE(waitUntil([&] { return fake.rpc().receivedParams("sw.set").size() == 2; }, 10s));
    EXPECT_EQ(switched(fake.rpc().receivedParams("sw.set")[1]), "2->0");

    for (const char* language : {"en", "fa", "de", "ar"}) {
        installAppLanguage(QString::fromLatin1(language));
        show(vmOf(QStringLiteral("W1")));
        DeviceCard* gate = tile(3);
        ASSERT_TRUE(gate) << language;
        EXPECT_EQ(gate->stateText(), QStringLiteral("Locked")) << language;
        gate->tap();
    }
    drain();
    EXPECT_EQ(fake.rpc().receivedParams("sw.set").size(), 2) << "a locked output sends nothing";

    auto* chip = window_->findChild<_SceneChip*>(QStringLiteral("workspace-scene-4"));
    ASSERT_TRUE(chip);
    chip->_run();
    chip->_run();
    ASSERT_TRUE(waitUntil([&] { return !fake.rpc().receivedParams("scenes.run").isEmpty(); }, 10s));
    drain();
    EXPECT_EQ(fake.rpc().receivedParams("scenes.run").size(), 1);
    EXPECT_EQ(fake.rpc().receivedParams("scenes.run")[0]["i"], 4);
}

TEST_F(WorkspaceControls, ThroughTheCloudWithoutALocalRouteBusyEndsAfter10s) {
    module(QStringLiteral("W2"), 82, false);  // on the LAN, never verified: no local road
    cloudConnected();
    // The cloud carries the request and the module never answers.
    RoutingWorld::cloud_.userSocket().setModuleResponder([this](const Json& envelope) -> std::optional<Json> {
        remote_.sent.append(envelope.value("payload", Json()));
        return std::nullopt;
    });
    show(stored(QStringLiteral("W2"), 2));
    DeviceCard* pump = tile(0);
    ASSERT_TRUE(pump);
    pump->tap();
    ASSERT_TRUE(waitUntil([&] { return viaCloud("sw.set").size() == 1; }, 10s));
    EXPECT_EQ(switched(viaCloud("sw.set")[0]), "0->1");
    EXPECT_TRUE(pump->isPending());
    pump->tap();
    clock_.advance(9900ms);
    EXPECT_TRUE(pump->isPending());
    clock_.advance(200ms);
    EXPECT_TRUE(waitUntil([&] { return !pump->isPending(); }, 5s)) << "busy ends after 10 s";
    EXPECT_EQ(viaCloud("sw.set").size(), 1) << "the tap while busy sent nothing";

    auto* chip = window_->findChild<_SceneChip*>(QStringLiteral("workspace-scene-4"));
    ASSERT_TRUE(chip);
    chip->_run();
    chip->_run();
    ASSERT_TRUE(waitUntil([&] { return viaCloud("scenes.run").size() == 1; }, 10s));
    clock_.advance(11s);
    drain();
    EXPECT_EQ(viaCloud("scenes.run").size(), 1);
}

// The workspace hands its page the module again after every packet of any module. A packet of another
// module while an output's command is on its way keeps the same tile, still busy: a second tap sends
// nothing.
TEST_F(WorkspaceControls, APacketOfAnotherModuleKeepsTheBusyTileAndASecondTapSendsNothing) {
    FakeModule& fake = module(QStringLiteral("W3"), 83);
    fake.rpc().on(QStringLiteral("sw.set"), [](const Json& params) { return Json::object({{"result", "ok"}, {"params", params}}); });
    module(QStringLiteral("W4"), 84);
    stored(QStringLiteral("W4"));
    WorkspaceControlsV* page = show(stored(QStringLiteral("W3")));
    DeviceCard* pump = tile(0);
    ASSERT_TRUE(pump);
    fake.local().setSilent(true);  // the module takes its time to answer
    pump->tap();
    ASSERT_TRUE(waitUntil([&] { return fake.local().heldRequests() == 1; }, 10s));

    receiveLocal(Json::object({{"method", "NotifyStatus"}, {"params", Json::object({{"mid", "W4"}, {"douts", 1}})}}), 84);
    runTask(HomeModules::afterPacket(), 10s);
    page->setModule(vmOf(QStringLiteral("W3")));  // as the workspace does on the refresh signal
    drain();

    EXPECT_EQ(tile(0), pump) << "the same tile";
    EXPECT_TRUE(pump->isPending());
    pump->tap();
    drain();
    EXPECT_EQ(fake.local().heldRequests(), 1);
    fake.local().setSilent(false);
    fake.local().answerHeld();
    ASSERT_TRUE(waitUntil([&] { return !pump->isPending(); }, 10s));
    drain();
    EXPECT_EQ(fake.rpc().receivedParams("sw.set").size(), 1) << "the second tap sent nothing";
}

// A new language reaches the page it has: the focused tile stays the same widget with the focus,
// and the section titles and the tiles' states read in the new language.
TEST_F(WorkspaceControls, ANewLanguageShowsItsTextsInTheTilesThePageHas) {
    module(QStringLiteral("W5"), 85);
    WorkspaceControlsV* page = show(stored(QStringLiteral("W5")));
    const QPointer<DeviceCard> pump = tile(0);
    ASSERT_TRUE(pump);
    window_->activateWindow();
    pump->setFocus(Qt::TabFocusReason);
    const auto titles = [&] {
        QStringList texts;
        for (ElidedLabel* label : page->findChildren<ElidedLabel*>(QStringLiteral("workspace-section-title"))) texts << label->text();
        return texts;
    };
    EXPECT_EQ(titles(), (QStringList{"Scenes", "Outputs"}));
    EXPECT_EQ(pump->stateText(), QStringLiteral("Off"));

    installAppLanguage(QStringLiteral("de"));
    drain();
    ASSERT_EQ(tile(0), pump.data()) << "the same tile";
    EXPECT_TRUE(pump->hasFocus());
    EXPECT_EQ(titles(), (QStringList{"Szenen", "Ausgänge"}));
    EXPECT_EQ(pump->stateText(), QStringLiteral("Aus"));
}

// Mouse drags over the controls page in its scrolling frame, with real QTest events: a drag past the
// drag distance scrolls the page (or, sideways over the scene chips, their strip) and clicks nothing it
// began on, whether or not the press had reached the tile yet; a press that moves less is a click, and
// the module receives its switch at once. A finger's drag scrolls the page too.
TEST_F(WorkspaceControls, AMouseDragScrollsThePageOrTheChipStripAndOnlyAClickSwitches) {
    FakeModule& fake = module(QStringLiteral("W5"), 85);
    fake.rpc().on(QStringLiteral("sw.set"), [](const Json& params) { return Json::object({{"result", "ok"}, {"params", params}}); });
    fake.rpc().on(QStringLiteral("scenes.run"), [](const Json&) { return Json::object({{"result", "ok"}}); });
    stored(QStringLiteral("W5"));
    Json scenes = Json::array();
    for (int i = 4; i < 16; ++i) scenes.push_back(Json::object({{"i", i}, {"n", "Evening " + std::to_string(i)}, {"e", 1}, {"o", Json::array()}}));
    runTask(DataDao::I().set(Json::object({{"t", "scenes"}, {"mid", "W5"}, {"_c", 1}, {"items", scenes}})), 10s);
    Json outputs = Json::array({Json::object({{"i", 0}, {"n", "Pump"}})});
    for (int i = 1; i < 10; ++i) outputs.push_back(Json::object({{"i", i}, {"n", "Valve " + std::to_string(i)}}));
    runTask(DataDao::I().set(Json::object({{"t", "douts"}, {"mid", "W5"}, {"_c", 1}, {"items", outputs}})), 10s);

    const int slop = QApplication::startDragDistance();
    struct Case {
        const char* name;
        bool onChip;      // pressed on the first scene chip, else on the pump's tile
        QPoint by;        // where the pointer goes from the press, in eight moves
        bool pressFirst;  // the pointer rests until the press has reached what is under it
        bool pageMoves;
        bool stripMoves;
        bool clicks;
    };
    const QList<Case> cases = {
        {"a drag up over a tile", false, QPoint(0, -120), true, true, false, false},
        {"a drag up before the press reached the tile", false, QPoint(0, -120), false, true, false, false},
        {"a short drag just past the drag distance", false, QPoint(0, -(slop + 6)), true, true, false, false},
        {"a press that moves less than the drag distance", false, QPoint(0, -(slop - 4)), true, false, false, true},
        {"a click on a tile", false, QPoint(0, 0), false, false, false, true},
        {"a drag sideways over a scene chip", true, QPoint(-150, 0), true, false, true, false},
        {"a drag up over a scene chip", true, QPoint(0, -120), true, true, false, false},
        {"a click on a scene chip", true, QPoint(0, 0), false, false, false, true},
    };
    for (const Case& c : cases) {
        auto* page = new WorkspaceScrollPage(new WorkspaceControlsV(vmOf(QStringLiteral("W5"))));
        window_ = shownWindow(page, 400, 240);
        drain();
        QScrollBar* pageBar = page->area()->verticalScrollBar();
        auto* chip = window_->findChild<_SceneChip*>(QStringLiteral("workspace-scene-4"));
        DeviceCard* pump = tile(0);
        ASSERT_TRUE(chip && pump) << c.name;
        WorkspaceScrollFade* strip = nullptr;
        for (QWidget* up = chip; up && !strip; up = up->parentWidget()) strip = qobject_cast<WorkspaceScrollFade*>(up);
        ASSERT_TRUE(strip) << c.name;
        QScrollBar* stripBar = strip->horizontalScrollBar();
        ASSERT_GT(pageBar->maximum(), 120) << c.name << ": the page scrolls";
        ASSERT_GT(stripBar->maximum(), 150) << c.name << ": the strip scrolls";
        const qsizetype switches = fake.rpc().receivedParams("sw.set").size();
        const qsizetype runs = fake.rpc().receivedParams("scenes.run").size();

        QWidget* target = c.onChip ? static_cast<QWidget*>(chip) : pump->findChild<AppCard*>();
        ASSERT_TRUE(target) << c.name;
        const QPoint from = target->rect().center();
        QTest::mousePress(target, Qt::LeftButton, {}, from);
        if (c.pressFirst) QTest::qWait(20);  // the scroller hands the press on after 1 ms
        for (int i = 1; i <= 8 && !c.by.isNull(); ++i) QTest::mouseMove(target, from + c.by * i / 8);
        if (c.pageMoves) {
            EXPECT_TRUE(waitUntil([&] { return pageBar->value() > 0; }, 2s)) << c.name;
        }
        if (c.stripMoves) {
            EXPECT_TRUE(waitUntil([&] { return stripBar->value() != stripBar->minimum(); }, 2s)) << c.name;
        }
        QTest::mouseRelease(target, Qt::LeftButton, {}, from + c.by);
        QScroller::scroller(page->area()->viewport())->stop();
        QScroller::scroller(strip->viewport())->stop();
        if (!c.pageMoves) {
            EXPECT_EQ(pageBar->value(), 0) << c.name;
        }
        if (!c.stripMoves) {
            EXPECT_EQ(stripBar->value(), stripBar->minimum()) << c.name;
        }

        if (c.clicks) {
            const auto sent = [&] {
                return c.onChip ? fake.rpc().receivedParams("scenes.run").size() == runs + 1 : fake.rpc().receivedParams("sw.set").size() == switches + 1;
            };
            EXPECT_TRUE(waitUntil(sent, 10s)) << c.name << ": the module receives it";
        }
        drain();
        EXPECT_EQ(fake.rpc().receivedParams("sw.set").size(), switches + (c.clicks && !c.onChip ? 1 : 0)) << c.name;
        EXPECT_EQ(fake.rpc().receivedParams("scenes.run").size(), runs + (c.clicks && c.onChip ? 1 : 0)) << c.name;
        if (c.clicks && !c.onChip) {
            EXPECT_EQ(fake.rpc().receivedParams("sw.set").last().value("id", -1), 0) << c.name << ": the pump's";
        }
    }

    // A finger's drag up over a tile reaches the same gesture, as the mouse events made of the touch.
    auto* page = new WorkspaceScrollPage(new WorkspaceControlsV(vmOf(QStringLiteral("W5"))));
    window_ = shownWindow(page, 400, 240);
    drain();
    QScrollBar* pageBar = page->area()->verticalScrollBar();
    DeviceCard* pump = tile(0);
    ASSERT_TRUE(pump);
    const qsizetype switches = fake.rpc().receivedParams("sw.set").size();
    const std::unique_ptr<QPointingDevice> finger(QTest::createTouchDevice());
    const auto at = [&](int dy) { return pump->mapTo(window_.get(), pump->rect().center() + QPoint(0, dy)); };
    QTest::touchEvent(window_.get(), finger.get()).press(0, at(0));
    for (int dy = -15; dy >= -120; dy -= 15) QTest::touchEvent(window_.get(), finger.get()).move(0, at(dy));
    EXPECT_TRUE(waitUntil([&] { return pageBar->value() > 0; }, 2s)) << "the page followed the finger";
    QTest::touchEvent(window_.get(), finger.get()).release(0, at(-120));
    QScroller::scroller(page->area()->viewport())->stop();
    drain();
    EXPECT_EQ(fake.rpc().receivedParams("sw.set").size(), switches) << "a finger's drag switches nothing";
}

}  // namespace detail_workspace_controls_test
