#pragma once

#include "support/qtprinters.h"

#include "platform/sqlconnection.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>

namespace tavotest {

// Addresses of the real test servers that scripts/test starts. A test skips
// only when its variables are unset; when they are set and the server does not
// answer, the test fails.
struct DbServer
{
    QString host, user, password, name;
    int port = 0;
    static bool configured();
    static DbServer fromEnvironment();
    // Adds the QMARIADB connection `connection` to `database` on this server
    // and opens it (a silent server gives up after five seconds); the caller
    // checks isOpen().
    QSqlDatabase open(const QString& connection, const QString& database) const;
    // The parameters of a connection to `database` on this server.
    tavo::SqlConnectionParams params(const QString& database) const;
};

struct FtpServer
{
    QString host, user, password, caFile;
    int port = 0;
    static bool configured();
    static FtpServer fromEnvironment();
};

#define TAVO_REQUIRE_DB()                                                                                    \
    do {                                                                                                     \
        if (!::tavotest::DbServer::configured())                                                             \
            GTEST_SKIP() << "TAVO_TEST_DB_HOST is not set: no test database (run scripts/test)";             \
    } while (0)

#define TAVO_REQUIRE_FTP()                                                                                   \
    do {                                                                                                     \
        if (!::tavotest::FtpServer::configured())                                                            \
            GTEST_SKIP() << "TAVO_TEST_FTP_HOST is not set: no test FTP server (run scripts/test)";          \
    } while (0)

// A fresh, empty database on the test server for one test, dropped afterwards.
// db() is an open QMARIADB connection to it; connectionName() its Qt name.
class DatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    QSqlDatabase db() const { return QSqlDatabase::database(m_connection); }
    QString connectionName() const { return m_connection; }
    QString databaseName() const { return m_database; }
    // Runs a statement and fails the test with the server's message on error.
    void exec(const QString& sql);
    // The first column of every row a query gives, as text.
    QStringList firstColumn(const QString& sql);
    // One column of the row with this id, as the server has it now.
    QVariant storedValue(const QString& table, int id, const QString& column);

private:
    QString m_connection;
    QString m_database;
    QString m_adminConnection;
};

} // namespace tavotest
