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
    // Writes the fields `config` holds over the stored ones (the others stay); gives the key.
    Task<QString> set(ConfigM config);
    // A received configuration written over the stored one by the private merge, one at a time per
    // module; gives the key. A missing or empty module id fails with InvalidArgumentError.
    Task<QString> upsertConfig(ConfigM config, ConfigTransport transport);
    Task<> delete_by_id(QString mid);

private:
    IDb& db_;
    AsyncLock locks_;  // per module id
};
