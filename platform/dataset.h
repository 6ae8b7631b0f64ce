#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include "platform/rowstore.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class QSqlQuery;

namespace tavo {

class Dataset;
class EarlyRead;
class Field;
class FilterExpression;

// One row of a read-only walk (Dataset::ReadRows, Dataset::RowAt): its values
// as the field's Value() and AsString() would give them on that row.
class RowValues
{
public:
    QVariant Value(const Field& field) const;
    QString Text(const Field& field) const;
    // Text() as Latin-1 bytes held by the dataset, where it holds them so:
    // a walk that compares many texts need not make each a QString. False
    // otherwise (Text() then gives it).
    bool Latin1Text(const Field& field, QLatin1StringView* text) const;
    double Float(const Field& field) const;

private:
    friend class Dataset;
    RowValues(const Dataset& dataset, quint32 slot) : m_dataset(&dataset), m_slot(slot) {}
    const Dataset* m_dataset;
    quint32 m_slot;
};

// The class of a field's data, as the grids, exports and filters ask for it.
// VARCHAR/CHAR columns are String, TEXT columns WideMemo, binary BLOBs Blob.
enum class FieldType {
    Unknown,
    String,
    WideString,
    Memo,
    WideMemo,
    Smallint,
    Integer,
    AutoInc,
    Largeint,
    Float,
    BCD,
    Boolean,
    Date,
    Time,
    DateTime,
    Blob
};

// Integer, floating-point and decimal columns: the ones that add up and
// align to the right.
constexpr bool IsNumberType(FieldType type)
{
    switch (type) {
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::AutoInc:
    case FieldType::Largeint:
    case FieldType::Float:
    case FieldType::BCD:
        return true;
    default:
        return false;
    }
}

enum class DatasetState { Inactive, Browse, Edit, Insert };

// Options of Locate.
enum LocateOption : unsigned { loCaseInsensitive = 1, loPartialKey = 2 };
using LocateOptions = unsigned;

// Options of the client-side filter.
enum FilterOption : unsigned { foCaseInsensitive = 1, foNoPartialCompare = 2 };
using FilterOptions = unsigned;

// A programming error against a dataset: a field name that does not exist, a
// write outside edit or insert state, a write to a read-only field. Failures of
// the server are never thrown; they come back as false and LastError().
class DatasetError : public std::runtime_error
{
public:
    explicit DatasetError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    QString Message() const { return m_message; }

private:
    QString m_message;
};

// Thrown by Dataset::Abort() from an event handler: the operation in progress
// (post, insert, delete, edit, scroll) is abandoned silently, or with the
// reason that LastError() then gives.
class DatasetAbort : public std::exception
{
public:
    DatasetAbort() = default;
    explicit DatasetAbort(const QString& reason) : m_reason(reason) {}
    const char* what() const noexcept override { return "aborted"; }
    QString Reason() const { return m_reason; }

private:
    QString m_reason;
};

// How dates and numbers become text in AsString and back. The defaults are
// ISO forms; the program-wide format settings replace them at start-up.
struct DatasetFormats
{
    QString dateFormat = QStringLiteral("yyyy-MM-dd");
    QString timeFormat = QStringLiteral("HH:mm:ss");
    QString dateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    QChar decimalSeparator = QLatin1Char('.');
};
DatasetFormats& DatasetFormatSettings();

// One column of a dataset. Values read and write the current row (the edit
// buffer while the dataset is in edit or insert state).
class Field
{
public:
    QString FieldName() const { return m_name; }
    QString DisplayLabel() const { return m_displayLabel.isEmpty() ? m_name : m_displayLabel; }
    void SetDisplayLabel(const QString& label);
    QString DisplayName() const { return DisplayLabel(); }
    FieldType DataType() const { return m_type; }
    int Size() const { return m_size; }
    bool Required() const { return m_required; }
    void SetRequired(bool on) { m_required = on; }
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool on) { m_readOnly = on; }
    bool Visible() const { return m_visible; }
    void SetVisible(bool on);
    int DisplayWidth() const;
    void SetDisplayWidth(int width) { m_displayWidth = width; }
    int Index() const { return m_index; }
    int FieldNo() const { return m_index + 1; }
    QString Origin() const { return m_table; } // table the column came from, when known
    bool IsBlob() const;
    bool IsText() const; // String, WideString, Memo or WideMemo
    Dataset* DataSet() const { return m_dataset; }

    QVariant Value() const;
    QVariant OldValue() const;
    bool IsNull() const;
    QString AsString() const;
    int AsInteger() const;
    qint64 AsLargeInt() const;
    double AsFloat() const;
    bool AsBoolean() const;
    QDateTime AsDateTime() const;
    QDate AsDate() const;

    void SetValue(const QVariant& value);
    void SetAsString(const QString& value);
    void SetAsInteger(int value) { SetValue(value); }
    void SetAsLargeInt(qint64 value) { SetValue(value); }
    void SetAsFloat(double value) { SetValue(value); }
    void SetAsBoolean(bool value) { SetValue(value); }
    void SetAsDateTime(const QDateTime& value);
    void Clear() { SetValue(QVariant()); }

    // Text of any value of this field the way AsString gives it.
    QString TextOf(const QVariant& value) const;
    // A value for this field from a text; invalid QVariant when it does not read.
    QVariant ValueFromText(const QString& text, bool* ok = nullptr) const;

private:
    friend class Dataset;
    friend class RowValues;
    static double floatOf(const QVariant& value);
    Dataset* m_dataset = nullptr;
    int m_index = 0;
    QString m_name;
    QString m_displayLabel;
    QString m_table;
    FieldType m_type = FieldType::Unknown;
    QMetaType m_metaType;
    int m_size = 0;
    int m_displayWidth = 0;
    bool m_required = false;
    bool m_readOnly = false;
    bool m_visible = true;
    bool m_autoValue = false;
};

// The client-side dataset: a query's rows fetched whole, with a current row,
// edit/insert states, events, bookmarks, a sort spec and a filter. Posts,
// deletes and inserts are written back to the table the columns came from with
// bound parameters, keyed by its primary key, else by all original values.
//
// Events are plain callbacks that the data modules assign. A Before* handler
// may call Abort() to abandon the operation silently.
class Dataset : public QObject
{
    Q_OBJECT
public:
    using Event = std::function<void(Dataset&)>;

    explicit Dataset(QObject* parent = nullptr);
    explicit Dataset(const QSqlDatabase& db, QObject* parent = nullptr);
    ~Dataset() override;

    // Connection and query.
    void SetConnection(const QSqlDatabase& db);
    void SetConnectionName(const QString& name);
    QString ConnectionName() const { return m_connectionName; }
    QString SQL() const { return m_sql; }
    void SetSQL(const QString& sql);
    // Parameters by name (":name" in the text, given without the colon).
    void SetParam(const QString& name, const QVariant& value);
    QVariant Param(const QString& name) const;
    void ClearParams() { m_params.clear(); }
    // The table posts are written to; by default the table all columns came from.
    QString UpdateTableName() const { return m_updateTable; }
    void SetUpdateTableName(const QString& table);
    // Name used in messages (the component name of a data module).
    QString Name() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }

    bool Open();
    bool Open(const QString& sql, const QVariantMap& params = {});
    void Close();
    bool Active() const { return m_state != DatasetState::Inactive; }
    bool SetActive(bool on);
    // Reopens the query and returns to the row with the same bookmark key
    // values where it still exists.
    bool Refresh();
    QString LastError() const { return m_lastError; }

    // Fetching in chunks, for registers that grow large: an open reads the
    // first rows only, and the others after it, a chunk at a time while the
    // program waits for the user. Whatever asks for rows not read yet reads
    // them first (a walk, a count of filtered rows, a search, a jump to the
    // end, an edit), so nothing the dataset gives differs from a whole
    // fetch: only when the rows are read. Off by default.
    void SetFetchInChunks(bool on) { m_fetchInChunks = on; }
    bool FetchInChunks() const { return m_fetchInChunks; }
    // The sort spec (as SetIndexFieldNames takes it) the program will sort
    // the next opens by: with chunks, the server hands the rows over in that
    // order where it can compare the way the dataset does (not for ":N"), so
    // the sort needs no row that is not read yet. The query must be a plain
    // SELECT without an ORDER BY or LIMIT of its own; otherwise, or on
    // another sort, the rows are read whole before sorting.
    void SetFetchOrder(const QString& spec) { m_fetchOrder = spec; }
    const QString& FetchOrder() const { return m_fetchOrder; }
    // The read an open of `sql` with `params`, sorted by `fetchOrder`,
    // would start on a link of its own, begun now, before the dataset is
    // set up for it: that open takes it when it runs exactly that read
    // (EarlyRead), any other reads its own. Null when such an open would
    // read on this link (nothing to begin early), unless `whole`: then such
    // an open's whole read is begun on a link of its own, for it to take.
    std::unique_ptr<EarlyRead> BeginEarlyRead(const QString& sql, const QVariantMap& params,
                                              const QString& fetchOrder, bool whole = false);
    // Filtering on the server, for registers that grow large: an open while
    // filtered, or a filter set while rows are still to be read, has the
    // server send only the rows that can pass, where the filter can be said
    // in its SQL (FilterExpression::ServerCondition); the dataset's own
    // filter then runs over them, so its rows are exactly those of a whole
    // read. The other rows are read when something needs them: the filter
    // off or one the server cannot test, a walk over hidden rows. Needs a
    // MariaDB or MySQL connection, a plain SELECT (no ORDER BY, LIMIT, ...)
    // and the primary key of the table written to among the columns (a row
    // read twice is kept once); otherwise the rows are read whole. Off by
    // default.
    void SetFilterOnServer(bool on) { m_filterOnServer = on; }
    bool FilterOnServer() const { return m_filterOnServer; }

    // Whether rows are still to be read, and reading them all now.
    bool FetchPending() const { return m_pending != nullptr || m_partial; }
    void FetchAll();

    // Fields.
    int FieldCount() const { return static_cast<int>(m_fields.size()); }
    Field* Fields(int index) const;
    Field* FieldByName(const QString& name) const; // throws DatasetError when missing
    Field* FindField(const QString& name) const;   // nullptr when missing
    // The text of the named field of the current row; "" when there is no such field.
    QString FieldText(const QString& name) const;
    QStringList FieldNames() const;

    // Navigation over the rows that pass the filter, in sort order.
    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distance);
    bool Eof() const { return m_eof; }
    bool Bof() const { return m_bof; }
    bool IsEmpty() const { return m_view.empty() && m_state != DatasetState::Insert; }
    int RecordCount() const;
    // RecordCount() without waiting for the count of a read in parts: -1
    // while that count is still on its way (recordCountKnown() follows).
    int KnownRecordCount() const;
    // The rows of the view read so far, without reading any.
    int ReadRecordCount() const { return static_cast<int>(m_view.size()); }
    int RecNo() const; // 1-based; 0 when there is no current row
    void SetRecNo(int recNo);
    // `keyFields` is one name or several separated by ";".
    bool Locate(const QString& keyFields, const QVariant& value, LocateOptions options = 0);
    bool Locate(const QString& keyFields, const QVariantList& values, LocateOptions options = 0);

    // Bookmarks stay valid across sorting and filtering until the row is deleted.
    QByteArray GetBookmark() const;
    bool GotoBookmark(const QByteArray& bookmark);
    bool BookmarkValid(const QByteArray& bookmark) const;
    void FreeBookmark(QByteArray& bookmark) { bookmark.clear(); }
    // The same lookups without moving the cursor (no scroll events), for views
    // that paint marked rows: the bookmark of a row in view order, and the view
    // row of a bookmark (-1 when the row is filtered out or gone).
    QByteArray BookmarkAt(int row) const;
    int RowOfBookmark(const QByteArray& bookmark) const;

    // Reads rows without moving the cursor, for walks that only collect
    // values (distinct values, sums, column widths): no scroll events, no
    // filter callbacks, no change notices, the position untouched. The rows
    // are the view's in its order; with `withHidden` also the rows the filter
    // hides, in the order the view has them unfiltered. A pending edit is
    // posted first, as a walk from First() would.
    void ReadRows(bool withHidden, const std::function<void(const RowValues&)>& visit);
    // The view row `row` (0-based) to read; the stored values, so a row under
    // edit reads as it was before the edit.
    RowValues RowAt(int row) const;

    // Controls (views) are not told of changes while the counter is above zero.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return m_disableCount > 0; }

    // Sort spec: field names separated by ";", each with an optional ":A"
    // (ascending), ":D" (descending) or ":N" (ignoring letter case).
    QString IndexFieldNames() const { return m_indexFieldNames; }
    void SetIndexFieldNames(const QString& spec);

    // Client-side filter.
    QString Filter() const { return m_filterText; }
    bool SetFilter(const QString& text);
    bool Filtered() const { return m_filtered; }
    bool SetFiltered(bool on);
    FilterOptions GetFilterOptions() const { return m_filterOptions; }
    bool SetFilterOptions(FilterOptions options);
    QString FilterError() const { return m_filterError; }
    // Called per row when filtering is on, after the filter text passed.
    std::function<bool(Dataset&)> OnFilterRecord;

    // Editing.
    DatasetState State() const { return m_state; }
    bool Modified() const { return m_modified; }
    bool Edit();
    bool Insert();
    bool Append();
    bool Post();
    void Cancel();
    bool Delete();
    bool CheckBrowseMode(); // posts or cancels a pending edit
    [[noreturn]] static void Abort();
    // Abandons the operation with a reason for the user (LastError()).
    [[noreturn]] static void Abort(const QString& reason);

    Event BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    // Told when reading the rows failed; returns true when it mended the
    // cause (a broken link restored), and the rows are read once more.
    std::function<bool(Dataset&, const QSqlError&)> OnOpenError;
    Event BeforeScroll, AfterScroll;
    Event BeforeEdit, AfterEdit, BeforeInsert, AfterInsert, OnNewRecord;
    Event BeforePost, AfterPost, BeforeCancel, AfterCancel, BeforeDelete, AfterDelete;

    // For the model adapter: values of a visible row without moving the cursor.
    QVariant ValueAt(int row, int fieldIndex) const; // row is 0-based in view order
    int CurrentIndex() const { return m_cursor; }    // -1 when none

signals:
    // Sent only while controls are enabled.
    void dataSetChanged();        // rows, order or fields changed
    void recordChanged(int row);  // values of one row (view index) changed
    void currentChanged(int row); // the cursor moved
    void stateChanged();
    // The rows of an open with chunks are all read (sent from the event
    // loop, after the call that read the last of them, and not before the
    // dataset is in browse state again after an edit or insert). Never for
    // an earlier open than the current one.
    void rowsRead();
    // The count of the current open's read in parts is in: KnownRecordCount()
    // answers (sent from the event loop; never for an earlier open than the
    // current one, nor once it is closed; it may come also when the count
    // was in before the open returned).
    void recordCountKnown();

private:
    // A row is a slot of the store; its bookmark id never changes.
    using Slot = quint32;
    static constexpr Slot kNoSlot = ~Slot(0);
    struct SortKey
    {
        int field = 0;
        bool descending = false;
        bool caseInsensitive = false;
    };

    friend class Field;
    friend class RowValues;
    QVariant currentValue(int field) const;
    QVariant originalValue(int field) const;
    // The current row's text of a text field without a QVariant between; false
    // when the value is null, not a stored text or under edit.
    bool currentText(int field, QString* out) const;
    bool currentIsNull(int field) const;
    std::vector<QVariant> rowValues(Slot slot) const;
    void setRowValues(Slot slot, const std::vector<QVariant>& values);
    quint64 idOf(Slot slot) const { return m_ids[slot]; }
    void setFieldValue(Field* field, const QVariant& value);

    QSqlDatabase database() const;
    // `columns`: the fields to make, when not the result's own.
    bool fetch(const QString& sql, const QVariantMap& params, const class QSqlRecord* columns = nullptr);
    // The ORDER BY that gives the rows in the order of m_fetchOrder, or ""
    // when the server cannot (or the query may not get one).
    // `indexed` (asked for when not null): the ORDER BY over an index that
    // gives that order, for a read in parts (SnapshotRead), or "".
    QString fetchOrderClause(const QString& sql, const QVariantMap& params, QString* indexed);
    QString fetchOrderKey(const QString& sql) const;
    // Room for the rows of a result of `total` rows (none when unknown).
    void reserveRows(int total);
    // A query of a whole table with an ORDER BY of its own whose first rows
    // an index of the table gives: that query for a read in parts, or "".
    QString wholeTableOrder(const QString& sql);
    QString wholeTableOrderKey(const QString& sql) const;
    // Reads up to `limit` rows of the pending result into the store (all
    // when negative); false when the server's rows broke off. `atHandOnly`:
    // a read in parts stops at the first row still on its way instead of
    // waiting for it.
    bool readPending(int limit, bool atHandOnly = false);
    // Reads rows until the view has `rows` rows or none is left.
    void ensureRows(int rows) const;
    // Reads the next rows, appending them to the view.
    bool readMore(int limit, bool atHandOnly = false);
    // Reads rows still to come in the event loop, a few milliseconds a turn;
    // `afterOpen`: the read of an open, whose first turn is left to the paint.
    void readChunkLater(bool afterOpen = false);
    // The connection closes: the rows still to come are read first.
    void readAllBeforeClose();
    // The rows of this read are all in: rowsRead() is sent from the event
    // loop, once no edit is in progress, unless the dataset reads anew.
    void tellRowsReadLater();
    void tellRowsRead();
    bool arrivalKeepsSort() const;
    // After a read with chunks: the whole set read when the rows do not
    // come in the order the view sorts them by.
    void settleArrival();
    void setupFields(const class QSqlRecord& record);
    void rebuildView(quint64 keepId);
    bool passesFilter(Slot slot);
    bool parseSort(const QString& spec, std::vector<SortKey>* keys, QString* error) const;
    void sortView();
    void sortSlots(std::vector<Slot>& rows) const;
    bool rowLess(Slot a, Slot b) const;
    bool keysLess(const QVariant* a, const QVariant* b) const; // one value per sort key
    int viewIndexOf(quint64 id) const;
    void setCursor(int index);
    bool doScroll(const std::function<void()>& move);
    bool fire(const Event& event);
    bool writeRow(bool inserting);
    bool loadPrimaryKey();
    // Whether rows can be told apart by a primary key (looked up once).
    bool hasPrimaryKey() { return m_keyLoaded ? !m_primaryKey.isEmpty() : loadPrimaryKey(); }
    QString quoteName(const QString& name) const;
    void placeRowAfterPost(Slot row);
    // While controls are disabled a change is only noted (true); enabling
    // them again sends one full notice for all that was held back.
    bool notifyHeld();
    void notifyChanged();
    void notifyRecord(int row);
    void notifyCurrent();
    void notifyState();
    void setState(DatasetState state);
    bool startEditMode(bool inserting, bool append);

    QString m_connectionName;
    QString m_sql;
    QVariantMap m_params;
    QString m_updateTable;
    bool m_updateTableSet = false;
    QString m_updateAlias; // the name the query gives the update table
    QString m_name;
    QString m_lastError;
    QSqlError m_lastSqlError; // of the last read, for OnOpenError

    std::vector<std::unique_ptr<Field>> m_fields;
    RowStore m_store;           // values of every slot
    std::vector<quint64> m_ids; // bookmark id of every slot, rising
    std::vector<Slot> m_rows;   // the rows in fetch order
    std::vector<Slot> m_view;   // filtered and sorted
    quint64 m_nextId = 1;
    int m_cursor = -1;
    bool m_eof = true;
    bool m_bof = true;

    DatasetState m_state = DatasetState::Inactive;
    bool m_modified = false;
    std::vector<QVariant> m_buffer;
    Slot m_insertRow = kNoSlot; // the new row while inserting
    int m_insertAt = -1;        // view index of the new row
    int m_cursorBeforeInsert = -1;

    int m_disableCount = 0;
    bool m_pendingNotify = false;

    QString m_indexFieldNames;
    std::vector<SortKey> m_sortKeys;

    QString m_filterText;
    bool m_filtered = false;
    FilterOptions m_filterOptions = 0;
    QString m_filterError;
    std::unique_ptr<FilterExpression> m_filterExpr;
    Slot m_evalRow = kNoSlot; // row under filter evaluation

    friend class DatasetStatementReuse;
    friend class DatasetUpdateBatch;
    // The update batch: open while its transaction runs; the updates made in
    // it, to write again should the server drop it.
    bool beginBatch();
    void endBatch();
    void replayBatch();
    bool batchStillOpen() const;
    int m_batchDepth = 0;
    bool m_batchOpen = false;
    std::vector<std::pair<QString, QVariantList>> m_batchWrites;
    int m_statementReuse = 0;
    QHash<QString, std::shared_ptr<QSqlQuery>> m_keptStatements;

    struct PendingRows;
    std::unique_ptr<PendingRows> m_pending;
    bool m_fetchInChunks = false;
    QString m_fetchOrder;
    std::vector<SortKey> m_arrivalKeys; // the order the pending rows come in
    bool m_chunkScheduled = false;
    quint64 m_readCount = 0; // reads so far: a notice of an earlier one is dropped
    bool m_rowsReadOwed = false;
    quint64 m_resorts = 0; // views sorted anew because the rows came otherwise

    // Filtering on the server (SetFilterOnServer): the store holds only the
    // rows of the query that the filters set so far may pass, and others.
    bool m_filterOnServer = false;
    bool m_partial = false;
    // The query giving the rows the filter may pass, or "" when the server
    // cannot tell them; `params` gets the query's parameters and its own.
    QString serverFilteredSql(const FilterExpression& filter, const QStringList& columns,
                              QVariantMap* params) const;
    // The open's read: with a filter on, only the rows it may pass where
    // the server can tell them; else the whole result.
    bool fetchMaybeFiltered(const QString& sql, const QVariantMap& params);
    // Rows for the filter about to be set (none: every row): with rows
    // still to be read, those it may pass are read where the server can
    // tell them, else all.
    bool readRowsForFilter(const FilterExpression* next);
    // Adds the rows of `sql` not held yet (by primary key); false when the
    // server failed.
    bool addRowsOf(const QString& sql, const QVariantMap& params);
    // Reads every row of the query not read yet.
    bool readAllRows();

    bool m_keyLoaded = false;
    QStringList m_primaryKey;
    bool m_inEvent = false;
};

// While one lives, the dataset's posts and deletes keep the statements they
// prepared and run them again for the next row with the same statement text,
// instead of preparing each anew: for runs that post row after row (a page
// that stamps every row it lists). Nothing else changes: every post still
// runs on its own, with its events. The connection must stay open while it
// lives; they nest.
class DatasetStatementReuse
{
public:
    explicit DatasetStatementReuse(Dataset& dataset);
    ~DatasetStatementReuse();
    DatasetStatementReuse(const DatasetStatementReuse&) = delete;
    DatasetStatementReuse& operator=(const DatasetStatementReuse&) = delete;

private:
    QPointer<Dataset> m_dataset;
};

// While one lives, the dataset's updates go to the server in one
// transaction, committed when it ends: for runs that stamp row after row,
// which would otherwise wait for the server's disk once per row. Every post
// still runs and reports on its own, with its events. Should the server
// drop the transaction (a deadlock, a lost link, a rollback by someone
// else) or refuse the commit, the updates made in it are written again one
// by one, as they would have been without it. An insert or a delete ends
// the batch first (keys the server hands out are never written twice). On
// a connection that is already in a transaction, or that is no MariaDB or
// MySQL connection, nothing is batched. They nest.
class DatasetUpdateBatch
{
public:
    explicit DatasetUpdateBatch(Dataset& dataset);
    ~DatasetUpdateBatch();
    DatasetUpdateBatch(const DatasetUpdateBatch&) = delete;
    DatasetUpdateBatch& operator=(const DatasetUpdateBatch&) = delete;

private:
    QPointer<Dataset> m_dataset;
};

QString FieldTypeName(FieldType type);

} // namespace tavo
