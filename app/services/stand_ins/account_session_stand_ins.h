#pragma once

// STAND-INS until their services land, for the steps of sign-in and sign-out that call them: the
// push-token update after a sign-in (push diagnostics), the pending-claims clean-up and the
// connection hub's reset of sign-out. Each is replaced by the real call.

#include "platform/task.h"

// After a sign-in: registers the push token with the cloud. No push service runs on this platform.
Task<> updatePushTokenAfterSignIn();

// Sign-out: PendingEnrollmentService::clear(signingOut) when the service is registered.
Task<> clearPendingClaimsForSignOut();

// Sign-out: WsHub::reset when the hub is registered.
Task<> resetHubForSignOut();
