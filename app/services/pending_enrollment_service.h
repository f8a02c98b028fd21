#pragma once

// The queue of device claims that wait to be made in the cloud account: a module paired on the LAN
// whose 10-character claim code the app holds for an hour and claims as soon as it can. Screens draw
// the pending-claim panel from `setups()` and `storageUnavailable()`; they call `retry` and `cancel`.

#include "app_lifecycle.h"
#include "platform/async_lock.h"
#include "platform/clock.h"
#include "platform/event_stream.h"
#include "platform/instant.h"
#include "platform/single_flight.h"
#include "platform/task.h"
#include "services/auth.h"
#include "services/rpc_remote_service.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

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

    // The key of the stored queue in secure storage.
    static inline const QString kStorageKey = QStringLiteral("pending_device_enrollment_v1");

    // Follows the user, the cloud reconnections and the app's lifecycle, reads the stored queue and
    // starts a pass.
    Task<> init();
    // Queues a claim for the module; fails when the queue cannot take it: StateError "Account setup
    // unavailable", std::invalid_argument "Invalid enrollment", StateError "Too many pending setups",
    // StateError "Could not save account setup".
    Task<> enqueue(QString claimCode, QString mid, QString name, std::shared_ptr<const UserModel> user);
    // Makes every waiting entry due now.
    void retry();
    // One pass over the queue: expiry, then one cloud attempt for each entry that is due.
    Task<> process();
    // Cloud calls run only in the foreground; leaving it interrupts the call in flight.
    void didChangeAppLifecycleState(AppLifecycleState state);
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
    // True while one of the service's operations is still running (a test waits for it to end before
    // dropping the service).
    bool busy() const { return activeTasks_ > 0; }

signals:
    void setupsChanged();
    void storageUnavailableChanged(bool unavailable);

private:
    // One queued claim. Held by pointer: "still the entry stored under its module id" is identity.
    struct Entry {
        QString mid;
        QString name;
        std::optional<QString> claimCode;  // none once final or expired; only entries with one are worked on
        Instant createdAt;
        Instant expiresAt;
        EnrollmentSetupState state = EnrollmentSetupState::waiting;
        std::optional<Instant> nextAttemptAt;  // none: due now
        int attempts = 0;                      // retryable failures so far
        bool approved = false;                 // written to secure storage
    };
    using EntryPtr = std::shared_ptr<Entry>;

    Task<> _load();
    Task<> _loadOnce();
    QList<EntryPtr> _readRecord(const Json& record) const;
    Task<bool> _save();
    Json _record() const;
    void _publish();
    bool _current(const EntryPtr& entry, const std::shared_ptr<const UserModel>& user, qint64 generation) const;
    Task<> _attempt(EntryPtr entry, std::shared_ptr<const UserModel> user);
    void _finish(Entry& entry, EnrollmentSetupState state);
    void _schedule();
    void _userChanged(std::shared_ptr<const UserModel> user);
    bool _accountUsable(const std::shared_ptr<const UserModel>& user) const;

    EntryPtr _find(const QString& mid) const;
    void _put(EntryPtr entry);
    void _remove(const QString& mid);
    qsizetype _claimsWaiting() const;
    void _cancelRequest(const QString& mid);
    void _cancelAllRequests();
    void setStorageUnavailable(bool unavailable);

    Auth& auth_;
    std::unique_ptr<EventStream> cloudConnected_;
    std::function<bool()> remoteAllowed_;
    RPC_Remote_Service& rpc_;
    QString startupServerUrl_;
    QList<EnrollmentSetup> setups_;
    bool storageUnavailable_ = false;

    std::vector<EntryPtr> entries_;  // insertion order; one per module id
    QHash<QString, std::shared_ptr<CancelToken>> inFlight_;
    std::shared_ptr<const UserModel> user_;
    ClockTimer timer_;
    qint64 generation_ = 0;
    bool loaded_ = false;
    bool running_ = false;
    bool runAgain_ = false;
    bool foreground_ = true;
    bool closed_ = false;
    bool signedOutBlocked_ = false;
    bool observingLifecycle_ = false;
    AsyncLock saveChain_;  // writes take it in call order
    SingleFlight<> loading_;
    QMetaObject::Connection userSubscription_;
    QMetaObject::Connection reconnectSubscription_;
    int activeTasks_ = 0;
};
