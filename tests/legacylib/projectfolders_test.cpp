/*
 * Checks the older routines that take project numbers, dates and document numbers out of text, and
 * those that turn a project number into a folder. The text tests need no set-up. The folder tests
 * share a small tree on the sandbox's Tavodrive, addressed as K:, and pass root, number, sub-path,
 * phase and author down level by level. Misses are observed through the returned path and through
 * the messages recorded in `ui`, which depend on the expert mode switch.
 */
#include "legacytest.h"

#include "legacylib/projectfolders.h"

#include "foundation/datetime.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace tavotest;

namespace {

TEST(LegacyNextNumber, CountsUpTheLastCharacter)
{
    // A final digit counts on with a carry, and a letter moves to the next one in its own case but
    // stops at z or Z. "A99" becomes "100", so the letter is lost when the number grows. Empty
    // text starts at "1", and another character moves to the next character code: "-" gives ".".
    const std::pair<const char*, const char*> cases[] = {
        {"T012", "T013"}, {"3A", "3B"}, {"3a", "3b"},   {"3y", "3z"}, {"3z", "3z"},
        {"3Z", "3Z"},     {"", "1"},    {"A99", "100"}, {"3-", "3."},
    };
    for (const auto& [text, next] : cases)
        EXPECT_EQ(legacy::NextNumber(text), next) << text;
}

TEST(LegacyProjectNumbers, NumbersDatesAndNamesFromText)
{
    // A dot becomes an underscore, dashes and underscores stay, and the number ends at the first
    // blank or letter: "12.34 ab" gives "12_34". Text that starts with a letter has no number.
    const std::pair<const char*, const char*> prnrs[] = {
        {"12.34 ab", "12_34"}, {"2023-01_x", "2023-01_"}, {"", ""}, {"abc", ""}};
    for (const auto& [text, prnr] : prnrs)
        EXPECT_EQ(legacy::NormalizePrnr(text), prnr) << text;

    struct DateCase
    {
        const char* text;
        bool found;
        QDate date;
    };
    // Both year-first and day-first dates are found, with or without separators for the year-first
    // form. "2013052x" has the length of a date but fails on its last character.
    const DateCase dates[] = {
        {"Verslag 20130520.pdf", true, QDate(2013, 5, 20)},
        {"v 15.03.2012", true, QDate(2012, 3, 15)},
        {"x2013.05.20", true, QDate(2013, 5, 20)},
        {"Brief van 05-01-2024", true, QDate(2024, 1, 5)},
        {"geen cijfers", false, {}},
        // a digit only as the last character is no date
        {"plan 7", false, {}},
        {"2013052x", false, {}},
    };
    for (const DateCase& c : dates) {
        // The starting value is kept so that a failed search can be shown to leave the caller's
        // date untouched, time included. After a hit just the date part is compared.
        const tavo::TDateTime before = tavo::TDateTime::now();
        tavo::TDateTime date = before;
        EXPECT_EQ(legacy::FindDateInText(c.text, date), c.found) << c.text;
        if (c.found)
            EXPECT_EQ(date.date(), c.date) << c.text;
        else
            EXPECT_EQ(date, before) << c.text;
    }

    // The position counts from 1, so 2 skips the "x". N takes a digit and a dot in the mask takes
    // any date separator, which is why "15 03-2012" fits "NN.NN.NNNN". Text shorter than the mask
    // does not match.
    EXPECT_TRUE(legacy::MatchDateMask("x2013.05.20", 2, "NNNN.NN.NN"));
    EXPECT_FALSE(legacy::MatchDateMask("2013052x", 1, "NNNNNNNN"));
    EXPECT_FALSE(legacy::MatchDateMask("201305", 1, "NNNNNNNN"));
    EXPECT_TRUE(legacy::MatchDateMask("15 03-2012", 1, "NN.NN.NNNN"));
    for (const char c : {' ', '-', '.'})
        EXPECT_TRUE(legacy::IsDateSeparator(QLatin1Char(c))) << c;
    for (const char c : {'/', '_', '1'})
        EXPECT_FALSE(legacy::IsDateSeparator(QLatin1Char(c))) << c;

    struct NameCase
    {
        const char *file, *prnr, *descr, *nr, *kind;
    };
    // A name reads as project number, one kind letter, document number and description: "1234b0012
    // report" splits into 1234, b, 0012 and report. The folder, the extension and the underscores
    // before the description are dropped, but an underscore inside the project number stays, as in
    // "2023_01x005.pdf".
    const NameCase names[] = {
        {"1234b0012 report", "1234", "report", "0012", "b"},
        {"K:\\Tekst\\1234b0012__Offerte.docx", "1234", "Offerte", "0012", "b"},
        {"2023_01x005.pdf", "2023_01", "", "005", "x"},
        {"1234", "1234", "", "", ""},
    };
    for (const NameCase& c : names) {
        // The outputs start out filled to prove that parts not found are cleared; for "1234" three
        // of the four must come back empty.
        QString prnr = "stale", descr = "stale", nr = "stale", kind = "stale";
        legacy::TTavoDocFile::FileExtractDocnr(c.file, prnr, descr, nr, kind);
        EXPECT_EQ(QStringList({prnr, descr, nr, kind}), QStringList({c.prnr, c.descr, c.nr, c.kind}))
            << c.file;
    }

    // A bare GUID has 36 characters and a braced one 38. GuidStrBraced adds just the brace that is
    // missing, and leaves empty text empty instead of returning a pair of braces.
    const QString bare = legacy::CreateGuidStrBare();
    EXPECT_EQ(bare.size(), 36);
    EXPECT_EQ(legacy::GuidStrBraced(bare), "{" + bare + "}");
    EXPECT_EQ(legacy::GuidStrBraced("{" + bare), "{" + bare + "}");
    EXPECT_EQ(legacy::GuidStrBraced(""), "");
    EXPECT_EQ(legacy::GuidStrBare("{" + bare + "}"), bare);
    EXPECT_EQ(legacy::CreateGuidStr().size(), 38);
}

// Sets up two projects whose folder names both begin with 1234, so that a search by bare prefix
// could be told from one by whole number. There is no folder for the phase VO, which the searches
// must therefore be able to pass over.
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
    // The missing VO level is skipped and the author's folder is found directly under Tekeningen.
    EXPECT_EQ(legacy::FindBestDir("K:\\Tekst", "1234", "\\Tekeningen\\", "VO", "JS"),
              "K:\\Tekst\\1234 Villa Dijk\\Tekeningen\\JS");
    // AB has no folder yet, so its name is added to the deepest level found. The result is a
    // proposal and need not exist.
    EXPECT_EQ(legacy::FindBestDir("K:\\Tekst", "1234", "Tekeningen", "VO", "AB"),
              "K:\\Tekst\\1234 Villa Dijk\\Tekeningen\\AB");
    // Without a project folder the remaining levels are proposed literally, again without the
    // phase.
    EXPECT_EQ(legacy::FindBestDir("K:\\Tekst", "999", "Tek", "VO", "AB"), "K:\\Tekst\\999\\Tek\\AB");
}

// Both generations search alike; only their messages differ.
TEST_F(LegacyFoldersTest, MatchingDirDescendsByPrefixLevelByLevel)
{
    struct Case
    {
        const char *root, *prnr, *sub, *author, *found;
    };
    // Unlike FindBestDir, a missing number, sub-path or author gives an empty result here; a
    // missing phase does not.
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
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.root) + " " + c.prnr + " " + c.sub + " " + c.author);
        EXPECT_EQ(legacy::FindMatchingDir(c.root, c.prnr, c.sub, "VO", c.author), c.found);
        EXPECT_EQ(tavo::FindMatchingDir(c.root, c.prnr, c.sub, "VO", c.author), c.found);
    }
    EXPECT_TRUE(ui.MessageTexts().isEmpty()) << "only expert mode tells a miss";

    // each level of both searches: the path itself when it holds the part, else the sub-folder
    EXPECT_EQ(tavo::SubdirUnlessContained("K:\\Tekst\\1234 villa dijk", "VILLA"),
              "K:\\Tekst\\1234 villa dijk");
    // Backslashes around the sought part are ignored, and 1234 picks the Villa Dijk folder
    // although 12345 begins with the same digits.
    EXPECT_EQ(tavo::SubdirUnlessContained("K:\\Tekst", "\\1234\\"), "K:\\Tekst\\1234 Villa Dijk");
}

// The older message ends its lines with CR alone and names no folder found;
// the newer one ends them with CR LF and names the deepest level found.
TEST_F(LegacyFoldersTest, MatchingDirTellsAMissLineByLineInExpertMode)
{
    tavo::ProgramSettings().Switches.ExpertMode = true;
    struct Case
    {
        const char* what;
        // Both generations have the same signature, so one pointer type lets the table run either
        // search.
        QString (*find)(const QString&, const QString&, const QString&, const QString&, const QString&);
        QString eol;
        QString last;
    };
    const Case cases[] = {
        {"older", &legacy::FindMatchingDir, "\r", ""},
        {"newer", &tavo::FindMatchingDir, "\r\n", "K:\\Tekst\\1234 Villa Dijk\\Tekeningen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Messages pile up in `ui`, so the list is emptied before each search to compare the
        // message of that search alone.
        ui.Clear();
        EXPECT_EQ(c.find("K:\\Tekst", "1234", "Tekeningen", "VO", "AB"), "");
        EXPECT_EQ(ui.MessageTexts(),
                  QStringList{"Gezocht:K:\\Tekst\\1234\\Tekeningen\\VO\\AB" + c.eol +
                              "Directory bestaat niet:" + c.eol + "Root:K:\\Tekst" + c.eol + "PRNR:1234" +
                              c.eol + "Draw:Tekeningen" + c.eol + "Fase:VO" + c.eol + "Auth:AB" + c.eol +
                              "Last matching dir:" + c.last});
    }
}

TEST_F(LegacyFoldersTest, ProjectFolderByPrefixOrFormula)
{
    // A second root gives the formula calls below a project folder with a sub-folder of their own.
    QDir().mkpath(sandbox.tavodrive() + "/Publ/1234 Villa Dijk/Tekeningen");
    struct Case
    {
        const char *root, *prnr, *folder;
    };
    // With #PRNR# in the root, the project is sought in the folder before the placeholder and the
    // rest is put behind it. "K:\\#PRNR#" therefore looks directly on the drive, where no 1234
    // folder stands, and gives nothing.
    const Case cases[] = {
        {"K:\\Tekst", "1234", "K:\\Tekst\\1234 Villa Dijk"},
        {"K:\\Tekst\\", "12345", "K:\\Tekst\\12345"},
        {"K:\\Tekst", "123", ""},
        // a root that already holds the project is its folder
        {"K:\\Tekst\\1234 Villa Dijk", "1234", "K:\\Tekst\\1234 Villa Dijk"},
        // the project as a whole folder name: 1234 is not in ...\\12345
        {"K:\\Tekst\\12345", "1234", ""},
        {"K:\\#PRNR#", "1234", ""},
        // the expanded root keeps its trailing delimiter behind the rest
        {"K:\\Tekst\\#PRNR#\\Tekeningen", "1234", "K:\\Tekst\\1234 Villa Dijk\\Tekeningen\\"},
        // no number: the root is not taken for a project's folder
        {"K:\\Tekst", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(legacy::GetProjectDirectory(c.root, c.prnr), c.folder) << c.root << " " << c.prnr;
    EXPECT_TRUE(ui.MessageTexts().isEmpty()) << "only expert mode tells a miss";

    EXPECT_EQ(legacy::FindSubdirByPrefix("K:\\Tekst", "1234"), "K:\\Tekst\\1234 Villa Dijk");
    EXPECT_EQ(legacy::FindSubdirByPrefix("K:\\Tekst\\", "12345"), "K:\\Tekst\\12345");
    EXPECT_EQ(legacy::FindSubdirByPrefix("K:\\Tekst", "999"), "");

    // What follows #PRNR# in the formula, here \x, does not reach the result; the sub-folder comes
    // from the third argument.
    EXPECT_EQ(legacy::GetProjectDirFromFormula("K:\\Publ\\#PRNR#\\x", "1234", "Tekeningen"),
              "K:\\Publ\\1234 Villa Dijk\\Tekeningen");
    EXPECT_EQ(legacy::GetProjectDirFromFormula("K:\\Publ\\#PRNR#", "1234", ""), "K:\\Publ\\1234 Villa Dijk");
    // Without the placeholder the third argument is not used: the result stops at the project's
    // folder although Tekeningen exists in it.
    EXPECT_EQ(legacy::GetProjectDirFromFormula("K:\\Publ", "1234", "Tekeningen"),
              "K:\\Publ\\1234 Villa Dijk");
    EXPECT_EQ(legacy::GetProjectDirFromFormula("K:\\Publ\\#PRNR#", "999", "Tekeningen"), "");

    // The result ends in a backslash in both cases, and a missing sub-folder falls back to the
    // folder itself.
    EXPECT_EQ(legacy::SubdirIfExists("K:\\Tekst\\1234 Villa Dijk", "Tekeningen"),
              "K:\\Tekst\\1234 Villa Dijk\\Tekeningen\\");
    EXPECT_EQ(legacy::SubdirIfExists("K:\\Tekst\\1234 Villa Dijk", "Foto"), "K:\\Tekst\\1234 Villa Dijk\\");

    // The last project is stored with its name, and the current number is cut from it by the same
    // rules as above: "12.34 Villa" gives 12_34.
    tavo::ProgramSettings().ThisUser.Edit()->MyLastProject = "12.34 Villa";
    EXPECT_EQ(tavo::TPaths(tavo::ProgramSettings()).GetCurrentPrnr(), "12_34");

    // Switched on last, because the misses above have to stay silent; the next one then leaves
    // exactly one message.
    tavo::ProgramSettings().Switches.ExpertMode = true;
    EXPECT_EQ(legacy::GetProjectDirectory("K:\\Tekst", "999"), "");
    ASSERT_EQ(ui.MessageTexts().size(), 1);
    EXPECT_EQ(ui.MessageTexts().first(),
              "ProjectDirectory (999) niet gevonden!\r\n(Apath=<- serverpath was K:\\Tekst)");
}

TEST_F(LegacyFoldersTest, ForceMakesTheProposedFolderAndRefusesOneOutsideTheRoot)
{
    // The first call makes the folder and the second finds it. Both return true, so the message is
    // what tells them apart.
    EXPECT_TRUE(legacy::ForceProjectDir("K:\\Tekst", "1234", "Tekeningen", "VO", "AB"));
    EXPECT_TRUE(QFileInfo(sandbox.tavodrive() + "/Tekst/1234 Villa Dijk/Tekeningen/AB").isDir());
    EXPECT_TRUE(ui.MessageTexts().last().startsWith("Created new directory:\r"));
    EXPECT_TRUE(legacy::ForceProjectDir("K:\\Tekst", "1234", "Tekeningen", "VO", "AB"));
    EXPECT_TRUE(ui.MessageTexts().last().startsWith("Directory exists:\r"));

    // Each tuple spoils one level, by a step to a parent folder or by a slash within the name, to
    // show that number, sub-path and author are each checked.
    for (const auto& [prnr, sub, author] :
         {std::tuple{"1234", "Tekeningen", "..\\..\\x"}, std::tuple{"..", "Tekeningen", "AB"},
          std::tuple{"1234", "..\\..", "AB"}, std::tuple{"1234", "Tek", "a/b"}}) {
        EXPECT_FALSE(legacy::ForceProjectDir("K:\\Tekst", prnr, sub, "VO", author)) << author;
        EXPECT_TRUE(ui.MessageTexts().last().startsWith("Ongeldige mapnaam:"));
        // the offer to create refuses the same levels without asking
        const int asked = ui.MessageTexts().size();
        legacy::OpenProjectSubdir("K:\\Tekst", prnr, sub, "VO", author);
        // Exactly one more message, and that one the refusal, shows that the question whether to
        // create the folder was not put.
        ASSERT_EQ(ui.MessageTexts().size(), asked + 1);
        EXPECT_TRUE(ui.MessageTexts().last().startsWith("Ongeldige mapnaam:")) << author;
    }
    EXPECT_FALSE(QFileInfo::exists(sandbox.tavodrive() + "/x"));
}

TEST_F(LegacyFoldersTest, AskCreateDirMakesTheFolderOnlyOnOk)
{
    // The answer has to be queued before the call that asks. After a cancel not even the Foto
    // level may exist, and the prompt names the proposed path without the phase.
    ui.AnswerMessage(tavo::mrCancel);
    legacy::OpenProjectSubdir("K:\\Tekst", "1234", "Foto", "VO", "JS");
    EXPECT_FALSE(QFileInfo::exists(sandbox.tavodrive() + "/Tekst/1234 Villa Dijk/Foto"));
    EXPECT_EQ(ui.Prompts().first().text,
              "Map bestaat niet:\rK:\\Tekst\\1234 Villa Dijk\\Foto\\JS\rAanmaken?");
    ui.AnswerMessage(tavo::mrOk);
    legacy::OpenProjectSubdir("K:\\Tekst", "1234", "Foto", "VO", "JS");
    // One confirmation makes both missing levels, Foto and JS.
    EXPECT_TRUE(QFileInfo(sandbox.tavodrive() + "/Tekst/1234 Villa Dijk/Foto/JS").isDir());
}

TEST_F(LegacyFoldersTest, ProjectFileInTheProjectsFolder)
{
    // Uses settings of its own instead of the run's. `paths` is built before the last project is
    // set and still sees it, so the settings are read at the time of the call.
    tavo::TProgramSettings settings;
    const tavo::TPaths paths(settings);
    // The file itself is not made here: the project's folder has to exist, the file does not.
    EXPECT_EQ(legacy::GetProjectFileInDir(paths, "K:\\Tekst", "1234", "a.txt"),
              "K:\\Tekst\\1234 Villa Dijk\\a.txt");
    EXPECT_EQ(legacy::GetProjectFileInDir(paths, "K:\\Tekst", "777", "a.txt"), "");
    settings.ThisUser.Edit()->MyLastProject = "1234 Villa";
    // An empty number falls back to the last project, "1234 Villa", which is cut to 1234.
    EXPECT_EQ(legacy::GetProjectFileInDir(paths, "K:\\Tekst", "", "a.txt"),
              "K:\\Tekst\\1234 Villa Dijk\\a.txt");
}

} // namespace
