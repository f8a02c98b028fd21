#pragma once

// A screen's module as the app-wide list holds it now: the list is rebuilt on every refresh, and a
// screen that keeps a copy of its module follows the list through these.

#include "models/module_vm.h"
#include "services/home_modules.h"

#include <QString>

#include <optional>

// The module `mid` of the app-wide list; none when the list has no such module.
inline std::optional<ModuleVM> findHomeModule(const QString& mid) {
    for (const ModuleVM& vm : HomeModules::modules())
        if (vm.mid == mid) return vm;
    return std::nullopt;
}

// Replaces `module` with its entry in the app-wide list and says whether there was one; without one
// `module` stays as it is.
inline bool followHomeModule(ModuleVM& module) {
    std::optional<ModuleVM> found = findHomeModule(module.mid);
    if (!found) return false;
    module = std::move(*found);
    return true;
}
