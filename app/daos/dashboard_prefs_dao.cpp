/*
 * Keeps the dashboard layout as a single preference value, read and written whole. Removing a
 * device reads the layout, filters the favourites and each room, and writes the result back.
 */
#include "daos/dashboard_prefs_dao.h"

#include "platform/preference_container.h"
#include "platform/registry.h"

#include <nlohmann/json.hpp>

namespace detail_dashboard_prefs_dao {

const QString kKey = QStringLiteral("dashboard_prefs");

// The references that are not of the module `target` (an id already normalised).
QList<DashboardItemRef> withoutModule(const QList<DashboardItemRef>& refs, const QString& target) {
    QList<DashboardItemRef> kept;
    for (const DashboardItemRef& ref : refs) {
        // Only the reference is normalised here, so the caller must pass a normalised target. With
        // target "12", references to "ivra-12" and "12" are both dropped.
        if (DashboardPrefsDao::_normalizeMid(ref.mid) != target) kept.append(ref);
    }
    return kept;
}

}  // namespace detail_dashboard_prefs_dao

DashboardPrefs DashboardPrefsDao::get() const {
    const std::optional<Json> stored = prefs_.read(detail_dashboard_prefs_dao::kKey);
    if (!stored || !stored->is_object()) return DashboardPrefs();
    return DashboardPrefs::fromMap(*stored);
}

Task<> DashboardPrefsDao::set(DashboardPrefs prefs) {
    co_await prefs_.write(detail_dashboard_prefs_dao::kKey, prefs.toMap());
}

Task<> DashboardPrefsDao::removeDevice(QString mid) {
    const QString target = _normalizeMid(mid);
    using detail_dashboard_prefs_dao::withoutModule;
    const DashboardPrefs prefs = get();
    QList<DashboardRoom> rooms;
    for (const DashboardRoom& room : prefs.rooms) rooms.append(room.copyWith({.items = withoutModule(room.items, target)}));
    const DashboardPrefs next = prefs.copyWith({.favorites = withoutModule(prefs.favorites, target), .rooms = rooms});
    // The layout is written back even when no reference matched.
    co_await set(next);
}

QString DashboardPrefsDao::_normalizeMid(const QString& mid) {
    QString normalised = mid;
    const qsizetype at = normalised.indexOf(QLatin1String("ivra-"));
    // Five is the length of "ivra-". Only one occurrence goes: "ivra-ivra-7" becomes "ivra-7", and
    // an id without it stays as it is.
    if (at >= 0) normalised.remove(at, 5);
    return normalised;
}

DashboardPrefsDao& DashboardPrefsDao::I() { return Registry::find<DashboardPrefsDao>(); }
