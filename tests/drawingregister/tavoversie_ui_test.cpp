// The drawing register started through its real start-up chain on a
// sandboxed Tavodrive and the test database.

#include "tavoversietest.h"

#include "foundation/recordeditor_ui.h"

#include "communication/auxdialogs_ui.h"
#include "database/demodrawings.h"
#include "drawingregister/formtavoversie_ui.h"
#include "drawingregister/lodradialogs_ui.h"
#include "drawingregister/tavoversiestartup_ui.h"
#include "settings/aboutbox_ui.h"

#include "database/gridpage_ui.h"
#include "foundation/dbgrid_ui.h"
#include "foundation/pathtemplates.h"
#include "foundation/tcrypt.h"
#include "legacylib/vekcombobox_ui.h"
#include "legacylib/veklib.h"
#include "platform/inifile.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"
#include "settings/settingsobjects.h"
#include "support/filewrites.h"
#include "support/screenshot.h"
#include "support/settingsmessages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QToolButton>

using namespace tavo;

using tavotest::TavoversieTest;

namespace {

// Reads the row the dataset stands on at the moment of the call, so the Locate or window action
// before it decides which record is meant.
QString current(const Dataset& ds, const char* field)
{
    return ds.FieldByName(QString::fromLatin1(field))->AsString();
}

} // namespace

// The arguments are project, author and drawing number. Author and number go into the two search
// boxes and narrow the table to one row of the six; the number alone would not do, because author
// PK has an A101 as well.
TEST_F(TavoversieTest, OpensOnTheDrawingOfTheCommandLine)
{
    ScopedUserInteraction scoped(&answers);
    TTavoVersieStartup startup(ProgramSettings(), {"1001", "RV", "A101"}, instances.path());
    // Run() returns once the window is up and leaves the event loop to its caller. That is why the
    // tests can go on working with the window from here.
    ASSERT_EQ(startup.Run(), TVersieStartOutcome::MessageLoop);
    TFormTavoVersie* window = startup.MainWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    TDataModLodraDAC* dm = startup.DataModule();
    EXPECT_EQ(current(dm->TablePrnr, "prnr"), "1001");
    EXPECT_EQ(dm->TableTek.RecordCount(), 1);
    EXPECT_EQ(current(dm->TableTek, "aut") + " " + current(dm->TableTek, "tnr"), "RV A101");
    EXPECT_EQ(window->findChild<QComboBox*>("CmbBoxAut")->currentText(), "RV");
    EXPECT_EQ(window->findChild<QLineEdit*>("EditTnr")->text(), "A101");
    EXPECT_TRUE(window->windowTitle().startsWith("Tavoversie >1001")) << window->windowTitle().toStdString();

    // Clearing the boxes shows the whole project again.
    window->findChild<QLineEdit*>("EditTnr")->clear();
    window->findChild<QComboBox*>("CmbBoxAut")->setEditText("");
    // The boxes filter as they change: no button is pressed and no events are processed between
    // emptying them and this count.
    EXPECT_EQ(dm->TableTek.RecordCount(), 6);
    // Lets the pending repaint happen, so the picture shows the full list and not the filtered
    // one.
    QApplication::processEvents();
    tavotest::saveScreenshot(*window, "tavoversie-main");
}

// The drawing number is part of the key together with project and author. Typing A101 over A102
// therefore clashes with an existing row of the same author, and the test follows what happens to
// the dataset, the message and the stored row.
TEST_F(TavoversieTest, ATakenNumberTypedInTheGridIsNamedAndTheEditKept)
{
    ScopedUserInteraction scoped(&answers);
    TTavoVersieStartup startup(ProgramSettings(), {"1001", "PK"}, instances.path());
    ASSERT_EQ(startup.Run(), TVersieStartOutcome::MessageLoop);
    TDataModLodraDAC* dm = startup.DataModule();
    ASSERT_TRUE(dm->TableTek.Locate("tnr", "A102"));
    // Drops what the start itself may have told, so the count of one message below belongs to the
    // refused edit.
    answers.Clear();
    auto* grid = startup.MainWindow()->findChild<TDBGrid*>("DBGridTek");
    const int column = DBGridColumnIndexByFieldName(grid, "tnr");
    // The grid's current row moved along with the Locate, so this cell is the tnr of A102. The
    // column is looked up by field name because its position is a matter of layout.
    const QModelIndex cell = grid->model()->index(grid->currentIndex().row(), column);
    // A101 of the same author exists: the key is refused, in the user's words.
    EXPECT_FALSE(grid->model()->setData(cell, "A101"));
    // The refusal does not cancel the edit: the dataset stays in Edit with A101 in the field, and
    // the user can correct or undo it.
    EXPECT_EQ(dm->TableTek.State(), DatasetState::Edit);
    EXPECT_EQ(current(dm->TableTek, "tnr"), "A101") << "what was typed stays";
    ASSERT_EQ(answers.MessageTexts().size(), 1);
    EXPECT_TRUE(
        answers.MessageTexts().at(0).contains("Tekeningnummer A101 bestaat al bij project 1001, auteur PK"))
        << answers.MessageTexts().at(0).toStdString();
    EXPECT_FALSE(answers.MessageTexts().at(0).contains("Duplicate")) << "no server text";
    // Asks the database itself, since the dataset shows the typed A101 while the stored row must
    // still be A102.
    EXPECT_EQ(firstColumn("SELECT COUNT(*) FROM teknrs WHERE prnr='1001' AND aut='PK' AND tnr='A102'"),
              QStringList{"1"});
}

// Goes through the direct items of each menu without triggering them. An item may be disabled only
// if its hint says that it is not available yet; an enabled item is accepted as it is.
TEST_F(TavoversieTest, EveryMenuItemWorksOrSaysItIsNotThereYet)
{
    ScopedUserInteraction scoped(&answers);
    TTavoVersieStartup startup(ProgramSettings(), {}, instances.path());
    ASSERT_EQ(startup.Run(), TVersieStartOutcome::MessageLoop);
    for (QAction* menu : startup.MainWindow()->menuBar()->actions()) {
        if (!menu->menu())
            continue;
        for (QAction* item : menu->menu()->actions()) {
            // Separators have nothing to check and submenus are not entered, so items deeper down
            // fall outside this rule.
            if (item->isSeparator() || item->menu())
                continue;
            if (!item->isEnabled()) {
                EXPECT_TRUE(item->toolTip().startsWith("Nog niet beschikbaar")) << item->text().toStdString();
            }
        }
    }
    // Checked apart from the loop, which would also be content with a disabled print item that
    // carries the right hint.
    auto* print = startup.MainWindow()->findChild<QAction*>("ActionPrint");
    ASSERT_NE(print, nullptr);
    EXPECT_TRUE(print->isEnabled());
}

// Both starts get the same instances folder, which is how the second finds the first; the first
// object has to stay alive while the second runs. Another project on the command line makes no
// difference: the second ends without a window.
TEST_F(TavoversieTest, ASecondStartEnds)
{
    ScopedUserInteraction scoped(&answers);
    TTavoVersieStartup first(ProgramSettings(), {"1001"}, instances.path());
    ASSERT_EQ(first.Run(), TVersieStartOutcome::MessageLoop);
    TTavoVersieStartup second(ProgramSettings(), {"1002"}, instances.path());
    EXPECT_EQ(second.Run(), TVersieStartOutcome::SecondInstanceResumed);
    EXPECT_EQ(second.MainWindow(), nullptr);
    EXPECT_TRUE(answers.MessageTexts().contains("Tavoversie draait al..."));
}

// Runs the same action twice, first with no program folder and then with a small script in the
// program's place that writes down its arguments. The project number of the command line has to
// arrive as the only argument.
TEST_F(TavoversieTest, TheAddressListStartsTheContactManagerOnTheProject)
{
    ScopedUserInteraction scoped(&answers);
    TTavoVersieStartup startup(ProgramSettings(), {"1001"}, instances.path());
    ASSERT_EQ(startup.Run(), TVersieStartOutcome::MessageLoop);
    auto* action = startup.MainWindow()->findChild<QAction*>("ActionAdrLIst");
    ASSERT_NE(action, nullptr);

    // The settings' program folder is not there: the user is told, nothing starts.
    answers.Clear();
    action->trigger();
    ASSERT_EQ(answers.MessageTexts().size(), 1);
    // The message begins with error number 3 and shows the path as the settings give it, with the
    // k: drive, not the sandbox folder behind it.
    EXPECT_EQ(answers.MessageTexts().at(0), "3 Pad niet gevonden: k:\\apps\\tavocontact.exe");

    // The settings name "tavocontact.exe"; the program on this system is
    // "tavocontact" in that folder.
    const QString out = sandbox.root() + "/args.txt";
    // The script writes to a .part file and then renames it, so the file waited for below is
    // complete as soon as it exists. printf repeats its format for each argument: one argument
    // 1001 gives "1001|", a second one would add another piece with a bar.
    const QString script =
        sandbox.writeFile("Tavodrive/apps/tavocontact", "#!/bin/sh\nprintf '%s|' \"$@\" > \"" + out.toUtf8() +
                                                            ".part\"\nmv \"" + out.toUtf8() + ".part\" \"" +
                                                            out.toUtf8() + "\"\n");
    // A file just written has no execute right of its own accord; without it the start would fail.
    QFile::setPermissions(script, QFile::permissions(script) | QFile::ExeOwner);
    answers.Clear();
    action->trigger();
    EXPECT_TRUE(answers.MessageTexts().isEmpty()) << answers.MessageTexts().join('|').toStdString();
    // The script runs as a separate process and may finish after trigger() has returned, so its
    // file is polled every 20 ms. After 10 seconds the wait ends, and the open below fails the
    // test instead of leaving it hanging.
    QElapsedTimer wait;
    wait.start();
    while (!QFile::exists(out) && wait.elapsed() < 10000)
        QThread::msleep(20);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "1001|");
}

// Uses its own sandbox instead of the fixture, since the drive must be gone before the start and
// no database is needed.
TEST(TavoversieStart, WithoutTheTavodriveNothingIsCreated)
{
    tavotest::Sandbox sandbox;
    QTemporaryDir instances;
    ScriptedUserInteraction answers;
    ScopedUserInteraction scoped(&answers);
    // Takes away the folder that plays the K: drive; the start must notice this before it makes
    // the window.
    QDir(sandbox.tavodrive()).removeRecursively();
    TTavoVersieStartup startup(ProgramSettings(), {}, instances.path());
    EXPECT_EQ(startup.Run(), TVersieStartOutcome::TavodriveMissing);
    EXPECT_EQ(startup.MainWindow(), nullptr);
    // Compares the whole list, so this text must also be the only message: nothing after the drive
    // check may speak up.
    EXPECT_EQ(answers.MessageTexts(),
              QStringList{"Tavodrive (K:) niet gevonden,\r\nTip: Check de toegang tot de "
                          "Tavodrive in Fileexplorer"});
}

// A start without the office's all-users settings file names that file as it
// lies on this machine, with one kind of separator, where the user can put
// it; once it is there the start reads it and names it no more.
TEST_F(TavoversieTest, AMissingAllUsersSettingsFileIsNamedWhereItBelongs)
{
    // The file is named after the running application, here the test program, so the name is asked
    // for and not written out.
    const QString relative = "programdata/Velkaro/tavo/" + GetApplicationName() + ".ini";
    const QString expected = sandbox.root() + "/" + relative;
    ScopedUserInteraction scoped(&answers);
    {
        // The inner block ends this start before the next one. Both use the same instances folder,
        // and a first start still alive would make the second one end as a second instance.
        TTavoVersieStartup startup(ProgramSettings(), {"1001"}, instances.path());
        ASSERT_EQ(startup.Run(), TVersieStartOutcome::MessageLoop);
    }
    const QString told = answers.MessageTexts().join('|');
    const QStringList names = tavotest::MissingSettingsFileNames(answers.MessageTexts());
    // Stops here when fewer than three names were told, and shows the messages; the comparison
    // below looks at the first three.
    ASSERT_GE(names.size(), 3) << told.toStdString();
    // Compares full paths, so a name with backslashes left in it or with the drive of the settings
    // would not pass.
    EXPECT_EQ(names.mid(0, 3), QStringList({expected, expected, expected})) << told.toStdString();

    answers.Clear();
    // One section with one value is enough, as the test is about the file being there and being
    // read.
    sandbox.writeFile(relative, "[Company]\r\nCompanyName=Demobureau Tavo\r\n");
    {
        TTavoVersieStartup startup(ProgramSettings(), {"1001"}, instances.path());
        ASSERT_EQ(startup.Run(), TVersieStartOutcome::MessageLoop);
    }
    // Only this file must have gone from the messages; others that are missing in the sandbox may
    // still be named.
    EXPECT_FALSE(tavotest::MissingSettingsFileNames(answers.MessageTexts()).contains(expected))
        << answers.MessageTexts().join('|').toStdString();
}

// "Maak Auteur" from the menu offers the author list that comes with the
// program: a code typed in the dialog needs four characters; left empty, the
// list is offered with the authors that have their folders ticked, and the
// authors ticked there get their folders and a header row.
TEST_F(TavoversieTest, MakeAuthorOffersTheListThatComesWithTheProgram)
{
    // With its folder in both trees the author RV counts as present, which is what ticks it in the
    // list offered later.
    for (const char* tree : {"publ", "historie"})
        QDir().mkpath(sandbox.tavodrive() + "/" + tree + "/1001/tekeningen/RV Rijnveld Architecten");
    ScopedUserInteraction scoped(&answers);
    TTavoVersieStartup startup(ProgramSettings(), {"1001"}, instances.path());
    ASSERT_EQ(startup.Run(), TVersieStartOutcome::MessageLoop);
    TFormTavoVersie* window = startup.MainWindow();
    answers.Clear();
    // The author list is found next to the program. The test runs from another place, so the name
    // of the built register is put in instead of its own.
    SetExeFileName(QStringLiteral(TAVO_BUILD_DIR) + "/drawingregister/tavoversie");
    QAction* make = window->findChild<QAction*>("ActionCreateAuthor");
    ASSERT_TRUE(make);

    // Answers the author dialog with `typed`, then (when it is offered) the
    // list by ticking `tick`; what the list offered is kept.
    QStringList offered;
    // A repeating timer is used because one trigger can bring up two dialogs after each other, and
    // a single shot could answer only the first. Each tick looks through the top-level windows for
    // one that is visible.
    auto answer = [&](const QString& typed, const QString& tick) {
        auto* timer = new QTimer(window);
        timer->setInterval(5);
        // typed, tick and timer are captured by value because they belong to the call of answer,
        // which has returned before the first tick; offered lives in the test and is shared by
        // reference.
        QObject::connect(timer, &QTimer::timeout, window, [&, typed, tick, timer] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* d = qobject_cast<TFormLodraAuteur*>(w); d && d->isVisible()) {
                    d->ComboBoxListAut->setEditText(typed);
                    if (typed.isEmpty()) {
                        // Leaving the author dialog without a code leads on to the list, so the
                        // timer keeps running to answer that one too.
                        d->reject();
                    } else {
                        timer->stop(); // no list follows a typed code
                        timer->deleteLater();
                        d->accept();
                    }
                } else if (auto* t = qobject_cast<TFormThemeCheck*>(w); t && t->isVisible()) {
                    offered.clear();
                    for (int i = 0; i < t->CheckListBoxThemes->count(); ++i) {
                        QListWidgetItem* item = t->CheckListBoxThemes->item(i);
                        // The state is noted before the tick is set, so a + means that the program
                        // itself offered the author as ticked. "CONS Constructeur" without a + was
                        // therefore not there before.
                        offered << item->text() + (item->checkState() == Qt::Checked ? "+" : "");
                        if (item->text() == tick)
                            item->setCheckState(Qt::Checked);
                    }
                    // Stopped before the dialog closes; a timer left running would also answer the
                    // dialogs of a later trigger.
                    timer->stop();
                    timer->deleteLater();
                    t->accept();
                }
            }
        });
        timer->start();
    };

    // The code is the part before the first blank: ARC has three characters where four are needed.
    // The message names it, and no list follows.
    answer("ARC Architectenbureau", {});
    make->trigger();
    EXPECT_EQ(answers.MessageTexts(), QStringList{"ARC Architectenbureau: lengte ID<4 (ARC)"});
    EXPECT_TRUE(offered.isEmpty());

    answer({}, "CONS Constructeur");
    make->trigger();
    EXPECT_TRUE(offered.contains("RV Rijnveld Architecten+")) << offered.join('|').toStdString();
    EXPECT_TRUE(offered.contains("CONS Constructeur")) << offered.join('|').toStdString();
    // The folder carries the code, the first word of the ticked line, and must appear in both
    // trees.
    for (const char* tree : {"publ", "historie"})
        EXPECT_TRUE(QDir(sandbox.tavodrive() + "/" + tree + "/1001/tekeningen/CONS").exists()) << tree;
    // The header row has a dash for tnr, p and s and the author's name in capitals, which joined
    // gives "---CONSTRUCTEUR".
    EXPECT_EQ(firstColumn("SELECT CONCAT(tnr, p, s, onderw) FROM teknrs WHERE prnr='1001' AND aut='CONS'"),
              QStringList{"---CONSTRUCTEUR"});
}

// The number before the first blank is not in the register, so completing the box leads to a new
// project row. The user sees it in the record editor first, and what is stored is the corrected
// name, not the one typed in the box.
TEST_F(TavoversieTest, CompletingAProjectTheRegisterLacksAddsIt)
{
    ScopedUserInteraction scoped(&answers);
    TTavoVersieStartup startup(ProgramSettings(), {"1001"}, instances.path());
    ASSERT_EQ(startup.Run(), TVersieStartOutcome::MessageLoop);
    auto* box = startup.MainWindow()->findChild<QComboBox*>("ComboBoxListPrnr");
    box->setEditText("1003 Nog niet in de tekeningen");
    // the new project is offered in the record editor, where its name is corrected
    bool offered = false;
    // Queued before the call that opens the editor, because offered is checked straight after that
    // call. When no visible editor is found the lambda returns early, and the test then fails on
    // offered.
    QTimer::singleShot(0, startup.MainWindow(), [&] {
        auto* editor = startup.MainWindow()->findChild<TFormDBEdit*>();
        if (!editor || !editor->isVisible())
            return;
        offered = true;
        EXPECT_TRUE(editor->Editor().RowEditable(1)) << "promschr";
        // Row 1 is the promschr row checked above and column 1 holds its value; the click after it
        // confirms the record.
        editor->StringGridDB->item(1, 1)->setText("Nog niet in de tekeningen (nieuw)");
        editor->BitBtn1->click();
    });
    startup.MainWindow()->ComboBoxListPrnrComplete();
    EXPECT_TRUE(offered);
    EXPECT_EQ(firstColumn("SELECT CONCAT(prnr, '|', promschr) FROM tekprnr WHERE prnr='1003'"),
              QStringList{"1003|Nog niet in de tekeningen (nieuw)"});
    TDataModLodraDAC* dm = startup.DataModule();
    // The register moves to the new project at once, and having no drawings the drawing list is
    // empty.
    EXPECT_EQ(current(dm->TablePrnr, "prnr"), "1003");
    EXPECT_EQ(dm->TableTek.RecordCount(), 0);
    // The row is changed in the dataset and not through the box, to show that the box follows the
    // dataset.
    EXPECT_TRUE(startup.MainWindow()->DataModule()->TablePrnr.Locate("prnr", "1001"));
    EXPECT_EQ(box->currentText(), "1001 Woonhuis De Linde") << "another project row writes the box";
}

// The status line counts the position in the selection, not the number of names handled. A project
// without a name to take over gives no line but does use up its number.
TEST_F(TavoversieTest, SyncingNamesCountsTheSelectedProjects)
{
    // Two projects that exist in the register only, and one changed name in projstat. They are
    // written before the start, so the tables open with them.
    exec("INSERT INTO tekprnr (prnr, promschr) VALUES ('1001A', 'Niet bij tavo'), ('1004', 'Ook niet')");
    exec("UPDATE projstat SET promschr='Woonhuis De Linde (nieuw)' WHERE prnr='1001'");
    ScopedUserInteraction scoped(&answers);
    TTavoVersieStartup startup(ProgramSettings(), {"1001"}, instances.path());
    ASSERT_EQ(startup.Run(), TVersieStartOutcome::MessageLoop);
    TFormTavoVersie* window = startup.MainWindow();
    // A status bar shows only its last message, so each one is collected as it passes by.
    QStringList statuses;
    auto* statusBar = window->findChild<QStatusBar*>("StatusBar1");
    QObject::connect(statusBar, &QStatusBar::messageChanged, [&](const QString& text) { statuses << text; });
    auto* grid = window->findChild<TDBGrid*>("DBGridPrnr");
    Dataset& prnr = startup.DataModule()->TablePrnr;
    // SetCurrentRowSelected marks the row the dataset stands on, so each Locate has to come first.
    // The old selection is cleared, or the totals in the counter would be too high.
    const auto select = [&](const QStringList& numbers) {
        grid->ClearSelectedRows();
        for (const QString& n : numbers) {
            ASSERT_TRUE(prnr.Locate("prnr", n));
            grid->SetCurrentRowSelected(true);
        }
    };
    select({"1001", "1001A", "1002"});
    window->ActionSyncPromschrExecute();
    // Of the three, 1001 gives 1/3 and 1002 gives 3/3; 1001A is skipped in between, which leaves
    // two lines and no 2/3.
    EXPECT_TRUE(statuses.filter(" verwerkt (").size() == 2) << statuses.join("\n").toStdString();
    EXPECT_TRUE(statuses.filter(" verwerkt (1/3)").size() == 1);
    EXPECT_TRUE(statuses.filter(" verwerkt (3/3)").size() == 1);
    EXPECT_EQ(firstColumn("SELECT promschr FROM tekprnr WHERE prnr='1001'"),
              QStringList{"Woonhuis De Linde (nieuw)"});

    // Now the project without a name comes last: 1001 gives 1/3, 1002 gives 2/3, and 3/3 never
    // appears.
    statuses.clear();
    select({"1001", "1002", "1004"});
    window->ActionSyncPromschrExecute();
    EXPECT_TRUE(statuses.filter(" verwerkt (1/3)").size() == 1) << statuses.join("\n").toStdString();
    EXPECT_TRUE(statuses.filter(" verwerkt (2/3)").size() == 1);
    EXPECT_TRUE(statuses.filter(" verwerkt (3/3)").isEmpty());
}

// Selects two drawings, starts the menu action and fills in its dialog. One answer has to reach
// both drawings and their list of changes.
TEST_F(TavoversieTest, AChangeForTheSelectedDrawingsThroughTheMenu)
{
    ScopedUserInteraction scoped(&answers);
    TTavoVersieStartup startup(ProgramSettings(), {"1001", "PK"}, instances.path());
    ASSERT_EQ(startup.Run(), TVersieStartOutcome::MessageLoop);
    TFormTavoVersie* window = startup.MainWindow();
    auto* grid = window->findChild<TDBGrid*>("DBGridTek");
    Dataset& tek = startup.DataModule()->TableTek;
    grid->ClearSelectedRows();
    for (const char* tnr : {"A101", "A201"}) { // both at letter B
        ASSERT_TRUE(tek.Locate("tnr", tnr));
        grid->SetCurrentRowSelected(true);
    }
    answers.Clear();
    // Queued ahead of the trigger, because the results are read right after it: the dialog must be
    // answered while the action is still waiting for it.
    QTimer::singleShot(0, window, [window] {
        TFormWijz* dialog = window->FormWijz();
        ASSERT_NE(dialog, nullptr);
        // The letter follows from the selection: both drawings are at B, so C is proposed.
        EXPECT_EQ(dialog->windowTitle(), "Wijziging C");
        // February has no 31st; accept() must then refuse and leave the dialog open, so that the
        // same dialog can take the correct date.
        dialog->EditDatum->setText("31-02-2026");
        dialog->accept();
        EXPECT_TRUE(dialog->isVisible()) << "no such date: the dialog stays";
        dialog->EditDatum->setText("15-06-2026");
        dialog->EditInit->setText("JV");
        dialog->accept();
    });
    window->findChild<QAction*>("ActionWijziging")->trigger();
    // The date typed as 15-06-2026 is stored as 2026-06-15. CONCAT gives NULL as soon as one part
    // is NULL, so letter and date must both be filled.
    EXPECT_EQ(firstColumn("SELECT CONCAT(tnr, tekwak, tekakt) FROM teknrs WHERE prnr='1001' AND aut='PK' AND "
                          "tnr IN ('A101', 'A201') ORDER BY tnr"),
              (QStringList{"A101C2026-06-15", "A201C2026-06-15"}));
    // The initials belong to the change and not to the drawing, so they are read from tekwijz;
    // DISTINCT folds equal values into one line.
    EXPECT_EQ(
        firstColumn("SELECT DISTINCT wijzinit FROM tekwijz WHERE prnr='1001' AND wijz='C' AND tnr='A101'"),
        QStringList{"JV"});
    EXPECT_TRUE(answers.Problems().isEmpty()) << answers.Problems().join("\n").toStdString();
}

// Row 0 of the filter grid holds the value or the start of a range, row 1 the end of the range.
// The cases run on one window, one after the other, each overwriting the cells of the one before.
TEST_F(TavoversieTest, TheFilterGridFiltersByValueOrRange)
{
    ScopedUserInteraction scoped(&answers);
    TTavoVersieStartup startup(ProgramSettings(), {"1001"}, instances.path());
    ASSERT_EQ(startup.Run(), TVersieStartOutcome::MessageLoop);
    TFormTavoVersie* window = startup.MainWindow();
    Dataset& tek = startup.DataModule()->TableTek;
    window->findChild<QAction*>("ActionFilterDialog")->trigger();
    auto* grid = window->findChild<QTableWidget*>("StringGridFilter1");
    auto* check = window->findChild<QCheckBox*>("CheckBoxFilter1");
    ASSERT_TRUE(window->findChild<QWidget*>("PanelFilter")->isVisible());
    // Columns are found by their heading; -1 stands for not found, which the checks below turn
    // into a failure before an index is used.
    int tnr = -1, aut = -1;
    for (int c = 0; c < grid->columnCount(); ++c) {
        if (grid->horizontalHeaderItem(c)->text() == "tnr")
            tnr = c;
        if (grid->horizontalHeaderItem(c)->text() == "aut")
            aut = c;
    }
    ASSERT_GE(tnr, 0);
    ASSERT_GE(aut, 0);
    // A101 up to A102 gives four rows, two for PK and two for RV. A value without an end means
    // exactly that value: PK with A102 gives 1, although PK also has A201. The quote in O'B must
    // not break the filter; no author has that name, so no rows are left.
    const struct
    {
        const char* autFrom;
        const char* tnrFrom;
        const char* tnrTo;
        int rows;
    } cases[] = {{"", "A101", "A102", 4}, {"RV", "", "", 2}, {"PK", "A102", "", 1}, {"O'B", "", "", 0}};
    for (const auto& c : cases) {
        // The grid takes over each item and deletes the one it replaces. Empty cells are written
        // as well, so that nothing of an earlier case remains.
        grid->setItem(0, aut, new QTableWidgetItem(c.autFrom));
        grid->setItem(0, tnr, new QTableWidgetItem(c.tnrFrom));
        grid->setItem(1, tnr, new QTableWidgetItem(c.tnrTo));
        check->setChecked(true);
        // setChecked() does not send the clicked signal, so the handler is called by hand after
        // each change.
        window->CheckBoxFilter1Click();
        EXPECT_EQ(tek.RecordCount(), c.rows) << tek.Filter().toStdString();
    }
    // Without the check the filter is off, although the cells still hold the last case; the six
    // drawings of the project are back.
    check->setChecked(false);
    window->CheckBoxFilter1Click();
    EXPECT_EQ(tek.RecordCount(), 6);
}

// The new row takes its start from the current one: A201 counts on to A202, and author, phase and
// format come along. The letter stays empty, because a new drawing has no change yet.
TEST_F(TavoversieTest, ANewDrawingIsProposedAfterTheCurrentOne)
{
    ScopedUserInteraction scoped(&answers);
    TTavoVersieStartup startup(ProgramSettings(), {"1001", "PK"}, instances.path());
    ASSERT_EQ(startup.Run(), TVersieStartOutcome::MessageLoop);
    Dataset& tek = startup.DataModule()->TableTek;
    ASSERT_TRUE(tek.Locate("tnr", "A201"));
    // The proposal is filled in by the Insert itself; nothing is saved until the Post below.
    ASSERT_TRUE(tek.Insert());
    EXPECT_EQ(current(tek, "tnr"), "A202");
    EXPECT_EQ(current(tek, "aut") + current(tek, "fase") + current(tek, "formaat"), "PK05A1");
    EXPECT_TRUE(tek.FieldByName("tekwak")->IsNull());
    tek.FieldByName("onderw")->SetAsString("Gevels oost en west");
    ASSERT_TRUE(tek.Post()) << tek.LastError().toStdString();
    // ISNULL gives 1 for an empty field, so A202 with two empty fields reads "A20211": no file id
    // and no date of change were taken over.
    EXPECT_EQ(firstColumn("SELECT CONCAT(tnr, ISNULL(docid), ISNULL(tekakt)) FROM teknrs WHERE tnr='A202'"),
              QStringList{"A20211"});
}

// A failing connection does not stop the start: the window opens with closed tables and the reason
// is told. The test needs no database, so it makes its own sandbox and not the one of the fixture.
TEST(TavoversieStart, WithoutADatabaseTheWindowOpensEmptyAndSaysWhy)
{
    tavotest::Sandbox sandbox;
    // Points the register to port 1 on this machine, where normally nothing listens, so the
    // connection is refused. The file must be there before the start reads it.
    sandbox.writeFile("Tavodrive/Appdata/netwtavo.ini",
                      "[MySQL]\r\nServer=127.0.0.1\r\nPort=1\r\nDataBase=tavo\r\n");
    QTemporaryDir instances;
    ScriptedUserInteraction answers;
    ScopedUserInteraction scoped(&answers);
    TTavoVersieStartup startup(ProgramSettings(), {"1001", "RV", "A101"}, instances.path());
    ASSERT_EQ(startup.Run(), TVersieStartOutcome::MessageLoop);
    ASSERT_NE(startup.MainWindow(), nullptr);
    // The window exists but the project table never opened, so the actions below have no data to
    // work on.
    EXPECT_FALSE(startup.DataModule()->TablePrnr.Active());
    const QString messages = answers.MessageTexts().join("|");
    EXPECT_TRUE(messages.contains("Error in opening database")) << messages.toStdString();
    EXPECT_TRUE(messages.contains("127.0.0.1")) << "the connection message names the server";
    // Typing in the boxes without data does no harm.
    startup.MainWindow()->findChild<QLineEdit*>("EditTnr")->setText("A1");
    // Refreshing is tried as well, since it works on the same closed tables; getting through it is
    // the check.
    startup.MainWindow()->ActionActualizeExecute();
}

// On suspend the open edit is posted before the connection goes, or it would be lost with it. On
// resume the tables are opened again and the register returns to the project it was on.
TEST_F(TavoversieTest, SleepPostsTheEditAndWakingReopensTheTables)
{
    ScopedUserInteraction scoped(&answers);
    TTavoVersieStartup startup(ProgramSettings(), {"1002"}, instances.path());
    ASSERT_EQ(startup.Run(), TVersieStartOutcome::MessageLoop);
    TFormTavoVersie* window = startup.MainWindow();
    TDataModLodraDAC* dm = startup.DataModule();
    ASSERT_EQ(current(dm->TablePrnr, "prnr"), "1002");
    // Left in Edit on purpose, without a Post: saving it is up to the suspend.
    ASSERT_TRUE(dm->TableTek.Edit());
    dm->TableTek.FieldByName("onderw")->SetAsString("Schets bijgewerkt");
    window->WMPowerBroadcast(4); // suspend
    EXPECT_FALSE(dm->TablePrnr.Active());
    EXPECT_FALSE(dm->MyConnection1.Connected());
    // The module is disconnected at this point, so the text is read over the test's own connection
    // and must really be in the database.
    EXPECT_EQ(firstColumn("SELECT onderw FROM teknrs WHERE prnr='1002' AND tnr='S01'"),
              QStringList{"Schets bijgewerkt"});
    window->WMPowerBroadcast(7); // resume
    // The project table is not the only one: drawings, changes and locations must each be open
    // again.
    EXPECT_TRUE(dm->TableTek.Active());
    EXPECT_TRUE(dm->TableWijz.Active());
    EXPECT_TRUE(dm->TableLoc.Active());
    EXPECT_EQ(current(dm->TablePrnr, "prnr"), "1002") << "back on the same project";
    EXPECT_EQ(window->findChild<QStatusBar*>("StatusBar1")->currentMessage(), "Database reconnected.");
}

// The mark compares the file id of the drawing with that of the current change, so it can move
// when only the change table moves.
TEST_F(TavoversieTest, TheDrawingOfTheCurrentChangesFilesIsMarkedGreen)
{
    ScopedUserInteraction scoped(&answers);
    TTavoVersieStartup startup(ProgramSettings(), {"1001", "PK"}, instances.path());
    ASSERT_EQ(startup.Run(), TVersieStartOutcome::MessageLoop);
    TDataModLodraDAC* dm = startup.DataModule();
    auto* grid = startup.MainWindow()->findChild<TDBGrid*>("DBGridTek");
    ASSERT_TRUE(dm->TableTek.Locate("tnr", "A102")); // changes A, B, C; the drawing has C's id
    // Taken after the Locate, as the grid's current row follows the dataset.
    const int row = grid->currentIndex().row();
    const int tekwak = DBGridColumnIndexByFieldName(grid, "tekwak");
    const int onderw = DBGridColumnIndexByFieldName(grid, "onderw");
    const QColor green(153, 204, 153);
    // Asks the model for the colour, so nothing has to be painted first. A cell without a brush of
    // its own gives the default black, which is not the green.
    const auto background = [&](int r, int c) {
        return grid->model()->index(r, c).data(Qt::BackgroundRole).value<QBrush>().color();
    };
    // The change table opens on the last change, C, the one whose id the drawing has; the checks
    // on green depend on that.
    ASSERT_EQ(current(dm->TableWijz, "wijz"), "C");
    EXPECT_EQ(background(row, tekwak), green);
    EXPECT_NE(background(row, onderw), green);
    // Takes any row but the current one: row 0, or row 1 when the current row is 0.
    EXPECT_NE(background(row == 0 ? 1 : 0, tekwak), green) << "another drawing has other files";
    // The drawing stays the same; only the current change goes from C to A, and the green has to
    // go with it.
    dm->TableWijz.First(); // change A: other files
    EXPECT_NE(background(row, tekwak), green);
}

// One close has to do three things: save the open edit, disconnect and write the layout.
TEST_F(TavoversieTest, ClosingKeepsTheLayoutAndPostsThePendingEdit)
{
    ScopedUserInteraction scoped(&answers);
    TTavoVersieStartup startup(ProgramSettings(), {"1002"}, instances.path());
    ASSERT_EQ(startup.Run(), TVersieStartOutcome::MessageLoop);
    TFormTavoVersie* window = startup.MainWindow();
    TDataModLodraDAC* dm = startup.DataModule();
    ASSERT_TRUE(dm->TableTek.Edit());
    dm->TableTek.FieldByName("schaal")->SetAsString("1:20");
    // Asked for before the close, while the window is certainly there; LocalPath turns the name
    // into a path on this machine.
    const QString layout = LocalPath(window->LayoutFileName());
    window->close();
    EXPECT_FALSE(dm->MyConnection1.Connected());
    EXPECT_EQ(firstColumn("SELECT schaal FROM teknrs WHERE prnr='1002' AND tnr='S01'"), QStringList{"1:20"});
    // Made after the close, so that it reads the file as the window left it.
    TMemIniFile ini(layout);
    // The default is 0, so a key that was not written fails in the same way as a width of nothing.
    EXPECT_GT(ini.ReadInteger("Layout", "LeftPanelWidth", 0), 0) << layout.toStdString();
    EXPECT_GT(ini.ReadInteger("Layout", "RightPanelWidth", 0), 0);
    EXPECT_GT(ini.ReadInteger("Projects", "Columnwidth0", 0), 0);
}

// All the window saves is saved by its close; taking it apart afterwards
// writes nothing (the programs may end without it).
TEST_F(TavoversieTest, ClosingSavesTheLayoutAndTheWindowsEndWritesNothing)
{
    ScopedUserInteraction scoped(&answers);
    // Held by a pointer, so that the test decides when the start object ends and can still look at
    // the folder afterwards.
    auto startup =
        std::make_unique<TTavoVersieStartup>(ProgramSettings(), QStringList{"1002"}, instances.path());
    ASSERT_EQ(startup->Run(), TVersieStartOutcome::MessageLoop);
    TFormTavoVersie* window = startup->MainWindow();
    const QString layout = LocalPath(window->LayoutFileName());
    tavotest::FileWrites writes;
    // On a first start the layout folder may not exist yet, and it must be there before it can be
    // watched.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(layout).absolutePath()));
    writes.watch(QFileInfo(layout).absolutePath());
    window->close();
    EXPECT_TRUE(writes.take().contains(QFileInfo(layout).fileName()));
    startup.reset();
    // The first take() has already handed over the writes of the close, so this one shows only
    // what reset() caused.
    EXPECT_EQ(writes.take(), QStringList());
}

// Sets widths by hand, closes, and starts again on the same sandbox, so the second window can know
// them only from the saved layout.
TEST_F(TavoversieTest, ThePanelsAndProjectColumnsComeBackAsTheyWereClosed)
{
    ScopedUserInteraction scoped(&answers);
    {
        // Closed off in a block, because the second start uses the same instances folder and must
        // not find the first still running.
        TTavoVersieStartup startup(ProgramSettings(), {"1002"}, instances.path());
        ASSERT_EQ(startup.Run(), TVersieStartOutcome::MessageLoop);
        TFormTavoVersie* window = startup.MainWindow();
        auto* splitter = window->findChild<QSplitter*>("SplitterMain");
        ASSERT_NE(splitter, nullptr);
        const QList<int> sizes = splitter->sizes();
        const int total = sizes.at(0) + sizes.at(1) + sizes.at(2);
        // The three sizes add up to the old total, so the splitter can take 310 and 420 as they
        // are; the middle panel gets what is left.
        splitter->setSizes({310, total - 310 - 420, 420});
        window->findChild<TDBGrid*>("DBGridPrnr")->SetColumnWidth(0, 77);
        ASSERT_TRUE(window->close());
    }
    TTavoVersieStartup again(ProgramSettings(), {"1002"}, instances.path());
    ASSERT_EQ(again.Run(), TVersieStartOutcome::MessageLoop);
    const QList<int> sizes = again.MainWindow()->findChild<QSplitter*>("SplitterMain")->sizes();
    // Only the outer panels are compared, because the middle one depends on the width of the
    // window.
    EXPECT_EQ(sizes.at(0), 310);
    EXPECT_EQ(sizes.at(2), 420);
    EXPECT_EQ(again.MainWindow()->findChild<TDBGrid*>("DBGridPrnr")->ColumnWidth(0), 77);
}

// Insert proposes the number after the current one without looking whether it is free. The clash
// is found at the Post, which keeps the new row open, and a second Post after the correction saves
// the same row.
TEST_F(TavoversieTest, TheNavigatorAddsADrawingAndARefusedPostSaysWhy)
{
    ScopedUserInteraction scoped(&answers);
    TTavoVersieStartup startup(ProgramSettings(), {"1001", "RV"}, instances.path());
    ASSERT_EQ(startup.Run(), TVersieStartOutcome::MessageLoop);
    auto* navigator = startup.MainWindow()->findChild<TDBNavigator*>("DBNavigatorTek");
    ASSERT_NE(navigator, nullptr);
    EXPECT_FALSE(navigator->Button(nbDelete)->isHidden()) << "a delete asks which files go with it";
    Dataset& tek = startup.DataModule()->TableTek;
    // Decides the proposal: from A101 the next number is A102, which RV already has.
    ASSERT_TRUE(tek.Locate("tnr", "A101"));
    answers.Clear();
    navigator->Click(nbInsert);
    ASSERT_EQ(tek.State(), DatasetState::Insert);
    EXPECT_EQ(current(tek, "tnr"), "A102"); // already there
    navigator->Click(nbPost);
    EXPECT_EQ(tek.State(), DatasetState::Insert) << "the new row stays for the user to correct";
    ASSERT_EQ(answers.MessageTexts().size(), 1);
    EXPECT_TRUE(
        answers.MessageTexts().at(0).contains("Tekeningnummer A102 bestaat al bij project 1001, auteur RV"))
        << answers.MessageTexts().at(0).toStdString();
    EXPECT_FALSE(answers.MessageTexts().at(0).contains("Duplicate")) << "no server text";
    // Corrected in the row that is still open, without a second Insert, so the other proposed
    // fields are kept.
    tek.FieldByName("tnr")->SetAsString("A103");
    navigator->Click(nbPost);
    EXPECT_EQ(tek.State(), DatasetState::Browse);
    // The test never fills in onderw, so the stored text is the one that came with the proposed
    // row.
    EXPECT_EQ(firstColumn("SELECT onderw FROM teknrs WHERE prnr='1001' AND aut='RV' AND tnr='A103'"),
              QStringList{"Funderingsplan"});
}

// Compares with the place the window really got and not with the one asked for, since its minimum
// width can overrule the 700.
TEST_F(TavoversieTest, TheWindowComesBackWhereItWasClosed)
{
    ScopedUserInteraction scoped(&answers);
    QRect left; // the window is wider than asked: its minimum width
    {
        TTavoVersieStartup startup(ProgramSettings(), {"1001"}, instances.path());
        ASSERT_EQ(startup.Run(), TVersieStartOutcome::MessageLoop);
        TFormTavoVersie* window = startup.MainWindow();
        ASSERT_NE(window->FormSizeMain, nullptr);
        window->setGeometry(1, 50, 700, 500);
        QApplication::processEvents();
        // Read after the events, when the window has its final place and size.
        left = window->geometry();
        ASSERT_EQ(left.top(), 50);
        ASSERT_TRUE(window->close());
    }
    TTavoVersieStartup again(ProgramSettings(), {"1001"}, instances.path());
    ASSERT_EQ(again.Run(), TVersieStartOutcome::MessageLoop);
    // The place is read only after the pending events, so that the restored geometry has taken
    // effect.
    QApplication::processEvents();
    // Size and height as left (the left edge may move: a window wider than
    // the screen is kept on the desktop).
    const QRect back = again.MainWindow()->geometry();
    EXPECT_EQ(back.size(), left.size());
    EXPECT_EQ(back.top(), left.top());
}

namespace {

// The folded width of 32 is also the lower limit for dragging. Dragged below it, the panel goes to
// 32 and the button shows the sign of a folded panel.
TEST_F(TavoversieTest, TheLeftPanelIsNeverDraggedNarrowerThanItsFoldedWidth)
{
    ScopedUserInteraction scoped(&answers);
    TTavoVersieStartup startup(ProgramSettings(), {"1001"}, instances.path());
    ASSERT_EQ(startup.Run(), TVersieStartOutcome::MessageLoop);
    TFormTavoVersie* window = startup.MainWindow();
    window->resize(1200, 700);
    window->show();
    auto* splitter = window->findChild<QSplitter*>("SplitterMain");
    window->findChild<QPushButton*>("ButtonPanelLeft")->click();
    EXPECT_EQ(splitter->sizes().at(0), 32) << "folded by its button";
    EXPECT_FALSE(window->findChild<QWidget*>("ComboBoxListPrnr")->isVisible()) << "only the button shows";
    QApplication::processEvents();
    tavotest::saveScreenshot(*window, "tavoversie-left-folded");
    EXPECT_LT(window->findChild<QPushButton*>("ButtonPanelLeft")->geometry().right(), 32)
        << "the button shows whole";
    window->findChild<QPushButton*>("ButtonPanelLeft")->click();
    // The second click has unfolded the panel, so there is a width to drag from. What the left
    // panel gives up is added to the middle one, which keeps the total the same.
    QList<int> sizes = splitter->sizes();
    sizes[1] += sizes[0] - 10;
    sizes[0] = 10;
    splitter->setSizes(sizes);
    // setSizes() does not send this signal, only a drag by the user does, so it is sent by hand:
    // position 10 of handle 1, the one between the left and middle panels.
    emit splitter->splitterMoved(10, 1);
    EXPECT_EQ(splitter->sizes().at(0), 32);
    EXPECT_EQ(window->findChild<QPushButton*>("ButtonPanelLeft")->text(), ">");
}

} // namespace

// The splash must not hold up the start: the window is already visible while it shows, and it
// closes without a click.
TEST_F(TavoversieTest, TheAboutBoxIsTheSplashForTheFirstSeconds)
{
    ScopedUserInteraction scoped(&answers);
    TTavoVersieStartup startup(ProgramSettings(), {"1001"}, instances.path());
    ASSERT_EQ(startup.Run(), TVersieStartOutcome::MessageLoop);
    TAboutBox* splash = startup.Splash();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible()) << "still up right after the start";
    // Put together from the running program's own path and version, so the check holds for any
    // build.
    const QString line = QCoreApplication::applicationFilePath() + " - (" +
                         QCoreApplication::applicationVersion() + ") -  MySql";
    EXPECT_TRUE(splash->BottomLines().contains(line)) << splash->BottomLines().join("|").toStdString();
    EXPECT_TRUE(startup.MainWindow()->isVisible()) << "the window is usable while the splash shows";
    QElapsedTimer waited;
    waited.start();
    // Events must be processed here, or the splash could never close. The 60 seconds are only an
    // upper limit; the loop ends as soon as the splash is gone.
    while (splash->isVisible() && waited.elapsed() < 60000) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
    EXPECT_FALSE(splash->isVisible()) << "the splash goes by itself";
}

// Checks the listing first as plain lines and then as the log window shows it. The names are
// compared as they are spelled in the listing, in their order.
TEST_F(TavoversieTest, TheExpertListingsNameEveryPlaceOnce)
{
    ScopedUserInteraction scoped(&answers);
    TTavoVersieStartup startup(ProgramSettings(), {"1001"}, instances.path());
    ASSERT_EQ(startup.Run(), TVersieStartOutcome::MessageLoop);
    TFormTavoVersie* window = startup.MainWindow();
    const QStringList lines = window->LocalVarsToStrings();
    const QStringList names = {"Vroegste",
                               "Laatste",
                               "TempStr",
                               "Tavoport",
                               "IconsLocation",
                               "MailPreLocation",
                               "MailPostLocation",
                               "GetHistoryRoot",
                               "PublicationPostLocation",
                               "PublicationPreLocation",
                               "TempHtmlLocation",
                               "TemplateLocation",
                               "NewsgroupExtension",
                               "AdresApp",
                               "plakstring",
                               "GetMyCompany",
                               "GetMyRole",
                               "GetAuthor",
                               "Int_Panelrigh",
                               "Int_PanelleftIntToStr",
                               "GetPublroot",
                               "CompanySubdir",
                               "GetHttpWWW",
                               "GetProjectIndexPath"};
    // Must hold before the loop, which takes the same index from both lists.
    ASSERT_EQ(lines.size(), names.size());
    for (int i = 0; i < names.size(); ++i) {
        // the name padded to 23 characters, a tab, "=" and the value
        EXPECT_EQ(lines.at(i).left(25), names.at(i).leftJustified(23) + "\t=") << lines.at(i).toStdString();
    }
    // The value starts at position 25: 23 for the padded name, one for the tab and one for the
    // equals sign. The longest name, PublicationPostLocation, has exactly 23 characters.
    EXPECT_EQ(lines.at(names.indexOf("CompanySubdir")).mid(25), "Velkaro\\");
    EXPECT_EQ(lines.at(names.indexOf("Int_PanelleftIntToStr")).mid(25), "248");

    // "TellLocalVars" shows them in the log window; "Ini-Info" adds its
    // settings to the log window while that shows, and in a message box.
    window->findChild<QAction*>("ActionTellLocalVars")->trigger();
    // The log has to be visible for the next step, because the settings are added to it only while
    // it shows.
    ASSERT_TRUE(window->FormLog()->isVisible());
    EXPECT_EQ(window->FormLog()->MemoLog->toPlainText().split('\n'), lines);
    answers.Clear();
    window->Iniinfo();
    ASSERT_EQ(answers.MessageTexts().size(), 1);
    const QString settings = answers.MessageTexts().at(0);
    EXPECT_TRUE(settings.startsWith("CompanyDataPath:")) << settings.toStdString();
    EXPECT_TRUE(settings.contains("\r\nAdresApp:")) << settings.toStdString();
    // The message separates its lines with CR and LF, the text box with LF alone, so a copy is
    // converted before the search.
    EXPECT_TRUE(window->FormLog()->MemoLog->toPlainText().contains(QString(settings).replace("\r\n", "\n")));
}

// Runs the check first with a tool that is not there and then with one that is. The same actions
// must be switched off and come back, with their own hint restored.
TEST_F(TavoversieTest, WithoutThePageToolTheTurnsAreDisabledAndTheUserToldOnce)
{
    ScopedUserInteraction scoped(&answers);
    TTavoVersieStartup startup(ProgramSettings(), {"1001"}, instances.path());
    ASSERT_EQ(startup.Run(), TVersieStartOutcome::MessageLoop);
    TFormTavoVersie* window = startup.MainWindow();
    QList<QAction*> turns;
    for (const char* name : {"ActionPdfRotateLeft", "ActionPDFrotateRight", "ActionPDFRotate180"})
        turns << window->findChild<QAction*>(name);
    // The submenu is represented by its action; disabling that one closes the whole submenu.
    turns << window->findChild<QMenu*>("MenuPdfRoteren")->menuAction();
    auto* left = window->findChild<QPushButton*>("ButtonRotateL");
    ASSERT_NE(left, nullptr);

    // sh serves as a tool that is present: only its being found counts here, as no page is turned.
    // The order matters, since the second case checks the recovery from the first.
    struct Case
    {
        const char* tool;
        bool present;
    } cases[] = {{"/nonexistent/pdftk", false}, {"sh", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        answers.Clear();
        // Changes the window's own settings through the returned reference; CheckPdfTools then
        // applies them to the actions and the button.
        window->RotateSettings().Tool = c.tool;
        window->CheckPdfTools();
        for (QAction* a : turns) {
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(a->isEnabled(), c.present) << a->text().toStdString();
        }
        EXPECT_EQ(left->isEnabled(), c.present);
        if (c.present) {
            EXPECT_TRUE(answers.MessageTexts().isEmpty());
            EXPECT_EQ(turns.at(0)->toolTip(), "PDF rotatie naar links") << "the hint comes back";
            EXPECT_EQ(left->toolTip(), "PDF rotatie naar links");
        } else {
            // One message in all, although four actions and a button are disabled.
            EXPECT_EQ(answers.MessageTexts(),
                      QStringList{"/nonexistent/pdftk not found\n\r not installed, Rotating Disabled"});
            EXPECT_EQ(left->toolTip(), "/nonexistent/pdftk not found");
        }
    }
}

// "Adressenlijst" starts the contact program; when it cannot, the message
// names the real cause: no folder, no program, or a file that cannot run.
TEST_F(TavoversieTest, TheContactProgramsStartFailureNamesItsCause)
{
    ScopedUserInteraction scoped(&answers);
    TTavoVersieStartup startup(ProgramSettings(), {"1001"}, instances.path());
    ASSERT_EQ(startup.Run(), TVersieStartOutcome::MessageLoop);
    TFormTavoVersie* window = startup.MainWindow();
    QAction* list = window->findChild<QAction*>("ActionAdrLIst");
    ASSERT_NE(list, nullptr);
    const QString program = sandbox.tavodrive() + "/apps/tavocontact.exe";
    // The cases build on each other, since each prepare starts from the folder as the case before
    // left it; they cannot be reordered or run singly. The codes are 3 for a missing folder, 2 for
    // a missing program and 5 for one that cannot be run, be it a file without the execute right
    // or a folder with the program's name.
    const struct
    {
        const char* name;
        std::function<void()> prepare;
        int code; // 0: started, no message
    } cases[] = {
        {"no folder", [] {}, 3},
        {"no program", [&] { QDir().mkpath(sandbox.tavodrive() + "/apps"); }, 2},
        {"cannot run", [&] { sandbox.writeFile("Tavodrive/apps/tavocontact.exe", "geen programma"); }, 5},
        {"a folder",
         [&] {
             // The file of the case before has to go first, or no folder could be made under the
             // same name.
             QFile::remove(program);
             QDir().mkpath(program);
         },
         5},
        {"runs",
         [&] {
             // rmdir removes only an empty folder, which this one still is, and frees the name for
             // the script.
             QDir().rmdir(program);
             sandbox.writeFile("Tavodrive/apps/tavocontact.exe", "#!/bin/sh\nexit 0\n");
             // This right is the difference with the "cannot run" case, together with contents
             // that a shell can execute.
             QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        // Each case is judged by its own messages only.
        answers.Clear();
        list->trigger();
        if (c.code == 0)
            EXPECT_TRUE(answers.MessageTexts().isEmpty()) << answers.MessageTexts().join('|').toStdString();
        else
            EXPECT_EQ(answers.MessageTexts(),
                      QStringList{legacy::ShellExecuteErrorText(c.code) + ": k:\\apps\\tavocontact.exe"});
    }
}
