// Pictures for people to look at: the inbox (unread and read cards, the footer) 400 and 1280 wide, the
// sharing screen (a member and two waiting invites), the invites screen (an ownership offer with its
// balance and a member invite) and the home's invites card, in English and Persian, light and dark.
// They are written beside the test program, in "sharing_grabs".

#include "sharing_world.h"
#include "picture_dir.h"

#include "l10n/app_localizations.h"
#include "theme/app_theme.h"
#include "views/notification/notifications_v.h"
#include "views/sharing/device_invites_card.h"
#include "views/sharing/device_invites_v.h"
#include "views/sharing/share_with_v.h"

#include <QDateTime>
#include <QDir>
#include <QScrollArea>
#include <QScrollBar>

namespace detail_sharing_grabs_test {

using namespace sharing_world;

// Fills the cloud once with members, invites and inbox items, then draws the screens in each
// pairing of two languages and two looks. Every pairing opens the sharing page as A, signs in as B
// for the inbox, the invites and the card, and returns to A for the next one. That gives seven
// pictures a pairing, 28 in all. Each screen lives in a host of its own inside a block, so it is
// gone before the account or the look changes.
class SharingGrabs : public SharingWorld {
protected:
    // Language, default locale and theme belong to the process, so they are put back here even
    // when the test stops early at a failed assertion.
    void TearDown() override {
        installAppLanguage(QStringLiteral("en"));
        QLocale::setDefault(QLocale(QStringLiteral("en")));
        AppTheme::apply(ThemeMode::light);
        SharingWorld::TearDown();
    }
    // The pauses let layout and loading come to rest before the picture is taken. A failed ASSERT
    // leaves only this function, so the test goes on to the remaining pictures.
    static void save(QWidget* window, const QString& name, const QList<const QWidget*>& shows) {
        for (int i = 0; i < 3; ++i) ::settle(60ms);
        ASSERT_TRUE(savePicture(*window, QStringLiteral("sharing_grabs/") + name, shows));
    }
};

TEST_F(SharingGrabs, InboxSharingInvitesAndTheCardInEnglishAndPersianLightAndDark) {
    ASSERT_TRUE(QDir().mkpath(folder_));
    // Has to come before inbox() and invites() are used, as they look the services up in the
    // registry.
    startAccountServices();
    signIn();
    runTask(RPC_Remote_Service::I().v1_module_share_with_user(kMid, kTypedB), 10s);
    runTask(RPC_Remote_Service::I().v1_module_share_with_user(kMid, QStringLiteral("+15557770000")), 10s);
    cloud_.sharing().addUser(QStringLiteral("u-c"), QStringLiteral("+15558880000"), QStringLiteral("Mina"));
    // Only an offer, since immediate transfers are not switched on: A keeps "M-1" and can still
    // open its sharing page below.
    runTask(RPC_Remote_Service::I().v1_module_transfer_ownership(kMid, QStringLiteral("+15558880000")), 10s);
    // B gets a member invite to "M-1" and an ownership offer of "M-3", which has a balance.
    cloud_.sharing().addModule({QStringLiteral("M-3"), QStringLiteral("Front gate"), QStringLiteral("u-1"), 90000.0, {}});
    runTask(RPC_Remote_Service::I().v1_module_transfer_ownership(QStringLiteral("M-3"), kTypedB), 10s);
    // Older items first: each added item goes on top.
    for (int i = 0; i < 30; ++i) {
        // Thirty read items below the six newer ones make the inbox long enough to scroll and to
        // need its "Load more" footer.
        Json older = Json::object({{"nid", QStringLiteral("o%1").arg(i)}, {"sourceKind", "admin"}, {"category", "device"},
                                   {"title", "Older"}, {"body", "Older"}, {"createdAt", "2025-10-01T00:00:00Z"}, {"readAt", "2025-10-02T00:00:00Z"}});
        cloud_.sharing().addInboxItem(QStringLiteral("u-b"), older);
    }
    for (int i = 5; i >= 0; --i) {  // the newest last: the cloud lists the newest first
        Json item = Json::object();
        item["nid"] = QStringLiteral("g%1").arg(i);
        item["sourceKind"] = "admin";
        // The same index picks category and title, so both lists must keep six entries in matching
        // order: g0 is the offline pump house, g5 the low tank.
        item["category"] = QStringList({"device", "support", "account", "marketing", "system", "device"})[i];
        item["title"] = QStringList({"Pump house went offline", "Your support request was answered", "New sign-in on Windows",
                                     "Spring offers", "Scheduled maintenance", "Tank level low"})[i];
        item["body"] = "Tap to see the details. This text is long enough to wrap onto a second line on a phone.";
        // Ages run from 1 hour for g0 to 36 hours for g5, counted from the test's clock.
        item["createdAt"] = (clock_.now() - std::chrono::hours(i * 7 + 1)).toIsoUtc();
        // Odd items are read and even ones unread, so g0, g2 and g4 show the unread look.
        item["readAt"] = i % 2 ? Json("2025-12-31T00:00:00Z") : Json();
        cloud_.sharing().addInboxItem(QStringLiteral("u-b"), item);
    }
    signIn();
    for (const char* code : {"en", "fa"}) {
        const QString language = QString::fromLatin1(code);
        installAppLanguage(language);
        // Translated texts follow the installed language, but numbers and dates formatted through
        // a default QLocale follow this setting, so both have to change together.
        QLocale::setDefault(QLocale(language));
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            AppTheme::apply(mode);
            const QString tag = language + (mode == ThemeMode::dark ? QStringLiteral("-dark") : QStringLiteral("-light"));
            const Qt::LayoutDirection direction = language == u"fa" ? Qt::RightToLeft : Qt::LeftToRight;
            {
                SharingHost host(420, 760);
                host.setLayoutDirection(direction);
                auto* page = host.hold(new ShareWithV(kMid));
                ASSERT_TRUE(waitUntil([page] { return !page->busy(); }));
                save(&host, QStringLiteral("sharing-") + tag, {page, pageTitle(page)});
            }
            signInB();
            // The inbox and the invites must have arrived for B before a page is drawn, or the
            // picture would show a loading or empty state.
            ASSERT_TRUE(waitUntil([this] { return inboxIdle() && !inbox().items().isEmpty() && !invites().refreshing(); }));
            for (const int width : {400, 1280}) {
                SharingHost host(width, 760);
                host.setLayoutDirection(direction);
                auto* inboxPage = host.hold(new NotificationsV);
                const QString sized = tag + QStringLiteral("-") + QString::number(width);
                save(&host, QStringLiteral("inbox-") + sized, {inboxPage, pageTitle(inboxPage)});
                // The end of the first page: the "Load more" footer.
                QScrollBar* bar = inboxPage->list()->verticalScrollBar();
                // The maximum stays 0 until the rows are laid out and overflow the view, and
                // scrolling before that would go nowhere.
                ASSERT_TRUE(waitUntil([bar] { return bar->maximum() > 0; }));  // a long page scrolls
                for (int i = 0; i < 3; ++i) {
                    ::settle(30ms);
                    // Repeated because the range can grow while more rows are laid out, which
                    // would leave a single jump short of the end.
                    bar->setValue(bar->maximum());
                }
                save(&host, QStringLiteral("inbox-end-") + sized, {inboxPage, pageTitle(inboxPage)});
            }
            {
                SharingHost host(420, 760);
                host.setLayoutDirection(direction);
                auto* screen = host.hold(new DeviceInvitesV);
                ASSERT_TRUE(waitUntil([this] { return !invites().refreshing() && !invites().invites().isEmpty(); }));
                save(&host, QStringLiteral("invites-") + tag, {screen, pageTitle(screen)});
            }
            {
                SharingHost host(420, 120);
                host.setLayoutDirection(direction);
                // The card is given just the number of B's invites, here two: membership of "M-1"
                // and ownership of "M-3".
                auto* screen = host.hold(new DeviceInvitesCard(int(invites().invites().size())));
                save(&host, QStringLiteral("invites-card-") + tag, {screen});
            }
            // The next pass begins with the sharing page of "M-1", which belongs to A, not B.
            signIn();
        }
    }
}

}  // namespace detail_sharing_grabs_test
