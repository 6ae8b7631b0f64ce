#pragma once

#include "platform/dataset.h"

#include <QAbstractTableModel>
#include <QPointer>

namespace tavo {

// Shows a Dataset in a view: one column per visible field (display label as
// header), one row per row that passes the filter, in sort order. Editing a
// cell puts the dataset on that row, edits the field and posts it; a refused
// post leaves the dataset in edit with the server's message in LastError().
class DatasetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit DatasetModel(Dataset* dataset, QObject* parent = nullptr);

    Dataset* dataset() const { return m_dataset; }
    // The field shown in a view column, or nullptr.
    Field* fieldAt(int column) const;
    int columnOfField(const QString& fieldName) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The last message of a refused edit through setData.
    QString lastError() const { return m_lastError; }

signals:
    void editFailed(const QString& message);

private:
    void rebuildColumns();

    QPointer<Dataset> m_dataset;
    std::vector<int> m_columns; // field index per visible column
    // While the server still counts a big register's rows: the rows the
    // view was given, those read by then (the rest follow with the count);
    // -1: the dataset's count.
    mutable int m_shownRows = -1;
    QString m_lastError;
};

} // namespace tavo
