// The data module of the drawing register and the drawing rules over its
// tables, on the test MariaDB.

#include "lodratest.h"

#include "database/demodrawings.h"
#include "drawingregister/drawingrules.h"

#include "foundation/datasetroutines.h"

#include "platform/inifile.h"

#include <QDate>

using namespace tavo;
using tavotest::LodraTest;

namespace {

QString text(const Dataset& ds, const char* field)
{
    return ds.FieldByName(QString::fromLatin1(field))->AsString();
}

} // namespace

TEST(LodraSettings, ConnectionFromTheMySqlSection)
{
    tavotest::Sandbox sandbox;
    const struct
    {
        const char* ini;
        const char* password;
        const char* host;
        int port;
    } cases[] = {
        // "0001" + hexadecimal pairs is decoded.
        {"[MySQL]\r\nServer=db1\r\nPort=3307\r\nDataBase=tavo\r\nUser=u\r\nlink=000167656865696D\r\n",
         "geheim", "db1", 3307},
        // Another text is the password as it stands.
        {"[MySQL]\r\nServer=db2\r\nlink=plain\r\n", "plain", "db2", 0},
        // Without link the password is empty; a missing key keeps the value.
        {"[MySQL]\r\nPort=3307\r\n", "", "before", 3307},
    };
    for (const auto& c : cases) {
        const QString file = sandbox.writeFile("netwtavo.ini", c.ini);
        TMemIniFile ini(file);
        SqlConnectionParams params;
        // Preset values tell a kept parameter from a written one: the third case has no Server, so
        // "before" stays, while "old" must give way to the empty password.
        params.host = "before";
        params.password = "old";
        ReadLodraConnectionSettings(ini, params);
        EXPECT_EQ(params.password, QString::fromLatin1(c.password)) << c.ini;
        EXPECT_EQ(params.host, QString::fromLatin1(c.host)) << c.ini;
        EXPECT_EQ(params.port, c.port) << c.ini;
    }
}

// Moving in TablePrnr selects the rows of TableTek and TableLoc, and the current drawing selects
// those of TableWijz. Two authors share number A101, so a link on project and number alone would
// also show PK's two changes under RV.
TEST_F(LodraTest, TablesChainFromProjectToDrawingsToChanges)
{
    project("1001", "Woonhuis");
    project("1002", "Kantoor");
    drawing("1001", "PK", "A101", "B");
    drawing("1001", "RV", "A101");
    drawing("1002", "JV", "S01");
    change("1001", "PK", "A101", "A", "2026-01-05", "{a}");
    change("1001", "PK", "A101", "B", "2026-02-05", "{b}");
    // The C++ literal turns four backslashes into two and the SQL text turns those into one, so
    // K:\Historie is stored.
    exec("INSERT INTO tekloc (prnr, onderdeel, locatie) VALUES ('1001', 'Bestek', 'K:\\\\Historie')");
    QString error;
    ASSERT_TRUE(dm.TryOpenDatabase(&error)) << error.toStdString();

    ASSERT_EQ(text(dm.TablePrnr, "prnr"), "1001");
    EXPECT_EQ(dm.TableTek.RecordCount(), 2);
    EXPECT_EQ(dm.TableLoc.RecordCount(), 1);
    ASSERT_TRUE(locateDrawing("PK", "A101"));
    EXPECT_EQ(dm.TableWijz.RecordCount(), 2);
    ASSERT_TRUE(locateDrawing("RV", "A101"));
    EXPECT_EQ(dm.TableWijz.RecordCount(), 0) << "the changes belong to author and number together";

    dm.TablePrnr.Next();
    EXPECT_EQ(text(dm.TableTek, "tnr"), "S01");
    EXPECT_EQ(dm.TableTek.RecordCount(), 1);
    EXPECT_EQ(dm.TableLoc.RecordCount(), 0);

    // A new drawing takes the current project; a new change its drawing.
    ASSERT_TRUE(dm.TableTek.Append());
    EXPECT_EQ(text(dm.TableTek, "prnr"), "1002");
    dm.TableTek.FieldByName("aut")->SetAsString("JV");
    dm.TableTek.FieldByName("tnr")->SetAsString("S02");
    ASSERT_TRUE(dm.TableTek.Post()) << dm.TableTek.LastError().toStdString();
    ASSERT_TRUE(dm.TableWijz.Append());
    dm.TableWijz.FieldByName("wijz")->SetAsString("A");
    ASSERT_TRUE(dm.TableWijz.Post()) << dm.TableWijz.LastError().toStdString();
    EXPECT_EQ(firstColumn("SELECT CONCAT(prnr, aut, tnr, wijz) FROM tekwijz WHERE prnr='1002'"),
              QStringList{"1002JVS02A"});
}

// Column fitting and project lists walk the projects with the controls
// disabled: the drawings must not be reopened per project, or the drawing
// grid's selection (bookmarks) is lost under a dialog that acts on it.
TEST_F(LodraTest, AWalkWithControlsDisabledLeavesTheDetailsUntilTheControlsReturn)
{
    project("1001", "Woonhuis");
    project("1002", "Kantoor");
    drawing("1001", "PK", "A101");
    drawing("1001", "PK", "A201");
    drawing("1002", "JV", "S01");
    change("1002", "JV", "S01", "A", "2026-01-05", "{a}");
    QString error;
    ASSERT_TRUE(dm.TryOpenDatabase(&error)) << error.toStdString();
    ASSERT_TRUE(locateDrawing("PK", "A201"));
    // A bookmark holds only while the table is not reopened, which makes it the probe for whether
    // the walk touched the drawings.
    const QByteArray selected = dm.TableTek.GetBookmark();

    QByteArray here;
    DatasetBookmarkDisable(dm.TablePrnr, here);
    // The empty loop does pass project 1002; if the details followed each step, TableTek would be
    // refilled with S01 and later with 1001's rows again, and the bookmark would be lost.
    for (dm.TablePrnr.First(); !dm.TablePrnr.Eof(); dm.TablePrnr.Next()) {
    }
    DatasetBookmarkRestore(dm.TablePrnr, here);
    EXPECT_TRUE(dm.TableTek.BookmarkValid(selected)) << "the drawings were reopened during the walk";
    EXPECT_EQ(text(dm.TableTek, "tnr"), "A201");

    // A walk that ends elsewhere: the details follow once the controls are back.
    dm.TablePrnr.DisableControls();
    dm.TablePrnr.Last();
    // TablePrnr already stands on 1002 here, so until the controls return the details do not match
    // their master. Code that reads TableTek during such a walk gets the old project's drawings.
    EXPECT_EQ(text(dm.TableTek, "prnr"), "1001");
    dm.TablePrnr.EnableControls();
    EXPECT_EQ(text(dm.TableTek, "tnr"), "S01");
    EXPECT_EQ(dm.TableWijz.RecordCount(), 1);
}

TEST_F(LodraTest, EmptyDatesAndTextsAreStoredAsNull)
{
    project("1001");
    drawing("1001", "PK", "A101");
    ASSERT_TRUE(dm.TryOpenDatabase());
    ASSERT_TRUE(dm.TableWijz.Append());
    dm.TableWijz.FieldByName("wijz")->SetAsString("A");
    dm.TableWijz.FieldByName("wijzinit")->SetAsString("");
    dm.TableWijz.FieldByName("wijzdat")->SetAsString("");
    ASSERT_TRUE(dm.TableWijz.Post()) << dm.TableWijz.LastError().toStdString();
    // ISNULL gives 1 for NULL and 0 for an empty text, so "11" means that both columns hold NULL.
    EXPECT_EQ(firstColumn("SELECT CONCAT(ISNULL(wijzinit), ISNULL(wijzdat)) FROM tekwijz"),
              QStringList{"11"});

    ASSERT_TRUE(dm.TableTek.Edit());
    dm.TableTek.FieldByName("onderw")->SetAsString("");
    dm.TableTek.FieldByName("tekdat")->SetAsString("");
    ASSERT_TRUE(dm.TableTek.Post()) << dm.TableTek.LastError().toStdString();
    EXPECT_EQ(firstColumn("SELECT CONCAT(ISNULL(onderw), ISNULL(tekdat)) FROM teknrs"), QStringList{"11"});
}

TEST_F(LodraTest, ActiveProjectsOfTheMainProgram)
{
    exec("INSERT INTO projstat (prnr, promschr, s) VALUES ('1', 'Leeg', ''), ('2', 'Actief', 'A'), "
         "('3', 'Gesloten', 'X'), ('4', 'Slapend', 'Z'), ('5', 'Y-status', 'Y'), ('6', 'Bijna', 'W'), "
         "('7', 'Zonder', NULL)");
    ASSERT_TRUE(dm.Connect(nullptr));
    QStringList projects;
    ASSERT_TRUE(dm.ProjectsMore(projects));
    // Empty, A, W and NULL stay in; X, Y and Z drop out. The NULL row is the easy one to lose: in
    // SQL a plain NOT IN test on NULL is not true, and project 7 would vanish.
    EXPECT_EQ(projects, (QStringList{"1 Leeg", "2 Actief", "6 Bijna", "7 Zonder"}));

    exec("DROP TABLE projstat");
    QString error;
    // projects still holds the four names of the first call, so a failure has to empty the list as
    // well as fill the error text.
    EXPECT_FALSE(dm.ProjectsMore(projects, &error));
    EXPECT_TRUE(projects.isEmpty());
    EXPECT_TRUE(error.contains("projstat")) << error.toStdString();
}

TEST_F(LodraTest, SearchFilterOverAllDrawings)
{
    project("1234");
    project("3124");
    drawing("1234", "PK", "A101");
    drawing("3124", "PK", "B12");
    // B12 without an onderw must still appear when none is searched, hence 2 rows in the first
    // case, and must not match "onderwerp".
    exec("UPDATE teknrs SET onderw=NULL WHERE tnr='B12'");
    ASSERT_TRUE(dm.Connect(nullptr));
    ASSERT_TRUE(dm.Table1.Open());
    const struct
    {
        const char* prnr;
        const char* tnr;
        const char* onderw;
        int rows;
    } cases[] = {{"", "", "", 2},   {"12", "", "", 1},        {"31", "", "", 1}, {"", "a1", "", 1},
                 {"", "12", "", 1}, {"", "", "onderwerp", 1}, {"", "", "x", 0}};
    // The project text has to match from the start: "12" finds 1234 but not 3124. The drawing text
    // may stand anywhere and in either case: "12" finds B12 and "a1" finds A101.
    for (const auto& c : cases) {
        dm.SearchPrnr = c.prnr;
        dm.SearchTnr = c.tnr;
        dm.SearchOnderw = c.onderw;
        // The three search texts are plain members; switching the filter off and on has the rows
        // judged again with the new values.
        dm.Table1.SetFiltered(false);
        dm.Table1.SetFiltered(true);
        EXPECT_EQ(dm.Table1.RecordCount(), c.rows) << c.prnr << "|" << c.tnr << "|" << c.onderw;
    }
}

TEST_F(LodraTest, TheLatestOfThreeChangesBecomesTheCurrentVersion)
{
    project("1001");
    drawing("1001", "PK", "A101");
    exec("UPDATE teknrs SET docid='{old}', pdate='2026-01-01'");
    change("1001", "PK", "A101", "A", "2026-01-05", "{a}");
    // C is entered before B, so taking the last row entered would give the wrong version.
    change("1001", "PK", "A101", "C", "2026-03-05", "{c}", "D");
    change("1001", "PK", "A101", "B", "2026-02-05", "{b}");
    ASSERT_TRUE(dm.TryOpenDatabase());
    QString error;
    ASSERT_TRUE(Tekupdatewijz(dm, &error)) << error.toStdString();
    // The id goes from {old} to {c}, a new document, so the publication date is emptied. CONCAT_WS
    // skips NULL, so IFNULL writes it out as a word to make it visible.
    EXPECT_EQ(
        firstColumn("SELECT CONCAT_WS('|', tekwak, tekakt, s, docid, IFNULL(pdate, 'null')) FROM teknrs"),
        QStringList{"C|2026-03-05|D|{c}|null"});

    // The same id again: the publication date stays.
    exec("UPDATE teknrs SET pdate='2026-04-01'");
    // The row was changed by SQL behind the open tables, so they are opened again before the rule
    // reads them.
    ASSERT_TRUE(dm.TryOpenDatabase());
    ASSERT_TRUE(Tekupdatewijz(dm, &error));
    EXPECT_EQ(firstColumn("SELECT pdate FROM teknrs"), QStringList{"2026-04-01"});

    // A change without an id leaves the drawing's id alone.
    change("1001", "PK", "A101", "D", "2026-05-05", "");
    ASSERT_TRUE(dm.TryOpenDatabase());
    ASSERT_TRUE(Tekupdatewijz(dm, &error));
    EXPECT_EQ(firstColumn("SELECT CONCAT(tekwak, docid) FROM teknrs"), QStringList{"D{c}"});
}

TEST_F(LodraTest, AChangeOverSelectedDrawings)
{
    project("1001");
    drawing("1001", "PK", "A1", "C");
    drawing("1001", "PK", "A2", "C");
    drawing("1001", "PK", "A3", "E");
    ASSERT_TRUE(dm.TryOpenDatabase());
    // For each number, collects the bookmark and the current letter, then derives one letter for
    // the whole group. EXPECT is used inside because ASSERT needs a function that returns nothing.
    const auto bookmarks = [this](const QStringList& tnrs) {
        QList<QByteArray> list;
        QStringList letters;
        for (const QString& tnr : tnrs) {
            EXPECT_TRUE(locateDrawing("PK", tnr));
            list << dm.TableTek.GetBookmark();
            letters << text(dm.TableTek, "tekwak");
        }
        return std::make_pair(list, BulkWijzLetter(letters));
    };
    auto [same, letter] = bookmarks({"A1", "A2"});
    ASSERT_EQ(letter, "D");
    QString error;
    ASSERT_TRUE(AddChangeToDrawings(dm, same, letter, QDate(2026, 6, 1), "PK", &error))
        << error.toStdString();
    EXPECT_EQ(firstColumn("SELECT CONCAT_WS('', tnr, tekwak, tekakt) FROM teknrs ORDER BY tnr"),
              (QStringList{"A1D2026-06-01", "A2D2026-06-01", "A3E"}));

    auto [mixed, letter2] = bookmarks({"A2", "A3"});
    // A2 went to D in the first round and A3 is at E. Unequal letters have no common next one, so
    // the change is entered as "!".
    ASSERT_EQ(letter2, "!");
    ASSERT_TRUE(AddChangeToDrawings(dm, mixed, letter2, QDate(2026, 6, 2), "PK", &error))
        << error.toStdString();
    EXPECT_EQ(firstColumn("SELECT CONCAT(tnr, wijz) FROM tekwijz ORDER BY tnr, wijz"),
              (QStringList{"A1D", "A2!", "A2D", "A3!"}));
}

TEST_F(LodraTest, ANewDrawingFollowsThePrevious)
{
    project("1001");
    project("1002");
    ASSERT_TRUE(dm.TryOpenDatabase());
    const struct
    {
        const char* previous;
        const char* proposed;
    } cases[] = {{"A-101", "A-102"}, {"K09", "K10"}, {"B", "C"}, {"3Z", "3Z"}};
    // Digits at the end count up with their width kept, 09 to 10, and a last letter moves on by
    // one. After Z there is no next letter, so "3Z" is proposed unchanged.
    for (const auto& c : cases) {
        ASSERT_TRUE(dm.TableTek.Append());
        dm.TableTek.FieldByName("aut")->SetAsString("PK");
        dm.TableTek.FieldByName("fase")->SetAsString("05");
        dm.TableTek.FieldByName("tnr")->SetAsString(c.previous);
        dm.TableTek.FieldByName("onderw")->SetAsString("Gevels");
        dm.TableTek.FieldByName("schaal")->SetAsString("1:50");
        dm.TableTek.FieldByName("formaat")->SetAsString("A1");
        dm.TableTek.FieldByName("tekwak")->SetAsString("C");
        dm.TableTek.FieldByName("tekakt")->SetValue(QDate(2026, 1, 1));
        dm.TableTek.FieldByName("docid")->SetAsString("{x}");
        dm.TableTek.FieldByName("pdate")->SetValue(QDate(2026, 1, 2));
        ASSERT_TRUE(dm.TableTek.Post()) << dm.TableTek.LastError().toStdString();
        // The copy is taken as text while the posted record is still current, since Append moves
        // the table to the new record.
        const QString templateRow = DatasetRecordToTabText(dm.TableTek);
        ASSERT_TRUE(dm.TableTek.Append());
        NewDrawingFromTemplate(dm.TableTek, templateRow);
        EXPECT_EQ(text(dm.TableTek, "tnr"), QString::fromLatin1(c.proposed));
        EXPECT_EQ(text(dm.TableTek, "prnr"), "1001");
        EXPECT_EQ(text(dm.TableTek, "aut") + text(dm.TableTek, "fase") + text(dm.TableTek, "onderw") +
                      text(dm.TableTek, "schaal") + text(dm.TableTek, "formaat"),
                  "PK05Gevels1:50A1");
        // These fields describe the previous drawing's own version and publication. They were
        // filled above so that a copied value would show here.
        for (const char* cleared : {"tekwak", "tekakt", "docid", "pdate"})
            EXPECT_TRUE(dm.TableTek.FieldByName(cleared)->IsNull()) << cleared;
        // Drops the pending record before the rows are deleted by SQL and the tables opened afresh
        // for the next case.
        dm.TableTek.Cancel();
        exec("DELETE FROM teknrs");
        ASSERT_TRUE(dm.TryOpenDatabase());
    }
    // The first drawing of a project starts empty.
    ASSERT_TRUE(dm.TableTek.Append());
    NewDrawingFromTemplate(dm.TableTek, QString());
    EXPECT_TRUE(dm.TableTek.FieldByName("tnr")->IsNull());
    dm.TableTek.Cancel();
}

TEST_F(LodraTest, TheDrawingFilterTakesQuotesAsData)
{
    project("1001");
    drawing("1001", "PK", "A101", "", "04");
    drawing("1001", "RV", "A101", "", "05");
    drawing("1001", "O''B", "A102", "", "05");
    drawing("1001", "rv", "A10*", "", "05");
    ASSERT_TRUE(dm.TryOpenDatabase());
    Dataset& tek = dm.TableTek;
    // foNoPartialCompare makes "*" an ordinary character: "A10*" finds just the row with that
    // number, not A101 and A102. Case is ignored, so "pk,RV" gives PK, RV and rv, 3 rows.
    tek.SetFilterOptions(foCaseInsensitive | foNoPartialCompare);
    const struct
    {
        const char* aut;
        const char* fase;
        const char* tnr;
        int rows;
    } cases[] = {{"PK", "", "", 1},
                 {"pk,RV", "", "", 3},
                 {"O'B", "", "", 1},
                 {"", "05", "", 3},
                 {"RV", "", "A101", 1},
                 {"", "", "A10*", 1},
                 {"", "04,05", "A101,A102", 3},
                 {"x') or (Aut<>'", "", "", 0}};
    // Within a field a comma means "or"; between fields all conditions must hold. The last case is
    // taken as one odd author name and finds nothing; if its quote ended the text, the rest would
    // become a condition of its own and let rows through.
    for (const auto& c : cases) {
        const QString filter = DrawingFilterText(c.aut, c.fase, c.tnr);
        ASSERT_TRUE(tek.SetFilter(filter)) << filter.toStdString() << ": " << tek.FilterError().toStdString();
        tek.SetFiltered(true);
        EXPECT_EQ(tek.RecordCount(), c.rows) << filter.toStdString();
    }
}

TEST_F(LodraTest, AProjectWithDrawingsIsNotDeleted)
{
    project("1001");
    project("1002");
    drawing("1001", "PK", "A101");
    ASSERT_TRUE(dm.TryOpenDatabase());
    // A handler that refuses a project whose drawings are still there.
    struct Refusing : LodraDatasetHandlers
    {
        TDataModLodraDAC& dm;
        int refused = 0;
        explicit Refusing(TDataModLodraDAC& module) : dm(module) {}
        void TablePrnrBeforeDeleteCallback(Dataset&) override
        {
            // TableTek shows just the drawings of the current project, so this asks about the one
            // to be deleted. Abort leaves the callback and Delete returns false.
            if (!dm.TableTek.IsEmpty()) {
                ++refused;
                Dataset::Abort();
            }
        }
    } handlers(dm);
    dm.SetHandlers(&handlers);
    int& refused = handlers.refused;
    EXPECT_FALSE(dm.TablePrnr.Delete());
    EXPECT_EQ(refused, 1);
    dm.TablePrnr.Next();
    EXPECT_TRUE(dm.TablePrnr.Delete()) << dm.TablePrnr.LastError().toStdString();
    EXPECT_EQ(firstColumn("SELECT prnr FROM tekprnr"), QStringList{"1001"});
    // handlers is a local that ends with this test, while dm belongs to the fixture, so the
    // pointer must not be left in it.
    dm.SetHandlers(nullptr);
}

TEST_F(LodraTest, DemoDrawingsOnlyIntoAnEmptyRegister)
{
    QSqlDatabase d = db();
    bool added = false;
    QString error;
    ASSERT_TRUE(AddDemoDrawings(d, &error, &added)) << error.toStdString();
    EXPECT_TRUE(added);
    const QStringList count = firstColumn("SELECT COUNT(*) FROM teknrs");
    // A register that already has drawings is no failure: the call returns true and tells by added
    // that nothing was put in.
    ASSERT_TRUE(AddDemoDrawings(d, &error, &added));
    EXPECT_FALSE(added);
    EXPECT_EQ(firstColumn("SELECT COUNT(*) FROM teknrs"), count);
    // Every drawing shows its latest change.
    EXPECT_EQ(
        firstColumn("SELECT COUNT(*) FROM teknrs t WHERE IFNULL(tekwak, '') <> IFNULL((SELECT MAX(wijz) FROM "
                    "tekwijz w WHERE w.prnr=t.prnr AND w.aut=t.aut AND w.tnr=t.tnr), '')"),
        QStringList{"0"});
}
