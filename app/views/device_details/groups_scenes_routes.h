#pragma once

// Registers the group and scene lists and their editors under their names (ModuleRoutes), and what
// each editor is opened with: the module and the record to edit. The list writes the arguments with
// toRoute, the route reads them with fromRoute.

#include "models/group.h"
#include "models/scene.h"
#include "models/module_vm.h"
#include "views/route_args.h"

#include <optional>

struct GroupEditArgs {
    ModuleVM module;
    GroupM group;
    RouteArgs toRoute() const;
    static std::optional<GroupEditArgs> fromRoute(const RouteArgs& args);
};

struct SceneEditArgs {
    ModuleVM module;
    SceneM scene;
    RouteArgs toRoute() const;
    static std::optional<SceneEditArgs> fromRoute(const RouteArgs& args);
};

namespace GroupsScenesRoutes {
void registerScreens();
}
