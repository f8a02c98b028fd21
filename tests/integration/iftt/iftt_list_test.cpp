// The rule list and the rule editor against a module's rule list: the unread list read with Retry,
// the ids of new rules and the limit of 12, the cards, the switch going back when the module refuses,
// run once and delete after a yes, a legacy module's whole list, a rule made in the editor reaching
// the module and the store, and a raw RF rule kept off the cloud; and in the app's own shell, on the
// real buttons, the list to the rule editor, its condition editor and action editors and back.

#include "../packets/packet_world.h"

#include "dialogs/d_confirmation.h"
#include "dialogs/d_edit_name2.h"
#include "iftt/ift_cond_group.h"
#include "iftt/ift_page_link.h"
#include "iftt/ift_routes.h"
#include "iftt/iftt_details_v.h"
#include "iftt/iftt_home_v.h"
#include "models/rule_store_guard.h"
#include "kept_notices.h"
#include "page_host.h"
#include "shell_host.h"
#include "iftt/ift_if_v.h"
#include "iftt/thens_views/iftt_then_select_type_v.h"
#include "iftt/thens_views/iftt_then_switch_v.h"
#include "views/device_details/module_routes.h"
#include "services/commands_in_flight.h"
#include "services/home_modules.h"
#include "utils/app_notice.h"
#include "utils/refresh_notifier.h"
#include "wids/app_button.h"
#include "wids/w_toggle.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>

#include <algorithm>
#include <functional>

namespace detail_iftt_list_test {

using namespace packet_world;

// The window the pages stand in; it records the pages asked to close and the information dialogs.
class ListHost : public PageHost {
public:
    using PageHost::PageHost;
    void closePage(QObject* page) override { closed.append(page ? page->objectName() : QString()); }
    Task<> info(InfoRequest request) override {
        infos.append(request.message);
        co_return;
    }
    QStringList closed;
    QStringList infos;
};

class IftList : public PacketWorld {
protected:
    void SetUp() override {
        AppNotice::resetDuplicateGuard();
        AppNotice::messengerKey().install(&notices_);
        PacketWorld::SetUp();
    }
    void TearDown() override {
        HomeModules::setModules({});
        PacketWorld::TearDown();
        AppNotice::messengerKey().install(nullptr);
        AppNotice::resetDuplicateGuard();
    }

    // A current module on the local road with two outputs; `stored` (when given) is the rule list
    // both the module and the app hold.
    ModuleVM addModule(std::optional<Json> stored, const char* firmware = "4.40+124") {
        fake_ = &module(kMid, 6);
        runTask(DataDao::I().upsertConfig(Json::object({{"t", "config"}, {"mid", kMid.toStdString()}, {"type", 20}, {"_c", 1},
                                                        {"v", firmware}, {"network", 1}}),
                                          ConfigTransport::local),
                10s);
        runTask(DataDao::I().set(parseJson(R"({"t":"douts","mid":"R1","_c":1,"items":[{"i":0,"n":"Pump"},{"i":1}]})")), 10s);
        if (stored) {
            runTask(DataDao::I().set(Json::object({{"t", "ifts"}, {"mid", "R1"}, {"_c", 1}, {"items", *stored}})), 10s);
            fake_->ifts().items = *stored;
        }
        clock_.advance(1s);
        storeState(kMid, parseJson(R"({"douts":0})"));
        runTask(HomeModules::rebuild(), 10s);
        return vmOf(kMid);
    }

    // What the module got of rules, as "method params", and forgets it.
    QStringList takeSent() {
        QList<Json> requests;
        for (const auto& fake : modules_)
            for (const ReceivedRequest& request : fake->rpc().received()) requests.append(parseJson(request.body));
        requests.append(remote_.sent);
        QStringList texts;
        for (Json request : requests.mid(sentBefore_)) {
            Json params = request.value("params", Json());
            if (params.is_object()) params.erase("_ac");
            QString text = QString::fromStdString(request.value("method", std::string()));
            if (!text.startsWith(QLatin1String("ift"))) continue;
            if (!params.empty()) text += QLatin1Char(' ') + QString::fromUtf8(printJson(params));
            texts.append(text);
        }
        sentBefore_ = static_cast<int>(requests.size());
        return texts;
    }
    QStringList takeNotices() {
        waitUntil([] { return false; }, 30ms);
        const QStringList texts = notices_.texts();
        notices_.shown.clear();
        AppNotice::resetDuplicateGuard();
        return texts;
    }
    std::string storedItems() {
        const std::optional<Json> list = doc(QStringLiteral("datas"), kMid + QStringLiteral("-ifts"));
        return list ? printJson((*list)["items"]).toStdString() : "none";
    }
    static Json rules(QList<int> ids) {
        Json items = Json::array();
        for (int id : ids) items.push_back(Json::object({{"i", id}, {"n", "R" + std::to_string(id)}, {"e", 1}, {"ifs", Json::array()}}));
        return items;
    }
    // Answers the confirmation now open with yes or no.
    void answerConfirmation(ListHost& host, bool yes) {
        ASSERT_TRUE(waitUntil([&] { return host.dialog<ConfirmationDialog>() != nullptr; }));
        if (yes) host.dialog<ConfirmationDialog>()->confirmButton()->click();
        else host.dialog<ConfirmationDialog>()->cancelButton()->click();
    }

    // In the editor the list opened: the rule "Water" (input 1 on: output 2 on for 60 s, and with
    // `notify` a notice too), saved; the editor closes itself.
    void makeRule(const PageHost::Opened& opened, bool notify) {
        ListHost editorHost(480, 900);
        IFTTDetailsV* editor = fillRule(editorHost, opened, notify);
        ASSERT_TRUE(editor);
        editor->saveButton()->click();
        ASSERT_TRUE(waitUntil([&] { return !editorHost.closed.isEmpty(); }, 10s));
        EXPECT_EQ(editorHost.closed, QStringList{"editor"});
    }
    // The editor `opened` in `editorHost`, filled with that rule but not saved; null when it fails.
    IFTTDetailsV* fillRule(ListHost& editorHost, const PageHost::Opened& opened, bool notify) {
        QWidget* built = IftRoutes::build(opened.name, opened.args);
        EXPECT_NE(built, nullptr);
        if (!built) return nullptr;
        built->setObjectName(QStringLiteral("editor"));
        auto* editor = editorHost.hold(static_cast<IFTTDetailsV*>(built));
        detach(editor->_onEditName(), "test name");
        EXPECT_TRUE(waitUntil([&] { return editorHost.dialog<TextDialog>() != nullptr; }));
        if (!editorHost.dialog<TextDialog>()) return nullptr;
        editorHost.dialog<TextDialog>()->field()->setText(QStringLiteral("Water"));
        editorHost.dialog<TextDialog>()->confirmButton()->click();
        EXPECT_TRUE(waitUntil([&] { return editor->nameText() == QLatin1String("Water"); }));
        editor->_applyGroup(-1, {IfBase(IfDIO{IfType::DI_Trigger, 0, std::nullopt, 1.0, std::nullopt, std::nullopt, std::nullopt})});
        editor->_applyThen(-1, ThenBase(ThenSwitch{1, 1, 60, std::nullopt}));
        if (notify) editor->_applyThen(-1, ThenBase(ThenNotify{QStringLiteral("Watering"), false}));
        return editor;
    }

    const QString kMid = QStringLiteral("R1");
    KeptNotices notices_;
    FakeModule* fake_ = nullptr;
    int sentBefore_ = 0;
};

TEST_F(IftList, AnUnreadListIsReadWithRetryAndAddingWaits) {
    const ModuleVM vm = addModule(std::nullopt);
    fake_->ifts().items = rules({4});
    fake_->ifts().refuseRead = true;
    ListHost host(480, 900);
    auto* page = new IFTTHomeV(vm);
    EXPECT_EQ(page->bodyState(), IFTTHomeV::BodyState::loading);
    EXPECT_FALSE(page->newButton()->isEnabled());
    // The loading state: a spinner over "Loading…".
    EXPECT_TRUE(page->findChild<QWidget*>(QStringLiteral("iftStateSpinner")));
    host.hold(page);
    ASSERT_TRUE(waitUntil([&] { return page->bodyState() == IFTTHomeV::BodyState::unread; }, 10s));
    EXPECT_FALSE(page->newButton()->isEnabled());
    ASSERT_NE(page->retryButton(), nullptr);
    page->_onAdd();
    EXPECT_TRUE(host.opened.isEmpty());
    EXPECT_TRUE(takeNotices().isEmpty());  // a failed read tells nothing of its own
    EXPECT_EQ(takeSent(), QStringList{"ift.get_all"});

    // Retry reads the list: the cards, and "New" works with the first free id.
    fake_->ifts().refuseRead = false;
    page->retryButton()->click();
    ASSERT_TRUE(waitUntil([&] { return page->bodyState() == IFTTHomeV::BodyState::list; }, 10s));
    EXPECT_NE(page->card(4), nullptr);
    EXPECT_TRUE(page->newButton()->isEnabled());
    EXPECT_EQ(storedItems(), printJson(rules({4})).toStdString());
}

TEST_F(IftList, AnEmptyListOffersTheFirstAutomation) {
    const ModuleVM vm = addModule(Json::array());
    ListHost host(480, 900);
    IFTTHomeV* page = host.hold(new IFTTHomeV(vm));
    EXPECT_EQ(page->bodyState(), IFTTHomeV::BodyState::empty);
    ASSERT_NE(page->createFirstButton(), nullptr);
    page->createFirstButton()->click();
    ASSERT_EQ(host.openedNames(), QStringList{IftRoutes::kIFTTDetailsV});
    const std::optional<IFTTM> opened = IftPageLink::givenAs<IFTTM>(host.opened[0].args.id);
    ASSERT_TRUE(opened);
    EXPECT_EQ(printJson(opened->toMap()).toStdString(), R"({"i":1,"ifs":[],"thens":[],"e":1})");
    EXPECT_TRUE(takeSent().isEmpty());
}

TEST_F(IftList, NewRulesTakeTheFirstFreeIdUpToTwelve) {
    struct Case {
        QList<int> stored;
        bool enabled;
        std::optional<qint64> opened;
    };
    const QList<Case> cases = {{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, true, 12}, {{2, 3, 5}, true, 1}, {{20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31}, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.size());
        modules_.clear();
        const ModuleVM vm = addModule(rules(c.stored));
        ListHost host(480, 900);
        IFTTHomeV* page = host.hold(new IFTTHomeV(vm));
        EXPECT_EQ(page->newButton()->isEnabled(), c.enabled);
        page->newButton()->click();
        if (c.enabled) {
            ASSERT_EQ(host.opened.size(), 1);
            EXPECT_EQ(IftPageLink::givenAs<IFTTM>(host.opened[0].args.id)->i, c.opened);
        } else {
            EXPECT_TRUE(host.opened.isEmpty());
        }
    }
    // Ids 1..12 when the add runs: the notice, and no editor.
    modules_.clear();
    const ModuleVM full = addModule(rules({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    ListHost host(480, 900);
    IFTTHomeV* page = host.hold(new IFTTHomeV(full));
    takeNotices();
    page->_onAdd();
    EXPECT_TRUE(host.opened.isEmpty());
    EXPECT_EQ(takeNotices(), QStringList{"Maximum 12 automations can be created"});
    EXPECT_TRUE(takeSent().isEmpty());
}

TEST_F(IftList, CardsShowNameFirstTextsAndBadges) {
    const ModuleVM vm = addModule(parseJson(R"([
        {"i":1,"n":"  ","ifs":[[],[{"t":2,"i":0,"v":1},{"t":40,"v":1}],[{"t":40,"v":0}]],"thens":[{"t":1,"i":1,"s":0}]},
        {"i":2,"n":"Night","e":1,"ifs":[],"thens":[{"t":2,"dyn":1},{"t":20,"del":5},{"t":11,"i":0}]}])"));
    ListHost host(480, 900);
    IFTTHomeV* page = host.hold(new IFTTHomeV(vm));
    EXPECT_EQ(page->cardTexts(1), (QStringList{"Unnamed Automation", "IF", "Output Pump was on ", "+2", "more", "THEN",
                                               "Turn output 2 Off"}));
    EXPECT_EQ(page->cardTexts(2), (QStringList{"Night", "IF", "No conditions", "THEN", "Auto message", "+2", "more"}));
    EXPECT_FALSE(page->cardSwitch(1)->isChecked());  // no "e": disabled
    EXPECT_TRUE(page->cardSwitch(2)->isChecked());
}

// New values reach the cards the page has: a rule renamed and switched off elsewhere shows in the same
// card and switch, and a tap on that switch sends the rule as it is now, switched on.
TEST_F(IftList, NewValuesShowInTheCardsThePageHas) {
    addModule(rules({1, 2}));
    ListHost host(480, 900);
    IFTTHomeV* page = host.hold(new IFTTHomeV(vmOf(kMid)));
    const QPointer<QWidget> card = page->card(1);
    const QPointer<WSwitch> toggle = page->cardSwitch(1);
    ASSERT_TRUE(card && toggle);

    Json items = rules({1, 2});
    items[0]["n"] = "Porch";
    items[0]["e"] = 0;
    runTask(DataDao::I().set(Json::object({{"t", "ifts"}, {"mid", "R1"}, {"_c", 2}, {"items", items}})), 10s);
    fake_->ifts().items = items;
    runTask(HomeModules::rebuild(), 10s);
    RefreshNotifier::notify();
    ASSERT_TRUE(waitUntil([&] { return page->cardTexts(1).value(0) == QLatin1String("Porch"); }));
    ASSERT_EQ(page->card(1), card.data()) << "the same card";
    ASSERT_EQ(page->cardSwitch(1), toggle.data()) << "the same switch";
    EXPECT_FALSE(toggle->isChecked());

    toggle->click();
    ASSERT_TRUE(waitUntil([&] { return toggle && toggle->isEnabled() && toggle->isChecked(); }, 10s));
    EXPECT_EQ(takeSent(), QStringList{R"(ift.upsert {"i":1,"ifs":[],"n":"Porch","e":1})"});
    EXPECT_EQ(takeNotices(), QStringList{"Saved"});
}

// A rule's switch on its way is the app's, not a card's: a page built while one travels (sent from a
// card since built again, or from another page) shows the switch held, and a press sends nothing;
// once it ends the switch is free and a press sends one.
TEST_F(IftList, ASwitchOnItsWayHoldsTheRuleOnEveryPage) {
    const ModuleVM vm = addModule(rules({1, 2}));
    CommandsInFlight::Hold onItsWay = CommandsInFlight::I().begin({vm.mid, CommandsInFlight::Kind::ruleSwitch, 1});
    ASSERT_TRUE(onItsWay);
    ListHost host(480, 900);
    IFTTHomeV* page = host.hold(new IFTTHomeV(vm));
    const QPointer<WSwitch> toggle = page->cardSwitch(1);
    ASSERT_TRUE(toggle);
    EXPECT_FALSE(toggle->isEnabled());
    EXPECT_TRUE(page->cardSwitch(2)->isEnabled()) << "another rule is free";
    toggle->setEnabled(true);  // a press that reaches it anyway
    toggle->click();
    settle(50ms);
    EXPECT_TRUE(takeSent().isEmpty());

    onItsWay.end();
    ASSERT_TRUE(waitUntil([&] { return toggle && toggle->isEnabled(); }));
    toggle->click();
    ASSERT_TRUE(waitUntil([&] { return toggle && toggle->isEnabled() && !toggle->isChecked(); }, 10s));
    EXPECT_EQ(takeSent(), QStringList{R"(ift.upsert {"i":1,"ifs":[],"n":"R1","e":0})"});
}

TEST_F(IftList, SwitchRunOnceAndDelete) {
    const ModuleVM vm = addModule(rules({1, 2}));
    ListHost host(480, 900);
    IFTTHomeV* page = host.hold(new IFTTHomeV(vm));

    // Refused: the switch shows off and is inert until the reply, then goes back to on.
    fake_->ifts().refuseChanges = true;
    page->cardSwitch(1)->click();
    ASSERT_NE(page->cardSwitch(1), nullptr);
    EXPECT_FALSE(page->cardSwitch(1)->isChecked());
    EXPECT_FALSE(page->cardSwitch(1)->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return page->cardSwitch(1) && page->cardSwitch(1)->isEnabled(); }, 10s));
    EXPECT_TRUE(page->cardSwitch(1)->isChecked());
    EXPECT_EQ(takeSent(), QStringList{R"(ift.upsert {"i":1,"ifs":[],"n":"R1","e":0})"});
    EXPECT_EQ(takeNotices(), QStringList{"refused"});
    EXPECT_EQ(storedItems(), printJson(rules({1, 2})).toStdString());

    // Accepted: off in the store and on the card.
    fake_->ifts().refuseChanges = false;
    page->cardSwitch(1)->click();
    ASSERT_TRUE(waitUntil([&] { return page->cardSwitch(1) && page->cardSwitch(1)->isEnabled(); }, 10s));
    EXPECT_FALSE(page->cardSwitch(1)->isChecked());
    EXPECT_EQ(takeNotices(), QStringList{"Saved"});
    takeSent();

    // Run once and delete ask first; "No" sends nothing.
    detach(page->_onRunOnce(vm.iftts->at(1)), "test run");
    answerConfirmation(host, false);
    detach(page->_onDelete(vm.iftts->at(1)), "test delete");
    answerConfirmation(host, false);
    waitUntil([] { return false; }, 50ms);
    EXPECT_TRUE(takeSent().isEmpty());
    detach(page->_onRunOnce(vm.iftts->at(1)), "test run");
    answerConfirmation(host, true);
    ASSERT_TRUE(waitUntil([&] { return !fake_->ifts().runs.isEmpty(); }, 10s));
    EXPECT_EQ(fake_->ifts().runs, QList<qint64>{2});
    detach(page->_onDelete(vm.iftts->at(1)), "test delete");
    answerConfirmation(host, true);
    ASSERT_TRUE(waitUntil([&] { return page->card(2) == nullptr; }, 10s));
    EXPECT_EQ(takeSent(), (QStringList{R"(ift.run {"i":2})", R"(ift.del_by_id {"i":2})"}));
    EXPECT_EQ(takeNotices(), (QStringList{"Executed", "Deleted"}));
}

TEST_F(IftList, ARuleMadeInTheEditorReachesTheModuleAndTheStore) {
    const ModuleVM vm = addModule(Json::array());
    ListHost host(480, 900);
    IFTTHomeV* page = host.hold(new IFTTHomeV(vm));
    page->newButton()->click();
    ASSERT_EQ(host.opened.size(), 1);
    makeRule(host.opened[0], true);
    const char* sent = R"({"i":1,"ifs":[[{"t":1,"i":0,"i2":null,"v":1.0}]],"thens":[{"t":1,"i":1,"s":1,"dur":60},{"t":2,"message":"Watering"}],"n":"Water","e":1})";
    ASSERT_TRUE(waitUntil([&] { return page->card(1) != nullptr; }, 10s));
    EXPECT_EQ(takeSent(), QStringList{QStringLiteral("ift.upsert ") + QString::fromUtf8(sent)});
    EXPECT_EQ(storedItems(), std::string("[") + sent + "]");
    EXPECT_EQ(page->cardTexts(1), (QStringList{"Water", "IF", "Input 1 was on ", "THEN", "Turn output 2 On for 60 seconds", "+1", "more"}));
    EXPECT_EQ(takeNotices(), QStringList{"Saved"});
}

// An older module's fixed rule store holds a rule the app cannot read (a condition kind it does not
// know, with a long text). The guard counts that rule with its stored size: a new rule that would fit
// beside the readable rules alone is refused before anything is sent, and the module, the store and
// the list still hold the one rule the module has.
TEST_F(IftList, OnAFullLegacyRuleStoreARuleTheAppCannotReadCountsAndTheSaveSendsNothing) {
    const Json odd = parseJson(QByteArray::fromStdString(R"([{"i":3,"n":"Odd","e":1,"ifs":[[{"t":99,"x":")" + std::string(1600, 'u') +
                                                         R"("}]],"thens":[]}])"));
    addModule(odd, "4.10+100");
    ListHost host(480, 900);
    IFTTHomeV* page = host.hold(new IFTTHomeV(vmOf(kMid)));
    ASSERT_TRUE(page->module().limitsIfttStorage());
    ASSERT_EQ(page->module().unreadable_iftt_ids, QList<qint64>{3});
    EXPECT_LT(legacyRuleStoreCost(*page->module().iftts, kMid), kLegacyRuleStoreLimit) << "the readable rules alone leave room";
    takeSent();
    page->newButton()->click();
    ASSERT_EQ(host.opened.size(), 1);
    ListHost editorHost(480, 900);
    IFTTDetailsV* editor = fillRule(editorHost, host.opened[0], false);
    ASSERT_TRUE(editor);
    editor->saveButton()->click();
    InfoDialog* info = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (info = editorHost.dialog<InfoDialog>()) != nullptr; }, 10s));
    QStringList texts;
    for (QLabel* label : info->findChildren<QLabel*>()) texts.append(label->text());
    EXPECT_TRUE(texts.contains("This device's firmware has no room for this automation. Shorten names or messages, or delete an automation. A "
                               "firmware update removes this limit."))
        << texts.join(QLatin1Char('|')).toStdString();
    info->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return editorHost.dialog<InfoDialog>() == nullptr && editor->saveButton()->isEnabled(); }));
    EXPECT_TRUE(editorHost.closed.isEmpty()) << "the editor stays open with the rule";
    settle(50ms);
    EXPECT_TRUE(takeSent().isEmpty());
    EXPECT_TRUE(sameJson(fake_->ifts().items, odd)) << printJson(fake_->ifts().items).toStdString();
    EXPECT_TRUE(sameJson(parseJson(QByteArray::fromStdString(storedItems())), odd));
    EXPECT_EQ(page->card(1), nullptr);
    EXPECT_TRUE(notices_.texts().isEmpty());
}

// A rule whose one group holds two conditions on each of two inputs, two security modes and two alarm
// statuses, passed through the condition editor as it stands and saved: the module receives all eight,
// and the store and the module list the card reads hold what the module holds.
TEST_F(IftList, TwoConditionsOnEachInputAndSecurityKindReachTheModuleTheStoreAndTheCardAlike) {
    const ModuleVM vm = addModule(parseJson(R"([{"i":1,"ifs":[[{"t":1,"i":0,"v":1},{"t":1,"i":1,"v":1},{"t":1,"i":0,"v":0},)"
                                            R"({"t":1,"i":1,"v":0},{"t":70,"i":0,"i2":0,"v":1},{"t":71,"i":0,"i2":0,"v":1},)"
                                            R"({"t":70,"i":0,"i2":0,"v":2},{"t":71,"i":0,"i2":0,"v":0}]],)"
                                            R"("thens":[{"t":1,"i":1,"s":1,"dur":60}],"n":"Guard","e":1}])"),
                                  "4.105+523");
    runTask(DataDao::I().set(parseJson(R"({"t":"dins","mid":"R1","_c":1,"items":[{"i":0,"n":"Door","t":1},{"i":1,"n":"Gate","t":1}]})")), 10s);
    runTask(HomeModules::rebuild(), 10s);
    ListHost host(480, 900);
    IFTTHomeV* page = host.hold(new IFTTHomeV(vmOf(kMid)));
    ASSERT_TRUE(waitUntil([&] { return page->card(1) != nullptr; }, 10s));
    takeSent();
    const ModuleVM current = vmOf(kMid);
    ASSERT_TRUE(current.iftts && current.iftts->size() == 1);
    page->_onEdit(current.iftts->at(0));
    ASSERT_EQ(host.opened.size(), 1);
    ListHost editorHost(480, 900);
    QWidget* built = IftRoutes::build(host.opened[0].name, host.opened[0].args);
    ASSERT_NE(built, nullptr);
    built->setObjectName(QStringLiteral("editor"));
    auto* editor = editorHost.hold(static_cast<IFTTDetailsV*>(built));
    ASSERT_EQ(editor->rule().ifs.size(), 1);
    const IftCondGroup::Saved handed = IftCondGroup(editor->rule().ifs[0], current).save();
    ASSERT_FALSE(handed.problem.has_value()) << handed.problem->toStdString();
    EXPECT_EQ(handed.group.size(), 8) << "eight given, eight back";
    editor->_applyGroup(0, handed.group);
    editor->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !editorHost.closed.isEmpty(); }, 10s));
    ASSERT_TRUE(waitUntil([&] { return !notices_.texts().isEmpty(); }, 10s));
    EXPECT_EQ(takeNotices(), QStringList{"Saved"});
    const QStringList sent = takeSent();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent[0].startsWith(QLatin1String("ift.upsert "))) << sent[0].toStdString();

    ASSERT_EQ(fake_->ifts().items.size(), 1u);
    Json held = fake_->ifts().items[0];
    held.erase("_ac");  // who made the change, which the module keeps beside the rule
    ASSERT_EQ(held["ifs"][0].size(), 8u) << printJson(held).toStdString();
    const auto count = [&held](int type, double value) {
        return std::count_if(held["ifs"][0].begin(), held["ifs"][0].end(), [&](const Json& c) { return c.value("t", 0) == type && c.value("v", -1.0) == value; });
    };
    const struct {
        int type;
        double value;
        long times;
    } expected[] = {{1, 1.0, 2}, {1, 0.0, 2}, {70, 1.0, 1}, {70, 2.0, 1}, {71, 1.0, 1}, {71, 0.0, 1}};
    for (const auto& e : expected) EXPECT_EQ(count(e.type, e.value), e.times) << e.type << " " << e.value << ": " << printJson(held).toStdString();
    const Json stored = parseJson(QByteArray::fromStdString(storedItems()));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_TRUE(sameJson(stored[0], held)) << printJson(stored[0]).toStdString() << " / " << printJson(held).toStdString();
    const ModuleVM shown = vmOf(kMid);
    ASSERT_TRUE(shown.iftts && shown.iftts->size() == 1);
    EXPECT_EQ(shown.iftts->at(0), IFTTM::fromMap(held));
    EXPECT_NE(page->card(1), nullptr);
}

TEST_F(IftList, InTheShellTheListOpensTheEditorItsConditionAndActionEditorsAndTheSaveReachesTheModule) {
    const ModuleVM vm = addModule(Json::array());
    ShellHost shell(900, 900);
    const int home = shell.pageCount();
    // As the module page opens it.
    Navigator::pushNamed(ModuleRoutes::kIFTTHomeV, RouteArgs{vm, QString(), Json()});
    IFTTHomeV* list = shell.onTop<IFTTHomeV>();
    ASSERT_TRUE(list);
    ASSERT_TRUE(shell.press(QStringLiteral("iftNew")));
    IFTTDetailsV* editor = shell.onTop<IFTTDetailsV>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(shell.pageCount(), home + 2);

    ASSERT_TRUE(shell.press(QStringLiteral("iftNameCard")));
    TextDialog* named = shell.dialog<TextDialog>();
    ASSERT_TRUE(named);
    named->field()->setText(QStringLiteral("Evening"));
    named->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return editor->nameText() == QLatin1String("Evening"); }));

    // The condition editor: output "Pump" on, saved back into the rule.
    ASSERT_TRUE(shell.press(QStringLiteral("iftAddIf")));
    IFT_ifV* conditions = shell.onTop<IFT_ifV>();
    ASSERT_TRUE(conditions);
    ASSERT_TRUE(shell.press(QStringLiteral("ifPill-%1-1").arg(IftCondGroup::keyOf(IfType::DO_Trigger, 0))));
    ASSERT_TRUE(shell.press(QStringLiteral("ifSave")));
    ASSERT_EQ(shell.onTop<IFTTDetailsV>(), editor);
    ASSERT_TRUE(waitUntil([&] { return editor->findChild<QWidget*>(QStringLiteral("iftGroup-0")) != nullptr; }));

    // The action chooser, then the output action's editor: output 2 on.
    ASSERT_TRUE(shell.press(QStringLiteral("iftAddThen")));
    IFTT_thenSelectTypeV* chooser = shell.onTop<IFTT_thenSelectTypeV>();
    ASSERT_TRUE(chooser);
    QWidget* outputRow = nullptr;
    for (QWidget* row : chooser->findChildren<QWidget*>(QStringLiteral("thenOption")))
        if (row->findChild<QLabel*>(QStringLiteral("thenOptionTitle"))->text() == QLatin1String("Change output status")) outputRow = row;
    ASSERT_TRUE(outputRow);
    QTest::mouseClick(outputRow, Qt::LeftButton);
    IFTT_thenSwitchV* action = shell.onTop<IFTT_thenSwitchV>();
    ASSERT_TRUE(action);
    ASSERT_TRUE(shell.press(QStringLiteral("switchOutput-1")));
    ASSERT_TRUE(shell.press(QStringLiteral("switchState-1")));
    ASSERT_TRUE(shell.press(QStringLiteral("thenSave")));
    ASSERT_EQ(shell.onTop<IFTTDetailsV>(), editor);
    ASSERT_TRUE(waitUntil([&] { return editor->findChild<QWidget*>(QStringLiteral("iftThen-0")) != nullptr; }));
    EXPECT_EQ(shell.pageCount(), home + 2);

    // Save: the module takes the rule, the editor closes, the list shows it.
    ASSERT_TRUE(shell.press(QStringLiteral("iftSave")));
    ASSERT_EQ(shell.onTop<IFTTHomeV>(), list);
    EXPECT_EQ(shell.pageCount(), home + 1);
    ASSERT_TRUE(waitUntil([&] { return list->card(1) != nullptr; }, 10s));
    const char* sent = R"({"i":1,"ifs":[[{"t":2,"i":0,"i2":null,"v":1.0}]],"thens":[{"t":1,"i":1,"s":1}],"n":"Evening","e":1})";
    EXPECT_EQ(takeSent(), QStringList{QStringLiteral("ift.upsert ") + QString::fromUtf8(sent)});
    EXPECT_EQ(storedItems(), std::string("[") + sent + "]");
}

TEST_F(IftList, ALegacyModuleGetsItsWholeListAndCannotRunOnce) {
    FakeModule& fake = module(kMid, 7);
    Json config = parseJson(R"({"type":20,"rc":1,"relays":[{"n":"Pump"}]})");
    config["mid"] = kMid.toStdString();
    config["network"] = 1;
    runTask(ConfigDao::I().set(ConfigM::fromMap2(config)), 10s);
    fake.ifts().items = parseJson(R"([{"id":3,"n":"Old","e":1,"ifs":[],"thens":[]}])");
    storeState(kMid, parseJson(R"({"douts":0})"));
    runTask(HomeModules::rebuild(), 10s);
    ListHost host(480, 900);
    IFTTHomeV* page = host.hold(new IFTTHomeV(vmOf(kMid)));
    ASSERT_EQ(page->module().schema, 0);
    ASSERT_TRUE(waitUntil([&] { return page->card(3) != nullptr; }, 10s));
    page->cardSwitch(3)->click();
    ASSERT_TRUE(waitUntil([&] { return page->cardSwitch(3) && page->cardSwitch(3)->isEnabled(); }, 10s));
    EXPECT_EQ(takeSent(), (QStringList{"iftt.get", R"(iftt.set {"iftts":[{"id":3,"ifs":[],"thens":[],"n":"Old","e":0}]})"}));
    detach(page->_onRunOnce(page->module().iftts->at(0)), "test run");
    answerConfirmation(host, true);
    ASSERT_TRUE(waitUntil([&] { return !host.infos.isEmpty(); }, 10s));
    EXPECT_EQ(host.infos, QStringList{"Not implemented"});
    EXPECT_TRUE(takeSent().isEmpty());
}

TEST_F(IftList, ARawRfRuleNeverReachesTheCloudAndItsSwitchGoesBack) {
    cloudConnected();
    runTask(DataDao::I().upsertConfig(Json::object({{"t", "config"}, {"mid", kMid.toStdString()}, {"type", 20}, {"_c", 1},
                                                    {"v", "4.40+124"}, {"network", 2}}),
                                      ConfigTransport::local),
            10s);
    runTask(DataDao::I().set(parseJson(R"({"t":"ifts","mid":"R1","_c":1,"items":[{"i":1,"n":"Bell","e":1,"ifs":[[{"t":60,"code":5592405}]],"thens":[]}]})")),
            10s);
    storeState(kMid, parseJson(R"({"douts":0})"));
    runTask(HomeModules::rebuild(), 10s);
    ListHost host(480, 900);
    IFTTHomeV* page = host.hold(new IFTTHomeV(vmOf(kMid)));
    ASSERT_EQ(page->module().localStatus, WSReconnectStatus::disconnected);
    EXPECT_EQ(page->cardTexts(1).value(2), "RF remote code 5592405 received");
    page->cardSwitch(1)->click();
    ASSERT_TRUE(waitUntil([&] { return page->cardSwitch(1) && page->cardSwitch(1)->isEnabled(); }, 10s));
    EXPECT_TRUE(page->cardSwitch(1)->isChecked());
    EXPECT_TRUE(remote_.sent.isEmpty());
    EXPECT_NE(storedItems().find(R"("e":1)"), std::string::npos);
}

// The list is closed while the module holds a save (a switch, or a rule handed back by the editor):
// the reply reaches no closed page, the module's acceptance is stored and told, and nothing more is
// sent.
TEST_F(IftList, ClosedWhileTheModuleHoldsASaveKeepsWhatTheModuleTook) {
    const ModuleVM vm = addModule(rules({1}));
    struct Case {
        const char* name;
        std::function<void(IFTTHomeV*, ListHost&)> start;
        const char* stored;  // "id:enabled" of each stored rule
    };
    const auto storedRules = [this] {
        QStringList rules;
        const std::optional<Json> list = doc(QStringLiteral("datas"), kMid + QStringLiteral("-ifts"));
        if (list)
            for (const Json& rule : list->value("items", Json::array()))
                rules.append(QStringLiteral("%1:%2").arg(rule.value("i", -1)).arg(rule.value("e", -1)));
        return rules.join(QLatin1Char(','));
    };
    const QList<Case> cases = {
        {"switch", [](IFTTHomeV* page, ListHost&) { page->cardSwitch(1)->click(); }, "1:0"},
        {"rule from the editor",
         [this](IFTTHomeV* page, ListHost& host) {
             page->newButton()->click();
             ASSERT_EQ(host.opened.size(), 1);
             makeRule(host.opened[0], false);
         },
         "1:0,2:1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        takeSent();
        takeNotices();
        QPointer<IFTTHomeV> page;
        {
            ListHost host(480, 900);
            page = host.hold(new IFTTHomeV(vmOf(kMid)));
            fake_->local().setSilent(true);  // the module takes its time to answer
            c.start(page, host);
            ASSERT_TRUE(waitUntil([&] { return fake_->local().heldRequests() == 1; }));
        }  // the user goes back: the list and its window are gone
        ASSERT_FALSE(page);
        fake_->local().setSilent(false);
        fake_->local().answerHeld();
        ASSERT_TRUE(waitUntil([&] { return storedRules() == QLatin1String(c.stored); }, 10s)) << storedItems();
        drain();
        EXPECT_EQ(takeSent().size(), 1) << "one save, nothing after it";
        EXPECT_EQ(takeNotices(), QStringList{"Saved"});
    }
    (void)vm;
}

}  // namespace detail_iftt_list_test
