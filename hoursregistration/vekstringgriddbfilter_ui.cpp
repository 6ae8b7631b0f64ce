/*
 * Shows a small table in which limits per data-grid column are typed, and turns them into a filter
 * for the grid's dataset. Filterinit binds the two and must run first, as it creates the cells and
 * sets the column count; Realign later copies widths and visibility. FilterUpdate is the full
 * path: it ends editing, refreshes ticks and bold titles, builds the text and applies it. Columns
 * of table, data grid and check list are matched by index.
 */
#include "hoursregistration/vekstringgriddbfilter_ui.h"

#include "hoursregistration/gridfilter.h"

#include "database/fieldsearch.h"
#include "foundation/dbgrid_ui.h"
#include "foundation/lists.h"
#include "platform/dataset.h"
#include "platform/userinteraction.h"

#include <QHeaderView>

namespace tavo {

TVekStringGridDBFilter::TVekStringGridDBFilter(QWidget* parent, int fixedRows)
    : QTableWidget(fixedRows + 2, 0, parent), m_fixedRows(qMax(1, fixedRows))
{
    // Set again from the limited count: the base got fixedRows as passed, so 0 gave 2 rows where 3
    // are needed.
    setRowCount(m_fixedRows + 2);
    horizontalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(20);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

QString TVekStringGridDBFilter::Cell(int column, int row) const
{
    const QTableWidgetItem* it = item(row, column);
    return it ? it->text() : QString();
}

void TVekStringGridDBFilter::SetCell(int column, int row, const QString& text)
{
    if (column < 0 || column >= columnCount() || row < 0 || row >= rowCount())
        return;
    if (QTableWidgetItem* it = item(row, column))
        it->setText(text);
    else
        setItem(row, column, new QTableWidgetItem(text));
}

void TVekStringGridDBFilter::Filterinit(TDBGrid* grid, TFieldSearch* checklist)
{
    // Bound even when the dataset is closed; the table is then only emptied and the old columns
    // stay.
    FDBGrid = grid;
    Dataset* ds = grid ? grid->DataSet() : nullptr;
    clearContents();
    if (!ds || !ds->Active())
        return;
    setFont(grid->font());
    setColumnCount(grid->ColumnCount());
    QFont bold = font();
    bold.setBold(true);
    for (int c = 0; c < columnCount(); ++c) {
        for (int r = 0; r < rowCount(); ++r) {
            auto* it = new QTableWidgetItem;
            if (r < m_fixedRows) {
                // titles and the owner's rows are not typed in
                it->setFlags(Qt::ItemIsEnabled);
                it->setTextAlignment(r == 0 ? Qt::AlignLeft | Qt::AlignVCenter
                                            : Qt::AlignRight | Qt::AlignVCenter);
            }
            setItem(r, c, it);
        }
        Field* f = grid->ColumnField(c);
        item(0, c)->setText(f ? f->DisplayLabel() : QString());
        item(0, c)->setFont(bold);
    }
    Realign();
    FilterToChecklist(checklist);
}

void TVekStringGridDBFilter::Realign()
{
    if (!FDBGrid || !FDBGrid->DataSet() || !FDBGrid->DataSet()->Active())
        return;
    // After columns are added or removed in the data grid the indexes no longer pair up; nothing
    // is copied until Filterinit has run again.
    if (FDBGrid->ColumnCount() != columnCount())
        return;
    for (int c = 0; c < columnCount(); ++c) {
        setColumnHidden(c, !FDBGrid->ColumnShown(c) || FDBGrid->isColumnHidden(c));
        setColumnWidth(c, FDBGrid->columnWidth(c));
    }
    // the data grid's record column stands above the filter grid's row titles
    verticalHeader()->setFixedWidth(FDBGrid->verticalHeader()->width());
}

QString TVekStringGridDBFilter::Filter(bool Doimmediately)
{
    QList<TGridFilterColumn> columns;
    if (FDBGrid) {
        for (int c = 0; c < columnCount() && c < FDBGrid->ColumnCount(); ++c) {
            Field* f = FDBGrid->ColumnField(c);
            // A column without a field is left out, as there is no name to filter on.
            if (f)
                columns.append({f->FieldName(), f->DataType(), Cell(c, FromRow()), Cell(c, ToRow())});
        }
    }
    const QString text = GridFilterText(columns);
    if (Doimmediately) {
        bool ok = false;
        if (ApplyFilter) {
            ok = ApplyFilter(text);
        } else if (Dataset* ds = FDBGrid ? FDBGrid->DataSet() : nullptr) {
            // The text goes in before filtering is switched; an empty text switches it off.
            ok = ds->SetFilter(text) && ds->SetFiltered(!text.isEmpty());
        }
        if (!ok)
            ShowMessage(QStringLiteral("TVekStringGridDBFilter.Filter failed"));
    }
    return text;
}

void TVekStringGridDBFilter::FilterToChecklist(TFieldSearch* checklist)
{
    QStringList items;
    if (checklist)
        for (const TFieldCheckItem& i : checklist->CheckListBoxFilter)
            items << i.Text;
    // Collected over the loop, so the data grid is told once at the end and only when a title
    // changed.
    bool boldChanged = false;
    for (int c = 0; c < columnCount(); ++c) {
        const bool valued = !Cell(c, FromRow()).trimmed().isEmpty() || !Cell(c, ToRow()).trimmed().isEmpty();
        if (FDBGrid && c < FDBGrid->ColumnCount() && FDBGrid->Column(c).Bold != valued) {
            FDBGrid->ColumnRef(c).Bold = valued;
            boldChanged = true;
        }
        if (!checklist || c >= int(items.size()))
            continue;
        TFieldCheckItem& item = checklist->CheckListBoxFilter[size_t(c)];
        // A column is ticked only when its title is found at its own index; otherwise the tick
        // stays as it was and the message names the item.
        if (!valued)
            item.Checked = false;
        else if (IndexOfFirstWord(Cell(c, 0), items) == c)
            item.Checked = true;
        else
            ShowMessage(QStringLiteral("Error in TVekStringGridDBFilter.FilterToChecklist:") + item.Text);
    }
    if (boldChanged)
        FDBGrid->ColumnsChanged();
}

bool TVekStringGridDBFilter::FilterUpdate(TFieldSearch* checklist)
{
    // leaving the cell ends an edit in progress
    if (state() == QAbstractItemView::EditingState)
        setCurrentCell(rowCount() - 1, currentColumn() < 0 ? 0 : currentColumn());
    FilterToChecklist(checklist);
    Dataset* ds = FDBGrid ? FDBGrid->DataSet() : nullptr;
    if (!ds)
        return false;
    const QString text = Filter(false);
    const bool ok = ApplyFilter ? ApplyFilter(text) : ds->SetFilter(text) && ds->SetFiltered(!text.isEmpty());
    if (!ok) {
        ShowMessage(QStringLiteral("Fout in Filterupdate\r\n") + ds->Filter());
        return false;
    }
    // The dataset's own state is given back, so after an empty text was applied as its filter the
    // answer is false without any failure.
    return ds->Filtered();
}

} // namespace tavo
