#include "platform/snapshotread.h"

#include "platform/sqlconnection.h"

#include <QAtomicInteger>
#include <QHash>
#include <QMutex>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QThread>

#include <chrono>
#include <iterator>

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
// generated columns (name, expression) and its primary key.
struct TableFacts
{
    bool innoDb = false;
    std::vector<std::pair<QString, QString>> generated;
    QStringList key;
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

bool SnapshotRead::Start(const QSqlDatabase& db, const QString& sql, const QString& orderedSql,
                         const QVariantMap& params, int first, bool* refused)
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
    std::unique_lock<std::mutex> locked(m_lock);
    m_changed.wait(locked, [this] { return m_firstIn || m_done; });
    *refused = m_refused;
    return m_firstIn;
}

void SnapshotRead::run(const Link& params, const QString& sql, const QString& orderedSql,
                       const QVariantMap& values, int first)
{
    // What the read ends with: the server's error, if any (none once the
    // read was stopped); `refused` when the server refused a statement itself.
    const auto end = [this](const QSqlError& error) {
        const std::lock_guard<std::mutex> locked(m_lock);
        if (!m_stop) {
            m_error = error;
            m_refused = error.isValid() && RefusedByServer(error);
        }
        m_done = true;
        m_changed.notify_all();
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
            QSqlQuery step(link);
            // The count and both parts see the database as it was when the
            // snapshot began.
            if (m_stop || !step.exec(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ")) ||
                !step.exec(QStringLiteral("START TRANSACTION WITH CONSISTENT SNAPSHOT, READ ONLY")))
                return end(step.lastError());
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
                const int columns = rows.record().count();
                while (!m_stop && rows.next()) {
                    std::vector<QVariant> row;
                    row.reserve(size_t(columns));
                    for (int i = 0; i < columns; ++i)
                        row.push_back(rows.value(i));
                    batch.push_back(std::move(row));
                    ++read;
                    if (batch.size() >= 256 && m_firstIn)
                        handOver();
                }
            };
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

} // namespace tavo
