#pragma once

#include "support/testservers.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QTemporaryDir>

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

} // namespace tavotest
