// A support request's payload: the snapshot bundle with full rings (1000 log lines, 1000 packets, 100
// commands) and the records of 200 modules, redacted, summarised and encoded; beside encoding the
// same data as it is, unredacted.

#include "db/document_db.h"
#include "platform/registry.h"
#include "services/support/support_payload.h"
#include "services/support/support_snapshot.h"
#include "utils/log_a.h"
#include "utils/packet_logger.h"

#include "bench_finish.h"
#include "loop_stall.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <nlohmann/json.hpp>

namespace detail_bench_support {

// Both the fill and options() count to this, so the device list names exactly the modules that
// have stored records.
constexpr int kModules = 200;

using bench::finish;

// 200 modules' configuration, state and rules in a fresh store, and full rings.
class World {
public:
    // The documents are first gathered in documents_ by put() and then written to the store in one
    // pass; the log and packet rings are filled last.
    World() {
        Registry::put<IDb>(finish(DocumentDb::open(folder_.path())));
        for (int m = 0; m < kModules; ++m) {
            const std::string mid = "M" + std::to_string(m);
            put("configs", mid, Json::object({{"mid", mid}, {"nodeName", "Pump " + std::to_string(m)}, {"wp", "secret"}, {"v", "4.105+523"}}));
            put("states", mid, parseJson(R"({"t":"state","rssi":-61,"douts":3,"dins":5,"ip":"192.168.1.20","sws":[1,0,1,0],
                "rfs":[{"c":"1234567","n":"Gate","rid":2},{"c":"7654321","n":"Door","rid":3}]})"));
            documents_["states"].back()["mid"] = mid;
            put("datas", mid + "-ifts", parseJson(R"({"t":"ifts","items":[{"i":1,"n":"Night","ifs":[{"t":60,"code":"99","rid":2}],
                "thens":[{"t":1,"o":0,"v":1}]}]})"));
            // put() has just written "M0-ifts" as the mid, so the plain module id goes back in
            // here; the write loop below builds the key from this field.
            documents_["datas"].back()["mid"] = mid;
        }
        // The key is the mid followed by the store's name, so module 7 gets "M7configs", "M7datas"
        // and "M7states".
        for (const auto& [store, docs] : documents_)
            for (const Json& doc : docs) finish(IDb::I().setData(QString::fromStdString(store), doc, QString::fromStdString(doc["mid"].get<std::string>() + store), false));
        LogA::configure(Level::trace);
        for (int i = 0; i < 1000; ++i) LogA::i(QStringLiteral("sent sw.set to M%1 token=abc%1 rf: 0x1f2e").arg(i % kModules));
        for (int i = 0; i < 1000; ++i)
            PacketLogger::add(Json::object({{"t", "state"}, {"mid", "M" + std::to_string(i % kModules)}, {"douts", i % 4}}), QStringLiteral("remote"));
        // The number is padded to twelve digits, so command 7 has the cid "cid-000000000007" and
        // no two of the hundred share one.
        for (int i = 0; i < 100; ++i)
            PacketLogger::startCommand(Json::object({{"header", {{"cid", QStringLiteral("cid-%1").arg(i, 12, 10, QLatin1Char('0')).toStdString()}, {"dst", "M1"}, {"seq", i}}},
                                                     {"payload", {{"method", "sw.set"}}}}));
    }
    // The body runs before the members are destroyed, so the registry is emptied while the store's
    // temporary folder still exists.
    ~World() { Registry::reset(); }

    QList<SupportDeviceOption> options() const {
        QList<SupportDeviceOption> list;
        for (int m = 0; m < kModules; ++m) list.append({QStringLiteral("M%1").arg(m), QStringLiteral("Pump %1").arg(m), true});
        return list;
    }

private:
    // Only collects in memory. Any mid already in the document is overwritten.
    void put(const std::string& store, const std::string& mid, Json doc) {
        doc["mid"] = mid;
        documents_[store].push_back(std::move(doc));
    }
    QTemporaryDir folder_;
    std::map<std::string, std::vector<Json>> documents_;
};

// The world is built before the loop and stays out of the timing; reading the store, copying out
// the rings, building the payload and dumping it are all timed on every pass.
void RedactedPayload(benchmark::State& state) {
    World world;
    for (auto _ : state) {
        SupportPayloadInput in;
        in.platform = QStringLiteral("linux");
        in.clientSnapshot = finish(buildSupportSnapshotBundle(world.options(), QStringLiteral("M1")));
        in.description = QStringLiteral("The pump does not start");
        in.idempotencyKey = supportIdempotencyKey(QStringLiteral("ticket"));
        in.logs = LogA::getLogs();
        in.packets = PacketLogger::getLogs();
        benchmark::DoNotOptimize(SupportDiagnosticPayloadBuilder::build(in).dump());
    }
}

// The same stores and rings read and encoded as they are.
void UnredactedEncoding(benchmark::State& state) {
    World world;
    for (auto _ : state) {
        Json all = Json::object();
        for (const char* store : {"configs", "states", "datas"}) {
            Json list = Json::array();
            // Documents are moved out of the query's own result, which spares the baseline a deep
            // copy of each.
            for (Json& doc : finish(IDb::I().query(QString::fromLatin1(store), Json::object(), {}))) list.push_back(std::move(doc));
            all[store] = std::move(list);
        }
        Json logs = Json::array();
        for (const LogM& entry : LogA::getLogs()) logs.push_back(entry.toMap());
        Json packets = Json::array();
        for (const auto& entry : PacketLogger::getLogs()) packets.push_back(entry->toMap());
        // Commands come from a separate call and join the packets in one array.
        for (const auto& entry : PacketLogger::getCommandLogs()) packets.push_back(entry->toMap());
        all["logs"] = std::move(logs);
        all["packets"] = std::move(packets);
        benchmark::DoNotOptimize(all.dump());
    }
}

// The longest stall of the event loop (a 2 ms timer's lag) while the snapshot bundle is built over a
// store holding one module whose stored document carries a text of `size` bytes that the redaction
// has to walk (credentials, codes and plain words).
void SnapshotStall(benchmark::State& state) {
    // Declared before the store is opened and destroyed after the reset at the end, so the
    // database has its folder throughout.
    QTemporaryDir folder;
    Registry::put<IDb>(finish(DocumentDb::open(folder.path())));
    static const char* lines[] = {"sent sw.set token=abcdef0123456789 rf: 0x1f2e and password=\"hunter2\"\n",
                                  "plain words about a garden controller that waters the lawn at night\n"};
    std::string text;
    // Whole lines of 69 and 68 bytes are added in turn until the size is reached. For 1,000,000
    // that gives 1,000,032 bytes, and the resize cuts the last 32; the text is plain ASCII, so the
    // cut cannot split a character.
    for (int i = 0; qint64(text.size()) < state.range(0); ++i) text += lines[i % 2];
    text.resize(size_t(state.range(0)));
    // The mid matches the one device the bundle is asked for below.
    finish(IDb::I().setData(QStringLiteral("datas"), Json::object({{"t", "notes"}, {"mid", "M1"}, {"text", text}}), QStringLiteral("M1-notes"), false));
    double longest = 0;
    for (auto _ : state) {
        bench::LoopStall stall;
        stall.start();
        benchmark::DoNotOptimize(finish(buildSupportSnapshotBundle({SupportDeviceOption{QStringLiteral("M1"), QStringLiteral("Pump"), true}}, QStringLiteral("M1"))));
        // Keeps the worst pass, not an average, since one long freeze is what matters here.
        longest = std::max(longest, stall.stop());
    }
    state.counters["max_stall_ms"] = longest;
    Registry::reset();
}

}  // namespace detail_bench_support

BENCHMARK(detail_bench_support::RedactedPayload)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
// A maximum tends to grow with the number of tries, so the count is fixed at three to keep the 1
// MB and 10 MB figures comparable.
BENCHMARK(detail_bench_support::SnapshotStall)->Arg(1000000)->Arg(10000000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(detail_bench_support::UnredactedEncoding)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
