/*
 * Reads the schema text built into the program, cuts it into single statements and runs them in
 * order on an open connection. ApplySchema drives this: SchemaSql gives the text,
 * SplitSqlStatements the pieces, and the first failing piece ends the run. An unreadable resource
 * comes back as an empty text, which ApplySchema reports as a missing schema.
 */
#include "database/schema.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace tavo {

QString SchemaSql()
{
    QFile file(QStringLiteral(":/database/schema-mariadb.sql"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QStringList SplitSqlStatements(const QString& sql)
{
    QStringList statements;
    QString current;
    QChar quote;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            current += c;
            // The character after a backslash is taken along unread, so 'it\'s; ok' stays one
            // literal and its semicolon does not split.
            if (c == QLatin1Char('\\') && i + 1 < n) {
                current += sql.at(++i);
            } else if (c == quote) {
                // A doubled quote needs no case of its own: the first closes the text, the second
                // reopens it at once.
                quote = QChar();
            }
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            quote = c;
            current += c;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                ++i;
            // The newline that ended the comment is skipped by the loop, so one is put back to
            // keep the words on both sides apart.
            current += QLatin1Char('\n');
        } else if (c == QLatin1Char(';')) {
            if (!current.trimmed().isEmpty())
                statements << current.trimmed();
            current.clear();
        } else {
            current += c;
        }
    }
    // The last statement may lack its semicolon.
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}

bool ApplySchema(QSqlDatabase& db, QString* error)
{
    auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    if (!db.isOpen())
        return fail(QStringLiteral("Geen verbinding met de database"));
    const QString sql = SchemaSql();
    if (sql.isEmpty())
        return fail(QStringLiteral("Het databaseschema ontbreekt in het programma"));
    static const QRegularExpression tableName(QStringLiteral("CREATE TABLE (?:IF NOT EXISTS )?`?(\\w+)"),
                                              QRegularExpression::CaseInsensitiveOption);
    for (const QString& statement : SplitSqlStatements(sql)) {
        QSqlQuery q(db);
        if (!q.exec(statement)) {
            // Statements other than CREATE TABLE capture nothing and are reported without a table
            // name.
            const QString table = tableName.match(statement).captured(1);
            QString message = q.lastError().databaseText();
            if (message.isEmpty())
                message = q.lastError().text();
            return fail(table.isEmpty()
                            ? message
                            : QStringLiteral("Tabel %1 aanmaken mislukt: %2").arg(table, message));
        }
    }
    if (error)
        error->clear();
    return true;
}

} // namespace tavo
