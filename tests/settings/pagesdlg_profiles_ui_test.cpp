// The settings dialog's profiles, web links, clouds and ini pages, driven
// through the dialog over a sandboxed Tavodrive.

#include "settings/pagesdlg_ui.h"

#include "pagesdlgtest.h"
#include "settings/allsettings.h"
#include "settings/pathgetters.h"
#include "settings/settingsdialog.h"

#include "foundation/pathtemplates.h"
#include "foundation/stringgrid.h"
#include "foundation/stringgrid_ui.h"
#include "foundation/tcrypt.h"
#include "platform/inifile.h"
#include "platform/localpath.h"
#include "support/screenshot.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace tavo;
using tavotest::readLocalFile;
using tavotest::saveScreenshot;
using tavotest::writeLocalFile;

constexpr auto cell = tavotest::tableCell;

namespace {

class PagesDlgProfilesTest : public tavotest::PagesDlgTest
{
protected:
    void SetUp() override
    {
        PagesDlgTest::SetUp();
        ProgramSettings().Switches.ExpertMode = true; // every page visible
        // Five option rows; profile A marks rows 1 and 3, profile B none.
        writeDriveFile("Appdata/netwtavo.ini", "[Company]\r\nprnrwidth=4\r\n"
                                               "[Profiles]\r\nColcount=4\r\nRowcount=6\r\nFixedCols=1\r\n"
                                               "Fixedrows=1\r\n0=Optie;A;B;C\r\n1=Contacten;X;;X\r\n"
                                               "2=Acties;;;X\r\n3=Ingekomen;X;;\r\n4=Uitgegaan;;;\r\n"
                                               "5=Tekeningen;;;X\r\n");
        writeLocalFile(PathJoin(GetVekUserAppDataPath(), "MyLinks.txt"),
                       "Home=https://www.velkaro.nl\r\nagenda=https://agenda.velkaro.nl/%1\r\n");
    }

    void triggerGridAction(TPagesDlg& dlg, const char* name, int row, int col)
    {
        dlg.StringGridOptions->setCurrentCell(row, col);
        QAction* action = dlg.StringGridOptions->findChild<QAction*>(name);
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
    }
};

// The column actions at the edges do nothing: "Kolom naar links" never moves
// column 2 (or the names), "Kolom naar rechts" never the last column; in
// between they swap with the neighbour and follow the column. Rows never
// drop below one.
TEST_F(PagesDlgProfilesTest, ColumnActionsAtTheEdgeDoNothing)
{
    TPagesDlg dlg(ProgramSettings());
    dlg.initialize();
    run(dlg, [&] {
        dlg.PageControl1->setCurrentWidget(dlg.TSProfiel);
        ASSERT_EQ(dlg.StringGridOptions->columnCount(), 4);
        EXPECT_EQ(cell(dlg.StringGridOptions, 0, 1), "A");

        triggerGridAction(dlg, "ActionColumnMoveLeft", 1, 2);
        EXPECT_EQ(cell(dlg.StringGridOptions, 0, 1), "A");
        EXPECT_EQ(cell(dlg.StringGridOptions, 0, 2), "B");
        EXPECT_EQ(dlg.StringGridOptions->currentColumn(), 2);

        triggerGridAction(dlg, "ActionColumnMoveLeft", 1, 3);
        EXPECT_EQ(cell(dlg.StringGridOptions, 0, 2), "C");
        EXPECT_EQ(cell(dlg.StringGridOptions, 0, 3), "B");
        EXPECT_EQ(cell(dlg.StringGridOptions, 2, 2), "X"); // the whole column moved
        EXPECT_EQ(dlg.StringGridOptions->currentColumn(), 2);

        triggerGridAction(dlg, "ActionColumnMoveRight", 1, 3);
        EXPECT_EQ(cell(dlg.StringGridOptions, 0, 3), "B");
        EXPECT_EQ(dlg.StringGridOptions->columnCount(), 4);

        triggerGridAction(dlg, "ActionColumnMoveRight", 1, 2);
        EXPECT_EQ(cell(dlg.StringGridOptions, 0, 2), "B");
        EXPECT_EQ(cell(dlg.StringGridOptions, 0, 3), "C");

        triggerGridAction(dlg, "ActionColAdd", 1, 1);
        EXPECT_EQ(dlg.StringGridOptions->columnCount(), 5);
        triggerGridAction(dlg, "ActionColLess", 1, 1);
        EXPECT_EQ(dlg.StringGridOptions->columnCount(), 4);
        triggerGridAction(dlg, "ActionColInsert", 1, 2);
        EXPECT_EQ(cell(dlg.StringGridOptions, 0, 3), "B");
        EXPECT_TRUE(cell(dlg.StringGridOptions, 0, 2).isEmpty());
        triggerGridAction(dlg, "ActionColDelete", 1, 2);
        EXPECT_EQ(cell(dlg.StringGridOptions, 0, 2), "B");

        triggerGridAction(dlg, "RowInsert", 2, 1);
        EXPECT_EQ(dlg.StringGridOptions->rowCount(), 7);
        EXPECT_EQ(cell(dlg.StringGridOptions, 3, 0), "Acties");
        triggerGridAction(dlg, "ActionRowDelete", 2, 1);
        EXPECT_EQ(cell(dlg.StringGridOptions, 2, 0), "Acties");
        for (int i = 0; i < 10; ++i)
            triggerGridAction(dlg, "ActionRowLess", 0, 0);
        EXPECT_EQ(dlg.StringGridOptions->rowCount(), 1);
        triggerGridAction(dlg, "ActionRowAdd", 0, 0);
        EXPECT_EQ(dlg.StringGridOptions->rowCount(), 2);
    });
}

// "wijzigbaar" opens the title row and column for editing; unticking makes
// them titles again. "Write" stores the grid in [Profiles], "Read" takes it
// back; a missing network settings file is reported and changes nothing.
TEST_F(PagesDlgProfilesTest, ProfilesAreEditedWrittenAndRead)
{
    TPagesDlg dlg(ProgramSettings());
    dlg.initialize();
    run(dlg, [&] {
        dlg.PageControl1->setCurrentWidget(dlg.TSProfiel);
        EXPECT_FALSE(dlg.StringGridOptions->item(0, 1)->flags() & Qt::ItemIsEditable);
        dlg.ChkBoxEdit->click();
        EXPECT_TRUE(dlg.StringGridOptions->item(0, 1)->flags() & Qt::ItemIsEditable);
        EXPECT_TRUE(dlg.StringGridOptions->item(1, 0)->flags() & Qt::ItemIsEditable);
        dlg.StringGridOptions->item(4, 2)->setText("X");
        dlg.ChkBoxEdit->click();
        EXPECT_FALSE(dlg.StringGridOptions->item(1, 0)->flags() & Qt::ItemIsEditable);
        saveScreenshot(dlg, "pagesdlg-2-profiel");

        dlg.ButtonProfileWrite->click();
        EXPECT_EQ(dlg.StatusText(), "Opgeslagen (Profiles): " + GetNetwTavoIni());
        EXPECT_TRUE(readDriveFile("Appdata/netwtavo.ini").contains("4=Uitgegaan;;X;"));
        EXPECT_TRUE(readDriveFile("Appdata/netwtavo.ini").contains("prnrwidth=4"));

        dlg.StringGridOptions->item(4, 2)->setText("");
        dlg.BtnProfileRead->click();
        EXPECT_EQ(cell(dlg.StringGridOptions, 4, 2), "X");

        QFile::remove(sandbox.tavodrive() + "/Appdata/netwtavo.ini");
        dlg.BtnProfileRead->click();
        EXPECT_EQ(cell(dlg.StringGridOptions, 4, 2), "X");
        dlg.ButtonProfileWrite->click();
    });
    EXPECT_TRUE(ui.MessageTexts().contains("Check Configuration: Profiles not found in " + GetNetwTavoIni()));
    EXPECT_TRUE(
        ui.MessageTexts().contains("Check Configuration: Profiles in (" + GetNetwTavoIni() + ") not found"));
    EXPECT_FALSE(driveFileExists("Appdata/netwtavo.ini"));
}

// Opened from a main window: the option names fill the first column, the
// chosen profile's "X" marks become the user's menu options (rows 1 and 3 of
// five: "AbCde"); a profile without marks leaves the options alone.
TEST_F(PagesDlgProfilesTest, ChosenProfileGivesTheMenuOptionString)
{
    QWidget window;
    TPagesDlgHost host;
    host.MenuOptionNames = {"ActionAdres",      "ActionTaak",         "ActionIngekomen", "ActionUit",
                            "ActionTekeningen", "ActionActiviteiten", "ActionUrenopgave"};

    TPagesDlg* dlg = PagesDlgOf(&window, ProgramSettings());
    EXPECT_EQ(PagesDlgOf(&window, ProgramSettings()), dlg); // one dialog per window
    QString column0;
    QTimer::singleShot(0, dlg, [&] {
        column0 = cell(dlg->StringGridOptions, 6, 0);
        EXPECT_EQ(cell(dlg->StringGridOptions, 1, 0), "Contacten"); // the file's names stay
        dlg->ComboBoxUserprofile->setCurrentIndex(0);
        dlg->OKBtn->click();
    });
    EXPECT_EQ(ActionMaintananceExecute(&window, ProgramSettings(), host), QDialog::Accepted);
    EXPECT_EQ(column0, "ActionActiviteiten");
    EXPECT_EQ(ProgramSettings().Files.UserProfileIndex, 0);
    EXPECT_EQ(ProgramSettings().ThisUser.Get().MenuOptions, "AbCdefg");

    QTimer::singleShot(0, dlg, [&] {
        dlg->ComboBoxUserprofile->setCurrentIndex(1);
        dlg->CancelBtn->click();
    });
    EXPECT_EQ(ActionMaintananceExecute(&window, ProgramSettings(), host), QDialog::Rejected);
    EXPECT_EQ(ProgramSettings().Files.UserProfileIndex, 1);
    EXPECT_EQ(ProgramSettings().ThisUser.Get().MenuOptions, "AbCdefg");

    // The next showing selects the remembered profile.
    QTimer::singleShot(0, dlg, [&] {
        EXPECT_EQ(dlg->ComboBoxUserprofile->currentIndex(), 1);
        dlg->ComboBoxUserprofile->setCurrentIndex(2);
        dlg->OKBtn->click();
    });
    ActionMaintananceExecute(&window, ProgramSettings(), host);
    EXPECT_EQ(ProgramSettings().ThisUser.Get().MenuOptions, "ABcdEfg");
}

// Links come from the user's MyLinks.txt; "Sorteer" orders them ignoring
// case; "Links opslaan" writes MyLinks.txt and [WebLinks]; "Links lezen"
// reads [WebLinks] back.
TEST_F(PagesDlgProfilesTest, WebLinksAreSortedSavedAndRead)
{
    TPagesDlg dlg(ProgramSettings());
    dlg.initialize();
    EXPECT_EQ(dlg.LinkLines(),
              (QStringList{"Home=https://www.velkaro.nl", "agenda=https://agenda.velkaro.nl/%1"}));
    run(dlg, [&] {
        dlg.PageControl1->setCurrentWidget(dlg.TSWebLinks);
        dlg.BtnSortLinks->click();
        EXPECT_EQ(dlg.LinkLines().first(), "agenda=https://agenda.velkaro.nl/%1");
        dlg.ValueListEditorLinks->item(1, 1)->setText("https://velkaro.nl/home");
        saveScreenshot(dlg, "pagesdlg-3-weblinks");
        dlg.BtnSaveLinks->click();
        const QString myLinks = PathJoin(GetVekUserAppDataPath(), "MyLinks.txt");
        EXPECT_EQ(dlg.StatusText(), "Saved to: " + myLinks);
        EXPECT_EQ(QString::fromUtf8(readLocalFile(myLinks)),
                  "agenda=https://agenda.velkaro.nl/%1\r\nHome=https://velkaro.nl/home\r\n");
        EXPECT_TRUE(
            QString::fromUtf8(readLocalFile(GetVekUserAppIni())).contains("Home=https://velkaro.nl/home"));

        dlg.SetLinkLines({});
        dlg.BtnLoadLinks->click();
        EXPECT_EQ(dlg.LinkLines().size(), 2);
        EXPECT_EQ(dlg.StatusText(), "gelezen: " + GetVekUserAppIni());
    });
}

// No MyLinks.txt anywhere and no [MyLinks] section: one message, no links.
TEST_F(PagesDlgProfilesTest, NoWebLinksAnywhereIsReportedOnce)
{
    QFile::remove(LocalPath(PathJoin(GetVekUserAppDataPath(), "MyLinks.txt")));
    TPagesDlg dlg(ProgramSettings());
    dlg.initialize();
    EXPECT_TRUE(dlg.LinkLines().isEmpty());
    int shown = 0;
    for (const QString& text : ui.MessageTexts())
        shown += text.startsWith("Configuration Error: File (") && text.endsWith("not found: No Weblinks");
    EXPECT_EQ(shown, 1) << ui.MessageTexts().join('|').toStdString();

    // The all-users tavo.ini's [MyLinks] is the last resort.
    writeLocalFile(PathJoin(GetVekAllUsersAppDataPath(), "tavo.ini"),
                   "[MyLinks]\r\nIntranet=https://intra\r\n");
    TPagesDlg second(ProgramSettings());
    second.initialize();
    EXPECT_EQ(second.LinkLines(), QStringList{"Intranet=https://intra"});
}

// The clouds grid shows the user's clouds; saving writes [clouds]; a
// double-click picks a folder only in column 1 (row 9 has no title); the
// drive-letter action puts each active cloud's folder in the drive map.
TEST_F(PagesDlgProfilesTest, CloudsAreShownSavedAndPutBehindTheirLetters)
{
    QDir().mkpath(sandbox.root() + "/onedrive/Tavo");
    const QString userIni = GetVekUserAppIni();
    writeLocalFile(userIni, ("[clouds]\r\nLocal=k:;K:;\\#STREAM#\\#PRNR#;10;X\r\nOnedrive=" + sandbox.root() +
                             "/onedrive/Tavo;O:;\\#STREAM#\\#PRNR#;2;X\r\n")
                                .toUtf8());
    CloudsIniRead(userIni, ProgramSettings());
    ASSERT_EQ(ProgramSettings().MyClouds.Mycloud[1].naam, "Onedrive");

    TPagesDlg dlg(ProgramSettings());
    dlg.initialize();
    run(dlg, [&] {
        dlg.PageControl1->setCurrentWidget(dlg.TSClouds);
        EXPECT_EQ(dlg.StatusText(), "Clouds gedefinieerd in: " + ProgramSettings().MyClouds.Inifilename);
        EXPECT_EQ(cell(dlg.StringGridClouds, 2, 0), "Onedrive");
        saveScreenshot(dlg, "pagesdlg-4-clouds");

        const qsizetype before = ui.Prompts().size();
        dlg.StringGridCloudsDblClick(2, 0);
        EXPECT_EQ(ui.Prompts().size(), before);
        ui.AnswerFolder(sandbox.root() + "/onedrive");
        dlg.StringGridCloudsDblClick(9, 1);
        ASSERT_EQ(ui.Prompts().size(), before + 1);
        EXPECT_EQ(ui.Prompts().last().text, "");
        EXPECT_EQ(cell(dlg.StringGridClouds, 9, 1), sandbox.root() + "/onedrive");
        dlg.StringGridClouds->item(9, 1)->setText("");

        dlg.StringGridClouds->item(2, 0)->setText("OneDrive Zaak");
        dlg.BtnCloudsWrite->click();
        EXPECT_EQ(dlg.StatusText(), "clouds succesfully saved to: " + userIni);
        EXPECT_TRUE(QString::fromUtf8(readLocalFile(userIni)).contains("OneDrive Zaak="))
            << readLocalFile(userIni).data();

        dlg.BtnCloudsSetDrives->click();
        EXPECT_TRUE(dlg.Memo1->toPlainText().contains("O: " + sandbox.root() + "/onedrive/Tavo"))
            << dlg.Memo1->toPlainText().toStdString();
    });
    EXPECT_TRUE(QString::fromUtf8(readLocalFile(DriveMapFile())).contains(sandbox.root() + "/onedrive/Tavo"))
        << readLocalFile(DriveMapFile()).data();
    // K: is the cloud's own drive and is left as it is.
    EXPECT_FALSE(QString::fromUtf8(readLocalFile(DriveMapFile())).contains("K="));
}

// The ini browser shows a file with its password values masked; "Inis To
// Clipboard" lists every key of the files there are (a missing one is
// skipped) with masked passwords, in the results and on the clipboard.
TEST_F(PagesDlgProfilesTest, IniBrowserAndClipboardMaskPasswords)
{
    ProgramSettings().Files.ThisCompanyDataPath = sandbox.tavodrive() + "/Appdata/company.ini";
    writeDriveFile("Appdata/company.ini",
                   "[Company]\r\nCompanyName=Velkaro\r\n[MARIADB]\r\nLink=dbgeheim\r\n");
    writeLocalFile(GetVekUserAppIni(), "[FTP]\r\nFTPsite=ftp.velkaro.nl\r\nFTPpassword=0001414243\r\n");
    writeLocalFile(GetVekAllUserAppIni(), "[Algemeen]\r\nTaal=NL\r\n");
    QFile::remove(LocalPath(GetVekThisAppIni()));

    TPagesDlg dlg(ProgramSettings());
    dlg.initialize();
    run(dlg, [&] {
        dlg.PageControl1->setCurrentWidget(dlg.TabSheetIni);
        dlg.TabControl1->setCurrentIndex(2);
        dlg.TabControl1Change(2);
        EXPECT_EQ(dlg.Labelini->text(), GetVekUserAppIni());
        EXPECT_EQ(dlg.windowTitle(), "2");
        EXPECT_TRUE(dlg.MemoIni->toPlainText().contains("FTPpassword=********"));
        EXPECT_FALSE(dlg.MemoIni->toPlainText().contains("0001414243"));
        EXPECT_EQ(dlg.ListBoxIniSections->currentItem()->text(), "FTP");
        EXPECT_EQ(dlg.EditIniValue->text(), "ftp.velkaro.nl");
        dlg.ListBoxIniVars->setCurrentRow(1);
        dlg.ReadIniValue(GetVekUserAppIni(), "FTP", dlg.ListBoxIniVars->currentItem()->text());
        EXPECT_EQ(dlg.EditIniValue->text(), "********");
        saveScreenshot(dlg, "pagesdlg-5-ini");

        dlg.BtnIniToClipboard->click();
        const QString memo = dlg.Memo1->toPlainText();
        EXPECT_TRUE(memo.contains("testuser\t" + ProgramSettings().Files.ThisCompanyDataPath +
                                  "\tMARIADB\tLink\t********"));
        EXPECT_TRUE(memo.contains("\tAlgemeen\tTaal\tNL"));
        EXPECT_TRUE(memo.contains("\tFTP\t[FTP]"));
        EXPECT_TRUE(memo.contains("\tFTP\tFTPsite\tftp.velkaro.nl"));
        EXPECT_FALSE(memo.contains("dbgeheim"));
        EXPECT_FALSE(memo.contains("0001414243"));
        EXPECT_EQ(QGuiApplication::clipboard()->text(), memo);

        dlg.BtnAllInOneTell->click();
        EXPECT_TRUE(dlg.Memo1->toPlainText().contains("MyFirstname=Jan"))
            << dlg.Memo1->toPlainText().toStdString();
        dlg.PageControl1->setCurrentWidget(dlg.Results);
        saveScreenshot(dlg, "pagesdlg-8-results-tell");
    });
}

// The file masking on its own: password keys in any case, the database
// link, comments and sections untouched; plain exports lose the keys.
TEST(SettingsDialogFiles, PasswordsAreMaskedOrLeftOut)
{
    EXPECT_EQ(MaskIniLines({"[FTP]", "FTPpassword=x", "SmsPassword = y", "Link=z", "LinkX=a", "; password=b",
                            "Empty password=", "Naam=Jan"}),
              (QStringList{"[FTP]", "FTPpassword=********", "SmsPassword =********", "Link=********",
                           "LinkX=a", "; password=b", "Empty password=", "Naam=Jan"}));

    tavotest::Sandbox sandbox;
    const QString file = sandbox.root() + "/export.ini";
    TTavoUser user;
    user.Init();
    user.MyFtpSite = "ftp.x";
    user.MyFtpPassword = "geheim";
    user.MySmsPassword = "sms";
    UserIniWriteWithoutPasswords(user, file);
    TMemIniFile ini(file);
    EXPECT_EQ(ini.ReadString("FTP", "FTPSite", ""), "ftp.x");
    EXPECT_FALSE(ini.ValueExists("FTP", "FTPpassword"));
    EXPECT_FALSE(ini.ValueExists("Sms", "SmsPassword"));
}

} // namespace
