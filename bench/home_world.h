#pragma once

// The classic home as the app runs it, for the benchmarks that need it: the cloud on loopback, a
// signed-in user restored from a secure storage held in memory, the store in a temporary folder with
// `modules` current modules (configuration, four outputs, a state; or, demo-like, copies of the demo's
// sample modules), the hub, and the home in a desktop-sized window. openHome() waits until every section is placed and the first ones drawn.

#include "daos/app_state_dao.h"
#include "daos/home_locations_prefs_dao.h"
#include "services/auth.h"
#include "platform/preference_container.h"
#include "platform/preference_store.h"
#include "platform/registry.h"
#include "services/packet_router.h"
#include "services/ws/ws_hub.h"
#include "views/home/home_view.h"

#include "bench_finish.h"
#include "bench_modules.h"
#include "bench_world.h"

#include <QVBoxLayout>
#include <QWidget>

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>

namespace bench {

struct HomeWorld : CloudWorld {
    enum class Modules { minimal, demoLike };
    explicit HomeWorld(int modules, Modules kind = Modules::minimal) : modules_(modules) {
        useCloud();
        PreferenceContainer* defaults = finish(PreferenceStore::I().open(PreferenceStore::kDefault));
        useStore();
        Registry::put(std::make_unique<AppStateDao>(*defaults));
        Registry::put(std::make_unique<HomeLocationsPrefsDao>(*defaults, &Auth::registeredUserId));
        signIn();
        Registry::put(std::make_unique<WsHub>(), QString(), true);
        finish(kind == Modules::demoLike ? fillDemoLikeStore(modules) : fillHomeStore(modules));
    }
    ~HomeWorld() {
        window.reset();
        finish([]() -> Task<bool> {
            co_await WsHub::I().closeBackend();
            co_return true;
        }());
    }

    HomeView* openHome() {
        const auto started = std::chrono::steady_clock::now().time_since_epoch();
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        auto* home = new HomeView;
        layout->addWidget(home);
        window->resize(1280, 900);
        window->show();
        const int modules = modules_;
        waitFor([home, modules] { return home->modulesLoaded() && home->sectionIds().size() == modules && WsHub::I().isBackendConnected(); });
        waitFor([home] { return home->firstSectionsDrawnAt() > 0; });
        sectionsDrawnMs = double(home->firstSectionsDrawnAt() - std::chrono::duration_cast<std::chrono::nanoseconds>(started).count()) / 1e6;
        return home;
    }

    std::unique_ptr<QWidget> window;
    double sectionsDrawnMs = 0;

private:
    int modules_;
};

}  // namespace bench
