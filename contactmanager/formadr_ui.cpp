/*
 * Builds the main window of the contact manager and does its work on one dataset, the contact
 * query of the data module. The search boxes become SQL in ReSearch, and the word box becomes a
 * filter over the rows found. A scroll copies the row into ThisTavoContact and the edits; typing
 * goes back through editChanged and waits in the dataset for a post. The callbacks from
 * assignCallbacks guard inserting and deleting by m_editMode. Walks over rows move the shared
 * cursor, so they remember the row and put it back. FormCreate has to follow the constructor,
 * since it runs the first search.
 */
#include "contactmanager/formadr_ui.h"

#include "communication/formqr_ui.h"
#include "communication/treeroutines_ui.h"
#include "contactmanager/contactexports.h"
#include "contactmanager/contactpublish.h"
#include "contactmanager/contactsearch.h"
#include "contactmanager/datamodulecontact.h"
#include "contactmanager/formftp_ui.h"
#include "contactmanager/formvcard_ui.h"
#include "contactmanager/frame1_ui.h"

#include "communication/contactpanel.h"
#include "communication/vcardreader.h"
#include "communication/vcardtext.h"
#include "database/callbacks.h"
#include "database/printreport_ui.h"
#include "database/sleepwatcher.h"
#include "foundation/datasetdialogs_ui.h"
#include "foundation/datasetexport_ui.h"
#include "foundation/datasetroutines.h"
#include "foundation/dbgrid_ui.h"
#include "foundation/files.h"
#include "foundation/formplacement_ui.h"
#include "foundation/iniroutines.h"
#include "foundation/lists_ui.h"
#include "foundation/pathtemplates.h"
#include "foundation/shell.h"
#include "foundation/strings.h"
#include "foundation/tavostyle_ui.h"
#include "foundation/vekcombobox_ui.h"
#include "mainwindow/appshell/programstyle_ui.h"
#include "platform/dataset.h"
#include "platform/hooks.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"
#include "settings/aboutbox_ui.h"
#include "settings/appinfo_ui.h"
#include "settings/appupdate.h"
#include "settings/globals.h"
#include "settings/loadsettings.h"
#include "settings/pathgetters.h"
#include "settings/settingsfiles.h"
#include "settings/webtemplates.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QSqlQuery>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace tavo {

namespace {

// Shared by the dataset callbacks and EditmodeCheck, so a refusal reads the same wherever it comes
// from.
const char kEditModeMessage[] = "Zet adressendatabase eerst in edit mode. (F2)";

// The default fields of the search word box.
const char* const kSearchWordFields[] = {"voorspan", "naam1", "naam2", "voornaam", "plaats", "email"};

// The projects that are not closed, "number description" each; `numbered`
// leaves out the rows without a number.
QStringList openProjectItems(const QSqlDatabase& db, bool numbered)
{
    QStringList items;
    QSqlQuery q(db);
    // In SQL a comparison with null is not true, so rows whose s is null are left out as well, and
    // so are rows with a null prnr in the numbered list. A failing query gives an empty list.
    // Number "1234" with description "Brug" becomes "1234 Brug", from which FirstWord later takes
    // the number back.
    if (q.exec(numbered ? QStringLiteral("select prnr,promschr from projstat where (prnr<>'') AND (s<>'Z')")
                        : QStringLiteral("select prnr,promschr from projstat where s<>'Z'")))
        while (q.next())
            items << q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString();
    return items;
}

} // namespace

void AddressDesktop::OpenPhoneLookup(const QString& url)
{
    // Phone and mail links pass through m_desktop, whereas the web look-ups in TFormAdr call
    // ShellOpen directly.
    ShellOpen(url);
}

void AddressDesktop::OpenMail(const QString& mailtoUrl)
{
    ShellOpen(mailtoUrl);
}

TFormAdr::TFormAdr(TDataModuleContact* dm, TProgramSettings& settings, QWidget* parent)
    : QMainWindow(parent), m_dm(dm), m_settings(settings), m_query(dm->QueryMain)
{
    setObjectName(QStringLiteral("FormAdr"));
    setWindowTitle(QStringLiteral("TAVOcontact"));
    // The order matters: buildLayout puts these actions in its menus and ends with SetEditMode,
    // which uses ActionCanEdit, and the callbacks assigned last touch widgets that buildLayout
    // makes. m_query refers to the data module's own query, so the module has to outlive the
    // window.
    createActions();
    buildLayout();
    assignCallbacks();
    new TSleepWatcher([this](int event) { PowerBroadcast(event); }, this);
    resize(1280, 760);
}

TFormAdr::~TFormAdr()
{
    m_dm->DataModuleCreate(); // no callbacks into a window that is gone
}

// Makes a named action and connects it to a method without arguments or result. Handlers of
// another shape, such as ActionMaakHtmlExecute, do not fit the slot type and are connected by hand
// in buildLayout.
QAction* TFormAdr::action(const char* name, const QString& caption, void (TFormAdr::*slot)(),
                          const QKeySequence& key)
{
    auto* a = new QAction(caption, this);
    a->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty())
        a->setShortcut(key);
    connect(a, &QAction::triggered, this, [this, slot] { (this->*slot)(); });
    return a;
}

void TFormAdr::createActions()
{
    ActionCanEdit = new QAction(QStringLiteral("Edit"), this);
    ActionCanEdit->setObjectName(QStringLiteral("ActionCanEdit"));
    ActionCanEdit->setCheckable(true);
    ActionCanEdit->setShortcut(Qt::Key_F2);
    // The signal triggered comes from a click or the shortcut and not from setChecked, so
    // SetEditMode can set the tick itself without being called again.
    connect(ActionCanEdit, &QAction::triggered, this, [this](bool on) { SetEditMode(on); });
    ActionOptionsDirectSearch = new QAction(QStringLiteral("Direct zoeken"), this);
    ActionOptionsDirectSearch->setObjectName(QStringLiteral("ActionOptionsDirectSearch"));
    ActionOptionsDirectSearch->setCheckable(true);
    ActionOptionsDirectSearch->setChecked(true);
    ActionOptionsAutoWildcard = new QAction(QStringLiteral("Automatische Wildcard"), this);
    ActionOptionsAutoWildcard->setObjectName(QStringLiteral("ActionOptionsAutoWildcard"));
    ActionOptionsAutoWildcard->setCheckable(true);
    // The default comes from an empty search input, so the first search of the window asks for the
    // same thing as one prepared from that input alone.
    ActionOptionsAutoWildcard->setChecked(TContactSearchInput{}.autoWildcard);
    connect(ActionOptionsAutoWildcard, &QAction::triggered, this, [this] { ReSearch(); });
}

void TFormAdr::buildLayout()
{
    // This action stays out of m_editActions: its handler switches edit mode on by itself, so it
    // has to work while edit mode is off.
    QAction* newContact = action("ActionNewContact", QStringLiteral("Nieuw Contact"),
                                 &TFormAdr::ActionNewContactExecute, QKeySequence(QStringLiteral("Ctrl+N")));
    QAction* add =
        action("ActionContactAdd", QStringLiteral("Contact toevoegen"), &TFormAdr::ActionNewContactExecute);
    QAction* del = action("ActionContactDelete", QStringLiteral("Contact wissen"),
                          &TFormAdr::ActionContactDeleteExecute);
    QAction* post = action("ActionPost", QStringLiteral("Opslaan"), &TFormAdr::ActionPostExecute,
                           QKeySequence(QStringLiteral("Ctrl+S")));
    QAction* cancel = action("ActionCancel", QStringLiteral("Annuleren"), &TFormAdr::ActionCancelExecute);
    QAction* prjAdd = action("ActionProjectToevoegen", QStringLiteral("Project +"),
                             &TFormAdr::ActionProjectToevoegenExecute);
    QAction* prjDel = action("ActionProjektVerwijderen", QStringLiteral("Projekt -"),
                             &TFormAdr::ActionProjektVerwijderenExecute);
    QAction* reset = action("ActionReset", QStringLiteral("Reset"), &TFormAdr::ActionResetExecute);
    QAction* check =
        action("ActionCheckSelected", QStringLiteral("Check selectie"), &TFormAdr::ActionResetExecute);
    // The helper connected the action to the reset handler. That link must go first, or marking
    // the selection would also clear the search boxes and search again.
    disconnect(check, &QAction::triggered, this, nullptr);
    connect(check, &QAction::triggered, this, [this] { DoMarkSelectedRecords(QStringLiteral("X")); });
    QAction* uncheck = new QAction(QStringLiteral("Uncheck selectie"), this);
    uncheck->setObjectName(QStringLiteral("ActionUncheckSelected"));
    // An empty mark clears field x, the reverse of the "X" above.
    connect(uncheck, &QAction::triggered, this, [this] { DoMarkSelectedRecords(QString()); });
    QAction* mail2www =
        action("ActionMail2WWW", QStringLiteral("Mailadres->Website"), &TFormAdr::ActionMail2WWWExecute);
    QAction* company =
        action("BrowseURL1", QStringLiteral("Info over dit bedrijf"), &TFormAdr::BrowseURL1Execute);
    QAction* linkedIn =
        action("ActionLinkedIn", QStringLiteral("LinkedIn"), &TFormAdr::ActionLinkedInExecute);
    QAction* twitter = action("ActionTwitter", QStringLiteral("Twitter"), &TFormAdr::ActionTwitterExecute);
    QAction* website =
        action("ActionContactbrowse", QStringLiteral("Website"), &TFormAdr::ActionContactbrowseExecute);
    QAction* fit = new QAction(QStringLiteral("Pas"), this);
    fit->setObjectName(QStringLiteral("ActionColumnsFit"));
    connect(fit, &QAction::triggered, this, [this] { SetDBGridColumnWidths(DBGrid1); });
    QAction* compare = new QAction(QStringLiteral("Vergelijk"), this);
    compare->setObjectName(QStringLiteral("ActionCompareShow"));
    compare->setToolTip(QStringLiteral("Het contact naast een kopie vergelijken"));
    // The frame starts as a copy of the current contact, so there is nothing to tell apart yet.
    // Once it is visible, a scroll to another row compares that row with the copy.
    connect(compare, &QAction::triggered, this, [this] {
        Frame11->ContactToFrame(ThisTavoContact);
        Frame11->setVisible(true);
        FrameCompare();
    });
    // These four follow edit mode: SetEditMode enables or disables precisely this list, so an
    // action that changes rows directly belongs here too.
    m_editActions = {add, del, prjAdd, prjDel};

    QMenuBar* bar = menuBar();
    QMenu* file = bar->addMenu(QStringLiteral("&Bestand"));
    file->addAction(newContact);
    m_fileMenu = file;
    QAction* openVcard =
        action("FileOpenVcard", QStringLiteral("&Open VCard (*.vcf)"), &TFormAdr::FileOpenVcardExecute);
    QAction* vcardExport =
        action("ActionVcard1", QStringLiteral("Vcard export"), &TFormAdr::ActionVcard1Execute);
    QAction* vcardsExport =
        action("ActionVCardsExport", QStringLiteral("VCards export"), &TFormAdr::ActionVCardsExportExecute);
    QAction* vcardToApp = action("ActionVcardSaveAndOpen", QStringLiteral("Vcard naar app"),
                                 &TFormAdr::ActionVcardSaveAndOpenExecute);
    QAction* vcardImport = action("ActionVcardFileInfoshow", QStringLiteral("Vcard import"),
                                  &TFormAdr::FileOpenVcardBeforeExecute);
    QAction* qrCode = action("ActionQRCode", QStringLiteral("QRCode"), &TFormAdr::ActionQRCodeExecute);
    QAction* importExport = action("Action1", QStringLiteral("ImportExport"), &TFormAdr::Action1Execute);
    importExport->setToolTip(QStringLiteral("Contacten van vCard-bestanden bekijken, toevoegen en opslaan"));
    file->addActions({openVcard, vcardImport, vcardExport, vcardsExport, vcardToApp, qrCode});
    file->addSeparator();
    QAction* makeHtml = new QAction(QStringLiteral("Maak Html"), this);
    makeHtml->setObjectName(QStringLiteral("ActionMaakHtml"));
    makeHtml->setToolTip(QStringLiteral("Maak Html-file van zichtbare records"));
    connect(makeHtml, &QAction::triggered, this, [this] { ActionMaakHtmlExecute(); });
    QAction* saveHtml = new QAction(QStringLiteral("Html pagina maken"), this);
    saveHtml->setObjectName(QStringLiteral("ActionSaveHtml"));
    saveHtml->setToolTip(QStringLiteral("Maak HTML-file van geselecteerde adressen"));
    connect(saveHtml, &QAction::triggered, this, [this] { ActionSaveHtmlExecute(); });
    ActionShowInBrowser = new QAction(QStringLiteral("Toon in  &Browser"), this);
    ActionShowInBrowser->setObjectName(QStringLiteral("CheckBoxShowInBrowser"));
    ActionShowInBrowser->setCheckable(true);
    // The two options are read by ActionSaveHtmlExecute after the file is written. By default the
    // page opens in the browser and is not published.
    ActionShowInBrowser->setChecked(true);
    ActionShowInBrowser->setToolTip(QStringLiteral("De opgeslagen pagina in de browser openen"));
    ActionPublishHtml = new QAction(QStringLiteral("Publiceren"), this);
    ActionPublishHtml->setObjectName(QStringLiteral("CheckBoxPublish"));
    ActionPublishHtml->setCheckable(true);
    ActionPublishHtml->setToolTip(QStringLiteral("De opgeslagen pagina op de webserver publiceren"));
    QAction* publish =
        action("ActionSaveAndUpload", QStringLiteral("Publiceer"), &TFormAdr::ActionSaveAndUploadExecute);
    publish->setToolTip(QStringLiteral("Publiceer zichtbare contacten"));
    QMenu* htmlOptions = file->addMenu(QStringLiteral("Html opties"));
    htmlOptions->setObjectName(QStringLiteral("MenuHtmlOptions"));
    htmlOptions->addActions({ActionShowInBrowser, ActionPublishHtml});
    QAction* print = action("ActionPrint", QStringLiteral("Print"), &TFormAdr::ActionPrintExecute,
                            QKeySequence(QStringLiteral("Ctrl+P")));
    print->setToolTip(QStringLiteral("Printen van getoonde contacten volgens sjabloon"));
    file->addActions({makeHtml, saveHtml, publish, print});
    QAction* exportText =
        action("ActionExport", QStringLiteral("Export Selectie als tekst"), &TFormAdr::ActionExportExecute);
    QAction* importMemo = action("ActionCopyMemoToDBgridPos2", QStringLiteral("Import Memo"),
                                 &TFormAdr::ActionCopyMemoToDBgridPos2Execute);
    importMemo->setToolTip(
        QStringLiteral("Regels van de tekstlijst (tab-gescheiden) in de rijen vanaf de gekozen kolom"));
    auto* extraMenu = new QMenu(QStringLiteral("Extra"), this);
    extraMenu->setObjectName(QStringLiteral("PopupMenuExtra"));
    extraMenu->addAction(importMemo);
    QAction* extra = new QAction(QStringLiteral("Extra"), this);
    // Giving the action a menu turns it into a submenu wherever it is added, here in the context
    // menu of the grid.
    extra->setMenu(extraMenu);
    DBGrid1ExtraActions = {vcardExport, vcardsExport, qrCode, exportText, extra};
    file->addSeparator();
    QAction* quit = file->addAction(QStringLiteral("Afsluiten"));
    connect(quit, &QAction::triggered, this, &QWidget::close);
    QMenu* edit = bar->addMenu(QStringLiteral("B&ewerken"));
    edit->addActions({ActionCanEdit, post, cancel});
    edit->addSeparator();
    edit->addActions({prjAdd, prjDel, add, del, reset, check, uncheck});
    QMenu* info = bar->addMenu(QStringLiteral("&Contactinfo"));
    info->addActions({company, linkedIn, twitter, website});
    QMenu* tools = bar->addMenu(QStringLiteral("&Tools"));
    tools->addActions({mail2www, compare, importExport});
    QMenu* options = bar->addMenu(QStringLiteral("&Opties"));
    options->addActions({ActionCanEdit, ActionOptionsDirectSearch, ActionOptionsAutoWildcard});
    ActionStyleSet = new QAction(QStringLiteral("Donkere modus"), this);
    ActionStyleSet->setObjectName(QStringLiteral("ActionStyleSet"));
    ActionStyleSet->setCheckable(true);
    // Ticked means the light palette, while the caption names the palette a click leads to. The
    // first click passes false, which sets the dark one.
    ActionStyleSet->setChecked(true);
    connect(ActionStyleSet, &QAction::triggered, this, [this](bool on) { ActionStyleSetExecute(on); });
    ActionExpert = new QAction(QStringLiteral("Expert"), this);
    ActionExpert->setObjectName(QStringLiteral("ActionExpert"));
    ActionExpert->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+E")));
    ActionExpert->setCheckable(true);
    connect(ActionExpert, &QAction::triggered, this, [this](bool on) { ShowExpert(on); });
    options->addSeparator();
    options->addActions({ActionStyleSet, ActionExpert});

    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    QAction* onlineHelp = action("ActionHelp", QStringLiteral("Online help"), &TFormAdr::ActionHelpExecute);
    // Without a configured base address ManualUrl is empty and the action is greyed; its tool tip
    // then tells why.
    onlineHelp->setEnabled(!ManualUrl().isEmpty());
    onlineHelp->setToolTip(ManualUrl().isEmpty() ? QStringLiteral("Geen adres van de helpserver ingesteld")
                                                 : QStringLiteral("Handleiding van TAVOcontact"));
    QAction* update = action("ActionUpdate", QStringLiteral("Update"), &TFormAdr::ActionUpdateExecute);
    QAction* writeVersion = new QAction(QStringLiteral("Writeversion"), this);
    writeVersion->setObjectName(QStringLiteral("ActionWriteversion"));
    connect(writeVersion, &QAction::triggered, this, [this] { ActionWriteversionExecute(); });
    QAction* about = action("ActionAbout", QStringLiteral("Over TAVOcontact"), &TFormAdr::ActionAboutExecute);
    // Qt menus do not show the tool tips of their actions unless told to, and the reason for a
    // greyed help item is in its tool tip.
    help->setToolTipsVisible(true);
    help->addActions({onlineHelp, update, writeVersion, about});

    ActionToolBarExpert = addToolBar(QStringLiteral("Expert"));
    ActionToolBarExpert->setObjectName(QStringLiteral("ActionToolBarExpert"));
    QAction* layoutRecording = action("ActionLAyoutRecording", QStringLiteral("LayoutRecording"),
                                      &TFormAdr::ActionLAyoutRecordingExecute);
    QAction* googleLocations = action("ActionExportGoogleLocations", QStringLiteral("ExportGoogleLocations"),
                                      &TFormAdr::ExportGoogleLocations);
    // From here to the end of the function the name disconnect means this action, so a call to the
    // Qt function of that name has to stand above this line or be qualified.
    QAction* disconnect = action("ActionDisconnect", QStringLiteral("Disconnect"),
                                 &TFormAdr::ActionDisconnectExecute, QKeySequence(QStringLiteral("Ctrl+F4")));
    ActionToolBarExpert->addActions({layoutRecording, googleLocations, importExport, disconnect});
    // The bar starts hidden; ShowExpert shows it together with the two expert tabs.
    ActionToolBarExpert->setVisible(false);

    auto* toolBar = addToolBar(QStringLiteral("Acties"));
    toolBar->setObjectName(QStringLiteral("ActionToolBar1"));
    toolBar->addActions({ActionCanEdit, newContact, post, cancel, del});
    toolBar->addSeparator();
    toolBar->addActions({prjAdd, prjDel, check, uncheck, reset, fit});
    toolBar->addSeparator();
    toolBar->addActions({website, company, linkedIn});
    // The expert bar was added first, so after this break it is added again, which moves it below
    // the ordinary one.
    addToolBarBreak();
    addToolBar(ActionToolBarExpert); // the second bar, on a row of its own

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(buildSearchPanel());
    auto* split = new QSplitter(Qt::Horizontal, central);
    PageControl1 = new QTabWidget(split);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(buildContactTab(), QStringLiteral("Contact"));
    // The index is kept for the double click on the grid, which behaves differently while this tab
    // is in front.
    const int textTab = PageControl1->addTab(buildTextTab(), QStringLiteral("tekst"));
    // The export and expert pages are remembered as widgets, so ShowExpert can look up their tabs
    // and hide them.
    m_exportTab = buildExportTab();
    PageControl1->addTab(m_exportTab, QStringLiteral("Export"));
    m_expertTab = buildExpertTab();
    PageControl1->addTab(m_expertTab, QStringLiteral("Expert"));
    PageControl1->addTab(buildVcardTab(), QStringLiteral("Vcards"));
    const int printTab = PageControl1->addTab(buildPrintTab(), QStringLiteral("Print"));
    PageControl1->setTabToolTip(printTab, QStringLiteral("Printen van getoonde contacten volgens sjabloon"));
    // Connected after the tabs are added: adding the first one already changes the current index,
    // and the handler needs Memotekst and ListBox1 to exist.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this, printTab](int index) {
        // Every change of tab starts the text with the current contact's address.
        Memotekst->clear();
        // A record number of zero or less means there is no current row, and the text then stays
        // empty.
        if (m_query.Active() && m_query.RecNo() > 0)
            Memotekst->setPlainText(ContactAddressBlock(ThisTavoContact).join(QLatin1Char('\n')));
        if (index == printTab) { // the template list starts again from the one address list
            ListBox1->clear();
            ListBox1->addItem(QStringLiteral("Adressen"));
        }
    });
    auto* right = new QSplitter(Qt::Vertical, split);
    Frame11 = new TFrame1(right);
    Frame11->setVisible(false);
    DBGrid1 = new TDBGrid(right);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->SetDataSet(&m_query);
    DBGrid1->setAlternatingRowColors(true);
    // Cells are not edited in the grid itself; changes go through the edits of the contact tab or
    // through commands.
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With this policy the grid's own actions form its context menu, in the order in which they
    // are added below.
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    DBGrid1->addActions({fit, website, add, prjAdd, prjDel, check, uncheck, del});
    DBGrid1->addActions(DBGrid1ExtraActions);
    setAcceptDrops(true);
    // The cast holds only while the list contains nothing but TFilelistitem entries, the kind
    // FileOpenVcardAdd puts in it.
    connect(Frame11->ListViewDrop, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { VcardFileImport(static_cast<TFilelistitem*>(item)->Filename); });
    // Stretch 0 on the left and 1 on the right give extra window width to the grid and leave the
    // tabs at their size.
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setSizes({430, 850});
    layout->addWidget(split, 1);
    setCentralWidget(central);

    StatusPanel0 = new QLabel(this);
    StatusPanel0->setObjectName(QStringLiteral("StatusPanel0"));
    StatusPanel1 = new QLabel(this);
    StatusPanel1->setObjectName(QStringLiteral("StatusPanel1"));
    StatusPanel1->setMinimumWidth(100);
    statusBar()->addWidget(StatusPanel0, 1);
    statusBar()->addPermanentWidget(StatusPanel1);

    connect(Frame11->BtnContactToFrame, &QToolButton::clicked, this, [this] { FrameContactToFrame(); });
    connect(Frame11->ButtonFrameToContact, &QToolButton::clicked, this, [this] { FrameToContact(); });
    connect(Frame11->ButtonCompare, &QToolButton::clicked, this, [this] { FrameCompare(); });
    connect(Frame11->VcardFrameclose, &QToolButton::clicked, Frame11, &QWidget::hide);
    // Text changed in the frame is compared again as soon as its edit is left.
    connect(Frame11, &TFrame1::editLeft, this, [this] { FrameCompare(); });
    connect(DBGrid1, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        setStatus(QStringLiteral("Record %1 van %2 = %3")
                      .arg(m_query.RecNo())
                      .arg(m_query.RecordCount())
                      .arg(index.data().toString()));
        // A click can change the selection, so the count of selected rows in the status bar is
        // renewed.
        FinishSearch();
    });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this, textTab](const QModelIndex& index) {
        // Without a current row there is neither an address to add nor a mark to toggle.
        if (m_query.RecNo() <= 0)
            return;
        // On the text tab the row's address joins the text.
        if (PageControl1->currentIndex() == textTab) {
            AddAddressOfCurrentRow();
            return;
        }
        // Elsewhere the mark of the row toggles, posted at once; the status
        // names the column clicked.
        if (const Field* clicked = DBGrid1->ColumnField(index.column()))
            setStatus(clicked->FieldName());
        Field* x = m_query.FieldByName(QStringLiteral("x"));
        const QString mark = x->AsString() == QLatin1String("X") ? QString() : QStringLiteral("X");
        // The mark is posted at once, so no pending edit is left on the row. A failed post is
        // cancelled after its error is shown; otherwise the row would stay in edit state.
        if (m_query.Edit()) {
            x->SetAsString(mark);
            if (!m_query.Post()) {
                ShowMessage(m_query.LastError());
                m_query.Cancel();
            }
        }
    });
    // This comes last, because it reaches the edits, the memo, the compare frame and the status
    // panel, all of which have to exist by now.
    SetEditMode(false);
}

QWidget* TFormAdr::buildSearchPanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("PanelSearch"));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    VekComboboxListProjects = new TVekComboboxList(panel);
    VekComboboxListProjects->setObjectName(QStringLiteral("VekComboboxListProjects"));
    VekComboboxListProjects->setEditable(true);
    VekComboboxListProjects->lineEdit()->setPlaceholderText(QStringLiteral("<Projectnummer>"));
    VekComboboxListProjects->setMinimumWidth(220);
    row->addWidget(VekComboboxListProjects);
    CheckBoxProject = new QCheckBox(QStringLiteral("Alleen geselecteerd project"), panel);
    CheckBoxProject->setObjectName(QStringLiteral("CheckBoxProject"));
    // The boxes start as a search with nothing typed in: the start begins
    // that search before the window is built.
    const TContactSearchInput designed;
    CheckBoxProject->setChecked(designed.onlyProject);
    row->addWidget(CheckBoxProject);
    ComboBoxZoekwoord = new QLineEdit(panel);
    ComboBoxZoekwoord->setObjectName(QStringLiteral("ComboBoxZoekwoord"));
    ComboBoxZoekwoord->setPlaceholderText(QStringLiteral("Zoekwoord"));
    ComboBoxZoekwoord->setToolTip(QStringLiteral("Filter \"x y\"=x en y of \"x,y\" = x of y"));
    row->addWidget(ComboBoxZoekwoord);
    CheckBoxX = new QCheckBox(QStringLiteral("X"), panel);
    CheckBoxX->setObjectName(QStringLiteral("CheckBoxX"));
    CheckBoxX->setToolTip(QStringLiteral("Alleen gemarkeerde contacten"));
    CheckBoxX->setChecked(designed.markedOnly);
    row->addWidget(CheckBoxX);
    LabelNaam1 = new QLabel(QStringLiteral("Bedrijf"), panel);
    LabelNaam1->setObjectName(QStringLiteral("LabelNaam1"));
    row->addWidget(LabelNaam1);
    Editznaam1 = new QLineEdit(panel);
    Editznaam1->setObjectName(QStringLiteral("Editznaam1"));
    Editznaam1->setToolTip(QStringLiteral("filter bedrijf"));
    row->addWidget(Editznaam1);
    LabelNaam2 = new QLabel(QStringLiteral("Contact"), panel);
    LabelNaam2->setObjectName(QStringLiteral("LabelNaam2"));
    row->addWidget(LabelNaam2);
    Editznaam2 = new QLineEdit(panel);
    Editznaam2->setObjectName(QStringLiteral("Editznaam2"));
    Editznaam2->setToolTip(QStringLiteral("filter contact"));
    row->addWidget(Editznaam2);
    auto* plus = new QToolButton(panel);
    plus->setObjectName(QStringLiteral("ActionAddZoektextItem"));
    plus->setText(QStringLiteral("+"));
    plus->setToolTip(QStringLiteral("Nieuw contact met deze namen"));
    row->addWidget(plus);
    row->addStretch(1);

    // The signal textEdited comes from typing and not from setText. Code that fills these boxes,
    // such as the reset, therefore has to start the search itself.
    connect(Editznaam1, &QLineEdit::textEdited, this, [this] { nameBoxChanged(Editznaam1); });
    connect(Editznaam2, &QLineEdit::textEdited, this, [this] { nameBoxChanged(Editznaam2); });
    // The filter catches the double click that empties or fills a name box.
    Editznaam1->installEventFilter(this);
    Editznaam2->installEventFilter(this);
    // Leaving a box searches again only when its text changed since the last
    // search, so a dialog taking the focus keeps the rows and the selection.
    connect(Editznaam1, &QLineEdit::editingFinished, this, [this] { reSearchWhenChanged(); });
    connect(Editznaam2, &QLineEdit::editingFinished, this, [this] { reSearchWhenChanged(); });
    // The signal clicked comes from the user alone, so FileOpenVcardBeforeExecute can untick the
    // project box without starting a search.
    connect(CheckBoxProject, &QCheckBox::clicked, this, [this] { ReSearch(); });
    connect(CheckBoxX, &QCheckBox::clicked, this, [this] { ReSearch(); });
    connect(VekComboboxListProjects, &TVekComboboxList::OnComplete, this, [this] {
        // The title edit belongs to the print tab, which is built after this panel. Choosing "1234
        // Brug" proposes the title "1234 Brug - Adressenlijst".
        if (EditRptOmschrijving && !VekComboboxListProjects->currentText().trimmed().isEmpty())
            EditRptOmschrijving->setText(VekComboboxListProjects->currentText() +
                                         QStringLiteral(" - Adressenlijst"));
        ReSearch();
    });
    connect(VekComboboxListProjects->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { reSearchWhenChanged(); });
    VekComboboxListProjects->lineEdit()->installEventFilter(this);
    // Here textChanged is used on purpose: the vCard import and CompareContactCallback set the
    // text by code and count on the filter following.
    connect(ComboBoxZoekwoord, &QLineEdit::textChanged, this, [this] { ComboBoxZoekwoordChange(); });
    connect(plus, &QToolButton::clicked, this, [this] {
        // The result and the names are read before the new row exists, since inserting changes
        // what IsEmpty reports. Only a search that found nothing hands its names to the new
        // contact.
        const bool empty = m_query.IsEmpty();
        const QString n1 = Editznaam1->text(), n2 = Editznaam2->text();
        ActionNewContactExecute();
        // The state is tested because the insert can be refused, and there would then be no new
        // row to write to.
        if (empty && (m_query.State() == DatasetState::Insert)) {
            m_query.FieldByName(QStringLiteral("naam1"))->SetAsString(n1);
            m_query.FieldByName(QStringLiteral("naam2"))->SetAsString(n2);
            // The names went straight into the dataset, so the edits have to be read again to show
            // them.
            readRowIntoEdits();
        }
    });
    return panel;
}

QWidget* TFormAdr::buildContactTab()
{
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("ScrollBoxContact"));
    scroll->setWidgetResizable(true);
    auto* inner = new QWidget(scroll);
    auto* grid = new QGridLayout(inner);
    grid->setVerticalSpacing(3);
    int row = 0;
    // One line of the table gives a label and one or more fields side by side. The field name
    // becomes the object name and the key in m_edits, by which the other methods find the edit.
    for (const TContactTabLine& line : ContactTabLines()) {
        grid->addWidget(new QLabel(line.label, inner), row, 0);
        auto* edits = new QHBoxLayout;
        for (const QString& field : line.fields) {
            auto* edit = new QLineEdit(inner);
            edit->setObjectName(QStringLiteral("DBEdit_") + field);
            // These two are not typed in: datum is stamped when a row is posted. SetEditMode
            // leaves the same two out when it unlocks the edits.
            edit->setReadOnly(field == QLatin1String("geo") || field == QLatin1String("datum"));
            // A double click looks the company, site, number or address up.
            if (QStringList{QStringLiteral("naam1"), QStringLiteral("www"), QStringLiteral("tel"),
                            QStringLiteral("email")}
                    .contains(field))
                edit->installEventFilter(this);
            m_edits.insert(field, edit);
            // The edits for x and r get no stretch, so the other fields on their line take the
            // free width.
            edits->addWidget(edit, field == QLatin1String("x") || field == QLatin1String("r") ? 0 : 1);
            // Loading a row uses setText, which does not raise textEdited, so only typing reaches
            // editChanged from here.
            connect(edit, &QLineEdit::textEdited, this,
                    [this, field](const QString& v) { editChanged(field, v); });
        }
        grid->addLayout(edits, row++, 1);
    }
    DBMemo = new QPlainTextEdit(inner);
    DBMemo->setObjectName(QStringLiteral("DBMemo"));
    grid->addWidget(new QLabel(QStringLiteral("Notities"), inner), row, 0, Qt::AlignTop);
    grid->addWidget(DBMemo, row, 1);
    connect(DBMemo, &QPlainTextEdit::textChanged, this, [this] {
        // A plain text edit has no signal for typing alone: textChanged also fires when
        // readRowIntoEdits loads a row. The flag keeps that from counting as a change by the user.
        if (!m_readingRow)
            editChanged(QStringLiteral("memo"), DBMemo->toPlainText());
    });
    // Leaving the web site or the company name: the look-ups.
    scroll->setWidget(inner);

    // The pickers float over their edits.
    CheckListBoxDBOptions = new QListWidget(inner);
    CheckListBoxDBOptions->setObjectName(QStringLiteral("CheckListBoxDBOptions"));
    CheckListBoxDBOptions->setVisible(false);
    CheckListBoxDBOptions->installEventFilter(this);
    ComboBoxRating = new QComboBox(inner);
    ComboBoxRating->setObjectName(QStringLiteral("ComboBoxRating"));
    // The position in this list is the rating itself: index 3 is three stars and index 0 means not
    // rated. ComboBoxRatingCloseUp stores the index, so the order must stay.
    ComboBoxRating->addItems({QStringLiteral("niet beoordeeld"), QStringLiteral("1 ster"),
                              QStringLiteral("2 sterren"), QStringLiteral("3 sterren"),
                              QStringLiteral("4 sterren"), QStringLiteral("5 sterren")});
    ComboBoxRating->setVisible(false);
    connect(ComboBoxRating, &QComboBox::activated, this, &TFormAdr::ComboBoxRatingCloseUp);
    for (const char* f : {"options", "r"})
        if (QLineEdit* e = m_edits.value(QLatin1String(f))) {
            e->setReadOnly(true); // written through their pickers
            // Entering the edit by focus or mouse opens its picker through eventFilter.
            e->installEventFilter(this);
        }
    return scroll;
}

namespace {

// Returns the new button, so that a caller can connect it in the same expression.
QPushButton* addButton(QLayout* layout, QWidget* parent, const char* name, const QString& caption,
                       const QString& hint = {})
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    layout->addWidget(b);
    return b;
}

} // namespace

QWidget* TFormAdr::buildTextTab()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    auto* buttons = new QHBoxLayout;
    // Memotekst is assigned further down. The lambda reaches it through this at the click, by
    // which time it exists.
    connect(addButton(buttons, page, "BtnTekstWissen", QStringLiteral("Tekstlijst wissen")),
            &QPushButton::clicked, this, [this] { Memotekst->clear(); });
    connect(addButton(buttons, page, "BtnAdresToevoegen", QStringLiteral("Een adres toevoegen"),
                      QStringLiteral("Aktuele adresregel toevoegen")),
            &QPushButton::clicked, this, [this] { AddAddressOfCurrentRow(); });
    connect(addButton(buttons, page, "BtnGetoondeAdressen", QStringLiteral("Getoonde adressen toevoegen")),
            &QPushButton::clicked, this, [this] { AddShownAddresses(); });
    connect(addButton(buttons, page, "BtnTekstOpslaan", QStringLiteral("Opslaan...")), &QPushButton::clicked,
            this, [this] { SaveMemo(Memotekst); });
    layout->addLayout(buttons);
    auto* more = new QHBoxLayout;
    connect(addButton(more, page, "ActionExportGoogleLocations", QStringLiteral("ExportGoogleLocations")),
            &QPushButton::clicked, this, [this] { ExportGoogleLocations(); });
    connect(addButton(more, page, "ActionExportSelectionXML", QStringLiteral("Export XML")),
            &QPushButton::clicked, this, [this] { ExportSelectionXml(); });
    connect(addButton(more, page, "BtnExportSelectie", QStringLiteral("Export Selectie als tekst")),
            &QPushButton::clicked, this, [this] { ActionExportExecute(); });
    connect(addButton(more, page, "BtnImportMemo", QStringLiteral("Import Memo"),
                      QStringLiteral(
                          "Regels van de tekstlijst (tab-gescheiden) in de rijen vanaf de gekozen kolom")),
            &QPushButton::clicked, this, [this] { ActionCopyMemoToDBgridPos2Execute(); });
    layout->addLayout(more);
    Memotekst = new QPlainTextEdit(page);
    Memotekst->setObjectName(QStringLiteral("Memotekst"));
    Memotekst->setToolTip(QStringLiteral("Tekstbestand maken van getoonde contacten"));
    layout->addWidget(Memotekst, 1);
    return page;
}

QWidget* TFormAdr::buildExportTab()
{
    auto* page = new QWidget(this);
    auto* layout = new QHBoxLayout(page);
    CheckListBoxKolSel = new QListWidget(page);
    CheckListBoxKolSel->setObjectName(QStringLiteral("CheckListBoxKolSel"));
    CheckListBoxKolSel->setMaximumWidth(140);
    // Dragging rows changes their order, and CheckedColumns reads the list from top to bottom, so
    // this order is also the column order of the exports.
    CheckListBoxKolSel->setDragDropMode(QAbstractItemView::InternalMove);
    layout->addWidget(CheckListBoxKolSel);
    auto* right = new QVBoxLayout;
    auto* buttons = new QGridLayout;
    // The handlers capture this and not MemoExport, which is still unset here; they read it at the
    // click.
    const auto add = [&](int r, int c, const char* name, const QString& caption, const QString& hint,
                         std::function<void()> run) {
        auto* b = new QPushButton(caption, page);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        buttons->addWidget(b, r, c);
        connect(b, &QPushButton::clicked, this, std::move(run));
    };
    add(0, 0, "BtnClearMemo", QStringLiteral("Clear Memo"), {}, [this] { MemoExport->clear(); });
    add(0, 1, "BtnCheckAlle", QStringLiteral("Check alle"), {}, [this] {
        for (int i = 0; i < CheckListBoxKolSel->count(); ++i) {
            QListWidgetItem* item = CheckListBoxKolSel->item(i);
            item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        }
    });
    add(0, 2, "BtnKolomselectie", QStringLiteral("Kolomselectie->Memo"),
        QStringLiteral("Schrijf textbestand met tabs"), [this] { ExportTabbed(); });
    // The CSV export replaces the text in the memo, whereas the tabbed and the address book
    // exports add below what is there.
    add(1, 0, "BtnCsv", QStringLiteral("CSV"), {}, [this] { ExportCsv(); });
    add(1, 1, "ButtonVCFexport", QStringLiteral("Adresboek NL"), QStringLiteral("Outlook Nederlands"),
        [this] { MemoExport->appendPlainText(ContactAddressBookDutch(m_query).join(QLatin1Char('\n'))); });
    add(1, 2, "TabbedExport", QStringLiteral("Adresboek EN"), QStringLiteral("Outlook Engels"),
        [this] { MemoExport->appendPlainText(ContactAddressBookEnglish(m_query).join(QLatin1Char('\n'))); });
    add(2, 0, "BtnExportOpslaan", QStringLiteral("Opslaan..."), {}, [this] { SaveMemo(MemoExport); });
    add(2, 1, "BtnSelectAll", QStringLiteral("Select All"), QStringLiteral("Selecteer de hele tekst"),
        [this] {
            MemoExport->selectAll();
            MemoExport->setFocus();
        });
    // The chosen field one place up or down, keeping its tick.
    const auto move = [this](int step) {
        const int from = CheckListBoxKolSel->currentRow();
        const int to = from + step;
        // With nothing chosen the current row is -1. In a list of five, row 4 cannot go down to 5,
        // nor row 0 up to -1.
        if (from < 0 || to < 0 || to >= CheckListBoxKolSel->count())
            return;
        // takeItem hands the item over to this code and insertItem gives it back to the list. The
        // same item moves, so its tick moves with it.
        QListWidgetItem* item = CheckListBoxKolSel->takeItem(from);
        CheckListBoxKolSel->insertItem(to, item);
        CheckListBoxKolSel->setCurrentRow(to);
    };
    add(3, 0, "SpeedButtonUp", QStringLiteral("Omhoog"), QStringLiteral("Gekozen veld een plaats omhoog"),
        [move] { move(-1); });
    add(3, 1, "SpeedButtonDown", QStringLiteral("Omlaag"), QStringLiteral("Gekozen veld een plaats omlaag"),
        [move] { move(1); });
    right->addLayout(buttons);
    MemoExport = new QPlainTextEdit(page);
    MemoExport->setObjectName(QStringLiteral("MemoExport"));
    MemoExport->setLineWrapMode(QPlainTextEdit::NoWrap);
    right->addWidget(MemoExport, 1);
    layout->addLayout(right, 1);
    return page;
}

QStringList TFormAdr::CheckedColumns() const
{
    // Gathers the ticked names in list order. With nothing ticked the result is empty.
    QStringList fields;
    for (int i = 0; i < CheckListBoxKolSel->count(); ++i)
        if (CheckListBoxKolSel->item(i)->checkState() == Qt::Checked)
            fields << CheckListBoxKolSel->item(i)->text();
    return fields;
}

void TFormAdr::AddAddressOfCurrentRow()
{
    if (m_query.RecNo() <= 0)
        return;
    // The empty paragraph separates this address from the text before it.
    Memotekst->appendPlainText(QString());
    Memotekst->appendPlainText(ContactAddressBlock(ThisTavoContact).join(QLatin1Char('\n')));
}

void TFormAdr::AddShownAddresses()
{
    Memotekst->clear();
    if (!m_query.Active())
        return;
    // The walk moves the dataset's own cursor, so the current row is remembered first and put back
    // at the end. The controls are off in between, and each DisableControls needs its
    // EnableControls.
    const QByteArray here = m_query.GetBookmark();
    m_query.DisableControls();
    for (m_query.First(); !m_query.Eof(); m_query.Next()) {
        // Each row goes into a contact of its own, so the walk itself does not use ThisTavoContact
        // as working storage.
        TTavoContact c;
        c.DBRead(m_query);
        Memotekst->appendPlainText(QString());
        Memotekst->appendPlainText(ContactAddressBlock(c).join(QLatin1Char('\n')));
    }
    m_query.GotoBookmark(here);
    m_query.EnableControls();
}

void TFormAdr::ExportTabbed()
{
    // Appends, so several exports with other columns ticked can be collected in one text.
    MemoExport->appendPlainText(DatasetTabExport(m_query, CheckedColumns()).join(QLatin1Char('\n')));
}

void TFormAdr::ExportCsv()
{
    MemoExport->clear();
    MemoExport->setPlainText(DatasetCsvExport(m_query, CheckedColumns()).join(QLatin1Char('\n')));
}

QStringList TFormAdr::ExportPickerFields() const
{
    QStringList fields;
    // Before the first export the picker does not exist. The empty list also tells
    // ExportGoogleLocations that there is no header to write.
    if (!m_exportPicker)
        return fields;
    QListWidget* list = m_exportPicker->CheckListBoxHtml;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->checkState() != Qt::Checked)
            continue;
        // Items are display names; the field of that name (or label).
        const QString text = list->item(i)->text();
        QString field = text;
        // The picker shows display names, which the language file may have changed. If naam1 is
        // labelled "Bedrijf", the item "Bedrijf" is turned back into naam1; text that matches no
        // display name is taken as the field name itself.
        for (int f = 0; f < m_query.FieldCount(); ++f)
            if (m_query.Fields(f)->DisplayName() == text)
                field = m_query.Fields(f)->FieldName();
        fields << field;
    }
    return fields;
}

void TFormAdr::ActionExportExecute()
{
    if (!m_query.Active())
        return;
    // The picker is made once and kept, so its ticks last from one export to the next.
    if (!m_exportPicker) {
        m_exportPicker = new TFormDBHtml(this);
        m_exportPicker->ChkBoxReversed->hide(); // publishing options, not for a text export
        m_exportPicker->ChkBxDialogUserInteraction->hide();
    }
    // The list is filled only when its length differs from the number of fields, as on first use.
    // Refilling at each export would lose the ticks; when it does happen, the text starts afresh
    // along with the proposed columns.
    if (m_exportPicker->CheckListBoxHtml->count() != m_query.FieldCount()) {
        Memotekst->clear();
        m_exportPicker->FillCheckListbox(m_query);
        CheckListFromLetters(m_exportPicker->CheckListBoxHtml, QStringLiteral("aBcDEfghiJkLM"));
    }
    m_exportPicker->setWindowTitle(QStringLiteral("Export Selectie als tekst"));
    m_exportPicker->exec(); // the ticks count, whichever button closes it
    // The fields are read once, after the dialog has closed, so the header and the rows use the
    // same columns.
    const QStringList fields = ExportPickerFields();
    const QByteArray here = m_query.GetBookmark();
    m_query.DisableControls();
    // The header line is written only into an empty text, so a second export adds its rows below
    // the same header.
    if (Memotekst->toPlainText().isEmpty())
        Memotekst->appendPlainText(ContactExportLine(m_query, fields, true));
    // The selection is a list of bookmarks. A row that can no longer be reached is passed over.
    for (const QByteArray& row : DBGrid1->SelectedRows())
        if (m_query.GotoBookmark(row))
            Memotekst->appendPlainText(ContactExportLine(m_query, fields, false));
    m_query.GotoBookmark(here);
    m_query.EnableControls();
}

void TFormAdr::ActionCopyMemoToDBgridPos2Execute()
{
    if (!m_query.Active())
        return;
    // Appending a row normally asks whether to copy the current contact. The flag is off during
    // the import, so that question does not come up for the lines appended.
    m_copyOnInsert = false;
    struct CopyOnInsertBack
    {
        // The destructor sets the flag back however the function ends, also when an exception
        // leaves it.
        bool& flag;
        ~CopyOnInsertBack() { flag = true; }
    } back{m_copyOnInsert};
    // SelectedIndex can be negative when no column is chosen; the import then starts at the first
    // column.
    const int first = std::max(0, DBGrid1->SelectedIndex());
    QString text = Memotekst->toPlainText();
    // Splitting an empty string would yield one empty line and so touch a row. The explicit empty
    // list prevents that.
    const QStringList lines = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        try {
            if (m_query.IsEmpty() || m_query.RecNo() >= m_query.RecordCount() - 1) {
                if (!m_query.Append())
                    throw DatasetError(m_query.LastError().isEmpty() ? QStringLiteral("Geen nieuwe rij")
                                                                     : m_query.LastError());
            } else if (!m_query.Edit()) {
                throw DatasetError(m_query.LastError());
            }
            QString rest = line;
            // Text goes into the columns from the chosen one on: with first = 2 the line
            // "Jansen<tab>Utrecht" fills columns 2 and 3. Once the text is used up the loop stops,
            // so the columns after it keep their values.
            for (int column = first; column < DBGrid1->ColumnCount() && !rest.isEmpty(); ++column) {
                Field* field = DBGrid1->ColumnField(column);
                const QString part = CutField(rest, QStringLiteral("\t"));
                // The piece was already cut off above, so a read-only column uses up its text
                // without writing it, and the pieces after it stay in line with their columns.
                if (field && !field->ReadOnly())
                    field->SetAsString(part);
            }
            if (!m_query.Post()) {
                // The error text is taken before Cancel, so that what is shown is the message of
                // the failed post.
                const QString error = m_query.LastError();
                m_query.Cancel();
                if (!error.isEmpty())
                    ShowMessage(error);
                continue;
            }
        } catch (const std::exception& e) {
            // An exception can arrive with the row half filled. It is cancelled, so that the next
            // line starts from a dataset in browse state.
            if (m_query.State() != DatasetState::Browse)
                m_query.Cancel();
            ShowMessage(QString::fromUtf8(e.what()));
            continue;
        }
        // Reached only after a successful post; a failed line continues with the next one without
        // this step.
        m_query.Next();
    }
}

void TFormAdr::ExportGoogleLocations()
{
    const QByteArray here = m_query.GetBookmark();
    m_query.DisableControls();
    // The header needs the columns ticked in the picker of the text export. As long as that picker
    // has not been opened, the locations are listed without one.
    if (Memotekst->toPlainText().isEmpty() && !ExportPickerFields().isEmpty())
        Memotekst->appendPlainText(ContactExportLine(m_query, ExportPickerFields(), true));
    for (const QByteArray& row : DBGrid1->SelectedRows())
        if (m_query.GotoBookmark(row)) {
            // The row is read into a separate contact, from which the line with its location is
            // made.
            TTavoContact c;
            c.DBRead(m_query);
            Memotekst->appendPlainText(ContactLocationLine(c));
        }
    m_query.GotoBookmark(here);
    m_query.EnableControls();
}

void TFormAdr::ExportSelectionXml()
{
    // The name is fixed, so each export uses the same file in the temporary folder.
    const QString file = QDir(LocalPath(GetTempDir())).filePath(QStringLiteral("test.xml"));
    DBGridSelectionToXML(DBGrid1, file);
    ShowMessage(QString::number(DBGrid1->SelectedCount()) + QStringLiteral(" records opgeslagen in:") + file);
}

void TFormAdr::SaveMemo(QPlainTextEdit* memo)
{
    FileDialogRequest request;
    request.caption = QStringLiteral("Opslaan als");
    request.fileName = QStringLiteral("contacten.txt");
    // The filter is a row of pairs, a label and its pattern, separated by bars.
    request.filter = QStringLiteral("Tekst (*.txt)|*.txt|CSV (*.csv)|*.csv|Alle bestanden|*.*");
    request.defaultExt = QStringLiteral("txt");
    const QString file = CurrentUserInteraction().SaveFileName(request);
    // An empty name means the user cancelled, and nothing is written.
    if (file.isEmpty())
        return;
    QString error;
    // The text is written as UTF-8 bytes, so accented names do not depend on the code page of the
    // machine.
    if (!SaveBytesToFile(LocalPath(file), memo->toPlainText().toUtf8(), &error))
        ShowMessage(error);
}

void TFormAdr::assignCallbacks()
{
    // The captions are set on the fields of the open query, so they are read again at each
    // opening.
    m_dm->FQadresAfterOpenCallback = [this](Dataset&) {
        DBGridReadDisplaylabels();
        FinishSearch();
    };
    // The step that keeps window and dataset together: a scroll reloads ThisTavoContact and the
    // edits, and a visible compare frame is matched against the new row.
    m_dm->FQadresAfterScrollCallback = [this](Dataset&) {
        readRowIntoEdits();
        if (Frame11->isVisible())
            FrameCompare();
    };
    m_dm->FQadresBeforeInsertCallback = [this](Dataset& d) {
        if (!m_editMode) {
            MessageDlg(QString::fromUtf8(kEditModeMessage), MsgDlgType::mtCustom, mbOK);
            // Abort stops the insert itself; the message alone would not. ActionNewContactExecute
            // therefore switches edit mode on before it inserts.
            Dataset::Abort();
        }
        if (m_copyOnInsert)
            m_copyOnInsert = !d.IsEmpty();
        // The word filter goes off first, because a new and still empty row would not contain the
        // words searched for.
        d.SetFiltered(false);
        // Emptied at each insert. When the question is answered with no, or not asked, AfterInsert
        // finds an empty list and copies nothing.
        m_insertValues.clear();
        ListBoxTemp->clear();
        if (!m_copyOnInsert)
            return;
        const QString question = QStringLiteral("Gegevens van ") + ThisTavoContact.voorspan +
                                 ThisTavoContact.naam1 + QLatin1Char(' ') + ThisTavoContact.naam2 +
                                 QStringLiteral(" overnemen ?");
        // The values are gathered by position in field order, the order in which AfterInsert
        // writes them back.
        if (MessageDlg(question, MsgDlgType::mtCustom, mbYes | mbNo) == mrYes)
            for (int i = 0; i < d.FieldCount(); ++i)
                m_insertValues << d.Fields(i)->AsString();
        ListBoxTemp->clear();
        ListBoxTemp->addItems(m_insertValues);
    };
    m_dm->FQadresAfterInsertCallback = [this](Dataset& d) {
        // Field 0 is left out of the copy and read-only fields are skipped. The size test ends the
        // loop at once when no values were gathered.
        for (int i = 1; i < d.FieldCount() && i < m_insertValues.size(); ++i)
            if (!d.Fields(i)->ReadOnly())
                d.Fields(i)->SetAsString(m_insertValues.at(i));
        // This follows the copy on purpose: the number in the project box replaces the project
        // taken over from the other contact.
        d.FieldByName(QStringLiteral("projekt"))
            ->SetAsString(FirstWord(VekComboboxListProjects->currentText()));
        // The fields were written directly, so the edits have to be loaded once more before the
        // user goes on typing.
        readRowIntoEdits();
        if (QLineEdit* e = m_edits.value(QStringLiteral("naam1")))
            e->setFocus();
    };
    m_dm->FQadresBeforePostCallback = [this](Dataset& d) {
        // A post in edit mode stamps today's date into datum, also for a mark or a project number
        // changed by a command.
        if (m_editMode)
            d.FieldByName(QStringLiteral("datum"))->SetValue(QDate::currentDate());
        else
            MessageDlg(QString::fromUtf8(kEditModeMessage), MsgDlgType::mtCustom, mbOK);
    };
    m_dm->FQadresBeforeDeleteCallback = [this](Dataset&) {
        if (!m_editMode) {
            MessageDlg(QString::fromUtf8(kEditModeMessage), MsgDlgType::mtCustom, mbOK);
            // As with inserting, Abort is what keeps the row from being deleted outside edit mode.
            Dataset::Abort();
        }
    };
}

void TFormAdr::FillContactOptions()
{
    QStringList items;
    IniSectionToStrings(GetNetwTavoIni(), QStringLiteral("ContactOptions"), items);
    CheckListBoxDBOptions->clear();
    for (const QString& text : items) {
        auto* item = new QListWidgetItem(text, CheckListBoxDBOptions);
        // The flags let a line be ticked and chosen, but leave out editing of its text.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
    }
}

void TFormAdr::ShowOptionsPicker()
{
    QLineEdit* edit = m_edits.value(QStringLiteral("options"));
    // Without options in the settings there is nothing to pick, so the list does not open.
    if (!edit || CheckListBoxDBOptions->count() == 0)
        return;
    // The height fits all lines: five lines with a row height of 17 and a frame of 1 give 5 * 18 +
    // 1 + 2 = 93 pixels.
    const int rowHeight = CheckListBoxDBOptions->sizeHintForRow(0);
    const int height =
        CheckListBoxDBOptions->count() * (rowHeight + 1) + 1 + 2 * CheckListBoxDBOptions->frameWidth();
    // The lower edge of the edit becomes the lower edge of the list, which grows upwards over it.
    // With that edge at 60 and a height of 93 the top would be -33, so it is held at 0.
    const QPoint bottomLeft = edit->mapTo(CheckListBoxDBOptions->parentWidget(), QPoint(0, edit->height()));
    CheckListBoxDBOptions->setGeometry(bottomLeft.x(), std::max(0, bottomLeft.y() - height), edit->width(),
                                       height);
    // The ticks are set from the stored letters before the list appears; OptionsPickerDone turns
    // them back into letters.
    CheckListFromLetters(CheckListBoxDBOptions, edit->text());
    CheckListBoxDBOptions->show();
    CheckListBoxDBOptions->raise();
    // The list needs the focus, because losing it is what ends the choice.
    CheckListBoxDBOptions->setFocus();
}

void TFormAdr::OptionsPickerDone()
{
    // Focus can be lost once more when the list is already hidden; the choice must not be taken
    // over a second time.
    if (!CheckListBoxDBOptions->isVisible())
        return;
    CheckListBoxDBOptions->hide();
    const QString letters = CheckListToLetters(CheckListBoxDBOptions);
    if (QLineEdit* edit = m_edits.value(QStringLiteral("options"))) {
        edit->setText(letters);
        // setText does not raise textEdited, so the dataset is told by hand. Outside edit mode
        // this is left out, since editChanged would reload the row and show the message.
        if (m_editMode)
            editChanged(QStringLiteral("options"), letters);
    }
    setStatus(QStringLiteral("Waarde moet nog overgenomen worden"));
    // The focus moves on to the rating, which in edit mode opens the next picker through
    // eventFilter.
    if (QLineEdit* rating = m_edits.value(QStringLiteral("r")))
        rating->setFocus();
}

void TFormAdr::ShowRatingPicker()
{
    QLineEdit* edit = m_edits.value(QStringLiteral("r"));
    // The picker stays closed outside edit mode, and a second event while it is open changes
    // nothing.
    if (!edit || !m_editMode || ComboBoxRating->isVisible())
        return;
    bool number = false;
    const int stars = edit->text().trimmed().toInt(&number);
    // "3" selects index 3; an empty text, a word or "7" falls back to index 0, not rated.
    ComboBoxRating->setCurrentIndex(number && stars >= 1 && stars <= 5 ? stars : 0);
    // The picker and the edit have the same parent, so the edit's geometry can be used as it is,
    // made 120 pixels wider to fit the captions.
    ComboBoxRating->setGeometry(edit->geometry().adjusted(0, 0, 120, 0));
    ComboBoxRating->show();
    ComboBoxRating->raise();
    ComboBoxRating->setFocus();
    ComboBoxRating->showPopup();
}

void TFormAdr::ComboBoxRatingCloseUp(int index)
{
    if (m_editMode) {
        // Index 4 is stored as "4", while index 0 is stored as an empty value and not as "0".
        const QString value = index > 0 ? QString::number(index) : QString();
        if (index <= 0)
            ComboBoxRating->setCurrentIndex(-1);
        if (QLineEdit* edit = m_edits.value(QStringLiteral("r")))
            edit->setText(value);
        // The text was set by code, which raises no textEdited, so the change is passed to the
        // dataset here.
        editChanged(QStringLiteral("r"), value);
    }
    setStatus(QStringLiteral("Index=%1").arg(index));
    ComboBoxRating->hide();
    if (QLineEdit* projects = m_edits.value(QStringLiteral("projekt")))
        projects->setFocus();
}

bool TFormAdr::eventFilter(QObject* watched, QEvent* event)
{
    // Edits are looked up by field name at each event. A name that is not on the tab gives null,
    // which equals no watched object.
    const QLineEdit* options = m_edits.value(QStringLiteral("options"));
    const QLineEdit* rating = m_edits.value(QStringLiteral("r"));
    // Both signs of entering count, so a click on an edit that already has the focus opens its
    // picker again.
    const bool enter = event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress;
    if (watched == options && enter)
        ShowOptionsPicker();
    else if (watched == rating && enter)
        ShowRatingPicker();
    else if (watched == CheckListBoxDBOptions && event->type() == QEvent::FocusOut)
        OptionsPickerDone();
    else if (VekComboboxListCompany && watched == VekComboboxListCompany->lineEdit() &&
             event->type() == QEvent::MouseButtonDblClick)
        FillPickBoxes();
    else if (event->type() == QEvent::FocusIn && watched == VekComboboxListProjects->lineEdit() &&
             VekComboboxListProjects->AllItems().isEmpty())
        ProjectBoxEnter();
    else if (event->type() == QEvent::MouseButtonDblClick && (watched == Editznaam1 || watched == Editznaam2))
        NameBoxDblClick(static_cast<QLineEdit*>(watched));
    else if (event->type() == QEvent::MouseButtonDblClick &&
             watched == m_edits.value(QStringLiteral("naam1")))
        BrowseURL1Execute();
    else if (event->type() == QEvent::MouseButtonDblClick && watched == m_edits.value(QStringLiteral("www")))
        ActionContactbrowseExecute();
    else if (event->type() == QEvent::MouseButtonDblClick && watched == m_edits.value(QStringLiteral("tel")))
        PhoneLookupExecute();
    else if (event->type() == QEvent::MouseButtonDblClick &&
             watched == m_edits.value(QStringLiteral("email")))
        MailContactExecute();
    // The event is passed on and not swallowed, so a double click also still does what the edit
    // itself does with it, such as selecting a word.
    return QMainWindow::eventFilter(watched, event);
}

QWidget* TFormAdr::buildExpertTab()
{
    auto* page = new QWidget(this);
    auto* layout = new QGridLayout(page);
    ComboBoxStyles = new QComboBox(page);
    ComboBoxStyles->setObjectName(QStringLiteral("ComboBoxStyles"));
    connect(ComboBoxStyles, &QComboBox::activated, this, [this](int index) {
        // create returns null for a name it does not know, and the old style then stays. The
        // application takes over ownership of the style it is given.
        if (QStyle* style = QStyleFactory::create(ComboBoxStyles->itemText(index))) {
            QApplication::setStyle(style);
            setStatus(QStringLiteral("Stijl: %1").arg(ComboBoxStyles->itemText(index)));
        }
    });
    CmbboxConnectiontest = new QComboBox(page);
    CmbboxConnectiontest->setObjectName(QStringLiteral("CmbboxConnectiontest"));
    CmbboxConnectiontest->addItems(
        {QStringLiteral("Activate"), QStringLiteral("DisConnect"), QStringLiteral("Close Datatable")});
    // Starting without a choice shows the placeholder and lets the first entry be picked as well.
    CmbboxConnectiontest->setCurrentIndex(-1);
    CmbboxConnectiontest->setPlaceholderText(QStringLiteral("Verbindingstest"));
    connect(CmbboxConnectiontest, &QComboBox::activated, this, &TFormAdr::CmbboxConnectiontestCloseUp);
    ListBoxTemp = new QListWidget(page);
    ListBoxTemp->setObjectName(QStringLiteral("ListBoxTemp"));
    ListBoxTemp->setToolTip(QStringLiteral("Waarden die een nieuw contact overneemt"));
    MemoHtml = new QPlainTextEdit(page);
    MemoHtml->setObjectName(QStringLiteral("MemoHtml"));
    MemoHtml->setReadOnly(true);
    MemoHtml->setToolTip(QStringLiteral("Html van de laatst gemaakte pagina"));
    layout->addWidget(new QLabel(QStringLiteral("Stijl :"), page), 0, 0);
    layout->addWidget(ComboBoxStyles, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Verbinding :"), page), 1, 0);
    layout->addWidget(CmbboxConnectiontest, 1, 1);
    VekComboboxListCompany = new TVekComboboxList(page);
    VekComboboxListCompany->setObjectName(QStringLiteral("VekComboboxListCompany"));
    VekComboboxListCompany->setEditable(true);
    VekComboboxListCompany->setToolTip(QStringLiteral("Dubbelklik: bedrijvenlijst vullen"));
    // The double click that fills the company and contact lists arrives at the line edit inside
    // the box, so the filter sits there.
    VekComboboxListCompany->lineEdit()->installEventFilter(this);
    connect(VekComboboxListCompany, &TVekComboboxList::OnComplete, this,
            [this] { setStatus(VekComboboxListCompany->currentText() + QStringLiteral("Complete")); });
    VekComboboxListContact = new TVekComboboxList(page);
    VekComboboxListContact->setObjectName(QStringLiteral("VekComboboxListContact"));
    VekComboboxListContact->setEditable(true);
    layout->addWidget(new QLabel(QStringLiteral("Bedrijven :"), page), 2, 0);
    layout->addWidget(VekComboboxListCompany, 2, 1);
    layout->addWidget(new QLabel(QStringLiteral("Contacten :"), page), 3, 0);
    layout->addWidget(VekComboboxListContact, 3, 1);
    layout->addWidget(ListBoxTemp, 4, 0, 1, 2);
    layout->addWidget(MemoHtml, 5, 0, 1, 2);
    layout->setRowStretch(5, 1);
    return page;
}

QString TFormAdr::ManualUrl() const
{
    const QString base = m_settings.Addresses.HelpBaseUrl.trimmed();
    // An empty address is the sign for "no manual", which greys the menu item and makes
    // ActionHelpExecute show its message.
    if (base.isEmpty())
        return QString();
    return (base.endsWith(QLatin1Char('/')) ? base.chopped(1) : base) +
           QStringLiteral("/0000/manual/tavocontact.html");
}

void TFormAdr::ShowExpert(bool on)
{
    m_expert = on;
    // setChecked raises no triggered signal, so putting the tick right does not call this method
    // again.
    if (ActionExpert->isChecked() != on)
        ActionExpert->setChecked(on);
    ActionToolBarExpert->setVisible(on);
    // The tabs are hidden, not removed, so the tab numbers that buildLayout captured for the text
    // and print tabs stay right.
    PageControl1->setTabVisible(PageControl1->indexOf(m_exportTab), on);
    PageControl1->setTabVisible(PageControl1->indexOf(m_expertTab), on);
    if (on)
        FillStyleList();
}

void TFormAdr::FillStyleList()
{
    // Clearing and filling by code raises no activated signal, so the style does not change while
    // the list is built.
    ComboBoxStyles->clear();
    ComboBoxStyles->addItems(QStyleFactory::keys());
    // The match ignores case, as a style can report its name in other capitals than the factory
    // lists. With no match the index is -1 and nothing is shown as chosen.
    const int active = ComboBoxStyles->findText(StyleName(QApplication::style()), Qt::MatchFixedString);
    ComboBoxStyles->setCurrentIndex(active);
}

void TFormAdr::ActionStyleSetExecute(bool light)
{
    ComboBoxZoekwoord->setFocus();
    // The parameter means light and DarkmodeSet is given the opposite.
    DarkmodeSet(m_settings.ThisUser, m_settings.Colours, !light); // the suite's light or dark palette
    ActionStyleSet->setChecked(light);
    ActionStyleSet->setText(light ? QStringLiteral("Donkere modus") : QStringLiteral("Lichte modus"));
    setStatus(QStringLiteral("Stijl: %1").arg(light ? QStringLiteral("licht") : QStringLiteral("donker")));
}

void TFormAdr::CmbboxConnectiontestCloseUp(int index)
{
    switch (index) {
    case 0: // Activate: the state saved before comes back
        ProgramStateRestore();
        setStatus(m_dm->Connected() ? QStringLiteral("Verbonden") : QStringLiteral("Niet verbonden"));
        break;
    case 1:
        ActionDisconnectExecute();
        break;
    case 2:
        if (m_query.Active()) {
            // The state is saved first, because the filter and the record number are gone once the
            // query is closed.
            ProgramStateSave();
            m_query.Close();
        }
        setStatus(QStringLiteral("Tabel gesloten"));
        break;
    default:
        ShowTimedMessage(QStringLiteral("None selected"));
        break;
    }
}

void TFormAdr::ActionDisconnectExecute()
{
    if (m_dm->Connected()) {
        ProgramStateSave();
        // A pending change is dropped here; DatabaseBeforeClose, used before the machine sleeps,
        // posts it instead.
        if (m_query.State() == DatasetState::Edit || m_query.State() == DatasetState::Insert)
            m_query.Cancel();
        // The query closes before the link it reads over.
        m_query.Close();
        m_dm->Connection1.MyConnection1.Close();
    }
    setStatus(QStringLiteral("Verbinding verbroken"));
}

void TFormAdr::ActionLAyoutRecordingExecute()
{
    // The window leaves the maximised state first, since the size that follows is meant for a
    // normal window. It is the size the constructor uses.
    showNormal();
    resize(1280, 760);
}

void TFormAdr::ActionHelpExecute()
{
    const QString url = ManualUrl();
    if (url.isEmpty() || !ShellOpen(url))
        ShowMessage(QStringLiteral("De handleiding kan niet worden geopend: ") + url);
}

void TFormAdr::ActionUpdateExecute()
{
    TFormAppInfo* form = FormAppInfoOf(this);
    form->setWindowTitle(QCoreApplication::applicationFilePath() + QStringLiteral("-x") +
                         m_dm->DBInfostr(m_settings.Database));
    // The wait cursor covers only the check for an update and is put back before the form is shown
    // for use.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    form->BitBtnHasUpdateClick();
    QApplication::restoreOverrideCursor();
    form->exec();
}

QString TFormAdr::ActionWriteversionExecute()
{
    const QString program = QCoreApplication::applicationFilePath();
    const QString version = QCoreApplication::applicationVersion();
    WriteVersion(program, QStringLiteral("tavocontact"), version);
    const QString text = WriteVersion(program, QStringLiteral("tavocontact"), version);
    setStatus(text);
    return text;
}

void TFormAdr::ActionAboutExecute()
{
    // A box that already exists as a child of the window is used again, so repeated calls do not
    // pile up boxes.
    auto* box = findChild<TAboutBox*>(QString(), Qt::FindDirectChildrenOnly);
    if (!box)
        box = new TAboutBox(this);
    box->MakeSplash(m_settings.Database);
    box->loadinfo(
        SplashProgramLine(QCoreApplication::applicationVersion(), m_dm->DBInfostr(m_settings.Database)));
    // The box closes by itself after a second. As it is also the context of the timer, the timer
    // does nothing once the box is gone.
    QTimer::singleShot(1000, box, &QWidget::close);
}

bool TFormAdr::BuildProjectPopup()
{
    // The menu and its connections are made once. Connecting again at a later call would open the
    // menu several times for one right click.
    if (!PopupMenuPrnr) {
        PopupMenuPrnr = new QMenu(this);
        PopupMenuPrnr->setObjectName(QStringLiteral("PopupMenuPrnr"));
        connect(PopupMenuPrnr, &QMenu::triggered, this, &TFormAdr::PopupMenuPrnrClick);
        for (const char* f : {"projekt", "r", "geo"})
            if (QLineEdit* e = m_edits.value(QLatin1String(f))) {
                e->setContextMenuPolicy(Qt::CustomContextMenu);
                connect(e, &QWidget::customContextMenuRequested, this, [this, e](const QPoint& at) {
                    // An empty project menu would leave the edit without any context menu, so the
                    // standard one with copy and paste is shown then.
                    if (!PopupMenuPrnr->isEmpty())
                        PopupMenuPrnr->popup(e->mapToGlobal(at));
                    else
                        e->createStandardContextMenu()->popup(e->mapToGlobal(at));
                });
            }
    }
    // The old entries go before the file is read, so a missing or empty file leaves an empty menu
    // and the edits fall back to their standard one.
    PopupMenuPrnr->clear();
    const QString file =
        ProjectPopupFile.isEmpty()
            ? QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("adr_project.txt"))
            : ProjectPopupFile;
    // The tree serves only to read the tab-separated file and is gone when the function ends; it
    // is never shown.
    QTreeWidget tree;
    if (!QFileInfo::exists(file) || !TreeLoadFromTabFile(&tree, file) || tree.topLevelItemCount() == 0)
        return false;
    QTreeWidgetItem* top = tree.topLevelItem(0);
    QMenu* sub = PopupMenuPrnr->addMenu(top->text(0));
    TreeToMenuItems(top, PopupMenuPrnr, sub);
    return true;
}

void TFormAdr::PopupMenuPrnrClick(const QAction* item)
{
    // Entries that open a submenu are headings and carry no choice.
    if (!item || item->menu())
        return;
    const QString caption = MenuItemCaptionText(item);
    setStatus(caption);
    const QString first = caption.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    // Only a first word of four to six characters is taken as a number: "12345 Brug" puts "12345"
    // in the company box, while "Brief123" is too long and changes nothing.
    if (first.size() >= 4 && first.size() <= 6)
        VekComboboxListCompany->setEditText(first);
}

void TFormAdr::FillPickBoxes()
{
    SetDBGridColumnWidths(DBGrid1);
    QStringList companies;
    const QString index = QStringLiteral("K:\\index\\index.txt");
    QFile file(LocalPath(index));
    // The index file goes before the database. Only when it cannot be opened are the names taken
    // from the rows now in the query.
    if (file.exists() && file.open(QIODevice::ReadOnly)) {
        for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty())
                companies << line.trimmed();
    } else if (m_query.Active()) {
        DatasetColumnToSortedList(companies, m_query, true, QStringLiteral("naam1"));
    }
    VekComboboxListCompany->SetAllItems(companies);
    QStringList contacts;
    if (m_query.Active())
        DatasetColumnToSortedList(contacts, m_query, true, QStringLiteral("naam2"));
    // Set also when no query is open, so names from an earlier fill do not linger.
    VekComboboxListContact->SetAllItems(contacts);
}

void TFormAdr::FormCreate(const QStringList& AArguments)
{
    // Argument 0 is the text for the project box, argument 1 the key of a contact and argument 2
    // its second name. Missing ones read as empty.
    m_arguments = AArguments;
    ProgramState.Init(AArguments.value(0));
    FillContactOptions();
    BuildProjectPopup();
    ShowExpert(false);
    // The project text is set before the first search, which uses it.
    if (!AArguments.value(0).isEmpty())
        VekComboboxListProjects->setEditText(AArguments.value(0));
    SetEditMode(false);
    if (!m_dm->Connected())
        m_dm->Reconnect();
    // The box is filled before the search and keeps its text, so a project given at the start is
    // still there when ReSearch reads it.
    fillProjectBox();
    ReSearch();
    // Locating comes after the search, since it looks among the rows that the search has read.
    if (AArguments.size() > 1)
        LocateContact(AArguments.at(1), AArguments.value(2));
    // The column list is made here because the field names are known only once the query is open.
    // Names, mail and telephone are ticked as a proposal.
    CheckListBoxKolSel->clear();
    for (const QString& name : m_query.FieldNames()) {
        auto* item = new QListWidgetItem(name, CheckListBoxKolSel);
        item->setCheckState(name == QLatin1String("naam1") || name == QLatin1String("naam2") ||
                                    name == QLatin1String("email") || name == QLatin1String("tel")
                                ? Qt::Checked
                                : Qt::Unchecked);
    }
    // From now on changeEvent reacts to the window being activated. Set earlier, an activation
    // during the start could save or restore a half-built state.
    m_formCreated = true;
    if (!AArguments.value(0).isEmpty())
        setStatus(QStringLiteral("Gezocht op :%1;%2;%3")
                      .arg(AArguments.value(0), AArguments.value(1), AArguments.value(2)));
}

void TFormAdr::ProjectBoxEnter()
{
    // The start could not fill the list (no connection then): the box's
    // visible list from the projects that are not closed.
    if (!m_dm->Connected())
        return;
    // False also lists projects without a number, which the start leaves out in fillProjectBox.
    const QStringList items = openProjectItems(m_dm->Connection1.MyConnection1.Database(), false);
    const QString text = VekComboboxListProjects->currentText();
    // Clearing and refilling would raise signals of the box; blocked, they cannot start a search
    // or change the report title.
    const QSignalBlocker quiet(VekComboboxListProjects);
    VekComboboxListProjects->clear();
    VekComboboxListProjects->addItems(items);
    // Clearing the box also empties its text, so what the user had typed is put back.
    VekComboboxListProjects->setEditText(text);
}

void TFormAdr::fillProjectBox()
{
    if (!m_dm->Connected())
        return;
    const QStringList items = openProjectItems(m_dm->Connection1.MyConnection1.Database(), true);
    const QString text = VekComboboxListProjects->currentText();
    // SetAllItems gives the box its full list; the text is kept around it, as in ProjectBoxEnter.
    VekComboboxListProjects->SetAllItems(items);
    VekComboboxListProjects->setEditText(text);
}

// ---- search ----

void TFormAdr::reSearchWhenChanged()
{
    // The three texts stand in the same order as in m_searchedBoxes; changing one side alone would
    // make each visit to a box search again.
    if (QStringList{Editznaam1->text(), Editznaam2->text(), VekComboboxListProjects->currentText()} !=
        m_searchedBoxes)
        ReSearch();
}

void TFormAdr::ReSearch()
{
    // A lost link is tried once more here. Without one the rows on screen stay as they are.
    if (!m_dm->Connected() && !m_dm->Reconnect())
        return;
    TContactSearchInput input;
    input.naam1 = Editznaam1->text();
    input.naam2 = Editznaam2->text();
    input.project = VekComboboxListProjects->currentText();
    input.onlyProject = CheckBoxProject->isChecked();
    input.markedOnly = CheckBoxX->isChecked();
    input.autoWildcard = ActionOptionsAutoWildcard->isChecked();
    // The driver goes along with the texts, so the statement can suit the database in use.
    input.databaseDriver = m_settings.Database.DatabaseDriver;
    QVariantMap params;
    const QString sql = ContactSearchSql(input, &params);
    // Recorded before the query is opened, so a failing search also counts as done. The message
    // below takes the focus from the box, and leaving the box would otherwise start the same
    // search again.
    m_searchedBoxes = {input.naam1, input.naam2, input.project};
    m_query.Close();
    if (!m_query.Open(sql, params)) {
        ShowMessage(QStringLiteral("Hier: ") + m_query.LastError());
        FinishSearch();
        return;
    }
    // The grid shows every column but the key.
    if (Field* idx = m_query.FindField(QStringLiteral("idx")))
        idx->SetVisible(false);
    SetDBGridColumnWidths(DBGrid1);
    // The new rows have not been tested against the search words yet, so the filter is applied to
    // them again.
    if (!ComboBoxZoekwoord->text().isEmpty())
        ComboBoxZoekwoordChange();
    // The edits are loaded explicitly as well, which empties them when the search found nothing.
    readRowIntoEdits();
    FinishSearch();
}

void TFormAdr::FinishSearch()
{
    // "3/120 items" means three rows selected out of 120 in the query.
    StatusPanel1->setText(
        QStringLiteral("%1/%2 items").arg(DBGrid1->SelectedCount()).arg(m_query.RecordCount()));
}

void TFormAdr::nameBoxChanged(const QLineEdit* box)
{
    const qsizetype n = box->text().size();
    // One or two letters would match too much to be worth a query: "ab" waits, "abc" searches, and
    // an emptied box searches too. Leaving the box still searches for a short text.
    if (ActionOptionsDirectSearch->isChecked() && (n == 0 || n >= 3))
        ReSearch();
}

void TFormAdr::NameBoxDblClick(QLineEdit* box)
{
    // A filled box is emptied; an empty one takes the current contact's name.
    if (!box->text().isEmpty()) {
        box->clear();
    } else if (m_query.Active() && m_query.RecNo() > 0) {
        const QString field = box == Editznaam1 ? QStringLiteral("naam1") : QStringLiteral("naam2");
        box->setText(m_query.FieldByName(field)->AsString());
    }
    // setText and clear raise no textEdited, so the search is started here under the same rule of
    // three letters.
    nameBoxChanged(box);
}

void TFormAdr::ActionResetExecute()
{
    // "%" is the SQL wildcard for any text.
    Editznaam1->setText(QStringLiteral("%"));
    Editznaam2->clear();
    VekComboboxListProjects->setEditText(QString());
    // Started by hand, because filling the boxes by code does not set off a search.
    ReSearch();
}

void TFormAdr::ComboBoxZoekwoordChange()
{
    const QString text = ComboBoxZoekwoord->text().trimmed();
    if (text.isEmpty()) {
        // The function is dropped together with the filter, so nothing is left of the old words.
        m_query.OnFilterRecord = nullptr;
        m_query.SetFiltered(false);
        FinishSearch();
        return;
    }
    // Alternatives split by ",", each a set of words that must all occur in
    // one of the search fields; the words are data, never a filter text.
    QList<QStringList> alternatives;
    // "jan utrecht,piet" becomes two alternatives: a row with both "jan" and "utrecht", or a row
    // with "piet".
    for (const QString& alt : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        alternatives << alt.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The words are captured by value, since the filter is called long after this function has
    // returned.
    m_query.OnFilterRecord = [alternatives](Dataset& d) {
        // The fields are joined with line ends, so a word cannot match across two of them: "Jan"
        // followed by "Smit" does not contain "ns". The words of one alternative may still be
        // found in different fields.
        QString row;
        for (const char* f : kSearchWordFields)
            if (const Field* field = d.FindField(QString::fromLatin1(f)))
                row += field->AsString() + QLatin1Char('\n');
        for (const QStringList& words : alternatives) {
            // An alternative of blanks alone has no words. Starting from false makes it match
            // nothing; otherwise "jan, ,piet" would let each row through.
            bool all = !words.isEmpty();
            for (const QString& w : words)
                all = all && row.contains(w, Qt::CaseInsensitive);
            if (all)
                return true;
        }
        return false;
    };
    // A filter given as text is cleared, so that the function alone decides.
    m_query.SetFilter(QString());
    // The filter is switched off before it is switched on, so the new words are applied even if
    // filtering was already on.
    m_query.SetFiltered(false);
    m_query.SetFiltered(true);
    FinishSearch();
}

bool TFormAdr::LocateContact(const QString& key, const QString& second)
{
    if (!m_query.Active())
        return false;
    // A key that can be read as an idx is looked up as one and as nothing else; only other keys
    // are tried as a name.
    if (const auto idx = ContactKeyAsIdx(key))
        return m_query.Locate(QStringLiteral("idx"), *idx);
    if (second.isEmpty())
        return m_query.Locate(QStringLiteral("naam1"), key);
    // With a second name both fields have to match, which tells apart several contacts of one
    // company.
    return m_query.Locate(QStringLiteral("naam1;naam2"), QVariantList{key, second});
}

// ---- the current row and its edits ----

void TFormAdr::readRowIntoEdits()
{
    // The flag stays up while the widgets are loaded, as loading the memo raises textChanged and
    // would otherwise be written back as an edit.
    m_readingRow = true;
    // A row being inserted may not have a record number yet, so the insert state counts as having
    // a row.
    const bool hasRow = m_query.Active() && (m_query.RecNo() > 0 || m_query.State() == DatasetState::Insert);
    // Starting from an empty contact makes the edits go blank when there is no row, instead of
    // keeping the last one.
    ThisTavoContact = TTavoContact();
    if (hasRow) {
        ThisTavoContact.DBRead(m_query);
        // The date is read separately, as the text the field gives; a query without that column
        // leaves it as it was.
        if (const Field* datum = m_query.FindField(QStringLiteral("datum")))
            ThisTavoContact.datum = datum->AsString();
    }
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it)
        it.value()->setText(it.key() == QLatin1String("r") ? ThisTavoContact.r
                                                           : ContactFieldValue(ThisTavoContact, it.key()));
    DBMemo->setPlainText(ThisTavoContact.memo);
    m_readingRow = false;
}

void TFormAdr::editChanged(const QString& field, const QString& value)
{
    // Changes that come from loading a row are ignored, and so is typing while no query is open.
    if (m_readingRow || !m_query.Active())
        return;
    if (!m_editMode) {
        // The row is loaded again first, which undoes the text in the edit, and then the message
        // explains why.
        readRowIntoEdits();
        EditmodeCheck();
        return;
    }
    // The first change puts the row in edit state; later ones find it there already. If the
    // dataset refuses, the change is not written.
    if (m_query.State() == DatasetState::Browse && !m_query.Edit())
        return;
    // A field that the query does not have is passed over.
    if (Field* f = m_query.FindField(field))
        f->SetAsString(value);
}

void TFormAdr::setStatus(const QString& text)
{
    StatusPanel0->setText(text);
}

QString TFormAdr::StatusText() const
{
    return StatusPanel0->text();
}

QList<QByteArray> TFormAdr::selectedOrCurrent() const
{
    // Gives the selected rows only. With none selected the list is empty and projectCommandInput
    // stops there.
    return DBGrid1->SelectedRows();
}

// ---- editing ----

void TFormAdr::SetEditMode(bool on)
{
    // A pending change is posted while m_editMode still has its old value. Switching first would
    // make the BeforePost callback refuse the date stamp and show the message.
    if (m_query.State() == DatasetState::Edit || m_query.State() == DatasetState::Insert)
        if (!m_query.Post())
            ShowMessage(m_query.LastError());
    m_editMode = on;
    // Sets the tick also when the mode was changed by code, for instance by a new contact.
    ActionCanEdit->setChecked(on);
    ActionCanEdit->setText(on ? QStringLiteral("Edit (aan)") : QStringLiteral("Edit"));
    for (QAction* a : m_editActions)
        a->setEnabled(on);
    // The edits for geo and datum stay read-only in either mode.
    for (QLineEdit* e : m_edits)
        if (e->objectName() != QLatin1String("DBEdit_geo") &&
            e->objectName() != QLatin1String("DBEdit_datum"))
            e->setReadOnly(!on);
    DBMemo->setReadOnly(!on);
    // Every switch hides the compare frame, so code that wants both edit mode and the frame has to
    // show the frame afterwards.
    if (Frame11)
        Frame11->hide();
    setStatus(on ? QStringLiteral("Edit mode aan") : QStringLiteral("Edit mode uit"));
}

bool TFormAdr::EditmodeCheck()
{
    if (m_editMode)
        return true;
    MessageDlg(QString::fromUtf8(kEditModeMessage), MsgDlgType::mtCustom, mbOK);
    return false;
}

void TFormAdr::ActionNewContactExecute()
{
    // Edit mode comes first, because the BeforeInsert callback aborts an insert without it.
    if (!m_editMode)
        SetEditMode(true);
    if (!m_query.Active())
        return;
    m_query.Insert();
    // Runs whether or not the insert went through, so the edits show the row that is current now.
    readRowIntoEdits();
}

void TFormAdr::ActionContactDeleteExecute()
{
    // The mode is checked before the row, so outside edit mode the user gets the message even with
    // an empty list.
    if (!EditmodeCheck() || m_query.RecNo() <= 0)
        return;
    if (MessageDlg(QStringLiteral("Contact ") + ThisTavoContact.naam1 + QLatin1Char(' ') +
                       ThisTavoContact.naam2 + QStringLiteral(" wissen?"),
                   MsgDlgType::mtConfirmation, mbOKCancel) != mrOk)
        return;
    // A delete can be refused without an error text; nothing more is shown then.
    if (!m_query.Delete() && !m_query.LastError().isEmpty())
        ShowMessage(m_query.LastError());
    readRowIntoEdits();
    FinishSearch();
}

void TFormAdr::ActionPostExecute()
{
    // In browse state nothing is waiting to be saved.
    if (m_query.State() == DatasetState::Browse)
        return;
    if (!m_query.Post()) {
        ShowMessage(m_query.LastError());
        return;
    }
    // The post has stamped the date, so the row is read again to show it.
    readRowIntoEdits();
    setStatus(QStringLiteral("Opgeslagen: ") + ThisTavoContact.naam1);
}

void TFormAdr::ActionCancelExecute()
{
    m_query.Cancel();
    // Brings the stored values back into the edits, which still hold what was typed.
    readRowIntoEdits();
}

bool TFormAdr::projectCommandInput(const QString& caption, const QString& prompt, QList<QByteArray>& rows,
                                   QString& answer)
{
    // Edit mode and a selection are checked before the prompt, so the user does not type an answer
    // that cannot be used.
    if (!EditmodeCheck())
        return false;
    rows = selectedOrCurrent();
    if (rows.isEmpty())
        return false;
    // The prompt proposes the project box's number; cancelling keeps it.
    answer = FirstWord(VekComboboxListProjects->currentText());
    if (!InputQuery(caption, prompt, answer))
        answer = FirstWord(VekComboboxListProjects->currentText());
    // Only an empty answer stops the command. A cancelled prompt goes on with the number in the
    // project box, if there is one.
    return !answer.isEmpty();
}

void TFormAdr::ActionProjectToevoegenExecute()
{
    QList<QByteArray> rows;
    QString answer;
    if (!projectCommandInput(QStringLiteral("Projectnummer toevoegen"),
                             QStringLiteral("Toe te voegen itemnaam"), rows, answer))
        return;
    // A project already linked is not added twice.
    const QString number = answer.startsWith(QLatin1Char(',')) ? answer.mid(1) : answer;
    // An answer may begin with a comma, as in ",1234". The test for an existing link uses the bare
    // "1234", while the answer is added as it was typed.
    editRows(rows, [&](Dataset& d) {
        Field* projekt = d.FieldByName(QStringLiteral("projekt"));
        if (!ProjektHoldsNumber(projekt->AsString(), number))
            projekt->SetAsString(ProjektAddAnswer(projekt->AsString(), answer));
    });
    // editRows ends on the row it started from, whose project may have changed, so the edits are
    // loaded again.
    readRowIntoEdits();
}

void TFormAdr::ActionProjektVerwijderenExecute()
{
    QList<QByteArray> rows;
    QString answer;
    if (!projectCommandInput(QStringLiteral("ProjectNummer verwijderen "),
                             QStringLiteral("Te verwijderen tekst"), rows, answer))
        return;
    editRows(rows, [&](Dataset& d) {
        Field* projekt = d.FieldByName(QStringLiteral("projekt"));
        // The answer is handed over as typed, so what is removed is the text the user entered.
        projekt->SetAsString(ProjektRemoveAnswer(projekt->AsString(), answer));
    });
    readRowIntoEdits();
}

// Runs one change over a list of bookmarked rows and posts each row by itself, so a failure costs
// that row and not the others. It does not check edit mode; its callers do that first.
void TFormAdr::editRows(const QList<QByteArray>& rows, const std::function<void(Dataset&)>& change)
{
    const QByteArray here = m_query.GetBookmark();
    m_query.DisableControls();
    for (const QByteArray& row : rows) {
        // A row that has gone, or that refuses editing, is left out without a message.
        if (!m_query.GotoBookmark(row) || !m_query.Edit())
            continue;
        change(m_query);
        if (!m_query.Post()) {
            ShowMessage(m_query.LastError());
            // Without the cancel the failed row would stay in edit state while the loop moves on.
            m_query.Cancel();
        }
    }
    m_query.GotoBookmark(here);
    m_query.EnableControls();
}

void TFormAdr::DoMarkSelectedRecords(const QString& Amark)
{
    const QList<QByteArray> rows = DBGrid1->SelectedRows();
    // An empty selection is reported before edit mode is checked, so the user hears first what is
    // missing.
    if (rows.isEmpty()) {
        MessageDlg(QStringLiteral("Geen te markeren contacten geselecteerd."), MsgDlgType::mtCustom, mbOK);
        return;
    }
    if (!EditmodeCheck())
        return;
    setStatus(QStringLiteral("Markeer %1 adressen...").arg(rows.size()));
    editRows(rows, [&](Dataset& d) { d.FieldByName(QStringLiteral("x"))->SetAsString(Amark); });
    setStatus(QStringLiteral("Markering %1 adressen gereed.").arg(rows.size()));
}

void TFormAdr::ActionMail2WWWExecute()
{
    if (!m_query.Active() || m_query.RecNo() <= 0)
        return;
    // The walk starts at the current row and not at the top, so rows above it are left alone; the
    // bookmark brings the user back.
    const QByteArray start = m_query.GetBookmark();
    m_query.DisableControls();
    for (; !m_query.Eof(); m_query.Next()) {
        const QString www = m_query.FieldByName(QStringLiteral("www"))->AsString();
        const QString email = m_query.FieldByName(QStringLiteral("email"))->AsString();
        const qsizetype at = email.indexOf(QLatin1Char('@'));
        // Rows that already have a web site, that have no "@" or that cannot be edited are
        // skipped; the loop header still moves to the next row.
        if (!www.isEmpty() || at < 0 || !m_query.Edit())
            continue;
        m_query.FieldByName(QStringLiteral("www"))->SetAsString(QStringLiteral("www.") + email.mid(at + 1));
        if (!m_query.Post()) {
            ShowMessage(m_query.LastError());
            m_query.Cancel();
            // The walk ends at the first failed post, so one recurring error does not give a
            // message for each row that is left.
            break;
        }
    }
    m_query.GotoBookmark(start);
    m_query.EnableControls();
    readRowIntoEdits();
}

// ---- look-ups ----

void TFormAdr::BrowseURL1Execute()
{
    const TContactServiceHosts hosts = TContactServiceHosts::FromNetworkSettings();
    // The name is read from the edit, so text that has not been saved yet is looked up as well.
    const QString name = m_edits.value(QStringLiteral("naam1"))->text();
    // Encoding keeps signs in the name from being read as part of the address: "A & B" becomes
    // "A%20%26%20B".
    if (!name.isEmpty())
        ShellOpen(hosts.companySearch + QString::fromLatin1(QUrl::toPercentEncoding(name)));
}

void TFormAdr::PhoneLookupExecute()
{
    const QString number = PhoneChars(m_edits.value(QStringLiteral("tel"))->text());
    // A field with no usable characters for a number opens nothing.
    if (number.isEmpty())
        return;
    setWindowTitle(number);
    const QString url = ContactPhoneLookupUrl(TContactServiceHosts::FromNetworkSettings(), number);
    m_desktop->OpenPhoneLookup(url);
}

void TFormAdr::MailContactExecute()
{
    const QString address = m_edits.value(QStringLiteral("email"))->text().trimmed();
    if (address.isEmpty())
        return;
    const QString project = VekComboboxListProjects->currentText();
    // With the project "1234 Brug" the subject reads "1234 Brug, onderwerp"; without a project it
    // is just "onderwerp".
    const QString subject =
        project + (project.isEmpty() ? QString() : QStringLiteral(", ")) + QStringLiteral("onderwerp");
    // The project's news copy, when the company has a news address.
    const QString prnr = FirstWord(project);
    const QString suffix = m_settings.ThisCompany.Get().CompanyProjectNewsMail;
    // The blind copy goes to the project number followed by the company's suffix. If either is
    // missing there is no blind copy, as half an address would be of no use.
    const QString bcc = prnr.isEmpty() || suffix.isEmpty() ? QString() : prnr + suffix;
    m_desktop->OpenMail(MailtoUrl(address, subject, QString(), QString(), bcc));
}

void TFormAdr::DBGridReadDisplaylabels()
{
    if (!m_query.Active())
        return;
    QString file = QCoreApplication::applicationDirPath() + QStringLiteral("/language.ini");
    // A file beside the program goes before the shared one in the common data folder.
    if (!QFileInfo::exists(file))
        file = GetCommonAppDataFolder() + QStringLiteral("\\Velkaro\\Tavo\\Language.ini");
    if (!LocalFileExists(file)) {
        // Without the file the captions are the field names; said once in the log.
        if (!m_languageMissingLogged)
            LogLine(file + QStringLiteral(" en ThisUsersIniOpen: file niet gedefinieerd:") +
                    QStringLiteral("Language.ini"));
        m_languageMissingLogged = true;
        return;
    }
    try {
        // The file is opened anew at each call, so changed captions show at the next search.
        TMemIniFile ini(file);
        for (int i = 0; i < m_query.FieldCount(); ++i) {
            Field* f = m_query.Fields(i);
            // The present name is passed as the default, so a field that the file does not mention
            // keeps its caption.
            f->SetDisplayLabel(ini.ReadString(QStringLiteral("Contacten"), f->FieldName(), f->DisplayName()));
        }
        // The grid is told after all labels are set, so its headings are renewed in one go.
        DBGrid1->ColumnsChanged();
        // The labels of the two search boxes use the same captions as the columns they search.
        LabelNaam1->setText(m_query.FieldByName(QStringLiteral("naam1"))->DisplayName());
        LabelNaam2->setText(m_query.FieldByName(QStringLiteral("naam2"))->DisplayName());
    } catch (const std::exception& e) {
        ShowMessage(QStringLiteral("Initialisatie van AllUsersLanguage (") + file +
                    QStringLiteral(") mislukt"));
    }
}

void TFormAdr::ActionContactbrowseExecute()
{
    // Uses the contact as last read from its row, not the text in the edit, so a web site just
    // typed counts after saving.
    const QString url = ContactWebsiteUrl(ThisTavoContact.www);
    // An unusable web site is reported in the status bar; an empty one is passed over without a
    // word.
    if (!url.isEmpty())
        ShellOpen(url);
    else if (!ThisTavoContact.www.isEmpty())
        setStatus(QStringLiteral("Website ongeldig: ") + ThisTavoContact.www);
}

void TFormAdr::ActionLinkedInExecute()
{
    // The search uses the first name and the last name without its prefix, taken from the contact
    // as last read.
    ShellOpen(LinkedInSearchUrl(ThisTavoContact.voornaam, LastNameWithoutPrefix(ThisTavoContact.naam2)));
}

void TFormAdr::ActionTwitterExecute()
{
    ShellOpen(TwitterSearchUrl(ThisTavoContact.voornaam, LastNameWithoutPrefix(ThisTavoContact.naam2)));
}

// ---- the compare frame ----

void TFormAdr::FrameContactToFrame()
{
    Frame11->ContactToFrame(ThisTavoContact);
    FrameCompare();
}

void TFormAdr::FrameCompare()
{
    // Only compares. The frame keeps its own values, so this can run at each scroll.
    Frame11->DBCompare(ThisTavoContact);
}

void TFormAdr::FrameToContact()
{
    // A new row that is still being inserted is accepted too, although it may not have a record
    // number yet.
    if (!m_query.Active() || (m_query.RecNo() <= 0 && m_query.State() != DatasetState::Insert))
        return;
    if (!EditmodeCheck())
        return;
    // The merge starts from the current contact and lays the frame's values over it, so whatever
    // the frame leaves alone keeps its value.
    TTavoContact merged = ThisTavoContact;
    Frame11->FrameToThisTavoContact(merged);
    // A row already in edit or insert state is used as it is; only a row in browse state has to be
    // opened first.
    if (m_query.State() == DatasetState::Browse && !m_query.Edit())
        return;
    merged.DBWrite(m_query);
    // The row is saved by the user (Opslaan, leaving the row or edit mode).
    m_readingRow = true;
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it)
        it.value()->setText(ContactFieldValue(merged, it.key()));
    m_readingRow = false;
    // The dataset has not scrolled, so ThisTavoContact is renewed by hand. Without this the
    // comparison below would still show the old differences.
    ThisTavoContact = merged;
    FrameCompare();
    setStatus(QStringLiteral("Verschillen overgenomen; sla op met Opslaan"));
}

void TFormAdr::ShowInFrame(const TTavoContact& contact)
{
    Frame11->ContactToFrame(contact);
    // The frame is filled before it is shown, and compared last.
    Frame11->show();
    FrameCompare();
}

// ---- power events ----

void TFormAdr::PowerBroadcast(int event)
{
    if (event == PBT_APMSUSPEND || event == PBT_APMSTANDBY) {
        // Before the machine sleeps the pending row is posted, the place is saved and the query is
        // closed, while the link still works.
        DatabaseBeforeClose();
        setStatus(QStringLiteral("Reconnecting database ..."));
    } else if (event == PBT_APMRESUMESUSPEND) {
        setStatus(QStringLiteral("Reconnecting database..."));
        // Asks the user again for as long as the link stays away, so the lines after it wait for
        // that.
        DatabaseOpen();
        setStatus(QStringLiteral("Database reconnected."));
    }
}

void TFormAdr::TProgramState::clear()
{
    *this = TProgramState{};
}

void TFormAdr::TProgramState::Init(const QString& projectText)
{
    clear();
    // Everything is cleared first, so only the project number is set: "1234 Brug" gives "1234".
    Prnr = FirstWord(projectText);
}

void TFormAdr::ProgramStateSave()
{
    // With the query closed, what was saved before stays. Otherwise leaving the window after a
    // disconnect would overwrite the saved row with nothing.
    if (!m_query.Active())
        return;
    ProgramState.QueryMainFilter = m_query.Filter();
    ProgramState.QueryMainFiltered = m_query.Filtered();
    ProgramState.QueryMainRecno = m_query.RecNo();
}

void TFormAdr::ProgramStateRestore()
{
    if (!m_dm->Connected() && !m_dm->Reconnect())
        return;
    if (m_query.Active())
        return; // nothing was lost: the rows, the row and a pending edit stay
    // The rows come from the search boxes as they stand now, not from a saved statement. ReSearch
    // also puts the word filter back.
    ReSearch();
    if (!m_query.Active())
        return;
    // This restores only a filter given as text; the switch is set after the filter has been
    // accepted.
    if (!ProgramState.QueryMainFilter.isEmpty() && m_query.SetFilter(ProgramState.QueryMainFilter))
        m_query.SetFiltered(ProgramState.QueryMainFiltered);
    // Fewer rows may come back than there were: record 50 out of 40 rows becomes record 40.
    if (ProgramState.QueryMainRecno > 0 && m_query.RecordCount() > 0)
        m_query.SetRecNo(std::min(ProgramState.QueryMainRecno, m_query.RecordCount()));
    SetDBGridColumnWidths(DBGrid1);
}

void TFormAdr::DatabaseOpen()
{
    // The loop ends in two ways: the link is back, or the user declines another try.
    for (;;) {
        if (m_dm->Connected() || m_dm->Reconnect()) {
            ProgramStateRestore();
            // Tested again because restoring runs a search, during which the link can be lost once
            // more.
            if (m_dm->Connected())
                return;
        }
        if (MessageDlg(QStringLiteral("Databaseverbinding verbroken\r\nHerstellen ?"),
                       MsgDlgType::mtConfirmation, mbOKCancel) != mrOk)
            return;
    }
}

void TFormAdr::DatabaseBeforeClose()
{
    // Posted and not cancelled, because nobody may be there to ask when the machine goes to sleep.
    if ((m_query.State() == DatasetState::Edit || m_query.State() == DatasetState::Insert) && !m_query.Post())
        ShowMessage(m_query.LastError());
    // The state is saved after the post and before the close, which is the last moment the row
    // number is known.
    ProgramStateSave();
    m_query.Close();
}

void TFormAdr::FormActivate()
{
    // A user's first start takes the office's defaults for the contact
    // manager when the office has them; the user's own file is never replaced.
    const QString placement = GetVekUserAppIni();
    const QString office = ExpandVariables(QStringLiteral("K:\\Apps\\tavocontact.ini"));
    // All three have to hold: a place for the user's file is known, the user has none yet, and the
    // office has one.
    if (!placement.isEmpty() && !settingsFileExists(placement) && settingsFileExists(office)) {
        // The folder may not exist at a first start, and the copy needs it.
        QDir().mkpath(QFileInfo(LocalPath(placement)).absolutePath());
        QString error;
        // The copy refuses to replace, so a file that appears after the test above is kept. A
        // failure goes to the log and does not stop the window.
        if (CopyFileNoReplace(LocalPath(office), LocalPath(placement), false, &error) == TMoveResult::Failed)
            LogLine(QStringLiteral("FormActivate: ") + error);
    }
    // Checked at each activation, so a link lost while the user was elsewhere is mended when the
    // window comes back.
    if (!m_dm->Connection1.CheckConnection())
        ProgramStateRestore();
}

void TFormAdr::FormDeactivate()
{
    // The counterpart of FormActivate: the place is saved on leaving, for the case that the link
    // is gone on return.
    ProgramStateSave();
}

void TFormAdr::changeEvent(QEvent* event)
{
    // The event also arrives when the window loses activation, so the window is asked which of the
    // two it is.
    if (event->type() == QEvent::ActivationChange && m_formCreated) {
        if (isActiveWindow())
            FormActivate();
        else
            FormDeactivate();
    }
    QMainWindow::changeEvent(event);
}

// ---- the contacts page ----

QString TFormAdr::ActionMaakHtmlExecute(bool open)
{
    // An empty result means that no page was made; ActionSaveHtmlExecute stops on it.
    if (!m_query.Active())
        return {};
    const QString project = VekComboboxListProjects->currentText();
    setStatus(QStringLiteral("Webpagina wordt gemaakt...(") + FirstWord(project) +
              QStringLiteral("\\Adressen$index.html"));
    // Project "1234 Brug" proposes the title "1234 Brug Adressenlijst ".
    QString title =
        (project.isEmpty() ? QString() : project + QLatin1Char(' ')) + QStringLiteral("Adressenlijst ");
    if (!InputQuery(QStringLiteral("Adressenlijst "), QStringLiteral("Titel:"), title))
        return {};
    // The columns of the page: the prefix, the names and the addresses
    // proposed; the user ticks what the page shows.
    if (!m_htmlPicker) {
        // This picker is separate from the one of the text export, so the ticks of the two do not
        // mix.
        m_htmlPicker = new TFormDBHtml(this);
        m_htmlPicker->setObjectName(QStringLiteral("FormDBHtmlContacts"));
        m_htmlPicker->ChkBoxReversed->hide();
        m_htmlPicker->ChkBxDialogUserInteraction->hide();
    }
    // The list is filled again at each call, so every page starts from the proposal and not from
    // the ticks of the last one.
    m_htmlPicker->FillCheckListbox(m_query);
    // Proposed: the fields the page's two cells show (by name: the table's
    // column order is not the one the option letters were made for).
    static const QStringList shown = {
        QStringLiteral("voorspan"),   QStringLiteral("naam1"),   QStringLiteral("naam2"),
        QStringLiteral("voornaam"),   QStringLiteral("postbus"), QStringLiteral("postcode"),
        QStringLiteral("postplaats"), QStringLiteral("straat"),  QStringLiteral("pcbezoek"),
        QStringLiteral("plaats"),     QStringLiteral("tel"),     QStringLiteral("fax"),
        QStringLiteral("mobiel"),     QStringLiteral("email"),   QStringLiteral("www")};
    // Item i of the list is taken to be field i of the query, which holds because the list has
    // just been filled from that query.
    for (int i = 0; i < m_htmlPicker->CheckListBoxHtml->count() && i < m_query.FieldCount(); ++i)
        m_htmlPicker->CheckListBoxHtml->item(i)->setCheckState(
            shown.contains(m_query.Fields(i)->FieldName().toLower()) ? Qt::Checked : Qt::Unchecked);
    m_htmlPicker->setWindowTitle(QStringLiteral("Maak Html"));
    if (m_htmlPicker->exec() != QDialog::Accepted)
        return {};
    TFormDBHtml* picker = m_htmlPicker;
    const QString file = QDir(LocalPath(GetTempDir())).filePath(QStringLiteral("Adressen$index.html"));
    // The page asks for each field whether it may show it, and the answer comes from the ticks.
    const QStringList page = ContactsHtmlPage(m_query, title, project, [this, picker](const QString& field) {
        return picker->ChecklistboxFieldIsChecked(m_query, field);
    });
    // The page is kept in the memo before it is written, so ActionSaveHtmlExecute can still save
    // it when the temporary file fails.
    MemoHtml->setPlainText(page.join(QLatin1Char('\n')));
    if (!SaveLinesToFile(file, page)) {
        ShowMessage(QStringLiteral("Kan niet schrijven: ") + file);
        return {};
    }
    if (open)
        ShellOpen(file);
    setStatus(QStringLiteral("Webpagina (%1) gereed").arg(file));
    return file;
}

QString TFormAdr::ActionSaveHtmlExecute()
{
    // One block or less means no page has been made yet, so it is made now without opening it.
    // Otherwise the page made last is saved, even if the search has changed since.
    if (MemoHtml->blockCount() <= 1 && ActionMaakHtmlExecute(false).isEmpty())
        return {};
    FileDialogRequest request;
    request.caption = QStringLiteral("Html pagina maken");
    request.filter = QStringLiteral("HTML file (*.htm)|*.htm|Any file (*.*)|*.*");
    request.defaultExt = QStringLiteral("HTM");
    request.initialDir = GetTempDir();
    request.fileName = QStringLiteral("adressen$index.html");
    const QString file = CurrentUserInteraction().SaveFileName(request);
    if (file.isEmpty())
        return {};
    if (!SaveLinesToFile(file, MemoHtml->toPlainText().split(QLatin1Char('\n')))) {
        ShowMessage(QStringLiteral("Kan niet schrijven: ") + file);
        return {};
    }
    // From here on the file exists, so the steps that follow return its name even if publishing is
    // cancelled.
    if (ActionShowInBrowser->isChecked())
        ShellOpen(file);
    if (!ActionPublishHtml->isChecked())
        return file;
    QString serverDir;
    FtpAccount account;
    try {
        account = ContactFtpAccount(ResolveUserIni(QStringLiteral("tavo"), QStringLiteral("tavocontact")),
                                    &serverDir);
    } catch (const IniFileError& e) {
        // After the message the command goes on with an empty account and folder, which the user
        // can still complete in the prompt.
        ShowMessage(e.message());
    }
    const QString prnr = FirstWord(VekComboboxListProjects->currentText());
    // The number is put directly behind the server folder. Without a project a text stands in its
    // place that the user has to replace.
    QString folder = serverDir + (prnr.isEmpty() ? QStringLiteral("<vervang door PRNR>") : prnr);
    if (!InputQuery(QStringLiteral("Websitelocatie"), QStringLiteral("Projectnummerlocatie"), folder))
        return file;
    if (!m_formFtp)
        m_formFtp = new TFormFTP(this);
    // The form is used again, so the files of an earlier publication are taken off the list before
    // this one is added.
    m_formFtp->ListBoxFilenames->clear();
    m_formFtp->PublishToFTP(account, folder);
    m_formFtp->AddFile(file);
    m_formFtp->show();
    m_formFtp->raise();
    return file;
}

void TFormAdr::ActionSaveAndUploadExecute()
{
    // Both options are changed for good and not just for this call, so the next saved page follows
    // them as well.
    ActionPublishHtml->setChecked(true);
    ActionShowInBrowser->setChecked(false);
    ActionSaveHtmlExecute();
}

// ---- vCard files ----

void TFormAdr::FileOpenVcardBeforeExecute()
{
    // Edit mode has to come before the frame is shown, because SetEditMode hides the frame.
    if (!m_editMode)
        SetEditMode(true);
    Frame11->show();
    // With the project box unticked the next search looks for the imported contact among all
    // projects. The box gives no clicked signal here, so the search itself is left to the caller.
    CheckBoxProject->setChecked(false);
}

void TFormAdr::FileOpenVcardExecute()
{
    FileOpenVcardBeforeExecute();
    FileDialogRequest request;
    request.caption = QStringLiteral("Importeren Vcard (.vcf)");
    request.filter = QStringLiteral("Vcard|*.vcf|Overige|*.*");
    request.defaultExt = QStringLiteral("vcf");
    // When the desktop folder cannot be found the dialog simply opens without a proposed folder.
    try {
        request.initialDir = GetDesktopFolder();
    } catch (const std::exception&) {
    }
    const QStringList files = CurrentUserInteraction().OpenFileNames(request);
    QStringList added;
    for (const QString& f : files)
        if (FileOpenVcardAdd(f))
            added << f;
    // Only the first file is read in right away. The others wait in the drop list, where a click
    // imports them.
    if (!added.isEmpty())
        VcardFileImport(added.first());
}

bool TFormAdr::FileOpenVcardAdd(const QString& Afilename)
{
    setWindowTitle(QStringLiteral("Dropped:") + Afilename);
    // "Jan.VCF" gives ".vcf", so the case of the extension does not matter.
    const QString extension = QLatin1Char('.') + QFileInfo(Afilename).suffix().toLower();
    if (extension != QLatin1String(".vcf")) {
        setStatus(QStringLiteral("%1 is geen VCF-bestand (%2;%3)")
                      .arg(Afilename, extension, QStringLiteral(".vcf")));
        return false;
    }
    const QFileInfo info(Afilename);
    // A name may point to a file that is gone; it does not enter the list.
    if (!info.exists())
        return false;
    setWindowTitle(windowTitle() + QStringLiteral("->") + Afilename);
    // The list the item is made for becomes its owner. The item carries the full name, which the
    // click handler reads back.
    new TFilelistitem(Afilename, Frame11->ListViewDrop);
    return true;
}

bool TFormAdr::VcardFileImport(const QString& file)
{
    const QString failed = QStringLiteral("Er ging iets fout met het importeren van ") + file;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        ShowMessage(failed);
        return false;
    }
    const QList<TVcardContact> cards = ReadVcards(in.readAll());
    TTavoContact contact;
    QString reason;
    // Of a file with several cards only the first is used. An empty file and an unusable card end
    // in the same message, the latter with its reason.
    if (cards.isEmpty() || !VcardToContact(cards.first(), contact, &reason)) {
        ShowMessage(failed + (reason.isEmpty() ? QString() : QStringLiteral("\r\n") + reason));
        return false;
    }
    VcardContact = contact;
    MemoVcard->clear();
    QStringList told;
    VcardContact.Tell(told);
    MemoVcard->setPlainText(told.join(QLatin1Char('\n')));
    // This comes before the search, because it unticks the project box and so widens that search.
    FileOpenVcardBeforeExecute();
    ReSearch();
    // The database contact with the same address, else a new row.
    ComboBoxZoekwoord->setText(contact.email);
    setStatus(QStringLiteral("Zoeken op: ") + contact.email);
    // Setting the word box has already filtered the rows, so an empty query means that no contact
    // has this mail address and a new row is begun. Without an address the filter is off.
    if (m_query.IsEmpty())
        ActionNewContactExecute();
    // The card is only laid beside the current contact. Nothing is taken over until the user asks
    // for it in the frame.
    ShowInFrame(VcardContact);
    return true;
}

QString TFormAdr::VcardFile() const
{
    // A name set in VcardFilename goes before the file on the desktop.
    if (!VcardFilename.isEmpty())
        return VcardFilename;
    try {
        return QDir(GetDesktopFolder()).filePath(QStringLiteral("adressen.vcf"));
    } catch (const std::exception& e) {
        ShowMessage(QString::fromUtf8(e.what()));
        // The empty name tells MemoVcardSave and MemoVcardOpen to do nothing.
        return QString();
    }
}

QString TFormAdr::currentVcardText()
{
    // The empty text for "no row" is what ActionVcardExecute tests.
    if (!m_query.Active() || m_query.RecNo() <= 0)
        return QString();
    TTavoContact c;
    c.DBRead(m_query);
    const Field* datum = m_query.FindField(QStringLiteral("datum"));
    // Without the date column the card gets an invalid date and time.
    return VcardText(c, datum ? datum->AsDateTime() : QDateTime());
}

QWidget* TFormAdr::buildPrintTab()
{
    auto* page = new QWidget(this);
    auto* layout = new QGridLayout(page);
    // Filled with today's date once, when the window is built. ListBox1Click prints it as the
    // subject, so the user can change it freely.
    EditRptDatum = new QLineEdit(QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")), page);
    EditRptDatum->setObjectName(QStringLiteral("EditRptDatum"));
    EditRptOmschrijving = new QLineEdit(QStringLiteral("Adressenlijst"), page);
    EditRptOmschrijving->setObjectName(QStringLiteral("EditRptOmschrijving"));
    ListBox1 = new QListWidget(page);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    // The text of the item is also the name of the template file without its extension, so it
    // cannot be reworded on its own.
    ListBox1->addItem(QStringLiteral("Adressen"));
    layout->addWidget(new QLabel(QStringLiteral("Datum :"), page), 0, 0);
    layout->addWidget(EditRptDatum, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Titel :"), page), 1, 0);
    layout->addWidget(EditRptOmschrijving, 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("Sjabloon :"), page), 2, 0, Qt::AlignTop);
    layout->addWidget(ListBox1, 2, 1);
    layout->addWidget(new QLabel(QStringLiteral("Klik de gewenste sjabloon aan"), page), 3, 1);
    layout->setRowStretch(2, 1);
    connect(ListBox1, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ListBox1Click(item->text()); });
    return page;
}

void TFormAdr::ListBox1Click(const QString& Atemplate)
{
    m_dm->ReportTitle = EditRptOmschrijving->text();
    m_dm->ReportSubject = EditRptDatum->text();
    QString reason;
    // True drops the pages of an earlier report, so the preview shows this one alone.
    if (!m_dm->TavoReportPrepare(&m_query, Atemplate, true, &reason)) {
        ShowMessage(QStringLiteral("Report niet gevonden") +
                    (reason.isEmpty() ? QString() : QStringLiteral("\r\n") + reason));
        return;
    }
    ShowReportPreview();
}

void TFormAdr::ActionPrintExecute()
{
    const QString project = VekComboboxListProjects->currentText().trimmed();
    // The project goes before the title on the print tab as the proposal.
    QString title = project.isEmpty() ? EditRptOmschrijving->text() : project;
    QString subject = QStringLiteral("Adressenlijst");
    InputQuery(QStringLiteral("Adressenlijst "), QStringLiteral("Titel:"), title); // cancelled: the proposal
    InputQuery(QStringLiteral("Adressenlijst "), QStringLiteral("Onderwerp:"), subject);
    m_dm->ReportTitle = title;
    m_dm->ReportSubject = subject;
    // TavoReportPrepare drops the old pages only after the template has loaded. Emptying them here
    // makes sure a failure leaves no earlier report behind.
    m_dm->frxReport1 = TPreparedReport();
    QString reason;
    if (!m_dm->TavoReportPrepare(&m_query, QStringLiteral("Adressen"), true, &reason)) {
        ShowMessage(QStringLiteral("Report niet gevonden") +
                    (reason.isEmpty() ? QString() : QStringLiteral("\r\n") + reason));
        return;
    }
    ShowReportPreview();
}

QPrintPreviewDialog* TFormAdr::ShowReportPreview()
{
    // A copy is taken, because the preview stays open while another print can replace frxReport1.
    const TPreparedReport pages = m_dm->frxReport1;
    if (pages.PageCount() == 0) {
        ShowTimedMessage(QStringLiteral("Rapport bevat 0 pagina's"));
        return nullptr;
    }
    auto* printer = new QPrinter(QPrinter::HighResolution);
    // Positions then count from the edge of the paper and not from the printable area.
    printer->setFullPage(true);
    printer->setDocName(m_dm->ReportTitle);
    auto* dialog = new QPrintPreviewDialog(printer, this);
    dialog->setObjectName(QStringLiteral("ReportPreview"));
    dialog->setWindowTitle(
        QStringLiteral("Rapport: %1 (%2 pagina's)").arg(m_dm->ReportTitle).arg(pages.PageCount()));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The dialog does not own a printer that is passed to it, so the printer is deleted once the
    // dialog is destroyed.
    connect(dialog, &QObject::destroyed, dialog, [printer] { delete printer; });
    // The dialog asks for painting again whenever it needs fresh pages, such as after a change of
    // paper, so the pages have to stay available for as long as it lives.
    connect(dialog, &QPrintPreviewDialog::paintRequested, dialog,
            [pages](QPrinter* target) { PaintPreparedPages(pages, *target); });
    dialog->resize(900, 1000);
    // open returns at once and the dialog deletes itself when closed, so the pointer returned is
    // valid only until then.
    dialog->open();
    return dialog;
}

QWidget* TFormAdr::buildVcardTab()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    auto* buttons = new QGridLayout;
    // A row without a slot stands for a command that takes an argument or works on the memo
    // itself. Those are told apart by name in the loop below, where the last branch takes whatever
    // is left.
    const struct
    {
        const char* name;
        QString caption;
        void (TFormAdr::*slot)();
    } commands[] = {
        {"ActionVcard", QStringLiteral("Vcard"), &TFormAdr::ActionVcardExecute},
        {"ActionVcardSelection", QStringLiteral("Vcard van selectie"), &TFormAdr::MemoVcardSelection},
        {"ActionVcardsClear", QStringLiteral("Vcardlijst legen"), nullptr},
        {"ActionVCardSave", QStringLiteral("VCard opslaan"), nullptr},
        {"ActionVcardOpen", QStringLiteral("Open in mailprogramma"), nullptr},
        {"Action1", QStringLiteral("ImportExport"), &TFormAdr::Action1Execute},
    };
    int i = 0;
    for (const auto& c : commands) {
        auto* b = new QPushButton(c.caption, page);
        b->setObjectName(QStringLiteral("Btn") + QString::fromLatin1(c.name));
        // Three buttons to a row: the fourth, with i = 3, lands in row 1, column 0.
        buttons->addWidget(b, i / 3, i % 3);
        ++i;
        if (c.slot)
            connect(b, &QPushButton::clicked, this, [this, slot = c.slot] { (this->*slot)(); });
        else if (QLatin1String(c.name) == QLatin1String("ActionVcardsClear"))
            connect(b, &QPushButton::clicked, this, [this] { MemoVcard->clear(); });
        else if (QLatin1String(c.name) == QLatin1String("ActionVCardSave"))
            connect(b, &QPushButton::clicked, this, [this] { MemoVcardSave(); });
        else
            connect(b, &QPushButton::clicked, this, [this] { MemoVcardOpen(); });
    }
    layout->addLayout(buttons);
    MemoVcard = new QPlainTextEdit(page);
    MemoVcard->setObjectName(QStringLiteral("MemoVcard"));
    MemoVcard->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(MemoVcard, 1);
    return page;
}

void TFormAdr::ActionVcardExecute()
{
    const QString text = currentVcardText();
    if (text.isEmpty())
        return;
    QString lines = text;
    // The memo starts a new paragraph for each card by itself, so the final line end would leave
    // an empty line between two cards.
    if (lines.endsWith(QStringLiteral("\r\n")))
        lines.chop(2);
    // The memo works with single line feeds; MemoVcardSave turns them back into the pairs a vCard
    // file uses.
    MemoVcard->appendPlainText(lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void TFormAdr::MemoVcardSelection()
{
    // Cleared before the selection is looked at, so without a selection the memo ends up empty.
    MemoVcard->clear();
    const QList<QByteArray> rows = DBGrid1->SelectedRows();
    if (rows.isEmpty())
        return;
    const QByteArray here = m_query.GetBookmark();
    // The memo is not repainted while the cards are added one by one.
    MemoVcard->setUpdatesEnabled(false);
    m_query.DisableControls();
    // ActionVcardExecute works on the current row, so the cursor is moved to each selected row in
    // turn.
    for (const QByteArray& row : rows)
        if (m_query.GotoBookmark(row))
            ActionVcardExecute();
    m_query.GotoBookmark(here);
    m_query.EnableControls();
    MemoVcard->setUpdatesEnabled(true);
}

bool TFormAdr::MemoVcardSave(const QString& file)
{
    // A name given by the caller goes first, then the usual one from VcardFile.
    const QString target = file.isEmpty() ? VcardFile() : file;
    if (target.isEmpty())
        return false;
    QString text = MemoVcard->toPlainText();
    // An empty memo would write an empty file over the vCards saved before.
    if (text.trimmed().isEmpty()) {
        ShowTimedMessage(QStringLiteral("Er was niets geselecteerd"));
        return false;
    }
    // Each line feed becomes a pair and one more pair closes the last line, which puts back what
    // ActionVcardExecute took off.
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    if (!text.isEmpty())
        text += QStringLiteral("\r\n");
    QString error;
    if (!SaveBytesToFile(target, text.toUtf8(), &error)) {
        ShowMessage(error);
        return false;
    }
    ShowTimedMessage(QStringLiteral("Vcard opgeslagen als: %1").arg(target));
    return true;
}

void TFormAdr::MemoVcardOpen(const QString& file)
{
    const QString target = file.isEmpty() ? VcardFile() : file;
    // Opens the file on disk, so changes in the memo that were not saved are not part of it.
    if (!target.isEmpty())
        ShellOpen(target);
}

void TFormAdr::ActionVCardsExportExecute()
{
    const QList<QByteArray> rows = DBGrid1->SelectedRows();
    // Without a selection nothing is exported yet: all rows are selected and the user is asked to
    // repeat the command, which leaves a chance to reconsider.
    if (rows.isEmpty()) {
        const QByteArray here = m_query.GetBookmark();
        m_query.DisableControls();
        for (m_query.First(); !m_query.Eof(); m_query.Next())
            DBGrid1->SetCurrentRowSelected(true);
        m_query.GotoBookmark(here);
        m_query.EnableControls();
        setStatus(QStringLiteral("Er was niets geselecteerd, nu %1Records, herhaal de actie.")
                      .arg(m_query.RecordCount()));
        return;
    }
    MemoVcard->clear();
    MemoVcardSelection();
    // The question about the mail program makes sense only when the file was written.
    if (!MemoVcardSave())
        return;
    if (MessageDlg(QStringLiteral("(%1) %2 Adres(sen) importeren in uw mailprogramma ?")
                       .arg(VcardFile())
                       .arg(rows.size()),
                   MsgDlgType::mtConfirmation, mbNo | mbOK) == mrOk)
        MemoVcardOpen();
}

void TFormAdr::ActionVcard1Execute()
{
    // The memo is emptied first, so the file will hold this one contact and not cards gathered
    // before.
    MemoVcard->clear();
    ActionVcardExecute();
    // No text means there was no current row; the saved file is then left alone.
    if (MemoVcard->toPlainText().isEmpty())
        return;
    if (MemoVcardSave())
        MemoVcardOpen();
}

void TFormAdr::ActionVcardSaveAndOpenExecute()
{
    MemoVcard->clear();
    ActionVcardExecute();
    if (MemoVcard->toPlainText().isEmpty())
        return;
    QString file;
    try {
        // This card has a file name of its own, so the usual adressen.vcf is not replaced by a
        // single contact.
        file = QDir(GetDesktopFolder()).filePath(QStringLiteral("contact.vcf"));
    } catch (const std::exception& e) {
        ShowMessage(QString::fromUtf8(e.what()));
        return;
    }
    if (MemoVcardSave(file))
        MemoVcardOpen(file);
}

void TFormAdr::ActionQRCodeExecute()
{
    if (!m_query.Active() || m_query.RecNo() <= 0)
        return;
    TTavoContact c;
    c.DBRead(m_query);
    const Field* datum = m_query.FindField(QStringLiteral("datum"));
    // The card is also put in the memo, where the user can read and save it.
    MemoVcard->clear();
    ActionVcardExecute();
    TFormQR qr(m_settings.ThisCompany, this);
    qr.PrepareForContact(c, datum ? datum->AsDateTime() : QDateTime(), false);
    // The title from the contact's edits, as the user sees them now.
    QStringList title;
    // An empty prefix is left out, so the title does not begin with a blank.
    if (const QString v = m_edits.value(QStringLiteral("voorspan"))
                              ? m_edits.value(QStringLiteral("voorspan"))->text()
                              : c.voorspan;
        !v.isEmpty())
        title << v;
    const QLineEdit* naam1 = m_edits.value(QStringLiteral("naam1"));
    const QLineEdit* naam2 = m_edits.value(QStringLiteral("naam2"));
    title << (naam1 ? naam1->text() : c.naam1) << (naam2 ? naam2->text() : c.naam2);
    qr.EditTitle->setText(title.join(QLatin1Char(' ')));
    // Generated before the dialog is shown, so it opens with the code already in it.
    qr.BtnGenerateClick();
    qr.exec();
}

void TFormAdr::Action1Execute()
{
    // The form is made at first use and kept, so closing it and choosing the command again brings
    // back the same one.
    if (!m_formVcard)
        m_formVcard = new TFormVcard(this);
    // The callback is given once. The form uses it to put a text in the word box here, which
    // filters the grid.
    if (!m_formVcard->FCompareContactCallback)
        m_formVcard->FCompareContactCallback = [this](const QString& text) { CompareContactCallback(text); };
    m_formVcard->show();
    m_formVcard->raise();
}

void TFormAdr::CompareContactCallback(const QString& Asearchtext)
{
    ComboBoxZoekwoord->setText(Asearchtext); // its change handler filters the grid
}

void TFormAdr::dragEnterEvent(QDragEnterEvent* event)
{
    // Only files and other locations are accepted; dragged text is refused.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TFormAdr::dropEvent(QDropEvent* event)
{
    // Done for any drop that was let in, so the frame with the drop list is visible before files
    // are added to it.
    FileOpenVcardBeforeExecute();
    QString last;
    // Only files on this machine with the right extension join the list. Unlike opening through
    // the dialog, a drop imports nothing by itself; that takes a click on the list.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile() && FileOpenVcardAdd(url.toLocalFile()))
            last = url.toLocalFile();
    if (!last.isEmpty())
        setStatus(last);
    event->acceptProposedAction();
}

void TFormAdr::closeEvent(QCloseEvent* event)
{
    if (m_query.State() == DatasetState::Edit || m_query.State() == DatasetState::Insert) {
        // Confirming closes the window and drops the pending change; declining keeps the window
        // open with the change intact.
        if (MessageDlg(QStringLiteral("TAVOcontact afsluiten?\r\nDatabase wordt gewijzigd"),
                       MsgDlgType::mtConfirmation, mbOKCancel) != mrOk) {
            event->ignore();
            return;
        }
        m_query.Cancel();
    }
    // The window's placement for the next start (where the window system
    // lets a program know it).
    const QString placement = GetVekUserAppIni();
    // The placement is written only into a settings file that already exists; closing does not
    // create one.
    if (settingsFileExists(placement)) {
        try {
            auto ini = openSettingsIni(placement);
            FormPlacementWrite(this, *ini);
            saveSettingsIni(*ini);
        } catch (const std::exception& e) {
            // A failure to write the placement is logged, and the window closes all the same.
            LogLine(QStringLiteral("FormCloseQuery: ") + QString::fromUtf8(e.what()));
        }
    }
    event->accept();
}

} // namespace tavo
