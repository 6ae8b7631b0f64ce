// The publishing program unattended: every way its server can be set up
// wrong, with and without a handed-over list, ends by itself with the exit
// code and the log lines that say why; it asks only where an answer helps.

#include "support/tavopublrun.h"

#include "ftppublisher/ftpclient.h"
#include "ftppublisher/uploadlist.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace tavo;
using tavotest::TavopublTest;

namespace {

// What is different about the server or the settings in one case. The last two values prepare the
// same missing folder and differ only in the answer given to the program's question.
enum class Setup {
    Right,
    WrongPassword,
    UntrustedCertificate,
    ClosedPort,
    FolderMissing,
    FolderMissingRefused
};

// One row of the table: the setup to build, whether a saved upload list waits for the program, and
// the exit code and reason expected of it.
struct Case
{
    const char* name;
    Setup setup;
    bool withList;
    int exitCode;
    QString reason; // the line after the connection failure ("" : it connects)
};

// Removes a server folder with everything below it.
void removeServerTree(FtpClient& ftp, const QString& dir)
{
    // Contents go before the folder itself, because an FTP server normally refuses to remove a
    // folder that is not empty. If the listing fails, only the removal of the folder is tried.
    QList<FtpEntry> entries;
    if (ftp.List(dir, entries)) {
        for (const FtpEntry& e : entries) {
            if (e.isDir)
                removeServerTree(ftp, dir + '/' + e.name);
            else
                ftp.DeleteFile(dir + '/' + e.name);
        }
    }
    ftp.RemoveDir(dir);
}

// Each row runs the program once and then checks its exit code, its error output, its log and what
// arrived on the server. The test keeps one FTP connection of its own, both to prepare the folders
// and to look at the result independently of the program.
TEST_F(TavopublTest, EachServerSetupEndsWithItsCodeAndItsReasonAndAsksOnlyForAMissingFolder)
{
    TAVO_REQUIRE_FTP();
    const auto server = tavotest::FtpServer::fromEnvironment();
    const QString untrusted =
        QStringLiteral("Beveiligde verbinding met %1 mislukt: het certificaat van de server is "
                       "niet te vertrouwen")
            .arg(server.host);
    const QString refused =
        QStringLiteral("Aanmelden als %1 op %2 geweigerd: gebruikersnaam of wachtwoord onjuist")
            .arg(server.user, server.host);
    // The 1 after the colon is the port that the ClosedPort cases write into the settings below.
    const QString closed = QStringLiteral("Geen antwoord van FTP-server %1:1").arg(server.host);
    // The last row ends with code 1 but has no reason here: its connection works, and the refused
    // folder has its own check further down.
    const Case cases[] = {
        {"right setup, no list", Setup::Right, false, 0, {}},
        {"right setup, a list", Setup::Right, true, 0, {}},
        {"wrong password, no list", Setup::WrongPassword, false, 1, refused},
        {"wrong password, a list", Setup::WrongPassword, true, 1, refused},
        {"untrusted certificate, no list", Setup::UntrustedCertificate, false, 1, untrusted},
        {"untrusted certificate, a list", Setup::UntrustedCertificate, true, 1, untrusted},
        {"closed port, no list", Setup::ClosedPort, false, 1, closed},
        {"closed port, a list", Setup::ClosedPort, true, 1, closed},
        {"server folder missing, no list", Setup::FolderMissing, false, 0, {}},
        {"server folder missing, a list", Setup::FolderMissing, true, 0, {}},
        {"server folder missing and not made, a list", Setup::FolderMissingRefused, true, 1, {}},
    };

    FtpClient ftp;
    ftp.SetAccount(tavotest::TestFtpAccount());
    ASSERT_TRUE(ftp.Connect()) << ftp.LastError().toStdString();
    // A random top folder keeps runs on the same server apart; 0x1f2e gives /h68u00001f2e.
    const QString base =
        QStringLiteral("/h68u%1").arg(QRandomGenerator::global()->generate(), 8, 16, QChar('0'));
    ASSERT_TRUE(ftp.MakeDir(base));
    ASSERT_TRUE(ftp.MakeDir(base + "/httpdocs"));
    const QString publ = sandbox.tavodrive() + "/Publ/2024";
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // a project folder of its own per case, below the office's FTP root
        const QString root = QStringLiteral("%1/httpdocs/c%2/").arg(base).arg(++n);
        // The first case gets <base>/httpdocs/c1/2024. The part up to c1/ becomes the FTP root in
        // the settings, and 2024 is the argument the program is run with.
        const QString project = root + "2024";
        ASSERT_TRUE(ftp.MakeDir(root));
        const bool folderMissing = c.setup == Setup::FolderMissing || c.setup == Setup::FolderMissingRefused;
        if (!folderMissing) {
            ASSERT_TRUE(ftp.MakeDir(project));
        }

        // The log and the saved list of the previous case live in this folder. Without the
        // removal, old log lines would upset the counts below and a case without a list would find
        // one.
        QDir(publ).removeRecursively();
        const QString page = sandbox.writeFile("Tavodrive/Publ/2024/kaart.html", "<html>kaart</html>");
        if (c.withList) {
            TUploadList list;
            // The $ in the target name separates folder and file: the page is looked for below as
            // home/kaart.html in the project folder.
            ASSERT_TRUE(list.UploadlistAdd(page, "home$kaart.html"));
            ASSERT_TRUE(list.UploadListSaveTo(publ + "/PublRemote.ini", "tavo", "2024", project));
        }
        // Port, password and CA file are each replaced for one setup only, so a failing connection
        // has a single cause.
        const int port = c.setup == Setup::ClosedPort ? 1 : server.port;
        const QString password = c.setup == Setup::WrongPassword ? QStringLiteral("fout") : server.password;
        const QString caFile = c.setup == Setup::UntrustedCertificate
                                   ? QStringLiteral("/etc/ssl/certs/ca-certificates.crt")
                                   : server.caFile;
        writeSettings(server.host, port, password, caFile, root);
        const QByteArray answer = c.setup == Setup::FolderMissing          ? QByteArray("j\n")
                                  : c.setup == Setup::FolderMissingRefused ? QByteArray("n\n")
                                                                           : QByteArray();

        const Result result = run({"2024"}, true, answer);

        // When this is false, run() had to kill the program after its time limit, and the exit
        // code would say nothing about the case.
        ASSERT_TRUE(result.ended) << "tavopubl did not end by itself\n" << result.errors.toStdString();
        EXPECT_EQ(result.exitCode, c.exitCode) << result.errors.toStdString();
        EXPECT_FALSE(result.errors.contains(server.password));
        const QStringList lines = logLines(publ);
        expectStamped(lines);
        const QString log = lines.join('\n');

        // the question: only for a folder missing on a working connection
        const QString question = project + " niet gevonden, aanmaken ?";
        // Compares both ways: the question must appear when the folder is missing and must not
        // appear otherwise.
        EXPECT_EQ(result.errors.contains(question + " [j/n]"), folderMissing) << result.errors.toStdString();
        if (folderMissing) {
            const bool yes = c.setup == Setup::FolderMissing;
            EXPECT_TRUE(containsLine(lines, "Vraag: " + question + (yes ? " Ja" : " Nee")))
                << log.toStdString();
            // Asked over the test's own connection: the folder can be entered only if the program
            // made it after a yes.
            EXPECT_EQ(ftp.ChangeDir(project), yes) << ftp.LastError().toStdString();
        }
        for (const QString& line : lines) {
            EXPECT_FALSE(!folderMissing && line.contains("aanmaken ?")) << line.toStdString();
        }

        // The nine characters are the time stamp, such as 59:07,123. The host is escaped because
        // its dots would otherwise match any character. The index is -1 when no such line exists.
        const qsizetype failed = lines.indexOf(QRegularExpression(
            "^.{9} TryConnect: Connection \\(" + QRegularExpression::escape(server.host) + "\\) failed$"));
        if (!c.reason.isEmpty()) {
            // the failure, and on the next line why
            ASSERT_GE(failed, 0) << log.toStdString();
            ASSERT_LT(failed + 1, lines.size());
            // Skips the stamp and the space after it: in "59:07,123 Geen antwoord" the text starts
            // at position 10.
            EXPECT_TRUE(lines[failed + 1].mid(10).startsWith(c.reason)) << lines[failed + 1].toStdString();
            // Exactly one such line means that no second attempt to connect was logged.
            EXPECT_EQ(lines.filter("TryConnect: Connection (").size(), 1) << log.toStdString();
            EXPECT_EQ(lines.filter("Tavopubl:2024: publiceren mislukt: " + c.reason).size(), 1)
                << log.toStdString();
            // A run that never connected must not look like one that had nothing to send, even
            // without a list.
            EXPECT_FALSE(containsLine(lines, "No files for upload"));
            continue;
        }
        EXPECT_LT(failed, 0) << log.toStdString();
        EXPECT_TRUE(containsLine(lines, "Connected to:" + server.host)) << log.toStdString();
        // Here the connection worked, so the failure must name the folder that was not made;
        // nothing was uploaded and the checks below do not apply.
        if (c.setup == Setup::FolderMissingRefused) {
            EXPECT_EQ(lines
                          .filter("Tavopubl:2024: publiceren mislukt: Serverdirectory " + project +
                                  " bestaat niet op de server en is niet aangemaakt")
                          .size(),
                      1)
                << log.toStdString();
            continue;
        }
        // From here the run succeeded, and the list alone decides which of the two lines the log
        // holds.
        EXPECT_EQ(containsLine(lines, "No files for upload"), !c.withList) << log.toStdString();
        EXPECT_EQ(containsLine(lines, "Upload " + page), c.withList) << log.toStdString();
        // The page <html>kaart</html> is 6 + 5 + 7 = 18 bytes; -1 is expected where no file was
        // sent.
        EXPECT_EQ(ftp.Size(project + "/home/kaart.html"), c.withList ? 18 : -1);
    }
    removeServerTree(ftp, base);
}

// A ticked file that is gone by the time the run starts is not published:
// the run says so and ends with a failure, after sending the others.
TEST_F(TavopublTest, AListWithAFileGoneEndsWithAFailureAfterSendingTheRest)
{
    TAVO_REQUIRE_FTP();
    const QString base =
        QStringLiteral("/h68g%1").arg(QRandomGenerator::global()->generate(), 8, 16, QChar('0'));
    const QString project = base + "/httpdocs/2024";
    FtpClient ftp;
    ASSERT_TRUE(prepareServer(ftp, base, project));
    const QString publ = sandbox.tavodrive() + "/Publ/2024";
    const QString page = sandbox.writeFile("Tavodrive/Publ/2024/kaart.html", "<html>kaart</html>");
    const QString gone = sandbox.writeFile("Tavodrive/Publ/2024/weg.html", "<html>weg</html>");
    TUploadList list;
    ASSERT_TRUE(list.UploadlistAdd(page, "home$kaart.html"));
    ASSERT_TRUE(list.UploadlistAdd(gone, "home$weg.html"));
    // The list is saved while both files still exist and one is removed only afterwards, so the
    // program meets an entry whose file has vanished.
    ASSERT_TRUE(list.UploadListSaveTo(publ + "/PublRemote.ini", "tavo", "2024", project));
    ASSERT_TRUE(QFile::remove(gone));

    const Result result = run({"2024"});

    ASSERT_TRUE(result.ended) << result.errors.toStdString();
    // One missing file is enough for code 1, although the other one is sent.
    EXPECT_EQ(result.exitCode, 1) << logLines(publ).join('\n').toStdString();
    EXPECT_TRUE(
        result.errors.contains("Tavopubl:2024: publiceren onvolledig: 1 van de 2 gekozen bestanden niet "
                               "gepubliceerd"))
        << result.errors.toStdString();
    EXPECT_TRUE(containsLine(logLines(publ), "Niet gevonden, niet gepubliceerd: " + gone));
    // prepareServer() closed this connection when it was done, so it is opened again to look at
    // the result.
    ASSERT_TRUE(ftp.Connect()) << ftp.LastError().toStdString();
    EXPECT_EQ(ftp.Size(project + "/home/kaart.html"), 18);
    removeServerTree(ftp, base);
}

} // namespace
