// The longest stall of the event loop (a 2 ms timer's lag) while the app meets large inputs, in the
// optimised tree: a start with 1,000 and 5,000 stored modules (demo-like, about eleven documents
// each) on each home (the classic home, its dashboard style and the device workspace), until the
// home shows them and the hub has started; and 200 modules pushing their state at 50 Hz for 10 s
// with the workspace open, with the time the app needs after the last push to show it (how far it
// fell behind) and the resident memory before and after. Each figure is a counter of one run; the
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

#include <memory>

namespace detail_bench_stalls {

using bench::finish;
using bench::waitFor;

enum Home { classic = 0, dashboard = 1, workspace = 2 };

Task<bool> write(PreferenceContainer* prefs, QString key, Json value) {
    co_await prefs->write(std::move(key), std::move(value));
    co_return true;
}

struct World : bench::HomeWorld {
    World(int modules, Home home) : HomeWorld(modules, Modules::demoLike), home_(home) {
        PreferenceContainer* defaults = finish(PreferenceStore::I().open(PreferenceStore::kDefault));
        Registry::put(std::make_unique<DashboardPrefsDao>(*defaults));
        if (home == dashboard) finish(write(defaults, QStringLiteral("app_state"), Json::object({{"home_ui_mode", 1}})));
    }

    // Opens the home and runs until it shows the stored modules and the hub has started, then 500 ms
    // more (the first scan, the cloud's answers).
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
        QElapsedTimer more;
        more.start();
        waitFor([&more] { return more.elapsed() >= 500; });
    }

private:
    Home home_;
};

void StartStall(benchmark::State& state) {
    const auto home = Home(state.range(0));
    const int modules = int(state.range(1));
    double longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        World world(modules, home);
        bench::LoopStall stall;
        state.ResumeTiming();
        stall.start();
        world.open(modules);
        longest = std::max(longest, stall.stop());
    }
    state.counters["max_stall_ms"] = longest;
}

// 200 modules on the workspace; every 20 ms FakeCloud pushes a new state of each of them.
void PushBurstStall(benchmark::State& state) {
    constexpr int kModules = 200;
    constexpr int kPeriodMs = 20;
    constexpr int kSeconds = 10;
    World world(kModules, workspace);
    world.open(kModules);
    const QString last = bench::homeMid(kModules - 1);
    // After the stored states, which the demo-like store stamps now: an older push would be dropped.
    const qint64 base = Clock::I().now().secs() + 1;
    for (auto _ : state) {
        const double before = bench::residentMiB();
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
        state.counters["memory_growth_mib"] = bench::residentMiB() - before;
    }
}

}  // namespace detail_bench_stalls

BENCHMARK(detail_bench_stalls::StartStall)
    ->ArgNames({"home", "modules"})
    ->ArgsProduct({{0, 1, 2}, {1000, 5000}})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(detail_bench_stalls::PushBurstStall)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
