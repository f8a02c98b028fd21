// Pages closed while the cloud still holds their reply: the user starts an action, closes the page
// (the navigator deletes it), and the reply arrives afterwards. Nothing may touch the freed page (the
// sanitizer would stop the run), and nothing the user did not ask for may be sent or opened.

#include "sharing_world.h"

#include "fake_cloud_support.h"
#include "views/settings/account_settings_v.h"
#include "views/settings/d_delete_account.h"
#include "views/sharing/share_with_v.h"
#include "views/support/new_support_ticket_v.h"
#include "views/support/support_routes.h"
#include "views/support/support_page_components.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

#include <functional>

namespace detail_closed_during_reply_test {

using namespace sharing_world;

// A reply the cloud keeps back until the test lets it go.
struct HeldReply {
    std::function<void(bool)> hold;
    std::function<int()> held;
    std::function<int()> release;
};

class ClosedDuringReply : public SharingWorld {
protected:
    int calls(const char* method) { return int(cloud_.rpc().receivedParams(method).size()); }
    HeldReply rpc(const QString& method) {
        return {[this, method](bool on) { cloud_.rpc().hold(method, on); }, [this, method] { return cloud_.rpc().heldCount(method); },
                [this, method] { return cloud_.rpc().release(method); }};
    }
    HeldReply supportUploads() {
        return {[this](bool on) { cloud_.support().holdUploads(on); }, [this] { return cloud_.support().heldUploads(); },
                [this] { return cloud_.support().releaseUploads(); }};
    }
};

// One row a screen with an awaited cloud action: how to start it up to the held request, and what
// must (and must not) have happened once the reply has come to a closed page.
TEST_F(ClosedDuringReply, TheReplyReachesNoClosedPageAndSendsNothingUnasked) {
    struct Case {
        const char* name;
        HeldReply reply;                                // the request kept unanswered
        std::function<QWidget*(SharingHost&)> start;    // opens the page and starts the action
        std::function<int()> sent;                      // what the closed page must not send more of
        QStringList notices = {};                       // what the user is told once the reply is in
        std::function<void(SharingHost&)> after = {};   // what must have happened besides
    };
    const QList<Case> cases = {
        {"sharing: share with a phone", rpc(QStringLiteral("module.share_with_user")),
         [this](SharingHost& host) -> QWidget* {
             auto* page = host.hold(new ShareWithV(kMid));
             EXPECT_TRUE(waitUntil([page] { return !page->busy(); }));
             page->shareButton()->click();
             typePhone(host, kTypedB);
             return page;
         },
         [this] { return calls("module.get_users"); }},
        {"sharing: transfer to another owner", rpc(QStringLiteral("module.transfer_ownership")),
         [this](SharingHost& host) -> QWidget* {
             cloud_.sharing().setImmediateTransfers(true);
             auto* page = host.hold(new ShareWithV(kMid));
             EXPECT_TRUE(waitUntil([page] { return !page->busy(); }));
             page->transferButton()->click();
             confirm(host, true);
             typePhone(host, kTypedB);
             return page;
         },
         [this] { return calls("module.get_users"); }},
        // The request the desk takes after the form closed opens no conversation and says nothing.
        {"support request", supportUploads(),
         [this](SharingHost& host) -> QWidget* {
             cloud_.support().open();
             auto* form = host.hold(new NewSupportTicketV(
                 SupportConfiguration::fromJson(parseJson(R"({"categories":[{"key":"general","name":"General"}]})"))));
             EXPECT_TRUE(waitUntil([form] { return !form->deviceOptions().isEmpty(); }));
             form->subjectField()->setText(QStringLiteral("Pump offline"));
             form->descriptionField()->setPlainText(QStringLiteral("It drops every evening."));
             form->consentTile()->checkBox()->setChecked(true);
             form->createButton()->click();
             return form;
         },
         [this] { return int(cloud_.support().uploads(FakeCloudSupport::kReports).size()); }, {},
         [](SharingHost& host) { EXPECT_FALSE(host.openedNames().contains(SupportRoutes::kSupportTicketV)); }},
        // A confirmed deletion finishes whatever becomes of the page: the cloud's confirmation signs
        // out and says so, and nothing is sent again. Kept last: it ends the sign-in.
        {"account deletion", rpc(QStringLiteral("user.delete_account")),
         [this](SharingHost& host) -> QWidget* {
             auto* page = host.hold(new AccountSettingsV);
             page->dangerZone()->setExpanded(true);
             page->dangerZone()->deleteButton()->click();
             DeleteAccountDialog* dialog = waitDialog<DeleteAccountDialog>(host);
             EXPECT_TRUE(dialog);
             if (!dialog) return page;
             dialog->field()->setText(QStringLiteral("s3cret"));
             QTest::keyClick(dialog->field(), Qt::Key_Return);
             return page;
         },
         [this] { return calls("user.delete_account"); }, {QStringLiteral("Your account has been successfully deleted")},
         [](SharingHost&) { EXPECT_EQ(Auth::I().currentUser(), nullptr) << "signed out"; }},
    };
    // A with a known phone and a password: the deletion asks for the password.
    cloud_.auth().addAccount({kPhone, 123456,
                              Json::object({{"_id", "u-1"}, {"displayName", "Sara"}, {"phone", kPhone.toStdString()}, {"hasPassword", true}}),
                              std::nullopt});
    signIn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cloud_.sharing().addModule({kMid, QStringLiteral("Pump house"), QStringLiteral("u-1"), std::nullopt, {}});
        notices_.shown.clear();
        SharingHost host(800, 700);
        c.reply.hold(true);
        QPointer<QWidget> page = c.start(host);
        ASSERT_TRUE(waitUntil([&] { return c.reply.held() == 1; })) << "the action reached the cloud";
        const int sentAtClose = c.sent();
        delete page.data();  // the user goes back: the navigator deletes the page
        c.reply.hold(false);
        EXPECT_EQ(c.reply.release(), 1);
        if (!c.notices.isEmpty()) {
            EXPECT_TRUE(waitUntil([&] { return notices_.texts().size() >= c.notices.size(); }, 20s)) << "the action finished";
        }
        drain();
        ::settle(100ms);
        EXPECT_EQ(host.dialog<DialogCard>(), nullptr) << "no dialog for a closed page";
        EXPECT_EQ(notices_.texts(), c.notices);
        EXPECT_EQ(c.sent(), sentAtClose) << "nothing more is sent for a closed page";
        if (c.after) c.after(host);
    }
}

}  // namespace detail_closed_during_reply_test
