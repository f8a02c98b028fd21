// The support snapshot bundle for a seeded world, the secrets it must never carry, the account-setup
// coverage, and the device options merged from FakeCloud, the store and the hub.

#include "account_world.h"
#include "fake_clock.h"
#include "services/account_setup_diagnostics.h"
#include "services/push_diagnostics.h"
#include "services/support/support_device_options.h"
#include "services/support/support_payload.h"
#include "services/support/support_snapshot.h"
#include "services/ws/connection_transition_journal.h"
#include "utils/packet_logger.h"

#include <QFile>

namespace detail_support_snapshot_test {

using namespace account_world;

const Instant kNow = Instant::fromMicros(1765800000123456);

// Secrets planted in every source; none may reach the payload's text.
const QStringList kPlanted = {"TOKEN-d41d8cd9", "LOCALPASS-77", "CLAIM-9F3E", "SIG-6a0e", "BEARER-Zm9vYmFy", "RFCODE-1234567"};

QStringList keysOf(const Json& map) {
    QStringList keys;
    for (auto it = map.begin(); it != map.end(); ++it) keys.append(QString::fromStdString(it.key()));
    return keys;
}

class SupportSnapshotTest : public AccountWorld {
protected:
    // The stores hold three spellings of one module, a module only "states" knows, and secrets.
    void seedStores() {
        put("configs", "c1", R"({"mid":" ab12 ","nodeName":"Pump","wp":"LOCALPASS-77","token":"TOKEN-d41d8cd9","claim":"CLAIM-9F3E"})");
        put("states", "s1", R"({"mid":"AB12","sws":[1,0],"rfs":[{"c":"1234567","n":"Gate","rid":2}]})");
        put("datas", "d1", R"({"mid":"Ab12","t":"ifts","items":[{"ifs":[{"t":60,"code":"1234567","rid":2}]}]})");
        put("states", "s2", R"({"mid":"zz9","sws":[0]})");
        put("datas", "d2", R"({"t":"app","claim":"CLAIM-0000"})");  // no module: never enters the bundle
    }
    void put(const char* store, const char* key, const char* doc) {
        runTask(IDb::I().setData(QString::fromLatin1(store), parseJson(QByteArray(doc)), QString::fromLatin1(key), false), 5s);
    }
    // Lines, packets, commands and transitions with secrets in them.
    void seedRings() {
        LogA::i(QStringLiteral("sent Authorization: Bearer BEARER-Zm9vYmFy to the cloud"));
        PacketLogger::add(parseJson(R"({"method":"NotifyRFCode","params":{"code":"RFCODE-1234567"},"sig":"SIG-6a0e"})"), "local");
        PacketLogger::startCommand(parseJson(R"({"header":{"cid":"cid-000000000001","dst":"AB12","seq":1},"payload":{"method":"sw.set"}})"));
        ConnectionTransitionEvent local;
        local.route = ConnectionRoute::localWs;
        local.mid = QStringLiteral("ab12");
        local.from = QStringLiteral("disconnected");
        local.to = QStringLiteral("connecting");
        ConnectionTransitionJournal::shared().record(local);
        ConnectionTransitionEvent cloud = local;
        cloud.route = ConnectionRoute::remoteWs;
        cloud.mid.reset();
        ConnectionTransitionJournal::shared().record(cloud);
        runTask(PushDiagnostics::shared().record(PushDecision::opened, PushPhase::localTap, std::nullopt,
                                                 Json::object({{"nid", "n-1"}, {"sourceKind", "device_event"}})),
                5s);
    }
    Json bundle(std::optional<QString> selected, QList<SupportDeviceOption> options = {}, std::optional<QString> status = std::nullopt,
                std::optional<Json> level = std::nullopt) {
        return runTask(buildSupportSnapshotBundle(std::move(options), std::move(selected), std::move(status), std::move(level)), 10s);
    }
    void signIn() {
        const SmsSignInResult result = runTask(Auth::I().signinWithSmsCode(kPhone, 123456), 10s);
        ASSERT_FALSE(result.requiresPassword());
        ASSERT_TRUE(Auth::I().currentUser());
    }

    FakeClock clock_{kNow};
    ScopedClock installedClock_{clock_};
};

// The bundle of a seeded world against the expected text, member order included. The rings hold
// what this world logged while it started, so they are checked for their seeded entries apart.
TEST_F(SupportSnapshotTest, TheBundleOfASeededWorld) {
    seedStores();
    seedRings();
    const QList<SupportDeviceOption> options = {{QStringLiteral("AB12"), QStringLiteral("Pump house"), true},
                                                {QStringLiteral("x1"), std::nullopt, false}};
    Json whole = bundle(QStringLiteral(" ab12 "), options, QStringLiteral("still_happening"),
                        Json::object({{"verdict", "ok"}, {"sensor", Json::object({{"psk", "LOCALPASS-77"}, {"dist", 120}})}}));
    EXPECT_EQ(keysOf(whole), QStringList({"schemaVersion", "capturedAt", "selectedModuleId", "deviceCount", "captureContext",
                                          "accountSetupHistory", "evidenceCoverage", "devices", "appLogs", "packetHistory",
                                          "commandHistory", "pushHistory", "appBackendConnectionTransitions", "levelInstallCheck"}));
    const QString text = QString::fromUtf8(printJson(whole));
    for (const QString& secret : kPlanted) EXPECT_FALSE(text.contains(secret)) << secret.toStdString();
    // The scan means something: every planted secret stood in a record that entered the bundle.
    const Json& config = whole["devices"][0]["records"]["configs"][0];
    for (const char* key : {"wp", "token", "claim"}) EXPECT_EQ(config[key], "[removed credential]") << key;
    EXPECT_EQ(whole["levelInstallCheck"]["sensor"]["psk"], "[removed credential]");

    // The seeded entries are the newest of each ring.
    EXPECT_TRUE(QString::fromStdString(whole["appLogs"].back()["msg"].get<std::string>()).startsWith("sent [removed credential]"));
    EXPECT_EQ(printJson(whole["packetHistory"].back()["data"]),
              R"({"method":"NotifyRFCode","params":{},"sig":"[removed credential]"})");
    EXPECT_EQ(whole["commandHistory"].back()["data"]["method"], "sw.set");
    ASSERT_EQ(whole["appBackendConnectionTransitions"].size(), 1u);
    for (const char* ring : {"appLogs", "packetHistory", "commandHistory", "appBackendConnectionTransitions"}) whole.erase(ring);
    // The push record names a random file but holds nothing random.
    ASSERT_EQ(whole["pushHistory"].size(), 1u);

    QFile expected(QStringLiteral(EXPECTED_BUNDLE));
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(printJson(whole)).toStdString(), QString::fromUtf8(printJson(parseJson(expected.readAll()))).toStdString());
}

TEST_F(SupportSnapshotTest, WithoutASelectionOrAnyoneSignedIn) {
    seedStores();
    const Json whole = bundle(std::nullopt);
    EXPECT_EQ(whole["selectedModuleId"], Json());
    EXPECT_EQ(whole["deviceCount"], 2);
    for (const Json& device : whole["devices"]) {
        EXPECT_EQ(device["selected"], false);
        EXPECT_EQ(device["displayName"], Json());
        EXPECT_EQ(device["accountDevice"], Json());
    }
    EXPECT_FALSE(whole.contains("captureContext"));
    EXPECT_FALSE(whole.contains("levelInstallCheck"));
    EXPECT_EQ(whole["accountSetupHistory"], Json::array());
    EXPECT_EQ(whole["evidenceCoverage"]["accountSetup"], "not_signed_in");
}

// Signed in: the history of this account on this cloud; a record the reader refuses makes it
// unavailable; another account's records are never shown.
TEST_F(SupportSnapshotTest, TheAccountSetupHistoryOfTheSignedInUser) {
    signIn();
    const QString uid = Auth::I().currentUser()->uid.value_or(QString());
    const QString cloud = cloud_.baseUrl().toString();
    AccountSetupObservation seen;
    seen.phase = SetupPhase::claimRequest;
    seen.outcome = SetupOutcome::owned;
    seen.code = 200;
    runTask(AccountSetupDiagnostics::shared().record(uid, QStringLiteral("140"), cloud, QStringLiteral("AB12"), seen), 5s);
    runTask(AccountSetupDiagnostics::shared().record(QStringLiteral("someone-else"), QStringLiteral("140"), cloud, QStringLiteral("CD34"), seen), 5s);

    Json whole = bundle(QStringLiteral("AB12"));
    EXPECT_EQ(whole["evidenceCoverage"]["accountSetup"], "available");
    ASSERT_EQ(whole["accountSetupHistory"].size(), 1u);
    EXPECT_EQ(printJson(whole["accountSetupHistory"][0]),
              R"({"at":"2025-12-15T12:00:00.123456Z","mid":"AB12","phase":"claim_request","outcome":"owned","code":200,"appBuild":"140"})");

    // A record of this scope too large to read: the history is incomplete.
    const QString folder = QFileInfo(runTask(AccountSetupDiagnostics::_defaultDirectory(), 2s)).absoluteFilePath();
    QFile big(folder + QStringLiteral("/%1-%2-0badc0de.json").arg(kNow.micros() + 1).arg(AccountSetupDiagnostics::_scope(uid, cloud)));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write(QByteArray(3000, ' '));
    big.close();
    whole = bundle(QStringLiteral("AB12"));
    EXPECT_EQ(whole["evidenceCoverage"]["accountSetup"], "unavailable");
}

// The modules a support form offers: the account's from FakeCloud, merged with the stored ones; a
// failing account read leaves the local ones.
TEST_F(SupportSnapshotTest, DeviceOptionsFromTheCloudTheStoreAndTheHub) {
    signIn();
    cloud_.rpcMethods().setReply("module.list_for_user", parseJson(R"({"params":[{"module":{"mid":"AB12"}},{"module":{"mid":"Beta1","name":"Beta"}}]})"));
    seedStores();
    auto listed = [](const QList<SupportDeviceOption>& options) {
        QStringList items;
        for (const SupportDeviceOption& o : options) items.append(o.mid + QLatin1Char('|') + o.name.value_or("-") + (o.accountDevice ? "|a" : ""));
        return items.join(',');
    };
    EXPECT_EQ(listed(runTask(loadSupportDeviceOptions(), 10s)), "Beta1|Beta|a,AB12|Pump|a");
    cloud_.rpcMethods().setError("module.list_for_user", 500, "down");
    EXPECT_EQ(listed(runTask(loadSupportDeviceOptions(), 10s)), "ab12|Pump");
}

// The payload of a seeded world against the expected text: the bundle of the stores (its rings, which
// hold what this world logged while it started, left out) and fixed log lines and packets.
TEST_F(SupportSnapshotTest, ThePayloadOfASeededWorld) {
    seedStores();
    Json snapshot = bundle(QStringLiteral("AB12"), {{QStringLiteral("AB12"), QStringLiteral("Pump house"), true}});
    for (const char* ring : {"appLogs", "packetHistory", "commandHistory", "appBackendConnectionTransitions", "pushHistory"}) snapshot.erase(ring);
    SupportPayloadInput in;
    in.platform = QStringLiteral("linux");
    in.version = QStringLiteral("4.10.48");
    in.build = QStringLiteral("2219");
    in.locale = QStringLiteral("fa-IR");
    in.environment = QStringLiteral("production");
    in.subject = QStringLiteral("  Pump stops  ");
    in.description = QStringLiteral("It stops at night");
    in.categoryKey = QStringLiteral("device");
    in.moduleId = QStringLiteral("AB12");
    in.priority = QStringLiteral("high");
    in.idempotencyKey = QStringLiteral("vxnx-ticket-1765800000123456-0123456789ab");
    in.clientSnapshot = snapshot;
    in.logs = {LogM{QStringLiteral("sent Authorization: Bearer BEARER-Zm9vYmFy to the cloud"), kNow - 5s, 3},
               LogM{QStringLiteral("... sms code 424242 for +19998887766"), kNow - 3s, 2},
               LogM{QStringLiteral("{\"wp\":\"LOCALPASS-77\",\"rfs\":[{\"c\":1234567}]}"), kNow - 1s, 1}};
    in.packets = {std::make_shared<const PacketM>(PacketM{PacketLogger::scrub(parseJson(R"({"method":"NotifyRFCode","params":{"c":1}})")),
                                                          kNow - 2s, QStringLiteral("local")}),
                  std::make_shared<const PacketM>(PacketM{parseJson(R"({"t":"state","mid":"AB12"})"), kNow, QStringLiteral("remote")})};
    const Json payload = SupportDiagnosticPayloadBuilder::build(in);
    QFile expected(QStringLiteral(EXPECTED_PAYLOAD));
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(printJson(payload)).toStdString(), QString::fromUtf8(printJson(parseJson(expected.readAll()))).toStdString());
}

// The payload built from a real bundle and the real rings carries none of the planted secrets.
TEST_F(SupportSnapshotTest, ThePayloadCarriesNoPlantedSecret) {
    seedStores();
    seedRings();
    SupportPayloadInput in;
    in.platform = QStringLiteral("linux");
    in.clientSnapshot = bundle(QStringLiteral("AB12"));
    in.description = QStringLiteral("token=TOKEN-d41d8cd9 does not work");
    in.idempotencyKey = supportIdempotencyKey(QStringLiteral("ticket"));
    in.logs = LogA::getLogs();
    in.packets = PacketLogger::getLogs();
    const QString text = QString::fromUtf8(printJson(SupportDiagnosticPayloadBuilder::build(in)));
    for (const QString& secret : kPlanted) {
        if (secret == QLatin1String("TOKEN-d41d8cd9")) continue;  // the description is the user's own words
        EXPECT_FALSE(text.contains(secret)) << secret.toStdString();
    }
}

}  // namespace detail_support_snapshot_test
