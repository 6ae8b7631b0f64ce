#pragma once

// The demo program with its publisher on the test FTPS server: an FTP root
// of the test's own on the shared server, the project's folders made there,
// publishing at once; the test takes its folders off again.

#include "mainwindow/demoprogram.h"

#include "foundation/tcrypt.h"
#include "ftppublisher/formtavoftp_ui.h"
#include "settings/globals.h"
#include "settings/tavouser.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QRandomGenerator>

namespace tavotest {

class FtpDemoProgramTest : public DemoProgramTest
{
protected:
    void SetUp() override
    {
        TAVO_REQUIRE_FTP();
        DemoProgramTest::SetUp();
        base = QStringLiteral("/t%1").arg(QRandomGenerator::global()->generate(), 8, 16, QChar('0'));
    }

    // Starts the program; its publisher on the server's account with the
    // FTP root `base`, holding base/1001/docs, closing when ready.
    tavo::TFormPIndex* openOnServer(tavo::TTavoStartup& startup,
                                    FtpServer server = FtpServer::fromEnvironment())
    {
        using namespace tavo;
        TFormPIndex* form = startProgram(startup);
        if (!form)
            return nullptr;
        ftp = startup.AuxiliaryForm<TFormTavoFTP>();
        if (!ftp)
            return nullptr;
        ProgramSettings().ThisSystem.Edit()->FtpRoot = base + "/";
        ftp->FtpCaFile = server.caFile;
        ProgramSettings().ThisUser.Edit()->MyFtpPassword =
            TCrypt::encrypt(server.password, QString(), kUserPasswordEncoding);
        ftp->SetFtpSettings(QStringLiteral("%1:%2").arg(server.host).arg(server.port), server.user,
                            TCrypt::encrypt(server.password, QString(), kUserPasswordEncoding), "/");
        EXPECT_TRUE(ftp->Tryconnect())
            << ftp->IdFTP1.LastError().toStdString() << " | " << ftp->Memo1->toPlainText().toStdString();
        for (const QString& dir : {base, base + "/1001", base + "/1001/docs"})
            EXPECT_TRUE(ftp->IdFTP1.MakeDir(dir)) << dir.toStdString();
        ftp->CheckBoxCloseWhenReady->setChecked(true);
        return form;
    }

    // Takes this test's folders off the shared server; the publisher
    // window goes with the program, so each test calls it before the end.
    void cleanServer()
    {
        if (ftp && (ftp->IdFTP1.Connected() || ftp->IdFTP1.Connect()))
            removeTree(base);
        ftp = nullptr;
    }

    void removeTree(const QString& dir)
    {
        QList<tavo::FtpEntry> entries;
        if (!ftp->IdFTP1.List(dir, entries))
            return;
        for (const tavo::FtpEntry& e : entries) {
            if (e.isDir)
                removeTree(dir + '/' + e.name);
            else
                ftp->IdFTP1.DeleteFile(dir + '/' + e.name);
        }
        ftp->IdFTP1.RemoveDir(dir);
    }

    QString base;
    tavo::TFormTavoFTP* ftp = nullptr;
};

} // namespace tavotest
