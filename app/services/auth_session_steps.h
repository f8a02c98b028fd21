#pragma once

// The steps of Auth's sign-in and sign-out that reach other services: the push-token update after a
// sign-in, and at sign-out the pending claims' clean-up and the connection hub's reset. Each step
// finds its service in the registry and does nothing when it is not registered.

#include "platform/task.h"

// After a sign-in: the push token's registration with the cloud. No push service runs on this
// platform (its plugin is registered and does nothing), so there is no token to register.
Task<> updatePushTokenAfterSignIn();

// Sign-out: PendingEnrollmentService::clear(signingOut) when the service is registered.
Task<> clearPendingClaimsForSignOut();

// Sign-out: WsHub::reset when the hub is registered.
Task<> resetHubForSignOut();
