#pragma once

// The DB grid of every window: a table view over a dataset with its own
// column list (field, title, width, read-only, visible, pick list) and a
// multi-row selection kept as bookmarks in the order the user picked the
// rows (Ctrl+click toggles a row, Shift+click adds the rows up to the
// clicked one, a plain click starts again). The current row of the view and
// the dataset's current record follow each other.
//
// Then the routines over such a grid and its dataset: sizing columns,
// finding columns and fields, writing values into the current or the
// selected records, marking the selection, copying selected records to text,
// the clipboard, string grids and HTML pages, summing columns, ticked-column
// filters, display labels from the language file and pasting lines as
// records.

#include "platform/dataset.h"

#include <QAbstractProxyModel>
#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTableView>

class QListWidget;

namespace tavo {

class DatasetModel;
class StringGridData;

struct TColumn
{
    QString FieldName;
    QString Title; // "" : the field's display label
    int Width = 64;
    bool ReadOnly = false;
    bool Visible = true;
    bool Bold = false;
    QStringList PickList; // offered in a drop-down list while editing
};

class TDBGrid;

// The owner's look of a grid's cells (view row, grid column). An invalid
// value leaves the grid's own: the background and text colour of a cell
// that is neither selected nor the current cell, a bold font (a true
// value), the shown text in the owner's format (editing still starts from
// the field's value).
class DBGridCellLook
{
public:
    virtual ~DBGridCellLook() = default;
    virtual QVariant CellBackground(int /*row*/, int /*column*/) const { return {}; }
    virtual QVariant CellForeground(int /*row*/, int /*column*/) const { return {}; }
    virtual QVariant CellText(int /*row*/, int /*column*/) const { return {}; }
    virtual QVariant CellBold(int /*row*/, int /*column*/) const { return {}; }
};

// The grid's columns over the dataset adapter: one column per grid column,
// the values and edits of the adapter, titles, read-only columns, pick lists
// and the painting of the selected rows.
class DBGridModel : public QAbstractProxyModel
{
    Q_OBJECT
public:
    enum Roles { PickListRole = Qt::UserRole + 1, FieldNameRole };

    DBGridModel(TDBGrid* grid, DatasetModel* source);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    void columnsChanged();
    void rowsPaintChanged();

private:
    TDBGrid* m_grid;
    DatasetModel* m_adapter;
};

class TDBGrid : public QTableView
{
    Q_OBJECT
public:
    explicit TDBGrid(QWidget* parent = nullptr);
    ~TDBGrid() override;

    Dataset* DataSet() const { return m_dataset; }
    void SetDataSet(Dataset* dataset);
    DatasetModel* Adapter() const { return m_adapter; }

    // The columns. Without a list of its own the grid shows one column per
    // field of the dataset (rebuilt when the fields change).
    void SetColumns(const QList<TColumn>& columns);
    bool HasOwnColumns() const { return m_ownColumns; }
    int ColumnCount() const { return int(m_columns.size()); }
    const TColumn& Column(int index) const { return m_columns.at(index); }
    // Change a column in place, then call ColumnsChanged.
    TColumn& ColumnRef(int index) { return m_columns[index]; }
    void ColumnsChanged();
    // After a change of a column's read-only mark or pick list only: both
    // are read when a cell is edited, so the rows are not read again (an
    // editor that is open goes, through ColumnsChanged).
    void ColumnEditingChanged();
    void SetColumnWidth(int index, int width);
    int ColumnWidth(int index) const;
    // The field a column shows; nullptr when it has none.
    Field* ColumnField(int index) const;
    // Shown: the column is visible and so is its field.
    bool ColumnShown(int index) const;
    // The number of columns with a field.
    int FieldCount() const;
    // The field of the n-th column that has a field; nullptr past the end.
    Field* GridField(int index) const;

    // The column of the current cell (-1 when none).
    int SelectedIndex() const;
    void SetSelectedIndex(int column);

    // The selected records, as bookmarks in the order they were picked.
    const QList<QByteArray>& SelectedRows() const { return m_selected; }
    int SelectedCount() const { return int(m_selected.size()); }
    bool IsSelected(const QByteArray& bookmark) const { return m_selected.contains(bookmark); }
    bool CurrentRowSelected() const;
    void SetCurrentRowSelected(bool selected);
    void ClearSelectedRows();
    // Whether the view row shows a selected record (for painting).
    bool RowShownSelected(int row) const { return m_selectedViewRows.contains(row); }
    // The owner's look of the cells (nullptr: the grid's own). The grid does
    // not own it; an owner that goes before the grid takes it out.
    void SetCellLook(const DBGridCellLook* look);
    const DBGridCellLook* CellLook() const { return m_cellLook; }

    // Whether the view row is the current record (marked in the grid).
    bool IsCurrentRow(int row) const
    {
        return row >= 0 && currentIndex().isValid() && currentIndex().row() == row;
    }

signals:
    void selectionChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void defaultColumns();
    void applyColumns();
    void datasetMoved(int row);
    void refreshSelectedRows();
    void toggleRow(int row, bool on);

    QPointer<Dataset> m_dataset;
    DatasetModel* m_adapter = nullptr;
    DBGridModel* m_model = nullptr;
    QList<TColumn> m_columns;
    bool m_ownColumns = false;
    const DBGridCellLook* m_cellLook = nullptr;
    QList<QByteArray> m_selected;
    QSet<int> m_selectedViewRows;
    int m_anchorRow = -1;
    // A plain press on a row of a multi-selection clears the others only on
    // release, so the selection can still be dragged away.
    bool m_clearOnRelease = false;
    bool m_syncing = false;
};

// ---- the routines ----------------------------------------------------------

QString CheckedColumnsLikeFilter(TDBGrid* grid, QListWidget* checkListBox, const QString& searchText);
void SetDBGridColumnWidths(TDBGrid* grid);
// The same with other measuring rules: "XX" appended to every value (not
// only in one-letter columns), each value's width times a factor (rounded
// half to even), and the notice about disabled controls or none.
struct ColumnWidthRules
{
    bool appendXXToAll = false;
    double factor = 1.0;
    bool noticeDisabledControls = true;
};
void SetDBGridColumnWidths(TDBGrid* grid, const ColumnWidthRules& rules);
void DBGridFillLastColumn(TDBGrid* grid);
void DBGridAutoSize(TDBGrid* grid);
// Shows "Exception in DBGridFieldByName: ..." and gives nullptr on an error.
Field* DBGridFieldByName(TDBGrid* grid, const QString& fieldName);
int DBGridColumnIndexByFieldName(TDBGrid* grid, const QString& fieldName);
// Searching from the last column; -1 when none.
int DBGridColumnByFieldName(TDBGrid* grid, const QString& fieldName);
void DBGridColumnsWritable(TDBGrid* grid);
// Raises DatasetError when the grid has no column for the field or the value
// does not fit it; a refused post raises with the server's message.
void DBGridSetFieldValue(TDBGrid* grid, const QString& fieldName, const QString& value);
void DBGridSetFieldValueSelected(TDBGrid* grid, const QString& fieldName, const QString& value);
void DBGridMarkAll(TDBGrid* grid, bool selected);
void DBGridInvertSelection(TDBGrid* grid);
QString DBGridSelectedValuesCsv(TDBGrid* grid, const QString& fieldName);
void DBGridSelectByValues(TDBGrid* grid, const QString& fieldName, const QString& commaList, bool restore);
void DBGridRecordToStrings(TDBGrid* grid, bool visibleOnly, QStringList& list);
void DBGridRecordFromStrings(TDBGrid* grid, bool visibleOnly, const QStringList& list);
bool DBGridRecordFromList(TDBGrid* grid, const QStringList& list);
void DBGridSelectionToStringGrid(TDBGrid* grid, StringGridData& stringGrid);
// The text DBGridToClipboardCsv puts on the clipboard.
QString DBGridCsvText(TDBGrid* grid);
void DBGridToClipboardCsv(TDBGrid* grid);
void DBGridSelectionToMemo(TDBGrid* grid, bool withTitle, QStringList& memo, const QString& separator,
                           const QString& quote);
void DBGridSelectionExpandTemplate(TDBGrid* grid, const QString& templateText, QStringList& list);
QString DBGridInfo(TDBGrid* grid);
QString DBGridNumericLetters(TDBGrid* grid);
void OptionLettersToFieldNames(TDBGrid* grid, const QString& optionLetters, QStringList& list);
// Whether the sum message names the option letters after "Som:" ("Som:(aBc)").
enum class SumHeading { Plain, WithLetters };
// Shows the sum message and returns its text.
QString DBGridSumColumns(TDBGrid* grid, const QString& optionLetters, SumHeading heading = SumHeading::Plain);
void readdisplaylabels(const QString& iniFileName, Dataset* dataset, TDBGrid* grid, const QString& tableName);
// The index of the first line that failed, -1 when all were written.
int DBGridPasteLines(TDBGrid* grid, const QStringList& memo, const QString& separator, bool append);
bool DBGridPasteLine(TDBGrid* grid, int startColumn, const QString& line, const QString& separator);
bool DBGridSelectionToHtml(TDBGrid* grid, const QString& title, QStringList& buffer);
void DatasetToHtmlPage(const QString& title, const QString& styleSheet, TDBGrid* grid,
                       QListWidget* checkListBox, bool selectedOnly, bool forward, QStringList& buffer);

} // namespace tavo
