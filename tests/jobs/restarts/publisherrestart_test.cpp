// The background publisher `tavopubl` run as its own process, as tavo
// starts it, on an upload list handed over for a project: a run to its end
// and a run again, then a run killed (kill -9) in the middle of its uploads
// and a run again. Checked on the FTP server (every file of the list there
// whole), in the handed-over list (unchanged) and in the program's own files
// (its document index and log readable).

#include "ftppublisher/ftpclient.h"
#include "ftppublisher/uploadlist.h"

#include "support/tavopublrun.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>

using namespace tavo;

namespace {

class PublisherRestartTest : public tavotest::TavopublTest
{
protected:
    void TearDown() override
    {
        // the test's folders off the server
        FtpClient ftp;
        ftp.SetAccount(tavotest::TestFtpAccount());
        if (!base.isEmpty() && ftp.Connect()) {
            for (const QString& dir : {project + "/docs", project + "/home", project}) {
                QList<FtpEntry> entries;
                if (ftp.List(dir, entries))
                    for (const FtpEntry& e : entries)
                        if (!e.isDir)
                            ftp.DeleteFile(dir + '/' + e.name);
            }
            for (const QString& dir :
                 {project + "/docs", project + "/home", project, base + "/httpdocs", base})
                ftp.RemoveDir(dir);
        }
        TavopublTest::TearDown();
    }

    // The sizes of the list's files on the server that differ from the
    // local ones ("" when every file is there whole).
    QString notWhole()
    {
        FtpClient ftp;
        ftp.SetAccount(tavotest::TestFtpAccount());
        if (!ftp.Connect())
            return "no connection: " + ftp.LastError();
        QStringList wrong;
        for (auto it = sent.cbegin(); it != sent.cend(); ++it) {
            const qint64 size = ftp.Size(it.key());
            if (size != it.value())
                wrong << QStringLiteral("%1 %2 of %3").arg(it.key()).arg(size).arg(it.value());
        }
        return wrong.join('\n');
    }

    QString base, project;
    QMap<QString, qint64> sent; // server file, local size
};

} // namespace

// Project 2024's handed-over list of pages and documents: each run ends with
// 0 and the server holds every file whole, also after a run killed midway.
TEST_F(PublisherRestartTest, RunsAgainAfterItsEndAndAfterAKillDuringTheUploads)
{
    TAVO_REQUIRE_FTP();
    base = QStringLiteral("/h71r%1").arg(QRandomGenerator::global()->generate(), 8, 16, QChar('0'));
    project = base + "/httpdocs/2024";
    FtpClient ftp;
    ASSERT_TRUE(prepareServer(ftp, base, project));

    // The list tavo hands over: pages and documents, one of them big, so
    // that a run takes a while.
    const QString publ = sandbox.tavodrive() + "/Publ/2024";
    TUploadList list;
    for (int i = 0; i < 120; ++i) {
        const QString name = QStringLiteral("pagina%1.html").arg(i, 3, 10, QChar('0'));
        const QString page = sandbox.writeFile("Tavodrive/Publ/2024/" + name,
                                               "<html>" + QByteArray(2000 + i, 'p') + "</html>");
        ASSERT_TRUE(list.UploadlistAdd(page, "home$" + name));
        sent[project + "/home/" + name] = QFileInfo(page).size();
    }
    for (int i = 0; i < 8; ++i) {
        const QString id = QStringLiteral("6f1c2d3e-aaaa-bbbb-cccc-%1.pdf").arg(i, 12, 10, QChar('0'));
        const QString doc = sandbox.writeFile(QStringLiteral("Tavodrive/Projecten/2024a%1 plan.pdf").arg(i),
                                              QByteArray(3 * 1024 * 1024 + i, char('a' + i)));
        ASSERT_TRUE(list.UploadlistAdd(doc, id));
        sent[project + "/docs/" + id] = QFileInfo(doc).size();
    }
    ASSERT_TRUE(list.UploadListSaveTo(publ + "/PublRemote.ini", "tavo", "2024", project));
    QFile listFile(publ + "/PublRemote.ini");
    ASSERT_TRUE(listFile.open(QIODevice::ReadOnly));
    const QByteArray handedOver = listFile.readAll();
    listFile.close();
    const auto listUnchanged = [&] {
        QFile f(publ + "/PublRemote.ini");
        return f.open(QIODevice::ReadOnly) && f.readAll() == handedOver;
    };

    // A run to its end: 0, every file there whole, the list as handed over,
    // the program's index and log written.
    const auto runToItsEnd = [&](const char* what) {
        SCOPED_TRACE(what);
        const Result result = run({"2024"});
        ASSERT_TRUE(result.ended) << result.errors.toStdString();
        EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
        EXPECT_EQ(notWhole(), "");
        EXPECT_TRUE(listUnchanged());
        EXPECT_TRUE(QFileInfo::exists(publ + "/webdocsindex.ini"));
        expectStamped(logLines(publ));
    };

    // ---- a run to its end, and a run again ----
    runToItsEnd("first run");
    runToItsEnd("run again");

    // ---- a run killed while it uploads ----
    // The server's copies gone, so that the run has everything to send.
    ASSERT_TRUE(ftp.Connect()) << ftp.LastError().toStdString();
    for (auto it = sent.cbegin(); it != sent.cend(); ++it)
        ftp.DeleteFile(it.key());
    ftp.Disconnect();
    QFile::remove(publ + "/webdocsindex.ini");
    bool killedMidway = false;
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("XDG_RUNTIME_DIR");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(programFile(), {"2024"});
        ASSERT_TRUE(process.waitForStarted(10000));
        process.closeWriteChannel();
        // Killed once a few files are up, the rest still to send.
        QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired() && process.state() == QProcess::Running) {
            qsizetype uploads = 0;
            for (const QString& line : logLines(publ))
                uploads += line.contains(" Upload ") ? 1 : 0;
            if (uploads >= 30) {
                ::kill(static_cast<pid_t>(process.processId()), SIGKILL);
                killedMidway = true;
                break;
            }
            QThread::msleep(5);
        }
        ASSERT_TRUE(process.waitForFinished(10000));
        ASSERT_TRUE(killedMidway) << "the run ended before the kill: " << process.exitCode();
        EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);
    }
    EXPECT_NE(notWhole(), "") << "the killed run had sent everything";
    EXPECT_TRUE(listUnchanged()) << "the kill damaged the handed-over list";

    // ---- a run again after the kill: everything there whole ----
    runToItsEnd("run after the kill");
}
