// The sharing screen against FakeCloud's stateful members: sharing by a phone typed locally, the
// blank and dismissed phone, withdraw and remove asking first, and the transfer's outcomes.

#include "sharing_world.h"

#include "l10n/app_localizations.h"
#include "views/sharing/device_invites_v.h"
#include "views/sharing/share_with_v.h"

#include <QToolButton>

namespace detail_share_with_test {

using namespace sharing_world;

// Drives the sharing page of one module through its buttons and dialogs, and compares what it
// sends, shows and closes. The fixture's tests sign in, open the page with open(), which waits out
// the first load, then answer its dialogs. Requests are read back from the cloud's record, which
// grows through a test, so some checks use the last call or a difference in counts. A failure is
// armed for the next call of one method, so the place where it is armed decides which request it
// hits. The last test needs no cloud and calls the text functions directly.
class ShareWith : public SharingWorld {
protected:
    // A load that never ends is recorded as a failure, but the page is still returned, so the
    // caller goes on with a page that may be busy.
    ShareWithV* open(SharingHost& host) {
        auto* page = host.hold(new ShareWithV(kMid));
        EXPECT_TRUE(waitUntil([page] { return !page->busy(); }));
        return page;
    }
    QList<Json> calls(const char* method) { return cloud_.rpc().receivedParams(method); }
    // A row without a subtitle label gives "-", which keeps it apart from a label with empty text
    // and keeps the list in step with the rows.
    static QStringList subtitles(ShareWithV* page) {
        QStringList texts;
        for (ShareMemberRow* row : page->memberRows())
            texts.append(row->subtitleLabel() ? row->subtitleLabel()->text() : QStringLiteral("-"));
        return texts;
    }
};

// The phone is typed as 09121234567 while the account is kept as +989121234567, so the name Reza
// in the row shows that the two were matched.
TEST_F(ShareWith, APhoneTypedLocallyFindsTheInviteKeptInternationallyAndSaysInviteSent) {
    signIn();
    SharingHost host(800, 700);
    ShareWithV* page = open(host);
    EXPECT_TRUE(page->memberRows().isEmpty());  // the owner is never listed
    ASSERT_TRUE(page->shareButton());

    page->shareButton()->click();
    TextDialog* dialog = waitDialog<TextDialog>(host);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->field()->text(), "09");
    EXPECT_EQ(dialog->field()->layoutDirection(), Qt::LeftToRight);
    dialog->field()->setText(QStringLiteral("   "));
    dialog->submit();  // a blank phone is no answer: the dialog stays and nothing is sent
    EXPECT_EQ(host.dialog<TextDialog>(), dialog);
    dialog->field()->setText(kTypedB);
    dialog->submit();

    InfoDialog* info = waitDialog<InfoDialog>(host);
    ASSERT_TRUE(info);
    const QString text = textsOf(info);
    EXPECT_TRUE(text.contains(QStringLiteral("Invite sent to ")) && text.contains(kTypedB)) << text.toStdString();
    // The restart text belongs to a phone that is added at once, so its absence tells an invite
    // from a finished share.
    EXPECT_FALSE(text.contains(QStringLiteral("Restart the module")));
    EXPECT_TRUE(page->busy() == false);
    // Comparing the whole list also proves that the blank submit sent nothing, and that the phone
    // leaves the page as typed.
    EXPECT_EQ(calls("module.share_with_user"), QList<Json>({Json::object({{"mid", "M-1"}, {"phone", kTypedB}})}));
    // The new row is expected while the info dialog is still open, so the list may not wait for
    // the user's answer.
    EXPECT_EQ(subtitles(page), QStringList({"Reza · Waiting for acceptance"}));
    EXPECT_TRUE(page->memberRows()[0]->findChild<QLabel*>(QStringLiteral("share-pending-mark")));
    // Answered before the next share, because waitDialog takes any InfoDialog the host has open
    // and could hand back this one.
    info->confirmButton()->click();

    // A phone the cloud does not know is added at once: the restart text.
    page->shareButton()->click();
    typePhone(host, QStringLiteral("09350000000"));
    info = waitDialog<InfoDialog>(host);
    ASSERT_TRUE(info && info != nullptr);
    EXPECT_TRUE(textsOf(info).contains(QStringLiteral("Module successfully shared. Restart the module to apply changes.")));
    EXPECT_EQ(subtitles(page), QStringList({"Reza · Waiting for acceptance", "-"}));
}

TEST_F(ShareWith, ADismissedPhoneDialogSendsNothingAndNeverShowsTheOverlay) {
    signIn();
    SharingHost host(800, 700);
    ShareWithV* page = open(host);
    page->shareButton()->click();
    ASSERT_TRUE(waitDialog<TextDialog>(host));
    // Waiting for the user is not busy: the overlay would otherwise lie over the page while the
    // dialog is open.
    EXPECT_FALSE(page->busy());
    ModalFrame::dismissTop(&host);
    ::settle(20ms);
    EXPECT_FALSE(page->busy());
    EXPECT_TRUE(calls("module.share_with_user").isEmpty());
}

TEST_F(ShareWith, WithdrawAndRemoveAskFirstAndOnlyAYesSends) {
    signIn();
    runTask(RPC_Remote_Service::I().v1_module_share_with_user(kMid, kTypedB), 10s);            // Reza, waiting
    // The cloud has no user with this number, so it becomes a member at once, while Reza's invite
    // waits. Both exist before the page opens, so its first load lists them as rows 0 and 1.
    runTask(RPC_Remote_Service::I().v1_module_share_with_user(kMid, QStringLiteral("+15557770000")), 10s);  // a member
    SharingHost host(800, 700);
    ShareWithV* page = open(host);
    ASSERT_EQ(page->memberRows().size(), 2);
    EXPECT_EQ(page->memberRows()[0]->removeButton()->toolTip(), "Withdraw invite");
    EXPECT_TRUE(page->memberRows()[1]->removeButton()->toolTip().isEmpty());

    struct Case {
        int row;
        QString question;
    };
    // Row 1 goes first so that row 0 keeps its index after the reload. The other way round, the
    // member would move up to row 0 and index 1 would be out of range.
    for (const Case& c : {Case{1, QStringLiteral("Are you sure you want to remove access for ")}, Case{0, QStringLiteral("Withdraw the invite to ")}}) {
        // Copied before the click, since the row is gone from the list once the removal has been
        // reloaded.
        const QString phone = page->memberRows()[c.row]->member().phone;
        page->memberRows()[c.row]->removeButton()->click();
        ConfirmationDialog* ask = waitDialog<ConfirmationDialog>(host);
        ASSERT_TRUE(ask);
        // The phone stands between U+2066 and U+2069, a left-to-right isolate that keeps the plus
        // sign and digits in order inside a right-to-left sentence.
        EXPECT_TRUE(textsOf(ask).contains(c.question + QChar(0x2066) + phone + QChar(0x2069) + QLatin1Char('?'))) << textsOf(ask).toStdString();
        ask->cancelButton()->click();
        ::settle(20ms);
        // On the first pass nothing may have been sent. On the second the record already holds the
        // removal of row 1, so only a call with this row's phone would be wrong.
        EXPECT_TRUE(calls("module.remove_user").isEmpty() || calls("module.remove_user").last()["phone"] != phone.toStdString());
        page->memberRows()[c.row]->removeButton()->click();
        confirm(host, true);
        // The request is recorded before the page has finished with it, so the wait also needs the
        // page idle before the next pass reads its rows.
        ASSERT_TRUE(waitUntil([&] { return !calls("module.remove_user").isEmpty() && calls("module.remove_user").last()["phone"] == phone.toStdString() && !page->busy(); }));
        ::settle(20ms);
    }
    // Two questions were cancelled and two confirmed, so a third call would mean that a cancel had
    // sent something.
    EXPECT_EQ(calls("module.remove_user").size(), 2);
    EXPECT_TRUE(page->memberRows().isEmpty());  // reloaded after each

    // A refused removal shows the cloud's text and still reloads.
    runTask(RPC_Remote_Service::I().v1_module_share_with_user(kMid, kTypedB), 10s);
    // The share above was made past the page, so a new page is opened to load the row it needs.
    page = open(host);
    // Armed for the removal alone, so the reload that follows still succeeds and can show the
    // member kept.
    cloud_.sharing().failNext(QStringLiteral("module.remove_user"), 500, QStringLiteral("Try later"));
    const qsizetype loads = calls("module.get_users").size();
    page->memberRows()[0]->removeButton()->click();
    confirm(host, true);
    ASSERT_TRUE(waitUntil([&] { return calls("module.get_users").size() == loads + 1 && !page->busy(); }));
    EXPECT_TRUE(notices_.texts().contains(QStringLiteral("Try later"))) << notices_.texts().join('|').toStdString();
    EXPECT_EQ(page->memberRows().size(), 1);
}

// The transfer, one row per outcome: whether "Ownership transferred." closes the screen, the offer
// text, or "Transfer requested; reopen Sharing to check.".
TEST_F(ShareWith, TransferOutcomes) {
    struct Case {
        const char* name;
        std::function<void(FakeCloud&)> arrange;
        QString dialog;  // empty: none
        bool closes;
    };
    // A reply that names no owner. The page can't tell from it who holds the device, so the reload
    // has to decide.
    const Json noOwner = Json::object({{"params", Json::object()}});
    const QList<Case> cases = {
        {"ownerId of another user", [](FakeCloud& c) { c.sharing().setImmediateTransfers(true); }, QStringLiteral("Ownership transferred."), true},
        {"ownerId of the signed-in user, an offer listed", [](FakeCloud&) {},
         QStringLiteral("Ownership offer sent to \u2066") + kTypedB + QStringLiteral("\u2069. The device stays yours until they accept it in the app."), false},
        {"no ownerId, reload refused for access",
         [noOwner](FakeCloud& c) {
             c.rpcMethods().setReply(QStringLiteral("module.transfer_ownership"), noOwner);
             // Being refused access to the module's users is taken as the sign that the device now
             // belongs to someone else, so the page closes as after a plain transfer.
             c.sharing().failNext(QStringLiteral("module.get_users"), 403, QStringLiteral("Access to this module is not allowed"));
         },
         QStringLiteral("Ownership transferred."), true},
        {"no ownerId, reload failing otherwise",
         [noOwner](FakeCloud& c) {
             c.rpcMethods().setReply(QStringLiteral("module.transfer_ownership"), noOwner);
             // An error of another kind says nothing about the owner, so the page stays open and
             // asks the user to look again.
             c.sharing().failNext(QStringLiteral("module.get_users"), 500, QStringLiteral("Internal error"));
         },
         QStringLiteral("Transfer requested; reopen Sharing to check."), false},
        {"no ownerId, reload fine, no offer",
         [noOwner](FakeCloud& c) { c.rpcMethods().setReply(QStringLiteral("module.transfer_ownership"), noOwner); }, QString(), false},
    };
    signIn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case with "M-1" owned by u-1 again, since the first case gives it away. The
        // transfer mode and the fixed reply are put back for the same reason.
        cloud_.sharing().addModule({kMid, QStringLiteral("Pump house"), QStringLiteral("u-1"), std::nullopt, {}});
        cloud_.sharing().setImmediateTransfers(false);
        cloud_.rpcMethods().reset(QStringLiteral("module.transfer_ownership"));
        notices_.shown.clear();
        SharingHost host(800, 700);
        ShareWithV* page = open(host);
        // Runs after the page has loaded; earlier, the armed module.get_users failure would hit
        // the first load instead of the reload after the transfer.
        c.arrange(cloud_);
        page->transferButton()->click();
        ConfirmationDialog* ask = waitDialog<ConfirmationDialog>(host);
        ASSERT_TRUE(ask);
        EXPECT_TRUE(textsOf(ask).contains(QStringLiteral("After transfer, only the new owner can access this device. Are you sure?")));
        ask->confirmButton()->click();
        typePhone(host, kTypedB);
        if (c.dialog.isEmpty()) {
            ASSERT_TRUE(waitUntil([&] { return !cloud_.rpc().receivedParams("module.transfer_ownership").isEmpty() && !page->busy(); }));
            ::settle(50ms);
            // Nothing appears to wait for in this case, so the absence is checked only after a
            // pause in which a late dialog could still open.
            EXPECT_EQ(host.dialog<InfoDialog>(), nullptr);
        } else {
            InfoDialog* info = waitDialog<InfoDialog>(host);
            ASSERT_TRUE(info);
            EXPECT_TRUE(textsOf(info).contains(c.dialog)) << textsOf(info).toStdString();
            EXPECT_FALSE(page->busy());
            // Confirmed before host.closed is read, so that a close which waits for the user's
            // answer is counted too.
            info->confirmButton()->click();
            ::settle(20ms);
        }
        // SharingHost only records the request to close.
        EXPECT_EQ(host.closed.contains(page), c.closes);
        EXPECT_TRUE(notices_.texts().isEmpty()) << notices_.texts().join('|').toStdString();  // the reload reports nothing
        EXPECT_EQ(cloud_.rpc().receivedParams("module.transfer_ownership").last(), Json::object({{"mid", "M-1"}, {"phone", kTypedB}}));
    }
}

TEST_F(ShareWith, AFailedFirstLoadLeavesAnEmptyPageForGood) {
    signIn();
    cloud_.sharing().failNext(QStringLiteral("module.get_users"), 500, QStringLiteral("Internal error"));
    SharingHost host(800, 700);
    // Returns although the load fails, because open() waits for the page to stop being busy, not
    // for a list.
    ShareWithV* page = open(host);
    EXPECT_FALSE(page->listAvailable());
    // Without a list the buttons are not built at all, so code that uses them has to check for
    // null.
    EXPECT_EQ(page->shareButton(), nullptr);
    EXPECT_EQ(page->transferButton(), nullptr);
    EXPECT_TRUE(notices_.texts().contains(QStringLiteral("Internal error")));
}

TEST(SharingSubtitles, ANameInsertedAmongTranslatedWordsIsIsolatedWhereTheAppReadsRightToLeft) {
    DeviceMemberM waiting;
    waiting.id = QStringLiteral("m1");
    waiting.phone = QStringLiteral("+989121234567");
    waiting.name = QStringLiteral("Reza 2");
    waiting.pending = true;
    DeviceInviteM offer;
    offer.id = QStringLiteral("i1");
    offer.mid = QStringLiteral("M-1");
    offer.invitedByName = QStringLiteral("Sara K2");
    DeviceInviteM ownership = offer;
    ownership.role = QStringLiteral("owner");
    // U+2068 opens an isolate that takes its direction from the name itself and U+2069 ends it, so
    // a Latin name is not reordered with the Persian or Arabic words around it.
    const QString fsi(QChar(0x2068)), pdi(QChar(0x2069));
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("fa"), QStringLiteral("ar")}) {
        SCOPED_TRACE(language.toStdString());
        installAppLanguage(language);
        const bool rtl = language != QLatin1String("en");
        const QString reza = rtl ? fsi + QStringLiteral("Reza 2") + pdi : QStringLiteral("Reza 2");
        const QString sara = rtl ? fsi + QStringLiteral("Sara K2") + pdi : QStringLiteral("Sara K2");
        // A missing subtitle turns into an empty string, which fails the check instead of reading
        // an empty optional.
        EXPECT_TRUE(ShareWithV::_subtitle(waiting).value_or(QString()).startsWith(reza + QStringLiteral(" · ")));
        for (const DeviceInviteM& invite : {offer, ownership}) {
            const QString from = InviteCard::_from(invite);
            EXPECT_TRUE(from.contains(sara)) << from.toStdString();
            EXPECT_EQ(from.count(QStringLiteral("Sara K2")), 1);
        }
    }
    // The language holds for the whole process, and other tests compare English texts.
    installAppLanguage(QStringLiteral("en"));
}

}  // namespace detail_share_with_test
