#include "services/auth_session_steps.h"

#include "db/idb.h"
#include "platform/registry.h"
#include "services/account_module_cache.h"
#include "services/pending_enrollment_service.h"
#include "services/ws/ws_hub.h"

Task<> updatePushTokenAfterSignIn() { co_return; }

Task<> clearPendingClaimsForSignOut() {
    if (PendingEnrollmentService* claims = Registry::tryFind<PendingEnrollmentService>()) co_await claims->clear(true);
}

// The hub's reset takes the account's stored modules with it; without a hub they go all the same.
Task<> resetHubForSignOut() {
    if (WsHub* hub = Registry::tryFind<WsHub>()) co_await hub->reset();
    else if (Registry::isRegistered<IDb>()) co_await clearAccountModuleCache();
}
