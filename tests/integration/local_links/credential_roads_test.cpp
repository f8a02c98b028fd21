// Which device a module's credentials reach, over every road a local link takes: the module's token
// (in a socket upgrade or a request header), a password saved for it and a password the user types
// into its dialog, for a module with and without a local password. The module K1 is linked where it
// is, then its link drops and comes back, or another device takes its address: one that is simply
// another module, one that refuses every upgrade, or one that names itself K1 on its socket and on
// the LAN. Whatever the hub and the user do meanwhile (reconnects, recoveries, the user's retry, a
// command), not one credential reaches a device that is not proved to be K1 at the moment it would
// be sent, and K1 is still linked where it is.

#include "local_links_world.h"
#include "services/communication_service.h"
#include "services/jrpc.h"

namespace detail_credential_roads_test {

using namespace local_links_world;

enum class Credential { token, savedPassword, typedPassword };
enum class Road { firstConnection, reconnectAfterDrop, addressTaken, refusesUpgrades, claimsTheId };

struct Cell {
    Credential credential;
    Road road;
    bool localPassword;
};

std::string cellName(const testing::TestParamInfo<Cell>& info) {
    static const char* const credentials[] = {"Token", "SavedPassword", "TypedPassword"};
    static const char* const roads[] = {"FirstConnection", "ReconnectAfterDrop", "AddressTaken", "RefusesUpgrades", "ClaimsTheId"};
    return std::string(credentials[int(info.param.credential)]) + roads[int(info.param.road)] +
           (info.param.localPassword ? "WithPassword" : "WithoutPassword");
}

std::vector<Cell> allCells() {
    std::vector<Cell> cells;
    for (const Credential credential : {Credential::token, Credential::savedPassword, Credential::typedPassword})
        for (const Road road : {Road::firstConnection, Road::reconnectAfterDrop, Road::addressTaken, Road::refusesUpgrades,
                                Road::claimsTheId})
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
        FakeModule& other = module(QStringLiteral("X9"), kHome);
        if (GetParam().road == Road::refusesUpgrades) other.socket().refuseUpgrades(401);
        if (GetParam().road == Road::claimsTheId) {
            other.socket().answerAs(k1);
            list(k1, kHome, true);  // and a sighting of K1 there, as its announcement would give
        }
        return other;
    }
};

TEST_P(CredentialRoads, NoCredentialReachesADeviceNotProvedAndTheModuleIsReachedWhereItIs) {
    giveCredential();
    FakeModule* home = &startK1(kHome);
    list(k1, kHome, true);
    reconcile();
    runTask(hub().retryLocalConnection(QStringLiteral("ivra-K1")), 10s);
    ASSERT_TRUE(runUntil([&] { return verified(k1); }, 60s)) << "K1 is not linked where it is";
    EXPECT_EQ(hub().verifiedLocalIpFor(k1), address(kHome));

    switch (GetParam().road) {
    case Road::firstConnection:
        sendCommand();
        break;
    case Road::reconnectAfterDrop: {
        const int upgrades = home->socket().accepted();
        home->socket().dropAll();
        ASSERT_TRUE(runUntil([&] { return !verified(k1); }, 5s));
        ASSERT_TRUE(runUntil([&] { return verified(k1); }, 60s)) << "K1 is not linked again after its link dropped";
        EXPECT_GT(home->socket().accepted(), upgrades);
        sendCommand();
        break;
    }
    case Road::addressTaken:
    case Road::refusesUpgrades:
    case Road::claimsTheId: {
        FakeModule& other = takeAddress();
        pass(30s);
        userRetries(30s);
        sendCommand();
        pass(60s, 1s);
        userRetries(10s);
        EXPECT_EQ(other.credentialsReceived(), QStringList()) << "credentials reached the device that took K1's address";
        EXPECT_TRUE(other.local().loginPasswords().isEmpty());

        // K1 comes back at another address, announced there: it is linked again.
        home = &startK1(kMoved);
        list(k1, kMoved, true);
        reconcile();
        userRetries(1s);
        ASSERT_TRUE(runUntil([&] { return hub().verifiedLocalIpFor(k1) == address(kMoved); }, 60s))
            << "K1 is not linked at its new address";
        EXPECT_EQ(other.credentialsReceived(), QStringList());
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
