// The device picker over a plain window: what it lists, its recents and sort, a search across
// locations, the actions that close it first, and its keys.

#include "workspace_world.h"

#include "views/workspace/workspace_picker.h"
#include "views/workspace/workspace_prefs.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QToolButton>

namespace detail_workspace_picker_test {

using namespace workspace_world;

class WorkspacePicker : public WorkspaceWorld {
protected:
    void SetUp() override {
        WorkspaceWorld::SetUp();
        host_ = new QWidget;
        window_ = shownWindow(host_, 600, 800);
    }

    static WorkspacePickerEntry entry(const char* mid, const char* label, bool reachable = true) {
        return {QString::fromLatin1(mid), QString::fromLatin1(label), QStringLiteral("TZ5"), reachable};
    }

    // Barn holds A and B, Shed holds C.
    static HomeLocationsPrefs locations() {
        HomeLocationsPrefs prefs;
        prefs = prefs.upsertLocation(HomeLocation(QStringLiteral("barn"), QStringLiteral("Barn"), 0, 1, 1), 1);
        prefs = prefs.upsertLocation(HomeLocation(QStringLiteral("shed"), QStringLiteral("Shed"), 1, 2, 2), 2);
        return prefs.setModuleLocationIds(QStringLiteral("A"), {QStringLiteral("barn")})
            .setModuleLocationIds(QStringLiteral("B"), {QStringLiteral("barn")})
            .setModuleLocationIds(QStringLiteral("C"), {QStringLiteral("shed")})
            .normalized();
    }

    WorkspacePickerSheet sheet(QList<WorkspacePickerEntry> entries, QStringList recents = {}) {
        WorkspacePickerSheet s;
        s.prefs = locations();
        s.entries = std::move(entries);
        s.recents = std::move(recents);
        s.currentMid = QStringLiteral("A");
        s.scope = QStringLiteral("barn");
        return s;
    }

    std::unique_ptr<Started<WorkspacePickerSheet::Result>> open(WorkspacePickerSheet s) {
        auto started = std::make_unique<Started<WorkspacePickerSheet::Result>>(WorkspacePickerSheet::showWorkspacePicker(std::move(s), host_));
        QCoreApplication::processEvents();
        state_ = find<_WorkspacePickerSheetState>(QStringLiteral("workspace-picker"));
        return started;
    }

    QStringList listed() const {
        QStringList mids;
        for (const WorkspacePickerEntry& e : state_->listed()) mids.append(e.mid);
        return mids;
    }

    QWidget* host_ = nullptr;
    _WorkspacePickerSheetState* state_ = nullptr;
};

TEST_F(WorkspacePicker, RecentsButtonRulesAndTheCurrentModuleIsNeverListed) {
    struct Case {
        const char* what;
        QList<WorkspacePickerEntry> entries;
        QStringList recents;
        bool button;
    };
    const QList<Case> cases{
        {"two modules", {entry("A", "Alpha"), entry("B", "Beta")}, {"B"}, false},
        {"only the current one is recent", {entry("A", "Alpha"), entry("B", "Beta"), entry("C", "Gamma")}, {"A"}, false},
        {"another one is recent", {entry("A", "Alpha"), entry("B", "Beta"), entry("C", "Gamma")}, {"A", "C", "Z"}, true},
    };
    for (const Case& c : cases) {
        auto started = open(sheet(c.entries, c.recents));
        ASSERT_TRUE(state_) << c.what;
        EXPECT_EQ(window_->findChild<QToolButton*>(QStringLiteral("workspace-picker-recent")) != nullptr, c.button) << c.what;
        EXPECT_FALSE(listed().contains(QStringLiteral("A"))) << c.what;
        for (const WorkspacePickerEntry& row : state_->recentRows()) EXPECT_NE(row.mid, QStringLiteral("A"));
        QTest::keyClick(state_, Qt::Key_Escape);
        ModalFrame::dismissTop(host_);
        EXPECT_EQ(started->result(), std::nullopt);
    }
    auto single = open(sheet({entry("A", "Alpha")}));
    EXPECT_EQ(window_->findChild<QLabel*>(QStringLiteral("workspace-picker-empty"))->text(), QStringLiteral("No other devices here."));
    ModalFrame::dismissTop(host_);
    single->result();
}

TEST_F(WorkspacePicker, ASearchFindsAnotherLocationAndAnswersWithItsFirstLocation) {
    auto started = open(sheet({entry("A", "Alpha"), entry("B", "Beta"), entry("C", "Gamma boiler")}));
    EXPECT_EQ(listed(), QStringList{QStringLiteral("B")}) << "the barn's other module";
    // Typing searches; the list then holds matches from every scope.
    QTest::keyClicks(state_, QStringLiteral("boil"));
    EXPECT_TRUE(state_->searching());
    EXPECT_EQ(state_->query()->text(), QStringLiteral("boil"));
    EXPECT_EQ(listed(), QStringList{QStringLiteral("C")});
    QTest::keyClick(state_->query(), Qt::Key_Return);
    const WorkspacePickerSheet::Result result = started->result();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->first, QStringLiteral("C"));
    EXPECT_EQ(result->second, QStringLiteral("shed")) << "its own location, not the chip's";
}

TEST_F(WorkspacePicker, EscapeLeavesTheSearchThenTheSheetAndBlanksQuoteThemselves) {
    auto started = open(sheet({entry("A", "Alpha"), entry("B", "Beta")}));
    state_->_openSearch(QStringLiteral("zzz"));
    EXPECT_EQ(window_->findChild<QLabel*>(QStringLiteral("workspace-picker-empty"))->text(), QStringLiteral("No device matches \"zzz\"."));
    QTest::keyClick(state_->query(), Qt::Key_Escape);
    EXPECT_FALSE(state_->searching());
    EXPECT_FALSE(started->done());
    EXPECT_EQ(listed(), QStringList{QStringLiteral("B")});
    ModalFrame::dismissTop(host_);
    EXPECT_EQ(started->result(), std::nullopt);
}

TEST_F(WorkspacePicker, TheSortIsKeptForTheNextOpening) {
    auto first = open(sheet({entry("A", "Alpha"), entry("B", "Zulu"), entry("C", "Mike")}));
    state_->setScope(QStringLiteral("all"));
    EXPECT_EQ(listed(), (QStringList{"B", "C"}));
    state_->setSort(WorkspacePickerSort::name);
    EXPECT_EQ(listed(), (QStringList{"C", "B"}));
    ModalFrame::dismissTop(host_);
    first->result();
    settle(20ms);
    auto second = open(sheet({entry("A", "Alpha"), entry("B", "Zulu"), entry("C", "Mike")}));
    EXPECT_EQ(state_->sort(), WorkspacePickerSort::name);
    EXPECT_EQ(state_->scope(), QStringLiteral("barn")) << "the scope chip lives for one opening";
    EXPECT_EQ(window_->findChild<QToolButton*>(QStringLiteral("workspace-picker-sort"))->toolTip(), QStringLiteral("Sort: Name"));
    ModalFrame::dismissTop(host_);
    second->result();
}

TEST_F(WorkspacePicker, AnActionClosesTheSheetBeforeItsScreenOpensAndUnreachableDims) {
    bool sheetGoneFirst = false;
    WorkspacePickerSheet s = sheet({entry("A", "Alpha", false), entry("B", "Beta")});
    QPointer<QWidget> frame;
    const auto item = [&](const char* title, bool needs) {
        return WorkspaceMenuItem{QStringLiteral("history"), QString::fromLatin1(title), [&] {
                                     sheetGoneFirst = !frame || !frame->isVisible();
                                 },
                                 QStringLiteral("None yet"), QColor(Qt::blue), needs};
    };
    s.menuItems = {item("Schedules", true), item("If-Then", true), item("History", false)};
    auto started = open(s);
    frame = window_->findChild<ModalFrame*>();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(window_->findChild<QWidget*>(QStringLiteral("workspace-actions-unreachable")));
    auto* schedules = window_->findChild<QWidget*>(QStringLiteral("workspace-action-Schedules"));
    auto* history = window_->findChild<QWidget*>(QStringLiteral("workspace-action-History"));
    ASSERT_TRUE(schedules && history);
    EXPECT_FALSE(schedules->isEnabled());
    EXPECT_TRUE(history->isEnabled());
    QTest::mouseClick(history, Qt::LeftButton, {}, history->rect().center());
    EXPECT_EQ(started->result(), std::nullopt) << "the workspace keeps its module";
    EXPECT_TRUE(sheetGoneFirst);
}

TEST_F(WorkspacePicker, TwoOrFourActionTilesPerRow) {
    QList<WorkspaceMenuItem> items;
    for (const char* title : {"Schedules", "If-Then", "History"}) items.append({QStringLiteral("history"), QString::fromLatin1(title), {}, {}, {}, false});
    for (const int width : {519, 520}) {
        auto* actions = new _DeviceActions(items, true);
        const std::unique_ptr<QWidget> shown = shownWindow(actions, width, 200);
        QCoreApplication::processEvents();
        ASSERT_EQ(actions->width(), width);
        const QList<QWidget*> tiles = actions->tiles();
        ASSERT_EQ(tiles.size(), 3);
        if (width == 519) {
            EXPECT_EQ(tiles[0]->y(), tiles[1]->y());
            EXPECT_GT(tiles[2]->y(), tiles[0]->y()) << "two rows";
            EXPECT_EQ(tiles[2]->width(), width) << "the odd last tile takes the full width";
        } else {
            EXPECT_EQ(tiles[2]->y(), tiles[0]->y()) << "one row of four places";
            EXPECT_EQ(tiles[0]->width(), qRound((520 - 24) / 4.0));
        }
    }
}

}  // namespace detail_workspace_picker_test
