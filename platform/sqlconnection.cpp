/*
 * Opens, uses and closes named QtSql connections, and writes texts as the inside of SQL literals.
 * SqlConnection holds just a connection name and the last error; its methods look the link up in
 * Qt's registry by that name. Statements end in execBound, which runs them plain or prepared. A
 * close first works through a mutex-guarded list of readers shared by all connections, so a reader
 * must be listed before the close to be told of it. Questions about a MySQL session are answered
 * from the client library's handle where the driver gives one, else by a query.
 */
#include "platform/sqlconnection.h"

#include "platform/mysqlclient.h"

#include <QAtomicInt>
#include <QMutex>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <mysql.h>

#include <algorithm>
#include <vector>

namespace tavo {

namespace {

QAtomicInt g_connectionCounter;

// Parameters go through prepare() so that they are bound, never pasted; a
// statement without them is run as it stands.
bool execBound(QSqlQuery& q, const QString& sql, const QVariantList& positional, const QVariantMap& named)
{
    // Must come before prepare() or exec(): it decides how the result is fetched, and rows can
    // then not be walked backwards.
    q.setForwardOnly(true);
    if (positional.isEmpty() && named.isEmpty())
        return q.exec(sql);
    if (!q.prepare(sql))
        return false;
    // Both ExecQuery overloads pass one of the two containers empty, so positional and named
    // values do not mix in one statement.
    for (const QVariant& v : positional)
        q.addBindValue(v);
    // The keys "id" and ":id" both bind the placeholder ":id"; if a map holds both, the later one
    // in map order wins.
    for (auto it = named.cbegin(); it != named.cend(); ++it)
        q.bindValue(it.key().startsWith(QLatin1Char(':')) ? it.key() : QLatin1Char(':') + it.key(),
                    it.value());
    return q.exec();
}

// One transaction step (begin, commit or roll back) with its failure message.
bool transactionStep(QSqlDatabase db, bool (QSqlDatabase::*step)(), QString& lastError)
{
    if ((db.*step)())
        return true;
    lastError = SqlErrorText(db.lastError());
    return false;
}

using RealEscape = unsigned long (*)(MYSQL*, char*, const char*, unsigned long);

RealEscape realEscape()
{
    // Looked up once and kept for the whole run, a null result too, so callers test it before use.
    static const RealEscape fn = MysqlClientFunction<RealEscape>("mysql_real_escape_string");
    return fn;
}

bool isMySqlDialect(const QString& dialect)
{
    // An empty dialect counts as MySQL. The name need only be contained: " mysql 8 " matches,
    // "MSSQL" does not.
    const QString d = dialect.trimmed().toUpper();
    return d.isEmpty() || d.contains(QLatin1String("MYSQL")) || d.contains(QLatin1String("MARIADB"));
}

} // namespace

// No handle is set here, so Escape() uses its own loop; for "MSSQL" both flags are false and only
// quotes are doubled.
SqlLiteralEscaper::SqlLiteralEscaper(const QString& dialect)
    : m_mysql(isMySqlDialect(dialect)), m_backslashEscapes(m_mysql)
{
}

MYSQL* MysqlHandle(const QSqlDatabase& db)
{
    const QSqlDriver* driver = db.driver();
    if (!driver || driver->dbmsType() != QSqlDriver::MySqlServer || !db.isOpen())
        return nullptr;
    // The variant holds the pointer itself, so constData() points at a MYSQL*, hence the one
    // dereference below. The type name is compared first because the static_cast checks nothing.
    const QVariant handle = driver->handle();
    // The driver registers the type under the struct's own name.
    if (handle.isValid() &&
        (qstrcmp(handle.typeName(), "MYSQL*") == 0 || qstrcmp(handle.typeName(), "st_mysql*") == 0))
        return *static_cast<MYSQL* const*>(handle.constData());
    return nullptr;
}

SqlLiteralEscaper::SqlLiteralEscaper(const QSqlDatabase& db)
{
    const QSqlDriver* driver = db.driver();
    m_mysql = driver && driver->dbmsType() == QSqlDriver::MySqlServer;
    m_backslashEscapes = m_mysql;
    if (!m_mysql || !db.isOpen())
        return;
    if (MYSQL* mysql = MysqlHandle(db); mysql && realEscape()) {
        // Escape() uses this pointer later without looking at the connection again, so the escaper
        // must not be used after the link closes.
        m_handle = mysql;
        m_backslashEscapes = !(mysql->server_status & SERVER_STATUS_NO_BACKSLASH_ESCAPES);
        return;
    }
    // No client library at hand: the session's mode from the server.
    QSqlQuery q(db);
    // When this query fails, the flag keeps the default set above: backslashes escape.
    if (q.exec(QStringLiteral("SELECT @@SESSION.sql_mode")) && q.next())
        m_backslashEscapes =
            !q.value(0).toString().contains(QLatin1String("NO_BACKSLASH_ESCAPES"), Qt::CaseInsensitive);
}

QString SqlLiteralEscaper::Escape(const QString& text) const
{
    if (m_handle) {
        const QByteArray from = text.toUtf8();
        // At worst each byte becomes two, and the library adds a closing zero: 3 bytes of text
        // need room for 7.
        QByteArray to(from.size() * 2 + 1, Qt::Uninitialized);
        const unsigned long n = realEscape()(static_cast<MYSQL*>(m_handle), to.data(), from.constData(),
                                             static_cast<unsigned long>(from.size()));
        // The library returns -1 as an unsigned number when it cannot escape under the current
        // mode; the loop below then does the work.
        if (n != static_cast<unsigned long>(-1))
            return QString::fromUtf8(to.constData(), qsizetype(n));
    }
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        // Without backslash escapes it's becomes it''s, and a backslash is copied as it stands.
        if (!m_backslashEscapes) {
            if (c == QLatin1Char('\''))
                out += QLatin1Char('\'');
            out += c;
            continue;
        }
        // The characters mysql_real_escape_string escapes.
        switch (c.unicode()) {
        case 0:
            out += QLatin1String("\\0");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        case 0x1a:
            out += QLatin1String("\\Z");
            break;
        // These keep their own character after the backslash, so O'Neil becomes O\'Neil; the cases
        // above need a letter or digit instead.
        case '\\':
        case '\'':
        case '"':
            out += QLatin1Char('\\');
            out += c;
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString SqlErrorText(const QSqlError& e)
{
    QString text = e.databaseText().trimmed();
    if (text.isEmpty())
        text = e.driverText().trimmed();
    if (text.isEmpty())
        text = e.text().trimmed();
    return text;
}

bool ExecQuery(QSqlQuery& q, const QString& sql, const QVariantMap& params)
{
    return execBound(q, sql, {}, params);
}

bool ExecQuery(QSqlQuery& q, const QString& sql, const QVariantList& params)
{
    return execBound(q, sql, params, {});
}

bool RefusedByServer(const QSqlError& error)
{
    bool ok = false;
    // The code comes as text. An empty one fails the conversion and counts as no refusal; 1064
    // (syntax error) is one, 2006 (server gone away) is not.
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok && code > 0 && code < 2000;
}

bool InServerTransaction(const QSqlDatabase& db)
{
    if (!db.isOpen())
        return false;
    // The status the server sent with its last answer.
    if (const MYSQL* mysql = MysqlHandle(db))
        return (mysql->server_status & SERVER_STATUS_IN_TRANS) != 0;
    const QSqlDriver* driver = db.driver();
    if (!driver || driver->dbmsType() != QSqlDriver::MySqlServer)
        return false;
    QSqlQuery q(db);
    return q.exec(QStringLiteral("SELECT @@in_transaction")) && q.next() && q.value(0).toInt() == 1;
}

quint64 ServerSessionId(const QSqlDatabase& db)
{
    using ThreadId = unsigned long (*)(MYSQL*);
    static const ThreadId threadId = MysqlClientFunction<ThreadId>("mysql_thread_id");
    if (MYSQL* mysql = MysqlHandle(db); mysql && threadId)
        return threadId(mysql);
    const QSqlDriver* driver = db.driver();
    if (!db.isOpen() || !driver || driver->dbmsType() != QSqlDriver::MySqlServer)
        return 0;
    QSqlQuery q(db);
    return q.exec(QStringLiteral("SELECT CONNECTION_ID()")) && q.next() ? q.value(0).toULongLong() : 0;
}

SqlConnection::SqlConnection(const QString& connectionName) : m_name(connectionName)
{
    // The fetch returns the old value, so the first unnamed connection is tavo_connection_1; being
    // atomic, it gives two threads different names.
    if (m_name.isEmpty())
        m_name = QStringLiteral("tavo_connection_%1").arg(g_connectionCounter.fetchAndAddOrdered(1) + 1);
}

SqlConnection::~SqlConnection()
{
    // The readers must finish while the link still works, so the close comes before the name is
    // removed.
    Close();
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::removeDatabase(m_name);
}

bool SqlConnection::Open(const SqlConnectionParams& params)
{
    Close();
    m_lastError.clear();
    QString driver = params.driver.trimmed().toUpper();
    if (driver == QLatin1String("QMARIADB") && !QSqlDatabase::isDriverAvailable(driver))
        driver = QStringLiteral("QMYSQL");
    if (!QSqlDatabase::isDriverAvailable(driver)) {
        m_lastError = QStringLiteral("Databasedriver niet beschikbaar: %1").arg(params.driver);
        return false;
    }
    // Close() leaves the name registered, and the new link may need another driver, so the old
    // entry goes first.
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::removeDatabase(m_name);
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, m_name);
    db.setHostName(params.host);
    // A port of 0 or less leaves the driver's default.
    if (params.port > 0)
        db.setPort(params.port);
    db.setDatabaseName(params.database);
    db.setUserName(params.user);
    db.setPassword(params.password);
    if (!params.options.isEmpty())
        db.setConnectOptions(params.options);
    if (!db.open()) {
        m_lastError = SqlErrorText(db.lastError());
        if (m_lastError.isEmpty())
            m_lastError = QStringLiteral("Verbinding mislukt");
        return false;
    }
    return true;
}

namespace {

QMutex g_readersLock;
std::vector<std::pair<QString, ConnectionReader*>> g_readers;

// Tells the readers over `name`, one at a time: each may end the read of
// another as it finishes its own.
void endReadsOver(const QString& name)
{
    // The search starts afresh each round, since connectionClosing() may change the list and make
    // any iterator stale.
    for (;;) {
        ConnectionReader* reader = nullptr;
        {
            const QMutexLocker locked(&g_readersLock);
            const auto it = std::find_if(g_readers.begin(), g_readers.end(),
                                         [&name](const auto& entry) { return entry.first == name; });
            if (it == g_readers.end())
                return;
            reader = it->second;
            // Erased before the call, so this entry is told once and the reader may destroy itself
            // in it.
            g_readers.erase(it);
        }
        // Called with the lock released: a reader that calls UnwatchConnectionClose() here would
        // otherwise wait forever on the mutex, which is not recursive.
        reader->connectionClosing();
    }
}

} // namespace

void WatchConnectionClose(const QString& connectionName, ConnectionReader* reader)
{
    const QMutexLocker locked(&g_readersLock);
    g_readers.emplace_back(connectionName, reader);
}

void UnwatchConnectionClose(ConnectionReader* reader)
{
    const QMutexLocker locked(&g_readersLock);
    // Drops the reader under every connection name; one not listed is no error.
    std::erase_if(g_readers, [reader](const auto& entry) { return entry.second == reader; });
}

void CloseDatabase(QSqlDatabase& db)
{
    endReadsOver(db.connectionName());
    if (db.isOpen())
        db.close();
}

void SqlConnection::Close()
{
    if (QSqlDatabase::contains(m_name)) {
        // The false keeps Qt from opening a closed connection merely to look it up.
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        CloseDatabase(db);
    }
}

bool SqlConnection::Connected() const
{
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

QSqlDatabase SqlConnection::Database() const
{
    return QSqlDatabase::database(m_name, false);
}

bool SqlConnection::runStatement(const std::function<bool(QSqlQuery&)>& run, int* rowsAffected)
{
    // Set before anything can fail, so a caller reads 0 after a failure and not an old count.
    if (rowsAffected)
        *rowsAffected = 0;
    if (!Connected()) {
        m_lastError = QStringLiteral("Geen verbinding met de database");
        return false;
    }
    QSqlQuery q(Database());
    if (!run(q)) {
        m_lastError = SqlErrorText(q.lastError());
        return false;
    }
    m_lastError.clear();
    // Qt gives -1 here when the driver cannot tell the count.
    if (rowsAffected)
        *rowsAffected = q.numRowsAffected();
    return true;
}

bool SqlConnection::ExecSQL(const QString& sql, const QVariantList& params, int* rowsAffected)
{
    return runStatement([&](QSqlQuery& q) { return ExecQuery(q, sql, params); }, rowsAffected);
}

bool SqlConnection::ExecSQL(const QString& sql, const QVariantMap& params, int* rowsAffected)
{
    return runStatement([&](QSqlQuery& q) { return ExecQuery(q, sql, params); }, rowsAffected);
}

QVariant SqlConnection::ExecSQLScalar(const QString& sql, const QVariantList& params)
{
    if (!Connected()) {
        m_lastError = QStringLiteral("Geen verbinding met de database");
        return {};
    }
    QSqlQuery q(Database());
    if (!ExecQuery(q, sql, params)) {
        m_lastError = SqlErrorText(q.lastError());
        return {};
    }
    m_lastError.clear();
    // A result without rows also gives an invalid value, but with LastError() empty, which tells
    // it from a failure.
    return q.next() ? q.value(0) : QVariant();
}

bool SqlConnection::StartTransaction()
{
    return transactionStep(Database(), &QSqlDatabase::transaction, m_lastError);
}

bool SqlConnection::Commit()
{
    return transactionStep(Database(), &QSqlDatabase::commit, m_lastError);
}

bool SqlConnection::Rollback()
{
    return transactionStep(Database(), &QSqlDatabase::rollback, m_lastError);
}

} // namespace tavo
