// The claim queue at work: what each cloud answer makes of a claim, which failures are tried again
// and after how long, work only in the foreground, expiry, the queue's limit, cancelling, and the
// account (not the session) it belongs to.

#include "pending_claims_world.h"

namespace detail_pending_claims_test {

using namespace pending_claims_world;

class Claims : public ClaimsWorld {};

TEST_F(Claims, EndByTheCloudsAnswer) {
    signIn();
    start();
    replies_.insert(QStringLiteral("M1"), statusReply("unclaimed"));
    replies_.insert(QStringLiteral("M2"), statusReply("owned_by_you"));
    replies_.insert(QStringLiteral("M3"), statusReply("shared_with_you"));
    replies_.insert(QStringLiteral("M4"), statusReply("owned_by_another"));
    replies_.insert(QStringLiteral("M5"), statusReply("not_registered"));
    replies_.insert(QStringLiteral("M6"), statusReply("unclaimed"));
    // A claim the cloud does not confirm for this module is no success.
    claimReplies_.insert(QStringLiteral("M6"), Json::object({{"params", Json::object({{"mid", "M9"}})}}));
    // Queued together (a queued claim drops the final entries), then worked on.
    background();
    for (const char* mid : {"M1", "M2", "M3", "M4", "M5", "M6"}) runTask(enqueue(QString::fromLatin1(mid)), 20s);
    foreground();
    ASSERT_TRUE(settle([&] { return !service_->busy() && !states().join(' ').contains(QLatin1String("waiting")); }));

    EXPECT_EQ(states(), QStringList({"M1:added", "M2:added", "M3:shared", "M4:otherOwner", "M5:notRegistered", "M6:failed"}));
    const QList<Json> claims = rpcCalls(QStringLiteral("module.claim"));
    ASSERT_EQ(claims.size(), 2);  // only the unclaimed modules
    EXPECT_EQ(claims[0], Json::object({{"mid", "M1"}, {"claimCode", kCode}}));
    EXPECT_EQ(claims[1]["mid"], "M6");
    ASSERT_TRUE(settle([&] { return refreshCount_ == 3; }));  // added twice and shared once: module lists reload
    EXPECT_TRUE(stored().is_null());                          // no claim code is kept once an entry is final

    // Final entries leave the list when the next claim is queued.
    replies_.insert(QStringLiteral("M7"), cloudRpcError(-32603, QStringLiteral("busy")));
    runTask(enqueue(QStringLiteral("M7")), 20s);
    idle();
    EXPECT_EQ(states(), QStringList({"M7:waiting"}));
}

// One cloud failure of each kind, each on a service of its own: a time-out, HTTP 503 and the cloud's
// -32603 are tried again 15 s later; HTTP 404 and the cloud's 403 end the claim.
TEST_F(Claims, RetryTransientFailuresOnly) {
    signIn();
    struct Row {
        const char* name;
        std::function<void()> fail;
        bool retried;
    };
    int httpStatus = 0;
    cloud_.rpc().setDecorator([&httpStatus](const ReceivedRequest&, QHttpServerResponse& response) {
        if (httpStatus) response = QHttpServerResponse(static_cast<QHttpServerResponse::StatusCode>(httpStatus));
    });
    const std::vector<Row> rows = {
        {"HTTP 503", [&] { httpStatus = 503; }, true},
        {"RPC -32603", [&] { defaultReply_ = cloudRpcError(-32603, QStringLiteral("Internal error")); }, true},
        {"time-out", [&] { cloud_.userSocket().setStalled(true); }, true},
        {"HTTP 404", [&] { httpStatus = 404; }, false},
        {"RPC 403", [&] { defaultReply_ = cloudRpcError(403, QStringLiteral("Forbidden")); }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        start();
        row.fail();
        runTask(enqueue(QStringLiteral("M1")), 20s);
        if (stalled()) {
            ASSERT_TRUE(settle([&] { return heldConnections() > 0; }));
            // Up to the cloud client's limits, a second at a time: the back-off counts from the failure.
            for (int second = 0; second < 40 && states() != QStringList({"M1:waiting"}); ++second) {
                clock_.advance(1s);
                drain();
            }
        }
        idle();
        EXPECT_EQ(states(), QStringList({row.retried ? "M1:waiting" : "M1:failed"}));

        // The cloud answers again: a retried claim is made after its 15 s, a failed one never again.
        httpStatus = 0;
        defaultReply_ = statusReply("owned_by_you");
        cloud_.userSocket().setStalled(false);
        const qsizetype calls = statusCalls();
        advance(14s);
        EXPECT_EQ(statusCalls(), calls);
        advance(1s);
        ASSERT_TRUE(statusCallsReach(calls + (row.retried ? 1 : 0)));
        EXPECT_EQ(states(), QStringList({row.retried ? "M1:added" : "M1:failed"}));
        stop();
    }
}

TEST_F(Claims, BackOffGrowsTo300SecondsAndARetryMakesThemDueAtOnce) {
    signIn();
    start();
    defaultReply_ = cloudRpcError(-32603, QStringLiteral("Internal error"));
    runTask(enqueue(QStringLiteral("M1")), 20s);
    idle();
    ASSERT_EQ(statusCalls(), 1);
    for (const int wait : {15, 30, 60, 120, 300, 300}) {
        expectNextCallAfter(std::chrono::seconds(wait));
        EXPECT_EQ(states(), QStringList({"M1:waiting"}));
    }
    // A retry from a screen and a cloud reconnect each make the claim due now; the back-off reached
    // so far stays for the next failure.
    service_->retry();
    ASSERT_TRUE(statusCallsReach(8));
    emit reconnects_->event();
    ASSERT_TRUE(statusCallsReach(9));
    expectNextCallAfter(300s);
}

TEST_F(Claims, RunOnlyInTheForeground) {
    signIn();
    start();
    background();
    runTask(enqueue(QStringLiteral("M1")), 20s);
    advance(120s);
    EXPECT_EQ(statusCalls(), 0);
    EXPECT_EQ(states(), QStringList({"M1:waiting"}));
    foreground();
    ASSERT_TRUE(settle([&] { return !service_->busy() && states() == QStringList({"M1:added"}); }));
    EXPECT_EQ(statusCalls(), 1);
}

TEST_F(Claims, LeavingTheForegroundInterruptsTheRequestWithoutABackOffStep) {
    signIn();
    start();
    cloud_.userSocket().setStalled(true);
    runTask(enqueue(QStringLiteral("M1")), 20s);
    ASSERT_TRUE(settle([&] { return heldConnections() > 0 && states() == QStringList({"M1:checking"}); }));
    background();
    idle();
    EXPECT_EQ(states(), QStringList({"M1:waiting"}));

    // Back in the foreground the claim is tried at once; its first failure still waits 15 s.
    cloud_.userSocket().setStalled(false);
    defaultReply_ = cloudRpcError(-32603, QStringLiteral("Internal error"));
    foreground();
    ASSERT_TRUE(statusCallsReach(1));
    expectNextCallAfter(15s);
}

TEST_F(Claims, ExpireAfterAnHour) {
    signIn();
    start();
    background();
    runTask(enqueue(QStringLiteral("M1")), 20s);
    EXPECT_EQ(storedMids(), QStringList({"M1"}));
    advance(3599s);
    EXPECT_EQ(states(), QStringList({"M1:waiting"}));
    advance(1s);
    EXPECT_EQ(states(), QStringList({"M1:expired"}));
    EXPECT_TRUE(stored().is_null());
    foreground();
    idle();
    EXPECT_EQ(statusCalls(), 0);
}

TEST_F(Claims, HoldTenClaimsAndCheckWhatIsQueued) {
    signIn();
    start();
    background();
    for (int i = 0; i < 10; ++i) runTask(enqueue(QStringLiteral("M%1").arg(i)), 20s);
    try {
        runTask(enqueue(QStringLiteral("M10")), 20s);
        ADD_FAILURE() << "an eleventh claim was queued";
    } catch (const StateError& error) {
        EXPECT_STREQ(error.what(), "Too many pending setups");
    }

    // A queued module may be queued again: a new claim code and a new hour, in the same place.
    advance(60s);
    runTask(enqueue(QStringLiteral(" ivra-m3 "), QStringLiteral("Gate"), QStringLiteral("NEWCODE123")), 20s);
    const Json record = stored();
    ASSERT_EQ(record["entries"].size(), 10u);
    const Json& again = record["entries"][3];
    EXPECT_EQ(again["mid"], "M3");
    EXPECT_EQ(again["name"], "Gate");
    EXPECT_EQ(again["claimCode"], "NEWCODE123");
    EXPECT_EQ(again["createdAt"], Json(clock_.now().toIsoUtc()));
    EXPECT_EQ(again["expiresAt"], Json((clock_.now() + 3600s).toIsoUtc()));

    struct Row {
        const char* mid;
        QString code;
        std::shared_ptr<const UserModel> user;
        const char* error;
    };
    auto stranger = std::make_shared<UserModel>();
    stranger->uid = QStringLiteral("u-9");
    stranger->token = QStringLiteral("t-9");
    const std::vector<Row> rows = {
        {" ivra- ", kCode, Auth::I().currentUser(), "Invalid enrollment"},
        {"M1", QStringLiteral("SHORTCODE"), Auth::I().currentUser(), "Invalid enrollment"},
        {"M1", kCode, stranger, "Account setup unavailable"},
        {"M1", kCode, nullptr, "Account setup unavailable"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.error);
        try {
            runTask(service_->enqueue(row.code, QString::fromLatin1(row.mid), QStringLiteral("x"), row.user), 20s);
            ADD_FAILURE() << "queued";
        } catch (const std::exception& error) {
            EXPECT_STREQ(error.what(), row.error);
        }
    }
    remoteAllowed_ = false;  // demo or offline mode, or another cloud
    EXPECT_THROW(runTask(enqueue(QStringLiteral("M3")), 20s), StateError);
    EXPECT_EQ(stored()["entries"].size(), 10u);
}

TEST_F(Claims, CancelTheNormalisedModule) {
    signIn();
    start();
    background();
    runTask(enqueue(QStringLiteral("ABC")), 20s);
    runTask(enqueue(QStringLiteral("DEF")), 20s);
    runTask(service_->cancel(QStringLiteral(" ivra-abc ")), 20s);
    EXPECT_EQ(states(), QStringList({"DEF:waiting"}));
    EXPECT_EQ(storedMids(), QStringList({"DEF"}));
    runTask(service_->cancel(QStringLiteral("def")), 20s);
    EXPECT_TRUE(states().isEmpty());
    EXPECT_TRUE(stored().is_null());
}

// A renewed session of the same account (a new user object with the same id) keeps the queue and
// its calls use the new session; another account, or none, empties it.
TEST_F(Claims, BelongToTheAccountNotToTheSession) {
    signIn();
    start();
    background();
    runTask(enqueue(QStringLiteral("M1")), 20s);
    const std::shared_ptr<const UserModel> first = Auth::I().currentUser();
    signIn();
    ASSERT_NE(Auth::I().currentUser(), first);
    idle();
    EXPECT_EQ(states(), QStringList({"M1:waiting"}));
    EXPECT_EQ(storedMids(), QStringList({"M1"}));
    runTask(enqueue(QStringLiteral("M2")), 20s);  // the new session may queue too
    foreground();
    ASSERT_TRUE(settle([&] { return !service_->busy() && states() == QStringList({"M1:added", "M2:added"}); }));

    background();
    runTask(enqueue(QStringLiteral("M3")), 20s);
    signIn(kNamelessPhone, 111111);
    ASSERT_TRUE(settle([&] { return !service_->busy() && states().isEmpty(); }));
    EXPECT_TRUE(stored().is_null());
    runTask(enqueue(QStringLiteral("M4")), 20s);
    EXPECT_EQ(stored()["userId"], "u-3");  // the new account's own queue

    // Sign-out clears the queue and blocks it until the user changes.
    runTask(service_->clear(true), 20s);
    EXPECT_TRUE(stored().is_null());
    EXPECT_THROW(runTask(enqueue(QStringLiteral("M5")), 20s), StateError);
}

// The app's lifecycle reaches the registered queue, and signing out empties it.
TEST_F(Claims, FollowTheAppLifecycleAndSignOut) {
    signIn();
    start();
    registerService();
    LifecycleEventHandler lifecycle([]() -> Task<> { co_return; }, []() -> Task<> { co_return; });
    runTask(lifecycle.didChangeAppLifecycleState(AppLifecycleState::hidden), 5s);
    runTask(enqueue(QStringLiteral("M1")), 20s);
    advance(60s);
    EXPECT_EQ(statusCalls(), 0);
    runTask(lifecycle.didChangeAppLifecycleState(AppLifecycleState::resumed), 5s);
    ASSERT_TRUE(settle([&] { return !service_->busy() && states() == QStringList({"M1:added"}); }));

    runTask(lifecycle.didChangeAppLifecycleState(AppLifecycleState::paused), 5s);
    runTask(enqueue(QStringLiteral("M2")), 20s);
    runTask(Auth::I().signOut(), 20s);
    ASSERT_TRUE(settle([&] { return !service_->busy() && states().isEmpty(); }));
    EXPECT_TRUE(stored().is_null());
    EXPECT_THROW(runTask(enqueue(QStringLiteral("M3")), 20s), StateError);
}

TEST(RetryableEnrollmentFailure, ByKindAndCode) {
    auto http = [](HttpErrorKind kind, int status = 0) {
        std::optional<HttpResponse> response;
        if (status) response = HttpResponse{status, Json(), {}, {}, nullptr};
        return std::make_exception_ptr(HttpError(kind, "x", nullptr, response));
    };
    auto rpc = [](std::optional<int> code) { return std::make_exception_ptr(EnrollmentRpcException(code, std::nullopt)); };
    struct Row {
        const char* name;
        std::exception_ptr failure;
        bool retryable;
    };
    const std::vector<Row> rows = {
        {"connect time-out", http(HttpErrorKind::connectionTimeout), true},
        {"receive time-out", http(HttpErrorKind::receiveTimeout), true},
        {"connection error", http(HttpErrorKind::connectionError), true},
        {"cancelled", http(HttpErrorKind::cancel), false},
        {"unknown", http(HttpErrorKind::unknown), false},
        {"HTTP 408", http(HttpErrorKind::badResponse, 408), true},
        {"HTTP 429", http(HttpErrorKind::badResponse, 429), true},
        {"HTTP 500", http(HttpErrorKind::badResponse, 500), true},
        {"HTTP 599", http(HttpErrorKind::badResponse, 599), true},
        {"HTTP 600", http(HttpErrorKind::badResponse, 600), false},
        {"HTTP 404", http(HttpErrorKind::badResponse, 404), false},
        {"bad response without a reply", http(HttpErrorKind::badResponse), false},
        {"a wait that timed out", std::make_exception_ptr(TimeoutError()), true},
        {"RPC -32603", rpc(-32603), true},
        {"RPC 503", rpc(503), true},
        {"RPC 403", rpc(403), false},
        {"RPC without a code", rpc(std::nullopt), false},
        {"anything else", std::make_exception_ptr(std::runtime_error("x")), false},
    };
    for (const Row& row : rows) EXPECT_EQ(isRetryableEnrollmentFailure(row.failure), row.retryable) << row.name;
}

}  // namespace detail_pending_claims_test
