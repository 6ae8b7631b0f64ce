#pragma once

// The contact panel's desktop in a test: the mails, files and addresses the
// panel hands over are written down; no program is started.

#include "communication/contactpanel_ui.h"
#include "communication/mail.h"

#include <QList>
#include <QStringList>

namespace tavotest {

class RecordingContactDesktop : public tavo::ContactDesktop
{
public:
    bool SendMail(const tavo::TMailRequest& mail, QString*) override
    {
        mails << mail;
        return true;
    }
    void OpenFile(const QString& file) override { files << file; }
    bool OpenAddress(const QString& address) override
    {
        addresses << address;
        return true;
    }

    QList<tavo::TMailRequest> mails;
    QStringList files;
    QStringList addresses;
};

} // namespace tavotest
