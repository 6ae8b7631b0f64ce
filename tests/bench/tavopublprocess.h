#pragma once

// `tavopubl` run as its own process by a benchmark, against the test FTPS
// server, beside `lftp` to the same server. A sandbox gets a user with the
// server's account and an office whose web root is a folder of this run on
// the server. The shell's "open" of the project's web page at the end of a
// run is pointed at a no-op (an `xdg-open` of the sandbox's own, first on
// the program's PATH), so no browser starts.

#include "foundation/tcrypt.h"
#include "settings/tavouser.h"
#include "support/ftpaccount.h"
#include "support/sandbox.h"
#include "support/testservers.h"

#include "ftppublisher/ftpclient.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>

#include <algorithm>
#include <string_view>
#include <vector>

namespace tavotest {

class TavopublProcess
{
public:
    // The sandbox gets the settings; `prefix` names this run's folder on the
    // server ("/prefix1a2b3c4d").
    TavopublProcess(Sandbox& sandbox, const QString& prefix)
        : m_base(QStringLiteral("/%1%2").arg(prefix).arg(QRandomGenerator::global()->generate(), 8, 16,
                                                         QChar('0')))
    {
        using namespace tavo;
        const auto server = FtpServer::fromEnvironment();
        const QString password = TCrypt::encrypt(server.password, QString(), kUserPasswordEncoding);
        const QByteArray user =
            QStringLiteral("[User]\r\nMyname=Test\r\n[FTP]\r\nFtpsite=%1:%2\r\nFtpUser=%3\r\n"
                           "FTPpassword=%4\r\nFtpDir=/\r\nFtpTls=1\r\nFtpCaFile=%5\r\n")
                .arg(server.host)
                .arg(server.port)
                .arg(server.user, password, server.caFile)
                .toUtf8();
        sandbox.writeFile("roaming/Velkaro/tavo/tavo.ini", user);
        sandbox.writeFile("Tavodrive/Appdata/Users/testuser/tavo/tavo.ini", user);
        sandbox.writeFile(
            "Tavodrive/Appdata/netwtavo.ini",
            QStringLiteral("[Location]\r\nFTProot=%1/httpdocs/\r\nProjectIndexPath=K:\\Index\\\r\n")
                .arg(m_base)
                .toUtf8());
        sandbox.writeFile("Tavodrive/Index/readme.txt", "");
        const QString noOp = sandbox.writeFile("bin/xdg-open", "#!/bin/sh\nexit 0\n");
        QFile::setPermissions(noOp, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_noOpPath = QFileInfo(noOp).path();
    }

    // This run's folder on the server.
    QString Base() const { return m_base; }
    // The server folder of a project.
    QString ProjectFolder(const QString& prnr) const { return m_base + "/httpdocs/" + prnr; }

    // Makes the run's folders on the server: the project folders with their
    // "docs" and "home", and `extra` (below the run's folder). "" or why not.
    QString MakeServerFolders(const QStringList& projects, const QStringList& extra = {}) const
    {
        tavo::FtpClient ftp;
        ftp.SetAccount(TestFtpAccount());
        if (!ftp.Connect())
            return ftp.LastError();
        QStringList dirs{m_base, m_base + "/httpdocs"};
        for (const QString& prnr : projects)
            dirs << ProjectFolder(prnr) << ProjectFolder(prnr) + "/docs" << ProjectFolder(prnr) + "/home";
        for (const QString& dir : extra)
            dirs << m_base + '/' + dir;
        for (const QString& dir : dirs)
            ftp.MakeDir(dir);
        ftp.Disconnect();
        return {};
    }

    // Runs tavopubl on a project; "" or why it failed.
    QString Publish(const QString& prnr) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("XDG_RUNTIME_DIR");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("PATH", m_noOpPath + ':' + env.value("PATH"));
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(QCoreApplication::applicationDirPath() + "/../publisher/tavopubl", {prnr});
        if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0)
            return QStringLiteral("tavopubl failed (%1): %2")
                .arg(process.exitCode())
                .arg(QString::fromUtf8(process.readAllStandardError().right(400)));
        return {};
    }

    // `lftp -c` with these commands after the login to the test server over
    // FTPS (both connections protected, the server's certificate checked);
    // "" or why it failed.
    static QString Lftp(const QString& commands)
    {
        const auto server = FtpServer::fromEnvironment();
        const QString script =
            QStringLiteral("set ssl:ca-file \"%1\"; set ftp:ssl-force true; set ftp:ssl-protect-data true; "
                           "set net:max-retries 1; open -u \"%2\",\"%3\" -p %4 %5; %6; bye")
                .arg(server.caFile, server.user, server.password)
                .arg(server.port)
                .arg(server.host, commands);
        QProcess lftp;
        lftp.setProcessChannelMode(QProcess::MergedChannels);
        lftp.start(QStringLiteral("lftp"), {QStringLiteral("-c"), script});
        if (!lftp.waitForFinished(600000) || lftp.exitStatus() != QProcess::NormalExit ||
            lftp.exitCode() != 0)
            return QStringLiteral("lftp failed: ") + QString::fromUtf8(lftp.readAll().right(400));
        return {};
    }

private:
    QString m_base;
    QString m_noOpPath;
};

// The program's arguments with the runs of its benchmarks interleaved (a
// run of tavopubl, one of lftp, ...) unless the command line says
// otherwise: on a shared machine the load drifts, and runs taken one after
// the other would give the drift to one side only. The strings live as long
// as the program.
inline std::vector<char*> InterleavedRunArguments(int argc, char** argv)
{
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> arguments(argv, argv + argc);
    const bool told = std::any_of(arguments.begin(), arguments.end(), [](const char* a) {
        return std::string_view(a).starts_with("--benchmark_enable_random_interleaving");
    });
    if (!told)
        arguments.insert(arguments.begin() + 1, interleave);
    arguments.push_back(nullptr);
    return arguments;
}

// The whole content of a file ("" when it cannot be read).
inline QByteArray FileContent(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes a file whole; false when it cannot.
inline bool PutFileContent(const QString& path, const QByteArray& content)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

} // namespace tavotest
