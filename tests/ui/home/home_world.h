/*
 * Sets up the process-wide services a home page needs before each test and takes them down
 * afterwards. SetUp goes from the outside in: the fake cloud, the channels and preferences, the
 * database with its DAOs, the signed-in user, and last the HTTP client and the hub. A test then
 * seeds modules, preferences or app state, and calls open() to get a page that works from them.
 * The clock is shared by the fake hub and the seeded states, so their times agree. TearDown closes
 * the window and the hub before it empties the registry, and resets the global language and theme
 * for the next test.
 */
#pragma once

// The classic home as the app runs it, offscreen: the real connection hub against FakeCloud on
// loopback (its LAN scan off, as it waits on the FakeClock), the store and the preferences in the
// test's folder, the signed-in user in the real keyring of the test's session, and the page in a
// window of the width a case asks for.

#include "api/cloud_http_interceptor.h"
#include "daos/app_state_dao.h"
#include "daos/config_dao.h"
#include "daos/dashboard_prefs_dao.h"
#include "daos/data_dao.h"
#include "daos/home_locations_prefs_dao.h"
#include "daos/state_dao.h"
#include "db/document_db.h"
#include "engine/binary_messenger.h"
#include "fake_cloud.h"
#include "fake_cloud_hub.h"
#include "l10n/app_localizations.h"
#include "platform/channel_client.h"
#include "fake_clock.h"
#include "platform/preference_container.h"
#include "platform/preference_store.h"
#include "platform/registry.h"
#include "platform/secure_storage.h"
#include "run_task.h"
#include "wait_until.h"
#include "runner/plugins/secure_storage_plugin.h"
#include "services/auth.h"
#include "services/cloud_http_client.h"
#include "services/home_modules.h"
#include "services/packet_router.h"
#include "services/rpc_remote_service.h"
#include "utils/refresh_notifier.h"
#include "services/storage_service.h"
#include "services/user_model.h"
#include "services/ws/ws_hub.h"
#include "test_world.h"
#include "theme/app_theme.h"
#include "views/home/home_view.h"
#include "views/home/lazy_home_body.h"
#include "shown_window.h"
#include "print_qstring.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>

namespace home_world {

using namespace std::chrono_literals;

// A null `name` leaves the name out of the stored configuration, while an empty one that is not
// null is stored as an empty name. For `pn`, null and empty are both left out.
struct ModuleFixture {
    QString mid;
    QString name;  // may be blank
    int type = 20;
    QString pn;    // may be blank
    qint64 douts = 0;
};

class HomeWorld : public testing::Test {
protected:
    void SetUp() override {
        // Started first because its base URL is written to the preferences below.
        cloud_.start();
        cloudHub_.install(cloud_);
        cloudHub_.nowSeconds = [this] { return clock_.now().secs(); };
        cloudHub_.platform = WsHub::cloudPlatform();
        // Module requests the home's reads send over the cloud get an empty answer.
        cloudHub_.otherRequests = [](const Json&) -> std::optional<Json> { return Json::object({{"params", Json::object()}}); };
        // SecureStorage needs the channel in place before the user is written further down.
        Channels::install(&messenger_);
        PreferenceStore::install(std::make_unique<PreferenceStore>(testFolder()));
        PreferenceContainer* dev = runTask(PreferenceStore::I().open(QStringLiteral("dev")), 2s);
        // Stored before the client and the hub are made, so that they start with the fake cloud's
        // address.
        runTask(dev->write(QStringLiteral("state.server_url"), Json(cloud_.baseUrl().toString())), 2s);
        defaults_ = runTask(PreferenceStore::I().open(PreferenceStore::kDefault), 2s);
        auto storage = std::make_unique<StorageService>();
        runTask(storage->init(), 2s);
        // The box is opened before the write into it, and the flag is set before the hub is made
        // at the end of SetUp.
        runTask(storage->box(QStringLiteral("ws_hub")), 2s);
        runTask(storage->write(QStringLiteral("ws_hub"), QStringLiteral("mdns_enabled"), Json(false)), 2s);
        Registry::put(std::move(storage));
        // Registered before the DAOs, whose constructors take the database from IDb::I().
        Registry::put<IDb>(runTask(DocumentDb::open(testFolder()), 5s));
        Registry::put(std::make_unique<StateDao>(IDb::I()));
        Registry::put(std::make_unique<ConfigDao>(IDb::I()));
        Registry::put(std::make_unique<DataDao>(IDb::I()));
        Registry::put(std::make_unique<AppStateDao>(*defaults_));
        Registry::put(std::make_unique<DashboardPrefsDao>(*defaults_));
        Registry::put(std::make_unique<HomeLocationsPrefsDao>(*defaults_, &Auth::registeredUserId));
        UserModel user;
        user.uid = QStringLiteral("u-1");
        user.token = QStringLiteral("tok-home");
        user.displayName = QStringLiteral("Sara");
        // The user has to be in the keyring before Auth::init() runs, or the home would open with
        // nobody signed in.
        runTask(SecureStorage::write(QStringLiteral("user"), user.toJson()), 20s);
        Registry::put(std::make_unique<Auth>());
        runTask(Auth::I().init(), 20s);
        auto client = std::make_unique<CloudHttpClient>();
        client->addInterceptor(std::make_unique<CloudHttpInterceptor>());
        Registry::put(std::move(client));
        Registry::put(std::make_unique<RPC_Remote_Service>(CloudHttpClient::I()));
        Registry::put(std::make_unique<WsHub>(), QString(), true);
        HomeModules::setModules({});
    }

    void TearDown() override {
        // The widgets go first, while the services they use are still registered. After this
        // `home_` no longer points to a live page.
        window_.reset();
        // The hub's connections are closed and a running access refresh is waited for, so that
        // neither is still at work when the registry lets go of the hub.
        if (WsHub* hub = Registry::tryFind<WsHub>()) {
            runTask(hub->closeBackend(), 2s);
            waitUntil([hub] { return !hub->isAccountModuleAccessRefreshing(); }, 10s);
        }
        settle(200ms);
        // Has to come before the preference store is removed: three registered DAOs hold a
        // reference to the container `defaults_` points to.
        Registry::reset();
        settle(50ms);
        HomeModules::setModules({});
        PreferenceStore::install(nullptr);
        Channels::install(nullptr);
        // Language and theme belong to the whole process, so a test that switched them would
        // otherwise change the next one.
        installAppLanguage(QStringLiteral("en"));
        AppTheme::apply(ThemeMode::light);
    }

    // A current module in the store: its configuration, one output "Pump" and a state.
    void addModule(const ModuleFixture& module) {
        const std::string mid = module.mid.toStdString();
        Json config = Json::object({{"t", "config"}, {"mid", mid}, {"type", module.type}, {"_c", 1}, {"v", "4.10+1"}, {"network", 1}});
        if (!module.name.isNull()) config["nodeName"] = module.name.toStdString();
        if (!module.pn.isEmpty()) config["pn"] = module.pn.toStdString();
        runTask(DataDao::I().upsertConfig(config, ConfigTransport::local), 10s);
        runTask(DataDao::I().set(Json::object({{"t", "douts"}, {"mid", mid}, {"_c", 1},
                                               {"items", Json::array({Json::object({{"i", 0}, {"n", "Pump"}})})}})),
                10s);
        // Stamped one minute before the fake clock's present, so the state is recent and not from
        // the future.
        const Json state = Json::object({{"mid", mid}, {"douts", module.douts}, {"uat", (clock_.now() - 1min).toIsoUtc().toStdString()}});
        // Takes the router's own way for an incoming state. A refused state throws, which fails
        // the test here and not later with a home that lacks the module.
        if (!runTask(PacketRouter::storeIncomingStateMap(state, false, module.mid), 10s)) throw std::runtime_error("state not stored");
    }

    void setPrefs(const HomeLocationsPrefs& prefs) {
        runTask(HomeLocationsPrefsDao::I().set(prefs), 5s);
    }
    void setAppState(const Json& map) { runTask(defaults_->write(QStringLiteral("app_state"), map), 2s); }

    // The home in a window `width` wide, loaded (its first computation done).
    HomeView* open(int width = 900, int height = 800, bool waitLoaded = true) {
        // The window holds the page, so the returned pointer is good until `window_` is reset or
        // open() runs again. A second open() shows the new window before the old one is deleted;
        // reset `window_` first where two homes must not overlap.
        home_ = new HomeView;
        window_ = shownWindow(home_, width, height);
        QCoreApplication::processEvents();
        if (waitLoaded) {
            // EXPECT and not ASSERT, as a fatal assertion cannot be used in a function that
            // returns a value.
            EXPECT_TRUE(waitUntil([this] { return home_->modulesLoaded(); }, 10s));
        }
        settle(50ms);
        return home_;
    }
    void resize(int width) {
        window_->resize(width, window_->height());
        settle(50ms);
    }
    QStringList rows() const { return home_->body()->rowKeys(); }

    // Declaration order matters from here on: the clock comes before the scope that installs it
    // and the messenger before the plugin bound to it, and destruction runs the other way round.
    FakeClock clock_;
    ScopedClock scopedClock_{clock_};
    FakeCloud cloud_;
    FakeCloudHub cloudHub_;
    BinaryMessenger messenger_;
    SecureStoragePlugin secureStorage_{messenger_};
    PreferenceContainer* defaults_ = nullptr;
    std::unique_ptr<QWidget> window_;
    HomeView* home_ = nullptr;
};

}  // namespace home_world
