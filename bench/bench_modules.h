#pragma once

// storeModule(mid): puts a current module into the store as the benchmarks that fill it want it: a
// configuration and four outputs (its inputs and state are each benchmark's own).

#include "daos/data_dao.h"
#include "platform/task.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <string>

namespace bench {

inline Task<> storeModule(QString mid) {
    Json config = Json::object({{"t", "config"}, {"mid", mid}, {"type", 20}, {"_c", 1}, {"nodeName", mid}, {"v", "4.10+1"}});
    co_await DataDao::I().upsertConfig(std::move(config), ConfigTransport::local);
    Json outputs = Json::array();
    for (int i = 0; i < 4; ++i) outputs.push_back(Json::object({{"i", i}, {"n", "Output " + std::to_string(i)}}));
    // g++ 12: no braced lists inside a co_await expression.
    Json douts = Json::object({{"t", "douts"}, {"mid", mid}, {"_c", 1}, {"items", outputs}});
    co_await DataDao::I().set(std::move(douts));
}

}  // namespace bench
