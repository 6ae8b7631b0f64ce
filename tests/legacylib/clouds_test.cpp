/*
 * Compares the older cloud code in namespace legacy with its newer counterpart in tavo, feeding
 * both the same lines and pinning where their answers part. The fixture lays out project folders
 * in a sandbox; most tests then write user.ini, load it with IniRead and ask for streams, paths,
 * grid cells or ini text. StreamsEvaluate has to run before the status is printed, because a
 * freshly read cloud starts without one.
 */
#include "legacytest.h"

#include "legacylib/clouds.h"

#include "platform/inifile.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace tavotest;

namespace {

// Both constants name one file: IniRead reaches it through K:, writeDriveFile through a path
// relative to the sandbox folder behind that drive. Change them together, or a test reads another
// file than it wrote.
const QString kIni = QStringLiteral("K:\\Appdata\\user.ini");
const QString kIniRelative = QStringLiteral("Appdata/user.ini");

// A project with a Tekst folder and published drawings on the Tavodrive and
// on a cloud-share folder behind drive X:.
class LegacyCloudsTest : public LegacyTest
{
protected:
    void SetUp() override
    {
        LegacyTest::SetUp();
        for (const QString& root : {sandbox.tavodrive(), sandbox.root() + "/share"}) {
            QDir().mkpath(root + "/Tekst/1234 Villa");
            // The older build counts this folder as drawings; the newer one does not.
            QDir().mkpath(root + "/Publ/Tekeningen/1234");
            QDir().mkpath(root + "/Publ/1234");
        }
    }
    QByteArray cloudsSection() const
    {
        // After the name come path, drive, folder formula, image index, an X for enabled and the
        // status. Status is 0 here, so a later 26 comes from StreamsEvaluate.
        return "[clouds]\nLocal=k:;K:;\\#STREAM#\\#PRNR#;10;X;0\nDropbox=" +
               (sandbox.root() + "/share").toUtf8() + ";X:;\\#STREAM#\\#PRNR#;14;X;0\n";
    }
};

TEST_F(LegacyCloudsTest, StatusIsAStreamBitSetWhereTheNewerHasLetters)
{
    writeDriveFile(kIniRelative, cloudsSection());
    legacy::TMyclouds older;
    older.IniRead(kIni);
    tavo::TMyclouds newer;
    newer.IniRead(kIni);

    legacy::Tcloud& share = older.Mycloud[1];
    EXPECT_EQ(share.StreamsEvaluate("1234"),
              legacy::StreamTekst | legacy::StreamPubl | legacy::StreamPublTekeningen);
    // Upper case marks a stream that was found. T, P and D stand at positions 1, 3 and 4 counted
    // from 0, which fits 2 + 8 + 16 = 26, the number expected in the stored line below.
    EXPECT_EQ(share.CloudSwitchToStr(), "xTiPDhf");
    // The newer one looks for drawings in the project's own publication folder.
    EXPECT_EQ(newer.Mycloud[1].StreamsEvaluate("1234"), "axTiPdhf");
    // Any root on k: has every stream in the older build.
    EXPECT_EQ(older.Mycloud[0].StreamsEvaluate("9999"), legacy::StreamsAll);
    EXPECT_EQ(newer.Mycloud[0].StreamsEvaluate("9999"), "axtipdhf");

    // The stored line holds the bits as a number.
    EXPECT_TRUE(share.ToInivar().endsWith(";14;X;26")) << share.ToInivar().toStdString();
    EXPECT_TRUE(newer.Mycloud[1].ToInivar().endsWith(";14;X;axTiPdhf"));
    EXPECT_EQ(share.info(),
              "Cloud:naam=Dropbox;path=" + sandbox.root() +
                  "/share;drive=X:;PrnrStream=\\#STREAM#\\#PRNR#;Imageindex=14;Cloudswitch=xTiPDhf");
}

// Each build reads the other's [clouds] lines (the status field is ignored
// on reading) and writes back the same clouds.
TEST_F(LegacyCloudsTest, EachBuildReadsTheOthersLines)
{
    writeDriveFile(kIniRelative, cloudsSection());
    legacy::TMyclouds older;
    older.IniRead(kIni);
    // Evaluating first puts 26 in the written line, so the newer reader meets a filled status in
    // the other build's notation.
    older.Mycloud[1].StreamsEvaluate("1234");
    ASSERT_TRUE(older.IniWrite(kIni));

    tavo::TMyclouds newer;
    newer.IniRead(kIni);
    EXPECT_EQ(newer.Mycloud[1].naam, "Dropbox");
    EXPECT_EQ(newer.Mycloud[1].path, sandbox.root() + "/share");
    EXPECT_EQ(newer.Mycloud[1].imageindex, 14);
    EXPECT_TRUE(newer.Mycloud[1].enabled);
    newer.Mycloud[1].StreamsEvaluate("1234");
    ASSERT_TRUE(newer.IniWrite(kIni));

    legacy::TMyclouds back;
    back.IniRead(kIni);
    // cloudswitch is left out of the comparison: older still holds its evaluated bits, while back
    // was just read and has 0.
    for (int n = 0; n < 2; ++n) {
        EXPECT_EQ(back.Mycloud[n].naam, older.Mycloud[n].naam);
        EXPECT_EQ(back.Mycloud[n].path, older.Mycloud[n].path);
        EXPECT_EQ(back.Mycloud[n].drive, older.Mycloud[n].drive);
        EXPECT_EQ(back.Mycloud[n].PrnrStream, older.Mycloud[n].PrnrStream);
        EXPECT_EQ(back.Mycloud[n].enabled, older.Mycloud[n].enabled);
    }
    EXPECT_EQ(back.Mycloud[1].cloudswitch.Switch, 0);
}

// Here the name is the first semicolon field of the line, not an ini key before an equals sign.
struct BestRootCase
{
    const char* line;
    const char* newerBest;
    const char* olderBest;
    bool newerEnabled;
    bool olderEnabled;
};

class LegacyCloudBestRoot : public LegacyTest, public ::testing::WithParamInterface<BestRootCase>
{
};

// "Local" on a missing drive: the newer uses the drive, the older the path.
TEST_P(LegacyCloudBestRoot, MissingDriveFallsBackToThePath)
{
    const BestRootCase& c = GetParam();
    tavo::Tcloud newer;
    ASSERT_TRUE(newer.FromString(c.line));
    legacy::Tcloud older;
    ASSERT_TRUE(legacy::CloudFromIniLine(older, c.line));
    EXPECT_EQ(newer.bestdrive, c.newerBest);
    EXPECT_EQ(older.bestdrive, c.olderBest);
    EXPECT_EQ(newer.enabled, c.newerEnabled);
    EXPECT_EQ(older.enabled, c.olderEnabled);
}

// With k:\none missing, Local goes to Q: in the newer build and stays on its path in the older,
// enabled in both. Box keeps its path in both and ends disabled in spite of its X. In the last
// line k: is present and both choose the drive, K:.
INSTANTIATE_TEST_SUITE_P(
    Lines, LegacyCloudBestRoot,
    ::testing::Values(BestRootCase{"Local;k:\\none;Q:;\\#STREAM#\\#PRNR#;10;X", "Q:", "k:\\none", true, true},
                      BestRootCase{"Box;k:\\none;Q:;\\#STREAM#\\#PRNR#;17;X", "k:\\none", "k:\\none", false,
                                   false},
                      BestRootCase{"Local;k:;K:;\\#STREAM#\\#PRNR#;10;X", "K:", "K:", true, true}));

// A disabled cloud is still searched in the older build, from its path.
TEST_F(LegacyCloudsTest, StreamOnADisabledCloudIsFoundFromItsPath)
{
    // Nothing after the last semicolon means not enabled. The folder formula is appended to the
    // path as it stands, hence the mix of slashes and backslashes in the expected result.
    const QString line = "Box;" + sandbox.root() + "/share;Q:\\nodrive;\\#STREAM#\\#PRNR#;17;";
    tavo::Tcloud newer;
    ASSERT_TRUE(newer.FromString(line));
    legacy::Tcloud older;
    ASSERT_TRUE(legacy::CloudFromIniLine(older, line));
    EXPECT_FALSE(older.enabled);
    EXPECT_EQ(newer.findbestDrivePrnrStream("1234", "Tekst"), "");
    EXPECT_EQ(older.findbestDrivePrnrStream("1234", "Tekst"), sandbox.root() + "/share\\Tekst\\1234 Villa");
}

TEST_F(LegacyCloudsTest, UnknownPlaceholderTakesTheValueBeforeIt)
{
    // The inner 1234 folder makes the borrowed value visible: #STREAM# gives Tekst, #PRNR# finds
    // 1234 Villa, and the unknown #NUMMER# reuses 1234 and so matches this folder.
    QDir().mkpath(sandbox.tavodrive() + "/Tekst/1234 Villa/1234");
    const QString formula = "K:\\#STREAM#\\#PRNR#\\#NUMMER#";
    EXPECT_EQ(legacy::FindbestDirFormula(formula, "1234", "Tekst", "", ""), "K:\\Tekst\\1234 Villa\\1234");
    EXPECT_NE(tavo::FindbestDirFormula(formula, "1234", "Tekst", "", ""), "K:\\Tekst\\1234 Villa\\1234");
    EXPECT_EQ(tavo::FindbestDirFormula("K:\\#STREAM#\\#PRNR#", "1234", "Tekst", "", ""),
              legacy::FindbestDirFormula("K:\\#STREAM#\\#PRNR#", "1234", "Tekst", "", ""));

    // Missing arguments: a message in expert mode only.
    EXPECT_EQ(legacy::FindbestDirFormula(formula, "", "Tekst", "", ""), "");
    EXPECT_TRUE(ui.MessageTexts().isEmpty());
    tavo::ProgramSettings().Switches.ExpertMode = true;
    legacy::FindbestDirFormula(formula, "", "Tekst", "JS", "VO");
    ASSERT_EQ(ui.MessageTexts().size(), 1);
    EXPECT_TRUE(ui.MessageTexts().first().endsWith("(\"Prnr:;Stream=Tekst;Fase=VO;Aut=JS;\")"));
}

TEST_F(LegacyCloudsTest, GridRowEndsWithTheProjectsTekstFolder)
{
    writeDriveFile(kIniRelative, cloudsSection());
    legacy::TMyclouds older;
    older.IniRead(kIni);
    tavo::StringGridData grid;
    grid.setColCount(8);
    grid.setRowCount(11);
    grid.setFixedRows(1);
    older.ToStringGrid(grid, "1234");
    // cell takes the column first, then the row. Row 0 is the header, so Mycloud[1] is in row 2.
    EXPECT_EQ(grid.cell(1, 0), "TAVO datalocatie");
    EXPECT_EQ(grid.cell(0, 2), "Dropbox");
    EXPECT_EQ(grid.cell(6, 2), "0");
    EXPECT_EQ(grid.cell(7, 2), "X:\\Tekst\\1234 Villa");

    // Unlike IniRead, FromStringGrid does take over the status, as a number from column 6.
    grid.setCell(6, 2, "26");
    legacy::TMyclouds back;
    back.FromStringGrid(grid);
    EXPECT_EQ(back.Mycloud[1].cloudswitch.Switch, 26);
    EXPECT_EQ(back.Mycloud[1].naam, "Dropbox");
    // Column 4 is the image index, and a word there is no number. The name left in back by the
    // earlier read is emptied, and the message gives the index in Mycloud, so grid row 2 is
    // reported as row 1.
    grid.setCell(4, 2, "veertien");
    back.FromStringGrid(grid);
    EXPECT_EQ(back.Mycloud[1].naam, "");
    EXPECT_EQ(ui.MessageTexts().last(), "Error in reading cloud row 1 (Dropbox)");
}

TEST_F(LegacyCloudsTest, PathForProjectHasNoCloudChoice)
{
    writeDriveFile(kIniRelative, cloudsSection());
    legacy::TMyclouds older;
    older.IniRead(kIni);
    // A bare stream folder is completed with the project's folder; a path already in a folder of
    // that project comes back unchanged.
    EXPECT_EQ(legacy::CloudPathForProject(older, "K:\\Tekst\\", "1234"), "K:\\Tekst\\1234 Villa");
    EXPECT_EQ(legacy::CloudPathForProject(older, "K:\\Tekst\\1234 x", "1234"), "K:\\Tekst\\1234 x");
    EXPECT_EQ(legacy::CloudPathForProject(older, "K:\\Foto\\", "1234"), "");
    // another project's folder whose number starts with this one is not it
    QDir().mkpath(sandbox.tavodrive() + "/Tekst/12345");
    EXPECT_EQ(legacy::CloudPathForProject(older, "K:\\Tekst\\12345", "1234"), "");
    EXPECT_EQ(legacy::CloudPathForProject(older, "K:\\Tekst\\1234", ""), "");
    // The result is an index into Mycloud, or -1 when no cloud has the project.
    EXPECT_EQ(older.FileserversGetFirstindex("1234", "Publ"), 0);
    EXPECT_EQ(older.FileserversGetFirstindex("777", "Publ"), -1);
}

} // namespace
