// The command router's cost per local request: CommunicationService::send_v2 over local HTTP to a
// FakeModule on loopback (request building aside: the same request object each time), beside the
// same POST sent with a bare module access manager. Reported: requests per second of each; their
// ratio is the router's overhead (token lookup, the 2-second race, reply decoding, normalising and
// tagging).

#include "fake_module.h"
#include "platform/awaitables.h"
#include "platform/network_managers.h"
#include "platform/preference_store.h"
#include "platform/registry.h"
#include "services/communication_service.h"
#include "services/jrpc.h"
#include "services/local_auth_service.h"

#include "bench_finish.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>

namespace detail_bench_router {

const QString kAddress = QStringLiteral("127.0.0.31");

using bench::finish;

// One module answering "sw.set", and the services the local road needs.
struct World {
    World() {
        PreferenceStore::install(std::make_unique<PreferenceStore>(folder.path()));
        Registry::put(std::make_unique<LocalAuthService>());
        module.rpc().on(QStringLiteral("sw.set"), [](const Json& params) {
            return Json::object({{"params", Json::object({{"id", params["id"]}, {"state", params["state"]}})}});
        });
        module.start(kAddress, 80);
    }
    ~World() {
        Registry::reset();
        PreferenceStore::install(nullptr);
    }
    QTemporaryDir folder;
    FakeModule module{QStringLiteral("B1")};
};

Task<Json> barePost(QNetworkAccessManager* manager, QByteArray body) {
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.31/api/rpc")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    std::unique_ptr<QNetworkReply> reply(manager->post(request, body));
    co_await replyFinished(reply.get());
    co_return parseJson(reply->readAll());
}

void RouterLocalRequest(benchmark::State& state) {
    World world;
    const Json request = JRPC::sw_set(2, 1);
    qint64 n = 0;
    for (auto _ : state) {
        const std::optional<Json> reply = finish(CommunicationService::send_v2(request, true, false, kAddress));
        if (!CommunicationService::rpcResultOk(reply)) throw std::runtime_error("the module did not answer");
        ++n;
    }
    state.counters["requests_per_s"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsRate);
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

BENCHMARK(detail_bench_router::RouterLocalRequest)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(detail_bench_router::BareAccessManagerPost)->UseRealTime()->Unit(benchmark::kMicrosecond);
