/*
 * Serves a settable task list and collects task reports. Both handlers capture this and read its
 * fields on each call, so this object must outlive their use.
 */
#include "fake_cloud_tasks.h"

#include "fake_cloud_rpc.h"
#include "rpc_endpoint.h"

void FakeCloudTasks::install(RpcEndpoint& endpoint) {
    endpoint.on(QStringLiteral("module.tasks"), [this](const Json&) {
        ++fetches_;
        Json params = Json::object();
        params["items"] = items_;
        Json reply = Json::object();
        reply["params"] = std::move(params);
        return reply;
    });
    endpoint.on(QStringLiteral("module.tasks_report"), [this](const Json& params) {
        // Appended before the refusal check, so a refused report is kept too.
        reports_.append(params);
        if (refuseReports_) return cloudRpcError(-32602, QStringLiteral("Unknown task"));
        Json reply = Json::object();
        reply["params"] = Json::object({{"ok", true}});
        return reply;
    });
}
