#include "views/device_details/device_details_routes.h"

#include "platform/route_args.h"
#include "utils/log_a.h"
#include "views/device_details/groups_scenes_routes.h"
#include "views/device_details/module_dins_v.h"
#include "views/device_details/module_routes.h"
#include "views/device_details/module_settings_v.h"
#include "views/pending_page.h"
#include "views/screen_routes.h"

void DeviceDetailsRoutes::registerScreens() {
    GroupsScenesRoutes::registerScreens();
    ScreenRoutes::registerScreen(ModuleRoutes::kModuleSettingsV, [](const RouteArgs& args) -> QWidget* {
        if (!args.module) {
            LogA::w(QStringLiteral("ModuleSettingsV opened without a module"));
            return new PendingPage(ModuleRoutes::kModuleSettingsV);
        }
        return new ModuleSettingsV(*args.module);
    });
    ScreenRoutes::registerScreen(ModuleRoutes::kModuleDinsV, [](const RouteArgs& args) -> QWidget* {
        if (!args.module) {
            LogA::w(QStringLiteral("ModuleDinsV opened without a module"));
            return new PendingPage(ModuleRoutes::kModuleDinsV);
        }
        return new ModuleDinsV(*args.module);
    });
}
