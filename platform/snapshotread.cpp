#include "platform/snapshotread.h"

#include <QAtomicInteger>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>

#include <iterator>

namespace tavo {

bool ExecQuery(QSqlQuery& q, const QString& sql, const QVariantMap& params)
{
    q.setForwardOnly(true);
    if (params.isEmpty())
        return q.exec(sql);
    if (!q.prepare(sql))
        return false;
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.bindValue(QLatin1Char(':') + it.key(), it.value());
    return q.exec();
}

bool RefusedByServer(const QSqlError& error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok && code > 0 && code < 2000;
}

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
    // The table's engine (a snapshot needs InnoDB) and its generated columns.
    // A name the query gives the table (an alias) is no table: nothing found.
    QSqlQuery info(db);
    if (!ExecQuery(
            info,
            QStringLiteral("SELECT ENGINE FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                           "AND TABLE_NAME = :tavo_table"),
            {{QStringLiteral("tavo_table"), table}}) ||
        !info.next() || info.value(0).toString().compare(QLatin1String("InnoDB"), Qt::CaseInsensitive) != 0)
        return failed(info);
    if (!ExecQuery(info,
                   QStringLiteral("SELECT COLUMN_NAME, GENERATION_EXPRESSION FROM information_schema.COLUMNS "
                                  "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = :tavo_table AND "
                                  "GENERATION_EXPRESSION IS NOT NULL"),
                   {{QStringLiteral("tavo_table"), table}}))
        return failed(info);
    std::vector<std::pair<QString, QString>> generated;
    while (info.next())
        generated.emplace_back(info.value(0).toString(), info.value(1).toString());
    const QSqlIndex key = db.primaryIndex(table);
    if (key.isEmpty())
        return {};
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
    for (int i = 0; i < key.count(); ++i)
        if (!named.contains(key.fieldName(i).toLower()))
            order << prefix + quoted(key.fieldName(i));
    const QString clause = QStringLiteral("\nORDER BY ") + order.join(QStringLiteral(", "));
    // The server's plan: the first rows straight from an index, not after
    // a sort of all.
    QSqlQuery plan(db);
    if (!FirstRowsNeedNoSort(plan, sql + clause, params))
        return failed(plan);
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
    // What the read ends with: the server's error, if any; `refused` when
    // the server refused a statement itself.
    const auto end = [this](const QSqlError& error) {
        const std::lock_guard<std::mutex> locked(m_lock);
        m_error = error;
        m_refused = error.isValid() && RefusedByServer(error);
        m_done = true;
        m_changed.notify_all();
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
            QSqlQuery step(link);
            // The count and both parts see the database as it was when the
            // snapshot began.
            if (!step.exec(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ")) ||
                !step.exec(QStringLiteral("START TRANSACTION WITH CONSISTENT SNAPSHOT, READ ONLY")))
                return end(step.lastError());
            if (!ExecQuery(step, QStringLiteral("SELECT COUNT(*) FROM (\n%1\n) AS tavo_count").arg(sql),
                           values) ||
                !step.next())
                return end(step.lastError().isValid()
                               ? step.lastError()
                               : QSqlError(QString(), QString(), QSqlError::UnknownError));
            const int total = step.value(0).toInt();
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
            const auto readAll = [&] {
                const int columns = rows.record().count();
                while (!m_stop && rows.next()) {
                    std::vector<QVariant> row;
                    row.reserve(size_t(columns));
                    for (int i = 0; i < columns; ++i)
                        row.push_back(rows.value(i));
                    batch.push_back(std::move(row));
                    if (batch.size() >= 256 && m_firstIn)
                        handOver();
                }
            };
            if (!ExecQuery(rows, orderedSql + QStringLiteral("\nLIMIT %1").arg(first), values))
                return end(rows.lastError());
            readAll();
            if (rows.lastError().isValid())
                return end(rows.lastError());
            {
                const std::lock_guard<std::mutex> locked(m_lock);
                m_record = rows.record();
                m_total = total;
                m_firstIn = true;
            }
            handOver();
            if (total > first && !m_stop) {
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
        // The link stays while the dataset reads: it is one of its reads.
        {
            std::unique_lock<std::mutex> locked(m_lock);
            m_changed.wait(locked, [this] { return m_stop.load(); });
        }
        link.close();
    }
    QSqlDatabase::removeDatabase(params.name);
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

SnapshotRead::~SnapshotRead()
{
    {
        const std::lock_guard<std::mutex> locked(m_lock);
        m_stop = true;
        m_changed.notify_all();
    }
    if (m_worker.joinable())
        m_worker.join();
}

} // namespace tavo
