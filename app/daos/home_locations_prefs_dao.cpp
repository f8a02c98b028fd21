#include "daos/home_locations_prefs_dao.h"

#include "platform/json_read.h"
#include "platform/preference_container.h"
#include "platform/registry.h"
#include "utils/log_a.h"

#include <nlohmann/json.hpp>

HomeLocationsPrefsDao::HomeLocationsPrefsDao(PreferenceContainer& prefs, UserIdProvider userIdProvider)
    : userIdProvider(std::move(userIdProvider)), prefs_(prefs) {}

std::optional<QString> HomeLocationsPrefsDao::currentUserId() const {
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
    return stored && stored->is_boolean() && stored->get<bool>();
}

Task<> HomeLocationsPrefsDao::set(HomeLocationsPrefs prefs) {
    const std::optional<QString> userId = currentUserId();
    if (!userId) co_return;
    const HomeLocationsPrefs old = getForUser(*userId);
    const HomeLocationsPrefs next = prefs.normalized();
    const bool syncedChanged = !sameFingerprint(syncedFingerprint(old), syncedFingerprint(next));
    // Both values change in memory before the first wait, so no reader sees the new preferences
    // without their pending flag.
    Task<> written = prefs_.write(prefsKey(*userId), next.toMap());
    if (!syncedChanged) {
        co_await std::move(written);
        co_return;
    }
    Task<> flagged = prefs_.write(pendingKey(*userId), Json(true));
    co_await std::move(written);
    co_await std::move(flagged);
    if (onLocalChange) onLocalChange();
}

Task<> HomeLocationsPrefsDao::removeDevice(QString mid) { co_await set(get().removeModule(mid)); }

Task<std::optional<bool>> HomeLocationsPrefsDao::applySyncedSettingsIfUnchanged(QString userId, Json syncedMap,
                                                                              QString expectedFingerprint,
                                                                              bool expectedPending) {
    const HomeLocationsPrefs stored = getForUser(userId);
    if (!sameFingerprint(syncedFingerprint(stored), expectedFingerprint) || hasPendingSync(userId) != expectedPending)
        co_return std::nullopt;
    const HomeLocationsPrefs next = stored.withSyncedMap(syncedMap);
    const Json storedMap = stored.toMap();
    const Json nextMap = next.toMap();
    const bool changed = printJson(storedMap) != printJson(nextMap);
    Task<> written = prefs_.write(prefsKey(userId), nextMap);
    Task<> cleared = prefs_.write(pendingKey(userId), Json(false));
    co_await std::move(written);
    co_await std::move(cleared);
    co_return changed;
}

QString HomeLocationsPrefsDao::syncedFingerprint(const HomeLocationsPrefs& prefs) {
    return QString::fromUtf8(printJson(prefs.normalized().toSyncedMap()));
}

bool HomeLocationsPrefsDao::sameFingerprint(const QString& a, const QString& b) {
    if (a == b) return true;
    try {
        return sameJson(parseJson(a.toUtf8()), parseJson(b.toUtf8()), NumberMatch::byValueAndKind);
    } catch (const FormatError&) {
        return false;  // a fingerprint that is no JSON text matches only itself
    }
}

HomeLocationsPrefsDao& HomeLocationsPrefsDao::I() { return Registry::find<HomeLocationsPrefsDao>(); }
