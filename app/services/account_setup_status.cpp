/*
 * Turns the cloud's status reply into either a migration state, when its status is one of three
 * known words, or an enrollment status.
 */
#include "services/account_setup_status.h"

#include <nlohmann/json.hpp>

#include <utility>

AccountSetupStatus AccountSetupStatus::fromJson(const Json& params) {
    static const std::pair<const char*, LegacyMigrationState> migrations[] = {
        {"migration_required", LegacyMigrationState::required},
        {"migration_owner_required", LegacyMigrationState::ownerRequired},
        {"migration_unavailable", LegacyMigrationState::unavailable}};
    if (params.is_object()) {
        const auto status = params.find("status");
        if (status != params.end() && status->is_string())
            for (const auto& [wire, state] : migrations)
                if (status->get<std::string>() == wire) return {std::nullopt, state};
    }
    // A reply that is no object, or has no text as status, is also left to this parser.
    return {ModuleEnrollmentStatus::fromJson(params), std::nullopt};
}
