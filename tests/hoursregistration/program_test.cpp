// tavoureninput run as its own process: the start-up chain to the window.

#include "foundation/tcrypt.h"

#include "hoursdatabasetest.h"
#include "support/sandbox.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// Starts the built program as a child process without a screen and judges it by its exit code and
// by the texts it writes to standard error. The child inherits this process's environment, apart
// from the two variables that start changes. The sandbox's files must be in place before start,
// because the program reads them on its way to the window. A run is either followed to its end by
// runToEnd or left running while a second one is tried.
class Program : public tavotest::HoursDatabaseTest
{
protected:
    static QString programFile()
    {
        return QCoreApplication::applicationDirPath() + "/../hoursregistration/tavoureninput";
    }

    QProcess* start(QProcess& process)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("XDG_RUNTIME_DIR");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(env);
        process.start(programFile(), {});
        EXPECT_TRUE(process.waitForStarted(10000)) << process.errorString().toStdString();
        return &process;
    }
    // Runs a start to its end; the texts it showed (standard error).
    QString runToEnd(int* exitCode, bool* ended = nullptr)
    {
        QProcess process;
        start(process);
        // A caller that passes ended allows for a run that goes on: it waits 8 seconds and gets
        // the outcome as a flag. Without it, a run still alive after 30 seconds is a failure. The
        // killed process is waited for, so that its output is complete when read.
        const bool done = process.waitForFinished(ended ? 8000 : 30000);
        if (!done) {
            process.kill();
            process.waitForFinished(5000);
            if (!ended)
                ADD_FAILURE() << "the program did not end";
        }
        if (ended)
            *ended = done;
        *exitCode = process.exitCode();
        return QString::fromUtf8(process.readAllStandardError());
    }
    void writeSettings()
    {
        const tavotest::DbServer s = tavotest::DbServer::fromEnvironment();
        sandbox.writeFile(
            "Tavodrive/Apps/tavoureninput.ini",
            QStringLiteral("[MySQL]\r\nServer=%1\r\nPort=%2\r\nDatabase=%3\r\nUser=%4\r\nLink=%5\r\n")
                .arg(s.host)
                .arg(s.port)
                .arg(databaseName(), s.user, tavo::TCrypt::encrypt(s.password, {}, "0001"))
                .toUtf8());
        sandbox.writeFile("Tavodrive/Appdata/Users/" + sandbox.userName() + "/TAVO/tavo.ini",
                          "[User]\r\nMyinitials=PK\r\n");
    }

    tavotest::Sandbox sandbox;
};

TEST_F(Program, WithoutTheTavodriveItSaysSoAndEnds)
{
    QDir(sandbox.tavodrive() + "/Appdata").removeRecursively();
    int code = 0;
    const QString shown = runToEnd(&code);
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(shown.contains("Tavodrive (K:) niet gevonden,")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("Tip: Check de toegang tot de Tavodrive in Fileexplorer"));
}

TEST_F(Program, ASecondStartFindsTheRunningWindowAndEnds)
{
    fillDemo();
    writeSettings();
    QProcess first;
    start(first);
    // the first run is up once a second start finds its window
    QString shown;
    int code = -1;
    const QDeadlineTimer deadline(30000);
    QThread::msleep(500);
    while (!deadline.hasExpired()) {
        // a start before the first holds its lock runs as a first itself
        bool ended = false;
        // A run that had to be killed was a first instance itself, and one with the "nog niet
        // gevonden" text came too early. Both are tried again until the deadline.
        shown = runToEnd(&code, &ended);
        if (ended && !shown.contains("nog niet gevonden"))
            break;
        QThread::msleep(200);
    }
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(shown.contains("TAVOureninput draait al...")) << shown.toStdString();
    EXPECT_EQ(first.state(), QProcess::Running)
        << QString::fromUtf8(first.readAllStandardError()).toStdString();
    // Reading empties the buffer. The read in the expectation above takes place on failure alone,
    // so normally the first run's whole output arrives here.
    const QString firstShown = QString::fromUtf8(first.readAllStandardError());
    EXPECT_FALSE(firstShown.contains("on port:")) << "the first run connected: " << firstShown.toStdString();
    first.kill();
    first.waitForFinished(5000);
}

} // namespace
