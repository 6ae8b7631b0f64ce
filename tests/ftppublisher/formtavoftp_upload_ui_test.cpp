/*
 * Drives the publisher window through upload runs and checks what reaches the FTP server, the log,
 * the messages and the cache files. Tests that need the server call openProject first, put files
 * with their target names in form->list, bring the sizes up to date and let UploadFilelist or
 * PublishAuto send them. Asking ListViewFilenamesSelectNewer afterwards shows what a run has
 * remembered of the dates on the server. The other tests cover an empty list, ticking, a failed
 * connection, the hand-over to a separate program and the page that edits the cache. Window,
 * sandbox, recorded messages and m_base come from PublisherTest.
 */
#include "ftppublisher/forminfo_ui.h"
#include "ftppublisher/formtavoftp_ui.h"

#include "foundation/pathtemplates.h"
#include "foundation/shell.h"
#include "foundation/tcrypt.h"
#include "platform/hooks.h"
#include "platform/userinteraction.h"
#include "settings/globals.h"
#include "settings/programlog.h"
#include "settings/tavouser.h"

#include "publishertest.h"
#include "support/screenshot.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QTableWidget>
#include <QThread>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace tavo;

namespace {

// Adds to PublisherTest what an upload run needs: a connected window on a fresh project folder,
// local files with an old date, and a look at the server.
class UploadRunTest : public tavotest::PublisherTest
{
protected:
    UploadRunTest() : PublisherTest("h29u") {}

    // The window on the test server's account, connected, with the project
    // folder 1010 and its documents and home folders made and read.
    void openProject()
    {
        const auto server = tavotest::FtpServer::fromEnvironment();
        form = std::make_unique<TFormTavoFTP>(tavo::ProgramSettings());
        form->FtpCaFile = server.caFile;
        form->SetFtpSettings(QStringLiteral("%1:%2").arg(server.host).arg(server.port), server.user,
                             ProgramSettings().ThisUser.Get().MyFtpPassword, "/");
        // A failing ASSERT in a helper returns from the helper only, so the calling test runs on.
        // A caller that must not go on without a connection has to look at HasFatalFailure itself.
        ASSERT_TRUE(form->Tryconnect()) << memo().toStdString();
        const QString project = m_base + "/httpdocs/1010";
        // Parents stand before their children, so each folder already has its parent when it is
        // made. MakeDir fails on a folder that exists, so m_base must be new on the server.
        for (const QString& dir :
             {m_base, m_base + "/httpdocs", project, project + "/docs", project + "/home"})
            ASSERT_TRUE(form->IdFTP1.MakeDir(dir)) << dir.toStdString();
        // No project number is given here. The next check therefore proves that the window ends up
        // in the project folder that its login settings lead to.
        ASSERT_TRUE(form->FTPPrnrInit(QString())) << memo().toStdString();
        ASSERT_EQ(form->EditFTPdir->text(), project);
    }

    // A local file whose last write lies three days back.
    QString oldFile(const QString& relative, const QByteArray& content)
    {
        // The date matters for the selection of newer files: a document sent now gets a server
        // date of today, so a local date of three days back counts as older and the document is
        // not chosen again.
        const QString path = sandbox.writeFile(relative, content);
        QFile file(path);
        // EXPECT instead of ASSERT, because the function returns a value and ASSERT can only leave
        // a void function. The file has to be open for setFileTime to work.
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        EXPECT_TRUE(
            file.setFileTime(QDateTime::currentDateTime().addDays(-3), QFileDevice::FileModificationTime));
        return path;
    }

    // Counts only files with content: an empty file on the server would give false here just as a
    // missing one does, so the test files must not be empty.
    bool onServer(const QString& path) { return form->IdFTP1.Size(path) > 0; }
};

} // namespace

TEST(UploadRunDocumentTest, DocumentFilesAreKnownByNumberOrDrawingsFolder)
{
    // A file counts as a document when its own name starts with a project number, letter and
    // serial number (1234b017, or 1010_a001 with an underscore), or when it lies in a folder
    // Tekeningen, in capitals or not. A number in the folder path alone is not enough:
    // /data/1234/logo.jpg stays false. Both slash directions must work.
    const struct
    {
        const char* path;
        bool document;
    } cases[] = {
        {"K:\\Projecten\\1234b017 verslag.docx", true},
        {"/data/1010/1010_a001 plan.pdf", true},
        {"K:\\Projecten\\1234\\Tekeningen\\overzicht.dwg", true},
        {"/data/1234/TEKENINGEN/gevel.pdf", true},
        {"K:\\Publ\\1234\\index.html", false},
        {"/data/1234/logo.jpg", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TFormTavoFTP::IsDocumentFile(QString::fromUtf8(c.path)), c.document) << c.path;
}

TEST_F(UploadRunTest, EmptyListOnlyTellsThereIsNothingToUpload)
{
    form = std::make_unique<TFormTavoFTP>(tavo::ProgramSettings());
    // Nothing to do is no failure: the run returns true, tells so in one message and leaves before
    // it makes a connection. That is why this test needs no server.
    EXPECT_TRUE(form->UploadFilelist(false));
    EXPECT_EQ(ui.MessageTexts(), QStringList{"No files for upload"});
    EXPECT_FALSE(form->IdFTP1.Connected());
}

TEST_F(UploadRunTest, TickedFilesGoIntoTheirFoldersAndTheCachesFollow)
{
    TAVO_REQUIRE_FTP();
    openProject();
    const QString project = m_base + "/httpdocs/1010";
    // Spaces and accented letters in the names check that paths come through the run unharmed. All
    // four files are old, so that later only their folder decides whether they are selected again.
    const QString plan = oldFile("Tavodrive/Projecten/1010a001 tekening café.pdf", "plan-inhoud");
    const QString report = oldFile("Tavodrive/Projecten/1010b002 verslag één.docx", "verslag");
    const QString page = oldFile("Tavodrive/Publ/kaart overzicht.html", "<html/>");
    const QString extra = oldFile("Tavodrive/Projecten/extra.txt", "niet sturen");
    TUploadList& list = form->list;
    ASSERT_TRUE(list.UploadlistAdd(plan, "6f1c2d3e-aaaa-bbbb-cccc-000000000001.pdf"));
    ASSERT_TRUE(list.UploadlistAdd(report, "6f1c2d3e-aaaa-bbbb-cccc-000000000002.docx"));
    // The dollar signs in a target separate folders: home$sub$kaart overzicht.html must arrive as
    // home/sub/kaart overzicht.html below the project folder. Targets without a dollar sign that
    // belong to documents go to docs.
    ASSERT_TRUE(list.UploadlistAdd(page, "home$sub$kaart overzicht.html"));
    ASSERT_TRUE(list.UploadlistAdd(extra, "extra.txt"));
    // The tree items must exist before they can be ticked below; adding to the list is followed by
    // this refresh to build them.
    form->ListViewFilenamesRefresh();
    // Rows 0 to 2 are ticked and row 3, extra.txt, is left alone, so the run has three files to
    // send and one to skip. The count after it proves that ticks in the tree reach the list.
    for (int i = 0; i < 3; ++i)
        form->ListViewFilenames->topLevelItem(i)->setCheckState(0, Qt::Checked); // by hand in the list
    ASSERT_EQ(list.CheckedCount(), 3);
    form->CalculateFilesizes();

    ASSERT_TRUE(form->UploadFilelist(false)) << memo().toStdString() << form->LastUploadError.toStdString();
    EXPECT_TRUE(ui.Problems().isEmpty()) << ui.Problems().join('\n').toStdString();
    // The log is copied before the test connects again on its own account, so the checks below
    // look at the lines of the run and nothing later.
    const QString log = memo();
    // A run closes its connection when it is done. The test has to connect again before onServer
    // can ask for sizes.
    EXPECT_FALSE(form->IdFTP1.Connected());

    // documents under their target in the documents folder, the page in the
    // folders its target names (made on the way), the unticked file nowhere
    ASSERT_TRUE(form->IdFTP1.Connect());
    EXPECT_TRUE(onServer(project + "/docs/6f1c2d3e-aaaa-bbbb-cccc-000000000001.pdf"));
    EXPECT_TRUE(onServer(project + "/docs/6f1c2d3e-aaaa-bbbb-cccc-000000000002.docx"));
    EXPECT_TRUE(onServer(project + "/home/sub/kaart overzicht.html"));
    EXPECT_FALSE(onServer(project + "/extra.txt"));
    EXPECT_FALSE(onServer(project + "/docs/extra.txt"));

    // progress lines before the second and third file, the summaries
    EXPECT_TRUE(log.contains("Uploading file [   2]/4   , ")) << log.toStdString();
    // The total of 4 counts the rows of the list, not the three ticked ones, and the file number
    // is padded to four places. The first file gets no such line.
    EXPECT_TRUE(log.contains("Uploading file [   3]/4   , "));
    EXPECT_FALSE(log.contains("Uploading file [   1]"));
    EXPECT_TRUE(log.contains("1  files skipped"));
    EXPECT_TRUE(log.contains("Uploaded 3 /4  files"));
    // The same summary is also kept in the shared run state, where it must be the start of the
    // text.
    EXPECT_TRUE(PublisherRunState().Loguploadstr.startsWith("Uploaded 3 /4  files"));
    EXPECT_TRUE(log.contains("Publicatie voltooid: je kunt dit venster sluiten"));
    const QString password = tavotest::FtpServer::fromEnvironment().password;
    // The real password of the test server was used for this login, so finding it in the log would
    // mean that the run writes it out.
    EXPECT_FALSE(log.contains(password));

    // the server-date cache knows both documents now: nothing of them is
    // selected again, only the files outside the documents folder
    EXPECT_TRUE(QFileInfo::exists(sandbox.tavodrive() + "/Publ/1010 Omschrijving/webdocsindex.ini"));
    EXPECT_TRUE(QFileInfo::exists(sandbox.tavodrive() + "/Index/WebPrnrs.txt"));
    // Rows 2 and 3 are selected although their files are three days old: they lie outside the
    // documents folder, so the date cache does not hold them back. The two documents were sent a
    // moment ago and have a newer date in the cache.
    EXPECT_EQ(form->ListViewFilenamesSelectNewer(), 2);
    EXPECT_FALSE(list.view.rows[0].selected);
    EXPECT_FALSE(list.view.rows[1].selected);
    EXPECT_TRUE(list.view.rows[2].selected);
    EXPECT_TRUE(list.view.rows[3].selected);
    // Filling the list anew with the same documents shows that the knowledge lies in the cache and
    // not in the rows: still nothing is selected.
    list.UploadlistClear();
    ASSERT_TRUE(list.UploadlistAdd(plan, "6f1c2d3e-aaaa-bbbb-cccc-000000000001.pdf"));
    ASSERT_TRUE(list.UploadlistAdd(report, "6f1c2d3e-aaaa-bbbb-cccc-000000000002.docx"));
    form->CalculateFilesizes();
    EXPECT_EQ(form->ListViewFilenamesSelectNewer(), 0);

    // a changed document is selected again
    {
        // Appending gives the plan a last write of now. The inner block closes the file, so the
        // new content and date are on disk before the sizes are worked out again.
        QFile changed(plan);
        ASSERT_TRUE(changed.open(QIODevice::WriteOnly | QIODevice::Append));
        changed.write(" gewijzigd");
    }
    form->CalculateFilesizes();
    EXPECT_EQ(form->ListViewFilenamesSelectNewer(), 1);
    EXPECT_TRUE(list.view.rows[0].selected);
    // Selecting newer files also ticks them in the tree, so the window shows what the next run
    // will send.
    EXPECT_EQ(form->ListViewFilenames->topLevelItem(0)->checkState(0), Qt::Checked);
}

// Publishing again right after a publish: the documents, last changed three
// days ago, are not transferred again (their file times on the server stay),
// the site page outside the documents folder is.
TEST_F(UploadRunTest, RepublishTransfersNoOlderDocumentAgain)
{
    TAVO_REQUIRE_FTP();
    openProject();
    const QString project = m_base + "/httpdocs/1010";
    const QString plan = oldFile("Tavodrive/Projecten/1010a001 tekening.pdf", "plan-inhoud");
    const QString report = oldFile("Tavodrive/Projecten/1010b002 verslag.docx", "verslag");
    const QString page = oldFile("Tavodrive/Publ/kaart.html", "<html/>");
    TUploadList& list = form->list;
    // Both runs start from the same three rows without ticks, so the difference in what gets
    // selected can only come from the server dates remembered in between. The list is cleared
    // first, otherwise the second call would meet the rows of the first.
    const auto fillList = [&] {
        list.UploadlistClear();
        ASSERT_TRUE(list.UploadlistAdd(plan, "6f1c2d3e-aaaa-bbbb-cccc-000000000001.pdf"));
        ASSERT_TRUE(list.UploadlistAdd(report, "6f1c2d3e-aaaa-bbbb-cccc-000000000002.docx"));
        ASSERT_TRUE(list.UploadlistAdd(page, "home$kaart.html"));
        form->CalculateFilesizes();
    };
    // Reads the file dates in docs and home over a connection of its own and closes it, so the
    // next run has to log in by itself. Folders are left out and not entered.
    const auto serverTimes = [&] {
        QMap<QString, QDateTime> times;
        EXPECT_TRUE(form->IdFTP1.Connected() || form->IdFTP1.Connect());
        for (const QString& dir : {project + "/docs", project + "/home"}) {
            QList<FtpEntry> entries;
            EXPECT_TRUE(form->IdFTP1.List(dir, entries)) << dir.toStdString();
            // The key is the path below the project folder: for a file a.pdf in project + "/docs",
            // mid() leaves "docs" and the key becomes "docs/a.pdf". Without the folder, equal
            // names in docs and home would overwrite each other.
            for (const FtpEntry& e : entries)
                if (!e.isDir)
                    times.insert(dir.mid(project.size() + 1) + '/' + e.name, e.modified);
        }
        form->IdFTP1.Disconnect();
        return times;
    };

    fillList();
    // Nothing has been sent yet, so even the old documents are selected: the two documents and the
    // page.
    ASSERT_EQ(form->ListViewFilenamesSelectNewer(), 3);
    ASSERT_TRUE(form->UploadFilelist(false)) << memo().toStdString() << form->LastUploadError.toStdString();
    const QMap<QString, QDateTime> first = serverTimes();
    // Four files from three rows: the fourth is docs/webdirslist.txt, which is not in the list.
    // The dates must be valid, because two invalid ones would compare as equal further on.
    ASSERT_EQ(first.size(), 4) << QStringList(first.keys()).join(' ').toStdString();
    for (const QDateTime& t : first)
        ASSERT_TRUE(t.isValid());

    QThread::msleep(1100); // the server keeps whole seconds
    fillList();
    // Only the page is left, as both documents are older than their copies on the server. The
    // summary below then counts one sent file out of three rows.
    EXPECT_EQ(form->ListViewFilenamesSelectNewer(), 1);
    ASSERT_TRUE(form->UploadFilelist(false)) << memo().toStdString() << form->LastUploadError.toStdString();
    EXPECT_TRUE(memo().contains("Uploaded 1 /3  files")) << memo().toStdString();
    const QMap<QString, QDateTime> second = serverTimes();
    EXPECT_EQ(second.value("docs/6f1c2d3e-aaaa-bbbb-cccc-000000000001.pdf"),
              first.value("docs/6f1c2d3e-aaaa-bbbb-cccc-000000000001.pdf"));
    EXPECT_EQ(second.value("docs/6f1c2d3e-aaaa-bbbb-cccc-000000000002.docx"),
              first.value("docs/6f1c2d3e-aaaa-bbbb-cccc-000000000002.docx"));
    // Needs the pause above: within the same whole second the page sent again would show the same
    // date and look untouched.
    EXPECT_GT(second.value("home/kaart.html"), first.value("home/kaart.html"));
    EXPECT_EQ(second.value("docs/webdirslist.txt"), first.value("docs/webdirslist.txt"));
}

// A publish works the sizes out once: as the window shows, where it shows
// for the publish; otherwise at its start, so a file changed since the
// window showed counts with its new size. Either way the totals are those of
// the files as they are sent.
TEST_F(UploadRunTest, APublishWorksTheSizesOutOnceAndCountsTheFilesAsSent)
{
    TAVO_REQUIRE_FTP();
    // The files measure 2048 and 5120 bytes, so the run plans 2 + 5 = 7 kB. In the second case the
    // plan grows by another 2048 bytes after the window has shown, which makes 4 + 5 = 9 kB.
    const struct
    {
        const char* name;
        bool shownBefore;
        int sizings;   // CalculateFilesizes during the publish
        int plannedKB; // what the run counts
    } cases[] = {
        {"shown for the publish", false, 1, 2 + 5},
        {"shown before, a file grown since", true, 1, 4 + 5},
    };
    openProject();
    // The checks in openProject cannot end this test, so without this return the loop would
    // publish over a connection that was never made.
    if (HasFatalFailure())
        return;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form->list.UploadlistClear();
        // Whether the window is already visible when PublishAuto starts is the very difference
        // between the cases, so each one begins hidden and with an empty list.
        form->hide();
        // The planned size serves as a folder name, 7 or 9, to give each case files of its own.
        // The targets use it too and end in 71 and 72, then in 91 and 92, so the second case does
        // not meet documents that the cache already knows.
        const QString plan =
            oldFile(QStringLiteral("Tavodrive/Projecten/%1/1010a001 plan.pdf").arg(c.plannedKB),
                    QByteArray(2048, 'p'));
        const QString facade =
            oldFile(QStringLiteral("Tavodrive/Projecten/%1/1010a002 gevel.pdf").arg(c.plannedKB),
                    QByteArray(5120, 'g'));
        TUploadList& list = form->list;
        // targets the server has not had yet: both are sent
        ASSERT_TRUE(list.UploadlistAdd(
            plan, QStringLiteral("6f1c2d3e-aaaa-bbbb-cccc-0000000000%1%2.pdf").arg(c.plannedKB).arg(1)));
        ASSERT_TRUE(list.UploadlistAdd(
            facade, QStringLiteral("6f1c2d3e-aaaa-bbbb-cccc-0000000000%1%2.pdf").arg(c.plannedKB).arg(2)));
        form->ListViewFilenamesRefresh();
        if (c.shownBefore) {
            form->show();
            // Showing the window has worked out the sizes, before the plan grows behind its back.
            // A run that trusted this total would report 7 instead of 9.
            ASSERT_EQ(form->TotalKBytesToUpload, 2 + 5);
            QFile grown(plan);
            ASSERT_TRUE(grown.open(QIODevice::WriteOnly | QIODevice::Append));
            grown.write(QByteArray(2048, 'q'));
        }
        int sizings = 0;
        // Each sizing reports its name through procedureLog, which is how the calls are counted.
        // Connecting after show() keeps the sizing of the earlier show out of the count.
        const auto counting =
            QObject::connect(&list.out, &TUploadOutput::procedureLog, [&sizings](const QString& text) {
                sizings += text == QLatin1String("CalculateFilesizes") ? 1 : 0;
            });
        const bool published = form->PublishAuto();
        // The result is kept and the connection broken before anything can leave the loop body:
        // sizings is local to it, while the list that sends the signal lives on.
        QObject::disconnect(counting);
        ASSERT_TRUE(published) << memo().toStdString() << form->LastUploadError.toStdString();
        EXPECT_EQ(sizings, c.sizings);
        EXPECT_EQ(form->TotalKBytesToUpload, c.plannedKB);
        EXPECT_EQ(form->TotalKBytesUploaded, c.plannedKB);
        EXPECT_TRUE(memo().contains(QStringLiteral("Uploaded 2 /2  files, %1 Kbytes in ").arg(c.plannedKB)))
            << memo().toStdString();
        // The title is expected to say 7 kB in both cases, also where the run counted 9.
        EXPECT_TRUE(form->windowTitle().contains(QStringLiteral("Publiceren: 2 files %1 kB").arg(2 + 5)))
            << form->windowTitle().toStdString();
    }
}

TEST_F(UploadRunTest, TickingAFileKeepsItsItemAndMarksOnlyThatRow)
{
    form = std::make_unique<TFormTavoFTP>(tavo::ProgramSettings());
    TUploadList& list = form->list;
    ASSERT_TRUE(
        list.UploadlistAdd(sandbox.writeFile("Tavodrive/Projecten/1010a001 plan.pdf", "x"), "g1.pdf"));
    ASSERT_TRUE(
        list.UploadlistAdd(sandbox.writeFile("Tavodrive/Projecten/1010a002 gevel.pdf", "y"), "g2.pdf"));
    form->ListViewFilenamesRefresh();
    QTreeWidget* view = form->ListViewFilenames;
    // Keeps the address of the item, so that the check after the tick can tell the same item from
    // a new one with the same text.
    QTreeWidgetItem* ticked = view->topLevelItem(1);
    // The tick arrives inside the item's own change signal: the list must not
    // be rebuilt under it (that frees the item while Qt still reads it).
    int resets = 0;
    int removals = 0;
    // Declared after the counters and so destroyed before them. Its end breaks both connections,
    // and a later clearing of the tree cannot reach counters that are gone.
    QObject counting; // the counters live as long as this
    QObject::connect(view->model(), &QAbstractItemModel::modelAboutToBeReset, &counting, [&] { ++resets; });
    QObject::connect(view->model(), &QAbstractItemModel::rowsAboutToBeRemoved, &counting,
                     [&] { ++removals; });

    ticked->setCheckState(0, Qt::Checked);
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(removals, 0);
    ASSERT_EQ(view->topLevelItem(1), ticked);
    // A tick also selects its row, in the tree and in the list, while the other row keeps its
    // state. Taking the tick away undoes the selection as well.
    EXPECT_TRUE(ticked->isSelected());
    EXPECT_FALSE(view->topLevelItem(0)->isSelected());
    EXPECT_FALSE(list.view.rows[0].checked);
    EXPECT_TRUE(list.view.rows[1].checked);
    EXPECT_TRUE(list.view.rows[1].selected);

    ticked->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(resets, 0);
    EXPECT_FALSE(ticked->isSelected());
    EXPECT_EQ(list.CheckedCount(), 0);
}

TEST_F(UploadRunTest, UnreachableServerFailsClearlyAndKeepsTheList)
{
    form = std::make_unique<TFormTavoFTP>(tavo::ProgramSettings());
    FtpAccount account;
    account.host = "127.0.0.1";
    account.port = 9; // nothing listens here
    account.user = "tavo";
    account.password = "geheim-wachtwoord";
    account.connectTimeoutMs = 3000;
    // The account goes straight to the client, so the run itself makes the first attempt to
    // connect.
    form->IdFTP1.SetAccount(account);
    form->EditFTPdir->setText(m_base + "/httpdocs/1010");
    TUploadList& list = form->list;
    ASSERT_TRUE(
        list.UploadlistAdd(sandbox.writeFile("Tavodrive/Projecten/1010a001 plan.pdf", "x"), "g1.pdf"));
    ASSERT_TRUE(
        list.UploadlistAdd(sandbox.writeFile("Tavodrive/Projecten/pagina één.html", "y"), "home$p.html"));
    // Ticks through the list's own handler, because the tree was not refreshed here and has no
    // items to tick.
    list.ListViewFilenamesItemChecked(0, true);
    list.ListViewFilenamesItemChecked(1, true);
    // A copy of the rows, to prove that the failed run leaves files, targets and ticks as they
    // were and the user can simply try again.
    const auto before = list.view.rows;

    EXPECT_FALSE(form->UploadFilelist(false));
    EXPECT_FALSE(form->LastUploadError.isEmpty());
    // the cause, not the folder change that could not follow
    EXPECT_EQ(form->LastUploadError, "Geen antwoord van FTP-server 127.0.0.1:9");
    EXPECT_EQ(list.view.rows, before);
    EXPECT_FALSE(memo().contains("Publicatie voltooid"));
    EXPECT_FALSE(memo().contains("geheim-wachtwoord"));
    // Neither cache file may appear: a date stored without a transfer would keep a document from
    // being sent next time.
    EXPECT_FALSE(QFileInfo::exists(sandbox.tavodrive() + "/Publ/1010 Omschrijving/webdocsindex.ini"));
    EXPECT_FALSE(QFileInfo::exists(sandbox.tavodrive() + "/Index/WebPrnrs.txt"));
    // A busy cursor set during the run has to be taken away on the failing path too, or the whole
    // program would keep it.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(UploadRunTest, HandOverSavesTheListAndStartsThePublisherWithTheProjectNumber)
{
    ASSERT_TRUE(QDir().mkpath(sandbox.appData() + "/Velkaro/tavo"));
    form = std::make_unique<TFormTavoFTP>(tavo::ProgramSettings());
    form->EditFTPdir->setText("/httpdocs/1010");
    form->setWindowTitle("1010 - Publiceren: 1 files");
    ASSERT_TRUE(
        form->list.UploadlistAdd(sandbox.writeFile("Tavodrive/Projecten/1010a001 plan.pdf", "x"), "g1.pdf"));
    const QString remoteIni = sandbox.tavodrive() + "/Publ/1010 Omschrijving/PublRemote.ini";

    // from a program that is not the main program: the list is kept, nothing starts
    SetExeFileName(sandbox.writeFile("bin/andere", "#!/bin/sh\n"));
    // The refusal comes as false with a message, yet the list has been saved by then.
    EXPECT_FALSE(form->ActionRemoteSaveExecute());
    EXPECT_TRUE(ui.MessageTexts().contains("Remote publiceren werkt alleen vanaf de lokale computer"));
    EXPECT_TRUE(QFileInfo::exists(remoteIni));
    // Removed together with the recorded messages, so that the checks after the second attempt
    // cannot pass on what the first one left behind.
    QFile::remove(remoteIni);
    ui.Clear();

    // the main program with the publisher next to it: started with the number
    const QString mainProgram = sandbox.writeFile("bin/tavo", "#!/bin/sh\n");
    const QString seen = sandbox.root() + "/argumenten.txt";
    const QString publisher =
        sandbox.writeFile("bin/tavopubl", ("#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > '" + seen +
                                           ".tmp'\nmv '" + seen + ".tmp' '" + seen + "'\n")
                                              .toUtf8());
    QFile::setPermissions(publisher, QFile::permissions(publisher) | QFileDevice::ExeOwner);
    QFile::setPermissions(mainProgram, QFile::permissions(mainProgram) | QFileDevice::ExeOwner);
    SetExeFileName(mainProgram);
    EXPECT_EQ(TFormTavoFTP::PublishingProgramPath(), QFileInfo(publisher).absoluteFilePath());
    EXPECT_TRUE(form->ActionRemoteSaveExecute()) << ui.MessageTexts().join('\n').toStdString();
    EXPECT_TRUE(QFileInfo::exists(remoteIni));
    EXPECT_TRUE(ui.MessageTexts().contains("Remote publiceren:1010"));
    QElapsedTimer waited;
    waited.start();
    // The started program runs beside the test, so its output is awaited in steps of 20 ms for at
    // most 20 seconds. If it never comes, opening the file below fails the test.
    while (!QFileInfo::exists(seen) && waited.elapsed() < 20000)
        QThread::msleep(20);
    QFile args(seen);
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    EXPECT_EQ(args.readAll(), "[1010]\n");

    // a publisher that cannot be started gives the shell's error text
    EXPECT_EQ(TFormTavoFTP::StartPublishingProgram(sandbox.root() + "/bin/ontbreekt", "1010"), SE_ERR_FNF);
}

// The "Laatste update" page shows the project's server-date cache; "Save to
// Publ" writes the grid's rows as edited back, "Load from Publ" reads them;
// without a cache file both say so and change nothing.
TEST_F(UploadRunTest, LastUpdatePageShowsAndEditsTheServerDateCache)
{
    form = std::make_unique<TFormTavoFTP>(tavo::ProgramSettings());
    const QString ini = sandbox.tavodrive() + "/Publ/1010 Omschrijving/webdocsindex.ini";
    ui.Clear();
    // The project has no cache file at this point, so reading must report that and return false.
    EXPECT_FALSE(form->ValueListEditorReadClick());
    EXPECT_TRUE(ui.MessageTexts().join('|').contains("Could not find file"))
        << ui.MessageTexts().join('|').toStdString();
    sandbox.writeFile(
        "Tavodrive/Publ/1010 Omschrijving/webdocsindex.ini",
        "[Filedates]\r\na1.pdf=2026-01-02T03:04:05.000Z\r\nb2.docx=2026-02-03T04:05:06.000Z\r\n");
    auto* grid = form->findChild<QTableWidget*>("ValueListEditorDocs");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "Document");
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), "Date on server");
    // The page is looked up by its caption, so its position does not matter. Turning to it is what
    // fills the grid: no read action is called between writing the file and counting two rows.
    for (int i = 0; i < form->PageControl1->count(); ++i)
        if (form->PageControl1->tabText(i) == "Laatste update")
            form->PageControl1->setCurrentIndex(i);
    ASSERT_EQ(grid->rowCount(), 2);
    form->resize(700, 420);
    form->show();
    form->PageControl1->show(); // the pages show in expert mode
    tavotest::saveScreenshot(*form, "publisher-last-update");
    EXPECT_EQ(grid->item(1, 0)->text(), "b2.docx");
    EXPECT_EQ(grid->item(1, 1)->text(), "2026-02-03T04:05:06.000Z");

    // Only the grid changes here. The file keeps its old date until the save action has run.
    grid->item(0, 1)->setText("2026-05-06T07:08:09.000Z");
    QAction* save = grid->findChild<QAction*>("ValuelistWrite");
    ASSERT_NE(save, nullptr);
    save->trigger();
    EXPECT_TRUE(QFile(ini).open(QIODevice::ReadOnly));
    QFile written(ini);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("a1.pdf=2026-05-06T07:08:09.000Z"));

    // With the grid emptied first, the two rows and the edited date can only come from the file
    // that was just saved.
    grid->setRowCount(0);
    grid->findChild<QAction*>("ValueListEditorRead")->trigger();
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->item(0, 1)->text(), "2026-05-06T07:08:09.000Z");
}
