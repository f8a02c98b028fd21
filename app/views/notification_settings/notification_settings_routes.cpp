#include "views/notification_settings/notification_settings_routes.h"

#include "utils/log_a.h"
#include "views/device_details/module_routes.h"
#include "views/notification_settings/member_paid_alerts_v.h"
#include "views/notification_settings/notification_settings_v.h"
#include "views/notification_settings/notification_settings_v2.h"
#include "views/pending_page.h"
#include "views/route_args.h"
#include "views/screen_routes.h"

void NotificationSettingsRoutes::registerScreens() {
    ScreenRoutes::registerScreen(ModuleRoutes::kNotificationSettingsV2, [](const RouteArgs& args) -> QWidget* {
        if (!args.module) {
            LogA::w(QStringLiteral("NotificationSettingsV2 opened without a module"));
            return new PendingPage(ModuleRoutes::kNotificationSettingsV2);
        }
        return new NotificationSettingsV2(*args.module);
    });
    ScreenRoutes::registerScreen(ModuleRoutes::kNotificationSettingsV, [](const RouteArgs& args) -> QWidget* {
        if (!args.module) {
            LogA::w(QStringLiteral("NotificationSettingsV opened without a module"));
            return new PendingPage(ModuleRoutes::kNotificationSettingsV);
        }
        return new NotificationSettingsV(*args.module);
    });
    ScreenRoutes::registerScreen(MemberPaidAlertsV::kName, [](const RouteArgs& args) -> QWidget* {
        QWidget* page = args.module ? MemberPaidAlertsV::fromArgs(args.module->mid, args.extra) : nullptr;
        if (page) return page;
        LogA::w(QStringLiteral("MemberPaidAlertsV opened without a module or a member"));
        return new PendingPage(MemberPaidAlertsV::kName);
    });
}
