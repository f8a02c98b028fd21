#pragma once

// The LoRa screens by name, and what each is opened with: the overview (ModuleRoutes::kLoRaV), the
// link test of one node (kLoRaLinkV) and the range screen (kLoRaRangeV, with the range map the
// overview read). The opener writes the arguments with toRoute, the route reads them with fromRoute.

#include "models/module_vm.h"
#include "platform/json.h"
#include "views/route_args.h"

#include <QString>

#include <chrono>
#include <optional>

class QWidget;

struct LoRaArgs {
    ModuleVM module;
    std::chrono::seconds poll{5};
    bool option = false;
    RouteArgs toRoute() const;
    static std::optional<LoRaArgs> fromRoute(const RouteArgs& args);
};

struct LoRaLinkArgs {
    ModuleVM module;
    qint64 node = 0;
    std::chrono::milliseconds fastPoll{2000};
    std::chrono::milliseconds slowPoll{5000};
    RouteArgs toRoute() const;
    static std::optional<LoRaLinkArgs> fromRoute(const RouteArgs& args);
};

struct LoRaRangeArgs {
    ModuleVM module;
    Json range;  // the "rg" map of the module's configuration
    std::chrono::milliseconds poll{5000};
    RouteArgs toRoute() const;
    static std::optional<LoRaRangeArgs> fromRoute(const RouteArgs& args);
};

namespace LoRaRoutes {
// Null without a module or without what the screen needs.
QWidget* build(const QString& name, const RouteArgs& args);
}  // namespace LoRaRoutes
