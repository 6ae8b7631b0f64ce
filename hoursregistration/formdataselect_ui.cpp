#include "hoursregistration/formdataselect_ui.h"

#include "hoursregistration/datamoduleuren.h"
#include "hoursregistration/gridfilter.h"

#include "foundation/datasetroutines.h"
#include "foundation/dbgrid_ui.h"
#include "foundation/formatsettings.h"
#include "foundation/lists.h"
#include "foundation/strings.h"
#include "legacylib/forms_ui.h"
#include "legacylib/vekcombobox_ui.h"
#include "platform/hooks.h"
#include "platform/userinteraction.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavo {

namespace {

struct TableInfo
{
    const char* caption;
    const char* sql;
    const char* letters; // shown columns
    const char* title;   // first part of the window's caption
};

const TableInfo kTables[] = {
    {"Uren", "select * from urenopgv order by startdt", "ABCDEFGHIJKlmnopqr", "Geregistreerde specificatie:"},
    {"Projecten", "select * from planproj", "ABCDEFGHIJKlmnopqrstuvwxy", "Projectstatus"},
    {"Budgetten", "select * from planbudg", "ABCDEFGHI", "Budgetten:"},
    {"Medewerkers", "select * from planpers", "ABCDEFGH", "Medewerkers:"},
};

// The columns of the projects table a director may change.
const QString kProjectEditLetters = QStringLiteral("aBCDEFGHijKlmnopqrstuvwxy");

constexpr int kTitleRow = 0, kSumRow = 1, kFromRow = 2, kToRow = 3;
constexpr int kRowTitleWidth = 40;

bool isNumeric(FieldType type)
{
    switch (type) {
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::Largeint:
    case FieldType::Float:
    case FieldType::BCD:
        return true;
    default:
        return false;
    }
}

QString sumText(double value)
{
    return FormatSettings().formatFloat(QStringLiteral("#,##0.##"), value);
}

} // namespace

TFormDataselect::TFormDataselect(TDataModuleUrenDAC& module, bool directorsMode, QWidget* parent)
    : QDialog(parent), m_dm(module), m_directors(directorsMode)
{
    setObjectName(QStringLiteral("FormDataselect"));
    setWindowTitle(QStringLiteral("Selectie Uren"));
    auto* outer = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    m_project = new legacy::TVekComboboxList(this);
    m_project->setObjectName(QStringLiteral("ComboBoxListPrnr"));
    m_project->setPlaceholderText(QStringLiteral("<Kies Project>"));
    m_project->setToolTip(QStringLiteral("Gesecteerd project\nWis de tekst en voer (een deel van) de projectnaam of "
                                         "projectnummer in"));
    m_project->setMinimumWidth(240);
    connect(m_project, &TVekComboboxList::OnComplete, this, [this] {
        m_onlyProject->setChecked(true);
        OnlyThisProject(true);
    });
    top->addWidget(m_project);
    m_onlyProject = new QCheckBox(QStringLiteral("Alleen dit project"), this);
    m_onlyProject->setObjectName(QStringLiteral("ActionOnlyThisProject"));
    connect(m_onlyProject, &QCheckBox::clicked, this, &TFormDataselect::OnlyThisProject);
    top->addWidget(m_onlyProject);
    auto* group = new QButtonGroup(this);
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
    m_search->setEditable(true);
    m_search->lineEdit()->setPlaceholderText(QStringLiteral("<Zoektekst>"));
    m_search->setMinimumWidth(180);
    connect(m_search, &QComboBox::editTextChanged, this, &TFormDataselect::TextSearch);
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
    connect(refresh, &QToolButton::clicked, this, [this] {
        if (m_filterOn->isChecked())
            SetFilterOn(true);
        Optellen();
    });
    top->addWidget(refresh);
    auto* add = new QToolButton(this);
    add->setObjectName(QStringLiteral("SpeedButtonOptellen"));
    add->setText(QStringLiteral("Σ"));
    add->setToolTip(QStringLiteral("Optellen"));
    connect(add, &QToolButton::clicked, this, &TFormDataselect::Optellen);
    top->addWidget(add);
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
        ShowTimedMessage(QStringLiteral("Herberekenen van interne en externe kosten\r\nin deze versie niet beschikbaar"));
    });
    auto* names = new QAction(QStringLiteral("Projectnaam sync"), m_grid);
    names->setObjectName(QStringLiteral("ActionProjectnameupdate"));
    names->setToolTip(QStringLiteral("Synchroniseer projectnaam met TAVO"));
    connect(names, &QAction::triggered, this, [this] {
        if (m_table != Projects)
            return;
        const QString prnr = Data().FieldByName(QStringLiteral("prnr"))->AsString();
        const int found = m_dm.ProjectNameFromTavo(Data());
        if (found < 0) {
            ShowMessage(m_dm.LastError());
            return;
        }
        m_status->setText(QString::number(found) + QStringLiteral(" items gevonden"));
        if (found == 0)
            ShowMessage(QStringLiteral("Projectnummer niet in TAVO :") + prnr);
    });
    m_grid->addActions({all, sumSel, copy, recalc, names});
    // a title click sorts on that column, a second one the other way
    m_grid->horizontalHeader()->setSectionsClickable(true);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        Field* f = m_grid->ColumnField(column);
        if (!f)
            return;
        Dataset& ds = Data();
        const QString asc = f->FieldName();
        ds.SetIndexFieldNames(ds.IndexFieldNames() == asc ? asc + QStringLiteral(" DESC") : asc);
    });
    outer->addWidget(m_grid, 1);

    auto* bottom = new QHBoxLayout;
    m_filterGrid = new QTableWidget(4, 0, this);
    m_filterGrid->setObjectName(QStringLiteral("StringGridDBFilter1"));
    m_filterGrid->setToolTip(QStringLiteral("Dubbelklik voor filteren op deze grenswaarden"));
    m_filterGrid->horizontalHeader()->hide();
    m_filterGrid->setVerticalHeaderLabels({QString(), QStringLiteral("Som"), QStringLiteral(">="), QStringLiteral("<=")});
    m_filterGrid->verticalHeader()->setDefaultSectionSize(20);
    m_filterGrid->verticalHeader()->setFixedWidth(kRowTitleWidth);
    m_filterGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_filterGrid->setFixedHeight(4 * 20 + 4);
    connect(m_filterGrid, &QTableWidget::cellDoubleClicked, this, [this] {
        m_filterOn->setChecked(true);
        SetFilterOn(true);
    });
    // the filter grid scrolls with the data grid
    connect(m_grid->horizontalScrollBar(), &QScrollBar::valueChanged, m_filterGrid->horizontalScrollBar(),
            &QScrollBar::setValue);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { realign(); });
    bottom->addWidget(m_filterGrid, 1);
    m_people = new TDBGrid(this);
    m_people->setObjectName(QStringLiteral("DBGrid2"));
    m_people->SetDataSet(&m_dm.QueryPlanPers);
    m_people->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_people->verticalHeader()->hide();
    m_people->setFixedSize(220, 4 * 20 + 4);
    m_people->setVisible(m_directors);
    bottom->addWidget(m_people);
    outer->addLayout(bottom);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    outer->addWidget(m_status);
    if (!m_dm.QueryPlanPers.Active())
        m_dm.QueryPlanPers.Open();
}

Dataset& TFormDataselect::Data() const
{
    return m_dm.Query1;
}

void TFormDataselect::SetProjectTitles(const QStringList& titles)
{
    m_project->SetAllItems(titles);
    m_project->Refill(false);
}

void TFormDataselect::SetProject(const QString& text)
{
    m_project->setEditText(text);
}

void TFormDataselect::ShowTable(int table)
{
    if (table < 0 || table > 3)
        return;
    m_table = table;
    m_tableButtons[table]->setChecked(true);
    Dataset& ds = Data();
    m_grid->SetDataSet(nullptr);
    ds.Close();
    ds.SetFiltered(false);
    ds.SetFilter(QString());
    ds.SetIndexFieldNames(QString());
    m_gridFilter.clear();
    m_filterOn->setChecked(false);
    if (!ds.Open(QString::fromLatin1(kTables[table].sql))) {
        m_status->setText(ds.LastError());
        return;
    }
    const QString letters = QString::fromLatin1(kTables[table].letters);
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
        for (int i = 0; i < m_grid->ColumnCount(); ++i)
            m_grid->ColumnRef(i).ReadOnly = !IsUpperAt(kProjectEditLetters, i + 1);
        m_grid->ColumnsChanged();
    }
    if (table == Hours)
        legacy::DBGridAutoSizeColumns(m_grid);
    else
        m_grid->resizeColumnsToContents();
    filterGridInit();
    applyFilters();
    FormInfo();
}

void TFormDataselect::filterGridInit()
{
    m_filterGrid->clearContents();
    m_filterGrid->setColumnCount(m_grid->ColumnCount());
    for (int c = 0; c < m_grid->ColumnCount(); ++c) {
        Field* f = m_grid->ColumnField(c);
        auto* title = new QTableWidgetItem(f ? f->DisplayLabel() : QString());
        title->setFlags(Qt::ItemIsEnabled);
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        m_filterGrid->setItem(kTitleRow, c, title);
        auto* sum = new QTableWidgetItem;
        sum->setFlags(Qt::ItemIsEnabled);
        sum->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_filterGrid->setItem(kSumRow, c, sum);
        m_filterGrid->setItem(kFromRow, c, new QTableWidgetItem);
        m_filterGrid->setItem(kToRow, c, new QTableWidgetItem);
    }
    realign();
}

void TFormDataselect::realign()
{
    for (int c = 0; c < m_filterGrid->columnCount() && c < m_grid->ColumnCount(); ++c) {
        m_filterGrid->setColumnHidden(c, m_grid->isColumnHidden(c));
        m_filterGrid->setColumnWidth(c, m_grid->columnWidth(c));
    }
}

QString TFormDataselect::projectCondition() const
{
    const QString prnr = FirstWord(m_project->currentText());
    if (!m_onlyProject->isChecked() || prnr.isEmpty() || m_table == Employees)
        return {};
    return QStringLiteral("prnr = ") + GridFilterLiteral(FieldType::String, prnr);
}

QString TFormDataselect::searchCondition() const
{
    const QString text = m_search->currentText().trimmed();
    Dataset& ds = Data();
    if (text.isEmpty() || !ds.Active())
        return {};
    QString filter;
    for (int c = 0; c < m_grid->ColumnCount(); ++c) {
        Field* f = m_grid->ColumnField(c);
        if (f && m_grid->ColumnShown(c))
            AddLikeFilter(filter, ds, f->FieldName(), text);
    }
    return filter;
}

void TFormDataselect::applyFilters()
{
    Dataset& ds = Data();
    if (!ds.Active())
        return;
    QStringList parts;
    for (const QString& p : {projectCondition(), searchCondition(), m_filterOn->isChecked() ? m_gridFilter : QString()})
        if (!p.isEmpty())
            parts << u'(' + p + u')';
    ds.SetFilterOptions(foCaseInsensitive);
    if (!ds.SetFilter(parts.join(QStringLiteral(" AND ")))) {
        m_status->setText(QStringLiteral("Filter %1: Failed").arg(parts.join(QStringLiteral(" AND "))));
        return;
    }
    ds.SetFiltered(!parts.isEmpty());
    Optellen();
}

void TFormDataselect::OnlyThisProject(bool on)
{
    m_onlyProject->setChecked(on);
    applyFilters();
    m_status->setText(QStringLiteral("Filter:%1").arg(Data().Filter()));
    FormInfo();
}

void TFormDataselect::TextSearch(const QString&)
{
    applyFilters();
}

void TFormDataselect::SetFilterCell(const QString& fieldName, int row, const QString& value)
{
    for (int c = 0; c < m_grid->ColumnCount(); ++c) {
        Field* f = m_grid->ColumnField(c);
        if (f && f->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            m_filterGrid->item(row == 0 ? kFromRow : kToRow, c)->setText(value);
    }
}

QString TFormDataselect::FilterText() const
{
    QList<TGridFilterColumn> columns;
    for (int c = 0; c < m_grid->ColumnCount() && c < m_filterGrid->columnCount(); ++c) {
        Field* f = m_grid->ColumnField(c);
        if (!f)
            continue;
        columns.append({f->FieldName(), f->DataType(), m_filterGrid->item(kFromRow, c)->text(),
                        m_filterGrid->item(kToRow, c)->text()});
    }
    return GridFilterText(columns);
}

void TFormDataselect::SetFilterOn(bool on)
{
    m_filterOn->setChecked(on);
    m_gridFilter = on ? FilterText() : QString();
    m_status->setText(on ? QStringLiteral("Filter : ") + m_gridFilter : QStringLiteral("Filter Uit"));
    const QString status = m_status->text();
    applyFilters();
    if (!m_status->text().endsWith(QStringLiteral(": Failed")))
        m_status->setText(status);
}

void TFormDataselect::Optellen()
{
    Dataset& ds = Data();
    if (!ds.Active())
        return;
    QStringList parts;
    for (int c = 0; c < m_grid->ColumnCount() && c < m_filterGrid->columnCount(); ++c) {
        Field* f = m_grid->ColumnField(c);
        QTableWidgetItem* cell = m_filterGrid->item(kSumRow, c);
        if (!f || !cell)
            continue;
        if (!isNumeric(f->DataType()) || f->DataType() == FieldType::AutoInc) {
            cell->setText(QString());
            continue;
        }
        double sum = 0;
        for (int r = 0; r < ds.RecordCount(); ++r)
            sum += ds.ValueAt(r, f->Index()).toDouble();
        cell->setText(sumText(sum));
        if (m_table == Hours && m_grid->ColumnShown(c))
            parts << f->DisplayLabel() + QStringLiteral(": ") + sumText(sum);
    }
    m_status->setText(QStringLiteral("%1 regels  %2").arg(ds.RecordCount()).arg(parts.join(QStringLiteral("  "))));
}

void TFormDataselect::SumSelected()
{
    Dataset& ds = Data();
    if (!ds.Active() || m_grid->SelectedCount() == 0) {
        m_status->setText(QStringLiteral("Geen records geselecteerd"));
        return;
    }
    for (int c = 0; c < m_grid->ColumnCount() && c < m_filterGrid->columnCount(); ++c) {
        Field* f = m_grid->ColumnField(c);
        if (!f || !isNumeric(f->DataType()))
            continue;
        double sum = 0;
        for (const QByteArray& b : m_grid->SelectedRows()) {
            const int row = ds.RowOfBookmark(b);
            if (row >= 0)
                sum += ds.ValueAt(row, f->Index()).toDouble();
        }
        m_filterGrid->item(kSumRow, c)->setText(sumText(sum));
    }
    m_status->setText(QStringLiteral("Som van %1 geselecteerde regels").arg(m_grid->SelectedCount()));
}

void TFormDataselect::CopyToClipboard()
{
    Dataset& ds = Data();
    QStringList lines;
    for (const QByteArray& b : m_grid->SelectedRows()) {
        const int row = ds.RowOfBookmark(b);
        if (row < 0)
            continue;
        QStringList values;
        for (int c = 0; c < m_grid->ColumnCount(); ++c) {
            Field* f = m_grid->ColumnField(c);
            if (!f || !m_grid->ColumnShown(c))
                continue;
            QString v = ds.ValueAt(row, f->Index()).toString();
            v.replace(u'\t', u' ').replace(u'\r', u' ').replace(u'\n', u' ');
            values << v;
        }
        lines << values.join(u'\t');
    }
    QApplication::clipboard()->setText(lines.join(u'\n'));
}

void TFormDataselect::FormInfo()
{
    const QString first = QString::fromLatin1(kTables[m_table].title);
    QString second;
    if (m_table != Employees)
        second = m_onlyProject->isChecked() ? m_project->currentText() + QStringLiteral(": ") : QStringLiteral("Alle");
    setWindowTitle(QStringLiteral("%1 : Project [%2]").arg(first, second));
}

QString TFormDataselect::StatusText() const
{
    return m_status->text();
}

QString TFormDataselect::SumText(const QString& fieldName) const
{
    for (int c = 0; c < m_grid->ColumnCount() && c < m_filterGrid->columnCount(); ++c) {
        Field* f = m_grid->ColumnField(c);
        if (f && f->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return m_filterGrid->item(kSumRow, c)->text();
    }
    return {};
}

} // namespace tavo
