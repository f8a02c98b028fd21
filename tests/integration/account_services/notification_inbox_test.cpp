/*
 * Exercises the notification inbox service with a fake cloud whose list replies are queued by the
 * test and with the real cache DAO. A test queues pages, signs in and starts the service, which
 * shows the cached items first and then lets the cloud's first page replace them. After that it
 * pages on, marks items read, changes the marketing preference or switches the account, and
 * compares the service's state with the cache and the calls the cloud received. Requests run on
 * after start() returns, so tests wait for idle() before they judge the result.
 */
#include "account_services_world.h"
#include "services/notification_inbox_service.h"

#include <deque>

namespace {

using namespace account_services_world;

Json item(const char* nid, const char* createdAt, bool read = false) {
    Json map = Json::object();
    map["nid"] = nid;
    map["sourceKind"] = "support";
    map["category"] = "support";
    map["title"] = std::string("Title ") + nid;
    map["body"] = "Body";
    map["createdAt"] = createdAt;
    // An unread item carries an explicit null, not an absent key.
    map["readAt"] = read ? Json("2025-12-31T00:00:00Z") : Json();
    return map;
}

Json page(Json items, qint64 unread, std::optional<const char*> next = std::nullopt) {
    Json params = Json::object();
    params["items"] = std::move(items);
    params["unread"] = unread;
    // The last page has no "nextCursor" key at all, which is how the service learns that there is
    // nothing more to load.
    if (next) params["nextCursor"] = *next;
    return Json::object({{"params", params}});
}

QStringList nids(const QList<InboxNotification>& items) {
    QStringList ids;
    for (const InboxNotification& item : items) ids.append(item.nid);
    return ids;
}

class Inbox : public AccountServicesWorld {
protected:
    void SetUp() override {
        AccountServicesWorld::SetUp();
        // "inbox.list" answers from a queue, one reply a request; the last one stays.
        cloud_.rpc().on(QStringLiteral("inbox.list"), [this](const Json&) {
            // Copied before the pop, which would destroy the element a reference points to. The
            // queue must not be empty here, so a test that assigns pages_ gives it at least one
            // page.
            const Json reply = pages_.front();
            if (pages_.size() > 1) pages_.pop_front();
            return reply;
        });
        // Gives tests that queue nothing an empty inbox with no unread items.
        pages_.push_back(page(Json::array(), 0));
    }

    void TearDown() override {
        // Lets requests that are under way end while the service they report to still exists.
        drain();
        inbox_.reset();
        AccountServicesWorld::TearDown();
    }

    NotificationInboxService& start() {
        inbox_ = std::make_unique<NotificationInboxService>(Auth::I(), BackendService::I(), NotificationInboxDao::I(),
                                                            RPC_Remote_Service::I());
        runTask(inbox_->init(), 10s);
        return *inbox_;
    }
    // Covers both kinds of work, the list and the preferences. It reads inbox_, so it may be
    // called after start() and not before.
    bool idle() { return !inbox_->loading() && !inbox_->preferencesBusy(); }
    QStringList cached(const QString& account) { return nids(runTask(NotificationInboxDao::I().load(account), 5s)); }
    // Writes to the DAO behind the service's back, replacing what the account had cached. The
    // service sees it when it next loads that account.
    void cache(const QString& account, std::initializer_list<Json> items) {
        QList<InboxNotification> list;
        for (const Json& map : items) list.append(InboxNotification::fromMap(map));
        runTask(NotificationInboxDao::I().replace(account, list), 5s);
    }

    std::deque<Json> pages_;
    std::unique_ptr<NotificationInboxService> inbox_;
};

TEST_F(Inbox, ShowsTheCacheThenTheFirstPageAndPagesOn) {
    cache(QStringLiteral("u-1"), {item("c-1", "2025-12-01T00:00:00Z"), item("c-2", "2025-11-01T00:00:00Z", true)});
    pages_ = {page(Json::array({item("n-3", "2025-12-20T00:00:00Z"), item("n-2", "2025-12-10T00:00:00Z")}), 5, "cursor-1"),
              page(Json::array({item("n-1", "2025-12-15T00:00:00Z"), item("n-2", "2025-12-10T00:00:00Z", true)}), 4)};
    // The default is true, so false can have come from the cloud alone.
    rest().setMarketingEnabled(false);
    signIn();
    QList<QStringList> shown;
    NotificationInboxService& inbox = start();
    QObject::connect(&inbox, &NotificationInboxService::itemsChanged,
                     [&shown](const QList<InboxNotification>& items) { shown.append(nids(items)); });
    EXPECT_EQ(nids(inbox.items()), QStringList({"c-1", "c-2"}));  // the cache first
    // Counted from the cached items: c-1 is unread and c-2 has been read.
    EXPECT_EQ(inbox.unread(), 1);

    // Waits for the count as well as for idle(): 5 is the first page's number, so the cached state
    // with its 1 cannot end the wait early.
    ASSERT_TRUE(settle([&] { return idle() && inbox.unread() == 5; }));
    EXPECT_EQ(nids(inbox.items()), QStringList({"n-3", "n-2"}));
    EXPECT_EQ(inbox.nextCursor(), QStringLiteral("cursor-1"));
    EXPECT_FALSE(inbox.marketingEnabled());
    EXPECT_EQ(cached(QStringLiteral("u-1")), QStringList({"n-3", "n-2"}));  // the first page replaces the cache
    EXPECT_EQ(rpcCalls(QStringLiteral("inbox.list")).first(), Json::object({{"limit", 30}}));

    runTask(inbox.loadMore(), 10s);
    EXPECT_EQ(rpcCalls(QStringLiteral("inbox.list")).last()["cursor"], Json("cursor-1"));
    // The merged list is sorted by creation time, newest first: the 20th, the 15th, then the 10th
    // of December. n-1 therefore lands between the two items already shown.
    EXPECT_EQ(nids(inbox.items()), QStringList({"n-3", "n-1", "n-2"}));
    EXPECT_TRUE(inbox.items()[2].readAt);  // the page's copy replaces the one with the same id
    EXPECT_EQ(inbox.unread(), 4);
    EXPECT_FALSE(inbox.nextCursor());
    EXPECT_EQ(cached(QStringLiteral("u-1")), QStringList({"n-3", "n-1", "n-2"}));
    runTask(inbox.loadMore(), 10s);  // no cursor: nothing to ask
    EXPECT_EQ(rpcCalls(QStringLiteral("inbox.list")).size(), 2);
}

TEST_F(Inbox, FollowsRealtimeUnreadCountsWithOneRequestAtATime) {
    pages_ = {page(Json::array(), 2)};
    // Started before anyone signs in, so this also shows that the service picks up an account that
    // arrives later.
    NotificationInboxService& signedOut = start();
    signedOut.handleRealtimeUnread(9);  // nobody signed in: ignored
    EXPECT_EQ(signedOut.unread(), 0);
    drain();
    EXPECT_TRUE(rpcCalls(QStringLiteral("inbox.list")).isEmpty());

    signIn();
    ASSERT_TRUE(settle([&] { return signedOut.accountId() && idle(); }));
    NotificationInboxService& inbox = signedOut;
    const qsizetype before = rpcCalls(QStringLiteral("inbox.list")).size();

    // A negative count is shown as 0 and still starts a refresh.
    inbox.handleRealtimeUnread(-3);
    EXPECT_EQ(inbox.unread(), 0);
    EXPECT_TRUE(inbox.loading());  // a refresh started
    inbox.handleRealtimeUnread(7);  // while it runs: shown at once, no second request
    EXPECT_EQ(inbox.unread(), 7);
    ASSERT_TRUE(settle([&] { return idle(); }));
    EXPECT_EQ(inbox.unread(), 2);  // the running request brings the cloud's count
    // Two realtime counts, one request: the second count came while the first one's refresh was
    // loading.
    EXPECT_EQ(rpcCalls(QStringLiteral("inbox.list")).size(), before + 1);
}

TEST_F(Inbox, AnAnswerOfAnEarlierAccountIsDropped) {
    signIn();
    NotificationInboxService& inbox = start();
    ASSERT_TRUE(settle([&] { return idle(); }));
    cache(QStringLiteral("u-9"), {item("mine", "2025-12-01T00:00:00Z")});
    // The first page answers u-1's request, which goes out before the switch, and the second
    // answers the request u-9 makes. Mixing the two up would show "theirs".
    pages_ = {page(Json::array({item("theirs", "2025-12-02T00:00:00Z")}), 1),
              page(Json::array({item("fresh", "2025-12-03T00:00:00Z")}), 3)};

    // Detached, because runTask would wait for the answer and the switch has to happen before it
    // arrives.
    detach(inbox.refresh(), "test refresh");  // u-1's request is on its way
    ASSERT_TRUE(inbox.loading());
    // The blanks around the id are trimmed, as the later switch to the plain id shows by changing
    // nothing.
    runTask(inbox._switchAccount(QStringLiteral(" u-9 ")), 5s);
    EXPECT_EQ(nids(inbox.items()), QStringList({"mine"}));  // the new account's cache at once
    // Three calls in all: the one at start, the one whose answer is dropped and the one for u-9.
    ASSERT_TRUE(settle([&] { return rpcCalls(QStringLiteral("inbox.list")).size() == 3 && idle(); }));
    EXPECT_EQ(nids(inbox.items()), QStringList({"fresh"}));
    EXPECT_EQ(inbox.unread(), 3);
    EXPECT_TRUE(cached(QStringLiteral("u-1")).isEmpty());  // the dropped page was not cached either

    const qint64 generation = inbox.generation();
    runTask(inbox._switchAccount(QStringLiteral("u-9")), 5s);  // the same account: nothing happens
    // The generation moves on with a real switch; an unchanged number means that no request under
    // way was made stale.
    EXPECT_EQ(inbox.generation(), generation);
}

TEST_F(Inbox, MarkingReadUpdatesTheListTheCacheAndTheCloud) {
    pages_ = {page(Json::array({item("a", "2025-12-02T00:00:00Z"), item("b", "2025-12-01T00:00:00Z")}), 2)};
    signIn();
    NotificationInboxService& inbox = start();
    ASSERT_TRUE(settle([&] { return idle() && inbox.items().size() == 2; }));

    runTask(inbox.markRead(QStringLiteral("a")), 10s);
    EXPECT_TRUE(inbox.items()[0].readAt);
    EXPECT_EQ(rpcCalls(QStringLiteral("inbox.read")).last(), Json::object({{"nids", Json::array({"a"})}}));
    EXPECT_EQ(inbox.unread(), 1);  // the cloud's count
    EXPECT_TRUE(runTask(NotificationInboxDao::I().load(QStringLiteral("u-1")), 5s)[0].readAt);

    // The failure does not reach the caller: markAllRead() ends normally, the count goes to 0
    // locally, and a log entry and a new list request follow.
    cloud_.rpcMethods().setError(QStringLiteral("inbox.read_all"), 500, QStringLiteral("down"));
    const qsizetype lists = rpcCalls(QStringLiteral("inbox.list")).size();
    runTask(inbox.markAllRead(), 10s);
    // Has to be read before the new list is in, since the queued page still reports 2 unread.
    EXPECT_EQ(inbox.unread(), 0);
    EXPECT_EQ(logged(QStringLiteral("[Inbox] mark all read failed: ")), 1);
    ASSERT_TRUE(settle([&] { return rpcCalls(QStringLiteral("inbox.list")).size() == lists + 1 && idle(); }));
}

TEST_F(Inbox, AMarketingChangeTheCloudRefusesIsUndone) {
    signIn();
    NotificationInboxService& inbox = start();
    ASSERT_TRUE(settle([&] { return idle(); }));
    ASSERT_TRUE(inbox.marketingEnabled());

    runTask(inbox.setMarketingEnabled(false), 10s);
    EXPECT_FALSE(rest().marketingEnabled());
    EXPECT_FALSE(inbox.marketingEnabled());
    EXPECT_EQ(rest().receivedAt(FakeCloudAccountServices::kNotifications, "PUT").last().body,
              Json::object({{"version", 1}, {"marketingEnabled", false}}));

    rest().failNext(FakeCloudAccountServices::kNotifications, 500);
    // Unlike marking read, a refused preference is thrown to the caller. The switch falls back to
    // false and the busy flag is cleared on this path too, or idle() would stay false.
    EXPECT_THROW(runTask(inbox.setMarketingEnabled(true), 10s), std::exception);
    EXPECT_FALSE(inbox.marketingEnabled());
    EXPECT_FALSE(inbox.preferencesBusy());
}

TEST_F(Inbox, StaysEmptyInDemoMode) {
    NotificationInboxService& inbox = start();
    const SmsSignInResult result = runTask(Auth::I().signinWithSmsCode(QStringLiteral("+1 (999) 888-7766"), 0), 10s);
    ASSERT_FALSE(result.requiresPassword());
    drain();
    // The demo user does count as an account, so the empty inbox comes from demo mode and not from
    // being signed out.
    EXPECT_TRUE(inbox.accountId());
    EXPECT_TRUE(inbox.items().isEmpty());
    EXPECT_EQ(inbox.unread(), 0);
    EXPECT_TRUE(inbox.marketingEnabled());
    EXPECT_TRUE(rpcCalls(QStringLiteral("inbox.list")).isEmpty());
    EXPECT_TRUE(rest().receivedAt(FakeCloudAccountServices::kNotifications).isEmpty());
}

}  // namespace
