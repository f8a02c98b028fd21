// The module data-access objects over a real store: serialised read-merge-write per module, the
// cloud-status counter and freshness rules, the state snapshot rules, kinds and bad documents.

#include "store_test_support.h"

#include "daos/config_dao.h"
#include "daos/data_dao.h"
#include "daos/state_dao.h"
#include "platform/errors.h"
#include "test_world.h"

#include <gtest/gtest.h>

namespace detail_dao_test {

using namespace detail_store_test_support;

// Gives a test its own store, opened in SetUp on a folder from testFolder(). The DAOs are built
// inside the tests on a reference to db, or on a YieldingDb around it, so db must outlive them.
// The two helpers go straight to the document store, which lets a test plant documents that a DAO
// would refuse and see the stored fields that a record type does not show.
class DaoTest : public ::testing::Test {
protected:
    void SetUp() override { db = openStore(testFolder()); }
    // Returns the document as printed text, or nullopt when there is none. Field order is part of
    // the text, so an expected string must list the fields in stored order.
    std::optional<std::string> stored(const char* store, const char* key) {
        const std::optional<Json> doc = runTask(db->doc(QString::fromLatin1(store), QString::fromLatin1(key)));
        return doc ? std::optional<std::string>(printed(*doc)) : std::nullopt;
    }
    // The false makes the body replace the stored document rather than merge into it: the counter
    // test puts one status over another and then finds none of the old fields.
    void put(const char* store, const char* key, const char* body) {
        runTask(db->setData(QString::fromLatin1(store), json(body), QString::fromLatin1(key), false));
    }
    std::unique_ptr<DocumentDb> db;
};

// Finishes the task and returns the text of its exception. The task is created before the try
// block is entered, so its error has to come out through runTask. When nothing is thrown the fixed
// text "(no error)" comes back, which makes a missing failure show up as a mismatch.
template <typename T>
std::string errorOf(QCoro::Task<T> task) {
    try {
        runTask(std::move(task));
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no error)";
}

ConfigM configWith(const char* map) { return ConfigM::fromMap2(json(map)); }

// Covers both ways a configuration is stored: as a ConfigM in configs under the mid, and as a raw
// document in datas under the mid plus "-config". In both, a remote copy that lacks local details
// must not erase them.
TEST_F(DaoTest, ConfigUpsertsOfOneModuleDoNotInterleave) {
    YieldingDb slow(*db);
    ConfigDao configs(slow);
    DataDao datas(slow);
    // A local copy with the codes, then a cloud copy of the same revision without them. Run one
    // after the other, the cloud copy gets its codes back from the stored local one; interleaved,
    // both would read nothing stored and the codes would be lost.
    Task<QString> first = configs.upsertConfig(configWith(R"({"mid":"M1","_c":5,"sss":[{"rid":1,"c":1234}]})"), ConfigTransport::local);
    // The four tasks are created before the first one is finished. Finishing each before creating
    // the next would leave nothing to interleave, and the test would pass without checking the
    // ordering.
    Task<QString> second = configs.upsertConfig(configWith(R"({"mid":"M1","_c":5,"sss":[{"rid":1,"n":"door"}]})"), ConfigTransport::remote);
    Task<QString> raw1 = datas.upsertConfig(json(R"({"t":"config","mid":"M1","_c":5,"rfs":[{"rid":4,"c":"R","bt":1}]})"), ConfigTransport::local);
    Task<QString> raw2 = datas.upsertConfig(json(R"({"t":"config","mid":"M1","_c":6,"rfs":[{"rid":4}]})"), ConfigTransport::remote);
    EXPECT_EQ(runTask(std::move(first)), "M1");
    EXPECT_EQ(runTask(std::move(second)), "M1");
    EXPECT_EQ(runTask(std::move(raw1)), "M1-config");
    EXPECT_EQ(runTask(std::move(raw2)), "M1-config");
    // The result combines both copies: the name "door" comes from the cloud copy and the code 1234
    // from the local one. The version marker follows _c, and the local marker is false because the
    // remote copy was stored last.
    const Json config = *runTask(db->doc(QStringLiteral("configs"), QStringLiteral("M1")));
    EXPECT_EQ(config.at("sss").at(0).value("n", Json()), "door");
    EXPECT_EQ(config.at("sss").at(0).value("c", Json()), 1234);
    EXPECT_EQ(config.value("__vxnPrivateVersion", Json()), 5);
    EXPECT_EQ(config.value("__vxnPrivateLocal", Json()), false);
    // The raw path follows the same rule across revisions: the remote copy raises _c from 5 to 6
    // and carries just the rid, yet c and bt from the local copy survive.
    EXPECT_EQ(stored("datas", "M1-config"),
              R"({"t":"config","mid":"M1","_c":6,"rfs":[{"rid":4,"c":"R","bt":1}],"__vxnPrivateVersion":6,"__vxnPrivateLocal":false})");

    // The reader ignores the markers; set writes only the fields the record holds.
    runTask(configs.set(configWith(R"({"mid":"M1","nodeName":"Garden"})")));
    const std::optional<ConfigM> read = runTask(configs.getByMid(QStringLiteral("M1")));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->nodeName, "Garden");
    // The revision and the sensor entry still read back after a set that held just mid and
    // nodeName, so the set merged into the document instead of replacing it.
    EXPECT_EQ(read->v_c, 5);
    EXPECT_EQ(read->sssensors->size(), 1);

    // An empty mid and an absent one are refused with the same text, and DataDao uses that text
    // too, because mid forms the document key.
    EXPECT_EQ(errorOf(configs.upsertConfig(configWith(R"({"mid":""})"), ConfigTransport::local)), "config.mid is required");
    EXPECT_EQ(errorOf(configs.upsertConfig(ConfigM(), ConfigTransport::local)), "config.mid is required");
    EXPECT_EQ(errorOf(datas.upsertConfig(json(R"({"t":"config"})"), ConfigTransport::local)), "config.mid is required");
    runTask(configs.delete_by_id(QStringLiteral("M1")));
    EXPECT_EQ(runTask(configs.query()).size(), 0);
}

// Counters decide first: a higher one replaces, a lower one is dropped. Observation time matters
// when the stored status has a counter and the new one has none. If the stored status has no
// counter either, the new one replaces it even without a time.
TEST_F(DaoTest, CloudStatusKeepsTheNewestByCounterThenByObservationTime) {
    DataDao datas(*db);
    constexpr const char* kStored5 = R"({"t":"bstat","mid":"M1","_cnt":5,"online":true,"_backendReceivedAt":"2024-05-01T10:00:00.000Z"})";
    // Times are compared as instants, not as text: 12:00:01+02:00 is 10:00:01Z, one second later
    // than this status, and replaces it, while 12:00:00+02:00 is the same instant and is dropped.
    constexpr const char* kTimed = R"({"mid":"M1","_cnt":5,"observedAt":"2024-05-01T10:00:00Z"})";
    constexpr const char* kKept = nullptr;  // the stored document unchanged
    // At an equal counter two things can still change the document. A receipt time alone is copied
    // into the stored status, which keeps its online value of true. A status that is stale and
    // offline replaces the stored one whole, and the receipt time "x" shows that this field need
    // not be a date there.
    const struct {
        const char* name;
        const char* stored;  // nullptr: nothing stored
        const char* incoming;
        const char* after;   // kKept, or the document stored after
        bool written;
    } cases[] = {
        {"higher counter replaces", kStored5, R"({"mid":"M1","_cnt":6,"online":false})", R"({"mid":"M1","_cnt":6,"online":false})", true},
        {"lower counter is dropped", kStored5, R"({"mid":"M1","_cnt":4})", kKept, false},
        {"equal counter without a receipt time is dropped", kStored5, R"({"mid":"M1","_cnt":5,"online":false})", kKept, false},
        {"equal counter refreshes only the receipt time", kStored5,
         R"({"mid":"M1","_cnt":5,"online":false,"_backendReceivedAt":"2024-05-01T11:00:00.000Z"})",
         R"({"t":"bstat","mid":"M1","_cnt":5,"online":true,"_backendReceivedAt":"2024-05-01T11:00:00.000Z"})", true},
        {"equal counter, gone stale offline: replaces", kStored5,
         R"({"mid":"M1","_cnt":5,"online":false,"stale":true,"_backendReceivedAt":"x"})",
         R"({"mid":"M1","_cnt":5,"online":false,"stale":true,"_backendReceivedAt":"x"})", true},
        {"a counter of 5.9 counts as 5", kStored5, R"({"mid":"M1","_cnt":5.9})", kKept, false},
        {"stored without a counter: anything replaces", R"({"mid":"M1","online":true})", R"({"mid":"M1"})", R"({"mid":"M1"})", true},
        {"nothing stored: written", nullptr, R"({"mid":"M1","_cnt":1})", R"({"mid":"M1","_cnt":1})", true},
        {"no counter, later observation replaces", kTimed,
         R"({"mid":"M1","observedAt":"2024-05-01T10:00:01Z"})", R"({"mid":"M1","observedAt":"2024-05-01T10:00:01Z"})", true},
        {"no counter, later time in another zone replaces", kTimed,
         R"({"mid":"M1","uat":"2024-05-01T12:00:01+02:00"})", R"({"mid":"M1","uat":"2024-05-01T12:00:01+02:00"})", true},
        {"no counter, equal observation is dropped", kTimed, R"({"mid":"M1","observedAt":"2024-05-01T12:00:00+02:00"})", kKept, false},
        {"no counter, no time is dropped", kTimed, R"({"mid":"M1","online":true})", kKept, false},
        {"unparsable observedAt: no fall-back to uat", kTimed,
         R"({"mid":"M1","observedAt":"soon","uat":"2030-01-01T00:00:00Z"})", kKept, false},
    };
    for (const auto& c : cases) {
        // Clears the store before a row. The row with nothing stored depends on it, since it
        // plants no document of its own to cover the one left by the row before.
        runTask(db->deleteDocs(QStringLiteral("datas"), Json()));
        if (c.stored) put("datas", "M1-bstat", c.stored);
        const std::optional<QString> key = runTask(datas.upsertBStat(json(c.incoming)));
        // The returned key tells the caller that something was written; nullopt means the status
        // was dropped.
        EXPECT_EQ(key, c.written ? std::optional<QString>(QStringLiteral("M1-bstat")) : std::nullopt) << c.name;
        // A row without an after value expects the stored document unchanged, so a row must not
        // leave both stored and after null. Expected text goes through json and printed, which
        // removes differences in spacing.
        EXPECT_EQ(stored("datas", "M1-bstat"), printed(json(c.after ? c.after : c.stored))) << c.name;
    }

    put("datas", "M1-bstat", kStored5);
    // A counter given as text is not converted. As a number 6 would beat the stored 5, but the
    // call fails with the field's name and the stored status stays as it was.
    EXPECT_EQ(errorOf(datas.upsertBStat(json(R"({"mid":"M1","_cnt":"6"})"))), "_cnt");
    EXPECT_EQ(stored("datas", "M1-bstat"), printed(json(kStored5)));
    EXPECT_EQ(errorOf(datas.upsertBStat(json(R"({"_cnt":6})"))), "bstat.mid is required");
    EXPECT_EQ(runTask(datas.upsertBStat(json(R"({"mid":"M1","_cnt":7})"))), "M1-bstat");  // the lock was given back
}

TEST_F(DaoTest, CloudStatusUpsertsOfOneModuleDoNotInterleave) {
    YieldingDb slow(*db);
    DataDao datas(slow);
    // Started together, the newer status first: it is stored, and the older one finds it.
    Task<std::optional<QString>> newer = datas.upsertBStat(json(R"({"t":"bstat","mid":"M1","_cnt":6})"));
    // This one must wait until counter 6 is stored and then lose to it, which gives nullopt. If
    // both read first, both would find an empty store, and 5 could be written over 6.
    Task<std::optional<QString>> older = datas.upsertBStat(json(R"({"t":"bstat","mid":"M1","_cnt":5})"));
    // Counters are compared within one module: M2 is stored with counter 1 although M1 already has
    // 6.
    Task<std::optional<QString>> other = datas.upsertBStat(json(R"({"t":"bstat","mid":"M2","_cnt":1})"));
    EXPECT_EQ(runTask(std::move(newer)), "M1-bstat");
    EXPECT_EQ(runTask(std::move(older)), std::nullopt);
    EXPECT_EQ(runTask(std::move(other)), "M2-bstat");
    EXPECT_EQ(stored("datas", "M1-bstat"), R"({"t":"bstat","mid":"M1","_cnt":6})");

    const QList<BStatM> statuses = runTask(datas.queryBStats());
    ASSERT_EQ(statuses.size(), 2);
    // Relies on M1 coming before M2 in the query result.
    EXPECT_EQ(statuses[0].cnt, 6);
    EXPECT_EQ(runTask(datas.queryBStats(QStringLiteral("M2"))).size(), 1);
}

// The merge is a plain function on two documents, so this test needs no store and uses TEST
// instead of the fixture.
TEST(StateSnapshotMerge, KeepsTheRulesForTimeUnknownWordsAndOffline) {
    // The fresh document is laid over the stored one. In the first row rssi survives, but the
    // stored time, dou and diu disappear because they count only when the fresh document brings
    // them. Without keepTime even a fresh time is removed: the last row turns
    // {"mid":"M1","time":5} into {"mid":"M1"}.
    const struct {
        const char* name;
        const char* fresh;
        bool preserveOffline;
        const char* stored;
        bool keepTime;
        const char* merged;
    } cases[] = {
        {"time and unknown words are not carried over", R"({"mid":"M1","douts":1})", false,
         R"({"mid":"M1","time":100,"dou":2,"diu":4,"rssi":-60})", false, R"({"mid":"M1","rssi":-60,"douts":1})"},
        {"new time kept with keepTime", R"({"mid":"M1","time":200,"dou":0})", false,
         R"({"mid":"M1","time":100,"dou":2})", true, R"({"mid":"M1","time":200,"dou":0})"},
        {"preserveOffline keeps the stored true", R"({"mid":"M1","offline":false})", true,
         R"({"mid":"M1","offline":true})", false, R"({"mid":"M1","offline":true})"},
        {"preserveOffline without a stored one leaves none", R"({"mid":"M1","offline":false})", true,
         R"({"mid":"M1"})", false, R"({"mid":"M1"})"},
        {"otherwise the new offline wins", R"({"mid":"M1","offline":false})", false,
         R"({"mid":"M1","offline":true})", false, R"({"mid":"M1","offline":false})"},
        {"otherwise the stored offline stays", R"({"mid":"M1"})", false,
         R"({"mid":"M1","offline":true})", false, R"({"mid":"M1","offline":true})"},
        {"nothing stored", R"({"mid":"M1","time":5})", true, "{}", false, R"({"mid":"M1"})"},
    };
    for (const auto& c : cases) {
        // Compares printed text, so field order matters: carried-over fields come before newly
        // added ones, as in rssi before douts.
        EXPECT_EQ(printed(StateDao::mergeStateSnapshotForStorage(json(c.fresh), c.preserveOffline, json(c.stored), c.keepTime)),
                  printed(json(c.merged)))
            << c.name;
    }
}

// setSnapshotIf reads the stored state, asks the caller's condition and writes, and nothing else
// for that module may come in between. The later part shows how setSnapshot and set treat offline
// and time differently.
TEST_F(DaoTest, StateSnapshotsCheckAndWriteAsOneStepPerModule) {
    YieldingDb slow(*db);
    StateDao states(slow);
    const auto stateAt = [](qint64 secs, qint64 douts) {
        StateM state;
        state.mid = QStringLiteral("M1");
        state.uat = Instant::fromSecs(secs);
        state.douts = douts;
        return state;
    };
    // The rule of the caller: apply only what is newer than the stored state.
    const auto newerThanStored = [](Instant uat) {
        // Receives the state found in the store, or nullopt. It agrees when there is no state or
        // no time to compare with; an equal time is refused because the comparison is strict.
        return [uat](const std::optional<StateM>& stored) { return !stored || !stored->uat || uat > *stored->uat; };
    };
    Task<std::optional<QString>> newer = states.setSnapshotIf(stateAt(2000, 3), false, false, newerThanStored(Instant::fromSecs(2000)));
    // Must see the state at 2000 that the first task wrote. Since 1000 is not newer, nothing is
    // written and the result is nullopt, and douts stays 3.
    Task<std::optional<QString>> older = states.setSnapshotIf(stateAt(1000, 1), false, false, newerThanStored(Instant::fromSecs(1000)));
    EXPECT_EQ(runTask(std::move(newer)), "M1");
    EXPECT_EQ(runTask(std::move(older)), std::nullopt);
    std::optional<StateM> read = runTask(states.get(QStringLiteral("M1")));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->douts, 3);

    // A local snapshot keeps the stored "offline"; set never touches it.
    put("states", "M1", R"({"mid":"M1","offline":true,"time":7})");
    StateM change = stateAt(3000, 7);
    change.offline = false;
    // With the second argument true, the stored offline value of true wins over the false in
    // change. The stored time of 7 vanishes because a snapshot does not carry an old time over.
    EXPECT_EQ(runTask(states.setSnapshot(change, true, false)), "M1");
    // Reads the raw document, because the check below needs to know whether the time field exists
    // at all.
    Json doc = *runTask(db->doc(QStringLiteral("states"), QStringLiteral("M1")));
    EXPECT_EQ(doc.value("offline", Json()), Json(true));
    EXPECT_FALSE(doc.contains("time"));
    EXPECT_EQ(doc.value("douts", Json()), Json(7));
    change.douts = 8;
    // change still holds offline as false here, yet set updates douts to 8 and leaves the stored
    // offline alone.
    runTask(states.set(change));
    doc = *runTask(db->doc(QStringLiteral("states"), QStringLiteral("M1")));
    EXPECT_EQ(doc.value("offline", Json()), Json(true));
    EXPECT_EQ(doc.value("douts", Json()), Json(8));
    // The same record with the second argument false finally lets its own offline value through.
    runTask(states.setSnapshot(change, false, false));
    EXPECT_EQ(runTask(states.get(QStringLiteral("M1")))->offline, false);
}

TEST_F(DaoTest, BadDocumentsAreSkippedAndKindsSelectedByTheirFields) {
    DataDao datas(*db);
    StateDao states(*db);
    ConfigDao configs(*db);
    // Without an explicit key the document is stored under mid, a hyphen and t, here M1-scenes.
    EXPECT_EQ(runTask(datas.set(json(R"({"t":"scenes","mid":"M1","_c":2,"items":[{"i":1}]})"))), "M1-scenes");
    runTask(datas.set(json(R"({"t":"scenes","mid":"M2","items":[{"i":1}]})")));
    // set accepts this document, since the items are not checked until a reader turns them into
    // records.
    runTask(datas.set(json(R"({"t":"scenes","mid":"M3","items":[1]})")));  // an item that is not a map
    runTask(datas.set(json(R"({"t":"groups","mid":"M1","items":[]})")));
    // The online value has the wrong type, so queryBStats leaves this document out and returns M2
    // alone.
    runTask(datas.set(json(R"({"t":"bstat","mid":"M1","online":"yes"})")));
    runTask(datas.set(json(R"({"t":"bstat","mid":"M2","online":true})")));
    // A second scenes document for M1 under a key that does not follow the pattern. The scene
    // query still finds it, which shows that documents are selected by their t field and not by
    // key.
    runTask(datas.set(json(R"({"t":"scenes","mid":"M1","items":[]})"), QStringLiteral("old-key")));
    EXPECT_EQ(errorOf(datas.set(json(R"({"t":"scenes"})"))), "data.mid is required");

    const QList<Collection<SceneM>> scenes = runTask(datas.queryScenes());
    ASSERT_EQ(scenes.size(), 3);  // M1-scenes, M2-scenes, old-key; M3 skipped
    // The count comes from _c; M2 has none and reads as 0.
    EXPECT_EQ(scenes[0].cnt(), 2);
    EXPECT_EQ(scenes[1].mid, "M2");
    EXPECT_EQ(scenes[1].cnt(), 0);
    EXPECT_EQ(runTask(datas.queryScenes(QStringLiteral("M2"))).size(), 1);
    EXPECT_EQ(runTask(datas.queryGroups(QStringLiteral("M1"))).size(), 1);
    EXPECT_EQ(runTask(datas.queryScheds()).size(), 0);
    // A reader of the caller's choosing (the rule, controller and schedule records bring their own).
    const auto ids = runTask(datas.queryIFTTTs<qint64>(std::nullopt, [](const Json& item) { return item.at("i").get<qint64>(); }));
    // No ifts document is stored yet, so the reader has no item to read and the list is empty.
    EXPECT_TRUE(ids.isEmpty());
    runTask(datas.set(json(R"({"t":"ifts","mid":"M1","items":[{"i":4},{"i":9}]})")));
    // The caller's function turns one item into one value, and the order of the items is kept.
    EXPECT_EQ(runTask(datas.queryIFTTTs<qint64>(QStringLiteral("M1"), [](const Json& item) { return item.at("i").get<qint64>(); }))[0].items,
              QList<qint64>({4, 9}));
    ASSERT_EQ(runTask(datas.queryBStats()).size(), 1);

    put("states", "A", R"({"online":true})");  // no "mid"
    put("states", "M1", R"({"mid":"M1"})");
    EXPECT_EQ(runTask(states.query()).size(), 1);
    // Asking for the unreadable document by its key gives nullopt too, the same answer as for a
    // missing one.
    EXPECT_EQ(runTask(states.get(QStringLiteral("A"))), std::nullopt);
    // A list where type is expected makes the whole configuration unreadable; M2, stored next, is
    // still returned.
    put("configs", "M1", R"({"mid":"M1","type":[]})");
    put("configs", "M2", R"({"mid":"M2"})");
    EXPECT_EQ(runTask(configs.query()).size(), 1);
    EXPECT_EQ(runTask(configs.getByMid(QStringLiteral("M1"))), std::nullopt);

    QList<qsizetype> sizes;
    // Created after sizes and therefore destroyed before it, which matters because the subscriber
    // writes to sizes by reference.
    QObject context;
    states.queryStream().subscribe(&context, [&sizes](const QList<StateM>& list) { sizes.append(list.size()); });
    StateM state;
    state.mid = QStringLiteral("M2");
    runTask(states.set(state));
    // The first 1 arrives on subscribing and counts M1 alone, since the document without a mid is
    // skipped. The 2 follows from the write of M2 and is already there when runTask returns.
    EXPECT_EQ(sizes, QList<qsizetype>({1, 2}));

    // Removes by the mid field, so the scenes document under old-key goes as well.
    runTask(datas.delete_by_mid(QStringLiteral("M1")));
    runTask(states.delete_by_id(QStringLiteral("M1")));
    EXPECT_EQ(runTask(db->query(QStringLiteral("datas"), json(R"({"mid":"M1"})"), {})).size(), 0);
    // Eight documents were stored in datas and five belonged to M1. The three left are the M2
    // scenes, the M3 scenes and the M2 bstat; this direct query also counts M3, which the scene
    // reader skips.
    EXPECT_EQ(runTask(db->query(QStringLiteral("datas"), Json(), {})).size(), 3);
    // The deletion reaches the subscriber as well: M2 is the one readable state left.
    EXPECT_EQ(sizes.last(), 1);
}

}  // namespace detail_dao_test
