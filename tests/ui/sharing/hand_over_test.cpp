// Hand-overs that carry data, through the app's own shell against FakeCloud: a notification tap
// builds each real destination with what the tap carries, an inbox item opens its support
// conversation from the home's bell, and a module shared by one account reaches the other's inbox,
// whose tap opens the invites where an accept reaches the cloud.

#include "sharing_world.h"

#include "daos/app_state_dao.h"
#include "daos/dashboard_prefs_dao.h"
#include "my_app.h"
#include "services/ws/ws_hub.h"
#include "shell_host.h"
#include "views/device_details/module_routes.h"
#include "views/events/events_v.h"
#include "views/notification/notifications_v.h"
#include "views/screen_routes.h"
#include "views/sharing/device_invites_v.h"
#include "views/sharing/share_with_v.h"
#include "views/support/support_ticket_v.h"
#include "wids/app_card.h"

#include <QAbstractButton>
#include <QTest>

namespace detail_hand_over_test {

using namespace sharing_world;

const QString kTicket = QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3301");

class HandOver : public SharingWorld {
protected:
    void SetUp() override {
        SharingWorld::SetUp();
        cloud_.support().open();
        cloud_.support().addTicket(FakeCloudSupport::sampleTicket(kTicket));
    }
    void TearDown() override {
        host_.reset();
        if (Registry::tryFind<WsHub>()) runTask(WsHub::I().reset(), 10s);
        drain();
        SharingWorld::TearDown();
    }

    // The app's shell for the signed-in user, shown on its home page.
    MyApp* openShell() {
        host_.reset();
        // The stores the home pages read, as start-up registers them.
        PreferenceContainer& defaults = *PreferenceStore::I().opened(PreferenceStore::kDefault);
        if (!Registry::tryFind<AppStateDao>()) Registry::put(std::make_unique<AppStateDao>(defaults));
        if (!Registry::tryFind<DashboardPrefsDao>()) Registry::put(std::make_unique<DashboardPrefsDao>(defaults));
        host_ = std::make_unique<ShellHost>(1000, 800);
        shell_ = host_->shell();
        return shell_;
    }
    // The page of type Page once it is on top of the shell; null when it never comes.
    template <typename Page>
    Page* onTop() {
        return host_->onTop<Page>();
    }
    // The inbox, opened with the home's bell.
    NotificationsV* openInboxFromTheBell() {
        if (!host_->press(QStringLiteral("homeInboxBell"))) return nullptr;
        NotificationsV* page = onTop<NotificationsV>();
        if (page) waitUntil([&] { return inboxIdle() && !page->cards().isEmpty(); });
        return page;
    }
    QList<Json> calls(const char* method) { return cloud_.rpc().receivedParams(method); }
    // An inbox card, tapped as a user does.
    static void tapCard(InboxNotificationCard* card) {
        auto* tap = card->findChild<AppCard*>(QStringLiteral("inbox-card-tap"));
        ASSERT_NE(tap, nullptr);
        QTest::mouseClick(tap, Qt::LeftButton, {}, tap->rect().center());
    }

    MyApp* shell_ = nullptr;
    std::unique_ptr<ShellHost> host_;
};

TEST_F(HandOver, ANotificationTapBuildsEachRealDestinationWithWhatTheTapCarries) {
    startAccountServices();
    signIn();
    ASSERT_TRUE(waitUntil([this] { return inboxIdle(); }));
    MyApp* shell = openShell();
    const int home = shell->pageCount();
    struct Case {
        const char* destination;
        Json data;
        QString screen;
        std::function<bool(QWidget*)> builtWith;  // the real screen holds what the tap carried
        const char* method;                       // what the screen asks the cloud for
        Json params;
    };
    const QList<Case> cases = {
        {"support ticket", Json::object({{"nid", "t1"}, {"destinationKind", "support_ticket"}, {"ticketId", kTicket.toStdString()}}),
         QStringLiteral("SupportTicketV"),
         [](QWidget* p) {
             auto* page = qobject_cast<SupportTicketV*>(p);
             return page && page->ticketId() == kTicket && page->detail() && page->detail()->messages.size() == 2;
         },
         "support.tickets.get", Json::object({{"ticketId", kTicket.toStdString()}})},
        {"device events", Json::object({{"nid", "t2"}, {"destination", Json::object({{"kind", "device_events"}, {"mid", kMid.toStdString()}})}}),
         QStringLiteral("EventsV"), [](QWidget* p) { auto* page = qobject_cast<EventsV*>(p); return page && page->mid() == kMid; },
         "module.get_events", Json::object({{"mid", kMid.toStdString()}, {"limit", 100}})},
        {"device invites", Json::object({{"nid", "t3"}, {"destinationKind", "device_invites"}}), QStringLiteral("DeviceInvitesV"),
         [this](QWidget* p) { return qobject_cast<DeviceInvitesV*>(p) && !invites().refreshing(); }, "module.invites", Json::object()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destination);
        const qsizetype asked = calls(c.method).size();
        runTask(handleRemoteNotificationData(c.data), 10s);
        ASSERT_TRUE(waitUntil([&] { return shell->pageCount() == home + 1 && c.builtWith(shell->currentPage()); }, 10s));
        EXPECT_EQ(shell->currentPage()->objectName(), c.screen);
        EXPECT_EQ(cloud_.rpc().receivedParams("inbox.read").last(), Json::object({{"nids", Json::array({c.data["nid"]})}}));
        ASSERT_TRUE(waitUntil([&] { return calls(c.method).size() > asked; }));
        EXPECT_EQ(calls(c.method).last(), c.params);
        shell->pop();
        ASSERT_TRUE(waitUntil([&] { return shell->pageCount() == home; }));
    }
}

TEST_F(HandOver, AnInboxItemOpensItsSupportConversationFromTheHomesBell) {
    Json item = Json::object();
    item["nid"] = "n-support";
    item["sourceKind"] = "admin";
    item["category"] = "support";
    item["title"] = "Support replied";
    item["body"] = "We answered your request.";
    item["createdAt"] = "2025-12-30T10:00:00Z";
    item["readAt"] = Json();
    item["destination"] = Json::object({{"kind", "support_ticket"}, {"ticketId", kTicket.toStdString()}});
    cloud_.sharing().addInboxItem(QStringLiteral("u-1"), item);
    startAccountServices();
    signIn();
    openShell();
    NotificationsV* inboxPage = openInboxFromTheBell();
    ASSERT_TRUE(inboxPage);
    ASSERT_EQ(inboxPage->cards().size(), 1);
    tapCard(inboxPage->cards()[0]);

    SupportTicketV* conversation = onTop<SupportTicketV>();
    ASSERT_TRUE(conversation);
    EXPECT_EQ(conversation->ticketId(), kTicket);
    ASSERT_TRUE(waitUntil([&] { return conversation->detail().has_value(); }));
    EXPECT_EQ(conversation->detail()->messages.size(), 2);
    EXPECT_EQ(calls("support.tickets.get").last(), Json::object({{"ticketId", kTicket.toStdString()}}));
    EXPECT_EQ(calls("inbox.read").last(), Json::object({{"nids", Json::array({"n-support"})}}));
}

TEST_F(HandOver, AModuleSharedFromItsSharingPageReachesTheInviteesInboxWhoseTapOpensTheInvitesToAccept) {
    startAccountServices();
    signIn();
    openShell();
    // As the module page and its settings open it.
    Navigator::pushNamed(ModuleRoutes::kShareWithV, ModuleIdArgs{kMid}.toRoute());
    ShareWithV* share = onTop<ShareWithV>();
    ASSERT_TRUE(share);
    ASSERT_TRUE(waitUntil([share] { return !share->busy(); }));
    share->shareButton()->click();
    TextDialog* phone = host_->dialog<TextDialog>();
    ASSERT_TRUE(phone);
    phone->field()->setText(kTypedB);
    phone->submit();
    ASSERT_TRUE(waitUntil([this] { return cloud_.sharing().inbox(QStringLiteral("u-b")).size() == 1; }));
    ASSERT_EQ(cloud_.sharing().inbox(QStringLiteral("u-b")).size(), 1);

    // B signs in on the same app: the shell's home is B's, and the bell shows the invite.
    signInB();
    ASSERT_TRUE(waitUntil([this] { return inboxIdle() && inbox().items().size() == 1; }));
    openShell();
    NotificationsV* inboxPage = openInboxFromTheBell();
    ASSERT_TRUE(inboxPage);
    ASSERT_EQ(inboxPage->cards().size(), 1);
    EXPECT_EQ(inboxPage->cards()[0]->item().destination, InboxDestination{DeviceInvitesDestination{}});
    tapCard(inboxPage->cards()[0]);

    DeviceInvitesV* invitesPage = onTop<DeviceInvitesV>();
    ASSERT_TRUE(invitesPage);
    ASSERT_TRUE(waitUntil([&] { return !invites().refreshing() && invitesPage->cards().size() == 1; }));
    invitesPage->cards()[0]->acceptButton()->click();
    ASSERT_TRUE(waitUntil([this] { return invites().invites().isEmpty(); }));
    QList<Json> answers;
    for (const Json& params : calls("module.invites"))
        if (params.contains("id")) answers.append(params);
    EXPECT_EQ(answers, QList<Json>({Json::object({{"id", "inv-1"}, {"action", "accept"}})}));
}

}  // namespace detail_hand_over_test
