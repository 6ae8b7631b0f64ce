// Filtering on the server: the rows a dataset gives when the server leaves
// out the rows a filter cannot pass must be exactly those of the dataset's
// own filter over every row, under the server's own collation (which
// ignores case and accents, where the filter ignores case only).
#include "platform/dataset.h"

#include "support/testservers.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>

#include <vector>

using tavo::Dataset;

namespace {

class ServerFilterTest : public tavotest::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The database's collation, as the registers have it.
        exec("CREATE TABLE reg (id INT NOT NULL AUTO_INCREMENT PRIMARY KEY, betr VARCHAR(100) NULL, "
             "aan VARCHAR(50) NULL, memo TEXT NULL, nummer INT NULL, klein TINYINT NULL, datum DATE NULL) "
             "CHARACTER SET utf8mb4");
        const QStringList texts = {"Café de Paris",
                                   "cafe aan de gracht",
                                   "CAFE",
                                   "Caff\u00e8",
                                   "cafè",
                                   "Straße",
                                   "strasse",
                                   "\u017Fchip",
                                   "Ship",
                                   "\u212Aamer",
                                   "kamer",
                                   "KAMER",
                                   "50% korting",
                                   "50 korting",
                                   "a_b",
                                   "axb",
                                   "a\U0001F600b",
                                   "a\u00e9b",
                                   "l'Atelier",
                                   "l''Atelier",
                                   "wat!nu",
                                   "wat\\nu",
                                   "werk ",
                                   "werk",
                                   "\u0130stanbul",
                                   "istanbul",
                                   "\u00c5rhus",
                                   "\u212Brhus",
                                   "",
                                   "Tekening 12",
                                   "Brief 120",
                                   "\u00c9\u00e9n",
                                   "een",
                                   "\u00eben"};
        QSqlQuery q(db());
        ASSERT_TRUE(
            q.prepare("INSERT INTO reg (betr, aan, memo, nummer, klein, datum) VALUES (?, ?, ?, ?, ?, ?)"));
        int n = 0;
        for (const QString& t : texts) {
            ++n;
            q.addBindValue(t);
            q.addBindValue(n % 3 == 0 ? QVariant() : QVariant(texts.at((n * 7) % texts.size()).toUpper()));
            q.addBindValue(QStringLiteral("Regel een\nregel twee: ") + t);
            q.addBindValue(n % 5 == 0 ? QVariant() : QVariant(n));
            q.addBindValue(n % 4);
            q.addBindValue(QDate(2024, 1, 1).addDays(n));
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        }
        exec("INSERT INTO reg (betr) VALUES (NULL)");
    }

    // Every value of every row in the dataset's order, as the grid shows them.
    static QStringList rows(Dataset& ds)
    {
        QStringList out;
        ds.ReadRows(false, [&](const tavo::RowValues& row) {
            QStringList values;
            for (int i = 0; i < ds.FieldCount(); ++i)
                values << (row.Value(*ds.Fields(i)).isNull() ? QStringLiteral("<null>")
                                                             : row.Text(*ds.Fields(i)));
            out << values.join(QLatin1Char('|'));
        });
        return out;
    }

    // The rows of the dataset's own filter over every row.
    QStringList clientRows(const QString& sql, const QString& filter, tavo::FilterOptions options,
                           const QString& sort = QStringLiteral("id"))
    {
        Dataset ds(db());
        EXPECT_TRUE(ds.Open(sql)) << ds.LastError().toStdString();
        ds.SetIndexFieldNames(sort);
        ds.SetFilterOptions(options);
        EXPECT_TRUE(ds.SetFilter(filter));
        EXPECT_TRUE(ds.SetFiltered(true)) << ds.FilterError().toStdString();
        return rows(ds);
    }
};

struct FilterCase
{
    const char* filter;
    tavo::FilterOptions options;
    bool serverNarrows; // the server can leave rows out
};

TEST_F(ServerFilterTest, TheServerLeavesOutOnlyRowsTheFilterWouldLeaveOut)
{
    const tavo::FilterOptions ci = tavo::foCaseInsensitive;
    const std::vector<FilterCase> cases = {
        {"betr like '%cafe%'", ci, true},                  // the server also finds Café, the filter not
        {"betr like '%CAFÉ%'", ci, true},                  // an accent in the term
        {"betr like '%caf%'", 0, true},                    // letter case counts
        {"betr like 'Café%'", 0, true},                    //
        {"betr like '%s%'", ci, true},                     // the long s folds onto s
        {"betr like '%k%'", ci, true},                     // so does the Kelvin sign onto k
        {"betr like '%ss%'", ci, true},                    // ß is no ss here
        {"betr like '%å%'", ci, true},                     // the Ångström sign folds onto å
        {"betr like '%i%'", ci, true},                     // İ folds onto nothing
        {"betr like '50%'", ci, true},                     // % is always a wildcard
        {"betr like 'a_b'", ci, true},                     // _ is one UTF-16 unit: not the emoji
        {"betr like 'a__b'", ci, true},                    // two units: the emoji, not é
        {"betr like '%''%'", ci, true},                    // a quote in the term
        {"betr like '%!%'", ci, true},                     // the server's escape character
        {"betr like '%\\%'", ci, true},                    // a backslash
        {"betr like '%werk '", ci, true},                  // a trailing blank counts
        {"betr like 'werk'", ci, true},                    // a whole text
        {"betr like '%'", ci, false},                      // every row with a value
        {"betr like ''", ci, true},                        // the empty text
        {"memo like '%twee: é%'", ci, true},               // a TEXT column, a line break
        {" (betr like '%12%') or (nummer= 12)", ci, true}, // the search box over a text and a number
        {"(betr like '%een%') or (aan like '%AMER%')", ci, true},
        {"(betr like '%e%') and (lower(aan) like '%a%')", ci, true}, // half the server can test
        {"(betr like '%e%') or (lower(aan) like '%a%')", ci, false}, // half it cannot: no narrowing
        {"betr not like '%e%'", ci, false},
        {"nummer = 7", ci, true},
        {"klein = 2", ci, true},
        {"nummer = 7.5", ci, true}, // no row
        {"nummer > 7", ci, false},
        {"datum like '2024%'", ci, false}, // a date compared as text: not on the server
    };
    const QString sql = QStringLiteral("SELECT * FROM reg");
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.filter);
        const QStringList expected = clientRows(sql, QString::fromUtf8(c.filter), c.options);
        Dataset ds(db());
        ds.SetFilterOnServer(true);
        ds.SetFilterOptions(c.options);
        ds.SetFilter(QString::fromUtf8(c.filter));
        ds.SetFiltered(true);
        ASSERT_TRUE(ds.Open(sql)) << ds.LastError().toStdString();
        ds.SetIndexFieldNames("id");
        EXPECT_EQ(ds.FetchPending(), c.serverNarrows) << "rows left on the server";
        EXPECT_EQ(rows(ds), expected);
        EXPECT_EQ(ds.RecordCount(), expected.size());

        // Off again: every row, each once.
        ds.SetFiltered(false);
        EXPECT_FALSE(ds.FetchPending());
        EXPECT_EQ(rows(ds), clientRows(sql, QString(), c.options));
    }
}

TEST_F(ServerFilterTest, AFilterOnRowsStillToComeAsksTheServer)
{
    exec("SET SESSION max_recursive_iterations = 10000");
    exec(
        "INSERT INTO reg (betr, nummer) WITH RECURSIVE seq AS (SELECT 1 AS n UNION ALL SELECT n + 1 FROM seq "
        "WHERE n < 3000) SELECT CONCAT(IF(n % 50 = 0, 'Tekening ', 'Brief '), n), n FROM seq");
    const QString sql = QStringLiteral("SELECT * FROM reg WHERE id > :from");
    const QString filter = QStringLiteral("betr like '%tekening%'");
    Dataset expected(db());
    ASSERT_TRUE(expected.Open(sql, {{"from", 0}}));
    expected.SetIndexFieldNames("betr;id");
    const QStringList all = rows(expected);
    expected.SetFilterOptions(tavo::foCaseInsensitive);
    expected.SetFilter(filter);
    expected.SetFiltered(true);
    const QStringList filtered = rows(expected);
    ASSERT_EQ(filtered.size(), 61);

    Dataset ds(db());
    ds.SetFilterOnServer(true);
    ds.SetFetchInChunks(true);
    ds.SetFetchOrder("betr;id");
    ASSERT_TRUE(ds.Open(sql, {{"from", 0}}));
    ds.SetIndexFieldNames("betr;id");
    ASSERT_TRUE(ds.FetchPending());
    ds.SetFilterOptions(tavo::foCaseInsensitive);
    ds.SetFilter(filter);
    ASSERT_TRUE(ds.SetFiltered(true));
    EXPECT_TRUE(ds.FetchPending()); // the rows the filter leaves out are still on the server
    EXPECT_EQ(rows(ds), filtered);

    // A row kept by its bookmark, an edit that takes a row out of the
    // filter and a new row: after the filter, every row once.
    ds.Locate("betr", "Tekening 100");
    const QByteArray mark = ds.GetBookmark();
    ASSERT_TRUE(ds.Locate("betr", "Tekening 50"));
    ASSERT_TRUE(ds.Edit());
    ds.FieldByName("betr")->SetAsString("Brief 50 (eerst een plan)");
    ASSERT_TRUE(ds.Post()) << ds.LastError().toStdString();
    EXPECT_EQ(ds.RecordCount(), 60);
    ASSERT_TRUE(ds.Append());
    ds.FieldByName("betr")->SetAsString("Tekening nieuw");
    ASSERT_TRUE(ds.Post()) << ds.LastError().toStdString();
    EXPECT_EQ(ds.RecordCount(), 61);

    bool told = false;
    QObject::connect(&ds, &Dataset::rowsRead, [&told] { told = true; });
    ds.SetFiltered(false);
    EXPECT_FALSE(ds.FetchPending());
    EXPECT_EQ(ds.RecordCount(), all.size() + 1);
    expected.SetFiltered(false);
    ASSERT_TRUE(expected.Refresh());
    EXPECT_EQ(rows(ds), rows(expected));
    ASSERT_TRUE(ds.GotoBookmark(mark));
    EXPECT_EQ(ds.FieldByName("betr")->AsString(), "Tekening 100");
    QCoreApplication::processEvents();
    EXPECT_TRUE(told) << "the steps waiting for all rows run once they are in";
}

TEST_F(ServerFilterTest, WithoutAKeyOrOnAQueryOfItsOwnShapeTheRowsAreReadWhole)
{
    exec("CREATE TABLE nokey (betr VARCHAR(50)) CHARACTER SET utf8mb4");
    exec("INSERT INTO nokey VALUES ('Café'), ('cafe'), ('thee')");
    for (const char* sql :
         {"SELECT * FROM nokey", "SELECT * FROM reg ORDER BY betr", "SELECT * FROM reg LIMIT 10",
          "SELECT betr, COUNT(*) AS n FROM reg GROUP BY betr"}) {
        SCOPED_TRACE(sql);
        const QString filter = QStringLiteral("betr like '%cafe%'");
        const QStringList expected =
            clientRows(QString::fromUtf8(sql), filter, tavo::foCaseInsensitive, QStringLiteral("betr"));
        ASSERT_FALSE(expected.isEmpty());
        Dataset ds(db());
        ds.SetFilterOnServer(true);
        ds.SetFilterOptions(tavo::foCaseInsensitive);
        ds.SetFilter(filter);
        ds.SetFiltered(true);
        ASSERT_TRUE(ds.Open(QString::fromUtf8(sql))) << ds.LastError().toStdString();
        ds.SetIndexFieldNames("betr");
        EXPECT_FALSE(ds.FetchPending());
        EXPECT_EQ(rows(ds), expected);
    }
}

} // namespace
