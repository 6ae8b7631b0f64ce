#include "platform/inifile.h"
#include "platform/localpath.h"
#include "platform/winenv.h"
#include "support/sandbox.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <filesystem>
#include <functional>

#include <sys/stat.h>

using namespace tavo;
using tavotest::SandboxTest;

namespace {

struct PathCase
{
    const char* windows;
    const char* expected; // relative to the sandbox root ("" = not checked)
};

class LocalPathTest : public SandboxTest
{
protected:
    void SetUp() override
    {
        QDir().mkpath(sandbox.tavodrive() + "/Appdata/users/jan/tavo");
        sandbox.writeFile("Tavodrive/Appdata/netwtavo.ini", "[Company]\r\n");
        QDir().mkpath(sandbox.root() + "/unc/server/Share/Projecten");
    }
    QString rooted(const char* rel) const { return sandbox.root() + "/" + QString::fromUtf8(rel); }
};

TEST_F(LocalPathTest, WindowsFormsMapToTheSandboxFoldersIgnoringCase)
{
    const PathCase cases[] = {
        {"K:\\AppData\\Users\\jan", "Tavodrive/Appdata/users/jan"},
        {"k:\\APPDATA\\NETWTAVO.INI", "Tavodrive/Appdata/netwtavo.ini"},
        {"K:\\Appdata\\users\\jan\\tavo\\tavo.ini", "Tavodrive/Appdata/users/jan/tavo/tavo.ini"},
        {"K:/Appdata/Users/JAN/Tavo/new.ini", "Tavodrive/Appdata/users/jan/tavo/new.ini"},
        {"K:", "Tavodrive"},
        {"K:\\", "Tavodrive"},
        {"K:Appdata", "Tavodrive/Appdata"},
        {"K:\\Appdata\\.\\users\\..\\netwtavo.ini", "Tavodrive/Appdata/netwtavo.ini"},
        {"K:\\..\\..\\etc\\passwd", "Tavodrive/etc/passwd"}, // never above the drive
        {"\\\\server\\share\\projecten\\a.txt", "unc/server/Share/Projecten/a.txt"},
        {"\\\\SERVER\\Share", "unc/server/Share"},
        {"K:\\Missing\\Sub\\x.ini", "Tavodrive/Missing/Sub/x.ini"},
    };
    for (const PathCase& c : cases)
        EXPECT_EQ(LocalPath(QString::fromUtf8(c.windows)), rooted(c.expected)) << c.windows;
}

// A name looked for in vain is seen as soon as it is made, in any case,
// also in a folder unchanged for long (whose look-up may be remembered),
// and one that goes away is not returned any more.
TEST_F(LocalPathTest, ANameMadeOrRemovedAfterALookUpIsSeen)
{
    const QString folder = sandbox.tavodrive() + "/Appdata/users/jan";
    const auto age = [&folder] {
        const std::filesystem::path dir = folder.toStdString();
        std::filesystem::last_write_time(dir, std::filesystem::file_time_type::clock::now() -
                                                  std::chrono::hours(1));
    };
    age();
    const QString windows = "K:\\Appdata\\Users\\JAN\\LogTavo.txt";
    for (int round = 0; round < 2; ++round)
        EXPECT_EQ(LocalPath(windows), folder + "/LogTavo.txt");
    sandbox.writeFile("Tavodrive/Appdata/users/jan/logtavo.TXT", "x");
    EXPECT_EQ(LocalPath(windows), folder + "/logtavo.TXT");
    ASSERT_TRUE(QFile::remove(folder + "/logtavo.TXT"));
    age();
    EXPECT_EQ(LocalPath(windows), folder + "/LogTavo.txt");
    sandbox.writeFile("Tavodrive/Appdata/users/jan/LOGTAVO.txt", "x");
    EXPECT_EQ(LocalPath(windows), folder + "/LOGTAVO.txt");
}

// A path whose folders have all been unchanged for long may be answered as
// before; any change on the way (a folder renamed, made or removed, a name
// made in another case) is seen, also when the folders look old again after
// it, as after a copy that keeps the times.
TEST_F(LocalPathTest, AChangeInAnyFolderOnTheWayIsSeenByARepeatedLookUp)
{
    struct Case
    {
        const char* change;
        std::function<bool(const QString& drive)> apply;
        const char* expected;       // of the log file, below the drive
        const char* expectedFolder; // of the user's folder
    };
    const auto rename = [](const char* from, const char* to) {
        return [=](const QString& drive) { return QDir(drive).rename(from, to); };
    };
    const auto make = [](const char* folder) {
        return [=](const QString& drive) { return QDir(drive).mkpath(folder); };
    };
    const auto remove = [](const char* folder) {
        return [=](const QString& drive) { return QDir(drive + "/" + folder).removeRecursively(); };
    };
    const auto touch = [](const char* file) {
        return [=](const QString& drive) {
            QFile f(drive + "/" + file);
            return f.open(QIODevice::WriteOnly);
        };
    };
    const Case cases[] = {
        {"top folder renamed in case", rename("Appdata", "APPDATA"), "APPDATA/users/jan/LogTavo.txt",
         "APPDATA/users/jan"},
        {"middle folder renamed in case", rename("Appdata/users", "Appdata/USERS"),
         "Appdata/USERS/jan/LogTavo.txt", "Appdata/USERS/jan"},
        {"last folder renamed in case", rename("Appdata/users/jan", "Appdata/users/JAN"),
         "Appdata/users/JAN/LogTavo.txt", "Appdata/users/JAN"},
        {"exact name made beside a match", make("Appdata/Users"), "Appdata/Users/JAN/LogTavo.txt",
         "Appdata/users/jan"},
        {"the file made in another case", touch("Appdata/users/jan/logtavo.TXT"),
         "Appdata/users/jan/logtavo.TXT", "Appdata/users/jan"},
        {"the file's folder removed", remove("Appdata/users/jan"), "Appdata/users/JAN/LogTavo.txt",
         "Appdata/users/jan"},
        {"a folder on the way removed", remove("Appdata/users"), "Appdata/Users/JAN/LogTavo.txt",
         "Appdata/users/jan"},
        {"the drive folder replaced",
         [](const QString& drive) {
             return QDir(drive).removeRecursively() && QDir().mkpath(drive + "/appdata/Users/Jan");
         },
         "appdata/Users/Jan/LogTavo.txt", "appdata/Users/Jan"},
    };
    const QString windows = "K:\\AppData\\Users\\JAN\\LogTavo.txt";
    const QString windowsFolder = "K:\\AppData\\users\\jan";
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        const QString drive = sandbox.root() + QStringLiteral("/drive%1").arg(++n);
        ASSERT_TRUE(QDir().mkpath(drive + "/Appdata/users/jan"));
        SetDriveFolderForRun('K', drive);
        // Every folder on the way unchanged for an hour; after the change,
        // the folders it changed made to look unchanged for longer.
        const auto age = [&drive](std::chrono::hours hours) {
            const auto now = std::filesystem::file_time_type::clock::now();
            for (const char* folder : {"", "/Appdata", "/APPDATA", "/Appdata/users", "/Appdata/USERS",
                                       "/Appdata/Users", "/Appdata/users/jan", "/Appdata/users/JAN",
                                       "/appdata", "/appdata/Users", "/appdata/Users/Jan"}) {
                const std::filesystem::path dir = (drive + folder).toStdString();
                std::error_code absent;
                if (std::filesystem::last_write_time(dir, absent) > now - std::chrono::minutes(10))
                    std::filesystem::last_write_time(dir, now - hours, absent);
            }
        };
        age(std::chrono::hours(1));
        for (int round = 0; round < 2; ++round) {
            EXPECT_EQ(LocalPath(windows), drive + "/Appdata/users/jan/LogTavo.txt");
            EXPECT_EQ(LocalPath(windowsFolder), drive + "/Appdata/users/jan");
        }
        ASSERT_TRUE(c.apply(drive));
        age(std::chrono::hours(2));
        EXPECT_EQ(LocalPath(windows), drive + "/" + c.expected);
        EXPECT_EQ(LocalPath(windowsFolder), drive + "/" + c.expectedFolder);
        age(std::chrono::hours(3));
        EXPECT_EQ(LocalPath(windows), drive + "/" + c.expected) << "asked again";
        EXPECT_EQ(LocalPath(windowsFolder), drive + "/" + c.expectedFolder) << "asked again";
    }
    ClearDriveFoldersForRun();
}

// The status of a path tells what QFileInfo tells of its local path, also
// when the folders on the way look unchanged for long and a file is made,
// grows, is removed or becomes a folder between two questions.
TEST_F(LocalPathTest, FileStatusAgreesWithTheFileSystemAfterEveryChange)
{
    const QString jan = sandbox.tavodrive() + "/Appdata/users/jan";
    const auto age = [this](std::chrono::hours hours) {
        const auto now = std::filesystem::file_time_type::clock::now();
        for (const char* folder :
             {"", "/Appdata", "/Appdata/users", "/Appdata/users/jan", "/Appdata/users/jan/tavo"})
            std::filesystem::last_write_time((sandbox.tavodrive() + folder).toStdString(), now - hours);
    };
    const char* const paths[] = {
        "K:\\AppData\\Users\\JAN\\LogTavo.txt",
        "K:\\Appdata\\users\\jan\\logtavo.txt",
        "K:\\APPDATA\\NETWTAVO.INI",
        "K:\\Appdata\\netwtavo.ini",
        "K:\\AppData\\Users\\Jan",
        "K:\\Appdata\\Missing\\x.ini",
        "",
    };
    const auto check = [&](const char* step) {
        for (const char* windows : paths) {
            SCOPED_TRACE(std::string(step) + ": " + windows);
            const LocalFileState state = LocalFileStatus(QString::fromUtf8(windows));
            const QFileInfo info(LocalPath(QString::fromUtf8(windows)));
            EXPECT_EQ(state.path, LocalPath(QString::fromUtf8(windows)));
            EXPECT_EQ(state.exists, !state.path.isEmpty() && info.exists());
            EXPECT_EQ(state.isDir, !state.path.isEmpty() && info.isDir());
            if (state.exists && !state.isDir) {
                EXPECT_EQ(state.size, info.size());
                EXPECT_EQ(state.modified, info.lastModified());
            }
            EXPECT_EQ(LocalFileExists(QString::fromUtf8(windows)), state.exists && !state.isDir);
            EXPECT_EQ(LocalDirectoryExists(QString::fromUtf8(windows)), state.isDir);
        }
    };
    struct Step
    {
        const char* change;
        std::function<bool()> apply;
    };
    const Step steps[] = {
        {"as made", [] { return true; }},
        {"log file made",
         [&] { return !sandbox.writeFile("Tavodrive/Appdata/users/jan/LOGtavo.txt", "1").isEmpty(); }},
        {"log file grown",
         [&] { return !sandbox.writeFile("Tavodrive/Appdata/users/jan/LOGtavo.txt", "12345").isEmpty(); }},
        {"log file removed", [&] { return QFile::remove(jan + "/LOGtavo.txt"); }},
        {"log file made a folder", [&] { return QDir().mkpath(jan + "/logtavo.txt"); }},
        {"settings file removed",
         [&] { return QFile::remove(sandbox.tavodrive() + "/Appdata/netwtavo.ini"); }},
    };
    int hours = 1;
    for (const Step& step : steps) {
        ASSERT_TRUE(step.apply()) << step.change;
        age(std::chrono::hours(hours++));
        check(step.change);
        check(step.change); // asked again
    }
}

// The folders of a folder, read again after any change of its entries, also
// when it looks old again after it; a link that comes to point at a file
// stops counting as a folder although the folder's entries stay the same.
TEST_F(LocalPathTest, SubfolderNamesFollowEveryChange)
{
    const QString folder = sandbox.root() + "/projecten";
    const auto age = [&folder](std::chrono::hours hours) {
        std::filesystem::last_write_time(folder.toStdString(),
                                         std::filesystem::file_time_type::clock::now() - hours);
    };
    ASSERT_TRUE(QDir().mkpath(folder + "/2000 b"));
    ASSERT_TRUE(QDir().mkpath(folder + "/1000 a"));
    ASSERT_TRUE(QDir().mkpath(sandbox.root() + "/elders"));
    sandbox.writeFile("projecten/notes.txt", "x");
    sandbox.writeFile("bestand", "x");
    ASSERT_TRUE(QFile::link(sandbox.root() + "/elders", folder + "/3000 link"));
    struct Case
    {
        const char* change;
        std::function<bool()> apply;
        QStringList expected;
    };
    const Case cases[] = {
        {"nothing", [] { return true; }, {"1000 a", "2000 b", "3000 link"}},
        {"a folder made",
         [&] { return QDir().mkpath(folder + "/1500 c"); },
         {"1000 a", "1500 c", "2000 b", "3000 link"}},
        {"a folder renamed in case",
         [&] { return QDir(folder).rename("1500 c", "1500 C"); },
         {"1000 a", "1500 C", "2000 b", "3000 link"}},
        {"a link pointed at a file",
         [&] {
             return QFile::remove(folder + "/3000 link") &&
                    QFile::link(sandbox.root() + "/bestand", folder + "/3000 link");
         },
         {"1000 a", "1500 C", "2000 b"}},
        {"the link's target made a folder again",
         [&] {
             return QFile::remove(folder + "/3000 link") &&
                    QFile::link(sandbox.root() + "/elders", folder + "/3000 link");
         },
         {"1000 a", "1500 C", "2000 b", "3000 link"}},
        {"a folder removed",
         [&] { return QDir(folder + "/1000 a").removeRecursively(); },
         {"1500 C", "2000 b", "3000 link"}},
        {"a folder replaced by a file",
         [&] {
             return QDir(folder + "/2000 b").removeRecursively() &&
                    !sandbox.writeFile("projecten/2000 b", "x").isEmpty();
         },
         {"1500 C", "3000 link"}},
    };
    int hours = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        ASSERT_TRUE(c.apply());
        age(std::chrono::hours(hours++));
        EXPECT_EQ(LocalSubfolderNames(folder), c.expected);
        EXPECT_EQ(LocalSubfolderNames(folder), c.expected) << "asked again";
    }
    // The link re-pointed without a change of the folder's entries.
    ASSERT_TRUE(QDir(sandbox.root()).rename("elders", "elders2"));
    EXPECT_EQ(LocalSubfolderNames(folder), QStringList({"1500 C"}));
    // A link to nothing is no folder, yet it is a link: once its target is
    // back it counts again, the folder's entries unchanged all along.
    ASSERT_TRUE(QDir(sandbox.root()).rename("elders2", "elders"));
    EXPECT_EQ(LocalSubfolderNames(folder), QStringList({"1500 C", "3000 link"}));
    EXPECT_TRUE(LocalSubfolderNames(sandbox.root() + "/nothing-here").isEmpty());
}

// Hostile or odd Windows paths: each maps inside the root its form names,
// never above it and never onto this machine's own folders.
TEST_F(LocalPathTest, EveryWindowsFormStaysInsideItsRoot)
{
    const QString c = DriveFolder('C');
    const QString k = sandbox.tavodrive();
    const QString share = sandbox.root() + "/unc/server/Share";
    const QString unc = sandbox.root() + "/unc";
    struct Case
    {
        const char* windows;
        QString expected;
        QString root;
    };
    const Case cases[] = {
        {"\\etc\\passwd", c + "/etc/passwd", c},
        {"\\..\\..\\etc\\shadow", c + "/etc/shadow", c},
        {"\\", c, c},
        {"\\Windows\\.\\win.ini", c + "/Windows/win.ini", c},
        {"C:\\..\\etc", c + "/etc", c},
        {"K:\\..\\..\\etc\\passwd", k + "/etc/passwd", k},
        {"K:..\\x", k + "/x", k},
        {"\\\\server\\share\\..\\..\\other", share + "/other", share},
        {"\\\\server\\share\\projecten\\..\\..\\..\\x", share + "/x", share},
        {"\\\\server\\share\\..", share, share},
        {"\\\\..\\..\\etc", unc + "/etc", unc},
        {"\\\\server\\..\\..\\etc", unc + "/etc", unc},
        {"\\\\.\\share\\x", unc + "/share/x", unc},
        // Trailing dots and blanks go, as Windows drops them.
        {"K:\\Appdata. \\netwtavo.ini.", k + "/Appdata/netwtavo.ini", k},
        {"K:\\Appdata\\users \\jan...\\x", k + "/Appdata/users/jan/x", k},
        {"K:\\...\\x", k + "/x", k},
        {"K:\\Appdata\\.. \\..\\..\\etc", k + "/etc", k},
        {"\\\\server\\share. \\x ", share + "/x", share},
        {"\\\\server\\share\\.. .\\..\\y", share + "/y", share},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.windows);
        const QString local = LocalPath(QString::fromUtf8(tc.windows));
        EXPECT_EQ(local, tc.expected);
        EXPECT_TRUE(local == tc.root || local.startsWith(tc.root + "/")) << local.toStdString();
    }
    // A local path stays as it is, trailing dots and all.
    EXPECT_EQ(LocalPath(sandbox.root() + "/unc/x."), sandbox.root() + "/unc/x.");
}

TEST_F(LocalPathTest, LocalPathsPassThroughWithCaseMatching)
{
    EXPECT_EQ(LocalPath(sandbox.tavodrive() + "/APPDATA/Users"), sandbox.tavodrive() + "/Appdata/users");
    // A Windows-style tail on a local root, as templates expanded with local
    // environment values give.
    EXPECT_EQ(LocalPath(sandbox.tavodrive() + "\\appdata\\netwtavo.ini"),
              sandbox.tavodrive() + "/Appdata/netwtavo.ini");
    EXPECT_EQ(LocalPath(QString()), QString());
}

TEST_F(LocalPathTest, ExactCaseWinsWhenSeveralEntriesMatch)
{
    QDir().mkpath(sandbox.tavodrive() + "/Data");
    QDir().mkpath(sandbox.tavodrive() + "/DATA");
    EXPECT_EQ(LocalPath("K:\\DATA"), sandbox.tavodrive() + "/DATA");
    EXPECT_EQ(LocalPath("K:\\Data"), sandbox.tavodrive() + "/Data");
    EXPECT_EQ(LocalPath("K:\\data"), sandbox.tavodrive() + "/DATA"); // first in sorted order
}

// Two folders whose names differ only in case are one folder, as on the
// office's Windows share: a file is found in either, whichever case the path
// names the folder in; a file in neither stays in the folder as named.
TEST_F(LocalPathTest, FoldersDifferingOnlyInCaseAreOneFolder)
{
    const QString user = sandbox.tavodrive() + "/Appdata/Users/jan";
    sandbox.writeFile("Tavodrive/Appdata/Users/jan/TAVO/tavo.ini", "[User]\r\n");
    sandbox.writeFile("Tavodrive/Appdata/Users/jan/tavo/tavoversie.ini", "[User]\r\n");
    const struct
    {
        const char* path;
        QString local;
    } cases[] = {
        {"K:\\Appdata\\Users\\jan\\tavo\\tavo.ini", user + "/TAVO/tavo.ini"},
        {"K:\\Appdata\\Users\\jan\\TAVO\\tavo.ini", user + "/TAVO/tavo.ini"},
        {"K:\\Appdata\\Users\\jan\\TAVO\\TAVOVERSIE.INI", user + "/tavo/tavoversie.ini"},
        {"K:\\Appdata\\Users\\jan\\tavo\\tavoversie.ini", user + "/tavo/tavoversie.ini"},
        {"K:\\Appdata\\Users\\jan\\tavo\\nieuw.ini", user + "/tavo/nieuw.ini"},
        {"K:\\Appdata\\Users\\jan\\TAVO\\nieuw.ini", user + "/TAVO/nieuw.ini"},
    };
    for (int round = 0; round < 2; ++round) // the second time from what was remembered
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.path) + (round ? " again" : ""));
            EXPECT_EQ(LocalPath(c.path), c.local);
        }
    EXPECT_TRUE(LocalFileExists("K:\\Appdata\\Users\\jan\\tavo\\tavo.ini"));
    // Made later in the other folder, it is seen there.
    sandbox.writeFile("Tavodrive/Appdata/Users/jan/TAVO/nieuw.ini", "[User]\r\n");
    EXPECT_EQ(LocalPath("K:\\Appdata\\Users\\jan\\tavo\\nieuw.ini"), user + "/TAVO/nieuw.ini");
}

// A name matched once in another case is remembered; a folder renamed or
// made since is still found as it is on disk.
TEST_F(LocalPathTest, NamesMatchedBeforeFollowRenamesAndNewFolders)
{
    QDir().mkpath(sandbox.tavodrive() + "/Werk");
    EXPECT_EQ(LocalPath("K:\\WERK\\x.txt"), sandbox.tavodrive() + "/Werk/x.txt");
    ASSERT_TRUE(QDir().rename(sandbox.tavodrive() + "/Werk", sandbox.tavodrive() + "/werK"));
    EXPECT_EQ(LocalPath("K:\\WERK\\x.txt"), sandbox.tavodrive() + "/werK/x.txt");
    EXPECT_EQ(LocalPath("K:\\Nieuw"), sandbox.tavodrive() + "/Nieuw") << "not there yet";
    QDir().mkpath(sandbox.tavodrive() + "/NIEUW");
    EXPECT_EQ(LocalPath("K:\\Nieuw"), sandbox.tavodrive() + "/NIEUW");
}

TEST_F(LocalPathTest, ExistenceShorthands)
{
    EXPECT_TRUE(LocalFileExists("K:\\APPDATA\\netwtavo.ini"));
    EXPECT_FALSE(LocalDirectoryExists("K:\\APPDATA\\netwtavo.ini"));
    EXPECT_TRUE(LocalDirectoryExists("K:\\AppData\\Users\\jan"));
    EXPECT_FALSE(LocalPathExists("K:\\AppData\\Users\\piet"));
}

TEST_F(LocalPathTest, DriveLettersFollowEnvironmentThenMapFileThenDefault)
{
    // K: from the environment (the sandbox).
    EXPECT_EQ(DriveFolder('k'), sandbox.tavodrive());
    // T: unmapped: a folder of its own under the user's data folder.
    EXPECT_EQ(DriveFolder('T'), sandbox.dataHome() + "/Velkaro/drives/T");
    EXPECT_FALSE(DriveIsMapped('T'));

    // The drive map file.
    const QString tfolder = sandbox.root() + "/tdrive";
    QDir().mkpath(tfolder + "/Apps");
    QString error;
    ASSERT_TRUE(SaveDriveFolder('t', tfolder, &error)) << error.toStdString();
    EXPECT_EQ(DriveMapFile(), sandbox.configHome() + "/Velkaro/drives.ini");
    EXPECT_TRUE(DriveIsMapped('T'));
    EXPECT_EQ(LocalPath("t:\\apps\\x.ini"), tfolder + "/Apps/x.ini");

    // The environment wins over the map file.
    qputenv("TAVO_DRIVE_T", (sandbox.root() + "/other").toLocal8Bit());
    EXPECT_EQ(DriveFolder('T'), sandbox.root() + "/other");

    // K: defaults to ~/Tavodrive when nothing maps it.
    qunsetenv("TAVO_DRIVE_K");
    EXPECT_EQ(DriveFolder('K'), sandbox.home() + "/Tavodrive");
}

TEST_F(LocalPathTest, SavingADriveWhileTheEnvironmentMapsItTakesEffectAtOnce)
{
    const QString folder = sandbox.root() + "/newdrive";
    ASSERT_TRUE(SaveDriveFolder('K', folder));
    EXPECT_EQ(DriveFolder('K'), folder);
    TIniFile map(DriveMapFile());
    EXPECT_EQ(map.ReadString("Drives", "K", {}), folder);
}

TEST_F(LocalPathTest, AFolderSetForTheRunComesFirstAndIsNeverStoredOrInherited)
{
    const QString folder = sandbox.root() + "/cloud";
    QDir().mkpath(folder + "/Projecten");
    qputenv("TAVO_DRIVE_P", (sandbox.root() + "/fromenv").toLocal8Bit());
    SetDriveFolderForRun('p', folder);
    EXPECT_TRUE(DriveIsMapped('P'));
    EXPECT_EQ(LocalPath("P:\\projecten"), folder + "/Projecten");
    EXPECT_EQ(qEnvironmentVariable("TAVO_DRIVE_P"), sandbox.root() + "/fromenv");
    EXPECT_FALSE(QFileInfo::exists(DriveMapFile()));

    SetDriveFolderForRun('P', {});
    EXPECT_EQ(DriveFolder('P'), sandbox.root() + "/fromenv");
}

TEST_F(LocalPathTest, UncRootDefaultsToTavonet)
{
    qunsetenv("TAVO_UNC_ROOT");
    EXPECT_EQ(LocalPath("\\\\srv\\data\\x"), sandbox.home() + "/Tavonet/srv/data/x");
}

// ------------------------------------------------------------ environment

TEST_F(SandboxTest, WindowsEnvironmentNamesIgnoreCaseAndComeFromTheSandbox)
{
    EXPECT_EQ(WindowsEnvironmentValue("AppData"), sandbox.appData());
    EXPECT_EQ(WindowsEnvironmentValue("appdata"), sandbox.appData());
    EXPECT_EQ(WindowsEnvironmentValue("LocalAppData"), sandbox.localAppData());
    EXPECT_EQ(WindowsEnvironmentValue("ProgramData"), sandbox.programData());
    EXPECT_EQ(WindowsEnvironmentValue("userprofile"), sandbox.home());
    EXPECT_EQ(WindowsEnvironmentValue("username"), "testuser");
    EXPECT_EQ(WindowsEnvironmentValue("Temp"), sandbox.tempDir());
    EXPECT_EQ(WindowsEnvironmentValue("NoSuchVariableAtAll"), QString());
    EXPECT_FALSE(WindowsEnvironmentIsSet("NoSuchVariableAtAll"));
    EXPECT_TRUE(WindowsEnvironmentIsSet("Username"));
}

TEST_F(SandboxTest, WindowsEnvironmentValuesAreDerivedWhenUnset)
{
    for (const char* v : {"APPDATA", "LOCALAPPDATA", "PROGRAMDATA", "USERPROFILE", "USERNAME"})
        qunsetenv(v);
    qputenv("USER", "piet");
    qputenv("XDG_DATA_DIRS", "/opt/share:/usr/share");
    EXPECT_EQ(WindowsEnvironmentValue("AppData"), sandbox.configHome());
    EXPECT_EQ(WindowsEnvironmentValue("LocalAppData"), sandbox.dataHome());
    EXPECT_EQ(WindowsEnvironmentValue("ProgramData"), "/opt/share");
    EXPECT_EQ(WindowsEnvironmentValue("userprofile"), sandbox.home());
    EXPECT_EQ(WindowsEnvironmentValue("homepath"), sandbox.home());
    EXPECT_EQ(WindowsEnvironmentValue("homedrive"), QString());
    EXPECT_EQ(WindowsEnvironmentValue("username"), "piet");
    EXPECT_EQ(WindowsEnvironmentValue("homedrive") + WindowsEnvironmentValue("homepath"), sandbox.home());
}

// Answers are kept while the environment is unchanged: every change made
// after a value was asked (set, changed, set back, removed, and a change of
// what a derived value comes from) is seen by the next question.
TEST_F(SandboxTest, WindowsEnvironmentValuesFollowEveryChange)
{
    qunsetenv("USERNAME");
    qputenv("USER", "piet");
    EXPECT_EQ(WindowsEnvironmentValue("username"), "piet");
    qputenv("USER", "klaas");
    EXPECT_EQ(WindowsEnvironmentValue("username"), "klaas");
    qputenv("USERNAME", "jan");
    EXPECT_EQ(WindowsEnvironmentValue("username"), "jan");
    qputenv("USERNAME", "kees");
    EXPECT_EQ(WindowsEnvironmentValue("username"), "kees");
    qputenv("USERNAME", "jan");
    EXPECT_EQ(WindowsEnvironmentValue("username"), "jan");
    qunsetenv("USERNAME");
    EXPECT_EQ(WindowsEnvironmentValue("username"), "klaas");
    qputenv("TMPDIR", QFile::encodeName(sandbox.root() + "/anders"));
    EXPECT_EQ(WindowsEnvironmentValue("Temp"), sandbox.root() + "/anders");
    qputenv("tEmP", "/elders");
    EXPECT_EQ(WindowsEnvironmentValue("Temp"), "/elders");
    EXPECT_TRUE(WindowsEnvironmentIsSet("TEMP"));
    qunsetenv("tEmP");
    EXPECT_EQ(WindowsEnvironmentValue("Temp"), sandbox.root() + "/anders");
}

TEST_F(SandboxTest, NamesDifferingOnlyInCaseGiveTheSmallestNameUnlessOneMatchesExactly)
{
    qputenv("TavoCaseProbe", "mixed");
    qputenv("TAVOCASEPROBE", "upper");
    EXPECT_EQ(EnvironmentValueIgnoringCase("tavocaseprobe"), "upper");
    EXPECT_EQ(EnvironmentValueIgnoringCase("TavoCaseProbe"), "mixed");
    qunsetenv("TAVOCASEPROBE");
    EXPECT_EQ(EnvironmentValueIgnoringCase("TAVOCASEPROBE"), "mixed");
    qputenv("TavoCaseProbe", "");
    EXPECT_TRUE(WindowsEnvironmentIsSet("tavocaseprobe"));
    EXPECT_EQ(EnvironmentValueIgnoringCase("tavocaseprobe"), QString());
    qunsetenv("TavoCaseProbe");
    EXPECT_FALSE(WindowsEnvironmentIsSet("tavocaseprobe"));
}

TEST(LocalTimeZone, ReadOnceKeepsTheSameZoneAndLeavesAChosenZoneAlone)
{
    const bool hadTz = qEnvironmentVariableIsSet("TZ");
    const QByteArray oldTz = qgetenv("TZ");
    qunsetenv("TZ");
    const QDateTime utc(QDate(2026, 7, 1), QTime(12, 0), Qt::UTC);
    const QDateTime before = utc.toLocalTime();
    ReadLocalTimeZoneOnce();
    if (QFileInfo::exists(QStringLiteral("/etc/localtime"))) {
        EXPECT_EQ(qgetenv("TZ"), ":/etc/localtime");
    }
    const QDateTime after = utc.toLocalTime();
    EXPECT_EQ(after.time(), before.time());
    EXPECT_EQ(after.offsetFromUtc(), before.offsetFromUtc());
    qputenv("TZ", "Europe/Amsterdam");
    ReadLocalTimeZoneOnce();
    EXPECT_EQ(qgetenv("TZ"), "Europe/Amsterdam");
    if (hadTz)
        qputenv("TZ", oldTz);
    else
        qunsetenv("TZ");
}

} // namespace

TEST_F(SandboxTest, SavingALocalFileClearsLeftoversAndReportsAFailure)
{
    const QString file = sandbox.writeFile(QStringLiteral("save/data.txt"), "old");
    const QString folder = QFileInfo(file).absolutePath();
    // A settled leftover of a killed save goes; the file itself is written.
    const QString leftover = file + QStringLiteral(".Ab12Cd");
    {
        QFile f(leftover);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("half");
        f.flush();
        f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
    }
    QString error;
    ASSERT_TRUE(SaveLocalFile(file, "first", &error)) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(leftover));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("first"));
    f.close();

    // A save into a folder that is not there fails with a reason.
    EXPECT_FALSE(SaveLocalFile(folder + QStringLiteral("/missing/data.txt"), "x", &error));
    EXPECT_FALSE(error.isEmpty());
}

// Both kinds of save (waiting for the disk or not) replace the file whole,
// keep the rights of the file they replace (a new one gets what the user's
// mask leaves), save through a link to its target and leave nothing beside
// the file; a failed save says why and leaves nothing behind either.
TEST_F(SandboxTest, BothKindsOfSaveReplaceTheFileWholeWithItsRightsAndLinks)
{
    const auto read = [](const QString& name) {
        QFile f(name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    };
    const auto mode = [](const QString& name) {
        struct stat st = {};
        return ::stat(QFile::encodeName(name).constData(), &st) == 0 ? st.st_mode & 07777 : 0u;
    };
    const mode_t mask = ::umask(027);
    for (const SaveDurability durability : {SaveDurability::Synced, SaveDurability::Unsynced}) {
        SCOPED_TRACE(durability == SaveDurability::Synced ? "synced" : "unsynced");
        const QString folder =
            sandbox.root() +
            (durability == SaveDurability::Synced ? QStringLiteral("/synced") : QStringLiteral("/unsynced"));
        ASSERT_TRUE(QDir().mkpath(folder));
        QString error;
        const QString fresh = folder + QStringLiteral("/new.ini");
        ASSERT_TRUE(SaveLocalFile(fresh, "a", &error, durability)) << error.toStdString();
        EXPECT_EQ(read(fresh), QByteArray("a"));
        EXPECT_EQ(mode(fresh), 0640u);

        const QString shared = folder + QStringLiteral("/shared.ini");
        ASSERT_TRUE(SaveLocalFile(shared, "old", &error, durability));
        ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0664), 0);
        ASSERT_TRUE(SaveLocalFile(shared, QByteArray(100000, 'n'), &error, durability));
        EXPECT_EQ(read(shared), QByteArray(100000, 'n'));
        EXPECT_EQ(mode(shared), 0664u);

        const QString link = folder + QStringLiteral("/link.ini");
        ASSERT_TRUE(QFile::link(shared, link));
        ASSERT_TRUE(SaveLocalFile(link, "through", &error, durability)) << error.toStdString();
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_EQ(read(shared), QByteArray("through"));
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 3);

        error.clear();
        EXPECT_FALSE(SaveLocalFile(folder + QStringLiteral("/missing/data.ini"), "x", &error, durability));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 3);
    }
    ::umask(mask);
}

// A file made again when needed replaces the old one, and a link put in its
// place is replaced, never written through; nothing else is left beside it.
TEST_F(SandboxTest, AReplacedFileNeverWritesThroughALink)
{
    const QString target = sandbox.writeFile(QStringLiteral("trace/other.txt"), "keep");
    const QString folder = QFileInfo(target).absolutePath();
    const QString file = folder + QStringLiteral("/last.sql");
    const auto read = [](const QString& name) {
        QFile f(name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    };
    QString error;
    ASSERT_TRUE(ReplaceLocalFile(file, "select 1", &error)) << error.toStdString();
    ASSERT_TRUE(ReplaceLocalFile(file, "select 2", &error)) << error.toStdString();
    EXPECT_EQ(read(file), QByteArray("select 2"));
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QFile::link(target, file));
    ASSERT_TRUE(ReplaceLocalFile(file, "select 3", &error)) << error.toStdString();
    EXPECT_FALSE(QFileInfo(file).isSymLink());
    EXPECT_EQ(read(file), QByteArray("select 3"));
    EXPECT_EQ(read(target), QByteArray("keep"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 2);
    EXPECT_FALSE(ReplaceLocalFile(folder + QStringLiteral("/missing/last.sql"), "x", &error));
    EXPECT_FALSE(error.isEmpty());
}

// The same bytes again leave the file itself in place (its inode stays), as
// long as it is the user's own file for the user alone; a link holding the
// same bytes, or a file others may read, is replaced all the same.
TEST_F(SandboxTest, AReplacedFileWithTheSameBytesIsLeftAsItIs)
{
    const QString folder = sandbox.root() + QStringLiteral("/trace");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/last.sql");
    const auto inode = [](const QString& name) {
        struct stat st = {};
        return ::lstat(QFile::encodeName(name).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    QString error;
    ASSERT_TRUE(ReplaceLocalFile(file, "select 1", &error)) << error.toStdString();
    const ino_t first = inode(file);
    ASSERT_TRUE(ReplaceLocalFile(file, "select 1", &error)) << error.toStdString();
    EXPECT_EQ(inode(file), first);
    ASSERT_TRUE(ReplaceLocalFile(file, "select 11", &error)) << error.toStdString();
    EXPECT_NE(inode(file), first);

    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    const ino_t readable = inode(file);
    ASSERT_TRUE(ReplaceLocalFile(file, "select 11", &error)) << error.toStdString();
    EXPECT_NE(inode(file), readable);
    EXPECT_EQ(QFileInfo(file).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());

    const QString target = sandbox.writeFile(QStringLiteral("trace/other.sql"), "select 11");
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QFile::link(target, file));
    ASSERT_TRUE(ReplaceLocalFile(file, "select 11", &error)) << error.toStdString();
    EXPECT_FALSE(QFileInfo(file).isSymLink());
}
