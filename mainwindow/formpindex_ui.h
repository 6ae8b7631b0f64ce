#pragma once

// The main window of the main program: project box, stream tool bar, the
// register grid with its record panel and the record's file list, the
// browser, expert and chart pages, the navigation panes on the left and the
// two status bars. It owns the stream query and the stream switching of the
// database subsystem and is the window those reach through StreamServices.
//
// Operations of features that are not in this program yet are left out in
// one marked place each ("not built yet"); their panes and pages are there,
// empty, so the layout is the one the users know.

#include "database/streamservices.h"
#include "foundation/datetime.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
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
class QWidget;

namespace tavo {

class TDatamoduleTavo;
class TGridPage;
class TStreamQuery;
class TStreams;
class TVekComboboxList;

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

class TFormPIndex : public QMainWindow, public StreamServices
{
    Q_OBJECT
public:
    // `datamodule` is the program's database module (owned by the start-up).
    explicit TFormPIndex(TDatamoduleTavo* datamodule, QWidget* parent = nullptr);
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
    bool FirstShowDone() const { return m_firstShowDone; }

    // ---- user settings ----
    void ThisUserIniReadAndProces(const QString& fileName);
    void ThisUserIniClose();
    void AllUsersIniClose();

    // ---- shutdown ----
    // Whether the window may close; always writes the layout.
    bool FormCloseQuery();
    // Saves what closing saves; `StorageUnreachable` skips all saving.
    void FormClose();
    void FormDestroy();
    bool FormCloseTavodriveOK() const;
    bool FormCloseDatabaseOK();
    void TreeviewFilesNotify() {}
    // Set by the connection watch when neither Tavodrive nor database can be
    // reached; closing then saves nothing.
    bool StorageUnreachable = false;
    // The domain whose users are told that settings were not saved (a setting).
    QString SupportDomain = QStringLiteral("velkaro.nl");

    // ---- project selection ----
    // Makes the project of the text current and fetches the current stream.
    void ProjectSelect(const QString& projectText);

    // The status line's text.
    QString StatusText() const;

    // ---- components (names as the other features use them) ----
    TVekComboboxList* ComboBoxListPrnr = nullptr;
    QToolButton* BtnCloud = nullptr;
    QLabel* LabelMenu = nullptr;
    QToolBar* ToolBarProject = nullptr;
    QComboBox* ComboboxTextSearch = nullptr;
    QToolBox* AdvNavBar1 = nullptr;
    QWidget* PanelLeft = nullptr;
    QStatusBar* StatusBar2 = nullptr;
    QTabWidget* PageControlMain = nullptr;
    TGridPage* GridPage = nullptr;
    QListWidget* ListViewOpen = nullptr;
    QWidget* PanelDBright = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QTableWidget* StringGridDB = nullptr;
    QComboBox* ComboBoxDBState = nullptr;
    QComboBox* ComboBoxDBPrnr = nullptr;
    QComboBox* ComboBoxDBlt = nullptr;
    QComboBox* ComboBoxDirs = nullptr;
    QWidget* PanelDragDrop = nullptr;
    QComboBox* CmbboxUrls1 = nullptr;
    QTextBrowser* AdvWebBrowser1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPlainTextEdit* MemoSql = nullptr;
    QPlainTextEdit* MemoLog = nullptr;
    QLabel* Label2 = nullptr;
    QTableWidget* StringGridCrt = nullptr;
    QComboBox* CmbBoxFolderSource = nullptr;
    QLabel* StatusLine = nullptr;

    QAction* ActionDisplayDarkmode = nullptr;
    QAction* ActionTrashAutoTavoport = nullptr;
    QAction* ActionVTnavPublish = nullptr;
    QAction* ActionVTNavWebmenuLock = nullptr;
    QAction* ActionMyDropBox = nullptr;
    QAction* ActionOnlyThisPrnr = nullptr;

    QTimer TimerMijn;
    QTimer TimerPuls;
    QTimer TimerConnected;
    QTimer TimerGrid;
    QTimer TimerZoek;
    QTimer TimerPrnrChange;

    QStringList HistoryList;
    QStringList MyProjectList;
    int HistoryIndex = -1;
    bool FDBGrid1KeyDown = false;
    bool StringGridDialoogMode = false;
    bool ImportingXML = false;

    TDatamoduleTavo* Datamodule() const { return m_datamodule; }
    TStreamQuery* StreamQuery() const { return m_streamQuery.get(); }
    TStreams* Streams() const { return m_streams.get(); }

    // ---- MainWindowServices ----
    void Userinfo(const QString& text) override;
    void WaitBegin(const QString& text) override;
    void WaitEnd(const QString& text) override;
    void SetApplicationTitle(const QString& title) override;
    QString TavodrivesAvail() const override;

    // ---- StreamServices ----
    QString UserinfoText() const override { return StatusText(); }
    void MemoLogAdd(const QString& text) override;
    void LogExpertMessage(const QString& text) override;
    void SetMemoSql(const QString& sql) override;
    QString StreamLabel() const override;
    void SetStreamLabel(const QString& text) override;
    void UncheckFilterAction() override {}
    QString ActivePageCaption() const override;
    void ToolBarProjectRelayout() override {}
    void SetStreamActionChecked(const QString& actionName, bool checked) override;
    void ShowGridPage() override;
    void PageControlMainSet() override;
    void SetLocationsGridVisible(bool visible) override;
    void SetRecordAreaEnabled(bool enabled) override;
    void SetDropPanelVisible(bool visible) override;
    void SetMailSelectionEnabled(bool enabled) override;
    void SetNewDocumentEnabled(bool enabled) override;
    void SetCreateDocumentCaption(const QString& caption) override;
    void SetFolderBoxItems(const QStringList& items) override;
    QString TextSearchText() const override;
    QStringList TextSearchItems() const override;
    void SetTextSearchText(const QString& text) override;
    void FillTextSearchBox(Dataset& dataset, int fieldIndex) override;
    void FlushKeyboardMessages() override;
    void TreeviewFilesReset() override;
    int TreeviewFilesCount() const override { return 0; }
    void ListViewOpenReset() override;
    void SetRecordFilesVisible(bool visible) override;
    void ShowRecordFiles(bool mustFind) override;
    void FindDocsInTreeviewfiles() override {}
    void FindDrawingsInPubl() override {}
    bool BrowserIsVisible() const override;
    void SelectFavorite(const QString& name) override;
    void SetUrlToPrnr() override;
    void SetUrlBox(const QString& url) override;
    void WebBrowserGoToUrl() override;
    void SetTabbrowser() override;
    void FocusBrowser() override;
    void WebbrowserMainBrowseStreamTheme(const QString& stream, const QString& theme) override;
    void WebBrowserMainBrowseLocalPage(const QString& fileName) override;
    QString WebBrowserGetUrl() const override;
    void LeftTabSet(int index) override;
    QString ProjectFolderFromDirsList(const QString& name) override;
    void SetShellFolder(const QString& folder) override;
    void ShellFolderUp() override {}
    void ListViewPicturesShow(const QString& folder) override;
    void ActionImageBrowseExecute() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLayout();
    void buildTopBars();
    QWidget* buildLeftPanel();
    QWidget* buildDatabasePage();
    QWidget* buildBrowserPage();
    QWidget* buildExpertPage();
    void createActions();
    void createTimers();
    void startupStep(const QString& text);
    void showRecordPanel();
    void writeLayout(const QString& iniFile);
    void readLayout();
    void syncUserFile(const QString& name);

    TDatamoduleTavo* m_datamodule;
    std::unique_ptr<TStreamQuery> m_streamQuery;
    std::unique_ptr<TStreams> m_streams;
    QList<QAction*> m_streamActions;
    QString m_lastStartupStep;
    // The start-up's stopwatch start; later fetches restart the stopwatch.
    TDateTime m_startMoment;
    QString m_baseCaption = QStringLiteral("TAVO");
    bool m_firstShowDone = false;
    bool m_closing = false;
    bool m_closed = false;
    int m_waitDepth = 0;
};

// The start-up's step that creates the main window.
class TTavoStartup;
QMainWindow* CreateFormPIndex(TTavoStartup& startup);

} // namespace tavo
