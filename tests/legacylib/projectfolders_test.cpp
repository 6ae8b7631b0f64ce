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

TEST_F(LegacyFoldersTest, MatchingDirDescendsByPrefixLevelByLevel)
{
    struct Case
    {
        const char *root, *prnr, *sub, *author, *found;
    };
    const Case cases[] = {
        {"K:\\Tekst", "1234", "Tekeningen", "JS", "K:\\Tekst\\1234 Villa Dijk\\Tekeningen\\JS"},
        // a level already in the root is not sought again
        {"K:\\Tekst\\1234 Villa Dijk", "1234", "Tekeningen", "JS",
         "K:\\Tekst\\1234 Villa Dijk\\Tekeningen\\JS"},
        // the sub-path's backslashes are dropped; an empty author stops at the sub-path
        {"K:\\Tekst", "1234", "\\Tekeningen\\", "", "K:\\Tekst\\1234 Villa Dijk\\Tekeningen"},
        // a number is a whole word of the folder's name: 1234 is not 12345
        {"K:\\Tekst", "12345", "", "", "K:\\Tekst\\12345"},
        {"K:\\Tekst", "123", "", "", ""},
        {"K:\\Tekst", "1234", "Tekeningen", "AB", ""},
        {"K:\\Tekst", "1234", "Foto", "JS", ""},
        // no root: nothing is sought on the drive's root
        {"", "Tekst", "", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(legacy::FindMatchingDir(c.root, c.prnr, c.sub, "VO", c.author), c.found)
            << c.root << " " << c.prnr << " " << c.sub << " " << c.author;
    EXPECT_TRUE(ui.MessageTexts().isEmpty()) << "only expert mode tells a miss";

    EXPECT_EQ(legacy::DescendIntoSubdir("K:\\Tekst\\1234 villa dijk", "VILLA"), "K:\\Tekst\\1234 villa dijk");
    EXPECT_EQ(legacy::DescendIntoSubdir("K:\\Tekst", "\\1234\\"), "K:\\Tekst\\1234 Villa Dijk");
}

TEST_F(LegacyFoldersTest, MatchingDirTellsAMissLineByLineInExpertMode)
{
    tavo::Globals().ExpertMode = true;
    EXPECT_EQ(legacy::FindMatchingDir("K:\\Tekst", "1234", "Tekeningen", "VO", "AB"), "");
    ASSERT_EQ(ui.MessageTexts().size(), 1);
    EXPECT_EQ(ui.MessageTexts().first(), "Gezocht:K:\\Tekst\\1234\\Tekeningen\\VO\\AB\r"
                                         "Directory bestaat niet:\r"
                                         "Root:K:\\Tekst\r"
                                         "PRNR:1234\r"
                                         "Draw:Tekeningen\r"
                                         "Fase:VO\r"
                                         "Auth:AB\r"
                                         "Last matching dir:");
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
