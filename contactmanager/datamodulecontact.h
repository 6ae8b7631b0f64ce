#pragma once

// The data module of the contact manager: the connection of the suite's
// network settings (through the main program's data module, so both read
// the same settings the same way) and the contact query behind the grid,
// whose events call the main window's callbacks.

#include "database/datamoduletavo.h"
#include "platform/dataset.h"

#include <QString>

#include <functional>

namespace tavo {

class TDataModuleContact
{
public:
    using DatasetCallback = std::function<void(Dataset&)>;

    TDataModuleContact();
    ~TDataModuleContact();
    TDataModuleContact(const TDataModuleContact&) = delete;
    TDataModuleContact& operator=(const TDataModuleContact&) = delete;

    // The connection and its settings (`NetworkSettingsFile` chooses the file).
    TDatamoduleTavo Connection1;
    Dataset QueryMain; // the contacts of the grid (adres)
    Dataset QueryTemp; // pick lists

    DatasetCallback FQadresAfterOpenCallback;
    DatasetCallback FQadresAfterScrollCallback;
    DatasetCallback FQadresBeforeInsertCallback;
    DatasetCallback FQadresAfterInsertCallback;
    DatasetCallback FQadresBeforeDeleteCallback;
    DatasetCallback FQadresBeforePostCallback;
    DatasetCallback FQadresAfterRefreshCallback;

    // Clears the seven callbacks.
    void DataModuleCreate();
    // (Re)reads the network settings and connects; true when connected.
    bool Reconnect();
    bool Connected() const { return Connection1.Connected(); }
    // "Database not connected" in the environment flags when it is down.
    void StartupCheckDatabase();
    // "MS Access" for an ODBC link, else "".
    QString DBInfostr() const;
};

} // namespace tavo
