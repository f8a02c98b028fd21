#include "views/device_details/device_details_routes.h"

#include "platform/route_args.h"
#include "utils/log_a.h"
#include "views/device_details/groups_scenes_routes.h"
#include "views/device_details/module_dins_v.h"
#include "views/device_details/module_info_v.h"
#include "views/device_details/module_routes.h"
#include "views/device_details/module_settings_v.h"
#include "views/device_details/module_update_v.h"
#include "views/pending_page.h"
#include "views/screen_routes.h"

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

}  // namespace detail_device_details_routes

void DeviceDetailsRoutes::registerScreens() {
    using namespace detail_device_details_routes;
    GroupsScenesRoutes::registerScreens();
    registerModuleScreen<ModuleSettingsV>(ModuleRoutes::kModuleSettingsV);
    registerModuleScreen<ModuleDinsV>(ModuleRoutes::kModuleDinsV);
    registerModuleScreen<ModuleInfoV>(ModuleRoutes::kModuleInfoV);
    registerModuleScreen<ModuleUpdateV>(ModuleRoutes::kModuleUpdateV);
}
