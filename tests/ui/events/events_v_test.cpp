// The event history screen against FakeCloud's paged history: counts and footers of one and of many
// pages, a filter paging on its own, near-end scrolling, refresh keeping or restarting, the filter
// sheet, refused records, day groups across years, offline and demo modes.

#include "events_world.h"

#include "views/route_args.h"
#include "utils/log_a.h"
#include "views/device_details/module_routes.h"
#include "views/screen_routes.h"
#include "views/events/events_filter_sheet.h"
#include "wids/c_scaffold.h"
#include "wids/pull_to_refresh.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QWheelEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace detail_events_v_test {

using namespace events_world;

// Scrolls the list to its end, step by step as the rest of the groups get built, until an older load
// starts (or nothing more happens).
void scrollUntilLoading(EventsV* page) {
    QScrollBar* bar = page->list()->verticalScrollBar();
    // The maximum grows while groups are being built, so one jump to the end is not enough. After
    // 50 steps it gives up without failing, and callers check the footer themselves.
    for (int i = 0; i < 50 && page->shownFooter() != _HistoryFooter::loading; ++i) {
        bar->setValue(bar->maximum());
        settle(5ms);
    }
}

// The footer's button, once the list has built its last day group whole: rows are built in batches as
// the list nears its end, and the footer is the row after the last group. Null when the footer has none.
QPushButton* footerButtonOf(EventsV* page) {
    QScrollBar* bar = page->list()->verticalScrollBar();
    const auto allBuilt = [page] {
        // groups() holds the widgets made so far and dayGroups() the days that are loaded. Equal
        // counts are not enough, as the last day may still lack rows; an empty history counts as
        // built.
        const QList<EventDayGroupView*> built = page->groups();
        return built.size() == page->state()->dayGroups().size() && (built.isEmpty() || built.last()->complete());
    };
    for (int i = 0; i < 50 && !allBuilt(); ++i) {
        bar->setValue(bar->maximum());
        settle(5ms);
    }
    return page->footerButton();
}

}  // namespace detail_events_v_test

using namespace detail_events_v_test;

// Opening the page sends the first request, so a test sets the cloud's history before it calls
// open().
class EventsScreen : public EventsWorld {};

// When the first page is the whole history, the counts are exact and a filter can be cut from the
// rows at hand.
TEST_F(EventsScreen, OnePageHistoryHasNoFooterPlainCountsAndCutsSecurityWithoutARequest) {
    cloud_.events().setHistory(kMid, history(30));
    PageHost host(1000, 800);
    EventsV* page = open(host);
    EXPECT_EQ(page->pill(EventFilter::all)->count(), QStringLiteral("30"));
    EXPECT_EQ(page->pill(EventFilter::security)->count(), QStringLiteral("6"));
    EXPECT_EQ(page->shownFooter(), _HistoryFooter::none);
    EXPECT_EQ(requests().size(), 1);
    // The unfiltered list asks without a "types" field instead of naming every type.
    EXPECT_FALSE(requests()[0].contains("types"));

    page->pill(EventFilter::security)->click();
    // Time for an unwanted request to be sent, since the next line expects none.
    settle(50ms);
    EXPECT_EQ(requests().size(), 1);
    EXPECT_EQ(shownCount(page), 6);
    EXPECT_EQ(page->shownFooter(), _HistoryFooter::none);
    for (const EventHistoryRecord& record : page->state()->shownEvents())
        EXPECT_TRUE(EventsVState::_matchesFilter(eventOf(record), EventFilter::security));
    // Newest first, grouped by day, each row saying what happened.
    ASSERT_FALSE(page->groups().isEmpty());
    EXPECT_EQ(page->groups()[0]->rows()[0]->sentence(), QStringLiteral("Alarm armed"));
}

// With every third event a security one, the first 100 hold 34 of them (0, 3, up to 99) and all
// 400 hold 134 (0, 3, up to 399). The "+" says that older pages may add more.
TEST_F(EventsScreen, MultiPageHistoryMarksCountsAndSecurityPagesOnItsOwnToTheStart) {
    cloud_.events().setHistory(kMid, history(400, 3));
    PageHost host(1000, 800);
    EventsV* page = open(host);
    EXPECT_EQ(page->pill(EventFilter::all)->count(), QStringLiteral("100+"));
    EXPECT_EQ(page->pill(EventFilter::security)->count(), QStringLiteral("34+"));
    EXPECT_EQ(page->shownFooter(), _HistoryFooter::loadOlder);

    page->pill(EventFilter::security)->click();
    // The request is awaited before the end of the load; otherwise the footer could be read before
    // loading had begun.
    ASSERT_TRUE(waitUntil([this] { return requests().size() == 2; }));
    ASSERT_TRUE(waitUntil([page] { return page->shownFooter() != _HistoryFooter::loading; }));
    const Json asked = requests()[1];
    EXPECT_EQ(asked.value("types", Json()), Json::array({"SS_ARM", "SS_DSM", "SS_TRG", "SS_SON", "SS_SOF"}));
    // No "before": the filter starts at the newest event and does not go on from where the
    // unfiltered list stopped.
    EXPECT_FALSE(asked.contains("before"));
    EXPECT_EQ(page->pill(EventFilter::security)->count(), QStringLiteral("100+"));
    // The unfiltered list has its own pages, so the filter's load leaves its count alone.
    EXPECT_EQ(page->pill(EventFilter::all)->count(), QStringLiteral("100+"));

    // Its own walk: 134 security events in two pages, then the start of the history.
    ASSERT_EQ(page->shownFooter(), _HistoryFooter::loadOlder);
    QPushButton* older = footerButtonOf(page);
    ASSERT_NE(older, nullptr);
    older->click();
    ASSERT_TRUE(waitUntil([page] { return page->shownFooter() == _HistoryFooter::start; }));
    EXPECT_EQ(page->pill(EventFilter::security)->count(), QStringLiteral("134"));
    // One unfiltered request and two filtered ones.
    EXPECT_EQ(requests().size(), 3);
    EXPECT_EQ(requests()[2].value("types", Json()).size(), 5u);
    // The second filtered page carries both the types and the place to go on from; without the
    // types it would bring events of other kinds.
    EXPECT_TRUE(requests()[2].contains("before"));
}

// 250 events make pages of 100, 100 and 50, so after one older load there are 200 and still more
// to come.
TEST_F(EventsScreen, ANearEndScrollLoadsOneOlderPage) {
    cloud_.events().setHistory(kMid, history(250));
    PageHost host(1000, 800);
    EventsV* page = open(host);
    ASSERT_EQ(page->shownFooter(), _HistoryFooter::loadOlder);
    scrollUntilLoading(page);
    ASSERT_EQ(page->shownFooter(), _HistoryFooter::loading);
    // Older events are asked for once every loaded day has its group on the screen.
    EXPECT_EQ(page->groups().size(), page->state()->dayGroups().size());
    QScrollBar* bar = page->list()->verticalScrollBar();
    // Further scroll updates during the load do nothing.
    bar->setValue(bar->maximum());
    // Setting a bar to the value it already has sends no signal, so it is moved two steps off the
    // end to make a real scroll update.
    bar->setValue(bar->maximum() - 2);
    ASSERT_TRUE(waitUntil([page] { return page->shownFooter() != _HistoryFooter::loading; }));
    // The opening request and a single older one, in spite of the scrolling in between.
    EXPECT_EQ(requests().size(), 2);
    EXPECT_EQ(page->state()->allEvents().size(), 200);
}

// A refresh asks for the first page again. If that page shares events with the list, the new ones
// are joined to it; if it shares none, there may be a gap between them, and the list starts over
// from the new page.
TEST_F(EventsScreen, RefreshKeepsOlderPagesWhenTheFirstPageOverlapsAndRestartsOtherwise) {
    cloud_.events().setHistory(kMid, history(250));
    PageHost host(1000, 800);
    EventsV* page = open(host);
    QPushButton* older = footerButtonOf(page);
    ASSERT_NE(older, nullptr);
    older->click();
    ASSERT_TRUE(waitUntil([page] { return page->state()->allEvents().size() == 200; }));

    // The new first page holds these 3 and 97 that are already loaded, so the list grows from 200
    // to 203. The cloud has 253 by then, hence the "+" below.
    cloud_.events().prepend(kMid, history(3, 5, 1000));
    ASSERT_TRUE(page->pull()->trigger());
    // The button is disabled while a refresh runs.
    EXPECT_FALSE(page->pull()->refreshButton()->isEnabled());
    ASSERT_TRUE(waitUntil([page] { return !page->pull()->isRefreshing(); }));
    EXPECT_EQ(page->state()->allEvents().size(), 203);
    EXPECT_EQ(page->pill(EventFilter::all)->count(), QStringLiteral("203+"));

    // None of these 40 is in the list, so the 203 are dropped. They fit in one page, which takes
    // away the "+" and the footer as well.
    cloud_.events().setHistory(kMid, history(40, 5, 5000));
    ASSERT_TRUE(page->pull()->trigger());
    ASSERT_TRUE(waitUntil([page] { return !page->pull()->isRefreshing(); }));
    EXPECT_EQ(page->state()->allEvents().size(), 40);
    EXPECT_EQ(page->pill(EventFilter::all)->count(), QStringLiteral("40"));
    EXPECT_EQ(page->shownFooter(), _HistoryFooter::none);
}

TEST_F(EventsScreen, ASheetSelectionIsDroppedWhenItsValueVanishes) {
    QList<Json> events = history(20);
    // The first event names its user and the second has just a number, so the sheet has to offer
    // both kinds.
    events[0]["a"] = "app";
    events[0]["an"] = "Sam";
    events[1]["a"] = "sms";
    events[1]["ap4"] = "+15551234567";
    cloud_.events().setHistory(kMid, events);
    PageHost host(1000, 800);
    EventsV* page = open(host);
    EXPECT_FALSE(page->filterIconFilled());

    page->filterButton()->click();
    EventsFilterSheet* sheet = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (sheet = host.dialog<EventsFilterSheet>()) != nullptr; }));
    const int sam = sheet->userBox()->findData(QStringLiteral("Sam"));
    // Rules out -1, which means not found, and also the first entry of the box.
    ASSERT_GT(sam, 0);
    // A user known by number alone is listed under a masked form with the last four digits, used
    // both as the entry's text and as its data.
    EXPECT_EQ(sheet->userBox()->itemText(sheet->userBox()->findData(QStringLiteral("•••• 4567"))), QStringLiteral("•••• 4567"));
    sheet->userBox()->setCurrentIndex(sam);
    sheet->confirm();
    ASSERT_TRUE(waitUntil([page] { return page->filterIconFilled(); }));
    EXPECT_EQ(shownCount(page), 1);

    // The new events have no "Sam", so keeping the selection would hide all 20.
    cloud_.events().setHistory(kMid, history(20, 5, 100));
    QTest::keyClick(page, Qt::Key_F5);
    // The result is not checked, because the key press before it may already have started the
    // refresh.
    page->pull()->trigger();
    ASSERT_TRUE(waitUntil([page] { return !page->pull()->isRefreshing() && !page->state()->loading(); }));
    // Cleared in the state and not just in the icon, so the full count comes back below.
    EXPECT_EQ(page->state()->selectedUser(), std::nullopt);
    EXPECT_FALSE(page->filterIconFilled());
    EXPECT_EQ(shownCount(page), 20);
}

// Eight records go in and seven are kept: one bad record costs neither the rest of its page nor
// later loads.
TEST_F(EventsScreen, ARefusedRecordIsLeftOutAndLoggedOnceAndYearsNeverShareADay) {
    QList<Json> events = history(5);
    Json refused = event(900, QStringLiteral("DO_CHG"), 1);
    // A floating-point number where the other records have an integer is what gets the record
    // refused.
    refused["v1"] = 3.0;
    // Placed between good records, so those after it show that reading goes on.
    events.insert(1, refused);
    // The same weekday, day and month in two years.
    Json recent = event(901, QStringLiteral("ESP_OFL"), 0);
    recent["ts_server"] = "2024-03-05T12:00:00";
    Json older = event(902, QStringLiteral("ESP_ONL"), 0);
    older["ts_server"] = "2019-03-05T12:00:00";
    events.append(recent);
    events.append(older);
    cloud_.events().setHistory(kMid, events);
    PageHost host(1000, 800);
    EventsV* page = open(host);
    // Five ordinary events and the two dated ones.
    EXPECT_EQ(page->state()->allEvents().size(), 7);
    const QList<EventDayGroup>& groups = page->state()->dayGroups();
    ASSERT_GE(groups.size(), 2);
    EXPECT_EQ(groups[groups.size() - 2].label, QStringLiteral("Tue 5 Mar"));
    EXPECT_EQ(groups.last().label, QStringLiteral("Tue 5 Mar"));
    // The label has no year and both days are Tuesdays, so the date is what keeps the groups
    // apart.
    EXPECT_NE(groups[groups.size() - 2].date, groups.last().date);

    // Other filters keep loading, and the refusal is logged once.
    page->pill(EventFilter::system)->click();
    page->pull()->trigger();
    ASSERT_TRUE(waitUntil([page] { return !page->pull()->isRefreshing(); }));
    EXPECT_EQ(shownCount(page), 3);
    // The refresh brings e900 again, as the history is a single page, and yet it must not be
    // logged a second time.
    int logged = 0;
    for (const LogM& entry : LogA::getLogs())
        if (entry.msg.contains(QStringLiteral("left out (eid e900)"))) ++logged;
    EXPECT_EQ(logged, 1);
}

TEST_F(EventsScreen, ARealModuleInOfflineModeShowsTheMessageAndNoData) {
    runTask(DemoModeService::I().enableOfflineMode(), 5s);
    // Drops whatever was shown up to here, so the notice found below comes from opening the page.
    notices_.shown.clear();
    // The cloud does have events, so an empty list can come only from the page not asking for
    // them.
    cloud_.events().setHistory(kMid, history(10));
    PageHost host(1000, 800);
    EventsV* page = open(host);
    EXPECT_TRUE(requests().isEmpty());
    EXPECT_TRUE(notices_.texts().contains(QStringLiteral("Offline Mode - Remote features disabled")));
    ASSERT_NE(page->emptyView(), nullptr);
    EXPECT_NE(page->emptyView()->findChild<QWidget*>(QStringLiteral("events-empty-none")), nullptr);
    EXPECT_EQ(page->shownFooter(), _HistoryFooter::none);
}

// The sample has 250 events: the opening shows 100, and two older loads bring 200 and then 250.
TEST_F(EventsScreen, ADemoModulePagesItsSampleHistoryWithoutRequests) {
    runTask(DemoModeService::I().enableDemoMode(), 5s);
    PageHost host(1000, 800);
    EventsV* page = open(host, QStringLiteral("DEMO-TZ5-001"));
    EXPECT_EQ(page->pill(EventFilter::all)->count(), QStringLiteral("100+"));
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(page->shownFooter(), _HistoryFooter::loadOlder);
        // Awaits the load itself, so the footer is settled when the next round checks it.
        runTask(page->state()->_loadOlder());
    }
    EXPECT_EQ(page->pill(EventFilter::all)->count(), QStringLiteral("250"));
    // A history that took several pages ends with the start mark, whereas one that fits in a
    // single page shows no footer.
    EXPECT_EQ(page->shownFooter(), _HistoryFooter::start);
    EXPECT_TRUE(requests().isEmpty());
}

TEST_F(EventsScreen, ACloudErrorShowsItsNoticeAndKeepsTheList) {
    cloud_.events().setHistory(kMid, history(10));
    PageHost host(1000, 800);
    EventsV* page = open(host);
    // Set after the opening, so the first load succeeds and there is a list to keep.
    cloud_.rpcMethods().setError(QStringLiteral("module.get_events"), 500, QStringLiteral("Slow down"));
    page->pull()->trigger();
    ASSERT_TRUE(waitUntil([page] { return !page->pull()->isRefreshing(); }));
    ASSERT_EQ(notices_.shown.size(), 1);
    EXPECT_EQ(notices_.shown[0].text, QStringLiteral("Slow down"));
    EXPECT_EQ(notices_.shown[0].duration, 6s);  // 20 s asked, never more than 6
    EXPECT_EQ(page->state()->allEvents().size(), 10);
    // The failed refresh must not leave the page in its loading state.
    EXPECT_FALSE(page->scaffold()->isLoading());
}

TEST_F(EventsScreen, AnOlderLoadOvertakenByARefreshIsDroppedQuietly) {
    cloud_.events().setHistory(kMid, history(250));
    PageHost host(1000, 800);
    EventsV* page = open(host);
    // Held from here on, the answers wait in the fake cloud, which lets two loads overlap for
    // certain. The first page has already arrived.
    cloud_.rpc().hold(QStringLiteral("module.get_events"));
    QPushButton* older = footerButtonOf(page);
    ASSERT_NE(older, nullptr);
    older->click();
    ASSERT_TRUE(waitUntil([this] { return cloud_.rpc().heldCount(QStringLiteral("module.get_events")) == 1; }));
    EXPECT_EQ(page->shownFooter(), _HistoryFooter::loading);
    // Another ask for older events while one runs sends nothing.
    runTask(page->state()->_loadOlder());
    // Returns although the first older load is still held: the repeated call ends at once instead
    // of waiting for an answer.
    ASSERT_TRUE(page->pull()->trigger());
    // A refresh is not blocked by a running older load, so two answers are now held.
    ASSERT_TRUE(waitUntil([this] { return cloud_.rpc().heldCount(QStringLiteral("module.get_events")) == 2; }));
    // The opening, the older load and the refresh; the repeated ask added nothing.
    EXPECT_EQ(requests().size(), 3);

    // Holding is switched off before the release, so a request sent afterwards would be answered
    // directly.
    cloud_.rpc().hold(QStringLiteral("module.get_events"), false);
    EXPECT_EQ(cloud_.rpc().release(QStringLiteral("module.get_events")), 2);
    ASSERT_TRUE(waitUntil([page] { return !page->pull()->isRefreshing(); }));
    settle(50ms);
    // The refresh alone counts. Had the overtaken page been added too, there would be 200 events.
    EXPECT_EQ(page->state()->allEvents().size(), 100);
    // Back from "loading", so the older page can be asked for again.
    EXPECT_EQ(page->shownFooter(), _HistoryFooter::loadOlder);
    EXPECT_TRUE(notices_.shown.isEmpty());
}

TEST_F(EventsScreen, OpensByNameWithTheModuleId) {
    cloud_.events().setHistory(QStringLiteral("M-7"), history(3));
    PageHost host(1000, 800);
    // Builds the page as navigation does, from a name and packed arguments, so the module id has
    // to survive the packing.
    auto* page = qobject_cast<EventsV*>(ScreenRoutes::build(ModuleRoutes::kEventsV, ModuleIdArgs{QStringLiteral("M-7")}.toRoute()));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->objectName(), ModuleRoutes::kEventsV);
    // The page is built without a place in a window; the host gives it one.
    host.hold(page);
    ASSERT_TRUE(waitUntil([page] { return !page->state()->loading(); }));
    EXPECT_EQ(page->mid(), QStringLiteral("M-7"));
    EXPECT_EQ(page->state()->allEvents().size(), 3);
    // The id from the route is also the one sent to the cloud.
    EXPECT_EQ(requests().value(0).value("mid", Json()), Json("M-7"));
}

// Each way of scrolling gets a new page and must lead to exactly one older load.
TEST_F(EventsScreen, TheNearEndLoadWorksFromTheWheelTheKeysAndTheScrollBar) {
    cloud_.events().setHistory(kMid, history(250));
    struct Way {
        const char* name;
        std::function<void(EventsV*)> step;
    };
    const Way ways[] = {
        {"wheel",
         [](EventsV* page) {
             QWidget* viewport = page->list()->viewport();
             const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
             // An angle delta of -600 is five ordinary wheel notches of 120, turned towards the
             // end of the list.
             QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -600), Qt::NoButton, Qt::NoModifier,
                               Qt::NoScrollPhase, false);
             QApplication::sendEvent(viewport, &wheel);
         }},
        {"keys", [](EventsV* page) { QTest::keyClick(page->list(), Qt::Key_PageDown); }},
        {"scroll bar", [](EventsV* page) { page->list()->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // Requests add up over the three rounds, so each round counts from where it began.
        const qsizetype before = requests().size();
        PageHost host(1000, 800);
        EventsV* page = open(host);
        // A step may move just a little, so many are allowed; the loop stops as soon as the load
        // starts, before another step could scroll on.
        for (int i = 0; i < 400 && page->shownFooter() != _HistoryFooter::loading; ++i) {
            way.step(page);
            settle(2ms);
        }
        ASSERT_EQ(page->shownFooter(), _HistoryFooter::loading);
        ASSERT_TRUE(waitUntil([page] { return page->shownFooter() != _HistoryFooter::loading; }));
        EXPECT_EQ(requests().size() - before, 2);
        EXPECT_EQ(page->state()->allEvents().size(), 200);
    }
}

// A history at hand when the screen is built (one the source answers at once) gives rows before the
// page has its place in the window. They are not styled then: placing the page in the window styles
// every widget in it under the app's style sheet, so each row would be styled twice on every opening.
// Placed, the page shows its rows laid out at the top of the list.
TEST_F(EventsScreen, RowsBuiltBeforeThePageIsPlacedAreStyledOnlyOnceItIs) {
    const QList<Json> events = history(60);
    // The coroutine returns without waiting for anything, so the rows exist by the time the
    // constructor is done.
    const EventsVState::PageSource atHand = [events](std::optional<QString>, std::optional<QList<QString>>) -> Task<EventHistoryPage> {
        EventHistoryPage page;
        page.items = events;
        co_return page;
    };
    // Has no parent yet; that is the state the first checks are about.
    auto* page = new EventsV(kMid, atHand);
    ASSERT_FALSE(page->groups().isEmpty());
    // Qt sets this attribute when a widget is polished, that is, when its style is applied to it.
    for (QWidget* group : page->groups()) EXPECT_FALSE(group->testAttribute(Qt::WA_WState_Polished));

    PageHost host(1000, 800);
    host.hold(page);
    settle(20ms);
    EXPECT_TRUE(page->groups()[0]->isVisible());
    EXPECT_TRUE(page->groups()[0]->testAttribute(Qt::WA_WState_Polished));
    // A group taller than its first row has really been laid out with its contents.
    EXPECT_GT(page->groups()[0]->height(), page->groups()[0]->rows()[0]->height());
    EXPECT_EQ(page->list()->verticalScrollBar()->value(), 0);
    // The page was given its own source, so the cloud is not asked.
    EXPECT_TRUE(requests().isEmpty());
}

// A busy day is built a batch of rows at a time like the list's days are: 1,000 events of one day open
// with a batch, and a scroll to the end builds another.
TEST_F(EventsScreen, ABusyDayIsBuiltABatchOfRowsAtATime) {
    QList<Json> events;
    for (int i = 0; i < 1000; ++i) events.append(event(i, QStringLiteral("DO_CHG"), i / 100));  // within ten minutes
    const EventsVState::PageSource atHand = [events](std::optional<QString>, std::optional<QList<QString>>) -> Task<EventHistoryPage> {
        EventHistoryPage page;
        page.items = events;
        co_return page;
    };
    PageHost host(1000, 800);
    auto* page = new EventsV(kMid, atHand);
    host.hold(page);
    settle(20ms);
    // One day, so any batching seen below is within the group and not between groups.
    ASSERT_EQ(page->state()->dayGroups().size(), 1);
    ASSERT_EQ(page->groups().size(), 1);
    const qsizetype opened = page->groups()[0]->rows().size();
    EXPECT_GT(opened, 0);
    EXPECT_LT(opened, 200) << "the whole day was built at once";
    // The footer comes after the last group is complete, so there is no button yet.
    EXPECT_EQ(page->footerButton(), nullptr);

    QScrollBar* bar = page->list()->verticalScrollBar();
    bar->setValue(bar->maximum());
    ASSERT_TRUE(waitUntil([&] { return page->groups()[0]->rows().size() > opened; }));
    // At most twice the first number: with 40 rows at first, up to 80 would pass. More would mean
    // that one scroll had built several batches.
    EXPECT_LT(page->groups()[0]->rows().size(), 2 * opened + 1);
    EXPECT_FALSE(page->groups()[0]->complete());
}
