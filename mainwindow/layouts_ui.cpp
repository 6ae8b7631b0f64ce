// The main window's named layouts (menu "B&eeld" > "&Layout"), the panel and
// bar switches, the record panel's strip, and the layout record written to
// and read from the user's settings.

#include "mainwindow/formlayout_ui.h"
#include "mainwindow/formpindex_ui.h"
#include "mainwindow/storagelocations_ui.h"
#include "mainwindow/windowcommands_ui.h"

#include "database/datamoduletavo.h"
#include "database/streamquery.h"
#include "database/streams.h"
#include "foundation/formplacement_ui.h"
#include "foundation/lazypage_ui.h"
#include "platform/inifile.h"
#include "settings/globals.h"
#include "settings/programlog.h"
#include "settings/settingsfiles.h"

#include "foundation/vekcombobox_ui.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>

namespace tavo {

namespace {

constexpr const char* kScreenSwitchText = "<F11> voor schermwisseling";
// Positions in PageControlMain, used with setCurrentIndex. They must follow the order of the pages
// there, or the layouts open the wrong one.
constexpr int kPageDatabase = 0;
constexpr int kPageBrowser = 1;
constexpr int kPanelLeftMinWidth = 180;

// The parent owns the action. Without a hint the tooltip is left alone, and Qt then uses the
// caption for it.
QAction* layoutAction(QObject* parent, const char* name, const QString& caption, const QString& hint = {})
{
    auto* action = new QAction(caption, parent);
    action->setObjectName(QString::fromLatin1(name));
    if (!hint.isEmpty())
        action->setToolTip(hint);
    return action;
}

} // namespace

// Needs the panels, the bars and m_menuView to exist already. It must itself run before any layout
// command, writeLayout or the shrinking of the right panel, since those use m_layout without
// testing it.
void TFormPIndex::createLayout()
{
    TFormLayoutWidgets widgets;
    widgets.window = this;
    widgets.panelLeft = PanelLeft;
    widgets.leftSplitter = m_splitterV1;
    widgets.panelProject = PanelProject;
    widgets.contacts = ContactPanel;
    widgets.panelRight = PanelDBright;
    widgets.navBar = AdvNavBar1;
    widgets.labelMenu = LabelMenu;
    m_layout = std::make_unique<TFormLayout>(widgets);

    QMenu* layouts = m_menuView->addMenu(QStringLiteral("&Layout"));
    layouts->setObjectName(QStringLiteral("MenuLayout"));
    // Qt menus do not show the tooltips of their actions by default; without this the hint of
    // "Minimaal" would not appear.
    layouts->setToolTipsVisible(true);
    ActionDisplayLayoutStandard =
        layoutAction(this, "ActionDisplayLayoutStandard", QStringLiteral("Standaard"));
    ActionDisplayLayoutBare = layoutAction(this, "ActionDisplayLayoutBare", QStringLiteral("Minimaal"),
                                           QStringLiteral("Simpele Layout"));
    ActionDisplayLayoutFullScreen =
        layoutAction(this, "ActionDisplayLayoutFullScreen", QStringLiteral("Maximale Browser"));
    // Being checkable, the action passes its new state to the handler, so F11 goes to the browser
    // layout and back by turns.
    ActionDisplayLayoutFullScreen->setCheckable(true);
    ActionDisplayLayoutFullScreen->setShortcut(QKeySequence(Qt::Key_F11));
    ActionDisplayLayoutKnowledge =
        layoutAction(this, "ActionDisplayLayoutKnowledge", QStringLiteral("Presentatie modus"));
    ActionDisplayLayoutRecording =
        layoutAction(this, "ActionDisplayLayoutRecording", QStringLiteral("Standaard voor Opname"));
    ActionDisplayToAutomode = layoutAction(this, "ActionDisplayToAutomode", QStringLiteral("Automode"));
    ActionDisplayFullScreen = layoutAction(this, "ActionDisplayFullScreen", QStringLiteral("Full Screen"));
    layouts->addActions({ActionDisplayLayoutStandard, ActionDisplayLayoutBare, ActionDisplayLayoutFullScreen,
                         ActionDisplayLayoutKnowledge, ActionDisplayLayoutRecording, ActionDisplayToAutomode,
                         ActionDisplayFullScreen});
    // ActionOnderhoudMenuBarsExecute can hide the menu bar; actions that also belong to the window
    // itself keep their shortcuts then.
    addActions(layouts->actions()); // F11 wherever the focus is
    connect(ActionDisplayLayoutStandard, &QAction::triggered, this,
            [this] { ActionDisplayLayoutStandardExecute(); });
    connect(ActionDisplayLayoutBare, &QAction::triggered, this, [this] { ActionDisplayLayoutBareExecute(); });
    connect(ActionDisplayLayoutFullScreen, &QAction::triggered, this,
            [this](bool on) { ActionDisplayLayoutFullScreenExecute(on); });
    connect(ActionDisplayLayoutKnowledge, &QAction::triggered, this,
            [this] { ActionDisplayLayoutKnowledgeExecute(); });
    connect(ActionDisplayLayoutRecording, &QAction::triggered, this,
            [this] { ActionDisplayLayoutRecordingExecute(); });
    connect(ActionDisplayToAutomode, &QAction::triggered, this, [this] { ActionDisplayToAutomodeExecute(); });
    connect(ActionDisplayFullScreen, &QAction::triggered, this, [this] { ActionDisplayFullScreenExecute(); });

    // The switches of single panels and bars.
    ActionShowIndex = layoutAction(this, "ActionShowIndex", QStringLiteral("Indexpanel"));
    ActionShowToolbarTop = layoutAction(this, "ActionShowToolbarTop", QStringLiteral("ToolbarTop"));
    ActionOnderhoudMenuBars = layoutAction(this, "ActionOnderhoudMenuBars", QStringLiteral("Menubars"));
    // Checked at the start to match bars and panels that show. The handlers hang on `triggered`,
    // which setChecked does not emit, so code can set the checks without moving a panel.
    for (QAction* a : {ActionShowIndex, ActionShowToolbarTop}) {
        a->setCheckable(true);
        a->setChecked(true);
    }
    m_menuView->addActions({ActionShowIndex, ActionShowToolbarTop, ActionOnderhoudMenuBars});
    connect(ActionShowIndex, &QAction::triggered, this, [this](bool on) { PanelLeft->setVisible(on); });
    connect(ActionShowToolbarTop, &QAction::triggered, this,
            [this](bool on) { controlBarTop()->setVisible(on); });
    connect(ActionOnderhoudMenuBars, &QAction::triggered, this, [this] { ActionOnderhoudMenuBarsExecute(); });
}

// m_menuTools must exist by now, as the popup action of the new object is added to it. Texts from
// the object go to the status line, captions straight to the window title.
void TFormPIndex::createStorageLocations()
{
    m_storage = new TStorageLocations(this, BtnCloud, m_project, m_settings, m_recordFiles, m_panels);
    connect(m_storage, &TStorageLocations::userInfo, this,
            [this](const QString& text) { m_status.Userinfo(text); });
    connect(m_storage, &TStorageLocations::captionRequested, this, &QWidget::setWindowTitle);
    m_menuTools->addAction(m_storage->ActionCloudPopup);
}

QToolBar* TFormPIndex::controlBarTop() const
{
    return ControlBarTop;
}

// The layout commands call this last, after their changes, so that the menu matches the window. It
// asks isHidden rather than isVisible, because isVisible is also false for a panel that is merely
// inside a window not shown yet.
void TFormPIndex::syncLayoutChecks()
{
    ActionShowIndex->setChecked(!PanelLeft->isHidden());
    ActionShowToolbarTop->setChecked(!controlBarTop()->isHidden());
}

// The status bar shows where the index panel does: it carries the counters
// that belong to the panes.
void TFormPIndex::statusBarFollowsIndex()
{
    statusBar()->setVisible(!PanelLeft->isHidden());
    m_status.Userinfo(QString::fromUtf8(kScreenSwitchText));
}

// The common start of the standard layout. The status bar is set by the index panel as it is at
// this moment, so a caller that shows or hides the panel afterwards has to call
// statusBarFollowsIndex again.
void TFormPIndex::baseLayout()
{
    // m_windowCommands may still be null. The index is dealt with before the bars, so that the
    // rest of the layout works on the main window with the panel in it.
    if (m_windowCommands && m_windowCommands->IndexInOwnWindow())
        m_windowCommands->SplitIndex(false);
    AdvNavBar1->show();
    ToolBarGlobal->show();
    hideQueryToolBar();
    controlBarTop()->show();
    statusBarFollowsIndex();
}

// Works through the check item and does not touch the bar itself. While the item does not exist or
// is disabled, nothing happens.
void TFormPIndex::hideQueryToolBar()
{
    // Its check item follows the bar.
    if (ActionToolBarQuery && ActionToolBarQuery->isEnabled())
        ActionToolBarQuery->setChecked(false);
}

void TFormPIndex::ActionDisplayLayoutStandardExecute()
{
    baseLayout();
    PageControlMain->setCurrentIndex(kPageDatabase);
    PanelLeft->show();
    ToolBarGlobal->show();
    // Released before the width is set, so that 400 is the final width whatever a handler of the
    // button does to the panel.
    if (SpeedButton1->isChecked())
        SpeedButton1->setChecked(false);
    m_layout->PanelRightWidthSet(400);
    controlBarTop()->show();
    ToolBarProject->show();
    // Emits no `triggered`, so this does not call ActionDisplayLayoutFullScreenExecute, which
    // itself calls this method when switched off.
    ActionDisplayLayoutFullScreen->setChecked(false);
    // Repeated after baseLayout because the index panel may have been hidden when that ran and was
    // shown since.
    statusBarFollowsIndex();
    syncLayoutChecks();
}

// Leaves the index panel and the current page as they are; only bars change, and the status bar
// keeps to the panel's present state.
void TFormPIndex::ActionDisplayLayoutBareExecute()
{
    ComboBoxListPrnr->setFocus(Qt::OtherFocusReason);
    ToolBarGlobal->hide();
    hideQueryToolBar();
    controlBarTop()->show();
    statusBarFollowsIndex();
    syncLayoutChecks();
}

void TFormPIndex::ActionDisplayLayoutFullScreenExecute(bool on)
{
    // Keeps the menu item right when the method is called from code instead of by a click.
    ActionDisplayLayoutFullScreen->setChecked(on);
    // Switching off gives the standard layout, not the arrangement from before.
    if (!on) {
        ActionDisplayLayoutStandardExecute();
        return;
    }
    PageControlMain->setCurrentIndex(kPageBrowser);
    PanelDBright->show();
    // A width of 5 or less counts as closed: 3 becomes 300, while 250 stays as the user set it.
    if (m_layout->PanelRightWidthNow() <= 5)
        m_layout->PanelRightWidthSet(300);
    PanelLeft->setVisible(PanelLeft->isHidden());
    ToolBarGlobal->show();
    statusBarFollowsIndex();
    syncLayoutChecks();
}

void TFormPIndex::ActionDisplayLayoutKnowledgeExecute()
{
    PanelLeft->show();
    controlBarTop()->hide();
    // Hidden directly: the index panel shows here, so statusBarFollowsIndex would bring the bar
    // back.
    statusBar()->hide();
    syncLayoutChecks();
}

void TFormPIndex::ActionDisplayLayoutRecordingExecute()
{
    // A 16:9 window of 760 pixels high at the top left, for screen recordings.
    constexpr int height = 760;
    // Comes first, because a maximized or full-screen window has to return to its normal state
    // before it takes the size below.
    setWindowState(Qt::WindowNoState);
    // Adding 4, half of 9 rounded down, makes the division round to the nearest pixel: 760 * 16 =
    // 12160, plus 4 is 12164, and divided by 9 that gives 1351.
    setGeometry(0, 0, (height * 16 + 4) / 9, height);
    // The panel widths follow the resize, as a splitter shares out a new window size among its
    // panes and would alter widths set earlier.
    m_layout->PanelProjectWidthSet(236);
    m_layout->PanelLeftwidthSet(234);
    m_layout->PanelRightWidthSet(290);
    syncLayoutChecks();
}

void TFormPIndex::ActionDisplayToAutomodeExecute()
{
    PanelLeft->hide();
    controlBarTop()->show();
    statusBarFollowsIndex();
    syncLayoutChecks();
}

void TFormPIndex::ActionDisplayFullScreenExecute()
{
    // Panel and bar are each flipped from their own state, not brought to a common one: with the
    // panel shown and the bar hidden, the panel goes and the bar comes. The state of the window
    // itself is not changed.
    PanelLeft->setVisible(PanelLeft->isHidden());
    controlBarTop()->setVisible(controlBarTop()->isHidden());
    statusBarFollowsIndex();
    syncLayoutChecks();
}

void TFormPIndex::ActionOnderhoudMenuBarsExecute()
{
    // 0, 1, 2, 3, 0, ...; the first press gives 0.
    m_menuBarState = (m_menuBarState + 1) % 4;
    // Odd states have the narrow index panel, states 0 and 1 the bars. So 0 is wide with bars, 1
    // narrow with bars, 2 wide without and 3 narrow without.
    const bool odd = m_menuBarState % 2 == 1;
    // The widths are those of the index panel: it shows.
    PanelLeft->show();
    // The minimum has to change before the width, or the old minimum of 180 would hold back the
    // narrow width. The widths set are 36 and 186, both above their minimum of 35 and 180.
    PanelLeft->setMinimumWidth(odd ? 35 : kPanelLeftMinWidth);
    m_layout->PanelLeftwidthSet((odd ? 35 : 185) + 1);
    const bool bars = m_menuBarState < 2;
    menuBar()->setVisible(bars);
    // indexOf gives -1 when the page is not among the tabs. Outside expert mode the tab is left
    // alone, so that the states with bars do not reveal it.
    const int expert = PageControlMain->indexOf(m_expertPage);
    if (expert >= 0 && m_settings.Switches.ExpertMode)
        PageControlMain->setTabVisible(expert, bars);
    syncLayoutChecks();
}

void TFormPIndex::ActionDisplayPanelDBShrinkExecute(bool shrink)
{
    const int now = m_layout->PanelRightWidthNow();
    // Remembers real widths only. Shrinking from 400 stores 400; on expanding, the current width
    // is the collapsed one, which is not stored, and the panel returns to 400.
    if (now != kPanelRightCollapsed && now > 0)
        m_layout->RememberedRightWidth = now;
    // Set before the width: the minimum keeps the collapsed strip from disappearing, and 0 lifts
    // that limit again when the panel expands.
    PanelDBright->setMinimumWidth(shrink ? kPanelRightCollapsed : 0);
    m_layout->PanelRightWidthSet(shrink ? kPanelRightCollapsed : m_layout->RememberedRightWidth);
    SpeedButton1->setText(shrink ? QStringLiteral("<") : QStringLiteral(">"));
}

void TFormPIndex::writeLayout(const QString& iniFile)
{
    m_layout->IniWrite(iniFile);
}

void TFormPIndex::readPlacement(const QString& fileName)
{
    // Without a settings file the window keeps its present placement, and nothing is logged.
    if (fileName.isEmpty() || !settingsFileExists(fileName))
        return;
    // An unreadable file costs no more than the stored position: the error goes to the log and the
    // window opens all the same.
    try {
        auto ini = openSettingsIni(fileName);
        FormPlacementRead(this, *ini);
    } catch (const std::exception& e) {
        LogLine(QStringLiteral("Vensterpositie niet gelezen uit %1: %2")
                    .arg(fileName, QString::fromUtf8(e.what())));
    }
}

} // namespace tavo
