// State pushes per second from a websocket through the packet router into SQLite, each followed by
// the rebuild of every module's view model (what the hub's after-packet callback does), with 200
// modules stored; beside raw SQLite upserts of the same states with the same durability.

#include "daos/config_dao.h"
#include "daos/data_dao.h"
#include "daos/state_dao.h"
#include "db/document_db.h"
#include "db/sqlite.h"
#include "models/module_state.h"
#include "platform/instant.h"
#include "platform/json.h"
#include "platform/registry.h"
#include "services/home_module_list_service.h"
#include "services/home_modules.h"
#include "services/packet_router.h"
#include "services/ws/ws_hub.h"
#include "services/ws/ws_data.h"

#include "bench_finish.h"
#include "bench_modules.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QHostAddress>
#include <QTemporaryDir>
#include <QWebSocket>
#include <QWebSocketServer>

#include <nlohmann/json.hpp>

#include <memory>
#include <stdexcept>

namespace detail_bench_packets {

constexpr int kModules = 200;

using bench::finish;

QString midOf(int m) { return QStringLiteral("P%1").arg(m, 3, 10, QLatin1Char('0')); }

// The n-th state push of module `m`, stamped one second after the previous one.
Json stateOf(int m, qint64 n) {
    Json map = parseJson(R"({"t":"state","rssi":-61,"s":3,"dins":5,"dou":0,"ip":"192.168.1.20",
        "uptime":86400,"v_c":1,"v_douts":1,"v_dins":1})");
    map["mid"] = midOf(m);
    map["douts"] = n % 256;
    map["uat"] = Instant::fromSecs(1714557600 + n).toIsoUtc();
    return map;
}

// The store with 200 current modules, each with a configuration, four outputs and a state.
Task<> fillStore() {
    for (int m = 0; m < kModules; ++m) {
        const QString mid = midOf(m);
        co_await bench::storeModule(mid);
        // g++ 12: no braced lists inside a co_await expression.
        Json dins = Json::object({{"t", "dins"}, {"mid", mid}, {"_c", 1}, {"items", Json::array()}});
        co_await DataDao::I().set(std::move(dins));
        const std::optional<StateM> stored = co_await PacketRouter::storeIncomingStateMap(stateOf(m, 0), false, mid);
        if (!stored) throw std::runtime_error("state not stored");
    }
}

// The store, the hub the view models ask about local links, and a loopback socket pair: the server
// end pushes, the client end hands every text to the router as the hub does.
class World {
public:
    World() : server_(QStringLiteral("bench"), QWebSocketServer::NonSecureMode) {
        if (!folder_.isValid()) throw std::runtime_error("no temporary folder");
        Registry::put<IDb>(finish(DocumentDb::open(folder_.path())));
        Registry::put(std::make_unique<StateDao>(IDb::I()));
        Registry::put(std::make_unique<ConfigDao>(IDb::I()));
        Registry::put(std::make_unique<DataDao>(IDb::I()));
        Registry::put(std::make_unique<WsHub>());
        finish([]() -> Task<bool> {
            co_await fillStore();
            co_return true;
        }());

        if (!server_.listen(QHostAddress::LocalHost, 0)) throw std::runtime_error("cannot listen");
        QObject::connect(&server_, &QWebSocketServer::newConnection, &server_, [this] { pusher_ = server_.nextPendingConnection(); });
        QObject::connect(&client_, &QWebSocket::textMessageReceived, &client_, [this](const QString& text) { route(text); });
        client_.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/api/v1").arg(server_.serverPort())));
        while (!pusher_ || client_.state() != QAbstractSocket::ConnectedState)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    ~World() {
        client_.abort();
        Registry::reset();
    }

    // Pushes one state and waits until it is stored and the view models are rebuilt.
    void pushAndWait(const Json& packet) {
        const qint64 before = handled_;
        pusher_->sendTextMessage(QString::fromUtf8(printJson(packet)));
        while (handled_ == before) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    QString path() const { return folder_.path() + QStringLiteral("/database.db"); }

private:
    void route(const QString& text) {
        PacketRouter::AfterPacket rebuild = [this]() -> Task<> {
            QList<ModuleVM> modules = co_await HomeModuleListService::calcModuleVms();
            if (modules.size() != kModules) throw std::runtime_error("view models missing");
            HomeModules::setModules(std::move(modules));
            ++handled_;
        };
        detach(PacketRouter::handle(text, false, std::move(rebuild), QStringLiteral("ws://127.0.0.1/api/v1?redacted=1"), &stream_),
               "bench_packets");
    }

    QTemporaryDir folder_;
    QWebSocketServer server_;
    QWebSocket* pusher_ = nullptr;
    QWebSocket client_;
    WsDataStream stream_;
    qint64 handled_ = 0;
};

void RouterPushesWithViewModels(benchmark::State& state) {
    World world;
    qint64 n = 1;
    for (auto _ : state) {
        world.pushAndWait(Json::object({{"method", "NotifyStatus"}, {"params", stateOf(static_cast<int>(n % kModules), n)}}));
        ++n;
    }
    state.counters["packets_per_s"] = benchmark::Counter(static_cast<double>(n - 1), benchmark::Counter::kIsRate);
}

void RawSqliteStateUpserts(benchmark::State& state) {
    World world;  // the same file, pragmas, table and 200 modules
    SqliteDb raw(world.path());
    raw.exec("PRAGMA journal_mode = WAL");
    raw.exec("PRAGMA synchronous = FULL");
    qint64 n = 1;
    for (auto _ : state) {
        const Json map = stateOf(static_cast<int>(n % kModules), n);
        Stmt one(raw, "INSERT INTO docs (store, key, doc) VALUES ('states', ?, ?)"
                      " ON CONFLICT (store, key) DO UPDATE SET doc = excluded.doc");
        one.bind(midOf(static_cast<int>(n % kModules))).bindUtf8(printJson(map));
        one.run();
        ++n;
    }
    state.counters["packets_per_s"] = benchmark::Counter(static_cast<double>(n - 1), benchmark::Counter::kIsRate);
}

}  // namespace detail_bench_packets

BENCHMARK(detail_bench_packets::RouterPushesWithViewModels)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(detail_bench_packets::RawSqliteStateUpserts)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseRealTime();
