// The claim queue in the keyring: read back after a restart, used only for the account and cloud it
// was written for, checked entry by entry, and a keyring that refuses writes.

#include "pending_claims_world.h"

#include "engine/method_channel.h"

namespace detail_pending_claims_storage_test {

using namespace pending_claims_world;

Json changed(Json item, const char* key, Json value) {
    item[key] = std::move(value);
    return item;
}

class StoredClaims : public ClaimsWorld {
protected:
    Json entry(const QString& mid, Instant createdAt, qint64 lifetimeSecs = 3600) const {
        return Json::object({{"mid", mid},
                             {"name", "Pump " + mid},
                             {"claimCode", kCode},
                             {"approved", true},
                             {"createdAt", createdAt.toIsoUtc()},
                             {"expiresAt", (createdAt + std::chrono::seconds(lifetimeSecs)).toIsoUtc()}});
    }
    Json record(Json entries, const QString& userId = QStringLiteral("u-1")) const {
        return Json::object({{"userId", userId}, {"serverUrl", server_url()}, {"entries", std::move(entries)}});
    }
};

TEST_F(StoredClaims, SurviveARestart) {
    signIn();
    start();
    background();
    runTask(enqueue(QStringLiteral("ivra-m1"), QStringLiteral(" Pump ")), 20s);
    runTask(enqueue(QStringLiteral("M2"), QStringLiteral("  ")), 20s);
    const Json record = stored();
    EXPECT_EQ(record["userId"], "u-1");
    EXPECT_EQ(record["serverUrl"], Json(server_url()));
    ASSERT_EQ(record["entries"].size(), 2u);
    EXPECT_EQ(record["entries"][0], changed(entry(QStringLiteral("M1"), clock_.now()), "name", " Pump "));
    EXPECT_EQ(record["entries"][1]["name"], "M2");  // a blank name shows the module id

    stop();
    start();  // as after a restart of the app, in the foreground
    ASSERT_TRUE(settle([&] { return !service_->busy() && states() == QStringList({"M1:added", "M2:added"}); }));
    const QList<Json> asked = rpcCalls(QStringLiteral("module.enrollment_status"));
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0], Json::object({{"mid", "M1"}, {"claimCode", kCode}}));
    for (const LogM& logged : LogA::getLogs()) EXPECT_FALSE(logged.msg.contains(kCode)) << logged.msg.toStdString();
}

// A queue is used only for the account, the cloud and the mode it was written in; otherwise it is
// deleted from the keyring.
TEST_F(StoredClaims, AreUsedOnlyForTheirAccountAndCloud) {
    signIn();
    defaultReply_ = cloudRpcError(-32603, QStringLiteral("Internal error"));  // claims stay open
    struct Row {
        const char* name;
        std::function<void()> write;
        bool used;
    };
    const Instant now = clock_.now();
    const std::vector<Row> rows = {
        {"this account", [&] { store(record(Json::array({entry(QStringLiteral("M1"), now)}))); }, true},
        {"another user", [&] { store(record(Json::array({entry(QStringLiteral("M1"), now)}), QStringLiteral("u-9"))); }, false},
        {"another cloud",
         [&] {
             Json other = record(Json::array({entry(QStringLiteral("M1"), now)}));
             other["serverUrl"] = "https://elsewhere.invalid";
             store(other);
         },
         false},
        {"demo or offline mode",
         [&] {
             store(record(Json::array({entry(QStringLiteral("M1"), now)})));
             remoteAllowed_ = false;
         },
         false},
        {"not JSON", [&] { runTask(SecureStorage::write(PendingEnrollmentService::kStorageKey, QStringLiteral("{\"userId")), 20s); },
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        remoteAllowed_ = true;
        row.write();
        start();
        EXPECT_EQ(states(), row.used ? QStringList({"M1:waiting"}) : QStringList());
        EXPECT_EQ(storedMids(), row.used ? QStringList({"M1"}) : QStringList());
        stop();
    }
}

TEST_F(StoredClaims, AreCheckedEntryByEntry) {
    signIn();
    defaultReply_ = cloudRpcError(-32603, QStringLiteral("Internal error"));  // claims stay open
    const Instant now = clock_.now();
    Json entries = Json::array();
    entries.push_back(entry(QStringLiteral("A1"), now - 100s));
    entries.push_back(entry(QStringLiteral("A2"), now - 100s, 3599));
    entries.push_back(entry(QStringLiteral("A3"), now - 100s, 3601));
    entries.push_back(entry(QStringLiteral("A4"), now + 60s));  // made in the future
    entries.push_back(entry(QStringLiteral("A5"), now - 4000s));  // expired
    entries.push_back(changed(entry(QStringLiteral("A6"), now), "approved", "true"));
    entries.push_back(changed(entry(QStringLiteral("A7"), now), "claimCode", "K7Q2M9X4Z"));
    entries.push_back(entry(QStringLiteral("ivra-a8"), now));
    entries.push_back(changed(entry(QStringLiteral("A9"), now), "createdAt", now.secs()));
    entries.push_back(entry(QStringLiteral("A10"), now));
    entries.push_back(entry(QStringLiteral("A11"), now));  // past the first ten elements
    entries.push_back(entry(QStringLiteral("A12"), now));
    store(record(entries));

    start();
    EXPECT_EQ(states(), QStringList({"A1:waiting", "A5:expired", "A8:waiting", "A10:waiting"}));
    EXPECT_EQ(storedMids(), QStringList({"A1", "A8", "A10"}));  // the expired one is not stored again
}

// Times at the two ends of the calendar are read, but their span is no claim's lifetime.
TEST_F(StoredClaims, TimesAtTheEndsOfTheCalendarAreSkipped) {
    signIn();
    defaultReply_ = cloudRpcError(-32603, QStringLiteral("Internal error"));  // claims stay open
    const Instant now = clock_.now();
    Json entries = Json::array();
    entries.push_back(changed(changed(entry(QStringLiteral("B1"), now), "createdAt", "-290000-01-01T00:00:00Z"), "expiresAt",
                              "+290000-01-01T00:00:00Z"));
    entries.push_back(entry(QStringLiteral("B3"), now - 100s));
    store(record(entries));

    start();
    EXPECT_EQ(states(), QStringList({"B3:waiting"}));
}

// A keyring that refuses every write: nothing stays queued, the screens learn that storage is
// unavailable, and the queue tries again 30 s later.
TEST_F(StoredClaims, AreNotQueuedWhenTheKeyringRefusesWrites) {
    signIn();
    start();
    BinaryMessenger refusing;
    MethodChannel keyring(refusing, SecureStorage::kChannel);
    keyring.setMethodCallHandler([](const MethodCall& call, MethodResult result) {
        if (call.method() == QLatin1String("read"))
            result.success(ChannelValue());
        else
            result.error(QStringLiteral("failed"), QStringLiteral("the keyring refused"));
    });
    Channels::install(&refusing);
    try {
        runTask(enqueue(QStringLiteral("M1")), 20s);
        ADD_FAILURE() << "queued without storage";
    } catch (const StateError& error) {
        EXPECT_STREQ(error.what(), "Could not save account setup");
    }
    idle();
    EXPECT_TRUE(states().isEmpty());
    EXPECT_TRUE(service_->storageUnavailable());
    EXPECT_GT(logged(QStringLiteral("Pending device setup storage unavailable")), 0);
    EXPECT_EQ(statusCalls(), 0);

    // A pass whose write fails comes back 30 s later, until a write succeeds.
    service_->retry();
    idle();
    Channels::install(&messenger_);
    advance(29s);
    EXPECT_TRUE(service_->storageUnavailable());
    advance(1s);
    EXPECT_FALSE(service_->storageUnavailable());
    EXPECT_TRUE(stored().is_null());
}

}  // namespace detail_pending_claims_storage_test
