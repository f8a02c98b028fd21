#pragma once

// The names under which the screens of one module open (ScreenRoutes::registerScreen). Each screen
// gets RouteArgs: the module view, or its id where the screen takes only the id, and in `extra` what
// the opener read for it before.

#include "models/module_vm.h"
#include "views/route_args.h"

#include <QString>

#include <optional>

// What the settings screens of one sensor of a module are opened with (the virtual, flow and tank
// sensors'): the module and the sensor's id.
struct SensorArgs {
    ModuleVM module;
    qint64 sensorId = 0;
    RouteArgs toRoute() const;
    static std::optional<SensorArgs> fromRoute(const RouteArgs& args);
};

// What the screens that take only their module's id are opened with (its events, its sharing).
struct ModuleIdArgs {
    QString mid;
    RouteArgs toRoute() const;
    // None without a module id.
    static std::optional<ModuleIdArgs> fromRoute(const RouteArgs& args);
    bool operator==(const ModuleIdArgs&) const = default;
};

namespace ModuleRoutes {

// The module's own page, the classic one of a legacy module and the newer one, and a module's general
// settings, as the command handlers open them.
inline const QString kModuleDetailsV = QStringLiteral("ModuleDetailsV");            // ModuleDetailsArgs, handed over
inline const QString kModuleDetailsV2 = QStringLiteral("ModuleDetailsV2");          // module
inline const QString kDeviceSettingsV = QStringLiteral("DeviceSettingsV");          // DeviceSettingsArgs, handed over
inline const QString kModuleSettingsV = QStringLiteral("ModuleSettingsV");          // module
inline const QString kModuleNetworkSettingsV = QStringLiteral("ModuleNetworkSettingsV");  // ModuleNetworkSettingsArgs
inline const QString kMQTTEV = QStringLiteral("MQTTEV");                            // MQTTEArgs
inline const QString kModbusSettingsV = QStringLiteral("ModbusSettingsV");          // module
inline const QString kSimUsersV = QStringLiteral("SimUsersV");                      // module
inline const QString kModuleDinsV = QStringLiteral("ModuleDinsV");                  // module
// The editors of one output and one input of a current module: ModuleDoutsEV::kName and
// ModuleDinsEV::kName (ModuleDoutsEArgs and ModuleDinsEArgs, handed over).
inline const QString kModuleInfoV = QStringLiteral("ModuleInfoV");                  // module
inline const QString kModuleUpdateV = QStringLiteral("ModuleUpdateV");              // module
inline const QString kGroupsV = QStringLiteral("GroupsV");                          // module
inline const QString kScenesV = QStringLiteral("ScenesV");                          // module
// The editors the two lists open; their save goes to the module the app-wide list holds then.
inline const QString kGroupEditV = QStringLiteral("GroupEditV");                    // GroupEditArgs
inline const QString kSceneEditV = QStringLiteral("SceneEditV");                    // SceneEditArgs
inline const QString kACsV = QStringLiteral("ACsV");                                // module
inline const QString kIFTTHomeV = QStringLiteral("IFTTHomeV");                      // module
inline const QString kSchedHomeV = QStringLiteral("SchedHomeV");                    // module
inline const QString kEventsV = QStringLiteral("EventsV");                          // ModuleIdArgs
inline const QString kNotificationSettingsV = QStringLiteral("NotificationSettingsV");    // module
inline const QString kNotificationSettingsV2 = QStringLiteral("NotificationSettingsV2");  // module
inline const QString kCloudSettingsV = QStringLiteral("CloudSettingsV");            // module
inline const QString kShareWithV = QStringLiteral("ShareWithV");                    // ModuleIdArgs
inline const QString kLoRaV = QStringLiteral("LoRaV");                              // LoRaArgs
// The two screens the LoRa overview opens.
inline const QString kLoRaLinkV = QStringLiteral("LoRaLinkV");                      // LoRaLinkArgs
inline const QString kLoRaRangeV = QStringLiteral("LoRaRangeV");                    // LoRaRangeArgs
inline const QString kRFSensorsV = QStringLiteral("RFSensorsV");                    // module
inline const QString kSSSettingsV = QStringLiteral("SSSettingsV");                  // SSSettingsArgs
// The security entry editor the entries list opens; it hands its result back to the list.
inline const QString kRFSensorEditV = QStringLiteral("RFSensorEditV");              // RFSensorEditArgs
inline const QString kIRRemotesV = QStringLiteral("IRRemotesV");                    // module
// The IR code library; extra: "freeSlots", "blasters" ([{"id", "label"}], empty with one blaster).
inline const QString kIrPresetCatalogV = QStringLiteral("IrPresetCatalogV");        // module
inline const QString kRFSignalsV = QStringLiteral("RFSignalsV");                    // module

}  // namespace ModuleRoutes
