// Pages closed while the cloud still holds their reply: the user starts an action, closes the page
// (the navigator deletes it), and the reply arrives afterwards. Nothing may touch the freed page (the
// sanitizer would stop the run), and nothing the user did not ask for may be sent.

#include "sharing_world.h"

#include "views/sharing/share_with_v.h"

#include <QPointer>

#include <functional>

namespace detail_closed_during_reply_test {

using namespace sharing_world;

class ClosedDuringReply : public SharingWorld {
protected:
    int calls(const char* method) { return int(cloud_.rpc().receivedParams(method).size()); }
};

// One row a screen with an awaited cloud action: how to start it up to the held request, and what
// must (and must not) have happened once the reply has come to a closed page.
TEST_F(ClosedDuringReply, TheReplyReachesNoClosedPageAndSendsNothingUnasked) {
    struct Case {
        const char* name;
        QString held;                                   // the cloud method kept unanswered
        std::function<QWidget*(SharingHost&)> start;    // opens the page and starts the action
        const char* notAfter;                           // a method the closed page must not send any more
    };
    const QList<Case> cases = {
        {"sharing: share with a phone", QStringLiteral("module.share_with_user"),
         [this](SharingHost& host) -> QWidget* {
             auto* page = host.hold(new ShareWithV(kMid));
             EXPECT_TRUE(waitUntil([page] { return !page->busy(); }));
             page->shareButton()->click();
             typePhone(host, kTypedB);
             return page;
         },
         "module.get_users"},
        {"sharing: transfer to another owner", QStringLiteral("module.transfer_ownership"),
         [this](SharingHost& host) -> QWidget* {
             cloud_.sharing().setImmediateTransfers(true);
             auto* page = host.hold(new ShareWithV(kMid));
             EXPECT_TRUE(waitUntil([page] { return !page->busy(); }));
             page->transferButton()->click();
             confirm(host, true);
             typePhone(host, kTypedB);
             return page;
         },
         "module.get_users"},
    };
    signIn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cloud_.sharing().addModule({kMid, QStringLiteral("Pump house"), QStringLiteral("u-1"), std::nullopt, {}});
        notices_.shown.clear();
        SharingHost host(800, 700);
        cloud_.rpc().hold(c.held);
        QPointer<QWidget> page = c.start(host);
        ASSERT_TRUE(waitUntil([&] { return cloud_.rpc().heldCount(c.held) == 1; })) << "the action reached the cloud";
        const int sentAtClose = calls(c.notAfter);
        delete page.data();  // the user goes back: the navigator deletes the page
        cloud_.rpc().hold(c.held, false);
        EXPECT_EQ(cloud_.rpc().release(c.held), 1);
        drain();
        ::settle(100ms);
        EXPECT_EQ(host.dialog<DialogCard>(), nullptr) << "no dialog for a closed page";
        EXPECT_TRUE(notices_.texts().isEmpty()) << notices_.texts().join('|').toStdString();
        EXPECT_EQ(calls(c.notAfter), sentAtClose) << "nothing more is sent for a closed page";
    }
}

}  // namespace detail_closed_during_reply_test
