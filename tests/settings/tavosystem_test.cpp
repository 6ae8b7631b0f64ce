/*
 * Exercises the system settings record: reading it from an ini file, writing it back, listing it
 * with the password masked, and checking its folders and required texts. The reader and the writer
 * use different keys for some values, so several tests fix which key wins when a file holds both.
 * Files and folders live on a sandbox drive that the code sees as K:, and messages to the user are
 * collected for comparison. The last test covers the single-value check by itself.
 */
#include "settings/runsettings.h"
#include "settings/settingsfiles.h"
#include "settings/tavosystem.h"
#include "settingstest.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace tavo;

namespace {

const QString kNetw = QStringLiteral("K:\\Appdata\\netwtavo.ini");

class TavoSystemTest : public tavotest::SettingsTest
{
protected:
    // Read as the run's system settings: the run's driver is `database`'s.
    TTavoSystem readNetw(const QByteArray& content, TTavoSystem start = {})
    {
        // The file has to exist before IniRead, which otherwise only reports it missing. The start
        // record is a copy, so a test can prefill values and see which of them the read replaces,
        // without its own record changing.
        writeDriveFile("Appdata/netwtavo.ini", content);
        start.IniRead(kNetw, &database);
        return start;
    }

    // Receives the driver from the read. Each test gets a new fixture object, so nothing carries
    // over from another test.
    TDatabaseRun database;

    // A record whose roots all exist on the Tavodrive and whose texts are set.
    TTavoSystem completeRecord()
    {
        TTavoSystem s;
        s.DBDriver = "MYSQL";
        s.DBProvider = "MariaDB";
        s.DBServer = "db.kantoor";
        s.DBPort = "3306";
        s.DBDatabase = "tavo";
        s.DBUser = "tavo";
        s.DBLink = "geheim";
        s.PublPre = "K:\\Publ";
        s.PublPost = "Tekeningen";
        s.HttpWWWroot = "https://www.kantoor.nl/projecten/";
        s.TempHtmlRoot = "K:\\Temp";
        s.MailPre = "K:\\Mail";
        s.MailPost = "Post";
        // The position in this list decides the folder name: IndexRoot becomes K:\Root0,
        // AppDatapath K:\Root9 and FtpRoot K:\Root11. Every call therefore gives the same paths,
        // which the Init test uses when it compares with a second record.
        QString* roots[] = {&s.IndexRoot, &s.SearchRoot,  &s.IngekomenRoot, &s.HistoryRoot,
                            &s.Publroot,  &s.WerkRoot,    &s.TemplatesRoot, &s.IconsRoot,
                            &s.AppsRoot,  &s.AppDatapath, &s.ScansRoot,     &s.FtpRoot};
        int i = 0;
        for (QString* root : roots) {
            const QString name = QStringLiteral("Root%1").arg(i++);
            // mkpath also succeeds when the folder is already there, so a test may build more than
            // one record.
            QDir().mkpath(sandbox.tavodrive() + "/" + name);
            *root = "K:\\" + name;
        }
        return s;
    }
};

struct DriverCase
{
    const char* name;
    QByteArray file;
    QString driver;
    QString server;
    // The driver as the database run holds it. It can differ in case from the record's:
    // Driver=mssql stays mssql in the record but arrives here as MSSQL.
    QString databaseDriver;
};

// The parameter comes in through WithParamInterface because the fixture already derives from the
// gtest base class; TestWithParam would bring in that base a second time.
class TavoSystemDriverTest : public TavoSystemTest, public ::testing::WithParamInterface<DriverCase>
{
};

} // namespace

TEST_P(TavoSystemDriverTest, DatabaseSectionIsNamedByTheDriver)
{
    const DriverCase& c = GetParam();
    TTavoSystem start;
    // Old values that the read must replace. Without them, a connection that was never touched
    // would look the same as one that was cleared.
    start.DBServer = "was";
    start.DBLink = "oud";
    const TTavoSystem s = readNetw(c.file, start);
    EXPECT_EQ(s.DBDriver, c.driver);
    EXPECT_EQ(s.DBServer, c.server);
    EXPECT_EQ(database.DatabaseDriver, c.databaseDriver);
    // The connection keys have an empty default: a file without them clears them.
    if (c.server.isEmpty()) {
        EXPECT_EQ(s.DBLink, "");
    }
}

// The files with both sections give each a different server, so the result tells which one was
// used. In the first case [MYSQL] comes first but ms is expected, so the section is chosen by name
// and not by position. Without a driver key the name falls back to MYSQL, which gives my.
INSTANTIATE_TEST_SUITE_P(
    Files, TavoSystemDriverTest,
    ::testing::Values(
        DriverCase{"Mssql",
                   "[Database]\r\nDriver=MSSQL\r\n[MYSQL]\r\nServer=my\r\n[MSSQL]\r\nProvider=SQLOLEDB\r\n"
                   "Server=ms\r\nPort=1433\r\nDatabase=tavo\r\nUser=sa\r\nLink=pw\r\n",
                   "MSSQL", "ms", "MSSQL"},
        DriverCase{"NoDriverKeyUsesMysql", "[MYSQL]\r\nServer=my\r\n[MSSQL]\r\nServer=ms\r\n", "MYSQL", "my",
                   "MYSQL"},
        DriverCase{"SectionMatchedIgnoringCase", "[Database]\r\nDriver=mssql\r\n[MSSQL]\r\nServer=ms\r\n",
                   "mssql", "ms", "MSSQL"},
        DriverCase{"NoSectionClearsConnection", "[Database]\r\nDriver=ODBC\r\n", "ODBC", "", "ODBC"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TavoSystemTest, AllConnectionKeysComeFromTheDriverSection)
{
    const TTavoSystem s =
        readNetw("[Database]\r\nDriver=MSSQL\r\n[MSSQL]\r\nProvider=SQLOLEDB\r\nServer=ms\r\nPort=1433\r\n"
                 "Database=tavo\r\nUser=sa\r\nLink=pw\r\n");
    // The six values all differ, so two keys that were mixed up would break the comparison.
    EXPECT_EQ(QStringList({s.DBProvider, s.DBServer, s.DBPort, s.DBDatabase, s.DBUser, s.DBLink}),
              QStringList({"SQLOLEDB", "ms", "1433", "tavo", "sa", "pw"}));
    // A read that succeeds also remembers which file it came from.
    EXPECT_EQ(s.SystemIniFilename, kNetw);
}

TEST_F(TavoSystemTest, WidthKeysOfReaderAndWriter)
{
    struct
    {
        QByteArray company;
        int prnr, nr, display;
    } cases[] = {
        // Both width keys: the reader's key wins.
        {"prnrwidth=5\r\nprnrnumberwidth=7\r\nnumberwidth=4\r\n", 5, 4, 4},
        // Only the writer's key (a file written by IniWrite) still carries the width.
        {"prnrnumberwidth=7\r\nnumberwidth=4\r\nNumberDisplaywidth=3\r\n", 7, 4, 3},
        // No display width: the number width from the same file.
        {"numberwidth=6\r\n", 9, 6, 6},
        // Neither: the previous values (the display width follows the number width).
        {"", 9, 8, 8},
        // Not a number: the default.
        {"prnrwidth=vijf\r\nnumberwidth=x\r\nNumberDisplaywidth=\r\n", 9, 8, 8},
    };
    for (const auto& c : cases) {
        TTavoSystem start;
        // The start widths 9, 8 and 2 occur nowhere in the files, so a kept value can be told from
        // a read one. The 2 never comes back: without a usable display width the number width is
        // taken, as in the empty section, where 8 stays 8 and the display width becomes 8 too.
        start.Def_prnrbr = 9;
        start.Def_nrbr = 8;
        start.Def_nrbrDisplayWidth = 2;
        const TTavoSystem s = readNetw("[Company]\r\n" + c.company, start);
        EXPECT_EQ(s.Def_prnrbr, c.prnr) << c.company.constData();
        EXPECT_EQ(s.Def_nrbr, c.nr) << c.company.constData();
        EXPECT_EQ(s.Def_nrbrDisplayWidth, c.display) << c.company.constData();
    }
}

TEST_F(TavoSystemTest, LocationKeysChartDefaultsAndWebDocs)
{
    TTavoSystem start;
    start.WerkRoot = "K:\\Werk";
    start.ReferenceStr = "ref";
    // Hist2 is the later line of its pair, while L is the earlier of its pair. Neither "first
    // wins" nor "last wins" would give both results, so the order of lines in the file does not
    // decide.
    const TTavoSystem s =
        readNetw("[Location]\r\nProjectIndexPath=K:\\Index\r\nHistoryRoot=K:\\Hist1\r\n"
                 "Historieroot=K:\\Hist2\r\nFTProot=ftp://web/\r\nMyCompanyWebDocsLocation=L\r\n"
                 "ChartsPublic=K:\\Charts\\\r\n[Company]\r\nMyCompanyWebDocsLocation=C\r\n"
                 "AutoWriteStructure=1\r\n[Application]\r\nAppAdres=adres\r\nAppversie=3.1\r\n",
                 start);
    EXPECT_EQ(s.IndexRoot, "K:\\Index");
    EXPECT_EQ(s.HistoryRoot, "K:\\Hist2"); // the reader's key wins over the writer's
    EXPECT_EQ(s.FtpRoot, "ftp://web/");
    EXPECT_EQ(s.WerkRoot, "K:\\Werk"); // absent: kept
    EXPECT_EQ(s.ReferenceStr, "ref");
    EXPECT_EQ(s.MyCompanyWebDocsLocation, "L"); // [Location] overrides [Company]
    EXPECT_EQ(s.ChartPublicDir, "K:\\Charts\\");
    // The file names neither of these two chart folders, so they get their defaults. The project
    // folder is kept as a template with #PRNR# still in it.
    EXPECT_EQ(s.ChartProjectDir, "K:\\appdata\\users\\Management\\#PRNR#");
    EXPECT_EQ(s.ChartManagementDir, "K:\\appdata\\users\\Management\\");
    EXPECT_TRUE(s.autoWriteStructure);
    EXPECT_EQ(s.AppAdres, "adres");
    EXPECT_EQ(s.AppVersie, "3.1");
}

TEST_F(TavoSystemTest, WriteThenReadOnAFreshFileKeepsEveryWrittenValue)
{
    TTavoSystem written = completeRecord();
    // Differs from the MYSQL fallback, so the read only succeeds if the driver and its section
    // were both written.
    written.DBDriver = "MSSQL";
    written.Def_prnrbr = 5;
    written.Def_nrbr = 4;
    written.Def_nrbrDisplayWidth = 3;
    written.MyCompanyWebDocsLocation = "K:\\WebDocs";
    written.Publishforward = "1";
    // The target is new, so it holds only the writer's keys and the reader has to manage without
    // its own.
    written.IniWrite("K:\\tavosystem.ini");

    TTavoSystem read;
    read.IniRead("K:\\tavosystem.ini");
    EXPECT_EQ(read.DBDriver, "MSSQL");
    EXPECT_EQ(read.DBLink, "geheim");
    EXPECT_EQ(read.Def_prnrbr, 5);
    EXPECT_EQ(read.HistoryRoot, written.HistoryRoot);
    EXPECT_EQ(read.Def_nrbrDisplayWidth, 3);
    EXPECT_EQ(read.FtpRoot, written.FtpRoot);
    EXPECT_EQ(read.MyCompanyWebDocsLocation, "K:\\WebDocs");
    EXPECT_EQ(read.Publishforward, "1");
    EXPECT_EQ(read.MailPost, "Post");
    // The raw text is checked as well, because a round trip would also pass if reader and writer
    // agreed on other names.
    const QByteArray file = readDriveFile("tavosystem.ini");
    EXPECT_TRUE(file.contains("[MSSQL]")) << file.constData();
    EXPECT_TRUE(file.contains("prnrnumberwidth=5")) << file.constData();
    EXPECT_TRUE(file.contains("HistoryRoot=")) << file.constData();
}

TEST_F(TavoSystemTest, WriteUpdatesTheFileAndKeepsWhatItDoesNotWrite)
{
    // The file starts with the reader's keys prnrwidth and Historieroot. The write has to put its
    // own keys next to them and leave the comment line, the unknown section and the other company
    // key as they are.
    writeDriveFile("Appdata/netwtavo.ini",
                   "; netwerkinstellingen\r\n[Company]\r\nprnrwidth=6\r\nCompanyID=VK\r\n"
                   "[Location]\r\nHistorieroot=K:\\Oud\r\n[Eigen]\r\nSleutel=waarde\r\n");
    TTavoSystem s;
    s.DBDriver = "MYSQL";
    s.Def_prnrbr = 8;
    s.HistoryRoot = "K:\\Nieuw";
    s.IniWrite(kNetw);
    const QByteArray file = readDriveFile("Appdata/netwtavo.ini");
    for (const char* kept : {"; netwerkinstellingen", "prnrwidth=6", "CompanyID=VK", "Historieroot=K:\\Oud",
                             "[Eigen]", "Sleutel=waarde", "prnrnumberwidth=8", "HistoryRoot=K:\\Nieuw"})
        EXPECT_TRUE(file.contains(kept)) << kept << "\n" << file.constData();
    // An export that starts from the network file: its own keys still win on reading.
    TTavoSystem read;
    read.IniRead(kNetw);
    // The file now holds both prnrwidth=6 and prnrnumberwidth=8, and the reader takes the 6.
    EXPECT_EQ(read.Def_prnrbr, 6);
    EXPECT_EQ(read.HistoryRoot, "K:\\Oud");
}

TEST_F(TavoSystemTest, MissingFileIsReportedAndChangesNothing)
{
    TTavoSystem s = completeRecord();
    const TTavoSystem before = s;
    s.IniRead("K:\\Appdata\\ontbreekt.ini");
    EXPECT_EQ(ui.MessageTexts(),
              QStringList{"TAVOsystem.IniRead: (K:\\Appdata\\ontbreekt.ini) bestaat niet!"});
    EXPECT_EQ(s.SystemIniFilename, before.SystemIniFilename);
    EXPECT_EQ(s.DBServer, before.DBServer);
    // A read of a missing file must not create it either.
    EXPECT_FALSE(driveFileExists("Appdata/ontbreekt.ini"));
}

TEST_F(TavoSystemTest, ReadNeverWritesTheFile)
{
    // Lower-case names and bare line feeds would betray a rewrite that tidied them. The single
    // byte E9 is not valid UTF-8, so it has to be read in a one-byte encoding to become é.
    const QByteArray content = "[database]\ndriver=mysql\n[mysql]\nserver=x\n[Location]\nPublPre=\xe9\n";
    writeDriveFile("Appdata/netwtavo.ini", content);
    TTavoSystem s;
    s.IniRead(kNetw);
    EXPECT_EQ(s.PublPre, QString::fromLatin1("\xe9"));
    EXPECT_EQ(readDriveFile("Appdata/netwtavo.ini"), content);
}

TEST_F(TavoSystemTest, UnreadableFileReachesTheCaller)
{
    const QString path = writeDriveFile("Appdata/netwtavo.ini", "[Database]\r\nDriver=MSSQL\r\n");
    // The file exists but cannot be opened. That must end in an exception, unlike a missing file,
    // which only gives a message.
    QFile::setPermissions(path, QFileDevice::Permissions());
    // An account such as root can read the file despite its permissions, so the test tries this
    // first and skips itself if the file opens.
    if (QFile(path).open(QIODevice::ReadOnly))
        GTEST_SKIP() << "running with rights that read any file";
    TTavoSystem s;
    EXPECT_THROW(s.IniRead(kNetw), IniFileError);
    // Not even the MYSQL fallback has been stored when the exception leaves IniRead.
    EXPECT_EQ(s.DBDriver, "");
}

TEST_F(TavoSystemTest, ReadWritesItsLogLines)
{
    const QString log = createUserLog();
    readNetw("[Database]\r\nDriver=MYSQL\r\n");
    const QString text = QString::fromUtf8(readDriveFile(log));
    EXPECT_NE(text.indexOf("<<< TAVOsystem iniRead(K:\\Appdata\\netwtavo.ini)"), -1) << text.toStdString();
    EXPECT_NE(text.indexOf("==>INITIALISATIE TTAVOSYSTEM.inireadvars = K:\\Appdata\\netwtavo.ini -----"), -1);
    // The database name is logged between angle brackets and is empty here, because the file has
    // no [MYSQL] section.
    EXPECT_NE(text.indexOf("==>DBDatabase-><>, TavoDBIni(K:\\Appdata\\netwtavo.ini) -----"), -1);
}

TEST_F(TavoSystemTest, InitClearsTheFileValuesAndKeepsTheRest)
{
    TTavoSystem s = completeRecord();
    s.Def_prnrbr = 5;
    s.ReferenceStr = "ref";
    s.AppVersie = "3";
    s.FilenameIni = "f.ini";
    // This is a partial reset: the server, the password, the index root and the version go, but
    // the project number width, AppDatapath, the reference text and the ini name stay. Code that
    // reuses a record cannot count on a blank one.
    s.Init();
    EXPECT_EQ(s.DBServer, "");
    EXPECT_EQ(s.DBLink, "");
    EXPECT_EQ(s.IndexRoot, "");
    EXPECT_EQ(s.MailPost, "");
    EXPECT_EQ(s.AppVersie, "");
    EXPECT_EQ(s.DBDriver, "MYSQL");
    EXPECT_EQ(s.Def_prnrbr, 5);
    EXPECT_EQ(s.AppDatapath, completeRecord().AppDatapath);
    EXPECT_EQ(s.ReferenceStr, "ref");
    EXPECT_EQ(s.FilenameIni, "f.ini");
}

TEST_F(TavoSystemTest, TellListsInOrderAndNeverShowsThePassword)
{
    TTavoSystem s = completeRecord();
    s.DBLink = "Geheim!123";
    s.Def_prnrbr = 5;
    QStringList lines;
    s.Tell(lines);
    // The tests below rely on fixed positions. After two lines with a semicolon and the driver
    // come six connection lines that start with the driver's name, which puts the password at
    // index 8. A new line in the listing changes this total and may shift the indexes.
    EXPECT_EQ(lines.size(), 34);
    EXPECT_EQ(lines.mid(0, 4), QStringList({";FilenameIni=", ";FilenameIniDefault=tavosystem.ini",
                                            "DatabaseDriver=MYSQL", "MYSQLProvider=MariaDB"}));
    EXPECT_EQ(lines[8], "MYSQLLink=" + QString::fromLatin1(kPasswordMask));
    EXPECT_EQ(lines[9], "PrnrNumberwidth=5");
    EXPECT_EQ(lines.last(), "MailPost=Post");
    // Searches the whole listing, so the password cannot turn up under another label.
    EXPECT_EQ(lines.join('\n').indexOf("Geheim"), -1);

    s.DBLink.clear();
    lines.clear();
    s.Tell(lines);
    // An empty password is listed as empty and not masked, so the listing shows whether one is
    // set.
    EXPECT_EQ(lines[8], "MYSQLLink=");
}

TEST_F(TavoSystemTest, TestListsEveryFailedCheck)
{
    TTavoSystem s = completeRecord();
    QStringList failed;
    s.Test(failed);
    // A complete record must pass first; the same list is then used again and has to be empty for
    // the exact comparison below.
    EXPECT_EQ(failed, QStringList());

    // Broken in a different order from the one expected below: failures are listed in the order of
    // the checks.
    s.MailPost.clear();
    s.IndexRoot = "K:\\Bestaatniet";
    s.DBLink.clear();
    s.Test(failed);
    EXPECT_EQ(failed, QStringList({"MYSQLLink:  must not be empty",
                                   "IndexRoot: Directory (K:\\Bestaatniet) does not exist",
                                   "MailPost:  must not be empty"}));
}

TEST(CheckSettingValueTest, Kinds)
{
    // This test has no fixture, so it makes its own sandbox for the K: paths.
    tavotest::Sandbox sandbox;
    sandbox.writeFile("Tavodrive/Appdata/bestand.txt", "x");
    struct
    {
        // The cases show what each kind asks for: 1 an existing folder, 2 an existing file, 4 a
        // text that is not empty, while 3 accepts an empty text. A folder fails as a file and a
        // file fails as a folder. An empty message means that the check passed.
        int kind;
        QString value;
        QString message;
    } cases[] = {
        {1, "K:\\Appdata", ""},
        {1, "k:\\APPDATA", ""}, // matched ignoring case, as Windows does
        {1, "K:\\Appdata\\bestand.txt", "L: Directory (K:\\Appdata\\bestand.txt) does not exist"},
        {1, "", "L: Directory () does not exist"},
        {2, "K:\\Appdata\\bestand.txt", ""},
        {2, "K:\\Appdata", "L: File (K:\\Appdata) does not exist"},
        {4, "x", ""},
        {4, "", "L:  must not be empty"},
        {3, "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckSettingValue("L", c.value, c.kind), c.message)
            << c.kind << " " << c.value.toStdString();
}
