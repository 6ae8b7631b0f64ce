#include "platform/dataset.h"
#include "platform/datasetmodel.h"
#include "platform/mysqlrows.h"
#include "platform/sqlconnection.h"

#include "support/testservers.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>

#include <functional>
#include <vector>

using tavo::Dataset;
using tavo::DatasetState;
using tavo::FieldType;

namespace {

// A small table of documents, with and without a primary key, on a fresh
// database of the test server.
class DatasetTest : public tavotest::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        exec("CREATE TABLE docs (nummer VARCHAR(10) NOT NULL, lt VARCHAR(1) NULL, naam VARCHAR(50) NULL, "
             "prnr VARCHAR(20) NULL, datum DATE NULL, bedrag DOUBLE NULL, memo TEXT NULL, "
             "id INT NOT NULL AUTO_INCREMENT PRIMARY KEY) CHARACTER SET utf8mb4");
        exec("INSERT INTO docs (nummer, lt, naam, prnr, datum, bedrag) VALUES "
             "('3','a','Bakker','0100','2024-01-05',1.5),"
             "('1','b','Visser','0200','2023-12-31',NULL),"
             "('2','a','bakker','0100',NULL,3),"
             "('1','a','Jansen','0300','2024-02-01',2)");
    }

    // Values of one column over all rows in dataset order.
    static QStringList column(Dataset& ds, const QString& name)
    {
        QStringList out;
        ds.First();
        while (!ds.Eof()) {
            out << ds.FieldByName(name)->AsString();
            ds.Next();
        }
        return out;
    }

    QStringList tableColumn(const QString& sql) { return firstColumn(sql); }

    // 5,000 more documents, "Naam 1" to "Naam 5000": more than an open with
    // chunks reads at once.
    void addManyDocs()
    {
        exec("SET SESSION max_recursive_iterations = 100000");
        exec(
            "INSERT INTO docs (nummer, lt, naam) WITH RECURSIVE seq AS (SELECT 1 AS n UNION ALL SELECT n + 1 "
            "FROM seq WHERE n < 5000) SELECT n + 10, 'x', CONCAT('Naam ', n) FROM seq");
    }

    // Runs the event loop until `done` holds or a minute has passed.
    static void waitUntil(const std::function<bool()>& done)
    {
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }

    // Runs the event loop for a while, for what the program does while the
    // user waits.
    static void idle(int ms)
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    // The test server's database, for a connection of the test's own.
    tavo::SqlConnectionParams serverParams() const
    {
        return tavotest::DbServer::fromEnvironment().params(databaseName());
    }
};

TEST_F(DatasetTest, OpensFieldsAndWalksRows)
{
    Dataset ds(db());
    ASSERT_TRUE(ds.Open("SELECT * FROM docs")) << ds.LastError().toStdString();
    EXPECT_TRUE(ds.Active());
    EXPECT_EQ(ds.State(), DatasetState::Browse);
    ASSERT_EQ(ds.FieldCount(), 8);
    EXPECT_EQ(ds.RecordCount(), 4);

    auto* nummer = ds.FieldByName("NUMMER"); // names ignore letter case
    EXPECT_EQ(nummer->FieldName(), "nummer");
    EXPECT_EQ(nummer->DataType(), FieldType::String);
    EXPECT_EQ(nummer->Size(), 10);
    EXPECT_TRUE(nummer->Required());
    EXPECT_FALSE(nummer->ReadOnly());
    EXPECT_EQ(nummer->DisplayLabel(), "nummer");
    EXPECT_EQ(ds.FieldByName("datum")->DataType(), FieldType::Date);
    EXPECT_EQ(ds.FieldByName("bedrag")->DataType(), FieldType::Float);
    EXPECT_EQ(ds.FieldByName("memo")->DataType(), FieldType::WideMemo);
    EXPECT_EQ(ds.FieldByName("id")->DataType(), FieldType::AutoInc);
    EXPECT_TRUE(ds.FieldByName("id")->ReadOnly());
    EXPECT_FALSE(ds.FieldByName("lt")->Required());
    EXPECT_EQ(ds.FindField("geen"), nullptr);
    EXPECT_THROW(ds.FieldByName("geen"), tavo::DatasetError);

    // Forward walk.
    EXPECT_TRUE(ds.Bof());
    EXPECT_FALSE(ds.Eof());
    EXPECT_EQ(column(ds, "naam"), QStringList({"Bakker", "Visser", "bakker", "Jansen"}));
    EXPECT_TRUE(ds.Eof());
    EXPECT_EQ(ds.RecNo(), 4);
    // Backward walk.
    QStringList back;
    ds.Last();
    while (!ds.Bof()) {
        back << ds.FieldByName("nummer")->AsString();
        ds.Prior();
    }
    EXPECT_EQ(back, QStringList({"1", "2", "1", "3"}));

    ds.SetRecNo(2);
    EXPECT_EQ(ds.FieldByName("naam")->AsString(), "Visser");
    EXPECT_TRUE(ds.FieldByName("bedrag")->IsNull());
    EXPECT_EQ(ds.FieldByName("bedrag")->AsFloat(), 0.0);
    EXPECT_EQ(ds.FieldByName("datum")->AsDateTime(), QDateTime(QDate(2023, 12, 31), QTime(0, 0)));
    EXPECT_EQ(ds.FieldByName("datum")->AsString(), "2023-12-31");
    EXPECT_EQ(ds.FieldByName("nummer")->AsInteger(), 1);
    EXPECT_EQ(ds.MoveBy(10), 2);
    EXPECT_TRUE(ds.Eof());

    ds.Close();
    EXPECT_FALSE(ds.Active());
    EXPECT_EQ(ds.RecordCount(), 0);
}

// A walk's Latin-1 view of a text is exactly the text the row gives, for
// every text of Latin-1 characters; any other value has none.
TEST_F(DatasetTest, ALatin1ViewOfATextIsTheTextItself)
{
    exec(QString::fromUtf8("INSERT INTO docs (nummer, naam, bedrag, memo) VALUES ('10', 'B\xC3\xA4"
                           "cker', 1, "
                           "'caf\xC3\xA9'), ('11', '', 2, NULL), ('12', '\xE2\x82\xAC uro', 3, 'x'), "
                           "('13', NULL, 4, '\xF0\x9F\x98\x80')"));
    Dataset ds(db());
    ASSERT_TRUE(ds.Open("SELECT nummer, naam, bedrag, memo FROM docs WHERE nummer IN ('10', '11', '12', "
                        "'13') ORDER BY nummer"))
        << ds.LastError().toStdString();
    QStringList seen;
    ds.ReadRows(false, [&](const tavo::RowValues& row) {
        for (const char* name : {"naam", "bedrag", "memo"}) {
            const tavo::Field& field = *ds.FieldByName(name);
            QLatin1StringView latin;
            const bool has = row.Latin1Text(field, &latin);
            if (has)
                EXPECT_EQ(QString(latin), row.Text(field)) << name;
            seen << (has ? QString(latin) : QStringLiteral("-"));
        }
    });
    // Numbers, NULLs and texts beyond Latin-1 have no view.
    EXPECT_EQ(seen, (QStringList{QString::fromUtf8("B\xC3\xA4"
                                                   "cker"),
                                 "-", QString::fromUtf8("caf\xC3\xA9"), "", "-", "-", "-", "-", "x", "-", "-",
                                 "-"}));
}

TEST_F(DatasetTest, BadQueriesAndConnectionsReportMessages)
{
    Dataset ds(db());
    EXPECT_FALSE(ds.Open("SELECT * FROM bestaatniet"));
    EXPECT_FALSE(ds.Active());
    EXPECT_TRUE(ds.LastError().contains("bestaatniet")) << ds.LastError().toStdString();

    Dataset unconnected;
    EXPECT_FALSE(unconnected.Open("SELECT 1"));
    EXPECT_FALSE(unconnected.LastError().isEmpty());

    tavo::SqlConnection conn;
    tavo::SqlConnectionParams p = serverParams();
    const QString password = p.password;
    p.password = "verkeerd-wachtwoord";
    p.options = "MYSQL_OPT_CONNECT_TIMEOUT=5";
    EXPECT_FALSE(conn.Open(p));
    EXPECT_FALSE(conn.Connected());
    EXPECT_FALSE(conn.LastError().isEmpty());
    EXPECT_FALSE(conn.LastError().contains("verkeerd-wachtwoord"));
    EXPECT_FALSE(conn.ExecSQL("SELECT 1"));
    EXPECT_FALSE(conn.LastError().isEmpty());

    p.password = password;
    ASSERT_TRUE(conn.Open(p)) << conn.LastError().toStdString();
    int affected = -1;
    EXPECT_TRUE(conn.ExecSQL("UPDATE docs SET lt = ? WHERE nummer = ?", {"z", "1"}, &affected));
    EXPECT_EQ(affected, 2);
    EXPECT_EQ(conn.ExecSQLScalar("SELECT COUNT(*) FROM docs WHERE lt = ?", {"z"}).toInt(), 2);
    EXPECT_FALSE(conn.ExecSQL("INSERT INTO docs (nummer) VALUES (NULL)"));
    EXPECT_TRUE(conn.LastError().contains("nummer")) << conn.LastError().toStdString();

    tavo::SqlConnectionParams bad = p;
    bad.driver = "QGEENDRIVER";
    EXPECT_FALSE(conn.Open(bad));
    EXPECT_TRUE(conn.LastError().contains("QGEENDRIVER"));
}

// What the server is asked per open: the query, and whether a name is a
// table only the first time that name is read on a connection. A read that
// finds the link broken tells its hook, which may mend it and have it read
// again; a hook that leaves it, or another error, fails the open as before.
TEST_F(DatasetTest, OpensAskTheServerOnlyWhatTheyNeedAndReadAgainOverAMendedLink)
{
    tavo::SqlConnection conn;
    ASSERT_TRUE(conn.Open(serverParams())) << conn.LastError().toStdString();
    const auto status = [&](const char* name) {
        QSqlQuery q(conn.Database());
        EXPECT_TRUE(q.exec(QStringLiteral("SHOW SESSION STATUS LIKE '%1'").arg(QLatin1String(name))));
        return q.next() ? q.value(1).toLongLong() : -1;
    };

    Dataset ds(conn.Database());
    int told = 0;
    bool mend = true;
    ds.OnOpenError = [&](Dataset&, const QSqlError& error) {
        ++told;
        const bool lost = error.type() == QSqlError::ConnectionError || error.nativeErrorCode() == "2006" ||
                          error.nativeErrorCode() == "2013";
        if (!mend || !lost)
            return false;
        QSqlDatabase db = conn.Database();
        db.close();
        return db.open();
    };
    const qint64 fieldLists = status("Com_show_fields");
    const qint64 selects = status("Com_select");
    ASSERT_TRUE(ds.Open("SELECT * FROM docs WHERE prnr = '0100'")) << ds.LastError().toStdString();
    ds.Close();
    ASSERT_TRUE(ds.Open("SELECT nummer, naam FROM docs WHERE prnr = :p", {{"p", "0100"}}));
    EXPECT_EQ(ds.RecordCount(), 2);
    ds.Close();
    EXPECT_EQ(status("Com_show_fields") - fieldLists, 1);
    EXPECT_EQ(status("Com_select") - selects, 2);
    // An alias is still told from a table, and written to by its table's name.
    ASSERT_TRUE(ds.Open("SELECT d.nummer, d.naam, d.id FROM docs d WHERE d.naam = 'Visser'"));
    ASSERT_TRUE(ds.Edit());
    ds.FieldByName("naam")->SetAsString("Visscher");
    ASSERT_TRUE(ds.Post()) << ds.LastError().toStdString();
    ds.Close();
    EXPECT_EQ(tableColumn("SELECT naam FROM docs WHERE nummer = '1' ORDER BY naam"),
              QStringList({"Jansen", "Visscher"}));
    EXPECT_EQ(told, 0);

    // The server drops the link: the hook mends it and the rows come.
    const auto connectionId = [&] {
        QSqlQuery q(conn.Database());
        return q.exec("SELECT CONNECTION_ID()") && q.next() ? q.value(0).toLongLong() : 0;
    };
    ASSERT_GT(connectionId(), 0);
    exec(QStringLiteral("KILL %1").arg(connectionId()));
    ASSERT_TRUE(ds.Open("SELECT * FROM docs")) << ds.LastError().toStdString();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(ds.RecordCount(), 4);
    ds.Close();

    // Left broken, or a fault of the query itself: the open fails and says why.
    exec(QStringLiteral("KILL %1").arg(connectionId()));
    mend = false;
    EXPECT_FALSE(ds.Open("SELECT * FROM docs"));
    EXPECT_FALSE(ds.Active());
    EXPECT_FALSE(ds.LastError().isEmpty());
    EXPECT_EQ(told, 2);
    mend = true;
    EXPECT_FALSE(ds.Open("SELECT * FROM bestaatniet"));
    EXPECT_TRUE(ds.LastError().contains("bestaatniet")) << ds.LastError().toStdString();
    EXPECT_EQ(told, 3);
}

TEST_F(DatasetTest, ParametersAreBoundNotPasted)
{
    exec("INSERT INTO docs (nummer, naam) VALUES ('9', 'O''Brien\\\\x')");
    Dataset ds(db());
    ASSERT_TRUE(ds.Open("SELECT * FROM docs WHERE naam = :naam", {{"naam", "O'Brien\\x"}}))
        << ds.LastError().toStdString();
    ASSERT_EQ(ds.RecordCount(), 1);
    EXPECT_EQ(ds.FieldByName("nummer")->AsString(), "9");

    // A value that would change the statement if pasted finds nothing.
    ASSERT_TRUE(ds.Open("SELECT * FROM docs WHERE naam = :naam", {{"naam", "x' OR '1'='1"}}));
    EXPECT_EQ(ds.RecordCount(), 0);
    EXPECT_TRUE(ds.IsEmpty());
    EXPECT_TRUE(ds.Eof() && ds.Bof());
}

TEST_F(DatasetTest, SortSpecsAndBookmarks)
{
    Dataset ds(db());
    ASSERT_TRUE(ds.Open("SELECT * FROM docs"));
    ASSERT_TRUE(ds.Locate("naam", "Visser"));
    const QByteArray mark = ds.GetBookmark();
    ASSERT_FALSE(mark.isEmpty());

    ds.SetIndexFieldNames("nummer;lt");
    EXPECT_EQ(ds.FieldByName("naam")->AsString(), "Visser"); // the current row stays current
    EXPECT_EQ(column(ds, "naam"), QStringList({"Jansen", "Visser", "bakker", "Bakker"}));

    ds.SetIndexFieldNames("naam:D;prnr");
    EXPECT_EQ(column(ds, "naam"), QStringList({"bakker", "Visser", "Jansen", "Bakker"}));
    ds.SetIndexFieldNames("naam:N;nummer:D");
    EXPECT_EQ(column(ds, "nummer"), QStringList({"3", "2", "1", "1"}));
    ds.SetIndexFieldNames("bedrag");
    EXPECT_EQ(column(ds, "naam").first(), "Visser"); // NULL sorts first

    ds.Last();
    ASSERT_TRUE(ds.GotoBookmark(mark));
    EXPECT_EQ(ds.FieldByName("naam")->AsString(), "Visser");
    EXPECT_TRUE(ds.BookmarkValid(mark));
    EXPECT_FALSE(ds.GotoBookmark(QByteArray("rommel")));
    EXPECT_FALSE(ds.BookmarkValid(QByteArray()));

    EXPECT_THROW(ds.SetIndexFieldNames("bestaatniet"), tavo::DatasetError);
    EXPECT_EQ(ds.IndexFieldNames(), "bedrag");
    ds.SetIndexFieldNames("");
    EXPECT_EQ(column(ds, "naam"), QStringList({"Bakker", "Visser", "bakker", "Jansen"}));
}

TEST_F(DatasetTest, LocateOptions)
{
    Dataset ds(db());
    ASSERT_TRUE(ds.Open("SELECT * FROM docs"));
    struct Case
    {
        QString fields;
        QVariantList values;
        tavo::LocateOptions options;
        bool found;
        int recNo;
    } cases[] = {
        {"naam", {"bakker"}, 0, true, 3},
        {"naam", {"BAKKER"}, tavo::loCaseInsensitive, true, 1},
        {"naam", {"Vis"}, 0, false, 0},
        {"naam", {"vis"}, tavo::loCaseInsensitive | tavo::loPartialKey, true, 2},
        {"nummer;lt", {"1", "a"}, 0, true, 4},
        {"bedrag", {3}, 0, true, 3},
        {"bedrag", {"1.5"}, 0, true, 1},
        {"datum", {QDate(2024, 2, 1)}, 0, true, 4},
        {"bedrag", {QVariant()}, 0, true, 2},
    };
    for (const Case& c : cases) {
        ds.First();
        EXPECT_EQ(ds.Locate(c.fields, c.values, c.options), c.found) << c.fields.toStdString();
        if (c.found)
            EXPECT_EQ(ds.RecNo(), c.recNo) << c.fields.toStdString();
        else
            EXPECT_EQ(ds.RecNo(), 1); // a failed locate does not move
    }
}

TEST_F(DatasetTest, EventsFireInOrderAndPostWritesBack)
{
    Dataset ds(db());
    QStringList log;
    ds.BeforeInsert = [&](Dataset&) { log << "BeforeInsert"; };
    ds.AfterInsert = [&](Dataset& d) {
        log << "AfterInsert";
        d.FieldByName("lt")->SetAsString("q"); // a default set by the data module
    };
    ds.BeforePost = [&](Dataset& d) {
        log << "BeforePost";
        if (d.FieldByName("lt")->AsString().isEmpty())
            d.FieldByName("lt")->SetAsString("x");
    };
    ds.AfterPost = [&](Dataset&) { log << "AfterPost"; };
    ds.BeforeEdit = [&](Dataset&) { log << "BeforeEdit"; };
    ds.AfterEdit = [&](Dataset&) { log << "AfterEdit"; };
    ds.BeforeDelete = [&](Dataset&) { log << "BeforeDelete"; };
    ds.AfterDelete = [&](Dataset&) { log << "AfterDelete"; };
    ds.BeforeCancel = [&](Dataset&) { log << "BeforeCancel"; };
    ds.AfterCancel = [&](Dataset&) { log << "AfterCancel"; };
    ASSERT_TRUE(ds.Open("SELECT * FROM docs"));

    ASSERT_TRUE(ds.Append());
    EXPECT_EQ(ds.State(), DatasetState::Insert);
    ds.FieldByName("nummer")->SetAsInteger(7);
    ds.FieldByName("datum")->SetAsString("2024-03-09");
    ds.FieldByName("bedrag")->SetAsFloat(2.25);
    ASSERT_TRUE(ds.Post()) << ds.LastError().toStdString();
    EXPECT_EQ(log, QStringList({"BeforeInsert", "AfterInsert", "BeforePost", "AfterPost"}));
    EXPECT_EQ(ds.State(), DatasetState::Browse);
    EXPECT_EQ(ds.RecordCount(), 5);
    EXPECT_EQ(ds.RecNo(), 5);
    EXPECT_GT(ds.FieldByName("id")->AsInteger(), 4); // the server's new key came back
    EXPECT_EQ(tableColumn("SELECT CONCAT(nummer,lt,datum,bedrag) FROM docs WHERE nummer='7'"),
              QStringList({"7q2024-03-092.25"}));

    log.clear();
    ASSERT_TRUE(ds.Locate("naam", "Visser"));
    ASSERT_TRUE(ds.Edit());
    ds.FieldByName("naam")->SetAsString("Visser-de Vries");
    EXPECT_EQ(ds.FieldByName("naam")->OldValue().toString(), "Visser");
    ds.FieldByName("bedrag")->SetAsString("4.5");
    ASSERT_TRUE(ds.Post());
    EXPECT_EQ(tableColumn("SELECT CONCAT(naam,'|',bedrag) FROM docs WHERE nummer='1' AND lt='b'"),
              QStringList({"Visser-de Vries|4.5"}));

    ASSERT_TRUE(ds.Edit());
    ds.FieldByName("naam")->SetAsString("weg");
    ds.Cancel();
    EXPECT_EQ(ds.FieldByName("naam")->AsString(), "Visser-de Vries");

    ASSERT_TRUE(ds.Delete());
    EXPECT_EQ(log, QStringList({"BeforeEdit", "AfterEdit", "BeforePost", "AfterPost", "BeforeEdit",
                                "AfterEdit", "BeforeCancel", "AfterCancel", "BeforeDelete", "AfterDelete"}));
    EXPECT_EQ(ds.RecordCount(), 4);
    EXPECT_TRUE(tableColumn("SELECT naam FROM docs WHERE lt='b'").isEmpty());

    // Writing outside edit state, or to a read-only field, is a programming error.
    EXPECT_THROW(ds.FieldByName("naam")->SetAsString("x"), tavo::DatasetError);
    ASSERT_TRUE(ds.Edit());
    EXPECT_THROW(ds.FieldByName("id")->SetAsInteger(99), tavo::DatasetError);
    EXPECT_THROW(ds.FieldByName("bedrag")->SetAsString("12abc"), tavo::DatasetError);
    ds.Cancel();
}

TEST_F(DatasetTest, RefusedPostStaysInEditWithServerMessage)
{
    Dataset ds(db());
    int afterPost = 0;
    ds.AfterPost = [&](Dataset&) { ++afterPost; };
    ASSERT_TRUE(ds.Open("SELECT * FROM docs"));
    ASSERT_TRUE(ds.Insert());
    ds.FieldByName("naam")->SetAsString("zonder nummer");
    EXPECT_FALSE(ds.Post());
    EXPECT_EQ(ds.State(), DatasetState::Insert);
    EXPECT_TRUE(ds.LastError().contains("nummer")) << ds.LastError().toStdString();
    EXPECT_EQ(ds.FieldByName("naam")->AsString(), "zonder nummer"); // nothing typed is lost
    EXPECT_EQ(afterPost, 0);
    // Scrolling away tries to post again and stays put when refused.
    ds.First();
    EXPECT_EQ(ds.State(), DatasetState::Insert);
    ds.FieldByName("nummer")->SetAsString("12");
    ASSERT_TRUE(ds.Post()) << ds.LastError().toStdString();
    EXPECT_EQ(afterPost, 1);

    ASSERT_TRUE(ds.Locate("naam", "Jansen"));
    ASSERT_TRUE(ds.Edit());
    ds.FieldByName("lt")->SetAsString("toolong");
    EXPECT_FALSE(ds.Post());
    EXPECT_EQ(ds.State(), DatasetState::Edit);
    EXPECT_TRUE(ds.LastError().contains("lt")) << ds.LastError().toStdString();
    ds.Cancel();
    EXPECT_EQ(tableColumn("SELECT lt FROM docs WHERE naam='Jansen'"), QStringList({"a"}));
}

// While statements are reused, every post writes what a post of its own
// would, refused ones included, and each statement text is prepared once;
// once the reuse ends, posts prepare their statements afresh again.
TEST_F(DatasetTest, ReusedStatementsWriteWhatFreshOnesWould)
{
    tavo::SqlConnection conn;
    ASSERT_TRUE(conn.Open(serverParams())) << conn.LastError().toStdString();
    const auto prepared = [&] {
        QSqlQuery q(conn.Database());
        return q.exec("SHOW SESSION STATUS LIKE 'Com_stmt_prepare'") && q.next() ? q.value(1).toLongLong()
                                                                                 : -1;
    };
    Dataset ds(conn.Database());
    int afterPost = 0;
    ds.AfterPost = [&](Dataset&) { ++afterPost; };
    ASSERT_TRUE(ds.Open("SELECT * FROM docs ORDER BY id"));
    struct PostCase
    {
        const char* what;
        int recNo;
        const char* field;
        QVariant value;
        bool posts;
    };
    const std::vector<PostCase> cases = {
        {"a name", 1, "naam", "Smit", true},
        {"the next name: the same statement", 2, "naam", "de Vries", true},
        {"a date where there was none", 3, "datum", QDate(2024, 3, 1), true},
        {"a date cleared: the same statement", 4, "datum", QVariant(), true},
        {"a letter the column refuses", 4, "lt", "toolong", false},
        {"the refused statement once more, fitting", 4, "lt", "c", true},
        {"a name once more", 3, "naam", "Bakker-Jansen", true},
    };
    const qint64 before = prepared();
    {
        const tavo::DatasetStatementReuse reuse(ds);
        for (const PostCase& c : cases) {
            SCOPED_TRACE(c.what);
            ds.SetRecNo(c.recNo);
            ASSERT_TRUE(ds.Edit());
            ds.FieldByName(c.field)->SetValue(c.value);
            EXPECT_EQ(ds.Post(), c.posts) << ds.LastError().toStdString();
            if (!c.posts) {
                EXPECT_FALSE(ds.LastError().isEmpty());
                ds.Cancel();
            }
        }
        ASSERT_TRUE(ds.Append());
        ds.FieldByName("nummer")->SetAsString("9");
        ASSERT_TRUE(ds.Post()) << ds.LastError().toStdString();
        EXPECT_GT(ds.FieldByName("id")->AsInteger(), 4);
    }
    // The name, the date, the letter and the insert: four statements.
    EXPECT_EQ(prepared() - before, 4);
    EXPECT_EQ(afterPost, 7);
    EXPECT_EQ(tableColumn("SELECT CONCAT_WS('|', IFNULL(naam, '-'), IFNULL(datum, '-'), IFNULL(lt, '-')) "
                          "FROM docs ORDER BY id"),
              QStringList({"Smit|2024-01-05|a", "de Vries|2023-12-31|b", "Bakker-Jansen|2024-03-01|a",
                           "Jansen|-|c", "-|-|-"}));
    // Without the reuse the same statement is prepared for the post anew.
    ds.SetRecNo(1);
    ASSERT_TRUE(ds.Edit());
    ds.FieldByName("naam")->SetAsString("Smid");
    ASSERT_TRUE(ds.Post()) << ds.LastError().toStdString();
    EXPECT_EQ(prepared() - before, 5);
}

// A batch's updates reach other connections at its end, all of them, each
// post still told on its own; a refused one stays refused; updates the
// server dropped with the transaction are written again; an insert ends
// the batch first; a transaction of the caller's is left to the caller.
TEST_F(DatasetTest, BatchedUpdatesAllArriveAtTheEnd)
{
    tavo::SqlConnection conn;
    ASSERT_TRUE(conn.Open(serverParams())) << conn.LastError().toStdString();
    const auto names = [&] { return tableColumn("SELECT naam FROM docs ORDER BY id"); };
    const QStringList numbered = {"1", "2", "3", "4"};
    const QStringList renamed = {"N1", "N2", "N3", "N4"};
    struct BatchCase
    {
        const char* what;
        std::function<void(Dataset&)> afterFirst; // after the first update
        QStringList seenBeforeTheEnd;             // by another connection
        QStringList seenAtTheEnd;
        int posts;
        bool callersTransaction = false;
    };
    const std::vector<BatchCase> cases = {
        {"updates only", [](Dataset&) {}, numbered, renamed, 4},
        {"a refused update among them",
         [](Dataset& ds) {
             ASSERT_TRUE(ds.Edit());
             ds.FieldByName("lt")->SetAsString("toolong");
             EXPECT_FALSE(ds.Post());
             ds.Cancel();
         },
         numbered, renamed, 4},
        {"the transaction dropped by someone else",
         [&](Dataset&) { QSqlQuery(conn.Database()).exec("ROLLBACK"); },
         {"1", "N2", "N3", "N4"},
         renamed,
         4},
        {"an insert ends the batch",
         [](Dataset& ds) {
             ASSERT_TRUE(ds.Append());
             ds.FieldByName("nummer")->SetAsString("9");
             ds.FieldByName("naam")->SetAsString("N5");
             ASSERT_TRUE(ds.Post()) << ds.LastError().toStdString();
         },
         renamed + QStringList{"N5"}, renamed + QStringList{"N5"}, 5},
        {"inside the caller's transaction", [](Dataset&) {}, numbered, numbered, 4, true},
    };
    for (const BatchCase& c : cases) {
        SCOPED_TRACE(c.what);
        exec("DELETE FROM docs WHERE id > 4");
        exec("UPDATE docs SET naam = id");
        Dataset ds(conn.Database());
        int posts = 0;
        ds.AfterPost = [&](Dataset&) { ++posts; };
        ASSERT_TRUE(ds.Open("SELECT * FROM docs ORDER BY id"));
        if (c.callersTransaction)
            ASSERT_TRUE(conn.Database().transaction());
        {
            const tavo::DatasetUpdateBatch batch(ds);
            for (int row = 1; row <= 4; ++row) {
                ds.SetRecNo(row);
                ASSERT_TRUE(ds.Edit());
                ds.FieldByName("naam")->SetAsString(QStringLiteral("N%1").arg(row));
                ASSERT_TRUE(ds.Post()) << ds.LastError().toStdString();
                if (row == 1)
                    c.afterFirst(ds);
            }
            EXPECT_EQ(names(), c.seenBeforeTheEnd);
        }
        EXPECT_EQ(names(), c.seenAtTheEnd);
        EXPECT_EQ(posts, c.posts);
        if (c.callersTransaction) {
            ASSERT_TRUE(conn.Database().commit());
            EXPECT_EQ(names(), renamed);
        }
    }
}

TEST_F(DatasetTest, AbortInBeforePostAbandonsSilently)
{
    Dataset ds(db());
    ds.BeforePost = [](Dataset& d) {
        bool isNumber = false;
        d.FieldByName("nummer")->AsString().toInt(&isNumber);
        if (!isNumber)
            Dataset::Abort();
    };
    ASSERT_TRUE(ds.Open("SELECT * FROM docs"));
    ASSERT_TRUE(ds.Edit());
    ds.FieldByName("nummer")->SetAsString("12a");
    EXPECT_FALSE(ds.Post());
    EXPECT_EQ(ds.State(), DatasetState::Edit);
    EXPECT_TRUE(ds.LastError().isEmpty());
    ds.Cancel();
    EXPECT_EQ(tableColumn("SELECT nummer FROM docs WHERE id=1"), QStringList({"3"}));
}

TEST_F(DatasetTest, TableWithoutKeyWritesByOriginalValues)
{
    exec("CREATE TABLE nokey (a VARCHAR(10) NULL, b INT NULL, c TEXT NULL)");
    exec("INSERT INTO nokey VALUES ('x', 1, 'lang'), ('x', 1, 'lang'), (NULL, 2, NULL)");
    Dataset ds(db());
    ASSERT_TRUE(ds.Open("SELECT * FROM nokey"));
    // Two identical rows: an edit changes only one of them.
    ASSERT_TRUE(ds.Edit());
    ds.FieldByName("b")->SetAsInteger(5);
    ASSERT_TRUE(ds.Post()) << ds.LastError().toStdString();
    EXPECT_EQ(tableColumn("SELECT b FROM nokey ORDER BY b"), QStringList({"1", "2", "5"}));
    // A NULL original value still finds its row.
    ds.Last();
    ASSERT_TRUE(ds.Edit());
    ds.FieldByName("a")->SetAsString("y");
    ASSERT_TRUE(ds.Post()) << ds.LastError().toStdString();
    EXPECT_EQ(tableColumn("SELECT a FROM nokey WHERE b=2"), QStringList({"y"}));
    ASSERT_TRUE(ds.Delete()) << ds.LastError().toStdString();
    EXPECT_EQ(tableColumn("SELECT COUNT(*) FROM nokey"), QStringList({"2"}));

    // A row that changed on the server in between is not deleted blindly.
    exec("UPDATE nokey SET b = 9 WHERE b = 1");
    ds.First();
    ASSERT_EQ(ds.FieldByName("b")->AsInteger(), 5);
    ds.Next();
    ASSERT_EQ(ds.FieldByName("b")->AsInteger(), 1);
    EXPECT_FALSE(ds.Delete());
    EXPECT_FALSE(ds.LastError().isEmpty());
    EXPECT_EQ(ds.RecordCount(), 2);
}

TEST_F(DatasetTest, JoinedRowsAreReadOnly)
{
    exec("CREATE TABLE proj (prnr VARCHAR(20) PRIMARY KEY, promschr VARCHAR(50))");
    exec("INSERT INTO proj VALUES ('0100', 'School')");
    Dataset ds(db());
    ASSERT_TRUE(ds.Open("SELECT d.nummer, p.promschr FROM docs d JOIN proj p ON p.prnr = d.prnr"));
    EXPECT_EQ(ds.RecordCount(), 2);
    ASSERT_TRUE(ds.Edit());
    // Fields of the other table cannot be written through this dataset.
    EXPECT_TRUE(ds.FieldByName("promschr")->ReadOnly() || ds.UpdateTableName().isEmpty());
    ds.Cancel();

    ds.SetUpdateTableName("docs");
    ASSERT_TRUE(ds.Open("SELECT d.nummer, d.id, p.promschr FROM docs d JOIN proj p ON p.prnr = d.prnr"));
    EXPECT_TRUE(ds.FieldByName("promschr")->ReadOnly());
    ASSERT_TRUE(ds.Edit());
    ds.FieldByName("nummer")->SetAsString("30");
    ASSERT_TRUE(ds.Post()) << ds.LastError().toStdString();
    EXPECT_EQ(tableColumn("SELECT COUNT(*) FROM docs WHERE nummer='30'"), QStringList({"1"}));

    // One table under an alias is written to by its own name.
    Dataset aliased(db());
    ASSERT_TRUE(aliased.Open("SELECT d.* FROM docs d WHERE d.naam = 'Jansen'"));
    ASSERT_TRUE(aliased.Edit());
    aliased.FieldByName("prnr")->SetAsString("0400");
    ASSERT_TRUE(aliased.Post()) << aliased.LastError().toStdString();
    EXPECT_EQ(tableColumn("SELECT prnr FROM docs WHERE naam='Jansen'"), QStringList({"0400"}));
}

TEST_F(DatasetTest, DisableControlsHoldsNotificationsUntilLastEnable)
{
    Dataset ds(db());
    ASSERT_TRUE(ds.Open("SELECT * FROM docs"));
    int changed = 0, moved = 0;
    QObject::connect(&ds, &Dataset::dataSetChanged, [&] { ++changed; });
    QObject::connect(&ds, &Dataset::currentChanged, [&] { ++moved; });
    int scrolls = 0;
    ds.AfterScroll = [&](Dataset&) { ++scrolls; };

    ds.DisableControls();
    ds.DisableControls();
    EXPECT_TRUE(ds.ControlsDisabled());
    ds.First();
    while (!ds.Eof())
        ds.Next();
    ds.SetIndexFieldNames("naam");
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(moved, 0);
    EXPECT_GT(scrolls, 0); // events still fire while controls are off
    ds.EnableControls();
    EXPECT_EQ(changed, 0);
    ds.EnableControls();
    EXPECT_FALSE(ds.ControlsDisabled());
    EXPECT_EQ(changed, 1);
    ds.EnableControls(); // one too many does no harm
    ds.Next();
    EXPECT_EQ(moved, 2);
}

TEST_F(DatasetTest, RefreshKeepsTheCurrentRow)
{
    Dataset ds(db());
    ASSERT_TRUE(ds.Open("SELECT * FROM docs"));
    ASSERT_TRUE(ds.Locate("naam", "Jansen"));
    exec("INSERT INTO docs (nummer, naam) VALUES ('0', 'Eerste')");
    exec("UPDATE docs SET lt = 'k' WHERE naam = 'Jansen'");
    ASSERT_TRUE(ds.Refresh());
    EXPECT_EQ(ds.RecordCount(), 5);
    EXPECT_EQ(ds.FieldByName("naam")->AsString(), "Jansen");
    EXPECT_EQ(ds.FieldByName("lt")->AsString(), "k");
}

// The adapter shows display labels and visible fields, and edits post.
TEST_F(DatasetTest, TableViewShowsDisplayLabelsAndEdits)
{
    Dataset ds(db());
    ASSERT_TRUE(ds.Open("SELECT * FROM docs"));
    ds.FieldByName("nummer")->SetDisplayLabel("Nummer");
    ds.FieldByName("lt")->SetDisplayLabel("Soort");
    ds.FieldByName("naam")->SetDisplayLabel("Naam");
    ds.FieldByName("prnr")->SetDisplayLabel("Project");
    ds.FieldByName("datum")->SetDisplayLabel("Datum");
    ds.FieldByName("bedrag")->SetDisplayLabel("Bedrag");
    ds.FieldByName("memo")->SetVisible(false);
    ds.FieldByName("id")->SetVisible(false);
    ds.SetIndexFieldNames("nummer;lt");

    tavo::DatasetModel model(&ds);
    ASSERT_EQ(model.columnCount(), 6);
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Nummer");
    EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), "Project");
    EXPECT_EQ(model.index(0, 2).data().toString(), "Jansen");
    EXPECT_EQ(model.index(1, 5).data().toString(), ""); // NULL shows empty

    QTableView view;
    view.setModel(&model);
    view.resize(640, 220);
    view.show();
    view.resizeColumnsToContents();
    const QImage shot = view.grab().toImage();
    const QString dir = QDir::tempPath() + "/tavo-screens";
    QDir().mkpath(dir);
    EXPECT_TRUE(shot.save(dir + "/dataset_tableview.png"));
    EXPECT_EQ(view.horizontalHeader()->count(), 6);

    // Editing a cell posts it; the sort puts the row in its new place.
    EXPECT_TRUE(model.setData(model.index(0, 0), "5"));
    EXPECT_EQ(ds.State(), DatasetState::Browse);
    EXPECT_EQ(tableColumn("SELECT nummer FROM docs WHERE naam='Jansen'"), QStringList({"5"}));
    EXPECT_EQ(model.index(3, 2).data().toString(), "Jansen");
    // A refused edit reports the server's message.
    EXPECT_FALSE(model.setData(model.index(0, 1), "toolong"));
    EXPECT_FALSE(model.lastError().isEmpty());
    ds.Cancel();
    EXPECT_FALSE(model.flags(model.index(0, 0)).testFlag(Qt::ItemIsEditable) == false);
}

} // namespace

// Texts are taken from the client library's row buffer when the query ran
// unprepared, and through QSqlQuery otherwise: both must give exactly the
// values, nulls and types QSqlQuery gives.
TEST_F(DatasetTest, TextsFromTheClientBufferEqualTheDriversValues)
{
    exec("CREATE TABLE texts (id INT NOT NULL PRIMARY KEY, v VARCHAR(40) NULL, c CHAR(3) NULL, t MEDIUMTEXT "
         "NULL, "
         "e ENUM('ja','nee') NULL, b VARBINARY(8) NULL, n DECIMAL(8,2) NULL) CHARACTER SET utf8mb4");
    const QString longText = QString(3000000, QLatin1Char('x')); // more than one block can address
    QSqlQuery insert(db());
    ASSERT_TRUE(insert.prepare("INSERT INTO texts VALUES (?,?,?,?,?,?,?)"));
    const QList<QVariantList> rows = {
        {1, "Bakker", "ab", "gewoon", "ja", QByteArray("\x01\x02", 2), "1.50"},
        {2, QString::fromUtf8("Cafè \xe2\x82\xac 5"), QString::fromUtf8("\xc3\xa9\xc3\xa9"),
         QString::fromUtf8("\xf0\x9f\x8f\xa0 huis"), "nee", QByteArray(), "-3.00"},
        {3, "", "", "", QVariant(), QByteArray(""), QVariant()},
        {4, QVariant(), QVariant(), longText, QVariant(), QVariant(), "0.00"},
        {5, "regel 1\nregel 2\t;\"'", "x", QVariant(QMetaType(QMetaType::QString)), "ja", QVariant(),
         "12.34"},
    };
    for (const QVariantList& row : rows) {
        for (int i = 0; i < row.size(); ++i)
            insert.bindValue(i, row[i]);
        ASSERT_TRUE(insert.exec()) << insert.lastError().text().toStdString();
    }

    QSqlQuery probe(db());
    ASSERT_TRUE(probe.exec("SELECT * FROM texts"));
    EXPECT_TRUE(tavo::MysqlRows(probe).valid()) << "the client's row buffer is not reachable";

    struct Case
    {
        const char* name;
        QVariantMap params;
    };
    for (const Case& c : {Case{"unprepared", {}}, Case{"prepared", {{"low", 0}}}}) {
        SCOPED_TRACE(c.name);
        const QString where = c.params.isEmpty() ? QString() : QStringLiteral(" WHERE id > :low");
        QSqlQuery q(db());
        ASSERT_TRUE(q.exec("SELECT * FROM texts ORDER BY id"));
        Dataset ds(db());
        ASSERT_TRUE(ds.Open("SELECT * FROM texts" + where + " ORDER BY id", c.params))
            << ds.LastError().toStdString();
        ds.First();
        while (q.next()) {
            ASSERT_FALSE(ds.Eof());
            for (int i = 0; i < ds.FieldCount(); ++i) {
                SCOPED_TRACE(QStringLiteral("row %1 column %2").arg(q.value(0).toInt()).arg(i).toStdString());
                const QVariant expected = q.value(i);
                const QVariant got = ds.Fields(i)->Value();
                EXPECT_EQ(got.isNull(), expected.isNull());
                EXPECT_EQ(got.metaType(), expected.metaType());
                EXPECT_EQ(got, expected);
                EXPECT_EQ(ds.Fields(i)->AsString(), expected.isNull() ? QString() : expected.toString());
            }
            ds.Next();
        }
        EXPECT_TRUE(ds.Eof());
    }
}

// A TINYINT column reads as a one-byte char; its values must reach the server
// as numbers when a row is inserted, changed or found by its old values.
TEST_F(DatasetTest, TinyIntColumnsPostAsNumbers)
{
    exec("CREATE TABLE flags (naam VARCHAR(10) NOT NULL, actief TINYINT(1) NULL, stand TINYINT NULL)");
    exec("INSERT INTO flags VALUES ('a', 0, -3)");
    Dataset ds(db());
    ASSERT_TRUE(ds.Open("SELECT * FROM flags")) << ds.LastError().toStdString();
    ASSERT_TRUE(ds.Append());
    ds.FieldByName("naam")->SetAsString("b");
    ds.FieldByName("actief")->SetAsInteger(1);
    ds.FieldByName("stand")->SetAsInteger(100);
    ASSERT_TRUE(ds.Post()) << ds.LastError().toStdString();
    ASSERT_TRUE(ds.Locate("naam", "a"));
    ASSERT_TRUE(ds.Edit());
    ds.FieldByName("actief")->SetAsBoolean(true); // the row is found by its old values, 0 and -3
    ASSERT_TRUE(ds.Post()) << ds.LastError().toStdString();
    EXPECT_EQ(tableColumn("SELECT CONCAT(naam, '|', actief, '|', stand) FROM flags ORDER BY naam"),
              (QStringList{"a|1|-3", "b|1|100"}));
}

// A dataset that reads in chunks gives what one that reads its rows whole
// gives, whatever is asked of it before the last rows are read: the rows in
// their sort order (letter case, accents, trailing blanks, empty and NULL
// texts, characters beyond U+FFFF beside U+FF21), counts with and without a
// filter, searches and jumps to rows not read yet, edits.
TEST_F(DatasetTest, ChunkedReadsGiveWhatAWholeReadGives)
{
    exec("CREATE TABLE reg (nummer INT NOT NULL PRIMARY KEY, naam VARCHAR(20) NULL, bedrag DOUBLE NULL) "
         "CHARACTER SET utf8mb4");
    exec("SET SESSION max_recursive_iterations = 100000");
    exec(QString::fromUtf8(
        "INSERT INTO reg WITH RECURSIVE seq AS (SELECT 1 AS n UNION ALL SELECT n + 1 FROM seq WHERE n < "
        "3000) "
        "SELECT (n * 7919) % 3001, ELT(1 + n % 9, 'Bakker', 'bakker', 'Bäcker', 'Bakker ', '', NULL, "
        "'\xF0\x9F\x98\x80x', '\xEF\xBC\xA1y', 'Bakker\t'), IF(n % 5 = 0, NULL, n % 13) FROM seq"));
    struct Case
    {
        const char* name;
        const char* sort; // set after the open, as the registers do
        std::function<QString(Dataset&)> ask;
    };
    const auto rows = [](Dataset& ds) {
        QStringList out;
        ds.ReadRows(false, [&](const tavo::RowValues& row) {
            out << row.Text(*ds.FieldByName("nummer")) + QLatin1Char('|') + row.Text(*ds.FieldByName("naam"));
        });
        return out.join(QLatin1Char(','));
    };
    const std::vector<Case> cases = {
        {"rows by name", "naam;nummer", rows},
        {"rows by name, descending", "naam:D;nummer", rows},
        {"rows by amount", "bedrag;nummer:D", rows},
        {"rows as the server gives them", "", rows},
        {"count", "naam;nummer", [](Dataset& ds) { return QString::number(ds.RecordCount()); }},
        {"count, filtered", "naam;nummer",
         [](Dataset& ds) {
             ds.SetFilter("naam = 'bakker'");
             ds.SetFilterOptions(tavo::foCaseInsensitive);
             ds.SetFiltered(true);
             return QString::number(ds.RecordCount()) + QLatin1Char('/') +
                    ds.FieldByName("nummer")->AsString();
         }},
        {"a late row found", "naam;nummer",
         [](Dataset& ds) {
             const bool found = ds.Locate("nummer", 2999);
             return QString::number(found) + QLatin1Char('/') + QString::number(ds.RecNo());
         }},
        {"the last row and a walk back", "naam;nummer",
         [](Dataset& ds) {
             ds.Last();
             ds.Prior();
             return ds.FieldByName("nummer")->AsString() + QLatin1Char('/') + QString::number(ds.RecNo());
         }},
        {"a late row by number and its value", "naam;nummer",
         [](Dataset& ds) {
             ds.SetRecNo(2500);
             return ds.FieldByName("nummer")->AsString() + QLatin1Char('/') + ds.ValueAt(2800, 0).toString() +
                    QLatin1Char('/') + QString::fromLatin1(ds.BookmarkAt(2900).isEmpty() ? "-" : "b");
         }},
        {"a walk past the first rows", "naam;nummer",
         [](Dataset& ds) {
             int walked = 0;
             for (ds.First(); !ds.Eof(); ds.Next())
                 ++walked;
             return QString::number(walked);
         }},
        {"an edit near the end", "naam;nummer",
         [&](Dataset& ds) {
             ds.SetRecNo(2990);
             const QVariant was = ds.FieldByName("naam")->Value();
             if (!ds.Edit())
                 return ds.LastError();
             ds.FieldByName("naam")->SetAsString("Aalders");
             if (!ds.Post())
                 return ds.LastError();
             const QString at = QString::number(ds.RecNo());
             const QString back = ds.FieldByName("nummer")->AsString();
             // The table as it was, for the next read.
             QSqlQuery restore(db());
             restore.prepare("UPDATE reg SET naam = :naam WHERE nummer = :nummer");
             restore.bindValue(":naam", was);
             restore.bindValue(":nummer", ds.FieldByName("nummer")->Value());
             if (!restore.exec())
                 return restore.lastError().text();
             return at + QLatin1Char('/') + back + QLatin1Char('/') + rows(ds);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString answers[2];
        for (const bool chunked : {false, true}) {
            Dataset ds(db());
            ds.SetFetchInChunks(chunked);
            ds.SetFetchOrder(QString::fromLatin1(c.sort));
            ASSERT_TRUE(ds.Open("SELECT * FROM reg")) << ds.LastError().toStdString();
            if (chunked)
                EXPECT_TRUE(ds.FetchPending());
            ds.SetIndexFieldNames(QString::fromLatin1(c.sort));
            answers[chunked] = c.ask(ds);
        }
        EXPECT_EQ(answers[1].toStdString(), answers[0].toStdString());
    }
}

// Rows not read yet are read while the program waits, and the ones read
// when they are needed keep the view as a whole read has it.
TEST_F(DatasetTest, ChunkedRowsAreReadWhileTheProgramWaits)
{
    addManyDocs();
    Dataset ds(db());
    ds.SetFetchInChunks(true);
    bool told = false;
    QObject::connect(&ds, &Dataset::rowsRead, [&] { told = true; });
    ASSERT_TRUE(ds.Open("SELECT * FROM docs"));
    EXPECT_TRUE(ds.FetchPending());
    EXPECT_EQ(ds.RecordCount(), 5004);
    waitUntil([&] { return told; });
    EXPECT_TRUE(told);
    EXPECT_FALSE(ds.FetchPending());
    EXPECT_EQ(ds.RecordCount(), 5004);
    ds.Last();
    EXPECT_EQ(ds.FieldByName("naam")->AsString(), "Naam 5000");
}

// Those who hear that the rows are all read walk them (the record panel's
// pick boxes): they hear it once the user's edit has ended, however it ends,
// and the edit stays the user's until then.
TEST_F(DatasetTest, TheNoticeThatAllRowsAreReadWaitsForAnEditToEnd)
{
    addManyDocs();
    for (const bool post : {true, false}) {
        SCOPED_TRACE(post ? "posted" : "cancelled");
        Dataset ds(db());
        ds.SetFetchInChunks(true);
        std::vector<DatasetState> heardIn;
        int walked = 0;
        QObject::connect(&ds, &Dataset::rowsRead, [&] {
            heardIn.push_back(ds.State());
            ds.ReadRows(false, [&](const tavo::RowValues&) { ++walked; });
        });
        ASSERT_TRUE(ds.Open("SELECT * FROM docs"));
        ASSERT_TRUE(ds.FetchPending());
        ASSERT_TRUE(ds.Locate("naam", "Visser"));
        ASSERT_TRUE(ds.Edit());
        ds.FieldByName("naam")->SetAsString("Visser-de Wit");
        idle(300);
        EXPECT_TRUE(heardIn.empty());
        EXPECT_EQ(ds.State(), DatasetState::Edit);
        EXPECT_EQ(ds.FieldByName("naam")->AsString(), "Visser-de Wit");
        EXPECT_EQ(tableColumn("SELECT naam FROM docs WHERE nummer = '1' AND lt = 'b'"),
                  QStringList{"Visser"});
        if (post)
            ASSERT_TRUE(ds.Post()) << ds.LastError().toStdString();
        else
            ds.Cancel();
        waitUntil([&] { return !heardIn.empty(); });
        EXPECT_EQ(heardIn, std::vector<DatasetState>{DatasetState::Browse});
        EXPECT_EQ(walked, 5004);
        EXPECT_EQ(tableColumn("SELECT naam FROM docs WHERE nummer = '1' AND lt = 'b'"),
                  QStringList{post ? "Visser-de Wit" : "Visser"});
        exec("UPDATE docs SET naam = 'Visser' WHERE nummer = '1' AND lt = 'b'");
    }
}

// An open that reads all its rows at once, closed before the program waits,
// and an open that reads in chunks after it: the notice the first left
// behind is not taken for the second's, whose rows are not all read yet.
TEST_F(DatasetTest, ANoticeOfAnEarlierOpenIsNotHeardForTheNext)
{
    addManyDocs();
    Dataset ds(db());
    ds.SetFetchInChunks(true);
    std::vector<int> rowsWhenHeard;
    QObject::connect(&ds, &Dataset::rowsRead, [&] {
        int rows = 0;
        if (!ds.FetchPending())
            ds.ReadRows(false, [&](const tavo::RowValues&) { ++rows; });
        rowsWhenHeard.push_back(ds.FetchPending() ? -1 : rows);
    });
    ASSERT_TRUE(ds.Open("SELECT * FROM docs WHERE id <= 4"));
    ASSERT_FALSE(ds.FetchPending());
    ds.Close();
    ASSERT_TRUE(ds.Open("SELECT * FROM docs"));
    ASSERT_TRUE(ds.FetchPending());
    waitUntil([&] { return !ds.FetchPending(); });
    idle(100);
    EXPECT_EQ(rowsWhenHeard, std::vector<int>{5004});
}

// However the connection goes (closed, opened anew, restored after a lost
// link), the rows still to come are read before it goes: the dataset has
// them all afterwards, as a whole read has, and says so.
TEST_F(DatasetTest, AClosedConnectionEndsAPendingRead)
{
    addManyDocs();
    struct Case
    {
        const char* name;
        std::function<void(tavo::SqlConnection&)> close;
    };
    const std::vector<Case> cases = {
        {"closed", [](tavo::SqlConnection& conn) { conn.Close(); }},
        {"opened anew",
         [this](tavo::SqlConnection& conn) {
             ASSERT_TRUE(conn.Open(serverParams())) << conn.LastError().toStdString();
         }},
        {"restored",
         [](tavo::SqlConnection& conn) {
             QSqlDatabase db = conn.Database();
             tavo::CloseDatabase(db);
             ASSERT_TRUE(db.open());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tavo::SqlConnection conn;
        ASSERT_TRUE(conn.Open(serverParams())) << conn.LastError().toStdString();
        Dataset ds(conn.Database());
        ds.SetFetchInChunks(true);
        int told = 0;
        QObject::connect(&ds, &Dataset::rowsRead, [&] { ++told; });
        ASSERT_TRUE(ds.Open("SELECT * FROM docs ORDER BY id"));
        ASSERT_TRUE(ds.FetchPending());
        c.close(conn);
        EXPECT_FALSE(ds.FetchPending());
        EXPECT_EQ(ds.RecordCount(), 5004);
        ds.Last();
        EXPECT_EQ(ds.FieldByName("naam")->AsString(), "Naam 5000");
        waitUntil([&] { return told > 0; });
        EXPECT_EQ(told, 1);
    }
}

// Rows that arrive late but sort before those read already (the server
// compares decimals finer than the dataset's doubles) have the view sorted
// anew under a search that has passed the top: the search still finds the
// first row that matches, as with all rows read.
TEST_F(DatasetTest, ASearchFindsRowsThatLateRowsSortBefore)
{
    exec("CREATE TABLE fijn (nummer INT NOT NULL PRIMARY KEY, d DECIMAL(30,25) NOT NULL, naam VARCHAR(10))");
    exec("SET SESSION max_recursive_iterations = 100000");
    exec("INSERT INTO fijn WITH RECURSIVE seq AS (SELECT 1 AS n UNION ALL SELECT n + 1 FROM seq WHERE n < "
         "1000) "
         "SELECT n, 1, 'x' FROM seq UNION ALL SELECT -n, 1.0000000000000000000001, IF(n % 2, 'y', 'x') FROM "
         "seq");
    struct Search
    {
        const char* field;
        QVariant value;
    };
    const std::vector<Search> searches = {{"nummer", -1000}, {"nummer", -1}, {"nummer", 1000}, {"naam", "y"}};
    for (const Search& search : searches) {
        SCOPED_TRACE(std::string(search.field) + "=" + search.value.toString().toStdString());
        QString answers[2];
        for (const bool chunked : {false, true}) {
            Dataset ds(db());
            ds.SetFetchInChunks(chunked);
            ds.SetFetchOrder("d;nummer");
            ASSERT_TRUE(ds.Open("SELECT * FROM fijn")) << ds.LastError().toStdString();
            ds.SetIndexFieldNames("d;nummer");
            const bool found = ds.Locate(search.field, search.value);
            answers[chunked] = QString::number(found) + QLatin1Char('/') + QString::number(ds.RecNo()) +
                               QLatin1Char('/') + ds.FieldByName("nummer")->AsString();
        }
        EXPECT_EQ(answers[1].toStdString(), answers[0].toStdString());
    }
}

// A register whose server cannot hand its rows over in the order asked
// (here: it has no room to sort them) opens all the same, with the rows a
// whole read gives, in the same order.
TEST_F(DatasetTest, AnOpenWhoseServerOrderFailsReadsThePlainQuery)
{
    addManyDocs();
    exec("UPDATE docs SET memo = REPEAT(CONCAT(naam, ' '), 60)");
    const auto rows = [this](bool chunked, QString* error) {
        Dataset ds(db());
        ds.SetFetchInChunks(chunked);
        ds.SetFetchOrder("memo;id");
        QStringList out;
        if (!ds.Open("SELECT * FROM docs")) {
            *error = ds.LastError();
            return out;
        }
        ds.SetIndexFieldNames("memo;id");
        ds.ReadRows(false, [&](const tavo::RowValues& row) { out << row.Text(*ds.FieldByName("id")); });
        return out;
    };
    QString error;
    const QStringList whole = rows(false, &error);
    exec("SET SESSION sort_buffer_size = 1024, max_sort_length = 8192");
    QSqlQuery sorted(db());
    ASSERT_FALSE(sorted.exec("SELECT * FROM docs ORDER BY CAST(CONVERT(memo USING utf16) AS BINARY), id"))
        << "the server still sorts";
    const QStringList chunked = rows(true, &error);
    ASSERT_EQ(error.toStdString(), "");
    EXPECT_EQ(chunked.size(), 5004);
    EXPECT_EQ(chunked, whole);
}
