// The demo project's portal handed over for the publishing program: the list
// the main program's "publish project" makes, in PublRemote.ini, with its
// server location; an existing hand-over is kept.

#include "webportal/demotrees.h"

#include "ftppublisher/uploadlist.h"
#include "platform/localpath.h"
#include "settings/settingsobjects.h"

#include "support/sandbox.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace tavo;

namespace {

using DemoUploadListTest = tavotest::SandboxTest;

TEST_F(DemoUploadListTest, ThePortalOfTheWebIndexIsHandedOverOnceWithItsServerFolder)
{
    const QString project = "1001 Woonhuis De Linde";
    const TProgramSettings settings;
    QString error;
    ASSERT_TRUE(WriteDemoTrees(sandbox.tavodrive() + "/Tekst", project, &error)) << error.toStdString();
    sandbox.writeFile("Tavodrive/Templates/www/#BS4Index.html",
                      "<html><body>#TITLE# #SITEMAP#</body></html>");
    sandbox.writeFile("Tavodrive/Templates/www/#home$index.html", "<html><body>#PRNR#</body></html>");
    sandbox.writeFile("Tavodrive/Templates/www/#sitemap.html",
                      "<html><body>#UL_CLASS=\"NAVBAR-NAV\"#</body></html>");
    sandbox.writeFile("Tavodrive/Templates/www/css/tavomain.css", "body{}");

    ASSERT_TRUE(WriteDemoUploadList(settings, "K:\\Tekst", "K:\\Publ", "K:\\Templates\\www", project,
                                    "/httpdocs/1001", &error))
        << error.toStdString();

    const QString listFile = sandbox.tavodrive() + "/Publ/" + project + "/PublRemote.ini";
    TUploadList list;
    QString root;
    ASSERT_TRUE(list.UploadListLoadFrom(listFile, root));
    EXPECT_EQ(root, "/httpdocs/1001");
    QStringList targets;
    for (const TUploadRow& row : list.view.rows) {
        targets << row.target;
        // every file handed over is there to be sent
        EXPECT_TRUE(QFileInfo(LocalPath(row.source)).isFile()) << row.source.toStdString();
    }
    EXPECT_TRUE(list.MissingOnLoad.isEmpty());
    for (const char* target : {"home/index.html", "sitemap.html", "css/tavomain.css"})
        EXPECT_TRUE(targets.contains(QString::fromLatin1(target))) << targets.join(' ').toStdString();

    // a second demo run keeps the hand-over as it is
    QFile file(listFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray first = file.readAll();
    file.close();
    ASSERT_TRUE(WriteDemoUploadList(settings, "K:\\Tekst", "K:\\Publ", "K:\\Templates\\www", project,
                                    "/elders/1001", &error));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), first);

    // without a web index there is nothing to hand over, and it says so
    EXPECT_FALSE(WriteDemoUploadList(settings, "K:\\Tekst", "K:\\Publ", "K:\\Templates\\www", "1003 Leeg",
                                     "/httpdocs/1003", &error));
    EXPECT_TRUE(error.contains("Geen webindex")) << error.toStdString();
}

} // namespace
