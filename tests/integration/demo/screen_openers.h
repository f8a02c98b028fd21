#pragma once

// The openers of every registered screen after the demo sign-in: for each screen, what a user takes to
// reach it and how (the buttons pressed, the entries chosen), and what the real screen on top must
// hold of what it was handed. The screen walk opens each one; the live-update sweep opens each one and
// sweeps it. A screen given an opener here is walked and swept with no more code.

#include "demo_world.h"
#include "acs/acs_list_support.h"
#include "daos/app_state_dao.h"
#include "daos/dashboard_prefs_dao.h"
#include "daos/home_locations_prefs_dao.h"
#include "daos/notification_inbox_dao.h"
#include "acs/acs_routes.h"
#include "iftt/ift_page_link.h"
#include "iftt/ift_routes.h"
#include "models/device_sharing.h"
#include "my_app.h"
#include "services/ws/ws_hub.h"
#include "schedule/sched_edit_link.h"
#include "schedule/views/sched_output_edit_v.h"
#include "services/home_module_list_service.h"
#include "services/home_modules.h"
#include "sensor_card_press.h"
#include "shell_host.h"
#include "shown_window.h"
#include "close_sheets.h"
#include "unopenable.h"
#include "shown_texts.h"
#include "wait_until.h"
#include "dialogs/modal_frame.h"
#include "dialogs/d_picker.h"
#include "services/handlers.h"
#include "services/device_workspace_switch.h"
#include "views/home/home_view.h"
#include "views/device_details/flow_sensor_settings_v.h"
#include "views/device_details/module_dins_ev.h"
#include "views/device_details/module_douts_ev.h"
#include "views/home/components/device_card.h"
#include "views/dashboard/dashboard_parts.h"
#include "views/settings/language_init_v.h"
#include "wids/w_custom_text_form_field.h"
#include "theme/theme_controller.h"
#include "wids/app_card.h"
#include "views/device_details/groups_scenes_routes.h"
#include "views/device_details/module_routes.h"
#include "views/device_details/virtual_sensor_settings_v.h"
#include "views/devices/devices_v.h"
#include "wids/elided_label.h"
#include "views/ir/ir_preset_link.h"
#include "views/locations/home_location_manual_order_v.h"
#include "views/lora/lora_routes.h"
#include "views/notification_settings/member_paid_alerts_v.h"
#include "views/qelvo/qelvo_settings_v.h"
#include "views/screen_routes.h"
#include "views/security_system/security_routes.h"
#include "views/settings/network/network_settings_routes.h"
#include "views/support/new_support_ticket_v.h"
#include "views/support/support_routes.h"
#include "views/support/support_ticket_v.h"
#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSet>

namespace screen_openers {

using namespace demo_world;
using namespace std::chrono_literals;

// One opener: the screen, what the user takes to reach it, how the opener hands it over, and what
// the real screen on top must hold of what it was handed (none: its name on top is enough).
struct Opener {
    QString screen;
    const char* takenFrom;
    std::function<void(const ModuleVM& module, QObject* context)> open;
    std::function<void(QWidget* page, const ModuleVM& module)> builtWith = {};
    // What puts the shell back as it was after the screen, where closing it is not enough (a home
    // chosen in its settings); none: closing it is.
    std::function<void(QObject* context)> close = {};
};

// What stands on top in the shell's window: the card of the last sheet or dialog shown over it, else
// the page on top. Its name (ScreenRoutes::screenName) is the name the openers' rows give.
inline QWidget* topScreen(MyApp* app) { return ShellHost::topScreenOf(app); }
inline QString topScreenName(MyApp* app) { return ScreenRoutes::screenName(topScreen(app)); }
// Every sheet and dialog over the shell ended, as their dismissal does, the last one first.
inline void closeSheets(MyApp* app) {
    closeSheets(app->window(), [] { settle(20ms); });
}

// By the button a user presses on the page on top (the workspace after the sign-in), found by its
// object name.
inline std::function<void(const ModuleVM&, QObject*)> pressed(QString button) {
    return [button](const ModuleVM&, QObject* app) {
        QWidget* page = qobject_cast<MyApp*>(app)->currentPage();
        auto* found = page->findChild<QAbstractButton*>(button);
        ASSERT_NE(found, nullptr) << button.toStdString() << " on " << page->objectName().toStdString();
        found->click();
    };
}
// The workspace's device picker, opened with its device card, whose action tile `title` is pressed.
// `english` as the app shows it in its language now, from the messages of `context`.
inline QString shown(const char* context, const QString& english) {
    return QCoreApplication::translate(context, english.toUtf8().constData());
}

inline std::function<void(const ModuleVM&, QObject*)> pickerAction(QString english) {
    return [english](const ModuleVM&, QObject* app) {
        const QString title = shown("DeviceWorkspaceV", english);
        QWidget* window = qobject_cast<MyApp*>(app)->window();
        QWidget* card = nullptr;
        for (QWidget* found : qobject_cast<MyApp*>(app)->currentPage()->findChildren<QWidget*>(QStringLiteral("workspace-device-switcher")))
            if (found->isVisible()) card = found;
        ASSERT_NE(card, nullptr) << "no device card on the workspace";
        QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());
        // The sheet shown now (one closed before may not be deleted yet).
        QWidget* tile = nullptr;
        waitUntil(
            [&] {
                for (QWidget* found : window->findChildren<QWidget*>(QStringLiteral("workspace-action-") + title))
                    if (found->isVisible()) tile = found;
                return tile != nullptr;
            },
            2s);
        ASSERT_TRUE(tile) << "no picker tile " << title.toStdString();
        ASSERT_TRUE(tile->isEnabled()) << title.toStdString();
        QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
    };
}
// Taps the shown widget named `name` anywhere in the shell's window (the page on top, the drawer, a
// sheet or dialog over it), as a user does, once it shows.
inline void tap(QObject* app, const QString& name) {
    QWidget* window = qobject_cast<MyApp*>(app)->window();
    QWidget* found = nullptr;
    waitUntil(
        [&] {
            for (QWidget* candidate : window->findChildren<QWidget*>(name))
                if (candidate->isVisible()) found = candidate;
            return found != nullptr;
        },
        2s);
    ASSERT_NE(found, nullptr) << "nothing shown named " << name.toStdString();
    ASSERT_TRUE(found->isEnabled()) << name.toStdString();
    QTest::mouseClick(found, Qt::LeftButton, {}, found->rect().center());
}
using Step = std::function<void(const ModuleVM&, QObject*)>;
inline Step tapped(QString name) {
    return [name](const ModuleVM&, QObject* app) { tap(app, name); };
}
// The first widget in the shell's window that `match` names, once it shows and takes a tap (a control
// that waits for what the module answers is shown disabled first); null when none comes.
inline QWidget* shownMatching(QObject* app, const std::function<bool(QWidget*)>& match) {
    QWidget* window = qobject_cast<MyApp*>(app)->window();
    QWidget* found = nullptr;
    waitUntil(
        [&] {
            for (QWidget* candidate : window->findChildren<QWidget*>())
                if (!found && candidate->isVisible() && candidate->isEnabled() && match(candidate)) found = candidate;
            return found != nullptr;
        },
        5s);
    return found;
}
// Taps the shown widget named `name` once it takes a tap.
inline Step tappedWhenEnabled(QString name) {
    return [name](const ModuleVM&, QObject* app) {
        QWidget* found = shownMatching(app, [&](QWidget* w) { return w->objectName() == name; });
        ASSERT_NE(found, nullptr) << "nothing shown and enabled named " << name.toStdString();
        QTest::mouseClick(found, Qt::LeftButton, {}, found->rect().center());
    };
}
// The installation guide on top walked to its end (Next pressed on each step, then Start live check):
// the live check takes its place.
inline Step guideToTheCheck() {
    return [](const ModuleVM&, QObject* app) {
        auto* shell = qobject_cast<MyApp*>(app);
        for (int step = 0; step < 12 && shell->currentPage()->objectName() != QLatin1String("QELvoInstallV"); ++step) {
            QWidget* next = nullptr;
            for (QWidget* found : shell->currentPage()->findChildren<QWidget*>(QStringLiteral("guideNext")))
                if (found->isVisible() && found->isEnabled()) next = found;
            ASSERT_NE(next, nullptr) << "no Next on the guide";
            QTest::mouseClick(next, Qt::LeftButton, {}, next->rect().center());
            settle(60ms);
        }
    };
}
// Taps the first shown widget whose name begins with `prefix` (a card named after its item).
inline Step tappedFirstNamedLike(QString prefix) {
    return [prefix](const ModuleVM&, QObject* app) {
        QWidget* found = shownMatching(app, [&](QWidget* w) { return w->objectName().startsWith(prefix); });
        ASSERT_NE(found, nullptr) << "nothing shown named " << prefix.toStdString() << "...";
        // A card takes the tap on its surface.
        if (auto* surface = found->findChild<AppCard*>()) found = surface;
        QTest::mouseClick(found, Qt::LeftButton, {}, QPoint(20, found->height() / 2));
    };
}
// A screen registered without arguments, pushed by its name as the shell pushes it.
inline Step pushedByName(QString screen) {
    return [screen](const ModuleVM&, QObject*) { Navigator::pushNamed(screen); };
}
// The home chosen: the workspace (true) or the classic home.
inline void chooseWorkspace(QObject* app, bool workspace) {
    runTask(DeviceWorkspaceSwitch::I().setEnabled(workspace), 10s);
    const QString home = workspace ? ScreenRoutes::kDeviceWorkspaceV : ScreenRoutes::kHomeView;
    auto* shell = qobject_cast<MyApp*>(app);
    waitUntil([&] { return shell->homeScreen() == home && shell->pageCount() == 1 && shell->currentPage()->objectName() == home; }, 5s);
}
// The side drawer's row `row`: the workspace's menu button opens the drawer where it slides in.
inline Step drawerRow(QString row) {
    return [row](const ModuleVM&, QObject* app) {
        QWidget* window = qobject_cast<MyApp*>(app)->window();
        for (QWidget* menu : window->findChildren<QWidget*>(QStringLiteral("workspace-menu-button")))
            if (menu->isVisible()) QTest::mouseClick(menu, Qt::LeftButton, {}, menu->rect().center());
        tap(app, row);
    };
}
// Each step in turn, each on the page the one before opened (or the dialog it showed).
inline Step steps(QList<Step> all) {
    return [all](const ModuleVM& m, QObject* app) {
        auto* shell = qobject_cast<MyApp*>(app);
        for (qsizetype i = 0; i < all.size(); ++i) {
            QWidget* before = shell->currentPage();
            all[i](m, app);
            if (::testing::Test::HasFatalFailure()) return;
            if (i + 1 < all.size()) waitUntil([&] { return shell->currentPage() != before; }, 2s);
            settle(20ms);
        }
    };
}
// A row of the module's settings, opened from the workspace's device card.
inline Step moduleSettingsRow(QString key) {
    return steps({pressed(QStringLiteral("workspace-device-settings")), tapped(QStringLiteral("settings-row-") + key)});
}
// The rule editor's action chooser, opened from a new rule, and its option titled `title`.
inline Step ruleAction(QString english) {
    return steps({pickerAction(QStringLiteral("If-Then")), pressed(QStringLiteral("iftNew")), pressed(QStringLiteral("iftAddThen")),
                  [english](const ModuleVM&, QObject* app) {
                      const QString title = shown("IFTT_thenSelectTypeV", english);
                      QWidget* chooser = qobject_cast<MyApp*>(app)->currentPage();
                      QWidget* option = nullptr;
                      for (QWidget* row : chooser->findChildren<QWidget*>(QStringLiteral("thenOption")))
                          if (row->findChild<QLabel*>(QStringLiteral("thenOptionTitle"))->text() == title) option = row;
                      ASSERT_NE(option, nullptr) << "no action " << title.toStdString();
                      QTest::mouseClick(option, Qt::LeftButton);
                  }});
}
// The first row of the picker dialog shown over the shell.
inline Step firstPickerRow() {
    return [](const ModuleVM&, QObject* app) {
        PickerDialog* picker = nullptr;
        waitUntil(
            [&] {
                for (ModalFrame* frame : qobject_cast<MyApp*>(app)->window()->findChildren<ModalFrame*>())
                    if (auto* card = qobject_cast<PickerDialog*>(frame->card()); card && frame->isVisible()) picker = card;
                return picker != nullptr;
            },
            2s);
        ASSERT_TRUE(picker && !picker->rows().isEmpty());
        picker->rows()[0]->click();
    };
}
// The shown pop-up menu's entry `entry`, chosen as a user does.
inline void chooseFromMenu(const QString& entry) {
    QMenu* menu = nullptr;
    waitUntil(
        [&] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* open = qobject_cast<QMenu*>(top); open && open->isVisible()) menu = open;
            return menu != nullptr;
        },
        2s);
    ASSERT_NE(menu, nullptr) << "no menu shown for " << entry.toStdString();
    QAction* chosen = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == entry) chosen = action;
    ASSERT_NE(chosen, nullptr) << entry.toStdString();
    chosen->trigger();
    menu->hide();
}
inline Step menuEntry(const char* context, QString english) {
    return [context, english](const ModuleVM&, QObject*) { chooseFromMenu(shown(context, english)); };
}
// The module's own page, as the device list's card opens it (the handlers' module tap).
inline Step modulePage() {
    return [](const ModuleVM& m, QObject*) { detach(Handlers::onModuleTap(m), "walk"); };
}
// The module page's group menu, opened from the section title that names what is shown.
inline Step groupMenuFrom(QString english) {
    return [english](const ModuleVM&, QObject* app) {
        const QString title = shown("ModuleDetailsV2", english);
        QLabel* found = nullptr;
        waitUntil(
            [&] {
                for (QLabel* label : qobject_cast<MyApp*>(app)->currentPage()->findChildren<QLabel*>(QStringLiteral("sectionTitle")))
                    if (label->isVisible() && label->text() == title && label->focusPolicy() == Qt::StrongFocus) found = label;
                return found != nullptr;
            },
            2s);
        ASSERT_NE(found, nullptr) << "no section title " << title.toStdString();
        QTest::mouseClick(found, Qt::LeftButton, {}, found->rect().center());
    };
}
// The workspace's tile of output `id`, held (the menu opens where it was touched), and its menu's
// entry `entry`.
inline Step outputTileMenu(qint64 id, const char* context, QString english) {
    return [id, context, english](const ModuleVM&, QObject* app) {
        const QString entry = shown(context, english);
        QWidget* tile = nullptr;
        // The page may still be laying out the shown module's tiles.
        waitUntil(
            [&] {
                for (QWidget* found : qobject_cast<MyApp*>(app)->currentPage()->findChildren<QWidget*>(QStringLiteral("workspace-output-%1").arg(id)))
                    if (found->isVisible()) tile = found;
                return tile != nullptr;
            },
            2s);
        ASSERT_NE(tile, nullptr) << "no tile of output " << id;
        DeviceCard* card = DeviceCard::of(tile);
        ASSERT_NE(card, nullptr);
        QTest::mouseClick(card->card(), Qt::RightButton, {}, card->card()->rect().center());
        card->longPress();
        chooseFromMenu(entry);
    };
}
// The first input tile of the page on top (the module's inputs), held: its long press opens the
// input editor.
inline Step inputTileHeld() {
    return [](const ModuleVM&, QObject* app) {
        DeviceCard* tile = nullptr;
        waitUntil(
            [&] {
                for (DeviceCard* found : qobject_cast<MyApp*>(app)->currentPage()->findChildren<DeviceCard*>(QStringLiteral("inputTile")))
                    if (!tile && found->isVisible()) tile = found;
                return tile != nullptr;
            },
            2s);
        ASSERT_NE(tile, nullptr) << "no input tile on the page";
        QTest::mouseClick(tile->card(), Qt::RightButton, {}, tile->card()->rect().center());
        tile->longPress();
    };
}
// The settings button of the sensor card named `name` on the page on top, pressed.
inline Step sensorSettings(QString name) {
    return [name](const ModuleVM&, QObject* app) { ASSERT_TRUE(pressSensorSettings(qobject_cast<MyApp*>(app)->currentPage(), name, 2s)); };
}
// Each step in turn on the same page (a tap that opens a dialog or changes the form, not the page).
inline Step inTurn(QList<Step> all) {
    return [all](const ModuleVM& m, QObject* app) {
        for (const Step& step : all) {
            step(m, app);
            if (::testing::Test::HasFatalFailure()) return;
            settle(20ms);
        }
    };
}
// A right click on `target` at `at`, as the window system delivers it: the press, the context menu
// event it raises and the release.
inline void rightClick(QWidget* target, QPoint at) {
    QTest::mousePress(target, Qt::RightButton, {}, at);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QCoreApplication::sendEvent(target, &menu);
    QTest::mouseRelease(target, Qt::RightButton, {}, at);
}
// The classic home shown as the dashboard (its preview chosen in the app's state), once its dashboard
// is built; `dashboardClosed` puts the classic home and the workspace back.
inline Step dashboardHome() {
    return [](const ModuleVM&, QObject* app) {
        runTask(PreferenceStore::I().opened(PreferenceStore::kDefault)->write(QStringLiteral("app_state"),
                                                                           Json::object({{"home_ui_mode", "dashboardPreview"}})),
                10s);
        chooseWorkspace(app, false);
        auto* home = qobject_cast<HomeView*>(qobject_cast<MyApp*>(app)->currentPage());
        ASSERT_NE(home, nullptr) << "the classic home did not open";
        ASSERT_TRUE(waitUntil([&] { return home->dashboard() != nullptr && home->dashboard()->isVisible(); }, 5s)) << "no dashboard";
    };
}
inline void dashboardClosed(QObject* app) {
    runTask(PreferenceStore::I().opened(PreferenceStore::kDefault)->write(QStringLiteral("app_state"), Json::object({{"home_ui_mode", "classic"}})), 10s);
    chooseWorkspace(app, true);
}
// The dashboard's menu entry `data` ("sections", "add"), chosen as a user does from its menu button.
inline Step dashboardMenu(QString data) {
    return [data](const ModuleVM&, QObject* app) {
        QToolButton* more = nullptr;
        for (QToolButton* found : qobject_cast<MyApp*>(app)->window()->findChildren<QToolButton*>(QStringLiteral("dashboardMenuButton")))
            if (found->isVisible()) more = found;
        ASSERT_TRUE(more && more->menu()) << "no dashboard menu";
        QAction* chosen = nullptr;
        for (QAction* action : more->menu()->actions())
            if (action->data().toString() == data) chosen = action;
        ASSERT_NE(chosen, nullptr) << data.toStdString();
        chosen->trigger();
    };
}
// A room the user made on the dashboard, stored before the dashboard opens (an item's Add to room
// then offers the rooms to choose from); `dashboardRoomRemoved` takes it away again.
inline Step dashboardWithARoom() {
    return [](const ModuleVM& m, QObject* app) {
        DashboardPrefs prefs = DashboardPrefsDao::I().get();
        prefs.rooms = {DashboardRoom{QStringLiteral("room-1"), QStringLiteral("Kitchen"), {}}};
        runTask(DashboardPrefsDao::I().set(prefs), 10s);
        dashboardHome()(m, app);
    };
}
inline void dashboardRoomRemoved(QObject* app) {
    DashboardPrefs prefs = DashboardPrefsDao::I().get();
    prefs.rooms.clear();
    runTask(DashboardPrefsDao::I().set(prefs), 10s);
    dashboardClosed(app);
}
// The classic home's section header of the shown module, right-clicked (its long press): its menu.
inline Step sectionHeaderHeld() {
    return [](const ModuleVM& m, QObject* app) {
        QWidget* header = nullptr;
        waitUntil(
            [&] {
                for (QWidget* section : qobject_cast<MyApp*>(app)->currentPage()->findChildren<QWidget*>(QStringLiteral("module-section-") + m.mid))
                    if (auto* found = section->findChild<AppCard*>(QStringLiteral("sectionHeader")); found && found->isVisible()) header = found;
                return header != nullptr;
            },
            5s);
        ASSERT_NE(header, nullptr) << "no section header of " << m.mid.toStdString();
        rightClick(header, header->rect().center());
    };
}
// A module this app has not met, first sighted on the LAN (its own multicast DNS record at its address):
// it waits for the user's decision.
inline const QString kSightedNew = QStringLiteral("DEMO-TZ5-077");
inline Step firstSighting() {
    return [](const ModuleVM&, QObject*) {
        WsHub& hub = WsHub::I();
        hub._upsertFromMdns(QStringLiteral("127.0.0.77"), kSightedNew);
        // Declined by an earlier opening in the same world: undecided again, as at its first sighting.
        if (const std::optional<WsListEntry> entry = hub.devices().value(kSightedNew); entry && entry->show)
            runTask(hub.setShow(kSightedNew, std::nullopt), 10s);
    };
}
// The module sighted first, declined: nothing waits any more.
inline void sightingDeclined(QObject*) {
    if (WsHub::I().devices().contains(kSightedNew)) runTask(WsHub::I().setShow(kSightedNew, false), 10s);
}
inline QList<Opener> openers() {
    using namespace ModuleRoutes;
    return {
        // The home pages are the shell's first page, chosen from the user; the first start's pages are
        // pushed by their names, as the shell pushes them.
        {ScreenRoutes::kDeviceWorkspaceV, "home: the first page after the demo sign-in, the workspace chosen", [](const ModuleVM&, QObject*) {}},
        {ScreenRoutes::kHomeView, "home: the first page while the classic home is chosen (Settings, the workspace switched off)",
         [](const ModuleVM&, QObject* app) { chooseWorkspace(app, false); }, {}, [](QObject* app) { chooseWorkspace(app, true); }},
        {ScreenRoutes::kLoginGetPhoneV, "home: the first page without a signed-in user (pushed by its name)", pushedByName(ScreenRoutes::kLoginGetPhoneV)},
        {ScreenRoutes::kLanguageInitV, "the shell's first start without a language (pushed by its name; answered at each shell's start)",
         pushedByName(ScreenRoutes::kLanguageInitV)},
        // The sheets and dialogs a user meets on the way.
        {QStringLiteral("workspace-picker"), "workspace, the device card (pressed)", tapped(QStringLiteral("workspace-device-switcher"))},
        {QStringLiteral("durationSheet"), "workspace output tile, long press, Timed Command (pressed)", outputTileMenu(0, "DeviceCard", QStringLiteral("Timed Command"))},
        {QStringLiteral("theme-picker"), "drawer, Settings, Theme (pressed)", steps({drawerRow(QStringLiteral("drawer-settings")), tapped(QStringLiteral("settings-theme"))})},
        {QStringLiteral("language-picker"), "drawer, Settings, Language (pressed)",
         steps({drawerRow(QStringLiteral("drawer-settings")), tapped(QStringLiteral("settings-language"))})},
        {QStringLiteral("privacyOptionsSheet"), "drawer, Privacy (pressed)", drawerRow(QStringLiteral("drawer-privacy"))},
        {QStringLiteral("confirmationDialog"), "drawer, Log out (pressed)", drawerRow(QStringLiteral("drawer-logout"))},
        {QStringLiteral("locationNameDialog"), "drawer, Settings, Locations, Add (pressed)",
         steps({drawerRow(QStringLiteral("drawer-settings")), tapped(QStringLiteral("settings-locations")), tapped(QStringLiteral("addLocation"))})},
        {QStringLiteral("events-filter-sheet"), "workspace device picker, History, the filter (pressed)",
         steps({pickerAction(QStringLiteral("History")), tappedWhenEnabled(QStringLiteral("events-filter-button"))})},
        {QStringLiteral("pickerDialog"), "schedule editor, Add Output (pressed)",
         steps({pickerAction(QStringLiteral("Schedules")), pressed(QStringLiteral("schedulesNew")), tapped(QStringLiteral("schedule-add-output"))})},
        {QStringLiteral("hourMinuteDialog"), "schedule editor, add a start time (pressed)",
         steps({pickerAction(QStringLiteral("Schedules")), pressed(QStringLiteral("schedulesNew")), tapped(QStringLiteral("schedule-add-start"))})},
        {QStringLiteral("textDialog"), "schedule editor, its name (pressed)",
         steps({pickerAction(QStringLiteral("Schedules")), pressed(QStringLiteral("schedulesNew")), tapped(QStringLiteral("schedule-name-card"))})},
        {QStringLiteral("QELvoInstallGuideV"), "workspace, the level sensor's card, Settings, Installation guide (pressed)",
         steps({sensorSettings(QStringLiteral("Main Tank")), tappedWhenEnabled(QStringLiteral("qelvoGuide"))})},
        {QStringLiteral("QELvoInstallV"), "the installation guide, Next on each step, Start live check (pressed)",
         steps({sensorSettings(QStringLiteral("Main Tank")), tappedWhenEnabled(QStringLiteral("qelvoGuide")), guideToTheCheck()})},
        {QStringLiteral("QELvoAlignV"), "the installation check, How to align (pressed)",
         steps({sensorSettings(QStringLiteral("Main Tank")), tappedWhenEnabled(QStringLiteral("qelvoGuide")), guideToTheCheck(),
                tappedWhenEnabled(QStringLiteral("wlCheckHowToAlign"))})},
        {QStringLiteral("wlProblemsSheet"), "the installation check, Reading looks wrong? (pressed)",
         steps({sensorSettings(QStringLiteral("Main Tank")), tappedWhenEnabled(QStringLiteral("qelvoGuide")), guideToTheCheck(),
                tappedWhenEnabled(QStringLiteral("wlCheckReadingWrong"))})},
        {QStringLiteral("alert-rule-editor"), "workspace device card, Settings, Notifications, an alert rule's card (pressed)",
         steps({moduleSettingsRow(QStringLiteral("notifications")), tappedFirstNamedLike(QStringLiteral("alert-rule-card-"))})},
        {QStringLiteral("connectivitySheetCard"), "workspace device card, Settings, the connection badge (pressed)",
         steps({pressed(QStringLiteral("workspace-device-settings")), tapped(QStringLiteral("settings-connection-chip"))})},
        {QStringLiteral("infoDialog"), "workspace device card, Settings, Internet connection without a local link (pressed)",
         moduleSettingsRow(QStringLiteral("internet"))},
        {QStringLiteral("editCard"), "workspace output tile, long press, Output Settings, Icon (pressed)",
         steps({outputTileMenu(0, "DeviceCard", QStringLiteral("Output Settings")), tapped(QStringLiteral("iconChoiceButton"))})},
        {QStringLiteral("itemNameDialog"), "scenes, Add, the scene's name (pressed); a group's name",
         steps({pickerAction(QStringLiteral("Scenes")), pressed(QStringLiteral("scenesAdd")), tapped(QStringLiteral("sceneNameRow"))})},
        {QStringLiteral("scheduleDateDialog"), "schedules, New schedule, Periodic, Start Time (pressed)",
         steps({pickerAction(QStringLiteral("Schedules")), pressed(QStringLiteral("schedulesNew")), inTurn({tapped(QStringLiteral("schedule-type-periodic")), tapped(QStringLiteral("schedule-start-epoch"))})})},
        {QStringLiteral("seasonalAdjustDialog"), "schedules, New schedule, Seasonal settings (pressed)",
         steps({pickerAction(QStringLiteral("Schedules")), pressed(QStringLiteral("schedulesNew")), tapped(QStringLiteral("schedule-seasonal"))})},
        {QStringLiteral("locationModulesSheet"), "drawer, Settings, Locations, a location's card (pressed)",
         steps({drawerRow(QStringLiteral("drawer-settings")), tapped(QStringLiteral("settings-locations")), tapped(QStringLiteral("loc-1"))})},
        {QStringLiteral("locationAssignmentSheet"), "the classic home as its module list, a module's section header, right click (its long press), Locations",
         [](const ModuleVM& m, QObject* app) {
             runTask(PreferenceStore::I().opened(PreferenceStore::kDefault)->write(QStringLiteral("app_state"), Json::object({{"home_ui_mode", "classic"}})),
                     10s);
             chooseWorkspace(app, false);
             sectionHeaderHeld()(m, app);
             if (!::testing::Test::HasFatalFailure()) chooseFromMenu(shown("ModuleSectionV", QStringLiteral("Locations")));
         },
         {}, [](QObject* app) { chooseWorkspace(app, true); }},
        {QStringLiteral("dashboardAddItemSheet"), "the dashboard home, Add (pressed)",
         steps({dashboardHome(), tapped(QStringLiteral("dashboardAddButton"))}), {}, dashboardClosed},
        {QStringLiteral("dashboardSectionsSheet"), "the dashboard home, its menu, Manage sections",
         steps({dashboardHome(), dashboardMenu(QStringLiteral("sections"))}), {}, dashboardClosed},
        {QStringLiteral("dashboardChoiceSheet"), "the dashboard home with a room, Add, an item's Add to room (pressed); an item's menu (its long press)",
         steps({dashboardWithARoom(), inTurn({tapped(QStringLiteral("dashboardAddButton")), tappedWhenEnabled(QStringLiteral("dashboardRowRoom"))})}), {},
         dashboardRoomRemoved},
        {QStringLiteral("dashboardRoomNameDialog"), "the dashboard home, Add, Add room (pressed)",
         steps({dashboardHome(), inTurn({tapped(QStringLiteral("dashboardAddButton")), tapped(QStringLiteral("dashboardAddRoomRow"))})}), {}, dashboardClosed},
        {QStringLiteral("workspace-pending-review-sheet"), "workspace, a module first sighted on the LAN, the banner's Review (pressed)",
         inTurn({firstSighting(), tappedWhenEnabled(QStringLiteral("workspace-pending-review"))}), {}, sightingDeclined},
        {QStringLiteral("specialModeDialog"), "the classic home, the demo's cloud indicator (pressed)",
         [](const ModuleVM& m, QObject* app) {
             chooseWorkspace(app, false);
             tappedWhenEnabled(QStringLiteral("homeCloudIndicator"))(m, app);
         },
         {}, [](QObject* app) { chooseWorkspace(app, true); }},
        {ScreenRoutes::kHomeLocationsV, "drawer, Settings, Locations (pressed); drawer, Manage locations",
         steps({drawerRow(QStringLiteral("drawer-settings")), tapped(QStringLiteral("settings-locations"))})},
        {ScreenRoutes::kHomeLocationManualOrderV, "drawer, Sort modules, Edit manual order (pressed)",
         steps({drawerRow(QStringLiteral("drawer-sort")), menuEntry("LocationDrawerSection", QStringLiteral("Edit manual order"))})},
        {ScreenRoutes::kNotificationsV, "home bell (pressed), drawer, inbox notification tap", pressed(QStringLiteral("homeInboxBell"))},
        {ScreenRoutes::kDeviceInvitesV, "the inbox's invite card (pressed in HandOver.AModuleSharedFromItsSharingPageReachesTheInviteesInboxWhoseTapOpensTheInvitesToAccept "
         "(account_tests) for a signed-in account, the accept reaching FakeCloud: the demo keeps the inbox and invites off the cloud); the "
         "classic home's invites card", {}},
        {ScreenRoutes::kDevicesV, "drawer, Devices (pressed); workspace device bar", drawerRow(QStringLiteral("drawer-devices"))},
        {ScreenRoutes::kSettingsV, "drawer, Settings (pressed)", drawerRow(QStringLiteral("drawer-settings"))},
        {ScreenRoutes::kAccountSettingsV, "drawer, Settings, Account (pressed)",
         steps({drawerRow(QStringLiteral("drawer-settings")), tapped(QStringLiteral("settings-account"))})},
        {ScreenRoutes::kSupportHubV, "drawer, Contact support (pressed); module internet access", drawerRow(QStringLiteral("drawer-support"))},
        {SupportRoutes::kNewSupportTicketV, "support hub, Ask for help (pressed in SupportHub.ItsOpenersBuildTheRealScreensInTheShellAndANewRequestReachesTheDesk "
         "(support_tests) for a signed-in account, the request reaching FakeCloud: in the demo the hub cannot load); installation check, "
         "Continue to report (QelvoCheckFeed.TheInstallationReportReachesTheCloudWholeThroughTheRealNavigator (qelvo_lora_tests))", {}},
        {SupportRoutes::kSupportTicketV, "support hub, a ticket card, and the request just sent (pressed in SupportHub.ItsOpenersBuildTheRealScreensInTheShellAndANewRequest"
         "ReachesTheDesk (support_tests)); an inbox card (pressed in HandOver.AnInboxItemOpensItsSupportConversationFromTheHomesBell "
         "(account_tests)); a notification tap (HandOver.ANotificationTapBuildsEachRealDestinationWithWhatTheTapCarries): in the demo "
         "the hub and the inbox cannot load", {}},
        {kModuleSettingsV, "workspace device card, Settings (pressed); module page", pressed(QStringLiteral("workspace-device-settings"))},
        // The module pages and the general settings the command handlers open, each awaited until it closes.
        {kModuleDetailsV2, "device list or classic home, a current module's card (the handlers' module tap)",
         [](const ModuleVM& m, QObject*) { detach(Handlers::onModuleTap(m), "walk"); }},
        {kModuleDetailsV, "device list, a legacy module's card (no legacy module in the demo; crossed by the device list's add-by-address test)", {}},
        {kDeviceSettingsV, "module settings, General settings (pressed in LocalScreenWalk (modules_tests) over a FakeModule's verified local link, which no sample module has)", {}},
        {ModuleDoutsEV::kName, "workspace output tile, long press, Output Settings (pressed); a module page's output tile",
         outputTileMenu(0, "DeviceCard", QStringLiteral("Output Settings"))},
        {ModuleDinsEV::kName, "workspace device card, Settings, Inputs, an input tile, held (pressed); a module page's grouped input tile",
         steps({moduleSettingsRow(QStringLiteral("inputs")), inputTileHeld()}),
         [](QWidget* page, const ModuleVM& m) {
             auto* editor = qobject_cast<ModuleDinsEV*>(page);
             ASSERT_TRUE(editor && editor->record().i);
             const std::optional<ModuleDIn> input = m.getDinById(*editor->record().i);
             ASSERT_TRUE(input);
             EXPECT_EQ(editor->record().n, input->name);
             EXPECT_EQ(editor->nameField()->lineEdit()->text(), input->name.value_or(QString()));
         }},
        {kModuleNetworkSettingsV, "module settings, Network settings (pressed in LocalScreenWalk (modules_tests) over a FakeModule's verified local link, which no sample module has)", {}},
        {kMQTTEV, "module settings, MQTT settings (pressed in LocalScreenWalk (modules_tests) over a FakeModule's verified local link, which no sample module has; its save reaches the module)", {}},
        {kModbusSettingsV, "module settings, Modbus server (pressed in LocalScreenWalk (modules_tests) over a FakeModule's verified local link, which no sample module has)", {}},
        {kSimUsersV, "module settings, SIM users (pressed in LocalScreenWalk (modules_tests) over a FakeModule's verified local link, which no sample module has)", {}},
        {kModuleDinsV, "workspace device card, Settings, Inputs (pressed)", moduleSettingsRow(QStringLiteral("inputs"))},
        {kModuleInfoV, "workspace device card, Settings, Device info (pressed)", moduleSettingsRow(QStringLiteral("device-info"))},
        {kModuleUpdateV, "module settings, Update (pressed in LocalScreenWalk (modules_tests) over a FakeModule's verified local link, which no sample module has)", {}},
        {kGroupsV, "module page, the section title's group menu, Manage groups (pressed); workspace controls, Manage groups",
         steps({modulePage(), groupMenuFrom(QStringLiteral("All")), menuEntry("ModuleDetailsV2", QStringLiteral("Manage groups"))})},
        {kScenesV, "workspace device picker, Scenes (pressed); module page and workspace controls", pickerAction(QStringLiteral("Scenes"))},
        {kGroupEditV, "groups, Add (pressed); a group",
         steps({modulePage(), groupMenuFrom(QStringLiteral("All")), menuEntry("ModuleDetailsV2", QStringLiteral("Manage groups")), pressed(QStringLiteral("groupsAdd"))})},
        {kSceneEditV, "scenes, Add (pressed); a scene", steps({pickerAction(QStringLiteral("Scenes")), pressed(QStringLiteral("scenesAdd"))})},
        {kACsV, "workspace device picker, Advanced controllers (pressed); module settings", pickerAction(QStringLiteral("Advanced controllers"))},
        {AcsRoutes::kACEditV, "controllers, Add (pressed); a controller's Edit",
         steps({pickerAction(QStringLiteral("Advanced controllers")), tapped(QStringLiteral("ac-add"))})},
        {kIFTTHomeV, "workspace device picker, If-Then (pressed); module page", pickerAction(QStringLiteral("If-Then"))},
        {IftRoutes::kIFTTDetailsV, "rules, New rule (pressed); a rule", steps({pickerAction(QStringLiteral("If-Then")), pressed(QStringLiteral("iftNew"))})},
        {IftRoutes::kIFT_ifV, "rule editor, Add another condition (pressed); a condition group",
         steps({pickerAction(QStringLiteral("If-Then")), pressed(QStringLiteral("iftNew")), pressed(QStringLiteral("iftAddIf"))})},
        {IftRoutes::kIFTT_thenSelectTypeV, "rule editor, Add another action (pressed)",
         steps({pickerAction(QStringLiteral("If-Then")), pressed(QStringLiteral("iftNew")), pressed(QStringLiteral("iftAddThen"))})},
        {IftRoutes::kIFTT_thenSwitchV, "rule editor, Add another action, Change output status (pressed)", ruleAction(QStringLiteral("Change output status"))},
        {IftRoutes::kIFTT_thenNotifyV, "rule editor, Add another action, Send notification (pressed)", ruleAction(QStringLiteral("Send notification"))},
        {IftRoutes::kIFTT_thenSmsV, "rule editor, Add another action, Send SMS (pressed)", ruleAction(QStringLiteral("Send SMS"))},
        {IftRoutes::kIFTT_thenCallV, "rule editor, Add another action, Make a call (pressed)", ruleAction(QStringLiteral("Make a call"))},
        {kSchedHomeV, "workspace device picker, Schedules (pressed); module page", pickerAction(QStringLiteral("Schedules"))},
        {SchedEditLink::kSchedEditV, "schedules, New schedule (pressed); a schedule", steps({pickerAction(QStringLiteral("Schedules")), pressed(QStringLiteral("schedulesNew"))})},
        {SchedOutputEditV::kName, "schedule editor, Add Output (pressed), an output; an output step",
         steps({pickerAction(QStringLiteral("Schedules")), pressed(QStringLiteral("schedulesNew")), tapped(QStringLiteral("schedule-add-output")), firstPickerRow()})},
        {kEventsV, "workspace device picker, History (pressed); module page; events notification tap", pickerAction(QStringLiteral("History"))},
        {kNotificationSettingsV, "a legacy module's page, Notifications (pressed in LocalScreenWalk over a legacy module's verified local link: no sample module is legacy)", {}},
        {kNotificationSettingsV2, "workspace device card, Settings, Notifications (pressed)", moduleSettingsRow(QStringLiteral("notifications"))},
        {MemberPaidAlertsV::kName, "notification settings, a member's row (pressed in NotificationSettingsUi.CreditLineAndMembersSection "
         "(device_settings_tests) against FakeCloud, the page built by its route from what the row handed, its switch reaching FakeCloud: "
         "the demo's modules have no members)", {}},
        {kCloudSettingsV, "module settings, Internet connection (pressed in LocalScreenWalk (modules_tests) over a FakeModule's verified local link, which no sample module has)", {}},
        {kShareWithV, "workspace device card, Settings, Sharing (pressed); module page", moduleSettingsRow(QStringLiteral("sharing"))},
        {kLoRaV, "module settings, LoRa (pressed in LocalScreenWalk (modules_tests) over a FakeModule's verified local link, which no sample module has)", {}},
        {kLoRaLinkV, "LoRa overview, a link (pressed in LocalScreenWalk (modules_tests) over a FakeModule's verified local link, which no sample module has)", {}},
        {kLoRaRangeV, "LoRa overview, Range (pressed in LocalScreenWalk (modules_tests) over a FakeModule's verified local link, which no sample module has)", {}},
        {kRFSensorsV, "module settings, Zones & Keyfobs (pressed in LocalScreenWalk (modules_tests) over a FakeModule's verified local link, which no sample module has)", {}},
        {kRFSensorEditV, "Zones & Keyfobs, an entry (pressed in LocalScreenWalk (modules_tests) over a FakeModule's verified local link, which no sample module has)", {}},
        {kRFSignalsV, "module settings, RF Signals (pressed in LocalScreenWalk (modules_tests) over a FakeModule's verified local link, which no sample module has)", {}},
        {kSSSettingsV, "workspace device card, Settings, Security settings (pressed); module page", moduleSettingsRow(QStringLiteral("security"))},
        {kIRRemotesV, "module settings, IR remotes (pressed in LocalScreenWalk (modules_tests) over a FakeModule's verified local link, which no sample module has)", {}},
        {kIrPresetCatalogV, "IR remotes, Add from library (pressed in LocalScreenWalk (modules_tests) over a FakeModule's verified local link, which no sample module has)", {}},
        {IrPresetRoutes::kIrPresetBrandV, "IR code library, a brand (pressed in LocalScreenWalk (modules_tests) over a FakeModule's verified local link, which no sample module has)", {}},
        {IrPresetRoutes::kIrPresetModelV, "IR code library brand, a model (pressed in LocalScreenWalk (modules_tests) over a FakeModule's verified local link, which no sample module has)", {}},
        {VirtualSensorSettingsV::kName, "a module page's virtual sensor card, Virtual sensor settings (pressed in LocalScreenWalk.AModulePagesSensorCards"
         "OpenTheirSettingsAndTheSavesReachTheModule (modules_tests) against FakeModule, its save reaching it: no sample module has a "
         "virtual sensor)", {}},
        {FlowSensorSettingsV::kName, "a module page's flow meter card, Settings (pressed in LocalScreenWalk.AModulePagesSensorCardsOpenTheirSettings"
         "AndTheSavesReachTheModule (modules_tests) against FakeModule, its save reaching it: the sample flow meter's firmware is older "
         "than its settings)", {}},
        {QELvoSettingsV::kName, "workspace, the level sensor's card, Settings (pressed)", sensorSettings(QStringLiteral("Main Tank")),
         [](QWidget* page, const ModuleVM& m) {
             auto* settings = qobject_cast<QELvoSettingsV*>(page);
             ASSERT_TRUE(settings);
             EXPECT_EQ(settings->qualityModule().mid, m.mid);
             waitUntil([&] { return settings->isLoaded(); }, 2s);
             ASSERT_TRUE(settings->config());
             EXPECT_EQ(settings->config()->i, 15);
         }},
    };
}

// The demo world the openers work in: the stores the home pages read, as start-up registers them after
// the sign-in, the demo sign-in, and a location the user made (the drawer then offers its locations
// section and sort menu).
class WalkWorld : public DemoWorld {
protected:
    // The module the openers are given.
    ModuleVM signInForWalk() {
        signInDemoWithHomeStores();
        // A location the user made, so that the drawer offers its locations section and sort menu.
        const HomeLocationsPrefs places = HomeLocationsPrefsDao::I().get();
        runTask(HomeLocationsPrefsDao::I().set(places.upsertLocation(
                    HomeLocation(QStringLiteral("loc-1"), QStringLiteral("Home"), 0, HomeLocationsPrefs::nowMs(), 0))),
                10s);
        ModuleVM module;
        for (const ModuleVM& vm : HomeModules::modules())
            if (vm.mid == kLivingRoom) module = vm;
        EXPECT_EQ(module.mid, kLivingRoom);
        return module;
    }
    // The first start without a language: the shell opens the language page over its home by itself;
    // English and Confirm, pressed, store the language and close it.
    void answerLanguagePage(MyApp* app) {
        ASSERT_TRUE(waitUntil([&] { return app->currentPage()->objectName() == ScreenRoutes::kLanguageInitV; }, 2s));
        auto* language = qobject_cast<LanguageInitV*>(app->currentPage());
        ASSERT_TRUE(language);
        QWidget* english = language->findChild<QWidget*>(QStringLiteral("language-en"));
        ASSERT_TRUE(english);
        QTest::mouseClick(english, Qt::LeftButton, {}, english->rect().center());
        QTest::mouseClick(language->confirmButton(), Qt::LeftButton, {}, language->confirmButton()->rect().center());
        ASSERT_TRUE(waitUntil([&] { return app->pageCount() == 1; }, 2s));
        EXPECT_EQ(Registry::find<ThemeController>().locale(), std::optional<QString>(QStringLiteral("en")));
    }
};

}  // namespace screen_openers
