#include "daos/config_dao.h"

#include "daos/module_changes.h"
#include "daos/read_each.h"
#include "platform/errors.h"
#include "platform/registry.h"

#include <nlohmann/json.hpp>

namespace detail_config_dao {
const QString kStore = QStringLiteral("configs");
}  // namespace detail_config_dao

ConfigDao& ConfigDao::I() { return Registry::find<ConfigDao>(); }

Task<QList<ConfigM>> ConfigDao::query() {
    const QList<Json> docs = co_await db_.query(detail_config_dao::kStore, Json(), QList<SortOrderm>());
    co_return readEach(docs, "ConfigDao", [](const Json& doc) { return ConfigM::fromMap2(doc); });
}

Task<std::optional<ConfigM>> ConfigDao::getByMid(QString mid) {
    const QList<Json> docs = co_await db_.query(detail_config_dao::kStore, midFilter(mid), QList<SortOrderm>());
    for (const Json& doc : docs) {
        if (auto config = readOrSkip(doc, "ConfigDao", [](const Json& d) { return ConfigM::fromMap2(d); }))
            co_return config;
    }
    co_return std::nullopt;
}

Task<QString> ConfigDao::set(ConfigM config) {
    if (!config.mid || config.mid->isEmpty()) throw InvalidArgumentError("config.mid is required");
    ModuleChanges::note(*config.mid);
    co_return co_await db_.setData(detail_config_dao::kStore, config.toMap(), *config.mid, true);
}

Task<QString> ConfigDao::upsertConfig(ConfigM config, ConfigTransport transport) {
    if (!config.mid || config.mid->isEmpty()) throw InvalidArgumentError("config.mid is required");
    const QString mid = *config.mid;
    const AsyncLock::Guard guard = co_await locks_.lock(mid);
    const std::optional<Json> stored = co_await db_.doc(detail_config_dao::kStore, mid);
    Json merged = mergePrivateConfigMaps(config.toMap(), stored, transport);
    ModuleChanges::note(mid);
    co_return co_await db_.setData(detail_config_dao::kStore, std::move(merged), mid, false);
}

Task<> ConfigDao::delete_by_id(QString mid) {
    ModuleChanges::note(mid);
    co_await db_.deleteDocs(detail_config_dao::kStore, midFilter(mid));
}
