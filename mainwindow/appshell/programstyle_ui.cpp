/*
 * Gives the application its widget style and switches its palette between light and dark.
 * ApplyTavoStyle belongs before DarkmodeSet: the light palette is taken from whichever style is
 * active, and a switch from another look sets the new style's standard palette over a dark one
 * without touching g_dark. That flag is what DarkmodeActive reports.
 */
#include "mainwindow/appshell/programstyle_ui.h"

#include "foundation/tavostyle_ui.h"
#include "platform/hooks.h"
#include "settings/globals.h"
#include "settings/programlog.h"
#include "settings/settingsobjects.h"
#include "settings/themecolors_ui.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>

namespace tavo {

namespace {

const QString kTavoStyle = QStringLiteral("Fusion");

} // namespace

namespace {

QPalette darkPalette()
{
    QPalette p;
    const QColor window(53, 56, 60);
    const QColor base(38, 40, 43);
    const QColor text(225, 225, 225);
    const QColor disabled(127, 127, 127);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Link, QColor(90, 160, 230));
    p.setColor(QPalette::Highlight, QColor(42, 110, 190));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::PlaceholderText, disabled);
    p.setColor(QPalette::Mid, QColor(70, 73, 78));
    // The two-argument setColor above fills every colour group, so the grey for disabled text has
    // to come after it or it would be overwritten.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabled);
    return p;
}

// False until DarkmodeSet first runs; it isn't read back from the user's settings here.
bool g_dark = false;

} // namespace

QString DarkmodeSet(TUserSettings& user, TThemeColours& colours, bool dark)
{
    LogLine(dark ? QStringLiteral("Darkmodeset true") : QStringLiteral("Darkmodeset False"));
    // Light is the style's own standard palette, so a desktop palette kept by ApplyTavoStyle does
    // not come back after a change to dark and back.
    const QPalette palette = dark ? darkPalette() : QApplication::style()->standardPalette();
    QApplication::setPalette(palette);
    g_dark = dark;
    user.Edit()->MyDarkmode = dark ? 1 : 0;
    SetThemeColors(colours, dark, palette);
    LogLine(QStringLiteral("Darkmode Set finished"));
    return QStringLiteral("Current Style:") + StyleName(QApplication::style()) +
           (dark ? QStringLiteral(" (donker)") : QStringLiteral(" (licht)"));
}

bool DarkmodeActive()
{
    return g_dark;
}

bool ApplyTavoStyle()
{
    if (IsTavoStyle(QApplication::style(), kTavoStyle))
        return false;
    // Already the same look: the palette the desktop gave it stays.
    const bool sameLook = StyleName(QApplication::style()).compare(kTavoStyle, Qt::CaseInsensitive) == 0;
    QStyle* style = CreateTavoStyle(kTavoStyle);
    if (!style) {
        LogLine(QStringLiteral("Stijl %1 niet beschikbaar").arg(kTavoStyle));
        return false;
    }
    // The application takes ownership of the style, so it isn't deleted here.
    QApplication::setStyle(style);
    if (!sameLook)
        QApplication::setPalette(style->standardPalette());
    return true;
}

} // namespace tavo
