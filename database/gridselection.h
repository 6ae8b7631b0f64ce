#pragma once

// The main grid as the features see it: the dataset it shows, the records
// the user picked in it, the current record and the current record's files.
// The window owns one and hands it down; the grid's commands, the record
// panel and the file list read it and connect to its signals instead of
// asking the window. Every signal is sent once per real change: setting
// what is there already sends nothing.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace tavo {

class Dataset;

class TGridSelection : public QObject
{
    Q_OBJECT
public:
    explicit TGridSelection(QObject* parent = nullptr);

    // ---- the dataset and its current record ----
    Dataset* DataSet() const { return m_dataset; }
    // Follows the dataset's cursor and rows from now on (nullptr: none).
    void SetDataSet(Dataset* dataset);
    // The dataset is open and has a current record.
    bool HasRecord() const;
    // A field's text in the current record; "" without a record or field.
    QString CurrentValue(const QString& field) const;

    // ---- the records picked in the grid ----
    // As bookmarks of the dataset, in the order they were picked.
    const QList<QByteArray>& SelectedRows() const { return m_selected; }
    int SelectedCount() const { return int(m_selected.size()); }
    bool IsSelected(const QByteArray& bookmark) const { return m_selected.contains(bookmark); }
    void SetSelectedRows(const QList<QByteArray>& rows);
    // A field's text in every picked record, in the dataset's order; the
    // current record's alone when none is picked.
    QStringList SelectedValues(const QString& field) const;

    // ---- the current record's files ----
    // Full paths, as the record's file list shows them.
    const QStringList& Files() const { return m_files; }
    void SetFiles(const QStringList& files);

signals:
    // Another record became current, or there is none any more.
    void currentRecordChanged();
    // What the current record shows changed other than by a plain move,
    // once the dataset is back in browse state: a post, or rows written or
    // read again (with the controls off, a sort, a fetch) that leave the
    // cursor on new values.
    void currentValuesChanged();
    void selectionChanged();
    void filesChanged();

private:
    // Compares the dataset's current record with the one last seen;
    // `rowsChanged`: the dataset's rows changed, not only its cursor.
    void follow(bool rowsChanged = false);
    std::vector<QVariant> currentValues() const;

    QPointer<Dataset> m_dataset;
    QList<QMetaObject::Connection> m_connections;
    bool m_hasCurrent = false;
    QByteArray m_current;
    std::vector<QVariant> m_values;
    QList<QByteArray> m_selected;
    QStringList m_files;
};

} // namespace tavo
