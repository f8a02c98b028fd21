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
