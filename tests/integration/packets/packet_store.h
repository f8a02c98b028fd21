#pragma once

// The real store in the test's folder with the data-access objects the router and handlers write
// through.

#include "daos/config_dao.h"
#include "daos/data_dao.h"
#include "daos/state_dao.h"
#include "db/document_db.h"
#include "platform/registry.h"
#include "run_task.h"
#include "test_world.h"

namespace packet_store {

inline void putStore() {
    using namespace std::chrono_literals;
    Registry::put<IDb>(runTask(DocumentDb::open(testFolder()), 5s));
    Registry::put(std::make_unique<StateDao>(IDb::I()));
    Registry::put(std::make_unique<ConfigDao>(IDb::I()));
    Registry::put(std::make_unique<DataDao>(IDb::I()));
}

}  // namespace packet_store
