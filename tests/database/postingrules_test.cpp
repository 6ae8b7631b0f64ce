#include "projectselection_fixture.h"

#include <QDateTime>
#include <QStandardPaths>

#include "foundation/datasetroutines.h"

using namespace tavo;
using tavotest::MainWindowDbTest;

namespace {

using PostingRules = MainWindowDbTest;

TEST_F(PostingRules, DocumentRowsKeepTheirRulesWhicheverWayTheyAreEdited)
{
    struct Case
    {
        const char* nummer;
        const char* lt;
        bool posts;
        const char* storedLt;
    };
    const Case cases[] = {
        {"0042", "", true, "x"},  // an empty kind letter is stored as "x"
        {" 43 ", "b", true, "b"}, // blanks around the number read
        {"12a", "b", false, ""},  // not a number: refused
        {"", "b", false, ""},     // no number: refused
        {"4.5", "", false, ""},   // not an integer: refused
    };
    openProject("1010 Bibliotheek", "Ingekomen");
    for (const bool fromGrid : {true, false}) {
        services.gridFocus = fromGrid;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.nummer) + (fromGrid ? " grid" : " panel"));
            Dataset& q = dm->QueryTavo;
            if (q.State() != DatasetState::Browse)
                q.Cancel();
            exec("DELETE FROM i_nrs WHERE nummer NOT IN ('0001','0002','0003','0004')");
            ui.Clear();
            services.statusHistory.clear();
            ASSERT_TRUE(q.Append());
            q.FieldByName("nummer")->SetAsString(c.nummer);
            q.FieldByName("lt")->SetAsString(c.lt);
            EXPECT_EQ(callbacks->PostQueryTavo(), c.posts);
            // A refusal by the rules stays silent: a status text, no box.
            EXPECT_TRUE(ui.Prompts().isEmpty());
            if (c.posts) {
                EXPECT_EQ(q.State(), DatasetState::Browse);
                EXPECT_EQ(scalar(QString("SELECT lt FROM i_nrs WHERE nummer='%1'").arg(c.nummer)).toString(),
                          c.storedLt);
            } else {
                EXPECT_EQ(q.State(), DatasetState::Insert);
                EXPECT_EQ(services.status, kNummerNotANumber);
                EXPECT_EQ(scalar("SELECT COUNT(*) FROM i_nrs").toInt(), 4);
                // The user corrects the number and the same row posts.
                q.FieldByName("nummer")->SetAsString("0050");
                EXPECT_TRUE(callbacks->PostQueryTavo());
                EXPECT_EQ(scalar("SELECT COUNT(*) FROM i_nrs").toInt(), 5);
            }
        }
    }
}

TEST_F(PostingRules, APostTheDatabaseRefusesIsReportedAndTheRowStaysInEdit)
{
    openProject("1010 Bibliotheek", "Ingekomen");
    Dataset& q = dm->QueryTavo;
    ASSERT_TRUE(q.Append());
    q.FieldByName("nummer")->SetAsString("0002"); // the register has that number already
    q.FieldByName("betr")->SetAsString("dubbel");
    EXPECT_FALSE(callbacks->PostQueryTavo());
    EXPECT_EQ(q.State(), DatasetState::Insert);
    ASSERT_EQ(ui.Prompts().size(), 1);
    EXPECT_TRUE(ui.Prompts()[0].text.startsWith("Record niet opgeslagen:\r\n"));
    EXPECT_EQ(q.FieldByName("betr")->AsString(), "dubbel");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM i_nrs WHERE betr='dubbel'").toInt(), 0);
}

TEST_F(PostingRules, HandlersGoneBeforeTheModuleLeaveNothingBehindForAPendingEdit)
{
    openProject("1010 Bibliotheek", "Ingekomen");
    Dataset& q = dm->QueryTavo;
    ASSERT_TRUE(q.Append());
    q.FieldByName("betr")->SetAsString("half");
    callbacks.reset();
    EXPECT_FALSE(dm->FQueryTavoAfterCancelCallback);
    EXPECT_FALSE(dm->FQueryTavoBeforePostCallBack);
    q.Close(); // cancels the edit: the module must not call into the freed handlers
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM i_nrs WHERE betr='half'").toInt(), 0);
}

TEST_F(PostingRules, ANewActionCopiesSubjectAndStatusAndGetsTheUserTwice)
{
    openProject("1010 Bibliotheek", "Acties");
    Dataset& q = dm->QueryTavo;
    ASSERT_EQ(q.RecordCount(), 1);
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    ASSERT_TRUE(q.Append());
    EXPECT_EQ(q.FieldByName("betr")->AsString(), "Dak lekt");
    EXPECT_EQ(q.FieldByName("s")->AsString(), "2");
    EXPECT_EQ(q.FieldByName("van")->AsString(), "JV");
    EXPECT_EQ(q.FieldByName("voor")->AsString(), "JV");
    EXPECT_EQ(q.FieldByName("prnr")->AsString(), "1010");
    EXPECT_GE(q.FieldByName("tijd")->AsDateTime(), before);
    EXPECT_TRUE(callbacks->PostQueryTavo());
    EXPECT_EQ(
        scalar("SELECT COUNT(*) FROM takenmemo WHERE betr='Dak lekt' AND van='JV' AND voor='JV' AND s='2'")
            .toInt(),
        1);
    // Actions have no document number: nothing refuses them.
    EXPECT_TRUE(ui.Prompts().isEmpty());
}

TEST_F(PostingRules, ThePanelWritesItsCellsAndAnEmptyDateBecomesNull)
{
    openProject("1010 Bibliotheek", "Ingekomen");
    Dataset& q = dm->QueryTavo;
    q.First(); // 0001, datum 2024-01-05
    QStringList cells;
    for (int i = 0; i < q.FieldCount(); ++i)
        cells << q.Fields(i)->AsString();
    const int datum = q.FieldByName("datum")->Index();
    const int betr = q.FieldByName("betr")->Index();
    cells[datum] = "";
    cells[betr] = "via het paneel";
    callbacks->RecordPanel.Cells = [&cells] { return cells; };
    callbacks->RecordPanel.Labels = [&q] { return q.FieldNames(); };
    services.gridFocus = false;
    ASSERT_TRUE(q.Edit());
    EXPECT_TRUE(callbacks->PostQueryTavo());
    EXPECT_TRUE(scalar("SELECT datum FROM i_nrs WHERE nummer='0001'").isNull());
    EXPECT_EQ(scalar("SELECT betr FROM i_nrs WHERE nummer='0001'").toString(), "via het paneel");

    // In dialogue mode the panel leaves the row alone.
    cells[betr] = "niet overgenomen";
    callbacks->StringGridDialoogMode = true;
    ASSERT_TRUE(q.Edit());
    EXPECT_TRUE(callbacks->PostQueryTavo());
    EXPECT_EQ(scalar("SELECT betr FROM i_nrs WHERE nummer='0001'").toString(), "via het paneel");
}

TEST_F(PostingRules, ANewDocumentRowTakesTheDropTargetButNotItsIdentity)
{
    openProject("1010 Bibliotheek", "Ingekomen");
    Dataset& q = dm->QueryTavo;
    q.Last(); // 0003
    callbacks->DropTargetText = DatasetRecordToTabText(q);
    ASSERT_TRUE(q.Append());
    EXPECT_EQ(q.FieldByName("aan")->AsString(), "Adviseur");
    EXPECT_EQ(q.FieldByName("betr")->AsString(), "advies");
    EXPECT_TRUE(q.FieldByName("docid")->IsNull());
    EXPECT_TRUE(q.FieldByName("pdate")->IsNull());
    EXPECT_EQ(q.FieldByName("aut")->AsString(), "JV");
    q.FieldByName("nummer")->SetAsString("0007");
    EXPECT_TRUE(callbacks->PostQueryTavo());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM i_nrs WHERE aan='Adviseur'").toInt(), 2);
}

TEST_F(PostingRules, TheMemoPanelShowsOnlyForAMemoFieldAfterTheFirst)
{
    exec("CREATE TABLE memotest (memo TEXT, naam VARCHAR(10), id INT NOT NULL AUTO_INCREMENT, PRIMARY KEY "
         "(id))");
    exec("CREATE TABLE memotest2 (naam VARCHAR(10), Memo TEXT, id INT NOT NULL AUTO_INCREMENT, PRIMARY KEY "
         "(id))");
    Dataset& q = dm->QueryTavo;
    q.Close();
    ASSERT_TRUE(q.Open("SELECT * FROM memotest"));
    EXPECT_FALSE(services.memoVisible);
    EXPECT_EQ(services.memoField, "");
    q.Close();
    ASSERT_TRUE(q.Open("SELECT * FROM memotest2"));
    EXPECT_TRUE(services.memoVisible);
    EXPECT_EQ(services.memoField, "Memo");
    EXPECT_EQ(services.status, "0 items");
}

// ---- delete -----------------------------------------------------------------------

class DeleteRow : public MainWindowDbTest
{
protected:
    void SetUp() override
    {
        MainWindowDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        file = sandbox.writeFile("Tavodrive/Ingekomen/1010/1010-0003 advies.pdf", "%PDF");
        services.filesFolder = "K:\\Ingekomen\\1010";
        openProject("1010 Bibliotheek", "Ingekomen");
        dm->QueryTavo.Last(); // 0003
        ASSERT_EQ(dm->QueryTavo.FieldByName("nummer")->AsString(), "0003");
        services.statusHistory.clear();
    }
    int rows() { return scalar("SELECT COUNT(*) FROM i_nrs WHERE nummer='0003'").toInt(); }

    QString file;
};

TEST_F(DeleteRow, AFileTheUserKeepsKeepsTheRow)
{
    ui.AnswerMessage(mrNo);
    EXPECT_FALSE(dm->QueryTavo.Delete());
    EXPECT_EQ(ui.Prompts().size(), 1);
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(dm->QueryTavo.RecordCount(), 3);
    EXPECT_EQ(services.status, "Aantal niet gewiste bestanden:1");
    EXPECT_TRUE(services.statusHistory.contains("reading index..."));
    EXPECT_EQ(services.rereads, 1);
}

TEST_F(DeleteRow, TrashedFilesLetTheRowGo)
{
    ui.AnswerMessage(mrYes);
    EXPECT_TRUE(dm->QueryTavo.Delete());
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_TRUE(QFileInfo::exists(sandbox.dataHome() + "/Trash/files/1010-0003 advies.pdf"));
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(services.status, "0 bestand(en) en record verwijderd.");
}

TEST_F(DeleteRow, UnknownFilesNeverCountAsNoFiles)
{
    services.fileIndexKnown = false;
    EXPECT_FALSE(dm->QueryTavo.Delete());
    EXPECT_TRUE(ui.Prompts().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(services.status, kFilesUnknownNoDelete);
}

TEST_F(DeleteRow, ARowWithoutFilesGoesWithoutAQuestion)
{
    dm->QueryTavo.First(); // 0001 has no file
    EXPECT_TRUE(dm->QueryTavo.Delete());
    EXPECT_TRUE(ui.Prompts().isEmpty());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM i_nrs WHERE nummer='0001'").toInt(), 0);
    EXPECT_EQ(services.status, "0 bestand(en) en record verwijderd.");
}

} // namespace
