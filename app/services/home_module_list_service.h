#pragma once

// Turns what the local store holds about the account's modules into their view models. No state of
// its own: every call reads the store and the connection hub afresh and gives a new list, which the
// caller assigns to HomeModules and announces with RefreshNotifier.

#include "models/module_vm.h"
#include "platform/task.h"

#include <QList>
#include <QString>

#include <optional>

class HomeModuleListService {
public:
    // Legacy modules from the configuration store, then current modules from the collection store,
    // each current one taking the place of its legacy entry when it has one. A module whose records
    // cannot become a view model is left out and logged; a failing store read fails the call.
    static Task<QList<ModuleVM>> calcModuleVms();
    // Current modules alone, of every module or of the one with that id.
    static Task<QList<ModuleVM>> calcModuleVmsV1(std::optional<QString> mid = std::nullopt);
    // The current module `kept` after a write of its state alone: the state and the records built
    // with it are read again, its scenes, groups, controllers, schedules and rules are kept and not
    // read. Empty when the module is hidden or has no state or configuration any more.
    static Task<QList<ModuleVM>> calcModuleVmV1State(ModuleVM kept);

    // The status of the hub's local link to the module, for its view model: disconnected without one,
    // and connecting while a connected socket's module has not proved its identity.
    static WSReconnectStatus localStatusFor(const QString& mid);
    // Whether the user hid the module (its device-list entry says show false).
    static bool isHidden(const QString& mid);
};
