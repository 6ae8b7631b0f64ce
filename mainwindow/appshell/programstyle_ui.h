#pragma once

#include <QString>

namespace tavo {

// The application's look: the Fusion style with its light palette, set only
// when another style is active. Returns whether it switched.
bool ApplyTavoStyle();

class TUserSettings;
struct TThemeColours;

// The dark or the light palette of the program's style, applied to the
// whole application, with the theme colours that follow it into `colours`.
// Records the mode in `user`'s settings (MyDarkmode) and returns the status
// text ("Current Style:" and the look).
QString DarkmodeSet(TUserSettings& user, TThemeColours& colours, bool dark);
// Whether the application shows the dark look now.
bool DarkmodeActive();

} // namespace tavo
