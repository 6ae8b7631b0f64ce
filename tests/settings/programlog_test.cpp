/*
 * Exercises program logging, timed and plain messages, and the checks that find the Tavodrive and
 * report a faulty environment. The cases run on the SettingsTest fixture, so they start from fresh
 * settings with the hooks installed, and a scripted user records the prompts. A test steers the
 * code by writing to the settings that ProgramSettings() returns, then looks at the log file, the
 * recorded prompts or the flags.
 */
#include "settings/environmentchecks.h"
#include "settings/programlog.h"
#include "settingstest.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace tavo;

namespace {

using ProgramLogTest = tavotest::SettingsTest;

class EnvironmentChecksTest : public tavotest::SettingsTest
{
protected:
    void TearDown() override
    {
        // The variable belongs to the process, not to the fixture: left set, it would steer
        // getTAVODRIVE() in tests that run later.
        qunsetenv("tavodrive");
        SettingsTest::TearDown();
    }
};

} // namespace

TEST_F(ProgramLogTest, LogLinesReachTheUserLogOnlyWhenItExists)
{
    // No log file: logging is off and nothing is created.
    tavo::LogLine("niets");
    EXPECT_TRUE(
        QDir(sandbox.tavodrive() + "/Appdata").entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());

    const QString log = createUserLog();
    tavo::LogLine("regel 100% %d");
    tavo::LogLineExpert("expert uit");
    tavo::TraceLine("spoor");
    // The switch is read at the time of the call, so only the expert line after this assignment is
    // written.
    ProgramSettings().Switches.ExpertMode = true;
    tavo::LogLineExpert("expert aan");
    const QString text = QString::fromUtf8(readDriveFile(log));
    // The file ends without a line break, while the earlier entry is followed by \r\n: the break
    // separates entries and does not close them.
    EXPECT_TRUE(text.endsWith(";expert aan")) << text.toStdString();
    EXPECT_NE(text.indexOf(";regel 100% %d\r\n"), -1) << text.toStdString();
    EXPECT_EQ(text.indexOf("expert uit"), -1);
    EXPECT_EQ(text.indexOf("spoor"), -1);
}

TEST_F(ProgramLogTest, HooksSeeTheRunsExpertMode)
{
    EXPECT_FALSE(tavo::ExpertMode());
    ProgramSettings().Switches.ExpertMode = true;
    EXPECT_TRUE(tavo::ExpertMode());
    // The switch itself is still true here; without the hooks ExpertMode() no longer reaches it
    // and falls back to false.
    ResetHooks();
    EXPECT_FALSE(tavo::ExpertMode());
}

TEST_F(ProgramLogTest, TimedMessageClosesAfter1500MsUnlessExpert)
{
    tavo::ShowTimedMessage("Klaar: 100% %d %s");
    ProgramSettings().Switches.ExpertMode = true;
    tavo::ShowTimedMessage("Blijft staan");
    ASSERT_EQ(ui.Prompts().size(), 2);
    EXPECT_EQ(ui.Prompts()[0].kind, ScriptedUserInteraction::Kind::Timed);
    EXPECT_EQ(ui.Prompts()[0].text, "Klaar: 100% %d %s"); // shown unchanged
    EXPECT_EQ(ui.Prompts()[0].milliseconds, 1500);
    EXPECT_EQ(ui.Prompts()[1].milliseconds, 0); // stays until closed
}

TEST_F(ProgramLogTest, MessageAtTopLeftIsAPlainInformationBox)
{
    ShowMessageAtTopLeft("GetWwwTemplate: File not available:\n\r%s");
    ASSERT_EQ(ui.Prompts().size(), 1);
    EXPECT_EQ(ui.Prompts()[0].kind, ScriptedUserInteraction::Kind::Message);
    EXPECT_EQ(ui.Prompts()[0].text, "GetWwwTemplate: File not available:\n\r%s");
    EXPECT_EQ(ui.Prompts()[0].type, MsgDlgType::mtInformation);
}

TEST_F(EnvironmentChecksTest, TavodriveFromDriveKWhenItHasAppdata)
{
    EXPECT_EQ(getTAVODRIVE(), "k:");
    EXPECT_TRUE(TavoDriveAvailable());
    CheckTavoDriveAppdata(ProgramSettings().Switches);
    EXPECT_EQ(ProgramSettings().Switches.EnvironmentFlags, 0);
}

TEST_F(EnvironmentChecksTest, TavodriveVariableWinsAndMustHaveAppdata)
{
    // A folder with an Appdata folder.
    const QString other = sandbox.root() + "/andere";
    // Lower case here, "Appdata" elsewhere: the check may not depend on the letter case.
    QDir().mkpath(other + "/appdata");
    qputenv("tavodrive", other.toLocal8Bit());
    EXPECT_EQ(getTAVODRIVE(), other);
    CheckTavoDriveAppdata(ProgramSettings().Switches);
    EXPECT_EQ(ProgramSettings().Switches.EnvironmentFlags, 0);

    // A drive without one.
    qputenv("tavodrive", "T:");
    // EXPECT_THROW cannot look at the message, hence the try block; FAIL() leaves the test when
    // nothing is thrown.
    try {
        getTAVODRIVE();
        FAIL() << "no exception";
    } catch (const ETavodriveNotReachable& e) {
        EXPECT_EQ(e.message(), "getTAVODRIVE (T:) niet bereikbaar !");
    }
    EXPECT_THROW(TavoDriveAvailable(), ETavodriveNotReachable);
    // A flag that is already set must survive. The check adds its own bit to it, and turns the
    // exception of a missing drive into that bit instead of passing it on.
    ProgramSettings().Switches.EnvironmentFlags = EnvironmentDatabaseNotConnected;
    EXPECT_NO_THROW(CheckTavoDriveAppdata(ProgramSettings().Switches));
    EXPECT_EQ(ProgramSettings().Switches.EnvironmentFlags,
              EnvironmentTavodriveMissing | EnvironmentDatabaseNotConnected);
}

TEST_F(EnvironmentChecksTest, WithoutAppdataOnKTheTemplateDriveIsNamed)
{
    QDir(sandbox.tavodrive() + "/Appdata").removeRecursively();
    EXPECT_EQ(ConfiguredTavodrive(), "K:");
    EXPECT_THROW(getTAVODRIVE(), ETavodriveNotReachable);
    CheckTavoDriveAppdata(ProgramSettings().Switches);
    EXPECT_EQ(ProgramSettings().Switches.EnvironmentFlags, EnvironmentTavodriveMissing);
    EXPECT_EQ(EnvironmentErrorsText(ProgramSettings().Switches), "Tavodrive(K:) niet gevonden");
}

TEST_F(EnvironmentChecksTest, EnvironmentErrorsTextAndBox)
{
    qputenv("tavodrive", "T:");
    const struct
    {
        quint8 flags;
        QString text;
    } cases[] = {
        {0, ""},
        {1, "Tavodrive(T:) niet gevonden"},
        {2, "Database niet verbonden"},
        {3, "Tavodrive(T:) niet gevondenDatabase niet verbonden"},
    };
    // The values are bits: 1 names the drive, 2 the database. With both set (3) the texts follow
    // each other without a separator.
    for (const auto& c : cases) {
        ProgramSettings().Switches.EnvironmentFlags = c.flags;
        EXPECT_EQ(EnvironmentErrorsText(ProgramSettings().Switches), c.text) << int(c.flags);
    }
    // The answer is queued before the box is asked for. The flags are still 3 from the last turn
    // of the loop, which gives the joined text below.
    ui.AnswerMessage(mrCancel);
    ShowEnvironmentErrors(ProgramSettings().Switches);
    ASSERT_EQ(ui.Prompts().size(), 1);
    EXPECT_EQ(ui.Prompts()[0].text, "Tavodrive(T:) niet gevondenDatabase niet verbonden");
    EXPECT_EQ(ui.Prompts()[0].type, MsgDlgType::mtInformation);
    EXPECT_EQ(ui.Prompts()[0].buttons, MsgDlgButtons(mbCancel));
    EXPECT_TRUE(ui.Problems().isEmpty()) << ui.Problems().join('\n').toStdString();
}
