#pragma once

// The record editor's logic, kept apart from its window so that it runs
// headless: which rows of the two-column grid (label, value) show which
// fields, which rows may be edited, how date cells read and write, and how
// the edited texts go back into the dataset's record.
//
// Editable rows are given by an option-letter text: the letter at position
// r + 1 stands for grid row r (field r); the row is editable when that letter
// is on (not a lower-case a..z, IsUpperAt). A field the dataset marks
// read-only is never editable, whatever its letter says.

#include "foundation/datetime.h"
#include "foundation/stringgrid.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace tavo {

class Dataset;
class Field;

// Sizes of the editor's window parts in pixels.
inline constexpr int kRecordEditorDefaultRowHeight = 18;
inline constexpr int kRecordEditorDefaultColWidth = 100;
inline constexpr int kRecordEditorPanelHeight = 41;
inline constexpr int kRecordEditorStatusBarHeight = 19;
// The date the picker starts on: serial 2014, 6 July 1905.
inline constexpr double kRecordEditorPickerStartDate = 2014.0;

// The editable-rows text of a dataset: for field i from 0, "A" + i for
// fields 0 to 25 that are not memo fields, "a" + i for memo fields, and the
// character "a" + i for fields from index 26 on.
QString RecordEditorLettersOfDataset(const Dataset& dataset);

// The window's height for a grid of `rowCount` rows: (line width + row
// height) x rows + 2 + panel height + status-bar height + 40.
int RecordEditorFormHeight(int rowCount, int gridLineWidth = 1,
                           int defaultRowHeight = kRecordEditorDefaultRowHeight,
                           int panelHeight = kRecordEditorPanelHeight,
                           int statusBarHeight = kRecordEditorStatusBarHeight);

// Reads a cell's text as a date and time: the program-wide short date format
// (optionally followed by a time), else the dataset's own date texts. False
// for an empty or unreadable text (the value is then unchanged).
bool RecordEditorCellDate(const QString& text, TDateTime& value);

// The cell text for a date picked in the picker: the short date; when the
// cell held a date with a time of day, that time follows, so picking a day
// does not wipe the hour of a date-time field.
QString RecordEditorPickedText(const QString& previousText, const QDate& picked);

// The text a field shows in the editor (its text value; "" for NULL).
QString RecordEditorFieldText(const Field& field);

// One record shown in the grid.
class TRecordEditor
{
public:
    TRecordEditor();

    // The dataset shown (not owned).
    Dataset* Currentdataset = nullptr;

    // Fills the grid from the dataset's current record: one row per field
    // except the last `hiddenDOcfields` fields, the display name in column
    // 0 and the text value in column 1. Nothing (false) for no dataset or a
    // closed one. A current row outside the rows moves to the first row.
    bool ShowrecordStringGrid(Dataset* Adataset, int hiddenDOcfields, const QString& EditableOptionsStr);

    // Writes the value cells of the editable rows into the dataset's record,
    // which the caller has put in edit or insert state. Only rows whose text
    // differs from what was shown are written, so untouched NULLs stay NULL
    // and values keep their exact form. Every text is checked first: when one
    // does not fit its field, nothing is written and false comes back with a
    // Dutch message in `error`.
    bool Postrecord(Dataset* Adataset, QString* error = nullptr);

    // Makes the editable-rows text from the dataset (RecordEditorLettersOfDataset).
    QString SetVisibleFields(const Dataset& Adataset);

    // The grid: 2 columns (column 0 fixed), no fixed rows.
    StringGridData& Grid() { return m_grid; }
    const StringGridData& Grid() const { return m_grid; }
    // The number of field rows (the grid keeps at least one row).
    int RowCount() const { return m_rows; }
    QString EditableRows() const { return m_letters; }
    void SetEditableRows(const QString& letters) { m_letters = letters; }
    // The letter of a row ("" beyond the text).
    QString RowLetter(int row) const;
    // The field shown in a row; nullptr outside the rows or without dataset.
    Field* RowField(int row) const;
    // True when the row's letter is on and its field may be written.
    bool RowEditable(int row) const;
    // The picker serves the cell when the column is 1 and the field is a
    // date-time field, or whenever the field is a date field.
    bool RowUsesDatePicker(int row, int col) const;
    // The text shown in a row when the record was last shown.
    QString ShownText(int row) const { return m_shown.value(row); }
    // Rows whose value cell differs from what was shown.
    QList<int> ChangedRows() const;
    void SetValueText(int row, const QString& text) { m_grid.setCell(1, row, text); }
    QString ValueText(int row) const { return m_grid.cell(1, row); }

private:
    StringGridData m_grid;
    QString m_letters;
    QStringList m_shown;
    int m_rows = 0;
};

// The whole edit of one record: the dataset is put in edit state when it is
// browsing, the editor's rows are written and the record is posted. False
// with a message when a text does not fit or the server refuses the post; a
// refused post leaves the dataset in edit state with the user's values, so
// nothing typed is lost and the caller can try again or cancel.
bool RecordEditorApply(TRecordEditor& editor, Dataset& dataset, QString* error = nullptr);

} // namespace tavo
