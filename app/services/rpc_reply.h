#pragma once

// The one rule by which the command router, the module's local HTTP client and the local credentials
// tell that a JSON-RPC reply reports a failure.

#include "platform/json.h"

// A map whose "success" is false, whose "status" is "error", or whose "error" is not null; anything
// else (also a value that is not a map) reports none.
bool rpcReplyFailed(const Json& reply);
