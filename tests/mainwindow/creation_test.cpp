// Steps of the main window's creation and first showing that leave a trace:
// the temporary log archived into the user's log folder, the start time in
// the expert memo.

#include "mainwindow/formpindexfixture.h"

#include "foundation/userlog.h"
#include "settings/globals.h"

#include <QPlainTextEdit>
#include <QRegularExpression>

using namespace tavo;
using tavotest::FormPIndexTest;

namespace {

using CreationTest = FormPIndexTest;

TEST_F(CreationTest, TheTemporaryLogIsArchivedAndTheStartTimeNoted)
{
    const QString logs = sandbox.tavodrive() + "/Appdata/Users/Logs/testuser";
    ASSERT_TRUE(QDir().mkpath(logs));
    sandbox.writeFile("tmp/tavo.log", "vorige run\n");
    auto form = openWindow();
    const QStringList archived = QDir(logs).entryList(QDir::Files);
    ASSERT_EQ(archived.size(), 1) << archived.join(',').toStdString();
    EXPECT_TRUE(archived.first().endsWith(" tavo.log")) << archived.first().toStdString();
    EXPECT_FALSE(QFile::exists(sandbox.tempDir() + "/tavo.log"));
    const QString memo = form->findChild<QPlainTextEdit*>("Memo1")->toPlainText();
    EXPECT_TRUE(memo.contains(QRegularExpression("(^|\\n)\\d\\d:\\d+ To Start(\\n|$)")))
        << memo.toStdString();
}

// The older keys of the all-users and the network settings file reach the run;
// where both name a root, the network file's stays.
TEST_F(CreationTest, LegacyKeysOfTheSettingsFilesAreReadWithTheNetworkFileLast)
{
    sandbox.writeFile(
        "programdata/Velkaro/tavo/tavo.ini",
        "[Company]\r\nCompanyName=Test\r\n[Setting]\r\nReferenceStr=Ons kenmerk\r\n"
        "[Templates]\r\nbrief=bureaubrief.dotx\r\n[Location]\r\nProjectIndexPath=K:\\Elders\r\n");
    auto form = openWindow();
    const TProgramSettings& g = ProgramSettings();
    EXPECT_EQ(ProgramSettings().ThisSystem.Get().ReferenceStr, "Ons kenmerk");
    EXPECT_EQ(g.Documents.TemplateBrief, "bureaubrief.dotx");
    EXPECT_EQ(ProgramSettings().ThisSystem.Get().IndexRoot, "K:\\Index");
    EXPECT_EQ(ProgramSettings().ThisSystem.Get().Def_nrbrDisplayWidth, 6);
}

} // namespace
