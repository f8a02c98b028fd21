#pragma once

// The account-setup check of one module, behind the status line of its cloud settings: reads the
// module's enrollment credentials over the verified local route, asks the cloud whether the module
// belongs to the signed-in account, moves a module still tied to the legacy cloud, queues a claim
// when the user asked to add an unclaimed module, and turns the outcome into one view state.
// Transient failures are retried after 3, 10 and 30 s (longer when the peer asks for it); a settled
// answer stays fresh for 120 s. The controller does no input or output itself: the screen hands it
// the operations it needs and redraws on `changed`.

#include "platform/clock.h"
#include "platform/instant.h"
#include "platform/task.h"
#include "services/account_setup_status.h"
#include "services/account_setup_types.h"
#include "services/local_rpc_client.h"
#include "services/pending_enrollment_service.h"

#include <QObject>

#include <array>
#include <chrono>
#include <exception>
#include <functional>
#include <optional>

class AccountSetupController : public QObject {
    Q_OBJECT

public:
    struct Operations {
        // Whether the signed-in user and the cloud base URL are still the ones the screen began with.
        std::function<bool()> isCurrent;
        // Whether the hub has a verified local address for the module.
        std::function<bool()> hasVerifiedLocalRoute;
        std::function<Task<DeviceEnrollmentCredentials>()> readCredentials;
        std::function<Task<AccountSetupStatus>(DeviceEnrollmentCredentials)> lookupStatus;
        // The legacy cloud upgrade; the second argument is the run's current-test, which the upgrade
        // asks between its steps.
        std::function<Task<>(DeviceEnrollmentCredentials, std::function<bool()>)> migrateLegacy;
        std::function<Task<>(DeviceEnrollmentCredentials)> queueClaim;
        // Optional; whatever it throws is ignored.
        std::function<void(const AccountSetupObservation&)> onObservation;
    };

    struct CheckOptions {
        std::optional<DeviceEnrollmentCredentials> credentials;
        bool force = false;
    };

    static constexpr std::array<std::chrono::seconds, 3> kRetryDelays{std::chrono::seconds(3), std::chrono::seconds(10),
                                                                      std::chrono::seconds(30)};
    static constexpr std::chrono::seconds kFreshFor{120};

    explicit AccountSetupController(Operations operations, Clock& clock = Clock::I(), QObject* parent = nullptr);
    ~AccountSetupController() override;

    AccountSetupViewState view() const { return view_; }
    bool running() const { return running_; }

    // Runs the check unless it would be redundant: not while a run runs or a claim is pending, and
    // without `force` not while the last answer is fresh or a retry is scheduled.
    Task<> check(CheckOptions options);
    Task<> check() { return check(CheckOptions()); }
    // For an unclaimed module: runs the check again and queues its claim.
    Task<> addToAccount();
    // Shows the state of this module's pending claim instead of checking.
    void showEnrollment(EnrollmentSetupState state);
    void pendingCancelled();
    // Stops whatever runs: the screen left the foreground, lost the route or went away.
    void suspend();
    void dispose();

    // How long the peer asked us to wait before trying again (a "retry-after" in seconds or as an
    // HTTP date), or none.
    static std::optional<std::chrono::milliseconds> _retryAfter(std::exception_ptr error, Instant now);
    // The code and failure class an error is recorded with.
    static std::optional<int> _codeOf(std::exception_ptr error);
    static std::optional<SetupFailure> _failureOf(std::exception_ptr error);

signals:
    // Every time the view is shown and every time a run ends.
    void changed();

private:
    Task<> _run(bool claimRequested, std::optional<DeviceEnrollmentCredentials> credentials);
    void _fail(SetupPhase phase, std::exception_ptr error, bool upgradeAttempted, bool claimRequested,
               quint64 generation);
    void _show(AccountSetupViewState state);
    void _observe(SetupPhase phase, SetupOutcome outcome, std::exception_ptr error = nullptr);
    bool _active() const;
    bool _fresh() const;
    bool _runCurrent(quint64 generation) const;
    void _cancelRetryTimer();
    AccountSetupViewState _settledView(const AccountSetupStatus& status) const;

    Operations operations_;
    Clock& clock_;
    AccountSetupViewState view_ = AccountSetupViewState::checking;
    std::optional<Instant> settledAt_;
    std::optional<ClockTimer> retryTimer_;
    quint64 generation_ = 0;
    int retryIndex_ = 0;
    bool running_ = false;
    bool disposed_ = false;
};
