/*
 * Reads the addresses of the test servers from environment variables and gives each database test
 * an empty database of its own. SetUp opens an admin connection to the configured database,
 * creates a randomly named database through it, and opens a second connection to the new one. The
 * statement helpers work over that second connection. TearDown goes back in reverse order: the
 * test's connection goes first, then the admin connection drops the database. The stored
 * connection names tell TearDown how far SetUp got.
 */
#include "support/testservers.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>

namespace tavotest {

static QString env(const char* name)
{
    return qEnvironmentVariable(name);
}

bool DbServer::configured()
{
    return !env("TAVO_TEST_DB_HOST").isEmpty();
}

DbServer DbServer::fromEnvironment()
{
    DbServer s;
    s.host = env("TAVO_TEST_DB_HOST");
    s.port = env("TAVO_TEST_DB_PORT").toInt();
    s.user = env("TAVO_TEST_DB_USER");
    s.password = env("TAVO_TEST_DB_PASSWORD");
    s.name = env("TAVO_TEST_DB_NAME");
    return s;
}

bool FtpServer::configured()
{
    return !env("TAVO_TEST_FTP_HOST").isEmpty();
}

FtpServer FtpServer::fromEnvironment()
{
    FtpServer s;
    s.host = env("TAVO_TEST_FTP_HOST");
    s.port = env("TAVO_TEST_FTP_PORT").toInt();
    s.user = env("TAVO_TEST_FTP_USER");
    s.password = env("TAVO_TEST_FTP_PASSWORD");
    s.caFile = env("TAVO_TEST_CA_FILE");
    return s;
}

tavo::SqlConnectionParams DbServer::params(const QString& database) const
{
    tavo::SqlConnectionParams p;
    p.host = host;
    p.port = port;
    p.user = user;
    p.password = password;
    p.database = database;
    return p;
}

QSqlDatabase DbServer::open(const QString& connection, const QString& database) const
{
    QSqlDatabase db = QSqlDatabase::addDatabase("QMARIADB", connection);
    db.setHostName(host);
    db.setPort(port);
    db.setUserName(user);
    db.setPassword(password);
    db.setDatabaseName(database);
    db.setConnectOptions("MYSQL_OPT_CONNECT_TIMEOUT=5");
    db.open();
    return db;
}

void DatabaseTest::SetUp()
{
    TAVO_REQUIRE_DB();
    const DbServer s = DbServer::fromEnvironment();
    const quint32 r = QRandomGenerator::global()->generate();
    // The process id keeps test programs running side by side apart, the random part the tests
    // within one. Process 4711 with 0xab12 gives tavot_4711_0000ab12.
    m_database =
        QStringLiteral("tavot_%1_%2").arg(QCoreApplication::applicationPid()).arg(r, 8, 16, QChar('0'));
    m_adminConnection = "admin_" + m_database;
    QSqlDatabase admin = s.open(m_adminConnection, s.name);
    ASSERT_TRUE(admin.isOpen()) << "test database server " << s.host.toStdString() << ":" << s.port
                                << " does not answer: " << admin.lastError().text().toStdString();
    QSqlQuery q(admin);
    ASSERT_TRUE(
        q.exec("CREATE DATABASE `" + m_database + "` CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"))
        << q.lastError().text().toStdString();
    // Set only once the database exists. After an earlier failure or a skip it stays empty, and
    // TearDown leaves this connection alone.
    m_connection = m_database;
    QSqlDatabase db = s.open(m_connection, m_database);
    ASSERT_TRUE(db.isOpen()) << db.lastError().text().toStdString();
}

void DatabaseTest::TearDown()
{
    if (!m_connection.isEmpty()) {
        QSqlDatabase::database(m_connection).close();
        QSqlDatabase::removeDatabase(m_connection);
    }
    if (!m_adminConnection.isEmpty()) {
        {
            // The inner block ends this handle's life before removeDatabase, since Qt wants no
            // handle or query left on a connection being removed.
            QSqlDatabase admin = QSqlDatabase::database(m_adminConnection);
            if (admin.isOpen())
                QSqlQuery(admin).exec("DROP DATABASE IF EXISTS `" + m_database + "`");
            admin.close();
        }
        QSqlDatabase::removeDatabase(m_adminConnection);
    }
}

void DatabaseTest::exec(const QString& sql)
{
    QSqlQuery q(db());
    // A failed ASSERT leaves only this helper; the test's body runs on with the failure recorded.
    ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
}

QStringList DatabaseTest::firstColumn(const QString& sql)
{
    QStringList out;
    QSqlQuery q(db());
    EXPECT_TRUE(q.exec(sql));
    while (q.next())
        out << q.value(0).toString();
    return out;
}

QVariant DatabaseTest::storedValue(const QString& table, int id, const QString& column)
{
    QSqlQuery q(db());
    // Table and column names cannot be bound as parameters, so they go into the text; the id is
    // bound.
    q.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE id = ?").arg(column, table));
    q.addBindValue(id);
    EXPECT_TRUE(q.exec());
    EXPECT_TRUE(q.next());
    return q.value(0);
}

} // namespace tavotest
