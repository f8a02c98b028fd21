// The legacy cloud upgrade between a FakeModule and FakeCloud: the run test before the first step
// and after each ends the upgrade with "Cloud upgrade session ended", leaving the later steps unsent.

#include "account_setup_world.h"

namespace detail_legacy_cloud_upgrade_test {

using namespace account_setup_world;

using LegacyCloudUpgrade = AccountSetupWorld;

TEST_F(LegacyCloudUpgrade, TheRunEndingBetweenStepsStopsTheUpgrade) {
    // How many answers of the run test are true, and which requests were made by then.
    struct Case {
        int activeAnswers;
        qsizetype tokens, begins, signs, completes;
    };
    const Case cases[] = {{0, 0, 0, 0, 0}, {1, 1, 0, 0, 0}, {2, 1, 1, 0, 0}, {3, 1, 1, 1, 0}, {4, 1, 1, 1, 1}};
    qsizetype tokens = 0, begins = 0, signs = 0, completes = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.activeAnswers);
        int asked = 0;
        const auto runActive = [&asked, c] { return asked++ < c.activeAnswers; };
        try {
            run(migrateLegacyCloudDevice(DeviceEnrollmentCredentials{kPublicKey, kClaimCode}, runActive,
                                         RestService(kModuleIp, kMid), kMid, RPC_Remote_Service::I(),
                                         Auth::I().currentUser()));
            ADD_FAILURE() << "the upgrade went on after its run ended";
        } catch (const StateError& error) {
            EXPECT_STREQ(error.what(), "Cloud upgrade session ended");
        }
        EXPECT_EQ(moduleCalls("lconfig.get") - tokens, c.tokens);
        EXPECT_EQ(rpcCalls(QStringLiteral("module.legacy_migration_begin")).size() - begins, c.begins);
        EXPECT_EQ(moduleCalls("auth.sign") - signs, c.signs);
        EXPECT_EQ(rpcCalls(QStringLiteral("module.legacy_migration_complete")).size() - completes, c.completes);
        tokens = moduleCalls("lconfig.get");
        begins = rpcCalls(QStringLiteral("module.legacy_migration_begin")).size();
        signs = moduleCalls("auth.sign");
        completes = rpcCalls(QStringLiteral("module.legacy_migration_complete")).size();
    }
}

TEST_F(LegacyCloudUpgrade, SuspendWhileTheCloudAnswersTheChallengeEndsTheUpgradeUnsigned) {
    statusReplies = {statusReply("migration_required")};
    // The screen goes away while the cloud makes up the challenge (which it still answers).
    cloud_.rpc().on(QStringLiteral("module.legacy_migration_begin"), [this](const Json& params) {
        controller().suspend();
        const std::string id(64, 'a');
        Json message = Json::object({{"purpose", "vxn-legacy-cloud-upgrade-v1"},
                                     {"mid", params.value("mid", Json())},
                                     {"publicKey", params.value("publicKey", Json())},
                                     {"challengeId", id}});
        Json challenge = Json::object({{"challengeId", id}, {"message", printJson(message).toStdString()}});
        return Json::object({{"params", std::move(challenge)}});
    });
    run(controller().check());
    EXPECT_EQ(controller().view(), AccountSetupViewState::unavailable);
    EXPECT_EQ(moduleCalls("auth.sign"), 0);
    EXPECT_TRUE(rpcCalls(QStringLiteral("module.legacy_migration_complete")).isEmpty());
    // The ended run reported neither success nor failure of the upgrade.
    ASSERT_FALSE(observations.isEmpty());
    EXPECT_EQ(observations.last(), (AccountSetupObservation{SetupPhase::viewState, SetupOutcome::unavailable}));
}

}  // namespace detail_legacy_cloud_upgrade_test
