// Time from a module's state pushed on the cloud socket to its section on the classic home repainted
// with the new output state, with 50 modules on the home (the hub started by the home against
// FakeCloud on loopback, the store in a temporary folder); beside a bare QWebSocket echo on the
// same cloud.

#include "daos/app_state_dao.h"
#include "daos/config_dao.h"
#include "daos/data_dao.h"
#include "daos/home_locations_prefs_dao.h"
#include "daos/state_dao.h"
#include "db/document_db.h"
#include "platform/instant.h"
#include "platform/preference_container.h"
#include "platform/preference_store.h"
#include "platform/registry.h"
#include "services/auth.h"
#include "services/packet_router.h"
#include "services/storage_service.h"
#include "services/ws/ws_hub.h"
#include "views/home/home_view.h"
#include "views/home/lazy_home_body.h"
#include "views/home/module_section_v.h"

#include "bare_echo.h"
#include "bench_finish.h"
#include "bench_modules.h"
#include "bench_world.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <stdexcept>

namespace detail_bench_home {

using bench::finish;
using bench::waitFor;

constexpr int kModules = 50;

QString midOf(int m) { return QStringLiteral("H%1").arg(m, 2, 10, QLatin1Char('0')); }

Task<bool> fillStore() {
    for (int m = 0; m < kModules; ++m) {
        const QString mid = midOf(m);
        co_await bench::storeModule(mid);
        Json state = Json::object({{"mid", mid}, {"douts", 0}, {"uat", Instant::fromSecs(1714557600).toIsoUtc()}});
        const std::optional<StateM> stored = co_await PacketRouter::storeIncomingStateMap(std::move(state), false, mid);
        if (!stored) throw std::runtime_error("state not stored");
    }
    co_return true;
}

// The cloud on loopback, a signed-in user restored from a secure storage held in memory, the store
// with 50 modules, the hub, and the home in a desktop-sized window.
struct World : bench::CloudWorld {
    World() {
        useCloud();
        PreferenceContainer* defaults = finish(PreferenceStore::I().open(PreferenceStore::kDefault));
        auto service = std::make_unique<StorageService>();
        finish([](StorageService* s) -> Task<bool> {
            co_await s->init();
            co_await s->box(QStringLiteral("ws_hub"));
            // The LAN scan stays off: the home's cost is measured, not discovery's.
            co_await s->write(QStringLiteral("ws_hub"), QStringLiteral("mdns_enabled"), Json(false));
            co_return true;
        }(service.get()));
        Registry::put(std::move(service));
        Registry::put<IDb>(finish(DocumentDb::open(folder.path())));
        Registry::put(std::make_unique<StateDao>(IDb::I()));
        Registry::put(std::make_unique<ConfigDao>(IDb::I()));
        Registry::put(std::make_unique<DataDao>(IDb::I()));
        Registry::put(std::make_unique<AppStateDao>(*defaults));
        Registry::put(std::make_unique<HomeLocationsPrefsDao>(*defaults, &Auth::registeredUserId));
        signIn();
        Registry::put(std::make_unique<WsHub>(), QString(), true);
        finish(fillStore());
    }
    ~World() {
        window.reset();
        finish([]() -> Task<bool> {
            co_await WsHub::I().closeBackend();
            co_return true;
        }());
    }

    HomeView* openHome() {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        auto* home = new HomeView;
        layout->addWidget(home);
        window->resize(1280, 900);
        window->show();
        waitFor([home] { return home->modulesLoaded() && home->sectionIds().size() == kModules && WsHub::I().isBackendConnected(); });
        return home;
    }

    std::unique_ptr<QWidget> window;
};

void PushToRepaintedSection(benchmark::State& state) {
    World world;
    HomeView* home = world.openHome();
    const QString mid = midOf(0);
    waitFor([&] { return home->body()->builtCell(mid) != nullptr; });
    qint64 n = 1;
    for (auto _ : state) {
        const int target = int(n % 2);
        world.cloud.userSocket().pushV2(mid, Json::object({{"t", "state"}, {"douts", target}, {"uat", Instant::fromSecs(1714557600 + n).toIsoUtc()}}));
        ModuleSectionV* section = nullptr;
        waitFor([&] {
            section = static_cast<ModuleSectionV*>(home->body()->builtCell(mid));
            return section && section->module().douts && !section->module().douts->isEmpty() && section->module().douts->first().state == target;
        });
        section->repaint();
        ++n;
    }
    state.counters["pushes_per_s"] = benchmark::Counter(static_cast<double>(n - 1), benchmark::Counter::kIsRate);
}

void BareWebSocketEcho(benchmark::State& state) {
    World world;
    bench::runBareEcho(state, WsHub::backendSocketUrl(world.cloud.baseUrl().toString(), bench::kToken));
}

}  // namespace detail_bench_home

BENCHMARK(detail_bench_home::PushToRepaintedSection)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(detail_bench_home::BareWebSocketEcho)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Widgets need an application of their own (the shared main makes a core one).
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
