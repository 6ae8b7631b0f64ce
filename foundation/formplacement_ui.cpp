/*
 * Applies the widget-free placement and listing routines to live Qt windows, screens, icons and
 * actions. A placement is read by building the section name from the current screens, setting the
 * stored rectangle, fitting it into a screen and only then maximising; writing goes the other way
 * through the same section name. Other routines move a form by the distance between two points in
 * global coordinates. The developer export draws icons into bitmaps, numbers them in action order
 * and hands the same numbers to the HTML and text listings.
 */
#include "foundation/formplacement_ui.h"

#include "foundation/files.h"
#include "foundation/htmlpages.h"
#include "foundation/pathtemplates.h"
#include "platform/inifile.h"
#include "platform/localpath.h"
#include "platform/pathdelimiters.h"
#include "platform/userinteraction.h"

#include <QAction>
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLayout>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QSet>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <functional>

namespace tavo {

// The monitors come in the order of QGuiApplication::screens(), and their position becomes their
// number in the layout text. The same screens in another order therefore give another placement
// section.
QList<MonitorInfo> SystemMonitors()
{
    QList<MonitorInfo> monitors;
    const QScreen* primary = QGuiApplication::primaryScreen();
    for (const QScreen* screen : QGuiApplication::screens()) {
        MonitorInfo m;
        // Pixels, as the layout was always written: logical size times the
        // scale factor.
        const qreal ratio = screen->devicePixelRatio();
        const QRect g = screen->geometry();
        // With a scale factor of 1.5, a logical 1280 by 720 screen is recorded as 1920 by 1080,
        // and 96 DPI as 144.
        m.bounds = QRect(qRound(g.x() * ratio), qRound(g.y() * ratio), qRound(g.width() * ratio),
                         qRound(g.height() * ratio));
        m.pixelsPerInch = qRound(screen->logicalDotsPerInch() * ratio);
        m.primary = screen == primary;
        monitors << m;
    }
    return monitors;
}

QString MonitorsDpiText()
{
    return MonitorsDpiText(SystemMonitors());
}

namespace {

// While a form is maximised its geometry() is the maximised one, so the normal rectangle is asked
// for first. A child widget has no valid normal geometry and falls back to geometry().
QRect normalRect(const QWidget* form)
{
    const QRect r = form->normalGeometry();
    return r.isValid() ? r : form->geometry();
}

} // namespace

void FormPlacementRead(QWidget* form, TCustomIniFile& ini)
{
    FormPlacementRead(form, ini, MonitorsDpiText());
}

void FormPlacementRead(QWidget* form, TCustomIniFile& ini, const QString& monitorsText)
{
    if (!form || !LocalFileExists(ini.FileName()))
        return;
    FormPlacementData data;
    // The form's present rectangle serves as the default for keys missing from the section.
    data.normal = normalRect(form);
    if (!ReadFormPlacement(ini, FormPlacementSection(form->objectName(), monitorsText), data))
        return;
    // A form that was minimised when saved comes back normal.
    form->setWindowState(Qt::WindowNoState);
    // The order matters: FitWindowIntoScreen leaves maximised windows alone, so the form must be
    // in the normal state here and may be maximised only after the fitting. The normal rectangle
    // is then also what the user gets back on restoring the window.
    form->setGeometry(data.normal);
    FitWindowIntoScreen(form);
    if (data.windowState == pwsMaximized)
        form->setWindowState(Qt::WindowMaximized);
}

void FormPlacementWrite(QWidget* form, TCustomIniFile& ini)
{
    FormPlacementWrite(form, ini, MonitorsDpiText());
}

void FormPlacementWrite(QWidget* form, TCustomIniFile& ini, const QString& monitorsText)
{
    if (!form || !LocalFileExists(ini.FileName()))
        return;
    FormPlacementData data;
    data.normal = normalRect(form);
    // Minimised is tested first, because a window minimised from the maximised state carries both
    // flags. Such a form is stored as minimised and comes back normal.
    if (form->isMinimized())
        data.windowState = pwsMinimized;
    else if (form->isMaximized())
        data.windowState = pwsMaximized;
    WriteFormPlacement(ini, FormPlacementSection(form->objectName(), monitorsText), data);
}

void FitWindowIntoScreen(QWidget* window)
{
    if (!window || !window->isWindow() || window->isMaximized() || window->isFullScreen())
        return;
    const QRect geometry = window->geometry();
    // The screen the window is restored on: the one under its middle, else
    // its own.
    const QScreen* screen = QGuiApplication::screenAt(geometry.center());
    if (!screen)
        screen = window->screen();
    if (!screen)
        return;
    QRect area = screen->availableGeometry();
    // geometry() excludes the frame, so the frame is taken off the area. With a title bar 30
    // pixels high, the contents may start no higher than 30 pixels below the top of the area, and
    // the bar stays visible.
    if (const QWindow* handle = window->windowHandle())
        area = area.marginsRemoved(handle->frameMargins());
    // Not below what its layout needs: a window not laid out yet has no
    // minimum size of its own.
    const QSize minimum = window->minimumSize().isNull() ? window->minimumSizeHint() : window->minimumSize();
    const QRect fitted = FittedIntoArea(geometry, area, minimum);
    if (fitted != geometry)
        window->setGeometry(fitted);
}

void FormToWorkAreaCorner(QWidget* form)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!form || !screen)
        return;
    const QRect work = screen->availableGeometry();
    form->move(work.width() - form->width(), work.height() - form->height());
}

// Moves the whole form so that the middle of one of its controls lands on the given screen point.
// With the form at 100,100, the control's middle at 250,180 and the point 600,400, the shift is
// 350,220 and the form goes to 450,320.
void CenterControlAtPoint(QWidget* form, QWidget* control, const QPoint& screenPoint)
{
    if (!form || !control)
        return;
    // A form not shown yet gets its size and its layout first, so the
    // control is where it will be shown.
    if (!form->isVisible()) {
        // WA_Resized is set once a size was given explicitly; such a size is kept.
        if (!form->testAttribute(Qt::WA_Resized))
            form->adjustSize();
        if (QLayout* layout = form->layout()) {
            layout->invalidate();
            layout->activate();
        }
    }
    const QPoint centre = control->mapToGlobal(QPoint(control->width() / 2, control->height() / 2));
    QPoint pos = form->pos() + (screenPoint - centre);
    // Keeps the top of the form, with its title bar, below the upper edge; the control then ends
    // up lower than the point asked for.
    if (pos.y() <= 0)
        pos.setY(1);
    form->move(pos);
}

void CenterControlAtMouse(QWidget* form, QWidget* control)
{
    CenterControlAtPoint(form, control, QCursor::pos());
}

void MouseToControlCenter(QWidget* control)
{
    if (control)
        QCursor::setPos(control->mapToGlobal(QPoint(control->width() / 2, control->height() / 2)));
}

// Shifts the form so that the top left corners of the two controls coincide. When that would put
// the form's top at 0 or above, the form is not moved at all, unlike in CenterControlAtPoint,
// which corrects the position.
void AlignFormOnControl(QWidget* form, QWidget* ownControl, QWidget* otherControl)
{
    if (!form || !ownControl || !otherControl)
        return;
    const QPoint distance = otherControl->mapToGlobal(QPoint()) - ownControl->mapToGlobal(QPoint());
    const QPoint pos = form->pos() + distance;
    if (pos.y() > 0)
        form->move(pos);
}

void FormOverControl(QWidget* form, QWidget* control)
{
    if (!form || !control || !control->isVisible())
        return;
    form->setGeometry(QRect(control->mapToGlobal(QPoint()), control->size()));
}

namespace {

// hasFocus() is true only in the active window. focusWidget() also covers a window in the
// background, where the control gets the keyboard once the window is activated.
bool hasWindowFocus(const QWidget* control)
{
    return control->hasFocus() || control->window()->focusWidget() == control;
}

} // namespace

bool SafeFocus(QWidget* control)
{
    if (!control)
        return false;
    if (hasWindowFocus(control))
        return true;
    try {
        if (control->isVisible() && control->isEnabled() && control->focusPolicy() != Qt::NoFocus)
            control->setFocus(Qt::OtherFocusReason);
        else
            ShowMessage(QStringLiteral("can not focus (%1) was not visible?").arg(control->objectName()));
        // Asked again rather than assumed, since a focus proxy or a focus handler may have passed
        // the focus on to another widget.
        return hasWindowFocus(control);
    } catch (...) {
        return false;
    }
}

int ShowModalUnlessPreset(QDialog* form, int preset)
{
    if (!form)
        return preset;
    // Hidden even when a preset is given, so a step that is skipped does not stay on the screen.
    if (form->isVisible())
        form->hide();
    // 0 means no preset. As QDialog::Rejected is 0 as well, a rejection cannot be preset.
    if (preset != 0)
        return preset;
    return form->exec();
}

QString ComponentNameOf(const QObject* object)
{
    return object ? object->objectName() : QString();
}

bool BitmapToJpeg(const QImage& bitmap, const QString& fileName)
{
    return bitmap.save(LocalPath(fileName), "JPG", 90);
}

bool SaveImageByExtension(const QImage& image, const QString& fileName)
{
    if (image.isNull())
        return false;
    const QString local = LocalPath(fileName);
    QString suffix = QFileInfo(local).suffix().toLower();
    // Only the format is assumed here; the file is written under its name without an extension.
    if (suffix.isEmpty())
        suffix = QStringLiteral("jpg");
    const QByteArray format = suffix == QStringLiteral("jpeg") ? QByteArray("jpg") : suffix.toLatin1();
    // The part after the last dot decides, so "photo.v2" asks for a format "v2" and is refused
    // before any file is made.
    if (!QImageWriter::supportedImageFormats().contains(format))
        return false;
    return image.save(local, format.constData(), 90);
}

QString DefaultImageListPattern()
{
    const QString folder =
        WithTrailingDelimiter(GetVekUserAppDataPathLocal(), u'\\', EmptyFolder::GetsDelimiter);
    return folder + QStringLiteral("Imagelists\\%s %.2d.bmp");
}

QStringList SaveImageListBitmaps(const ImageListImages& list, const QString& pattern)
{
    const QString used = pattern.isEmpty() ? DefaultImageListPattern() : pattern;
    QStringList written;
    // The folder is worked out for index 0 only, so the index belongs in the file name part of the
    // pattern, not in a folder name.
    const QString folder = QFileInfo(LocalPath(FillImageListPattern(used, list.name, 0))).absolutePath();
    QDir().mkpath(folder);
    for (int i = 0; i < list.images.size(); ++i) {
        QImage image(list.size, QImage::Format_RGB32);
        // Format_RGB32 holds no transparency, so the see-through parts of an icon show this white.
        image.fill(Qt::white);
        QPainter painter(&image);
        list.images[i].paint(&painter, QRect(QPoint(), list.size));
        // Painting must be finished before the image is changed directly and saved.
        painter.end();
        image.setPixelColor(0, list.size.height() - 1, QColor(255, 0, 255)); // the transparency key
        const QString file = FillImageListPattern(used, list.name, i);
        // A file that fails is left out and the loop goes on; callers notice it by comparing the
        // count with that of the images.
        if (image.save(LocalPath(file), "BMP"))
            written << file;
    }
    return written;
}

QStringList ExportImageListBmp(const ImageListImages& list)
{
    return SaveImageListBitmaps(list, QString());
}

// The action must not be null; the callers here leave null entries out beforehand.
ActionInfo ActionInfoOf(const QAction* action)
{
    ActionInfo info;
    info.className = QString::fromLatin1(action->metaObject()->className());
    info.name = action->objectName();
    info.caption = action->text();
    // A tooltip equal to the text would only repeat the caption, so it counts as no hint.
    info.hint = action->toolTip() == action->text() ? QString() : action->toolTip();
    const QVariant index = action->property("imageIndex");
    info.imageIndex = index.isValid() ? index.toInt() : -1;
    return info;
}

void ActionManagerHtml(const QString& managerName, const QString& imageListName,
                       const QList<QAction*>& actions, QStringList& list)
{
    QList<ActionInfo> infos;
    for (const QAction* a : actions)
        if (a)
            infos << ActionInfoOf(a);
    // Calls the overload for ActionInfo lists, not itself.
    ActionManagerHtml(managerName, imageListName, infos, list);
}

void ActionManagerText(const QString& managerName, const QString& imageListName,
                       const QList<QAction*>& actions, QStringList& list)
{
    QList<ActionInfo> infos;
    for (const QAction* a : actions)
        if (a)
            infos << ActionInfoOf(a);
    ActionManagerText(managerName, imageListName, infos, list);
}

QList<QAction*> MenuActions(const QList<QAction*>& menuActions)
{
    QList<QAction*> result;
    QSet<const QAction*> seen;
    // A std::function, because the lambda has to call itself by name.
    std::function<void(const QList<QAction*>&)> walk = [&](const QList<QAction*>& actions) {
        for (QAction* a : actions) {
            if (!a || a->isSeparator() || seen.contains(a))
                continue;
            // Marked before going into the sub-menu, so menus that contain each other cannot
            // recurse without end. A "File" menu holding Open and Close, followed by Help, gives
            // Open, Close, Help.
            seen.insert(a);
            if (a->menu())
                walk(a->menu()->actions());
            else
                result << a;
        }
    };
    walk(menuActions);
    return result;
}

QStringList ExportIconsAndActions(const QList<ImageListImages>& lists,
                                  const QList<ActionManagerListing>& managers, const QString& pattern,
                                  QString* folder, QString* failure)
{
    const QString used = pattern.isEmpty() ? DefaultImageListPattern() : pattern;
    // Either delimiter may end the folder, and it is kept, so file names can be appended directly.
    // "C:\Icons\%s %.2d.bmp" gives "C:\Icons\"; without a delimiter, -1 + 1 leaves an empty
    // folder.
    const QString dir = used.left(std::max(used.lastIndexOf(u'\\'), used.lastIndexOf(u'/')) + 1);
    if (folder)
        *folder = dir;
    QStringList problems;
    auto saveAll = [&](const ImageListImages& list) {
        const QStringList written = SaveImageListBitmaps(list, used);
        // A list is named once, however many of its images failed.
        if (written.size() != list.images.size())
            problems << list.name;
    };
    for (const ImageListImages& list : lists)
        saveAll(list);

    QStringList page;
    HtmlPageBegin(QStringLiteral("Tavobuttons"), QString(), page);
    QStringList text;
    for (const ActionManagerListing& manager : managers) {
        ImageListImages icons;
        icons.name = manager.name + QStringLiteral("Images");
        icons.size = manager.iconSize;
        QList<ActionInfo> infos;
        for (const QAction* a : manager.actions) {
            if (!a)
                continue;
            ActionInfo info = ActionInfoOf(a);
            // The action's own "imageIndex" belongs to another list. Here images are numbered as
            // they are collected: actions with an icon, without one and with one get 0, -1 and 1.
            info.imageIndex = -1;
            if (!a->icon().isNull()) {
                info.imageIndex = static_cast<int>(icons.images.size());
                icons.images << a->icon();
            }
            infos << info;
        }
        saveAll(icons);
        // The page refers to bitmaps by bare names such as "MainImages 01.bmp". They are found
        // beside index.html only when the file name part of the pattern is "%s %.2d.bmp".
        ActionManagerHtml(manager.name, icons.name, infos, page);
        ActionManagerText(manager.name, icons.name, infos, text);
    }
    HtmlPageEnd(page);
    if (!SaveHtmlUtf8(dir + QStringLiteral("index.html"), page))
        problems << QStringLiteral("index.html");
    if (!SaveLinesToFile(dir + QStringLiteral("index.txt"), text))
        problems << QStringLiteral("index.txt");
    // Failures do not stop the export: the page is returned in full, and this text is the caller's
    // only sign of them.
    if (failure)
        *failure = problems.join(QStringLiteral(", "));
    return page;
}

} // namespace tavo
