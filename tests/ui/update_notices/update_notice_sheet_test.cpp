// The "what is new" sheet: pages, dots and buttons, what each way of closing it answers, the workspace
// notice through the shell's hooks, and the sheet in Persian.

#include "dialog_fixture.h"
#include "dialogs/update_notice_sheet.h"
#include "l10n/app_localizations.h"
#include "platform/preference_store.h"
#include "dialogs/d_confirmation.h"
#include "platform/navigator.h"
#include "run_task.h"
#include "views/workspace/workspace_prefs.h"
#include "services/update_notices.h"
#include "test_world.h"
#include "wids/app_button.h"
#include "wids/guide_points.h"

#include <QLabel>

#include <nlohmann/json.hpp>

namespace detail_update_notice_sheet_test {

using namespace std::chrono_literals;

using Sheet = DialogTest;

// Sample pages for the tests below. The newline in a page's third string separates its points, so
// "Rooms" holds two and "Scenes" one; the first test counts the two of "Rooms", and a changed text
// needs a changed count there.
QList<UpdateNoticePage> twoPages() {
    return {{QStringLiteral("Rooms"), QStringLiteral("Group your devices."), QStringLiteral("+Make a room\n!Drag to sort")},
            {QStringLiteral("Scenes"), QStringLiteral("One tap, many outputs."), QStringLiteral("Any line")}};
}

// Each case opens a new sheet and walks it forward, back and forward again before closing it, so
// the four ways of closing are compared from the same last page. Only the action button may answer
// true.
TEST_F(Sheet, PagesForwardAndBackAndAnswersOnlyTheActionWithTrue) {
    struct Case {
        const char* close;
        bool result;
    };
    for (const Case& c : {Case{"action", true}, Case{"gotIt", false}, Case{"outside", false}, Case{"escape", false}}) {
        Answer<bool> answer = ask(openUpdateNoticeSheet(app_->currentPage(), QStringLiteral("Try it"), twoPages()));
        auto* sheet = inFrame<UpdateNoticeSheet>(QStringLiteral("updateNoticeSheet"));
        ASSERT_TRUE(sheet) << c.close;
        EXPECT_EQ(sheet->findChild<QLabel*>(QStringLiteral("noticeTitle"))->text(), QStringLiteral("Rooms"));
        auto* marks = sheet->findChild<NoticePageMarks*>(QStringLiteral("update-notice-marks"));
        ASSERT_TRUE(marks);
        // The mark of the current page is 22 wide and the others 7: {22, 7} on the first of two
        // pages, {7, 22} once the second is showing.
        EXPECT_EQ(marks->targetWidths(), QList<int>({22, 7}));
        EXPECT_EQ(sheet->findChild<GuidePoints*>(QStringLiteral("noticePoints"))->points().size(), 2);
        // findChild gives null for a button the page doesn't have, so these two lines check that
        // the first page offers neither a way back nor the action.
        EXPECT_FALSE(sheet->findChild<AppButton*>(QStringLiteral("update-notice-back")));
        EXPECT_FALSE(sheet->findChild<AppButton*>(QStringLiteral("update-notice-action")));
        sheet->findChild<AppButton*>(QStringLiteral("update-notice-next"))->click();
        // Lets the page change settle before the buttons are looked up again. The set of buttons
        // differs from page to page, so a pointer found on one page is not carried over to the
        // next.
        QCoreApplication::processEvents();
        EXPECT_EQ(sheet->currentPage(), 1);
        EXPECT_EQ(marks->targetWidths(), QList<int>({7, 22}));
        EXPECT_FALSE(sheet->findChild<AppButton*>(QStringLiteral("update-notice-next")));
        auto* back = sheet->findChild<AppButton*>(QStringLiteral("update-notice-back"));
        ASSERT_TRUE(back);
        back->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(sheet->currentPage(), 0);
        // Forward once more, because the action is looked for on the last page.
        sheet->findChild<AppButton*>(QStringLiteral("update-notice-next"))->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(sheet->findChild<AppButton*>(QStringLiteral("update-notice-action"))->text(), QStringLiteral("Try it"));

        const QString close = QString::fromLatin1(c.close);
        // The names come from the case table. Whatever matches none of the three named branches
        // ends in Escape, so a new way of closing needs a branch of its own.
        if (close == "action") sheet->findChild<AppButton*>(QStringLiteral("update-notice-action"))->click();
        else if (close == "gotIt") sheet->findChild<AppButton*>(QStringLiteral("update-notice-ok"))->click();
        else if (close == "outside") tapOutside();
        else pressEscape();
        // Asserted before the answer is dereferenced in the next line.
        ASSERT_TRUE(answered(answer)) << c.close;
        EXPECT_EQ(**answer, c.result) << c.close;
    }
}

TEST_F(Sheet, TheWorkspaceNoticeShowsThroughTheShellAndItsActionTurnsTheClassicHomeOn) {
    PreferenceStore::install(std::make_unique<PreferenceStore>(testFolder()));
    runTask(PreferenceStore::I().open(PreferenceStore::kDefault), 2s);
    // Written before init runs, so the store already holds 1.9.0+2100 when init is given
    // 4.10.48+2219 and the start counts as an update.
    runTask(PreferenceStore::I().opened(PreferenceStore::kDefault)->write(UpdateNotices::kVersionKey, Json("1.9.0+2100")), 2s);
    runTask(UpdateNotices::init(QStringLiteral("4.10.48+2219"), updateNotices()), 2s);
    // On beforehand, so that finding it off at the end shows that the action did it.
    runTask(DeviceWorkspaceSwitch::I().setEnabled(true), 2s);

    // A dialog or another page above the home holds the notice back, and it stays unseen.
    QWidget* home = app_->currentPage();
    // First obstacle: an open confirmation. The home page was fetched before it, because the calls
    // below must name the home even while something else lies on top.
    Answer<std::optional<bool>> confirm = ask(dConfirmation(QStringLiteral("Delete the schedule?")));
    QCoreApplication::processEvents();
    ASSERT_TRUE(frame());
    std::shared_ptr<bool> held = askVoid(UpdateNotices::showDue(home, updateNotices()));
    // The call has to finish while the confirmation is still open: a notice held back returns
    // without a sheet and doesn't wait for its turn.
    ASSERT_TRUE(QTest::qWaitFor([&held] { return *held; }, 5000));
    pressEscape();
    // The confirmation must be gone before the next page is pushed, so that the second attempt is
    // held back by that page alone.
    ASSERT_TRUE(answered(confirm));
    Navigator::pushNamed(QStringLiteral("NotificationsV"));
    QCoreApplication::processEvents();
    // Replaces the finished flag with the one of this second call; the wait below reads it by
    // reference.
    held = askVoid(UpdateNotices::showDue(home, updateNotices()));
    ASSERT_TRUE(QTest::qWaitFor([&held] { return *held; }, 5000));
    app_->pop();
    QCoreApplication::processEvents();
    // Neither attempt may mark the notice as seen, or the next call would have nothing left to
    // show.
    EXPECT_FALSE(UpdateNotices::seen().contains(QStringLiteral("workspace-home")));

    // With the home on top again the same call brings up the sheet. Its flag is waited for only
    // after the action has been clicked.
    std::shared_ptr<bool> shown = askVoid(UpdateNotices::showDue(app_->currentPage(), updateNotices()));
    auto* sheet = inFrame<UpdateNoticeSheet>(QStringLiteral("updateNoticeSheet"));
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->findChild<QLabel*>(QStringLiteral("noticeTitle"))->text(), QStringLiteral("Home has a new design"));
    EXPECT_FALSE(sheet->findChild<NoticePageMarks*>());  // one page, no marks
    const QList<GuidePoint> points = sheet->findChild<GuidePoints*>(QStringLiteral("noticePoints"))->points();
    // An assertion that stops the test, since the next line reads index 4 and needs all five
    // points.
    ASSERT_EQ(points.size(), 5);
    EXPECT_EQ(points[4].kind, GuidePointKind::tip);
    grab(QStringLiteral("update_notice_en"));
    sheet->findChild<AppButton*>(QStringLiteral("update-notice-action"))->click();
    ASSERT_TRUE(QTest::qWaitFor([&shown] { return *shown; }, 5000));
    EXPECT_FALSE(DeviceWorkspaceSwitch::I().enabled());
    EXPECT_TRUE(UpdateNotices::seen().contains(QStringLiteral("workspace-home")));
    // Undoes the install at the start, as that store was made for this test's folder.
    PreferenceStore::install(nullptr);
}

// German and Arabic are expected to show the English "Got it"; of the four languages only Persian
// has its own text.
TEST_F(Sheet, ThreePagesGoBackAndNextAndGotItIsTranslatedForPersianOnly) {
    struct Case {
        const char* language;
        QString gotIt;
    };
    const QList<Case> cases = {{"en", QStringLiteral("Got it")},
                               {"de", QStringLiteral("Got it")},
                               {"ar", QStringLiteral("Got it")},
                               {"fa", QStringLiteral("متوجه شدم")}};
    for (const Case& c : cases) {
        installAppLanguage(QString::fromLatin1(c.language));
        // The previous window goes and the shell starts anew after the language is installed, so
        // page and sheet are built in that language.
        window_.reset();
        startShell();
        QList<UpdateNoticePage> pages = twoPages();
        // A third page gives the sheet a middle one, which has both back and next but not yet "Got
        // it".
        pages.append({QStringLiteral("Alerts"), QStringLiteral("Know first."), QStringLiteral("+One")});
        Answer<bool> answer = ask(openUpdateNoticeSheet(app_->currentPage(), QStringLiteral("Try it"), pages));
        auto* sheet = inFrame<UpdateNoticeSheet>(QStringLiteral("updateNoticeSheet"));
        ASSERT_TRUE(sheet) << c.language;
        // Looks the button up at each call, because the buttons present depend on the current
        // page.
        const auto button = [sheet](const char* key) { return sheet->findChild<AppButton*>(QString::fromLatin1(key)); };
        EXPECT_FALSE(button("update-notice-back")) << c.language;
        button("update-notice-next")->click();
        QCoreApplication::processEvents();
        ASSERT_TRUE(button("update-notice-back")) << c.language;
        EXPECT_FALSE(button("update-notice-ok")) << c.language;
        button("update-notice-next")->click();
        QCoreApplication::processEvents();
        // Two pages passed at 7 each, then the current one at 22.
        EXPECT_EQ(sheet->findChild<NoticePageMarks*>()->targetWidths(), QList<int>({7, 7, 22})) << c.language;
        EXPECT_FALSE(button("update-notice-next")) << c.language;
        AppButton* ok = button("update-notice-ok");
        // Both must exist before their texts and sizes are read.
        ASSERT_TRUE(ok && button("update-notice-action")) << c.language;
        EXPECT_EQ(ok->text(), c.gotIt) << c.language;
        // Back keeps its own width; the action and "Got it" share the rest.
        EXPECT_NEAR(button("update-notice-action")->width(), ok->width(), 1) << c.language;
        EXPECT_LT(button("update-notice-back")->width(), ok->width()) << c.language;
        EXPECT_GE(ok->height(), 48) << c.language;
        ok->click();
        ASSERT_TRUE(answered(answer)) << c.language;
        EXPECT_FALSE(**answer) << c.language;
    }
}

TEST_F(Sheet, ReadsRightToLeftInPersian) {
    installAppLanguage(QStringLiteral("fa"));
    window_.reset();
    startShell();
    // A single page and no action label: the sheet then has "Got it" but no action button.
    Answer<bool> answer = ask(openUpdateNoticeSheet(app_->currentPage(), std::nullopt, {workspaceIntroPage()}));
    auto* sheet = inFrame<UpdateNoticeSheet>(QStringLiteral("updateNoticeSheet"));
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->layoutDirection(), Qt::RightToLeft);
    // Compared only with the English title, so the Persian wording can change without breaking the
    // test.
    EXPECT_NE(sheet->findChild<QLabel*>(QStringLiteral("noticeTitle"))->text(), QStringLiteral("Home has a new design"));
    auto* gotIt = sheet->findChild<AppButton*>(QStringLiteral("update-notice-ok"));
    EXPECT_NE(gotIt->text(), QStringLiteral("Got it"));
    EXPECT_FALSE(sheet->findChild<AppButton*>(QStringLiteral("update-notice-action")));
    grab(QStringLiteral("update_notice_fa"));
    gotIt->click();
    ASSERT_TRUE(answered(answer));
    EXPECT_FALSE(**answer);
}

}  // namespace detail_update_notice_sheet_test
