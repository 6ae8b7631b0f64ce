#pragma once

// The filter grid under a data grid: one column per data-grid column, the
// column titles in row 0, rows of the owner's below them (the table
// browser's sums row), then a "from" row (or the value to equal) and a "to"
// row. The values become a filter text for the data grid's dataset.

#include <QTableWidget>

#include <functional>

namespace tavo {

class TDBGrid;
class TFieldSearch;

class TVekStringGridDBFilter : public QTableWidget
{
    Q_OBJECT
public:
    // `fixedRows`: the rows above the two value rows (titles first).
    explicit TVekStringGridDBFilter(QWidget* parent = nullptr, int fixedRows = 1);

    TDBGrid* DBGrid() const { return FDBGrid; }
    int FixedRows() const { return m_fixedRows; }
    int FromRow() const { return m_fixedRows; }
    int ToRow() const { return m_fixedRows + 1; }

    // Binds the filter grid to the data grid: titles, emptied value cells and
    // column widths from the data grid, then the check list follows.
    void Filterinit(TDBGrid* grid, TFieldSearch* checklist);
    // The filter text of the values; with `Doimmediately` it is applied
    // (through ApplyFilter when set, else as the dataset's filter).
    QString Filter(bool Doimmediately);
    // The check list ticks the columns that hold a value; their data-grid
    // titles are drawn bold.
    void FilterToChecklist(TFieldSearch* checklist);
    // Ends an edit in progress, ticks the check list and applies the filter;
    // true when the dataset is filtered afterwards.
    bool FilterUpdate(TFieldSearch* checklist);
    // Column widths and visibility copied from the data grid.
    void Realign();

    QString Cell(int column, int row) const;
    void SetCell(int column, int row, const QString& text);

    // How an applied filter text reaches the dataset; false when refused.
    std::function<bool(const QString&)> ApplyFilter;

private:
    TDBGrid* FDBGrid = nullptr;
    int m_fixedRows;
};

} // namespace tavo
