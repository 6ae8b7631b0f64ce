/*
 * Drives a private MariaDB through the testdb-* scripts, with one temporary folder as the state
 * they all share. start() runs its script and then reads the address and account from the env file
 * in that folder. stop() and restart() only run their scripts on the same folder.
 * PrivateDbEnvironment copies those values into this process's variables, so it has to be built
 * after a successful start().
 */
#include "support/privatedb.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

namespace tavotest {

PrivateDbServer::~PrivateDbServer()
{
    if (m_started)
        run(QStringLiteral("testdb-stop"));
}

bool PrivateDbServer::installed()
{
    // findExecutable() given a list searches that list alone, so PATH is put in by hand. The sbin
    // folders follow because an ordinary user's PATH often lacks them.
    const QStringList paths = qEnvironmentVariable("PATH").split(':') +
                              QStringList{QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin")};
    return !QStandardPaths::findExecutable(QStringLiteral("mariadbd"), paths).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("mariadb-install-db"), paths).isEmpty();
}

bool PrivateDbServer::run(const QString& script)
{
    // The server's own temporary folder, whatever the sandboxes did to TMPDIR.
    const QString tmp = m_state.path() + QStringLiteral("/tmp");
    QDir().mkpath(tmp);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), tmp);
    QProcess p;
    p.setProcessEnvironment(env);
    // Error output joins standard output, so output() holds both in the order they were written.
    p.setProcessChannelMode(QProcess::MergedChannels);
    // The scripts folder of the source tree, named by the build.
    p.start(QStringLiteral(TAVO_SCRIPTS_DIR "/") + script, {m_state.path()});
    // The scripts bound their own waits (a server's start-up on a busy
    // machine takes a while); this only catches a script that hangs.
    const bool finished = p.waitForFinished(180000);
    m_output = QString::fromLocal8Bit(p.readAll());
    if (!finished)
        m_output += p.errorString();
    return finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool PrivateDbServer::start()
{
    if (!m_state.isValid())
        return false;
    // A start that fails half-way may leave a server running: it is stopped
    // with the object all the same.
    m_started = true;
    if (!run(QStringLiteral("testdb-start")))
        return false;
    QFile envFile(m_state.path() + QStringLiteral("/env"));
    if (!envFile.open(QIODevice::ReadOnly))
        return false;
    for (const QString& line : QString::fromUtf8(envFile.readAll()).split('\n')) {
        // Everything after the first '=' is taken, so a value may hold that sign itself: "export
        // TAVO_TEST_DB_PASSWORD=a=b" gives "a=b".
        const QString value = line.section('=', 1);
        if (line.startsWith(QLatin1String("export TAVO_TEST_DB_HOST=")))
            m_server.host = value;
        else if (line.startsWith(QLatin1String("export TAVO_TEST_DB_PORT=")))
            m_server.port = value.toInt();
        else if (line.startsWith(QLatin1String("export TAVO_TEST_DB_USER=")))
            m_server.user = value;
        else if (line.startsWith(QLatin1String("export TAVO_TEST_DB_PASSWORD=")))
            m_server.password = value;
        else if (line.startsWith(QLatin1String("export TAVO_TEST_DB_NAME=")))
            m_database = value;
    }
    return !m_server.host.isEmpty();
}

bool PrivateDbServer::stop()
{
    // m_started stays set, so the destructor runs the stop script again even after this.
    return run(QStringLiteral("testdb-stop"));
}

bool PrivateDbServer::restart()
{
    // The env file is not read again: server() and database() keep what start() found.
    return run(QStringLiteral("testdb-restart"));
}

PrivateDbEnvironment::PrivateDbEnvironment(const PrivateDbServer& server)
{
    const DbServer s = server.server();
    set("TAVO_TEST_DB_HOST", s.host);
    set("TAVO_TEST_DB_PORT", QString::number(s.port));
    set("TAVO_TEST_DB_USER", s.user);
    set("TAVO_TEST_DB_PASSWORD", s.password);
    set("TAVO_TEST_DB_NAME", server.database());
}

PrivateDbEnvironment::~PrivateDbEnvironment()
{
    for (const auto& [name, value] : m_saved) {
        if (value.isNull())
            qunsetenv(name.constData());
        else
            qputenv(name.constData(), value);
    }
}

void PrivateDbEnvironment::set(const char* name, const QString& value)
{
    // The old value must be saved before it is overwritten. A null array marks a variable that was
    // unset, which the destructor tells apart from one set to empty.
    m_saved.append({name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray()});
    qputenv(name, value.toUtf8());
}

} // namespace tavotest
