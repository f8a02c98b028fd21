#include "views/settings/network/network_settings_routes.h"

#include "platform/errors.h"
#include "platform/json_read.h"
#include "services/handlers.h"
#include "utils/log_a.h"
#include "views/device_details/module_routes.h"
#include "views/pending_page.h"
#include "views/route_args.h"
#include "views/screen_routes.h"
#include "views/settings/network/modbus_settings_v.h"
#include "views/settings/network/module_network_settings_v.h"
#include "views/settings/network/mqtt_ev.h"
#include "views/settings/network/sim_users_v.h"

#include <nlohmann/json.hpp>

namespace detail_network_settings_routes {

QWidget* missing(const QString& name, const char* what) {
    LogA::w(name + QStringLiteral(" opened without ") + QString::fromLatin1(what));
    return new PendingPage(name);
}

QString extraText(const Json& extra, const char* key) {
    const Json& value = jsonField(extra, key);
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

// The local configuration the opener read; none when it is missing or unreadable (only the failure
// is logged, never the configuration).
std::optional<LConfigM> lconfigOf(const RouteArgs& args, const QString& name) {
    if (!args.extra.is_object() || !args.extra.contains("lconfig")) return std::nullopt;
    try {
        return LConfigM::fromMap(args.extra["lconfig"]);
    } catch (const std::exception& e) {
        LogA::w(name + QStringLiteral(": ") + QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

}  // namespace detail_network_settings_routes

void NetworkSettingsRoutes::registerScreens() {
    using namespace detail_network_settings_routes;
    ScreenRoutes::registerScreen(ModuleRoutes::kModuleNetworkSettingsV, [](const RouteArgs& args) -> QWidget* {
        const QString& name = ModuleRoutes::kModuleNetworkSettingsV;
        const std::optional<LConfigM> config = lconfigOf(args, name);
        const QString ip = args.extra.is_object() ? extraText(args.extra, "ip") : QString();
        if (!args.module || !config || ip.isEmpty()) return missing(name, "a module, its address and its local configuration");
        const Json& scan = jsonField(args.extra, "scanSupported");
        return new ModuleNetworkSettingsV(ip, *config, scan.is_boolean() && scan.get<bool>(), {}, args.module->mid,
                                          extraText(args.extra, "authLabel"));
    });
    ScreenRoutes::registerScreen(ModuleRoutes::kMQTTEV, [](const RouteArgs& args) -> QWidget* {
        const std::optional<LConfigM> config = lconfigOf(args, ModuleRoutes::kMQTTEV);
        if (!args.module || !config) return missing(ModuleRoutes::kMQTTEV, "a module and its local configuration");
        const ModuleVM module = *args.module;
        return new MQTTEV(*config, [module](LConfigM edited) { return Handlers::on_lconfig_save(module, std::move(edited)); });
    });
    ScreenRoutes::registerScreen(ModuleRoutes::kModbusSettingsV, [](const RouteArgs& args) -> QWidget* {
        if (!args.module) return missing(ModuleRoutes::kModbusSettingsV, "a module");
        return new ModbusSettingsV(*args.module);
    });
    ScreenRoutes::registerScreen(ModuleRoutes::kSimUsersV, [](const RouteArgs& args) -> QWidget* {
        if (!args.module) return missing(ModuleRoutes::kSimUsersV, "a module");
        return new SimUsersV(*args.module);
    });
}
