#include "settings/themecolors_ui.h"

#include "settings/globals.h"

#include <QApplication>

namespace tavo {

namespace {

TColourValue fromPalette(const QPalette& palette, QPalette::ColorRole role,
                         QPalette::ColorGroup group = QPalette::Active)
{
    return palette.color(group, role).rgb();
}

} // namespace

void SetThemeColors(TThemeColours& colours, bool dark, const QPalette& palette)
{
    TThemeColours& c = colours;
    const TColourValue buttonFace = fromPalette(palette, QPalette::Button);
    c.GridFixedColour = buttonFace;
    if (dark) {
        c.SslPanelColour = ColourRGB(85, 107, 47);
        // The style's inactive border: the palette's frame shade of the
        // inactive group.
        c.InactivePanelColour = fromPalette(palette, QPalette::Mid, QPalette::Inactive);
        c.PanelFaceColour = buttonFace;
        c.GridFaceColour = buttonFace;
        c.GridTextColour = fromPalette(palette, QPalette::HighlightedText);
    } else {
        c.SslPanelColour = ColourRGB(152, 251, 152);
        c.InactivePanelColour = ColourRGB(255, 248, 220);
        // The style's scroll bar face: the palette's light shade of a button.
        const TColourValue scrollBar = fromPalette(palette, QPalette::Midlight);
        c.PanelFaceColour = scrollBar;
        c.GridFaceColour = scrollBar;
        c.GridTextColour = fromPalette(palette, QPalette::WindowText);
    }
    // The status colours are the same in both modes.
    c.StatusColours = {ColourRGB(255, 0, 0),    ColourRGB(178, 34, 34),  ColourRGB(220, 20, 60),
                       ColourRGB(65, 105, 225), ColourRGB(46, 139, 87),  ColourRGB(189, 183, 107),
                       ColourRGB(255, 140, 0),  ColourRGB(60, 179, 113), ColourRGB(112, 128, 144),
                       ColourRGB(47, 79, 79),   ColourRGB(0, 128, 0)};
    c.InitColour = ColourRGB(192, 192, 192); // silver
}

QColor ThemeColour(quint32 value)
{
    return QColor::fromRgba(value);
}

} // namespace tavo
