#include "daos/module_changes.h"

#include <utility>

namespace detail_module_changes {

QSet<QString>& noted() {
    static QSet<QString> mids;
    return mids;
}

}  // namespace detail_module_changes

void ModuleChanges::note(const QString& mid) {
    if (!mid.isEmpty()) detail_module_changes::noted().insert(mid);
}

QSet<QString> ModuleChanges::take() { return std::exchange(detail_module_changes::noted(), {}); }
