// The background publishing program run as its own process, as the main
// program starts it.

#include "ftppublisher/ftpclient.h"
#include "ftppublisher/uploadlist.h"

#include "foundation/tcrypt.h"
#include "settings/tavouser.h"

#include "support/tavopublrun.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace tavo;
using tavotest::TavopublTest;

namespace {

// The server's port is closed: the run on project 1010 cannot connect, says
// so in that project's log and ends by itself.
TEST_F(TavopublTest, WithoutProjectNumberProject1010IsTheOneAndTheProgramEnds)
{
    // Stops here when the program has not been built or cannot be executed; otherwise the later
    // checks would fail for a reason that has nothing to do with publishing.
    ASSERT_TRUE(QFileInfo(programFile()).isExecutable()) << programFile().toStdString();
    writeUserIni("[User]\r\nMyname=Test\r\n[FTP]\r\nFtpsite=127.0.0.1:1\r\n");
    // The same folder is named twice: publ is its full path, while writeFile takes the path
    // relative to the sandbox root.
    const QString publ = sandbox.tavodrive() + "/Publ/1010";
    sandbox.writeFile("Tavodrive/Publ/1010/index.html", "<html/>");

    const Result result = run({});

    ASSERT_TRUE(result.ended) << "tavopubl did not end by itself\n" << result.errors.toStdString();
    EXPECT_EQ(result.exitCode, 1) << result.errors.toStdString();
    EXPECT_TRUE(result.errors.contains("Tavopubl:1010: publiceren mislukt")) << result.errors.toStdString();
    const QStringList lines = logLines(publ);
    // the settings were read without a word to the user
    EXPECT_FALSE(result.errors.contains("[message]")) << result.errors.toStdString();
    expectStamped(lines);
    EXPECT_TRUE(containsLine(lines, "Thisuser.mylastproject=1010")) << lines.join('\n').toStdString();
    // paramcount1 is logged when a project number is given, as the test with project 2031 shows,
    // so a run without arguments must not have such a line.
    for (const QString& line : lines)
        EXPECT_FALSE(line.contains("paramcount1="));
    // The folder had no upload list before the run, and a run that fails to connect must not leave
    // one behind.
    EXPECT_FALSE(QFileInfo::exists(publ + "/PublRemote.ini"));
}

TEST_F(TavopublTest, FailedUploadIsReportedLoggedAndEndsTheProgram)
{
    // a list, but no FTP account: the run cannot reach the server
    writeUserIni("[User]\r\nMyname=Test\r\n[FTP]\r\nFtpsite=127.0.0.1:1\r\nFtpUser=niemand\r\nFtpTls=0\r\n");
    const QString publ = sandbox.tavodrive() + "/Publ/2031";
    const QString page = sandbox.writeFile("Tavodrive/Publ/2031/kaart.html", "<html/>");
    TUploadList list;
    // The second argument says where the file goes on the server: the part before the $ is the
    // folder, so home$kaart.html ends up as home/kaart.html below the project's folder.
    ASSERT_TRUE(list.UploadlistAdd(page, "home$kaart.html"));
    // The last argument is the project's folder on the server. It is never reached here, because
    // nothing can be uploaded before the connection is made.
    ASSERT_TRUE(list.UploadListSaveTo(publ + "/PublRemote.ini", "tavo", "2031", "/nergens/2031"));

    const Result result = run({"2031"});

    ASSERT_TRUE(result.ended) << "tavopubl did not end by itself\n" << result.errors.toStdString();
    EXPECT_EQ(result.exitCode, 1) << result.errors.toStdString();
    EXPECT_TRUE(result.errors.contains("Tavopubl:2031: publiceren mislukt")) << result.errors.toStdString();
    const QStringList lines = logLines(publ);
    expectStamped(lines);
    EXPECT_TRUE(containsLine(lines, "paramcount1=2031")) << lines.join('\n').toStdString();
    // A log line starts with its time stamp, so the message is looked for inside each line and not
    // compared with the whole of it.
    bool reported = false;
    for (const QString& line : lines)
        reported = reported || line.contains("Tavopubl:2031: publiceren mislukt");
    EXPECT_TRUE(reported) << lines.join('\n').toStdString();
}

// Each way the job cannot start or reach the server ends the program with
// its own code and one line in the user's words, on standard error and in
// publlog.txt; the settings' own notices go to the log only.
TEST_F(TavopublTest, EachRefusalEndsWithItsCodeAndOneClearLine)
{
    const auto server = tavotest::FtpServer::fromEnvironment();
    const QByteArray user = "[User]\r\nMyname=Test\r\n";
    // FtpCaFile points at the system's own certificate bundle. The last case counts on the test
    // server's certificate not being vouched for there, so that the connection fails on trust and
    // not on the address.
    const QByteArray ftp = QStringLiteral("[FTP]\r\nFtpsite=%1:%2\r\nFtpUser=%3\r\nFtpTls=1\r\n"
                                          "FtpCaFile=/etc/ssl/certs/ca-certificates.crt\r\n")
                               .arg(server.host.isEmpty() ? QStringLiteral("127.0.0.1") : server.host)
                               .arg(server.port)
                               .arg(server.user)
                               .toUtf8();
    struct Case
    {
        const char* name;
        QByteArray settings; // "" : no settings file at all
        QStringList arguments;
        bool needsServer;
        int code;
        QString line;    // the line, or its start
        QString logFile; // relative to the sandbox
    };
    const Case cases[] = {
        {"no settings",
         {},
         {},
         false,
         2,
         "Tavopubl: gebruiker testuser heeft nog geen Tavo-instellingen op deze computer",
         "local/Velkaro/tavopubl"},
        {"not a project number",
         user + ftp,
         {"verslag"},
         false,
         3,
         "Tavopubl: \"verslag\" is geen projectnummer; er is niets gepubliceerd",
         "local/Velkaro/tavopubl"},
        {"no FTP server",
         user,
         {"2031"},
         false,
         4,
         "Tavopubl:2031: publiceren mislukt: Geen FTP-server ingesteld",
         "Tavodrive/Publ/2031"},
        {"untrusted certificate",
         user + ftp,
         {"2031"},
         true,
         1,
         "Tavopubl:2031: publiceren mislukt: Beveiligde verbinding met 127.0.0.1 mislukt: het certificaat "
         "van de "
         "server is niet te vertrouwen",
         "Tavodrive/Publ/2031"},
    };
    // One list serves all cases, because a refused run does not get as far as uploading it.
    const QString page = sandbox.writeFile("Tavodrive/Publ/2031/kaart.html", "<html/>");
    TUploadList list;
    ASSERT_TRUE(list.UploadlistAdd(page, "home$kaart.html"));
    ASSERT_TRUE(
        list.UploadListSaveTo(sandbox.tavodrive() + "/Publ/2031/PublRemote.ini", "tavo", "2031", "/2031"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsServer && server.host.isEmpty())
            continue;
        // Both places for the settings file are emptied, so that no case runs on the settings of
        // the one before it.
        QFile::remove(sandbox.root() + "/roaming/Velkaro/tavo/tavo.ini");
        QFile::remove(sandbox.tavodrive() + "/Appdata/Users/testuser/tavo/tavo.ini");
        // Empty settings mean that the file is absent, which is not the same as a file without
        // content; the first case depends on this.
        if (!c.settings.isEmpty())
            writeUserIni(c.settings);
        const QString logFolder = sandbox.root() + '/' + c.logFile;
        // Cases share log folders, two by two. Without removing the old log, the count of exactly
        // one line below could include a line from the previous case.
        QFile::remove(logFolder + "/publlog.txt");

        const Result result = run(c.arguments);

        ASSERT_TRUE(result.ended) << "tavopubl did not end by itself\n" << result.errors.toStdString();
        EXPECT_EQ(result.exitCode, c.code) << result.errors.toStdString();
        // Counting instead of searching also catches a message that is told twice.
        EXPECT_EQ(result.errors.count(c.line), 1) << result.errors.toStdString();
        EXPECT_FALSE(result.errors.contains("[message]")) << result.errors.toStdString();
        EXPECT_FALSE(result.errors.contains("Geen verbinding met de FTP-server"))
            << result.errors.toStdString();
        const QStringList lines = logLines(logFolder);
        expectStamped(lines);
        EXPECT_EQ(lines.filter(c.line).size(), 1) << lines.join('\n').toStdString();
        // Only the case without a server has a fixed order of log lines to check: the cause with
        // the place to set it, then the failed connection, then directly after that the short
        // message.
        if (c.code == 4) {
            // where the server is set, before the connection that cannot work
            const qsizetype cause =
                lines.indexOf(QRegularExpression(".*Geen FTP-server ingesteld: .*Extra > Onderhoud.*"));
            // The brackets are empty because no server was set. The pattern has no .* at its end,
            // so the line must stop right after "failed".
            const qsizetype failed =
                lines.indexOf(QRegularExpression(".* TryConnect: Connection \\(\\) failed"));
            EXPECT_GE(cause, 0) << lines.join('\n').toStdString();
            EXPECT_GT(failed, cause) << lines.join('\n').toStdString();
            // Stops the test when the failed connection is the last line, since reading the line
            // after it would go past the end of the list.
            ASSERT_LT(failed + 1, lines.size());
            EXPECT_TRUE(lines[failed + 1].endsWith(" Geen FTP-server ingesteld"))
                << lines[failed + 1].toStdString();
        }
    }
}

TEST_F(TavopublTest, PublishesTheHandedOverListOfTheFirstArgumentsProject)
{
    TAVO_REQUIRE_FTP();
    const auto server = tavotest::FtpServer::fromEnvironment();
    // A random number in eight hex digits, padded with zeros, names the server folder: 255 would
    // give /h30p000000ff. Runs that share a server thus stay out of each other's files.
    const QString base =
        QStringLiteral("/h30p%1").arg(QRandomGenerator::global()->generate(), 8, 16, QChar('0'));
    const QString project = base + "/httpdocs/2024";

    FtpClient ftp;
    ASSERT_TRUE(prepareServer(ftp, base, project));

    // the list the main program handed over
    const QString publ = sandbox.tavodrive() + "/Publ/2024";
    const QString page = sandbox.writeFile("Tavodrive/Publ/2024/kaart.html", "<html>kaart</html>");
    const QString plan = sandbox.writeFile("Tavodrive/Projecten/2024a001 plan.pdf", "plan-inhoud");
    TUploadList list;
    ASSERT_TRUE(list.UploadlistAdd(page, "home$kaart.html"));
    // A name without a $ goes to the docs folder, as the size check after the run shows.
    ASSERT_TRUE(list.UploadlistAdd(plan, "6f1c2d3e-aaaa-bbbb-cccc-000000000001.pdf"));
    ASSERT_TRUE(list.UploadListSaveTo(publ + "/PublRemote.ini", "tavo", "2024", project));
    QFile listFile(publ + "/PublRemote.ini");
    ASSERT_TRUE(listFile.open(QIODevice::ReadOnly));
    // The bytes are kept from before the run, so that the file can be compared afterwards and any
    // rewriting by the program shows.
    const QByteArray handedOver = listFile.readAll();
    // Closed here because the same QFile is opened again after the run and must then read from the
    // start.
    listFile.close();

    // Only the first argument counts. The second names another project, whose folder must have no
    // log afterwards.
    const Result result = run({"2024", "9999"});

    ASSERT_TRUE(result.ended) << "tavopubl did not end by itself\n" << result.errors.toStdString();
    EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
    EXPECT_FALSE(result.errors.contains(server.password));

    // The sizes are asked over the test's own connection after the program has ended, so they show
    // what the server really holds and not what the program reported.
    ASSERT_TRUE(ftp.Connect()) << ftp.LastError().toStdString();
    EXPECT_GT(ftp.Size(project + "/home/kaart.html"), 0);
    EXPECT_GT(ftp.Size(project + "/docs/6f1c2d3e-aaaa-bbbb-cccc-000000000001.pdf"), 0);

    const QStringList lines = logLines(publ);
    expectStamped(lines);
    EXPECT_TRUE(containsLine(lines, "paramcount1=2024")) << lines.join('\n').toStdString();
    EXPECT_TRUE(containsLine(lines, "Thisuser.mylastproject=2024"));
    EXPECT_TRUE(containsLine(lines, "Upload " + page)) << lines.join('\n').toStdString();
    EXPECT_TRUE(containsLine(lines, "Upload " + plan));
    EXPECT_FALSE(QFileInfo::exists(sandbox.tavodrive() + "/Publ/9999/publlog.txt"));
    // the list stays as it was handed over; the server's documents are cached
    ASSERT_TRUE(listFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(listFile.readAll(), handedOver);
    EXPECT_TRUE(QFileInfo::exists(publ + "/webdocsindex.ini"));

    // clean the server
    for (const QString& file :
         {project + "/home/kaart.html", project + "/docs/6f1c2d3e-aaaa-bbbb-cccc-000000000001.pdf"})
        ftp.DeleteFile(file);
    // The run also leaves files of its own in the project folder; these are found by listing, as
    // the test does not know their names.
    QList<FtpEntry> entries;
    if (ftp.List(project, entries))
        for (const FtpEntry& e : entries)
            if (!e.isDir)
                ftp.DeleteFile(project + '/' + e.name);
    // Inner folders come before the ones around them, because an FTP server normally refuses to
    // remove a folder that is not empty.
    for (const QString& dir : {project + "/docs", project + "/home", project, base + "/httpdocs", base})
        ftp.RemoveDir(dir);
}

// Publishes a handed-over list of project 2024 into a fresh server folder
// and gives what arrived there (name and size, sorted) and the program's
// standard error; the server folder is removed afterwards.
struct PublishedResult
{
    // One entry per file: its path below the project folder and its size, such as
    // "/home/kaart.html 18".
    QStringList files;
    QString errors;
    QStringList log; // publlog.txt as the program left it
    // Stays -1 when the server could not be prepared, so that the caller's check for 0 fails
    // instead of passing on an empty result.
    int exitCode = -1;
};

class TavopublDisplayTest : public TavopublTest
{
protected:
    PublishedResult publish(bool withDisplay)
    {
        PublishedResult out;
        const QString base =
            QStringLiteral("/h30d%1").arg(QRandomGenerator::global()->generate(), 8, 16, QChar('0'));
        const QString project = base + "/httpdocs/2024";
        FtpClient ftp;
        if (!prepareServer(ftp, base, project))
            return out;

        // each run starts from the same local state: no caches of an earlier run
        const QString publ = sandbox.tavodrive() + "/Publ/2024";
        QDir(publ).removeRecursively();
        // The sizes expected on the server follow from these contents: "<html>kaart</html>" is 6 +
        // 5 + 7 = 18 bytes and "plan-inhoud" is 11.
        const QString page = sandbox.writeFile("Tavodrive/Publ/2024/kaart.html", "<html>kaart</html>");
        const QString plan = sandbox.writeFile("Tavodrive/Projecten/2024a001 plan.pdf", "plan-inhoud");
        TUploadList list;
        // EXPECT and not ASSERT, because a failing ASSERT returns without a value and cannot be
        // used in a function that returns one.
        EXPECT_TRUE(list.UploadlistAdd(page, "home$kaart.html"));
        EXPECT_TRUE(list.UploadlistAdd(plan, "6f1c2d3e-aaaa-bbbb-cccc-000000000001.pdf"));
        EXPECT_TRUE(list.UploadListSaveTo(publ + "/PublRemote.ini", "tavo", "2024", project));

        const Result result = run({"2024"}, withDisplay);
        EXPECT_TRUE(result.ended) << result.errors.toStdString();
        out.exitCode = result.exitCode;
        out.errors = result.errors;
        out.log = logLines(publ);

        if (!ftp.Connect()) {
            ADD_FAILURE() << ftp.LastError().toStdString();
            return out;
        }
        for (const QString& dir : {project, project + "/docs", project + "/home"}) {
            QList<FtpEntry> entries;
            if (!ftp.List(dir, entries))
                continue;
            for (const FtpEntry& e : entries) {
                // The project folder also lists docs and home as entries; they get their own turn
                // in the outer loop.
                if (e.isDir)
                    continue;
                const QString file = dir + '/' + e.name;
                // The random base is cut off, otherwise two runs could never compare equal. The
                // size must be asked before the file is deleted.
                out.files << QStringLiteral("%1 %2").arg(file.mid(project.size())).arg(ftp.Size(file));
                ftp.DeleteFile(file);
            }
        }
        // The server may list files in a different order each time, and the two runs are compared
        // as whole lists.
        out.files.sort();
        for (const QString& dir : {project + "/docs", project + "/home", project, base + "/httpdocs", base})
            ftp.RemoveDir(dir);
        return out;
    }
};

TEST_F(TavopublDisplayTest, WithoutADisplayTheSameListIsPublishedHeadless)
{
    TAVO_REQUIRE_FTP();
    const PublishedResult windowed = publish(true);
    const PublishedResult headless = publish(false);

    EXPECT_EQ(windowed.exitCode, 0) << windowed.errors.toStdString();
    EXPECT_EQ(headless.exitCode, 0) << headless.errors.toStdString();
    EXPECT_TRUE(windowed.files.contains(QStringLiteral("/home/kaart.html 18")))
        << windowed.files.join('\n').toStdString();
    EXPECT_TRUE(windowed.files.contains(QStringLiteral("/docs/6f1c2d3e-aaaa-bbbb-cccc-000000000001.pdf 11")));
    // This compares every file found, including those the program makes itself, by name and size.
    EXPECT_EQ(headless.files, windowed.files);
    // headless, the log's lines are on standard error
    EXPECT_TRUE(headless.errors.contains(QStringLiteral("Thisuser.mylastproject=2024")))
        << headless.errors.toStdString();
    EXPECT_TRUE(
        headless.errors.contains(QStringLiteral("Upload ") + sandbox.tavodrive() + "/Publ/2024/kaart.html"))
        << headless.errors.toStdString();
    // With a display the log lines go to the log window, so standard error must stay free of them.
    EXPECT_FALSE(windowed.errors.contains(QStringLiteral("Thisuser.mylastproject=2024")));
    // The log file is whole once the program has ended: after its first
    // line, every line the log window got (told on standard error headless),
    // up to the last.
    static const QRegularExpression stamp(QStringLiteral("^\\d\\d:\\d\\d,\\d\\d\\d "));
    QStringList told;
    for (const QString& line : headless.errors.split('\n'))
        if (stamp.match(line).hasMatch())
            told << line;
    // Guards the comparison below, which would mean little if hardly any stamped line had been
    // found.
    ASSERT_GT(told.size(), 3) << headless.errors.toStdString();
    // The first line of the file is not told on standard error, so it is left out; the rest must
    // agree in content and order.
    EXPECT_EQ(headless.log.mid(1), told) << headless.log.join('\n').toStdString();
    // Only the number of lines can be compared between the two runs, since their time stamps
    // differ.
    EXPECT_EQ(windowed.log.size(), headless.log.size()) << windowed.log.join('\n').toStdString();
}

} // namespace
