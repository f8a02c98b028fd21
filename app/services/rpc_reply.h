#pragma once

// The one rule by which the command router, the module's local HTTP client and the local credentials
// tell that a JSON-RPC reply reports a failure, and the one reader of the error a module reports.

#include "platform/json.h"

#include <QString>

#include <optional>

// A map whose "success" is false, whose "status" is "error", or whose "error" is not null; anything
// else (also a value that is not a map) reports none.
bool rpcReplyFailed(const Json& reply);

// The error a module reports, as a reply's "error" (or the error the command router handed on for a
// call) carries it.
struct DeviceErrorReply {
    std::optional<qint64> code;      // "code" as a whole number (409, 409.0, "409", " 409 ")
    std::optional<QString> message;  // the first of "msg" and "message" that is not null, as text,
                                     // trimmed; none when that is empty
    // A map as above; any other value but null gives its text as the message; null gives none.
    static std::optional<DeviceErrorReply> read(const Json& error);
    // The error of `reply`: its "error", else its "payload"'s "error"; none when neither is there.
    static std::optional<DeviceErrorReply> of(const Json& reply);

    // The module is busy with another transmission (code 409).
    bool busy() const { return code == 409; }
};
