#pragma once

// storeModule(mid): puts a current module into the store as the benchmarks that fill it want it, in
// a steady state: a configuration, four outputs and the (empty) input and sensor lists, each list at
// counter 1, so a state push finds nothing to fetch again (its state is each benchmark's own).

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
    static constexpr const char* kLists[] = {"dins", "sensors"};
    for (const char* kind : kLists) {
        Json empty = Json::object({{"t", kind}, {"mid", mid}, {"_c", 1}, {"items", Json::array()}});
        co_await DataDao::I().set(std::move(empty));
    }
}

}  // namespace bench
