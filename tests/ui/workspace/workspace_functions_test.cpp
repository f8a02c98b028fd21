// The workspace's pure decisions over tables of cases, and its preferences in real files read back by
// a fresh store.

#include "wids/w_toggle.h"
#include "fake_clock.h"
#include "platform/preference_container.h"
#include "platform/preference_store.h"
#include "platform/registry.h"
#include "print_qstring.h"
#include "run_task.h"
#include "test_world.h"
#include "wait_until.h"
#include "views/workspace/device_workspace_switch_tile.h"
#include "views/workspace/workspace_prefs.h"
#include "views/workspace/workspace_state.h"

#include <gtest/gtest.h>

#include <QCheckBox>

#include <nlohmann/json.hpp>

namespace detail_workspace_functions_test {

using namespace std::chrono_literals;

const QString kAll = HomeLocationScope::all;
const QString kUnassigned = HomeLocationScope::unassigned;

// Two locations: "barn" holds A and B, "shed" holds C; D is in none.
HomeLocationsPrefs twoLocations() {
    HomeLocationsPrefs prefs;
    // The calls in this function hand back the changed preferences, so each result is assigned to
    // prefs again before the next step builds on it.
    prefs = prefs.upsertLocation(HomeLocation(QStringLiteral("barn"), QStringLiteral("Barn"), 0, 1, 1), 1);
    prefs = prefs.upsertLocation(HomeLocation(QStringLiteral("shed"), QStringLiteral("Shed"), 1, 2, 2), 2);
    prefs = prefs.setModuleLocationIds(QStringLiteral("A"), {QStringLiteral("barn")});
    prefs = prefs.setModuleLocationIds(QStringLiteral("B"), {QStringLiteral("barn")});
    prefs = prefs.setModuleLocationIds(QStringLiteral("C"), {QStringLiteral("shed")});
    return prefs.normalized();
}

// Turns the variant into one short text, so a table row can state its whole expectation and a
// failure prints readable values. Module B in the scope of all locations reads "device:B@all". The
// final std::get throws if a new alternative is added to WorkspaceRoot without a branch here.
std::string describe(const WorkspaceRoot& root) {
    if (std::holds_alternative<WorkspaceSetup>(root)) return "setup";
    if (const auto* empty = std::get_if<WorkspaceLocationEmpty>(&root)) return "empty:" + empty->scopeId.toStdString();
    const auto& device = std::get<WorkspaceDevice>(root);
    return "device:" + device.mid.toStdString() + "@" + device.scopeId.toStdString();
}

TEST(WorkspaceFunctions, ResolutionAndUpdateKeepTheUsersPlace) {
    const QStringList abc{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    const QStringList ac{QStringLiteral("A"), QStringLiteral("C")};
    const QStringList ab{QStringLiteral("A"), QStringLiteral("B")};
    const std::optional<QString> none;
    // The fields follow the argument order of updateWorkspaceRoot(): what is usable, then the
    // earlier selection with its scope and order, then the remembered module, and last the scope
    // and order now in force. The rows are filled by position, so reordering fields changes their
    // meaning.
    struct Case {
        const char* what;
        QStringList usable;
        std::optional<QString> selected, previousScope;
        QStringList previousOrder;
        std::optional<QString> remembered;
        QString scope;
        QStringList order;
        std::string expected;
    };
    const QString a = QStringLiteral("A"), b = QStringLiteral("B"), c = QStringLiteral("C");
    // The rows go from the strongest rule to the weakest: no usable module, an empty scope, a
    // selection that still stands, its successor, the remembered module, the first in order. When
    // B leaves A, B, C, the old order gives C as the next survivor. When C leaves, nothing follows
    // it, so B is taken. Z was in neither order and has no successor, so the remembered B is used.
    const QList<Case> cases{
        {"no usable module, even with selection and memory", {}, b, kAll, abc, c, kAll, {}, "setup"},
        {"empty scope", abc, b, kAll, abc, none, QStringLiteral("shed"), {}, "empty:shed"},
        {"the selection stays", abc, b, kAll, abc, c, kAll, abc, "device:B@all"},
        {"removed from the middle: the next one", abc, b, kAll, abc, none, kAll, ac, "device:C@all"},
        {"removed from the end: the one before", abc, c, kAll, abc, none, kAll, ab, "device:B@all"},
        {"scope change with a remembered module", abc, a, kAll, abc, c, QStringLiteral("shed"), {c}, "device:C@shed"},
        {"scope change without memory: the first", abc, a, kAll, abc, none, QStringLiteral("barn"), ab, "device:A@barn"},
        {"scope change, remembered module gone", abc, a, kAll, abc, c, QStringLiteral("barn"), ab, "device:A@barn"},
        {"a selection in neither order fails, memory wins", abc, QStringLiteral("Z"), kAll, abc, b, kAll, abc, "device:B@all"},
        {"nothing selected or remembered: the first", abc, none, none, {}, none, kAll, abc, "device:A@all"},
    };
    for (const Case& t : cases) {
        EXPECT_EQ(describe(updateWorkspaceRoot(t.usable, t.selected, t.previousScope, t.previousOrder, t.remembered, t.scope, t.order)), t.expected) << t.what;
    }
    // Calls the resolver directly: even with a selected module, a remembered one and an order that
    // contains it, no usable module means setup.
    EXPECT_EQ(describe(resolveWorkspaceRoot({}, a, a, kAll, {a})), "setup");
}

TEST(WorkspaceFunctions, SuccessorAndNeighboursStopAtTheEnds) {
    const QStringList abcd{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")};
    // B and C are both gone. The search moves forward from B in the old order, skips C and stops
    // at D, although A is nearer.
    EXPECT_EQ(workspaceSuccessor(abcd, QStringLiteral("B"), {QStringLiteral("A"), QStringLiteral("D")}), QStringLiteral("D"));
    // Nothing follows D in the old order, so the search turns back, skips the missing C and finds
    // B.
    EXPECT_EQ(workspaceSuccessor(abcd, QStringLiteral("D"), {QStringLiteral("A"), QStringLiteral("B")}), QStringLiteral("B"));
    // X has no place in the old order, so there is no position to search from, and the result
    // comes from the new order. With an empty new order, as in the next check, there is no result.
    EXPECT_EQ(workspaceSuccessor(abcd, QStringLiteral("X"), {QStringLiteral("C")}), QStringLiteral("C"));
    EXPECT_EQ(workspaceSuccessor(abcd, QStringLiteral("B"), {}), std::nullopt);
    // Moving past either end gives no neighbour; the order does not wrap round from A to D or from
    // D to A.
    EXPECT_EQ(workspaceNeighbour(abcd, QStringLiteral("A"), -1), std::nullopt);
    EXPECT_EQ(workspaceNeighbour(abcd, QStringLiteral("D"), +1), std::nullopt);
    EXPECT_EQ(workspaceNeighbour(abcd, QStringLiteral("A"), +1), QStringLiteral("B"));
    EXPECT_EQ(workspaceNeighbour(abcd, QStringLiteral("D"), -1), QStringLiteral("C"));
    // An unknown module also has no neighbour, unlike workspaceSuccessor(), which falls back to
    // the new order.
    EXPECT_EQ(workspaceNeighbour(abcd, QStringLiteral("X"), +1), std::nullopt);
}

TEST(WorkspaceFunctions, ScopeOfAModule) {
    const HomeLocationsPrefs prefs = twoLocations();
    // The wanted scope is kept when it contains the module, as with A in "barn". C is not there,
    // so its own location "shed" is returned. The scope of all locations contains C and stays,
    // while D has no location and moves to the unassigned scope.
    EXPECT_EQ(workspaceScopeFor(prefs, QStringLiteral("C"), QStringLiteral("barn")), QStringLiteral("shed"));
    EXPECT_EQ(workspaceScopeFor(prefs, QStringLiteral("A"), QStringLiteral("barn")), QStringLiteral("barn"));
    EXPECT_EQ(workspaceScopeFor(prefs, QStringLiteral("C"), kAll), kAll);
    EXPECT_EQ(workspaceScopeFor(prefs, QStringLiteral("D"), QStringLiteral("barn")), kUnassigned);
    // Without a third argument the selected location of the preferences takes its place. "barn" is
    // selected and does not hold C, so the answer is "shed" again.
    EXPECT_EQ(workspaceScopeFor(prefs.withSelectedLocation(QStringLiteral("barn")), QStringLiteral("C")), QStringLiteral("shed"));
    EXPECT_EQ(workspaceScopeFor(HomeLocationsPrefs(), QStringLiteral("D"), QStringLiteral("barn")), QStringLiteral("barn")) << "no locations match every scope";
}

TEST(WorkspaceFunctions, FeaturesOfCurrentAndLegacyModules) {
    using F = WorkspaceFeature;
    struct Case {
        int api;
        bool acs, outputs, sensors, iftt, scenes, sched;
        QList<F> expected;
    };
    // With api 0 the list is the same three features whatever the flags say. With api 1 the flags
    // decide: only the row with all of them set gets the full five, while history remains in the
    // other two. Lists are compared in order, so the sequence of features is checked as well.
    const QList<Case> cases{
        {0, true, true, true, true, true, true, {F::schedules, F::rules, F::history}},
        {0, false, false, false, false, false, false, {F::schedules, F::rules, F::history}},
        {1, true, true, true, true, true, true, {F::schedules, F::rules, F::scenes, F::controllers, F::history}},
        {1, true, false, true, false, false, false, {F::history}},
        {1, true, true, false, false, true, false, {F::scenes, F::history}},
    };
    for (const Case& t : cases)
        EXPECT_EQ(workspaceFeatures(t.api, t.acs, t.outputs, t.sensors, t.iftt, t.scenes, t.sched), t.expected) << t.api;
}

TEST(WorkspaceFunctions, LabelsFallBackToTheTypeWithTheIdsEnd) {
    // A real name is used without its surrounding blanks. In the next check the name is just the
    // module's own id behind the "ivra-" prefix in another case, so it counts as no name and the
    // type is shown.
    EXPECT_EQ(workspaceTypeLabel(QStringLiteral("ivra-AB12"), QStringLiteral(" Pump box "), QStringLiteral("TZ5")), QStringLiteral("Pump box"));
    EXPECT_EQ(workspaceTypeLabel(QStringLiteral("AB12"), QStringLiteral("IVRA-ab12"), QStringLiteral("TZ5")), QStringLiteral("TZ5"));
    EXPECT_EQ(workspaceTypeLabel(QStringLiteral("AB12"), std::nullopt, QStringLiteral("TZ5")), QStringLiteral("TZ5"));
    const QString tz = QStringLiteral("TZ5");
    const QList<WorkspaceModuleRecord> records{
        {QStringLiteral("M0001"), QStringLiteral("  Garden "), true, tz},
        {QStringLiteral("M0002"), QStringLiteral(" ivra-m0002 "), false, tz},  // its own id: unnamed
        {QStringLiteral("M0003"), std::nullopt, true, tz},
        {QStringLiteral("M04"), QStringLiteral("  "), true, tz},
        {QStringLiteral("Q1"), std::nullopt, true, QStringLiteral("QD6M")},
        {QStringLiteral("Q2"), QStringLiteral("Tank"), true, QStringLiteral("QD6M")},
    };
    const QList<WorkspacePickerEntry> entries = workspaceLabelled(records);
    // This has to stop the test on a mismatch, because the following lines index six entries
    // directly.
    ASSERT_EQ(entries.size(), records.size());
    const QStringList labels{entries[0].label, entries[1].label, entries[2].label, entries[3].label, entries[4].label, entries[5].label};
    // Three unnamed modules share the type TZ5, so each gets the last four characters of its id:
    // M0002 becomes "TZ5 ·0002", while M04 is shorter and appears whole. Q1 is the one unnamed
    // QD6M and needs no suffix; the named Q2 of the same type does not count.
    EXPECT_EQ(labels, (QStringList{QStringLiteral("Garden"), QStringLiteral("TZ5 ·0002"), QStringLiteral("TZ5 ·0003"), QStringLiteral("TZ5 ·M04"),
                                   QStringLiteral("QD6M"), QStringLiteral("Tank")}));
    // Labelling also carries the reachable flag and the id over from the record in the same
    // position.
    EXPECT_FALSE(entries[1].reachable);
    EXPECT_EQ(entries[3].mid, QStringLiteral("M04"));
}

TEST(WorkspaceFunctions, SearchScopesAndTheFourSorts) {
    const HomeLocationsPrefs prefs = twoLocations();
    const QList<WorkspacePickerEntry> entries{
        {QStringLiteral("A"), QStringLiteral("pump"), QStringLiteral("TZ5"), false},
        {QStringLiteral("B"), QStringLiteral("Attic"), QStringLiteral("TZ5"), true},
        {QStringLiteral("C"), QStringLiteral("Boiler"), QStringLiteral("QD6M"), true},
        {QStringLiteral("D"), QStringLiteral("Annex"), QStringLiteral("RN3"), false},
    };
    // The query is trimmed and compared without regard to case, and it may match part of the type:
    // "qd6" is found in "QD6M". In the next check neither "Boiler" nor "QD6M" contains a "c", so
    // that match comes from the module id. A query of blanks matches as if there were no search.
    EXPECT_TRUE(workspaceEntryMatches(entries[2], QStringLiteral("  qd6 ")));
    EXPECT_TRUE(workspaceEntryMatches(entries[2], QStringLiteral("c")));
    EXPECT_TRUE(workspaceEntryMatches(entries[2], QStringLiteral("   ")));
    EXPECT_FALSE(workspaceEntryMatches(entries[2], QStringLiteral("pump")));

    // Scopes without one of the given modules are left out. A is in "barn" and D in no location,
    // so "shed" is missing and the unassigned scope is present; with C alone it is the other way
    // round.
    EXPECT_EQ(workspacePickerScopes(prefs, {QStringLiteral("A"), QStringLiteral("D")}), (QStringList{kAll, QStringLiteral("barn"), kUnassigned}));
    EXPECT_EQ(workspacePickerScopes(prefs, {QStringLiteral("C")}), (QStringList{kAll, QStringLiteral("shed")}));
    // Without locations there is nothing to choose between, so not even the scope of all locations
    // is offered.
    EXPECT_TRUE(workspacePickerScopes(HomeLocationsPrefs(), {QStringLiteral("A")}).isEmpty());

    const auto mids = [](const QList<WorkspacePickerEntry>& list) {
        QStringList out;
        for (const WorkspacePickerEntry& e : list) out.append(e.mid);
        return out;
    };
    // Newest first, as the store returns them: C was opened after A.
    const QStringList recents{QStringLiteral("C"), QStringLiteral("A")};
    struct Case {
        const char* what;
        QString query, scope;
        WorkspacePickerSort sort;
        QStringList expected;
    };
    // By name the labels run Annex, Attic, Boiler, pump, which gives D, B, C, A. By status the
    // reachable Attic and Boiler come first, then the unreachable Annex and pump, by name within
    // each part. By recent, C and A lead and D and B follow by name. The search for "boil" finds C
    // in "shed" although "barn" is the scope, while a query of blanks leaves the scope in force.
    const QList<Case> cases{
        {"location keeps the scope's order", {}, kAll, WorkspacePickerSort::location, {"A", "B", "C", "D"}},
        {"a scope lists its own", {}, QStringLiteral("barn"), WorkspacePickerSort::location, {"A", "B"}},
        {"name", {}, kAll, WorkspacePickerSort::name, {"D", "B", "C", "A"}},
        {"online first", {}, kAll, WorkspacePickerSort::status, {"B", "C", "D", "A"}},
        {"recent, then by name", {}, kAll, WorkspacePickerSort::recent, {"C", "A", "D", "B"}},
        {"a search ignores the scope", QStringLiteral("boil"), QStringLiteral("barn"), WorkspacePickerSort::location, {"C"}},
        {"blanks are no search", QStringLiteral("  "), QStringLiteral("shed"), WorkspacePickerSort::name, {"C"}},
    };
    for (const Case& t : cases) EXPECT_EQ(mids(workspacePickerList(entries, prefs, t.query, recents, t.scope, t.sort)), t.expected) << t.what;
}

TEST(WorkspaceFunctions, GroupFiltersSplitSensorsIntoValues) {
    const auto out = [](qint64 id) {
        ModuleDOut o;
        o.id = id;
        return o;
    };
    SensorVM1 climate;  // three values
    climate.id = 7;
    climate.name = QStringLiteral("Climate");
    climate.values = {SensorValue{}, SensorValue{}, SensorValue{}};
    // The number is set on the middle value alone, so the check on inTwo.values[1] also proves
    // that the filter picked the right index.
    climate.values[1].v = 21.5;
    SensorVM1 soil;
    soil.id = 8;
    soil.values = {SensorValue{}};
    // In these groups item(0, 1) refers to output 0, item(7, 3, 1) to the value at index 1 of
    // sensor 7, and item(8, 4) to sensor 8 as a whole. The third argument is left out when no
    // single value is meant.
    const auto item = [](qint64 i, qint64 t, std::optional<qint64> i2 = std::nullopt) {
        GroupItemM g;
        g.i = i;
        g.t = t;
        g.i2 = i2;
        return g;
    };
    GroupM two;  // output 0 and two of the three climate values
    two.i = 1;
    two.n = QStringLiteral("Two");
    two.items = {item(0, 1), item(7, 3, 0), item(7, 3, 1)};
    GroupM all;  // all three values one by one, and the soil sensor whole
    all.i = 2;
    all.n = QStringLiteral("All");
    all.items = {item(7, 3, 0), item(7, 3, 1), item(7, 3, 2), item(8, 4)};
    const QList<ModuleDOut> outputs{out(0), out(1)};
    const QList<SensorVM1> sensors{climate, soil};

    // With everything selected the groups play no part: both sensors come back whole although one
    // group lists two climate values singly.
    const WorkspaceControls everything = filterWorkspaceControls({two}, outputs, GroupAll{}, sensors);
    EXPECT_EQ(everything.outputs.size(), 2);
    EXPECT_EQ(everything.sensors.size(), 2);
    EXPECT_TRUE(everything.values.isEmpty());

    // Group 1 covers the climate values 0 and 1 but not 2. An incomplete sensor is returned as
    // separate values, each carrying its index, its number and the name of its sensor.
    const WorkspaceControls inTwo = filterWorkspaceControls({two, all}, outputs, GroupOne{1}, sensors);
    ASSERT_EQ(inTwo.outputs.size(), 1);
    EXPECT_EQ(inTwo.outputs[0].id, 0);
    EXPECT_TRUE(inTwo.sensors.isEmpty());
    ASSERT_EQ(inTwo.values.size(), 2) << "two of three values stay single";
    EXPECT_EQ(inTwo.values[1].index, 1);
    EXPECT_EQ(inTwo.values[1].value, 21.5);
    EXPECT_EQ(inTwo.values[1].name, QStringLiteral("Climate"));

    // The three separate items for indexes 0, 1 and 2 cover climate completely, so they are joined
    // into one sensor and the list of values stays empty. Soil is in the group as a whole and
    // makes the second sensor.
    const WorkspaceControls inAll = filterWorkspaceControls({two, all}, outputs, GroupOne{2}, sensors);
    EXPECT_TRUE(inAll.outputs.isEmpty());
    EXPECT_EQ(inAll.sensors.size(), 2) << "all three values make the whole sensor";
    EXPECT_TRUE(inAll.values.isEmpty());

    // This is the complement of group 1: output 1, the climate value at index 2 and the whole soil
    // sensor. A sensor that is partly grouped therefore appears in both views, with different
    // values.
    const WorkspaceControls ungrouped = filterWorkspaceControls({two}, outputs, GroupUngrouped{}, sensors);
    ASSERT_EQ(ungrouped.outputs.size(), 1);
    EXPECT_EQ(ungrouped.outputs[0].id, 1);
    ASSERT_EQ(ungrouped.values.size(), 1);
    EXPECT_EQ(ungrouped.values[0].index, 2);
    EXPECT_EQ(ungrouped.sensors.size(), 1);
    EXPECT_TRUE(hasUngroupedControls({two}, outputs, sensors));
    // Group 2 covers the values of both sensors and group 1 covers output 0. Output 1 is left out
    // of the argument on purpose, as it would be ungrouped.
    EXPECT_FALSE(hasUngroupedControls({two, all}, {out(0)}, sensors));
    // A group id that does not exist gives an empty result and not the full set of controls.
    EXPECT_TRUE(filterWorkspaceControls({two}, outputs, GroupOne{9}, sensors).isEmpty());
    // Equal selections must have equal hashes to work as keys in a QHash. Different selections are
    // compared with each other directly, since two different keys may share a hash.
    EXPECT_EQ(qHash(GroupSelection(GroupOne{3})), qHash(GroupSelection(GroupOne{3})));
    EXPECT_NE(GroupSelection(GroupOne{3}), GroupSelection(GroupOne{4}));
}

// ---- preferences in real files ----

class WorkspacePrefs : public testing::Test {
protected:
    void SetUp() override { reopen(); }
    // The installed store is reached through a static accessor, so it is removed here and does not
    // carry over into the next test.
    void TearDown() override { PreferenceStore::install(nullptr); }

    // A new store over the same folder: what the next start reads.
    void reopen() {
        // The old store is released first. The argument of the next line is built before install()
        // runs, so without this step two stores over the same folder would exist for a moment.
        PreferenceStore::install(nullptr);
        PreferenceStore::install(std::make_unique<PreferenceStore>(testFolder(QStringLiteral("prefs"))));
        // The container comes from the store just installed, so defaults_ is fetched again on each
        // reopen, and a pointer saved before it should not be used afterwards.
        defaults_ = runTask(PreferenceStore::I().open(PreferenceStore::kDefault), 2s);
    }
    PreferenceContainer* defaults_ = nullptr;
};

// The stored key means the classic home, the opposite of what _read() returns. With no key the
// workspace opens, and the text "true" is not a boolean, so it has the same effect. A real boolean
// true turns the workspace off. Reopening before each read makes the value come from the files.
TEST_F(WorkspacePrefs, FreshInstallAndATextTrueOpenTheWorkspace) {
    EXPECT_TRUE(DeviceWorkspaceSwitch::_read());
    runTask(defaults_->write(QStringLiteral("classic_home_v1"), Json("true")), 2s);
    reopen();
    EXPECT_TRUE(DeviceWorkspaceSwitch::_read());
    runTask(defaults_->write(QStringLiteral("classic_home_v1"), Json(true)), 2s);
    reopen();
    EXPECT_FALSE(DeviceWorkspaceSwitch::_read());
}

TEST_F(WorkspacePrefs, RecentsAreDeduplicatedNewestFirstAndCutAt8) {
    const WorkspaceSelectionStore store(QStringLiteral("u-1"));
    // Nine modules are remembered for a list of eight, so M1 drops out and M9 to M2 remain.
    for (int i = 1; i <= 9; ++i) runTask(store.remember(QStringLiteral("all"), QStringLiteral("M%1").arg(i)), 2s);
    // M5 is already in the list, so it moves to the front instead of appearing twice. The length
    // stays eight, which is why M2 is still the last entry.
    runTask(store.remember(QStringLiteral("barn"), QStringLiteral("M5")), 2s);
    reopen();
    const WorkspaceSelectionStore again(QStringLiteral("u-1"));
    EXPECT_EQ(again.recents(), (QStringList{"M5", "M9", "M8", "M7", "M6", "M4", "M3", "M2"}));
    // The recents are shared between scopes, but the remembered module is kept per scope: M5 under
    // "barn" leaves M9 in place under "all".
    EXPECT_EQ(again.rememberedFor(QStringLiteral("all")), QStringLiteral("M9"));
    EXPECT_EQ(again.rememberedFor(QStringLiteral("barn")), QStringLiteral("M5"));
    EXPECT_EQ(WorkspaceSelectionStore(QStringLiteral("u-2")).recents(), QStringList()) << "per user";
}

TEST_F(WorkspacePrefs, OnlyTextValuesAreKeptAndAnUnknownSortReadsLocation) {
    // Writes the stored form directly: an object from scope to module id, under a key that ends in
    // the user id. The number and the null are dropped on reading, so one entry of three remains,
    // and "barn" reads as if nothing had been remembered.
    runTask(defaults_->write(QStringLiteral("device_workspace_selection_v1.u-1"), Json{{"all", "M1"}, {"barn", 7}, {"shed", nullptr}}), 2s);
    // The number in the middle is skipped, and the texts on both sides of it keep their order.
    runTask(defaults_->write(QStringLiteral("device_workspace_recent_v1.u-1"), Json::array({"M1", 3, "M2"})), 2s);
    // "type" is not one of the known sort names, so reading falls back to location and does not
    // fail.
    runTask(defaults_->write(QStringLiteral("device_workspace_picker_sort_v1"), Json("type")), 2s);
    reopen();
    const WorkspaceSelectionStore store(QStringLiteral("u-1"));
    EXPECT_EQ(store._read().size(), 1);
    EXPECT_EQ(store.rememberedFor(QStringLiteral("barn")), std::nullopt);
    EXPECT_EQ(store.recents(), (QStringList{"M1", "M2"}));
    EXPECT_EQ(WorkspacePickerSortPref::read(), WorkspacePickerSort::location);
    runTask(WorkspacePickerSortPref::write(WorkspacePickerSort::status), 2s);
    reopen();
    EXPECT_EQ(WorkspacePickerSortPref::read(), WorkspacePickerSort::status);
    // The sort is stored by name and not as a number, so renaming a stored value would make
    // existing preferences fall back to location.
    EXPECT_EQ(defaults_->read(QStringLiteral("device_workspace_picker_sort_v1")), Json("status"));
}

TEST_F(WorkspacePrefs, WithoutAUserNothingIsReadOrWritten) {
    // No user and a user with an empty id are handled alike: there is no key, remember() still
    // completes, and the recents are empty.
    for (const std::optional<QString>& user : {std::optional<QString>(), std::optional<QString>(QString())}) {
        const WorkspaceSelectionStore store(user);
        EXPECT_EQ(store._key(), std::nullopt);
        runTask(store.remember(QStringLiteral("all"), QStringLiteral("M1")), 2s);
        EXPECT_TRUE(store.recents().isEmpty());
    }
    // Looking through the keys for the common prefix also finds an entry written under a key with
    // a blank user part, which reading the recents would not reveal.
    for (const QString& key : defaults_->keys()) EXPECT_FALSE(key.startsWith(QStringLiteral("device_workspace_"))) << key.toStdString();
}

}  // namespace detail_workspace_functions_test

namespace detail_workspace_functions_test {

// The settings switch shows the classic home as on and follows the switch both ways.
TEST_F(WorkspacePrefs, TheSettingsSwitchFollowsTheWorkspaceSwitch) {
    // The switch is reached through a shared instance, so its state is set here and not taken from
    // whatever ran before.
    runTask(DeviceWorkspaceSwitch::I().set(true), 2s);
    DeviceWorkspaceSwitchTile tile;
    EXPECT_FALSE(tile.toggle()->isChecked());
    // Checking the box turns the classic home on and so the workspace off. The switch changes at
    // once, but this path gives the test no task to wait for, so the stored value is polled on the
    // next lines.
    tile.toggle()->setChecked(true);
    EXPECT_FALSE(DeviceWorkspaceSwitch::I().enabled());
    EXPECT_TRUE(waitUntil([this] { return defaults_->read(QStringLiteral("classic_home_v1")) == Json(true); }));
    // In this direction the task is awaited, so the stored value can be read straight away. The
    // tile was not touched, so its box must have followed the switch.
    runTask(DeviceWorkspaceSwitch::I().set(true), 2s);
    EXPECT_FALSE(tile.toggle()->isChecked());
    EXPECT_EQ(defaults_->read(QStringLiteral("classic_home_v1")), Json(false));
}

}  // namespace detail_workspace_functions_test
