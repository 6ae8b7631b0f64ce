/*
 * Shows one of four tables of the hours registration in a grid, narrows it with several filters
 * that work together, and adds up its numeric columns. ShowTable opens a table in the module's
 * shared query and resets what belonged to the previous one. After that, the project choice, the
 * search text, the from/to cells under the grid and the field panel each supply a condition, and
 * applyFilters joins these into the dataset's one filter. A successful filter leads to Optellen
 * and UrenSom, which refresh the sum row and the status panels. Optellen also writes the status
 * line, so methods with a message of their own set it afterwards.
 */
#include "hoursregistration/formdataselect_ui.h"

#include "hoursregistration/datamoduleuren.h"
#include "hoursregistration/framedbfiltersg_ui.h"
#include "hoursregistration/gridfilter.h"
#include "hoursregistration/hourslib.h"
#include "hoursregistration/hourslib_ui.h"
#include "hoursregistration/vekstringgriddbfilter_ui.h"

#include "database/fieldsearch_ui.h"

#include "foundation/datasetroutines.h"
#include "foundation/dbgrid_ui.h"
#include "foundation/formatsettings.h"
#include "foundation/lists.h"
#include "foundation/lists_ui.h"
#include "foundation/strings.h"
#include "legacylib/forms_ui.h"
#include "legacylib/vekcombobox_ui.h"
#include "platform/hooks.h"
#include "platform/userinteraction.h"
#include "settings/globals.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavo {

namespace {

// Describes one table of the overview. The row's position in kTables is the table number that the
// buttons, the developer's list and ShowTable pass around.
struct TableInfo
{
    const char* table; // its section of the display labels
    const char* caption;
    const char* listCaption; // in the developer's table list
    const char* sql;
    // Letter n stands for field n, and a capital means the field is shown. "ABCDEFGHIJKlmnopqr"
    // shows the first 11 fields and hides the other 7.
    const char* letters; // shown columns
    const char* title;   // first part of the window's caption
};

// The order has to match the table constants (Hours, Projects, Budgets, Employees), because
// kTables is indexed with them. The table list is filled in this order too and passes its index
// straight to ShowTable. A fifth row would also need the range check in ShowTable widened.
const TableInfo kTables[] = {
    {"urenopgv", "Uren", "Ingevoerde uren", "select * from urenopgv order by startdt", "ABCDEFGHIJKlmnopqr",
     "Geregistreerde specificatie:"},
    {"planproj", "Projecten", "Projectoverzicht", "select * from planproj", "ABCDEFGHIJKlmnopqrstuvwxy",
     "Projectstatus"},
    {"planbudg", "Budgetten", "Project budgetten", "select * from planbudg", "ABCDEFGHI", "Budgetten:"},
    {"planpers", "Medewerkers", "Medewerkers", "select * from planpers", "ABCDEFGH", "Medewerkers:"},
};

// The columns of the projects table a director may change.
const QString kProjectEditLetters = QStringLiteral("aBCDEFGHijKlmnopqrstuvwxy");

// Row of the filter grid that holds the sums. It is the second row, the one the constructor labels
// "Som"; the from and to rows come below it.
constexpr int kSumRow = 1;
constexpr int kRowTitleWidth = 40;

// The display format of a field of the overview's tables: "" for none.
QString displayFormat(const QString& fieldName)
{
    // Compares in lower case, so the spelling of the field name in the database doesn't matter.
    // The tests run from top to bottom and the first match decides.
    const QString name = fieldName.toLower();
    // In these formats nn stands for minutes, since mm is already the month.
    if (name == QLatin1String("startdt"))
        return QStringLiteral("yyyy-mm-dd hh:nn");
    if (name == QLatin1String("einddt"))
        return QStringLiteral("hh:nn");
    static const QStringList money = {
        QStringLiteral("intern"), QStringLiteral("extern"), QStringLiteral("propdr"),
        QStringLiteral("prbudg"), QStringLiteral("budg"),   QStringLiteral("prdecl"),
        QStringLiteral("prkost"), QStringLiteral("onkost"), QStringLiteral("btw"),
        QStringLiteral("kost"),   QStringLiteral("km")};
    if (money.contains(name))
        return QStringLiteral("#,##0.#0");
    if (name == QLatin1String("uren") || name == QLatin1String("kosturen"))
        return QStringLiteral("0.#0");
    // The commas on both sides make this a match on whole names: "rest" becomes ",rest," and is
    // found, while "res" becomes ",res," and is not.
    if (QStringLiteral(",budg,rest,kost,bedrag,").contains(u',' + name + u','))
        return QStringLiteral("#,##0.00");
    // CellText takes the empty text to mean that the field has no format here, and then returns no
    // text of its own.
    return {};
}

} // namespace

// Builds the widgets and their connections but opens none of the four tables; the grid stays empty
// until ShowTable is called. Handlers reach the widgets through members at the moment a signal
// arrives, which is why some are connected before the widgets they use have been created.
TFormDataselect::TFormDataselect(TDataModuleUrenDAC& module, const TRunSwitches& switches, bool directorsMode,
                                 QWidget* parent)
    : QDialog(parent), m_dm(module), m_switches(switches), m_directors(directorsMode)
{
    setObjectName(QStringLiteral("FormDataselect"));
    // The file with the office's column titles stands beside the program. ShowTable reads it
    // unless expert mode is on.
    LanguageIni = QCoreApplication::applicationDirPath() + QStringLiteral("/language.ini");
    setWindowTitle(QStringLiteral("Selectie Uren"));
    auto* outer = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    m_project = new legacy::TVekComboboxList(this);
    m_project->setObjectName(QStringLiteral("ComboBoxListPrnr"));
    m_project->setPlaceholderText(QStringLiteral("<Kies Project>"));
    m_project->setToolTip(
        QStringLiteral("Gesecteerd project\nWis de tekst en voer (een deel van) de projectnaam of "
                       "projectnummer in"));
    m_project->setMinimumWidth(240);
    // Completing a project also switches the project filter on. Setting the check box from code
    // doesn't emit clicked, so OnlyThisProject has to be called here as well.
    connect(m_project, &TVekComboboxList::OnComplete, this, [this] {
        m_onlyProject->setChecked(true);
        OnlyThisProject(true);
    });
    top->addWidget(m_project);
    m_onlyProject = new QCheckBox(QStringLiteral("Alleen dit project"), this);
    m_onlyProject->setObjectName(QStringLiteral("ActionOnlyThisProject"));
    // Uses clicked and not toggled: OnlyThisProject sets this same box, and with toggled it would
    // be called again by its own change.
    connect(m_onlyProject, &QCheckBox::clicked, this, &TFormDataselect::OnlyThisProject);
    top->addWidget(m_onlyProject);
    auto* group = new QButtonGroup(this);
    // The buttons have an order of their own; t remains the index in kTables. The button group is
    // exclusive, so when ShowTable checks one button, the previous one is released.
    const int order[] = {Projects, Budgets, Hours, Employees};
    for (int t : order) {
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("ActionDataset%1").arg(QString::fromLatin1(kTables[t].caption)));
        b->setText(QString::fromLatin1(kTables[t].caption));
        b->setCheckable(true);
        group->addButton(b);
        connect(b, &QToolButton::clicked, this, [this, t] {
            ShowTable(t);
            if (t == Hours || t == Projects)
                Optellen();
        });
        m_tableButtons[t] = b;
        top->addWidget(b);
    }
    top->addSpacing(12);
    top->addWidget(new QLabel(QStringLiteral("Zoektekst"), this));
    m_search = new QComboBox(this);
    m_search->setObjectName(QStringLiteral("ComboBoxTextSearch"));
    // Has to come before the lineEdit() calls below, since a combo box that is not editable has no
    // line edit and returns null.
    m_search->setEditable(true);
    m_search->lineEdit()->setPlaceholderText(QStringLiteral("<Zoektekst>"));
    m_search->setMinimumWidth(180);
    m_search->setToolTip(QStringLiteral("Dubbelklik voor de keuze van de kolommen waarin gezocht wordt"));
    // Fires at each change of the text, so the table is filtered anew while the user types.
    connect(m_search, &QComboBox::editTextChanged, this, &TFormDataselect::TextSearch);
    m_search->lineEdit()->installEventFilter(this);
    top->addWidget(m_search, 1);
    m_filterOn = new QCheckBox(QStringLiteral("Filter"), this);
    m_filterOn->setObjectName(QStringLiteral("CheckBox1"));
    m_filterOn->setToolTip(QStringLiteral("Filter aan/uit"));
    connect(m_filterOn, &QCheckBox::clicked, this, &TFormDataselect::SetFilterOn);
    top->addWidget(m_filterOn);
    auto* refresh = new QToolButton(this);
    refresh->setObjectName(QStringLiteral("SpeedButton1"));
    refresh->setText(QStringLiteral("↻"));
    refresh->setToolTip(QStringLiteral("Filter verversen"));
    // Rebuilds the filter from the from/to cells before adding up, so the sums cover the new
    // selection. Optellen comes last, and with an open table its text is what stays in the status
    // line.
    connect(refresh, &QToolButton::clicked, this, [this] {
        StringgridDBFilterUpdate();
        if (m_table == Hours)
            UrenSom();
        Optellen();
    });
    top->addWidget(refresh);
    auto* add = new QToolButton(this);
    add->setObjectName(QStringLiteral("SpeedButtonOptellen"));
    add->setText(QStringLiteral("Σ"));
    add->setToolTip(QStringLiteral("Optellen"));
    connect(add, &QToolButton::clicked, this, &TFormDataselect::Optellen);
    top->addWidget(add);
    // the developer's view: the tables by their names, and what was copied
    m_tableList = new QComboBox(this);
    m_tableList->setObjectName(QStringLiteral("ComboBoxDataTabel"));
    for (const TableInfo& t : kTables)
        m_tableList->addItem(QString::fromLatin1(t.listCaption));
    m_tableList->setToolTip(QStringLiteral("Tabel (expert)"));
    m_tableList->setVisible(false);
    // Uses activated, which only the user's choice emits. ShowTable sets the current index itself
    // and would otherwise start itself again.
    connect(m_tableList, &QComboBox::activated, this, [this](int index) { ShowTable(index); });
    top->addWidget(m_tableList);
    outer->addLayout(top);

    m_grid = new TDBGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setAlternatingRowColors(true);
    QPalette pal = m_grid->palette();
    pal.setColor(QPalette::AlternateBase, QColor(0xDB, 0xE8, 0xFB));
    m_grid->setPalette(pal);
    // the record column: as wide as the filter grid's row titles, so the
    // from/to cells stand under their columns
    m_grid->verticalHeader()->setFixedWidth(kRowTitleWidth);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    // With this policy the actions given to addActions further down form the grid's context menu,
    // in the order listed there.
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* all = new QAction(QStringLiteral("Select All"), m_grid);
    all->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    connect(all, &QAction::triggered, this, [this] { DBGridMarkAll(m_grid, true); });
    auto* sumSel = new QAction(QStringLiteral("Som selectie"), m_grid);
    connect(sumSel, &QAction::triggered, this, &TFormDataselect::SumSelected);
    auto* copy = new QAction(QStringLiteral("Copy To Clipboard"), m_grid);
    connect(copy, &QAction::triggered, this, &TFormDataselect::CopyToClipboard);
    auto* recalc = new QAction(QStringLiteral("Opnieuw berekenen"), m_grid);
    connect(recalc, &QAction::triggered, this, [this] {
        if (m_grid->SelectedCount() == 0) {
            ShowTimedMessage(QStringLiteral("Geen records geselecteerd"));
            return;
        }
        ShowTimedNotice(
            QStringLiteral("Herberekenen van interne en externe kosten\r\nin deze versie niet beschikbaar"));
    });
    auto* names = new QAction(QStringLiteral("Projectnaam sync"), m_grid);
    names->setObjectName(QStringLiteral("ActionProjectnameupdate"));
    names->setToolTip(QStringLiteral("Synchroniseer projectnaam met TAVO"));
    connect(names, &QAction::triggered, this, [this] {
        if (m_table != Projects)
            return;
        const QString prnr = Data().FieldByName(QStringLiteral("prnr"))->AsString();
        // A negative result is an error, with its text in LastError. Zero means the project number
        // was not found, and a higher number is the count of items found. The number is read
        // before this call because the dataset itself is handed over.
        const int found = m_dm.ProjectNameFromTavo(Data());
        if (found < 0) {
            ShowMessage(m_dm.LastError());
            return;
        }
        m_status->setText(QString::number(found) + QStringLiteral(" items gevonden"));
        if (found == 0)
            ShowMessage(QStringLiteral("Projectnummer niet in TAVO :") + prnr);
    });
    m_dirMode = new QAction(QStringLiteral("Directie"), m_grid);
    m_dirMode->setObjectName(QStringLiteral("ActionSetDirMode"));
    m_dirMode->setCheckable(true);
    m_dirMode->setChecked(m_directors);
    // Uses triggered, which setChecked doesn't emit, so SetDirMode can set the tick itself without
    // being called a second time.
    connect(m_dirMode, &QAction::triggered, this, &TFormDataselect::SetDirMode);
    m_paste = new QAction(QStringLiteral("Paste Clipboard"), m_grid);
    m_paste->setObjectName(QStringLiteral("ActionPasteMemoToDBGrid"));
    m_paste->setToolTip(
        QStringLiteral("Elke regel van het klembord als nieuw record, vanaf de huidige kolom"));
    connect(m_paste, &QAction::triggered, this, [this] {
        // Splitting on the line feed leaves a carriage return at the end of lines in Windows text;
        // PasteLines takes it off.
        const QStringList lines = QApplication::clipboard()->text().split(u'\n');
        const int stored = PasteLines(lines);
        m_status->setText(QStringLiteral("%1 regels geplakt").arg(stored));
    });
    m_replace = new QAction(QStringLiteral("Zoek en vervang"), m_grid);
    m_replace->setObjectName(QStringLiteral("ActionSearchAndReplace"));
    connect(m_replace, &QAction::triggered, this, &TFormDataselect::searchAndReplaceDialog);
    m_filterPanel = new QAction(QStringLiteral("Filter per veld"), m_grid);
    m_filterPanel->setObjectName(QStringLiteral("ActionFilterPanel"));
    m_filterPanel->setCheckable(true);
    connect(m_filterPanel, &QAction::triggered, this, &TFormDataselect::ShowFilterPanel);
    auto* sep1 = new QAction(m_grid);
    sep1->setSeparator(true);
    auto* sep2 = new QAction(m_grid);
    sep2->setSeparator(true);
    m_grid->addActions(
        {m_dirMode, sep1, all, sumSel, copy, m_paste, m_replace, sep2, recalc, names, m_filterPanel});
    // Shift+Ctrl click: the cell's value as the column's filter value
    connect(m_grid, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (ShiftDown() && CtrlDown())
            CellFilterToggle(index.column());
    });
    m_grid->SetCellLook(this);
    // a title click sorts on that column, a second one the other way
    m_grid->horizontalHeader()->setSectionsClickable(true);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        Field* f = m_grid->ColumnField(column);
        if (!f)
            return;
        Dataset& ds = Data();
        const QString asc = f->FieldName();
        // Sorting is kept as text. The first click on prnr gives "prnr", the second finds that
        // text and makes it "prnr DESC", and the third finds no match with "prnr" and so sorts
        // upwards again.
        ds.SetIndexFieldNames(ds.IndexFieldNames() == asc ? asc + QStringLiteral(" DESC") : asc);
    });
    auto* middle = new QHBoxLayout;
    m_leftPanel = new QWidget(this);
    m_leftPanel->setObjectName(QStringLiteral("PanelLeft"));
    auto* leftLay = new QVBoxLayout(m_leftPanel);
    leftLay->setContentsMargins(0, 0, 0, 0);
    m_frame = new TFrameDBFilterSG(m_leftPanel);
    m_frame->setObjectName(QStringLiteral("FrameDBFilterSG1"));
    leftLay->addWidget(m_frame, 1);
    auto* frameFilter = new QPushButton(QStringLiteral("Filter"), m_leftPanel);
    frameFilter->setObjectName(QStringLiteral("Button2"));
    frameFilter->setToolTip(QStringLiteral("Filter op de aangevinkte velden"));
    connect(frameFilter, &QPushButton::clicked, this, &TFormDataselect::Button2Click);
    leftLay->addWidget(frameFilter);
    m_leftPanel->setFixedWidth(300);
    m_leftPanel->hide();
    middle->addWidget(m_leftPanel);
    // the grid and the filter grid under it stand right of the field panel
    auto* right = new QVBoxLayout;
    right->addWidget(m_grid, 1);
    middle->addLayout(right, 1);
    outer->addLayout(middle, 1);

    auto* bottom = new QHBoxLayout;
    m_filterGrid = new TVekStringGridDBFilter(this, 2);
    m_filterGrid->setObjectName(QStringLiteral("StringGridDBFilter1"));
    m_filterGrid->setToolTip(QStringLiteral("Dubbelklik voor filteren op deze grenswaarden"));
    m_filterGrid->setVerticalHeaderLabels(
        {QString(), QStringLiteral("Som"), QStringLiteral(">="), QStringLiteral("<=")});
    m_filterGrid->verticalHeader()->setDefaultSectionSize(20);
    m_filterGrid->setFixedHeight(4 * 20 + 4);
    // The filter grid reports its text through this function, and the result tells whether the
    // dataset accepted it. The check box must be set before applyFilters runs, because
    // m_gridFilter counts there only while the box is ticked.
    m_filterGrid->ApplyFilter = [this](const QString& text) {
        m_gridFilter = text;
        m_filterOn->setChecked(!text.isEmpty());
        return applyFilters();
    };
    connect(m_filterGrid, &QTableWidget::cellDoubleClicked, this, &TFormDataselect::StringgridDBFilterUpdate);
    // the filter grid scrolls with the data grid
    connect(m_grid->horizontalScrollBar(), &QScrollBar::valueChanged, m_filterGrid->horizontalScrollBar(),
            &QScrollBar::setValue);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionResized, m_filterGrid,
            &TVekStringGridDBFilter::Realign);
    bottom->addWidget(m_filterGrid, 1);
    m_people = new TDBGrid(this);
    m_people->setObjectName(QStringLiteral("DBGrid2"));
    m_people->SetDataSet(&m_dm.QueryPlanPers);
    m_people->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_people->verticalHeader()->hide();
    m_people->setFixedSize(220, 4 * 20 + 4);
    m_people->setVisible(m_directors);
    bottom->addWidget(m_people);
    right->addLayout(bottom);

    auto* statusBar = new QStatusBar(this);
    statusBar->setSizeGripEnabled(false);
    m_status = new QLabel(statusBar);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    // a long filter text gives way to the sums beside it
    m_status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    statusBar->addWidget(m_status, 1);
    // Starts at 1 because panel 0 is the status text. These six panels take the sums of UrenSom,
    // in the order of its names.
    for (int i = 1; i < 7; ++i) {
        m_panels[i] = new QLabel(statusBar);
        m_panels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        m_panels[i]->setMinimumWidth(75);
        m_panels[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        statusBar->addPermanentWidget(m_panels[i]);
    }
    // Makes the status text panel 0, so PanelText(0) gives the same text as StatusText.
    m_panels[0] = m_status;
    // a click on the status bar adds up the hours ("Uren Sommeren")
    statusBar->installEventFilter(this);
    m_status->installEventFilter(this);
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setReadOnly(true);
    m_memo->setMaximumHeight(90);
    m_memo->setToolTip(QStringLiteral("De gekopieerde regels (expert)"));
    m_memo->setVisible(false);
    outer->addWidget(m_memo);
    outer->addWidget(statusBar);
    // This query belongs to the module and may already be open, in which case it is left as it is.
    if (!m_dm.QueryPlanPers.Active())
        m_dm.QueryPlanPers.Open();
}

// The four tables share this one query, so just one of them is open at a time, and switching
// tables replaces the fields and records for whatever else reads Query1. Field pointers from
// before a ShowTable should not be kept.
Dataset& TFormDataselect::Data() const
{
    return m_dm.Query1;
}

// The field panel gets these titles from ShowTable, so this call belongs before it; titles set
// later reach the panel at the next change of table.
void TFormDataselect::SetProjectTitles(const QStringList& titles)
{
    m_projectTitles = titles;
    m_project->SetAllItems(titles);
    m_project->Refill(false);
}

// Fills in the text without ticking "Alleen dit project". The filter uses the first word of this
// text, so "1234 Brug" stands for project 1234.
void TFormDataselect::SetProject(const QString& text)
{
    m_project->setEditText(text);
}

// Opens a table and sets everything up for it again: visible columns, editing rights, titles,
// widths, filter cells and sums. It drops the sort order, the from/to filter and the panel's
// filter of the previous table, whose fields may not exist in this one. The project choice and the
// search text stay and are applied to the new table near the end.
void TFormDataselect::ShowTable(int table)
{
    // Keeps m_table a valid index, which FormInfo and others use in kTables without a check. A
    // combo index of -1 is ignored here as well.
    if (table < 0 || table > 3)
        return;
    m_table = table;
    m_tableButtons[table]->setChecked(true);
    m_tableList->setCurrentIndex(table);
    m_tableList->setVisible(m_switches.ExpertMode);
    m_memo->setVisible(m_switches.ExpertMode);
    Dataset& ds = Data();
    // The grid lets go of the dataset before it closes, so it can't draw from fields that are
    // about to disappear. Until it is attached again, CellText finds no dataset and returns
    // nothing.
    m_grid->SetDataSet(nullptr);
    ds.Close();
    ds.SetFiltered(false);
    ds.SetFilter(QString());
    ds.SetIndexFieldNames(QString());
    m_gridFilter.clear();
    m_frameFilter.clear();
    m_filterOn->setChecked(false);
    // On failure the grid stays detached and the status line shows the reason. m_table and the
    // buttons already point to the new table by then.
    if (!ds.Open(QString::fromLatin1(kTables[table].sql))) {
        m_status->setText(ds.LastError());
        return;
    }
    const QString letters = QString::fromLatin1(kTables[table].letters);
    // Fields count from 0 and letters from 1, hence i + 1: field 0 belongs to the first letter.
    for (int i = 0; i < ds.FieldCount(); ++i)
        ds.Fields(i)->SetVisible(IsUpperAt(letters, i + 1));
    // an entry's key is no business of the user's
    if (Field* key = ds.FindField(QStringLiteral("tavoid")))
        key->SetVisible(false);
    m_grid->SetDataSet(&ds);
    // directors change projects in place; the other tables are read-only here
    const bool editable = table == Projects && m_directors;
    m_grid->setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                           QAbstractItemView::AnyKeyPressed
                                     : QAbstractItemView::NoEditTriggers);
    if (editable) {
        // Here the letters count grid columns. In "aBCDEFGHijKlm..." the first column is locked,
        // columns 2 to 8 can be changed, 9 and 10 are locked, 11 can be changed and the rest are
        // locked. ReplaceAll also goes by this ReadOnly mark.
        for (int i = 0; i < m_grid->ColumnCount(); ++i)
            m_grid->ColumnRef(i).ReadOnly = !IsUpperAt(kProjectEditLetters, i + 1);
        m_grid->ColumnsChanged();
    }
    // PasteLines and ReplaceAll test the same conditions themselves, so they also refuse when
    // called without the menu.
    m_paste->setEnabled(editable);
    m_replace->setEnabled(editable);
    const QString hint = QStringLiteral("Alleen in de projecten, als directie");
    m_paste->setToolTip(
        editable ? QStringLiteral("Elke regel van het klembord als nieuw record, vanaf de huidige kolom")
                 : hint);
    m_replace->setToolTip(editable ? QStringLiteral("Zoek en vervang in de huidige kolom") : hint);
    // the office's own column titles, except for the developer
    if (!m_switches.ExpertMode)
        readdisplaylabels(LanguageIni, &ds, m_grid, QString::fromLatin1(kTables[table].table));
    // Sizing follows the reading of the titles, because the width of a title counts in the width
    // of its column.
    if (table == Hours)
        legacy::DBGridAutoSizeColumns(m_grid);
    else
        m_grid->resizeColumnsToContents();
    // the columns a text search covers, and the from/to values under them
    m_fieldSearch.InitChklistbox(&ds);
    // Needs the grid with its columns in place and the search columns just filled in. It also has
    // to precede applyFilters below, which reads the from/to cells and writes the sum row.
    m_filterGrid->Filterinit(m_grid, &m_fieldSearch);
    // The filter grid takes over the row height of the data grid. With rows of 22 pixels its four
    // rows make a height of 4 * 22 + 4 = 92.
    m_filterGrid->verticalHeader()->setDefaultSectionSize(m_grid->verticalHeader()->defaultSectionSize());
    m_filterGrid->setFixedHeight(4 * m_grid->verticalHeader()->defaultSectionSize() + 4);
    // UrenSom does nothing outside the hours table, so without this the sums of the hours would
    // remain beside another table.
    for (int i = 1; i < 7; ++i)
        m_panels[i]->clear();
    // the per-field filter: the project rows pick from the program's projects
    m_frame->connect(m_grid);
    m_frame->FieldnameStringlist(QStringLiteral("prnr"), m_projectTitles);
    // Brings back the project and search conditions that outlived the change of table. The cursor
    // is placed after this, among the records that are left.
    applyFilters();
    goToTheProject();
    if (table == Hours)
        UrenSom();
    FormInfo();
}

// Takes the place of the project filter in the projects table, which projectCondition leaves
// whole. If the number isn't found, the outcome of Locate is simply ignored.
void TFormDataselect::goToTheProject()
{
    const QString prnr = FirstWord(m_project->currentText());
    if (m_table == Projects && m_onlyProject->isChecked() && !prnr.isEmpty() && Data().Active())
        Data().Locate(QStringLiteral("prnr"), prnr);
}

// Gives the condition on the project number, or an empty text when there is none, which
// applyFilters leaves out. With "1234 Brug" chosen, the number 1234 is compared as a string, not
// as a number.
QString TFormDataselect::projectCondition() const
{
    const QString prnr = FirstWord(m_project->currentText());
    // the projects list keeps every project (it is edited as a whole); only
    // its cursor goes to the project
    if (!m_onlyProject->isChecked() || prnr.isEmpty() || m_table == Employees || m_table == Projects)
        return {};
    return QStringLiteral("prnr = ") + GridFilterLiteral(FieldType::String, prnr);
}

// Builds the condition for the search text and, on the way, sets which column titles are bold. It
// therefore has to run even when the search text is empty, so that old bold titles are cleared;
// applyFilters calls it each time for an open table.
QString TFormDataselect::searchCondition()
{
    const QString text = m_search->currentText().trimmed();
    Dataset& ds = Data();
    if (!ds.Active())
        return {};
    // the columns ticked in the text search window; with none ticked, every shown column
    TFieldSearch shown = m_fieldSearch;
    // Works on a copy of the search settings. Ticking the visible columns in m_fieldSearch itself
    // would look like the user's own choice the next time and in the search window.
    if (shown.CheckedFieldIndexes().empty())
        for (TFieldCheckItem& item : shown.CheckListBoxFilter)
            item.Checked = item.FieldIndex >= 0 && item.FieldIndex < ds.FieldCount() &&
                           ds.Fields(item.FieldIndex)->Visible();
    const QString filter = text.isEmpty() ? QString() : shown.SearchFilter(ds, text);
    // the columns searched in show their titles bold, as do those with from/to values
    std::vector<bool> bold = shown.BoldColumns(ds.FieldCount());
    for (int c = 0; c < m_grid->ColumnCount(); ++c) {
        Field* f = m_grid->ColumnField(c);
        const bool valued = !m_filterGrid->Cell(c, m_filterGrid->FromRow()).isEmpty() ||
                            !m_filterGrid->Cell(c, m_filterGrid->ToRow()).isEmpty();
        // The list of bold marks is ordered by field and the loop by column, so the field's own
        // index is the one to look up. From/to values make a title bold without any search text.
        m_grid->ColumnRef(c).Bold = valued || (!text.isEmpty() && f && bold[size_t(f->Index())]);
    }
    m_grid->ColumnsChanged();
    return filter;
}

// Joins the conditions of the project, the search text, the from/to cells and the field panel into
// one filter, and returns whether the dataset took it. Empty conditions drop out. The brackets
// keep an OR inside one condition from reaching into the next: "a OR b" and "c" become "(a OR b)
// AND (c)". With no conditions at all, filtering is switched off.
bool TFormDataselect::applyFilters()
{
    Dataset& ds = Data();
    if (!ds.Active())
        return false;
    QStringList parts;
    for (const QString& p : {projectCondition(), searchCondition(),
                             m_filterOn->isChecked() ? m_gridFilter : QString(), m_frameFilter})
        if (!p.isEmpty())
            parts << u'(' + p + u')';
    ds.SetFilterOptions(foCaseInsensitive);
    // When the text is refused, filtering goes off and the status line ends in ": Failed".
    // SetFilterOn and StringgridDBFilterUpdate look for exactly that ending to keep the message,
    // so it must change in all three places together.
    if (!ds.SetFilter(parts.join(QStringLiteral(" AND ")))) {
        m_status->setText(QStringLiteral("Filter %1: Failed").arg(parts.join(QStringLiteral(" AND "))));
        ds.SetFiltered(false);
        return false;
    }
    ds.SetFiltered(!parts.isEmpty());
    // Both sums follow the filter. Optellen replaces the status text, so callers have to write
    // theirs after applyFilters returns.
    Optellen();
    UrenSom();
    return true;
}

// Called by the check box as well as from code, so it sets the tick itself. The filter is applied
// before the cursor is placed, since filtering may move the cursor.
void TFormDataselect::OnlyThisProject(bool on)
{
    m_onlyProject->setChecked(on);
    applyFilters();
    goToTheProject();
    m_status->setText(QStringLiteral("Filter:%1").arg(Data().Filter()));
    FormInfo();
}

// Ignores its argument and reads the combo box through searchCondition. With an empty search text
// the status line keeps what Optellen wrote.
void TFormDataselect::TextSearch(const QString&)
{
    applyFilters();
    if (!m_search->currentText().trimmed().isEmpty())
        m_status->setText(QStringLiteral("Filter:") + Data().Filter() + u'<');
}

// Searches once with the present text, lets the user choose the columns, and searches again,
// because the ticked columns may have changed while the text stayed the same. TextSearchWindow has
// to come first, since m_searchDialog is null until then.
void TFormDataselect::ComboBoxTextSearchDblClick()
{
    TextSearch(m_search->currentText());
    TextSearchWindow();
    m_fieldSearch.Edit1 = m_search->currentText();
    m_searchDialog->AComboboxTextSearch(m_search);
    TextSearch(m_search->currentText());
}

// Creates the window at the first call and returns the same one afterwards. It works with
// m_fieldSearch, the settings searchCondition reads, and has this form as its parent.
TFormDBTextSearch* TFormDataselect::TextSearchWindow()
{
    if (!m_searchDialog)
        m_searchDialog = new TFormDBTextSearch(m_fieldSearch, this);
    return m_searchDialog;
}

bool TFormDataselect::eventFilter(QObject* watched, QEvent* event)
{
    // The click may land on the label or on the bar around it, so both are watched. Returning
    // false lets the click go on to its normal handling.
    if ((watched == m_status || watched == m_status->parent()) && event->type() == QEvent::MouseButtonPress &&
        m_table == Hours) {
        UrenSom();
        return false;
    }
    // Returning true stops the event here, so the line edit doesn't also select a word as it
    // normally does on a double click.
    if (watched == m_search->lineEdit() && event->type() == QEvent::MouseButtonDblClick) {
        ComboBoxTextSearchDblClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Row 0 is the from value and any other row the to value. This fills the cell but doesn't filter;
// that takes SetFilterOn(true) or StringgridDBFilterUpdate. A field without a column changes
// nothing.
void TFormDataselect::SetFilterCell(const QString& fieldName, int row, const QString& value)
{
    for (int c = 0; c < m_grid->ColumnCount(); ++c) {
        Field* f = m_grid->ColumnField(c);
        if (f && f->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            m_filterGrid->SetCell(c, row == 0 ? m_filterGrid->FromRow() : m_filterGrid->ToRow(), value);
    }
}

// Asks for the text of the from/to cells without applying it, whereas SetFilterOn passes true to
// have it applied.
QString TFormDataselect::FilterText() const
{
    return m_filterGrid->Filter(false);
}

// Switching on lets the filter grid build its text, which comes back through ApplyFilter and ends
// up in m_gridFilter. Switching off forgets that text but leaves the cells filled, so the same
// limits can be switched on again. The project, search and panel conditions stay in force either
// way.
void TFormDataselect::SetFilterOn(bool on)
{
    m_filterOn->setChecked(on);
    if (on) {
        const QString text = m_filterGrid->Filter(true);
        if (!m_status->text().endsWith(QStringLiteral(": Failed")))
            m_status->setText(QStringLiteral("Filter : ") + text);
    } else {
        m_gridFilter.clear();
        applyFilters();
        m_status->setText(QStringLiteral("Filter Uit"));
    }
    // The tick remains only if there is a filter: switched on with all cells empty, the box goes
    // off again.
    m_filterOn->setChecked(on && !m_gridFilter.isEmpty());
    if (m_table == Hours)
        UrenSom();
}

// Makes the filter anew from the cells. The text arrives in m_gridFilter through ApplyFilter
// during the first call, so the status line can show it right after.
void TFormDataselect::StringgridDBFilterUpdate()
{
    m_filterGrid->FilterUpdate(&m_fieldSearch);
    if (!m_status->text().endsWith(QStringLiteral(": Failed")))
        m_status->setText(QStringLiteral("Filter :") + m_gridFilter);
}

// Uses a cell's value as the filter of its column, or removes it if it was already there. The
// value comes from the current record, so the clicked row has to be current by then. Clicking 8 in
// uren puts 8 in the from row and empties the to row; clicking 8 again empties both. Clicking
// 17:00 in einddt fills the to row.
void TFormDataselect::CellFilterToggle(int column)
{
    Field* f = m_grid->ColumnField(column);
    Dataset& ds = Data();
    if (!f || !ds.Active() || ds.IsEmpty())
        return;
    const QString v = f->AsString();
    // an end time bounds from above, any other value is the one to equal
    const bool upper = f->FieldName().compare(QStringLiteral("einddt"), Qt::CaseInsensitive) == 0;
    const int target = upper ? m_filterGrid->ToRow() : m_filterGrid->FromRow();
    m_filterGrid->SetCell(column, upper ? m_filterGrid->FromRow() : m_filterGrid->ToRow(), QString());
    m_filterGrid->SetCell(column, target, m_filterGrid->Cell(column, target) == v ? QString() : v);
    StringgridDBFilterUpdate();
    // Filtering can move the cursor, so this goes back to a record with the clicked value. That is
    // why the value was read before the filter changed.
    ds.Locate(f->FieldName(), v, loCaseInsensitive);
    m_status->setText(m_gridFilter.isEmpty()
                          ? QStringLiteral("filter=off")
                          : QStringLiteral("Filter %1: %2 items").arg(m_gridFilter).arg(ds.RecordCount()));
}

// Goes through ShowTable because the editing rights are set there; as a result, the sort order and
// the from/to filter are lost too. ShowTable overwrites the status line, so the message is kept
// aside and put back.
void TFormDataselect::SetDirMode(bool on)
{
    m_directors = on;
    m_dirMode->setChecked(on);
    m_status->setText(on ? QStringLiteral("Werk nu als directie") : QStringLiteral("Werk nu als medewerker"));
    m_people->setVisible(on);
    const QString status = m_status->text();
    ShowTable(m_table);
    m_status->setText(status);
}

// Adds a project record for each line that isn't blank and returns how many succeeded. It stops at
// the first line that fails, and the records added before it stay. Values are separated by tabs
// and start at the current column. Outside the projects table or the directors' mode it returns 0.
int TFormDataselect::PasteLines(const QStringList& lines)
{
    Dataset& ds = Data();
    if (!ds.Active() || m_table != Projects || !m_directors)
        return 0;
    // A column without a field gets an empty name instead of being skipped, so that positions in
    // this list remain equal to column numbers.
    QStringList names;
    for (int c = 0; c < m_grid->ColumnCount(); ++c) {
        Field* f = m_grid->ColumnField(c);
        names << (f ? f->FieldName() : QString());
    }
    const int start = qMax(0, m_grid->SelectedIndex());
    int stored = 0;
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith(u'\r'))
            line.chop(1);
        // Skips blank lines, such as the one after a final line break. A line of nothing but tabs
        // counts as blank too.
        if (line.trimmed().isEmpty())
            continue;
        QString error;
        if (!ds.Append() || !GridPasteLine(ds, names, start, line, QStringLiteral("\t"), &error)) {
            if (error.isEmpty())
                error = ds.LastError();
            ds.Cancel();
            ShowMessage(QStringLiteral("Plakken gestopt bij regel %1:\r\n%2").arg(i + 1).arg(error));
            break;
        }
        ++stored;
    }
    return stored;
}

// Searches the current column from the record after the current one to the end, without starting
// over at the top. A match moves the cursor; otherwise the cursor stays and the status line says
// so.
bool TFormDataselect::FindNext(const QString& find)
{
    Dataset& ds = Data();
    Field* f = m_grid->ColumnField(qMax(0, m_grid->SelectedIndex()));
    if (!f || find.isEmpty() || !ds.Active())
        return false;
    // Record numbers count from 1 and ValueAt from 0. With the cursor on record 3, the search
    // begins at r = 4 and reads row 3.
    for (int r = ds.RecNo() + 1; r <= ds.RecordCount(); ++r)
        if (ds.ValueAt(r - 1, f->Index()).toString().contains(find, Qt::CaseInsensitive)) {
            ds.SetRecNo(r);
            return true;
        }
    m_status->setText(QStringLiteral("'%1' niet meer gevonden").arg(find));
    return false;
}

// Replaces the text in the current column, record by record, and returns the number of records
// changed. Upper and lower case are treated alike: with "abc" to "X", "ABC def" becomes "X def".
// At the first failure it stops, and records already posted keep their new value.
int TFormDataselect::ReplaceAll(const QString& find, const QString& replacement)
{
    Dataset& ds = Data();
    const int column = qMax(0, m_grid->SelectedIndex());
    Field* f = m_grid->ColumnField(column);
    if (!f || find.isEmpty() || !ds.Active() || m_table != Projects || !m_directors)
        return 0;
    if (m_grid->Column(column).ReadOnly) {
        ShowMessage(QStringLiteral("Deze kolom kan niet gewijzigd worden"));
        return 0;
    }
    int changed = 0;
    ds.First();
    while (!ds.Eof()) {
        const QString old = f->AsString();
        QString now = old;
        now.replace(find, replacement, Qt::CaseInsensitive);
        // This comparison does heed case, so replacing "abc" by "ABC" counts as a change. Records
        // that stay the same are neither edited nor posted.
        if (now != old) {
            if (!ds.Edit()) {
                ShowMessage(ds.LastError());
                break;
            }
            f->SetAsString(now);
            // The message is shown before Cancel, while LastError still belongs to the failed
            // Post. Cancel then takes the record out of edit mode with its old value.
            if (!ds.Post()) {
                ShowMessage(ds.LastError());
                ds.Cancel();
                break;
            }
            ++changed;
        }
        ds.Next();
    }
    m_status->setText(QStringLiteral("%1 waarden vervangen").arg(changed));
    return changed;
}

// The dialog lives on the stack for as long as exec runs, so the handlers can use its fields.
// "Volgende" leaves it open for the next match, while "Alles vervangen" closes it when done.
void TFormDataselect::searchAndReplaceDialog()
{
    QDialog dlg(this);
    dlg.setObjectName(QStringLiteral("ReplaceDialog1"));
    dlg.setWindowTitle(QStringLiteral("Zoek en vervang"));
    auto* form = new QFormLayout(&dlg);
    auto* find = new QLineEdit(m_search->currentText(), &dlg);
    find->setObjectName(QStringLiteral("EditFind"));
    auto* replacement = new QLineEdit(m_search->currentText(), &dlg);
    replacement->setObjectName(QStringLiteral("EditReplace"));
    // Picks the column just as FindNext and ReplaceAll do, including the first column when none is
    // selected, so the name shown is the column they work on.
    Field* f = m_grid->ColumnField(qMax(0, m_grid->SelectedIndex()));
    form->addRow(new QLabel(QStringLiteral("In kolom: ") + (f ? f->DisplayLabel() : QString()), &dlg));
    form->addRow(QStringLiteral("Zoek naar:"), find);
    form->addRow(QStringLiteral("Vervang door:"), replacement);
    auto* buttons = new QDialogButtonBox(&dlg);
    auto* next = buttons->addButton(QStringLiteral("Volgende"), QDialogButtonBox::ActionRole);
    auto* all = buttons->addButton(QStringLiteral("Alles vervangen"), QDialogButtonBox::ActionRole);
    buttons->addButton(QStringLiteral("Sluiten"), QDialogButtonBox::RejectRole);
    connect(next, &QPushButton::clicked, this, [this, find] { FindNext(find->text()); });
    connect(all, &QPushButton::clicked, &dlg, [this, find, replacement, &dlg] {
        ReplaceAll(find->text(), replacement->text());
        dlg.accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    form->addRow(buttons);
    dlg.exec();
}

// Hiding the panel also removes its condition, so no filter stays active that the user can't see.
// Showing it filters nothing until its button is pressed.
void TFormDataselect::ShowFilterPanel(bool on)
{
    m_filterPanel->setChecked(on);
    m_leftPanel->setVisible(on);
    if (!on && !m_frameFilter.isEmpty()) {
        m_frameFilter.clear();
        applyFilters();
    }
}

void TFormDataselect::Button2Click()
{
    // the project and cost-code rows hold "number name": the number filters
    for (int i = 0; i < m_frame->FieldRowCount(); ++i) {
        const QString name = m_frame->FieldRow(i).MyFieldname;
        if (name != QStringLiteral("prnr") && name != QStringLiteral("kcode"))
            continue;
        // Changes the text in the cells themselves, so "1234 Brug" is shown as 1234 afterwards. It
        // has to happen before FilterDBSG makes the filter from these cells. A cell never filled
        // in has no item, hence the test.
        for (int c = 1; c <= 2; ++c)
            if (QTableWidgetItem* cell = m_frame->StringGridDB->item(i, c))
                cell->setText(FirstWord(cell->text()));
    }
    m_frameFilter = m_frame->FilterDBSG();
    if (applyFilters())
        m_status->setText(QStringLiteral("Filter:") + m_frameFilter);
    else
        m_status->setText(QStringLiteral("Filter %1: Failed").arg(m_frameFilter));
}

// Adds up six fields of the hours over the dataset's records and puts them in panels 1 to 6. Rows
// are read by number, so the cursor needn't move. Outside the hours table the panels are left
// alone.
void TFormDataselect::UrenSom()
{
    Dataset& ds = Data();
    if (m_table != Hours || !ds.Active())
        return;
    static const char* const names[] = {"uren", "km", "onkost", "intern", "extern", "kosttot"};
    static const char* const titles[] = {"Uren", "KM", "Onkost", "Intern", "Extern", "KostTot"};
    // names and titles run in step and have to keep six entries, one for each panel. A field that
    // is missing gives 0, and a sum of 0 leaves its panel empty. Hours of 7.5 and 8 give 15.5,
    // shown with two decimals after "Uren:".
    for (int i = 0; i < 6; ++i) {
        Field* f = ds.FindField(QString::fromLatin1(names[i]));
        double sum = 0;
        if (f)
            for (int r = 0; r < ds.RecordCount(); ++r)
                sum += ds.ValueAt(r, f->Index()).toDouble();
        m_panels[i + 1]->setText(sum == 0 ? QString()
                                          : QString::fromLatin1(titles[i]) + u':' +
                                                FormatSettings().formatFixed(sum, 2));
    }
}

// A panel number outside 0 to 6 gives an empty text.
QString TFormDataselect::PanelText(int panel) const
{
    return panel >= 0 && panel < 7 && m_panels[panel] ? m_panels[panel]->text() : QString();
}

// Fills the sum row under the grid. The cells are first set to a dash, so no old sums are left
// standing when the dataset turns out to be closed.
void TFormDataselect::Optellen()
{
    for (int c = 0; c < m_filterGrid->columnCount(); ++c)
        if (QTableWidgetItem* cell = m_filterGrid->item(kSumRow, c))
            cell->setText(QStringLiteral("-"));
    Dataset& ds = Data();
    if (!ds.Active())
        return;
    // the shown floating-point columns add up; every other column shows its
    // own letter, so the row tells which columns were summed
    const QString letters = hours::DBGridNumericLetters(m_grid);
    m_status->setText(ds.Filter() + QStringLiteral(" Optellen Optionsstr: ") + letters);
    constexpr int kMostSummed = 25;
    // The grid, the filter grid and the letters can differ in length; the loop stops at the
    // shortest, which keeps letters.at(c) within range.
    for (int c = 0; c < m_grid->ColumnCount() && c < m_filterGrid->columnCount() && c < letters.size(); ++c) {
        QTableWidgetItem* cell = m_filterGrid->item(kSumRow, c);
        const Field* f = m_grid->ColumnField(c);
        if (!cell)
            continue;
        // With letters "aBc", the first cell shows a, the second the sum of its column and the
        // third c. From the 26th column on, the letter is shown even for a numeric column.
        if (!f || c >= kMostSummed || !IsUpperAt(letters, c + 1)) {
            cell->setText(letters.at(c));
            continue;
        }
        double sum = 0;
        for (int r = 0; r < ds.RecordCount(); ++r)
            sum += ds.ValueAt(r, f->Index()).toDouble();
        cell->setText(FormatSettings().formatFloat(QStringLiteral("#,###.##"), sum));
    }
}

// Takes its columns from the same letters as Optellen, so a change to that choice of columns
// affects both.
void TFormDataselect::SumSelected()
{
    DBGridSumColumns(m_grid, hours::DBGridNumericLetters(m_grid), SumHeading::WithLetters);
}

// Copies the selected rows as lines with tabs between the shown columns, without a line of titles.
// With nothing selected, the clipboard is still set, to an empty text.
void TFormDataselect::CopyToClipboard()
{
    Dataset& ds = Data();
    QStringList lines;
    for (const QByteArray& b : m_grid->SelectedRows()) {
        // A selected record may no longer be among the rows of the dataset; its row is then
        // negative and it is skipped.
        const int row = ds.RowOfBookmark(b);
        if (row < 0)
            continue;
        QStringList values;
        for (int c = 0; c < m_grid->ColumnCount(); ++c) {
            Field* f = m_grid->ColumnField(c);
            if (!f || !m_grid->ColumnShown(c))
                continue;
            QString v = f->TextOf(ds.ValueAt(row, f->Index()));
            // A tab or line break inside a value would look like a new column or a new record when
            // pasted, so each becomes a space.
            v.replace(u'\t', u' ').replace(u'\r', u' ').replace(u'\n', u' ');
            values << v;
        }
        lines << values.join(u'\t');
    }
    m_memo->setPlainText(lines.join(u'\n'));
    QApplication::clipboard()->setText(m_memo->toPlainText());
}

// With all projects the caption reads "Projectstatus : Project [Alle]", and for employees the
// brackets stay empty. Both texts go into one arg call, so a %1 or %2 in a project's name is not
// taken for a place to fill in.
void TFormDataselect::FormInfo()
{
    const QString first = QString::fromLatin1(kTables[m_table].title);
    QString second;
    if (m_table != Employees)
        second = m_onlyProject->isChecked() ? m_project->currentText() + QStringLiteral(": ")
                                            : QStringLiteral("Alle");
    setWindowTitle(QStringLiteral("%1 : Project [%2]").arg(first, second));
}

QString TFormDataselect::StatusText() const
{
    return m_status->text();
}

// Returns what the sum row shows, which isn't always a number: a column that isn't summed gives
// its letter, and a dash stands there before adding up. A field without a column gives an empty
// text.
QString TFormDataselect::SumText(const QString& fieldName) const
{
    for (int c = 0; c < m_grid->ColumnCount() && c < m_filterGrid->columnCount(); ++c) {
        Field* f = m_grid->ColumnField(c);
        if (f && f->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return m_filterGrid->Cell(c, kSumRow);
    }
    return {};
}

// Gives the formatted text of a cell, or an empty QVariant when there is no format, no value or no
// such row. The dataset is taken from the grid and may be null, as it is while ShowTable switches
// tables. The format is chosen by field name, so einddt shows its time without the date.
QVariant TFormDataselect::CellText(int row, int column) const
{
    Field* f = m_grid->ColumnField(column);
    Dataset* ds = m_grid->DataSet();
    if (!f || !ds || row < 0 || row >= ds->RecordCount())
        return {};
    const QString format = displayFormat(f->FieldName());
    const QVariant value = ds->ValueAt(row, f->Index());
    if (format.isEmpty() || value.isNull())
        return {};
    if (f->DataType() == FieldType::DateTime || f->DataType() == FieldType::Date)
        return FormatSettings().formatDateTime(format, TDateTime::fromQDateTime(value.toDateTime()));
    bool number = false;
    const double v = value.toDouble(&number);
    return number ? QVariant(FormatSettings().formatFloat(format, v)) : QVariant();
}

} // namespace tavo
