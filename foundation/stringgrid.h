#pragma once

// String grids and list views as plain data, their editing routines and the
// file formats in which cross tables, report grids and the publisher's lists
// keep their contents:
//
//  - row-line ini format: one section per grid with "Colcount", "Rowcount",
//    "FixedCols", "Fixedrows" and one key per row ("0", "1", ...) whose value
//    is the row's cells joined by ";";
//  - cell-key ini format: "colcount", "rowcount", "fixedcols", "fixedrows"
//    and one key per cell, made by CellKey (section + column + row, each at
//    least three digits); list views add "description";
//  - comma-text files: one line per row in the comma-text convention.
//
// The widgets that show these grids live in stringgrid_ui.h; everything here
// works without a window.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

namespace tavo {

class TCustomIniFile;

// Raised when a grid or a file cannot take an operation: a fixed count that
// is not below its column or row count, an empty comma-text file, a file that
// cannot be read or written. message() is a readable Dutch text.
class StringGridError : public std::runtime_error
{
public:
    explicit StringGridError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// A grid of texts: column count x row count cells, addressed (column, row)
// from 0; the first fixedCols columns and fixedRows rows are the title
// columns and rows. Also holds the current cell and the column widths in
// pixels, which the sizing routines compute and the widget layer applies.
class StringGridData
{
public:
    // A new grid has the counts of a fresh grid control: 5 x 5, one fixed
    // column and one fixed row.
    StringGridData(int colCount = 5, int rowCount = 5, int fixedCols = 1, int fixedRows = 1);

    int colCount() const { return m_colCount; }
    int rowCount() const { return m_rowCount; }
    int fixedCols() const { return m_fixedCols; }
    int fixedRows() const { return m_fixedRows; }

    // A count below 1 becomes 1. A count that is not above the fixed count
    // lowers the fixed count to count - 1. Cells of removed columns or rows
    // are dropped; new cells are empty.
    void setColCount(int count);
    void setRowCount(int count);
    // Raises StringGridError when the fixed count is negative or not below
    // the column (row) count; the grid is then unchanged.
    void setFixedCols(int count);
    void setFixedRows(int count);

    // "" outside the grid.
    QString cell(int col, int row) const;
    // A cell outside the grid is not stored.
    void setCell(int col, int row, const QString& text);

    // The current cell; kept inside the grid when the counts change.
    int col() const { return m_col; }
    int row() const { return m_row; }
    void setCol(int col);
    void setRow(int row);

    // Column widths in pixels (a new column gets defaultColWidth()).
    int colWidth(int col) const;
    void setColWidth(int col, int width);
    int defaultColWidth() const { return m_defaultColWidth; }
    void setDefaultColWidth(int width) { m_defaultColWidth = width; }
    // Width of the lines between cells, and the width of the grid's client
    // area (used by StringGridFitColumns).
    int gridLineWidth() const { return m_gridLineWidth; }
    void setGridLineWidth(int width) { m_gridLineWidth = width; }
    int clientWidth() const { return m_clientWidth; }
    void setClientWidth(int width) { m_clientWidth = width; }

    bool operator==(const StringGridData& other) const = default;

private:
    void resizeCells();

    int m_colCount = 0;
    int m_rowCount = 0;
    int m_fixedCols = 0;
    int m_fixedRows = 0;
    int m_col = 0;
    int m_row = 0;
    int m_defaultColWidth = 64;
    int m_gridLineWidth = 1;
    int m_clientWidth = 0;
    QList<QStringList> m_cells; // m_cells[row][col]
    QList<int> m_colWidths;
};

// A list view in report style: one caption per column, and per item its
// caption followed by its sub-items (items[i][0] is the caption of item i,
// items[i][j + 1] its sub-item j).
struct ListViewData
{
    QStringList columns;
    QList<QStringList> items;

    bool operator==(const ListViewData& other) const = default;
};

// Measures the width in pixels of a text (a font's metrics, in the widget layer).
using TextWidthFunction = std::function<int(const QString&)>;

// ---- editing ----

// Row count + 1; the rows from `row` on move one down; `row` is emptied.
void StringGridInsertRow(StringGridData& grid, int row);
// The rows below `row` move one up (the last row empties), then row count - 1.
void StringGridDeleteRow(StringGridData& grid, int row);
void StringGridClearRow(StringGridData& grid, int row);
// Column count + 1; the new last column is empty.
void StringGridAddColumn(StringGridData& grid);
// Column count + 1; the columns from `col` on move one right; `col` is emptied.
void StringGridInsertColumn(StringGridData& grid, int col);
// The current column first moves left when it is the last column; the
// columns right of `col` move one left; then column count - 1.
void StringGridDeleteColumn(StringGridData& grid, int col);
// Exchanges the cells of two columns in the rows fromRow..toRow (inclusive).
void StringGridSwapColumns(StringGridData& grid, int colA, int colB, int fromRow, int toRow);
void StringGridSwapColumnsAll(StringGridData& grid, int colA, int colB);
// Cell (c, r) moves to (r, c); column and row counts are exchanged.
void StringGridTranspose(StringGridData& grid);
// The first row in fromRow..toRow whose cell in `col` equals the text
// exactly; -1 when none (also when fromRow is beyond toRow).
int StringGridFindInColumn(const StringGridData& grid, int col, int fromRow, int toRow, const QString& text);

// Column width from the title cell (measured with titleWidth, the caller's
// title font) and the cells of rows 1 to the second-to-last (blanks trimmed,
// measured with cellWidth, the grid's font), each + 10. The last row is a
// totals row in the reports and is not measured.
void StringGridAutoSizeColumn(StringGridData& grid, int col, const TextWidthFunction& titleWidth,
                              const TextWidthFunction& cellWidth);
void StringGridAutoSizeColumns(StringGridData& grid, const TextWidthFunction& titleWidth,
                               const TextWidthFunction& cellWidth);
// Every column as wide as its widest cell (at least 10) + line width + 10;
// when all columns together are narrower than the client width, the last
// column takes the rest.
void StringGridFitColumns(StringGridData& grid, const TextWidthFunction& textWidth);

// The row's cells joined by the separator.
QString StringGridRowText(const StringGridData& grid, int row, const QString& separator);
// Cuts the text at ";" (CutField) into the cells of columns 0, 1, ...; the
// grid gains columns for values beyond its last column. The cells after the
// last value up to the second-to-last column are emptied; the last column
// keeps its content.
void StringGridRowFromText(StringGridData& grid, int row, const QString& text);

// The key of a cell in the cell-key format: CellKey("Lijst", 2, 15) is
// "Lijst002015"; numbers of 1000 and more take the digits they need.
QString CellKey(const QString& section, int col, int row);

// ---- row-line ini format ----

// One row in the row-line format: the cells joined by ";". A cell that holds
// ";", starts with a double quote or starts or ends with a blank is written
// between double quotes with its inner quotes doubled; other cells are
// written as they are.
QString StringGridRowLine(const StringGridData& grid, int row);
// The cells of a row line. Leading blanks before a cell are skipped; a cell
// that starts and ends with a double quote is unquoted (doubled quotes become
// one), any other cell is taken as it stands, so lines written without
// quoting read as before.
QStringList StringGridRowLineCells(const QString& line);

// Erases the section of the named ini file and writes the grid in the
// row-line format; the file is written once, after all keys are set.
// Raises StringGridError when the file cannot be written.
void StringGridSaveToIni(const StringGridData& grid, const QString& iniFileName, const QString& section);
// Reads the row-line format (the grid's present counts are the defaults).
// Every row r below the row count is set from key r; a missing key empties
// the whole row. Raises StringGridError for counts that do not fit or are
// beyond any stored grid (the grid is then unchanged).
void StringGridLoadFromIni(StringGridData& grid, const QString& iniFileName, const QString& section);

// ---- cell-key ini format ----

// Writes the four counts and every cell (row by row) under its CellKey; the
// section is not erased first.
void StringGridWriteIniCells(TCustomIniFile& ini, const QString& section, const StringGridData& grid);
// Counts from "colcount", "rowcount" (default 10), "fixedcols", "fixedrows"
// (default 1), then every cell from its CellKey (default "X"). Raises
// StringGridError for counts that do not fit or are beyond any stored grid
// (the grid is then unchanged).
void StringGridReadIniCells(TCustomIniFile& ini, const QString& section, StringGridData& grid);

// ---- list views in the cell-key format ----

// Writes "description", "colcount", "rowcount" (items + 1), "fixedcols" 0,
// "fixedrows" 1, the column captions in row 0 and item i in row i + 1
// (caption in column 0, sub-items after it; missing sub-items are written
// empty). The section is not erased first. Raises StringGridError when the
// file cannot be written.
void ListViewSaveToIni(const QString& iniFileName, const QString& section, const QString& description,
                       const ListViewData& view);
// Returns "description" (default "") through `description` and appends one
// item per stored row 1 .. rowcount - 1 (caption and colcount - 1 sub-items,
// each with the default "X"). Existing items and the columns stay. Raises
// StringGridError for counts beyond any stored list (nothing is added).
void ListViewLoadFromIni(const QString& iniFileName, const QString& section, QString& description,
                         ListViewData& view);

// ---- comma-text files ----

// One comma-text line per row. Written in Windows-1252 when every character
// has a code there, else in UTF-8 with a byte-order mark. Returns true;
// raises StringGridError when the file cannot be written.
bool StringGridSaveToCsv(const StringGridData& grid, const QString& fileName);
// Row count = number of lines, column count = number of values of the first
// line (more when a later line has more); row r takes the values of line r.
// Raises StringGridError for a missing, unreadable or empty file (the grid is
// then unchanged).
void StringGridLoadFromCsv(StringGridData& grid, const QString& fileName);

// The comma-text convention: values joined by ",", a value that holds a
// blank or control character, a comma or a double quote quoted with its
// quotes doubled; a single empty value is written as "".
QString CommaTextFromList(const QStringList& values);
// Reads comma text: quoted values lose their quotes, and outside quotes a
// blank separates values as a comma does; a trailing comma adds an empty value.
QStringList CommaTextToList(const QString& text);

} // namespace tavo
