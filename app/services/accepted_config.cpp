#include "services/accepted_config.h"

#include "daos/data_dao.h"
#include "daos/private_config_merge.h"
#include "platform/json_read.h"
#include "platform/registry.h"
#include "services/communication_service.h"
#include "services/demo_mode_service.h"
#include "utils/log_a.h"

#include <nlohmann/json.hpp>

Task<> storeAcceptedConfig(QString mid, Json reply, Json sent, bool viaLocalLink) {
    // A sample module's write went nowhere: nothing filtered what was sent, and the store holds it all.
    const DemoModeService* demo = Registry::tryFind<DemoModeService>();
    const bool sample = demo && demo->isSimulatedDevice(mid);
    const ConfigTransport transport = sample ? ConfigTransport::local : CommunicationService::resolvedResponseTransport(reply, viaLocalLink);
    Json document;
    QStringList kinds{QStringLiteral("config")};
    const QList<Json> stored = co_await DataDao::I().moduleDocs(mid, std::move(kinds));
    if (reply.is_object() && reply.contains("params") && reply["params"].is_object()) {
        document = reply["params"];
        const std::optional<QString> replied = jsonNameText(document, "mid");
        if (!replied || replied->trimmed().compare(mid.trimmed(), Qt::CaseInsensitive) != 0) {
            LogA::w(QStringLiteral("config.set answered with another module's configuration; not stored: mid=") + mid);
            co_return;
        }
    } else {
        // The store replaces a configuration whole: the sent fields go over the stored document.
        // No stored configuration to bring up to date: the module's next push brings a whole one.
        if (stored.isEmpty() || !stored.first().is_object()) co_return;
        document = stored.first();
        if (sent.is_object()) {
            for (auto field = sent.begin(); field != sent.end(); ++field) {
                // The lists that hold raw codes stay as stored: what was sent of them may have been filtered.
                if (field.key() == "reset" || (!sample && (field.key() == "sss" || field.key() == "rfs"))) continue;
                document[field.key()] = field.value();
            }
        }
    }
    // Stored under the module's own id, whatever spelling the reply used.
    document["mid"] = mid.toStdString();
    if (!document.contains("t")) document["t"] = "config";
    // A configuration the store holds already is not written again (nor its bookkeeping).
    if (!stored.isEmpty() && sameJson(withoutStoreKeys(stored.first()), withoutStoreKeys(document), NumberMatch::byValueAndKind)) co_return;
    co_await DataDao::I().upsertConfig(std::move(document), transport);
}
