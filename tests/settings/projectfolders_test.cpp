/*
 * Checks how a project number is recognised in texts, folder names and paths, and how a number and
 * a folder template lead to an existing folder. The ProjectNumbers tests are plain string rules
 * and need no fixture; the others search the tree that ProjectFoldersTest builds on the sandboxed
 * Tavodrive, addressed as K:. In the folder searches an empty string means that nothing was found.
 */
#include "settings/globals.h"
#include "settings/projectfolders.h"
#include "settingstest.h"

#include "platform/localpath.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace tavo;

namespace {

// A Tavodrive with a project root holding two projects whose numbers share a
// prefix, a file that matches the mask, and stream folders in lower case.
class ProjectFoldersTest : public tavotest::SettingsTest
{
protected:
    void SetUp() override
    {
        // This override replaces the base version, so it has to call it to get fresh settings and
        // the hooks.
        SettingsTest::SetUp();
        for (const char* dir : {"Projecten/10101 x", "Projecten/1010 Omschrijving/Tekst", "Projecten/2000",
                                "Projecten/2000 oud", "tekst/1010 Omschrijving", "tekst/10101 x",
                                "publ/1010 Omschrijving", "Archief2020/2020 Oud werk"})
            mkdir(dir);
        writeDriveFile("Projecten/1010 aantekeningen.txt", "a file, not a project folder");
    }

    // ASSERT_TRUE needs a void function and leaves only this helper when it fails; the calling
    // test goes on.
    void mkdir(const QString& relative) { ASSERT_TRUE(QDir().mkpath(sandbox.tavodrive() + "/" + relative)); }
};

TEST(ProjectNumbers, NormalizeKeepsDigitsDashAndUnderscore)
{
    struct Case
    {
        QString in, out;
    };
    // A dot becomes an underscore; digits, dash and underscore stay and the rest is dropped, so
    // "A-12" gives "-12" and "1010.2" gives "1010_2".
    const Case cases[] = {
        {"1010", "1010"},    {"1010.2", "1010_2"}, {"A-12", "-12"}, {"", ""},
        {"10 10/x", "1010"}, {"20_01", "20_01"},   {"P.1", "_1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NormalizePrnr(c.in), c.out) << c.in.toStdString();
        // A number is normal when normalising leaves it alone, so the empty string counts as
        // normal too.
        EXPECT_EQ(IsNormalPrnr(c.in), c.in == c.out) << c.in.toStdString();
    }
}

TEST(ProjectNumbers, ProjectTextGivesItsNormalisedFirstWord)
{
    EXPECT_EQ(PrnrOfProjectText("1010 Omschrijving van het werk"), "1010");
    EXPECT_EQ(PrnrOfProjectText("1010.2 Uitbreiding"), "1010_2");
    EXPECT_EQ(PrnrOfProjectText(""), "");
    EXPECT_EQ(PrnrOfProjectText(" 1010"), ""); // the first word is the text before the first blank
}

TEST(ProjectNumbers, PathHoldsANumberOnlyAsAWholeComponent)
{
    struct Case
    {
        QString path, prnr;
        bool holds;
    };
    // A component counts when it is the number itself or starts with the number and a blank.
    // "Archief2020" only ends in the digits, "10101 x" goes on after them and "x 1010" has them in
    // second place. Both kinds of slash separate components, and an empty number gives false.
    const Case cases[] = {
        {"K:\\Projecten\\1010 Omschrijving\\Tekst", "1010", true},
        {"K:\\Projecten\\1010", "1010", true},
        {"K:/Projecten/1010/", "1010", true},
        {"K:\\Archief2020\\", "2020", false},
        {"K:\\Projecten\\10101 x", "1010", false},
        {"K:\\Projecten\\x 1010", "1010", false},
        {"K:\\Projecten", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PathHoldsPrnr(c.path, c.prnr), c.holds) << c.path.toStdString();
    // Letter case counts unless the caller asks otherwise, which matters for numbers that contain
    // letters.
    EXPECT_FALSE(PathHoldsPrnr("K:\\p\\a-12 x", "A-12"));
    EXPECT_TRUE(PathHoldsPrnr("K:\\p\\a-12 x", "A-12", Qt::CaseInsensitive));
}

TEST(ProjectNumbers, ProjectDirNameNeedsExactlyTheWidthInDigits)
{
    struct Case
    {
        QString name;
        bool project;
    };
    // The digits must start at the first character, be exactly four, and be followed by a blank or
    // the end: "1010a" has a letter there, and " 1010" starts too late.
    const Case cases[] = {{"1010 Omschrijving", true}, {"1010", true},     {"101", false}, {"1010a", false},
                          {"Archief", false},          {"10101 x", false}, {"", false},    {" 1010", false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsProjectDirName(c.name, 4), c.project) << c.name.toStdString();
}

TEST_F(ProjectFoldersTest, KeepProjectDirNamesKeepsTheNamesOfTheWidth)
{
    QStringList names{"Archief", "1010 Omschrijving", "10101 x", "2000", "101"};
    // The list is filtered in place, and the names that stay keep their order.
    KeepProjectDirNames(names, 4);
    EXPECT_EQ(names, QStringList({"1010 Omschrijving", "2000"}));
}

TEST_F(ProjectFoldersTest, FindSubdirByPrefixNeedsTheBlankAfterTheNumber)
{
    // The tree also holds the file "1010 aantekeningen.txt", which fits number plus blank, so a
    // match has to be a folder.
    EXPECT_EQ(FindSubdirByPrefix("K:\\Projecten", "1010"), "K:\\Projecten\\1010 Omschrijving");
    EXPECT_EQ(FindSubdirByPrefix("K:\\Projecten\\", "10101"), "K:\\Projecten\\10101 x");
    // An exact folder wins over one with a description.
    EXPECT_EQ(FindSubdirByPrefix("K:\\Projecten", "2000"), "K:\\Projecten\\2000");
    EXPECT_EQ(FindSubdirByPrefix("K:\\Projecten", "1011"), "");
    EXPECT_EQ(FindSubdirByPrefix("K:\\Bestaatniet", "1010"), "");
    // A folder in another letter case is found; the name keeps the caller's case.
    EXPECT_EQ(FindSubdirByPrefix("K:\\", "Tekst"), "K:\\Tekst");
    EXPECT_TRUE(LocalDirectoryExists(FindSubdirByPrefix("K:\\", "Tekst")));
    // A name that is a path below the root is found as a path.
    EXPECT_EQ(FindSubdirByPrefix("K:\\Projecten", "1010 omschrijving\\TEKST"),
              "K:\\Projecten\\1010 omschrijving\\TEKST");
    // An empty name yields the root plus a backslash, not an empty result. A caller for whom no
    // number means no folder has to rule that out itself.
    EXPECT_EQ(FindSubdirByPrefix("K:\\Projecten\\1010 Omschrijving", ""),
              "K:\\Projecten\\1010 Omschrijving\\");
    // A file of the very name is no folder: a folder with a description
    // comes first, else the folder of that name in another case.
    mkdir("Archief/2020");
    // This file and the folder 4000A can stand side by side only on a case-sensitive file system.
    sandbox.writeFile("Tavodrive/Archief/2020/4000a", "x");
    mkdir("Archief/2020/4000A");
    mkdir("Archief/2020/4000A beschrijving");
    sandbox.writeFile("Tavodrive/Archief/2020/5000x", "x");
    mkdir("Archief/2020/5000X");
    // Once the file is passed over, only the folder 5000X is left, and the result takes its name
    // from the disk. For 4000a the folder with a description goes before the bare 4000A.
    EXPECT_EQ(FindSubdirByPrefix("K:\\Archief\\2020", "5000x"), "K:\\Archief\\2020\\5000X");
    EXPECT_EQ(FindSubdirByPrefix("K:\\Archief\\2020", "4000a"), "K:\\Archief\\2020\\4000A beschrijving");
}

TEST_F(ProjectFoldersTest, ProjectDirectoryUnderARoot)
{
    // A root without #PRNR# is itself searched for the project folder, after %TAVODRIVE% has been
    // expanded.
    EXPECT_EQ(GetProjectDirectory("K:\\Projecten", "1010"), "K:\\Projecten\\1010 Omschrijving");
    EXPECT_EQ(GetProjectDirectory("%TAVODRIVE%\\Projecten", "10101"), "K:\\Projecten\\10101 x");
}

TEST_F(ProjectFoldersTest, ProjectDirectoryWithASubPathAfterThePlaceholder)
{
    // The project folder is resolved first and the rest of the template is put behind it. This
    // form ends in a backslash, unlike the result for a plain root.
    EXPECT_EQ(GetProjectDirectory("K:\\Projecten\\#PRNR#\\Tekst", "1010"),
              "K:\\Projecten\\1010 Omschrijving\\Tekst\\");
    // The sub-path must exist too.
    EXPECT_EQ(GetProjectDirectory("K:\\Projecten\\#PRNR#\\Publ", "1010"), "");
}

TEST_F(ProjectFoldersTest, RootHoldingTheNumberIsTakenAsIs)
{
    EXPECT_EQ(GetProjectDirectory("K:\\Projecten\\1010 Omschrijving", "1010"),
              "K:\\Projecten\\1010 Omschrijving");
    // Digits inside another folder name do not make it the project's folder.
    EXPECT_EQ(GetProjectDirectory("K:\\Archief2020", "2020"), "K:\\Archief2020\\2020 Oud werk");
}

TEST_F(ProjectFoldersTest, MissingProjectIsEmptyAndReportedOnlyInExpertMode)
{
    EXPECT_EQ(GetProjectDirectory("K:\\Projecten", "3030"), "");
    EXPECT_TRUE(ui.MessageTexts().isEmpty());

    ProgramSettings().Switches.ExpertMode = true;
    // The result is the same in both modes; expert mode only adds the message, which quotes the
    // root as it was passed.
    EXPECT_EQ(GetProjectDirectory("K:\\Projecten", "3030"), "");
    ASSERT_EQ(ui.MessageTexts().size(), 1);
    EXPECT_EQ(ui.MessageTexts().first(),
              "ProjectDirectory (3030) niet gevonden!\r\n(Apath=<- serverpath was K:\\Projecten)");
}

TEST_F(ProjectFoldersTest, EmptyProjectNumberNeverGivesTheRoot)
{
    // FindSubdirByPrefix gives the root for an empty name. Here that would pass off the folder of
    // all projects as the folder of one, so the result must be empty.
    EXPECT_EQ(GetProjectDirectory("K:\\Projecten", ""), "");
    EXPECT_EQ(GetProjectDirFromFormula("K:\\Projecten\\#PRNR#", "", "Tekst"), "");
}

TEST_F(ProjectFoldersTest, ProjectDirFromFormula)
{
    // The part of the formula after the placeholder plays no role; the last argument names the
    // subfolder, and its letter case is kept in the result.
    EXPECT_EQ(GetProjectDirFromFormula("K:\\Projecten\\#PRNR#\\genegeerd", "1010", "tekst"),
              "K:\\Projecten\\1010 Omschrijving\\tekst");
    EXPECT_EQ(GetProjectDirFromFormula("K:\\Projecten\\#PRNR#", "1010", ""),
              "K:\\Projecten\\1010 Omschrijving");
    // A subfolder that does not exist empties the whole result; the project folder is not given in
    // its place.
    EXPECT_EQ(GetProjectDirFromFormula("K:\\Projecten\\#PRNR#", "1010", "Foto"), "");
    // Without a placeholder the subfolder is left out: "10101 x" has no Tekst, and still its path
    // comes back.
    EXPECT_EQ(GetProjectDirFromFormula("K:\\Projecten", "10101", "Tekst"), "K:\\Projecten\\10101 x");
}

TEST_F(ProjectFoldersTest, FindbestDirFormulaResolvesFolderByFolder)
{
    const QString formula = "K:\\#STREAM#\\#PRNR#";
    // Each placeholder is looked up below the part resolved so far: #STREAM# gives K:\Tekst, and
    // 1010 is then found in there as "1010 Omschrijving". The folder on disk is "tekst", so the
    // path must be opened by a lookup that ignores case, as the next check does.
    EXPECT_EQ(FindbestDirFormula(formula, "1010", "Tekst", "", ""), "K:\\Tekst\\1010 Omschrijving");
    EXPECT_TRUE(LocalDirectoryExists(FindbestDirFormula(formula, "1010", "Tekst", "", "")));
    EXPECT_EQ(FindbestDirFormula(formula, "10101", "Tekst", "", ""), "K:\\Tekst\\10101 x");
    // An empty value for a placeholder that the formula uses gives no path. The empty author and
    // phase do no harm, as this formula does not name them.
    EXPECT_EQ(FindbestDirFormula(formula, "1010", "", "", ""), "");
    EXPECT_EQ(FindbestDirFormula(formula, "", "Tekst", "", ""), "");
    // A folder that is not there gives no path.
    EXPECT_EQ(FindbestDirFormula(formula, "1010", "Ingekomen", "", ""), "");
    EXPECT_EQ(FindbestDirFormula(formula, "3030", "Tekst", "", ""), "");
}

TEST_F(ProjectFoldersTest, FindbestDirFormulaPhaseAndAuthor)
{
    mkdir("Projecten/1010 Omschrijving/VO schets/JB");
    // The fourth argument is the author and the fifth the phase, the reverse of their order in the
    // formula. "VO" is matched as the text before a blank, giving "VO schets", and the closing
    // backslash is dropped.
    EXPECT_EQ(FindbestDirFormula("K:\\Projecten\\#PRNR#\\#FASE#\\#AUT#\\", "1010", "Tekst", "JB", "VO"),
              "K:\\Projecten\\1010 Omschrijving\\VO schets\\JB");
}

TEST_F(ProjectFoldersTest, FindbestDirFormulaEndsOnAMalformedFormula)
{
    // A "#" before the placeholder cuts head and tail at different signs; the
    // loop would otherwise keep the placeholder forever.
    mkdir("a#/Tekst");
    EXPECT_EQ(FindbestDirFormula("K:\\a#\\#STREAM#\\", "1010", "Tekst", "", ""), "");
    // This placeholder has no closing "#". Only the absence of a "#" in the result is fixed here,
    // not which path comes back.
    EXPECT_EQ(FindbestDirFormula("K:\\#STREAM", "1010", "Tekst", "", "").contains("#"), false);
}

} // namespace
