#include "views/device_details/device_details_routes.h"

#include "platform/route_args.h"
#include "utils/log_a.h"
#include "views/device_details/module_info_v.h"
#include "views/device_details/module_routes.h"
#include "views/device_details/module_settings_v.h"
#include "views/pending_page.h"
#include "views/screen_routes.h"

void DeviceDetailsRoutes::registerScreens() {
    ScreenRoutes::registerScreen(ModuleRoutes::kModuleSettingsV, [](const RouteArgs& args) -> QWidget* {
        if (!args.module) {
            LogA::w(QStringLiteral("ModuleSettingsV opened without a module"));
            return new PendingPage(ModuleRoutes::kModuleSettingsV);
        }
        return new ModuleSettingsV(*args.module);
    });
    ScreenRoutes::registerScreen(ModuleRoutes::kModuleInfoV, [](const RouteArgs& args) -> QWidget* {
        if (!args.module) {
            LogA::w(QStringLiteral("ModuleInfoV opened without a module"));
            return new PendingPage(ModuleRoutes::kModuleInfoV);
        }
        return new ModuleInfoV(*args.module);
    });
}
