#pragma once

// The text values of a MariaDB result as the server sent them, read from the
// row Qt's driver has just moved to. Opening a register reads most of its
// values as text: taking the bytes straight from the client library spares a
// QVariant and a UTF-16 copy per value that the dataset would only pack again.
// Everything that is not a plain text keeps going through QSqlQuery::value().

#include <QtGlobal>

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

} // namespace tavo
