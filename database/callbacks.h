#pragma once

// The main window's handlers of the database module's dataset events: the
// memo panel, the record panel and the file list follow the main query
// QueryTavo; the rules that decide whether a row is posted or deleted; the
// defaults of new rows; closing and reopening the datasets around a system
// suspend.

#include "database/datasethandlers.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

namespace tavo {

class StreamRecordPanel;

class Dataset;
class ProjectServices;
class StatusServices;
class RecordFileServices;
class StreamGrid;
class StreamServices;
class TDatamoduleTavo;
class TProgramSettings;
class TUserSettings;

// The power events of the system, numbered as the desktop's power
// broadcasts number them.
enum PowerBroadcastEvent : int {
    PBT_APMSUSPEND = 4,
    PBT_APMSTANDBY = 5,
    PBT_APMRESUMESUSPEND = 7,
};

// Texts of the handlers.
inline constexpr const char* kReconnectedAfterSuspend = "Database reconnected after suspend...";
inline constexpr const char* kFilesNotDeleted = "Aantal niet gewiste bestanden:";
inline constexpr const char* kFilesUnknownNoDelete =
    "Bestanden van dit record zijn niet bekend; record niet verwijderd.";
inline constexpr const char* kNummerNotANumber = "Documentnummer is geen getal; record niet opgeslagen.";

// The record panel StringGridDB (one row per field of the main query) is
// reached as the StreamRecordPanel it was made over; showing the current
// record in it again is asked of the window (recordShowRequested), which
// shows its memo with it.
class TDatasetCallbacks : public QObject, public TavoDatasetHandlers
{
    Q_OBJECT
public:
    TDatasetCallbacks(TDatamoduleTavo& datamodule, StreamServices& services, ProjectServices& project,
                      StatusServices& status, RecordFileServices& files, StreamGrid& grid,
                      StreamRecordPanel& recordPanel, const TProgramSettings& settings);
    // Takes its handlers out of the module again: the module's datasets may
    // still fire (closing cancels a pending edit) after this object is gone.
    ~TDatasetCallbacks();
    TDatasetCallbacks(const TDatasetCallbacks&) = delete;
    TDatasetCallbacks& operator=(const TDatasetCallbacks&) = delete;

    // The maintainer's user name (a setting); compared in lower case with
    // the user of the run, it gets the detailed reconnect message.
    QString MaintainerAccount;
    // The user of the run's name; empty: the environment's user name.
    QString UserName;

    // ---- state of the window ----
    // Position of the field "OPTIONS" in the current stream's dataset; -1: none.
    int OptionsIndex = -1;
    // Row numbers (RecNo) of QueryTavo and of the contact dataset as last seen.
    int SavedRecNoTavo = -1;
    int SavedRecNoLeft = -1;
    // Subject and status of the current row when an insert began on "Acties".
    QString RememberedBetr;
    QString RememberedS;
    // Emptied before every open of the main query.
    QStringList QueryFilterFields;
    // While true the record panel does not write into the row on posting.
    bool StringGridDialoogMode = false;
    // A key is held in the main grid.
    bool FDBGrid1KeyDown = false;
    // The row files were dropped on (tab-separated values); a new document
    // row takes its values.
    QString DropTargetText;

    // Makes this the database module's handlers (until it goes).
    void AssignCallBacks();

    // ---- the handlers ----
    void MainformLoginfoCallback(const QString& text) override;
    void QueryLeftAfterOpenCallback(Dataset& dataset) override;
    void QueryLeftFilterRecordCallBack(Dataset& dataset, bool& accept) override;
    void TableLocAfterScrollCallBack(Dataset& dataset) override;
    void QueryTavoBeforeOpenCallback(Dataset& dataset) override;
    void QueryTavoAfterOpenCallback(Dataset& dataset) override;
    void QueryTavoBeforeEditCallback(Dataset& dataset) override;
    void QueryTavoBeforeInsertCallback(Dataset& dataset) override;
    void QueryTavoAfterInsertCallback(Dataset& dataset) override;
    void QueryTavoBeforeDeleteCallback(Dataset& dataset) override;
    void QueryTavoBeforePostCallback(Dataset& dataset) override;
    void QueryTavoBeforeScrollCallback(Dataset& dataset) override;
    void QueryTavoAfterScrollCallback(Dataset& dataset) override;
    void QueryTavoAfterPostCallback(Dataset& dataset) override;
    void QueryTavoAfterCancelCallback(Dataset& dataset) override;

    // The options column of the main grid's dataset, after every fetch.
    void QueryTavoInit();

    // Posts the pending edit of the main query. A post the database refuses
    // is reported (message box) and the row stays in edit; a post the rules
    // refused stays silent. True when posted (or nothing was pending).
    bool PostQueryTavo();

    // Around a system suspend: the session saved, a pending edit posted,
    // the datasets closed; and opened again on their saved rows.
    void DatabaseBeforeClose();
    void DatabaseOpen();

    // The system's power events (PowerBroadcastEvent); others do nothing.
    void PowerBroadcast(int event);

signals:
    // The current record to be shown in the record panel again.
    void recordShowRequested();

private:
    QString stream() const;
    void recordPanelFollow();
    void gridColumnsWritable();

    TDatamoduleTavo& m_dm;
    StreamServices& m_services;
    ProjectServices& m_project;
    StatusServices& m_status;
    RecordFileServices& m_files;
    StreamGrid& m_grid;
    // The user's initials for new rows, and the session file written when
    // the database closes.
    StreamRecordPanel& m_recordPanel;
    const TProgramSettings& m_settings;
    const TUserSettings& m_user;
    bool m_postRefusedByRules = false;
    // Opens of the main query so far: a count that comes in after a later
    // open is not shown for the earlier one.
    quint64 m_opens = 0;
};

} // namespace tavo
