#pragma once

// The display modes of the main program: the light and the dark look of the
// whole application, and the menu mode of the main window (which of the
// stream button bar and the side bar of category buttons is shown).

#include "mainwindow/appshell/programstyle_ui.h"

#include <QString>

class QToolBar;

namespace tavo {

class TSideBar;
class TUserSettings;

// Menu mode 0-3: 0 the bar of stream buttons alone, 1 that bar and the
// closed side bar of category buttons, 2 the side bar alone, 3 both. Shows
// and hides the bars given, records the mode (the user's MyMenuMode; another
// value records 0) and returns the status text ("Hamburgerindex=%d").
QString HamburgerIndexSet(int index, QToolBar* streamButtons, TSideBar* sideBar, TUserSettings& user);

} // namespace tavo
