#pragma once

// The two clock actions of the schedule screens: setting the module's clock from the computer's over
// the verified local link, and the quiet status read that follows it.

#include "models/module_vm.h"
#include "platform/instant.h"
#include "platform/page_guard.h"
#include "platform/task.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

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

// The quiet status read a schedule screen sends for the module clock's reading: one at a time, only
// with a road to the module (a live local link or cloud access), and, when `spacing` is given, not
// within `spacing` of the last one sent unless forced. Owned by the screen; after every read, good or
// failed, `afterRead` runs while the screen is open, and a failure is then passed on.
class ScheduleClockRead : public QObject {
public:
    ScheduleClockRead(QWidget* screen, std::function<void()> afterRead, std::optional<std::chrono::milliseconds> spacing = std::nullopt);

    static bool hasRoad(const ModuleVM& module);
    bool inFlight() const { return inFlight_; }
    Task<> run(ModuleVM module, bool force = false);

private:
    std::function<void()> afterRead_;
    std::optional<std::chrono::milliseconds> spacing_;
    std::optional<Instant> lastStart_;
    bool inFlight_ = false;
};
