#pragma once

// An FTP server of a test's own (scripts/testftp-start in a folder of its
// own), for a test that cuts the server off or runs it in another way than
// the shared one; stopped when the object goes. `environment` is added to the
// server's environment (for example OPENSSL_CONF for its TLS library).

#include "support/testservers.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace tavotest {

class OwnFtpServer
{
public:
    OwnFtpServer(const QString& sourceDir, const QProcessEnvironment& environment = {})
        : m_scripts(sourceDir + "/scripts/")
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(environment);
        QProcess start;
        start.setProcessEnvironment(env);
        start.start("bash", {m_scripts + "testftp-start", m_state.path()});
        m_started = start.waitForFinished(60000) && start.exitStatus() == QProcess::NormalExit &&
                    start.exitCode() == 0;
        QFile envFile(m_state.path() + "/env");
        if (!m_started || !envFile.open(QIODevice::ReadOnly))
            return;
        for (const QString& line : QString::fromUtf8(envFile.readAll()).split('\n')) {
            const QString value = line.section('=', 1);
            if (line.contains("FTP_HOST="))
                m_server.host = value;
            else if (line.contains("FTP_PORT="))
                m_server.port = value.toInt();
            else if (line.contains("FTP_USER="))
                m_server.user = value;
            else if (line.contains("FTP_PASSWORD="))
                m_server.password = value;
            else if (line.contains("CA_FILE="))
                m_server.caFile = value;
        }
    }
    ~OwnFtpServer()
    {
        if (m_started)
            QProcess::execute("bash", {m_scripts + "testftp-stop", m_state.path()});
    }
    OwnFtpServer(const OwnFtpServer&) = delete;
    OwnFtpServer& operator=(const OwnFtpServer&) = delete;

    bool Started() const { return m_started && m_server.port > 0; }
    const FtpServer& Server() const { return m_server; }
    // Drops every connection and starts the server again (testftp-restart).
    void Restart() const { QProcess::execute("bash", {m_scripts + "testftp-restart", m_state.path()}); }
    // The server's process id as it stands now.
    QByteArray Pid() const
    {
        QFile f(m_state.path() + "/ftp.pid");
        return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray();
    }

private:
    QString m_scripts;
    QTemporaryDir m_state;
    FtpServer m_server;
    bool m_started = false;
};

} // namespace tavotest
