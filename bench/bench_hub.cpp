// Request/reply round trips per second through the connection hub (WsHub::sendRpcToBackend over its
// cloud socket) against FakeCloud's user socket on loopback, beside a bare QWebSocket sending a text
// and waiting for the echo of it on the same cloud, and beside a bare QWebSocket sending the request
// envelope the hub sends and waiting for the cloud's reply envelope (the cloud's own work per request,
// which runs in this process, then weighs on both sides).

#include "platform/registry.h"
#include "services/ws/ws_hub.h"

#include "bare_echo.h"
#include "bench_finish.h"
#include "bench_world.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QString>
#include <QWebSocket>

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>

namespace detail_bench_hub {

using namespace std::chrono_literals;

using bench::finish;
using bench::waitFor;

// The cloud on loopback as the app's cloud base URL, a signed-in user restored from a secure storage
// that lives in memory, and the hub.
struct World : bench::CloudWorld {
    World() {
        useCloud();
        signIn();
        Registry::put(std::make_unique<WsHub>(), QString(), true);
    }
};

void HubRoundTrip(benchmark::State& state) {
    World world;
    WsHub& hub = WsHub::I();
    finish([](WsHub* h) -> Task<bool> {
        co_await h->ensureBackendConnected();
        co_return true;
    }(&hub));
    waitFor([&] { return hub.isBackendConnected(); });
    const Json request = Json::object({{"method", "sw.set"}, {"params", Json::object({{"id", 2}, {"state", true}})}});
    qint64 n = 0;
    for (auto _ : state) {
        const std::optional<Json> reply = finish(hub.sendRpcToBackend(request, QStringLiteral("B1"), 10000ms));
        if (!reply || !reply->contains("payload")) throw std::runtime_error("the cloud did not answer");
        ++n;
    }
    state.counters["round_trips_per_s"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsRate);
    finish([](WsHub* h) -> Task<bool> {
        co_await h->closeBackend();
        co_return true;
    }(&hub));
}

void BareWebSocketEcho(benchmark::State& state) {
    World world;
    bench::runBareEcho(state, WsHub::backendSocketUrl(world.cloud.baseUrl().toString(), bench::kToken));
}

void BareEnvelopeRoundTrip(benchmark::State& state) {
    World world;
    QWebSocket socket;
    socket.open(WsHub::backendSocketUrl(world.cloud.baseUrl().toString(), bench::kToken));
    waitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; });
    bool answered = false;
    QObject::connect(&socket, &QWebSocket::textMessageReceived, [&](const QString&) { answered = true; });
    const Json payload = Json::object({{"method", "sw.set"}, {"params", Json::object({{"id", 2}, {"state", true}})}});
    qint64 n = 0;
    for (auto _ : state) {
        Json header = Json::object({{"type", "REQ"}, {"src", "u-bench:phone"}, {"dst", "B1"}, {"seq", n},
                                    {"cid", "bench0123456789a"}, {"exp", 0}});
        answered = false;
        socket.sendTextMessage(QString::fromUtf8(printJson(Json::object({{"header", std::move(header)}, {"payload", payload}}))));
        while (!answered) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        ++n;
    }
    state.counters["round_trips_per_s"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsRate);
    socket.close();
}

}  // namespace detail_bench_hub

BENCHMARK(detail_bench_hub::HubRoundTrip)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(detail_bench_hub::BareWebSocketEcho)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(detail_bench_hub::BareEnvelopeRoundTrip)->UseRealTime()->Unit(benchmark::kMicrosecond);
