// The classic home in the running shell, from the keyboard: progress until the first module list is
// there, every control reached with Tab and run with Space or Enter, and pictures of the demo home and
// its connectivity sheet in English and Persian, light and dark.

#include "picture_dir.h"
#include "home_world.h"
#include "dialogs/d_confirmation.h"

#include "my_app.h"
#include "services/demo_mode_service.h"
#include "services/handlers.h"
#include "views/notification/notifications_v.h"
#include "views/workspace/workspace_prefs.h"
#include "views/home/components/device_card.h"
#include "views/home/components/device_link_status.h"
#include "views/home/components/new_device_card.h"
#include "views/screen_routes.h"
#include "wids/app_button.h"
#include "wids/app_card.h"
#include "wids/app_notice_host.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"
#include "wids/key_activation.h"
#include "wids/settings_section_card.h"
#include "dialogs/modal_frame.h"
#include "recorded_module_pages.h"

#include <QDir>
#include <QProgressBar>
#include <QScrollBar>
#include <QTest>

namespace detail_home_keys_test {

using namespace home_world;

// Runs the classic home with real key events, either alone in a window or inside the whole shell.
// The shell tests fill the world first and then call startShell, which closes the first-start
// pages, replaces the module pages with recording ones and waits for the home to load. From there
// press sends keys to single controls, and the results are read from opened_, the page stack, the
// notices, the hub or the visible modal frame. window_ holds the shell, so resetting it ends the
// use of app_, home_ and every widget found through them.
class HomeKeys : public HomeWorld {
protected:
    void SetUp() override {
        HomeWorld::SetUp();
        // Turned off before a shell is built, because startShell looks for a HomeView in it.
        runTask(DeviceWorkspaceSwitch::I().setEnabled(false));
    }
    void TearDown() override {
        // The shell goes first, while the services it was built on are still there.
        window_.reset();
        // The recording pages write into opened_, which ends with this fixture, so they must not
        // stay installed for the next test.
        Handlers::setModulePages({});
        HomeWorld::TearDown();
    }

    // The shell showing the home of the signed-in user, loaded, in a window `width` wide.
    HomeView* startShell(int width, int height = 820) {
        app_ = new MyApp;
        window_ = shownWindow(app_, width, height);
        // Qt gives keyboard focus only within the active window; without this
        // QApplication::focusWidget() could be null in the Tab walk.
        QApplication::setActiveWindow(window_.get());
        QCoreApplication::processEvents();
        while (app_->canPop()) app_->pop();  // the first-start language screen
        recordModulePages(opened_);  // after the shell, which installs its own pages
        home_ = app_->findChild<HomeView*>();
        // The && keeps the wait from touching a home that wasn't found. EXPECT is used because
        // gtest's ASSERT can't return from a function with a result, so after a failure the caller
        // may get null.
        EXPECT_TRUE(home_ && waitUntil([this] { return home_->modulesLoaded(); }, 10s));
        settle(100ms);
        return home_;
    }
    // Puts a device straight into the hub's list, without a scan. Its show field is left
    // undecided, which is what gives it a new-device card; pressing Add later sets it to true.
    void addNewDevice(const QString& mid) {
        WsListEntry found;
        found.mid = mid;
        found.firstSeen = clock_.now();
        found.lastUpdated = clock_.now();
        WsHub::I().testing_putDevice(found);
    }
    // Looks at visibility and not mere presence, since a closed frame may still be in the widget
    // tree. Null therefore means that no sheet is showing, and the tests wait for both outcomes.
    ModalFrame* openFrame() const {
        for (ModalFrame* frame : window_->findChildren<ModalFrame*>())
            if (frame->isVisible()) return frame;
        return nullptr;
    }
    // Focuses the target as Tab would, then sends the key to that widget directly. One round of
    // events runs before returning; results that take longer need a waitUntil in the caller.
    void press(QWidget* target, Qt::Key key) {
        target->setFocus(Qt::TabFocusReason);
        QTest::keyClick(target, key);
        QCoreApplication::processEvents();
    }

    MyApp* app_ = nullptr;
    QStringList opened_;
};

TEST_F(HomeKeys, TheHomeShowsProgressUntilItsFirstListIsThere) {
    addModule({QStringLiteral("L1"), QStringLiteral("Greenhouse"), 20, QString(), 1});
    HomeView* home = open(900, 700, false);
    // The list may already be loaded here, and then there is no progress left to look at. The next
    // test checks the loading row without this condition.
    if (!home->modulesLoaded()) {
        EXPECT_EQ(rows().value(0), QStringLiteral("loading"));
        auto* bar = home->body()->builtCell(QStringLiteral("loading"))->findChild<QProgressBar*>();
        ASSERT_TRUE(bar);
        // With a minimum and maximum of 0, QProgressBar shows a busy bar instead of a percentage.
        EXPECT_EQ(bar->maximum(), 0) << "indeterminate";
        EXPECT_TRUE(bar->isVisible());
    }
    ASSERT_TRUE(waitUntil([home] { return home->modulesLoaded(); }, 10s));
    settle(50ms);
    EXPECT_FALSE(rows().contains(QStringLiteral("loading")));
    EXPECT_TRUE(rows().contains(QStringLiteral("section:L1")));
}

TEST_F(HomeKeys, ProgressShowsBeforeTheFirstListEvenWhenItIsFast) {
    // Built and drawn before the loading has run a single turn of the event loop.
    auto* home = new HomeView;
    window_ = shownWindow(home, 900, 700);
    home_ = home;
    // Compares the whole list, so a hint or section beside the progress fails too. No wait may
    // come before this line, or the loading could finish first.
    EXPECT_EQ(home->body()->rowKeys(), QStringList{QStringLiteral("loading")});
    ASSERT_TRUE(waitUntil([home] { return home->modulesLoaded(); }, 10s));
    settle(50ms);
    EXPECT_TRUE(home->body()->rowKeys().contains(QStringLiteral("nothing-found"))) << "no module: the hint, no progress";
    EXPECT_FALSE(home->body()->rowKeys().contains(QStringLiteral("loading")));
}

TEST_F(HomeKeys, TabReachesEveryControlOfTheHomeAndSpaceOrEnterRunsIt) {
    addModule({QStringLiteral("K1"), QStringLiteral("Greenhouse"), 20, QString(), 1});
    addNewDevice(QStringLiteral("N7"));
    HomeView* home = startShell(900);
    ASSERT_TRUE(waitUntil([home] { return home->sectionIds().size() == 1; }, 10s));
    settle(100ms);

    // Gives null for a name that isn't there; the loop over the controls below reports it before
    // any is used.
    const auto named = [home](const char* name) { return home->findChild<QWidget*>(QString::fromLatin1(name)); };
    auto* card = home->findChild<WNewDeviceCard*>();
    ASSERT_TRUE(card);
    QList<QWidget*> controls = {named("homeMenuButton"), named("homeInboxBell"), named("homeCloudIndicator"), card->addButton(),
                                card->rejectButton(), named("sectionHeader")};
    // Tiles that take no tap have nothing to run and are left out. The six controls above plus one
    // tile make the 7 expected.
    for (DeviceCard* tile : home->findChildren<DeviceCard*>())
        if (tile->takesTap()) controls.append(tile->card());
    ASSERT_EQ(controls.size(), 7) << "the Pump output's tile";
    for (QWidget* control : controls) ASSERT_TRUE(control);

    QSet<QWidget*> reached;
    controls.first()->setFocus(Qt::TabFocusReason);
    // Thirty steps leave room for other stops between the 7 controls. If focus wraps round, the
    // set simply takes the same widget again.
    for (int i = 0; i < 30; ++i) {
        QWidget* focus = QApplication::focusWidget();
        reached.insert(focus);
        // Step 0 is skipped because its focus was set by hand; from step 1 on it was moved by a
        // real Tab key.
        if (i > 0 && controls.contains(focus)) {
            EXPECT_TRUE(FocusRing::on(focus)) << focus->objectName().toStdString();
        }
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    for (QWidget* control : controls) EXPECT_TRUE(reached.contains(control)) << control->objectName().toStdString();

    // What each runs.
    press(named("sectionHeader"), Qt::Key_Space);
    // Compares the whole list: the page of K1 opened exactly once, and the Tab walk before it
    // opened none.
    EXPECT_TRUE(waitUntil([this] { return opened_ == QStringList{QStringLiteral("K1")}; }, 5s));

    press(named("homeCloudIndicator"), Qt::Key_Return);
    EXPECT_TRUE(waitUntil([this] { return app_->notices()->currentCard() != nullptr; }, 5s)) << "the cloud state explained";

    press(card->addButton(), Qt::Key_Return);
    // If N7 is not in the hub, a default entry is read in its place, so the wait goes on until it
    // times out.
    EXPECT_TRUE(waitUntil([] { return WsHub::I().devices().value(QStringLiteral("N7")).value_or(WsListEntry()).show == true; }, 5s)) << "the card decided";

    press(named("homeInboxBell"), Qt::Key_Space);
    // The home is page 1 and the inbox page 2. Alt+Left below must bring the count back to 1.
    ASSERT_TRUE(waitUntil([this] { return app_->pageCount() == 2; }, 5s));
    auto* inbox = qobject_cast<NotificationsV*>(app_->currentPage());
    ASSERT_TRUE(inbox);
    EXPECT_EQ(inbox->objectName(), QStringLiteral("NotificationsV"));
    QTest::keyClick(window_.get(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_TRUE(waitUntil([this] { return app_->pageCount() == 1; }, 5s));

    // The menu button opens the drawer; its rows are stops too, and Escape closes it.
    press(named("homeMenuButton"), Qt::Key_Space);
    EXPECT_TRUE(home->scaffold()->isNavigationPanelOpen());
    auto* devices = home->findChild<QWidget*>(QStringLiteral("drawer-devices"));
    ASSERT_TRUE(devices);
    // A bit test, because policies such as Qt::StrongFocus include TabFocus along with other bits.
    EXPECT_TRUE(devices->focusPolicy() & Qt::TabFocus);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(home->scaffold()->isNavigationPanelOpen());
    // The row is found although the panel was just closed, and press sends the key to it directly.
    // Signing out comes last because it replaces the home that the steps above work on.
    auto* signOut = home->findChild<QWidget*>(QStringLiteral("drawer-logout"));
    ASSERT_TRUE(signOut);
    press(signOut, Qt::Key_Return);
    // Sign-out asks first.
    ConfirmationDialog* ask = nullptr;
    // The lambda stores the dialog in ask as it polls, so ask is set once the wait succeeds.
    ASSERT_TRUE(waitUntil([&] { return (ask = window_->findChild<ConfirmationDialog*>()) != nullptr; }, 5s));
    QTest::mouseClick(ask->confirmButton(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([this] { return app_->homeScreen() == ScreenRoutes::kLoginGetPhoneV; }, 10s)) << "signed out";
}

// Pictures of the demo home and of its connectivity sheet, in a folder of their own beside the test.
TEST_F(HomeKeys, GrabsOfTheDemoHomeAndItsConnectivitySheet) {
    // Registered first, so that the I() calls below have a service to find.
    Registry::put(std::make_unique<DemoModeService>());
    runTask(DemoModeService::I().init(), 5s);
    runTask(DemoModeService::I().enableDemoMode(), 10s);
    // Beside the demo modules, one wired and on Wi-Fi: its pill shows, and its sheet lists "-55 dBm".
    addModule({QStringLiteral("G1"), QStringLiteral("Greenhouse"), 20, QStringLiteral("TZ5"), 1});
    // The state is stamped with the world's own clock, like everything else in the test, and goes
    // in through the packet router as an incoming one would.
    const Json state = Json::object({{"mid", "G1"}, {"douts", 1}, {"s", StatusFlags::WIRED | StatusFlags::WIFI_STA_CONNECTED}, {"rssi", -55},
                                     {"uat", clock_.now().toIsoUtc().toStdString()}});
    ASSERT_TRUE(runTask(PacketRouter::storeIncomingStateMap(state, false, QStringLiteral("G1")), 10s));
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("fa")}) {
        const bool fa = language == QLatin1String("fa");
        installAppLanguage(language);
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            AppTheme::apply(mode);
            // Each of the four rounds builds a new shell after the language and theme are set, and
            // saves two pictures from it.
            HomeView* home = startShell(1280);
            // Looks for G1 alone, since the demo modules are listed as well and their number
            // doesn't matter here.
            ASSERT_TRUE(waitUntil([home] { return home->sectionIds().contains(QStringLiteral("G1")); }, 10s));
            EXPECT_EQ(home->layoutDirection(), fa ? Qt::RightToLeft : Qt::LeftToRight);
            settle(150ms);
            // Persian and dark gives "fa_dark", so the files are demo_home_fa_dark and
            // connectivity_sheet_fa_dark.
            const QString suffix = QStringLiteral("%1_%2").arg(language, mode == ThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light"));
            ASSERT_TRUE(savePicture(*window_, QStringLiteral("newcomer_grabs/demo_home_") + suffix,
                                    {home, home->body()}));
            // Below the demo modules: scrolled into view, it is built.
            ASSERT_TRUE(waitUntil([home] {
                // Scrolls again on every poll, because the maximum can grow as rows are built on
                // the way down.
                home->body()->verticalScrollBar()->setValue(home->body()->verticalScrollBar()->maximum());
                return home->findChild<QWidget*>(QStringLiteral("module-section-G1")) != nullptr;
            }, 10s));
            auto* pill = home->findChild<QWidget*>(QStringLiteral("module-section-G1"))->findChild<DeviceLinkStatus*>();
            ASSERT_TRUE(pill && !pill->row().isEmpty());
            press(pill, Qt::Key_Return);
            ASSERT_TRUE(waitUntil([this] { return openFrame() != nullptr; }, 5s));
            settle(150ms);
            ASSERT_TRUE(savePicture(*window_, QStringLiteral("newcomer_grabs/connectivity_sheet_") + suffix, {openDialogCard(*window_)}));
            QTest::keyClick(window_.get(), Qt::Key_Escape);
            EXPECT_TRUE(waitUntil([this] { return openFrame() == nullptr; }, 5s));
            // A module page recorded here would mean that the key on the pill also ran the section
            // around it.
            EXPECT_TRUE(opened_.isEmpty()) << "the sheet alone";
            // Ends this round's shell before the next is built; home and pill are dangling from
            // here on.
            window_.reset();
            settle(50ms);
        }
    }
}

}  // namespace detail_home_keys_test
