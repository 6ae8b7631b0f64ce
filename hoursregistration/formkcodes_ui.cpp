/*
 * Lets a manager give projects of the hours registration their budgets per cost code. Projects of
 * the main program (QueryPAll) are imported into the registration's own list (QueryP), and each
 * move in that list reopens QueryPlanBudgP for the current project. Ticked lines of the check list
 * become budget records, and booked hours are summed back into them on request. The datasets
 * belong to the data module and outlast the window, so their cursors, filters and handlers are
 * shared state. FormShow has to run after construction, as it opens the data and sets the first
 * ticks.
 */
#include "hoursregistration/formkcodes_ui.h"

#include "hoursregistration/datamoduleuren.h"
#include "hoursregistration/formquery1_ui.h"
#include "hoursregistration/hourslib.h"
#include "hoursregistration/hourslib_ui.h"

#include "foundation/datasetroutines.h"
#include "foundation/dbgrid_ui.h"
#include "foundation/strings.h"
#include "legacylib/datasetroutines.h"
#include "legacylib/forms_ui.h"
#include "legacylib/vekcombobox_ui.h"
#include "platform/hooks.h"
#include "platform/userinteraction.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace tavo {

namespace {

// Pale blue shades every other row of the main program's projects; pale red and pale green are the
// two answers CellBackground gives for cost cells.
const QColor kAlternateRow(0xDB, 0xE7, 0xFB);
const QColor kOverBudget(0xF4, 0xC7, 0xC3);
const QColor kWithinBudget(0xD5, 0xF0, 0xD8);

// Tells a group line from a cost code by its second character: "2- ONTWERP" is a header, "20
// voorlopig ontwerp" is not. The size test comes first, so an empty or one-character line is no
// header and index 1 is not read.
bool isGroupHeader(const QString& line)
{
    return line.size() > 1 && line[1] == u'-';
}

// The vertical header is hidden but still sets the row height, here the font's height plus 6
// pixels. The object name lets a grid be found among the window's children.
TDBGrid* grid(const QString& name, QWidget* parent)
{
    auto* g = new TDBGrid(parent);
    g->setObjectName(name);
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 6);
    return g;
}

// Stacks a bold caption, the optional widget `above` and the content, which takes all spare
// height. The caption is rich text, so the title is escaped first. Adding the widgets to the
// layout makes the box their parent, whatever parent they were made with.
QWidget* titled(const QString& title, QWidget* content, QWidget* above, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(QStringLiteral("<b>%1</b>").arg(title.toHtmlEscaped()), box);
    layout->addWidget(caption);
    if (above)
        layout->addWidget(above);
    layout->addWidget(content, 1);
    return box;
}

} // namespace

// Binds to the module's own datasets instead of copies, so the sort orders and the scroll handler
// set here act on objects that live on after the window. Nothing is opened for the three grids
// yet; that waits for FormShow. The check list is filled here already.
TFormKcodes::TFormKcodes(TDataModuleUrenDAC& module, bool mayManage, QWidget* parent)
    : QDialog(parent), QueryPAll(module.QueryPAll), QueryP(module.QueryP),
      QueryPlanBudgP(module.QueryPlanBudgP), m_dm(module), m_mayManage(mayManage)
{
    setObjectName(QStringLiteral("FormKcodes"));
    LanguageIni = QCoreApplication::applicationDirPath() + QStringLiteral("/language.ini");
    setWindowTitle(QStringLiteral("Budgetten toewijzen"));
    QueryP.SetIndexFieldNames(QStringLiteral("prnr"));
    QueryPlanBudgP.SetIndexFieldNames(QStringLiteral("kcode"));
    // Master and detail are tied together by this handler alone: whenever QueryP moves, the
    // budgets are reopened for the new project. It holds `this`, which is why the destructor takes
    // it off again.
    QueryP.AfterScroll = [this](Dataset&) { rebindBudgets(); };

    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Referentieproject:"), this));
    m_reference = new legacy::TVekComboboxList(this);
    m_reference->setObjectName(QStringLiteral("ComboBoxListPrnrTavo"));
    m_reference->setToolTip(
        QStringLiteral("Project waarvan gebudgeteerde kostencodes worden overgenomen\nWis de "
                       "tekst en voer (een deel van) de projectnaam of projectnummer in"));
    m_reference->setPlaceholderText(QStringLiteral("<Kies referentie project>"));
    m_reference->setMinimumWidth(260);
    connect(m_reference, &TVekComboboxList::OnComplete, this, [this] { ComboBoxListPrnrTavoComplete(); });
    connect(m_reference, &QComboBox::editTextChanged, this, [this] { ComboBoxListPrnrTavoChange(); });
    top->addWidget(m_reference, 1);
    m_state = new QComboBox(this);
    m_state->setObjectName(QStringLiteral("ComboBoxState"));
    m_state->addItems({QString(), QStringLiteral("A Aanbieding"), QStringLiteral("D Definitief"),
                       QStringLiteral("X Archiveren"), QStringLiteral("Z Slapend"),
                       QStringLiteral("XYZ Niet actief")});
    // The last item, "XYZ Niet actief", is preselected while the check box beside it stays
    // unticked. ProjectsAllRefresh reads that pair as "all but X, Y and Z", so the window starts
    // without the inactive projects.
    m_state->setCurrentIndex(m_state->count() - 1);
    m_state->setToolTip(QStringLiteral("Filter  projecten op status"));
    // `activated` comes from a choice by the user, not from setCurrentIndex. Choosing a status
    // ticks the box and choosing the empty item unticks it; setChecked does not emit `clicked`, so
    // the list is refreshed once. The check box is made further down, which is fine because the
    // lambda reads the member when it runs.
    connect(m_state, &QComboBox::activated, this, [this] {
        m_stateCheck->setChecked(!m_state->currentText().isEmpty());
        ProjectsAllRefresh();
    });
    top->addWidget(m_state);
    m_stateCheck = new QCheckBox(this);
    m_stateCheck->setObjectName(QStringLiteral("CheckBoxState"));
    m_stateCheck->setToolTip(QStringLiteral("Statusfilter aan/uit"));
    connect(m_stateCheck, &QCheckBox::clicked, this, [this] { ProjectsAllRefresh(); });
    top->addWidget(m_stateCheck);
    auto* withoutBudget = new QPushButton(QStringLiteral("Zonder budget"), this);
    withoutBudget->setObjectName(QStringLiteral("BitBtn1"));
    connect(withoutBudget, &QPushButton::clicked, this, &TFormKcodes::BitBtn1Click);
    top->addWidget(withoutBudget);
    outer->addLayout(top);

    auto* split = new QSplitter(Qt::Horizontal, this);
    outer->addWidget(split, 1);

    // the main program's projects
    m_gridAll = grid(QStringLiteral("DBGridProjAll"), split);
    m_gridAll->SetDataSet(&QueryPAll);
    m_gridAll->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_gridAll->setAlternatingRowColors(true);
    QPalette pal = m_gridAll->palette();
    pal.setColor(QPalette::AlternateBase, kAlternateRow);
    m_gridAll->setPalette(pal);
    m_gridAll->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* importProject = new QAction(QStringLiteral("TAVO projectnummer toevoegen aan TAVOuren"), m_gridAll);
    importProject->setObjectName(QStringLiteral("ActionImportProject"));
    importProject->setToolTip(
        QStringLiteral("Pas als het project in TAVOuren staat kun je budgetten toevoegen"));
    importProject->setEnabled(m_mayManage);
    connect(importProject, &QAction::triggered, this, &TFormKcodes::ImportSelectedProjects);
    auto* refresh = new QAction(QStringLiteral("Refresh"), m_gridAll);
    refresh->setShortcut(Qt::Key_F5);
    refresh->setToolTip(QStringLiteral("Ververs projectenlijst uit TAVO"));
    connect(refresh, &QAction::triggered, this, [this] {
        QueryPAll.Close();
        if (!QueryPAll.Open())
            SetStatusText(QueryPAll.LastError());
    });
    m_gridAll->addActions({importProject, refresh});
    split->addWidget(titled(QStringLiteral("Projecten: In TAVO"), m_gridAll, nullptr, split));

    // the projects of the hours registration and the current one's budgets
    auto* middle = new QSplitter(Qt::Vertical, split);
    m_activeBox = new QComboBox(middle);
    m_activeBox->setObjectName(QStringLiteral("ComboBox1"));
    m_activeBox->addItems({QStringLiteral("Alle projecten"), QStringLiteral("Actieve projecten"),
                           QStringLiteral("Niet actieve projecten")});
    m_activeBox->setToolTip(QStringLiteral("Filteren op actief/niet actief"));
    connect(m_activeBox, &QComboBox::activated, this, &TFormKcodes::ComboBox1CloseUp);
    m_gridP = grid(QStringLiteral("DBGridProjBudg"), middle);
    m_gridP->SetDataSet(&QueryP);
    // Managers start editing by a double click or the edit key; for others the grid has no edit
    // trigger at all. DBGridProjBudgCellClick narrows this further per column.
    m_gridP->setEditTriggers(m_mayManage
                                 ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                 : QAbstractItemView::NoEditTriggers);
    m_gridP->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* importSelection =
        new QAction(QStringLiteral("Aanmaken aangevinkte kostencodes voor geselecteerd project"), m_gridP);
    importSelection->setToolTip(QStringLiteral("Importeer aangevinkte budgetten"));
    importSelection->setEnabled(m_mayManage);
    connect(importSelection, &QAction::triggered, this, &TFormKcodes::ActionImportselectionExecute);
    m_gridP->addAction(importSelection);
    // Gives both the project grid and the budget grid a delete action that differs only in its
    // dataset and object name.
    const auto deleteAction = [this](TDBGrid* grid, Dataset& ds, const QString& name) {
        auto* remove = new QAction(QStringLiteral("Verwijderen"), grid);
        remove->setObjectName(name);
        remove->setShortcut(QKeySequence(QStringLiteral("Ctrl+Del")));
        // Both grids use Ctrl+Del. With the shortcut bound to its own widget, the key deletes in
        // the grid that has the focus; in a window-wide context the two would be ambiguous and
        // neither would fire.
        remove->setShortcutContext(Qt::WidgetShortcut);
        remove->setEnabled(m_mayManage);
        remove->setToolTip(m_mayManage ? QStringLiteral("De huidige regel verwijderen")
                                       : QStringLiteral("Alleen voor de directie"));
        // `ds` is a reference to a dataset of the module, so the captured reference stays valid
        // after this helper has returned.
        connect(remove, &QAction::triggered, this, [this, &ds] { DeleteCurrentRow(ds); });
        grid->addAction(remove);
    };
    deleteAction(m_gridP, QueryP, QStringLiteral("ActionDeleteProject"));
    connect(m_gridP, &QAbstractItemView::clicked, this, &TFormKcodes::DBGridProjBudgCellClick);
    middle->addWidget(
        titled(QStringLiteral("Gebudgeteerde projecten in TAVOuren"), m_gridP, m_activeBox, middle));
    m_gridBudg = grid(QStringLiteral("DBGridBudgP"), middle);
    m_gridBudg->SetDataSet(&QueryPlanBudgP);
    m_gridBudg->setContextMenuPolicy(Qt::ActionsContextMenu);
    deleteAction(m_gridBudg, QueryPlanBudgP, QStringLiteral("ActionDeleteBudget"));
    m_gridBudg->setEditTriggers(m_mayManage
                                    ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                    : QAbstractItemView::NoEditTriggers);
    // The form itself answers the grid's questions about cell looks, through CellBackground.
    m_gridBudg->SetCellLook(this);
    auto* sums = new QPushButton(QStringLiteral("Som"), middle);
    sums->setObjectName(QStringLiteral("BtnSomQuery"));
    sums->setToolTip(QStringLiteral("Geboekte kosten en uren per budget overnemen en specificeren"));
    sums->setEnabled(m_mayManage);
    // All project rows are marked first, because copySumsToBudgets works on the selected rows of
    // this grid; with nothing marked no budget would get its sums.
    connect(sums, &QPushButton::clicked, this, [this] {
        DBGridMarkAll(m_gridP, true);
        SomKostenQuery1();
    });
    auto* budgPanel =
        titled(QStringLiteral("Gebudgeteerd Project, gebudgeteerde Kostencodes"), m_gridBudg, sums, middle);
    middle->addWidget(budgPanel);
    split->addWidget(middle);

    // the cost codes
    auto* right = new QWidget(split);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto* defaults = new QPushButton(QStringLiteral("Default"), right);
    defaults->setObjectName(QStringLiteral("BtnKcodeDefault"));
    defaults->setToolTip(QStringLiteral("Default kostencodes aanvinken"));
    connect(defaults, &QPushButton::clicked, this, &TFormKcodes::BtnKcodeDefaultClick);
    auto* add = new QPushButton(QStringLiteral("Budgetten toevoegen"), right);
    add->setObjectName(QStringLiteral("Button1"));
    add->setToolTip(QStringLiteral("Aangevinkte kostencodes toevoegen"));
    connect(add, &QPushButton::clicked, this, &TFormKcodes::Button1Click);
    for (QPushButton* b : {defaults, add}) {
        b->setEnabled(m_mayManage);
        rightLayout->addWidget(b);
    }
    m_checkList = new QListWidget(right);
    m_checkList->setObjectName(QStringLiteral("CheckListBox1"));
    m_checkList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_checkList->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* check = new QAction(QStringLiteral("Check"), m_checkList);
    auto* uncheck = new QAction(QStringLiteral("UnCheck"), m_checkList);
    // Sets the tick of the highlighted lines. Each change emits itemChanged, so a highlighted
    // header passes its new state on to its whole group.
    const auto checkSelected = [this](bool on) {
        for (QListWidgetItem* item : m_checkList->selectedItems())
            if (item->flags() & Qt::ItemIsEnabled)
                item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    };
    connect(check, &QAction::triggered, this, [checkSelected] { checkSelected(true); });
    connect(uncheck, &QAction::triggered, this, [checkSelected] { checkSelected(false); });
    m_checkList->addActions({check, uncheck});
    // itemChanged fires for changes made by code as well as by a click. Code that sets many ticks
    // therefore raises m_checking or blocks the list's signals, unless the group behaviour is
    // wanted.
    connect(m_checkList, &QListWidget::itemChanged, this, &TFormKcodes::CheckListBox1ClickCheck);
    rightLayout->addWidget(m_checkList, 1);
    split->addWidget(right);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 3);
    split->setStretchFactor(2, 2);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    outer->addWidget(m_status);
    SetStatusText(
        QStringLiteral("Budgetten toevoegen door kiezen van vergelijkbaar gebudgeteerd project in TAVOuren"));
    // Comes last because it needs the check list and, when the table cannot be read, the status
    // label to show the error in place of the hint set above.
    CheckListbox1Refill();
}

// The dataset outlives the window, so a handler left in place would call into a destroyed form at
// the next scroll of QueryP.
TFormKcodes::~TFormKcodes()
{
    QueryP.AfterScroll = nullptr;
}

void TFormKcodes::SetStatusText(const QString& text)
{
    m_status->setText(text);
}

QString TFormKcodes::StatusText() const
{
    return m_status->text();
}

// Opens the data and stands both project lists on `prnr`, which may carry the name after the
// number since its first word is used. An empty `prnr` leaves the lists where they are. The ticks
// are set after the move, when the budgets should be those of the project asked for.
void TFormKcodes::FormShow(const QString& prnr)
{
    ProjectsAllRefresh();
    if (!QueryP.Active() && !QueryP.Open())
        SetStatusText(QueryP.LastError());
    // Called outright because QueryP may have been open already, and then nothing here need have
    // moved it and set off the scroll handler.
    rebindBudgets();
    // the office's own column titles of the three grids
    if (QFileInfo::exists(LanguageIni)) {
        // Each grid has its own section of titles in the file. They are read before the two
        // project grids are fitted, so the column widths can allow for them; without the file the
        // titles stay as they are.
        readdisplaylabels(LanguageIni, &QueryPAll, m_gridAll, QStringLiteral("projstat"));
        readdisplaylabels(LanguageIni, &QueryP, m_gridP, QStringLiteral("planproj"));
        readdisplaylabels(LanguageIni, &QueryPlanBudgP, m_gridBudg, QStringLiteral("projbudg"));
    }
    legacy::DBGridAutoSizeColumns(m_gridAll);
    m_gridP->resizeColumnsToContents();
    if (!prnr.isEmpty()) {
        QueryPAll.Locate(QStringLiteral("prnr"), FirstWord(prnr), loCaseInsensitive);
        QueryP.Locate(QStringLiteral("prnr"), FirstWord(prnr), loCaseInsensitive);
    }
    CheckBudgetedCodes();
    RefillReferenceList();
    SetStatusText(
        m_mayManage ? QStringLiteral("Budgetten toevoegen door kiezen van vergelijkbaar gebudgeteerd project "
                                     "in TAVOuren. Default(%1)")
                          .arg(DefaultKcodeList)
                    : QStringLiteral("Ingelogd als medewerker"));
}

// Open edits are dealt with while the datasets are still active, the budgets before the projects
// they hang on. The results are not looked at, so the window closes in either case. FormShow opens
// all three again when the window is shown anew.
void TFormKcodes::closeEvent(QCloseEvent* event)
{
    TraceLine(QStringLiteral("TFormKcodes.FormClose"));
    QueryPlanBudgP.CheckBrowseMode();
    QueryP.CheckBrowseMode();
    QueryPlanBudgP.Close();
    QueryP.Close();
    QueryPAll.Close();
    QDialog::closeEvent(event);
}

// Builds the query for the main program's projects from the status box and its check box. With no
// status chosen all projects come, whatever the check box says. If opening fails the error goes to
// the status line, and users of QueryPAll have to reckon with it being closed.
void TFormKcodes::ProjectsAllRefresh()
{
    // the letters come from the box's fixed items, and go to the server as
    // bound values all the same
    const QString letters = FirstWord(m_state->currentText());
    QString sql = QStringLiteral("Select * from projstat");
    QVariantMap params;
    // Each letter of the first word gets its own placeholder: "XYZ Niet actief" gives :s0, :s1 and
    // :s2, bound to X, Y and Z.
    if (!letters.isEmpty()) {
        QStringList names;
        for (int i = 0; i < letters.size(); ++i) {
            names << QStringLiteral(":s%1").arg(i);
            params.insert(QStringLiteral("s%1").arg(i), QString(letters[i]));
        }
        const QString in = names.join(u',');
        // Ticked keeps the projects with one of the letters, unticked keeps the rest. The rest has
        // to name NULL explicitly, since in SQL NOT IN is not true for a NULL and projects without
        // a status would drop out.
        sql += m_stateCheck->isChecked()
                   ? QStringLiteral(" WHERE s <> '' AND s IN (%1)").arg(in)
                   : QStringLiteral(" WHERE (s IS NULL OR s = '' OR s NOT IN (%1))").arg(in);
    }
    QueryPAll.Close();
    QueryPAll.SetIndexFieldNames(QStringLiteral("prnr"));
    if (!QueryPAll.Open(sql, params))
        SetStatusText(QueryPAll.LastError());
}

// The stand-by list for CheckListbox1Refill, built once and handed out by reference. Its lines
// keep the form the rest of the code counts on: the code, a space and the description, with a
// header such as "2- ONTWERP" sharing its first character with the codes of its group.
const QStringList& KcodeDesignLines()
{
    static const QStringList lines = {QStringLiteral("0- AFWEZIG"),
                                      QStringLiteral("01 ziek, dokterbezoek"),
                                      QStringLiteral("02 feestdagen vlgs. kalender"),
                                      QStringLiteral("03 extra verlof"),
                                      QStringLiteral("04 vakantie"),
                                      QStringLiteral("05 niet gewerkte uren (i.v.m. afwijkend contract)"),
                                      QStringLiteral("1- OVERHEAD"),
                                      QStringLiteral("10 representatie, p.r."),
                                      QStringLiteral("11 secretariaat"),
                                      QStringLiteral("12 administratie"),
                                      QStringLiteral("13 bijwerken archief"),
                                      QStringLiteral("15 diversen, huishoudelijk, receptie/telefoon"),
                                      QStringLiteral("16 organisatie en beheer (directie)"),
                                      QStringLiteral("18 opleidingen, studie, literatuur, lezingen"),
                                      QStringLiteral("2- ONTWERP"),
                                      QStringLiteral("20 voorlopig ontwerp"),
                                      QStringLiteral("21 definitief ontwerp"),
                                      QStringLiteral("23 bestek"),
                                      QStringLiteral("24 begroting"),
                                      QStringLiteral("25 bestektekeningen"),
                                      QStringLiteral("26 aanbest./uitv.contract"),
                                      QStringLiteral("27 overige bouwvoorber.tek."),
                                      QStringLiteral("3- UITVOERING"),
                                      QStringLiteral("30 directievoering"),
                                      QStringLiteral("31 uitvoeringstekeningen"),
                                      QStringLiteral("32 oplevering"),
                                      QStringLiteral("33 toezicht"),
                                      QStringLiteral("4- VOORONDERZOEK"),
                                      QStringLiteral("40 vooronderzoek, p.v.e."),
                                      QStringLiteral("5- EXTRA OPDRACHTEN"),
                                      QStringLiteral("59 extra opdrachten")};
    return lines;
}

// Fills the check list with one line per cost code, all unticked, so earlier ticks are lost.
// Query1 is borrowed from the module for the reading and closed again at once.
void TFormKcodes::CheckListbox1Refill()
{
    Dataset& q = m_dm.Query1;
    q.Close();
    QStringList lines;
    if (q.Open(QStringLiteral("Select * from plankcode order by kcode"))) {
        legacy::DatasetFieldsToStrings(q, QStringLiteral("kcode"), QStringLiteral("komschr"), lines);
        q.Close();
    } else {
        // the office's usual cost codes stay when the table cannot be read
        SetStatusText(q.LastError());
        lines = KcodeDesignLines();
    }
    // Ticks and fonts set below would each emit itemChanged and run the group logic on a
    // half-filled list. Blocking the widget's signals stops that, while its model still tells the
    // view what to draw.
    const QSignalBlocker block(m_checkList);
    m_checkList->clear();
    for (const QString& line : lines) {
        auto* item = new QListWidgetItem(line, m_checkList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        if (isGroupHeader(line)) {
            QFont f = item->font();
            f.setBold(true);
            item->setFont(f);
        }
    }
}

QStringList TFormKcodes::CheckListLines() const
{
    QStringList lines;
    for (int i = 0; i < m_checkList->count(); ++i)
        lines << m_checkList->item(i)->text();
    return lines;
}

// Gives the full text of the ticked lines, because appendBudget takes both the code and the
// description from it. Ticked group headers are included, so callers have to leave them out.
QStringList TFormKcodes::CheckedLines() const
{
    QStringList lines;
    for (int i = 0; i < m_checkList->count(); ++i)
        if (m_checkList->item(i)->checkState() == Qt::Checked)
            lines << m_checkList->item(i)->text();
    return lines;
}

// Compares the whole first word, so "20" touches the line of code 20 and no header. Given "2-" it
// sets the header, and as m_checking is not raised here the codes from 20 on that start with a 2
// follow.
void TFormKcodes::SetChecked(const QString& firstWord, bool checked)
{
    for (int i = 0; i < m_checkList->count(); ++i)
        if (FirstWord(m_checkList->item(i)->text()) == firstWord)
            m_checkList->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// Copies a header's state to every line with the same first character: ticking "3- UITVOERING"
// ticks 30, 31, 32 and 33. A change of a plain cost code ends at the first test, so a header can
// stay ticked while one of its codes is not.
void TFormKcodes::CheckListBox1ClickCheck(QListWidgetItem* item)
{
    // a group header checks or unchecks its whole group
    if (m_checking || !item || !isGroupHeader(item->text()))
        return;
    // The loop changes items and so calls this handler again for each of them; the flag makes
    // those inner calls return at once.
    m_checking = true;
    const QChar group = item->text().at(0);
    for (int i = 0; i < m_checkList->count(); ++i)
        if (m_checkList->item(i)->text().startsWith(group))
            m_checkList->item(i)->setCheckState(item->checkState());
    m_checking = false;
}

// Reopens the budgets for the project QueryP stands on. The old set is closed first, so with
// QueryP closed or a failing query no budgets of another project stay on screen.
void TFormKcodes::rebindBudgets()
{
    QueryPlanBudgP.Close();
    if (!QueryP.Active())
        return;
    QueryPlanBudgP.SetParam(QStringLiteral("prnr"), QueryP.FieldText("prnr"));
    if (!QueryPlanBudgP.Open()) {
        SetStatusText(QueryPlanBudgP.LastError());
        return;
    }
    // Hidden after each opening, and passed over if the query gives no such field.
    if (Field* id = QueryPlanBudgP.FindField(QStringLiteral("id")))
        id->SetVisible(false);
    m_gridBudg->resizeColumnsToContents();
}

// Every click on a project sets anew which columns can be edited, fits the budget columns and
// ticks the codes that the project has budgets for. Ticks set by hand before the click are
// replaced.
void TFormKcodes::DBGridProjBudgCellClick()
{
    TraceLine(DBGridEditableLetters(m_gridP));
    // the name, owner and initials are the manager's to edit; the project
    // number stays, or its budgets and hours would lose their project
    DBGridReadOnlyByLetters(m_gridP, m_mayManage ? QStringLiteral("aBCDefghijklmnopqrstuvwxy") : QString());
    DBGridBudgPFit();
    CheckBudgetedCodes();
}

// The order counts: the first call sizes the columns to their contents, the second then stretches
// the last one over the width left.
void TFormKcodes::DBGridBudgPFit()
{
    legacy::DBGridAutoSizeColumns(m_gridBudg);
    DBGridFillLastColumn(m_gridBudg);
}

// Makes the ticks mirror the current project's budgets; with the budgets closed every line is
// unticked. Locate moves the budget cursor, so another budget row may be current afterwards.
void TFormKcodes::CheckBudgetedCodes()
{
    // Headers have no budget of their own and are unticked here. The flag keeps such a change from
    // spreading to the codes of the group.
    m_checking = true;
    for (int i = 0; i < m_checkList->count(); ++i) {
        QListWidgetItem* item = m_checkList->item(i);
        const bool budgeted = QueryPlanBudgP.Active() &&
                              QueryPlanBudgP.Locate(QStringLiteral("kcode"), FirstWord(item->text()));
        item->setCheckState(budgeted ? Qt::Checked : Qt::Unchecked);
    }
    m_checking = false;
}

// The choices are number and name of the rows QueryPAll holds at the moment of the call, so the
// status choice in force then also limits this list.
void TFormKcodes::RefillReferenceList()
{
    QStringList list;
    legacy::DatasetFieldsToStrings(QueryPAll, QStringLiteral("prnr"), QStringLiteral("promschr"), list);
    m_reference->SetAllItems(list);
    m_reference->Refill(false);
}

// The index is the position in the box: 0 clears the filter, 1 keeps active projects and 2 keeps
// the others. The array has to stay in the order of the box's items. Other values, such as -1 for
// no item, change nothing.
void TFormKcodes::ComboBox1CloseUp(int index)
{
    static const QString filters[] = {QString(), QStringLiteral("praktief=True"),
                                      QStringLiteral("praktief=false")};
    if (index < 0 || index > 2)
        return;
    QueryP.SetFilter(filters[index]);
    QueryP.SetFiltered(!filters[index].isEmpty());
}

// Runs on every change of the text. It searches QueryPlanproj and not QueryP, so typing does not
// move the project grid or reload the budgets.
void TFormKcodes::ComboBoxListPrnrTavoChange()
{
    Dataset& hoursProjects = m_dm.QueryPlanproj;
    const QString text = m_reference->currentText();
    if (text.isEmpty() || !QueryPAll.Active() || !QueryP.Active() || !hoursProjects.Active())
        return;
    // a typed project number of the hours registration gets its name
    if (!hoursProjects.Locate(QStringLiteral("prnr"), FirstWord(text)))
        return;
    const QString full = hoursProjects.FieldText(QStringLiteral("prnr")) + u' ' +
                         hoursProjects.FieldText(QStringLiteral("promschr"));
    if (full != text) {
        // setEditText emits editTextChanged, which would call this method again from within
        // itself.
        const QSignalBlocker block(m_reference);
        m_reference->setEditText(full);
    }
}

// Moves both lists to the reference project and ticks its budgeted codes. Those ticks are then
// what ImportProject adds to the projects selected in the main program's list.
void TFormKcodes::ComboBoxListPrnrTavoComplete()
{
    const QString word = FirstWord(m_reference->currentText());
    if (word.isEmpty())
        return;
    if (QueryPAll.Locate(QStringLiteral("prnr"), word))
        QueryP.Locate(QStringLiteral("prnr"), word);
    CheckBudgetedCodes();
}

// Narrows the main program's list to active projects that the hours registration does not have
// yet. It selects the matching rows one by one and then turns the selection into a filter on their
// numbers.
void TFormKcodes::BitBtn1Click()
{
    m_gridAll->ClearSelectedRows();
    // An earlier filter has to go first, or the walk would see just the rows it let through. The
    // controls are switched off so that the grid does not follow every step, and have to be
    // switched on again at the end.
    QueryPAll.SetFiltered(false);
    QueryPAll.DisableControls();
    // what the hours registration already has
    QSet<QString> known;
    {
        QSqlQuery q(m_dm.Connection1.Database());
        if (q.exec(QStringLiteral("select prnr from planproj")))
            while (q.next())
                known.insert(q.value(0).toString().toLower());
    }
    QueryPAll.First();
    while (!QueryPAll.Eof()) {
        const QString s = QueryPAll.FieldText("s").toUpper();
        // The empty status needs its own test, as every string contains the empty one and projects
        // without a status would count as inactive.
        const bool inactive = !s.isEmpty() && QStringLiteral("XYZ").contains(s);
        m_gridAll->SetCurrentRowSelected(!inactive && !known.contains(QueryPAll.FieldText("prnr").toLower()));
        QueryPAll.Next();
    }
    QueryPAll.SetFilter(
        SqlInCondition(QStringLiteral("prnr"), DBGridSelectedValuesCsv(m_gridAll, QStringLiteral("prnr"))));
    QueryPAll.SetFiltered(true);
    QueryPAll.EnableControls();
    QueryPAll.First();
    SetStatusText(QStringLiteral("%1 projecten zonder budget (%2)")
                      .arg(m_gridAll->SelectedCount())
                      .arg(QueryPAll.SQL()));
}

// Imports the selected projects one after another. ImportProject reads the current record of
// QueryPAll, so each bookmark is visited first, and a row that can no longer be reached is
// skipped.
void TFormKcodes::ImportSelectedProjects()
{
    if (!m_mayManage)
        return;
    if (!QueryPAll.Active() || m_gridAll->SelectedCount() == 0) {
        ShowMessage(QStringLiteral("Selecteer eerst projecten en kostencodes"));
        return;
    }
    const QList<QByteArray> rows = m_gridAll->SelectedRows();
    for (const QByteArray& row : rows)
        if (QueryPAll.GotoBookmark(row))
            ImportProject();
}

// Asks the database instead of searching QueryPlanBudgP, so it holds for any project and leaves
// the budget cursor alone. A failed query also gives false; the insert that follows then reports
// its own error.
bool TFormKcodes::budgetExists(const QString& prnr, const QString& kcode)
{
    QSqlQuery q(m_dm.Connection1.Database());
    q.prepare(QStringLiteral("select count(*) from planbudg where prnr = ? and kcode = ?"));
    q.addBindValue(prnr);
    q.addBindValue(kcode);
    return q.exec() && q.next() && q.value(0).toInt() > 0;
}

// Stores one check list line as a budget in the open QueryPlanBudgP. "21 definitief ontwerp"
// becomes kcode "21" and omschr "definitief ontwerp". On failure it gives false with the reason in
// `error`, which must not be null.
bool TFormKcodes::appendBudget(const QString& prnr, const QString& line, QString* error)
{
    QString rest = line;
    const QString kcode = CutWord(rest);
    Dataset& b = QueryPlanBudgP;
    if (!b.Active() || !b.Append()) {
        *error = b.LastError();
        return false;
    }
    b.FieldByName(QStringLiteral("prnr"))->SetAsString(prnr);
    b.FieldByName(QStringLiteral("kcode"))->SetAsString(kcode);
    b.FieldByName(QStringLiteral("omschr"))->SetAsString(rest.trimmed());
    // Every new budget starts at 1, an amount that CellBackground does not colour because it takes
    // budgets up to 1.0 as not filled in.
    b.FieldByName(QStringLiteral("budg"))->SetAsFloat(1.0);
    if (b.Post())
        return true;
    *error = b.LastError();
    // Takes the dataset out of its unfinished insert, so the next line can be appended after this
    // one was refused.
    b.Cancel();
    return false;
}

// Takes the current record of QueryPAll into the hours registration and gives it the ticked
// budgets. A project already there is kept as it is and just gets the codes it lacks. If the
// project itself cannot be stored, no budgets are tried.
void TFormKcodes::ImportProject()
{
    const QString prnr = QueryPAll.FieldText("prnr");
    QString init = QueryPAll.FieldText("init");
    // `init` may list several people separated by commas; the first becomes the project's person,
    // so "ab, cd" gives "ab".
    const QString pers = init.section(u',', 0, 0).trimmed();
    if (QueryP.Locate(QStringLiteral("prnr"), prnr, loCaseInsensitive)) {
        ShowTimedNotice(QStringLiteral("Budgetten toevoegen aan project ") + prnr +
                        QStringLiteral(" bestaat!"));
    } else {
        if (!QueryP.Append())
            return;
        QueryP.FieldByName(QStringLiteral("prnr"))->SetAsString(prnr);
        QueryP.FieldByName(QStringLiteral("own"))->SetAsString(QueryPAll.FieldText("own"));
        QueryP.FieldByName(QStringLiteral("promschr"))->SetAsString(QueryPAll.FieldText("promschr"));
        QueryP.FieldByName(QStringLiteral("pers"))->SetAsString(pers);
        QueryP.FieldByName(QStringLiteral("praktief"))->SetValue(1);
        if (!QueryP.Post()) {
            ShowMessage(prnr + QStringLiteral("\r\n") + QueryP.LastError());
            QueryP.Cancel();
            return;
        }
        // Makes sure QueryP stands on the new project, because rebindBudgets takes the number from
        // its current record.
        QueryP.Locate(QStringLiteral("prnr"), prnr);
    }
    // appendBudget needs the budgets open, and open for this project, before the first line is
    // added.
    rebindBudgets();
    for (const QString& line : CheckedLines()) {
        if (isGroupHeader(line) || budgetExists(prnr, FirstWord(line)))
            continue;
        QString error;
        if (!appendBudget(prnr, line, &error))
            ShowMessage(line + QStringLiteral("\r\n") + error);
    }
    RefillReferenceList();
}

// Replaces all ticks by the default set without storing anything; Button1Click does that.
// DefaultKcodeList is one text, so a line is ticked when its first word occurs somewhere in it.
// m_checking keeps the headers from setting their groups.
void TFormKcodes::BtnKcodeDefaultClick()
{
    if (!m_mayManage)
        return;
    m_checking = true;
    for (int i = 0; i < m_checkList->count(); ++i) {
        QListWidgetItem* item = m_checkList->item(i);
        item->setCheckState(DefaultKcodeList.contains(FirstWord(item->text())) ? Qt::Checked : Qt::Unchecked);
    }
    m_checking = false;
    SetStatusText(QStringLiteral("Klik <Toevoeg budget> om geselecteerde budgetten toe te voegen"));
}

// Adds the ticked codes to the project QueryP stands on, unlike ImportProject, which starts from
// the main program's list. Codes the project already has are skipped, and a refused line is
// reported while the others go on.
void TFormKcodes::Button1Click()
{
    if (!m_mayManage || !QueryP.Active() || QueryP.IsEmpty())
        return;
    const QString prnr = QueryP.FieldText("prnr");
    for (const QString& line : CheckedLines()) {
        // Two leading digits make a cost code: "20 voorlopig ontwerp" passes, "2- ONTWERP" stops
        // at its dash. The length is tested before the characters are read.
        if (line.size() < 2 || !line[0].isDigit() || !line[1].isDigit())
            continue; // group headers are no cost codes
        if (budgetExists(prnr, FirstWord(line)))
            continue;
        QString error;
        if (!appendBudget(prnr, line, &error))
            ShowMessage(line + QStringLiteral("\r\n") + error);
    }
    ShowTimedNotice(QStringLiteral("Budgetten toegevoegd"));
}

// Deletes the current project or budget after a question whose default answer is no. An edit that
// is still open has to be settled first, otherwise nothing is deleted. True means that the row is
// gone.
bool TFormKcodes::DeleteCurrentRow(Dataset& ADataset)
{
    if (!m_mayManage || !ADataset.Active() || ADataset.IsEmpty() || !ADataset.CheckBrowseMode())
        return false;
    // Composed before the deletion, because the status line names the record when it can no longer
    // be read from the dataset.
    const QString what = &ADataset == &QueryP
                             ? QStringLiteral("Project ") + ADataset.FieldText(QStringLiteral("prnr"))
                             : QStringLiteral("Budget ") + ADataset.FieldText(QStringLiteral("prnr")) + u' ' +
                                   ADataset.FieldText(QStringLiteral("kcode"));
    if (MessageDlg(what + QStringLiteral(" verwijderen?"), MsgDlgType::mtConfirmation, mbYesNo, mrNo) !=
        mrYes)
        return false;
    // Cleared before each attempt, so a refusal left over from an earlier deletion cannot hide the
    // message of this one.
    m_dm.DeleteRefused = false;
    if (!ADataset.Delete()) {
        // a refusal of the guards was already told; the server's own is shown
        if (!m_dm.DeleteRefused)
            ShowMessage(ADataset.LastError());
        return false;
    }
    SetStatusText(what + QStringLiteral(" verwijderd"));
    return true;
}

void TFormKcodes::ActionImportselectionExecute()
{
    // Every checked line would be inserted here, group headers and codes the
    // project has already included; a second row of a code breaks the
    // unique (project, cost code) pair, so those are left out as in
    // "Budgetten toevoegen".
    Button1Click();
}

// Sums the booked hours, copies them to the budgets, shows them and then totals them per project.
// The totals come last because they are read from the budget records just stored.
void TFormKcodes::SomKostenQuery1()
{
    if (!m_mayManage)
        return;
    Dataset& sums = m_dm.QueryTemp;
    sums.Close();
    // Gives one row per project and cost code: bookings of 2.25 and 3.5 hours on the same pair
    // make a kosturen of 5.75. `kost` is the sum of `intern`, and `dagen` counts from the earliest
    // start to the latest end, so 1 to 4 March gives 3.
    if (!sums.Open(QStringLiteral("Select prnr, kcode, round(sum(uren),2) as kosturen, round(sum(km),2) as "
                                  "km, round(sum(onkost),2) as onkost,"
                                  "round(sum(intern),2) as kost, sum(extern) as extern, min(startdt) as "
                                  "startdt, max(einddt) as einddt , "
                                  "DATEDIFF(max(einddt),min(startdt)) as dagen from urenopgv GROUP BY "
                                  "prnr,kcode ORDER BY prnr,kcode"))) {
        ShowMessage(sums.LastError());
        return;
    }
    copySumsToBudgets(sums);
    // A dynamic property on the form: when it is not set it reads as false and the window appears.
    // Setting it to true runs the calculation without waiting for a user.
    if (!property("noCostDialog").toBool()) {
        if (!QueryWindow)
            QueryWindow = new TFormQuery1(m_dm.QueryTemp, this);
        // over the window's main panel, as high as the projects' panel with its grid
        QueryWindow->setGeometry(QRect(m_gridAll->parentWidget()->mapToGlobal(QPoint(0, 0)),
                                       QSize(width(), qMax(300, m_gridAll->parentWidget()->height()))));
        QueryWindow->setWindowTitle(QStringLiteral("Projectkosten specificatie"));
        QueryWindow->exec();
    }
    // The window shows this same dataset, so it is closed after exec has returned and not before.
    sums.Close();
    setProjectCostTotals();
}

// Writes the sums into the budgets of the selected projects. Going to a project's bookmark sets
// off the scroll handler, which loads the budgets walked through below. Hours on a code without a
// budget record are not copied. The sort field kcode is left alone, so storing a row does not
// disturb the walk.
void TFormKcodes::copySumsToBudgets(Dataset& sums)
{
    static const char* const copied[] = {"kost", "kosturen", "startdt", "einddt"};
    const QList<QByteArray> projects = m_gridP->SelectedRows();
    for (const QByteArray& project : projects) {
        if (!QueryP.GotoBookmark(project))
            continue;
        const QString prnr = QueryP.FieldText("prnr");
        Dataset& b = QueryPlanBudgP;
        b.First();
        while (!b.Eof()) {
            // Both keys are needed, as the same cost code occurs under many projects.
            const bool found =
                sums.Locate(QStringLiteral("prnr;kcode"), QVariantList{prnr, b.FieldText("kcode")});
            if (b.Edit()) {
                for (const char* name : copied) {
                    Field* to = b.FindField(QString::fromLatin1(name));
                    Field* from = sums.FindField(QString::fromLatin1(name));
                    if (!to || !from) {
                        TraceLine(QStringLiteral("Error in CopyResult %1 -> %2 at field:\"%3\"")
                                      .arg(sums.Name(), b.Name(), QString::fromLatin1(name)));
                        continue;
                    }
                    // A budget without booked hours gets empty values, which clears sums left from
                    // an earlier run.
                    to->SetValue(found ? from->Value() : QVariant());
                }
                if (!b.Post()) {
                    ShowMessage(b.LastError());
                    b.Cancel();
                }
            }
            b.Next();
        }
    }
}

// Walks the projects QueryP shows, so a filter in force leaves the hidden ones untouched, and
// stores the summed hours of their budgets: 12.5 and 7.25 give 19.75. The list ends up on its last
// project.
void TFormKcodes::setProjectCostTotals()
{
    QSqlQuery q(m_dm.Connection1.Database());
    QueryP.First();
    while (!QueryP.Eof()) {
        // The sum over no rows is NULL in SQL; coalesce turns it into 0 for a project without
        // budgets.
        q.prepare(QStringLiteral("select coalesce(sum(kosturen), 0) from planbudg where prnr = ?"));
        q.addBindValue(QueryP.FieldText("prnr"));
        if (q.exec() && q.next() && QueryP.Edit()) {
            QueryP.FieldByName(QStringLiteral("prkosturen"))->SetValue(q.value(0).toDouble());
            if (!QueryP.Post())
                QueryP.Cancel();
        }
        QueryP.Next();
    }
}

// Colours the cells of kost and kosturen, both by comparing kost with budg. With a budget of 1000,
// a cost of 1200 gives red and a cost of exactly 1000 green. An empty result leaves the cell its
// normal background.
QVariant TFormKcodes::CellBackground(int row, int column) const
{
    Field* f = m_gridBudg->ColumnField(column);
    if (!f || (f->FieldName() != QLatin1String("kost") && f->FieldName() != QLatin1String("kosturen")))
        return {};
    // ValueAt wants the field's index in the dataset, which need not be the grid's column number,
    // so it is looked up by name.
    const double budget =
        QueryPlanBudgP.ValueAt(row, QueryPlanBudgP.FieldByName(QStringLiteral("budg"))->Index()).toDouble();
    const QVariant spent =
        QueryPlanBudgP.ValueAt(row, QueryPlanBudgP.FieldByName(QStringLiteral("kost"))->Index());
    // No colour without a cost, nor for a budget of 1.0 or less, the amount appendBudget fills in
    // for new records.
    if (spent.isNull() || budget <= 1.0)
        return {};
    return spent.toDouble() > budget ? kOverBudget : kWithinBudget;
}

} // namespace tavo
