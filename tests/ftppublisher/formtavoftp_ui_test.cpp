/*
 * Drives the publishing window and its log window through their public widgets and methods, partly
 * against a real FTP server. The fixture prepares settings and a sandbox, and openConnected gives
 * a logged-in window with an empty httpdocs folder under m_base, which the server tests then fill.
 * Results are checked in several places at once: the widgets, the log text, the questions put to
 * the user, the folders on the server and the cache files on disk. Answers to message boxes are
 * queued before the call that asks, so the order of those lines matters.
 */
#include "ftppublisher/forminfo_ui.h"
#include "ftppublisher/formtavoftp_ui.h"

#include "foundation/tcrypt.h"
#include "platform/hooks.h"
#include "platform/userinteraction.h"
#include "settings/globals.h"
#include "settings/programlog.h"
#include "settings/tavouser.h"

#include "publishertest.h"
#include "support/freshsettings.h"
#include "support/screenshot.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace tavo;

namespace {

// Keeps the display order, so comparing the result with a fixed list also checks how the window
// sorts its entries.
QStringList lines(const QListWidget* list)
{
    QStringList result;
    for (int i = 0; i < list->count(); ++i)
        result << list->item(i)->text();
    return result;
}

// The shared publisher sandbox, with an icons root holding the disclaimer
// page.
class PublisherWindowTest : public tavotest::PublisherTest
{
protected:
    PublisherWindowTest() : PublisherTest("h25w") {}

    void SetUp() override
    {
        PublisherTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone. Without this check
        // the set-up would go on with a sandbox that is half made.
        if (HasFatalFailure())
            return;
        ProgramSettings().ThisSystem.Edit()->IconsRoot = "K:\\Icons\\";
        sandbox.writeFile("Tavodrive/Icons/disclaimer.html", "<html>Disclaimer</html>");
    }

    // The window on the test server's account (TLS against the test CA when
    // asked), connected, with the FTP root made.
    void openConnected(bool tls = true)
    {
        const auto server = tavotest::FtpServer::fromEnvironment();
        form = std::make_unique<TFormTavoFTP>(tavo::ProgramSettings());
        form->FtpUseTls = tls;
        form->FtpCaFile = server.caFile;
        // Host and port travel as one text, "host:port", and the password is taken as it is stored
        // in the user record.
        form->SetFtpSettings(QStringLiteral("%1:%2").arg(server.host).arg(server.port), server.user,
                             ProgramSettings().ThisUser.Get().MyFtpPassword, "/");
        ASSERT_TRUE(form->Tryconnect()) << form->Memo1->toPlainText().toStdString();
        // The base folder comes first because httpdocs is made inside it.
        ASSERT_TRUE(form->IdFTP1.MakeDir(m_base));
        ASSERT_TRUE(form->IdFTP1.MakeDir(m_base + "/httpdocs"));
    }
};

} // namespace

TEST_F(PublisherWindowTest, WindowShowsItsControlsAndStartsDisconnected)
{
    TFormInfo info;
    form = std::make_unique<TFormTavoFTP>(tavo::ProgramSettings());
    // The free function hands out the window that was just constructed, so other code reaches the
    // same object.
    EXPECT_EQ(FormTavoFTP(), form.get());
    EXPECT_EQ(form->windowTitle(), "Publiceren");
    EXPECT_EQ(form->Memo1->toPlainText(), "Status");
    EXPECT_EQ(form->EditFTPdir->placeholderText(), "/httpdocs/0000");
    EXPECT_EQ(form->EditFTPdir->toolTip(), "Serverlocatie");
    EXPECT_EQ(form->ButtonAll->text(), "Publiceer Alle");
    EXPECT_EQ(form->ButtonOnlyNew->toolTip(), "Publiceer alleen nieuwe documenten (niet overschrijven)");
    EXPECT_TRUE(form->CheckBoxCloseWhenReady->isChecked());
    EXPECT_EQ(form->LabelFTP->text(), "<FTP directory>");
    EXPECT_EQ(form->ConnectLed->property("lamp").toString(), "red");
    EXPECT_EQ(info.Memo1->toPlainText(), "Log Dezidivodoreda");
    EXPECT_EQ(info.windowTitle(), "FormInfo");

    ProgramSettings().Switches.ExpertMode = true; // the whole window in view
    form->show();
    // Showing the window replaces the plain title by one with the project and the size of the
    // queue. Only the beginning is compared, as more text may follow.
    EXPECT_TRUE(form->windowTitle().startsWith("1010 - Publiceren: 0 files 0 kB"))
        << form->windowTitle().toStdString();
    EXPECT_FALSE(form->BtnRemotePublish->isEnabled());
    // Auto-show is expected to be on once the window has been shown; the log window relies on this
    // flag to come up by itself.
    EXPECT_TRUE(PublisherRunState().InfoAutoShow);
    form->StatusLog("Klaar voor publicatie");
    tavotest::saveScreenshot(*form, "publisher_window");
}

TEST_F(PublisherWindowTest, LogWindowStampsAndShowsItselfOnceAutoShowIsOn)
{
    PublisherRunState().InfoAutoShow = false;
    TFormInfo info;
    info.hide();
    // no run started: the stamp is minutes, seconds and milliseconds of the clock
    info.MessageAdd("zonder start");
    // The log starts with a line of its own, so the new message is the last line and not the
    // first.
    const QString first = info.Memo1->toPlainText().split('\n').last();
    const QRegularExpression stamp("^(\\d\\d):(\\d\\d),\\d{3} zonder start$");
    const auto m = stamp.match(first);
    ASSERT_TRUE(m.hasMatch()) << first.toStdString();
    const int minute = QTime::currentTime().minute();
    // The clock is read after the stamp was made and may have passed into the next minute. The
    // minute before is accepted too: at minute 0, (0 + 59) % 60 gives 59.
    EXPECT_TRUE(m.captured(1).toInt() == minute || m.captured(1).toInt() == (minute + 59) % 60);
    EXPECT_FALSE(info.isVisible());

    // Starts a run: the title and text are replaced and the stamps count from here. "00:0" below
    // therefore means less than ten seconds since the start, not a time of the clock.
    info.MessageNew("Publiceren 1010", "Start");
    EXPECT_EQ(info.windowTitle(), "Publiceren 1010");
    info.MessageAdd("stap");
    EXPECT_TRUE(info.Memo1->toPlainText().startsWith("Start\n00:0"))
        << info.Memo1->toPlainText().toStdString();
    EXPECT_FALSE(info.isVisible());

    PublisherRunState().InfoAutoShow = true;
    info.MessageAdd("nu zichtbaar");
    EXPECT_TRUE(info.isVisible());
    // Hiding the window does not switch auto-show off, so the next message brings it back.
    info.hide();
    info.MessageAdd("weer zichtbaar");
    EXPECT_TRUE(info.isVisible());
    info.BBtnClearMemo1->click();
    EXPECT_TRUE(info.Memo1->toPlainText().isEmpty());
}

TEST_F(PublisherWindowTest, SettingsComeFromTheUsersFileAndThePasswordFromTheUserRecord)
{
    // Stored encrypted, and different from the password in the ini file, so the account below
    // shows which of the two is used for the login.
    ProgramSettings().ThisUser.Edit()->MyFtpPassword =
        TCrypt::encrypt("uit-gebruiker", QString(), kUserPasswordEncoding);
    // Section and key names are written in other letter cases here than in the second file, and
    // both have to be read.
    sandbox.writeFile("roaming/Velkaro/tavo/tavo.ini",
                      "[ftp]\r\nFTPSITE=ftp.bureau.nl:2121\r\nftpuser=jan\r\n"
                      "FTPpassword=00016E696574\r\nFtpDir=/httpdocs/\r\nFtpTls=0\r\n");
    form = std::make_unique<TFormTavoFTP>(tavo::ProgramSettings());
    form->readFtpSettings();
    EXPECT_EQ(form->FtpHost, "ftp.bureau.nl:2121");
    EXPECT_EQ(form->FtpUser, "jan");
    // The field keeps the ini text as it stands, while the account gets the decrypted password of
    // the user record.
    EXPECT_EQ(form->FtpPassword, "00016E696574");
    EXPECT_EQ(form->FtpServerDir, "/httpdocs/");
    EXPECT_FALSE(form->FtpUseTls);
    // The site setting is split at the colon: "ftp.bureau.nl:2121" gives the host and port 2121.
    // Without a colon, as in the second file, the port is 21.
    EXPECT_EQ(form->IdFTP1.Account().host, "ftp.bureau.nl");
    EXPECT_EQ(form->IdFTP1.Account().port, 2121);
    EXPECT_EQ(form->IdFTP1.Account().password, "uit-gebruiker");

    // without the key TLS is on
    sandbox.writeFile("roaming/Velkaro/tavo/tavo.ini", "[FTP]\r\nFtpsite=ftp.bureau.nl\r\n");
    // Reads into the same window again. TLS was off after the first file, so finding it on shows
    // that a missing key brings the default back and does not keep the earlier value.
    form->readFtpSettings();
    EXPECT_TRUE(form->FtpUseTls);
    EXPECT_EQ(form->IdFTP1.Account().port, 21);
    EXPECT_FALSE(form->Memo1->toPlainText().contains("uit-gebruiker"));
}

TEST_F(PublisherWindowTest, ConnectsWithAndWithoutTlsAndReportsTheLogin)
{
    TAVO_REQUIRE_FTP();
    const auto server = tavotest::FtpServer::fromEnvironment();
    // Each round builds a new window and logs in again, once plain and once with TLS.
    for (const bool tls : {false, true}) {
        SCOPED_TRACE(tls);
        openConnected(tls);
        EXPECT_EQ(form->ConnectLed->property("lamp").toString(), "green");
        EXPECT_EQ(form->SSLcheck(), tls);
        EXPECT_TRUE(
            memo().contains(QStringLiteral("loggedin on %1 as %2, root:/").arg(server.host, server.user)))
            << memo().toStdString();
        EXPECT_TRUE(form->LabelFTP->text().startsWith("connected to " + server.host + ": /"));
        // The log names host, user and root folder but must not contain the password.
        EXPECT_FALSE(memo().contains(server.password));
        // A second call on an open connection succeeds without a new login and says so in the log.
        EXPECT_TRUE(form->Tryconnect());
        EXPECT_TRUE(memo().contains("TryConnect: Continue using opened Connection..."));
        // The next round asserts that it can make the same folders, so this round's tree is
        // removed first.
        if (!tls)
            removeTree(m_base);
    }
}

// Without a connection there is no folder to create: the failure is
// reported and nothing is asked.
TEST_F(PublisherWindowTest, FailedConnectionIsReportedAndNoFolderQuestionAsked)
{
    TAVO_REQUIRE_FTP();
    TFormInfo info;
    form = std::make_unique<TFormTavoFTP>(tavo::ProgramSettings());
    // Port 1 on the loopback address is expected to have no listener, so the connection fails
    // without a network outside the machine.
    form->SetFtpSettings("127.0.0.1:1", "jan", QString(), "/");
    // A folder is passed on purpose: it cannot be found either, but the connection fails first, so
    // the question whether to create it must not come up.
    EXPECT_FALSE(form->Tryconnect("/httpdocs/1010"));
    EXPECT_EQ(form->LabelFTP->text(), "connection to <127.0.0.1> failed.");
    EXPECT_TRUE(info.Memo1->toPlainText().contains("TryConnect: Connection (127.0.0.1) failed"));
    EXPECT_TRUE(memo().contains("Geen antwoord van FTP-server 127.0.0.1:1"));
    EXPECT_TRUE(ui.MessageTexts().isEmpty()) << ui.MessageTexts().join('\n').toStdString();
    EXPECT_EQ(form->ConnectLed->property("lamp").toString(), "red");
}

TEST_F(PublisherWindowTest, MissingFolderIsMadeOnYesAndLeftOnNo)
{
    TAVO_REQUIRE_FTP();
    openConnected();
    // The answer is queued before the call, because Tryconnect asks during the call and needs it
    // there.
    ui.AnswerMessage(mrNo);
    EXPECT_FALSE(form->Tryconnect(m_base + "/nee"));
    ui.AnswerMessage(mrYes);
    EXPECT_TRUE(form->Tryconnect(m_base + "/ja"));
    // After Yes the new folder is not just made but is also the current one.
    EXPECT_EQ(form->IdFTP1.CurrentDir(), m_base + "/ja");
    EXPECT_EQ(ui.MessageTexts(), (QStringList{m_base + "/nee niet gevonden, aanmaken ?",
                                              m_base + "/ja niet gevonden, aanmaken ?"}));
    // Size gives -1 and ChangeDir fails, two independent signs that No left nothing on the server.
    EXPECT_EQ(form->IdFTP1.Size(m_base + "/nee"), -1);
    EXPECT_FALSE(form->IdFTP1.ChangeDir(m_base + "/nee"));
}

// Works on path texts and list items alone, so no server is needed.
TEST(PublisherProjectFolders, ProjectFolderOfAServerPath)
{
    tavotest::FreshProgramSettings();
    ProgramSettings().ThisUser.Edit()->UserIniFilename = "x";
    ProgramSettings().ThisSystem.Edit()->FtpRoot = "/httpdocs/";
    TFormTavoFTP form(tavo::ProgramSettings());
    struct Case
    {
        const char* path;
        const char* prnr;
    };
    // The project is the first folder below the FTP root: "/httpdocs/1234/home/sub" loses the root
    // and everything after "1234". A name such as "2024-07" counts as well, and an empty path
    // gives an empty project.
    for (const Case& c : {Case{"/httpdocs/1234/home/sub", "1234"}, Case{"/httpdocs/1234", "1234"},
                          Case{"/httpdocs/2024-07/docs", "2024-07"}, Case{"", ""}}) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(form.FtpDirPrnr(c.path), c.prnr);
    }
    form.FtpPrnrSet("1234");
    EXPECT_EQ(form.EditFTPdir->text(), "/httpdocs/1234");

    EXPECT_FALSE(form.ListboxSubDirsContains("/httpdocs/1234"));
    form.ListBoxSubDirs->addItem("/httpdocs/1234");
    EXPECT_TRUE(form.ListboxSubDirsContains("/httpdocs/1234"));
    // The match is on the beginning of a listed item and works one way: a parent of a listed
    // folder is found, a folder below it is not.
    EXPECT_TRUE(form.ListboxSubDirsContains("/httpdocs")); // the location begins with it
    EXPECT_FALSE(form.ListboxSubDirsContains("/httpdocs/1234/docs"));
}

TEST_F(PublisherWindowTest, NewProjectIsMadeListedAndCachedOnBothSides)
{
    TAVO_REQUIRE_FTP();
    openConnected();
    const QString root = m_base + "/httpdocs/";
    ASSERT_TRUE(form->IdFTP1.MakeDir(root + "2024-07"));
    // Not a project name, so it must stay out of the project list and its cache file later on.
    ASSERT_TRUE(form->IdFTP1.MakeDir(root + "Archief"));
    // An empty project number means the current project, here 1010.
    form->FTPPrnrSetDefault(QString());
    EXPECT_EQ(form->EditFTPdir->text(), root + "1010");

    EXPECT_TRUE(form->FTPPrnrCreate("1010")) << memo().toStdString();
    EXPECT_TRUE(ui.Problems().isEmpty()) << ui.Problems().join('\n').toStdString();

    // the server layout of a new project
    QList<FtpEntry> entries;
    ASSERT_TRUE(form->IdFTP1.List(root + "1010", entries));
    QStringList names;
    for (const FtpEntry& e : entries)
        names << e.name;
    // Sorted before comparing, so the test does not depend on the order in which the server lists
    // the folders.
    names.sort();
    EXPECT_EQ(names, (QStringList{"docs", "home"}));
    const QString back = sandbox.root() + "/disclaimer.html";
    ASSERT_TRUE(form->IdFTP1.Download(root + "1010/docs/disclaimer.html", back));
    QFile disclaimer(back);
    ASSERT_TRUE(disclaimer.open(QIODevice::ReadOnly));
    EXPECT_EQ(disclaimer.readAll(), "<html>Disclaimer</html>");

    // only project folder names, and the cache of them
    EXPECT_EQ(lines(form->ListBoxPrnrs), (QStringList{"1010", "2024-07"}));
    QFile prnrs(sandbox.tavodrive() + "/Index/WebPrnrs.txt");
    ASSERT_TRUE(prnrs.open(QIODevice::ReadOnly));
    // The raw bytes are compared: one project on each line, with CR LF after the last one too.
    EXPECT_EQ(prnrs.readAll(), "1010\r\n2024-07\r\n");

    // the project's folders, cached locally and stored in its docs folder
    EXPECT_EQ(lines(form->ListBoxSubDirs), (QStringList{root + "1010/docs", root + "1010/home"}));
    EXPECT_FALSE(form->NeedFtpRefresh);
    // One expected text serves for both copies, so the local file and the one in the server's docs
    // folder have to be identical byte for byte.
    const QByteArray expected = (root + "1010/docs\r\n" + root + "1010/home\r\n").toUtf8();
    QFile local(sandbox.tavodrive() + "/Publ/1010 Omschrijving/webdirslist.txt");
    ASSERT_TRUE(local.open(QIODevice::ReadOnly));
    EXPECT_EQ(local.readAll(), expected);
    const QString served = sandbox.root() + "/webdirslist.txt";
    ASSERT_TRUE(form->IdFTP1.Download(root + "1010/docs/webdirslist.txt", served));
    QFile servedFile(served);
    ASSERT_TRUE(servedFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(servedFile.readAll(), expected);

    // read back from the caches without the server
    form->ListBoxPrnrs->clear();
    // The result tells whether the asked project is in the cached list: 1010 is, 9999 is not.
    EXPECT_TRUE(form->ListBoxPrnrsLocalRead("1010"));
    EXPECT_FALSE(form->ListBoxPrnrsLocalRead("9999"));
    EXPECT_TRUE(form->ListBoxSubDirsLocalread("1010"));
    // The list box still held two folders before the read, so two and not four shows that reading
    // replaces the items.
    EXPECT_EQ(form->ListBoxSubDirs->count(), 2);

    // a path two levels below an existing folder: both levels, shorter first
    const QString deep = root + "1010/home/a/b";
    form->makeADirPath(deep);
    EXPECT_EQ(form->IdFTP1.CurrentDir(), deep);
    const QString log = memo();
    // The closing bracket keeps the search for "home/a" from hitting "home/a/b", so the two
    // positions belong to separate log lines.
    EXPECT_LT(log.indexOf("MakeDir (" + root + "1010/home/a)"), log.indexOf("MakeDir (" + deep + ")"));
    EXPECT_TRUE(form->ListboxSubDirsContains(deep));

    // a path that climbs out of the project's folder by ".." makes nothing
    for (const QString& climbing : {root + "1010/home/../../escaped", root + "1010\\..\\escaped"}) {
        // Both spellings end at the same place, httpdocs/escaped: one goes up twice from
        // 1010/home, the other once from 1010 with backslashes. One check on that folder therefore
        // covers both.
        form->makeADirPath(climbing);
        EXPECT_FALSE(form->CreateADir(climbing)) << climbing.toStdString();
        EXPECT_FALSE(form->IdFTP1.ChangeDir(root + "escaped")) << climbing.toStdString();
        EXPECT_FALSE(form->ListboxSubDirsContains(climbing));
    }
}

TEST_F(PublisherWindowTest, ProjectInitFindsAnExistingProjectAndItsDocuments)
{
    TAVO_REQUIRE_FTP();
    openConnected();
    const QString root = m_base + "/httpdocs/";
    const QString file = sandbox.writeFile("plan.pdf", "pdf");
    // Neither 1010 nor its docs folder exists yet, so the upload itself has to bring them into
    // being.
    ASSERT_TRUE(form->IdFTP1.Upload(file, root + "1010/docs/plan.pdf", true));
    ASSERT_TRUE(form->IdFTP1.MakeDir(root + "1010/home"));

    // The empty argument stands for the current project. Since it exists already, the call fills
    // the project, folder and document lists.
    EXPECT_TRUE(form->FTPPrnrInit(QString())) << memo().toStdString();
    EXPECT_TRUE(ui.Problems().isEmpty()) << ui.Problems().join('\n').toStdString();
    EXPECT_EQ(lines(form->ListBoxPrnrs), QStringList{"1010"});
    EXPECT_EQ(lines(form->ListBoxSubDirs), (QStringList{root + "1010/docs", root + "1010/home"}));
    ASSERT_EQ(form->ListViewDocs->topLevelItemCount(), 1);
    EXPECT_EQ(form->ListViewDocs->topLevelItem(0)->text(0), "plan.pdf");

    // a project without folders asks for a fresh read next time
    ASSERT_TRUE(form->IdFTP1.MakeDir(root + "2020"));
    form->ListBoxSubDirs->clear();
    // Set to false beforehand, so a true value at the end can come only from reading the folder
    // without subfolders.
    form->NeedFtpRefresh = false;
    ASSERT_TRUE(form->IdFTP1.ChangeDir(root + "2020"));
    form->FtpPrnrSet("2020");
    form->FTPGetDataSubdirs(form->ListBoxSubDirs, true, true);
    EXPECT_TRUE(form->NeedFtpRefresh);
}

TEST_F(PublisherWindowTest, DoubleClickOnAProjectFolderMovesThereAndDropsTheOtherProjectsQueue)
{
    TAVO_REQUIRE_FTP();
    openConnected();
    const QString root = m_base + "/httpdocs/";
    ASSERT_TRUE(form->IdFTP1.MakeDir(root + "1010"));
    ASSERT_TRUE(form->IdFTP1.MakeDir(root + "2020"));
    ASSERT_TRUE(form->IdFTP1.MakeDir(root + "2020/docs"));
    ASSERT_TRUE(form->IdFTP1.MakeDir(root + "2020/home"));
    form->FTPPrnrSetDefault(QString());
    form->ListboxPrnrsRead();
    ASSERT_EQ(lines(form->ListBoxPrnrs), (QStringList{"1010", "2020"}));

    // a file queued for project 1010
    ASSERT_TRUE(form->list.UploadlistAdd(sandbox.writeFile("plan.pdf", "pdf"), "plan.pdf"));
    // The queue and its view are separate: the view follows after this refresh, which is why both
    // are checked again at the end.
    form->ListViewFilenamesRefresh();
    ASSERT_EQ(form->ListViewFilenames->topLevelItemCount(), 1);

    // The handler works on the current item, so 2020 has to be selected before it is called.
    form->ListBoxPrnrs->setCurrentItem(form->ListBoxPrnrs->findItems("2020", Qt::MatchExactly).first());
    form->ListBoxPrnrsDblClick();
    EXPECT_EQ(form->EditFTPdir->text(), root + "2020");
    EXPECT_EQ(lines(form->ListBoxSubDirs), (QStringList{root + "2020/docs", root + "2020/home"}))
        << memo().toStdString();
    // the queue went with the project it was meant for, in the list and in the view alike
    EXPECT_EQ(form->list.Count(), 0);
    EXPECT_EQ(form->ListViewFilenames->topLevelItemCount(), 0);
}

// The web folders of a project made in one go: the project is made when
// missing, every listed folder exists afterwards, and the expert gets the
// window with its log in view while anyone else reads the status line.
TEST_F(PublisherWindowTest, WebFoldersAreMadeAndTheExpertSeesTheWindow)
{
    TAVO_REQUIRE_FTP();
    openConnected();
    const QString project = m_base + "/httpdocs/1010";
    for (const bool expert : {false, true}) {
        ProgramSettings().Switches.ExpertMode = expert;
        // Each round uses its own menu folder, so the second round has to create folders too and
        // cannot pass on those of the first.
        const QString menu = project + (expert ? "/uitvoering" : "/ontwerp");
        // The parent stands before its child in the list, and project 1010 itself does not exist
        // yet in the first round.
        form->PublishDirlist(QString(), {menu, menu + "/installaties"});
        EXPECT_EQ(form->isVisible(), expert);
        if (!expert) {
            EXPECT_EQ(form->statusBar()->currentMessage(), "Finished creating webdirectories.");
        }
        QList<FtpEntry> entries;
        // Continues the open connection or makes a new one, so the listing below does not depend
        // on how the publishing call left it.
        ASSERT_TRUE(form->Tryconnect());
        ASSERT_TRUE(form->IdFTP1.List(menu, entries)) << memo().toStdString();
        ASSERT_EQ(entries.size(), 1) << memo().toStdString();
        EXPECT_EQ(entries.first().name, "installaties");
    }
    // The expert round leaves the window on the screen, so it is closed here.
    form->close();
}

// A server location typed into the window must be a server folder: another
// form is refused with the form expected, the location before it comes
// back; a folder is taken.
TEST_F(PublisherWindowTest, TypedServerLocationOfAnotherFormIsRefused)
{
    TFormInfo info;
    form = std::make_unique<TFormTavoFTP>(tavo::ProgramSettings());
    form->EditFTPdir->setText(m_base + "/httpdocs/1010");
    struct Case
    {
        QString typed;
        bool taken;
    };
    // Refused are a URL, a drive path, a path without a leading slash and one that climbs by "..".
    // The last case is taken as typed, with its trailing slash.
    const Case cases[] = {
        {"ftp://localhost/tavo/1010", false},
        {"K:\\Publ\\1010", false},
        {"httpdocs/1010", false},
        {m_base + "/httpdocs/../../1010", false},
        {m_base + "/httpdocs/1010/", true},
    };
    QString before = form->EditFTPdir->text();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        QFocusEvent focus(QEvent::FocusIn);
        // Sent while the field still holds the old location, as when a user enters the field,
        // before the new text replaces it. Sending the event directly works without a visible
        // window.
        QApplication::sendEvent(form->EditFTPdir, &focus);
        form->EditFTPdir->setText(c.typed);
        // An answer is queued only when a message is expected, since a location that is taken asks
        // nothing.
        if (!c.taken) {
            ui.AnswerMessage(mrOk);
        }
        // setText does not emit editingFinished in Qt, so the end of typing is signalled by hand
        // to start the check.
        emit form->EditFTPdir->editingFinished();
        EXPECT_EQ(form->EditFTPdir->text(), c.taken ? c.typed : before);
        const QStringList told = ui.MessageTexts().filter("is geen servermap");
        EXPECT_EQ(told.size(), c.taken ? 0 : 1) << ui.MessageTexts().join('\n').toStdString();
        if (!c.taken && !told.isEmpty()) {
            // The example in the message is built from the configured server root, so it shows a
            // location that fits this server.
            EXPECT_TRUE(told.first().contains(QStringLiteral("zoals \"%1/httpdocs/1010\"").arg(m_base)))
                << told.first().toStdString();
        }
        // Reads back what the field holds now, so the next case is compared with the location that
        // was really accepted or restored.
        before = form->EditFTPdir->text();
        // Messages pile up over the rounds; without clearing, the count of one would fail from the
        // second refusal on.
        ui.Clear();
    }
}
