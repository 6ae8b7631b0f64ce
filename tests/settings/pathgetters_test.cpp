#include "settings/globals.h"
#include "settings/pathgetters.h"
#include "settingstest.h"

#include "foundation/pathtemplates.h"
#include "platform/localpath.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace tavo;

namespace {

// A Tavodrive whose cloud in use is the drive itself, with the current
// project 1010 and, on request, its stream folders.
class PathGettersTest : public tavotest::SettingsTest
{
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        TProgramSettings& g = ProgramSettings();
        ASSERT_TRUE(g.MyClouds.Mycloud[0].FromString("Local;k:;K:;\\#STREAM#\\#PRNR#;10;X"));
        g.MyClouds.CurrentCloudIndex = 0;
        ProgramSettings().ThisUser.Edit()->MyLastProject = "1010 Omschrijving van het werk";
        ProgramSettings().ThisSystem.Edit()->IndexRoot = "%Tavodrive%\\Index";
        ProgramSettings().ThisSystem.Edit()->IconsRoot = "K:\\Icons\\";
        mkdir("Index");
        mkdir("Icons");
        // Another project whose number starts with the same digits.
        mkdir("Tekst/10101 x");
    }

    void mkdir(const QString& relative) { ASSERT_TRUE(QDir().mkpath(sandbox.tavodrive() + "/" + relative)); }
    void makeStreamFolders()
    {
        for (const char* dir :
             {"Tekst/1010 Omschrijving", "Ingekomen/1010", "Publ/1010 Omschrijving", "Historie/1010 oud"})
            mkdir(dir);
    }
};

TEST_F(PathGettersTest, CurrentPrnrIsTheNormalisedFirstWordOfTheLastProject)
{
    struct Case
    {
        QString lastProject, prnr;
    };
    const Case cases[] = {
        {"1010 Omschrijving", "1010"},
        {"1010.2 Deel twee", "1010_2"},
        {"A-12 x", "-12"},
        {"", ""},
        {"  1010", ""},
        {"0042", "0042"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastProject.toStdString());
        ProgramSettings().ThisUser.Edit()->MyLastProject = c.lastProject;
        EXPECT_EQ(GetCurrentPrnr(), c.prnr);
    }
}

TEST_F(PathGettersTest, StreamFoldersOfTheCurrentProjectOnTheCloudInUse)
{
    makeStreamFolders();
    EXPECT_EQ(GetRootSearch(), "K:\\Tekst\\1010 Omschrijving");
    EXPECT_EQ(GetRootIngekomen(), "K:\\Ingekomen\\1010");
    EXPECT_EQ(GetrootPubl(), "K:\\Publ\\1010 Omschrijving");
    EXPECT_EQ(GetRootHistory(), "K:\\Historie\\1010 oud");
    EXPECT_EQ(GetRootSearchOf("10101"), "K:\\Tekst\\10101 x");
    EXPECT_EQ(GetRootIngekomenOf("10101"), "");
    EXPECT_EQ(GetPublRemoteIni(), "K:\\Publ\\1010 Omschrijving\\PublRemote.ini");
    EXPECT_EQ(GetWebDocsIndexIni(), "K:\\Publ\\1010 Omschrijving\\webdocsindex.ini");
    EXPECT_EQ(GetPublFile("tekening 1.pdf"), "K:\\Publ\\1010 Omschrijving\\tekening 1.pdf");
    for (const char* bad : {"a|b.pdf", "a?.pdf", "<x>.pdf", "a\"b", "tab\there"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(GetPublFile(bad), EInvalidPathError);
    }

    // A disabled cloud, or a cloud index out of range, finds nothing.
    ProgramSettings().MyClouds.CurrentCloudIndex = 7;
    EXPECT_EQ(GetRootSearch(), "");
}

TEST_F(PathGettersTest, ProjectSubdirUsesTheCurrentProjectWhenNoneIsGiven)
{
    makeStreamFolders();
    EXPECT_EQ(GetProjectSubdir("K:\\Tekst", "", "brieven"), "K:\\Tekst\\1010 Omschrijving\\brieven");
    EXPECT_EQ(GetProjectSubdir("K:\\Tekst\\", "10101", "x"), "K:\\Tekst\\10101 x\\x");
    EXPECT_EQ(GetProjectSubdir("K:\\Tekst", "2000", "x"), "");
}

TEST_F(PathGettersTest, ProjectDirsAreTheSubfoldersNamedByANumberOfTheWidth)
{
    ProgramSettings().ThisSystem.Edit()->Def_prnrbr = 4;
    for (const char* dir : {"Projecten/1010 Omschrijving", "Projecten/101", "Projecten/1010a",
                            "Projecten/Archief", "Projecten/2000"})
        mkdir(dir);
    writeDriveFile("Projecten/3000 geen map.txt", "een bestand");
    QStringList dirs{"vorige inhoud"};
    ListProjectDirs("K:\\Projecten", dirs);
    EXPECT_EQ(dirs, (QStringList{"1010 Omschrijving", "2000"}));
}

TEST_F(PathGettersTest, TextGettersAddTheirDelimiterOnce)
{
    TProgramSettings& g = ProgramSettings();
    ProgramSettings().ThisUser.Edit()->Username = "jan";
    ProgramSettings().ThisUser.Edit()->MyFtpDir = "/www/jan";
    struct Case
    {
        const char* label;
        std::function<void()> set;
        std::function<QString()> get;
        QString expected;
    };
    const Case cases[] = {
        {"http root without slash",
         [&] { ProgramSettings().ThisSystem.Edit()->HttpWWWroot = "https://bureau.nl/p"; }, GetHttpWWWRoot,
         "https://bureau.nl/p/"},
        {"http root with slash",
         [&] { ProgramSettings().ThisSystem.Edit()->HttpWWWroot = "https://bureau.nl/p/"; }, GetHttpWWWRoot,
         "https://bureau.nl/p/"},
        {"http project", [] {}, [] { return GetHttpWWWProject("1010"); }, "https://bureau.nl/p/1010/"},
        {"ftp root as stored", [&] { ProgramSettings().ThisSystem.Edit()->FtpRoot = "ftp://ftp.bureau.nl"; },
         GetFtpRoot, "ftp://ftp.bureau.nl"},
        {"ftp url", [] {}, [] { return GetFtpRootUrl("docs"); }, "ftp://ftp.bureau.nl/docs"},
        {"ftp docs", [] {}, [] { return GetFtpDocsUrl("1010"); }, "ftp://ftp.bureau.nl/1010/docs"},
        {"my ftp dir", [] {}, GetMyFtpDir, "/www/jan/"},
        {"templates www without delimiter",
         [&] { ProgramSettings().ThisSystem.Edit()->TemplatesRoot = "K:\\Sjablonen"; }, GetRootTemplatesWww,
         "K:\\Sjablonen\\www\\"},
        {"templates www with delimiter",
         [&] { ProgramSettings().ThisSystem.Edit()->TemplatesRoot = "K:\\Sjablonen\\"; }, GetRootTemplatesWww,
         "K:\\Sjablonen\\www\\"},
        {"templates as stored", [] {}, GetRootTemplates, "K:\\Sjablonen\\"},
        {"index root", [] {}, GetRootIndex, "K:\\Index\\"},
        {"icons root", [] {}, GetrootIcons, "K:\\Icons\\"},
        {"temp html root", [&] { ProgramSettings().ThisSystem.Edit()->TempHtmlRoot = "%Tavodrive%\\Temp"; },
         GetTempHtmlRoot, "K:\\Temp\\"},
        {"user temp html page", [] {}, [&] { return ProgramSettings().ThisUser.Get().tempHTML(); },
         "K:\\Temp\\jan.html"},
        {"user appdata", [] {}, GetUserAppdataDir, "k:\\Appdata\\users\\testuser\\"},
        {"contact manager", [&] { g.Files.ProgramsFolder = "K:\\Apps\\tavo\\"; }, GetContactManagerExe,
         "K:\\Apps\\tavo\\TAVOcontact.exe"},
        {"path join", [] {}, [] { return PathJoin("K:\\a", "b.txt") + "|" + PathJoin("K:\\a\\", "b.txt"); },
         "K:\\a\\b.txt|K:\\a\\b.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        c.set();
        EXPECT_EQ(c.get(), c.expected);
    }
}

TEST_F(PathGettersTest, NetworkSettingsFileIsOnTheTavodriveAndLogged)
{
    const QString log = createUserLog();
    EXPECT_EQ(GetNetwTavoIni(), "K:\\Appdata\\netwtavo.ini");
    EXPECT_TRUE(readDriveFile(log).contains("GetNetwTavoIni=K:\\Appdata\\netwtavo.ini"));
}

TEST_F(PathGettersTest, CheckDirectoriesStopsAtTheFirstMissingFolder)
{
    QStringList memo;
    CheckDirectories(memo);
    ASSERT_EQ(memo.size(), 4) << memo.join("\n").toStdString();
    EXPECT_EQ(memo[0], "Check directories----");
    EXPECT_EQ(memo[1], "GetRootIndex:K:\\Index\\<(ok)");
    EXPECT_EQ(memo[2], "GetRootSearch:(not found)");
    EXPECT_EQ(memo[3], "Check directories====");
}

TEST_F(PathGettersTest, CheckDirectoriesWithTheStreamFolders)
{
    makeStreamFolders();
    QStringList memo;
    CheckDirectories(memo);
    const QStringList expected = {
        "Check directories----",
        "GetRootIndex:K:\\Index\\<(ok)",
        "GetRootSearch:K:\\Tekst\\1010 Omschrijving<(ok)",
        "GetRootIngekomen:K:\\Ingekomen\\1010<(ok)",
        "GetrootPubl:K:\\Publ\\1010 Omschrijving<(ok)",
        "GetRootHistory:K:\\Historie\\1010 oud<(ok)",
        "PublicationPreLocation:(not found)",
        "Check directories====",
    };
    EXPECT_EQ(memo, expected);

    // With the publication locations set, every check passes.
    mkdir("Publicatie/voor");
    mkdir("Publicatie/na");
    QDir().mkpath(sandbox.appData() + "/Velkaro");
    ProgramSettings().Publication.PublicationPreLocation = "K:\\Publicatie\\voor";
    ProgramSettings().Publication.PublicationPostLocation = "K:\\Publicatie\\na";
    memo.clear();
    CheckDirectories(memo);
    ASSERT_EQ(memo.size(), 12) << memo.join("\n").toStdString();
    EXPECT_TRUE(memo[9].startsWith("Ctemp:"));
    EXPECT_TRUE(memo[10].startsWith("Roaming:"));
    EXPECT_EQ(memo.last(), "Check directories====OK");
}

TEST_F(PathGettersTest, EnvironmentInfoListsTheValuesInOrder)
{
    ProgramSettings().Files.ThisCompanyDataPath = "k:\\Appdata\\netwtavo.ini";
    const QStringList lines = EnvironmentInfo().split("\r\n");
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[0], "ThisCompanyDataPath=k:\\Appdata\\netwtavo.ini");
    EXPECT_EQ(lines[3], "Username=testuser");
    EXPECT_EQ(lines[5], "Appdata=" + sandbox.appData());
    EXPECT_TRUE(lines[7].startsWith("Homedrive="));
    EXPECT_TRUE(lines[9].startsWith("Temp="));
    EXPECT_FALSE(EnvironmentInfo().endsWith("\n"));
}

} // namespace
