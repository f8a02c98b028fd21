// The internet access screen of one module against FakeModule and FakeCloud: which modules get an
// account-setup check, the switch in every mode and answer, the check following the window, the
// pages above it, the user and the server URL, unlocking, the claim from the line, the danger zone,
// the thirteen states of the status line, and no secret of the module in any log or the journal.

#include "cloud_settings_world.h"

#include "dialogs/d_special_mode.h"
#include "globals.h"
#include "platform/secure_storage.h"
#include "services/account_setup_diagnostics.h"
#include "utils/log_a.h"
#include "utils/packet_logger.h"
#include "utils/refresh_notifier.h"
#include "views/screen_routes.h"

#include <QLabel>
#include <QToolButton>

namespace detail_cloud_settings_test {

using namespace cloud_settings_world;

using CloudSettings = CloudSettingsWorld;

// Builds the status line alone, without a screen or a module, so each state is checked for what it
// draws and not for how it is reached.
TEST_F(CloudSettings, TheStatusLineShowsEachStateWithItsMarkSentenceAndButtons) {
    struct Case {
        View state;
        bool spinner;
        const char* sentence;
        QStringList buttons;
    };
    const QString retry = QStringLiteral("Retry");
    const Case cases[] = {
        {View::checking, true, "Checking account access…", {}},
        {View::upgrading, true, "Upgrading cloud access…", {}},
        {View::retrying, true, "Couldn’t verify account access. Retrying…", {}},
        {View::owned, false, "Added to your account", {}},
        {View::shared, false, "Shared with you", {}},
        {View::unclaimed, false, "Not added to your account", {QStringLiteral("Add to my account")}},
        {View::otherOwner, false, "This device belongs to another account. Ask its owner to share access.", {}},
        {View::ownerRequired, false, "The device owner needs to complete the cloud upgrade.", {}},
        {View::supportRequired, false, "This device needs help from support.", {QStringLiteral("Contact support")}},
        {View::localRequired, false, "Connect to the device locally to verify account access.", {retry}},
        {View::locked, false, "Unlock the device to verify account access.", {QStringLiteral("Unlock")}},
        {View::unavailable, false, "Couldn’t verify account access. Check your internet connection.", {retry}},
        {View::pending, false, "Account setup pending", {retry, QStringLiteral("Cancel")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toString(c.state).toStdString());
        QStringList called;
        // The actions go in by position: retry, add, support, cancel. Each notes its name in
        // `called`, which is compared with the buttons further down.
        AccountSetupStatusLine::Actions actions{[&] { called << "retry"; }, [&] { called << "add"; }, [&] { called << "support"; },
                                                [&] { called << "cancel"; }};
        for (bool busy : {false, true}) {
            AccountSetupStatusLine line(c.state, actions, busy);
            // Spinner and mark exclude each other: the three states that are still working show
            // the spinner, the other ten the mark, and being busy changes neither.
            EXPECT_EQ(line.findChild<QWidget*>(QStringLiteral("account-setup-spinner")) != nullptr, c.spinner);
            EXPECT_EQ(line.findChild<QLabel*>(QStringLiteral("account-setup-mark")) != nullptr, !c.spinner);
            EXPECT_EQ(line.sentenceLabel()->text(), QString::fromUtf8(c.sentence));
            QStringList labels;
            for (AppButton* b : line.buttons()) {
                labels << b->text();
                // Only "Cancel" stays usable while the screen or a run is busy.
                EXPECT_EQ(b->isEnabled(), !busy || b->text() == QStringLiteral("Cancel")) << b->text().toStdString();
            }
            EXPECT_EQ(labels, c.buttons);
        }
        // Each button calls its own action: "Unlock" and every "Retry" are the retry.
        AccountSetupStatusLine line(c.state, actions, false);
        called.clear();
        for (AppButton* b : line.buttons()) b->click();
        // The expected calls follow from the button texts in their order: "pending" has Retry and
        // Cancel, so clicking through them must give "retry", "cancel".
        QStringList expected;
        for (const QString& label : c.buttons)
            expected << (label == QStringLiteral("Add to my account") ? "add"
                         : label == QStringLiteral("Contact support") ? "support"
                         : label == QStringLiteral("Cancel")          ? "cancel"
                                                                      : "retry");
        EXPECT_EQ(called, expected);
    }
}

TEST_F(CloudSettings, ALegacyModuleOrOlderFirmwareShowsNoLineAndMakesNoEnrollmentCall) {
    // Two ways to fall outside the check: schema 0 with old firmware, and schema 1 with 4.03+100,
    // one build below the 4.03+101 with which the other tests do get a check.
    for (const auto& [schema, firmware] : {std::pair<int, const char*>{0, "3.9+1"}, {1, "4.03+100"}}) {
        SCOPED_TRACE(firmware);
        storeModule(schema, firmware, false);
        openScreen();
        // Whatever opening the screen started gets time to finish, so the zero counts below mean
        // that no call was made, not that it was still on its way.
        drain();
        EXPECT_EQ(screen_->controller(), nullptr);
        EXPECT_EQ(screen_->statusLine(), nullptr);
        EXPECT_EQ(moduleCalls("auth.pbkey_get"), 0);
        EXPECT_EQ(lookups(), 0);
        // The switch still works: switching on writes the module's setting.
        const qsizetype before = lconfigSets.size();
        flip();
        EXPECT_TRUE(settle([&] { return lconfigSets.size() == before + 1 && !screen_->busy(); }));
        EXPECT_EQ(moduleCalls("auth.pbkey_get"), 0);
        closeScreen();
    }
    // Each pass adds one "lconfig.set", so entry 0 belongs to the legacy module and entry 1 to the
    // schema 1 module. The size is asserted because both are read by index: the first must carry
    // the cloud's token, the second an "rc" field.
    ASSERT_EQ(lconfigSets.size(), 2);
    EXPECT_EQ(lconfigSets[0].value("token", Json()), "module-token-1") << printJson(lconfigSets[0]).toStdString();
    EXPECT_TRUE(lconfigSets[1].contains("rc")) << printJson(lconfigSets[1]).toStdString();
}

TEST_F(CloudSettings, InDemoOrOfflineModeSwitchingOnOpensTheModeDialogAndSendsNothing) {
    storeModule(1, "4.03+101", false);
    for (bool demo : {true, false}) {
        SCOPED_TRACE(demo ? "demo" : "offline");
        // The mode is on before the screen opens, so the screen finds it at its first look.
        runTask(demo ? DemoModeService::I().enableDemoMode() : DemoModeService::I().enableOfflineMode(), 10s);
        openScreen();
        drain();
        EXPECT_EQ(screen_->statusLine(), nullptr);
        flip();
        ASSERT_TRUE(settle([&] { return host_->dialog<SpecialModeDialog>() != nullptr; }));
        EXPECT_EQ(host_->dialog<SpecialModeDialog>()->isDemo(), demo);
        // The switch must still read off while the dialog is up: the click alone does not turn it
        // on.
        EXPECT_FALSE(screen_->internetSwitch()->switchButton()->isChecked());
        QTest::mouseClick(host_->dialog<SpecialModeDialog>()->stayButton(), Qt::LeftButton);
        EXPECT_TRUE(settle([&] { return host_->dialog<SpecialModeDialog>() == nullptr; }));
        closeScreen();
    }
    // Counted over both passes. An empty list rules out the credentials read as well as
    // "lconfig.set".
    EXPECT_TRUE(module_.rpc().received().isEmpty());
    EXPECT_EQ(lookups(), 0);
}

TEST_F(CloudSettings, SwitchingOffAsksFirstAndCancelsThePendingClaimBeforeTheModuleHearsIt) {
    PendingEnrollmentService& queue = registeredQueue();
    // A 503 leaves the claim in the queue, which keeps the line at "pending" for as long as the
    // test needs it.
    cloud_.rpc().on(QStringLiteral("module.claim"), [](const Json&) { return cloudRpcError(503, QStringLiteral("busy")); });
    runTask(queue.enqueue(kClaimCode, kMid, QStringLiteral("Pump house"), Auth::I().currentUser()), 10s);
    storeModule();
    openScreen();
    ASSERT_TRUE(settle([&] { return screen_->controller() && view() == View::pending; }));
    EXPECT_TRUE(screen_->internetSwitch()->switchButton()->isChecked());

    // "No": nothing reaches the module, and the check runs again once its answer is old.
    statusReplies = {statusReply("owned_by_you")};
    // With the claim taken out of the queue the line leaves "pending" and a check settles, so the
    // "No" below starts from an ordinary answer.
    runTask(queue.cancel(kMid), 10s);
    ASSERT_TRUE(settled());
    const qsizetype lookupsBefore = lookups();
    // Makes the last answer old without waiting. The lookup count is taken before the jump, so the
    // one extra lookup is the check that follows the "No".
    clock_.advance(121s);
    flip();
    ASSERT_TRUE(answerDialog(false));
    EXPECT_TRUE(settle([&] { return lookups() == lookupsBefore + 1 && view() == View::owned; }));
    EXPECT_TRUE(lconfigSets.isEmpty());

    // "Yes": the queued claim is gone before "lconfig.set" arrives.
    runTask(queue.enqueue(kClaimCode, kMid, QStringLiteral("Pump house"), Auth::I().currentUser()), 10s);
    // The claim must really be queued here, or finding it gone later would prove nothing.
    ASSERT_FALSE(queue.setups().isEmpty());
    flip();
    ASSERT_TRUE(answerDialog(true));
    ASSERT_TRUE(settle([&] { return lconfigSets.size() == 1 && !screen_->busy(); }));
    // One entry for the one "lconfig.set", noting whether the claim was still queued when it
    // arrived. The empty queue checked next could not show this order, as it would look the same
    // had the claim been cancelled afterwards.
    EXPECT_EQ(claimQueuedAtSet, QList<bool>{false});
    EXPECT_TRUE(queue.setups().isEmpty());
}

TEST_F(CloudSettings, SwitchingOnHandsTheFreshCredentialsToTheCheck) {
    storeModule(1, "4.03+101", false);
    openScreen();
    ASSERT_TRUE(settled());
    // The starting count: the check made on opening reads the credentials once, even with the
    // switch off.
    EXPECT_EQ(moduleCalls("auth.pbkey_get"), 1);
    // The first answer has to be old, so that switching on leads to a second lookup.
    clock_.advance(121s);
    flip();
    // Waits for the second lookup and for the controller to stop, so the read count below is final
    // and a further read by the check would show up in it.
    ASSERT_TRUE(settle([&] { return lconfigSets.size() == 1 && lookups() == 2 && !screen_->controller()->running(); }));
    // Read once by the switch; the check that followed read none of its own.
    EXPECT_EQ(moduleCalls("auth.pbkey_get"), 2);
    // Index 1 is the second lookup, the one after the switch. Its claim code must have come from
    // the switch's read, since the check made none itself.
    EXPECT_EQ(rpcCalls(kStatusMethod).value(1).value("claimCode", Json()), kClaimCode.toStdString());
}

TEST_F(CloudSettings, TheWindowMinimisedDuringACheckStopsItAndItsReturnChecksAgain) {
    storeModule();
    openScreen();
    // The check has to be caught in mid-run, so the test waits for "running" and not for a settled
    // screen.
    ASSERT_TRUE(settle([&] { return screen_->controller() && screen_->controller()->running(); }));
    host_->showMinimized();
    QApplication::processEvents();
    EXPECT_EQ(view(), View::unavailable);
    EXPECT_FALSE(screen_->controller()->running());
    // Lets the answer to the stopped check arrive. It must not replace "unavailable", or a
    // minimised window would still change its state.
    drain();
    EXPECT_EQ(view(), View::unavailable) << "the late answer is dropped";
    // Taken after the drain, so lookups of the stopped check are already in it and the return must
    // add exactly one.
    const qsizetype before = lookups();
    host_->showNormal();
    EXPECT_TRUE(settle([&] { return view() == View::owned; }));
    EXPECT_EQ(lookups(), before + 1);
}

TEST_F(CloudSettings, APageAboveSuspendsTheCheckAndItsClosingChecksAgainButSupportLeavesNoCheck) {
    storeModule();
    openScreen();
    QWidget above;
    ASSERT_TRUE(settle([&] { return screen_->controller() && screen_->controller()->running(); }));
    // The page above is a bare widget that is not shown. Telling the route observer of its push
    // and pop is enough for the screen to suspend and resume.
    appRouteObserver().didPush(&above, screen_);
    EXPECT_EQ(view(), View::unavailable);
    drain();
    const qsizetype before = lookups();
    appRouteObserver().didPop(&above, screen_);
    EXPECT_TRUE(settle([&] { return view() == View::owned; }));
    EXPECT_GE(lookups(), before);

    // Retrying when a page opens: the same.
    statusReplies = {cloudRpcError(503, QStringLiteral("busy"))};
    // The 503 makes this check end in "retrying", with another attempt due later, where the first
    // part of the test had a check in mid-run.
    runTask(screen_->controller()->check({std::nullopt, true}), 10s);
    ASSERT_EQ(view(), View::retrying);

    // "Contact support" suspends first: back from the hub, no check starts.
    statusReplies = {cloudRpcError(403, QStringLiteral("forbidden"))};
    // Brings the waiting retry due. It meets the 403 set above, and that turns the line to
    // "supportRequired" instead of another retry.
    clock_.advance(3s);
    ASSERT_TRUE(settle([&] { return view() == View::supportRequired; }));
    QTest::mouseClick(lineButton(QStringLiteral("Contact support")), Qt::LeftButton);
    EXPECT_EQ(host_->openedNames(), QStringList{ScreenRoutes::kSupportHubV});
    // The host has only noted the hub's name, so the test reports the hub's push and pop itself.
    appRouteObserver().didPush(&above, screen_);
    const qsizetype atHub = lookups();
    appRouteObserver().didPop(&above, screen_);
    drain();
    // The same pop started a check earlier in this test. Here the count must stand still, because
    // the support button had suspended the check before the hub opened.
    EXPECT_EQ(lookups(), atHub);
    EXPECT_FALSE(screen_->controller()->running());
}

TEST_F(CloudSettings, ANewUserOrServerUrlRemakesTheCheckAndDropsTheOldOnesLateAnswer) {
    storeModule();
    openScreen();
    ASSERT_TRUE(settle([&] { return screen_->controller() && screen_->controller()->running(); }));
    // A QPointer turns null when its object is destroyed, so the waits below prove that the old
    // controller is gone and not merely replaced.
    QPointer<AccountSetupController> first = screen_->controller();
    // Set before the sign-in, so the new user's check gets "shared". Ending at that view shows
    // that the first check's answer did not win.
    statusReplies = {statusReply("shared_with_you")};
    signIn(account_world::kNamelessPhone, 111111);
    EXPECT_TRUE(settle([&] { return !first; })) << "the old check is dropped";
    ASSERT_TRUE(settled());
    EXPECT_EQ(view(), View::shared);

    QPointer<AccountSetupController> second = screen_->controller();
    PreferenceContainer* dev = runTask(PreferenceStore::I().open(QStringLiteral("dev")), 2s);
    // Localhost reaches the same FakeCloud under another text, so the server URL counts as changed
    // while the cloud still answers.
    const QString other = cloud_.baseUrl().toString().replace(QStringLiteral("127.0.0.1"), QStringLiteral("localhost"));
    runTask(dev->write(QStringLiteral("state.server_url"), Json(other.toStdString())), 2s);
    // Makes sure the override is in force before the screen is told to refresh; otherwise the wait
    // below would fail for an unrelated reason.
    ASSERT_EQ(server_url(), other);
    RefreshNotifier::notify();
    // Both halves matter: the old controller is destroyed and a new one has taken its place, so
    // the screen is not left without a check.
    EXPECT_TRUE(settle([&] { return !second && screen_->controller(); }));
}

TEST_F(CloudSettings, ALockedModuleUnlocksThroughTheDialogOrTheSavedPasswordAndChecksAgain) {
    // Set before the screen opens, so the very first credentials read is turned away and the line
    // ends at "locked".
    module_.local().setPassword(QStringLiteral("pump-pass"));
    storeModule();
    openScreen();
    ASSERT_TRUE(settled());
    ASSERT_EQ(view(), View::locked);
    EXPECT_TRUE(host_->passwordPrompts.isEmpty()) << "the credentials read does not prompt";

    // Plays the user at the password dialog: it submits the password through the request and
    // reports success when no error text comes back.
    host_->onPassword = [](LocalPasswordRequest request) -> Task<bool> {
        const std::optional<QString> error = co_await request.submit(QStringLiteral("pump-pass"));
        co_return !error;
    };
    QTest::mouseClick(lineButton(QStringLiteral("Unlock")), Qt::LeftButton);
    EXPECT_TRUE(settle([&] { return view() == View::owned && !screen_->busy(); }));
    EXPECT_EQ(host_->passwordPrompts.size(), 1);
    EXPECT_TRUE(host_->passwordPrompts.value(0).contains(QStringLiteral("Pump house")));
    // The accepted password is kept under the module id.
    EXPECT_EQ(runTask(SecureStorage::read(LocalAuthService::passwordKey(kModuleIp, kMid)), 20s), QStringLiteral("pump-pass"));
}

TEST_F(CloudSettings, APasswordSavedUnderTheAddressIsTriedOnlyOnAVerifiedRouteThenKeptUnderTheModuleId) {
    module_.local().setPassword(QStringLiteral("pump-pass"));
    // Saved with no module id, so the entry is tied to the address alone, and another device could
    // later answer there.
    runTask(SecureStorage::write(LocalAuthService::passwordKey(kModuleIp, std::nullopt), QStringLiteral("pump-pass")), 20s);
    // Without a verified route the line asks for a local connection, and Retry must not change
    // that or try the saved password.
    dropRoute();
    storeModule();
    openScreen();
    ASSERT_TRUE(settle([&] { return screen_->controller() && view() == View::localRequired; }));
    QTest::mouseClick(lineButton(QStringLiteral("Retry")), Qt::LeftButton);
    drain();
    EXPECT_EQ(view(), View::localRequired);
    EXPECT_EQ(module_.local().logins(), 0) << "no password goes to a route the hub has not verified";

    verifyRoute();
    QTest::mouseClick(lineButton(QStringLiteral("Retry")), Qt::LeftButton);
    // A verified route alone does not use the saved password either: the line stops at "locked"
    // until Unlock is pressed.
    ASSERT_TRUE(settle([&] { return view() == View::locked; }));
    QTest::mouseClick(lineButton(QStringLiteral("Unlock")), Qt::LeftButton);
    EXPECT_TRUE(settle([&] { return view() == View::owned && !screen_->busy(); }));
    EXPECT_TRUE(host_->passwordPrompts.isEmpty()) << "the saved password served";
    // After the login succeeded, the password is also found under the module id, where the next
    // unlock can look for it.
    EXPECT_EQ(runTask(SecureStorage::read(LocalAuthService::passwordKey(kModuleIp, kMid)), 20s), QStringLiteral("pump-pass"));
}

TEST_F(CloudSettings, AClaimCancelledFromTheLineShowsUnavailable) {
    registeredQueue();
    // The cloud keeps refusing with 503, so the claim stays queued and there is something to
    // cancel.
    cloud_.rpc().on(QStringLiteral("module.claim"), [](const Json&) { return cloudRpcError(503, QStringLiteral("busy")); });
    statusReplies = {statusReply("unclaimed")};
    storeModule();
    openScreen();
    ASSERT_TRUE(settled());
    ASSERT_EQ(view(), View::unclaimed);
    QTest::mouseClick(lineButton(QStringLiteral("Add to my account")), Qt::LeftButton);
    ASSERT_TRUE(answerDialog(true));
    ASSERT_TRUE(settle([&] { return view() == View::pending; }));
    // The line's "pending" stands for a real entry in the queue, filed under this module's id.
    EXPECT_EQ(registeredQueue_->setups().value(0).mid, kMid);
    // "Cancel" works while the screen is busy.
    QTest::mouseClick(lineButton(QStringLiteral("Cancel")), Qt::LeftButton);
    EXPECT_TRUE(settle([&] { return view() == View::unavailable; }));
    // Cancelling must empty the queue too; a changed line alone would leave a claim that could
    // still be sent.
    EXPECT_TRUE(registeredQueue_->setups().isEmpty());
}

TEST_F(CloudSettings, TheDangerZoneDeletesTheModuleAndReturnsToTheFirstPage) {
    storeModule();
    openScreen();
    ASSERT_TRUE(settled());
    EXPECT_TRUE(screen_->deleteButton()->isHidden() || !screen_->deleteButton()->isVisible()) << "collapsed at first";
    screen_->dangerZoneHeader()->click();
    // A widget is visible only if its parents are too, so this also proves that the zone around
    // the button has opened.
    EXPECT_TRUE(screen_->deleteButton()->isVisible());
    // Two pages deep, so returning to the first page must take exactly the two pops awaited at the
    // end.
    host_->depth = 2;
    // Refused: the screen stays and checks again.
    host_->answer = false;
    QTest::mouseClick(screen_->deleteButton(), Qt::LeftButton);
    drain();
    EXPECT_EQ(host_->pops, 0);
    EXPECT_TRUE(rpcCalls(QStringLiteral("module.delete")).isEmpty());
    // The same click with the question now answered yes: one delete call goes to the cloud, and
    // the pages are popped after it.
    host_->answer = true;
    QTest::mouseClick(screen_->deleteButton(), Qt::LeftButton);
    EXPECT_TRUE(settle([&] { return host_->pops == 2; }));
    EXPECT_EQ(rpcCalls(QStringLiteral("module.delete")).size(), 1);
}

TEST_F(CloudSettings, NoClaimCodeKeyOrModuleTokenReachesTheLogsOrTheJournal) {
    // The lowest level, so that even trace messages are kept and searched below.
    LogA::configure(Level::trace);
    // A token with a text of its own, which can be found again in any log that lets it through.
    cloud_.rpc().on(QStringLiteral("module.get_new_token"), [](const Json&) {
        return Json::object({{"params", Json::object({{"token", "MODULETOKEN-77"}})}});
    });
    // A legacy module: switching on writes a cloud token to it.
    storeModule(0, "3.9+1", false);
    openScreen();
    flip();
    ASSERT_TRUE(settle([&] { return lconfigSets.size() == 1 && !screen_->busy(); }));
    // Proves that the token really travelled to the module; only then does its absence from the
    // logs mean something.
    ASSERT_EQ(lconfigSets[0].value("token", Json()), "MODULETOKEN-77");
    closeScreen();
    // A current module: its credentials are read by the check and by switching on, and its claim is
    // queued and sent.
    registeredQueue();
    statusReplies = {statusReply("unclaimed")};
    // Answers "unclaimed" to the status calls however many checks follow, so the "Add to my
    // account" button stays on offer.
    cloud_.rpc().on(QStringLiteral("module.enrollment_status"), [](const Json&) { return statusReply("unclaimed"); });
    storeModule(1, "4.03+101", false);
    openScreen();
    ASSERT_TRUE(settled());
    // Makes the first answer old, so that switching on is followed by a fresh check that carries
    // the credentials once more.
    clock_.advance(121s);
    flip();
    // The count is 2 because the legacy module's "lconfig.set" is still in the list.
    ASSERT_TRUE(settle([&] { return lconfigSets.size() == 2 && !screen_->busy() && !screen_->controller()->running(); }));
    EXPECT_GE(moduleCalls("auth.pbkey_get"), 2);
    ASSERT_EQ(view(), View::unclaimed);
    QTest::mouseClick(lineButton(QStringLiteral("Add to my account")), Qt::LeftButton);
    ASSERT_TRUE(answerDialog(true));
    ASSERT_TRUE(settle([&] { return view() == View::pending; }));
    // The app is reported as resumed and the queue is then run by hand, so the claim goes out now
    // and not at a time of the queue's choosing.
    registeredQueue_->didChangeAppLifecycleState(AppLifecycleState::resumed);
    runTask(registeredQueue_->process(), 10s);
    ASSERT_TRUE(settle([&] { return !rpcCalls(QStringLiteral("module.claim")).isEmpty(); }));
    // As with the token, the claim code must have been sent before its absence from the logs says
    // anything.
    EXPECT_EQ(rpcCalls(QStringLiteral("module.claim")).value(0).value("claimCode", Json()), kClaimCode.toStdString());
    drain();

    // Gathers the four places a secret could end up in: the log, the packet log, the command log
    // and the account setup journal.
    QStringList seen;
    for (const LogM& entry : LogA::getLogs()) seen << entry.msg;
    for (const PacketLogger::Entry& entry : PacketLogger::getLogs()) seen << printJson(entry->toMap());
    for (const PacketLogger::Entry& entry : PacketLogger::getCommandLogs()) seen << printJson(entry->toMap());
    const std::shared_ptr<const UserModel> user = Auth::I().currentUser();
    // The journal is read for one user on one server, so both must be the ones the checks above
    // ran under.
    const AccountSetupHistory journal = runTask(AccountSetupDiagnostics::shared().snapshot(user->uid.value_or(QString()), server_url()), 10s);
    EXPECT_FALSE(journal.records.isEmpty());
    for (const Json& record : journal.records) seen << printJson(record);
    const QString all = seen.join(QLatin1Char('\n'));
    // Guards against an empty search: with nothing logged, the loop below would pass without
    // proving anything. The journal has its own guard above.
    EXPECT_GT(seen.size(), 10);
    // The search runs over the joined text, so a secret is also found in the middle of a message
    // or deep inside a printed packet.
    for (const QString& secret : {kClaimCode, kPublicKey, QStringLiteral("MODULETOKEN-77")})
        EXPECT_FALSE(all.contains(secret)) << secret.toStdString();
}

}  // namespace detail_cloud_settings_test
