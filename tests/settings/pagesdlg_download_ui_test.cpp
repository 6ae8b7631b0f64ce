/*
 * Runs the settings dialog against a real web server named by two environment variables, one
 * giving its address and one its local document folder. The test plants a template there, points
 * the download address at it, then shows one dialog twice, before and after expert mode is
 * switched on.
 */
#include "pagesdlgtest.h"
#include "settings/tavopubl.h"
#include "settings/webtemplates.h"

#include <QToolButton>
#include <QUuid>

using namespace tavo;

namespace {

// The main window's dialog downloads for real: the settings package by
// address, and in expert mode a web template by name.
class PagesDlgDownloadTest : public tavotest::PagesDlgTest
{
};

TEST_F(PagesDlgDownloadTest, MainWindowsDialogFetchesATemplateInExpertMode)
{
    const QString url = qEnvironmentVariable("TAVO_TEST_HTTP_URL");
    const QString root = qEnvironmentVariable("TAVO_TEST_HTTP_ROOT");
    if (url.isEmpty() || root.isEmpty())
        GTEST_SKIP() << "no test web server";
    // A fresh UUID folder keeps runs sharing the server apart.
    const QString folder = "dlg-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The server's copy starts with "_" where the requested name has "#", which in a URL would
    // begin a fragment.
    tavotest::writeLocalFile(root + "/" + folder + "/_tavotable.html", "server table");
    SetTemplatesDownloadUrl(url + folder + "/");
    ProgramSettings().ThisSystem.Edit()->TemplatesRoot = "%Tavodrive%\\Templates";

    QWidget mainWindow;
    TPagesDlg* dlg = PagesDlgOf(&mainWindow, ProgramSettings());
    ASSERT_NE(dlg->PackageSource(), nullptr);

    // Both start opposite to the expected values, so a callback that never runs fails the test.
    bool downloadEnabled = false, templateVisible = true;
    run(*dlg, [&] {
        downloadEnabled = dlg->SpeedButtonDownload->isEnabled();
        templateVisible = dlg->BtnWwwTemplate->isVisible();
    });
    EXPECT_TRUE(downloadEnabled);
    EXPECT_FALSE(templateVisible);

    ProgramSettings().Switches.ExpertMode = true;
    // The answer must be queued before the click that asks for the name.
    ui.AnswerInput("#tavotable.html");
    QString status;
    run(*dlg, [&] {
        ASSERT_TRUE(dlg->BtnWwwTemplate->isVisible());
        dlg->BtnWwwTemplate->click();
        status = dlg->StatusText();
    });
    EXPECT_EQ(readDriveFile("Templates/www/#tavotable.html"), "server table");
    EXPECT_EQ(status, "Webtemplate: K:\\Templates\\www\\#tavotable.html");
    EXPECT_TRUE(ui.MessageTexts().contains("Downloaded:K:\\Templates\\www\\#tavotable.html"));

    // A name with a folder is refused.
    ui.AnswerInput("..\\..\\x.html");
    run(*dlg, [&] { dlg->BtnWwwTemplate->click(); });
    EXPECT_TRUE(ui.MessageTexts().last().startsWith("Geef alleen de naam van de template"));
    QDir(root + "/" + folder).removeRecursively();
}

} // namespace
