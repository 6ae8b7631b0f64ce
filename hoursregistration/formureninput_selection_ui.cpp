// The week window's choice of what an entry is booked on: the project list
// (all, active or recently booked projects), the budgets of the chosen
// project, the project and cost-code boxes, and the quick list of the
// activities the employee booked in the four weeks around the chosen date.

#include "hoursregistration/formureninput_ui.h"
#include "hoursregistration/hourslib.h"
#include "hoursregistration/weekplanner_ui.h"

#include "foundation/datasetroutines.h"
#include "foundation/dbgrid_ui.h"
#include "foundation/formatsettings.h"
#include "foundation/lists.h"
#include "foundation/strings.h"
#include "legacylib/datasetroutines.h"
#include "legacylib/vekcombobox_ui.h"
#include "platform/datasetmodel.h"
#include "platform/hooks.h"
#include "platform/userinteraction.h"
#include "settings/globals.h"

#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace tavo {

namespace {

const QColor kAlternateRow(0xEB, 0xFC, 0xEE);
const QColor kClosedBudget(0xEE, 0xB4, 0xB0);

// Which columns of the two grids are shown: an upper-case letter at a
// column's place shows it.
const QString kProjectLetters = QStringLiteral("ABcdefghijklmnopqrstuvwxy");
// Position in the string is position in the select result: here fields 1, 2, 3 and 6 are shown. A
// changed column order in the table therefore changes what the grid shows.
const QString kBudgetLetters = QStringLiteral("ABCdeFghi");

// A budget whose status letter lies in "xyz" is drawn closed.
bool drawnClosed(const QString& s)
{
    // The empty test is needed because contains() is true for an empty string, which would draw a
    // budget without a status as closed.
    const QString l = s.toLower();
    return !l.isEmpty() && QStringLiteral("xyz").contains(l);
}

// The cost-code column of the budgets grid: a mark for an open or closed
// budget in a square at the left of the cell, the code beside it.
class BudgetCodeDelegate : public QStyledItemDelegate
{
public:
    BudgetCodeDelegate(TDBGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    // Only the kcode column gets the mark; other columns go to the standard painting. The status
    // is read from the row being painted, not from the dataset's current record, so each line
    // shows its own state.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        Field* field = m_grid->ColumnField(index.column());
        Dataset* ds = m_grid->DataSet();
        if (!field || !ds || field->FieldName().compare(QStringLiteral("kcode"), Qt::CaseInsensitive) != 0) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        Field* s = ds->FindField(QStringLiteral("s"));
        const bool closed = s && drawnClosed(ds->ValueAt(index.row(), s->Index()).toString());
        const int side = option.rect.height();
        QStyleOptionViewItem rest = option;
        // The standard painting gets a rectangle that starts one cell height further right, so
        // text and selection colour stay clear of the mark.
        rest.rect.setLeft(option.rect.left() + side);
        QStyledItemDelegate::paint(painter, rest, index);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // The mark keeps 4 pixels free on each side: in a row 20 high the circle is 12 wide, and r
        // below becomes 3, so the strokes stay inside it.
        const QRectF mark = QRectF(option.rect.left(), option.rect.top(), side, side).adjusted(4, 4, -4, -4);
        painter->setPen(Qt::NoPen);
        painter->setBrush(closed ? QColor(0xC0, 0x39, 0x2B) : QColor(0x27, 0xAE, 0x60));
        painter->drawEllipse(mark);
        painter->setPen(QPen(Qt::white, 1.6));
        const QPointF c = mark.center();
        const qreal r = mark.width() / 4;
        if (closed) {
            painter->drawLine(c + QPointF(-r, -r), c + QPointF(r, r));
            painter->drawLine(c + QPointF(-r, r), c + QPointF(r, -r));
        } else {
            painter->drawLine(c + QPointF(-r, 0), c + QPointF(-r / 3, r * 0.8));
            painter->drawLine(c + QPointF(-r / 3, r * 0.8), c + QPointF(r, -r * 0.8));
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Adds the width of the square plus 20 spare pixels, so resizing columns to their contents
        // does not cut off the code: a hint of 40 by 20 becomes 80 by 20. There is no test on the
        // column, so the others get the extra width too.
        return {size.width() + size.height() + 20, size.height()};
    }

private:
    TDBGrid* m_grid;
};

// Makes the common look of both grids; the parent owns the result.
TDBGrid* readOnlyGrid(const QString& name, QWidget* parent)
{
    auto* grid = new TDBGrid(parent);
    grid->setObjectName(name);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setAlternatingRowColors(true);
    QPalette pal = grid->palette();
    pal.setColor(QPalette::AlternateBase, kAlternateRow);
    grid->setPalette(pal);
    grid->verticalHeader()->hide();
    // The hidden vertical header still decides the row height, here the font height plus 6 pixels.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    return grid;
}

} // namespace

// Creates the chooser, the two grids and the quick menu, and wires the boxes, tree and planner.
// Those last ones are used without being made here, so they must exist before this call. No query
// is opened here; the grids are only bound to their datasets.
void TFormUrenInput::buildSelectionPanel(QWidget* right, QVBoxLayout* layout)
{
    m_chooser = new QComboBox(right);
    m_chooser->setObjectName(QStringLiteral("ComboBox1"));
    m_chooser->addItems({QStringLiteral("Alle Projecten in TAVO"),
                         QStringLiteral("Actieve Projecten in TAVOuren"), QStringLiteral("Recent geboekt")});
    m_chooser->setCurrentIndex(1);
    // The activated signal comes only from a choice by the user. Combobox1SetIndex sets the index
    // itself, so a signal that also follows changes made in code would call it again.
    connect(m_chooser, &QComboBox::activated, this, [this](int index) { Combobox1SetIndex(index); });
    layout->addWidget(m_chooser);

    m_gridProj = readOnlyGrid(QStringLiteral("DBGridProj"), right);
    m_gridProj->SetDataSet(&m_dm.QueryPlanproj);
    m_gridProj->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* names = new QAction(QStringLiteral("Projectnaam syncroniseren"), m_gridProj);
    names->setObjectName(QStringLiteral("ActionProjectnamenUpdate"));
    names->setToolTip(QStringLiteral("Projectnamen synchroniseren met TAVO"));
    connect(names, &QAction::triggered, this, &TFormUrenInput::ActionProjectnamenUpdateExecute);
    auto* recent = new QAction(QStringLiteral("Update recent geboekt"), m_gridProj);
    recent->setToolTip(QStringLiteral("Update Mijn Projectenlijst met geselecteerde projecten"));
    connect(recent, &QAction::triggered, this, &TFormUrenInput::QuickListBuild);
    auto* active = new QAction(QStringLiteral("Selecteer Actieve Projecten"), m_gridProj);
    active->setToolTip(QStringLiteral("Projecten met status<>'XYZ'"));
    connect(active, &QAction::triggered, this, [this] { Combobox1SetIndex(1); });
    auto* mine = new QAction(QStringLiteral("Selecteer recente projecten"), m_gridProj);
    connect(mine, &QAction::triggered, this, &TFormUrenInput::SelectMyProjectRows);
    m_gridProj->addActions({names, recent, active, mine});
    connect(m_gridProj, &QAbstractItemView::clicked, this, [this] { DBGridProjCellClick(); });
    // Qt sends clicked for the first press of a double click, so DBGridProjCellClick has already
    // run when this handler starts. The budgets grid below works the same way.
    connect(m_gridProj, &QAbstractItemView::doubleClicked, this, [this] { DBGridProjDblClick(); });
    layout->addWidget(m_gridProj, 3);

    m_gridBudg = readOnlyGrid(QStringLiteral("DBGridBudg"), right);
    m_gridBudg->SetDataSet(&m_dm.QueryPlanBudg);
    m_gridBudg->setItemDelegate(new BudgetCodeDelegate(m_gridBudg));
    connect(m_gridBudg, &QAbstractItemView::clicked, this, [this] { DBGridBudgCellClick(); });
    connect(m_gridBudg, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        Field* f = m_gridBudg->ColumnField(index.column());
        // A column without a field passes an empty name, which DBGridBudgDblClick treats as any
        // column other than omschr.
        DBGridBudgDblClick(f ? f->FieldName() : QString());
    });
    layout->addWidget(m_gridBudg, 2);

    m_prnr->setPlaceholderText(QStringLiteral("<Kies Project>"));
    m_prnr->setToolTip(
        QStringLiteral("Gesecteerd project\nWis de tekst en voer (een deel van) de projectnaam of "
                       "projectnummer in"));
    m_kcode->setPlaceholderText(QStringLiteral("<Kies Kostencode>"));
    m_kcode->setToolTip(
        QStringLiteral("Gesecteerde Kostencode\nWis de tekst en voer (een deel van) de kostencode in"));
    connect(m_prnr, &TVekComboboxList::OnComplete, this, [this] { ComboBoxListPrnrComplete(); });
    connect(m_kcode, &TVekComboboxList::OnComplete, this, [this] { ComboBoxListKcodeComplete(); });
    // textEdited follows typing only, so the many setEditText calls in this code do not change the
    // default cost code through this path.
    connect(m_kcode->lineEdit(), &QLineEdit::textEdited, this, [this] { ComboBoxListKcodeChange(); });

    // Runs when the budget dataset scrolls. Only the first word is compared, so the box is left
    // alone as long as it already names the right project, whatever text follows the number.
    m_dm.FQueryPlanBudgAfterScrollCallback = [this](Dataset& ds) {
        // the project box follows the project the budgets belong to
        if (ds.Active() && m_dm.QueryPlanproj.Active() &&
            FirstWord(m_prnr->currentText()) != m_dm.QueryPlanproj.FieldText("prnr"))
            m_prnr->setEditText(PrnrDisplaystr());
    };
    // BudgetQueryRebind closes and reopens the query for each project, so the column choice and
    // widths are applied again after every open.
    m_dm.FQueryPlanBudgAfterOpenCallback = [this](Dataset& ds) {
        applyColumnLetters(ds, kBudgetLetters);
        m_gridBudg->resizeColumnsToContents();
    };

    // the quick list
    m_tree->setObjectName(QStringLiteral("TreeView1"));
    m_tree->setHeaderHidden(true);
    m_tree->setToolTip(QStringLiteral("Activiteiten sinds 4 weken voor gekozen datum"));
    m_tree->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* rebuild = new QAction(QStringLiteral("Snelkeuzelijst verversen"), m_tree);
    rebuild->setToolTip(QStringLiteral("Activiteiten 4 weken terug van gekozen datum"));
    connect(rebuild, &QAction::triggered, this, &TFormUrenInput::QuickListBuild);
    auto* collapse = new QAction(QStringLiteral("Snelkeuzelijst inklappen"), m_tree);
    connect(collapse, &QAction::triggered, m_tree, &QTreeView::collapseAll);
    auto* expand = new QAction(QStringLiteral("Snelkeuzelijst uitklappen"), m_tree);
    connect(expand, &QAction::triggered, m_tree, &QTreeView::expandAll);
    m_tree->addActions({rebuild, collapse, expand});
    connect(m_tree, &QTreeWidget::itemClicked, this, [this] { TreeView1Click(); });
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] { TreeView1DblClick(); });
    connect(m_quickRefresh, &QPushButton::clicked, this, [this] {
        ProjectTitlesRefill();
        QuickListBuild();
    });

    // the planner's context menu: the quick list's activities
    m_quickMenu = new QMenu(this);
    m_quickMenu->setObjectName(QStringLiteral("PopupMenuNewItems"));
    m_quickMenu->setToolTipsVisible(true);
    // Empties both boxes before an item can be picked, so values left from an earlier entry are
    // not still there when the new one is added.
    connect(m_quickMenu, &QMenu::aboutToShow, this, [this] {
        m_km->clear();
        m_onkost->clear();
    });
    m_planner->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_planner, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_quickMenu->popup(m_planner->mapToGlobal(at)); });
}

void TFormUrenInput::applyColumnLetters(Dataset& ds, const QString& letters)
{
    // The loop counts fields from 0 and the letters from 1, hence i + 1.
    for (int i = 0; i < ds.FieldCount(); ++i)
        ds.Fields(i)->SetVisible(IsUpperAt(letters, i + 1));
}

// ---- project lists -----------------------------------------------------------

void TFormUrenInput::Combobox1SetIndex(int index)
{
    m_chooser->setCurrentIndex(index);
    // Reads the index back instead of using the argument: QComboBox turns an index outside its
    // items into -1, so a call with 5, for instance, ends in the default branch and falls back to
    // the active projects.
    switch (m_chooser->currentIndex()) {
    case 0:
        ProjectsAllFill();
        break;
    case 1:
        ProjectsActiveFill();
        break;
    case 2:
        ProjectsMineFill();
        break;
    default:
        ShowMessage(
            QStringLiteral("Geen recente projecten in de afgelopen 4 weken\nSelecteer actieve projecten"));
        m_chooser->setCurrentIndex(1);
        ProjectsActiveFill();
        break;
    }
}

// Opens the project query with the SQL and filter as they stand, so a caller that wants another
// selection sets them first. The title list is cleared only after a successful open; on an error
// the old titles stay usable.
void TFormUrenInput::openProjectsAndTitles()
{
    Dataset& ds = m_dm.QueryPlanproj;
    if (!ds.Open()) {
        showTimed(ds.LastError());
        return;
    }
    AllProjectsUrenTitles.clear();
    legacy::DatasetFieldsToStrings(ds, QStringLiteral("prnr"), QStringLiteral("promschr"),
                                   AllProjectsUrenTitles);
    applyColumnLetters(ds, kProjectLetters);
}

// Always closes the query, so the table is read again, and removes the filter. LocateBudget
// depends on this to find projects that the active or recent selection leaves out.
void TFormUrenInput::ProjectsAllFill()
{
    loginfo(QStringLiteral("----ProjectsAllFill"));
    Dataset& ds = m_dm.QueryPlanproj;
    ds.Close();
    ds.SetSQL(QStringLiteral("Select * from planproj"));
    ds.SetFiltered(false);
    ds.SetFilter(QString());
    openProjectsAndTitles();
}

// Reopens only when the SQL text differs or the query is closed. After ProjectsAllFill the text is
// the same, so just the local filter changes and the table is not read again.
// AllProjectsUrenTitles is left as it was.
void TFormUrenInput::ProjectsActiveFill()
{
    Dataset& ds = m_dm.QueryPlanproj;
    const QString sql = QStringLiteral("Select * from planproj");
    if (ds.SQL() != sql) {
        ds.Close();
        ds.SetSQL(sql);
    }
    ds.SetFilter(QStringLiteral("praktief=True"));
    ds.SetFiltered(true);
    if (!ds.Active() && !ds.Open())
        showTimed(ds.LastError());
}

void TFormUrenInput::ProjectsMineFill()
{
    Dataset& ds = m_dm.QueryPlanproj;
    ds.Close();
    // Starts again from MyProjectsSet, so project numbers that were added to MyProjectsList alone
    // are dropped here.
    MyProjectsList = MyProjectsSet;
    TraceLine(QStringLiteral("MyProjectsSet:%1").arg(MyProjectsList));
    ds.SetSQL(QStringLiteral("Select * from planproj"));
    MyProjectsFilter(MyProjectsList);
    if (!ds.Open()) {
        showTimed(ds.LastError());
        return;
    }
    legacy::DatasetFieldsToStrings(ds, QStringLiteral("prnr"), QStringLiteral("promschr"),
                                   RecentProjectTitles);
    applyColumnLetters(ds, kProjectLetters);
}

// Limits both the project box and the project grid to the numbers in the comma list. It neither
// opens nor closes the dataset, so it serves ProjectsMineFill before the open as well as
// MyProjectsAdd afterwards.
void TFormUrenInput::MyProjectsFilter(const QString& list)
{
    const QString set = QuotedInList(list);
    m_prnr->SetItemFilterSet(set);
    // the numbers become quoted literals of the local filter: a number with
    // a quote in it filters as itself
    Dataset& ds = m_dm.QueryPlanproj;
    ds.SetFilter(SqlInCondition(QStringLiteral("prnr"), list));
    ds.SetFiltered(true);
}

// The filter has to be renewed before the search: with the old one a newly added project could
// still be hidden and Locate would miss it. The chooser's index is not changed.
void TFormUrenInput::MyProjectsAdd(const QString& prnr)
{
    AddToCommaList(MyProjectsList, prnr);
    MyProjectsFilter(MyProjectsList);
    m_dm.QueryPlanproj.Locate(QStringLiteral("prnr"), prnr);
}

// Filters first, so the marking covers just the projects in MyProjectsList.
void TFormUrenInput::SelectMyProjectRows()
{
    MyProjectsFilter(MyProjectsList);
    DBGridMarkAll(m_gridProj, true);
}

// Does nothing on an open dataset, so it can be called repeatedly without losing the current row
// or the selection in force.
void TFormUrenInput::DBGridProjinit()
{
    Dataset& ds = m_dm.QueryPlanproj;
    if (ds.Active())
        return;
    openProjectsAndTitles();
}

// Opens the budgets of the current project if none are open yet. To follow a change of project,
// call BudgetQueryRebind instead, since this one leaves an open query alone.
void TFormUrenInput::DBGridBudginit()
{
    if (m_dm.QueryPlanBudg.Active())
        return;
    BudgetQueryRebind();
}

// Fills KcodeTitles from the general code table as lines of code, space, description, such as "20
// Ontwerp"; the lookups on the first word rely on that form. The list is shared:
// ComboboxListKcodeRefill later replaces it with the budgets of one project. After a failed query
// it stays empty.
void TFormUrenInput::KcodeTitlesFill()
{
    KcodeTitles.clear();
    QSqlQuery q(m_dm.Connection1.Database());
    if (!q.exec(QStringLiteral("Select kcode, komschr from plankcode order by kcode"))) {
        loginfo(q.lastError().text());
        return;
    }
    while (q.next())
        KcodeTitles << q.value(0).toString() + u' ' + q.value(1).toString();
}

void TFormUrenInput::ProjectTitlesRefill()
{
    RecentProjectTitles.clear();
    legacy::DatasetFieldsToStrings(m_dm.QueryPlanproj, QStringLiteral("prnr"), QStringLiteral("promschr"),
                                   RecentProjectTitles);
}

// Loads the budgets of the project that QueryPlanproj stands on, so that dataset must be on the
// right row first. A failed open is only logged and leaves the query closed, which is why
// DBGridProjCellClick tests Active() afterwards.
void TFormUrenInput::BudgetQueryRebind()
{
    Dataset& ds = m_dm.QueryPlanBudg;
    ds.Close();
    ds.SetIndexFieldNames(QStringLiteral("kcode"));
    ds.SetParam(QStringLiteral("prnr"), m_dm.QueryPlanproj.FieldText("prnr"));
    if (!ds.Open())
        loginfo(ds.LastError());
}

// ---- the budget ---------------------------------------------------------------

bool TFormUrenInput::budgetOpen() const
{
    Dataset& ds = m_dm.QueryPlanBudg;
    if (!ds.Active() || ds.IsEmpty())
        return false;
    // This is a text comparison: an empty status, "a" or "W" sorts before "x" and counts as open,
    // while "x", "Y" and "z" count as closed.
    return ds.FieldText("s").toLower() < QStringLiteral("x");
}

// Goes to a project and one of its budgets and brings both boxes along. True means that the budget
// was found and is open. The side effects remain when it returns false: the chooser stands on all
// projects, the number has joined MyProjectsList and the code box has its new colour.
bool TFormUrenInput::LocateBudget(const QString& Aprnr, const QString& Akcode)
{
    if (Aprnr.isEmpty())
        return false;
    Combobox1SetIndex(0);
    AddToCommaList(MyProjectsList, FirstWord(Aprnr));
    Dataset& proj = m_dm.QueryPlanproj;
    const bool projectFound = proj.Locate(QStringLiteral("prnr"), FirstWord(Aprnr));
    // When the project is not found the budgets are not reloaded, and projectFound below keeps the
    // search from running in those of another project.
    if (projectFound)
        BudgetQueryRebind();
    PrnrTekst();
    loginfo(QStringLiteral("=====%1 planproj:%2<").arg(m_dm.QueryPlanBudg.RecordCount()).arg(Aprnr));
    const bool budgetFound =
        projectFound &&
        m_dm.QueryPlanBudg.Locate(QStringLiteral("prnr;kcode"), QVariantList{FirstWord(Aprnr), Akcode});
    // The update puts back the code the box showed before if this project has it too, so the text
    // of the located budget is written after it.
    ComboboxListKcodeUpdate(Akcode);
    if (budgetFound)
        KcodeTekst();
    // The check stands on the left so that it runs, and colours the code box, even when no budget
    // was found.
    return CheckBudgetafterlocate() && budgetFound;
}

bool TFormUrenInput::CheckBudgetafterlocate()
{
    const bool open = budgetOpen();
    QFont font = m_kcode->font();
    font.setItalic(!open);
    m_kcode->setFont(font);
    QPalette pal = m_kcode->palette();
    // The normal background is borrowed from m_pers, because the code box's own palette may still
    // hold the closed colour from the previous check.
    pal.setColor(QPalette::Base, open ? m_pers->palette().color(QPalette::Base) : kClosedBudget);
    m_kcode->setPalette(pal);
    return open;
}

void TFormUrenInput::PrnrKcodeToScreen(const QString& Aprnr, const QString& Akcode)
{
    if (LocateBudget(Aprnr, Akcode)) {
        m_prnr->setEditText(PrnrDisplaystr());
        m_kcode->setEditText(KcodeDisplaystr());
    } else {
        ShowMessage(QStringLiteral("Budget ") + Aprnr + u':' + Akcode + QStringLiteral(" onbekend"));
    }
}

// Puts the full title of a project in the project box and moves no dataset to it. Akcode serves
// only the panel and trace texts. False means the number is missing from the box's items or from
// AllProjectsUrenTitles, and the box text is then unchanged.
bool TFormUrenInput::SetPrnrKcode(const QString& Aprnr, const QString& Akcode)
{
    m_panels[0]->setText(QStringLiteral("%1:%2").arg(Aprnr, Akcode));
    TraceLine(QStringLiteral("SetPrnrKcode(%1,%2)").arg(Aprnr, Akcode));
    const QString word = FirstWord(Aprnr);
    int index = IndexOfFirstWord(word, m_prnr->AllItems());
    if (index < 0) {
        Combobox1SetIndex(1);
        index = IndexOfFirstWord(word, m_prnr->AllItems());
    }
    const int line = IndexOfFirstWord(word, AllProjectsUrenTitles);
    if (index < 0 || line < 0)
        return false;
    m_prnr->setEditText(AllProjectsUrenTitles[line]);
    return true;
}

// Moves to a project and reloads the budgets only if that is another one than before, so going to
// the same project keeps the current budget row. The kcode of the old budget is read before the
// move, because the reload replaces that row.
bool TFormUrenInput::GotoPrnr(const QString& Aprnr)
{
    const QString before = m_dm.QueryPlanproj.FieldText("prnr");
    const QString kcode = m_dm.QueryPlanBudg.FieldText("kcode");
    const bool found =
        !Aprnr.isEmpty() && m_dm.QueryPlanproj.Locate(QStringLiteral("prnr"), FirstWord(Aprnr));
    if (found && m_dm.QueryPlanproj.FieldText("prnr") != before) {
        BudgetQueryRebind();
        ComboboxListKcodeUpdate(kcode);
        // The new project has no budget for the code used so far, so the list drops down for the
        // user to pick another.
        if (IndexOfFirstWord(FirstWord(kcode), m_kcode->AllItems()) < 0)
            m_kcode->DropDown();
    }
    return found;
}

// Searches only the budgets now loaded, which are those of one project.
bool TFormUrenInput::GotoKcode(const QString& Akcode)
{
    if (Akcode.isEmpty())
        return false;
    return m_dm.QueryPlanBudg.Locate(QStringLiteral("kcode"), FirstWord(Akcode));
}

bool TFormUrenInput::GotoBudget(const QString& Aprnr, const QString& Akcode)
{
    // The order matters: GotoPrnr loads the budgets that GotoKcode then searches.
    return GotoPrnr(Aprnr) && GotoKcode(Akcode);
}

QString TFormUrenInput::PrnrDisplaystr() const
{
    return m_dm.QueryPlanproj.FieldText("prnr") + u' ' + m_dm.QueryPlanproj.FieldText("promschr");
}

QString TFormUrenInput::KcodeDisplaystr() const
{
    return m_dm.QueryPlanBudg.FieldText("kcode") + u' ' + m_dm.QueryPlanBudg.FieldText("omschr");
}

// Gives the box the complete title list and shows the current project. If that project has no line
// in the list, the box keeps its text.
void TFormUrenInput::PrnrTekst()
{
    m_prnr->SetAllItems(AllProjectsUrenTitles);
    const int line = IndexOfFirstWord(m_dm.QueryPlanproj.FieldText("prnr"), AllProjectsUrenTitles);
    if (line >= 0)
        m_prnr->setEditText(AllProjectsUrenTitles[line]);
}

void TFormUrenInput::KcodeTekst()
{
    m_kcode->setEditText(QStringLiteral("%1 %2").arg(m_dm.QueryPlanBudg.FieldText("kcode"),
                                                     m_dm.QueryPlanBudg.FieldText("omschr")));
}

// ---- the boxes ------------------------------------------------------------------

void TFormUrenInput::ComboBoxListPrnrComplete()
{
    const QString text = m_prnr->currentText();
    m_panels[0]->setText(QStringLiteral("ComboBoxListPrnrComplete: ") + text);
    loginfo(QStringLiteral("ComboBoxListPrnrComplete: ") + text);
    if (text.isEmpty())
        return;
    if (IndexOfContaining(AllProjectsUrenTitles, text) < 0) {
        ShowTimedMessage(QStringLiteral("ComboBoxListPrnrComplete had dit niet moeten melden"));
        return;
    }
    const QString word = FirstWord(text);
    if (word.isEmpty())
        return;
    // Splitting at the commas compares whole numbers; a plain text search would find "100" inside
    // "1001" and skip adding it.
    if (!MyProjectsList.split(u',').contains(word)) {
        m_prnr->SetItemFilterSet(MyProjectsList + u',' + word);
        MyProjectsAdd(word);
    }
    // Both arguments are read before anything moves, so the code shown for the old project is
    // looked up in the new one. If that fails the box is emptied and does not keep a code without
    // a budget here.
    if (!GotoBudget(FirstWord(m_prnr->currentText()), FirstWord(m_kcode->currentText())))
        m_kcode->setEditText(QString());
    CheckBudgetafterlocate();
}

void TFormUrenInput::ComboBoxListKcodeChange()
{
    const QString text = m_kcode->currentText();
    loginfo(QStringLiteral("ComboBoxListKcodeChange: ") + text);
    // The title line only has to contain the typed word, so a beginning such as "2" already
    // matches "20 Ontwerp" and is stored as the default until more is typed.
    if (!text.isEmpty() && IndexOfContaining(KcodeTitles, FirstWord(text)) >= 0)
        ComboboxListKcodeOK();
}

void TFormUrenInput::ComboboxListKcodeOK()
{
    loginfo(QStringLiteral("ComboboxListKcodeOK"));
    UrenDefaults().DefaultKcode = FirstWord(m_kcode->currentText());
}

void TFormUrenInput::ComboBoxListKcodeComplete()
{
    loginfo(QStringLiteral("ComboBoxListKcodeComplete: ") + m_kcode->currentText());
    ComboBoxListKcodeChange();
    // The search names the project as well as the code, so it cannot stop at a budget of another
    // project than the one in the box.
    m_dm.QueryPlanBudg.Locate(QStringLiteral("prnr;kcode"), QVariantList{FirstWord(m_prnr->currentText()),
                                                                         FirstWord(m_kcode->currentText())});
    CheckBudgetafterlocate();
}

// The argument is ignored; the lines come from the open budget dataset and replace KcodeTitles.
// With a closed dataset everything stays as it was.
void TFormUrenInput::ComboboxListKcodeRefill(const QStringList&)
{
    Dataset& ds = m_dm.QueryPlanBudg;
    if (!ds.Active())
        return;
    KcodeTitles.clear();
    legacy::DatasetFieldsToStrings(ds, QStringLiteral("kcode"), QStringLiteral("omschr"), KcodeTitles);
    m_kcode->clear();
    m_kcode->SetAllItems(KcodeTitles);
    m_kcode->Refill(true);
    loginfo(QStringLiteral("ComboboxListKcodeRefill: %1 items, Text=%2")
                .arg(KcodeTitles.size())
                .arg(m_kcode->currentText()));
    if (!KcodeTitles.isEmpty()) {
        // If the box names no code of this project, the current budget row is taken over as though
        // it had been clicked. That also sets the default code and, while an hours row is being
        // edited, writes to that row.
        if (!GotoKcode(m_kcode->currentText()))
            DBGridBudgCellClick();
    } else {
        m_kcode->setEditText(QString());
    }
}

// Refills the code list for the current project and then returns to the code the box showed
// before, if it is in the list. With "20 Ontwerp" remembered and budgets 20 and 21, the box ends
// on the line of 20 and DefaultKcode becomes "20". Akcode is only the text during the refill.
void TFormUrenInput::ComboboxListKcodeUpdate(const QString& Akcode)
{
    const QString remembered = m_kcode->currentText();
    m_kcode->setEditText(Akcode);
    ComboboxListKcodeRefill(KcodeTitles);
    const QString word = FirstWord(remembered);
    if (word.isEmpty())
        return;
    for (int i = 0; i < m_kcode->count(); ++i) {
        if (FirstWord(m_kcode->itemText(i)).compare(word, Qt::CaseInsensitive) == 0) {
            m_kcode->setCurrentIndex(i);
            m_kcode->setEditText(m_kcode->itemText(i));
            UrenDefaults().DefaultKcode = FirstWord(m_kcode->itemText(i));
            break;
        }
    }
}

// ---- the grids ----------------------------------------------------------------

void TFormUrenInput::DBGridProjCellClick()
{
    loginfo(QStringLiteral("DBGridProjCellClick"));
    Dataset& proj = m_dm.QueryPlanproj;
    const QString prnr = proj.FieldText("prnr");
    const QString line = LineStartingWith(RecentProjectTitles, prnr);
    // The title is built from the row itself when RecentProjectTitles has no line for this
    // project.
    m_prnr->setEditText(line.isEmpty() ? prnr + u' ' + proj.FieldText("promschr") : line);
    UrenDefaults().DefaultPrnr = FirstWord(m_prnr->currentText());
    // The budgets have to be reloaded before the code list is refilled, because the refill reads
    // them.
    BudgetQueryRebind();
    Dataset& budg = m_dm.QueryPlanBudg;
    if (budg.Active()) {
        ComboboxListKcodeRefill(KcodeTitles);
        GotoKcode(FirstWord(m_kcode->currentText()));
    }
    m_panels[0]->setText(budg.Active()
                             ? QStringLiteral("AllProjectsUrenTitles(%1 items) ComboProjectsList(%2 Items), "
                                              "ComboboxListKcode(%3 items), %4 ProjBudgRecords")
                                   .arg(AllProjectsUrenTitles.size())
                                   .arg(m_prnr->count())
                                   .arg(m_kcode->count())
                                   .arg(budg.RecordCount())
                             : QStringLiteral("DBGridBudg NOT active!"));
    CheckBudgetafterlocate();
}

void TFormUrenInput::DBGridProjDblClick()
{
    // Remembered before EmployeeSelect runs, so that the same project can be found again
    // afterwards.
    const QString prnr = m_dm.QueryPlanproj.FieldText("prnr");
    m_panels[0]->setText(QStringLiteral("Laatste Project:") + prnr);
    if (m_management)
        ActionShowkostencodesExecute();
    EmployeeSelect(m_pers->currentText());
    m_dm.QueryPlanproj.Locate(QStringLiteral("prnr"), prnr, loCaseInsensitive);
}

// Makes the current budget the choice for the next entry: default code, code box and an empty
// description. Callers that want a description must set it after this call.
void TFormUrenInput::DBGridBudgCellClick()
{
    Dataset& budg = m_dm.QueryPlanBudg;
    if (!budg.Active() || budg.IsEmpty())
        return;
    UrenDefaults().DefaultKcode = budg.FieldText("kcode");
    m_kcode->setEditText(budg.FieldText("kcode") + u' ' + budg.FieldText("omschr"));
    m_omschr->clear();
    Dataset& hours = m_dm.QueryUrenOpgv;
    // Fields are written only when the hours row is already being edited or inserted; merely
    // looking through the budgets changes no booked row.
    if (hours.State() == DatasetState::Edit || hours.State() == DatasetState::Insert) {
        hours.FieldByName(QStringLiteral("prnr"))->SetAsString(budg.FieldText("prnr"));
        hours.FieldByName(QStringLiteral("kcode"))->SetAsString(budg.FieldText("kcode"));
        hours.FieldByName(QStringLiteral("omschr"))->SetAsString(budg.FieldText("omschr"));
    }
    CheckBudgetafterlocate();
}

void TFormUrenInput::DBGridBudgDblClick(const QString& fieldName)
{
    // The first click of the double click has just emptied m_omschr through DBGridBudgCellClick.
    // Only a double click on the description column fills it again, and that has to happen before
    // the entry is added.
    if (fieldName.compare(QStringLiteral("omschr"), Qt::CaseInsensitive) == 0)
        m_omschr->setText(m_dm.QueryPlanBudg.FieldText("omschr"));
    ActionAddOpgvExecute();
    m_km->clear();
    m_onkost->clear();
}

// ---- the quick list -------------------------------------------------------------

void TFormUrenInput::QuickListBuild()
{
    const QDate day = m_calendar->selectedDate();
    const QString pers = m_pers->currentText().trimmed();
    // A query of its own leaves the current rows of the window's datasets where they are. With 29
    // March selected, an entry of 2 March differs 27 days and is listed; one of 1 March differs 28
    // and is not. Projects without entries drop out, because their difference is NULL.
    QSqlQuery q(m_dm.Connection1.Database());
    // entries later than the date count as well: the difference is then negative
    q.prepare(QStringLiteral("SELECT u.prnr, MAX(p.promschr), u.kcode, u.omschr, MAX(u.pers), MAX(u.startdt) "
                             "FROM planproj p LEFT JOIN urenopgv u ON u.prnr = p.prnr "
                             "WHERE DATEDIFF(:day, u.startdt) < 28%1 "
                             "GROUP BY u.prnr, u.kcode, u.omschr ORDER BY u.prnr, u.kcode")
                  .arg(pers.isEmpty() ? QString() : QStringLiteral(" AND u.pers = :pers")));
    q.bindValue(QStringLiteral(":day"), day);
    // Bound only when the condition was put in the SQL above; without an employee name the entries
    // of everyone are listed.
    if (!pers.isEmpty())
        q.bindValue(QStringLiteral(":pers"), pers);
    // Cleared before the query runs, so after an error the tree is empty and shows no choices of
    // an earlier date or employee.
    m_tree->clear();
    if (!q.exec()) {
        showTimed(q.lastError().text());
        return;
    }
    QTreeWidgetItem* project = nullptr;
    QString previous;
    while (q.next()) {
        const QString prnr = q.value(0).toString();
        const QString activity = q.value(2).toString() + u' ' + q.value(3).toString();
        // This relies on the ORDER BY: rows 1001/20, 1001/21 and 1002/20 give two project nodes
        // with two children and one. Unsorted rows would repeat a project.
        if (!project || prnr != previous) {
            project = new QTreeWidgetItem(m_tree, {prnr + u' ' + q.value(1).toString()});
            AddToCommaList(MyProjectsList, prnr);
            previous = prnr;
        }
        new QTreeWidgetItem(project, {activity});
        // Each row overwrites the one before, so Current ends on the last row in order of project
        // and code, not on the latest date.
        if (q.value(5).toDateTime() > QDateTime(QDate(1900, 1, 1), QTime(0, 0))) {
            Current.prnr = prnr;
            Current.kcode = q.value(2).toString();
        }
        if (m_switches.ExpertMode)
            loginfo(QStringLiteral("%1 %2 %3").arg(prnr, activity, q.value(4).toString()));
    }
    // The titles must be completed before the menu is built, since the menu copies the node texts.
    QuickListCompleteTitles();
    QuickMenuBuild();
    m_tree->expandAll();
    const QString defaultProject = FirstWord(UrenDefaults().DefaultPrnr);
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        if (!defaultProject.isEmpty() && FirstWord(m_tree->topLevelItem(i)->text(0)) == defaultProject)
            m_tree->scrollToItem(m_tree->topLevelItem(i));
    m_treeInfo->setText(QStringLiteral("Snelkeuzes van %1 sinds %2 :")
                            .arg(pers, FormatDateTime(FormatSettings().shortDateFormat,
                                                      TDateTime::fromQDate(day.addDays(-28)))));
    m_panels[0]->setText(QStringLiteral("Snelkeuzelijst vanaf: ") +
                         FormatDateTime(FormatSettings().shortDateFormat, TDateTime::fromQDate(day)));
}

void TFormUrenInput::QuickListCompleteTitles()
{
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* project = m_tree->topLevelItem(i);
        for (int c = 0; c < project->childCount(); ++c) {
            QTreeWidgetItem* node = project->child(c);
            // Only nodes without a description qualify: "20 " trims to its own first word and
            // becomes "20 Ontwerp", while "20 Details" stays as booked. The title comes from
            // KcodeTitles as last filled, and without a matching line the node keeps its text.
            if (node->text(0).trimmed() != FirstWord(node->text(0)))
                continue;
            const QString line = LineStartingWith(KcodeTitles, FirstWord(node->text(0)));
            if (!line.isEmpty())
                node->setText(0, line);
        }
    }
}

// Mirrors the tree as a menu with a submenu per project. The menu does not follow the tree by
// itself, so it has to be rebuilt after each change there.
void TFormUrenInput::QuickMenuBuild()
{
    m_quickMenu->clear();
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* project = m_tree->topLevelItem(i);
        QMenu* sub = m_quickMenu->addMenu(project->text(0));
        sub->menuAction()->setToolTip(QStringLiteral("selecteer activiteit"));
        sub->setToolTipsVisible(true);
        for (int c = 0; c < project->childCount(); ++c) {
            const QString caption = project->child(c)->text(0);
            const QString hint = project->text(0);
            QAction* a = sub->addAction(caption);
            a->setToolTip(hint);
            // The texts are captured by value, because the tree items are deleted at the next
            // QuickListBuild while the action may still be there.
            connect(a, &QAction::triggered, this,
                    [this, caption, hint] { PopupMenuNewItemClick(caption, hint); });
        }
    }
}

void TFormUrenInput::PopupMenuNewItemClick(const QString& caption, const QString& hint)
{
    TraceLine(QStringLiteral("New Item by PopupMenuNewItemClick"));
    QString plain = caption;
    // An ampersand marks a shortcut letter in menu texts, so it is taken out before the caption is
    // split.
    plain.remove(u'&');
    setWindowTitle(hint + u'>' + plain);
    QString rest = plain;
    // CutWord takes the code off the front: "20 Ontwerp" gives kcode "20" and leaves "Ontwerp" as
    // the description.
    const QString kcode = CutWord(rest);
    m_prnr->setEditText(hint);
    m_omschr->setText(rest.trimmed());
    // An entry is added only for a budget that exists and is open. The defaults are set after this
    // call because LocateBudget can itself change DefaultKcode while it refills the code list.
    if (LocateBudget(FirstWord(hint), kcode)) {
        TUrenDefaults& d = UrenDefaults();
        d.DefaultPrnr = FirstWord(hint);
        d.DefaultKcode = kcode;
        d.DefaultOmschr = rest.trimmed();
        m_prnr->setEditText(PrnrDisplaystr());
        ActionAddOpgvExecute();
    }
}

// Makes project, code and description the current choice without adding an entry. A missing
// project or budget does not stop the steps; it is reported once at the end.
void TFormUrenInput::QuickListChoose(const QString& project, const QString& kcode, const QString& description)
{
    const QString word = FirstWord(project);
    if (!m_prnr->ItemFilterSet().split(u',').contains(word))
        m_prnr->SetItemFilterSet(m_prnr->ItemFilterSet() + u',' + word);
    m_prnr->setEditText(project);
    bool ok = m_dm.QueryPlanproj.FieldText("prnr") == word ||
              m_dm.QueryPlanproj.Locate(QStringLiteral("prnr"), word);
    // Loads the budgets of the project, which the search for the code below needs.
    DBGridProjCellClick();
    const QString code = FirstWord(kcode);
    // The project's result stands last in the condition, so the code is searched even when the
    // project was not found.
    ok = (m_dm.QueryPlanBudg.FieldText("kcode") == code ||
          m_dm.QueryPlanBudg.Locate(QStringLiteral("kcode"), code)) &&
         ok;
    DBGridBudgCellClick();
    // Set after DBGridBudgCellClick, which empties the description box.
    UrenDefaults().DefaultOmschr = description;
    m_omschr->setText(description);
    if (!ok)
        ShowTimedMessage(QStringLiteral("Gekozen budget niet gevonden (") + project + QStringLiteral(": ") +
                         kcode + u')');
}

void TFormUrenInput::TreeView1Click()
{
    QTreeWidgetItem* node = m_tree->currentItem();
    if (!node)
        return;
    // A project node only moves the project grid; the boxes and defaults change when one of its
    // activities is clicked.
    if (!node->parent()) {
        m_dm.QueryPlanproj.Locate(QStringLiteral("prnr"), FirstWord(node->text(0)));
        return;
    }
    if (node->parent()->parent()) {
        m_panels[0]->setText(QStringLiteral("Kies een kostencode activiteit onder het project"));
        return;
    }
    QString rest = node->text(0);
    const QString kcode = CutWord(rest);
    const QString project = FirstWord(node->parent()->text(0));
    TraceLine(QStringLiteral("Treeviewselectie: %1,%2").arg(project, kcode));
    // The result is not used; the call is made for its effects. It reloads AllProjectsUrenTitles
    // and gives them to the project box, the two lists that SetPrnrKcode searches next.
    LocateBudget(project, kcode);
    if (SetPrnrKcode(project, kcode))
        QuickListChoose(m_prnr->currentText(), kcode, rest.trimmed());
    m_panels[0]->setText(QStringLiteral("Prnr:%1 Kcode:%2 Aomschr:%3").arg(project, kcode, node->text(0)));
}

void TFormUrenInput::TreeView1DblClick()
{
    TreeView1Click();
    // On a project node a double click does no more than a single one, since there is no activity
    // to enter.
    if (!m_tree->currentItem() || !m_tree->currentItem()->parent())
        return;
    const int begin = m_planner->SelBegin();
    // One cell is a quarter of an hour: 1.5 hours gives 6 cells. A small value such as 0.1 rounds
    // to 0 and is raised to 1, so the new item always has some length.
    const int cells = qMax(1, static_cast<int>(std::nearbyint(StrToFloatZero(m_uren->text()) * 4)));
    m_planner->SetSelection(m_planner->SelPosition(), begin, begin + cells);
    DBPlanner1ItemInsert(m_planner->SelPosition(), begin, begin + cells);
    m_planner->UnselectAll();
}

void TFormUrenInput::ActionProjectnamenUpdateExecute()
{
    const QString prnr = m_dm.QueryPlanproj.FieldText("prnr");
    const int found = m_dm.ProjectNameFromTavo(m_dm.QueryPlanproj);
    // A negative result is an error with its text in the module; zero means that the query worked
    // but no project matched, which gets its own message below.
    if (found < 0) {
        showTimed(m_dm.LastError());
        return;
    }
    m_panels[0]->setText(QString::number(found) + QStringLiteral(" items gevonden"));
    if (found == 0)
        ShowMessage(QStringLiteral("Projectnummer niet in TAVO :") + prnr);
}

} // namespace tavo
