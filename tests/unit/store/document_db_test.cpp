// The document store on real SQLite files: typed filters, sort orders, merges, deletes, streams,
// unreadable rows, all-or-nothing batches and the file's privacy.

#include "store_test_support.h"

#include "db/document_db.h"
#include "db/sqlite.h"
#include "platform/errors.h"
#include "started.h"
#include "test_world.h"
#include "wait_until.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace detail_document_db_test {

using namespace detail_store_test_support;
using namespace std::chrono_literals;

QStringList keysOf(const QList<Json>& docs) {
    QStringList keys;
    for (const Json& doc : docs) keys.append(QString::fromStdString(doc.value("k", std::string("?"))));
    return keys;
}

int modeOf(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return -1;
    return static_cast<int>(info.st_mode & 07777);
}

// Writes document `n`, then, once it is on disk, notes `n` as heard and goes on for 3 ms, as the
// handling of a packet goes on after its write; a write the store never told notes itself cancelled.
Task<> writeThenGoOn(DocumentDb* db, int n, std::shared_ptr<std::vector<int>> heard, std::shared_ptr<int> cancelled) {
    Task<QString> write = db->setData(QStringLiteral("states"), Json::object({{"k", n}}), QString::number(n), false);
    try {
        co_await std::move(write);
    } catch (const Cancelled&) {
        ++*cancelled;
        co_return;
    }
    heard->push_back(n);
    QElapsedTimer busy;
    busy.start();
    while (busy.elapsed() < 3) {
    }
}

class DocumentDbTest : public ::testing::Test {
protected:
    void SetUp() override { db = openStore(testFolder()); }
    // Each document also holds its own key as "k", so results show which documents came back.
    void put(const char* store, const char* key, const char* body) {
        Json doc = json(body);
        doc["k"] = key;
        runTask(db->setData(QString::fromLatin1(store), doc, QString::fromLatin1(key), false));
    }
    QStringList query(const char* store, const char* filter, QList<SortOrderm> orders = {}) {
        return keysOf(runTask(db->query(QString::fromLatin1(store), json(filter), std::move(orders))));
    }
    std::unique_ptr<DocumentDb> db;
};

TEST_F(DocumentDbTest, FiltersCompareTheKindAsWellAsTheValue) {
    put("t", "int1", R"({"v": 1, "mid": "M1"})");
    put("t", "real1", R"({"v": 1.0, "mid": "M2"})");
    put("t", "text1", R"({"v": "1", "mid": "M1"})");
    put("t", "true", R"({"v": true, "mid": "M1"})");
    put("t", "false", R"({"v": false})");
    put("t", "zero", R"({"v": 0})");
    put("t", "null", R"({"v": null})");
    put("t", "none", R"({})");
    put("t", "list", R"({"v": [1, "a"]})");
    put("other", "int1", R"({"v": 1})");

    const struct {
        const char* filter;
        QStringList keys;
    } cases[] = {
        {R"({"v": 1})", {"int1", "real1"}},  // numbers by value
        {R"({"v": 1.0})", {"int1", "real1"}},
        {R"({"v": "1"})", {"text1"}},
        {R"({"v": true})", {"true"}},
        {R"({"v": false})", {"false"}},
        {R"({"v": 0})", {"zero"}},
        {R"({"v": null})", {"null"}},  // a present null, not a missing field
        {R"({"v": [1, "a"]})", {"list"}},
        {R"({"v": 1, "mid": "M1"})", {"int1"}},  // every pair must hold
        {R"({"v": "x"})", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(query("t", c.filter), c.keys) << c.filter;
    EXPECT_THROW(query("t", R"({"v\"": 1})"), AppError);  // a field name the path cannot hold
    // No filter and an empty one: the whole store in key order; an unknown store is empty.
    const QStringList all = {"false", "int1", "list", "none", "null", "real1", "text1", "true", "zero"};
    EXPECT_EQ(query("t", "null"), all);
    EXPECT_EQ(query("t", "{}"), all);
    EXPECT_EQ(query("nothing-here", "{}"), QStringList());
}

TEST_F(DocumentDbTest, AModulesDocumentsOfSomeKindsComeInOneRead) {
    put("datas", "M-scheds", R"({"t": "scheds", "mid": "M"})");
    put("datas", "M-config", R"({"t": "config", "mid": "M"})");
    put("datas", "M-douts", R"({"t": "douts", "mid": "M"})");
    put("datas", "M-ifts", R"({"t": "ifts", "mid": "M"})");
    put("datas", "N-config", R"({"t": "config", "mid": "N"})");
    put("datas", "M-odd", R"({"t": ["config"], "mid": "M"})");
    put("datas", "M-number", R"({"t": "config", "mid": 7})");
    put("other", "M-config", R"({"t": "config", "mid": "M"})");
    const auto read = [this](const char* mid, QStringList kinds) {
        return keysOf(runTask(db->moduleDocs(QStringLiteral("datas"), QString::fromLatin1(mid), std::move(kinds))));
    };
    // Only that module's, only those kinds (texts both), in key order.
    EXPECT_EQ(read("M", {"douts", "config"}), (QStringList{"M-config", "M-douts"}));
    EXPECT_EQ(read("M", {"ifts"}), QStringList{"M-ifts"});
    EXPECT_EQ(read("N", {"config", "douts"}), QStringList{"N-config"});
    EXPECT_EQ(read("M", {"bstat"}), QStringList());
    EXPECT_EQ(read("M", {}), QStringList());
}

// Some kinds of every module in one read: what a query per kind gives, together, in key order; a long
// document (read first only for its kind) as a short one; a row that is not JSON is left out.
TEST_F(DocumentDbTest, SomeKindsOfEveryModuleComeInOneRead) {
    const std::string longItems = "[" + std::string(1500, ' ') + "1]";
    put("datas", "N-ifts", (R"({"t": "ifts", "mid": "N", "items": )" + longItems + "}").c_str());
    put("datas", "M-scheds", (R"({"t": "scheds", "mid": "M", "items": )" + longItems + "}").c_str());
    put("datas", "M-config", R"({"t": "config", "mid": "M"})");
    put("datas", "N-config", R"({"t": "config", "mid": "N"})");
    put("datas", "M-douts", R"({"t": "douts", "mid": "M"})");
    put("datas", "M-odd", R"({"t": ["config"], "mid": "M"})");
    put("other", "A-config", R"({"t": "config", "mid": "A"})");
    put("damaged", "A-config", R"({"t": "config", "mid": "A"})");
    {
        // Damage written behind the store's back (before this turn's reads, which keep one snapshot).
        SqliteDb raw(db->generatePath());
        Stmt insert(raw, "INSERT INTO docs (store, key, doc) VALUES ('damaged', 'B-config', '{\"t\": \"config\", ')");
        insert.run();
    }
    const auto read = [this](const char* store, QStringList kinds) {
        return keysOf(runTask(db->docsOfKinds(QString::fromLatin1(store), std::move(kinds))));
    };
    EXPECT_EQ(read("datas", {"ifts", "config"}), (QStringList{"M-config", "N-config", "N-ifts"}));
    EXPECT_EQ(read("datas", {"config", "ifts"}), query("datas", R"({"t": "config"})") + query("datas", R"({"t": "ifts"})"));
    EXPECT_EQ(read("datas", {"scheds"}), QStringList{"M-scheds"});
    EXPECT_EQ(read("datas", {"bstat"}), QStringList());
    EXPECT_EQ(read("datas", {}), QStringList());
    EXPECT_EQ(read("damaged", {"config"}), QStringList{"A-config"});

    // A large store is read on a worker thread through a connection of its own: a write of this turn,
    // not yet committed, is in it all the same, and a damaged row is left out there too.
    {
        SqliteDb raw(db->generatePath());
        raw.exec("BEGIN");
        for (qint64 i = 0; i <= DocumentDb::kAsideRows; ++i) {
            Stmt insert(raw, "INSERT INTO docs (store, key, doc) VALUES ('datas', ?, '{\"t\": \"filler\", \"mid\": \"F\"}')");
            insert.bind(QStringLiteral("F-%1").arg(i, 5, 10, QLatin1Char('0')));
            insert.run();
        }
        Stmt damaged(raw, "INSERT INTO docs (store, key, doc) VALUES ('datas', 'B-config', '{\"t\": \"config\", ')");
        damaged.run();
        raw.exec("COMMIT");
    }
    QCoreApplication::processEvents();  // this turn's reads end
    Task<QString> pending = db->setData(QStringLiteral("datas"), json(R"({"t": "config", "mid": "P", "k": "P-config"})"), QStringLiteral("P-config"), false);
    EXPECT_EQ(read("datas", {"config"}), (QStringList{"M-config", "N-config", "P-config"}));
    EXPECT_EQ(runTask(std::move(pending)), QStringLiteral("P-config"));
}

// A store of few rows in a database of megabytes (a long stored text) is read across its modules on
// the worker as well, by query too, and gives what a read here would: filters and sort orders
// applied, the long text whole, this turn's uncommitted write in it. One module's read stays here and
// answers at once.
TEST_F(DocumentDbTest, AReadAcrossTheModulesOfADatabaseOfMegabytesRunsOnTheWorkerAndGivesTheSameDocuments) {
    const std::string text(size_t(DocumentDb::kAsideBytes) + 4096, 'x');
    Json notes = Json::object({{"t", "notes"}, {"mid", "M1"}, {"n", 2}, {"k", "M1-notes"}, {"text", text}});
    runTask(db->setData(QStringLiteral("datas"), notes, QStringLiteral("M1-notes"), false));
    put("datas", "M2-notes", R"({"t": "notes", "mid": "M2", "n": 1})");
    put("datas", "M2-config", R"({"t": "config", "mid": "M2"})");
    QCoreApplication::processEvents();  // this turn's reads end
    Task<QString> pending = db->setData(QStringLiteral("datas"), json(R"({"t": "notes", "mid": "P", "n": 3, "k": "P-notes"})"),
                                        QStringLiteral("P-notes"), false);

    Started<QList<Json>> whole(db->query(QStringLiteral("datas"), Json::object(), {}));
    Started<QList<Json>> sorted(db->query(QStringLiteral("datas"), json(R"({"t": "notes"})"), {{QStringLiteral("n"), false}}));
    Started<QList<Json>> kinds(db->docsOfKinds(QStringLiteral("datas"), {QStringLiteral("notes")}));
    Started<QList<Json>> oneModule(db->query(QStringLiteral("datas"), json(R"({"mid": "M2"})"), {}));
    EXPECT_FALSE(whole.done());
    EXPECT_FALSE(sorted.done());
    EXPECT_FALSE(kinds.done());
    ASSERT_TRUE(oneModule.done());
    EXPECT_EQ(keysOf(oneModule.value()), (QStringList{"M2-config", "M2-notes"}));

    EXPECT_EQ(keysOf(whole.result()), (QStringList{"M1-notes", "M2-config", "M2-notes", "P-notes"}));
    EXPECT_EQ(whole.value().first(), notes);
    EXPECT_EQ(keysOf(sorted.result()), (QStringList{"P-notes", "M1-notes", "M2-notes"}));
    EXPECT_EQ(keysOf(kinds.result()), (QStringList{"M1-notes", "M2-notes", "P-notes"}));
    EXPECT_EQ(runTask(std::move(pending)), QStringLiteral("P-notes"));
}

TEST_F(DocumentDbTest, SortsMissingFieldsFirstAscendingAndLastDescendingWithKeysBreakingTies) {
    // The inbox order: newest "createdAt" first, undated items last, equal times by id.
    put("notification_inbox:u1", "n3", R"({"createdAt": "2024-05-01T10:00:00.000Z"})");
    put("notification_inbox:u1", "n1", R"({"title": "undated"})");
    put("notification_inbox:u1", "n4", R"({"createdAt": "2024-05-01T12:00:00.000Z"})");
    put("notification_inbox:u1", "n2", R"({"createdAt": "2024-05-01T10:00:00.000Z"})");
    const SortOrderm newestFirst{QStringLiteral("createdAt"), false, true};
    EXPECT_EQ(query("notification_inbox:u1", "null", {newestFirst}), QStringList({"n4", "n2", "n3", "n1"}));
    const SortOrderm oldestFirst{QStringLiteral("createdAt"), true, false};
    EXPECT_EQ(query("notification_inbox:u1", "null", {oldestFirst}), QStringList({"n1", "n2", "n3", "n4"}));

    // Numbers by value (2 before 10), then a second order.
    put("n", "a", R"({"n": 10, "g": 1})");
    put("n", "b", R"({"n": 2, "g": 1})");
    put("n", "c", R"({"n": 2.5, "g": 0})");
    put("n", "d", R"({"g": 0})");
    EXPECT_EQ(query("n", "null", {{QStringLiteral("n"), true}}), QStringList({"d", "b", "c", "a"}));
    EXPECT_EQ(query("n", "null", {{QStringLiteral("g"), true}, {QStringLiteral("n"), false}}),
              QStringList({"c", "d", "a", "b"}));
}

TEST_F(DocumentDbTest, MergeReplacesTopLevelFieldsOnly) {
    const QString store = QStringLiteral("states");
    EXPECT_EQ(runTask(db->setData(store, json(R"({"a": 1, "list": [1, 2], "obj": {"x": 1, "y": 2}})"), QStringLiteral("M1"), true)),
              "M1");  // nothing stored: stored as given
    runTask(db->setData(store, json(R"({"list": [3], "obj": {"x": 5}, "b": true})"), QStringLiteral("M1"), true));
    EXPECT_EQ(printed(*runTask(db->doc(store, QStringLiteral("M1")))),
              R"({"a":1,"list":[3],"obj":{"x":5},"b":true})");
    // Without merge, the document is replaced.
    runTask(db->setData(store, json(R"({"c": null})"), QStringLiteral("M1"), false));
    EXPECT_EQ(printed(*runTask(db->doc(store, QStringLiteral("M1")))), R"({"c":null})");
    EXPECT_EQ(runTask(db->doc(store, QStringLiteral("M2"))), std::nullopt);
    EXPECT_THROW(runTask(db->setData(store, json("[1]"), QStringLiteral("M1"), false)), AppError);

    // Without a key: a new key each time.
    const QString first = runTask(db->setData(QStringLiteral("free"), json(R"({"n": 1})"), std::nullopt, false));
    const QString second = runTask(db->setData(QStringLiteral("free"), json(R"({"n": 1})"), std::nullopt, false));
    EXPECT_NE(first, second);
    EXPECT_EQ(runTask(db->query(QStringLiteral("free"), Json(), {})).size(), 2);
}

TEST_F(DocumentDbTest, DeletesByFieldWhateverTheKeys) {
    put("datas", "M1-bstat", R"({"t": "bstat", "mid": "M1"})");
    put("datas", "M1-scenes", R"({"t": "scenes", "mid": "M1"})");
    put("datas", "odd-key", R"({"t": "scenes", "mid": "M1"})");
    put("datas", "M1-x", R"({"t": "scenes", "mid": "M2"})");
    put("datas", "M2-bstat", R"({"t": "bstat", "mid": "M2"})");
    put("datas", "M3-bstat", R"({"t": "bstat", "mid": 1})");
    EXPECT_EQ(query("datas", R"({"t": "bstat"})"), QStringList({"M1-bstat", "M2-bstat", "M3-bstat"}));
    EXPECT_EQ(query("datas", R"({"t": "bstat", "mid": "M1"})"), QStringList({"M1-bstat"}));

    runTask(db->deleteDocs(QStringLiteral("datas"), json(R"({"mid": "M1"})")));
    EXPECT_EQ(query("datas", "null"), QStringList({"M1-x", "M2-bstat", "M3-bstat"}));
    runTask(db->deleteDocs(QStringLiteral("datas"), Json()));
    EXPECT_EQ(query("datas", "null"), QStringList());
    runTask(db->deleteDocs(QStringLiteral("never-written"), Json()));  // no error
}

TEST_F(DocumentDbTest, StreamGivesTheCurrentListThenTheListAfterEachWrite) {
    put("states", "M1", R"({"mid": "M1"})");
    QList<QStringList> seen;
    auto context = std::make_unique<QObject>();
    db->queryStream(QStringLiteral("states")).subscribe(context.get(), [&seen](const QList<Json>& docs) {
        seen.append(keysOf(docs));
    });
    ASSERT_EQ(seen, QList<QStringList>({{"M1"}}));

    put("states", "M2", R"({"mid": "M2"})");
    runTask(db->deleteDocs(QStringLiteral("states"), json(R"({"mid": "M1"})")));
    EXPECT_EQ(seen, QList<QStringList>({{"M1"}, {"M1", "M2"}, {"M2"}}));

    context.reset();  // the subscription ends with its context
    put("states", "M3", R"({"mid": "M3"})");
    EXPECT_EQ(seen.size(), 3);
}

TEST_F(DocumentDbTest, UnreadableRowIsSkippedAndABatchIsAllOrNothing) {
    put("configs", "M1", R"({"mid": "M1"})");
    put("configs", "M3", R"({"mid": "M3"})");
    {
        // Damage written behind the store's back.
        SqliteDb raw(db->generatePath());
        Stmt insert(raw, "INSERT INTO docs (store, key, doc) VALUES (?, ?, ?)");
        insert.bind(QStringLiteral("configs")).bind(QStringLiteral("M2")).bindUtf8("{\"mid\": \"M2\", ");
        insert.run();
        Stmt list(raw, "INSERT INTO docs (store, key, doc) VALUES ('configs', 'M4', '[1, 2]')");
        list.run();
    }
    EXPECT_EQ(query("configs", "null"), QStringList({"M1", "M3"}));
    EXPECT_EQ(runTask(db->doc(QStringLiteral("configs"), QStringLiteral("M2"))), std::nullopt);

    // The second document cannot be stored: neither the delete nor the first write stays.
    const QList<KeyedDoc> bad = {{QStringLiteral("n9"), json(R"({"k": "n9"})")}, {QStringLiteral("n8"), json("3")}};
    put("notification_inbox:u1", "n1", "{}");
    EXPECT_THROW(runTask(db->replaceDocs(QStringLiteral("notification_inbox:u1"), bad)), AppError);
    EXPECT_THROW(runTask(db->putDocs(QStringLiteral("notification_inbox:u1"), bad)), AppError);
    EXPECT_EQ(query("notification_inbox:u1", "null"), QStringList({"n1"}));

    runTask(db->replaceDocs(QStringLiteral("notification_inbox:u1"),
                            {{QStringLiteral("n2"), json(R"({"k": "n2"})")}, {QStringLiteral("n3"), json(R"({"k": "n3"})")}}));
    runTask(db->putDocs(QStringLiteral("notification_inbox:u1"), {{QStringLiteral("n3"), json(R"({"k": "n3", "read": true})")}}));
    EXPECT_EQ(query("notification_inbox:u1", "null"), QStringList({"n2", "n3"}));
    EXPECT_EQ(query("notification_inbox:u1", R"({"read": true})"), QStringList({"n3"}));
}

TEST_F(DocumentDbTest, WritesOfOneTurnShareOneCommitAndEndOnlyOnceItIsOnDisk) {
    put("states", "M0", R"({"mid": "M0"})");
    const SqliteDb other(db->generatePath());  // another connection sees only what is committed
    const auto committedKeys = [&other] {
        QStringList keys;
        Stmt stmt(other, "SELECT key FROM docs WHERE store = 'states' ORDER BY key");
        while (stmt.step()) keys.append(stmt.text(0));
        return keys;
    };

    // Three writes started in one turn (as a burst of packets is), one of them failing on its own.
    Started<QString> first(db->setData(QStringLiteral("states"), json(R"({"k": "M1"})"), QStringLiteral("M1"), false));
    Started<> second(db->putDocs(QStringLiteral("states"), {{QStringLiteral("M2"), json(R"({"k": "M2"})")}}));
    Started<> failing(db->putDocs(QStringLiteral("states"), {{QStringLiteral("M3"), json(R"({"k": "M3"})")},
                                                             {QStringLiteral("M4"), json("3")}}));
    EXPECT_TRUE(failing.failed());
    EXPECT_FALSE(first.done() || second.done()) << "acknowledged before the commit";
    EXPECT_EQ(committedKeys(), QStringList({"M0"}));
    EXPECT_EQ(query("states", "null"), QStringList({"M0", "M1", "M2"})) << "this connection reads its own turn";

    EXPECT_EQ(first.result(), "M1");
    second.result();
    EXPECT_EQ(committedKeys(), QStringList({"M0", "M1", "M2"}));
}

// The writers of one commit hear of it in the order they wrote, a stretch of about 20 ms at a time,
// the rest on later turns; when the store goes meanwhile, the rest hear Cancelled.
TEST_F(DocumentDbTest, WritersOfACommitHearItInOrderAStretchAtATimeAndCancelledWhenTheStoreGoes) {
    constexpr int kWriters = 30;  // 90 ms of going on after their writes
    for (const bool storeGoes : {false, true}) {
        SCOPED_TRACE(storeGoes ? "the store goes" : "the store stays");
        auto heard = std::make_shared<std::vector<int>>();
        auto cancelled = std::make_shared<int>(0);
        std::vector<Task<>> writers;
        for (int n = 0; n < kWriters; ++n) writers.push_back(writeThenGoOn(db.get(), n, heard, cancelled));
        if (storeGoes) {
            ASSERT_TRUE(waitUntil([&] { return !heard->empty(); }));
            EXPECT_LT(heard->size(), size_t(kWriters)) << "every writer went on in one stretch";
            db.reset();
        }
        ASSERT_TRUE(waitUntil([&] { return int(heard->size()) + *cancelled == kWriters; }));
        for (size_t i = 0; i < heard->size(); ++i) EXPECT_EQ(heard->at(i), int(i));
        EXPECT_EQ(*cancelled, storeGoes ? kWriters - int(heard->size()) : 0);
    }
}

TEST_F(DocumentDbTest, ReadsOfOneTurnShareOneSnapshotAndSeeTheWritesOfTheTurn) {
    const QString datas = QStringLiteral("datas");
    put("datas", "M-config", R"({"t": "config", "mid": "M", "v": 1})");
    put("datas", "M-ifts", R"({"t": "ifts", "mid": "M", "_c": 4, "items": [{"i": 1}]})");
    put("datas", "M-scenes", R"({"t": "scenes", "mid": "M", "items": []})");
    const auto config = [&] {
        Started<QList<Json>> read(db->moduleDocs(datas, QStringLiteral("M"), {QStringLiteral("config")}));
        EXPECT_TRUE(read.done()) << "a read ends in its own turn";
        const QList<Json> docs = read.value();
        return docs.size() == 1 ? docs.front().value("v", Json()) : Json("none");
    };
    const SqliteDb other(db->generatePath());
    const auto otherWrites = [&other](const char* doc) {
        Stmt update(other, "UPDATE docs SET doc = ? WHERE store = 'datas' AND key = 'M-config'");
        update.bindUtf8(doc).run();
    };

    // In one turn, as the router's read of a packet's module and the home's refresh after it are:
    // what another connection commits in between is not seen, all of them read one snapshot.
    Started<QList<Json>> all(db->query(datas, json(R"({"mid": "M"})"), {}));
    EXPECT_EQ(keysOf(all.value()), QStringList({"M-config", "M-ifts", "M-scenes"}));
    otherWrites(R"({"t": "config", "mid": "M", "v": 2})");
    EXPECT_EQ(config(), Json(1));
    // A write of the turn ends that snapshot: the next read shows the write, and what came before it.
    Started<QString> write(db->setData(datas, json(R"({"t": "config", "mid": "M", "v": 3, "k": "M-config"})"),
                                       QStringLiteral("M-config"), false));
    EXPECT_EQ(config(), Json(3));
    EXPECT_EQ(write.result(), "M-config");
    // The next turn reads what has been committed since.
    otherWrites(R"({"t": "config", "mid": "M", "v": 4})");
    EXPECT_EQ(config(), Json(4));

    // The light read: the kinds asked for whole, of the others only the kind, the module and the
    // named fields, null where absent; what it read whole serves a read of those kinds in its turn.
    Started<QList<Json>> light(db->moduleDocFields(datas, QStringLiteral("M"), {QStringLiteral("config")}, {QStringLiteral("_c")}));
    ASSERT_EQ(light.value().size(), 3);
    EXPECT_EQ(printed(light.value()[0]), R"({"t":"config","mid":"M","v":4})");
    EXPECT_EQ(printed(light.value()[1]), R"({"t":"ifts","mid":"M","_c":4})");
    EXPECT_EQ(printed(light.value()[2]), R"({"t":"scenes","mid":"M","_c":null})");
    EXPECT_EQ(config(), Json(4));
    Started<QList<Json>> ifts(db->moduleDocs(datas, QStringLiteral("M"), {QStringLiteral("ifts")}));
    ASSERT_EQ(ifts.value().size(), 1);
    EXPECT_EQ(ifts.value().front().value("items", Json()).size(), 1u) << "a kind read light is read again whole";
}

TEST_F(DocumentDbTest, AModulesDocumentsReadInOnePassAreThoseSqliteReadsOfThem) {
    // Rows as any writer could have left them, written by a connection of its own: short and long
    // documents (a long one is first read only for its kind, id and fields), of the kinds asked for
    // and of others, kinds of other types or none, and texts SQLite reads but the app's parser
    // refuses (nested too deep, a number out of range).
    std::string items = "[";
    for (int i = 0; i < 40; ++i) items += std::string(i ? "," : "") + R"({"i":)" + std::to_string(i) + R"(,"n":"Item number )" + std::to_string(i) + R"("})";
    items += "]";
    const std::string deep = std::string(70, '[') + std::string(70, ']');
    const std::pair<std::string, std::string> rows[] = {
        {"M-config", R"({"t":"config","mid":"M","_c":3})"},
        {"M-config2", R"({"t":"config","mid":"M","items":)" + deep + "}"},
        {"M-deep", R"({"t":"groups","mid":"M","_c":7,"items":)" + deep + "}"},
        {"M-douts", R"({"t":"douts","mid":"M","items":)" + items + R"(,"_c":2})"},
        {"M-huge", R"({"t":"acs","mid":"M","_c":2,"items":[1e400]})"},
        {"M-ifts", R"({"mid":"M","_c":4,"items":)" + items + R"(,"t":"ifts","n":[{"x":{"y":1}}]})"},
        {"M-numkind", R"({"t":5,"mid":"M"})"},
        {"M-scenes", R"({"mid":"M","t":"scenes","n":{"a":[1]}})"},
        {"M-untyped", R"({"mid":"M","_c":1.5})"},
        {"M-\xef\xbd\x9e", R"({"t":"scenes","mid":"M","_c":1})"},      // U+FF5E
        {"M-\xf0\x9f\x98\x80", R"({"t":"scenes","mid":"M","_c":2})"},  // U+1F600: after it byte by byte
        {"N-config", R"({"t":"config","mid":"N"})"},
        {"X-config", R"({"t":"config","mid":7})"},
    };
    {
        const SqliteDb other(db->generatePath());
        for (const auto& [key, doc] : rows) {
            Stmt put(other, "INSERT OR REPLACE INTO docs (store, key, doc) VALUES ('datas', ?, ?)");
            put.bindUtf8(key).bindUtf8(doc).run();
        }
    }
    const auto printedAll = [](const QList<Json>& docs) {
        std::vector<std::string> texts;
        for (const Json& doc : docs) texts.push_back(printed(doc));
        return texts;
    };
    const QString datas = QStringLiteral("datas");

    // Whole those of the kinds, of the others the kind, the id and the fields (null where absent),
    // in key order; what neither parser can read is left out.
    const std::vector<std::string> light = printedAll(runTask(db->moduleDocFields(
        datas, QStringLiteral("M"), {QStringLiteral("config"), QStringLiteral("douts")}, {QStringLiteral("_c"), QStringLiteral("n")})));
    const std::vector<std::string> lightWanted = {
        R"({"t":"config","mid":"M","_c":3})",
        R"({"t":"groups","mid":"M","_c":7,"n":null})",
        R"({"t":"douts","mid":"M","items":)" + items + R"(,"_c":2})",
        R"({"t":"acs","mid":"M","_c":2,"n":null})",
        R"({"t":"ifts","mid":"M","_c":4,"n":[{"x":{"y":1}}]})",
        R"({"t":5,"mid":"M","_c":null,"n":null})",
        R"({"t":"scenes","mid":"M","_c":null,"n":{"a":[1]}})",
        R"({"t":null,"mid":"M","_c":1.5,"n":null})",
        R"({"t":"scenes","mid":"M","_c":1,"n":null})",
        R"({"t":"scenes","mid":"M","_c":2,"n":null})",
    };
    EXPECT_EQ(light, lightWanted);

    // Only the kinds asked for, whole.
    const std::vector<std::string> whole = printedAll(runTask(
        db->moduleDocs(datas, QStringLiteral("M"), {QStringLiteral("ifts"), QStringLiteral("config"), QStringLiteral("scenes")})));
    const std::vector<std::string> wholeWanted = {
        R"({"t":"config","mid":"M","_c":3})",
        R"({"mid":"M","_c":4,"items":)" + items + R"(,"t":"ifts","n":[{"x":{"y":1}}]})",
        R"({"mid":"M","t":"scenes","n":{"a":[1]}})",
        R"({"t":"scenes","mid":"M","_c":1})",
        R"({"t":"scenes","mid":"M","_c":2})",
    };
    EXPECT_EQ(whole, wholeWanted);
    EXPECT_THROW(runTask(db->moduleDocFields(datas, QStringLiteral("M"), {QStringLiteral("config")}, {QStringLiteral("a\"b")})), AppError);
}

// Past a thousand pages in the write-ahead log, the log is copied back into the database file while
// the store stays open (by a connection of its own on the worker, not inside a commit), so the log
// does not grow for as long as the app runs.
TEST_F(DocumentDbTest, TheLogIsCopiedBackIntoTheDatabaseFileWhileTheStoreStaysOpen) {
    const QString file = db->generatePath();
    const qint64 before = QFileInfo(file).size();
    constexpr qint64 kWritten = 6 * 1024 * 1024;
    for (int turn = 0; turn < 6; ++turn) {
        QList<KeyedDoc> docs;
        for (int i = 0; i < 10; ++i) {
            const QString key = QStringLiteral("T%1-%2").arg(turn).arg(i);
            docs.append({key, Json::object({{"k", key.toStdString()}, {"text", std::string(kWritten / 60, char('a' + i))}})});
        }
        runTask(db->putDocs(QStringLiteral("datas"), std::move(docs)));
    }
    EXPECT_TRUE(waitUntil([&] { return QFileInfo(file).size() > before + kWritten / 2; }, 20s))
        << "the database file holds " << QFileInfo(file).size() << " bytes";
    put("datas", "after", R"({"t": "notes"})");
    EXPECT_EQ(query("datas", R"({"t": "notes"})"), QStringList{"after"});
}

TEST(DocumentDbFile, IsPrivatePersistsAndFailsOnWhatIsNotADatabase) {
    const QString folder = testFolder() + QStringLiteral("/support");
    {
        auto db = openStore(folder);
        EXPECT_EQ(db->generatePath(), folder + QStringLiteral("/database.db"));
        runTask(db->setData(QStringLiteral("configs"), json(R"({"mid": "M1"})"), QStringLiteral("M1"), false));
        EXPECT_EQ(modeOf(folder), 0700);
        EXPECT_EQ(modeOf(db->generatePath()), 0600);
        EXPECT_EQ(modeOf(db->generatePath() + QStringLiteral("-wal")), 0600);

        const QString copy = testFolder(QStringLiteral("copy")) + QStringLiteral("/copy.db");
        db->copyTo(copy);
        EXPECT_EQ(modeOf(copy), 0600);
        EXPECT_EQ(SqliteDb(copy).scalarText("SELECT doc FROM docs WHERE key = 'M1'"), R"({"mid":"M1"})");
    }
    auto reopened = openStore(folder);
    EXPECT_EQ(printed(*runTask(reopened->doc(QStringLiteral("configs"), QStringLiteral("M1")))), R"({"mid":"M1"})");
    EXPECT_EQ(SqliteDb(reopened->generatePath()).scalarText("PRAGMA journal_mode"), "wal");

    const QString blocked = testFolder(QStringLiteral("blocked"));
    ASSERT_TRUE(QDir().mkpath(blocked + QStringLiteral("/database.db")));
    EXPECT_THROW(openStore(blocked), StorageError);

    const QString garbage = testFolder(QStringLiteral("garbage"));
    QFile file(garbage + QStringLiteral("/database.db"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    EXPECT_THROW(openStore(garbage), StorageError);
}

}  // namespace detail_document_db_test
