// What a device on the LAN can make the app hold. A module at a sighted address, on a verified local
// link, is played by a FakeModule in a child process of its own (so that only the app's memory is
// measured here), which then either sends one 100 MB websocket message or answers a local HTTP
// request one byte a second, never finishing. Reported: the peak resident memory above the app's rest
// while that goes on, and for the trickling reply the time after which the request was ended. The
// local requests' overall deadline is 30 s in the app; the benchmark shortens it to kDeadline so a
// run stays short, and prints the deadline it used beside the time the request took.
//
// The program is also the peer: run with "--peer ADDRESS MID" it serves the module until its stdin
// closes, taking one command a line: "big BYTES" pushes a binary message of that size on every open
// socket, "trickle" makes every later request trickle its reply.

#include "fake_module.h"
#include "platform/registry.h"
#include "services/jrpc.h"
#include "services/local_auth_service.h"
#include "services/local_rpc_client.h"
#include "services/module_http_client.h"
#include "services/ws/websocket_auto.h"
#include "services/ws/ws_hub.h"
#include "utils/log_a.h"

#include "bench_finish.h"
#include "bench_world.h"
#include "local_link.h"
#include "resident_memory.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSocketNotifier>

#include <cstdio>
#include <memory>

namespace detail_bench_peer_limits {

using namespace std::chrono_literals;
using bench::finish;
using bench::waitFor;

constexpr qint64 kMessageBytes = 100LL * 1000 * 1000;
constexpr std::chrono::milliseconds kDeadline = 5s;

// The peak resident memory since the last resetPeak(), in MiB (VmHWM of /proc/self/status).
double peakMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// Starts the peak over from the memory resident now ("5" to clear_refs, Linux 4.0 and later).
bool resetPeak() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

// The module in its own process, told what to do through its stdin.
class Peer {
public:
    Peer(const QString& address, const QString& mid) {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--peer"), address, mid});
        process_.waitForStarted();
        waitFor([this] { return process_.canReadLine() || process_.state() == QProcess::NotRunning; });
    }
    ~Peer() {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(5000)) process_.kill();
        process_.waitForFinished(5000);
    }
    void tell(const QByteArray& line) {
        process_.write(line + '\n');
        process_.waitForBytesWritten();
    }

private:
    QProcess process_;
};

// The app's side: the module listed at the peer's address, sighted there now, linked and verified.
struct World : bench::CloudWorld {
    World(const QString& address, const QString& mid) : mid(mid), peer(address, mid) {
        useCloud();
        useStore();
        Registry::put(std::make_unique<LocalAuthService>());
        Registry::put(std::make_unique<WsHub>(), QString(), true);
        bench::linkSightedModule(address, mid);
        bench::settle();
    }
    ~World() {
        finish([]() -> Task<bool> {
            co_await WsHub::I().closeLocal();
            co_return true;
        }());
    }
    bool verified() const { return WsHub::I().verifiedLocalIpFor(mid).has_value(); }

    QString mid;
    Peer peer;
};

void LocalSocketMessageOf100MB(benchmark::State& state) {
    World world(QStringLiteral("127.0.0.81"), QStringLiteral("P1"));
    double above = 0;
    for (auto _ : state) {
        const double rest = bench::residentMiB();
        if (!resetPeak()) state.SkipWithError("the peak memory cannot be reset here");
        world.peer.tell("big " + QByteArray::number(kMessageBytes));
        // The app closes the socket once the message passes its limit: the link drops.
        waitFor([&] { return !world.verified(); });
        bench::settle();
        above = peakMiB() - rest;
    }
    // 1 when the app cut the socket off for the message's size (its one log line), not for another reason.
    int cutOff = 0;
    for (const LogM& entry : LogA::getLogs())
        if (entry.msg.contains(QStringLiteral("sent a message above"))) ++cutOff;
    state.counters["cut_off_at_limit"] = cutOff;
    state.counters["message_MB"] = double(kMessageBytes) / 1e6;
    state.counters["limit_MiB"] = double(WebsocketAuto::kMaxLocalMessageBytes) / (1024.0 * 1024.0);
    state.counters["peak_above_rest_MiB"] = above;
}

void TricklingLocalReplyEndsAtItsDeadline(benchmark::State& state) {
    World world(QStringLiteral("127.0.0.82"), QStringLiteral("P2"));
    ModuleHttpClient::I().client().deadline = kDeadline;
    world.peer.tell("trickle");
    double above = 0;
    double endedAfter = 0;
    for (auto _ : state) {
        const double rest = bench::residentMiB();
        if (!resetPeak()) state.SkipWithError("the peak memory cannot be reset here");
        QElapsedTimer timer;
        timer.start();
        bool ended = false;
        auto ask = [](bool* done) -> QCoro::Task<> {
            RestService rest(QStringLiteral("127.0.0.82"), QStringLiteral("P2"));
            try {
                co_await rest.jrpc_post(JRPC::config_get(), false);
            } catch (const std::exception&) {
            }
            *done = true;
        };
        QCoro::Task<> asking = ask(&ended);
        waitFor([&] { return ended; });
        endedAfter = double(timer.elapsed()) / 1000.0;
        above = peakMiB() - rest;
    }
    ModuleHttpClient::I().client().deadline = ModuleHttpClient::kDeadline;
    state.counters["deadline_s"] = double(kDeadline.count()) / 1000.0;
    state.counters["app_deadline_s"] = double(ModuleHttpClient::kDeadline.count()) / 1000.0;
    state.counters["ended_after_s"] = endedAfter;
    state.counters["peak_above_rest_MiB"] = above;
}

// The peer's side: a FakeModule at the address until stdin closes.
int runPeer(const QString& address, const QString& mid) {
    FakeModule module{mid};
    module.start(address, 80);
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    QFile input;
    input.open(stdin, QIODevice::ReadOnly | QIODevice::Unbuffered);
    QSocketNotifier notifier(0, QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &notifier, [&] {
        const QByteArray line = input.readLine().trimmed();
        if (line.isEmpty() && input.atEnd()) {
            QCoreApplication::quit();
        } else if (line.startsWith("big ")) {
            module.socket().pushBinary(QByteArray(line.mid(4).toLongLong(), 'x'));
        } else if (line == "trickle") {
            module.local().setTrickle(1000ms);
        }
    });
    return QCoreApplication::exec();
}

}  // namespace detail_bench_peer_limits

BENCHMARK(detail_bench_peer_limits::LocalSocketMessageOf100MB)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(detail_bench_peer_limits::TricklingLocalReplyEndsAtItsDeadline)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--peer")
        return detail_bench_peer_limits::runPeer(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
