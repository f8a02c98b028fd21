/*
 * Holds cloud claims for paired modules in a queue that belongs to one account and works through
 * it in passes, mirroring the open claims to secure storage. enqueue() stores a claim before
 * marking it approved; process() expires, saves and then attempts approved entries one after
 * another, and _schedule() sets the single timer that starts the next pass. The user, the queue or
 * the app state can change during a co_await, so _attempt() re-checks with _current(), which
 * relies on generation_ and on entry identity. Screens read setups_, a copy that _publish()
 * refreshes.
 */
#include "services/pending_enrollment_service.h"

#include "platform/checked_number.h"
#include "platform/errors.h"
#include "platform/scoped_count.h"
#include "platform/json.h"
#include "platform/registry.h"
#include "platform/secure_storage.h"
#include "platform/with_timeout.h"
#include "services/cloud_http_client.h"
#include "services/user_model.h"
#include "services/ws/local_actor_access_policy.h"
#include "utils/log_a.h"
#include "utils/refresh_notifier.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <stdexcept>

using namespace std::chrono_literals;

namespace detail_pending_enrollment_service {

// Limits both sides: enqueue() refuses a new module once this many claims wait, and _readRecord()
// looks at no more than this many stored items.
constexpr int kMaxClaims = 10;
// _readRecord() accepts a stored entry only if its two times lie exactly this far apart. After a
// change to 7200s, entries stored with 3600s would be skipped on loading.
constexpr std::chrono::seconds kLifetime = 3600s;
constexpr std::chrono::seconds kStorageRetry = 30s;
// Indexed by the number of earlier retryable failures. _attempt() clamps that index to 0..4, so
// the clamp has to change along with the length of this table.
constexpr std::chrono::seconds kBackoff[] = {15s, 30s, 60s, 120s, 300s};

const QString kStorageWarning = QStringLiteral("Pending device setup storage unavailable");

// Gives the trimmed user id, or nothing for a missing user, a missing id or a blank one, so
// callers need a single check before they compare or store it.
std::optional<QString> accountId(const std::shared_ptr<const UserModel>& user) {
    if (!user || !user->uid) return std::nullopt;
    const QString id = user->uid->trimmed();
    if (id.isEmpty()) return std::nullopt;
    return id;
}

// A renewed token or a changed profile gives a new user object for the same account; the queue
// belongs to the account, so two objects of one user id count as the same.
bool sameAccount(const std::shared_ptr<const UserModel>& a, const std::shared_ptr<const UserModel>& b) {
    // Two missing users are not the same account. Callers rely on this: a true result also means
    // that both pointers can be dereferenced.
    if (!a || !b) return false;
    if (a == b) return true;
    const std::optional<QString> id = accountId(a);
    // The test of id comes first because two empty optionals compare equal; without it, two users
    // lacking an id would pass as one account.
    return id && id == accountId(b);
}

std::optional<Instant> readTime(const Json& value) {
    // A value that is not a string, such as the null given for a missing key, is handed to the
    // parser as its JSON text, so parseIso() alone decides what counts as a time.
    const std::string text = value.is_string() ? value.get<std::string>() : printJson(value).toStdString();
    return Instant::parseIso(QString::fromStdString(text));
}

std::chrono::milliseconds delayUntil(Instant due, Instant now) {
    if (due <= now) return 0ms;
    const qint64 micros = (due - now).count();
    // Rounds up to whole milliseconds: 1500 µs gives (1500 + 999) / 1000 = 2 ms. Rounded down to 1
    // ms, the timer could start a pass before the entry is due, and that pass would skip it.
    return std::chrono::milliseconds((micros + 999) / 1000);
}

}  // namespace detail_pending_enrollment_service

QString toString(EnrollmentSetupState state) {
    // Indexed by the enum's value, so the names must stay in the order of EnrollmentSetupState,
    // and a new state needs its name at the same position.
    static const char* const names[] = {"waiting", "checking", "added", "shared", "otherOwner", "notRegistered", "failed", "expired"};
    return QStringLiteral("EnrollmentSetupState.") + QLatin1String(names[static_cast<int>(state)]);
}

// Rethrows the failure to sort it by type, so the pointer must not be null. HTTP replies and cloud
// errors only leave their code here and share the range check at the end.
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
    // A bad response that carries no reply has no code to judge and counts as final.
    if (!code) return false;
    // For example, 429 and 503 are tried again, while 404 makes _attempt() end the entry as failed
    // and drop its claim.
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

PendingEnrollmentService::~PendingEnrollmentService() {
    timer_.cancel();
    _cancelAllRequests();
}

PendingEnrollmentService& PendingEnrollmentService::I() { return Registry::find<PendingEnrollmentService>(); }

// --- lifecycle ---

Task<> PendingEnrollmentService::init() {
    const ScopedCount activity(activeTasks_);  // for busy()
    // The user and the foreground state are taken before anything is awaited, because _loadOnce()
    // matches the stored record against user_ and the first pass depends on foreground_.
    user_ = auth_.currentUser();
    foreground_ = appInForeground();
    observingLifecycle_ = true;
    userSubscription_ = connect(&auth_, &Auth::userChanges, this,
                                [this](std::shared_ptr<const UserModel> user) { _userChanged(std::move(user)); });
    if (cloudConnected_) reconnectSubscription_ = connect(cloudConnected_.get(), &EventStream::event, this, [this] { retry(); });
    co_await _load();
    retry();
}

void PendingEnrollmentService::_userChanged(std::shared_ptr<const UserModel> user) {
    // Pointer equality also covers two null users, which sameAccount() would report as different
    // and which would otherwise clear the queue.
    if (user == user_ || closed_) return;
    if (detail_pending_enrollment_service::sameAccount(user, user_)) {
        // Token renewal or a profile change: the same account goes on with its queue and the new session.
        user_ = std::move(user);
        return;
    }
    // A different account, or none, lifts the block that clear(true) set. The old account's claims
    // are then dropped from memory and storage, so they are never claimed for the next user.
    signedOutBlocked_ = false;
    user_ = std::move(user);
    detach(clear(), "PendingEnrollmentService::clear");
}

void PendingEnrollmentService::didChangeAppLifecycleState(AppLifecycleState state) {
    // False before init() and after onClose(), so lifecycle events outside that span neither start
    // a pass nor set the timer.
    if (!observingLifecycle_) return;
    // Set before the requests are cancelled: _current() is then already false when _attempt() sees
    // the cancelled call, so the call does not count as a failure.
    foreground_ = state == AppLifecycleState::resumed;
    if (foreground_) {
        retry();
        return;
    }
    // The interrupted entries go back to waiting without using up a back-off step.
    _cancelAllRequests();
    _schedule();
}

void PendingEnrollmentService::onClose() {
    // Set before the requests are cancelled, so an attempt that ends because of it changes no
    // result and sets no timer. _save() starts no write once this is set, which leaves the stored
    // record for the next start.
    closed_ = true;
    ++generation_;
    timer_.cancel();
    disconnect(userSubscription_);
    disconnect(reconnectSubscription_);
    _cancelAllRequests();
    observingLifecycle_ = false;
}

// --- storage ---

Task<> PendingEnrollmentService::_load() {
    if (loaded_ || closed_) co_return;
    // The run is taken before the wait, so the starting function is gone by then.
    Task<> loading = loading_.run([this] { return _loadOnce(); });
    co_await std::move(loading);
}

Task<> PendingEnrollmentService::_loadOnce() {
    using namespace detail_pending_enrollment_service;
    const ScopedCount activity(activeTasks_);  // for busy()
    // Checked again because clear() may have set loaded_ or onClose() may have run since _load()
    // looked.
    if (loaded_ || closed_) co_return;
    const qint64 generation = generation_;
    std::optional<QString> stored;
    bool readFailed = false;
    try {
        stored = co_await withTimeout(SecureStorage::read(kStorageKey), 5s, QStringLiteral("Reading the pending device setups"),
                                      GiveUp::endsByItself("a keyring read, ended by the keyring's own call limit"));
    } catch (...) {
        readFailed = true;
    }
    // clear() raises generation_ while a read is under way, for instance on a change of account.
    // What was read then belongs to a queue already dropped and must not come back.
    if (closed_ || generation != generation_) co_return;
    if (readFailed) {
        // Not loaded: the next pass reads again.
        setStorageUnavailable(true);
        LogA::w(kStorageWarning);
        co_return;
    }
    loaded_ = true;
    // Loses no new claim, because enqueue() waits for the load before it adds an entry.
    entries_.clear();
    // The record is used only with a valid session and remote access allowed. Otherwise entries_
    // stays empty, and the save below removes the record.
    if (stored && user_ && user_->hasValidSession() && remoteAllowed_()) {
        try {
            for (EntryPtr& entry : _readRecord(parseJson(stored->toUtf8()))) _put(std::move(entry));
        } catch (const FormatError&) {
            entries_.clear();  // a malformed record counts as an empty one
        }
    }
    // Also deletes a record that was not used.
    _publish();
    co_await _save();
}

QList<PendingEnrollmentService::EntryPtr> PendingEnrollmentService::_readRecord(const Json& record) const {
    using namespace detail_pending_enrollment_service;
    QList<EntryPtr> read;
    if (!record.is_object()) return read;
    const Json userId = record.value("userId", Json());
    const std::optional<QString> account = accountId(user_);
    // A record of another account is ignored as a whole; so is one made for another server,
    // checked next. The returned list is then empty.
    if (!account || !userId.is_string() || QString::fromStdString(userId.get<std::string>()) != *account) return read;
    const Json serverUrl = record.value("serverUrl", Json());
    if (!serverUrl.is_string() || QString::fromStdString(serverUrl.get<std::string>()) != startupServerUrl_) return read;
    const Json entries = record.value("entries", Json());
    if (!entries.is_array()) return read;
    const Instant now = Clock::I().now();
    const std::size_t count = std::min<std::size_t>(entries.size(), kMaxClaims);
    for (std::size_t i = 0; i < count; ++i) {
        const Json& item = entries[i];
        // Bad items are skipped one by one, so a single damaged entry does not cost the others.
        // Skipped items still use up the kMaxClaims places, since the loop counts positions in the
        // array.
        if (!item.is_object() || item.value("approved", Json()) != Json(true)) continue;
        const Json mid = item.value("mid", Json());
        const Json name = item.value("name", Json());
        const Json claimCode = item.value("claimCode", Json());
        if (!mid.is_string() || mid.get_ref<const std::string&>().empty() || !name.is_string() || !claimCode.is_string()) continue;
        const QString code = QString::fromStdString(claimCode.get<std::string>());
        if (code.size() != 10) continue;
        const std::optional<Instant> createdAt = readTime(item.value("createdAt", Json()));
        const std::optional<Instant> expiresAt = readTime(item.value("expiresAt", Json()));
        // A creation time in the future means the clock was set back since; the age of such a
        // claim cannot be told, so it is not taken over.
        if (!createdAt || !expiresAt || *createdAt > now) continue;
        // Stored times may lie at the two ends of the calendar, where their plain difference overflows.
        const std::optional<qint64> lifetime = checkedSub(expiresAt->micros(), createdAt->micros());
        // checkedSub() gives no value on overflow, and an empty optional differs from the expected
        // 3,600,000,000 µs, so overflow is skipped too. Created at 12:00:00 and expiring at
        // 13:00:00 passes; 13:00:01 does not.
        if (lifetime != std::chrono::microseconds(kLifetime).count()) continue;
        auto entry = std::make_shared<Entry>();
        entry->mid = normalizeAccountModuleId(QString::fromStdString(mid.get<std::string>()));
        if (entry->mid.isEmpty()) continue;
        entry->name = QString::fromStdString(name.get<std::string>());
        entry->claimCode = code;
        entry->createdAt = *createdAt;
        entry->expiresAt = *expiresAt;
        entry->approved = true;
        // An entry that ran out while the app was closed is kept without its claim code, so the
        // list can still show it as expired.
        if (*expiresAt <= now) {
            entry->claimCode.reset();
            entry->state = EnrollmentSetupState::expired;
        }
        read.append(std::move(entry));
    }
    return read;
}

// Builds the stored form from the live queue, or null when no claim is open. Finished entries are
// left out, so they do not reappear after a restart.
Json PendingEnrollmentService::_record() const {
    using namespace detail_pending_enrollment_service;
    Json entries = Json::array();
    for (const EntryPtr& entry : entries_) {
        if (!entry->claimCode) continue;
        Json item = Json::object();
        item["mid"] = entry->mid;
        item["name"] = entry->name;
        item["claimCode"] = *entry->claimCode;
        // Written as true even while the entry's own flag is still false: enqueue() sets that flag
        // only after this write succeeded, so an entry that can be read back was indeed stored.
        item["approved"] = true;
        item["createdAt"] = entry->createdAt.toIsoUtc();
        item["expiresAt"] = entry->expiresAt.toIsoUtc();
        entries.push_back(std::move(item));
    }
    if (entries.empty()) return Json();
    Json record = Json::object();
    const std::optional<QString> account = accountId(user_);
    record["userId"] = account ? Json(*account) : Json();
    record["serverUrl"] = startupServerUrl_;
    record["entries"] = std::move(entries);
    return record;
}

Task<bool> PendingEnrollmentService::_save() {
    const ScopedCount activity(activeTasks_);  // for busy()
    bool saved = true;
    {
        // The chain: writes reach the keyring one after another, in the order they were asked for,
        // each with the queue as it is when its turn comes. A failed write does not stop later ones.
        AsyncLock::Guard turn = co_await saveChain_.lock();
        if (!closed_) {
            try {
                const Json record = _record();
                // An empty queue removes the key altogether, so neither a claim code nor the user
                // id stays behind.
                if (record.is_null())
                    co_await SecureStorage::remove(kStorageKey);
                else
                    co_await SecureStorage::write(kStorageKey, QString::fromUtf8(printJson(record)));
            } catch (...) {
                saved = false;
            }
        }
    }
    if (saved) {
        setStorageUnavailable(false);
        co_return true;
    }
    setStorageUnavailable(true);
    LogA::w(detail_pending_enrollment_service::kStorageWarning);
    co_return false;
}

void PendingEnrollmentService::_publish() {
    if (closed_) return;
    QList<EnrollmentSetup> setups;
    setups.reserve(static_cast<qsizetype>(entries_.size()));
    for (const EntryPtr& entry : entries_) setups.append(EnrollmentSetup{entry->mid, entry->name, entry->state});
    // Passes publish at several points, often with nothing changed; comparing first spares the
    // screens a signal for an equal list.
    if (setups == setups_) return;
    setups_ = std::move(setups);
    emit setupsChanged();
}

// --- the queue ---

Task<> PendingEnrollmentService::enqueue(QString claimCode, QString mid, QString name, std::shared_ptr<const UserModel> user) {
    using namespace detail_pending_enrollment_service;
    const ScopedCount activity(activeTasks_);  // for busy()
    co_await _load();
    // Checked after the load, since the user may have changed during the wait. The caller's user
    // has to match both the signed-in user and the queue's owner, or the claim could end up under
    // another account.
    if (!loaded_ || closed_ || signedOutBlocked_ || !sameAccount(user, auth_.currentUser()) || !sameAccount(user, user_) ||
        !user->hasValidSession() || !remoteAllowed_())
        throw StateError("Account setup unavailable");
    mid = normalizeAccountModuleId(mid);
    if (mid.isEmpty() || claimCode.size() != 10) throw std::invalid_argument("Invalid enrollment");
    // The limit concerns modules not yet listed; for a listed module _put() replaces the entry in
    // place.
    if (!_find(mid) && _claimsWaiting() >= kMaxClaims) throw StateError("Too many pending setups");

    // Stops a call still running for this module's older claim. Its result is ignored as well,
    // because _put() stores a new object and _current() compares pointers.
    _cancelRequest(mid);
    // Finished entries leave the list when a new claim is queued.
    std::erase_if(entries_, [](const EntryPtr& entry) { return !entry->claimCode; });
    // approved starts out false, so a pass that runs while the save is awaited leaves this entry
    // alone.
    auto entry = std::make_shared<Entry>();
    entry->mid = mid;
    entry->name = name.trimmed().isEmpty() ? mid : name;
    entry->claimCode = claimCode;
    entry->createdAt = Clock::I().now();
    entry->expiresAt = entry->createdAt + kLifetime;
    _put(entry);
    _publish();
    const bool saved = co_await _save();
    if (saved) {
        entry->approved = true;
        retry();
        co_return;
    }
    // Not kept anywhere: a claim that the keyring did not take is not worked on.
    if (_find(mid) == entry) _remove(mid);
    // Code that still holds this pointer, such as the snapshot in process(), now sees an entry
    // without a claim and skips it.
    entry->claimCode.reset();
    _publish();
    // Writes the queue again without the refused entry. The outcome does not matter to the caller,
    // who gets the error either way.
    co_await _save();
    throw StateError("Could not save account setup");
}

Task<> PendingEnrollmentService::cancel(QString mid) {
    const ScopedCount activity(activeTasks_);  // for busy()
    mid = normalizeAccountModuleId(mid);
    _cancelRequest(mid);
    if (EntryPtr entry = _find(mid)) {
        // The claim is cleared before the entry leaves the list, because a running pass may hold
        // the entry in its snapshot and checks the claim code before each attempt.
        entry->claimCode.reset();
        _remove(mid);
    }
    _publish();
    co_await _save();
    _schedule();
}

Task<> PendingEnrollmentService::clear(bool signingOut) {
    const ScopedCount activity(activeTasks_);  // for busy()
    if (signingOut) signedOutBlocked_ = true;
    // Makes a read or an attempt that is now suspended discard its result when it resumes.
    ++generation_;
    timer_.cancel();
    _cancelAllRequests();
    for (const EntryPtr& entry : entries_) entry->claimCode.reset();
    entries_.clear();
    // The empty queue is now the true state. Left false, a later _load() could read the dropped
    // claims back if removing the record fails.
    loaded_ = true;
    _publish();
    co_await _save();
    _schedule();
}

void PendingEnrollmentService::retry() {
    if (closed_) return;
    // Only the waiting time is dropped. The attempts count stays, so after two failures another
    // one still waits 60 s rather than 15 s.
    for (const EntryPtr& entry : entries_) entry->nextAttemptAt.reset();
    if (running_) {
        // The running pass may already be past entries that were just made due, so process()
        // starts another pass when it ends.
        runAgain_ = true;
        return;
    }
    timer_.cancel();
    detach(process(), "PendingEnrollmentService::process");
}

Task<> PendingEnrollmentService::process() {
    if (running_ || closed_) co_return;
    const ScopedCount activity(activeTasks_);  // for busy()
    // Set before the first co_await, so a second call returns at once and two passes never work on
    // the queue together.
    running_ = true;
    try {
        co_await _load();
        if (loaded_ && !closed_) {
            const Instant now = Clock::I().now();
            for (const EntryPtr& entry : entries_) {
                // An entry also expires when the clock now stands before its creation time, as its
                // remaining life can no longer be measured.
                if (!entry->claimCode || (now < entry->expiresAt && entry->createdAt <= now)) continue;
                _cancelRequest(entry->mid);
                entry->claimCode.reset();
                entry->state = EnrollmentSetupState::expired;
            }
            _publish();
            // Saved before any cloud call, so expired codes leave the storage first. If the save
            // fails, this pass makes no calls and _schedule() tries again after kStorageRetry.
            const bool saved = co_await _save();
            if (saved && foreground_) {
                const std::shared_ptr<const UserModel> user = auth_.currentUser();
                if (!_accountUsable(user)) {
                    co_await clear();
                } else {
                    // A copy, because enqueue(), cancel() and clear() can change entries_ while an
                    // attempt is awaited. Holding the pointers keeps removed entries alive until
                    // the loop ends.
                    const std::vector<EntryPtr> snapshot = entries_;
                    for (const EntryPtr& entry : snapshot) {
                        if (!entry->claimCode || !entry->approved) continue;
                        if (entry->nextAttemptAt && *entry->nextAttemptAt > Clock::I().now()) continue;
                        co_await _attempt(entry, user);
                    }
                }
            }
        }
    } catch (...) {
        LogA::w(QStringLiteral("Pending device setup deferred"), describeError(std::current_exception()).text);
    }
    // Reached after a failure too, since the catch above swallows it. It must come before retry(),
    // which would otherwise just set runAgain_ again and start nothing.
    running_ = false;
    if (runAgain_ && !closed_) {
        runAgain_ = false;
        retry();
    } else {
        _schedule();
    }
}

bool PendingEnrollmentService::_accountUsable(const std::shared_ptr<const UserModel>& user) const {
    return !signedOutBlocked_ && user && detail_pending_enrollment_service::sameAccount(user, user_) &&
           user->hasValidSession() && remoteAllowed_();
}

// Tells whether an attempt may still act on its entry: same queue generation, same account with a
// valid session, app in the foreground, and this very object still listed, approved and unexpired.
// _attempt() asks again after each cloud call.
bool PendingEnrollmentService::_current(const EntryPtr& entry, const std::shared_ptr<const UserModel>& user,
                                        qint64 generation) const {
    const std::shared_ptr<const UserModel> current = auth_.currentUser();
    if (closed_ || signedOutBlocked_ || !foreground_ || generation != generation_) return false;
    if (!detail_pending_enrollment_service::sameAccount(current, user) || !current->hasValidSession() || !remoteAllowed_())
        return false;
    const Instant now = Clock::I().now();
    return _find(entry->mid) == entry && entry->claimCode && entry->approved && now < entry->expiresAt &&
           entry->createdAt <= now;
}

Task<> PendingEnrollmentService::_attempt(EntryPtr entry, std::shared_ptr<const UserModel> user) {
    using namespace detail_pending_enrollment_service;
    const qint64 generation = generation_;
    if (!_current(entry, user, generation)) co_return;
    const QString mid = entry->mid;
    const QString claimCode = *entry->claimCode;
    auto token = std::make_shared<CancelToken>();
    // Registered before the call starts, so that _cancelRequest() and _cancelAllRequests() can
    // reach it.
    inFlight_.insert(mid, token);
    entry->state = EnrollmentSetupState::checking;
    _publish();

    try {
        // The request is bound to the session the cloud knows now (a renewed token is a new object).
        const ModuleEnrollmentStatus status =
            co_await rpc_.v1_module_enrollment_status(mid, claimCode, token, auth_.currentUser());
        // The status call may have taken long. Without this check a claim could be sent for an
        // entry cancelled meanwhile or for an account that has signed out.
        if (_current(entry, user, generation)) {
            switch (status.state) {
            case ModuleEnrollmentState::unclaimed:
                co_await rpc_.v1_module_claim(mid, claimCode, token, auth_.currentUser());
                if (_current(entry, user, generation)) _finish(*entry, EnrollmentSetupState::added);
                break;
            case ModuleEnrollmentState::ownedByYou: _finish(*entry, EnrollmentSetupState::added); break;
            case ModuleEnrollmentState::sharedWithYou: _finish(*entry, EnrollmentSetupState::shared); break;
            case ModuleEnrollmentState::ownedByAnother: _finish(*entry, EnrollmentSetupState::otherOwner); break;
            case ModuleEnrollmentState::notRegistered: _finish(*entry, EnrollmentSetupState::notRegistered); break;
            }
        }
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        // A call that was cancelled, or whose entry is no longer current, says nothing about the
        // claim, so it neither fails the entry nor adds to attempts.
        if (_current(entry, user, generation) && !token->isCancelled()) {
            if (isRetryableEnrollmentFailure(failure)) {
                // The first failure (attempts 0) waits 15 s, the second 30 s, the fifth and all
                // later ones 300 s, as the index stops at 4.
                const int step = std::clamp(entry->attempts, 0, 4);
                ++entry->attempts;
                entry->nextAttemptAt = Clock::I().now() + kBackoff[step];
                entry->state = EnrollmentSetupState::waiting;
            } else {
                _finish(*entry, EnrollmentSetupState::failed);
            }
        }
    }

    // Removes the token only if it is still the one this attempt registered under the module id.
    if (inFlight_.value(mid) == token) inFlight_.remove(mid);
    // Still checking here means that the attempt ended without a verdict, for instance when the
    // app left the foreground. The entry goes back to waiting with no delay set, so it is due
    // again at once.
    if (_find(mid) == entry && entry->state == EnrollmentSetupState::checking) entry->state = EnrollmentSetupState::waiting;
    _publish();
    co_await _save();
}

// Dropping the code is what makes a state final: passes, the stored record and _claimsWaiting()
// all go by the code. The entry itself stays listed so its outcome can be shown.
void PendingEnrollmentService::_finish(Entry& entry, EnrollmentSetupState state) {
    entry.claimCode.reset();
    entry.state = state;
    // The account's module lists change with a claimed or shared module.
    if (state == EnrollmentSetupState::added || state == EnrollmentSetupState::shared) RefreshNotifier::notify();
}

// Replaces the timer with one for the earliest moment at which some approved entry needs work.
// With no such entry and working storage, no timer runs.
void PendingEnrollmentService::_schedule() {
    using namespace detail_pending_enrollment_service;
    timer_.cancel();
    if (closed_) return;
    const Instant now = Clock::I().now();
    std::optional<Instant> due;
    for (const EntryPtr& entry : entries_) {
        if (!entry->claimCode || !entry->approved) continue;
        Instant at = entry->expiresAt;
        // In the background the timer serves expiry alone.
        if (foreground_) at = std::min(at, entry->nextAttemptAt.value_or(now));
        if (!due || at < *due) due = at;
    }
    // Overrides the entry times, even earlier ones: a pass makes no cloud calls until a save
    // succeeds, so an entry due now would otherwise restart passes without pause.
    if (storageUnavailable_) due = now + kStorageRetry;
    if (!due) return;
    timer_ = Clock::I().after(delayUntil(*due, now), this, [this] { detach(process(), "PendingEnrollmentService::process"); });
}

// --- entries ---

PendingEnrollmentService::EntryPtr PendingEnrollmentService::_find(const QString& mid) const {
    for (const EntryPtr& entry : entries_)
        if (entry->mid == mid) return entry;
    return nullptr;
}

// Replaces the entry with the same module id or appends a new one, which keeps ids unique, as
// _find() expects. A replaced object fails the identity check in _current().
void PendingEnrollmentService::_put(EntryPtr entry) {
    for (EntryPtr& kept : entries_) {
        if (kept->mid == entry->mid) {
            kept = std::move(entry);  // a module keeps its place in the list
            return;
        }
    }
    entries_.push_back(std::move(entry));
}

void PendingEnrollmentService::_remove(const QString& mid) {
    std::erase_if(entries_, [&mid](const EntryPtr& entry) { return entry->mid == mid; });
}

// Counts entries that still hold a claim code, including one whose first save is not finished.
qsizetype PendingEnrollmentService::_claimsWaiting() const {
    return std::count_if(entries_.begin(), entries_.end(), [](const EntryPtr& entry) { return entry->claimCode.has_value(); });
}

// Only signals the token; _attempt() takes it out of inFlight_ once its call has ended. Without a
// running call the lookup gives null and nothing happens.
void PendingEnrollmentService::_cancelRequest(const QString& mid) {
    if (std::shared_ptr<CancelToken> token = inFlight_.value(mid)) token->cancel();
}

void PendingEnrollmentService::_cancelAllRequests() {
    // Loops over a copy, so the walk does not depend on inFlight_ staying unchanged while tokens
    // are being cancelled.
    const QList<std::shared_ptr<CancelToken>> tokens = inFlight_.values();
    for (const std::shared_ptr<CancelToken>& token : tokens) token->cancel();
}

// --- published state ---

void PendingEnrollmentService::testing_publish(QList<EnrollmentSetup> setups, bool storageUnavailable) {
    // entries_ is left alone, so the next _publish() puts the real queue back in place of this
    // list.
    setups_ = std::move(setups);
    emit setupsChanged();
    setStorageUnavailable(storageUnavailable);
}

void PendingEnrollmentService::setStorageUnavailable(bool unavailable) {
    if (storageUnavailable_ == unavailable) return;
    storageUnavailable_ = unavailable;
    emit storageUnavailableChanged(unavailable);
}
