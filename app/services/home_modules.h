#pragma once

// The app-wide list of the account's modules that the home screens and every other screen read
// (the home page's `HomeView::modules`). It is replaced as a whole, never changed in place.
//
// Rebuilds read the store and may overlap (a packet, a command reply and a demo switch can each start
// one). Every rebuild is numbered when it starts, and its result is applied only when no rebuild that
// started later has applied already: a slow, older read never overwrites a newer list.

#include "models/module_vm.h"
#include "platform/task.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class HomeModules {
public:
    using Compute = std::function<Task<QList<ModuleVM>>()>;

    static const QList<ModuleVM>& modules();
    // Whether a whole list has been computed since the program started or the last forget() (an
    // empty account's too).
    static bool computed();
    // The signed-in account or the app's mode changed: the list is emptied and counts as never
    // computed, the module changes noted so far are dropped, and every rebuild still under way is
    // dropped when it ends (it read the store of the earlier account). The next home reads the store
    // afresh before its first frame.
    static void forget();
    // An immediate edit of the current list (a new name shown before the store has it).
    static void setModules(QList<ModuleVM> modules);

    // Recomputes the whole list (HomeModuleListService::calcModuleVms unless `compute` is given) and
    // applies it unless a later-started rebuild applied first; true when it was applied. Modules that
    // a later-started rebuildOne refreshed keep their newer entry. Errors of the computation reach
    // the caller.
    static Task<bool> rebuild(Compute compute = {});
    // Recomputes one module (HomeModuleListService::calcModuleVmsV1 for `mid`) and replaces its
    // entry, under the same rule for that module; false when it was not applied or the store has no
    // current module of that id.
    static Task<bool> rebuildOne(QString mid, Compute compute = {});
    // rebuildOne after a write of the module's state alone: its scenes, groups, controllers,
    // schedules and rules are kept as the list holds them (HomeModuleListService::calcModuleVmV1State)
    // when no other rebuild is under way, which could bring newer ones; otherwise all is read again.
    static Task<bool> rebuildState(QString mid);

    // What refreshChanged did: the whole list recomputed, or the entries of these modules replaced.
    struct Refreshed {
        bool whole = false;
        QStringList mids;
        bool any() const { return whole || !mids.isEmpty(); }
    };
    // Brings the list up to date with the modules whose stored records were written since the last
    // call (ModuleChanges): a listed module is recomputed alone; a module that joins or leaves the
    // list (or is listed in its legacy form) makes the whole list recomputed once. A module with
    // nothing to show (hidden, or without a configuration) changes nothing.
    static Task<Refreshed> refreshChanged();
    // What runs after every packet the hub has handled: refreshChanged, then the app-wide refresh
    // signal (once per packet, as before). The home then draws what it gives.
    static Task<Refreshed> afterPacket();
    // The hub's start (WsHub::start), which a home runs once it has drawn the stored modules, and then
    // the list brought up to date with what the start changed. When the home has just read the list
    // itself (`listReadNow`, through rebuildFirst) that is the modules whose records were written
    // meanwhile (refreshChanged), or the whole list when the hub's device list changed (it says which
    // modules are hidden). A list the home found already in memory was read for an earlier home, under
    // what may have been another store or account: it is read again whole.
    static Task<> startHub(bool listReadNow);
    // rebuild() for a home's first list: the module changes noted so far are taken, since the whole
    // list reads them, so that startHub afterwards finds only what came after.
    static Task<bool> rebuildFirst();
};
