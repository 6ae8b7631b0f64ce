/*
 * Moves the window's panel widths, active pane, menu caption and contact column widths between the
 * widgets and an ini file. IniRead and IniWrite open the file, treat the window placement first
 * and then call IniReadVars or IniWriteVars. The public fields sit in between: reading uses most
 * of them as defaults for absent keys, and writing refreshes them from the widgets. Widths of
 * panels in a splitter go through two helpers that find the splitter by the panel's parent. Most
 * widget pointers may be null, and the step concerned is then skipped or gets a neutral value.
 */
#include "mainwindow/formlayout_ui.h"

#include "settings/programlog.h"
#include "settings/settingsfiles.h"

#include "communication/contactpanel_ui.h"
#include "foundation/dbgrid_ui.h"
#include "foundation/formplacement_ui.h"
#include "platform/inifile.h"

#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QTableView>
#include <QToolBox>

namespace tavo {

namespace {

const QString kLayout = QStringLiteral("Layout");
const QString kContacts = QStringLiteral("Contacts");
// The navigation bar's panes that are never the one shown at start: the
// preview and the chart.
constexpr int kPanePreview = 4;
// IniWriteVars stores pane 0 instead of either of these two.
constexpr int kPaneChart = 6;

// The contact grid, once the contacts panel has made it.
QTableView* contactsGrid(const TContactPanel* contacts)
{
    // The grid can be null, so callers test it before use.
    return contacts ? contacts->Grid() : nullptr;
}

// Gives the panel its width at the cost of one neighbour, leaving the other panes alone. Does
// nothing when the panel is null, is not directly in a splitter or is alone in it.
void setSplitterWidth(QWidget* panel, int width)
{
    auto* split = panel ? qobject_cast<QSplitter*>(panel->parentWidget()) : nullptr;
    if (!split)
        return;
    QList<int> sizes = split->sizes();
    const int index = split->indexOf(panel);
    if (index < 0 || sizes.size() < 2)
        return;
    int total = 0;
    for (int size : sizes)
        total += size;
    // The first pane trades with the one to its right, any other with the one to its left. Sizes
    // 300, 700, 200 with the last set to 250 become 300, 650, 250. The neighbour stops at 0 when
    // the width asked for is more than the two have together.
    const int other = index == 0 ? 1 : index - 1;
    sizes[other] = std::max(0, sizes[other] + sizes[index] - width);
    sizes[index] = width;
    if (total == 0) // not laid out yet: the sizes are taken as they are
        sizes[other] = std::max(width, 1000);
    split->setSizes(sizes);
}

int splitterWidth(const QWidget* panel)
{
    auto* split = panel ? qobject_cast<QSplitter*>(panel->parentWidget()) : nullptr;
    if (!split)
        return panel ? panel->width() : 0;
    // value() gives 0 when the panel is not found in the splitter. The cast is there because
    // indexOf takes a non-const pointer; the panel is not changed.
    return split->sizes().value(split->indexOf(const_cast<QWidget*>(panel)));
}

} // namespace

bool TFormLayout::SplitIndexIsOnMainscreen() const
{
    return m_w.panelLeft && m_w.leftSplitter && m_w.panelLeft->parentWidget() == m_w.leftSplitter;
}

void TFormLayout::snapshot()
{
    // While the index panel is in a window of its own, its last width on the main window is kept.
    if (SplitIndexIsOnMainscreen())
        PanelLeftWidth = splitterWidth(m_w.panelLeft);
    PanelRightWidth = PanelRightWidthNow();
    PanelLeftIndex = m_w.navBar ? m_w.navBar->currentIndex() : 0;
    PanelLeftMaxcount = 4;
    PanelProjectwidth = PanelProjectWidthNow();
}

void TFormLayout::PanelLeftwidthSet(int width)
{
    // In the splitter the width is shared with a neighbour; in its own window the panel is simply
    // resized and keeps its height.
    if (SplitIndexIsOnMainscreen())
        setSplitterWidth(m_w.panelLeft, width);
    else if (m_w.panelLeft)
        m_w.panelLeft->resize(width, m_w.panelLeft->height());
}

int TFormLayout::PanelRightWidthNow() const
{
    return splitterWidth(m_w.panelRight);
}

void TFormLayout::PanelRightWidthSet(int width)
{
    setSplitterWidth(m_w.panelRight, width);
}

int TFormLayout::PanelProjectWidthNow() const
{
    if (!m_w.panelProject)
        return 0;
    // A panel not laid out yet counts with the width it asks for.
    return m_w.panelProject->minimumWidth() == m_w.panelProject->maximumWidth()
               ? m_w.panelProject->minimumWidth()
               : m_w.panelProject->sizeHint().width();
}

void TFormLayout::PanelProjectWidthSet(int width)
{
    if (m_w.panelProject)
        m_w.panelProject->setFixedWidth(width);
}

// Reads the values first and applies them afterwards. An absent key leaves the field as it was,
// except for the project panel, which falls back on its present width.
void TFormLayout::IniReadVars(TCustomIniFile& ini)
{
    PanelProjectwidth = ini.ReadInteger(kLayout, QStringLiteral("PanelProjectWidth"), PanelProjectWidthNow());
    PanelLeftWidth = ini.ReadInteger(kLayout, QStringLiteral("PanelLeftWidth"), PanelLeftWidth);
    PanelRightWidth = ini.ReadInteger(kLayout, QStringLiteral("PanelRightWidth"), PanelRightWidth);
    PanelLeftIndex = ini.ReadInteger(kLayout, QStringLiteral("PanelLeftIndex"), PanelLeftIndex);
    PanelLeftMaxcount = ini.ReadInteger(kLayout, QStringLiteral("PanelLeftMaxcount"), PanelLeftMaxcount);
    // The lower bound applies to whatever was read: a stored 150 becomes 200.
    PanelProjectwidth = std::max(PanelProjectwidth, kPanelProjectMinWidth);
    // The loop needs a model to know the columns; a column without a key keeps its present width.
    if (QTableView* grid = contactsGrid(m_w.contacts))
        for (int c = 0; grid->model() && c < grid->model()->columnCount(); ++c)
            grid->setColumnWidth(
                c, ini.ReadInteger(kContacts, QStringLiteral("Columnwidth%1").arg(c), grid->columnWidth(c)));
    // The stream of the user's activity settings, once chosen, wins over the
    // caption the layout remembers.
    menuselected = ini.ReadString(kLayout, QStringLiteral("MenuSelected"),
                                  m_w.labelMenu ? m_w.labelMenu->text() : QString());
    if (m_w.labelMenu && m_w.labelMenu->text().isEmpty())
        m_w.labelMenu->setText(menuselected);
    // A width of 0 means that none is known, and the splitter is left as it is.
    if (PanelLeftWidth > 0)
        PanelLeftwidthSet(PanelLeftWidth);
    PanelProjectWidthSet(PanelProjectwidth);
    // A record panel too narrow to use opens at the default width.
    if (PanelRightWidth > 10)
        PanelRightWidthSet(PanelRightWidth);
    else if (ini.ValueExists(kLayout, QStringLiteral("PanelRightWidth")))
        PanelRightWidthSet(kPanelRightDefault);
    // The stored pane may be out of range or disabled in this run; the bar then stays on its
    // present pane.
    if (m_w.navBar && PanelLeftIndex >= 0 && PanelLeftIndex < m_w.navBar->count() &&
        m_w.navBar->isItemEnabled(PanelLeftIndex))
        m_w.navBar->setCurrentIndex(PanelLeftIndex);
}

void TFormLayout::IniWriteVars(TCustomIniFile& ini)
{
    // Read through usableRightWidth, so that the width of a collapsed strip is not what the next
    // run opens with.
    const int right = usableRightWidth();
    const bool onMain = SplitIndexIsOnMainscreen();
    if (onMain)
        PanelLeftWidth = splitterWidth(m_w.panelLeft);
    PanelRightWidth = right;
    const int pane = m_w.navBar ? m_w.navBar->currentIndex() : 0;
    // A run that ends on the preview or the chart starts on pane 0 next time.
    PanelLeftIndex = (pane == kPanePreview || pane == kPaneChart) ? 0 : pane;
    PanelLeftMaxcount = m_w.navBar ? m_w.navBar->count() : 0;
    const QString caption = m_w.labelMenu ? m_w.labelMenu->text() : QString();
    // The caption "Database" is stored as "Uitgegaan", which IniReadVars then puts in an empty
    // menu label.
    menuselected = caption == QLatin1String("Database") ? QStringLiteral("Uitgegaan") : caption;
    ini.WriteString(kLayout, QStringLiteral("MenuSelected"), menuselected);
    ini.WriteInteger(kLayout, QStringLiteral("PanelProjectWidth"), PanelProjectWidthNow());
    // With the index panel in its own window the key is not written, so an earlier width in the
    // file survives.
    if (onMain)
        ini.WriteInteger(kLayout, QStringLiteral("PanelLeftWidth"), PanelLeftWidth);
    ini.WriteInteger(kLayout, QStringLiteral("PanelRightWidth"), PanelRightWidth);
    ini.WriteInteger(kLayout, QStringLiteral("PanelLeftIndex"), PanelLeftIndex);
    ini.WriteInteger(kLayout, QStringLiteral("PanelLeftMaxcount"), PanelLeftMaxcount);
    writeContactColumns(ini);
}

int TFormLayout::usableRightWidth() const
{
    // A collapsed or vanished record panel is stored at a usable width.
    const int right = PanelRightWidthNow();
    // A width of exactly 22 means collapsed and gives the remembered width. Otherwise 10 or less,
    // including 0 for no panel, becomes 200, and 180 stays 180.
    if (right == kPanelRightCollapsed)
        return RememberedRightWidth;
    return right <= 10 ? kPanelRightDefault : right;
}

// Reads straight from the widgets and leaves the fields unchanged. Some key names differ from
// those IniReadVars looks for, and the pane number is stored as it is, preview and chart included.
void TFormLayout::ExportVars(TCustomIniFile& ini)
{
    if (SplitIndexIsOnMainscreen())
        ini.WriteInteger(kLayout, QStringLiteral("PanelLeftWidth"), splitterWidth(m_w.panelLeft));
    ini.WriteInteger(kLayout, QStringLiteral("PanelProjectWidth"), PanelProjectWidthNow());
    ini.WriteInteger(kLayout, QStringLiteral("RightPanelWidth"), usableRightWidth());
    // The navigation bar has no splitter of its own: its pane count stands in.
    ini.WriteInteger(kLayout, QStringLiteral("IndexMaximizedcount"), m_w.navBar ? m_w.navBar->count() : 0);
    ini.WriteInteger(kLayout, QStringLiteral("Indexpage"), m_w.navBar ? m_w.navBar->currentIndex() : 0);
    writeContactColumns(ini);
}

void TFormLayout::writeContactColumns(TCustomIniFile& ini)
{
    // The keys Columnwidth0, Columnwidth1 and so on must match those in IniReadVars. Without a
    // grid or model nothing is written.
    if (QTableView* grid = contactsGrid(m_w.contacts))
        for (int c = 0; grid->model() && c < grid->model()->columnCount(); ++c)
            ini.WriteInteger(kContacts, QStringLiteral("Columnwidth%1").arg(c), grid->columnWidth(c));
}

void TFormLayout::IniRead(const QString& fileName)
{
    // A file that does not exist is no error: the window keeps its present layout and nothing is
    // logged.
    if (fileName.isEmpty() || !settingsFileExists(fileName))
        return;
    try {
        auto ini = openSettingsIni(fileName);
        // The window's placement comes first, because the splitter widths set next are shares of
        // the room the window gives.
        FormPlacementRead(m_w.window, *ini);
        IniReadVars(*ini);
    } catch (const std::exception& e) {
        LogLine(QStringLiteral("Layout niet gelezen uit %1: %2").arg(fileName, QString::fromUtf8(e.what())));
    }
}

void TFormLayout::IniWrite(const QString& fileName)
{
    if (fileName.isEmpty())
        return;
    try {
        auto ini = openSettingsIni(fileName);
        FormPlacementWrite(m_w.window, *ini);
        IniWriteVars(*ini);
        // Saving is the last step, so an exception in an earlier one skips it and ends in the log.
        saveSettingsIni(*ini);
    } catch (const std::exception& e) {
        LogLine(
            QStringLiteral("Layout niet opgeslagen in %1: %2").arg(fileName, QString::fromUtf8(e.what())));
    }
}

} // namespace tavo
