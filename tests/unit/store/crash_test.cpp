// A writer killed at random moments: every write it acknowledged is there afterwards, no batch is
// half written, and the file stays a sound database; also when many writes share each turn's
// transaction.

#include "store_test_support.h"

#include "db/document_db.h"
#include "db/sqlite.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>

#include <unistd.h>

#include <vector>

namespace detail_crash_test {

using namespace detail_store_test_support;

constexpr char kChildFolder[] = "IVRA_STORE_WRITER_FOLDER";
constexpr char kChildFirst[] = "IVRA_STORE_WRITER_FIRST";
constexpr int kRuns = 50;
constexpr qint64 kRunSpan = 1000000;  // numbers written by one run stay below the next run's first

// The kinds of write, by number: a single document, a batch of three, a merge into one document.
enum class Kind { single, batch, merge };
Kind kindOf(qint64 n) { return static_cast<Kind>(n % 3); }
QString key(const char* prefix, qint64 n) { return QString::fromLatin1(prefix) + QString::number(n); }

std::unique_ptr<QProcess> startWriter(const QString& folder, qint64 first, const char* name = "Run") {
    auto child = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildFolder), folder);
    environment.insert(QString::fromLatin1(kChildFirst), QString::number(first));
    child->setProcessEnvironment(environment);
    child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=StoreWriterChild.") + QLatin1String(name)});
    if (!child->waitForStarted(10000)) throw std::runtime_error("the writer did not start");
    return child;
}

QSet<QString> keysIn(const SqliteDb& raw, const char* store) {
    Stmt stmt(raw, "SELECT key FROM docs WHERE store = ?");
    stmt.bindUtf8(store);
    QSet<QString> keys;
    while (stmt.step()) keys.insert(stmt.text(0));
    return keys;
}

// The numbers the child reported as written ("ack <n>" lines) in `output`.
QList<qint64> acknowledged(const QByteArray& output) {
    QList<qint64> numbers;
    for (const QByteArray& line : output.split('\n')) {
        if (line.startsWith("ack ")) numbers.append(line.mid(4).toLongLong());
    }
    return numbers;
}

// Kills the writer `child` at random moments, 50 times, checking the file after each kill.
void killWriterAtRandom(const char* child) {
    const QString folder = testFolder();
    {
        auto db = openStore(folder);
        runTask(db->setData(QStringLiteral("states"), json(R"({"mid": "M1", "n": -1})"), QStringLiteral("M1"), false));
    }
    QList<qint64> acked;
    int killedWhileWriting = 0;
    for (int run = 0; run < kRuns; ++run) {
        const int target = QRandomGenerator::global()->bounded(1, 40);
        auto writer = startWriter(folder, run * kRunSpan, child);
        QByteArray output;
        // Each run ends on a count of acknowledged writes, never on a clock: a slow machine makes the
        // test slower, not different. A writer that hangs is stopped by the test's time limit.
        while (acknowledged(output).size() < target && writer->state() == QProcess::Running) {
            writer->waitForReadyRead(50);
            output += writer->readAllStandardOutput();
        }
        ASSERT_EQ(writer->state(), QProcess::Running) << "the writer ended by itself in run " << run;
        writer->kill();
        ASSERT_TRUE(writer->waitForFinished(10000));
        output += writer->readAllStandardOutput();
        const QList<qint64> thisRun = acknowledged(output);
        ASSERT_GE(thisRun.size(), target) << "run " << run;
        if (output.endsWith("begin\n")) ++killedWhileWriting;
        acked += thisRun;

        auto db = openStore(folder);  // recovers what the killed writer left
        const SqliteDb raw(db->generatePath());
        const QSet<QString> singles = keysIn(raw, "singles");
        const QSet<QString> batches = keysIn(raw, "batches");
        for (qint64 n : acked) {
            if (kindOf(n) == Kind::single) {
                ASSERT_TRUE(singles.contains(key("s", n))) << n;
            }
            if (kindOf(n) == Kind::batch) {
                for (const char* part : {"b0-", "b1-", "b2-"}) ASSERT_TRUE(batches.contains(key(part, n))) << n;
            }
        }
        // A batch is there whole or not at all.
        Stmt torn(raw, "SELECT json_extract(doc, '$.n') AS n FROM docs WHERE store = 'batches' GROUP BY n HAVING count(*) <> 3");
        EXPECT_FALSE(torn.step()) << "batch " << torn.integer(0) << " is torn";
        // The merged document holds the last acknowledged merge, or a later unacknowledged one.
        qint64 lastMerge = -1;
        for (qint64 n : thisRun) {
            if (kindOf(n) == Kind::merge) lastMerge = n;
        }
        const std::optional<Json> merged = runTask(db->doc(QStringLiteral("states"), QStringLiteral("M1")));
        ASSERT_TRUE(merged);
        EXPECT_GE(merged->at("n").get<qint64>(), lastMerge);
        EXPECT_EQ(merged->at("mid"), "M1");  // kept by every merge
        EXPECT_EQ(raw.scalarText("PRAGMA integrity_check"), "ok") << "run " << run;
    }
    testing::Test::RecordProperty("killed_while_writing", killedWhileWriting);
}

TEST(StoreKill, WriterKilledAtRandomLosesNoAcknowledgedWrite) { killWriterAtRandom("Run"); }

TEST(StoreKill, WriterKilledDuringBatchedTurnsLosesNoAcknowledgedWrite) { killWriterAtRandom("Batched"); }

void say(const QByteArray& line) { (void)!::write(STDOUT_FILENO, line.constData(), static_cast<size_t>(line.size())); }

// Write number `n` of its kind, then "ack <n>" once the store has acknowledged it.
Task<bool> writeNumber(DocumentDb* db, qint64 n) {
    Json doc = Json::object();
    doc["n"] = n;
    doc["pad"] = std::string(1024, 'p');
    switch (kindOf(n)) {
    case Kind::single:
        co_await db->setData(QStringLiteral("singles"), doc, key("s", n), false);
        break;
    case Kind::batch: {
        QList<KeyedDoc> docs = {{key("b0-", n), doc}, {key("b1-", n), doc}, {key("b2-", n), doc}};
        co_await db->putDocs(QStringLiteral("batches"), std::move(docs));
        break;
    }
    case Kind::merge: {
        Json change = Json::object();
        change["n"] = n;
        co_await db->setData(QStringLiteral("states"), std::move(change), QStringLiteral("M1"), true);
        break;
    }
    }
    say("ack " + QByteArray::number(n) + '\n');
    co_return true;
}

// The writer sides of the tests above; they do nothing in a normal run.
TEST(StoreWriterChild, Run) {
    const QString folder = qEnvironmentVariable(kChildFolder);
    if (folder.isEmpty()) GTEST_SKIP() << "runs only as the child of StoreKill";
    auto db = openStore(folder);
    const std::string pad(1024, 'p');
    for (qint64 n = qEnvironmentVariable(kChildFirst).toLongLong();; ++n) {  // until killed
        Json doc = Json::object();
        doc["n"] = n;
        doc["pad"] = pad;
        say("begin\n");
        switch (kindOf(n)) {
        case Kind::single:
            runTask(db->setData(QStringLiteral("singles"), doc, key("s", n), false));
            break;
        case Kind::batch:
            runTask(db->putDocs(QStringLiteral("batches"),
                                {{key("b0-", n), doc}, {key("b1-", n), doc}, {key("b2-", n), doc}}));
            break;
        case Kind::merge: {
            Json change = Json::object();
            change["n"] = n;
            runTask(db->setData(QStringLiteral("states"), change, QStringLiteral("M1"), true));
            break;
        }
        }
        say("ack " + QByteArray::number(n) + '\n');
    }
}

// Seven writes started in each turn, so they share its transaction; each says "ack" when it ends.
TEST(StoreWriterChild, Batched) {
    const QString folder = qEnvironmentVariable(kChildFolder);
    if (folder.isEmpty()) GTEST_SKIP() << "runs only as the child of StoreKill";
    auto db = openStore(folder);
    constexpr int kPerTurn = 7;
    for (qint64 n = qEnvironmentVariable(kChildFirst).toLongLong();; n += kPerTurn) {  // until killed
        say("begin\n");
        std::vector<Task<bool>> turn;
        for (int i = 0; i < kPerTurn; ++i) turn.push_back(writeNumber(db.get(), n + i));
        for (Task<bool>& write : turn) runTask(std::move(write));
    }
}

}  // namespace detail_crash_test
