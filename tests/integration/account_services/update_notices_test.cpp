/*
 * Checks when the update notice is shown, when it is marked as seen and what its action does. A
 * start is simulated by storing a previous version and running init(), which works out the
 * previous build and stores the current version; showDue() then decides from that build, the seen
 * list, the page on top and the kind of home in use. The sheet and the check for the top page are
 * replaced by functions that record what was asked and answer from fields of the fixture. Both the
 * stored preferences and the build found by init() carry over between calls, so tests clear the
 * seen list to make a notice due again.
 */
#include "account_services_world.h"
#include "views/workspace/workspace_prefs.h"
#include "services/update_notices.h"

namespace {

using namespace account_services_world;

class Notices : public AccountServicesWorld {
protected:
    void SetUp() override {
        AccountServicesWorld::SetUp();
        UpdateNotices::installTopPageCheck([this](QObject* context) { return context == &page_ && pageOnTop_; });
        // Stands in for the user: it notes the first page's title and the action's label, then
        // answers with chooseAction_. An empty page list or no action is recorded as an empty
        // string, so the two lists stay the same length.
        UpdateNotices::installSheet([this](QPointer<QObject>, std::optional<QString> action, QList<UpdateNoticePage> pages) {
            sheets_.append(pages.value(0).title);
            actions_.append(action.value_or(QString()));
            return answer(chooseAction_);
        });
        // The notice is shown on the workspace home; with the classic home it would be marked
        // without a sheet.
        runTask(DeviceWorkspaceSwitch::I().setEnabled(true), 2s);
    }
    void TearDown() override {
        // Both installed functions hold this fixture, so they are taken out before it goes away.
        UpdateNotices::installSheet(nullptr);
        UpdateNotices::installTopPageCheck(nullptr);
        AccountServicesWorld::TearDown();
    }

    // Takes the flag by value, so the coroutine keeps its own copy however late it runs.
    static Task<bool> answer(bool chosen) { co_return chosen; }

    PreferenceContainer& prefs() { return *PreferenceStore::I().opened(PreferenceStore::kDefault); }
    // A start of this build (4.10.48+2219) after a run of `previous` (none: a first installation).
    void startAfter(std::optional<QString> previous) {
        if (previous) runTask(prefs().write(UpdateNotices::kVersionKey, Json(previous->toStdString())), 2s);
        else runTask(prefs().remove(UpdateNotices::kVersionKey), 2s);
        // Must come after the write above, because init() reads the stored version and then
        // overwrites it with this build's.
        runTask(UpdateNotices::init(QStringLiteral("4.10.48+2219"), updateNotices()), 2s);
    }
    void showDue() { runTask(UpdateNotices::showDue(&page_, updateNotices()), 5s); }

    QObject page_;
    bool pageOnTop_ = true;
    bool chooseAction_ = false;
    QStringList sheets_;
    QStringList actions_;
};

TEST_F(Notices, TheWorkspaceNoticeIsDueOncePerUpdateFromAnOlderBuild) {
    struct Case {
        std::optional<QString> previous;
        std::optional<int> previousBuild;
        bool shown;
    };
    // The limit lies between 2213, which still sees the notice, and 2214, which does not. The
    // version before the plus sign plays no part.
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt, false},  // a fresh installation never sees it
        {QStringLiteral("1.9.0+2100"), 2100, true},
        {QStringLiteral("1.9.0+2213"), 2213, true},
        {QStringLiteral("1.9.0+2214"), 2214, false},
        {QStringLiteral("1.9.0"), 0, true},  // no build in the stored version counts as build 0
        {QStringLiteral("1.9.0+x"), 0, true},
    };
    for (const Case& c : cases) {
        const std::string name = c.previous.value_or(QStringLiteral("first run")).toStdString();
        // Clears the mark the case before left, which would otherwise hide the notice in this one.
        runTask(prefs().remove(UpdateNotices::kSeenKey), 2s);
        sheets_.clear();
        startAfter(c.previous);
        EXPECT_EQ(UpdateNotices::previousBuild(), c.previousBuild) << name;
        EXPECT_EQ(prefs().read(UpdateNotices::kVersionKey), Json("4.10.48+2219")) << name;
        showDue();
        EXPECT_EQ(sheets_.size(), c.shown ? 1 : 0) << name;
        if (!c.previous) {
            // A first installation marks the notice as seen without showing it, so a later update
            // does not bring it up.
            EXPECT_TRUE(UpdateNotices::seen().contains(QStringLiteral("workspace-home")));
        }
        // The next start (from this build) shows nothing, whatever happened before.
        startAfter(QStringLiteral("4.10.48+2219"));
        showDue();
        EXPECT_EQ(sheets_.size(), c.shown ? 1 : 0) << name;
    }
    // The list is cleared for each case, so this is the sheet of the last one.
    EXPECT_EQ(sheets_.value(0), workspaceIntroPage().title);
    EXPECT_EQ(actions_.value(0), QStringLiteral("Use classic home"));
}

TEST_F(Notices, TheActionTurnsTheClassicHomeOnAndGotItLeavesTheWorkspace) {
    startAfter(QStringLiteral("1.9.0+2100"));
    showDue();
    ASSERT_EQ(sheets_.size(), 1);
    EXPECT_TRUE(DeviceWorkspaceSwitch::I().enabled());

    // The previous build stays 2100 from the start above, so dropping the seen list is enough to
    // make the same notice due again.
    runTask(prefs().remove(UpdateNotices::kSeenKey), 2s);
    chooseAction_ = true;
    showDue();
    ASSERT_EQ(sheets_.size(), 2);
    EXPECT_FALSE(DeviceWorkspaceSwitch::I().enabled());
    EXPECT_EQ(prefs().read(QStringLiteral("classic_home_v1")), Json(true));
}

TEST_F(Notices, NothingIsShownOrMarkedWhenItCannotBeSeen) {
    startAfter(QStringLiteral("1.9.0+2100"));

    pageOnTop_ = false;  // another page covers the caller
    showDue();
    // Left unmarked, so the notice can still be shown once the page is visible.
    EXPECT_TRUE(UpdateNotices::seen().isEmpty());

    pageOnTop_ = true;
    const SmsSignInResult result = runTask(Auth::I().signinWithSmsCode(QStringLiteral("+1 (999) 888-7766"), 0), 10s);
    ASSERT_FALSE(result.requiresPassword());  // demo mode
    showDue();
    EXPECT_TRUE(UpdateNotices::seen().isEmpty());
    // Ends demo mode, which would otherwise hide the effect of the classic home checked next.
    runTask(Auth::I().signOut(), 10s);

    runTask(DeviceWorkspaceSwitch::I().setEnabled(false), 2s);  // the classic home: marked, never shown
    showDue();
    EXPECT_TRUE(sheets_.isEmpty());
    EXPECT_EQ(UpdateNotices::seen(), QSet<QString>({QStringLiteral("workspace-home")}));
    runTask(DeviceWorkspaceSwitch::I().setEnabled(true), 2s);
    showDue();
    EXPECT_TRUE(sheets_.isEmpty());
}

TEST_F(Notices, TheSeenListKeepsItsEntriesAndSkipsForeignOnes) {
    runTask(prefs().write(UpdateNotices::kSeenKey, Json::array({"older", 42, "workspace-home"})), 2s);
    runTask(UpdateNotices::_markSeen(QStringList({QStringLiteral("newer"), QStringLiteral("older")})), 2s);
    // The number 42 is dropped, "older" is not added twice and "newer" goes to the end; the order
    // of the old entries stays.
    EXPECT_EQ(prefs().read(UpdateNotices::kSeenKey), Json(Json::array({"older", "workspace-home", "newer"})));
    runTask(prefs().write(UpdateNotices::kSeenKey, Json("not a list")), 2s);
    EXPECT_TRUE(UpdateNotices::seen().isEmpty());
    EXPECT_EQ(UpdateNotices::buildOf(QStringLiteral("2.1.0+2213")), 2213);
    // The build is the text after the last plus sign with its blanks trimmed, hence 7 and not 1.
    EXPECT_EQ(UpdateNotices::buildOf(QStringLiteral("2.1.0+1+ 7 ")), 7);
}

}  // namespace
