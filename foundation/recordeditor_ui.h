#pragma once

// The record editor ("Edit Record"): the fields of a dataset's current record
// as a two-column grid (label, value); the rows the caller marks editable can
// be changed, date rows through a date picker laid over the value cell. The
// caller shows a record, runs the dialog and, after OK, copies the values
// back (Postrecord) or lets EditRecord do the whole edit. The logic lives in
// recordeditor.h.

#include "foundation/recordeditor.h"

#include <QDialog>

class QDateEdit;
class QPushButton;
class QStatusBar;
class QTableWidget;
class QWidget;

namespace tavo {

class Dataset;

// How a caller lays the editor out. The default sizes the window to its rows
// and keeps the row the user was on.
struct TRecordEditorLayout
{
    int height = 0;    // fixed window height; 0 follows the rows
    int fixedRows = 0; // top rows shown as titles, never current
    int startRow = -1; // the row to start on; -1 the row the user was on
    // The row kept is used only when it lies below the fixed rows and
    // within the record; otherwise the first row below the fixed rows.
    bool IsDefault() const { return height <= 0 && fixedRows <= 0 && startRow < 0; }
};

class TFormDBEdit : public QDialog
{
    Q_OBJECT
public:
    explicit TFormDBEdit(QWidget* parent = nullptr);

    // Hides the date picker, fills the grid (ShowrecordStringGrid) and shows
    // the editable letters in the status line.
    void Showrecord(Dataset* Adataset, int hiddenDOcfields, const QString& EditableOptionsStr);
    // Fills the grid and sizes the window; nothing for no dataset.
    void ShowrecordStringGrid(Dataset* Adataset, int hiddenDOcfields, const QString& EditableOptionsStr);
    // Copies the editable rows into the dataset's record (in edit state).
    // False with the message in the status line when a text does not fit.
    bool Postrecord(Dataset* Adataset);
    // Sets and returns the editable-rows text made from the dataset.
    QString SetVisibleFields(Dataset* Adataset);
    void userinfo(const QString& text);

    // Shows the current record of the dataset modally and, after OK, writes
    // it and posts. A text that does not fit or a post the server refuses is
    // reported (through the user-interaction layer) and the dialog stays open
    // with what the user typed, the dataset left in edit state; Cancel then
    // cancels that edit. Returns the dialog's result.
    int EditRecord(Dataset& dataset, int hiddenDOcfields, const QString& EditableOptionsStr);
    // The same without waiting: shows the record and opens the dialog
    // window-modally; OK and Cancel then do the edit's work.
    void BeginEditRecord(Dataset& dataset, int hiddenDOcfields, const QString& EditableOptionsStr);

    // Selecting a cell (also wired to the grid's current-cell changes).
    void StringGridDBSelectCell(int ARow, int ACol);

    // Cancel, Escape and closing: a running EditRecord cancels its edit.
    void reject() override;

    // The layout of the next showings (until set again).
    void SetLayout(const TRecordEditorLayout& layout) { m_layout = layout; }
    const TRecordEditorLayout& Layout() const { return m_layout; }

    Dataset* Currentdataset() const { return m_editor.Currentdataset; }
    TRecordEditor& Editor() { return m_editor; }
    // The grid's texts copied into the editor's grid.
    void GridToEditor();

    QTableWidget* StringGridDB = nullptr;
    QWidget* Panel1 = nullptr;
    QPushButton* BitBtn1 = nullptr; // OK
    QPushButton* BitBtn2 = nullptr; // Cancel
    QPushButton* Button1 = nullptr; // hidden: grid heights in the status line
    QStatusBar* StatusBar1 = nullptr;
    QDateEdit* DateTimePicker1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void editorToGrid();
    void fitLastColumn();
    // Editing on or off (with the no-entry cursor) for the row; true when on.
    bool applyRowEditing(int row);
    void DateTimePicker1Change();
    void DateTimePicker1Exit();
    void Button1Click();
    void okClicked();

    // The current row under the layout (the rows are already filled).
    int layoutRow(int keptRow) const;

    TRecordEditor m_editor;
    TRecordEditorLayout m_layout;
    int m_pickerRow = -1;   // the row the picker lies over
    bool m_editing = false; // EditRecord is running
    Dataset* m_editDataset = nullptr;
};

} // namespace tavo
