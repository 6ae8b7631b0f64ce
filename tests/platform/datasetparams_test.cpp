// A query with parameters gives the dataset exactly the rows and values it
// gives the driver when run prepared with its values bound: the same rows,
// each value of the same type, the same text to the last character and the
// same number to the last bit, the same nulls, whatever the value holds
// (quotes, backslashes, accents, a colon in the text) and whatever the
// server's modes.
#include "platform/dataset.h"

#include "support/testservers.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cstring>

using tavo::Dataset;

namespace {

using DatasetParamsTest = tavotest::DatabaseTest;

// One entry of the case table: the name labels a failure, the condition becomes SQL text, and the
// values reach both the driver and the dataset.
struct ParamsCase
{
    const char* name;
    // Pasted as it stands after WHERE, so placeholders are written in it with their colon.
    const char* where;
    // Keyed by placeholder name without the colon; preparedRows adds it when binding, while Open
    // gets the map unchanged.
    QVariantMap params;
};

// The rows of a run with the values bound, as the driver gives them.
QList<QList<QVariant>> preparedRows(const QSqlDatabase& db, const QString& sql, const QVariantMap& params,
                                    QString* error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    QList<QList<QVariant>> rows;
    // On failure the caller gets an empty list and the driver's message in error. Nothing clears
    // error on success, so it must be empty on entry.
    if (!q.prepare(sql)) {
        *error = q.lastError().text();
        return rows;
    }
    // Each name is bound once even where the condition repeats it; Qt gives the value to every
    // place that holds the name.
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.bindValue(QLatin1Char(':') + it.key(), it.value());
    if (!q.exec()) {
        *error = q.lastError().text();
        return rows;
    }
    while (q.next()) {
        QList<QVariant> row;
        for (int i = 0; i < q.record().count(); ++i)
            row << q.value(i);
        rows << row;
    }
    return rows;
}

void expectSameValues(const QVariant& ours, const QVariant& driver)
{
    EXPECT_EQ(ours.metaType(), driver.metaType());
    EXPECT_EQ(ours.isNull(), driver.isNull());
    // Doubles are compared by their bytes because == would take 0.0 and -0.0 for equal.
    if (driver.typeId() == QMetaType::Double) {
        const double a = ours.toDouble();
        const double b = driver.toDouble();
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << a << " " << b;
    } else {
        // Text is compared exactly here, case and accents included, although the table's collation
        // ignores both when it picks the rows.
        EXPECT_EQ(ours, driver) << ours.toString().toStdString() << " | " << driver.toString().toStdString();
    }
}

TEST_F(DatasetParamsTest, AQueryWithParametersGivesTheValuesOfItsPreparedRun)
{
    // The collation ignores case and accents, so 'élodie çaçà' finds the stored 'Élodie Çaçà' of
    // row 1.
    exec("CREATE TABLE kinds (id INT PRIMARY KEY, s VARCHAR(100) NULL, t TEXT NULL, d DATE NULL, "
         "dt DATETIME NULL, n INT NULL, b TINYINT NULL, m DECIMAL(12,2) NULL, f DOUBLE NULL, g FLOAT NULL) "
         "CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci");
    exec("INSERT INTO kinds VALUES "
         "(1, 'Élodie Çaçà', 'één,twee', '2024-02-29', '2024-02-29 13:45:07', -7, 1, 12.50, 0.1, 0.1), "
         "(2, 'it''s a \\\\ path\\\\to', 'x:y :z', '1999-12-31', '1999-12-31 23:59:59', 2147483647, 0, "
         "-0.01, 1e-300, 3.4e38), "
         "(3, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL), "
         "(4, '', '', '2000-01-01', '2000-01-01 00:00:00', 0, 0, 0, 0, 0), "
         "(5, 'emoji 😀 en ß', '%_wild', '2026-12-19', '2026-12-19 08:00:00', 42, 1, 99999.99, "
         "1.7976931348623157e308, -1.5), "
         "(6, 'de Linde', 'ELODIE', '2024-03-01', NULL, 100, NULL, 3.33, 0.30000000000000004, 1e-30)");
    // Each condition must find at least one row. Several values sit on a boundary: the date range
    // takes ids 1 and 6 but leaves out id 5, whose date equals :to. In the escaped pattern, !% and
    // !_ stand for the characters themselves, so it finds only '%_wild'.
    const QList<ParamsCase> cases = {
        {"a text with accents", "s = :s", {{"s", QStringLiteral("élodie çaçà")}}},
        {"a quote and backslashes", "s = :s", {{"s", QStringLiteral("it's a \\ path\\to")}}},
        {"a pattern", "LOWER(s) LIKE :p OR t LIKE :p", {{"p", QStringLiteral("%e%")}}},
        {"an escaped pattern", "t LIKE :p ESCAPE '!'", {{"p", QStringLiteral("!%!_w%")}}},
        {"an emoji", "s LIKE :p", {{"p", QStringLiteral("%😀%")}}},
        {"an empty text", "s = :s", {{"s", QStringLiteral("")}}},
        {"a null text",
         "s = :s OR (:s IS NULL AND s IS NULL)",
         {{"s", QVariant(QMetaType::fromType<QString>())}}},
        {"whole numbers", "n > :low AND n <= :high", {{"low", -8}, {"high", qlonglong(2147483647)}}},
        {"an unsigned number", "n < :n", {{"n", 43u}}},
        {"a double as the server compares it", "f = :f OR g < :g", {{"f", 0.1}, {"g", -1.0}}},
        {"a double beside a decimal", "m > :m", {{"m", 3.33}}},
        {"a date", "d >= :from AND d < :to", {{"from", QDate(2024, 2, 29)}, {"to", QDate(2026, 12, 19)}}},
        {"a date against a datetime", "dt > :d", {{"d", QDate(2024, 2, 29)}}},
        {"a number as text", "n = :n", {{"n", QStringLiteral("42")}}},
        {"colons that are no parameters", "t = 'x:y :z' OR s = :s", {{"s", QStringLiteral("de Linde")}}},
        {"a value used twice", "s = :s OR t = :s", {{"s", QStringLiteral("ELODIE")}}},
        {"a value of another type", "b = :b", {{"b", true}}},
        {"a date and time", "dt <= :dt", {{"dt", QDateTime(QDate(2000, 1, 1), QTime(0, 0, 0))}}},
    };
    // The default mode has to come first, since the session setting is not undone between passes.
    for (const bool noBackslashEscapes : {false, true}) {
        if (noBackslashEscapes)
            exec("SET SESSION sql_mode = CONCAT(@@sql_mode, ',NO_BACKSLASH_ESCAPES')");
        for (const ParamsCase& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1%2")
                             .arg(QLatin1String(c.name), noBackslashEscapes ? " (no backslash escapes)" : "")
                             .toStdString());
            // Ordering by the primary key fixes the row order, so both results can be compared by
            // position.
            const QString sql = QStringLiteral("SELECT * FROM kinds WHERE %1 ORDER BY id").arg(c.where);
            QString error;
            const QList<QList<QVariant>> expected = preparedRows(db(), sql, c.params, &error);
            ASSERT_TRUE(error.isEmpty()) << error.toStdString();
            // With no rows the comparison below would pass without checking a value.
            ASSERT_FALSE(expected.isEmpty());
            for (const bool chunks : {false, true}) {
                Dataset ds(db());
                // Chosen before Open, so that the whole read runs in the mode under test.
                ds.SetFetchInChunks(chunks);
                ASSERT_TRUE(ds.Open(sql, c.params)) << ds.LastError().toStdString();
                // Stops the test on a differing count, before the loops use the driver's row
                // numbers on the dataset.
                ASSERT_EQ(ds.RecordCount(), int(expected.size()));
                for (int row = 0; row < int(expected.size()); ++row)
                    for (int i = 0; i < ds.FieldCount(); ++i) {
                        // The row shown is the position in the result, counted from 1, not the id:
                        // for the escaped pattern, row 1 is id 5.
                        SCOPED_TRACE(QStringLiteral("row %1 column %2").arg(row + 1).arg(i).toStdString());
                        expectSameValues(ds.ValueAt(row, i), expected[row][i]);
                    }
            }
        }
    }
}

} // namespace
