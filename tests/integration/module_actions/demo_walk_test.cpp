// A new user's first steps in demo mode: open a sample module's page, switch an output, run a scene
// and open the module's settings hub, all on the sample data and without the cloud.

#include "../demo/demo_world.h"
#include "page_host.h"
#include "picture_dir.h"
#include "shell_host.h"

#include "services/handlers.h"
#include "services/home_modules.h"
#include "views/device_details/module_details_v2.h"
#include "views/device_details/module_routes.h"
#include "views/device_details/module_settings_v.h"
#include "views/security_system/ss_settings_v.h"
#include "wids/w_custom_text_form_field.h"
#include "dialogs/d_confirmation.h"
#include "dialogs/modal_frame.h"
#include "views/events/events_v.h"
#include "views/device_details/module_info_v.h"
#include "views/settings/account_settings_v.h"
#include "views/sharing/share_with_v.h"
#include "utils/bidi_isolate.h"
#include "views/device_details/scenes/scenes_v.h"
#include "schedule/views/sched_home_v.h"
#include "iftt/iftt_home_v.h"
#include "acs/acs_v.h"
#include "l10n/app_localizations.h"
#include "theme/app_theme.h"
#include "views/home/home_location_labels.h"
#include "views/notification_settings/notification_settings_v2.h"
#include "wids/settings_section_card.h"
#include "views/home/components/device_card.h"
#include "views/home/components/scene_card.h"
#include "wids/app_card.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QLabel>
#include <QLocale>
#include <QTest>

namespace detail_demo_walk_test {

using namespace demo_world;

// The module of that id as the module list holds it.
std::optional<ModuleVM> listed(const QString& mid) {
    for (const ModuleVM& vm : HomeModules::modules())
        if (vm.mid == mid) return vm;
    return std::nullopt;
}

class DemoWalk : public DemoWorld {
protected:
    // The living-room sample module as the module list holds it ten minutes after the demo sign-in,
    // the list rebuilt since.
    std::optional<ModuleVM> livingTenMinutesOn() {
        signInDemo();
        clock_.advance(10min);
        if (!runTask(HomeModules::rebuild(), 10s)) return std::nullopt;
        return listed(kLivingRoom);
    }
};

TEST_F(DemoWalk, OpenAModuleSwitchAnOutputRunASceneOpenTheHub) {
    signInDemo();
    ASSERT_TRUE(runTask(HomeModules::rebuild(), 10s));
    const std::optional<ModuleVM> living = listed(kLivingRoom);
    ASSERT_TRUE(living);
    const qsizetype cloudBefore = cloudRequests();

    PageHost host(1000, 900);
    auto* page = host.hold(new ModuleDetailsV2(*living));
    EXPECT_EQ(page->scaffold()->appBar()->title(), living->name.value_or(QString()));

    // The first output tile switches the sample output in the store.
    const qint64 before = storedState(kLivingRoom)->douts.value_or(0);
    QList<DeviceCard*> tiles = page->findChildren<DeviceCard*>(QStringLiteral("outputTile"));
    ASSERT_FALSE(tiles.isEmpty());
    tiles.first()->tap();
    ASSERT_TRUE(waitUntil([&] { return storedState(kLivingRoom)->douts.value_or(0) != before; }));

    // A scene tap reaches the command road, which in demo mode answers with the demo notice.
    QList<WSceneCard*> scenes = page->findChildren<WSceneCard*>();
    ASSERT_FALSE(scenes.isEmpty());
    notices_.shown.clear();
    QTest::mouseClick(scenes.first()->card(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return !notices_.texts().isEmpty(); }));
    EXPECT_EQ(notices_.texts().value(0), QStringLiteral("Demo Mode - Changes cannot be saved"));

    // "Settings" opens the hub by name with the module; the hub draws its cards for it.
    QAbstractButton* settings = page->wideBar()->findChild<QAbstractButton*>();
    ASSERT_TRUE(settings);
    settings->click();
    ASSERT_EQ(host.openedNames(), QStringList{ModuleRoutes::kModuleSettingsV});
    auto* hub = host.hold(new ModuleSettingsV(*host.opened[0].args.module));
    EXPECT_GE(hub->cards().size(), 4);
    EXPECT_EQ(cloudRequests(), cloudBefore);
}

// What a tap on a hub row led to: the screen it opened, the dialog or the notice it showed.
QString outcome(PageHost& host, KeptNotices& notices, QWidget* row) {
    host.opened.clear();
    notices.shown.clear();
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(20, row->height() / 2));
    QString seen;
    waitUntil([&] {
        if (!host.opened.isEmpty()) seen = QStringLiteral("open ") + host.opened.first().name;
        else if (auto* info = host.dialog<InfoDialog>()) {
            QStringList texts;
            for (const QLabel* label : info->findChildren<QLabel*>())
                if (!label->text().isEmpty()) texts.append(label->text());
            seen = QStringLiteral("dialog ") + texts.join(' ');
        } else if (!notices.texts().isEmpty()) seen = QStringLiteral("notice ") + notices.texts().first();
        return !seen.isEmpty();
    }, 3s);
    while (ModalFrame::dismissTop(&host)) QCoreApplication::processEvents();
    return seen;
}

// Ten minutes after a demo sign-in, with the module list rebuilt since, the sample modules still read
// as reachable to every reader (the module list's items, the settings hub, the cloud presence), and
// no hub row answers with the unreachable notice: each opens its screen, and the rows whose screens
// need the module's verified local route (which a sample module never has) say so as they do for any
// module without one.
TEST_F(DemoWalk, TenMinutesOnTheSampleModulesStayReachableAndEveryHubRowAnswers) {
    const std::optional<ModuleVM> living = livingTenMinutesOn();
    ASSERT_TRUE(living);
    EXPECT_TRUE(living->isCloudConnected());
    EXPECT_TRUE(homeLocationModuleItem(*living).reachable);
    EXPECT_EQ(ModuleSettingsV::reachabilityOf(*living), DeviceReachability::remote);
    EXPECT_EQ(ModuleSettingsV::remotePresenceOf(*living), CloudPresence::connected);  // the device information's internet pill
    EXPECT_TRUE(living->isCloudAccessEnabled());

    PageHost host(1000, 900);
    auto* hub = host.hold(new ModuleSettingsV(*living));
    const QString local = QStringLiteral("dialog To change this setting, connect to the device local Wi‑Fi");
    const QMap<QString, QString> expected{
        {QStringLiteral("general"), QStringLiteral("notice Local connection required")},
        {QStringLiteral("network"), local},
        {QStringLiteral("inputs"), QStringLiteral("open ") + ModuleRoutes::kModuleDinsV},
        {QStringLiteral("notifications"), QStringLiteral("open ") + ModuleRoutes::kNotificationSettingsV2},
        {QStringLiteral("events"), QStringLiteral("open ") + ModuleRoutes::kEventsV},
        {QStringLiteral("internet"), local},
        {QStringLiteral("mqtt"), local},
        {QStringLiteral("local-password"), local},
        {QStringLiteral("sharing"), QStringLiteral("open ") + ModuleRoutes::kShareWithV},
        {QStringLiteral("zones"), local},
        {QStringLiteral("security"), QStringLiteral("open ") + ModuleRoutes::kSSSettingsV},
        {QStringLiteral("scenes"), QStringLiteral("open ") + ModuleRoutes::kScenesV},
        {QStringLiteral("controllers"), QStringLiteral("open ") + ModuleRoutes::kACsV},
        {QStringLiteral("sim-users"), local},
        {QStringLiteral("set-time"), local},
        {QStringLiteral("device-info"), QStringLiteral("open ") + ModuleRoutes::kModuleInfoV},
        {QStringLiteral("update"), local},
    };
    QStringList unexpected;
    for (const QString& key : hub->rowKeys()) {
        SettingsRow* row = hub->row(key);
        ASSERT_TRUE(row) << key.toStdString();
        const QString seen = outcome(host, notices_, row);
        EXPECT_FALSE(seen.contains(QStringLiteral("unreachable"))) << key.toStdString() << ": " << seen.toStdString();
        if (!expected.contains(key)) unexpected.append(key + QStringLiteral(": ") + seen);
        else EXPECT_EQ(seen, expected.value(key)) << key.toStdString();
    }
    EXPECT_TRUE(unexpected.isEmpty()) << unexpected.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(cloudRequests(), 0);
}

// The cloud-only screens of a sample module answer from the sample data, without a request: the alert
// rules of the notification settings, the credit line and the event history.
TEST_F(DemoWalk, TheSampleModulesCloudScreensShowTheSampleData) {
    const std::optional<ModuleVM> living = livingTenMinutesOn();
    ASSERT_TRUE(living);
    PageHost host(1000, 900);

    auto* notifications = host.hold(new NotificationSettingsV2(*living));
    ASSERT_TRUE(waitUntil([&] { return notifications->state()->cloudState() == NotificationSourceState::loaded; }, 5s))
        << int(notifications->state()->cloudState());
    ASSERT_TRUE(waitUntil([&] { return notifications->creditText().has_value(); }, 5s));
    EXPECT_TRUE(notifications->creditText()->contains(QStringLiteral("42,000"))) << notifications->creditText()->toStdString();
    EXPECT_EQ(notifications->state()->_cloudMethodIdsByType(QStringLiteral("SS_TRG")),
              (QSet<QString>{QStringLiteral("push"), QStringLiteral("sms"), QStringLiteral("call")}));
    // A change of a sample rule is answered as accepted.
    const Json set = runTask(RPC_Remote_Service::I().v1_notif_set(kLivingRoom, QStringLiteral("SS_ARM"), QStringLiteral("sms"), Json(true), std::nullopt), 5s);
    EXPECT_EQ(set, Json::object({{"params", true}}));

    auto* events = host.hold(new EventsV(kLivingRoom));
    ASSERT_TRUE(waitUntil([&] { return !events->state()->allEvents().isEmpty(); }, 5s));
    EXPECT_EQ(events->state()->allEvents().size(), 100);
    EXPECT_EQ(cloudRequests(), 0);
}

// An output save on a sample module shows everywhere before "Saved": the module list, a tile drawn
// afterwards, and the next save, which starts from the list as it is and so keeps the first change
// (an icon changed once was lost to a rename made next).
TEST_F(DemoWalk, AnOutputSaveShowsOnItsTileAndTheNextSaveKeepsIt) {
    signInDemo();
    ASSERT_TRUE(runTask(HomeModules::rebuild(), 10s));
    const std::optional<ModuleVM> before = listed(kLivingRoom);
    ASSERT_TRUE(before && before->douts && !before->douts->isEmpty());
    const ModuleDOut first = before->douts->first();
    ASSERT_NE(first.icon, std::optional<CIcon>(CIcon::fromInt(63)));

    DoutM1 iconOnly = first.record();
    iconOnly.ic = CIcon::fromInt(63);
    notices_.shown.clear();
    EXPECT_TRUE(runTask(Handlers::on_dout_save(*before, iconOnly), 10s));
    EXPECT_TRUE(notices_.texts().contains(QStringLiteral("Saved"))) << notices_.texts().join('|').toStdString();
    const std::optional<ModuleVM> afterIcon = listed(kLivingRoom);
    ASSERT_TRUE(afterIcon);
    EXPECT_EQ(afterIcon->douts->first().icon, std::optional<CIcon>(CIcon::fromInt(63)));

    // The editor opened again starts from the list as it is now.
    DoutM1 renamed = afterIcon->douts->first().record();
    renamed.n = QStringLiteral("Reading Lamp");
    EXPECT_TRUE(runTask(Handlers::on_dout_save(*afterIcon, renamed), 10s));
    const std::optional<ModuleVM> after = listed(kLivingRoom);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->douts->first().name, std::optional<QString>(QStringLiteral("Reading Lamp")));
    EXPECT_EQ(after->douts->first().icon, std::optional<CIcon>(CIcon::fromInt(63)));

    PageHost host(1000, 900);
    auto* page = host.hold(new ModuleDetailsV2(*after));
    const QList<DeviceCard*> tiles = page->findChildren<DeviceCard*>(QStringLiteral("outputTile"));
    ASSERT_FALSE(tiles.isEmpty());
    QStringList titles;
    for (const DeviceCard* tile : tiles) titles.append(tile->title());
    EXPECT_TRUE(titles.contains(QStringLiteral("Reading Lamp"))) << titles.join('|').toStdString();
    EXPECT_EQ(cloudRequests(), 0);
}

// The hub's Security settings row, pressed in the app's shell ten minutes after the demo sign-in,
// opens the settings filled from the sample module's stored configuration (not the page that says
// the information could not be read), and their save is accepted as the demo accepts it.
TEST_F(DemoWalk, TheHubsSecuritySettingsRowOpensTheSampleSettingsInTheShell) {
    const std::optional<ModuleVM> living = livingTenMinutesOn();
    ASSERT_TRUE(living);
    ShellHost shell(1000, 900);
    Navigator::pushNamed(ModuleRoutes::kModuleSettingsV, RouteArgs{*living, QString(), Json()});
    auto* hub = shell.onTop<ModuleSettingsV>();
    ASSERT_TRUE(hub);
    SettingsRow* row = hub->row(QStringLiteral("security"));
    ASSERT_TRUE(row);
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(20, row->height() / 2));
    auto* settings = shell.onTop<SSSettingsV>();
    ASSERT_TRUE(settings) << "on top: " << shell.top()->objectName().toStdString();
    EXPECT_EQ(settings->objectName(), ModuleRoutes::kSSSettingsV);
    EXPECT_EQ(settings->findChild<QWidget*>(QStringLiteral("settingsError")), nullptr);
    WCustomTextFormField* duration = settings->durationField();
    EXPECT_EQ(duration->lineEdit()->text(), QStringLiteral("120"));  // the sample's "ssc"."ad"
    // The demo's simulated module accepts the save and the settings close back onto the hub.
    QTest::mouseClick(settings->findChild<QWidget*>(QStringLiteral("settingsSave")), Qt::LeftButton);
    EXPECT_EQ(shell.onTop<ModuleSettingsV>(), hub);
    EXPECT_EQ(cloudRequests(), 0);
}

// In Persian the account screen writes the demo number with its plus sign before the digits, as it
// reads left to right (it once read "19998887766+").
TEST_F(DemoWalk, InPersianTheAccountsPhoneKeepsItsPlusSignFirst) {
    signInDemo();
    installAppLanguage(QStringLiteral("fa"));
    PageHost host(900, 700);
    host.setLayoutDirection(Qt::RightToLeft);
    auto* page = host.hold(new AccountSettingsV);
    const QLabel* phone = page->findChild<QLabel*>(QStringLiteral("account-phone"));
    ASSERT_TRUE(phone);
    EXPECT_EQ(phone->text(), ltrIsolate(QStringLiteral("+19998887766")));
    installAppLanguage(QStringLiteral("en"));
}

// Pictures for people to look at: ten minutes after the demo sign-in, the living-room module's
// settings hub, notification settings, event history, sharing, device information, module page,
// schedules, rules, scenes and controllers, in English and Persian, light and dark, 1280 and 480 px
// wide.
TEST_F(DemoWalk, PicturesOfTheSampleModulesScreensTenMinutesOn) {
    const std::optional<ModuleVM> living = livingTenMinutesOn();
    ASSERT_TRUE(living);
    for (const char* code : {"en", "fa"}) {
        const QString language = QString::fromLatin1(code);
        installAppLanguage(language);
        QLocale::setDefault(QLocale(language));  // as the app's language change does
        for (const ThemeMode theme : {ThemeMode::light, ThemeMode::dark}) {
            AppTheme::apply(theme);
            for (const int width : {1280, 480}) {
                const QString tag = QStringLiteral("%1-%2-%3").arg(language, theme == ThemeMode::dark ? "dark" : "light").arg(width);
                // Each picture shows its page and the page's title drawn.
                const auto save = [&](QWidget& host, const QString& screen, const QWidget* page) {
                    settle(50ms);
                    EXPECT_TRUE(savePicture(host, QStringLiteral("demo-") + screen + QLatin1Char('-') + tag, {page, pageTitle(page)}));
                };
                {
                    PageHost host(width, 720);
                    auto* page = host.hold(new ModuleSettingsV(*living));
                    save(host, QStringLiteral("hub"), page);
                }
                {
                    PageHost host(width, 720);
                    auto* page = host.hold(new NotificationSettingsV2(*living));
                    EXPECT_TRUE(waitUntil([&] { return page->state()->cloudState() == NotificationSourceState::loaded && page->creditText(); }, 5s));
                    save(host, QStringLiteral("notifications"), page);
                }
                {
                    PageHost host(width, 720);
                    auto* page = host.hold(new EventsV(kLivingRoom));
                    EXPECT_TRUE(waitUntil([&] { return !page->state()->allEvents().isEmpty(); }, 5s));
                    save(host, QStringLiteral("events"), page);
                }
                // The screens whose first read has no signal to wait for: the read is answered at once
                // (the store, or the demo answer of the command road), so a short settle shows it.
                const QList<std::pair<QString, std::function<QWidget*()>>> pages = {
                    {QStringLiteral("sharing"), [] { return new ShareWithV(kLivingRoom); }},
                    {QStringLiteral("device-info"), [&] { return new ModuleInfoV(*living); }},
                    {QStringLiteral("module-page"), [&] { return new ModuleDetailsV2(*living); }},
                    {QStringLiteral("schedules"), [&] { return new SchedHomeV(*living); }},
                    {QStringLiteral("rules"), [&] { return new IFTTHomeV(*living); }},
                    {QStringLiteral("scenes"), [&] { return new ScenesV(*living); }},
                    {QStringLiteral("controllers"), [&] { return new ACsV(*living); }},
                };
                for (const auto& [screen, build] : pages) {
                    PageHost host(width, 720);
                    QWidget* page = host.hold(build());
                    settle(300ms);
                    save(host, screen, page);
                }
            }
        }
    }
    installAppLanguage(QStringLiteral("en"));
    QLocale::setDefault(QLocale(QStringLiteral("en")));
    AppTheme::apply(ThemeMode::light);
}

}  // namespace detail_demo_walk_test
