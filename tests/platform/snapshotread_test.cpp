#include "platform/dataset.h"
#include "platform/sqlconnection.h"

#include "support/testservers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <functional>
#include <vector>

using tavo::Dataset;

namespace {

// A register whose table keeps its order in an index: the first rows of an
// open with chunks come from the index at once, the rest later, on a link of
// their own in one snapshot. Everything the dataset gives must be what one
// whole read gives.
class IndexedOrderTest : public tavotest::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        exec("CREATE TABLE reg (nummer INT NOT NULL, naam VARCHAR(40) NULL, lt VARCHAR(1) NULL, "
             "prnr VARCHAR(20) NULL, id INT NOT NULL AUTO_INCREMENT PRIMARY KEY, "
             "naam_sort VARBINARY(160) AS (CAST(CONVERT(naam USING utf16) AS BINARY)) STORED INVISIBLE, "
             "lt_sort VARBINARY(4) AS (CAST(CONVERT(lt USING utf16) AS BINARY)) STORED INVISIBLE, "
             "KEY reg_prnr_sort (prnr, naam_sort, lt_sort)) ENGINE=InnoDB CHARACTER SET utf8mb4 "
             "COLLATE utf8mb4_general_ci");
        exec("SET SESSION max_recursive_iterations = 100000");
        // Equal names by the hundred, names equal but for case, accents,
        // trailing blanks or a tab, empty and NULL names, and a pair that
        // UTF-16 orders otherwise than code points do (U+1F600 before U+FF21).
        exec(QString::fromUtf8(
            "INSERT INTO reg (nummer, naam, lt, prnr) WITH RECURSIVE seq AS (SELECT 1 AS n UNION ALL SELECT "
            "n + 1 "
            "FROM seq WHERE n < 3000) SELECT (n * 7919) % 3001, ELT(1 + n % 12, 'Bakker', 'bakker', "
            "'B\xC3\xA4"
            "cker', 'Bakker ', '', NULL, '\xF0\x9F\x98\x80x', '\xEF\xBC\xA1y', 'Bakker\t', '\xC3\x84rger', "
            "'zee', CONCAT('Zee ', n)), ELT(1 + n % 3, 'a', 'b', NULL), IF(n % 7 = 0, '1002', '1001') FROM "
            "seq"));
    }

    // The rows in view order as the sort tells them apart (rows with equal
    // keys may come in any order, in a whole read too), and which rows.
    static QString rows(Dataset& ds)
    {
        QStringList keys;
        QStringList all;
        ds.ReadRows(false, [&](const tavo::RowValues& row) {
            const QString key = row.Text(*ds.FieldByName("naam")) + QLatin1Char('|') +
                                (row.Value(*ds.FieldByName("lt")).isNull() ? QStringLiteral("NULL")
                                                                           : row.Text(*ds.FieldByName("lt")));
            keys << key;
            all << row.Text(*ds.FieldByName("id")) + QLatin1Char('|') + key;
        });
        std::sort(all.begin(), all.end());
        return keys.join(QLatin1Char(',')) + QLatin1Char('#') + all.join(QLatin1Char(','));
    }

    // The current row as the sort tells rows apart.
    static QString current(Dataset& ds)
    {
        return ds.FieldByName("naam")->AsString() + QLatin1Char('|') + ds.FieldByName("lt")->AsString();
    }

    // The links to the test's database the server has now.
    int links()
    {
        return firstColumn("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE DB = DATABASE()")
            .value(0)
            .toInt();
    }

    // The links once the server has let go of the ones just closed.
    int linksSettled(int expected)
    {
        waitUntil([&] { return links() == expected; });
        return links();
    }

    static void waitUntil(const std::function<bool()>& done)
    {
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }

    // Opens the rows of project 1001 (2572 of 3000) sorted by `sort` as the
    // registers do: in chunks or whole.
    static bool open(Dataset& ds, bool chunked, const QString& sort,
                     const QString& sql = "SELECT * FROM reg WHERE prnr = :prnr",
                     const QVariantMap& params = {{"prnr", "1001"}})
    {
        ds.SetFetchInChunks(chunked);
        ds.SetFetchOrder(sort);
        if (!ds.Open(sql, params))
            return false;
        ds.SetIndexFieldNames(sort);
        return true;
    }
};

TEST_F(IndexedOrderTest, TheRowsAndTheirOrderAreThoseOfAWholeRead)
{
    struct Case
    {
        const char* name;
        const char* sort;
        std::function<QString(Dataset&)> ask;
        bool inParts = true; // the first rows from the index, the rest on a link of its own
    };
    const auto all = [](Dataset& ds) { return rows(ds); };
    const std::vector<Case> cases = {
        {"rows by name and letter", "naam;lt", all},
        // (The index holds the letter before the key: no index for this order.)
        {"rows by name only", "naam",
         [](Dataset& ds) {
             QStringList names;
             ds.ReadRows(false,
                         [&](const tavo::RowValues& row) { names << row.Text(*ds.FieldByName("naam")); });
             QStringList ids;
             ds.ReadRows(false, [&](const tavo::RowValues& row) { ids << row.Text(*ds.FieldByName("id")); });
             std::sort(ids.begin(), ids.end());
             return names.join(QLatin1Char(',')) + "#" + ids.join(QLatin1Char(','));
         },
         false},
        {"rows by name, descending (no index for it)", "naam:D;lt", all, false},
        {"the count before the rest is read", "naam;lt",
         [](Dataset& ds) { return QString::number(ds.RecordCount()); }},
        {"the count, filtered", "naam;lt",
         [](Dataset& ds) {
             ds.SetFilter("naam = 'bakker'");
             ds.SetFilterOptions(tavo::foCaseInsensitive);
             ds.SetFiltered(true);
             ds.First();
             return QString::number(ds.RecordCount()) + "/" + current(ds);
         }},
        {"the last row and a walk back", "naam;lt",
         [](Dataset& ds) {
             ds.Last();
             ds.Prior();
             return current(ds) + "/" + QString::number(ds.RecNo());
         }},
        {"a late row found", "naam;lt",
         [](Dataset& ds) {
             const bool found = ds.Locate("nummer", 2998);
             return QString::number(found) + "/" + current(ds) + "/" + ds.FieldByName("id")->AsString();
         }},
        {"a row of the first part edited while the rest is read", "naam;lt",
         [this](Dataset& ds) {
             ds.SetRecNo(3); // a row with no name: among the first
             if (ds.FetchPending() != ds.FetchInChunks())
                 return QStringLiteral("the rest was read before the edit");
             const QVariant id = ds.FieldByName("id")->Value();
             const QVariant was = ds.FieldByName("naam")->Value();
             if (!ds.Edit())
                 return ds.LastError();
             ds.FieldByName("naam")->SetAsString("zzz laatst");
             if (!ds.Post())
                 return ds.LastError();
             // Which of the rows with no name it was may differ; the keys may not.
             const QString after = current(ds) + "/" + rows(ds).section(QLatin1Char('#'), 0, 0);
             QSqlQuery restore(db());
             restore.prepare("UPDATE reg SET naam = :naam WHERE id = :id");
             restore.bindValue(":naam", was);
             restore.bindValue(":id", id);
             if (!restore.exec())
                 return restore.lastError().text();
             return QString::number(ds.RecordCount()) + "/" + after;
         }},
        {"a row inserted while the rest is read", "naam;lt",
         [this](Dataset& ds) {
             if (!ds.Append())
                 return ds.LastError();
             ds.FieldByName("nummer")->SetAsInteger(5000);
             ds.FieldByName("prnr")->SetAsString("1001");
             ds.FieldByName("naam")->SetAsString("Aalders");
             if (!ds.Post())
                 return ds.LastError();
             // The new row once, where a whole read has it (its id differs per open).
             const QString after = QString::number(ds.RecordCount()) + "/" + QString::number(ds.RecNo()) +
                                   "/" + QString::number(rows(ds).count(QStringLiteral("|Aalders|")));
             QSqlQuery restore(db());
             if (!restore.exec("DELETE FROM reg WHERE nummer = 5000"))
                 return restore.lastError().text();
             return after;
         }},
    };
    const int idle = links();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString answers[2];
        for (const bool chunked : {false, true}) {
            const int base = linksSettled(idle);
            Dataset ds(db());
            ASSERT_TRUE(open(ds, chunked, c.sort)) << ds.LastError().toStdString();
            if (chunked) {
                EXPECT_TRUE(ds.FetchPending());
                EXPECT_EQ(links(), base + (c.inParts ? 1 : 0));
            }
            answers[chunked] = c.ask(ds);
        }
        EXPECT_EQ(answers[1].toStdString(), answers[0].toStdString());
    }
}

// The rest is read on a link of its own, in the snapshot of the first rows:
// what others write meanwhile (rows gone, rows added, a name changed that
// moves a row from the first part into the rest) leaves the rows as one
// read at the open gave them. The link goes once the rows are in, and when
// the dataset closes early.
TEST_F(IndexedOrderTest, TheRestIsReadInTheSnapshotOfTheFirstRows)
{
    Dataset whole(db());
    ASSERT_TRUE(open(whole, false, "naam;lt"));
    const QString before = rows(whole);
    whole.Close();

    const int base = links();
    Dataset ds(db());
    bool told = false;
    QObject::connect(&ds, &Dataset::rowsRead, [&] { told = true; });
    ASSERT_TRUE(open(ds, true, "naam;lt"));
    ASSERT_TRUE(ds.FetchPending());
    EXPECT_EQ(ds.RecordCount(), 2572);
    EXPECT_EQ(links(), base + 1);
    exec("DELETE FROM reg WHERE id % 10 = 3");
    exec("INSERT INTO reg (nummer, naam, prnr) VALUES (9001, '', '1001'), (9002, 'Bakker', '1001'), "
         "(9003, NULL, '1001')");
    exec("UPDATE reg SET naam = 'zzz' WHERE naam = ''");
    waitUntil([&] { return told; });
    EXPECT_FALSE(ds.FetchPending());
    EXPECT_EQ(rows(ds), before);
    EXPECT_EQ(ds.RecordCount(), 2572);
    EXPECT_EQ(linksSettled(base), base);

    // Closed with rows still to come; opened again it reads the table as it is now.
    ASSERT_TRUE(open(ds, true, "naam;lt"));
    ASSERT_TRUE(ds.FetchPending());
    ds.Close();
    EXPECT_EQ(linksSettled(base), base);
    ASSERT_TRUE(open(ds, true, "naam;lt"));
    ASSERT_TRUE(open(whole, false, "naam;lt"));
    EXPECT_EQ(rows(ds), rows(whole));
    EXPECT_NE(rows(ds), before);
}

// The connection closed while the rest is still to come: every row is read
// before the link goes, and the rest's link goes with it.
TEST_F(IndexedOrderTest, AClosedConnectionReadsTheRestFirst)
{
    Dataset whole(db());
    ASSERT_TRUE(open(whole, false, "naam;lt"));
    const QString expected = rows(whole);

    tavo::SqlConnection conn;
    ASSERT_TRUE(conn.Open(tavotest::DbServer::fromEnvironment().params(databaseName())))
        << conn.LastError().toStdString();
    const int base = links();
    Dataset ds(conn.Database());
    ASSERT_TRUE(open(ds, true, "naam;lt"));
    ASSERT_TRUE(ds.FetchPending());
    EXPECT_EQ(ds.RecordCount(), 2572);
    EXPECT_EQ(links(), base + 1);
    conn.Close();
    EXPECT_FALSE(ds.FetchPending());
    EXPECT_EQ(rows(ds), expected);
    EXPECT_EQ(linksSettled(base - 1), base - 1);
}

} // namespace
