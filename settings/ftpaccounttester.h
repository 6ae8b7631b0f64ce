#pragma once

// The FTP account as the settings dialog holds it while the user types, and
// the connection check the dialog asks for. The check lives with the FTP
// client, above the settings; the program that opens the dialog gives it one.

#include <QString>

namespace tavo {

struct FtpAccountFields
{
    QString site; // "host" or "host:port"
    QString user;
    QString password; // plain text, as typed
    bool tls = true;
    QString caFile; // "" : the system's trusted roots
};

class TFtpAccountTester
{
public:
    virtual ~TFtpAccountTester() = default;
    // Connects with the account and disconnects again. `answer` gets the
    // server's answer when it connected, else why it did not, in the user's
    // words. True when it connected.
    virtual bool Test(const FtpAccountFields& account, QString& answer) = 0;
};

} // namespace tavo
