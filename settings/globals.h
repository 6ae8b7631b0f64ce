#pragma once

// The settings state shared by every part of a program run: the settings
// objects and the run's records, all held by the run's TProgramSettings
// (settings/settingsobjects.h), and the routines that reset parts of them.

#include "settings/clouds.h"
#include "settings/imageitem.h"
#include "settings/projectfolders.h"
#include "settings/runsettings.h"
#include "settings/settingsobjects.h"
#include "settings/tavocompany.h"
#include "settings/tavocontact.h"
#include "settings/tavopubl.h"
#include "settings/tavorows.h"
#include "settings/tavosystem.h"
#include "settings/tavouser.h"

namespace tavo {

// Clears the legacy newsgroup extension and the two publication locations,
// sets the company's copy-to-newsgroup switch to "0", the system's
// publish-forward switch to "1" and SaveWithDescription to true; done before
// all settings are read from one file.
void SettingsGlobalsReset(TProgramSettings& settings);

// The program's stopwatch restarted.
void ResetCounterAndStopwatch();

// Called by the main window when the user changes; nothing depends on it.
void UserChangeNotify();

} // namespace tavo
