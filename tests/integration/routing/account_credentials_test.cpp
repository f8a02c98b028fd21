// A module's local token and saved password belong to the account that stored them: after a
// sign-out, the next account on this computer reaches the same module (proved by its own hub) with
// neither, and is asked for the password instead.

#include "routing_world.h"
#include "services/jrpc.h"
#include "services/local_credential_index.h"
#include "services/local_rpc_client.h"

namespace detail_account_credentials_test {

using namespace routing_world;

const QString kPassword = QStringLiteral("orchard-pass-41");

class AccountCredentials : public RoutingWorld {
protected:
    void signIn(const char* uid) {
        UserModel user;
        user.uid = QString::fromLatin1(uid);
        user.token = QStringLiteral("tok-") + user.uid.value();
        runTask(SecureStorage::write(QStringLiteral("user"), user.toJson()), 20s);
        if (!Registry::isRegistered<Auth>()) Registry::put(std::make_unique<Auth>());
        runTask(Auth::I().init(), 20s);
        ASSERT_EQ(Auth::I().currentUserId(), user.uid);
    }
};

TEST_F(AccountCredentials, TheNextAccountSendsNoTokenOrPasswordOfThePreviousOne) {
    FakeModule& fake = module(QStringLiteral("M41"), 41);
    fake.local().setPassword(kPassword);
    const QString ip = address(41);
    // Entries an older version left: a host-keyed pair at an address the hub's device list still
    // names, and a module-keyed password of a module only that list names.
    WsListEntry seen;
    seen.mid = QStringLiteral("OLD7");
    seen.ip = address(42);
    seen.firstSeen = seen.lastUpdated = clock_.now();
    WsHub::I().testing_putDevice(seen);
    runTask(SecureStorage::write(LocalAuthService::tokenKey(address(42), std::nullopt), QStringLiteral("legacy-token")), 20s);
    runTask(SecureStorage::write(LocalAuthService::passwordKey(address(42), QStringLiteral("OLD7")), QStringLiteral("legacy-pass")), 20s);

    signIn("u-a");
    ASSERT_TRUE(runTask(LocalAuthService::I().login(ip, kPassword, QStringLiteral("M41")), 20s));
    const std::optional<QString> tokenOfA = stored(LocalAuthService::tokenKey(ip, QStringLiteral("M41")));
    ASSERT_TRUE(tokenOfA);
    ASSERT_EQ(stored(LocalAuthService::passwordKey(ip, QStringLiteral("M41"))), kPassword);
    // A's token opens the module.
    EXPECT_NO_THROW(runTask(RestService(ip, QStringLiteral("M41")).jrpc_post(JRPC::config_get()), 20s));
    const int refusedForA = fake.local().refusals();
    const qsizetype loginsOfA = fake.local().loginPasswords().size();

    runTask(Auth::I().signOut(), 20s);
    for (const QString& key : {LocalAuthService::tokenKey(ip, QStringLiteral("M41")), LocalAuthService::passwordKey(ip, QStringLiteral("M41")),
                               LocalAuthService::tokenKey(address(42), std::nullopt),
                               LocalAuthService::passwordKey(address(42), QStringLiteral("OLD7")), LocalCredentialIndex::kKey})
        EXPECT_EQ(stored(key), std::nullopt) << key.toStdString();

    // B's hub proves the same module at the same address; B's request carries nothing of A's, the
    // module refuses it, and B is asked for the password (no saved one is tried).
    signIn("u-b");
    WsHub::I().testing_putLocalClient(QStringLiteral("M41"), ip, WSReconnectStatus::connected, true);
    EXPECT_EQ(runTask(LocalAuthService::I().tokenForHost(ip, QStringLiteral("M41")), 20s), std::nullopt);
    EXPECT_TRUE(runTask(LocalAuthService::I().headersForHost(ip, QStringLiteral("M41")), 20s).isEmpty());
    EXPECT_THROW(runTask(RestService(ip, QStringLiteral("M41")).jrpc_post(JRPC::config_get()), 20s), std::exception);
    EXPECT_GT(fake.local().refusals(), refusedForA);
    EXPECT_EQ(fake.local().loginPasswords().size(), loginsOfA);
    EXPECT_EQ(navigator_.dialogs.size(), 1);
    EXPECT_FALSE(runTask(LocalAuthService::I().refreshTokenFromSavedPassword(ip, QStringLiteral("M41")), 20s));
    EXPECT_EQ(fake.local().loginPasswords().size(), loginsOfA);
}

// Keys stored in an earlier run, of a module no list names any more, are found through the index the
// service keeps in the keyring.
TEST_F(AccountCredentials, KeysOfAnEarlierRunGoAtSignOutThroughTheStoredIndex) {
    FakeModule& fake = module(QStringLiteral("M43"), 43);
    fake.local().setPassword(kPassword);
    signIn("u-a");
    {
        // The earlier run's service; the registered one has read nothing of it.
        LocalAuthService earlier;
        ASSERT_TRUE(runTask(earlier.login(address(43), kPassword, QStringLiteral("M43")), 20s));
    }
    ASSERT_TRUE(stored(LocalAuthService::tokenKey(address(43), QStringLiteral("M43"))));
    WsHub::I().testing_removeLocalClient(QStringLiteral("M43"));  // and the hub knows the module no more

    runTask(Auth::I().signOut(), 20s);
    EXPECT_EQ(stored(LocalAuthService::tokenKey(address(43), QStringLiteral("M43"))), std::nullopt);
    EXPECT_EQ(stored(LocalAuthService::passwordKey(address(43), QStringLiteral("M43"))), std::nullopt);
    EXPECT_EQ(stored(LocalCredentialIndex::kKey), std::nullopt);
}

}  // namespace detail_account_credentials_test
