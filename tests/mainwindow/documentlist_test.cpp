// The document list and the deletion list over a sandboxed Tavodrive: list
// height, location and publication marks, moves that never lose or replace
// a file unasked, the trash (and the question where there is none), and the
// list in the running program: marks, swapping by its check box, renaming,
// opening with the desktop's program and deleting to the trash.

#include "communication/auxdialogs_ui.h"
#include "communication/formqr_ui.h"
#include "mainwindow/doclist.h"
#include "mainwindow/documentlist_ui.h"
#include "mainwindow/formpindex_ui.h"
#include "mainwindow/importlist_ui.h"
#include "mainwindow/newdocument.h"
#include "mainwindow/startup_ui.h"

#include "communication/contactpanel_ui.h"
#include "database/datamoduletavo.h"
#include "database/gridselection.h"
#include "database/recordpanel.h"
#include "database/recordpanel_ui.h"
#include "database/schema.h"
#include "database/streams.h"
#include "foundation/desktophandler.h"
#include "foundation/files.h"
#include "foundation/formatsettings.h"
#include "foundation/pathtemplates.h"
#include "foundation/userlog.h"
#include "mainwindow/demoprogram.h"
#include "mainwindow/networksettings.h"
#include "mainwindow/programstate.h"
#include "mainwindow/recentdocuments.h"
#include "mainwindow/toolcommands_ui.h"
#include "platform/dataset.h"
#include "platform/hooks.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"
#include "settings/clouds.h"
#include "settings/globals.h"
#include "settings/pathgetters.h"
#include "settings/tavorows.h"
#include "support/sandbox.h"
#include "support/screenshot.h"
#include "support/testservers.h"
#include "webportal/linktreedocument.h"
#include "webportal/treefiles.h"
#include "webportal/treepanels_ui.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTest>
#include <QTimeZone>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

#include <cstdio>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace tavo;

namespace {

const QString kProject = QStringLiteral("1001 Woonhuis De Linde");

QString readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

class DocListTest : public tavotest::SandboxTest
{
protected:
    DocListTest() : m_scope(&ui) {}

    // A file on the Tavodrive, given as the program names it (K:\...).
    QString file(const QString& relative, const QByteArray& content = "inhoud", int minutesAgo = 0)
    {
        const QString local = sandbox.writeFile("Tavodrive/" + relative, content);
        if (minutesAgo) {
            QFile f(local);
            EXPECT_TRUE(f.open(QIODevice::ReadWrite));
            f.setFileTime(QDateTime::currentDateTime().addSecs(-60 * minutesAgo),
                          QFileDevice::FileModificationTime);
        }
        return "K:\\" + QString(relative).replace('/', '\\');
    }
    QString local(const QString& k) const { return LocalPath(k); }
    QString trashed(const QString& name) const { return sandbox.dataHome() + "/Trash/files/" + name; }

    ScriptedUserInteraction ui;

private:
    ScopedUserInteraction m_scope;
};

// Eleven or more files show eleven rows; an empty list keeps two; a hidden
// list keeps one line.
TEST_F(DocListTest, ListHeightFollowsTheFileCount)
{
    const struct
    {
        bool visible;
        int items;
        int height;
    } cases[] = {
        {true, 0, 20 + 2 * 16},   {true, 1, 20 + 2 * 16},   {true, 3, 20 + 4 * 16}, {true, 10, 20 + 11 * 16},
        {true, 11, 20 + 11 * 16}, {true, 40, 20 + 11 * 16}, {false, 5, 15}};
    for (const auto& c : cases)
        EXPECT_EQ(FileListViewFitHeight(c.visible, -13, 20, c.items), c.height) << c.items << c.visible;
}

// The check boxes per value of the record's "p": the source file and its
// publication copy; a file on a named storage location has no box.
TEST_F(DocListTest, MarksFollowThePublicationFlag)
{
    const TDocRoots roots{"K:\\Ingekomen\\" + kProject + "\\", "K:\\Tekst\\" + kProject + "\\",
                          "K:\\Publ\\" + kProject + "\\"};
    const QString source = roots.incoming + "1001b000001__brief.pdf";
    const QString publ = roots.publ + "1001b000001__brief.pdf";
    const QString other = "D:\\Dropbox\\Tavodrive\\1001b000001__brief.pdf";
    const struct
    {
        const char* p;
        int source, publ;
    } cases[] = {{"x", kStateChecked, kStateChecked},     {"X", kStateChecked, kStateChecked},
                 {"p", kStateUnchecked, kStateChecked},   {"P", kStateUnchecked, kStateChecked},
                 {"-", kStateUnchecked, kStateUnchecked}, {"", kStateUnchecked, kStateUnchecked},
                 {" ", kStateUnchecked, kStateUnchecked}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.p);
        EXPECT_EQ(DocRefreshedState("Ingekomen", c.p, roots, source, kStateNone), c.source);
        EXPECT_EQ(DocRefreshedState("Ingekomen", c.p, roots, publ, kStateNone), c.publ);
        EXPECT_EQ(DocRefreshedState("Ingekomen", c.p, roots, other, kStateNone), kStateNone);
        EXPECT_EQ(ShouldpublishFilename(c.p, publ, roots.publ), c.publ == kStateChecked);
    }
    // On the outgoing stream an incoming file is not the stream's own.
    EXPECT_EQ(DocRefreshedState("Uitgegaan", "x", roots, source, kStateUnchecked), kStateUnchecked);

    // Where a file lies: a storage location's image before the project's own
    // folders; only files in those get a box when listed.
    TMyclouds clouds;
    clouds.Mycloud[1].naam = "dropbox";
    clouds.Mycloud[1].path = "D:\\Dropbox\\Tavodrive";
    clouds.Mycloud[1].drive = "D:";
    EXPECT_EQ(GetDocIndex(clouds, roots, other), 14);
    EXPECT_EQ(GetDocIndex(clouds, roots, source), kDocIndexSource);
    EXPECT_EQ(GetDocIndex(clouds, roots, publ), kDocIndexPubl);
    EXPECT_EQ(GetDocIndex(clouds, roots, "E:\\elders.pdf"), -1);
    EXPECT_EQ(DocAddedState(14, true), kStateNone);
    EXPECT_EQ(DocAddedState(kDocIndexPubl, true), kStateChecked);
    EXPECT_EQ(DocAddedState(-1, false), kStateUnchecked);
}

// Of the ticked files the newest per extension represents the record; on
// the drawing stream "p" counts every file.
TEST_F(DocListTest, TickedFilesGiveTheNewestOfEachType)
{
    const QList<TDocListEntry> entries = {{"a-oud.pdf", kStateChecked},
                                          {"b.docx", kStateChecked},
                                          {"c-nieuw.PDF", kStateChecked},
                                          {"d.xlsx", kStateUnchecked}};
    EXPECT_EQ(ListviewOpenCheckedToList(entries, "Ingekomen", "x"), (QStringList{"c-nieuw.PDF", "b.docx"}));
    EXPECT_EQ(ListviewOpenCheckedToList(entries, "Tekeningen", "p"),
              (QStringList{"d.xlsx", "c-nieuw.PDF", "b.docx"}));
}

// A swap per stream: into the publication folder and back; on the
// correspondence stream nothing moves.
TEST_F(DocListTest, SwapTargetsPerStream)
{
    const TDocRoots roots{"K:\\Ingekomen\\1001 X\\", "K:\\Tekst\\1001 X\\", "K:\\Publ\\1001 X\\"};
    const struct
    {
        const char* tab;
        const char* file;
        const char* target;
    } cases[] = {
        {"Ingekomen", "K:\\Ingekomen\\1001 X\\Bijlagen\\1001b000001.pdf",
         "K:\\Publ\\1001 X\\Bijlagen\\1001b000001.pdf"},
        {"Ingekomen", "k:\\publ\\1001 x\\1001b000001.pdf", "K:\\Ingekomen\\1001 X\\1001b000001.pdf"},
        {"Uitgegaan", "K:\\Tekst\\1001 X\\1001o000002.docx", "K:\\Publ\\1001 X\\1001o000002.docx"},
        {"Uitgegaan", "K:\\Publ\\1001 X\\1001o000002.docx", "K:\\Tekst\\1001 X\\1001o000002.docx"},
        {"Correspondentie", "K:\\Tekst\\1001 X\\1001o000002.docx", "K:\\Tekst\\1001 X\\1001o000002.docx"},
        {"Ingekomen", "E:\\elders\\1001b000001.pdf", "E:\\elders\\1001b000001.pdf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DocSwapTarget(c.file, DocSwapSourceRoot(c.tab, roots), roots.publ), QString(c.target))
            << c.tab << " " << c.file;
    // A storage location without a folder for the stream refuses the move.
    EXPECT_EQ(DocMoveToFolderTarget("K:\\Tekst\\a.pdf", ""), QString());
    EXPECT_EQ(DocMoveToFolderTarget("K:\\Tekst\\a.pdf", "D:\\Tekst\\1001 X"), "D:\\Tekst\\1001 X\\a.pdf");
}

// Moving: identical names are refused, an existing target is replaced only
// on Yes, a missing source leaves everything as it was.
TEST_F(DocListTest, MovesNeverReplaceATargetUnasked)
{
    QStringList statuses;
    TDocMover mover;
    QObject::connect(&mover, &TDocMover::statusText, [&statuses](const QString& t) { statuses << t; });
    QStringList logged;
    QObject::connect(&mover, &TDocMover::logLine, [&logged](const QString& t) { logged << t; });
    const QString a = file("Ingekomen/" + kProject + "/1001b000001__a.pdf", "bron");
    const QString b = file("Publ/" + kProject + "/1001b000001__a.pdf", "bestaand");

    EXPECT_FALSE(mover.Move(a, a.toUpper()));
    EXPECT_EQ(statuses.last(),
              "Bestand Bron- en Doelbestandsnaam zijn identiek: verplaatsing niet uitgevoerd");

    ui.AnswerMessage(mrNo);
    EXPECT_FALSE(mover.Move(a, b));
    EXPECT_EQ(ui.MessageTexts().last(), b + " bestaat: Overschrijven?");
    EXPECT_EQ(statuses.last(), "Verplaatsen afgebroken");
    EXPECT_EQ(readAll(local(a)), "bron");
    EXPECT_EQ(readAll(local(b)), "bestaand");

    ui.AnswerMessage(mrYes);
    EXPECT_TRUE(mover.Move(a, b));
    EXPECT_EQ(statuses.last(), "succesvol verplaatst");
    EXPECT_EQ(logged.last(), "Bestand <" + a + "> verplaatsen naar <" + b + ">");
    EXPECT_FALSE(QFile::exists(local(a)));
    EXPECT_EQ(readAll(local(b)), "bron");

    // Into a folder that is not there yet.
    const QString deep = "K:\\Publ\\" + kProject + "\\Bijlagen\\1001b000001__a.pdf";
    EXPECT_TRUE(mover.Move(b, deep));
    EXPECT_EQ(readAll(local(deep)), "bron");

    ui.AnswerMessage(mrOk);
    EXPECT_FALSE(mover.Move("K:\\Ingekomen\\weg.pdf", "K:\\Publ\\weg.pdf"));
    EXPECT_EQ(ui.MessageTexts().last(), "Bestand kon niet gekopieerd worden naar K:\\Publ\\weg.pdf");
    // The reason goes to the log after the move's own line.
    ASSERT_GE(logged.size(), 2);
    EXPECT_EQ(logged.at(logged.size() - 2),
              "Bestand <K:\\Ingekomen\\weg.pdf> verplaatsen naar <K:\\Publ\\weg.pdf>");
    EXPECT_FALSE(logged.last().isEmpty());
    EXPECT_TRUE(ui.Problems().isEmpty()) << ui.Problems().join('|').toStdString();

    // The low-level move and copy never replace an existing file.
    const QString c = file("Tekst/c.txt", "c");
    const QString d = file("Tekst/d.txt", "d");
    EXPECT_EQ(MoveFileNoReplace(c, d), TMoveResult::TargetExists);
    EXPECT_EQ(CopyFileNoReplace(c, d), TMoveResult::TargetExists);
    EXPECT_EQ(readAll(local(d)), "d");
    EXPECT_EQ(FreeFileName(d), "K:\\Tekst\\d (2).txt");
}

// Across file systems a move is a copy, checked, then the source removed;
// a target folder that cannot take the copy leaves the source.
TEST_F(DocListTest, MoveAcrossFileSystemsCopiesChecksAndThenDeletes)
{
    struct stat here
    {
    }, shm{};
    if (::stat(QFile::encodeName(sandbox.root()).constData(), &here) != 0 || ::stat("/dev/shm", &shm) != 0 ||
        here.st_dev == shm.st_dev)
        GTEST_SKIP() << "no second file system at /dev/shm";
    QTemporaryDir other(QStringLiteral("/dev/shm/tavo-move-XXXXXX"));
    ASSERT_TRUE(other.isValid());
    const QString source = file("Ingekomen/groot.bin", QByteArray(300000, 'x'));
    const QString target = other.path() + "/groot.bin";
    QString error;
    EXPECT_EQ(MoveFileNoReplace(source, target, false, &error), TMoveResult::Moved) << error.toStdString();
    EXPECT_FALSE(QFile::exists(local(source)));
    EXPECT_EQ(QFileInfo(target).size(), 300000);
    EXPECT_TRUE(QDir(other.path()).entryList(QDir::Hidden | QDir::Files).size() == 1)
        << "a temporary copy stayed";

    const QString again = file("Ingekomen/groot.bin", "nieuw");
    EXPECT_EQ(MoveFileNoReplace(again, target, false, &error), TMoveResult::TargetExists);
    EXPECT_EQ(readAll(local(again)), "nieuw");
    EXPECT_EQ(MoveFileNoReplace(again, other.path() + "/geen/map/groot.bin", false, &error),
              TMoveResult::Failed);
    EXPECT_EQ(readAll(local(again)), "nieuw");
}

// The rename proposal: the register name with the file's own extension; an
// empty subject keeps its placeholder for the user to fill in.
TEST_F(DocListTest, RenameProposalFillsTheRegisterName)
{
    TTavoDoc record;
    record.prnr = "1001";
    record.lt = "b";
    record.nummer = "000012";
    record.betr = "Vergunning: fase 2";
    EXPECT_EQ(DocRenameProposal("K:\\Ingekomen\\1001 X\\scan 3.PDF", record),
              "K:\\Ingekomen\\1001 X\\1001b000012__Vergunning_ fase 2.PDF");
    record.betr.clear();
    EXPECT_EQ(DocRenameProposal("K:\\Ingekomen\\1001 X\\scan.pdf", record),
              "K:\\Ingekomen\\1001 X\\1001b000012__#BETR#.pdf");
    EXPECT_EQ(TavoportCopyName("K:\\Tekst\\1001o000003__Offerte dak.docx"), "Offerte dak.docx");
    EXPECT_EQ(TavoportCopyName("K:\\Tekst\\brief.docx"), "brief.docx");
    EXPECT_EQ(ReplaceFirstIgnoringCase("Brief brief", "BRIEF", "Mail"), "Mail brief");
}

// The deletion list with a registered and an unregistered file: Cancel at
// the warning trashes only the unregistered one, which leaves the list.
TEST_F(DocListTest, DeletionListWarnsBeforeARegisteredFile)
{
    const QString registered = file("Tavoport/1001b000007__brief.pdf");
    const QString loose = file("Tavoport/scan0001.pdf");
    QList<TTrashItem> items = {{registered, true, false}, {loose, true, false}};
    ui.AnswerMessage(mrCancel);
    const TTrashReport report = ListViewTrashDeleteFiles(items);
    EXPECT_EQ(ui.MessageTexts(), QStringList{TrashRegisteredWarning(registered)});
    EXPECT_EQ(report.batch, 1);
    EXPECT_TRUE(QFile::exists(trashed("scan0001.pdf")));
    EXPECT_FALSE(QFile::exists(local(loose)));
    EXPECT_TRUE(QFile::exists(local(registered)));
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.first().file, registered);
    EXPECT_FALSE(items.first().selected);
}

// Where no trash can be had, the user is asked every time before a file is
// deleted for good: No keeps it, Yes deletes it.
TEST_F(DocListTest, WithoutATrashTheUserIsAskedBeforeDeleting)
{
    const QString a = file("Tavoport/a.pdf");
    const QString b = file("Tavoport/b.pdf");
    // A data folder that cannot be made: no trash there.
    const QString blocker = sandbox.writeFile("geen-map", "bestand");
    qputenv("XDG_DATA_HOME", QFile::encodeName(blocker + "/share"));

    ui.AnswerMessage(mrNo);
    EXPECT_EQ(TrashFileOrAskDelete(a), TTrashResult::Kept);
    EXPECT_TRUE(QFile::exists(local(a)));
    EXPECT_EQ(ui.MessageTexts().last(), "Er is geen prullenbak voor " + a + ".\r\nDefinitief wissen?");

    QList<TTrashItem> items = {{a, true, false}, {b, true, false}};
    ui.AnswerMessage(mrYes).AnswerMessage(mrNo);
    const TTrashReport report = ListViewTrashDeleteFiles(items);
    EXPECT_EQ(report.batch, 2);
    EXPECT_EQ(report.deleted, 1);
    EXPECT_EQ(ui.MessageTexts().size(), 3);
    EXPECT_FALSE(QFile::exists(local(b)));
    EXPECT_TRUE(QFile::exists(local(a)));
    EXPECT_TRUE(ui.Problems().isEmpty()) << ui.Problems().join('|').toStdString();
}

// The models: a project owner's own model before the office's; a type
// whose model file is missing says where it was looked for.
TEST_F(DocListTest, ModelOfALetterPrefersTheOwnersOwn)
{
    file("Templates/brief.dotx");
    file("Templates/RVbrief.dotx");
    const QList<TDocumentType> types = DocumentTypes({"b=brief.dotx", "v=verslag.dotx"}, "K:\\Templates");
    ASSERT_EQ(types.size(), 2);
    EXPECT_EQ(types.first().caption, "b brief");
    EXPECT_EQ(ModelFileOfLetter(types, "b", "RV", "K:\\Templates"), "K:\\Templates\\RVbrief.dotx");
    EXPECT_EQ(ModelFileOfLetter(types, "b", "PK", "K:\\Templates"), "K:\\Templates\\brief.dotx");
    QString missing;
    EXPECT_EQ(ModelFileOfLetter(types, "v", "", "K:\\Templates", &missing), QString());
    EXPECT_EQ(missing, "K:\\Templates\\verslag.dotx");
    EXPECT_EQ(ModelFileOfLetter(types, "x", "", "K:\\Templates"), QString());
    // Without [ModelFiles] the five standard types, with the models found.
    const QList<TDocumentType> standard = DocumentTypes({}, "K:\\Templates");
    ASSERT_EQ(standard.size(), 5);
    EXPECT_EQ(standard.first().model, "brief.dotx");
    EXPECT_TRUE(standard.last().model.isEmpty());
    // The sender of author "R.V" is Rafzender.txt.
    file("Templates/Rafzender.txt", "Bureau R\nStraat 1\n");
    EXPECT_EQ(SenderText("R.V", "K:\\Templates", sandbox.root()),
              QString("Bureau R") + QChar(11) + "Straat 1" + QChar(11));
}

// ---- the list in the running program ----

// The desktop's recent files: an opened document joins the list once, its
// entry renewed at each use; the other entries stay; a list that cannot be
// read is left as it is.
TEST(RecentDocuments, OneEntryPerFileOthersKeptAnUnreadableListUntouched)
{
    tavotest::Sandbox sandbox;
    const QString list = sandbox.root() + "/data/recently-used.xbel";
    const QString other =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<xbel version=\"1.0\" xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\" "
        "xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "<bookmark href=\"file:///home/jan/ander.odt\" added=\"2024-01-01T10:00:00.000000Z\" "
        "modified=\"2024-01-01T10:00:00.000000Z\" visited=\"2024-01-01T10:00:00.000000Z\">"
        "<info><metadata owner=\"http://freedesktop.org\"><mime:mime-type type=\"application/x-odt\"/>"
        "<bookmark:applications><bookmark:application name=\"writer\" exec=\"&apos;writer %u&apos;\" "
        "modified=\"2024-01-01T10:00:00.000000Z\" count=\"3\"/></bookmark:applications>"
        "</metadata></info></bookmark>\n</xbel>\n";
    sandbox.writeFile("data/recently-used.xbel", other.toUtf8());
    const QString letter = sandbox.writeFile("Tekst/1001b0003__Offerte.pdf", "%PDF");
    const QDateTime first(QDate(2026, 3, 1), QTime(9, 0), QTimeZone::utc());
    ASSERT_TRUE(AddToRecentDocuments(letter, "tavo", list, first));
    ASSERT_TRUE(AddToRecentDocuments(letter, "tavo", list, first.addSecs(60)));
    QFile f(list);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    f.close();
    const QString href = QUrl::fromLocalFile(letter).toString(QUrl::FullyEncoded);
    EXPECT_EQ(text.count("href=\"" + href + "\""), 1) << text.toStdString();
    EXPECT_TRUE(text.contains("file:///home/jan/ander.odt")) << text.toStdString();
    EXPECT_TRUE(text.contains("count=\"3\""));
    EXPECT_TRUE(text.contains("count=\"2\"")) << "the second use is counted";
    EXPECT_TRUE(text.contains("added=\"2026-03-01T09:00:00.000000Z\"")) << text.toStdString();
    EXPECT_TRUE(text.contains("visited=\"2026-03-01T09:01:00.000000Z\""));
    EXPECT_TRUE(text.contains("application/pdf"));

    sandbox.writeFile("data/recently-used.xbel", "<xbel><bookmark");
    EXPECT_FALSE(AddToRecentDocuments(letter, "tavo", list, first));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("<xbel><bookmark"));
}

class DocumentListWindowTest : public tavotest::DatabaseTest
{
protected:
    DocumentListWindowTest() : m_scope(&ui) {}

    void SetUp() override
    {
        TAVO_REQUIRE_DB();
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        tavotest::ResetProgramState();
        QSqlDatabase d = db();
        QString error;
        ASSERT_TRUE(ApplySchema(d, &error)) << error.toStdString();
        exec("INSERT INTO projstat (prnr, promschr, s) VALUES ('1001', 'Woonhuis De Linde', 'A')");
        exec("INSERT INTO i_nrs (nummer, lt, prnr, p, s, aan, datum, betr) VALUES "
             "('000001', 'b', '1001', 'p', '4', 'Gemeente', '2024-03-01', 'Vergunning')");
        const tavotest::DbServer s = tavotest::DbServer::fromEnvironment();
        sandbox.writeFile("Tavodrive/Appdata/netwtavo.ini",
                          tavotest::NetworkSettingsIni(QString::number(s.port), databaseName()));
        sandbox.writeFile("Tavodrive/Appdata/Users/testuser/TAVO/tavo.ini",
                          "[User]\r\nUsername=testuser\r\nMyname=Test\r\nUserlevel=8\r\n[Activity]\r\n"
                          "MyLastProject=" +
                              kProject.toUtf8() + "\r\nMyLastTabStr=Ingekomen\r\n");
        sandbox.writeFile("programdata/Velkaro/tavo/tavo.ini", "[Company]\r\nCompanyName=Test\r\n");
        for (const char* root : {"Index", "Tekst", "Ingekomen", "Werk", "Publ", "Historie", "Scans"})
            ASSERT_TRUE(QDir().mkpath(sandbox.tavodrive() + "/" + root + "/" + kProject));
    }

    void TearDown() override
    {
        ResetHooks();
        DatabaseTest::TearDown();
    }

    QString write(const QString& relative, int minutesAgo)
    {
        const QString path = sandbox.writeFile("Tavodrive/" + relative, "inhoud");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(QDateTime::currentDateTime().addSecs(-60 * minutesAgo),
                      QFileDevice::FileModificationTime);
        return path;
    }

    // Clicks the part of the row's first cell that a user aims at.
    static void clickCheckBox(QTreeWidget* list, QTreeWidgetItem* item)
    {
        const QModelIndex index = list->indexFromItem(item, 0);
        QStyleOptionViewItem option;
        option.initFrom(list->viewport());
        option.rect = list->visualRect(index);
        option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration |
                          QStyleOptionViewItem::HasDisplay;
        option.decorationSize = list->iconSize().isValid() ? list->iconSize() : QSize(16, 16);
        option.text = item->text(0);
        option.checkState = item->checkState(0);
        const QRect check =
            list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list->viewport());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, check.center());
    }

    tavotest::Sandbox sandbox;
    ScriptedUserInteraction ui;

private:
    ScopedUserInteraction m_scope;
};

// "ActionPersonalize" in the document list's menu of the running program: the
// selected letter is copied for the contact selected in the contacts pane,
// and the copy waits on the import list to be filed.
TEST_F(DocumentListWindowTest, APersonalisedCopyIsForTheSelectedContactAndWaitsOnTheImportList)
{
    exec("INSERT INTO adres (naam1, naam2, email, projekt) VALUES "
         "('Bouwbedrijf Noord', 'Jan de Vries', 'jan@noord.example', '1001'), "
         "('Adviesbureau Zuid', 'Els Bakker', 'els@zuid.example', '1001')");
    sandbox.writeFile("Tavodrive/Publ/" + kProject + "/1001b000001__uitnodiging.html",
                      "<p>Beste #NAAM2# van #NAAM1#</p>");
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    auto* list = form->findChild<QTreeWidget*>("ListViewOpen");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->topLevelItemCount(), 1);
    list->setCurrentItem(list->topLevelItem(0));
    Dataset& contacts = form->Datamodule()->QueryLeft;
    ASSERT_TRUE(contacts.Active());
    ASSERT_TRUE(contacts.Locate("naam1", "Adviesbureau Zuid"));

    const QString target = sandbox.root() + "/uitnodiging-Bakker.html";
    ui.AnswerSaveFile(target);
    auto* action = form->findChild<QAction*>("ActionPersonalize");
    ASSERT_NE(action, nullptr);
    action->trigger();
    QApplication::processEvents();
    QFile copy(target);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly)) << ui.MessageTexts().join('|').toStdString();
    EXPECT_EQ(QString::fromUtf8(copy.readAll()), "<p>Beste Els Bakker van Adviesbureau Zuid</p>");
    auto* drop = form->findChild<QTreeWidget*>("ListViewDrop");
    ASSERT_NE(drop, nullptr);
    ASSERT_EQ(drop->topLevelItemCount(), 1);
    EXPECT_EQ(drop->topLevelItem(0)->toolTip(0), target);
    EXPECT_EQ(drop->topLevelItem(0)->text(0), "uitnodiging-Bakker");
}

// Without a register to list files of, the record's list hands over to the
// manual's demo videos in the browser; without their address nothing opens.
TEST_F(DocumentListWindowTest, WithoutARegisterTheDemoVideosOpenInTheBrowser)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    auto* pages = form->findChild<QTabWidget*>("PageControlMain");
    ASSERT_NE(pages, nullptr);
    QComboBox* address = form->BrowserPage().UrlBox();
    const QString videos =
        QUrl::fromLocalFile(sandbox.writeFile("demo/videos.html", "<p>Demo</p>")).toString();
    form->Datamodule()->MyConnection1.Close();

    form->Settings().Addresses.DemoVideosUrl.clear();
    QWidget* before = pages->currentWidget();
    form->RecordFileList().FindDocsInTreeviewfiles();
    EXPECT_NE(address->currentText(), videos);
    EXPECT_EQ(pages->currentWidget(), before);

    form->Settings().Addresses.DemoVideosUrl = videos;
    form->RecordFileList().FindDocsInTreeviewfiles();
    EXPECT_EQ(address->currentText(), videos);
    EXPECT_EQ(pages->currentWidget(), form->findChild<QWidget*>("TabSheetBrowser"));
}

// A collection tree file among the record's files opens as the collection,
// after the changed collection may be let go of; kept, it stays.
TEST_F(DocumentListWindowTest, ACollectionFileOpensAsTheCollectionOnceTheOpenOneMayGo)
{
    TLinkTree tree(TLinkTree::Kind::Collection);
    tree.addChild(nullptr, TNodeData("Bouwteam", "", "bouwteam", ""));
    const QString file = sandbox.tavodrive() + "/Publ/" + kProject + "/1001b000001__bouwteam.dat";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    ASSERT_TRUE(VTSaveToFile(tree, file));
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    auto* list = form->findChild<QTreeWidget*>("ListViewOpen");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->topLevelItemCount(), 1);
    TLinkTreeDocument& collection = form->Portal().Collection();
    const auto open = [&] {
        list->setCurrentItem(list->topLevelItem(0));
        form->findChild<QAction*>("DocsOpen")->trigger();
        QApplication::processEvents();
    };

    // A changed collection the user keeps: nothing is read.
    collection.tree.addChild(nullptr, TNodeData("Eigen", "", "eigen", ""));
    collection.HasChanged = true;
    ui.AnswerMessage(mrCancel);
    open();
    EXPECT_TRUE(collection.HasChanged);
    EXPECT_FALSE(collection.FileName.endsWith("bouwteam.dat"));
    EXPECT_EQ(form->StatusText(), "Cancelled open:K:\\Publ\\" + kProject + "\\1001b000001__bouwteam.dat");

    // Let go of: the file is the collection.
    ui.AnswerMessage(mrNo);
    open();
    ASSERT_NE(collection.tree.firstNode(), nullptr);
    EXPECT_EQ(collection.tree.firstNode()->data.fields[0], "Bouwteam");
    EXPECT_EQ(collection.tree.topCount(), 1);
    EXPECT_TRUE(collection.FileName.endsWith("1001b000001__bouwteam.dat"))
        << collection.FileName.toStdString();
    EXPECT_FALSE(collection.HasChanged);
}

TEST_F(DocumentListWindowTest, TheRecordsFilesAreMarkedSwappedRenamedOpenedAndTrashed)
{
    tavotest::DesktopHandler handler(sandbox, {"application/pdf", "text/plain"});
    const QString in = sandbox.tavodrive() + "/Ingekomen/" + kProject;
    const QString publ = sandbox.tavodrive() + "/Publ/" + kProject;
    write("Ingekomen/" + kProject + "/1001b000001__scan.pdf", 30);
    write("Publ/" + kProject + "/1001b000001__vergunning.pdf", 10);

    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    ASSERT_EQ(form->findChild<QLabel*>("LabelMenu")->text(), "Ingekomen");

    auto* list = form->findChild<QTreeWidget*>("ListViewOpen");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->topLevelItemCount(), 2);
    // Oldest first; "p": the source unticked, the publication copy ticked.
    EXPECT_EQ(list->topLevelItem(0)->text(0), "K:\\Ingekomen\\" + kProject + "\\1001b000001__scan.pdf");
    EXPECT_EQ(list->topLevelItem(0)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(list->topLevelItem(1)->checkState(0), Qt::Checked);
    EXPECT_EQ(list->topLevelItem(1)->text(1).size(), 17);
    EXPECT_TRUE(list->topLevelItem(1)->isSelected());
    EXPECT_EQ(list->height(), FileListViewFitHeight(true, list->fontMetrics().height(),
                                                    list->header()->sizeHint().height(), 2) +
                                  2 * list->frameWidth());
    if (const QString folder = qEnvironmentVariable("TAVO_SCREENSHOT_DIR"); !folder.isEmpty()) {
        QDir().mkpath(folder);
        form->grab().save(folder + "/documentlist-record.png");
    }

    // Ticking the source moves it into the publication folder.
    clickCheckBox(list, list->topLevelItem(0));
    QApplication::processEvents();
    EXPECT_FALSE(QFile::exists(in + "/1001b000001__scan.pdf"));
    EXPECT_TRUE(QFile::exists(publ + "/1001b000001__scan.pdf"));
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(list->topLevelItem(1)->checkState(0), Qt::Checked);

    // Renaming proposes the register name; an existing name is refused.
    auto trigger = [form](const char* name) {
        auto* action = form->findChild<QAction*>(name);
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
        QApplication::processEvents();
    };
    list->setCurrentItem(list->topLevelItem(0));
    ui.Clear();
    ui.AnswerInput("K:\\Publ\\" + kProject + "\\1001b000001__vergunning.pdf");
    trigger("ActionDocRename");
    ASSERT_EQ(ui.Prompts().size(), 1);
    EXPECT_EQ(ui.Prompts().first().value, "K:\\Publ\\" + kProject + "\\1001b000001__Vergunning.pdf");
    EXPECT_TRUE(QFile::exists(publ + "/1001b000001__scan.pdf"));
    EXPECT_TRUE(form->StatusText().startsWith("Hernoemen niet gelukt")) << form->StatusText().toStdString();
    list->setCurrentItem(list->topLevelItem(0));
    ui.AnswerInput("K:\\Publ\\" + kProject + "\\1001b000001__bouwaanvraag.pdf");
    trigger("ActionDocRename");
    EXPECT_TRUE(QFile::exists(publ + "/1001b000001__bouwaanvraag.pdf"));
    EXPECT_EQ(list->topLevelItem(0)->text(0), "K:\\Publ\\" + kProject + "\\1001b000001__bouwaanvraag.pdf");

    // Opening hands the file to the desktop's program, as one argument.
    list->setCurrentItem(list->topLevelItem(0));
    trigger("DocsOpen");
    EXPECT_EQ(handler.waitForArguments(), QStringList{publ + "/1001b000001__bouwaanvraag.pdf"});

    // To the trash, after the question.
    list->setCurrentItem(list->topLevelItem(0));
    ui.Clear();
    ui.AnswerMessage(mrYes);
    trigger("DocsDelete");
    EXPECT_EQ(ui.MessageTexts(),
              QStringList{"K:\\Publ\\" + kProject + "\\1001b000001__bouwaanvraag.pdf naar prullenbak?"});
    EXPECT_TRUE(QFile::exists(sandbox.dataHome() + "/Trash/files/1001b000001__bouwaanvraag.pdf"));
    EXPECT_EQ(list->topLevelItemCount(), 1);
    EXPECT_TRUE(ui.Problems().isEmpty()) << ui.Problems().join('|').toStdString();
}

// Both ways of deleting the list's selected files ask per file and trash
// it. The deletion of a register row, which reads the files itself
// afterwards, leaves the rest of the list alone; the list's own "naar
// Prullenbak" lists the record's files anew from the disk, so a file gone
// behind the program's back goes from the list too. The grid selection's
// files follow the list either way.
TEST_F(DocumentListWindowTest, DeletingTheSelectedFilesListsTheRecordAnewOnlyFromTheListsMenu)
{
    const QString in = sandbox.tavodrive() + "/Ingekomen/" + kProject;
    const QString shown = "K:\\Ingekomen\\" + kProject + "\\1001b000001__";
    write("Ingekomen/" + kProject + "/1001b000001__scan.pdf", 30);
    write("Ingekomen/" + kProject + "/1001b000001__bijlage.txt", 20);
    write("Ingekomen/" + kProject + "/1001b000001__notitie.txt", 10);
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    auto* list = form->findChild<QTreeWidget*>("ListViewOpen");
    ASSERT_EQ(list->topLevelItemCount(), 3);
    ASSERT_NE(form->GridSelection(), nullptr);
    EXPECT_EQ(form->GridSelection()->Files(), form->RecordFileList().RecordFiles());
    auto selectOnly = [list](const QString& caption) {
        list->clearSelection();
        const QList<QTreeWidgetItem*> found = list->findItems(caption, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << caption.toStdString();
        found.first()->setSelected(true);
    };
    ASSERT_TRUE(QFile::remove(in + "/1001b000001__bijlage.txt"));

    struct Step
    {
        const char* file;
        bool fromMenu;
        QStringList left;
    } steps[] = {
        {"scan.pdf", false, {shown + "bijlage.txt", shown + "notitie.txt"}},
        {"notitie.txt", true, {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.file);
        selectOnly(shown + step.file);
        ui.Clear();
        ui.AnswerMessage(mrYes);
        if (step.fromMenu)
            form->findChild<QAction*>("DocsDelete")->trigger();
        else
            form->RecordFileList().ListviewOpenDeleteSelected(true);
        QApplication::processEvents();
        EXPECT_EQ(ui.MessageTexts(), QStringList{shown + step.file + " naar prullenbak?"});
        EXPECT_TRUE(QFile::exists(sandbox.dataHome() + "/Trash/files/1001b000001__" + step.file));
        QStringList captions;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            captions << list->topLevelItem(i)->text(0);
        captions.sort();
        EXPECT_EQ(captions, step.left);
        EXPECT_EQ(form->GridSelection()->Files(), form->RecordFileList().RecordFiles());
        EXPECT_TRUE(ui.Problems().isEmpty()) << ui.Problems().join('|').toStdString();
    }
}

// A file dropped beside the grid is filed in two presses: "Import"
// prepares the record, "Confirm" files it under its register name; the
// source waits on the deletion list.
TEST_F(DocumentListWindowTest, ADroppedFileIsFiledAsANewIncomingDocument)
{
    const QString source = sandbox.writeFile("Tavoport/Offerte dak.pdf", "%PDF-1.4 offerte");
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();

    // The deletion list is made when the first file is put on it; its
    // panel and menu are there from the start.
    EXPECT_EQ(form->findChild<QTreeWidget*>("ListViewTrash"), nullptr);
    EXPECT_FALSE(form->findChild<QWidget*>("PanelTrash")->isVisible());
    ASSERT_NE(form->findChild<QMenu*>("PopupMenuTrash"), nullptr);
    ui.AnswerOpenFiles({source});
    form->findChild<QAction*>("ActionDropAddFiles")->trigger();
    auto* drop = form->findChild<QTreeWidget*>("ListViewDrop");
    ASSERT_EQ(drop->topLevelItemCount(), 1);
    EXPECT_EQ(drop->topLevelItem(0)->text(0), "Offerte dak");
    auto* import = form->findChild<QPushButton*>("BitBtnCreateDragDrop");
    ASSERT_TRUE(import->isEnabled());
    import->click();
    QApplication::processEvents();
    EXPECT_EQ(import->text(), "Confirm")
        << form->StatusText().toStdString() << ui.MessageTexts().join('|').toStdString();
    EXPECT_TRUE(form->findChild<QPushButton*>("BitBtnCancelDragDrop")->isEnabled());
    if (const QString folder = qEnvironmentVariable("TAVO_SCREENSHOT_DIR"); !folder.isEmpty())
        form->grab().save(folder + "/import-confirm.png");
    import->click();
    QApplication::processEvents();
    EXPECT_EQ(import->text(), "Import");
    EXPECT_TRUE(ui.Problems().isEmpty()) << ui.Problems().join('|').toStdString();
    EXPECT_TRUE(ui.MessageTexts().filter("mislukt").isEmpty()) << ui.MessageTexts().join('|').toStdString();

    QSqlQuery q(db());
    ASSERT_TRUE(q.exec("SELECT nummer, betr, docid FROM i_nrs WHERE nummer <> '000001'") && q.next());
    const QString nummer = q.value(0).toString();
    EXPECT_EQ(q.value(1).toString(), "Offerte dak");
    EXPECT_EQ(q.value(2).toString().size(), 38);
    const QString filed =
        sandbox.tavodrive() + "/Ingekomen/" + kProject + "/1001i" + nummer + "__Offerte dak.pdf";
    EXPECT_TRUE(QFile::exists(filed)) << filed.toStdString();
    EXPECT_EQ(drop->topLevelItemCount(), 0);
    auto* trash = form->findChild<QTreeWidget*>("ListViewTrash");
    ASSERT_NE(trash, nullptr);
    ASSERT_EQ(trash->topLevelItemCount(), 1);
    EXPECT_EQ(trash->topLevelItem(0)->text(0), source);
    EXPECT_TRUE(form->findChild<QWidget*>("PanelTrash")->isVisible());
    EXPECT_TRUE(form->RecordFileList().RecordFiles().contains("K:\\Ingekomen\\" + kProject + "\\1001i" +
                                                              nummer + "__Offerte dak.pdf"))
        << form->RecordFileList().RecordFiles().join('|').toStdString();
    // Laid out in its panel, with its menu.
    QApplication::processEvents();
    EXPECT_TRUE(trash->isVisible());
    EXPECT_GT(trash->width(), 100);
    EXPECT_GT(trash->height(), 10);
    tavotest::saveScreenshot(*form, "trash-list-first-made");
    auto* menu = form->findChild<QMenu*>("PopupMenuTrash");
    QStringList captions;
    for (QAction* a : menu->actions())
        captions << a->text();
    EXPECT_TRUE(captions.contains("naar Prullenbak")) << captions.join('|').toStdString();
    form->findChild<QAction*>("ListViewTrashClear")->trigger();
    EXPECT_EQ(trash->topLevelItemCount(), 0);
    EXPECT_FALSE(form->findChild<QWidget*>("PanelTrash")->isVisible());
}

// "Nieuw Document" on the demo models: the outgoing register is shown with
// a new record, the user types the subject, "Create" files the letter from
// brief.dotx under the register name and opens it; the letter holds the
// project's values; a second one keeps the first.
TEST_F(DocumentListWindowTest, ANewLetterIsMadeFromTheOfficeTemplate)
{
    tavotest::DesktopHandler handler(
        sandbox, {"application/vnd.openxmlformats-officedocument.wordprocessingml.document",
                  "application/zip", "application/octet-stream"});
    QProcess make;
    make.start("python3", {QStringLiteral(TAVO_SOURCE_DIR) + "/scripts/demo-templates",
                           sandbox.tavodrive() + "/Templates"});
    ASSERT_TRUE(make.waitForFinished(30000));
    ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();
    exec(
        "INSERT INTO adres (voorspan, naam1, naam2, postbus, postcode, plaats, land, aanhef, projekt) VALUES "
        "('Fa.', 'Bouwbedrijf De Vries', 't.a.v. J. de Vries', 'Postbus 12', '1234 AB', 'Utrecht', "
        "'Nederland', "
        "'heer De Vries,', '1001')");

    // The user's log is kept only where its file exists.
    sandbox.writeFile("Tavodrive/Appdata/Users/testuser/log" +
                          QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + ".txt",
                      "");
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();

    auto* start = form->findChild<QPushButton*>("ActionNewDocument");
    ASSERT_NE(start, nullptr);
    start->click();
    QApplication::processEvents();
    EXPECT_EQ(form->findChild<QLabel*>("LabelMenu")->text(), "Uitgegaan");
    ASSERT_TRUE(form->findChild<QWidget*>("PanelDocCreate")->isVisible());
    auto* panel = form->findChild<TRecordPanel*>();
    ASSERT_NE(panel, nullptr);
    // The user picks the letter among the types the list offers.
    EXPECT_EQ(panel->Cell(kRowLt), "o");
    auto* types = form->findChild<QWidget*>("PanelDocCreate")->findChild<QComboBox*>("ComboBoxDBlt");
    ASSERT_NE(types, nullptr);
    const int letterType = types->findText("b brief");
    ASSERT_GE(letterType, 0);
    types->hidePopup();
    types->setCurrentIndex(letterType);
    emit types->activated(letterType);
    EXPECT_EQ(panel->Cell(kRowLt), "b");
    // The addressee: the contact clicked in the contacts pane.
    ASSERT_TRUE(form->Datamodule()->QueryLeft.Locate("naam1", "Bouwbedrijf De Vries"));
    form->findChild<TContactPanel*>()->DBGridContactsCellClick();
    EXPECT_EQ(panel->Cell(kRowAan), "Bouwbedrijf De Vries");
    panel->SetCell(kRowBetr, "Offerte 2/3");
    if (const QString folder = qEnvironmentVariable("TAVO_SCREENSHOT_DIR"); !folder.isEmpty())
        form->grab().save(folder + "/new-document.png");
    // The user's log is written where it exists.
    QFile logFile(LocalPath(DefaultUserLogFile()));
    ASSERT_TRUE(logFile.open(QIODevice::Append)) << logFile.fileName().toStdString();
    logFile.close();
    form->findChild<QPushButton*>("BitBtnCreateDoc")->click();
    QApplication::processEvents();
    EXPECT_TRUE(ui.Problems().isEmpty()) << ui.Problems().join('|').toStdString();
    EXPECT_TRUE(ui.MessageTexts().filter("Kunnen niet in bestandsnaam").size() == 1)
        << ui.MessageTexts().join('|').toStdString();

    QSqlQuery q(db());
    ASSERT_TRUE(q.exec("SELECT nummer, betr, lt FROM w_nrs") && q.next()) << "no record";
    const QString nummer = q.value(0).toString();
    EXPECT_EQ(q.value(1).toString(), "Offerte 2/3");
    const QString letter =
        sandbox.tavodrive() + "/Tekst/" + kProject + "/1001b" + nummer + "__Offerte 2_3.docx";
    ASSERT_TRUE(QFile::exists(letter)) << letter.toStdString();
    EXPECT_EQ(handler.waitForArguments(), QStringList{letter});

    QProcess read;
    read.start("python3",
               {"-c",
                "import sys,zipfile,re;x=zipfile.ZipFile(sys.argv[1]).read('word/document.xml').decode();"
                "print(''.join(re.findall(r'<w:t[^>]*>([^<]*)</w:t>', x)))",
                letter});
    ASSERT_TRUE(read.waitForFinished(30000));
    const QString text = QString::fromUtf8(read.readAllStandardOutput());
    EXPECT_TRUE(text.contains("Betreft: project 1001 Woonhuis De Linde")) << text.toStdString();
    EXPECT_TRUE(text.contains("Demobureau Tavo")) << text.toStdString();
    EXPECT_TRUE(
        text.contains("Fa. Bouwbedrijf De Vriest.a.v. J. de VriesPostbus 121234 AB  UtrechtNederland"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("Geachte heer De Vries,")) << text.toStdString();
    ASSERT_TRUE(q.exec("SELECT aan FROM w_nrs") && q.next());
    EXPECT_EQ(q.value(0).toString(), "Bouwbedrijf De Vries");
    // The steps of the creation are in the user's log, in their order.
    ASSERT_TRUE(logFile.open(QIODevice::ReadOnly)) << logFile.fileName().toStdString();
    const QString log = QString::fromUtf8(logFile.readAll());
    const qsizetype lastNo = log.indexOf("LastNo in BitBtnCreateDocClick");
    const qsizetype afterPost = log.indexOf("Afterpost", lastNo);
    const qsizetype docChange = log.indexOf("AfterBitBtnCreateDocClickDocChange", afterPost);
    const qsizetype reread = log.indexOf("Afterreread", docChange);
    EXPECT_TRUE(lastNo >= 0 && afterPost > lastNo && docChange > afterPost && reread > docChange)
        << log.toStdString();
    EXPECT_FALSE(text.contains('#')) << text.toStdString();

    // A second letter of the same subject: a new number, the first stays.
    const qint64 size = QFileInfo(letter).size();
    start->click();
    QApplication::processEvents();
    form->findChild<TRecordPanel*>()->SetCell(kRowBetr, "Offerte 2/3");
    form->findChild<QPushButton*>("BitBtnCreateDoc")->click();
    QApplication::processEvents();
    EXPECT_EQ(QFileInfo(letter).size(), size);
    EXPECT_EQ(QDir(sandbox.tavodrive() + "/Tekst/" + kProject).entryList({"*Offerte 2_3.docx"}).size(), 2);
}

// "Zoek en vervang" in the import list: only the selected captions, only
// the first occurrence, the files untouched.
TEST_F(DocumentListWindowTest, SearchAndReplaceEditsTheSelectedCaptions)
{
    const QStringList files = {sandbox.writeFile("Tavoport/scan scan 1.pdf", "a"),
                               sandbox.writeFile("Tavoport/scan 2.pdf", "b"),
                               sandbox.writeFile("Tavoport/scan 3.pdf", "c")};
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    ui.AnswerOpenFiles(files);
    form->findChild<QAction*>("ActionDropAddFiles")->trigger();
    auto* drop = form->findChild<QTreeWidget*>("ListViewDrop");
    ASSERT_EQ(drop->topLevelItemCount(), 3);
    drop->clearSelection();
    drop->topLevelItem(0)->setSelected(true);
    drop->topLevelItem(2)->setSelected(true);
    drop->setCurrentItem(drop->topLevelItem(0), 0, QItemSelectionModel::Select);
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shown = true;
        EXPECT_EQ(dialog->findChild<QLineEdit*>("EditFind")->text(), "scan scan 1");
        dialog->findChild<QLineEdit*>("EditFind")->setText("SCAN");
        dialog->findChild<QLineEdit*>("EditReplace")->setText("brief");
        dialog->findChild<QPushButton*>("BtnReplaceAll")->click();
        dialog->reject();
    });
    form->findChild<QAction*>("ActionSearchAndReplace")->trigger();
    EXPECT_TRUE(shown);
    EXPECT_EQ(drop->topLevelItem(0)->text(0), "brief scan 1");
    EXPECT_EQ(drop->topLevelItem(1)->text(0), "scan 2");
    EXPECT_EQ(drop->topLevelItem(2)->text(0), "brief 3");
    EXPECT_TRUE(QFile::exists(files[0]));
}

// With the grid over all projects there is no project index: a row's own
// files are looked up directly in its project's folders, also for a project
// that is not the current one, and only the files of that document.
TEST_F(DocumentListWindowTest, OverAllProjectsARowsFilesAreLookedUpDirectly)
{
    const QString other = QStringLiteral("1002 Kantoor Havenstraat");
    exec("INSERT INTO i_nrs (nummer, lt, prnr, p, s, aan, datum, betr) VALUES "
         "('000002', 'b', '1002', 'p', '4', 'Aannemer', '2024-03-02', 'Offerte')");
    write("Ingekomen/" + kProject + "/1001b000001__scan.pdf", 30);
    write("Publ/" + other + "/1002b000002__offerte.pdf", 20);
    write("Ingekomen/" + other + "/1002b000002__offerte bijlage.pdf", 10);
    write("Publ/" + other + "/1002b000003__ander stuk.pdf", 10);
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    form->findChild<QAction*>("ActionOnlyThisPrnr")->trigger();
    ASSERT_FALSE(form->Streams()->IsOnlyThisPrnr());

    Dataset& rows = form->Datamodule()->QueryTavo;
    ASSERT_TRUE(rows.Locate("prnr", QStringLiteral("1002")));
    QApplication::processEvents();
    auto* list = form->findChild<QTreeWidget*>("ListViewOpen");
    ASSERT_NE(list, nullptr);
    QStringList listed;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        listed << QFileInfo(QString(list->topLevelItem(i)->text(0)).replace('\\', '/')).fileName();
    listed.sort();
    EXPECT_EQ(listed, (QStringList{"1002b000002__offerte bijlage.pdf", "1002b000002__offerte.pdf"}));
    EXPECT_TRUE(form->StatusText().contains(" files in ")) << form->StatusText().toStdString();
}

// "Extra Bestand bijvoegen": the file joins the current record under its
// register name and its own name; the same name again is refused and the
// first copy stays.
TEST_F(DocumentListWindowTest, AnExtraFileJoinsTheCurrentRecord)
{
    const QString source = sandbox.writeFile("Tavoport/bijlage.pdf", "%PDF-1.4 bijlage");
    const QString again = sandbox.writeFile("Tavoport/ander/bijlage.pdf", "%PDF-1.4 ander");
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    ui.AnswerOpenFiles({source});
    form->findChild<QAction*>("ActionDropAddFiles")->trigger();
    form->findChild<QAction*>("ActionAddFileToGrid")->trigger();
    QApplication::processEvents();
    const QString joined = sandbox.tavodrive() + "/Ingekomen/" + kProject + "/1001b000001__bijlage.pdf";
    EXPECT_TRUE(QFile::exists(joined)) << form->StatusText().toStdString();
    EXPECT_EQ(form->findChild<QTreeWidget*>("ListViewDrop")->topLevelItemCount(), 0);
    EXPECT_TRUE(form->RecordFileList().RecordFiles().contains("K:\\Ingekomen\\" + kProject +
                                                              "\\1001b000001__bijlage.pdf"));
    auto* trash = form->findChild<QTreeWidget*>("ListViewTrash");
    ASSERT_EQ(trash->topLevelItemCount(), 1);

    ui.Clear();
    ui.AnswerOpenFiles({again}).AnswerMessage(mrOk);
    form->findChild<QAction*>("ActionDropAddFiles")->trigger();
    form->findChild<QAction*>("ActionAddFileToGrid")->trigger();
    ASSERT_EQ(ui.MessageTexts().size(), 1);
    EXPECT_TRUE(ui.MessageTexts().first().startsWith("Kopiëren mislukt"))
        << ui.MessageTexts().first().toStdString();
    QFile kept(joined);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "%PDF-1.4 bijlage");
    EXPECT_EQ(form->findChild<QTreeWidget*>("ListViewDrop")->topLevelItemCount(), 1);
}

// "Doorsturen": an incoming document becomes an outgoing record with the
// incoming record's values but its own number, its file filed anew.
TEST_F(DocumentListWindowTest, ForwardingFilesTheDocumentAsANewOutgoingRecord)
{
    write("Ingekomen/" + kProject + "/1001b000001__aanvraag.pdf", 5);
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    ASSERT_EQ(form->RecordFileList().RecordFiles().size(), 1);
    form->findChild<QAction*>("ActionDocumentFwd")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(form->findChild<QLabel*>("LabelMenu")->text(), "Uitgegaan");
    auto* import = form->findChild<QPushButton*>("BitBtnCreateDragDrop");
    ASSERT_EQ(import->text(), "Confirm") << form->StatusText().toStdString();
    auto* panel = form->findChild<TRecordPanel*>();
    EXPECT_EQ(panel->Cell(kRowBetr), "Vergunning");
    EXPECT_EQ(panel->Cell(kRowAan), "Gemeente");
    import->click();
    QApplication::processEvents();
    EXPECT_TRUE(ui.MessageTexts().filter("mislukt").isEmpty()) << ui.MessageTexts().join('|').toStdString();
    QSqlQuery q(db());
    ASSERT_TRUE(q.exec("SELECT nummer, lt, aan, betr FROM w_nrs") && q.next());
    EXPECT_EQ(q.value(1).toString(), "b");
    EXPECT_EQ(q.value(2).toString(), "Gemeente");
    EXPECT_EQ(q.value(3).toString(), "Vergunning");
    const QString forwarded =
        sandbox.tavodrive() + "/Tekst/" + kProject + "/1001b" + q.value(0).toString() + "__Vergunning.pdf";
    EXPECT_TRUE(QFile::exists(forwarded)) << forwarded.toStdString();
    EXPECT_TRUE(QFile::exists(sandbox.tavodrive() + "/Ingekomen/" + kProject + "/1001b000001__aanvraag.pdf"));
    // A registered source is not offered for deletion.
    auto* docs = form->findChild<TDocumentList*>("DocumentList");
    ASSERT_NE(docs, nullptr);
    EXPECT_TRUE(docs->TrashFiles().isEmpty()) << docs->TrashFiles().join('|').toStdString();
    EXPECT_FALSE(form->findChild<QWidget*>("PanelTrash")->isVisible());
}

// "Bestanden verplaatsen": a record's file goes into its correspondent's
// folder below the project folder; run again it is counted as right.
TEST_F(DocumentListWindowTest, FilesMoveIntoTheirCorrespondentsFolder)
{
    write("Ingekomen/" + kProject + "/1001b000001__aanvraag.pdf", 5);
    ASSERT_TRUE(
        QDir().mkpath(sandbox.tavodrive() + "/Ingekomen/" + kProject + "/Adviseurs/Gemeente Utrecht"));
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    ui.Clear();
    form->findChild<QAction*>("ActionFilesMove")->trigger();
    const QString moved = sandbox.tavodrive() + "/Ingekomen/" + kProject +
                          "/Adviseurs/Gemeente Utrecht/1001b000001__aanvraag.pdf";
    EXPECT_TRUE(QFile::exists(moved));
    ASSERT_FALSE(ui.MessageTexts().isEmpty());
    EXPECT_TRUE(ui.MessageTexts().last().startsWith("1 / 1 Bestanden verplaatst\r0 al goed"))
        << ui.MessageTexts().last().toStdString();
    EXPECT_EQ(form->RecordFileList().RecordFiles().size(), 1);
    form->findChild<QAction*>("ActionFilesMove")->trigger();
    EXPECT_TRUE(ui.MessageTexts().last().startsWith("0 / 1 Bestanden verplaatst\r1 al goed"))
        << ui.MessageTexts().last().toStdString();
    EXPECT_TRUE(QFile::exists(moved));

    // Where the correspondent's name is no plain folder name, or has no
    // folder, the file's place is the project folder.
    EXPECT_EQ(CorrespondentFolderOf("K:\\Ingekomen\\" + kProject + "\\Oud\\x.pdf", ".."),
              "K:\\Ingekomen\\" + kProject + "\\");
    EXPECT_EQ(CorrespondentFolderOf("K:\\Ingekomen\\" + kProject + "\\x.pdf", "Niemand"),
              "K:\\Ingekomen\\" + kProject + "\\");
}

// The import list: its two columns, sorting by the header, "Selectie
// legen" that trashes ticked files only when the user agrees, the Tavoport
// import, the import from a folder, files since a moment, copies to the
// Tavoport folder that never replace a file there, and the archive template.
TEST_F(DocumentListWindowTest, TheImportListSortsEmptiesAndFillsFromItsSources)
{
    sandbox.writeFile(
        "Tavodrive/Appdata/Users/testuser/TAVO/tavo.ini",
        "[User]\r\nUsername=testuser\r\nMyname=Test\r\nUserlevel=8\r\n[Activity]\r\nMyLastProject=" +
            kProject.toUtf8() + "\r\nMyLastTabStr=Ingekomen\r\n[Location]\r\nImportPath=" +
            QFile::encodeName(sandbox.tavodrive() + "/Tavoport") + "\r\n");
    const QString port = sandbox.tavodrive() + "/Tavoport";
    const QString b = write("Tavoport/b.pdf", 60);
    write("Tavoport/sub/a.pdf", 180);
    const QString c = write("Tavoport/C.pdf", 120);
    write("Ingekomen/" + kProject + "/1001b000001__aanvraag.pdf", 5);
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    auto* drop = form->findChild<QTreeWidget*>("ListViewDrop");
    auto* list = form->findChild<TImportList*>("ImportList");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(drop->headerItem()->text(0), "Import Files");
    EXPECT_EQ(drop->headerItem()->text(1), "Datum");

    // "Tavoport" lists every file below the Tavoport folder.
    form->findChild<QPushButton*>("BtnTavoPort")->click();
    ASSERT_EQ(drop->topLevelItemCount(), 3) << form->StatusText().toStdString();
    EXPECT_TRUE(form->StatusText().startsWith("Found 3 files in: ")) << form->StatusText().toStdString();
    EXPECT_EQ(QDateTime::fromString(drop->topLevelItem(0)->text(1), "yyyyMMdd HH:mm:ss").isValid(), true);
    if (const QString folder = qEnvironmentVariable("TAVO_SCREENSHOT_DIR"); !folder.isEmpty())
        form->grab().save(folder + "/import-list.png");

    // Three clicks on the date header: ascending, descending, ascending.
    auto order = [list] {
        QStringList captions;
        for (int i = 0; i < list->ListViewDrop()->topLevelItemCount(); ++i)
            captions << list->Caption(i);
        return captions;
    };
    for (const QStringList& expected :
         {QStringList{"a", "C", "b"}, QStringList{"b", "C", "a"}, QStringList{"a", "C", "b"}}) {
        emit drop->header()->sectionClicked(1);
        EXPECT_EQ(order(), expected);
        EXPECT_EQ(form->StatusText(), "gesorteerd op datumtijd (up)");
    }
    list->ListViewDropColumnClick(0, 50);
    EXPECT_EQ(order(), (QStringList{"a", "b", "C"}));
    list->ListViewDropColumnClick(0, 50);
    EXPECT_EQ(order(), (QStringList{"C", "b", "a"}));
    EXPECT_EQ(form->StatusText(), "gesorteerd op omschrijving (down)");
    list->ListViewDropColumnClick(0, 3); // at the left edge: the full path
    EXPECT_EQ(order(), (QStringList{"b", "C", "a"}));
    EXPECT_EQ(form->StatusText(), "gesorteerd op map (down)");

    // "Selectie legen": No keeps the files, the items leave the list.
    list->SetTicked(0, true);
    drop->clearSelection();
    drop->topLevelItem(1)->setSelected(true);
    ui.Clear();
    ui.AnswerMessage(mrNo);
    form->findChild<QAction*>("ActionEmptyDragDropListbox")->trigger();
    EXPECT_EQ(order(), QStringList{"a"});
    EXPECT_EQ(ui.MessageTexts().size(), 1);
    EXPECT_TRUE(QFile::exists(b) && QFile::exists(c));
    // Yes sends the ticked file to the trash; a selected one stays on disk.
    form->findChild<QPushButton*>("BtnTavoPort")->click();
    ASSERT_EQ(drop->topLevelItemCount(), 3);
    list->ActionDragdropListSortFilename();
    ASSERT_EQ(order(), (QStringList{"b", "C", "a"}));
    list->SetTicked(0, true);
    drop->clearSelection();
    drop->topLevelItem(1)->setSelected(true);
    ui.AnswerMessage(mrYes);
    form->findChild<QAction*>("ActionEmptyDragDropListbox")->trigger();
    EXPECT_EQ(order(), QStringList{"a"});
    EXPECT_FALSE(QFile::exists(b));
    EXPECT_TRUE(QFile::exists(sandbox.dataHome() + "/Trash/files/b.pdf"));
    EXPECT_TRUE(QFile::exists(c));

    // From a folder: the Tavoport items leave first.
    const QString elders = sandbox.writeFile("elders/x/brief.pdf", "brief");
    ui.AnswerFolder(sandbox.root() + "/elders");
    form->findChild<QAction*>("ActionTavoportImportFilesFromDir")->trigger();
    EXPECT_EQ(list->Files(), QStringList{sandbox.root() + "/elders/x/brief.pdf"});
    EXPECT_EQ(form->StatusText(), "Input from: " + sandbox.root() + "/elders");

    // Files since a moment: the older one is left out.
    const QString scans = sandbox.root() + "/scans";
    sandbox.writeFile("scans/oud.pdf", "oud");
    QTest::qWait(1100);
    const TDateTime moment = TDateTime::now();
    QTest::qWait(1100);
    sandbox.writeFile("scans/nieuw.pdf", "nieuw");
    list->DropFilesSince(scans, moment);
    EXPECT_EQ(list->Files().last(), scans + "/nieuw.pdf");
    EXPECT_EQ(list->Files().size(), 2);
    EXPECT_TRUE(form->StatusText().startsWith("1 Files geïmporteerd uit " + scans))
        << form->StatusText().toStdString();
    list->DropFilesSince(sandbox.root() + "/geen", TDateTime());
    EXPECT_EQ(form->StatusText(), "Geen nieuwe bestanden in " + sandbox.root() + "/geen");
    ui.Clear();
    ui.AnswerMessage(mrOk);
    form->findChild<QAction*>("DragDropImportFilesScansMobile")->trigger();
    EXPECT_EQ(ui.MessageTexts(),
              QStringList{"Om deze scanfunctie te kunnen gebruiken dient MyScan () gedefinieerd te zijn"});

    // A registered document copied to Tavoport under its name after "__";
    // the same name again is refused and not counted.
    auto* docs = form->findChild<QTreeWidget*>("ListViewOpen");
    ASSERT_EQ(docs->topLevelItemCount(), 1);
    docs->topLevelItem(0)->setSelected(true);
    form->findChild<QAction*>("DocsCopyToTavoPort")->trigger();
    EXPECT_TRUE(QFile::exists(port + "/aanvraag.pdf"));
    EXPECT_EQ(form->StatusText(), "Copied 1/1 to Tavoport");
    EXPECT_TRUE(list->Files().contains(port + "/aanvraag.pdf") ||
                list->Files().contains(QDir::toNativeSeparators(port + "/aanvraag.pdf")))
        << list->Files().join('|').toStdString();
    QFile own(port + "/aanvraag.pdf");
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("eigen");
    own.close();
    form->findChild<QAction*>("DocsCopyToTavoPort")->trigger();
    EXPECT_EQ(form->StatusText(), "Copied 0/1 to Tavoport");
    EXPECT_EQ(readAll(port + "/aanvraag.pdf"), "eigen");

    // "Import Browserpagina": the page in the address box downloaded into
    // the user's temporary page, which joins the list.
    if (const QString http = qEnvironmentVariable("TAVO_TEST_HTTP_URL"); !http.isEmpty()) {
        QFile page(qEnvironmentVariable("TAVO_TEST_HTTP_ROOT") + "/voorbeeld-import.html");
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("<html>voorbeeld</html>");
        page.close();
        form->BrowserPage().UrlBox()->setEditText(http + "voorbeeld-import.html");
        form->findChild<QAction*>("ActionTavoportImportPreview")->trigger();
        const QString temp = ProgramSettings().ThisUser.Get().tempHTML(TPaths(ProgramSettings()));
        EXPECT_TRUE(list->Files().contains(temp))
            << list->Files().join('|').toStdString() << " url " << form->BrowserPage().Url().toStdString()
            << " temp " << temp.toStdString();
        EXPECT_EQ(readAll(LocalPath(temp)), "<html>voorbeeld</html>");
    }

    // The archive template: refused, the failure names source and target.
    sandbox.writeFile("Tavodrive/Templates/tavo.zip", "PK");
    sandbox.writeFile("Tavodrive/Tavoport/tavo.zip", "oud");
    ui.AnswerMessage(mrNo);
    form->findChild<QAction*>("ImportInZip")->trigger();
    EXPECT_TRUE(form->StatusText().startsWith("Copy Zipfile (") &&
                form->StatusText().endsWith("tavo.zip) failed"))
        << form->StatusText().toStdString();
    EXPECT_EQ(readAll(port + "/tavo.zip"), "oud");
    EXPECT_TRUE(ui.Problems().isEmpty()) << ui.Problems().join('|').toStdString();
}

// "Export Files" copies only the files the record's list ticks (here the
// publication copy of a "p" record); the selection's files go to the
// clipboard as a file list and to the print selection, PDFs ticked.
// "Scans" and "Tekst" of "Import uit ...": the office's scans folder and the
// current project's text folder, as the settings stand when the entry is
// chosen.
TEST_F(DocumentListWindowTest, TheScansAndTextEntriesListTheFoldersOfTheSettingsAndTheProject)
{
    const QString text = write("Tekst/" + kProject + "/verslag.pdf", 5);
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    auto* list = form->findChild<TImportList*>("ImportList");
    ASSERT_NE(list, nullptr);
    // The list may hold a path on the office's drive letter.
    auto same = [](const QString& listed, const QString& file) {
        return QFileInfo(LocalPath(listed)).canonicalFilePath() == QFileInfo(file).canonicalFilePath();
    };

    const QString scan = sandbox.writeFile("kantoorscans/scan1.pdf", "scan");
    form->Settings().ThisSystem.Edit()->ScansRoot = sandbox.root() + "/kantoorscans";
    form->findChild<QAction*>("DragDropImportFilesScansAll")->trigger();
    ASSERT_EQ(list->Files().size(), 1) << form->StatusText().toStdString();
    EXPECT_TRUE(same(list->Files().first(), scan)) << list->Files().first().toStdString();
    EXPECT_TRUE(form->StatusText().startsWith("1 Files geïmporteerd uit " + sandbox.root() + "/kantoorscans"))
        << form->StatusText().toStdString();

    form->findChild<QAction*>("DragDropImportFilesText1h")->trigger();
    ASSERT_EQ(list->Files().size(), 2) << form->StatusText().toStdString();
    EXPECT_TRUE(same(list->Files().last(), text)) << list->Files().last().toStdString();
}

TEST_F(DocumentListWindowTest, ExportFilesTakesTheTickedFilesAndTheSelectionGoesToClipboardAndPrint)
{
    write("Ingekomen/" + kProject + "/1001b000001__aanvraag.docx", 5);
    write("Publ/" + kProject + "/1001b000001__aanvraag.PDF", 4);
    exec("UPDATE i_nrs SET docid = '{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}'");
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    ASSERT_EQ(form->RecordFileList().RecordFiles().size(), 2);

    form->findChild<QLineEdit*>("Edit1")->setText("#PRNR#\\#FILENAMENOID#");
    const QString out = sandbox.root() + "/uitvoer";
    QDir().mkpath(out);
    ui.AnswerSaveFile(out + "/copy_Ingekomen.sh").AnswerMessage(mrYes);
    form->findChild<QAction*>("ActionTavoDocExportFiles")->trigger();
    EXPECT_EQ(QDir(out + "/1001").entryList(QDir::Files), QStringList{"aanvraag.PDF"})
        << ui.MessageTexts().join('|').toStdString();

    QApplication::clipboard()->clear();
    form->findChild<QAction*>("ActionCopyFileLIstToClipboard")->trigger();
    const QMimeData* clip = QApplication::clipboard()->mimeData();
    ASSERT_NE(clip, nullptr);
    QStringList pasted;
    for (const QUrl& url : clip->urls())
        pasted << QFileInfo(url.toLocalFile()).fileName();
    pasted.sort();
    EXPECT_EQ(pasted, (QStringList{"1001b000001__aanvraag.PDF", "1001b000001__aanvraag.docx"}));
    EXPECT_EQ(form->StatusText(), "2 items in clipboard");

    form->findChild<QAction*>("ActionPrintSelection")->trigger();
    TFormPrintFile* print = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TFormPrintFile*>(w); p && p->isVisible())
            print = p;
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->windowTitle(), "Print Document selectie");
    ASSERT_EQ(print->CheckListBox1->count(), 2);
    for (int i = 0; i < 2; ++i) {
        const QListWidgetItem* item = print->CheckListBox1->item(i);
        EXPECT_EQ(item->checkState() == Qt::Checked, item->text().endsWith(".PDF"))
            << item->text().toStdString();
    }
    print->close();

    // The QR code of a document carries its web link.
    form->findChild<QAction*>("ActionQRdoc")->trigger();
    EXPECT_TRUE(form->StatusText().startsWith("QRcode link to:")) << form->StatusText().toStdString();
    TFormQR* qr = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* q = qobject_cast<TFormQR*>(w); q && q->isVisible())
            qr = q;
    ASSERT_NE(qr, nullptr);
    EXPECT_EQ(qr->windowTitle(), "1001-Vergunning");
    EXPECT_EQ("QRcode link to:" + qr->MemoData->toPlainText(), form->StatusText());
    qr->close();
}

// The expert page's tools: "Init Periodes" fills each period once however
// often it runs and refuses a year that is no number; "TestDeleteFiles"
// asks before anything goes to the trash; the company settings file loads
// into Memo1; "Update Grid" reports its time; the support pages are off
// without an address; a missing Dropbox is said in the status line.
TEST_F(DocumentListWindowTest, ExpertToolsFillPeriodsOnceAndAskBeforeDeleting)
{
    const QString doc = write("Ingekomen/" + kProject + "/1001b000001__aanvraag.pdf", 5);
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    auto periods = [this] {
        QSqlQuery q(db());
        return q.exec("SELECT COUNT(*), MAX(periode) FROM periode") && q.next()
                   ? q.value(0).toString() + "/" + q.value(1).toString()
                   : QString();
    };
    form->EnsureExpertTab();
    auto* init = form->findChild<QPushButton*>("BtnInitPeriodes");
    ASSERT_NE(init, nullptr);
    for (int run = 0; run < 2; ++run) {
        ui.AnswerInput("2010").AnswerInput("2011");
        init->click();
        EXPECT_EQ(periods(), "24/201112") << run;
    }
    EXPECT_EQ(form->StatusText(), "0 perioden toegevoegd (2010-2011)");
    ui.AnswerInput("2012").AnswerInput("twintig").AnswerMessage(mrOk);
    init->click();
    EXPECT_EQ(periods(), "24/201112");
    EXPECT_TRUE(ui.MessageTexts().last().contains("twintig")) << ui.MessageTexts().last().toStdString();

    ui.Clear();
    ui.AnswerMessage(mrNo);
    form->findChild<QAction*>("TestDeleteFiles")->trigger();
    ASSERT_EQ(ui.MessageTexts().size(), 1);
    EXPECT_TRUE(ui.MessageTexts().first().startsWith("1 bestanden naar de prullenbak?"));
    EXPECT_TRUE(QFile::exists(doc));
    ui.AnswerMessage(mrYes);
    form->findChild<QAction*>("TestDeleteFiles")->trigger();
    EXPECT_FALSE(QFile::exists(doc));
    EXPECT_TRUE(QFile::exists(sandbox.dataHome() + "/Trash/files/1001b000001__aanvraag.pdf"));

    // the settings file is shown with its stored passwords masked
    {
        QFile company(LocalPath(GetVekAllUserAppIni()));
        ASSERT_TRUE(company.open(QIODevice::Append));
        company.write("\r\n[FTP]\r\nFTPpassword=geheim123\r\n");
    }
    auto* ini = form->findChild<QComboBox*>("CmbBoxSelectIniToLoad");
    ini->setCurrentIndex(ini->findText("ThisCompany"));
    emit ini->activated(ini->currentIndex());
    const QString shownIni = form->findChild<QPlainTextEdit*>("Memo1")->toPlainText();
    EXPECT_TRUE(shownIni.contains("CompanyName=Test")) << form->StatusText().toStdString();
    EXPECT_TRUE(shownIni.contains("FTPpassword=********")) << shownIni.toStdString();
    EXPECT_FALSE(shownIni.contains("geheim123"));

    ui.Clear();
    form->findChild<QPushButton*>("BtnAllInOneTell")->click();
    ASSERT_FALSE(ui.MessageTexts().isEmpty());
    EXPECT_TRUE(ui.MessageTexts().last().startsWith("Now connected to server "))
        << ui.MessageTexts().join('|').toStdString();
    EXPECT_TRUE(form->Datamodule()->QueryTavo.Active());

    // The test tools: the filter fields told, a date's day number, a count-down
    // that leaves the window alive.
    form->findChild<QPushButton*>("BtnTellFields")->click();
    EXPECT_TRUE(form->findChild<QPlainTextEdit*>("Memo1")->toPlainText().contains(
        "QueryFilterfields: aantal velden="));
    auto* picker = form->findChild<QDateEdit*>("DateTimePicker1");
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->calendarWidget()->verticalHeaderFormat(), QCalendarWidget::ISOWeekNumbers);
    picker->setDate(QDate(2024, 12, 30));
    EXPECT_EQ(form->StatusText(),
              "Date:45656 (" + DateToStr(TDateTime::fromQDate(QDate(2024, 12, 30))) + ")");
    auto* tools = form->findChild<TToolCommands*>();
    ASSERT_NE(tools, nullptr);
    tools->CountDownSeconds = 1;
    if (auto* pages = form->findChild<QTabWidget*>("PageControlMain")) {
        for (int i = 0; i < pages->count(); ++i)
            if (pages->tabText(i) == "Expert")
                pages->setCurrentIndex(i);
        tavotest::saveScreenshot(*form, "expert-test-tools");
    }
    form->findChild<QPushButton*>("BtnCountDown")->click();
    EXPECT_EQ(form->StatusText(), "Aftellen: 1.00");
    QTRY_VERIFY_WITH_TIMEOUT(form->StatusText().startsWith("Klaar Aftellen: "), 4000);

    form->findChild<QAction*>("ActionRefreshDBGrid")->trigger();
    EXPECT_TRUE(form->StatusText().startsWith("Grid bijgewerkt in :")) << form->StatusText().toStdString();
    for (const char* name : {"ActionDisplayQuickSupport", "ActionFeedback", "ActionVideo"})
        EXPECT_FALSE(form->findChild<QAction*>(name)->isEnabled()) << name;
    form->findChild<QAction*>("ActionMyDropBox")->trigger();
    EXPECT_EQ(form->StatusText(), "No Dropbox found");

    // The project choice shows the current projects' overview when the
    // user has none of his own.
    sandbox.writeFile("Tavodrive/Index/indexcurrent.html", "<html>actueel</html>");
    form->findChild<QToolButton*>("Button2")->click();
    EXPECT_TRUE(form->StatusText().contains("indexcurrent.html")) << form->StatusText().toStdString();

    // A folder's pictures as a gallery, oldest first; other files left out.
    sandbox.writeFile("Tavodrive/Templates/www/#TAVOmediagallery.html",
                      "<title>#TITLETEXT#</title>#HTMLIMAGELIST#");
    write("Foto/nieuw.JPG", 5);
    write("Foto/oud.png", 50);
    write("Foto/notitie.txt", 1);
    form->Panels().ListViewPicturesShow(sandbox.tavodrive() + "/Foto");
    const QString gallery = form->findChild<QPlainTextEdit*>("Memo1")->toPlainText();
    EXPECT_TRUE(gallery.contains("(2 items)")) << gallery.toStdString();
    EXPECT_LT(gallery.indexOf("oud.png"), gallery.indexOf("nieuw.JPG"));
    EXPECT_FALSE(gallery.contains("notitie"));
    EXPECT_TRUE(form->StatusText().startsWith("Browse: file://")) << form->StatusText().toStdString();
    if (const QString folder = qEnvironmentVariable("TAVO_SCREENSHOT_DIR"); !folder.isEmpty()) {
        form->findChild<QAction*>("ActionExpert")->trigger();
        auto* pages = form->findChild<QTabWidget*>("PageControlMain");
        pages->setCurrentWidget(form->findChild<QWidget*>("TabSheetExpert"));
        form->findChild<QPushButton*>("BtnShowVars")->click();
        form->resize(1280, 800);
        QApplication::processEvents();
        form->grab().save(folder + "/expert-tools.png");
    }
    EXPECT_TRUE(ui.Problems().isEmpty()) << ui.Problems().join('|').toStdString();
}

// A folder dropped on the import list brings every file below it; the bulk
// import files each selected item, and one that cannot be filed stays on the
// list with its reason while the walk goes on.
TEST_F(DocumentListWindowTest, ABulkImportKeepsWhatFailsAndTheFiledDocumentsExportByScript)
{
    for (const char* name :
         {"stapel/O'Brien.pdf", "stapel/sub/kosten $5.pdf", "stapel/`date`.pdf", "stapel/d.pdf"})
        sandbox.writeFile(QStringLiteral("Tavoport/") + name, name);
    const QString folder = sandbox.root() + "/Tavoport/stapel";
    // A file of the first document to be filed whose name is no UTF-8: the
    // script cannot name it.
    const QString prefix = "1001i000002__";
    const QString incoming = sandbox.tavodrive() + "/Ingekomen/" + kProject;
    ASSERT_TRUE(QDir().mkpath(incoming));
    {
        QFile raw;
        const QByteArray rawName = QFile::encodeName(incoming + "/" + prefix) + "caf\xE9.pdf";
        ASSERT_TRUE(raw.open(std::fopen(rawName.constData(), "w"), QIODevice::WriteOnly,
                             QFileDevice::AutoCloseHandle));
        raw.write("x");
    }
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();

    auto* drop = form->findChild<QWidget*>("PanelDragDrop")->findChild<QTreeWidget*>("ListViewDrop");
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(folder)});
    // Delivered as Qt delivers a drag from the desktop: enter, then drop.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(drop->viewport(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent event(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(drop->viewport(), &event);
    ASSERT_EQ(drop->topLevelItemCount(), 4);
    QStringList captions;
    for (int i = 0; i < drop->topLevelItemCount(); ++i)
        captions << drop->topLevelItem(i)->text(0);
    EXPECT_EQ(captions, QStringList({"`date`.pdf", "d.pdf", "O'Brien.pdf", "kosten $5.pdf"}));

    // The bulk import waits for the decomposition dialog closed with OK.
    auto* bulk = form->findChild<QAction*>("ActionImportBulkSelectie");
    EXPECT_FALSE(bulk->isEnabled());
    drop->selectAll();
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    form->findChild<QAction*>("MenuFileDecompose")->trigger();
    ASSERT_TRUE(bulk->isEnabled());

    QFile::remove(folder + "/d.pdf"); // gone before its turn: cannot be filed
    drop->selectAll();
    bulk->trigger();
    QApplication::processEvents();
    ASSERT_EQ(drop->topLevelItemCount(), 1);
    EXPECT_EQ(drop->topLevelItem(0)->text(0), "d.pdf");
    EXPECT_TRUE(drop->topLevelItem(0)->toolTip(0).contains("mislukt"))
        << drop->topLevelItem(0)->toolTip(0).toStdString();
    EXPECT_TRUE(drop->topLevelItem(0)->isSelected());
    EXPECT_FALSE(ui.MessageTexts().filter("Niet geïmporteerd").isEmpty())
        << ui.MessageTexts().join('|').toStdString();
    EXPECT_EQ(form->findChild<QPushButton*>("BitBtnCreateDragDrop")->text(), "Import");

    QSqlQuery q(db());
    ASSERT_TRUE(q.exec("SELECT betr FROM i_nrs WHERE nummer <> '000001' ORDER BY nummer"));
    QStringList subjects;
    while (q.next())
        subjects << q.value(0).toString();
    EXPECT_EQ(subjects.size(), 3) << subjects.join('|').toStdString();
    QDir filed(sandbox.tavodrive() + "/Ingekomen/" + kProject);
    QStringList filedNames = filed.entryList({"1001i*"}, QDir::Files, QDir::Name);
    filedNames.removeIf(
        [](const QString& name) { return name.contains(QChar(QChar::ReplacementCharacter)); });
    EXPECT_EQ(filedNames.size(), 3) << filed.entryList().join('|').toStdString();

    // "Export All Files": the script into a folder of the user's choice and,
    // when the user agrees, the files below it; the script run by sh in a
    // scratch folder copies them too, every name staying data. The file the
    // script cannot name is left out, and the memo and the status line say so.
    auto* formula = form->findChild<QLineEdit*>("Edit1");
    ASSERT_NE(formula, nullptr);
    auto* exportAll = form->findChild<QAction*>("ActionTavoDocExportFilesAll");
    exportAll->trigger();
    EXPECT_EQ(formula->text(), ".\\#PRNR#\\#AAN#\\#THEMA#\\#DATUM##FILENAMENOID#");
    formula->setText("#PRNR#\\#FILENAMENOID#");
    const QString out = sandbox.root() + "/uitvoer";
    QDir().mkpath(out);
    ui.AnswerSaveFile(out + "/copy_Ingekomen.sh");
    ui.AnswerMessage(mrYes);
    exportAll->trigger();
    const QString memo = form->findChild<QPlainTextEdit*>("Memo1")->toPlainText();
    EXPECT_TRUE(memo.contains("\nNiet in het script opgenomen:\n") && memo.contains(prefix + "caf"))
        << memo.toStdString();
    EXPECT_TRUE(form->StatusText().contains("Niet in het script opgenomen: ") &&
                form->StatusText().contains(prefix + "caf"))
        << form->StatusText().toStdString();
    QStringList exported;
    for (const QString& name : filedNames)
        exported << name.mid(name.indexOf("__") + 2);
    exported.sort();
    EXPECT_EQ(QDir(out + "/1001").entryList(QDir::Files, QDir::Name), exported)
        << ui.MessageTexts().join('|').toStdString() << form->StatusText().toStdString();
    EXPECT_TRUE(exported.join("").contains("'") && exported.join("").contains("$") &&
                exported.join("").contains("`"))
        << exported.join('|').toStdString();
    const QString scratch = sandbox.root() + "/kladmap";
    QDir().mkpath(scratch);
    QProcess sh;
    sh.setWorkingDirectory(scratch);
    sh.start("sh", {out + "/copy_Ingekomen.sh"});
    ASSERT_TRUE(sh.waitForFinished(10000));
    EXPECT_EQ(sh.exitCode(), 0) << sh.readAllStandardError().toStdString();
    EXPECT_EQ(QDir(scratch + "/1001").entryList(QDir::Files, QDir::Name), exported);
    EXPECT_EQ(QDir(scratch).entryList(QDir::Files).size(), 0);

    // "Maak Submap" makes a plain sub-folder of the incoming folder and
    // refuses an empty name, a separator and "..".
    auto* dirs = form->findChild<QComboBox*>("ComboBoxDirs");
    auto* sub = form->findChild<QAction*>("ActionFoldersCreateSub");
    for (const QString& bad :
         {QString(), QStringLiteral("../buiten"), QStringLiteral("a/b"), QStringLiteral("a\\b")}) {
        const qsizetype before = ui.MessageTexts().size();
        dirs->setEditText(bad);
        sub->trigger();
        EXPECT_EQ(ui.MessageTexts().size(), before + 1) << bad.toStdString();
    }
    EXPECT_FALSE(QDir(sandbox.tavodrive() + "/Ingekomen/buiten").exists());
    dirs->setEditText("Foto");
    sub->trigger();
    EXPECT_TRUE(filed.exists("Foto")) << form->StatusText().toStdString();
    EXPECT_EQ(dirs->itemText(0), "");
    EXPECT_GE(dirs->findText("Foto"), 1);
}

} // namespace
