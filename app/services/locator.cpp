/*
 * Builds the app's services at start and puts them into the Registry, one named stage after
 * another. The order carries the dependencies: constructors and builders take earlier services
 * through their I() accessors, and the DAOs take the opened database or the default preferences.
 * Steps under withTimeout are set to fail the start when their time runs out. Two loads are
 * detached and run beside the remaining stages, so nothing below may count on their results.
 */
#include "services/locator.h"

#include "api/cloud_http_interceptor.h"
#include "daos/app_state_dao.h"
#include "daos/config_dao.h"
#include "daos/dashboard_prefs_dao.h"
#include "daos/data_dao.h"
#include "daos/home_locations_prefs_dao.h"
#include "daos/notification_inbox_dao.h"
#include "daos/state_dao.h"
#include "db/document_db.h"
#include "globals.h"
#include "platform/event_stream.h"
#include "platform/package_info.h"
#include "platform/preference_store.h"
#include "platform/registry.h"
#include "platform/with_timeout.h"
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
#include "services/notification_inbox_service.h"
#include "services/notification_service.h"
#include "services/pending_enrollment_service.h"
#include "services/rpc_remote_service.h"
#include "services/packet_router_memory.h"
#include "services/storage_service.h"
#include "services/update_notices.h"
#include "services/ws/ws_hub.h"

#include <QDir>

#include <nlohmann/json.hpp>

using namespace std::chrono_literals;

namespace detail_locator {

// The coroutine owns the service while init runs. If init throws, the service is destroyed and the
// caller never receives a half-initialised one.
template <typename T>
Task<std::unique_ptr<T>> initialised(std::unique_ptr<T> service) {
    co_await service->init();
    co_return service;
}

Task<std::unique_ptr<StorageService>> buildStorageService() { return initialised(std::make_unique<StorageService>()); }
Task<std::unique_ptr<AppLockService>> buildAppLockService() { return initialised(std::make_unique<AppLockService>()); }
Task<std::unique_ptr<DemoModeService>> buildDemoModeService() { return initialised(std::make_unique<DemoModeService>()); }

// The accessors are called when the builder runs, so Auth, BackendService, NotificationInboxDao
// and RPC_Remote_Service must be registered by then.
Task<std::unique_ptr<NotificationInboxService>> buildInboxService() {
    return initialised(std::make_unique<NotificationInboxService>(Auth::I(), BackendService::I(), NotificationInboxDao::I(),
                                                                  RPC_Remote_Service::I()));
}

Task<std::unique_ptr<HomeLocationsSyncService>> buildLocationsSync() {
    return initialised(
        std::make_unique<HomeLocationsSyncService>(Auth::I(), BackendService::I(), HomeLocationsPrefsDao::I()));
}

Task<IDb*> openDocumentStore() {
    std::unique_ptr<DocumentDb> db = co_await DocumentDb::open(appSupportFolder());
    // The Registry takes ownership; the pointer handed back is only borrowed and must not be
    // deleted.
    co_return &Registry::put<IDb>(std::move(db));
}

// The hub's cloud socket status as bare events, one for every change to connected.
std::unique_ptr<EventStream> cloudConnectedStream() {
    auto stream = std::make_unique<EventStream>();
    // The stream is also the context object of the connection, so Qt drops the connection when the
    // stream is destroyed and the captured raw pointer is not used after that.
    QObject::connect(&WsHub::I(), &WsHub::statusChanged, stream.get(), [events = stream.get()](WSReconnectStatus status) {
        if (status == WSReconnectStatus::connected) emit events->event();
    });
    return stream;
}

// The cloud road of the update-policy check.
Task<Json> checkAppUpdatePolicy(Json request, std::shared_ptr<CancelToken> abort) {
    return BackendService::I().checkAppUpdatePolicy(std::move(request), std::move(abort));
}

// Remote calls of the pending enrollments stay allowed while the cloud base URL is the one of this
// start and no special mode blocks them.
std::function<bool()> remoteAllowedSince(QString startupServerUrl) {
    // The address is captured by value because the function outlives this call, while server_url()
    // and the demo mode are asked afresh each time. A changed base URL therefore turns the answer
    // to false without anyone telling the holder.
    return [startupServerUrl] { return server_url() == startupServerUrl && !DemoModeService::I().shouldBlockRemoteCalls(); };
}

// Connects to NotificationInboxService at once, so it may be called only after that service is
// registered.
std::unique_ptr<EventStream> inboxChangedStream() {
    auto stream = std::make_unique<EventStream>();
    QObject::connect(&NotificationInboxService::I(), &NotificationInboxService::unreadChanged, stream.get(),
                     [events = stream.get()] { emit events->event(); });
    return stream;
}

}  // namespace detail_locator

// The limits of the timed steps add up to 2 × 15 s and 7 × 10 s, so 100 s;
// canonicalizePackageInfo, UpdateNotices::init and the policy check are awaited without a limit
// set here. An exception from an awaited step leaves the function at that point, with the earlier
// services still registered.
Task<> setupLocators(StageCallback onStage, LanguageRegistration registerLanguage) {
    using namespace detail_locator;

    onStage(QStringLiteral("local-database"));
    IDb* db = co_await withTimeout(openDocumentStore(), 15s, QStringLiteral("Opening the local database"),
                                   GiveUp::failsTheStart());
    PreferenceContainer* defaults = PreferenceStore::I().opened(PreferenceStore::kDefault);
    // Tested before the first dereference: the language registration and three preference DAOs
    // further down take this container by reference.
    if (!defaults) throw AppError("the default preferences are not open");
    if (!registerLanguage) throw AppError("no app language to register");
    registerLanguage(*defaults);

    onStage(QStringLiteral("app-preferences"));
    co_await withTimeout(Registry::putAsync<StorageService>(&buildStorageService), 10s, QStringLiteral("StorageService"),
                         GiveUp::failsTheStart());

    onStage(QStringLiteral("secure-storage"));
    co_await withTimeout(Registry::putAsync<AppLockService>(&buildAppLockService), 10s, QStringLiteral("AppLockService"),
                         GiveUp::failsTheStart());
    Registry::put(std::make_unique<LocalAuthService>());
    // Must come before the calls of cloudConnectedStream and loadStored below, which reach the hub
    // through WsHub::I().
    Registry::put(std::make_unique<WsHub>(), QString(), true);

    onStage(QStringLiteral("app-services"));
    co_await withTimeout(Registry::putAsync<DemoModeService>(&buildDemoModeService), 10s, QStringLiteral("DemoModeService"),
                         GiveUp::failsTheStart());
    // Only constructed here; the signed-in user is restored in the "account" stage. Services
    // registered in between must not expect a user yet, but those that follow the account are
    // already listening when it is restored.
    Registry::put(std::make_unique<Auth>());
    // What the packet router remembers of the signed-in account goes when the account changes.
    Registry::put(std::make_unique<PacketRouterMemory>()).followAccount(Auth::I());
    Registry::put(std::make_unique<ConfigDao>(*db));
    Registry::put(std::make_unique<StateDao>(*db));
    Registry::put(std::make_unique<DataDao>(*db));
    co_await withTimeout(DemoModeService::I().restoreSampleDevices(), 10s, QStringLiteral("Restoring the sample devices"),
                         GiveUp::failsTheStart());
    auto client = std::make_unique<CloudHttpClient>();
    // Added while the client is still private to this function, so whoever gets it from the
    // Registry gets it with the interceptor in place.
    client->addInterceptor(std::make_unique<CloudHttpInterceptor>());

    onStage(QStringLiteral("platform-info"));
    Registry::put(std::move(client));
    PackageInfo platformPackage =
        co_await withTimeout(PackageInfo::fromPlatform(), 10s, QStringLiteral("Reading the package information"),
                             GiveUp::failsTheStart());
    // Only the canonical form is registered and used from here on; the platform's own value has
    // been moved away.
    const PackageInfo package = co_await canonicalizePackageInfo(std::move(platformPackage));
    Registry::putValue(package);
    // Version "2.4.0" with build number "87" gives "2.4.0+87". It is set before the next lines
    // because they read it back through appVersion().
    setAppVersion(package.version + QLatin1Char('+') + package.buildNumber);
    Registry::putValue(appVersion(), QStringLiteral("version"), true);
    co_await UpdateNotices::init(appVersion(), updateNotices());
    // Has to precede the policy check, whose callback looks this service up when it is called.
    Registry::put(std::make_unique<BackendService>(CloudHttpClient::I()));

    onStage(QStringLiteral("app-update-policy"));
    auto& policy = Registry::put(std::make_unique<AppUpdatePolicyService>(&checkAppUpdatePolicy, package), QString(), true);
    // Awaited, so the account is not restored before the check has returned.
    co_await policy.initializeAndCheck();
    // Registered ahead of the pending enrollments, the inbox and the invites, which all take it in
    // their constructors.
    Registry::put(std::make_unique<RPC_Remote_Service>(CloudHttpClient::I()));

    onStage(QStringLiteral("account"));
    co_await withTimeout(Auth::I().init(), 10s, QStringLiteral("Restoring the signed-in user"),
                         GiveUp::failsTheStart());
    // A signed-in user's home lists the stored modules once the hub has read what it stored (its device
    // list, and its local-actor assertions from the keyring, which answers slowly): that read runs
    // beside the rest of the start rather than after the home is built.
    if (Auth::registeredUserId()) detach(WsHub::I().loadStored(), "WsHub::loadStored");
    // Read once, so the service and its remote-allowed test hold the same address even if
    // server_url() changes between the two uses.
    const QString startupServerUrl = server_url();
    auto& enrollment = Registry::put(std::make_unique<PendingEnrollmentService>(Auth::I(), cloudConnectedStream(),
                                                                                remoteAllowedSince(startupServerUrl),
                                                                                RPC_Remote_Service::I(), startupServerUrl),
                                     QString(), true);
    // The start does not wait for this. The object stays in the Registry, so the reference remains
    // usable while init runs.
    detach(enrollment.init(), "PendingEnrollmentService::init");
    // The inbox builder on the next line fetches this DAO through its accessor.
    Registry::put(std::make_unique<NotificationInboxDao>(*db));
    co_await withTimeout(Registry::putAsync<NotificationInboxService>(&buildInboxService), 15s,
                         QStringLiteral("NotificationInboxService"), GiveUp::failsTheStart());
    // Desktop notifications: the session bus is reached only when the app shell starts them.
    Registry::put(std::make_unique<NotificationService>(), QString(), true);
    // Comes after the inbox service because inboxChangedStream connects to it. Each call of
    // cloudConnectedStream makes a separate stream, so this service and the pending enrollments
    // own one each.
    auto invites = std::make_unique<DeviceInviteService>(Auth::I(), cloudConnectedStream(), RPC_Remote_Service::I(),
                                                         inboxChangedStream());
    invites->init();
    Registry::put(std::move(invites), QString(), true);
    Registry::put(std::make_unique<AppStateDao>(*defaults));
    Registry::put(std::make_unique<DashboardPrefsDao>(*defaults));
    // Hands over the function and not its present result, so the DAO can ask who is signed in at
    // the time of use.
    Registry::put(std::make_unique<HomeLocationsPrefsDao>(*defaults, &Auth::registeredUserId));
    // The hub starts its work when the cloud socket connects or a module's local link changes.
    Registry::put(std::make_unique<DeviceTasksService>(DeviceTasksService::Collaborators::defaults()));

    onStage(QStringLiteral("settings-sync"));
    // Stands last among the registrations because its builder needs HomeLocationsPrefsDao besides
    // Auth and BackendService.
    co_await withTimeout(Registry::putAsync<HomeLocationsSyncService>(&buildLocationsSync), 10s,
                         QStringLiteral("HomeLocationsSyncService"), GiveUp::failsTheStart());
}
