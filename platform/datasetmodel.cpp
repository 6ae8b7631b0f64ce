/*
 * Turns a Dataset into a Qt table: view columns go through m_columns to field indexes, and view
 * rows are the dataset's rows counted from zero. The constructor ties three dataset signals to
 * model resets, row insertions and cell repaints, so a view follows changes made elsewhere.
 * m_shownRows links rowCount to the recordCountKnown handler: while the count is unknown it
 * freezes the number of rows the view was given, and the handler later settles the difference.
 * setData writes through to the dataset and posts at once.
 */
#include "platform/datasetmodel.h"

namespace tavo {

DatasetModel::DatasetModel(Dataset* dataset, QObject* parent)
    : QAbstractTableModel(parent), m_dataset(dataset)
{
    rebuildColumns();
    connect(dataset, &Dataset::dataSetChanged, this, [this] {
        beginResetModel();
        rebuildColumns();
        m_shownRows = -1;
        endResetModel();
    });
    // Has work to do only after rowCount froze a partial count. With 500 rows shown and a final
    // count of 1200, rows 500 to 1199 are announced as inserted.
    connect(dataset, &Dataset::recordCountKnown, this, [this] {
        if (m_shownRows < 0 || !m_dataset)
            return;
        const int count = m_dataset->KnownRecordCount();
        if (count > m_shownRows) {
            beginInsertRows(QModelIndex(), m_shownRows, count - 1);
            // Cleared between begin and end: rowCount must still give the old number when the
            // insertion is announced, and the full one when it ends.
            m_shownRows = -1;
            endInsertRows();
        } else if (count != m_shownRows) {
            beginResetModel();
            m_shownRows = -1;
            endResetModel();
        } else {
            m_shownRows = -1;
        }
    });
    connect(dataset, &Dataset::recordChanged, this, [this](int row) {
        if (row >= 0 && row < rowCount() && columnCount() > 0)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
}

void DatasetModel::rebuildColumns()
{
    m_columns.clear();
    if (!m_dataset)
        return;
    for (int i = 0; i < m_dataset->FieldCount(); ++i)
        if (m_dataset->Fields(i)->Visible())
            m_columns.push_back(i);
}

Field* DatasetModel::fieldAt(int column) const
{
    // The last test covers a column list built before the dataset lost fields, since m_columns
    // changes only in rebuildColumns.
    if (!m_dataset || column < 0 || column >= int(m_columns.size()) ||
        m_columns[size_t(column)] >= m_dataset->FieldCount())
        return nullptr;
    return m_dataset->Fields(m_columns[size_t(column)]);
}

int DatasetModel::columnOfField(const QString& fieldName) const
{
    for (int c = 0; c < int(m_columns.size()); ++c)
        if (Field* f = fieldAt(c); f && f->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

int DatasetModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_dataset || !m_dataset->Active())
        return 0;
    if (m_shownRows >= 0)
        return m_shownRows;
    // The view does not wait for the count of a read in parts: it has the
    // rows read so far, and the others once the count is in.
    const int count = m_dataset->KnownRecordCount();
    if (count >= 0)
        return count;
    // Frozen at the first call, because a view must not see the number grow without an announced
    // insertion. It holds until recordCountKnown or dataSetChanged clears it.
    m_shownRows = m_dataset->ReadRecordCount();
    return m_shownRows;
}

int DatasetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const
{
    Field* f = fieldAt(index.column());
    // fieldAt gives null once the dataset is gone, so this test also covers the use of m_dataset
    // below.
    if (!f || !index.isValid())
        return {};
    const QVariant v = m_dataset->ValueAt(index.row(), f->Index());
    switch (role) {
    case Qt::DisplayRole:
        if (f->DataType() == FieldType::WideMemo || f->DataType() == FieldType::Memo) {
            // A grid shows the first line of a long text.
            const QString s = f->TextOf(v);
            const qsizetype nl = s.indexOf(QLatin1Char('\n'));
            return nl < 0 ? s : s.left(nl);
        }
        return f->TextOf(v);
    case Qt::EditRole:
        return f->TextOf(v);
    case Qt::TextAlignmentRole:
        return int((IsNumberType(f->DataType()) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        Field* f = fieldAt(section);
        if (!f)
            return {};
        if (role == Qt::DisplayRole)
            return f->DisplayLabel();
        if (role == Qt::ToolTipRole)
            return f->FieldName();
        return {};
    }
    if (role == Qt::DisplayRole)
        return section + 1;
    return {};
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const
{
    Field* f = fieldAt(index.column());
    if (!f)
        return Qt::NoItemFlags;
    Qt::ItemFlags fl = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (!f->ReadOnly() && f->DataType() != FieldType::Blob)
        fl |= Qt::ItemIsEditable;
    return fl;
}

// Emits no dataChanged itself; that comes from the recordChanged handler in the constructor.
bool DatasetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    Field* f = fieldAt(index.column());
    if (!f || role != Qt::EditRole || !m_dataset->Active())
        return false;
    m_lastError.clear();
    Dataset& ds = *m_dataset;
    try {
        // RecNo counts from 1, view rows from 0. CheckBrowseMode has to succeed before SetRecNo
        // may leave the current row.
        if (ds.RecNo() != index.row() + 1) {
            if (!ds.CheckBrowseMode()) {
                m_lastError = ds.LastError();
                emit editFailed(m_lastError);
                return false;
            }
            ds.SetRecNo(index.row() + 1);
        }
        // The position is tested again because editing after a move that ended elsewhere would
        // change another record.
        if (ds.RecNo() != index.row() + 1 || !ds.Edit()) {
            m_lastError = ds.LastError();
            emit editFailed(m_lastError);
            return false;
        }
        if (value.metaType().id() == QMetaType::QString)
            f->SetAsString(value.toString());
        else
            f->SetValue(value);
        if (!ds.Post()) {
            m_lastError = ds.LastError();
            emit editFailed(m_lastError);
            return false;
        }
    } catch (const DatasetError& e) {
        m_lastError = e.Message();
        emit editFailed(m_lastError);
        return false;
    }
    return true;
}

} // namespace tavo
