// A new author's folders in the drawing register: what the user is told
// when the author's folder is not there yet.

#include "tavoversietest.h"

#include "drawingregister/formtavoversie_ui.h"
#include "drawingregister/tavoversiestartup_ui.h"
#include "settings/globals.h"
#include "settings/settingsobjects.h"

#include <QAction>
#include <QDir>

#include <gtest/gtest.h>

using namespace tavo;
using tavotest::TavoversieTest;

namespace {

using AuthorFoldersTest = TavoversieTest;

// Project 1002 gets its drawings folder under both publ and historie but no STAB folder in either,
// so CreateAuthor first reports the miss and then makes the folder in both trees. The folder name
// is the first word of the author text that is passed in.
TEST_F(AuthorFoldersTest, InExpertModeAMissingAuthorFolderIsToldLineByLineAndThenMade)
{
    ScopedUserInteraction scoped(&answers);
    QDir().mkpath(sandbox.tavodrive() + "/publ/1002/tekeningen");
    QDir().mkpath(sandbox.tavodrive() + "/historie/1002/tekeningen");
    auto startup =
        std::make_unique<TTavoVersieStartup>(ProgramSettings(), QStringList{"1002"}, instances.path());
    ASSERT_EQ(startup->Run(), TVersieStartOutcome::MessageLoop);
    TFormTavoVersie* window = startup->MainWindow();
    // Expert mode as the user switches it on (Ctrl+Alt+E).
    QAction* expert = window->findChild<QAction*>("ActionExpert");
    ASSERT_NE(expert, nullptr);
    expert->trigger();
    // Drops what was reported during startup and the switch, so the search below only meets
    // messages from CreateAuthor and the second trigger.
    answers.Clear();

    window->CreateAuthor("1002", "STAB Stabiliteit bv", "05");
    // The same action toggles the mode off again, so expert mode does not stay on in the program
    // settings after this test.
    expert->trigger();
    EXPECT_FALSE(ProgramSettings().Switches.ExpertMode);

    EXPECT_TRUE(QDir(sandbox.tavodrive() + "/publ/1002/tekeningen/STAB").exists());
    EXPECT_TRUE(QDir(sandbox.tavodrive() + "/historie/1002/tekeningen/STAB").exists());
    const QStringList told = answers.MessageTexts();
    const auto miss = std::find_if(told.cbegin(), told.cend(),
                                   [](const QString& text) { return text.startsWith("Gezocht:"); });
    ASSERT_NE(miss, told.cend()) << told.join("|").toStdString();
    // The lines of the report are divided by a bare carriage return; splitting on a line feed
    // would leave one entry and fail the count of 8.
    const QStringList lines = miss->split('\r');
    ASSERT_EQ(lines.size(), 8) << miss->toStdString();
    EXPECT_TRUE(lines.at(0).contains("\\1002\\")) << lines.at(0).toStdString();
    EXPECT_TRUE(lines.at(0).endsWith("\\05\\STAB")) << lines.at(0).toStdString();
    EXPECT_EQ(lines.at(1), "Directory bestaat niet:");
    EXPECT_EQ(lines.at(3), "PRNR:1002");
    EXPECT_EQ(lines.at(5), "Fase:05");
    EXPECT_EQ(lines.at(6), "Auth:STAB");
    EXPECT_EQ(lines.at(7), "Last matching dir:");
    EXPECT_TRUE(std::any_of(told.cbegin(), told.cend(), [](const QString& text) {
        return text.startsWith("Created new directory:\r");
    })) << told.join("|").toStdString();
}

} // namespace
