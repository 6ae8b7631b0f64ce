// The main window's user level, expert mode, menu options and status bar.

#include "mainwindow/formpindex_ui.h"
#include "mainwindow/sidebar_ui.h"
#include "mainwindow/statusline.h"
#include "mainwindow/userlevels.h"
#include "mainwindow/windowmenus_ui.h"

#include "database/counters.h"
#include "database/datamoduletavo.h"
#include "database/gridcommands_ui.h"
#include "database/gridpage_ui.h"
#include "database/streams.h"
#include "foundation/datasetroutines.h"
#include "foundation/dbgrid_ui.h"
#include "foundation/formatsettings.h"
#include "foundation/menuvisibility_ui.h"
#include "platform/dataset.h"
#include "settings/documentfiles.h"
#include "settings/globals.h"
#include "settings/programlog.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolBox>

namespace tavo {

namespace {

// The menu commands shown from "gevorderd(publiceren)" on, and from
// "poweruser collecties" on.
constexpr int kTagFromLevel4 = 4 | 8 | 16 | 32 | 64 | 128;
// The level is a single power of two, so the tag lists one bit for each level that shows the
// command. These four bits add up to 240: level 16 shares a bit with it, level 8 shares none and
// hides the command.
constexpr int kTagFromLevel16 = 16 | 32 | 64 | 128;

// The option strings of the grid in expert logging.
constexpr const char* kGridOptionLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ";

// The action gets the parent as its owner, so callers keep a plain pointer and never delete it.
// The object name is the key that a findChild lookup uses, as applyMenuOptions does for the stream
// actions.
QAction* namedAction(QObject* parent, const char* name, const QString& caption, bool checkable)
{
    auto* action = new QAction(caption, parent);
    action->setObjectName(QString::fromLatin1(name));
    action->setCheckable(checkable);
    return action;
}

} // namespace

// Runs before buildUserlevelMenus, which puts the actions made here into the menus and the
// toolbar. ActionTrashAutoTavoport only gets its tag here, so it has to be created earlier. The
// tags take effect when applyUserlevel runs.
void TFormPIndex::createUserlevelActions()
{
    ActionUserlevelUp = namedAction(this, "ActionUserlevelUp", QStringLiteral("Userlevel hoger"), false);
    ActionUserlevelDown = namedAction(this, "ActionUserlevelDown", QStringLiteral("Userlevel lager"), false);
    ActionUserlevelTest = namedAction(this, "ActionUserlevelTest", QStringLiteral("Userlevel Test"), false);
    connect(ActionUserlevelUp, &QAction::triggered, this, [this] { ActionUserlevelUpExecute(); });
    connect(ActionUserlevelDown, &QAction::triggered, this, [this] { ActionUserlevelDownExecute(); });
    connect(ActionUserlevelTest, &QAction::triggered, this, [this] { ActionUserlevelTestExecute(); });

    ActionUserShowSql = namedAction(this, "ActionUserShowSql", QStringLiteral("Toon SQL"), true);
    // The stored switch is put into the check mark without running the handler: setChecked does
    // not emit triggered, only a user's choice does.
    ActionUserShowSql->setChecked(m_settings.Switches.ShowSqlSwitch);
    connect(ActionUserShowSql, &QAction::triggered, this, [this](bool on) { ActionUserShowSqlExecute(on); });
    ActionExpertShowStopwatch =
        namedAction(this, "ActionExpertShowStopwatch", QStringLiteral("Toon stopwatch"), true);
    ActionExpertShowStopwatch->setChecked(m_settings.Switches.ShowStopwatchSwitch);
    connect(ActionExpertShowStopwatch, &QAction::triggered, this,
            [this](bool on) { ActionExpertShowStopwatchExecute(on); });
    ActionUserShowContacts =
        namedAction(this, "ActionUserShowContacts", QStringLiteral("Toon contacten"), true);
    ActionUserShowContacts->setChecked(true);
    connect(ActionUserShowContacts, &QAction::triggered, this,
            [this](bool on) { ActionUserShowContactsExecute(on); });
    // "Filterstatus": the status filter beside the stream buttons shown or hidden.
    ActionShowFilterState = namedAction(this, "ActionShowFilterState", QStringLiteral("Filterstatus"), true);
    ActionShowFilterState->setChecked(true);
    ActionShowFilterState->setToolTip(QStringLiteral("Toolbar Filterstus aan/uitzetten"));
    // Connected to toggled, not triggered, so that a setChecked from code, as in UserlevelTell,
    // moves the panel too. Setting ActionDisplayStateZ from here emits no triggered there, so the
    // two actions do not call each other in a circle and the stream is not loaded again.
    connect(ActionShowFilterState, &QAction::toggled, this, [this](bool on) {
        if (GridPage && GridPage->PanelState)
            GridPage->PanelState->setVisible(on);
        if (ActionDisplayStateZ)
            ActionDisplayStateZ->setChecked(on);
    });
    // "Statusfilter": the status filter shown or hidden, and the stream
    // shown again under the filter that now holds.
    ActionDisplayStateZ = namedAction(this, "ActionDisplayStateZ", QStringLiteral("Statusfilter"), true);
    ActionDisplayStateZ->setToolTip(QStringLiteral("Bepaalde status verbergen of tonen"));
    ActionDisplayStateZ->setChecked(ActionShowFilterState->isChecked());
    // Connected to triggered, so only a choice by the user reaches TabControl1Change; when the
    // other action merely copies its check mark to this one, the stream stays as it is.
    connect(ActionDisplayStateZ, &QAction::triggered, this, [this](bool on) {
        if (GridPage && GridPage->PanelState)
            GridPage->PanelState->setVisible(on);
        {
            // With its signals blocked the other action takes over the check mark without running
            // its toggled handler, which would set the panel and this action a second time.
            const QSignalBlocker quiet(ActionShowFilterState);
            ActionShowFilterState->setChecked(on);
        }
        if (m_streams)
            m_streams->TabControl1Change();
    });
    ActionToolBarQuery = namedAction(this, "ActionToolBarQuery", QStringLiteral("Query werkbalk"), true);
    SetMenuTag(ActionToolBarQuery, kTagFromLevel16);
    SetMenuTag(ActionShowFilterState, kTagFromLevel16);
    SetMenuTag(ActionTrashAutoTavoport, kTagFromLevel4);
}

// Needs the actions of createUserlevelActions, and ActionExpert as well. Menu and toolbar share
// the same action objects, so a tooltip, check mark or visibility set on an action shows in both.
// The expert menu is built visible; applyExpertVisibility hides it when expert mode is off.
void TFormPIndex::buildUserlevelMenus(QMenuBar* bar, QMenu* tools, QMenu* view)
{
    view->addAction(ActionShowFilterState);
    view->addAction(ActionDisplayStateZ);
    view->addAction(ActionToolBarQuery);
    tools->addSeparator();
    tools->addAction(ActionUserlevelUp);
    tools->addAction(ActionUserlevelDown);
    tools->addAction(ActionUserlevelTest);
    MenuExtraExpert = bar->addMenu(QStringLiteral("E&xtra-Expert"));
    MenuExtraExpert->setObjectName(QStringLiteral("MenuExtraExpert"));
    MenuExtraExpert->addAction(ActionUserShowSql);
    MenuExtraExpert->addAction(ActionExpertShowStopwatch);
    MenuExtraExpert->addAction(ActionUserShowContacts);

    ToolBarGlobal = new QToolBar(QStringLiteral("Algemeen"), this);
    ToolBarGlobal->setObjectName(QStringLiteral("ToolBarGlobal"));
    ToolBarGlobal->addAction(ActionUserlevelDown);
    ToolBarGlobal->addAction(ActionUserlevelUp);
    ToolBarGlobal->addAction(ActionExpert);
    addToolBar(Qt::TopToolBarArea, ToolBarGlobal);
}

// Fills StatusPanels in the order of the panel constants, which StatusBar1Click relies on when it
// turns a position into a panel. Has to run before StatusbarFill, which uses the labels without
// testing them.
void TFormPIndex::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    StatusLine = new QLabel(this);
    StatusLine->setObjectName(QStringLiteral("StatusLine"));
    StatusPanels[kPanelStatusLine] = StatusLine;
    // Adding the label makes the status bar its parent, and eventFilter recognises the panels by
    // that parent. The stretch of 1 gives this panel the free width, as the counters have none.
    bar->addWidget(StatusLine, 1);
    // The counters show once they were counted (StatusbarFill), never a
    // 0 that nobody counted.
    for (int panel = kPanelVragen; panel < kStatusPanelCount; ++panel) {
        auto* label = new QLabel(this);
        // An explicit hide holds when the window itself is shown later; the label appears only
        // after its own show() in StatusbarFill.
        label->hide();
        label->setObjectName(QStringLiteral("StatusPanel%1").arg(panel));
        label->setMinimumWidth(52);
        StatusPanels[panel] = label;
        bar->addWidget(label);
    }
    for (QLabel* label : StatusPanels)
        label->installEventFilter(this);
    bar->installEventFilter(this);
}

// Turns presses on the status bar or its labels into StatusBar1Click calls, and a double click on
// ControlBarTop into a new layout. Qt sends a plain press before the double click event, so by the
// time StatusBar1Click runs with true it has already run with false.
bool TFormPIndex::eventFilter(QObject* watched, QEvent* event)
{
    const bool press = event->type() == QEvent::MouseButtonPress;
    const bool dbl = event->type() == QEvent::MouseButtonDblClick;
    if ((press || dbl) &&
        (watched == statusBar() ||
         (watched->isWidgetType() && static_cast<QWidget*>(watched)->parentWidget() == statusBar()))) {
        // The condition above lets through only widgets and only the two mouse event types, which
        // is what both casts here depend on.
        auto* widget = static_cast<QWidget*>(watched);
        // The position is relative to the widget that was hit, while StatusBar1Click expects bar
        // coordinates: a press 10 pixels into a label that starts at 300 becomes 310.
        const QPoint at = widget->mapTo(statusBar(), static_cast<QMouseEvent*>(event)->position().toPoint());
        StatusBar1Click(at.x(), dbl);
    }
    if (dbl && watched->objectName() == QLatin1String("ControlBarTop"))
        ControlBarTopDblClick();
    // The event is not consumed: after the extra work it goes the normal way through the base
    // class.
    return QMainWindow::eventFilter(watched, event);
}

void TFormPIndex::ControlBarTopDblClick()
{
    // A double click on the project bar lays the stream buttons out again,
    // for when a changed caption left them cut off.
    if (ToolBarProject) {
        ToolBarProject->updateGeometry();
        // Invalidating drops the sizes the layout has cached; without that the old button widths
        // could be used again.
        if (QLayout* layout = ToolBarProject->layout())
            layout->invalidate();
    }
    Status().Userinfo(QStringLiteral("Doubleclicked ControlBarTop"));
}

// ---- user level ----

void TFormPIndex::ActionUserlevelUpExecute()
{
    // With Ctrl held the click switches expert mode as well as raising the level. The check mark
    // is turned first because Setexpert reads the new mode from it.
    if (QApplication::keyboardModifiers() & Qt::ControlModifier) {
        ActionExpert->setChecked(!ActionExpert->isChecked());
        Setexpert();
    }
    const auto userEdit = m_settings.ThisUser.Edit();
    TTavoUser& user = *userEdit;
    // The new level is stored before applyUserlevel and UserlevelTell run, since both read it back
    // from the settings. 4 becomes 8, and 128 stays 128, where the menus are simply applied again.
    user.Userlevel = UserlevelRaised(user.Userlevel);
    applyUserlevel();
    UserlevelTell();
}

void TFormPIndex::ActionUserlevelDownExecute()
{
    const auto userEdit = m_settings.ThisUser.Edit();
    TTavoUser& user = *userEdit;
    // 1 becomes 0, and 0 stays 0. At level 0 only commands with tag 0 remain visible, because 0
    // shares a bit with no tag.
    user.Userlevel = UserlevelLowered(user.Userlevel);
    applyUserlevel();
    UserlevelTell();
}

void TFormPIndex::applyUserlevel()
{
    SetMenuVisibilityByTag(this, 0, m_settings.ThisUser.Get().Userlevel);
    // The tags show what the level allows; the expert commands and the
    // user's menu options hide what they hide on top of that.
    applyExpertVisibility();
    // Comes after the tags, because for stream actions past the end of the options it takes their
    // current visibility as it finds it.
    applyMenuOptions();
}

// Reports the level and sets what hangs on it apart from the tags; callers run applyUserlevel
// first. The global toolbar is hidden at 4 and shown at 8. Needs the toolbar of
// buildUserlevelMenus, which is used without a test.
void TFormPIndex::UserlevelTell()
{
    const int level = m_settings.ThisUser.Get().Userlevel;
    m_status.Userinfo(UserlevelStatusText(level));
    ActionUserlevelUp->setToolTip(UserlevelHint(level));
    ActionUserlevelDown->setToolTip(UserlevelHint(level));
    ToolBarGlobal->setVisible(UserlevelShowsGlobalToolbar(level));
    if (UserlevelShowsQueryToolbar(level)) {
        // When this changes the check mark, the toggled handler also shows the status panel and
        // checks ActionDisplayStateZ. There is no opposite branch: going from 16 to 8 leaves the
        // check mark alone, while the tag hides the action itself.
        ActionShowFilterState->setChecked(true);
        ActionToolBarQuery->setVisible(true);
    }
}

// ---- expert mode ----

void TFormPIndex::Setexpert()
{
    TProgramSettings& g = m_settings;
    // The check mark of ActionExpert is the source and the switch follows it, so code that changes
    // the mode sets the action first. The switch must be set before applyExpertVisibility, which
    // reads only the switch.
    g.Switches.ExpertMode = ActionExpert->isChecked();
    applyExpertVisibility();
    if (g.Switches.ExpertMode) {
        LogLine(QStringLiteral("Shortdateformat =") + FormatSettings().shortDateFormat);
        LogLine(QStringLiteral("Str_EditMultOptions_DBGrid:") + QString::fromLatin1(kGridOptionLetters));
        LogLine(QStringLiteral("Str_EditableOptions_DBGrid:") + QString::fromLatin1(kGridOptionLetters));
    }
    m_status.Userinfo(g.Switches.ExpertMode ? QStringLiteral("Expertmodus ingeschakeld")
                                            : QStringLiteral("Expertmodus uitgeschakeld"));
}

// Changes no setting and may be repeated at will, so both Setexpert and applyUserlevel call it.
void TFormPIndex::applyExpertVisibility()
{
    const bool expert = m_settings.Switches.ExpertMode;
    if (MenuExtraExpert)
        MenuExtraExpert->menuAction()->setVisible(expert);
    if (m_menus)
        m_menus->SetExpert(expert);
    for (int i = 0; i < PageControlMain->count(); ++i) {
        // The expert tabs are found by their caption, so a tab that gets another caption no longer
        // follows expert mode.
        const QString caption = PageControlMain->tabText(i);
        if (caption == QLatin1String("Expert") || caption == QLatin1String("Grafiek"))
            PageControlMain->setTabVisible(i, expert);
    }
}

void TFormPIndex::ActionUserShowSqlExecute(bool on)
{
    m_settings.Switches.ShowSqlSwitch = on;
    // For calls that do not come from the action itself; after a click it changes nothing, and
    // setChecked does not emit triggered, so the handler is not entered again.
    ActionUserShowSql->setChecked(on);
    m_status.Userinfo(on ? QStringLiteral("ShowSql=on") : QStringLiteral("ShowSql=off"));
}

void TFormPIndex::ActionExpertShowStopwatchExecute(bool on)
{
    m_settings.Switches.ShowStopwatchSwitch = on;
    ActionExpertShowStopwatch->setChecked(on);
    m_status.Userinfo(on ? QStringLiteral("Stopwatch=on") : QStringLiteral("Stopwatch=off"));
}

void TFormPIndex::ActionUserShowContactsExecute(bool on)
{
    m_settings.Switches.ShowContactsSwitch = on;
    ActionUserShowContacts->setChecked(on);
    m_status.Userinfo(on ? QStringLiteral("ShowContacts=on") : QStringLiteral("ShowContacts=off"));
    // The contacts grid's dataset.
    if (m_datamodule) {
        // An open query is not opened a second time. Without a data module the switch and the
        // check mark still change, but no query is touched.
        if (on && !m_datamodule->QueryLeft.Active())
            m_datamodule->QueryLeft.Open();
        else if (!on)
            m_datamodule->QueryLeft.Close();
    }
}

// ---- menu options ----

void TFormPIndex::ShowUserMenu()
{
    const QString options = m_settings.ThisUser.Get().MenuOptions;
    Memo1->appendPlainText(QStringLiteral("ThisUser.MenuOptions=") + options);
    applyMenuOptions();
    m_status.Userinfo(QStringLiteral("UserMenuOptions=") + options);
}

void TFormPIndex::applyMenuOptions()
{
    // The length of the options decides which items are touched, the letters decide their state.
    // "AxC" gives on, off, on; "CA" gives only two states, A on and B off, and leaves item C alone
    // although its letter occurs.
    const QVector<bool> states = MenuOptionStates(m_settings.ThisUser.Get().MenuOptions);
    // The stream actions (the options' first letters): shown as their
    // letter and the user level say; the side bar's category holds the
    // projects, then every stream action shown, also those past the
    // options' length.
    QList<QAction*> buttons;
    if (ActionProjecten)
        buttons << ActionProjecten;
    // Counts from 0, so p = 0 is letter A; the first empty name ends the stream actions.
    for (int p = 0; !MenuOptionAction(p).isEmpty(); ++p) {
        auto* action = findChild<QAction*>(MenuOptionAction(p));
        if (!action)
            continue;
        // Letter and level must both agree: with tag 240 at level 8 an action stays hidden even
        // when its letter is on. Past the end of the options the visibility set by the tags is
        // kept.
        if (p < states.size())
            action->setVisible(states.at(p) &&
                               MenuTagVisible(MenuTag(action), m_settings.ThisUser.Get().Userlevel));
        if (action->isVisible())
            buttons << action;
    }
    // The navigator's panes (the letters after them).
    for (int p = 0; p < states.size(); ++p) {
        // Positions of stream actions were handled above. Options of 15 letters or fewer end
        // before P, so they leave the panes as they are.
        if (!MenuOptionAction(p).isEmpty())
            continue;
        const bool on = states.at(p);
        const QString pane = MenuOptionPane(p);
        for (int i = 0; i < AdvNavBar1->count(); ++i) {
            QWidget* page = AdvNavBar1->widget(i);
            if (page->objectName() != pane)
                continue;
            // A pane listed in m_panesNotBuilt stays disabled even when its letter is on.
            AdvNavBar1->setItemEnabled(i, on && !m_panesNotBuilt.contains(pane));
            if (MenuOptionPaneVisibility(p))
                page->setVisible(on);
        }
    }
    if (SplitView1)
        SplitView1->SetButtons(buttons);
}

// ---- tools of the expert page ----

QWidget* TFormPIndex::buildExpertTools(QWidget* page)
{
    auto* bar = PanelExpertTools = new QWidget(page);
    bar->setObjectName(QStringLiteral("PanelExpertTools"));
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    const struct
    {
        const char* name;
        const char* caption;
        void (TFormPIndex::*run)();
    } buttons[] = {
        {"BtnClearLog", "ClearLog", &TFormPIndex::ClearLogClick},
        {"BtnClrMemo1", "ClrMemo1", &TFormPIndex::ClrMemo1Click},
        {"BtnMemoSql", "MemoSql", &TFormPIndex::MemoSqlClick},
        {"BtnGuidNew", "Make a new Guid", &TFormPIndex::ActionGuidNewExecute},
        {"BtnExportXml", "ExportXml", &TFormPIndex::ExportXmlClick},
        {"BtnTestFieldnames", "TestFieldnames", &TFormPIndex::TestFieldnamesClick},
        {"ActionExpertTellSql", "Tell Sql and Filter", &TFormPIndex::ActionExpertTellSqlExecute},
    };
    for (const auto& b : buttons) {
        auto* button = new QPushButton(QString::fromUtf8(b.caption), bar);
        button->setObjectName(QString::fromLatin1(b.name));
        // The table is a local of this method and is gone by the time a button is clicked, so the
        // lambda keeps its own copy of the method pointer.
        const auto run = b.run;
        connect(button, &QPushButton::clicked, this, [this, run] { (this->*run)(); });
        layout->addWidget(button);
    }
    layout->addStretch(1);
    return bar;
}

void TFormPIndex::ClearLogClick()
{
    MemoLog->clear();
}

void TFormPIndex::ClrMemo1Click()
{
    Memo1->clear();
}

void TFormPIndex::MemoSqlClick()
{
    if (!m_datamodule)
        return;
    const Dataset& ds = m_datamodule->QueryTavo;
    Memo1->appendPlainText(ds.SQL());
    Memo1->appendPlainText(QString::number(ds.RecordCount()) + QStringLiteral(" Records"));
}

void TFormPIndex::ActionGuidNewExecute()
{
    Memo1->appendPlainText(CreateGuidStrBare());
}

// ---- status line and counters ----

void TFormPIndex::FilterInfo(const Dataset& dataset)
{
    // The filter state is taken from QueryTavo, whichever dataset was passed in. An empty text
    // leaves the status line as it was.
    const bool streamFiltered = m_datamodule && m_datamodule->QueryTavo.Filtered();
    const QString text =
        FilterInfoText(dataset, m_settings.Switches.ExpertMode, streamFiltered, m_panels.TextSearchText());
    if (!text.isEmpty())
        m_status.Userinfo(text);
}

// Counts only when this window is active, the database is connected and the grid is visible;
// otherwise it puts up the hint and leaves the old counters standing. A click on the status line
// calls it directly, outside the timer.
void TFormPIndex::TimerMijnTimerDo()
{
    if (QApplication::activeWindow() != this) {
        m_status.Userinfo(QString::fromUtf8(kActivateForCounters));
        return;
    }
    const bool gridVisible = GridPage && GridPage->DBGrid1 && GridPage->DBGrid1->isVisible();
    if (!m_datamodule || !m_datamodule->MyConnection1.Connected() || !gridVisible) {
        m_status.Userinfo(QString::fromUtf8(kActivateForCounters));
        return;
    }
    ResetCounterAndStopwatch();
    int vragen = 0;
    int acties = 0;
    int ingekomen = 0;
    int uitgegaan = 0;
    Mijn(m_datamodule->MyConnection1.Database(), m_settings.ThisUser.Get().MyInitials, vragen, acties,
         ingekomen, uitgegaan);
    // A negative count of acties stops the timer, but the values still go on to StatusbarFill.
    if (acties < 0)
        TimerMijn.stop();
    // Mind the order: here uitgegaan comes before ingekomen, in the call to Mijn it is the other
    // way round. All are int, so the compiler does not notice a swap.
    StatusbarFill(vragen, acties, uitgegaan, ingekomen);
}

void TFormPIndex::TimerMijnTimer()
{
    TimerMijnTimerDo();
    // Stops after one pass, also when that pass ended early with the hint.
    TimerMijn.stop();
}

void TFormPIndex::StatusbarFill(int vragen, int acties, int uitgegaan, int ingekomen)
{
    const TCounterTexts texts = CounterTexts(vragen, acties, uitgegaan, ingekomen);
    StatusPanels[kPanelVragen]->setText(texts.Van);
    StatusPanels[kPanelActies]->setText(texts.Voor);
    StatusPanels[kPanelIngekomen]->setText(texts.In);
    StatusPanels[kPanelUitgegaan]->setText(texts.Uit);
    // Each label shown on its own would lay out (and measure) the whole bar
    // again; the bar is laid out once, when all four are shown.
    QLayout* barLayout = statusBar()->layout();
    const bool laidOut = barLayout && barLayout->isEnabled();
    // Only a layout that was enabled is switched off and later on again; one that was already off
    // stays off.
    if (laidOut)
        barLayout->setEnabled(false);
    for (int panel = kPanelVragen; panel < kStatusPanelCount; ++panel)
        StatusPanels[panel]->show();
    if (laidOut) {
        barLayout->setEnabled(true);
        // Enabling the layout does not arrange anything yet; activate does it at once for all
        // labels together.
        barLayout->activate();
    }
}

QString TFormPIndex::StatusPanelText(int panel) const
{
    // The range is tested first, because the last test already indexes the array. A counter that
    // was never filled gives an empty text as well.
    if (panel < 0 || panel >= kStatusPanelCount || !StatusPanels[panel])
        return {};
    return StatusPanels[panel]->text();
}

// Takes x in bar coordinates, finds the panel under it, runs that panel's command and returns the
// panel found.
int TFormPIndex::StatusBar1Click(int x, bool doubleClick)
{
    // Set before the switch, so it already holds when a list is opened: true for a single click,
    // false for a double click. It also changes when the click hits no panel.
    SetOnlyThisPrnr(!doubleClick);
    QList<int> widths;
    int left = -1;
    for (QLabel* label : StatusPanels) {
        // Only the first label sets the offset: if it starts at 6, a click at 100 is looked up as
        // 94. The widths are gathered in panel order, so the index found is the panel constant.
        if (left < 0)
            left = label->geometry().left();
        widths << label->width();
    }
    // Panels are measured from the bar's first panel.
    const int panel = StatusPanelAt(widths, x - std::max(left, 0));
    switch (panel) {
    case kPanelStatusLine:
        TimerMijnTimerDo();
        ToolBarProject->setMinimumHeight(40);
        if (m_settings.Switches.ExpertMode && m_datamodule)
            ShowTimedMessage(QStringLiteral("Filter: \r\n") + DatasetFilterInfo(m_datamodule->QueryTavo));
        break;
    // Each counter opens the list it counts: "Van" the actions the user
    // asked of others, "Voor" those asked of the user.
    case kPanelVragen:
        if (m_gridCommands)
            m_gridCommands->ActionMyTasksExecute();
        break;
    case kPanelActies:
        if (m_gridCommands)
            m_gridCommands->ActionMyTodoExecute();
        break;
    case kPanelIngekomen:
        if (m_gridCommands)
            m_gridCommands->ActionMyDocsInExecute();
        break;
    case kPanelUitgegaan:
        if (m_gridCommands)
            m_gridCommands->ActionMyDocsOutExecute();
        break;
    default:
        break;
    }
    return panel;
}

void TFormPIndex::TimerPulsTimer()
{
    if (!Label2)
        return;
    // The caption itself is the state: the next one is derived from the text now shown, so no
    // separate counter is kept. The colour follows the new caption, red for "X" and white for the
    // others.
    const QString next = NextPulsCaption(Label2->text());
    Label2->setText(next);
    QPalette palette = Label2->palette();
    palette.setColor(QPalette::WindowText, next == QLatin1String("X") ? Qt::red : Qt::white);
    Label2->setPalette(palette);
}

} // namespace tavo
