/*
 * Checks how TPaths turns stored settings into folder paths, URLs and status text, against real
 * folders in a sandboxed drive. The fixture fills one settings object and makes the folders. Each
 * test then changes a setting or adds folders, asks a TPaths for a value and compares it with a
 * Windows-form path. The project lookups depend on three things together: the cloud in use, the
 * project number, and a folder on disk whose name starts with that number. Where no such folder
 * exists, the expected answer is an empty string.
 */
#include "settings/currentproject.h"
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
// project 1010 and, on request, its stream folders. The getters read `own`,
// which the test fills; the run's settings (`run`, made after it, so the one
// ProgramSettings() answers) stay empty, so a getter that looked them up
// instead would find nothing.
class PathGettersTest : public tavotest::SettingsTest
{
protected:
    // The base set-up runs first because the folders are made inside its sandbox. The cloud entry
    // supplies the pattern behind the stream paths: with #STREAM# as Tekst and #PRNR# as 1010, the
    // search root is found as K:\Tekst\1010 Omschrijving. IndexRoot is stored with a variable and
    // without a closing delimiter, IconsRoot as a plain path with one, so the getters meet both
    // forms.
    void SetUp() override
    {
        SettingsTest::SetUp();
        // Guards the premise of the tests that compare `own` with the run's settings: if the
        // accessor answered `own`, a getter that wrongly used it would go unnoticed.
        ASSERT_EQ(&ProgramSettings(), &run);
        ASSERT_TRUE(own.MyClouds.Mycloud[0].FromString("Local;k:;K:;\\#STREAM#\\#PRNR#;10;X"));
        own.MyClouds.CurrentCloudIndex = 0;
        own.ThisUser.Edit()->MyLastProject = "1010 Omschrijving van het werk";
        own.ThisSystem.Edit()->IndexRoot = "%Tavodrive%\\Index";
        own.ThisSystem.Edit()->IconsRoot = "K:\\Icons\\";
        mkdir("Index");
        mkdir("Icons");
        // Another project whose number starts with the same digits.
        mkdir("Tekst/10101 x");
    }

    // Creates parent folders as needed and accepts a folder that is already there. A failed ASSERT
    // returns from this helper only, so the calling test is marked failed but runs on.
    void mkdir(const QString& relative) { ASSERT_TRUE(QDir().mkpath(sandbox.tavodrive() + "/" + relative)); }
    void makeStreamFolders()
    {
        // The names after the number differ on purpose: a description, nothing at all, or another
        // word. A lookup must therefore go by the number, not by the project's full description.
        // None of these folders belongs to 10101, which exists under Tekst only.
        for (const char* dir :
             {"Tekst/1010 Omschrijving", "Ingekomen/1010", "Publ/1010 Omschrijving", "Historie/1010 oud"})
            mkdir(dir);
    }
    // Built anew on each call, so a change made to `own` just before is seen by the getter.
    TPaths paths() const { return TPaths(own); }

    // The order of these two members matters: C++ constructs them as declared, and the settings
    // object made last is the one ProgramSettings() answers. Swapping them makes the check in
    // SetUp fail.
    TProgramSettings own;
    TProgramSettings run;
};

TEST_F(PathGettersTest, CurrentPrnrIsTheNormalisedFirstWordOfTheLastProject)
{
    struct Case
    {
        QString lastProject, prnr;
    };
    // The number ends at the first space, so text that starts with spaces gives an empty number. A
    // dot becomes an underscore (1010.2 gives 1010_2), a leading letter is dropped (A-12 gives
    // -12), and leading zeros stay because the number is handled as text.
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
        own.ThisUser.Edit()->MyLastProject = c.lastProject;
        EXPECT_EQ(paths().GetCurrentPrnr(), c.prnr);
    }
}

TEST_F(PathGettersTest, StreamFoldersOfTheCurrentProjectOnTheCloudInUse)
{
    makeStreamFolders();
    EXPECT_EQ(paths().GetRootSearch(), "K:\\Tekst\\1010 Omschrijving");
    EXPECT_EQ(paths().GetRootIngekomen(), "K:\\Ingekomen\\1010");
    EXPECT_EQ(paths().GetrootPubl(), "K:\\Publ\\1010 Omschrijving");
    EXPECT_EQ(paths().GetRootHistory(), "K:\\Historie\\1010 oud");
    EXPECT_EQ(paths().GetRootSearchOf("10101"), "K:\\Tekst\\10101 x");
    // Project 10101 has a folder under Tekst but none under Ingekomen; the folder of 1010 must not
    // be taken for it.
    EXPECT_EQ(paths().GetRootIngekomenOf("10101"), "");
    // The publication folder must exist, but the file names are only joined to it: neither ini
    // file has been created here.
    EXPECT_EQ(paths().GetPublRemoteIni(), "K:\\Publ\\1010 Omschrijving\\PublRemote.ini");
    EXPECT_EQ(paths().GetWebDocsIndexIni(), "K:\\Publ\\1010 Omschrijving\\webdocsindex.ini");
    EXPECT_EQ(paths().GetPublFile("tekening 1.pdf"), "K:\\Publ\\1010 Omschrijving\\tekening 1.pdf");
    // Each name holds a character that is refused in a file name; the last one contains a real
    // tab, written as \t. The space in "tekening 1.pdf" above is accepted.
    for (const char* bad : {"a|b.pdf", "a?.pdf", "<x>.pdf", "a\"b", "tab\there"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(paths().GetPublFile(bad), EInvalidPathError);
    }

    // The run's settings know no project and no cloud: what reads them finds
    // no folder.
    EXPECT_EQ(TPaths(ProgramSettings()).GetRootSearch(), "");

    // A disabled cloud, or a cloud index out of range, finds nothing.
    own.MyClouds.CurrentCloudIndex = 7;
    // The folders and the project are unchanged, so the index alone turns the answer from
    // K:\Tekst\1010 Omschrijving into an empty string.
    EXPECT_EQ(paths().GetRootSearch(), "");
}

TEST_F(PathGettersTest, AHandedCurrentProjectGivesTheNumber)
{
    makeStreamFolders();
    // The project follows another user record than the one the paths read.
    TUserSettings otherUser;
    otherUser.Edit()->MyLastProject = "10101 x";
    TCurrentProject project(otherUser, own.MyClouds);
    const TPaths withProject(own, project);
    // `own` still names 1010 as its last project, so the handed project takes precedence over the
    // user record.
    EXPECT_EQ(withProject.GetCurrentPrnr(), "10101");
    EXPECT_EQ(withProject.GetRootSearch(), "K:\\Tekst\\10101 x");
    EXPECT_EQ(withProject.GetRootIngekomen(), "");
    EXPECT_EQ(withProject.GetProjectSubdir("K:\\Tekst", "", "x"), "K:\\Tekst\\10101 x\\x");
    // The project changes after `withProject` was made, and the getter follows it: the number is
    // looked up at the call, not fixed at construction.
    project.SetProject("1010 Omschrijving");
    EXPECT_EQ(withProject.GetrootPubl(), "K:\\Publ\\1010 Omschrijving");
}

TEST_F(PathGettersTest, ProjectSubdirUsesTheCurrentProjectWhenNoneIsGiven)
{
    makeStreamFolders();
    // Only the project folder has to exist; "brieven" is appended without having been created.
    EXPECT_EQ(paths().GetProjectSubdir("K:\\Tekst", "", "brieven"), "K:\\Tekst\\1010 Omschrijving\\brieven");
    EXPECT_EQ(paths().GetProjectSubdir("K:\\Tekst\\", "10101", "x"), "K:\\Tekst\\10101 x\\x");
    // No folder starts with 2000, so the result is empty rather than a path directly under the
    // base folder.
    EXPECT_EQ(paths().GetProjectSubdir("K:\\Tekst", "2000", "x"), "");
}

TEST_F(PathGettersTest, ProjectDirsAreTheSubfoldersNamedByANumberOfTheWidth)
{
    own.ThisSystem.Edit()->Def_prnrbr = 4;
    // The run's width would keep other names.
    run.ThisSystem.Edit()->Def_prnrbr = 3;
    // With width 4 only "1010 Omschrijving" and "2000" qualify: 101 is too short, 1010a is not a
    // plain number of four digits and Archief has no number. "3000 geen map.txt" starts with a
    // fitting number but is a file.
    for (const char* dir : {"Projecten/1010 Omschrijving", "Projecten/101", "Projecten/1010a",
                            "Projecten/Archief", "Projecten/2000"})
        mkdir(dir);
    writeDriveFile("Projecten/3000 geen map.txt", "een bestand");
    // The list starts with an entry to show that ListProjectDirs replaces the contents instead of
    // adding to them.
    QStringList dirs{"vorige inhoud"};
    paths().ListProjectDirs("K:\\Projecten", dirs);
    EXPECT_EQ(dirs, (QStringList{"1010 Omschrijving", "2000"}));
}

TEST_F(PathGettersTest, TextGettersAddTheirDelimiterOnce)
{
    // The user appdata case below still expects testuser, so GetUserAppdataDir does not take its
    // name from this record.
    own.ThisUser.Edit()->Username = "jan";
    own.ThisUser.Edit()->MyFtpDir = "/www/jan";
    struct Case
    {
        const char* label;
        std::function<void()> set;
        std::function<QString(const TPaths&)> get;
        QString expected;
    };
    // The cases run in order on the same `own`, and those with an empty `set` build on earlier
    // ones: "ftp url" needs the FtpRoot stored just before it. Moving or removing a case can break
    // later ones. The added delimiter suits the path, so /data/scans gets a slash and
    // K:\Sjablonen\www a backslash.
    const Case cases[] = {
        {"http root without slash", [&] { own.ThisSystem.Edit()->HttpWWWroot = "https://bureau.nl/p"; },
         &TPaths::GetHttpWWWRoot, "https://bureau.nl/p/"},
        {"http root with slash", [&] { own.ThisSystem.Edit()->HttpWWWroot = "https://bureau.nl/p/"; },
         &TPaths::GetHttpWWWRoot, "https://bureau.nl/p/"},
        {"http project", [] {}, [](const TPaths& p) { return p.GetHttpWWWProject("1010"); },
         "https://bureau.nl/p/1010/"},
        {"ftp root as stored", [&] { own.ThisSystem.Edit()->FtpRoot = "ftp://ftp.bureau.nl"; },
         &TPaths::GetFtpRoot, "ftp://ftp.bureau.nl"},
        {"ftp url", [] {}, [](const TPaths& p) { return p.GetFtpRootUrl("docs"); },
         "ftp://ftp.bureau.nl/docs"},
        {"ftp docs", [] {}, [](const TPaths& p) { return p.GetFtpDocsUrl("1010"); },
         "ftp://ftp.bureau.nl/1010/docs"},
        {"my ftp dir", [] {}, &TPaths::GetMyFtpDir, "/www/jan/"},
        {"my ftp dir empty", [&] { own.ThisUser.Edit()->MyFtpDir = ""; }, &TPaths::GetMyFtpDir, "/"},
        {"templates www without delimiter", [&] { own.ThisSystem.Edit()->TemplatesRoot = "K:\\Sjablonen"; },
         &TPaths::GetRootTemplatesWww, "K:\\Sjablonen\\www\\"},
        {"templates www with delimiter", [&] { own.ThisSystem.Edit()->TemplatesRoot = "K:\\Sjablonen\\"; },
         &TPaths::GetRootTemplatesWww, "K:\\Sjablonen\\www\\"},
        {"templates as stored", [] {}, &TPaths::GetRootTemplates, "K:\\Sjablonen\\"},
        {"templates with variables", [&] { own.ThisSystem.Edit()->TemplatesRoot = "%Tavodrive%\\Sjablonen"; },
         &TPaths::GetRootTemplates, "K:\\Sjablonen"},
        {"index root", [] {}, &TPaths::GetRootIndex, "K:\\Index\\"},
        {"icons root", [] {}, &TPaths::GetrootIcons, "K:\\Icons\\"},
        {"scans root with slashes", [&] { own.ThisSystem.Edit()->ScansRoot = "/data/scans"; },
         &TPaths::GetRootScans, "/data/scans/"},
        {"temp html root", [&] { own.ThisSystem.Edit()->TempHtmlRoot = "%Tavodrive%\\Temp"; },
         &TPaths::GetTempHtmlRoot, "K:\\Temp\\"},
        {"my temp dir", [&] { own.ThisUser.Edit()->MyTempDir = "%Tavodrive%\\Temp\\jan"; },
         &TPaths::GetMyTempDir, "K:\\Temp\\jan\\"},
        // The user's page is under the html root of the paths handed.
        {"user temp html page",
         [&] {
             own.ThisSystem.Edit()->TempHtmlRoot = "%Tavodrive%\\Temp";
             own.ThisUser.Edit()->Username = "jan";
         },
         [&](const TPaths& p) { return own.ThisUser.Get().tempHTML(p); }, "K:\\Temp\\jan.html"},
        {"user appdata", [] {}, [](const TPaths&) { return GetUserAppdataDir(); },
         "k:\\Appdata\\users\\testuser\\"},
        {"contact manager", [&] { own.Files.ProgramsFolder = "K:\\Apps\\tavo\\"; },
         &TPaths::GetContactManagerExe, "K:\\Apps\\tavo\\TAVOcontact.exe"},
        {"drawing register", [] {}, &TPaths::GetDrawingRegisterExe, "K:\\Apps\\tavo\\TAVOversie.exe"},
        {"mail texts",
         [&] {
             own.ThisSystem.Edit()->MailPre = "<";
             own.ThisSystem.Edit()->MailPost = ">";
         },
         [](const TPaths& p) { return p.GetMailPre() + "|" + p.GetMailPost(); }, "<|>"},
        {"publish forward off", [&] { own.ThisSystem.Edit()->Publishforward = "ja"; },
         [](const TPaths& p) { return QString::number(p.PublishForwardEnabled()); }, "0"},
        {"publish forward on", [&] { own.ThisSystem.Edit()->Publishforward = "1"; },
         [](const TPaths& p) { return QString::number(p.PublishForwardEnabled()); }, "1"},
        {"ftp account",
         [&] {
             own.ThisUser.Edit()->MyFtpSite = "ftp.bureau.nl";
             own.ThisUser.Edit()->MyFtpUser = "jan";
         },
         [](const TPaths& p) { return p.GetMyFtpSite() + "|" + p.GetMyFtpUser(); }, "ftp.bureau.nl|jan"},
        {"path join", [] {},
         [](const TPaths&) { return PathJoin("K:\\a", "b.txt") + "|" + PathJoin("K:\\a\\", "b.txt"); },
         "K:\\a\\b.txt|K:\\a\\b.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Must come before paths() is called, so that the getter reads the value of this case.
        c.set();
        EXPECT_EQ(c.get(paths()), c.expected);
    }
    // The run's records were never read nor written.
    EXPECT_EQ(TPaths(ProgramSettings()).GetHttpWWWRoot(), "/");
    EXPECT_EQ(run.ThisSystem.Get().FtpRoot, "");
}

// A root that is not set gives a lone delimiter for the roots that add one,
// and the folders that are not there are "".
TEST_F(PathGettersTest, UnsetRootsAndMissingFolders)
{
    // SetUp fills this root, so it is emptied here; the template and http roots were never set.
    own.ThisSystem.Edit()->IndexRoot = "";
    struct Case
    {
        const char* label;
        std::function<QString(const TPaths&)> get;
        QString expected;
    };
    // The stream folders are not made here, but Tekst\10101 x does exist. The empty search root
    // thus also shows that 1010 does not match a longer number. A publication file still gets a
    // path, since the empty folder is joined to the name as \a.pdf.
    const Case cases[] = {
        {"index root", &TPaths::GetRootIndex, "\\"},
        {"templates", &TPaths::GetRootTemplates, ""},
        {"templates www", &TPaths::GetRootTemplatesWww, "www\\"},
        {"http root", &TPaths::GetHttpWWWRoot, "/"},
        {"stream folder missing", &TPaths::GetRootSearch, ""},
        {"publication file without a publication folder",
         [](const TPaths& p) { return p.GetPublFile("a.pdf"); }, "\\a.pdf"},
        {"project subdir missing", [](const TPaths& p) { return p.GetProjectSubdir("K:\\Tekst", "", "x"); },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.get(paths()), c.expected);
    }
}

TEST_F(PathGettersTest, NetworkSettingsFileIsOnTheTavodriveAndLogged)
{
    // The log is created before the getter runs, because the getter's own line is looked up in it
    // afterwards.
    const QString log = createUserLog();
    EXPECT_EQ(GetNetwTavoIni(), "K:\\Appdata\\netwtavo.ini");
    EXPECT_TRUE(readDriveFile(log).contains("GetNetwTavoIni=K:\\Appdata\\netwtavo.ini"));
}

TEST_F(PathGettersTest, CheckDirectoriesStopsAtTheFirstMissingFolder)
{
    QStringList memo;
    paths().CheckDirectories(memo);
    // Stops the test if lines are missing, so the indexing below stays within the list. Four lines
    // mean that nothing after the search root was checked.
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
    paths().CheckDirectories(memo);
    // The order is the order of the checks. The closing line lacks "OK" because the run ended at
    // the unset publication location.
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
    own.Publication.PublicationPreLocation = "K:\\Publicatie\\voor";
    own.Publication.PublicationPostLocation = "K:\\Publicatie\\na";
    // Emptied so that the count below covers the second run alone.
    memo.clear();
    paths().CheckDirectories(memo);
    // Twelve lines are the opening and closing lines with ten checks between them.
    ASSERT_EQ(memo.size(), 12) << memo.join("\n").toStdString();
    EXPECT_TRUE(memo[9].startsWith("Ctemp:"));
    EXPECT_TRUE(memo[10].startsWith("Roaming:"));
    EXPECT_EQ(memo.last(), "Check directories====OK");
}

TEST_F(PathGettersTest, EnvironmentInfoListsTheValuesInOrder)
{
    own.Files.ThisCompanyDataPath = "k:\\Appdata\\netwtavo.ini";
    // Ten parts also mean there is no line break at the end, which would add an empty eleventh
    // part.
    const QStringList lines = paths().EnvironmentInfo().split("\r\n");
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[0], "ThisCompanyDataPath=k:\\Appdata\\netwtavo.ini");
    EXPECT_EQ(lines[3], "Username=testuser");
    EXPECT_EQ(lines[5], "Appdata=" + sandbox.appData());
    // Only the name and its place in the list are checked; the value may differ between machines.
    EXPECT_TRUE(lines[7].startsWith("Homedrive="));
    EXPECT_TRUE(lines[9].startsWith("Temp="));
    EXPECT_FALSE(paths().EnvironmentInfo().endsWith("\n"));
}

} // namespace
