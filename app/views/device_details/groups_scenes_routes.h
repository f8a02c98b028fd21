#pragma once

// Registers the group and scene lists and their editors under their names (ModuleRoutes).
namespace GroupsScenesRoutes {
void registerScreens();
}
