#pragma once

// The settings file of tavoureninput as scripts/run writes it ([MySQL] with
// the password in the program's own encryption), pointing at `server`.

#include "foundation/tcrypt.h"
#include "support/sandbox.h"
#include "support/testservers.h"

namespace tavotest {

inline void WriteHoursSettings(const Sandbox& sandbox, const DbServer& s, const QString& database)
{
    sandbox.writeFile(
        "Tavodrive/Apps/tavoureninput.ini",
        QStringLiteral("[MySQL]\r\nServer=%1\r\nPort=%2\r\nDatabase=%3\r\nUser=%4\r\nLink=%5\r\n")
            .arg(s.host)
            .arg(s.port)
            .arg(database, s.user, tavo::TCrypt::encrypt(s.password, {}, "0001"))
            .toUtf8());
}

} // namespace tavotest
