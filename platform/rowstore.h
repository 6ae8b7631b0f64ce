#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace tavo {

// The rows of a dataset, stored by column: texts packed one after another in
// blocks (one byte a character where the text allows, else UTF-16), small
// fixed-size values (numbers, dates, times) in one array per column, and only
// what has no compact form (date-times, blobs, mixed types) as QVariants.
//
// A row is a slot; slots are only appended. Reading a value builds it anew
// from the stored bytes, so a caller that wants one text pays for that text
// alone. A value reads back exactly as it was put: the same type, the same
// null (a typed null of the column, or an invalid QVariant).
class RowStore
{
public:
    RowStore();
    RowStore(const RowStore&) = delete;
    RowStore& operator=(const RowStore&) = delete;
    RowStore(RowStore&&) noexcept;
    RowStore& operator=(RowStore&&) noexcept;
    ~RowStore();

    // Empties the store and gives it one column per type, as the query reports them.
    void reset(const std::vector<QMetaType>& columnTypes);
    void clear();
    void reserve(quint32 rows);

    int columnCount() const { return int(m_columns.size()); }
    quint32 rowCount() const { return m_rowCount; }

    // A new slot whose values are all invalid QVariants.
    quint32 appendRow();
    void set(quint32 row, int column, const QVariant& value);
    // The same as set() with the QString the UTF-8 bytes make, or with the
    // column's null when `utf8` is null, without making that QString when
    // the bytes are plain ASCII.
    void setUtf8(quint32 row, int column, const char* utf8, qsizetype length);
    QVariant value(quint32 row, int column) const;
    bool isNull(quint32 row, int column) const;
    // The text of a non-null text value; false when the column does not hold
    // texts in packed form or the value is null.
    bool text(quint32 row, int column, QString* out) const;
    // The same text as its Latin-1 bytes, where it is held so (every text
    // of Latin-1 characters alone is); false otherwise.
    bool latin1Text(quint32 row, int column, QLatin1StringView* out) const;

    // Bytes held for values (the blocks and arrays, not the QVariants' heap data).
    size_t bytes() const;

private:
    struct Column;
    void degrade(int column);
    std::vector<std::unique_ptr<Column>> m_columns;
    quint32 m_rowCount = 0;
};

} // namespace tavo
