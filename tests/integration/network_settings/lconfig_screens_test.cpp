// MQTT, Modbus and SIM users against FakeModule's local HTTP: what each sends, the module's
// refusals, the form rules, the failed load of Modbus, the SIM-user limits and dialogs, and the
// MQTT save that never leaves the verified local route.

#include "unopenable.h"
#include "network_world.h"

#include "dialogs/d_confirmation.h"
#include "views/route_args.h"
#include "services/handlers.h"
#include "views/settings/network/network_settings_routes.h"
#include "views/device_details/device_details_routes.h"
#include "views/device_details/module_page_parts.h"
#include "views/device_details/module_routes.h"
#include "views/screen_routes.h"
#include "views/settings/network/module_network_settings_v.h"
#include "views/settings/network/modbus_settings_v.h"
#include "views/settings/network/mqtt_ev.h"
#include "views/settings/network/network_scan_panel.h"
#include "views/settings/network/sim_users_v.h"
#include "wids/app_button.h"
#include "wids/c_scaffold.h"
#include "wids/w_custom_text_form_field.h"
#include "wids/w_toggle.h"

#include <QLabel>
#include <QToolButton>

namespace detail_lconfig_screens_test {

using namespace network_world;

// The configuration the fake module holds in most tests here. It has no "mqe" and no "susers" key,
// so a test can tell an absent key from one sent as 0 or as an empty list. Its passwords and
// tokens are distinct strings, which lets expectNotLogged search the log for each of them at the
// end of a test.
const Json kRead = Json::object({{"ssid", "Home"},   {"password", "home-wifi-1"}, {"isAp", 0},    {"rc", 2},
                                 {"mqs", "broker.lan"}, {"mqu", "pump"},         {"mqp", "mqtt-pass-7"}, {"mqo", 1},
                                 {"token", "tok-cloud-8"}, {"tokenm", "tok-mqtt-9"}, {"msi", 3}, {"msb", 19200}});

// Screens are put on host_ and driven through their own widgets. What they did is then read from
// three places: the requests the fake module received, the notices shown and the names in
// host_->closed.
class LconfigScreensTest : public NetworkWorld {
protected:
    // The form gets its configuration as an argument and does not read it from the module, so a
    // test may pass any document. The save callback keeps its own copy of vm, so it does not
    // depend on the caller's variable.
    MQTTEV* openMqtt(const ModuleVM& vm, const Json& lconfig) {
        return host_->hold(new MQTTEV(LConfigM::fromMap(lconfig), [vm](LConfigM edited) { return Handlers::on_lconfig_save(vm, std::move(edited)); }));
    }
    // Starts the save and waits for it to end, so a caller can check the results on the next line.
    // A failed ASSERT in here leaves only this helper: the calling test runs on, marked as failed.
    static void submit(MQTTEV* screen) {
        Started<> saving(screen->submit());
        ASSERT_TRUE(waitUntil([&] { return saving.done(); }, 10s));
        saving.check();
    }
    // An empty result means no error is displayed. isHidden() looks at the label's own flag, so
    // the answer does not depend on whether the window around it is on screen.
    static QString errorOf(WCustomTextFormField* field) { return field->errorLabel()->isHidden() ? QString() : field->errorLabel()->text(); }

    // SIM users: the dialog that is open, filled and confirmed.
    void answerUserDialog(const QString& name, const QString& phone) {
        // Call this after the add or edit task has been started, since that task opens the dialog.
        // The wait covers the time until it appears.
        ASSERT_TRUE(waitUntil([this] { return host_->dialog<SimUserDialog>() != nullptr; }));
        SimUserDialog* dialog = host_->dialog<SimUserDialog>();
        type(dialog->nameField(), name);
        type(dialog->phoneField(), phone);
        dialog->confirmButton()->click();
    }
    // The document is set before the screen is built because the screen begins loading on its own.
    // On return loading has ended, so users() and cards() can be read at once.
    SimUsersV* openSimUsers(FakeModule& fake, int n, Json users, bool localLink = true) {
        Json lconfig = kRead;
        lconfig["susers"] = std::move(users);
        fake.network().setDocument(lconfig);
        SimUsersV* screen = host_->hold(new SimUsersV(view(fake.id(), n, localLink)));
        EXPECT_TRUE(waitUntil([screen] { return !screen->isLoading(); }));
        return screen;
    }
    // Waits for an action whose dialogs have already been answered. Called earlier it would time
    // out, because the action is still waiting for the user's reply.
    template <typename T>
    static void finish(Started<T>& action) {
        ASSERT_TRUE(waitUntil([&] { return action.done(); }));
        action.check();
    }
    // Without a name the "n" key is left out altogether, which is a different record from one
    // whose name is blank, such as "  ".
    static Json user(const char* phone, const char* name = nullptr) {
        Json u = Json::object({{"ph", phone}});
        if (name) u["n"] = name;
        return u;
    }
};

TEST_F(LconfigScreensTest, MqttSendsEveryKeyBackOverTheLocalRouteOnly) {
    FakeModule& fake = module(QStringLiteral("Q-1"), 111);
    const ModuleVM vm = view(QStringLiteral("Q-1"), 111);
    {
        SCOPED_TRACE("\"mqe\" absent stays absent; a cleared server is sent as \"\"; the rest as read");
        MQTTEV* screen = openMqtt(vm, kRead);
        // kRead has no "mqe", and the form shows that as switched off.
        EXPECT_FALSE(screen->enabledSwitch()->switchButton()->isChecked());
        EXPECT_EQ(screen->field("mqp")->lineEdit()->echoMode(), QLineEdit::Password);
        type(screen->field("mqs")->lineEdit(), QString());
        submit(screen);
        // The whole object is compared, so a key dropped from the request, or one added such as
        // "mqe":0, fails the test just as a wrong value does. An MQTT save asks for a restart with
        // "reset" true.
        Json expected = kRead;
        expected["mqs"] = "";
        expected["reset"] = true;
        EXPECT_TRUE(sameJson(lastSet(fake), expected)) << printJson(lastSet(fake)).toStdString();
        EXPECT_EQ(host_->closed, QStringList{"MQTTEV"});
        EXPECT_TRUE(notices_.texts().contains("Saved, restarting..."));
        // Each block opens a form of its own on the same module, so the old one goes first. The
        // requests the fake has received are not reset and keep adding up from block to block.
        delete screen;
    }
    {
        SCOPED_TRACE("on and off again sends 0; Enter in the last field saves");
        host_->closed.clear();
        MQTTEV* screen = openMqtt(vm, kRead);
        // The switch ends where it began, but it has been touched: the request now carries "mqe"
        // as 0, where the untouched form in the block above left the key out.
        screen->enabledSwitch()->switchButton()->click();
        screen->enabledSwitch()->switchButton()->click();
        type(screen->field("mqp")->lineEdit(), QStringLiteral("mqtt-pass-new"));
        // Here the form starts the save itself and the test holds no task to wait for. It
        // therefore waits first for the request and then for the form to close.
        QTest::keyClick(screen->field("mqp")->lineEdit(), Qt::Key_Return);
        // Two in total: the one from the block above and this one.
        ASSERT_TRUE(waitUntil([&] { return fake.rpc().receivedParams("lconfig.set").size() == 2; }));
        ASSERT_TRUE(waitUntil([&] { return !host_->closed.isEmpty(); }));
        EXPECT_EQ(lastSet(fake)["mqe"], 0);
        EXPECT_EQ(lastSet(fake)["mqp"], "mqtt-pass-new");
        delete screen;
    }
    {
        SCOPED_TRACE("a refusal: the module's text, the form stays with what was entered");
        host_->closed.clear();
        clearNotices();
        // The refusal stays in force for later saves until it is lifted with nullopt at the end of
        // the block.
        fake.network().refuseSets(rpcError(6, QStringLiteral("broker unreachable")));
        MQTTEV* screen = openMqtt(vm, kRead);
        type(screen->field("mqu")->lineEdit(), QStringLiteral("other"));
        submit(screen);
        EXPECT_TRUE(notices_.texts().contains("broker unreachable"));
        EXPECT_TRUE(host_->closed.isEmpty());
        EXPECT_EQ(screen->field("mqu")->lineEdit()->text(), "other");
        EXPECT_FALSE(screen->isBusy());
        fake.network().refuseSets(std::nullopt);
        delete screen;
    }
    {
        SCOPED_TRACE("no verified local route: the user is told, nothing is sent anywhere");
        FakeModule& away = module(QStringLiteral("Q-2"), 112, false);
        cloudConnected();
        ModuleVM cloudOnly = view(QStringLiteral("Q-2"), 112, false);
        // The cloud is connected and the module is marked as reachable through it, so a remote
        // road does exist. The empty lists checked below thus show that the save declines that
        // road, not that it found none.
        cloudOnly.network = NetworkConnection_t::Local_Remote;
        MQTTEV* screen = openMqtt(cloudOnly, kRead);
        submit(screen);
        EXPECT_EQ(host_->infos, QStringList{"To change this setting, connect to the device local Wi‑Fi"});
        EXPECT_TRUE(away.rpc().received().isEmpty());
        EXPECT_TRUE(host_->closed.isEmpty());
        delete screen;
    }
    // Covers the whole test, not just the last block: the saves that succeeded locally must not
    // have sent a copy to the cloud either.
    EXPECT_TRUE(remote_.sent.isEmpty());  // the cloud saw no configuration
    // Includes the password typed during the test as well as the ones that were read from kRead.
    expectNotLogged({"home-wifi-1", "mqtt-pass-7", "mqtt-pass-new", "tok-cloud-8", "tok-mqtt-9"});
}

TEST_F(LconfigScreensTest, ModbusRulesSaveRefusalAndFailedLoad) {
    // An empty expected text means the value is accepted, as value_or turns a missing error into
    // an empty string.
    struct Case {
        const char* msi;
        const char* msb;
        const char* msiError;
        const char* msbError;
    };
    // The pairs sit on the edges of the rules: 0 is refused and 1 taken as a slave ID, 9599
    // refused and 9600 taken as a baud rate. "-5" counts as a number that is not positive, while
    // "1.5" is not numeric at all. A single blank is treated like an empty field, and a leading
    // plus sign is accepted.
    const Case cases[] = {
        {"1", "9600", "", ""},
        {"7", "1000000", "", ""},
        {"0", "9600", "Slave ID must be positive", ""},
        {"-5", "9600", "Slave ID must be positive", ""},
        {"1", "9599", "", "Baud rate must be at least 9600"},
        {"12a", "12a", "Slave ID must be numeric", "Baud rate must be numeric"},
        {"", " ", "Enter slave ID", "Enter baud rate"},
        {"1.5", "+9600", "Slave ID must be numeric", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.msi) + " / " + c.msb);
        EXPECT_EQ(ModbusSettingsV::slaveIdError(QString::fromLatin1(c.msi)).value_or(QString()), c.msiError);
        EXPECT_EQ(ModbusSettingsV::baudRateError(QString::fromLatin1(c.msb)).value_or(QString()), c.msbError);
    }

    // The module starts without a local link, so the first load has to fail. The same screen is
    // used through all the blocks below, each starting from the state the previous one left.
    FakeModule& fake = module(QStringLiteral("B-1"), 113, false);
    fake.network().setDocument(kRead);
    ModbusSettingsV* screen = host_->hold(new ModbusSettingsV(view(QStringLiteral("B-1"), 113)));
    {
        SCOPED_TRACE("a failed load: the error with Retry, not an endless spinner");
        ASSERT_TRUE(waitUntil([&] { return screen->retryButton() != nullptr; }));
        EXPECT_FALSE(screen->isLoaded());
        EXPECT_FALSE(screen->saveButton()->isEnabled());
        EXPECT_TRUE(notices_.texts().contains("Connection error"));
        // Gives the hub a connected, verified client for the module, so that the retry finds the
        // road the first load lacked.
        WsHub::I().testing_putLocalClient(QStringLiteral("B-1"), address(113), WSReconnectStatus::connected, true);
        screen->retryButton()->click();
        ASSERT_TRUE(waitUntil([&] { return screen->isLoaded(); }));
        EXPECT_EQ(screen->field("msi")->lineEdit()->text(), "3");
        EXPECT_EQ(screen->field("msb")->lineEdit()->text(), "19200");
    }
    {
        SCOPED_TRACE("both messages at once, nothing sent");
        type(screen->field("msi")->lineEdit(), QStringLiteral("0"));
        type(screen->field("msb")->lineEdit(), QStringLiteral("12a"));
        screen->saveButton()->click();
        // Nothing signals that a request was not sent, so the test allows a moment for one to go
        // out before it checks that there is none.
        settle(50ms);
        EXPECT_EQ(errorOf(screen->field("msi")), "Slave ID must be positive");
        EXPECT_EQ(errorOf(screen->field("msb")), "Baud rate must be numeric");
        EXPECT_TRUE(fake.rpc().receivedParams("lconfig.set").isEmpty());
    }
    {
        SCOPED_TRACE("a refusal: the module's text, the values entered stay");
        clearNotices();
        fake.network().refuseSets(rpcError(2, QStringLiteral("id in use")));
        type(screen->field("msi")->lineEdit(), QStringLiteral("1"));
        type(screen->field("msb")->lineEdit(), QStringLiteral("9600"));
        // Calling save() directly gives a task that can be waited for, which a click on the button
        // does not.
        Started<> saving(screen->save());
        finish(saving);
        EXPECT_EQ(notices_.texts(), QStringList{"id in use"});
        EXPECT_TRUE(host_->closed.isEmpty());
        EXPECT_EQ(screen->field("msi")->lineEdit()->text(), "1");
        EXPECT_FALSE(screen->isBusy());
        fake.network().refuseSets(std::nullopt);
    }
    {
        SCOPED_TRACE("1 and 9600 sent as numbers, once for a double click");
        clearNotices();
        // The module holds its answer back, which keeps the first save in progress while the
        // second attempt arrives and the busy state is checked.
        fake.local().setSilent(true);
        screen->saveButton()->click();
        // The second attempt comes by the Return key, since the button is disabled once the save
        // is running. Both ways in must share one guard.
        QTest::keyClick(screen->field("msb")->lineEdit(), Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return fake.local().heldRequests() == 1; }));
        // Leaves time for a second request to show up. Without this pause the count of 1 would
        // prove little.
        settle(20ms);
        EXPECT_EQ(fake.local().heldRequests(), 1);
        EXPECT_TRUE(screen->isBusy());
        EXPECT_TRUE(screen->scaffold()->isLoading());
        EXPECT_FALSE(screen->saveButton()->isEnabled());
        fake.local().setSilent(false);
        // Silence is lifted first and the held request answered after it, which lets the save
        // finish and the screen close.
        fake.local().answerHeld();
        ASSERT_TRUE(waitUntil([&] { return !host_->closed.isEmpty(); }));
        ASSERT_EQ(fake.rpc().receivedParams("lconfig.set").size(), 2);  // the refused one and this one
        // Unlike the MQTT form, this screen sends only its two keys, without "reset" or the rest
        // of the configuration. The values are JSON numbers, although they were typed as text.
        EXPECT_EQ(printJson(lastSet(fake)).toStdString(), R"({"msi":1,"msb":9600})");
        EXPECT_EQ(host_->closed, QStringList{"ModbusSettingsV"});
        EXPECT_EQ(notices_.texts(), QStringList{"Success"});
    }
    expectNotLogged({"home-wifi-1", "mqtt-pass-7", "tok-cloud-8", "tok-mqtt-9"});
}

// The blocks share one screen and one module, so the counts build on each other: two users at
// first, three after the first add, eight at the limit and none at the end.
TEST_F(LconfigScreensTest, SimUsersAddEditDeleteAndLimits) {
    FakeModule& fake = module(QStringLiteral("S-1"), 114);
    // Held as the module gave them: a field of the module's own, a blank name.
    Json ali = user("989121111111", "Ali");
    ali["zz"] = Json::object({{"k", 1}});
    SimUsersV* screen = openSimUsers(fake, 114, Json::array({ali, user("989122222222", "  ")}));
    ASSERT_EQ(screen->cards().size(), 2);
    // A blank name shows the phone, without a subtitle.
    EXPECT_EQ(screen->cards()[1]->findChild<QWidget*>("simUserSubtitle"), nullptr);
    {
        SCOPED_TRACE("digits kept only; the users not edited go back as held");
        // The order matters: start the action, answer its dialog, then finish it. The action is
        // suspended while the dialog is open, so finishing it first would wait for an answer
        // nobody gives.
        Started<> add(screen->_onAddUser());
        answerUserDialog(QStringLiteral(" Sara "), QStringLiteral("+98 912-333-3333"));
        finish(add);
        Json expected = kRead;
        // A change of users asks for no restart, so "reset" is false here, where the MQTT save
        // sends true.
        expected["reset"] = false;
        // "+98 912-333-3333" becomes "989123333333" and " Sara " loses its outer blanks. The blank
        // name of the second user is sent back untrimmed, since only the record being entered is
        // tidied.
        expected["susers"] = Json::array({ali, user("989122222222", "  "), user("989123333333", "Sara")});
        EXPECT_TRUE(sameJson(lastSet(fake), expected)) << printJson(lastSet(fake)).toStdString();
        EXPECT_EQ(screen->cards().size(), 3);
        EXPECT_TRUE(notices_.texts().contains("Saved"));
    }
    {
        SCOPED_TRACE("the same number with blanks is a duplicate: nothing sent, list unchanged");
        clearNotices();
        Started<> add(screen->_onAddUser());
        // Numbers are compared by their digits: this one also reduces to 989123333333, the number
        // Sara was saved with.
        answerUserDialog(QString(), QStringLiteral("98 912 333 3333"));
        finish(add);
        // Still the single request from the first add.
        EXPECT_EQ(fake.rpc().receivedParams("lconfig.set").size(), 1);
        EXPECT_EQ(notices_.texts(), QStringList{"This phone number is already added"});
        EXPECT_EQ(screen->users().size(), 3);
    }
    {
        SCOPED_TRACE("editing into another user's number is a duplicate too");
        clearNotices();
        Started<> edit(screen->_onEditUser(screen->users()[0]));
        answerUserDialog(QStringLiteral("Ali"), QStringLiteral("989122222222"));
        finish(edit);
        EXPECT_EQ(fake.rpc().receivedParams("lconfig.set").size(), 1);
        EXPECT_EQ(notices_.texts(), QStringList{"This phone number is already added"});
        // The rejected edit must not have touched the list in memory, or the next save would send
        // the wrong number.
        EXPECT_EQ(screen->users()[0].ph, std::optional<QString>("989121111111"));
    }
    {
        SCOPED_TRACE("a refusal: the module's text, the list as it was");
        clearNotices();
        fake.network().refuseSets(rpcError(9, QStringLiteral("SIM busy")));
        Started<> add(screen->_onAddUser());
        answerUserDialog(QString(), QStringLiteral("0912 444 4444"));
        finish(add);
        EXPECT_EQ(notices_.texts(), QStringList{"SIM busy"});
        EXPECT_EQ(screen->users().size(), 3);
        EXPECT_EQ(screen->cards().size(), 3);
        fake.network().refuseSets(std::nullopt);
    }
    {
        SCOPED_TRACE("a phone without digits stays in the dialog; names are held to 15 bytes while typing");
        Started<> add(screen->_onAddUser());
        ASSERT_TRUE(waitUntil([this] { return host_->dialog<SimUserDialog>() != nullptr; }));
        SimUserDialog* dialog = host_->dialog<SimUserDialog>();
        QTest::keyClicks(dialog->nameField(), QString(16, QLatin1Char('n')));
        EXPECT_EQ(dialog->nameField()->text(), QString(15, QLatin1Char('n')));
        type(dialog->nameField(), QString());
        // This letter takes two bytes in UTF-8. Seven of them make 14 bytes and fit within 15,
        // while the eighth would make 16 and is dropped whole, not cut in half.
        for (int i = 0; i < 8; ++i) dialog->nameField()->insert(QString(QChar(0x0645)));  // typed one by one
        EXPECT_EQ(dialog->nameField()->text(), QString(7, QChar(0x0645)));
        // Nothing is left of this text once everything but digits is removed, so it counts as an
        // empty phone number. The dialog remains open, and the action ends only through the cancel
        // button below.
        type(dialog->phoneField(), QStringLiteral("+ +"));
        dialog->confirmButton()->click();
        EXPECT_EQ(dialog->phoneError()->text(), "Please enter your phone number");
        EXPECT_FALSE(dialog->phoneError()->isHidden());
        dialog->cancelButton()->click();
        finish(add);
        EXPECT_EQ(screen->users().size(), 3);
    }
    {
        SCOPED_TRACE("the eighth user, then the limit dialog");
        // Three users are held at this point, so these five bring the list to exactly eight. A
        // single digit is enough for a phone number.
        for (const char* phone : {"5", "6", "7", "8", "9"}) {
            Started<> add(screen->_onAddUser());
            answerUserDialog(QString(), QString::fromLatin1(phone));
            finish(add);
        }
        EXPECT_EQ(screen->users().size(), 8);
        // At the limit the information dialog takes the place of the entry dialog, so the user is
        // told before typing anything.
        Started<> add(screen->_onAddUser());
        ASSERT_TRUE(waitUntil([this] { return host_->dialog<InfoDialog>() != nullptr; }));
        QStringList texts;
        for (QLabel* label : host_->dialog<InfoDialog>()->findChildren<QLabel*>()) texts.append(label->text());
        EXPECT_TRUE(texts.contains("A device keeps up to 8 SIM users. Delete one to add another.")) << texts.join('|').toStdString();
        host_->dialog<InfoDialog>()->confirmButton()->click();
        finish(add);
        EXPECT_EQ(host_->dialog<SimUserDialog>(), nullptr);
    }
    {
        SCOPED_TRACE("deleting asks first; the last one deleted sends an empty list");
        // Each confirmed delete must shrink users(), which is what ends the loop. It takes eight
        // rounds, each with a question of its own.
        while (!screen->users().isEmpty()) {
            Started<> remove(screen->_onDeleteUser(screen->users().last()));
            ASSERT_TRUE(waitUntil([this] { return host_->dialog<ConfirmationDialog>() != nullptr; }));
            host_->dialog<ConfirmationDialog>()->confirmButton()->click();
            finish(remove);
        }
        // The key has to be present with an empty array. Leaving it out would not tell the module
        // that the last user is gone.
        EXPECT_EQ(lastSet(fake)["susers"], Json::array());
        EXPECT_EQ(fake.network().document()["susers"], Json::array());
        EXPECT_TRUE(screen->findChild<QWidget*>("simUsersEmpty"));
    }
    expectNotLogged({"home-wifi-1", "mqtt-pass-7", "tok-cloud-8", "tok-mqtt-9"});
}

// Each operation the SIM users screen offers (add, an edit left as it was, an edit of one name, the
// delete of another user) sends the users the module holds with only that change: an element this app
// does not read, a user's own fields and every other setting go back exactly as held.
TEST_F(LconfigScreensTest, SimUserOperationsSendTheHeldUsersWithOnlyTheirChange) {
    Json ali = user("989121111111", "Ali");
    ali["zz"] = Json::object({{"k", Json::array({1, 2})}});
    Json bita = user("989122222222", "Bita");
    bita["lim"] = 7;
    // Four elements, of which the screen lists three as users. The string in second place is
    // skipped on screen but must keep its position in what is sent.
    const Json held = Json::array({ali, "not a user", bita, user("989123333333")});
    struct Row {
        const char* operation;
        // press starts the operation and answer then deals with the dialog it opens. They are
        // separate because the operation is already waiting when the answer is given.
        std::function<Task<>(SimUsersV*)> press;
        std::function<void()> answer;
        Json users;  // what the module should hold afterwards
    };
    // The inner lambda copies both pointers, since the parameters are gone by the time it runs.
    // They point to string literals, which last as long as the program.
    const auto answerUser = [this](const char* name, const char* phone) {
        return [this, name, phone] { answerUserDialog(QString::fromLatin1(name), QString::fromLatin1(phone)); };
    };
    const auto confirm = [this] {
        ASSERT_TRUE(waitUntil([this] { return host_->dialog<ConfirmationDialog>() != nullptr; }));
        host_->dialog<ConfirmationDialog>()->confirmButton()->click();
    };
    Json renamed = held;
    // Index 2 in the held array is Bita, whom the screen lists as users()[1]: the string before
    // her shifts the two numberings by one. In the same way users()[2] is the last held element.
    renamed[2]["n"] = "Sara";
    Json added = held;
    added.push_back(user("989124444444", "Dana"));
    const QList<Row> rows{
        {"add", [](SimUsersV* s) { return s->_onAddUser(); }, answerUser("Dana", "989124444444"), added},
        {"edit unchanged", [](SimUsersV* s) { return s->_onEditUser(s->users()[1]); }, answerUser("Bita", "989122222222"), held},
        {"edit one field", [](SimUsersV* s) { return s->_onEditUser(s->users()[1]); }, answerUser("Sara", "989122222222"), renamed},
        {"delete another", [](SimUsersV* s) { return s->_onDeleteUser(s->users()[2]); }, confirm,
         Json::array({ali, "not a user", bita})},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.operation);
        // Every row gets a module with its own id and number, S-3 with 120 up to S-6 with 123, so
        // no row sees the requests or the stored users of another.
        FakeModule& fake = module(QStringLiteral("S-%1").arg(3 + n), 120 + n);
        SimUsersV* screen = openSimUsers(fake, 120 + n, held);
        ++n;
        ASSERT_EQ(screen->users().size(), 3);
        Started<> action(row.press(screen));
        row.answer();
        finish(action);
        Json expected = kRead;
        expected["susers"] = row.users;
        expected["reset"] = false;
        EXPECT_TRUE(sameJson(lastSet(fake), expected, NumberMatch::byValueAndKind)) << printJson(lastSet(fake)).toStdString();
        // "reset" is an instruction in the request and does not become part of the configuration
        // the module keeps, so it is taken out before the stored document is compared.
        expected.erase("reset");
        EXPECT_TRUE(sameJson(fake.network().document(), expected, NumberMatch::byValueAndKind)) << printJson(fake.network().document()).toStdString();
    }
}

TEST_F(LconfigScreensTest, SimUsersWithoutLocalLinkOrConfiguration) {
    FakeModule& fake = module(QStringLiteral("S-2"), 115);
    // The module itself is set up as usual; it is the view handed to the screen that says there is
    // no local link. That is enough for an add to end in an information dialog.
    SimUsersV* screen = openSimUsers(fake, 115, Json::array({user("1")}), false);
    Started<> add(screen->_onAddUser());
    ASSERT_TRUE(waitUntil([this] { return host_->dialog<InfoDialog>() != nullptr; }));
    host_->dialog<InfoDialog>()->confirmButton()->click();
    finish(add);
    EXPECT_EQ(host_->dialog<SimUserDialog>(), nullptr);
    EXPECT_TRUE(fake.rpc().receivedParams("lconfig.set").isEmpty());
    delete screen;

    // A module that does not answer in 5 s: "Error fetching data", the empty panel, nothing to save.
    fake.local().setSilent(true);
    SimUsersV* slow = host_->hold(new SimUsersV(view(QStringLiteral("S-2"), 115)));
    // The request must be on its way before the clock is moved, so that the five seconds are
    // counted from a wait that has already begun.
    ASSERT_TRUE(waitUntil([&] { return fake.local().heldRequests() == 1; }));
    // Moves the test's clock, so the time limit passes without a real wait of five seconds.
    clock_.advance(5000ms);
    ASSERT_TRUE(waitUntil([&] { return !slow->isLoading(); }));
    EXPECT_TRUE(notices_.texts().contains("Error fetching data"));
    EXPECT_TRUE(slow->findChild<QWidget*>("simUsersEmpty"));
    EXPECT_TRUE(slow->addButton());
    // With no configuration read there is nothing to put the users into, so the save reports
    // false. Sending the empty list instead would delete users the screen never saw.
    EXPECT_FALSE(runTask(slow->_saveUsers({}), 2s));
    fake.local().setSilent(false);
    // Lets the late answer arrive and be dealt with while the screen still exists, so no request
    // is left hanging when the test ends.
    fake.local().answerHeld();
    drain();
}

// The four names open their screens with what the hub and the classic page read for them; without it
// they cannot be opened.
TEST_F(LconfigScreensTest, RoutesOpenTheScreensWithWhatTheOpenersRead) {
    FakeModule& fake = module(QStringLiteral("R-1"), 116);
    fake.network().setDocument(kRead);
    // Must come before the first build(), which finds screens by the names registered here.
    DeviceDetailsRoutes::registerScreens();
    const ModuleVM vm = view(QStringLiteral("R-1"), 116);
    const RouteArgs networkArgs = runTask(ModulePageParts::networkSettingsArgs(vm), 5s).toRoute();
    const RouteArgs mqttArgs = MQTTEArgs{vm, LConfigM::fromMap(kRead)}.toRoute();
    // A null objectName marks arguments the screen must refuse: build() then returns no page and
    // reports exactly one message.
    struct Case {
        QString name;
        RouteArgs args;
        const char* objectName;
    };
    const Case cases[] = {
        {ModuleRoutes::kModuleNetworkSettingsV, networkArgs, "ModuleNetworkSettingsV"},
        {ModuleRoutes::kMQTTEV, mqttArgs, "MQTTEV"},
        {ModuleRoutes::kModbusSettingsV, RouteArgs{vm, QString(), Json()}, "ModbusSettingsV"},
        {ModuleRoutes::kSimUsersV, RouteArgs{vm, QString(), Json()}, "SimUsersV"},
        {ModuleRoutes::kModuleNetworkSettingsV, mqttArgs, nullptr},  // no address
        {ModuleRoutes::kMQTTEV, RouteArgs{std::nullopt, QString(), mqttArgs.extra}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Made anew for every case, so its message count belongs to that case alone.
        ExpectUnopenable unopenable;
        QWidget* page = ScreenRoutes::build(c.name, c.args);
        if (c.objectName) {
            ASSERT_TRUE(page);
            host_->hold(page);
            EXPECT_EQ(page->objectName(), c.objectName);
        } else {
            EXPECT_FALSE(page);
            EXPECT_EQ(unopenable.messages.size(), 1);
        }
        // Gives the page time to start its own loading before it is deleted, so that removing a
        // page in the middle of its work is covered too.
        settle(50ms);
        delete page;
    }
    // The loop deleted its pages, so the network screen is built once more to check that the
    // values read from the module reached its fields.
    auto* network = host_->hold(qobject_cast<ModuleNetworkSettingsV*>(ScreenRoutes::build(cases[0].name, cases[0].args)));
    ASSERT_TRUE(network);
    EXPECT_EQ(network->field("ssid")->lineEdit()->text(), "Home");
    EXPECT_TRUE(network->scanPanel()->isVisibleTo(network));  // firmware 4.105+600 can scan
    delete network;
    expectNotLogged({"home-wifi-1", "mqtt-pass-7", "tok-cloud-8", "tok-mqtt-9"});
}

}  // namespace detail_lconfig_screens_test
