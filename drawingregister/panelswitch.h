#pragma once

// The widths of the drawing register's side panels and their switch
// buttons ("<" shrinks, ">" widens).

#include <QString>

namespace tavo {

struct TLodraPanelWidths
{
    int LeftMinimum = 32;
    int LeftNormal = 248;
    int LeftPreview = 600;
    int RightShrunk = 22;
};

struct TPanelSwitch
{
    int width = 0;
    QString caption;
};

// The left switch pressed with the panel at `width` and the button showing
// `caption`; `previewOn` when the embedded preview is switched on.
TPanelSwitch LeftPanelSwitch(const TLodraPanelWidths& w, int width, const QString& caption, bool previewOn);

// The right switch: shrunk to RightShrunk while `checked`, else back to the
// remembered width. `remembered` takes the current width unless it is the
// shrunk one.
TPanelSwitch RightPanelSwitch(const TLodraPanelWidths& w, int width, bool checked, int& remembered);

} // namespace tavo
