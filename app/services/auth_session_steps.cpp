/*
 * Stateless steps that look their service up in the registry at each call. The ids and hosts
 * gathered from the module list and the hub travel as a plain value to the step that erases the
 * credentials, so that step no longer depends on either source.
 */
#include "services/auth_session_steps.h"

#include "db/idb.h"
#include "platform/registry.h"
#include "services/account_module_cache.h"
#include "services/commands_in_flight.h"
#include "services/home_modules.h"
#include "services/local_auth_service.h"
#include "services/packet_router_memory.h"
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

LocalCredentialRoutes localCredentialRoutesForSignOut() {
    LocalCredentialRoutes routes;
    for (const ModuleVM& module : HomeModules::modules()) routes.mids.append(module.mid);
    if (const WsHub* hub = Registry::tryFind<WsHub>()) {
        for (const WsListEntry& entry : hub->devices().values()) {
            routes.mids.append(entry.mid);
            routes.hosts.append(entry.ip);
            if (entry.manualIp) routes.hosts.append(*entry.manualIp);
        }
    }
    // A module in both lists was appended twice: ids A, B from the module list and B, C from the
    // hub end as A, B, C. The hosts need the same when a device's manual address equals its ip.
    routes.mids.removeDuplicates();
    routes.hosts.removeDuplicates();
    return routes;
}

// Taken by value, so the coroutine owns both lists.
Task<> forgetLocalCredentialsForSignOut(LocalCredentialRoutes routes) {
    if (LocalAuthService* local = Registry::tryFind<LocalAuthService>())
        co_await local->forgetAllCredentials(std::move(routes.mids), std::move(routes.hosts));
}

void forgetAccountMemory() {
    HomeModules::forget();
    if (CommandsInFlight* commands = Registry::tryFind<CommandsInFlight>()) commands->clear();
    if (PacketRouterMemory* memory = Registry::tryFind<PacketRouterMemory>()) memory->reset();
}
