#pragma once

// STAND-INS until the account, sign-in and cloud services land: the least that start-up asks of each
// (its constructor's inputs, its init, and what other services read of it). Each is replaced by its
// real class; nothing else should grow here.

#include "platform/event_stream.h"
#include "platform/json.h"
#include "platform/package_info.h"
#include "platform/task.h"
#include "services/auth.h"
#include "services/backend_service.h"
#include "services/cloud_http_client.h"
#include "services/demo_mode_service.h"  // the real service, for the code that still reaches it through here
#include "services/rpc_remote_service.h"

#include <QList>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class HomeLocationsPrefsDao;
class NotificationInboxDao;

// The app lock. Reads whether a PIN is set; on this platform the lock never engages.
class AppLockService {
public:
    // Reads "appLock.pinHash" and, when present, "appLock.pinSalt" from secure storage; a failure of
    // secure storage reaches the caller.
    Task<AppLockService*> init();
    void handleResumed() {}
    void markBackgrounded() {}
    bool enabled() const { return false; }
    static AppLockService& I();

private:
    bool pinSet_ = false;
};

struct UpdateNotice {
    QString id;
};
// The notices of this build (none yet).
const QList<UpdateNotice>& updateNotices();

class UpdateNotices {
public:
    // Remembers the build of the previously stored "version", marks every notice seen on a first
    // install and stores `versionText`. Never throws.
    static Task<> init(QString versionText, QList<UpdateNotice> notices);
    static std::optional<int> previousBuild();
};

class AppUpdatePolicyService {
public:
    using Check = std::function<Task<Json>(Json)>;
    AppUpdatePolicyService(Check check, PackageInfo package) : check_(std::move(check)), package_(std::move(package)) {}
    // The stand-in makes no check: no decision, as after a failed check.
    Task<> initializeAndCheck() { co_return; }
    QString decision() const { return QStringLiteral("not_checked"); }
    Task<> handleResumed() { co_return; }
    static AppUpdatePolicyService& I();

private:
    Check check_;
    PackageInfo package_;
};

class PendingEnrollmentService {
public:
    PendingEnrollmentService(Auth& auth, std::unique_ptr<EventStream> cloudConnected, std::function<bool()> remoteAllowed,
                             RPC_Remote_Service& rpc, QString startupServerUrl);
    Task<> init() { co_return; }
    // Drops every pending claim; the stand-in keeps none.
    Task<> clear(bool signingOut) {
        Q_UNUSED(signingOut);
        co_return;
    }
    bool remoteAllowed() const { return remoteAllowed_(); }
    const QString& startupServerUrl() const { return startupServerUrl_; }
    static PendingEnrollmentService& I();

private:
    Auth& auth_;
    std::unique_ptr<EventStream> cloudConnected_;
    std::function<bool()> remoteAllowed_;
    RPC_Remote_Service& rpc_;
    QString startupServerUrl_;
};

class NotificationInboxService : public QObject {
    Q_OBJECT
    Q_PROPERTY(int unreadCount READ unreadCount NOTIFY unreadCountChanged)

public:
    NotificationInboxService(Auth& auth, BackendService& backend, NotificationInboxDao& dao, RPC_Remote_Service& rpc)
        : auth_(auth), backend_(backend), dao_(dao), rpc_(rpc) {}
    Task<NotificationInboxService*> init() { co_return this; }
    Task<> refresh() { co_return; }
    int unreadCount() const { return unreadCount_; }
    // The cloud's realtime unread count ("NotifyInbox"); the stand-in only shows it.
    void handleRealtimeUnread(qint64 count) {
        unreadCount_ = count < 0 ? 0 : static_cast<int>(count);
        emit unreadCountChanged(unreadCount_);
    }
    static NotificationInboxService& I();

signals:
    void unreadCountChanged(int count);

private:
    Auth& auth_;
    BackendService& backend_;
    NotificationInboxDao& dao_;
    RPC_Remote_Service& rpc_;
    int unreadCount_ = 0;
};

class DeviceInviteService {
public:
    DeviceInviteService(Auth& auth, std::unique_ptr<EventStream> cloudConnected, RPC_Remote_Service& rpc,
                        std::unique_ptr<EventStream> inboxChanged);
    void init() {}
    static DeviceInviteService& I();

private:
    Auth& auth_;
    std::unique_ptr<EventStream> cloudConnected_;
    RPC_Remote_Service& rpc_;
    std::unique_ptr<EventStream> inboxChanged_;
};

class HomeLocationsSyncService {
public:
    HomeLocationsSyncService(Auth& auth, BackendService& backend, HomeLocationsPrefsDao& prefs)
        : auth_(auth), backend_(backend), prefs_(prefs) {}
    Task<HomeLocationsSyncService*> init() { co_return this; }
    Task<> syncNow() { co_return; }
    static HomeLocationsSyncService& I();

private:
    Auth& auth_;
    BackendService& backend_;
    HomeLocationsPrefsDao& prefs_;
};
