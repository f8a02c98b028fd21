// Time from a module's state pushed on the cloud socket until its section on the classic home shows
// the new output state and has been painted by the toolkit (its own paint event, nothing forced),
// with 50 and with 200 modules on the home (the hub started by the home against FakeCloud on loopback, the store
// in a temporary folder); beside a bare QWebSocket echo on the same cloud. The time from the home's
// creation to its first sections drawn is reported too.

#include "platform/instant.h"
#include "services/ws/ws_hub.h"
#include "views/home/home_view.h"
#include "views/home/lazy_home_body.h"
#include "views/home/module_section_v.h"

#include "bare_echo.h"
#include "home_world.h"
#include "paint_watch.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>

namespace detail_bench_home {

using bench::finish;
using bench::waitFor;

constexpr int kEchoModules = 50;

// Argument: the modules on the home.
void PushToRepaintedSection(benchmark::State& state) {
    bench::HomeWorld world(int(state.range(0)));
    HomeView* home = world.openHome();
    const QString mid = bench::homeMid(0);
    waitFor([&] { return home->body()->builtCell(mid) != nullptr; });
    bench::PaintWatch painted;
    qint64 n = 1;
    for (auto _ : state) {
        const int target = int(n % 2);
        auto* section = static_cast<ModuleSectionV*>(home->body()->builtCell(mid));
        const auto shown = [section, target] {
            return section->module().douts && !section->module().douts->isEmpty() && section->module().douts->first().state == target;
        };
        // The section updates its tiles in place: a paint inside it counts once it holds the new state.
        painted.watch(section, nullptr, shown);
        world.cloud.userSocket().pushV2(mid, Json::object({{"t", "state"}, {"douts", target}, {"uat", Instant::fromSecs(1714557600 + n).toIsoUtc()}}));
        waitFor([&] { return shown() && painted.paints() > 0; });
        ++n;
    }
    state.counters["pushes_per_s"] = benchmark::Counter(static_cast<double>(n - 1), benchmark::Counter::kIsRate);
    state.counters["sections_drawn_ms"] = world.sectionsDrawnMs;
}

void BareWebSocketEcho(benchmark::State& state) {
    bench::HomeWorld world(kEchoModules);
    bench::runBareEcho(state, WsHub::backendSocketUrl(world.cloud.baseUrl().toString(), bench::kToken));
}

}  // namespace detail_bench_home

BENCHMARK(detail_bench_home::PushToRepaintedSection)->Arg(50)->Arg(200)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(detail_bench_home::BareWebSocketEcho)->UseRealTime()->Unit(benchmark::kMicrosecond);
