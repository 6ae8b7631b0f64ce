/*
 * Compares library functions of the older code with their newer counterparts, or with fixed
 * results where only the older one is called. The tests on LegacyTest use its sandbox drive and
 * the messages collected in ui, the others work on plain values. Placeholders depend on the
 * executable name, which is set before expanding and emptied again at the end of the test. The
 * grid tests fill their grids with StringGridPasteLines and compare them through rowsOf.
 */
#include "legacytest.h"

#include "legacylib/stringgrid.h"
#include "legacylib/veklib.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace tavotest;

namespace {

// The placeholders the two builds know differently; the rest expand alike.
TEST_F(LegacyTest, PlaceholdersSideBySide)
{
    tavo::SetExeFileName(sandbox.root() + "/bin/TavoVersie");
    tavo::ApplicationNameDir = "tavo";
    tavo::ApplicationNameIni = "tavoversie";
    const QString local = tavo::GetEnvVar("LocalAppData");
    // With an empty LocalAppData the expected texts would shrink to "/x" or nothing and no longer
    // show that the variable was filled in.
    ASSERT_FALSE(local.isEmpty());

    struct Case
    {
        QString text, newer, older;
    };
    // A placeholder that one side does not know stays in the text as written. For %AppDatalocal%\x
    // the older side also turns the backslash into a slash, while the newer returns the whole text
    // unchanged.
    const Case cases[] = {
        {"%ApplicationFirstname%", "%ApplicationFirstname%", "TavoVersie"},
        {"%AppDatalocal%\\x", "%AppDatalocal%\\x", local + "/x"},
        {"%AppDataLocalRV%", "%AppDataLocalRV%", local + "/Corvane"},
        {"%LocalAppData%", local, "%LocalAppData%"},
        {"%LocalAppDataRV%", local + "/Corvane", "%LocalAppDataRV%"},
        {"%APPDATA%\\%publisher%\\%ApplicationNameDir%\\%ApplicationNameIni%.ini",
         tavo::GetEnvVar("AppData") + "/Velkaro/tavo/tavoversie.ini",
         tavo::GetEnvVar("AppData") + "/Velkaro/tavo/tavoversie.ini"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tavo::ExpandVariables(c.text), c.newer) << c.text.toStdString();
        EXPECT_EQ(legacy::ExpandVariables(c.text), c.older) << c.text.toStdString();
    }
    // An unknown name keeps its placeholder and is reported, as in the newer build.
    ui.Clear();
    EXPECT_EQ(legacy::ExpandVariables("%LocalAppData%"), "%LocalAppData%");
    EXPECT_EQ(ui.MessageTexts(),
              QStringList{"Variable unknown in EnvironmentVariablesExpand\r\n%LocalAppData%"});
    // Folder and file are both named after the executable, TavoVersie, and not after the
    // ApplicationNameDir and ApplicationNameIni set above.
    EXPECT_EQ(legacy::GetAppUserIniName(), tavo::GetEnvVar("AppData") + "/Velkaro/TavoVersie/TavoVersie.ini");
    tavo::SetExeFileName(QString());
}

TEST_F(LegacyTest, OnePlaceholderAtATime)
{
    tavo::SetExeFileName(sandbox.root() + "/bin/TavoVersie");
    QString text = "%APPLICATIONFIRSTNAME%\\%Publisher%\\%Onbekend%";
    // The name is passed without percent signs and matches in either case; the other placeholders
    // are left for later calls.
    legacy::ExpandVariable("ApplicationFirstname", text);
    EXPECT_EQ(text, "TavoVersie\\%Publisher%\\%Onbekend%");
    // Unlike ExpandVariables, an unknown name is passed over here without a message.
    legacy::ExpandVariable("Onbekend", text);
    EXPECT_EQ(text, "TavoVersie\\%Publisher%\\%Onbekend%");
    EXPECT_TRUE(ui.MessageTexts().isEmpty());
    tavo::SetExeFileName(QString());
}

TEST(LegacySplitLastToken, CutsAtTheLastSeparatorOutsideATrailingQuote)
{
    struct Case
    {
        QString text, token, rest;
    };
    // A quoted last token stays whole, quotes included, so a,"b,c" is cut before the quote. A
    // separator at the end gives an empty token, and without a separator the whole text is the
    // token and the rest is empty. Leading blanks are dropped.
    const Case cases[] = {
        {"a,b,c", "c", "a,b"},      {"  a,b", "b", "a"}, {"abc", "abc", ""}, {"a,\"b,c\"", "\"b,c\"", "a"},
        {"\"a,b\"", "\"a,b\"", ""}, {"a,b,", "", "a,b"}, {"", "", ""},
    };
    for (const Case& c : cases) {
        QString text = c.text;
        EXPECT_EQ(legacy::SplitLastToken(text, u','), c.token) << c.text.toStdString();
        EXPECT_EQ(text, c.rest) << c.text.toStdString();
    }
}

TEST(LegacyShellTexts, DutchAndGermanWhereTheNewerIsEnglish)
{
    // A nullptr in the second place means that the newer text is not compared with a literal for
    // that code.
    const std::tuple<int, const char*, const char*> cases[] = {
        {2, "2 The specified file was not found", "2 Opgegeven file nietgevonden"},
        {3, "3 The specified path was not found", "3 Pad niet gevonden"},
        {10, "10 Wrong Windows version", "10 Falsche Windows-Version."},
        {31, nullptr,
         "31 SE_ERR_NOASSOC There is no application associated with the given file name extension. "
         "This error will also be returned if you attempt to print a file that is not printable."},
        {99, nullptr, "Er is een onbekende fout opgetreden (99)"},
    };
    for (const auto& [code, newer, older] : cases) {
        if (newer) {
            EXPECT_EQ(tavo::ShellExecuteErrorText(code), QString::fromUtf8(newer));
        }
        EXPECT_EQ(legacy::ShellExecuteErrorText(code), QString::fromUtf8(older)) << code;
    }
    EXPECT_NE(tavo::ShellExecuteErrorText(99), legacy::ShellExecuteErrorText(99));
}

TEST_F(LegacyTest, MissingFolderIsReportedWhereTheNewerIsSilent)
{
    QStringList files;
    // The newer call goes first, because the older one adds a message and the list could then no
    // longer show that the newer is silent.
    tavo::ListFilesRecursive("K:\\Geen", "*.pdf", files, true);
    EXPECT_TRUE(ui.MessageTexts().isEmpty());
    legacy::ListFilesRecursive("K:\\Geen", "*.pdf", files, true);
    EXPECT_EQ(ui.MessageTexts(), QStringList{"Niets te vinden (*.pdf) in directory K:\\Geen"});
    EXPECT_TRUE(files.isEmpty());

    writeDriveFile("Tek/a.pdf", "x");
    writeDriveFile("Tek/sub/b.pdf", "x");
    writeDriveFile("Tek/sub/c.txt", "x");
    // Counts a.pdf and sub/b.pdf; c.txt does not fit the mask.
    EXPECT_EQ(legacy::CountFilesRecursive("K:\\Tek", "*.pdf"), 2);
}

TEST(LegacyTimes, ElapsedTimeUsesAColonBeforeTheMilliseconds)
{
    // Sets the start that ElapsedTimeStr measures from. The pattern fixes hours and minutes at 00,
    // so it holds only when less than a minute lies between the two calls.
    legacy::StartTimeReset();
    const QString text = legacy::ElapsedTimeStr();
    EXPECT_TRUE(QRegularExpression("^00:00:\\d\\d:\\d\\d\\d$").match(text).hasMatch()) << text.toStdString();
}

TEST(LegacyRects, OffsetAndScale)
{
    QRect r(QPoint(10, 20), QPoint(30, 41));
    legacy::OffsetRectByPoint(r, QPoint(5, -5));
    EXPECT_EQ(r, QRect(QPoint(15, 15), QPoint(35, 36)));
    // Both corners are multiplied as seen from the origin, so the rectangle moves as well as
    // grows: 15 becomes 22.5 and is cut to 22, 35 becomes 52 and 36 becomes 54.
    legacy::ScaleRectBy(r, 1.5);
    EXPECT_EQ(r, QRect(QPoint(22, 22), QPoint(52, 54)));
    QRect n(QPoint(-3, -3), QPoint(3, 3));
    legacy::ScaleRectBy(n, 0.5);
    EXPECT_EQ(n, QRect(QPoint(-1, -1), QPoint(1, 1))); // truncated toward zero
}

// ---- string grids ----

QStringList rowsOf(const tavo::StringGridData& g)
{
    // One text per row with | between the cells, so empty cells and the number of columns show
    // too: "g||" is a row of three columns with only the first filled.
    QStringList rows;
    for (int r = 0; r < g.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < g.colCount(); ++c)
            cells << g.cell(c, r);
        rows << cells.join('|');
    }
    return rows;
}

TEST(LegacyStringGrid, PasteLinesAddsRowsAndColumns)
{
    tavo::StringGridData grid(2, 1, 0, 0);
    // Pasting starts at column 0, row 1, so row 0 stays empty and the grid grows from 2 by 1 to 3
    // columns and 4 rows. The tab inside the quotes does not split the cell.
    legacy::StringGridPasteLines(grid, 0, 1, {"a\tb", "c\t\"d\te\"\tf", "g"});
    EXPECT_EQ(rowsOf(grid), (QStringList{"||", "a|b|", "c|\"d\te\"|f", "g||"}));
}

TEST(LegacyStringGrid, ShiftBlockMovesTheSelectedRowsOneColumn)
{
    tavo::StringGridData grid(4, 3, 0, 0);
    legacy::StringGridPasteLines(grid, 0, 0, {"a\tb\tc\td", "e\tf\tg\th", "i\tj\tk\tl"});
    // The first two numbers are the columns of the block and the fourth is the shift. Moving
    // columns 1 to 3 right needs a fifth column, which row 2 gets as well though its cells stay
    // put.
    legacy::StringGridShiftBlock(grid, 1, 3, 0, 1, 1, 0);
    EXPECT_EQ(rowsOf(grid), (QStringList{"a||b|c|d", "e||f|g|h", "i|j|k|l|"}));
    // Shifting columns 2 to 4 back by -1 fills the gap again, but the added column stays, now
    // empty.
    legacy::StringGridShiftBlock(grid, 2, 4, 0, -1, 1, 0);
    EXPECT_EQ(rowsOf(grid), (QStringList{"a|b|c|d|", "e|f|g|h|", "i|j|k|l|"}));
}

TEST(LegacyStringGrid, ClearingAndHeights)
{
    tavo::StringGridData grid(2, 3, 0, 1);
    legacy::StringGridPasteLines(grid, 0, 0, {"t1\tt2", "a\tb", "c\td"});
    // Row 0 keeps t2 here, in a grid built with 1 as its last argument; StringGridClearAll empties
    // that row too.
    legacy::StringGridClearColumn(grid, 1);
    EXPECT_EQ(rowsOf(grid), (QStringList{"t1|t2", "a|", "c|"}));
    legacy::StringGridClearAll(grid);
    EXPECT_EQ(rowsOf(grid), (QStringList{"|", "|", "|"}));
    const auto height = [](int row) { return 10 + row; };
    // Both end rows count; with the first row after the last the sum is 0.
    EXPECT_EQ(legacy::StringGridRowsHeight(height, 1, 3), 11 + 12 + 13);
    EXPECT_EQ(legacy::StringGridRowsHeight(height, 3, 1), 0);

    // The older argument order of the column swap: last row, then first row.
    legacy::StringGridPasteLines(grid, 0, 0, {"t1\tt2", "a\tb", "c\td"});
    // Only rows 1 and 2 are swapped, so a|b becomes b|a while t1|t2 in row 0 stays.
    legacy::StringGridSwapColumns(grid, 0, 1, 2, 1);
    EXPECT_EQ(rowsOf(grid), (QStringList{"t1|t2", "b|a", "d|c"}));
}

} // namespace
