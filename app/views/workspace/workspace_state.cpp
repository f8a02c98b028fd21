/*
 * Works in three independent groups of free functions. For the shown module, updateWorkspaceRoot
 * first adjusts the old selection, through workspaceSuccessor when the module has left the order,
 * and then lets resolveWorkspaceRoot settle the priority. For the picker, workspaceLabelled turns
 * records into entries, and workspacePickerList filters and sorts such entries with byLabel as the
 * common tie-break. For the controls page, filterWorkspaceControls matches the items of the groups
 * against outputs and sensors, and hasUngroupedControls reuses it so that both give the same
 * answer.
 */
#include "views/workspace/workspace_state.h"

#include "models/home_location.h"
#include "models/home_location_module_item.h"

#include <QHash>

#include <algorithm>

namespace detail_workspace_state {

// Lower case, trimmed, with the first "ivra-" taken out: how a name is told apart from the id.
QString comparable(QString text) {
    // Lower-casing comes before the search, so "IVRA-12AB" and "12ab" both end as "12ab".
    text = text.trimmed().toLower();
    const qsizetype at = text.indexOf(QLatin1String("ivra-"));
    if (at >= 0) text.remove(at, 5);
    // Trims again because taking the prefix out can expose a space: "ivra- 12" becomes "12".
    return text.trimmed();
}

// Equal labels fall back to the id, so entries with the same label keep a fixed order whatever
// order they arrived in.
bool byLabel(const WorkspacePickerEntry& a, const WorkspacePickerEntry& b) {
    const QString la = a.label.toLower();
    const QString lb = b.label.toLower();
    if (la != lb) return la < lb;
    return a.mid < b.mid;
}

bool matchesOutput(const QList<GroupItemM>& items, qint64 id) {
    return std::any_of(items.begin(), items.end(), [id](const GroupItemM& item) { return item.t == GroupItemM::output && item.i == id; });
}

bool matchesWholeSensor(const QList<GroupItemM>& items, qint64 id) {
    // A sensorValue item whose i2 tests false stands for the whole sensor, just like a sensor item
    // with that id.
    return std::any_of(items.begin(), items.end(), [id](const GroupItemM& item) {
        return item.i == id && (item.t == GroupItemM::sensor || (item.t == GroupItemM::sensorValue && !item.i2));
    });
}

bool matchesSensorValue(const QList<GroupItemM>& items, qint64 id, qint64 index) {
    return std::any_of(items.begin(), items.end(),
                       [id, index](const GroupItemM& item) { return item.t == GroupItemM::sensorValue && item.i == id && item.i2 == index; });
}

}  // namespace detail_workspace_state

using namespace detail_workspace_state;

size_t qHash(const GroupSelection& selection, size_t seed) {
    if (std::holds_alternative<GroupAll>(selection)) return ::qHash(0, seed);
    if (std::holds_alternative<GroupUngrouped>(selection)) return ::qHash(1, seed);
    // The tag 2 is hashed together with the id, which keeps group 0 or 1 apart from the bare 0 and
    // 1 used for the two alternatives without data.
    return qHashMulti(seed, 2, std::get<GroupOne>(selection).groupId);
}

WorkspaceRoot resolveWorkspaceRoot(const QStringList& usable, const std::optional<QString>& selected,
                                   const std::optional<QString>& remembered, const QString& scopeId, const QStringList& scopeOrder) {
    // Tested before the scope's own order: without usable modules that order may be empty too, and
    // setup has to win over the empty location.
    if (usable.isEmpty()) return WorkspaceSetup{};
    if (scopeOrder.isEmpty()) return WorkspaceLocationEmpty{scopeId};
    // Both the selected and the remembered module count only while they are in the scope's order.
    // With order A, B, selected C and remembered B the result is B; with nothing remembered it is
    // A.
    if (selected && scopeOrder.contains(*selected)) return WorkspaceDevice{*selected, scopeId};
    if (remembered && scopeOrder.contains(*remembered)) return WorkspaceDevice{*remembered, scopeId};
    return WorkspaceDevice{scopeOrder.first(), scopeId};
}

WorkspaceRoot updateWorkspaceRoot(const QStringList& usable, const std::optional<QString>& selected,
                                  const std::optional<QString>& previousScopeId, const QStringList& previousOrder,
                                  const std::optional<QString>& remembered, const QString& scopeId, const QStringList& newOrder) {
    std::optional<QString> adjusted = selected;
    // An absent previous scope also differs from scopeId, so a first call drops the selection.
    // Within the same scope a successor is looked up only for a module that was in the old order
    // and is missing from the new one.
    if (previousScopeId != scopeId)
        adjusted.reset();
    else if (adjusted && !newOrder.contains(*adjusted) && previousOrder.contains(*adjusted))
        adjusted = workspaceSuccessor(previousOrder, *adjusted, newOrder);
    // A successor comes from newOrder, so it passes the selected check and beats the remembered
    // module. A selection found in neither order fails that check and leaves the choice to the
    // remembered module.
    return resolveWorkspaceRoot(usable, adjusted, remembered, scopeId, newOrder);
}

// With old order A, B, C, D and B gone, a new order A, D gives D, the nearest survivor after it,
// while a new order with A alone gives A.
std::optional<QString> workspaceSuccessor(const QStringList& oldOrder, const QString& oldMid, const QStringList& newOrder) {
    if (newOrder.isEmpty()) return std::nullopt;
    const qsizetype at = oldOrder.indexOf(oldMid);
    if (at >= 0) {
        for (qsizetype i = at + 1; i < oldOrder.size(); ++i) {
            if (newOrder.contains(oldOrder[i])) return oldOrder[i];
        }
        for (qsizetype i = at - 1; i >= 0; --i) {
            if (newOrder.contains(oldOrder[i])) return oldOrder[i];
        }
    }
    // Reached when oldMid was not in the old order or none of its old neighbours survived. The
    // empty check at the top makes first() valid here.
    return newOrder.first();
}

std::optional<QString> workspaceNeighbour(const QStringList& order, const QString& current, int offset) {
    const qsizetype at = order.indexOf(current);
    // A current module missing from the order has no neighbour; without this check, -1 plus an
    // offset of 1 would land on the first entry.
    if (at < 0) return std::nullopt;
    const qsizetype next = at + offset;
    if (next < 0 || next >= order.size()) return std::nullopt;
    return order[next];
}

QString workspaceScopeFor(const HomeLocationsPrefs& prefs, const QString& mid, const std::optional<QString>& preferred) {
    const QString scope = preferred.value_or(prefs.effectiveSelectedLocationId());
    if (prefs.moduleMatchesScope(mid, scope)) return scope;
    // The module is outside the wanted scope, so its own locations decide; the wanted scope is not
    // returned merely because it was asked for.
    const QStringList locations = prefs.locationIdsForModule(mid);
    if (!locations.isEmpty()) return locations.first();
    return HomeLocationScope::unassigned;
}

// Needs two passes: whether an unnamed module gets an id suffix depends on how many others share
// its type label, which is known only after all records are counted.
QList<WorkspacePickerEntry> workspaceLabelled(const QList<WorkspaceModuleRecord>& records) {
    const auto named = [](const WorkspaceModuleRecord& record) {
        const QString name = record.name.value_or(QString()).trimmed();
        // A name that merely spells the id counts as no name: for id "ivra-12ab", the name "12AB"
        // compares equal and the type label is used instead.
        return !name.isEmpty() && comparable(name) != comparable(record.mid);
    };
    QHash<QString, int> unnamedByType;
    for (const WorkspaceModuleRecord& record : records) {
        if (!named(record)) ++unnamedByType[record.typeLabel];
    }
    QList<WorkspacePickerEntry> entries;
    entries.reserve(records.size());
    for (const WorkspaceModuleRecord& record : records) {
        QString label;
        // Reading the optional name is valid in this branch because named() is false for an absent
        // name. Two unnamed modules of type "Relay" with ids ending in 0a1b and 0c2d become "Relay
        // ·0a1b" and "Relay ·0c2d"; a named Relay does not add to the count.
        if (named(record))
            label = record.name->trimmed();
        else if (unnamedByType.value(record.typeLabel) >= 2)
            label = record.typeLabel + QStringLiteral(" ·") + record.mid.right(4);
        else
            label = record.typeLabel;
        entries.append({record.mid, label, record.typeLabel, record.reachable});
    }
    return entries;
}

bool workspaceEntryMatches(const WorkspacePickerEntry& entry, const QString& query) {
    const QString q = query.trimmed().toLower();
    // A blank query matches every entry; otherwise a part of the label, id or type label is
    // enough, in any letter case.
    if (q.isEmpty()) return true;
    return entry.label.toLower().contains(q) || entry.mid.toLower().contains(q) || entry.typeLabel.toLower().contains(q);
}

QStringList workspacePickerScopes(const HomeLocationsPrefs& prefs, const QStringList& mids) {
    if (!prefs.hasLocations()) return {};
    QStringList scopes{HomeLocationScope::all};
    for (const HomeLocation& location : prefs.orderedLocations()) {
        // A module in several locations makes each of them appear, while a location holding none
        // of the mids is left out. With no mids at all, only "all" remains.
        const bool holds = std::any_of(mids.begin(), mids.end(), [&](const QString& mid) { return prefs.locationIdsForModule(mid).contains(location.id()); });
        if (holds) scopes.append(location.id());
    }
    if (std::any_of(mids.begin(), mids.end(), [&](const QString& mid) { return prefs.locationIdsForModule(mid).isEmpty(); }))
        scopes.append(HomeLocationScope::unassigned);
    return scopes;
}

QList<WorkspacePickerEntry> workspacePickerList(const QList<WorkspacePickerEntry>& entries, const HomeLocationsPrefs& prefs,
                                                const QString& query, const QStringList& recents, const QString& scopeId,
                                                WorkspacePickerSort sort) {
    const bool searching = !query.trimmed().isEmpty();
    QList<WorkspacePickerEntry> kept;
    for (const WorkspacePickerEntry& entry : entries) {
        // A query searches the entries of every scope and ignores scopeId; the scope filters only
        // while the query is blank.
        if (searching ? workspaceEntryMatches(entry, query) : prefs.moduleMatchesScope(entry.mid, scopeId)) kept.append(entry);
    }
    switch (sort) {
    case WorkspacePickerSort::location: {
        QList<HomeLocationModuleItem<WorkspacePickerEntry>> items;
        items.reserve(kept.size());
        for (const WorkspacePickerEntry& entry : kept) items.append({entry, entry.mid, entry.label, entry.typeLabel, entry.reachable});
        QList<WorkspacePickerEntry> ordered;
        // While searching, the scope passed on is "all", so that matches from outside scopeId are
        // not filtered away at this step.
        for (const auto& item : filterAndSortHomeLocationModules(items, prefs, searching ? HomeLocationScope::all : scopeId))
            ordered.append(*item.value);
        return ordered;
    }
    case WorkspacePickerSort::name:
        std::stable_sort(kept.begin(), kept.end(), byLabel);
        break;
    case WorkspacePickerSort::status:
        std::stable_sort(kept.begin(), kept.end(), [](const WorkspacePickerEntry& a, const WorkspacePickerEntry& b) {
            // Reachable modules come first, and each half is ordered by label.
            if (a.reachable != b.reachable) return a.reachable;
            return byLabel(a, b);
        });
        break;
    case WorkspacePickerSort::recent: {
        const auto place = [&recents](const QString& mid) {
            const qsizetype at = recents.indexOf(mid);
            // Modules missing from recents share the place after its last index, so they follow
            // the recent ones and sort by label. With recents C, A the entries A, B, C come out as
            // C, A, B.
            return at < 0 ? recents.size() : at;
        };
        std::stable_sort(kept.begin(), kept.end(), [&](const WorkspacePickerEntry& a, const WorkspacePickerEntry& b) {
            const qsizetype pa = place(a.mid);
            const qsizetype pb = place(b.mid);
            if (pa != pb) return pa < pb;
            return byLabel(a, b);
        });
        break;
    }
    }
    return kept;
}

WorkspaceControls filterWorkspaceControls(const QList<GroupM>& groups, const QList<ModuleDOut>& outputs, const GroupSelection& selection,
                                          const QList<SensorVM1>& sensors) {
    WorkspaceControls controls;
    // Returning here also leaves GroupOne as the only alternative besides ungrouped, which the
    // std::get below relies on.
    if (std::holds_alternative<GroupAll>(selection)) {
        controls.outputs = outputs;
        controls.sensors = sensors;
        return controls;
    }
    const bool ungrouped = std::holds_alternative<GroupUngrouped>(selection);
    QList<GroupItemM> items;
    for (const GroupM& group : groups) {
        // For the ungrouped selection the items of all groups are collected, and wanted() then
        // keeps what none of them refers to. An unknown group id collects nothing and so shows
        // nothing.
        if (ungrouped || group.i == std::get<GroupOne>(selection).groupId) items.append(group.items);
    }
    const auto wanted = [ungrouped](bool referenced) { return ungrouped ? !referenced : referenced; };
    for (const ModuleDOut& output : outputs) {
        if (wanted(matchesOutput(items, output.id))) controls.outputs.append(output);
    }
    for (const SensorVM1& sensor : sensors) {
        // A reference to the whole sensor covers all its values, so they are not examined one by
        // one: a single group shows the sensor whole, and the ungrouped view leaves it out.
        if (matchesWholeSensor(items, sensor.id)) {
            if (!ungrouped) controls.sensors.append(sensor);
            continue;
        }
        QList<qint64> indexes;
        for (qint64 index = 0; index < sensor.values.size(); ++index) {
            if (wanted(matchesSensorValue(items, sensor.id, index))) indexes.append(index);
        }
        // Must come before the size comparison: a sensor without values would otherwise pass it as
        // 0 == 0 and be shown whole.
        if (indexes.isEmpty()) continue;
        // A sensor whose values are all wanted is shown whole instead of in pieces. Of three
        // values, a group holding 0 and 2 shows those two singly, and the ungrouped view shows
        // value 1 if no other group refers to it.
        if (indexes.size() == sensor.values.size()) {
            controls.sensors.append(sensor);
            continue;
        }
        for (qint64 index : indexes) {
            const SensorValue& value = sensor.values[index];
            controls.values.append({sensor.id, index, value.v, value.t, sensor.name, sensor.state});
        }
    }
    return controls;
}

bool hasUngroupedControls(const QList<GroupM>& groups, const QList<ModuleDOut>& outputs, const QList<SensorVM1>& sensors) {
    return !filterWorkspaceControls(groups, outputs, GroupUngrouped{}, sensors).isEmpty();
}
