#include "database/callbacks.h"
#include "database/streamrecordpanel.h"

#include "database/datamoduletavo.h"
#include "database/postingrules.h"
#include "database/projectservices.h"
#include "database/recordfileservices.h"
#include "database/statusservices.h"
#include "database/statustext.h"
#include "database/streamgrid.h"
#include "database/streams.h"
#include "database/streamservices.h"
#include "database/streamtests.h"
#include "foundation/dates.h"
#include "foundation/pathtemplates.h"
#include "foundation/strings.h"
#include "platform/dataset.h"
#include "platform/hooks.h"
#include "platform/userinteraction.h"
#include "settings/globals.h"

#include <QDateTime>
#include <QTime>

namespace tavo {

namespace {

inline constexpr const char* kReconnectBoxUser =
    "De databaseverbinding is vervallen.\r\nKies OK om te herstellen en\r\nKies opnieuw je project om de "
    "database te actualiseren";

bool editing(const Dataset& d)
{
    return d.State() == DatasetState::Edit || d.State() == DatasetState::Insert;
}

} // namespace

TDatasetCallbacks::TDatasetCallbacks(TDatamoduleTavo& datamodule, StreamServices& services,
                                     ProjectServices& project, StatusServices& status,
                                     RecordFileServices& files, StreamGrid& grid,
                                     StreamRecordPanel& recordPanel, const TProgramSettings& settings)
    : m_dm(datamodule), m_services(services), m_project(project), m_status(status), m_files(files),
      m_grid(grid), m_recordPanel(recordPanel), m_settings(settings), m_user(settings.ThisUser)
{
}

QString TDatasetCallbacks::stream() const
{
    return m_services.StreamLabel();
}

TDatasetCallbacks::~TDatasetCallbacks()
{
    if (m_dm.Handlers() == this)
        m_dm.SetHandlers(nullptr);
}

void TDatasetCallbacks::AssignCallBacks()
{
    m_dm.SetHandlers(this);
}

// ---- small handlers ---------------------------------------------------------

void TDatasetCallbacks::MainformLoginfoCallback(const QString& text)
{
    m_status.MemoLogLine(QDateTime::currentDateTime().toString(QStringLiteral("dd-MM-yyyy HH:mm:ss")) +
                         QLatin1Char(':') + text);
}

void TDatasetCallbacks::QueryLeftAfterOpenCallback(Dataset& dataset)
{
    // The contact grid's captions are the window's; the contacts are
    // filtered ignoring case.
    dataset.SetFilterOptions(dataset.GetFilterOptions() | foCaseInsensitive);
}

void TDatasetCallbacks::QueryLeftFilterRecordCallBack(Dataset& dataset, bool& accept)
{
    accept = m_project.ContactRowPasses(dataset);
}

void TDatasetCallbacks::TableLocAfterScrollCallBack(Dataset&) {}

void TDatasetCallbacks::QueryTavoBeforeScrollCallback(Dataset&) {}

void TDatasetCallbacks::recordPanelFollow()
{
    m_recordPanel.StringGridDBCheckState();
}

void TDatasetCallbacks::gridColumnsWritable()
{
    for (int c = 0; c < m_grid.ColumnCount(); ++c)
        m_grid.SetColumnReadOnly(c, false);
}

// ---- open -----------------------------------------------------------------

void TDatasetCallbacks::QueryTavoBeforeOpenCallback(Dataset& dataset)
{
    QueryFilterFields.clear();
    m_project.ClearGridSortMark();
    dataset.SetIndexFieldNames(QString());
    m_project.SetFilterActionChecked(dataset.Filtered());
    m_project.BindMemo(QString(), false);
    dataset.SetFiltered(false);
}

void TDatasetCallbacks::QueryTavoAfterOpenCallback(Dataset& dataset)
{
    dataset.SetFiltered(false);
    // The first field is never the memo: a stream that starts with a memo
    // shows no memo panel.
    QString memoField;
    for (int i = dataset.FieldCount() - 1; i >= 1; --i)
        if (dataset.Fields(i)->FieldName().compare(QLatin1String("memo"), Qt::CaseInsensitive) == 0) {
            memoField = dataset.Fields(i)->FieldName();
            break;
        }
    m_project.BindMemo(memoField, !memoField.isEmpty());

    const bool expert = ExpertMode();
    // The log line tells of this moment, also when its count comes later.
    const QString logLine = QTime::currentTime().toString(QStringLiteral("HH:mm:ss,zzz")) +
                            QStringLiteral(": Start TavoAfterOpen (") + stream() + QStringLiteral(") :") +
                            StopwatchSecs() + QStringLiteral(" (");
    const quint64 open = ++m_opens;
    const int count = dataset.KnownRecordCount();
    if (count >= 0) {
        m_status.Userinfo(ItemsStatusText(count));
        if (expert)
            LogLine(logLine + ItemsStatusText(count) + QLatin1Char(')'));
    }
    if (expert) {
        m_status.Userinfo(QStringLiteral("SQL QueryTavoAfterOpen:") + dataset.SQL());
        m_status.SetMemo1(dataset.SQL().split(QLatin1Char('\n')));
    }
    if (count >= 0)
        return;
    // The rest of a big register is still being counted: the window shows
    // its first rows meanwhile, and the count follows. In expert mode the
    // SQL stays on the status line, as it would have after the count. A
    // text something else wrote in between is newer than the count and
    // stays.
    const QString left = m_status.UserinfoText();
    connect(
        &dataset, &Dataset::recordCountKnown, this,
        [this, &dataset, open, expert, logLine, left] {
            if (open != m_opens)
                return;
            const int known = dataset.KnownRecordCount();
            if (!expert && m_status.UserinfoText() == left)
                m_status.Userinfo(ItemsStatusText(known));
            if (expert)
                LogLine(logLine + ItemsStatusText(known) + QLatin1Char(')'));
        },
        Qt::SingleShotConnection);
}

void TDatasetCallbacks::QueryTavoInit()
{
    Dataset* dataset = m_grid.GridDataset();
    OptionsIndex = -1;
    if (!dataset)
        return;
    QString letters;
    for (int i = 0; i < dataset->FieldCount(); ++i) {
        letters += QChar(u'A' + i);
        if (dataset->Fields(i)->FieldName().compare(QLatin1String("OPTIONS"), Qt::CaseInsensitive) == 0) {
            OptionsIndex = i;
            break;
        }
    }
    m_status.Memo1Add(letters);
    if (OptionsIndex >= 0)
        LogLine(QStringLiteral("OptionsIndex=") + QString::number(OptionsIndex) + QLatin1Char('(') +
                QString::number(dataset->FieldCount() - 1) + QLatin1Char(')'));
}

// ---- scroll, edit, insert ------------------------------------------------------

void TDatasetCallbacks::QueryTavoAfterScrollCallback(Dataset& dataset)
{
    if (dataset.ControlsDisabled())
        return;
    if (FDBGrid1KeyDown && !m_project.AltOrCtrlDown())
        return;
    Dataset* shown = m_grid.GridDataset();
    SavedRecNoTavo = shown && shown->Active() ? shown->RecNo() : -1;
    m_files.ShowRecordFiles(false);
    if (m_project.NavigatorEnabled() && m_project.ShowRecordChecked())
        emit recordShowRequested();
}

void TDatasetCallbacks::QueryTavoBeforeEditCallback(Dataset&)
{
    try {
        recordPanelFollow();
    } catch (const std::exception&) {
        // The panel's trouble never stops an edit.
    }
}

void TDatasetCallbacks::QueryTavoBeforeInsertCallback(Dataset& dataset)
{
    if (!TabIsActions(stream()))
        return;
    RememberedBetr.clear();
    RememberedS.clear();
    if (dataset.IsEmpty())
        return;
    if (const Field* f = dataset.FindField(QStringLiteral("betr")))
        RememberedBetr = f->AsString();
    if (const Field* f = dataset.FindField(QStringLiteral("s")))
        RememberedS = f->AsString();
}

void TDatasetCallbacks::QueryTavoAfterInsertCallback(Dataset& dataset)
{
    recordPanelFollow();
    gridColumnsWritable();
    m_project.ClearGridSelection();
    const QString initials = m_user.Get().MyInitials;
    if (TabIsActions(stream()))
        NewActionRowDefaults(dataset, FirstWord(m_project.LabelZoek()), initials, RememberedS,
                             RememberedBetr);
    else if (TabIsDocuments(stream()))
        NewDocumentRowDefaults(dataset, DropTargetText, initials);
}

// ---- post, cancel ---------------------------------------------------------------

void TDatasetCallbacks::QueryTavoBeforePostCallback(Dataset& dataset)
{
    if (dataset.ControlsDisabled())
        return;
    const bool gridFocus = m_project.GridHasFocus();
    if (gridFocus)
        emit recordShowRequested();
    if (!StringGridDialoogMode && !gridFocus && !m_project.GridEditorOpen()) {
        LogLine(QStringLiteral("QueryTavoBeforePostCallback not FOCUS"));
        const QStringList labels = m_recordPanel.Labels();
        const int firstRow = TabIsAdres(stream()) ? 1 : 0;
        const QString failed = CopyRecordPanelToRow(dataset, m_recordPanel.Cells(), labels,
                                                    m_settings.Database.Str_EditableOptions_DBGrid, firstRow,
                                                    [](const QString& line) { LogLine(line); });
        if (!failed.isEmpty())
            m_status.Userinfo(QStringLiteral("Ongeldige waarde voor ") + failed);
    }
    // A field emptied in the grid is stored as an emptied panel cell is.
    ClearEmptiedFieldsToNull(dataset);
    // The registers' own rules hold whichever way the row was edited.
    if (TabIsDocuments(stream()) && !ApplyDocumentPostRules(dataset)) {
        m_postRefusedByRules = true;
        m_status.Userinfo(QString::fromLatin1(kNummerNotANumber));
        Dataset::Abort();
    }
}

void TDatasetCallbacks::QueryTavoAfterPostCallback(Dataset& dataset)
{
    recordPanelFollow();
    m_recordPanel.ShowPostedRecord();
    gridColumnsWritable();
    if (dataset.RecordCount() < 3)
        m_grid.AutoSize();
}

void TDatasetCallbacks::QueryTavoAfterCancelCallback(Dataset&)
{
    recordPanelFollow();
    emit recordShowRequested();
}

bool TDatasetCallbacks::PostQueryTavo()
{
    Dataset& query = m_dm.QueryTavo;
    if (!editing(query))
        return true;
    m_postRefusedByRules = false;
    if (query.Post())
        return true;
    if (!m_postRefusedByRules)
        MessageDlg(QStringLiteral("Record niet opgeslagen:\r\n") + query.LastError(), MsgDlgType::mtError,
                   mbOK);
    return false;
}

// ---- delete ------------------------------------------------------------------

void TDatasetCallbacks::QueryTavoBeforeDeleteCallback(Dataset&)
{
    const QString tab = stream();
    if (!TabIsDocuments(tab) && !TabIsDrawings(tab))
        return;
    // A register row never goes while files of it remain; files the window
    // cannot find are not files that are gone.
    int found = m_files.ActionSearchDoc();
    if (found < 0) {
        m_status.Userinfo(QString::fromLatin1(kFilesUnknownNoDelete));
        Dataset::Abort();
    }
    if (found > 0) {
        m_files.ListViewOpenSelectAll();
        m_files.ListviewOpenDeleteSelected(true);
    }
    m_status.Userinfo(QStringLiteral("reading index..."));
    m_files.TreeviewFilesReread(false);
    found = m_files.ActionSearchDoc();
    if (found < 0) {
        m_status.Userinfo(QString::fromLatin1(kFilesUnknownNoDelete));
        Dataset::Abort();
    }
    if (found == 0) {
        m_status.Userinfo(QStringLiteral("0") + QStringLiteral(" bestand(en) en record verwijderd."));
        return;
    }
    m_status.Userinfo(QString::fromLatin1(kFilesNotDeleted) + QString::number(found));
    Dataset::Abort();
}

// ---- suspend and resume ------------------------------------------------------------

void TDatasetCallbacks::DatabaseBeforeClose()
{
    const TTavoUser& user = m_user.Get();
    if (!user.UserIniFilename.isEmpty()) {
        // A session that cannot be written never keeps the pending edit
        // from being posted.
        try {
            user.IniWriteSession(user.UserIniFilename);
        } catch (const std::exception& e) {
            LogLine(QStringLiteral("DatabaseBeforeClose:") + QString::fromUtf8(e.what()));
        }
    }
    Dataset* grid = m_grid.GridDataset();
    if (!grid)
        grid = &m_dm.QueryTavo;
    const bool posted = grid == &m_dm.QueryTavo ? PostQueryTavo() : !editing(*grid) || grid->Post();
    // The rows to return to, as they are now (the after-scroll handler may
    // have skipped the last moves while a key was held).
    if (grid->Active())
        SavedRecNoTavo = grid->RecNo();
    if (m_dm.QueryLeft.Active())
        SavedRecNoLeft = m_dm.QueryLeft.RecNo();
    // An edit that could not be posted (refused by the rules, or the server
    // away) stays in the grid through the sleep, for the user to mend and
    // post after it; closing would throw it away.
    if (posted)
        grid->Close();
    m_dm.QueryLeft.Close();
}

void TDatasetCallbacks::DatabaseOpen()
{
    Dataset* grid = m_grid.GridDataset();
    if (!grid)
        grid = &m_dm.QueryTavo;
    // Opening scrolls to the first row, and the after-scroll handler keeps
    // that: the rows to return to are taken before.
    const int savedTavo = SavedRecNoTavo;
    const int savedLeft = SavedRecNoLeft;
    for (;;) {
        QString error;
        bool ok = true;
        if (!m_dm.Connected()) {
            if (DatabaseGlobals().DatabaseEverConnected) {
                m_status.Userinfo(QStringLiteral("Waiting for connection..."));
                m_dm.Waitforconnection();
            } else {
                m_dm.Reconnect();
            }
        }
        // A grid still holding an edit from before the sleep is kept as it is.
        const bool keptEdit = editing(*grid);
        if (!keptEdit && !grid->SQL().isEmpty() && !grid->Open()) {
            ok = false;
            error = grid->LastError();
        }
        if (ok) {
            if (!keptEdit && savedTavo >= 0 && grid->Active())
                grid->SetRecNo(savedTavo);
            LogLine(QStringLiteral("DBGrid1OK,%1").arg(savedTavo));
            if (!m_dm.QueryLeft.SQL().isEmpty() && !m_dm.QueryLeft.Open()) {
                ok = false;
                error = m_dm.QueryLeft.LastError();
            }
        }
        if (ok) {
            if (savedLeft >= 0 && m_dm.QueryLeft.Active())
                m_dm.QueryLeft.SetRecNo(savedLeft);
            LogLine(QStringLiteral("DBGridcontactsOK,%1").arg(savedLeft));
            return;
        }
        const QString user = UserName.isEmpty() ? GetWindowsUserName() : UserName;
        const bool maintainer = !MaintainerAccount.isEmpty() && user.toLower() == MaintainerAccount.toLower();
        const QString text = maintainer ? QStringLiteral("Databaseverbinding verlopen\r\n") + error +
                                              QStringLiteral("\r\n") + QStringLiteral("Herstellen ?")
                                        : QString::fromLatin1(kReconnectBoxUser);
        if (MessageDlg(text, MsgDlgType::mtInformation, mbOK) == mrOk)
            return;
    }
}

void TDatasetCallbacks::PowerBroadcast(int event)
{
    switch (event) {
    case PBT_APMSUSPEND:
    case PBT_APMSTANDBY:
        DatabaseBeforeClose();
        m_status.Userinfo(QStringLiteral("Reconnecting Database ..."));
        break;
    case PBT_APMRESUMESUSPEND:
        m_status.BusyCursorOn();
        m_status.Userinfo(QStringLiteral("Reconnecting Database..."));
        DatabaseOpen();
        m_project.ActivateMainWindow();
        m_status.BusyCursorOff();
        m_status.SetWindowCaption(QString::fromLatin1(kReconnectedAfterSuspend));
        break;
    default:
        break;
    }
}

} // namespace tavo
