// STAND-IN body until the queue lands: it keeps no claim and publishes only what the test seam gives.

#include "services/pending_enrollment_service.h"

#include "platform/errors.h"
#include "platform/registry.h"
#include "services/cloud_http_client.h"

#include <optional>

QString toString(EnrollmentSetupState state) {
    static const char* const names[] = {"waiting", "checking", "added", "shared", "otherOwner", "notRegistered", "failed", "expired"};
    return QStringLiteral("EnrollmentSetupState.") + QLatin1String(names[static_cast<int>(state)]);
}

bool isRetryableEnrollmentFailure(std::exception_ptr failure) {
    std::optional<int> code;
    try {
        std::rethrow_exception(failure);
    } catch (const HttpError& error) {
        switch (error.kind) {
        case HttpErrorKind::connectionTimeout:
        case HttpErrorKind::receiveTimeout:
        case HttpErrorKind::connectionError:
            return true;
        case HttpErrorKind::badResponse:
            if (error.response) code = error.response->status;
            break;
        case HttpErrorKind::cancel:
        case HttpErrorKind::unknown:
            return false;
        }
    } catch (const TimeoutError&) {
        return true;
    } catch (const EnrollmentRpcException& error) {
        code = error.code;
    } catch (...) {
        return false;
    }
    if (!code) return false;
    return *code == 408 || *code == 429 || *code == -32603 || (*code >= 500 && *code <= 599);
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
