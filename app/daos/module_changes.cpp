/*
 * Collects written module ids in two process-wide sets, one for all writes and one for those made
 * through note, which take empties together. No lock guards them.
 */
#include "daos/module_changes.h"

#include <utility>

namespace detail_module_changes {

QSet<QString>& noted() {
    static QSet<QString> mids;
    return mids;
}

QSet<QString>& records() {
    static QSet<QString> mids;
    return mids;
}

}  // namespace detail_module_changes

void ModuleChanges::note(const QString& mid) {
    if (mid.isEmpty()) return;
    detail_module_changes::noted().insert(mid);
    detail_module_changes::records().insert(mid);
}

void ModuleChanges::noteState(const QString& mid) {
    if (!mid.isEmpty()) detail_module_changes::noted().insert(mid);
}

ModuleChanges::Noted ModuleChanges::take() {
    Noted taken{std::exchange(detail_module_changes::noted(), {}), {}};
    const QSet<QString> records = std::exchange(detail_module_changes::records(), {});
    // With a from noteState and b from both methods, only a remains.
    taken.stateOnly = taken.mids - records;
    return taken;
}
