#include "platform/sqlconnection.h"

#include <QAtomicInt>
#include <QSqlError>
#include <QSqlQuery>

namespace tavo {

namespace {

QAtomicInt g_connectionCounter;

// Positional parameters go through prepare() so that they are bound, never
// pasted; a statement without them is run as it stands.
bool execWithParams(QSqlQuery& q, const QString& sql, const QVariantList& params)
{
    if (params.isEmpty())
        return q.exec(sql);
    if (!q.prepare(sql))
        return false;
    for (const QVariant& v : params)
        q.addBindValue(v);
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

} // namespace

QString SqlErrorText(const QSqlError& e)
{
    QString text = e.databaseText().trimmed();
    if (text.isEmpty())
        text = e.driverText().trimmed();
    if (text.isEmpty())
        text = e.text().trimmed();
    return text;
}

SqlConnection::SqlConnection(const QString& connectionName) : m_name(connectionName)
{
    if (m_name.isEmpty())
        m_name = QStringLiteral("tavo_connection_%1").arg(g_connectionCounter.fetchAndAddOrdered(1) + 1);
}

SqlConnection::~SqlConnection()
{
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
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::removeDatabase(m_name);
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, m_name);
    db.setHostName(params.host);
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

void SqlConnection::Close()
{
    if (QSqlDatabase::contains(m_name)) {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isOpen())
            db.close();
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
    if (rowsAffected)
        *rowsAffected = q.numRowsAffected();
    return true;
}

bool SqlConnection::ExecSQL(const QString& sql, const QVariantList& params, int* rowsAffected)
{
    return runStatement([&](QSqlQuery& q) { return execWithParams(q, sql, params); }, rowsAffected);
}

bool SqlConnection::ExecSQL(const QString& sql, const QVariantMap& params, int* rowsAffected)
{
    return runStatement(
        [&](QSqlQuery& q) {
            if (!q.prepare(sql))
                return false;
            for (auto it = params.cbegin(); it != params.cend(); ++it)
                q.bindValue(it.key().startsWith(':') ? it.key() : ':' + it.key(), it.value());
            return q.exec();
        },
        rowsAffected);
}

QVariant SqlConnection::ExecSQLScalar(const QString& sql, const QVariantList& params)
{
    if (!Connected()) {
        m_lastError = QStringLiteral("Geen verbinding met de database");
        return {};
    }
    QSqlQuery q(Database());
    q.setForwardOnly(true);
    if (!execWithParams(q, sql, params)) {
        m_lastError = SqlErrorText(q.lastError());
        return {};
    }
    m_lastError.clear();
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
