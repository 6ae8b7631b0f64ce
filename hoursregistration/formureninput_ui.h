#pragma once

// The main window of the hours registration: the week of one employee in a
// planner, the project and cost code to book on, the amounts of an entry, the
// week's totals in the status bar. Entries are stored through the hours
// record and the database module; the planner only shows them.

#include "hoursregistration/datamoduleuren.h"
#include "hoursregistration/hoursrecord.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMainWindow>

#include <functional>

class QCalendarWidget;
class QDialog;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QMenu;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

namespace legacy {
class TVekComboboxList;
}

namespace tavo {

class TWeekPlanner;
class DatasetModel;
class TDBGrid;
struct TDatabaseRun;
struct TRunSwitches;
class TFormKcodes;
class TFormDataselect;

// How the week window shows its two management windows: modally, unless a
// test hands its own (SetDialogs) that drives them instead.
class UrenInputDialogs
{
public:
    virtual ~UrenInputDialogs() = default;
    // The budgets window, filled for the project.
    virtual void ShowKcodes(TFormKcodes& kcodes);
    // The table browser, on its table.
    virtual void ShowDataselect(TFormDataselect& dataselect);
};

class TFormUrenInput : public QMainWindow
{
    Q_OBJECT
public:
    // `switches`: the run's switches (expert mode is read and switched
    // there); `database`: the run's database values the about box shows.
    // `userInitials`: the initials of the user's settings.
    TFormUrenInput(TDataModuleUrenDAC& module, TRunSwitches& switches, const TDatabaseRun& database,
                   const QString& userInitials, QWidget* parent = nullptr);
    ~TFormUrenInput() override;

    // Fills the lists and shows the user's (or chosen employee's) week of
    // `date`. Called once the connection is open.
    void Start(const QDate& date);

    bool ManagementMode() const { return m_management; }
    bool ReadOnly() const { return m_readOnly; }
    QString EmployeeStatusText() const { return m_employeeStatus; }
    TTAVOinput& CurrentInput() { return m_input; }
    TWeekPlanner* Planner() const { return m_planner; }

    // Makes the windows the program opens later, in the order of the
    // start-up; `announce` gets the splash line of each step.
    void CreateForms(const std::function<void(const QString&)>& announce);
    // Status panel 0: the database module's outcome ("!:" + it) while it is
    // not yet shown, else the text.
    void Userinfo(const QString& Astr);

    // The employee and week shown.
    void EmployeesFill();
    void EmployeeSelect(const QString& pers);
    // The employee again after a reconnect: management keeps the chosen
    // one, an employee gets the own hours.
    void ComboBoxPersupdate();
    // The employee box changed: that employee's hours (none without a
    // choice) with the active projects.
    void ComboBoxPersChange();
    void ShowWeekOf(const QDate& date);
    void QueryUrenOpgvUpdate();
    void UpdateHeaders();
    void SumHoursToStatusBar();
    // "Som UrenOpgave": the totals of every row of the hours grid.
    void UrenOpgvSum();
    // "Budgetten" (management or expert mode): the budgets window, modal.
    class TFormKcodes* ActionShowkostencodesExecute();
    // The Help menu: the manual on the makers' site, a feedback mail to
    // support (both addresses from the apps file, [Help] Host and Support),
    // the user level, the version window and the about box.
    void ActionHelpOnlineExecute();
    void ActionSendFeedbackExecute();
    QString FeedbackMailto() const;
    void ActionAboutExecute();
    void SetUserlevel(int level);
    int Userlevel = 0;
    QString HelpHost = QStringLiteral("https://www.velkaro.nl");
    QString SupportAddress = QStringLiteral("support@velkaro.nl");

    // "Import" of the hours grid (expert mode): pasted tab-separated lines
    // become entries, each through the before-post checks; the first line
    // that fails ends the import. Returns the number stored.
    void ActionMemoImportExecute();
    int MemoImport(const QStringList& lines);
    // The test button "Add Item" (expert mode): a new entry over the
    // planner's selection, as a planner insert does.
    bool ActionAddItemExecute();
    // "E&dit Record" (F2, expert mode): the current hours row in the record
    // editor; the row passes the same checks as a booking.
    int EditHoursRecord();

    // Expert mode (Ctrl+Shift+E): the log, the hours grid and management.
    void ExpertModeApply(bool on);
    // The cost codes the budgets window's "Default" checks.
    QString DefaultKcodeList = QStringLiteral("20,21");
    // [Defaults] defaultkcode of the program's file in the office's apps
    // folder, when that file exists.
    void ReadDefaultKcode(const QString& appsIni);
    // "Management overzicht" (management or expert mode): the table browser.
    class TFormDataselect* ActionShowUrenExecute();
    // How the budgets window and the table browser are shown (kept alive
    // while the window is used; null: modally again).
    void SetDialogs(UrenInputDialogs* dialogs) { m_dialogs = dialogs ? dialogs : &m_ownDialogs; }
    void SetPositions(int positions);

    // Entries.
    void ActionAddOpgvExecute();
    bool DBPlanner1ItemInsert(int position, int fromCell, int toCell);
    // The end cell of an entry of the hours typed in "Uren" from `fromCell`
    // (unchanged when "Uren" is empty or 0); false, with a message, for a
    // negative amount or one whose end lies past the day's last quarter hour.
    bool typedHoursEnd(int fromCell, int& toCell);
    bool ItemChanged(const QString& id, int position, int beginCell, int endCell);
    bool ItemDelete(const QString& id);
    // A double click on a row of the hours grid: the entry stored again with
    // hours and costs from its period, and its week shown.
    bool DBGridUrenopgvDblClick(int row);
    // Entering a column of the hours grid: the status names the field; the
    // cost codes get the cost-code box's items as their pick list, the
    // project column sets the project box to the row's project.
    void DBGridUrenopgvColEnter(int row, int column);
    // The pick list of a column of the hours grid (empty: typed freely).
    QStringList HoursGridPickList(int column) const;
    // "Wijzigingen verwerken": the boxes and edits into the selected entry.
    bool SpeedButtonUpdateClick();
    // The amounts dialog of an entry; on OK the entry is stored.
    bool DBPlanner1ItemDblClick(const QString& id);
    void loginfo(const QString& text);

    // Project, budget and quick-list selection: the lists on the right that
    // choose what an entry is booked on, and the quick list of the last four
    // weeks' activities on the left (repeated as the planner's context menu).
    void Combobox1SetIndex(int index);
    void ProjectsAllFill();
    void ProjectsActiveFill();
    void ProjectsMineFill();
    void MyProjectsAdd(const QString& prnr);
    void MyProjectsFilter(const QString& list);
    void SelectMyProjectRows();
    void DBGridProjinit();
    void DBGridBudginit();
    void KcodeTitlesFill();
    void ProjectTitlesRefill();
    void BudgetQueryRebind();
    bool LocateBudget(const QString& Aprnr, const QString& Akcode);
    bool CheckBudgetafterlocate();
    void PrnrKcodeToScreen(const QString& Aprnr, const QString& Akcode);
    bool SetPrnrKcode(const QString& Aprnr, const QString& Akcode);
    bool GotoPrnr(const QString& Aprnr);
    bool GotoKcode(const QString& Akcode);
    bool GotoBudget(const QString& Aprnr, const QString& Akcode);
    void PrnrTekst();
    void KcodeTekst();
    QString PrnrDisplaystr() const;
    QString KcodeDisplaystr() const;
    void ComboBoxListPrnrComplete();
    void ComboBoxListKcodeChange();
    void ComboBoxListKcodeComplete();
    void ComboboxListKcodeOK();
    void ComboboxListKcodeRefill(const QStringList& AKcodeTitles);
    void ComboboxListKcodeUpdate(const QString& Akcode);
    void DBGridProjCellClick();
    void DBGridProjDblClick();
    void DBGridBudgCellClick();
    void DBGridBudgDblClick(const QString& fieldName);
    void QuickListBuild();
    void QuickListCompleteTitles();
    void QuickMenuBuild();
    void PopupMenuNewItemClick(const QString& caption, const QString& hint);
    void QuickListChoose(const QString& project, const QString& kcode, const QString& description);
    void TreeView1Click();
    void TreeView1DblClick();
    void ActionProjectnamenUpdateExecute();

    QStringList AllProjectsUrenTitles;
    QStringList RecentProjectTitles;
    QStringList KcodeTitles;
    QString MyProjectsList; // comma-separated project numbers
    // The activity of the quick list's last row: pre-selected at start and
    // at an employee change.
    struct
    {
        QString prnr, kcode;
    } Current;
    QMenu* QuickMenu() const { return m_quickMenu; }
    // The user's own projects as stored in the user's settings; the start of
    // MyProjectsList, which only grows during the run.
    QString MyProjectsSet;

    // The window's place in the user's roaming settings file of the program
    // (read at start, written at close; nothing while the file is missing).
    QString PlacementFile;
    // Restores and stores the window's place and size in PlacementFile.
    class TFormSize* FormSizeMain = nullptr;

    // Reconnects and reloads what the window shows: at activation with the
    // connection closed, and after a lost connection.
    void Databaseopen();
    // A database error of an edit: a lost connection is opened again, any
    // other error is logged and shown.
    void ApplicationEvents1Exception(const QString& message);
    // Sleep and wake of the computer: before sleep a change under way is
    // stored and the hours closed; after waking the database is reopened.
    void WMPowerBroadcast(int AEvent);

    // Fills the database module's slots with this window's handlers.
    void AssignCallBacks();
    // The end of the entry that was current before the last insert.
    TDateTime prevEindDt;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLayout();
    void buildSelectionPanel(QWidget* right, QVBoxLayout* layout);
    void applyColumnLetters(Dataset& ds, const QString& letters);
    void openProjectsAndTitles();
    bool budgetOpen() const;
    void rowsToItems();
    void hoursGridColumns();
    void beforePost(Dataset& ds);
    void currentEntryToEdits();
    void itemFocus(const QString& id);
    bool locateEntry(const QString& id);
    TDateTime cellMoment(int position, int cell) const;
    QString firstWord(const QString& text) const;
    void showTimed(const QString& text);
    QDialog* pasteWindow();

    TDataModuleUrenDAC& m_dm;
    TRunSwitches& m_switches;
    const TDatabaseRun& m_database;
    QString m_userInitials;
    TTAVOinput m_input;
    bool m_management = false;
    bool m_readOnly = true;
    QString m_employeeStatus;
    QDate m_day; // the Monday shown
    bool m_reopening = false;
    QElapsedTimer m_lastReopen; // a failed reopen is not retried at every activation
    int m_positions = 7;

    QComboBox* m_pers = nullptr;
    QCalendarWidget* m_calendar = nullptr;
    QPlainTextEdit* m_log = nullptr;
    TWeekPlanner* m_planner = nullptr;
    legacy::TVekComboboxList* m_prnr = nullptr;
    legacy::TVekComboboxList* m_kcode = nullptr;
    QComboBox* m_chooser = nullptr; // which projects the projects grid lists
    TDBGrid* m_gridProj = nullptr;
    TDBGrid* m_gridBudg = nullptr;
    QTreeWidget* m_tree = nullptr;
    QLabel* m_treeInfo = nullptr;
    QMenu* m_quickMenu = nullptr;
    QPushButton* m_quickRefresh = nullptr;
    QAction* m_budgetsAction = nullptr;
    QAction* m_overviewAction = nullptr;
    QAction* m_levelUp = nullptr;
    QAction* m_importAction = nullptr;
    QAction* m_editRecordAction = nullptr;
    QPushButton* m_test = nullptr;
    class TFormDBEdit* m_recordEditor = nullptr;
    QAction* m_levelDown = nullptr;
    class TFormDataselect* m_dataselect = nullptr;
    class TFormKcodes* m_kcodes = nullptr;
    UrenInputDialogs m_ownDialogs;
    UrenInputDialogs* m_dialogs = &m_ownDialogs;
    // The budgets window's grid layouts by settings section, as read at the
    // start and as the user last left them.
    QHash<QString, QString> m_gridLayouts;
    void KcodesGridLayoutsApply();
    void KcodesGridLayoutsKeep();
    class TFormQuery1* m_query = nullptr;
    class TFormReport* m_report = nullptr;
    QDialog* m_paste = nullptr;
    class QPlainTextEdit* m_pasteMemo = nullptr;
    bool m_shownOnce = false;
    QLineEdit* m_omschr = nullptr;
    QLineEdit* m_uren = nullptr;
    QLineEdit* m_km = nullptr;
    QLineEdit* m_onkost = nullptr;
    QPushButton* m_new = nullptr;
    QPushButton* m_update = nullptr;
    QString m_editingId; // the entry whose block has the focus
    QTableView* m_grid = nullptr;
    DatasetModel* m_model = nullptr;
    QHash<QString, QStringList> m_gridPickLists; // per lower-case field name
    bool m_gridEntered = false;                  // the hours grid has the focus: cells are edited
    QLabel* m_panels[8] = {};
};

} // namespace tavo
