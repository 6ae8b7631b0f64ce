// The upload run without a window, against the test FTP server.

#include "ftppublisher/ftpclient.h"
#include "ftppublisher/uploadlist.h"
#include "ftppublisher/uploadrun.h"

#include "support/ftpaccount.h"
#include "support/sandbox.h"
#include "support/testservers.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace tavo;

namespace {

// Each test gets its own folder on the server: SetUp only sets the account and thinks up the
// names, the test itself connects and makes the folders it needs, and TearDown removes whatever of
// them is there.
class HeadlessUploadRunTest : public tavotest::SandboxTest
{
protected:
    void SetUp() override
    {
        ftp.SetAccount(tavotest::TestFtpAccount());
        // The random number is written as eight hex digits padded with zeros, so 0x1a2b gives
        // "/h30u00001a2b". Runs sharing one server thus hardly ever meet in the same folder.
        base = QStringLiteral("/h30u%1").arg(QRandomGenerator::global()->generate(), 8, 16, QChar('0'));
        location = base + "/2024";
    }

    void TearDown() override
    {
        // TearDown also runs when a test ended early, so the server may be out of reach; then
        // there is nothing to tidy.
        if (!ftp.Connect())
            return;
        // Files go first, because an FTP server commonly refuses to remove a folder that still
        // holds some. A folder the test never made just fails to list and is passed over.
        for (const QString& dir : {location + "/docs", location + "/home", location}) {
            QList<FtpEntry> entries;
            if (ftp.List(dir, entries))
                for (const FtpEntry& e : entries)
                    if (!e.isDir)
                        ftp.DeleteFile(dir + '/' + e.name);
        }
        // Children come before their parents, the reverse of the order in which the tests make
        // them. The result is ignored, since not every test makes all four.
        for (const QString& dir : {location + "/docs", location + "/home", location, base})
            ftp.RemoveDir(dir);
    }

    FtpClient ftp;
    QString base;
    QString location;
};

TEST_F(HeadlessUploadRunTest, TickedFilesGoIntoTheirFoldersAndTheRunReportsWithoutAWindow)
{
    TAVO_REQUIRE_FTP();
    ASSERT_TRUE(ftp.Connect()) << ftp.LastError().toStdString();
    for (const QString& dir : {base, location, location + "/docs", location + "/home"})
        ASSERT_TRUE(ftp.MakeDir(dir)) << dir.toStdString();

    const QString page = sandbox.writeFile("Tavodrive/Publ/2024/kaart.html", "<html>kaart</html>");
    const QString plan = sandbox.writeFile("Tavodrive/Projecten/2024a001 plan.pdf", "plan-inhoud");
    const QString old = sandbox.writeFile("Tavodrive/Publ/2024/oud.html", "<html/>");
    const QString escape = sandbox.writeFile("Tavodrive/Publ/2024/weg.html", "<html/>");
    TUploadList list;
    // The "$" in a target parts folder from file name: "home$kaart.html" must end up as
    // home/kaart.html below the location. The plan's target on the next line has no "$" and
    // belongs in docs.
    ASSERT_TRUE(list.UploadlistAdd(page, "home$kaart.html"));
    ASSERT_TRUE(list.UploadlistAdd(plan, "6f1c2d3e-aaaa-bbbb-cccc-000000000001.pdf"));
    ASSERT_TRUE(list.UploadlistAdd(old, "home$oud.html"));
    // Added with an ordinary target first; the bad one is then written straight into the row, so
    // it is the run that has to refuse it, not UploadlistAdd.
    ASSERT_TRUE(list.UploadlistAdd(escape, "home$weg.html"));
    // a list file may carry a name that would leave the project's folder
    list.view.rows[3].target = "..$..$weg.html";
    for (TUploadRow& row : list.view.rows)
        row.checked = true;
    // Row 2 is the one to be skipped. Rows 0, 1 and 3 stay ticked, but only the first two have a
    // usable target.
    list.view.rows[2].checked = false;

    QStringList memo, logLines, folders, failures;
    int progressCalls = 0;
    // Run() emits while it works and the checks read the lists right after it returns, so every
    // connection has to be made before the call.
    TUploadRun run(ftp, list, location);
    QObject::connect(&run, &TUploadRun::memo, [&](const QString& text) { memo << text; });
    QObject::connect(&run, &TUploadRun::logWindowLine, [&](const QString& text) { logLines << text; });
    QObject::connect(&run, &TUploadRun::folderNeeded, [&](const QString& folder) { folders << folder; });
    QObject::connect(&run, &TUploadRun::failed, [&](const QString& text) { failures << text; });
    QObject::connect(&run, &TUploadRun::progress, [&](qint64 uploaded, qint64 total) {
        ++progressCalls;
        EXPECT_LE(uploaded, total);
    });

    ASSERT_TRUE(run.Run()) << run.LastError().toStdString();

    // Run() succeeds although one target is refused. Of the four rows two are sent and one is
    // skipped; the refused one is in neither count and shows up only in the memo.
    EXPECT_EQ(run.Uploaded(), 2);
    EXPECT_EQ(run.Skipped(), 1);
    EXPECT_TRUE(failures.isEmpty());
    // The sizes are the bytes written above: 6 + 5 + 7 = 18 for the page and 11 for "plan-inhoud".
    EXPECT_EQ(ftp.Size(location + "/home/kaart.html"), 18);
    EXPECT_EQ(ftp.Size(location + "/docs/6f1c2d3e-aaaa-bbbb-cccc-000000000001.pdf"), 11);
    // A negative size means the file is not on the server. With location "/h30u.../2024", one ".."
    // would put weg.html in base and two would put it in the root, so both places are looked at.
    EXPECT_LT(ftp.Size(location + "/home/oud.html"), 0);
    EXPECT_LT(ftp.Size(base + "/weg.html"), 0);
    EXPECT_LT(ftp.Size("/weg.html"), 0);
    // a document goes to "docs" without a folder to make; the page's folder is made
    EXPECT_EQ(folders, QStringList{location + "/home"});
    EXPECT_TRUE(logLines.contains("skipped (already existed) " + old));
    EXPECT_TRUE(logLines.contains("Upload " + page));
    EXPECT_FALSE(memo.filter(": ongeldige doelnaam <..$..$weg.html>").isEmpty())
        << memo.join('\n').toStdString();
    EXPECT_EQ(progressCalls, 3); // the start and each file sent
    // After the run the rows that were sent are selected in the view, while the skipped one is
    // not.
    EXPECT_TRUE(list.view.rows[0].selected);
    EXPECT_TRUE(list.view.rows[1].selected);
    EXPECT_FALSE(list.view.rows[2].selected);
}

// The skipped rows reach the publishing log in one go per stretch of them,
// each line in its place among the lines of the files sent.
TEST_F(HeadlessUploadRunTest, SkippedRowsReachTheLogInOneGoInTheirPlace)
{
    TAVO_REQUIRE_FTP();
    ASSERT_TRUE(ftp.Connect()) << ftp.LastError().toStdString();
    for (const QString& dir : {base, location, location + "/home"})
        ASSERT_TRUE(ftp.MakeDir(dir)) << dir.toStdString();
    struct Row
    {
        const char* name;
        bool ticked;
    };
    // The ticks cut the rows into stretches: a and b, then d, then f are skipped, with c and e
    // sent in between.
    const Row rows[] = {{"a", false}, {"b", false}, {"c", true}, {"d", false}, {"e", true}, {"f", false}};
    TUploadList list;
    QStringList expected;
    for (const Row& r : rows) {
        const QString file =
            sandbox.writeFile(QStringLiteral("Tavodrive/Publ/2024/%1.html").arg(r.name), "<html/>");
        ASSERT_TRUE(list.UploadlistAdd(file, QStringLiteral("home$%1.html").arg(r.name)));
        // The row just added is the last one, so the tick lands on the right file.
        list.view.rows.last().checked = r.ticked;
        expected << (r.ticked ? "Upload " : "skipped (already existed) ") + file;
    }

    struct Case
    {
        const char* what;
        bool inOneGo;
        QList<int> goes; // lines per call of the log
    };
    // In one go, a and b arrive as one call of two lines, followed by c, d, e and f with one each:
    // 2+1+1+1+1 = 6 lines. Line by line the same six take six calls.
    const Case cases[] = {
        {"lines in one go", true, {2, 1, 1, 1, 1}},
        {"a line at a time", false, {1, 1, 1, 1, 1, 1}},
    };
    // Both cases run over the same list, and the second must send c and e again, so a run has to
    // leave the ticks as they were.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList log;
        QList<int> goes;
        TUploadRun run(ftp, list, location);
        QObject::connect(&run, &TUploadRun::logWindowLine, [&](const QString& text) {
            log << text;
            goes << 1;
        });
        // With a listener on logWindowLines the skipped lines must come only there; if they also
        // came through logWindowLine, the log would hold them twice. Without one they have to fall
        // back to the single-line signal.
        if (c.inOneGo)
            QObject::connect(&run, &TUploadRun::logWindowLines, [&](const QStringList& lines) {
                log << lines;
                goes << int(lines.size());
            });
        ASSERT_TRUE(run.Run()) << run.LastError().toStdString();
        EXPECT_EQ(run.Skipped(), 4);
        EXPECT_EQ(run.Uploaded(), 2);
        EXPECT_EQ(log, expected) << log.join('\n').toStdString();
        EXPECT_EQ(goes, c.goes);
    }
}

TEST_F(HeadlessUploadRunTest, ARefusedFolderStopsTheRunWithTheServersReason)
{
    TAVO_REQUIRE_FTP();
    ASSERT_TRUE(ftp.Connect()) << ftp.LastError().toStdString();
    // the project folder is not there and nobody makes it
    const QString page = sandbox.writeFile("Tavodrive/Publ/2024/kaart.html", "<html>kaart</html>");
    TUploadList list;
    ASSERT_TRUE(list.UploadlistAdd(page, "home$kaart.html"));
    list.view.rows[0].checked = true;
    QStringList failures;
    // Only the connection is there, no folder: home cannot be made because its parent is missing.
    TUploadRun run(ftp, list, location);
    QObject::connect(&run, &TUploadRun::failed, [&](const QString& text) { failures << text; });

    EXPECT_FALSE(run.Run());
    // The refusal is reported once, and LastError() keeps the same text for a caller that listens
    // to no signal.
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures.first().startsWith("Serverdirectory " + location + "/home: "))
        << failures.first().toStdString();
    EXPECT_EQ(run.LastError(), failures.first());
    EXPECT_EQ(run.Uploaded(), 0);
}

} // namespace
