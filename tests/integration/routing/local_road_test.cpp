// The command router's local road against FakeModules on 127.0.0.N:80: a reply over local HTTP,
// the cases that fall back to the cloud, the 2-second limit, and unlocking after HTTP 401 with a
// saved password or the dialog, with the token kept in the keyring.

#include "routing_world.h"
#include "services/jrpc.h"
#include "services/local_rpc_client.h"
#include "services/rpc_remote_service.h"
#include "utils/log_a.h"

namespace detail_local_road_test {

using namespace routing_world;

// An absent reply prints as "null", so it can be compared like any other. The tests compare exact
// text, which means that key order and spacing count too.
std::string printed(const std::optional<Json>& value) { return value ? printJson(*value).toStdString() : "null"; }

// "sw.set" answered with the switched output.
void serveSwitch(FakeModule& module) {
    // The answer repeats the id and state it was sent, so sw_set(2, 1) comes back as id 2, state
    // 1. The reply thereby shows which command reached the module.
    module.rpc().on(QStringLiteral("sw.set"), [](const Json& params) {
        return Json::object({{"params", Json::object({{"id", params["id"]}, {"state", params["state"]}})}});
    });
}

// Counts requests as they arrive, including those refused with 401. One command that is refused
// and then repeated therefore counts as two.
qsizetype callsOf(FakeModule& module, const char* method) {
    qsizetype count = 0;
    for (const ReceivedRequest& request : module.rpc().received())
        if (parseJson(request.body)["method"] == method) ++count;
    return count;
}

// Everything but the id keeps its default, and by default a 401 may open the password dialog.
// Tests that want no dialog must switch prompting off themselves.
SendOptions forModule(const QString& mid) {
    SendOptions options;
    options.mid = mid;
    return options;
}

using LocalRoad = RoutingWorld;

TEST_F(LocalRoad, AReplyOverLocalHttpIsTaggedLocal) {
    FakeModule& module = this->module(QStringLiteral("M1"), 11);
    serveSwitch(module);
    // With the cloud ready as well, either road could carry the command, so the empty remote_.sent
    // below shows that the local one was preferred.
    cloudConnected();

    // The caller's IP is replaced by the hub's verified one.
    const auto reply = runTask(CommunicationService::send_v2(JRPC::sw_set(2, 1), true, true, QStringLiteral("10.0.0.99"),
                                                             forModule(QStringLiteral("M1"))), 10s);
    // The router adds the transport tag to the module's own reply, so a caller can tell which road
    // answered.
    EXPECT_EQ(printed(reply), R"({"params":{"id":2,"state":1},"__vxnTransport":"local"})");
    EXPECT_TRUE(CommunicationService::rpcResultOk(reply));
    EXPECT_TRUE(remote_.sent.isEmpty());
    ASSERT_EQ(module.rpc().received().size(), 1);
    // The user is signed in to the cloud at this point, yet the plain HTTP request to the module
    // must not carry an authorization header.
    EXPECT_FALSE(module.rpc().received()[0].headers.contains("authorization"));

    // Without a module id the given IP is used, and only the local road exists.
    const auto byIp = runTask(CommunicationService::send_v2(JRPC::sw_set(3, 0), true, true, address(11)), 10s);
    EXPECT_EQ(printed(byIp), R"({"params":{"id":3,"state":0},"__vxnTransport":"local"})");
}

TEST_F(LocalRoad, ALocalErrorReplyIsReturnedNotRetriedOnTheCloud) {
    FakeModule& module = this->module(QStringLiteral("M1"), 11);
    // The module wraps its result in "payload". The router hands out the inner object, which is
    // why the expected reply below has no such wrapper.
    module.rpc().on(QStringLiteral("sw.set"), [](const Json&) {
        return parseJson(R"({"payload":{"success":false,"error":{"code":5,"msg":"busy"}}})");
    });
    cloudConnected();
    std::optional<Json> seen;
    SendOptions options = forModule(QStringLiteral("M1"));
    // The callback gets only the error object, without the surrounding reply.
    options.on_device_error = [&seen](const Json& error) { seen = error; };

    const auto reply = runTask(CommunicationService::send_v2(JRPC::sw_set(2, 1), true, true, QString(), options), 10s);
    EXPECT_EQ(printed(reply), R"({"success":false,"error":{"code":5,"msg":"busy"},"__vxnTransport":"local"})");
    EXPECT_EQ(printed(seen), R"({"code":5,"msg":"busy"})");
    EXPECT_EQ(CommunicationService::rpcFailureMessage(reply), "busy");
    // An error is still an answer: the module has received the command, and sending it through the
    // cloud as well would deliver it twice.
    EXPECT_TRUE(remote_.sent.isEmpty());
}

TEST_F(LocalRoad, ARefusedConnectionGoesToTheCloud) {
    // The hub believes that M2 is verified here, so the local road is tried first and fails on the
    // connection, before any module has seen the command.
    WsHub::I().testing_putLocalClient(QStringLiteral("M2"), address(12), WSReconnectStatus::connected, true);  // nothing listens there
    cloudConnected();

    const auto reply = runTask(CommunicationService::send_v2(JRPC::sw_set(1, 1), true, true, QString(),
                                                             forModule(QStringLiteral("M2"))), 10s);
    EXPECT_EQ(printed(reply), R"({"params":{"from":"cloud"},"__vxnTransport":"remote"})");
    ASSERT_EQ(remote_.sent.size(), 1);
    // The cloud gets the same method and parameters once, with nothing added by the failed local
    // attempt.
    EXPECT_EQ(printed(remote_.sent[0]), R"({"method":"sw.set","params":{"id":1,"state":1}})");
}

TEST_F(LocalRoad, ARouteThatLosesItsVerificationIsRefusedAndTheCloudTakesOver) {
    FakeModule& module = this->module(QStringLiteral("M3"), 13);
    // No token and no password are stored for M3, so the first request is certain to be refused,
    // and that refusal triggers the removal below.
    module.local().setPassword(QStringLiteral("secret"));
    // The hub drops the route while the module answers 401: the retry's route check refuses it.
    module.local().onRequest = [] { WsHub::I().testing_removeLocalClient(QStringLiteral("M3")); };
    cloudConnected();

    const auto reply = runTask(CommunicationService::send_v2(JRPC::sw_set(1, 1), true, true, QString(),
                                                             forModule(QStringLiteral("M3"))), 10s);
    EXPECT_EQ(printed(reply), R"({"params":{"from":"cloud"},"__vxnTransport":"remote"})");
    // The route is checked before any kind of unlocking: neither a login nor a dialog may happen
    // for an address that no longer counts as the module's.
    EXPECT_EQ(module.local().logins(), 0);
    EXPECT_TRUE(navigator_.dialogs.isEmpty());
    EXPECT_EQ(remote_.sent.size(), 1);
}

TEST_F(LocalRoad, AnUnverifiedRouteSendsNothing) {
    FakeModule& module = this->module(QStringLiteral("M3"), 13, false);
    // The spaces around the id are dropped, as the error text below shows with its plain "M3".
    RestService rest(address(13), QStringLiteral(" M3 "));
    try {
        runTask(rest.jrpc_post(JRPC::config_get()), 10s);
        ADD_FAILURE() << "an unverified route was used";
    } catch (const StateError& error) {
        EXPECT_STREQ(error.what(), "Refusing unverified local HTTP route for M3 @ 127.0.0.13");
    }
    // The refusal comes before the first byte: the module is running and could have answered, but
    // has received nothing.
    EXPECT_TRUE(module.rpc().received().isEmpty());
    // This placeholder text is not used as an address; a fixed default takes its place.
    EXPECT_EQ(RestService(QStringLiteral("(IP unset)"), std::nullopt).ip(), "192.168.4.1");
}

TEST_F(LocalRoad, A401ThatIsNotUnlockedGoesToTheCloud) {
    FakeModule& module = this->module(QStringLiteral("M4"), 14);
    module.local().setPassword(QStringLiteral("secret"));
    cloudConnected();

    // Prompting off: no dialog, straight to the cloud.
    SendOptions quiet = forModule(QStringLiteral("M4"));
    // For calls that must not interrupt the user. The refusal then counts as a failed local road,
    // and the cloud takes the command.
    quiet.prompt_local_auth = false;
    auto reply = runTask(CommunicationService::send_v2(JRPC::sw_set(1, 1), true, true, QString(), quiet), 10s);
    EXPECT_EQ(printed(reply), R"({"params":{"from":"cloud"},"__vxnTransport":"remote"})");
    EXPECT_TRUE(navigator_.dialogs.isEmpty());

    // The dialog cancelled.
    navigator_.onPassword = [](LocalPasswordRequest) -> Task<bool> { co_return false; };
    reply = runTask(CommunicationService::send_v2(JRPC::sw_set(1, 1), true, true, QString(), forModule(QStringLiteral("M4"))), 10s);
    EXPECT_EQ(printed(reply), R"({"params":{"from":"cloud"},"__vxnTransport":"remote"})");
    // One dialog in total, from the second command; the quiet one before it added none.
    EXPECT_EQ(navigator_.dialogs.size(), 1);
    EXPECT_EQ(remote_.sent.size(), 2);
    // One refused attempt for each of the two commands. Without an unlock there is no local retry,
    // and each command goes to the cloud exactly once.
    EXPECT_EQ(callsOf(module, "sw.set"), 2);
}

TEST_F(LocalRoad, ASilentModuleGivesTheLocalTimeOutAndNoCloudAttempt) {
    FakeModule& module = this->module(QStringLiteral("M5"), 15);
    serveSwitch(module);
    // The module accepts the request and holds it without answering, which is different from a
    // refused connection: the command has arrived.
    module.local().setSilent(true);
    cloudConnected();

    // The command keeps running in the background while the test moves the clock by hand.
    Started<std::optional<Json>> send(CommunicationService::send_v2(JRPC::sw_set(1, 1), true, true, QString(),
                                                                    forModule(QStringLiteral("M5"))));
    // The request has to be with the module before the clock moves, or the timeout would be
    // measured against a command that had not been delivered yet.
    ASSERT_TRUE(waitUntil([&] { return module.local().heldRequests() == 1; }));
    // 1999 ms leaves the command pending and one more millisecond ends it, which pins the limit to
    // exactly 2000 ms.
    clock_.advance(1999ms);
    EXPECT_FALSE(send.done());
    clock_.advance(1ms);
    // The timeout is reported as a local reply and not as a reason to try the cloud. The module
    // holds the command and may still carry it out, so a second copy could make it act twice.
    EXPECT_EQ(printed(send.result()), R"({"error":"timeout","ip":"127.0.0.15","__vxnTransport":"local"})");
    EXPECT_EQ(CommunicationService::rpcFailureMessage(send.result()), "Request timed out.");
    EXPECT_TRUE(remote_.sent.isEmpty());

    // The late answer is dropped.
    module.local().answerHeld();
    // Gives the late answer time to be processed; without this the check after it could pass
    // simply because nothing had happened yet.
    drain();
    EXPECT_TRUE(remote_.sent.isEmpty());
}

TEST_F(LocalRoad, A401UnlocksWithTheSavedPasswordAndRetriesOnce) {
    // Only the password is saved, no token, so the first request is refused and the unlock has
    // something to work with.
    runTask(SecureStorage::write(QStringLiteral("localAuthPassword.mid.M6"), QStringLiteral("secret")), 20s);
    FakeModule& module = this->module(QStringLiteral("M6"), 16);
    serveSwitch(module);
    module.local().setPassword(QStringLiteral("secret"));

    const auto reply = runTask(CommunicationService::send_v2(JRPC::sw_set(1, 1), true, false, QString(),
                                                             forModule(QStringLiteral("M6"))), 10s);
    EXPECT_EQ(printed(reply), R"({"params":{"id":1,"state":1},"__vxnTransport":"local"})");
    EXPECT_TRUE(navigator_.dialogs.isEmpty());
    // The refused attempt and one retry after the login.
    EXPECT_EQ(callsOf(module, "sw.set"), 2);
    EXPECT_EQ(module.local().logins(), 1);
    const std::optional<QString> token = stored(QStringLiteral("localAuthToken.mid.M6"));
    ASSERT_TRUE(token);
    EXPECT_TRUE(module.local().issuedTokens().contains(*token));
    // The retry must carry the very token that was put into the keyring, not just any that the
    // module would accept.
    EXPECT_EQ(module.rpc().received().last().headers.value("x-vxn-local-token"), token->toUtf8());

    // The next request carries the stored token at once.
    runTask(CommunicationService::send_v2(JRPC::sw_set(1, 0), true, false, QString(), forModule(QStringLiteral("M6"))), 10s);
    // Two calls from the first command and one from this one. The refusals stay at 1, so the
    // stored token was accepted at the first try.
    EXPECT_EQ(callsOf(module, "sw.set"), 3);
    EXPECT_EQ(module.local().refusals(), 1);
}

TEST_F(LocalRoad, A401UnlocksWithTheDialog) {
    FakeModule& module = this->module(QStringLiteral("M7"), 17);
    serveSwitch(module);
    module.local().setPassword(QStringLiteral("right"));
    QList<std::optional<QString>> answers;
    // All three tries happen inside one dialog: a rejected password returns its message to the
    // same request and does not open another.
    navigator_.onPassword = [&answers](LocalPasswordRequest request) -> Task<bool> {
        answers.append(co_await request.submit(QStringLiteral("wrong")));
        answers.append(co_await request.submit(QString(32, QLatin1Char('x'))));
        answers.append(co_await request.submit(QStringLiteral("right")));
        // The dialog reports success only if the last try came back without an error text.
        co_return !answers.last().has_value();
    };
    SendOptions options = forModule(QStringLiteral("M7"));
    options.local_auth_label = QStringLiteral("Garden");

    const auto reply = runTask(CommunicationService::send_v2(JRPC::sw_set(4, 1), true, false, QString(), options), 10s);
    EXPECT_EQ(printed(reply), R"({"params":{"id":4,"state":1},"__vxnTransport":"local"})");
    ASSERT_EQ(navigator_.dialogs.size(), 1);
    EXPECT_EQ(navigator_.dialogs[0].targetLabel, "Garden (M7)");
    EXPECT_EQ(navigator_.dialogs[0].details, "ID: M7 | IP: 127.0.0.17");
    ASSERT_EQ(answers.size(), 3);
    EXPECT_EQ(answers[0], "Wrong password. Try again or cancel.");
    EXPECT_EQ(answers[1], "Password is too long.");
    EXPECT_EQ(answers[2], std::nullopt);
    // Only "wrong" and "right" reached the module; the 32-character try was stopped by the length
    // check, which has its own message.
    EXPECT_EQ(module.local().logins(), 2);  // the too-long one was never sent
    EXPECT_EQ(stored(QStringLiteral("localAuthPassword.mid.M7")), "right");
    EXPECT_TRUE(module.local().issuedTokens().contains(stored(QStringLiteral("localAuthToken.mid.M7")).value_or(QString())));
    EXPECT_EQ(callsOf(module, "sw.set"), 2);
}

// Once the router has told the caller the module timed out, an unlock that ends later still keeps
// the credentials, but the command is not sent again.
TEST_F(LocalRoad, ALateUnlockKeepsTheCredentialsButNeverResendsTheCommand) {
    FakeModule& module = this->module(QStringLiteral("M8"), 18);
    serveSwitch(module);
    module.local().setPassword(QStringLiteral("pw"));
    // Shared between the handler and the test, so the test can decide when the user finishes
    // typing, here only after the command has timed out.
    auto typed = std::make_shared<Completion<QString>>();
    navigator_.onPassword = [typed](LocalPasswordRequest request) -> Task<bool> {
        const QString password = co_await Completion<QString>::wait(typed);  // the user is slow
        co_return !(co_await request.submit(password)).has_value();
    };

    Started<std::optional<Json>> send(CommunicationService::send_v2(JRPC::sw_set(1, 1), true, false, QString(),
                                                                    forModule(QStringLiteral("M8"))));
    ASSERT_TRUE(waitUntil([&] { return navigator_.dialogs.size() == 1; }));
    // The two-second limit also covers the time the dialog stays open, so a slow user makes the
    // command time out.
    clock_.advance(2000ms);
    EXPECT_EQ(printed(send.result()), R"({"error":"timeout","ip":"127.0.0.18","__vxnTransport":"local"})");

    typed->succeed(QStringLiteral("pw"));
    // The unlock goes on after the command has ended, so the test waits for its result in the
    // keyring.
    ASSERT_TRUE(waitUntil([&] { return stored(QStringLiteral("localAuthToken.mid.M8")).has_value(); }));
    // A resend would need further turns of the event loop to reach the module, so they are run
    // before the calls are counted.
    drain();
    // Still only the first, refused attempt. The caller was already told of a timeout, and
    // switching the output now would come as a surprise.
    EXPECT_EQ(callsOf(module, "sw.set"), 1);
    EXPECT_EQ(stored(QStringLiteral("localAuthPassword.mid.M8")), "pw");
}

}  // namespace detail_local_road_test

namespace detail_local_road_test {

// A module that may use both roads, so the road taken depends only on whether the hub has a
// verified address for it.
ModuleVM legacyModule(const QString& mid) {
    ModuleVM vm;
    vm.mid = mid;
    vm.name = QStringLiteral("Old pump");
    vm.network = NetworkConnection_t::Local_Remote;
    return vm;
}

TEST_F(LocalRoad, TheLegacySenderPostsLocallyElseAsksForTheCloudSocket) {
    FakeModule& module = this->module(QStringLiteral("L1"), 19);
    serveSwitch(module);
    runTask(CommunicationService(legacyModule(QStringLiteral("L1"))).send_old(JRPC::sw_set(0, 1)), 10s);
    // L1 has a verified address, so the old sender posts straight to the module. The cloud is not
    // connected yet and could not have helped.
    EXPECT_EQ(callsOf(module, "sw.set"), 1);

    // No verified IP and the cloud socket down: a reconnect is asked for (nobody is signed in, so
    // none comes up); nothing is sent.
    runTask(CommunicationService(legacyModule(QStringLiteral("L2"))).send_old(JRPC::sw_set(0, 1)), 10s);
    // The legacy sender returns nothing that tells what it did, so the request to reconnect is
    // observed through its log message.
    EXPECT_TRUE(waitUntil([] {
        for (const LogM& log : LogA::getLogs())
            if (log.msg == QLatin1String("ensureBackendConnected: skipping (no user)")) return true;
        return false;
    }));
    // Signed in and connected: the legacy packet goes out as it is, addressed from the user's phone.
    cloudConnected();
    runTask(CommunicationService(legacyModule(QStringLiteral("L2"))).send_old(JRPC::sw_set(0, 1)), 10s);
    // The packet travels over a real socket and arrives some time after the send has finished.
    ASSERT_TRUE(waitUntil([this] { return !cloud_.userSocket().received().isEmpty(); }));
    const Json packet = parseJson(cloud_.userSocket().received().last().toUtf8());
    // The sender adds "dst" and "src" around the command and leaves the method itself as it was.
    EXPECT_EQ(packet["dst"], Json("L2"));
    EXPECT_EQ(packet["src"], Json("u-1:phone"));
    EXPECT_EQ(packet["method"], Json("sw.set"));
    // remote_ records the commands that the router hands to its cloud road. The legacy sender
    // writes to the user socket instead and must not use both.
    EXPECT_TRUE(remote_.sent.isEmpty());

    // Raw RF codes stay home on this road too: a code upsert is not sent, a configuration goes
    // without the codes its entries name by id.
    const qsizetype before = cloud_.userSocket().received().size();
    runTask(CommunicationService(legacyModule(QStringLiteral("L2")))
                .send_old(parseJson(R"({"method":"rf.code_upsert","params":{"rid":"r1","c":"RFRAW-1"}})")), 10s);
    runTask(CommunicationService(legacyModule(QStringLiteral("L2")))
                .send_old(parseJson(R"({"method":"config.set","params":{"rfs":[{"rid":"r2","c":"RFRAW-2"}]}})")), 10s);
    // Two commands were sent but only one message may arrive. The upsert went first, so if it had
    // been let through, it would have been counted here as well.
    ASSERT_TRUE(waitUntil([&] { return cloud_.userSocket().received().size() == before + 1; }));
    const Json config = parseJson(cloud_.userSocket().received().last().toUtf8());
    EXPECT_EQ(config["method"], Json("config.set"));
    // Only the code "c" is taken out; the entry and its "rid" stay, so the receiver still sees
    // which remote is meant.
    EXPECT_EQ(printJson(config["params"]["rfs"]), R"([{"rid":"r2"}])");
    // Goes through everything the socket has received, so a code that slipped out in an earlier
    // packet would be found too.
    for (const QString& text : cloud_.userSocket().received()) EXPECT_FALSE(text.contains(QLatin1String("RFRAW"))) << text.toStdString();
}

// The module's local readers judge a reply by the router's rule: "success" false or "status" "error"
// says the module failed, even beside the data that was asked for; a null "error" says nothing.
TEST_F(LocalRoad, TheModulesReadersTakeAFailedReplyAsAFailure) {
    FakeModule& fake = module(QStringLiteral("F1"), 36);
    // Puts the same complete data into every reply and serves it for both methods. A failure
    // therefore comes from the markers in the reply and never from a missing field.
    const auto answer = [&fake](Json reply) {
        reply["params"] = Json::object({{"tokenm", "tok-legacy"}, {"pbkey", "PK-F1"}, {"claim", "CLAIM12345"}});
        for (const char* method : {"lconfig.get", "auth.pbkey_get"})
            fake.rpc().on(QString::fromLatin1(method), [reply](const Json&) { return reply; });
        return reply;
    };
    RestService rest(address(36), QStringLiteral("F1"));
    // Each marker is tested on its own, since any one of them is enough to make the reply a
    // failure.
    for (const char* failure : {R"({"success":false})", R"({"status":"error"})", R"({"error":{"code":1}})"}) {
        SCOPED_TRACE(failure);
        const Json reply = answer(parseJson(failure));
        EXPECT_FALSE(CommunicationService::rpcResultOk(reply));
        // The two readers report the same bad reply with different exception types, so callers
        // that tell them apart depend on this.
        EXPECT_THROW(runTask(rest.legacyMigrationToken(), 20s), FormatError);
        EXPECT_THROW(runTask(rest.jrpc_enrollment_get(), 20s), StateError);
    }
    // A null "error" next to a true "success" counts as no error, and the same data that was
    // rejected above is now returned.
    const Json reply = answer(parseJson(R"({"success":true,"error":null})"));
    EXPECT_TRUE(CommunicationService::rpcResultOk(reply));
    EXPECT_EQ(runTask(rest.legacyMigrationToken(), 20s), QStringLiteral("tok-legacy"));
    EXPECT_EQ(runTask(rest.jrpc_enrollment_get(), 20s).publicKey, QStringLiteral("PK-F1"));
}

}  // namespace detail_local_road_test
