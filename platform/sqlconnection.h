#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>

class QSqlError;
class QSqlQuery;

namespace tavo {

// The most telling text of a QtSql error: the server's own message when there
// is one, else the driver's, else Qt's.
QString SqlErrorText(const QSqlError& error);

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
