// The device picker over a plain window: what it lists, its recents and sort, a search across
// locations, the actions that close it first, and its keys.

#include "workspace_world.h"

#include "views/workspace/workspace_picker.h"
#include "views/workspace/workspace_prefs.h"
#include "wids/app_button.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QScrollBar>
#include <QScroller>
#include <QTest>
#include <QToolButton>
#include <QVariantAnimation>
#include <QWidgetAction>

namespace detail_workspace_picker_test {

using namespace workspace_world;

// Fixture for driving the picker directly. Each test builds a sheet value with sheet(), shows it
// over host_ with open(), acts on it through state_ or by looking up object names in window_, then
// closes it and reads the outcome from the returned Started object. state_ belongs to the most
// recent opening, so it must not be used once that sheet has closed.
class WorkspacePicker : public WorkspaceWorld {
protected:
    // The base set-up runs first, then window_ is filled with a bare 600 x 800 widget instead of a
    // workspace, so nothing but the picker reacts to the keys and clicks a test sends.
    void SetUp() override {
        WorkspaceWorld::SetUp();
        host_ = new QWidget;
        window_ = shownWindow(host_, 600, 800);
    }

    // The details text is the same for every entry, so searches and sorting can tell entries apart
    // only by label, mid and reachability.
    static WorkspacePickerEntry entry(const char* mid, const char* label, bool reachable = true) {
        return {QString::fromLatin1(mid), QString::fromLatin1(label), QStringLiteral("TZ5"), reachable};
    }

    // Barn holds A and B, Shed holds C.
    static HomeLocationsPrefs locations() {
        // upsertLocation and setModuleLocationIds hand back the changed prefs, so each result has
        // to be assigned or chained on for the next step to build on it.
        HomeLocationsPrefs prefs;
        prefs = prefs.upsertLocation(HomeLocation(QStringLiteral("barn"), QStringLiteral("Barn"), 0, 1, 1), 1);
        prefs = prefs.upsertLocation(HomeLocation(QStringLiteral("shed"), QStringLiteral("Shed"), 1, 2, 2), 2);
        return prefs.setModuleLocationIds(QStringLiteral("A"), {QStringLiteral("barn")})
            .setModuleLocationIds(QStringLiteral("B"), {QStringLiteral("barn")})
            .setModuleLocationIds(QStringLiteral("C"), {QStringLiteral("shed")})
            .normalized();
    }

    // Module A is the current one and the scope is the barn. Given A, B and C, a freshly opened
    // sheet therefore lists B alone: A is current and C is in the shed.
    WorkspacePickerSheet sheet(QList<WorkspacePickerEntry> entries, QStringList recents = {}) {
        WorkspacePickerSheet s;
        s.prefs = locations();
        s.entries = std::move(entries);
        s.recents = std::move(recents);
        s.currentMid = QStringLiteral("A");
        s.scope = QStringLiteral("barn");
        return s;
    }

    // Starts the picker and processes events once so that its widgets exist before state_ is
    // looked up. The caller must keep the returned object, since it tells whether the sheet has
    // finished and with which result. Tests that open in a loop close one sheet and read its
    // result before opening the next, because state_ is overwritten here.
    std::unique_ptr<Started<WorkspacePickerSheet::Result>> open(WorkspacePickerSheet s) {
        auto started = std::make_unique<Started<WorkspacePickerSheet::Result>>(WorkspacePickerSheet::showWorkspacePicker(std::move(s), host_));
        QCoreApplication::processEvents();
        state_ = find<_WorkspacePickerSheetState>(QStringLiteral("workspace-picker"));
        return started;
    }

    // The sheet over `others` modules besides the current one, in every location, its list laid out.
    std::unique_ptr<Started<WorkspacePickerSheet::Result>> openLong(int others) {
        // The mids are zero-padded to two digits, so 30 others become M00 to M29. The temporary
        // byte array behind constData() lives until the end of the full expression, long enough
        // for entry() to convert it.
        QList<WorkspacePickerEntry> many{entry("A", "Alpha")};
        for (int i = 0; i < others; ++i) many.append(entry(QStringLiteral("M%1").arg(i, 2, 10, QLatin1Char('0')).toLatin1().constData(), "Unit"));
        WorkspacePickerSheet s = sheet(many);
        // The M modules are assigned to no location in locations(), so the sheet is opened on all
        // locations rather than on the barn.
        s.scope = QStringLiteral("all");
        auto started = open(std::move(s));
        settle(20ms);
        return started;
    }

    // Keeps the order in which the sheet lists its modules, so comparing with this list checks the
    // sorting as well as the contents.
    QStringList listed() const {
        QStringList mids;
        for (const WorkspacePickerEntry& e : state_->listed()) mids.append(e.mid);
        return mids;
    }

    QWidget* host_ = nullptr;
    _WorkspacePickerSheetState* state_ = nullptr;
};

// The recents button needs both more than two modules and a recent module other than the current
// one. Each case with no button breaks exactly one of these conditions.
TEST_F(WorkspacePicker, RecentsButtonRulesAndTheCurrentModuleIsNeverListed) {
    struct Case {
        const char* what;
        QList<WorkspacePickerEntry> entries;
        QStringList recents;
        bool button;
    };
    // In the first case B is recent, but there are only two modules. In the second there are
    // three, but the only recent one is the current A. In the third C qualifies; Z matches no
    // entry.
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
    // With A as the only module nothing is left to list once the current one is excluded, so the
    // empty text takes the place of rows.
    auto single = open(sheet({entry("A", "Alpha")}));
    EXPECT_EQ(window_->findChild<QLabel*>(QStringLiteral("workspace-picker-empty"))->text(), QStringLiteral("No other devices here."));
    ModalFrame::dismissTop(host_);
    single->result();
}

// A recents row shows the module's avatar with its reachability, the label and the details; a
// click on the row picks the module.
TEST_F(WorkspacePicker, RecentRowsCarryTheAvatarAndPickTheirModule) {
    // B is unreachable and C reachable, so the avatars must differ; the recents order B, C is also
    // the row order checked below.
    auto started = open(sheet({entry("A", "Alpha"), entry("B", "Beta", false), entry("C", "Gamma")}, {"B", "C"}));
    auto* button = window_->findChild<QToolButton*>(QStringLiteral("workspace-picker-recent"));
    ASSERT_TRUE(button && button->menu());
    QList<QWidget*> rows;
    // The rows are widgets embedded in the menu through QWidgetAction. The cast gives null for
    // ordinary actions, which are skipped.
    for (QAction* action : button->menu()->actions())
        if (auto* row = qobject_cast<QWidgetAction*>(action)) rows.append(row->defaultWidget());
    ASSERT_EQ(rows.size(), 2);
    for (const auto& [row, mid, reachable] : {std::tuple{rows[0], "B", false}, std::tuple{rows[1], "C", true}}) {
        EXPECT_EQ(row->objectName(), QStringLiteral("workspace-recent-") + QString::fromLatin1(mid));
        auto* avatar = row->findChild<WorkspaceDeviceAvatar*>();
        ASSERT_TRUE(avatar) << mid;
        EXPECT_EQ(avatar->sizeHint(), QSize(32, 32));
        EXPECT_EQ(avatar->reachable(), reachable) << mid;
    }
    // popup() returns at once, whereas exec() would hold the test in the menu's own event loop.
    // The click has to wait until the row is really visible.
    button->menu()->popup(button->mapToGlobal(QPoint(0, button->height())));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows[1]->isVisible(); }, 2000));
    QTest::mouseClick(rows[1], Qt::LeftButton);
    const WorkspacePickerSheet::Result result = started->result();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->first, QStringLiteral("C"));
}

// A mouse drag over the list's viewport: pressed at `from`, moved by each (ms, dy) in turn, released
// at the last point. The times are the events' own; while the list's scroller drags, each move is
// given the frame that carries it to the list before the next one comes.
void dragList(QListWidget* list, QPoint from, const QList<std::pair<quint64, double>>& points) {
    // Event times start at 1000 ms and are set by hand, so the speed of a drag depends on the
    // given points and not on how fast the test runs. `points` must not be empty, because the
    // release reads its last element.
    QWidget* viewport = list->viewport();
    const QScrollBar* bar = list->verticalScrollBar();
    const QScroller* scroller = QScroller::scroller(viewport);
    sendTimedMouse(viewport, QEvent::MouseButtonPress, from, 1000);
    double lastDy = 0;
    for (const auto& [ms, dy] : points) {
        const int before = bar->value();
        sendTimedMouse(viewport, QEvent::MouseMove, from + QPointF(0, dy), 1000 + ms);
        // Waits only when the pointer has moved and the scroller is dragging. A point that repeats
        // the previous dy, such as a rest before release, does not move the bar, and waiting for a
        // change there would use up the full 2 s.
        if (dy != lastDy && scroller->state() == QScroller::Dragging) waitUntil([&] { return bar->value() != before; }, 2s);
        lastDy = dy;
    }
    // The release carries the time and place of the last point, so it adds no movement or delay of
    // its own. A pause before letting go must be given as an extra point with the same dy.
    sendTimedMouse(viewport, QEvent::MouseButtonRelease, from + QPointF(0, points.last().second), 1000 + points.last().first);
}

// `total` px down in `steps` equal moves, `ms` apart.
QList<std::pair<quint64, double>> steadyPull(double total, int steps, quint64 ms) {
    // The first point is already one step away from the press, and the last is the full distance.
    // steadyPull(200, 10, 100) gives (100, 20), (200, 40) up to (1000, 200), a speed of 200 px/s;
    // a negative total moves up.
    QList<std::pair<quint64, double>> points;
    for (int i = 1; i <= steps; ++i) points.append({quint64(i) * ms, total * i / steps});
    return points;
}

// Pulling the list down from its top closes the sheet past 0.3 x its height or faster than 700 px/s,
// else the sheet springs back in 200 ms and the list does not fling; away from the top a downward
// drag scrolls the list and never moves the sheet.
TEST_F(WorkspacePicker, PullDownFromTheListsTopClosesBySpeedOrDistanceElseSpringsBack) {
    // The distance limit is 0.3 x 656 = 196.8 px. 200 px in 1 s passes it at only 200 px/s, while
    // 150 px in 1 s stays under both limits. The flick covers 40 px in 20 ms, which is 2000 px/s,
    // so it closes by speed alone.
    const struct {
        const char* what;
        bool scrolledDown;
        QList<std::pair<quint64, double>> points;
        bool closed;
    } cases[] = {
        {"200 px slowly (over 0.3 x 656)", false, steadyPull(200, 10, 100), true},
        {"150 px slowly", false, steadyPull(150, 10, 100), false},
        {"a flick of 40 px", false, steadyPull(40, 2, 10), true},
        {"down from the middle of the list", true, steadyPull(100, 10, 100), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto started = openLong(30);
        ASSERT_TRUE(state_ && state_->list());
        QListWidget* list = state_->list();
        // The cases of 200 and 150 px lie on either side of the distance limit only at this
        // height, so a changed sheet height stops the test here instead of giving misleading
        // results further down.
        ASSERT_EQ(state_->sizeHint().height(), 656);
        auto* pull = list->findChild<WorkspacePullDownToClose*>();
        ASSERT_TRUE(pull);
        QScrollBar* bar = list->verticalScrollBar();
        // A range over 200 puts the middle at 100 or more, so the 100 px downward drag from there
        // has enough list above it to scroll through.
        ASSERT_GT(bar->maximum(), 200);
        if (c.scrolledDown) bar->setValue(bar->maximum() / 2);
        const int scrolled = bar->value();
        const int rest = state_->y();
        dragList(list, QPoint(list->viewport()->width() / 2, 40), c.points);
        settle(20ms);
        EXPECT_EQ(started->done(), c.closed);
        // The sheet is already gone in this case, so its widgets may no longer be touched and
        // there is nothing left to dismiss; only the result is read.
        if (c.closed) {
            EXPECT_EQ(started->result(), std::nullopt) << "an ordinary dismissal";
            continue;
        }
        if (c.scrolledDown) {
            // Dragging down brings earlier rows into view, so the bar's value falls.
            EXPECT_LT(bar->value(), scrolled) << "the list scrolled";
            EXPECT_EQ(state_->y(), rest) << "the sheet stayed";
            EXPECT_FALSE(pull->released());
        } else {
            EXPECT_TRUE(pull->released());
            EXPECT_EQ(QScroller::scroller(list->viewport())->state(), QScroller::Inactive) << "no fling after a pull";
            EXPECT_EQ(bar->value(), 0);
            ASSERT_TRUE(pull->springBack());
            EXPECT_EQ(pull->springBack()->duration(), 200);
            // Jumps the animation to its end instead of waiting for it. Only about 20 ms have been
            // allowed since the release, so without this the sheet could still be on its way back
            // when its position is compared.
            pull->springBack()->setCurrentTime(200);
            EXPECT_EQ(state_->y(), rest) << "sprung back";
        }
        ModalFrame::dismissTop(host_);
        started->result();
    }
}

// A drag that scrolls the list (up from its top, or either way from its middle) moves it with the
// pointer and, released while moving fast, flings it on in the drag's direction; a drag that rests
// before its release stops where it is, as does a pull of the sheet.
TEST_F(WorkspacePicker, AListDragFlingsOnAfterAQuickReleaseOnly) {
    // Five moves 10 ms apart take 50 ms, so 200 px is a speed of 4000 px/s.
    const auto quick = [](double total) { return steadyPull(total, 5, 10); };
    QList<std::pair<quint64, double>> rested = steadyPull(-150, 5, 10);
    rested.append({200, -150});  // held still 150 ms, then released
    const struct {
        const char* what;
        bool fromMiddle;
        QList<std::pair<quint64, double>> points;
        int fling;  // +1 further down the list, -1 back up, 0 none
    } cases[] = {
        {"a quick drag up from the top", false, quick(-200), +1},
        {"a quick drag down from the middle", true, quick(200), -1},
        {"a quick drag up from the middle", true, quick(-200), +1},
        {"a drag that rests before its release", true, rested, 0},
        {"a quick pull down from the top", false, quick(60), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto started = openLong(60);
        ASSERT_TRUE(state_ && state_->list());
        QListWidget* list = state_->list();
        QScrollBar* bar = list->verticalScrollBar();
        // The middle is then at 500 or more, which leaves room for the 200 px drag and for a fling
        // beyond it in both directions.
        ASSERT_GT(bar->maximum(), 1000);
        if (c.fromMiddle) bar->setValue(bar->maximum() / 2);
        const int before = bar->value();
        QScroller* scroller = QScroller::scroller(list->viewport());
        dragList(list, QPoint(list->viewport()->width() / 2, 300), c.points);
        // Position, target and state are read straight after the release and before stop(), which
        // ends the fling and with it the state being tested.
        const int released = bar->value();
        const double finalY = scroller->finalPosition().y();
        const bool flinging = scroller->state() == QScroller::Scrolling;
        scroller->stop();
        EXPECT_EQ(flinging, c.fling != 0);
        if (c.fling != 0) {
            // The list followed the pointer before the release: all of the drag but the slop.
            const double dragged = -c.points.last().second;
            // Pointer and bar move in opposite directions: a drag of -200 should raise the bar by
            // about 200. The drag distance Qt needs before it starts a drag may be missing from
            // that, plus 2 px; with a start distance of 10, a change of 188 to 212 passes.
            EXPECT_NEAR(released - before, dragged, QApplication::startDragDistance() + 2);
            // Multiplying by the expected sign lets one check serve both directions. If the bar is
            // at 700 and heads for 600 with fling -1, the product is 100, which passes; a fling
            // the wrong way gives a negative number.
            EXPECT_GT((finalY - released) * c.fling, 20) << "flings on in the drag's direction";
        } else if (!c.fromMiddle) {
            EXPECT_EQ(released, 0) << "a pull leaves the list at its top";
        }
        if (c.fling == 0) {
            EXPECT_EQ(bar->value(), released);
        }
        // The 60 px pull takes 50 ms, or 1200 px/s, which is above the 700 px/s closing speed.
        // That case can end with the sheet already closed, and then there is nothing to dismiss.
        if (started->done()) {
            EXPECT_EQ(started->result(), std::nullopt);
            continue;
        }
        ModalFrame::dismissTop(host_);
        started->result();
    }
}

// A finger's quick drag up the list flings it on as the mouse's does.
TEST_F(WorkspacePicker, ATouchDragFlingsTheListToo) {
    auto started = openLong(60);
    ASSERT_TRUE(state_ && state_->list());
    QListWidget* list = state_->list();
    QScrollBar* bar = list->verticalScrollBar();
    QScroller* scroller = QScroller::scroller(list->viewport());
    const std::unique_ptr<QPointingDevice> device(QTest::createTouchDevice());
    // Touches are sent to the window, so points in the list's viewport are mapped to window
    // coordinates. dy is measured from a start 400 px below the viewport's top.
    const auto at = [&](int dy) { return list->viewport()->mapTo(window_.get(), QPoint(list->viewport()->width() / 2, 400 + dy)); };
    QTest::touchEvent(window_.get(), device.get()).press(0, at(0));
    // Six moves of 40 px bring the finger from 0 to -240. While the scroller drags, each move
    // waits for the bar to follow, so the moves are not all delivered before the list has reacted.
    for (int dy = -40; dy >= -240; dy -= 40) {
        const int before = bar->value();
        QTest::touchEvent(window_.get(), device.get()).move(0, at(dy));
        if (scroller->state() == QScroller::Dragging) waitUntil([&] { return bar->value() != before; }, 2s);
    }
    QTest::touchEvent(window_.get(), device.get()).release(0, at(-240));
    const int released = bar->value();
    // The finger travels 240 px; the lower bound of 150 leaves room for the distance used up
    // before the drag begins.
    EXPECT_GT(released, 150) << "the list followed the finger";
    EXPECT_EQ(scroller->state(), QScroller::Scrolling);
    EXPECT_GT(scroller->finalPosition().y(), released + 20);
    scroller->stop();
    EXPECT_FALSE(started->done());
    ModalFrame::dismissTop(host_);
    started->result();
}

// C is in the shed while the sheet is opened on the barn, so C can appear only if the search looks
// beyond the chosen scope.
TEST_F(WorkspacePicker, ASearchFindsAnotherLocationAndAnswersWithItsFirstLocation) {
    auto started = open(sheet({entry("A", "Alpha"), entry("B", "Beta"), entry("C", "Gamma boiler")}));
    EXPECT_EQ(listed(), QStringList{QStringLiteral("B")}) << "the barn's other module";
    // Typing searches; the list then holds matches from every scope.
    QTest::keyClicks(state_, QStringLiteral("boil"));
    EXPECT_TRUE(state_->searching());
    EXPECT_EQ(state_->query()->text(), QStringLiteral("boil"));
    EXPECT_EQ(listed(), QStringList{QStringLiteral("C")});
    // C is the only match, so Return in the search field picks it without a row being selected
    // first.
    QTest::keyClick(state_->query(), Qt::Key_Return);
    const WorkspacePickerSheet::Result result = started->result();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->first, QStringLiteral("C"));
    EXPECT_EQ(result->second, QStringLiteral("shed")) << "its own location, not the chip's";
}

TEST_F(WorkspacePicker, EscapeLeavesTheSearchThenTheSheetAndBlanksQuoteThemselves) {
    auto started = open(sheet({entry("A", "Alpha"), entry("B", "Beta")}));
    // Opens the search with its text already filled in. No label contains "zzz", so the empty text
    // must quote the query instead of using the wording for a location without other devices.
    state_->_openSearch(QStringLiteral("zzz"));
    EXPECT_EQ(window_->findChild<QLabel*>(QStringLiteral("workspace-picker-empty"))->text(), QStringLiteral("No device matches \"zzz\"."));
    QTest::keyClick(state_->query(), Qt::Key_Escape);
    // Escape in the search field ends only the search: the sheet stays open, and the barn's own
    // list, here B, comes back.
    EXPECT_FALSE(state_->searching());
    EXPECT_FALSE(started->done());
    EXPECT_EQ(listed(), QStringList{QStringLiteral("B")});
    ModalFrame::dismissTop(host_);
    EXPECT_EQ(started->result(), std::nullopt);
}

// The "Devices" action's chevron points forward in the reading direction: to the left in Persian.
TEST_F(WorkspacePicker, TheDevicesChevronPointsForwardInEachReadingDirection) {
    for (const auto& [language, chevron] : {std::pair{"en", "chevron_right"}, std::pair{"fa", "chevron_left"}}) {
        SCOPED_TRACE(language);
        // The language is installed before the sheet is opened, so that the sheet is built with
        // the matching chevron.
        installAppLanguage(QString::fromLatin1(language));
        auto started = open(sheet({entry("A", "Alpha"), entry("B", "Beta")}));
        auto* devices = find<AppButton>(QStringLiteral("workspace-picker-manage-devices"));
        ASSERT_TRUE(devices);
        EXPECT_EQ(devices->icon(), QString::fromLatin1(chevron));
        ModalFrame::dismissTop(host_);
        started->result();
    }
    // English is put back because other tests here compare texts with their English wording.
    installAppLanguage(QStringLiteral("en"));
}

TEST_F(WorkspacePicker, TheSortIsKeptForTheNextOpening) {
    // By name, Mike (C) comes before Zulu (B), the reverse of the order the sheet starts with, so
    // the two sorts cannot be confused.
    auto first = open(sheet({entry("A", "Alpha"), entry("B", "Zulu"), entry("C", "Mike")}));
    // C is in the shed and would not be listed under the barn; both modules are needed to see an
    // order.
    state_->setScope(QStringLiteral("all"));
    EXPECT_EQ(listed(), (QStringList{"B", "C"}));
    state_->setSort(WorkspacePickerSort::name);
    EXPECT_EQ(listed(), (QStringList{"C", "B"}));
    ModalFrame::dismissTop(host_);
    first->result();
    settle(20ms);
    // This sheet is built from the same values and sets no sort, so a sort by name can only have
    // been carried over from the first opening. The scope comes from the sheet value and is the
    // barn again.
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
    // Declared before the menu items because their callbacks refer to it, but filled only after
    // the sheet is open. QPointer turns null when the frame is deleted, so the callback counts
    // both a deleted and a hidden frame as gone.
    QPointer<QWidget> frame;
    const auto item = [&](const char* title, bool needs) {
        return WorkspaceMenuItem{QStringLiteral("history"), QString::fromLatin1(title), [&] {
                                     sheetGoneFirst = !frame || !frame->isVisible();
                                 },
                                 QStringLiteral("None yet"), QColor(Qt::blue), needs};
    };
    // The current module A is unreachable. Schedules and If-Then need a reachable module, History
    // does not, so History alone stays usable and is the one clicked.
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
    // 519 and 520 are the two sides of the width at which the tiles change from two to four per
    // row.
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
            // Tiles keep the width of a quarter row even though there are only three: (520 - 24) /
            // 4 = 124 px, with the fourth place left empty.
            EXPECT_EQ(tiles[0]->width(), qRound((520 - 24) / 4.0));
        }
    }
}

}  // namespace detail_workspace_picker_test
