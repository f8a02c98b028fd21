// The pull-to-refresh piece on a plain list: F5, the Refresh button and a pull past the top each run
// the one refresh; the spinner and the disabled button last until it ends; a request meanwhile is
// ignored; a short pull does nothing.

#include "platform/completion.h"
#include "wids/pull_to_refresh.h"

#include "shown_window.h"
#include "wait_until.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QScrollEvent>
#include <QTest>

namespace detail_pull_to_refresh_test {

using namespace std::chrono_literals;

// Holds a plain list with a refresh that cannot end until the test completes `release`, so the
// busy state can be checked without racing a timer. The callback counts each run and then waits on
// that completion. The tests start it by key, button or scroll events, then compare the count, the
// spinner and the button before and after the release.
struct Fixture {
    QWidget* page = new QWidget;
    QListWidget* list = new QListWidget(page);
    int runs = 0;
    std::shared_ptr<Completion<>> release = std::make_shared<Completion<>>();
    PullToRefresh* pull = nullptr;
    std::unique_ptr<QWidget> window;

    // The completion is passed by shared_ptr so that the suspended coroutine holds its own share
    // and does not depend on the fixture's member.
    static Task<> refresh(std::shared_ptr<Completion<>> until) { co_await Completion<>::wait(until); }

    Fixture() {
        pull = new PullToRefresh(list, page, [this] {
            ++runs;
            return refresh(release);
        });
        window = shownWindow(page, 400, 600);
        QApplication::setActiveWindow(window.get());
        window->activateWindow();
    }
    // The content position stays at 0 and the pull travels as overshoot, negative past the top:
    // pullBy(30) sends an overshoot of -30. The second event ends the gesture with the overshoot
    // back at 0.
    void pullBy(double distance) {
        QScrollEvent moving(QPointF(0, 0), QPointF(0, -distance), QScrollEvent::ScrollUpdated);
        QApplication::sendEvent(list->viewport(), &moving);
        QScrollEvent letGo(QPointF(0, 0), QPointF(0, 0), QScrollEvent::ScrollFinished);
        QApplication::sendEvent(list->viewport(), &letGo);
    }
};

}  // namespace detail_pull_to_refresh_test

using namespace detail_pull_to_refresh_test;

TEST(PullToRefresh, EachWayRunsOneRefreshAndTheSpinnerStaysUntilItEnds) {
    struct Way {
        const char* name;
        std::function<void(Fixture&)> start;
    };
    const Way ways[] = {
        {"F5", [](Fixture& f) { QTest::keyClick(f.list, Qt::Key_F5); }},
        {"button", [](Fixture& f) { f.pull->refreshButton()->click(); }},
        {"pull", [](Fixture& f) { f.pullBy(PullToRefresh::kPullDistance + 10); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // A new fixture for each way starts with a count of 0 and a completion nobody has
        // fulfilled yet.
        Fixture f;
        way.start(f);
        // Checked without waiting: the callback has to run within the key, click or scroll event
        // itself.
        ASSERT_EQ(f.runs, 1);
        EXPECT_TRUE(f.pull->isRefreshing());
        EXPECT_TRUE(f.pull->spinner()->isVisible());
        EXPECT_FALSE(f.pull->refreshButton()->isEnabled());
        // Asked again while it runs: ignored.
        EXPECT_FALSE(f.pull->trigger());
        QTest::keyClick(f.list, Qt::Key_F5);
        f.pullBy(PullToRefresh::kPullDistance + 10);
        EXPECT_EQ(f.runs, 1);
        f.release->succeed();
        ASSERT_TRUE(waitUntil([&f] { return !f.pull->isRefreshing(); }));
        EXPECT_FALSE(f.pull->spinner()->isVisible());
        EXPECT_TRUE(f.pull->refreshButton()->isEnabled());
        EXPECT_EQ(f.pull->refreshButton()->toolTip(), QStringLiteral("Refresh"));
    }
}

TEST(PullToRefresh, AShortPullDoesNothing) {
    Fixture f;
    f.pullBy(PullToRefresh::kPullDistance - 10);
    // There is no change to wait for, so a short pause gives a late refresh the chance to show
    // itself.
    settle(20ms);
    EXPECT_EQ(f.runs, 0);
    EXPECT_FALSE(f.pull->isRefreshing());
}
