// The screens behind a module's verified local link, opened in the app's shell through the buttons a
// user presses: a current module on FakeModule with every kind the settings hub has a row for (MQTT,
// Modbus, LoRa, the security system, IR, RF codes, SIM, the firmware update); each hub row opens its
// real screen with what its opener hands, and the pages below the rows open theirs (LoRa's link and
// range, a security entry's editor, the IR code library's brand and model). The riskiest saves reach
// the module: MQTT and Modbus ("lconfig.set") and the security settings ("config.set" with "ssc").

#include "../packets/packet_world.h"
#include "kept_notices.h"
#include "sensor_card_press.h"
#include "shell_host.h"
#include "unopenable.h"

#include "models/module_flags.h"
#include "services/handlers.h"
#include "services/home_modules.h"
#include "utils/app_notice.h"
#include "views/device_details/flow_sensor_settings_v.h"
#include "views/device_details/module_routes.h"
#include "views/device_details/virtual_sensor_settings_v.h"
#include "wids/app_button.h"
#include "views/device_details/module_settings_v.h"
#include "views/ir/ir_preset_link.h"
#include "views/route_args.h"
#include "views/security_system/ss_settings_v.h"
#include "views/settings/network/modbus_settings_v.h"
#include "wids/settings_section_card.h"
#include "wids/w_custom_text_form_field.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <cstdio>

namespace detail_local_screen_walk_test {

using namespace packet_world;

// Every kind the hub has a row for: SIM, schedules, MQTT, Modbus, the security system, scenes, rules,
// controllers, IR with its sender, RF codes, LoRa with its range.
constexpr qint64 kFlags = ConfigFlags::SIM | ConfigFlags::SCHED | ConfigFlags::MQTT | ConfigFlags::MODBUS_SLAVE | ConfigFlags::SECURITY_SYSTEM |
                          ConfigFlags::SCENES | ConfigFlags::IFTT | ConfigFlags::ACS | ConfigFlags::IR | ConfigFlags::IR_TRANSMIT |
                          ConfigFlags::RF_LIBRARY | ConfigFlags::LORA | ConfigFlags::LORA_BASE;

class LocalScreenWalk : public PacketWorld {
protected:
    void TearDown() override {
        HomeModules::setModules({});
        PacketWorld::TearDown();
    }

    // Module W1 at 127.0.0.97 over its verified local link, its configuration the same in the store
    // and on the module.
    ModuleVM localModule() {
        fake_ = &module(kMid, 97, true);
        Json config = Json::object({{"t", "config"}, {"mid", kMid.toStdString()}, {"type", 20}, {"_c", 1}, {"nodeName", "Barn"},
                                    {"v", "4.105+600"}, {"network", 2}, {"cf", kFlags}, {"ib", 2 | 8},
                                    {"ssc", Json::object({{"is", 0}, {"ad", 120}, {"tc", 120}, {"ae", 1}})},
                                    {"sss", Json::array({Json::object({{"rid", 1}, {"t", 0}, {"c", 2}, {"n", "Front Door"}, {"z", 2}})})},
                                    {"rg", Json::object({{"p", 0}, {"c", 0}})}});
        fake_->config().setDocument(config);
        fake_->lora().links = parseJson(R"([{"ln":1,"en":1,"rd":1,"ts":1,"lk":{"r":-100,"sn":7},"lr":100000}])");
        runTask(DataDao::I().upsertConfig(config, ConfigTransport::local), 10s);
        runTask(DataDao::I().set(Json::object({{"t", "douts"}, {"mid", kMid.toStdString()}, {"_c", 1},
                                               {"items", Json::array({Json::object({{"i", 0}, {"n", "Pump"}})})}})),
                10s);
        storeState(kMid, Json::object({{"douts", 0}, {"uat", (clock_.now() - 1min).toIsoUtc().toStdString()}}));
        ModuleVM vm = vmOf(kMid);
        HomeModules::setModules({vm});
        return vm;
    }

    const QString kMid = QStringLiteral("W1");
    FakeModule* fake_ = nullptr;
};

// The IR code library on the cloud: one brand with one model and its codes.
void putLibrary(FakeCloudIrCatalog& catalog) {
    catalog.setJson("index.json", Json::object({{"models", Json::array({Json::object({{"id", "lg-1"}, {"t", "ac"}, {"b", "LG"}, {"m", {"S1"}}, {"n", 2}})})}}));
    catalog.setJson("lg-1.json", Json::object({{"codes", Json::array({Json::object({{"k", "off"}, {"pt", "NEC"}, {"v", 1}}),
                                                                        Json::object({{"k", "cool:16"}, {"pt", "NEC"}, {"v", 2}})})}}));
}

// The shown widget named `name` in the shell's window (the page on top, or a dialog over it), once
// it takes a tap (a row waiting for what the module answers is shown disabled first).
QWidget* shownNamed(ShellHost& shell, const QString& name) {
    QWidget* found = nullptr;
    waitUntil(
        [&] {
            for (QWidget* candidate : shell.window()->findChildren<QWidget*>(name))
                if (candidate->isVisible()) found = candidate;
            return found != nullptr && found->isEnabled();
        },
        5s);
    return found;
}

// Taps what `name` names, as a user does; false when nothing of that name shows. A list is tapped on
// its first row, once it has one.
bool tapNamed(ShellHost& shell, const QString& name) {
    QWidget* target = shownNamed(shell, name);
    if (auto* list = qobject_cast<QListWidget*>(target)) {
        EXPECT_TRUE(waitUntil([&] { return list->count() > 0 && list->item(0)->flags().testFlag(Qt::ItemIsEnabled); }, 5s)) << name.toStdString();
        if (list->count() == 0) return false;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        return true;
    }
    EXPECT_NE(target, nullptr) << "nothing shown named " << name.toStdString();
    if (!target) return false;
    EXPECT_TRUE(target->isEnabled()) << name.toStdString();
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(qMin(20, target->width() / 2), target->height() / 2));
    return true;
}

// The page named `screen` once it stands on top; false when it never comes.
bool onTopNamed(ShellHost& shell, const QString& screen) {
    return waitUntil([&] { return shell.top() && shell.top()->objectName() == screen; }, 10s);
}

void typeInto(WCustomTextFormField* field, const QString& text) {
    ASSERT_NE(field, nullptr);
    field->lineEdit()->setText(text);
    emit field->lineEdit()->textEdited(text);
}

// One step of the walk: on the page on top, tap `tap`, and the screen that comes.
struct Tap {
    QString tap;
    QString screen;
};
// One walk from the hub: its row, and the taps from the page that row opened.
struct Walk {
    QString row;
    QString screen;
    QList<Tap> further;
};

TEST_F(LocalScreenWalk, EveryHubRowOpensItsScreenAndTheRiskiestSavesReachTheModule) {
    using namespace ModuleRoutes;
    const ModuleVM vm = localModule();
    putLibrary(RoutingWorld::cloud_.irCatalog());
    drain();
    ShellHost shell(1280, 800);
    ExpectUnopenable unopenable;
    // The hub, as the workspace device card's Settings opens it (pressed in the demo's walk).
    Navigator::pushNamed(kModuleSettingsV, RouteArgs{vm, QString(), Json()});
    ASSERT_TRUE(onTopNamed(shell, kModuleSettingsV));
    const int hubDepth = shell.pageCount();

    const QList<Walk> walks = {
        {QStringLiteral("general"), kDeviceSettingsV, {}},
        {QStringLiteral("network"), kModuleNetworkSettingsV, {}},
        {QStringLiteral("internet"), kCloudSettingsV, {}},
        {QStringLiteral("mqtt"), kMQTTEV, {}},
        {QStringLiteral("modbus"), kModbusSettingsV, {}},
        {QStringLiteral("lora"), kLoRaV, {{QStringLiteral("lora-link-1"), kLoRaLinkV}}},
        {QStringLiteral("lora"), kLoRaV, {{QStringLiteral("lora-range-row"), kLoRaRangeV}}},
        {QStringLiteral("zones"), kRFSensorsV, {{QStringLiteral("entryCard"), kRFSensorEditV}}},
        {QStringLiteral("security"), kSSSettingsV, {}},
        {QStringLiteral("ir"), kIRRemotesV,
         {{QStringLiteral("irLibrary"), kIrPresetCatalogV},
          {QStringLiteral("irPresetList"), IrPresetRoutes::kIrPresetBrandV},
          {QStringLiteral("irPresetList"), IrPresetRoutes::kIrPresetModelV}}},
        {QStringLiteral("rf-signals"), kRFSignalsV, {}},
        {QStringLiteral("sim-users"), kSimUsersV, {}},
        {QStringLiteral("update"), kModuleUpdateV, {}},
    };
    QStringList reached;
    for (const Walk& walk : walks) {
        SCOPED_TRACE(walk.row.toStdString());
        ASSERT_TRUE(onTopNamed(shell, kModuleSettingsV));
        auto* hub = qobject_cast<ModuleSettingsV*>(shell.top());
        ASSERT_NE(hub, nullptr);
        SettingsRow* row = hub->row(walk.row);
        ASSERT_NE(row, nullptr) << "no hub row " << walk.row.toStdString();
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(20, row->height() / 2));
        EXPECT_TRUE(onTopNamed(shell, walk.screen)) << "on top: " << shell.top()->objectName().toStdString();
        QString path = QStringLiteral("hub, ") + row->title() + QStringLiteral(" -> ") + walk.screen;
        for (const Tap& step : walk.further) {
            if (!tapNamed(shell, step.tap)) break;
            EXPECT_TRUE(onTopNamed(shell, step.screen)) << step.tap.toStdString() << "; on top: " << shell.top()->objectName().toStdString();
            path += QStringLiteral(", ") + step.tap + QStringLiteral(" -> ") + step.screen;
        }
        reached.append(path);
        while (shell.pageCount() > hubDepth) shell.shell()->pop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(unopenable.messages.isEmpty()) << unopenable.messages.join(QStringLiteral("; ")).toStdString();
    std::printf("screens reached over the local link:\n  %s\n", reached.join(QStringLiteral("\n  ")).toLocal8Bit().constData());

    // The hub's row `row` pressed again, its screen on top.
    const auto fromHub = [&](const QString& row, const QString& screen) {
        if (!onTopNamed(shell, kModuleSettingsV)) return false;
        auto* hub = qobject_cast<ModuleSettingsV*>(shell.top());
        QTest::mouseClick(hub->row(row), Qt::LeftButton, {}, QPoint(20, 10));
        return onTopNamed(shell, screen);
    };
    // MQTT: the server typed in arrives with "lconfig.set".
    {
        ASSERT_TRUE(fromHub(QStringLiteral("mqtt"), kMQTTEV));
        typeInto(shell.top()->findChild<WCustomTextFormField*>(QStringLiteral("mqtt-mqs-field")), QStringLiteral("broker.example.test"));
        const qsizetype before = fake_->rpc().receivedParams("lconfig.set").size();
        ASSERT_TRUE(tapNamed(shell, QStringLiteral("mqttSave")));
        ASSERT_TRUE(waitUntil([&] { return fake_->rpc().receivedParams("lconfig.set").size() == before + 1; }, 20s));
        EXPECT_EQ(fake_->rpc().receivedParams("lconfig.set").last().value("mqs", Json()), "broker.example.test")
            << printJson(fake_->rpc().receivedParams("lconfig.set").last()).toStdString();
        EXPECT_EQ(fake_->network().document().value("mqs", Json()), "broker.example.test");
        EXPECT_TRUE(onTopNamed(shell, kModuleSettingsV));  // the saved form closes
    }
    // Modbus: the slave ID and baud rate typed in arrive with "lconfig.set".
    {
        ASSERT_TRUE(fromHub(QStringLiteral("modbus"), kModbusSettingsV));
        auto* page = qobject_cast<ModbusSettingsV*>(shell.top());
        ASSERT_TRUE(page);
        ASSERT_TRUE(waitUntil([&] { return page->field(QStringLiteral("msi")) != nullptr; }, 10s));
        typeInto(page->field(QStringLiteral("msi")), QStringLiteral("7"));
        typeInto(page->field(QStringLiteral("msb")), QStringLiteral("19200"));
        const qsizetype before = fake_->rpc().receivedParams("lconfig.set").size();
        ASSERT_TRUE(tapNamed(shell, QStringLiteral("modbusSave")));
        ASSERT_TRUE(waitUntil([&] { return fake_->rpc().receivedParams("lconfig.set").size() == before + 1; }, 20s));
        const Json sent = fake_->rpc().receivedParams("lconfig.set").last();
        EXPECT_EQ(sent.value("msi", Json()), 7) << printJson(sent).toStdString();
        EXPECT_EQ(sent.value("msb", Json()), 19200) << printJson(sent).toStdString();
        EXPECT_TRUE(onTopNamed(shell, kModuleSettingsV));
    }
    // The security settings: the alarm duration typed in arrives with "config.set" as "ssc"."ad".
    {
        ASSERT_TRUE(fromHub(QStringLiteral("security"), kSSSettingsV));
        typeInto(qobject_cast<SSSettingsV*>(shell.top())->durationField(), QStringLiteral("45"));
        const qsizetype before = fake_->rpc().receivedParams("config.set").size();
        ASSERT_TRUE(tapNamed(shell, QStringLiteral("settingsSave")));
        ASSERT_TRUE(waitUntil([&] { return fake_->rpc().receivedParams("config.set").size() == before + 1; }, 20s));
        const Json sent = fake_->rpc().receivedParams("config.set").last();
        EXPECT_EQ(sent["ssc"].value("ad", Json()), 45) << printJson(sent).toStdString();
        EXPECT_TRUE(onTopNamed(shell, kModuleSettingsV));
    }
    while (shell.pageCount() > 1) shell.shell()->pop();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    drain();
}

// The hub's Security settings row, tapped once the module's stored configuration is gone (the hub was
// drawn before), says that the settings are not loaded yet instead of opening nothing without a word.
TEST_F(LocalScreenWalk, SecuritySettingsWithoutAStoredConfigurationSaySo) {
    const ModuleVM vm = localModule();
    drain();
    ShellHost shell(1000, 800);
    // Kept here rather than shown by the shell, which installs its own messenger.
    KeptNotices notices;
    AppNotice::resetDuplicateGuard();
    AppNotice::messengerKey().install(&notices);
    Navigator::pushNamed(ModuleRoutes::kModuleSettingsV, RouteArgs{vm, QString(), Json()});
    ASSERT_TRUE(onTopNamed(shell, ModuleRoutes::kModuleSettingsV));
    auto* hub = qobject_cast<ModuleSettingsV*>(shell.top());
    runTask(IDb::I().deleteDocs(QStringLiteral("datas"), Json::object({{"mid", kMid.toStdString()}, {"t", "config"}})), 10s);
    const int depth = shell.pageCount();
    QTest::mouseClick(hub->row(QStringLiteral("security")), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_TRUE(waitUntil([&] { return !notices.texts().isEmpty(); }, 5s));
    EXPECT_EQ(notices.texts().value(0), QStringLiteral("The device's settings have not been loaded yet. Try again in a moment."));
    EXPECT_EQ(shell.pageCount(), depth);
    while (shell.pageCount() > 1) shell.shell()->pop();
    AppNotice::messengerKey().install(nullptr);
    AppNotice::resetDuplicateGuard();
}

// A legacy module's own page (the older firmware's settings): its Notifications row opens the older
// notification settings, its Modbus and Security settings rows their screens, each with the module.
TEST_F(LocalScreenWalk, ALegacyModulesPageOpensTheOlderScreens) {
    FakeModule& fake = module(QStringLiteral("L7"), 98, true);
    fake.config().setDocument(Json::object({{"type", 20}, {"nodeName", "Shed"}}));
    const ConfigM config = ConfigM::fromMap2(Json::object({{"mid", "L7"}, {"type", 20}, {"nodeName", "Shed"}, {"rc", 1}, {"ic", 0}, {"ss", 1},
                                                           {"rs", 1}, {"ssc", Json::object({{"is", 0}, {"ad", 90}, {"tc", 120}, {"ae", 1}})}}));
    runTask(ConfigDao::I().set(config), 10s);
    storeState(QStringLiteral("L7"), Json::object({{"douts", 0}, {"uat", (clock_.now() - 1min).toIsoUtc().toStdString()}}));
    ModuleVM vm = vmOf(QStringLiteral("L7"));
    ASSERT_EQ(vm.schema, 0);
    ASSERT_TRUE(vm.hasSecuritySystemCapability());
    HomeModules::setModules({vm});
    drain();
    ShellHost shell(1280, 800);
    ExpectUnopenable unopenable;
    detach(Handlers::onModuleTap(vm), "legacy module tap");
    ASSERT_TRUE(onTopNamed(shell, ModuleRoutes::kModuleDetailsV));
    const int pageDepth = shell.pageCount();
    QStringList reached;
    for (const auto& [row, screen] : {std::pair{QStringLiteral("notifications"), ModuleRoutes::kNotificationSettingsV},
                                      std::pair{QStringLiteral("modbus"), ModuleRoutes::kModbusSettingsV},
                                      std::pair{QStringLiteral("security"), ModuleRoutes::kSSSettingsV}}) {
        SCOPED_TRACE(row.toStdString());
        ASSERT_TRUE(tapNamed(shell, QStringLiteral("settings-row-") + row));
        EXPECT_TRUE(onTopNamed(shell, screen)) << "on top: " << shell.top()->objectName().toStdString();
        reached.append(QStringLiteral("legacy module page, ") + row + QStringLiteral(" -> ") + shell.top()->objectName());
        drain();  // what the screen asked the module for comes back before it closes
        while (shell.pageCount() > pageDepth) shell.shell()->pop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(unopenable.messages.isEmpty()) << unopenable.messages.join(QStringLiteral("; ")).toStdString();
    std::printf("screens reached from a legacy module's page:\n  %s\n", reached.join(QStringLiteral("\n  ")).toLocal8Bit().constData());
    while (shell.pageCount() > 1) shell.shell()->pop();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    drain();
}

void typeOver(QLineEdit* edit, const QString& text) {
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// A module page's sensor cards open their settings with the sensor each shows, and the saves reach
// the module as "sensors.upsert": the virtual sensor's new name, the flow meter's correction.
TEST_F(LocalScreenWalk, AModulePagesSensorCardsOpenTheirSettingsAndTheSavesReachTheModule) {
    const Json sensors = parseJson(R"([{"i":3,"n":"Garden meter","p":40,"pi":4,"ppl":450.5,"cal":4},)"
                                   R"({"i":12,"n":"Bench","p":50,"s":2,"values":[{"n":"Heat","v":21.5,"t":2,"m":1,"lo":10,"hi":30,"d":0.5,"p":60,"j":0}]}])");
    localModule();
    fake_->sensors().items = sensors;
    runTask(DataDao::I().set(Json::object({{"t", "sensors"}, {"mid", kMid.toStdString()}, {"_c", 1}, {"items", sensors}})), 10s);
    const ModuleVM vm = vmOf(kMid);
    HomeModules::setModules({vm});
    drain();
    ShellHost shell(1280, 800);
    ExpectUnopenable unopenable;
    // The module page, as the device list's card opens it.
    detach(Handlers::onModuleTap(vm), "module tap");
    ASSERT_TRUE(onTopNamed(shell, ModuleRoutes::kModuleDetailsV2));
    const int pageDepth = shell.pageCount();
    const auto lastUpsert = [&] {
        Json sent = fake_->sensors().upserts.isEmpty() ? Json() : fake_->sensors().upserts.last();
        if (sent.is_object()) sent.erase("_ac");
        return sent;
    };

    // The virtual sensor: renamed and saved.
    {
        ASSERT_TRUE(pressSensorSettings(shell.top(), QStringLiteral("Bench")));
        auto* page = shell.onTop<VirtualSensorSettingsV>();
        ASSERT_TRUE(page);
        ASSERT_TRUE(waitUntil([&] { return !page->isLoading(); }, 10s));
        ASSERT_TRUE(page->sensor());
        EXPECT_EQ(page->sensor()->i, 12);
        typeOver(page->nameField(), QStringLiteral("Bench 2"));
        const qsizetype before = fake_->sensors().upserts.size();
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return fake_->sensors().upserts.size() == before + 1; }, 20s));
        EXPECT_EQ(lastUpsert().value("i", Json()), 12) << printJson(lastUpsert()).toStdString();
        EXPECT_EQ(lastUpsert().value("n", Json()), "Bench 2") << printJson(lastUpsert()).toStdString();
        EXPECT_EQ(fake_->sensors().sensor(12).value("n", Json()), "Bench 2");
        drain();
        while (shell.pageCount() > pageDepth) shell.shell()->pop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The flow meter: its correction saved.
    {
        ASSERT_TRUE(onTopNamed(shell, ModuleRoutes::kModuleDetailsV2));
        ASSERT_TRUE(pressSensorSettings(shell.top(), QStringLiteral("Garden meter")));
        auto* page = shell.onTop<FlowSensorSettingsV>();
        ASSERT_TRUE(page);
        ASSERT_TRUE(waitUntil([&] { return page->isLoaded(); }, 10s));
        EXPECT_EQ(page->live().mid, kMid);
        ASSERT_TRUE(page->sensor());
        EXPECT_EQ(page->sensor()->i, 3);
        typeOver(page->correctionField(), QStringLiteral("7"));
        const qsizetype before = fake_->sensors().upserts.size();
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return fake_->sensors().upserts.size() == before + 1; }, 20s));
        EXPECT_EQ(printJson(lastUpsert()).toStdString(), R"({"i":3,"cal":7.0})");
        drain();
    }
    EXPECT_TRUE(unopenable.messages.isEmpty()) << unopenable.messages.join(QStringLiteral("; ")).toStdString();
    while (shell.pageCount() > 1) shell.shell()->pop();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    drain();
}

}  // namespace detail_local_screen_walk_test
