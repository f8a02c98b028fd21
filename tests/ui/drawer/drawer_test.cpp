/*
 * Drives the navigation drawer by clicks and key presses and checks what follows in the stored
 * preferences, the opened screens, the session and the notices. Most tests show the drawer alone
 * in a host that records the screens it is asked to open; the last one puts it in the home window,
 * where the width decides between a fixed and a sliding panel. Widgets are found by object name,
 * so those names are part of what is tested. A location change written straight through the DAO
 * reaches the drawer after RefreshNotifier::notify(). Storing and redrawing end at different
 * times, so the tests wait for each result they depend on.
 */
#include "../../integration/locations/locations_world.h"

#include "daos/notification_inbox_dao.h"
#include "dialogs/d_confirmation.h"
#include "legal_urls.h"
#include "platform/secure_storage.h"
#include "services/notification_inbox_service.h"
#include "test_world.h"
#include "views/workspace/device_workspace_switch_tile.h"
#include "wids/w_toggle.h"
#include "views/workspace/workspace_prefs.h"
#include "views/devices/devices_v.h"
#include "views/drawer/drawer_v.h"
#include "views/locations/home_location_manual_order_v.h"
#include "views/screen_routes.h"
#include "views/drawer/location_drawer_section.h"
#include "views/drawer/privacy_options_sheet.h"
#include "wids/c_scaffold.h"

#include <QCheckBox>
#include <QMenu>

#include <QPointer>

#include <sqlite3.h>

namespace detail_drawer_test {

using namespace locations_world;

// A scope's row is named "drawer-location-" followed by the scope id, and the helpers turn that
// name back into the id.
class Drawer : public LocationsWorld {
protected:
    DrawerV* openDrawer() { return show(new DrawerV, 360, 900); }
    // Lists the scope ids in the order the rows are found, which the tests compare as well. The
    // prefix has 16 characters, so "drawer-location-loc-1" gives "loc-1". Without a section the
    // list is empty, the expected answer when there is no location. The section's own name has the
    // same prefix, but findChildren() leaves out the widget it is called on.
    static QStringList scopeRows(DrawerV* drawer) {
        QStringList keys;
        auto* section = drawer->findChild<LocationDrawerSection*>();
        if (!section) return keys;
        for (QWidget* w : section->findChildren<QWidget*>())
            if (w->objectName().startsWith(QLatin1String("drawer-location-")) && w->isVisible()) keys.append(w->objectName().mid(16));
        return keys;
    }
    // The current row is the one that holds a "scopeCheck" label. The search starts at the drawer
    // here, so the section itself has to be skipped: findChild() looks through all levels and
    // would find the check of a row inside it. A null string means that no scope is marked.
    static QString currentScope(DrawerV* drawer) {
        for (QWidget* w : drawer->findChildren<QWidget*>())
            if (w->objectName().startsWith(QLatin1String("drawer-location-")) && w->objectName() != QLatin1String("drawer-location-section") &&
                w->isVisible() && w->findChild<QLabel*>(QStringLiteral("scopeCheck")))
                return w->objectName().mid(16);
        return {};
    }
    // The widget `name` drawn now, once it shows (a redraw shows its rows on the next turn).
    static QWidget* visible(QWidget* parent, const QString& name) {
        // Stays null when nothing visible turns up within two seconds, so callers that may miss
        // the widget check the result. If several visible widgets share the name, the last one
        // found is returned, and hidden ones are passed over.
        QWidget* found = nullptr;
        waitUntil([&] {
            for (QWidget* w : parent->findChildren<QWidget*>(name))
                if (w->isVisible()) found = w;
            return found != nullptr;
        }, 2s);
        return found;
    }
};

// The first location brings the whole section, with "all" before the locations and "unassigned"
// after them.
TEST_F(Drawer, ListsTheScopesOnceALocationExists) {
    const struct {
        int locations;
        QStringList rows;
    } cases[] = {
        {0, {}},
        {1, {"all", "loc-1", "unassigned"}},
        {3, {"all", "loc-1", "loc-2", "loc-3", "unassigned"}},
    };
    for (const auto& c : cases) {
        HomeLocationsPrefs prefs = threeLocations();
        // Keeps the first c.locations entries: 1 leaves loc-1, and 0 leaves an empty list.
        prefs.locations = prefs.locations.mid(0, c.locations);
        setPrefs(prefs);
        DrawerV* drawer = openDrawer();
        // The case without locations has no row to wait for, so a fixed pause stands in for a
        // condition.
        settle(30ms);
        // Without locations the section is absent, not merely empty.
        EXPECT_EQ(drawer->findChild<LocationDrawerSection*>() != nullptr, c.locations > 0) << c.locations;
        EXPECT_EQ(scopeRows(drawer), c.rows) << c.locations;
        if (c.locations > 0) {
            EXPECT_EQ(currentScope(drawer), QStringLiteral("all"));
            EXPECT_EQ(visible(drawer, QStringLiteral("drawer-location-all"))->findChild<QLabel*>(QStringLiteral("scopeLabel"))->text(), QStringLiteral("All"));
            EXPECT_EQ(visible(drawer, QStringLiteral("drawer-location-unassigned"))->findChild<QLabel*>(QStringLiteral("scopeLabel"))->text(),
                      QStringLiteral("Unassigned"));
        }
    }
}

// Follows one drawer through a deletion, a change of scope and two sort choices, so each part
// builds on the preferences the part before it left.
TEST_F(Drawer, ADeletedSelectedLocationShowsAllAndEachScopeKeepsItsSort) {
    HomeLocationsPrefs prefs = threeLocations();
    prefs.selectedLocationId = QStringLiteral("loc-2");
    setPrefs(prefs);
    DrawerV* drawer = openDrawer();
    EXPECT_EQ(currentScope(drawer), QStringLiteral("loc-2"));
    // Deleted elsewhere: on the refresh signal the drawer reads it again and "All" is current.
    runTask(HomeLocationsPrefsDao::I().update([](const HomeLocationsPrefs& p) {
        HomeLocationsPrefs raw = p;
        raw.locations.removeAt(1);  // the selected id stays stored, naming nothing
        return raw;
    }), 5s);
    RefreshNotifier::notify();
    // The stored id still reads "loc-2"; it is the drawer that falls back to "all" when no
    // location has that id.
    ASSERT_TRUE(waitUntil([&] { return currentScope(drawer) == QStringLiteral("all"); }, 5s));

    // The sort menu then works on "all"; a location keeps a mode of its own.
    const auto section = [drawer] { return qobject_cast<LocationDrawerSection*>(visible(drawer, QStringLiteral("drawer-location-section"))); };
    // The section is looked up again for each use, because a redraw after changed locations
    // deletes the old widget and a kept pointer would dangle.
    section()->chooseSortItem(QStringLiteral("status"));
    ASSERT_TRUE(waitUntil([&] { return stored().sortModeForScope(HomeLocationScope::all) == HomeLocationSortMode::status; }, 5s));
    // Space on the row must select it just as a click does.
    QTest::keyClick(visible(drawer, QStringLiteral("drawer-location-loc-3")), Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return stored().selectedLocationId == QStringLiteral("loc-3"); }, 5s));
    // The choice is stored first and drawn later, so the check mark needs a wait of its own before
    // the sort button is used for loc-3.
    ASSERT_TRUE(waitUntil([&] { return currentScope(drawer) == QStringLiteral("loc-3"); }, 5s));
    visible(drawer, QStringLiteral("drawer-sort"))->setFocus();
    QTest::mouseClick(visible(drawer, QStringLiteral("drawer-sort")), Qt::LeftButton);
    QMenu* menu = nullptr;
    // A popup menu is a window of its own, so it is searched among the top-level widgets and not
    // below the drawer.
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if ((menu = qobject_cast<QMenu*>(top)) && menu->isVisible()) return true;
        return false;
    }, 5s));
    QStringList labels;
    for (QAction* action : menu->actions()) labels.append(action->text());
    // The empty text is the separator, which counts as an action too.
    EXPECT_EQ(labels, QStringList({"Manual", "Name", "Type", "Status", "", "Edit manual order"}));
    // Index 1 is "Name" in the list just checked.
    menu->actions()[1]->trigger();
    // Triggering an action from code does not close the popup the way a click on it would.
    menu->hide();
    ASSERT_TRUE(waitUntil([&] { return stored().sortModeForScope(QStringLiteral("loc-3")) == HomeLocationSortMode::name; }, 5s));
    // The choice made for loc-3 must leave the mode of "all" as it was.
    EXPECT_EQ(stored().sortModeForScope(HomeLocationScope::all), HomeLocationSortMode::status);

    // "Edit manual order" opens the editor for the current scope, named after it.
    section()->chooseSortItem(QStringLiteral("manualOrder"));
    ASSERT_TRUE(waitUntil([&] { return host_->openedNames().contains(ScreenRoutes::kHomeLocationManualOrderV); }, 5s));
    // Decoded from the recorded route arguments, so the packing of scope id and label is checked
    // along with the opening.
    const HomeLocationManualOrderArgs given = HomeLocationManualOrderArgs::fromRoute(host_->opened.last().args);
    EXPECT_EQ(given.scopeId, QStringLiteral("loc-3"));
    EXPECT_EQ(given.label, QStringLiteral("Farm"));
    QTest::mouseClick(visible(drawer, QStringLiteral("drawer-manage-locations")), Qt::LeftButton);
    // Read straight after the click: the screen has to be asked for within the click itself.
    EXPECT_EQ(host_->openedNames().last(), ScreenRoutes::kHomeLocationsV);
}

// A refresh follows every packet: the drawer is drawn again only when its locations changed.
TEST_F(Drawer, ARefreshRedrawsTheDrawerOnlyWhenItsLocationsChanged) {
    setPrefs(threeLocations());
    DrawerV* drawer = openDrawer();
    // QPointer turns null when its widget is deleted, which tells a section that was kept from a
    // new one with the same name.
    QPointer<QWidget> section = visible(drawer, QStringLiteral("drawer-location-section"));
    ASSERT_TRUE(section);
    RefreshNotifier::notify();
    // Nothing is expected to happen, so there is no condition to wait for; the pause gives an
    // unneeded redraw the time to show itself.
    settle(50ms);
    EXPECT_TRUE(section && section->isVisible());

    runTask(HomeLocationsPrefsDao::I().update([](const HomeLocationsPrefs& p) {
        HomeLocationsPrefs fewer = p;
        // Index 2 is loc-3, so loc-1 and loc-2 remain.
        fewer.locations.removeAt(2);
        return fewer;
    }), 5s);
    RefreshNotifier::notify();
    // The old section has to be gone before the rows are compared, or the rows read could still be
    // the old ones.
    ASSERT_TRUE(waitUntil([&] { return section.isNull(); }, 5s));
    ASSERT_TRUE(waitUntil([&] { return scopeRows(drawer) == QStringList({"all", "loc-1", "loc-2", "unassigned"}); }, 5s));
}

TEST_F(Drawer, TheNotificationsRowCountsUpTo99) {
    // The DAO is registered first because the service's constructor is handed
    // NotificationInboxDao::I(), and both are in place before the drawer is built.
    Registry::put(std::make_unique<NotificationInboxDao>(IDb::I()));
    Registry::put(std::make_unique<NotificationInboxService>(Auth::I(), BackendService::I(), NotificationInboxDao::I(), RPC_Remote_Service::I()));
    DrawerV* drawer = openDrawer();
    const struct {
        // The cases stand on both sides of the limit: 99 is the last count written out, and from
        // 100 on the badge stays "99+".
        qint64 unread;
        QString badge;  // empty: the chevron
    } cases[] = {{0, {}}, {1, "1"}, {99, "99"}, {100, "99+"}, {2500, "99+"}};
    for (const auto& c : cases) {
        // Sending the service's signal by hand sets the count without storing that many
        // notifications.
        emit NotificationInboxService::I().unreadChanged(c.unread);
        settle(20ms);
        QWidget* row = visible(drawer, QStringLiteral("drawer-notifications"));
        ASSERT_TRUE(row);
        auto* badge = row->findChild<QLabel*>(QStringLiteral("rowBadge"));
        // A missing badge reads as an empty text, which is what the case of 0 expects.
        EXPECT_EQ(badge ? badge->text() : QString(), c.badge) << c.unread;
        // Badge and chevron take turns: exactly one of them is in the row.
        EXPECT_EQ(row->findChild<QLabel*>(QStringLiteral("rowChevron")) != nullptr, c.badge.isEmpty()) << c.unread;
    }
    // Space, Return and Enter each open a row; the three rows share the three keys between them.
    QTest::keyClick(visible(drawer, QStringLiteral("drawer-notifications")), Qt::Key_Space);
    QTest::keyClick(visible(drawer, QStringLiteral("drawer-settings")), Qt::Key_Return);
    QTest::keyClick(visible(drawer, QStringLiteral("drawer-support")), Qt::Key_Enter);
    EXPECT_EQ(host_->openedNames(), QStringList({"NotificationsV", "SettingsV", "SupportHubV"}));
    // The device list is told to open a module in the workspace while that is the home.
    ASSERT_TRUE(DeviceWorkspaceSwitch::I().enabled());
    QTest::keyClick(visible(drawer, QStringLiteral("drawer-devices")), Qt::Key_Space);
    EXPECT_EQ(host_->opened.last().name, QStringLiteral("DevicesV"));
    EXPECT_TRUE(DevicesArgs::fromRoute(host_->opened.last().args).openInWorkspace);
}

// The switch between the workspace and the classic home waits on the settings page.
TEST_F(Drawer, TheSettingsCarryTheHomeSwitch) {
    // The switch is application state that outlives the page, so its value is kept here and put
    // back at the end.
    const bool before = DeviceWorkspaceSwitch::I().enabled();
    // The page is built without a parent, so the test owns it.
    std::unique_ptr<QWidget> page(ScreenRoutes::build(ScreenRoutes::kSettingsV));
    auto* tile = page->findChild<DeviceWorkspaceSwitchTile*>();
    ASSERT_TRUE(tile);
    // The click starts a change that ends later, hence the wait for a value other than the one
    // before.
    tile->toggle()->click();
    EXPECT_TRUE(waitUntil([&] { return DeviceWorkspaceSwitch::I().enabled() != before; }, 5s));
    runTask(DeviceWorkspaceSwitch::I().setEnabled(before), 5s);
}

// Goes through the question twice, first with "No" and then with "Yes", so the second half also
// shows that a refused log-out can be asked again.
TEST_F(Drawer, LogOutAsksAndYesLeavesNoSignInAndNoModuleData) {
    addThreeModules();
    DrawerV* drawer = openDrawer();
    EXPECT_EQ(drawer->findChild<QWidget*>(QStringLiteral("drawerPhone")), nullptr) << "this user has no phone";
    QTest::mouseClick(visible(drawer, QStringLiteral("drawer-logout")), Qt::LeftButton);
    auto* ask = waitCard<ConfirmationDialog>();
    ASSERT_TRUE(ask);
    QTest::mouseClick(ask->cancelButton(), Qt::LeftButton);
    // Time for a wrong log-out to start, since nothing is expected to change.
    settle(50ms);
    EXPECT_TRUE(Auth::I().currentUserId().has_value()) << "\"No\" keeps the session";
    // The stored sign-in is checked besides the one in memory, as either could be lost without the
    // other.
    EXPECT_TRUE(runTask(SecureStorage::read(QStringLiteral("user")), 20s).has_value());

    QTest::mouseClick(visible(drawer, QStringLiteral("drawer-logout")), Qt::LeftButton);
    ask = waitCard<ConfirmationDialog>();
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->findChildren<QLabel*>().size() > 0, true);
    QTest::mouseClick(ask->confirmButton(), Qt::LeftButton);
    // The user is forgotten only once the keyring's removal has ended.
    ASSERT_TRUE(waitUntil([] { return !Auth::I().currentUserId(); }, 20s));
    EXPECT_FALSE(runTask(SecureStorage::read(QStringLiteral("user")), 20s).has_value()) << "no sign-in left in the keyring";
    // The device data is removed after the user is forgotten, so configurations and data are
    // polled until both are empty; the states are then read once.
    ASSERT_TRUE(waitUntil([] { return runTask(ConfigDao::I().query(), 5s).isEmpty() && runTask(DataDao::I().queryConfigs(), 5s).isEmpty(); }, 20s));
    EXPECT_TRUE(runTask(StateDao::I().query(), 5s).isEmpty());
    // A log-out that works says nothing; a notice is kept for a clean-up that fails.
    EXPECT_TRUE(notices_.texts().isEmpty()) << notices_.texts().join(QLatin1Char('|')).toStdString();
}

// A clean-up step that fails after the user was forgotten is told, not only logged: here the store
// refuses every delete (a trigger another connection put on its table).
TEST_F(Drawer, ALogOutWhoseCleanUpFailsSaysSo) {
    addThreeModules();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((testFolder() + QStringLiteral("/database.db")).toUtf8().constData(), &other), SQLITE_OK);
    // Created without TEMP, the trigger becomes part of the database file and so fires for the
    // application's connection too; a temporary one would be seen by this connection alone.
    // RAISE(ABORT) makes the deleting statement fail and undoes its changes.
    ASSERT_EQ(sqlite3_exec(other, "CREATE TRIGGER refuse BEFORE DELETE ON docs BEGIN SELECT RAISE(ABORT, 'refused'); END;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    DrawerV* drawer = openDrawer();
    QTest::mouseClick(visible(drawer, QStringLiteral("drawer-logout")), Qt::LeftButton);
    auto* ask = waitCard<ConfirmationDialog>();
    ASSERT_TRUE(ask);
    QTest::mouseClick(ask->confirmButton(), Qt::LeftButton);
    // The notice is the last thing to arrive, so waiting for it also covers the log-out before it.
    ASSERT_TRUE(waitUntil([&] { return !notices_.shown.isEmpty(); }, 20s));
    EXPECT_FALSE(Auth::I().currentUserId().has_value()) << "the user is forgotten all the same";
    EXPECT_EQ(notices_.texts(),
              QStringList({"Signed out, but the device data of the account could not be removed from this computer."}));
    EXPECT_EQ(notices_.shown.first().kind, int(AppNoticeType::error));
    // The trigger is dropped and the second connection closed so that neither is left on the store
    // when the fixture takes its world down.
    sqlite3_exec(other, "DROP TRIGGER refuse;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}

TEST_F(Drawer, ThePrivacyRowsOpenTheTwoLegalPages) {
    DrawerV* drawer = openDrawer();
    // The list of opened addresses is shared, so it starts empty for the count at the end.
    openedUrls().clear();
    // Choosing a row closes the sheet, so it is opened afresh for each of the two.
    for (const auto& [key, url] : {std::pair{QStringLiteral("privacy-policy-option"), LegalUrls::privacy()},
                                   std::pair{QStringLiteral("privacy-choices-option"), LegalUrls::privacyChoices()}}) {
        QTest::mouseClick(visible(drawer, QStringLiteral("drawer-privacy")), Qt::LeftButton);
        auto* sheet = waitCard<PrivacyOptionsSheet>();
        ASSERT_TRUE(sheet);
        QWidget* row = sheet->findChild<QWidget*>(key);
        ASSERT_TRUE(row);
        QTest::mouseClick(row, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return openedUrls().contains(url); }, 5s)) << key.toStdString();
        EXPECT_TRUE(noDialog()) << "the sheet closed first";
    }
    // Two choices give two addresses: neither page was opened twice.
    EXPECT_EQ(openedUrls().size(), 2);
    EXPECT_EQ(LegalUrls::privacy().path(), QStringLiteral("/privacy"));
    EXPECT_EQ(LegalUrls::privacyChoices().path(), QStringLiteral("/privacy-choices"));
}

// On the home: from 1100 the drawer stands beside the page and choosing a scope leaves it there;
// narrower, the sliding drawer closes after the choice.
TEST_F(Drawer, ChoosingAScopeClosesOnlyTheSlidingDrawer) {
    setPrefs(threeLocations());
    // The two widths are the edge itself: 1100 is the narrowest with a fixed panel and 1099 the
    // widest with a sliding one.
    for (const int width : {1100, 1099}) {
        HomeView* home = open(width);
        CScaffold* scaffold = home->scaffold();
        EXPECT_EQ(scaffold->hasFixedPanel(), width >= 1100);
        if (width < 1100) scaffold->openNavigationPanel();
        // The panel has to stop moving before its row is clicked, or the click could miss it.
        settle(400ms);
        DrawerV* drawer = home->findChild<DrawerV*>();
        ASSERT_TRUE(drawer);
        QWidget* row = visible(drawer, QStringLiteral("drawer-location-loc-2"));
        ASSERT_TRUE(row) << width;
        QTest::mouseClick(row, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return home->locationPrefs().selectedLocationId == QStringLiteral("loc-2"); }, 5s)) << width;
        // Time for the sliding panel to close; at 1100 the same pause shows that the fixed one
        // stays.
        settle(400ms);
        EXPECT_EQ(scaffold->hasFixedPanel(), width >= 1100);
        // Holds for both widths, as a fixed panel does not count as an open sliding one.
        EXPECT_FALSE(scaffold->isNavigationPanelOpen()) << width;
        // Takes the selection back, or the second round would begin with loc-2 selected and its
        // wait would pass without the click having done anything.
        setPrefs(threeLocations());
        window_.reset();
    }
}

}  // namespace detail_drawer_test
