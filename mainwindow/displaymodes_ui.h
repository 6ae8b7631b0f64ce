#pragma once

// The display modes of the main program: the light and the dark look of the
// whole application, and the menu mode of the main window (which of the
// stream button bar and the side bar of category buttons is shown).

#include <QString>

class QToolBar;

namespace tavo {

// The dark or the light palette of the program's style, applied to the
// whole application, with the theme colours that follow it. Records the
// mode in the user's settings (MyDarkmode) and returns the status text
// ("Current Style:" and the look).
QString DarkmodeSet(bool dark);
// Whether the application shows the dark look now.
bool DarkmodeActive();

class TSideBar;

// Menu mode 0-3: 0 the bar of stream buttons alone, 1 that bar and the
// closed side bar of category buttons, 2 the side bar alone, 3 both. Shows
// and hides the bars given, records the mode (MyMenuMode; another value
// records 0) and returns the status text ("Hamburgerindex=%d").
QString HamburgerIndexSet(int index, QToolBar* streamButtons, TSideBar* sideBar);

} // namespace tavo
