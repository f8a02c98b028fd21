#include "fake_module_ir_codes.h"

#include "rpc_endpoint.h"

#include <nlohmann/json.hpp>

void ModuleIrCodes::install(RpcEndpoint& rpc) {
    rpc.on(QStringLiteral("ir.get"), [this](const Json& params) {
        if (reply) return *reply;
        if (params.is_object() && params.contains("id")) {
            for (const Json& code : codes)
                if (code.value("id", Json()) == params["id"]) return Json::object({{"params", code}});
            return rpcError(404, QStringLiteral("not found"));
        }
        return Json::object({{"params", codes}});
    });
}
