/*
 * Runs the main window for booking hours: a planner of day columns, fields for what to book on, an
 * employee box with a calendar, and a grid with the raw rows. Planner and grid show the same
 * dataset, m_dm.QueryUrenOpgv, and m_input carries one row of it to and from the edit fields. A
 * change is written into that dataset and posted, with beforePost registered as its check, after
 * which QueryUrenOpgvUpdate reopens the period and rebuilds items, headers and totals.
 * EmployeeSelect sets the management and read-only flags that the other methods consult. The
 * constructor builds widgets and callbacks; Start then fills the lists and chooses the week and
 * employee.
 */
#include "hoursregistration/formureninput_ui.h"
#include "hoursregistration/hourslib_ui.h"

#include "database/callbacks.h"
#include "database/sleepwatcher.h"
#include "foundation/recordeditor_ui.h"

#include "foundation/dbgrid_ui.h"
#include "hoursregistration/formdataselect_ui.h"
#include "hoursregistration/formkcodes_ui.h"
#include "hoursregistration/formquery1_ui.h"
#include "hoursregistration/formreport_ui.h"
#include "hoursregistration/formurenitem_ui.h"
#include "hoursregistration/hourslib.h"
#include "hoursregistration/numberedit_ui.h"
#include "hoursregistration/weekplanner_ui.h"
#include "legacylib/vekcombobox_ui.h"
#include "settings/imagemodule_ui.h"

#include "communication/formsize_ui.h"
#include "foundation/formatsettings.h"
#include "foundation/formplacement_ui.h"
#include "foundation/guid.h"
#include "foundation/lists.h"
#include "foundation/menuvisibility_ui.h"
#include "foundation/shell.h"
#include "foundation/strings.h"
#include "platform/datasetmodel.h"
#include "platform/hooks.h"
#include "platform/userinteraction.h"
#include "settings/aboutbox_ui.h"
#include "settings/appinfo_ui.h"
#include "settings/globals.h"
#include "settings/settingsfiles.h"
#include "settings/webtemplates.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QSqlQuery>
#include <QStatusBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextBlock>
#include <QTime>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace tavo {

namespace {
// Shared by the checks on the hours field, on the update button and in beforePost. It is converted
// with fromLatin1 where it is shown, so the text has to stay within Latin-1.
const char kNegativeHours[] = "Negatieve uren kunnen niet worden opgeslagen";
// The upper limit in typedHoursEnd. cellMoment and UpdateHeaders count with a literal 96 and
// rowsToItems with cells of 15 minutes, so a different cell size has to be changed in all of them
// together.
constexpr int kCellsPerDay = TWeekPlanner::kCellsPerDay;

// The budgets window's grids whose layout the user's file keeps, by section.
struct KcodesGrid
{
    // Serves both as the section name in the settings file and as the key in m_gridLayouts.
    // Renaming one makes the layout stored under the old name unreachable.
    const char* section;
    // A pointer to the getter instead of to a grid, because the table is constant while the
    // budgets window is created later. KcodesGridLayoutsKeep allows for a getter that returns
    // null.
    TDBGrid* (TFormKcodes::*grid)() const;
};
constexpr KcodesGrid kKcodesGrids[] = {{"FormKcodes.DBGridProjAll", &TFormKcodes::GridProjAll},
                                       {"FormKcodes.DBGridProjBudg", &TFormKcodes::GridProjBudg},
                                       {"FormKcodes.DBGridBudgP", &TFormKcodes::GridBudgP}};

// Accepts a point as well as a comma as decimal sign by turning the point into a comma before
// parsing: "7.5" is read as "7,5". A point is therefore not a thousands separator here.
double numberOf(const QString& text)
{
    QString t = text.trimmed();
    t.replace(u'.', u',');
    return StrToFloatZero(t);
}
// An amount of zero is shown as an empty field. For the hours this fits typedHoursEnd, which
// treats an empty text and zero alike.
QString blankWhenZero(double value)
{
    return value == 0 ? QString() : FloatToStr(value);
}

// A column with a pick list is edited in a drop-down of its items; the code
// (the item's first word) goes into the field.
class HoursPickListDelegate : public QStyledItemDelegate
{
public:
    // The function is asked again whenever an editor opens, so a list that DBGridUrenopgvColEnter
    // stored a moment earlier is the one offered.
    HoursPickListDelegate(std::function<QStringList(int)> pickList, QObject* parent)
        : QStyledItemDelegate(parent), m_pickList(std::move(pickList))
    {
    }
    // An empty list means the column has no pick list and gets the standard editor. The other two
    // overrides recognise their own editor by its being a combo box and leave the rest to the base
    // class.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        const QStringList items = m_pickList(index.column());
        if (items.isEmpty())
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto* box = new QComboBox(parent);
        box->setObjectName(QStringLiteral("PickList"));
        // Editable, so that a code outside the list can still be typed, and so that setEditorData
        // can show a stored code that is not among the items.
        box->setEditable(true);
        box->addItems(items);
        return box;
    }
    // The field holds the bare code while the items are whole lines, so the match is made on the
    // first word: "100" selects an item "100 Drawing". A code that matches nothing is put in the
    // edit part, so opening the editor does not lose it.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            const QString code = index.data(Qt::EditRole).toString();
            const int at = IndexOfFirstWord(code, itemsOf(box));
            if (at >= 0)
                box->setCurrentIndex(at);
            else
                box->setEditText(code);
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }
    // The reverse of setEditorData: from the chosen line "100 Drawing" the field receives "100".
    // Typed text is cut at its first word in the same way.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            model->setData(index, FirstWord(box->currentText()), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    // Collects the item texts in their own order, so the position that IndexOfFirstWord returns is
    // also a valid index in the combo box.
    static QStringList itemsOf(const QComboBox* box)
    {
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        return items;
    }
    // Maps a column number to its items. The function given by buildLayout captures the window,
    // which owns the grid that in turn is the parent of this delegate.
    std::function<QStringList(int)> m_pickList;
};
} // namespace

// Has to block until the window is closed: ActionShowkostencodesExecute reads the grid layouts and
// refreshes the lists directly after this call.
void UrenInputDialogs::ShowKcodes(TFormKcodes& kcodes)
{
    kcodes.exec();
}

// Blocks as well, because ActionShowUrenExecute closes Query1 and reloads the employee's week as
// soon as it returns.
void UrenInputDialogs::ShowDataselect(TFormDataselect& dataselect)
{
    dataselect.exec();
}

// The data module must outlive the window: m_input keeps a pointer to its QueryUrenOpgv, and the
// destructor still stores through it.
TFormUrenInput::TFormUrenInput(TDataModuleUrenDAC& module, TRunSwitches& switches,
                               const TDatabaseRun& database, const QString& userInitials, QWidget* parent)
    : QMainWindow(parent), m_dm(module), m_switches(switches), m_database(database),
      m_userInitials(userInitials), m_input(&module.QueryUrenOpgv)
{
    TraceLine(QStringLiteral("constructor init"));
    setObjectName(QStringLiteral("FormUrenInput"));
    setWindowTitle(QStringLiteral("TAVOuren"));
    // Its file is named at the start, when the user's file is there.
    FormSizeMain = new TFormSize(this);
    FormSizeMain->setObjectName(QStringLiteral("FormSizeMain"));
    FormSizeMain->SaveName.clear();
    // The widgets come before the callbacks, because the handlers use m_model, the edit fields and
    // the planner without testing whether they exist.
    buildLayout();
    AssignCallBacks();
    // The watcher has the window as its parent and so goes with it, which keeps the captured
    // pointer valid for as long as power events can arrive.
    new TSleepWatcher([this](int event) { WMPowerBroadcast(event); }, this);
    TraceLine(QStringLiteral("constructor exit"));
}

// Hooks the window into the dataset events of the data module. The handlers capture this window,
// so they have to be taken away again before it is gone; the destructor does that with ClearSlots.
void TFormUrenInput::AssignCallBacks()
{
    m_dm.FQueryUrenOpgvBeforePostCallback = [this](Dataset& ds) { beforePost(ds); };
    m_dm.FQueryUrenOpgvAfterScrollCallback = [this](Dataset&) { currentEntryToEdits(); };
    m_dm.FQueryUrenOpgvBeforeInsertCallBack = [this](Dataset& ds) {
        const TUrenDefaults& d = UrenDefaults();
        loginfo(
            QStringLiteral("Prnr:%1 Kcode:%2 Omschr:%3").arg(d.DefaultPrnr, d.DefaultKcode, d.DefaultOmschr));
        // Keeps the end of the row that is current before the insert moves away from it. With an
        // empty dataset there is no such row and prevEindDt becomes a default TDateTime.
        const Field* end = ds.IsEmpty() ? nullptr : ds.FindField(QStringLiteral("einddt"));
        prevEindDt = end ? TDateTime::fromQDateTime(end->AsDateTime()) : TDateTime();
        TraceLine(QStringLiteral("QueryUrenOpgvBeforeInsert PrevEindDt:") +
                  FormatDateTime(FormatSettings().shortDateFormat + u' ' + FormatSettings().longTimeFormat,
                                 prevEindDt));
    };
    m_dm.FQueryUrenOpgvAfterInsertCallBack = [this](Dataset&) {
        // the entry's values are written into the new row by its own DBWrite
        TraceLine(QStringLiteral("QueryUrenOpgvAfterInsert Start:") + m_input.tavoID);
        TraceLine(QStringLiteral("QueryUrenOpgvAfterInsert Finished:") + m_input.tavoID);
    };
    m_dm.FQueryUrenOpgvAfterOpenCallback = [this](Dataset& ds) {
        loginfo(QStringLiteral("DataSet Fields: %1 Grid Columns: %2")
                    .arg(ds.FieldCount())
                    .arg(m_model->columnCount()));
    };
    m_dm.FQueryUrenOpgvBeforeScrollCallBack = nullptr;
    // a deleted row leaves the planner at once
    m_dm.FQueryUrenOpgvAfterDeleteCallBack = [this](Dataset&) { rowsToItems(); };
}

// Before sleep the pending change is stored and the query closed, in that order, since closing
// first would leave nothing to store. On waking, Databaseopen builds the connection and the week
// up again.
void TFormUrenInput::WMPowerBroadcast(int AEvent)
{
    if (AEvent == PBT_APMSUSPEND || AEvent == PBT_APMSTANDBY) {
        if (m_dm.QueryUrenOpgv.Active())
            m_dm.QueryUrenOpgv.CheckBrowseMode();
        m_dm.QueryUrenOpgv.Close();
        m_panels[0]->setText(QStringLiteral("Reconnecting database ..."));
    } else if (AEvent == PBT_APMRESUMESUSPEND) {
        loginfo(QStringLiteral("reconnecting..."));
        m_lastReopen.invalidate(); // waking up always reopens
        Databaseopen();
        // Databaseopen returns no result, so the query being open again is taken as the sign that
        // the reconnect worked. Otherwise its own text stays in the panel.
        if (m_dm.QueryUrenOpgv.Active())
            m_panels[0]->setText(QStringLiteral("Database reconnected to ") + m_dm.Params.host);
    }
}

// The slots are cleared first, so that a store started by CheckBrowseMode does not call back into
// widgets of a window that is being destroyed.
TFormUrenInput::~TFormUrenInput()
{
    m_dm.ClearSlots(); // the window's handlers go with it
    m_dm.QueryUrenOpgv.CheckBrowseMode();
}

// Creates the widgets, menus and connections without running a query. Actions that depend on the
// role start disabled or hidden, and EmployeeSelect opens them later. Lambdas read members such as
// m_calendar and m_report when they are triggered, so those may still be unset while the menu is
// being built.
void TFormUrenInput::buildLayout()
{
    // menus
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Bestand"));
    QAction* quit = file->addAction(QStringLiteral("Afsluiten"));
    connect(quit, &QAction::triggered, this, &QWidget::close);
    QMenu* sums = menuBar()->addMenu(QStringLiteral("Be&rekenen"));
    QAction* total = sums->addAction(QStringLiteral("&Weektotaal"));
    total->setObjectName(QStringLiteral("ActionSumWeek"));
    QAction* sumRows = sums->addAction(QStringLiteral("&Som UrenOpgave"));
    sumRows->setObjectName(QStringLiteral("ActionSumUrenOpgv"));
    connect(total, &QAction::triggered, this, &TFormUrenInput::SumHoursToStatusBar);
    connect(sumRows, &QAction::triggered, this, &TFormUrenInput::UrenOpgvSum);
    QMenu* view = menuBar()->addMenu(QStringLiteral("B&eeld"));
    QAction* one = view->addAction(QStringLiteral("&Een week"));
    one->setObjectName(QStringLiteral("ActionWeken1"));
    QAction* two = view->addAction(QStringLiteral("&Twee weken"));
    two->setObjectName(QStringLiteral("ActionWeken2"));
    // The argument counts day columns, not weeks: 7 for one week, 14 for two.
    connect(one, &QAction::triggered, this, [this] { SetPositions(7); });
    connect(two, &QAction::triggered, this, [this] { SetPositions(14); });
    view->addSeparator();
    m_overviewAction = view->addAction(QStringLiteral("&Management overzicht"));
    m_overviewAction->setObjectName(QStringLiteral("ActionShowUren"));
    // Stays off until EmployeeSelect has established the management role; the action's method
    // tests the role once more.
    m_overviewAction->setEnabled(false);
    m_overviewAction->setToolTip(QStringLiteral("Alle uren, projecten, budgetten en medewerkers (directie)"));
    connect(m_overviewAction, &QAction::triggered, this, &TFormUrenInput::ActionShowUrenExecute);
    m_budgetsAction = view->addAction(QStringLiteral("&Budgetten"));
    m_budgetsAction->setObjectName(QStringLiteral("ActionShowkostencodes"));
    m_budgetsAction->setEnabled(false);
    m_budgetsAction->setToolTip(QStringLiteral("Budgetten toewijzen (directie)"));
    connect(m_budgetsAction, &QAction::triggered, this, &TFormUrenInput::ActionShowkostencodesExecute);
    QAction* active = view->addAction(QStringLiteral("&actieve Projecten"));
    active->setObjectName(QStringLiteral("ActionProjectsActiveOnly"));
    // Index 1 of the project chooser stands for the active projects. It is also what Start falls
    // back on when the stored index is out of range.
    connect(active, &QAction::triggered, this, [this] { Combobox1SetIndex(1); });
    view->addSeparator();
    QAction* refresh = view->addAction(QStringLiteral("Verversen"));
    refresh->setObjectName(QStringLiteral("ActionUpdateHeadersZT"));
    refresh->setShortcut(Qt::Key_F5);
    // Goes through ShowWeekOf and not just the query, so the planner also returns to the week of
    // the date selected in the calendar.
    connect(refresh, &QAction::triggered, this, [this] { ShowWeekOf(m_calendar->selectedDate()); });
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    QAction* online = help->addAction(QStringLiteral("&Help Online"));
    online->setObjectName(QStringLiteral("ActionHelpOnline"));
    connect(online, &QAction::triggered, this, &TFormUrenInput::ActionHelpOnlineExecute);
    QAction* feedback = help->addAction(QStringLiteral("&Mail Feedback"));
    feedback->setObjectName(QStringLiteral("ActionSendFeedback"));
    connect(feedback, &QAction::triggered, this, &TFormUrenInput::ActionSendFeedbackExecute);
    QMenu* levels = help->addMenu(QStringLiteral("U&serlevel"));
    m_levelDown = levels->addAction(QStringLiteral("&Userlevel Lager"));
    m_levelDown->setObjectName(QStringLiteral("ActionUserlevelDown"));
    connect(m_levelDown, &QAction::triggered, this, [this] { SetUserlevel(UserlevelLower(Userlevel)); });
    m_levelUp = levels->addAction(QStringLiteral("U&serlevel Hoger"));
    m_levelUp->setObjectName(QStringLiteral("ActionUserlevelUp"));
    connect(m_levelUp, &QAction::triggered, this, [this] { SetUserlevel(UserlevelHigher(Userlevel)); });
    QAction* update = help->addAction(QStringLiteral("&Update"));
    update->setObjectName(QStringLiteral("ActionAppinfo"));
    connect(update, &QAction::triggered, this, [this] {
        TFormAppInfo* form = FormAppInfoOf(this);
        form->setWindowTitle(QCoreApplication::applicationFilePath() + u'-' + m_dm.DacStatusText);
        // "Zijn er updates" at once
        form->BitBtnHasUpdateClick();
        form->exec();
    });
    QAction* about = help->addAction(QStringLiteral("A&bout TAVOureninput"));
    about->setObjectName(QStringLiteral("ActionAbout"));
    connect(about, &QAction::triggered, this, &TFormUrenInput::ActionAboutExecute);

    QAction* expert = new QAction(QStringLiteral("Expert"), this);
    expert->setObjectName(QStringLiteral("ActionExpert"));
    expert->setCheckable(true);
    expert->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+E")));
    // The action is in no menu. Adding it to the window itself is what makes its shortcut work.
    addAction(expert);
    connect(expert, &QAction::toggled, this, &TFormUrenInput::ExpertModeApply);
    QAction* weekTotal = menuBar()->addAction(QStringLiteral("Wee&ktotaal"));
    connect(weekTotal, &QAction::triggered, this, &TFormUrenInput::SumHoursToStatusBar);

    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(4, 4, 4, 4);
    auto* row = new QHBoxLayout;
    outer->addLayout(row, 1);

    // left: employee, calendar, quick list, log
    auto* left = new QWidget(central);
    left->setObjectName(QStringLiteral("PanelLeft"));
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    m_pers = new QComboBox(left);
    m_pers->setObjectName(QStringLiteral("ComboBoxPers"));
    m_pers->setToolTip(QStringLiteral("Medewerker ID"));
    m_pers->setPlaceholderText(QStringLiteral("<Medewerker>"));
    m_calendar = new QCalendarWidget(left);
    m_calendar->setObjectName(QStringLiteral("MonthCalendar1"));
    m_calendar->setToolTip(QStringLiteral("Kies hiermee het weekoverzicht"));
    m_calendar->setFirstDayOfWeek(Qt::Monday);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    m_calendar->setGridVisible(false);
    m_calendar->setLocale(QLocale(QLocale::Dutch, QLocale::Netherlands));
    m_treeInfo = new QLabel(left);
    m_treeInfo->setObjectName(QStringLiteral("PanelTreeInfo"));
    m_treeInfo->setWordWrap(true);
    m_tree = new QTreeWidget(left);
    m_log = new QPlainTextEdit(left);
    m_log->setObjectName(QStringLiteral("MemoLog"));
    m_log->setToolTip(QStringLiteral("Het logboek in expertmode"));
    m_log->setReadOnly(true);
    m_log->setVisible(m_switches.ExpertMode);
    // With this policy the actions added to the log form its context menu, so no separate menu has
    // to be built.
    m_log->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* clearLog = new QAction(QStringLiteral("Memolog Clear"), m_log);
    connect(clearLog, &QAction::triggered, m_log, &QPlainTextEdit::clear);
    m_log->addAction(clearLog);
    auto* showReport = new QAction(QStringLiteral("Logboek in venster"), m_log);
    showReport->setObjectName(QStringLiteral("ActionShowReport"));
    showReport->setToolTip(QStringLiteral("Het hele logboek van deze sessie"));
    connect(showReport, &QAction::triggered, this, [this] {
        // The report window is created by CreateForms. Until that has run there is nothing to show
        // and the action does nothing.
        if (!m_report)
            return;
        m_report->show();
        m_report->raise();
    });
    m_log->addAction(showReport);
    leftLayout->addWidget(new QLabel(QStringLiteral("Medewerker"), left));
    leftLayout->addWidget(m_pers);
    leftLayout->addWidget(m_calendar);
    leftLayout->addWidget(m_treeInfo);
    leftLayout->addWidget(m_tree, 1);
    leftLayout->addWidget(m_log, 1);
    // Wide enough for the calendar in the current font and style, but at least 240: a hint of 210
    // gives 240, a hint of 290 gives 290.
    left->setFixedWidth(qMax(240, m_calendar->sizeHint().width()));
    row->addWidget(left);

    // centre: the planner
    m_planner = new TWeekPlanner(central);
    row->addWidget(m_planner, 1);

    // right: what to book on
    auto* right = new QWidget(central);
    right->setObjectName(QStringLiteral("PanelRight"));
    right->setFixedWidth(340);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto* form = new QFormLayout;
    rightLayout->addLayout(form);
    m_prnr = new legacy::TVekComboboxList(right);
    m_prnr->setObjectName(QStringLiteral("ComboBoxListPrnr"));
    m_kcode = new legacy::TVekComboboxList(right);
    m_kcode->setObjectName(QStringLiteral("ComboBoxListKcode"));
    m_omschr = new QLineEdit(right);
    m_omschr->setObjectName(QStringLiteral("EditOmschr"));
    m_omschr->setClearButtonEnabled(true);
    m_uren = new QLineEdit(right);
    m_uren->setObjectName(QStringLiteral("EditUren"));
    m_km = new QLineEdit(right);
    m_km->setObjectName(QStringLiteral("EditKM"));
    m_onkost = new QLineEdit(right);
    m_onkost->setObjectName(QStringLiteral("EditOnkost"));
    for (QLineEdit* e : {m_uren, m_km, m_onkost})
        InstallNumericKeyFilter(e);
    m_new = new QPushButton(QStringLiteral("Opgave toevoegen"), right);
    m_new->setObjectName(QStringLiteral("ButtonNew"));
    m_new->setToolTip(QStringLiteral("Aangegeven data toevoegen aan de kalender of druk <Ins>"));
    form->addRow(QStringLiteral("Project"), m_prnr);
    form->addRow(QStringLiteral("Kostencode"), m_kcode);
    form->addRow(QStringLiteral("Omschrijving"), m_omschr);
    form->addRow(QStringLiteral("Uren"), m_uren);
    form->addRow(QStringLiteral("Kilometers"), m_km);
    form->addRow(QStringLiteral("Onkosten"), m_onkost);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_new, 1);
    m_update = new QPushButton(QStringLiteral("Wijzigingen verwerken"), right);
    m_update->setObjectName(QStringLiteral("SpeedButtonUpdate"));
    m_update->setToolTip(QStringLiteral("Manueel ingevulde aanpassingen verwerken"));
    // Enabled by itemFocus while an entry is in focus, because SpeedButtonUpdateClick needs to
    // know which entry to change.
    m_update->setEnabled(false);
    buttons->addWidget(m_update, 1);
    m_quickRefresh = new QPushButton(right);
    m_quickRefresh->setObjectName(QStringLiteral("SpeedButton1"));
    m_quickRefresh->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    m_quickRefresh->setToolTip(QStringLiteral("Snelkeuzelijst verversen"));
    buttons->addWidget(m_quickRefresh);
    m_test = new QPushButton(QStringLiteral("Add Item"), right);
    m_test->setObjectName(QStringLiteral("BtnTest"));
    m_test->setToolTip(QStringLiteral("Test: nieuwe opgave over de selectie (expert)"));
    m_test->setVisible(m_switches.ExpertMode);
    connect(m_test, &QPushButton::clicked, this, &TFormUrenInput::ActionAddItemExecute);
    buttons->addWidget(m_test);
    rightLayout->addLayout(buttons);
    buildSelectionPanel(right, rightLayout);
    row->addWidget(right);

    // bottom: the week's rows, for management
    m_grid = new QTableView(central);
    m_grid->setObjectName(QStringLiteral("DBGridUrenopgv"));
    // The model reads the same dataset as the planner, so an edit in a cell meets the same
    // callbacks as a change made in the planner.
    m_model = new DatasetModel(&m_dm.QueryUrenOpgv, m_grid);
    m_grid->setModel(m_model);
    connect(m_model, &DatasetModel::editFailed, this, [this](const QString& message) {
        // an entry the checks refused is told already; its edit goes
        Dataset& ds = m_dm.QueryUrenOpgv;
        // An empty message comes from a refusal that has already been shown. The row must still
        // leave its edit state here, or the refused values would stay pending and be offered again
        // at the next store. An error with text is passed on without cancelling.
        if (message.isEmpty() && (ds.State() == DatasetState::Edit || ds.State() == DatasetState::Insert))
            ds.Cancel();
        ApplicationEvents1Exception(message);
    });
    connect(m_grid, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { DBGridUrenopgvDblClick(index.row()); });
    // No editing until EmployeeSelect has found a management role and a valid employee.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Lets eventFilter see the focus entering and leaving the grid.
    m_grid->installEventFilter(this);
    m_grid->setItemDelegate(
        new HoursPickListDelegate([this](int column) { return HoursGridPickList(column); }, m_grid));
    // Has to come after setModel, which gives the view a new selection model; a connection made
    // earlier would hang on the old one.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                // Reacts to a change of column, or to the first cell entered. Moving from row 2 to
                // row 3 within one column does not rebuild the pick list.
                if (current.isValid() && (!previous.isValid() || current.column() != previous.column()))
                    DBGridUrenopgvColEnter(current.row(), current.column());
            });
    m_grid->verticalHeader()->hide();
    m_grid->setMaximumHeight(160);
    m_grid->setVisible(false);
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_importAction = new QAction(QStringLiteral("Import"), m_grid);
    m_importAction->setObjectName(QStringLiteral("ActionMemoImport"));
    m_importAction->setToolTip(QStringLiteral("Geplakte regels als uren toevoegen (expert)"));
    connect(m_importAction, &QAction::triggered, this, &TFormUrenInput::ActionMemoImportExecute);
    m_grid->addAction(m_importAction);
    m_editRecordAction = new QAction(QStringLiteral("E&dit Record"), m_grid);
    m_editRecordAction->setObjectName(QStringLiteral("ActionEditRecord"));
    m_editRecordAction->setShortcut(Qt::Key_F2);
    // Limits F2 to the grid itself, so the key keeps its usual meaning in the other widgets.
    m_editRecordAction->setShortcutContext(Qt::WidgetShortcut);
    m_editRecordAction->setToolTip(QStringLiteral("De huidige urenopgave wijzigen (expert)"));
    connect(m_editRecordAction, &QAction::triggered, this, &TFormUrenInput::EditHoursRecord);
    m_grid->addAction(m_editRecordAction);
    outer->addWidget(m_grid);
    setCentralWidget(central);

    // status bar: text and the week's totals
    for (int i = 0; i < 8; ++i) {
        m_panels[i] = new QLabel(this);
        m_panels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        // Panel 0 takes the free width for messages. Panels 1 to 6 are filled by
        // SumHoursToStatusBar and panel 7 by UrenOpgvSum.
        if (i == 0)
            statusBar()->addWidget(m_panels[i], 1);
        else
            statusBar()->addPermanentWidget(m_panels[i]);
        if (i >= 1 && i <= 6)
            m_panels[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // a double click on the status bar shows the week's totals ("Weektotaal")
    statusBar()->installEventFilter(this);
    // The labels lie on top of the status bar and receive the double click themselves, so the
    // filter on the bar alone would miss it.
    for (QLabel* panel : m_panels)
        panel->installEventFilter(this);

    connect(m_calendar, &QCalendarWidget::clicked, this, &TFormUrenInput::ShowWeekOf);
    connect(m_calendar, &QCalendarWidget::activated, this, &TFormUrenInput::ShowWeekOf);
    // The signal activated is sent for a choice by the user, not for setCurrentIndex.
    // EmployeeSelect can therefore set the box without starting itself again.
    connect(m_pers, &QComboBox::activated, this, &TFormUrenInput::ComboBoxPersChange);
    connect(m_new, &QPushButton::clicked, this, &TFormUrenInput::ActionAddOpgvExecute);
    connect(m_planner, &TWeekPlanner::insertRequested, this, &TFormUrenInput::DBPlanner1ItemInsert);
    connect(m_planner, &TWeekPlanner::itemChanged, this, &TFormUrenInput::ItemChanged);
    connect(m_planner, &TWeekPlanner::deleteRequested, this, &TFormUrenInput::ItemDelete);
    connect(m_planner, &TWeekPlanner::itemOpened, this, &TFormUrenInput::DBPlanner1ItemDblClick);
    connect(m_update, &QPushButton::clicked, this, &TFormUrenInput::SpeedButtonUpdateClick);
    // The dataset is moved to the entry first, since the edits are filled from its current row.
    // They are filled explicitly, so this does not depend on Locate causing a scroll.
    connect(m_planner, &TWeekPlanner::itemEntered, this, [this](const QString& id) {
        if (locateEntry(id))
            currentEntryToEdits();
        itemFocus(id);
        loginfo(QStringLiteral("DBPlanner1ItemEnter:") + id);
    });
    // An empty id means that no entry is in focus: the colour of the edits goes back to normal and
    // the update button is switched off.
    connect(m_planner, &TWeekPlanner::itemLeft, this, [this] { itemFocus(QString()); });
    // typed hours set the length of the selection
    connect(m_uren, &QLineEdit::editingFinished, this, [this] {
        if (m_uren->text().trimmed().isEmpty())
            return;
        const double hours = numberOf(m_uren->text());
        if (hours < 0) {
            showTimed(QString::fromLatin1(kNegativeHours));
            return;
        }
        m_input.Uren = hours;
        const int begin = m_planner->SelBegin();
        // Four cells to the hour and at least one cell: 1.5 hours selects 6 cells, 0.1 hour gives
        // 0.4, which rounds to 0 and becomes 1.
        m_planner->SetSelection(m_planner->SelPosition(), begin,
                                begin + qMax(1, static_cast<int>(std::nearbyint(hours * 4))));
    });
    // The opposite direction: cells 32 to 38 are 6 quarters and put 1.5 in the field. Setting the
    // text does not send editingFinished, so this does not set off the handler for typed hours.
    connect(m_planner, &TWeekPlanner::selectionDone, this, [this](int, int from, int to) {
        const double hours = (to - from) / 4.0;
        m_uren->setText(hours == 0 ? QString() : FloatToStr(hours));
    });
}

// To be called once after construction. The order matters: the stored settings first, because they
// choose the project list, then the lists, and the employee last, because selecting one queries
// the week and looks up project and cost code titles.
void TFormUrenInput::Start(const QDate& date)
{
    TraceLine(QStringLiteral("FormCreate start"));
    if (!PlacementFile.isEmpty() && settingsFileExists(PlacementFile)) {
        try {
            // The name is set only when the file exists, and before LoadFormSettings, which needs
            // it.
            FormSizeMain->SaveName = PlacementFile;
            FormSizeMain->LoadFormSettings();
            auto ini = openSettingsIni(PlacementFile);
            // the project list as the user left it, read from the file it is written to
            const int index =
                ini->ReadInteger(QStringLiteral("ProjectSelection"), QStringLiteral("ProjectIndex"), 1);
            // The chooser has the choices 0 to 2. Anything else in the file, say 7 or -1, falls
            // back to 1.
            m_chooser->setCurrentIndex(index >= 0 && index <= 2 ? index : 1);
            // the budgets window's grids as the user left them
            for (const KcodesGrid& g : kKcodesGrids) {
                const QString text =
                    ini->ReadString(QLatin1String(g.section), QStringLiteral("DBGridSetting"), QString());
                if (!text.isEmpty())
                    m_gridLayouts.insert(QLatin1String(g.section), text);
            }
        } catch (const std::exception& e) {
            // Unreadable settings do not stop the start: the failure is logged and the window goes
            // on with what it has.
            loginfo(QStringLiteral("FormSizeMain: ") + QString::fromUtf8(e.what()));
        }
    }
    MyProjectsList = MyProjectsSet;
    DBGridProjinit();
    DBGridBudginit();
    KcodeTitlesFill();
    ProjectsAllFill();
    ProjectsActiveFill();
    ProjectsMineFill();
    // the chooser as the user left it
    Combobox1SetIndex(m_chooser->currentIndex());
    PrnrTekst();
    EmployeesFill();
    // Set before EmployeeSelect, which shows the week of the selected date. Setting it in code
    // sends neither clicked nor activated, so the week is not queried twice.
    m_calendar->setSelectedDate(date);
    // employees book their own hours; management chooses
    EmployeeSelect(m_userInitials);
    // Cells count quarter hours from midnight, so cell 30 is 07:30.
    m_planner->ScrollToCell(30);
    loginfo(QStringLiteral("Last Prnr:%1: Kcode:%2").arg(Current.prnr, Current.kcode));
    loginfo(QStringLiteral("FormCreate exit"));
}

void TFormUrenInput::closeEvent(QCloseEvent* event)
{
    // a pending change is stored before the window goes
    m_dm.QueryUrenOpgv.CheckBrowseMode();
    // The same condition as in Start: without an existing settings file nothing is written and
    // none is created here.
    if (!PlacementFile.isEmpty() && settingsFileExists(PlacementFile)) {
        try {
            // The placement itself is stored by FormSizeMain as the window closes.
            auto ini = openSettingsIni(PlacementFile);
            ini->WriteInteger(QStringLiteral("ProjectSelection"), QStringLiteral("ProjectIndex"),
                              m_chooser->currentIndex());
            // Writes every layout in the map, including those read at the start for a budgets
            // window that was not opened in this session, so the text is carried over unchanged.
            for (auto it = m_gridLayouts.cbegin(); it != m_gridLayouts.cend(); ++it)
                ini->WriteString(it.key(), QStringLiteral("DBGridSetting"), it.value());
            saveSettingsIni(*ini);
        } catch (const std::exception& e) {
            loginfo(QStringLiteral("TFormUrenInput.FormClose: ") + QString::fromUtf8(e.what()));
        }
    }
    QMainWindow::closeEvent(event);
}

bool TFormUrenInput::eventFilter(QObject* watched, QEvent* event)
{
    // In the hours grid the user edits cells; outside it the grid shows
    // whole rows again. An editor of a cell is still inside the grid.
    if (watched == m_grid && event->type() == QEvent::FocusIn && !m_gridEntered) {
        // The flag separates really entering the grid from focus that comes back from a cell
        // editor, which would otherwise clear the planner selection again and again.
        m_gridEntered = true;
        loginfo(QStringLiteral("DBGridUrenopgvEnter"));
        m_planner->UnselectAll();
        m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    } else if (watched == m_grid && event->type() == QEvent::FocusOut && m_gridEntered) {
        // The new focus widget decides whether the grid was left. No focus widget at all counts as
        // having left it.
        QWidget* now = QApplication::focusWidget();
        if (!now || (now != m_grid && !m_grid->isAncestorOf(now))) {
            m_gridEntered = false;
            loginfo(QStringLiteral("DBGridUrenopgvExit"));
            m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        }
    }
    // A status bar becomes the parent of the labels added to it, and that is how a panel is
    // recognised here. Other watched labels would not match.
    if (event->type() == QEvent::MouseButtonDblClick &&
        (watched == statusBar() || (watched->parent() == statusBar() && qobject_cast<QLabel*>(watched))))
        SumHoursToStatusBar();
    // The filter only looks on: the base class decides, so focus and mouse events still reach
    // their widgets.
    return QMainWindow::eventFilter(watched, event);
}

bool TFormUrenInput::event(QEvent* event)
{
    // closing the failure message activates the window again: wait a while
    // before the next try
    // a failed start of the database module shows once, at the first
    // showing; its success would only hide whose hours are shown
    if (event->type() == QEvent::Show && !m_shownOnce) {
        m_shownOnce = true;
        // Only a status that is filled and differs from the success text is shown.
        if (!m_dm.DacInitStatus.isEmpty() && m_dm.DacInitStatus != kDacInitialised) {
            Userinfo(QString());
            // Userinfo prefers this status to the text it is given, so it is emptied once shown;
            // otherwise it would hide later messages.
            m_dm.DacInitStatus.clear();
        }
    }
    // An invalid timer means no failed try is remembered, so the first activation reconnects at
    // once. After a failure at least ten seconds must pass: an activation after 4 seconds does
    // nothing, one after 11 seconds tries again.
    if (event->type() == QEvent::WindowActivate && !m_dm.Connected() &&
        (!m_lastReopen.isValid() || m_lastReopen.elapsed() > 10000))
        Databaseopen();
    // leaving the window stores a change under way
    if (event->type() == QEvent::WindowDeactivate && m_dm.QueryUrenOpgv.Active() &&
        m_dm.QueryUrenOpgv.State() != DatasetState::Browse)
        m_dm.QueryUrenOpgv.CheckBrowseMode();
    return QMainWindow::event(event);
}

// Reconnects and rebuilds what depends on the connection. It is called on waking, on window
// activation and when an error text shows that the connection was lost.
void TFormUrenInput::Databaseopen()
{
    // Reloading the week below can itself find the connection gone and call this method again. The
    // flag ends that recursion.
    if (m_reopening)
        return;
    m_reopening = true;
    // Started before the try, so a failure leaves the timer running and event holds off the next
    // attempts.
    m_lastReopen.start();
    loginfo(QStringLiteral("Databaseopen: DBHasconnectedOnce:False"));
    m_panels[0]->setText(QStringLiteral("Reconnecting database..."));
    m_dm.QueryUrenOpgv.Close();
    if (m_dm.reconnect()) {
        // Empty titles mean the lists were not filled, for example because the database was away
        // at the start. They are filled here; after a short interruption they are still there and
        // are left alone.
        if (AllProjectsUrenTitles.isEmpty()) {
            DBGridProjinit();
            KcodeTitlesFill();
            Combobox1SetIndex(m_chooser->currentIndex());
            PrnrTekst();
        }
        if (m_pers->count() == 0)
            EmployeesFill();
        // Selects the employee again, which queries the week and puts the rights and columns in
        // order.
        ComboBoxPersupdate();
        loginfo(QStringLiteral("Database reconnected to ") + m_dm.Params.host);
        // After success no waiting time is wanted: a next loss of the connection may be answered
        // at once.
        m_lastReopen.invalidate();
    }
    m_reopening = false;
}

// Returns an empty list for a column without a field or without stored items, which makes the
// delegate use its normal editor. Keys are lower-case field names, the form in which
// DBGridUrenopgvColEnter stores them.
QStringList TFormUrenInput::HoursGridPickList(int column) const
{
    const Field* f = m_model ? m_model->fieldAt(column) : nullptr;
    return f ? m_gridPickLists.value(f->FieldName().toLower()) : QStringList();
}

// Prepares the cell that is entered. For kcode it renews the pick list, for prnr it brings the
// project box and the project query in line with the row, and for other fields it reports the
// length of the pick list.
void TFormUrenInput::DBGridUrenopgvColEnter(int row, int column)
{
    const Field* f = m_model->fieldAt(column);
    if (!f)
        return;
    const QString field = f->FieldName();
    loginfo(QStringLiteral("ColEnter:") + field);
    m_panels[0]->setText(QStringLiteral("Field:") + field);
    if (field.compare(QLatin1String("kcode"), Qt::CaseInsensitive) == 0) {
        // The codes on offer are those of the cost-code box (the project's
        // budget lines).
        QStringList items;
        for (int i = 0; i < m_kcode->count(); ++i)
            items << m_kcode->itemText(i);
        // Replaced at every visit, because the contents of the cost-code box change with the
        // project.
        m_gridPickLists.insert(field.toLower(), items);
        m_panels[0]->setText(QStringLiteral("Field:") + field + u' ' + QString::number(items.size()));
    } else if (field.compare(QLatin1String("prnr"), Qt::CaseInsensitive) != 0) {
        m_panels[0]->setText(QStringLiteral("Field:") + field + u' ' +
                             QString::number(HoursGridPickList(column).size()));
    } else {
        const QString prnr = m_model->data(m_model->index(row, column)).toString().trimmed();
        const QString line = prnr.isEmpty() ? QString() : LineStartingWith(RecentProjectTitles, prnr);
        m_prnr->setEditText(line);
        // The project query is moved only when it is open and stands on another project, which
        // avoids a needless search when moving about within the same one.
        if (!prnr.isEmpty() && m_dm.QueryPlanproj.Active() && m_dm.QueryPlanproj.FieldText("prnr") != prnr)
            GotoPrnr(prnr);
    }
}

// Recalculates and stores the clicked entry and then shows its week. It returns false for a row
// out of range or when a change under way cannot be stored. In read-only mode nothing is written
// and the result is true.
bool TFormUrenInput::DBGridUrenopgvDblClick(int row)
{
    Dataset& ds = m_dm.QueryUrenOpgv;
    if (!ds.Active() || row < 0 || row >= ds.RecordCount() || !ds.CheckBrowseMode())
        return false;
    // Grid rows count from 0, record numbers from 1: row 0 is record 1.
    ds.SetRecNo(row + 1);
    m_input.DBRead(ds.FieldText(QStringLiteral("tavoid")));
    if (m_input.Recalculate())
        m_panels[0]->setText(m_input.tavoID + QStringLiteral("Uren: ") + FloatToStr(m_input.Uren));
    // Taken now, because ShowWeekOf reopens the query and its scroll callback can load another row
    // into m_input.
    const QDate day = m_input.StartDt.date();
    bool stored = true;
    if (!m_readOnly) {
        m_panels[0]->setText(QStringLiteral("updating ") + m_input.tavoID);
        // DBWrite puts the values into the row and Post stores it; Post is not tried when DBWrite
        // fails. The cancel after a failure keeps a half-changed row from staying pending.
        stored = m_input.DBWrite() && ds.Post();
        if (!stored)
            ds.Cancel();
    }
    // the week of the entry
    m_calendar->setSelectedDate(day);
    // Selecting a date in code does not send the clicked signal, so the week has to be shown
    // explicitly.
    ShowWeekOf(day);
    return stored;
}

void TFormUrenInput::ApplicationEvents1Exception(const QString& message)
{
    if (message.isEmpty()) // a refusal of the checks, told already
        return;
    // These are fragments of the MySQL client's messages for a dropped connection. They lead to a
    // reconnect instead of a message box; QueryUrenOpgvUpdate tests for the same fragments.
    if (message.contains(QStringLiteral("Lost connection")) ||
        message.contains(QStringLiteral("gone away"))) {
        Databaseopen();
        return;
    }
    TraceLine(QStringLiteral("ApplicationEventException:") + message);
    loginfo(QStringLiteral("ApplicationEventException:") + message);
    // shown, never swallowed: the change did not reach the database
    ShowMessage(message);
}

// Sends a line to the trace, to the log in the window and, once it exists, to the report window.
void TFormUrenInput::loginfo(const QString& text)
{
    TraceLine(text);
    // Keeps the visible log near 200 lines by removing the oldest one per call. The report window
    // is not trimmed.
    if (m_log->document()->blockCount() > 200) {
        QTextCursor c(m_log->document()->firstBlock());
        // In the first block this selects just its text. The first deleteChar removes that text
        // and the second the line break after it, so no empty line stays behind.
        c.select(QTextCursor::BlockUnderCursor);
        c.deleteChar();
        c.deleteChar();
    }
    // Empty and one-character texts go to the trace but not to the log.
    if (text.size() <= 1)
        return;
    // The text is filled in last, so a percent sign followed by a digit in it, as in an error
    // message or description, is not taken for a placeholder.
    const QString line = QStringLiteral("%1(%2): %3")
                             .arg(FormatDateTime(FormatSettings().longTimeFormat, TDateTime::now()))
                             .arg(0)
                             .arg(text);
    m_log->appendPlainText(line);
    if (m_report)
        m_report->Memo1->appendPlainText(line);
}

// The message is logged too, so it can be read back after it has disappeared from the screen.
void TFormUrenInput::showTimed(const QString& text)
{
    loginfo(text);
    ShowTimedMessage(text);
}

// Takes the code from a line that starts with it: " 1234 Bridge" gives "1234". An empty text gives
// an empty code, which the insert reports as a missing project or cost code.
QString TFormUrenInput::firstWord(const QString& text) const
{
    return text.trimmed().section(u' ', 0, 0);
}

void TFormUrenInput::EmployeesFill()
{
    m_pers->clear();
    m_pers->addItems(m_dm.Employees());
    // With an empty employee list the user's own initials still make one entry. The messages below
    // appear only when there are no initials either.
    if (m_pers->count() == 0 && !m_userInitials.isEmpty())
        m_pers->addItem(m_userInitials);
    if (m_pers->count() == 0) {
        ShowMessage(QStringLiteral("Deze medewerker (%1) is niet geregistreerd als medewerker in TAVOuren")
                        .arg(m_userInitials));
        ShowMessage(QStringLiteral("Laat je door de administratie/beheerder registreren in TAVOuren."));
    }
    // MatchFixedString ignores upper and lower case. Initials that are not found give -1, which
    // leaves the box without a choice.
    const int i = m_pers->findText(m_userInitials, Qt::MatchFixedString);
    m_pers->setCurrentIndex(i);
}

// The one place where the rights are set. It asks the module for the role of the user with respect
// to pers, sets the flags, adapts the controls, and then reloads the week and the quick list.
void TFormUrenInput::EmployeeSelect(const QString& pers)
{
    const TEmployeeRole role = m_dm.EmployeeRoleCheck(m_userInitials, pers);
    // management comes with the role only: expert mode shows debug views
    // but grants nobody the other employees' hours or the costs
    m_management = role.management;
    m_pers->setEnabled(m_management);
    // no valid employee: nothing can be stored, and nothing is stored for a
    // made-up one
    m_readOnly = role.pers.isEmpty();
    // Shared state: OpenWeek filters on it, new entries are booked on it, and beforePost compares
    // with it. It must therefore be set before the week is shown below.
    UrenDefaults().DefaultPers = role.pers;
    m_pers->setCurrentIndex(role.pers.isEmpty() ? -1 : m_pers->findText(role.pers, Qt::MatchFixedString));
    m_employeeStatus = role.pers.isEmpty()
                           ? QStringLiteral("Geen geldige initialen opgegeven : Ureninput is nu ReadOnly")
                           : QStringLiteral("Nu ureninput van: ") + role.pers;
    m_employeeStatus +=
        m_management ? QStringLiteral(", directieinvoer:") + m_userInitials : QStringLiteral(", medewerker");
    m_grid->setVisible(m_management || m_switches.ExpertMode);
    // The cost columns follow m_management, so they are set again whenever the role may have
    // changed.
    hoursGridColumns();
    // a double click goes to the entry's week; typing or a click on the
    // current cell edits it
    m_grid->setEditTriggers(m_management && !m_readOnly
                                ? QAbstractItemView::SelectedClicked | QAbstractItemView::AnyKeyPressed
                                : QAbstractItemView::NoEditTriggers);
    m_budgetsAction->setEnabled(m_management);
    m_overviewAction->setEnabled(m_management);
    m_importAction->setEnabled(m_switches.ExpertMode && !m_readOnly);
    m_editRecordAction->setEnabled(m_switches.ExpertMode && !m_readOnly);
    m_test->setVisible(m_switches.ExpertMode);
    m_new->setEnabled(!m_readOnly);
    // Comes after the flags and DefaultPers, since the query, the columns and the totals use them.
    ShowWeekOf(m_calendar->selectedDate());
    QuickListBuild();
    // the last activity of the quick list is pre-selected
    if (!Current.prnr.isEmpty() && LocateBudget(Current.prnr, Current.kcode)) {
        // LocateBudget has found the budget line by now; the display texts are put in the boxes as
        // whole lines, from which an insert takes the first word again.
        m_prnr->setEditText(PrnrDisplaystr());
        m_kcode->setEditText(KcodeDisplaystr());
    }
    // Written last, because reloading the week may have reported a reconnect in the same panel.
    m_panels[0]->setText(m_employeeStatus);
}

// Management stays with the employee chosen in the box; anyone else is brought back to their own
// hours.
void TFormUrenInput::ComboBoxPersupdate()
{
    if (m_management)
        ComboBoxPersChange();
    else
        EmployeeSelect(m_userInitials);
}

void TFormUrenInput::ComboBoxPersChange()
{
    // A box without a choice passes an empty name, not the text of an earlier selection.
    EmployeeSelect(m_pers->currentIndex() < 0 ? QString() : m_pers->currentText());
    // the active projects to book on
    Combobox1SetIndex(1);
}

// A database status that is still waiting takes precedence over the given text and is marked with
// "!:".
void TFormUrenInput::Userinfo(const QString& Astr)
{
    m_panels[0]->setText(m_dm.DacInitStatus.isEmpty() ? Astr : QStringLiteral("!:") + m_dm.DacInitStatus);
}

// Creates the secondary windows ahead of use and announces each step, for instance to a splash
// screen. Windows that exist already are kept, so a second call makes no duplicates. The announce
// function may be empty.
void TFormUrenInput::CreateForms(const std::function<void(const QString&)>& announce)
{
    const auto say = [&announce](const QString& line) {
        if (announce)
            announce(line);
    };
    // the overview is opened by management only, so as directors
    if (!m_dataselect)
        m_dataselect = new TFormDataselect(m_dm, m_switches, true, this);
    DataModuleImg();
    say(QStringLiteral("Load FormDBEdit"));
    if (!m_recordEditor)
        m_recordEditor = new TFormDBEdit(this);
    say(QStringLiteral("Load UrenImport"));
    pasteWindow();
    say(QStringLiteral("Load FormReport"));
    if (!m_report) {
        m_report = new TFormReport(this);
        // Takes over what was logged so far; from here on loginfo writes each line to both
        // windows.
        m_report->Memo1->setPlainText(m_log->toPlainText());
    }
    say(QStringLiteral("Load FormQuery"));
    // Has to exist before the budgets window below, which is handed this pointer as its
    // QueryWindow.
    if (!m_query)
        m_query = new TFormQuery1(m_dm.QueryTemp, this);
    say(QStringLiteral("Start FormDataselect"));
    m_dataselect->TextSearchWindow();
    say(QStringLiteral("Start FormKostencodes"));
    if (!m_kcodes) {
        m_kcodes = new TFormKcodes(m_dm, true, this);
        m_kcodes->QueryWindow = m_query;
        // The window is kept in m_kcodes and opened again, so closing must not delete it.
        m_kcodes->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    say(QStringLiteral("Start FormUrenItem"));
    say(QStringLiteral("Start AppInfo ,") + m_dm.DacStatusText);
    FormAppInfoOf(this);
    say(QStringLiteral("Load DBtextsearch ,") + m_dm.DacStatusText);
}

// The planner's number of columns and m_positions must stay equal: the query bounds, the items and
// the headers are all worked out from m_positions.
void TFormUrenInput::SetPositions(int positions)
{
    m_positions = positions;
    m_planner->SetPositions(positions);
    QueryUrenOpgvUpdate();
}

void TFormUrenInput::ShowWeekOf(const QDate& date)
{
    // m_day becomes the Monday of the week, so position 0 is a Monday: any Thursday leads to the
    // day three days earlier. Item positions and cell times are counted from it.
    m_day = MondayOf(TDateTime::fromQDate(date)).date();
    m_planner->SetDay(m_day);
    QueryUrenOpgvUpdate();
}

// The common refresh after each change. Reopening the query instead of patching the planner makes
// it show what is really stored, also after a refused change.
void TFormUrenInput::QueryUrenOpgvUpdate()
{
    loginfo(QStringLiteral("---QueryUrenOpgvUpdate"));
    TDateTime from, to;
    WeekBounds(TDateTime::fromQDate(m_day), m_positions, from, to);
    if (!m_dm.OpenWeek(UrenDefaults().DefaultPers, from, to)) {
        const QString error = m_dm.LastError();
        loginfo(error);
        // Databaseopen reloads the week itself when it succeeds, so this call stops here and does
        // not draw from a closed query.
        if (!m_dm.Connected() || error.contains(QStringLiteral("Lost connection")) ||
            error.contains(QStringLiteral("gone away"))) {
            Databaseopen();
            return;
        }
        // any other failure is shown, never swallowed
        showTimed(error);
    }
    // The items go first, because the headers ask the planner how full each day is.
    rowsToItems();
    hoursGridColumns();
    UpdateHeaders();
    SumHoursToStatusBar();
    loginfo(QStringLiteral("===QueryUrenOpgvUpdate"));
}

// Turns the rows of the dataset into planner items without querying again. A closed dataset gives
// an empty planner.
void TFormUrenInput::rowsToItems()
{
    Dataset& ds = m_dm.QueryUrenOpgv;
    QVector<TPlannerItem> items;
    if (ds.Active()) {
        const TFormatSettings& fs = FormatSettings();
        for (int r = 0; r < ds.RecordCount(); ++r) {
            // Reads a field of row r directly, without moving the current row, so the loop does
            // not set off the scroll callback that fills the edits.
            const auto value = [&ds, r](const char* name) {
                return ds.ValueAt(r, ds.FieldByName(QString::fromLatin1(name))->Index());
            };
            const QDateTime start = value("startdt").toDateTime();
            const QDateTime end = value("einddt").toDateTime();
            // Without a start there is no place in the planner; the row still counts in the grid
            // and in the totals.
            if (!start.isValid())
                continue;
            TPlannerItem item;
            item.id = value("tavoid").toString();
            // Days since the Monday shown: a Wednesday is position 2. Rows outside the columns
            // shown are skipped.
            item.position = static_cast<int>(m_day.daysTo(start.date()));
            if (item.position < 0 || item.position >= m_positions)
                continue;
            // Rounds down to the quarter: 08:20 is 500 minutes and lands in cell 33, which begins
            // at 08:15.
            item.beginCell = (start.time().hour() * 60 + start.time().minute()) / 15;
            // An entry that ends on a later day is drawn up to midnight, 1440 minutes, and so ends
            // at cell 96 of its first day.
            const int endMinutes =
                end.date() > start.date() ? 24 * 60 : end.time().hour() * 60 + end.time().minute();
            // Rounds up to the quarter: 09:50 is 590 minutes, (590 + 14) / 15 is 40, so the item
            // ends at 10:00. It covers at least one cell, so that it stays visible and can be
            // clicked.
            item.endCell = qMax(item.beginCell + 1, (endMinutes + 14) / 15);
            const double uren = value("uren").toDouble();
            const double km = value("km").toDouble();
            const double onkost = value("onkost").toDouble();
            // The caption is markup, so the values from the database are escaped; a "<" in a code
            // would otherwise be read as a tag.
            item.caption = QStringLiteral("<b>") + value("prnr").toString().toHtmlEscaped() +
                           QStringLiteral("</b> ") + value("kcode").toString().toHtmlEscaped() +
                           QStringLiteral(": <b>") + fs.formatFloat(QStringLiteral("#,###.#0"), uren) +
                           QStringLiteral("</b>");
            if (km != 0)
                item.caption += u' ' + fs.floatToStr(km) + QStringLiteral("Km");
            if (onkost != 0)
                item.caption += QStringLiteral("<b> € ") + fs.floatToStr(onkost) + QStringLiteral("</b>");
            item.text = value("omschr").toString();
            // Combines two flags into an image number: 0 for neither, 1 for kilometres, 2 for
            // expenses, 3 for both.
            item.image = (onkost != 0) * 2 + (km != 0);
            items << item;
        }
    }
    m_planner->SetItems(items);
}

void TFormUrenInput::hoursGridColumns()
{
    // the key is no business of the user's; of the amounts the grid shows
    // all but the total, and the costs only to management
    static const QString letters = QStringLiteral("ABCDEFGHIJKlmnopqr");
    for (int i = 0; i < m_model->columnCount(); ++i) {
        // Column 1 belongs to the first letter; an upper-case letter shows the column. Column 0,
        // the key, and columns past the end of the string get a lower-case letter and are hidden.
        // As the string stands, columns 1 to 11 can be visible.
        const QChar c = i >= 1 && i <= letters.size() ? letters[i - 1] : QChar(u'a');
        Field* f = m_model->fieldAt(i);
        const bool cost =
            f && (f->FieldName() == QLatin1String("intern") || f->FieldName() == QLatin1String("extern") ||
                  f->FieldName() == QLatin1String("kosttot"));
        m_grid->setColumnHidden(i, !c.isUpper() || (cost && !m_management));
    }
}

void TFormUrenInput::UpdateHeaders()
{
    QStringList headers;
    for (int i = 0; i < m_positions; ++i) {
        // Completion is used as a percentage of a day of 96 quarters: 25 gives 24 quarters, so the
        // header shows 6 hours.
        const double c = m_planner->Completion(i);
        // Round of the quarter hours: halves to even
        const double hours = std::nearbyint(c * 96.0 / 100.0) / 4.0;
        headers << FormatDateTime(QStringLiteral("ddd-dd-mmm"), TDateTime::fromQDate(m_day.addDays(i))) +
                       QStringLiteral(" : ") + FloatToStr(hours);
    }
    m_planner->SetHeaderCaptions(headers);
}

// Adds up the rows of the open query, so with two weeks on screen these are the totals of both.
void TFormUrenInput::SumHoursToStatusBar()
{
    const THoursSums s = SumHours(m_dm.QueryUrenOpgv);
    m_panels[1]->setText(FormatFloat(QStringLiteral("uren: #,##0.## "), s.uren));
    m_panels[2]->setText(FormatFloat(QStringLiteral("Km: #,##0 "), s.km));
    m_panels[3]->setText(FormatFloat(QStringLiteral("Onkosten € #,##0.00 "), s.onkost));
    // The costs are for management. For others the panels are emptied and not just hidden, so
    // amounts from an earlier selection do not stay behind in them.
    if (m_management) {
        m_panels[4]->setText(FormatFloat(QStringLiteral("Intern € #,##0.00 "), s.intern));
        m_panels[5]->setText(FormatFloat(QStringLiteral("Extern € #,##0.00 "), s.extern_));
        m_panels[6]->setText(FormatFloat(QStringLiteral("Totaal € #,##0.00 "), s.kosttot));
    } else {
        for (int i = 4; i <= 6; ++i)
            m_panels[i]->clear();
    }
    // Empty panels take no room. Panel 7 is not filled here; it appears once UrenOpgvSum has put a
    // text in it.
    for (int i = 4; i <= 7; ++i)
        m_panels[i]->setVisible(!m_panels[i]->text().isEmpty());
}

// A TDateTime counts in days, so one cell is 1/96: position 1 and cell 34 is Tuesday 08:30. Cell
// 96 gives midnight at the start of the next day, which is a valid end.
TDateTime TFormUrenInput::cellMoment(int position, int cell) const
{
    return TDateTime::fromQDate(m_day.addDays(position)) + cell / 96.0;
}

// Works out the end cell from the hours field. An empty field or zero returns true and leaves
// toCell as it was, so the selection decides. Negative hours or hours that do not fit return false
// after a message, also without touching toCell.
bool TFormUrenInput::typedHoursEnd(int fromCell, int& toCell)
{
    const QString text = m_uren->text().trimmed();
    const double hours = numberOf(text);
    if (text.isEmpty() || hours == 0)
        return true;
    if (hours < 0) {
        showTimed(QString::fromLatin1(kNegativeHours));
        return false;
    }
    // Converts the hours to quarters: from cell 32 with 1.5 hours this is 32 + 5 + 1 = 38, so
    // 08:00 to 09:30.
    const int end = fromCell + static_cast<int>(std::nearbyint(hours * 4 - 1)) + 1;
    // A day column holds 96 quarter hours; more would land in another day.
    if (end > kCellsPerDay) {
        // For example, 2.5 hours from cell 90, which is 22:30, would end at cell 100 and is
        // refused. The start time in the message is worked out from the same cell.
        showTimed(QStringLiteral("%1 uur vanaf %2 past niet meer in deze dag")
                      .arg(FloatToStr(hours),
                           QTime(0, 0).addSecs(fromCell * 15 * 60).toString(QStringLiteral("HH:mm"))));
        return false;
    }
    toCell = end;
    return true;
}

// Adds an entry at the planner's selection. The hours are checked here before the selection is
// redrawn, so a refused length leaves it alone. The insert checks them once more from the same
// start cell and arrives at the same end.
void TFormUrenInput::ActionAddOpgvExecute()
{
    m_planner->UnselectAll();
    const int from = m_planner->SelBegin();
    int to = m_planner->SelEnd();
    // the hours typed win over the selection's length
    if (!typedHoursEnd(from, to))
        return;
    m_planner->SetSelection(m_planner->SelPosition(), from, to);
    DBPlanner1ItemInsert(m_planner->SelPosition(), from, to);
}

// Inserts over the selection as it stands, with the same checks as an ordinary insert. Outside
// expert mode it does nothing and returns false.
bool TFormUrenInput::ActionAddItemExecute()
{
    if (!m_switches.ExpertMode)
        return false;
    TraceLine(QStringLiteral("New Item"));
    m_panels[0]->setText(QStringLiteral("Test Popup change"));
    return DBPlanner1ItemInsert(m_planner->SelPosition(), m_planner->SelBegin(), m_planner->SelEnd());
}

// Opens the current row in the general record editor. Without expert mode, in read-only mode or
// without a row it returns Rejected, just as after a cancel.
int TFormUrenInput::EditHoursRecord()
{
    Dataset& ds = m_dm.QueryUrenOpgv;
    if (!m_switches.ExpertMode || m_readOnly || !ds.Active() || ds.IsEmpty())
        return QDialog::Rejected;
    if (!m_recordEditor)
        m_recordEditor = new TFormDBEdit(this);
    m_recordEditor->setWindowTitle(QStringLiteral("Wijzig urenopgave"));
    m_recordEditor->resize(m_recordEditor->width(), 310);
    // times, project, cost code, description, kilometres and expenses; the
    // key, the employee and the computed hours and costs stay as they are
    const int result = m_recordEditor->EditRecord(ds, 0, QStringLiteral("aBCDEfGhIJklm"));
    m_panels[0]->setText(result == QDialog::Accepted ? QStringLiteral("Edited finished")
                                                     : QStringLiteral("Editing canceled"));
    // After a cancel the rows on screen still match the database, so a reload is needed only when
    // the edit was accepted.
    if (result == QDialog::Accepted)
        QueryUrenOpgvUpdate();
    return result;
}

// Checks the input, makes a new entry from the defaults and the edits, and stores it. It returns
// true only when the row was posted. Both an insert in the planner and the add button end up here.
bool TFormUrenInput::DBPlanner1ItemInsert(int position, int fromCell, int toCell)
{
    // What stands in "Uren" is what is stored, also when the field was not
    // left before the insert.
    if (!typedHoursEnd(fromCell, toCell))
        return false;
    // A reference to the shared defaults, so these assignments reach DBRead below, which starts
    // the new entry from them. They also remain as the defaults for the next entry.
    TUrenDefaults& d = UrenDefaults();
    d.DefaultPrnr = firstWord(m_prnr->currentText());
    d.DefaultKcode = firstWord(m_kcode->currentText());
    loginfo(QStringLiteral("DBPlanner1ItemInsert Prnr:%1 Kcode:%2 Omschr:%3")
                .arg(d.DefaultPrnr, d.DefaultKcode, m_omschr->text()));
    QString problem;
    // Only the first problem is reported. The order matters for the last test, which needs both a
    // project and a cost code to ask about a budget.
    if (m_readOnly || d.DefaultPers.isEmpty())
        problem = QStringLiteral("geen medewerker ");
    else if (d.DefaultPrnr.isEmpty())
        problem = QStringLiteral("geen project ");
    else if (d.DefaultKcode.isEmpty())
        problem = QStringLiteral("geen Kostencode ");
    else if (!m_dm.BudgetAvailable(d.DefaultPrnr, d.DefaultKcode))
        problem = QStringLiteral("Geen budget beschikbaar (%1:%2)").arg(d.DefaultPrnr, d.DefaultKcode);
    if (!problem.isEmpty()) {
        showTimed(QStringLiteral("Incorrecte invoer ") + problem);
        // Draws the planner again from the stored rows, so nothing of the refused entry stays on
        // screen.
        QueryUrenOpgvUpdate();
        return false;
    }
    // An empty description leaves the previous default in place, so the new entry takes over the
    // description used before.
    if (!m_omschr->text().isEmpty())
        d.DefaultOmschr = m_omschr->text();
    m_input.DBRead(QString()); // defaults under a new key
    if (toCell > fromCell) {
        m_input.StartDt = cellMoment(position, fromCell);
        m_input.EndDT = cellMoment(position, toCell);
    } else {
        // nothing selected: Monday 08:00 of the week shown, one hour
        m_input.StartDt = cellMoment(0, 32);
        m_input.EndDT = m_input.StartDt + 1.0 / 24.0;
    }
    m_input.kilometers = numberOf(m_km->text());
    m_input.Onkost = numberOf(m_onkost->text());
    // Comes after the times, kilometres and expenses have been set, because the hours and costs
    // are derived from them.
    m_input.Recalculate();
    loginfo(m_input.Asstring());
    Dataset& ds = m_dm.QueryUrenOpgv;
    bool ok = m_input.DBWrite() && ds.Post();
    if (!ok) {
        // The error is read before Cancel, while the dataset still holds the state of the failed
        // store.
        if (!ds.LastError().isEmpty())
            loginfo(ds.LastError());
        ds.Cancel();
    }
    // Copied before the reload, because the scroll callback can load another row into m_input. The
    // item is selected afterwards, as the reload replaces the planner's items.
    const QString id = m_input.tavoID;
    QueryUrenOpgvUpdate();
    if (ok)
        m_planner->SelectItem(id);
    return ok;
}

// The last check before a row is stored, whichever way the change came: planner, grid, dialog or
// paste. A problem is shown and the store is broken off with Abort; the code after it counts on
// Abort not returning.
void TFormUrenInput::beforePost(Dataset& ds)
{
    TraceLine(QStringLiteral("UrenOpgvbeforepost"));
    Field* prnr = ds.FieldByName(QStringLiteral("prnr"));
    // A pasted or typed project may still carry its title; only the code is kept, and the budget
    // check below uses that code.
    prnr->SetAsString(firstWord(prnr->AsString()));
    QString problem;
    if (prnr->AsString().isEmpty())
        problem += QStringLiteral("Projectnummer ");
    if (ds.FieldByName(QStringLiteral("kcode"))->AsString().isEmpty())
        problem += QStringLiteral("Kostenkode ");
    const QString pers = ds.FieldByName(QStringLiteral("pers"))->AsString();
    // Without the management role a row can be stored only for the employee who is shown. The
    // initials are compared without regard to case. In read-only mode every row is refused here.
    if (pers.isEmpty() || m_readOnly ||
        (!m_management && pers.compare(UrenDefaults().DefaultPers, Qt::CaseInsensitive) != 0))
        problem += QStringLiteral("Medewerker ");
    // The budget is asked for only when project, cost code and employee are all in order, so its
    // message does not get mixed with theirs.
    if (problem.isEmpty() &&
        !m_dm.BudgetAvailable(prnr->AsString(), ds.FieldByName(QStringLiteral("kcode"))->AsString()))
        problem = QStringLiteral("Geen budget beschikbaar");
    if (!problem.isEmpty()) {
        showTimed(QStringLiteral("Incorrecte invoer: ") + problem);
        Dataset::Abort();
    }
    // the row is stored with hours from its period and its three costs;
    // hours typed in the grid move the end instead
    m_input.DataSetToValues();
    const Field* uren = ds.FindField(QStringLiteral("uren"));
    const Field* end = ds.FindField(QStringLiteral("einddt"));
    // Applies to an edit in which the hours changed and the end did not: 08:00 to 10:00 with the
    // hours set to 3 ends at 11:00. If the end was changed as well, the period wins and the hours
    // are worked out from it.
    if (ds.State() == DatasetState::Edit && uren && end && uren->Value() != uren->OldValue() &&
        end->Value() == end->OldValue())
        m_input.Setperiode(m_input.Uren);
    // an end before the start is a negative amount, refused on every road
    if (m_input.EndDT < m_input.StartDt) {
        showTimed(QString::fromLatin1(kNegativeHours));
        Dataset::Abort();
    }
    if (m_input.Recalculate())
        m_input.ValuesToDataSet();
}

// On success the entry is the current row of the dataset, on which the callers then read, edit or
// delete. A closed query gives false.
bool TFormUrenInput::locateEntry(const QString& id)
{
    return m_dm.QueryUrenOpgv.Active() && m_dm.QueryUrenOpgv.Locate(QStringLiteral("tavoid"), id);
}

// Stores an item that was moved or resized. Only start and end are written; beforePost works out
// the hours and costs. Position 2 with cells 36 to 40 becomes Wednesday 09:00 to 10:00. Read-only
// mode is refused by beforePost.
bool TFormUrenInput::ItemChanged(const QString& id, int position, int beginCell, int endCell)
{
    Dataset& ds = m_dm.QueryUrenOpgv;
    bool ok = locateEntry(id) && ds.Edit();
    if (ok) {
        ds.FieldByName(QStringLiteral("startdt"))
            ->SetAsDateTime(cellMoment(position, beginCell).toQDateTime());
        ds.FieldByName(QStringLiteral("einddt"))->SetAsDateTime(cellMoment(position, endCell).toQDateTime());
        ok = ds.Post();
        if (!ok)
            ds.Cancel();
    }
    // Also done after a failure, so the item goes back to its stored place in the planner.
    QueryUrenOpgvUpdate();
    if (ok)
        m_planner->SelectItem(id);
    return ok;
}

void TFormUrenInput::itemFocus(const QString& id)
{
    // the edits that belong to the entry in focus stand out
    m_editingId = id;
    for (QWidget* w : std::initializer_list<QWidget*>{m_prnr, m_kcode, m_omschr, m_uren, m_km, m_onkost}) {
        QPalette pal = w->palette();
        pal.setColor(QPalette::Base,
                     id.isEmpty() ? palette().color(QPalette::Base) : QColor(0xff, 0xff, 0xe1));
        w->setPalette(pal);
    }
    // The id kept above is the entry that SpeedButtonUpdateClick will change; without one, or in
    // read-only mode, the button is off.
    m_update->setEnabled(!id.isEmpty() && !m_readOnly);
}

// Writes the typed fields into the entry in focus. Numbers are checked before the dataset is
// touched, so an invalid text leaves the row as it was and the typed values on screen.
bool TFormUrenInput::SpeedButtonUpdateClick()
{
    const QString id = m_editingId;
    Dataset& ds = m_dm.QueryUrenOpgv;
    // what the user typed, taken before finding the row shows the stored values
    const QString prnr = firstWord(m_prnr->currentText());
    const QString kcode = firstWord(m_kcode->currentText());
    const QString omschr = m_omschr->text();
    const QString typedHours = m_uren->text();
    const double km = numberOf(m_km->text());
    const double onkost = numberOf(m_onkost->text());
    QString hoursText = typedHours.trimmed();
    // The point is replaced by the decimal sign of the settings, so both "1.5" and "1,5" are
    // accepted where the comma is that sign.
    hoursText.replace(u'.', FormatSettings().decimalSeparator);
    double hours = 0;
    if (!FormatSettings().tryStrToFloat(hoursText, hours)) {
        // nothing is written for hours that are no number
        ShowMessage(QStringLiteral("'%1' is geen geldig getal").arg(typedHours));
        return false;
    }
    if (hours < 0) {
        showTimed(QString::fromLatin1(kNegativeHours));
        return false;
    }
    if (id.isEmpty() || m_readOnly || !locateEntry(id))
        return false;
    // Loads the stored row first, so that what the edits do not show, such as the key, the
    // employee and the start, is kept.
    m_input.DataSetToValues();
    m_input.Prnr = prnr;
    m_input.Kcode = kcode;
    m_input.Omschr = omschr;
    // The start stays and the end moves. The hours are not rounded to quarters here: 1.1 hours
    // from 08:00 ends at 09:06.
    m_input.EndDT = m_input.StartDt + hours / 24.0;
    m_input.kilometers = km;
    m_input.Onkost = onkost;
    m_input.Recalculate();
    const bool ok = m_input.DBWrite() && ds.Post();
    if (!ok)
        ds.Cancel();
    QueryUrenOpgvUpdate();
    m_planner->SelectItem(id);
    if (ok)
        m_panels[0]->setText(QStringLiteral("Aanpassing verwerkt"));
    return ok;
}

// Edits the entry in a dialog that works on m_input itself. Nothing is written to the dataset
// unless the dialog is accepted, and the reload afterwards restores the view in either case.
bool TFormUrenInput::DBPlanner1ItemDblClick(const QString& id)
{
    Dataset& ds = m_dm.QueryUrenOpgv;
    if (m_readOnly || !locateEntry(id))
        return false;
    m_input.DataSetToValues();
    TFormUrenItem dialog(m_input, this);
    // The labels take the lines from the edit boxes, which finding the entry has brought in line
    // with it.
    dialog.LabelPrnr->setText(m_prnr->currentText());
    dialog.LabelKcode->setText(m_kcode->currentText());
    const QPoint mouse = QCursor::pos();
    dialog.move(mouse.x() + 50, mouse.y());
    bool ok = false;
    if (dialog.exec() == QDialog::Accepted) {
        ok = m_input.DBWrite() && ds.Post();
        if (!ok)
            ds.Cancel();
    }
    QueryUrenOpgvUpdate();
    m_planner->SelectItem(id);
    return ok;
}

// The callback after the delete removes the item from the planner; the reload then also renews the
// headers and totals. In read-only mode nothing is deleted and the result is false.
bool TFormUrenInput::ItemDelete(const QString& id)
{
    if (m_readOnly || !locateEntry(id))
        return false;
    const bool ok = m_dm.QueryUrenOpgv.Delete();
    QueryUrenOpgvUpdate();
    return ok;
}

// Copies the current row into m_input and the edit fields. It is the scroll callback, so it runs
// on many moves of the dataset.
void TFormUrenInput::currentEntryToEdits()
{
    Dataset& ds = m_dm.QueryUrenOpgv;
    // Skipped during an edit or insert, when m_input may hold values that are still to be stored
    // and must not be overwritten. It is also skipped while the controls are disabled.
    if (!ds.Active() || ds.ControlsDisabled() || ds.IsEmpty() || ds.State() != DatasetState::Browse)
        return;
    m_input.DataSetToValues();
    m_uren->setText(blankWhenZero(m_input.Uren));
    m_km->setText(blankWhenZero(m_input.kilometers));
    m_onkost->setText(blankWhenZero(m_input.Onkost));
    m_omschr->setText(m_input.Omschr);
    // The space after the code keeps "12" from matching a line that begins with "1234". If no
    // title is found, the bare code is shown, so an update does not lose it.
    const QString project = LineStartingWith(AllProjectsUrenTitles, m_input.Prnr + u' ');
    m_prnr->setEditText(project.isEmpty() ? m_input.Prnr : project);
    const QString kcode = LineStartingWith(KcodeTitles, m_input.Kcode + u' ');
    m_kcode->setEditText(kcode.isEmpty() ? m_input.Kcode : kcode);
}

} // namespace tavo

namespace tavo {

void TFormUrenInput::UrenOpgvSum()
{
    // the totals of every row of the hours grid, in the status bar's last panel
    const THoursSums s = SumHours(m_dm.QueryUrenOpgv);
    m_panels[7]->setText(FormatFloat(QStringLiteral("som: #,##0.## uur"), s.uren));
    m_panels[7]->setVisible(true);
    m_panels[0]->setText(QStringLiteral("%1 regels: uren %2, Km %3, onkosten %4")
                             .arg(s.rows)
                             .arg(FormatFloat(QStringLiteral("#,##0.##"), s.uren),
                                  FormatFloat(QStringLiteral("#,##0"), s.km),
                                  FormatFloat(QStringLiteral("#,##0.00"), s.onkost)));
}

void TFormUrenInput::ActionHelpOnlineExecute()
{
    // The host can be replaced by the one in the settings that ReadDefaultKcode reads.
    const QString url = HelpHost + QStringLiteral("/0000/manual/tavouren.html");
    m_panels[0]->setText(QStringLiteral("Opening helpfile:") + url);
    ShellOpen(url);
}

QString TFormUrenInput::FeedbackMailto() const
{
    // On Windows the first two characters of the native path are the drive, such as "C:". On other
    // systems they are simply the start of the path.
    const QString drive = QDir::toNativeSeparators(QCoreApplication::applicationDirPath()).left(2);
    return MailtoUrl(
        SupportAddress,
        QStringLiteral("Feedback over TAVO (drive ") + drive + u' ' + QCoreApplication::applicationVersion() +
            QStringLiteral("):"),
        QStringLiteral("Hallo Support,\n\nIk constateer:\nScreenshot:\n\n\nLocatie:Kantoor/buiten "
                       "kantoor\n\nMijn tip:"),
        QString(), QString());
}

void TFormUrenInput::ActionSendFeedbackExecute()
{
    // the desktop's mail program opens a new mail to support
    ShellOpen(FeedbackMailto());
}

void TFormUrenInput::ActionAboutExecute()
{
    // Searches the direct children of the window, so a box made earlier is used again instead of
    // adding one at each call.
    auto* box = findChild<TAboutBox*>(QString(), Qt::FindDirectChildrenOnly);
    if (!box)
        box = new TAboutBox(this);
    box->MakeSplash(m_database);
    box->ShowBottomText(SplashProgramLine(QCoreApplication::applicationVersion(), m_dm.DacStatusText));
    box->show();
    if (m_switches.ExpertMode) {
        // the developer's look at the connection, one box each
        ShowMessage(QStringLiteral("Version:") + m_dm.DacStatusText);
        ShowMessage(QStringLiteral("start MySqlInfo"));
        ShowMessage(QStringLiteral("DataModuleUren assigned ok"));
        ShowMessage(m_dm.Connected() ? QStringLiteral("COnnection1 assigned ok")
                                     : QStringLiteral("Connection1 not assigned"));
        const QString db =
            QStringLiteral("Database :MySql:") + m_dm.Params.host + u':' + QString::number(m_dm.Params.port);
        ShowMessage(db);
        loginfo(QStringLiteral("Database:") + db);
        m_panels[0]->setText(QStringLiteral("Database:") + db);
    } else {
        m_panels[0]->setText(QStringLiteral("Database:") + m_dm.DacStatusText);
    }
    // The box is given as context, so the timer does nothing if the box is gone before the three
    // seconds are over.
    QTimer::singleShot(3000, box, &QWidget::close);
}

// Stores the level and adapts the menus to it. The number shown to the user is the count of one
// bits: level 7 is binary 111 and is shown as 3, with the raw value in the tooltip.
void TFormUrenInput::SetUserlevel(int level)
{
    Userlevel = level;
    SetMenuVisibilityByTag(this, 0, level);
    const int ones = ByteToBinStr(level).count(u'1');
    const QString hint = QStringLiteral("Userlevel :%1 (%2)").arg(ones).arg(level);
    m_levelUp->setToolTip(hint);
    m_levelDown->setToolTip(hint);
    m_panels[0]->setText(QStringLiteral("Userlevel :%1").arg(ones));
}

void TFormUrenInput::ActionMemoImportExecute()
{
    if (!m_switches.ExpertMode)
        return;
    QDialog* paste = pasteWindow();
    // The text is read after the dialog has closed. That works because the window and its memo
    // stay alive as children of this window.
    if (paste->exec() == QDialog::Accepted)
        MemoImport(m_pasteMemo->toPlainText().split(u'\n'));
}

// Creates the window on first use and returns the same one afterwards. m_pasteMemo exists only
// once this has been called, which is why the import goes through here.
QDialog* TFormUrenInput::pasteWindow()
{
    if (m_paste)
        return m_paste;
    m_paste = new QDialog(this);
    m_paste->setObjectName(QStringLiteral("FormUrenImport"));
    m_paste->setWindowTitle(QStringLiteral("Import"));
    auto* layout = new QVBoxLayout(m_paste);
    m_pasteMemo = new QPlainTextEdit(m_paste);
    m_pasteMemo->setObjectName(QStringLiteral("Memo1"));
    // Without wrapping, each line on screen is one line of the import.
    m_pasteMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(m_pasteMemo);
    auto* ok = new QPushButton(QStringLiteral("OK"), m_paste);
    connect(ok, &QPushButton::clicked, m_paste, &QDialog::accept);
    layout->addWidget(ok);
    m_paste->resize(700, 400);
    return m_paste;
}

// Adds one entry per line, with the values separated by tabs, and returns how many lines
// succeeded. It stops at the first line that fails: if the third of five fails, the result is 2
// and the last two are not tried.
int TFormUrenInput::MemoImport(const QStringList& lines)
{
    if (!m_switches.ExpertMode || m_readOnly)
        return 0;
    Dataset& ds = m_dm.QueryUrenOpgv;
    // the fields of the grid's columns as shown, from the selected column on
    QStringList fields;
    // Hidden columns are left out, so the pasted values line up with the columns the user sees.
    for (int c = 0; c < m_model->columnCount(); ++c)
        if (Field* f = m_model->fieldAt(c); f && !m_grid->isColumnHidden(c))
            fields << f->FieldName();
    // The position of the selected column among the visible fields. If it is not among them,
    // indexOf gives -1 and qMax turns that into 0, so filling starts at the first visible column.
    const int start =
        qMax(0, m_grid->currentIndex().isValid()
                    ? int(fields.indexOf(m_model->fieldAt(m_grid->currentIndex().column())
                                             ? m_model->fieldAt(m_grid->currentIndex().column())->FieldName()
                                             : QString()))
                    : 0);
    int stored = 0;
    for (int i = 0; i < lines.size(); ++i) {
        // Text with Windows line ends keeps a carriage return after splitting at the newline; it
        // would otherwise end up in the last field.
        const QString line = QString(lines[i]).remove(u'\r');
        if (line.trimmed().isEmpty())
            continue;
        m_panels[0]->setText(QStringLiteral("Paste Row") + QString::number(i));
        QString error;
        bool ok = ds.Append();
        if (ok) {
            // every entry has a key of its own and belongs to the employee shown
            ds.FieldByName(QStringLiteral("tavoid"))->SetAsString(TGuidEx::NewGuidStr());
            ds.FieldByName(QStringLiteral("pers"))->SetAsString(UrenDefaults().DefaultPers);
            ok = GridPasteLine(ds, fields, start, line, QStringLiteral("\t"), &error);
        }
        if (!ok) {
            if (!error.isEmpty())
                ShowMessage(error);
            // The row may or may not be pending after the failure. Only a pending one is
            // cancelled, so the reload below starts from a clean browse state.
            if (ds.State() != DatasetState::Browse)
                ds.Cancel();
            m_panels[0]->setText(QStringLiteral("Cancelled Paste at memo row:") + QString::number(i));
            break;
        }
        ++stored;
    }
    QueryUrenOpgvUpdate();
    return stored;
}

// Reads settings shared by the application. A missing file leaves everything as it is, and an
// error while reading is logged without stopping the program.
void TFormUrenInput::ReadDefaultKcode(const QString& appsIni)
{
    if (!settingsFileExists(appsIni))
        return;
    try {
        auto ini = openSettingsIni(appsIni);
        DefaultKcodeList =
            ini->ReadString(QStringLiteral("Defaults"), QStringLiteral("defaultkcode"), QString());
        // The current value is passed as the default, so a missing key keeps it. DefaultKcodeList,
        // by contrast, becomes empty when its key is missing.
        HelpHost = ini->ReadString(QStringLiteral("Help"), QStringLiteral("Host"), HelpHost);
        SupportAddress = ini->ReadString(QStringLiteral("Help"), QStringLiteral("Support"), SupportAddress);
    } catch (const std::exception& e) {
        loginfo(QStringLiteral("ReadDefaultKcode: ") + QString::fromUtf8(e.what()));
    }
}

void TFormUrenInput::ExpertModeApply(bool on)
{
    // Must be set before EmployeeSelect runs, which derives the visibility of the grid and the
    // expert actions from it.
    m_switches.ExpertMode = on;
    m_log->setVisible(on);
    m_panels[0]->setText(on ? QStringLiteral("Expert mode aan") : QStringLiteral("Expert mode uit"));
    // the log and the hours grid follow the mode; rights stay with the role
    EmployeeSelect(m_pers->currentText().isEmpty() ? m_userInitials : m_pers->currentText());
}

// Opens the overview for management and returns the window, or null without that role. The window
// is made on first use and then kept.
TFormDataselect* TFormUrenInput::ActionShowUrenExecute()
{
    if (!m_management)
        return nullptr;
    TraceLine(QStringLiteral("TFormUrenInput.ActionShowUrenExecute"));
    // Stores a change under way first, so the overview can include it.
    m_dm.QueryUrenOpgv.CheckBrowseMode();
    m_planner->UnselectAll();
    if (!m_dataselect)
        m_dataselect = new TFormDataselect(m_dm, m_switches, true, this);
    m_dataselect->SetProjectTitles(AllProjectsUrenTitles);
    m_dataselect->SetProject(m_prnr->currentText());
    // Placed over the planner in screen coordinates, at the same height and 300 pixels wider.
    m_dataselect->setGeometry(
        QRect(m_planner->mapToGlobal(QPoint(0, 0)), m_planner->size()).adjusted(0, 0, 300, 0));
    m_dataselect->ShowTable(m_dataselect->CurrentTable());
    m_dialogs->ShowDataselect(*m_dataselect);
    // Closed only after the dialog has returned, since the overview is no longer using it then.
    m_dm.Query1.Close();
    loginfo(QStringLiteral("Terug naar ComboBoxPersChange"));
    DBGridProjinit();
    BudgetQueryRebind();
    // what management changed shows: the employee's week with the active projects
    ComboBoxPersupdate();
    return m_dataselect;
}

void TFormUrenInput::KcodesGridLayoutsApply()
{
    // A layout that cannot be read or no longer fits the columns leaves the
    // grid as it was sized.
    for (const KcodesGrid& g : kKcodesGrids) {
        const QString text = m_gridLayouts.value(QLatin1String(g.section));
        // A layout that does not fit is only logged; its text stays in the map until
        // KcodesGridLayoutsKeep replaces it.
        if (!text.isEmpty() && !ApplyGridLayoutText((m_kcodes->*g.grid)(), text))
            loginfo(QStringLiteral("DBGridSetting [%1] niet gebruikt").arg(QLatin1String(g.section)));
    }
}

// Puts the layouts in the map; closeEvent writes the map to the file. A grid without columns was
// not filled, so its earlier text is kept instead of being replaced by an empty one.
void TFormUrenInput::KcodesGridLayoutsKeep()
{
    for (const KcodesGrid& g : kKcodesGrids) {
        TDBGrid* grid = (m_kcodes->*g.grid)();
        if (grid && grid->ColumnCount() > 0)
            m_gridLayouts.insert(QLatin1String(g.section), GridLayoutText(grid));
    }
}

// Opens the budgets window for management. FormShow fills it before the layouts are applied,
// because they need existing columns, and the layouts are collected after it closes, when the
// user's changes are in them.
TFormKcodes* TFormUrenInput::ActionShowkostencodesExecute()
{
    if (!m_management)
        return nullptr;
    m_dm.QueryUrenOpgv.CheckBrowseMode();
    if (!m_kcodes) {
        m_kcodes = new TFormKcodes(m_dm, true, this);
        m_kcodes->QueryWindow = m_query;
        m_kcodes->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    m_kcodes->DefaultKcodeList = DefaultKcodeList;
    // Slightly smaller than this window, but not below 900 by 560: a width of 1200 gives 1100, a
    // width of 950 gives 900.
    m_kcodes->resize(qMax(900, width() - 100), qMax(560, height() - 120));
    m_kcodes->FormShow(firstWord(m_prnr->currentText()));
    KcodesGridLayoutsApply();
    m_dialogs->ShowKcodes(*m_kcodes);
    KcodesGridLayoutsKeep();
    // what the manager changed shows in the lists
    DBGridProjinit();
    Combobox1SetIndex(m_chooser->currentIndex());
    KcodeTitlesFill();
    BudgetQueryRebind();
    // Comes last, so the week is drawn after the project lists and cost code titles have been
    // renewed.
    QueryUrenOpgvUpdate();
    return m_kcodes;
}

} // namespace tavo
