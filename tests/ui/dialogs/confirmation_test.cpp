// dConfirmation and dInfo: their answers for confirm, cancel and dismiss, before any page exists and
// when their window goes away; the badge, the title and the order of the buttons.

#include "dialog_fixture.h"
#include "dialogs/d_confirmation.h"
#include "wids/app_button.h"

#include <QLabel>
#include <QPushButton>

namespace detail_confirmation_test {

using Confirmation = DialogTest;

// Each round opens one dialog with ask(), which starts the entry function as a detached task and
// returns the shared slot its answer will land in. One action then ends the dialog, and answered()
// turns the event loop for up to five seconds until the slot is filled. The slot has two layers:
// the outer optional says whether the function has returned, the inner one what it returned, so
// **answer is true, false or none.
TEST_F(Confirmation, ConfirmIsTrueCancelIsFalseAndEveryDismissalIsNone) {
    struct Case {
        const char* action;
        // None is a third outcome beside false: the user left without choosing either button.
        std::optional<bool> result;
    };
    for (const Case& c : {Case{"confirm", true}, Case{"cancel", false}, Case{"enter", true}, Case{"outside", std::nullopt},
                          Case{"escape", std::nullopt}, Case{"windowGone", std::nullopt}}) {
        // The windowGone round destroys the shell, so a round placed after it needs a new one. The
        // first round uses the shell from SetUp.
        if (!window_) startShell();
        Answer<std::optional<bool>> answer = ask(dConfirmation(QStringLiteral("Reboot the module?")));
        auto* dialog = inFrame<ConfirmationDialog>(QStringLiteral("confirmationDialog"));
        ASSERT_TRUE(dialog) << c.action;
        const QString action = QString::fromLatin1(c.action);
        // The last branch destroys the window with the dialog in it, so `dialog` must not be
        // touched below this chain.
        if (action == "confirm") QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        else if (action == "cancel") QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        else if (action == "outside") tapOutside();
        else if (action == "escape") pressEscape();
        else if (action == "enter") QTest::keyClick(frame(), Qt::Key_Return);  // where the dialog opens the focus
        else window_.reset();
        // This has to stop the test on failure: reading **answer from an empty slot would be
        // undefined.
        ASSERT_TRUE(answered(answer)) << c.action;
        EXPECT_EQ(**answer, c.result) << c.action;
        // Without a window frame() is null anyway and the check would prove nothing. With one, it
        // shows that the finished dialog is hidden, even if its deletion is still to come.
        if (window_) {
            EXPECT_FALSE(frame()) << c.action;
        }
    }
}

TEST_F(Confirmation, TabStaysInsideTheDialog) {
    // A focusable widget on the page under the dialog, where the focus would land if Tab could
    // leave the dialog.
    auto* behind = new QPushButton(QStringLiteral("behind"), app_->currentPage());
    behind->show();
    Answer<std::optional<bool>> answer = ask(dConfirmation(QStringLiteral("Delete the schedule?")));
    auto* dialog = inFrame<ConfirmationDialog>(QStringLiteral("confirmationDialog"));
    ASSERT_TRUE(dialog);
    // QApplication::focusWidget() reports a widget only while its window is active, so the window
    // is activated before the focus is set.
    window_->activateWindow();
    dialog->cancelButton()->setFocus();
    // Three steps forward, then three back, so both directions of the tab chain are tried.
    for (int i = 0; i < 6; ++i) {
        // The key goes to whichever widget holds the focus now, as a real key press would. The
        // assertion below keeps that from being null in the next round.
        QTest::keyClick(QApplication::focusWidget(), i < 3 ? Qt::Key_Tab : Qt::Key_Backtab);
        QWidget* focused = QApplication::focusWidget();
        ASSERT_TRUE(focused);
        EXPECT_TRUE(dialog->isAncestorOf(focused)) << i << " " << focused->objectName().toStdString();
        EXPECT_NE(focused, behind);
    }
    // Sent straight to the confirm button, so the result doesn't depend on where the loop left the
    // focus.
    QTest::keyClick(dialog->confirmButton(), Qt::Key_Space);
    ASSERT_TRUE(answered(answer));
    EXPECT_EQ(**answer, true);
}

TEST_F(Confirmation, BeforeTheFirstPageBothCompleteAtOnceShowingNothing) {
    // The guard must be a named local: its destructor puts the previous navigator back, and a
    // temporary would do so at the end of this line. The shell's window stays open meanwhile, only
    // the navigator is withdrawn.
    NoNavigator early;
    Answer<std::optional<bool>> answer = ask(dConfirmation(QStringLiteral("Delete?")));
    // Nothing turns the event loop between ask() and this line, so the value is there only if the
    // function ran to its end inside the call.
    ASSERT_TRUE(answer->has_value());
    EXPECT_EQ(**answer, std::nullopt);
    std::shared_ptr<bool> closed = askVoid(dInfo(QStringLiteral("Saved")));
    EXPECT_TRUE(*closed);
    std::shared_ptr<bool> closedToo = askVoid(Utils::info(QStringLiteral("Saved"), QStringLiteral("Done")));
    EXPECT_TRUE(*closedToo);
    // frame() would look in the fixture's window alone and skip hidden frames. This walk covers
    // every top-level window and finds a frame below it even when hidden.
    for (QWidget* top : QApplication::topLevelWidgets()) EXPECT_FALSE(top->findChild<ModalFrame*>());
}

// The two options act separately: `destructive` picks the accent and, when no icon is given, the
// fallback symbol too. So none turns from "help" to "warning", while "router" stays "router" and
// changes only its accent.
TEST_F(Confirmation, TheBadgeFollowsIconAndDestructive) {
    struct Case {
        std::optional<QString> icon;
        bool destructive;
        const char* symbol;
        ColorRole accent;
    };
    for (const Case& c : {Case{std::nullopt, false, "help", ColorRole::primary}, Case{std::nullopt, true, "warning", ColorRole::error},
                          Case{QStringLiteral("router"), true, "router", ColorRole::error},
                          Case{QStringLiteral("router"), false, "router", ColorRole::primary}}) {
        ConfirmationOptions options;
        options.icon = c.icon;
        options.destructive = c.destructive;
        // Built directly on the stack, without the entry function: the badge is settled by the
        // constructor, so no navigator or event loop is needed.
        ConfirmationDialog dialog(QStringLiteral("Remove the share?"), options);
        EXPECT_EQ(dialog.badge()->icon(), c.symbol);
        // The expected colour is looked up by role in the current theme, so a changed palette
        // doesn't break the test.
        EXPECT_EQ(dialog.badge()->accent(), AppTheme::current()[c.accent]) << c.symbol;
    }
}

TEST_F(Confirmation, TitleLabelsAndButtonOrder) {
    // Without a title the badge is followed directly by the message.
    ConfirmationDialog bare(QStringLiteral("<b>Start the update?</b>"), {});
    // With no title the label isn't created at all, rather than left empty.
    EXPECT_FALSE(bare.findChild<QLabel*>(QStringLiteral("dialogTitle")));
    // QLabel guesses the format by default and would turn the tags into bold text. Plain text
    // shows a message such as a user's own name for a thing exactly as written.
    EXPECT_EQ(bare.findChild<QLabel*>(QStringLiteral("dialogMessage"))->textFormat(), Qt::PlainText);
    EXPECT_EQ(bare.confirmButton()->text(), "Yes");
    EXPECT_EQ(bare.cancelButton()->text(), "No");
    ConfirmationOptions options;
    options.title = QStringLiteral("Firmware");
    options.confirmLabel = QStringLiteral("Update");
    options.cancelLabel = QStringLiteral("Later");
    ConfirmationDialog titled(QStringLiteral("Start the update?"), options);
    EXPECT_EQ(titled.findChild<QLabel*>(QStringLiteral("dialogTitle"))->text(), "Firmware");
    EXPECT_EQ(titled.confirmButton()->text(), "Update");
    EXPECT_EQ(titled.cancelButton()->text(), "Later");

    struct Language {
        const char* code;
        const char* yes;
        const char* no;
        const char* confirm;
        bool cancelOnTheRight;
    };
    for (const Language& l : {Language{"en", "Yes", "No", "Confirm", false}, Language{"fa", "بله", "خیر", "تأیید", true},
                              Language{"de", "Ja", "Nein", "Bestätigen", false}, Language{"ar", "نعم", "لا", "تأكيد", true}}) {
        // The language is installed before the dialog is made, and TearDown puts English back for
        // the tests that follow.
        installAppLanguage(QString::fromLatin1(l.code));
        Answer<std::optional<bool>> answer = ask(dConfirmation(QStringLiteral("?")));
        auto* dialog = inFrame<ConfirmationDialog>(QStringLiteral("confirmationDialog"));
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->confirmButton()->text(), QString::fromUtf8(l.yes));
        EXPECT_EQ(dialog->cancelButton()->text(), QString::fromUtf8(l.no));
        // Both positions are relative to the same row. Left to right, cancel has the smaller x; in
        // Persian and Arabic the row is mirrored and cancel has the larger one.
        EXPECT_EQ(dialog->cancelButton()->x() > dialog->confirmButton()->x(), l.cancelOnTheRight) << l.code;
        EXPECT_EQ(dialog->cancelButton()->width(), dialog->confirmButton()->width());
        EXPECT_LE(dialog->width(), ConfirmationDialog::kMaxWidth);
        // Closed before the next round, because frame() returns the first visible dialog and might
        // otherwise find this one again.
        pressEscape();
        ASSERT_TRUE(answered(answer));
        InfoDialog info(QStringLiteral("Saved"), std::nullopt);
        // The information dialog's button has a text of its own, "Confirm" and not "Yes", in each
        // language.
        EXPECT_EQ(info.confirmButton()->text(), QString::fromUtf8(l.confirm));
    }
}

TEST_F(Confirmation, TheInformationDialogReturnsWhenClosedInAnyWay) {
    for (const char* how : {"confirm", "enter", "outside", "escape", "windowGone"}) {
        if (!window_) startShell();
        std::shared_ptr<bool> closed = askVoid(Utils::info(QStringLiteral("The module restarts now."), QStringLiteral("Reboot")));
        auto* dialog = inFrame<InfoDialog>(QStringLiteral("infoDialog"));
        ASSERT_TRUE(dialog) << how;
        EXPECT_EQ(dialog->badge()->icon(), "info");
        EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("dialogTitle"))->text(), "Reboot");
        // Still false while the dialog is up: the function waits for the closing and doesn't
        // return as soon as the dialog is shown.
        EXPECT_FALSE(*closed);
        const QString action = QString::fromLatin1(how);
        if (action == "confirm") QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        else if (action == "outside") tapOutside();
        else if (action == "escape") pressEscape();
        else if (action == "enter") QTest::keyClick(frame(), Qt::Key_Return);  // where the dialog opens the focus
        else window_.reset();
        // askVoid() gives a plain shared bool instead of an Answer, so the wait is written out
        // here with the same five-second limit as answered().
        ASSERT_TRUE(QTest::qWaitFor([&closed] { return *closed; }, 5000)) << how;
    }
}

}  // namespace detail_confirmation_test
