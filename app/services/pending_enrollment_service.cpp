// STAND-IN body until the queue lands: it keeps no claim and publishes only what the test seam gives.

#include "services/pending_enrollment_service.h"

#include "platform/registry.h"

QString toString(EnrollmentSetupState state) {
    static const char* const names[] = {"waiting", "checking", "added", "shared", "otherOwner", "notRegistered", "failed", "expired"};
    return QStringLiteral("EnrollmentSetupState.") + QLatin1String(names[static_cast<int>(state)]);
}

PendingEnrollmentService::PendingEnrollmentService(Auth& auth, std::unique_ptr<EventStream> cloudConnected,
                                                   std::function<bool()> remoteAllowed, RPC_Remote_Service& rpc,
                                                   QString startupServerUrl)
    : auth_(auth),
      cloudConnected_(std::move(cloudConnected)),
      remoteAllowed_(std::move(remoteAllowed)),
      rpc_(rpc),
      startupServerUrl_(std::move(startupServerUrl)) {}

PendingEnrollmentService::~PendingEnrollmentService() = default;

Task<> PendingEnrollmentService::init() { co_return; }

Task<> PendingEnrollmentService::enqueue(QString, QString, QString, std::shared_ptr<const UserModel>) {
    throw StateError("Account setup unavailable");
    co_return;
}

void PendingEnrollmentService::retry() {}

Task<> PendingEnrollmentService::cancel(QString) { co_return; }

Task<> PendingEnrollmentService::clear(bool) {
    setups_.clear();
    emit setupsChanged();
    co_return;
}

void PendingEnrollmentService::onClose() {}

PendingEnrollmentService& PendingEnrollmentService::I() { return Registry::find<PendingEnrollmentService>(); }

void PendingEnrollmentService::testing_publish(QList<EnrollmentSetup> setups, bool storageUnavailable) {
    setups_ = std::move(setups);
    emit setupsChanged();
    setStorageUnavailable(storageUnavailable);
}

void PendingEnrollmentService::setStorageUnavailable(bool unavailable) {
    if (storageUnavailable_ == unavailable) return;
    storageUnavailable_ = unavailable;
    emit storageUnavailableChanged(unavailable);
}
