#pragma once

// The IR code store of a FakeModule: the codes it has learned, answered to "ir.get" without params as
// {"params": [codes]}, unless a test makes it answer something else.

#include "platform/json.h"

#include <nlohmann/json.hpp>

#include <optional>

class RpcEndpoint;

class ModuleIrCodes {
public:
    void install(RpcEndpoint& rpc);
    // The stored codes, each a map as the module keeps it ("id", "n", "dev", "p", "bits", "hash", …).
    Json codes = Json::array();
    // While set, the whole reply to "ir.get".
    std::optional<Json> reply;
};
