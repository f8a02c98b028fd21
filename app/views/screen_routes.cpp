/*
 * Turns a screen's name into a new page. Two tables hold the factories, one for screens that need
 * no arguments and one for those that take a RouteArgs, and three start screens are built
 * directly. Opening with arguments looks in the argument table first and falls back to the plain
 * build; every failure passes through unopenable, which reports it and gives the caller null. A
 * page that was built gets its route name as its object name, which screenName later reads back.
 * Alongside stand the lists of routed and unrouted screens.
 */
#include "views/screen_routes.h"

#include "acs/acs_routes.h"
#include "iftt/ift_routes.h"
#include "schedule/sched_edit_link.h"
#include "schedule/views/sched_edit_v.h"
#include "schedule/views/sched_home_v.h"
#include "schedule/views/sched_output_edit_v.h"
#include "services/home_modules.h"
#include "utils/app_notice.h"
#include "utils/log_a.h"
#include "views/device_details/module_routes.h"
#include "views/devices/devices_v.h"
#include "views/events/events_v.h"
#include "views/home/home_view.h"
#include "views/ir/ir_preset_link.h"
#include "views/ir/ir_remotes_v.h"
#include "views/locations/home_location_manual_order_v.h"
#include "views/locations/home_locations_v.h"
#include "views/lora/lora_routes.h"
#include "views/notification/notifications_v.h"
#include "views/page_link.h"
#include "views/route_args.h"
#include "views/security_system/security_routes.h"
#include "views/settings/account_settings_v.h"
#include "views/settings/language_init_v.h"
#include "views/settings/settings_v.h"
#include "views/sharing/device_invites_v.h"
#include "views/sharing/share_with_v.h"
#include "views/sign_in/login_get_phone_v.h"
#include "views/support/support_routes.h"
#include "views/workspace/device_workspace_v.h"

#include <QCoreApplication>
#include <QHash>

#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>
#include <utility>

namespace detail_screen_routes {

// The table is made on the first call, so registerScreen can be used at any time, even before the
// first page is built. It is handed out by reference: registerScreen and both build functions work
// on the same table. The support hub is here, not in the argument table, because it is built with
// an empty RouteArgs.
QHash<QString, ScreenRoutes::Factory>& factories() {
    // The screens the side drawer and the settings open.
    static QHash<QString, ScreenRoutes::Factory> registered = {
        {ScreenRoutes::kHomeLocationsV, [] { return new HomeLocationsV; }},
        {ScreenRoutes::kSettingsV, [] { return new SettingsV; }},
        {ScreenRoutes::kLanguageInitV, [] { return new LanguageInitV; }},
        {ScreenRoutes::kAccountSettingsV, [] { return new AccountSettingsV; }},
        {ScreenRoutes::kSupportHubV, [] { return SupportRoutes::build(ScreenRoutes::kSupportHubV, RouteArgs{}); }},
        // The inbox and the device invites (the home's bell and invites card, the drawer, a tap).
        {ScreenRoutes::kNotificationsV, [] { return new NotificationsV; }},
        {ScreenRoutes::kDeviceInvitesV, [] { return new DeviceInvitesV; }},
    };
    return registered;
}

// The factories that read a RouteArgs. One returns null when a part it needs is absent, and build
// reports that, so factories need no error handling of their own. Where a group's build function
// serves several names, the lambda passes on the name it is registered under; the key and the name
// passed must stay the same, or a route would open another screen.
QHash<QString, ScreenRoutes::ArgsFactory>& argsFactories() {
    static QHash<QString, ScreenRoutes::ArgsFactory> registered = {
        // The scope's id and label; its modules are the app-wide list, which the drawer rebuilds from
        // the store just before it opens the editor.
        {ScreenRoutes::kHomeLocationManualOrderV,
         [](const RouteArgs& args) -> QWidget* {
             // Only the scope travels in the arguments. The modules are read when the page is
             // built, so the list must be up to date before the route is opened.
             const HomeLocationManualOrderArgs given = HomeLocationManualOrderArgs::fromRoute(args);
             return new HomeLocationManualOrderV(given.scopeId, given.label, HomeModules::modules());
         }},
        // A module's schedules.
        {ModuleRoutes::kSchedHomeV, [](const RouteArgs& args) -> QWidget* { return args.module ? new SchedHomeV(*args.module) : nullptr; }},
        // The schedule editor and its output step editor, with what the list (or the editor) hands
        // them.
        {SchedEditLink::kSchedEditV, [](const RouteArgs& args) { return SchedEditV::fromRoute(args); }},
        {SchedOutputEditV::kName, [](const RouteArgs& args) { return SchedOutputEditV::fromRoute(args); }},
        {ModuleRoutes::kACsV, [](const RouteArgs& args) { return AcsRoutes::build(ModuleRoutes::kACsV, args); }},
        {AcsRoutes::kACEditV, [](const RouteArgs& args) { return AcsRoutes::build(AcsRoutes::kACEditV, args); }},
        // The device list; while the workspace is the home it opens a module there, else the module's page.
        {ScreenRoutes::kDevicesV,
         [](const RouteArgs& args) -> QWidget* {
             // Without openInWorkspace the view is built with no callback. With it, a picked
             // module's id goes to DeviceWorkspaceV::openDevice.
             if (!DevicesArgs::fromRoute(args).openInWorkspace) return new DevicesV;
             return new DevicesV([](QString mid) { return DeviceWorkspaceV::openDevice(std::move(mid)); });
         }},
        // A module's sharing, by module id.
        {ModuleRoutes::kShareWithV,
         [](const RouteArgs& args) -> QWidget* {
             // Arguments without a usable module id give no ModuleIdArgs, and the null returned
             // below becomes the "opened without what it needs" failure.
             const std::optional<ModuleIdArgs> given = ModuleIdArgs::fromRoute(args);
             return given ? new ShareWithV(given->mid) : nullptr;
         }},
        // A module's event history, by module id.
        {ModuleRoutes::kEventsV,
         [](const RouteArgs& args) -> QWidget* {
             // The same rule as for sharing: no module id, no page.
             const std::optional<ModuleIdArgs> given = ModuleIdArgs::fromRoute(args);
             return given ? new EventsV(given->mid) : nullptr;
         }},
        // A module's IR remotes.
        {ModuleRoutes::kIRRemotesV, [](const RouteArgs& args) -> QWidget* { return args.module ? new IRRemotesV(*args.module) : nullptr; }},
        // The IR code library: its brands, a brand's models and a model's codes.
        {ModuleRoutes::kIrPresetCatalogV, [](const RouteArgs& args) { return IrPresetRoutes::build(ModuleRoutes::kIrPresetCatalogV, args); }},
        {IrPresetRoutes::kIrPresetBrandV, [](const RouteArgs& args) { return IrPresetRoutes::build(IrPresetRoutes::kIrPresetBrandV, args); }},
        {IrPresetRoutes::kIrPresetModelV, [](const RouteArgs& args) { return IrPresetRoutes::build(IrPresetRoutes::kIrPresetModelV, args); }},
        {ModuleRoutes::kRFSensorsV, [](const RouteArgs& args) { return SecurityRoutes::build(ModuleRoutes::kRFSensorsV, args); }},
        {ModuleRoutes::kRFSensorEditV, [](const RouteArgs& args) { return SecurityRoutes::build(ModuleRoutes::kRFSensorEditV, args); }},
        {ModuleRoutes::kRFSignalsV, [](const RouteArgs& args) { return SecurityRoutes::build(ModuleRoutes::kRFSignalsV, args); }},
        {ModuleRoutes::kSSSettingsV, [](const RouteArgs& args) { return SecurityRoutes::build(ModuleRoutes::kSSSettingsV, args); }},
        // A ticket's conversation by ticket id; the new-request form with what its opener hands it.
        {SupportRoutes::kSupportTicketV, [](const RouteArgs& args) { return SupportRoutes::build(SupportRoutes::kSupportTicketV, args); }},
        {SupportRoutes::kNewSupportTicketV, [](const RouteArgs& args) { return SupportRoutes::build(SupportRoutes::kNewSupportTicketV, args); }},
        {ModuleRoutes::kLoRaV, [](const RouteArgs& args) { return LoRaRoutes::build(ModuleRoutes::kLoRaV, args); }},
        {ModuleRoutes::kLoRaLinkV, [](const RouteArgs& args) { return LoRaRoutes::build(ModuleRoutes::kLoRaLinkV, args); }},
        {ModuleRoutes::kLoRaRangeV, [](const RouteArgs& args) { return LoRaRoutes::build(ModuleRoutes::kLoRaRangeV, args); }},
    };
    // The rule screens: the list, its editor, the action chooser and the action editors.
    static const bool rules = [] {
        // Runs once, during the first call and before the table is returned, so the first lookup
        // already finds the rule screens. Later calls skip it, so a factory put in by
        // registerScreen is not overwritten again. The lambda copies the name, because the loop's
        // reference ends with the loop while the factory stays in the table. insert replaces an
        // entry of the same name, so a rule screen named like a route above would take its place.
        for (const QString& name : IftRoutes::names())
            registered.insert(name, [name](const RouteArgs& args) { return IftRoutes::build(name, args); });
        return true;
    }();
    (void)rules;
    return registered;
}

}  // namespace detail_screen_routes

namespace detail_screen_routes {

// Empty until installFailureHook sets it, so it must be tested before it is called. A
// function-local static keeps it usable whatever the order in which static objects are made.
ScreenRoutes::FailureHook& failureHook() {
    static ScreenRoutes::FailureHook hook;
    return hook;
}

// The single way out for a failed opening: logs the reason, shows the user a general notice, then
// tells the hook if one is set. It returns null in every case, so the build functions can return
// its result directly, and their callers must be ready for null.
QWidget* unopenable(const QString& name, const QString& why) {
    // The two-argument arg() fills both places in one pass, so a name that itself holds "%2" is
    // not filled in a second time. This text goes to the log and the hook; the user sees only the
    // translated notice.
    const QString message = QStringLiteral("Screen %1 could not be opened: %2").arg(name, why);
    LogA::e(message);
    AppNotice::error(QCoreApplication::translate("ScreenRoutes", "This page could not be opened"));
    if (failureHook()) failureHook()(message);
    return nullptr;
}

}  // namespace detail_screen_routes

// insert replaces an earlier factory of the same name. As build looks in this table before its own
// three names, a factory registered as kHomeView would be used in place of HomeView.
void ScreenRoutes::registerScreen(const QString& name, Factory factory) { detail_screen_routes::factories().insert(name, std::move(factory)); }

// Looks in the plain table, then at the three start screens. A name known only to the argument
// table is a failure here, with its own reason, so the log tells a forgotten RouteArgs from a
// misspelt name. The new page has no parent yet: it belongs to the caller.
QWidget* ScreenRoutes::build(const QString& name) {
    QWidget* page = nullptr;
    // constFind does not detach the table, and comparing with constEnd from a second factories()
    // call is valid because both calls return the same hash.
    if (const auto found = detail_screen_routes::factories().constFind(name); found != detail_screen_routes::factories().constEnd())
        page = (*found)();
    else if (name == kLoginGetPhoneV)
        page = new LoginGetPhoneV;
    else if (name == kHomeView)
        page = new HomeView;
    else if (name == kDeviceWorkspaceV)
        page = new DeviceWorkspaceV;
    else if (detail_screen_routes::argsFactories().contains(name))
        return detail_screen_routes::unopenable(name, QStringLiteral("opened without its arguments"));
    else
        return detail_screen_routes::unopenable(name, QStringLiteral("no such screen"));
    // Reached with null when a registered factory itself returned null.
    if (!page) return detail_screen_routes::unopenable(name, QStringLiteral("its screen could not be built"));
    // Replaces an object name the page's constructor may have set, so that a page opened by route
    // is known by its route name.
    page->setObjectName(name);
    return page;
}

// As with the plain table, a second registration replaces the first. A name in both tables opens
// through this one when arguments are given, and through the plain one when they are not.
void ScreenRoutes::registerScreen(const QString& name, ArgsFactory factory) {
    detail_screen_routes::argsFactories().insert(name, std::move(factory));
}

// Opens a screen with arguments. The page is handed to PageLink before the null check, because an
// opener waiting under args.id must be told of a failure as well; moving the check up would leave
// it waiting.
QWidget* ScreenRoutes::build(const QString& name, const RouteArgs& args) {
    const auto found = detail_screen_routes::argsFactories().constFind(name);
    // A screen that needs no arguments can still be opened through this overload: the arguments
    // are dropped and the plain build decides, down to "no such screen" for an unknown name.
    if (found == detail_screen_routes::argsFactories().constEnd()) return build(name);
    QWidget* page = (*found)(args);
    // An opener awaiting the page under its key hears when it goes, or that none came.
    PageLink::follow(args.id, page);
    if (!page) return detail_screen_routes::unopenable(name, QStringLiteral("opened without what it needs"));
    page->setObjectName(name);
    return page;
}

// The names build can open, in no fixed order after the first three, as a QHash does not keep one.
// Sort them before comparing or showing them.
QStringList ScreenRoutes::registeredNames() {
    // These three are made inside build and stand in neither table as set up here. Another screen
    // added to build's own branches must be added to this line too.
    QStringList names = {kLoginGetPhoneV, kHomeView, kDeviceWorkspaceV};
    names += detail_screen_routes::factories().keys();
    // A name may be registered with and without arguments; the check keeps it from being listed a
    // second time.
    for (const QString& name : detail_screen_routes::argsFactories().keys())
        if (!names.contains(name)) names.append(name);
    return names;
}

// The pages, sheets and dialogs that code opens directly, so build knows nothing of them. The list
// is kept by hand: a renamed object or a moved source must be changed here as well. Names can
// repeat, as QELvoInstallGuideV and dashboardChoiceSheet do, so a caller that wants distinct names
// has to drop the repeats. They must be compared with case: editCard and EditCard are separate
// entries with different sources.
QList<ScreenRoutes::UnroutedScreen> ScreenRoutes::unroutedScreens() {
    const QString page = QStringLiteral("page"), sheet = QStringLiteral("sheet"), dialog = QStringLiteral("dialog");
    return {
        // The level sensor's installation: its guide (from the sensor's settings, and again from the
        // check), the check that replaces the guide, and the alignment help.
        {QStringLiteral("QELvoInstallGuideV"), page, QStringLiteral("views/qelvo/qelvo_install_guide_v.cpp")},
        {QStringLiteral("QELvoInstallGuideV"), page, QStringLiteral("views/qelvo/qelvo_install_guide_v.cpp")},
        {QStringLiteral("QELvoInstallV"), page, QStringLiteral("views/qelvo/qelvo_install_guide_v.cpp")},
        {QStringLiteral("QELvoAlignV"), page, QStringLiteral("views/qelvo/qelvo_install_guide_v.cpp")},
        {QStringLiteral("wlProblemsSheet"), sheet, QStringLiteral("views/qelvo/qelvo_install_v.cpp")},
        // The kit's dialogs, opened by many screens.
        {QStringLiteral("confirmationDialog"), dialog, QStringLiteral("dialogs/d_confirmation.cpp")},
        {QStringLiteral("infoDialog"), dialog, QStringLiteral("dialogs/d_confirmation.cpp")},
        {QStringLiteral("pickerDialog"), dialog, QStringLiteral("dialogs/d_picker.cpp")},
        {QStringLiteral("durationSheet"), sheet, QStringLiteral("dialogs/d_edit_duration.cpp")},
        {QStringLiteral("hourMinuteDialog"), dialog, QStringLiteral("dialogs/d_hour_minute.cpp")},
        {QStringLiteral("textDialog"), dialog, QStringLiteral("dialogs/d_edit_name2.cpp")},
        {QStringLiteral("editCard"), dialog, QStringLiteral("dialogs/d_edit_icon.cpp")},
        {QStringLiteral("specialModeDialog"), dialog, QStringLiteral("dialogs/d_special_mode.cpp")},
        {QStringLiteral("userNameDialog"), dialog, QStringLiteral("dialogs/d_user_name_prompt.cpp")},
        {QStringLiteral("updateNoticeSheet"), sheet, QStringLiteral("dialogs/update_notice_sheet.cpp")},
        // The sign-in's password and offline-mode questions.
        {QStringLiteral("passwordDialog"), dialog, QStringLiteral("views/sign_in/sign_in_parts.cpp")},
        {QStringLiteral("offlineModeDialog"), dialog, QStringLiteral("views/sign_in/sign_in_parts.cpp")},
        // The homes, the drawer and the settings.
        {QStringLiteral("workspace-picker"), sheet, QStringLiteral("views/workspace/workspace_picker.cpp")},
        {QStringLiteral("workspace-pending-review-sheet"), sheet, QStringLiteral("views/workspace/device_workspace_v.cpp")},
        {QStringLiteral("connectivitySheetCard"), sheet, QStringLiteral("views/home/components/connectivity_sheet.cpp")},
        {QStringLiteral("dashboardSectionsSheet"), sheet, QStringLiteral("views/dashboard/dashboard_sheets.cpp")},
        {QStringLiteral("dashboardAddItemSheet"), sheet, QStringLiteral("views/dashboard/dashboard_sheets.cpp")},
        {QStringLiteral("dashboardChoiceSheet"), sheet, QStringLiteral("views/dashboard/dashboard_sheets.cpp")},
        {QStringLiteral("dashboardChoiceSheet"), sheet, QStringLiteral("views/dashboard/dashboard_sheets.cpp")},
        {QStringLiteral("dashboardRoomNameDialog"), dialog, QStringLiteral("views/dashboard/dashboard_sheets.cpp")},
        {QStringLiteral("privacyOptionsSheet"), sheet, QStringLiteral("views/drawer/drawer_v.cpp")},
        {QStringLiteral("locationNameDialog"), dialog, QStringLiteral("views/locations/home_locations_shared.cpp")},
        {QStringLiteral("locationAssignmentSheet"), sheet, QStringLiteral("views/locations/home_location_assignment.cpp")},
        {QStringLiteral("locationModulesSheet"), sheet, QStringLiteral("views/locations/location_modules_sheet.cpp")},
        {QStringLiteral("theme-picker"), sheet, QStringLiteral("views/settings/settings_v.cpp")},
        {QStringLiteral("language-picker"), sheet, QStringLiteral("views/settings/settings_v.cpp")},
        {QStringLiteral("delete-account-dialog"), dialog, QStringLiteral("views/settings/d_delete_account.cpp")},
        // A module's screens.
        {QStringLiteral("localPasswordDialog"), dialog, QStringLiteral("views/device_details/local_password_dialog.cpp")},
        {QStringLiteral("itemNameDialog"), dialog, QStringLiteral("views/device_details/groups/editor_parts.cpp")},
        {QStringLiteral("events-filter-sheet"), sheet, QStringLiteral("views/events/events_filter_sheet.cpp")},
        {QStringLiteral("alert-rule-editor"), sheet, QStringLiteral("views/notification_settings/alert_rule_editor_sheet.cpp")},
        {QStringLiteral("simUserDialog"), dialog, QStringLiteral("views/settings/network/sim_users_v.cpp")},
        {QStringLiteral("SensorTypeDialog"), dialog, QStringLiteral("views/security_system/security_entry_sheets.cpp")},
        {QStringLiteral("SelectWiredInputDialog"), dialog, QStringLiteral("views/security_system/security_entry_sheets.cpp")},
        {QStringLiteral("EditCard"), dialog, QStringLiteral("views/security_system/rf_signals_v.cpp")},
        {QStringLiteral("codePickDialog"), dialog, QStringLiteral("views/rf/code_pick_dialog.cpp")},
        {QStringLiteral("irNameDialog"), dialog, QStringLiteral("views/ir/ir_name_dialog.cpp")},
        {QStringLiteral("irDetailsSheet"), sheet, QStringLiteral("views/ir/ir_remotes_v.cpp")},
        {QStringLiteral("seasonalAdjustDialog"), dialog, QStringLiteral("schedule/views/d_edit_seasonal_adjust.cpp")},
        {QStringLiteral("scheduleDateDialog"), dialog, QStringLiteral("schedule/views/schedule_date_picker.cpp")},
        // Support: the snapshot's choices and the conversation's emoji.
        {QStringLiteral("support-snapshot-dialog"), dialog, QStringLiteral("views/support/support_snapshot_dialog.cpp")},
        {QStringLiteral("support-emoji-picker"), sheet, QStringLiteral("views/support/support_conversation_components.cpp")},
    };
}

// Gives a widget's object name, which for a page made by build is its route name, and otherwise
// its class name. Null gives an empty string.
QString ScreenRoutes::screenName(const QWidget* widget) {
    if (!widget) return {};
    if (!widget->objectName().isEmpty()) return widget->objectName();
    // The widget's own class (not the nearest one with a meta-object), without its namespaces.
    int status = 0;
    // typeid on the dereferenced pointer gives the class the object really has, as QWidget is
    // polymorphic. className() alone would name the nearest base for a class without Q_OBJECT, so
    // it is kept for when demangling fails.
    char* demangled = abi::__cxa_demangle(typeid(*widget).name(), nullptr, nullptr, &status);
    const QString type = status == 0 && demangled ? QString::fromLatin1(demangled) : QString::fromLatin1(widget->metaObject()->className());
    // __cxa_demangle allocates its result with malloc, so it is released with free and not delete;
    // on failure the pointer is null, which free accepts. The text was copied into type before
    // this.
    std::free(demangled);
    // Keeps what follows the last colon: "views::HomeView" gives "HomeView". With no colon
    // lastIndexOf returns -1, so mid(0) keeps the whole name.
    return type.mid(type.lastIndexOf(QLatin1Char(':')) + 1);
}

// Returns the hook that was set before, so a caller can put it back when done. An empty hook turns
// the reporting off.
ScreenRoutes::FailureHook ScreenRoutes::installFailureHook(FailureHook hook) {
    return std::exchange(detail_screen_routes::failureHook(), std::move(hook));
}
