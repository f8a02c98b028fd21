// The support snapshot bundle for a seeded world, the secrets it must never carry, the account-setup
// coverage, and the device options merged from FakeCloud, the store and the hub.

#include "account_world.h"
#include "db/document_db.h"
#include "fake_clock.h"
#include "fake_module.h"
#include "services/local_auth_service.h"
#include "services/account_setup_diagnostics.h"
#include "services/push_diagnostics.h"
#include "services/support/support_device_options.h"
#include "services/support/support_payload.h"
#include "services/support/support_snapshot.h"
#include "services/ws/connection_transition_journal.h"
#include "started.h"
#include "utils/packet_logger.h"
#include "wait_until.h"

#include <QFile>
#include <QLocale>

#include <algorithm>

namespace detail_support_snapshot_test {

using namespace account_world;

const Instant kNow = Instant::fromMicros(1765800000123456);

// Secrets planted in every source; none may reach the payload's text.
const QStringList kPlanted = {"TOKEN-d41d8cd9", "LOCALPASS-77", "CLAIM-9F3E", "SIG-6a0e", "BEARER-Zm9vYmFy", "RFCODE-1234567"};

// A write that holds the journal busy for ten seconds of the test's clock.
Task<> busyForTenSeconds() { co_await Clock::I().sleep(10s); }

// Every text under a key that names a time ("at", "ts", "firstSeen", "capturedAt", ...), at any depth.
void collectTimes(const Json& value, QStringList& times) {
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            const QString key = QString::fromStdString(it.key());
            const bool timeKey = key == QLatin1String("at") || key == QLatin1String("ts") || key.endsWith(QLatin1String("At")) ||
                                 key == QLatin1String("firstSeen") || key == QLatin1String("lastUpdated") ||
                                 key == QLatin1String("lastMdnsSeen");
            if (timeKey && it.value().is_string()) times.append(QString::fromStdString(it.value().get<std::string>()));
            else collectTimes(it.value(), times);
        }
    } else if (value.is_array()) {
        for (const Json& element : value) collectTimes(element, times);
    }
}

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
    void recordSetup(const QString& mid, SetupOutcome outcome) {
        AccountSetupObservation seen;
        seen.phase = SetupPhase::claimRequest;
        seen.outcome = outcome;
        seen.code = 200;
        runTask(AccountSetupDiagnostics::shared().record(Auth::I().currentUser()->uid.value_or(QString()), QStringLiteral("140"),
                                                         cloud_.baseUrl().toString(), mid, seen),
                5s);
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

// A store of megabytes (one module's long stored text) is read off the event loop's thread: the
// bundle holds the same records as over the small store, and the long text whole, its credential
// removed.
TEST_F(SupportSnapshotTest, AStoreOfMegabytesGivesTheSameRecordsAndTheLongTextWhole) {
    seedStores();
    const Json small = bundle(QStringLiteral("AB12"));
    std::string text;
    while (text.size() < size_t(DocumentDb::kAsideBytes) + 4096) text += "plain words about a garden controller that waters the lawn\n";
    runTask(IDb::I().setData(QStringLiteral("datas"),
                             Json::object({{"t", "notes"}, {"mid", "big1"}, {"token", "TOKEN-d41d8cd9"}, {"text", text}}),
                             QStringLiteral("big1-notes"), false),
            5s);
    const Json large = bundle(QStringLiteral("AB12"));

    ASSERT_EQ(large["deviceCount"], 3);
    const auto device = [](const Json& whole, const char* mid) {
        for (const Json& record : whole["devices"])
            if (record["mid"] == mid) return record;
        return Json();
    };
    for (const char* mid : {"AB12", "zz9"}) EXPECT_EQ(device(large, mid), device(small, mid)) << mid;
    const Json big = device(large, "big1");
    const Json& notes = big["records"]["datas"];
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0]["text"], text);
    EXPECT_EQ(notes[0]["token"], "[removed credential]");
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

// The hub's observation of a live link to a FakeModule whose configuration holds RF codes, and the
// account-setup journal of the signed-in user with a record file that carries secrets beside its
// members: both enter the bundle, and neither the codes nor the secrets do.
TEST_F(SupportSnapshotTest, TheHubsLinkAndTheSignedInUsersSetupJournalEnterTheBundleRedacted) {
    signIn();
    Registry::put(std::make_unique<LocalAuthService>());
    FakeModule module(QStringLiteral("AB12"));
    module.config().setDocument(parseJson(R"({"type":20,"nodeName":"Pump","rfs":[{"c":91000011,"n":"Gate","rid":2}],)"
                                          R"("sss":[{"t":1,"c":91000012,"n":"Door","rid":3},{"c":91000013,"n":"Hall","rid":4}]})"));
    module.start(QStringLiteral("127.0.0.41"));
    ASSERT_TRUE(runTask(WsHub::I().addManualByIp(QStringLiteral("127.0.0.41")), 10s));
    ASSERT_TRUE(waitUntil([] { return WsHub::I().verifiedLocalIpFor(QStringLiteral("AB12")).has_value(); }));
    // The hub itself holds the codes: what the bundle leaves out is there to leave out.
    QString observed;
    for (const Json& map : WsHub::I().supportDeviceObservations()) observed += QString::fromUtf8(printJson(map));
    for (const char* code : {"91000011", "91000012", "91000013"}) ASSERT_TRUE(observed.contains(QLatin1String(code))) << code;

    recordSetup(QStringLiteral("AB12"), SetupOutcome::owned);
    const QString uid = Auth::I().currentUser()->uid.value_or(QString());
    const QString folder = QFileInfo(runTask(AccountSetupDiagnostics::_defaultDirectory(), 2s)).absoluteFilePath();
    QFile extra(folder + QStringLiteral("/%1-%2-0e0e0e0e.json").arg(kNow.micros() + 1).arg(AccountSetupDiagnostics::_scope(uid, cloud_.baseUrl().toString())));
    ASSERT_TRUE(extra.open(QIODevice::WriteOnly));
    extra.write(R"({"at":"2025-12-15T12:00:01Z","mid":"AB12","phase":"local_identity","outcome":"failed","failure":"timeout",)"
                R"("wp":"WIFIKEY-3301","note":"claimCode: CLAIM-5K2P"})");
    extra.close();

    const Json whole = bundle(QStringLiteral("AB12"), {{QStringLiteral("AB12"), QStringLiteral("Pump house"), true}});
    const Json& device = whole["devices"][0];
    ASSERT_EQ(device["mid"], "AB12");
    ASSERT_EQ(device["appObservations"].size(), 1u);
    const Json& observation = device["appObservations"][0];
    EXPECT_EQ(observation["localConnection"]["identityVerified"], true);
    EXPECT_EQ(observation["localConnection"]["ip"], "127.0.0.41");
    ASSERT_EQ(observation["config"]["rfs"].size(), 1u);
    EXPECT_EQ(observation["config"]["rfs"][0]["n"], "Gate");
    ASSERT_EQ(observation["config"]["sss"].size(), 2u);
    for (const Json& entry : {observation["config"]["rfs"][0], observation["config"]["sss"][0], observation["config"]["sss"][1]})
        EXPECT_FALSE(entry.contains("c")) << printJson(entry).toStdString();
    EXPECT_FALSE(device["appConnectionTransitions"].empty());

    EXPECT_EQ(whole["evidenceCoverage"]["accountSetup"], "available");
    ASSERT_EQ(whole["accountSetupHistory"].size(), 2u);
    EXPECT_EQ(printJson(whole["accountSetupHistory"][1]),
              R"({"at":"2025-12-15T12:00:01Z","mid":"AB12","phase":"local_identity","outcome":"failed","failure":"timeout"})");

    const QString text = QString::fromUtf8(printJson(whole));
    for (const char* secret : {"91000011", "91000012", "91000013", "WIFIKEY-3301", "CLAIM-5K2P"})
        EXPECT_FALSE(text.contains(QLatin1String(secret))) << secret;
    runTask(WsHub::I().closeLocal(), 5s);
}

// The bundle waits at most 2 s of the clock for the account-setup journal: one held busy past them
// gives an empty history that is unavailable. The time-out is no storage failure: once the write
// has ended, the history is whole again.
TEST_F(SupportSnapshotTest, AnAccountSetupJournalBusyPastTwoSecondsGivesAnEmptyUnavailableHistory) {
    signIn();
    recordSetup(QStringLiteral("AB12"), SetupOutcome::owned);
    std::function<Task<>()> busy = &busyForTenSeconds;
    Started<> held(AccountSetupDiagnostics::shared().testing_enqueue(std::move(busy)));
    QList<SupportDeviceOption> options;
    std::optional<QString> selected = QStringLiteral("AB12");
    Started<Json> building(buildSupportSnapshotBundle(std::move(options), std::move(selected)));
    settle(50ms);
    EXPECT_FALSE(building.done());
    clock_.advance(1999ms);
    EXPECT_FALSE(building.done());
    clock_.advance(1ms);
    const Json whole = building.result();
    EXPECT_EQ(whole["accountSetupHistory"], Json::array());
    EXPECT_EQ(whole["evidenceCoverage"]["accountSetup"], "unavailable");
    EXPECT_EQ(whole["evidenceCoverage"]["captureCompletedAt"], Json((kNow + 2s).toIsoUtc()));

    clock_.advance(8s);
    held.result();
    const Json later = bundle(QStringLiteral("AB12"));
    EXPECT_EQ(later["evidenceCoverage"]["accountSetup"], "available");
    EXPECT_EQ(later["accountSetupHistory"].size(), 1u);
}

// Dates that leave the app are machine dates: in Arabic and in Persian the bundle and the payload
// write every time as UTC ISO-8601 with Western digits in the Gregorian calendar, and only
// "app"."locale" names the language.
TEST_F(SupportSnapshotTest, InArabicAndPersianEveryDateSentStaysIsoGregorianWithWesternDigits) {
    signIn();
    recordSetup(QStringLiteral("AB12"), SetupOutcome::owned);
    seedStores();
    seedRings();
    const QRegularExpression iso(QStringLiteral(R"(^20[0-9]{2}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}\.(?:[0-9]{3}|[0-9]{6})Z$)"));
    for (const char* language : {"ar", "fa"}) {
        runTask(ThemeController::to().setLocale(QString::fromLatin1(language)), 5s);
        ASSERT_EQ(QLocale().bcp47Name(), QLatin1String(language));
        SupportPayloadInput in = currentSupportPayloadInput();
        in.clientSnapshot = bundle(QStringLiteral("AB12"));
        in.description = QStringLiteral("The pump stops at night");
        in.idempotencyKey = supportIdempotencyKey(QStringLiteral("ticket"));
        const Json payload = SupportDiagnosticPayloadBuilder::build(in);

        EXPECT_EQ(payload["app"]["locale"], language);
        EXPECT_EQ(payload["clientSnapshot"]["capturedAt"], "2025-12-15T12:00:00.123456Z") << language;
        QStringList times;
        collectTimes(payload, times);
        // Capture and coverage times, the account-setup and push records, log, packet and transition entries.
        EXPECT_GE(times.size(), 8) << language;
        for (const QString& time : times) EXPECT_TRUE(iso.match(time).hasMatch()) << language << " " << time.toStdString();
        for (const Json& log : payload["logs"]) EXPECT_TRUE(log["ageMs"].is_number_integer());
        // No Eastern Arabic or Persian digit anywhere in what is sent.
        const QString text = QString::fromUtf8(printJson(payload));
        const bool easternDigit = std::any_of(text.cbegin(), text.cend(), [](QChar c) {
            return (c.unicode() >= 0x0660 && c.unicode() <= 0x0669) || (c.unicode() >= 0x06F0 && c.unicode() <= 0x06F9);
        });
        EXPECT_FALSE(easternDigit) << language;
    }
    runTask(ThemeController::to().setLocale(QStringLiteral("en")), 5s);
}

}  // namespace detail_support_snapshot_test
