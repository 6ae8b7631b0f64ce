/*
 * Shows a dataset in a table view with its own list of columns, and holds the routines that work
 * over such a grid: sizing, selecting, exporting, summing and pasting. Data runs from the dataset
 * through a DatasetModel to DBGridModel, which finds fields by column name and adds colours and
 * fonts; edits go back the same way. The dataset's cursor and the view's current cell follow each
 * other, and m_syncing stops one from setting off the other again. Selected records are kept as
 * bookmarks in order of selection. The routines over a selection move the dataset's cursor, so
 * they read and write the current record.
 */
#include "foundation/dbgrid_ui.h"

#include "foundation/datasetroutines.h"
#include "foundation/dbgrid.h"
#include "foundation/html.h"
#include "foundation/htmlpages.h"
#include "foundation/lists.h"
#include "foundation/lists_ui.h"
#include "foundation/stringgrid.h"
#include "foundation/strings.h"
#include "platform/datasetmodel.h"
#include "platform/hooks.h"
#include "platform/inifile.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPalette>
#include <QStyle>
#include <QStyledItemDelegate>
#include <functional>

#include <QTimer>
#include <cmath>

namespace tavo {

// ---- model -------------------------------------------------------------------

DBGridModel::DBGridModel(TDBGrid* grid, DatasetModel* source)
    : QAbstractProxyModel(grid), m_grid(grid), m_adapter(source)
{
    // The proxy base class does not pass on resets and data changes of its source, so they are
    // forwarded here; without that the view would keep showing old rows.
    setSourceModel(source);
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(source, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); });
    connect(source, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) {
                // Source columns and grid columns do not match by position, so a change is
                // reported for the full width of the rows. Without columns the last column would
                // be -1, hence the test.
                if (columnCount() > 0)
                    emit dataChanged(index(from.row(), 0), index(to.row(), columnCount() - 1));
            });
}

QModelIndex DBGridModel::index(int row, int column, const QModelIndex& parent) const
{
    // A position outside the table gives an invalid index, on which callers such as mapFromSource
    // and SetSelectedIndex rely when the grid is empty.
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex DBGridModel::parent(const QModelIndex&) const
{
    return {};
}

int DBGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_adapter->rowCount();
}

int DBGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_grid->ColumnCount();
}

// Keeps the row and finds the source column through the field name, so grid columns may stand in
// another order than the fields or leave some out. The result is invalid for a column without a
// field name or with a field the adapter does not show; data() and flags() have their own answer
// for that case.
QModelIndex DBGridModel::mapToSource(const QModelIndex& proxyIndex) const
{
    if (!proxyIndex.isValid() || proxyIndex.column() >= m_grid->ColumnCount())
        return {};
    const int column = m_adapter->columnOfField(m_grid->Column(proxyIndex.column()).FieldName);
    if (column < 0 || m_grid->Column(proxyIndex.column()).FieldName.isEmpty())
        return {};
    return m_adapter->index(proxyIndex.row(), column);
}

QModelIndex DBGridModel::mapFromSource(const QModelIndex& sourceIndex) const
{
    const Field* f = sourceIndex.isValid() ? m_adapter->fieldAt(sourceIndex.column()) : nullptr;
    if (!f)
        return {};
    // A field shown in two grid columns maps to the first of them.
    for (int c = 0; c < m_grid->ColumnCount(); ++c)
        if (m_grid->ColumnField(c) == f)
            return index(sourceIndex.row(), c);
    return {};
}

// Colours are decided in a fixed order: a selected row wins over the cell look, and the look wins
// over the mark of the current row. Text comes from the look first, then from the adapter, and
// last straight from the dataset.
QVariant DBGridModel::data(const QModelIndex& idx, int role) const
{
    if (!idx.isValid())
        return {};
    const TColumn& column = m_grid->Column(idx.column());
    const DBGridCellLook* look = m_grid->CellLook();
    switch (role) {
    case Qt::BackgroundRole:
        if (m_grid->RowShownSelected(idx.row()))
            return m_grid->palette().brush(QPalette::Active, QPalette::Highlight);
        // The current cell skips the look's colours, so the mark of the current row stays visible
        // there.
        if (look && m_grid->currentIndex() != idx)
            if (const QVariant own = look->CellBackground(idx.row(), idx.column()); own.isValid())
                return own;
        if (m_grid->IsCurrentRow(idx.row())) {
            // The current record stands out, also while the grid has no focus.
            QColor mark = m_grid->palette().color(QPalette::Active, QPalette::Highlight);
            // An alpha of 70 out of 255 is about 27 percent, which keeps the current row apart
            // from selected rows, drawn in the full highlight colour.
            mark.setAlpha(70);
            return QBrush(mark);
        }
        return {};
    case Qt::ForegroundRole:
        if (m_grid->RowShownSelected(idx.row()))
            return m_grid->palette().brush(QPalette::Active, QPalette::HighlightedText);
        if (look && m_grid->currentIndex() != idx)
            if (const QVariant own = look->CellForeground(idx.row(), idx.column()); own.isValid())
                return own;
        return {};
    case Qt::FontRole:
        if (column.Bold || (look && look->CellBold(idx.row(), idx.column()).toBool())) {
            QFont f = m_grid->font();
            f.setBold(true);
            return f;
        }
        return {};
    case PickListRole:
        return column.PickList;
    case FieldNameRole:
        return column.FieldName;
    case Qt::DisplayRole:
        if (look)
            if (const QVariant own = look->CellText(idx.row(), idx.column()); own.isValid())
                return own;
        break;
    default:
        break;
    }
    // The edit role arrives here without passing the look, so an editor starts with the field's
    // own value even where the look shows another text.
    const QModelIndex source = mapToSource(idx);
    if (source.isValid())
        return m_adapter->data(source, role);
    // A field the adapter does not show (a hidden field): its text, for
    // routines that read the model.
    Field* f = m_grid->ColumnField(idx.column());
    if (f && (role == Qt::DisplayRole || role == Qt::EditRole) && m_grid->DataSet())
        return f->TextOf(m_grid->DataSet()->ValueAt(idx.row(), f->Index()));
    return {};
}

// A column title goes first, then the field's display label, then the bare field name when the
// dataset lacks the field. The tooltip is the field name in each case, so a renamed column can
// still be traced to its field.
QVariant DBGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section >= 0 && section < m_grid->ColumnCount()) {
        const TColumn& column = m_grid->Column(section);
        if (role == Qt::DisplayRole) {
            if (!column.Title.isEmpty())
                return column.Title;
            const Field* f = m_grid->ColumnField(section);
            return f ? f->DisplayLabel() : column.FieldName;
        }
        if (role == Qt::ToolTipRole)
            return column.FieldName;
        if (role == Qt::FontRole && column.Bold) {
            QFont f = m_grid->font();
            f.setBold(true);
            return f;
        }
        return {};
    }
    // Row numbers count from 1 while sections count from 0. The mark is part of the text, so
    // currentChanged must report a header change when the current row moves.
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return m_grid->IsCurrentRow(section) ? QStringLiteral("\u25B6 %1").arg(section + 1)
                                             : QVariant(section + 1);
    return {};
}

Qt::ItemFlags DBGridModel::flags(const QModelIndex& idx) const
{
    if (!idx.isValid())
        return Qt::NoItemFlags;
    const QModelIndex source = mapToSource(idx);
    Qt::ItemFlags fl =
        source.isValid() ? m_adapter->flags(source) : (Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    // ReadOnly can only take editing away; a column that is not read-only still gets no more than
    // the adapter allows.
    if (m_grid->Column(idx.column()).ReadOnly)
        fl &= ~Qt::ItemIsEditable;
    return fl;
}

bool DBGridModel::setData(const QModelIndex& idx, const QVariant& value, int role)
{
    // The column's own flag is tested here too, so a write through the model is refused for a
    // read-only column just as typing is.
    if (!(flags(idx) & Qt::ItemIsEditable))
        return false;
    const QModelIndex source = mapToSource(idx);
    return source.isValid() && m_adapter->setData(source, value, role);
}

void DBGridModel::columnsChanged()
{
    // The reset itself changes nothing; its purpose is the modelReset handler in
    // TDBGrid::SetDataSet, which applies the columns and puts the selection and current row back.
    // A plain data change would not do, because the number of columns may differ.
    beginResetModel();
    endResetModel();
}

void DBGridModel::rowsPaintChanged()
{
    // Without rows or columns the corner indexes would be invalid. The two roles tell listeners
    // that no text has changed.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                         {Qt::BackgroundRole, Qt::ForegroundRole});
}

// ---- pick lists ----------------------------------------------------------------

namespace {

// Gives a column with a pick list an editable combo box and other columns the standard editor. The
// list is a suggestion and not a limit, since text outside it can be typed and is written as it
// stands.
class PickListDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        // The list comes through a model role, so the delegate needs no knowledge of the grid or
        // its columns.
        const QStringList pick = index.data(DBGridModel::PickListRole).toStringList();
        if (pick.isEmpty())
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto* combo = new QComboBox(parent);
        combo->setEditable(true);
        combo->addItems(pick);
        return combo;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // The text is set instead of an item being chosen, so a value missing from the list is
        // shown unchanged and not replaced by the first item.
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            combo->setCurrentText(index.data(Qt::EditRole).toString());
        else
            QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            model->setData(index, combo->currentText());
        else
            QStyledItemDelegate::setModelData(editor, model, index);
    }
};

// Controls off for a walk, on again however the walk ends.
class ControlsOff
{
public:
    explicit ControlsOff(Dataset* ds) : m_ds(ds)
    {
        if (m_ds)
            m_ds->DisableControls();
    }
    ~ControlsOff()
    {
        if (m_ds)
            m_ds->EnableControls();
    }
    // A copy would enable the controls a second time for a single disable.
    ControlsOff(const ControlsOff&) = delete;
    ControlsOff& operator=(const ControlsOff&) = delete;

private:
    // Becomes null when the dataset is destroyed during the walk, so the destructor then does
    // nothing.
    QPointer<Dataset> m_ds;
};

// The current record remembered and controls off; back to it and controls on
// however the walk ends.
class PositionKept
{
public:
    explicit PositionKept(Dataset* ds) : m_ds(ds)
    {
        if (m_ds)
            DatasetBookmarkDisable(*m_ds, m_bookmark);
    }
    ~PositionKept()
    {
        // Uses the bookmark filled by the constructor; the two calls form a pair that must share
        // the same variable.
        if (m_ds)
            DatasetBookmarkRestore(*m_ds, m_bookmark);
    }
    PositionKept(const PositionKept&) = delete;
    PositionKept& operator=(const PositionKept&) = delete;

private:
    QPointer<Dataset> m_ds;
    QByteArray m_bookmark;
};

// The common guard of the routines: a missing grid, a missing dataset and a closed dataset all
// give null, so callers test one pointer.
Dataset* openDataset(TDBGrid* grid)
{
    Dataset* ds = grid ? grid->DataSet() : nullptr;
    return ds && ds->Active() ? ds : nullptr;
}

// Calls `visit` on every selected record whose bookmark is still valid, in
// selection order (or reversed).
void forSelected(TDBGrid* grid, const std::function<void()>& visit, bool forward = true)
{
    // Not tested for null; callers check with openDataset first.
    Dataset* ds = grid->DataSet();
    // Works on its own copy of the list, so `visit` may change the selection without disturbing
    // the walk. A bookmark that no longer leads to a record is skipped, and the cursor stays on
    // the last record reached.
    QList<QByteArray> rows = grid->SelectedRows();
    if (!forward)
        std::reverse(rows.begin(), rows.end());
    for (const QByteArray& bookmark : rows)
        if (ds->BookmarkValid(bookmark) && ds->GotoBookmark(bookmark))
            visit();
}

// Prefers the field's name over the column title, where headerData prefers the title. The two can
// therefore differ for a column with a title of its own.
QString columnDisplayName(TDBGrid* grid, int column)
{
    const Field* f = grid->ColumnField(column);
    if (f)
        return f->DisplayName();
    return grid->Column(column).Title;
}

// A header that remembers the size each title needs. Qt measures every
// section again whenever the model is reset or a title changes (the current
// row's mark moves), and a grid's model is reset on every reopen, filter and
// sort; measuring shapes the title's text each time. The size depends only on
// the title, the font it is drawn in and whether sort marks are shown, so it
// is remembered per title. Titles with an icon or a size of their own are
// measured as usual.
class TGridHeader : public QHeaderView
{
public:
    TGridHeader(Qt::Orientation orientation, QWidget* parent) : QHeaderView(orientation, parent)
    {
        // As the table view's own headers.
        setSectionsClickable(true);
        setHighlightSections(true);
    }

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override
    {
        QAbstractItemModel* m = model();
        if (!m || m->headerData(logicalIndex, orientation(), Qt::SizeHintRole).isValid() ||
            m->headerData(logicalIndex, orientation(), Qt::DecorationRole).isValid())
            return QHeaderView::sectionSizeFromContents(logicalIndex);
        const QVariant fontData = m->headerData(logicalIndex, orientation(), Qt::FontRole);
        // A model without a font for this section returns an empty variant, and then the header's
        // own font counts.
        const QFont shown = fontData.canConvert<QFont>() ? qvariant_cast<QFont>(fontData) : font();
        qsizetype f = 0;
        // A linear search is enough, as a grid draws its titles in few fonts.
        while (f < m_fonts.size() && !(m_fonts[f].font == shown))
            ++f;
        if (f == m_fonts.size())
            m_fonts.append({shown, {}});
        // The reference stays valid because nothing is appended to m_fonts further down in this
        // method.
        QHash<QString, QSize>& measured = m_fonts[f].measured;
        // The last character tells whether sort marks are shown: the title Naam becomes Naam1 with
        // them and Naam0 without. As it is exactly one character at the end, two different titles
        // cannot share a key.
        const QString key = m->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString() +
                            QChar(isSortIndicatorShown() ? u'1' : u'0');
        const auto known = measured.constFind(key);
        if (known != measured.cend())
            return *known;
        const QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
        // In the vertical header nearly every row has a title of its own, so the table would grow
        // with the dataset. Emptying it limits the memory, at the price of measuring some titles
        // again.
        if (measured.size() >= 4096) // a long walk of row numbers
            measured.clear();
        measured.insert(key, size);
        return size;
    }

    bool event(QEvent* e) override
    {
        // A style or polish event can change margins without changing a title or font, so the
        // remembered sizes would be wrong. They are dropped before the base class handles the
        // event and may measure again.
        if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange ||
            e->type() == QEvent::Polish)
            m_fonts.clear();
        return QHeaderView::event(e);
    }

private:
    // The sizes per font a title is drawn in (the grid's own, a bold one).
    struct Measured
    {
        QFont font;
        QHash<QString, QSize> measured;
    };
    // Mutable because sectionSizeFromContents is const and fills it.
    mutable QList<Measured> m_fonts;
};

} // namespace

// ---- grid ----------------------------------------------------------------------

TDBGrid::TDBGrid(QWidget* parent) : QTableView(parent)
{
    // The headers are installed before the connections below are changed, because those apply to
    // the header in place at that moment.
    setHorizontalHeader(new TGridHeader(Qt::Horizontal, this));
    setVerticalHeader(new TGridHeader(Qt::Vertical, this));
    // A title click sorts; it must not make the top row the current record,
    // as the table view's column selection would (the grid keeps its own
    // row selection).
    disconnect(horizontalHeader(), &QHeaderView::sectionPressed, this, nullptr);
    disconnect(horizontalHeader(), &QHeaderView::sectionEntered, this, nullptr);
    setSelectionMode(QAbstractItemView::NoSelection); // the grid keeps its own row selection
    setItemDelegate(new PickListDelegate(this));
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // A width dragged by the user is stored in the column, so applyColumns can bring it back after
    // a reset. Hiding a section reports size 0, which must not replace the stored width.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        if (section >= 0 && section < ColumnCount() && size > 0)
            m_columns[section].Width = size;
    });
}

TDBGrid::~TDBGrid() = default;

void TDBGrid::SetCellLook(const DBGridCellLook* look)
{
    // Only the pointer is stored, and data() reads through it at each paint, so the object must
    // live as long as it is set here. A repaint is enough, since the model keeps no copy of the
    // look's answers.
    m_cellLook = look;
    viewport()->update();
}

// Takes the old chain down, then builds adapter, columns, model and connections in that order. A
// null dataset leaves the grid without a model, which is why other methods test m_model.
void TDBGrid::SetDataSet(Dataset* dataset)
{
    if (m_dataset)
        disconnect(m_dataset, nullptr, this, nullptr);
    // A view without a model would only get a new empty one.
    if (model())
        setModel(nullptr);
    // The view has let go of the model by now, and the model goes before the adapter it points to.
    // Another order would leave a pointer to a deleted object in use.
    delete m_model;
    delete m_adapter;
    m_model = nullptr;
    m_adapter = nullptr;
    // The bookmarks belong to the old dataset and mean nothing in the new one.
    m_selected.clear();
    m_selectedViewRows.clear();
    m_dataset = dataset;
    if (!dataset)
        return;
    m_adapter = new DatasetModel(dataset, this);
    // The model's column count comes from m_columns, so the default columns must exist before the
    // view receives the model.
    if (!m_ownColumns)
        defaultColumns();
    m_model = new DBGridModel(this, m_adapter);
    setModel(m_model);
    // Connected after setModel on purpose: slots run in order of connection, so the view and its
    // headers have handled the reset before widths, hidden columns, selection and current row are
    // put back.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        if (!m_ownColumns)
            defaultColumns();
        applyColumns();
        if (!m_selected.isEmpty())
            refreshSelectedRows();
        if (m_dataset)
            datasetMoved(m_dataset->CurrentIndex());
    });
    connect(dataset, &Dataset::currentChanged, this, [this](int row) { datasetMoved(row); });
    applyColumns();
    datasetMoved(dataset->CurrentIndex());
}

void TDBGrid::defaultColumns()
{
    // Kept as they are while the fields stay the same, so widths survive a
    // reopen or a walk.
    QStringList names;
    if (m_dataset)
        names = m_dataset->FieldNames();
    QStringList present;
    for (const TColumn& c : m_columns)
        present << c.FieldName;
    // Names and their order must both be equal. A field added, removed or moved rebuilds the list,
    // and stored widths and titles are then lost.
    if (present == names)
        return;
    m_columns.clear();
    const int charWidth = fontMetrics().averageCharWidth();
    for (const QString& name : names) {
        TColumn c;
        c.FieldName = name;
        // The names are empty without a dataset, so m_dataset is not null inside this loop.
        const Field* f = m_dataset->FindField(name);
        // The display width is kept between 4 and 40 characters, and an unknown field counts as
        // 10. With an average character of 7 pixels a field of 60 characters gets 40 * 7 + 12 =
        // 292 pixels, unless its label is wider.
        const int chars = f ? qBound(4, f->DisplayWidth(), 40) : 10;
        c.Width = qMax(fontMetrics().horizontalAdvance(f ? f->DisplayLabel() : name), chars * charWidth) + 12;
        m_columns << c;
    }
}

void TDBGrid::SetColumns(const QList<TColumn>& columns)
{
    // From here on the columns belong to the caller: neither a reset nor another dataset replaces
    // them with the default ones.
    m_ownColumns = true;
    m_columns = columns;
    ColumnsChanged();
}

void TDBGrid::ColumnsChanged()
{
    if (m_model)
        m_model->columnsChanged(); // applies the columns through the reset
}

void TDBGrid::ColumnEditingChanged()
{
    // A reset closes an open editor, which may no longer be allowed for its column. With no editor
    // open the flags are asked again at the next edit, so a repaint is enough.
    if (state() == QAbstractItemView::EditingState)
        ColumnsChanged();
    else
        viewport()->update();
}

void TDBGrid::applyColumns()
{
    if (!m_model)
        return;
    for (int i = 0; i < ColumnCount(); ++i) {
        setColumnHidden(i, !ColumnShown(i));
        // A width of 0 leaves the section at the size the header gave it. The resize comes back
        // through the sectionResized handler, which stores the size in the same column again.
        if (m_columns[i].Width > 0)
            horizontalHeader()->resizeSection(i, m_columns[i].Width);
    }
}

void TDBGrid::SetColumnWidth(int index, int width)
{
    if (index < 0 || index >= ColumnCount())
        return;
    // Stored also without a model, so a width set early is applied once a dataset arrives.
    m_columns[index].Width = width;
    if (m_model)
        horizontalHeader()->resizeSection(index, width);
}

int TDBGrid::ColumnWidth(int index) const
{
    // This is the stored width, not the one on screen. A hidden column still reports its width, so
    // a sum over columns must test ColumnShown as well.
    return index >= 0 && index < ColumnCount() ? m_columns[index].Width : 0;
}

Field* TDBGrid::ColumnField(int index) const
{
    if (!m_dataset || index < 0 || index >= ColumnCount() || m_columns[index].FieldName.isEmpty())
        return nullptr;
    // Looked up by name at each call and not remembered here, so no old field pointer is left
    // behind when the dataset rebuilds its fields.
    return m_dataset->FindField(m_columns[index].FieldName);
}

bool TDBGrid::ColumnShown(int index) const
{
    if (index < 0 || index >= ColumnCount() || !m_columns[index].Visible)
        return false;
    const Field* f = ColumnField(index);
    // Both the column and its field must be visible; a column without a field depends on its own
    // flag alone.
    return !f || f->Visible();
}

int TDBGrid::FieldCount() const
{
    int n = 0;
    for (int i = 0; i < ColumnCount(); ++i)
        if (ColumnField(i))
            ++n;
    return n;
}

// Counts only columns that have a field. When the first and third column have one and the second
// has none, index 1 gives the third column's field. A negative or too large index gives null.
Field* TDBGrid::GridField(int index) const
{
    for (int i = 0; i < ColumnCount(); ++i)
        if (Field* f = ColumnField(i); f && index-- == 0)
            return f;
    return nullptr;
}

int TDBGrid::SelectedIndex() const
{
    return currentIndex().isValid() ? currentIndex().column() : -1;
}

void TDBGrid::SetSelectedIndex(int column)
{
    if (!m_model || column < 0 || column >= ColumnCount())
        return;
    // Keeps the row and changes only the column; without a current cell the dataset's record
    // decides, or row 0 when there is none.
    const int row =
        currentIndex().isValid() ? currentIndex().row() : (m_dataset ? m_dataset->CurrentIndex() : -1);
    setCurrentIndex(m_model->index(qMax(row, 0), column));
}

bool TDBGrid::CurrentRowSelected() const
{
    if (!m_dataset || !m_dataset->Active())
        return false;
    const QByteArray bookmark = m_dataset->GetBookmark();
    return !bookmark.isEmpty() && m_selected.contains(bookmark);
}

// Keeps two lists in step: the bookmarks in order of selection, and the matching view rows. Asking
// for the state a record already has changes nothing and sends no signal, so callers may repeat
// the call freely.
void TDBGrid::SetCurrentRowSelected(bool selected)
{
    if (!m_dataset || !m_dataset->Active())
        return;
    const QByteArray bookmark = m_dataset->GetBookmark();
    if (bookmark.isEmpty())
        return;
    const int row = m_dataset->CurrentIndex();
    if (selected && !m_selected.contains(bookmark)) {
        m_selected << bookmark;
        m_selectedViewRows.insert(row);
    } else if (!selected && m_selected.contains(bookmark)) {
        m_selected.removeAll(bookmark);
        m_selectedViewRows.remove(row);
    } else {
        return;
    }
    if (m_model)
        m_model->rowsPaintChanged();
    emit selectionChanged();
}

void TDBGrid::ClearSelectedRows()
{
    if (m_selected.isEmpty())
        return;
    // Both lists are emptied together, as painting and the selection routines read different ones.
    m_selected.clear();
    m_selectedViewRows.clear();
    if (m_model)
        m_model->rowsPaintChanged();
    emit selectionChanged();
}

void TDBGrid::refreshSelectedRows()
{
    // Rows may have moved (sorting, filtering, a reopen): look each selected
    // record up again, without moving the cursor.
    m_selectedViewRows.clear();
    if (m_dataset && m_dataset->Active()) {
        for (const QByteArray& bookmark : std::as_const(m_selected)) {
            // A selected record that is filtered out has no row now but keeps its bookmark, so it
            // shows as selected again once the filter lets it through.
            const int row = m_dataset->RowOfBookmark(bookmark);
            if (row >= 0)
                m_selectedViewRows.insert(row);
        }
    }
    if (m_model)
        m_model->rowsPaintChanged();
}

void TDBGrid::datasetMoved(int row)
{
    // The row can lie outside the model while a dataset is empty or being reopened. The flag means
    // that the view itself started this move.
    if (m_syncing || !m_model || row < 0 || row >= m_model->rowCount())
        return;
    if (currentIndex().isValid() && currentIndex().row() == row)
        return;
    m_syncing = true;
    int column = currentIndex().isValid() ? currentIndex().column() : -1;
    // The column is kept when it can be seen; otherwise the first visible one is taken. With
    // columns 0 and 1 hidden this becomes 2, and with all hidden the loop ends on the last column,
    // since it stops one short.
    if (column < 0 || isColumnHidden(column)) {
        column = 0;
        while (column < ColumnCount() - 1 && isColumnHidden(column))
            ++column;
    }
    setCurrentIndex(m_model->index(row, column));
    m_syncing = false;
}

void TDBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // The mark of the current row moves along.
    if (m_model && previous.row() != current.row()) {
        // Both the row left and the row entered need repainting. Either can be -1 when there was
        // or is no current cell, so each is tested first.
        for (const int row : {previous.row(), current.row()})
            if (row >= 0 && row < m_model->rowCount() && m_model->columnCount() > 0) {
                emit m_model->dataChanged(m_model->index(row, 0),
                                          m_model->index(row, m_model->columnCount() - 1),
                                          {Qt::BackgroundRole});
                emit m_model->headerDataChanged(Qt::Vertical, row, row);
            }
    }
    if (m_syncing || !current.isValid() || !m_dataset || !m_dataset->Active())
        return;
    // A view row counts from 0 and a record number from 1, so row 4 is record 5. The flag is set
    // around the move because the dataset answers with currentChanged, which would lead back here
    // through datasetMoved.
    if (m_dataset->CurrentIndex() != current.row()) {
        m_syncing = true;
        m_dataset->SetRecNo(current.row() + 1);
        m_syncing = false;
    }
}

void TDBGrid::toggleRow(int row, bool on)
{
    // The dataset may have stayed on its old record after the click. In that case nothing is
    // toggled, as the selection would otherwise change for a record that was not clicked.
    if (!m_dataset || m_dataset->CurrentIndex() != row)
        return;
    SetCurrentRowSelected(on);
}

void TDBGrid::mousePressEvent(QMouseEvent* event)
{
    // Taken before the base class acts, because that may scroll the view and bring another row
    // under the same point.
    const QModelIndex hit = indexAt(event->position().toPoint());
    m_clearOnRelease = false;
    // The base class makes the clicked cell current, and currentChanged moves the dataset along.
    // The code below therefore works on the clicked record.
    QTableView::mousePressEvent(event);
    if (!hit.isValid() || event->button() != Qt::LeftButton || !m_dataset)
        return;
    const int row = hit.row();
    if (event->modifiers() & Qt::ControlModifier) {
        toggleRow(row, !CurrentRowSelected());
        m_anchorRow = row;
    } else if ((event->modifiers() & Qt::ShiftModifier) && m_anchorRow >= 0 &&
               m_anchorRow < m_model->rowCount()) {
        // The rows from the anchor up to the clicked one, in that order.
        const int step = row >= m_anchorRow ? 1 : -1;
        {
            // From anchor 5 to a click on row 2 this selects rows 5, 4, 3 and 2. Earlier selected
            // rows stay selected, and the anchor stays too, so a next shift click starts from the
            // same row. The block ends before datasetMoved, so controls are on again by then.
            ControlsOff off(m_dataset);
            for (int r = m_anchorRow;; r += step) {
                m_dataset->SetRecNo(r + 1);
                SetCurrentRowSelected(true);
                if (r == row)
                    break;
            }
        }
        datasetMoved(m_dataset->CurrentIndex());
    } else {
        // A click inside a selection of several rows waits with clearing until the button is
        // released, so the selection still stands while the button is down.
        if (CurrentRowSelected() && SelectedCount() > 1)
            m_clearOnRelease = true;
        else
            ClearSelectedRows();
        m_anchorRow = row;
    }
}

void TDBGrid::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    // The flag is set again at each press, so a release without such a press clears nothing.
    if (m_clearOnRelease) {
        m_clearOnRelease = false;
        ClearSelectedRows();
    }
}

void TDBGrid::keyPressEvent(QKeyEvent* event)
{
    const bool shiftMove = (event->modifiers() & Qt::ShiftModifier) &&
                           (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down);
    // The row is selected before the move and again after it: Shift+Down on row 3 selects rows 3
    // and 4. At the edge of the grid both calls meet the same record, and the second does nothing.
    if (shiftMove)
        SetCurrentRowSelected(true);
    QTableView::keyPressEvent(event);
    if (shiftMove)
        SetCurrentRowSelected(true);
    else if (event->key() == Qt::Key_Space && (event->modifiers() & Qt::ControlModifier))
        SetCurrentRowSelected(!CurrentRowSelected());
}

// ---- routines --------------------------------------------------------------------

QString CheckedColumnsLikeFilter(TDBGrid* grid, QListWidget* checkListBox, const QString& searchText)
{
    QString filter;
    Dataset* ds = grid ? grid->DataSet() : nullptr;
    // An empty search text returns before the loop, so the bold marks of the previous search stay
    // as they are.
    if (searchText.isEmpty() || !ds || !checkListBox)
        return filter;
    // Item i of the list stands for grid column i when marking and for dataset field i when
    // filtering, so the three must share one order. Their counts may differ, which is why each has
    // its own limit.
    for (int i = 0; i < checkListBox->count(); ++i) {
        const bool ticked = checkListBox->item(i)->checkState() == Qt::Checked;
        if (i < grid->ColumnCount())
            grid->ColumnRef(i).Bold = ticked;
        if (ticked && i < ds->FieldCount())
            AddLikeFilter(filter, *ds, ds->Fields(i)->FieldName(), searchText);
    }
    // One reset after the loop shows all bold titles at once.
    grid->ColumnsChanged();
    return filter;
}

void SetDBGridColumnWidths(TDBGrid* grid)
{
    SetDBGridColumnWidths(grid, ColumnWidthRules{});
}

// Gives each column the larger of its title and the texts in a sample of rows, plus 10 pixels. A
// title of 60 pixels and a widest text of 85 give 95 with factor 1. Nothing changes for a hidden
// grid or an empty dataset.
void SetDBGridColumnWidths(TDBGrid* grid, const ColumnWidthRules& rules)
{
    constexpr int kMaxFields = 101;
    int widths[kMaxFields];
    std::fill(std::begin(widths), std::end(widths), 3);
    Dataset* ds = openDataset(grid);
    if (!ds || !grid->isVisible() || ds->IsEmpty())
        return;
    if (rules.noticeDisabledControls && ds->ControlsDisabled())
        ShowTimedMessage(QStringLiteral("SetDBGridColumnWidths: ControlsDisabled"));
    const int count = qMin(grid->ColumnCount(), kMaxFields);
    {
        QFont bold = grid->font();
        bold.setBold(true);
        const QFontMetrics fm(bold);
        // Titles and texts are both measured in bold, so they still fit when a column is made bold
        // later. A column without a field starts at 10 pixels.
        for (int i = 0; i < count; ++i)
            widths[i] =
                fm.horizontalAdvance(grid->ColumnField(i) ? columnDisplayName(grid, i) : QString()) + 10;
        // The rows measured are up to 40 before the current one and 39 from
        // there on (none when the cursor stands past the only rows), read
        // without moving the cursor so no scroll event fires per row.
        if (ds->State() != DatasetState::Browse)
            ds->CheckBrowseMode();
        const int current = qMax(ds->CurrentIndex(), 0);
        const bool pastTheEnd = ds->Eof() && (ds->Bof() || current == 0);
        // With the cursor on row 100 of 500, first is 60 and end is 99, so rows 60 to 98 are
        // measured. On row 10 of 20 the range is 0 to 19, the whole dataset.
        const int first = ds->Bof() ? current : qMax(0, current - 40);
        const int end = pastTheEnd ? first : qMin(first + 39, ds->RecordCount());
        // Rows repeat their values (the project, the status, the author):
        // a text is measured once.
        QHash<QString, int> advances;
        for (int r = first; r < end; ++r) {
            const RowValues row = ds->RowAt(r);
            for (int i = 0; i < count; ++i) {
                const Field* f = grid->ColumnField(i);
                if (!f || !grid->ColumnShown(i))
                    continue;
                QString text = row.Text(*f);
                // A field with a name of one character gets room for two more letters. They are
                // added before the lookup, so the text with and without them are remembered apart.
                if (rules.appendXXToAll || f->FieldName().size() == 1)
                    text += QStringLiteral("XX");
                auto advance = advances.constFind(text);
                if (advance == advances.cend())
                    advance = advances.insert(text, fm.horizontalAdvance(text));
                // The factor is applied after the lookup, so the remembered value is the plain
                // width. A text of 50 pixels with factor 1.25 gives 62.5, rounded to the even 62,
                // plus 10 is 72.
                const int measured = static_cast<int>(std::nearbyint(*advance * rules.factor));
                widths[i] = qMax(widths[i], measured + 10);
            }
        }
    }
    for (int i = 0; i < count; ++i)
        if (widths[i] > 0)
            grid->SetColumnWidth(i, widths[i]);
}

// Gives the space left over to the last shown column. It stops early only when neither the parent
// nor the grid itself is wider than the columns together.
void DBGridFillLastColumn(TDBGrid* grid)
{
    if (!openDataset(grid))
        return;
    int sum = 0;
    for (int i = 0; i < grid->ColumnCount(); ++i)
        if (grid->ColumnShown(i))
            sum += grid->ColumnWidth(i);
    const int parentWidth = grid->parentWidget() ? grid->parentWidget()->width() : 0;
    if (parentWidth <= sum && grid->width() <= sum)
        return;
    // Stops at column 1, so the first column is never stretched, even when it is the only one
    // shown.
    for (int i = grid->ColumnCount() - 1; i >= 1; --i) {
        if (!grid->ColumnShown(i))
            continue;
        // With a grid of 600, columns of 400 together, a scroll bar of 17 and a last column of 80,
        // the new width is 80 + 600 - 400 - 17 - 18 = 245.
        const int scrollBar = grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
        // Never below a sliver: a grid narrower than its columns keeps them.
        grid->SetColumnWidth(i, qMax(3, grid->ColumnWidth(i) + grid->width() - sum - scrollBar - 18));
        return;
    }
}

void DBGridAutoSize(TDBGrid* grid)
{
    if (!grid || (grid->DataSet() && grid->DataSet()->ControlsDisabled()))
        return;
    // The order matters: the last column is filled from the sum of the widths that the first call
    // has just set.
    SetDBGridColumnWidths(grid);
    DBGridFillLastColumn(grid);
}

// Reports a missing dataset or field in a message and returns null instead of throwing, so callers
// must test the result.
Field* DBGridFieldByName(TDBGrid* grid, const QString& fieldName)
{
    try {
        if (!grid || !grid->DataSet())
            throw DatasetError(QStringLiteral("Geen dataset bij het grid"));
        return grid->DataSet()->FieldByName(fieldName);
    } catch (const DatasetError& e) {
        ShowMessage(QStringLiteral("Exception in DBGridFieldByName: class name = DatasetError\n\r") +
                    e.Message());
        return nullptr;
    }
}

int DBGridColumnIndexByFieldName(TDBGrid* grid, const QString& fieldName)
{
    // Searches from the left, where DBGridColumnByFieldName searches from the right. They differ
    // only when a field stands in more than one column: for columns 1 and 4 this gives 1 and the
    // other 4.
    for (int i = 0; grid && i < grid->ColumnCount(); ++i)
        if (const Field* f = grid->ColumnField(i);
            f && f->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int DBGridColumnByFieldName(TDBGrid* grid, const QString& fieldName)
{
    for (int i = grid ? grid->ColumnCount() - 1 : -1; i >= 0; --i)
        if (const Field* f = grid->ColumnField(i);
            f && f->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void DBGridColumnsWritable(TDBGrid* grid)
{
    if (!grid)
        return;
    // Lifts only the grid's own lock; a field that the adapter does not let the user edit stays
    // closed, because flags() starts from the adapter's answer.
    for (int i = 0; i < grid->ColumnCount(); ++i)
        grid->ColumnRef(i).ReadOnly = false;
    grid->ColumnsChanged();
}

// Writes one field of the current record and posts it at once. Failures leave as exceptions, with
// the column's read-only flag put back on both ways out.
void DBGridSetFieldValue(TDBGrid* grid, const QString& fieldName, const QString& value)
{
    Dataset* ds = grid ? grid->DataSet() : nullptr;
    if (!ds)
        throw DatasetError(QStringLiteral("Geen dataset bij het grid"));
    Field* field = ds->FieldByName(fieldName); // raises for a field the dataset lacks
    const int column = DBGridColumnByFieldName(grid, fieldName);
    if (column < 0)
        throw DatasetError(
            QStringLiteral("Geen kolom voor veld '%1' in %2").arg(fieldName, grid->objectName()));
    const bool readOnly = grid->Column(column).ReadOnly;
    grid->ColumnRef(column).ReadOnly = false;
    try {
        if (!ds->Edit())
            throw DatasetError(ds->LastError());
        field->SetAsString(value);
        if (!ds->Post())
            throw DatasetError(ds->LastError());
    } catch (...) {
        // A refused value or post does not stay behind in the edit buffer.
        if (ds->State() == DatasetState::Edit || ds->State() == DatasetState::Insert)
            ds->Cancel();
        grid->ColumnRef(column).ReadOnly = readOnly;
        // Passes on the same exception, after the record and the column are back in their old
        // state.
        throw;
    }
    grid->ColumnRef(column).ReadOnly = readOnly;
}

void DBGridSetFieldValueSelected(TDBGrid* grid, const QString& fieldName, const QString& value)
{
    Dataset* ds = openDataset(grid);
    if (!ds)
        return;
    // When one record is refused, the exception ends the walk: the records before it are already
    // posted, and the controls are switched on again on the way out.
    ControlsOff off(ds);
    forSelected(grid, [&] { DBGridSetFieldValue(grid, fieldName, value); });
}

void DBGridMarkAll(TDBGrid* grid, bool selected)
{
    Dataset* ds = openDataset(grid);
    if (!ds)
        return;
    // Clearing first makes the order of selection equal to the order of the dataset, also for
    // records that were selected before. Only records that pass the current filter are visited,
    // and the cursor is not put back afterwards.
    grid->ClearSelectedRows();
    ControlsOff off(ds);
    ds->First();
    while (!ds->Eof()) {
        grid->SetCurrentRowSelected(selected);
        ds->Next();
    }
}

void DBGridInvertSelection(TDBGrid* grid)
{
    Dataset* ds = openDataset(grid);
    if (!ds)
        return;
    ControlsOff off(ds);
    ds->First();
    while (!ds->Eof()) {
        // Each record is visited once, so no record is turned twice. Newly selected ones join at
        // the end of the selection.
        grid->SetCurrentRowSelected(!grid->CurrentRowSelected());
        ds->Next();
    }
}

QString DBGridSelectedValuesCsv(TDBGrid* grid, const QString& fieldName)
{
    Dataset* ds = openDataset(grid);
    if (!ds)
        return {};
    // One field pointer serves the whole walk, since it reads from whichever record is current. An
    // unknown field raises before the controls are switched off.
    Field* field = ds->FieldByName(fieldName);
    QStringList values;
    ControlsOff off(ds);
    forSelected(grid, [&] { values << field->AsString(); });
    return values.join(QLatin1Char(','));
}

void DBGridSelectByValues(TDBGrid* grid, const QString& fieldName, const QString& commaList, bool restore)
{
    Dataset* ds = openDataset(grid);
    if (!ds)
        return;
    ds->FieldByName(fieldName); // a field the dataset lacks raises before anything changes
    const QString savedFilter = ds->Filter();
    const bool savedFiltered = ds->Filtered();
    ds->SetFiltered(false);
    DatasetSetFilter(*ds, SqlInCondition(fieldName, commaList));
    ds->SetFiltered(true);
    // Marks what the temporary filter lets through. The old selection is cleared in that call, so
    // the matches replace it.
    DBGridMarkAll(grid, true);
    if (restore) {
        // Filtering is off while the text is put back, and the old state comes last. The selection
        // outlives this because it consists of bookmarks. Without `restore` the new filter stays
        // active.
        ds->SetFiltered(false);
        ds->SetFilter(savedFilter);
        ds->SetFiltered(savedFiltered);
    }
}

void DBGridRecordToStrings(TDBGrid* grid, bool visibleOnly, QStringList& list)
{
    list.clear();
    for (int i = 0; grid && i < grid->ColumnCount(); ++i) {
        if (visibleOnly && !grid->ColumnShown(i))
            continue;
        const Field* f = grid->ColumnField(i);
        // A column without a field still adds an empty entry, so the positions match those
        // DBGridRecordFromStrings expects for the same `visibleOnly`.
        list << (f ? f->AsString() : QString());
    }
}

void DBGridRecordFromStrings(TDBGrid* grid, bool visibleOnly, const QStringList& list)
{
    if (!grid)
        return;
    // Counts entries of the list, not columns: a skipped hidden column uses none, while a column
    // without a field does use one. Edit and Post are not called here, so both are left to the
    // caller.
    int line = 0;
    for (int i = 0; i < grid->ColumnCount() && line < list.size(); ++i) {
        if (visibleOnly && !grid->ColumnShown(i))
            continue;
        if (Field* f = grid->ColumnField(i))
            f->SetAsString(list[line]);
        ++line;
    }
}

bool DBGridRecordFromList(TDBGrid* grid, const QStringList& list)
{
    Dataset* ds = grid ? grid->DataSet() : nullptr;
    // The length must equal the number of grid columns that have a field; otherwise nothing is
    // written. The values then go to the dataset's fields in dataset order, not in column order.
    if (!ds || list.size() != grid->FieldCount() || list.size() > ds->FieldCount())
        return false;
    for (int n = 0; n < list.size(); ++n)
        ds->Fields(n)->SetAsString(list[n]);
    return true;
}

void DBGridSelectionToStringGrid(TDBGrid* grid, StringGridData& stringGrid)
{
    Dataset* ds = openDataset(grid);
    if (!ds)
        return;
    // The fixed rows go to 0 before the row count changes, and the heading is fixed only when a
    // row follows it. Three selected records give four rows.
    stringGrid.setFixedRows(0);
    stringGrid.setFixedCols(0);
    stringGrid.setRowCount(grid->SelectedCount() + 1);
    if (stringGrid.rowCount() > 1)
        stringGrid.setFixedRows(1);
    // The string grid keeps its own number of columns, so grid columns beyond it are left out.
    const int columns = qMin(grid->ColumnCount(), stringGrid.colCount());
    for (int i = 0; i < columns; ++i)
        stringGrid.setCell(i, 0, columnDisplayName(grid, i));
    ControlsOff off(ds);
    const QList<QByteArray> rows = grid->SelectedRows();
    for (int n = 0; n < rows.size(); ++n) {
        // A record that is gone leaves its row untouched, and later records keep their own row n +
        // 1 and do not move up.
        if (!ds->BookmarkValid(rows[n]) || !ds->GotoBookmark(rows[n]))
            continue;
        for (int i = 0; i < columns; ++i) {
            const Field* f = grid->ColumnField(i);
            stringGrid.setCell(i, n + 1, grid->ColumnShown(i) && f ? f->AsString() : QString());
        }
    }
}

// Exports all records the dataset shows, not just the selected ones. Titles are always quoted and
// values only for text fields, so a line can read "abc";12.
QString DBGridCsvText(TDBGrid* grid)
{
    Dataset* ds = openDataset(grid);
    if (!ds)
        return {};
    QStringList titles;
    for (int i = 0; i < grid->ColumnCount(); ++i)
        if (grid->ColumnShown(i))
            titles << CsvValue(grid->model()->headerData(i, Qt::Horizontal).toString(), true);
    QString text = CsvLine(titles);
    ControlsOff off(ds);
    ds->First();
    while (!ds->Eof()) {
        QStringList values;
        for (int i = 0; i < grid->ColumnCount(); ++i) {
            if (!grid->ColumnShown(i))
                continue;
            const Field* f = grid->ColumnField(i);
            // A column without a field gives an empty value, which keeps the later values under
            // their titles.
            values << (f ? CsvValue(f->AsString(), IsTextField(*f)) : QString());
        }
        text += CsvLine(values);
        ds->Next();
    }
    return text;
}

void DBGridToClipboardCsv(TDBGrid* grid)
{
    // Returning here leaves the clipboard as it was when there is nothing to export.
    if (!openDataset(grid))
        return;
    CopyTextToClipboard(DBGridCsvText(grid));
}

void DBGridSelectionToMemo(TDBGrid* grid, bool withTitle, QStringList& memo, const QString& separator,
                           const QString& quote)
{
    Dataset* ds = openDataset(grid);
    if (!ds)
        return;
    // Serves the title line and the records alike, so both have the same columns. Quotes depend on
    // the type of the field, so the title of a numeric field has none.
    auto line = [&](bool title) {
        QStringList parts;
        for (int i = 0; i < grid->ColumnCount(); ++i) {
            const Field* f = grid->ColumnField(i);
            if (!f || !grid->ColumnShown(i))
                continue;
            // A line break inside a value would split one record over several lines of the memo.
            const QString text = BlanksForLineBreaks(title ? f->DisplayLabel() : f->AsString());
            parts << (IsTextField(*f) ? quote + text + quote : text);
        }
        return parts.join(separator);
    };
    ControlsOff off(ds);
    if (withTitle)
        memo << line(true);
    forSelected(grid, [&] { memo << line(false); });
}

void DBGridSelectionExpandTemplate(TDBGrid* grid, const QString& templateText, QStringList& list)
{
    Dataset* ds = openDataset(grid);
    if (!ds)
        return;
    // Puts the cursor back on the record where it stood, which the walks with ControlsOff alone do
    // not do.
    PositionKept keep(ds);
    forSelected(grid, [&] { list << ReplaceFieldTokens(*ds, templateText); });
}

QString DBGridInfo(TDBGrid* grid)
{
    if (!grid)
        return {};
    Dataset* ds = grid->DataSet();
    QString info = grid->objectName() + QLatin1Char(' ') + QString::number(ds ? ds->RecNo() : 0) +
                   QLatin1Char('/') + QString::number(ds ? ds->RecordCount() : 0);
    // On record 3 of 120 with filtering on, the first line is the grid's name followed by 3/120T:
    // and the filter text.
    info += (ds && ds->Filtered()) ? QStringLiteral("T:") : QStringLiteral("F:");
    info += ds ? ds->Filter() : QString();
    for (int i = 0; i < grid->ColumnCount(); ++i) {
        const TColumn& c = grid->Column(i);
        const Field* f = grid->ColumnField(i);
        info += QStringLiteral("\n\r%1 %2 %3 Picklistitems:%4 %5 %6")
                    .arg(i)
                    .arg(c.ReadOnly ? QStringLiteral("RO") : QStringLiteral("RW"))
                    .arg(f && f->ReadOnly() ? QStringLiteral("RO") : QStringLiteral("RW"))
                    .arg(c.PickList.size())
                    .arg(c.FieldName, columnDisplayName(grid, i));
    }
    return info;
}

QString DBGridNumericLetters(TDBGrid* grid)
{
    QList<LetterField> fields;
    for (int i = 0; grid && i < grid->ColumnCount(); ++i)
        if (const Field* f = grid->ColumnField(i))
            fields << LetterField{grid->ColumnShown(i), IsTextField(*f)};
    return NumericLetters(fields);
}

void OptionLettersToFieldNames(TDBGrid* grid, const QString& optionLetters, QStringList& list)
{
    // No letters leaves the list as it was, while other input empties it first, also when no
    // dataset is present.
    if (optionLetters.isEmpty())
        return;
    list.clear();
    Dataset* ds = grid ? grid->DataSet() : nullptr;
    for (const QChar c : optionLetters) {
        // Only capitals choose a field; lower-case letters and other characters are passed over.
        if (c < u'A' || c > u'Z')
            continue;
        const int index = LetterNumber(c) - 1;
        if (ds && index < ds->FieldCount())
            list << ds->Fields(index)->FieldName();
    }
}

// The place of a capital decides which column is summed, not the letter itself: aBc adds up the
// second column only. Places after the 26th are ignored. Without an open dataset the message still
// appears, with sums of zero.
QString DBGridSumColumns(TDBGrid* grid, const QString& optionLetters, SumHeading heading)
{
    constexpr int kSums = 26;
    QList<double> sums(kSums, 0.0);
    Dataset* ds = openDataset(grid);
    const int positions = qMin(int(optionLetters.size()), kSums);
    if (ds) {
        ControlsOff off(ds);
        forSelected(grid, [&] {
            for (int p = 1; p <= positions; ++p)
                if (IsUpperAt(optionLetters, p))
                    if (const Field* f = grid->ColumnField(p - 1))
                        sums[p - 1] += f->AsFloat();
        });
    }
    QStringList labels;
    QList<double> shown;
    for (int p = 1; p <= positions; ++p) {
        if (!IsUpperAt(optionLetters, p))
            continue;
        const Field* f = grid ? grid->ColumnField(p - 1) : nullptr;
        labels << (f ? f->DisplayLabel() : QString());
        shown << sums[p - 1];
    }
    QString text = SumColumnsMessage(labels, shown);
    // The first colon is the one of "Som:", so the letters aBc give "Som:(aBc)".
    if (heading == SumHeading::WithLetters)
        text.insert(text.indexOf(u':') + 1, u'(' + optionLetters + u')');
    ShowMessage(text);
    return text;
}

void readdisplaylabels(const QString& iniFileName, Dataset* dataset, TDBGrid* grid, const QString& tableName)
{
    TraceLine(QStringLiteral("VekDataLib:readdisplaylabels (%1), %2, Atablename (%3)")
                  .arg(iniFileName, grid ? grid->objectName() : QString(), tableName));
    if (!dataset || !dataset->Active() || !grid || grid->ColumnCount() < 2 || !LocalFileExists(iniFileName) ||
        !openDataset(grid))
        return;
    TMemIniFile ini(iniFileName);
    for (int i = 0; i < grid->ColumnCount(); ++i) {
        const QString name = grid->Column(i).FieldName;
        Field* f = name.isEmpty() ? nullptr : dataset->FindField(name);
        if (!f)
            continue;
        // The present header text is the default, so a field without an entry in the ini file
        // keeps the label that is on screen.
        const QString present = grid->model()->headerData(i, Qt::Horizontal).toString();
        f->SetDisplayLabel(ini.ReadString(tableName, name, present));
    }
    // The titles are read from the fields' labels, so the view must be told to fetch them again.
    grid->ColumnsChanged();
}

// Returns -1 when all lines are written, otherwise the position in `memo` of the line that failed.
// Lines posted before that one stay in the dataset.
int DBGridPasteLines(TDBGrid* grid, const QStringList& memo, const QString& separator, bool append)
{
    Dataset* ds = openDataset(grid);
    if (!ds)
        return memo.isEmpty() ? -1 : 0;
    for (int k = 0; k < memo.size(); ++k) {
        // Appending takes the lines from first to last and inserting from last to first; `index`
        // remains the position in `memo` both ways.
        const int index = append ? k : int(memo.size()) - 1 - k;
        // A record already being edited gets no new one beside it: the line is written into that
        // record.
        if (ds->State() != DatasetState::Edit) {
            if (append)
                ds->Append();
            else
                ds->Insert();
        }
        if (!DBGridPasteLine(grid, grid->SelectedIndex(), memo[index], separator))
            return index;
        if (ds->RecNo() < ds->RecordCount()) {
            if (append)
                ds->Next();
            else
                ds->Prior();
        }
    }
    return -1;
}

// Writes the parts of one line into the columns from startColumn on and posts the record. Database
// errors are shown and become false, so callers need no handler for them.
bool DBGridPasteLine(TDBGrid* grid, int startColumn, const QString& line, const QString& separator)
{
    Dataset* ds = openDataset(grid);
    if (!ds)
        return false;
    try {
        if (ds->State() == DatasetState::Browse && !ds->Edit())
            throw DatasetError(ds->LastError());
        bool written = false;
        // A grid without a current cell gives startColumn -1; no field is written then and the
        // result is false.
        if (startColumn >= 0 && startColumn < ds->FieldCount()) {
            QString rest = line;
            for (int column = startColumn; column < grid->ColumnCount() && !rest.isEmpty(); ++column) {
                // Each column takes one part off the line, also when it has no field, so later
                // parts stay with their columns. Columns left when the line runs out keep their
                // values.
                const QString value = CutField(rest, separator);
                if (Field* f = grid->ColumnField(column))
                    f->SetAsString(value);
            }
            written = true;
        }
        if (!ds->Post())
            throw DatasetError(ds->LastError());
        return written;
    } catch (const DatasetError& e) {
        // The half-written record is dropped rather than posted later by
        // whatever moves the dataset next.
        if (ds->State() == DatasetState::Edit || ds->State() == DatasetState::Insert)
            ds->Cancel();
        ShowMessage(e.Message());
        return false;
    }
}

bool DBGridSelectionToHtml(TDBGrid* grid, const QString& title, QStringList& buffer)
{
    Dataset* ds = openDataset(grid);
    // Adds to the buffer without emptying it. A page with only the heading row results when no
    // dataset is open.
    HtmlPageBegin(title, QStringLiteral("/css/tavomain.css"), buffer);
    HtmlAddTableId(buffer, QString::fromLatin1(HtmlTableDocs));
    buffer << QStringLiteral("  <tr>");
    for (int i = 0; grid && i < grid->ColumnCount(); ++i)
        buffer << HtmlTd(HtmlBold(HtmlEscape(columnDisplayName(grid, i))));
    buffer << QStringLiteral("  </tr>");
    if (ds) {
        ControlsOff off(ds);
        forSelected(grid, [&] {
            buffer << QStringLiteral("  <tr>");
            for (int i = 0; i < grid->ColumnCount(); ++i)
                if (!grid->Column(i).FieldName.isEmpty())
                    buffer << HtmlTdField(*ds, grid->Column(i).FieldName);
            buffer << QStringLiteral("  </tr>");
        });
    }
    buffer << QStringLiteral("  </table>");
    HtmlPageEnd(buffer);
    return true;
}

// Builds a whole page from the ticked items of the list, in list order. Either the selected
// records or all of them are written, forward or backward, and the buffer's old content is
// dropped.
void DatasetToHtmlPage(const QString& title, const QString& styleSheet, TDBGrid* grid,
                       QListWidget* checkListBox, bool selectedOnly, bool forward, QStringList& buffer)
{
    buffer.clear();
    HtmlPageBegin(title, styleSheet, buffer);
    HtmlContainerOpen(buffer);
    HtmlAddDataTable(buffer);
    buffer << QStringLiteral("  <tr>");
    QStringList fieldNames;
    Dataset* ds = openDataset(grid);
    for (int i = 0; checkListBox && i < checkListBox->count(); ++i) {
        if (checkListBox->item(i)->checkState() != Qt::Checked)
            continue;
        const QString text = checkListBox->item(i)->text();
        buffer << HtmlTd(HtmlBold(HtmlEscape(text)));
        // Filled in the same order as the heading cells, so each value lands under its own title.
        if (ds)
            fieldNames << FieldNameByDisplayName(*ds, text);
    }
    buffer << QStringLiteral("  </tr>");
    if (ds) {
        ControlsOff off(ds);
        auto row = [&] {
            buffer << QStringLiteral("  <tr>");
            for (const QString& name : std::as_const(fieldNames))
                buffer << HtmlTdField(*ds, name);
            buffer << QStringLiteral("  </tr>");
        };
        if (selectedOnly) {
            forSelected(grid, row, forward);
        } else if (forward) {
            for (ds->First(); !ds->Eof(); ds->Next())
                row();
        } else {
            // The backward walk ends on Bof, as the forward one ends on Eof.
            for (ds->Last(); !ds->Bof(); ds->Prior())
                row();
        }
    }
    buffer << QStringLiteral("  </table>");
    HtmlAddUpdatedFooter(buffer);
    HtmlDivClose(buffer);
    HtmlPageEnd(buffer);
}

} // namespace tavo
