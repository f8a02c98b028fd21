// Local device authentication over the real keyring and FakeModules: which token a route gets, the
// check of the route at the moment a credential is sent,
// promotion of host-keyed entries after verification, logins with and without a module id, password
// changes, the storage chain and cache, the dialog's texts and module addresses.

#include "platform/errors.h"
#include "routing_world.h"
#include "models/lconfig.h"
#include "services/jrpc.h"
#include "services/local_rpc_client.h"

#include <QTimer>
#include "utils/log_a.h"

namespace detail_local_auth_test {

using namespace routing_world;

// Both entries are keyed by the address alone and name no module. The text after the prefix has to
// equal address(21), or the service would not find them for that host.
const QString kHostToken = QStringLiteral("localAuthToken.127.0.0.21");
const QString kHostPassword = QStringLiteral("localAuthPassword.127.0.0.21");

// The helpers push each asynchronous call through runTask, so a test reaches its next line with
// the result in hand and can be read as plain sequential steps.
class LocalAuth : public RoutingWorld {
protected:
    LocalAuthService& auth() { return LocalAuthService::I(); }
    // Writes straight to the keyring, past LocalAuthService, so a test can set up credentials that
    // no login of this run has produced.
    void put(const QString& key, const QString& value) { runTask(SecureStorage::write(key, value), 20s); }
    // An empty mid means the caller does not know which module it talks to. That is a different
    // case from a known id that has nothing stored, and the tests check both.
    std::optional<QString> token(const QString& host, std::optional<QString> mid) {
        return runTask(auth().tokenForHost(host, std::move(mid)), 20s);
    }
};

TEST_F(LocalAuth, ModuleKeyedTokensComeFirstAndHostKeyedOnesOnlyOnAVerifiedRoute) {
    // A1 has an entry under its own id, while the two host entries could belong to any module that
    // ever had this address. The test tells these two kinds apart.
    put(QStringLiteral("localAuthToken.mid.A1"), QStringLiteral("mod-token"));
    put(kHostToken, QStringLiteral("host-token"));
    put(kHostPassword, QStringLiteral("host-pw"));

    // "ivra-A1" finds the entry stored for "A1", so the prefix does not count when the key is
    // formed. No live link for A1 has been registered here: an entry kept under the module's own
    // id is returned without one.
    EXPECT_EQ(token(address(21), QStringLiteral("ivra-A1")), "mod-token");
    // Not verified: the host's legacy token stays home; without an id there is no identity at all.
    EXPECT_EQ(token(address(21), QStringLiteral("B2")), std::nullopt);
    EXPECT_EQ(token(address(21), std::nullopt), std::nullopt);
    // Run before the hub knows B2 at this address, the promotion has to leave the host entries
    // where they are. Otherwise an unproven id could take over another module's credentials.
    runTask(auth().promoteLegacyCredentialsAfterIdentityVerification(address(21), QStringLiteral("B2")), 20s);
    EXPECT_EQ(stored(kHostToken), "host-token");  // no marker, nothing moved

    // The live link is the only thing that changes between the refusals above and the successes
    // below, so the verified route alone explains the different results.
    WsHub::I().testing_putLocalClient(QStringLiteral("B2"), address(21), WSReconnectStatus::connected, true);
    EXPECT_EQ(token(address(21), QStringLiteral("B2")), "host-token");
    const auto headers = runTask(auth().headersForHost(address(21), QStringLiteral("B2")), 20s);
    EXPECT_EQ(headers.value("X-VXN-Local-Token"), "host-token");
    // The promotion is a move, not a copy: token and password appear under B2 and both host
    // entries vanish. A different module that later gets this address therefore finds no legacy
    // entry to inherit.
    runTask(auth().promoteLegacyCredentialsAfterIdentityVerification(address(21), QStringLiteral("B2")), 20s);
    EXPECT_EQ(stored(QStringLiteral("localAuthToken.mid.B2")), "host-token");
    EXPECT_EQ(stored(QStringLiteral("localAuthPassword.mid.B2")), "host-pw");
    EXPECT_EQ(stored(kHostToken), std::nullopt);
    EXPECT_EQ(stored(kHostPassword), std::nullopt);

    // A second promotion finds no marker and changes nothing.
    put(QStringLiteral("localAuthToken.mid.B2"), QStringLiteral("newer"));
    // Were the promotion to write again what it moved before, "newer" would fall back to
    // "host-token" and a fresh token would be lost.
    runTask(auth().promoteLegacyCredentialsAfterIdentityVerification(address(21), QStringLiteral("B2")), 20s);
    EXPECT_EQ(stored(QStringLiteral("localAuthToken.mid.B2")), "newer");
}

// The socket's address carries the token; whether it goes is decided at each attempt of the socket.
TEST_F(LocalAuth, WebSocketAuthAddsTheTokenAsQueryAndHeader) {
    // The space in the token is deliberate. It shows that the query value is percent-encoded ("t
    // k" becomes "t%20k") while the header carries the raw text.
    put(QStringLiteral("localAuthToken.mid.A1"), QStringLiteral("t k"));
    const LocalWebSocketAuth prepared =
        runTask(auth().prepareWebSocketAuth(QStringLiteral("ws://127.0.0.21/ws?x=1"), address(21), QStringLiteral("A1")), 20s);
    // The address already has a query, so the token is joined with "&" and the existing "x=1"
    // stays in front of it.
    EXPECT_EQ(prepared.url, "ws://127.0.0.21/ws?x=1&lt=t%20k");
    EXPECT_EQ(prepared.headers.value("X-VXN-Local-Token"), "t k");
    // Nothing is stored for C3, so the address comes back unchanged and no header is set, rather
    // than an empty "lt" or an empty header being sent.
    const LocalWebSocketAuth plain =
        runTask(auth().prepareWebSocketAuth(QStringLiteral("ws://127.0.0.22/ws"), address(22), QStringLiteral("C3")), 20s);
    EXPECT_EQ(plain.url, "ws://127.0.0.22/ws");
    EXPECT_TRUE(plain.headers.isEmpty());
}

// Each place starts on a verified route and loses it before its credential would leave. A check
// made only at the start of the call would pass, so these rows prove that the route is checked
// again at the moment of sending.
TEST_F(LocalAuth, CredentialsGoOnlyOverARouteStillVerifiedWhenTheyAreSent) {
    struct Place {
        const char* name;
        // Starts the operation and blocks in runTask until it ends. The event loop turns
        // meanwhile, which is what lets the removal of the route happen in the middle of the call.
        std::function<void(const QString& ip, const QString& mid)> send;
        bool lostAtTheFirstRequest = false;  // else on the turn after the call starts
    };
    // Builds the same settings command with or without the Wi-Fi key. The variant without it has
    // to be stopped as well, so the check cannot depend on a password being present in the record.
    const auto wifi = [](bool withPassword) {
        LConfigM record;
        record.ssid = QStringLiteral("Home");
        record.password = QStringLiteral("wifi-key-77");
        if (!withPassword) record.password.reset();
        return JRPC::lconfig_set(record, withPassword);
    };
    // The rows reach the module by different code: the service's own password change, the retry
    // inside jrpc_post, and _postRpc. A new path that sends credentials needs a row of its own
    // here.
    const std::vector<Place> places = {
        {"local password change",
         [this](const QString& ip, const QString& mid) { runTask(auth().setPassword(ip, QStringLiteral("new-pass-77"), mid, std::nullopt), 20s); }},
        // the first request goes without a token and is refused; the saved password would follow
        {"the 401 retry with the saved password",
         [](const QString& ip, const QString& mid) { runTask(RestService(ip, mid).jrpc_post(JRPC::config_get()), 20s); }, true},
        {"Wi-Fi settings",
         [wifi](const QString& ip, const QString& mid) { runTask(RestService(ip, mid)._postRpc(wifi(true), true, true), 20s); }},
        {"SIM settings",
         [wifi](const QString& ip, const QString& mid) { runTask(RestService(ip, mid)._postRpc(wifi(false), true, true), 20s); }},
    };
    // Each row gets its own module and address, from R40 at address(40) up to R43 at address(43),
    // so no credential or route left by one row can help the next.
    int n = 40;
    for (const Place& place : places) {
        SCOPED_TRACE(place.name);
        const QString mid = QStringLiteral("R%1").arg(n);
        FakeModule& fake = module(mid, n);
        const QString ip = address(n);
        ++n;
        // The saved password is the right one for the module. If it were sent, the login would
        // succeed and show up in loginPasswords, so a failed login cannot hide a leak.
        fake.local().setPassword(QStringLiteral("saved-pass-77"));
        put(LocalAuthService::passwordKey(ip, mid), QStringLiteral("saved-pass-77"));
        // With a token in store the very first request would already carry a credential, so those
        // rows must send nothing at all. The 401 row has none, which makes its first request go
        // out bare.
        if (!place.lostAtTheFirstRequest) put(LocalAuthService::tokenKey(ip, mid), QStringLiteral("stored-token-77"));
        int requests = 0;
        // Counts what reaches the module. In the 401 row the route is dropped while the first
        // request is being handled, so it is already gone when the refusal arrives and the saved
        // password would be tried.
        fake.local().onRequest = [&requests, &place, mid] {
            if (++requests == 1 && place.lostAtTheFirstRequest) WsHub::I().testing_removeLocalClient(mid);
        };
        // A precondition of the whole row: on a route that was never verified the send would be
        // refused from the start, and the test would pass without testing the later check.
        ASSERT_EQ(WsHub::I().verifiedLocalIpFor(mid), ip);  // what the dialog saw
        // A zero timer fires on the next turn of the event loop, which comes inside the runTask of
        // the send. By then the call has started and has seen a verified route. The id is captured
        // by value because the timer runs after this statement.
        if (!place.lostAtTheFirstRequest) QTimer::singleShot(0, qApp, [mid] { WsHub::I().testing_removeLocalClient(mid); });
        // The places may fail with different exception types, so any std::exception will do. The
        // proof that nothing leaked lies in the counts that follow.
        EXPECT_THROW(place.send(ip, mid), std::exception);
        // One request in the 401 row is the bare one that was refused; a second would be the
        // retry. The other rows must stop before their first request.
        EXPECT_EQ(requests, place.lostAtTheFirstRequest ? 1 : 0);
        EXPECT_TRUE(fake.local().loginPasswords().isEmpty());
        EXPECT_EQ(fake.local().password(), "saved-pass-77");
    }
}

// The hub's one decision on where a module's credential may go, by what proves the module at the
// address at that moment: its live link, or the answer the device there has just given.
TEST_F(LocalAuth, ACredentialGoesOnlyWhereTheModuleIsProvedAtThatMoment) {
    using Kind = LocalPeerAnswer::Kind;
    WsHub& hub = WsHub::I();
    // The entry has mDNS as its detection but no lastMdnsSeen, so it lists M7 at address(31)
    // without a dated announcement. That is why a "locked" answer is not enough in the table
    // below.
    WsListEntry entry;
    entry.mid = QStringLiteral("M7");
    entry.ip = address(31);
    entry.detection = Detection::mdns;
    entry.show = true;
    hub.testing_putDevice(entry);
    // Puts a different module's live link on address(32) for the last row of the table.
    hub.testing_putLocalClient(QStringLiteral("X8"), address(32), WSReconnectStatus::connected, true);
    // Builds the answer a device gave: the address asked, the module it was asked about, the kind
    // of answer and, if the device named one, the id it named.
    const auto asked = [](int n, const char* mid, Kind kind, std::optional<QString> named = std::nullopt) {
        return std::optional<LocalPeerAnswer>(LocalPeerAnswer{address(n), QString::fromLatin1(mid), kind, std::move(named)});
    };
    struct Row {
        const char* name;
        int n;  // the address the credential would go to
        std::optional<LocalPeerAnswer> answer;
        bool goes;
    };
    // Two rows refuse although the answer names M7. In one the answer came from address(34) while
    // the credential would go to address(31); in the other X8's live link holds address(32), and a
    // live link outweighs what an answer says.
    const std::vector<Row> rows = {
        {"nothing proves it", 31, std::nullopt, false},
        {"the device names it", 31, asked(31, "M7", Kind::namesModule, QStringLiteral("M7")), true},
        {"the device guards itself on the module's route, and nothing named it", 31, asked(31, "M7", Kind::locked), false},
        {"the device guards itself off the module's route", 33, asked(33, "M7", Kind::locked), false},
        {"the device names another module", 31, asked(31, "M7", Kind::namesOther, QStringLiteral("Z1")), false},
        {"the device does not answer", 31, asked(31, "M7", Kind::silent), false},
        {"an answer from another address", 31, asked(34, "M7", Kind::namesModule, QStringLiteral("M7")), false},
        {"another module's live link is there", 32, asked(32, "M7", Kind::namesModule, QStringLiteral("M7")), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // All three kinds of credential follow the same rule, so each row is checked three times.
        // The id is passed as "ivra-M7" while the entry and the answers say "M7", so the prefix
        // must not affect the match.
        for (const LocalCredential credential : {LocalCredential::token, LocalCredential::savedPassword, LocalCredential::typedPassword})
            EXPECT_EQ(hub.localCredentialMayGo(credential, address(row.n), QStringLiteral("ivra-M7"), row.answer ? &*row.answer : nullptr),
                      row.goes);
    }

    // A device that only asks for credentials gets them where something has named the module at its
    // address: the module's own announcement there (until another module's word comes after it), or
    // the address the user typed for the module.
    const LocalPeerAnswer locked = *asked(31, "M7", Kind::locked);
    // The same "locked" answer is used in every call and the hub is asked afresh each time, so a
    // changed result can come only from what the hub has recorded in between.
    const auto goes = [&] { return hub.localCredentialMayGo(LocalCredential::token, address(31), QStringLiteral("M7"), &locked); };
    // The clock moves between the two announcements so that their times differ, because the later
    // word about an address decides.
    clock_.advance(1s);
    // This time is what the table above lacked: with it, the same "locked" answer from the same
    // address is enough.
    entry.lastMdnsSeen = clock_.now();
    hub.testing_putDevice(entry);
    EXPECT_TRUE(goes()) << "announced as the module";
    clock_.advance(1s);
    hub._recordLocalIpLeaseLocked(address(31), QStringLiteral("Z1"), _LocalIpLeaseSource::mdns);
    EXPECT_FALSE(goes()) << "another module announced there since";
    // The announcement is cleared so that only the typed address can explain the next result. Z1's
    // announcement is not withdrawn by the test, so the user's word also has to outweigh that one.
    entry.lastMdnsSeen.reset();
    entry.manualIp = address(31);
    entry.detection = Detection::manualIp;
    hub.testing_putDevice(entry);
    EXPECT_TRUE(goes()) << "the user typed the address for it";
    // Only manualIp moves to address(35); entry.ip still says address(31). The destination is
    // therefore compared with what the user typed, not with the address the entry happens to list.
    entry.manualIp = address(35);
    hub.testing_putDevice(entry);
    EXPECT_FALSE(goes()) << "the user typed another address for it";

    // The module's live link proves it with no question; once the link drops, its identity lease
    // proves nothing any more.
    hub.testing_putLocalClient(QStringLiteral("M7"), address(31), WSReconnectStatus::connected, true);
    // The lease is recorded while the link is up, so that it is there to be ignored once the link
    // has dropped.
    hub._recordLocalIpLeaseLocked(address(31), QStringLiteral("M7"), _LocalIpLeaseSource::identity);
    EXPECT_TRUE(hub.localCredentialMayGo(LocalCredential::savedPassword, address(31), QStringLiteral("M7"), nullptr));
    // Same module and address, but the link is now down while the identity lease stays. Accepting
    // the lease here would send the password to whichever device has the address now.
    hub.testing_putLocalClient(QStringLiteral("M7"), address(31), WSReconnectStatus::disconnected, false);
    EXPECT_FALSE(hub.localCredentialMayGo(LocalCredential::savedPassword, address(31), QStringLiteral("M7"), nullptr));
}

TEST_F(LocalAuth, ALoginStoresUnderTheIdTheModuleReports) {
    // The local variable hides the fixture's method of the same name even in its own initializer,
    // hence "this->".
    FakeModule& module = this->module(QStringLiteral("ABC"), 23);
    module.local().setPassword(QStringLiteral("pw"));

    // A wrong password is an ordinary outcome and comes back as false; it does not throw.
    EXPECT_FALSE(runTask(auth().login(address(23), QStringLiteral("bad"), QStringLiteral("ABC")), 20s));
    EXPECT_TRUE(runTask(auth().login(address(23), QStringLiteral("pw"), QStringLiteral("ivra-ABC")), 20s));
    EXPECT_TRUE(module.local().issuedTokens().contains(stored(QStringLiteral("localAuthToken.mid.ABC")).value_or(QString())));
    EXPECT_EQ(stored(QStringLiteral("localAuthPassword.mid.ABC")), "pw");

    // The password of another module: nothing is stored for the expected id.
    EXPECT_FALSE(runTask(auth().login(address(23), QStringLiteral("pw"), QStringLiteral("XYZ")), 20s));
    // The password was right for the device at this address, yet the login counts as failed
    // because the device reports ABC and not the expected XYZ.
    EXPECT_EQ(stored(QStringLiteral("localAuthToken.mid.XYZ")), std::nullopt);
}

// A device that merely claims an id must not replace what is stored for that id.
TEST_F(LocalAuth, ALoginWithoutAnIdStoresNothingForAnUnverifiedModule) {
    // These entries stand for the genuine ABC, and the test watches whether a device that reports
    // the same id can replace them.
    put(QStringLiteral("localAuthToken.mid.ABC"), QStringLiteral("real-token"));
    put(QStringLiteral("localAuthPassword.mid.ABC"), QStringLiteral("real-pw"));
    // The last argument leaves the module running but unknown to the hub, so its id is only its
    // own claim.
    FakeModule& module = this->module(QStringLiteral("ABC"), 24, false);
    module.local().setPassword(QStringLiteral("impostor"));

    // True means that the device accepted the password. It does not mean that anything was written
    // to the keyring.
    EXPECT_TRUE(runTask(auth().login(address(24), QStringLiteral("impostor"), std::nullopt), 20s));
    EXPECT_EQ(stored(QStringLiteral("localAuthToken.mid.ABC")), "real-token");
    EXPECT_EQ(stored(QStringLiteral("localAuthPassword.mid.ABC")), "real-pw");
    // Its token goes out without an id only once the hub has verified the module at that address.
    EXPECT_EQ(token(address(24), std::nullopt), std::nullopt);
    WsHub::I().testing_putLocalClient(QStringLiteral("ABC"), address(24), WSReconnectStatus::connected, true);
    const std::optional<QString> memory = token(address(24), std::nullopt);
    ASSERT_TRUE(memory);
    // The keyring still holds "real-token", so a token that the device itself issued can only have
    // been kept in memory from the login above.
    EXPECT_TRUE(module.local().issuedTokens().contains(*memory));

    // Verified: a login without an id stores for the module's id.
    EXPECT_TRUE(runTask(auth().login(address(24), QStringLiteral("impostor"), std::nullopt), 20s));
    // The same login as before now replaces "real-pw", because the live link and no longer the
    // device's own claim ties ABC to this address.
    EXPECT_EQ(stored(QStringLiteral("localAuthPassword.mid.ABC")), "impostor");
}

TEST_F(LocalAuth, SavedHostPasswordsAreTriedOnlyOnAVerifiedRoute) {
    FakeModule& module = this->module(QStringLiteral("D4"), 25, false);
    module.local().setPassword(QStringLiteral("legacy"));
    // Only an entry keyed by the address exists; nothing is stored under D4.
    put(QStringLiteral("localAuthPassword.127.0.0.25"), QStringLiteral("legacy"));

    // The last argument allows the password keyed by the address to be tried. Even with it, an
    // unverified route or a missing id must stop the attempt.
    EXPECT_FALSE(runTask(auth().refreshTokenFromSavedPassword(address(25), QStringLiteral("D4"), true), 20s));
    EXPECT_FALSE(runTask(auth().refreshTokenFromSavedPassword(address(25), std::nullopt, true), 20s));
    // A false result could also come from a refused login, so the count shows that no password was
    // offered at all.
    EXPECT_EQ(module.local().logins(), 0);
    WsHub::I().testing_putLocalClient(QStringLiteral("D4"), address(25), WSReconnectStatus::connected, true);
    // The route is verified now, but host-keyed passwords are not allowed in this call and D4 has
    // none under its own id, so there is nothing to try.
    EXPECT_FALSE(runTask(auth().refreshTokenFromSavedPassword(address(25), QStringLiteral("D4"), false), 20s));
    EXPECT_TRUE(runTask(auth().refreshTokenFromSavedPassword(address(25), QStringLiteral("D4"), true), 20s));
    EXPECT_EQ(module.local().logins(), 1);
    // The successful login saves the password under the module's id, so later refreshes no longer
    // need the host entry.
    EXPECT_EQ(stored(QStringLiteral("localAuthPassword.mid.D4")), "legacy");
}

TEST_F(LocalAuth, ASavedPasswordGoesOnlyWhereTheModuleIsProvedWhenItIsSent) {
    FakeModule& module = this->module(QStringLiteral("D5"), 28, false);
    module.local().setPassword(QStringLiteral("saved"));
    put(QStringLiteral("localAuthPassword.mid.D5"), QStringLiteral("saved"));
    WsHub& hub = WsHub::I();

    // Unknown, or merely announced on the LAN: nothing is sent.
    EXPECT_FALSE(runTask(auth().refreshTokenFromSavedPassword(address(28), QStringLiteral("D5")), 20s));
    hub._recordLocalIpLeaseLocked(address(28), QStringLiteral("D5"), _LocalIpLeaseSource::mdns);
    // An mDNS announcement alone does not release the saved password, so the unlock goes on to the
    // dialog. No handler answers it here, and the result is false.
    EXPECT_FALSE(runTask(auth().unlock(address(28), QStringLiteral("D5"), std::nullopt), 20s));
    EXPECT_TRUE(module.local().loginPasswords().isEmpty());
    EXPECT_EQ(navigator_.dialogs.size(), 1);  // the user is asked instead

    // An identity lease that outlived its link proves nothing now: still nothing is sent.
    hub._recordLocalIpLeaseLocked(address(28), QStringLiteral("D5"), _LocalIpLeaseSource::identity);
    EXPECT_FALSE(runTask(auth().refreshTokenFromSavedPassword(address(28), QStringLiteral("ivra-D5")), 20s));
    EXPECT_TRUE(module.local().loginPasswords().isEmpty());

    // Its live link names it there: the saved password logs in.
    hub.testing_putLocalClient(QStringLiteral("D5"), address(28), WSReconnectStatus::connected, true);
    EXPECT_TRUE(runTask(auth().refreshTokenFromSavedPassword(address(28), QStringLiteral("ivra-D5")), 20s));
    // Exactly one password in the list: the attempts before the live link existed left no trace on
    // the module.
    EXPECT_EQ(module.local().loginPasswords(), QList<QString>({"saved"}));
}

TEST_F(LocalAuth, SetPasswordChangesRemovesAndRefusesTooLong) {
    FakeModule& module = this->module(QStringLiteral("E5"), 26);
    try {
        // 32 characters is the first length refused and 31, used below, the longest accepted, so
        // the limit is tested from both sides.
        runTask(auth().setPassword(address(26), QString(32, QLatin1Char('p')), QStringLiteral("E5"), std::nullopt), 20s);
        ADD_FAILURE() << "a 32-character password was sent";
    } catch (const InvalidArgumentError& error) {
        EXPECT_STREQ(error.what(), "Local password is too long");
    }
    // The length is checked before anything is sent; the module has not seen a single request.
    EXPECT_TRUE(module.rpc().received().isEmpty());

    const QString longest(31, QLatin1Char('p'));
    runTask(auth().setPassword(address(26), longest, QStringLiteral("E5"), std::nullopt), 20s);
    EXPECT_EQ(module.local().password(), longest);
    EXPECT_EQ(stored(QStringLiteral("localAuthPassword.mid.E5")), longest);
    // After the change the stored token is one the module issued, so the next request need not
    // begin with a refusal.
    EXPECT_TRUE(module.local().issuedTokens().contains(stored(QStringLiteral("localAuthToken.mid.E5")).value_or(QString())));

    // An empty password removes the protection. The module ends with none, and both keyring
    // entries go too, or later calls would keep offering credentials that mean nothing.
    runTask(auth().setPassword(address(26), QString(), QStringLiteral("E5"), std::nullopt), 20s);
    EXPECT_EQ(module.local().password(), std::nullopt);
    EXPECT_EQ(stored(QStringLiteral("localAuthToken.mid.E5")), std::nullopt);
    EXPECT_EQ(stored(QStringLiteral("localAuthPassword.mid.E5")), std::nullopt);
}

TEST_F(LocalAuth, SetPasswordUnlocksAfter401ThenSendsOnce) {
    FakeModule& module = this->module(QStringLiteral("E6"), 27);
    module.local().setPassword(QStringLiteral("old"));
    // submit gives back an error text, or nothing when the password was accepted. The handler
    // turns that into true for "unlocked".
    navigator_.onPassword = [](LocalPasswordRequest request) -> Task<bool> {
        co_return !(co_await request.submit(QStringLiteral("old"))).has_value();
    };
    runTask(auth().setPassword(address(27), QStringLiteral("new"), QStringLiteral("E6"), QStringLiteral("Pump")), 20s);
    EXPECT_EQ(module.local().password(), "new");
    EXPECT_EQ(stored(QStringLiteral("localAuthPassword.mid.E6")), "new");

    // Refused again and nobody unlocks: the 401 reaches the caller.
    module.local().setPassword(QStringLiteral("other"));
    // The module's password was changed behind the service's back, so the stored token and the
    // saved "new" no longer fit, and with no handler the dialog cannot help either.
    navigator_.onPassword = nullptr;
    try {
        runTask(auth().setPassword(address(27), QStringLiteral("x"), QStringLiteral("E6"), std::nullopt), 20s);
        ADD_FAILURE() << "a refused change succeeded";
    } catch (const HttpError& error) {
        // An ASSERT, because the next line reads through the response and must not run without
        // one.
        ASSERT_TRUE(error.response);
        EXPECT_EQ(error.response->status, 401);
    }
}

// The cache follows the keyring: a write that failed leaves no value behind in memory.
TEST_F(LocalAuth, TheCacheChangesOnlyAfterTheStorageWriteSucceeded) {
    FakeModule& module = this->module(QStringLiteral("F6"), 28);
    module.local().setPassword(QStringLiteral("pw"));
    // The device can still be reached and would accept the password; only the keyring write that
    // follows the login fails.
    Channels::install(nullptr);  // secure storage unreachable
    EXPECT_THROW(runTask(auth().login(address(28), QStringLiteral("pw"), QStringLiteral("F6")), 20s), std::exception);
    // Storage has to be back before the token is read. Otherwise the empty result could come from
    // the unreachable keyring and would say nothing about the cache.
    Channels::install(&messenger_);
    EXPECT_EQ(token(address(28), QStringLiteral("F6")), std::nullopt);
    EXPECT_EQ(stored(QStringLiteral("localAuthToken.mid.F6")), std::nullopt);
}

TEST_F(LocalAuth, PasswordsAndTokensNeverReachTheLog) {
    // The threshold is shared by the whole process, so it is kept and put back for the tests that
    // run later.
    const Level previous = LogA::threshold();
    // At trace level the most detailed messages are recorded as well, which is where a secret
    // would most easily slip through.
    LogA::configure(Level::trace);
    FakeModule& module = this->module(QStringLiteral("G7"), 29);
    module.local().setPassword(QStringLiteral("Sup3rSecretPw"));
    EXPECT_FALSE(runTask(auth().login(address(29), QStringLiteral("WrongSecretPw"), QStringLiteral("G7")), 20s));
    runTask(auth().login(address(29), QStringLiteral("Sup3rSecretPw"), QStringLiteral("G7")), 20s);
    runTask(auth().setPassword(address(29), QStringLiteral("N3wSecretPw"), QStringLiteral("G7"), std::nullopt), 20s);
    LogA::configure(previous);
    for (const LogM& entry : LogA::getLogs()) {
        // The wrong, the right and the new password all end in "SecretPw", so one search finds any
        // of them. Tokens are not known in advance and are taken from the module's own list.
        EXPECT_FALSE(entry.msg.contains(QLatin1String("SecretPw"))) << entry.msg.toStdString();
        for (const QString& issued : module.local().issuedTokens()) EXPECT_FALSE(entry.msg.contains(issued));
    }
}

TEST(LocalAuthTexts, DialogLabelsAndDetails) {
    struct Row {
        std::optional<QString> mid;
        std::optional<QString> label;
        const char* target;
        const char* details;
    };
    // The label is trimmed, and the id is added only if the label lacks it: " Pump M1 " stays
    // "Pump M1", while "Pump" becomes "Pump (M1)". A blank label gives "Device M1", a blank id
    // counts as no id, and with neither only the address is left.
    const std::vector<Row> rows = {
        {QStringLiteral("M1"), QStringLiteral(" Pump M1 "), "Pump M1", "ID: M1 | IP: 10.0.0.5"},
        {QStringLiteral("ivra-M1"), QStringLiteral("Pump"), "Pump (M1)", "ID: M1 | IP: 10.0.0.5"},
        {QStringLiteral("M1"), QStringLiteral("  "), "Device M1", "ID: M1 | IP: 10.0.0.5"},
        {std::nullopt, std::nullopt, "10.0.0.5", "IP: 10.0.0.5"},
        {QStringLiteral(" "), QStringLiteral("Pump"), "Pump", "IP: 10.0.0.5"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(LocalAuthService::dialogTargetLabel(QStringLiteral("10.0.0.5"), row.mid, row.label), row.target);
        EXPECT_EQ(LocalAuthService::dialogDetails(QStringLiteral("10.0.0.5"), row.mid), row.details);
    }
}

TEST(ModuleAddresses, OnlyIpv4LiteralsEnterAUrl) {
    const std::vector<std::pair<const char*, std::optional<QString>>> rows = {
        {"192.168.4.1", QStringLiteral("192.168.4.1")},
        {" 10.0.0.255 ", QStringLiteral("10.0.0.255")},
        {"0.0.0.0", QStringLiteral("0.0.0.0")},
        {"256.1.1.1", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1.2.3.4.5", std::nullopt},
        {"01.2.3.4", std::nullopt},
        {"0x7f.0.0.1", std::nullopt},
        {"evil.example", std::nullopt},
        {"1.2.3.4/x", std::nullopt},
        {"1.2.3.4:81", std::nullopt},
        {"::1", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, expected] : rows) EXPECT_EQ(moduleIpv4(QString::fromUtf8(text)), expected) << text;
    EXPECT_EQ(moduleRpcUrl(QStringLiteral("127.0.0.9")).toString(), "http://127.0.0.9/api/rpc");
    // In a URL the text before "@" is user information, so this one would lead to the host "evil".
    // The builder throws instead of returning an address that points elsewhere.
    EXPECT_THROW(moduleRpcUrl(QStringLiteral("127.0.0.9@evil")), InvalidArgumentError);
}

}  // namespace detail_local_auth_test
