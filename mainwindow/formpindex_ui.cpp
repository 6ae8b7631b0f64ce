#include "mainwindow/formpindex_ui.h"

#include "foundation/editablecombo_ui.h"
#include "foundation/lazypage_ui.h"
#include "foundation/objectnames.h"

#include "communication/formbrowser_ui.h"
#include "database/reports_ui.h"
#include "mainwindow/browserpage_ui.h"
#include "mainwindow/docexportcommands_ui.h"
#include "mainwindow/griddragdrop_ui.h"
#include "mainwindow/htmltools_ui.h"
#include "mainwindow/portalmenu_ui.h"
#include "mainwindow/reportsmenu_ui.h"
#include "mainwindow/sidebar_ui.h"
#include "mainwindow/textsearchbar_ui.h"
#include "mainwindow/toolcommands_ui.h"
#include "mainwindow/windowmenus_ui.h"
#include "webportal/linkroutines.h"
#include "webportal/linktreedocument.h"
#include "webportal/linktreeservices.h"

#include "mainwindow/folderpanel_ui.h"

#include "mainwindow/displaymodes_ui.h"
#include "mainwindow/docmarks_ui.h"
#include "mainwindow/documentlist_ui.h"
#include "mainwindow/documentnames.h"
#include "mainwindow/experttools.h"
#include "mainwindow/fileindex.h"
#include "mainwindow/importlist_ui.h"
#include "mainwindow/newdocument_ui.h"
#include "mainwindow/recordfiles.h"
#include "mainwindow/startup_ui.h"
#include "mainwindow/startupvalues.h"
#include "mainwindow/streamfolders.h"
#include "mainwindow/tavoapplication_ui.h"
#include "mainwindow/userlevels.h"
#include "mainwindow/windowcommands_ui.h"

#include "database/callbacks.h"
#include "database/datamoduletavo.h"
#include "database/documentnumbers.h"
#include "database/fieldchanges_ui.h"
#include "database/fieldsearch.h"
#include "database/fieldsearch_ui.h"
#include "database/gridcommands_ui.h"
#include "database/gridpage_ui.h"
#include "database/gridselection.h"
#include "database/maingrid_ui.h"
#include "database/projectselection_ui.h"
#include "database/projectvars.h"
#include "database/recordpanel.h"
#include "database/recordpanel_ui.h"
#include "database/sleepwatcher.h"
#include "database/streamquery.h"
#include "database/streams.h"
#include "database/streamtests.h"
#include "database/templatefill.h"
#include "database/textsearch.h"
#include "settings/allsettings.h"
#include "settings/appinfo.h"
#include "settings/appinfo_ui.h"
#include "settings/appupdate.h"
#include "settings/clouds.h"
#include "settings/globals.h"
#include "settings/loadsettings.h"
#include "settings/nameaddress.h"
#include "settings/pagesdlg_ui.h"
#include "settings/pathgetters.h"
#include "settings/programlog.h"
#include "settings/projectfolders.h"
#include "settings/tavocontact.h"
#include "settings/webtemplates.h"
#include "webportal/formpubl_ui.h"
#include "webportal/formthemetreecheck_ui.h"
#include "webportal/portalpublisher_ui.h"
#include "webportal/portalpublishing_ui.h"
#include "webportal/webaccess_ui.h"

#include "communication/auxdialogs_ui.h"
#include "communication/contactpanel.h"
#include "communication/contactpanel_ui.h"
#include "communication/formqr_ui.h"
#include "communication/noteseditor_ui.h"
#include "foundation/datasetdialogs_ui.h"
#include "foundation/dates.h"
#include "foundation/dbgrid_ui.h"
#include "foundation/files.h"
#include "foundation/formatsettings.h"
#include "foundation/formplacement_ui.h"
#include "foundation/pathtemplates.h"
#include "foundation/shell.h"
#include "foundation/tavostyle_ui.h"
#include "foundation/userlog.h"
#include "foundation/vekcombobox_ui.h"
#include "ftppublisher/formtavoftp_ui.h"
#include "ftppublisher/ftpaccountcheck.h"
#include "mainwindow/publishactions_ui.h"
#include "platform/dataset.h"
#include "platform/hooks.h"
#include "platform/localpath.h"
#include "platform/pathdelimiters.h"
#include "platform/userinteraction.h"
#include "settings/streamnames.h"

#include <algorithm>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTime>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <utility>

#include <cmath>
#include <optional>

namespace tavo {

namespace {

// Delphi-style format letters to Qt's: months are "M", minutes "m".
QString qtDatePattern(const QString& delphi)
{
    QString out;
    for (const QChar c : delphi)
        out += (c == QLatin1Char('m')) ? QLatin1Char('M') : c;
    return out;
}
QString qtTimePattern(const QString& delphi)
{
    QString out = delphi;
    out.replace(QLatin1String("nn"), QLatin1String("mm"));
    out.replace(QLatin1String("hh"), QLatin1String("HH"));
    return out;
}

// The stream buttons of the project tool bar: action name and caption.
struct StreamButton
{
    const char* action;
    const char* caption;
    void (TStreams::*run)(StreamKeys, const TStreams::Project&);
};

} // namespace

QStringList StatusPickItems()
{
    return {QString(),
            QStringLiteral("1 Top Prioriteit"),
            QStringLiteral("2 Zeer belangrijk"),
            QStringLiteral("3 Belangrijk"),
            QStringLiteral("4 Doen"),
            QStringLiteral("5 Reminder"),
            QStringLiteral("P Prematuur"),
            QStringLiteral("C ter Controle"),
            QStringLiteral("D Definitief"),
            QStringLiteral("F Fasedocument"),
            QStringLiteral("V Vervallen"),
            QStringLiteral("X Afgehandeld"),
            QStringLiteral("Z slapend...")};
}

void ApplyDatasetFormatSettings()
{
    const TFormatSettings& fs = FormatSettings();
    DatasetFormats& df = DatasetFormatSettings();
    df.dateFormat = qtDatePattern(fs.shortDateFormat);
    df.timeFormat = qtTimePattern(fs.longTimeFormat);
    df.dateTimeFormat = df.dateFormat + QLatin1Char(' ') + df.timeFormat;
    df.decimalSeparator = fs.decimalSeparator;
}

// ---- construction and layout ----

StreamWindowParts TFormPIndex::Parts()
{
    return {m_panels, m_status, m_recordFiles, m_browser, *RecordPanel, m_project, m_settings};
}

TFormPIndex::TFormPIndex(TDatamoduleTavo* datamodule, TProgramSettings& settings, QWidget* parent)
    : QMainWindow(parent), m_datamodule(datamodule), m_settings(settings),
      m_project(settings.ThisUser, settings.MyClouds)
{
    ExeLogLine(QStringLiteral("FormPIndex creating"));
    setObjectName(QStringLiteral("FormPIndex"));
    setWindowTitle(m_baseCaption);
    connect(&m_portal, &TTreePanels::statusMessage, this,
            [this](const QString& text) { StatusBar2->showMessage(text); });
    createActions();
    createUserlevelActions();
    m_tools = new TToolCommands(this);
    buildLayout();
    m_status.Attach(StatusLine, Memo1, MemoSql, MemoLog);
    m_recordFiles.Attach(m_documentList);
    // No register to show files of: the manual's demo videos instead.
    connect(&m_recordFiles, &TRecordFileList::demoVideosRequested, this, [this] {
        if (!m_settings.Addresses.DemoVideosUrl.isEmpty()) {
            m_browser.SetUrlBox(m_settings.Addresses.DemoVideosUrl);
            m_browser.WebBrowserGoToUrl();
            m_browser.SetTabbrowser();
        }
    });
    createTimers();
    if (m_datamodule) {
        m_streamQuery = std::make_unique<TStreamQuery>(*m_datamodule, Parts(), *GridPage);
        GridPage->SetDataSet(&m_datamodule->QueryTavo);
    }
    if (m_streamQuery) {
        m_streams = std::make_unique<TStreams>(Parts(), *m_streamQuery, *GridPage, m_portal);
        m_recordFiles.SetStreams(m_streams.get());
        // The check mark shows the fetches' project limit, whoever changes it.
        ActionOnlyThisPrnr->setChecked(m_streamQuery->OnlyThisPrnr());
        connect(m_streamQuery.get(), &TStreamQuery::onlyThisPrnrChanged, ActionOnlyThisPrnr,
                &QAction::setChecked);
    }
    createDatabaseFeatures();
    createTreePanes();
    // A project logo clicked in the browser selects its project; the page's
    // HTML, when asked for, arrives in Memo1.
    connect(&m_browser, &TBrowserPage::projectLogoClicked, this, [this](const QString& folder) {
        if (m_selection)
            m_selection->ProjectSetPrnr(folder);
    });
    m_browser.SetWebIndex(&m_portal.WebIndex().tree);
    connect(&m_browser, &TBrowserPage::memoText, this,
            [this](const QString& text) { m_status.SetMemo1(text.split(QLatin1Char('\n'))); });
    // The preview: the record's files, the grid's focus, its documents' web addresses.
    if (m_documentList) {
        m_preview.WatchFileList(m_documentList->ListView(), m_documentList->PopupMenuDocs(), m_panels);
        // Alt-click and report files of the list go to the preview.
        connect(m_documentList, &TDocumentList::previewRequested, &m_preview,
                &TPreviewBrowser::PreviewFilename);
    }
    connect(&m_preview, &TPreviewBrowser::recordFilesRequested, this,
            [this] { m_recordFiles.ShowRecordFiles(false); });
    connect(&m_preview, &TPreviewBrowser::gridFocusRequested, this, [this] {
        if (GridPage->DBGrid1->isVisible())
            GridPage->DBGrid1->setFocus();
    });
    m_reports = InstallReports(*this);
    m_publisher = new TPortalPublisher(AuxiliaryFormsOfTheWindow(), m_project, this);
    m_publisher->setObjectName(QStringLiteral("PortalPublisher"));
    const TPortalMenu portal = InstallPortalMenu(*this);
    m_publishing = portal.publishing;
    m_webAccess = portal.access;
    createWindowCommands();
    createToolCommands();
    createHtmlTools();
    markPanesNotBuilt();
    createLayout();
    createStorageLocations();
    createFolderCommands();
    m_documentNameAdapter = std::make_unique<DocumentNameAdapter>(*this);
    m_documentNames =
        std::make_unique<TDocumentNames>(*m_documentNameAdapter, m_project, m_settings.ThisSystem);
    createImportList();
    createMenuForwards();
    createDocumentMarkCommands();
    // The grid-bound commands follow the database tab.
    if (m_mainGrid) {
        // Found in one walk over the window's actions: a search by name walks
        // the whole window for each name (and all of it for one not there).
        const QStringList names = {
            QStringLiteral("ActionNewDocument"),       QStringLiteral("ActionProjectNew"),
            QStringLiteral("ActionDBGridSelectedSum"), QStringLiteral("ActionCrosstableDefault"),
            QStringLiteral("ActionCrosstableVert"),    QStringLiteral("ActionFilterSwitch"),
            QStringLiteral("ActionSearchDoc2"),        QStringLiteral("PopUpDocsFind")};
        QList<QObject*> gridBound = FindChildrenNamed(this, names, QAction::staticMetaObject);
        gridBound << ComboboxTextSearch;
        m_mainGrid->SetGridBound(gridBound);
        QWidget* databaseTab = GridPage;
        connect(PageControlMain, &QTabWidget::currentChanged, m_mainGrid, [this, databaseTab] {
            m_mainGrid->PageControlMainChange(PageControlMain->currentWidget() == databaseTab ||
                                              PageControlMain->currentWidget()->isAncestorOf(databaseTab));
        });
    }
    createWindowMenus();
    resize(1280, 800);
    connectApplicationState();
    ApplicationExceptionHandler() = [this](const QString& message) { ApplicationEvents1Exception(message); };
}

void TFormPIndex::createDatabaseFeatures()
{
    TimerPrnrChange = &m_idlePrnrTimer;
    if (m_datamodule && m_streams) {
        // The module was made before the window: the window's status plugs in.
        m_datamodule->SetServices(&m_status);
        m_callbacks = std::make_unique<TDatasetCallbacks>(*m_datamodule, m_panels, m_panels, m_status,
                                                          m_recordFiles, *GridPage, *RecordPanel, m_settings);
        connect(m_callbacks.get(), &TDatasetCallbacks::recordShowRequested, this,
                &TFormPIndex::showRecordPanel);
        connectRecordPanel();
        connectMainGrid();
        connect(m_streamQuery.get(), &TStreamQuery::queryOpened, this,
                [this] { m_callbacks->QueryTavoInit(); });
        m_selection = std::make_unique<TProjectSelection>(
            ComboBoxListPrnr, *m_datamodule, m_panels, m_panels, m_status, m_recordFiles, m_browser, m_portal,
            *m_streams, m_project, m_settings, m_panels, GridPage);
        connect(m_mainGrid, &TMainGrid::limitToProjectRequested, m_selection.get(),
                &TProjectSelection::LimitToProject);
        connect(m_selection.get(), &TProjectSelection::recordShowRequested, this,
                &TFormPIndex::showRecordPanel);
        TimerPrnrChange = &m_selection->TimerPrnrChange;
        connect(m_streams.get(), &TStreams::projectSelectRequested, this,
                [this](const QString& prnr) { ProjectSelectedOK(prnr); });
        connect(m_streams.get(), &TStreams::projectsShowActueelRequested, m_selection.get(),
                &TProjectSelection::ActionProjectsShowActueel);
        connect(m_selection.get(), &TProjectSelection::projectsShowAllRequested, this,
                &TFormPIndex::TabProjectShowAll);
        connect(m_selection.get(), &TProjectSelection::projectAdministrationRequested, this,
                &TFormPIndex::TabProjectShowAll);
        m_selection->FillCommandMenu(MenuProjectCommands);
        m_selection->FillCommandMenu(GridPage->PopupMenuProjects);
        connect(m_streams.get(), &TStreams::showRecordRequested, this, &TFormPIndex::showRecordPanel);
        connect(m_selection.get(), &TProjectSelection::recordPanelPrnrRequested, RecordPanel,
                [this](const QString& prnr) { RecordPanel->SetCell(kRowPrnr, prnr); });
        m_sleepWatcher = new TSleepWatcher(
            [this](int event) {
                if (m_callbacks)
                    m_callbacks->PowerBroadcast(event);
            },
            this, TSleepWatcher::ListenLater);
        // The system bus is joined once the window is up: the first showing
        // does not wait for it.
        QTimer::singleShot(kSleepWatcherDelayMs, m_sleepWatcher, &TSleepWatcher::Listen);
        createTextSearch();
    }
    // The project box's hint: short before the bar, long after it.
    const QString hint = QString::fromUtf8(kPrnrComboHint);
    ComboBoxListPrnr->setToolTip(hint.section(QLatin1Char('|'), 0, 0));
    ComboBoxListPrnr->setStatusTip(hint.section(QLatin1Char('|'), 1));
    TimerPrnrChange->setObjectName(QStringLiteral("TimerPrnrChange"));
    TimerPrnrChange->setInterval(500);
    TimerPrnrChange->setSingleShot(true);
    TimerPrnrChange->start();
}

// The record panel: what it asks of the window. The stream query sets it up
// after every fetch itself; the contact grid reads its captions with it.
void TFormPIndex::connectRecordPanel()
{
    RecordPanel->SetDataSet(&m_datamodule->QueryTavo);
    connect(RecordPanel, &TRecordPanel::mainGridEnableRequested, GridPage->DBGrid1, &QWidget::setEnabled);
    // A dropped mail's contact is looked up among the contacts of all projects.
    connect(RecordPanel, &TRecordPanel::contactSearchRequested, this, [this](const QString& contact) {
        if (!ContactPanel)
            return;
        if (ContactPanel->ContactOnlyThisProject()) {
            ContactPanel->OnlyThisProjectBox()->setChecked(false);
            ContactPanel->CheckBoxContactClick();
        }
        ContactPanel->SearchEdit()->setText(contact);
        ContactPanel->Editznaam1Change();
    });
    connect(m_streamQuery.get(), &TStreamQuery::labelsRead, this, [this](const QString& languageIni) {
        if (ContactPanel)
            ContactPanel->LoadGridLayoutFile(languageIni);
    });
}

// The main grid's clicks, double clicks, title clicks and colours.
void TFormPIndex::connectMainGrid()
{
    TDBGrid* grid = GridPage->DBGrid1;
    // The grid's dataset, its picked records and the record's files, for
    // every feature that works on them.
    m_gridSelection = new TGridSelection(this);
    m_gridSelection->SetDataSet(grid->DataSet());
    m_recordFiles.SetSelection(m_gridSelection);
    RecordPanel->SetSelection(m_gridSelection);
    connect(m_gridSelection, &TGridSelection::currentValuesChanged, this, &TFormPIndex::showRecordMemo);
    m_mainGrid = new TMainGrid(grid, &TimerGrid,
                               {*m_gridSelection, m_panels, m_panels, m_status, m_recordFiles, m_browser,
                                *m_streamQuery, *m_callbacks, m_settings, m_project, m_panels},
                               this);
    connect(m_mainGrid, &TMainGrid::projectLineChosen, this, &TFormPIndex::ProjectSelectedOK);
    connect(m_mainGrid, &TMainGrid::previewRecordFileRequested, this, [this] {
        const QString file = m_recordFiles.CurrentFile();
        if (!file.isEmpty())
            m_preview.PreviewFilename(file);
    });
    connect(m_mainGrid, &TMainGrid::contactManagerRequested, this, [this](bool onlyThisProject) {
        OpenContactManager(m_datamodule->QueryTavo, Paths(), onlyThisProject, m_status);
    });
    connect(m_mainGrid, &TMainGrid::statusFilterRequested, this, &TFormPIndex::showStatusFilter);
    // Choosing X, Y or Z in the record panel shows it too.
    connect(RecordPanel, &TRecordPanel::statusFilterRequested, this, &TFormPIndex::showStatusFilter);
    m_mainGrid->InstallInputHandling();
    m_mainGrid->AddCommands(GridPage->PopupMenuDBGrid, GridPage->PopupMenuProjects);

    // "Records wijzigen...": one field of the selected records at once.
    m_fieldChanges = new TFieldChanges(
        grid, {m_panels, m_status, m_recordFiles, *RecordPanel, m_panels, *m_callbacks, Paths()}, this);
    QMenu* menu = m_fieldChanges->CreateMenu(this);
    for (QMenu* popup : {GridPage->PopupMenuDBGrid, GridPage->PopupMenuActions, GridPage->PopupMenuProjects})
        popup->addMenu(menu);

    // Selection, clipboard, exports, backup and project administration.
    m_gridCommands = new TGridCommands(grid, m_panels, m_status, m_settings, m_panels, *m_callbacks, this);
    connect(m_gridCommands, &TGridCommands::projectsShowAllRequested, this, &TFormPIndex::TabProjectShowAll);
    connect(m_gridCommands, &TGridCommands::projectNumberChosen, this,
            [this](const QString& prnr) { m_selection->ProjectSetPrnr(prnr); });
    // The publisher is made after the grid.
    connect(m_gridCommands, &TGridCommands::publishRequested, this,
            [this](const QString& file) { m_publisher->PublishFile(file); });
    connect(m_gridCommands, &TGridCommands::streamRunRequested, m_streams.get(), &TStreams::RunStream);
    // A new filter each time: the search box's old text would switch it off.
    connect(m_gridCommands, &TGridCommands::columnFilterRequested, this,
            [this](int column, const QString& value) {
                {
                    const QSignalBlocker quiet(ComboboxTextSearch);
                    ComboboxTextSearch->setEditText(QString());
                }
                if (m_textSearch)
                    m_textSearch->FilterColumn(column, value, false);
            });
    connect(m_gridCommands, &TGridCommands::titleClickRequested, m_mainGrid,
            [this](int column) { m_mainGrid->DBGrid1TitleClick(column, Qt::NoModifier); });
    QMenu* mine = m_menuTools->addMenu(QStringLiteral("Mijn selecties"));
    mine->setObjectName(QStringLiteral("MenuMijnSelecties"));
    mine->addActions(m_gridCommands->MyActions());
    QMenu* gridMenus[] = {GridPage->PopupMenuDBGrid,   GridPage->PopupMenuActions,
                          GridPage->PopupMenuProjects, GridPage->PopupMenuContacts,
                          GridPage->PopupMenuAnySql,   GridPage->PopupMenuAnySqlExpert};
    for (QMenu* popup : gridMenus) {
        popup->addSeparator();
        popup->addActions(m_gridCommands->GridActions());
    }
    addActions(m_gridCommands->GridActions()); // Ctrl+A in the grid
    QMenu* data = m_menuTools->addMenu(QStringLiteral("Gegevens"));
    data->setObjectName(QStringLiteral("MenuGegevens"));
    data->addActions(m_gridCommands->GridActions());
    GridPage->PopupMenuProjects->addActions(m_gridCommands->ProjectActions());
    MenuProjectCommands->addActions(m_gridCommands->ProjectActions());
}

// Project administration: all projects on the projects stream, every column
// writable, the status column with the project status letters.
void TFormPIndex::TabProjectShowAll()
{
    m_panels.ShowGridPage();
    ToolBarProject->setEnabled(false);
    if (m_streamQuery->OnlyThisPrnr())
        m_streamQuery->SetOnlyThisPrnr(false);
    m_panels.SetStreamLabel(QString::fromLatin1(kStreamProjecten));
    m_streams->TabControl1Change();
    m_recordFiles.SetRecordFilesVisible(false);
    m_panels.SetLocationsGridVisible(true);
    DBGridColumnsWritable(GridPage->DBGrid1);
    const QStringList states{QStringLiteral("A Acquisitie"), QStringLiteral("C Concept"),
                             QStringLiteral("D Definitief"), QStringLiteral("X Afgesloten"),
                             QStringLiteral("Y archiveren"), QStringLiteral("Z slapend")};
    if (GridPage->ColumnCount() > 3)
        GridPage->SetColumnPickList(3, states, int(states.size()));
    else
        ShowTimedMessage(QStringLiteral("Error in TabProjectShowAll, AddStringsToStrings"));
    ToolBarProject->setEnabled(true);
}

// The search box filters the grid: typed words over the checked columns,
// the field search dialog over the box for choosing them.
void TFormPIndex::createTextSearch()
{
    m_fieldSearch = std::make_unique<TFieldSearch>();
    // The dialog is made when it first shows: its state is the field search's.
    m_textSearch = new TTextSearch(*m_streamQuery, Parts(), *GridPage, *m_fieldSearch, m_panels, this);
    if (m_mainGrid)
        m_mainGrid->SetTextSearch(m_textSearch);
    ConnectTextSearch(*m_textSearch, *m_streamQuery, *m_streams);
    connect(ComboboxTextSearch, &QComboBox::editTextChanged, m_textSearch,
            [this] { m_textSearch->ComboboxTextSearchChange(); });
    TTextSearchBarParts bar;
    bar.search = m_textSearch;
    bar.box = ComboboxTextSearch;
    m_textSearchBar = new TTextSearchBar(bar, this);
}

TFormDBTextSearch* TFormPIndex::formDBTextSearch()
{
    if (!m_formDBTextSearch && m_fieldSearch)
        m_formDBTextSearch = new TFormDBTextSearch(*m_fieldSearch, this);
    return m_formDBTextSearch;
}

// What the document names read of the window: the stream label, the
// module's connection, the project folders and the record panel.
class TFormPIndex::DocumentNameAdapter : public TDocumentNameServices
{
public:
    explicit DocumentNameAdapter(TFormPIndex& form) : m_form(form) {}

    QString Tabname() const override { return m_form.Panels().StreamLabel(); }
    QSqlDatabase Database() const override
    {
        return m_form.m_datamodule ? m_form.m_datamodule->MyConnection1.Database() : QSqlDatabase();
    }
    // The incoming documents are filed in the project's Ingekomen folder,
    // all others in its Tekst folder (or the stream's folder on the storage
    // location in use), in the correspondent's own subfolder when there is
    // one: the one route to a new document's folder.
    QString ProjectSubdir(const QString& Aprnr) override
    {
        TStreamFolderState state = m_form.streamFolderState();
        if (!Aprnr.isEmpty())
            state.prnr = Aprnr;
        const QString folder = ProjectSubdirOf(state, m_form.m_settings, state.prnr);
        return folder.isEmpty() ? QString() : withDelimiter(folder);
    }
    QString ProjectPublSubdir(const QString& Aprnr) override
    {
        return withDelimiter(Aprnr.isEmpty() ? m_form.Paths().GetrootPubl()
                                             : m_form.Paths().GetrootPublOf(Aprnr));
    }
    QString PanelValue(int row) const override { return m_form.RecordPanel->Cell(row); }
    void SetPanelValue(int row, const QString& value) override { m_form.RecordPanel->SetCell(row, value); }
    Dataset* GridDataset() const override
    {
        return m_form.m_datamodule ? &m_form.m_datamodule->QueryTavo : nullptr;
    }
    void Showrecord() override { m_form.showRecordPanel(); }

private:
    static QString withDelimiter(const QString& folder) { return WithTrailingDelimiter(folder, u'/'); }

    TFormPIndex& m_form;
};

// The document names' route, so the window and the names file alike.
QString TFormPIndex::ProjectSubdir(const QString& targetPrnr) const
{
    return m_documentNameAdapter->ProjectSubdir(targetPrnr);
}

// Files dropped beside the grid are filed on the current document stream.
void TFormPIndex::createImportList()
{
    m_importList = new TImportList(m_panels, m_recordFiles, *m_documentNames, *RecordPanel, *m_documentList,
                                   m_settings.ThisUser, PanelDragDrop);
    connect(m_importList, &TImportList::userInfo, this,
            [this](const QString& text) { m_status.Userinfo(text); });
    connect(m_importList, &TImportList::streamRefreshRequested, this, [this] {
        if (m_streams)
            m_streams->TabControl1Change();
    });
    connect(m_importList, &TImportList::streamRequested, this, [this](bool incoming) {
        if (!m_streams)
            return;
        if (incoming)
            m_streams->ActionIngekomen();
        else
            m_streams->ActionUit();
    });
    m_importList->ListViewDrop()->setMaximumHeight(120);
    m_importList->SetFolderBox(ComboBoxDirs);
    m_gridDragDrop = new TGridDragDrop(GridPage->DBGrid1, m_panels, this);
    connect(m_gridDragDrop, &TGridDragDrop::importDropped, m_importList, &TImportList::ImportDroppedOnRecord);
    connect(m_documentList, &TDocumentList::forwardRequested, m_importList,
            &TImportList::ActionDocumentFwdExecute);
    connect(m_documentList, &TDocumentList::copiedForImport, m_importList, &TImportList::Import1file);
    connect(m_documentList, &TDocumentList::copyToTavoportRequested, m_importList,
            &TImportList::CopyToTavoport);
    connect(this, &TFormPIndex::droppedFilesImportDue, m_importList, &TImportList::DropTavoportFilesSince);
    // The import menu's entries that hand over to other parts of the window.
    connect(m_importList, &TImportList::foldersShowRequested, this, &TFormPIndex::ActionShowFoldersExecute);
    connect(m_importList, &TImportList::webMenuImportRequested, this, [this] {
        if (m_webAccess)
            m_webAccess->ActionVTnavLoadMenuaccesTxt->trigger();
    });
    connect(m_importList, &TImportList::publicationSettingsRequested, this,
            [this] { ShowPublicationSettings(m_settings, this); });
    if (m_windowCommands)
        m_importList->MoreMenu()->addActions(
            {m_windowCommands->ActionFormInfoshow, m_windowCommands->ActionCreateExtraFolders});
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_importList->ImportButton());
    buttons->addWidget(m_importList->CancelButton());
    m_importBox->insertWidget(1, m_importList->ListViewDrop());
    m_importBox->insertLayout(2, buttons);
    auto* port = new QHBoxLayout;
    port->addWidget(m_importList->TavoPortButton());
    port->addWidget(m_importList->AutoImportBox());
    port->addStretch();
    m_importBox->addLayout(port);

    m_newDocument = new TNewDocument(m_panels, m_recordFiles, *m_documentNames, *RecordPanel, *m_documentList,
                                     PanelDragDrop);
    connect(m_newDocument, &TNewDocument::userInfo, this,
            [this](const QString& text) { m_status.Userinfo(text); });
    connect(m_newDocument, &TNewDocument::streamRefreshRequested, this, [this] {
        if (m_streams)
            m_streams->TabControl1Change();
    });
    connect(m_newDocument, &TNewDocument::outgoingStreamRequested, this, [this] {
        if (m_streams)
            m_streams->ActionUit();
    });
    buttons->addWidget(m_newDocument->NewButton());
    m_importBox->insertWidget(3, m_newDocument->PanelDocCreate());
    // The new document of another type and the (older) report with the
    // current contact's address, from the file menu.
    auto startNew = [this](const char* name, const QString& caption, const QString& hint,
                           std::function<void()> then) {
        QAction* a = m_menuFile->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setToolTip(hint);
        connect(a, &QAction::triggered, this, [this, then] {
            AdvNavBar1->setCurrentIndex(0);
            m_newDocument->PanelDocCreate()->show();
            then();
        });
    };
    startNew("ActionNewDocumentOther", QStringLiteral("Nieuw Document"),
             QStringLiteral("Nieuw document aanmaken"),
             [this] { m_newDocument->ActionNewDocumentExecute(QStringLiteral("o")); });
    startNew("ActionNewVerslag", QStringLiteral("Nieuw Verslag"), QStringLiteral("Nieuw verslag (obsolete)"),
             [this] {
                 m_newDocument->ActionNewDocumentExecute(QStringLiteral("v"));
                 if (ContactPanel)
                     ContactPanel->StuurBrief();
             });
}

// The document list's web addresses and pictures, from its menu and the
// import menu.
void TFormPIndex::createDocumentMarkCommands()
{
    if (!m_documentList)
        return;
    m_documentMarks = new TDocumentMarks(*m_documentList, m_datamodule, *m_documentNames, m_portal, m_status,
                                         m_settings, m_project, this);
    m_documentMarks->AddCommands();
    connect(m_importList, &TImportList::imageLinkRequested, m_documentMarks,
            &TDocumentMarks::PublishThisCenteredImageLinkHtml);
}

TFormPIndex::~TFormPIndex()
{
    ExeLogLine(QStringLiteral("Destroying FormPIndex"));
    ApplicationExceptionHandler() = nullptr;
    // The index panel comes home from its own window first.
    if (m_windowCommands)
        m_windowCommands->SplitIndex(false);
    FormDestroy();
    // The document list reaches the record files and the status line, which
    // go before the child widgets.
    m_recordFiles.Attach(nullptr);
    delete m_documentList;
    m_documentList = nullptr;
    delete m_sleepWatcher;
    m_sleepWatcher = nullptr;
    // The child widgets outlive the stream objects; what they signal while
    // they are taken down must not reach this window any more.
    for (QObject* child : findChildren<QObject*>())
        QObject::disconnect(child, nullptr, this, nullptr);
    // The text search and its dialog hold the field search and the stream
    // query: they go before those do.
    delete m_formDBTextSearch;
    m_formDBTextSearch = nullptr;
    delete m_textSearch;
    m_textSearch = nullptr;
    m_fieldSearch.reset();
    m_selection.reset();
    m_callbacks.reset();
    m_streams.reset();
    m_streamQuery.reset();
    m_documentNames.reset();
    m_documentNameAdapter.reset();
}

void TFormPIndex::createActions()
{
    ActionDisplayDarkmode = new QAction(QStringLiteral("Darkmode"), this);
    ActionDisplayDarkmode->setObjectName(QStringLiteral("ActionDisplayDarkmode"));
    ActionDisplayDarkmode->setToolTip(QStringLiteral("Wissel Light/Dark mode"));
    ActionDisplayDarkmode->setCheckable(true);
    ActionTrashAutoTavoport = new QAction(QStringLiteral("Tavoport automatisch opruimen"), this);
    ActionTrashAutoTavoport->setObjectName(QStringLiteral("ActionTrashAutoTavoport"));
    ActionTrashAutoTavoport->setCheckable(true);
    ActionTrashAutoTavoport->setToolTip(
        QStringLiteral("Geïmporteerde bestanden uit de Tavoport meteen naar de prullenbak"));
    connect(ActionTrashAutoTavoport, &QAction::triggered, this, [this](bool on) {
        m_settings.ThisUser.Edit()->MyAutoTrashTavoport = on;
        m_status.Userinfo(on ? QStringLiteral("Tavoport automatisch opruimen aan")
                             : QStringLiteral("Tavoport automatisch opruimen uit"));
    });
    ActionVTnavPublish = new QAction(QStringLiteral("Publiceren"), this);
    ActionVTnavPublish->setObjectName(QStringLiteral("ActionVTnavPublish"));
    ActionVTNavWebmenuLock = new QAction(QStringLiteral("Webmenu afschermen"), this);
    ActionVTNavWebmenuLock->setObjectName(QStringLiteral("ActionVTNavWebmenuLock"));
    ActionMyDropBox = new QAction(QStringLiteral("Mijn Dropbox"), this);
    ActionMyDropBox->setObjectName(QStringLiteral("ActionMyDropBox"));
    ActionOnlyThisPrnr = new QAction(QStringLiteral("Alleen dit project"), this);
    ActionOnlyThisPrnr->setObjectName(QStringLiteral("ActionOnlyThisPrnr"));
    ActionOnlyThisPrnr->setCheckable(true);
    ActionOnlyThisPrnr->setChecked(true);
    connect(ActionOnlyThisPrnr, &QAction::triggered, this,
            [this](bool checked) { SetOnlyThisPrnr(checked); });
    ActionExpert = new QAction(QStringLiteral("Expert"), this);
    ActionExpert->setObjectName(QStringLiteral("ActionExpert"));
    ActionExpert->setCheckable(true);
    ActionExpert->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+E")));
    addAction(ActionExpert);
    connect(ActionExpert, &QAction::triggered, this, [this] { Setexpert(); });
}

void TFormPIndex::createTimers()
{
    // Their work belongs to the features that use them; here they get the
    // intervals and states the window starts with.
    const struct
    {
        QTimer* timer;
        const char* name;
        int interval;
        bool enabled;
    } timers[] = {
        {&TimerMijn, "TimerMijn", 60000, false},
        {&TimerPuls, "TimerPuls", 500, true},
        {&TimerConnected, "TimerConnected", 1000, false},
        {&TimerGrid, "TimerGrid", 10, false},
        {&TimerZoek, "TimerZoek", 500, false},
    };
    for (const auto& t : timers) {
        t.timer->setObjectName(QString::fromLatin1(t.name));
        t.timer->setInterval(t.interval);
        if (t.enabled)
            t.timer->start();
    }
    TimerMijn.setSingleShot(true);
    // The heartbeat label of the expert page.
    connect(&TimerPuls, &QTimer::timeout, this, [this] { TimerPulsTimer(); });
    connect(&TimerMijn, &QTimer::timeout, this, [this] { TimerMijnTimer(); });
    connect(&TimerConnected, &QTimer::timeout, this, [this] { TimerConnectedTimer(); });
}

void TFormPIndex::buildLayout()
{
    buildTopBars();

    auto* central = new QWidget(this);
    auto* centralLayout = new QHBoxLayout(central);
    centralLayout->setContentsMargins(2, 2, 2, 2);
    auto* SplitterV1 = new QSplitter(Qt::Horizontal, central);
    m_splitterV1 = SplitterV1;
    SplitterV1->setObjectName(QStringLiteral("SplitterV1"));
    SplitterV1->addWidget(buildLeftPanel());

    auto* PanelMain = new QWidget(SplitterV1);
    PanelMain->setObjectName(QStringLiteral("PanelMain"));
    auto* mainLayout = new QVBoxLayout(PanelMain);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    PageControlMain = new QTabWidget(PanelMain);
    PageControlMain->setObjectName(QStringLiteral("PageControlMain"));
    PageControlMain->addTab(buildDatabasePage(), QStringLiteral("Database"));
    m_browser.Build(PageControlMain, QStringLiteral("Browser"), &m_status);
    PageControlMain->addTab(buildExpertPage(), QStringLiteral("Expert"));
    // The cross table and its chart, made when first shown or needed.
    m_chartPage = new TLazyPage([this](QWidget* page) { fillChartPage(page); }, PageControlMain);
    m_chartPage->setObjectName(QStringLiteral("TabSheetCrosstable"));
    PageControlMain->addTab(m_chartPage, QStringLiteral("Grafiek"));
    mainLayout->addWidget(PageControlMain, 1);
    SplitterV1->addWidget(PanelMain);
    SplitterV1->setStretchFactor(0, 0);
    SplitterV1->setStretchFactor(1, 1);
    SplitterV1->setSizes({250, 1000});
    centralLayout->addWidget(SplitterV1);
    setCentralWidget(central);
    // The side bar of category buttons, shown by the menu modes 1 to 3.
    SplitView1 = new TSideBar(central);

    // StatusBar1: the status line and the four counters of open work.
    buildStatusBar();
    // LabelZoek: the selected project, as the searches take it.
    m_labelZoek = new QLabel(this);
    m_labelZoek->setObjectName(QStringLiteral("LabelZoek"));
    statusBar()->addPermanentWidget(m_labelZoek);
}

void TFormPIndex::buildTopBars()
{
    // PanelTopMenu: the main menu bar.
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("ActionMainMenuBar1"));
    QMenu* file = bar->addMenu(QStringLiteral("&Bestand"));
    m_menuFile = file;
    QAction* quit = file->addAction(QStringLiteral("&Afsluiten"));
    quit->setObjectName(QStringLiteral("ActionExit"));
    connect(quit, &QAction::triggered, this, &QWidget::close);
    QMenu* view = bar->addMenu(QStringLiteral("B&eeld"));
    m_menuView = view;
    view->addAction(ActionDisplayDarkmode);
    view->addAction(ActionOnlyThisPrnr);
    QMenu* tools = bar->addMenu(QStringLiteral("E&xtra"));
    m_menuTools = tools;
    tools->setToolTipsVisible(true);
    tools->addAction(ActionTrashAutoTavoport);
    QAction* templates = tools->addAction(QStringLiteral("Templates"));
    templates->setObjectName(QStringLiteral("BtnInfoTemplates"));
    connect(templates, &QAction::triggered, this,
            [this] { ShowMessage(QStringLiteral("Check benodigde files\r") + CheckFilesNeededOK()); });
    QAction* publSettings = tools->addAction(QStringLiteral("Publicatie instellingen..."));
    publSettings->setObjectName(QStringLiteral("ActionPublSettings"));
    connect(publSettings, &QAction::triggered, this, [this] { ShowPublicationSettings(m_settings, this); });
    QAction* themeTree = tools->addAction(QStringLiteral("Themetreetest"));
    themeTree->setObjectName(QStringLiteral("BtnThemeTreeTest"));
    connect(themeTree, &QAction::triggered, this, [this] { ShowThemeTreeCheck(this); });
    QAction* maintenance = tools->addAction(QStringLiteral("Onderhoud"));
    maintenance->setObjectName(QStringLiteral("ActionMaintanance"));
    maintenance->setToolTip(QStringLiteral("Programma Instellingen"));
    maintenance->setStatusTip(QStringLiteral("Instellingen voor brdrijf en deze gebruiker"));
    connect(maintenance, &QAction::triggered, this, [this] {
        TPagesDlgHost host;
        for (int p = 0; p < kMenuOptionCount; ++p)
            host.MenuOptionNames << (MenuOptionAction(p).isEmpty() ? MenuOptionPane(p) : MenuOptionAction(p));
        static TFtpAccountCheck ftpAccountCheck;
        host.FtpTester = &ftpAccountCheck;
        const bool accepted = ActionMaintananceExecute(this, m_settings, host) == QDialog::Accepted;
        if (m_datamodule)
            m_datamodule->Reconnect();
        if (!m_settings.Switches.ExpertMode)
            Setexpert();
        UserChange();
        ShowUserMenu();
        if (accepted) {
            ThisUserIniClose();
            AllUsersIniClose();
            // the publisher connects with the account as saved now
            if (TFormTavoFTP* ftp = FormTavoFTP())
                ftp->readFtpSettings();
        }
        ProjectSelectedOK(ComboBoxListPrnr->currentText());
    });
    buildUserlevelMenus(bar, tools, view);
    m_menuHelp = bar->addMenu(QStringLiteral("&Help"));

    // ControlBarTop: project box, storage location, stream label and buttons,
    // text search.
    auto* top = ControlBarTop = new QToolBar(QStringLiteral("Project"), this);
    top->setObjectName(QStringLiteral("ControlBarTop"));
    top->setMovable(false);
    top->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    addToolBar(Qt::TopToolBarArea, top);
    top->installEventFilter(this);
    // The menu-mode button first: it switches between the stream buttons
    // and the side bar of category buttons.
    ActionHamburger =
        new QAction(QIcon::fromTheme(QStringLiteral("open-menu-symbolic")), QStringLiteral("Menu"), this);
    ActionHamburger->setObjectName(QStringLiteral("ActionHamburger"));
    ActionHamburger->setToolTip(QStringLiteral("3 opties voor knoppenconfiguratie"));
    connect(ActionHamburger, &QAction::triggered, this, [this] { ActionHamburgerExecute(); });
    top->addAction(ActionHamburger);
    if (QWidget* button = top->widgetForAction(ActionHamburger)) {
        button->setObjectName(QStringLiteral("TBSplitview"));
        if (auto* tool = qobject_cast<QToolButton*>(button))
            tool->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }

    PanelProject = new QWidget(top);
    PanelProject->setObjectName(QStringLiteral("PanelProject"));
    auto* projectLayout = new QHBoxLayout(PanelProject);
    projectLayout->setContentsMargins(4, 0, 4, 0);
    ComboBoxListPrnr = new TVekComboboxList(PanelProject);
    ComboBoxListPrnr->setObjectName(QStringLiteral("ComboBoxListPrnr"));
    ComboBoxListPrnr->setMinimumWidth(150);
    projectLayout->addWidget(ComboBoxListPrnr);
    top->addWidget(PanelProject);
    // Typing, the timer and the completion belong to the project selection.

    BtnCloud = new QToolButton(top);
    BtnCloud->setObjectName(QStringLiteral("BtnCloud"));
    BtnCloud->setIcon(DeferredThemeIcon(QStringLiteral("folder-remote")));
    top->addWidget(BtnCloud);
    top->addSeparator();

    // The stream buttons get a row of their own below the project box and
    // the search box, so that all of them show on a 1280 pixel wide screen.
    ToolBarProject = new QToolBar(QStringLiteral("Stromen"), this);
    ToolBarProject->setObjectName(QStringLiteral("ToolBarProject"));
    ToolBarProject->setMovable(false);
    ToolBarProject->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    LabelMenu = new QLabel(QStringLiteral("Gekozen groep"), ToolBarProject);
    LabelMenu->setObjectName(QStringLiteral("LabelMenu"));
    QFont bold = LabelMenu->font();
    bold.setBold(true);
    LabelMenu->setFont(bold);
    LabelMenu->setMinimumWidth(110);
    LabelMenu->setContentsMargins(6, 0, 6, 0);
    ToolBarProject->addWidget(LabelMenu);
    static const StreamButton buttons[] = {
        {"ActionAdres", "Contacten", &TStreams::ActionAdres},
        {"ActionTaak", "Acties", &TStreams::ActionTaak},
        {"ActionIngekomen", "Ingekomen", &TStreams::ActionIngekomen},
        {"ActionUit", "Uitgegaan", &TStreams::ActionUit},
        {"ActionTekeningen", "Tekeningen", &TStreams::ActionTekeningen},
    };
    static const char* const icons[] = {"x-office-address-book", "task-due", "mail-message-new", "mail-send",
                                        "x-office-drawing"};
    auto* group = new QActionGroup(this);
    int i = 0;
    for (const StreamButton& b : buttons) {
        auto* action = new QAction(QIcon::fromTheme(QString::fromLatin1(icons[i++])),
                                   QString::fromUtf8(b.caption), this);
        action->setObjectName(QString::fromLatin1(b.action));
        action->setCheckable(true);
        group->addAction(action);
        const auto run = b.run;
        connect(action, &QAction::triggered, this, [this, run] {
            if (m_streams)
                (m_streams.get()->*run)(streamKeys(), m_project.Prnr());
        });
        ToolBarProject->addAction(action);
        m_streamActions << action;
    }
    auto* correspondence =
        new QAction(QIcon::fromTheme(QStringLiteral("mail-read")), QStringLiteral("Correspondentie"), this);
    correspondence->setObjectName(QStringLiteral("ActionCompilatie"));
    correspondence->setToolTip(
        QStringLiteral("Correspondentie compilatie: Expert: Alle Correspondentie samen in 1 overzicht"));
    correspondence->setCheckable(true);
    group->addAction(correspondence);
    connect(correspondence, &QAction::triggered, this, [this] {
        if (m_streams)
            m_streams->ActionCompilatie();
    });
    ToolBarProject->addAction(correspondence);
    m_streamActions << correspondence;
    // The office's further streams; which of them show is the user's menu
    // choice (the letters F to O of the menu options).
    struct MoreStream
    {
        const char* action;
        const char* caption;
        const char* icon;
        std::function<void(TStreams&, unsigned keys)> run;
    };
    const MoreStream more[] = {
        {"ActionActiviteiten", "Activiteiten", "appointment-soon",
         [](TStreams& s, unsigned) { s.ActionActiviteiten(); }},
        {"ActionUrenopgave", "Urenopgave", "appointment-new",
         [](TStreams& s, unsigned) { s.ActionUrenopgave(); }},
        {"ActionOpdrachten", "Opdrachten", "document-properties",
         [](TStreams& s, unsigned) { s.ActionOpdrachten(); }},
        {"ActionDeclaraties", "Declaraties", "accessories-text-editor",
         [](TStreams& s, unsigned) { s.ActionDeclaraties(); }},
        {"ActionBudgetten", "Budgetten", "accessories-calculator",
         [](TStreams& s, unsigned) { s.ActionBudgetten(); }},
        {"ActionKostenverloop", "Business Information", "x-office-presentation",
         [](TStreams& s, unsigned) { s.ActionKostenverloop(); }},
        {"ActionPlanning", "Planning", "x-office-calendar",
         [](TStreams& s, unsigned) { s.ActionPlanning(); }},
        {"ActionFoto", "Foto's", "image-x-generic", [](TStreams& s, unsigned) { s.ActionFoto(); }},
        {"ActionWebsite", "website", "web-browser",
         [](TStreams& s, unsigned keys) { s.ActionWebsite(StreamKeys(keys)); }},
        {"ActionProjectRSS", "RSS Project", "application-rss+xml-symbolic",
         [](TStreams& s, unsigned) { s.ActionProjectRSS(); }},
    };
    // They sit under one "Meer" button, so that the bar fits a 1280 pixel
    // wide screen with every stream switched on.
    auto* moreMenu = new QMenu(this);
    moreMenu->setObjectName(QStringLiteral("MenuMoreStreams"));
    moreMenu->setToolTipsVisible(true);
    auto* moreButton = new QToolButton(ToolBarProject);
    moreButton->setObjectName(QStringLiteral("BtnMoreStreams"));
    moreButton->setText(QStringLiteral("Meer"));
    moreButton->setToolTip(QStringLiteral("Meer stromen"));
    moreButton->setIcon(QIcon::fromTheme(QStringLiteral("view-more-symbolic")));
    moreButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    moreButton->setPopupMode(QToolButton::InstantPopup);
    moreButton->setMenu(moreMenu);
    for (const MoreStream& m : more) {
        auto* action =
            new QAction(DeferredThemeIcon(QString::fromLatin1(m.icon)), QString::fromUtf8(m.caption), this);
        action->setObjectName(QString::fromLatin1(m.action));
        action->setCheckable(true);
        group->addAction(action);
        const auto run = m.run;
        connect(action, &QAction::triggered, this, [this, run] {
            if (m_streams)
                run(*m_streams, streamKeys());
        });
        moreMenu->addAction(action);
        m_streamActions << action;
    }
    QAction* moreAction = ToolBarProject->addWidget(moreButton);
    moreAction->setObjectName(QStringLiteral("ActionMoreStreams"));
    const auto showMore = [moreMenu, moreAction] {
        const QList<QAction*> actions = moreMenu->actions();
        moreAction->setVisible(
            std::any_of(actions.begin(), actions.end(), [](QAction* a) { return a->isVisible(); }));
    };
    for (QAction* action : moreMenu->actions())
        connect(action, &QAction::visibleChanged, this, showMore);
    // "Projecten": the projects stream; its menu holds the project commands.
    ActionProjecten =
        new QAction(QIcon::fromTheme(QStringLiteral("folder")), QStringLiteral("Projecten"), this);
    ActionProjecten->setObjectName(QStringLiteral("ActionProjecten"));
    ActionProjecten->setCheckable(true);
    ActionProjecten->setToolTip(QStringLiteral("Projecten|Klik: alle projecten; pijltje: projectcommando's"));
    group->addAction(ActionProjecten);
    connect(ActionProjecten, &QAction::triggered, this, [this] {
        if (m_selection)
            m_selection->ActionProjectsShowActueel();
    });
    MenuProjectCommands = new QMenu(this);
    MenuProjectCommands->setObjectName(QStringLiteral("MenuProjectCommands"));
    ActionProjecten->setMenu(MenuProjectCommands);
    ToolBarProject->addAction(ActionProjecten);
    if (auto* button = qobject_cast<QToolButton*>(ToolBarProject->widgetForAction(ActionProjecten)))
        button->setPopupMode(QToolButton::MenuButtonPopup);
    m_streamActions << ActionProjecten;
    auto* Paneltextsearch = new QWidget(top);
    Paneltextsearch->setObjectName(QStringLiteral("Paneltextsearch"));
    auto* searchLayout = new QHBoxLayout(Paneltextsearch);
    searchLayout->setContentsMargins(4, 0, 4, 0);
    ComboboxTextSearch = new QComboBox(Paneltextsearch);
    ComboboxTextSearch->setObjectName(QStringLiteral("ComboboxTextSearch"));
    MakeEditable(ComboboxTextSearch);
    ComboboxTextSearch->setMinimumWidth(180);
    ComboboxTextSearch->lineEdit()->setPlaceholderText(QStringLiteral("<Zoekterm>"));
    searchLayout->addWidget(ComboboxTextSearch);
    top->addWidget(Paneltextsearch);
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, ToolBarProject);
}

QWidget* TFormPIndex::buildLeftPanel()
{
    PanelLeft = new QWidget(this);
    PanelLeft->setObjectName(QStringLiteral("PanelNavigator"));
    auto* layout = new QVBoxLayout(PanelLeft);
    layout->setContentsMargins(0, 0, 0, 0);
    AdvNavBar1 = new QToolBox(PanelLeft);
    AdvNavBar1->setObjectName(QStringLiteral("AdvNavBar1"));
    static const char* const panes[][2] = {
        {"AdvNavBarPanelContacts", "Contacten"}, {"AdvNavBarPanelCollectie", "Collectie"},
        {"AdvNavBarPanelVTnav", "WebIndex"},     {"AdvNavBarPanelFolders", "Mappen"},
        {"AdvNavBarPanelPreview", "Preview"},    {"AdvNavBarPanelKalender", "Kalender"},
        {"AdvNavBarPanelChart", "Grafiek"},
    };
    for (const auto& pane : panes) {
        const int paneIndex = int(&pane - panes);
        // The folder and preview panes, and the views of the collection and
        // web-index trees, are made when first shown or asked for.
        QWidget* page = nullptr;
        if (qstrcmp(pane[0], "AdvNavBarPanelCollectie") == 0) {
            page =
                new TLazyPage([this](QWidget*) { m_portal.BuildView(PortalTree::Collection); }, AdvNavBar1);
        } else if (qstrcmp(pane[0], "AdvNavBarPanelVTnav") == 0) {
            page = new TLazyPage([this](QWidget*) { m_portal.BuildView(PortalTree::WebIndex); }, AdvNavBar1);
        } else if (qstrcmp(pane[0], "AdvNavBarPanelFolders") == 0) {
            page = m_foldersPage = new TLazyPage([this](QWidget* p) { buildFolderPane(p); }, AdvNavBar1);
        } else if (qstrcmp(pane[0], "AdvNavBarPanelPreview") == 0) {
            auto* lazy = new TLazyPage([this](QWidget* p) { m_preview.Build(p, AdvNavBar1); }, AdvNavBar1);
            m_preview.Attach(lazy, AdvNavBar1);
            page = lazy;
        } else {
            page = new QWidget(AdvNavBar1);
        }
        page->setObjectName(QString::fromLatin1(pane[0]));
        m_navPanes[paneIndex] = page;
        auto* pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(2, 2, 2, 2);
        if (qstrcmp(pane[0], "AdvNavBarPanelContacts") == 0 && m_datamodule) {
            ContactPanel =
                new TContactPanel({m_datamodule->QueryLeft, m_project, m_settings.ThisUser,
                                   m_settings.ThisCompany, m_settings, m_panels, AuxiliaryFormsOfTheWindow()},
                                  page);
            connectContactPanel();
            m_browser.SetContacts(ContactPanel);
            pageLayout->addWidget(ContactPanel, 1);
            AdvNavBar1->addItem(page, QString::fromUtf8(pane[1]));
            continue;
        }
        if (dynamic_cast<TLazyPage*>(page)) {
            AdvNavBar1->addItem(page, QString::fromUtf8(pane[1]));
            continue;
        }
        pageLayout->addStretch(1);
        AdvNavBar1->addItem(page, QString::fromUtf8(pane[1]));
    }
    AdvNavBar1->setItemEnabled(6, false);
    layout->addWidget(AdvNavBar1, 1);
    StatusBar2 = new QStatusBar(PanelLeft);
    StatusBar2->setObjectName(QStringLiteral("StatusBar2"));
    StatusBar2->setSizeGripEnabled(false);
    layout->addWidget(StatusBar2);
    PanelLeft->setMinimumWidth(180);
    return PanelLeft;
}

// What the contact panel asks of the window.
void TFormPIndex::connectContactPanel()
{
    connect(ContactPanel, &TContactPanel::userInfo, this,
            [this](const QString& text) { m_status.Userinfo(text); });
    connect(ContactPanel, &TContactPanel::streamResearchRequested, this, [this](const QString& stream) {
        if (m_streamQuery)
            m_streamQuery->research(stream);
    });
    // Outside addresses go to the desktop's browser; the panel's own pages
    // to the browser page.
    connect(ContactPanel, &TContactPanel::urlRequested, this, [this](const QString& url) {
        m_browser.SetUrlBox(url);
        if (!ShellOpen(url))
            ShowTimedMessage(QStringLiteral("Kan niet openen: ") + url);
    });
    connect(ContactPanel, &TContactPanel::localPageRequested, &m_browser,
            &TBrowserPage::WebBrowserMainBrowseLocalPage);
    // The record panel may be made after the contacts pane.
    connect(ContactPanel, &TContactPanel::contactChosen, this, [this](const QString& name) {
        if (RecordPanel)
            RecordPanel->SetAddressee(name);
    });
    connect(ContactPanel, &TContactPanel::newLetterRequested, this, [this] {
        if (m_newDocument)
            m_newDocument->ActionNewDocumentExecute(QStringLiteral("b"));
    });
    connect(ContactPanel, &TContactPanel::memoText, this,
            [this](const QString& text) { m_status.SetMemo1(text.split(QLatin1Char('\n'))); });
    connect(ContactPanel, &TContactPanel::newActionRequested, this,
            [this](const QString& subject, const QString& init, const QString& memo) {
                if (!m_streams || !m_datamodule)
                    return;
                m_streams->ActionTaak();
                if (!RecordPanel->AppendRecord(subject, init))
                    return;
                recordMemo()->setPlainText(memo);
                DBMemo1->setFocus();
            });
    connect(ContactPanel, &TContactPanel::correspondenceRequested, this,
            &TFormPIndex::ActionContactsShowCorrespondentieExecute);
    connect(ContactPanel, &TContactPanel::publishAndMailRequested, this, [this] {
        if (m_publishing)
            m_publishing->ActionPublishAndMail->trigger();
    });
}

QWidget* TFormPIndex::buildDatabasePage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheetDBGrid"));
    TabSheetDBGrid = page;
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* split = new QSplitter(Qt::Horizontal, page);

    // Grid above, the record's files below.
    auto* leftSplit = new QSplitter(Qt::Vertical, split);
    GridPage = new TGridPage(leftSplit);
    GridPage->setObjectName(QStringLiteral("GridPage"));
    // A row operation the handlers abandoned silently reports no text: the
    // handler's own status text stays.
    connect(GridPage, &TGridPage::userInfo, this, [this](const QString& text) {
        if (!text.isEmpty())
            m_status.Userinfo(text);
    });
    connect(GridPage, &TGridPage::stateFilterChanged, this, [this] {
        if (m_streams)
            m_streams->TabControl1Change();
    });
    // The record's files under the grid, as high as their count; the
    // deletion list below them while it holds files.
    auto* files = new QWidget(leftSplit);
    auto* filesLayout = new QVBoxLayout(files);
    filesLayout->setContentsMargins(0, 0, 0, 0);
    filesLayout->setSpacing(2);
    m_documentList = new TDocumentList(m_recordFiles, m_status, m_settings, m_panels, files);
    filesLayout->addWidget(GridPage, 1);
    filesLayout->addWidget(m_documentList->ListView());
    filesLayout->addWidget(m_documentList->TrashPanel());
    leftSplit->addWidget(files);
    split->addWidget(leftSplit);

    // The record panel on the right.
    PanelDBright = new QWidget(split);
    PanelDBright->setObjectName(QStringLiteral("PanelDBright"));
    auto* right = new QVBoxLayout(PanelDBright);
    right->setContentsMargins(2, 0, 2, 0);
    auto* head = new QHBoxLayout;
    RadioButton1 = new QRadioButton(QStringLiteral("Verbonden"), PanelDBright);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setEnabled(false);
    SpeedButton1 = new QToolButton(PanelDBright);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral(">"));
    SpeedButton1->setCheckable(true);
    SpeedButton1->setToolTip(QStringLiteral("Recordpaneel smal of breed"));
    connect(SpeedButton1, &QToolButton::toggled, this,
            [this](bool on) { ActionDisplayPanelDBShrinkExecute(on); });
    CheckBoxShowrecord = new QCheckBox(QStringLiteral("Showrecords"), PanelDBright);
    CheckBoxShowrecord->setObjectName(QStringLiteral("CheckBoxShowrecord"));
    CheckBoxShowrecord->setChecked(true);
    head->addWidget(RadioButton1);
    head->addWidget(CheckBoxShowrecord);
    head->addStretch(1);
    head->addWidget(SpeedButton1);
    right->addLayout(head);
    RecordPanel = new TRecordPanel(m_settings, m_panels, m_status, PanelDBright);
    StringGridDB = RecordPanel->Grid();
    right->addWidget(RecordPanel, 1);
    // The memo of the current row, shown when the stream has a memo field;
    // made when first shown or written (recordMemo).
    PanelDBmemo = new TLazyPage(
        [this](QWidget* page) {
            auto* memoLayout = new QVBoxLayout(page);
            memoLayout->setContentsMargins(0, 0, 0, 0);
            DBMemo1 = new QPlainTextEdit(page);
            DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
            DBMemo1->setReadOnly(true);
            DBMemo1->setMaximumHeight(140);
            memoLayout->addWidget(DBMemo1);
        },
        PanelDBright);
    PanelDBmemo->setObjectName(QStringLiteral("PanelDBmemo"));
    PanelDBmemo->hide();
    right->addWidget(PanelDBmemo);
    PanelDragDrop = new QWidget(PanelDBright);
    PanelDragDrop->setObjectName(QStringLiteral("PanelDragDrop"));
    auto* drop = new QVBoxLayout(PanelDragDrop);
    drop->setContentsMargins(0, 0, 0, 0);
    ComboBoxDirs = new QComboBox(PanelDragDrop);
    ComboBoxDirs->setObjectName(QStringLiteral("ComboBoxDirs"));
    MakeEditable(ComboBoxDirs);
    ComboBoxDirs->setToolTip(QStringLiteral("Subfolder van ingekomen/uitgegaan"));
    ComboBoxDirs->lineEdit()->setPlaceholderText(QStringLiteral("<beschikbare submap>"));
    drop->addWidget(ComboBoxDirs);
    // The import list and its two-press filing; made once the document
    // names exist (createImportList).
    m_importBox = drop;
    right->addWidget(PanelDragDrop);
    split->addWidget(PanelDBright);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 0);
    split->setSizes({900, 280});
    layout->addWidget(split);
    return page;
}

QWidget* TFormPIndex::buildExpertPage()
{
    // The memos and the export formula take the program's lines and the
    // user's formula from the start on; the rest of the page is made when it
    // is first shown or asked for (EnsureExpertTab).
    m_expertPage = new TLazyPage([this](QWidget* page) { fillExpertPage(page); }, this);
    QWidget* page = m_expertPage;
    page->setObjectName(QStringLiteral("TabSheetExpert"));
    Edit1 = new QLineEdit(page);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setToolTip(QStringLiteral("Formule voor bestandsexport "));
    Edit1->setPlaceholderText(QStringLiteral("<Formule voor bestandsnaam export>"));
    auto memo = [page](const char* name) {
        auto* m = new QPlainTextEdit(page);
        m->setObjectName(QString::fromLatin1(name));
        m->setReadOnly(true);
        m->setLineWrapMode(QPlainTextEdit::NoWrap);
        LayOutMemoWhenShown(m);
        return m;
    };
    Memo1 = memo("Memo1");
    MemoSql = memo("MemoSql");
    MemoLog = memo("MemoLog");
    return page;
}

void TFormPIndex::fillExpertPage(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    Label2 = new QLabel(QStringLiteral("O"), page);
    Label2->setObjectName(QStringLiteral("Label2"));
    layout->addWidget(Label2);
    QWidget* tools = buildExpertTools(page);
    layout->addWidget(tools);
    layout->addWidget(m_tools->BuildTestTools(page));
    layout->addWidget(Edit1);
    auto* split = new QSplitter(Qt::Horizontal, page);
    for (QPlainTextEdit* m : {Memo1, MemoSql, MemoLog})
        split->addWidget(m);
    layout->addWidget(split, 1);
}

void TFormPIndex::fillChartPage(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    StringGridCrt = new QTableWidget(page);
    StringGridCrt->setObjectName(QStringLiteral("StringGridCrt"));
    // Eight rows where there is room; down to three, so that the table and
    // the chart below it never ask more height than the screen gives (the
    // window would grow past the screen's edge and hide its status line).
    const int row = StringGridCrt->verticalHeader()->defaultSectionSize();
    StringGridCrt->setMinimumHeight(row * 3);
    StringGridCrt->setMaximumHeight(row * 8);
    layout->addWidget(StringGridCrt);
}

TFormPIndex::ReportWidgets TFormPIndex::ReportsWidgets() const
{
    return {GridPage, m_chartPage, AdvNavBar1, PageControlMain};
}

QTableWidget* TFormPIndex::CrossTable()
{
    m_chartPage->Ensure();
    return StringGridCrt;
}

void TFormPIndex::WithChartTab(std::function<void(QWidget* page, QTableWidget* grid)> fill)
{
    m_chartPage->WhenBuilt([this, fill = std::move(fill)](QWidget* page) { fill(page, StringGridCrt); });
}

QWidget* TFormPIndex::EnsureExpertTab()
{
    m_expertPage->Ensure();
    return m_expertPage;
}

void TFormPIndex::WithExpertTools(std::function<void(QWidget* bar)> fill)
{
    m_expertPage->WhenBuilt([this, fill = std::move(fill)](QWidget*) {
        if (PanelExpertTools)
            fill(PanelExpertTools);
    });
}

// ---- creation ----

void TFormPIndex::startupStep(const QString& text)
{
    m_lastStartupStep = text;
    emit startupStepAnnounced(text);
    Memo1->appendPlainText(text);
    // In the log too, so a failed creation can be traced.
    LogLine(text);
}

void TFormPIndex::FormCreate()
{
    TProgramSettings& g = m_settings;
    m_startMoment = StopwatchStartTime();
    // No project history yet.
    m_browser.History.Clear();
    MyProjectList.clear();
    // Style-sheet paths of generated pages come with the portal's pages.
    // The dataset handlers of the window.
    if (m_callbacks)
        m_callbacks->AssignCallBacks();
    g.Switches.ExpertMode = true;
    // Browser caches come with the embedded browser.
    // The log memo starts empty but for its header line.
    MemoLog->clear();
    MemoLog->appendPlainText(QStringLiteral("TAVOlogging:=true"));
    ComboBoxListPrnr->setEditText(QString());
    // The names of the program's folders and settings files.
    ApplicationNameDir = QStringLiteral("tavo");
    ApplicationNameIni = QStringLiteral("tavo");
    // The Tavodrive's AppData folder is there, or the environment is wrong.
    g.Switches.EnvironmentFlags =
        LocalDirectoryExists(QStringLiteral("k:\\Appdata")) ? 0 : EnvironmentTavodriveMissing;
    // Creation starts in the log; the expert memo starts empty.
    LogLine(QStringLiteral("TFormPIndex.FormCreate-start"));
    Memo1->clear();
    // The first activation after creation is no return: the moment of
    // leaving lies a minute ahead, so nothing counts as time away. The
    // folder source and the storage locations start from their defaults.
    LastDeactivated() = Now() + 1.0 / (24 * 60);
    m_leftOnce = false;
    ProgramStateInit();
    // No dialog or import runs yet; the program folder, the storage
    // locations and the date and number forms of the datasets.
    StringGridDialoogMode = false;
    ImportingXML = false;
    g.Files.ProgramsFolder =
        QFileInfo(QCoreApplication::applicationFilePath()).absolutePath() + QLatin1Char('/');
    g.MyClouds.Init();
    ApplyDatasetFormatSettings();

    // The user's settings, then the user's storage locations and menus.
    try {
        startupStep(QStringLiteral("Creating form, loading Settings..."));
        const QString userIni = ResolveUserIni(QStringLiteral("tavo"), QStringLiteral("tavo"));
        ThisUserIniReadAndProces(userIni);
        ActionDisplayDarkmode->setChecked(m_settings.ThisUser.Get().MyDarkmode & 1);
        startupStep(
            QStringLiteral("ThisUserReadClouds.iniread:%1").arg(m_settings.ThisUser.Get().UserIniFilename));
        startupStep(QStringLiteral("Start Userchange"));
        UserChange();
        startupStep(QStringLiteral("All went well"));
    } catch (const std::exception& e) {
        ShowMessage(QStringLiteral("FormCreate:") + QString::fromUtf8(e.what()));
        ShowMessage(QStringLiteral("Initialisatie (FormCreate Tavocore) mislukt\r\n") + m_lastStartupStep +
                    QStringLiteral("\r\nzie:") + QDir::tempPath() + QLatin1Char('/'));
    }

    // The program's version, for the status line below; the latest version
    // in the Tavodrive's apps folder is noted for the version window.
    const QString version = GetThisversion();
    TSelfUpdate().GetlatestversionFromAppsRoot(Paths().GetAppsRoot());
    // The caption shows the database.
    if (m_datamodule)
        m_baseCaption = QStringLiteral("TAVO  [%1]").arg(m_datamodule->DBInfostr());
    setWindowTitle(m_baseCaption);
    // The navigation panel's colours.
    PanelNavigatorStyle();
    // The first hint in the status line.
    m_status.Userinfo(QStringLiteral("Kies een project (Laatste nieuws over TAVO in browser)"));
    // The calendar pane on the current month.
    SetPeriodToCurrentMonth();
    // The last start-up step reached, for the expert.
    Memo1->appendPlainText(m_lastStartupStep);
    // The user level of the main program: every run starts one step above
    // "gevorderd".
    m_settings.ThisUser.Edit()->Userlevel = kUserlevelStart;
    ActionUserlevelUpExecute();
    ShowUserMenu();
    // The database: connected and checked, with the time it took.
    const QString info = QStringLiteral("-----------Connecting To Database (%1) in %2");
    const QString dbInfo = m_datamodule ? m_datamodule->DBInfostr() : QString();
    Memo1->appendPlainText(info.arg(dbInfo, StopwatchSecs()));
    DatabaseGlobals().LastIPAddress = GetLocalIPAddress();
    if (m_datamodule) {
        m_datamodule->Reconnect();
        m_datamodule->StartupCheckDatabase();
        // The server reads the last project's contacts and stream while the
        // window is finished and shown.
        if (m_selection)
            m_selection->BeginLastProjectReads();
    }
    Memo1->appendPlainText(info.arg(dbInfo, StopwatchSecs()));
    Memo1->appendPlainText(QStringLiteral("===========succesfull end of FormCreate: ") + StopwatchSecs());
    RadioButton1->setChecked(m_datamodule && m_datamodule->Connected());
    TimerConnected.start();
    // The configured paths and template files checked.
    ConfigurationCheck();
    // The version in the status line: on the build machine the version
    // files are written and named, elsewhere the running version.
    const QString written =
        WriteVersion(QCoreApplication::applicationFilePath(), QStringLiteral("TAVO"), version);
    m_status.Userinfo(written.isEmpty() ? QStringLiteral("TAVO versie %1").arg(version) : written);
    // Creation ends in the log; the main browser shows what is new.
    LogLine(QStringLiteral("TFormPIndex.FormCreate-end"));
    ShowWhatsNew();
    // The user log starts a new run.
    LogToUserFile(DefaultUserLogFile(), QStringLiteral("---- Finished Logfile starting new"));
    ArchiveTempLog(QString());
    LogToUserFile(
        DefaultUserLogFile(),
        QStringLiteral("====== %1 (ver %2) started").arg(QCoreApplication::applicationFilePath(), version));
    // The storage locations that hold the current project's stream; the
    // dark-mode check mark follows the user's setting.
    m_panels.CloudsSetEnabled();
    ActionDisplayDarkmode->setChecked(m_settings.ThisUser.Get().MyDarkmode == 1);
}

void TFormPIndex::PanelNavigatorStyle()
{
    PanelLeft->setAutoFillBackground(true);
    StatusBar2->setAutoFillBackground(true);
    // From the application's palette, so the light and the dark look both apply.
    QPalette palette = QApplication::palette(PanelLeft);
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    PanelLeft->setPalette(palette);
    StatusBar2->setPalette(palette);
}

void TFormPIndex::reloadProjectList()
{
    const TPaths paths = Paths();
    paths.ListProjectDirs(paths.GetRootIndex(), MyProjectList);
    const QString text = ComboBoxListPrnr->currentText();
    ComboBoxListPrnr->SetAllItems(MyProjectList);
    ComboBoxListPrnr->Refill(true);
    ComboBoxListPrnr->setEditText(text);
}

void TFormPIndex::UserChange()
{
    LogLine(QStringLiteral("Userchange test"));
    UserChangeNotify();
    const QString root = Paths().GetRootIndex();
    m_status.Userinfo(QStringLiteral("Get rootindex(%1)").arg(root));
    ComboBoxListPrnr->SetItemFilterSet(m_settings.ThisUser.Get().MyProjectsSet == QLatin1String("*")
                                           ? QString()
                                           : m_settings.ThisUser.Get().MyProjectsSet);
    reloadProjectList();
    const QString done = QStringLiteral("Get rootindex(%1): %2 items").arg(root).arg(MyProjectList.size());
    m_status.Userinfo(done);
    LogLine(done);
}

bool TFormPIndex::ConfigurationCheck()
{
    const QString list = CheckGetfunctionsOK();
    if (list.isEmpty())
        return true;
    ShowTimedMessage(QStringLiteral("%1\r\nNiet beschikbaar:\r\nCheck Configuratie:")
                         .arg(m_settings.ThisUser.Get().MyLastProject) +
                     QStringLiteral("\r\n") + list);
    return false;
}

QString TFormPIndex::CheckGetfunctionsOK()
{
    const TPathCheck check = CheckConfiguredPaths(Paths(), m_project.Prnr());
    for (const QString& line : check.lines)
        Memo1->appendPlainText(line);
    return check.unusable;
}

QString TFormPIndex::CheckFilesNeededOK()
{
    static const QStringList grades = {QStringLiteral("ter info"),
                                       QStringLiteral("afhankelijk van configuratie"),
                                       QStringLiteral("Corrigeer en start programma opnieuw")};
    static const QList<QPair<const char*, int>> files = {
        {"#BS4index.html", 1},         {"#BS4index0.html", 2},   {"#home$index.html", 2},
        {"#indexleft.html", 2},        {"#indexnavbar.html", 0}, {"#itavomenu.html", 0},
        {"#sitemap.html", 2},          {"#tavogallery.html", 1}, {"#tavoindex.html", 0},
        {"#tavomediagallery.html", 1}, {"#tavotable.html", 2},   {"#tavotable2.html", 2},
        {"panorama.jpg", 1},           {"projectlogo.jpg", 2},   {"tekeningen$home.html", 1},
        {"webvideo.txt", 2},
    };
    Memo1->clear();
    const auto check = [this](const QString& path, int grade) {
        if (!LocalFileExists(path))
            Memo1->appendPlainText(QStringLiteral("Bestand (%1) niet gevonden").arg(path) + grades.at(grade));
    };
    check(GetNetwTavoIni(), 1);
    const QString www = Paths().GetRootTemplatesWww();
    for (const auto& [name, grade] : files)
        check(PathJoin(www, QString::fromUtf8(name)), grade);
    return Memo1->toPlainText();
}

// ---- first showing ----

void TFormPIndex::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // The counters of open work are refreshed at each activation.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_firstShowDone && m_datamodule &&
        m_datamodule->Connected())
        TimerMijnTimerDo();
}

void TFormPIndex::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!m_firstShowDone)
        FormShow();
    Memo1->appendPlainText(
        FormatDateTime(QStringLiteral("ss:zz"), TDateTime(std::fabs(TDateTime::now() - m_startMoment))) +
        QStringLiteral(" To Start"));
}

void TFormPIndex::FormShow()
{
    if (m_firstShowDone)
        return;
    m_firstShowDone = true;
    TProgramSettings& g = m_settings;
    try {
        // The settings dialog is made (and filled) with the auxiliary forms;
        // the user's links, the notes editor as the last page.
        m_browser.ReadLinks();
        InitDock();
        // The last project against the project box, in the log.
        LogLine(m_settings.ThisUser.Get().MyLastProject + QStringLiteral("->") +
                ComboBoxListPrnr->currentText());
        // The record panel's project and document-type pick lists.
        FillProjectPickList();
        ReadModelFileList();
        // The publication options; the expert action: creation ran in expert
        // mode, the user's work runs as the action says.
        PublishOptionsIniRead(GetNetwTavoIni(), m_settings);
        Setexpert();
        // The publisher's FTP settings, now that the user's settings are
        // read: a publisher made already reads them here, one made later
        // when it is made (TTavoStartup).
        m_userSettingsRead = true;
        if (auto* ftp = m_auxiliaryForms.Made<TFormTavoFTP>())
            ftp->readFtpSettings();
        CheckDirectoriesIntoMemo();
        // The last project and stream.
        ComboBoxListPrnr->setEditText(m_settings.ThisUser.Get().MyLastProject);
        LogLine(QStringLiteral("ComboBoxPrnr.Text := ThisUser.MyLastProject := ") +
                m_settings.ThisUser.Get().MyLastProject);
        m_panels.SetStreamLabel(m_settings.ThisUser.Get().MyLastTabStr);
        ProjectSelectedOK(ComboBoxListPrnr->currentText());
        // The storage location in use, for the expert; the record panel at
        // its full width.
        Memo1->appendPlainText(
            QStringLiteral("TavodriveIndex(idxTavodrive)=%1").arg(g.MyClouds.CurrentCloudIndex));
        SpeedButton1->setText(QStringLiteral(">"));
        // The preview with its hint; the help pages.
        ShowStartPages();
        // The layout from the user's application settings, the window
        // placement from the user's settings file.
        m_layout->IniRead(GetVekUserAppIni());
        readPlacement(GetVekUserTavoIni());
        // The contacts listing's columns follow the publish column picker.
        InstallContactColumnHook(m_auxiliaryForms.Get<TFormDBHtml>());
        // How long the start took, in the status line.
        m_status.Userinfo(
            QStringLiteral("Statusbericht: startup in %1, 1 Fileserver ").arg(ElapsedMinSecs(m_startMoment)) +
            StatusText());
    } catch (const std::exception& e) {
        const QString line = QStringLiteral("FormShow: ") + QString::fromUtf8(e.what());
        Memo1->appendPlainText(line);
        LogLine(line);
    }
}

bool TFormPIndex::ProjectSelectedOK(const QString& Aprnr)
{
    if (!m_selection)
        return false;
    const bool selected = m_selection->ProjectSelectedOK(Aprnr);
    if (selected)
        showRecordPanel();
    return selected;
}

QPlainTextEdit* TFormPIndex::recordMemo()
{
    PanelDBmemo->Ensure();
    return DBMemo1;
}

void TFormPIndex::showRecordMemo()
{
    if (DBMemo1)
        DBMemo1->clear();
    if (!m_datamodule)
        return;
    Dataset& ds = m_datamodule->QueryTavo;
    if (ds.Active() && !ds.IsEmpty() && !m_memoField.isEmpty())
        if (const Field* memo = ds.FindField(m_memoField))
            recordMemo()->setPlainText(memo->AsString());
}

void TFormPIndex::showRecordPanel()
{
    showRecordMemo();
    if (!m_datamodule) {
        StringGridDB->setRowCount(0);
        return;
    }
    RecordPanel->Showrecord();
}

void TFormPIndex::showStatusFilter()
{
    if (ActionShowFilterState && !ActionShowFilterState->isChecked())
        ActionShowFilterState->setChecked(true);
    GridPage->ComboBoxState->setFocus();
}

// ---- the contacts listing's column hook ----

void TFormPIndex::InstallContactColumnHook(QWidget* form)
{
    auto* picker = qobject_cast<TFormDBHtml*>(form);
    if (!picker)
        return;
    // The picker may go before the window: a gone picker ticks nothing.
    const QPointer<TFormDBHtml> guarded(picker);
    SetContactColumnChecked([guarded](const Dataset& dataset, const QString& field) {
        return guarded && guarded->ChecklistboxFieldIsChecked(dataset, field);
    });
    m_contactHookInstalled = true;
}

// ---- auxiliary windows, display modes ----

// A pane of the navigation bar that no feature has filled yet is shown
// disabled with a hint, not as an empty pane that can be opened.
void TFormPIndex::createHtmlTools()
{
    auto* tools = m_htmlTools = new THtmlTools(m_browser, m_settings.ThisUser, m_panels, this);
    tools->setObjectName(QStringLiteral("HtmlTools"));
    connect(tools, &THtmlTools::userInfo, this, [this](const QString& text) { m_status.Userinfo(text); });
    connect(tools, &THtmlTools::memoShowRequested, this, [this] {
        for (QWidget* w = Memo1; w; w = w->parentWidget())
            if (PageControlMain->indexOf(w) >= 0) {
                PageControlMain->setCurrentWidget(w);
                return;
            }
    });
    m_menuHelp->insertActions(m_menuHelp->actions().value(0),
                              {tools->ActionWWWhelp, tools->ActionHelpOnline, tools->ActionHelpOnFocused,
                               tools->ActionWWWhelpPubliceren});
    m_menuHelp->insertSeparator(m_menuHelp->actions().value(4));
    auto* window =
        new QAction(DeferredThemeIcon(QStringLiteral("window-new")), QStringLiteral("Venster"), this);
    window->setObjectName(QStringLiteral("ActionWBNewWindow"));
    window->setToolTip(QStringLiteral("Deze pagina in een apart browservenster"));
    // The page shown now, in a browser window of its own.
    connect(window, &QAction::triggered, this, [this] {
        TFormBrowser* form = m_panels.BrowserWindow();
        form->setWindowTitle(QStringLiteral("TAVO Browser"));
        form->BrowseUrl(m_browser.WebBrowserGetUrl());
    });
    m_browser.AddToolActions({tools->ActionWBSearch, tools->ActionWBIntranet, tools->ActionMypage, window});
    MenuExtraExpert->addActions(
        {tools->ActionHtmlShowInnerHtml, tools->ActionHtmlWebbrowserEdit, tools->ActionHtmlTableExtract});
    // The page's table from the address box's menu (once the page is made).
    m_browser.WhenMade([this, extract = tools->ActionHtmlTableExtract] {
        if (QComboBox* urls = m_browser.UrlBox())
            urls->addAction(extract);
    });
    if (m_documentList)
        m_documentList->PopupMenuDocs()->addAction(tools->ActionPersonalize);
    // A personalised copy lands on the import list, where the user files it.
    connect(tools, &THtmlTools::importFileAdded, this, [this](const QString& file) {
        if (m_importList)
            m_importList->ListViewDropAdd1File(file);
    });
}

void TFormPIndex::markPanesNotBuilt()
{
    for (int i = 0; i < AdvNavBar1->count(); ++i) {
        QWidget* page = AdvNavBar1->widget(i);
        if (dynamic_cast<TLazyPage*>(page) ||
            !page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).isEmpty())
            continue;
        m_panesNotBuilt << page->objectName();
        AdvNavBar1->setItemEnabled(i, false);
        AdvNavBar1->setItemToolTip(i, QStringLiteral("Nog niet beschikbaar in deze versie"));
    }
    // The pane shown at start is one that has something to show.
    for (int i = 0; i < AdvNavBar1->count(); ++i)
        if (AdvNavBar1->isItemEnabled(i)) {
            AdvNavBar1->setCurrentIndex(i);
            break;
        }
}

// The collection and web-index trees in their panes of the navigation bar,
// with the stream features, the grid and the main query they act on.
void TFormPIndex::createTreePanes()
{
    m_portal.BuildPanes(AdvNavBar1, m_navPanes[kNavCollection], m_navPanes[kNavWebIndex], this);
    m_portal.SetWorkMemo(Memo1);
    connect(&m_portal, &TTreePanels::reportRequested, this, [this](const QString& file) {
        if (m_reports)
            m_reports->RunReport(file);
    });
    connect(&m_portal, &TTreePanels::fileOpenRequested, this, [](const QString& file) { ShellOpen(file); });
    connect(&m_portal, &TTreePanels::folderShowRequested, this,
            [](const QString& folder) { ShellOpen(folder); });
    connect(&m_portal, &TTreePanels::importFileAdded, this, [this](const QString& file) {
        if (m_importList)
            m_importList->AddSelectedFile(file);
    });
    if (QAction* importRss = m_portal.Command(QStringLiteral("ActionVTnewsImportRSS")))
        GridPage->PopupMenuDBGrid->addAction(importRss);
    if (m_streams && m_datamodule) {
        m_portal.Attach(Parts(), m_streams.get(), GridPage->DBGrid1, &m_datamodule->QueryTavo);
        // A stream's themes: the search box's list after its query ran.
        m_portal.Themes = [this](const QString& stream) {
            return m_streams->SetTab(stream) ? m_panels.TextSearchItems() : QStringList();
        };
    }
}

void TFormPIndex::createWindowMenus()
{
    TWindowMenuParts parts;
    parts.window = this;
    parts.browser = &m_browser;
    parts.portal = &m_portal;
    parts.gridPopup = GridPage->PopupMenuDBGrid;
    parts.viewMenu = m_menuView;
    parts.status = &m_status;
    parts.user = &m_settings.ThisUser;
    parts.settings = &m_settings;
    m_menus = new TWindowMenus(parts, this);
    m_menus->CreateActions();
    if (m_htmlTools && m_menus->VTreeMore)
        m_menus->VTreeMore->addAction(m_htmlTools->ActionHtmlEdit);
    if (m_documentList)
        m_documentList->PopupMenuTrash()->addAction(ActionTrashAutoTavoport);
}

void TFormPIndex::createToolCommands()
{
    TToolCommandParts parts;
    parts.datamodule = m_datamodule;
    parts.status = &m_status;
    parts.browser = &m_browser;
    parts.recordFiles = &m_recordFiles;
    parts.settings = &m_settings;
    parts.panels = &m_panels;
    parts.documentList = m_documentList;
    parts.streams = m_streams.get();
    parts.memo = Memo1;
    parts.memoLog = MemoLog;
    parts.projectBox = ComboBoxListPrnr;
    parts.onlyThisPrnr = ActionOnlyThisPrnr;
    parts.auxiliaryForms = AuxiliaryFormsOfTheWindow();
    parts.callbacks = m_callbacks.get();
    parts.window = &m_panels;
    connect(m_tools, &TToolCommands::folderShowRequested, this, [this](const QString& folder) {
        ActionShowFoldersExecute();
        Folders()->SelectFolder(folder);
    });
    connect(m_tools, &TToolCommands::projectAdministrationRequested, this, [this] {
        if (m_gridCommands)
            m_gridCommands->ActionProjectAdminExecute();
    });
    connect(m_tools, &TToolCommands::programStateSaveRequested, this, &TFormPIndex::ProgramStateSave);
    connect(m_tools, &TToolCommands::programStateRestoreRequested, this, &TFormPIndex::ProgramStateRestore);
    m_tools->SetParts(parts);
    m_tools->CreateActions(this, m_menuHelp, m_menuView, MenuExtraExpert, ActionMyDropBox, PanelProject,
                           m_documentList->PopupMenuDocs());
}

void TFormPIndex::createWindowCommands()
{
    m_windowCommands = new TWindowCommands(
        this, PanelLeft, m_splitterV1,
        {AuxiliaryFormsOfTheWindow(), m_datamodule, m_browser, m_settings, m_project, m_panels});
    connect(m_windowCommands, &TWindowCommands::userInfo, this,
            [this](const QString& text) { m_status.Userinfo(text); });
    connect(m_windowCommands, &TWindowCommands::searchTextRequested, this,
            [this](const QString& text) { m_panels.SetTextSearchText(text); });
    TWindowCommands& c = *m_windowCommands;
    m_menuView->addAction(c.ActionSplitIndex);
    m_menuTools->insertActions(m_menuTools->actions().value(0),
                               {c.ActionFtpShow, c.ActionFormInfoshow, c.ActionQRcode, c.ActionPrintSelection,
                                c.ActionEditRecord, c.ActionPublishGridSetting, c.ActionCreateExtraFolders,
                                c.ActionThemePick});
    m_menuTools->insertSeparator(m_menuTools->actions().value(8));
    m_menuHelp->addAction(c.ActionAboutMain);
    AddHelpCommands(m_menuHelp, this, m_settings.ThisUser);
    // The user's notes, a page of the page control, saved at closing.
    QAction* notes = m_menuTools->addAction(QStringLiteral("Notities"));
    notes->setObjectName(QStringLiteral("ActionNotes"));
    connect(notes, &QAction::triggered, this, &TFormPIndex::ShowNotesPage);
    MenuExtraExpert->addActions({c.ActionLogShow, c.ActionTestForm});
    QAction* disconnect = MenuExtraExpert->addAction(QStringLiteral("Database disconnect"));
    disconnect->setObjectName(QStringLiteral("ActionDisconnect"));
    connect(disconnect, &QAction::triggered, this, &TFormPIndex::ActionDisconnectExecute);
    m_tools->AddConnectionCommands(MenuExtraExpert);
    QAction* allSettings = MenuExtraExpert->addAction(QStringLiteral("AllInOneWrite"));
    allSettings->setObjectName(QStringLiteral("BtnAllIniWrite"));
    allSettings->setToolTip(QStringLiteral("Alle instellingen in één bestand in de tijdelijke map"));
    connect(allSettings, &QAction::triggered, this, &TFormPIndex::BtnAllIniWriteClick);
    createSettingsCommands();
    TDocExportParts exportParts;
    exportParts.datamodule = m_datamodule;
    exportParts.recordFiles = &m_recordFiles;
    exportParts.gridPage = GridPage;
    exportParts.pages = PageControlMain;
    exportParts.formula = Edit1;
    exportParts.memo = Memo1;
    exportParts.streamLabel = LabelMenu;
    exportParts.status = &m_status;
    m_docExport = new TDocExportCommands(exportParts, this);
    m_docExport->CreateActions(MenuExtraExpert);
    addAction(c.ActionEditRecord); // F2 wherever the focus is
    // The grid's popup menus of the streams.
    GridPage->PopupMenuDBGrid->addSeparator();
    GridPage->PopupMenuDBGrid->addActions({c.ActionEditRecord, c.ActionPrintSelection});
    GridPage->PopupMenuActions->addAction(c.ActionEditRecord);
    GridPage->PopupMenuContacts->addActions({c.ActionEditRecord, c.ActionQRcode});
    if (ContactPanel)
        ContactPanel->AddMainGridCommands(GridPage->PopupMenuContacts, GridPage->DBGrid1);
    // The browser page's address as a QR code, from the address box's menu
    // (once the page is made).
    m_browser.WhenMade([this, qr = c.ActionWebSiteQRcode] {
        if (QComboBox* urls = m_browser.UrlBox())
            urls->addAction(qr);
    });
    // The drawing register on the current drawing, offered on the drawings stream.
    c.AddTnrEditTo(GridPage->PopupMenuDBGrid);
    connect(ActionDisplayDarkmode, &QAction::triggered, this, &TFormPIndex::ActionDisplayDarkmodeExecute);
}

bool TFormPIndex::pickValue(const QString& caption, QString& value, const QStringList& values)
{
    auto* pick = m_auxiliaryForms.Get<TFormCombobox>();
    std::unique_ptr<TFormCombobox> own;
    if (!pick) {
        own = std::make_unique<TFormCombobox>(this);
        pick = own.get();
    }
    pick->setWindowTitle(caption);
    // The values of the column are offered; a new one may be typed.
    pick->ComboBox1->setEditable(true);
    pick->ComboBox1->clear();
    pick->ComboBox1->addItems(values);
    pick->ComboBox1->setEditText(value);
    // The value box comes up under the pointer, ready to be picked from.
    CenterControlAtMouse(pick, pick->ComboBox1);
    if (pick->exec() != QDialog::Accepted)
        return false;
    value = pick->ComboBox1->currentText();
    return true;
}

void TFormPIndex::ApplyDisplaySettings()
{
    const TTavoUser& user = m_settings.ThisUser.Get();
    m_status.Userinfo(DarkmodeSet(m_settings.ThisUser, m_settings.Colours, user.MyDarkmode & 1));
    ActionDisplayDarkmode->setChecked(DarkmodeActive());
    PanelNavigatorStyle();
    HamburgerIndexSet(user.MyMenuMode);
}

void TFormPIndex::HamburgerIndexSet(int index)
{
    m_status.Userinfo(tavo::HamburgerIndexSet(index, ToolBarProject, SplitView1, m_settings.ThisUser));
}

void TFormPIndex::ActionHamburgerExecute()
{
    m_hamburgerPresses = (m_hamburgerPresses + 1) % 3;
    HamburgerIndexSet(m_hamburgerPresses);
}

void TFormPIndex::ActionDisplayDarkmodeExecute()
{
    if (m_datamodule && (m_datamodule->QueryTavo.State() == DatasetState::Edit ||
                         m_datamodule->QueryTavo.State() == DatasetState::Insert)) {
        ShowTimedMessage(QStringLiteral("Datatabel is in bewerking: maak deze aub af"));
        ActionDisplayDarkmode->setChecked(DarkmodeActive());
        return;
    }
    m_status.Userinfo(DarkmodeSet(m_settings.ThisUser, m_settings.Colours, !DarkmodeActive()));
    ActionDisplayDarkmode->setChecked(DarkmodeActive());
    PanelNavigatorStyle(); // its own colours follow the look
    GridPage->SetAlternateRowColour(GridPage->AlternateRowColour());
}

void TFormPIndex::SetOnlyThisPrnr(bool on)
{
    if (m_streams && m_streams->IsOnlyThisPrnr() != on)
        m_streams->ActionOnlyThisPrnr(); // changes the state and fetches again
    ActionOnlyThisPrnr->setChecked(m_streams ? m_streams->IsOnlyThisPrnr() : on);
}

unsigned TFormPIndex::streamKeys()
{
    const Qt::KeyboardModifiers held = QGuiApplication::keyboardModifiers();
    unsigned keys = skNone;
    if (held & Qt::AltModifier)
        keys |= skAlt;
    if (held & Qt::ControlModifier)
        keys |= skCtrl;
    if (held & Qt::ShiftModifier)
        keys |= skShift;
    return keys;
}

// ---- the start-up's step ----

QMainWindow* CreateFormPIndex(TTavoStartup& startup)
{
    auto* form = new TFormPIndex(startup.DatabaseModule(), startup.Settings());
    form->SetAuxiliaryForms(TAuxiliaryForms([&startup](const QMetaObject& type, bool make) {
        return make ? startup.AuxiliaryForm(type) : startup.MadeAuxiliaryForm(type);
    }));
    QObject::connect(form, &TFormPIndex::startupStepAnnounced, form, [&startup](const QString& text) {
        if (startup.Splash() && startup.Splash()->isVisible())
            startup.Splash()->loadinfo(text);
    });
    form->FormCreate();
    return form;
}

QStringList TFormPIndex::GetDBGridSelectedfiles()
{
    return m_docExport ? m_docExport->SelectedFiles() : QStringList();
}

} // namespace tavo
