#pragma once

// A throwaway database with the suite's tables on the test MariaDB for one
// benchmark program: made at start, dropped at the end. Without a configured
// server, or when it does not answer, Error() says why and the database
// benchmarks skip with it.

#include "database/schema.h"
#include "support/testservers.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace tavotest {

class BenchDatabase
{
public:
    // `prefix` names the database and its Qt connections.
    explicit BenchDatabase(const QString& prefix) : m_connection(prefix), m_admin(prefix + "_admin")
    {
        if (!DbServer::configured()) {
            m_error = "TAVO_TEST_DB_HOST is not set: no test database (run scripts/test)";
            return;
        }
        const auto s = DbServer::fromEnvironment();
        m_database = QStringLiteral("%1_%2").arg(prefix).arg(QCoreApplication::applicationPid());
        QSqlDatabase admin = s.open(m_admin, s.name);
        if (!admin.isOpen()) {
            m_error = "test database does not answer: " + admin.lastError().text();
            return;
        }
        QSqlQuery a(admin);
        if (!a.exec("CREATE DATABASE `" + m_database + "` CHARACTER SET utf8mb4")) {
            m_error = a.lastError().text();
            return;
        }
        QSqlDatabase db = s.open(m_connection, m_database);
        QString error;
        if (!db.isOpen() || !tavo::ApplySchema(db, &error))
            m_error = db.isOpen() ? error : db.lastError().text();
    }

    ~BenchDatabase()
    {
        if (QSqlDatabase::contains(m_connection)) {
            QSqlDatabase::database(m_connection).close();
            QSqlDatabase::removeDatabase(m_connection);
        }
        if (QSqlDatabase::contains(m_admin)) {
            {
                QSqlDatabase admin = QSqlDatabase::database(m_admin);
                if (admin.isOpen() && !m_database.isEmpty())
                    QSqlQuery(admin).exec("DROP DATABASE IF EXISTS `" + m_database + "`");
                admin.close();
            }
            QSqlDatabase::removeDatabase(m_admin);
        }
    }
    BenchDatabase(const BenchDatabase&) = delete;
    BenchDatabase& operator=(const BenchDatabase&) = delete;

    QString Error() const { return m_error; }
    QSqlDatabase Db() const { return QSqlDatabase::database(m_connection); }
    QString ConnectionName() const { return m_connection; }
    QString DatabaseName() const { return m_database; }

private:
    QString m_connection;
    QString m_admin;
    QString m_database;
    QString m_error;
};

} // namespace tavotest
