#pragma once

// The security screens by name: the entries list (ModuleRoutes::kRFSensorsV, RouteArgs::module),
// its entry editor (kRFSensorEditV, RFSensorEditArgs), the saved RF codes (kRFSignalsV, the module),
// and the settings (kSSSettingsV, SSSettingsArgs). The opener writes the arguments with toRoute,
// the route reads them with fromRoute.

#include "models/module_config.h"
#include "models/module_vm.h"
#include "models/security_sensor.h"
#include "views/route_args.h"

#include <QString>
#include <QWidget>

#include <optional>

// The settings: the module and its stored configuration when there is one.
struct SSSettingsArgs {
    ModuleVM module;
    std::optional<ConfigM> config;
    RouteArgs toRoute() const;
    static std::optional<SSSettingsArgs> fromRoute(const RouteArgs& args);
};

// The entry editor: the module, the entry and the list's token, under which the editor hands the
// saved entry back to the list.
struct RFSensorEditArgs {
    ModuleVM module;
    SSSensor entry;
    RouteArgs toRoute() const;
    static std::optional<RFSensorEditArgs> fromRoute(const RouteArgs& args);
};

namespace SecurityRoutes {

// The page of `name` with `args`, or null when `name` is not a security screen or the screen was
// opened without what it needs.
QWidget* build(const QString& name, const RouteArgs& args);

}  // namespace SecurityRoutes
