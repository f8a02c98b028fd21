/*
 * Runs the work tied to the app entering or leaving the foreground. The handler passes a state
 * change to the pending enrollment service, then awaits one of its two callbacks. The registered
 * services are gathered into optional steps, which the resume and suspend functions run. Both
 * functions set the shared foreground flag before any step runs, so a step that asks
 * appInForeground sees the new state.
 */
#include "app_lifecycle.h"

#include "platform/registry.h"
#include "services/app_lock_service.h"
#include "services/app_update_policy_service.h"
#include "services/home_locations_sync_service.h"
#include "services/notification_inbox_service.h"
#include "services/pending_enrollment_service.h"
#include "services/ws/ws_hub.h"
#include "utils/log_a.h"

#include <exception>

namespace detail_app_lifecycle {

bool inForeground = true;

}  // namespace detail_app_lifecycle

bool appInForeground() { return detail_app_lifecycle::inForeground; }

LifecycleEventHandler::LifecycleEventHandler(Callback resume, Callback suspend)
    : resume_(std::move(resume)), suspend_(std::move(suspend)) {}

Task<> LifecycleEventHandler::didChangeAppLifecycleState(AppLifecycleState state) {
    // Told first and of every state, hidden included, although that one reaches neither callback.
    if (auto* claims = Registry::tryFind<PendingEnrollmentService>()) claims->didChangeAppLifecycleState(state);
    switch (state) {
    case AppLifecycleState::resumed: co_await resume_(); break;
    // These three states share one callback, so passing through inactive to paused runs the
    // suspend work twice.
    case AppLifecycleState::detached:
    case AppLifecycleState::inactive:
    case AppLifecycleState::paused: co_await suspend_(); break;
    case AppLifecycleState::hidden: break;
    }
}

LifecycleSteps LifecycleSteps::fromRegistry() {
    LifecycleSteps steps;
    // Each step captures the raw pointer found here, so the service must outlive the steps. A
    // service registered later is not in this set.
    if (AppLockService* lock = Registry::tryFind<AppLockService>()) {
        steps.appLockResumed = [lock] { lock->handleResumed(); };
        steps.appLockBackgrounded = [lock] { lock->markBackgrounded(); };
    }
    if (WsHub* hub = Registry::tryFind<WsHub>()) steps.hubResumed = [hub] { return hub->handleAppResumed(); };
    if (auto* sync = Registry::tryFind<HomeLocationsSyncService>()) steps.locationsSync = [sync] { return sync->syncNow(); };
    if (auto* policy = Registry::tryFind<AppUpdatePolicyService>())
        steps.updatePolicyResumed = [policy] { return policy->handleResumed(); };
    if (auto* inbox = Registry::tryFind<NotificationInboxService>()) steps.inboxRefresh = [inbox] { return inbox->refresh(); };
    return steps;
}

Task<> appResumed(LifecycleSteps steps) {
    LogA::i(QStringLiteral("[APP] in foreground"));
    detail_app_lifecycle::inForeground = true;
    if (steps.appLockResumed) steps.appLockResumed();
    if (steps.hubResumed) {
        // The await stands inside the try because the hub's failure surfaces there; uncaught, it
        // would end this coroutine before the three starts below.
        try {
            co_await steps.hubResumed();
        } catch (...) {
            LogA::e(QStringLiteral("Failed to resume websocket connections: ") + describeError(std::current_exception()).text);
        }
    }
    // Started, not awaited: they run side by side; a failure is logged where they were started.
    if (steps.locationsSync) detach(steps.locationsSync(), "HomeLocationsSyncService::syncNow");
    if (steps.updatePolicyResumed) detach(steps.updatePolicyResumed(), "AppUpdatePolicyService::handleResumed");
    if (steps.inboxRefresh) detach(steps.inboxRefresh(), "NotificationInboxService::refresh");
}

Task<> appSuspended(LifecycleSteps steps) {
    LogA::i(QStringLiteral("[APP] in background"));
    detail_app_lifecycle::inForeground = false;
    if (steps.appLockBackgrounded) steps.appLockBackgrounded();
    co_return;
}
