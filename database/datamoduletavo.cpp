/*
 * Owns the program's one database connection and the datasets that run over it. ConnectionRead
 * turns the network settings into a parameter list, connectNow turns that list into Qt parameters
 * and opens the link, and the dataset events wired in the constructor check or restore the link
 * before work that needs it. Handlers of the main window are reached through m_handlers, which may
 * be null. Two flags, m_recovering and m_checking, keep link repair from starting itself again,
 * and DatabaseGlobals holds the dialect, counters and last address that outlive a single
 * connection.
 */
#include "database/datamoduletavo.h"

#include "database/documentnumbers.h"

#include "database/mainwindowservices.h"
#include "database/postingrules.h"
#include "foundation/datetime.h"
#include "foundation/formatsettings.h"
#include "foundation/shell.h"
#include "foundation/tcrypt.h"
#include "foundation/userlog.h"
#include "platform/hooks.h"
#include "platform/userinteraction.h"
#include "settings/globals.h"
#include "settings/settingsfiles.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSqlQuery>

namespace tavo {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A value of an ODBC connection string, in braces when it holds characters
// that would end or change the attribute.
QString odbcValue(const QString& value)
{
    // Spaces at either end also force the braces, because a driver may trim a bare value. A value
    // such as "srv01" passes unchanged.
    if (!value.contains(QLatin1Char(';')) && !value.contains(QLatin1Char('{')) &&
        !value.contains(QLatin1Char('}')) && value.trimmed() == value)
        return value;
    QString v = value;
    // A closing brace inside the braces is written twice, or it would end the value early: "a;b}"
    // becomes "a;b}}" here and "{a;b}}}" on return. An opening brace needs no doubling.
    v.replace(QLatin1Char('}'), QStringLiteral("}}"));
    return QLatin1Char('{') + v + QLatin1Char('}');
}

// The folder part of a Windows-form file name, with its trailing backslash.
QString folderOf(const QString& fileName)
{
    // The last separator of either kind counts, so "N:\data/net.ini" gives "N:\data/". A name
    // without a separator gives an empty text.
    const int slash =
        std::max(fileName.lastIndexOf(QLatin1Char('\\')), fileName.lastIndexOf(QLatin1Char('/')));
    return slash < 0 ? QString() : fileName.left(slash + 1);
}

} // namespace

// Built on the first call and kept until the program ends, so the counters and the ever-connected
// mark carry over between connections.
TDatabaseGlobals& DatabaseGlobals()
{
    static TDatabaseGlobals globals;
    return globals;
}

// Maps the server's error number to a text for the user. Numbers without a case of their own keep
// Qt's full error text.
QString ConnectionErrorMessage(const QSqlError& error)
{
    const QString code = error.nativeErrorCode();
    // Lock wait timeout and deadlock: the record is busy.
    if (code == QLatin1String("1205") || code == QLatin1String("1213"))
        return QStringLiteral("Please, try the operation later. At moment, the record is busy");
    // Error 1062 is raised for a duplicate in any unique key, so the key name in the server's text
    // decides. The quotes are part of the match, which keeps a longer key name containing this one
    // from matching; other duplicates fall through to the plain text.
    if (code == QLatin1String("1062") &&
        error.databaseText().contains(QStringLiteral("'UniqueKey_Orders'"), Qt::CaseInsensitive))
        return QStringLiteral(
            "Please, provide the unique order information. It seems, your order was already put");
    return error.text();
}

// Decides whether an error is worth a reconnection. CheckConnection and readFailed start recover
// only when this returns true, so a code added to the list makes its error close and reopen the
// link.
bool IsConnectionLostError(const QSqlError& error)
{
    // Qt's own classification comes first; the codes below catch a link that breaks during a
    // statement, which may be reported under another error type.
    if (error.type() == QSqlError::ConnectionError)
        return true;
    static const QStringList lost = {
        QStringLiteral("2006"),                         // server has gone away
        QStringLiteral("2013"),                         // lost connection during query
        QStringLiteral("2055"),                         // lost connection (system error)
        QStringLiteral("2002"), QStringLiteral("2003"), // cannot connect
        QStringLiteral("1927"),                         // connection was killed
        QStringLiteral("4031"),                         // disconnected for inactivity
        QStringLiteral("1053"),                         // server shutdown in progress
    };
    // Trimmed because the list is compared by exact text: "2006 " would otherwise be missed.
    const QString code = error.nativeErrorCode().trimmed();
    if (lost.contains(code))
        return true;
    // ODBC: SQLSTATE class 08 is a connection exception.
    return code.startsWith(QLatin1String("08"));
}

// Names the datasets, ties them to the connection, sets their queries and wires their events,
// without opening anything. The monitor timer is only connected here; it runs once
// SetAutoReconnectInterval gives it a positive interval.
TDatamoduleTavo::TDatamoduleTavo(TProgramSettings& settings, MainWindowServices* services, QObject* parent)
    : QObject(parent), MyConnection1(QString()), m_settings(settings), m_services(services)
{
    TablePrnr.SetName(QStringLiteral("TablePrnr"));
    Table0.SetName(QStringLiteral("Table0"));
    TableLoc.SetName(QStringLiteral("TableLoc"));
    QueryTavo.SetName(QStringLiteral("QueryTavo"));
    // A search in a register that is still being read asks the server for
    // the rows it may find, not for all.
    QueryTavo.SetFilterOnServer(true);
    Querytemp.SetName(QStringLiteral("Querytemp"));
    QueryLeft.SetName(QStringLiteral("QueryLeft"));
    // All six datasets use the same connection name, so reopening that connection serves them all.
    for (Dataset* ds : {&TablePrnr, &Table0, &TableLoc, &QueryTavo, &Querytemp, &QueryLeft})
        ds->SetConnectionName(MyConnection1.ConnectionName());
    TablePrnr.SetSQL(QStringLiteral("SELECT * FROM projstat"));
    TablePrnr.SetIndexFieldNames(QStringLiteral("prnr"));
    Table0.SetSQL(QStringLiteral("SELECT * FROM adres"));
    Table0.SetIndexFieldNames(QStringLiteral("idx"));
    // The registers and the contacts grow with the office: their rows are
    // read in chunks, those the window does not show yet after it shows.
    Table0.SetFetchOrder(QStringLiteral("idx"));
    for (Dataset* ds : {&Table0, &QueryTavo, &QueryLeft})
        ds->SetFetchInChunks(true);
    // The :prnr parameter is filled in the BeforeOpen handler, so this query follows the current
    // project only when it is opened anew.
    TableLoc.SetSQL(QStringLiteral("SELECT * FROM tekloc WHERE prnr = :prnr"));
    TableLoc.SetUpdateTableName(QStringLiteral("tekloc"));
    TableLoc.SetIndexFieldNames(QStringLiteral("prnr;onderdeel"));
    wireDatasets();
    // A tick checks an open link only. A link already given up is left to ensureReadLink,
    // Reconnect or Waitforconnection.
    connect(&m_monitor, &QTimer::timeout, this, [this] {
        if (Connected())
            CheckConnection();
    });
    DataModuleCreate();
}

TDatamoduleTavo::~TDatamoduleTavo()
{
    // Stopped first, so that no further check falls due while the datasets are taken down.
    m_monitor.stop();
    for (Dataset* ds : {&TablePrnr, &Table0, &TableLoc, &QueryTavo, &Querytemp, &QueryLeft}) {
        // No callbacks into a main window that may be gone already.
        ds->BeforeOpen = ds->AfterOpen = ds->BeforeClose = ds->AfterClose = nullptr;
        ds->BeforeScroll = ds->AfterScroll = nullptr;
        ds->Close();
    }
}

// Without handlers the wired events still guard the link but call nothing in the main window. The
// dialect set here holds until ConnectionRead finds a known driver in the settings.
void TDatamoduleTavo::DataModuleCreate()
{
    m_handlers = nullptr;
    DatabaseGlobals().SqlDialect = QStringLiteral("MYSQL");
}

// ---- Dataset events -----------------------------------------------------------

void TDatamoduleTavo::wireDataset(Dataset& ds, DatasetHandler afterOpen, FilterHandler filter)
{
    // TableLoc and QueryTavo get a BeforeOpen of their own in wireDatasets, which replaces this
    // one; such a replacement must call ensureReadLink itself or the dataset loses the link repair
    // on opening.
    ds.BeforeOpen = [this](Dataset&) { ensureReadLink(); };
    // True tells the dataset to repeat the read, false lets the error stand.
    ds.OnOpenError = [this](Dataset&, const QSqlError& error) { return readFailed(error); };
    // m_handlers is tested when the event fires, not here, because it is still null during the
    // constructor's wiring and may change later.
    if (afterOpen)
        ds.AfterOpen = [this, afterOpen](Dataset& d) {
            if (m_handlers)
                (m_handlers->*afterOpen)(d);
        };
    if (filter)
        ds.OnFilterRecord = [this, filter](Dataset& d) {
            // Accepting is the default, so without handlers no record is filtered out.
            bool accept = true;
            if (m_handlers)
                (m_handlers->*filter)(d, accept);
            return accept;
        };
}

// Gives each dataset the common events first and then the special ones. The order matters, because
// the assignments further down replace what wireDataset has set.
void TDatamoduleTavo::wireDatasets()
{
    wireDataset(TablePrnr, &TavoDatasetHandlers::TablePrnrAfterOpenCallback,
                &TavoDatasetHandlers::TablePrnrFilterRecordCallback);
    wireDataset(Table0, &TavoDatasetHandlers::Table0AfterOpenCallback,
                &TavoDatasetHandlers::Table0FilterRecordCallBack);
    wireDataset(TableLoc, nullptr, nullptr);
    wireDataset(QueryLeft, &TavoDatasetHandlers::QueryLeftAfterOpenCallback,
                &TavoDatasetHandlers::QueryLeftFilterRecordCallBack);
    wireDataset(Querytemp, nullptr, nullptr);
    wireDataset(QueryTavo, &TavoDatasetHandlers::QueryTavoAfterOpenCallback, nullptr);

    // Projects: the title follows the current project; the locations follow
    // it as their master.
    DataSource1->AfterScroll = [this](Dataset& d) { TablePrnr_AfterScroll(d); };
    // The link is checked before the fields are tidied and the row is written, since a write is
    // not repeated after a broken link the way a read is.
    TablePrnr.BeforePost = [this](Dataset& d) {
        ensureLink();
        TableBeforePost(d);
    };
    Table0.BeforePost = TablePrnr.BeforePost;
    TableLoc.BeforePost = TablePrnr.BeforePost;
    // Replaces the common BeforeOpen, hence the link check at its start. The parameter must be set
    // before the query runs; with the projects closed or empty, or without a prnr field, it is set
    // to an empty text, so no value of an earlier project stays behind.
    TableLoc.BeforeOpen = [this](Dataset& d) {
        ensureReadLink();
        const Field* prnr = TablePrnr.Active() ? TablePrnr.FindField(QStringLiteral("prnr")) : nullptr;
        d.SetParam(QStringLiteral("prnr"), prnr && !TablePrnr.IsEmpty() ? prnr->AsString() : QString());
    };
    // Makes an event that passes the dataset to the given handler method. Like the wired events
    // above, it looks up m_handlers at each call and does nothing while that is null.
    const auto forward = [this](DatasetHandler handler) {
        return [this, handler](Dataset& d) {
            if (m_handlers)
                (m_handlers->*handler)(d);
        };
    };
    TableLoc.AfterScroll = forward(&TavoDatasetHandlers::TableLocAfterScrollCallBack);
    // The link comes first, because the handler called by QueryTavo_BeforeOpen may itself need the
    // database.
    QueryTavo.BeforeOpen = [this](Dataset& d) {
        ensureReadLink();
        QueryTavo_BeforeOpen(d);
    };
    QueryTavo.AfterScroll = forward(&TavoDatasetHandlers::QueryTavoAfterScrollCallback);
    QueryTavo.BeforeScroll = forward(&TavoDatasetHandlers::QueryTavoBeforeScrollCallback);
    // Checks the link as the tables do, but leaves the fields alone: the clearing of empty values
    // in TableBeforePost is not applied to this query.
    QueryTavo.BeforePost = [this](Dataset& d) {
        ensureLink();
        if (m_handlers)
            m_handlers->QueryTavoBeforePostCallback(d);
    };
    QueryTavo.BeforeInsert = forward(&TavoDatasetHandlers::QueryTavoBeforeInsertCallback);
    QueryTavo.AfterInsert = forward(&TavoDatasetHandlers::QueryTavoAfterInsertCallback);
    QueryTavo.AfterCancel = forward(&TavoDatasetHandlers::QueryTavoAfterCancelCallback);
    QueryTavo.BeforeDelete = forward(&TavoDatasetHandlers::QueryTavoBeforeDeleteCallback);
    QueryTavo.BeforeEdit = forward(&TavoDatasetHandlers::QueryTavoBeforeEditCallback);
    QueryTavo.AfterPost = [this](Dataset& d) { QueryTavo_AfterPost(d); };
}

// The old filter is dropped before the callback, not after it, so that a filter set by the handler
// holds for the rows about to be read.
void TDatamoduleTavo::QueryTavo_BeforeOpen(Dataset& DataSet)
{
    DataSet.SetFiltered(false);
    DataSet.SetFilter(QString());
    if (m_handlers)
        m_handlers->QueryTavoBeforeOpenCallback(DataSet);
}

void TDatamoduleTavo::QueryTavo_AfterPost(Dataset& DataSet)
{
    if (m_handlers)
        m_handlers->QueryTavoAfterPostCallback(DataSet);
}

void TDatamoduleTavo::QueryTavoError()
{
    ShowTimedMessage(QStringLiteral("Error in opening database"));
}

// Runs when another project becomes current. The title is left as it was when either field is
// absent, for instance in a result without those columns.
void TDatamoduleTavo::TablePrnr_AfterScroll(Dataset& DataSet)
{
    const Field* prnr = DataSet.FindField(QStringLiteral("prnr"));
    const Field* promschr = DataSet.FindField(QStringLiteral("promschr"));
    if (m_services && prnr && promschr)
        m_services->SetApplicationTitle(QStringLiteral("Projectstatus ") + prnr->AsString() +
                                        QLatin1Char(' ') + promschr->AsString());
    // The locations of the new current project.
    if (TableLoc.Active()) {
        // Closing and opening is what binds the new project number, since TableLoc's parameter is
        // set only in its BeforeOpen. A closed TableLoc stays closed.
        TableLoc.Close();
        TableLoc.Open();
    }
}

// Turns an empty text into NULL before a row is posted. A date column has no empty value, and in
// wide text fields this keeps empty and NULL from both occurring.
void TDatamoduleTavo::TableBeforePost(Dataset& DataSet)
{
    for (int i = 0; i < DataSet.FieldCount(); ++i) {
        Field* field = DataSet.Fields(i);
        const FieldType type = field->DataType();
        const bool clears = type == FieldType::Date || type == FieldType::DateTime || IsWideText(*field);
        // Read-only fields are skipped, as are fields already NULL, so only a field holding an
        // empty text is changed. Other field types keep what was entered.
        if (clears && !field->ReadOnly() && !field->IsNull() && field->AsString().isEmpty())
            field->Clear();
    }
}

// Opens a dataset and reports failure as false. Only QueryTavo also shows a message; for the other
// datasets the caller has to act on the result.
bool TDatamoduleTavo::OpenDataset(Dataset& dataset)
{
    if (dataset.Open())
        return true;
    if (&dataset == &QueryTavo)
        QueryTavoError();
    return false;
}

// ---- Connection set-up --------------------------------------------------------

QString TDatamoduleTavo::nowText()
{
    // In this pattern "mm" is the month and "nn" the minutes, so the two must not be exchanged.
    return FormatDateTime(QStringLiteral("dd-mm-yyyy hh:nn:ss"), TDateTime::now());
}

QString TDatamoduleTavo::networkSettingsPath() const
{
    // The fallback file name goes through the same expansion as a configured one.
    return expandSettingsPath(NetworkSettingsFile.isEmpty() ? QString::fromLatin1(kDefaultNetworkSettingsFile)
                                                            : NetworkSettingsFile);
}

// Drops empty values unless told otherwise, so an absent setting leaves no entry. It appends
// without looking for an earlier entry, and ParamValue returns the first match, so the list must
// be cleared before it is filled again.
void TDatamoduleTavo::addParam(const QString& name, const QString& value, bool evenWhenEmpty)
{
    if (evenWhenEmpty || !value.isEmpty())
        m_params.append({name, value});
}

// Expects the driver name trimmed and in upper case, and the password already decrypted in link. A
// name outside these branches adds nothing, which later shows up as a missing driver in
// connectNow.
void TDatamoduleTavo::setParams(const QString& driver, const QString& server, const QString& port,
                                const QString& database, const QString& user, const QString& link)
{
    if (driver == QLatin1String("MYSQL") || driver == QLatin1String("MARIADB")) {
        addParam(QStringLiteral("DriverID"), QStringLiteral("MySql"));
        addParam(QStringLiteral("Server"), server);
        addParam(QStringLiteral("Port"), port);
        addParam(QStringLiteral("Database"), database);
        addParam(QStringLiteral("User_Name"), user);
        addParam(QStringLiteral("Password"), link);
        addParam(QStringLiteral("CharacterSet"), QStringLiteral("utf8"));
    } else if (driver == QLatin1String("MSSQL")) {
        // The port is not passed on in this branch; a server on another port has to carry it in
        // the server value.
        addParam(QStringLiteral("DriverID"), QStringLiteral("MSSQL"));
        addParam(QStringLiteral("Server"), server);
        addParam(QStringLiteral("Database"), database);
        addParam(QStringLiteral("User_Name"), user);
        addParam(QStringLiteral("Password"), link);
        addParam(QStringLiteral("OSAuthent"), QStringLiteral("No"));
    } else if (driver == QLatin1String("ODBC")) {
        addParam(QStringLiteral("DriverID"), QStringLiteral("ODBC"));
        // The braces belong to the value: QtConnectionParams puts it after "DRIVER=" as it stands,
        // whereas the SQL Server driver name gets its braces there.
        addParam(QStringLiteral("ODBCDriver"), QStringLiteral("{Microsoft Access Driver (*.mdb, *.accdb)}"));
        addParam(QStringLiteral("DataSource"), QStringLiteral("MS Access Database"));
        addParam(QStringLiteral("User_name"), user, true);
        addParam(QStringLiteral("Password"), link, true);
        addParam(QStringLiteral("Database"), database, true);
    }
}

// Case is ignored because the branches of setParams spell names differently: "User_Name" also
// finds the "User_name" of the ODBC branch. An absent parameter and an empty one both give an
// empty text.
QString TDatamoduleTavo::ParamValue(const QString& name) const
{
    for (const auto& p : m_params)
        if (p.first.compare(name, Qt::CaseInsensitive) == 0)
            return p.second;
    return QString();
}

// Meant for messages and logs, not for connecting. The password is left out because ConnectionRead
// shows this text in the login information.
QString TDatamoduleTavo::ConnectionString() const
{
    QStringList parts;
    for (const auto& p : m_params)
        if (p.first.compare(QLatin1String("Password"), Qt::CaseInsensitive) != 0)
            parts << p.first + QLatin1Char('=') + p.second;
    return parts.join(QLatin1Char(';'));
}

// Translates the stored parameters to a Qt driver with its connection data. Only reads m_params,
// so it can be called again for each attempt.
SqlConnectionParams TDatamoduleTavo::QtConnectionParams() const
{
    SqlConnectionParams qt;
    // Upper case is needed for the tests below, since setParams stores "MySql".
    const QString id = ParamValue(QStringLiteral("DriverID")).toUpper();
    qt.user = ParamValue(QStringLiteral("User_Name"));
    qt.password = ParamValue(QStringLiteral("Password"));
    if (id == QLatin1String("MYSQL")) {
        qt.driver = QStringLiteral("QMARIADB");
        qt.host = ParamValue(QStringLiteral("Server"));
        // An absent or unreadable port becomes 0.
        qt.port = ParamValue(QStringLiteral("Port")).toInt();
        qt.database = ParamValue(QStringLiteral("Database"));
        // The timeout is kept at one second or more: a setting of 0 or -5 gives 1.
        qt.options = QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1").arg(std::max(1, ConnectTimeoutSeconds));
    } else if (id == QLatin1String("MSSQL")) {
        qt.driver = QStringLiteral("QODBC");
        QString server = ParamValue(QStringLiteral("Server"));
        // Qt's ODBC driver takes a whole connection string as the database name. Server "srv" with
        // database "a;b" gives "SERVER=srv;DATABASE={a;b}". User and password travel separately in
        // qt.user and qt.password.
        qt.database =
            QStringLiteral("DRIVER={%1};SERVER=%2;DATABASE=%3;Trusted_Connection=No")
                .arg(m_msSqlOdbcDriver, odbcValue(server), odbcValue(ParamValue(QStringLiteral("Database"))));
    } else if (id == QLatin1String("ODBC")) {
        // Any data source the office configures: a full connection string
        // ("DSN=...;..." or "DRIVER={...};..."), a database file for the
        // ODBC driver named in the parameters, or the name of a DSN.
        qt.driver = QStringLiteral("QODBC");
        const QString database = ParamValue(QStringLiteral("Database"));
        const QString lower = database.toLower();
        // This test must come first: "DRIVER={X};DBQ=c:\t.mdb" also ends in ".mdb" and would
        // otherwise be wrapped a second time. It follows that a file path with an equals sign
        // counts as a connection string.
        if (database.contains(QLatin1Char('=')))
            qt.database = database;
        else if (lower.endsWith(QLatin1String(".mdb")) || lower.endsWith(QLatin1String(".accdb")))
            qt.database = QStringLiteral("DRIVER=%1;DBQ=%2")
                              .arg(ParamValue(QStringLiteral("ODBCDriver")), odbcValue(database));
        else
            qt.database = QStringLiteral("DSN=") + odbcValue(database);
    } else {
        // An empty driver is the sign for connectNow that there is nothing to connect with.
        qt.driver.clear();
    }
    return qt;
}

// One attempt with the present parameters, without reading the settings or touching the datasets.
// The attempt is counted even when no driver is set; the after-connect step runs only on success.
// A null error pointer is allowed, as in Waitforconnection.
bool TDatamoduleTavo::connectNow(QString* error)
{
    MyConnection1BeforeConnect();
    const SqlConnectionParams qt = QtConnectionParams();
    if (qt.driver.isEmpty()) {
        if (error)
            *error = QStringLiteral("Geen databasedriver ingesteld");
        return false;
    }
    if (!MyConnection1.Open(qt)) {
        if (error)
            *error = MyConnection1.LastError();
        return false;
    }
    MyConnection1AfterConnect();
    return true;
}

// Reads the settings, connects, and reopens the two queries. False on an open link means only that
// nothing was done, not that the link is down; callers who need to know that ask Connected.
bool TDatamoduleTavo::ConnectionRead()
{
    if (Connected())
        return false;
    LogLine(nowText() + QStringLiteral(" Reading Connectingvariables"));
    MyConnection1.Close();

    const QString fileName = networkSettingsPath();
    // An unreachable file only gives a message here. Reading goes on, finds no driver and ends in
    // the empty-driver branch without an attempt to connect.
    if (!settingsFileExists(fileName))
        ShowMessage(QStringLiteral("%1 niet bereikbaar, herstel eerst de verbinding met %2")
                        .arg(fileName, folderOf(fileName)));

    std::unique_ptr<TMemIniFile> ini;
    try {
        ini = openSettingsIni(fileName);
    } catch (const IniFileError& e) {
        LogLine(e.message());
    }
    // With no settings loaded, after an IniFileError, each key reads as empty instead of failing
    // on the null pointer.
    const auto read = [&ini](const QString& section, const QString& key) {
        return ini ? ini->ReadString(section, key, QString()) : QString();
    };

    // The driver value also names the section that holds its connection data: Driver=MariaDB makes
    // the keys below come from [MariaDB].
    const QString driverValue = read(QStringLiteral("Database"), QStringLiteral("Driver"));
    m_settings.Database.DatabaseDriver = driverValue.toUpper();
    if (driverValue.isEmpty()) {
        ShowMessage(QStringLiteral("Database Driver empty in ") + fileName);
    } else {
        // Cleared only once a driver is named, so an unreadable settings file leaves the earlier
        // parameters in place for ensureReadLink to try again.
        m_params.clear();
        const QString server = read(driverValue, QStringLiteral("Server"));
        const QString port = read(driverValue, QStringLiteral("Port"));
        const QString database = read(driverValue, QStringLiteral("Database"));
        const QString user = read(driverValue, QStringLiteral("User"));
        const QString link = read(driverValue, QStringLiteral("Link"));
        // Only logged, without the value itself; decrypting and connecting go on as usual.
        if (!link.isEmpty() && !TCrypt::IsWellFormedEncoded(link))
            LogLine(
                QStringLiteral("Het databasewachtwoord in %1 staat niet gecodeerd opgeslagen").arg(fileName));
        const QString password = TCrypt::decrypt(link);
        m_msSqlOdbcDriver = read(driverValue, QStringLiteral("ODBCDriver"));
        if (m_msSqlOdbcDriver.isEmpty())
            m_msSqlOdbcDriver = QString::fromLatin1(kDefaultMsSqlOdbcDriver);

        const QString driver = driverValue.trimmed().toUpper();
        static const QStringList known = {QStringLiteral("ODBC"), QStringLiteral("MARIADB"),
                                          QStringLiteral("MSSQL"), QStringLiteral("DATASNAP"),
                                          QStringLiteral("MYSQL")};
        // The parameters were cleared above and not filled, so ConnectionString is empty in this
        // message and the SQL dialect keeps its earlier value.
        if (!known.contains(driver)) {
            // Nothing to connect with: a failure, never a login.
            MainFormLoginfo(QStringLiteral("Onbekende databasedriver: ") + driverValue + kCrLf +
                            QStringLiteral("Connection:") + ConnectionString());
        } else {
            DatabaseGlobals().SqlDialect = driver;
            if (driver == QLatin1String("DATASNAP")) {
                ShowMessage(QStringLiteral("TODO: DATASNAP CONNECTION"));
                // With the list empty, connectNow finds no driver and returns its own error, so
                // this choice ends in the failure path below.
                m_params.clear();
            } else {
                setParams(driver, server, port, database, user, password);
            }
            QString error;
            const bool ok = connectNow(&error);
            StartupCheckDatabase();
            for (Dataset* query : {&QueryTavo, &QueryLeft}) {
                // A pending edit survives the reconnection: that query keeps
                // its rows and is posted over the new link.
                const bool editing =
                    query->State() == DatasetState::Edit || query->State() == DatasetState::Insert;
                if (editing)
                    continue;
                // A query without SQL has nothing to reopen. After a failed attempt the query is
                // closed instead, so that no rows of the old link stay on screen as if current.
                if (ok && !query->SQL().trimmed().isEmpty())
                    OpenDataset(*query);
                else if (!ok)
                    query->Close();
            }
            if (ok)
                MainFormLoginfo(QStringLiteral("Succesvol Logged in to:") + QStringLiteral("Connection:") +
                                ConnectionString());
            else
                MainFormLoginfo(error + kCrLf + QStringLiteral("Connection:") + ConnectionString());
        }
    }
    LogLine(nowText() + QStringLiteral(" Reading Connectingvariables Finished"));
    return Connected();
}

// Brings back a lost link and logs the state either way. The result is true only when this call
// made a new connection; a link that was still working, or that CheckConnection repaired, gives
// false.
bool TDatamoduleTavo::Reconnect()
{
    bool result = false;
    if (Connected())
        CheckConnection(); // an open but broken link is restored or given up here
    // Asked again on purpose, because CheckConnection closes a link it cannot restore.
    if (!Connected()) {
        result = ConnectionRead();
        TDatabaseGlobals& g = DatabaseGlobals();
        // Counts each run of ConnectionRead from here, successful or not, and before the log line
        // so that the line shows the new number.
        ++g.ReconnectCount;
        ExeLogLine(reconnectinfo());
        g.LastIPAddress = GetLocalIPAddress();
    }
    const TDatabaseGlobals& g = DatabaseGlobals();
    ExeLogLine(QStringLiteral("%1:Connected %2 to %3 (%4e reconnect)")
                   .arg(nowText(), g.LastIPAddress, m_settings.Database.DatabaseDriver)
                   .arg(g.ReconnectCount));
    return result;
}

QString TDatamoduleTavo::reconnectinfo() const
{
    const TDatabaseGlobals& g = DatabaseGlobals();
    return QStringLiteral("%1:Connected %2 (was %3) to %4 (%5e reconnect)")
        .arg(nowText(), GetLocalIPAddress(), g.LastIPAddress, m_settings.Database.DatabaseDriver)
        .arg(g.ReconnectCount);
}

// Writes a line for MYSQL, MSSQL and ODBC only. The password is not among the values.
void TDatamoduleTavo::waitLogLine()
{
    const QString driver = m_settings.Database.DatabaseDriver.toUpper();
    const QString database = ParamValue(QStringLiteral("Database"));
    const QString port = ParamValue(QStringLiteral("Port"));
    const QString user = ParamValue(QStringLiteral("User_Name"));
    if (driver == QLatin1String("MYSQL") || driver == QLatin1String("MSSQL"))
        LogLine(QStringLiteral("Waiting for connection %1 database=%2, port=%3, username=%4, ")
                    .arg(driver, database, port, user));
    else if (driver == QLatin1String("ODBC"))
        LogLine(QStringLiteral("Waiting for connection ODBC server=%1 database=%2, port=%3, username=%4, ")
                    .arg(ParamValue(QStringLiteral("Server")), database, port, user));
}

bool TDatamoduleTavo::Waitforconnection()
{
    return Waitforconnection(WaitforconnectionSeconds);
}

// Repeats connectNow until it succeeds or the time is up. It uses the parameters already read and
// reopens no dataset. A working link returns before WaitBegin, so each WaitBegin is matched by one
// WaitEnd.
bool TDatamoduleTavo::Waitforconnection(int boundSeconds)
{
    QElapsedTimer clock;
    clock.start();
    if (Connected())
        return true;
    if (m_services)
        m_services->WaitBegin(QStringLiteral("Wachten op de databaseverbinding..."));
    // Whole seconds are compared, so with a bound of 5 a new attempt can start until just before 6
    // s, and a running attempt is not cut off. The total wait can therefore exceed the bound by
    // the connect timeout.
    while (!Connected() && clock.elapsed() / 1000 <= boundSeconds) {
        if (connectNow(nullptr))
            break;
        waitLogLine();
        // An attempt may outlast the bound: with 10 s allowed and 12400 ms gone, 10 - 12 = -2 is
        // shown as 0.
        const qint64 left = std::max<qint64>(0, boundSeconds - clock.elapsed() / 1000);
        if (m_services)
            m_services->Userinfo(QStringLiteral("Wachten op de databaseverbinding, nog %1 s").arg(left));
        // Wait 200 ms with the window alive.
        QEventLoop loop;
        // User actions and timers run inside this loop, so the link may be opened by other code
        // meanwhile; the while condition asks Connected again for that reason.
        QTimer::singleShot(200, &loop, &QEventLoop::quit);
        loop.exec();
    }
    const bool connected = Connected();
    if (m_services)
        m_services->WaitEnd(connected ? QStringLiteral("Verbonden met de database")
                                      : QStringLiteral("Geen verbinding met de database"));
    return connected;
}

// Only sets the flag and keeps the others. A later successful connection does not clear it here.
void TDatamoduleTavo::StartupCheckDatabase()
{
    if (!Connected())
        m_settings.Switches.EnvironmentFlags |= EnvironmentDatabaseNotConnected;
}

void TDatamoduleTavo::ConnectionTell(QStringList& Astrings) const
{
    ConnectionTell(m_params, Astrings);
}

// Describes the given parameter list, but takes the dialect from the globals. The password is not
// in the label table and so never appears.
void TDatamoduleTavo::ConnectionTell(const QList<QPair<QString, QString>>& params, QStringList& Astrings)
{
    const auto value = [&params](const QString& name) {
        for (const auto& p : params)
            if (p.first.compare(name, Qt::CaseInsensitive) == 0)
                return p.second;
        return QString();
    };
    const QString dialect = DatabaseGlobals().SqlDialect;
    Astrings << QStringLiteral(";") + dialect;
    Astrings << QStringLiteral("%1=%2").arg(QStringLiteral("DBInfostr"), dialect);
    // The first text is the label as printed, padded so that the equals signs of the shorter names
    // line up; the second is the name looked up, without the padding.
    const QList<QPair<QString, QString>> labels = {
        {QStringLiteral("DriverID"), QStringLiteral("DriverID")},
        {QStringLiteral("Server  "), QStringLiteral("Server")},
        {QStringLiteral("Port    "), QStringLiteral("Port")},
        {QStringLiteral("Database"), QStringLiteral("Database")},
        {QStringLiteral("User_name"), QStringLiteral("User_name")},
        {QStringLiteral("UseSSL"), QStringLiteral("UseSSL")},
    };
    for (const auto& l : labels)
        Astrings << QStringLiteral("%1=%2").arg(l.first, value(l.second));
}

// Builds a short text such as "MYSQL db1:3306/tavo". Absent parts drop out together with their
// separator, and without any of them only the dialect is left.
QString TDatamoduleTavo::DBInfostr() const
{
    const QString driver = DatabaseGlobals().SqlDialect;
    if (driver.isEmpty() && m_params.isEmpty())
        return {};
    QString where = ParamValue(QStringLiteral("Server"));
    const QString port = ParamValue(QStringLiteral("Port"));
    if (!port.isEmpty())
        where += QLatin1Char(':') + port;
    const QString database = ParamValue(QStringLiteral("Database"));
    if (!database.isEmpty())
        where += QLatin1Char('/') + database;
    return where.isEmpty() ? driver : driver + QLatin1Char(' ') + where;
}

void TDatamoduleTavo::MainFormLoginfo(const QString& Astr)
{
    if (m_handlers)
        m_handlers->MainformLoginfoCallback(Astr);
}

// ---- Connection events and the broken link --------------------------------------

void TDatamoduleTavo::MyConnection1AfterConnect()
{
    // DatabaseEverConnected is never reset here; it is what allows ensureReadLink to reconnect by
    // itself. recover opens the link without connectNow and therefore calls this itself.
    TDatabaseGlobals& g = DatabaseGlobals();
    g.LastIPAddress = GetLocalIPAddress();
    if (!g.DatabaseEverConnected)
        g.DatabaseEverConnected = true;
}

void TDatamoduleTavo::MyConnection1BeforeConnect()
{
    ++DatabaseGlobals().ConnectAttemptCount;
}

// Called by recover while m_recovering is still set, so work started while the message is up does
// not begin another recovery.
void TDatamoduleTavo::MyConnection1Lost()
{
    LogToUserFile(QString(), QStringLiteral("Connection1Lost, Could not restore LastIP(%1)-GetIP(%2)")
                                 .arg(DatabaseGlobals().LastIPAddress, GetLocalIPAddress()));
    MessageDlg(
        QStringLiteral("Databaseverbinding kon niet hersteld worden\r\nTIP: controleer netwerkverbinding met "
                       "bedrijfsnetwerk\r\n(en eventueel de status van VPN indien van toepassing)"),
        MsgDlgType::mtConfirmation, mbOK);
}

void TDatamoduleTavo::MyConnection1Recover()
{
    LogToUserFile(QString(),
                  QStringLiteral("Connection1Recover, now testing Lost or Restored LastIP(%1)-GetIP(%2)")
                      .arg(DatabaseGlobals().LastIPAddress, GetLocalIPAddress()));
}

// Logs the LastIPAddress, so MyConnection1AfterConnect must have run before it, as it does in both
// recover and restoreLink.
void TDatamoduleTavo::MyConnection1Restored()
{
    const QString drives = m_services ? m_services->TavodrivesAvail() : QString();
    LogToUserFile(QString(), QStringLiteral("Databaseverbinding is hersteld, Tavodrive(s):") + drives +
                                 QStringLiteral(",IP4address=") + DatabaseGlobals().LastIPAddress);
    // The user sees that the link was lost and is back.
    if (m_services)
        m_services->Userinfo(QString::fromUtf8(kConnectionRestoredText) + QStringLiteral(" (") + nowText() +
                             QLatin1Char(')'));
}

// Asks the server for a constant, which needs no table or rights on one. The error is filled only
// on failure, and CheckConnection uses it to tell a lost link from a server complaint.
bool TDatamoduleTavo::probe(QSqlError* error) const
{
    QSqlQuery q(MyConnection1.Database());
    if (q.exec(QStringLiteral("SELECT 1")))
        return true;
    if (error)
        *error = q.lastError();
    return false;
}

// Reopens the existing Qt connection with the settings it already holds, unlike restoreLink, which
// builds them anew from m_params. The flag is set first, because the steps below may lead to
// events that would ask for a check again.
bool TDatamoduleTavo::recover()
{
    m_recovering = true;
    MyConnection1Recover();
    QSqlDatabase db = MyConnection1.Database();
    // The handle still counts as open after the link has broken, so it is closed before it can be
    // opened afresh.
    CloseDatabase(db);
    MyConnection1BeforeConnect();
    const bool restored = db.open();
    if (restored) {
        MyConnection1AfterConnect();
        MyConnection1Restored();
    } else {
        LogLine(QStringLiteral("Databaseverbinding niet hersteld: ") + db.lastError().text());
        // Leaves the link plainly closed, so Connected reports it and ensureReadLink or Reconnect
        // can try again later.
        CloseDatabase(db);
        MyConnection1Lost();
    }
    m_recovering = false;
    return restored;
}

// Costs a round trip to the server, and repairs the link when the probe shows it lost. A closed
// link is not opened here.
bool TDatamoduleTavo::CheckConnection()
{
    if (!Connected())
        return false;
    // A nested call, from the timer or an event during a check, gets the present state instead of
    // a second probe.
    if (m_recovering || m_checking)
        return Connected();
    m_checking = true;
    QSqlError error;
    bool alive = probe(&error);
    if (!alive && IsConnectionLostError(error))
        alive = recover();
    else if (!alive)
        alive = true; // the server answered with an error of its own: the link works
    m_checking = false;
    return alive && Connected();
}

// For work that writes: an open link is tested against the server, a closed one is tried again. It
// gives no result, so a write that follows can still meet a closed link.
void TDatamoduleTavo::ensureLink()
{
    if (m_recovering)
        return;
    if (Connected()) {
        CheckConnection();
        return;
    }
    ensureReadLink();
}

void TDatamoduleTavo::ensureReadLink()
{
    // A link given up earlier (the server was away) is tried again before
    // the work that needs it. Only the link: the datasets keep their rows
    // and a pending edit.
    if (m_recovering || Connected())
        return;
    // Before the first successful connection the link is left to ConnectionRead and
    // Waitforconnection, so opening a dataset early does not start a login by itself.
    if (DatabaseGlobals().DatabaseEverConnected && !m_params.isEmpty())
        restoreLink();
}

bool TDatamoduleTavo::readFailed(const QSqlError& error)
{
    // A read asks the server nothing beforehand: reading can safely be done
    // again, so a link found broken by the read itself is restored then and
    // the read repeated. What writes is checked before it runs (ensureLink).
    if (m_recovering || m_checking || !Connected() || !IsConnectionLostError(error))
        return false;
    // The result is not needed: if this fails the link is closed, and the repeated read then
    // returns false at the test above, which ends the repeating.
    recover();
    return true;
}

// Opens a link given up earlier. Failure is only logged, without the message box of recover,
// because this runs again at each open or post while the server stays away.
bool TDatamoduleTavo::restoreLink()
{
    m_recovering = true;
    MyConnection1Recover();
    QString error;
    const bool restored = connectNow(&error);
    if (restored)
        MyConnection1Restored();
    else
        LogLine(QStringLiteral("Databaseverbinding niet hersteld: ") + error);
    m_recovering = false;
    return restored;
}

// Zero or a negative value switches the periodic check off; a positive one restarts the timer with
// the new interval.
void TDatamoduleTavo::SetAutoReconnectInterval(int milliseconds)
{
    m_monitor.stop();
    if (milliseconds > 0)
        m_monitor.start(milliseconds);
}

QString TDatamoduleTavo::LastDocumentNumberStr(const QString& ADatabasename, const QString& Atablename) const
{
    // The namespace is needed, because the method hides the free function of the same name.
    return tavo::LastDocumentNumberStr(MyConnection1.Database(), ADatabasename, Atablename);
}

} // namespace tavo
