// After a confirmed account deletion the sign-in and the account's modules leave this computer even
// when a step of the sign-out fails: here the mode switch cannot store itself, because a folder stands
// where its preference file is written.

#include "update_gate_world.h"
#include "stored_module_docs.h"

#include "services/account_deletion.h"

#include <QDir>
#include <QFile>

namespace detail_account_deletion_cleanup_test {

using namespace update_gate_world;

class AccountDeletionCleanup : public UpdateGateWorld {};

TEST_F(AccountDeletionCleanup, TheSignInAndTheModuleStoresGoEvenWhenASignOutStepFails) {
    const SmsSignInResult result = runTask(Auth::I().signinWithSmsCode(QStringLiteral("+1 (999) 888-7766"), 0), 10s);
    ASSERT_FALSE(result.requiresPassword());
    ASSERT_TRUE(storedUser().has_value());
    runTask(IDb::I().setData(QStringLiteral("configs"), Json::object({{"mid", "m-1"}, {"name", "Pump house"}}),
                             QStringLiteral("m-1"), false),
            5s);
    runTask(IDb::I().setData(QStringLiteral("states"), Json::object({{"mid", "m-1"}, {"s", 1}}), QStringLiteral("m-1"), false), 5s);
    ASSERT_GE(storedModuleStores(), 2);

    const QString modeFile = PreferenceStore::I().fileOf(QStringLiteral("demo_mode"));
    QFile::remove(modeFile);
    ASSERT_TRUE(QDir().mkpath(modeFile));
    const int failures = logged(QStringLiteral("delete account: local cleanup failed ("));

    runTask(AccountDeletion::cleanUpAfterDeletion(), 20s);
    EXPECT_EQ(logged(QStringLiteral("delete account: local cleanup failed (")), failures + 1) << "the sign-out failed";
    EXPECT_EQ(Auth::I().currentUser(), nullptr);
    EXPECT_FALSE(storedUser().has_value());
    EXPECT_EQ(storedModuleStores(), 0);
    QDir(modeFile).removeRecursively();
}

}  // namespace detail_account_deletion_cleanup_test
