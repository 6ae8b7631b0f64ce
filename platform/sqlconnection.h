#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>

class QSqlError;
class QSqlQuery;
struct st_mysql; // the client library's MYSQL

namespace tavo {

// The most telling text of a QtSql error: the server's own message when there
// is one, else the driver's, else Qt's.
QString SqlErrorText(const QSqlError& error);

// Runs `sql` on `q`, forward only, prepared with its parameters bound when
// it has any: by name (":name" or "name") or in order ("?").
bool ExecQuery(QSqlQuery& q, const QString& sql, const QVariantMap& params);
bool ExecQuery(QSqlQuery& q, const QString& sql, const QVariantList& params);
// Whether the server refused the statement itself (its own error numbers
// lie below the client library's 2000 and up: a lost link, a timeout).
bool RefusedByServer(const QSqlError& error);

// Whether the connection is inside a transaction on the server: what it
// wrote there is seen by no other connection yet.
bool InServerTransaction(const QSqlDatabase& db);
// The server's number of the connection's session (what KILL names), or 0.
quint64 ServerSessionId(const QSqlDatabase& db);
// The client library's handle of an open MariaDB or MySQL connection, or null.
st_mysql* MysqlHandle(const QSqlDatabase& db);

// The settings needed to reach a database server. `driver` is the Qt driver
// name: "QMARIADB" (or "QMYSQL") for MariaDB/MySQL, "QODBC" for an ODBC data
// source (then `database` is the DSN or a full ODBC connection string).
struct SqlConnectionParams
{
    QString driver = QStringLiteral("QMARIADB");
    QString host;
    int port = 0;
    QString database;
    QString user;
    QString password;
    QString options; // driver connect options, e.g. "MYSQL_OPT_CONNECT_TIMEOUT=5"
};

// How a text is written inside a '...' string literal of one connection, so
// that the server reads back exactly the text. For MariaDB and MySQL the
// client library's own escaping on the open connection, which follows the
// session's SQL mode as the server last reported it: backslashes, or only
// doubled quotes under NO_BACKSLASH_ESCAPES (where a backslash is an
// ordinary character). Other drivers, and MariaDB without a reachable
// client library: quotes doubled, and the backslash escaping as the mode
// read from the server says.
class SqlLiteralEscaper
{
public:
    // For SQL of a dialect without a connection at hand ("MYSQL",
    // "MARIADB", "MSSQL", ...): MySQL's default mode, with backslashes.
    explicit SqlLiteralEscaper(const QString& dialect);
    // For SQL that goes to this connection.
    explicit SqlLiteralEscaper(const QSqlDatabase& db);

    bool MySql() const { return m_mysql; }
    // Whether the client library escapes, for the connection's own
    // character set and mode.
    bool ByClientLibrary() const { return m_handle != nullptr; }
    // Whether a backslash escapes the next character inside a literal.
    bool BackslashEscapes() const { return m_backslashEscapes; }
    // The text inside '...' (no quotes added).
    QString Escape(const QString& text) const;

private:
    void* m_handle = nullptr; // MYSQL*, owned by the connection
    bool m_mysql = true;
    bool m_backslashEscapes = true;
};

// What still reads over a connection (a dataset with rows to come) and must
// finish before the link goes. While watched it is told of the first close
// that goes through CloseDatabase or SqlConnection, and no longer watched
// from then on; it may be destroyed in connectionClosing().
class ConnectionReader
{
public:
    virtual void connectionClosing() = 0;

protected:
    ~ConnectionReader() = default;
};
void WatchConnectionClose(const QString& connectionName, ConnectionReader* reader);
void UnwatchConnectionClose(ConnectionReader* reader);

// Closes `db` once the readers over it have finished. Every close of a
// connection of the program goes through here (or SqlConnection::Close).
void CloseDatabase(QSqlDatabase& db);

// One named QtSql connection. Every failure is reported by a false result and
// a message in LastError(); nothing here throws or aborts. The password is
// never part of any message.
class SqlConnection
{
public:
    // `connectionName` is the Qt connection name; empty gives a unique one.
    explicit SqlConnection(const QString& connectionName = QString());
    ~SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    bool Open(const SqlConnectionParams& params);
    void Close();
    bool Connected() const;

    QString ConnectionName() const { return m_name; }
    QSqlDatabase Database() const;
    QString LastError() const { return m_lastError; }

    // Runs one statement with positional ("?") or named (":name") parameters
    // bound, never pasted into the text. Returns false with the server's
    // message in LastError() on failure; `rowsAffected` gets the count.
    bool ExecSQL(const QString& sql, const QVariantList& params = {}, int* rowsAffected = nullptr);
    bool ExecSQL(const QString& sql, const QVariantMap& params, int* rowsAffected = nullptr);

    // The first column of the first row of a query, or an invalid QVariant
    // (with LastError() set when the query failed).
    QVariant ExecSQLScalar(const QString& sql, const QVariantList& params = {});

    bool StartTransaction();
    bool Commit();
    bool Rollback();

private:
    // Runs one statement that `run` prepares, binds and executes on a fresh
    // query, and keeps its error text and affected row count.
    bool runStatement(const std::function<bool(QSqlQuery&)>& run, int* rowsAffected);

    QString m_name;
    QString m_lastError;
};

} // namespace tavo
