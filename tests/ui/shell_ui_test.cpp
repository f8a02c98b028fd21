// The app shell, the page frame, the component kit and the notices, offscreen, on widget state.

#include "picture_dir.h"
#include "app_lifecycle.h"
#include "dialogs/app_dialog.h"
#include "l10n/app_localizations.h"
#include "my_app.h"
#include "platform/errors.h"
#include "platform/memory_trim.h"
#include "fake_clock.h"
#include "platform/navigator.h"
#include "platform/registry.h"
#include "run_task.h"
#include "views/workspace/workspace_prefs.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "utils/app_notice.h"
#include "utils/app_notice_handle.h"
#include "utils/log_a.h"
#include "views/screen_routes.h"
#include "wids/adaptive.h"
#include "wids/app_button.h"
#include "wids/app_card.h"
#include "wids/app_icon_avatar.h"
#include "wids/app_notice_host.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"
#include "wids/embedded_page.h"
#include "wids/io_state_unknown.h"
#include "wids/settings_section_card.h"
#include "wids/plain_label.h"
#include "wids/shown_gate.h"
#include "wids/value_text.h"
#include "wids/veil_overlay.h"
#include "quiet_navigator.h"
#include "platform/memory_trim.h"
#include "shell_fixture.h"
#include "shown_window.h"
#include "wait_until.h"

#include <gtest/gtest.h>

#include <QPointer>

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace detail_shell_ui_test {

using namespace std::chrono_literals;

using shell_fixture::Shell;

// --- the home choice and the life cycle ----------------------------------------------------------

TEST_F(Shell, HomeFollowsTheSignedInUserAndTheWorkspaceSwitch) {
    // The app has no user reader yet, so this first answer is the fallback: with no user known the
    // home is the login screen. The later steps start from here.
    MyApp* app = startShell();
    EXPECT_EQ(app->homeScreen(), ScreenRoutes::kLoginGetPhoneV);  // no Auth registered: no user

    // The reader hands out this variable by reference, so assigning a new id is not enough by
    // itself. The app sees the change when selectHome() makes it choose again, which is why signIn
    // does both in that order.
    std::optional<QString> user;
    app->setUserReader([&user] { return user; });
    const auto signIn = [&](std::optional<QString> id) {
        user = std::move(id);
        app->selectHome();  // as on Auth's userChanges
    };
    signIn(QStringLiteral("u-1"));
    EXPECT_EQ(app->homeScreen(), ScreenRoutes::kDeviceWorkspaceV);
    // No selectHome() follows this call, unlike in signIn. The next expectation therefore holds
    // only if the switch itself makes the app choose its home again.
    runTask(DeviceWorkspaceSwitch::I().setEnabled(false));  // turning the switch changes the home at once
    EXPECT_EQ(app->homeScreen(), ScreenRoutes::kHomeView);
    // The switch is still off here. A missing user outranks it, so signing out leads to the login
    // screen and not to either home.
    signIn(std::nullopt);
    EXPECT_EQ(app->homeScreen(), ScreenRoutes::kLoginGetPhoneV);
    // The new user lands on kHomeView although u-1 started on the workspace, because the switch
    // turned off above stays off across a sign-out and a change of user.
    signIn(QStringLiteral("u-2"));
    EXPECT_EQ(app->homeScreen(), ScreenRoutes::kHomeView);
    // homeScreen() gives just the name of the choice. The page's object name is its route name, so
    // finding it shows that the widget was really built inside the app.
    EXPECT_TRUE(app->findChild<QWidget*>(ScreenRoutes::kHomeView));
}

// A page that hands over to the next one (a guide to its live check): back from the new page lands on
// the page below the one replaced, with its app bar, never on an empty entry.
TEST_F(Shell, BackFromAReplacingPageLandsOnThePageBelowTheReplacedOne) {
    MyApp* app = startShell();
    QCoreApplication::processEvents();
    // Counted after the events have run, because the language screen opens after the first frame
    // and would otherwise join the count midway. The counts below are relative to this one, so
    // they don't depend on how many pages the start leaves.
    const int home = app->pageCount();
    const auto page = [](const char* name) {
        auto* widget = new QWidget;
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    };
    app->pushPage(page("settings"));
    app->pushPage(page("guide"));
    // A QPointer turns null when its widget is destroyed, so the test can ask later whether the
    // replaced page is gone without touching freed memory.
    QPointer<QWidget> guide = app->currentPage();
    // Replacing keeps the depth: after settings and guide the count is home + 2, and with check in
    // the place of guide it is still home + 2. An entry left behind for guide would make it home +
    // 3.
    app->replaceTop(page("check"));
    QCoreApplication::processEvents();
    EXPECT_EQ(app->currentPage()->objectName(), "check");
    EXPECT_EQ(app->pageCount(), home + 2);
    // A widget given to deleteLater() goes when its DeferredDelete event is handled, and
    // processEvents() outside a running event loop does not do that. Sending these events by hand
    // makes the deletion happen at this point.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(guide);
    app->pop();
    ASSERT_TRUE(app->currentPage());
    // The name is checked as well as the count, since a stack of the right depth could still have
    // the wrong page or an empty one on top.
    EXPECT_EQ(app->currentPage()->objectName(), "settings");
    EXPECT_EQ(app->pageCount(), home + 1);
}

TEST_F(Shell, AClosedScreenHandsItsMemoryBackOnceItIsGone) {
    MyApp* app = startShell();
    QCoreApplication::processEvents();
    // A screen of a few hundred widgets, as most are; and a page of one widget, not worth a pass.
    const auto page = [](int widgets) {
        // The page itself counts as the first widget, so the loop starts at 1: page(300) has 299
        // children and page(1) has none.
        auto* widget = new QWidget;
        for (int i = 1; i < widgets; ++i) new QWidget(widget);
        return widget;
    };
    const auto closeTop = [app] {
        // The page is watched through a QPointer because pop() takes it off the stack while the
        // object lives on until its deferred deletion. The closure measures the trim passes on
        // both sides of that deletion.
        QPointer<QWidget> top = app->currentPage();
        app->pop();
        // Counted after the pop, so both numbers of the returned pair start from here. The first
        // is the passes made while the page still existed, the second is the total once it was
        // destroyed and the events after that had run.
        const int before = memoryTrimPasses();
        QCoreApplication::processEvents();  // the page is still there: nothing to hand back yet
        const int whileThere = memoryTrimPasses();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(top);
        // A pass asked for by the page's destruction may be queued rather than run inside the
        // destructor. This second round of events lets it happen before the total is read.
        QCoreApplication::processEvents();
        return std::pair{whileThere - before, memoryTrimPasses() - before};
    };
    app->pushPage(page(300));
    // For 300 widgets the pair is (0, 1): no pass while the page still held its memory, one right
    // after it went. The page of one widget below gives (0, 0), so a small page costs no pass at
    // all.
    EXPECT_EQ(closeTop(), std::pair(0, 1));
    app->pushPage(page(1));
    EXPECT_EQ(closeTop(), std::pair(0, 0));
    // What the screen's going freed after it was gone goes back once that has settled: one more pass.
    const int afterClose = memoryTrimPasses();
    // The upper limit is the settling delay plus a second of slack. The wait ends as soon as the
    // counter moves, so a normal run takes about the delay itself.
    EXPECT_TRUE(waitUntil([&] { return memoryTrimPasses() > afterClose; }, std::chrono::milliseconds(kSettledTrimMs + 1000)));
    // The wait above stops at the first new pass and would not notice a second one close behind
    // it. A little more time followed by an exact count shows that the two closed pages share one
    // settled pass.
    settle(100ms);
    EXPECT_EQ(memoryTrimPasses(), afterClose + 1);
}

// The pass after a home's start walks the whole heap: it waits until the opening is over and the app
// has settled, rather than running in the frames of the opening.
TEST_F(Shell, TheStartsPassRunsOnceTheAppHasSettled) {
    startShell();
    QCoreApplication::processEvents();
    // The events of the start have run by now, so a pass they caused is already in this number and
    // cannot be mistaken for the one asked for next.
    const int before = memoryTrimPasses();
    trimFreedMemoryAfterStart();
    // This must stay shorter than the settling delay. It stands for the time in which the opening
    // is still moving, when the count may not change.
    settle(300ms);
    EXPECT_EQ(memoryTrimPasses(), before) << "not inside the opening";
    EXPECT_TRUE(waitUntil([&] { return memoryTrimPasses() > before; }, std::chrono::milliseconds(kSettledTrimMs + 1000)));
    settle(100ms);
    EXPECT_EQ(memoryTrimPasses(), before + 1);
}

TEST_F(Shell, WithoutAStoredLanguageTheLanguageScreenOpensOnceAfterTheFirstFrame) {
    MyApp* app = startShell();
    // Before any event has run there is just the home page. The language screen is opened from the
    // event loop, so its absence here and presence two lines on show that it waits for the first
    // frame.
    EXPECT_EQ(app->pageCount(), 1);
    QCoreApplication::processEvents();
    ASSERT_EQ(app->pageCount(), 2);
    EXPECT_EQ(app->currentPage()->objectName(), ScreenRoutes::kLanguageInitV);
    // Choosing a language and confirming it (no controller here) closes it; it does not come back.
    QTest::mouseClick(app->currentPage()->findChild<QAbstractButton*>(QStringLiteral("language-de")), Qt::LeftButton);
    QTest::mouseClick(app->currentPage()->findChild<QAbstractButton*>(QStringLiteral("language-confirm")), Qt::LeftButton);
    // The close and anything that might open the screen again run here. A count of 1 afterwards
    // shows that the screen went and that nothing put it back.
    QCoreApplication::processEvents();
    EXPECT_EQ(app->pageCount(), 1);
    EXPECT_EQ(app->currentPage()->objectName(), ScreenRoutes::kLoginGetPhoneV);
}

// Writes down which lifecycle steps ran and in what order. The steps it hands out keep a pointer
// to this object, so it must stay in place and outlive whoever holds them. With hubFails set, the
// hub step fails after it has been noted.
struct Recorded {
    QStringList steps;
    bool hubFails = false;
    // A new set is built at each call, but all sets write to the same list, so the order holds
    // across several resumes and suspends.
    LifecycleSteps steps_() {
        LifecycleSteps s;
        s.appLockResumed = [this] { steps << "lock"; };
        s.appLockBackgrounded = [this] { steps << "backgrounded"; };
        // A lambda that is a coroutine keeps its captures in the closure, not in the coroutine's
        // frame. The LifecycleSteps holding it must therefore live until the returned task has
        // finished.
        s.hubResumed = [this]() -> Task<> {
            // Noted before the throw, so a failing hub still shows up in the list. This is why
            // both resumed cases below expect the same five names.
            steps << "hub";
            // The exception is stored in the task and comes out where that task is awaited, so the
            // resume code has to catch it there for the later steps to run.
            if (hubFails) throw AppError("hub down");
            co_return;
        };
        s.locationsSync = [this]() -> Task<> {
            steps << "sync";
            co_return;
        };
        s.updatePolicyResumed = [this]() -> Task<> {
            steps << "policy";
            co_return;
        };
        s.inboxRefresh = [this]() -> Task<> {
            steps << "inbox";
            co_return;
        };
        return s;
    }
};

TEST_F(Shell, LifecycleStatesMapToResumeAndSuspend) {
    struct Case {
        AppLifecycleState state;
        bool hubFails;
        QStringList steps;
        bool foreground;
    };
    // Each row gives a state, whether the hub fails, the steps expected in exact order, and
    // whether the app counts as in the foreground afterwards. The hidden row expects no step and
    // an unchanged foreground.
    const Case cases[] = {
        {AppLifecycleState::resumed, false, {"lock", "hub", "sync", "policy", "inbox"}, true},
        // A failing hub is logged; the sync, policy and inbox steps still run.
        {AppLifecycleState::resumed, true, {"lock", "hub", "sync", "policy", "inbox"}, true},
        {AppLifecycleState::inactive, false, {"backgrounded"}, false},
        {AppLifecycleState::paused, false, {"backgrounded"}, false},
        {AppLifecycleState::detached, false, {"backgrounded"}, false},
        {AppLifecycleState::hidden, false, {}, true},
    };
    for (const Case& c : cases) {
        // The foreground flag outlives a case: paused leaves it false. Without this reset the
        // hidden row, which changes nothing, would see the false left by detached before it and
        // fail. The empty step set also shows that steps may be left unset.
        runTask(appResumed({}));  // start in the foreground
        // A fresh recorder for each case keeps the list free of the steps of the case before.
        Recorded recorded{{}, c.hubFails};
        // The first callback serves resumed and the second serves inactive, paused and detached.
        // Each builds its steps when it is called, so they all write to this case's recorder.
        LifecycleEventHandler handler([&] { return appResumed(recorded.steps_()); }, [&] { return appSuspended(recorded.steps_()); });
        runTask(handler.didChangeAppLifecycleState(c.state));
        QCoreApplication::processEvents();
        EXPECT_EQ(recorded.steps, c.steps) << static_cast<int>(c.state);
        EXPECT_EQ(appInForeground(), c.foreground) << static_cast<int>(c.state);
    }
    bool logged = false;
    // The message must end in the thrown error's own text, hub down, after the fixed words. That
    // ties the log entry to the failure staged above and not to some other trouble with the hub.
    for (const LogM& entry : LogA::getLogs()) logged = logged || entry.msg.startsWith(QStringLiteral("Failed to resume websocket connections: hub down"));
    EXPECT_TRUE(logged);
}

TEST_F(Shell, MinimisingOrHidingTheWindowIsTheBackgroundAndFocusIsNot) {
    MyApp* app = startShell();
    Recorded recorded;
    // The app gets a function that makes the steps, not the steps themselves, and calls it when a
    // lifecycle change comes. It can be set after the start and replaced again at the end.
    app->setLifecycleSteps([&] { return recorded.steps_(); });
    QCoreApplication::processEvents();

    // Losing and regaining focus is not a lifecycle event.
    QEvent deactivate(QEvent::WindowDeactivate), activate(QEvent::WindowActivate);
    // The events are sent straight to the window, so the result doesn't depend on whether the
    // offscreen platform really moves the focus.
    QCoreApplication::sendEvent(window_.get(), &deactivate);
    QCoreApplication::sendEvent(window_.get(), &activate);
    QCoreApplication::processEvents();
    EXPECT_TRUE(recorded.steps.isEmpty());

    window_->setWindowState(Qt::WindowMinimized);
    // Parts of a resume are tasks, so the list is read after the event loop has had a turn.
    QCoreApplication::processEvents();
    EXPECT_EQ(recorded.steps, QStringList{"backgrounded"});
    EXPECT_FALSE(appInForeground());
    window_->setWindowState(Qt::WindowNoState);
    QCoreApplication::processEvents();
    // The list was not cleared, so it holds the whole round trip: one suspend from minimising,
    // then the five resume steps from restoring. A doubled event would show up as an extra entry.
    EXPECT_EQ(recorded.steps, QStringList({"backgrounded", "lock", "hub", "sync", "policy", "inbox"}));
    EXPECT_TRUE(appInForeground());

    recorded.steps.clear();
    // Hiding and showing follow each other with no events in between. Both must still be reported
    // and in this order; folding them into no change would leave the list empty.
    window_->hide();
    window_->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(recorded.steps, QStringList({"backgrounded", "lock", "hub", "sync", "policy", "inbox"}));
    app->setLifecycleSteps([] { return LifecycleSteps{}; });  // `recorded` ends with this test
}

// --- notices ---------------------------------------------------------------------------------------

TEST_F(Shell, ANewNoticeReplacesTheVisibleOneAndEachGoesAfterItsTime) {
    MyApp* app = startShell();
    // True means that a card is on screen when the call returns, so the next lines may look at it
    // without running events.
    EXPECT_TRUE(AppNotice::info(QStringLiteral("Saved")));
    ASSERT_TRUE(app->notices()->currentCard());
    EXPECT_EQ(app->notices()->currentCard()->text(), "Saved");
    EXPECT_TRUE(AppNotice::error(QStringLiteral("  Connection error ")));
    // No event has been handled since the second notice was asked for. One card here means that
    // the first was removed at once and not left to a deferred deletion.
    EXPECT_EQ(app->findChildren<AppNoticeCard*>().size(), 1);  // the first went at once
    EXPECT_EQ(app->notices()->currentCard()->text(), "Connection error");
    EXPECT_EQ(app->notices()->currentCard()->kind(), static_cast<int>(AppNoticeType::error));

    // An error lasts 4000 ms, so it is still there at 3999 and gone at 4000. This step also passes
    // the 2800 ms of the replaced Saved notice, which shows that the old notice's time does not
    // take down the new card.
    clock_.advance(3999ms);
    EXPECT_TRUE(app->notices()->currentCard());
    clock_.advance(1ms);
    EXPECT_FALSE(app->notices()->currentCard());

    // Asked for 20 s, a notice still goes after 6.
    EXPECT_TRUE(AppNotice::show(QStringLiteral("Long"), 20s, AppNoticeType::warning));
    // The 20 s asked for are cut to 6 s, so the edge lies between 5999 and 6000 ms of the fake
    // clock. No real time passes.
    clock_.advance(5999ms);
    EXPECT_TRUE(app->notices()->currentCard());
    clock_.advance(1ms);
    EXPECT_FALSE(app->notices()->currentCard());
}

TEST_F(Shell, TheSameNoticeWithin2sIsDropped) {
    MyApp* app = startShell();
    // The guard compares the trimmed text together with the kind. The info below carries the same
    // word and still shows, because its kind differs from that of the error.
    EXPECT_TRUE(AppNotice::error(QStringLiteral("Offline")));
    EXPECT_FALSE(AppNotice::error(QStringLiteral(" Offline ")));   // trimmed, the same
    EXPECT_TRUE(AppNotice::info(QStringLiteral("Offline")));       // another kind
    EXPECT_FALSE(AppNotice::info(QStringLiteral("   ")));          // blank: nothing, guard untouched

    // Repeated every second, the same text is shown every 2 s: a dropped one does not move the guard.
    AppNotice::resetDuplicateGuard();
    // Shown at 0 s, the text is dropped at 1 s and shown at 2 s, since exactly 2000 ms is already
    // outside the guard. Then it is dropped at 3 s and shown at 4 s. If a dropped one renewed the
    // guard, nothing after the first would show.
    QList<bool> shown;
    for (int second = 0; second < 5; ++second) {
        shown << AppNotice::info(QStringLiteral("Tick"));
        clock_.advance(1000ms);
    }
    EXPECT_EQ(shown, QList<bool>({true, false, true, false, true}));
    // The last one was shown at 4 s and the clock now stands at 5 s. An info lasts 2.8 s, so its
    // card is still up.
    EXPECT_EQ(app->notices()->currentCard()->text(), "Tick");
}

// A handle takes back its own notice only: not the one that replaced it, and one still waiting for
// the first frame never shows.
TEST_F(Shell, ANoticeHandleClosesItsOwnNoticeOnly) {
    MyApp* app = startShell();
    AppNoticeHandle mine = AppNoticeHandle::error(QStringLiteral("Server connection error"));
    ASSERT_TRUE(mine.current());
    // The notice is the visible one, so closing through the handle removes the card at once,
    // without waiting for its time.
    mine.close();
    EXPECT_FALSE(app->notices()->currentCard());

    AppNoticeHandle replaced = AppNoticeHandle::error(QStringLiteral("First"));
    ASSERT_TRUE(AppNotice::info(QStringLiteral("Second")));
    // Once another notice has taken its place, a handle is no longer current. Its close() must
    // then do nothing, or a late close from a finished task would take away somebody else's
    // message.
    EXPECT_FALSE(replaced.current());
    replaced.close();
    ASSERT_TRUE(app->notices()->currentCard());
    EXPECT_EQ(app->notices()->currentCard()->text(), "Second");
    AppNoticeHandle().close();  // an empty handle closes nothing
    EXPECT_TRUE(app->notices()->currentCard());

    // The assignment destroys the window used so far, and a new app goes into a window that is not
    // shown yet. The next notice therefore has to wait for the first frame.
    window_ = std::make_unique<QWidget>();
    auto* early = new MyApp;
    (new QVBoxLayout(window_.get()))->addWidget(early);
    AppNoticeHandle waiting = AppNoticeHandle::error(QStringLiteral("Too late"));
    // Nothing is visible yet, so the handle is not current. close() must still cancel the waiting
    // notice; treating a handle that is not current as finished would let the notice appear later.
    EXPECT_FALSE(waiting.current());
    waiting.close();
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    // A waiting notice comes up after the window is exposed, not during the exposure itself. This
    // gives it real time to appear, so that its absence means something.
    QTest::qWait(50);
    EXPECT_FALSE(early->notices()->currentCard());
}

TEST_F(Shell, NoticeTimes) {
    struct Case {
        AppNoticeType type;
        const char* text;
        std::optional<std::chrono::milliseconds> asked;
        std::chrono::milliseconds used;
    };
    // Without a time asked for, the kind sets it. A time asked for is capped: at 4 s for an error
    // whose text contains module not found in any letter case, at 6 s otherwise. So 10 s becomes 4
    // s for that error and 6 s for an info with the same words, while 3 s stays 3 s.
    const Case cases[] = {
        {AppNoticeType::info, "x", std::nullopt, 2800ms},
        {AppNoticeType::success, "x", std::nullopt, 2200ms},
        {AppNoticeType::warning, "x", std::nullopt, 3500ms},
        {AppNoticeType::error, "x", std::nullopt, 4000ms},
        {AppNoticeType::error, "The Module Was Not Found", 10s, 4s},
        {AppNoticeType::error, "module not found", 3s, 3s},
        {AppNoticeType::info, "module not found", 10s, 6s},
        {AppNoticeType::error, "Timeout", 10s, 6s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AppNotice::durationFor(c.type, QString::fromLatin1(c.text), c.asked), c.used) << c.text;
}

TEST_F(Shell, ANoticeIs420WideFromAWindowOf520AndSpansANarrowerOne) {
    // At 520 the card is 420 wide and centred, so x is (520 - 420) / 2 = 50. One pixel less and it
    // spans the window with 12 at each side: 519 - 24 = 495 wide at x 12.
    for (const auto& [width, cardWidth, x] : {std::tuple{519, 519 - 24, 12}, std::tuple{520, 420, 50}}) {
        MyApp* app = startShell(width, 600);
        // Both rounds show the same text and the fake clock does not move between them, so the
        // guard against duplicates would drop the second.
        AppNotice::resetDuplicateGuard();
        ASSERT_TRUE(AppNotice::info(QStringLiteral("Hello")));
        const QRect card = app->notices()->currentCard()->geometry();
        EXPECT_EQ(card.width(), cardWidth) << width;
        EXPECT_EQ(card.x(), x) << width;
        EXPECT_LE(card.bottom(), app->height() - 12) << width;
        EXPECT_GE(card.height(), 60);
    }
}

// Paint events that reach one widget.
struct PaintCount : QObject {
    // The counter is a local object with no parent. Qt takes it off the widget's filter list when
    // it is destroyed, so it needs no removal at the end of the test.
    explicit PaintCount(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        // False lets the event go on to the widget, so counting does not change what gets painted.
        return false;
    }
};

// The layer that hosts notices covers the whole window and draws nothing: shown, it would be painted
// over every frame of every animation in the window. Only its card shows.
TEST_F(Shell, TheNoticeLayerIsNeverPaintedItsCardShows) {
    MyApp* app = startShell();
    PaintCount layer(app->notices());
    // repaint() paints before it returns, unlike update(), so the count can be read on the next
    // line without running the event loop.
    app->window()->repaint();
    EXPECT_EQ(layer.paints, 0);
    ASSERT_TRUE(AppNotice::info(QStringLiteral("Saved")));
    AppNoticeCard* card = app->notices()->currentCard();
    ASSERT_TRUE(card);
    PaintCount cardPaints(card);
    QCoreApplication::processEvents();
    card->repaint();
    EXPECT_TRUE(card->isVisible());
    EXPECT_GE(cardPaints.paints, 1);
    // The whole window is painted again, now with a card up. The layer must stay at 0 here too, as
    // showing a card is the moment at which its host could be shown along with it.
    app->window()->repaint();
    EXPECT_EQ(layer.paints, 0);
    // It still follows the window: a narrow window spans the card across it.
    app->window()->resize(400, app->window()->height());
    QCoreApplication::processEvents();
    // 400 is below the 520 limit, so the card spans the app less 12 at each side. The card was
    // placed at the wider size, so this also shows that it is laid out again while it is up.
    EXPECT_EQ(card->geometry().width(), app->width() - 24);
}

TEST_F(Shell, ANoticeAskedForBeforeTheFirstFrameIsShownAfterIt) {
    window_ = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window_.get());
    // The app is placed by hand so that the window can stay hidden while the notice is asked for.
    auto* app = new MyApp;
    layout->addWidget(app);
    // False says that the notice is not visible now, not that it was refused: the text is kept and
    // comes up after the first frame.
    EXPECT_FALSE(AppNotice::info(QStringLiteral("Welcome")));  // not on screen yet
    EXPECT_FALSE(app->notices()->currentCard());
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    ASSERT_TRUE(QTest::qWaitFor([app] { return app->notices()->currentCard() != nullptr; }, 5000));
    EXPECT_EQ(app->notices()->currentCard()->text(), "Welcome");
}

// --- the page frame and the app bar ------------------------------------------------------------

struct FramedPage {
    // Held by value, the window destroys the scaffold, the bar and the panel with it through Qt's
    // parent chain. The raw pointers beside it own nothing.
    QWidget window;
    CScaffold* scaffold;
    CAppBar2* bar;
    QWidget* panel;

    FramedPage(int width, bool withPanel = true) : scaffold(new CScaffold), bar(new CAppBar2(QStringLiteral("Garden"))), panel(nullptr) {
        auto* layout = new QVBoxLayout(&window);
        // Without margins the scaffold is exactly as wide as the window. With the default ones, a
        // window of 1100 would give the page less than 1100 and the edge cases below would test
        // the wrong side.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(scaffold);
        scaffold->setAppBar(bar);
        scaffold->setBody(new QLabel(QStringLiteral("body")));
        if (withPanel) {
            panel = new QLabel(QStringLiteral("drawer"));
            scaffold->setNavigationPanel(panel);
        }
        window.resize(width, 700);
        window.show();
        QCoreApplication::processEvents();
    }
    // Gives null while the panel is not in its fixed place, so the tests use the pointer itself as
    // the answer.
    QWidget* permanentRow() const { return scaffold->findChild<QWidget*>(QStringLiteral("cscaffold-permanent-navigation")); }
};

TEST_F(Shell, TheSidePanelStandsFixedFrom1100AndSlidesInBelow) {
    FramedPage wide(1100);
    ASSERT_TRUE(wide.permanentRow());
    EXPECT_TRUE(wide.scaffold->hasFixedPanel());
    // The panel fills the fixed column, so the width is read from its parent. The column stays 280
    // wide whatever size the panel itself would like.
    EXPECT_EQ(wide.panel->parentWidget()->width(), 280);
    EXPECT_EQ(wide.panel->mapTo(&wide.window, QPoint(0, 0)).x(), 0);  // at the start edge
    wide.scaffold->openNavigationPanel();
    EXPECT_FALSE(wide.scaffold->isNavigationPanelOpen());  // nothing slides in beside a fixed panel

    FramedPage narrow(1099);
    EXPECT_FALSE(narrow.permanentRow());
    EXPECT_FALSE(narrow.scaffold->hasFixedPanel());
    // The drawer exists while it is closed and is merely hidden, so the test checks its visibility
    // and not whether it can be found.
    auto* drawer = narrow.scaffold->findChild<QWidget*>(QStringLiteral("cscaffold-sliding-navigation"));
    ASSERT_TRUE(drawer);
    EXPECT_FALSE(drawer->isVisible());
    narrow.scaffold->openNavigationPanel();
    clock_.advance(1ms);
    // The slide runs in real time, so the test waits until the drawer has reached the left edge
    // instead of stepping the fake clock through it.
    ASSERT_TRUE(QTest::qWaitFor([drawer] { return drawer->geometry().x() == 0; }, 5000)) << drawer->geometry().x();
    EXPECT_TRUE(narrow.panel->isVisible());
    EXPECT_EQ(narrow.panel->parentWidget(), drawer);

    // Crossing 1100 moves the panel into the fixed place.
    narrow.window.resize(1200, 700);
    // The drawer was open when the window grew. It has to close as the panel leaves it, or an
    // empty drawer would stay over the page.
    QCoreApplication::processEvents();
    EXPECT_TRUE(narrow.permanentRow());
    EXPECT_FALSE(drawer->isVisible());

    // Width alone makes no fixed column: even at 1300 a page without a panel keeps the whole width
    // for its body.
    FramedPage bare(1300, false);
    EXPECT_FALSE(bare.permanentRow());
    EXPECT_FALSE(bare.scaffold->hasFixedPanel());
}

// A page is built before the navigator places it, at no width of the window's. Its panel is then held
// aside, neither shown nor styled, and goes straight to its place when the page is shown: placed in the
// sliding drawer at the page's first width, it moved to the fixed column on placing and was styled
// again, rows and all, at every opening of a page with a panel on a wide window.
TEST_F(Shell, APanelGivenBeforeThePageIsPlacedGoesStraightToItsPlace) {
    for (const int width : {1280, 800}) {
        SCOPED_TRACE(width);
        auto* scaffold = new CScaffold;
        scaffold->setBody(new QLabel(QStringLiteral("body")));
        auto* panel = new QWidget;
        new QLabel(QStringLiteral("Garden"), panel);
        scaffold->setNavigationPanel(panel);
        // Qt sets this attribute when it polishes a widget, which is when a style sheet is
        // applied. Unset, it shows that handing the panel over cost no styling.
        EXPECT_FALSE(panel->testAttribute(Qt::WA_WState_Polished));
        // Held hidden in the fixed column meanwhile, owned by the scaffold: on a wide window it stays.
        EXPECT_EQ(panel->parentWidget(), scaffold->navigationPanelHost());
        EXPECT_TRUE(scaffold->isAncestorOf(panel));
        EXPECT_TRUE(panel->isHidden());

        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        window.resize(width, 700);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The scaffold joins a window that is already visible. A layout shows such a child through
        // a queued call, so the page appears in the next round of events and not inside
        // addWidget().
        layout->addWidget(scaffold);
        QCoreApplication::processEvents();
        QWidget* placedIn = panel->parentWidget();
        // One comparison covers both widths: at 1280 the parent must be the fixed column, at 800
        // it must not. A panel that stayed in the holding place on a narrow window would fail
        // here.
        EXPECT_EQ(placedIn == scaffold->navigationPanelHost(), width >= 1100);
        window.resize(width + 20, 700);  // a resize on the same side of 1100 leaves the panel where it is
        QCoreApplication::processEvents();
        // The parent is compared with the one noted before the resize, since a move to the other
        // place and styling again are what must not happen on the same side of 1100.
        EXPECT_EQ(panel->parentWidget(), placedIn);
        EXPECT_EQ(scaffold->hasFixedPanel(), width >= 1100);
        EXPECT_EQ(panel->isVisible(), width >= 1100);  // below 1100 it waits in the closed drawer
        EXPECT_EQ(placedIn->objectName() == QStringLiteral("cscaffold-sliding-navigation"), width < 1100);
    }
}

// A navigator that can pop or not, for the app bar's back button.
class StubNavigator : public QuietNavigator {
public:
    bool pops = false;
    int popped = 0;
    bool canPop() const override { return pops; }
    // Counts the call and leaves the page alone, so the bar can still be examined after its back
    // button was pressed.
    void pop() override { ++popped; }
};

TEST_F(Shell, TheAppBarShowsBackWhenThePageCanBeLeftAndCentresItsTitleBelow1100) {
    StubNavigator navigator;
    // install() returns the navigator used before. It is put back at the end because the stub
    // lives on this test's stack and would otherwise stay installed after its life has ended.
    NavigatorHooks* previous = Navigator::install(&navigator);
    struct Case {
        int width;
        bool canPop;
        bool embedded;
        bool back;
        bool centred;
        int height;
    };
    // The columns are width, can pop, embedded, back shown, title centred and height. The second
    // row shows that no back button appears when the page cannot be left, and the third that the
    // title moves to the start exactly at 1100.
    const Case cases[] = {
        {390, true, false, true, true, 56},  {1099, false, false, false, true, 56}, {1100, true, false, true, false, 56},
        {390, true, true, false, false, 44},  // embedded: no automatic back, 44 high, title at the start
    };
    for (const Case& c : cases) {
        // Set before the bar is built and shown, so that the bar finds the answer for this case
        // whichever moment it asks.
        navigator.pops = c.canPop;
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* bar = new CAppBar2(QStringLiteral("Pump"));
        layout->addWidget(c.embedded ? static_cast<QWidget*>(new EmbeddedPage(bar)) : bar);
        layout->addStretch(1);
        window.resize(c.width, 400);
        window.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(bar->backButton()->isVisible(), c.back) << c.width;
        EXPECT_EQ(bar->isTitleCentred(), c.centred) << c.width;
        EXPECT_EQ(bar->height(), c.height) << c.width;
        const QLabel* title = bar->findChild<QLabel*>(QStringLiteral("appBarTitle"));
        if (c.centred) {
            // For 390 the title's centre must be within 2 of 195. That is the middle of the whole
            // bar, not of the space left beside the back button.
            EXPECT_NEAR(title->geometry().center().x(), c.width / 2, 2) << c.width;
        }
        else EXPECT_LT(title->geometry().left(), 80) << c.width;
    }
    navigator.pops = true;
    FramedPage page(390, false);
    QTest::mouseClick(page.bar->backButton(), Qt::LeftButton);
    EXPECT_EQ(navigator.popped, 1);
    // While loading, the busy barrier covers the bar: the back button cannot be reached.
    page.scaffold->setLoading(true);
    const QPoint back = page.bar->backButton()->mapTo(page.scaffold, page.bar->backButton()->rect().center());
    // childAt() gives the topmost widget at the point. Getting the barrier where the button's
    // centre lies shows that it is above the button and would take the press.
    EXPECT_EQ(page.scaffold->childAt(back)->objectName(), "cscaffold-busy");
    Navigator::install(previous);
}

TEST_F(Shell, PersianAndArabicMirrorTheFrame) {
    StubNavigator navigator;
    navigator.pops = true;
    NavigatorHooks* previous = Navigator::install(&navigator);
    for (const char* language : {"fa", "ar"}) {
        // Installed before the page is built, so that its widgets start out in the direction of
        // this language.
        installAppLanguage(QString::fromLatin1(language));
        FramedPage page(1280);
        EXPECT_EQ(page.window.layoutDirection(), Qt::RightToLeft);
        // The fixed panel stands at the right, the back button at the right end of the bar.
        EXPECT_EQ(page.panel->mapTo(&page.window, QPoint(page.panel->width(), 0)).x(), 1280) << language;
        EXPECT_GT(page.bar->backButton()->geometry().left(), page.bar->width() / 2) << language;
        FramedPage phone(390);
        phone.scaffold->openNavigationPanel();
        auto* drawer = phone.scaffold->findChild<QWidget*>(QStringLiteral("cscaffold-sliding-navigation"));
        // It slides in from the right edge.
        ASSERT_TRUE(QTest::qWaitFor([drawer] { return drawer->geometry().right() == 389; }, 5000)) << drawer->geometry().right();
        // A settings row's chevron points to the end edge, left in these languages.
        SettingsRow row(QStringLiteral("wifi"), Qt::blue, QStringLiteral("Wi-Fi"), [] {});
        // The chevron is the last label in the row, and its symbol property holds the name of the
        // drawn icon. The name itself changes with the direction, so the arrow is not left to Qt's
        // mirroring.
        EXPECT_EQ(row.findChildren<QLabel*>().last()->property("symbol").toString(), "chevron_left");
        // Values keep their order.
        ValueText value(QStringLiteral("21.5 °C"));
        // The application runs right to left here, and the value widget still sets its own
        // direction. Without that, the number and its unit could change places.
        EXPECT_EQ(value.layoutDirection(), Qt::LeftToRight);
    }
    // Puts back the language that the other tests take for granted, and checks that a row built
    // now has its chevron on the other side again.
    installAppLanguage(QStringLiteral("en"));
    SettingsRow row(QStringLiteral("wifi"), Qt::blue, QStringLiteral("Wi-Fi"), [] {});
    EXPECT_EQ(row.findChildren<QLabel*>().last()->property("symbol").toString(), "chevron_right");
    Navigator::install(previous);
}

TEST_F(Shell, AdaptiveBreakpoints) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Size {
        double width;
        AdaptiveSizeClass sizeClass;
        double gutter;
    };
    // Each lower limit belongs to the class above it: 719.9 is a phone and 720 a tablet, and so on
    // at 1100 and 1500. A width that is not a number compares false with every limit and must end
    // as a phone with the smallest gutter.
    for (const Size& s : {Size{719.9, AdaptiveSizeClass::phone, 8}, Size{720, AdaptiveSizeClass::tablet, 16},
                          Size{1099.9, AdaptiveSizeClass::tablet, 16}, Size{1100, AdaptiveSizeClass::desktop, 24},
                          Size{1499.9, AdaptiveSizeClass::desktop, 24}, Size{1500, AdaptiveSizeClass::largeDesktop, 32},
                          Size{std::nan(""), AdaptiveSizeClass::phone, 8}}) {
        EXPECT_EQ(AdaptiveBreakpoints::sizeClassOf(s.width), s.sizeClass) << s.width;
        EXPECT_EQ(AdaptiveBreakpoints::gutterForWidth(s.width), s.gutter) << s.width;
    }
    // The count is how many columns of at least 400 fit, held between 1 and the largest number
    // allowed. 799 fits one, 800 fits two, and 5000 would fit twelve but is held at 2. A width of
    // 0 or an infinite one gives a single column.
    EXPECT_EQ(AdaptiveBreakpoints::gridColumnCount(2, 799, 400), 1);
    EXPECT_EQ(AdaptiveBreakpoints::gridColumnCount(2, 800, 400), 2);
    EXPECT_EQ(AdaptiveBreakpoints::gridColumnCount(2, 5000, 400), 2);
    EXPECT_EQ(AdaptiveBreakpoints::gridColumnCount(3, 0, 400), 1);
    EXPECT_EQ(AdaptiveBreakpoints::gridColumnCount(3, inf, 400), 1);
    // The two limits passed in are for desktop and large desktop: 1200 takes 1080 and 1600 takes
    // 1160. A tablet at 800 gets the standard 840, and a phone at 500 is unlimited, so its page
    // uses the full width.
    EXPECT_EQ(AdaptiveBreakpoints::pageMaxWidthForWidth(800, 1080, 1160), 840);
    EXPECT_EQ(AdaptiveBreakpoints::pageMaxWidthForWidth(1200, 1080, 1160), 1080);
    EXPECT_EQ(AdaptiveBreakpoints::pageMaxWidthForWidth(1600, 1080, 1160), 1160);
    EXPECT_EQ(AdaptiveBreakpoints::pageMaxWidthForWidth(500, 1080, 1160), inf);
}

// --- the component kit -----------------------------------------------------------------------------

TEST_F(Shell, KitComponentsFollowTheirParameters) {
    // An empty handler disables a button. A caller turns a button off by giving it nothing to do,
    // with no flag that could disagree with the handler.
    AppButton noHandler(QStringLiteral("Save"), {});
    EXPECT_FALSE(noHandler.isEnabled());
    CEButton ceNoHandler(QStringLiteral("Save"), {});
    EXPECT_FALSE(ceNoHandler.isEnabled());
    int pressed = 0;
    AppButton button(QStringLiteral("Save"), [&] { ++pressed; }, AppButtonVariant::secondary);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(pressed, 1);

    SettingsSectionCard none(QStringLiteral("Network"), QStringLiteral("wifi"), {});
    // Dividers stand between rows, so n rows have n - 1 of them: three give 2 and one gives 0. An
    // empty card must also give 0, not -1.
    EXPECT_EQ(none.dividerCount(), 0);
    EXPECT_EQ(none.findChild<QLabel*>(QStringLiteral("settingsSectionTitle"))->text(), "NETWORK");
    SettingsSectionCard one(QStringLiteral("Network"), QStringLiteral("wifi"), {new SettingsRow(QStringLiteral("wifi"), Qt::blue, QStringLiteral("A"), {})});
    EXPECT_EQ(one.dividerCount(), 0);
    int taps = 0;
    // The last argument puts a lock on the row but does not disable it. The tap must still arrive,
    // so that the handler can say why the entry is locked or ask for more rights.
    auto* locked = new SettingsRow(QStringLiteral("lock"), Qt::red, QStringLiteral("<b>Locked</b>"), [&] { ++taps; }, true);
    SettingsSectionCard three(QStringLiteral("Network"), QStringLiteral("wifi"),
                              {new SettingsRow(QStringLiteral("wifi"), Qt::blue, QStringLiteral("A"), {}), locked,
                               new SettingsRow(QStringLiteral("wifi"), Qt::blue, QStringLiteral("C"), {})});
    EXPECT_EQ(three.dividerCount(), 2);
    // isVisible() is true only when the widget and its ancestors are shown, so the card has to be
    // on screen before the lock is looked for.
    three.show();
    QTest::mouseClick(locked, Qt::LeftButton);
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(locked->findChild<QLabel*>(QStringLiteral("settingsRowLock"))->isVisible());
    // Text from a module or the user is shown as it is, never as markup.
    EXPECT_EQ(locked->findChild<QLabel*>(QStringLiteral("settingsRowTitle"))->textFormat(), Qt::PlainText);

    InfoRow info(QStringLiteral("router"), QStringLiteral("IP"), QStringLiteral("192.168.1.20"));
    EXPECT_EQ(info.labelText(), "IP: ");
    EXPECT_EQ(info.valueText(), "192.168.1.20");

    IoStateUnknown known(false, new QLabel(QStringLiteral("on")));
    EXPECT_TRUE(known.toolTip().isEmpty());
    EXPECT_FALSE(known.veil());
    IoStateUnknown unknown(true, new QLabel(QStringLiteral("on")));
    EXPECT_EQ(unknown.toolTip(), "Not reachable: state unknown");
    ASSERT_TRUE(unknown.veil());
    // The dimming comes from a veil laid over the child at half opacity. The child keeps no
    // graphics effect, which would make Qt draw it into a separate image on each repaint.
    EXPECT_EQ(unknown.veil()->opacity(), 0.5);
    EXPECT_FALSE(unknown.child()->graphicsEffect());
}

// Under the app's look every text takes the bundled family from the application's font, and a text
// that asks for a fixed-pitch face (a code, a number being typed) keeps it: a rule of the look naming
// the family for every widget would take the face from such texts, and restyle the family of each
// widget each time a page is placed in the window.
TEST_F(Shell, TextsTakeTheBundledFamilyAndAFixedPitchTextKeepsItsFace) {
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        AppTheme::apply(mode);
        QWidget card;
        auto* layout = new QVBoxLayout(&card);
        QLabel* title = plainLabel(QStringLiteral("Door"), TextStyles::titleMedium, QFont::Bold);
        QLabel* code = plainLabel(QStringLiteral("A1B2C3"), TextStyles::labelSmall);
        // Starts from the label's own font, so that its size and weight stay and just the face
        // changes.
        QFont mono = code->font();
        mono.setFamily(QStringLiteral("monospace"));
        // The hint tells Qt which sort of face to choose when no installed family has the name
        // asked for. Without it the fallback could be a proportional face.
        mono.setStyleHint(QFont::Monospace);
        code->setFont(mono);
        auto* button = new AppButton(QStringLiteral("Save"), [] {});
        layout->addWidget(title);
        layout->addWidget(code);
        layout->addWidget(button);
        // A style sheet reaches a widget when it is polished, on first being shown. Fonts read
        // before that would not show what the look does to them.
        card.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
        const QString family = QApplication::font().family();
        EXPECT_EQ(family, QStringLiteral("Vazirmatn"));
        EXPECT_EQ(title->font().family(), family);
        EXPECT_EQ(button->font().family(), family);
        EXPECT_EQ(code->font().family(), QStringLiteral("monospace"));
        // font() repeats the family that was asked for, while QFontInfo describes the face really
        // chosen. Both are checked, because a kept name with a proportional face would still be
        // wrong.
        EXPECT_TRUE(QFontInfo(code->font()).fixedPitch());
    }
}

TEST_F(Shell, FirstShowWorkRunsOnceOnTheFirstShowOnly) {
    QWidget page;
    int runs = 0;
    runOnFirstShow(&page, [&] {
        ++runs;
        EXPECT_TRUE(page.isVisible());  // the page is shown by then
    });
    EXPECT_EQ(runs, 0);  // built, not yet shown
    page.show();
    // No events run between show() and this line, so the work happens inside the show and its
    // results are there when show() returns.
    EXPECT_EQ(runs, 1);
    page.hide();
    page.show();
    EXPECT_EQ(runs, 1);

    // On a page shown already the work runs at once, once.
    int late = 0;
    runOnFirstShow(&page, [&] { ++late; });
    // The page is visible at the call, so the work runs before runOnFirstShow() returns. Waiting
    // for the next show could mean waiting forever on a page that is never hidden.
    EXPECT_EQ(late, 1);
    page.hide();
    page.show();
    EXPECT_EQ(late, 1);
}

TEST_F(Shell, TheConfirmationGivesTrueFalseOrNone) {
    struct Case {
        const char* action;
        std::optional<bool> result;
    };
    for (const Case& c : {Case{"dialogConfirm", true}, Case{"dialogCancel", false}, Case{"enter", true}, Case{"outside", std::nullopt},
                          Case{"escape", std::nullopt}, Case{"parentGone", std::nullopt}}) {
        // Held by pointer so that the parentGone case can destroy the window while the question is
        // still open.
        auto window = std::make_unique<QWidget>();
        window->resize(800, 600);
        window->show();
        // Two levels of optional keep two things apart. The outer one is empty while no answer has
        // come; the inner one is empty when the dialog was left without a choice.
        std::optional<std::optional<bool>> answer;
        auto ask = [&]() -> QCoro::Task<> {
            answer = co_await AppDialog::confirm(window.get(), QStringLiteral("Delete?"), QStringLiteral("It goes for good."),
                                                 QStringLiteral("Delete"));
        };
        // A QCoro task starts running when it is called and stops at its first real wait, so the
        // overlay exists as soon as this line is done. The task is kept because the dialog is
        // still waiting for its answer.
        QCoro::Task<> asking = ask();
        auto* overlay = window->findChild<DialogOverlay*>();
        ASSERT_TRUE(overlay) << c.action;
        const QString action = QString::fromLatin1(c.action);
        // The point (5, 5) is in the corner of the overlay, away from the dialog in the middle, so
        // it counts as a press outside.
        if (action == "outside") QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(5, 5));
        else if (action == "escape") QTest::keyClick(overlay, Qt::Key_Escape);
        else if (action == "enter") QTest::keyClick(overlay, Qt::Key_Return);
        else if (action == "parentGone") window.reset();
        else QTest::mouseClick(overlay->findChild<QPushButton*>(action), Qt::LeftButton);
        // The answer arrives through the resumed coroutine, which may need the event loop. In the
        // parentGone case this also shows that the waiting caller is released and does not hang.
        ASSERT_TRUE(QTest::qWaitFor([&answer] { return answer.has_value(); }, 5000)) << c.action;
        EXPECT_EQ(*answer, c.result) << c.action;
    }
}

// --- grabs for people to look at ------------------------------------------------------------------

QWidget* kitSample() {
    // Returned without a parent, so the caller must place it in a page that takes it over. Colours
    // are read while it is built, so the theme has to be applied first.
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setSpacing(12);
    column->addWidget(new SectionTitle(QCoreApplication::translate("ShellSample", "Garden")));
    auto* avatars = new QWidget;
    auto* row = new QHBoxLayout(avatars);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new AppIconAvatar(QStringLiteral("toggle_on"), SchemeTone::primary, true, true));
    row->addWidget(new AppIconAvatar(QStringLiteral("thermostat"), SchemeTone::secondary, true));
    row->addWidget(new AppIconAvatar(QStringLiteral("router"), SchemeTone::tertiary, false, true, true));
    // Wraps the same icon as the first avatar, so the picture shows the known and the unknown
    // state side by side.
    row->addWidget(new IoStateUnknown(true, new AppIconAvatar(QStringLiteral("toggle_on"))));
    row->addStretch(1);
    column->addWidget(avatars);
    auto* cardContent = new QWidget;
    auto* cardColumn = new QVBoxLayout(cardContent);
    cardColumn->addWidget(new InfoRow(QStringLiteral("router"), QStringLiteral("IP"), QStringLiteral("192.168.1.20")));
    cardColumn->addWidget(new InfoRow(QStringLiteral("thermostat"), QStringLiteral("Temperature"), QStringLiteral("21.5 °C")));
    column->addWidget(new AppCard(cardContent, {[] {}}));
    auto* buttons = new QWidget;
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->addWidget(new AppButton(QStringLiteral("Primary"), [] {}, AppButtonVariant::primary, QStringLiteral("check")));
    buttonRow->addWidget(new AppButton(QStringLiteral("Outlined"), [] {}, AppButtonVariant::secondary));
    buttonRow->addWidget(new AppButton(QStringLiteral("Text"), [] {}, AppButtonVariant::text));
    // Has no handler, which is what makes it disabled and brings that look into the picture.
    buttonRow->addWidget(new AppButton(QStringLiteral("Disabled"), {}));
    buttonRow->addStretch(1);
    column->addWidget(buttons);
    const ColorScheme& s = AppTheme::current();
    column->addWidget(new SettingsSectionCard(QStringLiteral("Network"), QStringLiteral("wifi"),
                                              {new SettingsRow(QStringLiteral("wifi"), s[ColorRole::primary], QStringLiteral("Wi-Fi and hotspot"), [] {}),
                                               new SettingsRow(QStringLiteral("router"), s[ColorRole::tertiary], QStringLiteral("Internet connection"), [] {}, true),
                                               new SettingsRow(QStringLiteral("settings"), s[ColorRole::secondary], QStringLiteral("Device time"), [] {})}));
    column->addWidget(new CEButton(QStringLiteral("Save"), [] {}));
    column->addStretch(1);
    return content;
}

TEST_F(Shell, GrabsOfTheFrameAndTheKit) {
    StubNavigator navigator;
    navigator.pops = true;
    NavigatorHooks* previous = Navigator::install(&navigator);
    for (const char* language : {"en", "ar"}) {
        installAppLanguage(QString::fromLatin1(language));
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            // Applied before the page is built, because the sample rows and the action icon below
            // take their colours from the current scheme at creation and would keep those of the
            // round before.
            AppTheme::apply(mode);
            for (const int width : {390, 1280}) {
                FramedPage page(width);
                page.scaffold->setGradient(true);
                auto* scroll = new QScrollArea;
                scroll->setWidgetResizable(true);
                scroll->setFrameShape(QFrame::NoFrame);
                scroll->setWidget(new AdaptivePageBody(kitSample(), 840, 1040, 1120));
                page.scaffold->setBody(scroll);
                auto* action = new QToolButton;
                action->setIcon(AppIcons::icon(QStringLiteral("notifications"), AppTheme::current()[ColorRole::onSurface]));
                action->setIconSize({24, 24});
                page.bar->setActions({action});
                // The frame comes with a plain label as its panel. Deleting it takes it out of the
                // scaffold, and the pointer is then set to the fuller panel so that it does not
                // refer to the deleted one.
                delete page.panel;
                page.panel = new QWidget;
                auto* drawer = new QVBoxLayout(page.panel);
                drawer->setContentsMargins(12, 20, 12, 12);
                drawer->addWidget(new SectionTitle(QStringLiteral("IVRA")));
                drawer->addWidget(new SettingsSectionCard(QStringLiteral("Home"), QStringLiteral("home"),
                                                          {new SettingsRow(QStringLiteral("devices"), AppTheme::current()[ColorRole::primary], QStringLiteral("Devices"), [] {}),
                                                           new SettingsRow(QStringLiteral("notifications"), AppTheme::current()[ColorRole::tertiary], QStringLiteral("Notifications"), [] {})}));
                drawer->addStretch(1);
                page.scaffold->setNavigationPanel(page.panel);
                // The narrow frame gets the height of a phone, 844, and the wide one 720. The
                // width stays the same, so the panel keeps its place.
                page.window.resize(width, width < 720 ? 844 : 720);
                AppNotice::messengerKey();
                QCoreApplication::processEvents();
                // Each combination has its own name, such as shell_frame_ar_dark_390, so the eight
                // pictures do not overwrite each other.
                const QString name = QStringLiteral("shell_frame_%1_%2_%3")
                                         .arg(language, mode == ThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light"))
                                         .arg(width);
                ASSERT_TRUE(savePicture(page.window, name, {page.bar, pageTitle(&page.window), scroll}));
                // Above the limit the panel already stands in the first picture. A narrow page
                // hides it, so it is opened and taken again with _panel added to the name.
                if (width < 1100) {
                    page.scaffold->openNavigationPanel();
                    clock_.advance(1ms);
                    QTest::qWait(300);  // the panel's slide is the toolkit's animation, not a specified time
                    EXPECT_TRUE(savePicture(page.window, name + QStringLiteral("_panel"), {page.panel}));
                }
            }
        }
    }
    // The pictures that follow come from the real shell, so the stub is taken out before that app
    // starts.
    Navigator::install(previous);
    // The shell itself: the home page of a signed-in user, and a notice over it.
    for (const char* language : {"en", "fa"}) {
        installAppLanguage(QString::fromLatin1(language));
        // The language is installed first, so the shell is built in it. For fa the home page comes
        // out mirrored from the start.
        MyApp* app = startShell(1280, 720);
        app->setUserReader([] { return std::optional<QString>(QStringLiteral("u-1")); });
        app->selectHome();
        QCoreApplication::processEvents();
        app->pop();  // the first-start language screen
        AppNotice::resetDuplicateGuard();
        AppNotice::show(QString::fromLatin1(language) == "en" ? QStringLiteral("Saved") : QStringLiteral("ذخیره شد"), std::nullopt,
                        AppNoticeType::success);
        QCoreApplication::processEvents();
        EXPECT_TRUE(savePicture(*window_, QStringLiteral("shell_home_%1_1280").arg(language),
                                {app->currentPage(), window_->findChild<QWidget*>(QStringLiteral("appNoticeText"))}));
    }
}

}  // namespace detail_shell_ui_test
