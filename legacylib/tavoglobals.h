#pragma once

// The program-wide settings state of the older programs, their settings
// loading and the small getters that differ from the newer ones.
//
// The system, company and user records are the run's settings objects
// (tavo::TProgramSettings), read and listed here with the older records'
// rules, so the routines the older programs share with the newer ones (path
// getters, project folders, ...) see the same settings.

#include "legacylib/clouds.h"
#include "legacylib/tavotypes.h"

#include "settings/pathgetters.h"
#include "settings/programlog.h"
#include "settings/projectfolders.h"

#include <QString>
#include <QStringList>

namespace legacy {

struct TLegacyGlobals
{
    // The data locations; the cloud in use is always the first.
    TMyclouds MyClouds;
    // The file in which the windows keep their placement.
    QString FormSizeIniFile;
};

TLegacyGlobals& Globals();

// The template expanded, with a trailing delimiter.
inline QString GetExpandedDir(const QString& ATemplate)
{
    return tavo::ExpandRootPath(ATemplate);
}
// A message box with its top-left corner at screen position 100, 100.
inline void ShowMessageTopLeft(const QString& AText)
{
    tavo::ShowMessageAtTopLeft(AText);
}

// The four settings file locations of the older user record from their
// templates (as the newer start-up sets them), each noted in the log.
void UserIniTemplatesInit(tavo::TUserSettings& AUser);

// The load at start, in this order: the user record from the program's own
// user settings file (roaming copy, else the Tavodrive copy copied to the
// roaming place), the program's application settings file kept in step,
// the company and system records from the all-users settings file and then
// from the network settings file the company names (its keys win), the data
// locations of the user's file, and the whole listing to the trace channel.
// Each read reports its own problems and the load goes on.
void LoadSettings(const QString& AApplicationNameDir, const QString& AApplicationNameIni,
                  tavo::TProgramSettings& settings);

// The program's application settings file: the user's server settings file
// when set, else %TAVODRIVE%\Apps\<name>.ini; a missing one is copied from
// %TAVODRIVE%\Apps\<name>\<name>.ini, else from <name>.ini in the working
// folder. "" when there was nothing to copy.
QString GetAppIniFilename(const QString& AApplicationNameIni, const tavo::TUserSettings& AUser);

// The all-users settings file of the running program: the all-users data
// folder + the program file's name + ".ini" (the newer programs use their
// settings name instead).
QString GetVekAllUserAppIni();

// The network settings file the company record names, expanded.
QString GetCompanySettingsFile(const tavo::TCompanySettings& ACompany);

// The combined listing: the file names, the user, company and system
// records, the data locations and the publication option letters.
void AllInOneSettingsTell(QStringList& Alist, const tavo::TProgramSettings& settings);

} // namespace legacy
