/*
 * Serves a module's local configuration and Wi-Fi scan from values kept in memory. The handlers
 * read these values at each request, so what a test sets applies from the next call on, and a
 * refusal is checked before the document is touched.
 */
#include "fake_module_network.h"

#include "rpc_endpoint.h"

#include <nlohmann/json.hpp>

ModuleNetwork::ModuleNetwork()
    : document_(std::make_unique<Json>(Json::object())),
      scanReply_(std::make_unique<Json>(Json::object({{"params", Json::object({{"items", Json::array()}})}}))) {}

ModuleNetwork::~ModuleNetwork() = default;

void ModuleNetwork::install(RpcEndpoint& rpc) {
    rpc.on(QStringLiteral("lconfig.get"), [this](const Json&) { return Json::object({{"params", *document_}}); });
    rpc.on(QStringLiteral("lconfig.set"), [this](const Json& params) {
        if (refusal_) return *refusal_;
        // Not a deep merge: setting {"a": {"x": 5}} over {"a": {"x": 1, "y": 2}} loses "y".
        // Parameters that are no object change nothing.
        if (params.is_object())
            for (auto it = params.begin(); it != params.end(); ++it)
                if (it.key() != "reset") (*document_)[it.key()] = it.value();
        return Json::object({{"result", "ok"}});
    });
    rpc.on(QStringLiteral("sys.wifi_scan_sync"), [this](const Json&) { return *scanReply_; });
}

void ModuleNetwork::setDocument(Json document) { *document_ = std::move(document); }

void ModuleNetwork::refuseSets(std::optional<Json> reply) {
    refusal_ = reply ? std::make_unique<Json>(std::move(*reply)) : nullptr;
}

void ModuleNetwork::setScanReply(Json reply) { *scanReply_ = std::move(reply); }
