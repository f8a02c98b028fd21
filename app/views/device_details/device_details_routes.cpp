#include "views/device_details/device_details_routes.h"

#include "views/cloud_settings/cloud_settings_v.h"
#include "views/device_details/flow_sensor_settings_v.h"
#include "views/device_details/virtual_sensor_settings_v.h"

#include "utils/log_a.h"
#include "views/device_details/groups_scenes_routes.h"
#include "views/device_details/module_dins_v.h"
#include "views/device_details/module_info_v.h"
#include "views/device_details/module_routes.h"
#include "views/device_details/module_settings_v.h"
#include "views/device_details/module_update_v.h"
#include "views/notification_settings/notification_settings_routes.h"
#include "views/pending_page.h"
#include "views/route_args.h"
#include "views/screen_routes.h"
#include "views/settings/network/network_settings_routes.h"

namespace detail_device_details_routes {

// A screen of one module: opened without a module, it shows its least page.
template <typename Screen>
void registerModuleScreen(const QString& name) {
    ScreenRoutes::registerScreen(name, [name](const RouteArgs& args) -> QWidget* {
        if (!args.module) {
            LogA::w(name + QStringLiteral(" opened without a module"));
            return new PendingPage(name);
        }
        return new Screen(*args.module);
    });
}

// A screen of one sensor of a module: the module and the sensor id (RouteArgs::id) are both needed.
template <typename Screen>
void registerSensorScreen(const QString& name) {
    ScreenRoutes::registerScreen(name, [name](const RouteArgs& args) -> QWidget* {
        bool ok = false;
        const qint64 sensorId = args.id.toLongLong(&ok);
        if (!args.module || !ok) {
            LogA::w(name + QStringLiteral(" opened without a module or a sensor id"));
            return new PendingPage(name);
        }
        return new Screen(*args.module, sensorId);
    });
}

}  // namespace detail_device_details_routes

void DeviceDetailsRoutes::registerScreens() {
    using namespace detail_device_details_routes;
    GroupsScenesRoutes::registerScreens();
    NotificationSettingsRoutes::registerScreens();
    NetworkSettingsRoutes::registerScreens();
    registerModuleScreen<ModuleSettingsV>(ModuleRoutes::kModuleSettingsV);
    registerModuleScreen<ModuleDinsV>(ModuleRoutes::kModuleDinsV);
    registerModuleScreen<ModuleInfoV>(ModuleRoutes::kModuleInfoV);
    registerModuleScreen<ModuleUpdateV>(ModuleRoutes::kModuleUpdateV);
    registerModuleScreen<CloudSettingsV>(ModuleRoutes::kCloudSettingsV);
    registerSensorScreen<VirtualSensorSettingsV>(VirtualSensorSettingsV::kName);
    registerSensorScreen<FlowSensorSettingsV>(FlowSensorSettingsV::kName);
}
