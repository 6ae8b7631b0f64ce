#pragma once

// The statements a MariaDB ran, read from its general log: for tests that
// check how often the program asks the server for something. The log is a
// setting of the whole server, so it is only for a server of the test's own
// (PrivateDbServer): on the shared server it would hold every test's
// statements and slow them all.

#include "support/testservers.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <utility>

namespace tavotest {

class ServerStatementLog
{
public:
    ServerStatementLog(const DbServer& server, const QString& database)
        : m_server(server), m_database(database)
    {
    }
    ~ServerStatementLog() { run(QStringLiteral("SET GLOBAL general_log = 0")); }
    ServerStatementLog(const ServerStatementLog&) = delete;
    ServerStatementLog& operator=(const ServerStatementLog&) = delete;

    // Starts logging into the server's log table, empty; "" or the server's error.
    QString start()
    {
        for (const char* sql : {"SET GLOBAL log_output = 'TABLE'", "SET GLOBAL general_log = 1",
                                "TRUNCATE TABLE mysql.general_log"}) {
            const QString error = run(QString::fromLatin1(sql));
            if (!error.isEmpty())
                return error;
        }
        return QString();
    }
    // Forgets what was logged so far.
    void clear() { run(QStringLiteral("TRUNCATE TABLE mysql.general_log")); }
    // The statements run since start() or clear() whose text starts with
    // `start` (ignoring case), in their order, with the values of a prepared
    // statement's parameters in place.
    QStringList statements(const QString& start) const
    {
        QStringList found;
        for (const auto& entry : statementsBySession(start))
            found << entry.second;
        return found;
    }
    // The same, each with the server's number of the session (the link)
    // that ran it.
    QList<std::pair<qint64, QString>> statementsBySession(const QString& start) const
    {
        QList<std::pair<qint64, QString>> found;
        {
            QSqlDatabase db = m_server.open(QStringLiteral("statementlog"), m_database);
            QSqlQuery q(db);
            if (q.exec(
                    QStringLiteral("SELECT thread_id, argument FROM mysql.general_log WHERE command_type IN "
                                   "('Query', 'Execute') ORDER BY event_time"))) {
                while (q.next()) {
                    const QString statement = QString::fromUtf8(q.value(1).toByteArray());
                    if (statement.startsWith(start, Qt::CaseInsensitive))
                        found.append({q.value(0).toLongLong(), statement});
                }
            } else {
                found.append(
                    {-1, QStringLiteral("(the log could not be read: %1)").arg(q.lastError().text())});
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("statementlog"));
        return found;
    }

private:
    QString run(const QString& sql) const
    {
        QString error;
        {
            QSqlDatabase db = m_server.open(QStringLiteral("statementlog"), m_database);
            QSqlQuery q(db);
            if (!q.exec(sql))
                error = q.lastError().text();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("statementlog"));
        return error;
    }

    DbServer m_server;
    QString m_database;
};

} // namespace tavotest
