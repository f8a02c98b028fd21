/*
 * Keeps module configurations in a document store and gives them back as records or as raw maps.
 * Reads convert each document separately, so an unreadable one costs only itself. Writes turn the
 * record into a map, put the held outputs and inputs back in, and either store it directly or, for
 * a received configuration, merge it with the stored document under a per-module lock. Writes and
 * deletes note the module in ModuleChanges before they call the store.
 */
#include "daos/config_dao.h"

#include "daos/module_changes.h"
#include "daos/read_each.h"
#include "platform/errors.h"
#include "platform/registry.h"

#include <nlohmann/json.hpp>

namespace detail_config_dao {
const QString kStore = QStringLiteral("configs");

// `config` as written, with its outputs and inputs as `held` has them where that is a list of the
// same length: the items the record was read from, or those an operation put its change in.
Json writtenWithHeld(const ConfigM& config, const Json& held) {
    Json written = config.toMap();
    if (!held.is_object()) return written;
    for (const char* key : {"relays", "inputs"}) {
        const auto mine = written.find(key);
        const auto theirs = held.find(key);
        // Equal length is what lets the held items stand for the record's. With four relays in the
        // record, a held list of four replaces them, while one of three leaves the record's own in
        // place.
        if (mine != written.end() && theirs != held.end() && theirs->is_array() && mine->is_array() && theirs->size() == mine->size())
            *mine = *theirs;
    }
    return written;
}
}  // namespace detail_config_dao

ConfigDao& ConfigDao::I() { return Registry::find<ConfigDao>(); }

Task<QList<ConfigM>> ConfigDao::query() {
    const QList<Json> docs = co_await db_.query(detail_config_dao::kStore, Json(), QList<SortOrderm>());
    co_return readEach(docs, "ConfigDao", [](const Json& doc) { return ConfigM::fromMap2(doc); });
}

Task<std::optional<ConfigM>> ConfigDao::getByMid(QString mid) {
    const QList<Json> docs = co_await db_.query(detail_config_dao::kStore, midFilter(mid), QList<SortOrderm>());
    // The filter may match several documents; an unreadable one falls through to the next.
    for (const Json& doc : docs) {
        if (auto config = readOrSkip(doc, "ConfigDao", [](const Json& d) { return ConfigM::fromMap2(d); }))
            co_return config;
    }
    co_return std::nullopt;
}

Task<std::optional<Json>> ConfigDao::heldByMid(QString mid) {
    const QList<Json> docs = co_await db_.query(detail_config_dao::kStore, midFilter(mid), QList<SortOrderm>());
    for (const Json& doc : docs) {
        // The conversion only tests that the document reads, and its result is dropped. The test
        // is the one getByMid uses, so both settle on the same document.
        if (readOrSkip(doc, "ConfigDao", [](const Json& d) { return ConfigM::fromMap2(d); })) co_return withoutStoreKeys(doc);
    }
    co_return std::nullopt;
}

// An empty map has neither list, so the record's own outputs and inputs are written.
Task<QString> ConfigDao::set(ConfigM config) { co_return co_await set(std::move(config), Json::object()); }

Task<QString> ConfigDao::set(ConfigM config, Json held) {
    if (!config.mid || config.mid->isEmpty()) throw InvalidArgumentError("config.mid is required");
    ModuleChanges::note(*config.mid);
    // The final true keeps stored fields the record lacks. upsertConfig passes false, because its
    // map has already been merged with the stored document.
    co_return co_await db_.setData(detail_config_dao::kStore, detail_config_dao::writtenWithHeld(config, held), *config.mid, true);
}

Task<QString> ConfigDao::upsertConfig(ConfigM config, ConfigTransport transport) {
    co_return co_await upsertConfig(std::move(config), transport, Json::object());
}

Task<QString> ConfigDao::upsertConfig(ConfigM config, ConfigTransport transport, Json received) {
    if (!config.mid || config.mid->isEmpty()) throw InvalidArgumentError("config.mid is required");
    const QString mid = *config.mid;
    // Held until the write has finished. Otherwise two configurations received together could
    // merge with the same stored document, and the later write would lose what the earlier one
    // brought.
    const AsyncLock::Guard guard = co_await locks_.lock(mid);
    const std::optional<Json> stored = co_await db_.doc(detail_config_dao::kStore, mid);
    Json merged = mergePrivateConfigMaps(detail_config_dao::writtenWithHeld(config, received), stored, transport);
    ModuleChanges::note(mid);
    co_return co_await db_.setData(detail_config_dao::kStore, std::move(merged), mid, false);
}

Task<> ConfigDao::delete_by_id(QString mid) {
    ModuleChanges::note(mid);
    co_await db_.deleteDocs(detail_config_dao::kStore, midFilter(mid));
}
