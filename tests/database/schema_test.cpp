/*
 * Checks the database schema against a real test server: which tables and columns it makes, what
 * applying it to older tables leaves intact, and how the registers then behave through Dataset and
 * DatasetModel. The fixture applies the schema before each SchemaTest body, so a test that needs
 * an older table drops the new one, creates the old form and calls ApplySchema again. Most checks
 * read the server directly through rows() and compare the text with a snapshot or a literal list,
 * so an error inside Dataset cannot hide itself. The statement splitter is tested on its own,
 * without a database.
 */
#include "database/schema.h"

#include "platform/dataset.h"
#include "platform/datasetmodel.h"

#include "schemadatabasetest.h"
#include "support/testservers.h"

#include <QDir>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>

#include <algorithm>

using tavo::Dataset;
using tavo::DatasetState;

namespace {

// The input has a semicolon in each place where it must not split: in a leading comment, in single
// quotes and in double quotes. The doubled quote in 'it''s' must not end its string either.
// Comments and the blank tail yield no statement, which leaves two parts.
TEST(SchemaText, SplitsStatementsAndKeepsQuotedText)
{
    const QStringList parts =
        tavo::SplitSqlStatements("-- kop; met puntkomma\nCREATE TABLE a (x INT); -- staart\n"
                                 "INSERT INTO a VALUES ('x;y', 'it''s', \"a;b\");\n\n  ");
    // This has to stop the test on a wrong count, because the next lines index into the list.
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0], "CREATE TABLE a (x INT)");
    EXPECT_EQ(parts[1], "INSERT INTO a VALUES ('x;y', 'it''s', \"a;b\")");
    EXPECT_FALSE(tavo::SchemaSql().isEmpty());
    EXPECT_TRUE(tavo::SchemaSql().contains("utf8mb4"));
}

class SchemaTest : public tavotest::SchemaDatabaseTest
{
protected:
    // The columns the programs see ("SELECT *"), in order.
    QStringList columns(const QString& table)
    {
        // Invisible columns are filtered out because "SELECT *" leaves them out too. The table
        // name is pasted into the SQL, so pass only literal names. An unknown table gives an empty
        // list, not an error.
        return firstColumn(
            "SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
            "AND TABLE_NAME = '" +
            table + "' AND EXTRA NOT LIKE '%INVISIBLE%' ORDER BY ORDINAL_POSITION");
    }

    // Only the first column of the result comes back, so a check on several fields has to join
    // them in SQL with CONCAT or CONCAT_WS.
    QStringList rows(const QString& sql) { return firstColumn(sql); }
};

TEST_F(SchemaTest, RegisterTablesHaveTheirColumnsInOrder)
{
    // The lists are compared element by element, so moving a column in the schema fails the test
    // just as removing one does. Both document registers share this list.
    const QStringList documents = {"nummer", "lt",    "prnr", "p",     "s",     "aut",   "own",
                                   "aan",    "datum", "betr", "thema", "pdate", "docid", "id"};
    const struct
    {
        const char* table;
        QStringList columns;
    } expected[] = {
        {"projstat",
         {"prnr", "promschr", "s", "own", "init", "prplaats", "prtoel", "options", "opdrgev", "projarch"}},
        {"i_nrs", documents},
        {"w_nrs", documents},
        {"takenmemo", {"prnr", "tijd", "van", "voor", "s", "betr", "id"}},
        {"adres", {"idx",     "tavoid",     "voorspan",   "x",        "naam1", "naam2",  "voornaam",
                   "init",    "department", "jobtitle",   "pcbezoek", "hnr",   "straat", "plaats",
                   "postbus", "postcode",   "postplaats", "land",     "tel",   "fax",    "mobiel",
                   "thuis",   "email",      "www",        "options",  "geo",   "r",      "aanhef",
                   "projekt", "datum",      "memo",       "memoxxx",  "skype", "ftp"}},
        {"teknrs",
         {"prnr", "aut", "fase", "tnr", "p", "s", "onderw", "schaal", "formaat", "tekdat", "tekwak", "tekakt",
          "docid", "pdate"}},
        {"tekloc", {"prnr", "onderdeel", "locatie", "id"}},
        {"periode", {"jaar", "maand", "periode"}},
    };
    for (const auto& e : expected)
        EXPECT_EQ(columns(e.table), e.columns) << e.table;
    // For these tables only their existence is checked: a missing table has no rows in
    // information_schema and gives an empty list.
    for (const char* table : {"planopdr", "plandecl", "urenbudg", "gbnr", "docinfo"})
        EXPECT_FALSE(columns(table).isEmpty()) << table;

    // Dates are date columns, a new document row has no publication date.
    EXPECT_EQ(rows("SELECT DATA_TYPE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND "
                   "TABLE_NAME = 'i_nrs' AND COLUMN_NAME IN ('datum','pdate')"),
              QStringList({"date", "date"}));
    EXPECT_EQ(rows("SELECT DATA_TYPE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND "
                   "TABLE_NAME = 'takenmemo' AND COLUMN_NAME = 'tijd'"),
              QStringList({"datetime"}));
    // The first seven characters are the character set, so any utf8mb4 collation passes. With no
    // row, value(0) is an empty string and the comparison fails instead of crashing.
    EXPECT_EQ(
        rows("SELECT TABLE_COLLATION FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() AND "
             "TABLE_NAME = 'i_nrs'")
            .value(0)
            .left(7),
        "utf8mb4");

    // Applying again on a filled database changes nothing.
    exec("INSERT INTO projstat (prnr, promschr) VALUES ('0100', 'School')");
    // A QSqlDatabase copy refers to the same connection, so the schema is applied to the database
    // that rows() reads.
    QSqlDatabase d = db();
    QString error;
    EXPECT_TRUE(tavo::ApplySchema(d, &error)) << error.toStdString();
    EXPECT_EQ(rows("SELECT promschr FROM projstat"), QStringList({"School"}));
}

// A database made before the registers kept their order: applying the
// schema keeps every row and every value, the programs see the same
// columns, and the register's first rows come from an index.
TEST_F(SchemaTest, AnOlderRegisterKeepsItsRowsAndGetsItsOrder)
{
    // arg() replaces every %1, so the table name also ends up in the names of its indexes. This
    // form lacks the nummer_sort and lt_sort columns that are checked for further on.
    const QString older = QStringLiteral(
        "CREATE TABLE %1 (nummer VARCHAR(10) NOT NULL, lt VARCHAR(1) NULL, prnr VARCHAR(20) NULL, "
        "p VARCHAR(1) NULL, s VARCHAR(1) NULL, aut VARCHAR(10) NULL, own VARCHAR(10) NULL, "
        "aan VARCHAR(255) NULL, datum DATE NULL, betr VARCHAR(255) NULL, thema VARCHAR(100) NULL, "
        "pdate DATE NULL, docid VARCHAR(38) NULL, id INT NOT NULL AUTO_INCREMENT, PRIMARY KEY (id), "
        "UNIQUE KEY %1_nummer (nummer), KEY %1_nummer_lt (nummer, lt), KEY %1_prnr (prnr)) "
        "ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci");
    // CONCAT_WS skips NULL arguments, which would make a lost value hard to tell from one that was
    // NULL before. IFNULL puts a "-" in its place: row 2 has no lt and starts with
    // "000002|-|1001|X". The other fields are filled in every row.
    const QString all = "SELECT CONCAT_WS('|', nummer, IFNULL(lt, '-'), prnr, IFNULL(s, '-'), betr, "
                        "IFNULL(datum, '-'), id) FROM %1 ORDER BY id";
    QStringList before[2];
    const char* tables[] = {"i_nrs", "w_nrs"};
    for (int t = 0; t < 2; ++t) {
        const QString table = tables[t];
        exec("DROP TABLE " + table);
        exec(older.arg(table));
        // The sequence below recurses to 1200; with a lower limit it would not deliver all the
        // rows the counts rely on.
        exec("SET SESSION max_recursive_iterations = 100000");
        // The remainders mix the cases: lt runs through e, NULL, x, b; every fifth s and every
        // seventh datum is NULL; every third row goes to project 1002. That leaves 1200 - 400 =
        // 800 rows for project 1001. The subject holds a two-byte and a four-byte UTF-8 character,
        // so a conversion that damages text shows up.
        exec(QString::fromUtf8("INSERT INTO %1 (nummer, lt, prnr, s, betr, datum) WITH RECURSIVE seq AS "
                               "(SELECT 1 AS n UNION ALL SELECT n + 1 FROM seq WHERE n < 1200) "
                               "SELECT LPAD(n, 6, '0'), ELT(1 + n % 4, 'b', 'e', NULL, 'x'), "
                               "IF(n % 3, '1001', '1002'), IF(n % 5, 'X', NULL), "
                               "CONCAT('Caf\xC3\xA9 ', n, ' \xF0\x9F\x98\x80'), "
                               "IF(n % 7, '2024-05-17', NULL) FROM seq")
                 .arg(table));
        // The snapshot is taken before the schema is applied and includes the id, so renumbered
        // rows would be noticed as well.
        before[t] = rows(all.arg(table));
    }
    QSqlDatabase d = db();
    QString error;
    ASSERT_TRUE(tavo::ApplySchema(d, &error)) << error.toStdString();
    const QStringList documents = {"nummer", "lt",    "prnr", "p",     "s",     "aut",   "own",
                                   "aan",    "datum", "betr", "thema", "pdate", "docid", "id"};
    for (int t = 0; t < 2; ++t) {
        const QString table = tables[t];
        SCOPED_TRACE(table.toStdString());
        EXPECT_EQ(rows(all.arg(table)), before[t]);
        QSqlQuery star(db());
        // LIMIT 0 returns the column names without any rows. The sort columns must stay out of
        // this list, since programs read the registers with "SELECT *".
        ASSERT_TRUE(star.exec("SELECT * FROM " + table + " LIMIT 0"));
        QStringList seen;
        for (int i = 0; i < star.record().count(); ++i)
            seen << star.record().fieldName(i);
        EXPECT_EQ(seen, documents);
        // Two equal entries are expected, one for each sort column; a missing column makes the
        // list shorter.
        EXPECT_EQ(rows("SELECT EXTRA FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND "
                       "TABLE_NAME = '" +
                       table + "' AND COLUMN_NAME IN ('nummer_sort', 'lt_sort') ORDER BY COLUMN_NAME"),
                  QStringList({"STORED GENERATED, INVISIBLE", "STORED GENERATED, INVISIBLE"}));
        // The register opened as the program opens it: the first rows at
        // once, all of them in the grid's order.
        Dataset ds(db());
        // Reading in chunks and the fetch order are both set before Open, and the sort order set
        // afterwards names the same fields.
        ds.SetFetchInChunks(true);
        ds.SetFetchOrder("nummer;lt");
        ASSERT_TRUE(ds.Open("SELECT * FROM " + table + " WHERE prnr = :prnr", {{"prnr", "1001"}}));
        ds.SetIndexFieldNames("nummer;lt");
        // Rows still being pending shows that setting the sort order did not force the whole
        // result to be read. The count must nonetheless be that of the full result.
        EXPECT_TRUE(ds.FetchPending());
        EXPECT_EQ(ds.RecordCount(), 800);
        QStringList numbers;
        ds.ReadRows(false,
                    [&](const tavo::RowValues& row) { numbers << row.Text(*ds.FieldByName("nummer")); });
        // The numbers are zero-padded to six digits, so plain text sorting gives the numeric order
        // and can serve as the expected order.
        QStringList sorted = numbers;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(numbers, sorted);
        EXPECT_EQ(numbers.size(), 800);
    }
    // Applied once more, nothing changes.
    ASSERT_TRUE(tavo::ApplySchema(d, &error)) << error.toStdString();
    EXPECT_EQ(rows(all.arg("i_nrs")), before[0]);
}

// A contact table made before it had its name order: applying the schema
// keeps every contact and value, the programs see the same columns, and all
// contacts listed by name come in the order of one whole read.
TEST_F(SchemaTest, AnOlderContactTableKeepsItsContactsAndGetsItsNameOrder)
{
    // The column names are read from the new table before it is dropped, and serve as the expected
    // list after the upgrade.
    QSqlQuery star(db());
    ASSERT_TRUE(star.exec("SELECT * FROM adres LIMIT 0"));
    QStringList columns;
    for (int i = 0; i < star.record().count(); ++i)
        columns << star.record().fieldName(i);
    QSqlQuery create(db());
    // The second column of SHOW CREATE TABLE holds the statement itself. Editing that text gives
    // an older table that differs from the current one only in the missing index.
    ASSERT_TRUE(create.exec("SHOW CREATE TABLE adres") && create.next());
    QString older = create.value(1).toString();
    // The comma before the key is removed with it, so the statement stays valid when this is the
    // last key. The pattern stops at the first closing parenthesis and so expects a plain column
    // list without prefix lengths.
    older.remove(QRegularExpression(",\\s*KEY `adres_naam` \\([^)]*\\)"));
    ASSERT_FALSE(older.contains("adres_naam")) << older.toStdString();
    exec("DROP TABLE adres");
    exec(older);
    exec("SET SESSION max_recursive_iterations = 100000");
    // The names are chosen to be hard to order: two spellings that differ only in case, accents,
    // NULL and an empty string. Many contacts share both names: 12 and 24 are both "de Linde" with
    // a NULL naam2.
    exec(QString::fromUtf8("INSERT INTO adres (naam1, naam2, plaats, projekt, memo) WITH RECURSIVE seq AS "
                           "(SELECT 1 AS n UNION ALL SELECT n + 1 FROM seq WHERE n < 1200) "
                           "SELECT ELT(1 + n % 6, 'de Linde', 'De Linde', 'Caf\xC3\xA9 Ærø', NULL, '', "
                           "CONCAT('Relatie ', n)), IF(n % 4, CONCAT('Jansen ', n % 9), NULL), "
                           "'Utrecht', IF(n % 10, '', '1001'), CONCAT('\xF0\x9F\x98\x80 ', n) FROM seq"));
    const QString all = "SELECT CONCAT_WS('|', idx, IFNULL(naam1, '-'), IFNULL(naam2, '-'), projekt, memo) "
                        "FROM adres ORDER BY idx";
    const QStringList before = rows(all);
    QSqlDatabase d = db();
    QString error;
    ASSERT_TRUE(tavo::ApplySchema(d, &error)) << error.toStdString();
    EXPECT_EQ(rows(all), before);
    ASSERT_TRUE(star.exec("SELECT * FROM adres LIMIT 0"));
    QStringList seen;
    for (int i = 0; i < star.record().count(); ++i)
        seen << star.record().fieldName(i);
    EXPECT_EQ(seen, columns);
    // STATISTICS has a row for each column of an index, so DISTINCT is needed to get the name
    // once.
    EXPECT_EQ(rows("SELECT DISTINCT INDEX_NAME FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = "
                   "DATABASE() AND TABLE_NAME = 'adres' AND INDEX_NAME = 'adres_naam'"),
              QStringList({"adres_naam"}));
    // All contacts as the contact manager lists them.
    Dataset ds(db());
    ds.SetFetchInChunks(true);
    ASSERT_TRUE(ds.Open("SELECT * FROM adres  ORDER BY naam1,naam2")) << ds.LastError().toStdString();
    EXPECT_EQ(ds.RecordCount(), 1200);
    QStringList listed;
    ds.ReadRows(false, [&](const tavo::RowValues& row) { listed << row.Text(*ds.FieldByName("idx")); });
    // The dataset's own query does not order contacts with equal names. The expected list adds idx
    // as the last key, so ties must come in idx order and no contact may be repeated or skipped
    // between chunks.
    EXPECT_EQ(listed, rows("SELECT idx FROM adres ORDER BY naam1, naam2, idx"));
    // Applied once more, nothing changes.
    ASSERT_TRUE(tavo::ApplySchema(d, &error)) << error.toStdString();
    EXPECT_EQ(rows(all), before);
}

TEST_F(SchemaTest, ClosedConnectionGivesAMessage)
{
    // A default-constructed QSqlDatabase has no driver and is never open, so ApplySchema has to
    // fail with a message of its own.
    QSqlDatabase closed;
    QString error;
    EXPECT_FALSE(tavo::ApplySchema(closed, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(SchemaTest, DocumentRegisterThroughADataset)
{
    // Both kinds of quote, a backslash, a ligature and a four-byte emoji: text that breaks when
    // SQL is badly quoted or the character set is narrower than utf8mb4.
    const QString subject = QString::fromUtf8("Brief van 't \"Hof\" \\ Café Ærø — ĳzer ✓ 😀");
    Dataset ds(db());
    QStringList events;
    ds.BeforeInsert = [&](Dataset&) { events << "BeforeInsert"; };
    // The handlers supply values the loop below leaves out: aut here and lt in BeforePost. The
    // stored row then proves that the handlers ran and that their changes were saved.
    ds.AfterInsert = [&](Dataset& d) {
        events << "AfterInsert";
        d.FieldByName("aut")->SetAsString("JB");
    };
    ds.BeforePost = [&](Dataset& d) {
        events << "BeforePost";
        if (d.FieldByName("lt")->AsString().isEmpty())
            d.FieldByName("lt")->SetAsString("x");
    };
    ds.AfterPost = [&](Dataset&) { events << "AfterPost"; };
    ASSERT_TRUE(ds.Open("SELECT * FROM i_nrs")) << ds.LastError().toStdString();
    EXPECT_EQ(ds.FieldNames().first(), "nummer");
    // The size counts characters, not the up to four bytes a utf8mb4 character can take.
    EXPECT_EQ(ds.FieldByName("lt")->Size(), 1);
    EXPECT_EQ(ds.FieldByName("pdate")->DataType(), tavo::FieldType::Date);

    // The numbers are added out of order, so the order by id (12, 3, 7) differs from the order by
    // nummer.
    for (const char* nummer : {"12", "3", "7"}) {
        ASSERT_TRUE(ds.Append());
        ds.FieldByName("nummer")->SetAsString(nummer);
        ds.FieldByName("prnr")->SetAsString("0100");
        ds.FieldByName("betr")->SetAsString(QString(nummer) == "3" ? subject : QString("Tekening"));
        ds.FieldByName("datum")->SetAsDateTime(QDateTime(QDate(2024, 5, 17), QTime(0, 0)));
        ASSERT_TRUE(ds.Post()) << ds.LastError().toStdString();
    }
    EXPECT_EQ(events.mid(0, 4), QStringList({"BeforeInsert", "AfterInsert", "BeforePost", "AfterPost"}));
    // Three rows with four events each; an event fired twice or by another step would change the
    // count.
    EXPECT_EQ(events.size(), 12);
    EXPECT_EQ(rows("SELECT betr FROM i_nrs WHERE nummer = '3'"), QStringList({subject}));
    // The text is built from x (BeforePost), JB (AfterInsert), the date and "-" for the empty
    // pdate. Without IFNULL the NULL would make the whole CONCAT NULL.
    EXPECT_EQ(rows("SELECT CONCAT(lt, aut, datum, IFNULL(pdate,'-')) FROM i_nrs WHERE nummer = '3'"),
              QStringList({"xJB2024-05-17-"}));

    // Read back through a fresh dataset: unchanged.
    Dataset again(db());
    ASSERT_TRUE(again.Open("SELECT * FROM i_nrs WHERE betr = :b", {{"b", subject}}));
    ASSERT_EQ(again.RecordCount(), 1);
    EXPECT_EQ(again.FieldByName("betr")->AsString(), subject);

    // Edit the special subject further, then delete another row.
    ASSERT_TRUE(ds.Locate("nummer", "3"));
    ASSERT_TRUE(ds.Edit());
    ds.FieldByName("betr")->SetAsString(subject + "'");
    ASSERT_TRUE(ds.Post()) << ds.LastError().toStdString();
    EXPECT_EQ(rows("SELECT betr FROM i_nrs WHERE nummer = '3'"), QStringList({subject + "'"}));
    ASSERT_TRUE(ds.Locate("nummer", "7"));
    ASSERT_TRUE(ds.Delete()) << ds.LastError().toStdString();
    EXPECT_EQ(rows("SELECT nummer FROM i_nrs ORDER BY id"), QStringList({"12", "3"}));

    // A post the server refuses keeps the row in edit with the server's message.
    ASSERT_TRUE(ds.Locate("nummer", "12"));
    ASSERT_TRUE(ds.Edit());
    // Clear makes the field NULL, which the server refuses for nummer. The row stays in edit, so
    // the value can be corrected and posted again without another Edit.
    ds.FieldByName("nummer")->Clear();
    EXPECT_FALSE(ds.Post());
    EXPECT_EQ(ds.State(), DatasetState::Edit);
    EXPECT_TRUE(ds.LastError().contains("nummer")) << ds.LastError().toStdString();
    ds.FieldByName("nummer")->SetAsString("13");
    ASSERT_TRUE(ds.Post()) << ds.LastError().toStdString();

    // A bookmark returns to its row after sorting as the register is shown.
    const QByteArray mark = ds.GetBookmark();
    // nummer is text, so "13" sorts before "3". Last then moves to the other row, which means
    // GotoBookmark really has to move back.
    ds.SetIndexFieldNames("nummer;lt");
    ds.First();
    EXPECT_EQ(ds.FieldByName("nummer")->AsString(), "13");
    ds.Last();
    ASSERT_TRUE(ds.GotoBookmark(mark));
    EXPECT_EQ(ds.FieldByName("nummer")->AsString(), "13");
    ds.SetIndexFieldNames("nummer:D");
    ds.First();
    EXPECT_EQ(ds.FieldByName("nummer")->AsString(), "3");
    ASSERT_TRUE(ds.GotoBookmark(mark));
    // In descending order the rows are 3 and 13, so the bookmarked row is now second; RecNo counts
    // from 1.
    EXPECT_EQ(ds.RecNo(), 2);
}

TEST_F(SchemaTest, RegisterGridScreenshot)
{
    exec("INSERT INTO i_nrs (nummer, lt, prnr, p, s, aut, own, aan, datum, betr, thema) VALUES "
         "('1','b','0100','P','4','JB','JB','Gemeente "
         "Utrecht','2024-03-01','Omgevingsvergunning','Vergunning'),"
         "('2','x','0100','-','X','AK','JB','Aannemer De Vries','2024-03-04','Offerte ruwbouw','Inkoop')");
    Dataset ds(db());
    ASSERT_TRUE(ds.Open("SELECT * FROM i_nrs"));
    const char* labels[][2] = {{"nummer", "Nummer"}, {"lt", "Lt"},       {"prnr", "Project"},
                               {"p", "P"},           {"s", "S"},         {"aut", "Auteur"},
                               {"own", "Eigenaar"},  {"aan", "Van/aan"}, {"datum", "Datum"},
                               {"betr", "Betreft"},  {"thema", "Thema"}, {"pdate", "Gepubliceerd"},
                               {"docid", "Docid"}};
    for (const auto& l : labels)
        ds.FieldByName(l[0])->SetDisplayLabel(l[1]);
    ds.FieldByName("id")->SetVisible(false);
    tavo::DatasetModel model(&ds);
    // The register has 14 visible columns in the database; hiding id leaves 13. Section 7 counts
    // from zero and is therefore "aan".
    EXPECT_EQ(model.columnCount(), 13);
    EXPECT_EQ(model.headerData(7, Qt::Horizontal).toString(), "Van/aan");
    // The view is declared after the model and the dataset, so it is destroyed first and never
    // refers to a model that is gone.
    QTableView view;
    view.setModel(&model);
    view.resize(900, 160);
    view.show();
    view.resizeColumnsToContents();
    const QString dir = QDir::tempPath() + "/tavo-screens";
    QDir().mkpath(dir);
    // Only the saving is checked, not the picture: the file is there to be looked at, and each run
    // overwrites it.
    EXPECT_TRUE(view.grab().save(dir + "/i_nrs_tableview.png"));
}

} // namespace
