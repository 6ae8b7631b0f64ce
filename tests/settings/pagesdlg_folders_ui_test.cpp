// The settings dialog's project folders and archive pages, the installation
// check and the exports, driven through the dialog over a sandboxed
// Tavodrive; and the folder copy and removal rules on their own.

#include "settings/pagesdlg_ui.h"

#include "pagesdlgtest.h"
#include "settings/checklist_ui.h"
#include "settings/encryptedini.h"
#include "settings/pathgetters.h"
#include "settings/projectarchive.h"

#include "foundation/pathtemplates.h"
#include "foundation/shell.h"
#include "foundation/tcrypt.h"
#include "platform/inifile.h"
#include "platform/localpath.h"
#include "support/screenshot.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tavo;
using tavotest::readLocalFile;
using tavotest::saveScreenshot;
using tavotest::writeLocalFile;

constexpr auto cell = tavotest::tableCell;

namespace {

class PagesDlgFoldersTest : public tavotest::PagesDlgTest
{
protected:
    void SetUp() override
    {
        PagesDlgTest::SetUp();
        ProgramSettings().Switches.ExpertMode = true;
        ProgramSettings().ThisSystem.Edit()->IndexRoot = "K:\\Index";
        // The Tavodrive cloud with the usual stream formula.
        ASSERT_TRUE(ProgramSettings().MyClouds.Mycloud[0].FromString(QString::fromLatin1(kCloudDefaultRow)));
        writeLocalFile(
            PathJoin(GetVekAllUsersAppDataPath(), "AppValues.txt"),
            "Index=k:\\index\\%1\r\nAdressen=k:\\apps\\tavocontact.exe %1\r\nTekst=k:\\tekst\\%1\r\n"
            "Ingekomen=k:\\ingekomen\\%1\r\nArchief=k:\\archief\\%1\r\n");
    }

    QString drive(const QString& relative) const { return sandbox.tavodrive() + "/" + relative; }

    void selectCell(TPagesDlg& dlg, int row, int col) { dlg.StringGrid1->setCurrentCell(row, col); }
    void trigger(TPagesDlg& dlg, const char* name)
    {
        QAction* action = dlg.StringGrid1->findChild<QAction*>(name);
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
    }
};

// "Maak Mappen" for "1234 Nieuwbouw school": the index folder carries the
// description, the project folders the number, the shortcuts sit in the
// index folder, the archive grid lists the project folders; the folder list
// is kept in AppValues.txt at closing.
TEST_F(PagesDlgFoldersTest, ProjectFoldersAndShortcutsFromTheTemplates)
{
    TPagesDlg dlg(ProgramSettings());
    dlg.initialize();
    dlg.EditPrnr->setText("1234 Nieuwbouw school");
    run(dlg, [&] {
        // The templates follow the cloud in use, by row name.
        const auto templates = dlg.FolderTemplates();
        ASSERT_EQ(templates.size(), 5);
        EXPECT_EQ(templates.at(0).second, "K:\\Index\\%1");
        EXPECT_EQ(templates.at(2).second, "K:\\Tekst\\%1");
        EXPECT_EQ(dlg.windowTitle(), "K:\\#STREAM#\\#PRNR#");
        EXPECT_EQ(dlg.EditArchiefLoc->text(), "K:\\Archief\\1234 Nieuwbouw school");
        EXPECT_TRUE(dlg.ChkboxCreateDirs->isChecked());
        EXPECT_FALSE(dlg.ChkBoxCreateUserProjLink->isEnabled());

        dlg.PageControl1->setCurrentWidget(dlg.TSMappenEnLinks);
        saveScreenshot(dlg, "pagesdlg-6-mappen");
        dlg.BtnDirsCreate->click();
        EXPECT_TRUE(QFileInfo(drive("Index/1234 Nieuwbouw school")).isDir());
        EXPECT_TRUE(QFileInfo(drive("Tekst/1234")).isDir());
        EXPECT_TRUE(QFileInfo(drive("Ingekomen/1234")).isDir());
        EXPECT_FALSE(QFileInfo(drive("Adressen")).exists());
        TShellLink link;
        EXPECT_TRUE(ReadShellLink(drive("Index/1234 Nieuwbouw school/Tekst.lnk"), link));
        EXPECT_EQ(link.target, drive("Tekst/1234"));
        // The "Adressen" row gets a stream template too, like every other name.
        EXPECT_TRUE(QFileInfo(drive("Index/1234 Nieuwbouw school/Adressen.lnk")).isSymLink());
        EXPECT_TRUE(dlg.ReportText.startsWith("De volgende mappen zijn gemaakt:"));
        EXPECT_TRUE(dlg.ReportText.contains("De volgende Links zijn gemaakt:"));

        ASSERT_EQ(dlg.StringGrid1->rowCount(), 4);
        EXPECT_EQ(cell(dlg.StringGrid1, 1, 0), "Tekst");
        EXPECT_EQ(cell(dlg.StringGrid1, 1, 1), "K:\\Tekst\\1234");
        EXPECT_EQ(cell(dlg.StringGrid1, 1, 3), "K:\\Archief\\1234\\Tekst");
    });
    EXPECT_EQ(QString::fromUtf8(readLocalFile(PathJoin(GetVekAllUsersAppDataPath(), "AppValues.txt"))),
              "Index=K:\\Index\\%1\r\nAdressen=K:\\Adressen\\%1\r\nTekst=K:\\Tekst\\%1\r\n"
              "Ingekomen=K:\\Ingekomen\\%1\r\nArchief=K:\\Archief\\%1\r\n");
}

// A template that names no absolute place makes nothing (never a folder in
// the working folder) and the failure is reported.
TEST_F(PagesDlgFoldersTest, RelativeTemplateIsRefusedAndReported)
{
    ProgramSettings().MyClouds.Init(); // no cloud: the templates stay as written
    writeLocalFile(PathJoin(GetVekAllUsersAppDataPath(), "AppValues.txt"),
                   "Index=k:\\index\\%1\r\nAdressen=x.exe\r\nLos=los\\%1\r\n");
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(sandbox.tempDir());
    TPagesDlg dlg(ProgramSettings());
    dlg.initialize();
    dlg.EditPrnr->setText("4321");
    run(dlg, [&] { dlg.BtnDirsCreate->click(); });
    QDir::setCurrent(cwd);
    EXPECT_FALSE(QFileInfo::exists(sandbox.tempDir() + "/los"));
    EXPECT_TRUE(QFileInfo(drive("index/4321")).isDir());
    bool reported = false;
    for (const QString& text : ui.MessageTexts())
        reported = reported || text.contains("Error Creating:los\\4321");
    EXPECT_TRUE(reported) << ui.MessageTexts().join('|').toStdString();
}

// Archiving copies the working folder into the archive folder in our own
// code and shows the sizes; the stop button ends a long copy.
TEST_F(PagesDlgFoldersTest, ArchiveCopiesWithSizesAndCanBeStopped)
{
    sandbox.writeFile("Tavodrive/Tekst/1234 Nieuwbouw/brief.txt", QByteArray(3000, 'a'));
    sandbox.writeFile("Tavodrive/Tekst/1234 Nieuwbouw/sub/tekening.pdf", QByteArray(1200, 'b'));
    sandbox.writeFile("Tavodrive/Ingekomen/1234/post.txt", QByteArray(10, 'c'));
    TPagesDlg dlg(ProgramSettings());
    dlg.initialize();
    dlg.EditPrnr->setText("1234");
    run(dlg, [&] {
        dlg.PageControl1->setCurrentWidget(dlg.TSArchiveren);
        ASSERT_EQ(cell(dlg.StringGrid1, 1, 1), "K:\\Tekst\\1234 Nieuwbouw");
        EXPECT_EQ(cell(dlg.StringGrid1, 1, 2), "4.200");
        EXPECT_EQ(cell(dlg.StringGrid1, 1, 3), "K:\\Archief\\1234\\Tekst");
        EXPECT_TRUE(cell(dlg.StringGrid1, 1, 4).isEmpty());

        selectCell(dlg, 1, 0);
        trigger(dlg, "Archiveer1");
        EXPECT_EQ(QFile(drive("Archief/1234/Tekst/sub/tekening.pdf")).size(), 1200);
        EXPECT_EQ(cell(dlg.StringGrid1, 1, 4), "4.200");
        EXPECT_TRUE(cell(dlg.StringGrid1, 2, 4).isEmpty());
        saveScreenshot(dlg, "pagesdlg-9-archiveren");

        // Stopped at the first file: nothing of Ingekomen arrives.
        QTimer::singleShot(0, &dlg, [&dlg] {
            if (auto* progress = dlg.findChild<QProgressDialog*>("ArchiveProgress"))
                progress->cancel();
        });
        trigger(dlg, "ArchiveAll");
        EXPECT_TRUE(dlg.StatusText().contains("gestopt")) << dlg.StatusText().toStdString();
        EXPECT_FALSE(QFileInfo::exists(drive("Archief/1234/Ingekomen/post.txt")));

        trigger(dlg, "ArchiveAll");
        EXPECT_TRUE(QFileInfo::exists(drive("Archief/1234/Ingekomen/post.txt")));
        EXPECT_EQ(cell(dlg.StringGrid1, 2, 4), "10");
    });
    // The archive row whose archive lies inside its own folder is refused.
    bool refused = false;
    for (const QString& text : ui.MessageTexts())
        refused = refused ||
                  text.startsWith("Backup \"K:\\Archief\\1234\" to \"K:\\Archief\\1234\\Archief\" failed");
    EXPECT_TRUE(refused) << ui.MessageTexts().join('|').toStdString();
}

// "&Wissen" acts only on a folder column, only on an existing absolute
// folder under the configured roots: a name cell, a size, a folder outside
// the roots and a relative path remove nothing. A folder that qualifies is
// moved to the trash after a Yes, and the report says so.
TEST_F(PagesDlgFoldersTest, DeleteRemovesOnlyAFolderUnderTheRoots)
{
    sandbox.writeFile("Tavodrive/Tekst/1234/brief.txt", "x");
    sandbox.writeFile("Tavodrive/Ingekomen/1234/post.txt", "x");
    sandbox.writeFile("elders/bewaar.txt", "x");
    QDir().mkpath(sandbox.tempDir() + "/Tekst");
    TPagesDlg dlg(ProgramSettings());
    dlg.initialize();
    dlg.EditPrnr->setText("1234");
    run(dlg, [&] {
        dlg.PageControl1->setCurrentWidget(dlg.TSArchiveren);
        const qsizetype before = ui.Prompts().size();
        selectCell(dlg, 1, 0); // the name "Tekst"
        trigger(dlg, "Wissen1");
        selectCell(dlg, 1, 2); // a size
        trigger(dlg, "Wissen1");
        EXPECT_EQ(ui.Prompts().size(), before);
        EXPECT_TRUE(dlg.StatusText().startsWith("Wissen: kies een map"));

        for (const QString& elsewhere : {sandbox.root() + "/elders", QString("Tekst"), drive("Tekst"),
                                         QString("K:\\Tekst\\..\\..\\elders"), QString("K:\\Tekst\\9999")}) {
            dlg.StringGrid1->item(1, 1)->setText(elsewhere);
            selectCell(dlg, 1, 1);
            trigger(dlg, "Wissen1");
            EXPECT_TRUE(ui.MessageTexts().last().endsWith("Er is niets verwijderd."))
                << elsewhere.toStdString();
        }
        EXPECT_TRUE(QFileInfo::exists(sandbox.root() + "/elders/bewaar.txt"));
        EXPECT_TRUE(QFileInfo::exists(sandbox.tempDir() + "/Tekst"));
        EXPECT_TRUE(QFileInfo::exists(drive("Tekst")));

        dlg.StringGrid1->item(1, 1)->setText("K:\\Tekst\\1234");
        ui.AnswerMessage(mrNo);
        trigger(dlg, "Wissen1");
        EXPECT_EQ(ui.MessageTexts().last(), "K:\\Tekst\\1234 wissen afgebroken");
        EXPECT_TRUE(QFileInfo::exists(drive("Tekst/1234/brief.txt")));

        ui.AnswerMessage(mrYes);
        trigger(dlg, "Wissen1");
        EXPECT_EQ(ui.MessageTexts().last(), "K:\\Tekst\\1234 naar de prullenbak verplaatst");
        EXPECT_FALSE(QFileInfo::exists(drive("Tekst/1234")));
        EXPECT_TRUE(QFileInfo::exists(drive("Tekst")));
    });
    EXPECT_TRUE(QFileInfo::exists(sandbox.dataHome() + "/Trash/files/1234/brief.txt"));
}

// "Mappen verwijderen" offers the project's folders ticked; Cancel removes
// nothing, OK moves the ticked ones that exist to the trash.
TEST_F(PagesDlgFoldersTest, RemovingTheProjectFoldersAsksFirst)
{
    sandbox.writeFile("Tavodrive/Index/1234 School/x.txt", "x");
    sandbox.writeFile("Tavodrive/Tekst/1234/brief.txt", "x");
    sandbox.writeFile("Tavodrive/Ingekomen/1234/post.txt", "x");
    TPagesDlg dlg(ProgramSettings());
    dlg.initialize();
    dlg.EditPrnr->setText("1234 School");
    run(dlg, [&] {
        for (const bool ok : {false, true}) {
            QTimer::singleShot(0, &dlg, [&dlg, ok] {
                auto* check = dlg.findChild<TFormChecklist*>();
                ASSERT_NE(check, nullptr);
                EXPECT_EQ(check->Title(), "De volgende mappen verwijderen:");
                EXPECT_EQ(check->Items().size(), 4);
                check->SetChecked(2, false); // keep Ingekomen
                (ok ? check->BitBtn1 : check->BitBtn2)->click();
            });
            dlg.BtnDirsErase->click();
            EXPECT_EQ(QFileInfo::exists(drive("Tekst/1234")), !ok);
        }
        EXPECT_FALSE(QFileInfo::exists(drive("Index/1234 School")));
        EXPECT_TRUE(QFileInfo::exists(drive("Ingekomen/1234/post.txt")));
    });
    EXPECT_TRUE(ui.MessageTexts().contains("Verwijderen van directorys van 1234 School is gecancelled."));
}

// The installation check keeps its four groups and texts; the program
// folder's group lists this platform's libraries.
TEST_F(PagesDlgFoldersTest, InstallationCheckListsTheFourGroups)
{
    ProgramSettings().Files.ProgramsFolder = sandbox.root() + "/programma/";
    sandbox.writeFile("programma/language.ini", "");
    ProgramSettings().ThisSystem.Edit()->AppsRoot = "K:\\Apps";
    ProgramSettings().ThisSystem.Edit()->TemplatesRoot = "K:\\Templates";
    ProgramSettings().Documents.ModelFiles = QStringList{"brief.dotx"};
    sandbox.writeFile("Tavodrive/Templates/brief.dotx", "");
    sandbox.writeFile("Tavodrive/Templates/www/panorama.jpg", "");
    TPagesDlg dlg(ProgramSettings());
    run(dlg, [&] {
        dlg.BtnInstallCheck->click();
        EXPECT_EQ(dlg.PageControl1->currentWidget(), dlg.Results);
        saveScreenshot(dlg, "pagesdlg-8-checkfiles");
    });
    const QStringList lines = dlg.Memo1->toPlainText().split('\n');
    EXPECT_TRUE(lines.first().startsWith("Program:"));
    EXPECT_TRUE(lines.contains("No AllInOne.ixi"));
    EXPECT_EQ(lines.filter(QRegularExpression("^----\\(")).size(), 4);
    EXPECT_TRUE(lines.contains("----(" + sandbox.root() + "/programma/)"));
    EXPECT_TRUE(lines.contains("ok: language.ini"));
    EXPECT_TRUE(lines.contains("FAILED:NL.ini (" + sandbox.root() + "/programma/)"));
    EXPECT_TRUE(lines.contains("ok: brief.dotx"));
    EXPECT_TRUE(lines.contains("FAILED:mail.oft (K:\\Templates\\)"));
    EXPECT_TRUE(lines.contains("ok: panorama.jpg"));
    EXPECT_TRUE(lines.contains("FAILED:#tavotable2.html (K:\\Templates\\www\\)"));
    EXPECT_TRUE(lines.contains("ok: Qt database driver QMARIADB"));
    EXPECT_FALSE(lines.filter(QRegularExpression("^ok: OpenSSL ")).isEmpty());
    EXPECT_FALSE(lines.filter(QRegularExpression("^ok: libcurl ")).isEmpty());
    EXPECT_FALSE(lines.filter(QRegularExpression("dll")).size() > 0);
}

// The desktop exports: the plain files carry no password (nor the database
// link), the encrypted package keeps the passwords.
TEST_F(PagesDlgFoldersTest, ExportsLeavePasswordsOutOfPlainFiles)
{
    qputenv(kSettingsPackageKeyVariable, "0123456789abcdef0123456789abcdef");
    const auto uEdit = ProgramSettings().ThisUser.Edit();
    TTavoUser& u = *uEdit;
    u.MyFtpSite = "ftp.velkaro.nl";
    u.MyFtpPassword = "ftpgeheim";
    u.MySmsPassword = "smsgeheim";
    ProgramSettings().ThisSystem.Edit()->DBDriver = "MARIADB";
    ProgramSettings().ThisSystem.Edit()->DBServer = "db.velkaro.nl";
    ProgramSettings().ThisSystem.Edit()->DBLink = "dbgeheim";
    writeDriveFile("Appdata/netwtavo.ini",
                   "[MARIADB]\r\nServer=oud\r\nLink=oudgeheim\r\n[Location]\r\nX=1\r\n");
    const QString desktop = GetDesktopFolder();
    sandbox.writeFile("home/Desktop/AllInOne.ini", "[Oud]\r\nFTPpassword=oud\r\n");

    TPagesDlg dlg(ProgramSettings());
    run(dlg, [&] {
        dlg.BtnSaveIniUser->click();
        EXPECT_EQ(dlg.StatusText(), "Saved to: " + PathJoin(desktop, "ThisTavoUser.ini"));
        dlg.BtnSaveIniSystem->click();
        ui.AnswerMessage(mrYes);
        dlg.BtnSaveIniAllInOne->click();
        EXPECT_EQ(dlg.StatusText(), "Saved to: " + PathJoin(desktop, "AllInOne.ixi"));
    });
    for (const char* name : {"ThisTavoUser.ini", "ThisTavoSystem.ini", "AllInOne.ini"}) {
        QFile f(desktop + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        const QString text = QString::fromUtf8(f.readAll());
        EXPECT_FALSE(text.contains("geheim")) << name << text.toStdString();
        EXPECT_FALSE(text.contains("assword", Qt::CaseInsensitive)) << name;
        EXPECT_FALSE(text.contains(TCrypt::encrypt("ftpgeheim", {}, "0001"))) << name;
    }
    TMemIniFile system(desktop + "/ThisTavoSystem.ini");
    EXPECT_EQ(system.ReadString("MARIADB", "Server", ""), "db.velkaro.nl");
    EXPECT_EQ(system.ReadString("Location", "X", ""), "1");
    TMemIniFile all(desktop + "/AllInOne.ini");
    EXPECT_EQ(all.ReadString("FTP", "FTPSite", ""), "ftp.velkaro.nl");

    TTavoUser read;
    read.Init();
    QString error;
    ASSERT_TRUE(read.IniEncryptedRead(desktop + "/AllInOne.ixi", &error)) << error.toStdString();
    EXPECT_EQ(TCrypt::decrypt(read.MyFtpPassword), "ftpgeheim");
}

// ---- the rules on their own ----

TEST(ProjectArchive, FolderCopyReportsProgressAndStops)
{
    tavotest::Sandbox sandbox;
    for (int i = 0; i < 5; ++i)
        sandbox.writeFile(QString("bron/map%1/f%1.bin").arg(i), QByteArray(1000 + i, 'x'));
    TFolderCopy copy;
    QList<int> seen;
    copy.Progress = [&seen](const TFolderCopyProgress& p) {
        seen << p.filesDone;
        EXPECT_EQ(p.filesTotal, 5);
        EXPECT_EQ(p.bytesTotal, 5010);
        return true;
    };
    ASSERT_TRUE(copy.Run(sandbox.root() + "/bron", sandbox.root() + "/doel")) << copy.ErrorText.toStdString();
    EXPECT_EQ(copy.FilesCopied, 5);
    EXPECT_EQ(copy.BytesCopied, 5010);
    EXPECT_EQ(seen.last(), 5);
    EXPECT_EQ(FolderSize(sandbox.root() + "/doel"), 5010);
    EXPECT_EQ(QFileInfo(sandbox.root() + "/doel/map3/f3.bin").lastModified(),
              QFileInfo(sandbox.root() + "/bron/map3/f3.bin").lastModified());

    int calls = 0;
    copy.Progress = [&calls](const TFolderCopyProgress&) { return ++calls < 3; };
    EXPECT_FALSE(copy.Run(sandbox.root() + "/bron", sandbox.root() + "/doel2"));
    EXPECT_TRUE(copy.Cancelled);
    EXPECT_LT(copy.FilesCopied, 5);

    copy.Progress = {};
    EXPECT_FALSE(copy.Run(sandbox.root() + "/bron", sandbox.root() + "/bron/binnen"));
    EXPECT_FALSE(copy.Run(sandbox.root() + "/ontbreekt", sandbox.root() + "/doel3"));
    EXPECT_FALSE(copy.Run(sandbox.root() + "/bron", "relatief"));
    EXPECT_FALSE(QFileInfo::exists(sandbox.root() + "/bron/binnen"));
}

TEST(ProjectArchive, SizesAreSixtyFourBit)
{
    EXPECT_EQ(FolderSizeText(5'000'000'000LL), "5.000.000.000");
    EXPECT_EQ(FolderSizeText(0), "0");
}

} // namespace

namespace {

// Where the folder's file system offers no trash (here: the trash cannot be
// made because a file stands in its place), removal asks first: No keeps
// the folder, Yes removes it for good; the report says which.
TEST(ProjectArchive, WithoutATrashRemovalAsksFirst)
{
    tavotest::Sandbox sandbox;
    sandbox.writeFile("home/.local/share/Trash", "geen map");
    sandbox.writeFile("Tavodrive/Tekst/1234/brief.txt", "x");
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(sandbox.tempDir());
    struct Back
    {
        QString dir;
        ~Back() { QDir::setCurrent(dir); }
    } back{cwd};
    const QString folder = "K:\\Tekst\\1234";
    int asked = 0;
    QString report;
    EXPECT_EQ(RemoveFolderToTrash(
                  folder, [&asked] { return ++asked > 1; }, report),
              TFolderRemoval::Kept);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(report, "K:\\Tekst\\1234 niet verwijderd");
    EXPECT_TRUE(QFileInfo::exists(sandbox.tavodrive() + "/Tekst/1234/brief.txt"));
    EXPECT_EQ(RemoveFolderToTrash(
                  folder, [&asked] { return ++asked > 1; }, report),
              TFolderRemoval::Deleted);
    EXPECT_EQ(report, "K:\\Tekst\\1234 definitief verwijderd");
    EXPECT_FALSE(QFileInfo::exists(sandbox.tavodrive() + "/Tekst/1234"));
    EXPECT_TRUE(QFileInfo::exists(sandbox.tavodrive() + "/Tekst"));
    // Nothing was left beside the working folder.
    EXPECT_FALSE(QFileInfo::exists(QDir::current().absoluteFilePath("files/1234")));
}

} // namespace
