/*
 * Maps each notification screen's name to a factory that builds its widget from the route's
 * arguments. Each factory needs a module and returns null when the arguments carry none.
 */
#include "views/notification_settings/notification_settings_routes.h"

#include "utils/log_a.h"
#include "views/route_args.h"
#include "views/device_details/module_routes.h"
#include "views/notification_settings/member_paid_alerts_v.h"
#include "views/notification_settings/notification_settings_v.h"
#include "views/notification_settings/notification_settings_v2.h"
#include "views/route_args.h"
#include "views/screen_routes.h"

void NotificationSettingsRoutes::registerScreens() {
    ScreenRoutes::registerScreen(ModuleRoutes::kNotificationSettingsV2, [](const RouteArgs& args) -> QWidget* {
        return args.module ? new NotificationSettingsV2(*args.module) : nullptr;
    });
    ScreenRoutes::registerScreen(ModuleRoutes::kNotificationSettingsV, [](const RouteArgs& args) -> QWidget* {
        return args.module ? new NotificationSettingsV(*args.module) : nullptr;
    });
    // The member, the events and the enabled keys travel in `extra`, as packed by
    // MemberPaidAlertsV::argsExtra; of the module only its id is passed on.
    ScreenRoutes::registerScreen(MemberPaidAlertsV::kName, [](const RouteArgs& args) -> QWidget* {
        return args.module ? MemberPaidAlertsV::fromArgs(args.module->mid, args.extra) : nullptr;
    });
}
