#pragma once

// Registers the network and local-configuration screens of a module under their names
// (ModuleRoutes): network setup, MQTT, Modbus and SIM users.
namespace NetworkSettingsRoutes {
void registerScreens();
}
