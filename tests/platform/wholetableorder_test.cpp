// A whole table listed in an order of its own ("SELECT * FROM t ORDER BY a,
// b", the contacts by name): where the table has an index of that order, an
// open with chunks reads the first rows from it at once and the rest later,
// in one snapshot. The rows, their order and their values must be those of
// one whole read, whatever the names hold and whatever others write
// meanwhile; another shape of query, or a table without such an index, is
// read as before.
#include "platform/dataset.h"

#include "support/testservers.h"

#include <QSqlQuery>
#include <QSqlRecord>

using tavo::Dataset;

namespace {

class WholeTableOrderTest : public tavotest::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        exec("CREATE TABLE contacts (idx INT NOT NULL AUTO_INCREMENT PRIMARY KEY, naam1 VARCHAR(255) NULL, "
             "naam2 VARCHAR(255) NULL, plaats VARCHAR(100) NULL, projekt TEXT NULL, datum DATE NULL, "
             "KEY contacts_naam (naam1, naam2)) ENGINE=InnoDB CHARACTER SET utf8mb4 "
             "COLLATE utf8mb4_general_ci");
        exec("SET SESSION max_recursive_iterations = 100000");
        // Names equal by the hundred, equal but for case, accents or
        // trailing blanks, empty and NULL names, an emoji.
        exec(QString::fromUtf8(
            "INSERT INTO contacts (naam1, naam2, plaats, projekt, datum) WITH RECURSIVE seq AS (SELECT 1 AS "
            "n "
            "UNION ALL SELECT n + 1 FROM seq WHERE n < 1700) SELECT ELT(1 + (n * 7) % 11, 'de Linde', "
            "'De Linde', 'Bakker', 'B\xC3\xA4kker', 'Bakker ', '', NULL, '\xF0\x9F\x98\x80 bv', "
            "'\xC3\x89lodie', 'Elodie', CONCAT('Relatie ', n % 97)), ELT(1 + n % 5, 'Jan', 'jan', NULL, '', "
            "CONCAT('Jansen ', n)), CONCAT('Plaats ', n % 40), IF(n % 10 = 0, '1001', ''), "
            "IF(n % 3, DATE_ADD('2015-01-01', INTERVAL n DAY), NULL) FROM seq"));
    }

    // The rows of a whole read, each as the text of all its values.
    QStringList wholeRead(const QString& sql)
    {
        QStringList rows;
        QSqlQuery q(db());
        if (!q.exec(sql))
            return {q.lastError().text()};
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i)
                values << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
            rows << values.join(QLatin1Char('|'));
        }
        return rows;
    }

    static QStringList datasetRows(Dataset& ds)
    {
        QStringList rows;
        ds.ReadRows(false, [&](const tavo::RowValues& row) {
            QStringList values;
            for (int i = 0; i < ds.FieldCount(); ++i)
                values << (row.Value(*ds.Fields(i)).isNull() ? QStringLiteral("NULL")
                                                             : row.Value(*ds.Fields(i)).toString());
            rows << values.join(QLatin1Char('|'));
        });
        return rows;
    }
};

TEST_F(WholeTableOrderTest, TheRowsAndTheirOrderAreThoseOfAWholeRead)
{
    struct Case
    {
        const char* name;
        const char* sql;
        // The whole read it must equal; rows with equal names come in the
        // order of their key in a read in parts, in any order in a whole
        // read, which then has to say so.
        const char* whole;
        // Read in parts, so in exactly that order; otherwise read as before,
        // with the server's order for rows with equal names.
        bool inParts;
    };
    const Case cases[] = {
        {"by both names", "SELECT * FROM contacts  ORDER BY naam1,naam2",
         "SELECT * FROM contacts ORDER BY naam1, naam2, idx", true},
        {"by the first name only", "select * from contacts order by naam1",
         "SELECT * FROM contacts ORDER BY naam1, idx", false},
        {"by a name no index starts with", "SELECT * FROM contacts ORDER BY naam2, naam1",
         "SELECT * FROM contacts ORDER BY naam2, naam1, idx", false},
        {"a part of the table", "SELECT * FROM contacts WHERE projekt LIKE :p ORDER BY naam1,naam2",
         "SELECT * FROM contacts WHERE projekt LIKE '%1001%' ORDER BY naam1, naam2, idx", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList expected = wholeRead(c.whole);
        ASSERT_GT(expected.size(), 100);
        Dataset ds(db());
        ds.SetFetchInChunks(true);
        const QString sql = c.sql;
        QVariantMap params;
        if (sql.contains(":p"))
            params["p"] = "%1001%";
        ASSERT_TRUE(ds.Open(sql, params)) << ds.LastError().toStdString();
        EXPECT_EQ(ds.RecordCount(), int(expected.size()));
        const QStringList got = datasetRows(ds);
        if (c.inParts) {
            EXPECT_EQ(got, expected);
        } else {
            // The old read: the server's order, its ties as they come.
            QStringList a = got, b = expected;
            a.sort();
            b.sort();
            EXPECT_EQ(a, b);
        }
        EXPECT_FALSE(ds.FetchPending());
    }
}

TEST_F(WholeTableOrderTest, TheRestIsReadInTheSnapshotOfTheFirstRows)
{
    const QStringList expected = wholeRead("SELECT * FROM contacts ORDER BY naam1, naam2, idx");
    Dataset ds(db());
    ds.SetFetchInChunks(true);
    ASSERT_TRUE(ds.Open("SELECT * FROM contacts ORDER BY naam1,naam2")) << ds.LastError().toStdString();
    ASSERT_TRUE(ds.FetchPending());
    // Another user changes the contacts while the rest is still to come.
    exec("DELETE FROM contacts WHERE idx % 4 = 0");
    exec("UPDATE contacts SET naam1 = 'Aaa' WHERE idx % 4 = 1");
    exec("INSERT INTO contacts (naam1, naam2) VALUES ('Zzz', 'nieuw'), ('Aab', 'nieuw')");
    EXPECT_EQ(ds.RecordCount(), int(expected.size()));
    EXPECT_EQ(datasetRows(ds), expected);
    // Opened again, the contacts as they are now.
    ds.Close();
    ASSERT_TRUE(ds.Open("SELECT * FROM contacts ORDER BY naam1,naam2"));
    EXPECT_EQ(datasetRows(ds), wholeRead("SELECT * FROM contacts ORDER BY naam1, naam2, idx"));
}

} // namespace
