#pragma once

#include "models/home_locations_prefs.h"
#include "platform/async_lock.h"
#include "platform/task.h"

#include <QString>

#include <functional>
#include <optional>

class PreferenceContainer;

// The signed-in user's location preferences, one per user in the default preferences, with the flag
// that says the synchronised part changed here and the cloud has not accepted it yet.
class HomeLocationsPrefsDao {
public:
    using UserIdProvider = std::function<std::optional<QString>()>;

    // `userIdProvider` gives the user the preferences belong to: the app passes the signed-in user's
    // id (Auth::registeredUserId).
    HomeLocationsPrefsDao(PreferenceContainer& prefs, UserIdProvider userIdProvider);

    // Gives the current user's id.
    UserIdProvider userIdProvider;
    // Called after a local change of the synchronised part; the location sync registers its scheduler.
    std::function<void()> onLocalChange;

    // The provider's id; none when it is none or empty.
    std::optional<QString> currentUserId() const;

    // The stored preferences of that user; anything but a stored map gives the defaults.
    HomeLocationsPrefs getForUser(const QString& userId) const;
    // The current user's preferences; the defaults without a user.
    HomeLocationsPrefs get() const;
    // True only when the user's pending flag holds true.
    bool hasPendingSync(const QString& userId) const;

    // One edit of the preferences, made on whatever is stored when its turn comes.
    using Change = std::function<HomeLocationsPrefs(const HomeLocationsPrefs& stored)>;

    // Stores the normalised preferences of the current user (nothing without one); when the
    // synchronised part changed, raises the pending flag and calls onLocalChange. Replaces the whole
    // record: screens use update, so that what reached the store meanwhile survives.
    Task<> set(HomeLocationsPrefs prefs);
    // Applies `change` to the current user's preferences as stored at the moment of the write, under
    // the one lock every writer here takes, and stores the normalised result as set does. A cloud
    // copy taken by the location sync, or a scope chosen on another screen, while a screen had its
    // own copy open is therefore kept. Gives what is stored now; none without a user (nothing is
    // stored). A failed write throws StorageError and leaves the preferences as they were.
    Task<std::optional<HomeLocationsPrefs>> update(Change change);
    Task<> removeDevice(QString mid);

    // Takes a cloud copy of the synchronised part, but only while the stored preferences still have
    // the expected fingerprint and pending flag: gives none and writes nothing when they moved on (a
    // local edit made while the cloud call ran). Otherwise stores the merged preferences, clears the
    // pending flag and tells whether the stored preferences changed.
    Task<std::optional<bool>> applySyncedSettingsIfUnchanged(QString userId, Json syncedMap, QString expectedFingerprint,
                                                             bool expectedPending);

    // The JSON text of the synchronised part of the normalised preferences.
    static QString syncedFingerprint(const HomeLocationsPrefs& prefs);
    // Whether two fingerprints describe the same synchronised part. Compared as JSON (maps as maps):
    // the order in which module assignments happen to be stored is no change, so it never starts a
    // sync of its own.
    static bool sameFingerprint(const QString& a, const QString& b);

    static QString prefsKey(const QString& userId);
    static QString pendingKey(const QString& userId);

    static HomeLocationsPrefsDao& I();

private:
    // Stores `next` for the user; on a failed write the previous values come back in memory.
    Task<> _write(QString userId, HomeLocationsPrefs next);
    // Puts `value` back under `key` in memory (absent: removes it), whether or not the file takes it.
    Task<> _restore(QString key, std::optional<Json> value);

    PreferenceContainer& prefs_;
    AsyncLock lock_;
};
