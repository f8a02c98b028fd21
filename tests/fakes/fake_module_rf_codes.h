#pragma once

// The RF code store of a FakeModule: the codes it has learned, answered to "rf.codes_get_all" as
// {"params": [codes]} (raw values included: the module answers whoever asks it), unless a test makes
// it answer something else.

#include "platform/json.h"

#include <nlohmann/json.hpp>

#include <optional>

class RpcEndpoint;

class ModuleRfCodes {
public:
    void install(RpcEndpoint& rpc);
    // The stored codes, each a map as the module keeps it ("rid", "c", "n", "dev", "rh", …).
    Json codes = Json::array();
    // While set, the whole reply to "rf.codes_get_all".
    std::optional<Json> reply;
};
