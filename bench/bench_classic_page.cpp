// A burst of 50 refresh signals on an open classic page with 200 modules stored, timed until the page
// has settled (its reloads done), beside one bare build of the module list from the same store.

#include "daos/app_state_dao.h"
#include "daos/config_dao.h"
#include "daos/data_dao.h"
#include "services/auth.h"
#include "daos/home_locations_prefs_dao.h"
#include "daos/state_dao.h"
#include "db/document_db.h"
#include "platform/instant.h"
#include "platform/preference_store.h"
#include "platform/registry.h"
#include "services/packet_router.h"
#include "services/storage_service.h"
#include "services/ws/ws_hub.h"
#include "utils/refresh_notifier.h"
#include "views/device_details/module_details_v.h"
#include "views/home/home_view.h"

#include "bench_finish.h"
#include "bench_modules.h"
#include "bench_world.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <memory>
#include <stdexcept>

namespace detail_bench_classic_page {

using bench::finish;
using bench::waitFor;

constexpr int kModules = 200;

// Pads the number to three digits: 7 gives C007.
QString midOf(int m) { return QStringLiteral("C%1").arg(m, 3, 10, QLatin1Char('0')); }

// 199 current modules and one legacy module (the page's) with four relays.
Task<bool> fillStore() {
    // Starts at 1 because C000 is kept for the legacy module stored below.
    for (int m = 1; m < kModules; ++m) {
        const QString mid = midOf(m);
        co_await bench::storeModule(mid);
        Json state = Json::object({{"mid", mid}, {"douts", 0}, {"uat", Instant::fromSecs(1714557600).toIsoUtc()}});
        // Throwing here stops the run, so a partly filled store is not measured.
        if (!co_await PacketRouter::storeIncomingStateMap(std::move(state), false, mid)) throw std::runtime_error("state not stored");
    }
    Json relays = Json::array();
    for (int i = 0; i < 4; ++i) relays.push_back(Json::object({{"n", "Relay " + std::to_string(i)}, {"ac", 2}, {"thr", 25}, {"hys", 1}}));
    // g++ 12: no braced lists inside a co_await expression.
    ConfigM config = ConfigM::fromMap2(Json::object({{"mid", midOf(0)}, {"type", 7}, {"nodeName", "Barn"}, {"rc", 4}, {"relays", relays}}));
    // The legacy module's config goes through ConfigDao directly, while the other modules use
    // bench::storeModule.
    co_await ConfigDao::I().set(std::move(config));
    Json state = Json::object({{"mid", midOf(0)}, {"douts", 0}, {"uat", Instant::fromSecs(1714557600).toIsoUtc()}});
    if (!co_await PacketRouter::storeIncomingStateMap(std::move(state), false, midOf(0))) throw std::runtime_error("state not stored");
    co_return true;
}

// Sets up the services that the page and the list build read from. The order matters: the database
// is registered before the DAOs that are built on it, and the store is filled last because that
// needs ConfigDao and the packet router.
struct World : bench::CloudWorld {
    World() {
        useCloud();
        PreferenceContainer* defaults = finish(PreferenceStore::I().open(PreferenceStore::kDefault));
        auto service = std::make_unique<StorageService>();
        // Wraps init in a Task<bool> that finish can run to its end before the service is
        // registered. The pointer is a parameter, not a capture, so the coroutine keeps its own
        // copy; the unique_ptr still owns the service.
        finish([](StorageService* s) -> Task<bool> {
            co_await s->init();
            co_return true;
        }(service.get()));
        Registry::put(std::move(service));
        Registry::put<IDb>(finish(DocumentDb::open(folder.path())));
        Registry::put(std::make_unique<StateDao>(IDb::I()));
        Registry::put(std::make_unique<ConfigDao>(IDb::I()));
        Registry::put(std::make_unique<DataDao>(IDb::I()));
        Registry::put(std::make_unique<AppStateDao>(*defaults));
        Registry::put(std::make_unique<HomeLocationsPrefsDao>(*defaults, &Auth::registeredUserId));
        Registry::put(std::make_unique<WsHub>(), QString(), true);
        finish(fillStore());
    }
};

// Builds the whole list from the store and returns a copy of the entry for C000. It throws if that
// entry is missing, so the page is not opened on the wrong module.
ModuleVM legacyModule() {
    for (const ModuleVM& vm : finish(HomeView::calc_modulevms_v0()))
        if (vm.mid == midOf(0)) return vm;
    throw std::runtime_error("no legacy module");
}

void BurstOf50RefreshesOnClassicPage(benchmark::State& state) {
    // Declared before the window, so it is destroyed after it: the page goes while its stores are
    // still registered.
    World world;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* page = new ModuleDetailsV(legacyModule(), [] {});
    layout->addWidget(page);
    window.resize(1280, 900);
    window.show();
    // The first load must be over before timing starts, or its reloads would be counted in the
    // first burst.
    waitFor([page] { return page->reloadIdle() && page->reloadsApplied() > 0; });
    int reloads = 0;
    for (auto _ : state) {
        // The page's counter keeps growing, so each burst is measured as a difference: from 3
        // before to 5 after adds 2.
        const int before = page->reloadsStarted();
        for (int i = 0; i < 50; ++i) RefreshNotifier::notify();
        // The signals arrive on later turns: settled once a reload has started and none runs or waits.
        waitFor([page, before] { return page->reloadsStarted() > before && page->reloadIdle(); });
        reloads += page->reloadsStarted() - before;
    }
    // An average over all bursts: 30 reloads in 10 iterations give 3, against 50 signals sent each
    // time.
    state.counters["reloads_per_burst"] = benchmark::Counter(double(reloads) / double(state.iterations()));
}

// Uses the same filled store but no page, so its time is that of one list build, to set beside the
// burst.
void BareModuleListBuild(benchmark::State& state) {
    World world;
    for (auto _ : state) benchmark::DoNotOptimize(finish(HomeView::calc_modulevms_v0()).size());
}

}  // namespace detail_bench_classic_page

// Wall-clock time is used because the burst is spent partly waiting on the event loop, which CPU
// time would leave out.
BENCHMARK(detail_bench_classic_page::BurstOf50RefreshesOnClassicPage)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(detail_bench_classic_page::BareModuleListBuild)->UseRealTime()->Unit(benchmark::kMillisecond);
