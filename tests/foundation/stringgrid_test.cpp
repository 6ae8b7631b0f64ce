/*
 * Covers the grid's cell data: editing rows and columns, computing column widths, and storing
 * cells as text in an ini section, in one key per cell or in a CSV file. List views are kept in
 * the form with one key per cell. gridOf() and cellsOf() turn nested lists into a grid and back,
 * so that a test can compare all cells at once. The storing tests read back what they wrote and
 * several also look at the raw keys or bytes, because a round trip alone would not notice a format
 * that changed on both sides. Loads that fail have to leave the grid as it was.
 */
#include "foundation/stringgrid.h"

#include "platform/codepage.h"
#include "platform/inifile.h"
#include "support/sandbox.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace tavo;

namespace {

// A grid filled from rows of texts (all rows as long as the first).
StringGridData gridOf(const QList<QStringList>& rows, int fixedCols = 1, int fixedRows = 1)
{
    // The list may not be empty, as the column count comes from its first row. Lists are addressed
    // by row and then column, while setCell and cell take the column first.
    StringGridData grid(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()), fixedCols,
                        fixedRows);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            grid.setCell(c, r, rows[r][c]);
    return grid;
}

// Fixed rows and columns are included, so titles take part in each comparison.
QList<QStringList> cellsOf(const StringGridData& grid)
{
    QList<QStringList> rows;
    for (int r = 0; r < grid.rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < grid.colCount(); ++c)
            row << grid.cell(c, r);
        rows << row;
    }
    return rows;
}

// Returns the bytes as they are on disk, for checks on encoding and line ends. A file that can't
// be opened is reported and gives an empty array.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

// ---- keys and editing ----

TEST(StringGridCellKey, PadsToThreeDigitsAndGrowsBeyond)
{
    // The column comes before the row, each padded to three digits: column 2, row 15 gives 002015.
    // Larger numbers are not cut off, so column 1000, row 0 gives 1000000.
    struct Case
    {
        const char* section;
        int col, row;
        const char* key;
    } cases[] = {
        {"Lijst", 2, 15, "Lijst002015"}, {"Lijst", 1000, 0, "Lijst1000000"},
        {"Lijst", 0, 0, "Lijst000000"},  {"Tabel", 12, 1234, "Tabel0121234"},
        {"", 999, 999, "999999"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CellKey(c.section, c.col, c.row), QString::fromLatin1(c.key));
}

TEST(StringGridEditing, InsertAndDeleteRowsShiftCells)
{
    StringGridData grid = gridOf({{"t0", "t1"}, {"a0", "a1"}, {"b0", "b1"}});
    // The new row takes index 1 itself, and the row that was there moves to 2, which is why the
    // next step deletes index 2 to remove the "a" row.
    StringGridInsertRow(grid, 1);
    EXPECT_EQ(cellsOf(grid), (QList<QStringList>{{"t0", "t1"}, {"", ""}, {"a0", "a1"}, {"b0", "b1"}}));

    StringGridDeleteRow(grid, 2);
    EXPECT_EQ(cellsOf(grid), (QList<QStringList>{{"t0", "t1"}, {"", ""}, {"b0", "b1"}}));

    // Growing again brings no old cells back.
    StringGridDeleteRow(grid, 0);
    grid.setRowCount(3);
    EXPECT_EQ(cellsOf(grid), (QList<QStringList>{{"", ""}, {"b0", "b1"}, {"", ""}}));
}

TEST(StringGridEditing, InsertAddDeleteAndSwapColumns)
{
    StringGridData grid = gridOf({{"A", "B", "C"}, {"1", "2", "3"}, {"4", "5", "6"}});
    StringGridInsertColumn(grid, 1);
    EXPECT_EQ(cellsOf(grid),
              (QList<QStringList>{{"A", "", "B", "C"}, {"1", "", "2", "3"}, {"4", "", "5", "6"}}));
    StringGridAddColumn(grid);
    EXPECT_EQ(grid.colCount(), 5);
    EXPECT_EQ(grid.cell(4, 2), QString());

    // Deleting with the current cell in the last column moves it left first.
    grid.setCol(4);
    StringGridDeleteColumn(grid, 1);
    // The current column was 4, the last of five. With four columns left that index no longer
    // exists, so it has to become 3.
    EXPECT_EQ(grid.col(), 3);
    EXPECT_EQ(cellsOf(grid),
              (QList<QStringList>{{"A", "B", "C", ""}, {"1", "2", "3", ""}, {"4", "5", "6", ""}}));

    // Swapping only rows 1..2 leaves the titles in place.
    StringGridSwapColumns(grid, 0, 2, 1, 2);
    EXPECT_EQ(cellsOf(grid),
              (QList<QStringList>{{"A", "B", "C", ""}, {"3", "2", "1", ""}, {"6", "5", "4", ""}}));
    // This swap takes the title row along. The numbers return to their first order, but now under
    // the titles C, B, A.
    StringGridSwapColumnsAll(grid, 0, 2);
    EXPECT_EQ(cellsOf(grid),
              (QList<QStringList>{{"C", "B", "A", ""}, {"1", "2", "3", ""}, {"4", "5", "6", ""}}));
    EXPECT_EQ(grid.colCount(), 4); // the swap leaves no helper column behind
}

TEST(StringGridEditing, TransposeExchangesRowsAndColumns)
{
    StringGridData grid = gridOf({{"a", "b", "c"}, {"d", "e", "f"}});
    // The cell at column c, row r moves to column r, row c, so the counts change places too: 3 by
    // 2 becomes 2 by 3.
    StringGridTranspose(grid);
    EXPECT_EQ(grid.colCount(), 2);
    EXPECT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(cellsOf(grid), (QList<QStringList>{{"a", "d"}, {"b", "e"}, {"c", "f"}}));
}

TEST(StringGridEditing, FindInColumnMatchesWholeCellsInRange)
{
    const StringGridData grid = gridOf({{"nr"}, {"1020"}, {"102"}, {"102"}, {"x"}}, 0, 1);
    // The arguments are the column, the first and last row and the text. Row 1 holds "1020" and is
    // passed over, and the first whole match is in row 2. Starting at row 3 finds the second one,
    // so a caller can go on searching from the row after a match.
    EXPECT_EQ(StringGridFindInColumn(grid, 0, 1, 4, "102"), 2);
    EXPECT_EQ(StringGridFindInColumn(grid, 0, 3, 4, "102"), 3);
    EXPECT_EQ(StringGridFindInColumn(grid, 0, 1, 4, "10"), -1);  // no partial match
    EXPECT_EQ(StringGridFindInColumn(grid, 0, 4, 1, "102"), -1); // from beyond to
    EXPECT_EQ(StringGridFindInColumn(grid, 0, 0, 100, ""), -1);  // rows past the end do not count
    // A column outside the grid is answered with -1, just like a text that is not found.
    EXPECT_EQ(StringGridFindInColumn(grid, 5, 0, 4, "102"), -1);
}

TEST(StringGridEditing, FixedCountsMustStayBelowTheCounts)
{
    StringGridData grid(3, 3, 1, 1);
    EXPECT_THROW(grid.setFixedCols(3), StringGridError);
    EXPECT_THROW(grid.setFixedRows(-1), StringGridError);
    // The refused calls must leave the old value in place.
    EXPECT_EQ(grid.fixedCols(), 1);
    // Shrinking a count lowers the fixed count with it.
    grid.setFixedCols(2);
    grid.setColCount(2);
    // Two fixed columns no longer fit in two columns, as the fixed count has to stay below the
    // count, so it drops to 1.
    EXPECT_EQ(grid.fixedCols(), 1);
}

TEST(StringGridRowFromText, FillsFromTheLeftAndKeepsTheLastColumn)
{
    StringGridData grid = gridOf({{"p", "q", "r", "s"}});
    StringGridRowFromText(grid, 0, "a;b");
    // Columns without a value are emptied, except the last, which keeps its "s". It is overwritten
    // only when the text has enough values to reach it, as the six values below do.
    EXPECT_EQ(cellsOf(grid).front(), (QStringList{"a", "b", "", "s"}));

    // Cut as CutField does: leading blanks go, quotes stay on the field.
    StringGridRowFromText(grid, 0, "  x;\"1;2\";y");
    EXPECT_EQ(cellsOf(grid).front(), (QStringList{"x", "\"1;2\"", "y", "s"}));

    // More values than columns: the grid grows and keeps every value.
    StringGridRowFromText(grid, 0, "1;2;3;4;5;6");
    EXPECT_EQ(grid.colCount(), 6);
    EXPECT_EQ(cellsOf(grid).front(), (QStringList{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(StringGridRowText(grid, 0, " | "), QStringLiteral("1 | 2 | 3 | 4 | 5 | 6"));
}

// ---- sizing ----

// Every character 7 pixels wide, as a fixed font would measure.
int sevenPerChar(const QString& text)
{
    // Stands in for a font, so that the expected widths can be worked out by hand.
    return 7 * static_cast<int>(text.size());
}

TEST(StringGridSizing, AutoSizeSkipsTheLastRowAndTrimsCells)
{
    StringGridData grid = gridOf({{"Titel"}, {"  abc  "}, {"a much wider totals line"}}, 0, 1);
    StringGridAutoSizeColumns(
        grid, [](const QString& t) { return 10 * static_cast<int>(t.size()); }, sevenPerChar);
    // The first function measures the title and the second the other cells: "Titel" gives 5 * 10 =
    // 50, the trimmed "abc" 3 * 7 = 21. The larger one counts, plus 10.
    EXPECT_EQ(grid.colWidth(0), 50 + 10); // the title is wider than "abc"; the last row is not measured

    grid.setCell(0, 1, "abcdefghij");
    StringGridAutoSizeColumn(grid, 0, sevenPerChar, sevenPerChar);
    // Now the cell wins: 10 * 7 = 70 against 5 * 7 = 35 for the title.
    EXPECT_EQ(grid.colWidth(0), 70 + 10);
}

TEST(StringGridSizing, FitColumnsGivesTheRestToTheLastColumn)
{
    StringGridData grid = gridOf({{"ab", "", "abcd"}, {"abcdef", "", "a"}}, 0, 1);
    grid.setClientWidth(500);
    StringGridFitColumns(grid, sevenPerChar);
    // "abcdef" gives 6 * 7 = 42. It stands in the last row, so unlike the automatic sizing above,
    // fitting does measure that row.
    EXPECT_EQ(grid.colWidth(0), 42 + 1 + 10);
    EXPECT_EQ(grid.colWidth(1), 10 + 1 + 10); // at least 10
    // The first two columns take 53 and 21 pixels, which leaves 426 of the 500 for the last.
    EXPECT_EQ(grid.colWidth(0) + grid.colWidth(1) + grid.colWidth(2), 500);

    grid.setClientWidth(10);
    StringGridFitColumns(grid, sevenPerChar);
    // With no room left, the last column falls back on its own widest text, 4 * 7 = 28, instead of
    // getting a negative rest.
    EXPECT_EQ(grid.colWidth(2), 28 + 1 + 10);
}

// ---- row-line format ----

TEST(StringGridRowLine, QuotesOnlyCellsThatNeedIt)
{
    // A cell is quoted when it holds a semicolon, begins with a quote, or begins or ends with a
    // blank, since reading would otherwise split or trim it. Quotes are doubled only inside a
    // quoted cell: x";y becomes "x"";y", while say "hi" is written as it is.
    struct Case
    {
        QString cell;
        QString written;
    } cases[] = {
        {"plain", "plain"},           {"", ""},
        {"a;b", "\"a;b\""},           {"\"quoted\"", "\"\"\"quoted\"\"\""},
        {"say \"hi\"", "say \"hi\""}, // a quote inside needs nothing
        {"x\";y", "\"x\"\";y\""},     {" lead", "\" lead\""},
        {"trail ", "\"trail \""},     {QStringLiteral("één"), QStringLiteral("één")},
    };
    for (const Case& c : cases) {
        StringGridData grid(2, 1, 0, 0);
        grid.setCell(0, 0, c.cell);
        // A second cell shows that the first one ends where it should; alone, a quote that
        // swallowed the separator could go unnoticed.
        grid.setCell(1, 0, "z");
        const QString line = StringGridRowLine(grid, 0);
        EXPECT_EQ(line, c.written + ";z") << c.cell.toStdString();
        EXPECT_EQ(StringGridRowLineCells(line), (QStringList{c.cell, "z"})) << c.cell.toStdString();
    }
}

TEST(StringGridRowLine, PlainLinesOfOlderFilesReadAsBefore)
{
    // A separator at the end adds no cell, so "a;;c;" gives three, and an empty line gives none. A
    // field with a quote that is not closed, or not at the end of the field, keeps its quotes as
    // ordinary text.
    struct Case
    {
        QString line;
        QStringList cells;
    } cases[] = {
        {"a;b;c", {"a", "b", "c"}},
        {"  a; b;c", {"a", "b", "c"}}, // leading blanks were always dropped
        {"a;;c;", {"a", "", "c"}},
        {"say \"hi\";x", {"say \"hi\"", "x"}},
        {"\"open;rest", {"\"open;rest"}}, // an unclosed quote takes the rest
        {"\"a\"b;c", {"\"a\"b", "c"}},    // does not end with a quote: kept as written
        {"\";x", {"\";x"}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringGridRowLineCells(c.line), c.cells) << c.line.toStdString();
}

class StringGridIniTest : public tavotest::SandboxTest
{
protected:
    // The same file under two names: iniName for the functions under test, iniPath() for reading
    // the bytes directly.
    QString iniName = QStringLiteral("K:\\Appdata\\grids.ini");
    QString iniPath() const { return sandbox.tavodrive() + "/Appdata/grids.ini"; }
};

TEST_F(StringGridIniTest, RowLineRoundTripKeepsEveryCell)
{
    // Holds what the row format can stumble over: separators, a lone quote, leading blanks,
    // letters outside code page 1252 and a row with nothing in it.
    const StringGridData grid = gridOf({{"", "Kolom;1", QStringLiteral("Tĳdstip"), "\"Q\""},
                                        {"1020", "", QStringLiteral("Café Ærø €5"), ""},
                                        {"  ingesprongen", "a;b;c", "\"", QStringLiteral("Łódź 中文")},
                                        {"", "", "", ""}},
                                       1, 1);
    StringGridSaveToIni(grid, iniName, "Kruistabel");

    // Starts with other counts than the saved grid, so that the 4 by 4 and the fixed counts can
    // only come from the file.
    StringGridData loaded(2, 2, 0, 0);
    StringGridLoadFromIni(loaded, iniName, "Kruistabel");
    EXPECT_EQ(loaded.colCount(), 4);
    EXPECT_EQ(loaded.rowCount(), 4);
    EXPECT_EQ(loaded.fixedCols(), 1);
    EXPECT_EQ(loaded.fixedRows(), 1);
    EXPECT_EQ(cellsOf(loaded), cellsOf(grid));

    // The stored form: the keys of the format, one line per row.
    const QString text = DecodeWindows1252(readFile(iniPath())).remove(QChar(0xFEFF));
    EXPECT_TRUE(text.contains("Colcount=4")) << text.toStdString();
    EXPECT_TRUE(text.contains("Fixedrows=1"));
    EXPECT_TRUE(text.contains("FixedCols=1"));
    // Four empty cells give three separators. The row may be followed by another line or end the
    // file, hence the two forms.
    EXPECT_TRUE(text.contains("\r\n3=;;;\r\n") || text.endsWith("\r\n3=;;;"));
}

TEST_F(StringGridIniTest, SaveReplacesOnlyItsOwnSection)
{
    sandbox.writeFile("Tavodrive/Appdata/grids.ini",
                      "; notities\r\n[Ander]\r\nx=1\r\n[Lijst]\r\nRowcount=9\r\n7=oud\r\n");
    StringGridSaveToIni(gridOf({{"a", "b"}, {"c", "d"}}), iniName, "Lijst");
    TMemIniFile ini(iniName);
    EXPECT_EQ(ini.ReadString("Ander", "x", ""), "1");
    // The old row 7 has to go, so the section is emptied before it is written. Writing with one
    // key per cell, further on, does not do that.
    EXPECT_FALSE(ini.ValueExists("Lijst", "7"));
    EXPECT_EQ(ini.ReadString("Lijst", "1", ""), "c;d");
    EXPECT_TRUE(readFile(iniPath()).startsWith("; notities"));
}

TEST_F(StringGridIniTest, LoadingAMissingSectionKeepsCountsAndEmptiesEveryCell)
{
    StringGridData grid = gridOf({{"a", "b", "c"}, {"d", "e", "f"}}, 1, 1);
    StringGridLoadFromIni(grid, iniName, "Bestaatniet");
    EXPECT_EQ(grid.colCount(), 3);
    EXPECT_EQ(grid.rowCount(), 2);
    // The cells are emptied even though nothing was found, so a failed lookup can't pass off the
    // previous contents as loaded ones.
    EXPECT_EQ(cellsOf(grid), (QList<QStringList>{{"", "", ""}, {"", "", ""}}));
}

TEST_F(StringGridIniTest, LoadingHandWrittenPlainRows)
{
    sandbox.writeFile("Tavodrive/Appdata/grids.ini",
                      "[Lijst]\r\nColcount=3\r\nRowcount=3\r\nFixedCols=0\r\nFixedrows=1\r\n"
                      "0=Nr;Naam;Plaats\r\n1=1020; Bakker;\"Den Haag\"\r\n");
    StringGridData grid;
    StringGridLoadFromIni(grid, iniName, "lijst"); // names ignore case
    // The blank before "Bakker" and the quotes round "Den Haag" are dropped. Rowcount is 3 but
    // there is no key 2, so the last row is empty.
    EXPECT_EQ(cellsOf(grid),
              (QList<QStringList>{{"Nr", "Naam", "Plaats"}, {"1020", "Bakker", "Den Haag"}, {"", "", ""}}));
    EXPECT_EQ(grid.fixedCols(), 0);
}

TEST_F(StringGridIniTest, CountsThatDoNotFitLeaveTheGridUnchanged)
{
    sandbox.writeFile("Tavodrive/Appdata/grids.ini", "[Lijst]\r\nColcount=3\r\nFixedCols=3\r\n0=x;y;z\r\n");
    StringGridData grid = gridOf({{"a", "b"}, {"c", "d"}});
    const StringGridData before = grid;
    // Written as try and catch because the text of the error is checked too; it has to name the
    // fixed columns.
    try {
        StringGridLoadFromIni(grid, iniName, "Lijst");
        FAIL() << "no error for FixedCols=3 with Colcount=3";
    } catch (const StringGridError& e) {
        EXPECT_TRUE(e.message().contains("vaste kolommen")) << e.what();
    }
    EXPECT_EQ(grid, before);
}

TEST_F(StringGridIniTest, DamagedCountsAreRefusedInsteadOfFillingMemory)
{
    // 50000 by 90000 is 4.5 billion cells, more than a 32-bit number can hold, so a limit on the
    // product needs a wider type. The counts appear in both spellings that the two ini formats
    // use.
    sandbox.writeFile("Tavodrive/Appdata/grids.ini", "[Lijst]\r\nColcount=50000\r\nRowcount=90000\r\n"
                                                     "colcount=50000\r\nrowcount=90000\r\n");
    StringGridData grid = gridOf({{"a", "b"}, {"c", "d"}});
    const StringGridData before = grid;
    EXPECT_THROW(StringGridLoadFromIni(grid, iniName, "Lijst"), StringGridError);
    TMemIniFile ini(iniName);
    EXPECT_THROW(StringGridReadIniCells(ini, "Lijst", grid), StringGridError);
    EXPECT_EQ(grid, before);
    ListViewData view;
    QString description;
    // The list view loader has to refuse the same counts and may not have added items before it
    // does.
    EXPECT_THROW(ListViewLoadFromIni(iniName, "Lijst", description, view), StringGridError);
    EXPECT_TRUE(view.items.isEmpty());
}

TEST_F(StringGridIniTest, SavingIntoAMissingFolderIsReported)
{
    EXPECT_THROW(StringGridSaveToIni(StringGridData(), "K:\\Bestaatniet\\map\\grids.ini", "Lijst"),
                 StringGridError);
}

// ---- cell-key format ----

TEST_F(StringGridIniTest, CellKeysOfAnEmptySectionGiveTenByTenCrosses)
{
    TMemIniFile ini(iniName);
    StringGridData grid(2, 2, 0, 0);
    StringGridReadIniCells(ini, "Leeg", grid);
    // Without counts in the section the grid becomes 10 by 10 with one fixed row and column,
    // whatever size it had, and a cell without a key reads as "X".
    EXPECT_EQ(grid.colCount(), 10);
    EXPECT_EQ(grid.rowCount(), 10);
    EXPECT_EQ(grid.fixedCols(), 1);
    EXPECT_EQ(grid.fixedRows(), 1);
    for (const QStringList& row : cellsOf(grid))
        EXPECT_EQ(row, QStringList(10, "X"));
}

TEST_F(StringGridIniTest, CellKeysRoundTripThroughBothIniForms)
{
    const StringGridData grid = gridOf({{"", "Jan", "Feb"},
                                        {"Uren", "", "12,5"},
                                        {QStringLiteral("Één;twee"), "\"x\"", QStringLiteral("ŝ")}},
                                       1, 1);
    {
        TIniFile direct(iniName); // every write goes to disk at once
        StringGridWriteIniCells(direct, "Lijst", grid);
    }
    // Opened after the block above has ended, so the reader sees the file as the first object left
    // it.
    TMemIniFile ini(iniName);
    // The key names the column first: Lijst001000 is column 1 in the title row, Lijst002002 the
    // last cell.
    EXPECT_EQ(ini.ReadString("Lijst", "Lijst001000", "?"), "Jan");
    EXPECT_EQ(ini.ReadString("Lijst", "Lijst002002", "?"), QStringLiteral("ŝ"));
    EXPECT_EQ(ini.ReadString("Lijst", "colcount", "?"), "3");
    StringGridData loaded;
    StringGridReadIniCells(ini, "Lijst", loaded);
    // The empty cells have to come back empty and not as "X", so they must be stored as keys
    // without a value.
    EXPECT_EQ(cellsOf(loaded), cellsOf(grid));
    EXPECT_EQ(loaded.fixedRows(), 1);

    // The section is not erased first: a key of a larger earlier grid stays.
    ini.WriteString("Lijst", "Lijst009009", "oud");
    StringGridWriteIniCells(ini, "Lijst", grid);
    EXPECT_EQ(ini.ReadString("Lijst", "Lijst009009", ""), "oud");
}

// ---- list views ----

TEST_F(StringGridIniTest, ListViewRoundTripAddsItemsWithTheirSubItems)
{
    const ListViewData view{
        {"Bestand", "Map", "Datum"},
        {{"a.pdf", "K:\\Projecten", "2024-03-05"}, {QStringLiteral("ß.dwg"), "", "gisteren"}}};
    ListViewSaveToIni(iniName, "Upload", "Publicatie maart", view);
    TMemIniFile ini(iniName);
    // The view is stored as a grid with the column titles in row 0 and the items from row 1 on.
    // Upload001001 is therefore the second field of the first item, and two items give a rowcount
    // of 3.
    EXPECT_EQ(ini.ReadString("Upload", "Upload002000", ""), "Datum");
    EXPECT_EQ(ini.ReadString("Upload", "Upload001001", ""), "K:\\Projecten");
    EXPECT_EQ(ini.ReadInteger("Upload", "rowcount", 0), 3);
    EXPECT_EQ(ini.ReadInteger("Upload", "fixedcols", -1), 0);

    // Filled beforehand to show that loading adds to the items and takes no column titles from the
    // file.
    ListViewData loaded{{"Eigen kolom"}, {{"bestaand"}}};
    QString description;
    ListViewLoadFromIni(iniName, "Upload", description, loaded);
    EXPECT_EQ(description, "Publicatie maart");
    EXPECT_EQ(loaded.columns, QStringList{"Eigen kolom"}); // the columns stay
    ASSERT_EQ(loaded.items.size(), 3);
    EXPECT_EQ(loaded.items[0], QStringList{"bestaand"});
    EXPECT_EQ(loaded.items[1], view.items[0]);
    EXPECT_EQ(loaded.items[2], view.items[1]);
}

TEST_F(StringGridIniTest, ListViewItemsWithFewSubItemsAreSavedWhole)
{
    ListViewSaveToIni(iniName, "L", "", ListViewData{{"a", "b", "c"}, {{"alleen"}}});
    ListViewData loaded;
    QString description = "iets";
    ListViewLoadFromIni(iniName, "L", description, loaded);
    EXPECT_EQ(description, "");
    ASSERT_EQ(loaded.items.size(), 1);
    // The item had one value for three columns. The missing ones are written as empty cells, as
    // keys left out would read back as "X".
    EXPECT_EQ(loaded.items[0], (QStringList{"alleen", "", ""}));

    // A section without counts reads nine items of ten crosses.
    ListViewData crosses;
    ListViewLoadFromIni(iniName, "Bestaatniet", description, crosses);
    // The default of ten rows includes the row of titles, which leaves nine items.
    ASSERT_EQ(crosses.items.size(), 9);
    EXPECT_EQ(crosses.items[8], QStringList(10, "X"));
}

// ---- comma text ----

TEST(StringGridCommaText, WritesAndReadsTheConvention)
{
    // A blank, a comma or a quote makes a value quoted, with its own quotes doubled. Empty values
    // are written as nothing between the commas, except a single empty one: it becomes a pair of
    // quotes, because an empty text could not be told from an empty list.
    struct Case
    {
        QStringList values;
        QString text;
    } cases[] = {
        {{"a", "b"}, "a,b"},
        {{"a b", "c"}, "\"a b\",c"},
        {{"x,y", "say \"hi\""}, "\"x,y\",\"say \"\"hi\"\"\""},
        {{"", "b", ""}, ",b,"},
        {{""}, "\"\""},
        {{QStringLiteral("één"), "1020"}, QStringLiteral("één,1020")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CommaTextFromList(c.values), c.text) << c.text.toStdString();
        EXPECT_EQ(CommaTextToList(c.text), c.values) << c.text.toStdString();
    }
    // Outside quotes a blank separates values too.
    EXPECT_EQ(CommaTextToList("  a b ,c"), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(CommaTextToList("\"open"), QStringList{"open"});
}

TEST_F(StringGridIniTest, CsvRoundTripInCodePageAndUtf8)
{
    const QString ansi = QStringLiteral("K:\\Appdata\\ansi.csv");
    const StringGridData plain =
        gridOf({{"Nr", "Naam"}, {"1", QStringLiteral("Café, \"De Zon\"")}, {"", " "}});
    EXPECT_TRUE(StringGridSaveToCsv(plain, ansi));
    // The é is the single byte E9, so the file is in code page 1252. Quotes surround the cell with
    // a comma and the one that is just a blank.
    EXPECT_EQ(readFile(sandbox.tavodrive() + "/Appdata/ansi.csv"),
              QByteArray("Nr,Naam\r\n1,\"Caf\xE9, \"\"De Zon\"\"\"\r\n,\" \"\r\n"));
    StringGridData loaded;
    StringGridLoadFromCsv(loaded, ansi);
    EXPECT_EQ(cellsOf(loaded), cellsOf(plain));

    const QString wide = QStringLiteral("K:\\Appdata\\wide.csv");
    const StringGridData other = gridOf({{QStringLiteral("Łódź"), "x"}, {"a;b", QStringLiteral("中文")}});
    StringGridSaveToCsv(other, wide);
    // Ł and the Chinese characters don't fit in code page 1252, so the file switches to UTF-8, and
    // the mark at its start tells the loader so.
    EXPECT_TRUE(readFile(sandbox.tavodrive() + "/Appdata/wide.csv").startsWith(Utf8Bom()));
    StringGridLoadFromCsv(loaded, wide);
    // loaded still had three rows from the first file; the second load has to bring it back to
    // two.
    EXPECT_EQ(cellsOf(loaded), cellsOf(other));
}

TEST_F(StringGridIniTest, CsvLinesLongerThanTheFirstAreKept)
{
    sandbox.writeFile("Tavodrive/Appdata/rows.csv", "a,b\nc,d,e\n");
    StringGridData grid;
    StringGridLoadFromCsv(grid, "K:\\Appdata\\rows.csv");
    // The widest line sets the column count and shorter ones are filled up with empty cells. The
    // file has bare "\n" line ends, which are accepted too.
    EXPECT_EQ(cellsOf(grid), (QList<QStringList>{{"a", "b", ""}, {"c", "d", "e"}}));
}

TEST_F(StringGridIniTest, EmptyOrMissingCsvIsAnErrorAndChangesNothing)
{
    sandbox.writeFile("Tavodrive/Appdata/leeg.csv", "");
    StringGridData grid = gridOf({{"a", "b"}, {"c", "d"}});
    const StringGridData before = grid;
    // An empty file is refused like a missing one, so neither can wipe a grid that is already
    // filled.
    EXPECT_THROW(StringGridLoadFromCsv(grid, "K:\\Appdata\\leeg.csv"), StringGridError);
    EXPECT_THROW(StringGridLoadFromCsv(grid, "K:\\Appdata\\weg.csv"), StringGridError);
    EXPECT_EQ(grid, before);
}

} // namespace
