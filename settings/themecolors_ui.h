#pragma once

// The colour set of the display mode: panel, grid and status colours of the
// dark and the light mode, taken partly from the palette of the style in use.

#include <QColor>
#include <QPalette>

namespace tavo {

struct TThemeColours;

// Sets the colours for the dark or the light display mode; the colours that
// follow the style are taken from the palette.
void SetThemeColors(TThemeColours& colours, bool dark, const QPalette& palette);

// A colour of the set as a QColor.
QColor ThemeColour(quint32 value);

} // namespace tavo
