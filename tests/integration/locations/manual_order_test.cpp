/*
 * Drives the manual order editor of a location from its opening to what Save leaves in the
 * preferences. Modules and preferences are stored first, because the editor is built from the
 * module list and scope label read at that moment. The tests then reorder cards by mouse and
 * keyboard, save, wait for the editor to ask its host to close, and read the preferences back.
 * Reading them again is what shows whether the save wrote over the record as it stood then or over
 * an older copy.
 */
#include "locations_world.h"

#include "services/home_module_list_service.h"
#include "views/home/home_location_labels.h"
#include "views/locations/home_location_manual_order_v.h"
#include "views/locations/reorderable_column.h"

namespace detail_manual_order_test {

using namespace locations_world;

class ManualOrder : public LocationsWorld {
protected:
    // Modules and preferences have to be stored before this call: the module list is calculated to
    // its end here, and the label comes from the preferences as they are now.
    HomeLocationManualOrderV* openEditor(const QString& scope) {
        const QList<ModuleVM> modules = runTask(HomeModuleListService::calcModuleVms(), 10s);
        return show(new HomeLocationManualOrderV(scope, homeLocationScopeLabel(stored(), scope), modules));
    }
    // The cards carry the module id as object name, so the result is the order on screen as a list
    // of ids.
    static QStringList cards(HomeLocationManualOrderV* editor) {
        QStringList out;
        for (QWidget* card : editor->list()->items()) out.append(card->objectName());
        return out;
    }
};

TEST_F(ManualOrder, ShowsTheScopeInItsManualOrderAndSavesOnTheRecordAsStoredThen) {
    addThreeModules();
    HomeLocationsPrefs prefs = threeLocations();
    for (const QString mid : {"A1", "B2", "C3"}) prefs = prefs.setModuleLocationIds(mid, {QStringLiteral("loc-2")});
    // B2 is in two locations, which gives its card a second location to name in the details.
    prefs = prefs.setModuleLocationIds(QStringLiteral("B2"), {QStringLiteral("loc-2"), QStringLiteral("loc-3")});
    // A stored order naming a module the scope no longer holds, and the name sort in use.
    prefs = prefs.withManualOrder(QStringLiteral("loc-2"), {QStringLiteral("C3"), QStringLiteral("Z9"), QStringLiteral("A1")})
                .withSortMode(QStringLiteral("loc-2"), HomeLocationSortMode::name);
    setPrefs(prefs);
    HomeLocationManualOrderV* editor = openEditor(QStringLiteral("loc-2"));
    ASSERT_FALSE(editor->loading());
    EXPECT_TRUE(editor->saveButton()->isEnabled());
    EXPECT_EQ(editor->findChild<QLabel*>(QStringLiteral("manualOrderScope"))->text(), QStringLiteral("Office"));
    // The stored order is C3, Z9, A1. Z9 is not in the scope and gets no card; B2 has no stored
    // place and comes last.
    EXPECT_EQ(cards(editor), QStringList({"C3", "A1", "B2"})) << "placed ones first, by place; the rest after";
    // Details: the type label and the module's other locations, never the edited one.
    QWidget* b2 = editor->list()->items()[2];
    EXPECT_EQ(b2->findChild<QLabel*>(QStringLiteral("entryDetails"))->text(), QStringLiteral("TZ5 · Farm"));

    // The first card of three dragged below the last: former second, third, first.
    QWidget* first = editor->list()->items()[0];
    // Three card heights carry the pointer well past the third card, so the drop lands at the end
    // whatever the spacing between cards.
    drag(first, first->height() * 3);
    EXPECT_EQ(cards(editor), QStringList({"A1", "B2", "C3"}));
    // Ctrl+Up on the last card.
    QWidget* last = editor->list()->items()[2];
    last->setFocus(Qt::TabFocusReason);
    QTest::keyClick(last, Qt::Key_Up, Qt::ControlModifier);
    settle(30ms);
    EXPECT_EQ(cards(editor), QStringList({"A1", "C3", "B2"}));
    // The focus has to move with the card, or a second Ctrl+Up would act on another module.
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("C3"));
    EXPECT_EQ(stored().manualOrderForScope(QStringLiteral("loc-2")), QStringList({"C3", "Z9", "A1"})) << "nothing stored before Save";

    // Meanwhile a location and a scope were chosen elsewhere; the save keeps both.
    runTask(HomeLocationsPrefsDao::I().update([](const HomeLocationsPrefs& p) {
        return p.upsertLocation(HomeLocation(QStringLiteral("loc-8"), QStringLiteral("Barn"), 3, 8, 8)).withSelectedLocation(QStringLiteral("loc-3"));
    }), 5s);
    // Cleared after the outside change, so that a pending mark found at the end could only come
    // from the editor's save.
    clearPending();
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return host_->closed.contains(editor); }, 5s)) << "the editor closes itself";
    const HomeLocationsPrefs after = stored();
    // Z9 is gone now: the save stores the cards shown, not a merge with the old list.
    EXPECT_EQ(after.manualOrderForScope(QStringLiteral("loc-2")), QStringList({"A1", "C3", "B2"}));
    EXPECT_EQ(after.sortModeForScope(QStringLiteral("loc-2")), HomeLocationSortMode::manual);
    EXPECT_EQ(names(after), QStringList({"Home", "Office", "Farm", "Barn"}));
    EXPECT_EQ(after.selectedLocationId, QStringLiteral("loc-3"));
    EXPECT_FALSE(pending()) << "manual orders stay on this computer";
}

// The modules exist but none is assigned to loc-3, so the editor has no cards. Saving must still
// turn the sort mode from status to manual, with an empty order.
TEST_F(ManualOrder, AnEmptyScopeSaysSoAndStillStoresItsOrderAsManual) {
    addThreeModules();
    setPrefs(threeLocations().withSortMode(QStringLiteral("loc-3"), HomeLocationSortMode::status));
    HomeLocationManualOrderV* editor = openEditor(QStringLiteral("loc-3"));
    auto* none = editor->findChild<QLabel*>(QStringLiteral("manualOrderEmpty"));
    ASSERT_TRUE(none);
    EXPECT_EQ(none->text(), QStringLiteral("No modules in this location"));
    editor->_save();
    ASSERT_TRUE(waitUntil([&] { return host_->closed.contains(editor); }, 5s));
    EXPECT_EQ(stored().sortModeForScope(QStringLiteral("loc-3")), HomeLocationSortMode::manual);
    EXPECT_TRUE(stored().manualOrderForScope(QStringLiteral("loc-3")).isEmpty());
}

}  // namespace detail_manual_order_test
