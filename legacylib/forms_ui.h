#pragma once

// Small window routines of the older programs.

#include "foundation/dbgrid_ui.h"
#include "foundation/stringgrid.h"

#include <QString>

class QLineEdit;
class QListWidget;
class QWidget;

namespace legacy {

using tavo::DBGridFillLastColumn;
using tavo::DBGridMarkAll;
using tavo::readdisplaylabels;
using tavo::TDBGrid;

// The index of the grid's column that shows the field; -1 when none.
inline int DBGridColumnIndex(TDBGrid* AGrid, const QString& AFieldName)
{
    return tavo::DBGridColumnIndexByFieldName(AGrid, AFieldName);
}

// While the Escape key is held down, asks "Cancel ?" (Yes, No); Yes sets the
// flag. Otherwise the flag stays as it is. Long walks call it between steps.
void AskCancelOnEscape(bool& ACancel);
// Starts noting the Escape key (also done by the first AskCancelOnEscape).
void WatchEscapeKey();

// Puts the window over the panel: at the screen position of the panel's
// top-left corner, with the panel's size.
void PlaceFormOverPanel(QWidget* AForm, const QWidget* APanel);

// When AStart + ALength is less than the length of the edit's text, the
// three take the edit's current selection; otherwise nothing changes.
void GetEditSelection(const QLineEdit* AEdit, int& AStart, int& ALength, QString& AText);

// The list's items become the files under the folder (with sub-folders).
void FindFilesToListBox(const QString& AFolder, const QString& AMask, QListWidget* AListBox);

// ---- data grids ----

// The column widths from the titles (bold) and the values of up to 40
// records around the current one, each value measured with "XX" appended
// and times 1.1.
void DBGridAutoSizeColumns(TDBGrid* AGrid);
// Every visible column with a pick list whose field name has one character,
// or that is narrower than 18, gets 17 pixels wider.
void DBGridWidenPicklistColumns(TDBGrid* AGrid);
// The column of grid B gets the width of the column of grid A, when both
// columns exist.
void DBGridCopyColumnWidth(TDBGrid* AGridA, const QString& AFieldA, TDBGrid* AGridB, const QString& AFieldB);
// FilterGridInit with the widths of the data grid's columns.
void FilterGridInit(tavo::Dataset& AQuery, tavo::StringGridData& AGrid, TDBGrid* ADBGrid);

} // namespace legacy
