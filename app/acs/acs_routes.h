#pragma once

// The controller screens by name: the list (ModuleRoutes::kACsV, RouteArgs::module) and its editor
// (kACEditV, RouteArgs::module and, in `extra`, the controller as AcsListSupport::toRoute writes it).

#include <QString>
#include <QWidget>

struct RouteArgs;

namespace AcsRoutes {

inline const QString kACEditV = QStringLiteral("ACEditV");

// The page of `name` with `args`, or null when `name` is not a controller screen or the screen was
// opened without what it needs.
QWidget* build(const QString& name, const RouteArgs& args);

}  // namespace AcsRoutes
