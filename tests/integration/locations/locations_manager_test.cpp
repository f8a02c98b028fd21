/*
 * Drives the locations screen and its dialogs and sheets as a user would, and compares the stored
 * record with what the screen draws. A test usually seeds the store first and then opens the
 * manager, which draws the copy it loaded and catches up with the store when it saves. Saving runs
 * asynchronously, so the tests wait for the stored record to change before they read cards, counts
 * or assignments. Some tests also watch the sync-pending flag, which tells whether a change has to
 * reach the cloud, and one runs the sync service against the fake cloud. Time moves only when a
 * test advances the fake clock.
 */
#include "locations_world.h"

#include "dialogs/app_dialog.h"
#include "services/home_locations_sync_service.h"
#include "services/home_module_list_service.h"
#include "views/locations/home_location_assignment.h"
#include "views/locations/home_locations_shared.h"
#include "views/locations/home_locations_v.h"
#include "views/locations/location_modules_sheet.h"
#include "views/locations/reorderable_column.h"

#include <QDir>
#include <QFile>

namespace detail_locations_manager_test {

using namespace locations_world;
using Path = FakeCloudAccountServices;

// Adds the opening of the manager and lookups among its cards. A card is found by its object name,
// which is the id of its location.
class LocationsManager : public LocationsWorld {
protected:
    // Returns once loading has ended, so the cards can be read straight away. A timeout is
    // recorded as a failure, but the manager is still returned.
    HomeLocationsV* openManager() {
        auto* manager = show(new HomeLocationsV);
        EXPECT_TRUE(waitUntil([manager] { return !manager->loading(); }, 10s));
        return manager;
    }
    // Reads the names in the order the screen lists them, so the drawn order can be checked apart
    // from the stored one.
    static QStringList cardNames(HomeLocationsV* manager) {
        QStringList out;
        for (QWidget* card : manager->list()->items())
            out.append(card->findChild<QLabel*>(QStringLiteral("locationName"))->text());
        return out;
    }
    // Gives null when no card has this id. The tests look a card up again after a save instead of
    // keeping the pointer.
    QWidget* card(HomeLocationsV* manager, const QString& id) {
        for (QWidget* c : manager->list()->items())
            if (c->objectName() == id) return c;
        return nullptr;
    }
};

TEST_F(LocationsManager, CreatesRenamesAndDeletesLocationsAsTheUserTypesThem) {
    addThreeModules();
    HomeLocationsV* manager = openManager();
    EXPECT_TRUE(manager->findChild<QWidget*>(QStringLiteral("locationsEmpty")));
    EXPECT_TRUE(manager->addButton()->isEnabled());

    // Create: trimmed name, "loc-" and the milliseconds of the moment, appended last.
    const qint64 first = clock_.now().millis();
    click(manager, QStringLiteral("createLocation"));
    answerName(QStringLiteral("  Home  "));
    // Ids are built from the millisecond of creation. The fake clock stands still by itself, so
    // without this step both locations would get their id from the same millisecond.
    clock_.advance(5ms);
    manager->_addLocation();
    auto* dialog = waitCard<_LocationNameDialog>();
    ASSERT_TRUE(dialog);
    dialog->field()->setText(QStringLiteral("   "));
    dialog->_submit();
    EXPECT_FALSE(noDialog()) << "a blank name is refused and the dialog stays";
    // The refused dialog is still open, so this answers that same dialog and no second one is
    // needed.
    answerName(QStringLiteral("Office"));
    ASSERT_TRUE(waitUntil([&] { return stored().locations.size() == 2; }, 5s));
    const HomeLocationsPrefs created = stored();
    EXPECT_EQ(names(created), QStringList({"Home", "Office"}));
    EXPECT_EQ(created.orderedLocations()[0].id(), QStringLiteral("loc-%1").arg(first));
    EXPECT_EQ(created.orderedLocations()[1].id(), QStringLiteral("loc-%1").arg(first + 5));
    // Orders count from zero, so the second location gets 1.
    EXPECT_EQ(created.orderedLocations()[1].order(), 1);
    EXPECT_EQ(created.selectedLocationId, HomeLocationScope::all) << "creating selects nothing";
    EXPECT_EQ(cardNames(manager), QStringList({"Home", "Office"}));
    EXPECT_EQ(card(manager, created.orderedLocations()[0].id())->findChild<QLabel*>(QStringLiteral("locationCount"))->text(),
              QStringLiteral("No modules"));

    // Rename keeps the id, the order and the creation time.
    const HomeLocation office = created.orderedLocations()[1];
    // Moves time on so that the update time must differ from the creation time. Otherwise the
    // check of updatedAtMs below would pass even if the rename never touched it.
    clock_.advance(1s);
    manager->_renameLocation(office.id());
    auto* rename = waitCard<_LocationNameDialog>();
    ASSERT_TRUE(rename);
    EXPECT_EQ(rename->field()->text(), QStringLiteral("Office"));
    answerName(QStringLiteral("Workshop"));
    ASSERT_TRUE(waitUntil([&] { return names(stored()) == QStringList({"Home", "Workshop"}); }, 5s));
    const HomeLocation renamed = stored().orderedLocations()[1];
    EXPECT_EQ(renamed.id(), office.id());
    EXPECT_EQ(renamed.createdAtMs(), office.createdAtMs());
    EXPECT_EQ(renamed.updatedAtMs(), clock_.now().millis());

    // Deleting the selected scope: asked first; then "all" is selected and its assignments, sort mode
    // and manual order are gone, the modules untouched.
    HomeLocationsPrefs prefs = stored();
    // A1 belongs only to the location about to be deleted and B2 to both, so the delete must leave
    // A1 without any location and B2 with Home alone. Each call returns a changed record, which is
    // why the chain is assigned back. The scope, the sort mode and the manual order are set so
    // that their removal can be seen.
    prefs = prefs.setModuleLocationIds(QStringLiteral("A1"), {renamed.id()})
                .setModuleLocationIds(QStringLiteral("B2"), {renamed.id(), created.orderedLocations()[0].id()})
                .withSelectedLocation(renamed.id())
                .withSortMode(renamed.id(), HomeLocationSortMode::name)
                .withManualOrder(renamed.id(), {QStringLiteral("B2"), QStringLiteral("A1")});
    setPrefs(prefs);
    // Asks for the delete and closes the question with `result`: 1 confirms, 2 cancels. The lambda
    // returns nothing because ASSERT_TRUE leaves its function with a plain return.
    const auto answer = [&](int result) {
        manager->_deleteLocation(renamed.id());
        DialogOverlay* ask = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            for (DialogOverlay* overlay : host_->findChildren<DialogOverlay*>())
                if (overlay->isVisible()) ask = overlay;
            return ask != nullptr;
        }, 5s));
        ask->done(result);
        // After a cancel there is no change to wait for, so a short pause gives an unwanted delete
        // the time to show itself.
        settle(30ms);
    };
    answer(2);  // "Cancel" keeps it
    EXPECT_EQ(stored().locations.size(), 2);
    answer(1);
    ASSERT_TRUE(waitUntil([&] { return stored().locations.size() == 1; }, 5s));
    const HomeLocationsPrefs after = stored();
    EXPECT_EQ(after.selectedLocationId, HomeLocationScope::all);
    EXPECT_FALSE(after.sortModeByScope.contains(renamed.id()));
    EXPECT_FALSE(after.manualOrderByScope.contains(renamed.id()));
    EXPECT_TRUE(after.locationIdsForModule(QStringLiteral("A1")).isEmpty()) << "A1 is unassigned now";
    EXPECT_EQ(after.locationIdsForModule(QStringLiteral("B2")), QStringList({created.orderedLocations()[0].id()}));
    EXPECT_EQ(cardNames(manager), QStringList({"Home"}));
}

TEST_F(LocationsManager, ReordersByDragAndByKeys) {
    setPrefs(threeLocations());
    HomeLocationsV* manager = openManager();
    ASSERT_EQ(cardNames(manager), QStringList({"Home", "Office", "Farm"}));
    // The first of three dragged below the last: orders 0, 1, 2 for the former second, third, first.
    QWidget* home = card(manager, QStringLiteral("loc-1"));
    // Three card heights carry the first card past the two places below it.
    drag(home, home->height() * 3);
    ASSERT_TRUE(waitUntil([&] { return names(stored()) == QStringList({"Office", "Farm", "Home"}); }, 5s));
    // The stored list need not be sorted by order, so each location is checked against the place
    // of its own name: Office 0, Farm 1, Home 2.
    for (const HomeLocation& location : stored().locations) EXPECT_EQ(location.order(), QStringList({"Office", "Farm", "Home"}).indexOf(location.name()));
    EXPECT_EQ(cardNames(manager), QStringList({"Office", "Farm", "Home"}));

    // Ctrl+Up on the focused card moves it up one place and it keeps the focus; Ctrl+Down back.
    QWidget* farm = card(manager, QStringLiteral("loc-3"));
    // The card gets the focus first, so that the check below can tell whether the focus followed
    // it to its new place.
    farm->setFocus(Qt::TabFocusReason);
    QTest::keyClick(farm, Qt::Key_Up, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return names(stored()) == QStringList({"Farm", "Office", "Home"}); }, 5s));
    // The store can be up to date before the screen is, so the focus is read only after a pause.
    settle(30ms);
    // Asks the application for the focused widget and compares its name, not the old pointer. The
    // check therefore holds whether the card was moved or built anew.
    QWidget* focused = QApplication::focusWidget();
    ASSERT_TRUE(focused);
    EXPECT_EQ(focused->objectName(), QStringLiteral("loc-3"));
    QTest::keyClick(focused, Qt::Key_Down, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return names(stored()) == QStringList({"Office", "Farm", "Home"}); }, 5s));
    EXPECT_EQ(cardNames(manager), QStringList({"Office", "Farm", "Home"}));
}

TEST_F(LocationsManager, TheSheetSearchesAndItsSaveReachesTheModulesTheSearchHid) {
    addThreeModules();
    HomeLocationsPrefs prefs = threeLocations();
    // A1 is in two locations, C3 in one and B2 in none. That gives the counts 2 and 1 below, and
    // with them the plural and the singular text.
    prefs = prefs.setModuleLocationIds(QStringLiteral("A1"), {QStringLiteral("loc-1"), QStringLiteral("loc-2")});
    prefs = prefs.setModuleLocationIds(QStringLiteral("C3"), {QStringLiteral("loc-1")});
    setPrefs(prefs);
    HomeLocationsV* manager = openManager();
    EXPECT_EQ(card(manager, QStringLiteral("loc-1"))->findChild<QLabel*>(QStringLiteral("locationCount"))->text(), QStringLiteral("2 modules"));
    EXPECT_EQ(card(manager, QStringLiteral("loc-2"))->findChild<QLabel*>(QStringLiteral("locationCount"))->text(), QStringLiteral("1 module"));

    QTest::mouseClick(card(manager, QStringLiteral("loc-1")), Qt::LeftButton, {}, QPoint(120, 20));
    auto* sheet = waitCard<_LocationModulesSheet>();
    ASSERT_TRUE(sheet);
    // The row drawn now (rows of an earlier query may still wait for their deletion, hidden).
    const auto row = [&sheet](const QString& mid) -> QWidget* {
        for (QWidget* w : sheet->findChildren<QWidget*>(QStringLiteral("location-assign-") + mid))
            if (w->isVisible()) return w;
        return nullptr;
    };
    // Needs a row that is drawn now: for a module hidden by the search, `row` gives null.
    const auto ticked = [&](const QString& mid) { return row(mid)->findChild<QCheckBox*>()->isChecked(); };
    EXPECT_TRUE(ticked(QStringLiteral("A1")));
    EXPECT_FALSE(ticked(QStringLiteral("B2")));
    EXPECT_TRUE(ticked(QStringLiteral("C3")));
    // The detail line: the type label (not for C3, whose label is it) and its other locations.
    EXPECT_EQ(row(QStringLiteral("A1"))->findChild<QLabel*>(QStringLiteral("entryDetails"))->text(), QStringLiteral("TZ5 · Office"));
    EXPECT_EQ(row(QStringLiteral("C3"))->findChild<QLabel*>(QStringLiteral("entryLabel"))->text(), QStringLiteral("TZ5-R"));
    // C3 has nothing left for a detail line: its type already serves as its label, and it belongs
    // to no location besides the one this sheet is for.
    EXPECT_FALSE(row(QStringLiteral("C3"))->findChild<QLabel*>(QStringLiteral("entryDetails")));

    // Searches by name, id and type; nothing found shows the trimmed query.
    const struct {
        const char* query;
        QStringList rows;
    } searches[] = {{"green", {"B2"}}, {"c3", {"C3"}}, {"tz5-r", {"C3"}}, {"  ", {"A1", "B2", "C3"}}, {"  cellar ", {}}};
    // The queries run one after another in the same sheet, each replacing the last. Case does not
    // matter, and a query of blanks counts as none and shows every module. The query without a
    // match has to stay last, because the label read after the loop belongs to it.
    for (const auto& search : searches) {
        sheet->search()->setText(QString::fromLatin1(search.query));
        settle(20ms);
        QStringList shown;
        // The ids are tried in a fixed order, so this checks which rows are shown, not how they
        // are sorted.
        for (const QString mid : {"A1", "B2", "C3"})
            if (row(mid) && row(mid)->isVisible()) shown.append(mid);
        EXPECT_EQ(shown, search.rows) << search.query;
    }
    auto* none = sheet->findChild<QLabel*>(QStringLiteral("location-assign-nomatch"));
    ASSERT_TRUE(none);
    EXPECT_EQ(none->text(), QStringLiteral("No device matches \"cellar\"."));

    // With the search hiding every row: tick B2 first, then save; the selection reaches all modules.
    sheet->search()->setText(QStringLiteral("green"));
    settle(20ms);
    // B2 can be ticked only while its row is drawn, hence the search for it first. The tick then
    // has to outlive the next query, which removes the row.
    row(QStringLiteral("B2"))->findChild<QCheckBox*>()->setChecked(true);
    sheet->search()->setText(QStringLiteral("cellar"));
    settle(20ms);
    // Seeding the record may have raised the flag, so it is cleared here and the check below
    // speaks for this save alone.
    clearPending();
    click(sheet, QStringLiteral("sheetSave"));
    ASSERT_TRUE(waitUntil([&] { return stored().locationIdsForModule(QStringLiteral("B2")).contains(QStringLiteral("loc-1")); }, 5s));
    // The save changes only membership in loc-1: A1 keeps loc-2 as well, although its row was
    // hidden.
    EXPECT_EQ(stored().locationIdsForModule(QStringLiteral("A1")), QStringList({"loc-1", "loc-2"}));
    EXPECT_EQ(stored().locationIdsForModule(QStringLiteral("C3")), QStringList({"loc-1"}));
    EXPECT_TRUE(pending());
    EXPECT_EQ(card(manager, QStringLiteral("loc-1"))->findChild<QLabel*>(QStringLiteral("locationCount"))->text(), QStringLiteral("3 modules"));

    // Unticking and cancelling stores nothing.
    QTest::mouseClick(card(manager, QStringLiteral("loc-1")), Qt::LeftButton, {}, QPoint(120, 20));
    // `row` captured this variable by reference, so from here on it searches the new sheet.
    sheet = waitCard<_LocationModulesSheet>();
    ASSERT_TRUE(sheet);
    row(QStringLiteral("A1"))->findChild<QCheckBox*>()->setChecked(false);
    click(sheet, QStringLiteral("sheetCancel"));
    // A cancel leaves no change to wait for; the pause gives a wrong save time to reach the store.
    settle(30ms);
    EXPECT_EQ(stored().locationIdsForModule(QStringLiteral("A1")), QStringList({"loc-1", "loc-2"}));
}

TEST_F(LocationsManager, TheSheetOfAnAccountWithoutModulesSaysSo) {
    setPrefs(threeLocations());
    HomeLocationsV* manager = openManager();
    // No modules were added before this, so the sheet has no rows to offer.
    manager->_assignModulesToLocation(QStringLiteral("loc-2"));
    auto* sheet = waitCard<_LocationModulesSheet>();
    ASSERT_TRUE(sheet);
    // Without modules the sheet builds no search field, so `search()` may be null and must be
    // checked before use.
    EXPECT_EQ(sheet->search(), nullptr);
    auto* none = sheet->findChild<QLabel*>(QStringLiteral("location-assign-empty"));
    ASSERT_TRUE(none);
    EXPECT_EQ(none->text(), QStringLiteral("No modules available"));
    // Escape closes the sheet and stores nothing.
    QTest::keyClick(host_->findChildren<ModalFrame*>().last(), Qt::Key_Escape);
    EXPECT_TRUE(noDialog());
}

// Only locations and assignments reach the cloud: only their changes raise the sync-pending flag.
TEST_F(LocationsManager, OnlyChangesOfLocationsOrAssignmentsMarkTheSyncPending) {
    setPrefs(threeLocations());
    const struct {
        const char* name;
        // Takes the record to start from and returns the changed one; the save stores what it
        // returns.
        HomeLocationsPrefsDao::Change change;
        bool pending;
    } cases[] = {
        {"scope", [](const HomeLocationsPrefs& p) { return p.withSelectedLocation(QStringLiteral("loc-2")); }, false},
        {"sort", [](const HomeLocationsPrefs& p) { return p.withSortMode(QStringLiteral("loc-2"), HomeLocationSortMode::status); }, false},
        {"manual order", [](const HomeLocationsPrefs& p) { return p.withManualOrder(HomeLocationScope::all, {QStringLiteral("B2")}); }, false},
        {"same assignment in another order", [](const HomeLocationsPrefs& p) { return p; }, false},
        {"assign", [](const HomeLocationsPrefs& p) { return p.setModuleLocationIds(QStringLiteral("A1"), {QStringLiteral("loc-1")}); }, true},
        {"rename", [](const HomeLocationsPrefs& p) { return p.upsertLocation(p.locations[0].copyWith({.name = QStringLiteral("Villa")})); }, true},
        {"create", [](const HomeLocationsPrefs& p) { return p.upsertLocation(newHomeLocation(p, QStringLiteral("Barn"), 99)); }, true},
        {"delete", [](const HomeLocationsPrefs& p) { return p.deleteLocation(QStringLiteral("loc-3")); }, true},
    };
    // The cases share one store and each builds on the one before, so their order matters: loc-3
    // must still exist when the last case deletes it. The flag is cleared before each save so that
    // none inherits it from the previous case.
    for (const auto& c : cases) {
        clearPending();
        const HomeLocationsSaved saved = runTask(saveHomeLocations(stored(), c.change), 5s);
        // Every case counts as saved, even the one whose change returns the record as it was.
        // Whether the cloud has to hear of it is told by the flag alone.
        EXPECT_TRUE(saved.saved) << c.name;
        EXPECT_EQ(pending(), c.pending) << c.name;
    }
}

// The lost update: a cloud copy that the location sync applies while the manager is open is kept by
// the manager's next save, and that save is what the cloud gets next.
TEST_F(LocationsManager, ALocationTheSyncBroughtWhileTheManagerWasOpenSurvivesARename) {
    HomeLocationsPrefs mine;
    mine.locations = {HomeLocation(QStringLiteral("loc-1"), QStringLiteral("Home"), 0, 1, 1)};
    setPrefs(mine);
    // Starts with no local change waiting for the cloud, so the pull below is not mixed up with a
    // push of the seeded record.
    clearPending();
    HomeLocationsSyncService sync(Auth::I(), BackendService::I(), HomeLocationsPrefsDao::I());
    HomeLocationsV* manager = openManager();
    ASSERT_EQ(cardNames(manager), QStringList({"Home"}));

    // Elsewhere the account got a second location; the sync pulls it while the manager is open.
    Json server = Json::object();
    // The cloud's copy keeps loc-1 and adds loc-9 with A1 assigned to it. A save that started from
    // the manager's old copy would lose both the location and the assignment.
    server["version"] = 1;
    server["locations"] = Json::array({Json::object({{"id", "loc-1"}, {"name", "Home"}, {"order", 0}}),
                                       Json::object({{"id", "loc-9"}, {"name", "Cabin"}, {"order", 1}})});
    server["moduleLocationIdsByMid"] = Json::object({{"A1", Json::array({"loc-9"})}});
    cloud_.accountServices().setLocations(server);
    runTask(sync.init(), 5s);
    // No time passes here: the pull does not wait for the debounce, unlike the push at the end.
    clock_.advance(0ms);
    // Waits for the run to end as well as for the record to change, so the rename does not fall
    // into a sync still in progress.
    ASSERT_TRUE(waitUntil([&] { return stored().locations.size() == 2 && !sync.running(); }, 10s));
    // This is the condition the test depends on: the rename must start from a screen that is
    // behind the store.
    EXPECT_EQ(cardNames(manager), QStringList({"Home"})) << "the manager still shows the copy it loaded";

    manager->_renameLocation(QStringLiteral("loc-1"));
    answerName(QStringLiteral("Villa"));
    ASSERT_TRUE(waitUntil([&] { return names(stored()).contains(QStringLiteral("Villa")); }, 5s));
    // The rename has to be applied to the stored record. Applied to the manager's own list of one,
    // it would store Villa alone and drop Cabin.
    EXPECT_EQ(names(stored()), QStringList({"Villa", "Cabin"}));
    EXPECT_EQ(stored().locationIdsForModule(QStringLiteral("A1")), QStringList({"loc-9"}));
    EXPECT_EQ(cardNames(manager), QStringList({"Villa", "Cabin"})) << "the screen shows what is stored";

    // The push carries both.
    clock_.advance(HomeLocationsSyncService::kDebounce);
    // The debounce has run out by now, but the upload itself takes real time, so both the PUT and
    // the end of the run are awaited.
    ASSERT_TRUE(waitUntil([&] { return !cloud_.accountServices().receivedAt(Path::kLocations, "PUT").isEmpty() && !sync.running(); }, 10s));
    QStringList pushed;
    // Reads the locations the fake cloud holds after the upload, in their stored order.
    for (const Json& location : cloud_.accountServices().locations().value("locations", Json::array()))
        pushed.append(QString::fromStdString(location.value("name", std::string())));
    EXPECT_EQ(pushed, QStringList({"Villa", "Cabin"}));
    // Closes the service before it goes out of scope, while the objects it was given still exist.
    sync.onClose();
}

// A write the file system refuses: the notice says so and the screen shows the stored record again.
TEST_F(LocationsManager, AFailedWriteShowsTheNoticeAndTheStoredRecord) {
    setPrefs(threeLocations());
    HomeLocationsV* manager = openManager();
    // Cleared so that the check at the end shows that the failed save did not raise the flag.
    clearPending();
    // The default container's file becomes a folder: every write of the container fails.
    const QString file = QDir(testFolder()).filePath(QStringLiteral("preferences.json"));
    // The file has to go first, since a folder cannot be made at a path a file occupies. The
    // seeding above has already written it, so a failed removal means the container lives
    // elsewhere, and the message lists what the folder holds.
    ASSERT_TRUE(QFile::remove(file)) << QDir(testFolder()).entryList().join(QLatin1Char(' ')).toStdString();
    ASSERT_TRUE(QDir().mkpath(file));

    manager->_renameLocation(QStringLiteral("loc-2"));
    answerName(QStringLiteral("Workshop"));
    ASSERT_TRUE(waitUntil([&] { return notices_.texts().contains(QStringLiteral("Error saving changes")); }, 5s));
    settle(30ms);
    // The rename must not stay in memory alone, or the app would show a name that is gone after a
    // restart.
    EXPECT_EQ(names(stored()), QStringList({"Home", "Office", "Farm"})) << "memory holds what the file holds";
    EXPECT_EQ(cardNames(manager), QStringList({"Home", "Office", "Farm"}));
    EXPECT_FALSE(pending());
    // Frees the path again, so that it does not stay blocked once the test is over.
    ASSERT_TRUE(QDir(file).removeRecursively());
}

// The module's own sheet: untick all and it is unassigned; a location added in the sheet stays when
// the sheet is cancelled, assigned to nothing.
TEST_F(LocationsManager, TheModulesLocationSheetAssignsAndAddsLocations) {
    addThreeModules();
    HomeLocationsPrefs prefs = threeLocations();
    prefs = prefs.setModuleLocationIds(QStringLiteral("A1"), {QStringLiteral("loc-1"), QStringLiteral("loc-3")});
    setPrefs(prefs);
    // The module's sheet does not need the manager, so an empty widget serves as the screen
    // beneath it.
    show(new QWidget);
    const QList<ModuleVM> modules = runTask(HomeModuleListService::calcModuleVms(), 10s);
    // Holds a copy of the view model, so it does not depend on the list it was found in.
    std::optional<ModuleVM> found;
    for (const ModuleVM& m : modules)
        if (m.mid == QLatin1String("A1")) found = m;
    ASSERT_TRUE(found);
    const ModuleVM a1 = *found;

    // The task lasts as long as the sheet is open. It is detached because waiting for it here
    // would keep the test from ever answering the sheet.
    detach(HomeLocationAssignment::show(nullptr, a1), "test");
    auto* sheet = waitCard<_HomeLocationAssignmentSheet>();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->findChild<QLabel*>(QStringLiteral("sheetSubtitle"))->text(), QStringLiteral("Pump house"));
    EXPECT_EQ(sheet->chosen(), QSet<QString>({"loc-1", "loc-3"}));
    for (const QString id : {"loc-1", "loc-3"}) sheet->findChild<QWidget*>(QStringLiteral("assignment-") + id)->findChild<QCheckBox*>()->setChecked(false);
    click(sheet, QStringLiteral("sheetSave"));
    ASSERT_TRUE(waitUntil([&] { return stored().locationIdsForModule(QStringLiteral("A1")).isEmpty(); }, 5s));
    // An empty choice removes the module's key altogether instead of storing an empty list.
    EXPECT_FALSE(stored().moduleLocationIdsByMid.contains(QStringLiteral("A1")));
    EXPECT_TRUE(stored().moduleMatchesScope(QStringLiteral("A1"), HomeLocationScope::unassigned));
    EXPECT_TRUE(noDialog());

    detach(HomeLocationAssignment::show(nullptr, a1), "test");
    sheet = waitCard<_HomeLocationAssignmentSheet>();
    ASSERT_TRUE(sheet);
    click(sheet, QStringLiteral("sheetAddLocation"));
    answerName(QStringLiteral(" Barn "));
    ASSERT_TRUE(waitUntil([&] { return stored().locations.size() == 4; }, 5s));
    EXPECT_EQ(names(stored()).last(), QStringLiteral("Barn"));
    const QString barn = stored().orderedLocations().last().id();
    // Fetched again after the name dialog instead of relying on the pointer from before it.
    sheet = waitCard<_HomeLocationAssignmentSheet>();
    ASSERT_TRUE(sheet);
    // The new location is ticked at once, but only as a choice in the open sheet. The location
    // itself is already stored, so the cancel below drops the tick and leaves the fourth location
    // in place.
    EXPECT_TRUE(sheet->findChild<QWidget*>(QStringLiteral("assignment-") + barn)->findChild<QCheckBox*>()->isChecked());
    click(sheet, QStringLiteral("sheetCancel"));
    settle(30ms);
    EXPECT_EQ(stored().locations.size(), 4);
    EXPECT_TRUE(stored().locationIdsForModule(QStringLiteral("A1")).isEmpty());
}

}  // namespace detail_locations_manager_test
