#pragma once

// The drawing register's world for tests through its real start-up chain: a
// sandboxed Tavodrive whose network settings name the test database, the
// demo drawings and three projects of the office.

#include "lodratest.h"

#include "database/demodrawings.h"
#include "foundation/tcrypt.h"
#include "platform/userinteraction.h"

#include <QTemporaryDir>

namespace tavotest {

class TavoversieTest : public LodraTest
{
protected:
    void SetUp() override
    {
        LodraTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const DbServer s = DbServer::fromEnvironment();
        QByteArray ini = "[MySQL]\r\nServer=" + s.host.toUtf8() + "\r\nPort=" + QByteArray::number(s.port) +
                         "\r\nDataBase=" + databaseName().toUtf8() + "\r\nUser=" + s.user.toUtf8() +
                         "\r\nlink=" + tavo::TCrypt::encrypt(s.password, {}, "0001").toUtf8() + "\r\n";
        sandbox.writeFile("Tavodrive/Appdata/netwtavo.ini", ini);
        QSqlDatabase d = db();
        QString error;
        ASSERT_TRUE(tavo::AddDemoDrawings(d, &error)) << error.toStdString();
        exec("INSERT INTO projstat (prnr, promschr, s) VALUES ('1001', 'Woonhuis De Linde', 'A'), "
             "('1002', 'Kantoor Havenstraat', 'A'), ('1003', 'Nog niet in de tekeningen', '')");
    }

    Sandbox sandbox;
    QTemporaryDir instances;
    tavo::ScriptedUserInteraction answers;
};

} // namespace tavotest
