/*
 * Connects route names to functions that build the module and sensor screens, and converts typed
 * arguments to and from the general RouteArgs. A builder draws on one of three sources: the module
 * in the route, that module plus a sensor number parsed from the id, or an argument struct fetched
 * from PageLink with the id as key. When its source lacks what the screen needs, the builder
 * returns null instead of a widget. Routes can be opened this way only after registerScreens has
 * run.
 */
#include "views/device_details/device_details_routes.h"

#include "views/cloud_settings/cloud_settings_v.h"
#include "views/device_details/flow_sensor_settings_v.h"
#include "views/device_details/virtual_sensor_settings_v.h"

#include "utils/log_a.h"
#include "views/route_args.h"
#include "views/device_details/device_settings_v.h"
#include "views/device_details/groups_scenes_routes.h"
#include "views/device_details/module_details_v.h"
#include "views/device_details/module_details_v2.h"
#include "views/device_details/module_dins_ev.h"
#include "views/device_details/module_douts_ev.h"
#include "views/device_details/module_dins_v.h"
#include "views/device_details/module_info_v.h"
#include "views/device_details/module_routes.h"
#include "views/device_details/module_settings_v.h"
#include "views/device_details/module_update_v.h"
#include "views/notification_settings/notification_settings_routes.h"
#include "views/page_link.h"
#include "views/route_args.h"
#include "views/screen_routes.h"
#include "views/settings/network/network_settings_routes.h"

// The sensor number travels as decimal text in the id: sensor 12 becomes "12", which fromRoute
// parses back to 12.
RouteArgs SensorArgs::toRoute() const { return RouteArgs{module, QString::number(sensorId), Json()}; }

std::optional<SensorArgs> SensorArgs::fromRoute(const RouteArgs& args) {
    bool ok = false;
    // A failed parse also yields 0, so only `ok` tells sensor 0 from an id that is empty, not a
    // number or too large for 64 bits.
    const qint64 sensorId = args.id.toLongLong(&ok);
    if (!args.module || !ok) return std::nullopt;
    return SensorArgs{*args.module, sensorId};
}

RouteArgs ModuleIdArgs::toRoute() const { return RouteArgs{std::nullopt, mid, Json()}; }

std::optional<ModuleIdArgs> ModuleIdArgs::fromRoute(const RouteArgs& args) {
    // The id alone decides: a module in the route is ignored, and an empty `mid` sent through
    // toRoute comes back as nullopt.
    if (args.id.isEmpty()) return std::nullopt;
    return ModuleIdArgs{args.id};
}

namespace detail_device_details_routes {

// A screen of one module.
template <typename Screen>
void registerModuleScreen(const QString& name) {
    // `Screen` must be constructible from a module alone. No parent is passed, so whoever receives
    // the widget has to see to its ownership.
    ScreenRoutes::registerScreen(name, [](const RouteArgs& args) -> QWidget* { return args.module ? new Screen(*args.module) : nullptr; });
}

// A screen of one sensor of a module.
template <typename Screen>
void registerSensorScreen(const QString& name) {
    ScreenRoutes::registerScreen(name, [](const RouteArgs& args) -> QWidget* {
        const std::optional<SensorArgs> given = SensorArgs::fromRoute(args);
        return given ? new Screen(given->module, given->sensorId) : nullptr;
    });
}

// A screen whose opener hands its arguments over through the page link, under the route's key.
template <typename Args>
void registerHandedScreen(const QString& name, std::function<QWidget*(const Args&)> build) {
    // `build` is captured by copy because the registered function runs after this call has
    // returned.
    ScreenRoutes::registerScreen(name, [build](const RouteArgs& args) -> QWidget* {
        const std::optional<Args> given = PageLink::givenAs<Args>(args.id);
        return given ? build(*given) : nullptr;
    });
}

}  // namespace detail_device_details_routes

void DeviceDetailsRoutes::registerScreens() {
    using namespace detail_device_details_routes;
    GroupsScenesRoutes::registerScreens();
    NotificationSettingsRoutes::registerScreens();
    NetworkSettingsRoutes::registerScreens();
    registerModuleScreen<ModuleSettingsV>(ModuleRoutes::kModuleSettingsV);
    registerModuleScreen<ModuleDetailsV2>(ModuleRoutes::kModuleDetailsV2);
    // `Args` is named explicitly because it cannot be deduced from a lambda passed as a
    // std::function.
    registerHandedScreen<ModuleDetailsArgs>(ModuleRoutes::kModuleDetailsV,
                                            [](const ModuleDetailsArgs& given) { return new ModuleDetailsV(given.module, given.openSettings); });
    registerHandedScreen<DeviceSettingsArgs>(ModuleRoutes::kDeviceSettingsV,
                                             [](const DeviceSettingsArgs& given) { return new DeviceSettingsV(given.config, given.module); });
    // The struct brings the `onSubmit` callback along with the output, which an id in text form
    // could not carry.
    registerHandedScreen<ModuleDoutsEArgs>(ModuleDoutsEV::kName, [](const ModuleDoutsEArgs& given) {
        return new ModuleDoutsEV(given.output, given.onSubmit);
    });
    registerHandedScreen<ModuleDinsEArgs>(ModuleDinsEV::kName, [](const ModuleDinsEArgs& given) {
        return new ModuleDinsEV(given.input, given.outputs, given.onSubmit);
    });
    registerModuleScreen<ModuleDinsV>(ModuleRoutes::kModuleDinsV);
    registerModuleScreen<ModuleInfoV>(ModuleRoutes::kModuleInfoV);
    registerModuleScreen<ModuleUpdateV>(ModuleRoutes::kModuleUpdateV);
    registerModuleScreen<CloudSettingsV>(ModuleRoutes::kCloudSettingsV);
    registerSensorScreen<VirtualSensorSettingsV>(VirtualSensorSettingsV::kName);
    registerSensorScreen<FlowSensorSettingsV>(FlowSensorSettingsV::kName);
}
