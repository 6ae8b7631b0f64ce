#pragma once

// String-grid routines of the older programs: the newer ones, and the
// block, clearing, height and paste routines of the text import.

#include "foundation/stringgrid.h"

#include <QStringList>

#include <functional>

namespace legacy {

using tavo::StringGridAddColumn;
using tavo::StringGridAutoSizeColumn;
using tavo::StringGridAutoSizeColumns;
using tavo::StringGridClearRow;
using tavo::StringGridData;
using tavo::StringGridDeleteColumn;
using tavo::StringGridDeleteRow;
using tavo::StringGridFitColumns;
using tavo::StringGridRowFromText;

// The older argument order: column A, column B, last row, first row.
inline void StringGridSwapColumns(StringGridData& AGrid, int AColA, int AColB, int ALastRow, int AFirstRow)
{
    tavo::StringGridSwapColumns(AGrid, AColA, AColB, AFirstRow, ALastRow);
}

// Moves the cells of the rows ATopRow..ABottomRow in the columns
// AFirstCol..ALastCol by the offsets. The cells the block leaves are
// emptied; the grid grows so that no moved cell is lost; a cell moved to a
// negative position is dropped.
void StringGridShiftBlock(StringGridData& AGrid, int AFirstCol, int ALastCol, int ARowOffset, int AColOffset,
                          int ABottomRow, int ATopRow);

// Empties the column's cells below the fixed rows.
void StringGridClearColumn(StringGridData& AGrid, int ACol);
// Empties every cell.
void StringGridClearAll(StringGridData& AGrid);

// The sum of the heights of the rows AFirstRow..ALastRow; 0 when the last is
// below the first.
int StringGridRowsHeight(const std::function<int(int)>& ARowHeight, int AFirstRow, int ALastRow);

// Each line into the row AStartRow + i, its tab-separated fields (CutField,
// so a quoted field keeps its tabs) from column AStartCol on; rows and
// columns are added as needed.
void StringGridPasteLines(StringGridData& AGrid, int AStartCol, int AStartRow, const QStringList& ALines);

} // namespace legacy
