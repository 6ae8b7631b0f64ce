#pragma once

// The handlers of the drawing register's dataset events, the drawing
// window's (TFormTavoVersie). Each does nothing until a handler overrides
// it; the search key is not set until one says so. A before-delete handler
// that refuses the delete aborts it (Dataset::Abort).

#include <QString>

namespace tavo {

class Dataset;

class LodraDatasetHandlers
{
public:
    virtual ~LodraDatasetHandlers() = default;

    // The projects (TablePrnr).
    virtual void TablePrnrAfterOpenCallback(Dataset&) {}
    virtual void TablePrnrAfterScrollCallback(Dataset&) {}
    virtual void TablePrnrAfterInsertCallback(Dataset&) {}
    virtual void TablePrnrBeforeDeleteCallback(Dataset&) {}
    // The drawings of the current project (TableTek).
    virtual void TableTekAfterOpenCallback(Dataset&) {}
    virtual void TableTekAfterScrollCallback(Dataset&) {}
    virtual void TableTekAfterInsertCallback(Dataset&) {}
    virtual void TableTekBeforeInsertCallback(Dataset&) {}
    virtual void TableTekBeforeEditCallback(Dataset&) {}
    virtual void TableTekBeforeDeleteCallback(Dataset&) {}
    virtual void TableTekBeforePostCallback(Dataset&) {}
    // The changes of the current drawing (TableWijz).
    virtual void TableWijzAfterOpenCallback(Dataset&) {}
    virtual void TableWijzAfterScrollCallback(Dataset&) {}
    virtual void TableWijzAfterInsertCallback(Dataset&) {}
    virtual void TableWijzAfterPostCallback(Dataset&) {}
    virtual void TableWijzBeforeInsertCallback(Dataset&) {}
    virtual void TableWijzBeforeDeleteCallback(Dataset&) {}
    virtual void TableWijzAfterDeleteCallback(Dataset&) {}
    // The archive locations of the current project (TableLoc).
    virtual void TableLocAfterScrollCallback(Dataset&) {}
    // A line for the window's log.
    virtual void UserinfoCallback(const QString&) {}
    // Whether the search boxes hold a key to look for.
    virtual bool ZoekSleutelCallback() { return false; }
};

} // namespace tavo
