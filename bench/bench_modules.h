#pragma once

// storeModule(mid): puts a current module into the store as the benchmarks that fill it want it, in
// a steady state: a configuration, four outputs and the (empty) input and sensor lists, each list at
// counter 1, so a state push finds nothing to fetch again (its state is each benchmark's own).
// rulesOf(mid) and schedulesOf(mid): a module's full lists of rules and schedules, as stored.
// fillHomeStore(modules): that many modules, homeMid(0), homeMid(1), …, each stored and with a state.
// fillDemoLikeStore(modules): that many copies of the demo's two sample modules by turns (tank gauges,
// climate, flow, siren, outputs, inputs, scenes, rules, schedules), homeMid(0), homeMid(1), ….

#include "daos/data_dao.h"
#include "daos/state_dao.h"
#include "services/demo_sample_data.h"
#include "platform/clock.h"
#include "platform/instant.h"
#include "platform/json.h"
#include "platform/task.h"
#include "services/packet_router.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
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

inline QString homeMid(int m) { return QStringLiteral("H%1").arg(m, 3, 10, QLatin1Char('0')); }

inline Task<bool> fillHomeStore(int modules) {
    for (int m = 0; m < modules; ++m) {
        const QString mid = homeMid(m);
        co_await storeModule(mid);
        Json state = Json::object({{"mid", mid}, {"douts", 0}, {"uat", Instant::fromSecs(1714557600).toIsoUtc()}});
        const std::optional<StateM> stored = co_await PacketRouter::storeIncomingStateMap(std::move(state), false, mid);
        if (!stored) throw std::runtime_error("state not stored");
    }
    co_return true;
}

// `value` with every text equal to `from` made `to`, at any depth.
inline void renameModule(Json& value, const std::string& from, const std::string& to) {
    if (value.is_string() && value.get<std::string>() == from) value = to;
    else if (value.is_structured())
        for (Json& item : value) renameModule(item, from, to);
}

inline Task<bool> fillDemoLikeStore(int modules) {
    // Stamped now, as the demo stamps its samples: the modules read as reachable, as the demo's do.
    const Instant now = Clock::I().now();
    for (int m = 0; m < modules; ++m) {
        const QString sample = DemoSampleData::moduleIds().at(m % 2);
        const QString mid = homeMid(m);
        for (DemoSampleDocument& document : DemoSampleData::documents(sample, now)) {
            renameModule(document.doc, sample.toStdString(), mid.toStdString());
            co_await DataDao::I().set(std::move(document.doc), mid + QLatin1Char('-') + document.kind);
        }
        Json state = DemoSampleData::state(sample, now);
        renameModule(state, sample.toStdString(), mid.toStdString());
        co_await StateDao::I().set(StateM::fromMap(state));
    }
    co_return true;
}

// A stored list of `kind` of module `mid` at counter 1: `count` copies of `item` with ids 1, 2, … and
// names "<name> 1", "<name> 2", ….
inline Json storedList(const char* kind, const QString& mid, int count, const char* item, const char* name) {
    Json items = Json::array();
    for (int i = 1; i <= count; ++i) {
        Json one = parseJson(item);
        one["i"] = i;
        one["n"] = std::string(name) + " " + std::to_string(i);
        items.push_back(std::move(one));
    }
    return Json::object({{"t", kind}, {"mid", mid}, {"_c", 1}, {"items", std::move(items)}});
}

// 12 rules (a temperature condition switching an output for a minute) and 6 schedules (two start
// times, two zones) of module `mid`.
inline Json rulesOf(const QString& mid) {
    return storedList("ifts", mid, 12, R"({"ifs":[[{"t":30,"i":2,"i2":1,"v":21.5,"c":1}]],"thens":[{"t":1,"i":3,"s":2,"dur":60}]})", "Rule");
}

inline Json schedulesOf(const QString& mid) {
    return storedList("scheds", mid, 6, R"({"t":1,"e":true,"wd":127,"ss":[450,1080],"zones":[{"sid":0,"dur":600,"del":0},{"sid":1,"dur":300,"del":60}]})",
                      "Zone");
}

}  // namespace bench
