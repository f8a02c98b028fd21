#pragma once

// Registers the network and local-configuration screens of a module under their names
// (ModuleRoutes): network setup, MQTT, Modbus and SIM users; and what the two that edit the local
// configuration are opened with. The opener writes the arguments with toRoute, the route reads them
// with fromRoute.

#include "models/lconfig.h"
#include "models/module_vm.h"
#include "views/route_args.h"

#include <QString>

#include <optional>

// Network setup: the module's verified local address, the local configuration read from it, whether
// it can scan for networks and the label of a password prompt.
struct ModuleNetworkSettingsArgs {
    ModuleVM module;
    QString ip;
    LConfigM lconfig;
    bool scanSupported = false;
    QString authLabel;
    RouteArgs toRoute() const;
    static std::optional<ModuleNetworkSettingsArgs> fromRoute(const RouteArgs& args);
};

// MQTT: the module and the local configuration read from it.
struct MQTTEArgs {
    ModuleVM module;
    LConfigM lconfig;
    RouteArgs toRoute() const;
    static std::optional<MQTTEArgs> fromRoute(const RouteArgs& args);
};

namespace NetworkSettingsRoutes {
void registerScreens();
}
