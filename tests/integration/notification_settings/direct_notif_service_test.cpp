// The direct SIM rule service over FakeModule's local road and FakeCloud's relay: which road is
// usable, the states a device's refusals and malformed replies give, the legacy configuration road
// with its exact write and canonical read-back, the local give-up followed by one cloud-only retry,
// the step limit, and a seeded run of random replies through the readers.

#include "notif_world.h"

#include "platform/completion.h"

#include <random>

namespace detail_direct_notif_service_test {

using namespace notif_world;

// An exchange function that ends only when the test lets it (a module that does not answer).
Task<DirectNotifRpcExchange> waitFor(std::shared_ptr<Completion<DirectNotifRpcExchange>> answer) {
    co_return co_await Completion<DirectNotifRpcExchange>::wait(answer);
}

// A random JSON value of depth at most `depth`, biased towards the reader's own shapes.
Json randomJson(std::mt19937& rng, int depth) {
    static const char* keys[] = {"t", "ms", "m", "u", "du", "ph", "n", "susers", "dnotifs", "x"};
    static const char* texts[] = {"SS_TRG", "SS_ARM", "SCH_RUN", "dsms", "dcal", "0912", "", " ", "a1", "IFT_RUN"};
    switch (std::uniform_int_distribution<int>(0, depth > 0 ? 7 : 4)(rng)) {
    case 0: return Json();
    case 1: return Json(std::uniform_int_distribution<int>(0, 1)(rng) == 1);
    case 2: return Json(std::uniform_int_distribution<qint64>(-5, 70000)(rng));
    case 3: return Json(std::uniform_real_distribution<double>(-1, 70000)(rng));
    case 4: return Json(texts[std::uniform_int_distribution<int>(0, 9)(rng)]);
    case 5: case 6: {
        Json map = Json::object();
        const int n = std::uniform_int_distribution<int>(0, 4)(rng);
        for (int i = 0; i < n; ++i) map[keys[std::uniform_int_distribution<int>(0, 9)(rng)]] = randomJson(rng, depth - 1);
        return map;
    }
    default: {
        Json list = Json::array();
        const int n = std::uniform_int_distribution<int>(0, 9)(rng);
        for (int i = 0; i < n; ++i) list.push_back(randomJson(rng, depth - 1));
        return list;
    }
    }
}

}  // namespace detail_direct_notif_service_test

using namespace detail_direct_notif_service_test;

class DirectNotifServiceTest : public NotifWorld {
protected:
    DirectNotifService service_{std::make_shared<AppDirectNotifTransport>()};

    DirectNotifResult load(const ModuleVM& vm, bool local, bool remote) {
        const std::optional<QString> ip = local ? WsHub::I().verifiedLocalIpFor(kMid) : std::nullopt;
        return runTask(service_.load(vm, local && WsHub::I().isLocalConnected(kMid), ip, remote), 30s);
    }
};

TEST_F(DirectNotifServiceTest, WithNeitherRoadNothingIsSentAndTheCapabilityWordDecides) {
    FakeModule& fake = fakeModule(false);  // on the LAN, but not verified: no local road
    const struct {
        std::optional<qint64> cf;
        bool cloudAccess;
        NotificationSourceState expected;
    } cases[] = {
        {std::nullopt, true, NotificationSourceState::unreachable},
        {kSim | kSecurity, true, NotificationSourceState::unsupported},
        {kAll, true, NotificationSourceState::unreachable},
        {kAll, false, NotificationSourceState::unreachable},
    };
    for (const auto& c : cases) {
        // The cloud is reachable only for the last case, whose module has its cloud access off.
        const DirectNotifResult result = load(moduleVm(c.cf, c.cloudAccess), false, !c.cloudAccess);
        EXPECT_EQ(result.state, c.expected);
        EXPECT_FALSE(result.snapshot);
    }
    EXPECT_EQ(localCalls(fake, "dnotif.get"), 0);
    EXPECT_EQ(cloudCalls("dnotif.get"), 0);
}

TEST_F(DirectNotifServiceTest, LocalReadGivesTheRulesAndABrokenReaderRuleGivesError) {
    FakeModule& fake = fakeModule();
    DirectNotifResult result = load(moduleVm(), true, false);
    EXPECT_EQ(result.state, NotificationSourceState::loaded);
    ASSERT_TRUE(result.snapshot);
    EXPECT_EQ(result.protocol, DirectNotifProtocol::narrow);
    EXPECT_FALSE(result.legacyConfig);
    EXPECT_EQ(result.snapshot->susers().size(), 2);
    EXPECT_EQ(result.snapshot->ruleFor("SS_TRG")->ms[0].u, QStringList{"09121112222"});

    // A recipient that is no SIM user breaks the strict reader: the whole reply is refused.
    dnotif_.dnotifs = Json::array({rule("SS_ARM", Json::array({method("dcal", Json::array({"0999"}), 30)}))});
    result = load(moduleVm(), true, false);
    EXPECT_EQ(result.state, NotificationSourceState::error);
    EXPECT_FALSE(result.snapshot);

    dnotif_.susers = Json::array();
    dnotif_.dnotifs = Json::array();
    EXPECT_EQ(load(moduleVm(), true, false).state, NotificationSourceState::loadedEmpty);
    EXPECT_EQ(localCalls(fake, "dnotif.get"), 3);
}

TEST_F(DirectNotifServiceTest, DeviceRefusalsOnTheLocalRoadNeverTryTheCloud) {
    FakeModule& fake = fakeModule();
    cloudConnected();
    const struct {
        Json refusal;
        bool remoteOnly;
        NotificationSourceState expected;
        std::optional<DirectNotifProtocol> protocol;
    } cases[] = {
        {rpcError(403, "Forbidden"), false, NotificationSourceState::forbidden, std::nullopt},
        {Json::object({{"error", Json::object({{"code", "403"}, {"msg", "no"}})}}), false, NotificationSourceState::forbidden, std::nullopt},
        {rpcError(404, " METHOD NOT FOUND "), false, NotificationSourceState::loaded, DirectNotifProtocol::legacyLocal},
        {rpcError(404, "Not found"), false, NotificationSourceState::error, std::nullopt},
        {rpcError(500, "Method not found"), false, NotificationSourceState::error, std::nullopt},
        // A code with a fraction is cut to its whole part; one no 64-bit number holds is no code.
        {Json::object({{"error", Json::object({{"code", 403.9}, {"msg", "no"}})}}), false, NotificationSourceState::forbidden, std::nullopt},
        {Json::object({{"error", Json::object({{"code", 404.5}, {"msg", "Method not found"}})}}), false, NotificationSourceState::loaded,
         DirectNotifProtocol::legacyLocal},
        {Json::object({{"error", Json::object({{"code", "403.9"}, {"msg", "no"}})}}), false, NotificationSourceState::error, std::nullopt},
        {Json::object({{"error", Json::object({{"code", 1e300}, {"msg", "no"}})}}), false, NotificationSourceState::error, std::nullopt},
    };
    for (const auto& c : cases) {
        dnotif_.refusal = c.refusal;
        const DirectNotifResult result = load(moduleVm(), true, true);
        EXPECT_EQ(result.state, c.expected) << printJson(c.refusal).toStdString();
        EXPECT_EQ(result.protocol, c.protocol);
    }
    EXPECT_EQ(cloudCalls("dnotif.get"), 0);
    EXPECT_EQ(localCalls(fake, "dnotif.get"), 9);
    EXPECT_EQ(localCalls(fake, "lconfig.get"), 2);
}

TEST_F(DirectNotifServiceTest, MethodNotFoundReadsTheLocalConfigurationOnlyWithALocalRoad) {
    fakeModule();
    cloudConnected();
    dnotif_.refusal = rpcError(404, "Method Not Found");
    const DirectNotifResult legacy = load(moduleVm(), true, true);
    EXPECT_EQ(legacy.state, NotificationSourceState::loaded);
    EXPECT_EQ(legacy.protocol, DirectNotifProtocol::legacyLocal);
    ASSERT_TRUE(legacy.legacyConfig);
    EXPECT_EQ(legacy.legacyConfig->ssid, QStringLiteral("garden"));
    EXPECT_EQ(legacy.snapshot->susers().size(), 2);

    // Over the cloud only, the same refusal cannot fall back on the local configuration.
    const DirectNotifResult remote = load(moduleVm(), false, true);
    EXPECT_EQ(remote.state, NotificationSourceState::unsupported);
    EXPECT_EQ(cloudCalls("dnotif.get"), 1);
}

TEST_F(DirectNotifServiceTest, LocalGiveUpIsFollowedByExactlyOneCloudOnlyRetry) {
    FakeModule& fake = fakeModule();
    cloudConnected();
    fake.local().setSilent(true);
    auto task = service_.load(moduleVm(), true, WsHub::I().verifiedLocalIpFor(kMid), true);
    ASSERT_TRUE(waitUntil([&] { return fake.local().heldRequests() == 1; }));
    clock_.advance(CommunicationService::kLocalHttpLimit);
    const DirectNotifResult result = runTask(std::move(task), 20s);
    EXPECT_EQ(result.state, NotificationSourceState::loaded);
    EXPECT_EQ(cloudCalls("dnotif.get"), 1);

    // Without the cloud the give-up leaves nothing to try.
    auto alone = service_.load(moduleVm(), true, WsHub::I().verifiedLocalIpFor(kMid), false);
    ASSERT_TRUE(waitUntil([&] { return fake.local().heldRequests() == 2; }));
    clock_.advance(CommunicationService::kLocalHttpLimit);
    EXPECT_EQ(runTask(std::move(alone), 20s).state, NotificationSourceState::unreachable);
    EXPECT_EQ(cloudCalls("dnotif.get"), 1);
    fake.local().answerHeld();
    drain();
}

TEST_F(DirectNotifServiceTest, AStepThatOutlastsFifteenSecondsIsUnreachable) {
    auto answer = std::make_shared<Completion<DirectNotifRpcExchange>>();
    DirectNotifService service(std::make_shared<AppDirectNotifTransport>(
        [answer](ModuleVM, Json, bool, std::optional<QString>, bool) { return waitFor(answer); }));
    auto task = service.load(moduleVm(), true, QStringLiteral("127.0.0.7"), false);
    clock_.advance(DirectNotifService::kStepLimit - 1ms);
    settle(20ms);
    clock_.advance(1ms);
    EXPECT_EQ(runTask(std::move(task), 5s).state, NotificationSourceState::unreachable);
    answer->succeed(DirectNotifRpcExchange{});  // the late answer is dropped
    settle(20ms);
}

TEST_F(DirectNotifServiceTest, NarrowPatchAppliesTheEchoAndAForeignEchoIsError) {
    fakeModule();
    const DirectNotifResult loaded = load(moduleVm(), true, false);
    ASSERT_TRUE(loaded.snapshot);
    DirectNotifMethodM call;
    call.m = QStringLiteral("dcal");
    call.u = {QStringLiteral("0912-333-4444")};
    call.du = 30;
    const DirectNotifPatchM patch({call}, QStringLiteral("SS_ARM"));
    DirectNotifResult result = runTask(service_.patchNarrow(moduleVm(), *loaded.snapshot, patch, true,
                                                            WsHub::I().verifiedLocalIpFor(kMid), false), 20s);
    EXPECT_EQ(result.state, NotificationSourceState::loaded);
    ASSERT_TRUE(result.snapshot);
    ASSERT_TRUE(result.snapshot->ruleFor("SS_ARM"));
    EXPECT_EQ(result.snapshot->ruleFor("SS_ARM")->ms[0].u, QStringList{"09123334444"});
    EXPECT_EQ(result.snapshot->ruleFor("SS_ARM")->ms[0].du, 30);
    EXPECT_EQ(dnotif_.dnotifs.size(), 2u);

    dnotif_.echoType = QStringLiteral("SS_DSM");
    result = runTask(service_.patchNarrow(moduleVm(), *loaded.snapshot, patch, true, WsHub::I().verifiedLocalIpFor(kMid), false), 20s);
    EXPECT_EQ(result.state, NotificationSourceState::error);

    dnotif_.echoType.reset();
    dnotif_.refusal = rpcError(404, "method not found");
    result = runTask(service_.patchNarrow(moduleVm(), *loaded.snapshot, patch, true, WsHub::I().verifiedLocalIpFor(kMid), false), 20s);
    EXPECT_EQ(result.state, NotificationSourceState::unsupported);  // no legacy fallback on a patch
}

TEST_F(DirectNotifServiceTest, ApplyEventPatchMovesTheChangedRuleToTheEndAndAnEmptyPatchRemovesIt) {
    const auto rules = [](QStringList types) {
        QList<DirectNotifRuleM> list;
        for (const QString& t : types) list.append(DirectNotifRuleM{t, {DirectNotifMethodM{QStringLiteral("dsms"), {"1"}, {}}}});
        return list;
    };
    const auto types = [](const QList<DirectNotifRuleM>& list) {
        QStringList out;
        for (const DirectNotifRuleM& r : list) out.append(r.t.value_or(QString()));
        return out;
    };
    const QList<DirectNotifRuleM> three = rules({"SS_TRG", "SS_ARM", "SCH_RUN"});
    const DirectNotifMethodM sms{QStringLiteral("dsms"), {"2"}, {}};
    EXPECT_EQ(types(DirectNotifService::applyEventPatch(three, DirectNotifPatchM({sms}, "SS_ARM"))),
              (QStringList{"SS_TRG", "SCH_RUN", "SS_ARM"}));
    EXPECT_EQ(types(DirectNotifService::applyEventPatch(three, DirectNotifPatchM({}, "SS_ARM"))), (QStringList{"SS_TRG", "SCH_RUN"}));
    EXPECT_EQ(DirectNotifService::_loadedState(DirectNotifSnapshotM({}, {})), NotificationSourceState::loadedEmpty);
}

TEST_F(DirectNotifServiceTest, LegacyPatchWritesOnlyTheRulesAndComparesTheReadBackCanonically) {
    fakeModule();
    dnotif_.refusal = rpcError(404, "Method Not Found");
    const DirectNotifResult legacy = load(moduleVm(), true, false);
    ASSERT_EQ(legacy.protocol, DirectNotifProtocol::legacyLocal);
    const std::optional<QString> ip = WsHub::I().verifiedLocalIpFor(kMid);

    // Removing the last rule writes exactly the empty list and reset false.
    DirectNotifResult result = runTask(service_.patchLegacy(moduleVm(), legacy.legacyHeld, DirectNotifPatchM({}, "SS_TRG"), true, ip), 20s);
    EXPECT_EQ(result.state, NotificationSourceState::loadedEmpty);
    ASSERT_EQ(dnotif_.lconfigSets.size(), 1);
    EXPECT_EQ(printJson(dnotif_.lconfigSets[0]), QStringLiteral(R"({"dnotifs":[],"reset":false})"));
    EXPECT_EQ(result.legacyConfig->ssid, QStringLiteral("garden"));

    // The module keeps the recipients in its own order, repeats one and says "du" 0: still a match.
    DirectNotifMethodM sms{QStringLiteral("dsms"), {"09121112222", "09123334444"}, {}};
    dnotif_.alterReadBack = [](Json& params) {
        params["dnotifs"] = Json::array({rule("SS_ARM", Json::array({method("dsms", Json::array({"0912 333 4444", "09121112222", "09123334444"}), 0)}))});
    };
    result = runTask(service_.patchLegacy(moduleVm(), result.legacyHeld, DirectNotifPatchM({sms}, "SS_ARM"), true, ip), 20s);
    EXPECT_EQ(result.state, NotificationSourceState::loaded);
    EXPECT_EQ(printJson(dnotif_.lconfigSets[1]),
              QStringLiteral(R"({"dnotifs":[{"t":"SS_ARM","ms":[{"m":"dsms","u":["09121112222","09123334444"]}]}],"reset":false})"));

    // Another recipient in the read-back is a failed write.
    dnotif_.alterReadBack = [](Json& params) {
        params["dnotifs"] = Json::array({rule("SS_ARM", Json::array({method("dsms", Json::array({"09121112222"}))}))});
    };
    result = runTask(service_.patchLegacy(moduleVm(), result.legacyHeld, DirectNotifPatchM({sms}, "SS_ARM"), true, ip), 20s);
    EXPECT_EQ(result.state, NotificationSourceState::error);

    // Without a configuration, or without the local road, nothing is written.
    EXPECT_EQ(runTask(service_.patchLegacy(moduleVm(), std::nullopt, DirectNotifPatchM({sms}, "SS_ARM"), true, ip), 20s).state,
              NotificationSourceState::error);
    EXPECT_EQ(runTask(service_.patchLegacy(moduleVm(), legacy.legacyHeld, DirectNotifPatchM({sms}, "SS_ARM"), false, ip), 20s).state,
              NotificationSourceState::unreachable);
    EXPECT_EQ(dnotif_.lconfigSets.size(), 3);
}

// A patch changes one rule: on both roads the rule goes as the module holds it with only the patch's
// change (a method's and a rule's own fields kept), and the legacy write carries every other rule as
// held, one this app cannot read included.
TEST_F(DirectNotifServiceTest, APatchSendsTheHeldRuleWithOnlyItsChange) {
    fakeModule();
    const Json trg = parseJson(R"({"t":"SS_TRG","ms":[{"m":"dsms","u":["09121112222"],"x":1}],"z":"own"})");
    const Json arm = parseJson(R"({"t":"SS_ARM","ms":[{"m":"dcal","u":["09121112222"],"du":30,"y":[1,2]}]})");
    dnotif_.dnotifs = Json::array({trg, arm});
    const std::optional<QString> ip = WsHub::I().verifiedLocalIpFor(kMid);
    const DirectNotifMethodM sms{QStringLiteral("dsms"), {"09121112222"}, {}};
    const DirectNotifMethodM call{QStringLiteral("dcal"), {"09123334444"}, 20};

    // Narrow: a call added to SS_TRG; the held SMS keeps "x", the rule keeps "z".
    const DirectNotifResult narrow = load(moduleVm(), true, false);
    ASSERT_EQ(narrow.protocol, DirectNotifProtocol::narrow);
    DirectNotifResult result = runTask(service_.patchNarrow(moduleVm(), *narrow.snapshot, DirectNotifPatchM({sms, call}, "SS_TRG"), true, ip, false), 20s);
    EXPECT_EQ(result.state, NotificationSourceState::loaded);
    EXPECT_EQ(QString::fromUtf8(printJson(dnotif_.dnotifs[0])),
              QStringLiteral(R"({"t":"SS_TRG","ms":[{"m":"dsms","u":["09121112222"],"x":1},{"m":"dcal","u":["09123334444"],"du":20}],"z":"own"})"));
    EXPECT_EQ(dnotif_.dnotifs[1], arm);
    // The next patch starts from the rules as the module now holds them: the call's recipient changes, "y" stays.
    const DirectNotifMethodM moved{QStringLiteral("dcal"), {"09123334444"}, 30};
    result = runTask(service_.patchNarrow(moduleVm(), *result.snapshot, DirectNotifPatchM({moved}, "SS_ARM"), true, ip, false), 20s);
    EXPECT_EQ(QString::fromUtf8(printJson(dnotif_.dnotifs[1])), QStringLiteral(R"({"t":"SS_ARM","ms":[{"m":"dcal","u":["09123334444"],"du":30,"y":[1,2]}]})"));

    // Legacy: every other rule as held (the unreadable entry too), the patched one in its place.
    dnotif_.refusal = rpcError(404, "Method Not Found");
    dnotif_.dnotifs = Json::array({arm, "not a rule", trg});
    const DirectNotifResult legacy = load(moduleVm(), true, false);
    ASSERT_EQ(legacy.protocol, DirectNotifProtocol::legacyLocal);
    result = runTask(service_.patchLegacy(moduleVm(), legacy.legacyHeld, DirectNotifPatchM({moved}, "SS_ARM"), true, ip), 20s);
    EXPECT_EQ(result.state, NotificationSourceState::loaded);
    ASSERT_EQ(dnotif_.lconfigSets.size(), 1);
    EXPECT_EQ(QString::fromUtf8(printJson(dnotif_.lconfigSets[0])),
              QStringLiteral(R"({"dnotifs":[{"t":"SS_ARM","ms":[{"m":"dcal","u":["09123334444"],"du":30,"y":[1,2]}]},"not a rule",)"
                             R"({"t":"SS_TRG","ms":[{"m":"dsms","u":["09121112222"],"x":1}],"z":"own"}],"reset":false})"));
}

TEST_F(DirectNotifServiceTest, SeededRandomRepliesThroughTheReadersGiveAStateAndNeverAnotherFailure) {
    std::mt19937 rng(52);
    int loaded = 0, errors = 0;
    for (int i = 0; i < 400; ++i) {
        Json params = randomJson(rng, 4);
        if (i % 10 == 0) {  // a valid reply now and then
            params = Json::object({{"susers", Json::array({simUser("0912", "A")})},
                                   {"dnotifs", Json::array({rule("SS_TRG", Json::array({method("dsms", Json::array({"0912"}))}))})}});
        } else if (i % 3 == 0) {  // keep a third close to the real shape so that the deeper rules are reached
            params = Json::object({{"susers", Json::array({simUser("0912", "A"), randomJson(rng, 2)})},
                                   {"dnotifs", Json::array({Json::object({{"t", "SS_TRG"}, {"ms", randomJson(rng, 3)}})})}});
        }
        Json reply = Json::object({{"params", params}});
        auto exchange = [reply](ModuleVM, Json, bool, std::optional<QString>, bool) -> Task<DirectNotifRpcExchange> {
            co_return DirectNotifRpcExchange{reply, std::nullopt};
        };
        DirectNotifService service(std::make_shared<AppDirectNotifTransport>(exchange));
        const DirectNotifResult result = runTask(service.load(moduleVm(), true, QStringLiteral("127.0.0.7"), false), 5s);
        ASSERT_TRUE(result.state == NotificationSourceState::loaded || result.state == NotificationSourceState::loadedEmpty ||
                    result.state == NotificationSourceState::error)
            << printJson(reply).toStdString();
        result.isLoaded() ? ++loaded : ++errors;
        try {
            (void)DirectNotifPatchM::fromRpcResponse(reply);
        } catch (const FormatError&) {
        }
        const DirectNotifSnapshotM empty({}, {});
        const DirectNotifResult patched = runTask(
            service.patchNarrow(moduleVm(), empty, DirectNotifPatchM({}, "SS_TRG"), true, QStringLiteral("127.0.0.7"), false), 5s);
        ASSERT_TRUE(patched.state == NotificationSourceState::loaded || patched.state == NotificationSourceState::loadedEmpty ||
                    patched.state == NotificationSourceState::error);
    }
    EXPECT_GT(loaded, 0);
    EXPECT_GT(errors, 0);
}
