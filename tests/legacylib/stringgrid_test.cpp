#include "legacylib/stringgrid.h"

#include <gtest/gtest.h>

using legacy::StringGridData;

namespace {

// A grid of `cols` x `rows` whose cells read "c<col>r<row>".
StringGridData numberedGrid(int cols, int rows)
{
    StringGridData grid(cols, rows, 1, 1);
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows; ++r)
            grid.setCell(c, r, QStringLiteral("c%1r%2").arg(c).arg(r));
    return grid;
}

QStringList column(const StringGridData& grid, int col)
{
    QStringList cells;
    for (int r = 0; r < grid.rowCount(); ++r)
        cells << grid.cell(col, r);
    return cells;
}

TEST(LegacyStringGridEdits, RowsAndColumnsOfTheImportGrid)
{
    StringGridData rows = numberedGrid(2, 4);
    legacy::StringGridDeleteRow(rows, 3);
    EXPECT_EQ(rows.rowCount(), 3);
    EXPECT_EQ(column(rows, 1), QStringList({"c1r0", "c1r1", "c1r2"}));
    legacy::StringGridDeleteRow(rows, 1);
    EXPECT_EQ(column(rows, 1), QStringList({"c1r0", "c1r2"}));

    // Deleting a column with the cursor in the last one moves the cursor left first.
    StringGridData cols = numberedGrid(4, 2);
    cols.setCol(3);
    legacy::StringGridDeleteColumn(cols, 1);
    EXPECT_EQ(cols.colCount(), 3);
    EXPECT_EQ(cols.col(), 2);
    EXPECT_EQ(column(cols, 1), QStringList({"c2r0", "c2r1"}));

    legacy::StringGridAddColumn(cols);
    EXPECT_EQ(cols.colCount(), 4);
    EXPECT_EQ(column(cols, 3), QStringList({"", ""}));

    // The older order: column A, column B, last row, first row; the count stays.
    StringGridData swap = numberedGrid(3, 4);
    legacy::StringGridSwapColumns(swap, 1, 2, 2, 1);
    EXPECT_EQ(swap.colCount(), 3);
    EXPECT_EQ(column(swap, 1), QStringList({"c1r0", "c2r1", "c2r2", "c1r3"}));
    EXPECT_EQ(column(swap, 2), QStringList({"c2r0", "c1r1", "c1r2", "c2r3"}));

    legacy::StringGridClearRow(swap, 1);
    EXPECT_EQ(swap.cell(0, 1), "");
    EXPECT_EQ(swap.cell(2, 1), "");
}

TEST(LegacyStringGridEdits, AutoSizeIgnoresTheLastRowAndKeepsTheTitle)
{
    const auto width = [](const QString& text) { return static_cast<int>(text.size()) * 10; };
    struct Case
    {
        QStringList cells; // row 0 the title
        int width;
    };
    const Case cases[] = {
        {{"Nummer", "A1", "A2"}, 70},
        // blanks around a cell do not count
        {{"Nr", "  A101-long  ", "x"}, 100},
        // the last row (a totals row) is not measured
        {{"Nr", "A1", "a very long total"}, 30},
    };
    for (const Case& c : cases) {
        StringGridData grid(1, static_cast<int>(c.cells.size()), 0, 1);
        for (int r = 0; r < c.cells.size(); ++r)
            grid.setCell(0, r, c.cells.at(r));
        legacy::StringGridAutoSizeColumn(grid, 0, width, width);
        EXPECT_EQ(grid.colWidth(0), c.width) << c.cells.join('|').toStdString();
    }

    // Fitting measures every row, at least 10, + line width + 10; the last
    // column takes what is left of the client width.
    StringGridData fit(2, 2, 0, 1);
    fit.setCell(0, 0, "Nr");
    fit.setCell(0, 1, "A101");
    fit.setCell(1, 1, "");
    fit.setGridLineWidth(1);
    fit.setClientWidth(200);
    legacy::StringGridFitColumns(fit, width);
    EXPECT_EQ(fit.colWidth(0), 51);
    EXPECT_EQ(fit.colWidth(1), 200 - 51);
}

} // namespace
