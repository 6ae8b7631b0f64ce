// The settings dialog's FTP account beside site, user and password: the TLS
// switch, the CA file with its chooser and "Verbinding testen" against the
// test FTP server, with the fields as typed.

#include "ftppublisher/ftpaccountcheck.h"

#include "settings/ftpconnectionfields_ui.h"
#include "settings/pagesdlg_ui.h"

#include "settings/pagesdlgtest.h"
#include "support/screenshot.h"
#include "support/testservers.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace tavo;

namespace {

using FtpConnectionFieldsTest = tavotest::PagesDlgTest;

// Each account as typed gets the answer it deserves; nothing is stored by the
// test, and the password-pair button keeps its state.
TEST_F(FtpConnectionFieldsTest, VerbindingTestenConnectsWithTheFieldsAsTypedAndShowsTheAnswer)
{
    TAVO_REQUIRE_FTP();
    const auto server = tavotest::FtpServer::fromEnvironment();
    const QString site = QStringLiteral("%1:%2").arg(server.host).arg(server.port);
    struct Case
    {
        const char* name;
        QString site;
        QString password;
        bool tls;
        QString caFile;
        bool connects;
        QString answer; // the start of the answer's second line
    };
    const Case cases[] = {
        {"right account over TLS", site, server.password, true, server.caFile, true, "Map na aanmelden: /"},
        {"right account without TLS", site, server.password, false, QString(), true, "Map na aanmelden: /"},
        {"wrong password", site, "fout", true, server.caFile, false,
         QStringLiteral("Aanmelden als %1 op %2 geweigerd: gebruikersnaam of wachtwoord onjuist")
             .arg(server.user, server.host)},
        {"certificate not trusted by the system", site, server.password, true, QString(), false,
         QStringLiteral(
             "Beveiligde verbinding met %1 mislukt: het certificaat van de server is niet te vertrouwen")
             .arg(server.host)},
        {"closed port", server.host + ":1", server.password, true, server.caFile, false,
         QStringLiteral("Geen antwoord van FTP-server %1:1").arg(server.host)},
    };
    ProgramSettings().ThisUser.Edit()->MyFtpSite = "ftp.opgeslagen.nl";
    TFtpAccountCheck check;
    TPagesDlg dlg(ProgramSettings());
    dlg.FtpConnection->SetTester(&check);
    run(dlg, [&] {
        dlg.PageControl1->setCurrentIndex(1);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            dlg.EditFTPsite->setText(c.site);
            dlg.EditFTPusername->setText(server.user);
            dlg.EditFTPPassword1->setText(c.password);
            dlg.EditFTPpassword2->setText("anders");
            dlg.FtpConnection->CheckBoxFtpTls->setChecked(c.tls);
            dlg.FtpConnection->EditFtpCaFile->setText(c.caFile);
            ui.AnswerMessage(mrOk);
            dlg.FtpConnection->ButtonFTPConnect->click();
            const QStringList shown = ui.MessageTexts();
            ASSERT_FALSE(shown.isEmpty());
            const QStringList lines = shown.last().split('\n');
            ASSERT_GE(lines.size(), 2) << shown.last().toStdString();
            EXPECT_EQ(lines[0].startsWith("Verbonden met " + c.site + " als " + server.user), c.connects)
                << lines[0].toStdString();
            EXPECT_TRUE(lines[1].startsWith(c.answer)) << lines[1].toStdString();
            EXPECT_FALSE(shown.last().contains(server.password));
            if (c.connects) {
                EXPECT_TRUE(lines[0].contains(c.tls ? "beveiligd (TLS)" : "onbeveiligd"))
                    << lines[0].toStdString();
            }
        }
        // the connection test neither stores nor touches the pair's button
        EXPECT_EQ(ProgramSettings().ThisUser.Get().MyFtpSite, "ftp.opgeslagen.nl");
        EXPECT_EQ(dlg.ButtonFTPTest->text(), "Test");
        EXPECT_TRUE(dlg.ButtonFTPTest->isVisible());
        dlg.ButtonFTPTest->click();
        EXPECT_EQ(dlg.ButtonFTPTest->text(), "Passwords unequal");
        dlg.FtpConnection->CheckBoxFtpTls->setChecked(true);
        dlg.FtpConnection->EditFtpCaFile->setText(server.caFile);
        dlg.EditFTPsite->setText(site);
        dlg.EditFTPpassword2->setText(dlg.EditFTPPassword1->text());
        tavotest::saveScreenshot(dlg, "pagesdlg-ftp-connection");
    });
    // every answer given was asked for
    EXPECT_EQ(ui.PendingAnswers(), 0);
}

// The switch and the CA file come from the user's settings, are stored at
// closing, the chooser fills the field, and the CA file is only open for TLS.
TEST_F(FtpConnectionFieldsTest, TlsSwitchAndCaFileAreShownChosenAndStored)
{
    const auto uEdit = ProgramSettings().ThisUser.Edit();
    TTavoUser& u = *uEdit;
    u.MyFtpTls = false;
    u.MyFtpCaFile = "/etc/oud.pem";
    TPagesDlg dlg(ProgramSettings());
    ui.AnswerOpenFile("/srv/certs/kantoor-ca.pem");
    run(dlg, [&] {
        TFtpConnectionFields& f = *dlg.FtpConnection;
        EXPECT_FALSE(f.CheckBoxFtpTls->isChecked());
        EXPECT_EQ(f.EditFtpCaFile->text(), "/etc/oud.pem");
        EXPECT_FALSE(f.EditFtpCaFile->isEnabled());
        EXPECT_FALSE(f.BtnFtpCaFile->isEnabled());
        // without a check to run the button says why
        EXPECT_FALSE(f.ButtonFTPConnect->isEnabled());
        EXPECT_FALSE(f.ButtonFTPConnect->toolTip().isEmpty());
        f.CheckBoxFtpTls->setChecked(true);
        EXPECT_TRUE(f.EditFtpCaFile->isEnabled());
        f.BtnFtpCaFile->click();
        EXPECT_EQ(f.EditFtpCaFile->text(), "/srv/certs/kantoor-ca.pem");
    });
    EXPECT_TRUE(u.MyFtpTls);
    EXPECT_EQ(u.MyFtpCaFile, "/srv/certs/kantoor-ca.pem");
    // every answer given was asked for
    EXPECT_EQ(ui.PendingAnswers(), 0);
}

} // namespace
