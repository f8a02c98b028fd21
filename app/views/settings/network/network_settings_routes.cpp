/*
 * Turns the arguments of the network screens into a RouteArgs and back, and registers a builder
 * for each of the four screens. What toRoute puts into the JSON extra is checked again by
 * fromRoute, since the route delivers it untyped; missing essentials make the builder return
 * nullptr instead of a half-filled page. The two configuration editors need the configuration
 * passed in, while the Modbus and SIM screens need just the module.
 */
#include "views/settings/network/network_settings_routes.h"

#include "platform/errors.h"
#include "platform/json_read.h"
#include "services/handlers.h"
#include "utils/log_a.h"
#include "views/device_details/module_routes.h"
#include "views/route_args.h"
#include "views/screen_routes.h"
#include "views/settings/network/modbus_settings_v.h"
#include "views/settings/network/module_network_settings_v.h"
#include "views/settings/network/mqtt_ev.h"
#include "views/settings/network/sim_users_v.h"

#include <nlohmann/json.hpp>

namespace detail_network_settings_routes {

// The keys of the screens' arguments, written and read only here.
constexpr const char* kIp = "ip";
constexpr const char* kLconfig = "lconfig";
constexpr const char* kScanSupported = "scanSupported";
constexpr const char* kAuthLabel = "authLabel";

// A value that is not a string reads as empty, so callers treat a wrong type like an empty text.
QString extraText(const Json& extra, const char* key) {
    const Json& value = jsonField(extra, key);
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

// The local configuration the opener read; none when it is missing or unreadable (only the failure
// is logged, never the configuration).
std::optional<LConfigM> lconfigOf(const RouteArgs& args) {
    // Both checks come before the subscript below: on a const JSON value, operator[] requires an
    // object that has the key.
    if (!args.extra.is_object() || !args.extra.contains(kLconfig)) return std::nullopt;
    try {
        return LConfigM::fromMap(args.extra[kLconfig]);
    } catch (const std::exception& e) {
        LogA::e(QStringLiteral("local configuration arguments unreadable: ") + QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

}  // namespace detail_network_settings_routes

using namespace detail_network_settings_routes;

RouteArgs ModuleNetworkSettingsArgs::toRoute() const {
    return RouteArgs{module, QString(),
                     Json::object({{kIp, ip.toStdString()}, {kLconfig, lconfig.toMap()}, {kScanSupported, scanSupported}, {kAuthLabel, authLabel.toStdString()}})};
}

// Module, configuration and a non-empty address are required. The other two have fallbacks: a
// missing scanSupported counts as false and a missing authLabel as empty.
std::optional<ModuleNetworkSettingsArgs> ModuleNetworkSettingsArgs::fromRoute(const RouteArgs& args) {
    const std::optional<LConfigM> config = lconfigOf(args);
    if (!args.module || !config) return std::nullopt;
    const QString ip = extraText(args.extra, kIp);
    if (ip.isEmpty()) return std::nullopt;
    const Json& scan = jsonField(args.extra, kScanSupported);
    // The type test guards get<bool>, which throws on anything but a boolean; a text "true"
    // therefore counts as no scan support.
    return ModuleNetworkSettingsArgs{*args.module, ip, *config, scan.is_boolean() && scan.get<bool>(), extraText(args.extra, kAuthLabel)};
}

RouteArgs MQTTEArgs::toRoute() const { return RouteArgs{module, QString(), Json::object({{kLconfig, lconfig.toMap()}})}; }

std::optional<MQTTEArgs> MQTTEArgs::fromRoute(const RouteArgs& args) {
    const std::optional<LConfigM> config = lconfigOf(args);
    if (!args.module || !config) return std::nullopt;
    return MQTTEArgs{*args.module, *config};
}

void NetworkSettingsRoutes::registerScreens() {
    ScreenRoutes::registerScreen(ModuleRoutes::kModuleNetworkSettingsV, [](const RouteArgs& args) -> QWidget* {
        const std::optional<ModuleNetworkSettingsArgs> given = ModuleNetworkSettingsArgs::fromRoute(args);
        if (!given) return nullptr;
        return new ModuleNetworkSettingsV(given->ip, given->lconfig, given->scanSupported, {}, given->module.mid, given->authLabel);
    });
    ScreenRoutes::registerScreen(ModuleRoutes::kMQTTEV, [](const RouteArgs& args) -> QWidget* {
        const std::optional<MQTTEArgs> given = MQTTEArgs::fromRoute(args);
        if (!given) return nullptr;
        // The save handler outlives this builder and its local `given`, so it carries its own copy
        // of the module. The Task it returns tells the form whether the module took the edit.
        const ModuleVM module = given->module;
        return new MQTTEV(given->lconfig, [module](LConfigM edited) { return Handlers::on_lconfig_save(module, std::move(edited)); });
    });
    ScreenRoutes::registerScreen(ModuleRoutes::kModbusSettingsV, [](const RouteArgs& args) -> QWidget* {
        // These screens get no configuration through the route, so a missing module is the one
        // thing that stops them from opening.
        return args.module ? new ModbusSettingsV(*args.module) : nullptr;
    });
    ScreenRoutes::registerScreen(ModuleRoutes::kSimUsersV, [](const RouteArgs& args) -> QWidget* {
        return args.module ? new SimUsersV(*args.module) : nullptr;
    });
}
