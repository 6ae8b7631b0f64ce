/*
 * Works out a side panel's next width and button caption from its current state, without touching
 * a widget.
 */
#include "drawingregister/panelswitch.h"

namespace tavo {

// With the preview on and default widths, repeated presses give 32, 248, 600, 248, 32.
TPanelSwitch LeftPanelSwitch(const TLodraPanelWidths& w, int width, const QString& caption, bool previewOn)
{
    if (caption == QLatin1String("<")) {
        if (width > w.LeftNormal)
            return {w.LeftNormal, QStringLiteral("<")};
        return {w.LeftMinimum, QStringLiteral(">")};
    }
    if (width < w.LeftNormal)
        return {w.LeftNormal, QStringLiteral(">")};
    if (previewOn && width < w.LeftPreview)
        return {w.LeftPreview, QStringLiteral("<")};
    return {w.LeftNormal, QStringLiteral("<")};
}

TPanelSwitch RightPanelSwitch(const TLodraPanelWidths& w, int width, bool checked, int& remembered)
{
    // Shrinking from 300 stores 300; at 22 it is kept, so unchecking restores 300.
    if (width != w.RightShrunk)
        remembered = width;
    if (checked)
        return {w.RightShrunk, QStringLiteral("<")};
    return {remembered, QStringLiteral(">")};
}

} // namespace tavo
