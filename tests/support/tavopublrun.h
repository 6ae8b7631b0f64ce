#pragma once

// The background publishing program run as its own process, as the main
// program starts it, in a sandbox; its log file and the test server
// (header-only: only the tests that link the FTP publisher include it).

#include "ftppublisher/ftpclient.h"

#include "foundation/tcrypt.h"
#include "settings/tavouser.h"

#include "support/ftpaccount.h"
#include "support/sandbox.h"
#include "support/testservers.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace tavotest {

class TavopublTest : public tavotest::SandboxTest
{
protected:
    struct Result
    {
        bool ended = false;
        int exitCode = -1;
        QString errors;
    };

    static QString programFile() { return QCoreApplication::applicationDirPath() + "/../publisher/tavopubl"; }

    // Runs the program with the arguments in the sandbox and waits a bounded
    // time for it to end by itself.
    // Without a display the environment names none at all.
    // `answer` goes to the program's standard input, which is then closed:
    // a question nobody answers gets an end of input, never a wait.
    Result run(const QStringList& arguments, bool withDisplay = true, const QByteArray& answer = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("XDG_RUNTIME_DIR");
        if (withDisplay) {
            env.insert("QT_QPA_PLATFORM", "offscreen");
        } else {
            for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
                env.remove(name);
        }
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(programFile(), arguments);
        Result result;
        if (!process.waitForStarted(10000)) {
            ADD_FAILURE() << "tavopubl did not start: " << process.errorString().toStdString();
            return result;
        }
        if (!answer.isEmpty())
            process.write(answer);
        process.closeWriteChannel();
        result.ended = process.waitForFinished(60000);
        if (!result.ended) {
            process.kill();
            process.waitForFinished(5000);
        }
        result.exitCode = process.exitCode();
        result.errors = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

    QStringList logLines(const QString& publFolder) const
    {
        QFile file(publFolder + "/publlog.txt");
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QString text = QString::fromUtf8(file.readAll());
        text.replace("\r\n", "\n");
        QStringList lines = text.split('\n');
        while (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

    // Every line after the first carries the clock's minutes, seconds and
    // milliseconds.
    static void expectStamped(const QStringList& lines)
    {
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.first(), "Log Dezidivodoreda");
        static const QRegularExpression stamp("^[0-5]\\d:[0-5]\\d,\\d{3} ");
        for (qsizetype i = 1; i < lines.size(); ++i)
            EXPECT_TRUE(stamp.match(lines[i]).hasMatch()) << lines[i].toStdString();
    }

    static bool containsLine(const QStringList& lines, const QString& text)
    {
        for (const QString& line : lines)
            if (line.endsWith(' ' + text))
                return true;
        return false;
    }

    // The server folders of the project below `base`, and the account in the
    // user's settings as the main program keeps it; false when the server
    // cannot be prepared.
    bool prepareServer(tavo::FtpClient& ftp, const QString& base, const QString& project)
    {
        const auto server = tavotest::FtpServer::fromEnvironment();
        ftp.SetAccount(tavotest::TestFtpAccount());
        if (!ftp.Connect()) {
            ADD_FAILURE() << ftp.LastError().toStdString();
            return false;
        }
        for (const QString& dir : {base, base + "/httpdocs", project, project + "/docs", project + "/home"}) {
            if (!ftp.MakeDir(dir)) {
                ADD_FAILURE() << dir.toStdString();
                return false;
            }
        }
        ftp.Disconnect();
        writeSettings(server.host, server.port, server.password, server.caFile, base + "/httpdocs/");
        return true;
    }

    // The user's FTP account (TLS on) and the office's FTP root, as the
    // main program keeps them.
    void writeSettings(const QString& host, int port, const QString& plainPassword, const QString& caFile,
                       const QString& ftpRoot)
    {
        const auto server = tavotest::FtpServer::fromEnvironment();
        const QString password = tavo::TCrypt::encrypt(plainPassword, QString(), tavo::kUserPasswordEncoding);
        writeUserIni(QStringLiteral("[User]\r\nMyname=Test\r\n[FTP]\r\nFtpsite=%1:%2\r\nFtpUser=%3\r\n"
                                    "FTPpassword=%4\r\nFtpDir=/\r\nFtpTls=1\r\nFtpCaFile=%5\r\n")
                         .arg(host)
                         .arg(port)
                         .arg(server.user, password, caFile)
                         .toUtf8());
        sandbox.writeFile("Tavodrive/Appdata/netwtavo.ini",
                          QStringLiteral("[Location]\r\nFTProot=%1\r\nProjectIndexPath=K:\\Index\\\r\n")
                              .arg(ftpRoot)
                              .toUtf8());
        sandbox.writeFile("Tavodrive/Index/readme.txt", "");
    }

    void writeUserIni(const QByteArray& content)
    {
        sandbox.writeFile("roaming/Velkaro/tavo/tavo.ini", content);
        sandbox.writeFile("Tavodrive/Appdata/Users/testuser/tavo/tavo.ini", content);
    }
};

} // namespace tavotest
