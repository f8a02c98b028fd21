// Local links against several FakeModules: sightings become leases, sockets are prepared at most two
// at a time in priority order, a socket is trusted only once the module names itself on it, one that
// answers for another module is torn down and its module suppressed at that address, expired leases
// end the local route, and a module with a local password recovers with the saved password where its
// address is proved, and otherwise (announced on the LAN, or after the user's explicit retry) with the
// password dialog.

#include "local_links_world.h"
#include "services/communication_service.h"
#include "services/jrpc.h"

namespace detail_local_links_test {

using namespace local_links_world;
using S = WSReconnectStatus;
using D = PhoneDirectConnectionState;

class LocalLinksTest : public LocalLinksWorld {
protected:
    // A module with a local password at the address the user typed for it, whose token the app holds
    // from an earlier session; its link is brought up with that token.
    FakeModule& lockedWithHeldToken(const QString& mid, int n, const QString& password, const QString& token) {
        FakeModule& locked = module(mid, n);
        locked.local().setPassword(password);
        locked.local().issueToken(token);
        runTask(SecureStorage::write(LocalAuthService::tokenKey(address(n), mid), token), 20s);
        listTyped(mid, n);
        navigator_.password = password;
        reconcile();
        EXPECT_TRUE(waitVerified(mid));
        return locked;
    }

    // Which road a switch request to `mid` took: "local" or "remote".
    std::string road(const QString& mid, int n) {
        SendOptions options;
        options.mid = mid;
        const std::optional<Json> reply =
            runTask(CommunicationService::send_v2(JRPC::sw_set(2, 1), true, true, address(n), options), 10s);
        return reply ? reply->value("__vxnTransport", "none") : "none";
    }
    // The cloud socket is up and answers every request.
    void cloudAnswers() {
        hub().testing_setStatus(S::connected);
        hub().testing_setRemoteSender([](Json, QString) -> Task<std::optional<Json>> {
            co_return Json::object({{"payload", Json::object({{"params", Json::object({{"from", "cloud"}})}})}});
        });
    }
};

TEST_F(LocalLinksTest, SightingsBecomeLeasesAndEachSocketIsTrustedOnceItsModuleNamesItself) {
    module(QStringLiteral("A1"), 21);
    module(QStringLiteral("B2"), 22);
    FakeModule& quiet = module(QStringLiteral("C3"), 23);
    quiet.socket().setSilent(true);
    list(QStringLiteral("A1"), 21);
    list(QStringLiteral("B2"), 22);
    list(QStringLiteral("ivra-C3"), 23);
    EXPECT_EQ(observation(QStringLiteral("A1"))["localConnection"]["leases"][0]["source"], "mdns");

    QList<WSData> routed;
    QObject::connect(hub().wsStream(), &WsDataStream::received, hub().wsStream(),
                     [&](const WSData& data) { routed.append(data); });
    reconcile();
    ASSERT_TRUE(waitVerified(QStringLiteral("A1")));
    ASSERT_TRUE(waitVerified(QStringLiteral("B2")));
    EXPECT_EQ(hub().verifiedLocalIpFor(QStringLiteral("A1")), address(21));
    EXPECT_EQ(hub().phoneDirectConnectionStateFor(QStringLiteral("ivra-B2")), D::connected);

    // The proof was the probe's reply; the lease is now the module's identity, held by the live link.
    const Json a1 = observation(QStringLiteral("A1"))["localConnection"];
    EXPECT_EQ(a1["identityVerificationSource"], "config.get");
    EXPECT_EQ(a1["leases"][0]["source"], "identity");
    EXPECT_EQ(a1["leases"][0]["liveVerified"], true);
    EXPECT_TRUE(a1["leases"][0]["expiresAt"].is_null());
    ASSERT_TRUE(waitUntil([&] { return routed.size() >= 2; }));
    EXPECT_EQ(routed[0].method, QStringLiteral("NotifyConfig"));
    EXPECT_TRUE(routed[0].srcIp.startsWith(QLatin1String("ws://127.0.0.2"))) << routed[0].srcIp.toStdString();
    EXPECT_FALSE(routed[0].srcIp.contains(QLatin1String("lt=")));

    // C3 is connected but has not named itself: screens see it reconnecting, commands do not use it,
    // and what it says without naming a module is dropped.
    ASSERT_TRUE(waitUntil([&] { return quiet.socket().received().size() == 1; }));
    EXPECT_EQ(hub().localConnectionStatusFor(QStringLiteral("C3")), S::connecting);
    EXPECT_EQ(hub().phoneDirectConnectionStateFor(QStringLiteral("C3")), D::reconnecting);
    EXPECT_FALSE(verified(QStringLiteral("C3")));
    const QString probe = quiet.socket().received().first();
    EXPECT_TRUE(probe.startsWith(QLatin1String(R"({"method":"config.get","id":-)"))) << probe.toStdString();
    const qsizetype before = routed.size();
    quiet.socket().push(Json::object({{"method", "NotifyEvent"}, {"params", Json::object({{"x", 1}})}}));
    settle(100ms);
    EXPECT_EQ(routed.size(), before);

    // Its state push is the proof; it is routed too.
    quiet.socket().pushState(1);
    ASSERT_TRUE(waitVerified(QStringLiteral("C3")));
    EXPECT_EQ(observation(QStringLiteral("C3"))["localConnection"]["identityVerificationSource"], "device-push");
    ASSERT_TRUE(waitUntil([&] { return routed.size() == before + 1; }));
    EXPECT_EQ(routed.last().method, QStringLiteral("NotifyStatus"));

    // Generations are unique: every probe id differs.
    QSet<QString> probes;
    for (int n : {21, 22, 23}) probes.insert(modules_[n]->socket().received().value(0));
    EXPECT_EQ(probes.size(), 3);
}

TEST_F(LocalLinksTest, SocketsArePreparedAtMostTwoAtATimeInPriorityOrder) {
    // Priority: seen on the LAN, then typed addresses, then the rest; ties by module id.
    const QStringList ids = {"P5", "P4", "P3", "P2", "P1"};
    for (int i = 0; i < ids.size(); ++i) module(ids[i], 31 + i);
    list(QStringLiteral("P5"), 31, false);
    list(QStringLiteral("P4"), 32, true);
    list(QStringLiteral("P3"), 33, false);
    list(QStringLiteral("P2"), 34, true);
    WsListEntry typed = *hub().devices().value(QStringLiteral("P3"));
    typed.manualIp = address(33);
    hub().testing_putDevice(typed);
    list(QStringLiteral("P1"), 35, false);

    const qsizetype logFrom = logged(QStringLiteral("preparing local client ")).size();
    reconcile();
    EXPECT_EQ(logged(QStringLiteral("preparing local client ")).mid(logFrom),
              QStringList({"preparing local client P2", "preparing local client P4", "preparing local client P3",
                           "preparing local client P1", "preparing local client P5"}));
    EXPECT_EQ(hub().localPreparationsPeak(), 2);
    for (const QString& id : ids) EXPECT_TRUE(waitVerified(id)) << id.toStdString();

    // Nothing changed: a second reconcile keeps every link and prepares nothing.
    const int upgrades = modules_[31]->socket().accepted();
    reconcile();
    settle(100ms);
    EXPECT_EQ(modules_[31]->socket().accepted(), upgrades);
    EXPECT_EQ(hub().localClients().size(), 5);
}

TEST_F(LocalLinksTest, ASocketThatAnswersForAnotherModuleIsTornDownAndItsModuleSuppressed) {
    // The list says A7 is at .41, but B8 has that address now.
    FakeModule& other = module(QStringLiteral("B8"), 41);
    list(QStringLiteral("A7"), 41);
    reconcile();
    ASSERT_TRUE(waitUntil([&] { return hub().devices().contains(QStringLiteral("B8")); }));
    ASSERT_TRUE(waitUntil([&] { return hub().localClients().isEmpty(); }));
    EXPECT_FALSE(verified(QStringLiteral("A7")));

    // B8 is listed as newly found (not accepted) at that address and owns it; A7 waits, suppressed.
    const WsListEntry found = *hub().devices().value(QStringLiteral("B8"));
    EXPECT_EQ(found.ip, address(41));
    EXPECT_FALSE(found.show.has_value());
    const Json a7 = observation(QStringLiteral("A7"))["localConnection"];
    EXPECT_EQ(a7["suppression"]["ownerMid"], "B8");
    EXPECT_EQ(hub().phoneDirectConnectionStateFor(QStringLiteral("A7")), D::reconnecting);
    EXPECT_EQ(hub().isDevicePending(QStringLiteral("B8")), true);
    ASSERT_TRUE(waitUntil([&] { return other.socket().openSockets() == 0; }));

    // While B8's lease lives, A7 is not tried at that address again.
    const int upgrades = other.socket().accepted();
    runFor(15s);
    reconcile();
    settle(100ms);
    EXPECT_EQ(other.socket().accepted(), upgrades);

    // Once the lease has expired the suppression goes (and A7 may be tried again).
    runFor(6s);
    ASSERT_TRUE(waitUntil([&] { return !logged(QStringLiteral("[WS] route suppression cleared for A7")).isEmpty(); }));
}

TEST_F(LocalLinksTest, AVerifiedLinkKeepsItsLeaseUntilItDropsAndTheLeaseThenExpiresInTwentySeconds) {
    FakeModule& present = module(QStringLiteral("E1"), 51);
    present.rpc().on(QStringLiteral("sw.set"), [](const Json&) { return parseJson(R"({"params":{"from":"module"}})"); });
    cloudAnswers();
    list(QStringLiteral("E1"), 51);
    EXPECT_EQ(road(QStringLiteral("E1"), 51), "remote");  // seen, but not proved yet
    reconcile();
    ASSERT_TRUE(waitVerified(QStringLiteral("E1")));
    EXPECT_EQ(road(QStringLiteral("E1"), 51), "local");

    // Far past the evidence window, the live link holds its identity lease and no timer waits for it.
    runFor(60s, 5s);
    EXPECT_TRUE(verified(QStringLiteral("E1")));
    EXPECT_EQ(observation(QStringLiteral("E1"))["localConnection"]["leases"][0]["actionable"], true);

    // The module goes: the verified route ends at once and commands take the cloud; the identity
    // lease counts for 20 s more, then it and the local route candidate of that evidence are gone.
    vanish(51);
    ASSERT_TRUE(waitUntil([&] { return !verified(QStringLiteral("E1")); }));
    EXPECT_EQ(hub().verifiedLocalIpFor(QStringLiteral("E1")), std::nullopt);
    EXPECT_EQ(hub().phoneDirectConnectionStateFor(QStringLiteral("E1")), D::reconnecting);
    Json local = observation(QStringLiteral("E1"))["localConnection"];
    EXPECT_EQ(local["leases"].size(), 1u);
    EXPECT_EQ(local["leases"][0]["liveVerified"], false);
    EXPECT_EQ(local["candidate"]["source"], "identity");
    runFor(19s);
    EXPECT_EQ(observation(QStringLiteral("E1"))["localConnection"]["leases"].size(), 1u);
    runFor(2s);
    local = observation(QStringLiteral("E1"))["localConnection"];
    EXPECT_EQ(local["leases"].size(), 0u);
    EXPECT_EQ(local["candidate"]["source"], "lastKnown");
    EXPECT_EQ(road(QStringLiteral("E1"), 51), "remote");
    EXPECT_FALSE(logged(QStringLiteral("[WS] local route ownership expired: E1 @ 127.0.0.51")).isEmpty());
}

TEST_F(LocalLinksTest, ASocketWhoseModuleNeverNamesItselfGoesAfterTwentySecondsAndIsTriedAgainAfterFive) {
    FakeModule& mute = module(QStringLiteral("Q1"), 55);
    bool nameItself = false;
    mute.socket().setResponder([&](const QString& message) -> std::optional<Json> {
        if (message == QLatin1String("ping")) return Json("pong");
        const Json probe = parseJson(message.toUtf8());
        if (!nameItself) return std::nullopt;
        return Json::object({{"id", probe["id"]}, {"src", "Q1"}, {"params", Json::object()}});
    });
    list(QStringLiteral("Q1"), 55);
    reconcile();
    ASSERT_TRUE(waitUntil([&] { return mute.socket().received().size() == 1; }));
    runFor(19500ms);
    EXPECT_EQ(hub().localConnectionStatusFor(QStringLiteral("Q1")), S::connecting);
    runFor(1s);
    EXPECT_EQ(hub()._localClientFor(QStringLiteral("Q1")), nullptr);
    EXPECT_EQ(hub().phoneDirectConnectionStateFor(QStringLiteral("Q1")), D::reconnecting);  // its retry waits
    EXPECT_FALSE(logged(QStringLiteral("[WS] local identity verification timed out for Q1 @ 127.0.0.55 after 20")).isEmpty());

    nameItself = true;
    runFor(4s);
    EXPECT_EQ(mute.socket().accepted(), 1);
    runFor(1500ms);
    EXPECT_TRUE(waitVerified(QStringLiteral("Q1")));
    EXPECT_EQ(mute.socket().accepted(), 2);
}

TEST_F(LocalLinksTest, AnAddressThatIsNotAnIpv4LiteralNeverReachesASocketAndIsRetriedWithBackOff) {
    for (const char* ip : {"localhost", "127.0.0.1:8080", "127.1"}) {
        WsListEntry entry;
        entry.mid = QStringLiteral("N-") + QString::fromLatin1(ip);
        entry.ip = QString::fromLatin1(ip);
        entry.detection = Detection::manualIp;
        entry.show = true;
        hub().testing_putDevice(entry);
    }
    reconcile();
    EXPECT_TRUE(hub().localClients().isEmpty());
    EXPECT_EQ(logged(QStringLiteral("[WS] local auth preparation failed for N-")).size(), 3);
    EXPECT_EQ(hub().phoneDirectConnectionStateFor(QStringLiteral("N-localhost")), D::reconnecting);
    runFor(5s);
    EXPECT_EQ(logged(QStringLiteral("[WS] local auth preparation failed for N-")).size(), 6);
    EXPECT_TRUE(hub().localClients().isEmpty());
}

TEST_F(LocalLinksTest, ARemovedModuleLosesItsLinkAndAHiddenOneKeepsItsLiveLinkOnly) {
    module(QStringLiteral("R1"), 61);
    FakeModule& hidden = module(QStringLiteral("H2"), 62);
    list(QStringLiteral("R1"), 61);
    list(QStringLiteral("H2"), 62);
    reconcile();
    ASSERT_TRUE(waitVerified(QStringLiteral("R1")));
    ASSERT_TRUE(waitVerified(QStringLiteral("H2")));

    const qint64 revision = hub().localConnectivityRevisionFor(QStringLiteral("R1"));
    runTask(hub().removeDevice(QStringLiteral("ivra-R1")), 5s);
    EXPECT_EQ(hub()._localClientFor(QStringLiteral("R1")), nullptr);
    EXPECT_EQ(hub().phoneDirectConnectionStateFor(QStringLiteral("R1")), D::unavailable);
    EXPECT_FALSE(hub().devices().contains(QStringLiteral("R1")));
    // Screens redraw on the module's revision; a reconcile that changes nothing bumps none.
    const qint64 removed = hub().localConnectivityRevisionFor(QStringLiteral("R1"));
    EXPECT_GT(removed, revision);
    const qint64 overall = hub().localConnectivityRevision();
    reconcile();
    EXPECT_EQ(hub().localConnectivityRevisionFor(QStringLiteral("R1")), removed);
    EXPECT_EQ(hub().localConnectivityRevision(), overall);

    runTask(hub().hideDevice(QStringLiteral("H2")), 5s);
    EXPECT_EQ(hub().devices().value(QStringLiteral("H2"))->show, false);
    EXPECT_TRUE(verified(QStringLiteral("H2")));  // the live link stays
    const int upgrades = hidden.socket().accepted();
    hidden.socket().dropAll();
    ASSERT_TRUE(waitUntil([&] { return !verified(QStringLiteral("H2")); }));
    reconcile();
    runFor(10s);
    EXPECT_EQ(hidden.socket().accepted(), upgrades);  // but no new one once it dropped
}

TEST_F(LocalLinksTest, OnAnAddressProvedToBeTheModulesTheSavedPasswordLinksItSilently) {
    FakeModule& locked = module(QStringLiteral("K1"), 71);
    list(QStringLiteral("K1"), 71, false);  // known by address only: the proof is the socket's own
    reconcile();
    ASSERT_TRUE(waitVerified(QStringLiteral("K1")));

    // The module gets a password; its link drops and is refused on the way back, while the identity
    // lease the link left still points at the address and the module announces itself there again
    // (a device asking for a password there names nobody by that alone).
    locked.local().setPassword(QStringLiteral("garden-7"));
    runTask(SecureStorage::write(LocalAuthService::passwordKey(address(71), QStringLiteral("K1")), QStringLiteral("garden-7")), 20s);
    locked.socket().dropAll();
    ASSERT_TRUE(waitUntil([&] { return !verified(QStringLiteral("K1")); }));
    clock_.advance(1s);
    list(QStringLiteral("K1"), 71, true);
    runFor(6s);
    ASSERT_TRUE(waitVerified(QStringLiteral("K1")));

    EXPECT_EQ(locked.socket().refused(), 1);
    EXPECT_EQ(locked.local().loginPasswords(), QList<QString>({"garden-7"}));
    const UpgradeRequest last = locked.socket().upgrades().last();
    EXPECT_TRUE(locked.local().issuedTokens().contains(last.query.queryItemValue(QStringLiteral("lt"))));
    EXPECT_TRUE(navigator_.dialogs.isEmpty());
    EXPECT_TRUE(logged(QStringLiteral("ws ")).filter(QStringLiteral("lt=")).isEmpty());
}

TEST_F(LocalLinksTest, ASightingAloneAsksForThePasswordAndNeverSendsTheSavedOne) {
    // Whatever answers at an announced address may claim any module id: the right password is saved,
    // yet only the user decides whether a password goes there.
    FakeModule& locked = module(QStringLiteral("K4"), 74);
    locked.local().setPassword(QStringLiteral("garden-8"));
    runTask(SecureStorage::write(LocalAuthService::passwordKey(address(74), QStringLiteral("K4")), QStringLiteral("garden-8")), 20s);
    list(QStringLiteral("K4"), 74, true);
    reconcile();
    ASSERT_TRUE(waitUntil([&] { return navigator_.dialogs.size() == 1; }));
    EXPECT_TRUE(locked.local().loginPasswords().isEmpty());

    // Cancelled: the address cools down; refusals within 30 s ask nothing.
    const int refusals = locked.socket().refused();
    runFor(25s);
    ASSERT_TRUE(waitUntil([&] { return locked.socket().refused() > refusals; }));
    settle(200ms);
    EXPECT_EQ(navigator_.dialogs.size(), 1);

    // Seen again after the cool-down, and the user types the password: the module is linked.
    runFor(6s);
    navigator_.password = QStringLiteral("garden-8");
    list(QStringLiteral("K4"), 74, true);
    runFor(10s);
    ASSERT_TRUE(waitVerified(QStringLiteral("K4")));
    EXPECT_EQ(navigator_.dialogs.size(), 2);
    EXPECT_EQ(locked.local().loginPasswords(), QList<QString>({"garden-8"}));
}

TEST_F(LocalLinksTest, WithoutEvidenceNoPasswordIsSentAndNoDialogIsShown) {
    FakeModule& locked = module(QStringLiteral("K2"), 72);
    locked.local().setPassword(QStringLiteral("garden-8"));
    runTask(SecureStorage::write(LocalAuthService::passwordKey(address(72), QStringLiteral("K2")), QStringLiteral("garden-8")), 20s);
    list(QStringLiteral("K2"), 72, false);  // known by address only: no evidence it is K2's
    navigator_.password = QStringLiteral("garden-8");
    reconcile();
    ASSERT_TRUE(waitUntil([&] { return locked.socket().refused() >= 1; }));
    settle(200ms);
    EXPECT_TRUE(logged(QStringLiteral("[WS] skipping local auth recovery without current MID evidence for K2")).size() >= 1);
    EXPECT_EQ(locked.local().logins(), 0);
    EXPECT_TRUE(navigator_.dialogs.isEmpty());
    EXPECT_FALSE(verified(QStringLiteral("K2")));
}

TEST_F(LocalLinksTest, AfterTheExplicitRetryThePasswordDialogOpensOnceAndItsPasswordLinksTheModule) {
    FakeModule& locked = module(QStringLiteral("K3"), 73);
    locked.local().setPassword(QStringLiteral("garden-9"));
    listTyped(QStringLiteral("K3"), 73);  // where the user said it is: the password may go there
    navigator_.password = QStringLiteral("garden-9");
    reconcile();
    ASSERT_TRUE(waitUntil([&] { return locked.socket().refused() >= 1; }));
    settle(200ms);
    EXPECT_TRUE(navigator_.dialogs.isEmpty());  // no evidence, and nobody asked yet

    // The user's retry opens the prompt window: the next refusal asks for the password, once.
    runTask(hub().retryLocalConnection(QStringLiteral("ivra-K3")), 10s);
    ASSERT_TRUE(waitVerified(QStringLiteral("K3")));
    EXPECT_EQ(navigator_.dialogs.size(), 1);
    EXPECT_EQ(locked.local().logins(), 1);
    const UpgradeRequest last = locked.socket().upgrades().last();
    EXPECT_TRUE(locked.local().issuedTokens().contains(last.query.queryItemValue(QStringLiteral("lt"))));

    // The window is used up: a later refusal does not ask again.
    locked.local().setPassword(QStringLiteral("garden-10"));
    locked.socket().dropAll();
    runFor(40s);
    settle(200ms);
    EXPECT_EQ(navigator_.dialogs.size(), 1);
}

// A module that moved: another device answers at the address a sighting gave for it. The hub asks
// the peer who it is before the upgrade; the module's token goes only to a peer that names the module,
// and a peer that names another module gets no upgrade at all.
TEST_F(LocalLinksTest, TheTokenOfAModuleSightedAtAnAddressGoesOnlyToAPeerThatNamesIt) {
    FakeModule& moved = module(QStringLiteral("K5"), 76);
    FakeModule& other = module(QStringLiteral("X6"), 77);
    for (const int n : {76, 77})
        runTask(SecureStorage::write(LocalAuthService::tokenKey(address(n), QStringLiteral("K5")), QStringLiteral("k5-token")), 20s);
    const auto carriesToken = [](const UpgradeRequest& upgrade) {
        return upgrade.query.hasQueryItem(QStringLiteral("lt")) || upgrade.headers.contains("x-vxn-local-token");
    };

    list(QStringLiteral("K5"), 77, true);  // sighted where X6 answers
    reconcile();
    ASSERT_TRUE(waitUntil([&] { return !logged(QStringLiteral("[WS] peer @ 127.0.0.77 did not name K5")).isEmpty(); }));
    runFor(2s);
    EXPECT_TRUE(other.socket().upgrades().isEmpty());
    EXPECT_FALSE(verified(QStringLiteral("K5")));
    EXPECT_TRUE(other.credentialsReceived().isEmpty());

    list(QStringLiteral("K5"), 76, true);  // sighted where it is
    reconcile();
    ASSERT_TRUE(waitVerified(QStringLiteral("K5")));
    ASSERT_FALSE(moved.socket().upgrades().isEmpty());
    EXPECT_TRUE(carriesToken(moved.socket().upgrades().first()));
    for (const UpgradeRequest& upgrade : other.socket().upgrades()) EXPECT_FALSE(carriesToken(upgrade));
}

// A message above the local socket's size limit ends that socket before the app holds all of it,
// with one log line; smaller ones pass, and the module is linked again afterwards.
TEST_F(LocalLinksTest, AMessageAboveTheSizeLimitClosesTheSocketWithOneLogLine) {
    FakeModule& fake = module(QStringLiteral("B5"), 75);
    list(QStringLiteral("B5"), 75, true);
    reconcile();
    ASSERT_TRUE(waitVerified(QStringLiteral("B5")));
    const auto cutOff = [] { return logged(QStringLiteral("[WS] ")).filter(QStringLiteral("sent a message above")); };

    fake.socket().pushBinary(QByteArray(1024 * 1024, 'x'));
    settle(300ms);
    EXPECT_TRUE(verified(QStringLiteral("B5")));
    EXPECT_TRUE(cutOff().isEmpty());

    const int upgrades = fake.socket().accepted();
    fake.socket().pushBinary(QByteArray(WebsocketAuto::kMaxLocalMessageBytes + 1, 'x'));
    ASSERT_TRUE(waitUntil([&] { return !verified(QStringLiteral("B5")); }));
    settle(200ms);
    EXPECT_EQ(cutOff().size(), 1) << cutOff().join(QLatin1Char('\n')).toStdString();
    runFor(10s);
    EXPECT_TRUE(waitVerified(QStringLiteral("B5")));
    EXPECT_GT(fake.socket().accepted(), upgrades);
}

// The identity answer over HTTP comes late while the module's socket would answer: the upgrade waits
// for an answer instead of going without the token the app holds, so no refusal and no password
// dialog follow, even inside the user's retry window; once the module answers again, its link comes
// back with the token.
TEST_F(LocalLinksTest, ALateIdentityAnswerIsAskedAgainAndNoDialogAsksForAPasswordTheAppHolds) {
    FakeModule& locked = lockedWithHeldToken(QStringLiteral("K6"), 76, QStringLiteral("garden-6"), QStringLiteral("held-token"));
    ASSERT_TRUE(verified(QStringLiteral("K6")));

    locked.local().setSilent(true);
    locked.socket().dropAll();
    ASSERT_TRUE(waitUntil([&] { return !verified(QStringLiteral("K6")); }));
    runTask(hub().retryLocalConnection(QStringLiteral("ivra-K6")), 10s);
    runFor(30s);
    EXPECT_EQ(locked.socket().refused(), 0);
    EXPECT_TRUE(navigator_.dialogs.isEmpty());
    EXPECT_FALSE(verified(QStringLiteral("K6")));

    locked.local().setSilent(false);
    locked.local().answerHeld();
    runFor(70s);
    EXPECT_TRUE(waitVerified(QStringLiteral("K6")));
    EXPECT_EQ(locked.socket().upgrades().last().query.queryItemValue(QStringLiteral("lt")), "held-token");
    EXPECT_TRUE(navigator_.dialogs.isEmpty());
    EXPECT_EQ(locked.local().logins(), 0);
}

// The identity answer over HTTP comes late once, while the module answers the next question in time:
// the device is asked again within the same socket attempt, before the attempt's own limit, and the
// link comes up with the token the app holds: no refusal, no dialog, no login.
TEST_F(LocalLinksTest, ALateIdentityAnswerIsAskedAgainWithinTheSameAttempt) {
    FakeModule& locked = lockedWithHeldToken(QStringLiteral("K7"), 77, QStringLiteral("garden-7"), QStringLiteral("held-token-7"));
    ASSERT_TRUE(verified(QStringLiteral("K7")));

    // Only the first question after the drop goes unanswered.
    int questions = 0;
    locked.local().onRequest = [&] { locked.local().setSilent(++questions == 1); };
    const qsizetype upgradesBefore = locked.socket().upgrades().size();
    locked.socket().dropAll();
    ASSERT_TRUE(waitUntil([&] { return !verified(QStringLiteral("K7")); }));
    for (int step = 0; step < 40 && locked.local().heldRequests() == 0; ++step) runFor(500ms);
    ASSERT_EQ(locked.local().heldRequests(), 1);

    // The question's limit passes, and nothing more of the clock: the attempt's own limit (5 s) never does.
    clock_.advance(3s);
    EXPECT_TRUE(waitVerified(QStringLiteral("K7")));
    EXPECT_EQ(questions, 2);
    ASSERT_EQ(locked.socket().upgrades().size(), upgradesBefore + 1);
    EXPECT_EQ(locked.socket().upgrades().last().query.queryItemValue(QStringLiteral("lt")), "held-token-7");
    EXPECT_EQ(locked.socket().refused(), 0);
    EXPECT_TRUE(navigator_.dialogs.isEmpty());
    EXPECT_EQ(locked.local().logins(), 0);
    locked.local().onRequest = nullptr;
}

}  // namespace detail_local_links_test
