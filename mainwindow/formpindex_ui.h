#pragma once

// The main window of the main program: project box, stream tool bar, the
// register grid with its record panel and the record's file list, the
// browser, expert and chart pages, the navigation panes on the left and the
// two status bars. It owns the stream query and the stream switching of the
// database subsystem, and the small parts those reach it through.

#include "database/streamservices.h"
#include "foundation/auxiliaryforms_ui.h"
#include "foundation/datetime.h"
#include "mainwindow/browserpage_ui.h"
#include "mainwindow/foldersource_ui.h"
#include "mainwindow/formlayout_ui.h"
#include "mainwindow/previewbrowser_ui.h"
#include "mainwindow/recordfilelist_ui.h"
#include "mainwindow/statusline.h"
#include "mainwindow/windowpanels_ui.h"
#include "mainwindow/windowstatus_ui.h"
#include "settings/currentproject.h"
#include "settings/pathgetters.h"
#include "settings/settingsobjects.h"
#include "webportal/treepanels_ui.h"

#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QRadioButton;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QTableWidget;
class QTextBrowser;
class QToolBar;
class QToolBox;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace tavo {

class Dataset;
class TDatamoduleTavo;
class TDatasetCallbacks;
class TDocumentList;
class TDocumentMarks;
class TImportList;
class TNewDocument;
class TDocumentNames;
class TFieldSearch;
class TFileIndex;
class TFormDBTextSearch;
class TFormLayout;
class TSideBar;
class TStorageLocations;
class ActivationSurroundings;
struct TRecordKey;
class TGridPage;
class TProjectSelection;
class TRecordPanel;
class TSleepWatcher;
class TStreamQuery;
class TStreams;
class TTextSearch;
class TVekComboboxList;
class TWindowCommands;

// The texts the window uses in more than one place.
inline constexpr const char* kPrnrComboHint =
    "Geselecteerd project|* voor alle, type projectnaam of projectnummer";
inline constexpr const char* kCloseQuestionHead = "TAVO afsluiten?";
inline constexpr const char* kStorageUnreachableText =
    "Tavodrive en Databaseserver zijn niet bereikbaar voor opslag";
inline constexpr const char* kSettingsNotSavedText =
    "Omdat de database niet correct kon worden geopend,\r\nworden nu de instellingen niet opgeslagen.";
inline constexpr const char* kTavoEndLine = "===== TAVO END";

// The 13 items of the record panel's status box, in order.
QStringList StatusPickItems();

// The program-wide date and number forms of the datasets, taken from the
// Dutch format settings of the program.
void ApplyDatasetFormatSettings();

// The window owns the objects of the database features (stream query and
// switching, project selection, dataset handlers, sleep watcher) and wires
// them to its controls; the features reach the window back through the
// service interfaces of its small parts (status, record files, browser page,
// panels), never through the window itself.
class TFormPIndex : public QMainWindow
{
    Q_OBJECT
public:
    // `datamodule` is the program's database module (owned by the start-up);
    // `settings` the run's settings records, which the window hands to the
    // parts it makes (both outlive the window).
    TFormPIndex(TDatamoduleTavo* datamodule, TProgramSettings& settings, QWidget* parent = nullptr);
    ~TFormPIndex() override;

    // ---- creation and first showing ----
    void FormCreate();
    void FormShow();
    bool ConfigurationCheck();
    // The unusable configured paths, newest first; "" when all are usable.
    QString CheckGetfunctionsOK();
    // Lists the missing template files in Memo1; returns Memo1's text.
    QString CheckFilesNeededOK();
    void UserChange();
    void PanelNavigatorStyle();
    // Value pairs of an SQL text: "first second" per row (é as e) into
    // `items` and Memo1; false when the query could not run.
    bool DBGridPulldownFields(const QString& sql, const QString& field1, QStringList& items,
                              const QString& field2);
    // The record panel's project pick list: the projects that are not dormant.
    void FillProjectPickList();
    // The [ModelFiles] entries into the model-file list and the record
    // panel's document types, both listed in Memo1.
    void ReadModelFileList();
    // The expert page ("TabSheetExpert"), its contents made now when they
    // are not yet (they are made when the page is first shown).
    QWidget* EnsureExpertTab();
    // Runs `fill` on the expert page's tool bar ("PanelExpertTools"): now
    // when the page is made, else when it is.
    void WithExpertTools(std::function<void(QWidget* bar)> fill);
    // The user's notes editor, made once (the start-up makes it).
    class TFormWP* NotesEditor();
    // The notes editor as the last page of the page control; its command
    // "Notities" shows that page.
    void InitDock();
    void ShowNotesPage();
    // The main browser on the what's-new page, when one is set.
    void ShowWhatsNew();
    // The preview blanked with its hint, the main browser on the help pages
    // when no what's-new page is set.
    void ShowStartPages();
    bool FirstShowDone() const { return m_firstShowDone; }
    // ExpertMode follows the check state of ActionExpert (unchecked at start);
    // shows or hides the expert menu, the pages "Expert" and "Grafiek" and
    // the expert-only commands.
    void Setexpert();

    // ---- display ----
    // The user's dark mode and menu mode, applied by the start-up once the
    // window has read the user's settings.
    void ApplyDisplaySettings();
    // The menu mode 0-3: 0 the bar of stream buttons, 1 that bar and the
    // closed side bar of category buttons, 2 the side bar alone, 3 both.
    void HamburgerIndexSet(int index);
    QAction* ActionHamburger = nullptr; // "Menu" (3 opties voor knoppenconfiguratie)
    TSideBar* SplitView1 = nullptr;     // the side bar of category buttons
    // ">" / "<": the record panel narrowed to a strip, or back to its width.
    void ActionDisplayPanelDBShrinkExecute(bool shrink);
    // ---- project folders and the folder panel ----
    // The folder into which a document of the current record is filed (the
    // correspondent's subfolder when there is one); `targetPrnr` names the
    // project in the log only.
    QString ProjectSubdir(const QString& targetPrnr) const;
    // The folder of a stream root for a project, with the correspondent's subfolder.
    QString ProjectStreamSubdir(const QString& streamRoot, const QString& prnr) const;

    // The layout record (widths and pane, written at closing).
    TFormLayout& Layout() { return *m_layout; }
    // The storage-location button's menu and the choice of location.
    TStorageLocations& StorageLocations() { return *m_storage; }
    // "Alleen dit project": the one state of the check mark and of the
    // grid's project limit; a change fetches the stream again.
    void SetOnlyThisPrnr(bool on);
    // The commands that open the auxiliary windows.
    TWindowCommands* WindowCommands() const { return m_windowCommands; }

    // ---- user level and menu options ----
    // Ctrl held: toggles ActionExpert first. Raises the level one step and
    // applies it (menu commands by tag, tool bars, UserlevelTell).
    void ActionUserlevelUpExecute();
    void ActionUserlevelDownExecute();
    void UserlevelTell();
    // Rebuilds the stream buttons and the navigation panes from
    // ThisUser.MenuOptions.
    void ShowUserMenu();

    // ---- tools of the expert page ----
    void ClearLogClick();        // empties MemoLog
    void ClrMemo1Click();        // empties Memo1
    void MemoSqlClick();         // the stream query's SQL and record count to Memo1
    void ActionGuidNewExecute(); // a new GUID without braces to Memo1
    // "TestFieldnames": the stream and its visible columns' fields to Memo1.
    void TestFieldnamesClick();

    // The document list's web addresses and pictures; null without a
    // document list.
    TDocumentMarks* DocumentMarks() const { return m_documentMarks; }

    // ---- status line and counters ----
    // Describes the dataset's filter in the status line.
    void FilterInfo(const Dataset& dataset);
    // The text of a status bar panel (0 the status line, 1-4 the counters).
    QString StatusPanelText(int panel) const;
    // A click (or double click) on the status bar at x (status bar
    // coordinates): checks (unchecks) "only this project", then acts on
    // the panel under x. Returns the panel acted on, -1 for none.
    int StatusBar1Click(int x, bool doubleClick = false);
    // The heartbeat of the expert page.
    void TimerPulsTimer();

    // ---- document names of the registers (see TDocumentNames) ----
    TDocumentNames* DocumentNames() const { return m_documentNames.get(); }

    // ---- user settings ----
    void ThisUserIniReadAndProces(const QString& fileName);
    // "Join Team": the account's tavo.ini, then its company's netwtavo.ini,
    // into the temporary folder; the grids close on success.
    bool ActionDownloadThisUserSettingsExecute();
    // "Login": the browser window on the Teams address.
    void ActionLoginExecute();

    // ---- shutdown ----
    // Whether the window may close; always writes the layout.
    bool FormCloseQuery();
    // Saves what closing saves; `StorageUnreachable` skips all saving.
    void FormClose();
    void FormDestroy();

    // ---- the record's files and the file index of the current project ----
    TRecordFileList& RecordFileList() { return m_recordFiles; }
    // ---- the browser page ----
    TBrowserPage& BrowserPage() { return m_browser; }
    // The preview of the navigator's "Preview" pane.
    TPreviewBrowser& Preview() { return m_preview; }
    // The folder panel of the navigator's "Mappen" pane, made now when it is
    // not yet (the pane makes it when first shown).
    class TFolderPanel* Folders();
    // ---- the portal's link trees: the collection and web-index panes ----
    TTreePanels& Portal() { return m_portal; }

    // ---- leaving and returning ----
    // The application lost the focus: the moment, the status texts and the
    // program state saved.
    void AppDeactivate();
    // The application got the focus back (after the first showing only).
    void AppActivate();
    void ProgramStateSave();
    // Reconnects, reopens a closed stream query where it was, and the rest
    // that follows the current row.
    void ProgramStateRestore();
    void ProgramStateInit();
    // True when the local IPv4 address changed since the last connection;
    // a lost database is reconnected then.
    bool CheckIpAddressChange();
    // Neither the current project's text folder nor the database can be
    // reached; sets StorageUnreachable.
    bool CheckStorageUnreachable();
    // The connection report for the feedback mail.
    QString ConnectionStatusHtml() const;
    // An exception that reached the message loop: a lost connection is
    // restored; every one is logged and shown in the status line.
    void ApplicationEvents1Exception(const QString& message);
    // "Database disconnect": closes the link and reports what each query does.
    void ActionDisconnectExecute();
    // The clock and the local address the activation rules read: the
    // system's unless a test hands its own (which outlives the window).
    void SetSurroundings(const ActivationSurroundings& surroundings) { m_surroundings = &surroundings; }
    // How often a return ran the dropped-files import step.
    int ActivationImportRuns() const { return m_activationImports; }

    // Set when neither Tavodrive nor database can be reached; closing then
    // saves nothing.
    bool StorageUnreachable = false;
    // The domain whose users are told that settings were not saved (a setting).
    QString SupportDomain = QStringLiteral("velkaro.nl");

    // ---- project administration ----
    // The projects stream with all projects, open for editing.
    void TabProjectShowAll();

    // ---- project selection ----
    // Selects the project whose box item holds the first word of the text
    // and fetches the current stream (see TProjectSelection).
    bool ProjectSelectedOK(const QString& Aprnr);

    // The contacts listing's column hook: the ticked columns of the publish
    // column picker (TFormDBHtml) when that form is there; else the hook
    // stays uninstalled. `form` may be null.
    void InstallContactColumnHook(QWidget* form);
    // The start-up's auxiliary forms; the first showing installs the
    // contact column hook through them.
    void SetAuxiliaryForms(TAuxiliaryForms forms) { m_auxiliaryForms = std::move(forms); }
    const TAuxiliaryForms& AuxiliaryForms() const { return m_auxiliaryForms; }
    // The forms as the window's parts keep them: what the window is given
    // later is found through it.
    TAuxiliaryForms AuxiliaryFormsOfTheWindow() const
    {
        return TAuxiliaryForms(
            [this](const QMetaObject& form, bool make) { return m_auxiliaryForms.Find(form, make); });
    }
    // Whether the first showing has read the user's settings into the forms.
    bool UserSettingsRead() const { return m_userSettingsRead; }
    // The auxiliary forms the window keeps one of itself (the notes editor,
    // the version window, the text search, the RSS
    // editor, the SMS window), made now when not yet; null for others.
    QWidget* OwnAuxiliaryForm(const QMetaObject& form);
    // Whether OwnAuxiliaryForm gives a form of the class (without making it).
    bool OwnsAuxiliaryForm(const QMetaObject& form) const;

    // The status line's text.
    QString StatusText() const { return m_status.StatusText(); }
    // The status line, wait cursor, caption and log lines.
    TWindowStatus& Status() { return m_status; }

    // ---- components ----
    // What the reports menu builds on.
    struct ReportWidgets
    {
        TGridPage* gridPage; // the grid page of the main query
        QWidget* chartTab;   // the cross table's tab (CrossTable, WithChartTab)
        QToolBox* navBar;    // the navigation bar AdvNavBar1
        QTabWidget* pages;   // the main page control
    };
    ReportWidgets ReportsWidgets() const;
    // The cross table StringGridCrt of the tab "Grafiek", the tab made now
    // when it is not yet (it is made when first shown).
    QTableWidget* CrossTable();
    // Runs `fill` on the tab "Grafiek" and its cross table: now when the tab
    // is made, else when it is.
    void WithChartTab(std::function<void(QWidget* page, QTableWidget* grid)> fill);
    // The navigation panel (it can be undocked from the window, so a search
    // from the window does not always reach it) and its status bar.
    QWidget* NavigatorPanel() const { return PanelLeft; }
    QStatusBar* NavigatorStatusBar() const { return StatusBar2; }

    QTimer TimerMijn;
    QTimer TimerPuls;
    QTimer TimerConnected;
    QTimer TimerGrid;
    QTimer TimerZoek;
    // The project selection's timer (500 ms after the last change of the
    // project box); running at creation.
    QTimer* TimerPrnrChange = nullptr;

    QStringList MyProjectList;
    bool StringGridDialoogMode = false;
    bool ImportingXML = false;

    TDatamoduleTavo* Datamodule() const { return m_datamodule; }
    TStreamQuery* StreamQuery() const { return m_streamQuery.get(); }
    TStreams* Streams() const { return m_streams.get(); }
    TProjectSelection* ProjectSelection() const { return m_selection.get(); }
    TDatasetCallbacks* DatasetCallbacks() const { return m_callbacks.get(); }
    TSleepWatcher* SleepWatcher() const { return m_sleepWatcher; }
    // The record panel beside the grid (see database/recordpanel_ui.h).
    TRecordPanel* RecordPanelWidget() const { return RecordPanel; }
    // The main grid's clicks, sort and colours (see database/maingrid_ui.h).
    class TMainGrid* MainGrid() const { return m_mainGrid; }
    // The grid's dataset, picked records and record files (database/gridselection.h).
    class TGridSelection* GridSelection() const { return m_gridSelection; }
    TTextSearch* TextSearch() const { return m_textSearch; }
    class TGridDragDrop* GridDragDrop() const { return m_gridDragDrop; }
    class TTextSearchBar* TextSearchBar() const { return m_textSearchBar; }

    // The layout's part of the window as the stream features and the
    // project selection see it; with the status, the record's files and the
    // browser page, what the stream features talk to.
    TWindowPanels& Panels() { return m_panels; }
    // The panes of the navigation bar, in their order.
    enum NavPane {
        kNavContacts,
        kNavCollection,
        kNavWebIndex,
        kNavFolders,
        kNavPreview,
        kNavCalendar,
        kNavChart
    };
    static constexpr int kNavPaneCount = kNavChart + 1;
    // The reports and the portal's publishing commands, made by their
    // installers (null until then).
    class TReportsUi* Reports() const { return m_reports; }
    class TPortalPublishing* Publishing() const { return m_publishing; }
    // The project's publisher: the upload list, the uploads, the server folders.
    class TPortalPublisher& Publisher() const { return *m_publisher; }
    class THtmlTools* HtmlTools() const { return m_htmlTools; }
    StreamWindowParts Parts();
    // The project the window works on; the parts that follow a project
    // change connect to it.
    TCurrentProject& CurrentProject() { return m_project; }
    // The run's settings records.
    TProgramSettings& Settings() const { return m_settings; }
    // The paths of the window's settings and current project.
    TPaths Paths() const { return TPaths(m_settings, m_project); }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // A start-up step, for the splash while it is up (the start-up connects
    // before creation).
    void startupStepAnnounced(const QString& text);
    // At every return to the program: what was dropped into the user's
    // import folder since `since` is due to be imported.
    void droppedFilesImportDue(TDateTime since);

private:
    // ---- the window's own commands and steps (no caller outside it) ----
    // The calendar pane's period: the current month.
    void SetPeriodToCurrentMonth();
    // The configured folders checked, into Memo1.
    void CheckDirectoriesIntoMemo();
    // "Donkere weergave": flips the dark mode unless the grid's record is
    // being edited.
    void ActionDisplayDarkmodeExecute();
    // The menu-mode button: modes 1, 2, 0, 1, ... at each press.
    void ActionHamburgerExecute();
    // The named layouts of "B&eeld" > "&Layout".
    void ActionDisplayLayoutStandardExecute();
    void ActionDisplayLayoutBareExecute();
    // "Maximale Browser" (F11): the browser page with the index panel
    // toggled; off again, the standard layout.
    void ActionDisplayLayoutFullScreenExecute(bool on);
    void ActionDisplayLayoutKnowledgeExecute();
    void ActionDisplayLayoutRecordingExecute();
    void ActionDisplayToAutomodeExecute();
    void ActionDisplayFullScreenExecute();
    // "Menubars": the menu bar and the index panel's width in four steps.
    void ActionOnderhoudMenuBarsExecute();
    // "Mappen": the folder panel of the navigation bar.
    void ActionShowFoldersExecute();
    // "Create MyProjects": the user's MyProjects folder, after asking.
    void ActionMyProjectsFolderCreateExecute();
    // Alt-click on the folder list: a folder to the picture gallery, a page,
    // PDF or picture to the browser; the path in the status line.
    void RzShellListFoldersClick(const QString& path);
    void ActionUserlevelTestExecute() { UserlevelTell(); }
    void ActionUserShowSqlExecute(bool on);
    void ActionExpertShowStopwatchExecute(bool on);
    void ActionUserShowContactsExecute(bool on);
    // "Tell Sql and Filter": the stream query's SQL and filter in the browser.
    void ActionExpertTellSqlExecute();
    // "ExportXml": the stream's rows as XML.
    void ExportXmlClick();
    // "Toon alle projecten": the projects stream without status filter.
    void ActionShowAllProjectsExecute();
    // "Alle Projecten": the project administration without status filter.
    void ToonAlleProjectenClick();
    // "Correspondentie": the correspondence stream searched for the contact.
    void ActionContactsShowCorrespondentieExecute();
    // "Projecten": the visual overview of the current projects, else of all,
    // else the project administration.
    void ActionProjectIndexShowCurrentlExecute();
    // The import list's menu before it opens: the decomposition's hints.
    void PopupMenuDragDropPopup();
    void StatusbarFill(int vragen, int acties, int uitgegaan, int ingekomen);
    // Double click on the project bar: the stream bar laid out again.
    void ControlBarTopDblClick();
    void TimerMijnTimer();
    void ThisUserIniClose();
    // Writes the company settings this run changed (in the settings dialog)
    // into the all-users settings file, read anew first: keys others changed
    // meanwhile stay theirs.
    void AllUsersIniClose();
    // "AllInOneWrite": every settings record and the layout into one file in
    // the user's temporary folder (readable by the user only); the listing,
    // passwords masked, in Memo1. Returns the file.
    QString BtnAllIniWriteClick();
    // "Save Ini &As...": Thisuser.ini and Alluser.ini in the chosen file's folder.
    void FileSaveIniAsAccept(const QString& chosenFile);
    // "Download User settings": the settings package of an address, installed
    // after the user's OK.
    bool ActionSettingsdownloadExecute();
    bool FormCloseTavodriveOK() const;
    bool FormCloseDatabaseOK();
    // The return: the connection checked and refreshed after 600 seconds
    // away or a lost link, the grids restored, the file index and the
    // record's files read again after 600 seconds, the dropped files imported.
    void AllActivate();
    // The connection indicator: blinks while connected.
    void TimerConnectedTimer();
    // The storage-location menu at the storage-location button.
    void ImageCloudPopUp();

    friend class TWindowPanels;
    TDateTime Now() const;
    QString CurrentIPAddress() const;
    bool DatabaseConnected() const;
    bool contactsQueryLost() const;
    void connectApplicationState();
    // Refreshes the four counters of open work.
    void TimerMijnTimerDo();
    void buildLayout();
    void buildTopBars();
    QWidget* buildLeftPanel();
    QWidget* buildDatabasePage();
    void connectContactPanel();
    QWidget* buildExpertPage();
    void fillExpertPage(QWidget* page);
    void fillChartPage(QWidget* page);
    void createActions();
    void createTimers();
    void createUserlevelActions();
    void buildStatusBar();
    void applyUserlevel();
    void applyExpertVisibility();
    void applyMenuOptions();
    void buildUserlevelMenus(QMenuBar* bar, QMenu* tools, QMenu* view);
    QWidget* buildExpertTools(QWidget* page);
    void createDatabaseFeatures();
    void createTextSearch();
    void createImportList();
    // The files of the grid's selected rows (the current row when none is
    // selected), through the export commands.
    QStringList GetDBGridSelectedfiles();
    // The support, refresh and test-tool commands into the menus.
    void createToolCommands();
    // The popup menus' rules, the screen menu and the query tool bar.
    void createWindowMenus();
    void connectRecordPanel();
    void connectMainGrid();
    void createWindowCommands();
    void createTreePanes();
    void createHtmlTools();
    void markPanesNotBuilt();
    // The pick list (FormCombobox) at the mouse: false when cancelled.
    bool pickValue(const QString& caption, QString& value, const QStringList& values);
    // The keys held with a click on a stream button.
    static unsigned streamKeys();
    void startupStep(const QString& text);
    void showRecordPanel();
    // The memo under the record panel from the current record.
    void showRecordMemo();
    // The status filter panel shown (its Beeld item follows), then focused.
    void showStatusFilter();
    // The project folders under the index root, as the project box's full list.
    void reloadProjectList();
    // DBMemo1, made now when it is not yet.
    QPlainTextEdit* recordMemo();
    void createLayout();
    void createStorageLocations();
    void createFolderCommands();
    void buildFolderPane(QWidget* page);
    void rememberCompanySettings();
    struct TStreamFolderState streamFolderState() const;
    QToolBar* controlBarTop() const;
    void syncLayoutChecks();
    void statusBarFollowsIndex();
    void baseLayout();
    // The query tool bar hidden (the layouts that leave it out).
    void hideQueryToolBar();
    void writeLayout(const QString& iniFile);
    // The window placement from a settings file.
    void readPlacement(const QString& fileName);
    void createSettingsCommands();
    void createMenuForwards();
    void createDocumentMarkCommands();
    void syncUserFile(const QString& name);
    // ---- widgets and actions only the window itself uses ----
    QToolBox* AdvNavBar1 = nullptr;
    QWidget* PanelLeft = nullptr;
    QStatusBar* StatusBar2 = nullptr;
    QTabWidget* PageControlMain = nullptr;
    TGridPage* GridPage = nullptr;
    QTableWidget* StringGridCrt = nullptr;
    TDocumentList* m_documentList = nullptr;
    TImportList* m_importList = nullptr;
    TDocumentMarks* m_documentMarks = nullptr;
    TNewDocument* m_newDocument = nullptr;
    QVBoxLayout* m_importBox = nullptr;
    TVekComboboxList* ComboBoxListPrnr = nullptr;
    QAction* ActionDisplayDarkmode = nullptr;
    QAction* ActionTrashAutoTavoport = nullptr;
    QAction* ActionOnlyThisPrnr = nullptr;
    QAction* ActionExpert = nullptr;
    QAction* ActionUserlevelUp = nullptr;
    QAction* ActionUserShowSql = nullptr;
    QAction* ActionExpertShowStopwatch = nullptr;
    QAction* ActionUserShowContacts = nullptr;
    QAction* ActionShowFilterState = nullptr;
    QAction* ActionDisplayStateZ = nullptr; // "Statusfilter"
    QAction* ActionToolBarQuery = nullptr;
    // "Projecten": the projects stream, with the project commands as its menu.
    QAction* ActionProjecten = nullptr;
    QLabel* LabelMenu = nullptr;
    QToolBar* ToolBarProject = nullptr;
    QComboBox* ComboboxTextSearch = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QLineEdit* Edit1 = nullptr; // the export formula
    QPlainTextEdit* MemoSql = nullptr;
    QPlainTextEdit* MemoLog = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* StatusLine = nullptr;
    QMenu* MenuProjectCommands = nullptr;
    QMenu* MenuExtraExpert = nullptr;
    QToolBar* ToolBarGlobal = nullptr;
    QToolButton* BtnCloud = nullptr;
    QWidget* PanelDBright = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    TRecordPanel* RecordPanel = nullptr;
    QTableWidget* StringGridDB = nullptr; // the record panel's grid
    QComboBox* ComboBoxDirs = nullptr;
    QWidget* PanelDragDrop = nullptr;
    class TFolderPanel* FolderPanel = nullptr; // made with its pane (Folders)
    class TLazyPage* m_foldersPage = nullptr;
    class TContactPanel* ContactPanel = nullptr;
    QCheckBox* CheckBoxShowrecord = nullptr;
    class TLazyPage* PanelDBmemo = nullptr;
    QPlainTextEdit* DBMemo1 = nullptr; // made with its panel (recordMemo)
    QAction* ActionVTnavPublish = nullptr;
    QAction* ActionVTNavWebmenuLock = nullptr;
    QAction* ActionMyDropBox = nullptr;
    QAction* ActionUserlevelDown = nullptr;
    QAction* ActionUserlevelTest = nullptr;
    // Panels 1 to 4 of StatusBar1 (panel 0 is StatusLine).
    QLabel* StatusPanels[kStatusPanelCount] = {};
    QWidget* TabSheetDBGrid = nullptr;
    QWidget* TabSheetExpert = nullptr;
    QWidget* PanelProject = nullptr;
    QToolBar* ControlBarTop = nullptr;
    QWidget* m_navPanes[kNavPaneCount] = {};
    class TReportsUi* m_reports = nullptr;           // owned by the window (QObject parent)
    class TPortalPublisher* m_publisher = nullptr;   // owned by the window (QObject parent)
    class TPortalPublishing* m_publishing = nullptr; // owned by the window (QObject parent)
    class THtmlTools* m_htmlTools = nullptr;         // owned by the window (QObject parent)
    class TWebAccess* m_webAccess = nullptr;         // owned by the window (QObject parent)
    QWidget* PanelExpertTools = nullptr;             // made with the expert page

    TDatamoduleTavo* m_datamodule;
    TProgramSettings& m_settings;
    TCurrentProject m_project;
    // The folder pane's source box, answered also while the pane is not made.
    TFolderSource m_folderSource{m_project, m_settings};
    TWindowStatus m_status{this, m_settings.MyClouds};
    TRecordFileList m_recordFiles{m_datamodule, m_status, m_project, m_settings};
    // Made before the parts that are handed it.
    TWindowPanels m_panels{*this};
    TBrowserPage m_browser{m_project, m_settings};
    TPreviewBrowser m_preview{m_browser, m_status};
    TTreePanels m_portal{m_settings, m_project, m_panels, AuxiliaryFormsOfTheWindow()};
    class TFormBrowser* m_ownBrowserWindow = nullptr; // when the start-up made none
    std::unique_ptr<TStreamQuery> m_streamQuery;
    std::unique_ptr<TStreams> m_streams;
    std::unique_ptr<TDatasetCallbacks> m_callbacks;
    std::unique_ptr<TProjectSelection> m_selection;
    std::unique_ptr<TFieldSearch> m_fieldSearch;
    TTextSearch* m_textSearch = nullptr;             // owned by the window (QObject parent)
    class TTextSearchBar* m_textSearchBar = nullptr; // owned by the window (QObject parent)
    class TGridDragDrop* m_gridDragDrop = nullptr;   // owned by the window (QObject parent)
    class TDocExportCommands* m_docExport = nullptr; // owned by the window (QObject parent)
    class TToolCommands* m_tools = nullptr;          // owned by the window (QObject parent)
    class TWindowMenus* m_menus = nullptr;           // owned by the window (QObject parent)
    class TMainGrid* m_mainGrid = nullptr;           // owned by the window (QObject parent)
    class TGridSelection* m_gridSelection = nullptr; // owned by the window (QObject parent)
    class TFieldChanges* m_fieldChanges = nullptr;   // owned by the window (QObject parent)
    class TGridCommands* m_gridCommands = nullptr;   // owned by the window (QObject parent)
    TFormDBTextSearch* m_formDBTextSearch =
        nullptr; // owned by the window (widget parent), made when first shown
    TFormDBTextSearch* formDBTextSearch();
    class DocumentNameAdapter;
    std::unique_ptr<DocumentNameAdapter> m_documentNameAdapter;
    std::unique_ptr<TDocumentNames> m_documentNames;
    TAuxiliaryForms m_auxiliaryForms;
    TSleepWatcher* m_sleepWatcher = nullptr;
    // How long after creation the sleep watcher starts listening.
    static constexpr int kSleepWatcherDelayMs = 1000;
    TWindowCommands* m_windowCommands = nullptr; // owned by the window (QObject parent)
    QSplitter* m_splitterV1 = nullptr;
    QMenu* m_menuFile = nullptr;
    QMenu* m_menuView = nullptr;
    QMenu* m_menuTools = nullptr;
    QMenu* m_menuHelp = nullptr;
    std::unique_ptr<TFormLayout> m_layout;
    class TStorageLocations* m_storage = nullptr;           // owned by the window (QObject parent)
    const ActivationSurroundings* m_surroundings = nullptr; // the system's when null
    int m_menuBarState = 3;
    int m_hamburgerPresses = 0;
    QMap<QString, QString> m_companyAtLoad;
    QAction* ActionDisplayLayoutStandard = nullptr;
    QAction* ActionDisplayLayoutBare = nullptr;
    QAction* ActionDisplayLayoutFullScreen = nullptr;
    QAction* ActionDisplayLayoutKnowledge = nullptr;
    QAction* ActionDisplayLayoutRecording = nullptr;
    QAction* ActionDisplayToAutomode = nullptr;
    QAction* ActionDisplayFullScreen = nullptr;
    QAction* ActionShowIndex = nullptr;
    QAction* ActionShowToolbarTop = nullptr;
    QAction* ActionOnderhoudMenuBars = nullptr;
    QAction* ActionShowFolders = nullptr;
    QAction* ActionMyProjectsFolderCreate = nullptr;
    // Panes of the navigation bar whose feature is not in the program yet.
    QStringList m_panesNotBuilt;
    // Stands in for the project selection's timer when there is no database module.
    QTimer m_idlePrnrTimer;
    QLabel* m_labelZoek = nullptr;
    QString m_memoField;
    bool m_contactHookInstalled = false;
    class TFormWP* m_notes = nullptr;       // the notes editor, made once
    class TLazyPage* m_notesPage = nullptr; // its page of the page control
    class TLazyPage* m_expertPage = nullptr;
    class TLazyPage* m_chartPage = nullptr;
    // The user's notes file (roaming; the closing syncs it with the server copy).
    static QString NotesFileName();
    QList<QAction*> m_streamActions;
    QString m_lastStartupStep;
    // The start-up's stopwatch start; later fetches restart the stopwatch.
    TDateTime m_startMoment;
    QString m_baseCaption = QStringLiteral("TAVO");
    bool m_firstShowDone = false;
    int m_activationImports = 0;
    bool m_leftOnce = false; // the application lost the focus once since creation
    bool m_closing = false;
    bool m_closed = false;
    bool m_userSettingsRead = false;
};

// The start-up's step that creates the main window.
class TTavoStartup;
QMainWindow* CreateFormPIndex(TTavoStartup& startup);

} // namespace tavo
