// The user levels, menu options and status bar texts of the main window,
// without the window: level steps and captions, which option letter switches
// which item, which panel a click hits, the counters and the heartbeat.

#include "mainwindow/statusline.h"
#include "mainwindow/userlevels.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavo;

// The level is compared with the rows in ascending order, and the first row not below it gives the
// caption. Level 3 has no row of its own and so shares the caption of 4, zero and negative levels
// fall into the first row, and everything above 64 ends in the last.
TEST(Userlevels, CaptionIsTheFirstRowTheLevelDoesNotExceed)
{
    const struct
    {
        int level;
        const char* caption;
    } cases[] = {
        {-3, "starter(eenvoudig)"},
        {0, "starter(eenvoudig)"},
        {1, "starter(eenvoudig)"},
        {2, "basic(eenvoudig publiceren)"},
        {3, "gevorderd(publiceren)"},
        {4, "gevorderd(publiceren)"},
        {8, "poweruser (met basis collecties)"},
        {16, "poweruser collecties"},
        {32, "Expert/beta"},
        {64, "beta tester"},
        {65, "developer (all)"},
        {128, "developer (all)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UserlevelCaption(c.level).toStdString(), c.caption) << c.level;
}

// Raising doubles the level and lowering halves it in integer arithmetic. A raise is held between
// 1 and 128, so 0 and -5 both go to 1. Lowering stops at 0 but has no upper limit: 300 becomes
// 150, not 128.
TEST(Userlevels, RaisingAndLoweringStayWithinTheRange)
{
    const struct
    {
        int level;
        int raised;
        int lowered;
    } cases[] = {
        {-5, 1, 0}, {0, 1, 0}, {1, 2, 0}, {4, 8, 2}, {64, 128, 32}, {128, 128, 64}, {300, 128, 150},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UserlevelRaised(c.level), c.raised) << c.level;
        EXPECT_EQ(UserlevelLowered(c.level), c.lowered) << c.level;
    }
    // Level 1 lowered becomes 0 and raised again becomes 1.
    EXPECT_EQ(UserlevelRaised(UserlevelLowered(1)), 1);
    // Every run starts at 8: 4 raised once.
    EXPECT_EQ(UserlevelRaised(kUserlevelStart), 8);
}

// The x pattern shows the level as eight bits, highest first, with a capital for each set bit: 8
// is bit 3 and gives "xxxx  Xxxx", 128 is bit 7 and gives "Xxxx  xxxx". The strings are compared
// exactly, including the two spaces between the groups.
TEST(Userlevels, StatusLineHintAndToolBars)
{
    EXPECT_EQ(UserlevelStatusText(8).toStdString(),
              "Userlevel: (8) poweruser (met basis collecties)) (xxxx  Xxxx)");
    EXPECT_EQ(UserlevelStatusText(0).toStdString(), "Userlevel: (0) starter(eenvoudig)) (xxxx  xxxx)");
    EXPECT_EQ(UserlevelHint(128).toStdString(), "Current Userlevel :128 (Xxxx  xxxx) = developer (all))");
    const struct
    {
        int level;
        bool global;
        bool query;
    } cases[] = {{4, false, false}, {8, true, false}, {15, true, false}, {16, true, true}};
    // Level 15 is the last one without the query toolbar, which appears at 16; the global toolbar
    // is already there at 8.
    for (const auto& c : cases) {
        EXPECT_EQ(UserlevelShowsGlobalToolbar(c.level), c.global) << c.level;
        EXPECT_EQ(UserlevelShowsQueryToolbar(c.level), c.query) << c.level;
    }
}

// An item shows when tag and level have a bit in common: 4 | 8 is 12, which meets level 8 but not
// 16. Tag 0 is the exception and shows at every level tested, even 0, where any other tag has
// nothing to match.
TEST(Userlevels, TagsShareABitWithTheLevel)
{
    const struct
    {
        int tag;
        int level;
        bool shown;
    } cases[] = {
        {0, 0, true}, {0, 128, true}, {4 | 8, 8, true}, {4 | 8, 16, false}, {16, 0, false}, {255, 1, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MenuTagVisible(c.tag, c.level), c.shown) << c.tag << "/" << c.level;
}

// Position i asks whether the i-th capital of the alphabet occurs in the string, not which letter
// stands at i. The result has one state per character, up to the limit, so the length of the
// string matters as well as its letters.
TEST(MenuOptions, CapitalLettersAnywhereSwitchPositionsOn)
{
    const struct
    {
        const char* options;
        QVector<bool> states;
    } cases[] = {
        // A and C occur as capitals; the small b switches nothing on.
        {"AbC", {true, false, true}},
        // Positions 1 and 2 look for A and B, which do not occur.
        {"ZZ", {false, false}},
        // A capital anywhere counts for its position.
        {"xA", {true, false}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MenuOptionStates(QString::fromLatin1(c.options)), c.states) << c.options;
    // Letters beyond U do nothing: 26 options give 21 states.
    EXPECT_EQ(MenuOptionStates(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ")).size(), kMenuOptionCount);
}

// Actions and panes share one numbering: 0 to 14 name actions, 15 to 20 name panes. An index
// outside a function's own range gives an empty name.
TEST(MenuOptions, LettersNameTheStreamActionsAndPanes)
{
    EXPECT_EQ(MenuOptionAction(0).toStdString(), "ActionAdres");
    EXPECT_EQ(MenuOptionAction(2).toStdString(), "ActionIngekomen");
    EXPECT_EQ(MenuOptionAction(14).toStdString(), "ActionProjectRSS");
    EXPECT_TRUE(MenuOptionAction(15).isEmpty());
    EXPECT_EQ(MenuOptionPane(15).toStdString(), "AdvNavBarPanelContacts");
    EXPECT_EQ(MenuOptionPane(20).toStdString(), "AdvNavBarPanelKalender");
    EXPECT_TRUE(MenuOptionPane(14).isEmpty());
    EXPECT_TRUE(MenuOptionPane(21).isEmpty());
    EXPECT_TRUE(MenuOptionPaneVisibility(15));
    EXPECT_TRUE(MenuOptionPaneVisibility(16));
    EXPECT_FALSE(MenuOptionPaneVisibility(17));
}

TEST(StatusBarTexts, PanelUnderAPoint)
{
    // The running sums put the panel edges at 400, 450, 500, 550 and 600. An edge belongs to the
    // panel on its right, and a point past the last edge still counts as the last panel.
    const QList<int> widths = {400, 50, 50, 50, 50};
    const struct
    {
        int x;
        int panel;
    } cases[] = {{0, 0}, {399, 0}, {400, 1}, {549, 3}, {599, 4}, {600, 4}, {5000, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(StatusPanelAt(widths, c.x), c.panel) << c.x;
    EXPECT_EQ(StatusPanelAt({}, 10), -1);
    // With the third argument true the answer is -1, although x = 10 lies inside the first panel.
    EXPECT_EQ(StatusPanelAt(widths, 10, true), -1);
}

TEST(StatusBarTexts, CountersAndHeartbeat)
{
    const TCounterTexts t = CounterTexts(1, 2, 3, 4);
    EXPECT_EQ(t.Van.toStdString(), "Van 1");
    EXPECT_EQ(t.Voor.toStdString(), "Voor 2");
    EXPECT_EQ(t.Uit.toStdString(), "Uit 3");
    EXPECT_EQ(t.In.toStdString(), "In 4");
    EXPECT_EQ(NextPulsCaption("O").toStdString(), "X");
    EXPECT_EQ(NextPulsCaption("X").toStdString(), "O");
    // Any caption other than "O" leads to "O", so an unexpected text falls back into the
    // alternation.
    EXPECT_EQ(NextPulsCaption("*").toStdString(), "O");
}

TEST(StatusBarTexts, DefaultPasswordsAreCopiedOnlyWhenMissing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString source = dir.filePath("menuacces.txt");
    const QString target = dir.filePath("users/menuacces.txt");
    QFile f(source);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("default");
    f.close();
    // The target's directory is made first, so the result depends only on the two files.
    ASSERT_TRUE(QDir().mkpath(dir.filePath("users")));

    EXPECT_TRUE(CopyDefaultPasswordsFile(source, target));
    QFile copied(target);
    ASSERT_TRUE(copied.open(QIODevice::ReadWrite));
    EXPECT_EQ(copied.readAll(), QByteArray("default"));
    // Shrinking the file also moves the position back to 0, so "own" starts at the beginning and
    // not after the seven bytes just read.
    copied.resize(0);
    copied.write("own");
    copied.close();
    // An existing file is kept as it is.
    EXPECT_FALSE(CopyDefaultPasswordsFile(source, target));
    // The content is read back because a false result alone would not show that the file was left
    // untouched.
    QFile kept(target);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("own"));
    // A missing source copies nothing.
    EXPECT_FALSE(CopyDefaultPasswordsFile(dir.filePath("none.txt"), dir.filePath("other.txt")));
}
