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

// Records menu mode 0-3 (MyMenuMode; another value records 0) and shows
// and enables the bar of stream buttons when one is given (the window hides
// it itself in mode 2, where the side bar of category buttons takes its
// place). Returns the status text ("Hamburgerindex=%d").
QString HamburgerIndexSet(int index, QToolBar* streamButtons);

} // namespace tavo
