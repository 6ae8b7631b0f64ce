// The program itself, started as a process on the demo: its window shown
// with the grid filled, its end, and a second run right after it.

#include "demoprogram.h"

#include <QProcess>
#include <QRegularExpression>

namespace {

using ProgramRunTest = tavotest::DemoProgramTest;

QString tavoProgram()
{
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("../mainwindow/tavo");
}

// Runs tavo until its window is shown with the grid filled; returns its
// standard error.
// The instance lock lives in `runtimeDir`, away from other tests' runs.
QString runUntilShown(const QString& runtimeDir, int& exitCode)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtimeDir);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("TAVO_QUIT_WHEN_SHOWN", "1");
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(tavoProgram(), {});
    EXPECT_TRUE(process.waitForStarted(10000));
    const bool ended = process.waitForFinished(60000);
    EXPECT_TRUE(ended) << "tavo did not end by itself";
    if (!ended) {
        process.kill();
        process.waitForFinished(5000);
    }
    exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardError());
}

// The run ends without taking its windows apart; it still ends cleanly, gives
// its instance back (the next start is a first start, not a second one that
// waits for an answer) and leaves the log's file whole.
TEST_F(ProgramRunTest, ShowsTheFilledGridAndEndsCleanlyTwiceInARow)
{
    if (!QFileInfo(tavoProgram()).isExecutable())
        GTEST_SKIP() << "tavo is not built";
    const QString runtimeDir = sandbox.root() + "/run";
    ASSERT_TRUE(QDir().mkpath(runtimeDir));
    static const QRegularExpression shown("tavo: shown, grid rows ([1-9]\\d*)");
    for (int run = 0; run < 2; ++run) {
        int exitCode = -2;
        const QString err = runUntilShown(runtimeDir, exitCode);
        EXPECT_EQ(exitCode, 0) << err.toStdString();
        EXPECT_TRUE(shown.match(err).hasMatch()) << err.toStdString();
        EXPECT_FALSE(err.contains("lopende TAVO sessie")) << err.toStdString();
        EXPECT_FALSE(err.contains("[message]")) << err.toStdString();
    }
}

} // namespace
