#pragma once

// The queue of device claims that wait to be made in the cloud account: a module paired on the LAN
// whose 10-character claim code the app holds for an hour and claims as soon as it can. Screens draw
// the pending-claim panel from `setups()` and `storageUnavailable()`; they call `retry` and `cancel`.

#include "platform/event_stream.h"
#include "platform/task.h"
#include "services/auth.h"
#include "services/rpc_remote_service.h"

#include <QList>
#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <memory>

// Waiting and checking are open; the others are final.
enum class EnrollmentSetupState { waiting, checking, added, shared, otherOwner, notRegistered, failed, expired };

// "EnrollmentSetupState.waiting", ...
QString toString(EnrollmentSetupState state);

// Whether a failed claim, enrollment or account-setup call is worth trying again: time-outs,
// connection errors, and the codes 408, 429, -32603 and 500-599 of an HTTP reply or a cloud error.
bool isRetryableEnrollmentFailure(std::exception_ptr failure);

// One entry of the published list.
struct EnrollmentSetup {
    QString mid;
    QString name;
    EnrollmentSetupState state = EnrollmentSetupState::waiting;
    bool operator==(const EnrollmentSetup&) const = default;
};

class PendingEnrollmentService : public QObject {
    Q_OBJECT

public:
    PendingEnrollmentService(Auth& auth, std::unique_ptr<EventStream> cloudConnected, std::function<bool()> remoteAllowed,
                             RPC_Remote_Service& rpc, QString startupServerUrl);
    ~PendingEnrollmentService() override;

    Task<> init();
    // Queues a claim for the module; fails when the queue cannot take it (see the implementation).
    Task<> enqueue(QString claimCode, QString mid, QString name, std::shared_ptr<const UserModel> user);
    // Makes every waiting entry due now.
    void retry();
    // Drops the module's entry (also a finished one) and its claim.
    Task<> cancel(QString mid);
    // Drops everything; `signingOut` blocks the queue until the account changes.
    Task<> clear(bool signingOut = false);
    void onClose();

    // One entry per queued module, in insertion order, final states included.
    const QList<EnrollmentSetup>& setups() const { return setups_; }
    // True after the last access to secure storage failed.
    bool storageUnavailable() const { return storageUnavailable_; }

    bool remoteAllowed() const { return remoteAllowed_(); }
    const QString& startupServerUrl() const { return startupServerUrl_; }
    static PendingEnrollmentService& I();

    // Test seam for screens: publishes a list and the storage flag as the queue would.
    void testing_publish(QList<EnrollmentSetup> setups, bool storageUnavailable);

signals:
    void setupsChanged();
    void storageUnavailableChanged(bool unavailable);

private:
    void setStorageUnavailable(bool unavailable);

    Auth& auth_;
    std::unique_ptr<EventStream> cloudConnected_;
    std::function<bool()> remoteAllowed_;
    RPC_Remote_Service& rpc_;
    QString startupServerUrl_;
    QList<EnrollmentSetup> setups_;
    bool storageUnavailable_ = false;
};
