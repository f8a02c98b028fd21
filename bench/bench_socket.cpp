// Request/reply round trips per second through the managed websocket (envelope, correlation id,
// command log, reply matching) against FakeCloud's user socket on loopback, beside a bare QWebSocket
// sending a text and waiting for the echo of it on the same cloud.

#include "platform/awaitables.h"
#include "services/ws/websocket_auto.h"

#include "bare_echo.h"
#include "bench_finish.h"
#include "bench_world.h"

#include <benchmark/benchmark.h>

#include <QUrl>

#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>
#include <stdexcept>

namespace detail_bench_socket {

using namespace std::chrono_literals;

using bench::finish;
using bench::waitFor;

// The cloud on loopback, and a signed-in user restored from a secure storage that lives in memory.
struct World : bench::CloudWorld {
    World() { signIn(); }
    QUrl socketUrl() const {
        QUrl url = cloud.baseUrl();
        url.setScheme(QStringLiteral("ws"));
        url.setPath(QStringLiteral("/api/v1"));
        url.setQuery(QStringLiteral("type=phone&token=bench-token-0123456789&ch=app&p=windows"));
        return url;
    }
};

void ManagedSocketRoundTrip(benchmark::State& state) {
    World world;
    WebsocketAuto socket(world.socketUrl(), 15s, ConnectionRoute::remoteWs, WebsocketAuto::Headers{}, [](const auto&) {},
                         [](std::exception_ptr) {}, [](WSReconnectStatus) {}, 5s, false);
    waitFor([&] { return socket.status() == WSReconnectStatus::connected; });
    const Json request = Json::object({{"method", "sw.set"}, {"params", Json::object({{"id", 2}, {"state", true}})}});
    qint64 n = 0;
    for (auto _ : state) {
        const Json reply = finish(socket.send(request, QStringLiteral("B1"), true, 10000));
        if (!reply.contains("payload")) throw std::runtime_error("the cloud did not answer");
        ++n;
    }
    state.counters["round_trips_per_s"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsRate);
    socket.dispose();
}

void BareWebSocketEcho(benchmark::State& state) {
    World world;
    bench::runBareEcho(state, world.socketUrl());
}

}  // namespace detail_bench_socket

BENCHMARK(detail_bench_socket::ManagedSocketRoundTrip)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(detail_bench_socket::BareWebSocketEcho)->UseRealTime()->Unit(benchmark::kMicrosecond);
