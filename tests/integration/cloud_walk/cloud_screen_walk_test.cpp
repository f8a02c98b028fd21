// The screens a signed-in account meets against FakeCloud, opened in the app's shell through the
// buttons a user presses, in one world: each stands on top, built from what its opener handed (the
// desk's request, the invite, the member, the account), and closes again; the sign-in's dialogs are
// met on the way out and back in.

#include "cloud_screen_openers.h"

#include "views/sharing/device_invites_v.h"
#include "views/support/support_ticket_v.h"

#include <cstdio>

namespace detail_cloud_screen_walk_test {

using namespace cloud_screen_openers;

class CloudScreenWalk : public CloudWalkWorld {};

TEST_F(CloudScreenWalk, EveryScreenOfTheSignedInAccountOpensFromItsButtonAgainstFakeCloud) {
    signInWalkUser();
    ShellHost host(1280, 800);
    MyApp* shell = host.shell();
    ASSERT_TRUE(waitUntil([&] { return shell->currentPage()->objectName() == ScreenRoutes::kDeviceWorkspaceV; }, 10s));
    ExpectUnopenable unopenable;
    QStringList reached;
    const QList<CloudOpener> rows = openers();
    for (const CloudOpener& row : rows) {
        SCOPED_TRACE(row.screen.toStdString());
        const bool came = openOn(shell, row);
        EXPECT_TRUE(came) << "on top: " << topScreenName(shell).toStdString();
        if (came) {
            reached.append(row.screen + QStringLiteral(" <- ") + QString::fromLatin1(row.takenFrom));
            // What the opener handed: the desk's request, the account's invite.
            if (auto* ticket = qobject_cast<SupportTicketV*>(ShellHost::topScreenOf(shell))) {
                EXPECT_EQ(ticket->ticketId(), kTicket);
            }
            if (auto* invites = qobject_cast<DeviceInvitesV*>(ShellHost::topScreenOf(shell))) {
                EXPECT_TRUE(waitUntil([&] { return !invites->findChildren<QWidget*>(QStringLiteral("invite-card")).isEmpty(); }, 5s));
            }
        }
        closeOn(shell, row);
        EXPECT_TRUE(waitUntil([&] { return Auth::I().currentUser() && Auth::I().currentUser()->uid == QStringLiteral("u-1"); }, 10s));
    }
    EXPECT_EQ(reached.size(), rows.size());
    EXPECT_TRUE(unopenable.messages.isEmpty()) << unopenable.messages.join(QStringLiteral("; ")).toStdString();
    std::printf("screens reached against FakeCloud:\n  %s\n", reached.join(QStringLiteral("\n  ")).toLocal8Bit().constData());
}

}  // namespace detail_cloud_screen_walk_test
