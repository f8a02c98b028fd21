#pragma once

// Registers the module pages and the settings hub under their names (ModuleRoutes).
namespace DeviceDetailsRoutes {
void registerScreens();
}
