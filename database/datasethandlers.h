#pragma once

// The handlers of the database module's dataset events, the main window's
// (TDatasetCallbacks). Each does nothing until a handler overrides it; a
// filter handler that is not overridden accepts every row.

#include <QString>

namespace tavo {

class Dataset;

class TavoDatasetHandlers
{
public:
    virtual ~TavoDatasetHandlers() = default;

    // A line for the main window's log memo.
    virtual void MainformLoginfoCallback(const QString&) {}
    // The contacts of the current project (QueryLeft).
    virtual void QueryLeftAfterOpenCallback(Dataset&) {}
    virtual void QueryLeftFilterRecordCallBack(Dataset&, bool&) {}
    // The addresses (Table0) and the projects (TablePrnr).
    virtual void Table0AfterOpenCallback(Dataset&) {}
    virtual void Table0FilterRecordCallBack(Dataset&, bool&) {}
    virtual void TablePrnrAfterOpenCallback(Dataset&) {}
    virtual void TablePrnrFilterRecordCallback(Dataset&, bool&) {}
    // The locations of the current project (TableLoc).
    virtual void TableLocAfterScrollCallBack(Dataset&) {}
    // The main stream query (QueryTavo).
    virtual void QueryTavoBeforeOpenCallback(Dataset&) {}
    virtual void QueryTavoAfterOpenCallback(Dataset&) {}
    virtual void QueryTavoAfterScrollCallback(Dataset&) {}
    virtual void QueryTavoBeforeScrollCallback(Dataset&) {}
    virtual void QueryTavoBeforePostCallback(Dataset&) {}
    virtual void QueryTavoBeforeInsertCallback(Dataset&) {}
    virtual void QueryTavoAfterInsertCallback(Dataset&) {}
    virtual void QueryTavoAfterCancelCallback(Dataset&) {}
    virtual void QueryTavoBeforeDeleteCallback(Dataset&) {}
    virtual void QueryTavoBeforeEditCallback(Dataset&) {}
    virtual void QueryTavoAfterPostCallback(Dataset&) {}
};

} // namespace tavo
