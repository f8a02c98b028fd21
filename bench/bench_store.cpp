// State snapshots per second through StateDao (read the stored state, merge, write one document
// with a full sync), beside raw SQLite upserts of the same documents with the same durability.
// Reported: wall-clock snapshots per second for each, over 20 modules in turn.

#include "daos/state_dao.h"
#include "db/document_db.h"
#include "db/sqlite.h"
#include "models/module_state.h"
#include "platform/json.h"

#include "bench_finish.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace detail_bench_store {

constexpr int kModules = 20;

using bench::finish;

// A state push as a current module sends it, for module `m`, its n-th.
StateM stateOf(int m, qint64 n) {
    Json map = parseJson(R"({"t":"state","rssi":-61,"s":3,"dins":5,"dou":0,"ip":"192.168.1.20",
        "time":1714557600,"uptime":86400,"v_c":12,"v_s":3,"v_i":4,"v_douts":2,"v_dins":2,"v_sensors":1})");
    map["mid"] = "M" + std::to_string(m);
    map["douts"] = n % 256;
    map["uat"] = Instant::fromSecs(1714557600 + n).toIsoUtc();
    return StateM::fromMap(map);
}

void StateDaoSnapshots(benchmark::State& state) {
    QTemporaryDir folder;
    auto db = finish(DocumentDb::open(folder.path()));
    StateDao states(*db);
    qint64 n = 0;
    for (auto _ : state) {
        const StateM snapshot = stateOf(static_cast<int>(n % kModules), n);
        benchmark::DoNotOptimize(finish(states.setSnapshot(snapshot, false, true)));
        ++n;
    }
    state.counters["snapshots_per_s"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsRate);
}

void RawSqliteUpserts(benchmark::State& state) {
    QTemporaryDir folder;
    {
        auto db = finish(DocumentDb::open(folder.path()));  // the same file, pragmas and table
    }
    SqliteDb raw(folder.path() + QStringLiteral("/database.db"));
    raw.exec("PRAGMA journal_mode = WAL");
    raw.exec("PRAGMA synchronous = FULL");
    qint64 n = 0;
    for (auto _ : state) {
        const StateM snapshot = stateOf(static_cast<int>(n % kModules), n);
        Stmt one(raw, "INSERT INTO docs (store, key, doc) VALUES ('states', ?, ?)"
                      " ON CONFLICT (store, key) DO UPDATE SET doc = excluded.doc");
        one.bind(snapshot.mid).bindUtf8(printJson(snapshot.toMap()));
        one.run();
        ++n;
    }
    state.counters["snapshots_per_s"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsRate);
}

}  // namespace detail_bench_store

BENCHMARK(detail_bench_store::StateDaoSnapshots)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(detail_bench_store::RawSqliteUpserts)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseRealTime();
