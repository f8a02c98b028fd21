// The account-setup check of one module against a FakeModule and FakeCloud: each settled answer and
// failure reaches its view, the observations of a run come in order, a legacy module is upgraded, a
// fresh answer is not asked again, suspending drops a late answer, and adding an unclaimed module
// queues its claim.

#include "account_setup_world.h"

namespace detail_account_setup_test {

using namespace account_setup_world;
using View = AccountSetupViewState;
using Phase = SetupPhase;
using Outcome = SetupOutcome;

// Builds an expected entry. Code and failure are left out for steps that did not fail, and then
// have to be empty in the recorded entry too.
AccountSetupObservation seen(Phase phase, Outcome outcome, std::optional<int> code = std::nullopt,
                             std::optional<SetupFailure> failure = std::nullopt) {
    return AccountSetupObservation{phase, outcome, code, failure};
}

// Turns a whole run into one line of text, so a failed comparison shows the full sequence and not
// just the first entry that differs. Code and failure appear where they are set.
std::string printed(const QList<AccountSetupObservation>& observations) {
    std::string text;
    for (const AccountSetupObservation& o : observations) {
        text += (name(o.phase) + QLatin1Char(' ') + name(o.outcome)).toStdString();
        if (o.code) text += " " + std::to_string(*o.code);
        if (o.failure) text += " " + name(*o.failure).toStdString();
        text += "; ";
    }
    return text;
}

using AccountSetup = AccountSetupWorld;

// Covers the answers that settle a check at once. A status the client does not know and a refusal
// such as 403 both end in supportRequired, with no retry scheduled.
TEST_F(AccountSetup, EachCloudAnswerAndFailureShowsItsView) {
    struct Case {
        const char* what;
        // Holds either a status answer or an RPC error; the fake cloud takes both from the same
        // queue.
        Json reply;
        View view;
    };
    const Case cases[] = {
        {"owned", statusReply("owned_by_you"), View::owned},
        {"shared", statusReply("shared_with_you"), View::shared},
        {"unclaimed", statusReply("unclaimed"), View::unclaimed},
        {"another owner", statusReply("owned_by_another"), View::otherOwner},
        {"not registered", statusReply("not_registered"), View::supportRequired},
        {"legacy, owner required", statusReply("migration_owner_required"), View::ownerRequired},
        {"legacy, upgrade unavailable", statusReply("migration_unavailable"), View::supportRequired},
        {"a refusal that is not worth retrying", cloudRpcError(403, QStringLiteral("forbidden")), View::supportRequired},
        {"an unknown status", statusReply("archived"), View::supportRequired},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new controller for each case: an owned or shared answer stays fresh for a while, and
        // the old controller would not ask again.
        controller_.reset();
        statusReplies = {c.reply};
        run(controller().check());
        EXPECT_EQ(controller().view(), c.view);
        EXPECT_FALSE(controller().running());
    }
    // Every lookup named the module and the claim code it read over local HTTP.
    const QList<Json> sent = rpcCalls(kStatusMethod);
    ASSERT_EQ(sent.size(), std::size(cases));
    // Compared as text, so the order of the keys is fixed along with their values.
    EXPECT_EQ(printJson(sent[0]), R"({"mid":"S1","claimCode":"CLAIM12345"})");
    // As many reads as cases: a new controller reads the credentials anew.
    EXPECT_EQ(moduleCalls("auth.pbkey_get"), qsizetype(std::size(cases)));
}

TEST_F(AccountSetup, ARunReportsItsPhasesInOrder) {
    // No reply is queued here; the world's default answer is that the module is owned.
    run(controller().check());
    EXPECT_EQ(printed(observations), printed({seen(Phase::localIdentity, Outcome::started),
                                                            seen(Phase::localIdentity, Outcome::succeeded),
                                                            seen(Phase::accountLookup, Outcome::started),
                                                            seen(Phase::accountLookup, Outcome::succeeded),
                                                            seen(Phase::viewState, Outcome::owned)}));
    // Notified when checking is shown, when owned is shown, and when the run ends.
    EXPECT_EQ(views, (QList<View>{View::checking, View::owned, View::owned}));

    // A failure is recorded with its phase, code and class, then the view it led to.
    observations.clear();
    statusReplies = {cloudRpcError(429, QStringLiteral("slow down"))};
    // Forced, since the owned answer just received is still fresh and a plain check would ask
    // nothing.
    run(controller().check({std::nullopt, true}));
    // Here the view goes from owned back to checking, which is recorded; the first run had no such
    // entry at its start.
    EXPECT_EQ(printed(observations), printed({seen(Phase::viewState, Outcome::checking),
                                                            seen(Phase::localIdentity, Outcome::started),
                                                            seen(Phase::localIdentity, Outcome::succeeded),
                                                            seen(Phase::accountLookup, Outcome::started),
                                                            seen(Phase::accountLookup, Outcome::failed, 429, SetupFailure::rpc),
                                                            seen(Phase::viewState, Outcome::retrying)}));

    // An observer that throws changes nothing.
    controller_.reset();
    statusReplies = {statusReply("shared_with_you")};
    // Takes the world's operations and swaps the observer alone, so the run still goes through the
    // fake module and cloud.
    AccountSetupController::Operations ops = operations();
    ops.onObservation = [](const AccountSetupObservation&) { throw std::runtime_error("journal full"); };
    AccountSetupController throwing(ops, clock_);
    run(throwing.check());
    EXPECT_EQ(throwing.view(), View::shared);
}

TEST_F(AccountSetup, GivenCredentialsAreNotReadAgain) {
    // The credentials take the place of the local read, and false leaves the check unforced. The
    // claim code differs from the module's own, so the lookup shows which of the two was used.
    run(controller().check({DeviceEnrollmentCredentials{kPublicKey, QStringLiteral("GIVEN12345")}, false}));
    EXPECT_EQ(controller().view(), View::owned);
    EXPECT_EQ(moduleCalls("auth.pbkey_get"), 0);
    EXPECT_EQ(rpcCalls(kStatusMethod).value(0).value("claimCode", Json()), "GIVEN12345");
}

TEST_F(AccountSetup, ALegacyModuleIsUpgradedThenOwned) {
    // Used up in order: the first lookup finds a legacy module, and the one after the upgrade
    // finds it owned.
    statusReplies = {statusReply("migration_required"), statusReply("owned_by_you")};
    run(controller().check());
    EXPECT_EQ(controller().view(), View::owned);
    EXPECT_EQ(views, (QList<View>{View::checking, View::upgrading, View::owned, View::owned}));
    // The local identity is read once. The second lookup uses the same credentials, so no second
    // pair of localIdentity entries appears.
    EXPECT_EQ(printed(observations), printed({seen(Phase::localIdentity, Outcome::started),
                                                            seen(Phase::localIdentity, Outcome::succeeded),
                                                            seen(Phase::accountLookup, Outcome::started),
                                                            seen(Phase::accountLookup, Outcome::succeeded),
                                                            seen(Phase::viewState, Outcome::upgrading),
                                                            seen(Phase::cloudUpgrade, Outcome::started),
                                                            seen(Phase::cloudUpgrade, Outcome::succeeded),
                                                            seen(Phase::accountLookup, Outcome::started),
                                                            seen(Phase::accountLookup, Outcome::succeeded),
                                                            seen(Phase::viewState, Outcome::owned)}));

    // The module's legacy token went to the cloud, the module signed the cloud's challenge, and the
    // signature completed the move.
    const QList<Json> begun = rpcCalls(QStringLiteral("module.legacy_migration_begin"));
    ASSERT_EQ(begun.size(), 1);
    // The public key and the claim code come from the identity read at the start of the run; the
    // legacy token is added for this call.
    EXPECT_EQ(printJson(begun[0]),
              R"({"mid":"S1","publicKey":"PUBKEY-S1","claimCode":"CLAIM12345","legacyToken":"legacy-token-1"})");
    ASSERT_EQ(moduleCalls("auth.sign"), 1);
    const QList<Json> completed = rpcCalls(QStringLiteral("module.legacy_migration_complete"));
    ASSERT_EQ(completed.size(), 1);
    // 86 letters and two padding signs make 88 characters, the base64 length of a 64-byte
    // signature.
    EXPECT_EQ(completed[0].value("signature", Json()), std::string(86, 'A') + "==");
    EXPECT_EQ(completed[0].value("mid", Json()), "S1");
    EXPECT_EQ(completed[0].value("challengeId", Json()).get<std::string>().size(), 64u);
}

TEST_F(AccountSetup, StillLegacyAfterTheUpgradeIsRetried) {
    // The second answer arrives after the upgrade within the same run, and the third is kept for
    // the retry.
    statusReplies = {statusReply("migration_required"), statusReply("migration_required"), statusReply("owned_by_you")};
    run(controller().check());
    EXPECT_EQ(controller().view(), View::retrying);
    ASSERT_GE(observations.size(), 2);
    // The last entry is the view change to retrying, so the failure is the one before it. A module
    // that is still legacy after its upgrade is recorded as a conflict, 409, and does not start a
    // second upgrade in the same run.
    EXPECT_EQ(observations[observations.size() - 2], seen(Phase::accountLookup, Outcome::failed, 409, SetupFailure::rpc));

    // The first retry delay. The lookup then says owned, so the migration is completed once in
    // all.
    clock_.advance(3s);
    ASSERT_TRUE(runEnded());
    EXPECT_EQ(controller().view(), View::owned);
    EXPECT_EQ(rpcCalls(QStringLiteral("module.legacy_migration_complete")).size(), 1);
}

TEST_F(AccountSetup, AModuleThatWantsItsPasswordShowsLocked) {
    module_.local().setPassword(QStringLiteral("secret"));
    run(controller().check());
    EXPECT_EQ(controller().view(), View::locked);
    // The claim code could not be read, so there is nothing to ask the cloud with.
    EXPECT_EQ(lookups(), 0);
    ASSERT_GE(observations.size(), 2);
    // Entry 0 is the start of the phase and entry 1 its failure. The 401 came from the module over
    // local HTTP, which is what makes the view locked.
    EXPECT_EQ(observations[1], seen(Phase::localIdentity, Outcome::failed, 401, SetupFailure::http));
}

TEST_F(AccountSetup, WithoutAVerifiedRouteTheModuleIsNotAsked) {
    dropRoute();
    run(controller().check());
    EXPECT_EQ(controller().view(), View::localRequired);
    EXPECT_EQ(moduleCalls("auth.pbkey_get"), 0);
    // The route is tested before the local phase begins, so not even its start is recorded.
    EXPECT_EQ(printed(observations), printed({seen(Phase::viewState, Outcome::localRequired)}));

    // The route comes back, then is lost while the cloud fails the lookup: the route is what is missing,
    // not another try.
    verifyRoute();
    // Runs while the cloud handles the lookup, so the route was there for the local read and is
    // gone when the failure comes back.
    onLookup = [this](const Json&) { dropRoute(); };
    statusReplies = {cloudRpcError(503, QStringLiteral("unavailable"))};
    run(controller().check());
    // A 503 with the route in place would lead to a retry; the lost route is looked at first.
    EXPECT_EQ(controller().view(), View::localRequired);
    EXPECT_EQ(lookups(), 1);
}

TEST_F(AccountSetup, AFreshAnswerIsNotAskedAgainFor120Seconds) {
    run(controller().check());
    ASSERT_EQ(controller().view(), View::owned);
    clock_.advance(119s);
    run(controller().check());
    // 119 s after the answer it is still fresh, and the check ends without a request.
    EXPECT_EQ(lookups(), 1);

    run(controller().check({std::nullopt, true}));
    EXPECT_EQ(lookups(), 2);

    // Freshness counts from the forced answer.
    clock_.advance(119s);
    run(controller().check());
    EXPECT_EQ(lookups(), 2);
    clock_.advance(1s);
    // The forced answer came at 119 s. The clock read 238 at the last check, 119 s after it, and
    // now reads 239, which is the full 120 s, so the cloud is asked again.
    run(controller().check());
    EXPECT_EQ(lookups(), 3);

    // A screen whose user or cloud changed runs nothing.
    current = false;
    // Forcing gets past a fresh answer but not past this test of whether the screen is still
    // current.
    run(controller().check({std::nullopt, true}));
    EXPECT_EQ(lookups(), 3);
}

TEST_F(AccountSetup, SuspendDuringTheLookupDropsItsAnswer) {
    std::optional<View> duringLookup;
    // Suspends from inside the fake cloud, at a moment when the request has been sent and its
    // answer has not yet arrived.
    onLookup = [this, &duringLookup](const Json&) {
        controller().suspend();
        duringLookup = controller().view();
    };
    run(controller().check());
    // The view changes at the call itself and does not wait for the lookup to end.
    EXPECT_EQ(duringLookup, View::unavailable);
    EXPECT_EQ(controller().view(), View::unavailable);
    EXPECT_FALSE(controller().running());
    // The lookup has a start and no outcome: its late answer is neither recorded nor shown.
    EXPECT_EQ(printed(observations), printed({seen(Phase::localIdentity, Outcome::started),
                                                            seen(Phase::localIdentity, Outcome::succeeded),
                                                            seen(Phase::accountLookup, Outcome::started),
                                                            seen(Phase::viewState, Outcome::unavailable)}));

    // The next check runs again.
    onLookup = nullptr;
    run(controller().check());
    EXPECT_EQ(controller().view(), View::owned);
}

TEST_F(AccountSetup, AddingAnUnclaimedModuleQueuesItsClaim) {
    PendingEnrollmentService& queue = startClaimQueue();
    // One reply serves both lookups below, because the last one in the queue is used again.
    statusReplies = {statusReply("unclaimed")};
    run(controller().check());
    ASSERT_EQ(controller().view(), View::unclaimed);
    observations.clear();

    // Adding does not rely on the earlier answer. It reads the identity and looks the module up
    // once more, and sends the claim after that lookup still says unclaimed.
    run(controller().addToAccount());
    EXPECT_EQ(controller().view(), View::pending);
    EXPECT_EQ(claims, QList<QString>{kClaimCode});
    EXPECT_EQ(printed(observations), printed({seen(Phase::viewState, Outcome::checking),
                                              seen(Phase::localIdentity, Outcome::started),
                                              seen(Phase::localIdentity, Outcome::succeeded),
                                              seen(Phase::accountLookup, Outcome::started),
                                              seen(Phase::accountLookup, Outcome::succeeded),
                                              seen(Phase::claimRequest, Outcome::started),
                                              seen(Phase::claimRequest, Outcome::succeeded),
                                              seen(Phase::viewState, Outcome::pending)}));
    ASSERT_EQ(queue.setups().size(), 1);
    EXPECT_EQ(queue.setups()[0].mid, kMid);

    // While the claim is pending no check runs, forced or not; its outcome comes from the queue.
    run(controller().check({std::nullopt, true}));
    // One lookup from the check and one from adding; the forced check made none.
    EXPECT_EQ(lookups(), 2);
    // The queue works by itself, so the test waits until the entry has left both states that mean
    // the claim is still open. The empty test comes first because it guards the index.
    ASSERT_TRUE(settle([&queue] {
        return !queue.setups().isEmpty() && queue.setups()[0].state != EnrollmentSetupState::waiting &&
               queue.setups()[0].state != EnrollmentSetupState::checking;
    }));
    // The test passes the queue's state on by hand; this is the call that ends the pending view.
    controller().showEnrollment(queue.setups()[0].state);
    EXPECT_EQ(controller().view(), View::owned);

    // Owned: adding sends nothing.
    run(controller().addToAccount());
    // An owned module returns before the lookup, so both counts stay as they were.
    EXPECT_EQ(lookups(), 2);
    EXPECT_EQ(claims.size(), 1);
}

TEST_F(AccountSetup, ARefusedRunThatMeantToClaimShowsUnavailable) {
    statusReplies = {statusReply("unclaimed")};
    run(controller().check());
    statusReplies = {cloudRpcError(403, QStringLiteral("forbidden"))};
    run(controller().addToAccount());
    // In a plain check the same 403 gives supportRequired. A run that was meant to claim shows
    // unavailable and sends no claim.
    EXPECT_EQ(controller().view(), View::unavailable);
    EXPECT_TRUE(claims.isEmpty());

    // A disposed controller ignores everything and tells nobody.
    statusReplies = {statusReply("unclaimed")};
    run(controller().check());
    ASSERT_EQ(controller().view(), View::unclaimed);
    // Taken after the last run that may notify, so any later notice shows as a difference.
    const qsizetype notified = views.size();
    controller().dispose();
    run(controller().addToAccount());
    run(controller().check({std::nullopt, true}));
    controller().showEnrollment(EnrollmentSetupState::added);
    // The check, the refused adding and the second check make three; the calls after dispose() add
    // none.
    EXPECT_EQ(lookups(), 3);
    EXPECT_EQ(views.size(), notified);
}

TEST_F(AccountSetup, ThePendingClaimsOutcomeIsShown) {
    const std::pair<EnrollmentSetupState, View> cases[] = {
        {EnrollmentSetupState::waiting, View::pending},           {EnrollmentSetupState::checking, View::pending},
        {EnrollmentSetupState::added, View::owned},               {EnrollmentSetupState::shared, View::shared},
        {EnrollmentSetupState::otherOwner, View::otherOwner},     {EnrollmentSetupState::notRegistered, View::supportRequired},
        {EnrollmentSetupState::failed, View::unavailable},        {EnrollmentSetupState::expired, View::unavailable},
    };
    for (const auto& [state, view] : cases) {
        SCOPED_TRACE(toString(state).toStdString());
        // One controller serves all the cases: the state passed in decides the view, whatever was
        // shown before.
        controller().showEnrollment(state);
        EXPECT_EQ(controller().view(), view);
    }

    // A claim that ended as added counts as a fresh answer; a cancelled one does not.
    controller().showEnrollment(EnrollmentSetupState::added);
    run(controller().check());
    // The added claim started the freshness period, so this check found an answer although no
    // lookup had been made.
    EXPECT_EQ(lookups(), 0);
    // Drops that freshness along with the view, and the next check therefore asks the cloud for
    // the first time.
    controller().pendingCancelled();
    EXPECT_EQ(controller().view(), View::unavailable);
    run(controller().check());
    EXPECT_EQ(lookups(), 1);
}

}  // namespace detail_account_setup_test

namespace detail_account_setup_test {

TEST_F(AccountSetup, FailuresAreRecordedByTheirClass) {
    // The module holds the request until the client gives up: a time-out, worth another try.
    module_.local().setSilent(true);
    // Detached, because this run ends at a time-out and the clock is moved further down; waiting
    // for it here would not end.
    detach(controller().check(), "test check");
    // The request has to be at the module before the clock moves, or the time-out would not be
    // measured on a held request.
    ASSERT_TRUE(settle([this] { return module_.local().heldRequests() == 1; }));
    clock_.advance(15s);
    ASSERT_TRUE(runEnded());
    EXPECT_EQ(controller().view(), View::retrying);
    ASSERT_GE(observations.size(), 2);
    // No answer arrived, so there is no code, and the class alone tells a time-out from a network
    // failure.
    EXPECT_EQ(observations[1], seen(Phase::localIdentity, Outcome::failed, std::nullopt, SetupFailure::timeout));
    // Cancels the retry the time-out scheduled, so it cannot run into the second half of the test.
    controller().suspend();
    module_.local().setSilent(false);
    // Releases the request the module still holds, now that nobody waits for its answer.
    module_.local().answerHeld();

    // Nothing listens at the module's verified address: a network failure, also worth another try.
    controller_.reset();
    observations.clear();
    dropRoute();
    // Registers a loopback address as connected and verified. The route test then passes, and it
    // is the connection itself that fails.
    WsHub::I().testing_putLocalClient(kMid, QStringLiteral("127.0.0.32"), WSReconnectStatus::connected, true);
    run(controller().check());
    EXPECT_EQ(controller().view(), View::retrying);
    ASSERT_GE(observations.size(), 2);
    EXPECT_EQ(observations[1], seen(Phase::localIdentity, Outcome::failed, std::nullopt, SetupFailure::network));
}

// The cloud in these tests speaks plain http; the real one speaks https, and its 401 is no module
// asking for its password.
Task<AccountSetupStatus> refusedByTheCloud() {
    // The error carries its request, and the request's target is what tells the cloud's 401 from
    // the module's.
    auto request = std::make_shared<HttpRequest>();
    request->target = QStringLiteral("https://cloud.invalid/api/v1/rpc");
    HttpResponse response;
    response.status = 401;
    response.request = request;
    throw HttpError(HttpErrorKind::badResponse, "Unauthorized", request, response);
    // Not reached, but a co_return makes the function a coroutine. The exception is then kept in
    // the task and comes out where the controller awaits it, as a real failed lookup would.
    co_return AccountSetupStatus{};
}

TEST_F(AccountSetup, ACloudRefusalIsNotALockedModule) {
    AccountSetupController::Operations ops = operations();
    // Replaces the lookup alone; the identity is still read from the fake module, so the run gets
    // as far as the cloud.
    ops.lookupStatus = [](DeviceEnrollmentCredentials) { return refusedByTheCloud(); };
    AccountSetupController refused(ops, clock_);
    run(refused.check());
    EXPECT_EQ(refused.view(), View::supportRequired);
    // Entries 0 to 2 are the start and success of the local phase and the start of the lookup,
    // which puts the failure at 3. It has the same code and class as a locked module, and the
    // phase and view differ.
    EXPECT_EQ(observations.value(3), seen(Phase::accountLookup, Outcome::failed, 401, SetupFailure::http));
}

}  // namespace detail_account_setup_test
