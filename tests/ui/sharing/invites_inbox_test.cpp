// The invitee's side against FakeCloud's stateful invites and inboxes: the invite in B's inbox and
// its tap, answering invites (what asks first, what the cloud's answers lead to), the home card, and
// the inbox screen's states with the actions' single-flight and account-generation rules.

#include "sharing_world.h"
#include "built_in_view.h"

#include "daos/app_state_dao.h"
#include "services/storage_service.h"
#include "services/ws/ws_hub.h"
#include "views/home/home_view.h"
#include "views/home/lazy_home_body.h"
#include "views/notification/notifications_v.h"
#include "views/screen_routes.h"
#include "views/sharing/device_invites_card.h"
#include "views/sharing/device_invites_v.h"
#include "wids/app_card.h"
#include "wids/lazy_rows.h"
#include "wids/pull_to_refresh.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>

namespace detail_invites_inbox_test {

using namespace sharing_world;

class Invitee : public SharingWorld {
protected:
    // A shares "M-1" with B (a member invite, or an ownership offer), then B signs in.
    void inviteB(bool ownership = false) {
        signIn();
        if (ownership) runTask(RPC_Remote_Service::I().v1_module_transfer_ownership(kMid, kTypedB), 10s);
        else runTask(RPC_Remote_Service::I().v1_module_share_with_user(kMid, kTypedB), 10s);
        signInB();
    }
    QList<Json> answers() {
        QList<Json> sent;
        for (const Json& params : cloud_.rpc().receivedParams("module.invites"))
            if (params.contains("id")) sent.append(params);
        return sent;
    }
    DeviceInvitesV* openInvites(PageHost& host) {
        auto* page = host.hold(new DeviceInvitesV);
        EXPECT_TRUE(waitUntil([this] { return !invites().refreshing(); }));
        ::settle(20ms);
        return page;
    }
    // Scrolls the inbox to its end, where the last rows are built.
    static void scrollToEnd(NotificationsV* page) {
        QScrollBar* bar = page->list()->verticalScrollBar();
        for (int i = 0; i < 10; ++i) {  // rows built on the way change the column's height
            ::settle(10ms);
            bar->setValue(bar->maximum());
        }
        ::settle(10ms);
    }
    static Json item(int i, bool read = false) {
        Json map = Json::object();
        map["nid"] = QStringLiteral("n%1").arg(i, 3, 10, QLatin1Char('0'));
        map["sourceKind"] = "admin";
        map["category"] = i % 5 == 0 ? "marketing" : i % 5 == 1 ? "device" : i % 5 == 2 ? "support" : i % 5 == 3 ? "account" : "system";
        map["title"] = QStringLiteral("Title %1").arg(i);
        map["body"] = "Body";
        map["createdAt"] = QStringLiteral("2025-12-%1T10:00:00Z").arg(1 + i % 28, 2, 10, QLatin1Char('0'));
        map["readAt"] = read ? Json("2025-12-31T00:00:00Z") : Json();
        return map;
    }
};

TEST_F(Invitee, TheInviteReachesBsInboxAndItsTapMarksItReadAtOnceThenInTheCloudAndOpensTheInvites) {
    startAccountServices();
    inviteB();
    ASSERT_TRUE(waitUntil([this] { return inboxIdle() && inbox().items().size() == 1; }));
    SharingHost host(800, 700);
    auto* page = host.hold(new NotificationsV);
    // The rows are built once the list is shown, before its first frame.
    ASSERT_TRUE(waitUntil([page] { return page->cards().size() == 1; }));
    InboxNotificationCard* card = page->cards()[0];
    EXPECT_TRUE(card->unread());
    EXPECT_EQ(card->item().destination, InboxDestination{DeviceInvitesDestination{}});
    EXPECT_EQ(InboxNotificationCard::_payload(card->item()),
              Json::object({{"nid", card->item().nid}, {"destination", Json::object({{"kind", "device_invites"}})}}));
    EXPECT_TRUE(page->markAllButton()->isEnabled());

    const QString nid = card->item().nid;
    cloud_.rpc().hold(QStringLiteral("inbox.read"));
    card->_open();
    ::settle(30ms);
    ASSERT_EQ(page->cards().size(), 1);
    EXPECT_FALSE(page->cards()[0]->unread());  // read at once
    EXPECT_EQ(inbox().unread(), 0);
    EXPECT_FALSE(page->markAllButton()->isEnabled());
    EXPECT_TRUE(host.opened.isEmpty());  // the router waits for the cloud
    ASSERT_TRUE(waitUntil([this] { return cloud_.rpc().heldCount(QStringLiteral("inbox.read")) == 1; }));
    cloud_.rpc().release(QStringLiteral("inbox.read"));
    ASSERT_TRUE(waitUntil([&] { return !host.opened.isEmpty(); }));
    EXPECT_EQ(host.openedNames(), QStringList({"DeviceInvitesV"}));
    EXPECT_EQ(cloud_.rpc().receivedParams("inbox.read").last(), Json::object({{"nids", Json::array({nid})}}));
    EXPECT_FALSE(cloud_.sharing().inbox(QStringLiteral("u-b"))[0]["readAt"].is_null());
}

TEST_F(Invitee, AcceptingAMemberInviteAsksNothingAndStartsTheCloudSocket) {
    startAccountServices();
    inviteB();
    SharingHost host(800, 700);
    DeviceInvitesV* page = openInvites(host);
    ASSERT_EQ(page->cards().size(), 1);
    InviteCard* card = page->cards()[0];
    EXPECT_EQ(card->lines().value(0), "Shared with you by Sara");
    EXPECT_TRUE(card->lines().value(1).startsWith(QStringLiteral("Expires "))) << card->lines().value(1).toStdString();
    EXPECT_EQ(card->lines().size(), 2);
    EXPECT_EQ(card->findChild<QLabel*>(QStringLiteral("invite-balance")), nullptr);  // a member invite never shows one
    EXPECT_TRUE(cloud_.userSocket().upgrades().isEmpty());

    card->acceptButton()->click();
    ::settle(10ms);
    EXPECT_EQ(host.dialog<ConfirmationDialog>(), nullptr);
    ASSERT_TRUE(waitUntil([this] { return invites().invites().isEmpty(); }));
    EXPECT_EQ(answers(), QList<Json>({Json::object({{"id", "inv-1"}, {"action", "accept"}})}));
    EXPECT_TRUE(waitUntil([this] { return !cloud_.userSocket().upgrades().isEmpty(); }, 10s));  // the cloud saw the socket
    EXPECT_TRUE(notices_.texts().contains(QStringLiteral("Device added. It appears in your device list in a moment.")));
    EXPECT_TRUE(page->showsEmptyText());
    runTask(WsHub::I().reset(), 10s);
}

TEST_F(Invitee, AnOwnershipOfferAndAnyDeclineAskFirstAndADismissedQuestionSendsNothing) {
    startAccountServices();
    inviteB(true);
    SharingHost host(800, 700);
    DeviceInvitesV* page = openInvites(host);
    ASSERT_EQ(page->cards().size(), 1);
    EXPECT_EQ(page->cards()[0]->lines().value(0), "Sara offers you ownership");
    EXPECT_EQ(page->cards()[0]->lines().value(1), "Device balance: \u2066150000\u2069 Toman");
    EXPECT_TRUE(page->cards()[0]->findChild<QLabel*>(QStringLiteral("invite-owner-mark")));

    page->cards()[0]->acceptButton()->click();
    ConfirmationDialog* ask = waitDialog<ConfirmationDialog>(host);
    ASSERT_TRUE(ask);
    EXPECT_TRUE(textsOf(ask).contains(QStringLiteral("Become the owner of Pump house? Its balance comes with it, and the current owner loses access.")));
    ask->cancelButton()->click();
    ::settle(20ms);
    EXPECT_TRUE(answers().isEmpty());
    EXPECT_TRUE(page->answering().isEmpty());

    page->cards()[0]->declineButton()->click();
    ask = waitDialog<ConfirmationDialog>(host);
    ASSERT_TRUE(ask);
    EXPECT_TRUE(textsOf(ask).contains(QStringLiteral("Decline the invite to Pump house?")));
    ModalFrame::dismissTop(&host);  // dismissed: no
    ::settle(20ms);
    EXPECT_TRUE(answers().isEmpty());

    page->cards()[0]->declineButton()->click();
    confirm(host, true);
    ASSERT_TRUE(waitUntil([this] { return invites().invites().isEmpty(); }));
    EXPECT_EQ(answers(), QList<Json>({Json::object({{"id", "inv-1"}, {"action", "decline"}})}));
    ::settle(20ms);
    EXPECT_TRUE(notices_.texts().isEmpty()) << notices_.texts().join('|').toStdString();  // a decline stays silent
    EXPECT_TRUE(cloud_.userSocket().upgrades().isEmpty());
}

TEST_F(Invitee, AnAnswerThatFailsOrIsRefusedIsNeverSilent) {
    startAccountServices();
    inviteB();
    SharingHost host(800, 700);
    DeviceInvitesV* page = openInvites(host);
    ASSERT_EQ(page->cards().size(), 1);

    // Refused by the cloud: said so, and the list asked again (the invite is still there, on the same
    // card, which can be answered again).
    cloud_.sharing().setRefuseAccepts(true);
    const qsizetype lists = cloud_.rpc().receivedParams("module.invites").size();
    const QPointer<InviteCard> card = page->cards()[0];
    card->acceptButton()->click();
    ASSERT_TRUE(waitUntil([&] { return page->answering().isEmpty() && cloud_.rpc().receivedParams("module.invites").size() == lists + 2; }));
    ASSERT_TRUE(waitUntil([this] { return !invites().refreshing(); }));
    EXPECT_EQ(notices_.texts(), QStringList({"The invite could not be accepted."}));
    EXPECT_EQ(invites().invites().size(), 1);
    EXPECT_TRUE(cloud_.userSocket().upgrades().isEmpty());
    ASSERT_EQ(page->cards(), QList<InviteCard*>({card.data()})) << "the card is updated, not built again";
    EXPECT_TRUE(card->acceptButton()->isEnabled());
    EXPECT_EQ(card->spinner(), nullptr);

    // Withdrawn by the sender meanwhile: the answer fails, the refreshed list no longer has it.
    cloud_.sharing().setRefuseAccepts(false);
    cloud_.sharing().withdrawInvite(card->invite().id);
    AppNotice::resetDuplicateGuard();
    notices_.shown.clear();
    cloud_.rpc().hold(QStringLiteral("module.invites"));
    card->acceptButton()->click();
    ::settle(20ms);
    ASSERT_EQ(page->cards().size(), 1);
    EXPECT_FALSE(page->cards()[0]->acceptButton()->isEnabled());  // busy while it runs
    EXPECT_FALSE(page->cards()[0]->declineButton()->isEnabled());
    EXPECT_TRUE(page->cards()[0]->spinner());
    cloud_.rpc().hold(QStringLiteral("module.invites"), false);
    cloud_.rpc().release(QStringLiteral("module.invites"));
    ASSERT_TRUE(waitUntil([&] { return page->answering().isEmpty(); }));
    EXPECT_EQ(notices_.texts(), QStringList({"This invite has expired or was withdrawn."}));
    EXPECT_TRUE(page->showsEmptyText());
}

TEST_F(Invitee, TheHomeCardCountsTheInvitesAndIsGoneAtZero) {
    startAccountServices();
    inviteB();
    ASSERT_TRUE(waitUntil([this] { return invites().invites().size() == 1 && !invites().refreshing(); }));
    SharingHost host(800, 700);
    auto* card = host.hold(new DeviceInvitesCard(int(invites().invites().size())));
    EXPECT_EQ(card->title(), "Device invites waiting: 1");
    EXPECT_EQ(card->subtitle(), "Accept or decline");
    card->open();
    EXPECT_EQ(host.openedNames(), QStringList({"DeviceInvitesV"}));
    std::unique_ptr<QWidget> built(ScreenRoutes::build(ScreenRoutes::kDeviceInvitesV));
    EXPECT_TRUE(qobject_cast<DeviceInvitesV*>(built.get()));

    // On the classic home: a top card while an invite waits, gone once it is answered.
    auto storage = std::make_unique<StorageService>();
    runTask(storage->init(), 2s);
    runTask(storage->box(QStringLiteral("ws_hub")), 2s);  // the LAN scan off: it would wait on the FakeClock
    runTask(storage->write(QStringLiteral("ws_hub"), QStringLiteral("mdns_enabled"), Json(false)), 2s);
    Registry::put(std::move(storage));
    Registry::put(std::make_unique<AppStateDao>(*PreferenceStore::I().opened(PreferenceStore::kDefault)));
    SharingHost homeHost(900, 800);
    auto* home = homeHost.hold(new HomeView);
    ASSERT_TRUE(waitUntil([home] { return home->modulesLoaded(); }, 10s));
    ::settle(50ms);
    EXPECT_TRUE(home->body()->rowKeys().join(QLatin1Char(',')).contains(QStringLiteral("invites"))) << home->body()->rowKeys().join(',').toStdString();
    auto* shown = home->findChild<DeviceInvitesCard*>();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->count(), 1);
    EXPECT_TRUE(runTask(invites().respond(invites().invites()[0], true), 10s));
    ::settle(50ms);
    EXPECT_FALSE(home->body()->rowKeys().join(QLatin1Char(',')).contains(QStringLiteral("invites")));
    runTask(WsHub::I().reset(), 10s);
}

TEST_F(Invitee, TheInboxScreenShowsTheSpinnerTheEmptyStateAndPagesOn) {
    startAccountServices();
    signIn();
    ASSERT_TRUE(waitUntil([this] { return inboxIdle(); }));
    cloud_.rpc().hold(QStringLiteral("inbox.list"));
    signInB();  // a new account: its first page is on its way
    ASSERT_TRUE(waitUntil([this] { return inbox().loading(); }));
    SharingHost host(800, 900);
    auto* page = host.hold(new NotificationsV);
    EXPECT_TRUE(page->showsSpinner());
    EXPECT_FALSE(page->markAllButton()->isEnabled());
    cloud_.rpc().hold(QStringLiteral("inbox.list"), false);
    cloud_.rpc().release(QStringLiteral("inbox.list"));
    ASSERT_TRUE(waitUntil([this] { return inboxIdle(); }));
    EXPECT_TRUE(page->showsEmptyState());
    EXPECT_EQ(page->loadMoreButton(), nullptr);

    // The empty state can be pulled: 35 items come, the first 30 with the footer.
    for (int i = 0; i < 35; ++i) cloud_.sharing().addInboxItem(QStringLiteral("u-b"), item(i, i % 3 == 0));
    ASSERT_TRUE(page->pull()->trigger());
    ASSERT_TRUE(waitUntil([&] { return !page->pull()->isRefreshing(); }));
    ASSERT_EQ(page->rows()->rowCount(), 31) << "30 cards and the footer";
    EXPECT_FALSE(page->showsEmptyState());
    scrollToEnd(page);  // the footer is built as it comes into view
    ASSERT_TRUE(page->loadMoreButton());
    EXPECT_TRUE(page->loadMoreButton()->isEnabled());
    EXPECT_EQ(InboxNotificationCard::_icon(QStringLiteral("system")), "info");
    EXPECT_EQ(InboxNotificationCard::_icon(QStringLiteral("marketing")), "campaign");

    cloud_.rpc().hold(QStringLiteral("inbox.list"));
    page->loadMoreButton()->click();
    page->loadMoreButton()->click();  // disabled while the page loads
    detach(inbox().loadMore(), "second loadMore");  // and the service runs one load at a time
    ASSERT_TRUE(waitUntil([this] { return cloud_.rpc().heldCount(QStringLiteral("inbox.list")) >= 1; }));
    ::settle(30ms);
    EXPECT_EQ(cloud_.rpc().heldCount(QStringLiteral("inbox.list")), 1);
    ASSERT_TRUE(page->loadMoreButton());
    EXPECT_FALSE(page->loadMoreButton()->isEnabled());
    cloud_.rpc().hold(QStringLiteral("inbox.list"), false);
    cloud_.rpc().release(QStringLiteral("inbox.list"));
    ASSERT_TRUE(waitUntil([this] { return inboxIdle(); }));
    EXPECT_EQ(page->rows()->rowCount(), 35);
    EXPECT_EQ(page->loadMoreButton(), nullptr);  // no older page: no footer

    // Mark all read: every tint goes at once, and the button turns off at 0.
    ASSERT_TRUE(page->markAllButton()->isEnabled());
    page->markAllButton()->click();
    const QList<InboxNotificationCard*> cards = page->cards();
    EXPECT_TRUE(std::none_of(cards.begin(), cards.end(), [](InboxNotificationCard* c) { return c->unread(); }));
    EXPECT_FALSE(page->markAllButton()->isEnabled());
    ASSERT_TRUE(waitUntil([this] { return !cloud_.rpc().receivedParams("inbox.read_all").isEmpty(); }));
}

TEST_F(Invitee, TheInboxBuildsTheCardsInViewAndAChangeUpdatesItsCardKeepingTheFocusedOne) {
    startAccountServices();
    signInB();
    ASSERT_TRUE(waitUntil([this] { return inboxIdle(); }));
    for (const int width : {400, 1280}) {
        SCOPED_TRACE(width);
        // 35 new unread items: a first page of 30 and an older page.
        for (int i = 0; i < 35; ++i) cloud_.sharing().addInboxItem(QStringLiteral("u-b"), item(width + i));
        runTask(inbox().refresh(), 10s);
        ASSERT_TRUE(waitUntil([this] { return inboxIdle() && inbox().items().size() == 30 && inbox().unread() >= 30; }));
        SharingHost host(width, 820);
        host.activateWindow();
        auto* page = host.hold(new NotificationsV);
        ::settle(30ms);
        // The cards near the view come after the frame that shows those in view.
        ASSERT_TRUE(waitUntil([page] { return !page->rows()->nearRowsPending(); }));
        ::settle(5ms);
        // One row an item and the footer's.
        ASSERT_EQ(page->rows()->rowCount(), 31);
        const QList<InboxNotificationCard*> built = page->cards();
        ASSERT_GE(built.size(), 3);
        EXPECT_LE(lowestBuiltBelowView(*page->list(), built), LazyRows::kCacheExtent) << "only the cards in view and near it are built";

        // Focus the second card, then ten changes to other items come in: each updates its own card,
        // none is built again, and the focused card keeps the focus.
        InboxNotificationCard* focused = built[1];
        focused->tapTarget()->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), focused->tapTarget());
        QStringList changed;
        for (int i = 0; i < 10; ++i) {
            const QString nid = inbox().items()[2 + i].nid;
            changed << nid;
            runTask(inbox().markRead(nid), 10s);
            ::settle(5ms);
        }
        // No card is built again (those far out of view are let go), and only the cards near view stay.
        for (InboxNotificationCard* card : page->cards()) EXPECT_TRUE(built.contains(card)) << card->item().nid.toStdString();
        EXPECT_LT(page->cards().size(), 30);
        for (InboxNotificationCard* card : page->cards())
            EXPECT_EQ(card->unread(), !changed.contains(card->item().nid)) << card->item().nid.toStdString();
        EXPECT_EQ(QApplication::focusWidget(), focused->tapTarget());
        EXPECT_TRUE(focused->unread());

        // A press on the focused card still opens it: the tap marks it read here and in the cloud.
        const QString nid = focused->item().nid;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        ASSERT_TRUE(waitUntil([&] {
            for (const Json& params : cloud_.rpc().receivedParams("inbox.read"))
                if (params == Json::object({{"nids", Json::array({nid})}})) return true;
            return false;
        }));
        EXPECT_FALSE(focused->unread());
        EXPECT_EQ(page->cards()[1], focused);

        // Scrolled to the end: the footer is built.
        scrollToEnd(page);
        EXPECT_TRUE(page->loadMoreButton());
        EXPECT_LT(page->cards().size(), 30);
    }
}

TEST_F(Invitee, InboxActionsOfAnEarlierAccountChangeNothingAndLeaveTheNewMarkersAlone) {
    startAccountServices();
    for (int i = 0; i < 35; ++i) cloud_.sharing().addInboxItem(QStringLiteral("u-b"), item(i));
    signInB();
    ASSERT_TRUE(waitUntil([this] { return inboxIdle() && inbox().items().size() == 30; }));
    cloud_.rpc().hold(QStringLiteral("inbox.list"));
    detach(inbox().loadMore(), "B's loadMore");
    ASSERT_TRUE(waitUntil([this] { return cloud_.rpc().heldCount(QStringLiteral("inbox.list")) == 1; }));
    EXPECT_TRUE(inbox().loadingMore());
    signIn();  // A: a new generation; B's page arrives late
    ASSERT_TRUE(waitUntil([this] { return inbox().accountId() == QStringLiteral("u-1"); }));
    EXPECT_FALSE(inbox().loadingMore());
    cloud_.rpc().hold(QStringLiteral("inbox.list"), false);
    cloud_.rpc().release(QStringLiteral("inbox.list"));
    ASSERT_TRUE(waitUntil([this] { return inboxIdle(); }));
    EXPECT_TRUE(inbox().items().isEmpty());  // A's inbox, untouched by B's page
    EXPECT_FALSE(inbox().nextCursor());

    // Marking read an item that is not listed, with a count of 0, still asks the cloud and takes its count.
    runTask(inbox().markRead(QStringLiteral("elsewhere")), 10s);
    EXPECT_EQ(cloud_.rpc().receivedParams("inbox.read").last(), Json::object({{"nids", Json::array({"elsewhere"})}}));
    EXPECT_EQ(inbox().unread(), 0);
}

}  // namespace detail_invites_inbox_test

namespace detail_invites_inbox_test {

// An opt-in save while the account's preference is still being read is sent, not dropped, and the
// read's late answer does not undo it.
TEST_F(Invitee, AnOptInSaveDuringThePreferenceReadIsSentAndWins) {
    startAccountServices();
    const QString path = FakeCloudAccountServices::kNotifications;
    cloud_.accountServices().hold(path, true);
    signIn();
    ASSERT_TRUE(waitUntil([&] { return cloud_.accountServices().heldCount(path) == 1; }));  // the read
    EXPECT_TRUE(inbox().preferencesBusy());
    detach(inbox().setMarketingEnabled(false), "save");
    EXPECT_FALSE(inbox().marketingEnabled());  // shown at once
    ASSERT_TRUE(waitUntil([&] { return cloud_.accountServices().heldCount(path) == 2; }));  // and sent
    detach(inbox().setMarketingEnabled(true), "second save");  // one save at a time: dropped
    ::settle(30ms);
    EXPECT_EQ(cloud_.accountServices().heldCount(path), 2);
    cloud_.accountServices().hold(path, false);
    ASSERT_TRUE(waitUntil([this] { return !inbox().preferencesBusy(); }));
    EXPECT_FALSE(inbox().marketingEnabled());
    EXPECT_FALSE(cloud_.accountServices().marketingEnabled());
    EXPECT_EQ(cloud_.accountServices().receivedAt(path, "PUT").size(), 1);
}

}  // namespace detail_invites_inbox_test
