/*
 * Decides from a reply's top-level fields whether a call failed, and separately extracts the code
 * and text of the error, which may also sit one level down in the payload.
 */
#include "services/rpc_reply.h"

#include "platform/json_read.h"

#include <nlohmann/json.hpp>

#include <cmath>

bool rpcReplyFailed(const Json& reply) {
    if (!reply.is_object()) return false;
    const auto success = reply.find("success");
    // Only a real boolean false counts; "success": 0 or "false" falls through to the checks below.
    if (success != reply.end() && success->is_boolean() && !success->get<bool>()) return true;
    const auto status = reply.find("status");
    if (status != reply.end() && status->is_string() && status->get_ref<const std::string&>() == "error") return true;
    const auto error = reply.find("error");
    return error != reply.end() && !error->is_null();
}

std::optional<DeviceErrorReply> DeviceErrorReply::read(const Json& error) {
    if (error.is_null()) return std::nullopt;
    DeviceErrorReply read;
    if (!error.is_object()) {
        const QString text = jsonTextForm(error).trimmed();
        if (!text.isEmpty()) read.message = text;
        // A blank text still returns an engaged value with neither code nor message, so the caller
        // can tell that an error was present.
        return read;
    }
    // A code is a whole number: 409.5 names none.
    if (const auto code = error.find("code"); code != error.end() && !(code->is_number_float() && std::trunc(code->get<double>()) != code->get<double>()))
        read.code = jsonLooseInt(*code);
    for (const char* key : {"msg", "message"}) {
        const auto text = error.find(key);
        if (text == error.end() || text->is_null()) continue;
        const QString trimmed = jsonTextForm(*text).trimmed();
        if (!trimmed.isEmpty()) read.message = trimmed;
        // The first non-null key ends the search even when blank: {"msg": " ", "message": "x"}
        // yields no message.
        break;
    }
    return read;
}

std::optional<DeviceErrorReply> DeviceErrorReply::of(const Json& reply) {
    if (!reply.is_object()) return std::nullopt;
    // A null "error" does not stop here; the payload is still consulted.
    if (const auto error = reply.find("error"); error != reply.end() && !error->is_null()) return read(*error);
    const auto payload = reply.find("payload");
    if (payload != reply.end() && payload->is_object()) {
        if (const auto error = payload->find("error"); error != payload->end()) return read(*error);
    }
    return std::nullopt;
}
