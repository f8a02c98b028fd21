// State pushes per second from FakeCloud's user socket through the connection hub's cloud socket and
// the packet router into SQLite, each followed by the home's after-packet path (the pushed module's
// view model recomputed, the refresh signal), with 200 modules stored; beside raw SQLite upserts of
// the same states with the same durability, interleaved with the packets. A second run does the same
// with every module holding 12 rules and 6 schedules: a state push must not read or rebuild them. Beside
// them, the whole module list made again from the same store.
//
// The cloud is another machine: making a packet is not the client's work. Each packet's websocket
// frame (the v2 push FakeCloud sends, unmasked, one text frame) is built before the timed part of its
// iteration, and the timed part starts by writing that frame whole on the server's end of the user
// socket in one system call. The client still reads it off a real loopback socket through its event
// loop. (Until now FakeCloud built the JSON, printed it, framed it and flushed it in a further turn
// of the loop, all inside the packet's time; the raw upserts never paid to make their rows.)

#include "db/document_db.h"
#include "db/sqlite.h"
#include "models/module_state.h"
#include "platform/instant.h"
#include "platform/json.h"
#include "platform/registry.h"
#include "services/home_modules.h"
#include "services/packet_router.h"
#include "services/ws/ws_hub.h"

#include "bench_finish.h"
#include "bench_modules.h"
#include "bench_world.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QWebSocket>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <stdexcept>

namespace detail_bench_packets {

constexpr int kModules = 200;

using bench::finish;
using bench::waitFor;

QString midOf(int m) { return QStringLiteral("P%1").arg(m, 3, 10, QLatin1Char('0')); }

// The n-th state of module `m`, stamped one second after the previous one.
Json stateOf(int m, qint64 n) {
    Json map = parseJson(R"({"t":"state","rssi":-61,"s":3,"dins":5,"dou":0,"ip":"192.168.1.20","uptime":86400,
        "v_c":1,"v_douts":1,"v_dins":1,"v_sensors":1})");
    map["mid"] = midOf(m);
    map["douts"] = n % 256;
    map["uat"] = Instant::fromSecs(1714557600 + n).toIsoUtc();
    return map;
}

// The store with 200 current modules in a steady state (bench::storeModule), each with a state and,
// when asked, its rules and schedules.
Task<bool> fillStore(bool withRules) {
    for (int m = 0; m < kModules; ++m) {
        const QString mid = midOf(m);
        co_await bench::storeModule(mid);
        if (withRules) {
            co_await DataDao::I().set(bench::rulesOf(mid));
            co_await DataDao::I().set(bench::schedulesOf(mid));
        }
        const std::optional<StateM> stored = co_await PacketRouter::storeIncomingStateMap(stateOf(m, 0), false, mid);
        if (!stored) throw std::runtime_error("state not stored");
    }
    co_await HomeModules::rebuild();
    if (HomeModules::modules().size() != kModules) throw std::runtime_error("view models missing");
    if (withRules && HomeModules::modules().front().iftts.value_or(QList<IFTTM>()).size() != 12) throw std::runtime_error("rules missing");
    co_return true;
}

// The cloud on loopback, a signed-in user, the store with 200 modules and the home's module list,
// and the hub connected to the cloud with the home's after-packet path.
struct World : bench::CloudWorld {
    explicit World(bool withRules = false) {
        useCloud();
        store = useStore();
        signIn();
        Registry::put(std::make_unique<WsHub>(), QString(), true);
        finish(fillStore(withRules));
        finish([](World* w) -> Task<bool> {
            co_await WsHub::I().init([w]() -> Task<> {
                co_await HomeModules::afterPacket();
                ++w->handled;
            });
            co_return true;
        }(this));
        waitFor([] { return WsHub::I().isBackendConnected(); });
    }
    ~World() {
        finish([]() -> Task<bool> {
            co_await WsHub::I().closeBackend();
            co_return true;
        }());
    }

    // The websocket frame of FakeCloud's v2 push of module `m`'s n-th state, as its user socket
    // sends it: FIN and text, no mask (a server's frame), the length, then the JSON.
    static QByteArray frameOf(int m, qint64 n) {
        Json state = stateOf(m, n);
        state.erase("mid");
        Json message = Json::object();
        message["header"] = Json::object({{"type", "NOTIFY"}, {"src", midOf(m).toStdString()}});
        message["payload"] = Json::object({{"params", std::move(state)}});
        const QByteArray text = printJson(message);
        QByteArray frame;
        frame.append(char(0x81));
        if (text.size() < 126) {
            frame.append(char(text.size()));
        } else if (text.size() <= 0xffff) {
            frame.append(char(126));
            frame.append(char((text.size() >> 8) & 0xff));
            frame.append(char(text.size() & 0xff));
        } else {
            throw std::runtime_error("a state push that large is not made here");
        }
        return frame + text;
    }

    // The descriptor of the cloud's end of the hub's user socket: the socket of this process bound to
    // the cloud's port whose peer is the port FakeCloud's QWebSocket sees (QWebSocket keeps its TCP
    // socket to itself).
    int serverEnd() {
        quint16 peer = 0;
        for (QWebSocket* socket : cloud.front().findChildren<QWebSocket*>(Qt::FindDirectChildrenOnly))
            if (socket->state() == QAbstractSocket::ConnectedState) peer = socket->peerPort();
        const quint16 port = static_cast<quint16>(cloud.baseUrl().port());
        const auto portOf = [](const sockaddr_in& address) { return ntohs(address.sin_port); };
        for (const QString& name : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System)) {
            bool ok = false;
            const int fd = name.toInt(&ok);
            if (!ok || peer == 0) continue;
            sockaddr_in local{};
            sockaddr_in remote{};
            socklen_t size = sizeof local;
            if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size) != 0 || local.sin_family != AF_INET) continue;
            size = sizeof remote;
            if (getpeername(fd, reinterpret_cast<sockaddr*>(&remote), &size) != 0) continue;
            if (portOf(local) == port && portOf(remote) == peer) return fd;
        }
        throw std::runtime_error("the cloud's end of the user socket is not found");
    }

    // Writes one prepared frame on the cloud's end in one system call and waits until the home's
    // after-packet path has run for it.
    void pushAndWait(int end, const QByteArray& frame) {
        const qint64 before = handled;
        if (::send(end, frame.constData(), static_cast<size_t>(frame.size()), MSG_NOSIGNAL) != frame.size())
            throw std::runtime_error("the frame was not sent whole");
        waitFor([&] { return handled > before; });
    }
    QString path() const { return folder.path() + QStringLiteral("/database.db"); }

    DocumentDb* store = nullptr;
    qint64 handled = 0;
};

// One raw upsert of module `m`'s n-th state with its own statement, as a bare program would write it,
// into a store of its own in the same table (the app's documents stay as the app wrote them).
void rawUpsert(const SqliteDb& raw, int m, qint64 n) {
    const Json map = stateOf(m, n);
    Stmt one(raw, "INSERT INTO docs (store, key, doc) VALUES ('raw_states', ?, ?)"
                  " ON CONFLICT (store, key) DO UPDATE SET doc = excluded.doc");
    one.bind(midOf(m)).bindUtf8(printJson(map));
    one.run();
}

// Each iteration pushes one packet and waits for its after-packet path, then writes one raw upsert
// of the same state on a second connection to the same file: both meet the disk in the same moment,
// so a sync that is slow for a while (another program writing) weighs on both alike and the ratio
// no longer swings with when each half happened to run. The reported time is the packet's.
void HubPushesWithViewModels(benchmark::State& state) {
    World world(state.range(0) != 0);
    world.store->commitPending();
    SqliteDb raw(world.path());
    raw.exec("PRAGMA journal_mode = WAL");
    raw.exec("PRAGMA synchronous = FULL");
    using Clock = std::chrono::steady_clock;
    std::chrono::duration<double> packets{0};
    std::chrono::duration<double> upserts{0};
    const int end = world.serverEnd();
    qint64 n = 1;
    for (auto _ : state) {
        const int m = static_cast<int>(n % kModules);
        const QByteArray frame = World::frameOf(m, n);  // the cloud's work, not timed
        const Clock::time_point start = Clock::now();
        world.pushAndWait(end, frame);
        const Clock::time_point handled = Clock::now();
        rawUpsert(raw, m, n);
        upserts += Clock::now() - handled;
        packets += handled - start;
        state.SetIterationTime(std::chrono::duration<double>(handled - start).count());
        ++n;
    }
    const ModuleVM& last = HomeModules::modules().at((n - 1) % kModules);
    if (!last.douts || last.douts->isEmpty()) throw std::runtime_error("the pushed state is not in the view model");
    const double count = static_cast<double>(n - 1);
    state.counters["packets_per_s"] = count / packets.count();
    state.counters["raw_upserts_per_s"] = count / upserts.count();
    state.counters["ratio"] = upserts.count() / packets.count();
}

// The whole module list made again from the store, as a home's first list and a refresh after the
// hub's list changed make it, with the same 200 modules.
void ModuleListRebuild(benchmark::State& state) {
    World world(state.range(0) != 0);
    world.store->commitPending();
    for (auto _ : state) {
        if (!finish(HomeModules::rebuild())) throw std::runtime_error("the list was not rebuilt");
    }
    if (HomeModules::modules().size() != kModules) throw std::runtime_error("view models missing");
}

}  // namespace detail_bench_packets

// Argument 1: every module holds 12 rules and 6 schedules.
BENCHMARK(detail_bench_packets::HubPushesWithViewModels)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseManualTime();
BENCHMARK(detail_bench_packets::ModuleListRebuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
