/*
 * Exercises how an app update decision is parsed, cached, refreshed and shown, with
 * AppUpdatePolicyService talking to a fake cloud. Apart from the parsing test, the tests arrange a
 * reply, a failure or a held request, build a service with makePolicy, run its tasks and then look
 * at the decision, the show flags, the stored preference and the number of requests received. The
 * fake clock both dates the replies and drives the service's time limits, so a reply has to be
 * built at the clock position from which its validity should count.
 */
#include "account_services_world.h"
#include "services/app_update_policy_service.h"

#include <QRegularExpression>

namespace {

using namespace account_services_world;
using Path = FakeCloudAccountServices;

// The id holds capitals and the build is text. The request is expected to carry the build as the
// number 2219, and the cache scope to carry the id in lower case.
const PackageInfo kPackage{QStringLiteral("IVRA"), QStringLiteral("com.example.IVRA"), QStringLiteral("4.10.48"),
                           QStringLiteral("2219")};

class UpdatePolicy : public AccountServicesWorld {
protected:
    // The order matters: a check still held is released first, the drain lets its reply arrive
    // while the service exists, and the service goes before the base class takes down the world it
    // works with.
    void TearDown() override {
        rest().hold(Path::kUpdateCheck, false);
        drain();
        policy_.reset();
        AccountServicesWorld::TearDown();
    }

    // Replaces the service of the fixture, which stands for a restart of the app: the preferences
    // stay, the state in memory does not. The new service is built before the old one is
    // destroyed, and references from earlier calls dangle afterwards.
    AppUpdatePolicyService& makePolicy(PackageInfo package = kPackage) {
        policy_ = std::make_unique<AppUpdatePolicyService>(
            [](Json request, std::shared_ptr<CancelToken> abort) {
                return BackendService::I().checkAppUpdatePolicy(std::move(request), std::move(abort));
            }, std::move(package));
        return *policy_;
    }

    // A server decision checked now and valid for `validFor`.
    Json decision(const char* mode, Json revision = 1, std::chrono::seconds validFor = 3600s) {
        Json reply = Json::object();
        reply["mode"] = mode;
        reply["reason"] = "policy";
        reply["policyRevision"] = std::move(revision);
        // The blanks around the version must be gone after parsing, where exactly 5.0.0 is
        // expected.
        reply["latestVersion"] = " 5.0.0 ";
        reply["latestBuild"] = 2300;
        reply["updateUrl"] = "https://updates.example.com/ivra";
        reply["message"] = Json::object({{"title", " Update "}, {"body", "A newer version is ready."}});
        reply["checkedAt"] = clock_.now().toIsoUtc().toStdString();
        // A negative validFor ends the validity before the check itself: with -1s the reply has
        // already expired when it arrives.
        reply["validUntil"] = (clock_.now() + validFor).toIsoUtc().toStdString();
        return reply;
    }

    // The service keeps its cached decision in this container, so tests can plant an entry before
    // a start and look for it afterwards.
    PreferenceContainer& prefs() { return *PreferenceStore::I().opened(PreferenceStore::kDefault); }
    qsizetype checks() { return rest().receivedAt(Path::kUpdateCheck).size(); }

    std::unique_ptr<AppUpdatePolicyService> policy_;
};

// Each case changes one thing in a complete reply, so a rejection can be traced to that field.
// Being accepted does not mean that the link is kept, which is checked separately below.
TEST_F(UpdatePolicy, AServerDecisionIsParsedFieldByField) {
    struct Case {
        const char* name;
        std::function<void(Json&)> edit;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"complete recommended", [](Json&) {}, true},
        {"revision as text", [](Json& d) { d["policyRevision"] = "3"; }, true},
        {"negative revision", [](Json& d) { d["policyRevision"] = -1; }, false},
        {"revision as real", [](Json& d) { d["policyRevision"] = 1.5; }, false},
        {"unknown mode", [](Json& d) { d["mode"] = "urgent"; }, false},
        {"plain http address", [](Json& d) { d["updateUrl"] = "http://updates.example.com/ivra"; }, true},
        {"other scheme", [](Json& d) { d["updateUrl"] = "ftp://updates.example.com/ivra"; }, false},
        {"https without host", [](Json& d) { d["updateUrl"] = "https:///ivra"; }, true},
        {"no address", [](Json& d) { d.erase("updateUrl"); }, false},
        {"empty title", [](Json& d) { d["message"]["title"] = "  "; }, false},
        {"no latest build", [](Json& d) { d["latestBuild"] = 0; }, false},
        {"unreadable validUntil", [](Json& d) { d["validUntil"] = "soon"; }, false},
        {"mode none with a plain address", [](Json& d) {
             d["mode"] = "none";
             d["updateUrl"] = "http://updates.example.com/ivra";
         }, true},
    };
    for (const Case& c : cases) {
        // Built anew for every case, because the edit changes the reply in place.
        Json reply = decision("recommended");
        c.edit(reply);
        const std::optional<AppUpdateDecision> parsed = AppUpdateDecision::tryParse(reply);
        EXPECT_EQ(parsed.has_value(), c.accepted) << c.name;
    }

    // A decision keeps only an https link with a host: the others stand without one.
    for (const char* address : {"http://updates.example.com/ivra", "https:///ivra"}) {
        Json reply = decision("required");
        reply["updateUrl"] = address;
        EXPECT_FALSE(AppUpdateDecision::tryParse(reply)->updateUrl) << address;
    }
    EXPECT_EQ(AppUpdateDecision::tryParse(decision("required"))->updateUrl, QUrl(QStringLiteral("https://updates.example.com/ivra")));

    // The revision is sent as the text "3" and must come out as the number 3.
    Json none = decision("none", "3");
    const AppUpdateDecision parsed = *AppUpdateDecision::tryParse(none);
    EXPECT_EQ(parsed.policyRevision, 3);
    EXPECT_FALSE(parsed.updateUrl);  // a decision of mode none carries no link and no texts
    EXPECT_FALSE(parsed.message);
    EXPECT_EQ(parsed.latestBuild, 2300);
    EXPECT_EQ(parsed.latestVersion, QStringLiteral("5.0.0"));
    // The cache relies on this round trip: a decision written with toJson must read back as an
    // equal one. The count of 11 keys pins the written form, so a new field has to be added here
    // too.
    EXPECT_EQ(*AppUpdateDecision::tryParse(parsed.toJson()), parsed);
    EXPECT_EQ(parsed.toJson().size(), 11u);
}

// Failing open means that the user is not blocked: a check without a usable reply ends in mode
// none for 300 s. An expired reply and one that lacks fields count as failures just like a 503.
TEST_F(UpdatePolicy, AFailedCheckFailsOpen) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    const std::vector<Case> cases = {
        {"server error", [this] { rest().failNext(Path::kUpdateCheck, 503); }},
        {"expired reply", [this] { rest().setUpdateDecision(decision("required", 1, -1s)); }},
        {"not a decision", [this] { rest().setUpdateDecision(Json::object({{"mode", "required"}})); }},
    };
    for (const Case& c : cases) {
        c.arrange();
        // An entry of a foreign scope is planted for each case, so that the later check proves its
        // removal rather than its mere absence.
        runTask(prefs().write(AppUpdatePolicyService::kCachedDecisionKey, Json::object({{"scope", "other"}})), 2s);
        AppUpdatePolicyService& policy = makePolicy();
        const Instant t0 = clock_.now();
        // The log keeps lines of the earlier cases, so only the difference counts: one more line
        // for each failed check.
        const int failuresBefore = logged(QStringLiteral("App update policy check failed open"));
        runTask(policy.initializeAndCheck(), 10s);
        EXPECT_EQ(policy.decision().mode, AppUpdateMode::none) << c.name;
        EXPECT_EQ(policy.decision().reason, QStringLiteral("policy_unavailable")) << c.name;
        EXPECT_EQ(policy.decision().validUntil, t0 + 300s) << c.name;
        EXPECT_FALSE(policy.showRequired()) << c.name;
        EXPECT_TRUE(policy.done()) << c.name;
        EXPECT_FALSE(policy.busy()) << c.name;
        EXPECT_FALSE(prefs().contains(AppUpdatePolicyService::kCachedDecisionKey)) << c.name;
        EXPECT_EQ(logged(QStringLiteral("App update policy check failed open")), failuresBefore + 1) << c.name;
        // The replies set by the cases stay in force until replaced, so a valid one is put back
        // before the next case.
        rest().setUpdateDecision(decision("none"));
    }
}

TEST_F(UpdatePolicy, AFailedCheckKeepsAStillValidDecisionOfTheCloud) {
    rest().setUpdateDecision(decision("persistent", 4, 7200s));
    AppUpdatePolicyService& policy = makePolicy();
    runTask(policy.initializeAndCheck(), 10s);
    ASSERT_TRUE(policy.showPersistent());

    // 901 s is past the fifteen minutes in which a check may be skipped, while 6299 s of the 7200
    // s validity remain. The failed second check must therefore leave revision 4 in place instead
    // of falling back to mode none.
    clock_.advance(901s);
    rest().failNext(Path::kUpdateCheck, 500);
    runTask(policy.refresh(), 10s);
    EXPECT_EQ(checks(), 2);
    EXPECT_EQ(policy.decision().mode, AppUpdateMode::persistent);
    EXPECT_EQ(policy.decision().policyRevision, 4);
}

TEST_F(UpdatePolicy, TheCheckGivesUpAfterFourSeconds) {
    rest().hold(Path::kUpdateCheck, true);
    AppUpdatePolicyService& policy = makePolicy();
    std::optional<Task<>> check(policy.initializeAndCheck());
    // The clock may move only once the request has reached the cloud, so that the advance counts
    // against a check already under way.
    ASSERT_TRUE(settle([this] { return rest().heldCount(Path::kUpdateCheck) == 1; }));
    EXPECT_TRUE(policy.busy());

    // The limit is met to the millisecond: nothing may happen at 3999 ms, and the next millisecond
    // ends the check. The drain gives a time-out that fires too early the chance to show.
    clock_.advance(3999ms);
    drain();
    EXPECT_FALSE(policy.done());
    clock_.advance(1ms);
    runTask(std::move(*check), 2s);
    EXPECT_TRUE(policy.done());
    EXPECT_FALSE(policy.busy());
    EXPECT_EQ(policy.decision().reason, QStringLiteral("policy_unavailable"));
    // The request itself ended at the time-out: the cloud holds no open connection of it.
    EXPECT_TRUE(settle([this] { return rest().openHeldCount(Path::kUpdateCheck) == 0; }));
}

TEST_F(UpdatePolicy, ChecksAreSharedAndSkippedOnResumeWithinFifteenMinutes) {
    AppUpdatePolicyService& policy = makePolicy();
    runTask(policy.initializeAndCheck(), 10s);
    ASSERT_EQ(checks(), 1);

    const Json body = rest().receivedAt(Path::kUpdateCheck).first().body;
    QStringList keys;
    for (const auto& [key, value] : body.items()) keys.append(QString::fromStdString(key));
    // The comparison includes the order of the keys, so moving a field in the request breaks it as
    // well as adding one.
    EXPECT_EQ(keys, QStringList({"installationId", "appId", "platform", "environment", "channel", "version", "build",
                                 "locale", "capabilities"}));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^install_[A-Za-z0-9_-]{24}$"))
                    .match(QString::fromStdString(body["installationId"].get<std::string>()))
                    .hasMatch());
    EXPECT_EQ(body["build"], Json(2219));
    EXPECT_EQ(body["platform"], Json("windows"));
    EXPECT_EQ(body["environment"], Json("prod"));
    EXPECT_EQ(body["locale"], Json("en"));

    // Two forced checks at once send one request.
    rest().hold(Path::kUpdateCheck, true);
    // Holding the reply keeps the first check in flight while the second starts, so the second has
    // to join it. The total rises from 1 to 2, not to 3.
    std::optional<Task<>> first(policy.refresh(true));
    std::optional<Task<>> second(policy.refresh(true));
    ASSERT_TRUE(settle([this] { return rest().heldCount(Path::kUpdateCheck) == 1; }));
    rest().hold(Path::kUpdateCheck, false);
    runTask(std::move(*first), 5s);
    runTask(std::move(*second), 5s);
    EXPECT_EQ(checks(), 2);

    // The clock has not moved since the forced checks, so the resume at 899 s is skipped and the
    // one at exactly 900 s sends the third request.
    clock_.advance(899s);
    runTask(policy.handleResumed(), 5s);
    EXPECT_EQ(checks(), 2);
    clock_.advance(1s);
    runTask(policy.handleResumed(), 5s);
    EXPECT_EQ(checks(), 3);

    // A decision that ran out is asked for again at once.
    rest().setUpdateDecision(decision("recommended", 2, 60s));
    // This forced check is the fourth. The resume 61 s later is far inside the fifteen minutes,
    // yet sends the fifth because the 60 s validity is over.
    runTask(policy.refresh(true), 5s);
    clock_.advance(61s);
    runTask(policy.handleResumed(), 5s);
    EXPECT_EQ(checks(), 5);

    // The installation id stays across a restart.
    const QString id = policy.installationId();
    runTask(makePolicy().initializeAndCheck(), 10s);
    EXPECT_EQ(policy_->installationId(), id);
}

TEST_F(UpdatePolicy, ARequiredDecisionIsCachedForTheSameBuildOnly) {
    Json plainLink = decision("required", 7, 86400s);  // its link is dropped, here and after a restart
    plainLink["updateUrl"] = "http://updates.example.com/ivra";
    rest().setUpdateDecision(plainLink);
    runTask(makePolicy().initializeAndCheck(), 10s);
    ASSERT_TRUE(policy_->showRequired());
    const Json cached = *prefs().read(AppUpdatePolicyService::kCachedDecisionKey);
    // The scope joins the id in lower case, build, platform, environment and a last part, so a
    // change in one of them makes the cached entry foreign.
    EXPECT_EQ(cached["scope"], Json("com.example.ivra::2219::windows::prod::default"));

    // The next start cannot reach the cloud: the cached decision blocks before and after the check.
    clock_.advance(3600s);
    rest().failNext(Path::kUpdateCheck, 500);
    AppUpdatePolicyService& restarted = makePolicy();
    QList<AppUpdateMode> seen;
    // Connected before the start, so the first mode seen is the one taken from the cache, ahead of
    // the outcome of the failing check. One hour has passed of the day that the decision is valid.
    QObject::connect(&restarted, &AppUpdatePolicyService::decisionChanged,
                     [&seen](const AppUpdateDecision& d) { seen.append(d.mode); });
    runTask(restarted.initializeAndCheck(), 10s);
    EXPECT_TRUE(restarted.showRequired());
    EXPECT_FALSE(restarted.decision().updateUrl);
    EXPECT_EQ(seen.value(0), AppUpdateMode::required);
    EXPECT_TRUE(prefs().contains(AppUpdatePolicyService::kCachedDecisionKey));

    // Another build does not take it, and removes it.
    PackageInfo nextBuild = kPackage;
    nextBuild.buildNumber = QStringLiteral("2220");
    // The check fails here too, so the removal is due to the differing build in the scope and not
    // to a new answer.
    rest().failNext(Path::kUpdateCheck, 500);
    runTask(makePolicy(nextBuild).initializeAndCheck(), 10s);
    EXPECT_FALSE(policy_->showRequired());
    EXPECT_FALSE(prefs().contains(AppUpdatePolicyService::kCachedDecisionKey));

    // A later answer of another mode removes the cache.
    rest().setUpdateDecision(decision("required", 7, 86400s));
    runTask(makePolicy().initializeAndCheck(), 10s);
    ASSERT_TRUE(prefs().contains(AppUpdatePolicyService::kCachedDecisionKey));
    rest().setUpdateDecision(decision("persistent", 8));
    // Forced, because the previous check was made at the same clock time and an ordinary refresh
    // could be skipped.
    runTask(policy_->refresh(true), 10s);
    EXPECT_FALSE(prefs().contains(AppUpdatePolicyService::kCachedDecisionKey));
}

TEST_F(UpdatePolicy, ContinuingAndDismissingLastUntilTheRevisionChanges) {
    rest().setUpdateDecision(decision("persistent", 1, 86400s));
    AppUpdatePolicyService& policy = makePolicy();
    runTask(policy.initializeAndCheck(), 10s);
    policy.continuePersistent();
    EXPECT_FALSE(policy.showPersistent());

    rest().setUpdateDecision(decision("persistent", 2, 86400s));
    runTask(policy.refresh(true), 10s);
    EXPECT_TRUE(policy.showPersistent());  // a new revision asks again
    policy.continuePersistent();
    // No time has passed, so the banner returns because of the resume itself and not because of a
    // newer revision.
    runTask(policy.handleResumed(), 5s);
    EXPECT_TRUE(policy.showPersistent());  // and so does every return to the foreground

    // Thirty days of validity outlast the 24 hour reminder, so only the dismissal can hide the
    // recommendation.
    Json recommended = decision("recommended", 3, 30 * 86400s);
    recommended["remindAfterHours"] = 24;
    rest().setUpdateDecision(recommended);
    runTask(policy.refresh(true), 10s);
    ASSERT_TRUE(policy.showRecommended());
    policy.dismissRecommended();
    EXPECT_FALSE(policy.showRecommended());
    // The flag follows the clock without another check: hidden one second before the 24 hours are
    // up, shown again when they are complete.
    clock_.advance(24h - 1s);
    EXPECT_FALSE(policy.showRecommended());
    clock_.advance(1s);
    EXPECT_TRUE(policy.showRecommended());
}

}  // namespace
