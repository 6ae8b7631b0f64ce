#pragma once

// The demo registers that scripts/run gives a newcomer, made on a test
// database by the program scripts/run uses for them (tavo-dbsetup --demo).

#include "support/sandbox.h"
#include "support/testservers.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <gtest/gtest.h>

namespace tavotest {

inline QString dbsetupProgram()
{
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("../mainwindow/tavo-dbsetup");
}

// Fills `database` on the test server; a failure is the test's.
inline void MakeDemoRegisters(const QString& database)
{
    const DbServer s = DbServer::fromEnvironment();
    QProcess dbsetup;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TAVO_DBSETUP_PASSWORD", s.password);
    dbsetup.setProcessEnvironment(env);
    dbsetup.start(dbsetupProgram(), {"--host", s.host, "--port", QString::number(s.port), "--database",
                                     database, "--user", s.user, "--demo"});
    ASSERT_TRUE(dbsetup.waitForFinished(60000));
    ASSERT_EQ(dbsetup.exitCode(), 0) << dbsetup.readAllStandardError().toStdString();
}

// A database test on the demo registers, with the demo user's sandbox.
class DemoRegistersTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        MakeDemoRegisters(databaseName());
    }
    QString one(const QString& sql) { return firstColumn(sql).value(0, QStringLiteral("<none>")); }

    Sandbox sandbox;
};

} // namespace tavotest
