// Time from a module's state pushed on the cloud socket until the dashboard's favourite tile of that
// module shows the new output state and has been painted by the toolkit, with 50 and with 200 modules
// on the home in its dashboard style (every one with a watering card, 20 favourites, two rooms of five items;
// the hub against FakeCloud on loopback, the store in a temporary folder). It runs in the classic
// home's program, beside its push-to-repainted-section benchmark.

#include "daos/dashboard_prefs_dao.h"
#include "platform/instant.h"
#include "services/ws/ws_hub.h"
#include "views/dashboard/dashboard_parts.h"
#include "views/dashboard/home_dashboard_v.h"
#include "views/home/home_view.h"

#include "home_world.h"
#include "paint_watch.h"

#include <benchmark/benchmark.h>

#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <memory>

namespace detail_bench_dashboard {

using bench::finish;
using bench::waitFor;

Task<bool> write(PreferenceContainer* prefs, QString key, Json value) {
    co_await prefs->write(std::move(key), std::move(value));
    co_return true;
}

Json ref(const QString& mid, int id) { return Json::object({{"type", "output"}, {"mid", mid}, {"id", id}}); }

struct World : bench::HomeWorld {
    explicit World(int modules) : HomeWorld(modules), modules_(modules) {
        PreferenceContainer* defaults = finish(PreferenceStore::I().open(PreferenceStore::kDefault));
        Registry::put(std::make_unique<DashboardPrefsDao>(*defaults));
        Json favorites = Json::array();
        for (int m = 0; m < 20; ++m) favorites.push_back(ref(bench::homeMid(m), 0));
        Json rooms = Json::array();
        for (int r = 0; r < 2; ++r) {
            Json items = Json::array();
            for (int m = 0; m < 5; ++m) items.push_back(ref(bench::homeMid(20 + r * 5 + m), 1));
            rooms.push_back(Json::object({{"id", std::to_string(r + 1)}, {"name", "Room " + std::to_string(r + 1)}, {"items", items}}));
        }
        finish(write(defaults, QStringLiteral("dashboard_prefs"), Json::object({{"favorites", favorites}, {"rooms", rooms}})));
        finish(write(defaults, QStringLiteral("app_state"), Json::object({{"home_ui_mode", 1}})));
    }

    HomeDashboardV* openDashboard() {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        home = new HomeView;
        layout->addWidget(home);
        window->resize(1280, 900);
        window->show();
        waitFor([this] { return home->modulesLoaded() && home->sectionIds().size() == modules_ && WsHub::I().isBackendConnected(); });
        waitFor([this] { return qobject_cast<HomeDashboardV*>(home->dashboard()) != nullptr; });
        return qobject_cast<HomeDashboardV*>(home->dashboard());
    }

    HomeView* home = nullptr;

private:
    int modules_;
};

_DashboardItemTile* favouriteOf(HomeDashboardV* dashboard, const QString& mid) {
    for (auto* grid : dashboard->sectionWidget(QStringLiteral("favorites"))->findChildren<_ResponsiveGrid*>())
        for (QWidget* tile : grid->tiles())
            if (auto* t = qobject_cast<_DashboardItemTile*>(tile); t && t->shown().ref.mid == mid) return t;
    return nullptr;
}

// Argument: the modules on the home.
void PushToRepaintedDashboardTile(benchmark::State& state) {
    World world(int(state.range(0)));
    HomeDashboardV* dashboard = world.openDashboard();
    const QString mid = bench::homeMid(0);
    waitFor([&] { return favouriteOf(dashboard, mid) != nullptr; });
    _DashboardItemTile* tile = favouriteOf(dashboard, mid);
    bench::PaintWatch painted;
    qint64 n = 1;
    for (auto _ : state) {
        const int target = int(n % 2);
        const QString expected = target ? QStringLiteral("On") : QStringLiteral("Off");
        painted.watch(tile);
        world.cloud.userSocket().pushV2(mid, Json::object({{"t", "state"}, {"douts", target}, {"uat", Instant::fromSecs(1714557600 + n).toIsoUtc()}}));
        waitFor([&] { return tile->shown().status == expected && painted.paints() > 0; });
        ++n;
    }
    state.counters["pushes_per_s"] = benchmark::Counter(static_cast<double>(n - 1), benchmark::Counter::kIsRate);
    state.counters["full_builds"] = dashboard->fullBuilds();
}

}  // namespace detail_bench_dashboard

BENCHMARK(detail_bench_dashboard::PushToRepaintedDashboardTile)->Arg(50)->Arg(200)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);
