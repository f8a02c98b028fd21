// Preference containers: one JSON object per file, private to the user, whole after a crash.

#include "platform/errors.h"
#include "platform/preference_store.h"
#include "run_task.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <unistd.h>

namespace detail_preferences_test {

using namespace std::chrono_literals;

// These two variables are the whole interface between the parent tests and the child: `startChild`
// sets them and PreferencesChild.Run reads them.
constexpr char kChildMode[] = "IVRA_PREFERENCES_CHILD";
constexpr char kChildFolder[] = "IVRA_PREFERENCES_FOLDER";
// Large enough for a save to last a while, so that polling can catch one in progress. The kill
// test also uses this length to recognise a complete value.
constexpr qsizetype kBigValue = 8 * 1024 * 1024;

// A failure to open comes out of runTask as an exception, before the result is dereferenced.
PreferenceContainer& openIn(PreferenceStore& store, const QString& name) { return *runTask(store.open(name), 1s); }

int modeOf(const QString& path) {
    struct stat info {};
    // No real mode equals -1, so a missing file fails the comparison.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return -1;
    // Drops the file type bits and keeps the permission and special bits: 0100600 becomes 0600.
    return static_cast<int>(info.st_mode & 07777);
}

// Reads the disk directly, past the containers and their backup handling. A torn file makes
// parseJson throw.
Json storedFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + path.toStdString());
    return parseJson(file.readAll());
}

// Whether process `pid` has a file open for writing in `folder` (a save in progress: the new copy
// is written beside the old one, unnamed until it replaces it).
bool writingInto(qint64 pid, const QString& folder) {
    const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
    // The entries are links, and one to an unnamed file leads to no existing path; the System flag
    // keeps such broken links in the listing.
    for (const QString& fd : QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char target[4096];
        const ssize_t length = ::readlink(QFile::encodeName(fds + QLatin1Char('/') + fd).constData(), target, sizeof target);
        // readlink adds no terminating zero, so the length is passed along. The slash after the
        // folder keeps a sibling whose name merely starts the same from matching.
        if (length <= 0 || !QByteArray(target, length).startsWith(QFile::encodeName(folder + QLatin1Char('/')))) continue;
        QFile fdinfo(QStringLiteral("/proc/%1/fdinfo/%2").arg(pid).arg(fd));
        // The process keeps running meanwhile, so a descriptor may be gone by now; it is then
        // passed over.
        if (!fdinfo.open(QIODevice::ReadOnly)) continue;
        // The second line of fdinfo has the form "flags:", a tab and an octal number, hence the
        // split at the tab and the base 8 below.
        const QByteArray flags = fdinfo.readAll().split('\n').value(1).split('\t').last().trimmed();
        // The low two bits are the access mode, and 0 means read only: 0100002 & 03 is 2, open for
        // reading and writing.
        if ((flags.toInt(nullptr, 8) & 03) != 0) return true;  // O_WRONLY or O_RDWR
    }
    return false;
}

// Runs this test program again as a child that does `mode` in `folder` (see PreferencesChild).
std::unique_ptr<QProcess> startChild(const QString& mode, const QString& folder) {
    auto child = std::make_unique<QProcess>();
    // Setting an environment replaces the inherited one, so the child's starts as a full copy with
    // the two variables added.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildMode), mode);
    environment.insert(QString::fromLatin1(kChildFolder), folder);
    child->setProcessEnvironment(environment);
    child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The filter limits the child to its own test; without it the child would run the whole
    // program again.
    child->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=PreferencesChild.Run")});
    if (!child->waitForStarted(10000)) throw std::runtime_error("the child did not start");
    return child;
}

TEST(Preferences, KeepsValuesAndWritesThemPrivately) {
    const QString folder = testFolder() + QStringLiteral("/app-data");
    PreferenceStore store(folder);
    PreferenceContainer& dev = openIn(store, QStringLiteral("dev"));
    EXPECT_EQ(&openIn(store, QStringLiteral("dev")), &dev);  // one container per name

    runTask(dev.write(QStringLiteral("state.server_url"), Json("https://cloud.example")), 1s);
    runTask(dev.write(QStringLiteral("n"), Json(3)), 1s);
    runTask(dev.write(QStringLiteral("gone"), Json::array({1, 2})), 1s);
    runTask(dev.remove(QStringLiteral("gone")), 1s);

    EXPECT_EQ(dev.read(QStringLiteral("n")), Json(3));
    EXPECT_EQ(dev.read(QStringLiteral("gone")), std::nullopt);
    // Keys keep the order in which they were first written, and a removed one leaves no trace.
    EXPECT_EQ(dev.keys(), QStringList({"state.server_url", "n"}));
    EXPECT_EQ(printJson(storedFile(store.fileOf(QStringLiteral("dev")))), R"({"state.server_url":"https://cloud.example","n":3})");
    EXPECT_EQ(modeOf(folder), 0700);
    EXPECT_EQ(modeOf(store.fileOf(QStringLiteral("dev"))), 0600);
    EXPECT_EQ(modeOf(store.fileOf(QStringLiteral("dev")) + ".bak"), 0600);

    runTask(dev.erase(), 1s);
    EXPECT_TRUE(dev.keys().isEmpty());
    // Erasing leaves a file with an empty object, not a missing file.
    EXPECT_EQ(storedFile(store.fileOf(QStringLiteral("dev"))), Json::object());
    EXPECT_THROW(runTask(store.open(QStringLiteral("../outside")), 1s), AppError);
    EXPECT_THROW(runTask(store.open(QStringLiteral("dev\n")), 1s), AppError) << "a name is the whole text";
}

TEST(Preferences, ReadsTheBackupWhenTheFileIsDamagedAndFailsOnAnUnreadableOne) {
    const QString folder = testFolder();
    {
        PreferenceStore store(folder);
        // A single write must already leave a usable backup, since nothing else is saved before
        // the file is damaged.
        runTask(openIn(store, QString()).write(QStringLiteral("locale"), Json("fa")), 1s);
    }
    // A new store has nothing in memory, so the value below can only come from the disk.
    PreferenceStore store(folder);
    const QString file = store.fileOf(QString());
    {
        QFile damaged(file);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Cut off inside a string, as an interrupted write would leave it.
        damaged.write("{\"locale\": \"f");
    }
    EXPECT_EQ(openIn(store, QString()).read(QStringLiteral("locale")), Json("fa"));

    ASSERT_TRUE(QDir().mkpath(store.fileOf(QStringLiteral("dev"))));  // a folder where the file should be
    // An unreadable file is an error and does not count as an absent one; otherwise the container
    // would open empty and hide the stored values.
    EXPECT_THROW(runTask(store.open(QStringLiteral("dev")), 1s), StorageError);
}

TEST(Preferences, PersistAcrossANewProcessOverTheSameFolder) {
    const QString folder = testFolder();
    auto child = startChild(QStringLiteral("write"), folder);
    ASSERT_TRUE(child->waitForFinished(60000));
    ASSERT_EQ(child->exitStatus(), QProcess::NormalExit);
    // A test program returns nonzero when a check fails, so this also covers what went wrong
    // inside the child.
    ASSERT_EQ(child->exitCode(), 0);

    PreferenceStore store(folder);
    PreferenceContainer& hub = openIn(store, QStringLiteral("ws_hub"));
    EXPECT_EQ(hub.read(QStringLiteral("mdns_enabled")), Json(false));
    EXPECT_EQ(printJson(*hub.read(QStringLiteral("ws_devices_v1"))), R"([{"mid":"A1","ip":"192.168.1.7"}])");
}

TEST(Preferences, ProcessKilledWhileWritingLeavesTheFileWhole) {
    const QString folder = testFolder();
    PreferenceStore store(folder);
    // Gives both copies a known small value, so the file and its backup exist before the first
    // kill.
    runTask(openIn(store, QStringLiteral("ws_hub")).write(QStringLiteral("big"), Json("before")), 1s);
    const QString file = store.fileOf(QStringLiteral("ws_hub"));

    bool killedMidWrite = false;
    // Whether a kill lands inside a write is a matter of timing, so up to five children are tried,
    // and the copies are checked after each.
    for (int attempt = 0; attempt < 5 && !killedMidWrite; ++attempt) {
        auto child = startChild(QStringLiteral("write-forever"), folder);
        QElapsedTimer waited;
        waited.start();
        // Waits until a save is seen, the child ends, or 20 seconds pass.
        while (waited.elapsed() < 20000 && child->state() == QProcess::Running &&
               !writingInto(child->processId(), folder)) {
            QThread::usleep(100);
        }
        ASSERT_EQ(child->state(), QProcess::Running) << "the writing child ended by itself";
        // Looks once more right before the kill, because the save seen by the loop may have
        // finished since.
        killedMidWrite = writingInto(child->processId(), folder);
        // Sends SIGKILL on Unix, which a process cannot catch, so the child gets no chance to
        // finish or tidy up.
        child->kill();
        child->waitForFinished(10000);

        for (const QString& copy : {file, file + ".bak"}) {
            const Json stored = storedFile(copy);  // whole JSON, not a torn write
            ASSERT_TRUE(stored.is_object());
            const QString big = QString::fromStdString(stored["big"].get<std::string>());
            // Either the old value or a complete new one is right; any length between them means a
            // partial save became visible. The fill letters are ASCII, so characters and bytes
            // count the same.
            EXPECT_TRUE(big == "before" || big.size() == kBigValue) << big.size();
        }
    }
    EXPECT_TRUE(killedMidWrite) << "no kill landed inside a write";
}

// The child side of the tests above; it does nothing in a normal run.
TEST(PreferencesChild, Run) {
    const QString mode = qEnvironmentVariable(kChildMode);
    // Skipping does not fail the run, so the whole test program still passes when started
    // normally.
    if (mode.isEmpty()) GTEST_SKIP() << "runs only as the child of another preference test";
    PreferenceStore store(qEnvironmentVariable(kChildFolder));
    PreferenceContainer& hub = openIn(store, QStringLiteral("ws_hub"));
    if (mode == "write") {
        runTask(hub.write(QStringLiteral("mdns_enabled"), Json(false)), 1s);
        runTask(hub.write(QStringLiteral("ws_devices_v1"), parseJson(R"([{"mid":"A1","ip":"192.168.1.7"}])")), 1s);
        // Returning lets the child end normally with code 0, which the waiting parent checks.
        return;
    }
    // The letters run from a to z and start over, so each save differs from the one before. The
    // loop has no exit of its own.
    for (char fill = 'a';; fill = fill == 'z' ? 'a' : fill + 1)  // until killed
        runTask(hub.write(QStringLiteral("big"), Json(std::string(kBigValue, fill))), 60s);
}

}  // namespace detail_preferences_test
