// Local-actor assertions: fetched over the cloud socket for the account's modules, kept in secure
// storage (never in the preference container), reused while more than a day is left, renewed after,
// backed off on failure, dropped on refusal, and erased at sign-out.

#include "hub_world.h"

namespace detail_hub_local_actor_test {

using namespace hub_world;

const QString kSecretKey = QStringLiteral("ws_hub/local_actor:u-1:AB12");

class HubLocalActor : public HubWorld {
protected:
    void connectWithAccount(const QStringList& modules) {
        cloudHub_.setAccountModules(modules);
        initHub();
        ASSERT_TRUE(waitConnected());
        ASSERT_TRUE(waitUntil([this] { return hub().accessPolicy().accountModulesKnown(); }));
    }
    void refresh(const QString& mid) { runTask(hub().refreshLocalActorToken(mid), 10s); }
    // Seconds until the module's next refresh may run (the clock moves a little while sockets work).
    qint64 retryIn(const QString& mid) {
        const std::optional<Instant> at = hub().accessPolicy().nextRetryAt(mid);
        return at ? std::chrono::duration_cast<std::chrono::seconds>(*at - clock_.now() + 500ms).count() : -1;
    }
    Json context() { return hub().localActorContext(QStringLiteral("ivra-AB12")); }
};

TEST_F(HubLocalActor, NothingBeforeTheAccountListIsKnown) {
    cloud_.rpcMethods().setError(QStringLiteral("module.list_for_user"), -32603, QStringLiteral("down"));
    initHub();
    ASSERT_TRUE(waitConnected());
    settle();
    refresh(QStringLiteral("AB12"));
    EXPECT_EQ(cloudHub_.assertionRequests(QStringLiteral("AB12")), 0);
    EXPECT_EQ(context(), Json::object({{"a", "app"}, {"p", WsHub::cloudPlatform().toStdString()}}));
}

TEST_F(HubLocalActor, FetchedStoredSecretlyReusedAndRenewedBeforeItExpires) {
    connectWithAccount({QStringLiteral("ivra-ab12")});
    refresh(QStringLiteral("ivra-AB12"));
    ASSERT_EQ(cloudHub_.assertionRequests(QStringLiteral("AB12")), 1);
    const QString first = cloudHub_.lastIssued(QStringLiteral("AB12"));
    EXPECT_EQ(context()["ar"], Json(first.toStdString()));
    EXPECT_EQ(context()["exp"], Json(clock_.now().secs() + 7 * 86400));
    // In the keyring, not in the preference container.
    ASSERT_TRUE(secret(kSecretKey).has_value());
    EXPECT_TRUE(secret(kSecretKey)->contains(first));
    EXPECT_TRUE(StorageService::I().keysOf(QStringLiteral("ws_hub")).filter(QStringLiteral("local_actor")).isEmpty());

    // More than a day left: reused without asking.
    refresh(QStringLiteral("AB12"));
    EXPECT_EQ(cloudHub_.assertionRequests(QStringLiteral("AB12")), 1);

    // 23 hours left: still attached, but renewed.
    clock_.setNow(clock_.now() + std::chrono::hours(6 * 24 + 1));
    EXPECT_EQ(context()["ar"], Json(first.toStdString()));
    refresh(QStringLiteral("AB12"));
    EXPECT_EQ(cloudHub_.assertionRequests(QStringLiteral("AB12")), 2);
    const QString second = cloudHub_.lastIssued(QStringLiteral("AB12"));
    EXPECT_EQ(context()["ar"], Json(second.toStdString()));

    {
        // A restarted hub reads it back from the keyring.
        WsHub restarted;
        runTask(restarted.init(), 10s);
        ASSERT_TRUE(waitUntil([&] { return restarted.accessPolicy().accountModulesKnown(); }));
        EXPECT_EQ(restarted.localActorContext(QStringLiteral("AB12"))["ar"], Json(second.toStdString()));
    }

    // Expired: not attached.
    clock_.setNow(clock_.now() + std::chrono::hours(8 * 24));
    EXPECT_FALSE(context().contains("ar"));

    // Sign-out erases it.
    runTask(hub().reset(), 10s);
    EXPECT_FALSE(secret(kSecretKey).has_value());
    EXPECT_FALSE(secret(QStringLiteral("ws_hub/local_actor_index")).has_value());
}

TEST_F(HubLocalActor, FailuresBackOffAndARefusalDropsTheAssertion) {
    connectWithAccount({QStringLiteral("AB12")});
    cloudHub_.setAssertion(QStringLiteral("AB12"), FakeCloudHub::Assertion::malformed);
    for (const qint64 delay : {60, 120, 240}) {
        SCOPED_TRACE(delay);
        refresh(QStringLiteral("AB12"));
        ASSERT_EQ(retryIn(QStringLiteral("AB12")), delay);
        refresh(QStringLiteral("AB12"));  // before the retry time: nothing is asked
        clock_.setNow(clock_.now() + std::chrono::seconds(delay));
    }
    EXPECT_EQ(cloudHub_.assertionRequests(QStringLiteral("AB12")), 3);

    // A success resets the series.
    cloudHub_.setAssertion(QStringLiteral("AB12"), FakeCloudHub::Assertion::issue);
    refresh(QStringLiteral("AB12"));
    EXPECT_FALSE(hub().accessPolicy().nextRetryAt(QStringLiteral("AB12")).has_value());
    ASSERT_TRUE(secret(kSecretKey).has_value());

    // A silent cloud: the 5 s time-out defers it.
    clock_.setNow(clock_.now() + std::chrono::days(7));
    cloudHub_.setAssertion(QStringLiteral("AB12"), FakeCloudHub::Assertion::silent);
    Started<void> silent(hub().refreshLocalActorToken(QStringLiteral("AB12")));
    ASSERT_TRUE(waitUntil([this] { return cloudHub_.assertionRequests(QStringLiteral("AB12")) == 5; }));
    clock_.advance(5001ms);
    ASSERT_TRUE(waitUntil([&] { return silent.done(); }));
    EXPECT_EQ(retryIn(QStringLiteral("AB12")), 60);

    // 403 for another reason only defers; "permission_denied" deletes the stored key and refuses.
    clock_.setNow(clock_.now() + std::chrono::seconds(60));
    cloudHub_.setAssertion(QStringLiteral("AB12"), FakeCloudHub::Assertion::refuseOtherwise);
    refresh(QStringLiteral("AB12"));
    EXPECT_TRUE(secret(kSecretKey).has_value());
    clock_.setNow(clock_.now() + std::chrono::seconds(120));
    cloudHub_.setAssertion(QStringLiteral("AB12"), FakeCloudHub::Assertion::refuse);
    refresh(QStringLiteral("AB12"));
    EXPECT_FALSE(secret(kSecretKey).has_value());
    EXPECT_FALSE(hub().accessPolicy().canUseActorAssertion(QStringLiteral("AB12")));

    // A pushed "added" lets it in again and asks at once.
    const int asked = cloudHub_.assertionRequests(QStringLiteral("AB12"));
    cloudHub_.setAssertion(QStringLiteral("AB12"), FakeCloudHub::Assertion::issue);
    runTask(hub()._handleAccountDeviceListChanged({QStringLiteral("added"), QStringLiteral("AB12")}), 5s);
    EXPECT_TRUE(waitUntil([&] { return secret(kSecretKey).has_value(); }));
    EXPECT_EQ(cloudHub_.assertionRequests(QStringLiteral("AB12")), asked + 1);
    // ... and "removed" deletes it.
    runTask(hub()._handleAccountDeviceListChanged({QStringLiteral("removed"), QStringLiteral("AB12")}), 5s);
    EXPECT_FALSE(secret(kSecretKey).has_value());
}

TEST(LocalActorPolicy, IdsAndPushedChanges) {
    EXPECT_EQ(normalizeAccountModuleId(QStringLiteral(" Ivra-ab12 ")), "AB12");
    EXPECT_EQ(WsHub::_normalizeMid(QStringLiteral("Ivra-ab12")), "Ivra-ab12");
    const auto added = parseAccountDeviceListChange(Json::object({{"action", " Added "}, {"mid", "ivra-ab12"}}));
    ASSERT_TRUE(added.has_value());
    EXPECT_EQ(added->action, "added");
    EXPECT_EQ(added->mid, "AB12");
    EXPECT_FALSE(parseAccountDeviceListChange(Json::object({{"action", "renamed"}, {"mid", "AB12"}})).has_value());
    EXPECT_FALSE(parseAccountDeviceListChange(Json::object({{"action", "added"}, {"mid", ""}})).has_value());
}

}  // namespace detail_hub_local_actor_test
