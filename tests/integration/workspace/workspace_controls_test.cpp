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

#include <QCoreApplication>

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

}  // namespace detail_workspace_controls_test
