// The notification settings screens: banners and card chips for each state of the two sources, the
// credit line, the member section, the rule editor sheet (rows, unavailable texts, the duration
// field, the keyboard), a member's paid alerts (locked while saving, undone on failure) and the
// legacy per-user switches (what they write, a malformed record, a changed account, the log).

#include "notif_world.h"

#include "kept_notices.h"
#include "page_host.h"
#include "services/auth.h"
#include "utils/app_notice.h"
#include "utils/bidi_isolate.h"
#include "l10n/app_localizations.h"
#include "utils/log_a.h"
#include "theme/app_theme.h"
#include "views/notification_settings/alert_rule_card.h"
#include "views/notification_settings/alert_rule_editor_sheet.h"
#include "views/notification_settings/member_paid_alerts_v.h"
#include "views/notification_settings/notification_settings_v.h"
#include "views/notification_settings/notification_settings_routes.h"
#include "views/notification_settings/notification_settings_v2.h"
#include "views/screen_routes.h"
#include "wids/app_button.h"
#include "wids/app_card.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"
#include "wids/elided_label.h"
#include "wids/w_toggle.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QLocale>
#include <QRegularExpression>
#include <QTest>

namespace detail_notification_settings_ui_test {

using namespace notif_world;

// What a page draws: each shown label's text with its colour, and each shown button's text.
QStringList drawn(QWidget* page) {
    QStringList shown;
    for (QWidget* widget : page->findChildren<QWidget*>()) {
        // Asks whether the widget would show if the page did, so only widgets hidden inside the
        // page are skipped, and a page whose window is not shown can still be compared.
        if (!widget->isVisibleTo(page)) continue;
        if (auto* label = qobject_cast<QLabel*>(widget); label && !label->text().isEmpty())
            shown.append(label->text() + QLatin1Char('|') + label->palette().color(QPalette::WindowText).name());
        else if (auto* button = qobject_cast<QAbstractButton*>(widget); button && !button->text().isEmpty())
            shown.append(button->text());
    }
    // Child order can differ between a page redrawn in place and one built anew, so the lists are
    // compared by content only. A text drawn twice stays in the list twice, so a doubled row is
    // still noticed.
    shown.sort();
    return shown;
}

// Without the isolating marks the line carries around the number.
QString plain(QString text) {
    // U+2066 to U+2068 open an isolate (left to right, right to left, by first strong character)
    // and U+2069 closes it. The text is taken by value, so the caller's string keeps its marks.
    for (const QChar mark : {QChar(0x2066), QChar(0x2067), QChar(0x2068), QChar(0x2069)}) text.remove(mark);
    return text;
}

}  // namespace detail_notification_settings_ui_test

using namespace detail_notification_settings_ui_test;

// Fixture that routes the app's notices into notices_, where a test can read them, and that opens
// the settings page and waits until its two sources have answered. Tests set up the faked replies
// and links first, then call open, then look at the page.
class NotificationSettingsUi : public NotifWorld {
protected:
    void SetUp() override {
        NotifWorld::SetUp();
        // The guard against repeated notices outlives a single test, so it is cleared here;
        // otherwise a text shown by an earlier test could be held back in this one.
        AppNotice::resetDuplicateGuard();
        previousMessenger_ = AppNotice::messengerKey().messenger();
        AppNotice::messengerKey().install(&notices_);
    }
    void TearDown() override {
        // Has to happen before the fixture is destroyed: the messenger key holds a pointer to
        // notices_, which dies with it.
        AppNotice::messengerKey().install(previousMessenger_);
        AppNotice::resetDuplicateGuard();
        drain();
        NotifWorld::TearDown();
    }
    // Waits until neither source is loading, which a failed or unreachable source satisfies too,
    // so the error cases also use it. Credit and members are not part of the wait; a test that
    // depends on them waits for them itself. EXPECT is used because ASSERT cannot return from a
    // function with a result.
    NotificationSettingsV2* open(PageHost& host, ModuleVM vm = moduleVm()) {
        auto* page = host.hold(new NotificationSettingsV2(std::move(vm)));
        EXPECT_TRUE(waitUntil([page] {
            return page->state()->cloudState() != NotificationSourceState::loading &&
                   page->state()->directState() != NotificationSourceState::loading;
        }));
        settle(50ms);
        return page;
    }
    // Gives null when the page has no card for the event type. Tests use that to show that a card
    // is absent, so a caller that goes on to read the card relies on its being there.
    static AlertRuleCard* card(NotificationSettingsV2* page, const QString& id) {
        for (AlertRuleCard* c : page->cards())
            if (c->eventTypeId() == id) return c;
        return nullptr;
    }
    // Returns the notices since the last call: it lets pending ones arrive, copies the texts, then
    // empties both the list and the duplicate guard, so the same text shown again later is
    // recorded again.
    QStringList takeNotices() {
        settle(30ms);
        const QStringList texts = notices_.texts();
        notices_.shown.clear();
        AppNotice::resetDuplicateGuard();
        return texts;
    }

    KeptNotices notices_;
    NoticeMessenger* previousMessenger_ = nullptr;
};

TEST_F(NotificationSettingsUi, BannersAndCardChipsFollowEachSourceState) {
    // Each case sets the internet, the local link, an optional cloud reply and an optional refusal
    // by the module, then lists the expected banners, retry buttons and chips. SS_TRG can use both
    // sources, SCH_RUN only the SIM. A 403 becomes "Owner only" and a 404 "Manage locally", both
    // without a retry button, while a 500 becomes an error that can be retried.
    const struct {
        const char* name;
        bool internet;
        bool local;
        std::optional<Json> cloudReply;
        std::optional<Json> refusal;
        QString cloudBanner, directBanner;
        bool cloudRetry, directRetry;
        QStringList trgChips, schRunChips;
    } cases[] = {
        {"both loaded", true, true, std::nullopt, std::nullopt, "", "", false, false,
         {"Push Notification", "Cloud SMS", "SMS (SIM)"}, {"—"}},
        {"cloud down, owner only", false, true, std::nullopt, rpcError(403, "Forbidden"),
         "Cloud notifications: Unavailable", "Direct SIM notifications: Only the device owner can manage this setting.", true, false,
         {"Cloud: Unavailable", "SIM: Owner only"}, {"SIM: Owner only"}},
        {"both failed", true, true, parseJson(R"({"params": {}})"), rpcError(500, "busy"),
         "Cloud notifications: Could not load this setting. Retry.", "Direct SIM notifications: Could not load this setting. Retry.", true,
         true, {"Cloud: Error", "SIM: Error"}, {"SIM: Error"}},
        {"older firmware over the cloud", true, false, std::nullopt, rpcError(404, "Method not found"), "",
         "Direct SIM notifications: Manage locally", false, false, {"Push Notification", "Cloud SMS", "SIM: Manage locally"},
         {"SIM: Manage locally"}},
    };
    FakeModule& fake = fakeModule();
    cloudConnected();
    notif_.rules.insert(kMid, parseJson(R"([{"type":"SS_TRG","methods":["sms","push"]}])"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The links and replies live in the fixture and carry over from one case to the next, so
        // each case sets them all before it opens its page.
        internet(c.internet);
        WsHub::I().testing_putLocalClient(kMid, address(7), c.local ? WSReconnectStatus::connected : WSReconnectStatus::disconnected, true);
        // Without the removal, the failing reply of the third case would still answer in the
        // fourth, where the cloud has to load.
        if (c.cloudReply) notif_.replies.insert("notif.getall", *c.cloudReply);
        else notif_.replies.remove("notif.getall");
        dnotif_.refusal = c.refusal;
        PageHost host(900, 1200);
        NotificationSettingsV2* page = open(host);
        EXPECT_EQ(page->cloudBannerText(), c.cloudBanner);
        EXPECT_EQ(page->directBannerText(), c.directBanner);
        EXPECT_EQ(page->cloudRetry() != nullptr, c.cloudRetry);
        EXPECT_EQ(page->directRetry() != nullptr, c.directRetry);
        ASSERT_TRUE(card(page, "SS_TRG"));
        EXPECT_EQ(card(page, "SS_TRG")->chipTexts(), c.trgChips);
        EXPECT_EQ(card(page, "SCH_RUN")->chipTexts(), c.schRunChips);  // never a cloud chip
    }
    // While the direct side loads the chip says so; a module without SIM never shows a SIM chip.
    internet(true);
    WsHub::I().testing_putLocalClient(kMid, address(7), WSReconnectStatus::connected, true);
    dnotif_.refusal.reset();
    // A silent module keeps its answers back, which leaves the direct side loading for as long as
    // the block needs.
    fake.local().setSilent(true);
    {
        PageHost host(900, 1200);
        // Not opened through open, which would wait for a direct side that cannot finish while the
        // module is silent. Only the cloud is awaited.
        auto* page = host.hold(new NotificationSettingsV2(moduleVm()));
        ASSERT_TRUE(waitUntil([page] { return page->state()->cloudState() == NotificationSourceState::loaded; }));
        settle(50ms);
        EXPECT_EQ(card(page, "SS_ARM")->chipTexts(), QStringList{"SIM: Loading…"});
        EXPECT_EQ(page->directBannerText(), QStringLiteral("Direct SIM notifications: Loading…"));
    }
    fake.local().setSilent(false);
    // The page that asked is already destroyed when the held answers go out; the module then
    // answers the next page normally.
    fake.local().answerHeld();
    PageHost host(900, 1200);
    NotificationSettingsV2* page = open(host, moduleVm(kSecurity | kSched));
    EXPECT_EQ(page->directBannerText(), QString());
    // The schedule run has only SIM channels, so without SIM it has no card at all, whereas SS_TRG
    // keeps its card with the two cloud chips.
    EXPECT_FALSE(card(page, "SCH_RUN"));
    EXPECT_EQ(card(page, "SS_TRG")->chipTexts(), (QStringList{"Push Notification", "Cloud SMS"}));
}

TEST_F(NotificationSettingsUi, CreditLineAndMembersSection) {
    fakeModule();
    internet(true);
    // m1 is listed for SMS under both event types and for call under none, which is where the
    // row's "SMS: 2 · Call: 0" comes from. The second rule has no methods of its own and still
    // counts.
    notif_.rules.insert(kMid, parseJson(R"([{"type":"SS_TRG","methods":["push"],"users":{"sms":["m1"],"call":[]}},
                                           {"type":"SS_ARM","methods":[],"users":{"sms":["m1"]}}])"));
    notif_.credit.insert(kMid, parseJson(R"({"credit": 12345.6, "history": [], "topUpUrl": "https://pay.example/top"})"));
    // Four members come back but two rows are expected: the owner and the pending member are left
    // out. m2 has no name, so its phone number stands in.
    notif_.members.insert(kMid, parseJson(R"([{"id":"o","phone":"+1555","role":"owner"},{"id":"p","phone":"+1556","status":"pending"},
                                              {"id":"m1","phone":"+1557","name":"Ali"},{"id":"m2","phone":"+1558"}])"));
    PageHost host(900, 1200);
    NotificationSettingsV2* page = open(host);
    ASSERT_TRUE(page->creditText());
    // The balance is rounded to a whole number and grouped: 12345.6 becomes 12,346. The marks
    // around the number are stripped first, since they do not show on the screen.
    EXPECT_EQ(plain(*page->creditText()), QStringLiteral("Current Balance: 12,346 Toman"));
    ASSERT_TRUE(page->topUpButton());
    EXPECT_EQ(page->memberRows(), (QList<QPair<QString, QString>>{{"Ali", "SMS: 2 · Call: 0"}, {"+1558", "No SMS or call alerts"}}));

    // A member row, pressed, opens that member's page (built by its registered route from what the
    // row handed) with the switches that start on; a switch sends the member's alert to the cloud;
    // the page closing reloads.
    const qsizetype reads = cloud_.rpc().receivedParams("notif.getall").size();
    NotificationSettingsRoutes::registerScreens();  // as start-up registers them
    QTest::mouseClick(page->memberRowWidgets()[0], Qt::LeftButton, {}, page->memberRowWidgets()[0]->rect().center());
    ASSERT_EQ(host.openedNames(), QStringList{MemberPaidAlertsV::kName});
    // Built from the arguments the host recorded when the row was pressed, so the test fails if
    // the row and the route disagree about them. No host holds this page, hence the unique_ptr.
    std::unique_ptr<QWidget> member(ScreenRoutes::build(MemberPaidAlertsV::kName, host.opened[0].args));
    auto* memberPage = qobject_cast<MemberPaidAlertsV*>(member.get());
    ASSERT_TRUE(memberPage);
    EXPECT_EQ(memberPage->enabledKeys(), (QSet<QString>{"SS_TRG|sms", "SS_ARM|sms"}));
    // The settings page offers only SMS for SS_ARM, so there is no call switch and the lookup
    // gives null.
    EXPECT_FALSE(memberPage->switchFor("SS_ARM|call"));
    memberPage->switchFor("SS_TRG|call")->click();
    // An empty set of saving keys is also the state before any save, so the wait asks for a
    // received call as well.
    ASSERT_TRUE(waitUntil([&] { return memberPage->savingKeys().isEmpty() && !cloud_.rpc().receivedParams("notif.set").isEmpty(); }));
    EXPECT_EQ(printJson(cloud_.rpc().receivedParams("notif.set").last()),
              QStringLiteral(R"({"mid":"N1","type":"SS_TRG","method":"call","value":true,"uid":"m1"})"));
    // The member page was never pushed by a navigator, so the observer is told of the push and the
    // pop by hand. The pop is what makes the settings page read the rules once more, hence reads +
    // 1 below.
    appRouteObserver().didPush(member.get(), page);
    appRouteObserver().didPop(member.get(), page);
    ASSERT_TRUE(waitUntil([&] { return cloud_.rpc().receivedParams("notif.getall").size() == reads + 1; }));

    // Offline: no members section; without a top-up link, no button.
    notif_.credit.insert(kMid, parseJson(R"({"credit": 0.5})"));
    // The first page is still open and has to drop its member rows and show the banner in place,
    // without being opened again.
    internet(false);
    settle(50ms);
    EXPECT_TRUE(page->memberRows().isEmpty());
    EXPECT_EQ(page->cloudBannerText(), QStringLiteral("Cloud notifications: Unavailable"));
    PageHost other(900, 1200);
    internet(true);
    // A new page reads the credit stored above: 0.5 rounds up to 1, and without topUpUrl no button
    // is made.
    NotificationSettingsV2* second = open(other);
    EXPECT_EQ(plain(*second->creditText()), QStringLiteral("Current Balance: 1 Toman"));
    EXPECT_FALSE(second->topUpButton());
    EXPECT_EQ(NotificationSettingsV2::formatCredit(-2.5, "en"), QStringLiteral("-3"));
}

// A change of look, then of language (Persian, so the direction turns too), redraws the rows where they
// are: the top-up button, the rule cards and the member row stay the same widgets, the press on the
// button and its focus stay, and the page draws what a page opened in that look and language draws,
// colours included.
TEST_F(NotificationSettingsUi, LookAndLanguageChangesRedrawTheRowsWhereTheyAre) {
    fakeModule();
    internet(true);
    notif_.rules.insert(kMid, parseJson(R"([{"type":"SS_TRG","methods":["push"],"users":{"sms":["m1"],"call":[]}}])"));
    notif_.credit.insert(kMid, parseJson(R"({"credit": 12345.6, "history": [], "topUpUrl": "https://pay.example/top"})"));
    notif_.members.insert(kMid, parseJson(R"([{"id":"m1","phone":"+1557","name":"Ali"}])"));
    PageHost host(900, 1200);
    NotificationSettingsV2* page = open(host);
    ASSERT_TRUE(page->topUpButton());
    ASSERT_FALSE(page->cards().isEmpty());
    ASSERT_EQ(page->memberRowWidgets().size(), 1);
    // A QPointer turns null when its widget is destroyed. A plain pointer could not show that a
    // row was rebuilt, since a new widget may get the old address.
    const QPointer<QPushButton> topUp = page->topUpButton();
    QList<QPointer<QWidget>> rows;
    for (AlertRuleCard* card : page->cards()) rows.append(card);
    rows.append(page->memberRowWidgets().first());
    topUp->setFocus(Qt::TabFocusReason);
    // Pressed and not released, so the button is held down through both changes. A redraw that
    // replaced or reset it would lose the press.
    QTest::mousePress(topUp, Qt::LeftButton, {}, topUp->rect().center());

    AppTheme::apply(ThemeMode::dark);
    installAppLanguage(QStringLiteral("fa"));
    // The default QLocale is separate from the app language and also shared by the process, so
    // both are switched together and both are put back at the end.
    QLocale::setDefault(QLocale(QStringLiteral("fa")));
    settle(50ms);
    ASSERT_TRUE(topUp);
    EXPECT_EQ(page->topUpButton(), topUp.data());
    EXPECT_TRUE(topUp->isDown());
    EXPECT_TRUE(topUp->hasFocus());
    for (const QPointer<QWidget>& row : rows) EXPECT_TRUE(row) << "a row was made anew";
    PageHost other(900, 1200);
    // Opened under the dark theme and Persian from the start, this page is the reference for what
    // the redrawn one has to show.
    NotificationSettingsV2* fresh = open(other);
    ASSERT_TRUE(waitUntil([fresh] { return fresh->topUpButton() && fresh->memberRows().size() == 1; }))
        << fresh->cards().size() << " cards, " << fresh->memberRows().size() << " members, credit " << fresh->creditText().has_value();
    // The fresh page's rules arrive after its members: compared once it has drawn them all.
    waitUntil([&] { return drawn(page) == drawn(fresh); });
    // The wait above only gives the pages time and its result is not checked. Comparing again here
    // is what fails the test, and it prints both lists.
    EXPECT_EQ(drawn(page), drawn(fresh));
    EXPECT_EQ(page->creditText(), fresh->creditText());
    EXPECT_EQ(page->memberRows(), fresh->memberRows());

    QTest::mouseRelease(topUp, Qt::LeftButton, {}, QPoint(-4, -4));  // let go outside: no top-up opens
    AppTheme::apply(ThemeMode::light);
    installAppLanguage(QStringLiteral("en"));
    QLocale::setDefault(QLocale(QStringLiteral("en")));
}

// In every language a member's phone number reads left to right (the member row, the member page's
// bar) and the alert counts are written in the language's digits.
TEST_F(NotificationSettingsUi, MemberPhonesStayLeftToRightAndCountsTakeTheLanguagesDigits) {
    fakeModule();
    internet(true);
    // m1 has SMS under two event types and call under one, so the row must show both a 2 and a 1,
    // and each digit can be looked for on its own.
    notif_.rules.insert(kMid, parseJson(R"([{"type":"SS_TRG","methods":["push"],"users":{"sms":["m1"],"call":["m1"]}},
                                           {"type":"SS_ARM","methods":[],"users":{"sms":["m1"]}}])"));
    notif_.members.insert(kMid, parseJson(R"([{"id":"m1","phone":"+1557","name":"Ali"},{"id":"m2","phone":"+19998887766"}])"));
    const QList<PaidAlertEvent> events{{"SS_TRG", "Alarm Triggered", "warning", {"sms", "call"}}};
    DeviceMemberM unnamed;
    unnamed.id = QStringLiteral("m2");
    unnamed.phone = QStringLiteral("+19998887766");
    // Persian and Arabic have different digits: Persian 2 is U+06F2 and Arabic 2 is U+0662. They
    // look much alike, so they are written as escapes to keep them from being mixed up.
    const struct {
        const char* language;
        const char* two;  // 2 in the language's digits
        const char* one;
    } cases[] = {{"en", "2", "1"}, {"de", "2", "1"}, {"fa", "\u06F2", "\u06F1"}, {"ar", "\u0662", "\u0661"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        const QString code = QString::fromLatin1(c.language);
        installAppLanguage(code);
        QLocale::setDefault(QLocale(code));
        PageHost host(900, 1200);
        NotificationSettingsV2* page = open(host);
        // open returns once the rules are in, which can be before the members are, and the lines
        // below index into the rows.
        ASSERT_TRUE(waitUntil([page] { return page->memberRows().size() == 2; }));
        const QString counts = page->memberRows()[0].second;
        EXPECT_TRUE(counts.contains(QString::fromUtf8(c.two)) && counts.contains(QString::fromUtf8(c.one))) << counts.toStdString();
        // The check above would pass for a text that mixes both kinds of digits. Here a single
        // Western digit anywhere in the counts fails.
        if (code == QLatin1String("fa") || code == QLatin1String("ar")) {
            EXPECT_FALSE(counts.contains(QRegularExpression(QStringLiteral("[0-9]")))) << counts.toStdString();
        }
        QStringList titles;
        for (const ElidedLabel* label : page->memberRowWidgets()[1]->findChildren<ElidedLabel*>()) titles.append(label->text());
        // Comparing the whole list also shows that the row has one such label and no second title.
        // The isolating marks are part of the expected text, so plain is not used here.
        EXPECT_EQ(titles, QStringList{ltrIsolate(QStringLiteral("+19998887766"))});
        // Built without a host: the bar's title is set by the constructor, so nothing has to be
        // shown or awaited.
        MemberPaidAlertsV member(kMid, unnamed, events, {});
        ASSERT_TRUE(member.findChild<CAppBar2*>());
        EXPECT_EQ(member.findChild<CAppBar2*>()->title(), ltrIsolate(QStringLiteral("+19998887766")));
    }
    installAppLanguage(QStringLiteral("en"));
    QLocale::setDefault(QLocale(QStringLiteral("en")));
}

// A balance beyond any whole number shows as an unknown amount; ordinary ones round halves away from zero.
TEST(NotificationSettingsCredit, BoundaryBalances) {
    // The limits are those of a signed 64-bit number. 9.3e18 lies above its maximum of about
    // 9.22e18 and gives a dash, while -9223372036854775808 is exactly its minimum and is still
    // written out. 2147483648 is one more than a signed 32-bit number holds. -0.4 must give 0 and
    // not a zero with a minus sign.
    const struct {
        double credit;
        const char* text;
    } cases[] = {
        {1e300, "—"}, {-1e300, "—"}, {9.3e18, "—"}, {std::numeric_limits<double>::infinity(), "—"},
        {std::numeric_limits<double>::quiet_NaN(), "—"}, {std::numeric_limits<double>::denorm_min(), "0"},
        {-0.4, "0"}, {2.5, "3"}, {-2.5, "-3"}, {2147483648.0, "2,147,483,648"}, {9007199254740992.0, "9,007,199,254,740,992"},
        {-9223372036854775808.0, "-9,223,372,036,854,775,808"},
    };
    for (const auto& c : cases) EXPECT_EQ(NotificationSettingsV2::formatCredit(c.credit, "en"), QString::fromUtf8(c.text)) << c.credit;
}

TEST_F(NotificationSettingsUi, AnAbsurdBalanceIsDrawnAsUnknown) {
    fakeModule();
    internet(true);
    // 1e300 is valid JSON and a finite double, so parsing does not stop it and the page itself has
    // to cope, with the balance as well as with the amount and quantity in the history.
    notif_.credit.insert(kMid, parseJson(R"({"credit": 1e300, "history": [{"at": "2026-03-01T10:00:00Z", "amount": -1e300, "kind": "sms", "quantity": 1e300}]})"));
    PageHost host(900, 1200);
    NotificationSettingsV2* page = open(host);
    ASSERT_TRUE(page->creditText());
    EXPECT_EQ(plain(*page->creditText()), QStringLiteral("Current Balance: — Toman"));
}

TEST_F(NotificationSettingsUi, RuleEditorRowsDurationAndKeyboard) {
    FakeModule& fake = fakeModule();
    internet(true);
    PageHost host(900, 1200);
    NotificationSettingsV2* page = open(host);

    // The schedule run offers only the SIM rows.
    card(page, "SCH_RUN")->card()->setFocus();
    // Return on the focused card opens the editor, so the sheet can be reached without a mouse.
    QTest::keyClick(card(page, "SCH_RUN")->card(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return host.dialog<AlertRuleEditorSheet>() != nullptr; }));
    AlertRuleEditorSheet* sheet = host.dialog<AlertRuleEditorSheet>();
    // The sheet has switches only for the channels the event type can use; for the others
    // channelSwitch gives null, as for push here.
    EXPECT_TRUE(sheet->channelSwitch("dsms") && sheet->channelSwitch("dcal"));
    EXPECT_FALSE(sheet->channelSwitch("push"));
    QTest::keyClick(sheet, Qt::Key_Escape);
    // The lookup is by type, so the first sheet must be gone before another is opened, or the next
    // wait could find the old one.
    ASSERT_TRUE(waitUntil([&] { return host.dialog<AlertRuleEditorSheet>() == nullptr; }));

    // The call: on with a SIM user chip, the duration takes digits only.
    page->_showAlertRuleEditor("SS_TRG");
    ASSERT_TRUE(waitUntil([&] { return host.dialog<AlertRuleEditorSheet>() != nullptr; }));
    sheet = host.dialog<AlertRuleEditorSheet>();
    sheet->channelSwitch("dcal")->setFocus();
    // Space turns the call on, and that is what brings the user chips and the duration field into
    // the sheet. Neither can be asked for earlier.
    QTest::keyClick(sheet->channelSwitch("dcal"), Qt::Key_Space);
    ASSERT_TRUE(sheet->durationField());
    ASSERT_EQ(sheet->chips("dcal").size(), 2);
    EXPECT_EQ(plain(sheet->chips("dcal")[0]->text()), QStringLiteral("Sara (09121112222)"));
    EXPECT_EQ(plain(sheet->chips("dcal")[1]->text()), QStringLiteral("09123334444"));
    sheet->durationField()->clear();
    // Typed key by key: letters and the minus sign are refused and only the 9 gets in, so typing
    // cannot make a negative number.
    QTest::keyClicks(sheet->durationField(), QStringLiteral("ab-9x"));
    EXPECT_EQ(sheet->durationField()->text(), QStringLiteral("9"));
    // No user chosen for the call: refused before anything is sent.
    QTest::keyClick(sheet->durationField(), Qt::Key_Return);
    // Return in the duration field tries to save. The call is on with no chip chosen, so a notice
    // appears and the sheet stays open.
    EXPECT_EQ(takeNotices(), QStringList{"Select at least one SIM user for direct channels."});
    sheet->chips("dcal")[1]->click();
    // setText does not go through the field's validator, so 70000 gets in and the range check in
    // _handleSave has to refuse it.
    sheet->durationField()->setText(QStringLiteral("70000"));
    sheet->_handleSave();
    EXPECT_EQ(takeNotices(), QStringList{"Call duration must be between 0 and 65535 seconds."});
    sheet->durationField()->clear();  // empty means 0: the call stays connected
    sheet->_handleSave();
    ASSERT_TRUE(waitUntil([&] { return host.dialog<AlertRuleEditorSheet>() == nullptr; }));
    // Exactly one patch: the two refused saves sent nothing to the module.
    ASSERT_EQ(fake.rpc().receivedParams("dnotif.patch").size(), 1);
    Json patch = fake.rpc().receivedParams("dnotif.patch")[0];
    // Left out of the comparison, which is about the rule alone.
    patch.erase("_ac");
    // The patch carries the full list of SIM methods and not just the change: the SMS entry that
    // was already there goes along with the new call. A duration of 0 is not written out, so the
    // call entry has only its user.
    EXPECT_EQ(printJson(patch), QStringLiteral(R"({"t":"SS_TRG","ms":[{"m":"dsms","u":["09121112222"]},{"m":"dcal","u":["09123334444"]}]})"));
    EXPECT_EQ(card(page, "SS_TRG")->chipTexts(), (QStringList{"SMS (SIM)", "Call (SIM)"}));

    // With the direct side out of reach the SIM rows say so and only the cloud rows can change.
    WsHub::I().testing_putLocalClient(kMid, address(7), WSReconnectStatus::disconnected, true);
    // With the internet off as well as the local link, the SIM rows and the cloud rows both carry
    // the unavailable text, and nothing in the sheet can be changed.
    internet(false);
    // Called directly so that the state judges both sources again before the sheet is opened.
    page->state()->_handleConnectivityChanged();
    page->_showAlertRuleEditor("SS_ARM");
    ASSERT_TRUE(waitUntil([&] { return host.dialog<AlertRuleEditorSheet>() != nullptr; }));
    sheet = host.dialog<AlertRuleEditorSheet>();
    EXPECT_TRUE(sheet->descriptionText("dsms").endsWith("\nUnavailable. Check the connection and retry."));
    EXPECT_TRUE(sheet->descriptionText("push").endsWith("\nUnavailable. Check the connection and retry."));
    EXPECT_FALSE(sheet->channelSwitch("dsms")->isEnabled());
    // With no row to edit there is nothing to save, but the sheet must still let the user out
    // through Cancel.
    EXPECT_FALSE(sheet->saveButton()->isEnabled());
    EXPECT_TRUE(sheet->cancelButton()->isEnabled());
    sheet->cancelButton()->click();
    ASSERT_TRUE(waitUntil([&] { return host.dialog<AlertRuleEditorSheet>() == nullptr; }));
}

// The cloud link dropping and coming back while the sheet is open changes what the cloud rows say and
// whether they can be used, in the rows the sheet has: no widget is built again, the control the
// keyboard focused keeps the focus, and a SIM chip held down while the link drops stays down and its
// click counts when it is let go.
TEST_F(NotificationSettingsUi, RuleEditorFollowsTheCloudLinkInPlace) {
    fakeModule();
    internet(true);
    PageHost host(900, 1200);
    NotificationSettingsV2* page = open(host);
    page->_showAlertRuleEditor("SS_TRG");
    ASSERT_TRUE(waitUntil([&] { return host.dialog<AlertRuleEditorSheet>() != nullptr; }));
    AlertRuleEditorSheet* sheet = host.dialog<AlertRuleEditorSheet>();
    sheet->channelSwitch("dcal")->click();  // the call's chips and duration appear: new rows
    ASSERT_EQ(sheet->chips("dcal").size(), 2);
    ASSERT_EQ(sheet->chips("dsms").size(), 2);
    // Taken after the call was switched on, because that click adds rows. From here on no widget
    // of the sheet may be destroyed, however deeply it is nested.
    QList<QPointer<QWidget>> built;
    for (QWidget* widget : sheet->findChildren<QWidget*>()) built.append(widget);
    // A SIM chip held down (the press gives it the focus) while the link drops.
    QAbstractButton* held = sheet->chips("dsms")[1];
    // Remembered so that the later check works whichever state the fake module's rule gives this
    // chip.
    const bool heldWasOn = held->isChecked();
    QTest::mousePress(held, Qt::LeftButton, {}, held->rect().center());
    ASSERT_TRUE(held->isDown());

    // Switches the internet, waits until both sources are done loading, then checks that only the
    // cloud rows followed: push is enabled exactly when the link is up, while the SIM row stays
    // enabled because the local link is untouched. It also checks that the widgets and the given
    // focus survived.
    const auto keeps = [&](bool up, QWidget* focused) {
        internet(up);
        page->state()->_handleConnectivityChanged();
        ASSERT_TRUE(waitUntil([&] {
            return page->state()->cloudState() != NotificationSourceState::loading &&
                   page->state()->directState() != NotificationSourceState::loading;
        }));
        settle(50ms);
        EXPECT_EQ(sheet->descriptionText("push").endsWith("\nUnavailable. Check the connection and retry."), !up);
        EXPECT_EQ(sheet->channelSwitch("push")->isEnabled(), up);
        EXPECT_TRUE(sheet->channelSwitch("dsms")->isEnabled());
        for (const QPointer<QWidget>& widget : built) EXPECT_TRUE(widget) << "nothing is built again";
        EXPECT_EQ(QApplication::focusWidget(), focused);
    };
    {
        SCOPED_TRACE("the link drops");
        // The press began before the link dropped, so the release below completes a click that
        // spans the change. A rebuilt or reset chip would not be down any more and its state would
        // not flip.
        keeps(false, held);
        EXPECT_TRUE(held->isDown());
        QTest::mouseRelease(held, Qt::LeftButton, {}, held->rect().center());
        EXPECT_EQ(held->isChecked(), !heldWasOn) << "the click that was in progress counts";
    }
    {
        SCOPED_TRACE("the link returns");
        // The chip is no longer held, so the way back is tested with the focus on a control
        // outside the rows.
        sheet->cancelButton()->setFocus(Qt::TabFocusReason);
        keeps(true, sheet->cancelButton());
    }
    sheet->cancelButton()->click();
    ASSERT_TRUE(waitUntil([&] { return host.dialog<AlertRuleEditorSheet>() == nullptr; }));
}

TEST_F(NotificationSettingsUi, MemberSwitchesLockWhileSavingAndUndoOnFailure) {
    internet(true);
    const QList<PaidAlertEvent> events{{"SS_TRG", "Alarm Triggered", "warning", {"sms", "call"}}, {"SS_ARM", "Alarm Armed", "shield", {"sms"}}};
    DeviceMemberM member;
    member.id = QStringLiteral("m9");
    member.phone = QStringLiteral("+15557654321");
    PageHost host(700, 900);
    auto* page = host.hold(new MemberPaidAlertsV(kMid, member, events, {"SS_TRG|call"}));
    EXPECT_EQ(page->findChild<QWidget*>("member-phone"), nullptr);  // no name: the phone is the title

    // Holding the answer keeps the save in progress, so the state between click and answer can be
    // examined.
    cloud_.rpc().hold("notif.set");
    page->switchFor("SS_ARM|sms")->click();
    ASSERT_TRUE(waitUntil([&] { return cloud_.rpc().heldCount("notif.set") == 1; }));
    EXPECT_TRUE(page->savingKeys().contains("SS_ARM|sms"));
    EXPECT_FALSE(page->switchFor("SS_ARM|sms")->isEnabled());
    // The switch shows the new value at once, before the cloud has agreed; it is only locked
    // against a second click until the answer comes.
    EXPECT_TRUE(page->switchFor("SS_ARM|sms")->isChecked());
    EXPECT_EQ(printJson(cloud_.rpc().receivedParams("notif.set")[0]),
              QStringLiteral(R"({"mid":"N1","type":"SS_ARM","method":"sms","value":true,"uid":"m9"})"));
    cloud_.rpc().release("notif.set");
    // release answers the call that is waiting; this lets later calls through without being held,
    // which the refusal below needs.
    cloud_.rpc().hold("notif.set", false);
    ASSERT_TRUE(waitUntil([&] { return page->savingKeys().isEmpty(); }));
    EXPECT_TRUE(page->switchFor("SS_ARM|sms")->isEnabled());
    EXPECT_TRUE(page->enabledKeys().contains("SS_ARM|sms"));

    // A refused switch-off turns the switch back on.
    notif_.replies.insert("notif.set", parseJson(R"({"error": {"code": 500, "message": "no credit"}})"));
    page->switchFor("SS_TRG|call")->click();
    // This switch started on. The click removes its key, and the refused save has to put it back,
    // so the wait asks for the key as well as for the end of saving.
    ASSERT_TRUE(waitUntil([&] { return page->savingKeys().isEmpty() && page->enabledKeys().contains("SS_TRG|call"); }));
    EXPECT_TRUE(page->switchFor("SS_TRG|call")->isChecked());
    EXPECT_EQ(takeNotices(), QStringList{"Error saving changes"});

    // Five seconds without an answer count as a failure too.
    notif_.replies.remove("notif.set");
    cloud_.rpc().hold("notif.set");
    page->switchFor("SS_TRG|sms")->click();
    ASSERT_TRUE(waitUntil([&] { return cloud_.rpc().heldCount("notif.set") == 1; }));
    // The clock is moved only after the call has arrived, so the time limit of this save is
    // already running. The fake clock spares the test five real seconds.
    clock_.advance(MemberPaidAlertsV::kSaveLimit);
    ASSERT_TRUE(waitUntil([&] { return page->savingKeys().isEmpty(); }));
    // The undo goes the other way here: the switch was turned on, so the timeout turns it off
    // again.
    EXPECT_FALSE(page->enabledKeys().contains("SS_TRG|sms"));
    cloud_.rpc().release("notif.set");
}

// The user's own entries that no switch names (another event type or method) and the entry of a switch
// left on go back as held, with their fields of their own.
TEST_F(NotificationSettingsUi, LegacySwitchesSendOtherUsersFirstUnchangedAndLogOnlyCounts) {
    cloudConnected();  // signed in as u-1
    // Five entries: one of u-2, one of u-3 and three of the signed-in u-1. Of those three only
    // SS_CHANGE by push has a switch; the type OTHER and the method fax have none. The extra
    // fields note and zz show whether entries are passed on whole.
    notif_.records.insert(kMid, parseJson(R"({"mid":"N1","users":[{"id":"u-1"},{"id":"u-2","phone":"+1999"}],
        "notif":[{"uid":"u-2","type":"SS_ALARM","ntype":"sms","note":"kept"},{"uid":"u-1","type":"SS_CHANGE","ntype":"push","zz":[1]},
                 {"uid":"u-1","type":"OTHER","ntype":"push"},{"uid":"u-1","type":"SS_ALARM","ntype":"fax"},
                 {"uid":"u-3","ntype":"call","type":"SS_CHANGE"}]})"));
    PageHost host(700, 900);
    auto* page = host.hold(new NotificationSettingsV(moduleVm()));
    ASSERT_TRUE(waitUntil([page] { return !page->loading(); }));
    ASSERT_EQ(page->switches().size(), 6);
    QStringList on;
    for (const auto& s : page->switches())
        if (s.toggle->switchButton()->isChecked()) on.append(s.type + ":" + s.method);
    // The two entries without a switch do not turn anything on, and neither do those of other
    // users, though u-2 has SS_ALARM by SMS.
    EXPECT_EQ(on, QStringList{"SS_CHANGE:push"});
    page->switches()[2].toggle->switchButton()->click();  // SS_ALARM by call
    page->saveButton()->click();
    // The screen is also not loading before the save begins, so the request is awaited first and
    // the end of loading after it.
    ASSERT_TRUE(waitUntil([&] { return cloud_.rpc().receivedParams("module.notif_user_set").size() == 1; }));
    ASSERT_TRUE(waitUntil([page] { return !page->loading(); }));
    // The order is fixed: other users' entries as stored, then the user's entries without a
    // switch, then those of the switches that are on, in switch order. So the new SS_ALARM call
    // comes before the older SS_CHANGE push, which keeps its zz. Even the order of the keys in the
    // entry of u-3 is unchanged.
    EXPECT_EQ(printJson(cloud_.rpc().receivedParams("module.notif_user_set")[0]["values"]),
              QStringLiteral(R"([{"uid":"u-2","type":"SS_ALARM","ntype":"sms","note":"kept"},{"uid":"u-3","ntype":"call","type":"SS_CHANGE"},)"
                             R"({"uid":"u-1","type":"OTHER","ntype":"push"},{"uid":"u-1","type":"SS_ALARM","ntype":"fax"},)"
                             R"({"uid":"u-1","type":"SS_ALARM","ntype":"call"},{"uid":"u-1","type":"SS_CHANGE","ntype":"push","zz":[1]}])"));
    EXPECT_EQ(takeNotices(), QStringList{"Saved"});
    QString logs;
    for (const LogM& entry : LogA::getLogs()) logs += entry.toString() + "\n";
    // The record holds other people's ids and a phone number. The log may give the module and the
    // number of entries, but none of that.
    EXPECT_FALSE(logs.contains("u-2"));
    EXPECT_FALSE(logs.contains("+1999"));
    EXPECT_TRUE(logs.contains("Notification settings of N1 loaded: 5 entries"));

    // Signed out since the screen opened: the switches are not the signed-in user's any more.
    runTask(Auth::I().signOut(), 20s);
    page->saveButton()->click();
    settle(50ms);
    // The count is still the one from the first save: the account is checked before sending, so
    // the old list is not written under another sign-in.
    EXPECT_EQ(cloud_.rpc().receivedParams("module.notif_user_set").size(), 1);
    EXPECT_EQ(takeNotices(), QStringList{"The signed-in account has changed. Open this screen again to change its notifications."});
}

TEST_F(NotificationSettingsUi, LegacyRecordWhoseNotifIsNotAListOfObjectsIsAFailedLoad) {
    cloudConnected();
    // Three wrong shapes: a string, a list with one element that is not an object, and an object
    // where the list belongs. One bad element is enough to fail the whole load.
    for (const char* notif : {R"("sms")", R"([{"uid":"u-2"}, "x"])", R"({"uid":"u-2"})"}) {
        notif_.records.insert(kMid, parseJson(QStringLiteral(R"({"users":[{"id":"u-1"}],"notif":%1})").arg(notif).toUtf8()));
        PageHost host(700, 900);
        auto* page = host.hold(new NotificationSettingsV(moduleVm()));
        ASSERT_TRUE(waitUntil([page] { return !page->loading(); }));
        // A save sends the complete list back, so a record that could not be read must not be
        // saved over. That is why a failed load leaves neither switches nor a save button.
        EXPECT_FALSE(page->loaded());
        EXPECT_TRUE(page->switches().isEmpty());
        EXPECT_FALSE(page->saveButton());
        // takeNotices empties the list on each pass, so this counts exactly one notice for each
        // failed load.
        EXPECT_EQ(takeNotices().size(), 1) << notif;
    }
    EXPECT_TRUE(cloud_.rpc().receivedParams("module.notif_user_set").isEmpty());
}

TEST_F(NotificationSettingsUi, LegacySaveThatOutlastsFiveSecondsStaysOpen) {
    cloudConnected();
    // A record without notif is not malformed: it loads as an empty list, and the save button is
    // there.
    notif_.records.insert(kMid, parseJson(R"({"users":[{"id":"u-1"}]})"));
    PageHost host(700, 900);
    auto* page = host.hold(new NotificationSettingsV(moduleVm()));
    ASSERT_TRUE(waitUntil([page] { return !page->loading(); }));
    cloud_.rpc().hold("module.notif_user_set");
    page->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return cloud_.rpc().heldCount("module.notif_user_set") == 1; }));
    EXPECT_TRUE(page->scaffold()->isLoading());
    // Moves past the limit while the call is still held, so the screen has to give up on its own
    // without an answer.
    clock_.advance(NotificationSettingsV::kSaveLimit);
    ASSERT_TRUE(waitUntil([page] { return !page->loading(); }));
    // A save that succeeds may leave the screen, but one that timed out must not: no pop is
    // recorded and one notice tells the user.
    EXPECT_EQ(host.pops, 0);
    EXPECT_EQ(takeNotices().size(), 1);
    // Nothing was stored and no switch was turned on, so the list sent is empty, but it is still
    // sent as a list.
    EXPECT_EQ(printJson(cloud_.rpc().receivedParams("module.notif_user_set")[0]["values"]), QStringLiteral("[]"));
    cloud_.rpc().release("module.notif_user_set");
}
