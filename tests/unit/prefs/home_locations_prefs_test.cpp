// Location preferences: reading and normalising, scopes, edits, and filtering and sorting of device
// lists by location.

#include "../models/record_test_support.h"
#include "models/home_location_module_item.h"
#include "models/home_locations_prefs.h"
#include "fake_clock.h"

#include <gtest/gtest.h>

namespace detail_home_locations_prefs_test {

using namespace detail_record_test_support;

// Gives "name:order" in list order, so one comparison covers both the sequence of the locations
// and their renumbering from 0.
QStringList namesOf(const HomeLocationsPrefs& prefs) {
    QStringList names;
    for (const HomeLocation& location : prefs.locations)
        names.append(location.name() + u':' + QString::number(location.order()));
    return names;
}

// Two locations with M1 in one and M2 in both. M3 is left out, so it counts as unassigned, and no
// sort modes, manual orders or edit time are stored, so those start from their defaults.
HomeLocationsPrefs twoRooms() {
    return HomeLocationsPrefs::fromMap(json(R"({"locations":[
        {"id":"loc-1","name":"Kitchen","order":0,"createdAtMs":1,"updatedAtMs":1},
        {"id":"loc-2","name":"Garden","order":1,"createdAtMs":1,"updatedAtMs":1}],
        "moduleLocationIdsByMid":{"M1":["loc-1"],"M2":["loc-2","loc-1"]}})"));
}

// Results are compared as printed text, so key order and the presence of default values count as
// well as the values. A new key in toMap() changes every expected string here.
TEST(HomeLocationsPrefs, ReadingNormalises) {
    struct Case {
        const char* stored;
        const char* expected;  // toMap
    };
    // In the first row the string "5" reads as 5 and 9.7 as 9. The tie at 5 puts "A" before "b",
    // and the orders are then rewritten as 0, 1, 2. The first "a" wins over the repeated one. In
    // the second row "0x2" reads as version 2, and M4 goes because its value is not a list. In the
    // third, the stored number 2 becomes "type", and "unassigned" keeps its sort mode although it
    // cannot be selected without a location.
    const Case cases[] = {
        // orders 5, 5, 9 by name; a built-in id, a blank name and a repeated id are dropped; names trimmed;
        // missing times read as 0
        {R"({"locations":[{"id":"b","name":"b","order":5},{"id":"a","name":" A ","order":"5"},{"id":"c","name":"c","order":9.7},
            {"id":"unassigned","name":"x"},{"id":"d","name":"   "},{"id":"a","name":"again"},"junk"]})",
         R"({"version":1,"locations":[{"id":"a","name":"A","order":0,"createdAtMs":0,"updatedAtMs":0},{"id":"b","name":"b","order":1,"createdAtMs":0,"updatedAtMs":0},{"id":"c","name":"c","order":2,"createdAtMs":0,"updatedAtMs":0}],"moduleLocationIdsByMid":{},"selectedLocationId":"all","sortModeByScope":{},"manualOrderByScope":{},"updatedAtMs":0})"},
        // assignments to missing locations go, and a module left with none; "ivra-" and blanks are
        // dropped from keys (a later key of the same module replaces the earlier list); upper-case prefix kept
        {R"({"locations":[{"id":"L","name":"L"}],"moduleLocationIdsByMid":{"M1":["gone"],"M2":["L","L","gone"],
            " ivra-M2":["L"],"IVRA-M3":["L"],"M4":"L"},"selectedLocationId":"gone","version":"0x2","updatedAtMs":"12"})",
         R"({"version":2,"locations":[{"id":"L","name":"L","order":0,"createdAtMs":0,"updatedAtMs":0}],"moduleLocationIdsByMid":{"M2":["L"],"IVRA-M3":["L"]},"selectedLocationId":"all","sortModeByScope":{},"manualOrderByScope":{},"updatedAtMs":12})"},
        // "unassigned" needs a location; sort modes and manual orders only for valid scopes
        {R"({"selectedLocationId":"unassigned","sortModeByScope":{"all":2,"unassigned":"status","gone":"name","x":"bogus"},
            "manualOrderByScope":{"all":["ivra-B"," A","B",""],"gone":["A"]}})",
         R"({"version":1,"locations":[],"moduleLocationIdsByMid":{},"selectedLocationId":"all","sortModeByScope":{"all":"type","unassigned":"status"},"manualOrderByScope":{"all":["B","A"]},"updatedAtMs":0})"},
        // wrong shapes everywhere give defaults
        {R"({"version":"x","locations":{},"moduleLocationIdsByMid":[],"selectedLocationId":null,"sortModeByScope":7,"manualOrderByScope":"a"})",
         R"({"version":1,"locations":[],"moduleLocationIdsByMid":{},"selectedLocationId":"all","sortModeByScope":{},"manualOrderByScope":{},"updatedAtMs":0})"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(printed(HomeLocationsPrefs::fromMap(json(c.stored)).toMap()), c.expected) << c.stored;
    }
    // A top-level value that is not an object gives the same result as default-constructed prefs
    // instead of an error.
    EXPECT_EQ(printed(HomeLocationsPrefs::fromMap(json("[1]")).toMap()), printed(HomeLocationsPrefs().toMap()));
}

// Missing times must not be filled in from the clock. If they were, the same stored text would
// give a different synced map after the five-hour step, and unchanged locations would look edited.
TEST(HomeLocationsPrefs, LocationWithoutTimesReadsTheSameEveryTime) {
    FakeClock clock;
    ScopedClock scoped(clock);
    const Json stored = json(R"({"locations":[{"id":"loc-1","name":"Kitchen"}]})");
    const std::string first = printed(HomeLocationsPrefs::fromMap(stored).toSyncedMap());
    clock.advance(std::chrono::hours(5));
    EXPECT_EQ(printed(HomeLocationsPrefs::fromMap(stored).toSyncedMap()), first);
}

TEST(HomeLocationsPrefs, Scopes) {
    const HomeLocationsPrefs none;
    // With no locations at all, scopes do not filter: a module matches an unknown id and
    // "unassigned" alike. Once a location exists, an unknown scope such as "nowhere" below matches
    // nothing.
    EXPECT_TRUE(none.moduleMatchesScope("M1", "loc-x"));
    EXPECT_TRUE(none.moduleMatchesScope("M1", "unassigned"));
    EXPECT_EQ(none.effectiveSelectedLocationId(), "all");
    EXPECT_TRUE(HomeLocationScope::isBuiltIn("all"));
    // Built-in scope ids are compared with their case.
    EXPECT_FALSE(HomeLocationScope::isBuiltIn("All"));

    const HomeLocationsPrefs prefs = twoRooms();
    struct Case {
        const char* mid;
        const char* scope;
        bool matches;
    };
    // Module ids are trimmed and lose a lower-case "ivra-" before the lookup, so " ivra-M2" finds
    // M2. "IVRA-M2" keeps its prefix, so it is another module with no assignment and does not
    // match loc-2.
    const Case cases[] = {
        {"M1", "all", true},          {"M1", "loc-1", true},       {"M1", "loc-2", false},
        {"M1", "unassigned", false},  {"M3", "unassigned", true},  {" ivra-M2", "loc-2", true},
        {"IVRA-M2", "loc-2", false},  {"M1", "nowhere", false},
    };
    for (const Case& c : cases) EXPECT_EQ(prefs.moduleMatchesScope(c.mid, c.scope), c.matches) << c.mid << ' ' << c.scope;
    // The ids come back in stored order, loc-2 first, not in the display order of the locations.
    EXPECT_EQ(prefs.locationIdsForModule("ivra-M2"), QStringList({"loc-2", "loc-1"}));
    // An id with no location behind it falls back to "all", while "unassigned" holds here because
    // locations exist.
    EXPECT_EQ(prefs.withSelectedLocation("loc-9").effectiveSelectedLocationId(), "all");
    EXPECT_EQ(prefs.withSelectedLocation("unassigned").effectiveSelectedLocationId(), "unassigned");
    // The deleted id is selected after the deletion, so the fallback has to come from normalized()
    // and not from the clean-up in deleteLocation().
    EXPECT_EQ(prefs.deleteLocation("loc-2").withSelectedLocation("loc-2").normalized().selectedLocationId, "all");
    // A scope with no stored mode sorts manually.
    EXPECT_EQ(prefs.sortModeForScope("loc-1"), HomeLocationSortMode::manual);
}

// A stored mode is an integer index or an exact lower-case name. An index past the end (4), a
// floating-point 1.0, a name in other case and null all fall back to manual instead of failing.
TEST(HomeLocationsPrefs, SortModesFromStoredValues) {
    const std::pair<const char*, HomeLocationSortMode> cases[] = {
        {"0", HomeLocationSortMode::manual}, {"3", HomeLocationSortMode::status}, {"4", HomeLocationSortMode::manual},
        {R"("name")", HomeLocationSortMode::name}, {R"("Name")", HomeLocationSortMode::manual},
        {"1.0", HomeLocationSortMode::manual}, {"null", HomeLocationSortMode::manual},
    };
    for (const auto& [stored, mode] : cases) EXPECT_EQ(HomeLocationSortMode::fromStored(json(stored)), mode) << stored;
}

// The clock stands at 5000, so an edit given no time is stamped 5000 and one given 7000 keeps
// 7000; the two values tell the paths apart. Each edit returns new prefs, and all the cases start
// from the same unchanged twoRooms() value.
TEST(HomeLocationsPrefs, Edits) {
    FakeClock clock(Instant::fromMillis(5000));
    ScopedClock scoped(clock);
    const HomeLocationsPrefs prefs = twoRooms();

    // an existing id keeps its place and creation time; the location and the prefs share the edit time
    const HomeLocationsPrefs renamed = prefs.upsertLocation(HomeLocation("loc-2", "Yard", 1, 999, 999), 7000);
    EXPECT_EQ(namesOf(renamed), QStringList({"Kitchen:0", "Yard:1"}));
    // The creation time is the 999 of the passed location, where twoRooms() holds 1. Its update
    // time, also passed as 999, is replaced by the edit time.
    EXPECT_EQ(renamed.locations[1].createdAtMs(), 999);
    EXPECT_EQ(renamed.locations[1].updatedAtMs(), 7000);
    EXPECT_EQ(renamed.updatedAtMs, 7000);
    // Attic arrives with order 0, the same as Kitchen. The tie goes to the name, so Attic comes
    // first and the others move down to 1 and 2.
    const HomeLocationsPrefs added = prefs.upsertLocation(HomeLocation("loc-3", "Attic", 0, 1, 1));
    EXPECT_EQ(namesOf(added), QStringList({"Attic:0", "Kitchen:1", "Garden:2"}));
    EXPECT_EQ(added.updatedAtMs, 5000);

    // Sort mode, manual order and selection are all set for loc-1 first, so that the deletion has
    // something to clear in each place that refers to the location by id.
    const HomeLocationsPrefs deleted = prefs.withSortMode("loc-1", HomeLocationSortMode::name)
                                           .withManualOrder("loc-1", {"M2"})
                                           .withSelectedLocation("loc-1")
                                           .deleteLocation("loc-1");
    EXPECT_EQ(namesOf(deleted), QStringList({"Garden:0"}));
    // M1 had only loc-1 and loses its whole entry, while M2 keeps its other location.
    EXPECT_EQ(printed(deleted.toSyncedMap()["moduleLocationIdsByMid"]), R"({"M2":["loc-2"]})");
    EXPECT_EQ(deleted.selectedLocationId, "all");
    EXPECT_TRUE(deleted.sortModeByScope.isEmpty());
    EXPECT_TRUE(deleted.manualOrderByScope.isEmpty());

    // The prefix is stripped from the module id, the unknown location is dropped and the repeated
    // one is kept once.
    const HomeLocationsPrefs assigned = prefs.setModuleLocationIds("ivra-M1", {"loc-2", "nowhere", "loc-2"});
    EXPECT_EQ(assigned.locationIdsForModule("M1"), QStringList({"loc-2"}));
    EXPECT_EQ(assigned.moduleLocationIdsByMid.keys(), QStringList({"M1", "M2"}));  // keeps its place
    // When no known location is left, the module's entry is removed instead of being stored with
    // an empty list.
    EXPECT_FALSE(prefs.setModuleLocationIds("M1", {"nowhere"}).moduleLocationIdsByMid.contains("M1"));

    // The stored order is cleaned of the prefix and the blank, so removing plain "M1" also takes
    // out what was given as " ivra-M1".
    const HomeLocationsPrefs removed = prefs.withManualOrder("all", {"M2", " ivra-M1", "", "M3"}).removeModule("M1");
    EXPECT_EQ(removed.manualOrderForScope("all"), QStringList({"M2", "M3"}));
    EXPECT_FALSE(removed.moduleLocationIdsByMid.contains("M1"));
    // The scope's key stays in the map even when its only module is removed.
    EXPECT_EQ(prefs.withManualOrder("all", {"M1"}).removeModule("M1").manualOrderByScope.keys(), QStringList({"all"}));
}

// The synced map carries the version, the locations and the assignments. A synced map without
// locations therefore clears them, since absence means none and not "unchanged", while selection,
// sort modes and edit time stay as they were locally.
TEST(HomeLocationsPrefs, SyncedMapReplacesLocationsAndKeepsTheRest) {
    const HomeLocationsPrefs prefs =
        twoRooms().withSortMode("all", HomeLocationSortMode::status).withSelectedLocation("all");
    const HomeLocationsPrefs onlyVersion = prefs.withSyncedMap(json(R"({"version":3})"));
    EXPECT_EQ(onlyVersion.version, 3);
    EXPECT_FALSE(onlyVersion.hasLocations());
    EXPECT_TRUE(onlyVersion.moduleLocationIdsByMid.isEmpty());
    EXPECT_EQ(onlyVersion.selectedLocationId, "all");
    EXPECT_EQ(onlyVersion.sortModeForScope("all"), HomeLocationSortMode::status);
    EXPECT_EQ(onlyVersion.updatedAtMs, prefs.updatedAtMs);

    const HomeLocationsPrefs cloud = prefs.withSyncedMap(
        json(R"({"locations":[{"id":"loc-9","name":"Shed","createdAtMs":4,"updatedAtMs":5}],"moduleLocationIdsByMid":{"M1":["loc-9"]}})"));
    // A synced map without a version reads as version 1; the local version is not carried over.
    EXPECT_EQ(cloud.version, 1);
    EXPECT_EQ(printed(cloud.toSyncedMap()),
              R"({"version":1,"locations":[{"id":"loc-9","name":"Shed","order":0,"createdAtMs":4,"updatedAtMs":5}],"moduleLocationIdsByMid":{"M1":["loc-9"]}})");
}

using Item = HomeLocationModuleItem<int>;

// Gives each mid as the item spells it, so "ivra-M2" keeps its prefix in the expected lists
// although it is matched as M2.
QStringList midsOf(const QList<Item>& items) {
    QStringList mids;
    for (const Item& item : items) mids.append(item.mid);
    return mids;
}

TEST(FilterAndSortHomeLocationModules, ScopeAndSortModes) {
    // The labels "pump" and "Pump" and the types "Relay" and "relay" differ only in case, so the
    // expected orders also show that case is ignored. M1 is the only item whose last field is
    // false.
    const QList<Item> items = {
        {1, "M1", "pump", "Relay", false},   {2, "ivra-M2", "Valve", "Relay", true},
        {3, "M3", "attic", "Sensor", true},  {4, "M4", "Pump", "Sensor", true},
        {5, "M5", "pump", "relay", true},
    };
    HomeLocationsPrefs prefs = twoRooms();
    struct Case {
        const char* scope;
        // Null leaves the scope without a stored mode, so the manual default applies.
        std::optional<HomeLocationSortMode> mode;
        QStringList order;
        QStringList expected;
    };
    // Under manual sorting, modules missing from the order follow the listed ones in input order.
    // With M3, M1, M3 the last entry puts M3 at index 2, behind M1 at index 1. Type sorting breaks
    // ties by label and then mid: M1 and M5 are both "pump" and come before "Valve". Status
    // sorting puts the true items first, by label, and M1 last. M2 is in both locations, so it
    // appears under loc-1 and loc-2.
    const Case cases[] = {
        {"all", std::nullopt, {}, {"M1", "ivra-M2", "M3", "M4", "M5"}},  // no order: input order
        {"all", HomeLocationSortMode::manual, {"M2", "M1"}, {"ivra-M2", "M1", "M3", "M4", "M5"}},
        {"all", HomeLocationSortMode::manual, {"M3", "M1", "M3"}, {"M1", "M3", "ivra-M2", "M4", "M5"}},  // last place wins
        {"all", HomeLocationSortMode::name, {}, {"M3", "M1", "M4", "M5", "ivra-M2"}},  // equal labels by mid
        {"all", HomeLocationSortMode::type, {}, {"M1", "M5", "ivra-M2", "M3", "M4"}},
        {"all", HomeLocationSortMode::status, {}, {"M3", "M4", "M5", "ivra-M2", "M1"}},
        {"loc-1", std::nullopt, {}, {"M1", "ivra-M2"}},
        {"loc-2", HomeLocationSortMode::name, {}, {"ivra-M2"}},
        {"unassigned", HomeLocationSortMode::name, {}, {"M3", "M4", "M5"}},
        {"gone", std::nullopt, {}, {}},
    };
    for (const Case& c : cases) {
        HomeLocationsPrefs scoped = prefs;
        if (c.mode) scoped = scoped.withSortMode(c.scope, *c.mode);
        // An empty order is not stored, so those rows run with no manual order for the scope at
        // all.
        if (!c.order.isEmpty()) scoped = scoped.withManualOrder(c.scope, c.order);
        EXPECT_EQ(midsOf(filterAndSortHomeLocationModules(items, scoped, c.scope)), c.expected)
            << c.scope << ' ' << (c.mode ? c.mode->text().toStdString() : "-");
    }
    EXPECT_EQ(midsOf(items), QStringList({"M1", "ivra-M2", "M3", "M4", "M5"}));  // the input is not changed
}

}  // namespace detail_home_locations_prefs_test
