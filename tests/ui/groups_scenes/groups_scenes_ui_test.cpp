// The group and scene screens on widget state, without a module behind them: the id a new item
// takes, what the group editor offers and how it orders its members, what the scene editor shows and
// how its Save behaves, the scene list's empty state and tile menu.

#include "kept_notices.h"
#include "page_host.h"
#include "run_task.h"
#include "wait_until.h"

#include "dialogs/d_picker.h"
#include "platform/completion.h"
#include "services/home_modules.h"
#include "utils/app_notice.h"
#include "views/device_details/groups_scenes_routes.h"
#include "views/device_details/groups/editor_parts.h"
#include "views/device_details/groups/group_edit_v.h"
#include "views/device_details/groups/groups_v.h"
#include "views/device_details/scenes/scene_edit_v.h"
#include "views/device_details/scenes/scenes_v.h"
#include "views/home/components/scene_card.h"
#include "wids/app_icon_avatar.h"
#include "wids/app_button.h"
#include "wids/app_card.h"
#include "wids/c_scaffold.h"

#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace detail_groups_scenes_ui_test {

using namespace std::chrono_literals;

// A module with outputs 0 ("Pump"), 1 (hidden) and 2 (no name), inputs 0 ("Door") and 2, and one
// sensor with a temperature and a humidity value.
ModuleVM module() {
    ModuleVM vm;
    vm.mid = QStringLiteral("U-1");
    vm.type = ModuleType::TZ5;
    vm.schema = 1;
    vm.v = QStringLiteral("4.105+600");
    const auto out = [](qint64 id, std::optional<QString> name, std::optional<qint64> hidden) {
        ModuleDOut o;
        o.id = id;
        o.name = std::move(name);
        o.hidden = hidden;
        return o;
    };
    // Output 2 has no name so that the tests can see the fallback label, which counts from one: id
    // 2 reads "Output 3".
    vm.douts = QList<ModuleDOut>{out(0, QStringLiteral("Pump"), std::nullopt), out(1, QStringLiteral("Secret"), 1), out(2, std::nullopt, std::nullopt)};
    ModuleDIn door;
    door.id = 0;
    door.name = QStringLiteral("Door");
    ModuleDIn other;
    other.id = 2;
    vm.dins = {door, other};
    SensorVM1 climate;
    climate.id = 4;
    climate.name = QStringLiteral("Climate");
    SensorValue t;
    t.t = SensorType_t(SensorType_t::Temperature);
    SensorValue h;
    h.t = SensorType_t(SensorType_t::Humidity);
    // The order matters: a group member refers to a value by its position here, 0 for temperature
    // and 1 for humidity.
    climate.values = {t, h};
    vm.sensors_v1 = QList<SensorVM1>{climate};
    return vm;
}

// `index` is only needed for a sensor member, where it picks one of the sensor's values; for
// outputs and inputs it stays unset.
GroupItemM member(qint64 id, qint64 kind, std::optional<qint64> index = std::nullopt) {
    GroupItemM item;
    item.i = id;
    item.t = kind;
    item.i2 = index;
    return item;
}

// Flattens each offer to "label" or "label/detail", such as "Temperature/Climate", so that one
// list comparison checks texts, order and count together.
QStringList labels(const QList<GroupEditV::Offer>& offers) {
    QStringList out;
    for (const GroupEditV::Offer& offer : offers) out.append(offer.detail.isEmpty() ? offer.label : offer.label + QLatin1Char('/') + offer.detail);
    return out;
}

// Collects the notices the screens raise so that tests can compare their texts. The messenger, the
// duplicate guard and the module list are shared by the whole process, so each test has to leave
// them as it would want to find them.
class GroupsScenesUi : public testing::Test {
protected:
    void SetUp() override {
        // Without this, a notice already raised by an earlier test could be held back as a
        // duplicate and be missing from texts().
        AppNotice::resetDuplicateGuard();
        AppNotice::messengerKey().install(&notices_);
    }
    void TearDown() override {
        HomeModules::setModules({});
        // `notices_` is destroyed right after TearDown, so the messenger key must let go of it
        // here or it would keep a dangling pointer.
        AppNotice::messengerKey().install(nullptr);
        AppNotice::resetDuplicateGuard();
    }
    KeptNotices notices_;
};

// ---- ids ----

TEST_F(GroupsScenesUi, ANewItemTakesTheFirstFreeIdAndIsRefusedWhenAllAreTaken) {
    struct Case {
        QList<qint64> used;
        std::optional<qint64> id;
    };
    QList<qint64> to99, to100;
    // Puts 1 to 99 into `to99` and only 100 into `to100`; the next line joins them, so `to100`
    // ends up with all of 1 to 100.
    for (qint64 i = 1; i <= 100; ++i) (i < 100 ? to99 : to100).append(i);
    to100 = to99 + to100;
    // The lowest gap counts, not the highest id plus one: {2, 100} gives 1 and {1, 2, 4} gives 3.
    // With 1 to 99 taken the last id, 100, is still given; with 100 taken as well there is none.
    for (const Case& c : {Case{{1, 2, 4}, 3}, Case{{}, 1}, Case{{1, 3}, 2}, Case{{2, 100}, 1}, Case{to99, 100}, Case{to100, std::nullopt}})
        EXPECT_EQ(GroupsScenes::firstFreeId(c.used), c.id) << c.used.size();

    ModuleVM vm = module();
    EXPECT_EQ(GroupsV::_first_available_group_id(vm), 1);  // no groups list at all
    QList<GroupM> groups;
    QList<SceneM> scenes;
    // Both lists are filled with ids 1 to 100, so neither screen has an id left for a new item.
    for (qint64 id : to100) {
        GroupM g;
        g.i = id;
        g.n = QStringLiteral("G");
        groups.append(g);
        SceneM s;
        s.i = id;
        scenes.append(s);
    }
    vm.groups = groups;
    vm.scenes = scenes;
    PageHost host(800, 600);
    auto* groupsList = host.hold(new GroupsV(vm));
    groupsList->addButton()->click();
    auto* scenesList = host.hold(new ScenesV(vm));
    scenesList->addButton()->click();
    // Neither click may open an editor: the refusal comes before navigation, and the notice is all
    // the user gets.
    EXPECT_TRUE(host.opened.isEmpty());
    EXPECT_EQ(notices_.texts(), (QStringList{QStringLiteral("This module already has 100 groups; delete one to add another."),
                                             QStringLiteral("This module already has 100 scenes; delete one to add another.")}));
}

// ---- the group editor ----

TEST_F(GroupsScenesUi, TheGroupEditorOffersWhatTheGroupDoesNotHold) {
    GroupM group;
    group.i = 1;
    group.n = QStringLiteral("G");
    group.items = {member(0, GroupItemM::output)};
    PageHost host(800, 600);
    auto* editor = host.hold(new GroupEditV(group, module(), [](GroupM) -> Task<bool> { co_return false; }));
    // A hidden output never, the held one not again; an input with the held output's id still.
    EXPECT_EQ(labels(editor->offeredOutputs()), QStringList{QStringLiteral("Output 3")});
    EXPECT_EQ(labels(editor->offeredInputs()), (QStringList{QStringLiteral("Door"), QStringLiteral("Input 3")}));
    EXPECT_EQ(labels(editor->offeredSensors()), (QStringList{QStringLiteral("Temperature/Climate"), QStringLiteral("Humidity/Climate")}));

    // The task stays suspended while its pickers are open, so it is detached and the test plays
    // the user. Running it to its end here would wait for a click that never comes.
    detach(editor->_on_add(), "test");
    PickerDialog* kinds = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (kinds = host.dialog<PickerDialog>()) != nullptr; }));
    ASSERT_EQ(kinds->rows().size(), 3);
    kinds->rows()[2]->click();  // Sensor
    PickerDialog* values = nullptr;
    // The first picker may still be found for a moment after its row is clicked, so the wait asks
    // for a different dialog.
    ASSERT_TRUE(waitUntil([&] { return (values = host.dialog<PickerDialog>()) != nullptr && values != kinds; }));
    ASSERT_EQ(values->rows().size(), 2);
    values->rows()[0]->click();
    ASSERT_TRUE(waitUntil([&] { return editor->group().items.size() == 2; }));
    // Here `i` is the sensor's id 4, `t` the sensor kind 3, and `i2` the position of the
    // temperature among the sensor's values.
    EXPECT_EQ(printJson(editor->group().items[1].toMap()), R"({"i":4,"t":3,"i2":0})");
    // Held sensors are compared value by value: taking the temperature leaves the humidity of the
    // same sensor on offer.
    EXPECT_EQ(labels(editor->offeredSensors()), QStringList{QStringLiteral("Humidity/Climate")});
}

TEST_F(GroupsScenesUi, MembersMoveByDragAndKeysAndAllCanGo) {
    GroupM group;
    group.i = 2;
    group.n = QStringLiteral("G");
    group.items = {member(0, GroupItemM::output), member(2, GroupItemM::output), member(0, GroupItemM::input)};
    const GroupM original = group;
    auto sent = std::make_shared<QList<GroupM>>();
    PageHost host(800, 600);
    auto* editor = host.hold(new GroupEditV(group, module(), [sent](GroupM g) -> Task<bool> {
        sent->append(g);
        co_return false;
    }));
    // Writes each member as kind:id, so the starting order reads "1:0 1:2 2:0". The kind is needed
    // because output 0 and input 0 share an id.
    const auto order = [&] {
        QStringList ids;
        for (const GroupItemM& item : editor->group().items) ids.append(QStringLiteral("%1:%2").arg(item.t).arg(*item.i));
        return ids.join(QLatin1Char(' '));
    };
    // The second argument is the index the member ends up at: output 0 goes from first to last,
    // giving "1:2 2:0 1:0".
    editor->moveMember(0, 2);
    EXPECT_EQ(order(), QStringLiteral("1:2 2:0 1:0"));
    settle(20ms);
    QWidget* last = editor->memberTiles().at(2);
    // The focus follows the moved member to its new place, so that someone using the keyboard can
    // press again and keep moving the same one.
    EXPECT_TRUE(last->hasFocus());
    // Ctrl+Up swaps the focused member with the one above it: "1:2 2:0 1:0" becomes "1:2 1:0 2:0".
    QTest::keyClick(last, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(order(), QStringLiteral("1:2 1:0 2:0"));
    // The tiles are fetched again after every move instead of keeping pointers, since a tile seen
    // before the move need not be the one at that index now.
    settle(20ms);
    QTest::keyClick(editor->memberTiles().at(0), Qt::Key_Up, Qt::ControlModifier);  // already first
    // The Up before this must have changed nothing, so Down swaps the first two of "1:2 1:0 2:0"
    // and gives "1:0 1:2 2:0". Had Up wrapped round, the final order would differ.
    QTest::keyClick(editor->memberTiles().at(0), Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(order(), QStringLiteral("1:0 1:2 2:0"));

    // Removes the first tile until none is left, reading the list anew each round; the pause lets
    // the editor catch up with the removal before the next look.
    while (!editor->memberTiles().isEmpty()) {
        editor->memberTiles().first()->findChild<QToolButton*>(QStringLiteral("groupMemberRemove"))->click();
        settle(10ms);
    }
    runTask(editor->save(), 5s);
    ASSERT_EQ(sent->size(), 1);
    // A group without members can be saved, and its items are sent as an empty array, not left
    // out.
    EXPECT_EQ(printJson(sent->first().toMap()), R"({"i":2,"n":"G","items":[]})");
    // The group it was opened with is as it was.
    EXPECT_EQ(printJson(original.toMap()), printJson(group.toMap()));
}

TEST_F(GroupsScenesUi, RenamingAGroupAndTheEmptyNameCheck) {
    GroupM group;
    group.i = 1;
    group.n = QStringLiteral("Garden");
    auto calls = std::make_shared<int>(0);
    PageHost host(800, 600);
    auto* editor = host.hold(new GroupEditV(group, module(), [calls](GroupM) -> Task<bool> {
        ++*calls;
        co_return false;
    }));
    detach(editor->_on_group_name_change(), "test");
    ItemNameDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = host.dialog<ItemNameDialog>()) != nullptr; }));
    dialog->field()->setText(QStringLiteral("Other"));
    dialog->findChild<AppButton*>(QStringLiteral("dialogCancel"))->click();
    // Gives the cancelled dialog time to go, so that the next wait does not pick it up as the
    // newly opened one.
    settle(30ms);
    EXPECT_EQ(editor->group().n, QStringLiteral("Garden"));
    detach(editor->_on_group_name_change(), "test");
    ASSERT_TRUE(waitUntil([&] { return (dialog = host.dialog<ItemNameDialog>()) != nullptr; }));
    dialog->field()->clear();
    dialog->saveButton()->click();
    // The dialog itself takes the empty name; it is the editor's save that refuses it.
    ASSERT_TRUE(waitUntil([&] { return editor->group().n.isEmpty(); }));
    runTask(editor->save(), 5s);
    // The check comes before the callback, so nothing is sent for a group without a name and the
    // reason appears in the editor instead.
    EXPECT_EQ(*calls, 0);
    QLabel* error = editor->findChild<QLabel*>(QStringLiteral("groupError"));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->text(), QStringLiteral("Group name cannot be empty"));
    EXPECT_TRUE(error->font().underline());
}

// ---- the scene editor ----

TEST_F(GroupsScenesUi, TheSceneEditorStepsAndItsBusySave) {
    // The scene has no name, one step on the hidden output 1 and one on output 9, which module()
    // does not have.
    SceneM scene = SceneM::fromMap(parseJson(R"({"i":4,"o":[{"i":0,"v":1},{"i":1,"v":0},{"i":2,"v":1},{"i":9,"v":1}]})"));
    // Save stays pending until the test fulfils this, which keeps the busy state open for as long
    // as the checks need it.
    auto answer = std::make_shared<Completion<bool>>();
    auto calls = std::make_shared<int>(0);
    PageHost host(800, 700);
    auto* editor = host.hold(new SceneEditV(scene, module(), [answer, calls](SceneM) -> Task<bool> {
        ++*calls;
        co_return co_await Completion<bool>::wait(answer);
    }));
    // With no name set, the title falls back to this text even though the scene already has an id
    // and steps.
    EXPECT_EQ(editor->scaffold()->appBar()->title(), QStringLiteral("New Scene"));
    // The hidden output 1 shows its step; output 9 is gone and shows none.
    QStringList shown;
    for (EditorRow* row : editor->stepRows()) shown.append(row->title() + QLatin1Char('|') + row->subtitle());
    EXPECT_EQ(shown, (QStringList{"Pump|On", "Secret|Off", "Output 3|On"}));
    // Every visible output has a step: nothing more to add. No IR or RF transmit: only "Add Output".
    ASSERT_EQ(editor->addRows().size(), 1);
    // With nothing to offer, the method ends with a notice and opens no picker, so it can be run
    // to its end here.
    runTask(editor->_onAddOutput(), 5s);
    EXPECT_EQ(notices_.texts(), QStringList{QStringLiteral("No more outputs available")});

    // A name of blanks is taken; an empty one keeps the name.
    detach(editor->_onSceneNameChange(), "test");
    ItemNameDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = host.dialog<ItemNameDialog>()) != nullptr; }));
    EXPECT_EQ(dialog->field()->placeholderText(), QStringLiteral("Enter scene name"));
    dialog->field()->setText(QStringLiteral("  "));
    dialog->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return editor->scene().n == QLatin1String("  "); }));
    detach(editor->_onSceneNameChange(), "test");
    ASSERT_TRUE(waitUntil([&] { return (dialog = host.dialog<ItemNameDialog>()) != nullptr && dialog->field()->text() == QLatin1String("  "); }));
    dialog->field()->clear();
    dialog->saveButton()->click();
    // The name is expected to stay the same, so there is no change to wait for, only time for a
    // wrong one to appear. The group editor differs: there an emptied name is taken and refused at
    // save.
    settle(30ms);
    EXPECT_EQ(editor->scene().n, QStringLiteral("  "));

    // Save is disabled with a spinner until the answer; a refusal leaves the editor as it was.
    editor->saveAction()->button()->click();
    // Checked straight after the click: the busy state must be set before control returns to the
    // event loop, or a quick second click would send the scene twice.
    EXPECT_TRUE(editor->isSaving());
    EXPECT_FALSE(editor->saveAction()->button()->isEnabled());
    editor->saveAction()->button()->click();
    // A disabled button ignores click(), so save() is also called directly to show that the method
    // itself turns away a second run. The count of 1 below covers both attempts.
    detach(editor->save(), "test");
    answer->succeed(false);
    ASSERT_TRUE(waitUntil([&] { return !editor->isSaving(); }));
    EXPECT_EQ(*calls, 1);
    EXPECT_TRUE(editor->saveAction()->button()->isEnabled());
    EXPECT_EQ(editor->scene().o.size(), 4);  // the step on the vanished output is kept
}

TEST_F(GroupsScenesUi, CodeRowsFollowTheModulesGates) {
    ModuleVM vm = module();
    // The flags are the same for both versions, so the difference in rows comes from the version
    // alone.
    vm.config_flags = ConfigFlags(4096 | 0x100000);
    PageHost host(800, 600);
    QStringList rows;
    // Two neighbouring builds on either side of the limit: +482 offers only "Add Output", while
    // +483 adds the IR and RF rows.
    for (const char* version : {"4.105+482", "4.105+483"}) {
        vm.v = QString::fromLatin1(version);
        auto* editor = host.hold(new SceneEditV(SceneM::fromMap(parseJson(R"({"i":1,"o":[{"i":3,"t":14}]})")), vm, [](SceneM) -> Task<bool> { co_return false; }));
        QStringList titles;
        for (EditorRow* row : editor->addRows()) titles.append(row->title());
        rows.append(titles.join(QLatin1Char(',')));
        // A step already there shows whatever the gates say; its code is no longer stored.
        ASSERT_EQ(editor->stepRows().size(), 1);
        // module() stores no codes, so the step has no name to show and falls back to its id,
        // "#3".
        EXPECT_EQ(editor->stepRows().first()->title(), QStringLiteral("#3"));
        // Removes this editor from the host before the next one is added, so the two versions
        // never share the page.
        delete editor;
    }
    EXPECT_EQ(rows, (QStringList{"Add Output", "Add Output,Send IR code,Send RF code"}));
}

// ---- the scene list ----

TEST_F(GroupsScenesUi, TheSceneListsEmptyStateAndTileMenu) {
    ModuleVM vm = module();
    vm.scenes = QList<SceneM>{};  // read from the module, and empty
    PageHost host(800, 600);
    auto* list = host.hold(new ScenesV(vm));
    ASSERT_TRUE(list->emptyState());
    EXPECT_TRUE(list->tiles().isEmpty());
    list->emptyState()->findChild<AppButton*>(QStringLiteral("scenesCreateFirst"))->click();
    ASSERT_EQ(host.openedNames(), QStringList{QStringLiteral("SceneEditV")});
    // The new scene travels in the route arguments with the first free id, 1. It has no "n" key
    // because no name was given yet, and its list of steps is empty.
    EXPECT_EQ(printJson(SceneEditArgs::fromRoute(host.opened.first().args).value().scene.toMap()), R"({"i":1,"e":null,"o":[]})");

    vm.scenes = QList<SceneM>{SceneM::fromMap(parseJson(R"({"i":1,"n":"Night","e":1,"o":[]})"))};
    HomeModules::setModules({vm});
    auto* filled = host.hold(new ScenesV(module()));  // the app-wide list's entry wins
    // module() on its own has no scenes, so the single tile can only come from the entry set in
    // HomeModules, which has the same mid.
    ASSERT_EQ(filled->tiles().size(), 1);
    AppCard* card = filled->tiles().first()->card();
    // A keyboard request has no pointer position of its own, so the centre of the card is given,
    // in both card and screen coordinates.
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, card->rect().center(), card->mapToGlobal(card->rect().center()));
    QApplication::sendEvent(card, &menuKey);
    QMenu* menu = nullptr;
    // The menu may appear only after the event loop has run, and it may exist before it is shown,
    // so the wait asks for both.
    ASSERT_TRUE(waitUntil([&] { return (menu = host.findChild<QMenu*>(QStringLiteral("popupMenu"))) && menu->isVisible(); }));
    QStringList entries;
    for (QAction* action : menu->actions()) entries.append(action->text());
    EXPECT_EQ(entries, (QStringList{"Settings", "Delete"}));
    menu->actions().first()->trigger();
    // Triggering an action from code does not close the popup as a real click would, so it is
    // hidden by hand.
    menu->hide();
    // The first opening was the "create" button above, so the second is Settings, which hands over
    // the existing scene with its name and id unchanged.
    ASSERT_TRUE(waitUntil([&] { return host.opened.size() == 2; }));
    EXPECT_EQ(printJson(SceneEditArgs::fromRoute(host.opened.last().args).value().scene.toMap()), R"({"i":1,"n":"Night","e":1,"o":[]})");
}

// At 1280x720 the scene tiles stand two in a row and keep the height a scene tile has anywhere else,
// however wide the page; the avatar shows the scene glyph alone (no question mark under it).
TEST_F(GroupsScenesUi, At1280x720SceneTilesKeepTheirHeightAndTheirGlyph) {
    ModuleVM vm = module();
    QList<SceneM> scenes;
    // arg() replaces every %1 in the text, so the same number serves as id and in the name: 1
    // gives "Scene 1".
    for (int i = 1; i <= 3; ++i) scenes.append(SceneM::fromMap(parseJson(QStringLiteral(R"({"i":%1,"n":"Scene %1","e":1,"o":[]})").arg(i).toUtf8())));
    vm.scenes = scenes;
    HomeModules::setModules({vm});
    PageHost host(1280, 720);
    auto* list = host.hold(new ScenesV(vm));
    settle(50ms);
    ASSERT_EQ(list->tiles().size(), 3);
    for (WSceneCard* tile : list->tiles()) {
        EXPECT_GE(tile->height(), WSceneCard::kMinHeight);
        EXPECT_LE(tile->height(), WSceneCard::kMaxHeight);
        // At this width a tile that scaled its height with its width would become too tall; being
        // more than twice as wide as high shows that only the width grew.
        EXPECT_GT(tile->width(), 2 * tile->height());
    }
    // An equal y puts the first two side by side; the check says nothing about the third tile.
    EXPECT_EQ(list->tiles()[0]->y(), list->tiles()[1]->y()) << "two in a row";
    // An avatar without an icon is the circle alone, not the question mark drawn for a missing icon.
    AppIconAvatar bare(QString(), SchemeTone::primary, false, true, true);
    // The two avatars differ only in the icon name, so different pictures mean the empty name did
    // not fall back to the question mark.
    AppIconAvatar help(QStringLiteral("help"), SchemeTone::primary, false, true, true);
    EXPECT_NE(bare.grab().toImage(), help.grab().toImage());
}

}  // namespace detail_groups_scenes_ui_test
