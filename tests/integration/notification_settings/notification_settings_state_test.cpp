// The notification settings state: the event types and channel rows a module gets, the method ids of
// a cloud list, the fold of both sources into each event type's flags, the cloud side's states and
// members, the reaction to a lost link, and the rule editor's save flow with its refusals, its
// sequential cloud calls, its direct patch and its recovery.

#include "notif_world.h"

namespace detail_notification_settings_state_test {

using namespace notif_world;

// Keeps the order of the types, so comparing its result checks the sequence as well as the set.
QStringList ids(const QList<NotificationEventType>& types) {
    QStringList out;
    for (const NotificationEventType& t : types) out.append(t.id);
    return out;
}

// A request's params as the module got them, without the router's local actor mark.
QString sent(Json params) {
    // The params come in by value, so erasing the mark leaves the fake's record of the request as
    // it was.
    params.erase("_ac");
    return printJson(params);
}

// Lists the channel ids whose flag is true. A channel that is absent and one stored as false give
// the same result, so a test built on this can't tell the two apart.
QStringList enabledOf(const NotificationEventType& type) {
    QStringList on;
    for (auto it = type.enabled.begin(); it != type.enabled.end(); ++it)
        if (it.value()) on.append(it.key());
    // Sorting frees the expected lists from the container's own order: they are written
    // alphabetically, for example dcal before dsms.
    on.sort();
    return on;
}

}  // namespace detail_notification_settings_state_test

using namespace detail_notification_settings_state_test;

// Drives one NotificationSettingsV2State against the fake cloud and fake module. A test sets the
// fakes' data and the state of the links first, then calls open(), and reads flags or saves
// through the helpers. The helpers work on state_, so they need open() or an assignment by hand
// before them.
class NotificationSettingsStateTest : public NotifWorld {
protected:
    // The state goes first, while the hub, registry and fakes it works with still stand. Draining
    // then lets work that is already queued run out before the base class takes that world down.
    void TearDown() override {
        state_.reset();
        drain();
        NotifWorld::TearDown();
    }

    // The state of a screen for the module, started, with both sources settled.
    NotificationSettingsV2State& open(ModuleVM vm = moduleVm()) {
        // A second open() in the same test builds the new state before the old one is destroyed by
        // the assignment. References obtained from the earlier state are dangling afterwards.
        state_ = std::make_unique<NotificationSettingsV2State>(std::move(vm));
        state_->start();
        EXPECT_TRUE(waitUntil([this] {
            return state_->cloudState() != NotificationSourceState::loading && state_->directState() != NotificationSourceState::loading;
        }));
        // Both sources may have settled while follow-up work is still queued, so this gives it a
        // short time to run. It is no guarantee: a test that depends on such work waits for it
        // itself.
        settle(30ms);
        return *state_;
    }
    // Throws for an unknown id, since there is no event type to refer to; the running test then
    // fails with that message instead of comparing wrong flags.
    const NotificationEventType& type(const QString& id) {
        for (const NotificationEventType& t : state_->eventTypes())
            if (t.id == id) return t;
        throw std::runtime_error("no such event type");
    }
    // Builds what the sheet would hand back if the user saved it untouched: the flags, recipients
    // and call duration it was opened with. Tests change single entries of this, so whatever a
    // save then sends comes from those entries.
    _RuleEditorResult editorResult(const QString& typeId) {
        _RuleEditorResult result;
        const _DirectRuleEditorSheet sheet = state_->editorConfig(typeId);
        result.channels = sheet.eventType.enabled;
        result.recipients = sheet.initialRecipients;
        result.durations.insert("dcal", sheet.initialDurations.value("dcal"));
        return result;
    }
    // Runs the whole save, any recovery reload included, before it returns. False stands for a
    // refused save as well as a failed one, so tests tell them apart by infos() and the recorded
    // requests.
    bool save(const QString& typeId, const _RuleEditorResult& result) {
        return runTask(state_->_saveEventRuleChanges(typeId, result), 30s);
    }
    // The messages pile up over the whole test. A test that expects exactly one must clear the
    // navigator between its cases.
    QStringList infos() {
        QStringList texts;
        for (const InfoRequest& r : navigator_.infos) texts.append(r.message);
        return texts;
    }

    // Owned here and replaced by each open(); empty until a test creates it.
    std::unique_ptr<NotificationSettingsV2State> state_;
};

// Shows that a type can be offered by the capabilities and still be hidden, because none of its
// allowed channels has a row. With kSched alone, SCH_RUN and SCH_RCV both exist, but without the
// SIM bit there are three rows and SCH_RUN fits none of them.
TEST_F(NotificationSettingsStateTest, EventTypesAndChannelRowsFollowTheCapabilities) {
    const struct {
        std::optional<qint64> cf;
        QStringList types;
        QStringList visible;
        int rows;
    } cases[] = {
        {kAll, {"SS_TRG", "SS_ARM", "SS_DSM", "SCH_RUN", "SCH_RCV", "IFT_RUN"}, {"SS_TRG", "SS_ARM", "SS_DSM", "SCH_RUN", "SCH_RCV", "IFT_RUN"}, 5},
        {kSched, {"SCH_RUN", "SCH_RCV"}, {"SCH_RCV"}, 3},  // no SIM: the schedule run has no row it allows
        {kSecurity | kSim, {"SS_TRG", "SS_ARM", "SS_DSM"}, {"SS_TRG", "SS_ARM", "SS_DSM"}, 5},
        {kRules, {"IFT_RUN"}, {"IFT_RUN"}, 3},
        {0, {}, {}, 3},
    };
    // These states are not started: the types and rows are derived from the capability word alone,
    // so no fake has to answer anything.
    for (const auto& c : cases) {
        NotificationSettingsV2State state(moduleVm(c.cf));
        state._initEventTypes();
        EXPECT_EQ(ids(state.eventTypes()), c.types);
        EXPECT_EQ(ids(state.visibleEventTypes()), c.visible);
        EXPECT_EQ(state._deriveChannels().size(), c.rows);
    }
    // With every capability set, the two SIM rows come after the three cloud rows, at indexes 3
    // and 4. Index 1 of the event types is SS_ARM, whose allowed channels leave out the cloud
    // "call"; later tests rely on that gap.
    NotificationSettingsV2State state(moduleVm());
    state._initEventTypes();
    const QList<NotificationChannel> rows = state._deriveChannels();
    EXPECT_EQ(rows[3].id, "dsms");
    EXPECT_EQ(rows[3].title, "SMS (SIM)");
    EXPECT_EQ(rows[4].title, "Call (SIM)");
    EXPECT_TRUE(rows[4].isDirect());
    EXPECT_FALSE(rows[2].isDirect());
    EXPECT_EQ(state.eventTypes()[1].allowedChannels, (QStringList{"push", "sms", "dsms", "dcal"}));
}

// An item counts if it is a non-empty string or an object with a non-empty "method". Numbers,
// nulls, arrays and objects with other keys are skipped, repeats collapse into one, and a value
// that is not a list gives no ids. In the first case the empty method and the 5 drop out, leaving
// push and sms.
TEST_F(NotificationSettingsStateTest, MethodIdsOfACloudListItem) {
    const struct {
        const char* methods;
        QStringList expected;
    } cases[] = {
        {R"(["push", {"method": "sms"}, {"method": ""}, 5])", {"push", "sms"}},
        {R"(["call", "call", {"method": "call"}])", {"call"}},
        {R"({"push": true})", {}},
        {R"("push")", {}},
        {R"([{"m": "sms"}, null, [], "dsms"])", {"dsms"}},
    };
    for (const auto& c : cases) EXPECT_EQ(NotificationSettingsV2State::_extractMethodIds(parseJson(c.methods)), c.expected) << c.methods;
}

// In the first case SS_TRG gets push and sms from its first item, and the later item with "call"
// is ignored. SS_ARM loses "call", which it does not allow, and keeps push; the "junk" string is
// skipped. The last case has no cloud rules, so both flags come from the module.
TEST_F(NotificationSettingsStateTest, FlagsFoldTheCloudListAndTheDirectRules) {
    fakeModule();
    internet(true);
    const struct {
        const char* cloud;
        const char* dnotifs;
        QStringList trg, arm;
    } cases[] = {
        // Cloud names only what the event allows; only the first item of a type counts.
        {R"([{"type":"SS_TRG","methods":["push",{"method":"sms"}]},{"type":"SS_ARM","methods":["call","push"]},
             {"type":"SS_TRG","methods":["call"]}, "junk"])",
         "[]", {"push", "sms"}, {"push"}},
        // "methods" not a list: no cloud flags; a direct method with a recipient is on.
        {R"([{"type":"SS_TRG","methods":"push"}])", R"([{"t":"SS_TRG","ms":[{"m":"dcal","u":["09121112222"],"du":20}]}])",
         {"dcal"}, {}},
        {"[]", R"([{"t":"SS_ARM","ms":[{"m":"dsms","u":["09121112222"]},{"m":"dcal","u":["09123334444"]}]}])", {}, {"dcal", "dsms"}},
    };
    // Each case sets both sources before it opens a new state, so no flag can carry over from the
    // case before.
    for (const auto& c : cases) {
        notif_.rules.insert(kMid, parseJson(c.cloud));
        dnotif_.dnotifs = parseJson(c.dnotifs);
        open();
        EXPECT_EQ(enabledOf(type("SS_TRG")), c.trg) << c.cloud;
        EXPECT_EQ(enabledOf(type("SS_ARM")), c.arm) << c.cloud;
    }
}

// The cloud does hold a push rule, but without internet it is not asked, so push stays off. The
// dsms flag comes over the local road from the rule that SetUp gives the module.
TEST_F(NotificationSettingsStateTest, BeforeAnyCloudListOnlyDirectFlagsAreOn) {
    fakeModule();
    internet(false);
    notif_.rules.insert(kMid, parseJson(R"([{"type":"SS_TRG","methods":["push"]}])"));
    open();
    EXPECT_EQ(state_->cloudState(), NotificationSourceState::unreachable);
    EXPECT_EQ(enabledOf(type("SS_TRG")), QStringList{"dsms"});
    EXPECT_TRUE(cloud_.rpc().receivedParams("notif.getall").isEmpty());
}

// Whether the state is loaded or loadedEmpty depends on the list having items, not on a method
// being on: an SS_TRG item with empty methods still gives loaded. Params that are not a list count
// as an error, just like an error reply.
TEST_F(NotificationSettingsStateTest, CloudReplyShapesGiveTheirStates) {
    internet(true);
    const struct {
        Json reply;
        NotificationSourceState expected;
    } cases[] = {
        {parseJson(R"({"params": []})"), NotificationSourceState::loadedEmpty},
        {parseJson(R"({"params": {}})"), NotificationSourceState::error},
        {parseJson(R"({"error": {"code": 500, "message": "boom"}})"), NotificationSourceState::error},
        {parseJson(R"({"params": [{"type":"SS_TRG","methods":[]}]})"), NotificationSourceState::loaded},
    };
    for (const auto& c : cases) {
        // Replaces the whole reply of the method, which lets a case send shapes that a rule list
        // could not produce.
        notif_.replies.insert("notif.getall", c.reply);
        open(moduleVm(kSecurity));
        EXPECT_EQ(state_->cloudState(), c.expected) << printJson(c.reply).toStdString();
        EXPECT_EQ(state_->directState(), NotificationSourceState::loadedEmpty);  // no SIM: nothing sent
    }
}

// A reply belongs to the connection state it was asked under. If a late one were accepted, the
// screen would show cloud flags as loaded while the cloud can't be reached.
TEST_F(NotificationSettingsStateTest, ALateReplyAfterTheLinkDropsIsIgnored) {
    internet(true);
    notif_.rules.insert(kMid, parseJson(R"([{"type":"SS_TRG","methods":["push"]}])"));
    cloud_.rpc().hold("notif.getall");
    // Built by hand because open() waits for the cloud side to leave loading, and the held reply
    // keeps it there.
    state_ = std::make_unique<NotificationSettingsV2State>(moduleVm(kSecurity));
    state_->start();
    ASSERT_TRUE(waitUntil([this] { return cloud_.rpc().heldCount("notif.getall") == 1; }));
    internet(false);
    // Checked without waiting: the state must have reacted by the time the link change returns.
    EXPECT_EQ(state_->cloudState(), NotificationSourceState::unreachable);
    cloud_.rpc().release("notif.getall");
    // The reply needs time to arrive, or the checks below would pass merely because nothing had
    // come in yet.
    settle(200ms);
    EXPECT_EQ(state_->cloudState(), NotificationSourceState::unreachable);
    EXPECT_FALSE(state_->cloudList());
    EXPECT_TRUE(enabledOf(type("SS_TRG")).isEmpty());
}

// Members are read if the cloud rules name users for an alert, or if the rule list is empty and
// the credit answer has a "history" key. An empty history is enough: the second and third cases
// differ in that key alone.
TEST_F(NotificationSettingsStateTest, MembersAreReadOnlyUnderTheConditionAndNeverTheOwnerOrAPendingMember) {
    internet(true);
    notif_.members.insert(kMid, parseJson(R"([{"id":"o","phone":"1","role":"owner"},{"id":"p","phone":"2","status":"pending"},
                                              {"id":"m1","phone":"3","name":"Ali"},{"id":"m2","phone":"4"}])"));
    const struct {
        const char* rules;
        const char* credit;
        bool read;
    } cases[] = {
        {R"([{"type":"SS_TRG","methods":["push"]}])", R"({"credit": 5})", false},          // no member alerts, no history
        {"[]", R"({"credit": 5})", false},                                                  // empty list without history
        {"[]", R"({"credit": 5, "history": []})", true},                                    // empty list with history
        {R"([{"type":"SS_TRG","methods":[],"users":{"sms":["m1"]}}])", R"({"credit": 5})", true},  // member alerts
    };
    for (const auto& c : cases) {
        notif_.rules.insert(kMid, parseJson(c.rules));
        notif_.credit.insert(kMid, parseJson(c.credit));
        // The fake counts requests over the whole test, so each case compares with the count from
        // before its own open().
        const qsizetype before = cloud_.rpc().receivedParams("module.get_users").size();
        open(moduleVm(kSecurity));
        // The member read follows both answers: under load it reaches the cloud after the settle.
        if (c.read) waitUntil([&] { return cloud_.rpc().receivedParams("module.get_users").size() > before; });
        EXPECT_EQ(cloud_.rpc().receivedParams("module.get_users").size() - before, c.read ? 1 : 0) << c.rules << c.credit;
        if (!c.read) {
            EXPECT_FALSE(state_->members());
            continue;
        }
        // The member list is read once both sources have answered: its reply may come later still.
        ASSERT_TRUE(waitUntil([this] { return bool(state_->members()); }));
        QStringList kept;
        for (const DeviceMemberM& m : *state_->members()) kept.append(m.id);
        EXPECT_EQ(kept, (QStringList{"m1", "m2"}));
    }
    // Works on the state left by the last case, whose SS_TRG rule names m1 under sms. A case added
    // after it would change what is checked here.
    const DeviceMemberM m1 = state_->members()->at(0);
    EXPECT_EQ(state_->_memberAlertCount(m1, "sms", state_->visibleEventTypes()), 1);
    EXPECT_EQ(state_->_memberAlertCount(m1, "call", state_->visibleEventTypes()), 0);
    // Index 1 is SS_ARM. Of its allowed channels push, sms, dsms and dcal, sms is the one offered
    // as a paid alert. The initial keys join event type and method with a bar, so m1 starts with
    // "SS_TRG|sms".
    const QList<PaidAlertEvent> events = state_->paidAlertEvents(state_->visibleEventTypes());
    EXPECT_EQ(events[1].methods, QStringList{"sms"});  // arming offers no call
    EXPECT_EQ(state_->initialPaidKeys(m1, events), QSet<QString>{"SS_TRG|sms"});
}

// Each refusal must stop the save before its first request. Otherwise the cloud half of a change
// could be applied while the direct half is turned down.
TEST_F(NotificationSettingsStateTest, SaveRefusalsComeInTheirOrderBeforeAnythingIsSent) {
    FakeModule& fake = fakeModule();
    notif_.rules.insert(kMid, parseJson(R"([{"type":"SS_TRG","methods":["push"]}])"));
    // Keeps the loaded recipient 09121112222 but turns sms on, so the cloud side has a change to
    // send and its refusal comes first.
    _RuleEditorResult both;
    both.channels = {{"sms", true}, {"dsms", true}};
    both.recipients = {{"dsms", {"09121112222"}}};
    // Leaves push on as loaded and swaps the recipient 09121112222 for 09123334444. The cloud side
    // has nothing to change, so the save gets as far as the checks on the direct side.
    _RuleEditorResult directOnly;
    directOnly.channels = {{"push", true}, {"dsms", true}};
    directOnly.recipients = {{"dsms", {"09123334444"}}};
    const struct {
        bool legacy;
        bool failedLoad;
        bool internetAtSave;
        _RuleEditorResult change;
        const char* refusal;
    } cases[] = {
        {false, false, false, both, "Cloud notification settings are unavailable. Reload and try again."},
        {false, true, true, directOnly, "Direct SIM settings are not loaded. Reload and try again."},
        {true, false, true, directOnly, "To change this setting, connect to the device local Wi\u2011Fi"},
        {false, false, false, directOnly, "Direct SIM settings are currently unavailable."},
    };
    for (const auto& c : cases) {
        navigator_.infos.clear();
        // The case before ended with the local road down, so it must be brought up again before
        // this case loads.
        WsHub::I().testing_putLocalClient(kMid, address(7), WSReconnectStatus::connected, true);
        internet(true);
        // A failed load takes precedence over the legacy answer. The refusal outlives the loop
        // pass, so a case with neither must clear it. The 404 is how a module without the direct
        // rule methods answers, which sends the load to its local configuration.
        dnotif_.refusal = c.failedLoad ? std::optional<Json>(rpcError(500, "busy"))
                                       : c.legacy ? std::optional<Json>(rpcError(404, "Method Not Found")) : std::nullopt;
        // Loaded while both roads were up; then the roads go without the screen hearing of it yet.
        NotificationSettingsV2State state(moduleVm(kSecurity | kSim));
        // The state is not started, so the test runs the steps itself, one after the other, and
        // knows that both loads have ended before the roads go.
        state._initEventTypes();
        runTask(state._loadCloudNotificationPreferences(), 20s);
        runTask(state._loadDirectPreferences(), 20s);
        WsHub::I().testing_putLocalClient(kMid, address(7), WSReconnectStatus::disconnected, true);
        internet(c.internetAtSave);
        EXPECT_FALSE(runTask(state._saveEventRuleChanges("SS_TRG", c.change), 20s));
        EXPECT_EQ(infos(), QStringList{QString::fromUtf8(c.refusal)});
        EXPECT_FALSE(state.busy());
    }
    // Checked once for all cases. The module's endpoint serves the local road and the cloud's
    // relay alike, so an empty record covers both, and lconfigSets covers the legacy way of
    // saving.
    EXPECT_TRUE(cloud_.rpc().receivedParams("notif.set").isEmpty());
    EXPECT_TRUE(fake.rpc().receivedParams("dnotif.patch").isEmpty());
    EXPECT_TRUE(dnotif_.lconfigSets.isEmpty());
}

// With internet off, losing the local road leaves no route at all. What the source becomes then
// depends on whether the cloud could ever carry the direct calls: a legacy module, or one without
// the direct bit, becomes unsupported, while a capable one is merely unreachable.
TEST_F(NotificationSettingsStateTest, LosingTheRouteMarksTheDirectSourceByProtocolAndCapability) {
    fakeModule();
    const struct {
        bool legacy;
        std::optional<qint64> cf;
        NotificationSourceState expected;
    } cases[] = {
        {true, kAll, NotificationSourceState::unsupported},
        {false, kSim | kSecurity, NotificationSourceState::unsupported},
        {false, kAll, NotificationSourceState::unreachable},
    };
    for (const auto& c : cases) {
        WsHub::I().testing_putLocalClient(kMid, address(7), WSReconnectStatus::connected, true);
        internet(false);
        dnotif_.refusal = c.legacy ? std::optional<Json>(rpcError(404, "Method Not Found")) : std::nullopt;
        open(moduleVm(c.cf));
        // Each case must start from loaded, or the state seen below could be left from a failed
        // load and not from the lost route.
        ASSERT_EQ(state_->directState(), NotificationSourceState::loaded);
        WsHub::I().testing_putLocalClient(kMid, address(7), WSReconnectStatus::disconnected, true);
        // Called directly, so the outcome can be checked at once without waiting for the change to
        // be announced.
        state_->_handleConnectivityChanged();
        EXPECT_EQ(state_->directState(), c.expected);
    }
}

// A save compares the result with what was loaded and sends the differences. Having none counts as
// success, so the first save returns true with both request records empty.
TEST_F(NotificationSettingsStateTest, ASaveWithoutChangeSendsNothingAndBothDirectOffSendsAPatchWithoutMethods) {
    FakeModule& fake = fakeModule();
    internet(true);
    notif_.rules.insert(kMid, parseJson(R"([{"type":"SS_TRG","methods":["push"]}])"));
    open();
    _RuleEditorResult same = editorResult("SS_TRG");
    same.recipients.insert("dsms", {"0912-111-2222"});  // the same user, written otherwise
    same.channels.insert("dcal", true);                  // on without recipients: no change
    EXPECT_TRUE(save("SS_TRG", same));
    EXPECT_TRUE(cloud_.rpc().receivedParams("notif.set").isEmpty());
    EXPECT_TRUE(fake.rpc().receivedParams("dnotif.patch").isEmpty());

    // Turning both SIM channels off must still send a patch: its empty "ms" is what removes the
    // dsms rule. The cloud's push flag is not part of the change and stays on.
    _RuleEditorResult off = editorResult("SS_TRG");
    off.channels.insert("dsms", false);
    off.channels.insert("dcal", false);
    EXPECT_TRUE(save("SS_TRG", off));
    ASSERT_EQ(fake.rpc().receivedParams("dnotif.patch").size(), 1);
    // Compared as printed text, so the order of the keys and the absence of further ones are
    // checked too.
    EXPECT_EQ(sent(fake.rpc().receivedParams("dnotif.patch")[0]), QStringLiteral(R"({"t":"SS_TRG","ms":[]})"));
    EXPECT_TRUE(enabledOf(type("SS_TRG")) == QStringList{"push"});
    EXPECT_FALSE(state_->busy());

    // A duration from 0 to 30 with the call on is a change, carried as "du".
    _RuleEditorResult call = editorResult("SS_ARM");
    // SS_ARM has no direct rule yet, so its flag, recipient and duration are all new. The patch is
    // the second of this test, hence index 1 below.
    call.channels.insert("dcal", true);
    call.recipients.insert("dcal", {"09123334444"});
    call.durations.insert("dcal", 30);
    EXPECT_TRUE(save("SS_ARM", call));
    EXPECT_EQ(sent(fake.rpc().receivedParams("dnotif.patch")[1]),
              QStringLiteral(R"({"t":"SS_ARM","ms":[{"m":"dcal","u":["09123334444"],"du":30}]})"));
    EXPECT_EQ(enabledOf(type("SS_ARM")), QStringList{"dcal"});
}

// The change has three cloud parts, push off and sms and call on, and one direct part, dcal. The
// cloud parts go first, each waiting for the answer to the one before, so a time-out leaves at
// most one call in doubt.
TEST_F(NotificationSettingsStateTest, CloudChangesGoOneByOneAndAFirstTimeOutStopsTheRestThenRecovers) {
    FakeModule& fake = fakeModule();
    internet(true);
    notif_.rules.insert(kMid, parseJson(R"([{"type":"SS_TRG","methods":["push"]}])"));
    open();
    _RuleEditorResult change = editorResult("SS_TRG");
    change.channels.insert("push", false);
    change.channels.insert("sms", true);
    change.channels.insert("call", true);
    change.channels.insert("dcal", true);
    change.recipients.insert("dcal", {"09123334444"});

    cloud_.rpc().hold("notif.set");
    // Kept as a running task instead of going through save(), because the test must act while the
    // first call is still unanswered.
    auto saving = state_->_saveEventRuleChanges("SS_TRG", change);
    // The request must be out before the clock moves, or the advance could pass before the
    // time-out it should trigger has begun.
    ASSERT_TRUE(waitUntil([this] { return cloud_.rpc().heldCount("notif.set") == 1; }));
    EXPECT_TRUE(state_->busy());
    const qsizetype getallBefore = cloud_.rpc().receivedParams("notif.getall").size();
    // Reaches the cloud's limit on the fake clock, so the time-out comes without a real wait.
    clock_.advance(NotificationSettingsV2State::kCloudLimit);
    EXPECT_FALSE(runTask(std::move(saving), 20s));
    EXPECT_EQ(cloud_.rpc().receivedParams("notif.set").size(), 1);  // the rest never went
    // "call" goes first because the channels are walked in key order: call, push, sms.
    EXPECT_EQ(printJson(cloud_.rpc().receivedParams("notif.set")[0]),
              QStringLiteral(R"({"mid":"N1","type":"SS_TRG","method":"call","value":true})"));
    // The patch comes after the cloud calls, so the time-out keeps it from the module as well.
    EXPECT_TRUE(fake.rpc().receivedParams("dnotif.patch").isEmpty());
    EXPECT_EQ(cloud_.rpc().receivedParams("notif.getall").size(), getallBefore + 1);  // the recovery reload
    EXPECT_EQ(infos(), QStringList{"Some changes may have been applied. Settings were reloaded; review them before trying again."});
    EXPECT_FALSE(state_->busy());
    cloud_.rpc().release("notif.set");

    // The cloud applied the late call after all; answered in time, the rest goes call by call in the
    // map's order, then the patch.
    cloud_.rpc().hold("notif.set", false);
    EXPECT_TRUE(save("SS_TRG", change));
    // Hides the helper sent() for the rest of this test. The record still starts with the call
    // that timed out, which mid(1) skips; what remains shows that the retry sent push and sms but
    // did not repeat call.
    QStringList sent;
    for (const Json& p : cloud_.rpc().receivedParams("notif.set")) sent.append(QString::fromStdString(p["method"].get<std::string>()));
    EXPECT_EQ(sent.mid(1), (QStringList{"push", "sms"}));
    EXPECT_EQ(fake.rpc().receivedParams("dnotif.patch").size(), 1);
    // The dsms rule was there from the start and survives the patch that adds dcal, while push is
    // gone.
    EXPECT_EQ(enabledOf(type("SS_TRG")), (QStringList{"call", "dcal", "dsms", "sms"}));
}

// The recovery reload follows a refused patch too, since the screen can't tell from the failure
// alone what was applied.
TEST_F(NotificationSettingsStateTest, AForbiddenPatchShowsItsStateReloadsAndKeepsTheSheetOpen) {
    FakeModule& fake = fakeModule();
    internet(true);
    open();
    _RuleEditorResult change = editorResult("SS_TRG");
    change.recipients.insert("dsms", {"09121112222", "09123334444"});
    // Set after open(), so the first load succeeds. It stays in place during the recovery reload,
    // which leaves the direct source forbidden.
    dnotif_.refusal = rpcError(403, "Forbidden");
    EXPECT_FALSE(save("SS_TRG", change));
    EXPECT_EQ(state_->directState(), NotificationSourceState::forbidden);
    EXPECT_EQ(fake.rpc().receivedParams("dnotif.get").size(), 2);  // opening, and the recovery reload
    EXPECT_EQ(infos(), QStringList{"Some changes may have been applied. Settings were reloaded; review them before trying again."});
}

// Two loads overlap and the older one is answered last. The newest load must win by the order of
// starting, not by the order of replies.
TEST_F(NotificationSettingsStateTest, AnOverTakenDirectLoadDoesNotReplaceTheLaterOne) {
    FakeModule& fake = fakeModule();
    internet(false);
    open();
    fake.local().setSilent(true);
    auto first = state_->_loadDirectPreferences();
    // The first request must be held before the module speaks again, or it could be answered
    // normally and there would be no overlap.
    ASSERT_TRUE(waitUntil([&] { return fake.local().heldRequests() == 1; }));
    fake.local().setSilent(false);
    dnotif_.dnotifs = Json::array();
    runTask(state_->_loadDirectPreferences(), 20s);
    EXPECT_EQ(state_->directState(), NotificationSourceState::loadedEmpty);
    // The rule tells the two replies apart: if the older load were applied, the source would turn
    // to loaded and the snapshot would have rules.
    dnotif_.dnotifs = Json::array({rule("SS_ARM", Json::array({method("dsms", Json::array({"09121112222"}))}))});
    fake.local().answerHeld();  // the older load's reply now carries a rule
    runTask(std::move(first), 20s);
    EXPECT_EQ(state_->directState(), NotificationSourceState::loadedEmpty);
    EXPECT_FALSE(state_->directSnapshot()->hasRules());
}
