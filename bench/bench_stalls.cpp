// The longest stall of the event loop (a 2 ms timer's lag) while the app meets large inputs, in the
// optimised tree: a start with 1,000 and 5,000 stored modules (demo-like, about eleven documents
// each) on each home (the classic home, its dashboard style and the device workspace), until the
// home shows them and the hub has started; and 200 modules pushing their state at 50 Hz for 60 s
// with each home open, with the time the app needs after the last push to show it (how far it fell
// behind) and the memory, read twice a second: what the program holds of the heap, and its resident
// memory (which also counts freed pages the C library keeps for later). Each is the median of the
// readings of a 10 s window: the first after the start (the caches taking their working size) less
// the one before the burst, and the last 10 s less the first, which stays flat unless something
// keeps what the pushes bring. Each figure is a counter of one run; the
// goal is every stall under 100 ms.

#include "daos/dashboard_prefs_dao.h"
#include "platform/instant.h"
#include "services/home_modules.h"
#include "services/ws/ws_hub.h"
#include "views/home/home_view.h"
#include "views/workspace/device_workspace_v.h"
#include "views/workspace/workspace_shell.h"

#include "home_world.h"
#include "loop_stall.h"
#include "resident_memory.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTimer>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <vector>

namespace detail_bench_stalls {

using bench::finish;
using bench::waitFor;

enum Home { classic = 0, dashboard = 1, workspace = 2 };

Task<bool> write(PreferenceContainer* prefs, QString key, Json value) {
    co_await prefs->write(std::move(key), std::move(value));
    co_return true;
}

// The demo-like store of bench::fillDemoLikeStore, written many documents to a transaction (one write
// awaited at a time would sync the disk once per document).
Task<bool> fillDemoLikeQuickly(int modules) {
    const Instant now = Clock::I().now();
    constexpr int kModulesPerTurn = 250;
    for (int first = 0; first < modules; first += kModulesPerTurn) {
        std::vector<Task<QString>> writes;
        for (int m = first; m < std::min(modules, first + kModulesPerTurn); ++m) {
            const QString sample = DemoSampleData::moduleIds().at(m % 2);
            const QString mid = bench::homeMid(m);
            for (DemoSampleDocument& document : DemoSampleData::documents(sample, now)) {
                bench::renameModule(document.doc, sample.toStdString(), mid.toStdString());
                writes.push_back(DataDao::I().set(std::move(document.doc), mid + QLatin1Char('-') + document.kind));
            }
            Json state = DemoSampleData::state(sample, now);
            bench::renameModule(state, sample.toStdString(), mid.toStdString());
            writes.push_back(StateDao::I().set(StateM::fromMap(state)));
        }
        for (Task<QString>& write : writes) co_await std::move(write);
    }
    co_return true;
}

struct World : bench::HomeWorld {
    World(int modules, Home home) : HomeWorld(0), home_(home) {
        finish(fillDemoLikeQuickly(modules));
        PreferenceContainer* defaults = finish(PreferenceStore::I().open(PreferenceStore::kDefault));
        Registry::put(std::make_unique<DashboardPrefsDao>(*defaults));
        if (home == dashboard) finish(write(defaults, QStringLiteral("app_state"), Json::object({{"home_ui_mode", 1}})));
    }

    // Opens the home and runs until it shows the stored modules and the hub has started.
    void open(int modules) {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        if (home_ == workspace) {
            auto* page = new DeviceWorkspaceV;
            layout->addWidget(page);
            window->resize(1280, 900);
            window->show();
            waitFor([page] { return page->isReady() && page->shell()->deviceMode() && WsHub::I().isBackendConnected(); });
        } else {
            auto* page = new HomeView;
            layout->addWidget(page);
            window->resize(1280, 900);
            window->show();
            waitFor([page, modules] { return page->modulesLoaded() && HomeModules::modules().size() == modules && WsHub::I().isBackendConnected(); });
        }
    }
    static void runFor(int ms) {
        QElapsedTimer after;
        after.start();
        waitFor([&after, ms] { return after.elapsed() >= ms; });
    }

private:
    Home home_;
};

void StartStall(benchmark::State& state) {
    const auto home = Home(state.range(0));
    const int modules = int(state.range(1));
    double shown = 0;
    double after = 0;
    for (auto _ : state) {
        state.PauseTiming();
        World world(modules, home);
        bench::LoopStall stall;
        bench::LoopStall then;
        state.ResumeTiming();
        stall.start();
        world.open(modules);
        shown = std::max(shown, stall.stop());
        then.start();
        World::runFor(500);
        after = std::max(after, then.stop());
    }
    // Until the home shows the modules and the hub has started; in the 500 ms after.
    state.counters["max_stall_ms"] = std::max(shown, after);
    state.counters["stall_until_shown_ms"] = shown;
    state.counters["stall_after_ms"] = after;
}

// 200 modules on a home; every 20 ms FakeCloud pushes a new state of each of them.
void PushBurstStall(benchmark::State& state) {
    constexpr int kModules = 200;
    constexpr int kPeriodMs = 20;
    constexpr int kSeconds = 60;
    constexpr int kWindowSeconds = 10;
    constexpr int kReadingMs = 500;
    World world(kModules, Home(state.range(0)));
    world.open(kModules);
    const QString last = bench::homeMid(kModules - 1);
    // After the stored states, which the demo-like store stamps now: an older push would be dropped.
    const qint64 base = Clock::I().now().secs() + 1;
    for (auto _ : state) {
        const double before = bench::residentMiB();
        const double heapBefore = bench::heapInUseMiB();
        // Readings of the heap and the resident memory, in time order.
        std::vector<std::pair<double, double>> readings;
        QTimer reader;
        QObject::connect(&reader, &QTimer::timeout, [&] { readings.emplace_back(bench::heapInUseMiB(), bench::residentMiB()); });
        reader.start(kReadingMs);
        bench::LoopStall stall;
        stall.start();
        int round = 0;
        QTimer pusher;
        pusher.setTimerType(Qt::PreciseTimer);
        QObject::connect(&pusher, &QTimer::timeout, [&] {
            ++round;
            const QString uat = Instant::fromSecs(base + round).toIsoUtc();
            for (int m = 0; m < kModules; ++m)
                world.cloud.userSocket().pushV2(bench::homeMid(m), Json::object({{"t", "state"}, {"douts", round % 2}, {"uat", uat}}));
        });
        pusher.start(kPeriodMs);
        QElapsedTimer elapsed;
        elapsed.start();
        waitFor([&] { return elapsed.elapsed() >= kSeconds * 1000; });
        pusher.stop();
        reader.stop();
        const qint64 stopped = elapsed.elapsed();
        const std::optional<Instant> wanted = Instant::fromSecs(base + round);
        // Behind: until the last module's newest state is in the module list.
        waitFor([&] {
            for (const ModuleVM& vm : HomeModules::modules())
                if (vm.mid == last) return vm.uat == wanted;
            return false;
        });
        state.counters["behind_ms"] = double(elapsed.elapsed() - stopped);
        state.counters["max_stall_ms"] = stall.stop();
        state.counters["pushes"] = double(round) * kModules;
        // The medians of the first and the last window.
        const qsizetype window = kWindowSeconds * 1000 / kReadingMs;
        const auto median = [&](qsizetype from, auto part) {
            std::vector<double> values;
            for (qsizetype i = from; i < from + window && i < qsizetype(readings.size()); ++i) values.push_back(part(readings[size_t(i)]));
            if (values.empty()) return 0.0;
            std::nth_element(values.begin(), values.begin() + qsizetype(values.size() / 2), values.end());
            return values[values.size() / 2];
        };
        const auto heap = [](const std::pair<double, double>& r) { return r.first; };
        const auto resident = [](const std::pair<double, double>& r) { return r.second; };
        const qsizetype lastWindow = std::max<qsizetype>(0, qsizetype(readings.size()) - window);
        state.counters["heap_warm_up_mib"] = median(0, heap) - heapBefore;
        state.counters["heap_growth_mib"] = median(lastWindow, heap) - median(0, heap);
        state.counters["memory_warm_up_mib"] = median(0, resident) - before;
        state.counters["memory_growth_mib"] = median(lastWindow, resident) - median(0, resident);
    }
}

}  // namespace detail_bench_stalls

BENCHMARK(detail_bench_stalls::StartStall)
    ->ArgNames({"home", "modules"})
    ->ArgsProduct({{0, 1, 2}, {1000, 5000}})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(detail_bench_stalls::PushBurstStall)
    ->ArgName("home")
    ->DenseRange(0, 2)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
