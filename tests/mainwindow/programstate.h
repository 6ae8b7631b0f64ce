#pragma once

#include "database/datamoduletavo.h"
#include "settings/globals.h"
#include "settings/programlog.h"
#include "support/freshsettings.h"

namespace tavotest {

// The program's globals as at a fresh start, with the settings hooks in
// place and no timed-message presenter: where a main-window test begins.
inline void ResetProgramState()
{
    tavotest::FreshProgramSettings();
    tavo::DatabaseGlobals() = tavo::TDatabaseGlobals();
    tavo::SetTimedMessagePresenter(nullptr);
    tavo::InstallSettingsHooks();
}

} // namespace tavotest
