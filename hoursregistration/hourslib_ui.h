#pragma once

// The grid routines of the hours registration's build around option
// letters: one letter per column, an upper-case letter switches the column's
// property on.

#include <QString>

namespace tavo {

class TDBGrid;

// "A" + the column index (upper case) for a column whose field can be
// changed, else "a" + it: one letter per column.
QString DBGridEditableLetters(TDBGrid* grid);
// Column i writable when position i + 1 of the letters is on.
void DBGridReadOnlyByLetters(TDBGrid* grid, const QString& letters);
// Column i shown when position i + 1 of the letters is on.
void DBGridVisibleByLetters(TDBGrid* grid, const QString& letters);

// The layout text kept per grid in the user's settings: the column count,
// the column widths, the current record's values of the first fields and
// the visible flags ("1"/"0"), joined by "#", each list as comma text.
QString GridLayoutText(TDBGrid* grid);
// Gives the grid the widths and visible flags of a layout text. A text that
// cannot be read or was made for other columns changes nothing (false).
bool ApplyGridLayoutText(TDBGrid* grid, const QString& text);

namespace hours {
// The hours build's numeric letters: "B" + the column index (upper case) for
// a shown floating-point column, else "b" + it; the first column's letter is
// "B" or "b".
QString DBGridNumericLetters(TDBGrid* grid);
} // namespace hours

} // namespace tavo
