// Every registered screen, opened through the app's own navigator after the demo sign-in, with what
// its opener hands it: the table names each opener (the button or entry a user takes) and the
// arguments it writes; the walk asserts that every registered name has a row, that each real screen
// is built and shown on top (no screen falls back to anything), and lists the screens it reached.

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
#include "shown_window.h"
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
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <QRegularExpression>
#include <QSet>

namespace detail_screen_walk_test {

using namespace demo_world;

// One opener: the screen, what the user takes to reach it, how the opener hands it over, and what
// the real screen on top must hold of what it was handed (none: its name on top is enough).
struct Opener {
    QString screen;
    const char* takenFrom;
    std::function<void(const ModuleVM& module, QObject* context)> open;
    std::function<void(QWidget* page, const ModuleVM& module)> builtWith = {};
};

// By the button a user presses on the page on top (the workspace after the sign-in), found by its
// object name.
std::function<void(const ModuleVM&, QObject*)> pressed(QString button) {
    return [button](const ModuleVM&, QObject* app) {
        QWidget* page = qobject_cast<MyApp*>(app)->currentPage();
        auto* found = page->findChild<QAbstractButton*>(button);
        ASSERT_NE(found, nullptr) << button.toStdString() << " on " << page->objectName().toStdString();
        found->click();
    };
}
// `english` as the app shows it in its language now, from the messages of `context`.
QString shown(const char* context, const QString& english) { return QCoreApplication::translate(context, english.toUtf8().constData()); }

// The workspace's device picker, opened with its device card, whose action tile `title` is pressed.
std::function<void(const ModuleVM&, QObject*)> pickerAction(QString english) {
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
void tap(QObject* app, const QString& name) {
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
Step tapped(QString name) {
    return [name](const ModuleVM&, QObject* app) { tap(app, name); };
}
// The side drawer's row `row`: the workspace's menu button opens the drawer where it slides in.
Step drawerRow(QString row) {
    return [row](const ModuleVM&, QObject* app) {
        QWidget* window = qobject_cast<MyApp*>(app)->window();
        for (QWidget* menu : window->findChildren<QWidget*>(QStringLiteral("workspace-menu-button")))
            if (menu->isVisible()) QTest::mouseClick(menu, Qt::LeftButton, {}, menu->rect().center());
        tap(app, row);
    };
}
// Each step in turn, each on the page the one before opened (or the dialog it showed).
Step steps(QList<Step> all) {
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
Step moduleSettingsRow(QString key) {
    return steps({pressed(QStringLiteral("workspace-device-settings")), tapped(QStringLiteral("settings-row-") + key)});
}
// The rule editor's action chooser, opened from a new rule, and its option titled `title`.
Step ruleAction(QString english) {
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
Step firstPickerRow() {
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
void chooseFromMenu(const QString& entry) {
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
Step menuEntry(const char* context, QString english) {
    return [context, english](const ModuleVM&, QObject*) { chooseFromMenu(shown(context, english)); };
}
// The module's own page, as the device list's card opens it (the handlers' module tap).
Step modulePage() {
    return [](const ModuleVM& m, QObject*) { detach(Handlers::onModuleTap(m), "walk"); };
}
// The module page's group menu, opened from the section title that names what is shown.
Step groupMenuFrom(QString english) {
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
Step outputTileMenu(qint64 id, const char* context, QString english) {
    return [id, context, english](const ModuleVM&, QObject* app) {
        const QString entry = shown(context, english);
        QWidget* tile = nullptr;
        for (QWidget* found : qobject_cast<MyApp*>(app)->currentPage()->findChildren<QWidget*>(QStringLiteral("workspace-output-%1").arg(id)))
            if (found->isVisible()) tile = found;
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
Step inputTileHeld() {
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
Step sensorSettings(QString name) {
    return [name](const ModuleVM&, QObject* app) { ASSERT_TRUE(pressSensorSettings(qobject_cast<MyApp*>(app)->currentPage(), name, 2s)); };
}
QList<Opener> openers() {
    using namespace ModuleRoutes;
    return {
        // The home pages are the shell's first page, chosen from the user (not pushed here).
        {ScreenRoutes::kLoginGetPhoneV, "home: the first page without a signed-in user", {}},
        {ScreenRoutes::kDeviceWorkspaceV, "home: the first page after the demo sign-in, the workspace chosen", {}},
        {ScreenRoutes::kHomeView, "home: the first page while the classic home is chosen", {}},
        // Checked first: the shell opens it itself, and English with Confirm (pressed) closes it.
        {ScreenRoutes::kLanguageInitV, "the shell's first start without a language (English and Confirm pressed)", {}},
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

// The runs of Latin digits in `text` that are numbers a language writes in its own digits, a number
// with a Latin unit ("0.91m") included: a run that is part of a code (it has a Latin letter before or
// among its digits: "DEMO-TZ5-001"), a version ("4.105+600", "1.2.3") or an address (an IPv4
// address, a hardware address, a phone number) is left alone.
QStringList latinNumbers(const QString& text) {
    static const QRegularExpression run(QStringLiteral("[A-Za-z0-9_.:/+#-]+"));
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    static const QRegularExpression letter(QStringLiteral("[A-Za-z]"));
    static const QRegularExpression kept(QStringLiteral(
        "^(\\d{1,3}(\\.\\d{1,3}){3}(:\\d+)?"            // IPv4, with a port
        "|v?\\d+(\\.\\d+){2,}(\\+\\d+)?|v?\\d+\\.\\d+\\+\\d+"  // versions
        "|[0-9A-Fa-f]{2}([:-][0-9A-Fa-f]{2}){5})$"));   // hardware addresses
    static const QRegularExpression withUnit(QStringLiteral("^(\\d+(?:[.,]\\d+)*)[A-Za-z/]+$"));  // "0.91m", "2.4GHz"
    static const QRegularExpression phone(QStringLiteral("\\+\\d[\\d ()-]{5,}\\d"));  // an address too
    QStringList found;
    const QString withoutPhones = QString(text).remove(phone);
    for (auto it = run.globalMatch(withoutPhones); it.hasNext();) {
        const QString part = it.next().captured().remove(QRegularExpression(QStringLiteral("^[.:/+#-]+|[.:/+#-]+$")));
        if (!part.contains(digit) || kept.match(part).hasMatch()) continue;
        if (const QRegularExpressionMatch number = withUnit.match(part); number.hasMatch()) found.append(number.captured(1));
        else if (!part.contains(letter)) found.append(part);
    }
    return found;
}

// The texts below `root` a user reads as written in the app's language: every visible label, button,
// cut-to-fit line and field hint, but for the technical values of the device information (addresses,
// versions, the device's clock: left to right in every language) and for texts wholly in Latin
// letters, which are English or a name from outside in every language and keep their own digits.
QStringList languageTexts(QWidget* root) {
    static const QRegularExpression latinLetter(QStringLiteral("[A-Za-z]"));
    static const QRegularExpression otherLetter(QStringLiteral("[^\\P{L}A-Za-z]"));
    QStringList texts;
    for (const QString& text : shownTexts(root)) {
        if (text.contains(latinLetter) && !text.contains(otherLetter)) continue;
        texts.append(text);
    }
    for (QWidget* value : root->findChildren<QWidget*>(QStringLiteral("infoRowValue")))
        if (auto* line = qobject_cast<ElidedLabel*>(value)) texts.removeAll(line->text());
    return texts;
}

class ScreenWalk : public DemoWorld {
protected:
    // The demo signed in, with the stores the home pages read as start-up registers them after the
    // sign-in, and a location the user made (so that the drawer offers its locations section and
    // sort menu); the living room module the walk opens its screens for.
    ModuleVM signInWithTheHomesStores() {
        PreferenceContainer& defaults = *PreferenceStore::I().opened(PreferenceStore::kDefault);
        Registry::put(std::make_unique<AppStateDao>(defaults));
        Registry::put(std::make_unique<DashboardPrefsDao>(defaults));
        Registry::put(std::make_unique<HomeLocationsPrefsDao>(defaults, &Auth::registeredUserId));
        Registry::put(std::make_unique<NotificationInboxDao>(IDb::I()));
        signInDemo();
        HomeModules::setModules(runTask(HomeModuleListService::calcModuleVms(), 10s));
        const HomeLocationsPrefs places = HomeLocationsPrefsDao::I().get();
        runTask(HomeLocationsPrefsDao::I().set(places.upsertLocation(HomeLocation(QStringLiteral("loc-1"), QStringLiteral("Home"), 0, HomeLocationsPrefs::nowMs(), 0))), 10s);
        ModuleVM module;
        for (const ModuleVM& vm : HomeModules::modules())
            if (vm.mid == kLivingRoom) module = vm;
        return module;
    }

    // The shell in a window. The first start without a language: the shell opens the language page
    // over its home by itself; `language` and Confirm, pressed, store the language and close it.
    MyApp* startShell(const QString& language) {
        auto* app = new MyApp;
        window_ = shownWindow(app, 1280, 800);
        QCoreApplication::processEvents();
        [&] {
            ASSERT_TRUE(waitUntil([&] { return app->currentPage()->objectName() == ScreenRoutes::kLanguageInitV; }, 2s));
            auto* page = qobject_cast<LanguageInitV*>(app->currentPage());
            ASSERT_TRUE(page);
            QWidget* card = page->findChild<QWidget*>(QStringLiteral("language-") + language);
            ASSERT_TRUE(card);
            QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());
            QTest::mouseClick(page->confirmButton(), Qt::LeftButton, {}, page->confirmButton()->rect().center());
            ASSERT_TRUE(waitUntil([&] { return app->pageCount() == 1; }, 2s));
            EXPECT_EQ(Registry::find<ThemeController>().locale(), std::optional<QString>(language));
        }();
        return app;
    }

    // Opens every screen of the table that has an opener, as its opener does, checks that it is on
    // top, hands it to `onTop` and goes back to the page it was opened from.
    void walk(MyApp* app, const ModuleVM& module, const std::function<void(const Opener&)>& onTop) {
        for (const Opener& row : openers()) {
            if (!row.open) continue;
            SCOPED_TRACE(row.screen.toStdString());
            ExpectUnopenable unopenable;
            const int before = app->pageCount();
            row.open(module, app);
            waitUntil([&] { return app->pageCount() > before; }, 2s);
            EXPECT_TRUE(unopenable.messages.isEmpty()) << unopenable.messages.join(QStringLiteral("; ")).toStdString();
            // One page more, or the pages a user passes through on the way as well.
            ASSERT_GT(app->pageCount(), before);
            waitUntil([&] { return app->currentPage()->objectName() == row.screen; }, 2s);
            EXPECT_EQ(app->currentPage()->objectName(), row.screen);
            if (app->currentPage()->objectName() == row.screen) onTop(row);
            while (app->pageCount() > before) app->pop();
            settle(20ms);
        }
    }

    // The hub's reset ends the LAN scan the workspace started, whose multicast lookups wait on this
    // world's clock.
    void TearDown() override {
        window_.reset();
        runTask(WsHub::I().reset(), 10s);
        settle(200ms);
        DemoWorld::TearDown();
    }

    std::unique_ptr<QWidget> window_;
};

TEST_F(ScreenWalk, EveryRegisteredScreenOpensThroughTheNavigatorWithWhatItsOpenerHands) {
    const ModuleVM module = signInWithTheHomesStores();
    ASSERT_EQ(module.mid, kLivingRoom);
    MyApp* app = startShell(QStringLiteral("en"));
    ASSERT_FALSE(HasFatalFailure());
    QStringList reached{ScreenRoutes::kLanguageInitV + QStringLiteral(" <- the shell's first start without a language")};

    const QList<Opener> table = openers();
    QSet<QString> inTable;
    for (const Opener& row : table) inTable.insert(row.screen);
    QStringList unlisted;
    for (const QString& name : ScreenRoutes::registeredNames())
        if (!inTable.contains(name)) unlisted.append(name);
    EXPECT_TRUE(unlisted.isEmpty()) << "registered screens without an opener: " << unlisted.join(QStringLiteral(", ")).toStdString();

    // The demo sign-in lands on the workspace.
    EXPECT_EQ(app->homeScreen(), ScreenRoutes::kDeviceWorkspaceV);
    EXPECT_EQ(app->currentPage()->objectName(), ScreenRoutes::kDeviceWorkspaceV);
    reached.append(ScreenRoutes::kDeviceWorkspaceV + QStringLiteral(" <- the first page after the demo sign-in"));
    walk(app, module, [&](const Opener& row) {
        if (row.builtWith) row.builtWith(app->currentPage(), module);
        reached.append(row.screen + QStringLiteral(" <- ") + QString::fromLatin1(row.takenFrom));
    });
    std::printf("screens reached:\n  %s\n", reached.join(QStringLiteral("\n  ")).toLocal8Bit().constData());
}

TEST(ScreenWalkDigits, OnlyCodesVersionsAndAddressesKeepLatinDigits) {
    struct Case {
        const char* text;
        QStringList numbers;
    };
    const Case cases[] = {
        {"۲۲٫۸° · ۴۵٪", {}},
        {"DEMO-TZ5-001 · 4.105+600 · 192.168.4.1 · AA:0B:11:22:33:44", {}},
        {"Wi‑Fi 2.4GHz", {"2.4"}},
        {"0.91m", {"0.91"}},
        {"22.8°", {"22.8"}},
        {"۶۴٪ 45.0%", {"45.0"}},
        {"1923.0 L", {"1923.0"}},
        {"(12)", {"12"}},
        {"تماس با +1 555 123 4567", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(latinNumbers(QString::fromUtf8(c.text)), c.numbers) << c.text;
}

// Every screen of the walk, in Persian and then in Arabic, writes its numbers in the language's
// digits: no visible text of the page on top (or of a dialog or sheet over it) has a Latin number
// that is not part of a code, a version or an address.
TEST_F(ScreenWalk, PersianAndArabicScreensWriteEveryNumberInTheirDigits) {
    const ModuleVM module = signInWithTheHomesStores();
    ASSERT_EQ(module.mid, kLivingRoom);
    MyApp* app = startShell(QStringLiteral("fa"));
    ASSERT_FALSE(HasFatalFailure());
    for (const QString& language : {QStringLiteral("fa"), QStringLiteral("ar")}) {
        SCOPED_TRACE(language.toStdString());
        if (language != QStringLiteral("fa")) {
            runTask(Registry::find<ThemeController>().setLocale(language), 10s);
            settle(100ms);
        }
        QStringList faults;
        const auto look = [&](const QString& screen) {
            settle(50ms);
            for (const QString& text : languageTexts(window_.get())) {
                const QStringList numbers = latinNumbers(text);
                if (!numbers.isEmpty()) faults.append(screen + QStringLiteral(": \"") + text + QStringLiteral("\""));
            }
        };
        look(app->currentPage()->objectName());
        walk(app, module, [&](const Opener& row) { look(row.screen); });
        // The classic home as a dashboard, with its folded module list open: its tiles and cards.
        runTask(PreferenceStore::I().opened(PreferenceStore::kDefault)->write(QStringLiteral("app_state"),
                                                                           Json::object({{"home_ui_mode", "dashboardPreview"}})),
                10s);
        runTask(DeviceWorkspaceSwitch::I().setEnabled(false), 10s);
        waitUntil([&] { return app->homeScreen() == ScreenRoutes::kHomeView && app->pageCount() == 1; }, 5s);
        if (auto* home = qobject_cast<HomeView*>(app->currentPage())) {
            waitUntil([&] { return home->dashboard() != nullptr; }, 5s);
            look(QStringLiteral("HomeView (dashboard)"));
            if (auto* classic = home->findChild<QToolButton*>(QStringLiteral("dashboardClassicToggle"))) classic->setChecked(true);
            look(QStringLiteral("HomeView (dashboard and its module list)"));
        } else {
            ADD_FAILURE() << "the classic home did not open";
        }
        runTask(DeviceWorkspaceSwitch::I().setEnabled(true), 10s);
        waitUntil([&] { return app->homeScreen() == ScreenRoutes::kDeviceWorkspaceV && app->pageCount() == 1; }, 5s);
        faults.removeDuplicates();
        EXPECT_TRUE(faults.isEmpty()) << faults.size() << " texts with Latin numbers:\n  " << faults.join(QStringLiteral("\n  ")).toStdString();
    }
}

}  // namespace detail_screen_walk_test
