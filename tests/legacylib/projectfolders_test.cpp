#include "legacytest.h"

#include "legacylib/projectfolders.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace tavotest;

namespace {

TEST(LegacyNextNumber, CountsUpTheLastCharacter)
{
    const std::pair<const char*, const char*> cases[] = {
        {"T012", "T013"}, {"3A", "3B"}, {"3a", "3b"},   {"3y", "3z"}, {"3z", "3z"},
        {"3Z", "3Z"},     {"", "1"},    {"A99", "100"}, {"3-", "3."},
    };
    for (const auto& [text, next] : cases)
        EXPECT_EQ(legacy::NextNumber(text), next) << text;
}

class LegacyFoldersTest : public LegacyTest
{
protected:
    void SetUp() override
    {
        LegacyTest::SetUp();
        QDir().mkpath(sandbox.tavodrive() + "/Tekst/1234 Villa Dijk/Tekeningen/JS");
        QDir().mkpath(sandbox.tavodrive() + "/Tekst/12345");
    }
};

TEST_F(LegacyFoldersTest, BestDirTakesFoundLevelsAndProposesTheRest)
{
    EXPECT_EQ(legacy::FindBestDir("K:\\Tekst", "1234", "\\Tekeningen\\", "VO", "JS"),
              "K:\\Tekst\\1234 Villa Dijk\\Tekeningen\\JS");
    EXPECT_EQ(legacy::FindBestDir("K:\\Tekst", "1234", "Tekeningen", "VO", "AB"),
              "K:\\Tekst\\1234 Villa Dijk\\Tekeningen\\AB");
    EXPECT_EQ(legacy::FindBestDir("K:\\Tekst", "999", "Tek", "VO", "AB"), "K:\\Tekst\\999\\Tek\\AB");
}

TEST_F(LegacyFoldersTest, ForceMakesTheProposedFolderAndRefusesOneOutsideTheRoot)
{
    EXPECT_TRUE(legacy::ForceProjectDir("K:\\Tekst", "1234", "Tekeningen", "VO", "AB"));
    EXPECT_TRUE(QFileInfo(sandbox.tavodrive() + "/Tekst/1234 Villa Dijk/Tekeningen/AB").isDir());
    EXPECT_TRUE(ui.MessageTexts().last().startsWith("Created new directory:\r"));
    EXPECT_TRUE(legacy::ForceProjectDir("K:\\Tekst", "1234", "Tekeningen", "VO", "AB"));
    EXPECT_TRUE(ui.MessageTexts().last().startsWith("Directory exists:\r"));

    for (const auto& [prnr, sub, author] :
         {std::tuple{"1234", "Tekeningen", "..\\..\\x"}, std::tuple{"..", "Tekeningen", "AB"},
          std::tuple{"1234", "..\\..", "AB"}, std::tuple{"1234", "Tek", "a/b"}}) {
        EXPECT_FALSE(legacy::ForceProjectDir("K:\\Tekst", prnr, sub, "VO", author)) << author;
        EXPECT_TRUE(ui.MessageTexts().last().startsWith("Ongeldige mapnaam:"));
        // the offer to create refuses the same levels without asking
        const int asked = ui.MessageTexts().size();
        legacy::OpenProjectSubdir("K:\\Tekst", prnr, sub, "VO", author);
        ASSERT_EQ(ui.MessageTexts().size(), asked + 1);
        EXPECT_TRUE(ui.MessageTexts().last().startsWith("Ongeldige mapnaam:")) << author;
    }
    EXPECT_FALSE(QFileInfo::exists(sandbox.tavodrive() + "/x"));
}

TEST_F(LegacyFoldersTest, AskCreateDirMakesTheFolderOnlyOnOk)
{
    ui.AnswerMessage(tavo::mrCancel);
    legacy::OpenProjectSubdir("K:\\Tekst", "1234", "Foto", "VO", "JS");
    EXPECT_FALSE(QFileInfo::exists(sandbox.tavodrive() + "/Tekst/1234 Villa Dijk/Foto"));
    EXPECT_EQ(ui.Prompts().first().text,
              "Map bestaat niet:\rK:\\Tekst\\1234 Villa Dijk\\Foto\\JS\rAanmaken?");
    ui.AnswerMessage(tavo::mrOk);
    legacy::OpenProjectSubdir("K:\\Tekst", "1234", "Foto", "VO", "JS");
    EXPECT_TRUE(QFileInfo(sandbox.tavodrive() + "/Tekst/1234 Villa Dijk/Foto/JS").isDir());
}

TEST_F(LegacyFoldersTest, ProjectFileInTheProjectsFolder)
{
    EXPECT_EQ(legacy::GetProjectFileInDir("K:\\Tekst", "1234", "a.txt"), "K:\\Tekst\\1234 Villa Dijk\\a.txt");
    EXPECT_EQ(legacy::GetProjectFileInDir("K:\\Tekst", "777", "a.txt"), "");
    tavo::Globals().ThisUser.MyLastProject = "1234 Villa";
    EXPECT_EQ(legacy::GetProjectFileInDir("K:\\Tekst", "", "a.txt"), "K:\\Tekst\\1234 Villa Dijk\\a.txt");
}

} // namespace
