// The program itself, started as a process on the demo: its window shown
// with the grid filled, its end, and a second run right after it.

#include "demoprogram.h"
#include "ftppublisher/formtavoftp_ui.h"
#include "tavoprocess.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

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
        const QString err =
            tavotest::runTavo({"TAVO_QUIT_WHEN_SHOWN=1", "XDG_RUNTIME_DIR=" + runtimeDir}, exitCode);
        EXPECT_EQ(exitCode, 0) << err.toStdString();
        EXPECT_TRUE(shown.match(err).hasMatch()) << err.toStdString();
        EXPECT_FALSE(err.contains("lopende TAVO sessie")) << err.toStdString();
        EXPECT_FALSE(err.contains("[message]")) << err.toStdString();
    }
}

// Without its Tavodrive the program gives its message, the start's first text,
// and ends by itself, cleanly.
TEST_F(ProgramRunTest, WithoutTheTavodriveSaysSoAndEndsCleanly)
{
    if (!QFileInfo(tavotest::tavoProgramFile()).isExecutable())
        GTEST_SKIP() << "tavo is not built";
    const QString runtimeDir = sandbox.root() + "/run";
    const QString noDrive = sandbox.root() + "/nodrive";
    ASSERT_TRUE(QDir().mkpath(runtimeDir));
    ASSERT_TRUE(QDir().mkpath(noDrive));
    int exitCode = -2;
    const QString err = tavotest::runTavo(
        {"TAVO_QUIT_WHEN_SHOWN=1", "XDG_RUNTIME_DIR=" + runtimeDir, "TAVO_DRIVE_K=" + noDrive}, exitCode);
    EXPECT_EQ(exitCode, 0) << err.toStdString();
    EXPECT_TRUE(err.contains("[message]  Tavodrive (K:) niet gevonden")) << err.toStdString();
    EXPECT_FALSE(err.contains("tavo: shown")) << err.toStdString();
}

// On a real display the start loads no OpenGL driver (Mesa's brings LLVM
// along, a tenth of a second): the context the web engine shares is made when
// a browser is first shown, not by the start.
TEST_F(ProgramRunTest, OnADisplayTheStartLoadsNoOpenGLDriver)
{
    if (!QFileInfo(tavotest::tavoProgramFile()).isExecutable())
        GTEST_SKIP() << "tavo is not built";
    const QString xvfbProgram = QStandardPaths::findExecutable("Xvfb");
    if (xvfbProgram.isEmpty())
        GTEST_SKIP() << "Xvfb is not installed";
    QProcess xvfb;
    xvfb.start(xvfbProgram, {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"});
    ASSERT_TRUE(xvfb.waitForStarted(10000));
    QByteArray display;
    while (!display.contains('\n') && xvfb.waitForReadyRead(10000))
        display += xvfb.readAllStandardOutput();
    ASSERT_FALSE(display.trimmed().isEmpty()) << xvfb.readAllStandardError().toStdString();
    const QString runtimeDir = sandbox.root() + "/run";
    ASSERT_TRUE(QDir().mkpath(runtimeDir));
    int exitCode = -2;
    const QString err =
        tavotest::runTavo({"TAVO_QUIT_WHEN_SHOWN=1", "XDG_RUNTIME_DIR=" + runtimeDir, "QT_QPA_PLATFORM=xcb",
                           "DISPLAY=:" + QString::fromLatin1(display.trimmed()), "LD_DEBUG=libs"},
                          exitCode);
    xvfb.terminate();
    xvfb.waitForFinished(5000);
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(err.contains(QRegularExpression("tavo: shown, grid rows [1-9]")))
        << err.right(4000).toStdString();
    static const QRegularExpression driver("calling init: \\S*(libGLX_mesa|_dri\\.so|libLLVM)");
    const QRegularExpressionMatch loaded = driver.match(err);
    EXPECT_FALSE(loaded.hasMatch()) << loaded.captured(0).toStdString();
}

// The first showing leaves the publisher unmade; made later, it has the
// user's FTP account all the same, as the showing gives it to one made before.
TEST_F(ProgramRunTest, ThePublisherMadeAfterTheFirstShowingHasTheUsersFtpAccount)
{
    sandbox.writeFile(
        "Tavodrive/Appdata/Users/testuser/TAVO/tavo.ini",
        "[User]\r\nUsername=testuser\r\nMyname=Demo Gebruiker\r\nMyinitials=PK\r\n"
        "Userlevel=8\r\n[Activity]\r\nMyLastProject=1001 Woonhuis De Linde\r\n"
        "MyLastTabStr=Ingekomen\r\n[FTP]\r\nFtpsite=ftp.demobureau.example\r\nFtpUser=demo\r\n");
    tavo::TTavoStartup startup(tavo::TStartupSteps::Defaults(), sandbox.tempDir());
    ASSERT_NE(tavotest::startProgram(startup), nullptr) << ui.MessageTexts().join('|').toStdString();
    EXPECT_EQ(startup.MadeAuxiliaryForm<tavo::TFormTavoFTP>(), nullptr);
    auto* ftp = startup.AuxiliaryForm<tavo::TFormTavoFTP>();
    ASSERT_NE(ftp, nullptr);
    EXPECT_EQ(startup.MadeAuxiliaryForm<tavo::TFormTavoFTP>(), ftp);
    EXPECT_EQ(ftp->FtpHost, "ftp.demobureau.example");
    EXPECT_EQ(ftp->FtpUser, "demo");
}

} // namespace
