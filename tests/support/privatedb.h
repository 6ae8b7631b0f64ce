#pragma once

#include "support/testservers.h"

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

} // namespace tavotest
