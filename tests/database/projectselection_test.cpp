#include "projectselection_fixture.h"

#include "settings/pathgetters.h"
#include "support/keys.h"

#include <QComboBox>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QThread>

using namespace tavo;
using tavotest::MainWindowDbTest;

namespace {

using ProjectSelection = MainWindowDbTest;

TEST_F(ProjectSelection, TypingUntilOneProjectIsLeftOpensItAndFetchesItsStream)
{
    services.label = "Ingekomen";
    box->show();
    box->lineEdit()->setFocus();
    tavotest::keyClicks(box->lineEdit(), "101");
    // Two projects hold "101": nothing is opened yet.
    EXPECT_EQ(box->VisibleItems(), QStringList({"1010 Bibliotheek", "1011 School"}));
    EXPECT_FALSE(dm->QueryTavo.Active());
    EXPECT_TRUE(ProgramSettings().ThisUser.Get().MyLastProject.isEmpty());

    tavotest::keyClicks(box->lineEdit(), "0");
    EXPECT_EQ(box->currentText(), "1010 Bibliotheek");
    EXPECT_EQ(ProgramSettings().ThisUser.Get().MyLastProject, "1010 Bibliotheek");
    EXPECT_EQ(TPaths(ProgramSettings()).GetCurrentPrnr(), "1010");
    ASSERT_TRUE(dm->QueryTavo.Active()) << dm->QueryTavo.LastError().toStdString();
    EXPECT_EQ(column("prnr"), QStringList({"1010", "1010", "1010"}));
    EXPECT_EQ(column("nummer"), QStringList({"0001", "0002", "0003"}));
    EXPECT_EQ(services.label, "Ingekomen");
    EXPECT_EQ(services.labelZoek, "1010 Bibliotheek");
    EXPECT_EQ(services.caption, "Tavo : 1010 Bibliotheek");
    EXPECT_EQ(Research().lastprnr, "1010");
    // The portal's steps in their order: leaving the old project, the
    // collection dialog, then the collection and the web index loaded.
    EXPECT_EQ(services.portalCalls,
              QStringList({"CheckVTnavSavedAct", "VTnavClear", "VTnewsFileOpen2BeforeExecute",
                           "VTnewsAutoload", "VTnavAutoload", "VTHtpasswdSave"}));
    // Both trees come from the project's text-stream folder.
    ASSERT_EQ(services.portalFiles.size(), 2);
    EXPECT_TRUE(services.portalFiles[0].endsWith("\\project.dat")) << services.portalFiles[0].toStdString();
    EXPECT_TRUE(services.portalFiles[1].endsWith("\\menuacces.dat")) << services.portalFiles[1].toStdString();
    EXPECT_EQ(services.portalFiles[0].chopped(11), services.portalFiles[1].chopped(13));
    EXPECT_TRUE(services.portalFiles[0].contains("1010")) << services.portalFiles[0].toStdString();
    // The project's contacts are open in the left panel.
    EXPECT_TRUE(dm->QueryLeft.Active()) << dm->QueryLeft.LastError().toStdString();
    EXPECT_EQ(services.cloudsEnabled, 1);
    EXPECT_EQ(services.mijnRefreshes, 1);
    EXPECT_TRUE(ui.Problems().isEmpty()) << ui.Problems().join('\n').toStdString();
}

TEST_F(ProjectSelection, TheProjectWithTheTypedNumberWinsOverOneThatHoldsIt)
{
    box->SetAllItems({"01234 Oud", "1234 Nieuw", "5678 Ander"});
    box->Refill(false);
    struct Case
    {
        const char* typed;
        const char* opened; // "" : nothing opened
    };
    const Case cases[] = {
        {"1234", "1234 Nieuw"},       // exact number, although "01234" sorts first
        {"1234 Nieuw", "1234 Nieuw"}, // the box text after completion
        {"567", "5678 Ander"},        // no exact number: the first item holding it
        {"nieuw", "1234 Nieuw"},      // a word of the description
        {"9999", ""},                 // not in the list: nothing changes
        {"", ""},                     // an empty word finds nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        services.label = "Ingekomen";
        ProgramSettings().ThisUser.Edit()->MyLastProject = "5678 Ander";
        const bool opened = selection->ProjectSelectedOK(c.typed);
        EXPECT_EQ(opened, *c.opened != 0);
        EXPECT_EQ(ProgramSettings().ThisUser.Get().MyLastProject,
                  *c.opened ? QString(c.opened) : QString("5678 Ander"));
    }
}

// Finding a project by number (from a file name, a link) picks the project
// whose number it is before one whose text merely holds it.
TEST_F(ProjectSelection, FindIndexPrefersTheExactNumberOverContainment)
{
    box->SetAllItems({"01234 Oud", "1234 Nieuw", "5678 Ander"});
    box->Refill(false);
    struct Case
    {
        const char* number;
        const char* opened; // "" : nothing found
    };
    const Case cases[] = {
        {"1234", "1234 Nieuw"},              // exact, though "01234 Oud" comes first
        {"1234 verslag.docx", "1234 Nieuw"}, // only the first word counts
        {"01234", "01234 Oud"},
        {"567", "5678 Ander"}, // no exact number: the first that holds it
        {"9999", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        services.label = "Ingekomen";
        ProgramSettings().ThisUser.Edit()->MyLastProject = "5678 Ander";
        EXPECT_EQ(selection->ProjectSelectedFindIndex(c.number), *c.opened != 0);
        EXPECT_EQ(ProgramSettings().ThisUser.Get().MyLastProject,
                  *c.opened ? QString(c.opened) : QString("5678 Ander"));
        if (*c.opened) {
            EXPECT_EQ(box->currentText(), c.opened);
        }
    }
}

TEST_F(ProjectSelection, LeavingTheBoxEmptyPutsTheLastProjectBackAndSaysSo)
{
    ProgramSettings().ThisUser.Edit()->MyLastProject = "2020 Kantoor";
    box->setEditText("");
    selection->ComboBoxListPrnrExit();
    EXPECT_EQ(ui.MessageTexts(), QStringList({"Nog geen project gekozen.."}));
    EXPECT_EQ(box->currentText(), "2020 Kantoor");
    EXPECT_EQ(services.status, "thisuser.mylastproject:2020 Kantoor (4)");

    // With text the box keeps it and says nothing.
    ui.Clear();
    box->setEditText("30");
    selection->ComboBoxListPrnrExit();
    EXPECT_EQ(box->currentText(), "30");
    EXPECT_EQ(box->VisibleItems(), QStringList({"3030 Brug"}));
    EXPECT_TRUE(ui.MessageTexts().isEmpty());
}

TEST_F(ProjectSelection, AnUnsavedCollectionKeepsTheCurrentProject)
{
    openProject("1010 Bibliotheek", "Ingekomen");
    services.portalCalls.clear();
    services.collectionFileName = "K:\\Tekst\\1010\\Project.DAT";
    services.collectionChanged = true;
    services.collectionSavedAnswer = false; // the user closed the save question
    EXPECT_FALSE(selection->ProjectSelectedOK("2020"));
    EXPECT_EQ(services.status, "geen Collectie OK, Index OK");
    EXPECT_EQ(ProgramSettings().ThisUser.Get().MyLastProject, "1010 Bibliotheek");
    EXPECT_EQ(column("prnr"), QStringList({"1010", "1010", "1010"}));
    EXPECT_FALSE(services.portalCalls.contains("VTnavClear"));

    // An unsaved web index refuses as well; another collection file is no reason.
    services.collectionFileName = "K:\\Tekst\\1010\\andere.dat";
    services.webIndexSavedAnswer = false;
    EXPECT_FALSE(selection->CurrentProjectCloseOK());
    EXPECT_EQ(services.status, "Collectie OK,geen Index OK");

    services.webIndexSavedAnswer = true;
    EXPECT_TRUE(selection->ProjectSelectedOK("2020"));
    EXPECT_EQ(column("prnr"), QStringList({"2020"}));
}

TEST_F(ProjectSelection, TheTimerRunsOnceHalfASecondAfterTheLastChange)
{
    ProgramSettings().ThisSystem.Edit()->IndexRoot = "K:\\Index";
    sandbox.writeFile("Tavodrive/Index/4040 Museum/x.txt", "x");
    sandbox.writeFile("Tavodrive/Index/5050 Station/x.txt", "x");
    box->setEditText("..meer");
    selection->ComboBoxListPrnrChange();
    EXPECT_TRUE(selection->TimerPrnrChange.isActive());
    EXPECT_EQ(selection->TimerPrnrChange.interval(), 500);
    EXPECT_TRUE(selection->TimerPrnrChange.isSingleShot());
    QElapsedTimer waited;
    waited.start();
    while (selection->TimerPrnrChange.isActive() && waited.elapsed() < 5000) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    EXPECT_EQ(box->AllItems(), QStringList({"4040 Museum", "5050 Station"}));
    EXPECT_EQ(box->currentText(), "");

    // A typed project without a folder on the storage location is reported.
    box->setEditText("4040 Museum");
    selection->TimerPrnrChangeTimer();
    EXPECT_EQ(services.status,
              "Directory (4040 Museum) Onbekend in <" + TPaths(ProgramSettings()).GetRootIndex() + ">");
    EXPECT_TRUE(TPaths(ProgramSettings()).GetRootIndex().endsWith("\\"));
}

TEST_F(ProjectSelection, MyProjectsAndMyWebProjectsFilterOnTheirOwnSets)
{
    ProgramSettings().ThisUser.Edit()->MyProjectsSet = "1010,2020";
    ProgramSettings().ThisUser.Edit()->MyProjectsWwwSet = "3030";
    services.label = "Projecten";
    streams->SetOnlyThisPrnr(false);
    page->ComboBoxState->setEditText(""); // every status
    selection->ActionProjectsShowWww();
    ASSERT_TRUE(dm->QueryTavo.Active()) << dm->QueryTavo.LastError().toStdString();
    EXPECT_EQ(column("prnr"), QStringList({"3030"}));
    EXPECT_EQ(services.status, "Mijn Webprojecten: 3030");

    selection->ActionProjectsShowMijn();
    EXPECT_EQ(column("prnr"), QStringList({"1010", "2020"}));
    EXPECT_EQ(services.status, "Mijn Projecten: 1010,2020");

    // A set with a quote is data for the filter, never part of its syntax.
    ProgramSettings().ThisUser.Edit()->MyProjectsSet = "1010') OR (prnr<>'";
    selection->ActionProjectsShowMijn();
    EXPECT_TRUE(column("prnr").isEmpty());

    // Selecting keeps the grid's rows and marks the user's projects.
    ProgramSettings().ThisUser.Edit()->MyProjectsSet = "1010,2020";
    dm->QueryTavo.SetFiltered(false);
    selection->ActionProjectsSelectMyProjectsSet();
    EXPECT_EQ(services.status, "Mijn Projecten: 2/4");
    selection->ActionProjectsSelectWww();
    EXPECT_EQ(services.status, "Mijn Webprojecten: 1/4");
}

TEST_F(ProjectSelection, ActualProjectsListsTheDefiniteOnesAllSelected)
{
    selection->ActionActProjects();
    ASSERT_TRUE(dm->QueryTavo.Active());
    EXPECT_EQ(column("prnr"), QStringList({"1010", "1011"}));
    EXPECT_EQ(page->DBGrid1->SelectedCount(), 2);
}

TEST_F(ProjectSelection, StampMultiChangesTheColumnOnEverySelectedRowWhenItsLetterAllows)
{
    openProject("1010 Bibliotheek", "Ingekomen");
    ProgramSettings().Database.Str_EditMultOptions_DBGrid =
        "ABCDEfghijklm"; // s (column 4) on, betr (column 9) off
    DBGridMarkAll(page->DBGrid1, true);
    QString offered;
    QStringList offeredValues;
    dialogs.answer = [&](const QString& caption, QString& value, const QStringList& values) {
        offered = caption + "|" + value;
        offeredValues = values;
        value = "X";
        return true;
    };
    page->DBGrid1->SetSelectedIndex(4);
    selection->StampMulti();
    EXPECT_EQ(offered.section('|', 0, 0), "Ingekomen,s");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM i_nrs WHERE prnr='1010' AND s='X'").toInt(), 3);
    EXPECT_EQ(scalar("SELECT s FROM i_nrs WHERE prnr='2020'").toString(), "D");
    EXPECT_EQ(ui.MessageTexts(), QStringList({"s regels gaan gewijzigd worden"}));

    ui.Clear();
    page->DBGrid1->SetSelectedIndex(9);
    selection->StampMulti();
    EXPECT_EQ(ui.MessageTexts(), QStringList({"wijzigen van :betr is niet voor meerdere regels toepasbaar"}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM i_nrs WHERE betr='X'").toInt(), 0);
}

} // namespace

namespace {

// A stream query the database refuses: the module's timed message, then the
// box with the database's own error and the SQL; the grid stays empty.
TEST_F(ProjectSelection, AStreamQueryThatFailsToOpenTellsTheUserWhy)
{
    using Kind = ScriptedUserInteraction::Kind;
    FreeSqlState().FreeSqlText = "select * from bestaat_niet";
    ui.AnswerMessage(mrOk);
    streamQuery->research("Database");
    FreeSqlState().FreeSqlText.clear();
    const auto& prompts = ui.Prompts();
    ASSERT_EQ(prompts.size(), 2) << ui.MessageTexts().join("\n").toStdString();
    EXPECT_EQ(prompts[0].kind, Kind::Timed);
    EXPECT_EQ(prompts[0].text, "Error in opening database");
    EXPECT_EQ(prompts[1].kind, Kind::Message);
    EXPECT_TRUE(prompts[1].text.contains("bestaat_niet' doesn't exist")) << prompts[1].text.toStdString();
    EXPECT_TRUE(prompts[1].text.contains("Sorry could not open Tavoquery:select * from bestaat_niet"));
    EXPECT_FALSE(dm->QueryTavo.Active());
    EXPECT_TRUE(ui.Problems().isEmpty()) << ui.Problems().join('\n').toStdString();
}

} // namespace
