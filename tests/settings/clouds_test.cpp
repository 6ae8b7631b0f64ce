/*
 * Exercises the table of clouds a user has: reading rows from the [clouds] section of an ini file,
 * deciding which clouds are usable, finding a project's folder in a stream, and storing the table
 * again. Text enters through IniRead, FromString or a grid, fills the entries of TMyclouds, and
 * the tests then compare enabled, bestdrive and OptionStr and the lookups built on them. Much of
 * the outcome depends on folders on disk, so the fixture makes these before a row is parsed. Paths
 * are expected in Windows form, and LocalPath is used where the real folder behind them matters.
 * The closing test drives the same lookups through the shared program settings and
 * TCurrentProject.
 */
#include "settings/clouds.h"
#include "settings/currentproject.h"
#include "settings/pathgetters.h"
#include "settings/projectfolders.h"
#include "settingstest.h"

#include "foundation/stringgrid.h"
#include "platform/localpath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace tavo;

namespace {

const QString kUserIni = QStringLiteral("K:\\Appdata\\users\\testuser\\tavouser.ini");

// A Tavodrive with the stream folders of two projects whose numbers share a
// prefix, and helpers to read a [clouds] section.
class CloudsTest : public tavotest::SettingsTest
{
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        // 1010 is also the beginning of 10101, so a lookup that compares only leading characters
        // would mix the two up. Their folders differ on purpose: 1010 has Tekst and a tekeningen
        // folder under Publ, 10101 has Tekst and Ingekomen. The letters expected from
        // StreamsEvaluate follow from this layout.
        for (const char* dir : {"Tekst/1010 Omschrijving", "Tekst/10101 x",
                                "Publ/1010 Omschrijving/tekeningen", "Ingekomen/10101 x"})
            mkdrive(dir);
    }

    void mkdrive(const QString& relative)
    {
        // A fatal assertion needs a function that returns void, and it leaves only this helper:
        // the calling test runs on after a failure.
        ASSERT_TRUE(QDir().mkpath(sandbox.tavodrive() + "/" + relative));
    }
    // Makes a folder under the sandbox root instead of the Tavodrive and returns its local path,
    // for use as the path field of a cloud.
    QString mkroot(const QString& relative)
    {
        const QString path = sandbox.root() + "/" + relative;
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }

    // Replaces the ini file on the drive and reads it into a copy of start. The caller's table is
    // untouched, and entries that IniRead does not fill come back as they were in start, which
    // lets a test check what survives a read.
    TMyclouds readClouds(const QByteArray& ini, TMyclouds start = {})
    {
        writeDriveFile("Appdata/users/testuser/tavouser.ini", ini);
        start.IniRead(kUserIni);
        return start;
    }

    // Parses one row in the FromString form, where the name is the first field and is followed by
    // a semicolon. In the ini file the name stands before an equals sign instead. A row that fails
    // to parse is reported, but the cloud is still returned.
    static Tcloud cloudFrom(const QString& row)
    {
        Tcloud c;
        EXPECT_TRUE(c.FromString(row));
        return c;
    }
};

TEST_F(CloudsTest, DefaultRowWhenTheFileHasNoCloudsSection)
{
    const TMyclouds clouds = readClouds("[User]\r\nUserID=jb\r\n");
    // The file exists, but without a [clouds] section its name is not taken over. The test with
    // twelve clouds shows the other case, where Inifilename becomes kUserIni.
    EXPECT_EQ(clouds.Inifilename, "No known filename");
    const Tcloud& local = clouds.Mycloud[0];
    EXPECT_EQ(local.naam, "Local");
    EXPECT_EQ(local.path, "k:");
    EXPECT_EQ(local.drive, "K:");
    EXPECT_EQ(local.PrnrStream, "\\#STREAM#\\#PRNR#");
    EXPECT_EQ(local.imageindex, 10);
    EXPECT_TRUE(local.enabled);
    EXPECT_EQ(local.bestdrive, "K:");
    // The capital A goes with an enabled cloud. The other letters are still small although project
    // folders exist, because reading a row does not look for a project; StreamsEvaluate does that.
    EXPECT_EQ(local.OptionStr, "Axtipdhf");
    for (int n = 1; n < kCloudCount; ++n)
        EXPECT_TRUE(clouds.Mycloud[n].naam.isEmpty()) << n;
    EXPECT_EQ(clouds.Mycloud[0].ToInivalue(), "Local=k:;K:;\\#STREAM#\\#PRNR#;10;X;Axtipdhf");
}

TEST_F(CloudsTest, MissingFileLeavesTheCloudsAsTheyWere)
{
    TMyclouds clouds;
    clouds.Mycloud[3] = cloudFrom("Archive;K:\\Archief;K:;\\#STREAM#\\#PRNR#;0;X");
    // Any value but zero will do here: it shows that IniRead resets the count even when there is
    // no file, while the entries themselves are kept.
    clouds.IndexedCloudCount = 5;
    clouds.IniRead("K:\\Appdata\\bestaatniet.ini");
    EXPECT_EQ(clouds.Mycloud[3].naam, "Archive");
    EXPECT_EQ(clouds.IndexedCloudCount, 0);
    EXPECT_TRUE(ui.MessageTexts().isEmpty());
}

TEST_F(CloudsTest, TenCloudsAtMostAndFewerLinesKeepTheRest)
{
    // Twelve lines for a table of ten: Cloud0 to Cloud9 fill it, and Cloud10 and Cloud11 must be
    // dropped.
    QByteArray twelve = "[clouds]\r\n";
    for (int n = 0; n < 12; ++n)
        twelve += QStringLiteral("Cloud%1=k:;K:;\\#STREAM#\\#PRNR#;-1;X;\r\n").arg(n).toLatin1();
    TMyclouds clouds = readClouds(twelve);
    EXPECT_EQ(clouds.Inifilename, kUserIni);
    for (int n = 0; n < kCloudCount; ++n)
        EXPECT_EQ(clouds.Mycloud[n].naam, QStringLiteral("Cloud%1").arg(n));

    // The full table goes in as the start value. Two lines replace entries 0 and 1, and entries 2
    // to 9 must still hold Cloud2 to Cloud9 from the first read.
    clouds = readClouds("[clouds]\r\nLocal=k:;K:;\\#STREAM#\\#PRNR#;10;X;0;\r\n"
                        "Dropbox=K:\\Dropbox;L:;\\#STREAM#\\#PRNR#;14;X\r\n",
                        clouds);
    EXPECT_EQ(clouds.Mycloud[0].naam, "Local");
    EXPECT_EQ(clouds.Mycloud[1].naam, "Dropbox");
    for (int n = 2; n < kCloudCount; ++n)
        EXPECT_EQ(clouds.Mycloud[n].naam, QStringLiteral("Cloud%1").arg(n));
}

TEST_F(CloudsTest, OnlyTheFirstEqualsSignSeparatesTheName)
{
    // The path itself holds an equals sign. Splitting at the last one would give the name
    // "Other=K:\a" and the path "b".
    const TMyclouds clouds = readClouds("[clouds]\r\nOther=K:\\a=b;K:;\\#STREAM#\\#PRNR#;18;X\r\n");
    EXPECT_EQ(clouds.Mycloud[0].naam, "Other");
    EXPECT_EQ(clouds.Mycloud[0].path, "K:\\a=b");
    EXPECT_EQ(clouds.Mycloud[0].drive, "K:");
}

TEST_F(CloudsTest, DamagedSectionReadsWhatItCanAndLosesNothing)
{
    TMyclouds start;
    // Four of the five lines below contain an equals sign, so they can reach entries 0 to 3 at
    // most. An entry at 4 therefore shows that a damaged section does not wipe what lies beyond
    // it.
    start.Mycloud[4] = cloudFrom("Archive;K:\\Archief;K:;\\#STREAM#\\#PRNR#;19;X");
    const TMyclouds clouds =
        readClouds("[clouds]\r\nrommel zonder is-teken\r\nKort=\r\n\"Dropbox; met\"=;;;;\r\n"
                   "Local=k:;K:;\\#STREAM#\\#PRNR#;10;X\r\n\x01\x02\xff=\x80\r\n",
                   start);
    // The line without an equals sign takes no place, so Kort comes first at 0 and Local, after
    // the quoted name, at 2. Kort has no path or drive: it is kept but disabled, and a lookup on
    // it gives an empty string.
    EXPECT_EQ(clouds.Mycloud[0].naam, "Kort");
    EXPECT_FALSE(clouds.Mycloud[0].enabled);
    EXPECT_EQ(clouds.Mycloud[0].findbestDrivePrnrStream("1010", "Tekst"), "");
    EXPECT_EQ(clouds.Mycloud[2].naam, "Local");
    EXPECT_TRUE(clouds.Mycloud[2].enabled);
    EXPECT_EQ(clouds.Mycloud[4].naam, "Archive");
    EXPECT_EQ(clouds.Mycloud[2].findbestDrivePrnrStream("1010", "Tekst"), "K:\\Tekst\\1010 Omschrijving");
}

TEST_F(CloudsTest, ImageIndexByName)
{
    struct Case
    {
        QString name;
        int image;
    };
    // Letter case does not matter, and a longer name such as "Lokaal kantoor" is still recognised.
    // Dropbox ends in "box" but must give 14, not the 17 of Box, so the order or strictness of the
    // comparisons counts.
    const Case cases[] = {
        {"Local", 10},
        {"Lokaal kantoor", 10},
        {"OneDriveBusiness", 11},
        {"onedrivepersonal", 12},
        {"Google Drive", 13},
        {"Dropbox", 14},
        {"Stack", 15},
        {"MS Teams", 16},
        {"SharePoint", 16},
        {"Box", 17},
        {"Other", 18},
        {"Archive", 19},
        {"Kantoorserver", -1},
        {"", -1},
        {"local", 10},
    };
    for (const Case& c : cases) {
        Tcloud cloud;
        cloud.naam = c.name;
        // 99 is not an expected result, so the second check below proves that GetImageIndex also
        // stores its answer, including -1 for an unknown name.
        cloud.imageindex = 99;
        EXPECT_EQ(cloud.GetImageIndex(), c.image) << c.name.toStdString();
        EXPECT_EQ(cloud.imageindex, c.image) << c.name.toStdString();
    }
}

TEST_F(CloudsTest, BadImageFieldIsReportedAndTheNameDecides)
{
    // The image field is not a number. FromString reports it but still succeeds, and the name
    // Dropbox supplies 14.
    const Tcloud c = cloudFrom("Dropbox;K:\\Dropbox;K:;\\#STREAM#\\#PRNR#;veertien;X");
    EXPECT_EQ(c.imageindex, 14);
    EXPECT_EQ(c.naam, "Dropbox");
    EXPECT_TRUE(c.enabled);
    ASSERT_EQ(ui.MessageTexts().size(), 1);
    EXPECT_EQ(
        ui.MessageTexts().first(),
        "Error:in chunking (veertien to imageindex):Dropbox;K:\\Dropbox;K:;\\#STREAM#\\#PRNR#;veertien;X");
    // The stored number is overridden by the name, also by -1.
    EXPECT_EQ(cloudFrom("Server;k:;K:;\\#STREAM#\\#PRNR#;14;X").imageindex, -1);
}

TEST_F(CloudsTest, LocalIsEnabledWithoutItsDriveOnlyWhenNamedExactly)
{
    // Q: has no folder here. The exact name Local is enabled all the same and keeps its drive as
    // bestdrive.
    const Tcloud local = cloudFrom("Local;Q:\\nergens;Q:;\\#STREAM#\\#PRNR#;10;X");
    EXPECT_TRUE(local.enabled);
    EXPECT_EQ(local.bestdrive, "Q:");
    EXPECT_EQ(local.OptionStr, "Axtipdhf");

    // One small letter makes the difference: this row is disabled, bestdrive falls back to the
    // path field, and the lookup returns nothing. The image index, in contrast, is found for
    // "local" as well, so the two name comparisons are not interchangeable.
    const Tcloud other = cloudFrom("local;Q:\\nergens;Q:;\\#STREAM#\\#PRNR#;10;X");
    EXPECT_FALSE(other.enabled);
    EXPECT_EQ(other.bestdrive, "Q:\\nergens");
    EXPECT_EQ(other.OptionStr, "axtipdhf");
    EXPECT_EQ(other.findbestDrivePrnrStream("1010", "Tekst"), "");
}

TEST_F(CloudsTest, CloudPathIsPutBehindAnUnmappedLetterForThisRun)
{
    const QString dropbox = mkroot("Dropbox");
    QDir().mkpath(dropbox + "/TEKST/1010 Omschrijving");
    // If L: already led somewhere, the checks below would not show that parsing the row made the
    // mapping, so the test stops here.
    ASSERT_FALSE(DriveIsMapped(u'L'));

    const Tcloud c = cloudFrom("Dropbox;" + dropbox + ";L:;\\#STREAM#\\#PRNR#;14;X");
    EXPECT_TRUE(c.enabled);
    EXPECT_EQ(c.OptionStr, "Axtipdhf");
    EXPECT_EQ(c.bestdrive, "L:");
    // canonicalFilePath gives an empty string for a missing file. As the Dropbox folder exists,
    // equal results mean that L: really leads to it.
    EXPECT_EQ(QFileInfo(LocalPath("L:\\")).canonicalFilePath(), QFileInfo(dropbox).canonicalFilePath());
    // The stream is spelled as asked, Tekst, although the folder on disk is TEKST; the project's
    // full name comes from the disk.
    EXPECT_EQ(c.findbestDrivePrnrStream("1010", "Tekst"), "L:\\Tekst\\1010 Omschrijving");
    // Only for this run: the user's drive map is left alone.
    EXPECT_FALSE(QFileInfo::exists(DriveMapFile()));
}

TEST_F(CloudsTest, WindowsFormCloudPathsArePutBehindTheLetterToo)
{
    mkdrive("Clouds/OneDrive/Tekst/1010 Omschrijving");
    // The path is itself on K: and in small letters, while the folders are Clouds/OneDrive. It
    // must be resolved to the real folder before M: can stand for it.
    const Tcloud c = cloudFrom("OneDriveBusiness;k:\\clouds\\onedrive;M:;\\#STREAM#\\#PRNR#;11;X");
    EXPECT_TRUE(c.enabled);
    EXPECT_TRUE(c.StreamExists("1010", "Tekst"));
}

TEST_F(CloudsTest, CloudWhoseFolderExistsNeitherWayIsDisabled)
{
    struct Case
    {
        const char* what;
        QString row;
    };
    // N: has a folder of its own that is missing; the cloud's folder does not
    // replace it. O: has no folder and neither has the cloud's path. P: would
    // map onto itself.
    qputenv("TAVO_DRIVE_N", (sandbox.root() + "/weg").toLocal8Bit());
    const QString existing = mkroot("Dropbox");
    // In the last row the folder exists but the drive field is empty, so there is no letter to put
    // it behind.
    const Case cases[] = {
        {"own mapping", "Dropbox;" + existing + ";N:;\\#STREAM#\\#PRNR#;14;X"},
        {"missing path", "Dropbox;" + sandbox.root() + "/nergens;O:;\\#STREAM#\\#PRNR#;14;X"},
        {"same letter", "Dropbox;P:\\;P:;\\#STREAM#\\#PRNR#;14;X"},
        {"no drive", "Dropbox;" + existing + ";;\\#STREAM#\\#PRNR#;14;X"},
    };
    for (const Case& c : cases) {
        const Tcloud cloud = cloudFrom(c.row);
        EXPECT_FALSE(cloud.enabled) << c.what;
        EXPECT_EQ(cloud.OptionStr, "axtipdhf") << c.what;
        EXPECT_EQ(cloud.bestdrive, cloud.path) << c.what;
    }
    // Looking at a drive whose folder is missing must not create that folder.
    EXPECT_FALSE(QFileInfo::exists(sandbox.root() + "/weg"));
}

TEST_F(CloudsTest, StreamsEvaluateMarksTheFoldersOfTheProject)
{
    Tcloud local = cloudFrom(kCloudDefaultRow);
    EXPECT_EQ(local.StreamsEvaluate("1010"), "axTiPDhf");
    EXPECT_EQ(local.StreamsEvaluate("10101"), "axTIpdhf");
    EXPECT_EQ(local.StreamsEvaluate("3030"), "axtipdhf");

    // A bestdrive that cannot be reached differs from a project without folders: the result is
    // empty and OptionStr becomes all capitals, where 3030 on a present drive gives all small
    // letters.
    local.bestdrive = "\\\\server\\nooitK:";
    EXPECT_EQ(local.StreamsEvaluate("3030"), "");
    EXPECT_EQ(local.OptionStr, "AXTIPDHF");
}

TEST_F(CloudsTest, CloudsStreamsEvaluateUsesTheFirstWordAndSkipsMissingDrives)
{
    TMyclouds clouds = readClouds("[clouds]\r\nLocal=k:;K:;\\#STREAM#\\#PRNR#;10;X\r\n"
                                  "Dropbox=/nergens;S:;\\#STREAM#\\#PRNR#;14;X\r\n");
    // The capitals are set beforehand to show that the missing drive S: has its letters reset, not
    // merely left alone.
    clouds.Mycloud[1].OptionStr = "AXTIPDHF";
    clouds.CloudsStreamsEvaluate("1010 Omschrijving");
    EXPECT_EQ(clouds.Mycloud[0].OptionStr, "axTiPDhf");
    EXPECT_EQ(clouds.Mycloud[1].OptionStr, "axtipdhf");
}

TEST_F(CloudsTest, SetBestCloudMovesOnlyWhenTheCurrentCloudHasNoStream)
{
    const QString archive = mkroot("Archief");
    QDir().mkpath(archive + "/Tekst/3030 Oud");
    QDir().mkpath(archive + "/Tekst/1010 Omschrijving");
    TMyclouds clouds = readClouds(("[clouds]\r\nLocal=k:;K:;\\#STREAM#\\#PRNR#;10;X\r\n"
                                   "Archive=" +
                                   archive + ";L:;\\#STREAM#\\#PRNR#;19;X\r\n")
                                      .toUtf8());
    // Were the second cloud disabled, the checks that expect index 0 would pass for the wrong
    // reason.
    ASSERT_TRUE(clouds.Mycloud[1].enabled);

    clouds.SetBestCloud("3030", "Publ"); // not a stream that chooses
    EXPECT_EQ(clouds.CurrentCloudIndex, 0);
    clouds.SetBestCloud("", "Tekst");
    EXPECT_EQ(clouds.CurrentCloudIndex, 0);
    // Only the archive has 3030, so the current index moves from 0 to 1.
    clouds.SetBestCloud("3030", "Tekst");
    EXPECT_EQ(clouds.CurrentCloudIndex, 1);
    // The cloud in use keeps its place while it has the stream, although a
    // lower index has it too.
    clouds.SetBestCloud("1010", "Tekst");
    EXPECT_EQ(clouds.CurrentCloudIndex, 1);
    // No cloud has it: unchanged.
    clouds.SetBestCloud("4040", "Tekst");
    EXPECT_EQ(clouds.CurrentCloudIndex, 1);

    // This search starts at entry 0 and does not look at the current cloud: 1010 gives 0 although
    // CurrentCloudIndex is 1. When no cloud has the project the answer is -1.
    EXPECT_EQ(clouds.FileserversGetFirstindex("3030", "Tekst"), 1);
    EXPECT_EQ(clouds.FileserversGetFirstindex("1010", "Tekst"), 0);
    EXPECT_EQ(clouds.FileserversGetFirstindex("4040", "Tekst"), -1);
}

TEST_F(CloudsTest, FindDriveindexSearchesDownFromTheIndexedCount)
{
    TMyclouds clouds;
    clouds.Mycloud[0].drive = "K:";
    clouds.Mycloud[2].drive = "l:";
    clouds.Mycloud[9].drive = "K:";
    struct Case
    {
        int indexed;
        QString drive;
        int result;
    };
    // The result is 10 plus the entry's index, and only the drive letter is compared, in either
    // case. From 9 downwards K: meets entry 9 before entry 0 and gives 19; from 1 it gives 10. L:
    // sits at entry 2, so a search from 1 misses it and gives -1. A count of 25 starts at the last
    // entry, and -1 searches nothing.
    const Case cases[] = {
        {9, "L:\\Tekst\\1010", 12},
        {9, "l", 12},
        {9, "K:", 19},
        {1, "K:\\x", 10},
        {1, "L:", -1},
        {9, "Z:", -1},
        {25, "K", 19},
        {-1, "K:", -1},
    };
    for (const Case& c : cases) {
        clouds.IndexedCloudCount = c.indexed;
        EXPECT_EQ(clouds.FindDriveindex(c.drive), c.result) << c.drive.toStdString() << " " << c.indexed;
    }
}

TEST_F(CloudsTest, TavodrivesAvailListsPresentAndMissingDrives)
{
    TMyclouds clouds = readClouds("[clouds]\r\nLocal=k:;K:;\\#STREAM#\\#PRNR#;10;X\r\n"
                                  "Dropbox=/nergens;S:;\\#STREAM#\\#PRNR#;14;X\r\n"
                                  "Google=/nergens;T:;\\#STREAM#\\#PRNR#;13;X\r\n");
    EXPECT_EQ(clouds.TavodrivesAvail(), "Beschikbaar:K:, Tavodrive=K: (Niet beschikbaar S:,T:)");
    // A cloud without a name no longer counts. With both missing drives gone, the whole part in
    // parentheses disappears.
    clouds.Mycloud[1].naam.clear();
    clouds.Mycloud[2].naam.clear();
    EXPECT_EQ(clouds.TavodrivesAvail(), "Beschikbaar:K:, Tavodrive=K:");
}

TEST_F(CloudsTest, WriteAndReadBackKeepsTheCloudsInOrder)
{
    TMyclouds clouds = readClouds("[User]\r\nUserID=jb\r\n[clouds]\r\nLocal=k:;K:;\\#STREAM#\\#PRNR#;10;X\r\n"
                                  "Dropbox=K:\\Dropbox;K:;\\#STREAM#\\#PRNR#;14;\r\n"
                                  "Archive=K:\\Archief;K:;\\#STREAM#\\#PRNR#;19;X\r\n");
    // Rename the first cloud and empty the second: neither may leave its old
    // line, or the clouds after it would move up a place.
    clouds.Mycloud[0].naam = "Lokaal";
    clouds.Mycloud[1].naam.clear();
    QString error;
    ASSERT_TRUE(clouds.IniWrite(kUserIni, &error)) << error.toStdString();

    const QByteArray written = readDriveFile("Appdata/users/testuser/tavouser.ini");
    EXPECT_TRUE(written.contains("UserID=jb"));
    EXPECT_TRUE(written.contains("Lokaal=k:;K:;\\#STREAM#\\#PRNR#;10;X;Axtipdhf"));
    EXPECT_FALSE(written.contains("Local="));
    EXPECT_FALSE(written.contains("Dropbox="));

    // A fresh table is needed: IniRead keeps entries the file does not cover, so reading into the
    // old one could hide a missing line.
    TMyclouds back;
    back.IniRead(kUserIni);
    EXPECT_EQ(back.Mycloud[0].naam, "Lokaal");
    // Archive was at 2. The emptied cloud gets no line, and places follow the order of the lines,
    // so Archive is read back at 1.
    EXPECT_EQ(back.Mycloud[1].naam, "Archive");
    EXPECT_EQ(back.Mycloud[1].path, "K:\\Archief");
    EXPECT_TRUE(back.Mycloud[1].enabled);
    EXPECT_TRUE(back.Mycloud[2].naam.isEmpty());
}

TEST_F(CloudsTest, WriteToAnUnwritablePlaceFailsWithAReason)
{
    TMyclouds clouds = readClouds("");
    // A plain file stands where the path needs a folder, so the ini file cannot be created below
    // it.
    writeDriveFile("Appdata/bestand", "een bestand, geen map");
    QString error;
    EXPECT_FALSE(clouds.IniWrite("K:\\Appdata\\bestand\\tavouser.ini", &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(CloudsTest, GridRoundTrip)
{
    TMyclouds clouds = readClouds("[clouds]\r\nLocal=k:;K:;\\#STREAM#\\#PRNR#;10;X\r\n"
                                  "Dropbox=K:\\Dropbox;K:;\\#STREAM#\\#PRNR#;14;\r\n");
    // The grid starts with two rows. ToStringGrid has to extend it to eleven: the header and ten
    // clouds, with cloud n in row n + 1.
    StringGridData grid(10, 2, 0, 1);
    clouds.ToStringGrid(grid);
    EXPECT_EQ(grid.rowCount(), 11);
    EXPECT_EQ(grid.cell(0, 0), "Naam");
    EXPECT_EQ(grid.cell(3, 0), "\\PRNR\\STREAM");
    EXPECT_EQ(grid.cell(6, 0), "Status");
    // The status letters appear twice, in columns 6 and 9, with columns 7 and 8 empty.
    EXPECT_EQ(StringGridRowText(grid, 1, "|"), "Local|k:|K:|\\#STREAM#\\#PRNR#|10|X|Axtipdhf|||Axtipdhf");
    // The drive is present, so the cloud is active whatever its line said.
    EXPECT_EQ(StringGridRowText(grid, 2, "|"),
              "Dropbox|K:\\Dropbox|K:|\\#STREAM#\\#PRNR#|14|X|Axtipdhf|||Axtipdhf");
    EXPECT_EQ(grid.cell(0, 3), "");
    EXPECT_GT(grid.colWidth(0), 0);

    // Clearing column 5 switches cloud 1 off. Row 3 becomes a new cloud, with its status cell in
    // column 6 emptied.
    grid.setCell(5, 2, "");
    grid.setCell(0, 3, "Google");
    grid.setCell(6, 3, "");
    TMyclouds edited;
    // The capitals show which entries FromStringGrid touches: entry 1 keeps them, entry 2 falls
    // back to small letters because its status cell is empty.
    edited.Mycloud[1].OptionStr = "AXTIPDHF";
    edited.Mycloud[2].OptionStr = "AXTIPDHF";
    edited.FromStringGrid(grid);
    EXPECT_FALSE(edited.Mycloud[1].enabled);
    EXPECT_EQ(edited.Mycloud[1].path, "K:\\Dropbox");
    EXPECT_EQ(edited.Mycloud[1].OptionStr, "AXTIPDHF"); // a filled status cell leaves the letters
    EXPECT_EQ(edited.Mycloud[2].naam, "Google");
    // Coming from the grid, the image is not derived from the name. It becomes 13 only after the
    // table is written and read again, when the row is parsed as text.
    EXPECT_EQ(edited.Mycloud[2].imageindex, -1);
    EXPECT_EQ(edited.Mycloud[2].OptionStr, "axtipdhf");

    QString error;
    ASSERT_TRUE(edited.IniWrite(kUserIni, &error));
    TMyclouds back;
    back.IniRead(kUserIni);
    EXPECT_EQ(back.Mycloud[2].naam, "Google");
    EXPECT_EQ(back.Mycloud[2].imageindex, 13);
}

TEST_F(CloudsTest, GridRowThatDoesNotConvertClearsTheCloud)
{
    TMyclouds clouds = readClouds("");
    StringGridData grid(7, 11, 0, 1);
    clouds.ToStringGrid(grid);
    // Unlike a bad image field in an ini row, where the name supplies the image, a bad cell here
    // clears the whole cloud. The message counts clouds from 0, so grid row 1 is reported as row
    // 0, with the name it had before clearing.
    grid.setCell(4, 1, "tien");
    clouds.FromStringGrid(grid);
    EXPECT_TRUE(clouds.Mycloud[0].naam.isEmpty());
    EXPECT_EQ(clouds.Mycloud[0].imageindex, -1);
    EXPECT_EQ(ui.MessageTexts().value(0), "Error in reading cloud row 0 (Local)");
}

TEST_F(CloudsTest, TellListsEveryCloud)
{
    const TMyclouds clouds = readClouds("");
    QStringList lines;
    clouds.Tell(lines);
    // Unnamed clouds get a line too. The size is asserted because the lines are indexed next.
    ASSERT_EQ(lines.size(), kCloudCount);
    EXPECT_EQ(lines[0], "Axtipdhf:Cloud:naam=Local;path=k:;drive=K:;PrnrStream=\\#STREAM#\\#PRNR#;"
                        "Imageindex=10;Cloudswitch=Axtipdhf");
    EXPECT_EQ(lines[1], "axtipdhf:Cloud:naam=;path=;drive=;PrnrStream=;Imageindex=-1;Cloudswitch=axtipdhf");
}

// The stream folder of a project through the cloud formula, with folders on
// disk in another letter case than the formula and the roots.
TEST_F(CloudsTest, CloudStreamPathFindsTheProjectOnDisk)
{
    mkdrive("HISTORIE/1010 omschrijving");
    TMyclouds clouds = readClouds("[clouds]\r\nLocal=k:;K:;\\#STREAM#\\#PRNR#;10;X\r\n");

    const QString path = GetCloudStreamPath(clouds, "Tekst", "K:\\Historie\\", "1010");
    // Historie comes from the root and replaces the stream Tekst that was passed in; otherwise the
    // 1010 folder under Tekst would be found. The project's name is spelled as on disk, with a
    // small o.
    EXPECT_EQ(path, "K:\\Historie\\1010 omschrijving");
    EXPECT_TRUE(LocalDirectoryExists(path));
    EXPECT_EQ(QFileInfo(LocalPath(path)).canonicalFilePath(),
              QFileInfo(sandbox.tavodrive() + "/HISTORIE/1010 omschrijving").canonicalFilePath());

    // The stream is the last part of the root, also without a trailing delimiter.
    EXPECT_EQ(GetCloudStreamPath(clouds, "Tekst", "k:\\tekst", "10101"), "K:\\tekst\\10101 x");
}

TEST_F(CloudsTest, CloudStreamPathLeavesARootThatHoldsTheProject)
{
    TMyclouds clouds = readClouds("");
    // The last folder of this root is already the project's own, so the root comes back unchanged,
    // trailing delimiter included.
    EXPECT_EQ(GetCloudStreamPath(clouds, "Tekst", "K:\\Tekst\\1010 Omschrijving\\", "1010"),
              "K:\\Tekst\\1010 Omschrijving\\");
    // "Archief2020" does not hold project 2020: the project is sought.
    mkdrive("Archief2020/2020 werk");
    EXPECT_EQ(GetCloudStreamPath(clouds, "Tekst", "K:\\Archief2020\\", "2020"), "K:\\Archief2020\\2020 werk");
    // A project the clouds do not have gives no path.
    EXPECT_EQ(GetCloudStreamPath(clouds, "Tekst", "K:\\Tekst\\", "3030"), "");
}

} // namespace

namespace {

// The run's clouds as a program start leaves them, asked for the current
// project's stream: the project lives only on the second cloud, in folders
// whose letter case differs from the formula.
TEST_F(CloudsTest, RunCloudsFollowTheCurrentProjectAndStream)
{
    const QString archive = mkroot("Archief");
    QDir().mkpath(archive + "/TEKST/3030 Oud werk");
    writeDriveFile("Appdata/users/testuser/tavouser.ini",
                   ("[clouds]\r\nLocal=k:;K:;\\#STREAM#\\#PRNR#;10;X\r\n"
                    "Archive=" +
                    archive + ";L:;\\#STREAM#\\#PRNR#;19;X\r\n")
                       .toUtf8());
    TProgramSettings& g = ProgramSettings();
    // The settings are shared, and IniRead leaves entries beyond the section's lines alone, so the
    // table is initialised before it is read.
    g.MyClouds.Init();
    g.MyClouds.IniRead(kUserIni);
    TCurrentProject project(ProgramSettings().ThisUser, g.MyClouds);
    project.SetProject("3030 Oud werk");
    project.SetStream("Tekst");
    QList<int> moves;
    // Connected after the project and stream are set, so the list holds only moves caused by the
    // StreamPath calls below.
    QObject::connect(&project, &TCurrentProject::storageChanged, [&moves](int index) { moves << index; });

    // The root points at K:, which has no 3030. The archive behind L: does, so the path changes
    // drive, the shared current index goes from 0 to 1, and the signal reports 1 once.
    const QString path = project.StreamPath("K:\\Tekst\\", project.Prnr());
    EXPECT_EQ(path, "L:\\Tekst\\3030 Oud werk");
    EXPECT_EQ(g.MyClouds.CurrentCloudIndex, 1);
    EXPECT_EQ(moves, QList<int>{1});
    // Found there again: the location stays and nothing is told.
    EXPECT_EQ(project.StreamPath("K:\\Tekst\\", project.Prnr()), path);
    EXPECT_EQ(moves, QList<int>{1});
    EXPECT_EQ(QFileInfo(LocalPath(path)).canonicalFilePath(),
              QFileInfo(archive + "/TEKST/3030 Oud werk").canonicalFilePath());
}

} // namespace
