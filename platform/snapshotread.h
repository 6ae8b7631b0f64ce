#pragma once

// The first rows of a big result at once, the others later, as one read.
//
// A register of 50,000 rows sorted on the server takes the server a sort of
// all of them before the first row comes. Where the table keeps its order in
// an index (a column the server computes from the sorted one, compared as the
// program compares), the first rows come straight from that index with a
// LIMIT. The rest is read after with an OFFSET, while the program goes on;
// both parts and a count of all rows are read on a second connection in one
// consistent snapshot, so that together they are exactly the rows, in the
// order, of a single read at the time of the first part, whatever others
// write meanwhile.

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <QSqlError>
#include <QVariant>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QSqlQuery;

namespace tavo {

// Runs `sql` on `q`, forward only, prepared with its parameters bound when
// it has any.
bool ExecQuery(QSqlQuery& q, const QString& sql, const QVariantMap& params);
// Whether the server refused the statement itself (its own error numbers
// lie below the client library's 2000 and up: a lost link, a timeout).
bool RefusedByServer(const class QSqlError& error);

// Whether the server's plan for the first 500 rows of `orderedSql` takes
// them straight from an index, without a sort of all rows. False also when
// the EXPLAIN fails (`plan` holds its error).
bool FirstRowsNeedNoSort(QSqlQuery& plan, const QString& orderedSql, const QVariantMap& params);

// The ORDER BY that has the server give the rows of `sql` from an index, in
// the order of `terms` (the columns of `record` with their direction), or ""
// when it cannot: a text column must have a generated column of its table
// that holds its UTF-16 code units (CAST(CONVERT(col USING utf16) AS
// BINARY)), every term must come from one InnoDB table, and the server's plan
// for the first rows must need no sort. The table's primary key ends the
// order, so that rows with equal keys come in one fixed order. `linkFailed`:
// the answer is "" only because the link failed (ask again next time).
struct IndexedOrderTerm
{
    int column = 0; // in `record`
    bool descending = false;
};
QString IndexedOrderClause(const QSqlDatabase& db, const QString& sql, const QVariantMap& params,
                           const QSqlRecord& record, const std::vector<IndexedOrderTerm>& terms,
                           bool* linkFailed);

// The read in parts, on a thread of its own with a link of its own. Start()
// waits for the count and the first part; the rest is read meanwhile, and
// Take() hands the rows over in order.
class SnapshotRead
{
public:
    SnapshotRead() = default;
    // Waits for the read to end (it stops at the next row).
    ~SnapshotRead();
    SnapshotRead(const SnapshotRead&) = delete;
    SnapshotRead& operator=(const SnapshotRead&) = delete;

    // `orderedSql` is the query with its ORDER BY; `first` the rows of the
    // first part. False when the second link, the snapshot or a statement
    // failed (`refused`: the server refused a statement itself).
    bool Start(const QSqlDatabase& db, const QString& sql, const QString& orderedSql,
               const QVariantMap& params, int first, bool* refused);
    // The columns of the rows, and the rows of the whole result.
    QSqlRecord Record() const { return m_record; }
    int Total() const { return m_total; }
    // Whether a row can be taken without waiting, or the read has ended.
    bool Ready();
    // The next row's values, waiting for it when it is still to come;
    // false once the rows are all taken (or the read broke off: Error()).
    bool Take(std::vector<QVariant>* values);
    QSqlError Error();

private:
    struct Link
    {
        QString name, driver, host, user, password, database, options;
        int port = -1;
        // Numbers come as the dataset's own link gives them.
        QSql::NumericalPrecisionPolicy precision = QSql::LowPrecisionDouble;
    };
    void run(const Link& link, const QString& sql, const QString& orderedSql, const QVariantMap& params,
             int first);

    std::thread m_worker;
    std::atomic<bool> m_stop{false};
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<std::vector<QVariant>> m_rows; // read, not taken yet
    bool m_firstIn = false;
    bool m_done = false;
    bool m_refused = false;
    QSqlError m_error;
    // Set before the first part is told; not changed after.
    QSqlRecord m_record;
    int m_total = 0;
};

} // namespace tavo
