#pragma once

// What a screen opened by name is given: the module it is about, a key (an event module's id, a
// ticket) and a map for anything else (a report, a local configuration read before the screen
// opens). Screens read only what they need and take absent parts as "not given".

#include "models/module_vm.h"
#include "platform/json.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <optional>

struct RouteArgs {
    std::optional<ModuleVM> module;
    QString id;
    Json extra;
};
