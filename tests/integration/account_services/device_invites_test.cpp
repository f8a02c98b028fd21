/*
 * Exercises how device invites are loaded, answered and dropped when the account changes, with
 * DeviceInviteService calling a fake JSON-RPC cloud. One RPC method serves both purposes: a
 * request with an id answers an invite, one without an id asks for the list. Tests put the coming
 * list replies in lists_, start the service, and fire the reconnect and inbox streams by hand to
 * trigger reloads. The cloud's handler reads lists_ when a request arrives, so the queue can be
 * refilled between steps but must not be empty when a list is asked for.
 */
#include "account_services_world.h"
#include "services/device_invite_service.h"

#include <deque>

namespace {

using namespace account_services_world;

// Adds a plain string after the invites, so each list also tests that an entry which is no invite
// is skipped: two ids make three entries.
Json inviteList(std::initializer_list<const char*> ids) {
    Json list = Json::array();
    for (const char* id : ids) list.push_back(Json::object({{"id", id}, {"mid", "M-7"}, {"deviceName", "Garden"}}));
    list.push_back("not an invite");
    return Json::object({{"params", list}});
}

QStringList ids(const QList<DeviceInviteM>& invites) {
    QStringList result;
    for (const DeviceInviteM& invite : invites) result.append(invite.id);
    return result;
}

class Invites : public AccountServicesWorld {
protected:
    void SetUp() override {
        AccountServicesWorld::SetUp();
        // The list answers from a queue, one reply a request (the last one stays); answers are accepted.
        cloud_.rpc().on(QStringLiteral("module.invites"), [this](const Json& params) {
            if (params.is_object() && params.contains("id"))
                return Json::object({{"params", Json::object({{"accepted", params["action"] == "accept"}})}});
            // Copied before the pop. Keeping the last reply means that an additional request gets
            // the same list again instead of reading an empty queue.
            const Json reply = lists_.front();
            if (lists_.size() > 1) lists_.pop_front();
            return reply;
        });
        lists_.push_back(inviteList({"inv-1", "inv-2"}));
    }

    // Replies in flight are let in while the service still exists, and it is destroyed before the
    // base class takes down the world around it.
    void TearDown() override {
        drain();
        invites_.reset();
        AccountServicesWorld::TearDown();
    }

    DeviceInviteService& start() {
        auto reconnects = std::make_unique<EventStream>();
        auto inboxChanged = std::make_unique<EventStream>();
        // The plain pointers are taken before ownership moves to the service. They let the tests
        // emit events, and are of use only while that service lives.
        reconnects_ = reconnects.get();
        inboxChanged_ = inboxChanged.get();
        invites_ = std::make_unique<DeviceInviteService>(Auth::I(), std::move(reconnects), RPC_Remote_Service::I(),
                                                         std::move(inboxChanged));
        invites_->init();
        return *invites_;
    }
    qsizetype listRequests() {
        qsizetype count = 0;
        // Answers use the same method and are told apart by their id, so they are left out of the
        // count.
        for (const Json& params : rpcCalls(QStringLiteral("module.invites")))
            if (!params.contains("id")) ++count;
        return count;
    }

    std::deque<Json> lists_;
    std::unique_ptr<DeviceInviteService> invites_;
    EventStream* reconnects_ = nullptr;
    EventStream* inboxChanged_ = nullptr;
};

TEST_F(Invites, AreListedAndAnswered) {
    signIn();
    DeviceInviteService& service = start();
    ASSERT_TRUE(settle([&] { return service.invites().size() == 2; }));
    EXPECT_EQ(ids(service.invites()), QStringList({"inv-1", "inv-2"}));  // the entry that is no invite is skipped
    EXPECT_EQ(rpcCalls(QStringLiteral("module.invites")).first(), Json::object());

    // The handler reports accepted only for the action "accept", so respond returns true here and
    // false for the decline below. The invite leaves the list either way.
    EXPECT_TRUE(runTask(service.respond(service.invites()[0], true), 10s));
    EXPECT_EQ(rpcCalls(QStringLiteral("module.invites")).last(), Json::object({{"id", "inv-1"}, {"action", "accept"}}));
    EXPECT_EQ(ids(service.invites()), QStringList({"inv-2"}));
    EXPECT_FALSE(runTask(service.respond(service.invites()[0], false), 10s));  // declined: gone all the same
    EXPECT_TRUE(service.invites().isEmpty());

    // A refused answer reaches the caller and reloads the list.
    lists_ = {inviteList({"inv-3"})};
    const qsizetype before = listRequests();
    // Takes the place of the handler from SetUp: answers now fail, while list requests still
    // succeed. The local list is empty at this point, so inv-3 can only appear through the reload.
    cloud_.rpc().on(QStringLiteral("module.invites"), [this](const Json& params) {
        if (params.is_object() && params.contains("id")) return cloudRpcError(409, QStringLiteral("gone"));
        return lists_.front();
    });
    DeviceInviteM invite;
    invite.id = QStringLiteral("inv-3");
    EXPECT_THROW(runTask(service.respond(invite, true), 10s), std::exception);
    ASSERT_TRUE(settle([&] { return service.invites().size() == 1; }));
    EXPECT_EQ(listRequests(), before + 1);
}

TEST_F(Invites, BurstsOfTriggersShareOneRequest) {
    signIn();
    DeviceInviteService& service = start();
    ASSERT_TRUE(settle([&] { return service.invites().size() == 2; }));
    // The event loop does not run between the signals, so all four triggers and the refresh fall
    // within one request. After it has ended, the next trigger starts a second one.
    const qsizetype before = listRequests();
    emit reconnects_->event();
    emit reconnects_->event();
    emit reconnects_->event();
    emit inboxChanged_->event();
    runTask(service.refresh(), 10s);  // joins the one in flight
    EXPECT_EQ(listRequests(), before + 1);
    emit inboxChanged_->event();
    runTask(service.refresh(), 10s);
    EXPECT_EQ(listRequests(), before + 2);
}

TEST_F(Invites, AnswersOfAnEarlierAccountAreDropped) {
    signIn();
    DeviceInviteService& service = start();
    ASSERT_TRUE(settle([&] { return service.invites().size() == 2; }));

    struct Case {
        const char* name;
        Json oldReply;
    };
    for (const Case& c : {Case{"a list", inviteList({"old"})}, Case{"a failure", cloudRpcError(500, QStringLiteral("down"))}}) {
        // The first reply goes to the refresh begun below, the second to the request that the
        // account switch makes, hence two more requests. This relies on the earlier request
        // reaching the cloud first.
        lists_ = {c.oldReply, inviteList({"new"})};
        const qsizetype before = listRequests();
        detach(service.refresh(), "test refresh");
        service._switchAccount(QStringLiteral("u-") + QString::fromLatin1(c.name));  // while the request runs
        EXPECT_TRUE(service.invites().isEmpty()) << c.name;
        ASSERT_TRUE(settle([&] { return listRequests() == before + 2 && service.invites().size() == 1; })) << c.name;
        // Gives a late reply for the earlier account time to arrive, so that a wrong overwrite or
        // clearing of the new list would be seen.
        drain();
        EXPECT_EQ(ids(service.invites()), QStringList({"new"})) << c.name;
    }

    // A failure of the current account's request empties its list.
    lists_ = {cloudRpcError(500, QStringLiteral("down"))};
    runTask(service.refresh(), 10s);
    EXPECT_TRUE(service.invites().isEmpty());
    EXPECT_GE(logged(QStringLiteral("device invites unavailable: ")), 1);

    // An answer given for an earlier account is returned, and leaves the new list alone.
    lists_ = {inviteList({"a", "b"})};
    service._switchAccount(QStringLiteral("u-1"));
    ASSERT_TRUE(settle([&] { return service.invites().size() == 2; }));
    const DeviceInviteM first = service.invites()[0];
    std::optional<Task<bool>> answer(service.respond(first, true));
    service._switchAccount(QStringLiteral("u-2"));
    // Set before the event loop runs again, so the request for u-2 finds it. The new list holds
    // the same id "a" that is being answered for u-1, and it must keep that entry when the old
    // answer comes in.
    lists_ = {inviteList({"a"})};
    EXPECT_TRUE(runTask(std::move(*answer), 10s));
    ASSERT_TRUE(settle([&] { return service.invites().size() == 1; }));
}

TEST_F(Invites, NothingIsAskedInDemoMode) {
    // Started before the sign-in, so neither the change of user nor the reconnect that follows may
    // lead to a list request.
    DeviceInviteService& service = start();
    const SmsSignInResult result = runTask(Auth::I().signinWithSmsCode(QStringLiteral("+1 (999) 888-7766"), 0), 10s);
    ASSERT_FALSE(result.requiresPassword());
    emit reconnects_->event();
    drain();
    EXPECT_TRUE(service.invites().isEmpty());
    EXPECT_EQ(listRequests(), 0);
}

}  // namespace
