// The host program as a user starts it: a real IVRA process with its application library.

#include "test_world.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

namespace detail_host_test {

struct ProgramRun {
    int exitCode = -1;
    QByteArray standardError;
};

// Runs `program` until it exits. The engine closes the window after its first frame, as a user would.
ProgramRun runProgram(const QString& program) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("IVRA_ENGINE_FIRST_FRAME"), QStringLiteral("close"));
    environment.insert(QStringLiteral("LD_LIBRARY_PATH"), QStringLiteral(IVRA_PROGRAM_DIR));
    process.setProcessEnvironment(environment);
    process.start(program, {});
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "IVRA did not exit";
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardError()};
}

// A copy of the program in a folder of its own, with `data` holding what the test puts there.
QString programWithoutItsData() {
    const QString copy = testFolder() + QStringLiteral("/IVRA");
    if (!QFile::copy(QStringLiteral(IVRA_PROGRAM), copy)) throw std::runtime_error("cannot copy IVRA");
    return copy;
}

TEST(Host, ClosingTheWindowExitsWithZero) {
    const ProgramRun run = runProgram(QStringLiteral(IVRA_PROGRAM));
    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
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

}  // namespace detail_host_test
