#pragma once

// The app as a user runs it, for the idle probe and the memory benchmark: the world of the classic
// home (the cloud on loopback, a signed-in user, the store) with modules like the demo's, or the demo
// mode with its two sample modules; English chosen, the home chosen (classic or dashboard style, or
// the device workspace), and the app's shell (navigator, drawer, notices) in a window of the size given.

#include "daos/dashboard_prefs_dao.h"
#include "my_app.h"
#include "services/demo_mode_service.h"
#include "services/device_workspace_switch.h"
#include "services/home_modules.h"
#include "theme/theme_controller.h"
#include "views/device_details/module_routes.h"
#include "views/home/home_view.h"
#include "views/route_args.h"
#include "views/screen_routes.h"
#include "views/workspace/device_workspace_v.h"

#include "home_world.h"

#include <QCoreApplication>
#include <QEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <functional>

namespace bench {

inline constexpr int kDemoLikeModules = 200;

struct ShellWorld : HomeWorld {
    ShellWorld(int homeUiMode, bool workspace, bool demo) : HomeWorld(demo ? 0 : kDemoLikeModules, HomeWorld::Modules::demoLike) {
        PreferenceContainer* defaults = finish(PreferenceStore::I().open(PreferenceStore::kDefault));
        Registry::put(std::make_unique<DashboardPrefsDao>(*defaults));
        Registry::put(std::make_unique<ThemeController>(*defaults));
        finish(chooseEnglish());  // a chosen language: no first-start language page over the home
        finish(write(defaults, QStringLiteral("app_state"), Json::object({{"home_ui_mode", homeUiMode}})));
        finish(chooseHome(workspace));
        if (demo) {
            Registry::put(std::make_unique<DemoModeService>());
            finish(enableDemo());
        }
    }

    // The shell in a window of `size`, once its home has its modules (and the cloud socket, but in the
    // demo mode, which keeps it closed).
    MyApp* open(QSize size) {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        auto* app = new MyApp;
        layout->addWidget(app);
        window->resize(size);
        window->show();
        const bool demo = Registry::isRegistered<DemoModeService>();
        waitFor([app, demo] {
            QWidget* page = app->currentPage();
            const auto* workspace = qobject_cast<DeviceWorkspaceV*>(page);
            const auto* home = qobject_cast<HomeView*>(page);
            const bool ready = workspace ? workspace->isReady() : home && home->modulesLoaded();
            return ready && (demo || WsHub::I().isBackendConnected());
        });
        if (!demo) {
            // The cloud's word after a sign-in, as the demo's samples carry it: every module is online, so
            // no page lies dimmed as unreachable.
            const std::string now = Clock::I().now().toIsoUtc().toStdString();
            Json statuses = Json::array();
            for (int m = 0; m < kDemoLikeModules; ++m)
                statuses.push_back(Json::object({{"t", "bstat"}, {"mid", homeMid(m).toStdString()}, {"_cnt", 1000}, {"online", true}, {"lastOnline", now}}));
            cloud.userSocket().pushV1(QStringLiteral("NotifyDatas"), statuses);
            waitFor([] {
                const QList<ModuleVM> modules = HomeModules::modules();
                const std::optional<Instant> since = WsHub::I().backendSessionStartedAt();
                return modules.size() == kDemoLikeModules && std::all_of(modules.begin(), modules.end(), [since](const ModuleVM& module) {
                           return module.resolveReachability(true, since, false) != DeviceReachability::unreachable;
                       });
            });
        }
        return app;
    }

private:
    static Task<bool> write(PreferenceContainer* prefs, QString key, Json value) {
        co_await prefs->write(std::move(key), std::move(value));
        co_return true;
    }
    static Task<bool> chooseHome(bool workspace) {
        co_await DeviceWorkspaceSwitch::I().set(workspace);
        co_return true;
    }
    static Task<bool> chooseEnglish() {
        co_await Registry::find<ThemeController>().setLocale(QStringLiteral("en"));
        co_return true;
    }
    static Task<bool> enableDemo() {
        co_await DemoModeService::I().init();
        co_await DemoModeService::I().enableDemoMode();
        co_return true;
    }
};

// Ten screens a user opens, from the drawer and from a module, each opened over the home and closed;
// `run(ms)` lets the event loop run while a screen is shown and after it is closed.
inline void openAndCloseTenScreens(MyApp* app, const std::function<void(std::chrono::milliseconds)>& run) {
    const QStringList plain = {ScreenRoutes::kDevicesV,       ScreenRoutes::kSettingsV,        ScreenRoutes::kNotificationsV,
                               ScreenRoutes::kHomeLocationsV, ScreenRoutes::kAccountSettingsV, ScreenRoutes::kSupportHubV,
                               ScreenRoutes::kDeviceInvitesV};
    const QStringList ofModule = {ModuleRoutes::kModuleDetailsV2, ModuleRoutes::kModuleSettingsV, ModuleRoutes::kModbusSettingsV};
    RouteArgs args;
    const QList<ModuleVM> modules = HomeModules::modules();
    if (!modules.isEmpty()) args.module = modules.first();
    for (const QString& name : plain + ofModule) {
        const int before = app->pageCount();
        if (plain.contains(name)) app->pushNamed(name);
        else if (args.module) app->pushNamedWith(name, args);
        run(std::chrono::milliseconds(600));
        while (app->pageCount() > before) app->pop();
        // The app's own loop deletes a closed page at once; a benchmark's loops of the same level would
        // keep it pending for good.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        run(std::chrono::milliseconds(300));
    }
}

}  // namespace bench
