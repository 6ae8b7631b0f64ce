/*
 * Exercises TDatamoduleTavo from the settings file up to a live MariaDB link. ModuleFixture builds
 * a sandbox, resets the process-wide database globals and gathers what the module says through the
 * program log, the log handler, the user log, the status line and the message boxes. A test writes
 * netwtavo.ini, makes a module, calls ConnectionRead and then compares parameters, log texts and
 * globals. The settings tests need no server, the DatamoduleDbTest tests use the shared test
 * server, and the last test stops and restarts a private one. Modules point into the fixture, so
 * they must go before it does.
 */
#include "database/datamoduletavo.h"
#include "database/mainwindowservices.h"
#include "database/schema.h"

#include "foundation/tcrypt.h"
#include "foundation/userlog.h"
#include "platform/hooks.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"
#include "settings/globals.h"

#include "support/privatedb.h"
#include "support/sandbox.h"
#include "support/testservers.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

#include <vector>

using namespace tavo;

namespace {

// The main window as the module sees it.
class FakeServices : public MainWindowServices
{
public:
    void Userinfo(const QString& text) override { status << text; }
    // The begin and end prefixes keep the two ends of a wait apart from plain Userinfo lines in
    // the one shared list, so a test can check which came first and which came last.
    void WaitBegin(const QString& text) override { status << QStringLiteral("begin:") + text; }
    void WaitEnd(const QString& text) override { status << QStringLiteral("end:") + text; }
    void SetApplicationTitle(const QString& title) override { titles << title; }
    // This fixed answer comes back in the user log as "Tavodrive(s):K:ok", which the recovery
    // tests look for.
    QString TavodrivesAvail() const override { return QStringLiteral("K:ok"); }

    QStringList status;
    QStringList titles;
};

// Login data in the form the settings file takes. The port is text too, so that a case can leave
// it empty.
struct Server
{
    QString host, port, user, password;
};

// The module's handlers as a test sees them: its log lines, and the stream
// query's events by name, in order.
class RecordedHandlers : public TavoDatasetHandlers
{
public:
    // Only a reference to the list is kept, so the list must outlive this object.
    explicit RecordedHandlers(QStringList& loginfo) : m_loginfo(loginfo) {}
    std::vector<std::string> events;

    void MainformLoginfoCallback(const QString& t) override { m_loginfo << t; }
    // Each callback adds its own name and leaves the dataset alone, so the recorded order is
    // purely the order in which the dataset raised its events.
    void QueryTavoBeforeOpenCallback(Dataset&) override { events.push_back("BeforeOpen"); }
    void QueryTavoAfterOpenCallback(Dataset&) override { events.push_back("AfterOpen"); }
    void QueryTavoBeforeScrollCallback(Dataset&) override { events.push_back("BeforeScroll"); }
    void QueryTavoAfterScrollCallback(Dataset&) override { events.push_back("AfterScroll"); }
    void QueryTavoBeforeEditCallback(Dataset&) override { events.push_back("BeforeEdit"); }
    void QueryTavoBeforePostCallback(Dataset&) override { events.push_back("BeforePost"); }
    void QueryTavoAfterPostCallback(Dataset&) override { events.push_back("AfterPost"); }
    void QueryTavoBeforeInsertCallback(Dataset&) override { events.push_back("BeforeInsert"); }
    void QueryTavoAfterInsertCallback(Dataset&) override { events.push_back("AfterInsert"); }
    void QueryTavoAfterCancelCallback(Dataset&) override { events.push_back("AfterCancel"); }
    void QueryTavoBeforeDeleteCallback(Dataset&) override { events.push_back("BeforeDelete"); }

private:
    QStringList& m_loginfo;
};

// A sandboxed Tavodrive with a network settings file, the user log file
// switched on, the program log and the module's log handler captured, and
// scripted answers to every box.
class ModuleFixture
{
public:
    // The globals are shared by the whole process. Without resetting them here, counters such as
    // ConnectAttemptCount and the SqlDialect would carry over from an earlier test, and the exact
    // comparisons below would depend on the test order.
    ModuleFixture() : scope(&ui)
    {
        TavoHooks hooks;
        hooks.logLine = [this](const QString& t) { programLog << t; };
        InstallHooks(hooks);
        DatabaseGlobals() = TDatabaseGlobals();
        const QString userLog = LocalPath(DefaultUserLogFile());
        // The folder has to exist first, because QFile creates the file but not its parent
        // directories. The log starts empty, so counts of log lines start from zero.
        QDir().mkpath(QFileInfo(userLog).absolutePath());
        QFile f(userLog);
        f.open(QIODevice::WriteOnly);
    }
    // The installed log hook captures this fixture, so it has to be removed before the fixture's
    // members are gone.
    ~ModuleFixture() { ResetHooks(); }

    // The network settings file of the sandbox.
    void writeSettings(const QString& driver, const QString& section, const Server& s,
                       const QString& database, const QString& link)
    {
        // The Driver value under [Database] names the driver, and the login values stand in a
        // section of their own. The callers pass the same name for both. The password is not taken
        // from the Server argument: it goes in as the separate link text, normally the result of
        // encoded().
        QByteArray ini = "[Database]\r\nDriver=" + driver.toUtf8() + "\r\n[" + section.toUtf8() + "]\r\n";
        ini += "Server=" + s.host.toUtf8() + "\r\nPort=" + s.port.toUtf8() +
               "\r\nDatabase=" + database.toUtf8() + "\r\nUser=" + s.user.toUtf8() +
               "\r\nLink=" + link.toUtf8() + "\r\n";
        sandbox.writeFile(QStringLiteral("Tavodrive/Appdata/netwtavo.ini"), ini);
    }

    // The module is given the address of the services and of the handlers, both members of this
    // fixture. The caller owns the module and must destroy it before the fixture.
    std::unique_ptr<TDatamoduleTavo> makeModule()
    {
        auto dm = std::make_unique<TDatamoduleTavo>(settings, &services);
        dm->SetHandlers(&handlers);
        return dm;
    }

    // Reads the file afresh at each call, so a text taken earlier does not show lines written
    // later. Tests call it again after each step.
    QString userLog() const
    {
        QFile f(LocalPath(DefaultUserLogFile()));
        f.open(QIODevice::ReadOnly);
        return QString::fromLatin1(f.readAll());
    }

    // Everything the module wrote or showed, for the password check.
    QString everything(const TDatamoduleTavo& dm) const
    {
        // ParamValue and Params are left out on purpose: they do hand out the password. What is
        // joined here are the places where it must not turn up.
        QStringList tell;
        dm.ConnectionTell(tell);
        return programLog.join('\n') + loginfo.join('\n') + userLog() + ui.MessageTexts().join('\n') +
               services.status.join('\n') + tell.join('\n') + dm.ConnectionString();
    }

    tavotest::Sandbox sandbox;
    // The settings of the program that made the module.
    TProgramSettings settings;
    // Declared before scope, which is built from its address. Members are destroyed in reverse
    // order, so the scope ends while this object still exists.
    ScriptedUserInteraction ui;
    ScopedUserInteraction scope;
    FakeServices services;
    QStringList programLog;
    // Must stay above handlers, which binds a reference to it when it is constructed.
    QStringList loginfo;
    RecordedHandlers handlers{loginfo};
};

Server testServer()
{
    const auto s = tavotest::DbServer::fromEnvironment();
    return {s.host, QString::number(s.port), s.user, s.password};
}

// Gives the coded form that the Link value of the settings file normally holds. A plain password
// there is also read, but gets a "niet gecodeerd" line in the program log, as the unknown driver
// test shows.
QString encoded(const QString& password)
{
    return TCrypt::encrypt(password, {}, QStringLiteral("0001"));
}

// A loopback port on which nothing listens.
QString closedPort()
{
    QTcpServer probe;
    // Port 0 lets the system pick a free port. Closing the probe again leaves a number that was
    // free a moment ago, so a connection to it is refused.
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QString::number(port);
}

// ---- Settings and parameters, no server needed ----------------------------------

struct DriverCase
{
    // The mixed case in the table is deliberate: "mariadb" and "Odbc" must still lead to the
    // dialects MARIADB and ODBC.
    const char* driver;
    const char* dialect; // SqlDialect afterwards
    QStringList params;  // "Name=Value" in order
    QStringList tell;    // ConnectionTell lines after the two dialect lines
};

// The three drivers name and order their parameters differently, so whole lists are compared and
// not single values. For example, port 3307 appears in the MariaDB list but not in the MSSQL list,
// where ConnectionTell shows an empty Port line instead.
TEST(DatamoduleSettings, ParameterListsPerDriver)
{
    const Server s{QStringLiteral("db.kantoor"), QStringLiteral("3307"), QStringLiteral("piet"), QString()};
    const std::vector<DriverCase> cases = {
        {"mariadb",
         "MARIADB",
         {"DriverID=MySql", "Server=db.kantoor", "Port=3307", "Database=tavo", "User_Name=piet",
          "Password=geheim", "CharacterSet=utf8"},
         {"DriverID=MySql", "Server  =db.kantoor", "Port    =3307", "Database=tavo", "User_name=piet",
          "UseSSL="}},
        {"MSSQL",
         "MSSQL",
         {"DriverID=MSSQL", "Server=db.kantoor", "Database=tavo", "User_Name=piet", "Password=geheim",
          "OSAuthent=No"},
         {"DriverID=MSSQL", "Server  =db.kantoor", "Port    =", "Database=tavo", "User_name=piet",
          "UseSSL="}},
        {"Odbc",
         "ODBC",
         {"DriverID=ODBC", "ODBCDriver={Microsoft Access Driver (*.mdb, *.accdb)}",
          "DataSource=MS Access Database", "User_name=piet", "Password=geheim", "Database=tavo"},
         {"DriverID=ODBC", "Server  =", "Port    =", "Database=tavo", "User_name=piet", "UseSSL="}},
    };
    for (const DriverCase& c : cases) {
        // Adds the driver name to a failure message, since the checks below are the same lines for
        // each case.
        SCOPED_TRACE(c.driver);
        ModuleFixture fx;
        // The server is unreachable: the lists are what matters here.
        Server unreachable = s;
        unreachable.host = QStringLiteral("127.0.0.1");
        unreachable.port = closedPort();
        fx.writeSettings(QString::fromLatin1(c.driver), QString::fromLatin1(c.driver), s,
                         QStringLiteral("tavo"), encoded(QStringLiteral("geheim")));
        auto dm = fx.makeModule();
        // Keeps the expected failure short, as each case makes its own attempt to connect.
        dm->ConnectTimeoutSeconds = 1;
        EXPECT_FALSE(dm->ConnectionRead());
        QStringList params;
        for (const auto& p : dm->Params())
            params << p.first + '=' + p.second;
        // Params still contains the Password entry, whereas the connection string checked further
        // down must leave out even the word.
        EXPECT_EQ(params, c.params);
        EXPECT_EQ(DatabaseGlobals().SqlDialect, QString::fromLatin1(c.dialect));
        QStringList tell;
        dm->ConnectionTell(tell);
        // ConnectionTell starts with two lines that carry the dialect, for mariadb ";MARIADB" and
        // "DBInfostr=MARIADB". The case table holds only the lines after them.
        const QStringList head = {";" + QString::fromLatin1(c.dialect),
                                  "DBInfostr=" + QString::fromLatin1(c.dialect)};
        EXPECT_EQ(tell, head + c.tell);
        EXPECT_FALSE(fx.everything(*dm).contains(QStringLiteral("geheim")));
        EXPECT_FALSE(dm->ConnectionString().contains(QStringLiteral("Password")));
        // A failed ConnectionRead raises this flag in the program settings. The test with a
        // successful login checks that it is down.
        EXPECT_TRUE(fx.settings.Switches.EnvironmentFlags & EnvironmentDatabaseNotConnected);
        ASSERT_FALSE(fx.loginfo.isEmpty());
        EXPECT_FALSE(fx.loginfo.join('\n').contains(QStringLiteral("Succesvol")));
        EXPECT_TRUE(fx.loginfo.last().endsWith(QStringLiteral("\r\nConnection:") + dm->ConnectionString()));
    }
}

TEST(DatamoduleSettings, OdbcTakesAnyConfiguredDataSource)
{
    ModuleFixture fx;
    const Server s{QString(), QString(), QString(), QString()};
    // Four forms of the Database value. A bare name becomes a DSN, a text that already is a
    // connection string passes unchanged, and an .accdb path gets the Access driver with DBQ. A
    // name with special characters is put in braces with its closing brace doubled: Kantoor;x{1}
    // becomes {Kantoor;x{1}}}.
    const struct
    {
        const char* database;
        const char* connection;
    } cases[] = {
        {"Tavo", "DSN=Tavo"},
        {"DSN=Kantoor;Trusted=1", "DSN=Kantoor;Trusted=1"},
        {"K:\\Data\\tavo.accdb",
         "DRIVER={Microsoft Access Driver (*.mdb, *.accdb)};DBQ=K:\\Data\\tavo.accdb"},
        {"Kantoor;x{1}", "DSN={Kantoor;x{1}}}"},
    };
    for (const auto& c : cases) {
        fx.writeSettings(QStringLiteral("ODBC"), QStringLiteral("ODBC"), s, QString::fromLatin1(c.database),
                         QString());
        auto dm = fx.makeModule();
        // The result is not checked, because only the parameters that were built are of interest
        // here.
        dm->ConnectionRead();
        EXPECT_EQ(dm->QtConnectionParams().driver, QStringLiteral("QODBC"));
        EXPECT_EQ(dm->QtConnectionParams().database, QString::fromLatin1(c.connection));
        // The three ODBC lines are there even when empty; never a port.
        EXPECT_EQ(dm->ParamValue(QStringLiteral("User_name")), QString());
        EXPECT_TRUE(dm->ConnectionString().contains(QStringLiteral("User_name=;")));
        EXPECT_FALSE(dm->ConnectionString().contains(QStringLiteral("Port")));
    }
}

TEST(DatamoduleSettings, UnknownDriverIsAFailureNotALogin)
{
    ModuleFixture fx;
    fx.writeSettings(QStringLiteral("ORACLE"), QStringLiteral("ORACLE"),
                     {QStringLiteral("h"), QStringLiteral("1"), QStringLiteral("u"), QString()},
                     QStringLiteral("d"), QStringLiteral("pw"));
    auto dm = fx.makeModule();
    EXPECT_FALSE(dm->ConnectionRead());
    // The dialect and the configured driver part ways here: the dialect is MYSQL, while
    // DatabaseDriver keeps the name from the file, so the message can quote it.
    EXPECT_EQ(DatabaseGlobals().SqlDialect, QStringLiteral("MYSQL"));
    EXPECT_EQ(fx.settings.Database.DatabaseDriver, QStringLiteral("ORACLE"));
    // Nothing follows "Connection:" because no parameters were built for a driver that is not
    // known.
    EXPECT_EQ(fx.loginfo, QStringList{QStringLiteral("Onbekende databasedriver: ORACLE\r\nConnection:")});
    // Zero attempts shows that the refusal comes before a login is tried.
    EXPECT_EQ(DatabaseGlobals().ConnectAttemptCount, 0);
    // The plain password of an older file is read but reported, never shown.
    EXPECT_TRUE(fx.programLog.join('\n').contains(QStringLiteral("niet gecodeerd")));
    EXPECT_FALSE(fx.everything(*dm).contains(QStringLiteral("pw\n")));

    // The same module is used again, which shows that ConnectionRead reads the settings file anew
    // at each call. DATASNAP is a known dialect, but it ends in a message box with an empty
    // parameter list.
    fx.writeSettings(QStringLiteral("DATASNAP"), QStringLiteral("DATASNAP"), {}, QString(), QString());
    // Cleared so that the size of 1 below counts only the second read.
    fx.loginfo.clear();
    EXPECT_FALSE(dm->ConnectionRead());
    EXPECT_EQ(DatabaseGlobals().SqlDialect, QStringLiteral("DATASNAP"));
    EXPECT_TRUE(fx.ui.MessageTexts().contains(QStringLiteral("TODO: DATASNAP CONNECTION")));
    EXPECT_TRUE(dm->Params().isEmpty());
    EXPECT_EQ(fx.loginfo.size(), 1);
}

// No writeSettings call here, so the sandbox has no netwtavo.ini. The read reports the file and
// then the empty driver, in that order, and still writes its closing line to the program log.
TEST(DatamoduleSettings, MissingSettingsFileIsReportedAndNothingConnects)
{
    ModuleFixture fx;
    auto dm = fx.makeModule();
    EXPECT_FALSE(dm->ConnectionRead());
    const QStringList shown = fx.ui.MessageTexts();
    // An ASSERT, because the lines below index into the list.
    ASSERT_EQ(shown.size(), 2);
    // The expected ending is built from the message itself, as the sandbox path differs per run.
    // The part before " niet bereikbaar" is the file path, and dropping its last piece leaves the
    // folder: from X:\Appdata\netwtavo.ini comes X:\Appdata, and the backslash is added again.
    EXPECT_TRUE(shown[0].endsWith(
        QStringLiteral("netwtavo.ini niet bereikbaar, herstel eerst de verbinding met ") +
        shown[0].section(QStringLiteral(" niet bereikbaar"), 0, 0).section('\\', 0, -2) + '\\'))
        << shown[0].toStdString();
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("Database Driver empty in ")));
    ASSERT_GE(fx.programLog.size(), 2);
    EXPECT_TRUE(fx.programLog.first().endsWith(QStringLiteral(" Reading Connectingvariables")));
    EXPECT_TRUE(fx.programLog.last().endsWith(QStringLiteral(" Reading Connectingvariables Finished")));
}

// The wait keeps the window alive (a timer fires meanwhile), counts down in
// the status line, logs per driver and gives up after its bound.
TEST(DatamoduleSettings, WaitforconnectionGivesUpAfterItsBound)
{
    // Both names lead to a failed wait, but only MYSQL writes "Waiting for connection" lines to
    // the program log. The branch below pins down that difference.
    for (const char* driver : {"MYSQL", "MARIADB"}) {
        SCOPED_TRACE(driver);
        ModuleFixture fx;
        fx.writeSettings(QString::fromLatin1(driver), QString::fromLatin1(driver),
                         {QStringLiteral("127.0.0.1"), closedPort(), QStringLiteral("piet"), QString()},
                         QStringLiteral("tavo"), encoded(QStringLiteral("geheim")));
        auto dm = fx.makeModule();
        EXPECT_FALSE(dm->ConnectionRead());
        // Drops what ConnectionRead logged, so that the filter below sees only lines of the wait
        // itself.
        fx.programLog.clear();
        int ticks = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
        tick.start(50);
        EXPECT_FALSE(dm->Waitforconnection(1));
        // The timer can only fire if the wait runs the event loop. More than 5 ticks of 50 ms
        // means events were handled for about 300 ms or longer; a wait that blocks would leave the
        // count at 0.
        EXPECT_GT(ticks, 5);
        const QStringList waits = fx.programLog.filter(QStringLiteral("Waiting for connection"));
        if (QString::fromLatin1(driver) == QLatin1String("MYSQL")) {
            ASSERT_FALSE(waits.isEmpty());
            EXPECT_EQ(waits[0], QStringLiteral("Waiting for connection MYSQL database=tavo, port=") +
                                    dm->ParamValue(QStringLiteral("Port")) +
                                    QStringLiteral(", username=piet, "));
        } else {
            EXPECT_TRUE(waits.isEmpty());
        }
        EXPECT_TRUE(fx.services.status.first().startsWith(QStringLiteral("begin:")));
        EXPECT_FALSE(fx.services.status.filter(QStringLiteral("nog ")).isEmpty());
        EXPECT_TRUE(fx.services.status.last().startsWith(QStringLiteral("end:")));
        EXPECT_FALSE(fx.everything(*dm).contains(QStringLiteral("geheim")));
    }
}

TEST(DatamoduleSettings, FriendlierTextsForLockedAndDuplicateOrders)
{
    // Error 1205 is replaced by the busy text. For 1062 the key name decides: a duplicate on
    // uniquekey_orders gets the order text, a duplicate on PRIMARY keeps the text of the error
    // itself.
    const QSqlError locked(QStringLiteral("d"), QStringLiteral("Lock wait timeout exceeded"),
                           QSqlError::StatementError, QStringLiteral("1205"));
    EXPECT_EQ(ConnectionErrorMessage(locked),
              QStringLiteral("Please, try the operation later. At moment, the record is busy"));
    const QSqlError order(QStringLiteral("d"),
                          QStringLiteral("Duplicate entry '5' for key 'uniquekey_orders'"),
                          QSqlError::StatementError, QStringLiteral("1062"));
    EXPECT_EQ(
        ConnectionErrorMessage(order),
        QStringLiteral("Please, provide the unique order information. It seems, your order was already put"));
    const QSqlError other(QStringLiteral("d"), QStringLiteral("Duplicate entry '5' for key 'PRIMARY'"),
                          QSqlError::StatementError, QStringLiteral("1062"));
    EXPECT_EQ(ConnectionErrorMessage(other), other.text());
    // Both kinds of code count as a lost link: the numeric MySQL client code 2013 and the ODBC
    // state 08S01. A lock timeout does not, since the connection is still there.
    EXPECT_TRUE(IsConnectionLostError(
        QSqlError(QString(), QString(), QSqlError::StatementError, QStringLiteral("2013"))));
    EXPECT_TRUE(IsConnectionLostError(
        QSqlError(QString(), QString(), QSqlError::StatementError, QStringLiteral("08S01"))));
    EXPECT_FALSE(IsConnectionLostError(locked));
}

// ---- Against the test MariaDB ----------------------------------------------------

class DatamoduleDbTest : public tavotest::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before the server is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        fx = std::make_unique<ModuleFixture>();
        server = testServer();
        fx->writeSettings(QStringLiteral("MARIADB"), QStringLiteral("MARIADB"), server, databaseName(),
                          encoded(server.password));
    }
    void TearDown() override
    {
        // The module goes first because it uses the services and handlers of the fixture. The base
        // class cleans up last, when the module's connection is no longer in use.
        dm.reset();
        fx.reset();
        DatabaseTest::TearDown();
    }

    // Asks over the module's own connection, so the number identifies the session the module uses
    // at that moment. A failed query gives -1, which the tests tell from a real id by requiring a
    // value above 0.
    qint64 connectionId()
    {
        QSqlQuery q(dm->MyConnection1.Database());
        if (!q.exec(QStringLiteral("SELECT CONNECTION_ID()")) || !q.next())
            return -1;
        return q.value(0).toLongLong();
    }

    std::unique_ptr<ModuleFixture> fx;
    std::unique_ptr<TDatamoduleTavo> dm;
    Server server;
};

TEST_F(DatamoduleDbTest, ConnectsWithEncodedPasswordAndNeverLogsIt)
{
    dm = fx->makeModule();
    ASSERT_TRUE(dm->ConnectionRead()) << fx->loginfo.join('\n').toStdString();
    EXPECT_TRUE(dm->Connected());
    EXPECT_EQ(DatabaseGlobals().SqlDialect, QStringLiteral("MARIADB"));
    EXPECT_TRUE(DatabaseGlobals().DatabaseEverConnected);
    EXPECT_EQ(DatabaseGlobals().ConnectAttemptCount, 1);
    EXPECT_FALSE(DatabaseGlobals().LastIPAddress.isEmpty());
    // The whole line is compared, so a Password entry between User_Name and CharacterSet would
    // make this fail.
    EXPECT_EQ(fx->loginfo,
              QStringList{QStringLiteral("Succesvol Logged in to:Connection:DriverID=MySql;Server=") +
                          server.host + ";Port=" + server.port + ";Database=" + databaseName() +
                          ";User_Name=" + server.user + ";CharacterSet=utf8"});
    // The decoded password does remain in the parameter list, which is why the log checks below
    // matter.
    EXPECT_EQ(dm->ParamValue(QStringLiteral("Password")), server.password);
    EXPECT_FALSE(fx->settings.Switches.EnvironmentFlags & EnvironmentDatabaseNotConnected);

    // Connected already: nothing to do.
    EXPECT_FALSE(dm->ConnectionRead());
    // False therefore has two meanings: the attempt failed, or there was nothing to do. Callers
    // that need to know the state must ask Connected(). The unchanged ReconnectCount shows that no
    // attempt was made.
    EXPECT_FALSE(dm->Reconnect());
    EXPECT_EQ(DatabaseGlobals().ReconnectCount, 0);
    EXPECT_FALSE(fx->everything(*dm).contains(server.password));
    EXPECT_FALSE(fx->everything(*dm).contains(encoded(server.password)));
}

TEST_F(DatamoduleDbTest, WrongPasswordFailsWithoutShowingIt)
{
    fx->writeSettings(QStringLiteral("MARIADB"), QStringLiteral("MARIADB"), server, databaseName(),
                      encoded(QStringLiteral("fout-wachtwoord")));
    dm = fx->makeModule();
    EXPECT_FALSE(dm->ConnectionRead());
    ASSERT_EQ(fx->loginfo.size(), 1);
    // The server's refusal reaches the log handler, and no message box appears.
    EXPECT_TRUE(fx->loginfo[0].contains(QStringLiteral("Access denied"))) << fx->loginfo[0].toStdString();
    EXPECT_FALSE(fx->everything(*dm).contains(QStringLiteral("fout-wachtwoord")));
    EXPECT_TRUE(fx->ui.MessageTexts().isEmpty());
}

// The server drops the module's connection; the next check (or the next
// dataset that opens) notices, reports and restores it.
TEST_F(DatamoduleDbTest, ServerSideKillIsRecoveredAndRestored)
{
    dm = fx->makeModule();
    ASSERT_TRUE(dm->ConnectionRead());
    const qint64 first = connectionId();
    ASSERT_GT(first, 0);
    exec(QStringLiteral("KILL %1").arg(first));
    EXPECT_TRUE(dm->CheckConnection());
    const qint64 second = connectionId();
    EXPECT_GT(second, 0);
    // A new id proves that a new session was made; a true result alone would not show that the old
    // one was gone.
    EXPECT_NE(second, first);
    QString log = fx->userLog();
    const QString ip = DatabaseGlobals().LastIPAddress;
    EXPECT_TRUE(log.contains(
        QStringLiteral("Connection1Recover, now testing Lost or Restored LastIP(%1)-GetIP(").arg(ip)))
        << log.toStdString();
    EXPECT_TRUE(
        log.contains(QStringLiteral("Databaseverbinding is hersteld, Tavodrive(s):K:ok,IP4address=") + ip));
    // The recovery line is written in either case, the lost line only when restoring fails.
    EXPECT_FALSE(log.contains(QStringLiteral("Connection1Lost")));
    EXPECT_TRUE(fx->ui.MessageTexts().isEmpty());

    // A dataset of the module that opens on a killed link restores it first.
    exec(QStringLiteral("KILL %1").arg(second));
    dm->Querytemp.SetSQL(QStringLiteral("SELECT 42 AS antwoord"));
    ASSERT_TRUE(dm->Querytemp.Open()) << dm->Querytemp.LastError().toStdString();
    EXPECT_EQ(dm->Querytemp.FieldByName(QStringLiteral("antwoord"))->AsInteger(), 42);
    // The log is cumulative: one line from CheckConnection and one from opening Querytemp.
    EXPECT_EQ(fx->userLog().count(QStringLiteral("Databaseverbinding is hersteld")), 2);

    // The automatic check finds it on its own while the program idles.
    exec(QStringLiteral("KILL %1").arg(connectionId()));
    dm->SetAutoReconnectInterval(50);
    // Waits at most 100 rounds of 20 ms, about 2 seconds, and stops as soon as the third line is
    // there. The local event loop lets the module's timer fire in the meantime.
    for (int i = 0; i < 100 && fx->userLog().count(QStringLiteral("Databaseverbinding is hersteld")) < 3;
         ++i) {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // Switches the automatic check off before the final count, so that it cannot run during the
    // checks that follow.
    dm->SetAutoReconnectInterval(0);
    EXPECT_EQ(fx->userLog().count(QStringLiteral("Databaseverbinding is hersteld")), 3);
    EXPECT_FALSE(fx->everything(*dm).contains(server.password));
}

// The stream query as the main window uses it: every event reaches its
// callback, in order; a filter left from before is cleared when it opens.
TEST_F(DatamoduleDbTest, StreamQueryCallbacksFireInOrder)
{
    QSqlDatabase d = db();
    QString error;
    ASSERT_TRUE(ApplySchema(d, &error)) << error.toStdString();
    exec("INSERT INTO projstat (prnr, promschr) VALUES ('0100','School'),('0200','Brug'),('0300','Toren')");

    dm = fx->makeModule();
    std::vector<std::string>& events = fx->handlers.events;
    dm->QueryTavo.SetSQL(QStringLiteral("SELECT prnr, promschr FROM projstat ORDER BY prnr"));
    // If this filter survived the opening, only row 0100 would remain. The record count of 3 below
    // shows it was really dropped.
    dm->QueryTavo.SetFilter(QStringLiteral("prnr = '0100'"));
    dm->QueryTavo.SetFiltered(true);

    // Connecting opens the stream query, since it has SQL.
    ASSERT_TRUE(dm->ConnectionRead());
    ASSERT_TRUE(dm->QueryTavo.Active());
    EXPECT_FALSE(dm->QueryTavo.Filtered());
    EXPECT_EQ(dm->QueryTavo.Filter(), QString());
    EXPECT_EQ(dm->QueryTavo.RecordCount(), 3);
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0], "BeforeOpen");
    EXPECT_EQ(events[1], "AfterOpen");

    // Drops the events of the opening, so the list below starts with Next.
    events.clear();
    // Moves from 0100 to 0200, the row that is edited.
    dm->QueryTavo.Next();
    ASSERT_TRUE(dm->QueryTavo.Edit());
    dm->QueryTavo.FieldByName(QStringLiteral("promschr"))->SetAsString(QStringLiteral("Brug Noord"));
    ASSERT_TRUE(dm->QueryTavo.Post()) << dm->QueryTavo.LastError().toStdString();
    ASSERT_TRUE(dm->QueryTavo.Append());
    dm->QueryTavo.Cancel();
    dm->QueryTavo.Last();
    ASSERT_TRUE(dm->QueryTavo.Delete());
    std::string all;
    // The expected text splits up per call: Next gives one scroll pair, Edit gives BeforeEdit, and
    // Post gives BeforePost and AfterPost. Append gives BeforeInsert, BeforeScroll, AfterInsert
    // and AfterScroll. Cancel gives AfterCancel, Last a scroll pair, and Delete gives BeforeDelete
    // and a scroll pair.
    for (const std::string& e : events)
        all += e + ' ';
    EXPECT_EQ(
        all, "BeforeScroll AfterScroll BeforeEdit BeforePost AfterPost BeforeInsert BeforeScroll AfterInsert "
             "AfterScroll AfterCancel BeforeScroll AfterScroll BeforeDelete BeforeScroll AfterScroll ");

    // Read back through the test's own connection, so it shows what reached the server. Of three
    // rows the cancelled Append adds none and Delete removes 0300, which leaves 2.
    QSqlQuery q(db());
    ASSERT_TRUE(q.exec("SELECT promschr FROM projstat WHERE prnr = '0200'") && q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("Brug Noord"));
    ASSERT_TRUE(q.exec("SELECT COUNT(*) FROM projstat") && q.next());
    EXPECT_EQ(q.value(0).toInt(), 2);
}

// Tables: empty dates and wide texts are written as NULL; the project title
// and the locations follow the current project.
TEST_F(DatamoduleDbTest, TablesPostEmptyDatesAndTextsAsNull)
{
    QSqlDatabase d = db();
    ASSERT_TRUE(ApplySchema(d));
    exec("INSERT INTO projstat (prnr, promschr) VALUES ('0100','School'),('0200','Brug')");
    // One location for 0100 and two for 0200, with B inserted before A, so both the row count and
    // the order can show that the table follows the project.
    exec("INSERT INTO tekloc (prnr, onderdeel, locatie) VALUES ('0100','A','kast 1'),('0200','B','kast 2'),"
         "('0200','A','kast 3')");
    dm = fx->makeModule();
    ASSERT_TRUE(dm->ConnectionRead());

    ASSERT_TRUE(dm->Table0.Open()) << dm->Table0.LastError().toStdString();
    ASSERT_TRUE(dm->Table0.Append());
    dm->Table0.FieldByName(QStringLiteral("naam1"))->SetAsString(QStringLiteral("Jansen"));
    // Emptied as an editor empties a field: the empty text, not a null one.
    const QString emptied = QLatin1String("");
    dm->Table0.FieldByName(QStringLiteral("memo"))->SetAsString(emptied);
    dm->Table0.FieldByName(QStringLiteral("projekt"))->SetAsString(emptied);
    dm->Table0.FieldByName(QStringLiteral("datum"))->SetAsString(emptied);
    dm->Table0.FieldByName(QStringLiteral("plaats"))->SetAsString(emptied); // a utf8mb4 VARCHAR
    ASSERT_TRUE(dm->Table0.Post()) << dm->Table0.LastError().toStdString();
    QSqlQuery q(db());
    // The test for IS NULL runs on the server, because an empty text and a NULL would look alike
    // when read as text.
    ASSERT_TRUE(q.exec("SELECT memo IS NULL, projekt IS NULL, datum IS NULL, plaats IS NULL FROM adres") &&
                q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toInt(), 1);
    EXPECT_EQ(q.value(2).toInt(), 1);
    EXPECT_EQ(q.value(3).toInt(), 1);

    ASSERT_TRUE(dm->TablePrnr.Open());
    ASSERT_TRUE(dm->TableLoc.Open());
    // TablePrnr stands on 0100, so only its single location is visible.
    EXPECT_EQ(dm->TableLoc.RecordCount(), 1);
    // One step in the project table must change two things: the window title and the rows of
    // TableLoc, which go from 1 to 2 with A first.
    dm->TablePrnr.Next();
    EXPECT_EQ(fx->services.titles.last(), QStringLiteral("Projectstatus 0200 Brug"));
    EXPECT_EQ(dm->TableLoc.RecordCount(), 2);
    EXPECT_EQ(dm->TableLoc.FieldByName(QStringLiteral("onderdeel"))->AsString(), QStringLiteral("A"));
}

// ---- A private server that is stopped and started again -------------------------

TEST(DatamodulePrivateServer, StoppedServerIsLostAndRestartedServerRestored)
{
    // Skips instead of failing, since this test needs a mariadbd that it can stop itself.
    if (!tavotest::PrivateDbServer::installed())
        GTEST_SKIP() << "mariadbd is not installed: no private test server";
    tavotest::PrivateDbServer server;
    ASSERT_TRUE(server.start()) << server.output().toStdString();
    Server s;
    s.host = server.server().host;
    s.port = QString::number(server.server().port);
    s.user = server.server().user;
    s.password = server.server().password;
    const QString database = server.database();
    ModuleFixture fx;
    fx.writeSettings(QStringLiteral("MARIADB"), QStringLiteral("MARIADB"), s, database, encoded(s.password));
    // Scripts the answer to the one box this test expects, the notice that the link could not be
    // restored. Problems() is checked for being empty later on.
    fx.ui.AnswerMessage(mrOk);
    auto dm = fx.makeModule();
    // Keeps the recovery attempt against the stopped server short.
    dm->ConnectTimeoutSeconds = 2;
    ASSERT_TRUE(dm->ConnectionRead()) << fx.loginfo.join('\n').toStdString();

    // Server gone: the link cannot be restored; the user is told.
    ASSERT_TRUE(server.stop()) << server.output().toStdString();
    EXPECT_FALSE(dm->CheckConnection());
    EXPECT_FALSE(dm->Connected());
    QString log = fx.userLog();
    EXPECT_TRUE(log.contains(QStringLiteral("Connection1Recover, now testing Lost or Restored")));
    EXPECT_TRUE(log.contains(QStringLiteral("Connection1Lost, Could not restore LastIP(")));
    ASSERT_EQ(fx.ui.MessageTexts().size(), 1);
    EXPECT_EQ(
        fx.ui.MessageTexts()[0],
        QStringLiteral("Databaseverbinding kon niet hersteld worden\r\nTIP: controleer netwerkverbinding met "
                       "bedrijfsnetwerk\r\n(en eventueel de status van VPN indien van toepassing)"));
    EXPECT_EQ(fx.ui.Prompts()[0].type, MsgDlgType::mtConfirmation);
    EXPECT_TRUE(fx.ui.Problems().isEmpty());

    // Server back: the next reconnect brings the connection up again.
    ASSERT_TRUE(server.restart()) << server.output().toStdString();
    EXPECT_TRUE(dm->Reconnect());
    EXPECT_TRUE(dm->Connected());
    // The count stands at 1 after one failed CheckConnection and one successful Reconnect.
    EXPECT_EQ(DatabaseGlobals().ReconnectCount, 1);

    // A restart between two uses: the link is restored on the next check.
    ASSERT_TRUE(server.restart()) << server.output().toStdString();
    EXPECT_TRUE(dm->CheckConnection());
    EXPECT_TRUE(fx.userLog().contains(
        QStringLiteral("Databaseverbinding is hersteld, Tavodrive(s):K:ok,IP4address=")));
    // Still the single box from the stopped server: restoring the link is written to the log
    // without bothering the user.
    EXPECT_EQ(fx.ui.MessageTexts().size(), 1);
    EXPECT_FALSE(fx.everything(*dm).contains(s.password));
    dm.reset();
}

} // namespace
