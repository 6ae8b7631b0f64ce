#pragma once

#include "support/testservers.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace tavotest {

// A MariaDB of one test's own (scripts/testdb-start), so the test can stop it
// and start it again on the same address; stopped when the object goes.
class PrivateDbServer
{
public:
    PrivateDbServer() = default;
    ~PrivateDbServer();
    PrivateDbServer(const PrivateDbServer&) = delete;
    PrivateDbServer& operator=(const PrivateDbServer&) = delete;

    // Whether mariadbd and mariadb-install-db are on this machine.
    static bool installed();

    // Each returns false with the script's output in output().
    bool start();
    bool stop();
    bool restart();

    // The server's address and account, and the database testdb-start made.
    DbServer server() const { return m_server; }
    QString database() const { return m_database; }
    QString output() const { return m_output; }

private:
    bool run(const QString& script);

    QTemporaryDir m_state;
    DbServer m_server;
    QString m_database;
    QString m_output;
    bool m_started = false;
};

// Points the TAVO_TEST_DB_* variables at a private server while it lives, so
// the database fixtures use that server; the values before come back after.
class PrivateDbEnvironment
{
public:
    explicit PrivateDbEnvironment(const PrivateDbServer& server);
    ~PrivateDbEnvironment();
    PrivateDbEnvironment(const PrivateDbEnvironment&) = delete;
    PrivateDbEnvironment& operator=(const PrivateDbEnvironment&) = delete;

private:
    void set(const char* name, const QString& value);
    QList<QPair<QByteArray, QByteArray>> m_saved; // name, value before (null: unset)
};

// A database fixture (one with databaseName()) on a MariaDB of the test's
// own, which the test may stop and start again; skipped where mariadbd is
// not installed.
template <class Fixture> class OnPrivateDbServer : public Fixture
{
protected:
    void SetUp() override
    {
        if (!PrivateDbServer::installed())
            GTEST_SKIP() << "mariadbd is not installed: no private test server";
        ASSERT_TRUE(server.start()) << server.output().toStdString();
        environment = std::make_unique<PrivateDbEnvironment>(server);
        Fixture::SetUp();
    }
    void TearDown() override
    {
        Fixture::TearDown();
        environment.reset();
    }
    // A value as the server holds it now, over a connection of its own (the
    // test's own link did not live through a restart).
    QString storedNow(const QString& sql)
    {
        QString value;
        {
            QSqlDatabase check = server.server().open("check", this->databaseName());
            QSqlQuery q(check);
            if (q.exec(sql) && q.next())
                value = q.value(0).toString();
        }
        QSqlDatabase::removeDatabase("check");
        return value;
    }

    PrivateDbServer server;
    std::unique_ptr<PrivateDbEnvironment> environment;
};

} // namespace tavotest
