// The command router's cost per local request: CommunicationService::send_v2 with a module id (the
// hub's verified-route lookup, the local-actor token added to the request and its refresh checked,
// the 2-second race, reply decoding, normalising and tagging) over local HTTP to a FakeModule on
// loopback, beside the same POST sent with a bare module access manager (interleaved with the
// router's requests, and once more on its own). The hub is connected to
// FakeCloud, which issued the module's local-actor token. Reported: requests per second of each;
// their ratio is the router's overhead.

#include "fake_cloud_hub.h"
#include "fake_module.h"
#include "platform/awaitables.h"
#include "platform/network_managers.h"
#include "platform/registry.h"
#include "services/communication_service.h"
#include "services/jrpc.h"
#include "services/local_auth_service.h"
#include "services/ws/ws_hub.h"

#include "bench_finish.h"
#include "bench_world.h"

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>
#include <stdexcept>

namespace detail_bench_router {

const QString kAddress = QStringLiteral("127.0.0.31");
const QString kMid = QStringLiteral("B1");

using bench::finish;
using bench::waitFor;

// One module answering "sw.set" on its verified local link, the cloud that issued its local-actor
// token, and the services the local road needs.
struct World : bench::CloudWorld {
    World() {
        hub.install(cloud);
        hub.nowSeconds = [] { return QDateTime::currentSecsSinceEpoch(); };
        hub.platform = WsHub::cloudPlatform();
        useCloud();
        signIn();
        Registry::put(std::make_unique<LocalAuthService>());
        Registry::put(std::make_unique<WsHub>(), QString(), true);
        module.rpc().on(QStringLiteral("sw.set"), [](const Json& params) {
            return Json::object({{"params", Json::object({{"id", params["id"]}, {"state", params["state"]}})}});
        });
        module.start(kAddress, 80);
        WsHub& h = WsHub::I();
        finish([](WsHub* w) -> Task<bool> {
            co_await w->ensureBackendConnected();
            co_return true;
        }(&h));
        waitFor([&] { return h.isBackendConnected(); });
        finish([](WsHub* w) -> Task<bool> {
            QStringList account;  // g++ 12: no braced lists inside a co_await expression
            account.append(kMid);
            co_await w->_applyAccountModuleAccess(std::move(account));
            co_await w->refreshLocalActorToken(kMid);
            co_return true;
        }(&h));
        h.testing_putLocalClient(kMid, kAddress, WSReconnectStatus::connected, true);
    }
    ~World() {
        finish([]() -> Task<bool> {
            co_await WsHub::I().closeBackend();
            co_return true;
        }());
    }
    FakeCloudHub hub;
    FakeModule module{kMid};
};

Task<Json> barePost(QNetworkAccessManager* manager, QByteArray body) {
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.31/api/rpc")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    std::unique_ptr<QNetworkReply> reply(manager->post(request, body));
    co_await replyFinished(reply.get());
    co_return parseJson(reply->readAll());
}

// Each iteration sends one request through the router and then the same POST with the bare access
// manager, so both meet the same load on the machine; the reported time is the router's, and "ratio"
// compares the two halves of the same loop.
void RouterLocalRequest(benchmark::State& state) {
    World world;
    const bool tokened = WsHub::I().localActorContext(kMid).contains("ar");
    const Json request = JRPC::sw_set(2, 1);
    ModuleNetworkManager manager;
    const QByteArray body = printJson(request);
    SendOptions options;
    options.mid = kMid;
    using Clock = std::chrono::steady_clock;
    std::chrono::duration<double> routed{0};
    std::chrono::duration<double> bare{0};
    qint64 n = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const std::optional<Json> reply = finish(CommunicationService::send_v2(request, true, false, QString(), options));
        const Clock::time_point answered = Clock::now();
        if (!CommunicationService::rpcResultOk(reply)) throw std::runtime_error("the module did not answer");
        const Json bareReply = finish(barePost(&manager, body));
        bare += Clock::now() - answered;
        if (!bareReply.contains("params")) throw std::runtime_error("the module did not answer the bare post");
        routed += answered - start;
        state.SetIterationTime(std::chrono::duration<double>(answered - start).count());
        // The module keeps every request it took; dropped here, or that record, held between the
        // short-lived allocations of each request, spreads the heap under both halves.
        world.module.rpc().forgetReceived();
        ++n;
    }
    state.counters["requests_per_s"] = static_cast<double>(n) / routed.count();
    state.counters["bare_posts_per_s"] = static_cast<double>(n) / bare.count();
    state.counters["ratio"] = routed.count() / bare.count();
    state.counters["actor_token"] = tokened ? 1 : 0;
}

void BareAccessManagerPost(benchmark::State& state) {
    World world;
    ModuleNetworkManager manager;
    const QByteArray body = printJson(JRPC::sw_set(2, 1));
    qint64 n = 0;
    for (auto _ : state) {
        const Json reply = finish(barePost(&manager, body));
        if (!reply.contains("params")) throw std::runtime_error("the module did not answer");
        ++n;
    }
    state.counters["requests_per_s"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsRate);
}

}  // namespace detail_bench_router

BENCHMARK(detail_bench_router::RouterLocalRequest)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(detail_bench_router::BareAccessManagerPost)->UseRealTime()->Unit(benchmark::kMicrosecond);
