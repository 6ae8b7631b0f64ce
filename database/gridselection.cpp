#include "database/gridselection.h"

#include "platform/dataset.h"

namespace tavo {

TGridSelection::TGridSelection(QObject* parent) : QObject(parent) {}

void TGridSelection::SetDataSet(Dataset* dataset)
{
    if (dataset == m_dataset)
        return;
    for (const QMetaObject::Connection& c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_dataset = dataset;
    if (dataset) {
        // Sent only while the controls are on: rows written with them off are
        // seen once, when they come back on.
        m_connections << connect(dataset, &Dataset::currentChanged, this, [this] { follow(); })
                      << connect(dataset, &Dataset::dataSetChanged, this, [this] { follow(true); })
                      << connect(dataset, &Dataset::stateChanged, this, [this] { follow(); })
                      << connect(dataset, &Dataset::recordChanged, this, [this](int row) {
                             if (m_dataset && row == m_dataset->CurrentIndex())
                                 follow();
                         });
    }
    // Bookmarks of two datasets say nothing about each other: whatever
    // record the new one is on is another one.
    const bool had = m_hasCurrent;
    m_hasCurrent = false;
    m_current.clear();
    m_values.clear();
    follow();
    if (had && !m_hasCurrent)
        emit currentRecordChanged();
}

bool TGridSelection::HasRecord() const
{
    return m_dataset && m_dataset->Active() && !m_dataset->IsEmpty();
}

QString TGridSelection::CurrentValue(const QString& field) const
{
    const Field* f = HasRecord() ? m_dataset->FindField(field) : nullptr;
    return f ? f->AsString() : QString();
}

std::vector<QVariant> TGridSelection::currentValues() const
{
    std::vector<QVariant> values;
    values.reserve(size_t(m_dataset->FieldCount()));
    for (int i = 0; i < m_dataset->FieldCount(); ++i)
        values.push_back(m_dataset->Fields(i)->Value());
    return values;
}

void TGridSelection::follow(bool rowsChanged)
{
    if (!HasRecord()) {
        if (m_hasCurrent) {
            m_hasCurrent = false;
            m_current.clear();
            m_values.clear();
            emit currentRecordChanged();
        }
        return;
    }
    // An edit in progress is no change yet: its post or cancel is.
    if (m_dataset->ControlsDisabled() || m_dataset->State() != DatasetState::Browse)
        return;
    const QByteArray bookmark = m_dataset->GetBookmark();
    std::vector<QVariant> values = currentValues();
    const bool moved = !m_hasCurrent || bookmark != m_current;
    // A plain move shows another record's values as they were; rows written
    // or read again may leave the cursor on any record with new values.
    const bool newValues = (!moved || rowsChanged) && values != m_values;
    m_hasCurrent = true;
    m_current = bookmark;
    m_values = std::move(values);
    if (moved)
        emit currentRecordChanged();
    if (newValues)
        emit currentValuesChanged();
}

void TGridSelection::SetSelectedRows(const QList<QByteArray>& rows)
{
    if (rows == m_selected)
        return;
    m_selected = rows;
    emit selectionChanged();
}

QStringList TGridSelection::SelectedValues(const QString& field) const
{
    const Field* f = HasRecord() ? m_dataset->FindField(field) : nullptr;
    if (!f)
        return {};
    if (m_selected.isEmpty())
        return {f->AsString()};
    QStringList values;
    for (int row = 0; row < m_dataset->RecordCount(); ++row)
        if (m_selected.contains(m_dataset->BookmarkAt(row)))
            values << f->TextOf(m_dataset->ValueAt(row, f->Index()));
    return values;
}

void TGridSelection::SetFiles(const QStringList& files)
{
    if (files == m_files)
        return;
    m_files = files;
    emit filesChanged();
}

} // namespace tavo
