// The "what is new" sheet: pages, dots and buttons, what each way of closing it answers, the workspace
// notice through the shell's hooks, and the sheet in Persian.

#include "dialog_fixture.h"
#include "dialogs/update_notice_sheet.h"
#include "l10n/app_localizations.h"
#include "platform/preference_store.h"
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

QList<UpdateNoticePage> twoPages() {
    return {{QStringLiteral("Rooms"), QStringLiteral("Group your devices."), QStringLiteral("+Make a room\n!Drag to sort")},
            {QStringLiteral("Scenes"), QStringLiteral("One tap, many outputs."), QStringLiteral("Any line")}};
}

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
        EXPECT_EQ(sheet->findChild<QLabel*>(QStringLiteral("noticeDots"))->text(), QStringLiteral("\u25CF\u25CB"));
        EXPECT_EQ(sheet->findChild<GuidePoints*>(QStringLiteral("noticePoints"))->points().size(), 2);
        EXPECT_FALSE(sheet->findChild<AppButton*>(QStringLiteral("noticeBack")));
        EXPECT_FALSE(sheet->findChild<AppButton*>(QStringLiteral("noticeAction")));
        sheet->findChild<AppButton*>(QStringLiteral("noticeNext"))->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(sheet->currentPage(), 1);
        EXPECT_FALSE(sheet->findChild<AppButton*>(QStringLiteral("noticeNext")));
        auto* back = sheet->findChild<AppButton*>(QStringLiteral("noticeBack"));
        ASSERT_TRUE(back);
        back->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(sheet->currentPage(), 0);
        sheet->findChild<AppButton*>(QStringLiteral("noticeNext"))->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(sheet->findChild<AppButton*>(QStringLiteral("noticeAction"))->text(), QStringLiteral("Try it"));

        const QString close = QString::fromLatin1(c.close);
        if (close == "action") sheet->findChild<AppButton*>(QStringLiteral("noticeAction"))->click();
        else if (close == "gotIt") sheet->findChild<AppButton*>(QStringLiteral("noticeGotIt"))->click();
        else if (close == "outside") tapOutside();
        else pressEscape();
        ASSERT_TRUE(answered(answer)) << c.close;
        EXPECT_EQ(**answer, c.result) << c.close;
    }
}

TEST_F(Sheet, TheWorkspaceNoticeShowsThroughTheShellAndItsActionTurnsTheClassicHomeOn) {
    PreferenceStore::install(std::make_unique<PreferenceStore>(testFolder()));
    runTask(PreferenceStore::I().open(PreferenceStore::kDefault), 2s);
    runTask(PreferenceStore::I().opened(PreferenceStore::kDefault)->write(UpdateNotices::kVersionKey, Json("1.9.0+2100")), 2s);
    runTask(UpdateNotices::init(QStringLiteral("4.10.48+2219"), updateNotices()), 2s);
    runTask(DeviceWorkspaceSwitch::I().setEnabled(true), 2s);

    std::shared_ptr<bool> shown = askVoid(UpdateNotices::showDue(app_->currentPage(), updateNotices()));
    auto* sheet = inFrame<UpdateNoticeSheet>(QStringLiteral("updateNoticeSheet"));
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->findChild<QLabel*>(QStringLiteral("noticeTitle"))->text(), QStringLiteral("Home has a new design"));
    EXPECT_FALSE(sheet->findChild<QLabel*>(QStringLiteral("noticeDots")));  // one page, no dots
    const QList<GuidePoint> points = sheet->findChild<GuidePoints*>(QStringLiteral("noticePoints"))->points();
    ASSERT_EQ(points.size(), 5);
    EXPECT_EQ(points[4].kind, GuidePointKind::tip);
    grab(QStringLiteral("update_notice_en"));
    sheet->findChild<AppButton*>(QStringLiteral("noticeAction"))->click();
    ASSERT_TRUE(QTest::qWaitFor([&shown] { return *shown; }, 5000));
    EXPECT_FALSE(DeviceWorkspaceSwitch::I().enabled());
    EXPECT_TRUE(UpdateNotices::seen().contains(QStringLiteral("workspace-home")));
    PreferenceStore::install(nullptr);
}

TEST_F(Sheet, ReadsRightToLeftInPersian) {
    installAppLanguage(QStringLiteral("fa"));
    window_.reset();
    startShell();
    Answer<bool> answer = ask(openUpdateNoticeSheet(app_->currentPage(), std::nullopt, {workspaceIntroPage()}));
    auto* sheet = inFrame<UpdateNoticeSheet>(QStringLiteral("updateNoticeSheet"));
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->layoutDirection(), Qt::RightToLeft);
    EXPECT_NE(sheet->findChild<QLabel*>(QStringLiteral("noticeTitle"))->text(), QStringLiteral("Home has a new design"));
    auto* gotIt = sheet->findChild<AppButton*>(QStringLiteral("noticeGotIt"));
    EXPECT_NE(gotIt->text(), QStringLiteral("Got it"));
    EXPECT_FALSE(sheet->findChild<AppButton*>(QStringLiteral("noticeAction")));
    grab(QStringLiteral("update_notice_fa"));
    gotIt->click();
    ASSERT_TRUE(answered(answer));
    EXPECT_FALSE(**answer);
}

}  // namespace detail_update_notice_sheet_test
