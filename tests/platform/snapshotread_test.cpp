#include "platform/dataset.h"
#include "platform/datasetmodel.h"
#include "platform/snapshotread.h"
#include "platform/sqlconnection.h"

#include "support/privatedb.h"
#include "support/statementlog.h"
#include "support/testservers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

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

    // The links now, once those just closed are gone on the server too (it
    // lets go of a closed link a moment later): two counts a while apart agree.
    int linksSteady()
    {
        int now = links();
        for (int i = 0; i < 100; ++i) {
            QThread::msleep(50);
            const int again = links();
            if (again == now)
                break;
            now = again;
        }
        return now;
    }

    // The links while a read in parts may still read: its own goes after
    // its last row.
    int linksWhileReading(int base)
    {
        const int now = links();
        return now == base + 1 ? base : now;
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
        // The query with the project in its text: run unprepared, its texts
        // come over as the server's bytes.
        bool valueInText = false;
    };
    const auto all = [](Dataset& ds) { return rows(ds); };
    const std::vector<Case> cases = {
        {"rows by name and letter", "naam;lt", all},
        {"rows by name and letter, the project in the query's text: names NULL and empty told apart",
         "naam;lt",
         [](Dataset& ds) {
             QStringList unnamed;
             ds.ReadRows(false, [&](const tavo::RowValues& row) {
                 if (row.Value(*ds.FieldByName("naam")).isNull())
                     unnamed << row.Text(*ds.FieldByName("id"));
             });
             std::sort(unnamed.begin(), unnamed.end());
             return rows(ds) + "#NULL:" + unnamed.join(QLatin1Char(','));
         },
         true, true},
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
            ASSERT_TRUE(c.valueInText ? open(ds, chunked, c.sort, "SELECT * FROM reg WHERE prnr = '1001'", {})
                                      : open(ds, chunked, c.sort))
                << ds.LastError().toStdString();
            if (chunked) {
                EXPECT_TRUE(ds.FetchPending());
                EXPECT_EQ(c.inParts ? linksWhileReading(base) : links(), base);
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
    EXPECT_EQ(linksWhileReading(base), base);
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
    EXPECT_EQ(linksWhileReading(base), base);
    conn.Close();
    EXPECT_FALSE(ds.FetchPending());
    EXPECT_EQ(rows(ds), expected);
    EXPECT_EQ(linksSettled(base - 1), base - 1);
}

// What this link wrote in a transaction not committed yet is seen by no
// other link: the register is read over this one, with those rows.
TEST_F(IndexedOrderTest, RowsWrittenInAnOpenTransactionAreRead)
{
    struct Case
    {
        const char* name;
        std::function<bool(Dataset& writer)> write;
        bool batch; // the writes go into the dataset's batch, else a transaction of the link
    };
    const auto insert = [this](Dataset&) {
        QSqlQuery q(db());
        return q.exec("INSERT INTO reg (nummer, naam, lt, prnr) VALUES (7001, '', 'a', '1001'), "
                      "(7002, 'Bakker', NULL, '1001'), (7003, 'zzz', 'b', '1001')");
    };
    const auto post = [](Dataset& writer) {
        for (const int nummer : {7001, 7002, 7003}) {
            if (!writer.Append())
                return false;
            writer.FieldByName("nummer")->SetAsInteger(nummer);
            writer.FieldByName("prnr")->SetAsString("1001");
            writer.FieldByName("naam")->SetAsString(nummer == 7002 ? "Bakker" : "");
            if (!writer.Post())
                return false;
        }
        return true;
    };
    const std::vector<Case> cases = {
        {"rows inserted in a transaction of the link", insert, false},
        {"rows posted in the dataset's own batch", post, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dataset writer(db());
        ASSERT_TRUE(open(writer, false, "naam;lt"));
        QString whole;
        QString chunked;
        int count = 0;
        {
            QSqlDatabase link = db();
            std::unique_ptr<tavo::DatasetUpdateBatch> batch;
            if (c.batch)
                batch = std::make_unique<tavo::DatasetUpdateBatch>(writer);
            else
                ASSERT_TRUE(link.transaction());
            ASSERT_TRUE(c.write(writer)) << writer.LastError().toStdString();
            Dataset all(db());
            ASSERT_TRUE(open(all, false, "naam;lt"));
            whole = rows(all);
            Dataset ds(db());
            ASSERT_TRUE(open(ds, true, "naam;lt"));
            count = ds.RecordCount();
            chunked = rows(ds);
            if (!batch)
                ASSERT_TRUE(link.rollback());
        }
        EXPECT_EQ(count, 2575);
        EXPECT_EQ(chunked.toStdString(), whole.toStdString());
        exec("DELETE FROM reg WHERE nummer > 7000");
    }
}

// A register let go of while its rest is still read (closed, or gone with
// the program's end) stops the read on the server at once, with no error
// and no link left. The rows here take the server seconds (a pause per
// row), so a close that waited for them would take that long.
TEST_F(IndexedOrderTest, ARegisterLetGoOfStopsTheReadOfItsRestAtOnce)
{
    const QString slow = "SELECT * FROM reg WHERE prnr = :prnr AND (naam IS NULL OR naam = '' OR "
                         "SLEEP(0.005) = 0)";
    const int base = linksSteady();
    for (const bool destroyed : {false, true}) {
        SCOPED_TRACE(destroyed ? "the dataset destroyed" : "the dataset closed");
        qint64 took = 0;
        {
            auto ds = std::make_unique<Dataset>(db());
            ASSERT_TRUE(open(*ds, true, "naam;lt", slow)) << ds->LastError().toStdString();
            ASSERT_TRUE(ds->FetchPending());
            EXPECT_EQ(links(), base + 1);
            QElapsedTimer clock;
            clock.start();
            if (destroyed) {
                ds.reset();
            } else {
                ds->Close();
                EXPECT_TRUE(ds->LastError().isEmpty()) << ds->LastError().toStdString();
            }
            took = clock.elapsed();
        }
        // A read of all would take more than ten seconds.
        EXPECT_LT(took, 3000);
        EXPECT_EQ(linksSettled(base), base);
        EXPECT_EQ(firstColumn("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE INFO LIKE "
                              "'%SLEEP(0.005)%' AND ID <> CONNECTION_ID()"),
                  QStringList{"0"});
    }
    // The link of the dataset is fine after the stop.
    Dataset ds(db());
    ASSERT_TRUE(open(ds, true, "naam;lt"));
    EXPECT_EQ(ds.RecordCount(), 2572);
}

// The rest's link and its snapshot go after the last row, also while the
// dataset has not taken the rows yet.
TEST_F(IndexedOrderTest, TheRestsLinkGoesAfterItsLastRow)
{
    Dataset whole(db());
    ASSERT_TRUE(open(whole, false, "naam;lt"));
    const int base = linksSteady();
    Dataset ds(db());
    ASSERT_TRUE(open(ds, true, "naam;lt"));
    // No event loop: nothing takes the rows meanwhile.
    QElapsedTimer waited;
    waited.start();
    while (links() != base && waited.elapsed() < 30000)
        QThread::msleep(20);
    EXPECT_EQ(links(), base);
    EXPECT_TRUE(ds.FetchPending());
    EXPECT_EQ(rows(ds), rows(whole));
}

// What the table holds for an order from an index is asked once per server
// and table; the plan once per query that reads in parts, and not for an
// open that reads whole.
// What the count of the rows is without waiting for the server: at once for
// a whole read, some time after the first rows for a read in parts, with a
// notice when it is in; never a notice for a read closed or replaced before
// its count came.
TEST_F(IndexedOrderTest, TheCountIsKnownWithoutWaitingOnceTheServerHasCountedTheRows)
{
    // Each row takes the server a while to test: the count of all comes
    // well after the first rows.
    const QString slow = "SELECT * FROM reg WHERE prnr = :prnr AND SLEEP(0.0005) = 0";
    const QString quick = "SELECT * FROM reg WHERE prnr = :prnr";
    struct Case
    {
        const char* name;
        bool chunked;
        QString sql;
        int atOpen; // what the count is as the open returns; -2: either
    };
    const std::vector<Case> cases = {
        {"a whole read", false, slow, 2572},
        {"a read in parts whose count takes a while", true, slow, -1},
        {"a read in parts whose count is quick", true, quick, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dataset ds(db());
        int heard = 0;
        QObject::connect(&ds, &Dataset::recordCountKnown, [&] { ++heard; });
        // A view of the rows: the rows read so far until the count is in,
        // then all, told as rows added after those.
        tavo::DatasetModel view(&ds);
        std::vector<std::pair<int, int>> added;
        QObject::connect(&view, &QAbstractItemModel::rowsInserted,
                         [&](const QModelIndex&, int first, int last) { added.emplace_back(first, last); });
        ASSERT_TRUE(open(ds, c.chunked, "naam;lt", c.sql)) << ds.LastError().toStdString();
        const int atOpen = ds.KnownRecordCount();
        const int shown = view.rowCount();
        if (c.atOpen != -2)
            EXPECT_EQ(atOpen, c.atOpen);
        if (c.chunked)
            EXPECT_TRUE(ds.FetchPending());
        if (atOpen < 0) {
            EXPECT_GE(shown, 500);
            EXPECT_LT(shown, 2572);
            waitUntil([&] { return heard > 0; });
            EXPECT_EQ(heard, 1);
            EXPECT_EQ(added, (std::vector<std::pair<int, int>>{{shown, 2571}}));
        } else {
            EXPECT_EQ(shown, 2572);
            EXPECT_TRUE(added.empty());
        }
        EXPECT_EQ(view.rowCount(), 2572);
        EXPECT_EQ(ds.KnownRecordCount(), 2572);
        EXPECT_EQ(ds.RecordCount(), 2572);
        waitUntil([&] { return !ds.FetchPending(); });
        EXPECT_LE(heard, 1);
    }

    // Closed, then opened again, before the count came: only the last
    // open's count is told, once.
    Dataset ds(db());
    std::vector<int> heard;
    QObject::connect(&ds, &Dataset::recordCountKnown, [&] { heard.push_back(ds.KnownRecordCount()); });
    ASSERT_TRUE(open(ds, true, "naam;lt", slow));
    ASSERT_EQ(ds.KnownRecordCount(), -1);
    ds.Close();
    EXPECT_EQ(ds.KnownRecordCount(), 0);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(heard.empty());
    ASSERT_TRUE(open(ds, true, "naam;lt", slow));
    ASSERT_EQ(ds.KnownRecordCount(), -1);
    ASSERT_TRUE(open(ds, true, "naam;lt", slow, {{"prnr", "1002"}}));
    waitUntil([&] { return !ds.FetchPending(); });
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(ds.RecordCount(), 428);
    EXPECT_TRUE(heard.empty());
}

using IndexedOrderQuestions = tavotest::OnPrivateDbServer<IndexedOrderTest>;

TEST_F(IndexedOrderQuestions, TheTableIsAskedOnceAndThePlanPerQueryThatUsesIt)
{
    tavotest::ServerStatementLog log(server.server(), databaseName());
    ASSERT_EQ(log.start(), QString());
    for (const char* prnr : {"1001", "1002", "1001"}) {
        Dataset ds(db());
        const QString sql = QStringLiteral("SELECT * FROM reg WHERE prnr = '%1'").arg(prnr);
        ASSERT_TRUE(open(ds, true, "naam;lt", sql, {}));
        EXPECT_EQ(ds.RecordCount(), QString(prnr) == "1001" ? 2572 : 428);
    }
    {
        Dataset ds(db());
        ASSERT_TRUE(open(ds, false, "naam;lt", "SELECT * FROM reg WHERE prnr = '1003'", {}));
    }
    EXPECT_EQ(log.statements("SELECT ENGINE FROM information_schema").size(), 1);
    EXPECT_EQ(log.statements("SELECT COLUMN_NAME, GENERATION_EXPRESSION").size(), 1);
    EXPECT_EQ(log.statements("EXPLAIN").size(), 2);
}

// A query begun on a link of its own before its dataset opens (the
// project's contacts while the register opens): the open that asks exactly
// that text with exactly those values takes its rows, which are those of its
// own read, and the server runs the query once. Any other open, and one
// whose early read failed, reads on its own as before.
using EarlyReadTest = tavotest::OnPrivateDbServer<IndexedOrderTest>;

TEST_F(EarlyReadTest, AnOpenTakesOnlyTheReadBegunForExactlyItsQuery)
{
    const QString sql = "SELECT * FROM reg WHERE prnr = :prnr OR naam LIKE :naam ORDER BY naam, id";
    const QVariantMap params{{"prnr", "1002"}, {"naam", "%ee%"}};
    struct Case
    {
        const char* name;
        QString earlySql;
        QVariantMap earlyParams;
        bool inTransaction = false; // the open's link writes in a transaction of its own
        bool taken = true;
    };
    const std::vector<Case> cases = {
        {"the same text and values", sql, params},
        {"a value of another type", sql, {{"prnr", 1002}, {"naam", "%ee%"}}, false, false},
        {"another value", sql, {{"prnr", "1001"}, {"naam", "%ee%"}}, false, false},
        {"another text", QString(sql).replace("ORDER BY naam, id", "ORDER BY naam,id"), params, false, false},
        {"the open's link in a transaction", sql, params, true, false},
    };
    tavotest::ServerStatementLog log(server.server(), databaseName());
    ASSERT_EQ(log.start(), QString());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QSqlDatabase link = db();
        if (c.inTransaction) {
            // A row only the open's link sees.
            ASSERT_TRUE(link.transaction());
            QSqlQuery insert(link);
            ASSERT_TRUE(
                insert.exec("INSERT INTO reg (nummer, naam, lt, prnr) VALUES (9001, 'Zee nieuw', 'a', "
                            "'1002')"));
        }
        // The rows of the open's own read, before any early read is there.
        Dataset whole(db());
        ASSERT_TRUE(open(whole, false, "", sql, params)) << whole.LastError().toStdString();
        const QString expected = rows(whole);
        const int count = whole.RecordCount();
        const QMetaType numberType = whole.FieldByName("nummer")->Value().metaType();
        ASSERT_GT(count, 500);
        whole.Close();
        log.clear();
        {
            tavo::EarlyRead early(db(), c.earlySql, c.earlyParams);
            // An early read dropped before its statement reaches the server
            // never runs there; the count below needs it to have run.
            waitUntil([&] { return !log.statements("SELECT * FROM reg WHERE").isEmpty(); });
            Dataset ds(db());
            ASSERT_TRUE(open(ds, true, "", sql, params)) << ds.LastError().toStdString();
            EXPECT_EQ(early.Taken(), c.taken);
            EXPECT_EQ(ds.RecordCount(), count);
            EXPECT_EQ(rows(ds).toStdString(), expected.toStdString());
            EXPECT_EQ(ds.FieldByName("nummer")->Value().metaType(), numberType);
        }
        if (c.inTransaction)
            ASSERT_TRUE(link.rollback());
        // The early read ran once, and the open's own read only when it
        // did not take the early one.
        const QStringList ran = log.statements("SELECT * FROM reg WHERE");
        EXPECT_EQ(ran.size(), c.taken ? 1 : 2) << ran.join('\n').toStdString();
    }

    // The early read failed (its table was not there yet): the open reads
    // on its own.
    log.clear();
    {
        const QString later = "SELECT * FROM later_reg WHERE id > 0 ORDER BY id";
        tavo::EarlyRead early(db(), later, {});
        waitUntil([&] { return !log.statements("SELECT * FROM later_reg").isEmpty(); });
        QThread::msleep(200);
        exec("CREATE TABLE later_reg (id INT PRIMARY KEY, naam VARCHAR(20)) ENGINE=InnoDB");
        exec("INSERT INTO later_reg VALUES (1, 'een'), (2, 'twee')");
        Dataset ds(db());
        ASSERT_TRUE(open(ds, true, "", later, {})) << ds.LastError().toStdString();
        EXPECT_TRUE(early.Taken());
        EXPECT_EQ(ds.RecordCount(), 2);
        EXPECT_EQ(log.statements("SELECT * FROM later_reg").size(), 2);
    }

    // An early read that no open took is stopped, its link let go of.
    const int base = linksSteady();
    {
        tavo::EarlyRead early(db(), "SELECT * FROM reg WHERE SLEEP(0.01) = 0", {});
        waitUntil([&] { return !log.statements("SELECT * FROM reg WHERE SLEEP").isEmpty(); });
    }
    EXPECT_EQ(linksSettled(base), base);
    EXPECT_EQ(firstColumn("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE INFO LIKE "
                          "'%SLEEP(0.01)%' AND ID <> CONNECTION_ID()"),
              QStringList{"0"});
}

// A read in parts begun before the open (Dataset::BeginEarlyRead) is taken
// by the open that would start exactly it: the same text, values and order.
// Its rows, their order and the count are those of a whole read, and the
// first part runs once. Any other open reads its own.
TEST_F(EarlyReadTest, AnOpenInPartsTakesOnlyTheReadBegunForItsQueryAndOrder)
{
    const QString sql = "SELECT * FROM reg WHERE prnr = :prnr";
    const QVariantMap params{{"prnr", "1001"}};
    struct Case
    {
        const char* name;
        QVariantMap earlyParams;
        QString earlyOrder;
        bool inTransaction = false; // the open's link writes in a transaction of its own
        bool taken = true;
    };
    const std::vector<Case> cases = {
        {"the same text, values and order", params, "naam;lt"},
        {"another value", {{"prnr", "1002"}}, "naam;lt", false, false},
        {"the open's link in a transaction", params, "naam;lt", true, false},
    };
    tavotest::ServerStatementLog log(server.server(), databaseName());
    ASSERT_EQ(log.start(), QString());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        {
            // Begun before the open's link writes in a transaction of its own.
            Dataset ds(db());
            ds.SetFetchInChunks(true);
            const std::unique_ptr<tavo::EarlyRead> early =
                ds.BeginEarlyRead(sql, c.earlyParams, c.earlyOrder);
            ASSERT_NE(early, nullptr);
            waitUntil([&] { return !log.statements("SELECT * FROM reg WHERE").isEmpty(); });
            QSqlDatabase link = db();
            if (c.inTransaction) {
                // A row only the open's link sees.
                ASSERT_TRUE(link.transaction());
                QSqlQuery insert(link);
                ASSERT_TRUE(insert.exec(
                    "INSERT INTO reg (nummer, naam, lt, prnr) VALUES (9001, 'Zee nieuw', 'a', '1001')"));
            }
            // The rows of a whole read, as the open's link sees them.
            Dataset whole(db());
            ASSERT_TRUE(open(whole, false, "naam;lt", sql, params)) << whole.LastError().toStdString();
            const QString expected = rows(whole);
            const int count = whole.RecordCount();
            whole.Close();
            ASSERT_TRUE(open(ds, true, "naam;lt", sql, params)) << ds.LastError().toStdString();
            EXPECT_EQ(early->Taken(), c.taken);
            EXPECT_EQ(ds.RecordCount(), count);
            EXPECT_EQ(rows(ds).toStdString(), expected.toStdString());
            ds.Close();
            if (c.inTransaction)
                ASSERT_TRUE(link.rollback());
        }
        // The first part ran once when the open took it; otherwise the open
        // ran its own (on its own link in a transaction, in parts else).
        QStringList first = log.statements("SELECT * FROM reg WHERE");
        first = first.filter("LIMIT 500");
        EXPECT_EQ(first.size(), c.taken || c.inTransaction ? 1 : 2) << first.join('\n').toStdString();
    }

    // An order no index of the table keeps is read on the dataset's own
    // link: nothing to begin early.
    Dataset ds(db());
    ds.SetFetchInChunks(true);
    EXPECT_EQ(ds.BeginEarlyRead(sql, params, "nummer"), nullptr);
}

} // namespace
