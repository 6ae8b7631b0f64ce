#include "platform/mysqlrows.h"

#include "platform/mysqlclient.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlResult>
#include <QVariant>

#include <mysql.h>

namespace tavo {

namespace {

using FetchLengths = unsigned long* (*)(MYSQL_RES*);

FetchLengths fetchLengths()
{
    static const FetchLengths fn = MysqlClientFunction<FetchLengths>("mysql_fetch_lengths");
    return fn;
}

} // namespace

MysqlRows::MysqlRows(const QSqlQuery& query)
{
    if (!query.driver() || query.driver()->dbmsType() != QSqlDriver::MySqlServer || !fetchLengths())
        return;
    const QVariant handle = query.result() ? query.result()->handle() : QVariant();
    // The driver registers the type under the struct's own name.
    if (!handle.isValid() ||
        (qstrcmp(handle.typeName(), "MYSQL_RES*") != 0 && qstrcmp(handle.typeName(), "st_mysql_res*") != 0))
        return;
    auto* result = *static_cast<MYSQL_RES* const*>(handle.constData());
    // Only a stored result holds its rows; a prepared query hands out its
    // statement's metadata, which holds none.
    if (!result || !result->data)
        return;
    m_result = result;
    m_columns = result->field_count;
}

void MysqlRows::readRow()
{
    auto* result = static_cast<MYSQL_RES*>(m_result);
    m_row = result->current_row;
    m_lengths = m_row ? fetchLengths()(result) : nullptr;
}

const char* MysqlRows::value(int column, qsizetype* length) const
{
    if (!m_row || unsigned(column) >= m_columns || !m_row[column]) {
        *length = 0;
        return nullptr;
    }
    *length = qsizetype(m_lengths[column]);
    return m_row[column];
}

} // namespace tavo
