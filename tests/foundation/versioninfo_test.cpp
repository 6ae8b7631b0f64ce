/*
 * Checks how version data gets into a program file and out again, as a marker of key=value lines
 * that VersionMarkerBytes builds and ReadFileVersionInfo finds. The first tests read the marker
 * this test program itself carries, from its file, from a copy and from memory. The next ones
 * write small files into the sandbox, an ELF header with whole or damaged markers behind it, and
 * check what is filled in and what is emptied. The last two test the file type texts and the flag
 * rule without a file.
 */
#include "foundation/versioninfo.h"
#include "foundation/versionmarker.h"

#include "support/programfile.h"
#include "support/sandbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

// This test program carries a marker as every program of the suite does.
TAVO_DECLARE_VERSION_MARKER_WITH("9.8.7.6", "ProductName=Tavo tests\n"
                                            "CompanyName=Velkaro\n"
                                            "FileFlags=0x22\n");

using tavo::TFileVersionInfo;
using tavotest::SandboxTest;

using tavotest::elfHeader;

namespace {

class VersionInfoTest : public SandboxTest
{
};

TEST_F(VersionInfoTest, ReadsTheMarkerOfThisProgramAndOfACopy)
{
    const QString self = QCoreApplication::applicationFilePath();
    const QString copy = sandbox.root() + "/server/tavo";
    // QFile::copy does not make folders, so the target folder has to exist first.
    QDir().mkpath(sandbox.root() + "/server");
    ASSERT_TRUE(QFile::copy(self, copy));

    for (const QString& file : {self, copy}) {
        // A new object for each file, so that values read from the program cannot stand in for
        // ones missing from the copy.
        TFileVersionInfo info;
        tavo::ReadFileVersionInfo(file, info);
        EXPECT_FALSE(info.FileType.isEmpty());
        // One version given to the marker macro serves as both file and product version.
        EXPECT_EQ(info.Fileversion, QStringLiteral("9.8.7.6"));
        EXPECT_EQ(info.ProductVersion, QStringLiteral("9.8.7.6"));
        EXPECT_EQ(info.ProductName, QStringLiteral("Tavo tests"));
        EXPECT_EQ(info.CompanyName, QStringLiteral("Velkaro"));
        EXPECT_EQ(info.FileFunction, QStringLiteral("Application"));
        // The declared flags 0x22 are the bits 0x02 and 0x20, pre-release and special build; the
        // debug and patched bits are off.
        EXPECT_TRUE(info.PreRelease);
        EXPECT_TRUE(info.SpecialBuild);
        EXPECT_FALSE(info.DebugBuild);
        EXPECT_FALSE(info.Patched);
        // The marker does not name this key, and a key that is absent leaves its field empty.
        EXPECT_TRUE(info.InternalName.isEmpty());
    }
}

// The running program knows its version from its own marker in memory, the
// same one its program file carries.
TEST_F(VersionInfoTest, TheRunningProgramsVersionComesFromItsOwnMarker)
{
    EXPECT_EQ(tavo::RunningProgramVersion(), QStringLiteral("9.8.7.6"));
    TFileVersionInfo info;
    tavo::ReadFileVersionInfo(QCoreApplication::applicationFilePath(), info);
    // The first check fixes the value; this one ties the version found in memory to the one read
    // from the program file, so the two routes cannot drift apart.
    EXPECT_EQ(tavo::RunningProgramVersion(), info.Fileversion);
}

TEST_F(VersionInfoTest, ReadsAWrittenMarkerAndSkipsBrokenOnes)
{
    QByteArray bytes = elfHeader();
    // A start without an end, and one with a line that is no key=value pair.
    bytes += tavo::VersionMarkerBytes({{"FileVersion", "0.0.0.1"}}).chopped(1) + QByteArray(10, '\0');
    // A key with an empty value is written as "geen paar="; replacing that by "x" leaves a line
    // without an equals sign. The marker is otherwise complete, so this one line must be enough to
    // reject it.
    bytes +=
        tavo::VersionMarkerBytes({{"FileVersion", "0.0.0.2"}, {"geen paar", ""}}).replace("geen paar=", "x");
    // Filler bytes keep the good marker away from the broken ones, so the reader has to go on
    // searching after both.
    bytes += QByteArray(100, '\xAA');
    bytes += tavo::VersionMarkerBytes({{"FileVersion", "2.3.4.5"},
                                       {"ProductVersion", "2.3"},
                                       {"FileDescription", "Tekeningenregister"},
                                       {"LegalCopyRight", "© Velkaro"},
                                       {"FileFlags", "1"},
                                       {"FileFlagsMask", "0"}});
    bytes += QByteArray(100, '\0');
    const QString file = sandbox.writeFile("server/tavoversie", bytes);

    TFileVersionInfo info;
    tavo::ReadFileVersionInfo(file, info);
    EXPECT_EQ(info.Fileversion, QStringLiteral("2.3.4.5"));
    EXPECT_EQ(info.ProductVersion, QStringLiteral("2.3"));
    EXPECT_EQ(info.FileDescription, QStringLiteral("Tekeningenregister"));
    EXPECT_EQ(info.LegalCopyRight, QStringLiteral("© Velkaro"));
    // The marker states no file type, and the function still reads as that of an application.
    EXPECT_EQ(info.FileFunction, QStringLiteral("Application"));
    EXPECT_FALSE(info.DebugBuild) << "a flag counts only when the mask holds it";
}

TEST_F(VersionInfoTest, FilesWithoutVersionDataFillOnlyTheType)
{
    // A valid marker, used whole in the text file and without its last byte in the last case. The
    // first case thus fails because of the kind of file, the last because of the marker.
    const QByteArray marker = tavo::VersionMarkerBytes({{"FileVersion", "1.0.0.0"}});
    struct Case
    {
        const char* name;
        QByteArray content;
    };
    const Case cases[] = {
        {"leesmij.txt", "Gewone tekst\n" + marker}, // a marker in a text file does not count
        {"leeg-programma", elfHeader() + QByteArray(64, '\0')},
        {"afgebroken", elfHeader() + marker.chopped(1)},
    };
    for (const Case& c : cases) {
        TFileVersionInfo info;
        // Old values are put in beforehand to show that a read clears what it does not find, so an
        // object can be used again for another file.
        info.Fileversion = "oud";
        info.DebugBuild = true;
        tavo::ReadFileVersionInfo(sandbox.writeFile(c.name, c.content), info);
        EXPECT_FALSE(info.FileType.isEmpty()) << c.name;
        EXPECT_TRUE(info.Fileversion.isEmpty()) << c.name;
        EXPECT_TRUE(info.ProductVersion.isEmpty()) << c.name;
        EXPECT_TRUE(info.FileFunction.isEmpty()) << c.name;
        EXPECT_FALSE(info.DebugBuild) << c.name;
    }

    TFileVersionInfo missing;
    missing.ProductName = "oud";
    tavo::ReadFileVersionInfo(sandbox.root() + "/bestaat-niet.exe", missing);
    // A file that does not exist leaves even the type empty, whereas the existing files above all
    // got one. That is how a caller can tell the two apart.
    EXPECT_TRUE(missing.FileType.isEmpty());
    EXPECT_TRUE(missing.ProductName.isEmpty());
}

TEST(FileFunctionText, ByTypeAndSubtype)
{
    struct Case
    {
        quint32 type, subtype;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, "Unknown"},
        {1, 0, "Application"},
        {2, 0, "DLL"},
        {3, 0, "Unknown Driver"},
        {3, 8, "InstallableDriver"},
        {3, 10, "Communications Driver"},
        {3, 11, ""},
        {4, 3, "Truetype Font"},
        {4, 4, ""},
        {5, 0x1A2B, "Virtual Defice Identifier = 00001A2B"},
        {6, 0, ""},
        {7, 0, "Static-link Library"},
        {8, 0, ""},
    };
    // The subtype matters for types 3, 4 and 5 in this table. An unknown one gives an empty text,
    // but driver subtype 0 has a text of its own, and for type 5 the number is printed as eight
    // hex digits: 0x1A2B becomes 00001A2B.
    for (const Case& c : cases) {
        tavo::TFixedFileInfo fixed;
        fixed.FileType = c.type;
        fixed.FileSubtype = c.subtype;
        EXPECT_EQ(tavo::FileFunctionText(fixed), QString::fromLatin1(c.text)) << c.type << "/" << c.subtype;
    }
}

TEST(HasFileFlag, NeedsMaskAndFlag)
{
    tavo::TFixedFileInfo fixed;
    // Only the debug bit is in both fields. Pre-release is set but not in the mask, patched is in
    // the mask but not set, so each half of the rule is tested on its own.
    fixed.FileFlagsMask = tavo::VS_FF_DEBUG | tavo::VS_FF_PATCHED;
    fixed.FileFlags = tavo::VS_FF_DEBUG | tavo::VS_FF_PRERELEASE;
    EXPECT_TRUE(tavo::HasFileFlag(fixed, tavo::VS_FF_DEBUG));
    EXPECT_FALSE(tavo::HasFileFlag(fixed, tavo::VS_FF_PRERELEASE));
    EXPECT_FALSE(tavo::HasFileFlag(fixed, tavo::VS_FF_PATCHED));
}

} // namespace
