#pragma once

#include "foundation/tcrypt.h"
#include "support/testservers.h"

#include <QByteArray>
#include <QString>

namespace tavotest {

// The network settings file (netwtavo.ini) of a test Tavodrive: the test
// database server at `port` with `database`, and the usual roots on K:.
inline QByteArray NetworkSettingsIni(const QString& port, const QString& database)
{
    const DbServer s = DbServer::fromEnvironment();
    QByteArray ini =
        "[Company]\r\nprnrwidth=4\r\nnumberwidth=6\r\n[Database]\r\nDriver=MARIADB\r\n[MARIADB]\r\n";
    ini += "Server=" + s.host.toUtf8() + "\r\nPort=" + port.toUtf8() + "\r\nDatabase=" + database.toUtf8() +
           "\r\nUser=" + s.user.toUtf8() +
           "\r\nLink=" + tavo::TCrypt::encrypt(s.password, {}, "0001").toUtf8() + "\r\n";
    ini += "[Location]\r\nProjectIndexPath=K:\\Index\r\nSearchroot=K:\\Tekst\r\n"
           "Ingekomenroot=K:\\Ingekomen\r\nWerkroot=K:\\Werk\r\nPublroot=K:\\Publ\r\n"
           "Scansroot=K:\\Scans\r\nTemplates=K:\\Templates\r\nAppsroot=K:\\Apps\r\n"
           "TempHtmlLocation=K:\\Temp\r\nHttpWWWRoot=http://localhost/tavo\r\n"
           "FTProot=/httpdocs/\r\nMyCompanyWebDocsLocation=K:\\Publ\r\n";
    return ini;
}

// The same as scripts/run writes it for every program of the suite: also the
// history root and the drawing register's own section ([MySQL]).
inline QByteArray NetworkSettingsIniOfAllPrograms(const QString& port, const QString& database)
{
    const DbServer s = DbServer::fromEnvironment();
    return NetworkSettingsIni(port, database) +
           "Historieroot=K:\\Historie\r\n[MySQL]\r\nServer=" + s.host.toUtf8() + "\r\nPort=" + port.toUtf8() +
           "\r\nDataBase=" + database.toUtf8() + "\r\nUser=" + s.user.toUtf8() +
           "\r\nlink=" + tavo::TCrypt::encrypt(s.password, {}, "0001").toUtf8() + "\r\n";
}

} // namespace tavotest
