/*
 * Records push events through PushDiagnostics into the test's folder, then checks both sides of
 * the journal: the parsed records that snapshot() returns and the files as they lie on disk. The
 * cases cover the exact shape of a record, the replacement of values outside their forms, the
 * absence of message text, the deletion of old files and a folder that cannot be made. Record
 * times and file names come from the fixture's fake clock, so a test has to advance it between two
 * records whose order it relies on.
 */
#include "journal_world.h"

#include "services/push_diagnostics.h"

#include <QRegularExpression>

#include <optional>
#include <vector>

namespace detail_push_journal_test {

using namespace journal_world;

class PushJournalTest : public JournalWorld {
protected:
    // The clock moves 1 ms after the write, so the next tap gets a later time and the last record
    // of the oldest-first snapshot is the one just written. An empty snapshot gives a null Json,
    // which the callers' checks do not accept.
    Json recordTap(Json data) {
        runTask(diagnostics_.record(PushDecision::opened, PushPhase::localTap, std::nullopt, std::move(data)), 5s);
        clock_.advance(1ms);
        const QList<Json> records = runTask(diagnostics_.snapshot(), 5s);
        return records.isEmpty() ? Json() : records.back();
    }
    QList<Json> snapshot() { return runTask(diagnostics_.snapshot(), 5s); }
    // The 24 hex digits are fixed, so two names of the same age differ only in their extension.
    // They have the form of the journal's own names, which makes such a file subject to its
    // deletion.
    QString nameOf(std::chrono::microseconds ago, const QString& extension = QStringLiteral("json")) {
        return timeAgo(ago) + QStringLiteral("-0123456789abcdef01234567.") + extension;
    }

    PushDiagnostics diagnostics_{[this] { return folder(); }};
};

// Comparing the printed text, not single fields, also pins the order of the keys and the nulls
// written for what is absent. The nid appears only as the first 24 hex digits of its SHA-256.
TEST_F(PushJournalTest, ALocalTapKeepsOnlyBoundedFieldsInTheirOrder) {
    const Json written = recordTap(Json::object({{"nid", "n-secret-1"}, {"vxnPushOrigin", "inbox"}}));
    EXPECT_EQ(printJson(written).toStdString(),
              R"({"at":"2026-01-01T00:00:00.000Z","phase":"localTap","decision":"opened","hasNotification":false,)"
              R"("titleLength":0,"bodyLength":0,"hasVisibleTitle":false,"hasVisibleBody":false,"dataKeyCount":2,)"
              R"("hasNid":true,"nidHash":")" +
                  DiagnosticJournal::sha256Hex(QStringLiteral("n-secret-1")).left(24).toStdString() +
                  R"(","messageIdHash":null,"senderHash":null,"sentAt":null,"ttlSeconds":null,"traceId":null,)"
                  R"("senderInstance":null,"origin":"inbox","senderEnvironment":"unknown","senderVersion":null,)"
                  R"("sourceKind":"unknown","appEnvironment":"production"})");
    // The record was written before recordTap moved the clock, so its name starts with 1767225600
    // s times 1,000,000. names() lists hidden files too, so a size of 1 also shows that no
    // temporary file stayed behind.
    const QStringList files = names();
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^1767225600000000-[0-9a-f]{24}\\.json$")).match(files[0]).hasMatch());
}

TEST_F(PushJournalTest, DataValuesOutsideTheirFormsAreReplaced) {
    struct Case {
        const char* key;
        Json given;
        const char* field;
        Json expected;
    };
    // Values from a fixed set fall back to "unknown", while values with a pattern become null:
    // version 1.123456.3 is refused for its six-digit middle part, the first trace for its
    // upper-case hex. A wrong JSON type is outside the form too, so the number 12 is no nid.
    const std::vector<Case> cases = {
        {"vxnPushOrigin", "marketing", "origin", "unknown"},
        {"vxnPushOrigin", "admin_diagnostic", "origin", "admin_diagnostic"},
        {"vxnPushOrigin", 7, "origin", "unknown"},
        {"vxnPushEnvironment", "staging", "senderEnvironment", "unknown"},
        {"vxnPushEnvironment", "test", "senderEnvironment", "test"},
        {"sourceKind", "marketing", "sourceKind", "marketing"},
        {"sourceKind", "campaign", "sourceKind", "unknown"},
        {"vxnPushVersion", "1.2", "senderVersion", nullptr},
        {"vxnPushVersion", "1.123456.3", "senderVersion", nullptr},
        {"vxnPushVersion", "10.20.30", "senderVersion", "10.20.30"},
        {"vxnPushTrace", "0A1B2C3D-0000-4000-8000-00000000000F", "traceId", nullptr},
        {"vxnPushTrace", "0a1b2c3d-0000-4000-8000-00000000000f", "traceId", "0a1b2c3d-0000-4000-8000-00000000000f"},
        {"vxnPushInstance", "0a1b2c3d-0000-4000-8000", "senderInstance", nullptr},
        {"nid", "", "hasNid", false},
        {"nid", "", "nidHash", nullptr},
        {"nid", 12, "hasNid", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.given.dump());
        const Json written = recordTap(Json::object({{c.key, c.given}}));
        EXPECT_EQ(written[c.field], c.expected);
    }
}

TEST_F(PushJournalTest, AMessageLeavesNoTextOnlyLengthsFlagsAndHashes) {
    PushMessage message;
    message.data = Json::object({{"nid", "nid-4711"}, {"vxnPushTrace", "0a1b2c3d-0000-4000-8000-00000000000f"}});
    for (int i = 0; i < 120; ++i) message.data["k" + std::to_string(i)] = i;
    message.senderId = QStringLiteral("sender-alpha");
    message.messageId = QStringLiteral("message-beta");
    message.notification = PushMessage::Notification{QStringLiteral("  Gate opened  "), QString(10001, QLatin1Char('b'))};
    message.sentAt = Instant::fromSecs(1767225000);
    message.ttlSeconds = 3000000;
    runTask(diagnostics_.record(PushDecision::localAccepted, PushPhase::foreground, message), 5s);

    const QList<Json> records = snapshot();
    ASSERT_EQ(records.size(), 1);
    const Json& written = records[0];
    EXPECT_EQ(written["hasNotification"], true);
    // The length counts the blanks around the title: 2 + 11 + 2 = 15. The other values stop at a
    // limit: the body of 10001 characters at 10000, the 122 data keys at 100, and the lifetime of
    // 3000000 s at 2419200 s, which is 28 days.
    EXPECT_EQ(written["titleLength"], 15);
    EXPECT_EQ(written["bodyLength"], 10000);
    EXPECT_EQ(written["hasVisibleTitle"], true);
    EXPECT_EQ(written["dataKeyCount"], 100);
    EXPECT_EQ(written["senderHash"], Json(DiagnosticJournal::sha256Hex(QStringLiteral("sender-alpha")).left(24)));
    EXPECT_EQ(written["messageIdHash"], Json(DiagnosticJournal::sha256Hex(QStringLiteral("message-beta")).left(24)));
    EXPECT_EQ(written["sentAt"], "2025-12-31T23:50:00.000Z");
    EXPECT_EQ(written["ttlSeconds"], 2419200);
    EXPECT_EQ(written["traceId"], "0a1b2c3d-0000-4000-8000-00000000000f");

    message.notification = PushMessage::Notification{QStringLiteral("   "), std::nullopt};
    message.ttlSeconds = -5;
    clock_.advance(1ms);
    runTask(diagnostics_.record(PushDecision::displayFailed, PushPhase::background, message), 5s);
    const Json second = snapshot().back();
    EXPECT_EQ(second["hasVisibleTitle"], false);
    EXPECT_EQ(second["hasVisibleBody"], false);
    EXPECT_EQ(second["bodyLength"], 0);
    EXPECT_EQ(second["ttlSeconds"], 0);

    // The search runs over the raw bytes, so text under a key that no check above names would be
    // found as well.
    for (const QString& name : names()) {
        const QByteArray bytes = contents(name);
        for (const char* secret : {"Gate opened", "bbbb", "nid-4711", "sender-alpha", "message-beta"})
            EXPECT_FALSE(bytes.contains(secret)) << secret;
    }
}

TEST_F(PushJournalTest, RetentionAndTheSnapshotSkipOnlyWhatTheyShould) {
    const QString old = nameOf(8 * 24h);
    const QString stale = nameOf(2min, QStringLiteral("tmp"));
    const QString fresh = nameOf(30s, QStringLiteral("tmp"));
    // Three of these are as old as the record that gets deleted, so only a strict match of the
    // name keeps them.
    const QStringList strangers = {
        timeAgo(8 * 24h) + QStringLiteral("-0123456789abcdef0123456.json"),  // 23 hex digits
        QStringLiteral("-0123456789abcdef01234567.json"),                      // no leading number
        timeAgo(8 * 24h) + QStringLiteral("-0123456789ABCDEF01234567.json"),   // upper-case hex
        timeAgo(8 * 24h) + QLatin1Char('-') + QString(64, QLatin1Char('a')) + QStringLiteral("-0000abcd.json"),
    };
    plant(old);
    plant(stale);
    plant(fresh);
    for (const QString& name : strangers) plant(name);
    const Json tapped = recordTap(Json::object());
    ASSERT_TRUE(tapped.is_object());
    // Planted records a minute old: one too large, two invalid. They are skipped, not deleted.
    Json invalidEnvironment = tapped;
    invalidEnvironment["appEnvironment"] = "test";
    Json missingKey = tapped;
    missingKey.erase("sourceKind");
    // Trailing blanks leave the JSON valid, so at 5000 bytes only the size can rule this copy out.
    QByteArray padded = printJson(tapped);
    padded.append(QByteArray(5000 - padded.size(), ' '));
    const QStringList skipped = {timeAgo(1min) + QStringLiteral("-aaaaaaaaaaaaaaaaaaaaaaa1.json"),
                                 timeAgo(1min) + QStringLiteral("-aaaaaaaaaaaaaaaaaaaaaaa2.json"),
                                 timeAgo(1min) + QStringLiteral("-aaaaaaaaaaaaaaaaaaaaaaa3.json")};
    plant(skipped[0], padded);
    plant(skipped[1], invalidEnvironment);
    plant(skipped[2], missingKey);

    EXPECT_EQ(snapshot().size(), 1);  // only the tap recorded above
    const QStringList files = names();
    EXPECT_FALSE(files.contains(old));
    EXPECT_FALSE(files.contains(stale));
    EXPECT_TRUE(files.contains(fresh));
    for (const QString& name : strangers + skipped) EXPECT_TRUE(files.contains(name)) << name.toStdString();
    EXPECT_FALSE(diagnostics_.storageFailed());

    // 101 more taps: the oldest files go, the snapshot gives the newest hundred, oldest first.
    for (int i = 0; i < 101; ++i) {
        runTask(diagnostics_.record(PushDecision::opened, PushPhase::localTap, std::nullopt, Json::object({{"n", i}})), 5s);
        clock_.advance(1ms);
    }
    // The first tap was at the start time T and the loop writes from T + 1 ms to T + 101 ms, 102
    // records in all. The newest hundred leave out the first two, so the list starts at T + 2 ms.
    const QList<Json> all = snapshot();
    ASSERT_EQ(all.size(), 100);
    EXPECT_EQ(all.front()["at"], Json((Instant::fromSecs(1767225600) + 2ms).toIsoUtc()));
    // The three skipped files are older than the taps and count against the limit, so they go
    // first: 3 + 102 files become 100.
    EXPECT_EQ(namesEndingWith(QStringLiteral(".json")).size() - 4, 100);  // besides the four strangers
}

TEST_F(PushJournalTest, AStorageFailureIsWarnedOnceAndNeverReachesTheCaller) {
    // A plain file stands where the journal needs a parent folder, so creating push-v1 under it
    // fails whatever rights the user has.
    const QString blocker = testFolder() + QStringLiteral("/blocker");
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    PushDiagnostics diagnostics([blocker] { return blocker + QStringLiteral("/push-v1"); });
    // The log may already hold this warning, so only the increase is compared.
    const int before = logged(QStringLiteral("[PushDiagnostics] Local history storage unavailable"));
    for (int i = 0; i < 3; ++i)
        EXPECT_NO_THROW(runTask(diagnostics.record(PushDecision::opened, PushPhase::localTap, std::nullopt, Json::object()), 5s));
    EXPECT_TRUE(diagnostics.storageFailed());
    EXPECT_EQ(logged(QStringLiteral("[PushDiagnostics] Local history storage unavailable")) - before, 1);
    EXPECT_TRUE(runTask(diagnostics.snapshot(), 5s).isEmpty());
}

}  // namespace detail_push_journal_test
