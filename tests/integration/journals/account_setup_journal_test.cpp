/*
 * Drives an AccountSetupDiagnostics journal against a test folder and a clock that moves only when
 * a test advances it, then checks both the files on disk and the histories read back. Observations
 * go in through record(), which names each file by time and by a hash of cloud and user;
 * snapshot() later gathers the files of one such scope, oldest first. Tests for retention and
 * damaged content plant files directly, using names built in the journal's own form. Since order
 * and age both come from the clock, a test must advance it between records whose order it checks.
 */
#include "journal_world.h"

#include "services/account_setup_diagnostics.h"

#include <QRegularExpression>

#include <optional>
#include <vector>

namespace detail_account_setup_journal_test {

using namespace journal_world;

// These two values are the default arguments of both record() and snapshot(), and ourScope()
// hashes the same pair, so a test that names no account writes, reads and plants in one scope.
const QString kUser = QStringLiteral("u-1");
const QString kCloud = QStringLiteral("https://cloud.example.test");

class AccountSetupJournalTest : public JournalWorld {
protected:
    // Waits for the write to finish before returning, so a test can list the folder or advance the
    // clock on the next line. The build number defaults to "42", the same value validRecord()
    // carries.
    void record(const QString& mid, AccountSetupObservation observation, std::optional<QString> appBuild = QStringLiteral("42"),
                const QString& user = kUser, const QString& cloud = kCloud) {
        runTask(diagnostics_.record(user, appBuild, cloud, mid, observation), 5s);
    }
    AccountSetupHistory snapshot(const QString& user = kUser, const QString& cloud = kCloud) {
        return runTask(diagnostics_.snapshot(user, cloud), 5s);
    }
    // A name of this journal for a record `ago` before now in `scope`.
    QString nameOf(std::chrono::microseconds ago, const QString& scope, const QString& extension = QStringLiteral("json")) {
        // The eight hex digits are fixed, so two names differ only by age, scope or extension.
        // Planting twice with all three equal at the same clock time would hit the same file.
        return timeAgo(ago) + QLatin1Char('-') + scope + QStringLiteral("-0000abcd.") + extension;
    }
    QString ourScope() const { return AccountSetupDiagnostics::_scope(kUser, kCloud); }

    // A record the snapshot accepts as it stands. Each call builds a new object, so a test can
    // change one member without affecting other cases.
    static Json validRecord() {
        return Json::object({{"at", "2026-01-01T00:00:00.000Z"}, {"mid", "M1"}, {"phase", "claim_request"},
                             {"outcome", "failed"}, {"code", 409}, {"failure", "http"}, {"appBuild", "42"}});
    }

    AccountSetupDiagnostics diagnostics_{[this] { return folder(); }};
};

TEST_F(AccountSetupJournalTest, ARecordIsWrittenAtomicallyUnderItsScopeAndReadBack) {
    record(QStringLiteral("ivra-AB_12"), {SetupPhase::claimRequest, SetupOutcome::failed, 503, SetupFailure::invalidResponse});
    // One millisecond gives the second file a larger time in its name, which makes files[0] the
    // first record. It also shows up as .001Z in the second record's "at".
    clock_.advance(1ms);
    record(QStringLiteral("M2"), {SetupPhase::viewState, SetupOutcome::otherOwner, std::nullopt, std::nullopt});

    const QStringList files = names();
    ASSERT_EQ(files.size(), 2);
    // Time in digits, a scope of 64 lowercase hex digits, then eight more hex digits. The second
    // capture is the scope.
    const QRegularExpression pattern(QStringLiteral("^(\\d+)-([a-f0-9]{64})-[a-f0-9]{8}\\.json$"));
    for (const QString& name : files) {
        const QRegularExpressionMatch match = pattern.match(name);
        ASSERT_TRUE(match.hasMatch()) << name.toStdString();
        EXPECT_EQ(match.captured(2), ourScope());
        // The user id must not be readable from a file name; it goes in only through the hash.
        EXPECT_FALSE(name.contains(kUser));
    }
    EXPECT_EQ(ourScope(), DiagnosticJournal::sha256Hex(kCloud + QStringLiteral("|") + kUser));
    // The file name carries the same time as "at".
    EXPECT_EQ(files[0].section(QLatin1Char('-'), 0, 0), QString::number(Instant::fromSecs(1767225600).micros()));

    const AccountSetupHistory history = snapshot();
    EXPECT_TRUE(history.available);
    ASSERT_EQ(history.records.size(), 2);
    // Keys in their fixed order; code and failure only where the observation has them.
    EXPECT_EQ(printJson(history.records[0]),
              R"({"at":"2026-01-01T00:00:00.000Z","mid":"ivra-AB_12","phase":"claim_request","outcome":"failed",)"
              R"("code":503,"failure":"invalid_response","appBuild":"42"})");
    EXPECT_EQ(printJson(history.records[1]),
              R"({"at":"2026-01-01T00:00:00.001Z","mid":"M2","phase":"view_state","outcome":"otherOwner","appBuild":"42"})");
    // The file holds exactly the record.
    EXPECT_EQ(parseJson(contents(files[0])), history.records[0]);

    // Another user, or the same user on another cloud, sees none of them.
    EXPECT_TRUE(snapshot(QStringLiteral("u-2")).records.isEmpty());
    // The cloud is part of the hashed text, so the same user id on another cloud gets a different
    // scope.
    EXPECT_TRUE(snapshot(kUser, QStringLiteral("https://other.example.test")).records.isEmpty());
}

// Codes are brought into 0 to 65535 rather than dropped: -1 becomes 0 and 70000 becomes 65535. A
// build number is kept as text, so "0123" keeps its leading zero; ten digits pass, while eleven
// digits, a letter or an empty string give null.
TEST_F(AccountSetupJournalTest, CodesAreClampedAndTheBuildNumberIsKeptOnlyWhenItIsDigits) {
    struct Case {
        std::optional<int> code;
        std::optional<QString> appBuild;
        Json expectedCode;  // null: no "code" key
        Json expectedBuild;
    };
    const std::vector<Case> cases = {
        {-1, QStringLiteral("0123"), 0, "0123"},
        {70000, QStringLiteral("1234567890"), 65535, "1234567890"},
        {65535, QStringLiteral("12345678901"), 65535, nullptr},
        {0, QStringLiteral("12a"), 0, nullptr},
        {404, QString(), 404, nullptr},
        {std::nullopt, std::nullopt, nullptr, nullptr},
        {std::nullopt, QStringLiteral("\u0661\u0662"), nullptr, nullptr},  // Arabic-Indic digits are not a build number
    };
    for (const Case& c : cases) {
        record(QStringLiteral("M1"), {SetupPhase::accountLookup, SetupOutcome::succeeded, c.code, std::nullopt}, c.appBuild);
        // Keeps the history in table order, which the index-by-index comparison below relies on.
        clock_.advance(1ms);
    }
    const AccountSetupHistory history = snapshot();
    ASSERT_EQ(history.records.size(), qsizetype(cases.size()));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Json& written = history.records[qsizetype(i)];
        SCOPED_TRACE(printJson(written).toStdString());
        // A missing "code" reads as null here, which is how the table marks an observation without
        // a code.
        EXPECT_EQ(written.value("code", Json()), cases[i].expectedCode);
        ASSERT_TRUE(written.contains("appBuild"));  // always written, null when not a build number
        EXPECT_EQ(written["appBuild"], cases[i].expectedBuild);
    }
}

TEST_F(AccountSetupJournalTest, AnEmptyUserOrABadModuleIdWritesNothing) {
    const AccountSetupObservation observation{SetupPhase::localIdentity, SetupOutcome::started, std::nullopt, std::nullopt};
    // The module id is valid here, so the empty user alone must stop the write.
    record(QStringLiteral("M1"), observation, QStringLiteral("1"), QString());
    for (const QString& mid : {QStringLiteral("a b"), QStringLiteral("a.b"), QString(129, QLatin1Char('x')), QString(),
                               QStringLiteral("../M1")})
        record(mid, observation);
    // Refused input has to be turned away before the folder is created, and it must not count as a
    // storage failure.
    EXPECT_FALSE(QDir(folder()).exists());
    EXPECT_FALSE(diagnostics_.storageFailed());

    // 128 characters is the longest module id accepted; the 129 above is one too many.
    record(QString(128, QLatin1Char('x')), observation);
    EXPECT_EQ(names().size(), 1);
}

TEST_F(AccountSetupJournalTest, PruningKeepsSevenDaysAndTheNewestHundredAcrossScopesAndLeavesStrangeNamesAlone) {
    const QString otherScope = AccountSetupDiagnostics::_scope(QStringLiteral("u-2"), kCloud);
    // One day past the seven-day limit, in a name that otherwise fits the journal's form.
    const QString old = nameOf(8 * 24h, ourScope());
    // Temporary files have a much shorter life than records: one of two minutes is removed, one of
    // 30 seconds stays because a write may still be using it.
    const QString stale = nameOf(2min, ourScope(), QStringLiteral("tmp"));
    const QString fresh = nameOf(30s, ourScope(), QStringLiteral("tmp"));
    // Each name departs from the journal's form: uppercase scope, a leading letter, an extra
    // extension, or no scope at all. All are eight days old, so a looser name match would delete
    // them.
    const QStringList strangers = {
        timeAgo(8 * 24h) + QLatin1Char('-') + ourScope().toUpper() + QStringLiteral("-0000abcd.json"),
        QStringLiteral("x") + nameOf(8 * 24h, ourScope()),
        timeAgo(8 * 24h) + QLatin1Char('-') + ourScope() + QStringLiteral("-0000abcd.json.bak"),
        timeAgo(8 * 24h) + QStringLiteral("-0123456789abcdef01234567.json"),  // the push journal's form
    };
    plant(old);
    plant(stale);
    plant(fresh);
    for (const QString& name : strangers) plant(name);
    // Sixty records of another account, older than ours.
    QStringList others;
    // Index 0 is the oldest at one hour, and each next one is a second younger, down to 59 minutes
    // and 1 second for index 59.
    for (int i = 0; i < 60; ++i) others.append(nameOf(1h - std::chrono::seconds(i), otherScope));
    for (const QString& name : others) plant(name);

    const AccountSetupObservation observation{SetupPhase::claimRequest, SetupOutcome::started, std::nullopt, std::nullopt};
    // The loop moves the clock by only 50 ms in total, so none of the planted files changes its
    // age group. With 60 others and 50 new records there are 110, and the ten oldest must go:
    // others[0] to others[9].
    for (int i = 0; i < 50; ++i) {
        record(QStringLiteral("M") + QString::number(i), observation);
        clock_.advance(1ms);
    }

    const QStringList files = names();
    EXPECT_FALSE(files.contains(old));
    EXPECT_FALSE(files.contains(stale));
    EXPECT_TRUE(files.contains(fresh));
    for (const QString& name : strangers) EXPECT_TRUE(files.contains(name)) << name.toStdString();
    // The other account's records count towards the hundred: its ten oldest went.
    const QStringList records = namesEndingWith(QStringLiteral(".json"));
    EXPECT_EQ(records.size() - 3, 100);  // three strangers end with ".json"
    for (int i = 0; i < 60; ++i) EXPECT_EQ(files.contains(others[i]), i >= 10) << i;

    // The snapshot reads only our scope, oldest first.
    const AccountSetupHistory history = snapshot();
    EXPECT_TRUE(history.available);
    ASSERT_EQ(history.records.size(), 50);
    EXPECT_EQ(history.records.front()["mid"], "M0");
    EXPECT_EQ(history.records.back()["mid"], "M49");
}

TEST_F(AccountSetupJournalTest, TheHundredAndFirstRecordDropsTheOldest) {
    const AccountSetupObservation observation{SetupPhase::claimRequest, SetupOutcome::started, std::nullopt, std::nullopt};
    for (int i = 0; i < 101; ++i) {
        record(QStringLiteral("M") + QString::number(i), observation);
        clock_.advance(1ms);
    }
    // Writing M100 makes 101 files, so M0 is dropped and the history runs from M1 to M100.
    EXPECT_EQ(names().size(), 100);
    const AccountSetupHistory history = snapshot();
    ASSERT_EQ(history.records.size(), 100);
    EXPECT_EQ(history.records.front()["mid"], "M1");
    EXPECT_EQ(history.records.back()["mid"], "M100");
}

TEST_F(AccountSetupJournalTest, TheSnapshotLeavesOutOversizedAndInvalidRecords) {
    struct Case {
        const char* what;
        Json record;       // printed into the file
        qsizetype padTo;   // total file size, 0 for as printed
        bool accepted;
        Json copy;         // what the snapshot gives when accepted
    };
    // An unknown member does not spoil a record, but the snapshot leaves it out of the copy it
    // returns.
    Json extra = validRecord();
    extra["note"] = "kept out";
    // A missing "appBuild" and a null one are both accepted and stay distinct: the copy does not
    // add the key or remove it.
    Json noBuild = validRecord();
    noBuild.erase("appBuild");
    Json nullBuild = validRecord();
    nullBuild["appBuild"] = nullptr;
    // Replaces one member of a valid record, so a refused case can be traced to that member alone.
    // Two cases use the enumerator spellings "invalidResponse" and "claimRequest", where the
    // stored forms are "invalid_response" and "claim_request".
    auto with = [](const char* key, Json value) {
        Json record = validRecord();
        record[key] = std::move(value);
        return record;
    };
    const std::vector<Case> cases = {
        {"valid", validRecord(), 0, true, validRecord()},
        {"extra member", extra, 0, true, validRecord()},
        {"no appBuild", noBuild, 0, true, noBuild},
        {"null appBuild", nullBuild, 0, true, nullBuild},
        {"3000 bytes", validRecord(), 3000, false, {}},
        {"value name of a failure", with("failure", "invalidResponse"), 0, false, {}},
        {"code above range", with("code", 70000), 0, false, {}},
        {"code as text", with("code", "12"), 0, false, {}},
        {"unknown phase", with("phase", "claimRequest"), 0, false, {}},
        {"bad time", with("at", "yesterday"), 0, false, {}},
        {"bad module id", with("mid", "a b"), 0, false, {}},
        {"not a map", Json::array({1, 2}), 0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Leaves the case's own file as the only one in the folder; the journal object is new as
        // well, so no state carries over from the case before.
        QDir(folder()).removeRecursively();
        AccountSetupDiagnostics diagnostics([this] { return folder(); });
        QByteArray bytes = printJson(c.record);
        if (c.padTo) {
            // Blanks after the object keep it valid JSON, only too large.
            bytes.append(QByteArray(c.padTo - bytes.size(), ' '));
        }
        // The name is well formed and one minute old, so only the content decides whether the
        // record is accepted.
        plant(nameOf(1min, ourScope()), bytes);
        const AccountSetupHistory history = runTask(diagnostics.snapshot(kUser, kCloud), 5s);
        // A refused record makes the whole history unavailable, which tells the caller that
        // something was left out rather than that nothing was recorded.
        EXPECT_EQ(history.available, c.accepted);
        if (c.accepted) {
            ASSERT_EQ(history.records.size(), 1);
            EXPECT_EQ(printJson(history.records[0]), printJson(c.copy));
        } else {
            EXPECT_TRUE(history.records.isEmpty());
            EXPECT_EQ(names().size(), 1);  // left on disk for retention
        }
    }
}

TEST_F(AccountSetupJournalTest, AFolderThatCannotBeCreatedIsSwallowedAndMakesHistoriesUnavailable) {
    // No folder yet: an empty, available history.
    EXPECT_TRUE(snapshot().available);

    // An ordinary file stands where the journal's parent folder would have to be, so creating the
    // folder below it must fail.
    const QString blocker = testFolder() + QStringLiteral("/blocker");
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    AccountSetupDiagnostics diagnostics([blocker] { return blocker + QStringLiteral("/journal-v1"); });
    // The failed write must not reach the caller as an exception; it shows only through
    // storageFailed() and through the unavailable history that follows.
    EXPECT_NO_THROW(runTask(diagnostics.record(kUser, QStringLiteral("7"), kCloud, QStringLiteral("M1"),
                                               {SetupPhase::localIdentity, SetupOutcome::started, std::nullopt, std::nullopt}),
                            5s));
    EXPECT_TRUE(diagnostics.storageFailed());
    const AccountSetupHistory history = runTask(diagnostics.snapshot(kUser, kCloud), 5s);
    EXPECT_FALSE(history.available);
    EXPECT_TRUE(history.records.isEmpty());
}

}  // namespace detail_account_setup_journal_test
