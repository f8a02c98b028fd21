// The security screens against FakeModule's security system: arming and disarming from the control,
// adding, editing and deleting entries with the module's answers stored, pushed RF codes from this
// module, another module and the cloud, what reaches the cloud's socket, and the settings' request.

#include "../packets/packet_world.h"

#include "daos/data_dao.h"
#include "dialogs/d_confirmation.h"
#include "kept_notices.h"
#include "page_host.h"
#include "services/home_modules.h"
#include "services/packet_router.h"
#include "utils/app_notice.h"
#include "utils/packet_logger.h"
#include "views/device_details/module_routes.h"
#include "views/security_system/rf_sensor_card.h"
#include "views/security_system/rf_sensor_edit_v.h"
#include "views/security_system/rf_sensors_v.h"
#include "views/security_system/rf_signals_v.h"
#include "views/security_system/security_entries.h"
#include "views/security_system/security_entry_sheets.h"
#include "views/security_system/security_routes.h"
#include "views/security_system/ss_settings_v.h"
#include "views/security_system/wss_on_off.h"
#include "wids/app_button.h"
#include "wids/elided_label.h"
#include "wids/w_custom_text_form_field.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace detail_security_system_test {

using namespace packet_world;

class Host : public PageHost {
public:
    using PageHost::PageHost;
    void closePage(QObject* page) override { closed.append(page ? page->objectName() : QString()); }
    QStringList closed;
};

const char* kEntries = R"([{"rid":1,"c":4242,"n":"Door","z":2,"t":1},{"rid":2,"c":0,"n":"Hall","z":4,"t":0},
                           {"rid":3,"c":777,"n":"Fob","a":5,"t":10}])";

class Security : public PacketWorld {
protected:
    void SetUp() override {
        AppNotice::resetDuplicateGuard();
        AppNotice::messengerKey().install(&notices_);
        PacketWorld::SetUp();
    }
    void TearDown() override {
        HomeModules::setModules({});
        PacketWorld::TearDown();
        AppNotice::messengerKey().install(nullptr);
        AppNotice::resetDuplicateGuard();
    }

    // Module SS1 at 127.0.0.5 (verified unless told otherwise), with three entries, two outputs (the
    // second the siren) and two inputs, in arm state `state`; the cloud relays to it.
    // The module and the store hold these security entries (as the module gave them); the stored
    // configuration is handed back for later changes.
    Json holdEntries(const Json& held) {
        Json config = fake_->config().document();
        config["sss"] = held;
        fake_->config().setDocument(config);
        config["t"] = "config";
        runTask(DataDao::I().upsertConfig(config, ConfigTransport::local), 10s);
        runTask(HomeModules::rebuild(), 10s);
        return config;
    }

    ModuleVM addModule(bool verified = true, int state = 4) {
        fake_ = &module(kMid, 5, verified);
        Json config = Json::object({{"t", "config"}, {"mid", kMid.toStdString()}, {"type", 20}, {"_c", 1}, {"v", "4.105+500"},
                                    {"cf", 32}, {"network", 1}, {"sss", parseJson(kEntries)},
                                    {"ssc", Json::object({{"is", 1}, {"ad", 30}, {"ae", 1}, {"tc", 120}})}});
        Json device = config;
        device.erase("t");
        fake_->config().setDocument(device);
        RoutingWorld::cloud_.userSocket().relayTo(kMid, fake_->rpc());
        runTask(DataDao::I().upsertConfig(config, ConfigTransport::local), 10s);
        runTask(DataDao::I().set(parseJson(R"({"t":"douts","mid":"SS1","_c":1,"items":[{"i":0,"n":"Lamp"},{"i":1,"n":"Siren"}]})")), 10s);
        runTask(DataDao::I().set(parseJson(R"({"t":"dins","mid":"SS1","_c":1,"items":[{"i":0,"n":"Front"},{"i":1}]})")), 10s);
        clock_.advance(1s);
        storeState(kMid, Json::object({{"douts", 0}, {"sss", state}, {"ip", "127.0.0.5"}}));
        runTask(HomeModules::rebuild(), 10s);
        for (const ModuleVM& vm : HomeModules::modules())
            if (vm.mid == kMid) return vm;
        throw std::runtime_error("no module");
    }

    // A packet as the hub hands it to the router: from a local link (n) or the cloud socket.
    void push(const Json& packet, std::optional<int> localLink) {
        const QString text = QString::fromUtf8(printJson(packet));
        runTask(PacketRouter::handle(text, localLink.has_value(), {}, localLink ? localSource(*localLink) : cloudSource(),
                                     WsHub::I().wsStream(), {}),
                20s);
        waitUntil([] { return false; }, 20ms);  // the stream delivers queued
    }

    QStringList takeNotices() {
        waitUntil([] { return false; }, 30ms);
        const QStringList texts = notices_.texts();
        notices_.shown.clear();
        AppNotice::resetDuplicateGuard();
        return texts;
    }

    // Picks `kind` in the open kind sheet.
    void chooseKind(Host& host, int row) {
        ASSERT_TRUE(waitUntil([&] { return host.dialog<SensorTypeDialog>() != nullptr; }));
        host.dialog<SensorTypeDialog>()->options().at(row)->click();
    }

    // The editor the list asked for, built from its route, and the list's request to open it.
    std::unique_ptr<QWidget> editorFrom(Host& host) {
        EXPECT_FALSE(host.opened.isEmpty());
        if (host.opened.isEmpty()) return nullptr;
        const PageHost::Opened opened = host.opened.takeLast();
        EXPECT_EQ(opened.name, ModuleRoutes::kRFSensorEditV);
        return std::unique_ptr<QWidget>(SecurityRoutes::build(opened.name, opened.args));
    }

    // Adds a wired entry on the second input, named "Back", in the first zone, as a user does; the
    // editor, kept while its save goes on.
    std::unique_ptr<QWidget> addWiredBack(Host& host, RFSensorsV* page) {
        page->addButton()->click();
        chooseKind(host, 0);
        EXPECT_TRUE(waitUntil([&] { return host.dialog<SelectWiredInputDialog>() != nullptr; }));
        if (!host.dialog<SelectWiredInputDialog>()) return nullptr;
        host.dialog<SelectWiredInputDialog>()->rows().at(1)->click();
        host.dialog<SelectWiredInputDialog>()->selectButton()->click();
        EXPECT_TRUE(waitUntil([&] { return !host.opened.isEmpty(); }));
        std::unique_ptr<QWidget> built = editorFrom(host);
        auto* editor = qobject_cast<RFSensorEditV*>(built.get());
        EXPECT_TRUE(editor);
        if (!editor) return built;
        editor->nameField()->setText(QStringLiteral("Back"));
        editor->zoneCards().at(0)->click();
        editor->saveButton()->click();
        return built;
    }

    // Every text frame FakeCloud's socket received.
    QString cloudFrames() { return QStringList(RoutingWorld::cloud_.userSocket().received()).join(QLatin1Char('\n')); }

    const QString kMid = QStringLiteral("SS1");
    KeptNotices notices_;
    FakeModule* fake_ = nullptr;
};

TEST_F(Security, ArmingSendsTheStateOnceAndStoresTheModulesAnswer) {
    const ModuleVM vm = addModule();
    Host host(480, 300);
    auto* control = host.hold(new WSS_ON_OFF(vm));
    ASSERT_EQ(control->choices().size(), 3);
    EXPECT_TRUE(control->choice(SSState::stay)->property("selected").toBool());  // night shows as Stay

    control->choice(SSState::stay)->click();  // the displayed mode: nothing to send
    control->choice(SSState::away)->click();
    EXPECT_EQ(control->pendingMode(), SSState(SSState::away));
    for (QAbstractButton* button : control->choices()) EXPECT_FALSE(button->isEnabled());
    control->choice(SSState::off)->click();  // ignored while the change runs
    ASSERT_TRUE(waitUntil([&] { return !control->pendingMode(); }));

    ASSERT_EQ(fake_->security().stateSets.size(), 1);
    Json sent = fake_->security().stateSets[0];
    sent.erase("_ac");
    EXPECT_EQ(printJson(sent).toStdString(), R"({"state":2,"reset":false})");
    const std::optional<StateM> stored = state(kMid);
    ASSERT_TRUE(stored && stored->sss);
    EXPECT_EQ(stored->sss->code(), 2);
    for (QAbstractButton* button : control->choices()) EXPECT_TRUE(button->isEnabled());
}

TEST_F(Security, ARefusedArmingShowsTheModulesTextAndFreesTheButtons) {
    const ModuleVM vm = addModule();
    fake_->security().refuseState = true;
    Host host(480, 300);
    auto* control = host.hold(new WSS_ON_OFF(vm));
    control->choice(SSState::off)->click();
    ASSERT_TRUE(waitUntil([&] { return !control->pendingMode(); }));
    EXPECT_EQ(takeNotices(), QStringList{QStringLiteral("refused")});
    for (QAbstractButton* button : control->choices()) EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(state(kMid)->sss->code(), 4);
}

TEST_F(Security, AWirelessAddTakesTheCodeOnlyFromThisModulesLinkAndStoresTheAnswer) {
    const ModuleVM vm = addModule();
    FakeModule& other = module(QStringLiteral("SS2"), 6);
    (void)other;
    Host host(480, 800);
    auto* page = host.hold(new RFSensorsV(vm));
    ASSERT_EQ(page->cards().size(), 3);
    EXPECT_EQ(page->sectionTitles(), (QStringList{"Wireless", "Wired", "Remote"}));

    page->addButton()->click();
    chooseKind(host, 1);
    ASSERT_TRUE(waitUntil([&] { return page->isWaiting(); }));

    // Another module's keyfob, on its own link, through the cloud naming it, and a non-code: nothing.
    push(ModuleSecurity::rfCodePacket(Json::object({{"c", 5555}})), 6);
    Json fromCloud = ModuleSecurity::rfCodePacket(Json::object({{"c", 5555}, {"mid", "SS2"}}));
    push(fromCloud, std::nullopt);
    push(ModuleSecurity::rfCodePacket(Json::object({{"c", "x"}})), 5);
    EXPECT_TRUE(page->isWaiting());
    EXPECT_TRUE(page->recentCodes().isEmpty());
    EXPECT_TRUE(host.opened.isEmpty());

    // This module's own push: the wait ends and the editor opens with the code.
    push(ModuleSecurity::rfCodePacket(Json::object({{"code", "6001"}})), 5);
    ASSERT_TRUE(waitUntil([&] { return !host.opened.isEmpty(); }));
    EXPECT_FALSE(page->isWaiting());
    std::unique_ptr<QWidget> built = editorFrom(host);
    auto* editor = qobject_cast<RFSensorEditV*>(built.get());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->type(), SSSensorType(SSSensorType::RF));
    editor->nameField()->setText(QStringLiteral("Window"));
    editor->zoneCards().at(1)->click();  // perimeter
    editor->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return fake_->security().configSets.size() == 1 && !page->isBusy(); }));

    Json sent = fake_->security().configSets[0];
    sent.erase("_ac");  // the local actor the router adds on the local road
    QStringList keys;
    for (auto it = sent.begin(); it != sent.end(); ++it) keys.append(QString::fromStdString(it.key()));
    EXPECT_EQ(keys, (QStringList{"sss", "reset"}));
    EXPECT_EQ(printJson(sent["sss"][3]).toStdString(), R"({"c":6001,"n":"Window","z":2,"t":1})");
    ASSERT_TRUE(waitUntil([&] { return page->cards().size() == 4; }));
    ASSERT_TRUE(page->cardFor(6001));
    // The module numbered the new entry; the stored configuration holds its answer.
    const std::optional<Json> config = doc(QStringLiteral("datas"), kMid + QStringLiteral("-config"));
    ASSERT_TRUE(config);
    EXPECT_EQ((*config)["sss"][3].value("rid", Json()), Json(100));
    EXPECT_FALSE(cloudFrames().contains(QStringLiteral("6001")));
    EXPECT_FALSE(cloudFrames().contains(QStringLiteral("4242")));
}

TEST_F(Security, AWiredAddOnInputZeroIsRefusedAsTheWiredEntrysCodeAndANewInputIsAdded) {
    const ModuleVM vm = addModule();
    Host host(480, 800);
    auto* page = host.hold(new RFSensorsV(vm));
    page->addButton()->click();
    chooseKind(host, 0);
    ASSERT_TRUE(waitUntil([&] { return host.dialog<SelectWiredInputDialog>() != nullptr; }));
    EXPECT_FALSE(page->isWaiting());
    host.dialog<SelectWiredInputDialog>()->selectButton()->click();  // input 0, which "Hall" uses
    ASSERT_TRUE(waitUntil([&] { return host.dialog<InfoDialog>() != nullptr; }));
    EXPECT_TRUE(host.dialog<InfoDialog>()->findChildren<QLabel*>().size() > 0);
    host.dialog<InfoDialog>()->confirmButton()->click();
    EXPECT_TRUE(host.opened.isEmpty());

    const std::unique_ptr<QWidget> editor = addWiredBack(host, page);
    ASSERT_TRUE(waitUntil([&] { return page->cards().size() == 4; }));
    EXPECT_EQ(printJson(fake_->security().configSets[0]["sss"][3]).toStdString(), R"({"c":1,"n":"Back","z":1,"t":0})");
}

TEST_F(Security, AnRfCodeAlreadyInUseHighlightsItsCardAndIsRefused) {
    const ModuleVM vm = addModule();
    Host host(480, 800);
    auto* page = host.hold(new RFSensorsV(vm));
    page->addButton()->click();
    chooseKind(host, 2);
    ASSERT_TRUE(waitUntil([&] { return page->isWaiting(); }));
    push(ModuleSecurity::rfCodePacket(Json::object({{"c", 777}})), 5);
    ASSERT_TRUE(waitUntil([&] { return host.dialog<InfoDialog>() != nullptr; }));
    EXPECT_TRUE(page->cardFor(777)->isHighlighted());
    host.dialog<InfoDialog>()->confirmButton()->click();
    clock_.advance(800ms);
    EXPECT_FALSE(page->cardFor(777)->isHighlighted());
    EXPECT_TRUE(host.opened.isEmpty());
    EXPECT_TRUE(fake_->security().configSets.isEmpty());
}

TEST_F(Security, ACancelledWaitIgnoresALaterPush) {
    const ModuleVM vm = addModule();
    Host host(480, 800);
    auto* page = host.hold(new RFSensorsV(vm));
    page->addButton()->click();
    chooseKind(host, 1);
    ASSERT_TRUE(waitUntil([&] { return page->isWaiting(); }));
    page->findChild<QAbstractButton*>(QStringLiteral("waitingCancel"))->click();
    EXPECT_FALSE(page->isWaiting());
    push(ModuleSecurity::rfCodePacket(Json::object({{"c", 9001}})), 5);
    EXPECT_TRUE(host.opened.isEmpty());
}

TEST_F(Security, WithoutAVerifiedLinkAWirelessAddIsRefusedAtOnceAndNothingIsSent) {
    const ModuleVM vm = addModule(false);
    Host host(480, 800);
    auto* page = host.hold(new RFSensorsV(vm));
    page->addButton()->click();
    chooseKind(host, 1);
    ASSERT_TRUE(waitUntil([&] { return !notices_.shown.isEmpty(); }));
    EXPECT_EQ(takeNotices(), QStringList{"Connect to the module on the local network to add a wireless sensor or remote."});
    EXPECT_FALSE(page->isWaiting());
    EXPECT_TRUE(fake_->rpc().received().isEmpty());
}

TEST_F(Security, ARefusedDeleteLeavesTheListAndAnAcceptedOneRemovesTheEntry) {
    const ModuleVM vm = addModule();
    Host host(480, 800);
    auto* page = host.hold(new RFSensorsV(vm));
    fake_->security().refuseEntries = true;
    page->cardFor(4242)->findChild<QAbstractButton*>(QStringLiteral("entryDelete"))->click();
    ASSERT_TRUE(waitUntil([&] { return host.dialog<ConfirmationDialog>() != nullptr; }));
    host.dialog<ConfirmationDialog>()->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return fake_->security().configSets.size() == 1 && !page->isBusy(); }));
    EXPECT_EQ(takeNotices(), QStringList{"Security entries refused"});
    EXPECT_EQ(page->cards().size(), 3);

    fake_->security().refuseEntries = false;
    page->cardFor(4242)->findChild<QAbstractButton*>(QStringLiteral("entryDelete"))->click();
    ASSERT_TRUE(waitUntil([&] { return host.dialog<ConfirmationDialog>() != nullptr; }));
    host.dialog<ConfirmationDialog>()->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return page->cards().size() == 2; }));
    EXPECT_EQ(fake_->security().configSets[1]["sss"].size(), 2u);
    EXPECT_FALSE(page->cardFor(4242));
}

// An entry's name edited to blanks on the real editor: refused with "Name cannot be empty" and nothing
// sent, so the module, the store and the card keep "Door"; a name with blanks around it is saved
// trimmed, and the three then hold the same.
TEST_F(Security, ABlankEntryNameIsRefusedAndNothingIsSentThenTheModuleTheStoreAndTheCardHoldTheSavedName) {
    const ModuleVM vm = addModule();
    Host host(480, 800);
    auto* page = host.hold(new RFSensorsV(vm));
    const auto names = [&] {
        const std::optional<Json> config = doc(QStringLiteral("datas"), kMid + QStringLiteral("-config"));
        QStringList held;
        held << QString::fromStdString(fake_->config().document()["sss"][0].value("n", std::string("?")))
             << (config ? QString::fromStdString((*config)["sss"][0].value("n", std::string("?"))) : QStringLiteral("none"))
             << (page->cardFor(4242) ? page->cardFor(4242)->findChild<ElidedLabel*>(QStringLiteral("entryName"))->text() : QStringLiteral("no card"));
        return held;
    };
    ASSERT_EQ(names(), (QStringList{"Door", "Door", "Door"}));
    ASSERT_TRUE(page->cardFor(4242));
    QTest::mouseClick(page->cardFor(4242)->findChild<QWidget*>(QStringLiteral("entryCard")), Qt::LeftButton);
    std::unique_ptr<QWidget> built = editorFrom(host);
    auto* editor = qobject_cast<RFSensorEditV*>(built.get());
    ASSERT_TRUE(editor);
    editor->show();
    editor->nameField()->setText(QStringLiteral("   "));
    editor->saveButton()->click();
    EXPECT_EQ(editor->nameErrorLabel()->text(), QStringLiteral("Name cannot be empty"));
    EXPECT_EQ(takeNotices(), QStringList{"Please fill in the required fields"});
    waitUntil([] { return false; }, 100ms);
    EXPECT_TRUE(fake_->security().configSets.isEmpty()) << "nothing sent";
    EXPECT_EQ(names(), (QStringList{"Door", "Door", "Door"}));

    editor->nameField()->setText(QStringLiteral(" Porch "));
    editor->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return fake_->security().configSets.size() == 1 && !page->isBusy(); }));
    EXPECT_TRUE(waitUntil([&] { return names() == QStringList{"Porch", "Porch", "Porch"}; })) << names().join(QLatin1Char('|')).toStdString();
}

TEST_F(Security, AnEditOverTheCloudTravelsWithoutCodesAndTheStoredCodesStay) {
    const ModuleVM vm = addModule(false);
    cloudConnected();
    Host host(480, 800);
    auto* page = host.hold(new RFSensorsV(vm));
    page->_onEditSensor(vm.sssensors->at(0));
    std::unique_ptr<QWidget> built = editorFrom(host);
    auto* editor = qobject_cast<RFSensorEditV*>(built.get());
    ASSERT_TRUE(editor);
    editor->nameField()->setText(QStringLiteral("Porch"));
    editor->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return fake_->security().configSets.size() == 1 && !page->isBusy(); }));
    EXPECT_FALSE(cloudFrames().contains(QStringLiteral("4242")));
    EXPECT_FALSE(cloudFrames().contains(QStringLiteral("777")));
    EXPECT_FALSE(fake_->security().configSets[0]["sss"][0].contains("c"));
    const std::optional<Json> config = doc(QStringLiteral("datas"), kMid + QStringLiteral("-config"));
    ASSERT_TRUE(config);
    EXPECT_EQ((*config)["sss"][0].value("c", Json()), Json(4242));
    EXPECT_EQ((*config)["sss"][0].value("n", Json()), Json("Porch"));
}

// The three values go over the settings the module holds: its siren output "is", and a value left as
// it was, go back as the module gave them.
TEST_F(Security, SettingsSendTheHeldSettingsWithTheEditedValuesOnceAndCloseWhenAccepted) {
    const ModuleVM vm = addModule();
    Host host(480, 800);
    const std::optional<ConfigM> config = ConfigM::fromMap2(fake_->config().document());
    auto* page = host.hold(new SSSettingsV(config, vm));
    page->setObjectName(ModuleRoutes::kSSSettingsV);
    page->durationField()->lineEdit()->setText(QStringLiteral(" 45 "));
    page->timeoutField()->lineEdit()->setText(QString());
    page->saveButton()->click();
    page->saveButton()->click();  // the second click of a double click
    ASSERT_TRUE(waitUntil([&] { return !host.closed.isEmpty(); }));
    ASSERT_EQ(fake_->security().configSets.size(), 1);
    Json sent = fake_->security().configSets[0];
    sent.erase("_ac");
    EXPECT_EQ(printJson(sent).toStdString(), R"({"ssc":{"is":1,"ad":45,"ae":1,"tc":120},"reset":false})");
    EXPECT_EQ(host.closed, QStringList{ModuleRoutes::kSSSettingsV});
    EXPECT_EQ(takeNotices(), QStringList{"Saved"});
    EXPECT_EQ(printJson(fake_->config().document()["ssc"]).toStdString(), R"({"is":1,"ad":45,"ae":1,"tc":120})");
    // The store has the accepted configuration: the screen opened again shows 45.
    const std::optional<Json> stored = doc(QStringLiteral("datas"), kMid + QStringLiteral("-config"));
    ASSERT_TRUE(stored);
    auto* reopened = host.hold(new SSSettingsV(ConfigM::fromMap2(*stored), vm));
    EXPECT_EQ(reopened->durationField()->lineEdit()->text(), "45");
    EXPECT_EQ(reopened->timeoutField()->lineEdit()->text(), "120");
}

// An entry edited over the list the module holds: the edited entry keeps the id and the fields the
// editor does not edit as the module gave them (an id past what this app reads, a real), and the
// entries it cannot read go back too. An entry the stored list no longer holds is not saved.
TEST_F(Security, AnEntryEditSendsTheHeldListWithOnlyTheEditPutIn) {
    const Json held = parseJson(R"([{"rid":1e300,"c":4242,"n":"Door","z":2,"t":1,"ch":0.0},{"rid":2,"c":0,"n":"Hall","z":4,"t":0},
                                    {"rid":9,"n":"Odd","t":99}])");
    addModule();
    Json config = holdEntries(held);
    const ModuleVM shown = HomeModules::modules().value(0);
    ASSERT_EQ(shown.sssensors.value_or(QList<SSSensor>()).size(), 2);  // the entry of an unknown kind is not shown
    Host host(480, 800);
    auto* page = host.hold(new RFSensorsV(shown));
    const auto rename = [&](const QString& name) {
        page->_onEditSensor(shown.sssensors->at(0));
        std::unique_ptr<QWidget> built = editorFrom(host);
        auto* editor = qobject_cast<RFSensorEditV*>(built.get());
        ASSERT_TRUE(editor);
        editor->nameField()->setText(name);
        editor->saveButton()->click();
        waitUntil([] { return false; }, 100ms);  // the save starts on the editor's close
        ASSERT_TRUE(waitUntil([&] { return !page->isBusy(); }));
    };
    rename(QStringLiteral("Porch"));
    ASSERT_EQ(fake_->security().configSets.size(), 1);
    Json expected = held;
    expected[0]["n"] = "Porch";
    EXPECT_TRUE(sameJson(fake_->security().configSets[0]["sss"], expected, NumberMatch::byValueAndKind))
        << printJson(fake_->security().configSets[0]["sss"]).toStdString();

    // The module's list changed under the page: the entry shown is no longer there.
    config["sss"] = parseJson(R"([{"rid":2,"c":0,"n":"Hall","z":4,"t":0}])");
    runTask(DataDao::I().upsertConfig(config, ConfigTransport::local), 10s);
    takeNotices();
    rename(QStringLiteral("Gate"));
    EXPECT_EQ(fake_->security().configSets.size(), 1) << "nothing sent";
    EXPECT_EQ(takeNotices(), QStringList{"This entry has changed on the module. Open the list again to edit it."});
}

// A delete and an add write the held list with only that change: the entry of a kind this app does
// not know, and the fields of the others it does not read ("na", a field of the module's own, an id past
// what this app reads), go back exactly as the module holds them.
TEST_F(Security, ADeleteAndAnAddSendTheHeldListWithOnlyThatChange) {
    const Json held = parseJson(R"([{"rid":1,"c":4242,"n":"Door","z":2,"t":1},
                                    {"rid":2,"c":0,"n":"Hall","z":4,"t":0,"na":1,"zz":{"k":[1,2]},"ch":0.0},
                                    {"rid":9,"n":"Odd","t":99,"na":3}])");
    addModule();
    holdEntries(held);
    Host host(480, 800);
    auto* page = host.hold(new RFSensorsV(HomeModules::modules().value(0)));
    ASSERT_EQ(page->cards().size(), 2);  // the entry of an unknown kind is not shown

    page->cardFor(4242)->findChild<QAbstractButton*>(QStringLiteral("entryDelete"))->click();
    ASSERT_TRUE(waitUntil([&] { return host.dialog<ConfirmationDialog>() != nullptr; }));
    host.dialog<ConfirmationDialog>()->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return fake_->security().configSets.size() == 1 && !page->isBusy(); }));
    const Json afterDelete = Json::array({held[1], held[2]});
    EXPECT_TRUE(sameJson(fake_->security().configSets[0]["sss"], afterDelete, NumberMatch::byValueAndKind))
        << printJson(fake_->security().configSets[0]["sss"]).toStdString();
    ASSERT_TRUE(waitUntil([&] { return page->cards().size() == 1; }));

    const std::unique_ptr<QWidget> editor = addWiredBack(host, page);
    ASSERT_TRUE(waitUntil([&] { return fake_->security().configSets.size() == 2 && !page->isBusy(); }));
    Json afterAdd = afterDelete;
    afterAdd.push_back(parseJson(R"({"c":1,"n":"Back","z":1,"t":0})"));
    EXPECT_TRUE(sameJson(fake_->security().configSets[1]["sss"], afterAdd, NumberMatch::byValueAndKind))
        << printJson(fake_->security().configSets[1]["sss"]).toStdString();
}

// The list operations on their own: a delete names only a readable entry of its kind, an add appends;
// every other entry goes back as held, and a delete of an entry no longer held gives none.
TEST(SecurityEntryLists, ADeleteOrAnAddChangesOnlyTheEntryItNames) {
    const Json held = parseJson(R"([{"rid":1,"c":5,"n":"Door","z":2,"t":1},{"c":5,"n":"Wired five","z":2,"t":0,"zz":1},
                                    {"rid":9,"c":5,"n":"Odd","t":99}])");
    SSSensor door = SSSensor::fromMap(held[0]);
    SSSensor wired = SSSensor::fromMap(held[1]);
    const std::optional<Json> withoutDoor = SecurityEntries::changedList(held, std::nullopt, door);
    ASSERT_TRUE(withoutDoor);
    EXPECT_TRUE(sameJson(*withoutDoor, Json::array({held[1], held[2]}), NumberMatch::byValueAndKind)) << printJson(*withoutDoor).toStdString();
    const std::optional<Json> withoutWired = SecurityEntries::changedList(held, std::nullopt, wired);
    ASSERT_TRUE(withoutWired);
    EXPECT_TRUE(sameJson(*withoutWired, Json::array({held[0], held[2]}), NumberMatch::byValueAndKind)) << printJson(*withoutWired).toStdString();
    SSSensor gone = door;
    gone.rid = 3;
    EXPECT_FALSE(SecurityEntries::changedList(held, std::nullopt, gone));
    SSSensor added = wired;
    added.c = 6;
    const std::optional<Json> withAdded = SecurityEntries::changedList(held, added, std::nullopt);
    ASSERT_TRUE(withAdded);
    Json expected = held;
    expected.push_back(added.toMap());
    EXPECT_TRUE(sameJson(*withAdded, expected, NumberMatch::byValueAndKind)) << printJson(*withAdded).toStdString();
}

class RfCodes : public Security {
protected:
    // SS1 with the RF code library and transmitter, three stored codes (one hidden, one without a
    // record id) and the screen open on it.
    RFSignalsV* open(Host& host, bool verified = true) {
        const ModuleVM vm = addModule(verified);
        Json config = fake_->config().document();
        fake_->rfCodes().codes = parseJson(R"([{"rid":1,"c":7345901,"n":"Gate"},{"rid":2,"c":7345902,"n":"Hidden","rh":1},
                                                {"c":7345903,"dev":"Garage"}])");
        ModuleVM rf = vm;
        rf.config_flags = ConfigFlags(0x4000 | 0x100000 | 32);
        if (!verified) {
            cloudConnected();
            rf.localStatus = WSReconnectStatus::disconnected;
        }
        auto* page = host.hold(new RFSignalsV(rf));
        EXPECT_TRUE(waitUntil([&] { return !page->isLoading() && !page->codes().isEmpty(); }));
        return page;
    }
    // The shown edit dialog's widget named `name`, or null.
    template <typename T>
    T* shown(Host& host, const QString& name) {
        for (T* widget : host.findChildren<T*>(name))
            if (widget->isVisible()) return widget;
        return nullptr;
    }
    RFCodeM code(qint64 rid) {
        RFCodeM c;
        c.rid = rid;
        return c;
    }
};

TEST_F(RfCodes, HiddenCodesAreLeftOutAndAPushFlashesItsRowUntil900msAfterTheLastOne) {
    Host host(480, 800);
    RFSignalsV* page = open(host);
    ASSERT_EQ(page->codes().size(), 2);
    EXPECT_EQ(page->codes()[1].displayName(), QStringLiteral("Garage"));
    EXPECT_EQ(page->_lastReceivedLabel(), QStringLiteral("No RF code received yet"));

    push(ModuleSecurity::rfCodePacket(Json::object({{"c", 7345901}})), 5);
    EXPECT_EQ(page->flashingCode(), 7345901);
    clock_.advance(500ms);
    push(ModuleSecurity::rfCodePacket(Json::object({{"code", 7345901}})), 5);
    clock_.advance(800ms);
    EXPECT_EQ(page->flashingCode(), 7345901);
    clock_.advance(100ms);
    EXPECT_FALSE(page->flashingCode());
    EXPECT_EQ(page->_lastReceivedLabel(), QStringLiteral("Received just now"));
    clock_.advance(9100ms);
    EXPECT_EQ(page->_lastReceivedLabel(), QStringLiteral("Received 10s ago"));
    EXPECT_FALSE(page->saveLastButton()->isEnabled());  // already stored as "Gate"
}

TEST_F(RfCodes, ABusyTransmitterIsToldAndAHeardCodeIsSavedLocally) {
    Host host(480, 800);
    RFSignalsV* page = open(host);
    fake_->rfCodes().transmitterBusy = true;
    page->sendButton(code(1))->click();
    ASSERT_TRUE(waitUntil([&] { return !notices_.shown.isEmpty(); }));
    EXPECT_EQ(takeNotices(), QStringList{"RF transmitter busy, try again"});

    push(ModuleSecurity::rfCodePacket(Json::object({{"c", 7345904}})), 5);
    page->saveLastButton()->click();
    QWidget* card = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (card = shown<QLineEdit>(host, QStringLiteral("rfNameField"))) != nullptr; }));
    shown<QLineEdit>(host, QStringLiteral("rfNameField"))->setText(QStringLiteral(" Porch light "));
    shown<QAbstractButton>(host, QStringLiteral("rfSave"))->click();
    ASSERT_TRUE(waitUntil([&] { return page->codes().size() == 3 && !page->isLoading(); }));
    EXPECT_EQ(printJson(fake_->rfCodes().changes.last()["params"].value("n", Json())).toStdString(), R"("Porch light")");
    EXPECT_TRUE(takeNotices().contains(QStringLiteral("RF code saved")));
}

TEST_F(RfCodes, ALocalTimeOutIsToldAsATimeOut) {
    Host host(480, 800);
    RFSignalsV* page = open(host);
    fake_->local().setSilent(true);
    page->deleteButton(code(1))->click();
    ASSERT_TRUE(waitUntil([&] { return host.dialog<ConfirmationDialog>() != nullptr; }));
    host.dialog<ConfirmationDialog>()->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return fake_->local().heldRequests() == 1; }));
    clock_.advance(2s);
    ASSERT_TRUE(waitUntil([&] { return !page->isLoading(); }));
    EXPECT_EQ(takeNotices(), QStringList{"Request timed out."});
    EXPECT_EQ(page->codes().size(), 2);
    fake_->local().setSilent(false);
    fake_->local().answerHeld();  // the late answer is dropped
    drain();
}

TEST_F(RfCodes, OverTheCloudAHeardCodeIsNotSavedAndNoCodeReachesTheCloud) {
    Host host(480, 800);
    RFSignalsV* page = open(host, false);
    ASSERT_EQ(page->codes().size(), 2);
    // A cloud push names its module.
    push(ModuleSecurity::rfCodePacket(Json::object({{"c", 7345905}, {"mid", "SS1"}})), std::nullopt);
    ASSERT_EQ(page->lastCode(), 7345905);
    page->saveLastButton()->click();
    ASSERT_TRUE(waitUntil([&] { return shown<QAbstractButton>(host, QStringLiteral("rfSave")) != nullptr; }));
    shown<QAbstractButton>(host, QStringLiteral("rfSave"))->click();
    ASSERT_TRUE(waitUntil([&] { return !page->isLoading() && !notices_.shown.isEmpty(); }));
    EXPECT_TRUE(takeNotices().contains(QStringLiteral("Connection error")));

    page->editButton(code(1))->click();
    ASSERT_TRUE(waitUntil([&] { return shown<QAbstractButton>(host, QStringLiteral("rfSave")) != nullptr; }));
    shown<QLineEdit>(host, QStringLiteral("rfNameField"))->setText(QStringLiteral("Front gate"));
    shown<QAbstractButton>(host, QStringLiteral("rfSave"))->click();
    ASSERT_TRUE(waitUntil([&] { return !fake_->rfCodes().changes.isEmpty() && !page->isLoading(); }));
    EXPECT_EQ(printJson(fake_->rfCodes().changes.last()).toStdString(),
              R"({"method":"rf.code_rename","params":{"rid":1,"n":"Front gate","dev":""}})");
    EXPECT_EQ(page->codes()[0].displayName(), QStringLiteral("Front gate"));
    EXPECT_EQ(takeNotices(), QStringList{"RF code saved"});
    page->sendButton(code(1))->click();
    ASSERT_TRUE(waitUntil([&] { return fake_->rfCodes().changes.size() == 2; }));
    EXPECT_EQ(printJson(fake_->rfCodes().changes.last()).toStdString(), R"({"method":"rf.code_send","params":{"rid":1}})");
    ASSERT_TRUE(waitUntil([&] { return !notices_.shown.isEmpty(); }));
    EXPECT_EQ(takeNotices(), QStringList{"RF code sent"});
    page->deleteButton(code(1))->click();
    ASSERT_TRUE(waitUntil([&] { return host.dialog<ConfirmationDialog>() != nullptr; }));
    host.dialog<ConfirmationDialog>()->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return page->codes().size() == 1 && !page->isLoading(); }));
    EXPECT_EQ(printJson(fake_->rfCodes().changes.last()).toStdString(), R"({"method":"rf.code_delete","params":{"rid":1}})");

    for (const QString& raw : {QStringLiteral("7345901"), QStringLiteral("7345903"), QStringLiteral("7345905")})
        EXPECT_FALSE(cloudFrames().contains(raw)) << raw.toStdString();
    bool logged = false;
    for (const PacketLogger::Entry& entry : PacketLogger::getLogs()) {
        const QString text = QString::fromUtf8(printJson(entry->data));
        EXPECT_FALSE(text.contains(QStringLiteral("7345905")));
        logged = logged || text.contains(QStringLiteral("<RF_CODE>"));
    }
    EXPECT_TRUE(logged);
}

// The screen is live: pushed codes and the 30 s age tick update the rows where they stand. A focused
// send button stays the focused one through ten updates, and Space on it afterwards sends its code.
TEST_F(RfCodes, TenUpdatesKeepTheFocusedSendButtonAndItsKey) {
    Host host(480, 800);
    RFSignalsV* page = open(host);
    QAbstractButton* send = page->sendButton(code(1));
    ASSERT_TRUE(send);
    host.activateWindow();
    send->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), send);
    // Pushes of a stored code and of a new one (the top card changes between "Saved" and "Save last"),
    // with the age tick in between.
    for (int update = 1; update <= 10; ++update) {
        if (update % 3 == 0) {
            clock_.advance(30s);
        } else {
            push(ModuleSecurity::rfCodePacket(Json::object({{"c", update % 2 ? 7345901 : 7345904}})), 5);
        }
        ASSERT_EQ(page->sendButton(code(1)), send) << "update " << update;
        EXPECT_EQ(QApplication::focusWidget(), send) << "update " << update;
    }
    const qsizetype before = fake_->rfCodes().changes.size();
    QTest::keyClick(send, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return fake_->rfCodes().changes.size() == before + 1; }));
    const Json sent = fake_->rfCodes().changes.last();
    EXPECT_EQ(sent.value("method", std::string()), "rf.code_send");
    EXPECT_EQ(sent["params"].value("rid", -1), 1);
    ASSERT_TRUE(waitUntil([&] { return !notices_.shown.isEmpty(); }));
}

}  // namespace detail_security_system_test
