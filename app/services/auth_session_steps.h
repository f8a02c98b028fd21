#pragma once

// The steps of Auth's sign-in and sign-out that reach other services: the push-token update after a
// sign-in, and at sign-out the pending claims' clean-up and the connection hub's reset. Each step
// finds its service in the registry and does nothing when it is not registered.

#include "platform/task.h"

#include <QStringList>

// After a sign-in: the push token's registration with the cloud. No push service runs on this
// platform (its plugin is registered and does nothing), so there is no token to register.
Task<> updatePushTokenAfterSignIn();

// Sign-out: PendingEnrollmentService::clear(signingOut) when the service is registered.
Task<> clearPendingClaimsForSignOut();

// Sign-out: WsHub::reset when the hub is registered.
Task<> resetHubForSignOut();

// Where the account's local module credentials may be stored: the module ids of the app-wide list
// and of the hub's device list, and the addresses the hub knows them at. Read before the hub's reset.
struct LocalCredentialRoutes {
    QStringList mids;
    QStringList hosts;
};
LocalCredentialRoutes localCredentialRoutesForSignOut();
// Sign-out, once the hub's sockets are closed: every local token and password leaves secure storage
// and memory (LocalAuthService::forgetAllCredentials, when the service is registered).
Task<> forgetLocalCredentialsForSignOut(LocalCredentialRoutes routes);

// The signed-in account changed (sign-in, sign-out, demo or offline mode entered or left): what the
// app holds in memory about the earlier account's modules is dropped before anyone hears of the new
// user, so the next home reads the store afresh and shows nothing of the earlier account or mode.
void forgetAccountMemory();
