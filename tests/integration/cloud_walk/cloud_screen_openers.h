#pragma once

// The openers of the screens a signed-in account meets against FakeCloud: the support desk's request
// form and conversation with the sheets over it, the invites waiting for the user, a member's SMS and
// call alerts, the account deletion, the "what's new" sheet after an upgrade, and the sign-in's own
// dialogs (offline mode, the second password, the name a new account is asked for). For each, what a
// user takes to reach it and how; the cloud walk opens each one in one world, and the cloud sweep
// opens each one and sweeps it. A screen given an opener here is walked and swept with no more code.

#include "sharing_world.h"

#include "close_sheets.h"
#include "daos/app_state_dao.h"
#include "daos/dashboard_prefs_dao.h"
#include "daos/data_dao.h"
#include "daos/state_dao.h"
#include "fake_cloud_notif.h"
#include "my_app.h"
#include "services/device_workspace_switch.h"
#include "services/home_module_list_service.h"
#include "services/home_modules.h"
#include "services/storage_service.h"
#include "services/update_notices.h"
#include "shell_host.h"
#include "unopenable.h"
#include "services/packet_router.h"
#include "views/notification_settings/member_paid_alerts_v.h"
#include "views/notification_settings/notification_settings_routes.h"
#include "views/notification_settings/notification_settings_v2.h"
#include "views/screen_routes.h"
#include "views/sign_in/login_get_phone_v.h"
#include "views/sign_in/phone_input.h"
#include "views/sign_in/pin_code_field.h"
#include "views/sign_in/pin_code_verification_v.h"
#include "views/support/support_hub_v.h"
#include "views/support/support_page_components.h"
#include "views/support/support_routes.h"
#include "views/support/support_ticket_v.h"
#include "views/device_details/module_settings_v.h"
#include "wids/settings_section_card.h"
#include "wids/app_card.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

namespace cloud_screen_openers {

using namespace sharing_world;

// The walk's account (A, "u-1", Sara) owns M-1, shared with two members, and M-4; B offers it M-2.
inline const QString kOther = QStringLiteral("M-4");
inline const QString kOffered = QStringLiteral("M-2");
inline const QString kTicket = QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3301");
// Numbers the phone-number library takes as valid: an account with a second password, and one
// without a name.
inline const QString kPasswordPhone = QStringLiteral("+989123456788");
inline constexpr int kPasswordCode = 135790;
inline const QString kSecondPassword = QStringLiteral("gol-e-sorkh");
inline const QString kNamelessPhone = QStringLiteral("+989123456787");
inline constexpr int kNamelessCode = 975310;

// One opener: the screen, what the user takes to reach it, how it is opened from the shell's home,
// and what puts the shell back as it was after it (none: closing it is enough).
struct CloudOpener {
    QString screen;
    const char* takenFrom;
    std::function<void(MyApp* shell)> open;
    std::function<void(MyApp* shell)> close = {};
};

inline QString topScreenName(MyApp* shell) { return ScreenRoutes::screenName(ShellHost::topScreenOf(shell)); }

// The shown, enabled widget named `name` anywhere in the shell's window, once it comes; null when none.
inline QWidget* shownNamed(MyApp* shell, const QString& name) {
    QWidget* found = nullptr;
    waitUntil(
        [&] {
            for (QWidget* candidate : shell->window()->findChildren<QWidget*>(name))
                if (candidate->isVisible() && candidate->isEnabled()) found = candidate;
            return found != nullptr;
        },
        10s);
    return found;
}
// Taps what `name` names, as a user does (a card on the surface it takes taps on).
inline void tap(MyApp* shell, const QString& name) {
    QWidget* found = shownNamed(shell, name);
    ASSERT_NE(found, nullptr) << "nothing shown and enabled named " << name.toStdString();
    if (auto* surface = found->findChild<AppCard*>()) found = surface;
    QTest::mouseClick(found, Qt::LeftButton, {}, QPoint(qMin(20, found->width() / 2), found->height() / 2));
}
inline void tapWidget(QWidget* widget) {
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(qMin(20, widget->width() / 2), widget->height() / 2));
}
// Taps what `name` names until `screen` stands on top (at most three taps): a page that draws its
// rows again as what it waits for arrives may take the first tap on a row it is replacing.
inline void tapUntil(MyApp* shell, const QString& name, const QString& screen) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        tap(shell, name);
        if (waitUntil([&] { return ScreenRoutes::screenName(ShellHost::topScreenOf(shell)) == screen; }, 3s)) return;
    }
}

// The page of type Page once it stands on top of the shell; null when it never comes.
template <typename Page>
Page* pageOnTop(MyApp* shell, std::function<bool(Page*)> ready = {}) {
    Page* page = nullptr;
    waitUntil([&] { return (page = qobject_cast<Page*>(shell->currentPage())) && (!ready || ready(page)); }, 10s);
    return page;
}
// Types `text` key by key, as a user does.
inline void typeText(QLineEdit* field, const QString& text) {
    field->setFocus();
    for (const QChar c : text) QTest::keyClick(field, c.toLatin1());
}

// The side drawer's row `row`, from the workspace's menu button.
inline void drawerRow(MyApp* shell, const QString& row) {
    for (QWidget* menu : shell->window()->findChildren<QWidget*>(QStringLiteral("workspace-menu-button")))
        if (menu->isVisible()) QTest::mouseClick(menu, Qt::LeftButton, {}, menu->rect().center());
    tap(shell, row);
}
// The home chosen: the workspace (true) or the classic home.
inline void chooseWorkspace(MyApp* shell, bool workspace) {
    runTask(DeviceWorkspaceSwitch::I().setEnabled(workspace), 10s);
    const QString home = workspace ? ScreenRoutes::kDeviceWorkspaceV : ScreenRoutes::kHomeView;
    waitUntil([&] { return shell->homeScreen() == home && shell->pageCount() == 1 && shell->currentPage()->objectName() == home; }, 5s);
}

// The support hub, from the drawer's Contact support, once its requests are listed.
inline SupportHubV* supportHub(MyApp* shell) {
    drawerRow(shell, QStringLiteral("drawer-support"));
    return pageOnTop<SupportHubV>(shell, [](SupportHubV* hub) { return !hub->isLoading() && !hub->ticketCards().isEmpty(); });
}
// The conversation of the desk's request, from its card on the hub.
inline void conversation(MyApp* shell) {
    SupportHubV* hub = supportHub(shell);
    ASSERT_NE(hub, nullptr) << "the support hub did not list its request";
    tapWidget(static_cast<SupportTicketCard*>(hub->ticketCards()[0])->card());
}

// The sign-in screens of a signed-out app: the walk's account signed out, as the drawer's Log out does.
inline LoginGetPhoneV* signedOut(MyApp* shell) {
    runTask(Auth::I().signOut(), 10s);
    return pageOnTop<LoginGetPhoneV>(shell);
}

// The walk's account signed out, then `phone` and its SMS code typed and confirmed on the sign-in
// screens, as a user signs in.
inline void signInOnScreen(MyApp* shell, const QString& phone, int code) {
    LoginGetPhoneV* screen = signedOut(shell);
    ASSERT_NE(screen, nullptr) << "no phone screen";
    typeText(screen->phoneInput()->field(), phone);
    tap(shell, QStringLiteral("phoneConfirm"));
    auto* page = pageOnTop<PinCodeVerificationV>(shell);
    ASSERT_NE(page, nullptr) << "no code page";
    page->codeField()->edit()->clear();
    typeText(page->codeField()->edit(), QString::number(code));
    tap(shell, QStringLiteral("codeConfirm"));
}

// The openers, each from the workspace of the signed-in account (the classic home where it says so).
// The sign-in's dialogs come last: their closing signs the walk's account in again.
inline QList<CloudOpener> cloudOpeners(std::function<void()> signInAgain, std::function<void()> cloudReportsOnline) {
    const auto backToWorkspace = [](MyApp* shell) { chooseWorkspace(shell, true); };
    const auto again = [signInAgain](MyApp* shell) {
        closeSheets(shell->window(), [] { QTest::qWait(20); });
        signInAgain();
        waitUntil([&] { return shell->homeScreen() == ScreenRoutes::kDeviceWorkspaceV && shell->pageCount() == 1; }, 10s);
    };
    return {
        {ScreenRoutes::kDeviceInvitesV, "the classic home's invites card (pressed); the inbox's invite item; a notification tap",
         [](MyApp* shell) {
             chooseWorkspace(shell, false);
             tap(shell, QStringLiteral("deviceInvitesCard"));
         },
         backToWorkspace},
        {SupportRoutes::kNewSupportTicketV, "drawer, Contact support, Ask for help (pressed)",
         [](MyApp* shell) {
             SupportHubV* hub = supportHub(shell);
             ASSERT_NE(hub, nullptr) << "the support hub did not load";
             tapWidget(hub->actionCard());
         }},
        {SupportRoutes::kSupportTicketV, "drawer, Contact support, a request's card (pressed); an inbox item; a notification tap", conversation},
        {QStringLiteral("support-emoji-picker"), "a support conversation, the emoji button (pressed)",
         [](MyApp* shell) {
             conversation(shell);
             tap(shell, QStringLiteral("support-emoji-picker-button"));
         }},
        {QStringLiteral("support-snapshot-dialog"), "a support conversation, Send updated diagnostics (pressed)",
         [](MyApp* shell) {
             conversation(shell);
             pageOnTop<SupportTicketV>(shell, [](SupportTicketV* page) { return page->detail().has_value() && !page->isBusy(); });
             tapUntil(shell, QStringLiteral("support-snapshot-button"), QStringLiteral("support-snapshot-dialog"));
         }},
        {MemberPaidAlertsV::kName, "workspace device card, Settings, Notifications, a member's row (pressed)",
         [cloudReportsOnline](MyApp* shell) {
             cloudReportsOnline();  // the module online: its settings rows open
             // The settings as the device card opens them, once they show the module reachable (the
             // card's module may be the one from before the cloud's word: back, and in again).
             for (int attempt = 0; attempt < 3; ++attempt) {
                 tap(shell, QStringLiteral("workspace-device-settings"));
                 auto* hub = pageOnTop<ModuleSettingsV>(shell);
                 ASSERT_NE(hub, nullptr) << "no device settings";
                 if (hub->row(QStringLiteral("notifications")) && !hub->row(QStringLiteral("notifications"))->isLocked()) break;
                 shell->pop();
                 QTest::qWait(300);
             }
             tapUntil(shell, QStringLiteral("settings-row-notifications"), ModuleRoutes::kNotificationSettingsV2);
             auto* page = pageOnTop<NotificationSettingsV2>(shell, [](NotificationSettingsV2* p) { return !p->memberRowWidgets().isEmpty(); });
             ASSERT_NE(page, nullptr) << "no member rows on the notification settings";
             QWidget* row = page->memberRowWidgets()[0];
             QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
         }},
        {QStringLiteral("delete-account-dialog"), "drawer, Settings, Account, Delete account (pressed)",
         [](MyApp* shell) {
             drawerRow(shell, QStringLiteral("drawer-settings"));
             tap(shell, QStringLiteral("settings-account"));
             tap(shell, QStringLiteral("account-danger-zone"));  // the danger zone unfolded
             tap(shell, QStringLiteral("delete-account-button"));
         }},
        {QStringLiteral("updateNoticeSheet"), "the workspace's first frame after an upgrade from an earlier build",
         [](MyApp* shell) {
             // The installation was upgraded: an earlier build's version stored, no notice seen yet.
             PreferenceContainer* box = PreferenceStore::I().opened(PreferenceStore::kDefault);
             runTask(box->write(UpdateNotices::kVersionKey, Json("1.9.0+2100")), 2s);
             runTask(box->remove(UpdateNotices::kSeenKey), 2s);
             runTask(UpdateNotices::init(QStringLiteral("4.10.48+2219"), updateNotices()), 2s);
             // The workspace opened anew, as the app's next start opens it.
             chooseWorkspace(shell, false);
             chooseWorkspace(shell, true);
         }},
        {QStringLiteral("offlineModeDialog"), "the sign-in's phone screen, Offline mode (pressed)",
         [](MyApp* shell) {
             ASSERT_NE(signedOut(shell), nullptr);
             tap(shell, QStringLiteral("offlineMode"));
         },
         again},
        {QStringLiteral("passwordDialog"), "the sign-in, the SMS code of an account with a second password (confirmed)",
         [](MyApp* shell) { signInOnScreen(shell, kPasswordPhone, kPasswordCode); }, again},
        {QStringLiteral("userNameDialog"), "the sign-in of an account without a name (its first start)",
         [](MyApp* shell) { signInOnScreen(shell, kNamelessPhone, kNamelessCode); }, again},
    };
}

// `row`'s screen opened on the shell from its home; false when it does not come on top.
inline bool openOn(MyApp* shell, const CloudOpener& row) {
    row.open(shell);  // a step that fails says so (and the screen does not come)
    return waitUntil([&] { return topScreenName(shell) == row.screen; }, 10s);
}
// Every sheet and dialog closed, the pages above the home popped, and what the row changed put back.
inline void closeOn(MyApp* shell, const CloudOpener& row) {
    closeSheets(shell->window(), [] { QTest::qWait(20); });
    while (shell->pageCount() > 1) shell->pop();
    if (row.close) row.close(shell);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The world the openers work in: FakeCloud with its support desk open and one request on it, members,
// an invite and notification rules for the account's modules, the account services and the stores
// the home pages read, and the walk's account signed in with its two modules stored.
class CloudWalkWorld : public SharingWorld {
protected:
    void SetUp() override {
        SharingWorld::SetUp();
        // The home starts the hub: its LAN scan would wait on the FakeClock.
        auto storage = std::make_unique<StorageService>();
        runTask(storage->init(), 2s);
        runTask(storage->box(QStringLiteral("ws_hub")), 2s);
        runTask(storage->write(QStringLiteral("ws_hub"), QStringLiteral("mdns_enabled"), Json(false)), 2s);
        Registry::put(std::move(storage));
        PreferenceContainer& defaults = *PreferenceStore::I().opened(PreferenceStore::kDefault);
        Registry::put(std::make_unique<AppStateDao>(defaults));
        Registry::put(std::make_unique<DashboardPrefsDao>(defaults));
        NotificationSettingsRoutes::registerScreens();
        cloud_.auth().addAccount({kPasswordPhone, kPasswordCode, Json::object({{"_id", "u-pw"}, {"displayName", "Omid"}}), kSecondPassword});
        cloud_.auth().addAccount({kNamelessPhone, kNamelessCode, Json::object({{"_id", "u-nn"}}), std::nullopt});
        cloud_.support().open();
        cloud_.support().addTicket(FakeCloudSupport::sampleTicket(kTicket));
        // A's profile with its phone and without a second password, as the account deletion reads it.
        cloud_.auth().addAccount({kPhone, 123456, Json::object({{"_id", "u-1"}, {"displayName", "Sara"}, {"phone", kPhone.toStdString()}, {"hasPassword", false}}), std::nullopt});
        // M-1 shared with two members, one with an SMS alert; B offers M-2 to A.
        cloud_.sharing().addUser(QStringLiteral("m1"), QStringLiteral("+15550001557"), QStringLiteral("Ali"));
        cloud_.sharing().addModule({kMid, QStringLiteral("Pump house"), QStringLiteral("u-1"), 150000.0,
                                    {{QStringLiteral("m1"), QStringLiteral("+15550001557"), QStringLiteral("Ali")},
                                     {QStringLiteral("m2"), QStringLiteral("+15550001558"), std::nullopt}}});
        notif_.install(cloud_.rpc());
        notif_.members.insert(kMid, parseJson(R"([{"id":"m1","phone":"+15550001557","name":"Ali"},{"id":"m2","phone":"+15550001558"}])"));
        notif_.rules.insert(kMid, parseJson(R"([{"type":"SS_TRG","methods":["push"],"users":{"sms":["m1"],"call":[]}}])"));
        FakeCloudSharing::Member invited{QStringLiteral("u-1"), kPhone, QStringLiteral("Sara"), true, QStringLiteral("user"), QStringLiteral("inv-1")};
        cloud_.sharing().addModule({kOffered, QStringLiteral("Shed"), QStringLiteral("u-b"), {}, {invited}});
        runTask(ThemeController::to().setLocale(QStringLiteral("en")), 5s);
        startAccountServices();
    }

    void TearDown() override {
        if (Registry::tryFind<WsHub>()) runTask(WsHub::I().reset(), 10s);
        drain();
        HomeModules::setModules({});
        SharingWorld::TearDown();
    }

    // The walk's account signed in, its modules stored as the cloud's socket brings them and the
    // home's list computed.
    void signInWalkUser() {
        signIn();
        for (const auto& [mid, name] : {std::pair{kMid, "Pump house"}, std::pair{kOther, "Barn"}}) {
            runTask(DataDao::I().upsertConfig(Json::object({{"t", "config"}, {"mid", mid.toStdString()}, {"type", 20}, {"_c", 1}, {"nodeName", name},
                                                            {"v", "4.105+600"}, {"network", 2}, {"cf", 1 | 4 | 32 | 128 | 0x10000}}),
                                              ConfigTransport::remote),
                    10s);
            runTask(DataDao::I().set(Json::object({{"t", "douts"}, {"mid", mid.toStdString()}, {"_c", 1},
                                                   {"items", Json::array({Json::object({{"i", 0}, {"n", "Pump"}})})}})),
                    10s);
            runTask(PacketRouter::storeIncomingStateMap(Json::object({{"mid", mid.toStdString()}, {"douts", 0},
                                                                       {"uat", clock_.now().toIsoUtc().toStdString()}}),
                                                        false, mid),
                    10s);
            runTask(DataDao::I().upsertBStat(Json::object({{"t", "bstat"}, {"mid", mid.toStdString()}, {"online", true},
                                                           {"lastOnline", clock_.now().toIsoUtc().toStdString()},
                                                           {"observedAt", clock_.now().toIsoUtc().toStdString()}})),
                    10s);
        }
        HomeModules::setModules(runTask(HomeModuleListService::calcModuleVms(), 10s));
    }

    // The cloud's word that the account's modules are online, pushed on its socket once the hub has
    // connected it (the home starts the hub).
    void cloudReportsOnline() {
        waitUntil([] { return WsHub::I().status() == WSReconnectStatus::connected; }, 10s);
        Json statuses = Json::array();
        for (const QString& mid : {kMid, kOther}) statuses.push_back(Json::object({{"t", "bstat"}, {"mid", mid.toStdString()}, {"online", true}}));
        cloud_.userSocket().push(Json::object({{"method", "NotifyDatas"}, {"params", statuses}}));
        waitUntil([] {
            for (const ModuleVM& vm : HomeModules::modules())
                if (vm.mid == kMid) return ModuleSettingsV::reachabilityOf(vm) != DeviceReachability::unreachable;
            return false;
        }, 10s);
    }

    // The openers, their sign-in dialogs signing the walk's account in again when they close, the
    // member's alerts reached once the cloud reports the module online.
    QList<CloudOpener> openers() {
        return cloudOpeners([this] { signInWalkUser(); }, [this] { cloudReportsOnline(); });
    }

    FakeCloudNotif notif_;
};

}  // namespace cloud_screen_openers
