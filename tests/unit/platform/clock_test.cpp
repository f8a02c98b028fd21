// The clock as scheduler: FakeClock fires timers in due order and lets resumed coroutines run
// between them; sleeps, back-offs and time-outs take no real time under it.

#include "platform/errors.h"
#include "fake_clock.h"
#include "platform/real_clock.h"
#include "platform/with_timeout.h"
#include "logged.h"
#include "run_task.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QStringList>

#include <memory>
#include <vector>

namespace detail_clock_test {

using namespace std::chrono_literals;

struct FakeClockTest : testing::Test {
    FakeClock clock;
    ScopedClock installed{clock};
    Instant start = clock.now();

    qint64 secondsSinceStart() const { return (clock.now() - start).count() / 1000000; }
};

TEST_F(FakeClockTest, FiresDueTimersInOrderOfDueTimeThenOfStart) {
    QObject context;
    QStringList fired;
    const auto note = [&](const char* name) {
        return [&, name] { fired.append(QStringLiteral("%1@%2").arg(QLatin1String(name)).arg(secondsSinceStart())); };
    };
    clock.after(3s, &context, note("c"));
    clock.after(1s, &context, note("a"));
    clock.after(3s, &context, note("d"));  // same due time: after c, which started first
    ClockTimer cancelled = clock.after(2s, &context, note("cancelled"));
    {
        QObject gone;
        clock.after(2s, &gone, note("gone"));
    }
    ClockTimer tick = clock.every(2s, &context, note("tick"));
    clock.after(1s, &context, [&] { clock.after(1s, &context, note("b")); });  // started while firing
    cancelled.cancel();

    clock.advance(4s);
    tick.cancel();
    clock.advance(10s);

    EXPECT_EQ(fired, QStringList({"a@1", "tick@2", "b@2", "c@3", "d@3", "tick@4"}));
    EXPECT_EQ(secondsSinceStart(), 14);
    EXPECT_EQ(clock.pendingTimers(), 0);
}

// Retries a failing step with doubling pauses from 1 s up to 8 s, noting when each attempt ran.
Task<> retryWithBackoff(Clock* clock, std::shared_ptr<std::vector<qint64>> attempts, Instant start, int failures) {
    std::chrono::milliseconds pause = 1s;
    for (int attempt = 0;; ++attempt) {
        attempts->push_back((clock->now() - start).count() / 1000000);
        if (attempt == failures) co_return;
        co_await clock->sleep(pause);
        pause = std::min<std::chrono::milliseconds>(pause * 2, 8s);
    }
}

Task<int> answerAfter(Clock* clock, std::chrono::milliseconds delay, int value) {
    co_await clock->sleep(delay);
    if (value < 0) throw FormatError("answer");
    co_return value;
}

TEST_F(FakeClockTest, BackoffAndTimeoutRunWithoutRealWaiting) {
    QElapsedTimer real;
    real.start();

    auto attempts = std::make_shared<std::vector<qint64>>();
    Task<> retries = retryWithBackoff(&clock, attempts, start, 6);
    int lateEnded = 0;
    int earlyEnded = 0;
    Task<int> late = withTimeout(answerAfter(&clock, 30s, 1), 10s, QStringLiteral("the answer"), GiveUp::ending([&] { ++lateEnded; }));
    Task<int> early = withTimeout(answerAfter(&clock, 2s, 2), 10s, QStringLiteral("the early answer"),
                                  GiveUp::ending([&] { ++earlyEnded; }));
    Task<int> failing = withTimeout(answerAfter(&clock, 3s, -1), 10s, QStringLiteral("the failing answer"), GiveUp::endsByItself("a test"));

    clock.advance(9999ms);
    EXPECT_FALSE(late.isReady());
    EXPECT_EQ(lateEnded, 0);
    clock.advance(60s);
    // The work given up at its deadline is ended there, once; work that ended in time is not touched.
    EXPECT_EQ(lateEnded, 1);
    EXPECT_EQ(earlyEnded, 0);

    runTask(std::move(retries), 1s);
    EXPECT_EQ(*attempts, std::vector<qint64>({0, 1, 3, 7, 15, 23, 31}));
    try {
        runTask(std::move(late), 1s);
        ADD_FAILURE() << "no time-out";
    } catch (const TimeoutError& e) {
        EXPECT_STREQ(e.what(), "the answer timed out");
    }
    EXPECT_EQ(runTask(std::move(early), 1s), 2);
    EXPECT_THROW(runTask(std::move(failing), 1s), FormatError);  // the work's own error, not a time-out
    EXPECT_EQ(clock.pendingTimers(), 0);  // the work behind the time-out ran to its end at 30 s
    // 70 s of the clock's time took a small fraction of a second.
    EXPECT_LT(real.elapsed(), 1000);
}

TEST_F(FakeClockTest, WorkThatFailsAfterItsTimeOutIsLogged) {
    const int before = logged(QStringLiteral("time-out failed"));
    Task<int> givenUp = withTimeout(answerAfter(&clock, 30s, -1), 10s, QStringLiteral("the late failure"), GiveUp::endsByItself("a test"));
    Task<int> caught = withTimeout(answerAfter(&clock, 3s, -1), 10s, QStringLiteral("the caught failure"), GiveUp::endsByItself("a test"));
    clock.advance(60s);

    EXPECT_THROW(runTask(std::move(givenUp), 1s), TimeoutError);
    EXPECT_THROW(runTask(std::move(caught), 1s), FormatError);
    // Only the failure no one waited for any more is logged, once; the other reached its caller.
    EXPECT_EQ(logged(QStringLiteral("time-out failed")) - before, 1);
    EXPECT_EQ(logged(QStringLiteral("time-out failed: answer")) - before, 1);
}

TEST(RealClock, SleepsOnTheEventLoop) {
    RealClock clock;
    const auto before = clock.monotonic();
    runTask(answerAfter(&clock, 5ms, 3), 1s);
    EXPECT_GE(clock.monotonic() - before, 5ms);
    EXPECT_LT(std::abs((clock.now() - Instant::fromMillis(QDateTime::currentMSecsSinceEpoch())).count()), 1000000);
}

}  // namespace detail_clock_test
