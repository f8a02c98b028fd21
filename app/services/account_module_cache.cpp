#include "services/account_module_cache.h"

#include "services/stand_ins/store_stand_ins.h"

#include <nlohmann/json.hpp>

Task<> clearAccountModuleCache() {
    IDb& db = IDb::I();
    for (const char* store : {"configs", "states", "datas"}) co_await db.deleteDocs(QString::fromLatin1(store), Json());
}
