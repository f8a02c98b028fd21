#pragma once

// The workspace's pure decisions: which module it shows for a location scope and how that survives a
// change of the module list, which scope a module opens in, how modules are labelled, searched,
// grouped into scopes and ordered in the picker, and which outputs and sensor values a group
// selection shows. No storage, no screen, no clock: every answer follows from the arguments alone.

#include "models/group.h"
#include "models/home_locations_prefs.h"
#include "models/module_vm_items.h"
#include "views/workspace/workspace_features.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

// No usable module at all.
struct WorkspaceSetup {
    bool operator==(const WorkspaceSetup&) const = default;
};
// The scope holds no module.
struct WorkspaceLocationEmpty {
    QString scopeId;
    bool operator==(const WorkspaceLocationEmpty&) const = default;
};
// The workspace shows this module in this scope.
struct WorkspaceDevice {
    QString mid;
    QString scopeId;
    bool operator==(const WorkspaceDevice&) const = default;
};
using WorkspaceRoot = std::variant<WorkspaceSetup, WorkspaceLocationEmpty, WorkspaceDevice>;

// What the picker and the device card show of one module.
struct WorkspacePickerEntry {
    QString mid;
    QString label;
    QString typeLabel;
    bool reachable = false;
    bool operator==(const WorkspacePickerEntry&) const = default;
};

// One module as `workspaceLabelled` takes it.
struct WorkspaceModuleRecord {
    QString mid;
    std::optional<QString> name;
    bool reachable = false;
    QString typeLabel;
    bool operator==(const WorkspaceModuleRecord&) const = default;
};

// The picker's orders, in the order the sort menu lists them.
enum class WorkspacePickerSort { location, name, status, recent };

// The group filter of the controls page.
struct GroupAll {
    bool operator==(const GroupAll&) const = default;
};
struct GroupUngrouped {
    bool operator==(const GroupUngrouped&) const = default;
};
struct GroupOne {
    qint64 groupId = 0;
    bool operator==(const GroupOne&) const = default;
};
using GroupSelection = std::variant<GroupAll, GroupUngrouped, GroupOne>;
size_t qHash(const GroupSelection& selection, size_t seed = 0);

// What a group selection shows: outputs, whole sensors and single sensor values.
struct WorkspaceControls {
    QList<ModuleDOut> outputs;
    QList<SensorVM1> sensors;
    QList<SensorValueVM> values;
    bool isEmpty() const { return outputs.isEmpty() && sensors.isEmpty() && values.isEmpty(); }
};

WorkspaceRoot resolveWorkspaceRoot(const QStringList& usable, const std::optional<QString>& selected,
                                   const std::optional<QString>& remembered, const QString& scopeId, const QStringList& scopeOrder);
// Keeps the user's place after the list or the scope changed: a new scope forgets the selection; a
// selected module that left the scope gives way to its successor.
WorkspaceRoot updateWorkspaceRoot(const QStringList& usable, const std::optional<QString>& selected,
                                  const std::optional<QString>& previousScopeId, const QStringList& previousOrder,
                                  const std::optional<QString>& remembered, const QString& scopeId, const QStringList& newOrder);
// The module after `oldMid` in the old order that is still in the new one, else the one before it,
// else the new order's first.
std::optional<QString> workspaceSuccessor(const QStringList& oldOrder, const QString& oldMid, const QStringList& newOrder);
// The module `offset` places from `current`; none past either end (no wrap-around).
std::optional<QString> workspaceNeighbour(const QStringList& order, const QString& current, int offset);
// `preferred` (default: the effective selected scope) when the module is in it, else the module's
// first location, else "unassigned".
QString workspaceScopeFor(const HomeLocationsPrefs& prefs, const QString& mid, const std::optional<QString>& preferred = std::nullopt);

// Named modules keep their trimmed name; the others take their type label, with " ·" and the last
// four characters of the id when several unnamed modules share it.
QList<WorkspacePickerEntry> workspaceLabelled(const QList<WorkspaceModuleRecord>& records);
bool workspaceEntryMatches(const WorkspacePickerEntry& entry, const QString& query);
// "all", the locations holding one of `mids` in display order, "unassigned" when one is in none;
// empty for a user without locations.
QStringList workspacePickerScopes(const HomeLocationsPrefs& prefs, const QStringList& mids);
QList<WorkspacePickerEntry> workspacePickerList(const QList<WorkspacePickerEntry>& entries, const HomeLocationsPrefs& prefs,
                                                const QString& query, const QStringList& recents, const QString& scopeId,
                                                WorkspacePickerSort sort);

WorkspaceControls filterWorkspaceControls(const QList<GroupM>& groups, const QList<ModuleDOut>& outputs, const GroupSelection& selection,
                                          const QList<SensorVM1>& sensors);
bool hasUngroupedControls(const QList<GroupM>& groups, const QList<ModuleDOut>& outputs, const QList<SensorVM1>& sensors);
