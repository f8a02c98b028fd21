#include "services/stand_ins/account_session_stand_ins.h"

#include "platform/registry.h"
#include "services/account_module_cache.h"
#include "services/stand_ins/account_stand_ins.h"
#include "services/stand_ins/connectivity_stand_ins.h"

Task<> updatePushTokenAfterSignIn() { co_return; }

Task<> clearPendingClaimsForSignOut() {
    if (PendingEnrollmentService* claims = Registry::tryFind<PendingEnrollmentService>()) co_await claims->clear(true);
}

// Until the hub exists, its reset is what matters to the data: the stored modules of the account go.
Task<> resetHubForSignOut() {
    if (WsHub* hub = Registry::tryFind<WsHub>()) hub->setStatus(WSReconnectStatus::disconnected);
    co_await clearAccountModuleCache();
}
