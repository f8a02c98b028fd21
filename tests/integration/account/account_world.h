/*
 * Provides the fixture that account tests derive from. SetUp() fills the fake cloud with three
 * accounts, clears the stored user and calls startServices(), which builds the services in
 * dependency order and ends by restoring the user. stopServices() takes them down again, and
 * restart() joins the two while the cloud, folder and messenger stay in place.
 */
#pragma once

// The account services over a FakeCloud, with the real keyring of the test's session. Services can be
// dropped and built again over the same folders, as a restart of the app would.

#include "api/cloud_http_interceptor.h"
#include "daos/config_dao.h"
#include "daos/data_dao.h"
#include "daos/state_dao.h"
#include "db/document_db.h"
#include "engine/binary_messenger.h"
#include "fake_cloud.h"
#include "l10n/app_localizations.h"
#include "platform/channel_client.h"
#include "platform/preference_store.h"
#include "platform/registry.h"
#include "platform/secure_storage.h"
#include "print_qstring.h"
#include "run_task.h"
#include "runner/plugins/secure_storage_plugin.h"
#include "services/auth.h"
#include "services/backend_service.h"
#include "services/cloud_http_client.h"
#include "services/demo_mode_service.h"
#include "services/rpc_remote_service.h"
#include "services/ws/ws_hub.h"
#include "startup.h"
#include "test_world.h"
#include "theme/theme_controller.h"

#include <gtest/gtest.h>

#include <QDir>

#include <nlohmann/json.hpp>


namespace account_world {

using namespace std::chrono_literals;

// Given both to the fake cloud and to the app's "state.sms_pass" preference, so the two sides
// agree.
inline const QString kPass = QStringLiteral("abcdefghijklmnopqrs");
// The three numbers differ in what sign-in meets: a full profile with a locale, an account that
// also has a password, and a profile without a display name.
inline const QString kPhone = QStringLiteral("+15550000001");
inline const QString kPasswordPhone = QStringLiteral("+15550000002");
inline const QString kNamelessPhone = QStringLiteral("+15550000003");

class AccountWorld : public testing::Test {
protected:
    void SetUp() override {
        // Started before startServices(), which writes the cloud's base URL into the preferences.
        cloud_.start();
        cloud_.auth().setPass(kPass);
        cloud_.auth().addAccount({kPhone, 123456, Json::object({{"_id", "u-1"}, {"displayName", "Sara"}, {"locale", "de-AT"}}),
                                  std::nullopt});
        cloud_.auth().addAccount({kPasswordPhone, 654321, Json::object({{"_id", "u-2"}, {"displayName", "Omid"}}),
                                  QStringLiteral("second-secret")});
        cloud_.auth().addAccount({kNamelessPhone, 111111, Json::object({{"_id", "u-3"}}), std::nullopt});
        folder_ = testFolder();
        Channels::install(&messenger_);
        // The keyring belongs to the test's session: start from no stored sign-in.
        runTask(SecureStorage::remove(QStringLiteral("user")), 20s);
        startServices();
    }

    void TearDown() override {
        // The services go first, while the messenger is still installed.
        stopServices();
        Channels::install(nullptr);
        // The app language is not held by the fixture, so it is set back to English for the next
        // test.
        installAppLanguage(QStringLiteral("en"));
    }

    // Opens the preference containers and registers the account services; `beforeRestore` runs just
    // before the stored user is restored.
    void startServices(const std::function<void()>& beforeRestore = {}) {
        // Opens the same folder on each call, so what an earlier run stored there is found again
        // after restart().
        PreferenceStore::install(std::make_unique<PreferenceStore>(folder_));
        PreferenceContainer* defaults = runTask(PreferenceStore::I().open(PreferenceStore::kDefault), 2s);
        PreferenceContainer* dev = runTask(PreferenceStore::I().open(QStringLiteral("dev")), 2s);
        // Written before the cloud client and Auth are created below, and written again on a
        // restart.
        runTask(dev->write(QStringLiteral("state.server_url"), Json(cloud_.baseUrl().toString())), 2s);
        runTask(dev->write(QStringLiteral("state.sms_pass"), Json(kPass)), 2s);
        // Must come before the DAOs, which are constructed with IDb::I().
        Registry::put<IDb>(runTask(DocumentDb::open(folder_), 5s));
        // Demo and offline sign-in write and remove the sample modules through these.
        Registry::put(std::make_unique<ConfigDao>(IDb::I()));
        Registry::put(std::make_unique<StateDao>(IDb::I()));
        Registry::put(std::make_unique<DataDao>(IDb::I()));
        AppLanguage::put(std::make_unique<ThemeController>(*defaults));
        runTask(Registry::putAsync<DemoModeService>([]() -> Task<std::unique_ptr<DemoModeService>> {
                    auto demo = std::make_unique<DemoModeService>();
                    co_await demo->init();
                    co_return demo;
                }),
                2s);
        Registry::put(std::make_unique<WsHub>(), QString(), true);
        Registry::put(std::make_unique<Auth>());
        // The interceptor is added while `client` still owns the object; after the move into the
        // registry the pointer is empty.
        auto client = std::make_unique<CloudHttpClient>();
        client->addInterceptor(std::make_unique<CloudHttpInterceptor>());
        Registry::put(std::move(client));
        // This service and the next take CloudHttpClient::I(), so the client has to be registered
        // by now.
        Registry::put(std::make_unique<BackendService>(CloudHttpClient::I()));
        Registry::put(std::make_unique<RPC_Remote_Service>(CloudHttpClient::I()));
        // At this point the services are registered but no user is restored, so a test can change
        // stored state or attach to a service before Auth reads the sign-in.
        if (beforeRestore) beforeRestore();
        runTask(Auth::I().init(), 20s);
    }

    // Pending work is finished while the services are still registered. The preference store is
    // removed after them, since the theme controller was built on one of its containers.
    void stopServices() {
        finishPendingWork();
        Registry::reset();
        PreferenceStore::install(nullptr);
    }

    // Unlike SetUp(), this leaves the keyring's "user" entry alone, so a signed-in user can be
    // restored by the new Auth.
    void restart(const std::function<void()>& beforeRestore = {}) {
        stopServices();
        startServices(beforeRestore);
    }

    // Reads the keyring directly, not through Auth, so it shows what the next start would find;
    // empty when nothing is stored.
    std::optional<QString> storedUser() { return runTask(SecureStorage::read(QStringLiteral("user")), 20s); }

    // Members are destroyed in reverse order: the plugin, built on messenger_, goes before it, and
    // the cloud goes last. Keep messenger_ declared above secureStorage_.
    FakeCloud cloud_;
    QString folder_;
    BinaryMessenger messenger_;
    SecureStoragePlugin secureStorage_{messenger_};
};

}  // namespace account_world
