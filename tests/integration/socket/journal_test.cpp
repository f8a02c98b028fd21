// The connection transition journal: its bounds per socket and in total, what it keeps of each value,
// the order of its snapshot and the JSON of an entry.

#include "fake_clock.h"
#include "services/ws/connection_error.h"
#include "services/ws/connection_transition_journal.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace journal_test {

using R = ConnectionTransitionReason;

// The attempt number and both states are fixed, so a generation numbered by the test tells which
// record call an entry in the snapshot came from.
ConnectionTransitionEvent event(ConnectionRoute route, std::optional<QString> mid, qint64 generation) {
    return {.route = route, .mid = std::move(mid), .generation = generation, .attempt = 1, .from = QStringLiteral("connecting"),
            .to = QStringLiteral("connected"), .reason = R::connectSucceeded};
}

// Picks by id alone and keeps the snapshot's order, so with a clock that stands still first() is
// the oldest entry kept and last() the newest. A nullopt id matches the entries that carry none,
// as the cloud entries do here.
QList<qint64> generationsOf(const ConnectionTransitionJournal& journal, const std::optional<QString>& mid) {
    QList<qint64> out;
    for (const ConnectionTransition& entry : journal.snapshot())
        if (entry.mid == mid) out.append(entry.generation);
    return out;
}

class JournalTest : public testing::Test {
protected:
    FakeClock clock_;
    ScopedClock scoped_{clock_};
    ConnectionTransitionJournal journal_;
};

TEST_F(JournalTest, KeepsTheNewest32EntriesOfASocket) {
    // 33 entries are one more than a socket may hold: generation 1 goes and 2 to 33 remain, which
    // makes 32.
    for (int i = 1; i <= 33; ++i) journal_.record(event(ConnectionRoute::localWs, QStringLiteral("AB12"), i));
    const QList<qint64> kept = generationsOf(journal_, QStringLiteral("AB12"));
    ASSERT_EQ(kept.size(), 32);
    EXPECT_EQ(kept.first(), 2);
    EXPECT_EQ(kept.last(), 33);
}

TEST_F(JournalTest, OverTheTotalTheLongestListGivesUpItsOldestEntry) {
    // 32 cloud entries, a local socket with 10 and others with the rest of the 200.
    for (int i = 1; i <= 32; ++i) journal_.record(event(ConnectionRoute::remoteWs, std::nullopt, i));
    for (int i = 1; i <= 10; ++i) journal_.record(event(ConnectionRoute::localWs, QStringLiteral("TEN"), i));
    // Five lists of 31 add 155, and 32 + 10 + 155 + 3 = 200. At 31 each they stay below the cloud
    // list's 32, so there is a single longest list and no tie to settle.
    for (int key = 0; key < 5; ++key)
        for (int i = 1; i <= 31; ++i) journal_.record(event(ConnectionRoute::localWs, QStringLiteral("K%1").arg(key), i));
    for (int i = 1; i <= 3; ++i) journal_.record(event(ConnectionRoute::localWs, QStringLiteral("THREE"), i));
    ASSERT_EQ(journal_.snapshot().size(), 200);

    // Entry 201. The list that grows isn't the one that pays: TEN goes from 10 to 11, while the
    // cloud list loses generation 1 and drops from 32 to 31.
    journal_.record(event(ConnectionRoute::localWs, QStringLiteral("TEN"), 11));

    EXPECT_EQ(journal_.snapshot().size(), 200);
    EXPECT_EQ(generationsOf(journal_, QStringLiteral("TEN")).size(), 11);
    const QList<qint64> cloud = generationsOf(journal_, std::nullopt);
    ASSERT_EQ(cloud.size(), 31);
    EXPECT_EQ(cloud.first(), 2);
    EXPECT_EQ(generationsOf(journal_, QStringLiteral("K0")).size(), 31);
}

TEST_F(JournalTest, BoundsEveryValue) {
    // Numbers out of range move to the nearest bound instead of being refused: 2^40 attempts
    // become 2^31, and a socket age of 2^40 ms becomes 604800000 ms, which is 7 days. The id is
    // trimmed, put in capitals and has its slash replaced by an underscore; an unknown state name
    // is stored as disconnected.
    journal_.record({.route = ConnectionRoute::localWs,
                     .mid = QStringLiteral("  ivra-ab/cd.1 "),
                     .generation = -4,
                     .attempt = qint64(1) << 40,
                     .from = QStringLiteral("half-open"),
                     .to = QStringLiteral("closed"),
                     .reason = R::peerClosed,
                     .attemptAgeMs = -1,
                     .closeCode = 70000,
                     .error = std::make_exception_ptr(ConnectionError(ConnectionErrorKind::http, "401")),
                     .socketAgeMs = qint64(1) << 40,
                     .lastInboundAgeMs = 1500});
    // The id is cut from 200 to 128 characters, and an exception that is no connection error is
    // classed as other.
    journal_.record({.route = ConnectionRoute::localWs, .mid = QString(200, QLatin1Char('a')), .closeCode = -3,
                     .error = std::make_exception_ptr(std::runtime_error("boom"))});
    journal_.record({.route = ConnectionRoute::localWs, .mid = QStringLiteral("   "),
                     .error = std::make_exception_ptr(TimeoutError("late"))});

    const QList<ConnectionTransition> entries = journal_.snapshot();
    ASSERT_EQ(entries.size(), 3);
    const ConnectionTransition& first = entries[0];
    EXPECT_EQ(first.mid, QStringLiteral("IVRA-AB_CD.1"));
    EXPECT_EQ(first.generation, 0);
    EXPECT_EQ(first.attempt, qint64(2147483648));
    EXPECT_EQ(first.from, QStringLiteral("disconnected"));
    EXPECT_EQ(first.to, QStringLiteral("closed"));
    EXPECT_EQ(first.closeCode, 65535);
    EXPECT_EQ(first.errorClass, QStringLiteral("http"));
    EXPECT_EQ(first.attemptAgeMs, 0);
    EXPECT_EQ(first.socketAgeMs, 604800000);
    EXPECT_EQ(first.lastInboundAgeMs, 1500);
    EXPECT_EQ(entries[1].mid, QString(128, QLatin1Char('A')));
    EXPECT_EQ(entries[1].closeCode, 0);
    EXPECT_EQ(entries[1].errorClass, QStringLiteral("other"));
    EXPECT_EQ(entries[2].mid, std::nullopt);  // a blank id counts as none
    EXPECT_EQ(entries[2].errorClass, QStringLiteral("timeout"));
}

// The two B entries are recorded first and last with other sockets between them, so a snapshot
// that merely joined the lists would fail here.
TEST_F(JournalTest, SnapshotIsOrderedByTimeThenByRecordingOrder) {
    journal_.record(event(ConnectionRoute::localWs, QStringLiteral("B"), 1));
    journal_.record(event(ConnectionRoute::remoteWs, std::nullopt, 2));
    journal_.record(event(ConnectionRoute::localWs, QStringLiteral("A"), 3));
    clock_.setNow(clock_.now() - std::chrono::seconds(5));  // the system time went back
    journal_.record(event(ConnectionRoute::localWs, QStringLiteral("B"), 4));

    QList<qint64> order;
    for (const ConnectionTransition& entry : journal_.snapshot()) order.append(entry.generation);
    // Generation 4 was recorded last but carries a time 5 s before the rest, so it leads; 1, 2 and
    // 3 share one time and keep their recording order.
    EXPECT_EQ(order, (QList<qint64>{4, 1, 2, 3}));
}

TEST_F(JournalTest, JsonLeavesOutAbsentValues) {
    // No id, close code, error or age is set, so those keys are missing from the expected text
    // instead of being printed as null.
    journal_.record({.route = ConnectionRoute::remoteWs, .generation = 3, .attempt = 7, .from = QStringLiteral("connecting"),
                     .to = QStringLiteral("disconnected"), .reason = R::connectTimeout});
    journal_.record({.route = ConnectionRoute::localWs, .mid = QStringLiteral("ab12"), .generation = 1, .attempt = 1,
                     .from = QStringLiteral("connected"), .to = QStringLiteral("disconnected"), .reason = R::pongTimeout,
                     .attemptAgeMs = 10, .closeCode = 4000,
                     .error = std::make_exception_ptr(ConnectionError(ConnectionErrorKind::websocket, "pong timeout")),
                     .socketAgeMs = 20, .lastInboundAgeMs = 30});
    const QList<ConnectionTransition> entries = journal_.snapshot();
    ASSERT_EQ(entries.size(), 2);
    // The whole text is compared, so the order of the keys counts too. The time is the one
    // FakeClock starts with, since nothing moves it in this test.
    EXPECT_EQ(printJson(entries[0].toJson()),
              R"({"at":"2023-11-14T22:13:20.000Z","route":"remote_ws","generation":3,"attempt":7,"from":"connecting",)"
              R"("to":"disconnected","reason":"connect_timeout"})");
    EXPECT_EQ(printJson(entries[1].toJson()),
              R"({"at":"2023-11-14T22:13:20.000Z","mid":"AB12","route":"local_ws","generation":1,"attempt":1,)"
              R"("from":"connected","to":"disconnected","reason":"pong_timeout","closeCode":4000,"errorClass":"websocket",)"
              R"("attemptAgeMs":10,"socketAgeMs":20,"lastInboundAgeMs":30})");
}

}  // namespace journal_test
