// The settings dialog driven as a user drives it, modally, over a sandboxed
// Tavodrive: which pages each user sees, the own settings and accounts, what
// closing (with OK or Cancel) stores, and the files it writes.

#include "settings/pagesdlg_ui.h"

#include "pagesdlgtest.h"
#include "settings/settingsdialog.h"

#include "../foundation/desktophandler.h"
#include "foundation/pathtemplates.h"
#include "foundation/tcrypt.h"
#include "platform/localpath.h"
#include "support/screenshot.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace tavo;
using tavotest::PagesDlgTest;
using tavotest::saveScreenshot;

namespace {

// A level-4 user sees the own settings, accounts, profiles and links; a
// level of 32 or more all but the ini page; the expert every page, also
// after switching expert mode on in the dialog and opening it again.
TEST_F(PagesDlgTest, PagesFollowTheUserLevelAndTheExpertSwitch)
{
    const struct
    {
        int level;
        bool expert;
        QList<int> pages;
    } cases[] = {
        {4, false, {0, 1, 2, 3}},
        {0, false, {0, 1, 2, 3}},
        {32, false, {0, 1, 2, 3, 4, 6, 7, 8, 9}},
        {128, false, {0, 1, 2, 3, 4, 6, 7, 8, 9}},
        {4, true, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const auto& c : cases) {
        ProgramSettings().ThisUser.Edit()->Userlevel = c.level;
        ProgramSettings().Switches.ExpertMode = c.expert;
        TPagesDlg dlg(ProgramSettings());
        QList<int> seen;
        bool exportsShown = false;
        run(dlg, [&] {
            seen = visiblePages(dlg);
            exportsShown = dlg.BtnSaveIniUser->isVisible();
        });
        EXPECT_EQ(seen, c.pages) << "level " << c.level << " expert " << c.expert;
        EXPECT_EQ(exportsShown, c.expert);
    }

    ProgramSettings().Switches.ExpertMode = false;
    ProgramSettings().ThisUser.Edit()->Userlevel = 4;
    TPagesDlg dlg(ProgramSettings());
    run(dlg, [&] {
        EXPECT_EQ(dlg.PagecontrolTabsVisibilityGet(), "ABCdefghi");
        dlg.PageControl1->setCurrentIndex(1);
        doubleClick(dlg.LabelFTPpassword2);
        EXPECT_EQ(dlg.StatusText(), "User:Expert");
        // The pages change at the next showing only.
        EXPECT_EQ(visiblePages(dlg), (QList<int>{0, 1, 2, 3}));
    });
    EXPECT_TRUE(ProgramSettings().Switches.ExpertMode);
    QList<int> seen;
    run(dlg, [&] { seen = visiblePages(dlg); });
    EXPECT_EQ(seen.size(), 10);
}

// Screenshots of the pages of this dialog, own settings filled in.
TEST_F(PagesDlgTest, PagesOnScreen)
{
    ProgramSettings().Switches.ExpertMode = true;
    ProgramSettings().ThisUser.Edit()->MyFtpSite = "ftp.velkaro.nl";
    ProgramSettings().ThisUser.Edit()->MyFtpUser = "jan";
    ProgramSettings().ThisUser.Edit()->MyFtpPassword = "geheim";
    TPagesDlg dlg(ProgramSettings());
    run(dlg, [&] {
        const char* names[] = {"pagesdlg-0-mijninstellingen",
                               "pagesdlg-1-instellingen",
                               nullptr,
                               nullptr,
                               nullptr,
                               nullptr,
                               nullptr,
                               "pagesdlg-7-status",
                               "pagesdlg-8-results"};
        for (int i = 0; i < 9; ++i) {
            if (!names[i])
                continue;
            dlg.PageControl1->setCurrentIndex(i);
            QApplication::processEvents();
            saveScreenshot(dlg, names[i]);
        }
        EXPECT_EQ(dlg.MemoAfzender->toPlainText(), "Jan de Bouw\nArchitect\n");
        EXPECT_EQ(dlg.EditFTPpassword2->text(), "geheim");
        EXPECT_EQ(dlg.EditFTPPassword1->echoMode(), QLineEdit::Password);
    });
}

// Menu options of 6 letters or fewer are replaced by the default, longer
// ones stay as they are.
TEST_F(PagesDlgTest, ShortMenuOptionsAreReplacedByTheDefault)
{
    for (const auto& [options, expected] : {std::pair<QString, QString>{"ABCDEF", kDialogMenuOptionsDefault},
                                            {"", kDialogMenuOptionsDefault},
                                            {"ABCDEFg", "ABCDEFg"}}) {
        ProgramSettings().ThisUser.Edit()->MenuOptions = options;
        TPagesDlg dlg(ProgramSettings());
        QString shown;
        run(dlg, [&] { shown = dlg.EditUserMenuOptions->text(); });
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(ProgramSettings().ThisUser.Get().MenuOptions, expected);
    }
}

// Passwords typed differently are refused and nothing is stored; once they
// match, the first press offers "Save", the second stores the account and
// hides the button; a later edit brings "Test" back.
TEST_F(PagesDlgTest, UnequalPasswordsAreRefused)
{
    ProgramSettings().ThisUser.Edit()->MyFtpPassword = "oud";
    ProgramSettings().ThisUser.Edit()->MySmsPassword = "smsoud";
    TPagesDlg dlg(ProgramSettings());
    run(dlg, [&] {
        dlg.PageControl1->setCurrentIndex(1);
        dlg.EditFTPsite->setText("ftp.example.nl");
        dlg.EditFTPPassword1->setText("nieuw1");
        dlg.EditFTPpassword2->setText("nieuw2");
        dlg.ButtonFTPTest->click();
        EXPECT_EQ(dlg.ButtonFTPTest->text(), "Passwords unequal");
        dlg.ButtonFTPTest->click();
        EXPECT_EQ(dlg.ButtonFTPTest->text(), "Passwords unequal");
        EXPECT_EQ(ProgramSettings().ThisUser.Get().MyFtpPassword, "oud");
        EXPECT_NE(ProgramSettings().ThisUser.Get().MyFtpSite, "ftp.example.nl");
        saveScreenshot(dlg, "pagesdlg-1-passwords-unequal");

        dlg.EditFTPpassword2->setText("nieuw1");
        EXPECT_EQ(dlg.ButtonFTPTest->text(), "Test");
        dlg.ButtonFTPTest->click();
        EXPECT_EQ(dlg.ButtonFTPTest->text(), "Save");
        dlg.ButtonFTPTest->click();
        EXPECT_EQ(ProgramSettings().ThisUser.Get().MyFtpPassword, "nieuw1");
        EXPECT_EQ(ProgramSettings().ThisUser.Get().MyFtpSite, "ftp.example.nl");
        EXPECT_FALSE(dlg.ButtonFTPTest->isVisible());
        EXPECT_EQ(dlg.ButtonFTPTest->text(), "OK");

        // The SMS pair works the same way and apart from the FTP pair.
        dlg.EditSMSPassword1->setText("a");
        dlg.ButtonSMStest->click();
        EXPECT_EQ(dlg.ButtonSMStest->text(), "Passwords unequal");
        EXPECT_EQ(ProgramSettings().ThisUser.Get().MySmsPassword, "smsoud");
        dlg.EditSMSuser->setText("x");
        EXPECT_EQ(dlg.ButtonSMStest->text(), "Test");
        // Any other caption does nothing.
        dlg.ButtonSMStest->setText("OK");
        dlg.ButtonSMStest->click();
        EXPECT_EQ(dlg.ButtonSMStest->text(), "OK");
    });
}

// A dialog made over records of its own shows and stores those, and leaves
// the run's records as they were: a part handed its settings reads nothing
// else.
TEST_F(PagesDlgTest, TheDialogWorksOnTheRecordsItIsHanded)
{
    TProgramSettings own;
    {
        const auto edit = own.ThisUser.Edit();
        edit->Username = "eigen";
        edit->MyFirstname = "Els";
        edit->MenuOptions = "ABCDEFGHIJ";
        edit->Userlevel = 4;
    }
    // Made after `own`, so the run's accessor answers this one.
    TProgramSettings running;
    running.ThisUser.Edit()->MyFirstname = "Run";
    ASSERT_EQ(&ProgramSettings(), &running);
    int told = 0;
    QObject::connect(&own.ThisUser, &TSettingsObject::changed, [&told] { ++told; });

    TPagesDlg dlg(own);
    QString shown;
    run(dlg, [&] {
        shown = dlg.EditUserFirstName->text();
        dlg.EditUserLastname->setText("Eigenaar");
    });
    EXPECT_EQ(shown, "Els");
    EXPECT_EQ(own.ThisUser.Get().MyLastname, "Eigenaar");
    EXPECT_GE(told, 1);
    EXPECT_EQ(running.ThisUser.Get().MyFirstname, "Run");
    EXPECT_TRUE(running.ThisUser.Get().MyLastname.isEmpty());
}

// What closing stores: every field, the FTP password decoded from its
// "0001" form, the SMS password as typed; a level the list does not offer
// is kept (never -1); Cancel stores as OK does; afzender.txt is saved.
TEST_F(PagesDlgTest, ClosingStoresTheFieldsAndKeepsALevelOutsideTheList)
{
    for (const bool ok : {true, false}) {
        ProgramSettings().ThisUser.Edit()->Userlevel = 32;
        TPagesDlg dlg(ProgramSettings());
        run(
            dlg,
            [&] {
                EXPECT_EQ(dlg.ComboBoxUserlevel->currentIndex(), -1);
                dlg.EditUserLastname->setText(ok ? "Jansen" : "Pietersen");
                dlg.EditMyInitials->setText("JdB");
                dlg.EditFTPPassword1->setText(TCrypt::encrypt("geheim", {}, "0001"));
                dlg.EditSMSPassword1->setText("0001ZZ");
                dlg.MemoAfzender->setPlainText("Jan de Bouw\nBouwmeester €");
            },
            ok);
        const TTavoUser& u = ProgramSettings().ThisUser.Get();
        EXPECT_EQ(u.Userlevel, 32);
        EXPECT_EQ(u.MyLastname, ok ? "Jansen" : "Pietersen");
        EXPECT_EQ(u.MyInitials, "JdB");
        EXPECT_EQ(u.MyFtpPassword, "geheim");
        EXPECT_EQ(u.MySmsPassword, "0001ZZ");
        EXPECT_EQ(QString::fromUtf8(tavotest::readLocalFile(afzenderFile())),
                  "Jan de Bouw\r\nBouwmeester €\r\n");
    }

    // Choosing a level takes effect at once and is what closing keeps.
    TPagesDlg dlg(ProgramSettings());
    run(dlg, [&] {
        dlg.ComboBoxUserlevel->setCurrentIndex(2);
        emit dlg.ComboBoxUserlevel->activated(2);
        EXPECT_EQ(ProgramSettings().ThisUser.Get().Userlevel, 2);
    });
    EXPECT_EQ(ProgramSettings().ThisUser.Get().Userlevel, 2);
}

// A missing afzender.txt is reported with its folder; the memo keeps its text.
TEST_F(PagesDlgTest, MissingAfzenderIsReported)
{
    QFile::remove(LocalPath(afzenderFile()));
    TPagesDlg dlg(ProgramSettings());
    dlg.MemoAfzender->setPlainText("vorige tekst");
    QString memo;
    run(
        dlg, [&] { memo = dlg.MemoAfzender->toPlainText(); }, false);
    EXPECT_EQ(memo, "vorige tekst");
    ASSERT_FALSE(ui.MessageTexts().isEmpty());
    EXPECT_TRUE(ui.MessageTexts().first().endsWith("afzender.txt Not found"))
        << ui.MessageTexts().first().toStdString();
}

// The request file carries the user's settings but no password, and is
// handed to the desktop; the status line names it.
TEST_F(PagesDlgTest, RequestFileLeavesThePasswordsOut)
{
    tavotest::DesktopHandler handler(sandbox, {"text/plain", "application/x-wine-extension-ini"});
    const auto uEdit = ProgramSettings().ThisUser.Edit();
    TTavoUser& u = *uEdit;
    u.MyFtpSite = "ftp.velkaro.nl";
    u.MyFtpPassword = "geheim";
    u.MySmsPassword = "smsgeheim";
    // An older request file with a password in it is not handed on.
    const QString file = GetTempDir() + GetApplicationName() + ".ini";
    QDir().mkpath(QFileInfo(LocalPath(file)).path());
    QFile old(LocalPath(file));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("[Oud]\r\nFTPpassword=0001414243\r\n");
    old.close();

    TPagesDlg dlg(ProgramSettings());
    QString status;
    run(dlg, [&] {
        dlg.SpeedButtonAanvraag->click();
        status = dlg.StatusText();
    });
    EXPECT_EQ(dlg.RequestFileName(), file);
    EXPECT_EQ(status, "Saved to: " + file);
    QFile f(LocalPath(file));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains("FTPSite=ftp.velkaro.nl")) << text.toStdString();
    EXPECT_TRUE(text.contains("MyEmail=jan@velkaro.nl"));
    EXPECT_FALSE(text.contains("assword", Qt::CaseInsensitive)) << text.toStdString();
    EXPECT_FALSE(text.contains("[Oud]"));
    EXPECT_FALSE(handler.waitForArguments().isEmpty());
}

// The settings download: without a downloader the button is closed; with
// one, success lists the settings and refills the fields, failure says so.
TEST_F(PagesDlgTest, SettingsDownloadThroughTheInstalledDownloader)
{
    TPagesDlg dlg(ProgramSettings());
    bool enabled = true;
    run(dlg, [&] { enabled = dlg.SpeedButtonDownload->isEnabled(); });
    EXPECT_FALSE(enabled);

    // Knows every address but the unknown one's, and reads a first name.
    struct Packages : TSettingsPackageSource
    {
        QString asked;
        bool Download(const QString& address, QString* error) override
        {
            asked = address;
            if (address.startsWith("onbekend")) {
                *error = "niet gevonden";
                return false;
            }
            ProgramSettings().ThisUser.Edit()->MyFirstname = "Gedownload";
            return true;
        }
    };
    auto packages = std::make_unique<Packages>();
    Packages* source = packages.get();
    dlg.SetPackageSource(std::move(packages));
    ui.AnswerInput("piet@velkaro.nl");
    QString first;
    run(dlg, [&] {
        EXPECT_TRUE(dlg.SpeedButtonDownload->isEnabled());
        dlg.SpeedButtonDownload->click();
        first = dlg.EditUserFirstName->text();
        EXPECT_EQ(dlg.StatusText(), "Download settings (piet@velkaro.nl) succesfully");
        EXPECT_TRUE(dlg.Memo1->toPlainText().startsWith(";AllInOneSettingsTell"));
        QStringList lines;
        EXPECT_FALSE(dlg.SettingsDownloadStart("onbekend@velkaro.nl", lines));
    });
    EXPECT_EQ(source->asked, "onbekend@velkaro.nl");
    EXPECT_EQ(first, "Gedownload");
    EXPECT_TRUE(ui.MessageTexts().last().startsWith("Download settings (onbekend@velkaro.nl) failed"));
}

// The status bar shows page captions and hints; a double-click on a
// "Saved to: <file>" status opens that file.
TEST_F(PagesDlgTest, StatusBarShowsPagesAndOpensSavedFiles)
{
    tavotest::DesktopHandler handler(sandbox, {"text/plain", "application/octet-stream"});
    TPagesDlg dlg(ProgramSettings());
    run(dlg, [&] {
        dlg.PageControl1->setCurrentIndex(7);
        EXPECT_EQ(dlg.StatusText(), "Status");
        const QString file = sandbox.writeFile("tmp/opgeslagen.txt", "Opgeslagen instellingen\n");
        dlg.ShowStatus("Saved to: " + file);
        doubleClick(dlg.StatusBar1);
        EXPECT_EQ(handler.waitForArguments(), QStringList{file});
        // "Afzender" opens the sender text for editing.
        dlg.findChild<QToolButton*>("ActionAfzender")->click();
        EXPECT_EQ(handler.waitForArguments(), QStringList{LocalPath(afzenderFile())});
    });
}

} // namespace
