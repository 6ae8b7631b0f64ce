/*
 * Turns window placements, monitor layouts and action lists into text and back, working on plain
 * values so that no widget is needed. A form's name and the layout text together make the ini
 * section, and reading and writing must agree on that section and on its key names. Fitting a
 * rectangle is plain arithmetic and touches no window. The listings take their bitmap names from
 * the same pattern filler that image exports can use, so page and files can agree.
 */
#include "foundation/formplacement.h"

#include "foundation/datetime.h"
#include "foundation/formatsettings.h"
#include "platform/inifile.h"

#include <algorithm>

namespace tavo {

QString MonitorsDpiText(const QList<MonitorInfo>& monitors)
{
    QStringList parts;
    for (int i = 0; i < monitors.size(); ++i) {
        const MonitorInfo& m = monitors[i];
        // This text becomes part of the ini section name, so changing its form cuts windows off
        // from the placements already stored.
        parts << QStringLiteral("%1=%2DPI(%3,%4,%5,%6,%7)")
                     .arg(i)
                     .arg(m.pixelsPerInch)
                     .arg(m.primary ? QStringLiteral("True") : QStringLiteral("False"))
                     .arg(m.bounds.left())
                     .arg(m.bounds.top())
                     .arg(m.bounds.width())
                     .arg(m.bounds.height());
    }
    return parts.join(QLatin1Char(':'));
}

QRect FittedIntoArea(const QRect& rect, const QRect& area, const QSize& minimum)
{
    // A QRect with a width or height below 1 is invalid; nothing can be fitted then.
    if (!area.isValid() || !rect.isValid())
        return rect;
    // The minimum is applied last and so wins over the area. The default QSize() is -1 by -1 and
    // sets no lower limit.
    const QSize size(std::max(std::min(rect.width(), area.width()), minimum.width()),
                     std::max(std::min(rect.height(), area.height()), minimum.height()));
    // Inside from the right and bottom first, so a window larger than the
    // area keeps its title bar and left edge on the screen.
    const int left = std::max(std::min(rect.left(), area.left() + area.width() - size.width()), area.left());
    // QRect::bottom() is one less than top() + height(), hence the sum. In an area of 1920 by 1040
    // at 0,0 a window of 400 by 300 at 1800,900 moves to 1520,740.
    const int top = std::max(std::min(rect.top(), area.top() + area.height() - size.height()), area.top());
    return QRect(QPoint(left, top), size);
}

QString FormPlacementSection(const QString& formName, const QString& monitorsText)
{
    return formName + monitorsText;
}

bool ReadFormPlacement(TCustomIniFile& ini, const QString& section, FormPlacementData& data)
{
    if (!ini.SectionExists(section))
        return false;
    const int top = ini.ReadInteger(section, QStringLiteral("Top"), data.normal.top());
    const int left = ini.ReadInteger(section, QStringLiteral("Left"), data.normal.left());
    const int height = ini.ReadInteger(section, QStringLiteral("Height"), data.normal.height());
    const int width = ini.ReadInteger(section, QStringLiteral("Width"), data.normal.width());
    data.normal = QRect(left, top, width, height);
    // Without this key the state becomes normal, whatever `data` held before.
    data.windowState = ini.ReadInteger(section, QStringLiteral("WindowState"), pwsNormal);
    return true;
}

bool WriteFormPlacement(TCustomIniFile& ini, const QString& section, const FormPlacementData& data)
{
    bool ok = ini.WriteString(section, QStringLiteral("Datetime"),
                              FormatSettings().dateTimeToStr(TDateTime::now()));
    // `ok` stands on the right of && so that a failed write does not keep the later keys from
    // being written.
    ok = ini.WriteInteger(section, QStringLiteral("Top"), data.normal.top()) && ok;
    ok = ini.WriteInteger(section, QStringLiteral("Left"), data.normal.left()) && ok;
    ok = ini.WriteInteger(section, QStringLiteral("Height"), data.normal.height()) && ok;
    ok = ini.WriteInteger(section, QStringLiteral("Width"), data.normal.width()) && ok;
    ok = ini.WriteInteger(section, QStringLiteral("WindowState"), data.windowState) && ok;
    // UpdateFile comes first for the same reason: the file is saved even when a key failed, and
    // the result is still false.
    return ini.UpdateFile() && ok;
}

QString ImageListBmpName(const QString& imageListName, int index)
{
    return FillImageListPattern(QStringLiteral("%s %.2d.bmp"), imageListName, index);
}

QString FillImageListPattern(const QString& pattern, const QString& imageListName, int index)
{
    QString result = pattern;
    // Two digits are the least, not the most: 3 gives "03" and 120 stays "120".
    const QString number = QStringLiteral("%1").arg(index, 2, 10, QLatin1Char('0'));
    result.replace(QStringLiteral("%.2d"), number);
    // The name goes in after the number, so a "%.2d" inside a name stays as it is.
    result.replace(QStringLiteral("%s"), imageListName);
    return result;
}

QString ActionHtmlLine(const QString& imageListName, int imageIndex, const QString& className,
                       const QString& name, const QString& caption, const QString& hint)
{
    QString line;
    if (imageIndex < 0) {
        line = QStringLiteral("(--)<img src=\"x\" alt-\"\">");
    } else {
        const QString bmp = ImageListBmpName(imageListName, imageIndex);
        line = QStringLiteral("(%1)<img src=\"%2\" alt=\"%3\">")
                   .arg(imageIndex, 2, 10, QLatin1Char('0'))
                   .arg(bmp, bmp);
    }
    // The multi-argument arg() fills all places in one pass, so a "%1" inside a caption or hint is
    // not replaced in turn.
    return line + QStringLiteral("%1 <b>%2:%3</b> %4<br>").arg(className, name, caption, hint);
}

void ActionManagerHtml(const QString& managerName, const QString& imageListName,
                       const QList<ActionInfo>& actions, QStringList& list)
{
    list << QStringLiteral("<br><h2>---Actionmanager:%1--Imagelist:%2</h2>").arg(managerName, imageListName);
    for (const ActionInfo& a : actions)
        list << ActionHtmlLine(imageListName, a.imageIndex, a.className, a.name, a.caption, a.hint);
}

void ActionManagerText(const QString& managerName, const QString& imageListName,
                       const QList<ActionInfo>& actions, QStringList& list)
{
    list << QStringLiteral("<br><h2>---Actionmanager:%1--Imagelist:%2</h2>").arg(managerName, imageListName);
    for (const ActionInfo& a : actions) {
        const QString image =
            a.imageIndex < 0
                ? imageListName + QStringLiteral(" -1")
                : imageListName + QStringLiteral(" %1").arg(a.imageIndex, 2, 10, QLatin1Char('0'));
        // Three tab-separated columns: image, name, and caption with hint. Index 3 of list "Main"
        // starts the line with "Main 03".
        list << image + QLatin1Char('\t') + a.name + QLatin1Char('\t') + a.caption + QLatin1Char(':') +
                    a.hint;
    }
}

} // namespace tavo
