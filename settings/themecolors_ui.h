#pragma once

// The colour set of the display mode: panel, grid and status colours of the
// dark and the light mode, taken partly from the palette of the style in use.

#include <QColor>
#include <QPalette>

namespace tavo {

// Sets ProgramSettings().Colours for the dark or the light display mode; the colours
// that follow the style are taken from the palette (the application's when
// none is given).
void SetThemeColors(bool dark, const QPalette& palette);
void SetThemeColors(bool dark);

// A colour of the set as a QColor.
QColor ThemeColour(quint32 value);

} // namespace tavo
