/*
 * Keeps one preferences record and one pending flag per user in the preference container. Local
 * edits go through update, which takes the lock, reads the stored record, applies the change and
 * hands the normalised result to _write; set and removeDevice only supply the change. Cloud copies
 * come in through applySyncedSettingsIfUnchanged, which takes the same lock and compares the
 * record and flag with what its caller saw earlier. The read methods take no lock, so they can see
 * values whose write to the file is still running.
 */
#include "daos/home_locations_prefs_dao.h"

#include "platform/errors.h"
#include "platform/json_read.h"
#include "platform/preference_container.h"
#include "platform/registry.h"
#include "utils/log_a.h"

#include <nlohmann/json.hpp>

HomeLocationsPrefsDao::HomeLocationsPrefsDao(PreferenceContainer& prefs, UserIdProvider userIdProvider)
    : userIdProvider(std::move(userIdProvider)), prefs_(prefs) {}

std::optional<QString> HomeLocationsPrefsDao::currentUserId() const {
    // An unset provider counts as no user; calling an empty std::function would throw
    // std::bad_function_call.
    const std::optional<QString> id = userIdProvider ? userIdProvider() : std::nullopt;
    if (!id || id->isEmpty()) return std::nullopt;
    return id;
}

QString HomeLocationsPrefsDao::prefsKey(const QString& userId) {
    return QStringLiteral("home_locations_prefs_v2.") + userId;
}

QString HomeLocationsPrefsDao::pendingKey(const QString& userId) {
    return QStringLiteral("home_locations_sync_pending_v1.") + userId;
}

HomeLocationsPrefs HomeLocationsPrefsDao::getForUser(const QString& userId) const {
    const std::optional<Json> stored = prefs_.read(prefsKey(userId));
    if (!stored || !stored->is_object()) return HomeLocationsPrefs();
    return HomeLocationsPrefs::fromMap(*stored);
}

HomeLocationsPrefs HomeLocationsPrefsDao::get() const {
    const std::optional<QString> userId = currentUserId();
    return userId ? getForUser(*userId) : HomeLocationsPrefs();
}

bool HomeLocationsPrefsDao::hasPendingSync(const QString& userId) const {
    const std::optional<Json> stored = prefs_.read(pendingKey(userId));
    // get<bool>() throws on a value of another kind, so the kind is tested first and anything but
    // a stored true reads as not pending.
    return stored && stored->is_boolean() && stored->get<bool>();
}

Task<> HomeLocationsPrefsDao::set(HomeLocationsPrefs prefs) {
    Change whole = [prefs = std::move(prefs)](const HomeLocationsPrefs&) { return prefs; };
    const std::optional<HomeLocationsPrefs> stored = co_await update(std::move(whole));
    Q_UNUSED(stored);
}

Task<std::optional<HomeLocationsPrefs>> HomeLocationsPrefsDao::update(Change change) {
    // The guard lives until the coroutine ends, so the lock is held across the whole of _write,
    // including its call of onLocalChange. The user is looked up after the wait for the lock: an
    // edit that queued goes to whoever is current when its turn comes.
    AsyncLock::Guard guard = co_await lock_.lock();
    const std::optional<QString> userId = currentUserId();
    if (!userId) co_return std::nullopt;
    const HomeLocationsPrefs next = change(getForUser(*userId)).normalized();
    co_await _write(*userId, next);
    co_return next;
}

// Runs under the lock taken by update. Without it another writer could store a value between the
// reads of the previous values and a restore, and the restore would undo that writer's change.
Task<> HomeLocationsPrefsDao::_write(QString userId, HomeLocationsPrefs next) {
    const QString key = prefsKey(userId);
    const QString flagKey = pendingKey(userId);
    const std::optional<Json> previous = prefs_.read(key);
    const std::optional<Json> previousFlag = prefs_.read(flagKey);
    // Compared before the first write, because afterwards getForUser would already give the new
    // record. A change outside the synchronised part leaves the flag as it is, so a flag raised by
    // an earlier edit stays raised.
    const bool syncedChanged = !sameFingerprint(syncedFingerprint(getForUser(userId)), syncedFingerprint(next));
    std::exception_ptr failure;
    try {
        // Both values change in memory before the first wait, so no reader sees the new preferences
        // without their pending flag.
        Task<> written = prefs_.write(key, next.toMap());
        std::optional<Task<>> flagged;
        if (syncedChanged) flagged.emplace(prefs_.write(flagKey, Json(true)));
        co_await std::move(written);
        if (flagged) co_await std::move(*flagged);
    } catch (const StorageError&) {
        // co_await is not allowed inside a catch handler, so the exception is kept here and the
        // restoring is done after the block.
        failure = std::current_exception();
    }
    if (failure) {
        // The container keeps a change in memory whose write failed: put back what the file still
        // holds, so readers (and the sync) see the stored record, not one that was never saved.
        co_await _restore(key, previous);
        co_await _restore(flagKey, previousFlag);
        // The caller gets the original error, and onLocalChange is not reached for an edit that
        // was not stored.
        std::rethrow_exception(failure);
    }
    if (syncedChanged && onLocalChange) onLocalChange();
}

Task<> HomeLocationsPrefsDao::_restore(QString key, std::optional<Json> value) {
    try {
        // No previous value means the key did not exist, so it is removed again rather than
        // written as null.
        if (value)
            co_await prefs_.write(key, std::move(*value));
        else
            co_await prefs_.remove(key);
    } catch (const StorageError&) {
        // the same fault again: the memory is back all the same
    }
}

Task<> HomeLocationsPrefsDao::removeDevice(QString mid) {
    Change removed = [mid](const HomeLocationsPrefs& prefs) { return prefs.removeModule(mid); };
    const std::optional<HomeLocationsPrefs> stored = co_await update(std::move(removed));
    Q_UNUSED(stored);
}

// Works on the user passed in, not on the current one, so a cloud answer still goes to the record
// it was asked for when another user has signed in meanwhile.
Task<std::optional<bool>> HomeLocationsPrefsDao::applySyncedSettingsIfUnchanged(QString userId, Json syncedMap,
                                                                              QString expectedFingerprint,
                                                                              bool expectedPending) {
    // The same lock as local edits: a cloud copy is never taken between an edit's read and its write.
    AsyncLock::Guard guard = co_await lock_.lock();
    const HomeLocationsPrefs stored = getForUser(userId);
    // The flag is compared as well because the fingerprint can come back to its old value: edits
    // from A to B and back to A give the same text but leave the flag true, which differs from an
    // expected false.
    if (!sameFingerprint(syncedFingerprint(stored), expectedFingerprint) || hasPendingSync(userId) != expectedPending)
        co_return std::nullopt;
    const HomeLocationsPrefs next = stored.withSyncedMap(syncedMap);
    const Json storedMap = stored.toMap();
    const Json nextMap = next.toMap();
    const bool changed = printJson(storedMap) != printJson(nextMap);
    // Both writes start before the first wait, as in _write. onLocalChange is not called, so
    // taking a cloud copy schedules no sync in turn.
    Task<> written = prefs_.write(prefsKey(userId), nextMap);
    Task<> cleared = prefs_.write(pendingKey(userId), Json(false));
    co_await std::move(written);
    co_await std::move(cleared);
    co_return changed;
}

QString HomeLocationsPrefsDao::syncedFingerprint(const HomeLocationsPrefs& prefs) {
    return QString::fromUtf8(printJson(prefs.normalized().toSyncedMap()));
}

// Equal texts need no parsing. Otherwise {"a":1,"b":2} and {"b":2,"a":1} differ as texts but match
// as JSON.
bool HomeLocationsPrefsDao::sameFingerprint(const QString& a, const QString& b) {
    if (a == b) return true;
    try {
        return sameJson(parseJson(a.toUtf8()), parseJson(b.toUtf8()), NumberMatch::byValueAndKind);
    } catch (const FormatError&) {
        return false;  // a fingerprint that is no JSON text matches only itself
    }
}

HomeLocationsPrefsDao& HomeLocationsPrefsDao::I() { return Registry::find<HomeLocationsPrefsDao>(); }
