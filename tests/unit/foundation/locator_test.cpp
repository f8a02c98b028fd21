// setupLocators: every service registered in its stage, with its permanence, against the real keyring
// of the test's own session.

#include "daos/app_state_dao.h"
#include "daos/config_dao.h"
#include "daos/dashboard_prefs_dao.h"
#include "daos/data_dao.h"
#include "daos/home_locations_prefs_dao.h"
#include "daos/notification_inbox_dao.h"
#include "daos/state_dao.h"
#include "db/document_db.h"
#include "engine/binary_messenger.h"
#include "globals.h"
#include "l10n/app_localizations.h"
#include "platform/channel_client.h"
#include "platform/package_info.h"
#include "platform/preference_store.h"
#include "platform/registry.h"
#include "platform/secure_storage.h"
#include "run_task.h"
#include "runner/plugins/secure_storage_plugin.h"
#include "services/app_lock_service.h"
#include "services/app_update_policy_service.h"
#include "services/auth.h"
#include "services/backend_service.h"
#include "services/cloud_http_client.h"
#include "services/demo_mode_service.h"
#include "services/device_invite_service.h"
#include "services/device_tasks_service.h"
#include "services/home_locations_sync_service.h"
#include "services/local_auth_service.h"
#include "services/locator.h"
#include "services/notification_inbox_service.h"
#include "services/pending_enrollment_service.h"
#include "services/rpc_remote_service.h"
#include "services/packet_router_memory.h"
#include "services/storage_service.h"
#include "services/ws/ws_hub.h"
#include "startup.h"
#include "test_world.h"
#include "theme/theme_controller.h"
#include "utils/log_a.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <nlohmann/json.hpp>

namespace detail_locator_test {

using namespace std::chrono_literals;

// Runs setupLocators as a whole and inspects what it leaves in the registry, the preferences, the
// secure storage and the running language. The fixture first installs a preference store in the
// test's folder and connects the channels to its own messenger, which the secure storage plugin
// also uses. A test stores a user, if it needs one, before it calls start(), because the setup
// restores the account. TearDown waits for the services to fall idle before it removes them and
// then what they rest on.
class LocatorTest : public testing::Test {
protected:
    void SetUp() override {
        PreferenceStore::install(std::make_unique<PreferenceStore>(testFolder()));
        runTask(PreferenceStore::I().open(PreferenceStore::kDefault), 1s);
        // Opened ahead of time because the server address test fetches this container with
        // opened() and writes to it.
        runTask(PreferenceStore::I().open(QStringLiteral("dev")), 1s);
        // Channels is given a pointer to a member of the fixture, so TearDown has to take it out
        // again before the fixture is destroyed.
        Channels::install(&messenger_);
    }
    void TearDown() override {
        // The account services ask the cloud as soon as they start: let those requests end first.
        auto* sync = Registry::tryFind<HomeLocationsSyncService>();
        // Closed before the wait below, which then watches for running() to turn false.
        if (sync) sync->onClose();
        auto* inbox = Registry::tryFind<NotificationInboxService>();
        auto* invites = Registry::tryFind<DeviceInviteService>();
        // qWaitFor keeps processing events while it waits, so replies can still arrive. A service
        // that was never registered counts as idle, and the wait fails the test after 30 seconds.
        EXPECT_TRUE(QTest::qWaitFor(
            [=] {
                return (!sync || !sync->running()) && (!inbox || (!inbox->loading() && !inbox->preferencesBusy())) &&
                       (!invites || !invites->refreshing());
            },
            30000));
        finishPendingWork();
        // The order matters: the wait above uses raw pointers into the registry, so it is emptied
        // only afterwards, and the channels and the preference store stay installed until the
        // services are gone.
        Registry::reset();
        Channels::install(nullptr);
        PreferenceStore::install(nullptr);
        // The language belongs to the process, and a restored account may have changed it, as the
        // "de-DE" user does.
        installAppLanguage(QStringLiteral("en"));
    }

    // Returns the stage names in the order in which the setup reported them.
    QStringList start() {
        QStringList stages;
        // The language registration is handed in as a function; by the layer table, services/ may
        // include nothing from theme/.
        runTask(setupLocators([&stages](const QString& stage) { stages.append(stage); }, &ThemeController::registerLanguage), 30s);
        return stages;
    }

    // Must stay above the plugin: members are built in order of declaration, and the plugin takes
    // this messenger in its constructor.
    BinaryMessenger messenger_;
    SecureStoragePlugin secureStorage_{messenger_};
};

TEST_F(LocatorTest, RegistersEveryServiceInItsStage) {
    // Written before start(), since the setup reads the stored user while it runs.
    runTask(SecureStorage::write(QStringLiteral("user"), QStringLiteral(R"({"_id":"u1","token":"t-1","locale":"de-DE"})")), 20s);

    // The comparison covers order as well as names, so a stage that is added, renamed or moved has
    // to be changed here too.
    EXPECT_EQ(start(), QStringList({"local-database", "app-preferences", "secure-storage", "app-services", "platform-info",
                                    "app-update-policy", "account", "settings-sync"}));

    // Registered, and only the five long-lived ones are permanent.
    EXPECT_FALSE(Registry::isPermanent<IDb>());
    EXPECT_FALSE(Registry::isPermanent<ThemeController>());
    EXPECT_FALSE(Registry::isPermanent<StorageService>());
    EXPECT_FALSE(Registry::isPermanent<AppLockService>());
    EXPECT_FALSE(Registry::isPermanent<LocalAuthService>());
    EXPECT_TRUE(Registry::isPermanent<WsHub>());
    EXPECT_FALSE(Registry::isPermanent<DemoModeService>());
    EXPECT_FALSE(Registry::isPermanent<Auth>());
    EXPECT_FALSE(Registry::isPermanent<ConfigDao>());
    EXPECT_FALSE(Registry::isPermanent<StateDao>());
    EXPECT_FALSE(Registry::isPermanent<DataDao>());
    EXPECT_FALSE(Registry::isPermanent<CloudHttpClient>());
    EXPECT_FALSE(Registry::isPermanent<PackageInfo>());
    // The version is a plain QString, so it is registered and found by a name in addition to its
    // type.
    EXPECT_TRUE(Registry::isPermanent<QString>(QStringLiteral("version")));
    EXPECT_FALSE(Registry::isPermanent<BackendService>());
    EXPECT_TRUE(Registry::isPermanent<AppUpdatePolicyService>());
    EXPECT_FALSE(Registry::isPermanent<RPC_Remote_Service>());
    EXPECT_TRUE(Registry::isPermanent<PendingEnrollmentService>());
    EXPECT_FALSE(Registry::isPermanent<NotificationInboxDao>());
    EXPECT_FALSE(Registry::isPermanent<NotificationInboxService>());
    EXPECT_TRUE(Registry::isPermanent<DeviceInviteService>());
    EXPECT_FALSE(Registry::isPermanent<AppStateDao>());
    EXPECT_FALSE(Registry::isPermanent<DashboardPrefsDao>());
    EXPECT_FALSE(Registry::isPermanent<HomeLocationsPrefsDao>());
    EXPECT_FALSE(Registry::isPermanent<HomeLocationsSyncService>());
    // A service that is not permanent might also not be there at all, so registration is checked
    // on its own. The permanent ones are left out, as the checks above already expect true for
    // them.
    for (bool registered : {Registry::isRegistered<IDb>(), Registry::isRegistered<ThemeController>(),
                            Registry::isRegistered<StorageService>(), Registry::isRegistered<AppLockService>(),
                            Registry::isRegistered<LocalAuthService>(), Registry::isRegistered<DemoModeService>(),
                            Registry::isRegistered<Auth>(), Registry::isRegistered<ConfigDao>(),
                            Registry::isRegistered<StateDao>(), Registry::isRegistered<DataDao>(),
                            Registry::isRegistered<CloudHttpClient>(), Registry::isRegistered<PackageInfo>(),
                            Registry::isRegistered<BackendService>(), Registry::isRegistered<RPC_Remote_Service>(),
                            Registry::isRegistered<NotificationInboxDao>(), Registry::isRegistered<NotificationInboxService>(),
                            Registry::isRegistered<AppStateDao>(), Registry::isRegistered<DashboardPrefsDao>(),
                            Registry::isRegistered<HomeLocationsPrefsDao>(), Registry::isRegistered<HomeLocationsSyncService>(),
                            Registry::isRegistered<PacketRouterMemory>(), Registry::isRegistered<DeviceTasksService>()})
        EXPECT_TRUE(registered);

    const PackageInfo& package = Registry::find<PackageInfo>();
    // The two parts are joined with a plus sign: version "1.2.3" with build number "45" would give
    // "1.2.3+45".
    EXPECT_EQ(Registry::find<QString>(QStringLiteral("version")), package.version + "+" + package.buildNumber);
    EXPECT_EQ(appVersion(), Registry::find<QString>(QStringLiteral("version")));

    // The stored user is restored and its account language applied through the theme controller.
    EXPECT_EQ(Auth::I().currentUserId(), "u1");
    // The account's "de-DE" is reduced to its language, and the line below checks that the running
    // texts followed.
    EXPECT_EQ(ThemeController::to().locale(), "de");
    EXPECT_EQ(l10n().localeName(), "de");

    const QFileInfo database(QDir(appSupportFolder()).filePath(QStringLiteral("database.db")));
    EXPECT_TRUE(database.isFile());
    // The mask keeps just the read bits of group and others, so the comparison with an empty set
    // demands that both are off, whatever the owner's bits are.
    EXPECT_EQ(database.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
}

TEST_F(LocatorTest, RemoteCallsOfPendingClaimsStopWhenTheServerAddressChanges) {
    start();
    // Establishes the starting state, so that the later false can only come from the changed
    // address.
    EXPECT_TRUE(PendingEnrollmentService::I().remoteAllowed());
    PreferenceContainer* dev = PreferenceStore::I().opened(QStringLiteral("dev"));
    // Written after the setup has finished: the service already running has to notice the new
    // address without a restart.
    runTask(dev->write(QStringLiteral("state.server_url"), Json("https://other.example.test")), 1s);
    EXPECT_FALSE(PendingEnrollmentService::I().remoteAllowed());
}

TEST_F(LocatorTest, AnUndecodableStoredUserIsDeletedAndNobodyIsSignedIn) {
    // The text is cut off after the opening brace and cannot be parsed as JSON.
    runTask(SecureStorage::write(QStringLiteral("user"), QStringLiteral("{not json")), 20s);
    start();
    EXPECT_EQ(Auth::I().currentUserId(), std::nullopt);
    // Read back from the storage itself, which shows that the entry was removed and not merely
    // ignored.
    EXPECT_EQ(runTask(SecureStorage::read(QStringLiteral("user")), 20s), std::nullopt);
    // With no account there is no language to apply, so the controller holds no locale at all
    // rather than a default one.
    EXPECT_EQ(ThemeController::to().locale(), std::nullopt);
}

}  // namespace detail_locator_test
