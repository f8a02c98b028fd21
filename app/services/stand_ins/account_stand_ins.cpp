#include "services/stand_ins/account_stand_ins.h"

#include "platform/errors.h"
#include "platform/preference_store.h"
#include "platform/registry.h"
#include "platform/secure_storage.h"
#include "theme/theme_controller.h"
#include "utils/log_a.h"


#include <nlohmann/json.hpp>

Task<AppLockService*> AppLockService::init() {
    pinSet_ = (co_await SecureStorage::read(QStringLiteral("appLock.pinHash"))).has_value();
    if (pinSet_) co_await SecureStorage::read(QStringLiteral("appLock.pinSalt"));
    co_return this;
}

AppLockService& AppLockService::I() { return Registry::find<AppLockService>(); }

const QList<UpdateNotice>& updateNotices() {
    static const QList<UpdateNotice> notices;
    return notices;
}

namespace detail_account_stand_ins {

std::optional<int>& previousBuild() {
    static std::optional<int> build;
    return build;
}

}  // namespace detail_account_stand_ins

Task<> UpdateNotices::init(QString versionText, QList<UpdateNotice> notices) {
    try {
        PreferenceContainer* box = co_await PreferenceStore::I().open(PreferenceStore::kDefault);
        const Json previous = box->read(QStringLiteral("version")).value_or(Json());
        if (previous.is_string()) {
            bool ok = false;
            const int build = QString::fromStdString(previous.get<std::string>()).section(QLatin1Char('+'), 1).toInt(&ok);
            if (ok) detail_account_stand_ins::previousBuild() = build;
        } else {
            Json seen = Json::array();
            for (const UpdateNotice& notice : notices) seen.push_back(notice.id);
            co_await box->write(QStringLiteral("update_notices_seen_v1"), std::move(seen));
        }
        co_await box->write(QStringLiteral("version"), Json(versionText));
    } catch (const std::exception& e) {
        LogA::w(QStringLiteral("Update notices: ") + QString::fromUtf8(e.what()));
    }
}

std::optional<int> UpdateNotices::previousBuild() { return detail_account_stand_ins::previousBuild(); }

AppUpdatePolicyService& AppUpdatePolicyService::I() { return Registry::find<AppUpdatePolicyService>(); }

PendingEnrollmentService::PendingEnrollmentService(Auth& auth, std::unique_ptr<EventStream> cloudConnected,
                                                   std::function<bool()> remoteAllowed, RPC_Remote_Service& rpc,
                                                   QString startupServerUrl)
    : auth_(auth),
      cloudConnected_(std::move(cloudConnected)),
      remoteAllowed_(std::move(remoteAllowed)),
      rpc_(rpc),
      startupServerUrl_(std::move(startupServerUrl)) {}

PendingEnrollmentService& PendingEnrollmentService::I() { return Registry::find<PendingEnrollmentService>(); }

NotificationInboxService& NotificationInboxService::I() { return Registry::find<NotificationInboxService>(); }

DeviceInviteService::DeviceInviteService(Auth& auth, std::unique_ptr<EventStream> cloudConnected, RPC_Remote_Service& rpc,
                                         std::unique_ptr<EventStream> inboxChanged)
    : auth_(auth), cloudConnected_(std::move(cloudConnected)), rpc_(rpc), inboxChanged_(std::move(inboxChanged)) {}

DeviceInviteService& DeviceInviteService::I() { return Registry::find<DeviceInviteService>(); }

HomeLocationsSyncService& HomeLocationsSyncService::I() { return Registry::find<HomeLocationsSyncService>(); }
