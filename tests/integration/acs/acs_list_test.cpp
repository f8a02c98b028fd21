// The controller list and its editor against a module's controller list, on FakeModule's verified
// local road and, with no local route, through FakeCloud: the cards, adding with its defaults and ids,
// the switch, deleting after a yes, saving from the editor, and the read of a list never read.

#include "../packets/packet_world.h"

#include "acs/ac_edit_v.h"
#include "acs/acs_routes.h"
#include "acs/acs_v.h"
#include "dialogs/d_confirmation.h"
#include "dialogs/d_edit_name2.h"
#include "kept_notices.h"
#include "page_host.h"
#include "services/home_modules.h"
#include "utils/app_notice.h"
#include "utils/refresh_notifier.h"
#include "views/device_details/module_routes.h"
#include "wids/app_button.h"
#include "wids/w_toggle.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace detail_acs_list_test {

using namespace packet_world;

// The way requests travel in a test. On local, a FakeModule gets them itself; on cloud, the user
// socket's responder hands them to a ModuleAcs. Tests made with TEST_F have no parameter, so they
// pass Road::local themselves instead of calling GetParam().
enum class Road { local, cloud };

// The window the pages stand in; it records which page asked to be closed.
class ListHost : public PageHost {
public:
    using PageHost::PageHost;
    // Nothing is closed here, so a page stays usable after it asked. A null page and a page
    // without an object name both leave an empty string, so a test that checks who asked must name
    // the page first.
    void closePage(QObject* page) override { closed.append(page ? page->objectName() : QString()); }
    QStringList closed;
};

// Puts one module, AC1, into the store and behind one of the two roads, then lets tests compare
// three things: what the module was sent, what the store holds and what the page shows.
// addModule() comes first in each test, since it sets acs_, the controller list that the module
// answers from.
class AcsList : public PacketWorld, public testing::WithParamInterface<Road> {
protected:
    // The notice catcher goes in before the base set-up, so notices raised during that set-up land
    // in notices_ too. The duplicate guard is static and would otherwise carry over from the test
    // before.
    void SetUp() override {
        AppNotice::resetDuplicateGuard();
        AppNotice::messengerKey().install(&notices_);
        PacketWorld::SetUp();
    }
    // The module list is emptied while the services still stand. The catcher is taken out only
    // after the base tear-down, so late notices still have a target, but before notices_ itself is
    // destroyed, as the messenger holds its address.
    void TearDown() override {
        HomeModules::setModules({});
        PacketWorld::TearDown();
        AppNotice::messengerKey().install(nullptr);
        AppNotice::resetDuplicateGuard();
    }

    // A current module with firmware `v`, one sensor value reading 23.46 and two outputs, reached
    // on the road of the test; `stored` (when given) is its stored controller list.
    ModuleVM addModule(const char* v, std::optional<Json> stored, Road road) {
        // acs_ ends up pointing at the list of whichever fake answers, so tests can set items,
        // refuseRead and refuseChanges without knowing the road.
        if (road == Road::local) {
            acs_ = &module(kMid, 5).acs();
        } else {
            cloudAcs_.install(cloudRpc_, kMid);
            acs_ = &cloudAcs_;
            cloudConnected();
            // Each payload is noted before it is answered, so takeSent() also sees requests that
            // the module then refuses.
            RoutingWorld::cloud_.userSocket().setModuleResponder([this](const Json& envelope) -> std::optional<Json> {
                const Json payload = envelope.value("payload", Json());
                remote_.sent.append(payload);
                return cloudAcs_.answer(QString::fromStdString(payload.value("method", std::string())), payload.value("params", Json()));
            });
        }
        // The order matters: config, outputs, sensors and controllers are stored first, then the
        // state, then rebuild() makes the view models, and only then can vmOf() return one that
        // holds them all.
        runTask(DataDao::I().upsertConfig(Json::object({{"t", "config"}, {"mid", kMid.toStdString()}, {"type", 20}, {"_c", 1}, {"v", v},
                                                        {"network", road == Road::local ? 1 : 2}}),
                                          ConfigTransport::local),
                10s);
        runTask(DataDao::I().set(parseJson(R"({"t":"douts","mid":"AC1","_c":1,"items":[{"i":0,"n":"Heater"},{"i":1}]})")), 10s);
        runTask(DataDao::I().set(parseJson(R"({"t":"sensors","mid":"AC1","_c":1,"items":[{"i":2,"n":"Greenhouse","values":[{"t":2}]}]})")), 10s);
        // The same list goes to the store and to the module, so the page can show it without a
        // read and a later change meets the same controllers on both sides. With no list given, no
        // "acs" document is written and the view model's acs stays unset.
        if (stored) {
            Json list = Json::object({{"t", "acs"}, {"mid", "AC1"}, {"_c", 1}, {"items", *stored}});
            runTask(DataDao::I().set(list), 10s);
            acs_->items = *stored;
        }
        clock_.advance(1s);  // each state newer than the one before
        storeState(kMid, parseJson(R"({"douts":0,"sensors":[{"i":2,"values":[23.46]}]})"));
        runTask(HomeModules::rebuild(), 10s);
        return vmOf(kMid);
    }

    // What the module got, as "method params", and forgets it.
    QStringList takeSent() {
        // Requests of both roads are joined into one list, local first. A test uses one road, so
        // new requests land at the end and sentBefore_ can serve as an index. For the same reason
        // modules_ must not be cleared between two calls in a test.
        QStringList texts;
        QList<Json> requests;
        for (const auto& fake : modules_)
            for (const ReceivedRequest& request : fake->rpc().received()) requests.append(parseJson(request.body));
        requests.append(remote_.sent);
        for (Json request : requests.mid(sentBefore_)) {
            Json params = request.value("params", Json());
            // "_ac" is dropped so that the expected texts hold only the parameters of the method
            // itself. Empty parameters add nothing, which leaves just "acs.get_all" for a read.
            if (params.is_object()) params.erase("_ac");
            QString text = QString::fromStdString(request.value("method", std::string()));
            if (!params.empty()) text += QLatin1Char(' ') + QString::fromUtf8(printJson(params));
            // Other methods are skipped here but still counted in sentBefore_ below, so they are
            // not looked at again.
            if (!text.startsWith(QLatin1String("acs."))) continue;
            texts.append(text);
        }
        sentBefore_ = static_cast<int>(requests.size());
        return texts;
    }
    // The condition never holds, so this is a plain 30 ms wait that gives notices still on their
    // way time to arrive. Resetting the guard lets the same text be caught again later in the
    // test.
    QStringList takeNotices() {
        waitUntil([] { return false; }, 30ms);
        const QStringList texts = notices_.texts();
        notices_.shown.clear();
        AppNotice::resetDuplicateGuard();
        return texts;
    }
    // "none" means that no list document exists, which differs from "[]", a stored list without
    // controllers.
    std::string storedItems() {
        const std::optional<Json> list = doc(QStringLiteral("datas"), kMid + QStringLiteral("-acs"));
        return list ? printJson((*list)["items"]).toStdString() : "none";
    }

    // The stored documents spell this id out as "AC1", so both have to change together.
    const QString kMid = QStringLiteral("AC1");
    KeptNotices notices_;
    // Not owned. It points into a FakeModule or at cloudAcs_, and must not be used after
    // modules_.clear() until addModule() sets it again.
    ModuleAcs* acs_ = nullptr;
    ModuleAcs cloudAcs_;
    RpcEndpoint cloudRpc_;
    int sentBefore_ = 0;
};

// Controller 1 has every field: 22.0 with "h" 2.0 gives the limits 20.0 and 24.0, and "oin" 1
// makes it switch ON below the lower one. Controller 2 has "oin" 0, so 10.0 with 0.5 switches ON
// above 10.5; it has no "e" and shows as off. Id 3 is left free for the add test.
const char* kStored = R"([{"i":1,"n":"Heat","e":1,"t":1,"i1":2,"i2":0,"io":0,"oin":1,"s":22.0,"h":2.0,"st":1,"fs":2,"mx":90},
                          {"i":2,"t":1,"oin":0,"s":10.0,"h":0.5},
                          {"i":4,"t":1.0,"n":"Unreadable"}])";

TEST_F(AcsList, CardsShowTheStoredControllersByFirmware) {
    struct Case {
        const char* firmware;
        QStringList first;
        QStringList second;
    };
    // The two versions stand on either side of a limit: from these cards, build 522 shows the
    // "Sensor error" and "Max ON" rows and build 521 does not. Controller 2 has no "mx", so it
    // lacks the "Max ON" row even on 522. The reading 23.46 is shown with one decimal, as 23.5.
    const QList<Case> cases = {
        {"4.105+522",
         {"Heat", "Greenhouse · Temperature", "ON below 20.0 / OFF above 24.0", "Lower: 20.0", "Upper: 24.0", "Stable: 1 second",
          "Sensor error: unchanged", "Max ON: 90 minutes", "Current Value: 23.5", "Edit", "Delete"},
         {"New controller", "ON above 10.5 / OFF below 9.5", "Lower: 9.5", "Upper: 10.5", "Stable: Disabled", "Sensor error: OFF", "Edit",
          "Delete"}},
        {"4.105+521",
         {"Heat", "Greenhouse · Temperature", "ON below 20.0 / OFF above 24.0", "Lower: 20.0", "Upper: 24.0", "Stable: 1 second",
          "Current Value: 23.5", "Edit", "Delete"},
         {"New controller", "ON above 10.5 / OFF below 9.5", "Lower: 9.5", "Upper: 10.5", "Stable: Disabled", "Edit", "Delete"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firmware);
        const ModuleVM vm = addModule(c.firmware, parseJson(kStored), Road::local);
        ListHost host(480, 900);
        ACsV* page = host.hold(new ACsV(vm));
        EXPECT_EQ(page->listState(), ACsV::ListState::shown);
        EXPECT_EQ(page->cardTexts(1), c.first);
        EXPECT_EQ(page->cardTexts(2), c.second);
        EXPECT_TRUE(page->cardSwitch(1)->isChecked());
        EXPECT_FALSE(page->cardSwitch(2)->isChecked());
        EXPECT_FALSE(page->card(4));  // the unreadable one is left out (and logged)
        EXPECT_TRUE(page->addButton()->isEnabled());
        // The next case starts a fake for the same id, so this one has to go first.
        modules_.clear();
    }
}

// New values reach the cards the page has: a new reading and a controller switched off elsewhere show
// in the same card and switch, and a tap on that switch sends the controller as it is now, switched on.
TEST_F(AcsList, NewValuesShowInTheCardsThePageHas) {
    const ModuleVM vm = addModule("4.105+522", parseJson(kStored), Road::local);
    ListHost host(480, 900);
    ACsV* page = host.hold(new ACsV(vm));
    // A QPointer turns null when its widget is deleted, so the comparisons below fail if the page
    // rebuilt the card instead of updating it.
    const QPointer<QWidget> card = page->card(1);
    const QPointer<WSwitch> toggle = page->cardSwitch(1);
    ASSERT_TRUE(card && toggle);
    ASSERT_TRUE(toggle->isChecked());

    // Only the store is changed, as if the news had come from elsewhere; the page learns of it
    // through rebuild() and the notifier. Both changes are in before the refresh, so waiting for
    // the reading covers the switch as well.
    Json items = parseJson(kStored);
    items[0]["e"] = 0;
    runTask(DataDao::I().set(Json::object({{"t", "acs"}, {"mid", "AC1"}, {"_c", 2}, {"items", items}})), 10s);
    clock_.advance(1s);
    storeState(kMid, parseJson(R"({"douts":0,"sensors":[{"i":2,"values":[25.04]}]})"));
    runTask(HomeModules::rebuild(), 10s);
    RefreshNotifier::notify();
    ASSERT_TRUE(waitUntil([&] { return page->cardTexts(1).contains(QStringLiteral("Current Value: 25.0")); }));
    ASSERT_EQ(page->card(1), card.data()) << "the same card";
    ASSERT_EQ(page->cardSwitch(1), toggle.data()) << "the same switch";
    EXPECT_FALSE(toggle->isChecked());

    toggle->click();
    QStringList sent;
    // takeSent() forgets what it returns, so each poll adds to the list; a plain second call after
    // the wait would find nothing.
    ASSERT_TRUE(waitUntil([&] { sent += takeSent(); return !sent.isEmpty(); }, 10s));
    EXPECT_EQ(sent, QStringList{R"(acs.upsert {"i":1,"n":"Heat","e":1,"t":1,"i1":2,"i2":0,"io":0,"oin":1,"s":22.0,"h":2.0,"st":1,"fs":2,"mx":90})"});
    // The save ends (the card follows the store) before the services go.
    EXPECT_TRUE(waitUntil([&] { return toggle && toggle->isChecked(); }, 10s));
    takeNotices();
}

TEST_P(AcsList, AddSaveSwitchAndDeleteReachTheModuleAndTheStore) {
    const ModuleVM vm = addModule("4.105+522", parseJson(kStored), GetParam());
    ListHost host(480, 900);
    ACsV* page = host.hold(new ACsV(vm));

    // Ids 1, 2 and 4 (unreadable, still taken): the new controller is 3, with the module's defaults.
    page->addButton()->click();
    ASSERT_EQ(host.opened.size(), 1);
    EXPECT_EQ(host.opened[0].name, AcsRoutes::kACEditV);
    // "s" starts at the sensor's present reading, 23.46, and "i1", "i2" and "io" name the first
    // sensor, its first value and the first output. There is no "n" until the user gives a name.
    EXPECT_EQ(printJson(host.opened[0].args.extra).toStdString(),
              R"({"i":3,"e":1,"t":1,"i1":2,"i2":0,"io":0,"oin":1,"s":23.46,"h":1.0,"st":0,"fs":0,"mx":0})");

    // The editor, opened by name as the list asked, is named and saved: Save is off while it runs, a
    // second click sends nothing more, and only the editor is closed.
    {
    // The editor gets a host of its own, so its request to close can be told apart from one by the
    // list page.
    ListHost editorHost(480, 900);
    QWidget* built = AcsRoutes::build(host.opened[0].name, host.opened[0].args);
    built->setObjectName(QStringLiteral("editor"));
    auto* editor = editorHost.hold(static_cast<ACEditV*>(built));
    // editName() waits for its dialog, so it is started without waiting; running it to its end
    // here would leave nobody to fill in the field.
    detach(editor->editName(), "test name");
    ASSERT_TRUE(waitUntil([&] { return editorHost.dialog<TextDialog>() != nullptr; }));
    editorHost.dialog<TextDialog>()->field()->setText(QStringLiteral("Fan"));
    editorHost.dialog<TextDialog>()->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return editor->title() == QLatin1String("Fan"); }));
    editor->saveButton()->click();
    // Checked before any events run, so Save must be disabled within the click itself. The single
    // upsert expected below shows that the second click sent nothing.
    EXPECT_FALSE(editor->saveButton()->isEnabled());
    editor->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !editorHost.closed.isEmpty(); }, 10s));
    EXPECT_EQ(editorHost.closed, QStringList{"editor"});
    EXPECT_TRUE(host.closed.isEmpty());
    }
    EXPECT_EQ(takeSent(), QStringList{R"(acs.upsert {"i":3,"n":"Fan","e":1,"t":1,"i1":2,"i2":0,"io":0,"oin":1,"s":23.46,"h":1.0,"st":0,"fs":0,"mx":0})"});
    EXPECT_EQ(takeNotices(), QStringList{"Saved"});
    ASSERT_TRUE(waitUntil([&] { return page->card(3) != nullptr; }));
    // The limits are 23.46 - 1.0 = 22.46 and 23.46 + 1.0 = 24.46, shown as 22.5 and 24.5.
    EXPECT_EQ(page->cardTexts(3).mid(0, 5),
              (QStringList{"Fan", "Greenhouse · Temperature", "ON below 22.5 / OFF above 24.5", "Lower: 22.5", "Upper: 24.5"}));
    EXPECT_NE(storedItems().find(R"({"i":3,"n":"Fan","e":1,"t":1,"i1":2,"i2":0,"io":0,"oin":1,"s":23.46,"h":1.0,"st":0,"fs":0,"mx":0})"),
              std::string::npos);

    // The switch of a controller without "e" sends a copy with "e" 1; the card follows the store.
    page->cardSwitch(2)->click();
    ASSERT_TRUE(waitUntil([&] { return page->cardSwitch(2) && page->cardSwitch(2)->isChecked(); }, 10s));
    EXPECT_EQ(takeSent(), QStringList{R"(acs.upsert {"i":2,"e":1,"t":1,"oin":0,"s":10.0,"h":0.5})"});
    // A refused switch leaves the card as it was.
    acs_->refuseChanges = true;
    // Throws away the notices of the switch before, so that only the refusal can be found below.
    takeNotices();
    ASSERT_TRUE(page->cardSwitch(1));
    page->cardSwitch(1)->click();
    QStringList refusedSent;
    ASSERT_TRUE(waitUntil([&] { refusedSent += takeSent(); return !refusedSent.isEmpty(); }, 10s));
    // The request is seen before its answer has been dealt with. This pause gives a wrong change
    // time to show up before the card and the store are checked.
    waitUntil([] { return false; }, 50ms);
    if (GetParam() == Road::local) {
        EXPECT_EQ(takeNotices(), QStringList{"refused"});  // the cloud road's router tells it its own way
    }
    EXPECT_TRUE(page->cardSwitch(1)->isChecked());
    EXPECT_NE(storedItems().find(R"("n":"Heat","e":1)"), std::string::npos);
    acs_->refuseChanges = false;

    // Delete: "No" sends nothing; "Yes" removes it on the module and in the store.
    page->deleteButton(2)->click();
    ASSERT_TRUE(waitUntil([&] { return host.dialog<ConfirmationDialog>() != nullptr; }));
    host.dialog<ConfirmationDialog>()->cancelButton()->click();
    // Nothing is expected to happen, so there is no event to wait for, only a fixed time in which
    // a wrong request could appear.
    waitUntil([] { return false; }, 50ms);
    EXPECT_TRUE(takeSent().isEmpty());
    EXPECT_TRUE(page->card(2));
    page->deleteButton(2)->click();
    ASSERT_TRUE(waitUntil([&] { return host.dialog<ConfirmationDialog>() != nullptr; }));
    host.dialog<ConfirmationDialog>()->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return page->card(2) == nullptr; }, 10s));
    EXPECT_EQ(takeSent(), QStringList{R"(acs.del_by_id {"i":2})"});
    // The quoted key and the comma keep this from matching "i1":2 of the other controllers or an
    // id such as 20.
    EXPECT_EQ(storedItems().find(R"("i":2,)"), std::string::npos);
}

TEST_F(AcsList, NewControllerDefaultsAndIds) {
    struct Case {
        const char* name;
        const char* firmware;
        int stored;  // controllers 1..stored
        bool sensorsAndOutputs;
        const char* opened;  // the editor's controller, or none when add is refused
    };
    // The new id is the lowest free one from 1 to 100. Build 521 gets no "fs" and "mx", and
    // without sensors and outputs the keys that point to them are left out and "s" is 0.0.
    const QList<Case> cases = {
        {"no controllers", "4.105+521", 0, true, R"({"i":1,"e":1,"t":1,"i1":2,"i2":0,"io":0,"oin":1,"s":23.46,"h":1.0,"st":0})"},
        {"99 taken: the last id", "4.105+522", 99, true,
         R"({"i":100,"e":1,"t":1,"i1":2,"i2":0,"io":0,"oin":1,"s":23.46,"h":1.0,"st":0,"fs":0,"mx":0})"},
        {"all 100 taken: refused", "4.105+522", 100, true, nullptr},
        {"no sensor and no output", "4.105+521", 0, false, R"({"i":1,"e":1,"t":1,"oin":1,"s":0.0,"h":1.0,"st":0})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json items = Json::array();
        // An id and a type are enough to take a place.
        for (int id = 1; id <= c.stored; ++id) items.push_back(Json::object({{"i", id}, {"t", 1}}));
        ModuleVM vm = addModule(c.firmware, items, Road::local);
        // vm is a copy, so the module list is replaced as well; otherwise the page could still
        // find the sensors and outputs there.
        if (!c.sensorsAndOutputs) {
            vm.sensors_v1.reset();
            vm.douts.reset();
            HomeModules::setModules({vm});
        }
        ListHost host(480, 900);
        ACsV* page = host.hold(new ACsV(vm));
        takeNotices();
        page->addButton()->click();
        if (c.opened) {
            ASSERT_EQ(host.opened.size(), 1);
            EXPECT_EQ(printJson(host.opened[0].args.extra).toStdString(), c.opened);
            const AutomaticControlM opened = *AcsListSupport::fromRoute(host.opened[0].args.extra);
            // The lower limit is "s" minus "h": 23.46 - 1.0 = 22.46, or 0.0 - 1.0 = -1.0 without a
            // sensor. EXPECT_EQ allows no tolerance.
            EXPECT_EQ(opened.lower(), c.sensorsAndOutputs ? 22.46 : -1.0);
        } else {
            EXPECT_TRUE(host.opened.isEmpty());
            EXPECT_EQ(takeNotices(), QStringList{"All 100 controller places are in use. Delete a controller to add another."});
        }
        modules_.clear();
    }
}

TEST_P(AcsList, AnUnreadListIsReadWithRetryAndAddWaits) {
    const ModuleVM vm = addModule("4.105+522", std::nullopt, GetParam());
    ASSERT_FALSE(vm.acs);
    // Only the module has this list; the store has none, so the page must read it before it can
    // know which ids are taken.
    acs_->items = parseJson(R"([{"i":1,"n":"Heat","t":1,"oin":1,"s":22.0,"h":2.0}])");
    acs_->refuseRead = true;
    ListHost host(480, 900);
    // The page is checked before it is put into the host, to catch the loading state before the
    // refused read can end it.
    auto* page = new ACsV(vm);
    EXPECT_EQ(page->listState(), ACsV::ListState::loading);
    EXPECT_EQ(page->statusLabel()->text(), "Loading…");
    EXPECT_FALSE(page->addButton()->isEnabled());
    host.hold(page);
    ASSERT_TRUE(waitUntil([&] { return page->listState() == ACsV::ListState::unread; }, 10s));
    EXPECT_EQ(page->statusLabel()->text(),
              "Couldn't read the controllers saved on this device. A new one could replace one of them, so adding waits until they are read.");
    EXPECT_FALSE(page->addButton()->isEnabled());
    // Calls the handler itself, since a click on the disabled button would not reach it. The
    // handler has to refuse on its own.
    page->onAdd();
    EXPECT_TRUE(host.opened.isEmpty());
    EXPECT_EQ(takeSent(), QStringList{"acs.get_all"});
    // A failed read must not be stored as an empty list, which would make id 1 look free.
    EXPECT_EQ(storedItems(), "none");

    acs_->refuseRead = false;
    page->retryButton()->click();
    ASSERT_TRUE(waitUntil([&] { return page->card(1) != nullptr; }, 10s));
    EXPECT_EQ(page->listState(), ACsV::ListState::shown);
    EXPECT_TRUE(page->addButton()->isEnabled());
    EXPECT_EQ(takeSent(), QStringList{"acs.get_all"});
    EXPECT_EQ(storedItems(), R"([{"i":1,"n":"Heat","t":1,"oin":1,"s":22.0,"h":2.0}])");
    page->onAdd();
    ASSERT_EQ(host.opened.size(), 1);
    // Id 1 came with the read, so the next free one is 2.
    EXPECT_EQ(host.opened[0].args.extra.value("i", Json()), Json(2));
}

// Runs only the TEST_P tests, once per road, with "Local" or "Cloud" at the end of their names;
// the TEST_F tests run once, on the local road.
INSTANTIATE_TEST_SUITE_P(Roads, AcsList, testing::Values(Road::local, Road::cloud),
                         [](const testing::TestParamInfo<Road>& info) { return info.param == Road::local ? "Local" : "Cloud"; });

}  // namespace detail_acs_list_test
