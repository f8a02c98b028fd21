/*
 * Looks up the four shared data-access objects in the registry on each call, keeping no pointer of
 * its own here.
 */
#include "services/stand_ins/store_stand_ins.h"

#include "platform/registry.h"

NotificationInboxDao& NotificationInboxDao::I() { return Registry::find<NotificationInboxDao>(); }
AppStateDao& AppStateDao::I() { return Registry::find<AppStateDao>(); }
DashboardPrefsDao& DashboardPrefsDao::I() { return Registry::find<DashboardPrefsDao>(); }
HomeLocationsPrefsDao& HomeLocationsPrefsDao::I() { return Registry::find<HomeLocationsPrefsDao>(); }
