/*
 * Builds and runs the main window of a drawing register: projects and previews on the left,
 * drawings in the middle, the record panel and change history on the right. The constructor
 * creates the widgets, dialogs and menus; FormCreate then loads the settings, registers the window
 * as the event receiver of TDataModLodraDAC and opens the database. From there the tables drive
 * the window: scrolling refreshes the project box, record panel and green file marks, while
 * drawing and change edits are handed to TLodraVersions. Closing stores the layout before the
 * database is released.
 */
#include "drawingregister/formtavoversie_ui.h"

#include "communication/auxdialogs_ui.h"
#include "communication/formsize_ui.h"
#include "drawingregister/drawingrules.h"
#include "drawingregister/drawingversions.h"
#include "drawingregister/lodradialogs_ui.h"
#include "drawingregister/pdfpreview_ui.h"
#include "drawingregister/versiondialogs_ui.h"
#include "foundation/recordeditor_ui.h"
#include "settings/aboutbox_ui.h"
#include "settings/appinfo_ui.h"
#include "settings/pathgetters.h"

#include "database/callbacks.h"
#include "database/gridpage_ui.h"
#include "database/sleepwatcher.h"
#include "foundation/datasetroutines.h"
#include "foundation/dbgrid_ui.h"
#include "foundation/pathtemplates.h"
#include "foundation/shell.h"
#include "foundation/stringgrid.h"
#include "foundation/strings.h"
#include "legacylib/datasetroutines.h"
#include "legacylib/forms_ui.h"
#include "legacylib/tavoglobals.h"
#include "legacylib/utillog.h"
#include "legacylib/vekcombobox_ui.h"
#include "legacylib/veklib.h"
#include "platform/datasetmodel.h"
#include "platform/inifile.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"
#include "settings/globals.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace tavo {

namespace {

// The drawing fields the record editor may change, a letter per field.
const QString kDrawingOptions = QStringLiteral("abCdEFGHIJklmno");

// Serves twice: as the choices of the fase column in DBGridTek and as the entries of the
// CmbBoxFase filter box. The empty first entry lets the user go back to no phase in either place.
const QStringList kFasePickList = {QString(),
                                   QStringLiteral("01 Initiatief/haalbaarheid (IH) "),
                                   QStringLiteral("02 Projectdefinitie (PD) "),
                                   QStringLiteral("03 Structuurontwerp (SO) "),
                                   QStringLiteral("04 Voorontwerp (VO) "),
                                   QStringLiteral("05 Definitief Ontwerp (DO) "),
                                   QStringLiteral("06 Technisch Ontwerp (TO) "),
                                   QStringLiteral("07 Prijs- en contractvorming (PC) "),
                                   QStringLiteral("08 Uitvoering - Uitvoeringsgereed Ontwerp (UO) "),
                                   QStringLiteral("09 Uitvoering - Directievoering"),
                                   QStringLiteral("10 Gebruik/exploitatie")};
const QStringList kSchaalPickList = {QString(),
                                     QStringLiteral("1:1"),
                                     QStringLiteral("1:5"),
                                     QStringLiteral("1:10"),
                                     QStringLiteral("1:20"),
                                     QStringLiteral("1:50"),
                                     QStringLiteral("1:100"),
                                     QStringLiteral("1:200"),
                                     QStringLiteral("1:500"),
                                     QStringLiteral("1:1000")};
const QStringList kFormaatPickList = {QString(),
                                      QStringLiteral("A0"),
                                      QStringLiteral("A0LP"),
                                      QStringLiteral("A1"),
                                      QStringLiteral("A1LP"),
                                      QStringLiteral("A2"),
                                      QStringLiteral("A3"),
                                      QStringLiteral("A4")};
const QStringList kPPickList = {QString(), QStringLiteral("P"), QStringLiteral("X"), QStringLiteral("-")};
// Status choices for a drawing's s column. TableTekAfterScrollCallback copies that value into the
// S field of the drawing's latest change, so a letter added here can turn up in the history grid
// as well.
const QStringList kSPickList = {QString(),
                                QStringLiteral("P Prematuur"),
                                QStringLiteral("C ter Controle"),
                                QStringLiteral("D Definitief"),
                                QStringLiteral("V Vervallen"),
                                QStringLiteral("R Revisie"),
                                QStringLiteral("Z slapend................")};
// Choices for the S column of the changes. It shares the letters P, C, D, R and V with the drawing
// list, but has X and the dash of its own and lacks Z, so the two lists cannot be merged without
// changing what users can pick.
const QStringList kWijzSPickList = {QString(),
                                    QStringLiteral("P preview"),
                                    QStringLiteral("C controle"),
                                    QStringLiteral("D definitief"),
                                    QStringLiteral("R revisie"),
                                    QStringLiteral("V vervallen"),
                                    QStringLiteral("X afgehandeld"),
                                    QStringLiteral("- Kopregel          ")};

} // namespace

// A drawing whose files are those of the current change shows its number
// and letter in green.
class TTekCurrentFilesLook : public DBGridCellLook
{
public:
    // Keeps references, so the grid and the data module have to outlive this object.
    // TFormTavoVersie owns it through m_tekLook and detaches it from the grid in its destructor.
    TTekCurrentFilesLook(const TDBGrid& grid, TDataModLodraDAC& dm) : m_grid(grid), m_dm(dm) {}

    // Works per painted cell: an empty QVariant means no special background. The row's docid is
    // compared with that of the change that is current in TableWijz, so the result shifts when the
    // user moves through the changes although no drawing was altered; TableWijzAfterScrollCallback
    // therefore repaints the grid.
    QVariant CellBackground(int row, int column) const override
    {
        const Field* field = m_grid.ColumnField(column);
        const Dataset& tek = m_dm.TableTek;
        const Dataset& wijz = m_dm.TableWijz;
        // Cheap tests come first, as this runs for each cell drawn. With TableWijz closed or
        // without a current row there is no docid to compare with, and nothing is marked.
        if (!field ||
            (field->FieldName() != QLatin1String("tnr") && field->FieldName() != QLatin1String("tekwak")) ||
            !wijz.Active() || wijz.CurrentIndex() < 0)
            return {};
        // Taken with ValueAt for the row being painted. Field text such as FieldText("docid")
        // belongs to the current row and would give the whole column the same answer.
        const Field* docid = tek.FindField(QStringLiteral("docid"));
        const QString drawingDocid = docid ? tek.ValueAt(row, docid->Index()).toString() : QString();
        // An empty docid must not count as a match: otherwise a drawing without files and a change
        // without files would both be blank, compare equal and turn green.
        if (drawingDocid.isEmpty() || drawingDocid != wijz.FieldText("docid"))
            return {};
        return QBrush(QColor(153, 204, 153));
    }

private:
    const TDBGrid& m_grid;
    TDataModLodraDAC& m_dm;
};

// The change whose files are the drawing's current ones shows its letter in
// green.
class TWijzCurrentFilesLook : public DBGridCellLook
{
public:
    TWijzCurrentFilesLook(const TDBGrid& grid, TDataModLodraDAC& dm) : m_grid(grid), m_dm(dm) {}

    // The mirror image of the drawings' look: here the row comes from TableWijz and the fixed side
    // of the comparison is the current drawing in TableTek. Several changes may carry the
    // drawing's docid, and each of them is then marked.
    QVariant CellBackground(int row, int column) const override
    {
        const Field* field = m_grid.ColumnField(column);
        const Dataset& tek = m_dm.TableTek;
        const Dataset& wijz = m_dm.TableWijz;
        // The field name is compared without regard to case, unlike the names tested for the
        // drawings grid, so "Wijz" and "wijz" both qualify.
        if (!field || field->FieldName().compare(QLatin1String("wijz"), Qt::CaseInsensitive) != 0 ||
            tek.CurrentIndex() < 0)
            return {};
        const Field* docid = wijz.FindField(QStringLiteral("docid"));
        const QString changeDocid = docid ? wijz.ValueAt(row, docid->Index()).toString() : QString();
        // As with the drawings, a blank docid is ruled out first, so changes without files stay
        // unmarked even when the drawing has none either.
        if (changeDocid.isEmpty() || changeDocid != tek.FieldText("docid"))
            return {};
        return QBrush(QColor(153, 204, 153));
    }

private:
    const TDBGrid& m_grid;
    TDataModLodraDAC& m_dm;
};

// ADataModule must not be null, since it is dereferenced right away for TLodraVersions. The build
// order matters: buildMenus hangs popup actions on the grids and on ListBoxOpen, so buildUi has to
// come before it. No database event arrives through this window yet; FormCreate registers it once
// everything here exists.
TFormTavoVersie::TFormTavoVersie(TDataModLodraDAC* ADataModule, TProgramSettings& settings, QWidget* parent)
    : QMainWindow(parent), m_dm(ADataModule), m_run(settings)
{
    setObjectName(QStringLiteral("FormTavoVersie"));
    setWindowTitle(QStringLiteral("Tavoversie"));
    // A starting value. AllUsersIniOpen passes the present value as the default when it reads the
    // TempHtmlLocation key, so this path stays in force when the company file does not name one.
    m_settings.TempHtmlLocation = GetTempDir() + QStringLiteral("temp.htm");
    m_versions = std::make_unique<TLodraVersions>(*m_dm, m_files);
    buildUi();
    buildDialogs();
    buildMenus();
    buildListDrag();
    resize(1280, 760);
    // The window comes back where the user left it, kept in the layout file.
    FormSizeMain = new TFormSize(this);
    FormSizeMain->setObjectName(QStringLiteral("FormSizeMain"));
    FormSizeMain->SaveName = LayoutFileName();
    new TSleepWatcher([this](int event) { WMPowerBroadcast(event); }, this);
}

// Releases the database before the computer sleeps and opens it again on waking. Other power
// events fall through both branches and change nothing.
void TFormTavoVersie::WMPowerBroadcast(int AEvent)
{
    if (AEvent == PBT_APMSUSPEND || AEvent == PBT_APMSTANDBY) {
        m_dm->DatabaseBeforeClose();
    } else if (AEvent == PBT_APMRESUMESUSPEND) {
        StatusText(QStringLiteral("Reconnecting database..."));
        // Read before the database is reopened: when the project table opens,
        // TablePrnrAfterOpenCallback runs ProjectsMore, which empties the box, and the user's
        // place would be lost. The first word is the project number, so "1234 Stadhuis" gives
        // "1234".
        const QString project = FirstWord(ComboBoxListPrnr->currentText());
        QString error;
        if (!m_dm->TryOpenDatabase(&error)) {
            showFailure(error);
            return;
        }
        // Back on the project the user was in.
        if (!project.isEmpty() && m_dm->TablePrnr.Locate(QStringLiteral("prnr"), project))
            TablePrnrAfterScrollCallback(m_dm->TablePrnr);
        // The author, phase and number boxes still hold what the user typed, so the filter can be
        // rebuilt from them after the tables were reopened.
        setfilter();
        StatusText(QStringLiteral("Database reconnected."));
    }
}

// The looks are members and so are destroyed before the QMainWindow base deletes its child
// widgets. The grids hold plain pointers to them, so those pointers are cleared here, while both
// sides still exist.
TFormTavoVersie::~TFormTavoVersie()
{
    if (m_dm) {
        // The module may outlive the window: no event may reach it any more.
        if (m_dm->Handlers() == this)
            m_dm->SetHandlers(nullptr);
    }
    // The looks go before the grids.
    if (DBGridTek)
        DBGridTek->SetCellLook(nullptr);
    if (DBGridWijz)
        DBGridWijz->SetCellLook(nullptr);
}

// Creates the three panes, then binds the datasets and connects the signals at the end, when the
// widgets the handlers touch have been made. The panes are added to the splitter as left 0, middle
// 1 and right 2; the panel switches, IniClose and ApplyStoredLayout address them by those indexes.
void TFormTavoVersie::buildUi()
{
    m_splitter = new QSplitter(this);
    m_splitter->setObjectName(QStringLiteral("SplitterMain"));
    setCentralWidget(m_splitter);

    // ---- left: project box, project grid, archive locations ----
    PanelLeft = new QWidget;
    PanelLeft->setObjectName(QStringLiteral("PanelLeft"));
    auto* left = new QVBoxLayout(PanelLeft);
    left->setContentsMargins(4, 4, 4, 4);
    auto* prnrRow = new QHBoxLayout;
    ComboBoxListPrnr = new legacy::TVekComboboxList;
    ComboBoxListPrnr->setObjectName(QStringLiteral("ComboBoxListPrnr"));
    ComboBoxListPrnr->setToolTip(QStringLiteral("Kies hier het project"));
    ComboBoxListPrnr->setStatusTip(QStringLiteral("Kies Project"));
    ComboBoxListPrnr->installEventFilter(this);
    auto* addProject = ButtonProjectAdd = new QPushButton(QStringLiteral("+"));
    addProject->setObjectName(QStringLiteral("ButtonProjectAdd"));
    addProject->setToolTip(QStringLiteral("Project toevoegen"));
    addProject->setFixedWidth(28);
    // The caption is more than decoration: ActionPanelDBLeftShrinkExecute passes it to
    // LeftPanelSwitch to tell which way to switch. Code that changes the panel's width therefore
    // has to keep the caption in step.
    ButtonLeft = new QPushButton(QStringLiteral("<"));
    ButtonLeft->setObjectName(QStringLiteral("ButtonPanelLeft"));
    ButtonLeft->setFixedWidth(22);
    prnrRow->addWidget(ComboBoxListPrnr, 1);
    prnrRow->addWidget(addProject);
    prnrRow->addWidget(ButtonLeft);
    left->addLayout(prnrRow);
    // Folded to its minimum the panel shows only its switch button.
    PanelLeft->setMinimumWidth(m_widths.LeftMinimum);
    PanelLeft->installEventFilter(this);

    auto* nav = JvNavigationPane1 = new QToolBox;
    nav->setObjectName(QStringLiteral("JvNavigationPane1"));
    m_preview = new TPdfPreview;
    connect(m_preview, &TPdfPreview::rotate, this, [this](int code) { PDFdraaiKwarten(code); });
    DBGridPrnr = new TDBGrid;
    DBGridPrnr->setObjectName(QStringLiteral("DBGridPrnr"));
    DBGridPrnr->setToolTip(QStringLiteral("Projectnummers"));
    DBGridPrnr->setStatusTip(QStringLiteral("Lijst met projectnummers, SHIFT+INSERT voor nieuw project"));
    auto* archive = new QWidget;
    archive->setObjectName(QStringLiteral("JvNavPanelPageArchive"));
    auto* arch = new QVBoxLayout(archive);
    arch->setContentsMargins(0, 0, 0, 0);
    DBGrid1 = new TDBGrid;
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setToolTip(QStringLiteral("Klik hier voor de Archieflocaties"));
    PanelLoc = new QLabel(QStringLiteral("Locatie"));
    PanelLoc->setObjectName(QStringLiteral("PanelLoc"));
    PanelLoc->setWordWrap(true);
    PanelLoc->setToolTip(QStringLiteral("Klik om de archieflocatie te kiezen"));
    PanelLoc->installEventFilter(this);
    arch->addWidget(DBGrid1, 1);
    arch->addWidget(PanelLoc);
    nav->addItem(m_preview, QStringLiteral("Preview"));
    nav->addItem(DBGridPrnr, QStringLiteral("Projecten in Tavoversie"));
    nav->addItem(archive, QStringLiteral("Archieflocaties"));
    nav->addItem(buildImportPane(), QStringLiteral("Import"));
    // Opens on the project list. The index follows the order of the addItem calls: 0 preview, 1
    // projects, 2 archive locations, 3 import. Inserting a page before the projects would shift
    // it.
    nav->setCurrentIndex(1);
    left->addWidget(nav, 1);
    left->addStretch(0); // keeps the switch button on top when the panel is folded

    // ---- middle: project bar, drawings ----
    auto* middle = new QWidget;
    middle->setObjectName(QStringLiteral("PanelMain"));
    auto* mid = new QVBoxLayout(middle);
    mid->setContentsMargins(4, 4, 4, 4);
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("PanelProject"));
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(QStringLiteral("  Tekeningen"));
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    CmbBoxAut = new QComboBox;
    CmbBoxAut->setObjectName(QStringLiteral("CmbBoxAut"));
    CmbBoxAut->setEditable(true);
    CmbBoxAut->setToolTip(QStringLiteral("Kies Auteur of dubbelclick om een nieuwe auteur aan te maken"));
    CmbBoxAut->lineEdit()->setPlaceholderText(QStringLiteral("<Aut>"));
    CmbBoxAut->setMaxVisibleItems(30);
    CmbBoxAut->installEventFilter(this);
    // An editable combo box hands typing and mouse clicks in its text to the inner line edit, a
    // widget of its own. A filter on the combo box alone would miss those events, so both are
    // watched.
    CmbBoxAut->lineEdit()->installEventFilter(this);
    CmbBoxAut->setMinimumWidth(70);
    CmbBoxFase = new QComboBox;
    CmbBoxFase->setObjectName(QStringLiteral("CmbBoxFase"));
    CmbBoxFase->setEditable(true);
    CmbBoxFase->setToolTip(QStringLiteral("Fase"));
    CmbBoxFase->setMinimumWidth(160);
    EditTnr = new QLineEdit;
    EditTnr->setObjectName(QStringLiteral("EditTnr"));
    EditTnr->setPlaceholderText(QStringLiteral("<TNR>"));
    EditTnr->setToolTip(QStringLiteral("zoek TNR; meerdere met een komma ertussen"));
    EditTnr->setMaximumWidth(120);
    EditSearchOnderw = new QLineEdit;
    EditSearchOnderw->setObjectName(QStringLiteral("EditSearchOnderw"));
    EditSearchOnderw->setPlaceholderText(QStringLiteral("<Onderwerp>"));
    EditSearchOnderw->setToolTip(QStringLiteral("Zoek onderwerp; dubbelklik voor de volgende"));
    EditSearchOnderw->installEventFilter(this);
    auto* autAdd = new QPushButton(QStringLiteral("+"));
    autAdd->setObjectName(QStringLiteral("ButtonAutAdd"));
    autAdd->setToolTip(QStringLiteral("Nieuwe Auteur aanmaken in dit project"));
    autAdd->setFixedWidth(28);
    connect(autAdd, &QPushButton::clicked, this, &TFormTavoVersie::ActionCreateAuthorExecute);
    barRow->addWidget(caption);
    barRow->addWidget(new QLabel(QStringLiteral("Auteur")));
    barRow->addWidget(CmbBoxAut);
    barRow->addWidget(autAdd);
    barRow->addWidget(new QLabel(QStringLiteral("Fase")));
    barRow->addWidget(CmbBoxFase);
    barRow->addWidget(EditTnr);
    barRow->addWidget(EditSearchOnderw, 1);
    // Called before the project bar is added to the same layout, so whatever it puts there ends up
    // above the bar.
    buildExpertPanel(mid);
    mid->addWidget(bar);
    PanelFilter = new QWidget;
    PanelFilter->setObjectName(QStringLiteral("PanelFilter"));
    auto* filterRow = new QHBoxLayout(PanelFilter);
    filterRow->setContentsMargins(0, 0, 0, 0);
    CheckBoxFilter1 = new QCheckBox(QStringLiteral("Filter"));
    CheckBoxFilter1->setObjectName(QStringLiteral("CheckBoxFilter1"));
    CheckBoxFilter1->setToolTip(QStringLiteral("Rij 1: waarde of van, rij 2: tot en met"));
    // Two rows for the lower and upper value, and no columns yet: FilterGridInit makes the columns
    // from the fields of the open drawings table.
    StringGridFilter1 = new QTableWidget(2, 0);
    StringGridFilter1->setObjectName(QStringLiteral("StringGridFilter1"));
    StringGridFilter1->setFixedHeight(90);
    filterRow->addWidget(CheckBoxFilter1);
    filterRow->addWidget(StringGridFilter1, 1);
    PanelFilter->hide();
    mid->addWidget(PanelFilter);
    DBGridTek = new TDBGrid;
    DBGridTek->setObjectName(QStringLiteral("DBGridTek"));
    DBGridTek->setToolTip(QStringLiteral("Bladnummers van dit project"));
    // With this policy Qt shows the grid's own list of actions as its popup menu. buildMenus fills
    // that list, and the order in which it adds the actions is the order in the popup.
    DBGridTek->setContextMenuPolicy(Qt::ActionsContextMenu);
    mid->addWidget(DBGridTek, 1);
    StatusBar1 = new QStatusBar;
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    mid->addWidget(StatusBar1);

    // ---- right: record panel, changes ----
    PanelRight = new QWidget;
    PanelRight->setObjectName(QStringLiteral("PanelRight"));
    auto* right = new QVBoxLayout(PanelRight);
    right->setContentsMargins(4, 4, 4, 4);
    ButtonRight = new QPushButton(QStringLiteral(">"));
    ButtonRight->setObjectName(QStringLiteral("ButtonPanelRight"));
    // The right button remembers its state by being checked, and RightPanelSwitch receives that
    // state. This differs from the left button, which is judged by its caption.
    ButtonRight->setCheckable(true);
    ButtonRight->setFixedWidth(22);
    // Deleting a drawing or a change asks which of its files go with it.
    const NavigatorButtons browseAndEdit = nbAll;
    auto* tekNavigator = new TDBNavigator;
    tekNavigator->setObjectName(QStringLiteral("DBNavigatorTek"));
    tekNavigator->SetDataSet(&m_dm->TableTek);
    tekNavigator->SetVisibleButtons(browseAndEdit);
    // a new drawing row is filled in the record editor at once
    if (QToolButton* insert = tekNavigator->Button(nbInsert))
        connect(insert, &QToolButton::clicked, this, &TFormTavoVersie::NewDrawingRowEdit);
    auto* newRow = new QShortcut(QKeySequence(QStringLiteral("Shift+Ins")), this);
    newRow->setObjectName(QStringLiteral("ShortcutNewDrawing"));
    // The shortcut belongs to the whole window, so the focus test decides whether it concerns the
    // drawings. With the focus elsewhere, for instance in the changes grid, no drawing row is
    // inserted.
    connect(newRow, &QShortcut::activated, this, [this, tekNavigator] {
        if (!DBGridTek->hasFocus())
            return;
        tekNavigator->Click(nbInsert);
        NewDrawingRowEdit();
    });
    auto* navRow = new QHBoxLayout;
    navRow->addWidget(tekNavigator, 1);
    navRow->addWidget(ButtonRight);
    right->addLayout(navRow);
    StringGridDB = new QTableWidget(0, 2);
    StringGridDB->setObjectName(QStringLiteral("StringGridDB"));
    StringGridDB->horizontalHeader()->hide();
    StringGridDB->verticalHeader()->hide();
    StringGridDB->horizontalHeader()->setStretchLastSection(true);
    // The record panel is for reading. A double click on a row opens the record editor on that
    // field instead of editing the cell in place.
    StringGridDB->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(StringGridDB, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { StringGridDBDblClick(row); });
    right->addWidget(StringGridDB, 3);
    auto* history = new QLabel(QStringLiteral(" Historie"));
    history->setObjectName(QStringLiteral("PanelHistory"));
    history->setFont(bold);
    auto* historyRow = new QHBoxLayout;
    historyRow->addWidget(history, 1);
    auto* wijzNavigator = new TDBNavigator;
    wijzNavigator->setObjectName(QStringLiteral("DBNavigatorWijz"));
    wijzNavigator->SetDataSet(&m_dm->TableWijz);
    wijzNavigator->SetVisibleButtons(browseAndEdit);
    historyRow->addWidget(wijzNavigator);
    right->addLayout(historyRow);
    for (TDBNavigator* navigator : {tekNavigator, wijzNavigator})
        connect(navigator, &TDBNavigator::failed, this, &TFormTavoVersie::showFailure);
    DBGridWijz = new TDBGrid;
    DBGridWijz->setObjectName(QStringLiteral("DBGridWijz"));
    DBGridWijz->setToolTip(QStringLiteral("Wijzigingen: Dubbelklik om in historie te zoeken"));
    right->addWidget(DBGridWijz, 2);
    buildVersionTools();
    right->addWidget(ListBoxOpen, 1);
    right->addWidget(EditPDFFilename);

    m_splitter->addWidget(PanelLeft);
    m_splitter->addWidget(middle);
    m_splitter->addWidget(PanelRight);
    // the left panel is never dragged narrower than its folded width
    connect(m_splitter, &QSplitter::splitterMoved, this, [this] {
        QList<int> sizes = m_splitter->sizes();
        if (sizes.size() < 2 || sizes.at(0) >= m_widths.LeftMinimum)
            return;
        // The middle pane gives up what the left pane gains, so the total stays the same. With a
        // minimum of 30 and a drag to 10, the middle loses 20 and the left becomes 30. The
        // difference has to be taken before sizes[0] is overwritten.
        sizes[1] -= m_widths.LeftMinimum - sizes.at(0);
        sizes[0] = m_widths.LeftMinimum;
        m_splitter->setSizes(sizes);
        ButtonLeft->setText(QStringLiteral(">"));
    });
    // The middle pane gets the extra room when the window grows, while the side panes keep their
    // widths as far as possible.
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({m_widths.LeftNormal, 700, 330});

    DBGridPrnr->SetDataSet(&m_dm->TablePrnr);
    DBGridTek->SetDataSet(&m_dm->TableTek);
    DBGridWijz->SetDataSet(&m_dm->TableWijz);
    DBGrid1->SetDataSet(&m_dm->TableLoc);
    // The grid lists one column, the part name. The location text itself appears in PanelLoc,
    // which TableLocAfterScrollCallback fills for the current row, and DBGrid1DblClick opens it
    // when it is a web address.
    TColumn location;
    location.FieldName = QStringLiteral("onderdeel");
    location.Title = QStringLiteral("Onderdeel");
    location.Width = 200;
    DBGrid1->SetColumns({location});

    // SetCellLook receives a plain pointer and the window keeps ownership through m_tekLook. The
    // look refers to both the grid and the data module, so it is made after the grid.
    m_tekLook = std::make_unique<TTekCurrentFilesLook>(*DBGridTek, *m_dm);
    DBGridTek->SetCellLook(m_tekLook.get());
    m_wijzLook = std::make_unique<TWijzCurrentFilesLook>(*DBGridWijz, *m_dm);
    DBGridWijz->SetCellLook(m_wijzLook.get());
    // a click lists the change's archived files, a double click also
    // previews the last PDF of them
    connect(DBGridWijz, &QAbstractItemView::clicked, this, [this] { DBGridWijzCellClick(); });
    // The order counts: the click handler fills ListBoxOpen for the current change,
    // ShowListBoxOPenPdf then settles on a PDF from that list, and only after that is the file
    // name read for the preview.
    connect(DBGridWijz, &QAbstractItemView::doubleClicked, this, [this] {
        DBGridWijzCellClick();
        ShowListBoxOPenPdf();
        LogWindowLine(QStringLiteral("DBGridWijzDblClick:i=") + QString::number(ListBoxOpen->currentRow()));
        ShowPreview(EditPDFFilename->text());
    });
    DBGridWijz->installEventFilter(this);
    // A refused post tells why; the row stays in edit with what was typed.
    for (TDBGrid* grid : {DBGridPrnr, DBGridTek, DBGridWijz, DBGrid1})
        connect(grid->Adapter(), &DatasetModel::editFailed, this, &TFormTavoVersie::showFailure);

    connect(ComboBoxListPrnr, &TVekComboboxList::OnComplete, this, [this] { ComboBoxListPrnrComplete(); });
    connect(addProject, &QPushButton::clicked, this, &TFormTavoVersie::ActionProjectAddExecute);
    // These signals fire for typed text as well as for a picked entry, so the filter follows each
    // keystroke. Code that refills the boxes must block their signals, as refillAuthors and
    // Initialise do, or the filter would run on half-filled boxes.
    connect(CmbBoxAut, &QComboBox::currentTextChanged, this, [this] { setfilter(); });
    connect(CmbBoxFase, &QComboBox::currentTextChanged, this, [this] { setfilter(); });
    connect(EditTnr, &QLineEdit::textChanged, this, [this] { setfilter(); });
    connect(EditSearchOnderw, &QLineEdit::textChanged, this, [this] { EditSearchOnderwChange(); });
    connect(ButtonLeft, &QPushButton::clicked, this, &TFormTavoVersie::ActionPanelDBLeftShrinkExecute);
    connect(ButtonRight, &QPushButton::clicked, this, &TFormTavoVersie::ActionPanelDBrightShrinkExecute);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { DBGrid1DblClick(); });
    connect(DBGridTek, &QAbstractItemView::clicked, this, [this] { DBGridTekCellClick(); });
    connect(DBGridTek, &QAbstractItemView::doubleClicked, this, [this] { ActionOpenPDFExecute(); });
    // Connected to clicked, which answers the user's click and is not sent when code calls
    // setChecked. Setting the box from code would therefore not apply or remove the filter.
    connect(CheckBoxFilter1, &QCheckBox::clicked, this, &TFormTavoVersie::CheckBoxFilter1Click);
}

// Rebuilds the columns of the range filter from the drawings table. With the table closed the grid
// keeps its old state.
void TFormTavoVersie::FilterGridInit()
{
    Dataset& tek = m_dm->TableTek;
    if (!tek.Active())
        return;
    // The helper grid has a title row 0 and two value rows, 1 for the lower and 2 for the upper
    // bound. It starts with one column, and its column count is read back after
    // legacy::FilterGridInit has worked on it.
    StringGridData grid(1, 3, 0, 1);
    legacy::FilterGridInit(tek, grid, DBGridTek);
    // Wipes the values along with the headers, so bounds typed earlier are gone whenever the
    // filter pane is opened again.
    StringGridFilter1->clear();
    StringGridFilter1->setColumnCount(grid.colCount());
    StringGridFilter1->setRowCount(2);
    QStringList titles;
    for (int col = 0; col < grid.colCount(); ++col)
        titles << grid.cell(col, 0);
    StringGridFilter1->setHorizontalHeaderLabels(titles);
    StringGridFilter1->setVerticalHeaderLabels({QStringLiteral("van"), QStringLiteral("tot")});
}

// Switches between the range filter of the grid and the filter of the author, phase and number
// boxes. TableTek has a single filter, so the two do not add up: ticking the box replaces the
// other one, and clearing it has setfilter build that one again.
void TFormTavoVersie::CheckBoxFilter1Click()
{
    Dataset& tek = m_dm->TableTek;
    tek.SetFiltered(false);
    if (!CheckBoxFilter1->isChecked()) {
        setfilter();
        return;
    }
    StringGridData grid(StringGridFilter1->columnCount(), 3, 0, 1);
    for (int col = 0; col < StringGridFilter1->columnCount(); ++col) {
        const QTableWidgetItem* title = StringGridFilter1->horizontalHeaderItem(col);
        grid.setCell(col, 0, title ? title->text() : QString());
        // Rows shift by one, because row 0 of the helper grid holds the titles: table row 0 (van)
        // goes to row 1 and table row 1 (tot) to row 2. QTableWidget has no item for a cell nobody
        // filled in, hence the null test that turns it into an empty text.
        for (int row = 0; row < 2; ++row) {
            const QTableWidgetItem* item = StringGridFilter1->item(row, col);
            grid.setCell(col, row + 1, item ? item->text() : QString());
        }
    }
    const QString filter = legacy::FilterGridToFilterText(grid);
    StatusText(filter);
    // An empty filter text means no bounds were given. Filtering was switched off at the top, so
    // the drawings are then shown unfiltered, whatever the author and phase boxes say.
    if (filter.isEmpty())
        return;
    // A filter text the dataset cannot use is reported in the status bar and then cleared. The
    // list stays unfiltered instead of keeping a condition that cannot be evaluated.
    if (!tek.SetFilter(filter) || !tek.SetFiltered(true)) {
        StatusText(tek.FilterError());
        tek.SetFilter(QString());
    }
}

// Creates each command as a QAction and reuses the same object where the command appears more than
// once, for example in a menu, the tool bar and a popup. Enabled state, check mark and hint then
// stay equal everywhere. It needs the grids and ListBoxOpen to exist, because the popups are
// attached to them.
void TFormTavoVersie::buildMenus()
{
    QMenuBar* bar = menuBar();
    // QMenu hides the tool tips of its actions by default, so menus made here switch them on;
    // without that the hints set below would not show in them.
    const auto menu = [bar](const QString& title, const QString& name) {
        QMenu* m = bar->addMenu(title);
        m->setObjectName(name);
        m->setToolTipsVisible(true);
        return m;
    };

    QMenu* file = menu(QStringLiteral("&Bestand"), QStringLiteral("MenuBestand"));
    QMenu* nieuw = file->addMenu(QStringLiteral("Nieuw..."));
    nieuw->setToolTipsVisible(true);
    QAction* projectAdd = nieuw->addAction(QStringLiteral("Project toevoegen"));
    projectAdd->setObjectName(QStringLiteral("ActionProjectAdd"));
    connect(projectAdd, &QAction::triggered, this, &TFormTavoVersie::ActionProjectAddExecute);
    QAction* createAuthor = nieuw->addAction(QStringLiteral("Maak Auteur"));
    createAuthor->setObjectName(QStringLiteral("ActionCreateAuthor"));
    createAuthor->setToolTip(QStringLiteral("Nieuwe Auteur aanmaken in dit project"));
    connect(createAuthor, &QAction::triggered, this, &TFormTavoVersie::ActionCreateAuthorExecute);
    // Parented to the window and not to one menu, since the same action goes into the file menu,
    // the publishing menu and the tool bar.
    ActionPrint =
        new QAction(QIcon::fromTheme(QStringLiteral("document-print")), QStringLiteral("Print"), this);
    ActionPrint->setObjectName(QStringLiteral("ActionPrint"));
    ActionPrint->setToolTip(QStringLiteral("Tekeningenlijst afdrukken"));
    connect(ActionPrint, &QAction::triggered, this, [this] { ActionPrintExecute(); });
    file->addAction(ActionPrint);
    file->addSeparator();
    QAction* importReset = file->addAction(QStringLiteral("Import Reset"));
    importReset->setObjectName(QStringLiteral("ActionImportReset"));
    importReset->setToolTip(QStringLiteral("Reset Importlijst"));
    connect(importReset, &QAction::triggered, this, &TFormTavoVersie::ActionImportResetExecute);
    QAction* importList = file->addAction(QStringLiteral("Importeren"));
    importList->setObjectName(QStringLiteral("ActionImportTextToGrid"));
    importList->setToolTip(QStringLiteral("Importeer tekeningenlijst of Bestanden"));
    connect(importList, &QAction::triggered, this, &TFormTavoVersie::ActionImportTextToGridExecute);
    QAction* importClear = file->addAction(QStringLiteral("Import Tekst wissen"));
    importClear->setObjectName(QStringLiteral("ActionImportMemoCLear"));
    connect(importClear, &QAction::triggered, this, &TFormTavoVersie::ActionImportMemoCLearExecute);
    QAction* exportPdfs = file->addAction(QStringLiteral("Export Pdfs"));
    exportPdfs->setObjectName(QStringLiteral("ActionExportPdfs"));
    connect(exportPdfs, &QAction::triggered, this, [this] { ActionExportPdfsExecute(); });
    file->addSeparator();
    QAction* quit = file->addAction(QStringLiteral("Afsluiten"));
    connect(quit, &QAction::triggered, this, &QWidget::close);

    QMenu* options = menu(QStringLiteral("&Opties"), QStringLiteral("MenuOpties"));
    QAction* wijziging = options->addAction(QStringLiteral("Wijziging"));
    wijziging->setObjectName(QStringLiteral("ActionWijziging"));
    connect(wijziging, &QAction::triggered, this, &TFormTavoVersie::Wijziging);
    QAction* calendarFirst = options->addAction(QStringLiteral("Vroegste Kalender"));
    calendarFirst->setObjectName(QStringLiteral("ActionCalendarFirst"));
    connect(calendarFirst, &QAction::triggered, this, &TFormTavoVersie::ActionCalendarFirstExecute);
    QAction* calendar = options->addAction(QStringLiteral("Kalender"));
    calendar->setObjectName(QStringLiteral("ActionCalendar"));
    connect(calendar, &QAction::triggered, this, &TFormTavoVersie::ActionCalendarExecute);
    QAction* search = options->addAction(QStringLiteral("Zoeken"));
    search->setObjectName(QStringLiteral("ActionSearch"));
    connect(search, &QAction::triggered, this, &TFormTavoVersie::ActionSearchExecute);
    QAction* actualize = options->addAction(QStringLiteral("Actualiseren"));
    actualize->setObjectName(QStringLiteral("ActionActualize"));
    connect(actualize, &QAction::triggered, this, &TFormTavoVersie::ActionActualizeExecute);
    QAction* adrList = options->addAction(QStringLiteral("Adressenlijst"));
    adrList->setObjectName(QStringLiteral("ActionAdrLIst"));
    connect(adrList, &QAction::triggered, this, &TFormTavoVersie::ActionAdrLIstExecute);

    QMenu* view = menu(QStringLiteral("B&eeld"), QStringLiteral("MenuBeeld"));
    QAction* pdfView = view->addAction(QStringLiteral("PDF bekijken"));
    pdfView->setObjectName(QStringLiteral("ActionPdfView"));
    pdfView->setToolTip(QStringLiteral("Open het gepubliceerde bestand van de tekening"));
    connect(pdfView, &QAction::triggered, this, &TFormTavoVersie::ActionOpenPDFExecute);
    QAction* autPubl = view->addAction(QStringLiteral("Auteur-Publ"));
    autPubl->setObjectName(QStringLiteral("ActionViewAutPubl"));
    connect(autPubl, &QAction::triggered, this, &TFormTavoVersie::ActionViewAutPublExecute);
    QAction* filterDialog = view->addAction(QStringLiteral("Filter dialoog"));
    filterDialog->setObjectName(QStringLiteral("ActionFilterDialog"));
    filterDialog->setCheckable(true);
    // The columns are rebuilt on opening, so they match the table as it is then. Closing the pane
    // merely hides it: a range filter that is active stays active until the check box or one of
    // the filter boxes changes it.
    connect(filterDialog, &QAction::triggered, this, [this](bool on) {
        if (on)
            FilterGridInit();
        PanelFilter->setVisible(on);
    });

    QMenu* publish = menu(QStringLiteral("&Publiceren"), QStringLiteral("MenuPubliceren"));
    publish->addAction(ActionPrint);
    // The slot parameter is generic because some callers pass a member function and others a
    // lambda; connect accepts either with the window as its context. The action is returned so
    // that it can be placed in the tool bar or a popup as well.
    const auto publishItem = [this, publish](const QString& caption, const QString& name, const QString& hint,
                                             auto slot) {
        QAction* a = publish->addAction(caption);
        a->setObjectName(name);
        a->setToolTip(hint);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    QAction* htmlAll = publishItem(QStringLiteral("Html Alle"), QStringLiteral("ActionHtml"),
                                   QStringLiteral("Html van Alle getoonde"), [this] { Htmlexport(false); });
    publishItem(QStringLiteral("Html Selectie"), QStringLiteral("ActionHtmlP"), QString(),
                [this] { Htmlexport(true); });
    publishItem(QStringLiteral("Html bekijken"), QStringLiteral("ActionHtmlShow"),
                QStringLiteral("Html ...."), &TFormTavoVersie::ActionHtmlShowExecute);
    publishItem(QStringLiteral("Export Tekst"), QStringLiteral("ExpText"),
                QStringLiteral("Tekstexport getoonde tekeningen"), [this] { ExportTextExecute(false); });
    publishItem(QStringLiteral("Export Tekst selectie"), QStringLiteral("ExpTextP"),
                QStringLiteral("TekstExport van geselecteerde tekeningen"),
                [this] { ExportTextExecute(true); });
    QAction* tempPdf = publishItem(QStringLiteral("TempPDF"), QStringLiteral("TempPdf"),
                                   QStringLiteral("PDF in bewerking"), [this] { TempPdfExecute(false); });
    QAction* tempEmail =
        publishItem(QStringLiteral("TempEmail"), QStringLiteral("TempEmail"),
                    QStringLiteral("Emeil met werkbestanden"), [this] { TempPdfExecute(true); });

    QMenu* maintenance = menu(QStringLiteral("O&nderhoud"), QStringLiteral("MenuOnderhoud"));
    QAction* updates = maintenance->addAction(QStringLiteral("Info/Updates"));
    updates->setObjectName(QStringLiteral("ActionInfoUpdates"));
    connect(updates, &QAction::triggered, this, [this] {
        TFormAppInfo* form = FormAppInfoOf(this);
        form->userinfo(QString());
        form->exec();
    });
    maintenance->addAction(createAuthor);

    QMenu* view2 = menu(QStringLiteral("Beeld"), QStringLiteral("MenuBeeld2"));
    m_actionDivideScreen = view2->addAction(QStringLiteral("Deelbeeld"));
    m_actionDivideScreen->setObjectName(QStringLiteral("ActionDivideScreen"));
    m_actionDivideScreen->setToolTip(QStringLiteral("Preview Browser links, Tavoversie rechts"));
    connect(m_actionDivideScreen, &QAction::triggered, this, &TFormTavoVersie::ActionDivideScreenExecute);
    QAction* font = view2->addAction(QStringLiteral("Font grootte"));
    font->setObjectName(QStringLiteral("ActionFontResize"));
    connect(font, &QAction::triggered, this, &TFormTavoVersie::ActionFontResizeExecute);
    QAction* fit = view2->addAction(QStringLiteral("Passend maken"));
    fit->setObjectName(QStringLiteral("ActionTekFit"));
    connect(fit, &QAction::triggered, this, &TFormTavoVersie::ActionTekFitExecute);
    m_actionPreviewLabel = view2->addAction(QStringLiteral("Preview Label"));
    m_actionPreviewLabel->setObjectName(QStringLiteral("ActionPreviewLabel"));
    m_actionPreviewLabel->setToolTip(QStringLiteral("Start Preview bij Tekeninglabel"));
    m_actionPreviewLabel->setCheckable(true);
    // Switching it on previews the current drawing at once. While it is checked,
    // TableTekAfterScrollCallback does the same for each drawing the user moves to; switching it
    // off needs no action, as that method looks at the check mark.
    connect(m_actionPreviewLabel, &QAction::triggered, this, [this](bool on) {
        if (on)
            PreviewDrawingLabel();
    });
    m_actionShowBrowser = view2->addAction(QStringLiteral("Preview Browser"));
    m_actionShowBrowser->setObjectName(QStringLiteral("ActionShowBrowser"));
    m_actionShowBrowser->setToolTip(QStringLiteral("Preview in een browservenster"));
    m_actionShowBrowser->setCheckable(true);
    connect(m_actionShowBrowser, &QAction::triggered, this, &TFormTavoVersie::ActionShowBrowserExecute);
    m_actionShowActiveXpdf = view2->addAction(QStringLiteral("Preview Tavoversie"));
    m_actionShowActiveXpdf->setObjectName(QStringLiteral("ActionShowActiveXpdf"));
    m_actionShowActiveXpdf->setToolTip(QStringLiteral("Preview in Hoofdscherm"));
    m_actionShowActiveXpdf->setCheckable(true);
    connect(m_actionShowActiveXpdf, &QAction::triggered, this, &TFormTavoVersie::ActionShowActiveXpdfExecute);

    // The tool bar: the previews, printing, the filter, the fit, the page.
    QToolBar* tools = addToolBar(QStringLiteral("Werkbalk"));
    tools->setObjectName(QStringLiteral("ToolBar1"));
    tools->setMovable(false);
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tools->addActions({m_actionPreviewLabel, m_actionShowActiveXpdf, m_actionShowBrowser, ActionPrint,
                       filterDialog, fit, htmlAll});

    QMenu* help = menu(QStringLiteral("&Help"), QStringLiteral("MenuHelp"));
    QAction* online = help->addAction(QStringLiteral("Help Online"));
    connect(online, &QAction::triggered, this, [this] {
        StatusText(QStringLiteral("Opening helpfile:") + QString::fromLatin1(kLodraManualUrl));
        ShellOpen(QString::fromLatin1(kLodraManualUrl));
    });
    QAction* about = help->addAction(QStringLiteral("About"));
    about->setObjectName(QStringLiteral("ActionAbout"));
    connect(about, &QAction::triggered, this, &TFormTavoVersie::ActionAboutExecute);
    ActionExpert = new QAction(QStringLiteral("Expert"), this);
    ActionExpert->setObjectName(QStringLiteral("ActionExpert"));
    ActionExpert->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+E")));
    ActionExpert->setCheckable(true);
    addAction(ActionExpert); // not in a menu: only its key
    // Uses triggered because Setexpert itself calls setChecked on this action. That call does not
    // send triggered, so the mode can also be set from code without the handler running a second
    // time.
    connect(ActionExpert, &QAction::triggered, this, [this](bool on) { Setexpert(on); });

    MenuExpert = menu(QStringLiteral("E&xpert"), QStringLiteral("MenuExpert"));
    QAction* iniInfo = MenuExpert->addAction(QStringLiteral("Ini-Info"));
    iniInfo->setToolTip(QStringLiteral("Tell Settings"));
    connect(iniInfo, &QAction::triggered, this, &TFormTavoVersie::Iniinfo);
    // Adds a command to the expert menu and returns it, so a hint can be chained on for the
    // commands that need one. MenuExpert must have been created before the first call.
    const auto expert = [this](const QString& caption, const QString& name, auto slot) {
        QAction* a = MenuExpert->addAction(caption);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    expert(QStringLiteral("WindowsInfo"), QStringLiteral("ActionWindowsInfo"),
           &TFormTavoVersie::ActionWindowsInfoExecute);
    expert(QStringLiteral("TellVeks"), QStringLiteral("ActionTellVeks"),
           &TFormTavoVersie::ActionTellVeksExecute)
        ->setToolTip(QStringLiteral("Show Conversion locations"));
    expert(QStringLiteral("TellLocalVars"), QStringLiteral("ActionTellLocalVars"),
           &TFormTavoVersie::ActionTellLocalVarsExecute);
    expert(QStringLiteral("ActionTestDatabase"), QStringLiteral("ActionTestDatabase"),
           [] { ShowMessage(QStringLiteral("MySql+connectionstring")); });
    expert(QStringLiteral("Show Log"), QStringLiteral("ActionShowLog"),
           &TFormTavoVersie::ActionShowLogExecute);
    expert(QStringLiteral("ActionExpertTest"), QStringLiteral("ActionExpertTest"),
           &TFormTavoVersie::ActionExpertTestExecute);
    MenuExpert->addSeparator();
    expert(QStringLiteral("Wijzig Auteur"), QStringLiteral("ActionChangeAutExpert"),
           [this] { m_versions->ChangeAuthor(); });
    expert(QStringLiteral("Version Find"), QStringLiteral("ActionVersionFindExpert"),
           [this] { m_versions->VersionFindArchive(); });
    // Where the check stopped, the drawing's files wait in the drop list.
    expert(QStringLiteral("Check version"), QStringLiteral("ActionCheck"),
           [this] { ListViewDropAddFiles(m_versions->Check()); });
    expert(QStringLiteral("ActionCopyIDtoLast"), QStringLiteral("ActionCopyIDtoLast"),
           [this] { m_versions->CopyIDtoLast(); });
    expert(QStringLiteral("Restore Versie"), QStringLiteral("ActionRestoreVersionExpert"),
           [this] { m_versions->RestoreVersion(); });
    expert(QStringLiteral("SaveHistory"), QStringLiteral("ActionSaveHistory"),
           [this] { m_versions->SaveHistory(); });
    expert(QStringLiteral("Locatiesjabloon invullen"), QStringLiteral("ActionFillInReplDocs"),
           &TFormTavoVersie::ActionFillInReplDocsExecute)
        ->setToolTip(QStringLiteral("Replace Tnr by PDF"));
    // The flag gives the direction: true copies the publication folders to the history, false
    // copies the history back to the publication folders. Mixing them up would overwrite the wrong
    // side.
    expert(QStringLiteral("CopyPublDirsToHistory"), QStringLiteral("ActionCopyPublDirsToHistory"),
           [this] { ActionCopyDirsExecute(true); });
    expert(QStringLiteral("HistoryDirToPubl"), QStringLiteral("ActionHistoryDirToPubl"),
           [this] { ActionCopyDirsExecute(false); });
    expert(QStringLiteral("Wis geselecteerd historiebestand"),
           QStringLiteral("ActionExpertHistoryDelete1file"),
           &TFormTavoVersie::ActionExpertHistoryDelete1fileExecute)
        ->setToolTip(QStringLiteral("Historie bestanden dienen alleen ter correctie gewist te worden"));
    // The menu is built completely but hidden. Setexpert makes it visible, so nothing has to be
    // created or destroyed when the mode changes.
    MenuExpert->menuAction()->setVisible(false);

    // Popups.
    QAction* change = new QAction(QStringLiteral("&Wijzigingsdatum"), DBGridTek);
    connect(change, &QAction::triggered, this, &TFormTavoVersie::Wijziging);
    QAction* selectAll = new QAction(QStringLiteral("Selecteer Alle getoonde tekeningen"), DBGridTek);
    connect(selectAll, &QAction::triggered, this, [this] { DBGridMarkAll(DBGridTek, true); });
    // One action holds the F2 key and is shared by the window and the popups of both grids.
    // Separate actions with the same key would make the shortcut ambiguous, and Qt would then
    // trigger neither.
    QAction* editRecord = new QAction(QStringLiteral("Edit Record"), this);
    editRecord->setObjectName(QStringLiteral("ActionDBEditTek"));
    editRecord->setShortcut(QKeySequence(Qt::Key_F2));
    connect(editRecord, &QAction::triggered, this, [this] { ActionDBEditTekExecute(); });
    addAction(editRecord);
    auto* wijzig = new QMenu(QStringLiteral("wijzig"), DBGridTek);
    QAction* wijzigTnr = wijzig->addAction(QStringLiteral("Wijzig Tnr"));
    wijzigTnr->setObjectName(QStringLiteral("ActionWijzigTnr"));
    connect(wijzigTnr, &QAction::triggered, this, [this] { m_versions->WijzigTnr(); });
    QAction* wijzigAut = wijzig->addAction(QStringLiteral("Wijzig Auteur"));
    wijzigAut->setObjectName(QStringLiteral("ActionChangeAut"));
    connect(wijzigAut, &QAction::triggered, this, [this] { m_versions->ChangeAuthor(); });
    QAction* versionFind = new QAction(QStringLiteral("Version Find"), DBGridTek);
    connect(versionFind, &QAction::triggered, this, [this] { m_versions->VersionFindArchive(); });
    QAction* filterAutFase = new QAction(QStringLiteral("Filter Auteur en Fase"), DBGridTek);
    filterAutFase->setObjectName(QStringLiteral("ActionFilterAuthorFase"));
    filterAutFase->setToolTip(QStringLiteral("Filter deze Auteur en Fase"));
    filterAutFase->setCheckable(true);
    connect(filterAutFase, &QAction::triggered, this, &TFormTavoVersie::ActionFilterAuthorFaseExecute);
    QAction* autPublPopup = wijzig->addAction(QStringLiteral("Auteur-Publ"));
    connect(autPublPopup, &QAction::triggered, this, &TFormTavoVersie::ActionViewAutPublExecute);
    auto* working = new QMenu(QStringLiteral("In bewerking"), DBGridTek);
    working->setObjectName(QStringLiteral("MenuInBewerking"));
    working->addActions({tempPdf, tempEmail});
    DBGridTek->addActions({pdfView, filterAutFase, change, working->menuAction(), wijzig->menuAction(),
                           versionFind, selectAll, editRecord});
    DBGridWijz->setContextMenuPolicy(Qt::ActionsContextMenu);
    QAction* restore = new QAction(QStringLiteral("Restore Versie"), DBGridWijz);
    restore->setObjectName(QStringLiteral("ActionHistoryRestoreVersion"));
    connect(restore, &QAction::triggered, this, [this] { m_versions->RestoreVersion(); });
    QAction* openHistory = new QAction(QStringLiteral("Open Historie"), DBGridWijz);
    connect(openHistory, &QAction::triggered, this, &TFormTavoVersie::OpenHistoryClick);
    QAction* findHistory = new QAction(QStringLiteral("Zoek historiebestand"), DBGridWijz);
    // Looks up the archived files by the project number and docid of the current change and puts
    // the result in the file list.
    connect(findHistory, &QAction::triggered, this, [this] {
        SetFileList(m_files.ArchivedFiles(m_dm->TableWijz.FieldText("prnr"), QString(),
                                          m_dm->TableWijz.FieldText("docid")));
    });
    auto* turn = MenuPdfRoteren = new QMenu(QStringLiteral("PDF Roteren"), DBGridWijz);
    turn->setObjectName(QStringLiteral("MenuPdfRoteren"));
    // The code counts quarter turns to the right: 1 is a right turn, 2 is 180 degrees and 3
    // quarters to the right equal one to the left. The preview's rotate signal hands its code to
    // the same PDFdraaiKwarten.
    const QList<QPair<const char*, int>> turns = {
        {"PDF draai Linksom", 3}, {"PDF draai Rechtsom", 1}, {"PDF draai 180 gr", 2}};
    for (const auto& t : turns) {
        // Copied to a local value because the lambda runs long after this method has returned,
        // when the list of turns no longer exists.
        const int code = t.second;
        connect(turn->addAction(QString::fromLatin1(t.first)), &QAction::triggered, this,
                [this, code] { PDFdraaiKwarten(code); });
    }
    // "Delete Wijziging" is not in the popup: only its key
    auto* deleteChange = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Del")), DBGridWijz);
    deleteChange->setObjectName(QStringLiteral("DeleteWijziging"));
    // The key works solely while DBGridWijz itself has the focus. Pressing Ctrl+Del in a text box,
    // or in an editor open inside a cell, therefore does not delete a change.
    deleteChange->setContext(Qt::WidgetShortcut);
    connect(deleteChange, &QShortcut::activated, this, &TFormTavoVersie::DeleteWijzigingClick);
    DBGridWijz->addActions({restore, openHistory, findHistory, editRecord, turn->menuAction()});
    QAction* copyToImport = new QAction(QStringLiteral("Copy to Import"), ListBoxOpen);
    copyToImport->setObjectName(QStringLiteral("CopyToImport"));
    connect(copyToImport, &QAction::triggered, this, [this] { ListViewDropAddFiles(FileList()); });
    ListBoxOpen->addAction(copyToImport);
    // the history popup's expert part: the version's QR code and deleting
    // an archived file, shown in expert mode
    m_menuHistoryExpert = new QMenu(QStringLiteral("Expert"), this);
    m_menuHistoryExpert->setObjectName(QStringLiteral("MenuHistoryExpert"));
    QAction* qr = m_menuHistoryExpert->addAction(QStringLiteral("QRCode"));
    qr->setObjectName(QStringLiteral("QRCode"));
    qr->setToolTip(QStringLiteral("QR-code van de weblink van het geselecteerde bestand"));
    connect(qr, &QAction::triggered, this, &TFormTavoVersie::QRCodeClick);
    QAction* deleteHistoryFile =
        m_menuHistoryExpert->addAction(QStringLiteral("Wis geselecteerd historiebestand"));
    deleteHistoryFile->setToolTip(
        QStringLiteral("Historie bestanden dienen alleen ter correctie gewist te worden"));
    connect(deleteHistoryFile, &QAction::triggered, this,
            &TFormTavoVersie::ActionExpertHistoryDelete1fileExecute);
    // Hidden until Setexpert shows it. The same submenu is added to the file list and the changes
    // grid, so one switch covers both popups.
    m_menuHistoryExpert->menuAction()->setVisible(false);
    ListBoxOpen->addAction(m_menuHistoryExpert->menuAction());
    DBGridWijz->addAction(m_menuHistoryExpert->menuAction());
    ListBoxOpen->addAction(turn->menuAction());
    DBGridPrnr->setContextMenuPolicy(Qt::ActionsContextMenu);
    QAction* sync = new QAction(QStringLiteral("Sync Projectnaam"), DBGridPrnr);
    connect(sync, &QAction::triggered, this, &TFormTavoVersie::ActionSyncPromschrExecute);
    DBGridPrnr->addAction(sync);
}

// The data module is given one receiver, and FormCreate sets it before opening the database so
// that the AfterOpen handlers below can prepare columns, pick lists and the project box.
void TFormTavoVersie::AssignCallbacks()
{
    m_dm->SetHandlers(this);
}

// PrnrRefill collects the projects of the register in MyProjectList; ProjectsMore then replaces
// the box's entries with the wider office list and clears its text. Because the second call wins,
// code that opens the database has to restore the box text itself, as FormCreate does.
void TFormTavoVersie::TablePrnrAfterOpenCallback(Dataset&)
{
    PrnrRefill();
    ProjectsMore();
}

// The template is a row copied from an earlier drawing. It is dropped for a new project, so that
// the first drawing there does not inherit values from another project.
void TFormTavoVersie::TablePrnrAfterInsertCallback(Dataset&)
{
    TemplateRow.clear();
}

// Keeps drawings from being left without their project: while the drawings table holds rows, the
// user gets a message and Abort ends the delete.
void TFormTavoVersie::TablePrnrBeforeDeleteCallback(Dataset&)
{
    if (m_dm->TableTek.Active() && !m_dm->TableTek.IsEmpty()) {
        ShowMessage(QString::fromLatin1(kDeleteDrawingsFirst));
        Dataset::Abort();
    }
}

// This is the last moment at which the current drawing can still be read, as after the insert the
// new blank row is current. Its values are kept as tab-separated text for
// TableTekAfterInsertCallback. When the table is empty, the earlier template is left as it was.
void TFormTavoVersie::TableTekBeforeInsertCallback(Dataset& ds)
{
    LogWindowLine(QStringLiteral("TableTekBeforeInsertCallBack:") + ds.FieldText("tnr"));
    if (!ds.IsEmpty())
        TemplateRow = DatasetRecordToTabText(ds);
}

// Fills the new row from the saved template and asks the user to adapt the number. The selection
// is cleared because commands such as Wijziging work on selected rows first and would otherwise
// pass over the new one.
void TFormTavoVersie::TableTekAfterInsertCallback(Dataset& ds)
{
    LogWindowLine(QStringLiteral("TableTekAfterInsertCallBack") + ds.FieldText("tnr"));
    DBGridTek->ClearSelectedRows();
    NewDrawingFromTemplate(ds, TemplateRow);
    DBGridTek->setFocus();
    StatusText(QStringLiteral("Nieuwe regel toegevoegd, pas TNR aan of druk <Esc> om af te breken"));
}

// The rules for changing drawings sit in TLodraVersions, and this handler just passes the event
// on, as do the ones for deleting and posting. Menu commands such as WijzigTnr use the same
// m_versions object, so both routes share one set of rules.
void TFormTavoVersie::TableTekBeforeEditCallback(Dataset& ds)
{
    m_versions->TekBeforeEdit(ds);
}

void TFormTavoVersie::TableTekBeforeDeleteCallback(Dataset& ds)
{
    m_versions->TekBeforeDelete(ds);
}

void TFormTavoVersie::TableTekBeforePostCallback(Dataset& ds)
{
    m_versions->TekBeforePost(ds);
}

void TFormTavoVersie::TableWijzAfterScrollCallback(Dataset&)
{
    DBGridTek->viewport()->update(); // the green marks follow the current change
    // The focus test keeps the file list quiet while the user walks through the drawings:
    // TableTekAfterScrollCallback moves this table to its last change each time, and without the
    // test each of those moves would refill the list.
    if (DBGridWijz->hasFocus()) {
        updateCaption();
        DBGridWijzCellClick();
    }
}

void TFormTavoVersie::TableWijzAfterOpenCallback(Dataset&)
{
    // The pick list is set on opening because the column has to be found by its field name first;
    // the index is negative when the grid has no such column. ColumnRef changes the column
    // directly, so ColumnsChanged must follow for the grid to take it over.
    const int column = DBGridColumnIndexByFieldName(DBGridWijz, QStringLiteral("S"));
    if (column >= 0) {
        DBGridWijz->ColumnRef(column).PickList = kWijzSPickList;
        DBGridWijz->ColumnsChanged();
    }
}

void TFormTavoVersie::TableWijzBeforeInsertCallback(Dataset& ds)
{
    m_versions->WijzBeforeInsert(ds);
}

void TFormTavoVersie::TableWijzAfterInsertCallback(Dataset& ds)
{
    m_versions->WijzAfterInsert(ds);
}

void TFormTavoVersie::TableWijzBeforeDeleteCallback(Dataset& ds)
{
    m_versions->WijzBeforeDelete(ds);
}

void TFormTavoVersie::TableWijzAfterDeleteCallback(Dataset& ds)
{
    m_versions->WijzAfterDelete(ds);
}

void TFormTavoVersie::UserinfoCallback(const QString& text)
{
    LogWindowLine(text);
}

// Starts the program's work, in a fixed order: settings, event receiver, database, company and
// user files, widgets, and finally the project with its filter. AArguments may hold a project, an
// author and a drawing number in that order, and later ones can be left out.
void TFormTavoVersie::FormCreate(const QStringList& AArguments)
{
    legacy::InstallLegacyHooks();
    legacy::LoadSettings(QStringLiteral("tavo"), QStringLiteral("tavoversie"), m_run);
    AssignCallbacks();

    QString error;
    // A database that cannot be opened gives a warning and the window still starts. That is why
    // the code below and most handlers test Active() before using a table.
    if (!m_dm->TryOpenDatabase(&error))
        MessageDlg(QStringLiteral("Error in opening database\r") + error, MsgDlgType::mtWarning, mbOK);
    TemplateRow.clear();

    AllUsersIniOpen();
    ThisUserIniOpen();

    // value(0) gives an empty text when there are no arguments, and then the user's last project
    // is taken. That setting is read here, after ThisUserIniOpen, so a value from the user's own
    // file counts.
    QString project = AArguments.value(0);
    if (project.isEmpty())
        project = m_run.ThisUser.Get().MyLastProject;
    // Set after the database was opened, since opening the project table clears the box through
    // ProjectsMore.
    ComboBoxListPrnr->setEditText(project);
    LogWindowLine(QStringLiteral("ThisUser.MylastProject"));
    Initialise();
    LogWindowLine(QStringLiteral("initialise"));

    // Locate needs the bare number, so "1234 Stadhuis" is cut to "1234". The scroll handler is
    // then called directly, so the box shows the number and name from the register even if that
    // project was already the current row.
    const QString prnr = FirstWord(project);
    if (m_dm->TablePrnr.Active() && !prnr.isEmpty() && m_dm->TablePrnr.Locate(QStringLiteral("prnr"), prnr))
        TablePrnrAfterScrollCallback(m_dm->TablePrnr);
    if (AArguments.size() > 1)
        CmbBoxAut->setEditText(AArguments.at(1));
    if (AArguments.size() > 2)
        EditTnr->setText(AArguments.at(2));
    // The boxes start the filter themselves when their text changes, but without arguments nothing
    // changed. This call makes the drawings match the boxes in that case too.
    setfilter();

    setWindowTitle(QStringLiteral("Tavoversie >") + ComboBoxListPrnr->currentText());
    // The first number counts the rows of the project table, or 0 when it is closed; the second
    // counts the entries offered in the project box, which can include projects the register does
    // not have yet.
    StatusText(QStringLiteral("%1/%2 projecten in Tavoversie")
                   .arg(m_dm->TablePrnr.Active() ? m_dm->TablePrnr.RecordCount() : 0)
                   .arg(ComboBoxListPrnr->AllItems().size()));
}

void TFormTavoVersie::FitColumns()
{
    // Measured from the values: only a shown grid has them laid out.
    for (TDBGrid* grid : {DBGridPrnr, DBGridTek, DBGridWijz}) {
        // Widths are fitted to the contents first, and then the last column takes the room that is
        // left. In the other order the fitting would undo the filling.
        legacy::DBGridAutoSizeColumns(grid);
        DBGridFillLastColumn(grid);
    }
}

// Reads the settings shared by the whole company. When the file is missing the user is told, and
// the settings and file roots stay as they were.
void TFormTavoVersie::AllUsersIniOpen()
{
    LogWindowLine(QStringLiteral("AllUserIniOpen"));
    const QString file = legacy::GetCompanySettingsFile(m_run.ThisCompany);
    if (file.isEmpty() || !LocalFileExists(file)) {
        ShowMessage(QStringLiteral("Bedrijfsgegevens niet gevonden:<%1>").arg(file));
        return;
    }
    m_settings.CompanyDataFile = file;
    TMemIniFile ini(file);
    TLodraSettings& s = m_settings;
    // The present value goes in as the default, so a key that is absent from the file leaves the
    // setting untouched. This is what keeps the temporary HTML path from the constructor.
    const auto read = [&ini](const char* section, const char* key, QString& value) {
        value = ini.ReadString(QString::fromLatin1(section), QString::fromLatin1(key), value);
    };
    read("Adres", "AdresApp", s.AdresApp);
    read("Company", "MyCompany", s.MyCompany);
    read("Company", "Aut", s.Aut);
    read("Company", "MyRole", s.MyRole);
    read("Location", "Icons", s.Icons);
    read("Location", "Publroot", s.Publroot);
    read("Location", "HistoryRoot", s.HistoryRoot);
    read("Location", "PublPre", s.PublPre);
    read("Location", "PublPost", s.PublPost);
    read("Location", "MailPre", s.MailPre);
    read("Location", "MailPost", s.MailPost);
    read("Location", "Newsgroupext", s.Newsgroupext);
    read("Location", "TempHtmlLocation", s.TempHtmlLocation);
    read("Location", "TemplateLocation", s.TemplateLocation);
    readPdfTools(ini);
    // m_files keeps its own copy of the roots, and TLodraVersions was built with m_files. A later
    // change to m_settings does not reach them, so code that alters one of these paths has to copy
    // it again.
    m_files.Roots.PublPre = s.PublPre;
    m_files.Roots.PublPost = s.PublPost;
    m_files.Roots.HistoryRoot = s.HistoryRoot;
    m_files.Roots.Publroot = s.Publroot;
    StatusText(QStringLiteral("geinitialiseerd door:") + file);
}

// Adds the user's own settings on top of those from LoadSettings. The first file that exists wins:
// the roaming one, then the one on the server, then a name derived from RoamingIni. If none
// exists, the settings stay as loaded.
void TFormTavoVersie::ThisUserIniOpen()
{
    TUserSettings& settings = m_run.ThisUser;
    const TTavoUser& user = settings.Get();
    QString file;
    // The derived name in the last branch replaces each "\tavo" in the path, folder and file name
    // alike: "a\tavo\tavo.ini" becomes "a\tavoversie\tavoversie.ini". It works on a copy, because
    // the user's settings are const here.
    if (!user.RoamingIniTavo.isEmpty() && LocalFileExists(user.RoamingIniTavo))
        file = user.RoamingIniTavo;
    else if (!user.ServerIniTavo.isEmpty() && LocalFileExists(user.ServerIniTavo))
        file = user.ServerIniTavo;
    else
        file = QString(user.RoamingIni).replace(QStringLiteral("\\tavo"), QStringLiteral("\\tavoversie"));
    if (!file.isEmpty() && LocalFileExists(file))
        legacy::ReadWithOlderRules<legacy::TTavoUser>(settings, [&](auto& r) { r.IniRead(file); });
}

void TFormTavoVersie::Initialise()
{
    m_widths = TLodraPanelWidths{};
    // clear and addItems change the current text of the box, which would run setfilter in between.
    // The signals are held back until the list is complete.
    CmbBoxFase->blockSignals(true);
    CmbBoxFase->clear();
    CmbBoxFase->addItems(kFasePickList);
    CmbBoxFase->blockSignals(false);
    // An optional file beside the program with labels for the fields. TableWijz is read from two
    // sections, the drawings' one first and tekwijz after it, so what is specific to changes is
    // applied last.
    const QString language = QCoreApplication::applicationDirPath() + QStringLiteral("/language.ini");
    if (QFileInfo::exists(language)) {
        readdisplaylabels(language, &m_dm->TablePrnr, DBGridPrnr, QStringLiteral("Projecten"));
        readdisplaylabels(language, &m_dm->TableTek, DBGridTek, QStringLiteral("Tekeningen"));
        readdisplaylabels(language, &m_dm->TableWijz, DBGridWijz, QStringLiteral("Tekeningen"));
        readdisplaylabels(language, &m_dm->TableWijz, DBGridWijz, QStringLiteral("tekwijz"));
    }
    // Comes after the labels were read, because the record panel shows each field's DisplayLabel.
    // CheckPdfTools likewise relies on what readPdfTools took from the company file, which
    // FormCreate loads before calling this method.
    Showrecord();
    CheckPdfTools();
    legacy::StartTimeReset();
}

// Enables or disables the rotate commands together: the actions in m_pdfTurnActions, the rotate
// menu and the buttons of the preview. When a tool is missing, its text replaces the hint, so the
// user can see why the command is grey.
void TFormTavoVersie::CheckPdfTools()
{
    const QString missing = PdfToolsMissingText(m_rotate);
    const bool present = missing.isEmpty();
    // A copy on purpose: the menu's action is added for this run, and appending it to the member
    // would make that list grow with each call.
    QList<QAction*> turns = m_pdfTurnActions;
    if (MenuPdfRoteren)
        turns << MenuPdfRoteren->menuAction();
    for (QAction* a : turns) {
        // The original hint is saved once, on the first pass. Saving it on each call would store
        // the text about the missing tool after a failed check, and the real hint could not come
        // back once the tools are found.
        if (!a->property("hint").isValid())
            a->setProperty("hint", a->toolTip());
        a->setEnabled(present);
        a->setToolTip(present ? a->property("hint").toString() : missing);
    }
    m_preview->SetRotateEnabled(present, missing);
    if (!present)
        TimedMessage(missing + QStringLiteral("\n\r not installed, Rotating Disabled"));
}

void TFormTavoVersie::StatusText(const QString& AText)
{
    if (StatusBar1)
        StatusBar1->showMessage(AText);
}

// Outside expert mode the line is dropped, both for the log and for the log window, so nothing
// from before the switch can be looked up afterwards. The window's part is skipped while m_formLog
// has not been made.
void TFormTavoVersie::LogWindowLine(const QString& AText)
{
    if (!m_expert)
        return;
    legacy::LogLine(AText);
    if (m_formLog)
        m_formLog->MemoLog->appendPlainText(AText);
}

// Experts get a message that they have to close; other users get one that goes away by itself, so
// a notice at startup does not hold them up.
void TFormTavoVersie::TimedMessage(const QString& AText)
{
    if (m_expert)
        ShowMessage(AText);
    else
        CurrentUserInteraction().TimedMessage(AText, 5500);
}

// The one place that switches expert mode, so that the menu, the top panel, the history popup, the
// log window and the docid column change together. A new expert-only widget belongs here as well.
void TFormTavoVersie::Setexpert(bool on)
{
    m_expert = on;
    // The library's own expert messages (folders not found, ...) follow the
    // window's switch.
    m_run.Switches.ExpertMode = on;
    ActionExpert->setChecked(on);
    if (m_formLog)
        m_formLog->setVisible(on);
    MenuExpert->menuAction()->setVisible(on);
    PanelTop->setVisible(on);
    m_menuHistoryExpert->menuAction()->setVisible(on);
    // The index is negative while the grid has no docid column, for instance before its table is
    // opened. TableTekAfterOpenCallback applies the same rule from m_expert when the columns
    // appear later.
    const int docid = DBGridColumnIndexByFieldName(DBGridTek, QStringLiteral("docid"));
    if (docid >= 0) {
        DBGridTek->ColumnRef(docid).Visible = on;
        DBGridTek->ColumnsChanged();
    }
    Showrecord();
    StatusText(on ? QStringLiteral("Expertmodus ingeschakeld") : QStringLiteral("Epertmodus uitgeschakeld"));
}

void TFormTavoVersie::showFailure(const QString& AMessage)
{
    MessageDlg(AMessage, MsgDlgType::mtError, mbOK);
}

// Rebuilds the project box from the register. The whole table is walked with its filter off and
// the display held still; afterwards the row, the typed number and the filter are put back.
// Leaving early without EnableControls would keep the display frozen.
void TFormTavoVersie::PrnrRefill()
{
    Dataset& prnr = m_dm->TablePrnr;
    // Kept because the walk below and the new list can both alter the box:
    // TablePrnrAfterScrollCallback writes the current project into it. Just the number is kept, so
    // "1234 Stadhuis" comes back as "1234".
    const QString remembered = FirstWord(ComboBoxListPrnr->currentText());
    const bool filtered = prnr.Filtered();
    prnr.SetFiltered(false);
    prnr.DisableControls();
    const QByteArray here = prnr.GetBookmark();
    MyProjectList.clear();
    // Trimming takes away the separating space of a project without a name, so the entry reads
    // "1234" and not "1234 ".
    for (prnr.First(); !prnr.Eof(); prnr.Next())
        MyProjectList << (prnr.FieldText("prnr") + QLatin1Char(' ') + prnr.FieldText("promschr")).trimmed();
    if (!here.isEmpty())
        prnr.GotoBookmark(here);
    ComboBoxListPrnr->SetAllItems(MyProjectList);
    ComboBoxListPrnr->setEditText(remembered);
    prnr.SetFiltered(filtered);
    prnr.EnableControls();
    // With nothing typed before, the first project is shown. The edit text is set as well as the
    // index, so the visible text is certain to match the entry.
    if (ComboBoxListPrnr->count() > 0 && remembered.isEmpty()) {
        ComboBoxListPrnr->setCurrentIndex(0);
        ComboBoxListPrnr->setEditText(ComboBoxListPrnr->itemText(0));
    }
}

// Offers the projects of the whole office. A failure is written to the log without a message, and
// the box then holds whatever was fetched before it. The text is cleared so that the user makes a
// fresh choice.
void TFormTavoVersie::ProjectsMore()
{
    QStringList projects;
    QString error;
    if (!m_dm->ProjectsMore(projects, &error))
        LogWindowLine(error);
    ComboBoxListPrnr->SetAllItems(projects);
    ComboBoxListPrnr->setCurrentIndex(-1);
    ComboBoxListPrnr->setEditText(QString());
    StatusText(QStringLiteral("Kies uit alle Tavoprojecten (%1)").arg(projects.size()));
}

// Handles a finished choice in the project box. A number the register knows just becomes the
// current row; an unknown one is added with the rest of the text as its name and then offered in
// the record editor. Text without a first word is ignored.
void TFormTavoVersie::ComboBoxListPrnrComplete()
{
    Dataset& prnr = m_dm->TablePrnr;
    if (!prnr.Active())
        return;
    QString item = ComboBoxListPrnr->currentText();
    const QString number = FirstWord(item);
    if (number.isEmpty())
        return;
    if (!prnr.Locate(QStringLiteral("prnr"), number)) {
        // A project of the office that the register does not have yet.
        QString rest = item;
        // Takes the number off the front, so "1234 Stadhuis" leaves "Stadhuis" as the name. For a
        // bare number the name stays empty and can be filled in the editor that opens below.
        CutWord(rest);
        if (!prnr.Append()) {
            showFailure(prnr.LastError());
            return;
        }
        prnr.FieldByName(QStringLiteral("prnr"))->SetAsString(number);
        prnr.FieldByName(QStringLiteral("promschr"))->SetAsString(rest.trimmed());
        if (!prnr.Post()) {
            showFailure(prnr.LastError());
            return;
        }
        prnr.Locate(QStringLiteral("prnr"), number);
        DBGridPrnr->setFocus();
        // the new project offered in the record editor, its name editable
        ShowRecordEditor(DBGridPrnr, QStringLiteral("AB"), QStringLiteral("Edit Record"));
        // Done after the editor has closed, so that the list carries the name as the user left it.
        PrnrRefill();
    }
    // With a single project in the table there is nothing more to choose there, so the author list
    // is opened as the next step.
    if (prnr.RecordCount() == 1) {
        CmbBoxAut->setFocus();
        CmbBoxAut->showPopup();
    }
}

void TFormTavoVersie::ActionProjectAddExecute()
{
    ProjectsMore();
    ComboBoxListPrnr->setFocus();
    ComboBoxListPrnr->Change();
}

void TFormTavoVersie::TablePrnrAfterScrollCallback(Dataset& ds)
{
    // The selected rows belong to the project just left; kept, they could take part in a bulk
    // command such as Wijziging on the next project.
    DBGridTek->ClearSelectedRows();
    if (ds.CurrentIndex() >= 0) {
        // The box follows the table here and not the other way round. With its signals blocked,
        // writing the text is not taken for a choice by the user, which could start another search
        // in the same table.
        ComboBoxListPrnr->blockSignals(true);
        ComboBoxListPrnr->setEditText(ds.FieldText("prnr") + QLatin1Char(' ') + ds.FieldText("promschr"));
        ComboBoxListPrnr->blockSignals(false);
    }
}

// Prepares the drawings grid after its table has opened: the author box, the pick lists, the
// visibility of docid and the widths. The columns are looked up by field name, and a field the
// grid does not show is passed over.
void TFormTavoVersie::TableTekAfterOpenCallback(Dataset& ds)
{
    refillAuthors();
    const QList<QPair<QString, QStringList>> pickLists = {{QStringLiteral("fase"), kFasePickList},
                                                          {QStringLiteral("schaal"), kSchaalPickList},
                                                          {QStringLiteral("formaat"), kFormaatPickList},
                                                          {QStringLiteral("p"), kPPickList},
                                                          {QStringLiteral("s"), kSPickList}};
    for (const auto& pick : pickLists) {
        const int column = DBGridColumnIndexByFieldName(DBGridTek, pick.first);
        if (column >= 0) {
            DBGridTek->ColumnRef(column).PickList = pick.second;
            LogWindowLine(DBGridTek->objectName() + QStringLiteral("SetPicklist:") +
                          QString::number(pick.second.size()) + QStringLiteral("items in") + pick.first);
        }
    }
    const int docid = DBGridColumnIndexByFieldName(DBGridTek, QStringLiteral("docid"));
    if (docid >= 0)
        DBGridTek->ColumnRef(docid).Visible = m_expert;
    DBGridTek->ColumnsChanged();
    // Widths are measured from the values, so an empty project keeps the widths it has.
    if (ds.IsEmpty())
        return;
    legacy::DBGridAutoSizeColumns(DBGridTek);
    DBGridFillLastColumn(DBGridTek);
}

// Refills the author filter from the authors that occur in the drawings table. The blank first
// entry stands for no author, and the text already typed is put back even when that author is
// absent from the new list.
void TFormTavoVersie::refillAuthors()
{
    QStringList authors;
    DatasetDistinctValues(m_dm->TableTek, QStringLiteral("aut"), false, authors);
    const QString typed = CmbBoxAut->currentText();
    // Clearing the list would empty the box and run setfilter on it, which would show all authors
    // for a moment and then filter again. Blocking the signals avoids both rounds.
    CmbBoxAut->blockSignals(true);
    CmbBoxAut->clear();
    CmbBoxAut->addItem(QString());
    CmbBoxAut->addItems(authors);
    CmbBoxAut->setEditText(typed);
    CmbBoxAut->blockSignals(false);
}

// Brings the rest of the window in line with the drawing that became current: its latest change,
// the record panel, the preview and the caption. It is also called directly after the record
// editor closes, so it must be able to run twice on the same row.
void TFormTavoVersie::TableTekAfterScrollCallback(Dataset& ds)
{
    Dataset& wijz = m_dm->TableWijz;
    if (!wijz.Active())
        return;
    // The last row counts as the latest change. Moving there fires TableWijzAfterScrollCallback,
    // which repaints the green marks.
    wijz.Last();
    // The drawing's status letter goes to its latest change.
    if (!wijz.IsEmpty() && ds.State() == DatasetState::Browse && ds.CurrentIndex() >= 0 &&
        wijz.FieldText("tnr") == ds.FieldText("tnr") && wijz.FieldText("S") != ds.FieldText("s") &&
        wijz.State() == DatasetState::Browse) {
        // Reached when both tables are at rest, the change belongs to this drawing and the letters
        // differ, so an edit in progress is not disturbed and equal letters cost no write. If the
        // post is refused, Cancel takes the change out of edit mode; otherwise the next scroll
        // would find it still open.
        if (wijz.Edit()) {
            wijz.FieldByName(QStringLiteral("S"))->SetValue(ds.FieldByName(QStringLiteral("s"))->Value());
            if (!wijz.Post()) {
                showFailure(wijz.LastError());
                wijz.Cancel();
            }
        }
    }
    // A row being inserted has no saved record to show or preview, so the user gets a hint and the
    // panel keeps its contents. The refresh is for existing rows.
    if (ds.State() == DatasetState::Insert) {
        StatusText(QStringLiteral("Nieuwe regel toegevoegd, pas TNR aan of druk <Esc> om af te breken"));
        DBGridTek->SetSelectedIndex(3);
    } else if (ds.CurrentIndex() >= 0) {
        Showrecord();
        if (m_actionPreviewLabel && m_actionPreviewLabel->isChecked())
            PreviewDrawingLabel();
    }
    if (DBGridTek->hasFocus())
        updateCaption();
}

// Puts the published PDF of the current drawing in EditPDFFilename. It does nothing while the row
// is being edited or inserted, since the number that leads to the files may not be final then.
void TFormTavoVersie::PreviewDrawingLabel()
{
    Dataset& tek = m_dm->TableTek;
    if (!tek.Active() || tek.CurrentIndex() < 0 || tek.State() != DatasetState::Browse)
        return;
    const QStringList files = m_versions->searchTekInPubl();
    // Searched from the end, so the last PDF wins: from a.pdf, b.pdf and c.dwg it takes b.pdf. The
    // index is signed, so an empty list starts at -1 and skips the loop.
    for (qsizetype i = files.size() - 1; i >= 0; --i)
        if (files.at(i).endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
            EditPDFFilename->setText(files.at(i));
            return;
        }
    StatusText(QStringLiteral("Geen gepubliceerde PDF van ") + tek.FieldText(QStringLiteral("tnr")));
}

void TFormTavoVersie::TableLocAfterScrollCallback(Dataset& ds)
{
    PanelLoc->setText(ds.CurrentIndex() >= 0 ? ds.FieldText("locatie") : QStringLiteral("Locatie"));
}

void TFormTavoVersie::updateCaption()
{
    setWindowTitle(SelectionCaption(*m_dm));
}

// Builds the filter from the author, phase and number boxes together; changing one of them makes
// the text anew. It also replaces a range filter set by CheckBoxFilter1Click, because both use the
// one filter of TableTek.
void TFormTavoVersie::setfilter()
{
    Dataset& tek = m_dm->TableTek;
    tek.SetFiltered(false);
    const QString filter =
        DrawingFilterText(CmbBoxAut->currentText(), CmbBoxFase->currentText(), EditTnr->text(),
                          [this](const QString& line) { LogWindowLine(line); });
    // Empty boxes mean the whole list. The stored text is cleared too, so that a later
    // SetFiltered(true) cannot bring back an old condition.
    if (filter.isEmpty()) {
        tek.SetFilter(QString());
        return;
    }
    tek.SetFilterOptions(foCaseInsensitive | foNoPartialCompare);
    // This runs while the user is still typing, so text that does not make a usable filter is
    // logged without a message and the list is shown unfiltered until the next keystroke.
    if (!tek.SetFilter(filter) || !tek.SetFiltered(true)) {
        LogWindowLine(tek.FilterError());
        tek.SetFilter(QString());
    }
}

// Fills the panel with one row per field of the current drawing. With the table closed it stays
// empty; with an open table but no current row the labels remain and the values are blank.
void TFormTavoVersie::Showrecord()
{
    Dataset& tek = m_dm->TableTek;
    StringGridDB->setRowCount(0);
    if (!tek.Active())
        return;
    // Row i shows field i, and StringGridDBDblClick relies on that when it passes its row to the
    // record editor. The option letters go by the same index: field 2 has "C" and gets the colour
    // of an editable field, field 3 has "d" and looks like a button, as do fields beyond the last
    // letter.
    StringGridDB->setRowCount(tek.FieldCount());
    for (int i = 0; i < tek.FieldCount(); ++i) {
        const Field* f = tek.Fields(i);
        // An upper-case option letter marks a field the record editor may change.
        const bool editable = i < kDrawingOptions.size() && kDrawingOptions.at(i).isUpper();
        auto* title = new QTableWidgetItem(f->DisplayLabel());
        auto* value = new QTableWidgetItem(tek.CurrentIndex() >= 0 ? f->AsString() : QString());
        for (QTableWidgetItem* item : {title, value})
            item->setBackground(editable ? palette().base() : palette().button());
        StringGridDB->setItem(i, 0, title);
        StringGridDB->setItem(i, 1, value);
        // The docid row is hidden rather than left out, so the rows after it keep the same numbers
        // as their fields.
        StringGridDB->setRowHidden(i, f->FieldName() == QLatin1String("docid") && !m_expert);
    }
    StringGridDB->resizeColumnToContents(0);
    if (m_expert)
        setWindowTitle(QStringLiteral("Globalcounter:") + QString::number(m_globalCounter));
}

// The jump to the clicked field is queued before the editor is opened, as it has to happen while
// the editor is on screen. The timer fires from the event loop, and by testing isVisible it does
// nothing when the editor did not open.
void TFormTavoVersie::StringGridDBDblClick(int ARow)
{
    if (!m_dm->TableTek.Active() || m_dm->TableTek.IsEmpty())
        return;
    // the record editor opens on the field that was double-clicked
    QTimer::singleShot(0, m_formDBEdit, [this, ARow] {
        if (m_formDBEdit->isVisible() && ARow < m_formDBEdit->StringGridDB->rowCount())
            m_formDBEdit->StringGridDB->setCurrentCell(ARow, 1);
    });
    DBGridTek->setFocus();
    ActionDBEditTekExecute(DBGridTek);
    // Refreshes the record panel with the edited values and, through the same method, passes a
    // changed status letter on to the latest change.
    TableTekAfterScrollCallback(m_dm->TableTek);
}

// Runs Tekupdatewijz for the drawings in the list, one after another. It stops at the first
// failure, which leaves the drawing concerned as the current row so that the user can see where it
// went wrong; drawings before it have already been handled.
void TFormTavoVersie::ActionActualizeExecute()
{
    Dataset& tek = m_dm->TableTek;
    if (!tek.Active())
        return;
    QString error;
    for (tek.First(); !tek.Eof(); tek.Next()) {
        if (!Tekupdatewijz(*m_dm, &error)) {
            showFailure(error);
            return;
        }
    }
}

void TFormTavoVersie::Wijziging()
{
    Dataset& tek = m_dm->TableTek;
    if (!tek.Active() || tek.IsEmpty())
        return;
    QList<QByteArray> drawings = DBGridTek->SelectedRows();
    // Without a selection the command applies to the current drawing.
    if (drawings.isEmpty())
        drawings << tek.GetBookmark();
    QStringList letters;
    const QByteArray here = tek.GetBookmark();
    // Visits the drawings just to collect their present letters, and skips bookmarks that no
    // longer lead to a row. The cursor is then put back, so cancelling the dialog leaves the user
    // where he was.
    for (const QByteArray& b : drawings)
        if (tek.BookmarkValid(b) && tek.GotoBookmark(b))
            letters << tek.FieldText("tekwak");
    tek.GotoBookmark(here);
    // One letter is worked out from those of all the chosen drawings, so the whole batch receives
    // the same change letter.
    const QString letter = BulkWijzLetter(letters);
    if (!m_formWijz)
        m_formWijz = new TFormWijz(this);
    m_formWijz->setWindowTitle(QStringLiteral("Wijziging ") + letter);
    // Date and initials are filled in again for each use, because the dialog is created once and
    // would otherwise show what was typed last time. The format has no leading zeros: the fifth of
    // March starts with 5-3.
    m_formWijz->EditDatum->setText(QDate::currentDate().toString(QStringLiteral("d-M-yyyy")));
    m_formWijz->EditInit->setText(m_run.ThisUser.Get().MyInitials);
    if (m_formWijz->exec() != QDialog::Accepted)
        return;
    QString error;
    if (!AddChangeToDrawings(*m_dm, drawings, letter, m_formWijz->Date(),
                             m_formWijz->EditInit->text().trimmed(), &error))
        showFailure(error);
}

// Replaces the names in the register with those from projstat, for the selected projects or else
// the current one. A project that projstat does not have is skipped without a message, and a
// failure on one project does not stop the others.
void TFormTavoVersie::ActionSyncPromschrExecute()
{
    Dataset& prnr = m_dm->TablePrnr;
    Dataset& query = m_dm->QueryTemp;
    if (!prnr.Active())
        return;
    QList<QByteArray> rows = DBGridPrnr->SelectedRows();
    if (rows.isEmpty())
        rows << prnr.GetBookmark();
    if (!query.Open(QStringLiteral("Select prnr, promschr from projstat as projlijst"))) {
        showFailure(query.LastError());
        return;
    }
    int n = 0;
    for (const QByteArray& b : rows) {
        // Counted before the tests, so the status shows the position in the selection and not the
        // number of names changed: if the second of five is skipped, the third still reads 3/5.
        ++n;
        if (!prnr.GotoBookmark(b))
            continue;
        const QString number = prnr.FieldText("prnr");
        // Put together before the edit, so the messages show the project under the name it had
        // until now.
        const QString old = number + QLatin1Char(' ') + prnr.FieldText("promschr");
        if (!query.Locate(QStringLiteral("prnr"), number))
            continue;
        if (!prnr.Edit()) {
            ShowMessage(QStringLiteral("Projectmatch (%1) niet gevonden!").arg(old));
            continue;
        }
        prnr.FieldByName(QStringLiteral("promschr"))->SetAsString(query.FieldText("promschr"));
        if (!prnr.Post()) {
            // Takes the row out of edit mode before the loop moves on to the next project; the old
            // name stays.
            prnr.Cancel();
            ShowMessage(QStringLiteral("Projectmatch (%1) niet gevonden!").arg(old));
            continue;
        }
        StatusText(old + QStringLiteral(" verwerkt (%1/%2)").arg(n).arg(rows.size()));
    }
    query.Close();
}

void TFormTavoVersie::ActionAdrLIstExecute()
{
    // The settings name the Windows program; here it is "tavocontact" in that
    // folder or beside this program. Without one, the configured name tells
    // the cause (no folder, no program).
    const QString found = SuiteProgramFile(m_settings.AdresApp, QStringLiteral("tavocontact"));
    // The number of the current project goes along as the argument for the address program; it is
    // empty while the project table is closed.
    const QString prnr = m_dm->TablePrnr.Active() ? m_dm->TablePrnr.FieldText("prnr") : QString();
    if (const int code = ShellStartProgram(found.isEmpty() ? m_settings.AdresApp : found, {prnr});
        code != ShellExecuteOk)
        ShowMessage(legacy::ShellExecuteErrorText(code) + QStringLiteral(": ") + m_settings.AdresApp);
}

void TFormTavoVersie::Iniinfo()
{
    const QString text = settingsListing().join(QStringLiteral("\r\n"));
    if (m_formLog && m_formLog->isVisible())
        m_formLog->MemoLog->appendPlainText(text);
    ShowMessage(text);
}

// Folds or opens the left panel at the expense of the drawings in the middle; the right panel is
// not affected. The new width and caption both come from LeftPanelSwitch, so they stay in step.
void TFormTavoVersie::ActionPanelDBLeftShrinkExecute()
{
    QList<int> sizes = m_splitter->sizes();
    const TPanelSwitch next = LeftPanelSwitch(m_widths, sizes.at(0), ButtonLeft->text(), false);
    // Uses the old left width, so it must come before sizes[0] is replaced. With sizes 250, 700
    // and 330 and a new width of 30, the middle becomes 920 and the total remains 1280.
    sizes[1] += sizes[0] - next.width;
    sizes[0] = next.width;
    m_splitter->setSizes(sizes);
    ButtonLeft->setText(next.caption);
}

void TFormTavoVersie::ActionPanelDBrightShrinkExecute()
{
    QList<int> sizes = m_splitter->sizes();
    // isChecked already gives the new state, because Qt flips a checkable button before it sends
    // clicked.
    const TPanelSwitch next =
        RightPanelSwitch(m_widths, sizes.at(2), ButtonRight->isChecked(), m_rightRemembered);
    sizes[1] += sizes[2] - next.width;
    sizes[2] = next.width;
    m_splitter->setSizes(sizes);
    ButtonRight->setText(next.caption);
}

void TFormTavoVersie::DBGrid1DblClick()
{
    Dataset& loc = m_dm->TableLoc;
    if (!loc.Active() || loc.CurrentIndex() < 0)
        return;
    // QUrl turns the scheme into lower case, so an address typed with capitals passes the test
    // below as well. A text without a scheme does not, and is shown in the status bar.
    const QUrl url(loc.FieldText("locatie").trimmed());
    // Only web addresses: a location text never starts a program.
    if (url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")))
        ShellOpen(url.toString());
    else
        StatusText(QStringLiteral("Geen webadres: ") + loc.FieldText("locatie"));
}

// Names the file for the window position, pane widths and column widths. It looks each time
// whether the first file exists, so the answer can change once that file has been created. Saving
// and restoring both go through here and so look in the same place.
QString TFormTavoVersie::LayoutFileName() const
{
    const QString file = GetHomeFolder() + QStringLiteral("\\Velkaro\\tavo\\tavoversie.ini");
    return LocalFileExists(file) ? file : legacy::GetAppUserIniName();
}

void TFormTavoVersie::IniClose()
{
    const QString file = LayoutFileName();
    QDir().mkpath(QFileInfo(LocalPath(file)).absolutePath()); // the first close of a new user
    TMemIniFile ini(file);
    const QList<int> sizes = m_splitter->sizes();
    // value() gives 0 when a pane is missing, and ApplyStoredLayout treats 0 as a width that is
    // not usable.
    ini.WriteInteger(QStringLiteral("Layout"), QStringLiteral("LeftPanelWidth"), sizes.value(0));
    ini.WriteInteger(QStringLiteral("Layout"), QStringLiteral("RightPanelWidth"), sizes.value(2));
    // The widths are stored by position: Columnwidth0 is the first column. If columns are added or
    // reordered, a stored width ends up on whichever column now has that number.
    for (int i = 0; i < DBGridPrnr->ColumnCount(); ++i)
        ini.WriteInteger(QStringLiteral("Projects"), QStringLiteral("Columnwidth%1").arg(i),
                         DBGridPrnr->ColumnWidth(i));
    if (!ini.UpdateFile())
        LogWindowLine(QStringLiteral("Layout niet bewaard: ") + LayoutFileName());
}

// Puts back the pane and column widths that IniClose saved. The two parts are independent: pane
// widths that do not fit are ignored, while the column widths are still applied.
void TFormTavoVersie::ApplyStoredLayout()
{
    const QString file = LayoutFileName();
    if (!LocalFileExists(file))
        return;
    TMemIniFile ini(file);
    QList<int> sizes = m_splitter->sizes();
    if (sizes.size() == 3) {
        const int total = sizes.at(0) + sizes.at(1) + sizes.at(2);
        const int left = ini.ReadInteger(QStringLiteral("Layout"), QStringLiteral("LeftPanelWidth"), 0);
        const int right = ini.ReadInteger(QStringLiteral("Layout"), QStringLiteral("RightPanelWidth"), 0);
        // Only widths that leave the drawings room; a folded panel opens.
        constexpr int kMiddleMinimum = 200;
        // Judged against the present total, as the window may be smaller than when the widths were
        // saved. With a total of 1280, widths of 250 and 330 leave 700 for the drawings and can
        // pass; 600 and 500 leave 180, under the minimum of 200, so the default layout stays. A
        // missing key reads as 0 and fails as well.
        const bool usable = left > 2 * m_widths.LeftMinimum && right > 2 * m_widths.RightShrunk &&
                            total - left - right >= kMiddleMinimum;
        if (usable) {
            sizes = {left, total - left - right, right};
            m_splitter->setSizes(sizes);
        }
    }
    for (int i = 0; i < DBGridPrnr->ColumnCount(); ++i) {
        const int width =
            ini.ReadInteger(QStringLiteral("Projects"), QStringLiteral("Columnwidth%1").arg(i), 0);
        // 0 means that nothing was stored for this column, and its width is then left alone.
        if (width > 0)
            DBGridPrnr->SetColumnWidth(i, width);
    }
}

void TFormTavoVersie::closeEvent(QCloseEvent* event)
{
    // A window can receive more than one close event, so the flag makes sure that the layout is
    // saved and the database released a single time. The layout goes first, because IniClose reads
    // the column widths from a grid that is bound to the project table. Closing is not refused:
    // the event is accepted in either case.
    if (!m_closed) {
        m_closed = true;
        IniClose();
        m_dm->DatabaseBeforeClose();
    }
    event->accept();
}

} // namespace tavo
