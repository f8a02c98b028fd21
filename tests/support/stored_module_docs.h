#pragma once

// How many of the module stores ("configs", "states", "datas") hold anything: what an account leaves
// behind on this computer until its sign-out empties them.

#include "db/idb.h"
#include "run_task.h"

#include <nlohmann/json.hpp>

#include <chrono>

inline int storedModuleStores() {
    using namespace std::chrono_literals;
    int stores = 0;
    for (const char* store : {"configs", "states", "datas"})
        if (!runTask(IDb::I().query(QString::fromLatin1(store), Json(), {}), 5s).isEmpty()) ++stores;
    return stores;
}
