/*
 * Runs LoadSettings and the functions around it against a sandboxed Tavodrive and roaming folder,
 * and checks which ini file wins, what gets copied and what the user is told. The fixture lays
 * down an all-users ini and an empty user log; each test adds its own user, network or template
 * files before it calls the code. Results are read back from the settings records, the disk, the
 * message texts collected in ui and the user log. Files come first, then their ages, then a
 * snapshot, then the load, because a later write would spoil the comparison.
 */
#include "settings/globals.h"
#include "settings/loadsettings.h"
#include "settings/pathgetters.h"
#include "settingstest.h"

#include "foundation/pathtemplates.h"
#include "platform/localpath.h"
#include "support/freshsettings.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <gtest/gtest.h>

using namespace tavo;

namespace {

// The values name their source, so a test can tell from a setting which file supplied it:
// "db-alle" comes from here, "db-netwerk" from a network file. A load reads this file first and
// the network file over it.
const QByteArray kAllUsersIni = "[Company]\r\nCompanyName=Bureau Alle Gebruikers\r\nprnrwidth=4\r\n"
                                "[Database]\r\nDriver=MYSQL\r\n"
                                "[MYSQL]\r\nServer=db-alle\r\nDatabase=tavo\r\nUser=alle\r\n"
                                "[Location]\r\nSearchroot=K:\\Tekst\\\r\n";

// A Tavodrive with the all-users settings file of the main program, and the
// program running as "tavo" with its user log switched on.
class LoadSettingsTest : public tavotest::SettingsTest
{
protected:
    // The base set-up runs first and the names and files of this fixture are laid on top of it. A
    // test that plays another program replaces these names again before it loads.
    void SetUp() override
    {
        SettingsTest::SetUp();
        ApplicationNameDir = "tavo";
        ApplicationNameIni = "tavo";
        runAs("tavo");
        writeDriveFile("Appdata/Users/AllUsers/tavo/tavo.ini", kAllUsersIni);
    }
    void TearDown() override
    {
        // Undoes the program name set by runAs, so that it does not remain for a following test in
        // the same process.
        SetExeFileName(QString());
        SettingsTest::TearDown();
    }

    // Only the name of the executable matters here, as no file is made in bin. The empty log file
    // has to exist before the load; userLog reads the same file afterwards to see what was added.
    void runAs(const QString& program)
    {
        SetExeFileName(sandbox.root() + "/bin/" + program);
        writeDriveFile("Appdata/Users/testuser/log" + program + ".txt", QByteArray());
    }
    QByteArray userLog(const QString& program = "tavo") const
    {
        return readDriveFile("Appdata/Users/testuser/log" + program + ".txt");
    }

    // Tests write this same file as "roaming/Velkaro/..." relative to the sandbox, so both
    // spellings must keep naming one place. Folder and file name are separate parameters because
    // they are separate arguments of LoadSettings too.
    QString roamingIni(const QString& dir = "tavo", const QString& name = "tavo") const
    {
        return sandbox.appData() + "/Velkaro/" + dir + "/" + name + ".ini";
    }
    QString serverIni(const QString& dir = "tavo", const QString& name = "tavo") const
    {
        return sandbox.tavodrive() + "/Appdata/Users/testuser/" + dir + "/" + name + ".ini";
    }
    // The file a path text names, as a canonical local path.
    static QString fileOf(const QString& path) { return QFileInfo(LocalPath(path)).canonicalFilePath(); }
    static QString userIni(const QString& name) { return "[User]\r\nMyname=" + name + "\r\n"; }

    // Moves the modification time into the past, so 3600 makes a file one hour older than one
    // written just now. The file is opened first because Qt sets times only on an open file. A
    // failing ASSERT leaves this helper only, not the test that called it.
    static void setAge(const QString& file, int secondsAgo)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo),
                                  QFileDevice::FileModificationTime));
    }

    // Every file below the sandbox with its content, to prove a load damaged
    // nothing.
    QMap<QString, QByteArray> snapshot(const QStringList& skip = {}) const
    {
        QMap<QString, QByteArray> files;
        // Hidden files are asked for explicitly, since QDirIterator leaves them out otherwise. The
        // order in which the iterator finds files does not matter, because the map sorts them by
        // path.
        QDirIterator it(sandbox.root(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // A load writes to the user log, so paths containing "/log" are left out; with them,
            // the comparison before and after would fail on a correct load. Entries in skip must
            // be full paths as the iterator gives them.
            if (path.contains("/log") || skip.contains(path))
                continue;
            QFile f(path);
            if (f.open(QIODevice::ReadOnly))
                files.insert(path, f.readAll());
        }
        return files;
    }

    // Matches a whole message text. Use promptedPart when only a piece of the message is known,
    // for example when it holds a path.
    bool prompted(const QString& text) const { return ui.MessageTexts().contains(text); }
    bool promptedPart(const QString& part) const
    {
        for (const QString& t : ui.MessageTexts())
            if (t.contains(part))
                return true;
        return false;
    }
};

// The server copy is made the newer one on purpose: choosing by age would give "Server Jan", so
// "Roaming Jan" shows that a load prefers the roaming copy whatever the times say.
TEST_F(LoadSettingsTest, BothCopiesReadsRoamingAndChangesNeither)
{
    sandbox.writeFile("roaming/Velkaro/tavo/tavo.ini", userIni("Roaming Jan").toUtf8());
    sandbox.writeFile("Tavodrive/Appdata/Users/testuser/tavo/tavo.ini", userIni("Server Jan").toUtf8());
    setAge(roamingIni(), 3600); // the server copy is the newer one
    writeDriveFile("Appdata/netwtavo.ini", "[Company]\r\nCompanyName=Bureau Netwerk\r\n");
    const auto before = snapshot();
    // The snapshot compares contents only. Writing the same bytes again would go unnoticed there,
    // so the modification time is kept as well.
    const QDateTime roamingTime = QFileInfo(roamingIni()).lastModified();

    LoadSettings("tavo", "tavo", QString(), ProgramSettings());

    EXPECT_EQ(ProgramSettings().ThisUser.Get().Myname, "Roaming Jan");
    // Both sides go through fileOf because the stored name and the sandbox path may spell one file
    // differently; the canonical path makes them comparable.
    EXPECT_EQ(fileOf(ProgramSettings().ThisUser.Get().UserIniFilename), fileOf(roamingIni()));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(QFileInfo(roamingIni()).lastModified(), roamingTime);
    EXPECT_FALSE(promptedPart("nog niet geregistreerd"));
    EXPECT_FALSE(promptedPart("snelkoppelingen"));
    EXPECT_TRUE(userLog().contains("Best user ini uit: "));
}

TEST_F(LoadSettingsTest, OnlyTavodriveCopyIsCopiedToRoamingAndRead)
{
    sandbox.writeFile("Tavodrive/Appdata/Users/testuser/tavo/tavo.ini", userIni("Server Jan").toUtf8());
    writeDriveFile("Appdata/netwtavo.ini", "[Company]\r\nCompanyName=Bureau Netwerk\r\n");

    LoadSettings("tavo", "tavo", QString(), ProgramSettings());

    ASSERT_TRUE(QFileInfo::exists(roamingIni()));
    QFile copy(roamingIni());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    // The copy must equal the server file byte for byte, so a load that rewrote the ini in another
    // layout would fail here even with the right name in it.
    EXPECT_EQ(copy.readAll(), userIni("Server Jan").toUtf8());
    EXPECT_EQ(ProgramSettings().ThisUser.Get().Myname, "Server Jan");
    // Asked again after the load, when both copies exist, the resolver must give the roaming file.
    // Its own spelling of the path is kept, because the log line below is compared as plain text
    // and not as a canonical path.
    const QString chosen = ResolveUserIni("tavo", "tavo");
    EXPECT_EQ(fileOf(chosen), fileOf(roamingIni()));
    EXPECT_TRUE(userLog().contains(("Best user ini uit: " + chosen).toUtf8())) << userLog().constData();
    // The provision found both copies: no first-run steps, no registration box.
    EXPECT_FALSE(promptedPart("snelkoppelingen"));
    EXPECT_FALSE(promptedPart("nog niet geregistreerd"));
}

// A caller that resolved the user's file already (the main window, once per
// start) has it read as it stands: no second resolve, so no second copy.
TEST_F(LoadSettingsTest, ResolvedUserFileIsReadWithoutResolvingAgain)
{
    sandbox.writeFile("roaming/Velkaro/tavo/tavo.ini", userIni("Roaming Jan").toUtf8());
    sandbox.writeFile("Tavodrive/Appdata/Users/testuser/tavo/tavo.ini", userIni("Server Jan").toUtf8());
    setAge(serverIni(), 3600); // the roaming copy is the newer one
    writeDriveFile("Appdata/netwtavo.ini", "[Company]\r\nCompanyName=Bureau Netwerk\r\n");
    const auto before = snapshot();

    // A filled third argument is the file to read; the other loads pass an empty one and leave the
    // choice to LoadSettings. The older server copy is given here, so "Server Jan" can only come
    // from obeying the argument: the usual choice would be the roaming copy.
    LoadSettings("tavo", "tavo", serverIni(), ProgramSettings());

    EXPECT_EQ(ProgramSettings().ThisUser.Get().Myname, "Server Jan");
    EXPECT_EQ(fileOf(ProgramSettings().ThisUser.Get().UserIniFilename), fileOf(serverIni()));
    EXPECT_EQ(snapshot(), before) << "the newer roaming copy was synced over the Tavodrive copy";
    EXPECT_TRUE(userLog().contains(("Best user ini uit: " + serverIni()).toUtf8())) << userLog().constData();
}

// With no user file in either place the load reports it and continues. The user's name stays empty
// and no user file is created, while the company and system records are still filled.
TEST_F(LoadSettingsTest, NeitherCopyNamesTheUnregisteredUserAndGoesOn)
{
    writeDriveFile("Appdata/netwtavo.ini", "[Company]\r\nCompanyName=Bureau Netwerk\r\n");

    LoadSettings("tavo", "tavo", QString(), ProgramSettings());

    EXPECT_TRUE(prompted("Gebruiker (testuser) is nog niet geregistreerd voor deze applicatie"))
        << ui.MessageTexts().join("\n").toStdString();
    EXPECT_TRUE(promptedPart("TAVOuser bestaat niet!:"));
    EXPECT_TRUE(ProgramSettings().ThisUser.Get().Myname.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(roamingIni()));
    EXPECT_FALSE(QFileInfo::exists(serverIni()));
    // The company and system reads still ran, the network file's keys winning.
    EXPECT_EQ(ProgramSettings().ThisCompany.Get().CompanyName, "Bureau Netwerk");
    // The network file has no Location section, so this value must come from the all-users file
    // and shows that the second read leaves absent keys alone.
    EXPECT_EQ(ProgramSettings().ThisSystem.Get().SearchRoot, "K:\\Tekst\\");
}

TEST_F(LoadSettingsTest, OtherProgramReadsTavoIniAndLogsItsOwnFile)
{
    // Replaces the "tavo" identity from SetUp before anything is loaded. The all-users file for
    // this program still sits in the tavo folder; only its file name follows the program.
    ApplicationNameDir = "tavocontact";
    ApplicationNameIni = "tavocontact";
    runAs("tavocontact");
    writeDriveFile("Appdata/Users/AllUsers/tavo/tavocontact.ini", kAllUsersIni);
    writeDriveFile("Appdata/netwtavo.ini", "[Company]\r\nCompanyName=Bureau Netwerk\r\n");
    sandbox.writeFile("roaming/Velkaro/tavo/tavo.ini", userIni("Tavo Jan").toUtf8());
    // The two user files carry different names to show which one is read. "Tavo Jan" comes from
    // tavo.ini, while the program's own tavocontact.ini is still resolved: it is copied from the
    // Tavodrive to the roaming folder and named in the log.
    sandbox.writeFile("Tavodrive/Appdata/Users/testuser/tavocontact/tavocontact.ini",
                      userIni("Contact Jan").toUtf8());

    LoadSettings("tavocontact", "tavocontact", QString(), ProgramSettings());

    EXPECT_EQ(ProgramSettings().ThisUser.Get().Myname, "Tavo Jan");
    ASSERT_TRUE(QFileInfo::exists(roamingIni("tavocontact", "tavocontact")));
    EXPECT_TRUE(userLog("tavocontact").contains("Best user ini uit: "));
    EXPECT_TRUE(userLog("tavocontact").contains("tavocontact.ini"));
    EXPECT_TRUE(ProgramSettings().Files.RoamingAppIni.endsWith("/Velkaro/tavocontact/tavocontact.ini"))
        << ProgramSettings().Files.RoamingAppIni.toStdString();
}

// The network settings file read over the all-users file: missing, empty and
// damaged files are reported, keep the first pass and damage no file.
TEST_F(LoadSettingsTest, BadNetworkSettingsFileIsReportedAndKeepsFirstPass)
{
    // The message keeps its %1 open, because the path of the network file is filled in per case
    // just before the check.
    struct Case
    {
        const char* name;
        bool exists;
        QByteArray content;
        QString message; // part of the expected message
    };
    // The binary case passes its length because the text begins with a zero byte, where QByteArray
    // would otherwise stop and give an empty content. The 20 bytes are 3 control bytes, 7 for
    // "[MYSQL]", 1 zero, 8 for "Server=x" and the closing zero of the literal. Lines with only
    // blanks count as empty, not as damaged.
    const Case cases[] = {
        {"missing", false, {}, "TAVOsystem.IniRead: (%1) bestaat niet!"},
        {"empty", true, "", "Instellingenbestand (%1) is leeg."},
        {"blank lines", true, "\r\n  \r\n", "Instellingenbestand (%1) is leeg."},
        {"binary", true, QByteArray("\x00\x01\x02[MYSQL]\x00Server=x", 20),
         "Instellingenbestand (%1) is beschadigd"},
        {"no section", true, "Server=elders\r\nrommel zonder sectie\r\n",
         "Instellingenbestand (%1) is beschadigd"},
    };
    // Both user copies exist and are equal, so the user's part of the load is the same in each
    // case and only the network file varies.
    sandbox.writeFile("roaming/Velkaro/tavo/tavo.ini", userIni("Jan").toUtf8());
    sandbox.writeFile("Tavodrive/Appdata/Users/testuser/tavo/tavo.ini", userIni("Jan").toUtf8());
    // The company data path is the program's ini when there is no network file.
    sandbox.writeFile("bin/tavo.INI", "[Company]\r\nCompanyDataPath=K:\\Appdata\\\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Records and messages are renewed per case. Values or messages left from the case before
        // could otherwise satisfy the checks of this one.
        tavotest::FreshProgramSettings();
        ui.Clear();
        const QString net = sandbox.tavodrive() + "/Appdata/netwtavo.ini";
        // Takes away the file of the previous case. In the first case there is none, so the result
        // of the removal is not looked at.
        QFile::remove(net);
        if (c.exists)
            writeDriveFile("Appdata/netwtavo.ini", c.content);
        // Taken after the network file is in place, so the bad file itself is part of what must
        // stay unchanged.
        const auto before = snapshot();

        LoadSettings("tavo", "tavo", QString(), ProgramSettings());

        // The message names the file the way GetNetwTavoIni spells it, which need not be the local
        // path held in net.
        const QString expected = QString(c.message).arg(GetNetwTavoIni());
        EXPECT_TRUE(promptedPart(expected)) << ui.MessageTexts().join("\n").toStdString();
        EXPECT_EQ(ProgramSettings().ThisCompany.Get().CompanyName, "Bureau Alle Gebruikers");
        EXPECT_EQ(ProgramSettings().ThisSystem.Get().DBServer, "db-alle");
        EXPECT_EQ(ProgramSettings().ThisUser.Get().Myname, "Jan");
        EXPECT_EQ(snapshot(), before);
        if (c.exists) {
            QFile f(net);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), c.content);
        }
    }
}

TEST_F(LoadSettingsTest, NetworkFileWithOnlyDatabaseOverridesOnlyThoseKeys)
{
    sandbox.writeFile("roaming/Velkaro/tavo/tavo.ini", userIni("Jan").toUtf8());
    // Only the database keys are given. Server is the one value that differs from the all-users
    // file; search root, number width and company name are missing here and must survive from the
    // first read.
    writeDriveFile("Appdata/netwtavo.ini", "[Database]\r\nDriver=MYSQL\r\n[MYSQL]\r\nServer=db-netwerk\r\n");

    LoadSettings("tavo", "tavo", QString(), ProgramSettings());

    // The database keys are those of the network file; the rest stays.
    EXPECT_EQ(ProgramSettings().ThisSystem.Get().DBServer, "db-netwerk");
    EXPECT_EQ(ProgramSettings().ThisSystem.Get().SearchRoot, "K:\\Tekst\\");
    EXPECT_EQ(ProgramSettings().ThisSystem.Get().Def_prnrbr, 4);
    EXPECT_EQ(ProgramSettings().ThisCompany.Get().CompanyName, "Bureau Alle Gebruikers");
    // With a network file present, the company data path is that file itself. The comparison is
    // exact, the small drive letter included.
    EXPECT_EQ(ProgramSettings().Files.ThisCompanyDataPath, "k:\\Appdata\\netwtavo.ini");
}

// A network file of one section is read whatever its encoding mark says.
TEST_F(LoadSettingsTest, NetworkFileOfOneSectionIsReadWithAnyByteOrderMark)
{
    const QByteArray body = "[MYSQL]\r\nServer=db-één\r\n";
    // The same text is needed as 16-bit units for the last case: 24 characters give 48 bytes, and
    // the mark FF FE in front makes 50. That mark announces little-endian order, so the case
    // relies on the machine storing its units that way. The accented letters take two bytes in
    // UTF-8 and one unit in UTF-16, so a wrong decoding shows up in DBServer.
    const QString utf16 = QString::fromUtf8(body);
    struct Case
    {
        const char* name;
        QByteArray content;
    } const cases[] = {
        {"UTF-8 with BOM", "\xEF\xBB\xBF" + body},
        {"UTF-8", body},
        {"UTF-16 with BOM",
         "\xFF\xFE" + QByteArray(reinterpret_cast<const char*>(utf16.utf16()), utf16.size() * 2)},
    };
    sandbox.writeFile("roaming/Velkaro/tavo/tavo.ini", userIni("Jan").toUtf8());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tavotest::FreshProgramSettings();
        ui.Clear();
        writeDriveFile("Appdata/netwtavo.ini", c.content);

        LoadSettings("tavo", "tavo", QString(), ProgramSettings());

        EXPECT_TRUE(ui.MessageTexts().filter("beschadigd").isEmpty())
            << ui.MessageTexts().join("\n").toStdString();
        EXPECT_EQ(ProgramSettings().ThisSystem.Get().DBServer, QString::fromUtf8("db-één"));
    }
}

TEST_F(LoadSettingsTest, LoadReadsTheCloudsOfTheUserFile)
{
    // The key of a line in the clouds section becomes the cloud's name and the second field of its
    // value the drive. The first field is the real sandbox folder of the Tavodrive.
    sandbox.writeFile(
        "roaming/Velkaro/tavo/tavo.ini",
        (userIni("Jan") + "[clouds]\r\nServer=" + sandbox.tavodrive() + ";K:;\\#STREAM#\\#PRNR#;10;X\r\n")
            .toUtf8());
    writeDriveFile("Appdata/netwtavo.ini", "[Company]\r\nCompanyName=Bureau Netwerk\r\n");

    LoadSettings("tavo", "tavo", QString(), ProgramSettings());

    EXPECT_EQ(ProgramSettings().MyClouds.Mycloud[0].naam, "Server");
    // Compared in capitals, so the test does not depend on the case in which the drive letter is
    // kept.
    EXPECT_EQ(ProgramSettings().MyClouds.Mycloud[0].drive.toUpper(), "K:");
}

// First run of a registered user on this computer: the server profile is
// copied in-process, hidden files and every program's folder included,
// without overwriting what the roaming place already holds.
TEST_F(LoadSettingsTest, FirstRunCopiesTheServerProfile)
{
    // The server folder is spelled TAVO here. The provision has to find it all the same: the copy
    // and ServerIniTavo keep the capitals, while RoamingIni ends in the small spelling.
    sandbox.writeFile("Tavodrive/Appdata/Users/testuser/TAVO/tavo.ini", userIni("Server Jan").toUtf8());
    sandbox.writeFile("Tavodrive/Appdata/Users/testuser/TAVO/.verborgen", "hidden");
    sandbox.writeFile("Tavodrive/Appdata/Users/testuser/tavocontact/tavocontact.ini", "[User]\r\n");
    sandbox.writeFile("Tavodrive/Appdata/Users/testuser/tavocontact/sub/diep.txt", "diep");
    sandbox.writeFile("Tavodrive/Appdata/Users/testuser/tavoversie/tavoversie.ini", "[server]\r\n");
    // The content differs from the server's "[server]", so the check further down can tell that
    // the local file stayed.
    sandbox.writeFile("roaming/Velkaro/tavoversie/tavoversie.ini", "[lokaal]\r\n");

    UserProfileProvision(ProgramSettings());

    // A file that cannot be opened gives "<missing>" instead of an empty content, so a failed
    // check tells an absent file from an empty one.
    auto read = [&](const QString& relative) {
        QFile f(sandbox.appData() + "/Velkaro/" + relative);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    };
    EXPECT_EQ(read("TAVO/tavo.ini"), userIni("Server Jan").toUtf8());
    EXPECT_EQ(read("TAVO/.verborgen"), "hidden");
    EXPECT_EQ(read("tavocontact/sub/diep.txt"), "diep");
    EXPECT_EQ(read("tavoversie/tavoversie.ini"), "[lokaal]\r\n");
    EXPECT_TRUE(QFileInfo(sandbox.home() + "/Documents/Tavoport").isDir());
    EXPECT_TRUE(prompted("Kopieer de benodigde snelkoppelingen naar een werkbalk (Koppelingen) of desktop"));
    EXPECT_TRUE(ProgramSettings().ThisUser.Get().ServerIniTavo.endsWith(
        "\\Appdata\\Users\\testuser\\TAVO\\tavo.ini"));
    EXPECT_TRUE(ProgramSettings().ThisUser.Get().RoamingIni.endsWith("/Velkaro/tavo/tavo.ini"));

    // A second start finds both copies and does nothing more.
    ui.Clear();
    UserProfileProvision(ProgramSettings());
    EXPECT_TRUE(ui.MessageTexts().isEmpty());
}

TEST_F(LoadSettingsTest, ProgramServerIniComesFromTheProgramTemplate)
{
    writeDriveFile("Apps/tavo/tavo.ini", "[Programma]\r\nVan=sjabloon\r\n");
    UserProfileProvision(ProgramSettings()); // sets the locations (the user is not registered)

    // The first call finds no server file and makes it from the template. The template then gets
    // another text, so that a second copy would be visible in the server file.
    const QString made = ProvisionAppServerIni("tavo", ProgramSettings().ThisUser.Get());
    EXPECT_FALSE(made.isEmpty());
    QFile f(serverIni());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "[Programma]\r\nVan=sjabloon\r\n");
    f.close();

    // An existing server file is returned as it is; the template is not copied again.
    writeDriveFile("Apps/tavo/tavo.ini", "[Programma]\r\nVan=nieuwer\r\n");
    EXPECT_EQ(ProvisionAppServerIni("tavo", ProgramSettings().ThisUser.Get()),
              ProgramSettings().ThisUser.Get().ServerIni);
    // The same QFile object is opened again, which works only because it was closed after the
    // first read; the new open also starts reading at the beginning.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "[Programma]\r\nVan=sjabloon\r\n");
}

// Loading into records of their own provisions the server file their user
// names, also while another program's records are the run's.
TEST_F(LoadSettingsTest, LoadingIntoOwnRecordsProvisionsTheirUsersServerFile)
{
    writeDriveFile("Apps/tavo/tavo.ini", "[Programma]\r\nVan=sjabloon\r\n");
    // The order of these two declarations matters: the accessor answers the record made last, so
    // own must come before running. The assertion guards that before the load starts.
    TProgramSettings own;
    TProgramSettings running; // the youngest: the run's accessor answers it
    ASSERT_EQ(&ProgramSettings(), &running);

    LoadSettings("tavo", "tavo", QString(), own);

    EXPECT_FALSE(own.ThisUser.Get().ServerIni.isEmpty());
    QFile f(serverIni());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "[Programma]\r\nVan=sjabloon\r\n");
    // Code that reached for ProgramSettings() instead of the record passed in would have filled
    // this one.
    EXPECT_TRUE(running.ThisUser.Get().ServerIni.isEmpty());
}

TEST_F(LoadSettingsTest, EndOfRunCopiesTheNewerUserFileOverTheOlder)
{
    sandbox.writeFile("roaming/Velkaro/tavo/tavo.ini", userIni("Nieuw").toUtf8());
    sandbox.writeFile("Tavodrive/Appdata/Users/testuser/tavo/tavo.ini", userIni("Oud").toUtf8());
    setAge(serverIni(), 3600);
    // Fills in the user's file locations, which the sync below takes from ThisUser. It has to run
    // after both files exist, so that it finds them and has no first-run copying to do.
    UserProfileProvision(ProgramSettings());

    // The result is not empty when a copy was made. The server file was set an hour back, so the
    // roaming text "Nieuw" must replace "Oud" and not the other way round.
    EXPECT_FALSE(SyncUserIniNewest(ProgramSettings().ThisUser.Get()).isEmpty());

    QFile f(serverIni());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), userIni("Nieuw").toUtf8());
}

TEST_F(LoadSettingsTest, UnwritableRoamingPlaceReadsTheTavodriveCopy)
{
    sandbox.writeFile("Tavodrive/Appdata/Users/testuser/tavo/tavo.ini", userIni("Server Jan").toUtf8());
    // A file where the roaming folder should be: nothing can be copied there.
    sandbox.writeFile("roaming/Velkaro", "geen map");

    const QString chosen = ResolveUserIni("tavo", "tavo");

    // A copy that cannot be made must not leave the user without settings, so the resolver falls
    // back on the server file itself.
    EXPECT_EQ(fileOf(chosen), fileOf(serverIni()));
}

// Settings that name a folder on the FTP server and hold another form (a
// web address, a drive path) are refused at reading: the user is told the
// form expected and nothing goes on with the wrong value; server folders are
// taken as they are.
TEST_F(LoadSettingsTest, ServerFolderSettingsOfAnotherFormAreRefusedWithTheFormExpected)
{
    struct Case
    {
        const char* ftpRoot;
        const char* ftpDir;
        const char* keptRoot; // "" : refused
        const char* keptDir;
    };
    const Case cases[] = {
        {"/httpdocs/", "/www", "/httpdocs/", "/www"},
        {"ftp://localhost/tavo", "/www/", "", "/www/"},
        {"/httpdocs", "K:\\Web", "", ""},
        {"/httpdocs/../etc/", "https://bureau.nl/www", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ftpRoot);
        ui.Clear();
        tavotest::FreshProgramSettings();
        // The two settings come from different files and land in different records: FTPdir from
        // the user's ini in ThisUser, FTProot from the network file in ThisSystem. One can
        // therefore be refused while the other is kept.
        sandbox.writeFile(
            "roaming/Velkaro/tavo/tavo.ini",
            (userIni("Jan") + "[FTP]\r\nFTPdir=" + QString::fromLatin1(c.ftpDir) + "\r\n").toUtf8());
        writeDriveFile("Appdata/netwtavo.ini", "[Location]\r\nFTProot=" + QByteArray(c.ftpRoot) + "\r\n");

        LoadSettings("tavo", "tavo", QString(), ProgramSettings());

        EXPECT_EQ(ProgramSettings().ThisSystem.Get().FtpRoot, QString::fromLatin1(c.keptRoot));
        EXPECT_EQ(ProgramSettings().ThisUser.Get().MyFtpDir, QString::fromLatin1(c.keptDir));
        const QStringList told = ui.MessageTexts().filter("is geen servermap");
        const int refused = (QString::fromLatin1(c.keptRoot).isEmpty() ? 1 : 0) +
                            (QString::fromLatin1(c.keptDir).isEmpty() ? 1 : 0);
        EXPECT_EQ(told.size(), refused) << ui.MessageTexts().join('\n').toStdString();
        for (const QString& text : told)
            EXPECT_TRUE(text.contains("zoals \"/httpdocs/\"")) << text.toStdString();
        if (QString::fromLatin1(c.keptRoot).isEmpty()) {
            // The message must name the setting and quote the refused value, so that the user can
            // find it in the file.
            EXPECT_EQ(told.filter(QStringLiteral("FTProot in ")).size(), 1);
            EXPECT_EQ(told.filter(QStringLiteral("\"%1\" is geen servermap").arg(c.ftpRoot)).size(), 1);
        }
    }
}

} // namespace
