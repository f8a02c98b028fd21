#pragma once

// How every location-aware screen names a location scope and lists a module: its label, its type
// label and its home-list item with the reachability the hub can vouch for.

#include "models/home_location_module_item.h"
#include "models/home_locations_prefs.h"
#include "models/module_vm.h"

#include <QString>

// "All", "Unassigned", or the name of the location with that id ("All" when none has it).
QString homeLocationScopeLabel(const HomeLocationsPrefs& prefs, const QString& scope);
// The trimmed user name; the module id when it is blank.
QString homeLocationModuleLabel(const ModuleVM& module);
// The trimmed product name; the configured type's name when it is blank.
QString homeLocationModuleTypeLabel(const ModuleVM& module);
// A module as an entry of a list that honours locations. Its payload points at `module`, which must
// outlive the item: sorting a home's two hundred modules then copies none of them.
using HomeModuleItem = HomeLocationModuleItem<const ModuleVM*>;
// Reachable unless the module resolves as unreachable with the hub's cloud status, the start of its
// cloud session and the module's local link; without a registered hub all of them count as absent.
HomeModuleItem homeLocationModuleItem(const ModuleVM& module);
