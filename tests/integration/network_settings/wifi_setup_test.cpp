// The network setup against FakeModule's local HTTP: what Save sends in each mode and section state,
// the automatic gateway, the form's refusals, a module's refusal, and the network scan with its time
// limit, its single run, preselection, selection and malformed replies.

#include "network_world.h"

#include "views/settings/network/module_network_settings_v.h"
#include "views/settings/network/network_scan_panel.h"
#include "wids/app_button.h"
#include "wids/app_card.h"
#include "wids/w_custom_text_form_field.h"

#include <QLabel>
#include <QPointer>
#include <QToolButton>

namespace detail_wifi_setup_test {

using namespace network_world;

// Each test opens a real settings screen on a fake module, drives it through its widgets or its
// coroutines, and then reads three records: the requests the module received, the notices shown,
// and the pages the host was asked to close. The helpers keep the asynchronous parts in order:
// open() gives the module and the form the same configuration, while save() and scan() return once
// their coroutine has ended or the wait has run out. Tests that need to act halfway through hold
// the coroutine in their own Started<> instead.
class WifiSetupTest : public NetworkWorld {
protected:
    // The number must be the one given to module() for this fake, since the screen reaches it
    // through address(n). The document is set before the screen is built, so form and module start
    // from the same values.
    ModuleNetworkSettingsV* open(FakeModule& fake, int n, const Json& lconfig, bool scan = true) {
        fake.network().setDocument(lconfig);
        return host_->hold(new ModuleNetworkSettingsV(address(n), LConfigM::fromMap(lconfig), scan, {}, fake.id(), QStringLiteral("Garden")));
    }
    // Null when the form has no such field at the moment, which is how a test sees that "ips" is
    // absent in hotspot mode. Code that types into the result must first bring the form into a
    // state that has the field.
    static QLineEdit* edit(ModuleNetworkSettingsV* screen, const char* name) {
        WCustomTextFormField* field = screen->field(QString::fromLatin1(name));
        return field ? field->lineEdit() : nullptr;
    }
    // A hidden label counts as no error, whatever text it still carries. Unlike edit(), this needs
    // the field to exist.
    static QString errorOf(ModuleNetworkSettingsV* screen, const char* name) {
        QLabel* error = screen->field(QString::fromLatin1(name))->errorLabel();
        return error->isHidden() ? QString() : error->text();
    }
    // Save, to its end.
    static void save(ModuleNetworkSettingsV* screen) {
        Started<> saving(screen->save());
        // ASSERT_TRUE leaves this helper only, not the test that called it, so after a time-out
        // the test's own checks still run.
        ASSERT_TRUE(waitUntil([&] { return saving.done(); }));
        saving.check();
    }
    // Runs a scan to its end and gives the rows shown.
    static QList<NetworkRow*> scan(ModuleNetworkSettingsV* screen) {
        Started<> scanning(screen->_scanForNetworks());
        // EXPECT_TRUE because ASSERT_TRUE needs a function that returns void. The rows returned
        // belong to the panel, so callers fetch them again after a selection.
        EXPECT_TRUE(waitUntil([&] { return scanning.done(); }));
        settle(20ms);
        return screen->scanPanel()->rows();
    }
    // Without a value the "encryption" key is left out entirely, which is not the same reply as 0,
    // the value the tests use for an open network.
    static Json network(const char* ssid, int rssi, std::optional<int> encryption) {
        Json item = Json::object({{"ssid", ssid}, {"rssi", rssi}, {"channel", 6}});
        if (encryption) item["encryption"] = *encryption;
        return item;
    }
    static Json scanReply(Json items) { return Json::object({{"params", Json::object({{"items", std::move(items)}})}}); }
};

// Exact params of Save: only what the form holds ("rc" and every other key read stay on the module).
TEST_F(WifiSetupTest, SaveSendsTheFormOnly) {
    FakeModule& fake = module(QStringLiteral("W-1"), 101);
    // "ips" is set and "ipg" is not, so a gateway seen in the form has been derived from the
    // address. "rc", "mqp" and "token" are there to show that Save leaves them out; the last two
    // are also searched for in the log.
    const Json withStatic = Json::object({{"ssid", "Home"}, {"password", "home-wifi-1"}, {"isAp", 0}, {"ips", "192.168.1.50"},
                                          {"rc", 2}, {"mqp", "mqtt-secret-2"}, {"token", "tok-secret-3"}});
    // One save: the configuration the screen opens with, what the user does, and the exact params
    // the module must then receive.
    struct Case {
        const char* name;
        Json lconfig;
        std::function<void(ModuleNetworkSettingsV*)> edit;
        Json sent;
    };
    const Case cases[] = {
        {"hotspot", Json::object({{"ssid", "Home"}, {"password", "x"}, {"isAp", 0}, {"rc", 1}}),
         [](ModuleNetworkSettingsV* s) {
             // The hotspot is chosen by keyboard, so this also shows that the card takes focus and
             // answers to Space.
             s->hotspotCard()->setFocus();
             QTest::keyClick(s->hotspotCard(), Qt::Key_Space);
             type(edit(s, "ssid"), QStringLiteral("Barn AP"));
             type(edit(s, "password"), QStringLiteral("hotspot-pass"));
         },
         Json::object({{"ssid", "Barn AP"}, {"password", "hotspot-pass"}, {"isAp", 1}, {"reset", true}})},
        {"station, section closed", withStatic,
         [](ModuleNetworkSettingsV* s) {
             // The stored static address opens the section by itself, so this click closes it.
             // Closed, neither "ips" nor "ipg" is sent at all, whereas the next case, with the
             // address cleared in the open section, sends both as empty strings.
             s->advancedButton()->click();
             // The leading space must go as well as the tab inserted next: what is sent is
             // "new-pass-9".
             type(edit(s, "password"), QStringLiteral(" new-pass-9"));
             edit(s, "password")->insert(QStringLiteral("\t"));  // a pasted tab, cleaned away
         },
         Json::object({{"ssid", "Home"}, {"password", "new-pass-9"}, {"isAp", 0}, {"reset", true}})},
        {"address cleared: the automatic gateway goes with it", withStatic,
         [](ModuleNetworkSettingsV* s) { type(edit(s, "ips"), QString()); },
         Json::object({{"ssid", "Home"}, {"password", "home-wifi-1"}, {"ips", ""}, {"ipg", ""}, {"isAp", 0}, {"reset", true}})},
        {"gateway follows the address until typed", withStatic,
         [](ModuleNetworkSettingsV* s) {
             EXPECT_EQ(edit(s, "ipg")->text(), "192.168.1.1");
             type(edit(s, "ips"), QStringLiteral("10.0.0.7"));
             EXPECT_EQ(edit(s, "ipg")->text(), "10.0.0.1");
             type(edit(s, "ipg"), QStringLiteral("10.0.0.254"));
             type(edit(s, "ips"), QStringLiteral("10.0.0.9"));
             EXPECT_EQ(edit(s, "ipg")->text(), "10.0.0.254");
         },
         Json::object({{"ssid", "Home"}, {"password", "home-wifi-1"}, {"ips", "10.0.0.9"}, {"ipg", "10.0.0.254"}, {"isAp", 0}, {"reset", true}})},
        {"gateway cleared by hand: Save gives the address's default",
         withStatic,
         [](ModuleNetworkSettingsV* s) { type(edit(s, "ipg"), QString()); },
         Json::object({{"ssid", "Home"}, {"password", "home-wifi-1"}, {"ips", "192.168.1.50"}, {"ipg", "192.168.1.1"}, {"isAp", 0}, {"reset", true}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same fake serves all the cases and keeps its record, so each case is measured from
        // the count before it: one Save adds exactly one request.
        const qsizetype before = fake.rpc().receivedParams("lconfig.set").size();
        host_->closed.clear();
        ModuleNetworkSettingsV* screen = open(fake, 101, c.lconfig);
        c.edit(screen);
        save(screen);
        ASSERT_EQ(fake.rpc().receivedParams("lconfig.set").size(), before + 1);
        EXPECT_TRUE(sameJson(lastSet(fake), c.sent)) << printJson(lastSet(fake)).toStdString();
        EXPECT_EQ(host_->closed, QStringList{"ModuleNetworkSettingsV"});
        // The host's record of a close does not destroy the screen; it goes here, before the next
        // case opens its own.
        delete screen;
    }
    // Nothing of the request reached the log: only the names of its keys.
    for (const char* secret : {"hotspot-pass", "new-pass-9", "home-wifi-1", "mqtt-secret-2", "tok-secret-3"})
        EXPECT_EQ(logged(QString::fromLatin1(secret)), 0) << secret;
}

// Closed while the module holds its answer (to Save, or to the scan): the late answer reaches no
// closed screen, closes no other page, tells nothing, and nothing is sent again.
TEST_F(WifiSetupTest, ClosedWhileTheModuleHoldsTheAnswer) {
    FakeModule& fake = module(QStringLiteral("W-4"), 104);
    const Json lconfig = Json::object({{"ssid", "Home"}, {"password", "home-wifi-1"}, {"isAp", 0}});
    struct Case {
        const char* name;
        const char* method;
        std::function<void(ModuleNetworkSettingsV*)> start;
    };
    const QList<Case> cases = {
        {"save", "lconfig.set",
         [](ModuleNetworkSettingsV* s) {
             type(edit(s, "password"), QStringLiteral("new-pass-9"));
             s->saveButton()->click();
         }},
        {"scan", "sys.wifi_scan_sync", [](ModuleNetworkSettingsV* s) { detach(s->_scanForNetworks(), "test scan"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host_->closed.clear();
        clearNotices();
        // The QPointer turns null if the screen is destroyed by anything else, and deleting null
        // does nothing, so the delete below cannot run twice on one object.
        QPointer<ModuleNetworkSettingsV> screen = open(fake, 104, lconfig, false);
        fake.local().setSilent(true);  // the module takes its time to answer
        c.start(screen);
        // The screen may go only once the request has arrived; deleted earlier, it might not have
        // sent anything and the case would prove nothing.
        ASSERT_TRUE(waitUntil([&] { return fake.local().heldRequests() == 1; }));
        // Counts requests of every method, so the comparison at the end would also notice a retry
        // or a follow-up read.
        const qsizetype sent = fake.rpc().received().size();
        EXPECT_EQ(fake.rpc().receivedParams(c.method).size(), 1) << "the request held is the action's";
        delete screen.data();  // the user goes back
        fake.local().setSilent(false);
        fake.local().answerHeld();
        // The checks below are for things that must not happen, so the late answer first gets time
        // to cause them.
        settle(100ms);
        EXPECT_TRUE(host_->closed.isEmpty()) << host_->closed.join('|').toStdString();
        EXPECT_TRUE(notices_.texts().isEmpty()) << notices_.texts().join('|').toStdString();
        EXPECT_EQ(fake.rpc().received().size(), sent);
    }
}

// One screen goes through all the stages, and what is typed in one is still in the form in the
// next, so their order matters.
TEST_F(WifiSetupTest, FormAndModuleRefusals) {
    FakeModule& fake = module(QStringLiteral("W-2"), 102);
    // The address is stored although the mode is hotspot: "ips" is then missing from the form
    // because of the mode, and the section is open once the mode changes.
    const Json lconfig = Json::object({{"ssid", "Home"}, {"password", "home-wifi-1"}, {"isAp", 1}, {"ips", "192.168.1.50"}});
    ModuleNetworkSettingsV* screen = open(fake, 102, lconfig);
    // A hotspot shows neither the scan nor the static address.
    EXPECT_TRUE(screen->isAp());
    // isVisibleTo(screen) asks whether the widget would show if the screen did, so the result does
    // not depend on the window being on display.
    EXPECT_FALSE(screen->scanPanel()->isVisibleTo(screen));
    EXPECT_FALSE(screen->advancedButton()->isVisibleTo(screen));
    EXPECT_EQ(edit(screen, "ips"), nullptr);
    EXPECT_EQ(edit(screen, "password")->echoMode(), QLineEdit::Password);

    // Seven characters, one short of the hotspot's minimum. The same text passes further down in
    // station mode.
    type(edit(screen, "password"), QStringLiteral("seven77"));
    save(screen);
    EXPECT_EQ(errorOf(screen, "password"), "Password must be at least 8 characters");
    // Station mode takes the same password, and opens the static address again.
    screen->_setApMode(false);
    EXPECT_TRUE(screen->advancedOpen());
    type(edit(screen, "ips"), QStringLiteral("192.168.1.50"));
    type(edit(screen, "ipg"), QStringLiteral("192.168.2.1"));
    type(edit(screen, "ssid"), QStringLiteral("Typed"));
    type(edit(screen, "password"), QString());
    // Two fields are wrong at once, and this one Save must mark both.
    save(screen);
    EXPECT_EQ(errorOf(screen, "password"), "Field cannot be empty");
    EXPECT_EQ(errorOf(screen, "ipg"), "Gateway must be in the same subnet");
    // Checked after both refused Saves: neither of them reached the module.
    EXPECT_TRUE(fake.rpc().receivedParams("lconfig.set").isEmpty());

    // The module refuses: its reason, the screen open with everything entered.
    fake.network().refuseSets(rpcError(4, QStringLiteral("flash busy")));
    type(edit(screen, "password"), QStringLiteral("seven77"));
    type(edit(screen, "ipg"), QStringLiteral("192.168.1.9"));
    save(screen);
    // The first request to get past the form, which also shows that seven characters are enough in
    // station mode.
    EXPECT_EQ(fake.rpc().receivedParams("lconfig.set").size(), 1);
    EXPECT_EQ(notices_.texts(), QStringList{"flash busy"});
    EXPECT_TRUE(host_->closed.isEmpty());
    EXPECT_EQ(edit(screen, "password")->text(), "seven77");
    EXPECT_EQ(edit(screen, "ipg")->text(), "192.168.1.9");

    // A module that never answers (it restarted): "Error configuring module", still open.
    clearNotices();
    // Lifts the refusal, so that silence is the only thing wrong with the module in this stage.
    fake.network().refuseSets(std::nullopt);
    fake.local().setSilent(true);
    // The save() helper would wait here for an end that comes only when the test moves the clock,
    // so the coroutine is held and waited for by hand.
    Started<> silent(screen->save());
    // The request must be under way before the clock moves, or the time-out would not yet be
    // running when the 15 seconds pass.
    ASSERT_TRUE(waitUntil([&] { return fake.local().heldRequests() == 1; }));
    EXPECT_FALSE(screen->saveButton()->isEnabled());
    clock_.advance(15000ms);  // the module client's receive time-out
    ASSERT_TRUE(waitUntil([&] { return silent.done(); }));
    EXPECT_EQ(notices_.texts(), QStringList{"Error configuring module"});
    EXPECT_TRUE(host_->closed.isEmpty());
    EXPECT_TRUE(screen->saveButton()->isEnabled());
    // The typed password went nowhere but the module.
    EXPECT_EQ(logged(QStringLiteral("seven77")), 0);
}

// The blocks share one screen and build on each other: the three rows of the second are the
// earlier results that the third expects to survive.
TEST_F(WifiSetupTest, ScanLimitSingleRunAndMalformedReplies) {
    FakeModule& fake = module(QStringLiteral("W-3"), 103);
    ModuleNetworkSettingsV* screen = open(fake, 103, Json::object({{"ssid", "Office"}, {"password", "office-pw-1"}, {"isAp", 0}}));
    ASSERT_TRUE(screen->scanPanel()->isVisibleTo(screen));
    EXPECT_EQ(screen->scanPanel()->resultArea()->objectName(), "wifi-scan-idle");

    {
        SCOPED_TRACE("12 s without an answer ends in the failed state; the late answer is ignored");
        // A valid reply with one network, so that a late answer taken by mistake would show up as
        // a row.
        fake.network().setScanReply(scanReply(Json::array({network("Late", -40, 3)})));
        fake.local().setSilent(true);
        AppButton* button = screen->scanPanel()->scanButton();
        button->click();
        button->click();  // a double click starts one scan
        ASSERT_TRUE(waitUntil([&] { return fake.local().heldRequests() == 1; }));
        settle(20ms);
        EXPECT_EQ(fake.rpc().receivedParams("sys.wifi_scan_sync").size(), 1);
        EXPECT_TRUE(screen->isScanning());
        EXPECT_EQ(screen->scanPanel()->resultArea()->objectName(), "wifi-scan-progress");
        EXPECT_FALSE(screen->scanPanel()->scanButton()->isEnabled());
        // Just short of the limit: 11900 ms must leave the scan running, and the 100 ms that
        // follow make up the full 12 s.
        clock_.advance(11900ms);
        settle(20ms);
        EXPECT_TRUE(screen->isScanning());
        clock_.advance(100ms);
        ASSERT_TRUE(waitUntil([&] { return !screen->isScanning(); }));
        EXPECT_EQ(screen->scanPanel()->resultArea()->objectName(), "wifi-scan-error-results");
        fake.local().setSilent(false);
        fake.local().answerHeld();
        settle(100ms);
        EXPECT_TRUE(screen->scanPanel()->rows().isEmpty());
        EXPECT_EQ(screen->scanPanel()->resultArea()->objectName(), "wifi-scan-error-results");
    }
    {
        SCOPED_TRACE("Office is preselected over office; rssi 0 has no signal");
        // Two names that differ only in case, with the wrong one stronger, so a match that ignored
        // case or took the best signal would choose "office". Rows are ordered by falling rssi: 0,
        // -50, -60.
        fake.network().setScanReply(scanReply(Json::array({network("office", -50, 3), network("Office", -60, 3), network("Zero", 0, 0)})));
        const QList<NetworkRow*> rows = scan(screen);
        ASSERT_EQ(rows.size(), 3);
        EXPECT_EQ(rows[0]->objectName(), "wifi-network-Zero");  // 0 dBm is the strongest number
        // A value of 0 sorts first yet is drawn with no bars, so the order and the icon follow
        // different rules.
        EXPECT_EQ(rows[0]->findChild<QLabel*>("networkSignalIcon")->property("symbol"), "signal_wifi_0_bar");
        EXPECT_TRUE(rows[0]->findChild<QLabel*>("networkDetails")->text().contains("0 dBm"));
        EXPECT_FALSE(rows[1]->isSelected());  // office
        EXPECT_TRUE(rows[2]->isSelected());   // Office
        ASSERT_TRUE(screen->selectedNetwork());
        EXPECT_EQ(screen->selectedNetwork()->ssid, "Office");
        EXPECT_EQ(screen->scanPanel()->resultArea()->objectName(), "wifi-scan-results");
        // The rows are tab stops.
        EXPECT_EQ(rows[1]->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    }
    {
        SCOPED_TRACE("malformed replies reach the log only; the earlier results stay selectable");
        clearNotices();
        const int before = logged(QStringLiteral("Invalid Wi-Fi scan response"));
        // "params" is a number where an object is expected.
        fake.network().setScanReply(Json::object({{"params", 5}}));
        const QList<NetworkRow*> rows = scan(screen);
        EXPECT_EQ(rows.size(), 3);
        EXPECT_EQ(screen->scanPanel()->resultArea()->objectName(), "wifi-scan-error-results");
        EXPECT_EQ(logged(QStringLiteral("Invalid Wi-Fi scan response")), before + 1);
        fake.network().setScanReply(rpcError(1, QStringLiteral("radio off")));
        scan(screen);
        // A lower bound, because the count covers the whole test so far and not just this reply.
        EXPECT_GE(logged(QStringLiteral("Wi-Fi scan failed")), 2);
        EXPECT_TRUE(notices_.texts().isEmpty());
        // No "items": nothing found.
        fake.network().setScanReply(Json::object({{"params", Json::object()}}));
        // A reply without "items" is a valid empty result: it clears the rows and the selection,
        // where the two failed replies before it kept them.
        EXPECT_TRUE(scan(screen).isEmpty());
        EXPECT_TRUE(screen->scanPanel()->resultArea()->findChild<QWidget*>("wifiScanEmpty"));
        EXPECT_FALSE(screen->selectedNetwork());
    }
    {
        SCOPED_TRACE("closed while a scan runs: the late failure is still logged, nothing else happens");
        fake.network().setScanReply(rpcError(1, QStringLiteral("radio off")));
        fake.local().setSilent(true);
        Started<> scanning(screen->_scanForNetworks());
        ASSERT_TRUE(waitUntil([&] { return fake.local().heldRequests() == 1; }));
        // Taken while the answer is still held, so the one extra entry at the end must come from
        // the failure that arrives after the screen is gone.
        const int failures = logged(QStringLiteral("Wi-Fi scan failed"));
        // The screen pointer is dead from here on, so this block has to stay the last. The
        // coroutine in "scanning" outlives the screen and must still end without an exception.
        delete screen;
        fake.local().setSilent(false);
        fake.local().answerHeld();
        ASSERT_TRUE(waitUntil([&] { return scanning.done(); }));
        scanning.check();
        EXPECT_EQ(logged(QStringLiteral("Wi-Fi scan failed")), failures + 1);
    }
}

TEST_F(WifiSetupTest, SelectionKeepsOrEmptiesThePassword) {
    FakeModule& fake = module(QStringLiteral("W-4"), 104);
    ModuleNetworkSettingsV* screen = open(fake, 104, Json::object({{"ssid", "Home"}, {"password", "home-wifi-1"}, {"isAp", 0}}));
    // Listed strongest first, so the rows keep this order: 0 is Home, 1 is Cafe, 2 is Shop.
    fake.network().setScanReply(scanReply(Json::array({network("Home", -50, 3), network("Cafe", -70, 0), network("Shop", -80, 4)})));
    QList<NetworkRow*> rows = scan(screen);
    ASSERT_EQ(rows.size(), 3);
    QLineEdit* password = edit(screen, "password");

    // The protected network already chosen: the typed password stays, the cursor goes into it.
    screen->passwordEye()->click();
    EXPECT_EQ(password->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(screen->passwordEye()->toolTip(), "Hide password");
    QTest::keyClick(rows[0], Qt::Key_Space);
    EXPECT_EQ(password->text(), "home-wifi-1");
    EXPECT_EQ(password->echoMode(), QLineEdit::Normal);

    // An open network: the password is emptied, its hint says none is needed, Save sends "".
    rows = screen->scanPanel()->rows();
    QTest::mouseClick(rows[1], Qt::LeftButton);
    EXPECT_EQ(edit(screen, "ssid")->text(), "Cafe");
    EXPECT_EQ(password->text(), "");
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);  // another name: masked again
    EXPECT_EQ(password->placeholderText(), "No password is required for this network");
    EXPECT_TRUE(screen->_selectedNetworkIsOpen());
    // The empty password passes here because the chosen network is open; for a name typed by hand
    // the form refuses it with "Field cannot be empty".
    save(screen);
    EXPECT_TRUE(sameJson(lastSet(fake), Json::object({{"ssid", "Cafe"}, {"password", ""}, {"isAp", 0}, {"reset", true}})))
        << printJson(lastSet(fake)).toStdString();

    // Another protected network: emptied, and the cursor waits in the password field.
    host_->closed.clear();
    // Something has to be in the field, or its being emptied by the next selection could not be
    // seen.
    type(password, QStringLiteral("typed-pw-1"));
    rows = screen->scanPanel()->rows();
    QTest::mouseClick(rows[2], Qt::LeftButton);
    EXPECT_EQ(password->text(), "");
    settle(30ms);
    EXPECT_TRUE(password->hasFocus());
    EXPECT_EQ(password->placeholderText(), "Enter the WiFi password");
    // Typing another name drops the selection.
    type(edit(screen, "ssid"), QStringLiteral("Shop 2"));
    EXPECT_FALSE(screen->selectedNetwork());
    EXPECT_TRUE(screen->infoText()->text().contains("Shop 2"));
}

}  // namespace detail_wifi_setup_test
