#pragma once

// What the dashboard shows, computed from the module view models and the stored references alone:
// a reference resolved into what its tile shows and does, the references the add-item sheet offers,
// the derived home-control items, the alerts, and the changes the user makes to the layout record.
// Nothing here draws; the tiles and sections take these values.

#include "models/dashboard_prefs.h"
#include "models/module_vm.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

#include <optional>

// What a tap on an item does.
enum class DashboardTap { none, switchOutput, runScene, runSchedule, openModule };

struct _ResolvedDashboardItem {
    DashboardItemRef ref;
    ModuleVM module;
    bool reachable = false;
    QString title;
    QString subtitle;
    QString status;
    QString icon;  // a symbol name
    bool active = false;
    bool stateUnknown = false;
    DashboardTap tap = DashboardTap::none;
    qint64 tapId = 0;  // the output, scene or schedule id the tap acts on

    // The item with a new reachability; a module item's status and highlight follow it.
    _ResolvedDashboardItem copyWithReachable(bool reachable) const;

    bool operator==(const _ResolvedDashboardItem&) const = default;
};

enum class _DashboardAlertSeverity { critical, warning };

struct _DashboardAlert {
    QString icon;
    QString title;
    QString message;
    _DashboardAlertSeverity severity = _DashboardAlertSeverity::warning;

    bool operator==(const _DashboardAlert&) const = default;
};

class DashboardItems {
    Q_DECLARE_TR_FUNCTIONS(HomeDashboardV)

public:
    // The name when not empty, else the product name when there is one, else the module id.
    static QString _moduleLabel(const ModuleVM& module);
    // The runtime security label when present and not idle, else the arm label when present and not
    // undefined, else "Ready"; in the app's language.
    static QString _dashboardSecurityStatus(const ModuleVM& module);
    static QString _dashboardSensorStatus(SensorState_Status status);

    // Whether the app can reach the module now: false without a registered hub; otherwise reachable
    // unless the direct link and the current cloud session both fail it.
    static bool _isReachable(const ModuleVM& module);

    // The item a reference stands for among `modules` (the module found by exact id), or none.
    // `reachable` is _isReachable of the module.
    static std::optional<_ResolvedDashboardItem> _resolveRef(const QList<ModuleVM>& modules, const DashboardItemRef& ref);
    // The same for the module the reference names, already found.
    static std::optional<_ResolvedDashboardItem> _resolveRef(const ModuleVM& module, const DashboardItemRef& ref);
    // Module by module: the module, its security, visible outputs, inputs, sensor values, the
    // legacy level sensor, scenes and schedules; equal references once.
    static QList<DashboardItemRef> _availableRefs(const QList<ModuleVM>& modules);
    // The derived home-control references: per home-control module its first visible outputs (6 wide,
    // 4 narrow) and scenes (4 wide, 2 narrow).
    static QList<DashboardItemRef> _controlRefs(const QList<ModuleVM>& modules, bool wide);
    // Those of one module (none without the home-control purpose).
    static QList<DashboardItemRef> _controlRefsOf(const ModuleVM& module, bool wide);
    // The first six alerts, module by module, in the order of the rules.
    static QList<_DashboardAlert> _collectAlerts(const QList<ModuleVM>& modules);

    // Runs what a tap on the item does (nothing for none).
    static void runTap(const _ResolvedDashboardItem& item);

    // Modules of the purpose sections.
    enum class Purpose { security, water, watering };
    static QList<ModuleVM> modulesWith(const QList<ModuleVM>& modules, Purpose purpose);
    static bool hasPurpose(const ModuleVM& module, Purpose purpose);

    // The outputs a water card lists: visible, named with "pump", "water" or "valve", the first three.
    static QList<ModuleDOut> pumpAndValveOutputs(const ModuleVM& module);
    // The value a water card shows: the first water-level value of kinds 4 to 6, else none.
    static std::optional<SensorValueVM> waterLevelValue(const ModuleVM& module);
    // "Output 3" for id 2 without a name; the name otherwise.
    static QString outputTitle(const ModuleDOut& output);
    static QString inputTitle(const ModuleDIn& input);
    static QString scheduleTitle(const ScheduleM& schedule);
    static QString legacyLevelText(const ModuleSensorV0& sensor);
};

// The changes the dashboard makes to its layout record. Each takes the record as it is stored at
// the moment of the write, so that what another part of the app wrote in between is kept.
namespace DashboardChanges {
DashboardPrefs toggleFavorite(const DashboardPrefs& prefs, const DashboardItemRef& ref);
DashboardPrefs setHidden(const DashboardPrefs& prefs, const QString& key, bool hidden);
// Moves the key by `delta` places when the target lies within the order; unchanged otherwise.
DashboardPrefs moveSection(const DashboardPrefs& prefs, const QString& key, int delta);
DashboardPrefs addRoom(const DashboardPrefs& prefs, const QString& id, const QString& name);
DashboardPrefs renameRoom(const DashboardPrefs& prefs, const QString& id, const QString& name);
DashboardPrefs deleteRoom(const DashboardPrefs& prefs, const QString& id);
DashboardPrefs addItemToRoom(const DashboardPrefs& prefs, const QString& roomId, const DashboardItemRef& ref);
DashboardPrefs removeItemFromRoom(const DashboardPrefs& prefs, const QString& roomId, const DashboardItemRef& ref);
}  // namespace DashboardChanges
