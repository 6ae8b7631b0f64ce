#pragma once

// The holder of the settings state shared by every part of a program run:
// the settings records and the switches of the run. It lives for the whole
// run and starts zeroed (empty texts, widths 0, switches off).

#include "settings/tavocompany.h"
#include "settings/tavosystem.h"

#include <QString>
#include <QtGlobal>

namespace tavo {

// Bits of EnvironmentFlags: start-up problems, shown by ShowEnvironmentErrors.
enum EnvironmentFlag : quint8 {
    EnvironmentTavodriveMissing = 1, // the Tavodrive or its Appdata folder is not reachable
    EnvironmentDatabaseNotConnected = 2,
};

struct TSettingsGlobals
{
    TTavoSystem ThisSystem;
    TTavoCompany ThisCompany;

    // Expert mode: timed messages stay open and expert log lines are written.
    // The lower libraries see it through the ExpertMode() hook.
    bool ExpertMode = false;

    // Start-up problems (EnvironmentFlag bits); 0 when all is well.
    quint8 EnvironmentFlags = 0;

    // The database driver name as last read ("MYSQL", "MSSQL", ...); compared
    // in upper case to choose the SQL dialect.
    QString DatabaseDriver;
};

// The settings of this run.
TSettingsGlobals& Globals();

} // namespace tavo
