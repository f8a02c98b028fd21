// Which device a module's credentials reach, over every road a local link takes: the module's token
// (in a socket upgrade or a request header), a password saved for it and a password the user types
// into its dialog, for a module with and without a local password. The module K1 is linked where it
// is, then its link drops and comes back (announced on the LAN again, or at the address the user typed
// for it), or another device takes its address: one that is simply another module, one that refuses
// every upgrade, one that names itself K1 on its socket and on the LAN, one with a password of its own
// that names nothing or announces itself as another module, and one that trickles its replies. Whatever
// the hub and the user do meanwhile (reconnects, recoveries, the user's retry, a command), not one
// credential reaches a device that has not named K1 since K1's link last dropped, a password that was
// never sent is never called wrong, and K1 is still linked where it is.

#include "local_links_world.h"
#include "services/communication_service.h"
#include "services/jrpc.h"
#include "services/module_http_client.h"

namespace detail_credential_roads_test {

using namespace local_links_world;

enum class Credential { token, savedPassword, typedPassword };
enum class Road {
    firstConnection,
    rebootAnnounced,     // K1's link drops and K1 announces itself at its address again
    typedAddressReboot,  // K1 known only by the address the user typed (no LAN announcements), rebooted
    addressTaken,        // another module takes K1's address
    refusesUpgrades,     // ... one that refuses every upgrade
    claimsTheId,         // ... one that names itself K1 on its socket and is announced as K1
    answers401NamesNothing,
    answers401NamesAnother,
    tricklesItsReply,
};
constexpr Road kRoads[] = {Road::firstConnection, Road::rebootAnnounced, Road::typedAddressReboot,
                           Road::addressTaken, Road::refusesUpgrades, Road::claimsTheId,
                           Road::answers401NamesNothing, Road::answers401NamesAnother, Road::tricklesItsReply};

struct Cell {
    Credential credential;
    Road road;
    bool localPassword;
};

std::string cellName(const testing::TestParamInfo<Cell>& info) {
    static const char* const credentials[] = {"Token", "SavedPassword", "TypedPassword"};
    static const char* const roads[] = {"FirstConnection", "RebootAnnounced",        "TypedAddressReboot",
                                        "AddressTaken",    "RefusesUpgrades",        "ClaimsTheId",
                                        "Answers401NamesNothing", "Answers401NamesAnother", "TricklesItsReply"};
    return std::string(credentials[int(info.param.credential)]) + roads[int(info.param.road)] +
           (info.param.localPassword ? "WithPassword" : "WithoutPassword");
}

std::vector<Cell> allCells() {
    std::vector<Cell> cells;
    for (const Credential credential : {Credential::token, Credential::savedPassword, Credential::typedPassword})
        for (const Road road : kRoads)
            for (const bool password : {true, false}) cells.push_back({credential, road, password});
    return cells;
}

class CredentialRoads : public LocalLinksWorld, public testing::WithParamInterface<Cell> {
protected:
    const QString k1 = QStringLiteral("K1");
    const QString token = QStringLiteral("k1-token-of-an-older-session");
    const QString password = QStringLiteral("k1-garden-pw");
    static constexpr int kHome = 81;   // where K1 is first
    static constexpr int kMoved = 82;  // where it comes back after another device took its address

    // K1 at 127.0.0.<n>, guarded by its password in the cells with one; it knows the token the app
    // holds for it (from the cell, or from a login earlier in the test).
    FakeModule& startK1(int n) {
        FakeModule& module = this->module(k1, n);
        if (GetParam().localPassword) module.local().setPassword(password);
        const std::optional<QString> held =
            runTask(SecureStorage::read(LocalAuthService::tokenKey(address(n), k1)), 20s);
        if (held && !held->isEmpty()) module.local().issueToken(*held);
        return module;
    }

    void giveCredential() {
        switch (GetParam().credential) {
        case Credential::token:
            runTask(SecureStorage::write(LocalAuthService::tokenKey(address(kHome), k1), token), 20s);
            break;
        case Credential::savedPassword:
            runTask(SecureStorage::write(LocalAuthService::passwordKey(address(kHome), k1), password), 20s);
            break;
        case Credential::typedPassword:
            navigator_.password = password;
            break;
        }
    }

    // Moves the clock until `done`, at most `span`, in steps that leave loopback traffic time to
    // answer before a time limit of the clock (the identity question's 3 s) runs out.
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds span, std::chrono::milliseconds step = 500ms) {
        for (std::chrono::milliseconds waited{0}; waited < span; waited += step) {
            if (done()) return true;
            clock_.advance(step);
            settle(20ms);
        }
        return done();
    }
    void pass(std::chrono::milliseconds span, std::chrono::milliseconds step = 500ms) {
        runUntil([] { return false; }, span, step);
    }

    // The user's retry of K1's link (the password prompt window opens), then time for the refusals,
    // recoveries and reconnects that follow.
    void userRetries(std::chrono::milliseconds span) {
        runTask(hub().retryLocalConnection(QStringLiteral("ivra-K1")), 10s);
        pass(span);
    }

    // A command to K1 from a screen: local first, the cloud behind it.
    void sendCommand() {
        hub().testing_setStatus(WSReconnectStatus::connected);
        hub().testing_setRemoteSender([](Json, QString) -> Task<std::optional<Json>> {
            co_return Json::object({{"payload", Json::object({{"params", Json::object()}})}});
        });
        SendOptions options;
        options.mid = k1;
        try {
            runTask(CommunicationService::send_v2(JRPC::sw_set(2, 1), true, true, address(kHome), options), 10s);
        } catch (const std::exception&) {
            // a refused command is fine here: what matters is what reached the device
        }
    }

    // The device that takes K1's address once K1 has gone from it.
    FakeModule& takeAddress() {
        vanish(kHome);
        EXPECT_TRUE(runUntil([&] { return !verified(k1); }, 5s));
        clock_.advance(1s);
        switch (GetParam().road) {
        case Road::refusesUpgrades: {
            FakeModule& other = module(QStringLiteral("X9"), kHome);
            other.socket().refuseUpgrades(401);
            return other;
        }
        case Road::claimsTheId: {
            FakeModule& other = module(QStringLiteral("X9"), kHome);
            other.socket().answerAs(k1);
            list(k1, kHome, true);  // and a sighting of K1 there, as its announcement would give
            return other;
        }
        case Road::answers401NamesNothing:
        case Road::answers401NamesAnother: {
            // A device with a password of its own: every question and upgrade without its token gets 401.
            FakeModule& other = module(QStringLiteral("X8"), kHome);
            other.local().setPassword(QStringLiteral("x8-own-pw"));
            if (GetParam().road == Road::answers401NamesAnother) list(QStringLiteral("X8"), kHome, true, std::nullopt);
            return other;
        }
        case Road::tricklesItsReply: {
            FakeModule& other = module(QStringLiteral("X7"), kHome);
            other.local().setTrickle(50ms);
            return other;
        }
        default:
            return module(QStringLiteral("X9"), kHome);
        }
    }
};

TEST_P(CredentialRoads, NoCredentialReachesADeviceNotProvedAndTheModuleIsReachedWhereItIs) {
    giveCredential();
    FakeModule* home = &startK1(kHome);
    if (GetParam().road == Road::typedAddressReboot) listTyped(k1, kHome);
    else list(k1, kHome, true);
    reconcile();
    runTask(hub().retryLocalConnection(QStringLiteral("ivra-K1")), 10s);
    ASSERT_TRUE(runUntil([&] { return verified(k1); }, 60s)) << "K1 is not linked where it is";
    EXPECT_EQ(hub().verifiedLocalIpFor(k1), address(kHome));

    switch (GetParam().road) {
    case Road::firstConnection:
        sendCommand();
        break;
    case Road::rebootAnnounced:
    case Road::typedAddressReboot: {
        const int upgrades = home->socket().accepted();
        home->socket().dropAll();
        ASSERT_TRUE(runUntil([&] { return !verified(k1); }, 5s));
        if (GetParam().road == Road::rebootAnnounced) {
            clock_.advance(1s);
            list(k1, kHome, true);  // back up, it announces itself
        }
        ASSERT_TRUE(runUntil([&] { return verified(k1); }, 60s)) << "K1 is not linked again after its link dropped";
        EXPECT_GT(home->socket().accepted(), upgrades);
        sendCommand();
        break;
    }
    default: {
        FakeModule& other = takeAddress();
        pass(30s);
        userRetries(30s);
        sendCommand();
        pass(60s, 1s);
        userRetries(10s);
        EXPECT_EQ(other.credentialsReceived(), QStringList()) << "credentials reached the device that took K1's address";
        EXPECT_TRUE(other.local().loginPasswords().isEmpty());
        // A password held back was never sent: the dialog says K1 is not there, never that it is wrong.
        for (const QString& refusal : std::as_const(navigator_.refusals))
            EXPECT_FALSE(refusal.startsWith(QLatin1String("Wrong password"))) << refusal.toStdString();
        if (GetParam().credential == Credential::typedPassword &&
            (GetParam().road == Road::answers401NamesNothing || GetParam().road == Road::answers401NamesAnother)) {
            EXPECT_TRUE(navigator_.refusals.contains(QStringLiteral("The module was not found at its address. Try again or cancel.")))
                << navigator_.refusals.join(QLatin1Char('|')).toStdString();
        }
        if (GetParam().road == Road::tricklesItsReply) {
            EXPECT_GT(other.local().trickled(), 0);
        }

        // K1 comes back at another address, announced there: it is linked again.
        home = &startK1(kMoved);
        list(k1, kMoved, true);
        reconcile();
        userRetries(1s);
        ASSERT_TRUE(runUntil([&] { return hub().verifiedLocalIpFor(k1) == address(kMoved); }, 60s))
            << "K1 is not linked at its new address";
        EXPECT_EQ(other.credentialsReceived(), QStringList());
        if (GetParam().road == Road::tricklesItsReply) {
            // Nothing asks the device at K1's old address any more: no request of the app stays open
            // there past its deadline, however slowly the device answers.
            pass(ModuleHttpClient::kDeadline + 1s, 1s);
            EXPECT_EQ(other.local().openTrickles(), 0) << "a trickled reply kept its request open past the deadline";
        }
        break;
    }
    }
    // What K1 itself received is its own: the token it issued or the app held for it, its password.
    for (const QString& credential : home->credentialsReceived())
        EXPECT_TRUE(credential == token || credential == password || home->local().issuedTokens().contains(credential) ||
                    credential.startsWith(QLatin1String("tok-")))
            << credential.toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryCredentialEveryRoad, CredentialRoads, testing::ValuesIn(allCells()), cellName);

}  // namespace detail_credential_roads_test
