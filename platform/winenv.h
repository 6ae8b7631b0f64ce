#pragma once

#include <QString>

namespace tavo {

// Windows environment values on Linux. Names are matched ignoring case, as
// Windows does ("AppData", "APPDATA" and "appdata" are one variable): a
// variable of exactly that name wins, else the first one whose name differs
// only in case. Values Linux lacks are derived when the environment does not
// set them:
//   AppData       $XDG_CONFIG_HOME, else ~/.config
//   LocalAppData  $XDG_DATA_HOME, else ~/.local/share
//   ProgramData   the first folder of $XDG_DATA_DIRS, else /usr/local/share
//   userprofile   $HOME (the account's home folder)
//   username      $USER, $LOGNAME, else the account name
//   homedrive     "" (a Linux path has no drive)
//   homepath      $HOME
//   temp, tmp     the user's own temporary folder: $TMPDIR, else /tmp, when
//                 only its owner may write it; in a folder shared with other
//                 accounts (the sticky /tmp) the folder "tavo-<uid>" in it,
//                 for the user alone (a folder of a unique name when another
//                 account holds that one)
// Any other unset name gives "". Derived folders have no trailing slash.
QString WindowsEnvironmentValue(const QString& name);

// True when a variable of that name (ignoring case) is set, even to "".
bool WindowsEnvironmentIsSet(const QString& name);

// The raw environment value of a name matched ignoring case, without derived
// fallbacks; "" when not set.
QString EnvironmentValueIgnoringCase(const QString& name);

// The account's home folder ($HOME, else the password database).
QString HomeFolder();

// The user's configuration folder ($XDG_CONFIG_HOME, else ~/.config) and the
// vendor folder "Velkaro" in it, where the drive map and other per-user
// machine settings live.
QString UserConfigFolder();
QString VendorConfigFolder();

} // namespace tavo

namespace tavo {

// Makes the C library read the system's time zone once for the program's
// run: with TZ unset it checks /etc/localtime again at every conversion to
// local time (hundreds during a start). Sets TZ to ":/etc/localtime" (the
// same zone, as libc and Qt read it) only when TZ is unset and the file is
// there; a change of the system's zone while the program runs is then seen
// at its next start.
void ReadLocalTimeZoneOnce();

} // namespace tavo
