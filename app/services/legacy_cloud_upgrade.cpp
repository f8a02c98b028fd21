/*
 * Drives the handshake strictly in sequence, since each call needs what the one before returned:
 * the module's token goes into the cloud's begin call, the challenge message goes to the module
 * for signing, and the challenge id and signature go into the completing call.
 */
#include "services/legacy_cloud_upgrade.h"

#include "services/rpc_remote_service.h"
#include "services/user_model.h"

#include <utility>

namespace detail_legacy_cloud_upgrade {

void requireActive(const std::function<bool()>& runActive) {
    if (!runActive()) throw StateError("Cloud upgrade session ended");
}

}  // namespace detail_legacy_cloud_upgrade

Task<> migrateLegacyCloudDevice(DeviceEnrollmentCredentials credentials, std::function<bool()> runActive,
                                RestService local, QString mid, RPC_Remote_Service& cloud,
                                std::shared_ptr<const UserModel> user) {
    using detail_legacy_cloud_upgrade::requireActive;
    requireActive(runActive);
    const QString legacyToken = co_await local.legacyMigrationToken();
    requireActive(runActive);
    const LegacyMigrationChallenge challenge =
        co_await cloud.beginLegacyMigration(mid, credentials.claimCode, legacyToken, credentials.publicKey, user);
    requireActive(runActive);
    const QString signature = co_await local.signLegacyMigration(challenge.message);
    requireActive(runActive);
    co_await cloud.completeLegacyMigration(mid, challenge.challengeId, user, signature);
    // A run that ended during the last call still gets StateError, although the cloud has
    // completed the move.
    requireActive(runActive);
}
