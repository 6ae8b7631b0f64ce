// Leaving and returning to the main window: the program state saved and
// restored, the connection checked and refreshed after a long absence or a
// lost link, the IP-address check, the connection indicator and what the
// window does with an exception that reached the message loop.

#include "mainwindow/activation.h"
#include "mainwindow/folderpanel_ui.h"
#include "mainwindow/formpindex_ui.h"
#include "mainwindow/startupvalues.h"
#include "mainwindow/storagelocations_ui.h"

#include "database/datamoduletavo.h"
#include "database/gridpage_ui.h"
#include "database/projectselection_ui.h"
#include "database/streamquery.h"
#include "database/streams.h"
#include "settings/environmentchecks.h"
#include "settings/globals.h"
#include "settings/pathgetters.h"
#include "settings/programlog.h"
#include "settings/webtemplates.h"

#include "foundation/dates.h"
#include "foundation/shell.h"
#include "foundation/userlog.h"
#include "platform/localpath.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolButton>

namespace tavo {

namespace {

QString tavodrivesAvail(const TMyclouds& clouds)
{
    return clouds.TavodrivesAvail();
}

} // namespace

// A clock handed to the window goes before the system's; the static one is made at the first call
// and serves every later one.
TDateTime TFormPIndex::Now() const
{
    static const ActivationSurroundings system;
    return (m_surroundings ? *m_surroundings : system).Now();
}

QString TFormPIndex::CurrentIPAddress() const
{
    static const ActivationSurroundings system;
    return (m_surroundings ? *m_surroundings : system).LocalIPAddress();
}

// Ties leaving and returning to Qt's application state. The window is the connection's context, so
// the connection ends with the window. States other than active and inactive do nothing.
void TFormPIndex::connectApplicationState()
{
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // Closing a window can change the application state too; by then neither a save nor a
        // refresh may start.
        if (m_closing || m_closed)
            return;
        if (state == Qt::ApplicationActive)
            AppActivate();
        else if (state == Qt::ApplicationInactive)
            AppDeactivate();
    });
}

// A window without a data module counts as not connected, so callers need no null test of their
// own.
bool TFormPIndex::DatabaseConnected() const
{
    return m_datamodule && m_datamodule->Connected();
}

void TFormPIndex::AppDeactivate()
{
    // Set before all else: the log line, the status bar and the plan of the next return read this
    // moment.
    LastDeactivated() = Now();
    // From now on the return texts name a moment of leaving; until then they use the shorter form.
    m_leftOnce = true;
    LogToUserFile(DefaultUserLogFile(), QStringLiteral(".... Left TAVO by AppDeactivate ") +
                                            LastDeactivated().toQDateTime().toString(Qt::ISODate));
    StatusBar2->showMessage(QStringLiteral("Left TAVO at:") + MomentText(LastDeactivated()) +
                            QStringLiteral(", IP:") + DatabaseGlobals().LastIPAddress);
    setWindowTitle(QStringLiteral("AppDeactivate"));
    ProgramStateSave();
}

// Handles a return in steps: look for a lost contacts query, warn when the drive is missing, let
// AllActivate refresh and restore, and choose the project again if there is still no connection
// after that.
void TFormPIndex::AppActivate()
{
    setWindowTitle(QStringLiteral("ApplicationEvents1 Activated"));
    // The application also becomes active while it starts; until the first show is done only the
    // title changes.
    if (!m_firstShowDone)
        return;
    DebugMessage(QStringLiteral("ApplicationEvents1Activate"));
    LogToUserFile(DefaultUserLogFile(), QStringLiteral("---- Application activating..."));
    // The contacts query lost while away: the project box chooses again.
    if (m_datamodule && m_selection && contactsQueryLost())
        m_selection->ComboBoxListPrnrChange();
    bool driveFound = false;
    // An exception from the drive check counts as a missing drive, so the rest of the return still
    // runs.
    try {
        driveFound = TavoDriveAvailable();
    } catch (const std::exception&) {
        driveFound = false;
    }
    if (!driveFound)
        ShowTimedMessage(
            QStringLiteral("Tavodrive(%1) niet gevonden\r\nTIP: controleer netwerkverbinding met "
                           "bedrijfsnetwerk\r\n(en eventueel de status van VPN indien van toepassing)")
                .arg(ConfiguredTavodrive()));
    AllActivate();
    // Asked after AllActivate, which may itself have mended the connection; the project box is a
    // last attempt.
    if (!DatabaseConnected() && m_selection)
        m_selection->ComboBoxListPrnrChange();
}

// Tells a contacts query that has its SQL but is closed from one never filled. Needs a data
// module: both callers test for it first.
bool TFormPIndex::contactsQueryLost() const
{
    // A contacts query that was never opened (no contacts shown yet) is not lost.
    const Dataset& left = m_datamodule->QueryLeft;
    return !left.Active() && !left.SQL().isEmpty();
}

// Does the work of a return in a fixed order: address check, plan, connection refresh, restored
// position, dropped files, index and folder check. Only the refresh and the index work depend on
// the plan; the other steps run after a short absence as well.
void TFormPIndex::AllActivate()
{
    // Comes before the plan because it may reconnect: the plan then sees the connection as it is
    // after that attempt.
    CheckIpAddressChange();
    const TDateTime now = Now();
    // A copy, since events handled further down may include another leave, which would overwrite
    // the shared moment.
    const TDateTime left = LastDeactivated();
    const TActivationPlan plan = PlanActivation(left, now, DatabaseConnected());
    m_status.Userinfo(QStringLiteral("TAVO is weer actief geworden na %1 (delay = %2) seconden")
                          .arg(plan.absenceSeconds)
                          .arg(kAbsenceSeconds));
    // Away 700 seconds gives both the refresh and the reread. Away 20 seconds without a connection
    // gives the refresh alone, because the reread goes by time only.
    if (plan.refreshBlock) {
        try {
            setWindowTitle(QStringLiteral("TAVO: AllActivate"));
            m_status.Userinfo(QStringLiteral("TAVO: AllActivate"));
            ShowTimedMessage(QStringLiteral("Verversen Verbinding en data..."));
            // Gives the message a chance to be painted before the connection is checked. Other
            // waiting events are handled here too, so the window's state can change during this
            // call.
            QApplication::processEvents();
            const QString state =
                DatabaseConnected() ? QStringLiteral(":Connected") : QStringLiteral(":DisConnected");
            m_status.Userinfo(QStringLiteral("Database") + state);
            Memo1->appendPlainText(state);
            m_status.Userinfo(QStringLiteral("Database connectie wordt geverifiëerd..."));
            // The check can change the connection, so the test after it asks again and does not
            // reuse the state text made above.
            if (m_datamodule)
                m_datamodule->CheckConnection();
            if (DatabaseConnected())
                m_status.Userinfo(ReturnText(m_leftOnce, left, now, QStringLiteral("actief")) +
                                  QStringLiteral(": Not connected...") +
                                  tavodrivesAvail(m_settings.MyClouds));
            else
                m_status.Userinfo(ReturnWithoutConnectionText(m_leftOnce, left, now) +
                                  QStringLiteral(": WaitForConnection...") +
                                  tavodrivesAvail(m_settings.MyClouds) + QStringLiteral(" IP=") +
                                  DatabaseGlobals().LastIPAddress);
        } catch (const std::exception&) {
            // A failure ends the refresh only; restoring the position and all later steps go on.
            ShowTimedMessage(QStringLiteral("Connection failed in Onactivate"));
        }
    }
    // Runs at every return, also when the refresh was skipped: a query closed during a short
    // absence is opened again too.
    ProgramStateRestore();
    LogLine(QStringLiteral(
                "Starttime Formactivate:===================================================================="
                "%1")
                .arg(StopwatchSecs()));
    m_status.Userinfo(QStringLiteral("TAVO wordt weer actief... (Tavodrives: ") +
                      tavodrivesAvail(m_settings.MyClouds) + QLatin1Char(')'));
    if (DatabaseConnected() && GridPage->isVisible())
        TimerMijnTimerDo();
    // Restarts the stopwatch, so the finishing line below measures from here and leaves out the
    // refresh and the restore.
    StopwatchStart();
    LogLine(QStringLiteral("Starttime Formactivate:") + StopwatchSecs());
    LogToUserFile(DefaultUserLogFile(), QStringLiteral("----AllActivated"));
    if (plan.rereadIndex)
        m_recordFiles.CheckTreeviewfilesHasChanged();
    LogLine(QStringLiteral("Finished Formactivate:") + StopwatchSecs());
    // What was dropped into the import folder while the user was away.
    ++m_activationImports;
    // Receivers connected directly finish inside this call, so files they bring in are already
    // there when the index is rebuilt below.
    emit droppedFilesImportDue(plan.importSince);
    // After a long absence the index is built anew before the record's
    // files are listed: files that came in meanwhile show.
    if (plan.rereadIndex) {
        m_recordFiles.TreeviewFilesRebuild();
        m_recordFiles.ShowRecordFiles(true);
    }
    TProgramSettings& g = m_settings;
    const int cloudIndex = g.MyClouds.CurrentCloudIndex;
    const QString drives = tavodrivesAvail(m_settings.MyClouds);
    // Uses the moment taken at the start, so the time away does not include the time this refresh
    // took.
    m_status.Userinfo(ReturnText(m_leftOnce, left, now,
                                 m_leftOnce ? QStringLiteral("weer actief") : QStringLiteral("actief")) +
                      QLatin1Char(' ') + drives +
                      QStringLiteral(" activedrive:%1").arg(g.MyClouds.CurrentCloud().drive) +
                      QStringLiteral(" IP=") + DatabaseGlobals().LastIPAddress);
    if (drives.trimmed().isEmpty())
        ShowTimedMessage(QStringLiteral(
            "Geen Tavodrive gevonden\r\ntip: Controleer of je met het bedrijfsnetwerk verbonden bent"));
    // The current project's folder on the storage location in use.
    const QString prnr = m_project.Prnr();
    const QString stream = m_streams ? m_streams->GetCurrentStream() : QString();
    // Without a project there is no folder to look for, and the check is left out.
    if (!prnr.isEmpty()) {
        const QString path = g.MyClouds.CurrentCloud().findbestDrivePrnrStream(prnr, stream);
        // Warns only when both the project's folder and K: are missing; a project without a folder
        // on a reachable K: stays silent.
        if (!LocalDirectoryExists(path) && !LocalDirectoryExists(QStringLiteral("K:"))) {
            ShowTimedMessage(QStringLiteral("Tavodrive[%1]:%2 Map:%3): niet gevonden")
                                 .arg(cloudIndex)
                                 .arg(g.MyClouds.CurrentCloud().drive, path));
            ImageCloudPopUp();
        }
    }
    // Replaces the passing titles that leaving and returning put in the title bar.
    setWindowTitle(QStringLiteral("TAVO : %1 - %2").arg(m_settings.ThisUser.Get().MyLastProject, drives));
    // Last, so that it judges the connection after every attempt above to mend it.
    CheckStorageUnreachable();
}

// Records project, stream, filters and rows for the next ProgramStateRestore. Without a data
// module the query fields keep what an earlier save put there.
void TFormPIndex::ProgramStateSave()
{
    TProgramState& state = ProgramState();
    state.Prnr = m_project.Prnr();
    state.Tabname = LabelMenu->text();
    if (m_datamodule) {
        const Dataset& tavo = m_datamodule->QueryTavo;
        state.QueryTavoFilter = tavo.Filter();
        state.QueryTavoFiltered = tavo.Filtered();
        // A row number is asked of an open query only; -1 makes the restore leave the row alone.
        state.QueryTavoRecno = tavo.Active() ? tavo.RecNo() : -1;
        const Dataset& contacts = m_datamodule->QueryLeft;
        state.QueryLeftFiltered = contacts.Filtered();
        state.QueryLeftRecno = contacts.Active() ? contacts.RecNo() : -1;
    }
    // Made after the fields are filled, since Info reads them.
    state.StateInfo = state.Info(QStringLiteral("Saved"));
    m_status.Userinfo(state.StateInfo);
}

// Reconnects and puts the saved filter and row back, but only in a query that was closed and is
// opened again here; a query that stayed open keeps its own row. Also called when an exception
// reports a lost connection.
void TFormPIndex::ProgramStateRestore()
{
    TProgramState& state = ProgramState();
    if (m_datamodule) {
        Dataset& tavo = m_datamodule->QueryTavo;
        // Read before Reconnect, which may change whether the query is open.
        const bool wasActive = tavo.Active();
        m_datamodule->Reconnect();
        if (!wasActive && m_streamQuery && DatabaseConnected() && !LabelMenu->text().isEmpty() &&
            !m_project.Prnr().isEmpty()) {
            // The stream comes from the label in the window, not from the saved Tabname.
            m_streamQuery->research(LabelMenu->text());
            if (tavo.Active()) {
                // The filter goes first, because the number of rows can depend on it and the saved
                // row is tested against that number. With row 40 saved and 25 rows now, the query
                // stays where it opened.
                if (!state.QueryTavoFilter.isEmpty())
                    tavo.SetFilter(state.QueryTavoFilter);
                tavo.SetFiltered(state.QueryTavoFiltered);
                if (state.QueryTavoRecno > 0 && state.QueryTavoRecno <= tavo.RecordCount())
                    tavo.SetRecNo(state.QueryTavoRecno);
            }
        }
        // Everything that follows the current row, once.
        if (tavo.Active() && m_datamodule->Handlers())
            m_datamodule->Handlers()->QueryTavoAfterScrollCallback(tavo);
        // Reconnecting may have opened the contacts already, so this looks again and opens them
        // only if they are still closed.
        if (contactsQueryLost() && DatabaseConnected()) {
            Dataset& contacts = m_datamodule->QueryLeft;
            if (m_datamodule->OpenDataset(contacts)) {
                contacts.SetFiltered(state.QueryLeftFiltered);
                if (state.QueryLeftRecno > 0 && state.QueryLeftRecno <= contacts.RecordCount())
                    contacts.SetRecNo(state.QueryLeftRecno);
            }
        }
    }
    // Clears the folder source before the storage is chosen for the project. This part runs
    // without a data module too.
    ProgramStateInit();
    m_project.ChooseStorage(m_project.Prnr());
    state.StateInfo = state.Info(QStringLiteral("Restored"));
    m_status.Userinfo(state.StateInfo);
}

void TFormPIndex::ProgramStateInit()
{
    m_folderSource.Reset();
    m_panels.CloudsSetEnabled();
}

// Compares the machine's address with the remembered one and returns true when they differ,
// whether or not a reconnection was needed or succeeded.
bool TFormPIndex::CheckIpAddressChange()
{
    TDatabaseGlobals& db = DatabaseGlobals();
    const QString current = CurrentIPAddress();
    LogToUserFile(DefaultUserLogFile(),
                  QStringLiteral("IPaddress Check LastIP4=%1 -> GetIP4=%2").arg(db.LastIPAddress, current));
    // With nothing remembered yet the current address is taken over, and the comparison below then
    // finds no change.
    if (db.LastIPAddress.isEmpty())
        db.LastIPAddress = current;
    if (db.LastIPAddress == current)
        return false;
    LogLine(QStringLiteral("IPaddress changed () %1 -> %2").arg(db.LastIPAddress, current));
    m_status.Userinfo(
        QStringLiteral("TAVO detecteerde wijziging IP-adres (%1->%2) en herstelt nu de verbinding")
            .arg(db.LastIPAddress, current));
    // A changed address alone does not break a working connection; only a lost one is set up
    // again.
    if (!DatabaseConnected() && m_datamodule) {
        // Either answer counts as success: the call's own result, or a connection that is found
        // open after it.
        if (m_datamodule->Reconnect() || DatabaseConnected()) {
            if (db.ReconnectCount > 1)
                ShowTimedMessage(QStringLiteral("Databaseconnectie is hersteld [%1]").arg(db.ReconnectCount));
            TimerMijn.start(60000);
        } else {
            ShowTimedMessage(QStringLiteral("Databaseconnectie kon niet worden hersteld"));
            if (CheckStorageUnreachable())
                m_status.Userinfo(QStringLiteral("TAVO kon de verbindingen helaas niet herstellen"));
        }
    }
    return true;
}

// Storage counts as unreachable only when the database is not connected and the search folder is
// unset or missing. The result is kept in StorageUnreachable, which the next call compares with.
bool TFormPIndex::CheckStorageUnreachable()
{
    const QString textFolder = m_settings.ThisSystem.Get().SearchRoot;
    const bool before = StorageUnreachable;
    // With a connection the folder is not looked at, which spares a disk or network access at each
    // return.
    StorageUnreachable = !DatabaseConnected() && (textFolder.isEmpty() || !LocalDirectoryExists(textFolder));
    // The help page on reaching the office's storage, where one is set, once
    // when the storage becomes unreachable: the check runs at every
    // activation, and the user may have gone on to another page.
    if (StorageUnreachable && !before)
        if (const QString help = StorageHelpUrl(); !help.isEmpty())
            m_browser.WebBrowserMainBrowseUrl(help);
    return StorageUnreachable;
}

// Builds three lines, on the drive, the database and the addresses. Drive and current address are
// asked anew at each call, so the text can differ from the last activation's.
QString TFormPIndex::ConnectionStatusHtml() const
{
    bool drive = false;
    try {
        drive = TavoDriveAvailable();
    } catch (const std::exception&) {
        drive = false;
    }
    const QString tavodrive = ConfiguredTavodrive();
    QString text = drive ? QStringLiteral("Tavodrive (%1) OK").arg(tavodrive)
                         : QStringLiteral("Tavodrive (%1) not found").arg(tavodrive);
    const QString server = m_datamodule ? m_datamodule->ParamValue(QStringLiteral("Server")) : QString();
    text += QStringLiteral("<br>");
    text += DatabaseConnected()
                ? QStringLiteral("Databaseconnection: connected to ") + server + QStringLiteral("OK")
                : QStringLiteral("Databaseconnection: ") + server + QStringLiteral(" not connected");
    text += QStringLiteral("<br>\r\nIPadres: start:") + DatabaseGlobals().LastIPAddress +
            QStringLiteral(" current:") + CurrentIPAddress();
    return text;
}

void TFormPIndex::TimerConnectedTimer()
{
    const bool connected = DatabaseConnected();
    // While connected each call asks for the opposite mark, so the button blinks with the timer;
    // without a connection it asks for no mark.
    RadioButton1->setChecked(connected ? !RadioButton1->isChecked() : false);
    RadioButton1->setToolTip(connected ? QStringLiteral("Connected") : QStringLiteral("DisConnected"));
}

// Receives the text of the exception only, so a lost connection is recognised by its wording, in
// upper or lower case.
void TFormPIndex::ApplicationEvents1Exception(const QString& message)
{
    // A lost link is mended in place; the rest is recorded and shown
    // plainly, never swallowed.
    if (message.contains(QLatin1String("Lost connection"), Qt::CaseInsensitive))
        ProgramStateRestore();
    Memo1->appendPlainText(QStringLiteral("ApplicationEvents1Exception:") + message +
                           QStringLiteral(" <<<<<"));
    LogToUserFile(DefaultUserLogFile(), QStringLiteral("!!! ApplicationEvents1Exception:") + message);
    LogLine(QStringLiteral("!!! ApplicationEvents1Exception:") + message);
    m_status.Userinfo(QStringLiteral("Fout: ") + message);
}

// Closes the connection and the main query, then opens the queries again, showing the state after
// each step. The number in a message tells the step: 0 the connection, 1 before closing the query,
// 2 after it, 3 after reopening.
void TFormPIndex::ActionDisconnectExecute()
{
    if (!m_datamodule)
        return;
    TDatamoduleTavo& dm = *m_datamodule;
    // Reads the state at the moment of each call, so the same query can give different answers
    // along the way.
    const auto active = [](const Dataset& ds, const char* yes, const char* no) {
        return QString::fromUtf8(ds.Active() ? yes : no);
    };
    ShowTimedMessage(QStringLiteral("Disconnecting Database..."));
    dm.MyConnection1.Close();
    ShowTimedMessage(dm.Connected() ? QStringLiteral("0. Database is still connected!")
                                    : QStringLiteral("0. Database is disconnected!"));
    ShowTimedMessage(active(dm.QueryTavo, "1.QueryTAVO is active", "1. QueryTAVO is NOT active"));
    dm.QueryTavo.Close();
    ShowTimedMessage(active(dm.QueryTavo, "2. QueryTAVO is active", "2. QueryTAVO is NOT active"));
    dm.OpenDataset(dm.QueryTavo);
    ShowTimedMessage(active(dm.QueryTavo, "3. QueryTAVO is active", "3. QueryTAVO is NOT active"));
    // Contacts without SQL were never set up, so there is nothing to open.
    if (!dm.QueryLeft.SQL().isEmpty())
        dm.OpenDataset(dm.QueryLeft);
    ShowTimedMessage(active(dm.QueryLeft, "3. QueryLeft is active", "3. QueryLeft is NOT active"));
}

void TFormPIndex::ImageCloudPopUp()
{
    m_storage->ActionCloudPopupExecute();
}

} // namespace tavo
