/*
 * Carries the security screens' arguments through the generic route and builds the page for a
 * route name. Each toRoute puts its model into the route's Json `extra`, and the matching
 * fromRoute checks the shape and parses it back, so a key changed for one has to change for the
 * other. Missing or unreadable arguments end in none or a null page, except that the settings
 * still open without their configuration.
 */
#include "views/security_system/security_routes.h"

#include "utils/log_a.h"
#include "views/device_details/module_routes.h"
#include "views/page_link.h"
#include "views/route_args.h"
#include "views/security_system/rf_sensor_edit_v.h"
#include "views/security_system/rf_sensors_v.h"
#include "views/security_system/rf_signals_v.h"
#include "views/security_system/ss_settings_v.h"

#include <nlohmann/json.hpp>

namespace detail_security_routes {
// The keys of the screens' arguments, written and read only here.
constexpr const char* kConfig = "config";
constexpr const char* kEntry = "entry";
}  // namespace detail_security_routes

using namespace detail_security_routes;

RouteArgs SSSettingsArgs::toRoute() const {
    Json extra = Json::object();
    if (config) extra[kConfig] = config->toMap();
    return RouteArgs{module, QString(), std::move(extra)};
}

std::optional<SSSettingsArgs> SSSettingsArgs::fromRoute(const RouteArgs& args) {
    if (!args.module) return std::nullopt;
    SSSettingsArgs read{*args.module, std::nullopt};
    // The checks run in this order because a const Json must not be indexed with a key it lacks.
    if (args.extra.is_object() && args.extra.contains(kConfig) && args.extra[kConfig].is_object()) {
        // A configuration that fails to parse is logged and left out, and the page still opens and
        // shows its own error state; the entry editor's fromRoute refuses instead, as it has
        // nothing to edit.
        try {
            read.config = ConfigM::fromMap2(args.extra[kConfig]);
        } catch (const std::exception& e) {
            LogA::e(QStringLiteral("security settings arguments unreadable: ") + QString::fromUtf8(e.what()));
        }
    }
    return read;
}

RouteArgs RFSensorEditArgs::toRoute() const {
    Json map = entry.toMap();
    // The editor reads the night flag and the name even when they are at their defaults.
    map["na"] = entry.night_active;
    if (entry.name.isEmpty()) map["n"] = "";
    return RouteArgs{module, QString(), Json::object({{kEntry, std::move(map)}})};
}

std::optional<RFSensorEditArgs> RFSensorEditArgs::fromRoute(const RouteArgs& args) {
    if (!args.module || !args.extra.is_object() || !args.extra.contains(kEntry) || !args.extra[kEntry].is_object()) return std::nullopt;
    try {
        return RFSensorEditArgs{*args.module, SSSensor::fromMap(args.extra[kEntry])};
    } catch (const std::exception& e) {
        LogA::e(QStringLiteral("security entry editor: ") + QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

QWidget* SecurityRoutes::build(const QString& name, const RouteArgs& args) {
    if (!args.module) return nullptr;
    if (name == ModuleRoutes::kRFSensorsV) return new RFSensorsV(*args.module);
    if (name == ModuleRoutes::kRFSignalsV) return new RFSignalsV(*args.module);
    if (name == ModuleRoutes::kSSSettingsV) {
        const std::optional<SSSettingsArgs> given = SSSettingsArgs::fromRoute(args);
        return given ? new SSSettingsV(given->config, given->module) : nullptr;
    }
    if (name == ModuleRoutes::kRFSensorEditV) {
        const std::optional<RFSensorEditArgs> given = RFSensorEditArgs::fromRoute(args);
        if (!given) return nullptr;
        // The opener waits under the route id for the saved entry.
        const QString key = args.id;
        // The handler runs after build() has returned, so it holds its own copy of the id and not
        // a reference to `args`.
        return new RFSensorEditV(given->entry, given->module, [key](SSSensor saved) { PageLink::handBack(key, std::move(saved)); });
    }
    return nullptr;
}
