#pragma once

// Window routines: the form placement per monitor layout, placing forms
// relative to the work area, the mouse or another control, safe focusing,
// running a wizard step without showing it, and developer exports of image
// lists and actions.
//
// Moving the mouse pointer and placing top-level windows work where the
// windowing system lets a program do so (X11, XWayland); elsewhere (Wayland,
// the offscreen platform) the request is ignored quietly.

#include "foundation/formplacement.h"

#include <QIcon>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>

class QAction;
class QDialog;
class QImage;
class QObject;
class QWidget;

namespace tavo {

class TCustomIniFile;

QList<MonitorInfo> SystemMonitors();
// The layout text of the screens attached now.
QString MonitorsDpiText();

// Nothing unless the ini file exists and holds the form's section for the
// layout; then the normal rectangle and maximised or normal state are set.
void FormPlacementRead(QWidget* form, TCustomIniFile& ini);
void FormPlacementRead(QWidget* form, TCustomIniFile& ini, const QString& monitorsText);
// Nothing unless the ini file exists (creating the file switches the
// remembering on); then the section is written and the file saved.
void FormPlacementWrite(QWidget* form, TCustomIniFile& ini);
void FormPlacementWrite(QWidget* form, TCustomIniFile& ini, const QString& monitorsText);

// Fits a top-level window (not maximised, not full screen) into the
// available area of the screen it is on, by FittedIntoArea, its frame
// counted where the window has one yet. Every saved geometry a program
// restores goes through here, and every window's showing (appshell).
void FitWindowIntoScreen(QWidget* window);

void FormToWorkAreaCorner(QWidget* form);
void CenterControlAtPoint(QWidget* form, QWidget* control, const QPoint& screenPoint);
void CenterControlAtMouse(QWidget* form, QWidget* control);
void MouseToControlCenter(QWidget* control);
void AlignFormOnControl(QWidget* form, QWidget* ownControl, QWidget* otherControl);
void FormOverControl(QWidget* form, QWidget* control);
// True when the control has (or gets) the focus of its window; tells the
// user when it cannot take focus.
bool SafeFocus(QWidget* control);
// Hides the form; returns the preset when it is not 0 (the step runs
// without the user), otherwise shows the form modally and returns its result.
int ShowModalUnlessPreset(QDialog* form, int preset);
QString ComponentNameOf(const QObject* object);
// Saves as JPEG with quality 90; false when the file could not be written.
bool BitmapToJpeg(const QImage& bitmap, const QString& fileName);
// Saves the picture in the format its file name's extension names (a ".jpg"
// file holds JPEG data, ".png" PNG); JPEG without an extension. False when
// the picture is empty, the format unknown or the file not written.
bool SaveImageByExtension(const QImage& image, const QString& fileName);

// An image list as the developer tools see it.
struct ImageListImages
{
    QString name;
    QSize size = QSize(16, 16);
    QList<QIcon> images;
};

// The pattern used when none is given: a folder below the user's local
// application data.
QString DefaultImageListPattern();
// One 32-bit bitmap per image (white background, bottom-left pixel fuchsia
// as the transparency key); returns the files written.
QStringList SaveImageListBitmaps(const ImageListImages& list, const QString& pattern);
QStringList ExportImageListBmp(const ImageListImages& list);

// An action's image index is its "imageIndex" property (-1 without one).
ActionInfo ActionInfoOf(const QAction* action);
void ActionManagerHtml(const QString& managerName, const QString& imageListName,
                       const QList<QAction*>& actions, QStringList& list);
void ActionManagerText(const QString& managerName, const QString& imageListName,
                       const QList<QAction*>& actions, QStringList& list);

// A set of actions as the developer export lists it. Its images are the
// actions' own icons, kept as an image list named `name` + "Images" in
// action order (an action without an icon has none).
struct ActionManagerListing
{
    QString name;
    QList<QAction*> actions;
    QSize iconSize = QSize(16, 16);
};
// The actions of a menu bar or menu, sub-menus walked in place; separators,
// sub-menu entries and repeats are left out.
QList<QAction*> MenuActions(const QList<QAction*>& menuActions);

// The developer export of the program's icons and actions into the folder of
// `pattern` (the default pattern when empty): the bitmaps of every image list
// and of every manager's icons, an HTML page "Tavobuttons" with the overview
// of the managers (saved as UTF-8 "index.html") and their text listing
// ("index.txt"). Returns the page; `folder` receives the folder, `failure`
// what could not be written ("" when all was).
QStringList ExportIconsAndActions(const QList<ImageListImages>& lists,
                                  const QList<ActionManagerListing>& managers, const QString& pattern,
                                  QString* folder = nullptr, QString* failure = nullptr);

} // namespace tavo
