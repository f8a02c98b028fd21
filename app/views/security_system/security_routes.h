#pragma once

// The security screens by name: the entries list (ModuleRoutes::kRFSensorsV, RouteArgs::module),
// its entry editor (kRFSensorEditV, the module and, in `extra`, "entry" and the opener's "token"),
// the saved RF codes (kRFSignalsV, the module), and the settings (kSSSettingsV, the module and, in
// `extra`, the stored "config" when there is one).

#include <QString>
#include <QWidget>

struct RouteArgs;

namespace SecurityRoutes {

// The page of `name` with `args`, or null when `name` is not a security screen or its module is
// missing.
QWidget* build(const QString& name, const RouteArgs& args);

}  // namespace SecurityRoutes
