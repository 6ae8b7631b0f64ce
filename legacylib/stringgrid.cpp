/*
 * Edits a text grid in place; the block shift and the line paste may write beyond its current
 * size, so they enlarge it through one shared helper first.
 */
#include "legacylib/stringgrid.h"

#include "foundation/strings.h"

#include <QList>

namespace legacy {

namespace {

// Grows only, never shrinks: column 5 in a grid of 3 columns makes it 6 columns wide.
void ensureCell(StringGridData& AGrid, int ACol, int ARow)
{
    if (ACol >= AGrid.colCount())
        AGrid.setColCount(ACol + 1);
    if (ARow >= AGrid.rowCount())
        AGrid.setRowCount(ARow + 1);
}

} // namespace

void StringGridShiftBlock(StringGridData& AGrid, int AFirstCol, int ALastCol, int ARowOffset, int AColOffset,
                          int ABottomRow, int ATopRow)
{
    struct Moved
    {
        int col;
        int row;
        QString text;
    };
    // The whole block is lifted out before anything is written back, because source and target may
    // overlap: moving rows 2 to 4 down by one directly would overwrite row 3 before it was read.
    QList<Moved> block;
    for (int row = ATopRow; row <= ABottomRow; ++row) {
        for (int col = AFirstCol; col <= ALastCol; ++col) {
            block.append({col + AColOffset, row + ARowOffset, AGrid.cell(col, row)});
            AGrid.setCell(col, row, QString());
        }
    }
    for (const Moved& m : std::as_const(block)) {
        if (m.col < 0 || m.row < 0)
            continue;
        ensureCell(AGrid, m.col, m.row);
        AGrid.setCell(m.col, m.row, m.text);
    }
}

void StringGridClearColumn(StringGridData& AGrid, int ACol)
{
    for (int row = AGrid.fixedRows(); row < AGrid.rowCount(); ++row)
        AGrid.setCell(ACol, row, QString());
}

void StringGridClearAll(StringGridData& AGrid)
{
    for (int row = 0; row < AGrid.rowCount(); ++row)
        StringGridClearRow(AGrid, row);
}

int StringGridRowsHeight(const std::function<int(int)>& ARowHeight, int AFirstRow, int ALastRow)
{
    int height = 0;
    for (int row = AFirstRow; row <= ALastRow; ++row)
        height += ARowHeight(row);
    return height;
}

void StringGridPasteLines(StringGridData& AGrid, int AStartCol, int AStartRow, const QStringList& ALines)
{
    const QString tab = QStringLiteral("\t");
    for (int i = 0; i < ALines.size(); ++i) {
        const int row = AStartRow + i;
        ensureCell(AGrid, AStartCol, row);
        QString line = ALines.at(i);
        // CutField takes each field off the front of the line until nothing is left. An empty line
        // still gets its row, but cells already there keep their text.
        for (int k = 0; !line.isEmpty(); ++k) {
            const QString field = tavo::CutField(line, tab);
            ensureCell(AGrid, AStartCol + k, row);
            AGrid.setCell(AStartCol + k, row, field);
        }
    }
}

} // namespace legacy
