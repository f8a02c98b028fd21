// The settings hub's own actions against FakeModule's local HTTP, with the real keyring: the local
// configuration read before the network screen (5 s limit, one unlock on 401), the local password
// set and cleared, and the device time, confirmed, dismissed and refused.

#include "../routing/routing_world.h"
#include "kept_notices.h"
#include "logged.h"
#include "page_host.h"

#include "dialogs/d_confirmation.h"
#include "dialogs/modal_frame.h"
#include "utils/app_notice.h"
#include "views/settings/network/network_settings_routes.h"
#include "views/device_details/local_password_dialog.h"
#include "views/device_details/module_routes.h"
#include "views/device_details/module_settings_v.h"
#include "wids/app_button.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace detail_hub_actions_test {

using namespace routing_world;

// Drives the settings hub's tap handlers from the tap to their last visible effect. Each test that
// uses the hub registers a fake module, puts a ModuleSettingsV for the same id and address number
// into the page host, and starts a handler or clicks a row. A handler suspends while its dialog or
// request is pending, so the test plays the user in the dialog and then waits for the handler to
// end. Results are read from four places: the requests the module received, the notices, the pages
// the host opened and the log.
class HubActionsTest : public RoutingWorld {
protected:
    // The base fixture goes first because the rest builds on its world. The duplicate guard is
    // reached through static calls, so a text shown by an earlier test could otherwise suppress
    // the same text here.
    void SetUp() override {
        RoutingWorld::SetUp();
        AppNotice::resetDuplicateGuard();
        AppNotice::messengerKey().install(&notices_);
        host_ = std::make_unique<PageHost>(1000, 900);
    }
    // Undoes SetUp in reverse: the widgets go first, while the messenger and the fake module still
    // exist. The messenger is then uninstalled because it points at a member of this fixture,
    // which dies with the test.
    void TearDown() override {
        host_.reset();
        AppNotice::messengerKey().install(nullptr);
        AppNotice::resetDuplicateGuard();
        RoutingWorld::TearDown();
    }

    // The number must be the one given to module() for this id, since both derive the address from
    // it. With another number the hub would talk to an address where this fake does not listen.
    ModuleVM view(const QString& mid, int n) const {
        ModuleVM vm;
        vm.mid = mid;
        vm.name = QStringLiteral("Garden");
        vm.type = ModuleType::TZ5;
        vm.schema = 1;
        vm.v = QStringLiteral("4.105+600");
        vm.ip = address(n);
        vm.localIp = vm.ip;
        vm.localStatus = WSReconnectStatus::connected;
        return vm;
    }
    // Returns null when the wait runs out, because the result of waitUntil is not looked at here;
    // the second lookup decides. A caller that needs a clear failure asserts on the pointer.
    template <typename Card>
    Card* waitForDialog() {
        waitUntil([this] { return host_->dialog<Card>() != nullptr; });
        return host_->dialog<Card>();
    }
    // The record and the guard are cleared together: with the record alone emptied, a repeated
    // text could be held back and the next case would miss its notice.
    void clearNotices() {
        notices_.shown.clear();
        AppNotice::resetDuplicateGuard();
    }

    KeptNotices notices_;
    std::unique_ptr<PageHost> host_;
};

// The three cases share one module and one hub, so the count of received "time.set" calls runs on
// through them: 1 after the confirmation, still 1 after the dismissal, 2 after the refusal.
TEST_F(HubActionsTest, SetTimeConfirmedDismissedAndRefused) {
    FakeModule& fake = module(QStringLiteral("M-17"), 91);
    // The handler below captures this by reference, so assigning a new value later changes the
    // module's reply without registering the method again.
    Json answer = Json::object({{"result", "ok"}});
    fake.rpc().on(QStringLiteral("time.set"), [&answer](const Json&) { return answer; });
    ModuleSettingsV* hub = host_->hold(new ModuleSettingsV(view(QStringLiteral("M-17"), 91)));

    {
        SCOPED_TRACE("confirmed");
        // Started rather than a blocking run: the handler cannot finish until the dialog it opens
        // is answered, and the test has to do that itself.
        Started<> tap(hub->_onTapSetTime());
        ConfirmationDialog* ask = waitForDialog<ConfirmationDialog>();
        ASSERT_TRUE(ask);
        EXPECT_TRUE(ask->findChildren<QLabel*>().size() > 0);
        ask->confirmButton()->click();
        ASSERT_TRUE(waitUntil([&] { return tap.done(); }));
        tap.check();
        ASSERT_EQ(fake.rpc().receivedParams("time.set").size(), 1);
        // Exact equality works because the time comes from the test's clock, which moves when the
        // test advances it.
        EXPECT_EQ(fake.rpc().receivedParams("time.set")[0]["unixtime"], clock_.now().secs());
        EXPECT_EQ(notices_.texts(), QStringList{"Device time set"});
    }
    {
        SCOPED_TRACE("dismissed");
        clearNotices();
        Started<> tap(hub->_onTapSetTime());
        ConfirmationDialog* ask = waitForDialog<ConfirmationDialog>();
        ASSERT_TRUE(ask);
        // The card sits inside a ModalFrame, and dismissing the frame closes the question without
        // pressing either of its buttons.
        qobject_cast<ModalFrame*>(ask->parentWidget())->dismiss();
        ASSERT_TRUE(waitUntil([&] { return tap.done(); }));
        EXPECT_EQ(fake.rpc().receivedParams("time.set").size(), 1);
        EXPECT_TRUE(notices_.texts().isEmpty());
    }
    {
        SCOPED_TRACE("refused by the module");
        clearNotices();
        answer = rpcError(3, QStringLiteral("clock busy"));
        Started<> tap(hub->_onTapSetTime());
        waitForDialog<ConfirmationDialog>()->confirmButton()->click();
        // The refusal is told in a second dialog, and the handler stays pending until that one is
        // closed too. That is why its button is clicked before waiting for the tap to end.
        InfoDialog* failed = waitForDialog<InfoDialog>();
        ASSERT_TRUE(failed);
        QStringList texts;
        for (QLabel* label : failed->findChildren<QLabel*>()) texts.append(label->text());
        EXPECT_TRUE(texts.contains("Failed to set time")) << texts.join('|').toStdString();
        failed->confirmButton()->click();
        ASSERT_TRUE(waitUntil([&] { return tap.done(); }));
        // The second call did reach the module, so the failure came from its answer and not from a
        // request that was never sent.
        EXPECT_EQ(fake.rpc().receivedParams("time.set").size(), 2);
        EXPECT_TRUE(notices_.texts().isEmpty()) << notices_.texts().join('|').toStdString();
    }
}

TEST_F(HubActionsTest, NetworkSettingsReadTheLocalConfigurationFirst) {
    FakeModule& fake = module(QStringLiteral("N-1"), 92);
    // The password in this reply is a marker: the log is searched for it at the end of the test.
    fake.rpc().on(QStringLiteral("lconfig.get"), [](const Json&) {
        return Json::object({{"params", Json::object({{"ssid", "Home"}, {"password", "wifi-secret-9"}, {"isAp", 0}})}});
    });
    ModuleSettingsV* hub = host_->hold(new ModuleSettingsV(view(QStringLiteral("N-1"), 92)));

    {
        SCOPED_TRACE("a silent module is given up after 5 s");
        fake.local().setSilent(true);
        Started<> tap(hub->_onTapNetworkSettings());
        // The request must be at the module before the clock moves; otherwise the time could be
        // advanced before the limit has started to run.
        ASSERT_TRUE(waitUntil([&] { return fake.local().heldRequests() == 1; }));
        // 4900 ms leaves the handler waiting and the further 100 ms reaches exactly 5000 ms. The
        // short settle gives a handler that gave up too early the chance to show it.
        clock_.advance(4900ms);
        settle(20ms);
        EXPECT_FALSE(tap.done());
        clock_.advance(100ms);
        ASSERT_TRUE(waitUntil([&] { return tap.done(); }));
        tap.check();
        EXPECT_TRUE(host_->opened.isEmpty());
        fake.local().setSilent(false);
        // Releases the answer after the handler has given up. A late reply must not open the
        // screen behind the user's back.
        fake.local().answerHeld();
        settle(50ms);
        EXPECT_TRUE(host_->opened.isEmpty());
    }
    {
        SCOPED_TRACE("a 401 asks for the password once and tries once more");
        fake.local().setPassword(QStringLiteral("pw-1"));
        // Stands in for the password prompt: it submits once, and the prompt counts as successful
        // when submit returns no error.
        host_->onPassword = [](LocalPasswordRequest request) -> Task<bool> {
            const std::optional<QString> error = co_await request.submit(QStringLiteral("pw-1"));
            co_return !error;
        };
        // The counter runs on over the fake's life, so the check below is relative. One more
        // refusal means the first read got the 401 and the repeated read was accepted.
        const int refusals = fake.local().refusals();
        Started<> tap(hub->_onTapNetworkSettings());
        ASSERT_TRUE(waitUntil([&] { return tap.done(); }));
        tap.check();
        EXPECT_EQ(host_->passwordPrompts.size(), 1);
        EXPECT_EQ(fake.local().refusals(), refusals + 1);
        ASSERT_EQ(host_->opened.size(), 1);
        EXPECT_EQ(host_->opened[0].name, ModuleRoutes::kModuleNetworkSettingsV);
        // Reads the arguments back as the target page would, so a value lost while packing them
        // into the route shows up here.
        const std::optional<ModuleNetworkSettingsArgs> given = ModuleNetworkSettingsArgs::fromRoute(host_->opened[0].args);
        ASSERT_TRUE(given);
        EXPECT_EQ(given->ip, address(92));
        EXPECT_EQ(given->lconfig.toMap()["ssid"], "Home");
        EXPECT_TRUE(given->scanSupported);
    }
    // The configuration body and its secrets never reach the log.
    EXPECT_EQ(logged(QStringLiteral("wifi-secret-9")), 0);
    EXPECT_EQ(logged(QStringLiteral("pw-1")), 0);
}

// Two quick taps on a row that reads first read once and open one screen; once that read is over the
// row runs again.
TEST_F(HubActionsTest, TwoQuickTapsOnAReadingRowOpenOneScreen) {
    FakeModule& fake = module(QStringLiteral("N-2"), 93);
    fake.rpc().on(QStringLiteral("lconfig.get"), [](const Json&) {
        return Json::object({{"params", Json::object({{"ssid", "Home"}, {"isAp", 0}})}});
    });
    ModuleSettingsV* hub = host_->hold(new ModuleSettingsV(view(QStringLiteral("N-2"), 93)));
    for (const char* key : {"network", "mqtt"}) {
        SCOPED_TRACE(key);
        // The expected sizes, 1 and then 2, are per row, so what the previous row opened has to go
        // first.
        host_->opened.clear();
        QWidget* row = hub->row(QString::fromLatin1(key));
        if (!row) continue;  // MQTT only where the module has it
        // A silent module keeps the first read pending, so the second click surely lands while
        // that read is still running.
        fake.local().setSilent(true);
        const int before = fake.local().heldRequests();
        QTest::mouseClick(row, Qt::LeftButton);
        QTest::mouseClick(row, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return fake.local().heldRequests() == before + 1; }));
        // The wait above ends at the first request. The extra time lets a second one arrive, if
        // the row wrongly sent it.
        settle(50ms);
        EXPECT_EQ(fake.local().heldRequests(), before + 1);
        fake.local().setSilent(false);
        fake.local().answerHeld();
        ASSERT_TRUE(waitUntil([&] { return host_->opened.size() == 1; }));
        settle(50ms);
        EXPECT_EQ(host_->opened.size(), 1);

        // Guards against a row that stays blocked after its first read. The module answers
        // normally now, so the count goes from 1 to 2.
        QTest::mouseClick(row, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return host_->opened.size() == 2; })) << "the row runs again once its read is over";
    }
}

// The order of the cases matters: the first leaves a saved password and token, the third needs
// that password to unlock and then removes both, and the fourth relies on nothing being saved any
// more.
TEST_F(HubActionsTest, LocalPasswordSetClearedUnlockedAndRefused) {
    FakeModule& fake = module(QStringLiteral("M-17"), 93);
    const QString ip = address(93);
    ModuleSettingsV* hub = host_->hold(new ModuleSettingsV(view(QStringLiteral("M-17"), 93)));
    // Types `password` into the open dialog and saves it.
    const auto enter = [this](const QString& password) {
        LocalPasswordDialog* dialog = waitForDialog<LocalPasswordDialog>();
        // A failed ASSERT leaves just this lambda, not the test, so the caller goes on to its own
        // wait.
        ASSERT_TRUE(dialog);
        dialog->field()->setText(password);
        QTest::keyClick(dialog->field(), Qt::Key_Return);
    };

    {
        SCOPED_TRACE("set: the module takes it, token and password are kept for the route");
        Started<> tap(hub->_onTapLocalPassword());
        LocalPasswordDialog* dialog = waitForDialog<LocalPasswordDialog>();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->findChild<QLabel*>("localPasswordText")->text(), "Set local password for Garden (M-17).");
        EXPECT_EQ(dialog->field()->echoMode(), QLineEdit::Password);
        enter(QStringLiteral("garden-pass-1"));
        ASSERT_TRUE(waitUntil([&] { return tap.done(); }));
        tap.check();
        EXPECT_EQ(fake.local().password(), std::optional<QString>("garden-pass-1"));
        // Both entries are keyed by address and module id, so a password saved for one route is
        // not found under another.
        EXPECT_EQ(stored(LocalAuthService::passwordKey(ip, QStringLiteral("M-17"))), std::optional<QString>("garden-pass-1"));
        EXPECT_TRUE(stored(LocalAuthService::tokenKey(ip, QStringLiteral("M-17"))).has_value());
        EXPECT_TRUE(notices_.texts().contains("Local password saved"));
    }
    {
        SCOPED_TRACE("cancelled: nothing is sent");
        clearNotices();
        // Counts every method and not a single one, so any RPC call sent by a cancelled dialog
        // would be noticed.
        const qsizetype before = fake.rpc().received().size();
        Started<> tap(hub->_onTapLocalPassword());
        waitForDialog<LocalPasswordDialog>()->cancelButton()->click();
        ASSERT_TRUE(waitUntil([&] { return tap.done(); }));
        EXPECT_EQ(fake.rpc().received().size(), before);
        EXPECT_TRUE(notices_.texts().isEmpty());
    }
    {
        SCOPED_TRACE("a stale token: 401, the saved password unlocks, one retry");
        clearNotices();
        fake.local().setPassword(QStringLiteral("garden-pass-1"));  // the module forgets the tokens it issued
        const int refusals = fake.local().refusals();
        Started<> tap(hub->_onTapLocalPassword());
        enter(QString());
        ASSERT_TRUE(waitUntil([&] { return tap.done(); }));
        tap.check();
        // One refusal for the stale token; the login with the saved password and the repeated
        // change then pass.
        EXPECT_EQ(fake.local().refusals(), refusals + 1);
        // Clearing has to remove three things: the password in the module, the saved password and
        // the token. One left behind in the keyring would no longer match the module.
        EXPECT_EQ(fake.local().password(), std::nullopt);
        EXPECT_EQ(stored(LocalAuthService::passwordKey(ip, QStringLiteral("M-17"))), std::nullopt);
        EXPECT_EQ(stored(LocalAuthService::tokenKey(ip, QStringLiteral("M-17"))), std::nullopt);
        EXPECT_TRUE(notices_.texts().contains("Local password cleared")) << notices_.texts().join('|').toStdString();
    }
    {
        SCOPED_TRACE("refused by the module: the error notice, no password in the log");
        clearNotices();
        // Someone else set a password meanwhile: the module refuses, nothing saved unlocks it and the
        // prompt is cancelled.
        fake.local().setPassword(QStringLiteral("someone-else"));
        Started<> tap(hub->_onTapLocalPassword());
        enter(QStringLiteral("never-logged-7"));
        ASSERT_TRUE(waitUntil([&] { return tap.done(); }));
        EXPECT_EQ(notices_.texts(), QStringList{"Error configuring module"});
        EXPECT_EQ(logged(QStringLiteral("local password update failed: ")), 1);
        EXPECT_EQ(logged(QStringLiteral("never-logged-7")), 0);
        EXPECT_EQ(logged(QStringLiteral("garden-pass-1")), 0);
    }
}

// The module takes the new password, but the login with it fails (someone changed it again at once):
// the change did not work for the user.
TEST_F(HubActionsTest, ALoginThatFailsAfterThePasswordChangeIsAnError) {
    FakeModule& fake = module(QStringLiteral("M-18"), 94);
    ModuleSettingsV* hub = host_->hold(new ModuleSettingsV(view(QStringLiteral("M-18"), 94)));
    // The hook acts on a request that finds the new password already in place. The change itself
    // meets no password and passes; the login after it finds "garden-pass-2", which the hook
    // replaces, so that login is refused.
    fake.local().onRequest = [&fake] {
        if (fake.local().password() == std::optional<QString>(QStringLiteral("garden-pass-2")))
            fake.local().setPassword(QStringLiteral("changed-again"));
    };
    Started<> tap(hub->_onTapLocalPassword());
    LocalPasswordDialog* dialog = waitForDialog<LocalPasswordDialog>();
    ASSERT_TRUE(dialog);
    dialog->field()->setText(QStringLiteral("garden-pass-2"));
    QTest::keyClick(dialog->field(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return tap.done(); }));
    tap.check();
    // One entry shows that the login was tried once, with the password just typed.
    EXPECT_EQ(fake.local().loginPasswords(), QList<QString>({"garden-pass-2"}));
    EXPECT_EQ(notices_.texts(), QStringList{"Error configuring module"});
    EXPECT_EQ(logged(QStringLiteral("local password update failed: ")), 1);
    EXPECT_EQ(logged(QStringLiteral("garden-pass-2")), 0);
}

// The route loses its verification while the dialog is open: at Save nothing goes, and the user is
// told to connect to the module's network.
TEST_F(HubActionsTest, ARouteThatLostItsVerificationWhileTheDialogWasOpenGetsNoPassword) {
    FakeModule& fake = module(QStringLiteral("M-19"), 95);
    ModuleSettingsV* hub = host_->hold(new ModuleSettingsV(view(QStringLiteral("M-19"), 95)));
    // Counts any request to the module's local HTTP, so the final 0 rules out a login attempt as
    // well as the change itself.
    int requests = 0;
    fake.local().onRequest = [&requests] { ++requests; };
    Started<> tap(hub->_onTapLocalPassword());
    LocalPasswordDialog* dialog = waitForDialog<LocalPasswordDialog>();
    ASSERT_TRUE(dialog);
    // Removed after the dialog has appeared: the check at the tap has already passed, so the one
    // at saving must catch the loss.
    WsHub::I().testing_removeLocalClient(QStringLiteral("M-19"));
    dialog->field()->setText(QStringLiteral("garden-pass-3"));
    QTest::keyClick(dialog->field(), Qt::Key_Return);
    InfoDialog* told = waitForDialog<InfoDialog>();
    ASSERT_TRUE(told);
    QStringList said;
    for (const QLabel* label : told->findChildren<QLabel*>()) said.append(label->text());
    EXPECT_TRUE(said.contains(QString::fromUtf8("To change this setting, connect to the device local Wi\u2011Fi"))) << said.join('|').toStdString();
    told->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return tap.done(); }));
    tap.check();
    EXPECT_EQ(requests, 0);
    EXPECT_EQ(fake.local().password(), std::nullopt);
    EXPECT_FALSE(notices_.texts().contains("Local password saved"));
    EXPECT_EQ(logged(QStringLiteral("garden-pass-3")), 0);
}

// The dialog is built without a hub or page host, since the length limit and the eye belong to the
// field alone. Of 32 typed characters the last is dropped, and two triggers of the eye bring the
// masking back.
TEST_F(HubActionsTest, PasswordDialogTakesAtMost31Characters) {
    LocalPasswordDialog dialog(QStringLiteral("M-17"), QStringLiteral("M-17"), QStringLiteral("127.0.0.9"));
    dialog.field()->setFocus();
    QTest::keyClicks(dialog.field(), QString(32, QLatin1Char('x')));
    EXPECT_EQ(dialog.field()->text().size(), 31);
    dialog.eye()->trigger();
    EXPECT_EQ(dialog.field()->echoMode(), QLineEdit::Normal);
    dialog.eye()->trigger();
    EXPECT_EQ(dialog.field()->echoMode(), QLineEdit::Password);
}

}  // namespace detail_hub_actions_test
