#include "platform/mysqlrows.h"

#include "platform/mysqlclient.h"
#include "platform/sqlconnection.h"

#include <QDate>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlResult>
#include <QVariant>

#include <mysql.h>

#include <cmath>

namespace tavo {

namespace {

using FetchLengths = unsigned long* (*)(MYSQL_RES*);

FetchLengths fetchLengths()
{
    static const FetchLengths fn = MysqlClientFunction<FetchLengths>("mysql_fetch_lengths");
    return fn;
}

// A parameter name's letters, as Qt's driver reads them.
bool isNameChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_';
}

// The literal the server reads as `value` bound to a parameter; false for
// a type whose binding has no literal of the same meaning here.
bool literalOf(const SqlLiteralEscaper& escaper, const QVariant& value, QString* out)
{
    const int type = value.typeId();
    if (!value.isValid() || value.isNull() || (type == QMetaType::QString && value.toString().isNull()) ||
        (type == QMetaType::QDate && !value.toDate().isValid())) {
        *out = QStringLiteral("NULL");
        return true;
    }
    switch (type) {
    case QMetaType::QString:
        *out = QLatin1Char('\'') + escaper.Escape(value.toString()) + QLatin1Char('\'');
        return true;
    case QMetaType::Int:
    case QMetaType::LongLong:
        *out = QString::number(value.toLongLong());
        return true;
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        *out = QString::number(value.toULongLong());
        return true;
    case QMetaType::Double: {
        // Written with an exponent, the server reads a double, not an exact
        // decimal: it compares as the bound double does.
        const double d = value.toDouble();
        if (!std::isfinite(d))
            return false;
        *out = QString::number(d, 'g', QLocale::FloatingPointShortest);
        if (!out->contains(QLatin1Char('e')))
            *out += QStringLiteral("e0");
        return true;
    }
    case QMetaType::QDate:
        *out = QStringLiteral("DATE'%1'").arg(value.toDate().toString(QStringLiteral("yyyy-MM-dd")));
        return value.toDate().year() > 0 && value.toDate().year() <= 9999;
    default:
        return false;
    }
}

} // namespace

bool MysqlInlineParams(const QSqlDatabase& db, const QString& sql, const QVariantMap& params, QString* out)
{
    out->clear();
    if (!MysqlHandle(db))
        return false;
    // The client library's own escaping, for the link's character set and
    // its server's modes.
    const SqlLiteralEscaper escaper(db);
    if (!escaper.ByClientLibrary())
        return false;
    // The placeholders as Qt's driver finds them: outside quotes (', ", `
    // and [...]), a ":" not after another, then letters, digits or "_".
    QString text;
    text.reserve(sql.size());
    QChar closing;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql.at(i);
        if (!closing.isNull()) {
            if (c == closing) {
                if (closing == QLatin1Char(']') && i + 1 < n && sql.at(i + 1) == closing)
                    text += sql.at(i++);
                else
                    closing = QChar();
            }
            text += c;
            ++i;
        } else if (c == QLatin1Char(':') && (i == 0 || sql.at(i - 1) != QLatin1Char(':')) && i + 1 < n &&
                   isNameChar(sql.at(i + 1))) {
            qsizetype end = i + 2;
            while (end < n && isNameChar(sql.at(end)))
                ++end;
            const auto value = params.constFind(sql.mid(i + 1, end - i - 1));
            QString literal;
            if (value == params.constEnd() || !literalOf(escaper, *value, &literal))
                return false;
            // Set apart, as the "?" of a prepared run stands apart: a
            // placeholder written against a word ("LIMIT:n") or a sign
            // ("-:n") must not run into it.
            text += QLatin1Char(' ') + literal + QLatin1Char(' ');
            i = end;
        } else {
            if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`'))
                closing = c;
            else if (c == QLatin1Char('['))
                closing = QLatin1Char(']');
            text += c;
            ++i;
        }
    }
    *out = text;
    return true;
}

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
