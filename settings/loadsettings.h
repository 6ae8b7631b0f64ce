#pragma once

// Loading the settings of a program at start, and the choice between the two
// copies of a user's settings file.
//
// A user's settings file has a roaming copy (the user's application data,
// under "Velkaro") and a copy on the Tavodrive (k:\Appdata\Users\<user>).
// At start the roaming copy is read whenever it exists; the Tavodrive copy
// is copied to the roaming place only when the roaming copy is missing. At
// the end of a run SyncUserIniNewest copies the newer of the two over the
// older.

#include "settings/settingsobjects.h"

#include <QString>

namespace tavo {

// The whole load, in this order: the user's tavo.ini (roaming, else the
// Tavodrive copy), the user's profile, the user record, the running program's
// own user settings file, the company and system records from the all-users
// settings file and then from the network settings file (whose keys win), and
// last the data locations of the user's settings file. Each read reports its
// own problems and the load goes on; no settings file is written except the
// copies that put a missing roaming or server copy in place.
// `userIni` is the user's tavo.ini when the caller has resolved it already
// (the main window does so once per start); "" resolves it here.
void LoadSettings(const QString& AApplicationNameDir, const QString& AApplicationNameIni,
                  const QString& userIni, TProgramSettings& settings);

// The user settings file to read: the roaming copy when it exists, else the
// Tavodrive copy, which is first copied to the roaming place. The Tavodrive
// copy itself when it cannot be copied; "" when neither exists.
QString ResolveUserIni(const QString& AApplicationNameDir, const QString& AApplicationNameIni);

// Sets the four settings file locations of the user record from their
// templates (%appdata%\%publisher%\..., %Tavodrive%\Appdata\Users\...).
void UserIniTemplatesInit(TTavoUser& AUser);

// Sets the four settings file locations of the user record. On a first run
// (the user's tavo.ini only on the Tavodrive) copies the user's whole
// Tavodrive profile to the roaming place (files already there are kept),
// makes the Tavoport folder and points the user to the shortcuts. When the
// user has no tavo.ini at all, shows "Gebruiker (<user>) is nog niet
// geregistreerd voor deze applicatie".
void UserProfileProvision(TProgramSettings& settings);

// Makes sure the running program's server settings file (the user's
// ServerIni) exists (copied from the program's template on the Tavodrive when
// missing) and returns its path; "" when there was nothing to copy.
QString ProvisionAppServerIni(const QString& AApplicationNameIni, const TTavoUser& user);

// "" when the settings file can be read as settings; else the reason, in
// Dutch, for a file that is missing, cannot be read, is empty or is not a
// settings file. Reads only.
QString SettingsFileProblem(const QString& AFilename);

// At the end of a run: the newer of the user's two tavo.ini copies over the
// older; the copy made, "" when nothing was copied.
QString SyncUserIniNewest(const TTavoUser& user);

} // namespace tavo
