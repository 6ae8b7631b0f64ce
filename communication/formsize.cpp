/*
 * Stores and restores a window's place in an ini section and does the geometry around it. Reading
 * and writing must use the same options, because these decide whether Right and Bottom hold edges
 * or a plain width and height. Sizes are written in units of 96 per inch and read back unscaled,
 * so converting them with the two scaling functions is left to the caller. The remaining functions
 * are pure calculations that centre a rectangle, push it back onto the desktop or snap it to an
 * area's edges.
 */
#include "communication/formsize.h"

#include "platform/inifile.h"

#include <cmath>

namespace tavo {

namespace {

// The value that means "never stored".
constexpr int NotStored = 4095;

int roundHalfEven(double value)
{
    return static_cast<int>(std::nearbyint(value)); // the default rounding mode is to nearest, ties to even
}

} // namespace

// Key "Form", user "u1" and machine "m1" with both flags set give "Form-u1-m1", so users and
// machines sharing one file keep separate places.
QString FormSizeSectionName(const QString& saveKey, bool saveUser, bool saveMachine, const QString& userName,
                            const QString& machineName)
{
    QString section = saveKey;
    if (saveUser)
        section += QLatin1Char('-') + userName;
    if (saveMachine)
        section += QLatin1Char('-') + machineName;
    return section;
}

TFormSizeLoaded FormSizeReadSection(TCustomIniFile& ini, const QString& section,
                                    const TFormSizeOptions& options, const TFormRect& current,
                                    bool currentMaximized, bool readOnMain)
{
    TFormSizeLoaded out;
    TFormRect& rect = out.Rect;
    // Starting from the current rectangle gives a sensible result for whatever the options leave
    // out.
    rect = current;
    if (options.SavePosition) {
        out.Found = ini.ReadInteger(section, QStringLiteral("Left"), NotStored) != NotStored;
        rect.Left = ini.ReadInteger(section, QStringLiteral("Left"), current.Left);
        rect.Top = ini.ReadInteger(section, QStringLiteral("Top"), current.Top);
    }
    if (options.SaveSize) {
        out.Found = ini.ReadInteger(section, QStringLiteral("Right"), NotStored) != NotStored;
        if (options.SavePosition) {
            rect.Right = ini.ReadInteger(section, QStringLiteral("Right"), current.Right);
            rect.Bottom = ini.ReadInteger(section, QStringLiteral("Bottom"), current.Bottom);
        } else {
            // Without a saved position the keys hold a size: a stored Right of 800 with a current
            // Left of 50 gives a right edge of 850.
            rect.Right = ini.ReadInteger(section, QStringLiteral("Right"), current.Width()) + rect.Left;
            rect.Bottom = ini.ReadInteger(section, QStringLiteral("Bottom"), current.Height()) + rect.Top;
        }
    } else {
        // Without a saved size the window keeps its current size and only moves to the stored
        // corner.
        rect.Right = rect.Left + current.Width();
        rect.Bottom = rect.Top + current.Height();
    }
    out.Maximized = ini.ReadBool(section, QStringLiteral("Maximized"), currentMaximized);
    out.OnMainFormScreen = readOnMain && options.FollowMainForm &&
                           ini.ReadBool(section, QStringLiteral("OnMainFormScreen"), false);
    return out;
}

// Each write stands before "&& ok", so a failed one doesn't stop the later ones, and UpdateFile
// runs in any case; the result is true only if all succeeded. A null onMain leaves the stored
// OnMainFormScreen as it was.
bool FormSizeWriteSection(TCustomIniFile& ini, const QString& section, const TFormSizeOptions& options,
                          const TFormRect& bounds, int width96, int height96, bool maximized,
                          const bool* onMain)
{
    bool ok = true;
    if (options.SavePosition) {
        ok = ini.WriteInteger(section, QStringLiteral("Left"), bounds.Left) && ok;
        ok = ini.WriteInteger(section, QStringLiteral("Top"), bounds.Top) && ok;
    }
    if (options.SaveSize) {
        if (options.SavePosition) {
            // The edge is the left position plus the 96-based width, not the real right edge on
            // screen. Left 100 and width96 800 store 900, from which the reader's Width() gets 800
            // back.
            ok = ini.WriteInteger(section, QStringLiteral("Right"), bounds.Left + width96) && ok;
            ok = ini.WriteInteger(section, QStringLiteral("Bottom"), bounds.Top + height96) && ok;
        } else {
            ok = ini.WriteInteger(section, QStringLiteral("Right"), width96) && ok;
            ok = ini.WriteInteger(section, QStringLiteral("Bottom"), height96) && ok;
        }
        ok = ini.WriteBool(section, QStringLiteral("Maximized"), maximized) && ok;
    }
    if (onMain)
        ok = ini.WriteBool(section, QStringLiteral("OnMainFormScreen"), *onMain) && ok;
    return ini.UpdateFile() && ok;
}

// At 144 pixels per inch, 300 pixels become 200 units. A density of zero or less counts as unknown
// and leaves the value unscaled, which also avoids dividing by zero.
int FormSizeTo96(int pixels, double pixelsPerInch)
{
    if (pixelsPerInch <= 0)
        return pixels;
    return roundHalfEven(pixels / (pixelsPerInch / 96.0));
}

// At 120 pixels per inch, 10 units make 12.5 and round to the even 12; FormSizeTo96 turns 12 into
// 9.6 and so back into 10.
int FormSizeFrom96(int units, double pixelsPerInch)
{
    if (pixelsPerInch <= 0)
        return units;
    return roundHalfEven(units * (pixelsPerInch / 96.0));
}

TFormRect CenterRectOn(const TFormRect& rect, const TFormRect& on)
{
    const QPoint c = on.Center();
    TFormRect r;
    r.Left = c.x() - rect.Width() / 2;
    r.Top = c.y() - rect.Height() / 2;
    // Derived from the new corner, so halving an odd width can't change the size.
    r.Right = r.Left + rect.Width();
    r.Bottom = r.Top + rect.Height();
    return r;
}

// Right is handled before left and bottom before top, so a window larger than the desktop keeps
// its top left corner in view. On a desktop from 0 to 1920, a window from 1500 to 2300 shifts by
// -380 to 1120 to 1920. A maximized window skips the right and bottom checks.
TFormRect FormSizeFitDesktop(TFormRect rect, bool maximized, const TFormRect& desktop)
{
    auto shift = [&rect](int dx, int dy) {
        rect.Left += dx;
        rect.Right += dx;
        rect.Top += dy;
        rect.Bottom += dy;
    };
    if (!maximized && rect.Right > desktop.Right)
        shift(desktop.Right - rect.Right, 0);
    if (rect.Left < desktop.Left)
        shift(desktop.Left - rect.Left, 0);
    if (!maximized && rect.Bottom > desktop.Bottom)
        shift(0, desktop.Bottom - rect.Bottom);
    if (rect.Top < desktop.Top)
        shift(0, desktop.Top - rect.Top);
    return rect;
}

QPoint MagnetPosition(QPoint position, const QSize& size, const QRect& area, int distance)
{
    const int left = area.left();
    const int top = area.top();
    // QRect::right() and bottom() lie one pixel short of the real edge, so the edges are computed
    // from the width and height.
    const int right = area.left() + area.width();
    const int bottom = area.top() + area.height();
    int x = position.x();
    int y = position.y();
    if (x < left + distance)
        x = left;
    if (y < top + distance)
        y = top;
    if (y + size.height() > bottom - distance)
        y = bottom - size.height();
    // With a right edge of 1920, distance 10 and width 800, x 1115 ends at 1915, past 1910, and
    // snaps to 1120. This runs after the left check, so the right edge wins when both apply.
    if (x + size.width() > right - distance)
        x = right - size.width();
    return QPoint(x, y);
}

} // namespace tavo
