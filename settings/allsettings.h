#pragma once

// Reading the settings of the run from the legacy and combined settings files,
// and the combined listing of all settings.

#include "settings/settingsobjects.h"

#include <QString>
#include <QStringList>

namespace tavo {

class TCustomIniFile;
class TUserSettings;

// Reads the keys of the legacy settings file over the settings,
// each with its current value as default. A file that cannot be read shows
// "Initialisatie initTavoOverride(<file>) mislukt" and changes nothing.
void initTavoOverride(const QString& AFilename, TProgramSettings& settings);

// Reads the user, company and system records from one combined settings file;
// a missing file shows "Bedrijfssgegevens niet gevonden:<file>".
void AllSettingsIniRead(const QString& AFilename, TProgramSettings& settings);
void ReadAllSettingsIni(TCustomIniFile* Ini, TProgramSettings& settings);

// Reads the user's FTP and temporary-folder settings from the user's server
// settings file (ServerIniTavo).
void ThisUsersIniOpen(TUserSettings& AUser);

// Reads [PublishOptions] Actions, Doc and Drawings over the three publish
// option sets (each kept as a code-page text of at most 255 characters).
void PublishOptionsIniRead(const QString& AFilename, TProgramSettings& settings);

void CloudsTell(QStringList& AStrings, const TProgramSettings& settings);
void CloudsIniRead(const QString& AFilename, TProgramSettings& settings);

// The listing of every settings record and the publish options; passwords
// are masked by the records' own listings.
void AllInOneSettingsTell(QStringList& AStrings, const TProgramSettings& settings);

// The parts of that listing the older programs' listing shares: the lines of
// the three files last read and their default names, and the publish options
// (the run's three option sets).
void SettingsFilenamesTell(QStringList& AStrings, const QString& ASystemFile, const QString& ACompanyFile,
                           const QString& AUserFile);
void PublishOptionsTell(QStringList& AStrings, const TProgramSettings& settings);

} // namespace tavo
