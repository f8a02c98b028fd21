// Retries of the account-setup check on a FakeClock: 3, 10 and 30 s between tries and then
// unavailable, the peer's "retry-after" when it asks for longer, and checks while a retry waits.

#include "account_setup_world.h"

#include <QDateTime>
#include <QLocale>

namespace detail_account_setup_retry_test {

using namespace account_setup_world;
using View = AccountSetupViewState;

class AccountSetupRetry : public AccountSetupWorld {
protected:
    // The next try starts `delay` after the failure that scheduled it, not a millisecond earlier.
    void expectNextTryAfter(std::chrono::milliseconds delay) {
        clock_.advance(delay - 1ms);
        EXPECT_EQ(controller().view(), View::retrying);
        clock_.advance(1ms);
        EXPECT_EQ(controller().view(), View::checking);
    }
};

TEST_F(AccountSetupRetry, ThreeTriesAfter3_10And30SecondsThenUnavailable) {
    statusReplies = {cloudRpcError(503, QStringLiteral("unavailable"))};
    run(controller().check());
    for (const std::chrono::seconds delay : {3s, 10s, 30s}) {
        SCOPED_TRACE(delay.count());
        ASSERT_EQ(controller().view(), View::retrying);
        expectNextTryAfter(delay);
        ASSERT_TRUE(runEnded());
    }
    EXPECT_EQ(controller().view(), View::unavailable);
    EXPECT_EQ(lookups(), 4);
    // Every try read the credentials again.
    EXPECT_EQ(moduleCalls("auth.pbkey_get"), 4);

    // Nothing is scheduled any more; the next check starts over with 3 s.
    clock_.advance(60s);
    EXPECT_EQ(lookups(), 4);
    run(controller().check());
    expectNextTryAfter(3s);
    statusReplies = {statusReply("owned_by_you")};
    ASSERT_TRUE(runEnded());
}

TEST_F(AccountSetupRetry, ALongerRetryAfterWins) {
    // An HTTP date a minute from the time of the failure.
    const QString inAMinute = QStringLiteral("in a minute");
    const auto httpDateInAMinute = [this] {
        return QLocale::c().toString(QDateTime::fromMSecsSinceEpoch((clock_.now() + 60s).millis(), Qt::UTC),
                                     QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'"));
    };
    const std::pair<QString, std::chrono::milliseconds> cases[] = {
        {QStringLiteral("45"), 45s},
        {QStringLiteral("-5"), 3s},
        {QStringLiteral("Wed, 21 Oct 2015 07:28:00 GMT"), 3s},
        {QStringLiteral("2"), 3s},
        {inAMinute, 60s},
        {QStringLiteral("soon"), 3s},
    };
    for (const auto& [hint, delay] : cases) {
        SCOPED_TRACE(hint.toStdString());
        controller_.reset();
        const QString header = hint == inAMinute ? httpDateInAMinute() : hint;
        cloud_.rpcMethods().setError(kStatusMethod, 429, QStringLiteral("slow down"), Json(), header.toUtf8());
        statusReplies = {cloudRpcError(429, QStringLiteral("slow down"))};
        run(controller().check());
        ASSERT_EQ(controller().view(), View::retrying);
        statusReplies = {statusReply("owned_by_you")};
        expectNextTryAfter(delay);
        ASSERT_TRUE(runEnded());
        EXPECT_EQ(controller().view(), View::owned);
    }
}

TEST_F(AccountSetupRetry, ACheckWaitsForAScheduledRetryUnlessForced) {
    statusReplies = {cloudRpcError(-32603, QStringLiteral("internal"))};
    run(controller().check());
    ASSERT_EQ(controller().view(), View::retrying);
    run(controller().check());
    EXPECT_EQ(lookups(), 1);
    EXPECT_EQ(controller().view(), View::retrying);

    // Forced a second later: the scheduled retry is dropped and the count starts over.
    clock_.advance(1s);
    run(controller().check({std::nullopt, true}));
    EXPECT_EQ(lookups(), 2);
    expectNextTryAfter(3s);
    ASSERT_TRUE(runEnded());
    expectNextTryAfter(10s);
    statusReplies = {statusReply("owned_by_you")};
    ASSERT_TRUE(runEnded());
    EXPECT_EQ(controller().view(), View::owned);
}

TEST_F(AccountSetupRetry, SuspendCancelsTheRetry) {
    statusReplies = {cloudRpcError(429, QStringLiteral("slow down"))};
    run(controller().check());
    ASSERT_EQ(controller().view(), View::retrying);
    controller().suspend();
    EXPECT_EQ(controller().view(), View::unavailable);
    clock_.advance(60s);
    EXPECT_EQ(controller().view(), View::unavailable);
    EXPECT_EQ(lookups(), 1);
}

}  // namespace detail_account_setup_retry_test
