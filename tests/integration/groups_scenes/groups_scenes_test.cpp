// The group and scene screens and the stored-code pickers against FakeModule's local HTTP road and,
// for a module with no verified local route, FakeCloud's user socket relaying to the same module:
// what each screen sends, what the stored lists in SQLite become, which page closes, and what the
// pickers show for each kind of reply.

#include "../packets/packet_world.h"

#include "dialogs/d_confirmation.h"
#include "dialogs/d_picker.h"
#include "kept_notices.h"
#include "page_host.h"
#include "services/code_list_reply.h"
#include "services/handlers.h"
#include "services/home_modules.h"
#include "utils/app_notice.h"
#include "views/device_details/groups/editor_parts.h"
#include "views/device_details/groups/group_edit_v.h"
#include "views/device_details/groups/groups_v.h"
#include "views/device_details/groups_scenes_routes.h"
#include "views/device_details/module_routes.h"
#include "views/device_details/scenes/scene_edit_v.h"
#include "views/device_details/scenes/scenes_v.h"
#include "views/home/components/scene_card.h"
#include "views/ir/ir_code_picker.h"
#include "views/rf/code_pick_dialog.h"
#include "views/rf/rf_code_picker.h"
#include "views/screen_routes.h"
#include "wids/app_button.h"
#include "wids/app_card.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <QToolButton>

namespace detail_groups_scenes_test {

using namespace packet_world;

// Drives the group and scene pages, their editors and the code pickers through a page host, then
// checks the requests the fake module got, the lists stored and the pages that asked to close. A
// test stores a module with addModule, opens a page in an EditorHost, and plays the shell itself
// by building the route the page asked for. Road decides whether the module has a verified local
// route or is reached through the cloud relay. The fixture keeps one module in view, the last one
// added, and takeSent and takeNotices return what is new since their previous call. Near the end,
// a test without the fixture feeds random replies to the reader of code lists.
enum class Road { local, cloud };

// The page host, which also keeps the pages that asked to be closed.
class EditorHost : public PageHost {
public:
    using PageHost::PageHost;
    // Only records the page and leaves it alive, so a test can still read an editor's state and
    // compare its pointer after it asked to be closed.
    void closePage(QObject* page) override { closed.append(page); }
    // In the order of the requests. A page that asks twice is listed twice, so comparing with a
    // list of one also proves that it asked once.
    QList<QObject*> closed;
};

// Holds the module, the kept notices and the count of requests already looked at. Tests that send
// over both roads derive from it through EveryRoad; the others name their road when they call
// addModule.
class GroupsScenesTest : public PacketWorld {
protected:
    // The notices are installed before the base set-up, so one raised during it is kept too. The
    // screens must be registered before openLast or a test builds a page from its route.
    void SetUp() override {
        AppNotice::resetDuplicateGuard();
        AppNotice::messengerKey().install(&notices_);
        PacketWorld::SetUp();
        GroupsScenesRoutes::registerScreens();
    }
    // The home modules are emptied while the world beneath them still stands. The messenger is
    // taken off after that, because it points at notices_, a member that dies with the fixture.
    void TearDown() override {
        HomeModules::setModules({});
        PacketWorld::TearDown();
        AppNotice::messengerKey().install(nullptr);
        AppNotice::resetDuplicateGuard();
    }

    // A current module `mid` on `road`: outputs 0 to 5 (5 hidden), input 0, IR and RF transmit.
    ModuleVM addModule(const QString& mid, Road road, int n) {
        // A module on the cloud road is the same fake with an unverified local route, so both
        // roads end at the same rpc handlers.
        FakeModule& fake = module(mid, n, road == Road::local);
        // The five writing methods share one answer. The module only acknowledges and keeps no
        // list, so what the store holds after a save or a delete is the app's own work.
        for (const char* method : {"groups.upsert", "groups.del_by_id", "scenes.upsert", "scenes.del_by_id", "scenes.run"})
            fake.rpc().on(QString::fromLatin1(method), [this](const Json&) {
                // refuse_ is read at each call, not when the handler is installed, so a test can
                // add and fill its module first and have it refuse afterwards.
                return refuse_ ? rpcError(5, QStringLiteral("busy")) : Json::object({{"params", Json::object()}});
            });
        // Later calls of addModule replace this pointer, and takeSent and the cloud responder then
        // look at the newer module.
        fake_ = &fake;
        if (road == Road::cloud) {
            cloudConnected();
            // Plays the module's end of the cloud relay: the inner request is noted in
            // remote_.sent, then answered by the module's own rpc handlers. Such a request does
            // not show up in rpc().received(), so takeSent does not count it twice.
            RoutingWorld::cloud_.userSocket().setModuleResponder([this](const Json& envelope) -> std::optional<Json> {
                const Json payload = envelope.value("payload", Json());
                remote_.sent.append(payload);
                return fake_->rpc().answer(printJson(payload));
            });
        }
        // The config already names RF code 5 "Gate". A scene step can therefore show that name
        // before any RF list has been read from the module.
        runTask(DataDao::I().upsertConfig(Json::object({{"t", "config"}, {"mid", mid.toStdString()}, {"type", 20}, {"_c", 1},
                                                        {"v", "4.105+600"}, {"cf", 4096 | 0x100000}, {"network", road == Road::local ? 1 : 2},
                                                        {"rfs", parseJson(R"([{"rid":5,"n":"Gate"}])")}}),
                                        ConfigTransport::local),
                10s);
        Json outputs = Json::array();
        for (int i = 0; i < 6; ++i) {
            Json output = Json::object({{"i", i}, {"n", "Out " + std::to_string(i)}});
            // The hidden output stays in the stored list, which lets a scene hold a step for an
            // output that exists but is hidden.
            if (i == 5) output["hd"] = 1;
            outputs.push_back(output);
        }
        runTask(DataDao::I().set(Json::object({{"t", "douts"}, {"mid", mid.toStdString()}, {"_c", 1}, {"items", outputs}})), 10s);
        runTask(DataDao::I().set(Json::object({{"t", "dins"}, {"mid", mid.toStdString()}, {"_c", 1},
                                               {"items", Json::array({Json::object({{"i", 0}, {"n", "Door"}})})}})),
                10s);
        storeState(mid, Json::object({{"douts", 0}, {"uat", (clock_.now() - 1min).toIsoUtc().toStdString()}}));
        // The home list is rebuilt after the config, outputs, inputs and state are all stored, so
        // it is built from the complete module.
        runTask(HomeModules::rebuild(), 10s);
        return vmOf(mid);
    }

    // Writes the list straight into the store, as if the app had read it earlier. The fake module
    // is not told, and no request results.
    void storeList(const QString& mid, const char* kind, const char* items) {
        runTask(DataDao::I().set(Json::object({{"t", kind}, {"mid", mid.toStdString()}, {"_c", 3}, {"items", parseJson(items)}})), 10s);
        runTask(HomeModules::rebuild(), 10s);
    }
    // Returns the items as text, so a comparison covers their order and their fields. "-" means
    // there is no stored list at all, which differs from "[]", a stored list that is empty.
    std::string stored(const QString& mid, const char* kind) {
        const std::optional<Json> list = doc(QStringLiteral("datas"), mid + QLatin1Char('-') + QString::fromLatin1(kind));
        return list ? printJson((*list)["items"]).toStdString() : "-";
    }

    // Every request the module got so far (either road), as "method params", and forgets them.
    QStringList takeSent() {
        QList<Json> requests;
        for (const ReceivedRequest& request : fake_->rpc().received()) requests.append(parseJson(request.body));
        // Local requests come first and relayed ones after them, whatever their real order. The
        // count in sentBefore_ is a position in this joined list, so it holds only while a test
        // sends over one road.
        requests.append(remote_.sent);
        QStringList texts;
        for (Json request : requests.mid(sentBefore_)) {
            Json params = request.value("params", Json());
            // Dropped from the copy so that the expected texts need not name it. Params that held
            // nothing else become empty and print as the bare method, such as "ir.get".
            if (params.is_object()) params.erase("_ac");
            const QString method = QString::fromStdString(request.value("method", std::string()));
            // Config reads are left out of the texts but still counted below, so one arriving
            // between two steps cannot upset an exact comparison.
            if (method == QLatin1String("config.get")) continue;
            const bool none = params.is_null() || (params.is_object() && params.empty());
            texts.append(none ? method : method + QLatin1Char(' ') + QString::fromUtf8(printJson(params)));
        }
        // Counts requests, not returned texts. With three requests of which one is config.get, two
        // texts come back and the next call starts at the fourth request.
        sentBefore_ = int(requests.size());
        return texts;
    }
    // Waits a moment for notices still on their way, then clears them. The duplicate guard is
    // reset as well, so that the same text can be shown and kept again in the next step.
    QStringList takeNotices() {
        settle(30ms);
        QStringList texts = notices_.texts();
        notices_.shown.clear();
        AppNotice::resetDuplicateGuard();
        return texts;
    }

    // The page the host was last asked to open, built as the shell builds it.
    template <typename Page>
    Page* openLast(EditorHost& host) {
        // Expectations are used here because an assertion cannot leave a function that returns a
        // value. The caller gets null and must assert on it before using the page.
        EXPECT_FALSE(host.opened.isEmpty());
        if (host.opened.isEmpty()) return nullptr;
        // Going through the registered routes tests the route's name and its arguments too; a
        // route that leads to another kind of page gives null here.
        auto* page = qobject_cast<Page*>(ScreenRoutes::build(host.opened.last().name, host.opened.last().args));
        EXPECT_NE(page, nullptr);
        return page ? host.hold(page) : nullptr;
    }
    template <typename Card>
    Card* waitDialog(EditorHost& host) {
        Card* card = nullptr;
        // The predicate stores what it finds in card, so the result of the wait needs no check: if
        // time runs out, card is still null.
        waitUntil([&] { return (card = host.dialog<Card>()) != nullptr; });
        return card;
    }
    // Picks the row labelled `label` of the open picker.
    bool pick(EditorHost& host, const QString& label) {
        // Returns false both when no picker opens and when no row carries the label, so callers
        // assert on it.
        PickerDialog* picker = waitDialog<PickerDialog>(host);
        if (!picker) return false;
        for (int i = 0; i < picker->rows().size(); ++i) {
            // Either the row's accessible name or its label may match. value(i) gives an empty
            // string past the end instead of failing, should a row have no label.
            if (picker->rows()[i]->accessibleName() == label || pickerLabels(picker).value(i) == label) {
                picker->rows()[i]->click();
                // Gives the waiting task time to go on and open its next picker, since tests pick
                // twice in a row, such as "Output" and then "Out 1".
                settle(20ms);
                return true;
            }
        }
        return false;
    }
    // Reads each label's tool tip. The result lines up with the rows only while each row has
    // exactly one such label, which pick relies on when it compares by index.
    static QStringList pickerLabels(PickerDialog* picker) {
        QStringList labels;
        for (PickerRow* row : picker->rows())
            for (QLabel* label : row->findChildren<QLabel*>(QStringLiteral("pickerLabel"))) labels.append(label->toolTip());
        return labels;
    }
    // Joins a row's two texts as "title|subtitle", such as "Out 5|On"; a row without a subtitle
    // gives just its title, such as "A".
    static QStringList rowTitles(const QList<EditorRow*>& rows) {
        QStringList titles;
        for (EditorRow* row : rows) titles.append(row->title() + (row->subtitle().isEmpty() ? QString() : QLatin1Char('|') + row->subtitle()));
        return titles;
    }

    KeptNotices notices_;
    // Null until addModule runs, so takeSent must not be called before it.
    FakeModule* fake_ = nullptr;
    int sentBefore_ = 0;
    // While true, the five writing methods answer with error 5, "busy"; reading methods are not
    // affected.
    bool refuse_ = false;
};

// Runs the same bodies over both roads with the same expected requests, so a difference between
// the roads shows as a failure of one instance.
class EveryRoad : public GroupsScenesTest, public testing::WithParamInterface<Road> {};

// ---- groups ----

TEST_P(EveryRoad, GroupsAreAddedEditedAndDeletedAndTheStoreFollows) {
    const QString mid = QStringLiteral("G1");
    addModule(mid, GetParam(), 81);
    storeList(mid, "groups", R"([{"i":1,"n":"A","items":[]},{"i":2,"n":"B","items":[{"i":0,"t":1}]},{"i":4,"n":"D","items":[]}])");
    EditorHost host(900, 700);
    auto* list = host.hold(new GroupsV(vmOf(mid)));
    EXPECT_EQ(rowTitles(list->rows()), (QStringList{"A", "B", "D"}));

    list->addButton()->click();
    ASSERT_EQ(host.openedNames(), QStringList{ModuleRoutes::kGroupEditV});
    // The new group takes the lowest free id: 1, 2 and 4 are used, so it gets 3. It travels in the
    // route's extra data and is not stored yet.
    EXPECT_EQ(printJson(host.opened.last().args.extra), R"({"group":{"i":3,"n":"","items":[]}})");
    auto* editor = openLast<GroupEditV>(host);
    ASSERT_TRUE(editor);

    // A new group without a name is not sent.
    runTask(editor->save(), 10s);
    EXPECT_EQ(editor->errors(), QStringList{QStringLiteral("Group name cannot be empty")});
    EXPECT_TRUE(takeSent().isEmpty());

    // A name of one blank is taken as it is; an output and the input join.
    detach(editor->_on_group_name_change(), "test");
    ItemNameDialog* name = waitDialog<ItemNameDialog>(host);
    ASSERT_TRUE(name);
    name->field()->setText(QStringLiteral(" "));
    name->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return editor->group().n == QLatin1String(" "); }));
    detach(editor->_on_add(), "test");
    ASSERT_TRUE(pick(host, QStringLiteral("Output")));
    ASSERT_TRUE(pick(host, QStringLiteral("Out 1")));
    detach(editor->_on_add(), "test");
    ASSERT_TRUE(pick(host, QStringLiteral("Input")));
    ASSERT_TRUE(pick(host, QStringLiteral("Door")));
    // Both additions must have reached the editor's group before it is saved, or the request would
    // lack one of them.
    ASSERT_TRUE(waitUntil([&] { return editor->group().items.size() == 2; }));

    runTask(editor->save(), 10s);
    EXPECT_EQ(takeSent(), QStringList{R"(groups.upsert {"i":3,"n":" ","items":[{"i":1,"t":1},{"i":0,"t":2}]})"});
    // The new group goes to the end and the list is not sorted by id, which leaves the order 1, 2,
    // 4, 3.
    EXPECT_EQ(stored(mid, "groups"), R"([{"i":1,"n":"A","items":[]},{"i":2,"n":"B","items":[{"i":0,"t":1}]},{"i":4,"n":"D","items":[]},)"
                                     R"({"i":3,"n":" ","items":[{"i":1,"t":1},{"i":0,"t":2}]}])");
    EXPECT_EQ(host.closed, QList<QObject*>{editor});
    ASSERT_TRUE(waitUntil([&] { return list->rows().size() == 4; }));
    // The first look at the notices in this test, so it also shows that the empty name was
    // reported by the editor alone and not as a notice.
    EXPECT_EQ(takeNotices(), QStringList{QStringLiteral("Saved")});

    // Delete: "No" deletes nothing, "Yes" deletes.
    const GroupM b = list->module().groups->at(1);
    detach(list->confirmDelete(b), "test");
    ConfirmationDialog* ask = waitDialog<ConfirmationDialog>(host);
    ASSERT_TRUE(ask);
    ask->cancelButton()->click();
    // Leaves time for a request that should not come, and for the answered dialog to go before the
    // next one is looked for.
    settle(50ms);
    EXPECT_TRUE(takeSent().isEmpty());
    detach(list->confirmDelete(b), "test");
    ask = waitDialog<ConfirmationDialog>(host);
    ASSERT_TRUE(ask);
    ask->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return list->rows().size() == 3; }));
    EXPECT_EQ(takeSent(), QStringList{R"(groups.del_by_id {"i":2})"});
    EXPECT_EQ(stored(mid, "groups"), R"([{"i":1,"n":"A","items":[]},{"i":4,"n":"D","items":[]},{"i":3,"n":" ","items":[{"i":1,"t":1},{"i":0,"t":2}]}])");
}

// ---- scenes ----

TEST_P(EveryRoad, ScenesAreAddedRunAndDeletedAndTheStoreFollows) {
    const QString mid = QStringLiteral("S1");
    addModule(mid, GetParam(), 82);
    storeList(mid, "scenes", R"([{"i":1,"n":"Night","e":1,"o":[{"i":0,"v":1}]},{"i":3,"n":"Away","e":1,"o":[]}])");
    EditorHost host(900, 700);
    auto* list = host.hold(new ScenesV(vmOf(mid)));
    ASSERT_EQ(list->tiles().size(), 2);

    list->addButton()->click();
    // Ids 1 and 3 are used, so the new scene fills the gap with 2.
    EXPECT_EQ(printJson(host.opened.last().args.extra), R"({"scene":{"i":2,"e":null,"o":[]}})");
    auto* editor = openLast<SceneEditV>(host);
    ASSERT_TRUE(editor);
    runTask(editor->save(), 10s);
    // Unlike a group, a scene may be saved without a name, and "n" is then left out of the request
    // and the store.
    EXPECT_EQ(takeSent(), QStringList{R"(scenes.upsert {"i":2,"e":null,"o":[]})"});
    EXPECT_EQ(stored(mid, "scenes"), R"([{"i":1,"n":"Night","e":1,"o":[{"i":0,"v":1}]},{"i":3,"n":"Away","e":1,"o":[]},{"i":2,"e":null,"o":[]}])");
    EXPECT_EQ(host.closed, QList<QObject*>{editor});
    ASSERT_TRUE(waitUntil([&] { return list->tiles().size() == 3; }));

    // A tap runs the scene.
    AppCard* night = list->tiles().first()->card();
    QTest::mouseClick(night, Qt::LeftButton, {}, night->rect().center());
    QStringList sent;
    // Each takeSent call forgets what it returns, so the polling loop gathers the texts in sent;
    // otherwise the request that ends the wait would be lost for the check below.
    ASSERT_TRUE(waitUntil([&] { return !(sent += takeSent()).isEmpty(); }));
    EXPECT_EQ(sent, QStringList{R"(scenes.run {"i":1})"});

    // The stored order is now 1, 3, 2, so index 1 is the scene "Away" with id 3.
    detach(list->confirmDelete(list->module().scenes->at(1)), "test");
    ConfirmationDialog* ask = waitDialog<ConfirmationDialog>(host);
    ASSERT_TRUE(ask);
    ask->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return list->tiles().size() == 2; }));
    EXPECT_EQ(takeSent(), QStringList{R"(scenes.del_by_id {"i":3})"});
    EXPECT_EQ(stored(mid, "scenes"), R"([{"i":1,"n":"Night","e":1,"o":[{"i":0,"v":1}]},{"i":2,"e":null,"o":[]}])");
}

// The name function makes failures readable by ending the test names in Local or Cloud instead of
// a number.
INSTANTIATE_TEST_SUITE_P(Roads, EveryRoad, testing::Values(Road::local, Road::cloud),
                         [](const testing::TestParamInfo<Road>& info) { return std::string(info.param == Road::local ? "Local" : "Cloud"); });

// A refused save leaves the editor open with its edits and the store as it was; Save is back.
TEST_F(GroupsScenesTest, ARefusedSaveKeepsTheEditorItsEditsAndTheStore) {
    const QString mid = QStringLiteral("R1");
    addModule(mid, Road::local, 83);
    storeList(mid, "groups", R"([{"i":1,"n":"A","items":[]}])");
    storeList(mid, "scenes", R"([{"i":1,"n":"Night","e":1,"o":[]}])");
    const std::string groupsBefore = stored(mid, "groups");
    const std::string scenesBefore = stored(mid, "scenes");
    refuse_ = true;
    EditorHost host(900, 700);
    GroupM group = vmOf(mid).groups->first();
    group.n = QStringLiteral("A2");
    // The editor is built from a route that already carries the changed name, so the save has a
    // real difference to lose if the refusal were handled wrongly.
    auto* groupEditor = host.hold(static_cast<GroupEditV*>(ScreenRoutes::build(ModuleRoutes::kGroupEditV,
                                                                               GroupEditArgs{vmOf(mid), group}.toRoute())));
    runTask(groupEditor->save(), 10s);
    SceneM scene = vmOf(mid).scenes->first();
    scene.n = QStringLiteral("Late");
    auto* sceneEditor = host.hold(static_cast<SceneEditV*>(ScreenRoutes::build(ModuleRoutes::kSceneEditV,
                                                                               SceneEditArgs{vmOf(mid), scene}.toRoute())));
    runTask(sceneEditor->save(), 10s);
    EXPECT_EQ(takeSent(), (QStringList{R"(groups.upsert {"i":1,"n":"A2","items":[]})", R"(scenes.upsert {"i":1,"n":"Late","e":1,"o":[]})"}));
    // Both saves are refused with the same text, yet a single notice is kept: a repeat of a notice
    // just shown is dropped.
    EXPECT_EQ(takeNotices(), QStringList{QStringLiteral("busy")});
    EXPECT_TRUE(host.closed.isEmpty());
    EXPECT_EQ(groupEditor->group().n, QStringLiteral("A2"));
    EXPECT_EQ(sceneEditor->scene().n, QStringLiteral("Late"));
    // Save is disabled while a save runs, so it has to be enabled again after a refusal for the
    // user to try once more.
    EXPECT_TRUE(groupEditor->saveAction()->button()->isEnabled());
    EXPECT_TRUE(sceneEditor->saveAction()->button()->isEnabled());
    EXPECT_EQ(stored(mid, "groups"), groupsBefore);
    EXPECT_EQ(stored(mid, "scenes"), scenesBefore);
}

// A double click on Save sends once, and only the editor closes.
TEST_F(GroupsScenesTest, ADoubleClickOnSaveSendsOnceAndClosesOnlyTheEditor) {
    const QString mid = QStringLiteral("D1");
    addModule(mid, Road::local, 84);
    storeList(mid, "groups", R"([{"i":1,"n":"A","items":[]}])");
    EditorHost host(900, 700);
    auto* list = host.hold(new GroupsV(vmOf(mid)));
    list->edit(vmOf(mid).groups->first());
    auto* editor = openLast<GroupEditV>(host);
    ASSERT_TRUE(editor);
    AppButton* save = editor->saveAction()->button();
    save->click();
    // Checked before the event loop runs again: the first click must disable the button at once,
    // not when the answer arrives.
    EXPECT_FALSE(save->isEnabled());
    save->click();
    // Goes past the disabled button, so the editor itself has to ignore a save while one is
    // running.
    detach(editor->save(), "test");  // a second press that reaches the editor anyway
    ASSERT_TRUE(waitUntil([&] { return !host.closed.isEmpty(); }));
    // Time for a second request or a second close to show up, since the wait above ends at the
    // first close.
    settle(100ms);
    EXPECT_EQ(takeSent(), QStringList{R"(groups.upsert {"i":1,"n":"A","items":[]})"});
    EXPECT_EQ(host.closed, QList<QObject*>{editor});
}

// ---- scene steps with codes ----

TEST_F(GroupsScenesTest, SceneStepsKeepTheirOrderAndCodeStepsReadTheirCodes) {
    const QString mid = QStringLiteral("C1");
    addModule(mid, Road::local, 85);
    // The second code has no id; the IR picker still lists it but does not let it be picked.
    fake_->irCodes().codes = parseJson(R"([{"id":7,"n":"TV on","p":"NEC","bits":32,"hash":255},{"n":"no id","hash":1}])");
    // Only two of these five can be picked: 5, and 8, which has a blank name and shows its "dev"
    // text instead. Id 0, a missing id and a code with "rh" 1 are left out.
    fake_->rfCodes().codes = parseJson(R"([{"rid":5,"n":"Gate","c":999},{"rid":0,"n":"Zero","c":1},{"n":"No id","c":2},
                                          {"rid":6,"n":"Hidden","rh":1},{"rid":8,"n":" ","dev":"Garage"}])");
    // Steps without "t" switch an output, with "v" 1 for on and 0 for off. Type 13 is an IR code,
    // where "v" is the number of sends, and type 14 is an RF code. Output 40 does not exist on the
    // module.
    SceneM scene = SceneM::fromMap(parseJson(R"({"i":1,"n":"Mix","o":[{"i":5,"v":1},{"i":1,"v":0},{"i":7,"t":13,"v":4},{"i":9,"t":14},{"i":5,"t":14},{"i":40,"v":1}]})"));
    EditorHost host(900, 800);
    // The save function given here is not used by this test, which reads the scene from the editor
    // instead of saving it.
    auto* editor = host.hold(new SceneEditV(scene, vmOf(mid), [](SceneM) -> Task<bool> { co_return false; }));
    // The IR names come after the first frame; the hidden output 5 and the vanished output 40 still
    // have steps, only 40's is not shown.
    ASSERT_TRUE(waitUntil([&] { return editor->irNames().contains(7); }));
    // RF step 9 has no known name and shows its number; step 5 is "Gate" from the stored config,
    // as only the IR list has been read. The characters around ×4 isolate it as left-to-right text
    // inside right-to-left languages.
    EXPECT_EQ(rowTitles(editor->stepRows()),
              (QStringList{"Out 5|On", "Out 1|Off", QString::fromUtf8("TV on|Send IR code \u2066×4\u2069"), "#9|Send RF code", "Gate|Send RF code"}));
    EXPECT_EQ(takeSent(), QStringList{QStringLiteral("ir.get")});

    // Output 3 (on) goes before the first code step; every step the scene had keeps its place.
    detach(editor->_onAddOutput(), "test");
    PickerDialog* outputs = waitDialog<PickerDialog>(host);
    ASSERT_TRUE(outputs);
    // Outputs 1 and 5 already have a step, and 5 is hidden besides, so four outputs remain.
    EXPECT_EQ(pickerLabels(outputs), (QStringList{"Out 0", "Out 2", "Out 3", "Out 4"}));
    ASSERT_TRUE(pick(host, QStringLiteral("Out 3")));
    ASSERT_TRUE(pick(host, QStringLiteral("On")));
    ASSERT_TRUE(waitUntil([&] { return editor->scene().o.size() == 7; }));
    // The new step lands at index 2, after the output steps 5 and 1 and before IR code 7. Output
    // 40 stays last though it is an output step too, and it is kept although it has no row.
    EXPECT_EQ(printJson(editor->scene().toMap()),
              R"({"i":1,"n":"Mix","e":null,"o":[{"i":5,"v":1},{"i":1,"v":0},{"i":3,"v":1},{"i":7,"t":13,"v":4},{"i":9,"t":14},{"i":5,"t":14},{"i":40,"v":1}]})");

    // Re-picking the IR step opens at 4 sends; 1 leaves "v" out and keeps the step's place.
    detach(editor->_onAddIrCode(editor->keyAt(3)), "test");
    CodePickDialog* ir = waitDialog<CodePickDialog>(host);
    ASSERT_TRUE(ir);
    ASSERT_TRUE(waitUntil([&] { return ir->rows().size() == 2; }));
    EXPECT_TRUE(ir->findChild<QPushButton*>(QStringLiteral("irRepeat4"))->isChecked());
    // The row of the step's present code, 7, is marked as chosen.
    EXPECT_TRUE(ir->rows()[0]->options().selected);
    EXPECT_FALSE(ir->rows()[1]->isEnabled());  // no id
    ir->findChild<QPushButton*>(QStringLiteral("irRepeat1"))->click();
    ir->rows()[0]->click();
    // A single send is stored as a missing "v", not as 1, and the wait watches for exactly that.
    ASSERT_TRUE(waitUntil([&] { return !editor->scene().o[3].v.has_value(); }));
    EXPECT_EQ(printJson(editor->scene().o[3].toMap()), R"({"i":7,"t":13})");

    // Re-picking the RF step 9: only stored, visible codes with an id other than 0.
    detach(editor->_onAddRfCode(editor->keyAt(4)), "test");
    // Index 4 is the RF step with code 9, which is not among the module's codes; picking 8
    // replaces it in place.
    CodePickDialog* rf = waitDialog<CodePickDialog>(host);
    ASSERT_TRUE(rf);
    ASSERT_TRUE(waitUntil([&] { return rf->rows().size() == 2; }));
    EXPECT_EQ(rf->rows()[0]->options().title, QStringLiteral("Gate"));
    EXPECT_EQ(rf->rows()[1]->options().title, QStringLiteral("Garage"));
    rf->rows()[1]->click();
    ASSERT_TRUE(waitUntil([&] { return editor->scene().o[4].i == 8; }));
    EXPECT_EQ(printJson(editor->scene().o[4].toMap()), R"({"i":8,"t":14})");

    // A new IR step sent 4 times goes to the end with "v" 4; Enter picks the focused row.
    detach(editor->_onAddIrCode(), "test");
    CodePickDialog* add = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (add = host.dialog<CodePickDialog>()) != nullptr && add != ir && add->rows().size() == 2; }));
    // A new step starts at one send, whatever count was chosen in an earlier dialog.
    EXPECT_TRUE(add->findChild<QPushButton*>(QStringLiteral("irRepeat1"))->isChecked());
    add->findChild<QPushButton*>(QStringLiteral("irRepeat4"))->click();
    QTest::keyClick(add->rows()[0], Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return editor->scene().o.size() == 8; }));
    EXPECT_EQ(printJson(editor->scene().o.last().toMap()), R"({"i":7,"t":13,"v":4})");
    // The first ir.get was taken above, so these three belong to the three dialogs: each opening
    // reads its list from the module again.
    EXPECT_EQ(takeSent(), (QStringList{"ir.get", "rf.codes_get_all", "ir.get"}));
}

// ---- the pickers ----

TEST_F(GroupsScenesTest, PickersShowEachKindOfReply) {
    const QString mid = QStringLiteral("P1");
    const ModuleVM vm = addModule(mid, Road::local, 86);
    EditorHost host(900, 700);
    struct Case {
        const char* reply;
        const char* shown;
    };
    // An error's message, its plain text or its code is shown as it is, also from inside
    // "payload". A failure flag without text gives the general message, even beside usable params.
    // Params that are no list count as empty, and an empty error object is no failure, so the last
    // case shows its row.
    for (const Case& c : {Case{R"({"error":{"message":"busy"}})", "busy"}, Case{R"({"error":"timeout"})", "timeout"},
                          Case{R"({"payload":{"error":{"code":5}}})", "5"}, Case{R"({"success":false,"params":[{"id":1}]})", "Error sending data"},
                          Case{R"({"status":"error"})", "Error sending data"}, Case{R"({"params":{"id":1}})", "No IR codes stored. Learn codes from IR remotes first."},
                          Case{R"({"params":[]})", "No IR codes stored. Learn codes from IR remotes first."}, Case{R"({"error":{},"params":[{"id":1,"n":"Fan"}]})", ""}}) {
        SCOPED_TRACE(c.reply);
        // A set reply takes the place of the answer made from codes, until it is reset below.
        fake_->irCodes().reply = parseJson(c.reply);
        Started<std::optional<PickedIrCode>> picking(pickIrCode(vm));
        CodePickDialog* dialog = waitDialog<CodePickDialog>(host);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->findChild<QWidget*>(QStringLiteral("irRepeats")), nullptr);  // no count given: no row
        // The dialog opens before the reply is in, so its text means something only after it has
        // left the loading state.
        ASSERT_TRUE(waitUntil([&] { return dialog->stateText() != QStringLiteral("Loading…"); }));
        EXPECT_EQ(dialog->stateText(), QString::fromUtf8(c.shown));
        if (dialog->rows().isEmpty()) {
            static_cast<QPushButton*>(dialog->cancelButton())->click();
            // Cancelling ends the task with no value, which callers can tell from a picked code.
            EXPECT_FALSE(picking.result().has_value());
        } else {
            dialog->rows().first()->click();
            const std::optional<PickedIrCode> picked = picking.result();
            ASSERT_TRUE(picked);
            EXPECT_EQ(picked->repeats, 1);
            EXPECT_EQ(picked->code.n, QStringLiteral("Fan"));
        }
        // Lets the finished dialog go, so that the next round does not find it in place of its
        // own.
        settle(20ms);
    }
    takeNotices();

    // A count of 0 starts at 1.
    fake_->irCodes().reply.reset();
    // With a count given, even 0, the dialog has its row of counts; without one, as in the loop
    // above, it has none and returns 1.
    Started<std::optional<PickedIrCode>> zero(pickIrCode(vm, 0));
    CodePickDialog* counted = waitDialog<CodePickDialog>(host);
    ASSERT_TRUE(counted && counted->findChild<QPushButton*>(QStringLiteral("irRepeat1")));
    EXPECT_TRUE(counted->findChild<QPushButton*>(QStringLiteral("irRepeat1"))->isChecked());
    static_cast<QPushButton*>(counted->cancelButton())->click();
    EXPECT_FALSE(zero.result().has_value());
    settle(20ms);

    // RF codes all hidden or without an id: the empty text.
    fake_->rfCodes().codes = parseJson(R"([{"rid":0,"n":"Zero"},{"n":"No id"},{"rid":6,"n":"Hidden","rh":1}])");
    Started<std::optional<RFCodeM>> rf(pickRfCode(vm));
    CodePickDialog* dialog = waitDialog<CodePickDialog>(host);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(waitUntil([&] { return dialog->stateText() == QLatin1String("No RF codes saved. Receive a code and save it."); }));
    static_cast<QPushButton*>(dialog->cancelButton())->click();
    EXPECT_FALSE(rf.result().has_value());
}

// The RF picker of a module reachable only through the cloud sends nothing; the IR picker takes the
// cloud road.
TEST_F(GroupsScenesTest, RfCodesNeverTravelThroughTheCloud) {
    const QString mid = QStringLiteral("Q1");
    const ModuleVM vm = addModule(mid, Road::cloud, 87);
    fake_->rfCodes().codes = parseJson(R"([{"rid":5,"n":"Gate","c":999}])");
    fake_->irCodes().codes = parseJson(R"([{"id":7,"n":"TV on","hash":255}])");
    // Forgets what the set-up sent, so the check below covers the RF picker alone.
    takeSent();
    EditorHost host(900, 700);
    Started<std::optional<RFCodeM>> rf(pickRfCode(vm));
    CodePickDialog* dialog = waitDialog<CodePickDialog>(host);
    ASSERT_TRUE(dialog);
    // The picker gives the reason in its own text, without first trying a request.
    ASSERT_TRUE(waitUntil([&] { return dialog->stateText() == QLatin1String("Local connection required"); }));
    static_cast<QPushButton*>(dialog->cancelButton())->click();
    EXPECT_FALSE(rf.result().has_value());
    EXPECT_TRUE(takeSent().isEmpty());

    Started<std::optional<PickedIrCode>> ir(pickIrCode(vm, 9));
    CodePickDialog* irDialog = waitDialog<CodePickDialog>(host);
    ASSERT_TRUE(irDialog);
    ASSERT_TRUE(waitUntil([&] { return irDialog->rows().size() == 1; }));
    irDialog->rows().first()->click();
    ASSERT_TRUE(ir.result().has_value());
    // The count is held to the range 1 to 5: the 9 passed in becomes 5, just as 0 became 1 in the
    // test before.
    EXPECT_EQ(ir.result()->repeats, 5);
    EXPECT_EQ(takeSent(), QStringList{QStringLiteral("ir.get")});
    // The request was answered through the relay, so the module's own local road must have
    // received nothing.
    EXPECT_TRUE(fake_->rpc().received().isEmpty());
}

// ---- the reply reader over random replies ----

Json randomValue(QRandomGenerator& random, int depth);

// Draws from the keys the reply reader looks at, plus "id", so that many maps come close to real
// replies. Up to four values are set, and a key drawn twice is overwritten, so the map may be
// smaller.
Json randomMap(QRandomGenerator& random, int depth) {
    static const char* keys[] = {"error", "payload", "success", "status", "params", "msg", "message", "code", "id"};
    Json map = Json::object();
    const int count = int(random.bounded(5));
    for (int i = 0; i < count; ++i) map[keys[random.bounded(9)]] = randomValue(random, depth + 1);
    return map;
}

Json randomValue(QRandomGenerator& random, int depth) {
    // Below depth 3 only the six plain kinds are drawn, which ends the recursion between this
    // function and randomMap. The outermost map is depth 0, so maps and lists nest at most three
    // levels inside it.
    switch (depth > 3 ? random.bounded(6) : random.bounded(8)) {
    case 0: return Json();
    case 1: return random.bounded(2) == 1;
    // Gives -5 to 14, so negative numbers and zero occur as well.
    case 2: return qint64(random.bounded(20)) - 5;
    case 3: return random.bounded(2) ? "error" : "timeout";
    case 4: return 2.5;
    // Gives a string of zero, one or two letters, so the empty string is among the values.
    case 5: return std::string(random.bounded(3), 'x');
    case 6: {
        Json list = Json::array();
        for (int i = 0, n = int(random.bounded(4)); i < n; ++i) list.push_back(randomValue(random, depth + 1));
        return list;
    }
    default: return randomMap(random, depth);
    }
}

// Only the boolean false and the exact text "error" count as failure flags. The key is looked for
// first, so a missing one is never read.
bool saysFailure(const Json& map) {
    return map.is_object() && ((map.contains("success") && map["success"] == false) || (map.contains("status") && map["status"] == "error"));
}

TEST(CodeListReplyRandom, AGoodReplyNeverReportsAFailureAndItemsAreItsMaps) {
    // The fixed seed gives the same 4000 replies on each run, so a failure can be repeated; the
    // trace prints the reply that caused it.
    QRandomGenerator random(38);
    for (int round = 0; round < 4000; ++round) {
        const Json reply = randomMap(random, 0);
        SCOPED_TRACE(printJson(reply).toStdString());
        const std::optional<QString> failure = CodeListReply::failure(reply);
        const Json payload = reply.value("payload", Json());
        // An "error" at the top wins even when it is null; the one inside "payload" counts only if
        // the top has no such key.
        const Json error = reply.contains("error") ? reply["error"] : payload.is_object() ? payload.value("error", Json()) : Json();
        // An error object says something only with "msg", "message" or "code" in it. {"id":3} as
        // the error therefore names none, while plain text does.
        const bool namesOne = !error.is_null() && (!error.is_object() || error.contains("msg") || error.contains("message") || error.contains("code"));
        // A flag on either level must be reported, whatever the error holds. A reply that names an
        // error without a flag is left open here, since neither branch applies to it.
        if (saysFailure(reply) || saysFailure(payload)) {
            EXPECT_TRUE(failure.has_value());
        } else if (!namesOne) {
            EXPECT_FALSE(failure.has_value());
        }
        // Counts the expected items independently of the reader: entries of "params" that are not
        // maps are skipped, and params that are missing or no list give 0.
        qsizetype maps = 0;
        if (reply.contains("params") && reply["params"].is_array())
            for (const Json& item : reply["params"]) maps += item.is_object() ? 1 : 0;
        EXPECT_EQ(CodeListReply::items(reply).size(), maps);
    }
    EXPECT_FALSE(CodeListReply::failure(parseJson(R"({"error":{}})")).has_value());
    EXPECT_EQ(CodeListReply::cleanError(QStringLiteral("Exception: busy")), QStringLiteral("busy"));
}

// ---- a list the app has not read ----

// A module keeps item 1 and the app holds no list of the kind. Nothing is saved before the module's
// list is read (a new id could overwrite item 1); the screen reads it, adding waits for it, and once
// read the new item takes a free id: what the module holds, the store and the screen are the same.
TEST_F(GroupsScenesTest, AListNotYetReadIsReadBeforeAnythingIsAdded) {
    // One pass of the loop: which list, the module's id and address number, and the item that only
    // the module knows at first.
    struct Kind {
        const char* kind;
        const char* mid;
        int n;
        const char* kept;
    };
    const Kind kinds[] = {{"groups", "U1", 86, R"({"i":1,"n":"Kept","items":[{"i":0,"t":1}]})"},
                          {"scenes", "U2", 87, R"({"i":1,"n":"Kept","e":1,"o":[{"i":0,"v":1}]})"}};
    // Declared outside the loop, so the first module's list still exists while the second one is
    // tested.
    ModuleAcs lists[2];
    for (int k = 0; k < 2; ++k) {
        const Kind& kind = kinds[k];
        SCOPED_TRACE(kind.kind);
        const bool groups = QLatin1String(kind.kind) == QLatin1String("groups");
        const QString mid = QString::fromLatin1(kind.mid);
        const ModuleVM vm = addModule(mid, Road::local, kind.n);
        ModuleAcs& module = lists[k];
        // From here on the module keeps a real list of this kind, where addModule's handlers only
        // acknowledge.
        module.install(fake_->rpc(), mid, QString::fromLatin1(kind.kind));
        module.items = Json::array({parseJson(kind.kept)});
        // Prints the module's list in the form stored() uses, without "_ac", so the two can be
        // compared as text. It works on a copy and leaves the module's items as they are.
        const auto moduleItems = [&] {
            Json items = module.items;
            for (Json& item : items) item.erase("_ac");
            return printJson(items).toStdString();
        };
        const std::string before = moduleItems();
        // The app must hold no list here, which is not the same as an empty one: with an empty
        // list, id 1 would rightly count as free.
        ASSERT_FALSE(groups ? vm.groups.has_value() : vm.scenes.has_value());
        // In the second pass the count still belongs to the first module. This call sets it to the
        // new module's own total and has to come before the first check.
        takeSent();

        // A save without the module's list sends nothing and says why.
        const QString unread = Handlers::unreadListText(QString::fromLatin1(kind.kind));
        if (groups) {
            GroupM item;
            // Uses the id the module already gave to its kept item, so a request that slipped
            // through would overwrite it and show in moduleItems.
            item.i = 1;
            item.n = QStringLiteral("New");
            EXPECT_FALSE(runTask(Handlers::group_upsert(vm, item), 10s));
        } else {
            SceneM item;
            item.i = 1;
            EXPECT_FALSE(runTask(Handlers::scene_upsert(vm, item), 10s));
        }
        EXPECT_TRUE(takeSent().isEmpty());
        EXPECT_EQ(takeNotices(), QStringList{unread});
        EXPECT_EQ(moduleItems(), before);
        // The refused save must not leave a list behind in the store either, since a list holding
        // only the new item would pass for the module's own.
        EXPECT_EQ(stored(mid, kind.kind), "-");

        // The screen reads the list; while that fails, adding waits and the reason shows.
        module.refuseRead = true;
        EditorHost host(900, 700);
        QWidget* screen = groups ? static_cast<QWidget*>(host.hold(new GroupsV(vm))) : host.hold(new ScenesV(vm));
        QToolButton* add = groups ? static_cast<GroupsV*>(screen)->addButton() : static_cast<ScenesV*>(screen)->addButton();
        // (The "Loading…" label it replaces may wait for its deletion a little longer.)
        ASSERT_TRUE(waitUntil([&] {
            for (QLabel* status : screen->findChildren<QLabel*>(QStringLiteral("listStatus")))
                if (status->text() == unread) return true;
            return false;
        }));
        EXPECT_FALSE(add->isEnabled());
        // One failed read and no repeats: the screen waits for the user to press "Retry".
        EXPECT_EQ(takeSent(), QStringList{QString::fromLatin1(kind.kind) + QStringLiteral(".get_all")});
        // Clicking the disabled button must open no editor, as no free id is known yet.
        add->click();
        EXPECT_TRUE(host.opened.isEmpty());

        // "Retry" reads it: the store holds the module's list and adding opens with a free id.
        module.refuseRead = false;
        auto* retry = screen->findChild<QAbstractButton*>(QStringLiteral("listRetry"));
        ASSERT_TRUE(retry);
        retry->click();
        ASSERT_TRUE(waitUntil([&] { return add->isEnabled(); }));
        EXPECT_EQ(stored(mid, kind.kind), before);
        add->click();
        ASSERT_FALSE(host.opened.isEmpty());
        const Json opened = host.opened.last().args.extra[groups ? "group" : "scene"];
        // Id 1 belongs to the module's kept item, so 2 is the first free one.
        EXPECT_EQ(opened["i"], 2);

        // The new item saved: the module, the store and the screen hold the same two items.
        if (groups) {
            GroupM item = GroupM::fromMap(opened);
            item.n = QStringLiteral("New");
            // A fresh view model is needed: vm was taken before the list was read and still holds
            // none, which is the state refused above.
            ASSERT_TRUE(runTask(Handlers::group_upsert(vmOf(mid), item), 10s));
        } else {
            ASSERT_TRUE(runTask(Handlers::scene_upsert(vmOf(mid), SceneM::fromMap(opened)), 10s));
        }
        EXPECT_EQ(module.items.size(), 2u);
        // Compares fields and order, so the app's own update of the store must match what the
        // module made of the same request.
        EXPECT_EQ(stored(mid, kind.kind), moduleItems());
        if (groups) {
            auto* list = static_cast<GroupsV*>(screen);
            ASSERT_TRUE(waitUntil([&] { return list->rows().size() == 2; }));
            EXPECT_EQ(rowTitles(list->rows()), (QStringList{"Kept", "New"}));
        } else {
            auto* list = static_cast<ScenesV*>(screen);
            ASSERT_TRUE(waitUntil([&] { return list->tiles().size() == 2; }));
        }
        // Drops the notices of this pass, so the next one, which expects a single text, starts
        // with none.
        takeNotices();
    }
}

}  // namespace detail_groups_scenes_test
