/*
 * Checks the expansion of %name% placeholders, the functions that give the program's ini files and
 * folders, and the choice of the folder behind K:. The fixture fixes the application names, the
 * user and the program path, and a script answers prompts and records messages. Results on K: stay
 * Windows paths until LocalPath maps them to a file in the sandbox. Tests that go through several
 * situations create files or folders between calls and clear the script, so that only the messages
 * of the next call are counted.
 */
#include "foundation/pathtemplates.h"
#include "platform/inifile.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"
#include "support/sandbox.h"

#include <QDir>
#include <QFile>

using namespace tavo;

namespace {

class PathTemplatesTest : public tavotest::SandboxTest
{
protected:
    void SetUp() override
    {
        // These names are globals that the templates read, as are the environment variables set
        // below.
        ApplicationNameDir = "tavo";
        ApplicationNameIni = "tavo";
        qputenv("USERNAME", "jan");
        // Without TAVODRIVE the drive falls back to K:, which most expected paths rely on.
        qunsetenv("TAVODRIVE");
        SetExeFileName(sandbox.root() + "/bin/Tavo.exe");
    }
    // The program path outlives the fixture, so it is emptied for the tests that follow.
    void TearDown() override { SetExeFileName({}); }

    // Must stay above the scope, which holds a pointer to it: members are destroyed in reverse
    // order, so the scope goes first.
    tavo::ScriptedUserInteraction script;
    tavo::ScopedUserInteraction scope{&script};
};

// One expansion with its environment; the name is printed when the row fails, and the message flag
// tells whether the unknown-variable message must appear.
struct ExpandCase
{
    const char* name;
    const char* tavodrive; // nullptr: unset
    const char* userprofile;
    const char* input;
    const char* expected; // "@" stands for the sandbox root
    bool message;
};

TEST_F(PathTemplatesTest, ExpansionTable)
{
    // Names match in any case. The rows that expect a message are those whose result still holds a
    // percent sign: "%%username%" becomes "%jan", where the first percent is left over, and "100%
    // %username%" keeps its stray one.
    const ExpandCase cases[] = {
        {"drive unset", nullptr, nullptr, "%TAVODRIVE%\\Apps\\x.ini", "K:\\Apps\\x.ini", false},
        {"drive empty", "", nullptr, "%TAVODRIVE%\\Apps\\x.ini", "K:\\Apps\\x.ini", false},
        {"drive T:", "T:", nullptr, "%TAVODRIVE%\\Apps\\x.ini", "T:\\Apps\\x.ini", false},
        {"server ini", nullptr, nullptr, "%appdatarvserver%", "K:\\Appdata\\users\\jan\\tavo\\tavo.ini",
         false},
        {"profile name", nullptr, "C:\\Users\\jan", "%userprofileName%", "jan", false},
        {"profile before name", nullptr, "C:\\Users\\jan", "%userprofile%|%USERPROFILENAME%",
         "C:\\Users\\jan|jan", false},
        {"local rv", nullptr, nullptr, "%LocalAppDataRV%", "@/local/Corvane", false},
        {"appdata rv then appdata", nullptr, nullptr, "%AppDataRV%;%appdata%", "@/roaming/Corvane;@/roaming",
         false},
        {"user ini", nullptr, nullptr,
         "%appdata%\\%publisher%\\%ApplicationNameDir%\\%ApplicationNameIni%.ini",
         "@/roaming/Velkaro/tavo/tavo.ini", false},
        {"every occurrence", nullptr, nullptr, "%username%-%USERNAME%", "jan-jan", false},
        {"no placeholder", nullptr, nullptr, "C:\\plain\\path.txt", "C:\\plain\\path.txt", false},
        {"temp unknown", nullptr, nullptr, "%temp%\\x.log", "%temp%\\x.log", true},
        {"stray percent", nullptr, nullptr, "100% %username%", "100% jan", true},
        {"homedrive+homepath", nullptr, nullptr, "%homedrive%%homepath%", "@/home", false},
        {"percent before a token", nullptr, nullptr, "%%username%", "%jan", true},
        {"token cut off at the end", nullptr, nullptr, "x%username", "x%username", true},
        {"side by side in mixed case", nullptr, nullptr, "%UserName%%uSeRnAmE%", "janjan", false},
    };
    for (const ExpandCase& c : cases) {
        // Each row counts its own messages, so those of the row before must go.
        script.Clear();
        // A null pointer and an empty text are different cases, unset against set but empty,
        // though both must end at K:.
        if (c.tavodrive)
            qputenv("TAVODRIVE", c.tavodrive);
        else
            qunsetenv("TAVODRIVE");
        // Set again for every row, so that a profile from an earlier row does not carry over. With
        // HOMEPATH unset, the homedrive and homepath pair must still give the sandbox home.
        qputenv("USERPROFILE", c.userprofile ? QByteArray(c.userprofile) : sandbox.home().toLocal8Bit());
        qunsetenv("HOMEPATH");
        QString expected = QString::fromUtf8(c.expected);
        expected.replace("@", sandbox.root());
        EXPECT_EQ(ExpandVariables(QString::fromUtf8(c.input)), expected) << c.name;
        if (c.message) {
            // One message for the whole text, quoting it after expansion and not as it was passed
            // in.
            ASSERT_EQ(script.MessageTexts().size(), 1) << c.name;
            EXPECT_EQ(script.MessageTexts().first(),
                      "Variable unknown in EnvironmentVariablesExpand\r\n" + expected);
        } else {
            EXPECT_TRUE(script.MessageTexts().isEmpty()) << c.name;
        }
    }
}

TEST_F(PathTemplatesTest, ServerIniIsFoundUnderTheTemporaryTavodrive)
{
    // The file's folders are spelled differently from the template. Expansion keeps the template's
    // spelling, while LocalPath finds the file in any case and returns the name as it is on disk.
    const QString local = sandbox.writeFile("Tavodrive/Appdata/Users/Jan/Tavo/tavo.ini", "[Tavoroaming]\r\n");
    const QString windows = ExpandVariables("%appdatarvserver%");
    EXPECT_EQ(windows, "K:\\Appdata\\users\\jan\\tavo\\tavo.ini");
    EXPECT_EQ(LocalPath(windows), local);
}

TEST_F(PathTemplatesTest, NamedGetters)
{
    EXPECT_EQ(GetApplicationName(), "tavo");
    // Both this getter and the next swap the extension of the program path, one for ".ini" and the
    // other for ".INI", which are two different names on a case-sensitive file system.
    EXPECT_EQ(GetVekThisAppIni(), sandbox.root() + "/bin/Tavo.ini");
    EXPECT_EQ(GetExeIniFile(), sandbox.root() + "/bin/Tavo.INI");
    EXPECT_EQ(GetVekUserAppIni(), sandbox.appData() + "/Velkaro/tavo/tavo.ini");
    EXPECT_EQ(GetVekUserTavoIni(), sandbox.appData() + "/Velkaro/tavo/tavo.ini");
    // The argument leaves no trace in the result, and this path ends in a backslash, unlike the
    // local one below it.
    EXPECT_EQ(GetVekUserAppDataPath("ignored"), "K:\\Appdata\\users\\jan\\tavo\\");
    EXPECT_EQ(GetVekUserAppDataPathLocal(), sandbox.localAppData() + "/Velkaro");
    EXPECT_EQ(GetVekAppIniData(), "K:\\Apps\\tavo\\tavo.ini");
    EXPECT_TRUE(IsOutsideProgramFiles());

    // Moving the program under Program Files also moves its ini data from K:\Apps to the common
    // program data folder.
    SetExeFileName("C:\\Program Files (x86)\\Velkaro\\tavo.exe");
    EXPECT_FALSE(IsOutsideProgramFiles());
    EXPECT_EQ(GetVekAppIniData(), sandbox.programData() + "/Velkaro/tavo/tavo.ini");
}

TEST_F(PathTemplatesTest, AllUsersFolderPrefersTheTavodriveThenProgramDataThenTellsTheUser)
{
    const QString machine = sandbox.programData() + "/Velkaro/tavo";
    // Neither folder exists yet: the program data path is returned all the same, but the user is
    // told that it was not found.
    EXPECT_EQ(GetVekAllUsersAppDataPath(), machine);
    EXPECT_EQ(script.MessageTexts(), QStringList({machine + "\r\nGetVekAllUsersAppDataPath not found"}));

    script.Clear();
    QDir().mkpath(sandbox.programData() + "/Velkaro/tavo");
    EXPECT_EQ(GetVekAllUsersAppDataPath(), machine);
    EXPECT_TRUE(script.MessageTexts().isEmpty());

    // The folder on the Tavodrive now wins although the program data folder exists as well. The
    // result has the function's own spelling, not the one on disk.
    QDir().mkpath(sandbox.tavodrive() + "/Appdata/users/allusers/tavo"); // any case
    EXPECT_EQ(GetVekAllUsersAppDataPath(), "K:\\Appdata\\Users\\AllUsers\\tavo");
    EXPECT_EQ(GetVekAllUserAppIni(), "K:\\Appdata\\Users\\AllUsers\\tavo\\tavo.ini");
}

TEST_F(PathTemplatesTest, UploadServerIsReadFromTheUsersIniAndRemembered)
{
    // The ini file is read at each call and the result is put in the global. Once the file is
    // gone, the next call empties the global too and does not return the old server.
    sandbox.writeFile("roaming/Velkaro/tavo/tavo.ini", "[TavoRoaming]\r\nroamingserver=ftp.bureau.nl\r\n");
    EXPECT_EQ(GetVekUserUploadServer(), "ftp.bureau.nl");
    EXPECT_EQ(UserRoamingServer, "ftp.bureau.nl");
    QFile::remove(sandbox.appData() + "/Velkaro/tavo/tavo.ini");
    EXPECT_EQ(GetVekUserUploadServer(), "");
    EXPECT_EQ(UserRoamingServer, "");
}

TEST_F(PathTemplatesTest, CompanyDataPathFromTheNetworkFileElseTheProgramIni)
{
    // Neither file: both messages, empty result.
    EXPECT_EQ(GetVekThisCompanyDataPath(), "");
    const QString ini = sandbox.root() + "/bin/Tavo.ini";
    // Two messages in this order: the ini file that was consulted, then the setting with its empty
    // value between the angle brackets.
    EXPECT_EQ(script.MessageTexts(),
              QStringList({"Ini:" + ini, "Initialisatie van [Company] CompanyDataPath (" + ini + ")=<>"}));

    script.Clear();
    // The section is written in lower case, while the message above spells it "Company": ini
    // sections are matched in any case.
    sandbox.writeFile("bin/Tavo.ini", "[company]\r\nCompanyDataPath=K:\\Data\r\n");
    EXPECT_EQ(GetVekThisCompanyDataPath(), "K:\\Data");
    EXPECT_TRUE(script.MessageTexts().isEmpty());

    // An empty network file is enough, as its presence decides and not its content. It goes before
    // the program ini, and the result is the path of the network file itself.
    sandbox.writeFile("Tavodrive/Appdata/NetwTavo.ini", "");
    EXPECT_EQ(GetVekThisCompanyDataPath(), "k:\\Appdata\\netwtavo.ini");
}

TEST_F(PathTemplatesTest, TellAppPathsListsElevenLabelledLines)
{
    sandbox.writeFile("Tavodrive/Appdata/netwtavo.ini", "");
    QDir().mkpath(sandbox.programData() + "/Velkaro/tavo");
    QStringList lines;
    TellAppPaths(lines);
    ASSERT_EQ(lines.size(), 11);
    EXPECT_EQ(lines.at(0), "GetVekThisAppIni  : " + sandbox.root() + "/bin/Tavo.ini");
    EXPECT_EQ(lines.at(2), "GetVekUserAppDataPath(')  : K:\\Appdata\\users\\jan\\tavo\\");
    // Only the start of the last line is compared. It joins a local folder with forward slashes to
    // a tail with backslashes.
    EXPECT_TRUE(
        lines.at(10).startsWith("GetVeksAppPath  : " + sandbox.dataHome() + "/applications\\Velkaro\\Tavo"));
}

TEST_F(PathTemplatesTest, SpecialFolders)
{
    // Despite its name this gives the roaming application data folder and not the user's home,
    // which is the base for Documents and Downloads below.
    EXPECT_EQ(GetHomeFolder(), sandbox.appData());
    EXPECT_EQ(GetCommonAppDataFolder(), sandbox.programData());
    // The temporary folder ends in a slash, unlike the other folders here, so a file name can be
    // added directly.
    EXPECT_EQ(GetTempDir(), sandbox.tempDir() + "/");
    EXPECT_EQ(GetWindowsUserName(), "jan");
    EXPECT_EQ(GetFavoritesFolder(), "");
    EXPECT_EQ(GetDocumentsFolder(), sandbox.home() + "/Documents");
    EXPECT_FALSE(GetDesktopFolder().isEmpty());

    // A missing Downloads folder is an error that names the path tried, not an empty text as for
    // Favorites. Once the folder exists, the same call returns it.
    try {
        GetDownloadsFolder();
        ADD_FAILURE() << "no error for a missing Downloads folder";
    } catch (const ESpecialFolderError& e) {
        EXPECT_EQ(e.message(), "Could not find Download folder location. <" + sandbox.home() + "/Downloads>");
    }
    QDir().mkpath(sandbox.home() + "/Downloads");
    EXPECT_EQ(GetDownloadsFolder(), sandbox.home() + "/Downloads");
}

TEST_F(PathTemplatesTest, SubstTavoDriveChoosesAndSavesTheFolderBehindK)
{
    // K: points at an empty folder: not a Tavodrive yet.
    const QString empty = sandbox.root() + "/empty";
    QDir().mkpath(empty);
    qputenv("TAVO_DRIVE_K", empty.toLocal8Bit());
    const QString wrong = sandbox.root() + "/wrong";
    QDir().mkpath(wrong);
    const QString real = sandbox.root() + "/server/tavodrive";
    // The AppData folder is what makes a folder count as a Tavodrive; the two others lack it.
    QDir().mkpath(real + "/AppData");

    // Answers are used in the order they are queued: the first folder is refused, so a second
    // prompt takes the next one.
    script.AnswerFolder(wrong).AnswerFolder(real);
    EXPECT_TRUE(SubstTavoDrive());
    ASSERT_EQ(script.Prompts().size(), 2); // the folder without AppData was asked again
    EXPECT_EQ(script.Prompts().at(0).text, "Select your Tavodrive (K:)");
    // K: must lead to the chosen folder at once, and the drive map file must hold the choice as
    // well.
    EXPECT_EQ(LocalPath("K:\\AppData"), real + "/AppData");
    TIniFile map(DriveMapFile());
    EXPECT_EQ(map.ReadString("Drives", "K", {}), real);

    // Already a Tavodrive: nothing asked.
    script.Clear();
    // The script has no answers left here; the call must succeed from the folder chosen before.
    EXPECT_TRUE(SubstTavoDrive());
    EXPECT_TRUE(script.Prompts().isEmpty());
}

TEST_F(PathTemplatesTest, SubstTavoDriveReturnsFalseWhenTheChoiceIsCancelled)
{
    qputenv("TAVO_DRIVE_K", (sandbox.root() + "/nothing").toLocal8Bit());
    // An empty answer ends the asking: one prompt, a false result and no drive map file written.
    script.AnswerFolder(""); // cancelled
    EXPECT_FALSE(SubstTavoDrive());
    EXPECT_EQ(script.Prompts().size(), 1);
    EXPECT_FALSE(QFile::exists(DriveMapFile()));
}

} // namespace
