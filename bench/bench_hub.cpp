// Request/reply round trips per second through the connection hub (WsHub::sendRpcToBackend over its
// cloud socket) against FakeCloud's user socket on loopback, beside a bare QWebSocket sending a text
// and waiting for the echo of it on the same cloud.

#include "engine/binary_messenger.h"
#include "engine/method_channel.h"
#include "fake_cloud.h"
#include "platform/channel_client.h"
#include "platform/preference_store.h"
#include "platform/registry.h"
#include "platform/secure_storage.h"
#include "services/auth.h"
#include "services/user_model.h"
#include "services/ws/ws_hub.h"

#include "bare_echo.h"
#include "bench_finish.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QWebSocket>

#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>
#include <stdexcept>

namespace detail_bench_hub {

using namespace std::chrono_literals;

using bench::finish;

void waitFor(const std::function<bool()>& done) {
    while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

// The cloud on loopback as the app's cloud base URL, a signed-in user restored from a secure storage
// that lives in memory, and the hub.
struct World {
    World() : storage(messenger, SecureStorage::kChannel) {
        UserModel user;
        user.uid = QStringLiteral("u-bench");
        user.token = QStringLiteral("bench-token-0123456789");
        const std::string stored = user.toJson().toStdString();
        storage.setMethodCallHandler([stored](const MethodCall& call, MethodResult result) {
            if (call.method() == QLatin1String("read")) result.success(ChannelValue(stored));
            else result.success(ChannelValue());
        });
        Channels::install(&messenger);
        cloud.userSocket().setResponder([](const QString& message) -> std::optional<Json> { return Json(message.toStdString()); });
        cloud.start();
        PreferenceStore::install(std::make_unique<PreferenceStore>(folder.path()));
        PreferenceContainer* dev = finish(PreferenceStore::I().open(QStringLiteral("dev")));
        finish([](PreferenceContainer* container, QString url) -> Task<bool> {
            co_await container->write(QStringLiteral("state.server_url"), Json(url.toStdString()));
            co_return true;
        }(dev, cloud.baseUrl().toString()));
        Registry::put(std::make_unique<Auth>());
        finish([]() -> Task<bool> {
            co_await Auth::I().init();
            co_return true;
        }());
        Registry::put(std::make_unique<WsHub>(), QString(), true);
    }
    ~World() {
        Registry::reset();
        PreferenceStore::install(nullptr);
        Channels::install(nullptr);
    }
    BinaryMessenger messenger;
    MethodChannel storage;
    QTemporaryDir folder;
    FakeCloud cloud;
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
    bench::runBareEcho(state, WsHub::backendSocketUrl(world.cloud.baseUrl().toString(), QStringLiteral("bench-token-0123456789")));
}

}  // namespace detail_bench_hub

BENCHMARK(detail_bench_hub::HubRoundTrip)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(detail_bench_hub::BareWebSocketEcho)->UseRealTime()->Unit(benchmark::kMicrosecond);
