// A writer killed at random moments: every write it acknowledged is there afterwards, no batch is
// half written, and the file stays a sound database; also when many writes share each turn's
// transaction.

#include "store_test_support.h"
#include "store_writes.h"

#include "db/document_db.h"
#include "db/sqlite.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRandomGenerator>
#include <QSet>



namespace detail_crash_test {

using namespace detail_store_test_support;
using namespace detail_store_writes;

constexpr int kRuns = 50;
constexpr qint64 kRunSpan = 1000000;  // numbers written by one run stay below the next run's first

// The writer (store_writer.cpp) in `mode`, writing from number `first` into the store in `folder`.
std::unique_ptr<QProcess> startWriter(const QString& folder, qint64 first, const char* mode) {
    auto child = std::make_unique<QProcess>();
    child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child->start(QStringLiteral(IVRA_STORE_WRITER), {folder, QString::number(first), QString::fromLatin1(mode)});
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

TEST(StoreKill, WriterKilledAtRandomLosesNoAcknowledgedWrite) { killWriterAtRandom("run"); }

TEST(StoreKill, WriterKilledDuringBatchedTurnsLosesNoAcknowledgedWrite) { killWriterAtRandom("batched"); }

}  // namespace detail_crash_test
