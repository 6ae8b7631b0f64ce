#pragma once

// "Verbinding testen" of the settings dialog: one connection with the FTP
// account as typed, the server's answer or the reason it failed, and the
// session closed again.

#include "settings/ftpaccounttester.h"

#include <QString>

namespace tavo {

// "host:port" in a site setting gives a port other than 21.
void SplitFtpHostPort(const QString& site, QString& host, int& port);

class TFtpAccountCheck : public TFtpAccountTester
{
public:
    bool Test(const FtpAccountFields& account, QString& answer) override;
};

} // namespace tavo
