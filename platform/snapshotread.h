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
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QSqlQuery;

namespace tavo {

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
// What the table holds is asked once per server and table; the plan once
// per call.
struct IndexedOrderTerm
{
    int column = 0; // in `record`
    bool descending = false;
};
QString IndexedOrderClause(const QSqlDatabase& db, const QString& sql, const QVariantMap& params,
                           const QSqlRecord& record, const std::vector<IndexedOrderTerm>& terms,
                           bool* linkFailed);

// The order of a whole table by columns of its own ("SELECT ... FROM t
// ORDER BY a, b", the contacts by name), for a read in parts: the same query
// with its first rows straight from an index of the table that holds that
// order, the table's key ending the order so that both parts split it in one
// fixed place. "" when the query is of another shape, the table is no InnoDB
// table or has no such index, or the server would still sort all rows first.
// `linkFailed`: "" only because the link failed (ask again next time). What
// the table holds is asked once per server and table.
QString WholeTableOrderFromIndex(const QSqlDatabase& db, const QString& sql, bool* linkFailed);

// The read in parts, on a thread of its own with a link of its own. Start()
// waits for the first part; the count and the rest are read meanwhile, and
// Take() hands the rows over in order. The link closes after the last row.
// Or the whole result of one query, begun without waiting for it
// (BeginWhole, for an EarlyRead).
class SnapshotRead
{
public:
    SnapshotRead() = default;
    // Stops the read at once: the server is asked, over the link Start() was
    // given, to end the statement still running; waits for the thread.
    ~SnapshotRead();
    SnapshotRead(const SnapshotRead&) = delete;
    SnapshotRead& operator=(const SnapshotRead&) = delete;

    // `orderedSql` is the query with its ORDER BY; `first` the rows of the
    // first part. False when the second link, the snapshot or a statement
    // failed (`refused`: the server refused a statement itself).
    bool Start(const QSqlDatabase& db, const QString& sql, const QString& orderedSql,
               const QVariantMap& params, int first, bool* refused);
    // The same read, begun without waiting for its first part (WaitFirst).
    void Begin(const QSqlDatabase& db, const QString& sql, const QString& orderedSql,
               const QVariantMap& params, int first);
    // The rows of `sql` in one statement on a link of its own, run as the
    // dataset runs a query of its own link (values written into the text
    // where the client library can write them, else prepared); returns at
    // once. WaitFirst() waits until the rows begin to come.
    void BeginWhole(const QSqlDatabase& db, const QString& sql, const QVariantMap& params);
    // False when the link or the statement failed (`refused`: the server
    // refused it itself).
    bool WaitFirst(bool* refused);
    // The columns of the rows.
    QSqlRecord Record() const { return m_record; }
    // The rows of the whole result, waiting for the count; -1 when the read
    // broke off before it.
    int Total();
    // The count when it is in, else -1.
    int KnownTotal();
    // Whether Total() would answer without waiting: the count is in, or
    // the read has ended without one.
    bool TotalSettled();
    // `told` runs once when Total() no longer waits: on the read's thread,
    // or here and now when it does not wait already.
    void WhenTotalSettled(std::function<void()> told);
    // Whether a row can be taken without waiting, or the read has ended.
    bool Ready();
    // The next row's values, waiting for it when it is still to come;
    // false once the rows are all taken (or the read broke off: Error()).
    // A text column's value may come as its UTF-8 bytes (a QByteArray).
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
    // `first` < 0: the whole result of `orderedSql` in one statement.
    void run(const Link& link, const QString& sql, const QString& orderedSql, const QVariantMap& params,
             int first);
    // Ends the worker's statement from the link of `m_asker`.
    void stopStatement();

    std::thread m_worker;
    std::atomic<bool> m_stop{false};
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<std::vector<QVariant>> m_rows; // read, not taken yet
    bool m_firstIn = false;
    bool m_done = false;
    bool m_totalIn = false;
    int m_total = -1;
    std::function<void()> m_totalTold;
    // Runs m_totalTold once the count is settled (outside the lock).
    void tellTotal();
    // The server's number of the worker's session while its link is open.
    quint64 m_session = 0;
    // The dataset's own link, over which a stop is asked.
    QString m_asker;
    bool m_refused = false;
    QSqlError m_error;
    // Set before the first part is told; not changed after.
    QSqlRecord m_record;
};

// A query begun on a link of its own before the dataset that needs its rows
// opens, so that the server works on it while the program does other things.
// The first open of a dataset on the same link that would run exactly this
// text with exactly these values takes its rows (TakeEarlyRead), once; any
// other open reads its own. A read not taken is stopped when this goes.
// A read in parts (SnapshotRead::Start's `sql`, `orderedSql` and `first`) is
// offered the same way, to the open that would start exactly that read.
class EarlyRead
{
public:
    EarlyRead(const QSqlDatabase& db, const QString& sql, const QVariantMap& params);
    EarlyRead(const QSqlDatabase& db, const QString& sql, const QString& orderedSql,
              const QVariantMap& params, int first);
    ~EarlyRead();
    EarlyRead(const EarlyRead&) = delete;
    EarlyRead& operator=(const EarlyRead&) = delete;

    // Whether an open has claimed it (taken its rows, or found it failed).
    bool Taken() const;

private:
    quint64 m_id;
};

// The read begun for this link with exactly this text and these values
// (each of the same type), once its rows begin to come; null when there is
// none, or it failed (the caller then reads on its own). It is not offered
// again.
std::unique_ptr<SnapshotRead> TakeEarlyRead(const QSqlDatabase& db, const QString& sql,
                                            const QVariantMap& params);
// The read in parts begun for this link as SnapshotRead::Start would begin
// it, on the same terms.
std::unique_ptr<SnapshotRead> TakeEarlyRead(const QSqlDatabase& db, const QString& sql,
                                            const QString& orderedSql, const QVariantMap& params, int first);

} // namespace tavo
