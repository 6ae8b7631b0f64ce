#pragma once

// String grids and list views on screen. A string grid is a QTableWidget
// whose fixed rows and columns are ordinary cells drawn as titles (read-only,
// button colour) with the table's own headers hidden, so that row 0 and
// column 0 are cells as in the grid data. A list view is a QTreeWidget
// without a tree (one caption per column, one top-level item per row).
//
// The data logic lives in stringgrid.h; these routines only move data
// between the widgets and StringGridData / ListViewData.

#include "foundation/stringgrid.h"

class QFont;
class QTableWidget;
class QTreeWidget;

namespace tavo {

// Shows the grid in the table: counts, cells, fixed cells, column widths and
// the current cell.
void StringGridToTable(const StringGridData& grid, QTableWidget& table);
// The grid shown in the table (its fixed counts as last set by
// StringGridToTable; the client width is the viewport's width).
StringGridData StringGridFromTable(const QTableWidget& table);

// Sizing on screen: titles measured with titleFont, the other cells with the
// table's own font.
void StringGridAutoSizeColumn(QTableWidget& table, int col, const QFont& titleFont);
void StringGridAutoSizeColumns(QTableWidget& table, const QFont& titleFont);
void StringGridFitColumns(QTableWidget& table);

// The storage routines on a table.
void StringGridSaveToIni(const QTableWidget& table, const QString& iniFileName, const QString& section);
void StringGridLoadFromIni(QTableWidget& table, const QString& iniFileName, const QString& section);

// Replaces the view's columns and items by the data.
void ListViewToTree(const ListViewData& view, QTreeWidget& tree);
ListViewData ListViewFromTree(const QTreeWidget& tree);

// The list-view storage routines on a tree widget; loading appends items
// and leaves the columns as they are.
void ListViewSaveToIni(const QString& iniFileName, const QString& section, const QString& description,
                       const QTreeWidget& tree);
void ListViewLoadFromIni(const QString& iniFileName, const QString& section, QString& description,
                         QTreeWidget& tree);

} // namespace tavo
