// Time from a module's state pushed on the cloud socket until the device workspace shows the new
// output state on that module's tile and the toolkit has painted it, with 200 modules stored (the
// hub started by the workspace against FakeCloud on loopback, the store in a temporary folder);
// beside a bare QWebSocket echo on the same cloud. bench_home gives the classic home's figure.

#include "platform/instant.h"
#include "services/ws/ws_hub.h"
#include "views/home/components/device_card.h"
#include "views/workspace/device_workspace_v.h"
#include "views/workspace/workspace_controls_v.h"
#include "views/workspace/workspace_shell.h"

#include "bare_echo.h"
#include "home_world.h"
#include "paint_watch.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace detail_bench_workspace {

using bench::finish;
using bench::waitFor;

constexpr int kModules = 200;

struct World : bench::HomeWorld {
    World() : HomeWorld(kModules) {}

    DeviceWorkspaceV* openWorkspace() {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        auto* workspace = new DeviceWorkspaceV;
        layout->addWidget(workspace);
        window->resize(1280, 900);
        window->show();
        waitFor([workspace] { return workspace->isReady() && workspace->shell()->deviceMode() && WsHub::I().isBackendConnected(); });
        return workspace;
    }
};

// The state word of the shown module's first output tile, as the page draws it now.
std::optional<bool> firstTileOn(DeviceWorkspaceV* workspace) {
    auto* controls = workspace->shell()->page() ? workspace->shell()->page()->findChild<WorkspaceControlsV*>() : nullptr;
    if (!controls) return std::nullopt;
    auto* tile = controls->findChild<QWidget*>(QStringLiteral("workspace-output-0"));
    DeviceCard* card = tile ? DeviceCard::of(tile) : nullptr;
    if (!card || !card->isVisible()) return std::nullopt;
    return card->isOn();
}

void PushToRepaintedWorkspaceTile(benchmark::State& state) {
    World world;
    DeviceWorkspaceV* workspace = world.openWorkspace();
    const QString mid = workspace->shell()->data().module->mid;
    waitFor([&] { return firstTileOn(workspace).has_value(); });
    bench::PaintWatch painted;
    qint64 n = 1;
    for (auto _ : state) {
        const int target = int(n % 2);
        auto* controls = workspace->shell()->page()->findChild<WorkspaceControlsV*>();
        painted.watch(controls);
        world.cloud.userSocket().pushV2(mid, Json::object({{"t", "state"}, {"douts", target}, {"uat", Instant::fromSecs(1714557600 + n).toIsoUtc()}}));
        waitFor([&] { return firstTileOn(workspace) == std::optional<bool>(target == 1) && painted.paints() > 0; });
        ++n;
    }
    state.counters["pushes_per_s"] = benchmark::Counter(static_cast<double>(n - 1), benchmark::Counter::kIsRate);
}

void BareWebSocketEcho(benchmark::State& state) {
    World world;
    bench::runBareEcho(state, WsHub::backendSocketUrl(world.cloud.baseUrl().toString(), bench::kToken));
}

}  // namespace detail_bench_workspace

BENCHMARK(detail_bench_workspace::PushToRepaintedWorkspaceTile)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(detail_bench_workspace::BareWebSocketEcho)->UseRealTime()->Unit(benchmark::kMicrosecond);
