/*
 * Edits rows of the dm->QueryTavo dataset and checks what callbacks->PostQueryTavo() does with
 * them: the return value, the dataset's state, the boxes the user gets, the status text and the
 * row as read back with SQL. A test opens a project and stream, puts the dataset in edit or
 * insert, fills fields directly or through services.panelCells, and then posts. A refusal leaves
 * the edit open, so the same row can be corrected and posted again. The later tests repeat this on
 * a server that is stopped and restarted, and cover deleting a row that has a file on disk.
 */
#include "projectselection_fixture.h"

#include <QDateTime>
#include <QLineEdit>
#include <QStandardPaths>

#include "foundation/datasetroutines.h"
#include "support/privatedb.h"

#include <QHash>

#include <QSqlQuery>
#include <memory>

using namespace tavo;
using tavotest::MainWindowDbTest;

namespace {

using PostingRules = MainWindowDbTest;

// The whole table of cases runs twice, with services.gridFocus on and off, since the number and
// kind letter rules have to hold for both ways of editing. PostQueryTavo returning false must go
// with an open insert and a status text, true with a stored row.
TEST_F(PostingRules, DocumentRowsKeepTheirRulesWhicheverWayTheyAreEdited)
{
    struct Case
    {
        const char* nummer;
        const char* lt;
        bool posts;
        // Compared only for the cases that post; a refused case has no stored row to compare.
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
            // A failed expectation does not end the loop, so an insert of the case before may
            // still be open; it has to go before the next Append.
            if (q.State() != DatasetState::Browse)
                q.Cancel();
            // Removes what the case before stored, 0042, " 43 " or the corrected 0050. The counts
            // of 4 and 5 below start from the four rows kept here, and the second pass can insert
            // the same numbers again.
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
                // The lookup uses the number exactly as typed, so for " 43 " the stored text must
                // still be found with its leading blank.
                EXPECT_EQ(scalar(QString("SELECT lt FROM i_nrs WHERE nummer='%1'").arg(c.nummer)).toString(),
                          c.storedLt);
            } else {
                EXPECT_EQ(q.State(), DatasetState::Insert);
                EXPECT_EQ(services.status, kNummerNotANumber);
                EXPECT_EQ(scalar("SELECT COUNT(*) FROM i_nrs").toInt(), 4);
                // The user corrects the number and the same row posts.
                q.FieldByName("nummer")->SetAsString("0050");
                // No new Append is needed: the refused row is still in insert state with its other
                // fields, and changing the number alone makes it the fifth row.
                EXPECT_TRUE(callbacks->PostQueryTavo());
                EXPECT_EQ(scalar("SELECT COUNT(*) FROM i_nrs").toInt(), 5);
            }
        }
    }
}

// 0002 is a proper number, so the rules let it through and the database is what refuses it. Unlike
// a refusal by the rules, this one gives a box, and just one.
TEST_F(PostingRules, APostTheDatabaseRefusesIsReportedAndTheRowStaysInEdit)
{
    openProject("1010 Bibliotheek", "Ingekomen");
    Dataset& q = dm->QueryTavo;
    ASSERT_TRUE(q.Append());
    q.FieldByName("nummer")->SetAsString("0002"); // the register has that number already
    q.FieldByName("betr")->SetAsString("dubbel");
    EXPECT_FALSE(callbacks->PostQueryTavo());
    // The state and the typed subject must both survive the failure, otherwise the user would have
    // to enter the row again.
    EXPECT_EQ(q.State(), DatasetState::Insert);
    ASSERT_EQ(ui.Prompts().size(), 1);
    EXPECT_TRUE(ui.Prompts()[0].text.startsWith("Record niet opgeslagen:\r\n"));
    EXPECT_EQ(q.FieldByName("betr")->AsString(), "dubbel");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM i_nrs WHERE betr='dubbel'").toInt(), 0);
}

// Closing a dataset with an open insert cancels that insert, which can reach the module's
// handlers. The order matters here: the handlers are destroyed first, the module's pointer must
// then be null, and only after that does Close run the cancel.
TEST_F(PostingRules, HandlersGoneBeforeTheModuleLeaveNothingBehindForAPendingEdit)
{
    openProject("1010 Bibliotheek", "Ingekomen");
    Dataset& q = dm->QueryTavo;
    ASSERT_TRUE(q.Append());
    q.FieldByName("betr")->SetAsString("half");
    callbacks.reset();
    EXPECT_EQ(dm->Handlers(), nullptr);
    q.Close(); // cancels the edit: the module must not call into the freed handlers
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM i_nrs WHERE betr='half'").toInt(), 0);
}

// The new row takes its subject "Dak lekt" and status "2" from the one row in the stream; the test
// sets no field itself. Append alone fills everything, and the post stores it unchanged.
TEST_F(PostingRules, ANewActionCopiesSubjectAndStatusAndGetsTheUserTwice)
{
    openProject("1010 Bibliotheek", "Acties");
    Dataset& q = dm->QueryTavo;
    ASSERT_EQ(q.RecordCount(), 1);
    // Two seconds of slack allow for a time cut to whole seconds: with the clock at 10:00:05.7 the
    // limit is 10:00:03.7, so a row stamped 10:00:05 still passes.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    ASSERT_TRUE(q.Append());
    EXPECT_EQ(q.FieldByName("betr")->AsString(), "Dak lekt");
    EXPECT_EQ(q.FieldByName("s")->AsString(), "2");
    EXPECT_EQ(q.FieldByName("van")->AsString(), "JV");
    EXPECT_EQ(q.FieldByName("voor")->AsString(), "JV");
    EXPECT_EQ(q.FieldByName("prnr")->AsString(), "1010");
    EXPECT_GE(q.FieldByName("tijd")->AsDateTime(), before);
    EXPECT_TRUE(callbacks->PostQueryTavo());
    // The row copied from has the same betr and s, so the count of 1 also relies on its van or
    // voor being different.
    EXPECT_EQ(
        scalar("SELECT COUNT(*) FROM takenmemo WHERE betr='Dak lekt' AND van='JV' AND voor='JV' AND s='2'")
            .toInt(),
        1);
    // Actions have no document number: nothing refuses them.
    EXPECT_TRUE(ui.Prompts().isEmpty());
}

// No field is set on the dataset here. The new values sit only in services.panelCells, so finding
// them in the table shows that the post itself copied the panel into the row.
TEST_F(PostingRules, ThePanelWritesItsCellsAndAnEmptyDateBecomesNull)
{
    openProject("1010 Bibliotheek", "Ingekomen");
    Dataset& q = dm->QueryTavo;
    q.First(); // 0001, datum 2024-01-05
    QStringList cells;
    // One text per field in field order, so a field's Index() is also its place in cells, and
    // panelLabels has to follow the same order.
    for (int i = 0; i < q.FieldCount(); ++i)
        cells << q.Fields(i)->AsString();
    const int datum = q.FieldByName("datum")->Index();
    const int betr = q.FieldByName("betr")->Index();
    cells[datum] = "";
    cells[betr] = "via het paneel";
    services.panelCells = cells;
    services.panelLabels = q.FieldNames();
    services.gridFocus = false;
    ASSERT_TRUE(q.Edit());
    EXPECT_TRUE(callbacks->PostQueryTavo());
    EXPECT_TRUE(scalar("SELECT datum FROM i_nrs WHERE nummer='0001'").isNull());
    EXPECT_EQ(scalar("SELECT betr FROM i_nrs WHERE nummer='0001'").toString(), "via het paneel");

    // In dialogue mode the panel leaves the row alone.
    cells[betr] = "niet overgenomen";
    services.panelCells = cells;
    // The cells now hold another subject, but with this flag set the post must succeed without
    // reading them, so the text of the first post stays.
    callbacks->StringGridDialoogMode = true;
    ASSERT_TRUE(q.Edit());
    EXPECT_TRUE(callbacks->PostQueryTavo());
    EXPECT_EQ(scalar("SELECT betr FROM i_nrs WHERE nummer='0001'").toString(), "via het paneel");
}

// An emptied cell holds the empty text (a line editor gives "", never a null
// text): the post stores NULL for dates and wide texts, which on MariaDB
// include the utf8mb4 VARCHAR columns.
TEST_F(PostingRules, AnEmptiedCellIsStoredAsNullForDatesAndWideTexts)
{
    openProject("1010 Bibliotheek", "Ingekomen");
    Dataset& q = dm->QueryTavo;
    // Makes NULL visible as "<NULL>". Without the IFNULL a NULL and an empty text would both come
    // back from toString() as "", and the difference this test is about would be lost.
    const auto stored = [this](const char* column) {
        return scalar(QString("SELECT IFNULL(%1, '<NULL>') FROM i_nrs WHERE nummer='0001'").arg(column))
            .toString();
    };

    // Through the record panel.
    q.First(); // 0001
    QStringList cells;
    for (int i = 0; i < q.FieldCount(); ++i)
        cells << q.Fields(i)->AsString();
    // Gives a text that is empty but not null, as an editor hands over; the assertion after it
    // holds that, since a null text could take another path through the post.
    const QString emptied = QLineEdit().text() + QLatin1String("");
    ASSERT_FALSE(emptied.isNull());
    for (const char* name : {"datum", "aan", "thema"})
        cells[q.FieldByName(name)->Index()] = emptied;
    services.panelCells = cells;
    services.panelLabels = q.FieldNames();
    services.gridFocus = false;
    ASSERT_TRUE(q.Edit());
    EXPECT_TRUE(callbacks->PostQueryTavo());
    EXPECT_EQ(stored("datum"), "<NULL>");
    EXPECT_EQ(stored("aan"), "<NULL>");
    EXPECT_EQ(stored("thema"), "<NULL>");
    // A cell that was left as it was goes through the same post and must keep its text.
    EXPECT_EQ(stored("betr"), "aanvraag");

    // Through the grid: the cell editor hands the model the empty text.
    services.panelCells.clear();
    // From here the change comes through the grid's model, so the panel cells are emptied and the
    // focus is put back on the grid.
    services.gridFocus = true;
    q.First();
    QAbstractItemModel* model = page->DBGrid1->model();
    int betr = -1;
    // The model's column is found by field name, because grid columns need not follow the field
    // order, and a column without a field gives a null GridField.
    for (int c = 0; c < model->columnCount(); ++c)
        if (page->DBGrid1->GridField(c) && page->DBGrid1->GridField(c)->FieldName() == "betr")
            betr = c;
    ASSERT_GE(betr, 0);
    // Row 0 is record 0001 after First(). No PostQueryTavo follows, so setData has to bring the
    // value all the way into the table.
    ASSERT_TRUE(model->setData(model->index(0, betr), QVariant(emptied), Qt::EditRole));
    EXPECT_EQ(stored("betr"), "<NULL>");
    // A text the row held empty already stays as it was.
    exec("UPDATE i_nrs SET betr='' WHERE nummer='0001'");
    // The UPDATE went past the dataset, which still holds the NULL of the step before; it must
    // read the row again to start from the empty text.
    ASSERT_TRUE(q.Refresh());
    q.First();
    ASSERT_TRUE(q.Edit());
    q.FieldByName("aan")->SetAsString("Gemeente");
    EXPECT_TRUE(callbacks->PostQueryTavo());
    // Another field was changed, so the post must not turn the untouched empty text into NULL.
    EXPECT_EQ(stored("betr"), "");
    EXPECT_EQ(stored("aan"), "Gemeente");
}

TEST_F(PostingRules, ANewDocumentRowTakesTheDropTargetButNotItsIdentity)
{
    openProject("1010 Bibliotheek", "Ingekomen");
    Dataset& q = dm->QueryTavo;
    q.Last(); // 0003
    // Set before Append, because the new row is filled during Append. The record is handed over as
    // one tab-separated text, of which aan and betr are expected back but docid and pdate are not.
    callbacks->DropTargetText = DatasetRecordToTabText(q);
    ASSERT_TRUE(q.Append());
    EXPECT_EQ(q.FieldByName("aan")->AsString(), "Adviseur");
    EXPECT_EQ(q.FieldByName("betr")->AsString(), "advies");
    EXPECT_TRUE(q.FieldByName("docid")->IsNull());
    EXPECT_TRUE(q.FieldByName("pdate")->IsNull());
    EXPECT_EQ(q.FieldByName("aut")->AsString(), "JV");
    q.FieldByName("nummer")->SetAsString("0007");
    EXPECT_TRUE(callbacks->PostQueryTavo());
    // Record 0003 and its copy 0007.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM i_nrs WHERE aan='Adviseur'").toInt(), 2);
}

// Opening the dataset is what decides about the memo panel. In memotest the TEXT column comes
// first and the panel stays hidden; in memotest2 it comes second and the panel gets the field's
// name in the spelling of the table, "Memo". Both tables are empty, hence "0 items".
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

// ---- a post while the server is away -----------------------------------------------

// The main window on a MariaDB of the test's own, which the test stops and
// starts again.
using PostingOverALostLink = tavotest::OnPrivateDbServer<MainWindowDbTest>;

// One Edit is followed by two posts: the first fails with the server stopped, the second is made
// after the restart without touching the row again. It can only store the text if the failed post
// kept both the edit state and the value.
TEST_F(PostingOverALostLink, AnEditPostedWhileTheServerIsDownIsStoredOnceItIsBack)
{
    openProject("1010 Bibliotheek", "Ingekomen");
    Dataset& q = dm->QueryTavo;
    q.First(); // 0001
    ASSERT_TRUE(q.Edit());
    q.FieldByName("betr")->SetAsString("na de storing");

    ASSERT_TRUE(server.stop()) << server.output().toStdString();
    ui.Clear();
    EXPECT_FALSE(callbacks->PostQueryTavo());
    ASSERT_FALSE(ui.Prompts().isEmpty());
    // Looks at the last box, since a lost link may give more than one; the duplicate number test
    // above expects exactly one.
    EXPECT_TRUE(ui.Prompts().last().text.startsWith("Record niet opgeslagen:\r\n"))
        << ui.MessageTexts().join('|').toStdString();
    EXPECT_EQ(q.State(), DatasetState::Edit);
    EXPECT_EQ(q.FieldByName("betr")->AsString(), "na de storing");

    ASSERT_TRUE(server.restart()) << server.output().toStdString();
    // Forgets the boxes of the failed post, so that the check for no boxes below is about the
    // retry alone.
    ui.Clear();
    EXPECT_TRUE(callbacks->PostQueryTavo()) << q.LastError().toStdString();
    EXPECT_TRUE(ui.Prompts().isEmpty()) << ui.MessageTexts().join('|').toStdString();
    EXPECT_EQ(q.State(), DatasetState::Browse);
    EXPECT_EQ(storedNow("SELECT betr FROM i_nrs WHERE nummer='0001'"), "na de storing");
    // The next edit goes over the restored link as usual.
    ASSERT_TRUE(q.Edit());
    q.FieldByName("betr")->SetAsString("daarna");
    EXPECT_TRUE(callbacks->PostQueryTavo());
    EXPECT_EQ(storedNow("SELECT betr FROM i_nrs WHERE nummer='0001'"), "daarna");
}

// research() has to deal with the open edit before it can load another stream. An edit that can be
// stored is posted over the restored link; one that is refused leads to a question, and the answer
// decides whether the switch goes on.
TEST_F(PostingOverALostLink, SwitchingStreamAfterARestartPostsThePendingEditOrAsksFirst)
{
    openProject("1010 Bibliotheek", "Ingekomen");
    Dataset& q = dm->QueryTavo;
    q.First();
    ASSERT_TRUE(q.Edit());
    q.FieldByName("betr")->SetAsString("voor de herstart");
    ASSERT_TRUE(server.restart()) << server.output().toStdString();
    ui.Clear();
    ui.AnswerMessage(mrOk); // the link is lost and restored: no box expected
    streamQuery->research("Ingekomen");
    EXPECT_EQ(storedNow("SELECT betr FROM i_nrs WHERE nummer='0001'"), "voor de herstart");
    EXPECT_TRUE(q.Active());
    EXPECT_EQ(q.State(), DatasetState::Browse);

    // An edit the register refuses is not dropped without a question: "no"
    // keeps it and the stream as it was, "yes" drops it.
    q.First();
    ASSERT_TRUE(q.Edit());
    // PostQueryTavo on its own refuses such a number with just a status text. Switching streams
    // would lose the edit, so here a box must ask first.
    q.FieldByName("nummer")->SetAsString("12a");
    ui.Clear();
    ui.AnswerMessage(mrNo);
    streamQuery->research("Uitgaand");
    ASSERT_EQ(ui.Prompts().size(), 1);
    EXPECT_TRUE(ui.Prompts()[0].text.startsWith("Record niet opgeslagen"))
        << ui.Prompts()[0].text.toStdString();
    EXPECT_TRUE(ui.Prompts()[0].text.endsWith("Wijziging weggooien?"));
    // After "no" the dataset is still in edit with the refused text in it, although another stream
    // was asked for.
    EXPECT_EQ(q.State(), DatasetState::Edit);
    EXPECT_EQ(q.FieldByName("nummer")->AsString(), "12a");
    ui.Clear();
    ui.AnswerMessage(mrYes);
    streamQuery->research("Ingekomen");
    EXPECT_EQ(ui.Prompts().size(), 1);
    EXPECT_EQ(q.State(), DatasetState::Browse);
    // The row still has its own number: the dropped "12a" did not reach the table.
    EXPECT_EQ(storedNow("SELECT COUNT(*) FROM i_nrs WHERE nummer='0001'"), "1");
}

// ---- delete -----------------------------------------------------------------------

class DeleteRow : public MainWindowDbTest
{
protected:
    // Puts one file of record 0003 on disk and makes that record the current one. The file exists
    // before the project is opened, and filesFolder names the same folder as a K: path that the
    // sandbox path gives under Tavodrive.
    void SetUp() override
    {
        MainWindowDbTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so without
        // this check the rest would run without a database.
        if (IsSkipped() || HasFatalFailure())
            return;
        file = sandbox.writeFile("Tavodrive/Ingekomen/1010/1010-0003 advies.pdf", "%PDF");
        services.filesFolder = "K:\\Ingekomen\\1010";
        openProject("1010 Bibliotheek", "Ingekomen");
        dm->QueryTavo.Last(); // 0003
        ASSERT_EQ(dm->QueryTavo.FieldByName("nummer")->AsString(), "0003");
        // Opening the project leaves status texts too; clearing them makes "reading index..."
        // below come from the delete.
        services.statusHistory.clear();
    }
    // 1 as long as record 0003 is in the table, 0 once it is deleted.
    int rows() { return scalar("SELECT COUNT(*) FROM i_nrs WHERE nummer='0003'").toInt(); }

    QString file;
};

// The row must not go while its file stays, so "no" to the file makes Delete() return false and
// leaves the table and the dataset as they were. The status gives the number of files kept, and
// the file list is reread once.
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
    // Trashed means moved, not erased: the file is found under its own name in the trash folder of
    // the sandbox's data home.
    EXPECT_TRUE(QFileInfo::exists(sandbox.dataHome() + "/Trash/files/1010-0003 advies.pdf"));
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(services.status, "0 bestand(en) en record verwijderd.");
}

// With the file index unknown the code cannot tell whether record 0003 has files. It must refuse
// without asking, because treating unknown as none would delete the row and leave its file behind.
TEST_F(DeleteRow, UnknownFilesNeverCountAsNoFiles)
{
    services.fileIndexKnown = false;
    EXPECT_FALSE(dm->QueryTavo.Delete());
    EXPECT_TRUE(ui.Prompts().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(services.status, kFilesUnknownNoDelete);
}

// The counterpart of the unknown index: here the index is known and holds nothing for 0001, so
// there is nothing to ask and the row goes at once.
TEST_F(DeleteRow, ARowWithoutFilesGoesWithoutAQuestion)
{
    dm->QueryTavo.First(); // 0001 has no file
    EXPECT_TRUE(dm->QueryTavo.Delete());
    EXPECT_TRUE(ui.Prompts().isEmpty());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM i_nrs WHERE nummer='0001'").toInt(), 0);
    EXPECT_EQ(services.status, "0 bestand(en) en record verwijderd.");
}

} // namespace
