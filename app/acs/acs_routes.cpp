/*
 * Turns a route name and its arguments into a new controller page, or gives null for a foreign
 * name, an absent module or an `extra` from which no controller can be read.
 */
#include "acs/acs_routes.h"

#include "acs/ac_edit_v.h"
#include "acs/acs_list_support.h"
#include "acs/acs_v.h"
#include "utils/log_a.h"
#include "views/device_details/module_routes.h"
#include "views/route_args.h"

#include <QAbstractButton>
#include <QLabel>

QWidget* AcsRoutes::build(const QString& name, const RouteArgs& args) {
    if (name != ModuleRoutes::kACsV && name != kACEditV) return nullptr;
    if (!args.module) return nullptr;
    if (name == ModuleRoutes::kACsV) return new ACsV(*args.module);
    const std::optional<AutomaticControlM> controller = AcsListSupport::fromRoute(args.extra);
    if (!controller) return nullptr;
    return new ACEditV(*controller, *args.module);
}
