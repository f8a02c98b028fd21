/*
 * Runs the account check of one module as a coroutine: credentials, account lookup, a legacy
 * upgrade with a second lookup where needed, then a claim or a settled view. Each run takes a new
 * generation number and goes on after a wait only while that number, the account and the object
 * itself are still current; suspending, disposing or starting another run makes it stale. A
 * failure goes through one place that picks a final view or sets a timer for another run. The free
 * functions read the peer's wait hint and classify errors for that choice.
 */
#include "services/account_setup_controller.h"

#include "platform/errors.h"
#include "services/cloud_http_client.h"
#include "services/rpc_remote_service.h"

#include <QDate>
#include <QDateTime>
#include <QPointer>
#include <QRegularExpression>
#include <QTime>

#include <algorithm>
#include <limits>
#include <utility>

namespace detail_account_setup_controller {


// The longest wait the event loop's timers can hold; a peer asking for more gets this.
constexpr std::chrono::milliseconds kLongestWait{std::numeric_limits<int>::max()};

// The match is exact, letter case included: "Nov" gives 11, "nov" gives none and so makes the
// whole date unreadable.
std::optional<int> monthOf(const QString& name) {
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int i = 0; i < 12; ++i)
        if (name == QLatin1String(months[i])) return i + 1;
    return std::nullopt;
}

// The patterns check digits, not ranges, so a 31 February or an hour of 25 is turned away here, by
// the validity of the date and the time.
std::optional<Instant> utcInstant(int year, const QString& month, int day, int hour, int minute, int second) {
    const std::optional<int> m = monthOf(month);
    if (!m) return std::nullopt;
    const QDate date(year, *m, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid()) return std::nullopt;
    return Instant::fromMillis(QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch());
}

// An HTTP date in any of its three forms: "Sun, 06 Nov 1994 08:49:37 GMT", the older
// "Sunday, 06-Nov-94 08:49:37 GMT" and "Sun Nov  6 08:49:37 1994".
std::optional<Instant> parseHttpDate(const QString& text, Instant now) {
    static const QRegularExpression fixdate(
        QStringLiteral(R"(^[A-Za-z]{3}, (\d{2}) ([A-Za-z]{3}) (\d{4}) (\d{2}):(\d{2}):(\d{2}) GMT\z)"));
    static const QRegularExpression rfc850(
        QStringLiteral(R"(^[A-Za-z]{6,9}, (\d{2})-([A-Za-z]{3})-(\d{2}) (\d{2}):(\d{2}):(\d{2}) GMT\z)"));
    static const QRegularExpression asctime(
        QStringLiteral(R"(^[A-Za-z]{3} ([A-Za-z]{3}) ([ \d]\d) (\d{2}):(\d{2}):(\d{2}) (\d{4})\z)"));
    // Trimming matters for the third form, which pads a one-digit day with a blank: " 6" becomes
    // 6.
    auto number = [](const QRegularExpressionMatch& match, int group) { return match.captured(group).trimmed().toInt(); };
    if (const QRegularExpressionMatch match = fixdate.match(text); match.hasMatch())
        return utcInstant(number(match, 3), match.captured(2), number(match, 1), number(match, 4), number(match, 5),
                          number(match, 6));
    if (const QRegularExpressionMatch match = rfc850.match(text); match.hasMatch()) {
        // A two-digit year more than 50 years ahead means the past century.
        const int currentYear = QDateTime::fromMSecsSinceEpoch(now.millis(), Qt::UTC).date().year();
        // In 2024 the year "94" first becomes 2094, which is past 2074, and so ends as 1994; "30"
        // stays 2030.
        int year = currentYear / 100 * 100 + number(match, 3);
        if (year > currentYear + 50) year -= 100;
        return utcInstant(year, match.captured(2), number(match, 1), number(match, 4), number(match, 5),
                          number(match, 6));
    }
    if (const QRegularExpressionMatch match = asctime.match(text); match.hasMatch())
        return utcInstant(number(match, 6), match.captured(1), number(match, 2), number(match, 3), number(match, 4),
                          number(match, 5));
    return std::nullopt;
}

// The "retry-after" text an error carries, if any.
std::optional<QString> retryAfterText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const HttpError& http) {
        if (!http.response) return std::nullopt;
        const std::optional<QByteArray> value = http.response->header(QByteArrayLiteral("retry-after"));
        if (value) return QString::fromUtf8(*value);
    } catch (const EnrollmentRpcException& rpc) {
        return rpc.retryAfter;
    } catch (...) {
    }
    return std::nullopt;
}

// The module refused a request on its local (plain http) interface with 401: it wants its password.
bool isLocalUnauthorized(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const HttpError& http) {
        if (!http.response || http.response->status != 401) return false;
        // The request is taken from the error, or from the response when the error has none.
        // Without either the scheme is unknown and the answer is false, so a 401 over https never
        // asks for the module's password.
        const std::shared_ptr<HttpRequest> request = http.request ? http.request : http.response->request;
        return request && request->url().scheme() == QLatin1String("http");
    } catch (...) {
    }
    return false;
}

// Looks at enrollment errors alone: an HttpError with status 409 is no conflict here.
bool isConflict(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const EnrollmentRpcException& rpc) {
        return rpc.code == 409;
    } catch (...) {
    }
    return false;
}

}  // namespace detail_account_setup_controller

// The clock is held by reference and must outlive the controller. Every operation except
// onObservation is called without a test for being set, and an empty std::function throws when
// called.
AccountSetupController::AccountSetupController(Operations operations, Clock& clock, QObject* parent)
    : QObject(parent), operations_(std::move(operations)), clock_(clock) {}

AccountSetupController::~AccountSetupController() { _cancelRetryTimer(); }

bool AccountSetupController::_active() const { return !disposed_ && operations_.isCurrent(); }

// False when nothing has settled yet. An answer that is 119 s old is still fresh; at exactly 120 s
// it is not.
bool AccountSetupController::_fresh() const { return settledAt_ && clock_.now() - *settledAt_ < kFreshFor; }

// The test a run makes after its waits. The generation catches a suspend, a dispose or a newer
// run; isCurrent catches a change of account, which does not touch the generation.
bool AccountSetupController::_runCurrent(quint64 generation) const {
    return !disposed_ && operations_.isCurrent() && generation_ == generation;
}

void AccountSetupController::_cancelRetryTimer() {
    if (retryTimer_) retryTimer_->cancel();
    retryTimer_.reset();
}

// A repeated state is not observed again but still emits changed. The observation comes before
// view_ is set, so an observer that asks view() sees the previous state. After dispose the view is
// still updated, without a signal.
void AccountSetupController::_show(AccountSetupViewState state) {
    if (state != view_) _observe(SetupPhase::viewState, outcomeFor(state));
    view_ = state;
    if (!disposed_) emit changed();
}

std::optional<int> AccountSetupController::_codeOf(std::exception_ptr error) {
    if (!error) return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const HttpError& http) {
        if (http.response) return http.response->status;
    } catch (const EnrollmentRpcException& rpc) {
        return rpc.code;
    } catch (...) {
    }
    return std::nullopt;
}

// No error gives no class, while an error of an unlisted type gives unknown, so a recorded failure
// always carries a class.
std::optional<SetupFailure> AccountSetupController::_failureOf(std::exception_ptr error) {
    if (!error) return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const TimeoutError&) {
        return SetupFailure::timeout;
    } catch (const HttpError& http) {
        switch (http.kind) {
        case HttpErrorKind::connectionTimeout:
        case HttpErrorKind::receiveTimeout:
            return SetupFailure::timeout;
        case HttpErrorKind::connectionError:
            return SetupFailure::network;
        default:
            return SetupFailure::http;
        }
    } catch (const EnrollmentRpcException&) {
        return SetupFailure::rpc;
    } catch (const FormatError&) {
        return SetupFailure::invalidResponse;
    } catch (...) {
    }
    return SetupFailure::unknown;
}

void AccountSetupController::_observe(SetupPhase phase, SetupOutcome outcome, std::exception_ptr error) {
    if (!operations_.onObservation) return;
    try {
        operations_.onObservation(AccountSetupObservation{phase, outcome, _codeOf(error), _failureOf(error)});
    } catch (...) {
        // The journal is a diagnostic aid; its trouble never changes the check.
    }
}

// Tries the hint as whole seconds first and as an HTTP date second; text that is neither gives
// none, and the caller keeps its own delay. Zero, negative numbers and past dates give a wait of
// zero.
std::optional<std::chrono::milliseconds> AccountSetupController::_retryAfter(std::exception_ptr error, Instant now) {
    using namespace detail_account_setup_controller;
    const std::optional<QString> hint = retryAfterText(error);
    if (!hint) return std::nullopt;
    const QString text = hint->trimmed();
    static const QRegularExpression integer(QStringLiteral(R"(^[+-]?\d+\z)"));
    if (integer.match(text).hasMatch()) {
        bool ok = false;
        const qlonglong seconds = text.toLongLong(&ok);
        // The text is known to be digits with an optional sign, so a failed conversion means
        // overflow, and the sign tells in which direction.
        if (!ok) return text.startsWith(QLatin1Char('-')) ? std::chrono::milliseconds(0) : kLongestWait;
        if (seconds <= 0) return std::chrono::milliseconds(0);
        // The longest wait is 2147483647 ms, so from 2147483 seconds on the cap is returned.
        // Comparing in seconds comes before the conversion to milliseconds, which could overflow
        // for a huge number.
        if (seconds >= kLongestWait.count() / 1000) return kLongestWait;
        return std::chrono::seconds(seconds);
    }
    const std::optional<Instant> date = parseHttpDate(text, now);
    if (!date) return std::nullopt;
    if (*date <= now) return std::chrono::milliseconds(0);
    return std::min(std::chrono::duration_cast<std::chrono::milliseconds>(*date - now), kLongestWait);
}

AccountSetupViewState AccountSetupController::_settledView(const AccountSetupStatus& status) const {
    // A migration state outranks the enrollment, which is not looked at when one is set.
    if (status.migration) {
        // A migration still required never gets here: the run upgrades or fails first.
        return *status.migration == LegacyMigrationState::ownerRequired ? AccountSetupViewState::ownerRequired
                                                                        : AccountSetupViewState::supportRequired;
    }
    // Called inside the run's try block, so this throw ends up in _fail as a failed account lookup
    // of the class invalidResponse.
    if (!status.enrollment) throw FormatError("Missing account status");
    switch (status.enrollment->state) {
    case ModuleEnrollmentState::ownedByYou:
        return AccountSetupViewState::owned;
    case ModuleEnrollmentState::sharedWithYou:
        return AccountSetupViewState::shared;
    case ModuleEnrollmentState::unclaimed:
        return AccountSetupViewState::unclaimed;
    case ModuleEnrollmentState::ownedByAnother:
        return AccountSetupViewState::otherOwner;
    case ModuleEnrollmentState::notRegistered:
        return AccountSetupViewState::supportRequired;
    }
    return AccountSetupViewState::supportRequired;
}

Task<> AccountSetupController::check(CheckOptions options) {
    if (disposed_) co_return;
    // These conditions hold even with force: a pending claim is left only through showEnrollment,
    // pendingCancelled or another change of the view, not through a check.
    if (!operations_.isCurrent() || running_ || view_ == AccountSetupViewState::pending) co_return;
    if (!options.force && (_fresh() || retryTimer_)) co_return;
    // A check asked for from outside starts the delays again at 3 s; the retry timer calls _run
    // directly and so keeps its place in them.
    retryIndex_ = 0;
    _cancelRetryTimer();
    co_await _run(false, std::move(options.credentials));
}

// Passes no credentials, so the run reads them anew, and looks the module up again before
// claiming: it may have found an owner since the view was shown.
Task<> AccountSetupController::addToAccount() {
    if (!_active() || running_ || view_ != AccountSetupViewState::unclaimed) co_return;
    retryIndex_ = 0;
    co_await _run(true, std::nullopt);
}

Task<> AccountSetupController::_run(bool claimRequested, std::optional<DeviceEnrollmentCredentials> credentials) {
    if (disposed_ || !operations_.isCurrent() || running_) co_return;
    // Tested before a generation is taken, so without a route running_ stays false and an earlier
    // settled time is kept.
    if (!operations_.hasVerifiedLocalRoute()) {
        _show(AccountSetupViewState::localRequired);
        co_return;
    }
    const quint64 generation = ++generation_;
    running_ = true;
    settledAt_.reset();
    _show(AccountSetupViewState::checking);

    // The screen may drop the controller while a step waits.
    const QPointer<AccountSetupController> self(this);
    // Held as a std::function: the migration step takes it, and the coroutine frame keeps no lambda type.
    const std::function<bool()> current = [self, generation] { return self && self->_runCurrent(generation); };
    // Declared outside the try block, so that the failure handling knows which step was under way
    // and whether an upgrade had begun.
    SetupPhase phase = SetupPhase::localIdentity;
    bool upgradeAttempted = false;
    std::exception_ptr failure;
    try {
        _observe(SetupPhase::localIdentity, SetupOutcome::started);
        if (!credentials) {
            DeviceEnrollmentCredentials read = co_await operations_.readCredentials();
            // Every wait is followed by this test before a member is touched, since the object may
            // have been destroyed meanwhile.
            if (!self) co_return;
            credentials = std::move(read);
        }
        if (current()) {
            _observe(SetupPhase::localIdentity, SetupOutcome::succeeded);

            phase = SetupPhase::accountLookup;
            _observe(SetupPhase::accountLookup, SetupOutcome::started);
            AccountSetupStatus status = co_await operations_.lookupStatus(*credentials);
            if (!self) co_return;
            // An ended run skips its remaining steps but does not return early: when the account
            // changed and the generation did not, the code at the bottom must still clear
            // running_, or later checks would be refused.
            bool ended = !current();
            if (!ended) _observe(SetupPhase::accountLookup, SetupOutcome::succeeded);

            if (!ended && status.migration == LegacyMigrationState::required) {
                upgradeAttempted = true;
                _show(AccountSetupViewState::upgrading);
                phase = SetupPhase::cloudUpgrade;
                _observe(SetupPhase::cloudUpgrade, SetupOutcome::started);
                co_await operations_.migrateLegacy(*credentials, current);
                if (!self) co_return;
                ended = !current();
                if (!ended) {
                    _observe(SetupPhase::cloudUpgrade, SetupOutcome::succeeded);
                    phase = SetupPhase::accountLookup;
                    _observe(SetupPhase::accountLookup, SetupOutcome::started);
                    status = co_await operations_.lookupStatus(*credentials);
                    if (!self) co_return;
                    ended = !current();
                    // The upgrade finished but the cloud still asks for it. Thrown as a 409, this
                    // counts as a conflict after an attempted upgrade, which _fail retries instead
                    // of giving up at once.
                    if (!ended && status.migration == LegacyMigrationState::required)
                        throw EnrollmentRpcException(409, std::nullopt);
                    if (!ended) _observe(SetupPhase::accountLookup, SetupOutcome::succeeded);
                }
            }

            // When a claim was asked for but the module is no longer unclaimed, the other branch
            // shows what the lookup found and nothing is queued.
            if (!ended && claimRequested && status.enrollment &&
                status.enrollment->state == ModuleEnrollmentState::unclaimed) {
                phase = SetupPhase::claimRequest;
                _observe(SetupPhase::claimRequest, SetupOutcome::started);
                co_await operations_.queueClaim(*credentials);
                if (!self) co_return;
                if (current()) {
                    _observe(SetupPhase::claimRequest, SetupOutcome::succeeded);
                    _show(AccountSetupViewState::pending);
                    retryIndex_ = 0;
                }
            } else if (!ended) {
                // Worked out before settledAt_ is set, because it can throw: a failed run must not
                // leave a fresh time behind that would block the next check.
                const AccountSetupViewState settled = _settledView(status);
                settledAt_ = clock_.now();
                _show(settled);
                retryIndex_ = 0;
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    // The failure of a stale run is dropped: it neither changes the view nor sets a timer.
    if (failure && current()) _fail(phase, failure, upgradeAttempted, claimRequested, generation);
    // Leaves out isCurrent on purpose of the flag: a run whose account changed still owns running_
    // and clears it, while one overtaken by a newer generation must not clear the newer run's
    // flag.
    if (!disposed_ && generation_ == generation) {
        running_ = false;
        emit changed();
    }
}

// The order of the tests decides the view: a lost local route explains a failure before anything
// else, then a refused password, and only then is a retry considered. Neither of the first two
// sets a timer.
void AccountSetupController::_fail(SetupPhase phase, std::exception_ptr error, bool upgradeAttempted,
                                   bool claimRequested, quint64 generation) {
    using namespace detail_account_setup_controller;
    _observe(phase, SetupOutcome::failed, error);
    const bool retryable = isRetryableEnrollmentFailure(error) || (upgradeAttempted && isConflict(error));
    if (!operations_.hasVerifiedLocalRoute()) {
        _show(AccountSetupViewState::localRequired);
    } else if (isLocalUnauthorized(error)) {
        _show(AccountSetupViewState::locked);
    } else if (retryable && retryIndex_ < static_cast<int>(kRetryDelays.size())) {
        std::chrono::milliseconds delay = kRetryDelays[static_cast<std::size_t>(retryIndex_++)];
        const std::optional<std::chrono::milliseconds> hint = _retryAfter(error, clock_.now());
        // The hint can lengthen the wait but not shorten it: on the first failure a hint of 20 s
        // replaces the 3 s, on the second a hint of 5 s leaves the 10 s. After three retries the
        // next failure is final.
        if (hint && *hint > delay) delay = *hint;
        _show(AccountSetupViewState::retrying);
        _cancelRetryTimer();
        retryTimer_ = clock_.after(delay, this, [this, generation] {
            // The handle goes first, since a set retryTimer_ stands for a scheduled retry and
            // would hold back unforced checks.
            retryTimer_.reset();
            // A retry never claims and always reads the credentials again.
            if (_runCurrent(generation)) detach(_run(false, std::nullopt), "AccountSetupController::retry");
        });
    } else {
        // A failed claim is shown as unavailable even when its error is not retryable;
        // supportRequired is left to plain checks.
        _show(retryable || claimRequested ? AccountSetupViewState::unavailable : AccountSetupViewState::supportRequired);
    }
}

// The waiting run is not interrupted; the raised generation makes it stop at its next test. It
// then no longer clears running_, so that happens here. A settled view and its time are kept, so
// coming back within 120 s needs no new check.
void AccountSetupController::suspend() {
    ++generation_;
    _cancelRetryTimer();
    running_ = false;
    if (view_ == AccountSetupViewState::checking || view_ == AccountSetupViewState::upgrading ||
        view_ == AccountSetupViewState::retrying)
        _show(AccountSetupViewState::unavailable);
}

// Leaving the pending view and dropping the settled time lets the next unforced check run.
void AccountSetupController::pendingCancelled() {
    suspend();
    settledAt_.reset();
    _show(AccountSetupViewState::unavailable);
}

// Suspends first, so that a run still waiting cannot overwrite the state shown here. Only added
// and shared count as fresh answers; after the others no settled time holds back a later check.
void AccountSetupController::showEnrollment(EnrollmentSetupState state) {
    suspend();
    settledAt_.reset();
    switch (state) {
    case EnrollmentSetupState::waiting:
    case EnrollmentSetupState::checking:
        _show(AccountSetupViewState::pending);
        break;
    case EnrollmentSetupState::added:
        settledAt_ = clock_.now();
        _show(AccountSetupViewState::owned);
        break;
    case EnrollmentSetupState::shared:
        settledAt_ = clock_.now();
        _show(AccountSetupViewState::shared);
        break;
    case EnrollmentSetupState::otherOwner:
        _show(AccountSetupViewState::otherOwner);
        break;
    case EnrollmentSetupState::notRegistered:
        _show(AccountSetupViewState::supportRequired);
        break;
    case EnrollmentSetupState::failed:
    case EnrollmentSetupState::expired:
        _show(AccountSetupViewState::unavailable);
        break;
    }
}

// Final, as nothing sets disposed_ back: later checks return at once. Raising the generation stops
// a waiting run at its next test, and the disconnect removes every receiver of changed.
void AccountSetupController::dispose() {
    disposed_ = true;
    ++generation_;
    _cancelRetryTimer();
    disconnect(this, &AccountSetupController::changed, nullptr, nullptr);
}
