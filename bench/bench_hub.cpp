// Request/reply round trips per second through the connection hub (WsHub::sendRpcToBackend over its
// cloud socket) against FakeCloud's user socket on loopback, beside a bare QWebSocket sending a text
// and waiting for the echo of it on the same cloud.

#include "platform/registry.h"
#include "services/ws/ws_hub.h"

#include "bare_echo.h"
#include "bench_finish.h"
#include "bench_world.h"

#include <benchmark/benchmark.h>

#include <QString>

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

}  // namespace detail_bench_hub

BENCHMARK(detail_bench_hub::HubRoundTrip)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(detail_bench_hub::BareWebSocketEcho)->UseRealTime()->Unit(benchmark::kMicrosecond);
