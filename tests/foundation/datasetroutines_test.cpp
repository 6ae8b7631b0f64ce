/*
 * Tests helpers for SQL text and for open datasets. The text tests need no server: they check that
 * statements are rewritten and values quoted to suit a driver name. The rest run on a dataset of
 * four rows, opened in id order, and check both the result of a routine and what it leaves behind:
 * position, filter, disabled controls. Hooks and a scripted user interaction catch log lines and
 * messages. Two rows share a key, two names differ only in case and some values are empty or NULL,
 * so the expected lists show how a routine treats these.
 */
#include "foundation/datasetroutines.h"

#include "platform/dataset.h"
#include "platform/hooks.h"
#include "platform/userinteraction.h"

#include "support/testservers.h"

#include <QSqlQuery>

#include <functional>
#include <vector>

using namespace tavo;

namespace {

// ---- SQL text, no database ---------------------------------------------------

TEST(SqlText, StripQuotesRemovesBothKinds)
{
    EXPECT_EQ(StripQuotes(QStringLiteral("'a' \"b\" c''")), QStringLiteral("a b c"));
    EXPECT_EQ(StripQuotes(QString()), QString());
}

// One statement with the driver name it is meant for and the text expected after the rewrite;
// where in and out are equal, the driver must leave it alone.
struct RewriteCase
{
    const char* driver;
    const char* in;
    const char* out;
};

// The dialect rewrite over a table of statements and driver names; a driver
// that is no whole item of the lists (empty, partial) rewrites nothing.
TEST(SqlText, DialectRewriteTable)
{
    // For ODBC and MSSQL a double quote becomes two single quotes, and lower(, upper( and
    // CURRENT_TIMESTAMP() are replaced in any letter case. For MYSQL only the quotes change, to
    // one single quote. The replacement knows no word boundaries, so flower(b) turns into
    // fLCASE(b), but lowerx(a) stays because the bracket belongs to the searched text.
    const std::vector<RewriteCase> cases = {
        {"ODBC", "select lower(naam), Upper(x) from t where d < CURRENT_TIMESTAMP()",
         "select LCASE(naam), UCASE(x) from t where d < GETDATE()"},
        {"mssql", "select * from adres where naam = \"Jansen\"",
         "select * from adres where naam = ''Jansen''"},
        {"MsSql", "select current_timestamp(), LoWeR(a)", "select GETDATE(), LCASE(a)"},
        {"ODBC", "select lowerx(a), flower(b)", "select lowerx(a), fLCASE(b)"}, // plain text replace
        {"MYSQL", "select * from adres where naam = \"Jansen\"", "select * from adres where naam = 'Jansen'"},
        {"mysql", "select lower(a) from t", "select lower(a) from t"},
        {"MARIADB", "select \"x\", lower(a)", "select \"x\", lower(a)"},
        {"", "select \"x\", lower(a)", "select \"x\", lower(a)"},
        {"SQL", "select \"x\", lower(a)", "select \"x\", lower(a)"},
        {"MY", "select \"x\"", "select \"x\""},
        {"ODBC;MSSQL", "select \"x\"", "select \"x\""},
        {"ORACLE", "select \"x\", upper(a)", "select \"x\", upper(a)"},
    };
    for (const RewriteCase& c : cases) {
        SCOPED_TRACE(std::string(c.driver) + ": " + c.in);
        EXPECT_EQ(SqlForDriver(QString::fromUtf8(c.in), QString::fromUtf8(c.driver)),
                  QString::fromUtf8(c.out));
    }
    QString sql = QStringLiteral("a \"b\" c");
    // These two routines rewrite the string in place, so the text is set again before the second
    // call; the first has already replaced its double quotes.
    SqlToMySql(sql);
    EXPECT_EQ(sql, QStringLiteral("a 'b' c"));
    sql = QStringLiteral("a \"b\" c");
    SqlToOdbcMsSql(sql);
    EXPECT_EQ(sql, QStringLiteral("a ''b'' c"));
}

// Case and surrounding blanks are ignored, but a name must equal a whole item. C;M lies across the
// separator in a list such as ODBC;MSSQL and would be found by a plain substring search, as would
// SQL.
TEST(SqlText, DriverItemsMatchWhole)
{
    EXPECT_TRUE(DriverUsesOdbcMsSql(QStringLiteral("odbc")));
    EXPECT_TRUE(DriverUsesOdbcMsSql(QStringLiteral(" MSSQL ")));
    EXPECT_FALSE(DriverUsesOdbcMsSql(QString()));
    EXPECT_FALSE(DriverUsesOdbcMsSql(QStringLiteral("SQL")));
    EXPECT_FALSE(DriverUsesOdbcMsSql(QStringLiteral("C;M")));
    EXPECT_TRUE(DriverUsesMySql(QStringLiteral("MySql")));
    EXPECT_FALSE(DriverUsesMySql(QStringLiteral("Y")));
    EXPECT_FALSE(DriverUsesMySql(QString()));
    // MariaDB gets MySQL quoting for values although the rewrite table above leaves its statements
    // unchanged: the two questions are answered separately.
    EXPECT_EQ(SqlQuotingForDriver(QStringLiteral("mariadb")), SqlQuoting::MySql);
    EXPECT_EQ(SqlQuotingForDriver(QStringLiteral("MYSQL")), SqlQuoting::MySql);
    EXPECT_EQ(SqlQuotingForDriver(QStringLiteral("MSSQL")), SqlQuoting::Standard);
}

TEST(SqlText, QuotedListsAndInConditions)
{
    EXPECT_EQ(SqlInCondition(QStringLiteral("prnr"), QStringLiteral("0100,0200")),
              QStringLiteral("prnr IN ('0100','0200')"));
    EXPECT_EQ(SqlInCondition(QStringLiteral("naam"), QStringLiteral("O'Brien,x")),
              QStringLiteral("naam IN ('O''Brien','x')"));
    // Split at every comma, blanks kept, empty values kept.
    EXPECT_EQ(SqlQuotedList(QStringLiteral(" a,,b ")), QStringLiteral("(' a','','b ')"));
    // An empty text counts as one empty value. The brackets then still hold a literal; an empty
    // pair would be a syntax error.
    EXPECT_EQ(SqlQuotedList(QString()), QStringLiteral("('')"));
    // The backslash is escaped only for MySQL and MariaDB.
    EXPECT_EQ(SqlQuotedList(QStringLiteral("a\\'b"), SqlQuoting::Standard), QStringLiteral("('a\\''b')"));
    // Backslash and quote are each doubled. If only the quote were doubled, MySQL would read the
    // backslash with the first quote as an escaped quote, and the second would end the literal.
    EXPECT_EQ(SqlQuotedList(QStringLiteral("a\\'b"), SqlQuoting::MySql), QStringLiteral("('a\\\\''b')"));
    EXPECT_EQ(SqlQuotedList(QStringLiteral("x\\"), SqlQuoting::MySql), QStringLiteral("('x\\\\')"));
    // A LIKE pattern that matches only the text itself.
    EXPECT_EQ(SqlLikeLiteral(QStringLiteral("2024_01")), QStringLiteral("2024!_01"));
    // Worked through: % gives !%, ! gives !!, [ gives ![, while ] stays, so 50%![a] becomes
    // 50!%!!![a]. The statement has to name the same character in its ESCAPE clause for this to
    // work.
    EXPECT_EQ(SqlLikeLiteral(QStringLiteral("50%![a]")), QStringLiteral("50!%!!![a]"));
    EXPECT_EQ(SqlLikeLiteral(QStringLiteral("a\\b"), QLatin1Char('\\')), QStringLiteral("a\\\\b"));
}

// The template is rewritten, the values are not: a double quote in a value
// stays a double quote inside its literal.
TEST(SqlText, TemplateRewrittenBeforeValuesGoIn)
{
    const QString tpl = QStringLiteral("select * from t where a = \"x\" and v in #LIST#");
    EXPECT_EQ(SqlWithQuotedList(tpl, QStringLiteral("#LIST#"), QStringLiteral("zeg \"hoi\",a\\b"),
                                QStringLiteral("MYSQL")),
              QStringLiteral("select * from t where a = 'x' and v in ('zeg \"hoi\"','a\\\\b')"));
    EXPECT_EQ(SqlWithQuotedList(tpl, QStringLiteral("#LIST#"), QStringLiteral("zeg \"hoi\",it's"),
                                QStringLiteral("MSSQL")),
              QStringLiteral("select * from t where a = ''x'' and v in ('zeg \"hoi\"','it''s')"));
}

// ---- Over a real dataset -------------------------------------------------------

class DatasetRoutinesTest : public tavotest::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Without this return a skipped or failed base setup would run on into exec() and Open();
        // a return inside the base SetUp does not leave this one.
        if (IsSkipped() || HasFatalFailure())
            return;
        exec("CREATE TABLE docs (prnr VARCHAR(20) NOT NULL, naam VARCHAR(50) NULL, aantal INT NULL, "
             "bedrag DOUBLE NULL, datum DATE NULL, jaar INT NULL, memo TEXT NULL, "
             "id INT NOT NULL AUTO_INCREMENT PRIMARY KEY) CHARACTER SET utf8mb4");
        // Project 12 comes twice and contains the text 1, Bakker and bakker differ only in case,
        // the last naam is empty rather than NULL, and bedrag has one NULL. memo is left out, so
        // it is NULL in all four rows.
        exec("INSERT INTO docs (prnr, naam, aantal, bedrag, datum, jaar) VALUES "
             "('12','Bakker',1,1.5,'2024-01-05',2024),"
             "('1','visser',2,NULL,NULL,2023),"
             "('3','bakker',3,2.25,'2024-02-01',2024),"
             "('12','',4,4,NULL,NULL)");
        ds = std::make_unique<Dataset>(db());
        ds->SetName(QStringLiteral("QueryDocs"));
        ASSERT_TRUE(
            ds->Open(QStringLiteral("SELECT prnr, naam, aantal, bedrag, datum, jaar, memo, id FROM docs "
                                    "ORDER BY id")))
            << ds->LastError().toStdString();
    }
    void TearDown() override
    {
        ds.reset();
        // KeyAndTextLines installs hooks that hold references to its local vectors, so they may
        // not stay installed for the next test.
        ResetHooks();
        DatabaseTest::TearDown();
    }

    std::unique_ptr<Dataset> ds;
};

// The routine appends a condition to the filter text, joined with or once there is one, and leaves
// the text alone when the value is empty or does not suit the field type. So 12a is ignored for
// the integer aantal, 007 becomes 7, and the float and date fields take no condition.
TEST_F(DatasetRoutinesTest, LikeFilterByFieldType)
{
    QString filter;
    AddLikeFilter(filter, *ds, QStringLiteral("naam"), QString());
    EXPECT_EQ(filter, QString());
    AddLikeFilter(filter, *ds, QStringLiteral("naam"), QStringLiteral("o'b"));
    EXPECT_EQ(filter, QStringLiteral(" (naam like '%o''b%')"));
    AddLikeFilter(filter, *ds, QStringLiteral("aantal"), QStringLiteral("12a"));
    EXPECT_EQ(filter, QStringLiteral(" (naam like '%o''b%')")); // not an integer: unchanged
    AddLikeFilter(filter, *ds, QStringLiteral("aantal"), QStringLiteral("007"));
    EXPECT_EQ(filter, QStringLiteral(" (naam like '%o''b%') or  (aantal= 7)"));
    AddLikeFilter(filter, *ds, QStringLiteral("bedrag"), QStringLiteral("1"));
    AddLikeFilter(filter, *ds, QStringLiteral("datum"), QStringLiteral("2024"));
    EXPECT_EQ(filter, QStringLiteral(" (naam like '%o''b%') or  (aantal= 7)"));
    EXPECT_THROW(AddLikeFilter(filter, *ds, QStringLiteral("geenveld"), QStringLiteral("x")), DatasetError);

    // The filter the routine builds is one the dataset reads.
    QString f;
    // The two conditions match three of the four rows: Bakker and bakker by akk, visser by aantal
    // 2.
    AddLikeFilter(f, *ds, QStringLiteral("naam"), QStringLiteral("akk"));
    AddLikeFilter(f, *ds, QStringLiteral("aantal"), QStringLiteral("2"));
    ds->SetFilterOptions(foCaseInsensitive);
    EXPECT_TRUE(DatasetSetFilter(*ds, f));
    EXPECT_EQ(ds->RecordCount(), 3);
}

TEST_F(DatasetRoutinesTest, SetFilterAndItsInfo)
{
    EXPECT_TRUE(DatasetSetFilter(*ds, QStringLiteral("prnr = '12'")));
    EXPECT_TRUE(ds->Filtered());
    EXPECT_EQ(ds->RecordCount(), 2);
    EXPECT_EQ(
        DatasetFilterInfo(*ds),
        QStringLiteral("Filter [aan:foNoPartialCompare=false,foCasinsensitive=False ],2 items:prnr = '12'"));
    ds->SetFilterOptions(foCaseInsensitive | foNoPartialCompare);
    EXPECT_EQ(
        DatasetFilterInfo(*ds),
        QStringLiteral("Filter [aan:foNoPartialCompare=truefoCasinsensitive=true ],2 items:prnr = '12'"));

    // An empty text leaves filtering off.
    EXPECT_TRUE(DatasetSetFilter(*ds, QString()));
    EXPECT_FALSE(ds->Filtered());
    EXPECT_EQ(ds->RecordCount(), 4);

    // A filter that does not read: filtering off and a clear error.
    try {
        // The message repeats the filter text that failed, and the call may not leave the dataset
        // half filtered: all four rows must show afterwards.
        DatasetSetFilter(*ds, QStringLiteral("prnr = = ("));
        FAIL() << "no error";
    } catch (const DatasetError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Can't filter on: prnr = = ("));
    }
    EXPECT_FALSE(ds->Filtered());
    EXPECT_EQ(ds->RecordCount(), 4);
}

TEST_F(DatasetRoutinesTest, WalksRestorePositionAndControls)
{
    ds->SetRecNo(3);
    // 1.5 + 2.25 + 4 gives 7.75; the NULL in the second row adds nothing.
    EXPECT_DOUBLE_EQ(DatasetFieldSum(*ds, QStringLiteral("bedrag")), 7.75);
    EXPECT_EQ(ds->RecNo(), 3);
    EXPECT_FALSE(ds->ControlsDisabled());
    EXPECT_THROW(DatasetFieldSum(*ds, QStringLiteral("nope")), DatasetError);
    EXPECT_FALSE(ds->ControlsDisabled());

    QStringList list{QStringLiteral("Bakker")};
    ds->SetFilter(QStringLiteral("aantal > 2"));
    ds->SetFiltered(true);
    ds->First();
    // Values are added to the list passed in. Bakker is already there and is not repeated, bakker
    // counts as another value, and the empty naam is left out. With false the filter on aantal is
    // ignored, so visser from row 2 appears.
    DatasetDistinctValues(*ds, QStringLiteral("naam"), false, list);
    EXPECT_EQ(list,
              (QStringList{QStringLiteral("Bakker"), QStringLiteral("visser"), QStringLiteral("bakker")}));
    EXPECT_TRUE(ds->Filtered());
    EXPECT_EQ(ds->RecNo(), 1);
    QStringList filteredOnly;
    DatasetDistinctValues(*ds, QStringLiteral("prnr"), true, filteredOnly);
    EXPECT_EQ(filteredOnly, (QStringList{QStringLiteral("3"), QStringLiteral("12")}));

    QByteArray bookmark;
    ds->SetRecNo(2);
    // The two calls belong together: the first stores the position and disables the controls, the
    // second returns to that position, clears the bookmark and enables the controls.
    DatasetBookmarkDisable(*ds, bookmark);
    EXPECT_TRUE(ds->ControlsDisabled());
    ds->First();
    DatasetBookmarkRestore(*ds, bookmark);
    EXPECT_TRUE(bookmark.isEmpty());
    EXPECT_FALSE(ds->ControlsDisabled());
    EXPECT_EQ(ds->RecNo(), 2);
}

// Whole values are compared: project 1 is kept after project 12.
TEST_F(DatasetRoutinesTest, FieldValuesCsvComparesWholeValues)
{
    EXPECT_EQ(DatasetFieldValuesCsv(*ds, QStringLiteral("prnr")), QStringLiteral("12,1,3"));
    // Unlike the walks above, this one leaves the cursor at the end. The next call still starts at
    // the first row.
    EXPECT_TRUE(ds->Eof());
    EXPECT_FALSE(ds->ControlsDisabled());
    // The comma at the end comes from the empty naam of the last row, which counts as a value
    // here.
    EXPECT_EQ(DatasetFieldValuesCsv(*ds, QStringLiteral("naam")), QStringLiteral("Bakker,visser,bakker,"));
}

TEST_F(DatasetRoutinesTest, KeyAndTextLines)
{
    std::vector<QString> log, expert;
    TavoHooks hooks;
    hooks.logLine = [&](const QString& t) { log.push_back(t); };
    hooks.logLineExpert = [&](const QString& t) { expert.push_back(t); };
    InstallHooks(hooks);

    // The entry stands for key 3, so the row with bakker adds nothing although its text differs.
    // The second row with key 12 is skipped for the same reason.
    QStringList list{QStringLiteral("3 al bekend")};
    ds->SetRecNo(2);
    DatasetToStringList2(*ds, QStringLiteral("prnr"), QStringLiteral("naam"), list);
    EXPECT_EQ(list, (QStringList{QStringLiteral("3 al bekend"), QStringLiteral("12 Bakker"),
                                 QStringLiteral("1 visser")}));
    EXPECT_EQ(ds->RecNo(), 2);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], QStringLiteral("DatasetToStringList2 (prnr,naam) count=4"));
    ASSERT_EQ(expert.size(), 1u);
    EXPECT_EQ(expert[0], QStringLiteral("4 Items in DatasetToStringList2:prnr,naam"));

    QStringList keys;
    // Without a text field the line is the key alone. bakker equals the known Bakker, and the
    // empty naam gives no line.
    DatasetToStringList2(*ds, QStringLiteral("naam"), QString(), keys);
    EXPECT_EQ(keys, (QStringList{QStringLiteral("Bakker"), QStringLiteral("visser")})); // any letter case

    ScriptedUserInteraction ui;
    ScopedUserInteraction scope(&ui);
    ds->Close();
    QStringList untouched{QStringLiteral("x")};
    DatasetToStringList2(*ds, QStringLiteral("prnr"), QStringLiteral("naam"), untouched);
    EXPECT_EQ(untouched, QStringList{QStringLiteral("x")});
    EXPECT_EQ(ui.MessageTexts(),
              QStringList{QStringLiteral("Error DatasetToStringList2: QueryDocs (prnr,naam)")});
}

TEST_F(DatasetRoutinesTest, SortedColumnLists)
{
    ds->SetFilter(QStringLiteral("prnr = '12'"));
    ds->SetFiltered(true);
    QStringList list{QStringLiteral("Zwart"), QStringLiteral("BAKKER")};
    // Column 1 is naam, counted from 0. With false the filter is ignored, so visser is found.
    // BAKKER was in the list first and keeps its spelling against Bakker and bakker.
    DatasetColumnToSortedList(list, *ds, false, 1);
    // Sorted ignoring case, duplicates (ignoring case) once, the empty value once.
    EXPECT_EQ(list, (QStringList{QString(), QStringLiteral("BAKKER"), QStringLiteral("visser"),
                                 QStringLiteral("Zwart")}));
    EXPECT_TRUE(ds->Filtered());
    EXPECT_EQ(ds->RecordCount(), 2);

    QStringList kept;
    DatasetColumnToSortedList(kept, *ds, true, QStringLiteral("naam"));
    EXPECT_EQ(kept, (QStringList{QString(), QStringLiteral("Bakker")}));

    QStringList outOfRange{QStringLiteral("b"), QStringLiteral("a")};
    // A number beyond the columns changes nothing, not even the order b, a, while an unknown name
    // throws.
    DatasetColumnToSortedList(outOfRange, *ds, false, 99);
    EXPECT_EQ(outOfRange, (QStringList{QStringLiteral("b"), QStringLiteral("a")}));
    EXPECT_THROW(DatasetColumnToSortedList(outOfRange, *ds, false, QStringLiteral("nope")), DatasetError);
}

TEST_F(DatasetRoutinesTest, TabTextRoundTripAndTokens)
{
    ds->First();
    const QString line = DatasetRecordToTabText(*ds);
    EXPECT_TRUE(line.startsWith(QStringLiteral("12\tBakker\t1\t1.5\t2024-01-05\t2024\t\t")));

    ASSERT_TRUE(ds->Append());
    // Three values for eight fields: the text ends after aantal, so bedrag stays NULL.
    TabTextToDatasetRecord(QStringLiteral("77\tNieuw\t5"), *ds);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("prnr"))->AsString(), QStringLiteral("77"));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("aantal"))->AsInteger(), 5);
    EXPECT_TRUE(ds->FieldByName(QStringLiteral("bedrag"))->IsNull());
    ASSERT_TRUE(ds->Post()) << ds->LastError().toStdString();
    ds->Cancel();

    // The last field takes the rest of the text, tabs included.
    Dataset two(db());
    ASSERT_TRUE(two.Open(QStringLiteral("SELECT prnr, memo FROM docs WHERE prnr = '77'")));
    ASSERT_TRUE(two.Edit());
    TabTextToDatasetRecord(QStringLiteral("77\tregel 1\tregel 2"), two);
    EXPECT_EQ(two.FieldByName(QStringLiteral("memo"))->AsString(), QStringLiteral("regel 1\tregel 2"));
    two.Cancel();

    ds->First();
    // Tokens are field names in capitals between # signs. A lower-case token, an empty one and an
    // unknown name stay as they are.
    EXPECT_EQ(ReplaceFieldTokens(*ds, QStringLiteral("Project #PRNR# van #NAAM# (#naam#, ##, #ONBEKEND#)")),
              QStringLiteral("Project 12 van Bakker (#naam#, ##, #ONBEKEND#)"));
    ASSERT_TRUE(ds->Edit());
    // The value itself looks like a token. It goes in once and is not expanded again, so the
    // result is not 12-12. The text comes from the edit that is still pending.
    ds->FieldByName(QStringLiteral("naam"))->SetAsString(QStringLiteral("#PRNR#"));
    EXPECT_EQ(ReplaceFieldTokens(*ds, QStringLiteral("#NAAM#-#PRNR#")), QStringLiteral("#PRNR#-12"));
    ds->Cancel();
}

TEST_F(DatasetRoutinesTest, FieldNamesAndTextFields)
{
    ds->FieldByName(QStringLiteral("naam"))->SetDisplayLabel(QStringLiteral("Naam"));
    EXPECT_EQ(FieldNameByDisplayName(*ds, QStringLiteral("Naam")), QStringLiteral("naam"));
    EXPECT_EQ(FieldNameByDisplayName(*ds, QStringLiteral("NAAM")), QString());
    QStringList names{QStringLiteral("oud")};
    // The old entry oud is gone afterwards: the list is replaced by the labels of the eight
    // fields, and it is emptied for a closed dataset.
    QueryDisplayNamesToStrings(*ds, names);
    EXPECT_EQ(names.size(), 8);
    EXPECT_EQ(names.at(1), QStringLiteral("Naam"));
    ds->Close();
    QueryDisplayNamesToStrings(*ds, names);
    EXPECT_TRUE(names.isEmpty());

    ASSERT_TRUE(ds->Open());
    EXPECT_TRUE(IsTextField(*ds->FieldByName(QStringLiteral("prnr"))));
    EXPECT_TRUE(IsTextField(*ds->FieldByName(QStringLiteral("memo"))));
    EXPECT_TRUE(IsTextField(*ds->FieldByName(QStringLiteral("jaar")))); // a year column counts as text
    EXPECT_TRUE(IsNumericField(*ds->FieldByName(QStringLiteral("aantal"))));
    EXPECT_TRUE(IsNumericField(*ds->FieldByName(QStringLiteral("bedrag"))));
    Field* aantal = ds->FieldByName(QStringLiteral("aantal"));
    // The display label takes part in the decision, so an integer field labelled Week is treated
    // as text.
    aantal->SetDisplayLabel(QStringLiteral("Week"));
    EXPECT_TRUE(IsTextField(*aantal));
    aantal->SetDisplayLabel(QStringLiteral("a")); // part of "maand", yet no period column
    EXPECT_TRUE(IsNumericField(*aantal));
}

// A list quoted for MariaDB with quotes, backslashes and double quotes is read
// back by the server as exactly the same values, and decoys do not match.
TEST_F(DatasetRoutinesTest, QuotedListReadBackByMariaDb)
{
    exec("CREATE TABLE vals (v VARCHAR(50) NOT NULL) CHARACTER SET utf8mb4");
    // None of these holds a comma, because they are joined with commas into one text and split
    // again at each comma.
    const QStringList wanted = {QStringLiteral("O'Brien"),     QStringLiteral("C:\\temp\\"),
                                QStringLiteral("zeg \"hoi\""), QStringLiteral("a\\'b"),
                                QStringLiteral("\\"),          QStringLiteral("é ' \\\\ \"")};
    // Near misses that wrong escaping could match instead, such as a'b for a\'b; one of them in
    // the result means a literal was read wrongly.
    const QStringList decoys = {QStringLiteral("O''Brien"),  QStringLiteral("C:\\temp"),
                                QStringLiteral("zeg 'hoi'"), QStringLiteral("a'b"),
                                QStringLiteral("ab"),        QStringLiteral("x")};
    QSqlQuery insert(db());
    ASSERT_TRUE(insert.prepare(QStringLiteral("INSERT INTO vals (v) VALUES (?)")));
    for (const QString& v : wanted + decoys) {
        insert.addBindValue(v);
        ASSERT_TRUE(insert.exec());
    }
    const QString sql =
        SqlWithQuotedList(QStringLiteral("SELECT v FROM vals WHERE v IN #L# ORDER BY v"),
                          QStringLiteral("#L#"), wanted.join(QLatin1Char(',')), QStringLiteral("MARIADB"));
    QSqlQuery q(db());
    ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
    QStringList got;
    while (q.next())
        got << q.value(0).toString();
    QStringList expected = wanted;
    // Both lists are sorted here, as the server's collation may order the texts differently from
    // QString.
    std::sort(expected.begin(), expected.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, expected);

    // Each literal alone reads back as its value.
    for (const QString& v : wanted) {
        QSqlQuery one(db());
        ASSERT_TRUE(one.exec(QStringLiteral("SELECT ") + SqlQuotedValue(v, SqlQuoting::MySql)));
        ASSERT_TRUE(one.next());
        EXPECT_EQ(one.value(0).toString(), v);
    }
}

// The walks that only collect values read the rows without moving the
// cursor: no scroll event, no filter callback and no change notice per row,
// the position and filter as they were. The rows the filter hides are read in
// the order the sorted view has them unfiltered.
TEST_F(DatasetRoutinesTest, CollectingWalksFireNoEventsPerRow)
{
    // Descending by aantal, the unfiltered order is rows 4, 3, 2, 1 and the view holds 4 and 3;
    // record 2 of the view is therefore bakker.
    ds->SetIndexFieldNames(QStringLiteral("aantal:D"));
    ds->SetFilter(QStringLiteral("aantal > 2"));
    ds->SetFiltered(true);
    ds->SetRecNo(2);
    int scrolls = 0, filterCalls = 0, notices = 0;
    ds->BeforeScroll = [&](Dataset&) { ++scrolls; };
    ds->AfterScroll = [&](Dataset&) { ++scrolls; };
    ds->OnFilterRecord = [&](Dataset&) {
        ++filterCalls;
        return true;
    };
    QObject::connect(ds.get(), &Dataset::dataSetChanged, [&] { ++notices; });
    QObject::connect(ds.get(), &Dataset::currentChanged, [&] { ++notices; });

    struct WalkCase
    {
        const char* name;
        std::function<QString()> walk;
        QString expected;
    };
    // Traced for rows 4, 3, 2, 1: the sum over the view is 4 + 2.25 = 6.25. The distinct list of
    // all rows leaves out the empty naam of row 4. The sorted lists order as text, 1 before 12
    // before 3, and keep an empty value, which shows as nothing before the first |. In the key
    // lines an empty text gives the key alone, 12 without a blank.
    const std::vector<WalkCase> cases = {
        {"sum over the view", [&] { return QString::number(DatasetFieldSum(*ds, QStringLiteral("bedrag"))); },
         QStringLiteral("6.25")},
        {"distinct values of all rows",
         [&] {
             QStringList list;
             DatasetDistinctValues(*ds, QStringLiteral("naam"), false, list);
             return list.join('|');
         },
         QStringLiteral("bakker|visser|Bakker")},
        {"distinct values of the view",
         [&] {
             QStringList list;
             DatasetDistinctValues(*ds, QStringLiteral("prnr"), true, list);
             return list.join('|');
         },
         QStringLiteral("12|3")},
        {"sorted list of all rows",
         [&] {
             QStringList list;
             DatasetColumnToSortedList(list, *ds, false, QStringLiteral("prnr"));
             return list.join('|');
         },
         QStringLiteral("1|12|3")},
        {"sorted list of the view",
         [&] {
             QStringList list;
             DatasetColumnToSortedList(list, *ds, true, QStringLiteral("naam"));
             return list.join('|');
         },
         QStringLiteral("|bakker")},
        {"key and text lines",
         [&] {
             QStringList list;
             DatasetToStringList2(*ds, QStringLiteral("prnr"), QStringLiteral("naam"), list);
             return list.join('|');
         },
         QStringLiteral("12|3 bakker")},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.walk(), c.expected);
        EXPECT_EQ(scrolls, 0);
        EXPECT_EQ(filterCalls, 0);
        EXPECT_EQ(notices, 0);
        EXPECT_EQ(ds->RecNo(), 2);
        // The record number alone could be right while the fields still show another row, so the
        // text of the current record is checked too.
        EXPECT_EQ(ds->FieldText(QStringLiteral("naam")), QStringLiteral("bakker"));
        EXPECT_TRUE(ds->Filtered());
        EXPECT_EQ(ds->RecordCount(), 2);
        EXPECT_FALSE(ds->ControlsDisabled());
    }
}

// A pending edit is posted before the values are read, as a walk from the
// first row posts it.
TEST_F(DatasetRoutinesTest, CollectingWalkPostsAPendingEdit)
{
    ds->SetRecNo(2);
    ASSERT_TRUE(ds->Edit());
    ds->FieldByName(QStringLiteral("naam"))->SetAsString(QStringLiteral("Smit"));
    QStringList list;
    DatasetDistinctValues(*ds, QStringLiteral("naam"), true, list);
    EXPECT_EQ(list,
              (QStringList{QStringLiteral("Bakker"), QStringLiteral("Smit"), QStringLiteral("bakker")}));
    EXPECT_EQ(ds->State(), DatasetState::Browse);
    // A separate query shows that the edit reached the server and does not just sit in the
    // dataset.
    QSqlQuery q(db());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT naam FROM docs WHERE prnr = '1'")) && q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("Smit"));
}

} // namespace
