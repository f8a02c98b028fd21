/*
 * Reads one preference value into an AppState, with the defaults standing in for an unreadable
 * one.
 */
#include "daos/app_state_dao.h"

#include "platform/errors.h"
#include "platform/preference_container.h"
#include "platform/registry.h"
#include "utils/log_a.h"

#include <nlohmann/json.hpp>

AppState AppStateDao::get() const {
    const std::optional<Json> stored = prefs_.read(QStringLiteral("app_state"));
    try {
        // A stored JSON null counts as nothing stored and gives the defaults without a warning.
        // Exceptions other than FormatError reach the caller.
        return AppState::fromMap(stored && !stored->is_null() ? *stored : Json::object());
    } catch (const FormatError& e) {
        LogA::w(QStringLiteral("[AppStateDao] the stored app state cannot be read (%1); using the defaults")
                    .arg(QString::fromUtf8(e.what())));
        return AppState::fromMap(Json::object());
    }
}

AppStateDao& AppStateDao::I() { return Registry::find<AppStateDao>(); }
