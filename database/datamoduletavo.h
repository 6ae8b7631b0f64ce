#pragma once

// The main program's database module: the one connection to the register
// database, the tables and queries behind the main window's grids, the
// connection set-up from the network settings file, waiting for and
// restoring the connection, and the events of its datasets handed on to the
// callbacks the main window plugs in.

#include "database/datasethandlers.h"
#include "platform/dataset.h"
#include "platform/sqlconnection.h"

#include <QObject>
#include <QPair>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace tavo {

class MainWindowServices;
class TProgramSettings;

// The database state of the run, shared with the query builders and the
// main window.
struct TDatabaseGlobals
{
    // The SQL form the query builders write: "MYSQL" until a connection is
    // set up, then the upper-case driver name.
    QString SqlDialect = QStringLiteral("MYSQL");
    // The local IPv4 address at the last connect.
    QString LastIPAddress;
    // Reconnects done by Reconnect.
    int ReconnectCount = 0;
    // True from the first connect on.
    bool DatabaseEverConnected = false;
    // One more on every connect attempt.
    int ConnectAttemptCount = 0;
};
TDatabaseGlobals& DatabaseGlobals();

// The status text after a lost database link was restored.
inline constexpr const char* kConnectionRestoredText = "Databaseverbinding was verbroken en is hersteld";

// A connection error text for the user: a locked record and a violated
// unique order key get a friendlier text; any other error its own text.
QString ConnectionErrorMessage(const QSqlError& error);
// True for errors that mean the link to the server is gone (as opposed to
// an error of the statement).
bool IsConnectionLostError(const QSqlError& error);

class TDatamoduleTavo : public QObject
{
    Q_OBJECT
public:
    // The network settings file, as a path template.
    static constexpr const char* kDefaultNetworkSettingsFile = "%TAVODRIVE%\\Appdata\\netwtavo.ini";
    // The ODBC driver used for MSSQL when the section names none.
    static constexpr const char* kDefaultMsSqlOdbcDriver = "ODBC Driver 18 for SQL Server";

    // `settings` are the run's settings of the program that makes the module:
    // the connection set-up writes the driver it read into them and flags a
    // database it could not reach.
    explicit TDatamoduleTavo(TProgramSettings& settings, MainWindowServices* services = nullptr,
                             QObject* parent = nullptr);
    ~TDatamoduleTavo() override;

    // The main window is made after the module: it plugs its services in
    // when it is created and takes them out (nullptr) when it goes.
    void SetServices(MainWindowServices* services) { m_services = services; }
    MainWindowServices* Services() const { return m_services; }

    // Components.
    SqlConnection MyConnection1;
    Dataset TablePrnr; // projstat, by prnr
    Dataset Table0;    // adres, by idx
    Dataset TableLoc;  // tekloc of the current project, by prnr;onderdeel
    Dataset QueryTavo; // the main stream query
    Dataset Querytemp; // scratch query
    Dataset QueryLeft; // contacts of the current project
    // The master of TableLoc: its locations follow the current row here.
    Dataset* const DataSource1 = &TablePrnr;

    // The handlers of the dataset events, the main window's (none until
    // set); the handler must outlive the datasets' events or be taken out.
    void SetHandlers(TavoDatasetHandlers* handlers) { m_handlers = handlers; }
    TavoDatasetHandlers* Handlers() const { return m_handlers; }

    // Where the connection settings come from ("" = kDefaultNetworkSettingsFile).
    QString NetworkSettingsFile;
    // How long Waitforconnection tries, in whole seconds.
    int WaitforconnectionSeconds = 60;
    // Seconds a MariaDB connect may take before it counts as failed.
    int ConnectTimeoutSeconds = 5;

    // Clears every callback and sets SqlDialect to "MYSQL" (the constructor
    // calls it).
    void DataModuleCreate();

    // Reads the settings and connects, only when the connection is down.
    // Returns whether it is connected afterwards; false when it already was.
    bool ConnectionRead();
    // When the connection is down: ConnectionRead and bookkeeping. A link that
    // is open but broken is restored first (Recover, then Restored or Lost).
    bool Reconnect();
    // Tries to connect until connected or the bound (seconds) has passed;
    // the window stays alive meanwhile, with a countdown in the status line.
    bool Waitforconnection();
    bool Waitforconnection(int boundSeconds);
    // Sets the database-not-connected environment flag when the connection is down.
    void StartupCheckDatabase();
    // A description of the connection (never the password).
    void ConnectionTell(QStringList& Astrings) const;
    static void ConnectionTell(const QList<QPair<QString, QString>>& params, QStringList& Astrings);
    QString reconnectinfo() const;
    // The database information text: the driver name, then the server, port
    // and database ("MARIADB 127.0.0.1:3306/tavo"); "" before any setup.
    QString DBInfostr() const;
    void MainFormLoginfo(const QString& Astr);

    // The highest document number of a register of this connection; see
    // tavo::LastDocumentNumberStr.
    QString LastDocumentNumberStr(const QString& ADatabasename, const QString& Atablename) const;

    // The connection is open (it may still have been broken from the server side).
    bool Connected() const { return MyConnection1.Connected(); }
    // Asks the server whether the link still works; a broken link is
    // restored (Recover, then Restored) or given up (Lost, the connection
    // then down). False when not connected afterwards.
    bool CheckConnection();
    // Checks the link every `milliseconds` while connected (0: never). The
    // datasets of the module also check it before they open or post.
    void SetAutoReconnectInterval(int milliseconds);

    // The connection parameters as set up last ("DriverID", "Server", ...),
    // in order, the password ("Password") among them.
    const QList<QPair<QString, QString>>& Params() const { return m_params; }
    QString ParamValue(const QString& name) const; // "" when absent (name ignoring case)
    // "Name=Value" of every parameter joined by ";", the password left out.
    QString ConnectionString() const;
    // The Qt connection the parameters give (driver, host, ODBC connection string).
    SqlConnectionParams QtConnectionParams() const;

    // Connection events.
    void MyConnection1AfterConnect();
    void MyConnection1BeforeConnect();
    void MyConnection1Lost();
    void MyConnection1Recover();
    void MyConnection1Restored();
    QString MyConnection1Error(const QSqlError& error) const { return ConnectionErrorMessage(error); }

    // Dataset events with work of their own.
    void QueryTavo_BeforeOpen(Dataset& DataSet);
    void QueryTavo_AfterPost(Dataset& DataSet);
    void QueryTavoError();
    void TablePrnr_AfterScroll(Dataset& DataSet);
    void TableBeforePost(Dataset& DataSet);

    // Opens a dataset of the module; a QueryTavo that cannot be opened gets
    // the timed message "Error in opening database".
    bool OpenDataset(Dataset& dataset);

private:
    void wireDatasets();
    using DatasetHandler = void (TavoDatasetHandlers::*)(Dataset&);
    using FilterHandler = void (TavoDatasetHandlers::*)(Dataset&, bool&);
    void wireDataset(Dataset& ds, DatasetHandler afterOpen, FilterHandler filter);
    void ensureLink();                       // the check the datasets run before they post
    void ensureReadLink();                   // before they open: only a link given up earlier
    bool readFailed(const QSqlError& error); // a read found the link broken: restored?
    bool restoreLink();                      // connects again with the settings in use, datasets untouched
    QString networkSettingsPath() const;
    void setParams(const QString& driver, const QString& server, const QString& port, const QString& database,
                   const QString& user, const QString& link);
    void addParam(const QString& name, const QString& value, bool evenWhenEmpty = false);
    bool connectNow(QString* error);
    void waitLogLine();
    bool probe(QSqlError* error) const;
    bool recover();
    static QString nowText();

    TProgramSettings& m_settings;
    MainWindowServices* m_services;
    TavoDatasetHandlers* m_handlers = nullptr;
    QList<QPair<QString, QString>> m_params;
    QString m_msSqlOdbcDriver;
    bool m_recovering = false;
    bool m_checking = false;
    QTimer m_monitor;
};

} // namespace tavo
