#pragma once

// The openers of the screens behind a module's verified local link: a current module on FakeModule
// with every kind the settings hub has a row for, its sensors, and a legacy module beside it; for each
// screen, the hub row or card a user presses to reach it and the taps on the pages after it. The local
// walk opens each one; the live-update sweep over the local walk opens each one and sweeps it. A
// screen given an opener here is walked and swept with no more code.

#include "../packets/packet_world.h"
#include "sensor_card_press.h"
#include "shell_host.h"

#include "models/module_flags.h"
#include "services/handlers.h"
#include "services/home_modules.h"
#include "views/device_details/flow_sensor_settings_v.h"
#include "views/device_details/module_routes.h"
#include "views/device_details/module_settings_v.h"
#include "views/device_details/virtual_sensor_settings_v.h"
#include "views/ir/ir_preset_link.h"
#include "views/route_args.h"
#include "views/screen_routes.h"
#include "wids/settings_section_card.h"

#include <QListWidget>
#include <QTest>

namespace local_screen_openers {

using namespace packet_world;

// Every kind the hub has a row for: SIM, schedules, MQTT, Modbus, the security system, scenes, rules,
// controllers, IR with its sender, RF codes, LoRa with its range.
inline constexpr qint64 kFlags = ConfigFlags::SIM | ConfigFlags::SCHED | ConfigFlags::MQTT | ConfigFlags::MODBUS_SLAVE |
                                 ConfigFlags::SECURITY_SYSTEM | ConfigFlags::SCENES | ConfigFlags::IFTT | ConfigFlags::ACS | ConfigFlags::IR |
                                 ConfigFlags::IR_TRANSMIT | ConfigFlags::RF_LIBRARY | ConfigFlags::LORA | ConfigFlags::LORA_BASE;

// A virtual sensor and a flow meter, as the module's sensors list them.
inline Json walkSensors() {
    return parseJson(R"([{"i":3,"n":"Garden meter","p":40,"pi":4,"ppl":450.5,"cal":4},)"
                     R"({"i":12,"n":"Bench","p":50,"s":2,"values":[{"n":"Heat","v":21.5,"t":2,"m":1,"lo":10,"hi":30,"d":0.5,"p":60,"j":0}]}])");
}

// The IR code library on the cloud: one brand with one model and its codes.
inline void putLibrary(FakeCloudIrCatalog& catalog) {
    catalog.setJson("index.json", Json::object({{"models", Json::array({Json::object({{"id", "lg-1"}, {"t", "ac"}, {"b", "LG"}, {"m", {"S1"}}, {"n", 2}})})}}));
    catalog.setJson("lg-1.json", Json::object({{"codes", Json::array({Json::object({{"k", "off"}, {"pt", "NEC"}, {"v", 1}}),
                                                                        Json::object({{"k", "cool:16"}, {"pt", "NEC"}, {"v", 2}})})}}));
}

// The shown widget named `name` in the shell's window (the page on top, or a dialog over it), once
// it takes a tap (a row waiting for what the module answers is shown disabled first).
inline QWidget* shownNamed(ShellHost& shell, const QString& name) {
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
inline bool tapNamed(ShellHost& shell, const QString& name) {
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
inline bool onTopNamed(ShellHost& shell, const QString& screen) {
    return waitUntil([&] { return shell.top() && shell.top()->objectName() == screen; }, 10s);
}

// One step of a walk: on the page on top, tap `tap`, and the screen that comes.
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

// The hub's rows and the pages below them.
inline QList<Walk> hubWalks() {
    using namespace ModuleRoutes;
    return {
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
}

// The hub of `vm`, as the workspace device card's Settings opens it (pressed in the demo's walk).
inline bool openHub(ShellHost& shell, const ModuleVM& vm) {
    Navigator::pushNamed(ModuleRoutes::kModuleSettingsV, RouteArgs{vm, QString(), Json()});
    return onTopNamed(shell, ModuleRoutes::kModuleSettingsV);
}

// From the hub on top: the walk's row and then its first `taps` further taps, each screen on top in
// turn; the path taken, or empty with a failed expectation when a screen does not come.
inline QString walkFromHub(ShellHost& shell, const Walk& walk, qsizetype taps) {
    if (!onTopNamed(shell, ModuleRoutes::kModuleSettingsV)) return {};
    auto* hub = qobject_cast<ModuleSettingsV*>(shell.top());
    SettingsRow* row = hub ? hub->row(walk.row) : nullptr;
    EXPECT_NE(row, nullptr) << "no hub row " << walk.row.toStdString();
    if (!row) return {};
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(20, row->height() / 2));
    const bool came = onTopNamed(shell, walk.screen);
    EXPECT_TRUE(came) << "on top: " << shell.top()->objectName().toStdString();
    if (!came) return {};
    QString path = QStringLiteral("hub, ") + row->title() + QStringLiteral(" -> ") + walk.screen;
    for (qsizetype i = 0; i < std::min(taps, walk.further.size()); ++i) {
        const Tap& step = walk.further[i];
        if (!tapNamed(shell, step.tap)) return {};
        const bool stepped = onTopNamed(shell, step.screen);
        EXPECT_TRUE(stepped) << step.tap.toStdString() << "; on top: " << shell.top()->objectName().toStdString();
        if (!stepped) return {};
        path += QStringLiteral(", ") + step.tap + QStringLiteral(" -> ") + step.screen;
    }
    return path;
}

// The worlds' two modules: W1, current, on its verified local link; L7, legacy, on its own.
inline const QString kLocalMid = QStringLiteral("W1");
inline const QString kLegacyMid = QStringLiteral("L7");

// One opener: the screen, the module it shows, what the user takes to reach it, and how it is opened
// in the shell (false when the screen did not come).
struct LocalOpener {
    QString screen;
    QString mid;
    QString takenFrom;
    std::function<bool(ShellHost& shell, const ModuleVM& vm)> open;
};

// The module page of `vm`, as the device list's card opens it.
inline bool openModulePage(ShellHost& shell, const ModuleVM& vm, const QString& screen) {
    detach(Handlers::onModuleTap(vm), "module tap");
    return onTopNamed(shell, screen);
}

// Every screen the local walk reaches, each once, with the shortest way there: the hub, each screen
// of each of its walks, a current module's page and its sensor cards' settings, and a legacy module's
// page with its older rows.
inline QList<LocalOpener> localOpeners() {
    using namespace ModuleRoutes;
    QList<LocalOpener> all{{kModuleSettingsV, kLocalMid, QStringLiteral("workspace device card, Settings"),
                            [](ShellHost& shell, const ModuleVM& vm) { return openHub(shell, vm); }}};
    const auto listed = [&](const QString& screen) {
        return std::any_of(all.cbegin(), all.cend(), [&](const LocalOpener& o) { return o.screen == screen; });
    };
    for (const Walk& walk : hubWalks())
        for (qsizetype taps = 0; taps <= walk.further.size(); ++taps) {
            const QString screen = taps == 0 ? walk.screen : walk.further[taps - 1].screen;
            if (listed(screen)) continue;
            all.append({screen, kLocalMid, QStringLiteral("hub, ") + walk.row + (taps ? QStringLiteral(", %1 tap(s) on").arg(taps) : QString()),
                        [walk, taps](ShellHost& shell, const ModuleVM& vm) { return openHub(shell, vm) && !walkFromHub(shell, walk, taps).isEmpty(); }});
        }
    all.append({kModuleDetailsV2, kLocalMid, QStringLiteral("device list, the module's card"),
                [](ShellHost& shell, const ModuleVM& vm) { return openModulePage(shell, vm, kModuleDetailsV2); }});
    for (const auto& [sensor, screen] : {std::pair{QStringLiteral("Bench"), VirtualSensorSettingsV::kName},
                                         std::pair{QStringLiteral("Garden meter"), FlowSensorSettingsV::kName}})
        all.append({screen, kLocalMid, QStringLiteral("module page, the sensor card ") + sensor + QStringLiteral(", Settings"),
                    [sensor, screen](ShellHost& shell, const ModuleVM& vm) {
                        return openModulePage(shell, vm, kModuleDetailsV2) && pressSensorSettings(shell.top(), sensor) && onTopNamed(shell, screen);
                    }});
    all.append({kModuleDetailsV, kLegacyMid, QStringLiteral("device list, a legacy module's card"),
                [](ShellHost& shell, const ModuleVM& vm) { return openModulePage(shell, vm, kModuleDetailsV); }});
    all.append({kNotificationSettingsV, kLegacyMid, QStringLiteral("legacy module page, Notifications"),
                [](ShellHost& shell, const ModuleVM& vm) {
                    return openModulePage(shell, vm, kModuleDetailsV) && tapNamed(shell, QStringLiteral("settings-row-notifications")) &&
                           onTopNamed(shell, kNotificationSettingsV);
                }});
    return all;
}

// The sheet or dialog named `screen` once it stands on top of the shell (ScreenRoutes::screenName
// of the card shown last); false when it never comes.
inline bool onTopScreen(ShellHost& shell, const QString& screen) {
    return waitUntil([&] { return ScreenRoutes::screenName(shell.topScreen()) == screen; }, 10s);
}

// The hub of `vm`, its row `key` pressed.
inline bool hubRow(ShellHost& shell, const ModuleVM& vm, const QString& key) {
    if (!openHub(shell, vm)) return false;
    auto* hub = qobject_cast<ModuleSettingsV*>(shell.top());
    SettingsRow* row = hub ? hub->row(key) : nullptr;
    EXPECT_NE(row, nullptr) << "no hub row " << key.toStdString();
    if (!row) return false;
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(20, row->height() / 2));
    return true;
}

// Taps the first shown widget named `name` (an option list's first entry), once it takes a tap.
inline bool tapFirstNamed(ShellHost& shell, const QString& name) {
    QWidget* found = nullptr;
    waitUntil(
        [&] {
            for (QWidget* candidate : shell.window()->findChildren<QWidget*>(name))
                if (!found && candidate->isVisible() && candidate->isEnabled()) found = candidate;
            return found != nullptr;
        },
        5s);
    EXPECT_NE(found, nullptr) << "nothing shown named " << name.toStdString();
    if (!found) return false;
    QTest::mouseClick(found, Qt::LeftButton, {}, QPoint(qMin(20, found->width() / 2), found->height() / 2));
    return true;
}

// The sheets and dialogs the pages behind the local link open, each with the taps that open it from
// the hub, and each swept as the pages are. Kept apart from localOpeners(), whose rows each end on a
// page. They need W1's stored codes and inputs (LocalWalkWorld::withCodes()).
inline QList<LocalOpener> localDialogOpeners() {
    using namespace ModuleRoutes;
    const auto irCodeEdit = [](ShellHost& shell, const ModuleVM& vm) {
        return hubRow(shell, vm, QStringLiteral("ir")) && onTopNamed(shell, kIRRemotesV) && tapNamed(shell, QStringLiteral("irEditToggle")) &&
               tapFirstNamed(shell, QStringLiteral("irTile")) && onTopScreen(shell, QStringLiteral("irNameDialog"));
    };
    const auto sensorType = [](ShellHost& shell, const ModuleVM& vm) {
        return hubRow(shell, vm, QStringLiteral("zones")) && onTopNamed(shell, kRFSensorsV) && tapNamed(shell, QStringLiteral("entriesAdd")) &&
               onTopScreen(shell, QStringLiteral("SensorTypeDialog"));
    };
    return {
        {QStringLiteral("localPasswordDialog"), kLocalMid, QStringLiteral("hub, Local password"),
         [](ShellHost& shell, const ModuleVM& vm) {
             return hubRow(shell, vm, QStringLiteral("local-password")) && onTopScreen(shell, QStringLiteral("localPasswordDialog"));
         }},
        {QStringLiteral("simUserDialog"), kLocalMid, QStringLiteral("hub, SIM users, Add SIM user"),
         [](ShellHost& shell, const ModuleVM& vm) {
             return hubRow(shell, vm, QStringLiteral("sim-users")) && onTopNamed(shell, kSimUsersV) && tapNamed(shell, QStringLiteral("simUsersAdd")) &&
                    onTopScreen(shell, QStringLiteral("simUserDialog"));
         }},
        {QStringLiteral("SensorTypeDialog"), kLocalMid, QStringLiteral("hub, Zones & Keyfobs, Add"), sensorType},
        {QStringLiteral("SelectWiredInputDialog"), kLocalMid, QStringLiteral("hub, Zones & Keyfobs, Add, Wired"),
         [sensorType](ShellHost& shell, const ModuleVM& vm) {
             return sensorType(shell, vm) && tapFirstNamed(shell, QStringLiteral("typeOption")) &&
                    onTopScreen(shell, QStringLiteral("SelectWiredInputDialog"));
         }},
        {QStringLiteral("EditCard"), kLocalMid, QStringLiteral("hub, RF Signals, a code's Edit"),
         [](ShellHost& shell, const ModuleVM& vm) {
             return hubRow(shell, vm, QStringLiteral("rf-signals")) && onTopNamed(shell, kRFSignalsV) && tapFirstNamed(shell, QStringLiteral("rfEdit")) &&
                    onTopScreen(shell, QStringLiteral("EditCard"));
         }},
        {QStringLiteral("codePickDialog"), kLocalMid, QStringLiteral("hub, Scenes, Add, Send IR code"),
         [](ShellHost& shell, const ModuleVM& vm) {
             return hubRow(shell, vm, QStringLiteral("scenes")) && onTopNamed(shell, kScenesV) && tapNamed(shell, QStringLiteral("scenesAdd")) &&
                    onTopNamed(shell, kSceneEditV) && tapNamed(shell, QStringLiteral("sceneAddIr")) && onTopScreen(shell, QStringLiteral("codePickDialog"));
         }},
        {QStringLiteral("irNameDialog"), kLocalMid, QStringLiteral("hub, IR remotes, a remote's Edit, a code"), irCodeEdit},
        {QStringLiteral("irDetailsSheet"), kLocalMid, QStringLiteral("hub, IR remotes, a remote's Edit, a code, Details"),
         [irCodeEdit](ShellHost& shell, const ModuleVM& vm) {
             return irCodeEdit(shell, vm) && tapNamed(shell, QStringLiteral("irNameDetails")) && onTopScreen(shell, QStringLiteral("irDetailsSheet"));
         }},
    };
}

// The world the openers work in: the real store, FakeModules on loopback, FakeCloud with the IR code
// library, and a FakeClock.
class LocalWalkWorld : public PacketWorld {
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

    // W1's sensors (walkSensors()), on the module and in the store.
    ModuleVM withSensors() {
        fake_->sensors().items = walkSensors();
        runTask(DataDao::I().set(Json::object({{"t", "sensors"}, {"mid", kMid.toStdString()}, {"_c", 1}, {"items", walkSensors()}})), 10s);
        return vmOf(kMid);
    }

    // Legacy module L7 at 127.0.0.98 (the older firmware's settings), with the security system.
    ModuleVM legacyModule() {
        legacy_ = &module(kLegacyMid, 98, true);
        legacy_->config().setDocument(Json::object({{"type", 20}, {"nodeName", "Shed"}}));
        const ConfigM config = ConfigM::fromMap2(Json::object({{"mid", kLegacyMid.toStdString()}, {"type", 20}, {"nodeName", "Shed"}, {"rc", 1},
                                                               {"ic", 0}, {"ss", 1}, {"rs", 1},
                                                               {"ssc", Json::object({{"is", 0}, {"ad", 90}, {"tc", 120}, {"ae", 1}})}}));
        runTask(ConfigDao::I().set(config), 10s);
        storeState(kLegacyMid, Json::object({{"douts", 0}, {"uat", (clock_.now() - 1min).toIsoUtc().toStdString()}}));
        return vmOf(kLegacyMid);
    }

    // W1's learned codes, a wired input and its (empty) scenes, on the module and in the store: the RF
    // and IR lists show a code to edit, a wired zone an input to take, the scenes list its Add.
    ModuleVM withCodes() {
        fake_->rfCodes().codes = parseJson(R"([{"rid":501,"c":5592405,"n":"Gate","dev":"Remote"}])");
        fake_->irCodes().codes = parseJson(R"([{"id":1,"n":"Power","dev":"TV","ky":"power","hash":17,"bl":1}])");
        runTask(DataDao::I().set(Json::object({{"t", "dins"}, {"mid", kMid.toStdString()}, {"_c", 1},
                                               {"items", Json::array({Json::object({{"i", 0}, {"n", "Gate"}})})}})),
                10s);
        // Its scenes read (none yet): the scenes list offers Add.
        runTask(DataDao::I().set(Json::object({{"t", "scenes"}, {"mid", kMid.toStdString()}, {"_c", 1}, {"items", Json::array()}})), 10s);
        return vmOf(kMid);
    }

    const QString kMid = kLocalMid;
    FakeModule* fake_ = nullptr;
    FakeModule* legacy_ = nullptr;
};

}  // namespace local_screen_openers
