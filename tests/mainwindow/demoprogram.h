#pragma once

// The program as scripts/run gives it to a newcomer: the demo registers of
// tavo-dbsetup on the test database, the demo files of scripts/run on a
// sandboxed Tavodrive, a user whose last stream is "Ingekomen" of project
// 1001; tests start `tavo` on it through its real start-up chain.

#include "mainwindow/formpindex_ui.h"
#include "mainwindow/networksettings.h"
#include "mainwindow/programstate.h"
#include "mainwindow/startup_ui.h"
#include "platform/hooks.h"
#include "platform/userinteraction.h"
#include "support/demoregisters.h"
#include "support/sandbox.h"
#include "support/screenshot.h"
#include "support/testservers.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace tavotest {

using tavo::ResetHooks;
using tavo::ScopedUserInteraction;
using tavo::ScriptedUserInteraction;

inline QString sourceDir()
{
    return QStringLiteral(TAVO_SOURCE_DIR);
}

class DemoProgramTest : public tavotest::DatabaseTest
{
protected:
    DemoProgramTest() : m_scope(&ui) {}

    void SetUp() override
    {
        TAVO_REQUIRE_DB();
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        tavotest::ResetProgramState();
        const tavotest::DbServer s = tavotest::DbServer::fromEnvironment();

        // The demo registers, made by the program scripts/run uses.
        tavotest::MakeDemoRegisters(databaseName());
        if (HasFatalFailure())
            return;

        sandbox.writeFile("Tavodrive/Appdata/netwtavo.ini",
                          tavotest::NetworkSettingsIni(QString::number(s.port), databaseName()));
        sandbox.writeFile("Tavodrive/Appdata/Users/testuser/TAVO/tavo.ini",
                          "[User]\r\nUsername=testuser\r\nMyname=Demo Gebruiker\r\nMyinitials=PK\r\n"
                          "Userlevel=8\r\n[Activity]\r\nMyLastProject=1001 Woonhuis De Linde\r\n"
                          "MyLastTabStr=Ingekomen\r\nMyProjectsSet=*\r\n");
        sandbox.writeFile("programdata/Velkaro/tavo/tavo.ini",
                          "[Company]\r\nCompanyName=Demobureau Tavo\r\n");
        for (const char* p : {"1001 Woonhuis De Linde", "1002 Kantoor Havenstraat"})
            for (const char* root : {"Index", "Tekst", "Ingekomen", "Werk", "Publ", "Historie", "Scans"})
                ASSERT_TRUE(QDir().mkpath(sandbox.tavodrive() + "/" + root + "/" + p));
        sandbox.writeFile("Tavodrive/Templates/folders.txt",
                          "K:\\Werk\\%1\\Bestek\r\nK:\\Werk\\%1\\Foto's\r\n");
        // The demo files exactly as scripts/run writes them.
        writeDemoFilesOfRunScript();
        writeProgramDataTextFilesOfRunScript();
    }

    void TearDown() override
    {
        ResetHooks();
        DatabaseTest::TearDown();
    }

    // The `doc <root> "<project>" <number> "<text>"` lines of scripts/run.
    void writeDemoFilesOfRunScript()
    {
        QFile script(sourceDir() + "/scripts/run");
        ASSERT_TRUE(script.open(QIODevice::ReadOnly));
        static const QRegularExpression line(R"re(^doc (\w+) "([^"]+)" (\w+) ")re");
        int files = 0;
        for (const QString& text : QString::fromUtf8(script.readAll()).split('\n')) {
            const QRegularExpressionMatch m = line.match(text);
            if (!m.hasMatch())
                continue;
            const QString project = m.captured(2);
            sandbox.writeFile(QStringLiteral("Tavodrive/%1/%2/%3%4.txt")
                                  .arg(m.captured(1), project, project.section(' ', 0, 0), m.captured(3)),
                              "demo\n");
            ++files;
        }
        ASSERT_GT(files, 0) << "scripts/run puts no demo documents on the Tavodrive";
    }

    // The print templates exactly as scripts/run writes them: its `fr3`
    // function and the lines that call it, run on the sandbox's Tavodrive.
    void writeDemoPrintTemplatesOfRunScript()
    {
        QFile script(sourceDir() + "/scripts/run");
        ASSERT_TRUE(script.open(QIODevice::ReadOnly));
        QString part = "put() { mkdir -p \"$(dirname \"$1\")\"; cat >\"$1\"; }\n";
        bool inFunction = false;
        int calls = 0;
        for (const QString& text : QString::fromUtf8(script.readAll()).split('\n')) {
            if (text.startsWith("fr3() {"))
                inFunction = true;
            if (inFunction || text.startsWith("fr3 \"$drive/")) {
                part += text + '\n';
                calls += text.startsWith("fr3 ") ? 1 : 0;
            }
            if (inFunction && text == "}")
                inFunction = false;
        }
        ASSERT_GT(calls, 0) << "scripts/run writes no print templates";
        QProcess bash;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("drive", sandbox.tavodrive());
        bash.setProcessEnvironment(env);
        bash.start("bash", {"-euo", "pipefail", "-c", part});
        ASSERT_TRUE(bash.waitForFinished(30000));
        ASSERT_EQ(bash.exitCode(), 0) << bash.readAllStandardError().toStdString();
    }

    // The demo user's settings file exactly as scripts/run writes it, for
    // `user`, as that user's file on the sandbox's Tavodrive.
    void writeDemoUserIniOfRunScript(const QString& user)
    {
        QFile script(sourceDir() + "/scripts/run");
        ASSERT_TRUE(script.open(QIODevice::ReadOnly));
        static const QRegularExpression start(R"re(^crlf <<INI \| put "\$userdir/(\w+)/tavo\.ini"$)re");
        QString part, folder;
        bool inside = false;
        for (const QString& text : QString::fromUtf8(script.readAll()).split('\n')) {
            if (inside && text == "INI")
                break;
            if (inside)
                part += text + '\n';
            if (const QRegularExpressionMatch m = start.match(text); m.hasMatch()) {
                inside = true;
                folder = m.captured(1);
            }
        }
        ASSERT_FALSE(part.isEmpty()) << "scripts/run writes no user settings";
        QProcess bash;
        bash.start("bash", {"-c", "user=\"$1\"; cat <<INI\n" + part + "INI\n", "demo", user});
        ASSERT_TRUE(bash.waitForFinished(30000));
        ASSERT_EQ(bash.exitCode(), 0) << bash.readAllStandardError().toStdString();
        const QString ini = QString::fromUtf8(bash.readAllStandardOutput()).replace("\n", "\r\n");
        sandbox.writeFile(QStringLiteral("Tavodrive/Appdata/Users/%1/%2/tavo.ini").arg(user, folder),
                          ini.toUtf8());
    }

    // The office's files that scripts/run writes as they stand in it
    // (`crlf <<'END' | put "$state/ProgramData/Velkaro/tavo/<name>"`,
    // `... put "$drive/Templates/<name>"` and `... put "$userdir/tavo/<name>"`):
    // the text files of the all-users folder, the report files of the
    // templates folder and the text files of the user's folder.
    void writeProgramDataTextFilesOfRunScript()
    {
        QFile script(sourceDir() + "/scripts/run");
        ASSERT_TRUE(script.open(QIODevice::ReadOnly));
        static const QRegularExpression start(
            R"re(^crlf <<'(\w+)' \| put "\$(state/ProgramData/Velkaro/tavo|drive/Templates|userdir/tavo)/([^"/]+)"$)re");
        QString file, end;
        QByteArray content;
        for (const QString& text : QString::fromUtf8(script.readAll()).split('\n')) {
            if (file.isEmpty()) {
                const QRegularExpressionMatch m = start.match(text);
                if (m.hasMatch()) {
                    end = m.captured(1);
                    const QString folder = m.captured(2);
                    file = (folder.startsWith("drive") ? QStringLiteral("Tavodrive/Templates/")
                            : folder.startsWith("userdir")
                                ? QStringLiteral("Tavodrive/Appdata/Users/%1/TAVO/").arg(sandbox.userName())
                                : QStringLiteral("programdata/Velkaro/tavo/")) +
                           m.captured(3);
                }
            } else if (text == end) {
                // As `put` does: a file there already stays.
                if (!QFileInfo::exists(sandbox.root() + "/" + file))
                    sandbox.writeFile(file, content);
                file.clear();
                content.clear();
            } else {
                content += text.toUtf8() + "\r\n";
            }
        }
    }

    tavotest::Sandbox sandbox;
    ScriptedUserInteraction ui;

private:
    ScopedUserInteraction m_scope;
};

inline tavo::TFormPIndex* startProgram(tavo::TTavoStartup& startup)
{
    EXPECT_EQ(startup.Run(), tavo::TStartupOutcome::MessageLoop);
    auto* form = qobject_cast<tavo::TFormPIndex*>(startup.MainWindow());
    if (!form)
        return nullptr;
    form->show();
    form->resize(1280, 800);
    QApplication::setActiveWindow(form);
    QApplication::processEvents();
    return form;
}

} // namespace tavotest
