#include "services/rpc_reply.h"

#include <nlohmann/json.hpp>

bool rpcReplyFailed(const Json& reply) {
    if (!reply.is_object()) return false;
    const auto success = reply.find("success");
    if (success != reply.end() && success->is_boolean() && !success->get<bool>()) return true;
    const auto status = reply.find("status");
    if (status != reply.end() && status->is_string() && status->get_ref<const std::string&>() == "error") return true;
    const auto error = reply.find("error");
    return error != reply.end() && !error->is_null();
}
