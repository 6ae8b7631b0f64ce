#pragma once

// Cross tables: the rows of a dataset summed into a string grid with the
// distinct values of one field as columns, those of another as rows and a
// third field added into the cells; sum, average and percentage columns and
// rows added after. Cells hold numbers in the program's number format.
//
// Labels are compared without case (values that differ only in case are one
// label, the first one met), and the fill compares the same way, so no row
// is left out of the sums because of letter case.

#include "foundation/stringgrid.h"

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace tavo {

class Dataset;

// Raised by CrosstableFill for a value that is not a number.
class CrosstableError : public std::runtime_error
{
public:
    explicit CrosstableError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// The distinct texts of the field over all rows, one per case-folded value
// (the first one met), in case-insensitive, locale-aware order. The current
// row is restored.
QStringList CrosstableDistinctValues(Dataset& dataset, const QString& fieldName);

// Shapes the grid and writes the labels: row 0 the column values, column 0
// the row values, cell (0,0) the dataset's first field name. An empty column
// or row field: the message box, the grid unchanged, false.
bool CrosstableCreate(Dataset& dataset, const QString& colfield, const QString& rowfield,
                      StringGridData& grid, const QString& valuefield);
// Adds the value field of every row into its cell (rows with an empty label
// are left out). Raises CrosstableError for a value that is not a number.
void CrosstableFill(Dataset& dataset, const QString& colfield, const QString& rowfield, StringGridData& grid,
                    const QString& valuefield);

// A column "Som" with the sum of each row, rounded to 2 decimals; returns the
// error marks of rows with a cell that is not a number ("" when none).
QString CrosstableAddSumColumn(StringGridData& grid);
// A row "Som" with the sum of each column; error marks as above.
QString CrosstableAddSumRow(StringGridData& grid);
// The columns "Gem" (mean of columns fromCol..toCol of each row) and "Perc"
// (the row's mean as a percentage of the means of the rows before endRow).
bool CrosstableAddAveragePercent(StringGridData& grid, int fromCol, int toCol, int endRow, int startRow);
// One letter per column: lower case for the fixed columns, capitals for the
// others ("a", "B", "C", ...).
QString CrosstableAlignLetters(const StringGridData& grid);

// The default cross table of a result: rows by its first field, columns by
// its second, the last field summed; a sum column and a sum row, with
// averages and percentages when asked. Raises CrosstableError when the
// result has fewer than three fields or a value is not a number. Returns the
// table as built: its rows and columns before the sums were added.
struct TCrossTableBuilt
{
    int rows = 0; // 0: every row of the grid
    int cols = 0; // 0: every column
};
TCrossTableBuilt CrosstableDefault(Dataset& dataset, StringGridData& grid, bool averages);

// The vertical table's sums: a new last row with the sum of every amount
// column (a title containing "som", any case, or from the 28th column on).
// Returns the error marks.
QString CrosstableVertSums(StringGridData& grid, QStringList& amountColumns);

} // namespace tavo
