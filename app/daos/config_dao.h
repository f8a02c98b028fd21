#pragma once

// Module configurations in the store "configs", one document per module id.

#include "daos/private_config_merge.h"
#include "db/idb.h"
#include "models/module_config.h"
#include "platform/async_lock.h"
#include "platform/task.h"

#include <QList>
#include <QString>

#include <optional>

class ConfigDao {
public:
    explicit ConfigDao(IDb& db) : db_(db) {}
    static ConfigDao& I();

    // Every stored configuration in key order; one that cannot be read is skipped and logged.
    Task<QList<ConfigM>> query();
    // The first readable configuration whose "mid" is `mid`, or none.
    Task<std::optional<ConfigM>> getByMid(QString mid);
    // The same configuration as stored, without the store's own keys: its outputs and inputs as the
    // module gave them, fields this app does not read included. None when none is readable.
    Task<std::optional<Json>> heldByMid(QString mid);
    // Writes the fields `config` holds over the stored ones (the others stay); gives the key.
    Task<QString> set(ConfigM config);
    // The same, with the outputs ("relays") and inputs ("inputs") written as `held` has them where it
    // has a list of the record's length (the module's own form of the same items).
    Task<QString> set(ConfigM config, Json held);
    // A received configuration written over the stored one by the private merge, one at a time per
    // module; gives the key. A missing or empty module id fails with InvalidArgumentError.
    Task<QString> upsertConfig(ConfigM config, ConfigTransport transport);
    // The same, with the outputs and inputs kept as `received` (the map `config` was read from) has
    // them, so that an operation on one of them can send back what the module holds.
    Task<QString> upsertConfig(ConfigM config, ConfigTransport transport, Json received);
    Task<> delete_by_id(QString mid);

private:
    IDb& db_;
    AsyncLock locks_;  // per module id
};
