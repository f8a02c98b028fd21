// Privacy over the whole product: a seeded world in which every kind of secret stands in every source
// a support request, the logs and the cloud traffic read; a support request is made; then every place
// data leaves to (or is kept in) is scanned for every secret. The table of what was found (secret kind
// × place) is printed and must be empty.

#include "account_world.h"
#include "fake_clock.h"
#include "services/account_setup_diagnostics.h"
#include "services/communication_service.h"
#include "services/rpc_remote_service.h"
#include "services/push_diagnostics.h"
#include "services/support/support_device_options.h"
#include "services/support/support_payload.h"
#include "services/support/support_snapshot.h"
#include "utils/packet_logger.h"

#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>

#include <iostream>

namespace detail_privacy_scan_test {

using namespace account_world;

const Instant kNow = Instant::fromMicros(1765800000123456);

struct Secret {
    const char* kind;
    QString value;
};

class PrivacyScanTest : public AccountWorld {
protected:
    void put(const char* store, const char* key, const QByteArray& doc) {
        runTask(IDb::I().setData(QString::fromLatin1(store), parseJson(doc), QString::fromLatin1(key), false), 5s);
    }
    // Every stored document the seeding did not write.
    QString unseededDocuments() {
        QString text;
        for (const char* store : {"configs", "states", "datas", "support", "app", "prefs"}) {
            for (const Json& doc : runTask(IDb::I().query(QString::fromLatin1(store), Json::object(), {}), 5s)) {
                const QString printed = QString::fromUtf8(printJson(doc));
                if (!seededTexts_.contains(printed)) text += printed + QLatin1Char('\n');
            }
        }
        return text;
    }
    // Every file of the app's own folders but the database (whose seeded documents hold the secrets
    // by design): preference containers, journals.
    static QString filesUnder(const QStringList& roots) {
        QString text;
        for (const QString& root : roots) {
            QDirIterator files(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (files.hasNext()) {
                const QString path = files.next();
                if (path.contains(QLatin1String("database.db"))) continue;
                QFile file(path);
                if (file.open(QIODevice::ReadOnly)) text += QString::fromUtf8(file.readAll()) + QLatin1Char('\n');
            }
        }
        return text;
    }

    QSet<QString> seededTexts_;
    FakeClock clock_{kNow};
    ScopedClock installedClock_{clock_};
};

TEST_F(PrivacyScanTest, NoSecretOfAnyKindLeavesTheAppOrReachesItsLogsAndJournals) {
    // A real sign-in: an SMS code, then the account's second password, and a session token.
    const QString phone = QStringLiteral("+15550000077");
    const qint64 smsCode = 739184;
    cloud_.auth().addAccount({phone, int(smsCode), Json::object({{"_id", "u-7"}, {"displayName", "Nika"}}), QStringLiteral("PASSW-4410")});
    const SmsSignInResult first = runTask(Auth::I().signinWithSmsCode(phone, smsCode), 10s);
    ASSERT_TRUE(first.requiresPassword());
    ASSERT_TRUE(runTask(Auth::I().finalizePasswordLogin(QStringLiteral("PASSW-4410"), *first.tempToken), 10s));
    const QString token = Auth::I().currentUser()->token.value_or(QString());
    ASSERT_FALSE(token.isEmpty());

    const std::vector<Secret> secrets = {
        {"token", token},
        {"password", QStringLiteral("PASSW-4410")},
        {"SMS code", QString::number(smsCode)},
        {"Wi-Fi key", QStringLiteral("WIFIKEY-5521")},
        {"local password", QStringLiteral("LOCALPW-8802")},
        {"claim code", QStringLiteral("CLAIM-7Q2W")},
        {"RF code in rfs", QStringLiteral("91000001")},
        {"RF code, sss t 1", QStringLiteral("91000002")},
        {"RF code, sss without t", QStringLiteral("91000003")},
        {"RF code, sss t null", QStringLiteral("91000004")},
        {"RF code, condition 60", QStringLiteral("91000005")},
        {"RF code, condition \"60\"", QStringLiteral("91000006")},
        {"RF code, NotifyRFCode", QStringLiteral("91000007")},
        {"RF code, task reply", QStringLiteral("91000008")},
        {"RF code, JSON in a text", QStringLiteral("91000009")},
    };
    const QByteArray tokenBytes = token.toUtf8();

    // The stores: a module's configuration, state and rules, and a text that holds JSON.
    const QByteArray config = R"({"mid":"P1","nodeName":"Pump","wp":"WIFIKEY-5521","mqp":"PASSW-4410","token":")" + tokenBytes +
                              R"(","claim":"CLAIM-7Q2W","password":"LOCALPW-8802","smsCode":"739184"})";
    put("configs", "p1", config);
    put("states", "p1", R"({"mid":"P1","rfs":[{"rid":1,"c":91000001}],"sss":[{"t":1,"c":91000002},{"n":"Door","c":91000003},{"t":null,"c":91000004}]})");
    put("datas", "p1", R"({"mid":"P1","t":"ifts","items":[{"ifs":[{"t":60,"code":91000005,"rid":1},{"t":"60","code":91000006}]}],)"
                       R"("note":"{\"sss\":[{\"c\":91000009}],\"claimCode\":\"CLAIM-7Q2W\"}"})");
    for (const Json& doc : runTask(IDb::I().query(QStringLiteral("configs"), Json::object(), {}), 5s)) seededTexts_.insert(QString::fromUtf8(printJson(doc)));
    for (const Json& doc : runTask(IDb::I().query(QStringLiteral("states"), Json::object(), {}), 5s)) seededTexts_.insert(QString::fromUtf8(printJson(doc)));
    for (const Json& doc : runTask(IDb::I().query(QStringLiteral("datas"), Json::object(), {}), 5s)) seededTexts_.insert(QString::fromUtf8(printJson(doc)));

    // The log, in the forms the app's lines take.
    LogA::i(QStringLiteral("sent Authorization: Bearer ") + token + QStringLiteral(" to the cloud"));
    LogA::i(QStringLiteral("... sms code 739184 for +19998887766"));
    LogA::i(QStringLiteral("lconfig.set {\"ssid\":\"Home\",\"wp\":\"WIFIKEY-5521\",\"password\":\"PASSW-4410\"}"));
    LogA::i(QStringLiteral("local_auth.set_password {\"params\":{\"password\":\"LOCALPW-8802\",\"wp\":\"LOCALPW-8802\"}}"));
    LogA::i(QStringLiteral("claimCode: CLAIM-7Q2W, rf_code=91000001"));

    // The packet log: pushes and replies with codes and secrets in every form.
    PacketLogger::add(parseJson(R"({"method":"NotifyRFCode","params":{"mid":"P1","c":91000007}})"), QStringLiteral("local"));
    PacketLogger::add(parseJson(R"({"method":"NotifyConfig","params":{"mid":"P1","sss":[{"c":91000003},{"t":null,"c":91000004}],)"
                                R"("ifs":[{"t":"60","code":91000006}],"wp":"WIFIKEY-5521","tokenm":")" + tokenBytes + R"("}})"),
                      QStringLiteral("local"));
    PacketLogger::add(parseJson(R"({"method":"NotifyLconfig","params":{"mid":"P1","password":"LOCALPW-8802"}})"), QStringLiteral("remote"));
    PacketLogger::startCommand(parseJson(R"({"header":{"cid":"cid-000000000077","dst":"P1","seq":1},"payload":{"method":"rf.learn"}})"));

    // A device task's reply as it goes to the cloud in its report (replies to requests end at the
    // socket that asked and never reach the packet log; the device-task tests follow this report to
    // FakeCloud).
    const Json taskReport = CommunicationService::privacySafeRemoteReply(
        parseJson(R"({"method":"rf.learn","params":{}})"),
        parseJson(R"({"result":{"rid":7,"code":91000008},"params":{"c":91000008,"claimCode":"CLAIM-7Q2W"}})"));

    // The support request, as the support form makes it.
    cloud_.support().open();
    Json bundle = runTask(buildSupportSnapshotBundle({{QStringLiteral("P1"), QStringLiteral("Pump"), true}}, QStringLiteral("P1"),
                                                     std::nullopt, std::nullopt),
                          10s);
    SupportPayloadInput input = currentSupportPayloadInput();
    input.clientSnapshot = bundle;
    input.description = QStringLiteral("The pump stops at night");
    input.idempotencyKey = supportIdempotencyKey(QStringLiteral("ticket"));
    input.moduleId = QStringLiteral("P1");
    const Json payload = SupportDiagnosticPayloadBuilder::build(input);
    runTask(RPC_Remote_Service::I().v1_support_diagnostic_create(payload), 10s);
    ASSERT_EQ(cloud_.support().uploads(FakeCloudSupport::kReports).size(), 1);

    QString logs;
    for (const LogM& entry : LogA::getLogs()) logs += entry.msg + QLatin1Char('\n');
    QString packets;
    for (const PacketLogger::Entry& entry : PacketLogger::getLogs()) packets += QString::fromUtf8(printJson(entry->toMap())) + QLatin1Char('\n');
    for (const PacketLogger::Entry& entry : PacketLogger::getCommandLogs()) packets += QString::fromUtf8(printJson(entry->toMap())) + QLatin1Char('\n');
    QString cloudReceived;
    for (const QByteArray& body : cloud_.support().uploads(FakeCloudSupport::kReports)) cloudReceived += QString::fromUtf8(body);
    const QString accountJournals = runTask(AccountSetupDiagnostics::_defaultDirectory(), 5s);

    const std::vector<std::pair<const char*, QString>> places = {
        {"bundle", QString::fromUtf8(printJson(bundle))},
        {"payload", QString::fromUtf8(printJson(payload))},
        {"FakeCloud received", cloudReceived},
        {"task report", QString::fromUtf8(printJson(taskReport))},
        {"log", logs},
        {"packet and command logs", packets},
        {"files and journals", filesUnder({folder_, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
                                           QFileInfo(accountJournals).absolutePath()})},
        {"database (not seeded)", unseededDocuments()},
    };

    // The scan means something: the seeded sources reached the bundle (their markers are there).
    const Json& device = bundle["devices"][0];
    ASSERT_EQ(device["mid"], "P1");
    EXPECT_EQ(device["records"]["configs"][0]["wp"], "[removed credential]");
    EXPECT_EQ(device["records"]["states"][0]["sss"].size(), 3u);
    EXPECT_TRUE(places[0].second.contains(QLatin1String("NotifyRFCode")));

    std::cout << "secret kind";
    for (const auto& [place, text] : places) std::cout << " | " << place;
    std::cout << "\n";
    for (const Secret& secret : secrets) {
        std::cout << secret.kind;
        for (const auto& [place, text] : places) {
            const qsizetype found = text.count(secret.value);
            std::cout << " | " << found;
            EXPECT_EQ(found, 0) << secret.kind << " in " << place;
        }
        std::cout << "\n";
    }
}

}  // namespace detail_privacy_scan_test
