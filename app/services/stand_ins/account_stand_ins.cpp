#include "services/stand_ins/account_stand_ins.h"

#include "platform/errors.h"
#include "platform/preference_store.h"
#include "platform/registry.h"
#include "platform/secure_storage.h"
#include "services/stand_ins/store_stand_ins.h"
#include "theme/theme_controller.h"
#include "utils/log_a.h"

#include <nlohmann/json.hpp>

namespace detail_account_stand_ins {

// The text form of an id ("_id", else "id"; a number gives its decimal text), trimmed.
QString textOf(const Json& map, const char* key) {
    const auto it = map.find(key);
    if (it == map.end() || it->is_null()) return {};
    if (it->is_string()) return QString::fromStdString(it->get_ref<const std::string&>()).trimmed();
    if (it->is_number_integer()) return QString::fromStdString(it->dump());
    return {};
}

}  // namespace detail_account_stand_ins

Task<AppLockService*> AppLockService::init() {
    pinSet_ = (co_await SecureStorage::read(QStringLiteral("appLock.pinHash"))).has_value();
    if (pinSet_) co_await SecureStorage::read(QStringLiteral("appLock.pinSalt"));
    co_return this;
}

AppLockService& AppLockService::I() { return Registry::find<AppLockService>(); }

Task<DemoModeService*> DemoModeService::init() {
    PreferenceContainer* box = co_await PreferenceStore::I().open(QStringLiteral("demo_mode"));
    const Json mode = box->read(QStringLiteral("app_mode")).value_or(Json());
    mode_ = mode == "demo" ? AppMode::demo : mode == "offline" ? AppMode::offline : AppMode::normal;
    showSampleDevices_ = box->read(QStringLiteral("show_sample_devices")).value_or(Json(false)) == true;
    co_return this;
}

Task<> DemoModeService::restoreSampleDevices() {
    Registry::find<DataDao>();
    Registry::find<StateDao>();
    co_return;
}

DemoModeService& DemoModeService::I() { return Registry::find<DemoModeService>(); }

Task<> Auth::init() {
    using detail_account_stand_ins::textOf;
    const std::optional<QString> stored = co_await SecureStorage::read(QStringLiteral("user"));
    if (!stored) {
        LogA::w(QStringLiteral("Auth NOT logged in"));
        co_return;
    }
    bool decoded = false;
    Json user;
    try {
        user = parseJson(stored->toUtf8());
        decoded = user.is_object();
    } catch (const FormatError&) {
    }
    QString id = decoded ? textOf(user, "_id") : QString();
    if (decoded && id.isEmpty()) id = textOf(user, "id");
    if (!decoded || id.isEmpty() || textOf(user, "token").isEmpty()) {
        co_await SecureStorage::remove(QStringLiteral("user"));
        LogA::w(decoded ? QStringLiteral("Auth cache ignored because it has no valid session")
                        : QStringLiteral("Auth cache ignored because it could not be decoded"));
        co_return;
    }
    userId_ = id;
    emit userChanges();
    co_await ThemeController::to().applyAccountLocale(user.value("locale", Json()));
    LogA::i(QStringLiteral("Auth loaded for ") + id);
}

Auth& Auth::I() { return Registry::find<Auth>(); }

CloudHttpClient& CloudHttpClient::I() { return Registry::find<CloudHttpClient>(); }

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

Task<Json> BackendService::checkAppUpdatePolicy(Json request) {
    Q_UNUSED(request);
    throw AppError("the update policy check is not available in this build");
    co_return Json();
}

BackendService& BackendService::I() { return Registry::find<BackendService>(); }

AppUpdatePolicyService& AppUpdatePolicyService::I() { return Registry::find<AppUpdatePolicyService>(); }

RPC_Remote_Service& RPC_Remote_Service::I() { return Registry::find<RPC_Remote_Service>(); }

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
