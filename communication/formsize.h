#pragma once

// The arithmetic and the stored values of the form placement component
// (TFormSize, formsize_ui.h), without a window: section names, the values an
// ini section holds, fitting a rectangle on the desktop, the 96-dpi units of
// the stored size and the snapping to the screen edges.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace tavo {

class TCustomIniFile;

enum TPersistLocation { plIniFile, plRegistry, plDatabase };

// A rectangle as edges: width = Right - Left, height = Bottom - Top.
struct TFormRect
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    static TFormRect FromQRect(const QRect& r)
    {
        return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    }
    QRect ToQRect() const { return QRect(Left, Top, Width(), Height()); }
    QPoint Center() const { return QPoint((Left + Right) / 2, (Top + Bottom) / 2); }
    bool operator==(const TFormRect&) const = default;
};

// What the component keeps of a form.
struct TFormSizeOptions
{
    bool SavePosition = true;
    bool SaveSize = true;
    bool FollowMainForm = false;
};

// The outcome of reading a stored placement.
struct TFormSizeLoaded
{
    TFormRect Rect;
    bool Found = false;
    bool Maximized = false;
    bool OnMainFormScreen = false;
};

// The key, then "-" + user name when `saveUser`, then "-" + computer name
// when `saveMachine`.
QString FormSizeSectionName(const QString& saveKey, bool saveUser, bool saveMachine, const QString& userName,
                            const QString& machineName);

// Reads a section: `current` and `currentMaximized` are the form's present
// bounds and state, kept for every value that is not stored. A stored Left
// (or Right) of 4095 counts as not stored. `OnMainFormScreen` is read only
// when `readOnMain` (ini files with FollowMainForm).
TFormSizeLoaded FormSizeReadSection(TCustomIniFile& ini, const QString& section,
                                    const TFormSizeOptions& options, const TFormRect& current,
                                    bool currentMaximized, bool readOnMain);

// Writes a section: Left/Top (physical pixels) with SavePosition; with
// SaveSize Right/Bottom (with SavePosition as Left + w and Top + h, without
// it w and h, both in 96-dpi units) and Maximized; OnMainFormScreen when
// `onMain` holds a value. False when the file could not be written.
bool FormSizeWriteSection(TCustomIniFile& ini, const QString& section, const TFormSizeOptions& options,
                          const TFormRect& bounds, int width96, int height96, bool maximized,
                          const bool* onMain);

// Pixels to 96-dpi units and back, rounded to the nearest integer with halves
// going to the even neighbour.
int FormSizeTo96(int pixels, double pixelsPerInch);
int FormSizeFrom96(int units, double pixelsPerInch);

// The rectangle moved so that its centre lies on the centre of `on`.
TFormRect CenterRectOn(const TFormRect& rect, const TFormRect& on);

// Moves the rectangle inside the desktop: beyond the right or bottom edge
// (only when not maximised) it is shifted back; left of or above the
// desktop it is shifted right or down.
TFormRect FormSizeFitDesktop(TFormRect rect, bool maximized, const TFormRect& desktop);

// The position a window of `size` snaps to inside the usable `area` when it
// comes within `distance` pixels of an edge.
QPoint MagnetPosition(QPoint position, const QSize& size, const QRect& area, int distance);

} // namespace tavo
