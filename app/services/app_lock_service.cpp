#include "services/app_lock_service.h"

#include "platform/clock.h"
#include "platform/registry.h"
#include "platform/secure_storage.h"

#include <QString>

#include <utility>

Task<AppLockService*> AppLockService::init() {
    co_await reload();
    co_return this;
}

Task<> AppLockService::reload() {
    // The values are not used on this platform; reading them still makes a keyring failure stop
    // start-up as every other secure-storage failure does.
    const std::optional<QString> pinHash = co_await SecureStorage::read(kPinHashKey);
    if (pinHash) co_await SecureStorage::read(kPinSaltKey);
    setEnabled(false);
    setBiometricsEnabled(false);
    setLocked(false);  // never locked while the lock is off
}

void AppLockService::markBackgrounded() {
    if (suppressed_) return;
    backgroundedAt_ = Clock::I().now();
}

void AppLockService::handleResumed() {
    if (suppressed_) return;
    const std::optional<Instant> since = std::exchange(backgroundedAt_, std::nullopt);
    if (enabled_ && since && Clock::I().now() - *since >= kLockAfter) lockStep();
}

void AppLockService::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    emit enabledChanged(enabled);
}

void AppLockService::setLocked(bool locked) {
    if (locked_ == locked) return;
    locked_ = locked;
    emit lockedChanged(locked);
}

void AppLockService::setBiometricsEnabled(bool enabled) {
    if (biometricsEnabled_ == enabled) return;
    biometricsEnabled_ = enabled;
    emit biometricsEnabledChanged(enabled);
}

AppLockService& AppLockService::I() { return Registry::find<AppLockService>(); }
