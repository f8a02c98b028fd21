// Request/reply round trips per second through the connection hub (WsHub::sendRpcToBackend over its
// cloud socket) against FakeCloud's user socket on loopback, beside a bare QWebSocket sending a text
// and waiting for the echo of it on the same cloud, and beside a bare QWebSocket sending the request
// envelope the hub sends and waiting for the cloud's reply envelope (the cloud's own work per request,
// which runs in this process, then weighs on both sides). The bare halves are interleaved with the
// hub's requests; the echo runs once more on its own.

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

// A bare client on the same cloud: sends a text and waits for the next text that comes back.
struct BareClient {
    explicit BareClient(const QUrl& url) {
        socket.open(url);
        waitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; });
        QObject::connect(&socket, &QWebSocket::textMessageReceived, [this](const QString&) { answered = true; });
    }
    ~BareClient() { socket.close(); }
    void roundTrip(const QString& text) {
        answered = false;
        socket.sendTextMessage(text);
        while (!answered) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    QWebSocket socket;
    bool answered = false;
};

// Each iteration sends one request through the hub, then the same request text as a bare echo, then
// the hub's request envelope from a bare socket (the cloud does its envelope work for it too), so all
// three meet the same load on the machine. The reported time is the hub's; "ratio_echo" and
// "ratio_envelope" compare it with the two bare halves of the same loop.
void HubRoundTrip(benchmark::State& state) {
    World world;
    WsHub& hub = WsHub::I();
    finish([](WsHub* h) -> Task<bool> {
        co_await h->ensureBackendConnected();
        co_return true;
    }(&hub));
    waitFor([&] { return hub.isBackendConnected(); });
    BareClient bare(WsHub::backendSocketUrl(world.cloud.baseUrl().toString(), bench::kToken));
    const Json request = Json::object({{"method", "sw.set"}, {"params", Json::object({{"id", 2}, {"state", true}})}});
    const QString echoText = QString::fromUtf8(printJson(request));
    using Clock = std::chrono::steady_clock;
    std::chrono::duration<double> viaHub{0};
    std::chrono::duration<double> echoes{0};
    std::chrono::duration<double> envelopes{0};
    qint64 n = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const std::optional<Json> reply = finish(hub.sendRpcToBackend(request, QStringLiteral("B1"), 10000ms));
        const Clock::time_point answered = Clock::now();
        if (!reply || !reply->contains("payload")) throw std::runtime_error("the cloud did not answer");
        bare.roundTrip(echoText);
        const Clock::time_point echoed = Clock::now();
        Json header = Json::object({{"type", "REQ"}, {"src", "u-bench:phone"}, {"dst", "B1"}, {"seq", n},
                                    {"cid", "bench0123456789a"}, {"exp", 0}});
        bare.roundTrip(QString::fromUtf8(printJson(Json::object({{"header", std::move(header)}, {"payload", request}}))));
        envelopes += Clock::now() - echoed;
        echoes += echoed - answered;
        viaHub += answered - start;
        state.SetIterationTime(std::chrono::duration<double>(answered - start).count());
        world.cloud.userSocket().forgetReceived();  // the cloud's record of every text, as in bench_router
        ++n;
    }
    state.counters["round_trips_per_s"] = static_cast<double>(n) / viaHub.count();
    state.counters["ratio_echo"] = viaHub.count() / echoes.count();
    state.counters["ratio_envelope"] = viaHub.count() / envelopes.count();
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

BENCHMARK(detail_bench_hub::HubRoundTrip)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(detail_bench_hub::BareWebSocketEcho)->UseRealTime()->Unit(benchmark::kMicrosecond);
