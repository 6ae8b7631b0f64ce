/*
 * Checks the publication settings of a project: their defaults, their ini file and the fetching of
 * web page templates. The fixture sets project, company, cloud and templates folder in the global
 * ProgramSettings() and makes the matching folders on a sandbox drive, which the program sees as
 * K:. A test then calls the settings record and compares its fields, the files on that drive and
 * the messages caught by the scripted ui. The download tests extend the same fixture with a folder
 * on a test web server, and are skipped where no such server is configured.
 */
#include "settings/globals.h"
#include "settings/pathgetters.h"
#include "settings/tavopubl.h"
#include "settingstest.h"

#include "platform/inifile.h"

#include <QDir>
#include <QUuid>

#include <gtest/gtest.h>

using namespace tavo;

namespace {

// The same file written in two ways: as the program names it, and relative to the sandbox drive
// for the file helpers.
const QString kPublIni = QStringLiteral("K:\\Publ\\1010 Omschrijving\\tavopubl.ini");
const QString kPublIniRelative = QStringLiteral("Publ/1010 Omschrijving/tavopubl.ini");

// A Tavodrive whose cloud in use is the drive itself, the current project
// 1010 with its publication folder, and the company's web site.
class TavoPublTest : public tavotest::SettingsTest
{
protected:
    // The text source and the download address belong to the process, not to the fixture, so they
    // are cleared before each test and again afterwards. The environment variable is removed too,
    // so that an address set on the machine cannot reach a test that expects none.
    void SetUp() override
    {
        SettingsTest::SetUp();
        SetPublProjectTextsSource({});
        SetTemplatesDownloadUrl({});
        qunsetenv(kTemplatesDownloadUrlVariable);
        TProgramSettings& g = ProgramSettings();
        ASSERT_TRUE(g.MyClouds.Mycloud[0].FromString("Local;k:;K:;\\#STREAM#\\#PRNR#;10;X"));
        g.MyClouds.CurrentCloudIndex = 0;
        // This text is longer than the name of the folder made below, "1010 Omschrijving", and yet
        // that folder has to be found. The two agree on the project number.
        ProgramSettings().ThisUser.Edit()->MyLastProject = "1010 Omschrijving van het werk";
        ProgramSettings().ThisCompany.Edit()->CompanyWebsite = "https://www.bureau.nl";
        ProgramSettings().ThisSystem.Edit()->TemplatesRoot = "%Tavodrive%\\Templates";
        mkdir("Publ/1010 Omschrijving");
        mkdir("Templates");
    }
    void TearDown() override
    {
        SetPublProjectTextsSource({});
        SetTemplatesDownloadUrl({});
        SettingsTest::TearDown();
    }

    // mkpath also makes missing parent folders and succeeds when the folder is already there.
    void mkdir(const QString& relative) { ASSERT_TRUE(QDir().mkpath(sandbox.tavodrive() + "/" + relative)); }

    static void installProject()
    {
        // The first two texts make the default title, "1010 Nieuwbouw school", and the third is
        // the subtitle.
        SetPublProjectTextsSource([] { return TPublProjectTexts{"1010", "Nieuwbouw school", "Fase 2"}; });
    }

    // Title and subtitle are parameters because they depend on where the project texts come from.
    // The other values are the same in each test.
    static void expectDefaults(const TTavoPubl& p, const QString& title, const QString& subtitle)
    {
        EXPECT_EQ(p.PublTitle, title);
        EXPECT_EQ(p.PublSubTitle, subtitle);
        EXPECT_EQ(p.Publwebsite, "https://www.bureau.nl");
        EXPECT_EQ(p.PublMainpageIndex, 1);
        EXPECT_EQ(p.PublSitemapIndex, 2);
        EXPECT_EQ(p.PublItemsIndex, 2);
        EXPECT_EQ(p.PublLockIndex, 0);
    }

    // Each value differs from its default, so a field that a reset or read passes over is noticed.
    // The texts also hold characters that matter in an ini file, such as ";" and "=", and a letter
    // outside ASCII; the numbers include 0 and -1.
    static TTavoPubl edited()
    {
        TTavoPubl p;
        p.PublTitle = QStringLiteral("1010 Caf\u00e9 de Brug");
        p.PublSubTitle = "Oplevering; zomer 2025";
        p.Publwebsite = "https://klant.nl/?a=1";
        p.PublMainpageIndex = 3;
        p.PublSitemapIndex = 0;
        p.PublItemsIndex = -1;
        p.PublLockIndex = 4;
        return p;
    }

    // Compared field by field, so a failure names the field. A new setting has to be added here,
    // in edited() and in expectDefaults(), or the tests will not notice when it gets lost.
    static void expectSame(const TTavoPubl& a, const TTavoPubl& b)
    {
        EXPECT_EQ(a.PublTitle, b.PublTitle);
        EXPECT_EQ(a.PublSubTitle, b.PublSubTitle);
        EXPECT_EQ(a.Publwebsite, b.Publwebsite);
        EXPECT_EQ(a.PublMainpageIndex, b.PublMainpageIndex);
        EXPECT_EQ(a.PublSitemapIndex, b.PublSitemapIndex);
        EXPECT_EQ(a.PublItemsIndex, b.PublItemsIndex);
        EXPECT_EQ(a.PublLockIndex, b.PublLockIndex);
    }
};

TEST_F(TavoPublTest, ResetTakesTheProjectAndTheCompany)
{
    // Starts from edited values, so the defaults found afterwards must have been set by Reset.
    TTavoPubl p = edited();
    installProject();
    p.Reset(ProgramSettings());
    expectDefaults(p, "1010 Nieuwbouw school", "Fase 2");

    // Before the database module supplies the project variables, the user's
    // last project gives the number and the description.
    SetPublProjectTextsSource({});
    p.Reset(ProgramSettings());
    expectDefaults(p, "1010 Omschrijving van het werk", "");
}

TEST_F(TavoPublTest, DefaultPlaceIsThePublicationFolderOfTheCurrentProject)
{
    // With no file name given, reading and writing fall back on this place.
    EXPECT_EQ(TTavoPubl::DefaultFilename(TPaths(ProgramSettings())), kPublIni);
    ProgramSettings().ThisUser.Edit()->MyLastProject.clear();
    // An empty text means that there is no default place. The failed write further down depends on
    // this.
    EXPECT_EQ(TTavoPubl::DefaultFilename(TPaths(ProgramSettings())), "");
    ProgramSettings().ThisUser.Edit()->MyLastProject = "2020 Elders";
    EXPECT_EQ(TTavoPubl::DefaultFilename(TPaths(ProgramSettings())), ""); // no folder for this project
}

TEST_F(TavoPublTest, WriteThenReadKeepsEveryValue)
{
    installProject();
    // The file already has a note and a section of its own, to show that writing adds [Publ] and
    // leaves the rest as it was.
    writeDriveFile(kPublIniRelative, "; eigen notitie\r\n[Extra]\r\nSleutel=waarde\r\n");
    const TTavoPubl written = edited();
    // The empty name selects the default place, which is the file prepared above.
    ASSERT_TRUE(written.IniWrite("", TPaths(ProgramSettings())));

    const QString text = QString::fromUtf8(readDriveFile(kPublIniRelative));
    EXPECT_TRUE(text.contains("; eigen notitie")) << text.toStdString();
    EXPECT_TRUE(text.contains("[Extra]\r\nSleutel=waarde"));
    // The title is compared only up to the letter before the accent. Whether the accented letter
    // itself survives is checked by reading the file back.
    for (const char* line :
         {"[Publ]", "Title=1010 Caf", "SubTitle=Oplevering; zomer 2025", "Website=https://klant.nl/?a=1",
          "MainPageIndex=3", "SitemapIndex=0", "ItemsIndex=-1", "LockIndex=4"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(line))) << line;

    TTavoPubl read;
    read.IniRead(kPublIni, ProgramSettings());
    expectSame(read, written);
    EXPECT_TRUE(ui.MessageTexts().isEmpty()) << ui.MessageTexts().join('|').toStdString();

    // The run's record reads the same file from the default place.
    ProgramSettings().ThisPubl.IniRead("", ProgramSettings());
    expectSame(ProgramSettings().ThisPubl, written);
}

TEST_F(TavoPublTest, MissingKeysAndBadNumbersKeepTheDefaults)
{
    installProject();
    // Three kinds of gaps: keys that are absent, a number that is a word, and a number that is
    // empty.
    writeDriveFile(kPublIniRelative,
                   "[Publ]\r\nTitle=Alleen een titel\r\nSitemapIndex=twee\r\nLockIndex=\r\n");
    // The edited start shows that reading resets the record first: PublMainpageIndex is 3 here,
    // has no key in the file and must end as 1.
    TTavoPubl p = edited();
    p.IniRead(kPublIni, ProgramSettings());
    EXPECT_EQ(p.PublTitle, "Alleen een titel");
    EXPECT_EQ(p.PublSubTitle, "Fase 2");
    EXPECT_EQ(p.Publwebsite, "https://www.bureau.nl");
    EXPECT_EQ(p.PublMainpageIndex, 1);
    // The word in the file must leave the default of 2 in place, not the 0 that a failed number
    // conversion gives in Qt.
    EXPECT_EQ(p.PublSitemapIndex, 2);
    EXPECT_EQ(p.PublItemsIndex, 2);
    EXPECT_EQ(p.PublLockIndex, 0);
}

TEST_F(TavoPublTest, MissingFileGivesDefaultsAndANoticeAndWritesNothing)
{
    installProject();
    struct Case
    {
        QString lastProject, name, shown;
    };
    const Case cases[] = {
        {"1010 Omschrijving", "", kPublIni},
        {"1010 Omschrijving", "K:\\Elders\\tavopubl.ini", "K:\\Elders\\tavopubl.ini"},
        {"", "", ""}, // no project selected
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString() + " / " + c.lastProject.toStdString());
        // The prompts of the previous case are dropped, so that the count of one below holds for
        // each case separately.
        ui.Clear();
        ProgramSettings().ThisUser.Edit()->MyLastProject = c.lastProject;
        TTavoPubl p = edited();
        p.IniRead(c.name, ProgramSettings());
        // The title is the same even in the case with no project selected, because it comes from
        // the installed text source and not from the user's last project.
        expectDefaults(p, "1010 Nieuwbouw school", "Fase 2");
        ASSERT_EQ(ui.Prompts().size(), 1);
        // A missing file is no failure, so the user gets a timed notice here, where a failed write
        // gives a message.
        EXPECT_EQ(ui.Prompts().at(0).kind, tavo::ScriptedUserInteraction::Kind::Timed);
        EXPECT_EQ(ui.Prompts().at(0).text, "TavoPubl instellingen: " + c.shown + " nieuw gemaakt");
    }
    // Reading makes neither the file nor the folder named in the second case.
    EXPECT_FALSE(driveFileExists(kPublIniRelative));
    EXPECT_FALSE(driveFileExists("Elders"));
}

TEST_F(TavoPublTest, FailedWriteIsReportedOnceAndChangesNothing)
{
    const TTavoPubl p = edited();
    // No project: the default place is unknown, and no bare "tavopubl.ini"
    // may appear in the working folder.
    QDir::setCurrent(sandbox.root());
    ProgramSettings().ThisUser.Edit()->MyLastProject.clear();
    // The default place is an empty text now, and the write must stop there instead of going on
    // with a bare file name.
    EXPECT_FALSE(p.IniWrite("", TPaths(ProgramSettings())));
    EXPECT_FALSE(QFileInfo::exists(sandbox.root() + "/tavopubl.ini"));

    // A folder that does not exist.
    EXPECT_FALSE(p.IniWrite("K:\\Bestaat\\niet\\tavopubl.ini", TPaths(ProgramSettings())));
    // One message for each failed write. In the first the file name is empty, which leaves two
    // blanks after the colon.
    EXPECT_EQ(ui.MessageTexts(),
              QStringList({"TavoPubl.IniWrite:  Niet gelukt!",
                           "TavoPubl.IniWrite: K:\\Bestaat\\niet\\tavopubl.ini Niet gelukt!"}));
    for (const auto& prompt : ui.Prompts())
        EXPECT_EQ(prompt.kind, tavo::ScriptedUserInteraction::Kind::Message);
    expectSame(p, edited());
}

TEST_F(TavoPublTest, UnreadableFileIsReportedAndKeepsTheDefaults)
{
    installProject();
    const QString path = writeDriveFile(kPublIniRelative, "[Publ]\r\nTitle=Geheim\r\n");
    // Takes away all rights to the file, so it exists but cannot be opened.
    QFile::setPermissions(path, QFileDevice::Permissions());
    // Some accounts, such as root on Unix, can open the file in spite of that. The failure cannot
    // be brought about then, so the test is skipped.
    if (QFile(path).open(QIODevice::ReadOnly))
        GTEST_SKIP() << "running with rights that read any file";
    TTavoPubl p = edited();
    p.IniRead("", ProgramSettings());
    expectDefaults(p, "1010 Nieuwbouw school", "Fase 2");
    // The file exists, so the user is told that reading failed, with the full path, even though
    // the caller passed an empty name.
    EXPECT_EQ(ui.MessageTexts(), QStringList({"TavoPubl.IniRead: " + kPublIni + " Niet gelukt!"}));
}

TEST_F(TavoPublTest, LogLinesNameTheFile)
{
    // The log has to exist before the calls whose lines are looked for.
    const QString log = createUserLog();
    TTavoPubl p;
    p.IniRead("", ProgramSettings());
    ASSERT_TRUE(p.IniWrite("", TPaths(ProgramSettings())));
    const QString text = QString::fromUtf8(readDriveFile(log));
    // The log shows the path that was worked out, not the empty name passed in. The read is logged
    // although there is no ini file yet at that point.
    EXPECT_TRUE(text.contains("<<< TTavoPubl iniRead(" + kPublIni + ")")) << text.toStdString();
    EXPECT_TRUE(text.contains("<<< TTavoPubl iniWrite(" + kPublIni + ")"));
}

TEST(PublTemplates, TargetNames)
{
    // Only an underscore at the very start becomes "#"; the one inside a_b.html stays.
    EXPECT_EQ(PublTemplateTargetName("_sitemap.html"), "#sitemap.html");
    EXPECT_EQ(PublTemplateTargetName("_home$index.html"), "#home$index.html");
    EXPECT_EQ(PublTemplateTargetName("panorama.jpg"), "panorama.jpg");
    EXPECT_EQ(PublTemplateTargetName("a_b.html"), "a_b.html");
}

// ---- downloading the templates ----

class TemplateDownloadTest : public TavoPublTest
{
protected:
    // Gives each test a folder of its own on the web server, filled with one file per template.
    // The content of a file is "server " plus its source name, so a test can tell a fetched file
    // from one that was already there.
    void SetUp() override
    {
        TavoPublTest::SetUp();
        const QString url = qEnvironmentVariable("TAVO_TEST_HTTP_URL");
        m_root = qEnvironmentVariable("TAVO_TEST_HTTP_ROOT");
        // m_folder is still empty at this point, which tells TearDown that there is nothing to
        // remove on the server.
        if (url.isEmpty() || m_root.isEmpty())
            GTEST_SKIP() << "TAVO_TEST_HTTP_URL / TAVO_TEST_HTTP_ROOT not set: no test web server";
        // The random name keeps runs that share a server out of each other's files.
        m_folder = "publ-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
        ASSERT_TRUE(QDir().mkpath(serverFolder()));
        for (const TPublTemplate& t : kPublTemplates)
            serve(QString::fromLatin1(t.source), QByteArray("server ") + t.source);
        // The address ends in "/" because the file name is put straight after it, as the message
        // about panorama.jpg shows.
        SetTemplatesDownloadUrl(url + m_folder + "/tavotemplates/");
    }
    void TearDown() override
    {
        // TearDown runs after a skipped SetUp too. Without this check an empty m_folder would make
        // the path the root of the server, and all of it would be deleted.
        if (!m_folder.isEmpty())
            QDir(m_root + "/" + m_folder).removeRecursively();
        TavoPublTest::TearDown();
    }

    QString serverFolder() const { return m_root + "/" + m_folder + "/tavotemplates"; }
    // Writing an existing name replaces its content, which the tests use to change a template on
    // the server later on.
    void serve(const QString& name, const QByteArray& content)
    {
        QFile f(serverFolder() + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    QString m_root, m_folder;
};

TEST_F(TemplateDownloadTest, MissingTemplatesAreFetchedExistingOnesStay)
{
    // One existing file for each of the two target folders; neither may be overwritten by the
    // server's copy.
    writeDriveFile("Templates/www/#sitemap.html", "eigen sitemap");
    writeDriveFile("Publ/1010 Omschrijving/projectlogo.jpg", "eigen logo");
    // With its source gone, one download has to fail while the others can still succeed.
    ASSERT_TRUE(QFile::remove(serverFolder() + "/panorama.jpg"));

    // One failed template is enough for false, even though the others were fetched.
    EXPECT_FALSE(ProgramSettings().ThisPubl.ExistOrDownload(TPaths(ProgramSettings())));

    EXPECT_EQ(readDriveFile("Templates/www/#sitemap.html"), "eigen sitemap");
    EXPECT_EQ(readDriveFile("Publ/1010 Omschrijving/projectlogo.jpg"), "eigen logo");
    EXPECT_EQ(readDriveFile("Templates/www/#bs4index.html"), "server _bs4index.html");
    EXPECT_EQ(readDriveFile("Templates/www/#home$indexnavbar.html"), "server _home$indexnavbar.html");
    EXPECT_EQ(readDriveFile("Templates/www/#directorymap.html"), "server _directorymap.html");
    EXPECT_EQ(readDriveFile("Publ/1010 Omschrijving/#tavogallery.html"), "server _tavogallery.html");
    EXPECT_EQ(readDriveFile("Publ/1010 Omschrijving/tekeningen$home.html"), "server tekeningen$home.html");
    // The failed one is reported, left absent, and did not stop the ones after it.
    EXPECT_FALSE(driveFileExists("Publ/1010 Omschrijving/panorama.jpg"));
    EXPECT_EQ(ui.MessageTexts(),
              QStringList({"Downloading IfNotExist(" + TemplatesDownloadUrl() +
                           "panorama.jpg to K:\\Publ\\1010 Omschrijving\\panorama.jpg) failed"}));

    // Once everything is there, nothing is fetched again.
    serve("panorama.jpg", "later");
    ui.Clear();
    EXPECT_TRUE(ProgramSettings().ThisPubl.ExistOrDownload(TPaths(ProgramSettings())));
    EXPECT_EQ(readDriveFile("Publ/1010 Omschrijving/panorama.jpg"), "later");
    // The server now has other content than the local file. Finding the old text afterwards proves
    // that the file was not fetched again.
    serve("_bs4index.html", "nieuwer");
    EXPECT_TRUE(ProgramSettings().ThisPubl.ExistOrDownload(TPaths(ProgramSettings())));
    EXPECT_EQ(readDriveFile("Templates/www/#bs4index.html"), "server _bs4index.html");
    EXPECT_TRUE(ui.MessageTexts().isEmpty());
}

TEST_F(TemplateDownloadTest, NothingIsFetchedWithoutItsFolders)
{
    struct Case
    {
        QString lastProject, templatesRoot, message;
    };
    // Each case lacks one folder and names it. The message shows just the project number, 2020 for
    // "2020 Elders" and nothing for an empty project. "1010 x" does find its publication folder,
    // so the third case gets as far as the templates folder.
    const Case cases[] = {
        {"", "%Tavodrive%\\Templates", "Sjablonen downloaden: publicatiemap van project  niet gevonden"},
        {"2020 Elders", "%Tavodrive%\\Templates",
         "Sjablonen downloaden: publicatiemap van project 2020 niet gevonden"},
        {"1010 x", "K:\\Geen", "Sjablonen downloaden: sjablonenmap K:\\Geen niet gevonden"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        ui.Clear();
        ProgramSettings().ThisUser.Edit()->MyLastProject = c.lastProject;
        ProgramSettings().ThisSystem.Edit()->TemplatesRoot = c.templatesRoot;
        EXPECT_FALSE(ProgramSettings().ThisPubl.ExistOrDownload(TPaths(ProgramSettings())));
        EXPECT_EQ(ui.MessageTexts(), QStringList({c.message}));
    }
    // Both folders have to be known before the first download, so not even a subfolder may have
    // been made in the one that does exist.
    EXPECT_TRUE(QDir(sandbox.tavodrive() + "/Templates").isEmpty());
    EXPECT_TRUE(QDir(sandbox.tavodrive() + "/Publ/1010 Omschrijving").isEmpty());
    // Where a folder name is empty, a template could land in the root of the drive.
    EXPECT_FALSE(QFileInfo::exists(sandbox.tavodrive() + "/#sitemap.html"));
}

TEST_F(TavoPublTest, NoTemplateAddressFetchesNothing)
{
    // Both folders exist, so the missing address is the only thing that can stop the download. No
    // web server is needed, which is why this test uses the plain fixture.
    EXPECT_FALSE(ProgramSettings().ThisPubl.ExistOrDownload(TPaths(ProgramSettings())));
    EXPECT_EQ(ui.MessageTexts(),
              QStringList({"Sjablonen downloaden: geen adres van de sjablonenmap ingesteld "
                           "(TAVO_TEMPLATES_DOWNLOAD_URL)"}));
    EXPECT_TRUE(QDir(sandbox.tavodrive() + "/Publ/1010 Omschrijving").isEmpty());

    // With every template in place there is nothing to fetch and nothing to say.
    for (const TPublTemplate& t : kPublTemplates) {
        // Goes over the same table as the download, with the same name conversion, so the set of
        // files stays complete when a template is added.
        const QString name = PublTemplateTargetName(QString::fromLatin1(t.source));
        writeDriveFile((t.inTemplatesFolder ? "Templates/www/" : "Publ/1010 Omschrijving/") + name, "eigen");
    }
    ui.Clear();
    // Returns true although no address is set, so the address only matters once a template is
    // missing.
    EXPECT_TRUE(ProgramSettings().ThisPubl.ExistOrDownload(TPaths(ProgramSettings())));
    EXPECT_TRUE(ui.MessageTexts().isEmpty()) << ui.MessageTexts().join('|').toStdString();
}

} // namespace
