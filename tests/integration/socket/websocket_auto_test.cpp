// The managed websocket against FakeCloud's user socket: connecting, request envelopes answered by
// correlation, time-outs, the reconnect delays after each injected fault, the journal of every status
// change, close and dispose; the text keep-alive against a FakeModule's local socket.

#include "fake_module.h"
#include "services/ws/connection_error.h"
#include "socket_world.h"
#include "utils/log_a.h"
#include "utils/packet_logger.h"

#include <QRegularExpression>
#include <QWebSocket>

namespace websocket_auto_test {

using namespace socket_world;
using S = WSReconnectStatus;
using R = ConnectionTransitionReason;

Json switchRequest() { return Json::object({{"method", "sw.set"}, {"params", Json::object({{"id", 1}, {"state", true}})}}); }

// Gives an empty string both when no command was logged and when the last one has no outcome yet,
// so a comparison with a real outcome fails cleanly instead of throwing.
QString lastOutcome() {
    const auto commands = PacketLogger::getCommandLogs();
    return commands.isEmpty() ? QString() : QString::fromStdString(commands.last()->data.value("outcome", std::string()));
}

class WebsocketAutoTest : public SocketWorld {};

TEST_F(WebsocketAutoTest, ConnectsAndAnswersRequestsByCorrelation) {
    const qsizetype journalFrom = ConnectionTransitionJournal::shared().snapshot().size();
    WebsocketAuto& socket = cloudSocket();
    EXPECT_EQ(socket.status(), S::connecting);  // it starts at once
    ASSERT_TRUE(waitStatus(socket, S::connected));
    EXPECT_EQ(reports_.statuses, (QList<S>{S::connecting, S::connected}));

    // Both requests are in flight before either reply is read, so each reply has to find its own
    // waiter. The sequence numbers start at 0 and follow the order of the calls, whichever module
    // is addressed.
    Started<Json> first(socket.send(switchRequest(), QStringLiteral("AB12"), true, 10000));
    Started<Json> second(socket.send(Json::object({{"method", "config.get"}}), QStringLiteral("CD34"), false, 10000));
    const Json reply = first.result();
    EXPECT_EQ(reply["header"]["src"], "AB12");
    EXPECT_EQ(reply["header"]["seq"], 0);
    EXPECT_EQ(reply["payload"], Json::object({{"result", Json::object()}}));
    EXPECT_EQ(second.result()["header"]["seq"], 1);
    EXPECT_TRUE(reports_.data.isEmpty());  // replies are consumed

    ASSERT_EQ(cloud_.userSocket().envelopes().size(), 2);
    const Json& envelope = cloud_.userSocket().envelopes().first();
    const Json& header = envelope["header"];
    QList<QString> keys;
    for (const auto& item : header.items()) keys.append(QString::fromStdString(item.key()));
    // The order of the header's keys is checked as well as their presence; a header built in
    // another order fails here.
    EXPECT_EQ(keys, (QList<QString>{"type", "src", "dst", "seq", "cid", "exp"}));
    EXPECT_EQ(header["type"], "REQ");
    // The uid of the user stored in SetUp, followed by the client type that the socket URL also
    // names.
    EXPECT_EQ(header["src"], "u-1:phone");
    EXPECT_EQ(header["dst"], "AB12");
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Za-z0-9_-]{16}$"))
                    .match(QString::fromStdString(header["cid"].get<std::string>()))
                    .hasMatch());
    // The expiry is the clock's time plus the request's time-out. The exact sum can be expected
    // because the fake clock hasn't moved since the send.
    EXPECT_EQ(header["exp"], clock_.now().millis() + 10000);
    EXPECT_EQ(envelope["payload"], switchRequest());
    EXPECT_EQ(lastOutcome(), QStringLiteral("ok"));  // only the journalled request is in the command log
    EXPECT_EQ(PacketLogger::getCommandLogs().last()->data["mid"], "AB12");

    const QList<ConnectionTransition> journal = journalSince(journalFrom);
    ASSERT_EQ(journal.size(), 2);
    EXPECT_EQ(journal[0].route, ConnectionRoute::remoteWs);
    EXPECT_EQ(journal[0].reason, R::connectStart);
    // Both ages in this journal are 0 for the same reason: connecting takes real time on the
    // loopback but no time on the fake clock.
    EXPECT_EQ(journal[0].attemptAgeMs, 0);
    EXPECT_EQ(journal[1].reason, R::connectSucceeded);
    EXPECT_EQ(journal[1].generation, 1);
    EXPECT_EQ(journal[1].attempt, 1);
    EXPECT_EQ(journal[1].socketAgeMs, 0);
}

TEST_F(WebsocketAutoTest, ARefusedCommandFailsWithTheWholeReply) {
    // The module's answer arrives as an ordinary reply that matches the request; the error object
    // in its payload is what turns it into a failure of the request.
    cloud_.userSocket().setModuleResponder([](const Json&) -> std::optional<Json> {
        return FakeCloudSocket::errorPayload(403, QStringLiteral("permission_denied"), QStringLiteral("Not yours"));
    });
    WebsocketAuto& socket = cloudSocket();
    ASSERT_TRUE(waitStatus(socket, S::connected));
    Started<Json> request(socket.send(switchRequest(), QStringLiteral("AB12"), true, 10000));
    EXPECT_THROW(request.result(), RpcReplyError);
    // The exception is raised a second time to look inside it: it carries the complete reply,
    // header included, so a caller can tell which module refused and read the reason.
    try {
        std::rethrow_exception(request.error());
    } catch (const RpcReplyError& refused) {
        EXPECT_EQ(refused.reply["header"]["src"], "AB12");
        EXPECT_EQ(WebsocketAuto::rpcError(refused.reply).value_or(Json())["reason"], "permission_denied");
    }
    EXPECT_EQ(lastOutcome(), QStringLiteral("device_error"));
    // The code is kept as text in the command log, although the reply was built from the number
    // 403.
    EXPECT_EQ(PacketLogger::getCommandLogs().last()->data["errorCode"], "403");
    // A refusal belongs to one request. The connection that carried it stays up.
    EXPECT_EQ(socket.status(), S::connected);
}

TEST_F(WebsocketAutoTest, TimeOutsAndLateReplies) {
    // The cloud takes the envelopes but never answers, so a request here ends by its time-out or
    // by a message the test pushes itself.
    cloud_.userSocket().setModuleResponder([](const Json&) -> std::optional<Json> { return std::nullopt; });
    // No keep-alive: the clock runs on for an hour without the loopback traffic that answers pings.
    WebsocketAuto& socket = make(cloudSocketUrl(), 15s, ConnectionRoute::remoteWs, WebsocketAuto::Headers{}, 0ms, false, {});
    ASSERT_TRUE(waitStatus(socket, S::connected));

    // A longer time-out sent first: the shorter one after it still ends on its own time.
    Started<Json> longer(socket.send(switchRequest(), QStringLiteral("CD34"), false, 5000));
    Started<Json> timed(socket.send(switchRequest(), QStringLiteral("AB12"), true, 3000));
    // A time-out of 0 means no limit. This is the third request, so it has sequence number 2; the
    // pushes at the end of the test rely on these numbers.
    Started<Json> untimed(socket.send(switchRequest(), QStringLiteral("AB12"), false, 0));
    // The envelopes travel in real time, so all three must have arrived before one is read by
    // index and before the clock moves.
    ASSERT_TRUE(waitUntil([&] { return cloud_.userSocket().envelopes().size() == 3; }));
    // Without a time-out the envelope carries no expiry (not one that is already over).
    EXPECT_FALSE(cloud_.userSocket().envelopes()[2]["header"].contains("exp"));

    // The bounds are tested to the millisecond: 2999 + 1 = 3000 ends the second request, and 1999
    // + 1 more make 5000, which ends the first. Each settle gives a failure that came too early
    // the time to show up.
    clock_.advance(2999ms);
    settle(20ms);
    EXPECT_FALSE(timed.done());
    clock_.advance(1ms);
    EXPECT_EQ(timed.failure(), QStringLiteral("WebSocket request to AB12 timed out"));
    EXPECT_EQ(lastOutcome(), QStringLiteral("timeout"));
    EXPECT_EQ(socket.status(), S::connected);  // only the request failed
    clock_.advance(1999ms);
    settle(20ms);
    EXPECT_FALSE(longer.done());
    clock_.advance(1ms);
    EXPECT_EQ(longer.failure(), QStringLiteral("WebSocket request to CD34 timed out"));

    clock_.advance(1h);
    settle(20ms);
    EXPECT_FALSE(untimed.done());  // no timer: it waits for its reply

    // The late reply of the timed-out request completes nothing and, as a reply, goes nowhere; a
    // message of another type that matches a waiting request completes it and goes to onData too.
    cloud_.userSocket().push(Json::object({{"header", Json::object({{"type", "RESP"}, {"src", "AB12"}, {"seq", 1}})}}));
    // Sequence number 2 is the request without a time-out. The RESP before it carried 1, the
    // request that had already timed out.
    cloud_.userSocket().push(Json::object({{"header", Json::object({{"type", "EVT"}, {"src", "AB12"}, {"seq", 2}})},
                                           {"payload", Json::object({{"ok", true}})}}));
    EXPECT_EQ(untimed.result()["payload"]["ok"], true);
    // Exactly one message reaches the owner. The late RESP was pushed first, so had it been passed
    // on it would be counted here.
    ASSERT_TRUE(waitUntil([&] { return reports_.data.size() == 1; }));
    EXPECT_TRUE(reports_.texts().first().contains(QLatin1String("EVT")));
}

// A reply and the frames after it, sent in one write: the reply's waiter runs before the next frame
// reaches the owner, in the order the frames came. A waiter that disposes of the socket on its reply
// ends the read there: the frames after it reach no one and nothing is used after it is gone.
TEST_F(WebsocketAutoTest, AReplyWakesItsWaiterBeforeTheFramesAfterIt) {
    // Replies are pushed by hand in this test, because their place among the other frames is what
    // it checks.
    cloud_.userSocket().setModuleResponder([](const Json&) -> std::optional<Json> { return std::nullopt; });
    const auto reply = [](int seq) {
        return Json::object({{"header", Json::object({{"type", "RESP"}, {"src", "AB12"}, {"seq", seq}})},
                             {"payload", Json::object({{"result", Json::object()}})}});
    };
    // Without a sequence number the event can't match a request, so it can only go to the owner.
    const Json event = Json::object({{"header", Json::object({{"type", "EVT"}, {"src", "AB12"}})}});

    // Optional because the callback below has to refer to the request before the socket that sends
    // it exists. An event that came before the request would be noted as false.
    std::optional<Started<Json>> request;
    QList<bool> answeredAtEvent;
    WebsocketAuto::Options options;
    // Notes, at the moment an event arrives, whether the waiter has already run. Checking after
    // both frames were handled would prove nothing about their order.
    options.onText = [&](const QString&, Json) { answeredAtEvent.append(request && request->done()); };
    WebsocketAuto& socket = cloudSocket(std::move(options));
    ASSERT_TRUE(waitStatus(socket, S::connected));
    request.emplace(socket.send(switchRequest(), QStringLiteral("AB12"), true, 10000));
    ASSERT_TRUE(waitUntil([&] { return cloud_.userSocket().envelopes().size() == 1; }));
    // No wait stands between the two pushes, which lets the client find both frames in one read.
    // That is the case in which a waiter woken on a later turn would come after the event.
    cloud_.userSocket().push(reply(0));
    cloud_.userSocket().push(event);
    ASSERT_TRUE(waitUntil([&] { return answeredAtEvent.size() == 1; }));
    EXPECT_EQ(answeredAtEvent, QList<bool>{true});
    EXPECT_EQ(lastOutcome(), QStringLiteral("ok"));

    WebsocketAuto& disposed = cloudSocket();
    ASSERT_TRUE(waitStatus(disposed, S::connected));
    // A coroutine lambda finds its captures in the lambda object, not in its own frame, so this
    // one is a named local that lives until the coroutine has ended.
    const auto disposeOnReply = [this](WebsocketAuto& on) -> Task<Json> {
        Json answer = co_await on.send(switchRequest(), QStringLiteral("AB12"), false, 10000);
        // Removes the last socket, so the one passed in must be the newest. It is destroyed while
        // it is still handling the reply, and the references to it are dead from here on.
        sockets_.pop_back();  // the socket that read the reply
        co_return answer;
    };
    Started<Json> disposing(disposeOnReply(disposed));
    ASSERT_TRUE(waitUntil([&] { return cloud_.userSocket().envelopes().size() == 2; }));
    // This second socket was made without a text callback, so whatever it passed on would be added
    // to reports_.data. The count taken here shows whether an event still got through.
    const qsizetype dataBefore = reports_.data.size();
    // Sequence numbers are counted per socket: the first request of this one is 0 again.
    cloud_.userSocket().push(reply(0));
    cloud_.userSocket().push(event);
    cloud_.userSocket().push(event);
    EXPECT_EQ(disposing.result()["header"]["seq"], 0);
    EXPECT_EQ(sockets_.size(), 1u);
    // Nothing is expected to happen, so there is no condition to wait for; the pause gives stray
    // frames the time to arrive.
    settle(50ms);
    EXPECT_EQ(reports_.data.size(), dataBefore);
}

TEST_F(WebsocketAutoTest, PushesOfBothFormsGoToTheOwner) {
    WebsocketAuto& socket = cloudSocket();
    ASSERT_TRUE(waitStatus(socket, S::connected));
    cloud_.userSocket().pushV1(QStringLiteral("NotifyData"), Json::object({{"t", "state"}, {"mid", "AB12"}}));
    cloud_.userSocket().pushV2(QStringLiteral("AB12"), Json::object({{"t", "state"}}));
    cloud_.userSocket().push(Json::array({1, 2}));
    cloud_.userSocket().pushText(QStringLiteral(" pong\r\n"));  // unasked, with blanks: consumed, no effect
    cloud_.userSocket().pushText(QStringLiteral("{\"header\":"));
    // Five texts were sent and four are expected: the pong is consumed. The broken JSON was sent
    // last and is passed on as it came, so its arrival also shows that the texts before it have
    // been handled.
    ASSERT_TRUE(waitUntil([&] { return reports_.data.size() == 4; }));
    EXPECT_EQ(reports_.texts()[3], QStringLiteral("{\"header\":"));
    EXPECT_EQ(reports_.texts()[0], QStringLiteral(R"({"method":"NotifyData","params":{"t":"state","mid":"AB12"}})"));
    EXPECT_EQ(reports_.texts()[1], QStringLiteral(R"({"header":{"type":"NOTIFY","src":"AB12"},"payload":{"params":{"t":"state"}}})"));
    EXPECT_EQ(reports_.texts()[2], QStringLiteral("[1,2]"));
}

// With a text callback, each text comes there once with the value the client read from it (null
// for a text that is no JSON) and nothing reaches the data callback; a reply still ends its request.
TEST_F(WebsocketAutoTest, ATextCallbackTakesEachTextWithItsReadValue) {
    QList<std::pair<QString, Json>> texts;
    WebsocketAuto::Options options;
    // Takes the text and the parsed value together, so the owner doesn't have to parse again. The
    // list holds the exact text next to the value and both can be compared.
    options.onText = [&texts](const QString& text, Json packet) { texts.append({text, std::move(packet)}); };
    WebsocketAuto& socket = cloudSocket(std::move(options));
    ASSERT_TRUE(waitStatus(socket, S::connected));
    cloud_.userSocket().pushV2(QStringLiteral("AB12"), Json::object({{"t", "state"}}));
    cloud_.userSocket().push(Json::array({1, 2}));
    cloud_.userSocket().pushText(QStringLiteral("{\"header\":"));
    ASSERT_TRUE(waitUntil([&] { return texts.size() == 3; }));
    EXPECT_EQ(texts[0].second["header"]["src"], "AB12");
    EXPECT_EQ(texts[0].second["payload"]["params"]["t"], "state");
    EXPECT_EQ(texts[1].first, QStringLiteral("[1,2]"));
    EXPECT_EQ(texts[1].second, Json::array({1, 2}));
    EXPECT_EQ(texts[2].first, QStringLiteral("{\"header\":"));
    // The null stands for a text that couldn't be parsed. The text itself is still delivered, so
    // the owner can log or inspect it.
    EXPECT_TRUE(texts[2].second.is_null());
    EXPECT_TRUE(reports_.data.isEmpty());
}

TEST_F(WebsocketAutoTest, SendAndAddRefuseUnlessConnected) {
    // The cloud leaves the upgrade unanswered, which holds the socket in connecting for as long as
    // the test needs it there.
    cloud_.userSocket().setStalled(true);
    WebsocketAuto& socket = cloudSocket();
    // Waits until the cloud has the TCP connection, so the refusals below come from an attempt
    // that is under way and not from one that has yet to begin.
    ASSERT_TRUE(waitUntil([&] { return cloud_.front().findChildren<QTcpSocket*>().size() > 0; }));
    EXPECT_EQ(socket.status(), S::connecting);
    // A request isn't queued for later; it fails through its task. add() has no task to report
    // through and throws at the call instead.
    Started<Json> whileConnecting(socket.send(switchRequest(), QStringLiteral("AB12"), true, 1000));
    EXPECT_EQ(whileConnecting.failure(), QStringLiteral("WebSocket is not connected"));
    EXPECT_THROW(socket.add(QStringLiteral("hello")), AppError);
    socket.dispose();
    Started<Json> afterDispose(socket.send(switchRequest(), QStringLiteral("AB12"), true, 1000));
    EXPECT_EQ(afterDispose.failure(), QStringLiteral("WebSocket is not connected"));
    // Neither the refused requests nor the refused text left the client.
    EXPECT_TRUE(cloud_.userSocket().received().isEmpty());
}

// One injected fault per row, each on a connected socket: the status and journal entry it leaves, and
// the reconnect after the first delay (5 s plus at most 299 ms).
struct Fault {
    const char* name;
    std::function<void(FakeCloudSocket&)> inject;
    R reason;
    // Unset when the connection broke without a close frame, as in the drop row.
    std::optional<int> closeCode;
    // Set only where an error ended the connection. In the rows with a close code the code and the
    // reason say it all, and no error class is expected.
    std::optional<QString> errorClass;
};

TEST_F(WebsocketAutoTest, ReconnectsAfterEachFault) {
    const QList<Fault> faults = {
        {"drop", [](FakeCloudSocket& cloud) { cloud.dropAll(); }, R::socketError, std::nullopt, QStringLiteral("socket")},
        {"close 4321", [](FakeCloudSocket& cloud) { cloud.closeAll(4321, QStringLiteral("maintenance")); }, R::peerClosed, 4321, std::nullopt},
        {"close 1001", [](FakeCloudSocket& cloud) { cloud.closeAll(1001); }, R::peerGoingAway, 1001, std::nullopt},
        {"close 1000", [](FakeCloudSocket& cloud) { cloud.closeAll(1000); }, R::normalClose, 1000, std::nullopt},
        {"close forbidden", [](FakeCloudSocket& cloud) { cloud.closeAll(4403, QStringLiteral("Forbidden")); },
         R::authenticationFailed, 4403, std::nullopt},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        Reports reports;
        // Each round has a new socket with its own Reports, so the counts of one fault don't run
        // into the next.
        WebsocketAuto& socket = cloudSocket({}, &reports);
        ASSERT_TRUE(waitStatus(socket, S::connected));
        const qsizetype journalFrom = ConnectionTransitionJournal::shared().snapshot().size();
        const qsizetype upgrades = cloud_.userSocket().upgrades().size();
        // Without a time-out the request can end only by a reply or by the loss of the connection,
        // and the next line rules out the reply.
        Started<Json> inFlight(socket.send(switchRequest(), QStringLiteral("AB12"), false, 0));
        // Set before the event loop turns again, so the envelope just sent meets a module that
        // stays silent.
        cloud_.userSocket().setModuleResponder([](const Json&) -> std::optional<Json> { return std::nullopt; });
        fault.inject(cloud_.userSocket());
        ASSERT_TRUE(waitStatus(socket, S::disconnected));
        // The request ends with the loss; its failure is delivered on a later turn of the event loop.
        EXPECT_TRUE(waitUntil([&] { return inFlight.failed(); }));
        cloud_.userSocket().setModuleResponder({});

        const QList<ConnectionTransition> journal = journalSince(journalFrom);
        ASSERT_FALSE(journal.isEmpty());
        EXPECT_EQ(journal.last().reason, fault.reason);
        EXPECT_EQ(journal.last().from, QStringLiteral("connected"));
        EXPECT_EQ(journal.last().closeCode, fault.closeCode);
        EXPECT_EQ(journal.last().errorClass, fault.errorClass);
        EXPECT_TRUE(journal.last().socketAgeMs.has_value());

        // One millisecond short of the 5 s delay: the random part is only added, so no reconnect
        // may start yet. The upgrade count shows it even if an attempt had come and gone.
        clock_.advance(4999ms);
        settle(20ms);
        EXPECT_EQ(socket.status(), S::disconnected);
        EXPECT_EQ(cloud_.userSocket().upgrades().size(), upgrades);
        // 4999 + 300 = 5299 ms, the 5 s delay with the largest random part, so the retry is due
        // whatever value was drawn.
        clock_.advance(300ms);
        ASSERT_TRUE(waitStatus(socket, S::connected));
        // The generation counts the connections of one socket: the first was 1, and the reconnect
        // makes it 2.
        EXPECT_EQ(journalSince(journalFrom).last().generation, 2);
        // A socket left running would reconnect during later rounds and spoil their upgrade
        // counts, and its callbacks would write to a Reports that ends with this round.
        socket.dispose();
    }
}

TEST_F(WebsocketAutoTest, AStalledUpgradeRunsIntoTheWatchdog) {
    cloud_.userSocket().setStalled(true);
    const qsizetype journalFrom = ConnectionTransitionJournal::shared().snapshot().size();
    WebsocketAuto& socket = cloudSocket();
    // Real time for the TCP connection to reach the cloud. The fake clock stands still meanwhile,
    // so the attempt's age stays 0.
    settle(50ms);
    clock_.advance(14999ms);
    settle(20ms);
    EXPECT_EQ(socket.status(), S::connecting);
    clock_.advance(1ms);
    // Checked without a wait: the watchdog runs inside advance(), so the status has changed by the
    // time the call returns.
    EXPECT_EQ(socket.status(), S::disconnected);
    const ConnectionTransition last = journalSince(journalFrom).last();
    EXPECT_EQ(last.reason, R::connectTimeout);
    EXPECT_EQ(last.errorClass, QStringLiteral("timeout"));
    EXPECT_EQ(last.attemptAgeMs, 15000);
    ASSERT_EQ(reports_.errors.size(), 1);
    EXPECT_EQ(connectionErrorKind(reports_.errors.first()), QStringLiteral("timeout"));
    // The half-open attempt is given up: the held connection closes.
    EXPECT_TRUE(waitUntil([&] { return cloud_.front().findChildren<QTcpSocket*>().isEmpty() ||
                                       static_cast<StallableFront&>(cloud_.front()).heldConnections() == 0; }));

    cloud_.userSocket().setStalled(false);
    // Enough for the first delay with its random part, at most 5299 ms. The attempt that was given
    // up counts as an ordinary failure and starts the usual delays.
    clock_.advance(5300ms);
    EXPECT_TRUE(waitStatus(socket, S::connected));
}

// Refused upgrades: each failure waits the next delay of the series, 5, 8, 13, 21, 30, 30 s.
TEST_F(WebsocketAutoTest, CloudDelaysGrowToTheirCap) {
    // The server answers the upgrade with an HTTP status, so the failure is classed as http, and
    // 401 is reported as a failed authentication.
    cloud_.userSocket().refuseUpgrades(401);
    const qsizetype journalFrom = ConnectionTransitionJournal::shared().snapshot().size();
    WebsocketAuto& socket = cloudSocket();
    ASSERT_TRUE(waitStatus(socket, S::disconnected));
    const ConnectionTransition refused = journalSince(journalFrom).last();
    EXPECT_EQ(refused.reason, R::authenticationFailed);
    EXPECT_EQ(refused.errorClass, QStringLiteral("http"));
    for (const int seconds : {5, 8, 13, 21, 30, 30}) {
        SCOPED_TRACE(seconds);
        const qsizetype upgrades = cloud_.userSocket().upgrades().size();
        // Each round checks both edges of one delay. For 8 s the clock first stands at 7999 ms,
        // where no new upgrade may be seen, and then at 8299 ms, where exactly one more must have
        // arrived.
        clock_.advance(std::chrono::milliseconds(seconds * 1000 - 1));
        settle(20ms);
        EXPECT_EQ(cloud_.userSocket().upgrades().size(), upgrades);
        clock_.advance(300ms);
        ASSERT_TRUE(waitUntil([&] { return cloud_.userSocket().upgrades().size() == upgrades + 1; }));
        // The next delay starts when this refusal has been handled, so the clock mustn't move
        // before the socket is disconnected again.
        ASSERT_TRUE(waitStatus(socket, S::disconnected));
    }
    // A success resets the series: after the next loss the delay is 5 s again.
    cloud_.userSocket().refuseUpgrades(std::nullopt);
    // The last refusal in the loop set one more delay at the 30 s cap, so 30300 ms covers it with
    // its random part.
    clock_.advance(30300ms);
    ASSERT_TRUE(waitStatus(socket, S::connected));
    cloud_.userSocket().dropAll();
    ASSERT_TRUE(waitStatus(socket, S::disconnected));
    clock_.advance(5300ms);
    EXPECT_TRUE(waitStatus(socket, S::connected));
}

// A local socket keeps retrying every 5 s while its first failure is less than a minute old, then
// backs off up to 60 s; a nudge with a reset reconnects at once and starts the series over.
TEST_F(WebsocketAutoTest, LocalDelaysHoldForAMinuteThenGrow) {
    cloud_.userSocket().refuseUpgrades(503);
    WebsocketAuto& socket = make(cloudSocketUrl(), 5s, ConnectionRoute::localWs, std::nullopt, 15s, true,
                                 {.diagnosticMid = QStringLiteral("AB12"), .maxRetryInterval = 60s, .retryBackoffAfter = 60s});
    ASSERT_TRUE(waitStatus(socket, S::disconnected));
    // Taken right after the first failure, the moment from which the minute counts.
    const Instant seriesStart = clock_.now();
    QList<int> expected;
    // The delays once the minute is over. They grow to the 60 s cap, and the second 60 shows that
    // they stay there.
    const QList<int> grown = {5, 8, 13, 21, 34, 55, 60, 60};
    qsizetype grownIndex = 0;
    // A step moves the clock by its delay plus 299 ms. Steps 0 to 11 start before the minute is
    // over, the last of them at 11 x 5.299 = 58.289 s; step 12 starts at 63.588 s and takes the
    // first grown delay. Twelve early steps and eight grown ones make exactly 20.
    for (int step = 0; step < 20; ++step) {
        const bool early = clock_.now() - seriesStart < 60s;
        // The index moves only when a grown delay is used, so the series starts at its first value
        // however many early steps came before.
        const int seconds = early ? 5 : grown[grownIndex++];
        expected.append(seconds);
        const qsizetype upgrades = cloud_.userSocket().upgrades().size();
        clock_.advance(std::chrono::milliseconds(seconds * 1000 - 1));
        settle(10ms);
        ASSERT_EQ(cloud_.userSocket().upgrades().size(), upgrades) << "step " << step << " of " << expected.size();
        clock_.advance(300ms);
        ASSERT_TRUE(waitUntil([&] { return cloud_.userSocket().upgrades().size() == upgrades + 1; }));
        ASSERT_TRUE(waitStatus(socket, S::disconnected));
        if (grownIndex == grown.size()) break;
    }
    EXPECT_EQ(grownIndex, grown.size());

    const qsizetype upgrades = cloud_.userSocket().upgrades().size();
    // The socket is waiting out a 60 s delay. The new upgrade comes without the clock moving, so
    // it can't be the timer's work.
    socket.nudgeConnection(true);
    EXPECT_TRUE(waitUntil([&] { return cloud_.userSocket().upgrades().size() == upgrades + 1; }));
    ASSERT_TRUE(waitStatus(socket, S::disconnected));
    // Shows the reset: the refusal after the nudge is followed by a 5 s delay, where the old
    // series would have waited 60 s.
    clock_.advance(5299ms);
    EXPECT_TRUE(waitUntil([&] { return cloud_.userSocket().upgrades().size() == upgrades + 2; }));
}

TEST_F(WebsocketAutoTest, ALateConnectIsClosedAsSuperseded) {
    // Takes the place of the QObject the client hands to the connect function, so the opened
    // websocket isn't tied to an attempt that has been given up by then.
    QObject heldClient;
    std::function<void()> release;
    WebsocketAuto::Options options;
    // Opens for real but hands the socket over only when the test says so.
    options.connectWebSocket = [&](const QUrl& url, const std::optional<WebsocketAuto::Headers>& headers, QObject*,
                                   WebsocketAuto::OpenCallback onOpen, WebsocketAuto::FailCallback onFail) {
        // The real connect function runs, but its success is stored in release instead of being
        // reported. A failure would go straight to the client.
        WebsocketAuto::connectPlatformWebSocket(
            url, headers, &heldClient, [&release, onOpen](QWebSocket* opened) { release = [onOpen, opened] { onOpen(opened); }; },
            onFail);
    };
    const qsizetype journalFrom = ConnectionTransitionJournal::shared().snapshot().size();
    WebsocketAuto& socket = cloudSocket(options);
    // Once release is set the upgrade has truly succeeded, and only the news of it is held back.
    ASSERT_TRUE(waitUntil([&] { return bool(release); }));
    // The watchdog's full 15 s pass, so the client gives up an attempt whose websocket is in fact
    // open.
    clock_.advance(15s);
    EXPECT_EQ(socket.status(), S::disconnected);
    const qsizetype statusReports = reports_.statuses.size();

    // The success now comes for an attempt that is over. It must neither bring the socket back to
    // connected nor report a status to the owner.
    release();
    EXPECT_EQ(socket.status(), S::disconnected);
    EXPECT_EQ(reports_.statuses.size(), statusReports);
    const ConnectionTransition stale = journalSince(journalFrom).last();
    EXPECT_EQ(stale.reason, R::staleConnectCompletion);
    // The journal takes an entry although the status doesn't change, hence the same state on both
    // sides.
    EXPECT_EQ(stale.from, QStringLiteral("disconnected"));
    EXPECT_EQ(stale.to, QStringLiteral("disconnected"));
    EXPECT_EQ(stale.attemptAgeMs, 15000);
    // The late websocket isn't just dropped: the cloud sees it closed with 4001, so no open
    // connection is left there.
    EXPECT_TRUE(waitUntil([&] { return cloud_.userSocket().closeCodes() == QList<int>{4001}; }));
}

TEST_F(WebsocketAutoTest, CloseAndDisposeLeaveNothingBehind) {
    cloud_.userSocket().setModuleResponder([](const Json&) -> std::optional<Json> { return std::nullopt; });
    // The baseline for the checks below, which look for the same count again and not for zero.
    const int timersBefore = int(clock_.pendingTimers());
    WebsocketAuto& socket = cloudSocket();
    ASSERT_TRUE(waitStatus(socket, S::connected));
    Started<Json> waiting(socket.send(switchRequest(), QStringLiteral("AB12"), false, 10000));
    ASSERT_TRUE(waitUntil([&] { return cloud_.userSocket().envelopes().size() == 1; }));

    const qsizetype journalFrom = ConnectionTransitionJournal::shared().snapshot().size();
    // close() ends the waiting request itself, long before its 10 s are over, with a message that
    // names the cause.
    runTask(socket.close(), 5s);
    EXPECT_EQ(socket.status(), S::closed);
    EXPECT_EQ(waiting.failure(), QStringLiteral("WebSocket closed by client"));
    runTask(socket.close(), 5s);  // a second close does nothing
    // A nudge reconnects a socket that waits for a retry, but closed is final and it has no effect
    // here.
    socket.nudgeConnection(true);
    socket.dispose();  // still moves on to disposed
    // The first two statuses, connecting and connected, are skipped. One closed and one disposed
    // remain, so neither the second close nor the nudge reported anything.
    EXPECT_EQ(reports_.statuses.mid(2), (QList<S>{S::closed, S::disposed}));
    const QList<ConnectionTransition> journal = journalSince(journalFrom);
    ASSERT_EQ(journal.size(), 2);
    EXPECT_EQ(journal[0].reason, R::clientClose);
    EXPECT_TRUE(journal[0].socketAgeMs.has_value());
    EXPECT_EQ(journal[1].reason, R::disposed);
    EXPECT_EQ(clock_.pendingTimers(), timersBefore);  // no ping, pong, reconnect or request timer left
    // An hour is far longer than the time-outs and retry delays used here, so a timer left behind
    // would fire now and show as a status or a second upgrade.
    clock_.advance(1h);
    settle(50ms);
    EXPECT_EQ(socket.status(), S::disposed);
    EXPECT_EQ(cloud_.userSocket().upgrades().size(), 1);
    EXPECT_TRUE(reports_.errors.isEmpty());  // the owner's own close is no error

    // Dispose while a socket is open: it closes with 4001; during an attempt: the attempt is dropped
    // with its age recorded.
    WebsocketAuto& open = cloudSocket();
    ASSERT_TRUE(waitStatus(open, S::connected));
    open.dispose();
    EXPECT_TRUE(waitUntil([&] { return cloud_.userSocket().closeCodes().contains(4001); }));
    cloud_.userSocket().setStalled(true);
    WebsocketAuto& attempting = cloudSocket();
    // Lets the attempt get under way before the clock moves, so that the 2 s count towards its
    // age.
    settle(50ms);
    clock_.advance(2s);
    const qsizetype before = ConnectionTransitionJournal::shared().snapshot().size();
    runTask(attempting.close(), 5s);
    const ConnectionTransition closed = journalSince(before).last();
    EXPECT_EQ(closed.reason, R::clientClose);
    EXPECT_EQ(closed.from, QStringLiteral("connecting"));
    EXPECT_EQ(closed.attemptAgeMs, 2000);
    EXPECT_EQ(clock_.pendingTimers(), timersBefore);
}

TEST_F(WebsocketAutoTest, TextKeepAliveDetectsASilentModule) {
    FakeModule module(QStringLiteral("AB12"));
    // Read through a reference at each ping, so the test can silence the module while the
    // connection stays open.
    bool answerPings = true;
    module.socket().setResponder([&](const QString& message) -> std::optional<Json> {
        if (message == QLatin1String("ping") && answerPings) return Json("pong");  // the quoted form counts too
        return std::nullopt;
    });
    module.start(QStringLiteral("127.0.0.7"));
    const qsizetype journalFrom = ConnectionTransitionJournal::shared().snapshot().size();
    WebsocketAuto& socket = make(QUrl(QStringLiteral("ws://127.0.0.7/ws")), 5s, ConnectionRoute::localWs,
                                 WebsocketAuto::Headers{{QStringLiteral("X-VXN-Local-Token"), QStringLiteral("lt")}}, 15s, true,
                                 {.diagnosticMid = QStringLiteral("AB12"), .maxRetryInterval = 60s, .retryBackoffAfter = 60s});
    ASSERT_TRUE(waitStatus(socket, S::connected));

    // One full ping interval. The first ping is due now and not at the connect.
    clock_.advance(15s);
    ASSERT_TRUE(waitUntil([&] { return module.socket().received() == QList<QString>{QStringLiteral("ping")}; }));
    // The pong needs real time to come back; without the pause the next advance could run out the
    // wait for it.
    settle(50ms);
    // The 4 s a pong may take pass without harm, because the pong has already arrived.
    clock_.advance(4s);
    EXPECT_EQ(socket.status(), S::connected);
    EXPECT_TRUE(reports_.data.isEmpty());  // the pong is consumed

    answerPings = false;
    // 4 + 11 = 15 s since the first ping, so the second one is due, and this time nothing answers
    // it.
    clock_.advance(11s);
    ASSERT_TRUE(waitUntil([&] { return module.socket().received().size() == 2; }));
    // 3999 ms are still within the limit, and the millisecond after them makes 4000 and ends the
    // connection, though the TCP connection itself never broke.
    clock_.advance(3999ms);
    EXPECT_EQ(socket.status(), S::connected);
    clock_.advance(1ms);
    EXPECT_EQ(socket.status(), S::disconnected);
    const ConnectionTransition lost = journalSince(journalFrom).last();
    EXPECT_EQ(lost.reason, R::pongTimeout);
    EXPECT_EQ(lost.mid, QStringLiteral("AB12"));
    EXPECT_EQ(lost.route, ConnectionRoute::localWs);
    EXPECT_EQ(lost.errorClass, QStringLiteral("websocket"));
    EXPECT_TRUE(lost.lastInboundAgeMs.has_value());
    EXPECT_EQ(connectionErrorKind(reports_.errors.last()), QStringLiteral("websocket"));
}

TEST_F(WebsocketAutoTest, TheTokenNeverReachesTheLogOrTheErrors) {
    cloud_.userSocket().refuseUpgrades(401);
    // At the most detailed level every message that could hold the URL is kept and searched.
    LogA::configure(Level::trace);
    WebsocketAuto& socket = cloudSocket();
    ASSERT_TRUE(waitStatus(socket, S::disconnected));
    // One refused and one successful connect, and a request after them, so the messages of failure
    // and of success are both in the text searched.
    cloud_.userSocket().refuseUpgrades(std::nullopt);
    clock_.advance(5300ms);
    ASSERT_TRUE(waitStatus(socket, S::connected));
    Started<Json> request(socket.send(switchRequest(), QStringLiteral("AB12"), false, 1000));
    request.result();

    QString logged;
    for (const LogM& entry : LogA::getLogs()) logged += entry.msg + QLatin1Char('\n');
    for (const std::exception_ptr& error : reports_.errors) logged += describeError(error).text + QLatin1Char('\n');
    // Proves that the URL was logged at all; without this the two checks after it would also pass
    // on an empty log.
    EXPECT_TRUE(logged.contains(QStringLiteral("/api/v1?redacted=1"))) << logged.toStdString();
    // This piece of the token has no character that needs escaping, so it would be found in the
    // plain and in the percent-encoded form alike.
    EXPECT_FALSE(logged.contains(QStringLiteral("3f9a"))) << logged.toStdString();
    EXPECT_FALSE(logged.contains(QStringLiteral("type=phone"))) << logged.toStdString();
    LogA::configure(Level::warning);

    // The scheme, host, port and path stay readable. The query is replaced as a whole, so a
    // parameter added later is hidden too.
    EXPECT_EQ(WebsocketAuto::_logUrl(QUrl(QStringLiteral("wss://cloud.example:8443/base/api/v1?type=phone&token=abc"))),
              QStringLiteral("wss://cloud.example:8443/base/api/v1?redacted=1"));
    // A URL without a query is logged as it is, with no marker added.
    EXPECT_EQ(WebsocketAuto::_logUrl(QUrl(QStringLiteral("ws://192.168.1.20/ws"))), QStringLiteral("ws://192.168.1.20/ws"));
}

TEST_F(WebsocketAutoTest, AThrowingCallbackIsLoggedAndChangesNothing) {
    // Built by hand because make() installs callbacks of its own, while this test needs a data
    // callback that throws and no error callback.
    sockets_.push_back(std::make_unique<WebsocketAuto>(
        cloudSocketUrl(), 15s, ConnectionRoute::remoteWs, WebsocketAuto::Headers{},
        [](const WebsocketAuto::Message&) { throw std::runtime_error("bad packet"); }, nullptr,
        [this](WSReconnectStatus status) { reports_.statuses.append(status); }, 5s, false));
    WebsocketAuto& socket = *sockets_.back();
    ASSERT_TRUE(waitStatus(socket, S::connected));
    cloud_.userSocket().pushV1(QStringLiteral("NotifyData"), Json::object());
    ASSERT_TRUE(waitUntil([&] {
        const auto logs = LogA::getLogs();
        return !logs.isEmpty() && logs.last().msg.startsWith(QLatin1String("[WS] data callback failed for "));
    }));
    // The entry names the socket and the type of the exception. The exception's own text, bad
    // packet, isn't in the ending expected here.
    EXPECT_TRUE(LogA::getLogs().last().msg.endsWith(QLatin1String("/api/v1?redacted=1 (std::runtime_error)")));
    EXPECT_EQ(socket.status(), S::connected);
}

TEST(WebsocketAutoStatics, ErrorObjectsAndCorrelationIds) {
    // With an error object at both levels the outer one wins, so code 1 is expected and not 2.
    const Json top = Json::object({{"error", Json::object({{"code", 1}})}, {"payload", Json::object({{"error", Json::object({{"code", 2}})}})}});
    EXPECT_EQ(WebsocketAuto::rpcError(top), Json::object({{"code", 1}}));
    EXPECT_EQ(WebsocketAuto::rpcError(Json::object({{"payload", Json::object({{"error", Json::object({{"code", 2}})}})}})),
              Json::object({{"code", 2}}));
    // Only an object counts as an error. A plain string under the same key gives nothing, and
    // neither does a packet that is an array.
    EXPECT_EQ(WebsocketAuto::rpcError(Json::object({{"error", "timeout"}})), std::nullopt);
    EXPECT_EQ(WebsocketAuto::rpcError(Json::array()), std::nullopt);

    QSet<QString> ids;
    // Checks the form on every id and leaves uniqueness to the set: one repeated id would leave
    // fewer than 200 in it.
    for (int i = 0; i < 200; ++i) {
        const QString id = WebsocketAuto::createCommandCorrelationId();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Za-z0-9_-]{16}$")).match(id).hasMatch()) << id.toStdString();
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 200);
}

}  // namespace websocket_auto_test
