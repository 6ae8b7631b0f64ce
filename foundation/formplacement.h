#pragma once

// Window placement per monitor layout and the texts of the developer tools
// that list image lists and actions, without a window. The widget routines
// are in formplacement_ui.h.
//
// A form remembers one placement per monitor layout: its ini section is the
// form's name followed directly by the layout text, so a new layout starts
// from the form's design position.

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

namespace tavo {

class TCustomIniFile;

struct MonitorInfo
{
    int pixelsPerInch = 96;
    bool primary = false;
    QRect bounds; // in pixels
};

// "%d=%dDPI(%s,%d,%d,%d,%d)" per monitor in the order given (number, pixels
// per inch, "True"/"False" for primary, left, top, width, height), joined
// with ":". One full-HD monitor: "0=96DPI(True,0,0,1920,1080)".
QString MonitorsDpiText(const QList<MonitorInfo>& monitors);
QString FormPlacementSection(const QString& formName, const QString& monitorsText);

// Show states as the placement file stores them.
enum PlacementWindowState { pwsNormal = 1, pwsMinimized = 2, pwsMaximized = 3 };

struct FormPlacementData
{
    QRect normal; // the normal (restored) window rectangle
    int windowState = pwsNormal;
};

// Reads the placement of a section; false (data untouched) when the section
// is absent. Missing keys keep the values `data` holds.
bool ReadFormPlacement(TCustomIniFile& ini, const QString& section, FormPlacementData& data);
// Writes "Datetime" (program-wide date-time format), "Top", "Left",
// "Height", "Width" and "WindowState", then saves the file.
bool WriteFormPlacement(TCustomIniFile& ini, const QString& section, const FormPlacementData& data);

// A window's rectangle made to fit `area` (a screen's available area, less
// the window's frame): no larger than the area, though not below `minimum`,
// and moved inside it as far as its size allows. A rectangle that fits is
// returned as it is.
QRect FittedIntoArea(const QRect& rect, const QRect& area, const QSize& minimum = QSize());

// ---- developer tools ----

// "%s %.2d.bmp" with the list's name and the index.
QString ImageListBmpName(const QString& imageListName, int index);
// A file pattern ("...\%s %.2d.bmp") filled with a name and an index.
QString FillImageListPattern(const QString& pattern, const QString& imageListName, int index);

struct ActionInfo
{
    QString className;
    QString name;
    QString caption;
    QString hint;
    int imageIndex = -1;
};

QString ActionHtmlLine(const QString& imageListName, int imageIndex, const QString& className,
                       const QString& name, const QString& caption, const QString& hint);
// A heading and one line per action, in action order.
void ActionManagerHtml(const QString& managerName, const QString& imageListName,
                       const QList<ActionInfo>& actions, QStringList& list);
void ActionManagerText(const QString& managerName, const QString& imageListName,
                       const QList<ActionInfo>& actions, QStringList& list);

} // namespace tavo
