#include "fake_module_rf_codes.h"

#include "rpc_endpoint.h"

#include <nlohmann/json.hpp>

void ModuleRfCodes::install(RpcEndpoint& rpc) {
    rpc.on(QStringLiteral("rf.codes_get_all"), [this](const Json&) {
        if (reply) return *reply;
        return Json::object({{"params", codes}});
    });
}
