/*
 * Sets a device's clock over the local network once the user agrees, and reads the device's status
 * for schedule screens. The sync asks, sends the time, then refreshes the status, and reports its
 * outcome to the user itself. The read object allows one read at a time and passes a failure on to
 * its caller. Both wait across page lifetimes, so they check a page guard before touching what may
 * be gone.
 */
#include "schedule/clock_actions.h"
#include "platform/page_guard.h"

#include "dialogs/d_confirmation.h"
#include "platform/errors.h"
#include "platform/clock.h"
#include "platform/registry.h"
#include "services/handlers.h"
#include "services/local_rpc_client.h"
#include "services/ws/ws_hub.h"
#include "utils/log_a.h"
#include "utils/utils.h"

bool ScheduleClockActions::canSyncLocally(const ModuleVM& module) {
    return module.localStatus == WSReconnectStatus::connected && module.hasLocalIp();
}

QString ScheduleClockActions::wifiHint() { return tr("Connect to the same Wi-Fi as the device to sync its clock."); }

Task<bool> ScheduleClockActions::refreshScheduleClockAfterSync(ModuleVM module) {
    co_return co_await Handlers::status_get(std::move(module), true, std::nullopt, false, true);
}

Task<bool> ScheduleClockActions::syncScheduleDeviceClock(PageGuard<QWidget> screen, ModuleVM module) {
    if (!canSyncLocally(module)) {
        co_await dInfo(wifiHint());
        co_return false;
    }
    const std::optional<bool> answer = co_await dConfirmation(tr("Set device time using phone time?"));
    // An empty answer counts as a no, just like false.
    if (answer != true) co_return false;
    try {
        const WsHub* hub = Registry::tryFind<WsHub>();
        // Thrown inside the try, so a missing hub ends in the same log line and dialog as a failed
        // call.
        if (!hub) throw AppError(("No MID-verified local route is available for " + module.mid).toStdString());
        RestService rest(hub->requireVerifiedLocalIp(module.mid), module.mid, module.name);
        co_await rest.jrpc_time_set();
        co_await refreshScheduleClockAfterSync(module);
        Utils::toast(tr("Device clock updated"));
        co_return true;
    } catch (const std::exception& e) {
        LogA::w(QStringLiteral("schedule clock sync failed: ") + QString::fromUtf8(e.what()));
    }
    // A co_await is not allowed inside a catch handler, so the dialog waits until here. The screen
    // may have closed during the calls above, and then no dialog is shown.
    if (screen) co_await dInfo(tr("Failed to set time"));
    co_return false;
}

ScheduleClockRead::ScheduleClockRead(QWidget* screen, std::function<void()> afterRead, std::optional<std::chrono::milliseconds> spacing)
    : QObject(screen), afterRead_(std::move(afterRead)), spacing_(spacing) {}

bool ScheduleClockRead::hasRoad(const ModuleVM& module) {
    return module.localStatus == WSReconnectStatus::connected || module.isCloudAccessEnabled();
}

Task<> ScheduleClockRead::run(ModuleVM module, bool force) {
    // A call skipped here or by the spacing check below returns without running afterRead_.
    if (inFlight_ || !hasRoad(module)) co_return;
    const Instant now = Clock::I().now();
    // With a spacing of 30 s and a last start at 10:00:00, an unforced call at 10:00:20 ends here.
    // `force` lifts the spacing but not the check for a read in flight.
    if (!force && spacing_ && lastStart_ && now - *lastStart_ < *spacing_) co_return;
    lastStart_ = now;
    inFlight_ = true;
    // This object is a child of the screen and may be destroyed during the await, so members are
    // reached through the guard afterwards.
    const PageGuard self(this);
    std::exception_ptr failure;
    try {
        co_await Handlers::status_get(std::move(module), false, std::nullopt, false, true);
    } catch (...) {
        // Kept for later so that a failed read also clears the flag and runs afterRead_; otherwise
        // inFlight_ would stay set and block later reads.
        failure = std::current_exception();
    }
    if (self) {
        self->inFlight_ = false;
        if (self->afterRead_) self->afterRead_();
    }
    if (failure) std::rethrow_exception(failure);
}
