/*
 * Calls the template download of the newer and the older code on the same settings and compares
 * what each leaves behind. SetUp publishes one small file per template in its own folder on the
 * web server, takes one away so that a download has to fail, and fills in the drive, project and
 * templates root. The test then looks at return values, messages, trace and files, and TearDown
 * removes the folder.
 */
#include "legacytest.h"

#include "legacylib/tavorows.h"
#include "settings/pathgetters.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <gtest/gtest.h>

using namespace tavotest;

namespace {

// The test web server serves the standard templates; the project 1010 has
// a publication folder, the templates root does not exist yet.
class LegacyTemplatesTest : public LegacyTest
{
protected:
    void SetUp() override
    {
        LegacyTest::SetUp();
        const QString url = qEnvironmentVariable("TAVO_TEST_HTTP_URL");
        m_root = qEnvironmentVariable("TAVO_TEST_HTTP_ROOT");
        if (url.isEmpty() || m_root.isEmpty())
            GTEST_SKIP() << "TAVO_TEST_HTTP_URL / TAVO_TEST_HTTP_ROOT not set: no test web server";
        m_folder = "legacy-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
        ASSERT_TRUE(QDir().mkpath(serverFolder()));
        for (const tavo::TPublTemplate& t : legacy::kLegacyPublTemplates) {
            QFile f(serverFolder() + "/" + t.source);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // The content names its source, so a file read back later shows which template it was
            // downloaded from.
            f.write(QByteArray("server ") + t.source);
        }
        ASSERT_TRUE(QFile::remove(serverFolder() + "/panorama.jpg"));
        tavo::SetTemplatesDownloadUrl(url + m_folder + "/");
        tavo::TProgramSettings& g = tavo::ProgramSettings();
        ASSERT_TRUE(g.MyClouds.Mycloud[0].FromString("Local;k:;K:;\\#STREAM#\\#PRNR#;10;X"));
        tavo::ProgramSettings().ThisUser.Edit()->MyLastProject = "1010 Omschrijving";
        tavo::ProgramSettings().ThisSystem.Edit()->TemplatesRoot = "%Tavodrive%\\Templates";
        ASSERT_TRUE(QDir().mkpath(sandbox.tavodrive() + "/Publ/1010 Omschrijving"));
    }
    void TearDown() override
    {
        tavo::SetTemplatesDownloadUrl({});
        // TearDown also runs after a skip, when m_folder is still empty; without this check the
        // path would be the web server's root itself and everything in it would be deleted.
        if (!m_folder.isEmpty())
            QDir(m_root + "/" + m_folder).removeRecursively();
        LegacyTest::TearDown();
    }
    QString serverFolder() const { return m_root + "/" + m_folder; }

    QString m_root, m_folder;
};

// Side by side: the newer build needs the templates root and reports each
// failure; the older makes the folder, puts the Bootstrap index with the
// project and only logs a failure.
TEST_F(LegacyTemplatesTest, IndexGoesToTheProjectAndFailuresAreOnlyLogged)
{
    EXPECT_FALSE(tavo::ProgramSettings().ThisPubl.ExistOrDownload(tavo::TPaths(tavo::ProgramSettings())));
    EXPECT_EQ(ui.MessageTexts().size(), 1);
    EXPECT_FALSE(driveFileExists("Templates"));
    // The first call left one message; it has to go before the check that the older call shows
    // none.
    ui.Clear();

    legacy::TTavoPubl older;
    EXPECT_FALSE(older.ExistOrDownload(tavo::TPaths(tavo::ProgramSettings())));
    EXPECT_TRUE(ui.MessageTexts().isEmpty()) << ui.MessageTexts().join('|').toStdString();
    EXPECT_TRUE(trace.join('\n').contains("panorama.jpg"));
    // The local name starts with # where the server's starts with _, so the content tells that
    // _bs4index.html became #bs4index.html.
    EXPECT_EQ(readDriveFile("Publ/1010 Omschrijving/#bs4index.html"), "server _bs4index.html");
    EXPECT_FALSE(driveFileExists("Templates/www/#bs4index.html"));
    EXPECT_EQ(readDriveFile("Templates/www/#sitemap.html"), "server _sitemap.html");
    EXPECT_EQ(readDriveFile("Publ/1010 Omschrijving/projectlogo.jpg"), "server projectlogo.jpg");
}

} // namespace
