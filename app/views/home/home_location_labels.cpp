/*
 * Builds display texts and list entries from the data passed in, keeping no state of its own. The
 * item builder takes both of its texts from the module label functions, so a list entry reads the
 * same as a label requested directly.
 */
#include "views/home/home_location_labels.h"

#include "platform/registry.h"
#include "services/ws/ws_hub.h"

#include <QCoreApplication>

#include <optional>

QString homeLocationScopeLabel(const HomeLocationsPrefs& prefs, const QString& scope) {
    if (scope == HomeLocationScope::unassigned) return QCoreApplication::translate("HomeLocations", "Unassigned");
    if (scope != HomeLocationScope::all) {
        for (const HomeLocation& location : prefs.locations) {
            // The first location with this id wins, and its name is returned untrimmed, so a blank
            // name gives a blank label.
            if (location.id() == scope) return location.name();
        }
    }
    // Translated at call time: callers must ask again after a language change.
    return QCoreApplication::translate("HomeLocations", "All");
}

QString homeLocationModuleLabel(const ModuleVM& module) {
    // A missing name and one of only spaces both end up empty here; "  Kitchen " becomes
    // "Kitchen".
    const QString name = module.name.value_or(QString()).trimmed();
    return name.isEmpty() ? module.mid : name;
}

QString homeLocationModuleTypeLabel(const ModuleVM& module) {
    const QString product = module.part_number.value_or(QString()).trimmed();
    return product.isEmpty() ? module.type.code() : product;
}

HomeModuleItem homeLocationModuleItem(const ModuleVM& module) {
    bool cloud = false;
    bool local = false;
    std::optional<Instant> since;
    // Cloud status and session start are the same for every module; only the local link is looked
    // up by module id.
    if (auto* hub = Registry::tryFind<WsHub>()) {
        cloud = hub->status() == WSReconnectStatus::connected;
        since = hub->backendSessionStartedAt();
        local = hub->isLocalConnected(module.mid);
    }
    HomeModuleItem item;
    item.value = &module;
    item.mid = module.mid;
    item.label = homeLocationModuleLabel(module);
    item.typeLabel = homeLocationModuleTypeLabel(module);
    item.reachable = module.resolveReachability(cloud, since, local) != DeviceReachability::unreachable;
    return item;
}
