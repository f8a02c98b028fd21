/*
 * Runs the sync passes for the signed-in user. Local edits and user changes arm one shared timer,
 * which starts syncNow, and that loops over _syncOnce. A pass pushes or pulls, then gives the
 * reply to the DAO with a fingerprint taken before the request. Nothing is triggered until init
 * has run, and onClose undoes what init connected.
 */
#include "services/home_locations_sync_service.h"

#include "daos/home_locations_prefs_dao.h"
#include "platform/registry.h"
#include "services/auth.h"
#include "services/backend_service.h"
#include "services/demo_mode_service.h"
#include "utils/log_a.h"
#include "utils/refresh_notifier.h"

#include <QPointer>

#include <nlohmann/json.hpp>

#include <exception>

HomeLocationsSyncService::HomeLocationsSyncService(Auth& auth, BackendService& backend, HomeLocationsPrefsDao& dao,
                                                   QObject* parent)
    : QObject(parent), auth_(auth), backend_(backend), dao_(dao) {}

HomeLocationsSyncService::~HomeLocationsSyncService() { timer_.cancel(); }

Task<HomeLocationsSyncService*> HomeLocationsSyncService::init() {
    // The DAO may outlive this service: the callback checks that the service is still there.
    dao_.onLocalChange = [self = QPointer<HomeLocationsSyncService>(this)] {
        if (self) self->scheduleSync();
    };
    userSubscription_ = connect(&auth_, &Auth::userChanges, this, [this] { scheduleSync(true); });
    scheduleSync(true);
    co_return this;
}

void HomeLocationsSyncService::onClose() {
    timer_.cancel();
    disconnect(userSubscription_);
    dao_.onLocalChange = nullptr;
}

void HomeLocationsSyncService::scheduleSync(bool immediate) {
    // Cancelling first makes a burst count once: edits at 0, 300 and 600 ms start one sync at 1400
    // ms.
    timer_.cancel();
    timer_ = Clock::I().after(immediate ? std::chrono::milliseconds(0) : kDebounce, this,
                              [this] { detach(syncNow(), "HomeLocationsSyncService::syncNow"); });
}

Task<> HomeLocationsSyncService::syncNow() {
    if (running_) {
        // This caller returns at once, before the extra pass has run.
        rerun_ = true;
        co_return;
    }
    running_ = true;
    try {
        do {
            // Cleared before the pass, so a request arriving while it is suspended survives until
            // the loop condition.
            rerun_ = false;
            co_await _syncOnce();
        } while (rerun_);
    } catch (...) {
        // Without this reset, every later call would only set rerun_ and no pass would start
        // again.
        running_ = false;
        throw;
    }
    running_ = false;
}

Task<> HomeLocationsSyncService::_syncOnce() {
    const std::optional<QString> userId = auth_.currentUserId();
    if (!userId) co_return;
    const QString user = *userId;
    if (const DemoModeService* demo = Registry::tryFind<DemoModeService>(); demo && demo->isSpecialMode()) co_return;
    const bool pending = dao_.hasPendingSync(user);
    std::exception_ptr failure;
    try {
        const HomeLocationsPrefs prefs = dao_.getForUser(user);
        // Taken from the same copy that is sent, so an edit made during the request shows up as a
        // difference.
        const QString fingerprint = HomeLocationsPrefsDao::syncedFingerprint(prefs);
        UserLocationsSettingsResponse reply;
        if (pending) reply = co_await backend_.putUserLocationSettings(prefs.toSyncedMap());
        else reply = co_await backend_.getUserLocationSettings();
        const std::optional<bool> applied =
            co_await dao_.applySyncedSettingsIfUnchanged(user, reply.settings, fingerprint, pending);
        // No value means the reply was not applied, so another pass starts from the current local
        // copy.
        if (!applied) rerun_ = true;
        else _notifyIfCurrent(user, *applied);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) co_return;
    LogA::w(QStringLiteral("Location settings sync deferred: ") + describeError(failure).text);
    // A failed pull arms no timer; a later edit or user change starts the next pass.
    if (pending) {
        timer_.cancel();
        timer_ = Clock::I().after(kRetry, this, [this] { detach(syncNow(), "HomeLocationsSyncService::syncNow"); });
    }
}

void HomeLocationsSyncService::_notifyIfCurrent(const QString& userId, bool changed) {
    // The user may have changed while the request ran.
    if (changed && auth_.currentUserId() == userId) RefreshNotifier::notify();
}
