#pragma once

// The test FTP server's account as the FTP client takes it (header-only: only
// the tests that link the FTP publisher include it).

#include "ftppublisher/ftpclient.h"
#include "support/testservers.h"

namespace tavotest {

inline tavo::FtpAccount TestFtpAccount(bool tls = true)
{
    const FtpServer server = FtpServer::fromEnvironment();
    tavo::FtpAccount account;
    account.host = server.host;
    account.port = server.port;
    account.user = server.user;
    account.password = server.password;
    account.useTls = tls;
    account.caFile = tls ? server.caFile : QString();
    return account;
}

} // namespace tavotest
