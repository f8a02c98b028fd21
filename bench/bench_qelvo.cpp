// Level-sensor frames per second from a FakeModule's local socket through the connection hub (its
// verified local link), QelvoStream's decoding and queued broadcast to one listener, in bursts of 100
// frames of 800 samples; beside a bare QWebSocket receiving the same bursts from a FakeModule.

#include "fake_module.h"
#include "platform/registry.h"
#include "qelvo_frame_builder.h"
#include "services/local_auth_service.h"
#include "services/qelvo_stream.h"
#include "services/ws/ws_hub.h"

#include "bench_finish.h"
#include "bench_world.h"
#include "local_link.h"

#include <benchmark/benchmark.h>

#include <QHostAddress>
#include <QWebSocket>

#include <memory>

namespace detail_bench_qelvo {

using bench::finish;
using bench::waitFor;

constexpr int kBurst = 100;
const QString kMid = QStringLiteral("Q1");
const QString kAddress = QStringLiteral("127.0.0.41");

QByteArray waveformFrame() {
    QelvoFrameBuilder b = QelvoFrameBuilder::withEcho();
    b.samples = 800;
    return b.build();
}

// One module on a verified local link of the hub, streaming.
struct World : bench::CloudWorld {
    World() {
        useCloud();
        useStore();
        Registry::put(std::make_unique<LocalAuthService>());
        Registry::put(std::make_unique<WsHub>(), QString(), true);
        module.start(kAddress, 80);
        bench::linkSightedModule(kAddress, kMid);
        finish([]() -> Task<bool> {
            co_await QelvoStream::subscribe(kMid);
            co_return true;
        }());
        waitFor([&] { return module.stream().streaming(); });
    }
    ~World() {
        finish([]() -> Task<bool> {
            co_await WsHub::I().closeLocal();
            co_return true;
        }());
    }
    FakeModule module{kMid};
};

void QelvoFramesThroughHub(benchmark::State& state) {
    World world;
    const QByteArray frame = waveformFrame();
    QObject listener;
    qint64 received = 0;
    QelvoStream::framesFor(kMid, &listener, [&](const QelvoFrame&) { ++received; });
    qint64 n = 0;
    for (auto _ : state) {
        const qint64 target = received + kBurst;
        for (int i = 0; i < kBurst; ++i) world.module.stream().send(frame);
        waitFor([&] { return received >= target; });
        n += kBurst;
    }
    state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsRate);
}

// The yardstick: the same bursts from a FakeModule's socket to a bare QWebSocket. (A bare echo of
// each frame measures TCP's delayed acknowledgements, not the app: 45 ms a burst on loopback.)
void BareWebSocketBinaryReceive(benchmark::State& state) {
    FakeModule module{kMid};
    module.start(QStringLiteral("127.0.0.42"), 80);
    QWebSocket socket;
    socket.open(QUrl(QStringLiteral("ws://127.0.0.42/ws")));
    waitFor([&] { return socket.state() == QAbstractSocket::ConnectedState && module.socket().openSockets() == 1; });
    const QByteArray frame = waveformFrame();
    qint64 received = 0;
    QObject::connect(&socket, &QWebSocket::binaryMessageReceived, &socket, [&](const QByteArray&) { ++received; });
    qint64 n = 0;
    for (auto _ : state) {
        const qint64 target = received + kBurst;
        for (int i = 0; i < kBurst; ++i) module.stream().push(frame);
        waitFor([&] { return received >= target; });
        n += kBurst;
    }
    state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsRate);
    socket.close();
}

}  // namespace detail_bench_qelvo

BENCHMARK(detail_bench_qelvo::QelvoFramesThroughHub)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(detail_bench_qelvo::BareWebSocketBinaryReceive)->UseRealTime()->Unit(benchmark::kMicrosecond);
