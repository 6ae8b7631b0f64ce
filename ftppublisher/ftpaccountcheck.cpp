/*
 * Tries out FTP settings as typed: the site text is split into host and port, a client of its own
 * logs in once, and the outcome becomes a Dutch message for the user.
 */
#include "ftppublisher/ftpaccountcheck.h"

#include "ftppublisher/ftpclient.h"

namespace tavo {

void SplitFtpHostPort(const QString& site, QString& host, int& port)
{
    host = site.trimmed();
    port = 21;
    const int colon = host.lastIndexOf(':');
    // Only a single colon marks a port: "example.org:2121" gives 2121, while "::1" stays whole
    // with port 21. A suffix such as ":0" or ":65536" stays in the host.
    if (colon > 0 && host.indexOf(':') == colon) {
        bool ok = false;
        const int p = host.mid(colon + 1).toInt(&ok);
        if (ok && p > 0 && p < 65536) {
            port = p;
            host = host.left(colon);
        }
    }
}

bool TFtpAccountCheck::Test(const FtpAccountFields& fields, QString& answer)
{
    FtpAccount account;
    SplitFtpHostPort(fields.site, account.host, account.port);
    account.user = fields.user;
    account.password = fields.password;
    account.useTls = fields.tls;
    account.caFile = fields.tls ? fields.caFile : QString();
    FtpClient ftp;
    ftp.SetAccount(account);
    // A failed login has already closed its session, so this path needs no Disconnect.
    if (!ftp.Connect()) {
        answer = QStringLiteral("Geen verbinding met %1:%2 als %3:\n%4")
                     .arg(account.host)
                     .arg(account.port)
                     .arg(account.user, ftp.LastError());
        return false;
    }
    // Built before Disconnect, which puts the current folder back to "/".
    answer = QStringLiteral("Verbonden met %1:%2 als %3, %4.\nMap na aanmelden: %5")
                 .arg(account.host)
                 .arg(account.port)
                 .arg(account.user,
                      account.useTls ? QStringLiteral("beveiligd (TLS), certificaat gecontroleerd")
                                     : QStringLiteral("onbeveiligd (zonder TLS)"),
                      ftp.CurrentDir());
    if (!ftp.LastReply().isEmpty())
        answer += QStringLiteral("\nAntwoord van de server: ") + ftp.LastReply();
    ftp.Disconnect();
    return true;
}

} // namespace tavo
