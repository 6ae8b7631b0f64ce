// Starting the drawing register from the main program.

#include "mainwindow/drawingregisterstart.h"

#include "settings/globals.h"
#include "settings/pathgetters.h"
#include "support/sandbox.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

using namespace tavo;

// An empty value stays in the list as an empty argument, so the ones after it keep their position.
TEST(DrawingRegisterStart, ArgumentsAreTheFirstWords)
{
    EXPECT_EQ(DrawingRegisterArguments("1001", "RV Rob", "A101 blad 2"), (QStringList{"1001", "RV", "A101"}));
    EXPECT_EQ(DrawingRegisterArguments("1001", "", ""), (QStringList{"1001", "", ""}));
}

TEST(DrawingRegisterStart, StartsTheProgramBesideTheMainProgramWithAnArgumentList)
{
    tavotest::Sandbox sandbox;
    TProgramSettings settings;
    settings.Files.ProgramsFolder = sandbox.root() + "/programs/";
    const TPaths paths(settings);
    QString error;
    // The program file does not exist yet, so the start must fail and fill in the error.
    EXPECT_FALSE(StartDrawingRegister(paths, "1001", "RV", "A101", &error));
    EXPECT_EQ(error, "2 The specified file was not found");

    const QString out = sandbox.root() + "/args.txt";
    // The script writes its arguments to a ".part" file and renames it when done, so args.txt
    // never appears half written.
    const QString script = sandbox.writeFile(
        "programs/tavoversie", "#!/bin/sh\nprintf '%s|' \"$@\" > \"" + out.toUtf8() + ".part\"\nmv \"" +
                                   out.toUtf8() + ".part\" \"" + out.toUtf8() + "\"\n");
    QFile::setPermissions(script, QFile::permissions(script) | QFile::ExeOwner);
    // Only a project number reaches the register: nothing it could read as
    // an option or a second argument.
    for (const char* bad : {"", "-h", "--help", "1001 x", "10.01", "_1001", "1001;x"}) {
        error.clear();
        EXPECT_FALSE(StartDrawingRegister(paths, bad, "RV", "A101", &error)) << bad;
        EXPECT_TRUE(error.startsWith("Geen geldig projectnummer")) << bad << error.toStdString();
    }
    // Digits may be joined by a hyphen or underscore, but a letter is refused.
    EXPECT_TRUE(DrawingRegisterPrnrOk("1001-2_b") == false && DrawingRegisterPrnrOk("1001-2_3"));
    ASSERT_TRUE(StartDrawingRegister(paths, "1001", "RV", "A101; rm -rf x", &error)) << error.toStdString();
    QElapsedTimer wait;
    wait.start();
    // The start does not wait for the script to finish, so the test polls for at most ten seconds.
    while (!QFile::exists(out) && wait.elapsed() < 10000)
        QThread::msleep(20);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Each argument is followed by a bar. "A101; rm -rf x" is cut to its first word, and the
    // semicolon arrives as plain text.
    EXPECT_EQ(f.readAll(), "1001|RV|A101;|");
}
