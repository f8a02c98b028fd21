#pragma once

// The two clock actions of the schedule screens: setting the module's clock from the computer's over
// the verified local link, and the quiet status read that follows it.

#include "models/module_vm.h"
#include "platform/page_guard.h"
#include "platform/task.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

class ScheduleClockActions {
    Q_DECLARE_TR_FUNCTIONS(ScheduleClockActions)

public:
    // True when the module took the time. Asks first; only over the module's verified local address
    // ("time.set" never goes to the cloud). Every failure shows "Failed to set time" while `screen`
    // is open and gives false; without a local link it shows the Wi-Fi hint and sends nothing.
    static Task<bool> syncScheduleDeviceClock(PageGuard<QWidget> screen, ModuleVM module);
    // The module's status over the local road only, silently; true when a state was stored.
    static Task<bool> refreshScheduleClockAfterSync(ModuleVM module);
    // Whether the module's local link is up with a local address.
    static bool canSyncLocally(const ModuleVM& module);
    static QString wifiHint();
};
