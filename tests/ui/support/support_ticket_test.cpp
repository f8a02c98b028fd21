// The conversation against FakeCloud's desk: read marks, the reply key across a failure, status and
// withdrawal keys and revisions, snapshots (the dialog's choices, an identical resend, 409, a capture
// given up when the user or the server changes), attachment bytes once per screen, an oversize
// download, the solved bar by window width, a heavy conversation built as it comes into view, and
// busy and width changed in place.

#include "support_world.h"

#include "dialogs/d_confirmation.h"
#include "platform/preference_store.h"
#include "services/support/support_attachments.h"
#include "views/support/support_snapshot_dialog.h"
#include "views/support/support_ticket_v.h"
#include "wids/app_button.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>

#include <gtest/gtest.h>

namespace detail_support_ticket_test {

using namespace support_world;

// The tests call the page's own tasks or press its widgets, then compare three things: the
// parameters the desk received, the notices shown and the page's state. A host can hold several
// pages at once, as the read-mark test does.
class SupportConversation : public SupportWorld {
protected:
    // The page counts as open once its first load is over. The short settle after that lets work
    // queued by the load run before a test looks at the page.
    SupportTicketV* open(PageHost& host, const QString& id = QStringLiteral("t-1")) {
        auto* page = host.hold(new SupportTicketV(id));
        EXPECT_TRUE(waitUntil([page] { return !page->isLoading(); }));
        settle(20ms);
        return page;
    }
    // Starts `task` and waits until the snapshot dialog shows.
    SupportSnapshotDialog* dialogAfter(PageHost& host, Task<> task) {
        // The task cannot finish before the dialog is answered, so waiting for its end here would
        // only run out of time. If no dialog shows, the result is null, so callers check it before
        // use.
        detach(std::move(task), "test snapshot");
        EXPECT_TRUE(waitUntil([&host] { return host.dialog<SupportSnapshotDialog>() != nullptr; }, 10s));
        return host.dialog<SupportSnapshotDialog>();
    }
    // Parsed bodies of the snapshot uploads, refused ones included. Tests that need byte equality
    // read uploads() instead.
    QList<Json> snapshots() { return uploadsOf(FakeCloudSupport::kSnapshots); }
    // Counts how often a ticket was loaded from the desk, which lets a test tell whether a reload
    // came before or after something else.
    qsizetype gets() { return params("support.tickets.get").size(); }
};

// A real picture that can be decoded, in contrast to the filler bytes that the attachment test
// serves under another image's name.
QByteArray png() {
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer must be open for writing before the image is saved into it, or `bytes` stays
    // empty.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}  // namespace detail_support_ticket_test

using namespace detail_support_ticket_test;

// A read mark goes out only if the last message's sequence is beyond the last one read: 3 against
// 3 sends none, a ticket without messages sends none, and the ticket with four messages sends 4.
TEST_F(SupportConversation, MarksReadOnlyWhenSomethingIsNew) {
    Json seen = FakeCloudSupport::sampleTicket("seen", "open", "none", 3);
    seen["lastReadMessageSequence"] = 3;
    cloud_.support().addTicket(seen);
    cloud_.support().addTicket(FakeCloudSupport::sampleTicket("empty", "open", "none", 0));
    cloud_.support().addTicket(FakeCloudSupport::sampleTicket("fresh", "open", "none", 4));
    PageHost host(1000, 800);
    open(host, QStringLiteral("seen"));
    open(host, QStringLiteral("empty"));
    // Checked before the third page opens, so a mark sent by either of the first two cannot be
    // taken for the third's.
    EXPECT_TRUE(params("support.tickets.read").isEmpty());
    open(host, QStringLiteral("fresh"));
    // The mark is not part of what open() waits for, so it is awaited separately.
    ASSERT_TRUE(waitUntil([&] { return params("support.tickets.read").size() == 1; }));
    const Json read = params("support.tickets.read")[0];
    EXPECT_EQ(read["messageSequence"], 4);
    EXPECT_TRUE(textOf(read, "idempotencyKey").startsWith(QStringLiteral("vxnx-read-")));
}

// The key stands for one reply that has not yet been accepted. A failed try keeps it even if the
// text is changed; an accepted reply drops it, and the next reply gets another.
TEST_F(SupportConversation, TheReplyKeyOutlivesAFailureAndIsRenewedAfterASuccess) {
    cloud_.support().addTicket(FakeCloudSupport::sampleTicket("t-1"));
    PageHost host(1000, 800);
    SupportTicketV* page = open(host);
    // Spaces alone do not count as a reply, so the button stays off.
    page->editor()->setPlainText(QStringLiteral("   "));
    EXPECT_FALSE(page->sendButton()->isEnabled());

    // Only the next reply call fails; the one after it reaches the desk normally.
    cloud_.support().failNext(QStringLiteral("support.tickets.reply"), 500, QStringLiteral("Try later"));
    page->editor()->setPlainText(QStringLiteral("First try"));
    EXPECT_TRUE(page->sendButton()->isEnabled());
    runTask(page->_sendReply(), 10s);
    EXPECT_EQ(notices_.texts().last(), QStringLiteral("Try later"));
    // The text is cleared only after a success, so a failure loses nothing the user has typed.
    EXPECT_EQ(page->editor()->toPlainText(), QStringLiteral("First try"));
    // Stops the test here if there is no key, as the next line reads the optional's value.
    ASSERT_TRUE(page->replyKey());
    const QString key = *page->replyKey();

    page->editor()->setPlainText(QStringLiteral("Second try"));
    // Ctrl+Enter sends; the reload follows.
    QTest::keyClick(page->editor(), Qt::Key_Return, Qt::ControlModifier);
    // The second call is counted as soon as it is made, while the page is still busy with it and
    // the reload. Both conditions are needed before the revision, the text and the messages can be
    // checked.
    ASSERT_TRUE(waitUntil([&] { return params("support.tickets.reply").size() == 2 && !page->isBusy(); }, 10s));
    const QList<Json> replies = params("support.tickets.reply");
    EXPECT_EQ(textOf(replies[0], "idempotencyKey"), key);
    EXPECT_EQ(textOf(replies[1], "idempotencyKey"), key);
    EXPECT_EQ(textOf(replies[1], "body"), QStringLiteral("Second try"));
    // The failed try changed nothing at the desk, so the revision is still the loaded one. The
    // accepted reply raises it to 4, which the third reply below must send.
    EXPECT_EQ(replies[1]["expectedRevision"], 3);
    EXPECT_EQ(page->replyKey(), std::nullopt);
    EXPECT_TRUE(page->editor()->toPlainText().isEmpty());
    // The sample ticket starts with two messages; the accepted reply is the third, and it is seen
    // here only because the page has reloaded.
    EXPECT_EQ(page->detail()->messages.size(), 3);

    // A plain Enter only adds a line.
    QTest::keyClick(page->editor(), Qt::Key_A);
    // The editor was emptied by the success, so it now holds just the typed letter and the new
    // line.
    QTest::keyClick(page->editor(), Qt::Key_Return);
    EXPECT_EQ(page->editor()->toPlainText(), QStringLiteral("a\n"));
    page->editor()->setPlainText(QStringLiteral("Third"));
    runTask(page->_sendReply(), 10s);
    ASSERT_EQ(params("support.tickets.reply").size(), 3);
    EXPECT_NE(textOf(params("support.tickets.reply")[2], "idempotencyKey"), key);
    EXPECT_EQ(params("support.tickets.reply")[2]["expectedRevision"], 4);
}

// The revision goes from 7 to 8 behind the page's back and to 9 by resolving. Each call must carry
// the revision that the page has loaded, so that the desk can refuse a change based on an old
// view.
TEST_F(SupportConversation, StatusAndWithdrawalTakeFreshKeysAndTheShownRevisionAndWithdrawalAsksFirst) {
    cloud_.support().addTicket(FakeCloudSupport::sampleTicket("t-1", "open", "none", 2, 7));
    PageHost host(1000, 800);
    SupportTicketV* page = open(host);
    // A stale revision is refused (409) and the ticket stays as it was.
    cloud_.support().detail(QStringLiteral("t-1"))["ticket"]["revision"] = 8;
    runTask(page->_changeStatus(QStringLiteral("resolve")), 10s);
    // The page still shows 7 while the desk is at 8. Sending the shown number is what makes the
    // desk answer 409.
    EXPECT_EQ(params("support.tickets.status")[0]["expectedRevision"], 7);
    EXPECT_EQ(notices_.texts().last(), QStringLiteral("The request changed meanwhile"));
    // Loads revision 8 into the page; without it the second try would be refused like the first.
    runTask(page->_load(), 10s);
    runTask(page->_changeStatus(QStringLiteral("resolve")), 10s);
    const QList<Json> statuses = params("support.tickets.status");
    ASSERT_EQ(statuses.size(), 2);
    EXPECT_EQ(statuses[1]["expectedRevision"], 8);
    // A new try is a new action with a key of its own, unlike a reply, which keeps its key after a
    // failure.
    EXPECT_NE(textOf(statuses[0], "idempotencyKey"), textOf(statuses[1], "idempotencyKey"));
    EXPECT_TRUE(textOf(statuses[1], "idempotencyKey").startsWith(QStringLiteral("vxnx-status-")));
    EXPECT_EQ(page->detail()->ticket.status, QStringLiteral("resolved"));
    // A resolved ticket offers reopening in place of solving, so one button must exist and the
    // other must be gone.
    ASSERT_NE(page->reopenButton(), nullptr);
    EXPECT_EQ(page->headerSolveButton(), nullptr);
    EXPECT_NE(page->findChild<QWidget*>(QStringLiteral("support-reopen-note")), nullptr);

    // Only the customer's own message has a delete button; deleting asks first.
    ASSERT_TRUE(waitUntil([page] { return page->bubbles().size() == 2; }));
    const QList<SupportMessageBubble*> bubbles = page->bubbles();
    EXPECT_NE(bubbles[0]->deleteButton(), nullptr);
    EXPECT_EQ(bubbles[1]->deleteButton(), nullptr);
    bool done = false;
    // The lambda takes everything as parameters and captures nothing. Parameters are copied into
    // the coroutine's own frame, while captures would live in the temporary lambda object and be
    // gone when the coroutine resumes.
    detach([](SupportTicketV* p, SupportMessage m, bool* flag) -> Task<> {
        co_await p->_withdrawMessage(m);
        *flag = true;
    }(page, page->detail()->messages[0], &done), "test withdraw");
    ASSERT_TRUE(waitUntil([&] { return host.dialog<ConfirmationDialog>() != nullptr; }));
    // The question is on screen and nothing has been sent: the call must wait for the answer.
    EXPECT_TRUE(params("support.tickets.messages.withdraw").isEmpty());
    host.dialog<ConfirmationDialog>()->confirmButton()->click();
    // The flag is set when _withdrawMessage() has returned. The message count is checked right
    // after it, so the reload has to be part of that task.
    ASSERT_TRUE(waitUntil([&] { return done; }, 10s));
    const QList<Json> withdrawals = params("support.tickets.messages.withdraw");
    ASSERT_EQ(withdrawals.size(), 1);
    EXPECT_EQ(withdrawals[0]["messageId"], 1);
    // Resolving raised the desk's revision from 8 to 9, and the page took that over by itself,
    // with no _load() from the test.
    EXPECT_EQ(withdrawals[0]["expectedRevision"], 9);
    EXPECT_TRUE(textOf(withdrawals[0], "idempotencyKey").startsWith(QStringLiteral("vxnx-withdraw-")));
    EXPECT_EQ(page->detail()->messages.size(), 1);
}

// An upload that failed may still have arrived, so the page holds on to the finished body. The
// next send repeats it with the same key and capture, and asks nothing again.
TEST_F(SupportConversation, ASnapshotCarriesTheDialogsChoicesAndAFailedOneIsResentIdenticallyWithoutTheDialog) {
    cloud_.support().addTicket(FakeCloudSupport::sampleTicket("t-1"));
    PageHost host(1000, 800);
    SupportTicketV* page = open(host);
    cloud_.support().failUploads(FakeCloudSupport::kSnapshots, {500});
    SupportSnapshotDialog* dialog = dialogAfter(host, page->_sendRequestedSnapshot());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->chosenMid(), QStringLiteral("AB12"));  // the ticket's module, not among the options
    // The signal is emitted by hand because a combo box sends it only for a user's pick. The
    // choice must replace the preselected AB12 in the body.
    emit dialog->deviceList()->activated(dialog->deviceList()->findData(QStringLiteral("M-2")));
    // The first status in the list is the one sent as "still_happening", checked below.
    dialog->statusList()->setCurrentIndex(0);
    dialog->consentTile()->checkBox()->setChecked(true);
    dialog->sendButton()->click();
    // The upload is recorded before the page has dealt with the answer, so the wait also covers
    // the end of busy.
    ASSERT_TRUE(waitUntil([&] { return snapshots().size() == 1 && !page->isBusy(); }, 15s));
    EXPECT_TRUE(page->holdsSnapshot());
    // isVisibleTo() asks whether the widget would show within the page, whatever the state of the
    // windows around it.
    EXPECT_TRUE(page->findChild<QWidget*>(QStringLiteral("support-unconfirmed-upload"))->isVisibleTo(page));
    EXPECT_EQ(notices_.texts().last(), QStringLiteral("Upload failed"));
    const Json first = snapshots()[0];
    EXPECT_EQ(textOf(first, "ticketId"), QStringLiteral("t-1"));
    // The ticket has no pending request, so the snapshot is identified by a capture id of its own.
    // Its 36 characters are the length of a UUID written with hyphens and without braces.
    EXPECT_FALSE(first.contains("requestId"));
    EXPECT_EQ(textOf(first, "captureId").size(), 36);
    EXPECT_TRUE(textOf(first, "idempotencyKey").startsWith(QStringLiteral("vxnx-snapshot-")));
    EXPECT_EQ(textOf(first["clientSnapshot"], "selectedModuleId"), QStringLiteral("M-2"));
    EXPECT_EQ(first["clientSnapshot"]["captureContext"]["customerReportedStatus"], "still_happening");

    // This can be awaited directly, unlike the first send: with a held snapshot no dialog opens,
    // so nothing waits for the user.
    runTask(page->_sendRequestedSnapshot(), 15s);
    EXPECT_EQ(host.dialog<SupportSnapshotDialog>(), nullptr);
    const QList<QByteArray> bodies = cloud_.support().uploads(FakeCloudSupport::kSnapshots);
    ASSERT_EQ(bodies.size(), 2);
    // Identical bytes mean that the key, the capture id and the captured data were all reused and
    // not made again.
    EXPECT_EQ(bodies[1], bodies[0]);
    // Once accepted, the held body is dropped, so the next send would start a new capture with the
    // dialog.
    EXPECT_FALSE(page->holdsSnapshot());
    EXPECT_EQ(notices_.texts().last(), QStringLiteral("Updated device information sent"));
}

// The notice must find the page already reloaded, so that the user reads it beside the current
// state of the request.
TEST_F(SupportConversation, AConflictReloadsBeforeTheNoticeAndAPendingRequestNamesItself) {
    Json ticket = FakeCloudSupport::sampleTicket("t-1");
    ticket["deviceSnapshots"] = parseJson(R"({"selectedModuleId":"M-1","customerUpdatesSupported":false,
        "pendingRequest":{"requestId":"req-7","instructions":"Run the pump once."}})");
    cloud_.support().addTicket(ticket);
    PageHost host(1000, 800);
    SupportTicketV* page = open(host);
    cloud_.support().failUploads(FakeCloudSupport::kSnapshots, {409});
    SupportSnapshotDialog* dialog = dialogAfter(host, page->_sendRequestedSnapshot());
    ASSERT_NE(dialog, nullptr);
    // The pending request is tied to a module and the ticket takes no updates of the customer's
    // own, so the device cannot be changed here.
    EXPECT_FALSE(dialog->deviceList()->isEnabled());
    dialog->consentTile()->checkBox()->setChecked(true);
    // Taken after the dialog has opened and just before sending, so the only load that can raise
    // it is the one that follows the conflict.
    const qsizetype loadsBefore = gets();
    // The value -1 means that no notice has been seen yet.
    int getsAtNotice = -1;
    notices_.shown.clear();
    dialog->sendButton()->click();
    // The condition is run again and again, and it stores the number of loads the first time it
    // sees a notice. Had the notice come before the reload, the stored number would equal
    // loadsBefore and not loadsBefore + 1.
    ASSERT_TRUE(waitUntil([&] {
        if (getsAtNotice < 0 && !notices_.shown.isEmpty()) getsAtNotice = int(gets());
        return !page->isBusy() && !notices_.shown.isEmpty();
    }, 15s));
    EXPECT_EQ(getsAtNotice, loadsBefore + 1);
    EXPECT_EQ(notices_.texts().last(), QStringLiteral("The snapshot request changed"));
    const Json body = snapshots()[0];
    // With a pending request the body carries that request's id and no capture id, the reverse of
    // a snapshot the customer starts.
    EXPECT_EQ(textOf(body, "requestId"), QStringLiteral("req-7"));
    EXPECT_FALSE(body.contains("captureId"));
}

// Data captured for one user and server must not go to another. The page checks both after the
// dialog is answered and then gives up without a notice, an upload or a held body.
TEST_F(SupportConversation, ACaptureStopsSilentlyWhenTheUserOrTheServerChangesWhileTheDialogIsOpen) {
    cloud_.support().addTicket(FakeCloudSupport::sampleTicket("t-1"));
    PageHost host(1000, 800);
    SupportTicketV* page = open(host);
    // The server address changes while the dialog is open.
    SupportSnapshotDialog* dialog = dialogAfter(host, page->_sendRequestedSnapshot());
    ASSERT_NE(dialog, nullptr);
    PreferenceContainer* dev = PreferenceStore::I().opened(QStringLiteral("dev"));
    // The address is read from the "dev" preferences, so writing there changes the server under
    // the open dialog.
    runTask(dev->write(QStringLiteral("state.server_url"), Json(QStringLiteral("http://127.0.0.2:9"))), 2s);
    dialog->consentTile()->checkBox()->setChecked(true);
    // Cleared once for both halves: the check at the end covers the changed server and the
    // sign-out together.
    notices_.shown.clear();
    dialog->sendButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !page->isBusy(); }, 10s));
    // Puts the desk's address back. Otherwise the second capture could stop because of the server,
    // and the sign-out would prove nothing.
    runTask(dev->write(QStringLiteral("state.server_url"), Json(cloud_.baseUrl().toString())), 2s);

    // The user signs out while it is open.
    dialog = dialogAfter(host, page->_sendRequestedSnapshot());
    ASSERT_NE(dialog, nullptr);
    // The dialog stays open through the sign-out and can still be answered, so the check has to be
    // made after the answer and not only before the dialog opens.
    runTask(Auth::I().signOut(), 20s);
    dialog->consentTile()->checkBox()->setChecked(true);
    dialog->sendButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !page->isBusy(); }, 10s));
    // Gives a late upload or notice time to turn up before the checks that there is none.
    settle(50ms);
    EXPECT_TRUE(snapshots().isEmpty());
    EXPECT_TRUE(notices_.shown.isEmpty());
    EXPECT_FALSE(page->holdsSnapshot());
}

// Three attachments cover three cases: a picture that decodes, bytes that do not, and a file over
// the limit. The fetch counts tell whether bytes were reused or asked for again.
TEST_F(SupportConversation, AttachmentBytesAreFetchedOncePerScreenAndAnOversizeDownloadIsRefused) {
    Json ticket = FakeCloudSupport::sampleTicket("t-1");
    ticket["attachments"] = parseJson(R"([
        {"id":11,"filename":"screen.png","mimeType":"image/png","byteSize":120,"messageId":2},
        {"id":12,"filename":"noise.png","mimeType":"image/png","byteSize":64,"messageId":2},
        {"id":13,"filename":"../../big.pdf","mimeType":"application/pdf","byteSize":2048}])");
    cloud_.support().addTicket(ticket);
    cloud_.support().setAttachment(11, png());
    // These bytes are no image although the type says image/png, so the page must show its
    // fallback and not wait for ever.
    cloud_.support().setAttachment(12, QByteArray(64, '\x42'));
    // One byte over the limit, while the ticket declares only 2048. The refusal must therefore
    // come from the bytes received and not from the declared size.
    cloud_.support().setAttachment(13, QByteArray(kSupportAttachmentMaxBytes + 1, 'p'));
    PageHost host(1000, 800);
    SupportTicketV* page = open(host);
    // findChildren() also returns hidden widgets, so those are taken out before counting.
    const auto images = [page] {
        QList<SupportAttachmentImage*> shown = page->findChildren<SupportAttachmentImage*>();
        shown.removeIf([page](SupportAttachmentImage* i) { return !i->isVisibleTo(page); });
        return shown;
    };
    // Both images must have left the pending state, whether they ended as a picture or as the
    // fallback.
    ASSERT_TRUE(waitUntil([&] {
        const auto shown = images();
        return shown.size() == 2 && shown[0]->shown() != SupportAttachmentImage::Shown::pending &&
               shown[1]->shown() != SupportAttachmentImage::Shown::pending;
    }));
    EXPECT_EQ(images()[0]->shown(), SupportAttachmentImage::Shown::image);
    EXPECT_EQ(images()[1]->shown(), SupportAttachmentImage::Shown::fallback);
    // An attachment without a message is listed only in the attachments card.
    QList<QWidget*> rows = page->findChildren<QWidget*>(QStringLiteral("support-attachments-row"));
    rows.removeIf([page](QWidget* w) { return !w->isVisibleTo(page); });
    EXPECT_EQ(rows.size(), 3);
    // A reload and typing are the two things that could build the images again. The counts of 1
    // show that the bytes are kept by the page, and that bytes which do not decode are kept too.
    runTask(page->_load(), 10s);
    page->editor()->setPlainText(QStringLiteral("typing rebuilds nothing it need not"));
    settle(50ms);
    EXPECT_EQ(cloud_.support().attachmentFetches(11), 1);
    EXPECT_EQ(cloud_.support().attachmentFetches(12), 1);

    // Saving: the bytes are fetched again and offered under a plain name.
    runTask(page->_download(page->detail()->attachments[0]), 10s);
    EXPECT_EQ(savedNames_, QStringList{QStringLiteral("screen.png")});
    // Saving does not use the bytes kept for display, so the count goes from 1 to 2.
    EXPECT_EQ(cloud_.support().attachmentFetches(11), 2);
    // Index 2 is the oversize file. The list of saved names stays at one entry, so no save was
    // offered for it.
    runTask(page->_download(page->detail()->attachments[2]), 20s);
    EXPECT_EQ(notices_.texts().last(), QStringLiteral("This attachment is larger than 20 MB and cannot be downloaded."));
    EXPECT_EQ(savedNames_.size(), 1);
    EXPECT_FALSE(page->isBusy());
}

// The header's ticket number stands on the reading side: at the subject's start edge, right in Persian.
TEST_F(SupportConversation, TheTicketNumberStandsAtTheReadingSide) {
    // The two labels are compared by position in both directions: their left edges must agree in
    // English and their right edges in Persian.
    cloud_.support().addTicket(FakeCloudSupport::sampleTicket("t-1"));
    for (const char* code : {"en", "fa"}) {
        SCOPED_TRACE(code);
        installAppLanguage(QString::fromLatin1(code));
        const bool rtl = QString::fromLatin1(code) == QStringLiteral("fa");
        PageHost host(800, 900);
        SupportTicketV* page = open(host);
        auto* number = page->findChild<QLabel*>(QStringLiteral("support-ticket-number"));
        ASSERT_TRUE(number);
        // The number shown is "SUP-" followed by the ticket's id, here "t-1".
        EXPECT_EQ(number->text(), "SUP-t-1");
        QLabel* subject = nullptr;
        // The subject is looked up by its text among all the page's labels.
        for (QLabel* label : page->findChildren<QLabel*>())
            if (label->text() == QStringLiteral("Pump t-1 goes offline")) subject = label;
        ASSERT_TRUE(subject);
        // Both boxes are put into the page's coordinates; positions relative to different parents
        // could not be compared.
        const QRect numberBox(number->mapTo(page, QPoint(0, 0)), number->size());
        const QRect subjectBox(subject->mapTo(page, QPoint(0, 0)), subject->size());
        // The text sits at the label's start side, and the label reaches the subject's start edge.
        const Qt::Alignment side = QStyle::visualAlignment(number->layoutDirection(), number->alignment()) & (Qt::AlignLeft | Qt::AlignRight);
        // visualAlignment() swaps left and right for a right-to-left label, so an alignment set as
        // left counts as right in Persian. The mask drops the vertical flags before the
        // comparison.
        EXPECT_EQ(side, rtl ? Qt::AlignRight : Qt::AlignLeft);
        if (rtl) {
            EXPECT_EQ(numberBox.right(), subjectBox.right());
        } else {
            EXPECT_EQ(numberBox.left(), subjectBox.left());
        }
    }
    // The loop ends in Persian, and the language belongs to the whole application, so it is set
    // back for the tests that follow.
    installAppLanguage(QStringLiteral("en"));
}

// The widths stand on either side of the limit: 719 has the bar and no header button, 720 the
// button and no bar. In neither case may both or none be there.
TEST_F(SupportConversation, TheSolvedBarReplacesTheHeaderButtonBelow720) {
    cloud_.support().addTicket(FakeCloudSupport::sampleTicket("t-1"));
    for (const int width : {719, 720}) {
        PageHost host(width, 800);
        SupportTicketV* page = open(host);
        EXPECT_EQ(page->solvedBar() != nullptr, width < 720) << width;
        EXPECT_EQ(page->headerSolveButton() != nullptr, width >= 720) << width;
    }
}

// A heavy conversation opens with the bubbles in view only: 300 messages of 13,000 characters, one of
// a megabyte and 1,000 attachments of one message. A long body is cut where shown and copied whole;
// the attachments beyond a bubble's few are left to the attachments card, whose rows are lazy too.
TEST_F(SupportConversation, AHeavyConversationBuildsOnlyWhatIsInViewAndCutsLongBodiesWhereShown) {
    Json ticket = FakeCloudSupport::sampleTicket("t-1", "open", "none", 300);
    // 1 << 20 is 1,048,576 characters. The first message gets this body after the loop has given
    // all of them the shorter one, so the order of these lines matters.
    const std::string megabyte(1 << 20, 'w');
    for (Json& message : ticket["messages"]) message["body"] = std::string(13000, 'x');
    ticket["messages"][0]["body"] = megabyte;
    Json attachments = Json::array();
    for (int i = 0; i < 1000; ++i)
        attachments.push_back(Json::object({{"id", 100 + i}, {"filename", "log-" + std::to_string(i) + ".pdf"},
                                            {"mimeType", "application/pdf"}, {"byteSize", 100}, {"messageId", 1}}));
    // All 1,000 attachments belong to message 1, the same one that has the long body, so a single
    // bubble meets both limits.
    ticket["attachments"] = std::move(attachments);
    cloud_.support().addTicket(ticket);
    PageHost host(1000, 800);
    SupportTicketV* page = open(host);
    ASSERT_TRUE(waitUntil([page] { return !page->bubbles().isEmpty(); }));
    settle(50ms);
    // The row count covers the whole conversation, while the built count covers only the widgets
    // that exist. The bounds are loose because the exact number depends on the row heights.
    EXPECT_EQ(page->messageRows()->rowCount(), 300);
    EXPECT_LT(page->messageRows()->builtRowCount(), 10);
    EXPECT_EQ(page->attachmentRows()->rowCount(), 1000);
    EXPECT_LT(page->attachmentRows()->builtRowCount(), 40);

    SupportMessageBubble* first = page->bubbles().first();
    const auto* body = first->findChild<QLabel*>(QStringLiteral("support-message-body"));
    ASSERT_TRUE(body);
    // The one extra character is the ellipsis put after the cut, which the next check looks for.
    EXPECT_EQ(body->text().size(), SupportMessageBubble::kShownBody + 1);
    EXPECT_TRUE(body->text().endsWith(QChar(0x2026)));
    ASSERT_NE(first->copyButton(), nullptr);
    static_cast<QAbstractButton*>(first->copyButton())->click();
    // Copying must take the message's body and not the label's text, so the clipboard holds the
    // full megabyte.
    EXPECT_EQ(QGuiApplication::clipboard()->text().size(), qsizetype(megabyte.size()));
    // The bubble stops at its limit and shows a note for the rest, instead of building 1,000 rows.
    EXPECT_EQ(first->findChildren<QWidget*>(QStringLiteral("support-attachment-row")).size(), SupportMessageBubble::kShownAttachments);
    EXPECT_NE(first->findChild<QWidget*>(QStringLiteral("support-message-more-attachments")), nullptr);
    // The last message, scrolled to, is built then.
    QScrollBar* bar = page->findChild<QScrollArea*>(QStringLiteral("support-ticket-list"))->verticalScrollBar();
    // Going to the end brings the last row into view, which is what causes it to be built. It is
    // found by its key and not by its position among the built bubbles.
    bar->setValue(bar->maximum());
    ASSERT_TRUE(waitUntil([page] { return page->messageRows()->isBuilt(page->messageRows()->rowKeys().last()); }));
    // The cut is made only for display; the loaded ticket still has the whole text.
    EXPECT_EQ(page->detail()->messages.first().body.size(), qsizetype(megabyte.size()));
}

// Busy and the window's width change the page in place: the reply field keeps its focus and its text
// through a failed reply, and crossing 720 only swaps the solved bar and the header's button.
TEST_F(SupportConversation, BusyAndTheWidthChangeThePageInPlaceAndTheReplyKeepsItsFocus) {
    // The page counts its rebuilds, and that number must be the same at the end as before the
    // failed reply and the three resizes.
    cloud_.support().addTicket(FakeCloudSupport::sampleTicket("t-1"));
    PageHost host(1000, 800);
    SupportTicketV* page = open(host);
    // A widget has the keyboard focus only in an active window, so without this the hasFocus()
    // checks could fail whatever the page does.
    host.activateWindow();
    page->editor()->setFocus();
    QTest::keyClicks(page->editor(), QStringLiteral("Still broken"));
    EXPECT_EQ(page->editor()->toPlainText(), QStringLiteral("Still broken"));
    // Taken after the typing, so only the reply and the changes of width can raise it.
    const int drawn = page->rebuildCount();

    cloud_.support().failNext(QStringLiteral("support.tickets.reply"), 500, QStringLiteral("Try later"));
    // A QPointer becomes null when its widget is deleted, so the later comparison fails if the
    // button was replaced and not just disabled.
    QPointer<AppButton> send = page->sendButton();
    // Detached, so that the page can be seen while busy. The checks follow with no wait, so
    // _sendReply() has to set busy before it first suspends.
    detach(page->_sendReply(), "test reply");
    EXPECT_TRUE(page->isBusy());
    EXPECT_FALSE(send->isEnabled());
    EXPECT_FALSE(page->headerSolveButton()->isEnabled());
    ASSERT_TRUE(waitUntil([page] { return !page->isBusy(); }, 10s));
    // It must be the same button as before, enabled again, with the text still in the editor for
    // another try.
    EXPECT_EQ(page->sendButton(), send.data());
    EXPECT_TRUE(send->isEnabled());
    EXPECT_EQ(page->editor()->toPlainText(), QStringLiteral("Still broken"));
    EXPECT_TRUE(page->editor()->hasFocus());

    // From 1000 the width goes below the limit, above it and just below it again, so the swap is
    // made in both directions on one page.
    for (const int width : {700, 760, 719}) {
        host.resize(width, 800);
        settle(20ms);
        EXPECT_EQ(page->solvedBar() != nullptr, width < 720) << width;
        EXPECT_EQ(page->headerSolveButton() != nullptr, width >= 720) << width;
    }
    EXPECT_EQ(page->rebuildCount(), drawn);
    // Swapping the bar and the button must not take the focus from the editor, or a user who
    // resizes the window while typing would lose their place.
    EXPECT_TRUE(page->editor()->hasFocus());
}
