#include "settings/appinfo.h"

#include "foundation/versioninfo.h"

#include "support/programfile.h"
#include "support/sandbox.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace tavo;

using tavotest::elfHeader;

namespace {

class AppInfoTest : public tavotest::SandboxTest
{
};

// The version comes from the marker wherever it lies in the file; files
// without one, and files that cannot be read, give no version.
TEST_F(AppInfoTest, FileversionFromTheMarkerOfAProgramFile)
{
    QByteArray program = elfHeader();
    program.append(4096, '\x01');
    program.append(VersionMarkerBytes({{"FileVersion", "3.0.4.165"}, {"ProductVersion", "3.0.4.165"}}));
    program.append(1000, '\0');
    const QString withMarker = sandbox.writeFile("apps/tavo", program);
    const QString without = sandbox.writeFile("apps/other", elfHeader() + QByteArray(5000, 'x'));

    EXPECT_EQ(GetFileversionOf(withMarker), "3.0.4.165");
    EXPECT_EQ(GetFileversionOf(without), "");
    EXPECT_EQ(GetFileversionOf(sandbox.root() + "/apps/missing"), "");
}

// This test program carries no marker of its own: the running version is
// empty, and asking twice reads the same.
TEST_F(AppInfoTest, RunningProgramWithoutMarkerHasNoVersion)
{
    EXPECT_EQ(GetThisversion(), GetFileversionOf(QCoreApplication::applicationFilePath()));
    EXPECT_EQ(GetThisversion(), GetThisversion());
}

} // namespace
