// The preference-backed data-access objects over real preference files, and the inbox cache over a
// real SQLite store: per-user locations with the pending-sync flag and the guard against a cloud copy
// overwriting a local edit, the shared dashboard layout, the app state, and the per-account inbox.

#include "../models/record_test_support.h"
#include "daos/app_state_dao.h"
#include "daos/dashboard_prefs_dao.h"
#include "daos/home_locations_prefs_dao.h"
#include "daos/notification_inbox_dao.h"
#include "db/document_db.h"
#include "fake_clock.h"
#include "platform/preference_store.h"
#include "run_task.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <memory>

namespace detail_prefs_daos_test {

using namespace detail_record_test_support;
using namespace std::chrono_literals;

// Gives a test a preference store in its own folder and a clock that moves only when the test
// advances it.
class PrefsDaoTest : public ::testing::Test {
protected:
    void SetUp() override { defaults = runTask(store.open(PreferenceStore::kDefault), 5s); }

    // Reads past the data-access object, to see what really is in the container. No value means
    // that the key was never written, which the tests keep apart from a stored "false".
    std::optional<std::string> stored(const QString& key) const {
        const std::optional<Json> value = defaults->read(key);
        return value ? std::optional<std::string>(printed(*value)) : std::nullopt;
    }

    // Declared before scopedClock, which refers to it: members are destroyed in reverse order, so
    // the clock is still there when the scope ends. It starts at 1,000,000 ms, the base of the
    // times expected below.
    FakeClock clock{Instant::fromMillis(1'000'000)};
    ScopedClock scopedClock{clock};
    PreferenceStore store{testFolder()};
    // Filled in by SetUp(), and not deleted here. The data-access objects are built on it, so it
    // must be set before any of them is made.
    PreferenceContainer* defaults = nullptr;
};

// The data-access object asks for the user through a function, so a test changes account simply by
// assigning to user. localChanges counts how often a local edit was reported.
class LocationsDaoTest : public PrefsDaoTest {
protected:
    // The base SetUp() has to run first: it sets defaults, which the next line dereferences.
    void SetUp() override {
        PrefsDaoTest::SetUp();
        dao = std::make_unique<HomeLocationsPrefsDao>(*defaults, [this] { return user; });
        dao->onLocalChange = [this] { ++localChanges; };
    }
    // Reads the current preferences, adds the location at the end and writes the result back. The
    // order number is the count before the insertion, so the first location gets 0. Without a user
    // the read gives defaults and the write is dropped.
    void addLocation(const QString& id, const QString& name) {
        const HomeLocationsPrefs prefs = dao->get();
        runTask(dao->set(prefs.upsertLocation(HomeLocation(id, name, prefs.locations.size(), HomeLocationsPrefs::nowMs(), 0))));
    }

    std::optional<QString> user = QStringLiteral("u1");
    std::unique_ptr<HomeLocationsPrefsDao> dao;
    int localChanges = 0;
};

// Sort modes belong to the device and are not uploaded, so changing one is saved without marking
// anything for the cloud. Adding a location changes the synced part: it raises the flag and
// reports one local change.
TEST_F(LocationsDaoTest, OnlyAChangeOfTheSyncedPartRaisesThePendingFlag) {
    runTask(dao->set(dao->get().withSortMode("all", HomeLocationSortMode::name)));
    EXPECT_EQ(dao->get().sortModeForScope("all"), HomeLocationSortMode::name);
    EXPECT_FALSE(dao->hasPendingSync("u1"));
    // The flag key does not exist at all yet; it is not merely "false".
    EXPECT_EQ(stored("home_locations_sync_pending_v1.u1"), std::nullopt);
    EXPECT_EQ(localChanges, 0);

    clock.advance(1500ms);
    addLocation("loc-1", "Kitchen");
    EXPECT_TRUE(dao->hasPendingSync("u1"));
    EXPECT_EQ(localChanges, 1);
    // The start of 1,000,000 ms plus the 1,500 ms advanced above: the creation time comes from the
    // replaced clock.
    EXPECT_EQ(dao->get().locations.front().createdAtMs(), 1'001'500);

    // written again even when nothing changed, without a new sync
    runTask(dao->set(dao->get()));
    EXPECT_EQ(localChanges, 1);

    runTask(dao->removeDevice("M1"));  // nothing assigned: no change of the synced part
    EXPECT_EQ(localChanges, 1);
}

// Preferences and flag are stored under keys that end in the user's id, so switching the account
// neither shows nor changes another user's data.
TEST_F(LocationsDaoTest, UsersAreKeptApartAndNoUserWritesNothing) {
    addLocation("loc-1", "Kitchen");
    user = QStringLiteral("u2");
    EXPECT_FALSE(dao->get().hasLocations());
    EXPECT_FALSE(dao->hasPendingSync("u2"));
    addLocation("loc-9", "Barn");
    EXPECT_EQ(dao->getForUser("u1").locations.front().name(), "Kitchen");
    EXPECT_EQ(dao->getForUser("u2").locations.front().name(), "Barn");

    // A missing id and an empty one both count as nobody being signed in. Without the second case,
    // an empty id could lead to a key with nothing after its dot.
    for (const std::optional<QString>& none : {std::optional<QString>(), std::optional<QString>(QString())}) {
        user = none;
        EXPECT_EQ(dao->currentUserId(), std::nullopt);
        EXPECT_FALSE(dao->get().hasLocations());
        // Comparing the whole key list shows that neither the preferences nor the pending flag was
        // created.
        const QStringList keysBefore = defaults->keys();
        addLocation("loc-5", "Nowhere");
        EXPECT_EQ(defaults->keys(), keysBefore);
    }
    // One for Kitchen and one for Barn. The two attempts without a user reported nothing.
    EXPECT_EQ(localChanges, 2);

    // a stored value that is not a map reads as the defaults
    runTask(defaults->write("home_locations_prefs_v2.u3", json("[1,2]")));
    EXPECT_EQ(printed(dao->getForUser("u3").toMap()), printed(HomeLocationsPrefs().toMap()));
}

// The result has three forms: no value when the call was refused because the local copy or its
// flag is not as expected, false when it was accepted but changed nothing, true when the cloud
// copy was taken. The caller hands in the fingerprint and flag it saw before it went to the
// network.
TEST_F(LocationsDaoTest, CloudCopyIsTakenOnlyWhileTheLocalCopyIsUnchanged) {
    addLocation("loc-1", "Kitchen");
    // Fingerprint and reply are both taken before the second location is added, as in an upload
    // that is still on its way.
    const QString beforeUpload = HomeLocationsPrefsDao::syncedFingerprint(dao->get());
    const Json cloudReply = dao->get().toSyncedMap();

    // the user adds a location while the upload is under way: the reply must not undo it
    clock.advance(800ms);
    addLocation("loc-2", "Garden");
    const std::optional<std::string> edited = stored("home_locations_prefs_v2.u1");
    // The fingerprint no longer fits because loc-2 was added. Nothing is written and the flag
    // stays raised, so the new location is still waiting for the next upload.
    EXPECT_EQ(runTask(dao->applySyncedSettingsIfUnchanged("u1", cloudReply, beforeUpload, true)), std::nullopt);
    EXPECT_EQ(stored("home_locations_prefs_v2.u1"), edited);
    EXPECT_TRUE(dao->hasPendingSync("u1"));

    // the next pass uploads both; the cloud echoes them back: nothing changes, the flag is cleared
    const QString secondUpload = HomeLocationsPrefsDao::syncedFingerprint(dao->get());
    // Fingerprint and flag both fit now, so the call is accepted. It returns false because the
    // reply equals the local copy, yet it still clears the flag.
    EXPECT_EQ(runTask(dao->applySyncedSettingsIfUnchanged("u1", dao->get().toSyncedMap(), secondUpload, true)), false);
    EXPECT_FALSE(dao->hasPendingSync("u1"));
    // Clearing writes false instead of removing the key, unlike the untouched state in the first
    // test.
    EXPECT_EQ(stored("home_locations_sync_pending_v1.u1"), "false");

    // the wrong expected flag is refused as well
    const QString now = HomeLocationsPrefsDao::syncedFingerprint(dao->get());
    // The fingerprint is current, but the flag was cleared above while true is expected. Both have
    // to match.
    EXPECT_EQ(runTask(dao->applySyncedSettingsIfUnchanged("u1", cloudReply, now, true)), std::nullopt);

    // a download that differs is taken: locations and assignments from the cloud, the rest kept
    runTask(dao->set(dao->get().withSelectedLocation("loc-1").withSortMode("loc-1", HomeLocationSortMode::type)));
    // This copy lacks loc-2 and puts M1 into loc-1. The selection and sort mode set just before
    // are outside the synced part, so the flag is still false, as the next call expects.
    const Json download = json(R"({"version":1,"locations":[{"id":"loc-1","name":"Kitchen","order":0,"createdAtMs":5,"updatedAtMs":6}],
        "moduleLocationIdsByMid":{"M1":["loc-1"]}})");
    EXPECT_EQ(runTask(dao->applySyncedSettingsIfUnchanged("u1", download, HomeLocationsPrefsDao::syncedFingerprint(dao->get()), false)),
              true);
    const HomeLocationsPrefs merged = dao->get();
    // The download goes through the same reading and writing as the stored copy, so that only its
    // content is compared. Equality also means that loc-2 is gone: the cloud list replaces the
    // local one and is not merged into it.
    EXPECT_TRUE(sameJson(merged.toSyncedMap(), HomeLocationsPrefs().withSyncedMap(download).toSyncedMap()));
    EXPECT_EQ(merged.selectedLocationId, "loc-1");
    EXPECT_EQ(merged.sortModeForScope("loc-1"), HomeLocationSortMode::type);
    EXPECT_EQ(localChanges, 2);  // taking a cloud copy is no local change
}

// A fingerprint is JSON text, and the same content can be printed with its keys in another order.
// Comparing the texts directly would report a change where there is none.
TEST_F(LocationsDaoTest, FingerprintsAreComparedAsJson) {
    const Json a = json(R"({"version":1,"locations":[],"moduleLocationIdsByMid":{"M1":["x"],"M2":["y"]}})");
    const Json b = json(R"({"moduleLocationIdsByMid":{"M2":["y"],"M1":["x"]},"locations":[],"version":1})");
    const QString fa = QString::fromUtf8(printJson(a));
    const QString fb = QString::fromUtf8(printJson(b));
    // Makes sure that the two texts really differ; otherwise the comparisons below would prove
    // nothing.
    ASSERT_NE(fa, fb);
    EXPECT_TRUE(sameJson(parseJson(fa.toUtf8()), parseJson(fb.toUtf8())));
    EXPECT_TRUE(HomeLocationsPrefsDao::sameFingerprint(fa, fb));
    // The same keys and the same ids, but with the assignments swapped: this has to count as a
    // difference.
    EXPECT_FALSE(HomeLocationsPrefsDao::sameFingerprint(fa, QString::fromUtf8(printJson(
                                                               json(R"({"version":1,"locations":[],"moduleLocationIdsByMid":{"M1":["y"],"M2":["x"]}})")))));
    // Text that cannot be parsed counts as different instead of raising an error.
    EXPECT_FALSE(HomeLocationsPrefsDao::sameFingerprint(fa, "not json"));

    // the fingerprint of a stored location without times stays the same as time passes, so a sync
    // that finds the same copy in the cloud finds nothing to do
    runTask(defaults->write("home_locations_prefs_v2.u1", json(R"({"locations":[{"id":"loc-1","name":"Kitchen"}]})")));
    const QString first = HomeLocationsPrefsDao::syncedFingerprint(dao->get());
    clock.advance(10s);
    EXPECT_EQ(HomeLocationsPrefsDao::syncedFingerprint(dao->get()), first);
    runTask(dao->set(dao->get()));
    // If the missing times were filled in from the clock, this write, ten seconds later, would
    // look like an edit and raise the flag.
    EXPECT_FALSE(dao->hasPendingSync("u1"));
    EXPECT_EQ(runTask(dao->applySyncedSettingsIfUnchanged("u1", dao->get().toSyncedMap(), first, false)), false);
}

// There is no user in the key: one layout serves whoever is signed in. A missing value and one
// that is not a map both read as the defaults.
TEST_F(PrefsDaoTest, DashboardIsSharedAndRemovingADeviceDropsItsItems) {
    DashboardPrefsDao dao(*defaults);
    EXPECT_EQ(printed(dao.get().toMap()), printed(DashboardPrefs().toMap()));
    runTask(defaults->write("dashboard_prefs", json(R"("not a map")")));
    EXPECT_EQ(printed(dao.get().toMap()), printed(DashboardPrefs().toMap()));

    // The same device appears with and without its prefix, as a module, as an output and inside a
    // room, to show that removal compares normalized ids.
    runTask(dao.set(DashboardPrefs::fromMap(json(R"({"favorites":[{"type":"module","mid":"M1"},{"type":"output","mid":"ivra-M1","id":1},
        {"type":"output","mid":"M2","id":1}],"rooms":[{"id":"r","name":"Hall","items":[{"type":"module","mid":"ivra-M1"}]}]})"))));
    // Removed by its prefixed id, yet the entries stored as plain M1 go too. The room stays, with
    // an empty item list, and M2 is untouched.
    runTask(dao.removeDevice("ivra-M1"));
    EXPECT_EQ(printed(dao.get().toMap()["favorites"]), R"([{"type":"output","mid":"M2","id":1}])");
    EXPECT_EQ(printed(dao.get().toMap()["rooms"]), R"([{"id":"r","name":"Hall","items":[]}])");

    // Only the first occurrence of the prefix is cut, wherever it stands in the id, and upper and
    // lower case are kept apart.
    EXPECT_EQ(DashboardPrefsDao::_normalizeMid("x-ivra-M1"), "x-M1");
    EXPECT_EQ(DashboardPrefsDao::_normalizeMid("IVRA-M1"), "IVRA-M1");
    EXPECT_EQ(DashboardPrefsDao::_normalizeMid("ivra-ivra-M1"), "ivra-M1");
}

// Reading never passes a bad stored value on as an error: the whole state falls back to its
// defaults.
TEST_F(PrefsDaoTest, AppStateFallsBackToDefaultsWhenStoredBadly) {
    AppStateDao dao(*defaults);
    // Nothing is stored yet. Settings without a value are left out of the text, so only the two
    // that have a default show.
    EXPECT_EQ(dao.get().toJson(), R"({"home_ui_mode":"classic","module_section_redesign":false})");
    runTask(defaults->write("app_state", json(R"({"disable_local":true,"home_ui_mode":"dashboardPreview"})")));
    EXPECT_EQ(dao.get().disable_local, true);
    EXPECT_EQ(dao.get().home_ui_mode, HomeUiMode::dashboardPreview);
    // The first two are not maps, the others have one field of the wrong type. A single bad field
    // discards the whole stored state, not just that field.
    for (const char* bad : {R"(5)", R"("text")", R"({"disable_remote":"yes"})", R"({"static_ip_devices":[1]})"}) {
        runTask(defaults->write("app_state", json(bad)));
        EXPECT_EQ(dao.get().toJson(), R"({"home_ui_mode":"classic","module_section_redesign":false})") << bad;
    }
}

// Runs the inbox over a real database in the test's folder. Items can be put in through the
// data-access object or, to plant a broken one, directly through the database.
class InboxDaoTest : public ::testing::Test {
protected:
    void SetUp() override { db = runTask(DocumentDb::open(testFolder()), 10s); }
    // A null nid leaves the key out, which makes an item that the inbox cannot read. The other
    // fields are the same for all items, so only id and time decide the outcome.
    static Json item(const char* nid, const char* createdAt) {
        Json map = json(R"({"sourceKind":"support","category":"support","title":"T","body":"B","readAt":null})");
        if (nid) map["nid"] = nid;
        map["createdAt"] = createdAt;
        return map;
    }
    // Keeps the order in which load() returned the items, so a comparison with a list checks the
    // sorting as well.
    QStringList ids(const QString& account) {
        QStringList ids;
        for (const InboxNotification& n : runTask(dao().load(account))) ids.append(n.nid);
        return ids;
    }
    // Made on first use, because db is only open after SetUp(). Later calls return the same
    // object.
    NotificationInboxDao& dao() { return dao_ ? *dao_ : *(dao_ = std::make_unique<NotificationInboxDao>(*db)); }

    // Declared before dao_, so that the data-access object is destroyed first, while its database
    // still exists.
    std::unique_ptr<DocumentDb> db;
    std::unique_ptr<NotificationInboxDao> dao_;
};

TEST_F(InboxDaoTest, LoadSkipsUnreadableItemsAndSortsNewestFirst) {
    const QString store = NotificationInboxDao::storeOf("acc");
    // Written past the data-access object, in an order that differs from the expected one.
    runTask(db->setData(store, item("a", "2024-05-01T10:00:00Z"), QStringLiteral("a"), false));
    runTask(db->setData(store, item(nullptr, "2024-05-03T10:00:00Z"), QStringLiteral("lost"), false));
    runTask(db->setData(store, item("c", "2024-05-02T10:00:00.000001Z"), QStringLiteral("c"), false));
    runTask(db->setData(store, item("b", "2024-05-02T10:00:00.000001Z"), QStringLiteral("b"), false));
    runTask(db->setData(store, item("d", "2024-05-02T10:00:00Z"), QStringLiteral("d"), false));
    // The item without an id is skipped although it is the newest; its document key does not stand
    // in for the missing field. b and c have the same time and are ordered by id, though c was
    // stored first. d is one microsecond older, so the comparison must not stop at milliseconds.
    EXPECT_EQ(ids("acc"), QStringList({"b", "c", "d", "a"}));
    // An account that never stored anything reads as empty, not as an error.
    EXPECT_TRUE(ids("other").isEmpty());
}

TEST_F(InboxDaoTest, PutAllKeepsOthersAndReplaceMakesTheWholeCache) {
    const auto read = [](const char* nid, const char* at) { return InboxNotification::fromMap(item(nid, at)); };
    runTask(dao().replace("acc", {read("a", "2024-05-01T10:00:00Z"), read("b", "2024-05-02T10:00:00Z")}));
    runTask(dao().replace("acc2", {read("z", "2024-05-01T10:00:00Z")}));
    // Has the id and time of a stored item but another title. putAll() must overwrite that item
    // instead of adding a third one, and must leave b alone.
    InboxNotification updated = read("a", "2024-05-01T10:00:00Z");
    updated.title = QStringLiteral("Changed");
    runTask(dao().putAll("acc", {updated}));
    const QList<InboxNotification> items = runTask(dao().load("acc"));
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[1].title, "Changed");
    EXPECT_EQ(items[0].nid, "b");

    // An empty list empties the cache of this account only; the item of the second account is
    // still there.
    runTask(dao().replace("acc", {}));
    EXPECT_TRUE(ids("acc").isEmpty());
    EXPECT_EQ(ids("acc2"), QStringList({"z"}));
}

}  // namespace detail_prefs_daos_test
