// The main window over a real database and a sandboxed Tavodrive: creation
// with the user's settings, the first showing on the last project and
// stream, the configuration checks, and closing (what is saved, what is
// asked, and what a run without database leaves alone).

#include "mainwindow/documentnames.h"
#include "mainwindow/formpindex_ui.h"
#include "mainwindow/sidebar_ui.h"

#include "communication/auxdialogs_ui.h"
#include "webportal/linkroutines.h"
#include "webportal/linktreedocument.h"

#include "database/callbacks.h"
#include "database/chart_ui.h"
#include "database/datamoduletavo.h"
#include "database/fieldsearch_ui.h"
#include "database/gridpage_ui.h"
#include "database/printreport_ui.h"
#include "database/projectselection_ui.h"
#include "database/recordpanel_ui.h"
#include "database/reports_ui.h"
#include "database/schema.h"
#include "database/sleepwatcher.h"
#include "database/streamquery.h"
#include "database/streams.h"
#include "database/textsearch.h"
#include "foundation/shell.h"
#include "mainwindow/statusline.h"
#include "settings/globals.h"
#include "settings/pagesdlg_ui.h"
#include "settings/pathgetters.h"
#include "settings/programlog.h"
#include "settings/tavocontact.h"
#include "settings/webtemplates.h"

#include "foundation/datasetdialogs_ui.h"
#include "foundation/dbgrid_ui.h"
#include "foundation/pathtemplates.h"
#include "foundation/tcrypt.h"
#include "foundation/userlog.h"
#include "foundation/vekcombobox_ui.h"
#include "mainwindow/formpindexfixture.h"
#include "mainwindow/networksettings.h"
#include "mainwindow/programstate.h"
#include "platform/dataset.h"
#include "platform/hooks.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"
#include "support/filewrites.h"
#include "support/freshsettings.h"
#include "support/keys.h"
#include "support/sandbox.h"
#include "support/testservers.h"
#include "support/webclick.h"

#include <QAbstractBarSeries>
#include <QAction>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCalendarWidget>
#include <QChart>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTcpServer>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

using namespace tavo;

namespace {

using tavotest::FormPIndexTest;
using tavotest::kProject1;
using tavotest::kProject2;
using tavotest::saveScreenshot;

// The whole road: the window opens on the user's last project and stream
// with the grid filled from the database; switching project and stream and
// closing saves them; the next start opens on that project and stream.
TEST_F(FormPIndexTest, OpensOnTheLastProjectAndStreamAndReopensWhereTheUserLeft)
{
    auto form = openWindow();
    EXPECT_EQ(ProgramSettings().Switches.EnvironmentFlags, 0) << ui.MessageTexts().join('|').toStdString();
    EXPECT_TRUE(form->FirstShowDone());
    // The web engine waits until the browser is first shown.
    EXPECT_FALSE(form->BrowserPage().View()->EngineStarted());
    EXPECT_FALSE(form->Preview().View()->EngineStarted());
    EXPECT_EQ(form->findChild<TVekComboboxList*>("ComboBoxListPrnr")->currentText(), kProject1);
    EXPECT_EQ(form->findChild<QLabel*>("LabelMenu")->text(), "Ingekomen");
    EXPECT_EQ(gridColumn("nummer"), (QStringList{"000001", "000002"}));
    EXPECT_EQ(form->findChild<TVekComboboxList*>("ComboBoxListPrnr")->AllItems(),
              (QStringList{kProject1, kProject2}));
    form->RecordPanelWidget()->EnsureEditors();
    EXPECT_EQ(form->findChild<QComboBox*>("ComboBoxDBState")->count(), 13);
    EXPECT_EQ(form->findChild<QComboBox*>("ComboBoxDBState")->itemText(12), "Z slapend...");
    EXPECT_TRUE(form->windowTitle().contains(kProject1)) << form->windowTitle().toStdString();
    EXPECT_TRUE(form->findChild<QPlainTextEdit*>("MemoLog")->toPlainText().startsWith("TAVOlogging:=true"));
    EXPECT_TRUE(form->TimerPuls.isActive());
    EXPECT_TRUE(form->TimerPrnrChange->isActive());
    EXPECT_FALSE(form->TimerMijn.isActive());
    EXPECT_EQ(form->TimerMijn.interval(), 60000);
    EXPECT_EQ(DatasetFormatSettings().decimalSeparator, QChar(','));
    saveScreenshot(*form, "formpindex-first-showing");

    form->ProjectSelectedOK(kProject2);
    form->Streams()->ActionUit();
    EXPECT_EQ(form->findChild<QLabel*>("LabelMenu")->text(), "Uitgegaan");
    EXPECT_EQ(gridColumn("aan"), QStringList{"Havenbedrijf"});
    closeWindow(form);
    EXPECT_TRUE(userLog().contains(kTavoEndLine)) << userLog().toStdString();
    EXPECT_TRUE(readFile(roamingIni()).contains("MyLastProject=" + kProject2))
        << readFile(roamingIni()).toStdString();
    EXPECT_TRUE(readFile(serverIni()).contains("MyLastTabStr=Uitgegaan"));

    tavotest::FreshProgramSettings();
    form = openWindow();
    EXPECT_EQ(form->findChild<TVekComboboxList*>("ComboBoxListPrnr")->currentText(), kProject2);
    EXPECT_EQ(form->findChild<QLabel*>("LabelMenu")->text(), "Uitgegaan");
    EXPECT_EQ(gridColumn("aan"), QStringList{"Havenbedrijf"});
    EXPECT_TRUE(ui.Prompts().isEmpty()) << ui.MessageTexts().join('|').toStdString();
}

using tavotest::FileWrites;

// Closing right after the start writes the user's settings file once in the
// roaming folder and once on the Tavodrive (the routines that save it at
// closing share one batch of writes), and both copies end the same.
TEST_F(FormPIndexTest, ClosingWritesEachSettingsFileOnce)
{
    auto form = openWindow();
    FileWrites writes;
    writes.watch(QFileInfo(roamingIni()).absolutePath());
    writes.watch(QFileInfo(serverIni()).absolutePath());
    closeWindow(form);
    const QStringList first = writes.take();
    EXPECT_EQ(first.count("tavo.ini"), 2) << first.join(' ').toStdString();
    EXPECT_TRUE(readFile(roamingIni()).contains("MyLastProject=" + kProject1));
    EXPECT_EQ(readFile(roamingIni()), readFile(serverIni()));
    EXPECT_TRUE(readFile(roamingIni()).contains("LeaveTime="));
}

// The program ends without taking its windows apart (main): all the window
// saves is saved by its close; taking it apart afterwards writes nothing.
TEST_F(FormPIndexTest, ClosingSavesAllAndTheWindowsEndWritesNothing)
{
    auto form = openWindow();
    FileWrites writes;
    for (const QString& file : {roamingIni(), serverIni(), LocalPath(GetVekUserAppIni())})
        writes.watch(QFileInfo(file).absolutePath());
    form->ProjectSelectedOK(kProject2);
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(writes.take().contains("tavo.ini"));
    EXPECT_TRUE(readFile(roamingIni()).contains("MyLastProject=" + kProject2));
    const QString saved = readFile(roamingIni());
    form.reset();
    module.reset();
    EXPECT_EQ(writes.take(), QStringList());
    EXPECT_EQ(readFile(roamingIni()), saved);
}

// A database that cannot be reached: the environment flag is set for the
// start-up to stop on, and closing writes no settings (a run without the
// database must not overwrite good settings), tells a support user so, and
// still ends the log.
TEST_F(FormPIndexTest, UnreachableDatabaseSavesNoSettings)
{
    QTcpServer closed; // a port that is certainly not a database
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString port = QString::number(closed.serverPort());
    closed.close();
    writeNetworkSettings(port);

    auto form = openWindow();
    EXPECT_TRUE(ProgramSettings().Switches.EnvironmentFlags & EnvironmentDatabaseNotConnected);
    EXPECT_FALSE(module->QueryTavo.Active());
    const QString before = readFile(roamingIni());
    ASSERT_FALSE(before.isEmpty());

    const QString serverBefore = readFile(serverIni());
    form->ProjectSelectedOK(kProject2);
    ui.Clear();
    closeWindow(form);
    // Only the window placement, which closing always writes, may change.
    EXPECT_TRUE(readFile(roamingIni()).contains("MyLastProject=" + kProject1));
    EXPECT_EQ(readFile(serverIni()), serverBefore);
    EXPECT_TRUE(ui.MessageTexts().contains(QString::fromUtf8(kSettingsNotSavedText)))
        << ui.MessageTexts().join('|').toStdString();
    EXPECT_TRUE(userLog().contains(kTavoEndLine));
}

// A downloaded settings package (it holds the passwords) where the program
// keeps it; its local path, or empty when it could not be written.
static QString writeSettingsPackage()
{
    const QString package = LocalPath(AllInOneIxiFile());
    QDir().mkpath(QFileInfo(package).absolutePath());
    QFile f(package);
    if (!f.open(QIODevice::WriteOnly) || f.write("[Link]\r\nPassword=geheim\r\n") < 0)
        return {};
    return package;
}

// A run on a downloaded settings package: closing removes the package (it
// holds the passwords) and writes none of the run's user settings, which
// came from the package; the session and the layout are still kept.
TEST_F(FormPIndexTest, ClosingARunOnASettingsPackageRemovesItAndKeepsTheUsersSettings)
{
    auto form = openWindow();
    const QString package = writeSettingsPackage();
    ASSERT_FALSE(package.isEmpty());
    ProgramSettings().Files.SettingsPackageRead = true; // as ReadDecryptedSettings marks it
    ProgramSettings().ThisUser.Edit()->Myname = "Uit het pakket";
    form->ProjectSelectedOK(kProject2);
    closeWindow(form);
    EXPECT_FALSE(QFile::exists(package));
    for (const QString& file : {roamingIni(), serverIni()}) {
        const QString text = readFile(file);
        EXPECT_TRUE(text.contains("Myname=Test")) << text.toStdString();
        EXPECT_FALSE(text.contains("Uit het pakket")) << text.toStdString();
        EXPECT_TRUE(text.contains("MyLastProject=" + kProject2)) << "the session is kept";
    }
    EXPECT_TRUE(userLog().contains(kTavoEndLine));
}

// A package only lying there (the user declined it, it could not be read,
// another run left it) is removed, and the run's own settings are written.
TEST_F(FormPIndexTest, ClosingWithAnUnreadSettingsPackageRemovesItAndWritesTheUsersSettings)
{
    auto form = openWindow();
    const QString package = writeSettingsPackage();
    ASSERT_FALSE(package.isEmpty());
    ASSERT_FALSE(ProgramSettings().Files.SettingsPackageRead);
    ProgramSettings().ThisUser.Edit()->Myname = "Eigen wijziging";
    closeWindow(form);
    EXPECT_FALSE(QFile::exists(package));
    for (const QString& file : {roamingIni(), serverIni()}) {
        const QString text = readFile(file);
        EXPECT_TRUE(text.contains("Myname=Eigen wijziging")) << text.toStdString();
    }
}

// A pending record edit is posted without a question when the Tavodrive
// and the database are there; with the Tavodrive gone the edit stays and
// the question names it, and declining keeps the window open (the layout
// is written either way).
TEST_F(FormPIndexTest, CloseQueryPostsAPendingEditOrAsks)
{
    auto form = openWindow();
    Dataset& ds = module->QueryTavo;
    ASSERT_TRUE(ds.Active());
    ASSERT_TRUE(ds.Edit());
    ds.FieldByName("betr")->SetAsString("Vergunning verleend");
    EXPECT_TRUE(form->FormCloseQuery());
    EXPECT_EQ(ds.State(), DatasetState::Browse);
    EXPECT_TRUE(ui.Prompts().isEmpty());
    QSqlQuery q(db());
    ASSERT_TRUE(q.exec("SELECT betr FROM i_nrs WHERE nummer = '000001'") && q.next());
    EXPECT_EQ(q.value(0).toString(), "Vergunning verleend");

    ASSERT_TRUE(ds.Edit());
    ds.FieldByName("betr")->SetAsString("Niet opgeslagen");
    QFile::remove(roamingIni());
    ASSERT_TRUE(QDir(sandbox.tavodrive()).removeRecursively()); // the Tavodrive is gone
    ui.AnswerMessage(mrCancel);
    EXPECT_FALSE(form->FormCloseQuery());
    ASSERT_EQ(ui.MessageTexts().size(), 1);
    EXPECT_EQ(ui.MessageTexts().first(), "TAVO afsluiten?\r\nDatabase wordt gewijzigd");
    EXPECT_EQ(ds.State(), DatasetState::Edit);
    EXPECT_TRUE(QFile::exists(roamingIni())); // the layout, written anyway
    ds.Cancel();
}

// Neither Tavodrive nor database reachable: the question is the storage
// one and closing saves nothing, not even the end line.
TEST_F(FormPIndexTest, StorageUnreachableClosesWithoutSaving)
{
    auto form = openWindow();
    const QString before = readFile(serverIni());
    form->StorageUnreachable = true;
    ui.AnswerMessage(mrOk);
    EXPECT_TRUE(form->close());
    EXPECT_EQ(ui.MessageTexts(),
              QStringList{"TAVO afsluiten?Tavodrive en Databaseserver zijn niet bereikbaar voor opslag"});
    EXPECT_EQ(readFile(serverIni()), before);
    EXPECT_FALSE(userLog().contains(kTavoEndLine));
}

// The configuration check lists unusable paths newest first under its
// heading; the template check lists the missing files with their grade.
TEST_F(FormPIndexTest, ConfigurationAndTemplateChecks)
{
    auto form = openWindow();
    ProgramSettings().ThisSystem.Edit()->HttpWWWroot = "http://%WEBSERVER%"; // "RootHttp", position 7
    ProgramSettings().ThisSystem.Edit()->ScansRoot = "%NIETGEZET%\\Scans";   // "\Scans", position 6
    EXPECT_EQ(form->CheckGetfunctionsOK(),
              "Niet gevonden directorys:\r\nRootHttpPrnr(8);RootHttp(7);\\Scans(6);");
    ui.Clear();
    EXPECT_FALSE(form->ConfigurationCheck());

    ProgramSettings().ThisUser.Edit()->MyLastProject.clear();
    EXPECT_EQ(form->CheckGetfunctionsOK(), "");

    writeDrive("Templates/www/#tavotable.html", "<html/>");
    const QString text = form->CheckFilesNeededOK();
    EXPECT_TRUE(text.contains("#BS4index0.html) niet gevondenCorrigeer en start programma opnieuw"));
    EXPECT_TRUE(text.contains("#indexnavbar.html) niet gevondenter info"));
    EXPECT_TRUE(text.contains("panorama.jpg) niet gevondenafhankelijk van configuratie"));
    EXPECT_FALSE(text.contains("#tavotable.html)"));
    EXPECT_FALSE(text.contains("netwtavo.ini"));
}

// ---- the project box, the dataset handlers and the sleep watcher ----

// Typing a number into the project box narrows it; when one project is left
// the window opens it: the box, the caption, the search label and the user's
// last project follow, and the grid shows that project's rows of the
// current stream. The module reports into the window's status line.
TEST_F(FormPIndexTest, TheNotesAreSavedAtClosing)
{
    auto form = openWindow();
    auto* notes = form->findChild<QAction*>("ActionNotes");
    ASSERT_TRUE(notes);
    notes->trigger();
    auto* editor = form->findChild<QTextEdit*>("RichEdit1");
    ASSERT_TRUE(editor);
    editor->setPlainText("Bellen met de aannemer");
    EXPECT_TRUE(form->close());
    const QString file = LocalPath(GetVekUserAppDataPath("Tavo") + "todo.rtf");
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << file.toStdString();
    EXPECT_TRUE(saved.readAll().contains("Bellen met de aannemer"));
}

TEST_F(FormPIndexTest, ContactPaneFollowsTheProjectAndSearches)
{
    exec("INSERT INTO adres (naam1, naam2, projekt) VALUES ('Aannemer Linde', 'Jan', '1001'), "
         "('Havenbedrijf', 'Mira', '1002'), ('Constructeur', 'Joost', '1001,1002')");
    auto form = openWindow();
    auto* grid = form->findChild<TDBGrid*>("DBGridContacts");
    ASSERT_TRUE(grid);
    const auto names = [grid] {
        QStringList out;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            out << grid->model()->index(r, 0).data().toString();
        return out;
    };
    EXPECT_EQ(names(), QStringList({"Aannemer Linde", "Constructeur"}));
    QLineEdit* edit = focusProjectBox(*form);
    edit->clear();
    tavotest::keyClicks(edit, "1002");
    EXPECT_EQ(names(), QStringList({"Constructeur", "Havenbedrijf"}));
    form->findChild<QLineEdit*>("Editznaam1")->setText("haven");
    EXPECT_EQ(names(), QStringList({"Havenbedrijf"}));
    saveScreenshot(*form, "formpindex-contacts");
}

TEST_F(FormPIndexTest, TypingInTheProjectBoxOpensTheProjectWhenOneIsLeft)
{
    // The second project has a collection: opening the project reads it.
    TLinkTreeDocument collection(TLinkTree::Kind::Collection);
    collection.tree.addChild(nullptr, TNodeData("Tekeningen", "", "tekeningen", ""));
    ASSERT_TRUE(collection.SaveAs(sandbox.tavodrive() + "/Tekst/" + kProject2 + "/project.dat"));
    writeDrive("Publ/" + kProject2 + "/.htpasswd", "jan@firm.nl:hashjan\n");
    auto form = openWindow();
    // Project 1001 has no collection: an empty one of its own.
    EXPECT_TRUE(form->Portal().CollectionFileName().endsWith(kProject1 + "\\project.dat"));
    EXPECT_TRUE(form->Portal().Collection().tree.isEmpty());
    ASSERT_EQ(gridColumn("prnr"), (QStringList{"1001", "1001"}));
    ASSERT_EQ(module->Services(), static_cast<MainWindowServices*>(&form->Status()));

    // The window's current project tells each new number once, however
    // often the opening sets it.
    QStringList numbers;
    QObject::connect(&form->CurrentProject(), &TCurrentProject::prnrChanged,
                     [&numbers](const QString& prnr) { numbers << prnr; });

    QLineEdit* edit = focusProjectBox(*form);
    edit->clear();
    tavotest::keyClicks(edit, "100");
    // Both projects hold "100": nothing is opened yet.
    EXPECT_EQ(form->findChild<TVekComboboxList*>("ComboBoxListPrnr")->VisibleItems(),
              (QStringList{kProject1, kProject2}));
    EXPECT_EQ(ProgramSettings().ThisUser.Get().MyLastProject, kProject1);
    EXPECT_TRUE(numbers.isEmpty());
    EXPECT_EQ(gridColumn("prnr"), (QStringList{"1001", "1001"}));

    tavotest::keyClicks(edit, "2");
    EXPECT_EQ(form->findChild<TVekComboboxList*>("ComboBoxListPrnr")->currentText(), kProject2);
    EXPECT_EQ(ProgramSettings().ThisUser.Get().MyLastProject, kProject2);
    EXPECT_EQ(TPaths(ProgramSettings()).GetCurrentPrnr(), "1002");
    EXPECT_EQ(numbers, QStringList{"1002"});
    EXPECT_EQ(form->CurrentProject().Prnr(), "1002");
    EXPECT_EQ(form->findChild<QLabel*>("LabelMenu")->text(), "Ingekomen");
    EXPECT_EQ(form->CurrentProject().Stream(), "Ingekomen");
    EXPECT_EQ(form->windowTitle(), "Tavo : " + kProject2);
    EXPECT_EQ(form->Panels().LabelZoek(), kProject2);
    EXPECT_EQ(gridColumn("aan"), QStringList{"Kadaster"});
    EXPECT_EQ(form->findChild<tavo::TGridPage*>("GridPage")->DBGrid1->model()->rowCount(), 1);
    // The first row after the fetch reads the project's folders; the status
    // line ends with the storage location that holds the project's stream.
    EXPECT_GT(form->RecordFileList().TreeviewFilesCount(), 0);
    EXPECT_EQ(form->StatusText(), "Actuele bestandslocatie: K:\\Ingekomen\\" + kProject2);
    EXPECT_TRUE(form->Portal().CollectionFileName().endsWith(kProject2 + "\\project.dat"))
        << form->Portal().CollectionFileName().toStdString();
    EXPECT_EQ(form->Portal().Collection().tree.totalCount(), 1);
    EXPECT_TRUE(form->Portal().WebIndex().tree.isEmpty()) << "the project has no web index";
    EXPECT_EQ(ProjectPasswordList(), QStringList({"jan@firm.nl:hashjan"}));
    // The handlers log into the expert page's log memo.
    EXPECT_NE(module->Handlers(), nullptr);
    module->MainFormLoginfo("logregel van de module");
    EXPECT_TRUE(
        form->findChild<QPlainTextEdit*>("MemoLog")->toPlainText().contains(":logregel van de module"));
    EXPECT_TRUE(ui.Problems().isEmpty()) << ui.Problems().join('\n').toStdString();
    saveScreenshot(*form, "formpindex-project-opened");

    // The module leaves the window alone once the window is gone.
    form.reset();
    EXPECT_EQ(module->Services(), nullptr);
    EXPECT_EQ(module->Handlers(), nullptr);
    module->MainFormLoginfo("na het venster");
}

// Leaving the project box empty puts the last project back, says so, and
// changes nothing else.
TEST_F(FormPIndexTest, LeavingTheProjectBoxEmptyPutsTheLastProjectBack)
{
    auto form = openWindow();
    ui.Clear();
    QLineEdit* edit = focusProjectBox(*form);
    ASSERT_TRUE(edit->hasFocus());
    const qsizetype fetches =
        form->findChild<QPlainTextEdit*>("MemoLog")->toPlainText().count("Research start");
    edit->clear();
    form->findChild<tavo::TGridPage*>("GridPage")->DBGrid1->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(ui.MessageTexts(), QStringList{kNoProjectChosen});
    EXPECT_EQ(form->findChild<TVekComboboxList*>("ComboBoxListPrnr")->currentText(), kProject1);
    EXPECT_EQ(form->StatusText(), "thisuser.mylastproject:" + kProject1 + " (2)");
    EXPECT_EQ(ProgramSettings().ThisUser.Get().MyLastProject, kProject1);
    EXPECT_EQ(gridColumn("prnr"), (QStringList{"1001", "1001"}));
    // Putting the project back is no new pick of it: the stream is not fetched again.
    EXPECT_EQ(form->findChild<QPlainTextEdit*>("MemoLog")->toPlainText().count("Research start"), fetches);
}

// A document row whose files the window cannot look up is never deleted:
// with the grid showing all projects no project's index is built, so no
// row's files are known. The grid and the database keep the row, the user
// is told why, and no recycle question comes.
TEST_F(FormPIndexTest, DeletingARowIsRefusedWhileItsFilesAreUnknown)
{
    auto form = openWindow();
    ASSERT_EQ(form->findChild<QLabel*>("LabelMenu")->text(), "Ingekomen");
    form->findChild<QAction*>("ActionOnlyThisPrnr")->trigger();
    ASSERT_FALSE(form->Streams()->IsOnlyThisPrnr());
    Dataset& ds = module->QueryTavo;
    ASSERT_EQ(gridColumn("nummer").size(), 3);
    EXPECT_EQ(form->RecordFileList().TreeviewFilesCount(), 0);
    for (const int row : {1, 3}) {
        ds.SetRecNo(row);
        EXPECT_EQ(form->RecordFileList().ActionSearchDoc(), -1) << row;
        ui.Clear();
        form->findChild<tavo::TGridPage*>("GridPage")->DBNavigator1->Click(nbDelete);
        EXPECT_EQ(form->StatusText(), QString::fromUtf8(kFilesUnknownNoDelete)) << row;
        EXPECT_EQ(ds.RecordCount(), 3);
        EXPECT_EQ(ds.State(), DatasetState::Browse);
        EXPECT_TRUE(ui.Prompts().isEmpty()) << ui.MessageTexts().join('|').toStdString();
    }
    EXPECT_EQ(databaseRows("1001"), 2);
    EXPECT_EQ(databaseRows("1002"), 1);
}

// Every row change lists the record's files from the project's index,
// newest last and selected; deleting the row asks to trash them: declined,
// files and row stay and the user is told how many files are left;
// agreed, the files go to the desktop's trash and the row is deleted.
TEST_F(FormPIndexTest, RowChangesListTheRecordsFilesAndDeletingTrashesThem)
{
    const QString in = sandbox.tavodrive() + "/Ingekomen/" + kProject1;
    const QString publ = sandbox.tavodrive() + "/Publ/" + kProject1;
    auto write = [](const QString& path, int minutesAgo) {
        QFile f(path);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("inhoud");
        f.setFileTime(QDateTime::currentDateTime().addSecs(-60 * minutesAgo),
                      QFileDevice::FileModificationTime);
    };
    write(in + "/1001b000001__vergunning.pdf", 50);
    write(in + "/Bijlagen/1001B000002__fundering.PDF", 30);
    write(publ + "/1001e000002__berekening.xlsx", 5);
    write(in + "/1001b000003__ander.pdf", 1);

    auto form = openWindow();
    ASSERT_EQ(form->findChild<QLabel*>("LabelMenu")->text(), "Ingekomen");
    Dataset& ds = module->QueryTavo;
    const QString k = "K:\\Ingekomen\\" + kProject1;
    const QString kp = "K:\\Publ\\" + kProject1;
    const struct
    {
        int row;
        QStringList files;
    } rows[] = {
        {1, {k + "\\1001b000001__vergunning.pdf"}},
        {2, {k + "\\Bijlagen\\1001B000002__fundering.PDF", kp + "\\1001e000002__berekening.xlsx"}},
    };
    for (const auto& r : rows) {
        ds.SetRecNo(r.row);
        QApplication::processEvents();
        EXPECT_EQ(form->RecordFileList().RecordFiles(), r.files) << r.row;
        EXPECT_EQ(form->RecordFileList().RecordFileSelected(), r.files.size() - 1) << r.row;
    }
    EXPECT_GT(form->RecordFileList().TreeviewFilesCount(), 4);
    saveScreenshot(*form, "formpindex-record-files");
    EXPECT_EQ(form->RecordFileList().ActionSearchDoc(), 2);

    // Each file is asked for, newest first.
    ui.Clear();
    ui.AnswerMessage(mrNo).AnswerMessage(mrNo);
    form->findChild<tavo::TGridPage*>("GridPage")->DBNavigator1->Click(nbDelete);
    EXPECT_EQ(ui.MessageTexts(),
              (QStringList{kp + "\\1001e000002__berekening.xlsx naar prullenbak?",
                           k + "\\Bijlagen\\1001B000002__fundering.PDF naar prullenbak?"}));
    EXPECT_EQ(form->StatusText(), QString::fromUtf8(kFilesNotDeleted) + "2");
    EXPECT_EQ(databaseRows("1001"), 2);
    EXPECT_TRUE(QFile::exists(publ + "/1001e000002__berekening.xlsx"));

    ui.Clear();
    ui.AnswerMessage(mrYes).AnswerMessage(mrYes);
    form->findChild<tavo::TGridPage*>("GridPage")->DBNavigator1->Click(nbDelete);
    EXPECT_TRUE(ui.Problems().isEmpty()) << ui.Problems().join('|').toStdString();
    EXPECT_EQ(databaseRows("1001"), 1);
    EXPECT_EQ(gridColumn("nummer"), QStringList{"000001"});
    EXPECT_FALSE(QFile::exists(publ + "/1001e000002__berekening.xlsx"));
    EXPECT_FALSE(QFile::exists(in + "/Bijlagen/1001B000002__fundering.PDF"));
    const QString trash = sandbox.dataHome() + "/Trash/files/";
    EXPECT_TRUE(QFile::exists(trash + "1001e000002__berekening.xlsx"));
    EXPECT_TRUE(QFile::exists(trash + "1001B000002__fundering.PDF"));
    EXPECT_TRUE(QFile::exists(in + "/1001b000001__vergunning.pdf"));
}

// A drawing row's files are read from the author's folder of the
// publication folder; the user declining to trash them keeps the row.
TEST_F(FormPIndexTest, DeletingADrawingRowKeepsItWhenTheUserKeepsItsFiles)
{
    exec("INSERT INTO teknrs (prnr, aut, tnr, onderw) VALUES ('1001', 'JV', 'A-01', 'Plattegrond')");
    const QString drawing = sandbox.tavodrive() + "/Publ/" + kProject1 + "/JV Jansen/A-01.pdf";
    sandbox.writeFile("Tavodrive/Publ/" + kProject1 + "/JV Jansen/A-01.pdf", "pdf");
    auto form = openWindow();
    form->Streams()->ActionTekeningen();
    ASSERT_EQ(form->findChild<QLabel*>("LabelMenu")->text(), "Tekeningen");
    Dataset& ds = module->QueryTavo;
    ASSERT_TRUE(ds.Active() && !ds.IsEmpty()) << ds.LastError().toStdString();
    const int drawings = ds.RecordCount();
    EXPECT_EQ(form->RecordFileList().ActionSearchDoc(), 1);
    ui.Clear();
    ui.AnswerMessage(mrNo);
    form->findChild<tavo::TGridPage*>("GridPage")->DBNavigator1->Click(nbDelete);
    EXPECT_EQ(form->StatusText(), QString::fromUtf8(kFilesNotDeleted) + "1");
    EXPECT_EQ(ds.RecordCount(), drawings);
    EXPECT_TRUE(QFile::exists(drawing));

    // The history copies of a drawing need its author.
    ui.Clear();
    ui.AnswerMessage(mrOk).AnswerMessage(mrOk);
    QStringList copies;
    form->RecordFileList().FindHistoryInTreeviewfiles("", "guid", copies);
    form->RecordFileList().FindHistoryInTreeviewfiles("XX", "guid", copies);
    EXPECT_TRUE(copies.isEmpty());
    ASSERT_EQ(ui.MessageTexts().size(), 2);
    EXPECT_EQ(ui.MessageTexts()[0], "Error: No author");
    EXPECT_TRUE(ui.MessageTexts()[1].startsWith("Error:<xx> niet gevonden in"))
        << ui.MessageTexts()[1].toStdString();
}

// The system going to sleep closes the datasets after posting a pending
// edit; waking up reopens them on the row that was current, also when the
// connection was lost meanwhile, and says so in the caption.
TEST_F(FormPIndexTest, SuspendAndResumeReturnTheGridToItsRow)
{
    auto form = openWindow();
    ASSERT_NE(form->SleepWatcher(), nullptr);
    Dataset& ds = module->QueryTavo;
    ds.Last();
    ASSERT_EQ(ds.FieldByName("nummer")->AsString(), "000002");
    ASSERT_TRUE(ds.Edit());
    ds.FieldByName("betr")->SetAsString("Fundering herzien");

    form->SleepWatcher()->PrepareForSleep(true);
    EXPECT_FALSE(ds.Active());
    EXPECT_EQ(form->StatusText(), "Reconnecting Database ...");
    QSqlQuery q(db());
    ASSERT_TRUE(q.exec("SELECT betr FROM i_nrs WHERE nummer = '000002'") && q.next());
    EXPECT_EQ(q.value(0).toString(), "Fundering herzien");
    module->MyConnection1.Close(); // the link does not survive the night

    form->SleepWatcher()->PrepareForSleep(false);
    ASSERT_TRUE(ds.Active()) << ds.LastError().toStdString();
    EXPECT_TRUE(module->Connected());
    EXPECT_EQ(ds.FieldByName("nummer")->AsString(), "000002");
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8(kReconnectedAfterSuspend));
    EXPECT_EQ(form->findChild<tavo::TGridPage*>("GridPage")->DBGrid1->model()->rowCount(), 2);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(ui.Prompts().isEmpty()) << ui.MessageTexts().join('|').toStdString();
}

// The contacts listing shows the columns ticked in the publish column
// picker when the start-up made that form; without it, or once the window
// or the picker is gone, no column counts as ticked.
TEST_F(FormPIndexTest, ContactColumnsFollowThePublishColumnPicker)
{
    exec("INSERT INTO adres (naam1, naam2, voornaam, email) VALUES "
         "('Bouwbedrijf', 'Jansen', 'Piet', 'piet@jansen.nl')");
    auto contactRow = [this] {
        Dataset& temp = module->Querytemp;
        temp.Close();
        temp.SetSQL("SELECT * FROM adres");
        EXPECT_TRUE(temp.Open()) << temp.LastError().toStdString();
        return TTavoContact().AsTableRow(temp);
    };

    auto picker = std::make_unique<TFormDBHtml>();
    auto form = openWindow([&picker](const QMetaObject& type) -> QWidget* {
        return &type == &TFormDBHtml::staticMetaObject ? picker.get() : nullptr;
    });
    module->Querytemp.SetSQL("SELECT * FROM adres");
    ASSERT_TRUE(module->Querytemp.Open());
    picker->FillCheckListbox(module->Querytemp);
    for (int i = 0; i < picker->CheckListBoxHtml->count(); ++i) {
        QListWidgetItem* item = picker->CheckListBoxHtml->item(i);
        const QString name = item->text().toLower();
        if (name == "email" || name == "voornaam")
            item->setCheckState(Qt::Checked);
    }
    QString row = contactRow();
    EXPECT_TRUE(row.contains("mailto:piet@jansen.nl")) << row.toStdString();
    EXPECT_TRUE(row.contains("Jansen (Piet)")) << row.toStdString();

    picker.reset(); // the start-up frees its forms before the window
    row = contactRow();
    EXPECT_FALSE(row.contains("mailto:")) << row.toStdString();

    form.reset();
    picker = std::make_unique<TFormDBHtml>();
    form = openWindow([](const QMetaObject&) -> QWidget* { return nullptr; });
    row = contactRow();
    EXPECT_FALSE(row.contains("mailto:"));
    EXPECT_FALSE(row.contains("(Piet)"));
}

} // namespace

// ---- user levels, expert mode, menu options and the status bar ----

// Every run starts at level 8; the level steps show and hide the tagged
// commands and the tool bars, and stay within 0 and 128.
TEST_F(FormPIndexTest, UserlevelsShowAndHideTaggedCommands)
{
    auto form = openWindow();
    EXPECT_EQ(ProgramSettings().ThisUser.Get().Userlevel, 8);
    QAction* tagged = form->findChild<QAction*>("ActionTrashAutoTavoport"); // from level 4 on
    QAction* always = form->findChild<QAction*>("ActionOnlyThisPrnr");      // tag 0
    EXPECT_TRUE(tagged->isVisible());
    EXPECT_FALSE(form->findChild<QToolBar*>("ToolBarGlobal")->isHidden());
    EXPECT_FALSE(form->findChild<QAction*>("ActionToolBarQuery")->isVisible());
    saveScreenshot(*form, "formpindex-userlevel-8");

    form->ActionUserlevelDownExecute();
    form->ActionUserlevelDownExecute();
    EXPECT_EQ(ProgramSettings().ThisUser.Get().Userlevel, 2);
    EXPECT_FALSE(tagged->isVisible());
    EXPECT_TRUE(always->isVisible());
    EXPECT_TRUE(form->findChild<QToolBar*>("ToolBarGlobal")->isHidden());
    EXPECT_EQ(form->StatusText(), "Userlevel: (2) basic(eenvoudig publiceren)) (xxxx  xxXx)");
    EXPECT_EQ(form->findChild<QAction*>("ActionUserlevelUp")->toolTip(),
              "Current Userlevel :2 (xxxx  xxXx) = basic(eenvoudig publiceren))");
    saveScreenshot(*form, "formpindex-userlevel-2");

    form->ActionUserlevelDownExecute();
    form->ActionUserlevelDownExecute();
    EXPECT_EQ(ProgramSettings().ThisUser.Get().Userlevel, 0);
    form->ActionUserlevelUpExecute();
    EXPECT_EQ(ProgramSettings().ThisUser.Get().Userlevel, 1);

    for (int i = 0; i < 5; ++i)
        form->ActionUserlevelUpExecute();
    EXPECT_EQ(ProgramSettings().ThisUser.Get().Userlevel, 32);
    EXPECT_TRUE(tagged->isVisible());
    EXPECT_TRUE(form->findChild<QAction*>("ActionToolBarQuery")->isVisible());
    EXPECT_TRUE(form->findChild<QAction*>("ActionShowFilterState")->isChecked());
    EXPECT_FALSE(form->findChild<QToolBar*>("ToolBarGlobal")->isHidden());
    // "Query werkbalk" shows the query tool bar: the sum of the selection, the
    // cross tables and the chart, each doing its command.
    QAction* queryTools = form->findChild<QAction*>("ActionToolBarQuery");
    auto* toolBar = form->findChild<QToolBar*>("ToolBarQuery");
    ASSERT_NE(toolBar, nullptr);
    EXPECT_TRUE(queryTools->isEnabled());
    EXPECT_TRUE(toolBar->isHidden());
    queryTools->trigger();
    EXPECT_FALSE(toolBar->isHidden());
    QStringList tools;
    for (QAction* a : toolBar->actions())
        tools << a->text();
    EXPECT_EQ(tools,
              (QStringList{"Som", "Kruistabel (Html)", "Kruistabel2 (Html)", "Tabel (Html)", "Grafiek"}));
    saveScreenshot(*form, "formpindex-query-toolbar");
    toolBar->actions().constFirst()->trigger();
    EXPECT_TRUE(form->StatusText().contains("geselecteerd") ||
                form->StatusText().contains("Geen gebruikersselectie"))
        << form->StatusText().toStdString();
    toolBar->hide(); // its own handle closes it: the check item follows
    EXPECT_FALSE(queryTools->isChecked());
    // The bare layout leaves it out.
    queryTools->trigger();
    ASSERT_FALSE(toolBar->isHidden());
    form->findChild<QAction*>("ActionDisplayLayoutBare")->trigger();
    EXPECT_TRUE(toolBar->isHidden());
    EXPECT_FALSE(queryTools->isChecked());
    form->ActionUserlevelUpExecute();
    form->ActionUserlevelUpExecute();
    form->ActionUserlevelUpExecute();
    EXPECT_EQ(ProgramSettings().ThisUser.Get().Userlevel, 128);
    EXPECT_EQ(form->StatusText(), "Userlevel: (128) developer (all)) (Xxxx  xxxx)");
    saveScreenshot(*form, "formpindex-userlevel-128");
    closeWindow(form);
}

// Expert mode shows the expert menu and the pages "Expert" and "Grafiek";
// a level change does not bring them back outside expert mode.
TEST_F(FormPIndexTest, ExpertModeOnAndOff)
{
    auto form = openWindow();
    auto tabVisible = [&](const QString& caption) {
        for (int i = 0; i < form->findChild<QTabWidget*>("PageControlMain")->count(); ++i)
            if (form->findChild<QTabWidget*>("PageControlMain")->tabText(i) == caption)
                return form->findChild<QTabWidget*>("PageControlMain")->isTabVisible(i);
        return false;
    };
    EXPECT_FALSE(ProgramSettings().Switches.ExpertMode);
    EXPECT_FALSE(form->findChild<QMenu*>("MenuExtraExpert")->menuAction()->isVisible());
    EXPECT_FALSE(tabVisible("Expert"));
    EXPECT_FALSE(tabVisible("Grafiek"));
    EXPECT_TRUE(tabVisible("Database"));
    form->ActionUserlevelUpExecute();
    EXPECT_FALSE(form->findChild<QMenu*>("MenuExtraExpert")->menuAction()->isVisible());

    form->findChild<QAction*>("ActionExpert")->trigger();
    EXPECT_TRUE(ProgramSettings().Switches.ExpertMode);
    EXPECT_EQ(form->StatusText(), "Expertmodus ingeschakeld");
    EXPECT_TRUE(form->findChild<QMenu*>("MenuExtraExpert")->menuAction()->isVisible());
    EXPECT_TRUE(tabVisible("Expert"));
    EXPECT_TRUE(tabVisible("Grafiek"));

    const struct
    {
        QAction* action;
        bool* flag;
        const char* on;
        const char* off;
    } switches[] = {
        {form->findChild<QAction*>("ActionUserShowSql"), &ProgramSettings().Switches.ShowSqlSwitch,
         "ShowSql=on", "ShowSql=off"},
        {form->findChild<QAction*>("ActionExpertShowStopwatch"),
         &ProgramSettings().Switches.ShowStopwatchSwitch, "Stopwatch=on", "Stopwatch=off"},
        {form->findChild<QAction*>("ActionUserShowContacts"), &ProgramSettings().Switches.ShowContactsSwitch,
         "ShowContacts=on", "ShowContacts=off"},
    };
    for (const auto& s : switches) {
        s.action->setChecked(false);
        s.action->trigger();
        EXPECT_TRUE(*s.flag);
        EXPECT_EQ(form->StatusText().toStdString(), s.on);
        s.action->trigger();
        EXPECT_FALSE(*s.flag);
        EXPECT_EQ(form->StatusText().toStdString(), s.off);
    }
    EXPECT_FALSE(module->QueryLeft.Active());

    form->findChild<QAction*>("ActionExpert")->trigger();
    EXPECT_FALSE(ProgramSettings().Switches.ExpertMode);
    EXPECT_EQ(form->StatusText(), "Expertmodus uitgeschakeld");
    EXPECT_FALSE(form->findChild<QMenu*>("MenuExtraExpert")->menuAction()->isVisible());
    EXPECT_FALSE(tabVisible("Expert"));
    closeWindow(form);
}

// The menu options switch stream buttons and panes by capital letters;
// positions past the options' length are left as they are, and a level
// change keeps what the options hide hidden.
TEST_F(FormPIndexTest, MenuOptionsDecideTheStreamButtonsAndPanes)
{
    auto form = openWindow();
    auto action = [&](const char* name) { return form->findChild<QAction*>(name); };
    ASSERT_NE(action("ActionAdres"), nullptr);
    // The side bar's buttons follow: the projects, then the streams shown.
    const auto sideBar = [&] {
        QStringList captions;
        for (QToolButton* button : form->SplitView1->Buttons())
            captions << button->defaultAction()->text();
        return captions;
    };

    ProgramSettings().ThisUser.Edit()->MenuOptions = "AbC";
    form->ShowUserMenu();
    EXPECT_TRUE(action("ActionAdres")->isVisible());
    EXPECT_FALSE(action("ActionTaak")->isVisible());
    EXPECT_TRUE(action("ActionIngekomen")->isVisible());
    EXPECT_TRUE(action("ActionUit")->isVisible());
    EXPECT_EQ(sideBar().mid(0, 4), (QStringList{"Projecten", "Contacten", "Ingekomen", "Uitgegaan"}));
    EXPECT_EQ(form->StatusText(), "UserMenuOptions=AbC");
    EXPECT_TRUE(
        form->findChild<QPlainTextEdit*>("Memo1")->toPlainText().contains("ThisUser.MenuOptions=AbC"));
    form->ActionUserlevelUpExecute();
    EXPECT_FALSE(action("ActionTaak")->isVisible());

    ProgramSettings().ThisUser.Edit()->MenuOptions = "ZZ";
    form->ShowUserMenu();
    EXPECT_FALSE(action("ActionAdres")->isVisible());
    EXPECT_FALSE(action("ActionTaak")->isVisible());
    EXPECT_TRUE(action("ActionIngekomen")->isVisible());
    EXPECT_EQ(sideBar().mid(0, 3), (QStringList{"Projecten", "Ingekomen", "Uitgegaan"}));

    // P (contacts pane) small, S (folders pane) capital; Q (collection pane)
    // capital, but the pane has nothing in this version: it stays off, with
    // a hint saying so.
    ProgramSettings().ThisUser.Edit()->MenuOptions = "ABCDEFghijklmnopQrS";
    form->ShowUserMenu();
    EXPECT_TRUE(action("ActionAdres")->isVisible());
    EXPECT_EQ(sideBar().mid(0, 5),
              (QStringList{"Projecten", "Contacten", "Acties", "Ingekomen", "Uitgegaan"}));
    int panesSeen = 0;
    for (int i = 0; i < form->findChild<QToolBox*>("AdvNavBar1")->count(); ++i) {
        const QString pane = form->findChild<QToolBox*>("AdvNavBar1")->widget(i)->objectName();
        panesSeen += pane == "AdvNavBarPanelContacts" || pane == "AdvNavBarPanelFolders";
        if (pane == "AdvNavBarPanelContacts") {
            EXPECT_FALSE(form->findChild<QToolBox*>("AdvNavBar1")->isItemEnabled(i));
        }
        if (pane == "AdvNavBarPanelFolders") {
            EXPECT_TRUE(form->findChild<QToolBox*>("AdvNavBar1")->isItemEnabled(i));
        }
        if (pane == "AdvNavBarPanelCollectie") {
            EXPECT_TRUE(form->findChild<QToolBox*>("AdvNavBar1")->isItemEnabled(i));
        }
    }
    EXPECT_EQ(panesSeen, 2);
    closeWindow(form);
}

// The menu-mode button steps through modes 1, 2 and 0: the side bar of
// category buttons beside the stream buttons, then alone, then the stream
// buttons alone. The side bar holds the projects and the streams the menu
// options show; it opens with captions while the mouse is on it, and its
// buttons switch streams.
TEST_F(FormPIndexTest, TheMenuModeButtonSwitchesBetweenStreamButtonsAndTheSideBar)
{
    ProgramSettings().ThisUser.Edit()->MenuOptions = "AbCDefghijklmno";
    auto form = openWindow();
    form->ShowUserMenu();
    auto* sideBar = form->SplitView1;
    QWidget* streams = form->findChild<QToolBar*>("ToolBarProject");
    ASSERT_NE(sideBar, nullptr);
    QStringList captions;
    for (QToolButton* button : sideBar->Buttons())
        captions << button->defaultAction()->text();
    EXPECT_EQ(captions, (QStringList{"Projecten", "Contacten", "Ingekomen", "Uitgegaan"}));
    EXPECT_FALSE(sideBar->isVisible());

    const struct
    {
        int mode;
        bool sideBarShown;
        bool streamButtonsShown;
    } presses[] = {{1, true, true}, {2, true, false}, {0, false, true}};
    for (const auto& p : presses) {
        form->findChild<QAction*>("ActionHamburger")->trigger();
        EXPECT_EQ(ProgramSettings().ThisUser.Get().MyMenuMode, p.mode);
        EXPECT_EQ(sideBar->isVisible(), p.sideBarShown) << p.mode;
        EXPECT_EQ(streams->isVisible(), p.streamButtonsShown) << p.mode;
        EXPECT_EQ(form->StatusText(), QStringLiteral("Hamburgerindex=%1").arg(p.mode));
    }
    form->HamburgerIndexSet(2);
    EXPECT_EQ(sideBar->width(), TSideBar::kCompactWidth);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(sideBar, &enter);
    EXPECT_TRUE(sideBar->IsOpen());
    EXPECT_GT(sideBar->width(), TSideBar::kCompactWidth);
    EXPECT_EQ(sideBar->Buttons().at(2)->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    saveScreenshot(*form, "sidebar-open");
    sideBar->Buttons().at(3)->click();
    EXPECT_EQ(form->findChild<QLabel*>("LabelMenu")->text(), "Uitgegaan");
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(sideBar, &leave);
    EXPECT_FALSE(sideBar->IsOpen());
    EXPECT_EQ(sideBar->width(), TSideBar::kCompactWidth);
    form->HamburgerIndexSet(0);
    closeWindow(form);
}

// The counters of open work of the user, refreshed only while the window is
// active; clicks on the bar check "only this project" and pick the panel.
TEST_F(FormPIndexTest, StatusBarCountersAndClicks)
{
    exec("UPDATE i_nrs SET own = 'TU' WHERE nummer IN ('000001', '000002')");
    exec("UPDATE w_nrs SET own = 'TU'");
    exec("INSERT INTO takenmemo (prnr, van, voor, s, betr) VALUES "
         "('1001', 'TU', 'AB', 'A', 'Vraag'), ('1001', 'AB', 'TU', 'A', 'Actie 1'), "
         "('1001', 'AB', 'TU', 'B', 'Actie 2'), ('1001', 'AB', 'TU', 'X', 'Klaar')");
    auto form = openWindow();
    ProgramSettings().ThisUser.Edit()->MyInitials = "TU";
    QApplication::setActiveWindow(nullptr);
    form->Panels().TimerMijnTimerDo();
    EXPECT_EQ(form->StatusText(), kActivateForCounters);
    EXPECT_EQ(form->StatusPanelText(kPanelVragen), "Van 0");

    QApplication::setActiveWindow(form.get());
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), form.get());
    form->Panels().TimerMijnTimerDo();
    EXPECT_EQ(form->StatusPanelText(kPanelVragen), "Van 1");
    EXPECT_EQ(form->StatusPanelText(kPanelActies), "Voor 2");
    EXPECT_EQ(form->StatusPanelText(kPanelIngekomen), "In 2");
    EXPECT_EQ(form->StatusPanelText(kPanelUitgegaan), "Uit 1");

    form->findChild<QAction*>("ActionOnlyThisPrnr")->setChecked(false);
    EXPECT_EQ(form->StatusBar1Click(0), kPanelStatusLine);
    EXPECT_TRUE(form->findChild<QAction*>("ActionOnlyThisPrnr")->isChecked());
    EXPECT_EQ(form->StatusBar1Click(form->statusBar()->width() * 4, true), kPanelUitgegaan);
    EXPECT_FALSE(form->findChild<QAction*>("ActionOnlyThisPrnr")->isChecked());
    closeWindow(form);
}

// FilterInfo: outside expert mode only a filtered dataset is described; in
// expert mode the stream query's filter state with its options.
TEST_F(FormPIndexTest, FilterInfoDescribesTheFilter)
{
    auto form = openWindow();
    Dataset& ds = module->QueryTavo;
    form->Status().Userinfo("voor");
    form->FilterInfo(ds);
    EXPECT_EQ(form->StatusText(), "voor");

    ASSERT_TRUE(ds.SetFilter("lt = 'b'"));
    ASSERT_TRUE(ds.SetFiltered(true));
    form->FilterInfo(ds);
    EXPECT_EQ(form->StatusText(), "Filter: 1/lt = 'b'");

    form->findChild<QAction*>("ActionExpert")->trigger();
    ds.SetFilterOptions(foCaseInsensitive);
    form->Panels().SetTextSearchText("zoek");
    form->FilterInfo(ds);
    EXPECT_EQ(form->StatusText(), "Queryfilter [aan]CasIns+NoPart-=<lt = 'b'>zoek");
    ds.SetFiltered(false);
    form->FilterInfo(ds);
    EXPECT_EQ(form->StatusText(), "Queryfilter [uit]CasIns+NoPart-=<lt = 'b'>zoek");
    closeWindow(form);
}

// The document names work on the window: stream, project folder, register
// and the grid's current record.
TEST_F(FormPIndexTest, DocumentNamesThroughTheWindow)
{
    auto form = openWindow();
    EXPECT_EQ(form->findChild<QLabel*>("LabelMenu")->text(), "Ingekomen");
    EXPECT_EQ(form->DocumentNames()->LastDocumentNumberStr(QString(), "i_nrs"), "000003");

    Dataset& ds = module->QueryTavo;
    ds.First();
    const QString key = ds.FieldByName("prnr")->AsString() + ds.FieldByName("lt")->AsString() +
                        ds.FieldByName("nummer")->AsString();
    const QString name = form->DocumentNames()->GetCurrentDocFilename("Vergunning");
    EXPECT_TRUE(name.endsWith(key + "__Vergunning")) << name.toStdString();
    const QString folder = name.left(name.size() - (key + "__Vergunning").size());
    EXPECT_EQ(QDir(LocalPath(folder)).canonicalPath(),
              QDir(sandbox.tavodrive() + "/Ingekomen/" + kProject1).canonicalPath())
        << folder.toStdString();
    closeWindow(form);
}

// The tools of the expert page and its heartbeat.
TEST_F(FormPIndexTest, ExpertPageToolsAndHeartbeat)
{
    auto form = openWindow();
    form->ClrMemo1Click();
    EXPECT_TRUE(form->findChild<QPlainTextEdit*>("Memo1")->toPlainText().isEmpty());
    form->MemoSqlClick();
    EXPECT_EQ(form->findChild<QPlainTextEdit*>("Memo1")->toPlainText(),
              module->QueryTavo.SQL() + "\n2 Records");

    form->ClrMemo1Click();
    form->ActionGuidNewExecute();
    const QString guid = form->findChild<QPlainTextEdit*>("Memo1")->toPlainText();
    EXPECT_EQ(guid.size(), 36) << guid.toStdString();
    EXPECT_FALSE(guid.contains('{') || guid.contains('}'));

    form->ClearLogClick();
    EXPECT_TRUE(form->findChild<QPlainTextEdit*>("MemoLog")->toPlainText().isEmpty());

    form->EnsureExpertTab();
    form->findChild<QLabel*>("Label2")->setText("*");
    form->TimerPulsTimer();
    EXPECT_EQ(form->findChild<QLabel*>("Label2")->text(), "O");
    form->TimerPulsTimer();
    EXPECT_EQ(form->findChild<QLabel*>("Label2")->text(), "X");
    EXPECT_EQ(form->findChild<QLabel*>("Label2")->palette().color(QPalette::WindowText), QColor(Qt::red));
    closeWindow(form);
}

namespace {

TEST_F(FormPIndexTest, TypingInTheSearchBoxFiltersTheGridAndResetShowsAllAgain)
{
    auto form = openWindow();
    ASSERT_EQ(gridColumn("betr"), (QStringList{"Vergunning", "Fundering"}));
    ASSERT_NE(form->TextSearch(), nullptr);

    QLineEdit* edit = form->findChild<QComboBox*>("ComboboxTextSearch")->lineEdit();
    edit->setFocus();
    tavotest::keyClicks(edit, "fund");
    // Typing only starts the search timer; its time-out runs the search.
    EXPECT_TRUE(form->TextSearch()->TimerZoek()->isActive());
    EXPECT_EQ(gridColumn("betr"), (QStringList{"Vergunning", "Fundering"}));
    form->TextSearch()->TimerZoekTimer();
    EXPECT_EQ(gridColumn("betr"), QStringList{"Fundering"});
    EXPECT_TRUE(form->TextSearch()->FilterSwitchChecked());

    // A quote in the search text is data: nothing matches, nothing breaks.
    edit->clear();
    tavotest::keyClicks(edit, "o'neil");
    form->TextSearch()->TimerZoekTimer();
    EXPECT_TRUE(gridColumn("betr").isEmpty());

    form->TextSearch()->FilterReset();
    EXPECT_EQ(gridColumn("betr"), (QStringList{"Vergunning", "Fundering"}));
    EXPECT_TRUE(ui.Problems().isEmpty()) << ui.Problems().join('\n').toStdString();
}

// A double click on the search box opens the field search dialog over it,
// with the grid's fields and the box's text; the term and the fields the
// user chose there filter the grid, and the next opening shows that choice.
TEST_F(FormPIndexTest, DoubleClickOnTheSearchBoxAsksTheFieldsToSearch)
{
    auto form = openWindow();
    ASSERT_EQ(gridColumn("betr"), (QStringList{"Vergunning", "Fundering"}));
    QLineEdit* edit = form->findChild<QComboBox*>("ComboboxTextSearch")->lineEdit();
    edit->setText("verg");

    QStringList seen;
    TFormDBTextSearch* first = nullptr;
    const auto answer = [&](const QString& term, bool ok) {
        QTimer timer;
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<TFormDBTextSearch*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            timer.stop();
            if (!first)
                first = dialog;
            EXPECT_EQ(dialog, first) << "one dialog for the window";
            EXPECT_EQ(dialog->parentWidget(), form.get());
            seen << dialog->Edit1->text();
            QStringList checked;
            for (int i = 0; i < dialog->CheckListBoxFilter->count(); ++i)
                if (dialog->CheckListBoxFilter->item(i)->checkState() == Qt::Checked)
                    checked << dialog->CheckListBoxFilter->item(i)->text();
            seen << checked.join(',');
            dialog->Edit1->setText(term);
            ok ? dialog->accept() : dialog->reject();
        });
        timer.start();
        QTest::mouseDClick(edit, Qt::LeftButton);
    };
    answer("fund", true);
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0], "verg");
    EXPECT_FALSE(seen[1].isEmpty()) << "the grid's fields are offered checked";
    EXPECT_EQ(edit->text(), "fund");
    form->TextSearch()->TimerZoekTimer();
    EXPECT_EQ(gridColumn("betr"), QStringList{"Fundering"});

    // Opened again: the term and fields as the user left them; Cancel keeps the grid.
    answer("verg", false);
    ASSERT_EQ(seen.size(), 4);
    EXPECT_EQ(seen[2], "fund");
    EXPECT_EQ(seen[3], seen[1]);
    EXPECT_EQ(edit->text(), "fund");
    EXPECT_TRUE(ui.Problems().isEmpty()) << ui.Problems().join('\n').toStdString();
}

// The reports menu lists the report files of the templates folder; one
// runs into the grid of the stream "Database", its cross table fills the
// chart tab's grid, and the period panel's dates go into the macros.
TEST_F(FormPIndexTest, ReportFromTheReportsMenuRunsIntoTheGridAndTheCrossTable)
{
    writeDrive("Templates/documenten.sql",
               "/*\r\ntavo:Title Documenten tot #DATEEND#\r\ntavo:crosstabledefault\r\n*/\r\n"
               "select prnr, lt, 1 as aantal from i_nrs where datum <= '#DATEEND#' order by prnr\r\n");
    writeDrive("Templates/notities.txt", "geen rapport");
    auto form = openWindow();
    QMenu* menu = form->menuBar()->findChild<QMenu*>("MenuRapporten");
    ASSERT_NE(menu, nullptr);
    QList<QAction*> bar = form->menuBar()->actions();
    ASSERT_GE(bar.size(), 2);
    EXPECT_EQ(bar.at(bar.size() - 2)->menu(), menu); // before "Help"
    emit menu->aboutToShow();
    QAction* report = nullptr;
    for (QAction* a : menu->actions()) {
        EXPECT_NE(a->text(), "notities.txt");
        if (a->text() == "documenten.sql")
            report = a;
    }
    ASSERT_NE(report, nullptr);

    // The period: the end on the day of the second document.
    auto* end = form->findChild<QDateEdit*>("DateTimePickerDTend");
    ASSERT_NE(end, nullptr);
    end->setDate(QDate(2024, 3, 2));
    report->trigger();
    EXPECT_EQ(form->findChild<QLabel*>("LabelMenu")->text(), "Database");
    EXPECT_EQ(gridColumn("prnr"), (QStringList{"1001", "1001"}));
    EXPECT_TRUE(form->findChild<QPlainTextEdit*>("MemoSql")->toPlainText().contains("datum <= '2024-03-02'"));
    // Rows 1001 and the sum row; columns b, e, Som.
    ASSERT_EQ(form->findChild<QTableWidget*>("StringGridCrt")->rowCount(), 3);
    ASSERT_EQ(form->findChild<QTableWidget*>("StringGridCrt")->columnCount(), 4);
    auto cell = [&](int c, int r) {
        const QTableWidgetItem* item = form->findChild<QTableWidget*>("StringGridCrt")->item(r, c);
        return item ? item->text() : QString();
    };
    EXPECT_EQ(cell(1, 0), "b");
    EXPECT_EQ(cell(2, 0), "e");
    EXPECT_EQ(cell(3, 1), "2");
    // The cross-table page in the browser, the grid on the chart tab.
    EXPECT_TRUE(readFile(LocalPath(form->BrowserPage().Url())).contains("Documenten tot 2024-03-02"))
        << form->BrowserPage().Url().toStdString();
    form->findChild<QToolBox*>("AdvNavBar1")->setCurrentIndex(5);
    saveScreenshot(*form, "formpindex-report-grid");
    form->findChild<QTabWidget*>("PageControlMain")->setCurrentIndex(1);
    QApplication::processEvents();
    QTest::qWait(700); // the engine paints after the load
    saveScreenshot(*form, "formpindex-report-page");
    form->findChild<QTabWidget*>("PageControlMain")->setCurrentIndex(0);
    form->findChild<QAction*>("ActionExpert")->trigger();
    form->findChild<QTabWidget*>("PageControlMain")->setCurrentIndex(3);
    QApplication::processEvents();
    saveScreenshot(*form, "formpindex-report-crosstable");
    EXPECT_TRUE(ui.Problems().isEmpty()) << ui.Problems().join('\n').toStdString();
}

// Links on a page in the browser page: a report from a host that is not
// trusted opens nothing and downloads nothing; one from the trusted host is
// fetched and asked about ("SQL uitvoeren"), and refused runs nothing; a
// project's logo switches the window to that project and is shown.
TEST_F(FormPIndexTest, BrowserLinksToReportsAndProjectLogos)
{
    const QString base = qEnvironmentVariable("TAVO_TEST_HTTP_URL");
    const QString https = qEnvironmentVariable("TAVO_TEST_HTTPS_URL");
    const QString www = qEnvironmentVariable("TAVO_TEST_HTTP_ROOT");
    if (base.isEmpty() || https.isEmpty() || www.isEmpty())
        GTEST_SKIP() << "TAVO_TEST_HTTP_URL is not set: no test web server (run scripts/test)";
    const QString trusted = QString(https).replace("127.0.0.1", "rapporten.localhost") + "pindex-omzet.sql";
    const QString untrusted = base + "pindex-omzet.sql";
    ASSERT_TRUE(QDir().mkpath(www + "/" + kProject2));
    QImage logo(40, 30, QImage::Format_RGB32);
    logo.fill(Qt::darkGreen);
    ASSERT_TRUE(logo.save(www + "/" + kProject2 + "/projectlogo.jpg", "JPG"));
    QFile report(www + "/pindex-omzet.sql");
    ASSERT_TRUE(report.open(QIODevice::WriteOnly));
    report.write("select prnr from projstat\r\n");
    report.close();
    QFile page(www + "/pindex-overzicht.html");
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write(("<html><head><title>Overzicht</title></head><body>"
                "<p><a id='vreemd' href='" +
                untrusted +
                "'>omzet (elders)</a></p>"
                "<p><a id='vertrouwd' href='" +
                trusted +
                "'>omzet (rapporten)</a></p>"
                "<p><a id='logo' href='1002%20Kantoor%20Havenstraat/projectlogo.jpg'>"
                "<img src='1002%20Kantoor%20Havenstraat/projectlogo.jpg' width=120 height=90></a></p>"
                "</body></html>")
                   .toUtf8());
    page.close();

    auto form = openWindow();
    auto* reports = form->findChild<TReportsUi*>("Reports");
    ASSERT_NE(reports, nullptr);
    // The office trusts its own host; the downloads take the test server's
    // certificate and are counted.
    QFile systemIni(LocalPath(form->Settings().ThisSystem.Get().SystemIniFilename));
    ASSERT_TRUE(systemIni.open(QIODevice::Append)) << systemIni.fileName().toStdString();
    systemIni.write("\r\n[Reports]\r\nTrustedReportDomain=localhost\r\n");
    systemIni.close();
    struct Downloads : TSqlReportSurroundings
    {
        using TSqlReportSurroundings::TSqlReportSurroundings;
        bool Download(const QString& url, const QString& file, QString* error) override
        {
            ++count;
            return DownloadUrlToFile(url, file, qEnvironmentVariable("TAVO_TEST_HTTP_CA_FILE"), error);
        }
        int count = 0;
    } surroundings(form->Settings());
    reports->Reports().SetSurroundings(&surroundings);
    const int& downloads = surroundings.count;
    const QStringList rows = gridColumn("nummer");
    TBrowserPage& browser = form->BrowserPage();
    browser.WebBrowserMainBrowseUrl(base + "pindex-overzicht.html");
    EXPECT_EQ(form->findChild<QTabWidget*>("PageControlMain")->currentIndex(), 1);
    ASSERT_TRUE(tavotest::waitUntil([&] { return browser.LastPageTitle == "Overzicht"; }))
        << browser.View()->URL().toStdString();
    QTest::qWait(700); // the engine paints after the load
    saveScreenshot(*form, "formpindex-browser-page");

    ASSERT_TRUE(tavotest::clickElement(browser.View(), "vreemd"));
    EXPECT_TRUE(tavotest::waitUntil([&] { return form->StatusText().startsWith("Rapport niet uitgevoerd"); }))
        << form->StatusText().toStdString();
    EXPECT_EQ(downloads, 0);

    ui.AnswerMessage(mrNo);
    ASSERT_TRUE(tavotest::clickElement(browser.View(), "vertrouwd"));
    EXPECT_TRUE(tavotest::waitUntil([&] { return ui.PendingAnswers() == 0; }));
    ASSERT_FALSE(ui.MessageTexts().isEmpty());
    EXPECT_TRUE(ui.MessageTexts().last().contains("\r\n\r\nselect prnr from projstat\r\n\r\nSQL uitvoeren"))
        << ui.MessageTexts().last().toStdString();
    EXPECT_EQ(downloads, 1);
    EXPECT_EQ(form->StatusText(), "SQL canceled");
    // Neither report reached the grid, nor became a page.
    EXPECT_EQ(gridColumn("nummer"), rows);
    EXPECT_TRUE(browser.View()->URL().endsWith("pindex-overzicht.html"))
        << browser.View()->URL().toStdString();

    ASSERT_TRUE(tavotest::clickElement(browser.View(), "logo"));
    EXPECT_TRUE(tavotest::waitUntil([&] {
        return form->findChild<TVekComboboxList*>("ComboBoxListPrnr")->currentText() == kProject2 &&
               browser.View()->URL().endsWith("projectlogo.jpg");
    })) << browser.View()->URL().toStdString();
    EXPECT_TRUE(ui.Problems().isEmpty()) << ui.Problems().join('\n').toStdString();
}

// Print reports and the chart through the window: a report file runs a
// report per project and builds and saves a chart; the stream's template
// previews the grid's rows from the menu.
TEST_F(FormPIndexTest, PrintReportsAndChartFromTheReportsMenu)
{
    const QByteArray layout =
        "<?xml version=\"1.0\"?>\r\n<TfrxReport><Variables><item Name=\"Titel\" Value=\"''\"/></Variables>"
        "<TfrxReportPage Name=\"Page1\"><TfrxPageHeader Name=\"H\" Height=\"30\">"
        "<TfrxMemoView Name=\"T\" Width=\"400\" Height=\"20\" Text=\"[Titel] - "
        "[Onderwerp]\"/></TfrxPageHeader>"
        "<TfrxMasterData Name=\"D\" Top=\"40\" Height=\"20\"><TfrxMemoView Name=\"V\" Width=\"600\" "
        "Height=\"18\" "
        "Text=\"[frxDBDataset1.&#34;prnr&#34;] [frxDBDataset1.&#34;lt&#34;]\"/></TfrxMasterData>"
        "</TfrxReportPage></TfrxReport>\r\n";
    writeDrive("Templates/documenten.fr3", layout);
    writeDrive("Templates/Ingekomen.fr3", layout);
    writeDrive("Templates/perproject.sql",
               "/*\r\ntavo:Title Documenten per project\r\ntavo:ReportForeach prnr documenten\r\n"
               "tavo:ChartFieldNamesOrder prnr lt\r\ntavo:ChartBuild\r\ntavo:ChartSaveAs grafiek "
               "../documenten\r\n*/\r\n"
               "select prnr, lt, 1 as aantal from i_nrs order by prnr\r\n");
    auto form = openWindow();
    auto* print = form->findChild<TPrintReports*>("PrintReports");
    ASSERT_NE(print, nullptr);
    QMenu* menu = form->menuBar()->findChild<QMenu*>("MenuRapporten");
    emit menu->aboutToShow();
    QAction* report = nullptr;
    QStringList captions;
    for (QAction* a : menu->actions()) {
        captions << a->text();
        if (a->text() == "perproject.sql")
            report = a;
    }
    for (const char* caption : {"Grafiek", "Preview", "Rapport aanvullen", "Rapport tonen", "Rapport legen"})
        EXPECT_TRUE(captions.contains(caption)) << caption;
    ASSERT_NE(report, nullptr);
    report->trigger();

    // One page per project, 1001 first.
    ASSERT_EQ(print->PageCount(), 2);
    EXPECT_TRUE(print->Prepared().PageText(0).contains("1001 b\n1001 e"));
    EXPECT_TRUE(print->Prepared().PageText(1).contains("1002 b"));
    EXPECT_FALSE(print->Prepared().PageText(1).contains("1001"));
    EXPECT_EQ(module->QueryTavo.RecordCount(), 3); // unfiltered again
    // The chart of prnr by lt, saved as one clean name in the user's folder.
    auto* chart = form->findChild<TChartPanel*>("ChartPanel");
    ASSERT_NE(chart, nullptr);
    ASSERT_EQ(chart->Chart1->series().size(), 1);
    EXPECT_EQ(chart->ListBoxXY->count(), 2);
    const QStringList charts = QDir(LocalPath(GetUserAppdataDir())).entryList({"*.jpg"}, QDir::Files);
    EXPECT_EQ(charts, QStringList{"grafiek ___documenten.jpg"}) << ui.MessageTexts().join('|').toStdString();
    form->findChild<QAction*>("ActionChart")->trigger();
    QApplication::processEvents();
    saveScreenshot(*form, "formpindex-chart");
    // A stream query lets the chart go of the old rows.
    form->StreamQuery()->research("Ingekomen");
    EXPECT_TRUE(chart->Chart1->series().isEmpty());
    EXPECT_EQ(chart->Chart1->title(), "Geen data gekozen");

    // The pages as a PDF file from the menu.
    const QString pdf = sandbox.root() + "/rapport.pdf";
    ui.AnswerSaveFile(pdf);
    form->findChild<QAction*>("ActionReportPdf")->trigger();
    QFile written(pdf);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.read(5) == "%PDF-");

    // "Rapport legen" asks, then the stream's own template from "Preview".
    ui.AnswerMessage(mrYes);
    form->findChild<QAction*>("ActionReportReset")->trigger();
    EXPECT_EQ(print->PageCount(), 0);
    form->Streams()->ActionIngekomen();
    ASSERT_EQ(form->findChild<QLabel*>("LabelMenu")->text(), "Ingekomen");
    form->findChild<QAction*>("ActionReportPreview")->trigger();
    QApplication::processEvents();
    ASSERT_EQ(print->PageCount(), 1);
    EXPECT_TRUE(print->Prepared().PageText(0).startsWith("Ingekomen - " + kProject1 + ", Datum: "))
        << print->Prepared().PageText(0).toStdString();
    auto* preview = form->findChild<QPrintPreviewDialog*>("ReportPreview");
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    saveScreenshot(*preview, "formpindex-print-preview");
    preview->close();
    EXPECT_TRUE(ui.Problems().isEmpty()) << ui.Problems().join('\n').toStdString();
}

// A report's cross-table page in the free-SQL stream is made from the
// office's publishing template of the web templates folder; the table action
// on the same rows takes the plain table template (none here: the built-in
// page).
TEST_F(FormPIndexTest, ReportTablePageFromTheOfficeTemplate)
{
    writeDrive("Templates/www/#tavotable2.html",
               "<html><h2>#TAVOTABLEBREADCRUMB#</h2><p>Bureausjabloon</p>\r\n#TAVOTABLEGRID#\r\n</html>\r\n");
    writeDrive("Templates/kruis.sql",
               "/*\r\ntavo:Title Documenten per project\r\ntavo:crosstabledefault\r\n*/\r\n"
               "select prnr, lt, 1 as aantal from i_nrs order by prnr\r\n");
    auto form = openWindow();
    QMenu* menu = form->menuBar()->findChild<QMenu*>("MenuRapporten");
    ASSERT_NE(menu, nullptr);
    emit menu->aboutToShow();
    QAction* report = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == "kruis.sql")
            report = a;
    ASSERT_NE(report, nullptr);
    report->trigger();
    ASSERT_EQ(form->findChild<QLabel*>("LabelMenu")->text(), "Database");
    auto pageText = [] {
        QFile page(LocalPath(ProgramSettings().ThisUser.Get().tempHTML(TPaths(ProgramSettings()))));
        EXPECT_TRUE(page.open(QIODevice::ReadOnly)) << page.fileName().toStdString();
        return QString::fromUtf8(page.readAll());
    };
    QString html = pageText();
    EXPECT_TRUE(html.contains("<h2>Documenten per project</h2><p>Bureausjabloon</p>")) << html.toStdString();
    EXPECT_TRUE(html.contains(">1001<"));

    // The page went to the browser tab; the table commands act on the grid's tab.
    form->findChild<QTabWidget*>("PageControlMain")->setCurrentIndex(0);
    QAction* table = form->findChild<QAction*>("ActionCrosstableDefault");
    ASSERT_TRUE(table->isEnabled());
    table->trigger();
    html = pageText();
    EXPECT_FALSE(html.contains("Bureausjabloon"));
    EXPECT_TRUE(html.contains("Documenten per project"));
    EXPECT_TRUE(html.contains(">1001<"));

    // The vertical table of the rows goes into the chart side by side, under
    // the report's title with its subject below.
    form->findChild<QTabWidget*>("PageControlMain")->setCurrentIndex(0);
    ui.AnswerMessage(mrOk);
    form->findChild<QAction*>("ActionCrosstableVert")->trigger();
    auto* chart = form->findChild<TChartPanel*>("ChartPanel");
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->ComboBoxStacked->currentText(), "b. Naast elkaar");
    EXPECT_EQ(chart->Chart1->toolTip(), "Documenten per project");
    EXPECT_EQ(chart->LabelFoot->text(), "Documenten per project");
    // The number field is the value; every copied row gets its own bar,
    // also the rows of the same project, the empty sum row none.
    ASSERT_EQ(chart->ListBoxXY->count(), 1);
    EXPECT_EQ(chart->ListBoxXY->item(0)->text(), "aantal");
    EXPECT_EQ(chart->Chart1->series().size(), 1);
    const auto xAxes = chart->Chart1->axes(Qt::Horizontal);
    ASSERT_EQ(xAxes.size(), 1);
    auto* categories = qobject_cast<QBarCategoryAxis*>(xAxes.first());
    ASSERT_NE(categories, nullptr);
    EXPECT_EQ(categories->categories(), (QStringList{"1001", "1001 (2)", "1002"}));
    form->findChild<QAction*>("ActionChart")->trigger();
    QApplication::processEvents();
    saveScreenshot(*form, "formpindex-vertical-table-chart");

    // "Crosstable" then "Transpose": the projects become the bars. The sum
    // row and the sum column the table got are no bars and no series: each
    // bar is as high as its count.
    form->findChild<QPushButton*>("BtnCrosstable")->click();
    const auto drawn = [chart] {
        QStringList sets;
        for (QAbstractSeries* s : chart->Chart1->series())
            if (auto* bars = qobject_cast<QAbstractBarSeries*>(s))
                for (QBarSet* set : bars->barSets()) {
                    QStringList values;
                    for (int i = 0; i < set->count(); ++i)
                        values << QString::number(set->at(i));
                    sets << set->label() + "=" + values.join(',');
                }
        const auto x = chart->Chart1->axes(Qt::Horizontal);
        auto* axis = x.isEmpty() ? nullptr : qobject_cast<QBarCategoryAxis*>(x.first());
        return (axis ? axis->categories().join(',') : QString()) + " " + sets.join(' ');
    };
    QStringList values;
    for (int i = 0; i < chart->ListBoxXY->count(); ++i)
        values << chart->ListBoxXY->item(i)->text();
    EXPECT_EQ(values, (QStringList{"b", "e"}));
    const QStringList perProject = firstColumn("SELECT CONCAT(prnr, ':', lt, ':', COUNT(*)) FROM i_nrs "
                                               "GROUP BY prnr, lt ORDER BY prnr, lt");
    const auto count = [&perProject](const QString& prnr, const QString& lt) {
        for (const QString& line : perProject)
            if (line.startsWith(prnr + ":" + lt + ":"))
                return line.section(':', 2);
        return QStringLiteral("0");
    };
    EXPECT_EQ(drawn(),
              QStringLiteral("1001,1002 b=%1,%2 e=%3,%4")
                  .arg(count("1001", "b"), count("1002", "b"), count("1001", "e"), count("1002", "e")));
    form->findChild<QPushButton*>("BtnTransposeStringgrid")->click();
    values.clear();
    for (int i = 0; i < chart->ListBoxXY->count(); ++i)
        values << chart->ListBoxXY->item(i)->text();
    EXPECT_EQ(values, (QStringList{"1001", "1002"}));
    EXPECT_EQ(drawn(),
              QStringLiteral("b,e 1001=%1,%2 1002=%3,%4")
                  .arg(count("1001", "b"), count("1001", "e"), count("1002", "b"), count("1002", "e")));
    auto* crossGrid = form->findChild<QTableWidget*>("StringGridCrt");
    ASSERT_NE(crossGrid, nullptr);
    EXPECT_EQ(crossGrid->item(1, 0)->text(), "b");
    EXPECT_TRUE(ui.Problems().isEmpty()) << ui.Problems().join('\n').toStdString();
}

// The calendar of the "Kalender" pane: "Nieuwe Actie" makes an action on
// the chosen date, and a click on a date while the row is edited moves it
// there, keeping the time of day.
TEST_F(FormPIndexTest, CalendarNewActionOnTheChosenDate)
{
    auto form = openWindow();
    auto* period = form->findChild<TPeriodPanel*>();
    ASSERT_NE(period, nullptr);
    QCalendarWidget* calendar = period->Calendar();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar, form->findChild<QCalendarWidget*>("AdvSmoothCalendarGroup1"));
    QAction* task = nullptr;
    for (QAction* a : calendar->actions())
        if (a->objectName() == "ActionCalendarTask")
            task = a;
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->text(), "Nieuwe Actie");
    ASSERT_TRUE(task->isEnabled());
    calendar->setSelectedDate(QDate(2024, 5, 6));
    task->trigger();
    EXPECT_EQ(form->findChild<QLabel*>("LabelMenu")->text(), "Acties");
    Dataset& ds = module->QueryTavo;
    ASSERT_EQ(ds.State(), DatasetState::Insert);
    const QDateTime first = ds.FieldByName("tijd")->AsDateTime();
    EXPECT_EQ(first.date(), QDate(2024, 5, 6));

    emit calendar->clicked(QDate(2024, 5, 8));
    EXPECT_EQ(ds.FieldByName("tijd")->AsDateTime().date(), QDate(2024, 5, 8));
    EXPECT_EQ(ds.FieldByName("tijd")->AsDateTime().time(), first.time());
    EXPECT_EQ(form->windowTitle(), "20240508");
    ds.Cancel();
    // Not editing: a click only selects the period.
    emit calendar->clicked(QDate(2024, 5, 9));
    EXPECT_NE(form->windowTitle(), "20240509");
    // The one-day period of the first click grows to the later date.
    EXPECT_EQ(form->findChild<QDateEdit*>("DateTimePickerDTstart")->date(), QDate(2024, 5, 8));
    EXPECT_EQ(form->findChild<QDateEdit*>("DateTimePickerDTend")->date(), QDate(2024, 5, 9));
}

} // namespace

namespace {

// "Onderhoud" in the Extra menu opens the settings dialog modally over the
// running window; what the user changes there and confirms with OK is in
// the user's settings file afterwards, and the grid is there again.
TEST_F(FormPIndexTest, MaintenanceOpensTheSettingsDialogAndOkSavesTheUser)
{
    auto form = openWindow();
    auto* action = form->findChild<QAction*>("ActionMaintanance");
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), "Onderhoud");
    bool shown = false;
    QTimer::singleShot(0, form.get(), [&] {
        auto* dlg = form->findChild<TPagesDlg*>("PagesDlg");
        ASSERT_NE(dlg, nullptr);
        shown = dlg->isVisible() && QApplication::activeModalWidget() == dlg;
        EXPECT_EQ(dlg->PageControl1->currentIndex(), 0);
        dlg->EditUserLastname->setText("Bouwer");
        dlg->OKBtn->click();
    });
    QTimer::singleShot(20000, form.get(), [&] {
        if (auto* dlg = form->findChild<TPagesDlg*>("PagesDlg"))
            dlg->done(-1);
    });
    action->trigger();
    EXPECT_TRUE(shown);
    EXPECT_EQ(ProgramSettings().ThisUser.Get().MyLastname, "Bouwer");
    EXPECT_TRUE(readFile(serverIni()).contains("MyLastname=Bouwer")) << readFile(serverIni()).toStdString();
    EXPECT_EQ(gridColumn("nummer"), (QStringList{"000001", "000002"}));
}

// "Alleen dit project" is one state: the check mark, the status bar's
// clicks and the project box all change the same limit of the grid, and
// the check mark always shows it.
TEST_F(FormPIndexTest, OnlyThisProjectIsOneStateWhicheverControlChangesIt)
{
    auto form = openWindow();
    TStreamQuery& q = *form->StreamQuery();
    ASSERT_TRUE(form->findChild<QAction*>("ActionOnlyThisPrnr")->isChecked());
    ASSERT_TRUE(q.OnlyThisPrnr());
    ASSERT_EQ(gridColumn("prnr"), (QStringList{"1001", "1001"}));

    // The menu's check mark: all projects.
    form->findChild<QAction*>("ActionOnlyThisPrnr")->trigger();
    EXPECT_FALSE(form->findChild<QAction*>("ActionOnlyThisPrnr")->isChecked());
    EXPECT_FALSE(q.OnlyThisPrnr());
    EXPECT_EQ(gridColumn("prnr").size(), 3);

    // A click on the status bar: this project again, grid and mark alike.
    form->StatusBar1Click(0);
    EXPECT_TRUE(q.OnlyThisPrnr());
    EXPECT_TRUE(form->findChild<QAction*>("ActionOnlyThisPrnr")->isChecked());
    EXPECT_EQ(gridColumn("prnr"), (QStringList{"1001", "1001"}));
    // A double click: all projects, grid and mark alike.
    form->StatusBar1Click(0, true);
    EXPECT_FALSE(q.OnlyThisPrnr());
    EXPECT_FALSE(form->findChild<QAction*>("ActionOnlyThisPrnr")->isChecked());
    EXPECT_EQ(gridColumn("prnr").size(), 3);

    // Choosing a project in the box limits the grid again: the mark follows.
    form->TimerPrnrChange->stop();
    form->findChild<TVekComboboxList*>("ComboBoxListPrnr")->setEditText(kProject2);
    form->ProjectSelection()->TimerPrnrChangeTimer();
    EXPECT_TRUE(q.OnlyThisPrnr());
    EXPECT_TRUE(form->findChild<QAction*>("ActionOnlyThisPrnr")->isChecked());
    closeWindow(form);
}

// What the status line says: no SQL of the fetch, and a search repeated
// many times does not make it longer each time. The grid marks its
// current row.
TEST_F(FormPIndexTest, StatusLineSpeaksPlainlyAndKeepsItsLengthGridMarksTheCurrentRow)
{
    auto form = openWindow();
    form->Streams()->ActionUit();
    form->Streams()->ActionIngekomen();
    for (const char* fragment : {"IS NULL", ":status", "SELECT", "LOCATE(", " IN ("})
        EXPECT_FALSE(form->StatusText().contains(fragment)) << form->StatusText().toStdString();

    QLineEdit* edit = form->findChild<QComboBox*>("ComboboxTextSearch")->lineEdit();
    edit->setText("fund");
    form->TextSearch()->TimerZoekTimer();
    const qsizetype once = form->StatusText().size();
    for (int i = 0; i < 10; ++i) {
        edit->setText(i % 2 ? "fund" : "verg");
        form->TextSearch()->TimerZoekTimer();
    }
    EXPECT_LE(form->StatusText().size(), once + 4) << form->StatusText().toStdString();
    form->TextSearch()->FilterReset();
    for (int i = 0; i < 5; ++i)
        form->Streams()->TabControl1Change();
    EXPECT_LT(form->StatusText().size(), 120) << form->StatusText().toStdString();

    TDBGrid* grid = form->findChild<tavo::TGridPage*>("GridPage")->DBGrid1;
    Dataset& ds = module->QueryTavo;
    ds.Last();
    QApplication::processEvents();
    const int current = grid->currentIndex().row();
    ASSERT_EQ(current, ds.RecordCount() - 1);
    QAbstractItemModel* model = grid->model();
    EXPECT_TRUE(model->data(model->index(current, 1), Qt::BackgroundRole).isValid());
    EXPECT_FALSE(model->data(model->index(0, 1), Qt::BackgroundRole).isValid());
    EXPECT_TRUE(model->headerData(current, Qt::Vertical).toString().startsWith(QChar(0x25B6)));
    closeWindow(form);
}

// The stream buttons pass the keys held with the click: Ctrl on
// "Uitgegaan" while on the incoming documents opens the correspondence.
TEST_F(FormPIndexTest, StreamButtonsPassTheKeysHeldWithTheClick)
{
    auto form = openWindow();
    ASSERT_EQ(form->findChild<QLabel*>("LabelMenu")->text(), "Ingekomen");
    auto* uit = form->findChild<QAction*>("ActionUit");
    QWidget* button = form->findChild<QToolBar*>("ToolBarProject")->widgetForAction(uit);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(form->findChild<QLabel*>("LabelMenu")->text(), "Correspondentie");
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(form->findChild<QLabel*>("LabelMenu")->text(), "Uitgegaan");
    closeWindow(form);
}

// "Wijzig veld" of the project commands reaches the pick list: the value
// picked there goes into the chosen column of every selected row.
TEST_F(FormPIndexTest, ChangeFieldReachesThePickListAndChangesTheSelectedRows)
{
    auto form = openWindow();
    ASSERT_EQ(gridColumn("p"), (QStringList{"", ""}));
    TDBGrid* grid = form->findChild<tavo::TGridPage*>("GridPage")->DBGrid1;
    const int column = grid->model()->columnCount() > 3 ? 3 : -1; // "p", changeable on many rows
    ASSERT_EQ(grid->model()->headerData(column, Qt::Horizontal).toString(), "p");
    DBGridMarkAll(grid, true);
    grid->setCurrentIndex(grid->model()->index(0, column));

    QString pickCaption;
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* pick = qobject_cast<TFormCombobox*>(QApplication::activeModalWidget())) {
            pickCaption = pick->windowTitle();
            pick->ComboBox1->setEditText("Q");
            pick->accept();
        }
    });
    answer.start();
    auto* stamp = form->findChild<QMenu*>("MenuProjectCommands")->findChild<QAction*>("ActionProjectStamp");
    ASSERT_NE(stamp, nullptr);
    ASSERT_TRUE(stamp->isEnabled());
    stamp->trigger();
    answer.stop();
    EXPECT_EQ(pickCaption, "Ingekomen,p") << form->StatusText().toStdString();
    EXPECT_EQ(gridColumn("p"), (QStringList{"Q", "Q"}));
    closeWindow(form);
}

} // namespace
