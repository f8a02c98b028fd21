// The host program as a user starts it: a real IVRA process with its application library.

#include "engine/data_path.h"
#include "engine/first_frame_probe.h"
#include "test_world.h"
#include "wait_until.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QProcess>
#include <QVBoxLayout>

namespace detail_host_test {

struct ProgramRun {
    int exitCode = -1;
    QByteArray standardOutput;
    QByteArray standardError;
};

// Runs `program` with `arguments` until it exits. With `closeAfterFirstFrame` the engine closes the
// window after its first frame, as a user would; otherwise the application closes it.
ProgramRun runProgram(const QString& program, const QStringList& arguments = {}, bool closeAfterFirstFrame = true,
                      const QString& workingFolder = {}, const QMap<QString, QString>& variables = {}) {
    QProcess process;
    if (!workingFolder.isEmpty()) process.setWorkingDirectory(workingFolder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (auto it = variables.begin(); it != variables.end(); ++it) environment.insert(it.key(), it.value());
    if (closeAfterFirstFrame) environment.insert(QStringLiteral("IVRA_ENGINE_FIRST_FRAME"), QStringLiteral("close"));
    environment.insert(QStringLiteral("LD_LIBRARY_PATH"), QStringLiteral(IVRA_PROGRAM_DIR));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "IVRA did not exit";
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError()};
}

// A copy of the program in a folder of its own, with `data` holding what the test puts there.
QString programWithoutItsData() {
    const QString copy = testFolder() + QStringLiteral("/IVRA");
    if (!QFile::copy(QStringLiteral(IVRA_PROGRAM), copy)) throw std::runtime_error("cannot copy IVRA");
    return copy;
}

// A copy of the program whose data folder holds the stand-in application that reports what it got.
QString programWithTheReportingApp() {
    const QString program = programWithoutItsData();
    if (!QDir(testFolder()).mkdir(QStringLiteral("data")) ||
        !QFile::copy(QStringLiteral(IVRA_HOST_TEST_APP), testFolder() + QStringLiteral("/data/app.so")))
        throw std::runtime_error("cannot set up the data folder");
    return program;
}

// The platform setting for a run on one virtual screen of `width` × `height` (the whole screen free).
QString platformWithScreen(int width, int height) {
    const QString path = testFolder() + QStringLiteral("/screen-%1x%2.json").arg(width).arg(height);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write the screen description");
    // Without the platform's stand-in frame: a window manager's frame is the window manager's.
    file.write(QStringLiteral(R"({"windowFrameMargins": false, "screens": [{"name": "S", "x": 0, "y": 0, "width": %1,)"
                              R"( "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                   .arg(width)
                   .arg(height)
                   .toUtf8());
    return QStringLiteral("offscreen:configfile=") + path;
}

QList<QByteArray> lines(const QByteArray& output) {
    QList<QByteArray> all = output.split('\n');
    all.removeAll(QByteArray());
    return all;
}

TEST(Host, ClosingTheWindowExitsWithZero) {
    const ProgramRun run = runProgram(QStringLiteral(IVRA_PROGRAM));
    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
}

TEST(Host, TheAppGetsTheArgumentsWithoutTheProgramPathInUtf8) {
    const QString program = programWithTheReportingApp();

    // A byte order mark that starts an argument is part of it, like any other character.
    const ProgramRun four = runProgram(
        program, {QStringLiteral("a"), QStringLiteral("b c"), QStringLiteral("\u00FC"), QStringLiteral("\uFEFFd")}, false, {},
        {{QStringLiteral("QT_QPA_PLATFORM"), platformWithScreen(1920, 1080)}});
    EXPECT_EQ(four.exitCode, 0) << four.standardError.toStdString();
    EXPECT_EQ(lines(four.standardOutput),
              QList<QByteArray>({"args 4", "arg 61", "arg 622063", "arg c3bc", "arg efbbbf64", "window IVRA 10 10 1280 720", "icon drawn ivra",
                                 R"(local_auth {"available":false,"reason":"unavailable"})"}));

    const ProgramRun none = runProgram(program, {}, false);
    EXPECT_EQ(none.exitCode, 0) << none.standardError.toStdString();
    EXPECT_EQ(lines(none.standardOutput).value(0), "args 0");
}

// The window opens at (10, 10), 1280 × 720 where that fits with its frame; on a smaller screen it
// fills the screen instead of standing out past its right and bottom edges.
TEST(Host, TheWindowOpensInsideTheScreen) {
    const QString program = programWithTheReportingApp();
    struct Case { int width, height; };
    for (const Case& screen : {Case{1920, 1080}, Case{1280, 800}, Case{1024, 600}}) {
        const ProgramRun run = runProgram(program, {}, false, {}, {{QStringLiteral("QT_QPA_PLATFORM"), platformWithScreen(screen.width, screen.height)}});
        EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
        const QList<QByteArray> window = lines(run.standardOutput).value(1).split(' ');
        ASSERT_EQ(window.size(), 6) << screen.width;
        const QRect shown(window[2].toInt(), window[3].toInt(), window[4].toInt(), window[5].toInt());
        EXPECT_TRUE(QRect(0, 0, screen.width, screen.height).contains(shown)) << screen.width << ": " << lines(run.standardOutput).value(1).toStdString();
        if (screen.width == 1920) EXPECT_EQ(shown, QRect(10, 10, 1280, 720));
        else EXPECT_GE(shown.width(), screen.width - 16) << "the window uses the screen it has";
    }
}

// A display that cannot be reached ends with one line saying so and exit code 2, not the toolkit's abort.
TEST(Host, AnUnreachableDisplayExitsWithTwoAndOneLine) {
    const ProgramRun run = runProgram(QStringLiteral(IVRA_PROGRAM), {}, true, {},
                                      {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")},
                                       {QStringLiteral("DISPLAY"), QStringLiteral(":31999")}});
    EXPECT_EQ(run.exitCode, 2) << run.standardError.toStdString();
    EXPECT_EQ(lines(run.standardError),
              QList<QByteArray>({"IVRA cannot open its window: the X display \":31999\" cannot be reached: start it from a desktop "
                                 "session, or log in with X forwarding ('ssh -X host') and start it there."}));
    EXPECT_TRUE(run.standardOutput.isEmpty());
}

TEST(Host, MissingOrBrokenDataExitsWithOne) {
    const QString program = programWithoutItsData();
    const ProgramRun missing = runProgram(program);
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.standardError.contains("IVRA engine: the application library")) << missing.standardError.toStdString();

    QDir(testFolder()).mkdir(QStringLiteral("data"));
    QFile broken(testFolder() + QStringLiteral("/data/app.so"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a library");
    broken.close();
    const ProgramRun unreadable = runProgram(program);
    EXPECT_EQ(unreadable.exitCode, 1);
    EXPECT_TRUE(unreadable.standardError.contains("IVRA engine: cannot start the application library"))
        << unreadable.standardError.toStdString();
}

TEST(Host, AnAppThatDoesNotStartExitsWithOne) {
    const ProgramRun refused = runProgram(programWithTheReportingApp(), {QStringLiteral("refuse")}, false);
    EXPECT_EQ(refused.exitCode, 1) << refused.standardError.toStdString();
    EXPECT_TRUE(refused.standardError.contains("IVRA engine: the application did not start")) << refused.standardError.toStdString();
}

TEST(Host, DataPathsResolveInsideTheProgramsFolderOnly) {
    using std::filesystem::path;
    struct Case { path folder; path relative; path expected; };
    const Case cases[] = {
        {"/opt/ivra", "data/app.so", "/opt/ivra/data/app.so"},
        {"/opt/ivra", "data/./assets/../app.so", "/opt/ivra/data/app.so"},
        {"/opt/ivra", "../app.so", ""},
        {"/opt/ivra", "data/../../app.so", ""},
        {"/opt/ivra", "/tmp/app.so", ""},
        {"/opt/ivra", "", ""},
        {"relative", "data/app.so", ""},
    };
    for (const Case& each : cases)
        EXPECT_EQ(resolveDataPath(each.folder, each.relative), each.expected) << each.folder << " + " << each.relative;
}

TEST(Host, AnApplicationLibraryInTheWorkingFolderIsNeverLoaded) {
    const QString program = programWithoutItsData();
    const QString elsewhere = testFolder() + QStringLiteral("/started-here");
    ASSERT_TRUE(QDir().mkpath(elsewhere + QStringLiteral("/data")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(IVRA_HOST_TEST_APP), elsewhere + QStringLiteral("/data/app.so")));

    const ProgramRun run = runProgram(program, {}, false, elsewhere);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.standardOutput.isEmpty()) << "the planted app reported: " << run.standardOutput.toStdString();
    EXPECT_TRUE(run.standardError.contains((testFolder() + QStringLiteral("/data/app.so")).toUtf8()))
        << run.standardError.toStdString();
}

// Waiting for a named widget, the probe lets frames without it pass, and one where it is painted but
// takes no input; the first frame that paints it enabled closes the window.
TEST(Host, TheFirstFrameProbeCanWaitForANamedWidgetThatTakesInput) {
    QWidget window;
    window.resize(400, 300);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("starting")));
    auto* home = new QLabel(QStringLiteral("home"));
    home->setObjectName(QStringLiteral("module-section-1"));
    home->hide();
    layout->addWidget(home);
    new FirstFrameProbe(&window, false, true, QStringLiteral("module-section-"));
    window.show();
    settle(std::chrono::milliseconds(200));
    EXPECT_TRUE(window.isVisible()) << "a frame without the named widget counted";

    home->setEnabled(false);
    home->show();
    settle(std::chrono::milliseconds(200));
    EXPECT_TRUE(window.isVisible()) << "a frame where the named widget takes no input counted";

    home->setEnabled(true);
    home->update();
    EXPECT_TRUE(waitUntil([&window] { return !window.isVisible(); }));
}

}  // namespace detail_host_test
