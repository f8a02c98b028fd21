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

PendingEnrollmentService::PendingEnrollmentService(Auth& auth, std::unique_ptr<EventStream> cloudConnected,
                                                   std::function<bool()> remoteAllowed, RPC_Remote_Service& rpc,
                                                   QString startupServerUrl)
    : auth_(auth),
      cloudConnected_(std::move(cloudConnected)),
      remoteAllowed_(std::move(remoteAllowed)),
      rpc_(rpc),
      startupServerUrl_(std::move(startupServerUrl)) {}

PendingEnrollmentService& PendingEnrollmentService::I() { return Registry::find<PendingEnrollmentService>(); }
