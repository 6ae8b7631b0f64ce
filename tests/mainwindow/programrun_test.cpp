// The program itself, started as a process on the demo: its window shown
// with the grid filled, its end, and a second run right after it.

#include "demoprogram.h"
#include "tavoprocess.h"

#include <QRegularExpression>

namespace {

using ProgramRunTest = tavotest::DemoProgramTest;

// The run ends without taking its windows apart; it still ends cleanly and
// gives its instance back: the next start is a first start, not a second one
// that waits for an answer.
TEST_F(ProgramRunTest, ShowsTheFilledGridAndEndsCleanlyTwiceInARow)
{
    if (!QFileInfo(tavotest::tavoProgramFile()).isExecutable())
        GTEST_SKIP() << "tavo is not built";
    // The instance lock lives here, away from other tests' runs.
    const QString runtimeDir = sandbox.root() + "/run";
    ASSERT_TRUE(QDir().mkpath(runtimeDir));
    static const QRegularExpression shown("tavo: shown, grid rows ([1-9]\\d*)");
    for (int run = 0; run < 2; ++run) {
        int exitCode = -2;
        const QString err = tavotest::runTavo({"TAVO_QUIT_WHEN_SHOWN=1", "XDG_RUNTIME_DIR=" + runtimeDir}, exitCode);
        EXPECT_EQ(exitCode, 0) << err.toStdString();
        EXPECT_TRUE(shown.match(err).hasMatch()) << err.toStdString();
        EXPECT_FALSE(err.contains("lopende TAVO sessie")) << err.toStdString();
        EXPECT_FALSE(err.contains("[message]")) << err.toStdString();
    }
}

} // namespace
