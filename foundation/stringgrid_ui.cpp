/*
 * Moves grids and lists between Qt widgets and plain data structures, so that sizing and INI
 * storage can work on the data alone. An operation on a table takes a snapshot with
 * StringGridFromTable, passes it to the overload for StringGridData, and writes back what may have
 * changed: the column widths after sizing, the whole grid after loading. The fixed counts live on
 * the table between calls, set by StringGridToTable and read with the next snapshot. Lists go
 * through ListViewData in the same way.
 */
#include "foundation/stringgrid_ui.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableWidget>
#include <QTreeWidget>

namespace tavo {

namespace {

// The fixed counts travel with the table as dynamic properties, as a table
// has no notion of title cells of its own.
constexpr const char* kFixedColsProperty = "tavoFixedCols";
constexpr const char* kFixedRowsProperty = "tavoFixedRows";

// The metrics are captured by value, so the returned function does not depend on the font
// reference staying alive.
TextWidthFunction widthOf(const QFont& font)
{
    return [metrics = QFontMetrics(font)](const QString& text) { return metrics.horizontalAdvance(text); };
}

void applyWidths(const StringGridData& grid, QTableWidget& table)
{
    // Bounded by both counts because they can differ: the snapshot of a table without columns
    // still has one column.
    for (int c = 0; c < grid.colCount() && c < table.columnCount(); ++c)
        table.setColumnWidth(c, grid.colWidth(c));
}

} // namespace

void StringGridToTable(const StringGridData& grid, QTableWidget& table)
{
    table.horizontalHeader()->hide();
    table.verticalHeader()->hide();
    // The counts come before the items, as setItem has no effect on a position outside the table.
    table.setColumnCount(grid.colCount());
    table.setRowCount(grid.rowCount());
    table.setProperty(kFixedColsProperty, grid.fixedCols());
    table.setProperty(kFixedRowsProperty, grid.fixedRows());
    const QBrush titleBrush = table.palette().button();
    for (int r = 0; r < grid.rowCount(); ++r) {
        for (int c = 0; c < grid.colCount(); ++c) {
            auto* item = new QTableWidgetItem(grid.cell(c, r));
            // Lying in either fixed range is enough: with one fixed row and one fixed column, the
            // whole of row 0 and column 0 are titles and the first normal cell is (1, 1).
            if (r < grid.fixedRows() || c < grid.fixedCols()) {
                // Replaces the default flags, which drops editing and also selecting.
                item->setFlags(Qt::ItemIsEnabled);
                item->setBackground(titleBrush);
            }
            // The table takes ownership of the item and deletes the one it replaces.
            table.setItem(r, c, item);
        }
    }
    applyWidths(grid, table);
    // The table takes the row first, whereas cell and setCell of the grid take the column first.
    table.setCurrentCell(grid.row(), grid.col());
}

StringGridData StringGridFromTable(const QTableWidget& table)
{
    // The grid gets at least one cell, so an empty table becomes a 1 x 1 grid. Fixed counts that
    // were never set read as 0.
    const int cols = std::max(1, table.columnCount());
    const int rows = std::max(1, table.rowCount());
    StringGridData grid(cols, rows, table.property(kFixedColsProperty).toInt(),
                        table.property(kFixedRowsProperty).toInt());
    // Runs over the table's own counts, not the raised ones. A cell that never got an item is null
    // here and keeps the grid's initial content.
    for (int r = 0; r < table.rowCount(); ++r)
        for (int c = 0; c < table.columnCount(); ++c)
            if (const QTableWidgetItem* item = table.item(r, c))
                grid.setCell(c, r, item->text());
    for (int c = 0; c < table.columnCount(); ++c)
        grid.setColWidth(c, table.columnWidth(c));
    grid.setGridLineWidth(table.showGrid() ? 1 : 0);
    grid.setClientWidth(table.viewport()->width());
    // Without a current cell the table reports -1, and the grid then keeps its initial position.
    if (table.currentColumn() >= 0)
        grid.setCol(table.currentColumn());
    if (table.currentRow() >= 0)
        grid.setRow(table.currentRow());
    return grid;
}

void StringGridAutoSizeColumn(QTableWidget& table, int col, const QFont& titleFont)
{
    // The snapshot holds the present widths, so columns the sizing leaves alone get their old
    // width back.
    StringGridData grid = StringGridFromTable(table);
    StringGridAutoSizeColumn(grid, col, widthOf(titleFont), widthOf(table.font()));
    applyWidths(grid, table);
}

void StringGridAutoSizeColumns(QTableWidget& table, const QFont& titleFont)
{
    StringGridData grid = StringGridFromTable(table);
    StringGridAutoSizeColumns(grid, widthOf(titleFont), widthOf(table.font()));
    applyWidths(grid, table);
}

void StringGridFitColumns(QTableWidget& table)
{
    StringGridData grid = StringGridFromTable(table);
    StringGridFitColumns(grid, widthOf(table.font()));
    applyWidths(grid, table);
}

void StringGridSaveToIni(const QTableWidget& table, const QString& iniFileName, const QString& section)
{
    StringGridSaveToIni(StringGridFromTable(table), iniFileName, section);
}

void StringGridLoadFromIni(QTableWidget& table, const QString& iniFileName, const QString& section)
{
    // Loading starts from what the table shows, so anything the load does not touch is written
    // back as it was.
    StringGridData grid = StringGridFromTable(table);
    StringGridLoadFromIni(grid, iniFileName, section);
    StringGridToTable(grid, table);
}

void ListViewToTree(const ListViewData& view, QTreeWidget& tree)
{
    tree.clear();
    tree.setRootIsDecorated(false);
    // Needed before the labels, since setHeaderLabels can add columns but does not remove surplus
    // ones.
    tree.setColumnCount(static_cast<int>(view.columns.size()));
    tree.setHeaderLabels(view.columns);
    for (const QStringList& item : view.items)
        tree.addTopLevelItem(new QTreeWidgetItem(item));
}

ListViewData ListViewFromTree(const QTreeWidget& tree)
{
    ListViewData view;
    const QTreeWidgetItem* header = tree.headerItem();
    for (int c = 0; c < tree.columnCount(); ++c)
        view.columns << header->text(c);
    // Reads top-level items only. Each row gets one text per tree column, "" where the item has
    // none.
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = tree.topLevelItem(i);
        QStringList texts;
        for (int c = 0; c < tree.columnCount(); ++c)
            texts << item->text(c);
        view.items << texts;
    }
    return view;
}

void ListViewSaveToIni(const QString& iniFileName, const QString& section, const QString& description,
                       const QTreeWidget& tree)
{
    ListViewSaveToIni(iniFileName, section, description, ListViewFromTree(tree));
}

void ListViewLoadFromIni(const QString& iniFileName, const QString& section, QString& description,
                         QTreeWidget& tree)
{
    // Loads into a separate structure so that only the items reach the tree. They are appended, so
    // a second load of the same section lists them again.
    ListViewData loaded;
    ListViewLoadFromIni(iniFileName, section, description, loaded);
    for (const QStringList& item : loaded.items)
        tree.addTopLevelItem(new QTreeWidgetItem(item));
}

} // namespace tavo
