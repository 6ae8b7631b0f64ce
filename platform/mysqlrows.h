#pragma once

// The text values of a MariaDB result as the server sent them, read from the
// row Qt's driver has just moved to. Opening a register reads most of its
// values as text: taking the bytes straight from the client library spares a
// QVariant and a UTF-16 copy per value that the dataset would only pack again.
// Everything that is not a plain text keeps going through QSqlQuery::value().

#include <QString>
#include <QVariantMap>
#include <QtGlobal>

class QSqlDatabase;
class QSqlQuery;

namespace tavo {

class MysqlRows
{
public:
    // Usable only when `query` ran unprepared on the MariaDB driver and the
    // client library can be reached; otherwise valid() is false.
    explicit MysqlRows(const QSqlQuery& query);

    bool valid() const { return m_result != nullptr; }

    // Call after each successful QSqlQuery::next().
    void readRow();
    // The bytes of `column` in the current row; null for an SQL NULL.
    const char* value(int column, qsizetype* length) const;

private:
    void* m_result = nullptr; // MYSQL_RES
    char** m_row = nullptr;   // MYSQL_ROW
    const unsigned long* m_lengths = nullptr;
    unsigned int m_columns = 0;
};

// `sql` with each of its named parameters (":name", found where Qt's driver
// finds them when it prepares the query) replaced by its value as a literal
// of the same type: a text escaped by the client library for `db`'s link
// (its character set and its server's modes), a whole number, a double, a
// DATE, NULL. Run unprepared, the query compares and returns exactly what it
// would with the values bound, and its rows come as text (MysqlRows). False
// when a placeholder has no value, a value is of another type, or the link
// is not a MariaDB one: the query is then to run prepared.
bool MysqlInlineParams(const QSqlDatabase& db, const QString& sql, const QVariantMap& params, QString* out);

} // namespace tavo
