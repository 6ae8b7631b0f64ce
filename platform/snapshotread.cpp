#include "platform/snapshotread.h"

#include "platform/mysqlrows.h"
#include "platform/sqlconnection.h"

#include <QAtomicInteger>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <utility>

namespace tavo {

namespace {

QString quoted(const QString& name)
{
    return QLatin1Char('`') + QString(name).replace(QLatin1Char('`'), QStringLiteral("``")) +
           QLatin1Char('`');
}

// An expression as the server writes it back, without what does not
// change its meaning: letter case, blanks and name quotes.
QString plainExpression(const QString& text)
{
    QString out;
    for (const QChar c : text)
        if (!c.isSpace() && c != QLatin1Char('`'))
            out += c.toLower();
    return out;
}

// Whether a generated column's expression holds the UTF-16 code units of
// `column`: what the dataset compares a text by.
bool holdsCodeUnitsOf(const QString& expression, const QString& column)
{
    const QString plain = plainExpression(expression);
    const QString inner = QStringLiteral("cast(convert(%1usingutf16)as").arg(plainExpression(column));
    return plain == inner + QStringLiteral("binary)") ||
           plain == inner + QStringLiteral("charcharsetbinary)");
}

// What a table holds for an order from an index: its engine, its
// generated columns (name, expression) and its primary key; its indexes
// (name, columns in lower case, "" for a column only a prefix of which is
// indexed) once asked for.
struct TableFacts
{
    bool innoDb = false;
    std::vector<std::pair<QString, QString>> generated;
    QStringList key;
    bool indexesAsked = false;
    std::vector<std::pair<QString, QStringList>> indexes;
};

struct TableFactsCache
{
    QMutex lock;
    QHash<QString, TableFacts> tables;
};

TableFactsCache& tableFactsCache()
{
    static TableFactsCache cache;
    return cache;
}

QString tableFactsKey(const QSqlDatabase& db, const QString& table)
{
    return QStringList{db.driverName(), db.hostName(), QString::number(db.port()), db.databaseName(), table}
        .join(QLatin1Char('\n'));
}

// The table's facts, asked of the server once; false when they could not
// be asked (`failed` then holds the query).
bool tableFacts(const QSqlDatabase& db, const QString& table, TableFacts* facts, QSqlQuery* failed)
{
    TableFactsCache& cache = tableFactsCache();
    const QString key = tableFactsKey(db, table);
    {
        const QMutexLocker locked(&cache.lock);
        const auto known = cache.tables.constFind(key);
        if (known != cache.tables.constEnd()) {
            *facts = *known;
            return true;
        }
    }
    // A name the query gives the table (an alias) is no table: nothing found.
    QSqlQuery& info = *failed;
    const QVariantMap named{{QStringLiteral("tavo_table"), table}};
    if (!ExecQuery(
            info,
            QStringLiteral("SELECT ENGINE FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                           "AND TABLE_NAME = :tavo_table"),
            named))
        return false;
    facts->innoDb =
        info.next() && info.value(0).toString().compare(QLatin1String("InnoDB"), Qt::CaseInsensitive) == 0;
    if (facts->innoDb) {
        if (!ExecQuery(
                info,
                QStringLiteral("SELECT COLUMN_NAME, GENERATION_EXPRESSION FROM information_schema.COLUMNS "
                               "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = :tavo_table AND "
                               "GENERATION_EXPRESSION IS NOT NULL"),
                named))
            return false;
        while (info.next())
            facts->generated.emplace_back(info.value(0).toString(), info.value(1).toString());
        const QSqlIndex key = db.primaryIndex(table);
        for (int i = 0; i < key.count(); ++i)
            facts->key << key.fieldName(i);
    }
    const QMutexLocker locked(&cache.lock);
    cache.tables.insert(key, *facts);
    return true;
}

// The table's facts with its indexes, each asked of the server once.
bool tableFactsWithIndexes(const QSqlDatabase& db, const QString& table, TableFacts* facts, QSqlQuery* failed)
{
    if (!tableFacts(db, table, facts, failed))
        return false;
    if (facts->indexesAsked || !facts->innoDb)
        return true;
    QSqlQuery& info = *failed;
    if (!ExecQuery(
            info,
            QStringLiteral("SELECT INDEX_NAME, COLUMN_NAME, SUB_PART FROM information_schema.STATISTICS "
                           "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = :tavo_table "
                           "ORDER BY INDEX_NAME, SEQ_IN_INDEX"),
            QVariantMap{{QStringLiteral("tavo_table"), table}}))
        return false;
    while (info.next()) {
        const QString name = info.value(0).toString();
        if (facts->indexes.empty() || facts->indexes.back().first != name)
            facts->indexes.emplace_back(name, QStringList());
        facts->indexes.back().second << (info.value(2).isNull() ? info.value(1).toString().toLower()
                                                                : QString());
    }
    facts->indexesAsked = true;
    TableFactsCache& cache = tableFactsCache();
    const QMutexLocker locked(&cache.lock);
    cache.tables.insert(tableFactsKey(db, table), *facts);
    return true;
}

// Asked again at the next open: the table may have changed.
void forgetTableFacts(const QSqlDatabase& db, const QString& table)
{
    TableFactsCache& cache = tableFactsCache();
    const QMutexLocker locked(&cache.lock);
    cache.tables.remove(tableFactsKey(db, table));
}

} // namespace

QString IndexedOrderClause(const QSqlDatabase& db, const QString& sql, const QVariantMap& params,
                           const QSqlRecord& record, const std::vector<IndexedOrderTerm>& terms,
                           bool* linkFailed)
{
    *linkFailed = false;
    const auto failed = [linkFailed](const QSqlQuery& q) {
        *linkFailed = q.lastError().isValid() && !RefusedByServer(q.lastError());
        return QString();
    };
    if (terms.empty())
        return {};
    const QString table = record.field(terms.front().column).tableName();
    if (table.isEmpty())
        return {};
    for (const IndexedOrderTerm& term : terms)
        if (record.field(term.column).tableName() != table)
            return {};
    // The table's engine (a snapshot needs InnoDB), its generated columns
    // and its key.
    TableFacts facts;
    {
        QSqlQuery info(db);
        if (!tableFacts(db, table, &facts, &info))
            return failed(info);
    }
    if (!facts.innoDb || facts.key.isEmpty())
        return {};
    const std::vector<std::pair<QString, QString>>& generated = facts.generated;
    const QString prefix = quoted(table) + QLatin1Char('.');
    QStringList order;
    QStringList named; // the table's columns the order names
    for (const IndexedOrderTerm& term : terms) {
        const QSqlField field = record.field(term.column);
        QString column = field.name();
        if (field.metaType().id() == QMetaType::QString) {
            const auto it = std::find_if(generated.begin(), generated.end(),
                                         [&](const auto& g) { return holdsCodeUnitsOf(g.second, column); });
            if (it == generated.end())
                return {};
            column = it->first;
        } else if (field.metaType().id() == QMetaType::QByteArray) {
            return {};
        }
        order << prefix + quoted(column) + (term.descending ? QStringLiteral(" DESC") : QString());
        named << field.name().toLower();
    }
    // Rows with equal keys come in the order of the key; ascending, as the
    // index holds it after its own columns.
    for (const QString& part : facts.key)
        if (!named.contains(part.toLower()))
            order << prefix + quoted(part);
    const QString clause = QStringLiteral("\nORDER BY ") + order.join(QStringLiteral(", "));
    // The server's plan: the first rows straight from an index, not after
    // a sort of all.
    QSqlQuery plan(db);
    if (!FirstRowsNeedNoSort(plan, sql + clause, params)) {
        // A column gone since the table was asked, say.
        if (plan.lastError().isValid() && RefusedByServer(plan.lastError()))
            forgetTableFacts(db, table);
        return failed(plan);
    }
    return clause;
}

bool FirstRowsNeedNoSort(QSqlQuery& plan, const QString& orderedSql, const QVariantMap& params)
{
    if (!ExecQuery(plan, QStringLiteral("EXPLAIN ") + orderedSql + QStringLiteral("\nLIMIT 500"), params))
        return false;
    const int extra = plan.record().indexOf(QStringLiteral("Extra"));
    while (plan.next())
        if (extra < 0 ||
            plan.value(extra).toString().contains(QLatin1String("filesort"), Qt::CaseInsensitive))
            return false;
    return true;
}

QString WholeTableOrderFromIndex(const QSqlDatabase& db, const QString& sql, bool* linkFailed)
{
    *linkFailed = false;
    static const QRegularExpression shape(
        QStringLiteral("^\\s*(select\\s+[^;]+?\\s+from)\\s+`?(\\w+)`?\\s+order\\s+by\\s+"
                       "(\\w+(?:\\s*,\\s*\\w+)*)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = shape.match(sql);
    if (!m.hasMatch())
        return {};
    const QString table = m.captured(2);
    QStringList columns;
    for (const QString& c : m.captured(3).split(QLatin1Char(',')))
        columns << c.trimmed().toLower();
    const auto failed = [linkFailed](const QSqlQuery& q) {
        *linkFailed = q.lastError().isValid() && !RefusedByServer(q.lastError());
        return QString();
    };
    TableFacts facts;
    {
        QSqlQuery info(db);
        if (!tableFactsWithIndexes(db, table, &facts, &info))
            return failed(info);
    }
    if (!facts.innoDb || facts.key.isEmpty())
        return {};
    // An index whose first columns are the order's, whole (a prefix of a
    // text holds no order).
    const auto found =
        std::find_if(facts.indexes.cbegin(), facts.indexes.cend(), [&columns](const auto& index) {
            return index.second.mid(0, columns.size()) == columns;
        });
    if (found == facts.indexes.cend())
        return {};
    QStringList order = m.captured(3).split(QLatin1Char(','));
    for (QString& term : order)
        term = term.trimmed();
    for (const QString& part : facts.key)
        if (!columns.contains(part.toLower()))
            order << quoted(table) + QLatin1Char('.') + quoted(part);
    // The server's own choice for a table of contacts is a sort of all of
    // them, even for the first 500: the index is named.
    const QString ordered =
        m.captured(1) + QLatin1Char(' ') + table +
        QStringLiteral(" FORCE INDEX FOR ORDER BY (%1)\nORDER BY ").arg(quoted(found->first)) +
        order.join(QStringLiteral(", "));
    QSqlQuery plan(db);
    if (FirstRowsNeedNoSort(plan, ordered, {}))
        return ordered;
    if (plan.lastError().isValid() && RefusedByServer(plan.lastError()))
        forgetTableFacts(db, table);
    return failed(plan);
}

bool SnapshotRead::Start(const QSqlDatabase& db, const QString& sql, const QString& orderedSql,
                         const QVariantMap& params, int first, bool* refused)
{
    Begin(db, sql, orderedSql, params, first);
    return WaitFirst(refused);
}

void SnapshotRead::BeginWhole(const QSqlDatabase& db, const QString& sql, const QVariantMap& params)
{
    Begin(db, sql, sql, params, -1);
}

bool SnapshotRead::WaitFirst(bool* refused)
{
    std::unique_lock<std::mutex> locked(m_lock);
    m_changed.wait(locked, [this] { return m_firstIn || m_done; });
    *refused = m_refused;
    return m_firstIn;
}

void SnapshotRead::Begin(const QSqlDatabase& db, const QString& sql, const QString& orderedSql,
                         const QVariantMap& params, int first)
{
    static QAtomicInteger<quint64> reads;
    Link link;
    link.name = QStringLiteral("tavo_snapshot_%1").arg(++reads);
    link.driver = db.driverName();
    link.host = db.hostName();
    link.port = db.port();
    link.user = db.userName();
    link.password = db.password();
    link.database = db.databaseName();
    link.options = db.connectOptions();
    link.precision = db.numericalPrecisionPolicy();
    m_asker = db.connectionName();
    m_worker = std::thread(
        [this, link, sql, orderedSql, params, first] { run(link, sql, orderedSql, params, first); });
}

void SnapshotRead::run(const Link& params, const QString& sql, const QString& orderedSql,
                       const QVariantMap& values, int first)
{
    // What the read ends with: the server's error, if any (none once the
    // read was stopped); `refused` when the server refused a statement itself.
    const auto end = [this](const QSqlError& error) {
        {
            const std::lock_guard<std::mutex> locked(m_lock);
            if (!m_stop) {
                m_error = error;
                m_refused = error.isValid() && RefusedByServer(error);
            }
            m_done = true;
            m_changed.notify_all();
        }
        tellTotal();
    };
    const auto failure = [](const QSqlQuery& q) {
        return q.lastError().isValid() ? q.lastError()
                                       : QSqlError(QString(), QString(), QSqlError::UnknownError);
    };
    {
        QSqlDatabase link = QSqlDatabase::addDatabase(params.driver, params.name);
        link.setHostName(params.host);
        link.setPort(params.port);
        link.setUserName(params.user);
        link.setPassword(params.password);
        link.setDatabaseName(params.database);
        link.setConnectOptions(params.options);
        link.setNumericalPrecisionPolicy(params.precision);
        [&] {
            if (!link.open())
                return end(link.lastError());
            {
                const std::lock_guard<std::mutex> locked(m_lock);
                m_session = ServerSessionId(link);
            }
            QSqlQuery rows(link);
            // Hands the rows read so far over, in batches: the dataset takes
            // them while the next are still coming.
            std::deque<std::vector<QVariant>> batch;
            const auto handOver = [&] {
                const std::lock_guard<std::mutex> locked(m_lock);
                std::move(batch.begin(), batch.end(), std::back_inserter(m_rows));
                batch.clear();
                m_changed.notify_all();
            };
            int read = 0;
            const auto readAll = [&] {
                const QSqlRecord record = rows.record();
                const int columns = record.count();
                // Texts go over as the server's UTF-8 bytes where the client
                // library can be reached (the dataset stores them as such):
                // no UTF-16 copy made here only to be packed again there.
                MysqlRows raw(rows);
                std::vector<QMetaType> bytesOf(static_cast<size_t>(columns));
                for (int i = 0; i < columns && raw.valid(); ++i)
                    if (record.field(i).metaType().id() == QMetaType::QString)
                        bytesOf[size_t(i)] = record.field(i).metaType();
                while (!m_stop && rows.next()) {
                    std::vector<QVariant> row;
                    row.reserve(size_t(columns));
                    if (raw.valid())
                        raw.readRow();
                    for (int i = 0; i < columns; ++i) {
                        if (!bytesOf[size_t(i)].isValid()) {
                            row.push_back(rows.value(i));
                            continue;
                        }
                        qsizetype length = 0;
                        const char* bytes = raw.value(i, &length);
                        row.push_back(bytes ? QVariant(QByteArray(bytes, length))
                                            : QVariant(bytesOf[size_t(i)]));
                    }
                    batch.push_back(std::move(row));
                    ++read;
                    if (batch.size() >= 256 && m_firstIn)
                        handOver();
                }
            };
            if (first < 0) {
                // One statement sees one state of the database by itself.
                QString inlined;
                const bool written =
                    !values.isEmpty() && MysqlInlineParams(link, orderedSql, values, &inlined);
                if (m_stop || !(written ? ExecQuery(rows, inlined, QVariantMap())
                                        : ExecQuery(rows, orderedSql, values)))
                    return end(rows.lastError());
                if (!rows.isSelect())
                    return end(QSqlError(QStringLiteral("De opdracht geeft geen rijen terug"), QString(),
                                         QSqlError::StatementError));
                {
                    const std::lock_guard<std::mutex> locked(m_lock);
                    m_record = rows.record();
                    m_firstIn = true;
                    // The client library holds the whole result: its size is known.
                    if (rows.size() >= 0) {
                        m_total = rows.size();
                        m_totalIn = true;
                    }
                }
                m_changed.notify_all();
                tellTotal();
                readAll();
                if (rows.lastError().isValid())
                    return end(rows.lastError());
                {
                    const std::lock_guard<std::mutex> locked(m_lock);
                    m_total = read;
                    m_totalIn = true;
                }
                handOver();
                return end(QSqlError());
            }
            QSqlQuery step(link);
            // The count and both parts see the database as it was when the
            // snapshot began.
            if (m_stop || !step.exec(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ")) ||
                !step.exec(QStringLiteral("START TRANSACTION WITH CONSISTENT SNAPSHOT, READ ONLY")))
                return end(step.lastError());
            if (m_stop || !ExecQuery(rows, orderedSql + QStringLiteral("\nLIMIT %1").arg(first), values))
                return end(rows.lastError());
            readAll();
            if (rows.lastError().isValid())
                return end(rows.lastError());
            {
                const std::lock_guard<std::mutex> locked(m_lock);
                m_record = rows.record();
                m_firstIn = true;
                // Fewer than asked for: these are all.
                if (read < first) {
                    m_total = read;
                    m_totalIn = true;
                }
            }
            handOver();
            tellTotal();
            if (read < first || m_stop)
                return end(QSqlError());
            // The count, after the first rows: the window shows them
            // meanwhile and asks for the count only when it needs it.
            if (!ExecQuery(step, QStringLiteral("SELECT COUNT(*) FROM (\n%1\n) AS tavo_count").arg(sql),
                           values) ||
                !step.next())
                return end(failure(step));
            {
                const std::lock_guard<std::mutex> locked(m_lock);
                m_total = step.value(0).toInt();
                m_totalIn = true;
                m_changed.notify_all();
            }
            tellTotal();
            if (m_total > first && !m_stop) {
                if (!ExecQuery(rows,
                               orderedSql +
                                   QStringLiteral("\nLIMIT 18446744073709551615 OFFSET %1").arg(first),
                               values))
                    return end(rows.lastError());
                readAll();
                handOver();
            }
            end(rows.lastError());
        }();
        // Its snapshot and link are not held after the last row.
        {
            const std::lock_guard<std::mutex> locked(m_lock);
            m_session = 0;
        }
        link.close();
    }
    QSqlDatabase::removeDatabase(params.name);
}

int SnapshotRead::Total()
{
    std::unique_lock<std::mutex> locked(m_lock);
    m_changed.wait(locked, [this] { return m_totalIn || m_done; });
    return m_totalIn ? m_total : -1;
}

int SnapshotRead::KnownTotal()
{
    const std::lock_guard<std::mutex> locked(m_lock);
    return m_totalIn ? m_total : -1;
}

bool SnapshotRead::TotalSettled()
{
    const std::lock_guard<std::mutex> locked(m_lock);
    return m_totalIn || m_done;
}

void SnapshotRead::WhenTotalSettled(std::function<void()> told)
{
    {
        const std::lock_guard<std::mutex> locked(m_lock);
        m_totalTold = std::move(told);
    }
    tellTotal();
}

void SnapshotRead::tellTotal()
{
    std::function<void()> told;
    {
        const std::lock_guard<std::mutex> locked(m_lock);
        if (m_totalIn || m_done)
            told = std::exchange(m_totalTold, nullptr);
    }
    if (told)
        told();
}

bool SnapshotRead::Ready()
{
    const std::lock_guard<std::mutex> locked(m_lock);
    return !m_rows.empty() || m_done;
}

bool SnapshotRead::Take(std::vector<QVariant>* values)
{
    std::unique_lock<std::mutex> locked(m_lock);
    m_changed.wait(locked, [this] { return !m_rows.empty() || m_done; });
    if (m_rows.empty())
        return false;
    *values = std::move(m_rows.front());
    m_rows.pop_front();
    return true;
}

QSqlError SnapshotRead::Error()
{
    const std::lock_guard<std::mutex> locked(m_lock);
    return m_error;
}

void SnapshotRead::stopStatement()
{
    quint64 session = 0;
    {
        const std::lock_guard<std::mutex> locked(m_lock);
        if (!m_done)
            session = m_session;
    }
    if (session == 0 || !QSqlDatabase::contains(m_asker))
        return;
    // Only the thread a link belongs to may use it; elsewhere the read
    // ends at its own pace.
    const QSqlDatabase asker = QSqlDatabase::database(m_asker, false);
    if (!asker.isOpen() || !asker.driver() || asker.driver()->thread() != QThread::currentThread())
        return;
    QSqlQuery kill(asker);
    // The session may have ended meanwhile: the server then knows no such
    // number, which changes nothing.
    kill.exec(QStringLiteral("KILL QUERY %1").arg(session));
}

SnapshotRead::~SnapshotRead()
{
    std::unique_lock<std::mutex> locked(m_lock);
    m_stop = true;
    m_changed.notify_all();
    // A stop that reaches the server between two statements is lost there
    // (each statement starts afresh): asked again until the read has ended.
    while (m_worker.joinable() && !m_done) {
        locked.unlock();
        stopStatement();
        locked.lock();
        m_changed.wait_for(locked, std::chrono::milliseconds(50), [this] { return m_done; });
    }
    locked.unlock();
    if (m_worker.joinable())
        m_worker.join();
}

namespace {

// The early reads begun and not taken yet.
struct EarlyReads
{
    struct Read
    {
        quint64 id = 0;
        // `ordered` and `first` as SnapshotRead::Start has them; a whole
        // read: its text and -1.
        QString connection, sql, ordered;
        QVariantMap params;
        int first = -1;
        std::unique_ptr<SnapshotRead> rows;
    };
    std::mutex lock;
    std::vector<Read> reads;
    quint64 lastId = 0;
};

EarlyReads& earlyReads()
{
    static EarlyReads reads;
    return reads;
}

// The same values: the same names, and for each a value of the same type
// that compares equal (a number is no text that reads as it; a null text,
// bound as NULL, is no empty one).
bool sameValues(const QVariantMap& a, const QVariantMap& b)
{
    if (a.size() != b.size())
        return false;
    const auto nullText = [](const QVariant& v) {
        return v.typeId() == QMetaType::QString && v.toString().isNull();
    };
    for (auto i = a.cbegin(), j = b.cbegin(); i != a.cend(); ++i, ++j)
        if (i.key() != j.key() || i.value().metaType() != j.value().metaType() ||
            i.value().isNull() != j.value().isNull() || nullText(i.value()) != nullText(j.value()) ||
            i.value() != j.value())
            return false;
    return true;
}

} // namespace

EarlyRead::EarlyRead(const QSqlDatabase& db, const QString& sql, const QVariantMap& params)
    : EarlyRead(db, sql, sql, params, -1)
{
}

EarlyRead::EarlyRead(const QSqlDatabase& db, const QString& sql, const QString& orderedSql,
                     const QVariantMap& params, int first)
{
    auto rows = std::make_unique<SnapshotRead>();
    rows->Begin(db, sql, orderedSql, params, first);
    EarlyReads& all = earlyReads();
    const std::lock_guard<std::mutex> locked(all.lock);
    m_id = ++all.lastId;
    all.reads.push_back({m_id, db.connectionName(), sql, orderedSql, params, first, std::move(rows)});
}

EarlyRead::~EarlyRead()
{
    std::unique_ptr<SnapshotRead> untaken;
    {
        EarlyReads& all = earlyReads();
        const std::lock_guard<std::mutex> locked(all.lock);
        const auto it = std::find_if(all.reads.begin(), all.reads.end(),
                                     [this](const EarlyReads::Read& r) { return r.id == m_id; });
        if (it == all.reads.end())
            return;
        untaken = std::move(it->rows);
        all.reads.erase(it);
    }
    // Stopped here, outside the lock: the stop waits for the worker.
    untaken.reset();
}

bool EarlyRead::Taken() const
{
    EarlyReads& all = earlyReads();
    const std::lock_guard<std::mutex> locked(all.lock);
    return std::none_of(all.reads.begin(), all.reads.end(),
                        [this](const EarlyReads::Read& r) { return r.id == m_id; });
}

std::unique_ptr<SnapshotRead> TakeEarlyRead(const QSqlDatabase& db, const QString& sql,
                                            const QVariantMap& params)
{
    return TakeEarlyRead(db, sql, sql, params, -1);
}

std::unique_ptr<SnapshotRead> TakeEarlyRead(const QSqlDatabase& db, const QString& sql,
                                            const QString& orderedSql, const QVariantMap& params, int first)
{
    std::unique_ptr<SnapshotRead> rows;
    {
        EarlyReads& all = earlyReads();
        const std::lock_guard<std::mutex> locked(all.lock);
        const auto it = std::find_if(all.reads.begin(), all.reads.end(), [&](const EarlyReads::Read& r) {
            return r.connection == db.connectionName() && r.sql == sql && r.ordered == orderedSql &&
                   r.first == first && sameValues(r.params, params);
        });
        if (it == all.reads.end())
            return nullptr;
        rows = std::move(it->rows);
        all.reads.erase(it);
    }
    bool refused = false;
    if (!rows->WaitFirst(&refused))
        return nullptr;
    return rows;
}

} // namespace tavo
