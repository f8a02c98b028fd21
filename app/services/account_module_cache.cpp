/*
 * Empties three stores in turn; a deletion that throws leaves the later stores untouched.
 */
#include "services/account_module_cache.h"

#include "db/document_db.h"

#include <nlohmann/json.hpp>

Task<> clearAccountModuleCache() {
    IDb& db = IDb::I();
    for (const char* store : {"configs", "states", "datas"}) co_await db.deleteDocs(QString::fromLatin1(store), Json());
}
