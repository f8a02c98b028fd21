// Pictures for people to look at: the notification settings with credit, cards and members, the rule
// editor of the alarm, and a member's paid alerts, in English and Persian, light and dark.

#include "notif_world.h"
#include "picture_dir.h"

#include "dialogs/modal_frame.h"
#include "l10n/app_localizations.h"
#include "page_host.h"
#include "theme/app_theme.h"
#include "views/notification_settings/alert_rule_card.h"
#include "views/notification_settings/alert_rule_editor_sheet.h"
#include "views/notification_settings/member_paid_alerts_v.h"
#include "views/notification_settings/notification_settings_v2.h"

namespace detail_notification_settings_grabs_test {

using namespace notif_world;

// Saves pictures of the notification settings, the alert rule editor and a member's paid alerts,
// once for each pairing of English and Persian with light and dark. The faked cloud replies are
// stored once, before the loops, and each pass opens new pages that read them under the language
// and theme just installed. A pass saves four pictures whose names end in a tag such as en-dark.
// Language and theme are shared by the whole process, so TearDown puts them back.
class NotificationSettingsGrabs : public NotifWorld {
protected:
    void TearDown() override {
        installAppLanguage(QStringLiteral("en"));
        AppTheme::apply(ThemeMode::light);
        drain();
        // Comes last, so that the base fixture's world is still in place while drain runs.
        NotifWorld::TearDown();
    }
    static void save(QWidget* window, const QString& name, const QList<const QWidget*>& shows) {
        settle(80ms);
        ASSERT_TRUE(savePicture(*window, name, shows));
    }
};

}  // namespace detail_notification_settings_grabs_test

using namespace detail_notification_settings_grabs_test;

TEST_F(NotificationSettingsGrabs, ScreenEditorAndMemberPageInEnglishAndPersianLightAndDark) {
    fakeModule();
    internet(true);
    notif_.rules.insert(kMid, parseJson(R"([{"type":"SS_TRG","methods":["push","sms"],"users":{"sms":["m1"],"call":["m1"]}},
                                           {"type":"SCH_RCV","methods":["push"]}])"));
    notif_.credit.insert(kMid, parseJson(R"({"credit": 12345.6, "history": [], "topUpUrl": "https://pay.example/top"})"));
    // The rule above picks m1 for SMS and call, so the member section shows one row with counts
    // and one without. m2 has no name and is listed by phone number.
    notif_.members.insert(kMid, parseJson(R"([{"id":"m1","phone":"+989121234567","name":"Ali"},{"id":"m2","phone":"+989127654321"}])"));
    for (const char* code : {"en", "fa"}) {
        const QString language = QString::fromLatin1(code);
        installAppLanguage(language);
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            AppTheme::apply(mode);
            const QString tag = QStringLiteral("%1-%2").arg(language, mode == ThemeMode::dark ? "dark" : "light");
            const Qt::LayoutDirection direction = language == QLatin1String("fa") ? Qt::RightToLeft : Qt::LeftToRight;
            {
                PageHost host(1000, 1100);
                host.setLayoutDirection(direction);
                auto* page = host.hold(new NotificationSettingsV2(moduleVm()));
                // The page loads its data asynchronously; a picture taken before the members
                // arrive would lack their section.
                ASSERT_TRUE(waitUntil([page] { return page->state()->members().has_value(); }));
                settle(200ms);  // the rows of the last redraw are shown on the next turns of the loop
                save(&host, QStringLiteral("notification-settings-") + tag, {page, pageTitle(page)});
                page->_showAlertRuleEditor(QStringLiteral("SS_TRG"));
                // The sheet is a dialog of the host, so both the wait and the picture look it up
                // there and not in the page.
                ASSERT_TRUE(waitUntil([&host] { return host.dialog<AlertRuleEditorSheet>() != nullptr; }));
                save(&host, QStringLiteral("notification-editor-") + tag, {host.dialog<AlertRuleEditorSheet>()});
                // The sheet is closed and the loop given a turn before the host leaves its scope.
                ModalFrame::dismissTop(&host);
                settle(20ms);
            }
            {
                PageHost host(700, 800);
                host.setLayoutDirection(direction);
                DeviceMemberM member;
                member.id = QStringLiteral("m1");
                member.phone = QStringLiteral("+989121234567");
                member.name = language == QLatin1String("fa") ? QStringLiteral("علی") : QStringLiteral("Ali");
                NotificationSettingsV2State titles(moduleVm());  // the events as the settings hand them over
                // No page owns this state, so the test fills the event types itself before it asks
                // for the visible ones.
                titles._initEventTypes();
                const QList<PaidAlertEvent> events = titles.paidAlertEvents(titles.visibleEventTypes());
                // The last argument holds the switches that start on, each as event type, bar and
                // method: here only SMS for SS_TRG.
                auto* screen = host.hold(new MemberPaidAlertsV(kMid, member, events, {"SS_TRG|sms"}));
                save(&host, QStringLiteral("notification-member-") + tag, {screen, pageTitle(screen)});
            }
            {
                // A member without a name: the phone number is the bar's title.
                PageHost host(700, 800);
                host.setLayoutDirection(direction);
                DeviceMemberM member;
                member.id = QStringLiteral("m2");
                member.phone = QStringLiteral("+19998887766");
                NotificationSettingsV2State titles(moduleVm());
                titles._initEventTypes();
                // The empty set means that no switch starts on.
                auto* screen = host.hold(new MemberPaidAlertsV(kMid, member, titles.paidAlertEvents(titles.visibleEventTypes()), {}));
                save(&host, QStringLiteral("notification-member-phone-") + tag, {screen, pageTitle(screen)});
            }
        }
    }
}
