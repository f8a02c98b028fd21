#pragma once

// What the cloud says about one module and the signed-in account: either the module's enrollment
// status, or that the module is still tied to the legacy cloud and what it takes to move it.

#include "platform/json.h"
#include "services/rpc_remote_service.h"

#include <optional>

enum class LegacyMigrationState { required, ownerRequired, unavailable };

struct AccountSetupStatus {
    // Exactly one of the two is set by fromJson.
    std::optional<ModuleEnrollmentStatus> enrollment;
    std::optional<LegacyMigrationState> migration;

    // Reads the "params" of "module.account_setup_status": the three "migration_…" statuses give a
    // migration state, any other object is an enrollment status (FormatError for an unknown one).
    static AccountSetupStatus fromJson(const Json& params);
};
