#pragma once

// A third party's drawing list, pasted as text, divided into columns and
// imported as drawing rows: the text tools that turn blanks into column
// separators, the merge of grid cells, and the import of the grid's rows.

#include "foundation/stringgrid.h"

#include <QString>
#include <QStringList>

namespace tavo {

class Dataset;

// Every blank becomes a tab.
QString ReplaceSpaceByTab(QString AText);
// Every tab becomes a blank.
QString ReplaceTabBySpace(QString AText);
// Runs of blanks: three become two until none are left, then every two
// blanks become one tab (a single blank stays).
QString ReplaceMultipleSpacesByTab(QString AText);

// The description selected in a line (`ALine` the line of the selection,
// `AColumn` its start in that line, `ALength` its length) stays one column:
// in every line the first N blanks become tabs (N the blanks before the
// selection) and, from the line's end back to the start column, the last M
// blanks (M the blanks after the selection). False when the selection
// reaches beyond its line; the text is then unchanged.
bool SelectDescriptionAsColumn(QStringList& ALines, int ALine, int AColumn, int ALength,
                               QString* AStatus = nullptr);

// Row `ARow`: the non-empty cells of the columns ALeft..ARight joined with a
// blank into ALeft; the cells right of them move left to close the gap.
void MergeSelectedCells(StringGridData& AGrid, int ARow, int ALeft, int ARight);

// The data rows (from row 1) as drawings of the dataset: each column whose
// header (row 0) names a field fills it (a date field takes the date found
// in the text, and the cell then shows it as d-M-yyyy), `aut` is the first
// word of `AAuthor`. An empty row is skipped; a row that does not fit or is
// refused adds "row:cells run together" to `AFailures` and is not stored.
// The number of drawings added.
int ImportDrawingRows(StringGridData& AGrid, Dataset& ATek, const QString& AAuthor, QStringList& AFailures);

} // namespace tavo
