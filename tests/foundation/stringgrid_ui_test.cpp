/*
 * Checks that a grid of strings keeps its contents and layout on the way through Qt widgets and
 * ini sections. One helper builds a small grid that the table tests put in a QTableWidget, then
 * edit and read back, measure with fonts, or save and reload. A list with column titles makes a
 * similar trip through a QTreeWidget, in the same ini file but under another section name.
 */
#include "foundation/stringgrid_ui.h"

#include "support/sandbox.h"
#include "support/screenshot.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace tavo;

using tavotest::saveScreenshot;

namespace {

// The texts lie row by row: index i goes to column i % 4, row i / 4, so index 8, "1030;B", lands
// in column 0, row 2.
StringGridData crossTable()
{
    StringGridData grid(4, 4, 1, 1);
    const QStringList cells = {"Project", "Jan", "Feb",    "Totaal", QStringLiteral("1020 Café"),
                               "12",      "",    "12",     "1030;B", "3,5",
                               "4",       "7,5", "Totaal", "15,5",   "4",
                               "19,5"};
    for (int i = 0; i < cells.size(); ++i)
        grid.setCell(i % 4, i / 4, cells[i]);
    return grid;
}

TEST(StringGridTable, ShowsTheGridWithTitleCellsAndReadsItBack)
{
    StringGridData grid = crossTable();
    grid.setColWidth(0, 120);
    grid.setCol(2);
    grid.setRow(1);
    QTableWidget table;
    table.resize(420, 160);
    StringGridToTable(grid, table);

    EXPECT_TRUE(table.horizontalHeader()->isHidden());
    EXPECT_EQ(table.columnCount(), 4);
    // Qt's item() takes the row first, cell() and setCell() take the column first.
    EXPECT_EQ(table.item(2, 0)->text(), "1030;B");
    // Title cells cannot be edited; the others can.
    EXPECT_FALSE(table.item(0, 2)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(table.item(3, 0)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(table.item(1, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(table.columnWidth(0), 120);

    // This cell was empty in the source grid, so the "8" expected below can only come from the
    // widget.
    table.item(1, 2)->setText("8");
    const StringGridData back = StringGridFromTable(table);
    EXPECT_EQ(back.fixedCols(), 1);
    EXPECT_EQ(back.fixedRows(), 1);
    EXPECT_EQ(back.col(), 2);
    EXPECT_EQ(back.row(), 1);
    EXPECT_EQ(back.cell(2, 1), "8");
    EXPECT_EQ(back.cell(0, 1), QStringLiteral("1020 Café"));
    saveScreenshot(table, "stringgrid_table");
}

TEST(StringGridTable, SizingMeasuresWithTheFonts)
{
    QTableWidget table;
    StringGridToTable(crossTable(), table);
    QFont title = table.font();
    title.setPointSize(title.pointSize() * 3);
    StringGridAutoSizeColumns(table, title);
    // The title font is three times the size: the titles decide the widths.
    EXPECT_EQ(table.columnWidth(1), QFontMetrics(title).horizontalAdvance("Jan") + 10);

    table.resize(800, 200);
    // Qt puts off the layout of a hidden widget, so the viewport gets its real width once the
    // table is shown.
    table.show();
    StringGridFitColumns(table);
    int total = 0;
    for (int c = 0; c < table.columnCount(); ++c)
        total += table.columnWidth(c);
    EXPECT_EQ(total, table.viewport()->width());
}

// Adds nothing to SandboxTest but a suite name of its own, which TEST_F takes from the class.
class StringGridWidgetIniTest : public tavotest::SandboxTest
{
};

TEST_F(StringGridWidgetIniTest, TableAndTreeGoThroughTheirIniFormats)
{
    QTableWidget table;
    StringGridToTable(crossTable(), table);
    StringGridSaveToIni(table, "K:\\Appdata\\grid.ini", "Uren");
    QTableWidget other;
    StringGridLoadFromIni(other, "K:\\Appdata\\grid.ini", "Uren");
    EXPECT_EQ(StringGridFromTable(other).cell(0, 2), "1030;B");
    EXPECT_EQ(other.rowCount(), 4);

    QTreeWidget tree;
    ListViewToTree(ListViewData{{"Bestand", "Map", "Status"},
                                {{"tekening.dwg", "K:\\Projecten\\1020", "nieuw"},
                                 {QStringLiteral("offerte é.pdf"), "K:\\Projecten\\1030", "verstuurd"}}},
                   tree);
    tree.resize(420, 120);
    saveScreenshot(tree, "listview_tree");
    ListViewSaveToIni("K:\\Appdata\\grid.ini", "Upload", "Upload maart", tree);

    QTreeWidget loaded;
    loaded.setHeaderLabels({"A", "B", "C"});
    QString description;
    ListViewLoadFromIni("K:\\Appdata\\grid.ini", "Upload", description, loaded);
    EXPECT_EQ(description, "Upload maart");
    // Stops here on a wrong count, since topLevelItem(1) is null when there is no second item.
    ASSERT_EQ(loaded.topLevelItemCount(), 2);
    EXPECT_EQ(loaded.topLevelItem(1)->text(0), QStringLiteral("offerte é.pdf"));
    EXPECT_EQ(loaded.topLevelItem(1)->text(2), "verstuurd");
    EXPECT_EQ(loaded.headerItem()->text(0), "A"); // the columns stay
}

} // namespace
