/*
 * Builds the search dialog and keeps its widgets in step with the TFieldSearch it was given. State
 * and widgets are copied whole, by LoadFromSearch in one direction and StoreToSearch in the other.
 * Moving and checking items follow one order: store the widgets, change the state, load it again;
 * without the first step the user's latest selection would be lost. The m_loading flag keeps a
 * load from being taken for user input. SetGridBoldColumns stands apart from the dialog and
 * carries the checked fields over to the column titles of a grid.
 */
#include "database/fieldsearch_ui.h"

#include "database/gridpage_ui.h"
#include "database/textsearch.h"
#include "foundation/dbgrid_ui.h"
#include "foundation/formplacement_ui.h"
#include "foundation/translation_ui.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tavo {

// The dialog keeps a reference to search, so that object must outlive it. The state is loaded
// last, because LoadFromSearch writes to widgets that have to exist by then.
TFormDBTextSearch::TFormDBTextSearch(TFieldSearch& search, QWidget* parent)
    : QDialog(parent), m_search(search)
{
    setObjectName(QStringLiteral("FormDBTextSearch"));
    setWindowTitle(search.Caption);
    auto* layout = new QVBoxLayout(this);

    Panel2 = new QWidget(this);
    auto* p2 = new QHBoxLayout(Panel2);
    p2->setContentsMargins(0, 0, 0, 0);
    Label1 = new QLabel(QStringLiteral("Check de items waarin je wilt zoeken"), Panel2);
    p2->addWidget(Label1);
    layout->addWidget(Panel2);

    auto* middle = new QHBoxLayout;
    CheckListBoxFilter = new QListWidget(this);
    CheckListBoxFilter->setObjectName(QStringLiteral("CheckListBoxFilter"));
    CheckListBoxFilter->setSelectionMode(QAbstractItemView::ExtendedSelection);
    middle->addWidget(CheckListBoxFilter, 1);
    Panel3 = new QWidget(this);
    auto* p3 = new QVBoxLayout(Panel3);
    p3->setContentsMargins(0, 0, 0, 0);
    SpeedButtonUp = new QToolButton(Panel3);
    SpeedButtonUp->setObjectName(QStringLiteral("SpeedButtonUp"));
    SpeedButtonUp->setArrowType(Qt::UpArrow);
    SpeedButtonUp->setToolTip(QStringLiteral("Move up"));
    SpeedButtonDown = new QToolButton(Panel3);
    SpeedButtonDown->setObjectName(QStringLiteral("SpeedButtonDown"));
    SpeedButtonDown->setArrowType(Qt::DownArrow);
    SpeedButtonDown->setToolTip(QStringLiteral("Move up"));
    p3->addWidget(SpeedButtonUp);
    p3->addWidget(SpeedButtonDown);
    p3->addStretch();
    middle->addWidget(Panel3);
    layout->addLayout(middle, 1);

    CheckBoxAll = new QCheckBox(QStringLiteral("Check Selectie"), this);
    CheckBoxAll->setChecked(true);
    Button1 = new QPushButton(QStringLiteral("Clear"), this);
    Button1->setVisible(false);
    auto* row = new QHBoxLayout;
    row->addWidget(CheckBoxAll);
    row->addStretch();
    row->addWidget(Button1);
    layout->addLayout(row);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setVisible(false);
    ListViewDBFields = new QTreeWidget(this);
    ListViewDBFields->setHeaderLabels({QStringLiteral("Fieldname"), QStringLiteral("DisplayLabel"),
                                       QStringLiteral("ValueStr"), QStringLiteral("Strings")});
    ListViewDBFields->setVisible(false);

    Panel1 = new QWidget(this);
    auto* p1 = new QHBoxLayout(Panel1);
    p1->setContentsMargins(0, 0, 0, 0);
    Edit1 = new QLineEdit(Panel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    BitBtn1 = new QPushButton(QStringLiteral("OK"), Panel1);
    BitBtn1->setDefault(true);
    p1->addWidget(Edit1, 1);
    p1->addWidget(BitBtn1);
    layout->addWidget(Panel1);

    connect(SpeedButtonUp, &QToolButton::clicked, this, &TFormDBTextSearch::SpeedButtonUpClick);
    connect(SpeedButtonDown, &QToolButton::clicked, this, &TFormDBTextSearch::SpeedButtonDownClick);
    connect(CheckBoxAll, &QCheckBox::clicked, this, &TFormDBTextSearch::CheckBoxAllClick);
    connect(Button1, &QPushButton::clicked, this, &TFormDBTextSearch::Button1Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormDBTextSearch::BitBtn1Click);
    // itemChanged also fires for changes made by code. Without the flag, setFlags in
    // LoadFromSearch would store a row that is not checked yet and wipe the Checked value about to
    // be read. A change of selection does not fire it, so that reaches the state at the next
    // StoreToSearch.
    connect(CheckListBoxFilter, &QListWidget::itemChanged, this, [this] {
        if (!m_loading)
            StoreToSearch();
    });
    TranslateForm(this);
    resize(260, 360);
    LoadFromSearch();
}

void TFormDBTextSearch::LoadFromSearch()
{
    m_loading = true;
    setWindowTitle(m_search.Caption);
    CheckListBoxFilter->clear();
    for (const TFieldCheckItem& item : m_search.CheckListBoxFilter) {
        auto* w = new QListWidgetItem(item.Text, CheckListBoxFilter);
        w->setFlags(w->flags() | Qt::ItemIsUserCheckable);
        w->setCheckState(item.Checked ? Qt::Checked : Qt::Unchecked);
        // Selecting works only once the item is in a list; its constructor has already put it
        // there.
        w->setSelected(item.Selected);
    }
    ListViewDBFields->clear();
    for (const TDBFieldListItem& f : m_search.ListViewDBFields) {
        auto* w = new QTreeWidgetItem(ListViewDBFields,
                                      {f.Fieldname, f.Fielddisplaylabel, f.FieldValueStr, f.FieldValueStr});
        w->setCheckState(0, f.Checked ? Qt::Checked : Qt::Unchecked);
    }
    // Setting the text moves the cursor and clears the undo history, so an unchanged term is left
    // alone.
    if (Edit1->text() != m_search.Edit1)
        Edit1->setText(m_search.Edit1);
    Memo1->setPlainText(m_search.Memo1.join(QLatin1Char('\n')));
    m_loading = false;
}

void TFormDBTextSearch::StoreToSearch()
{
    // Rows and state items are paired by position. The smaller count keeps the index within both:
    // with 5 items and 3 rows, only items 0 to 2 are written.
    const int n = qMin(CheckListBoxFilter->count(), int(m_search.CheckListBoxFilter.size()));
    for (int i = 0; i < n; ++i) {
        const QListWidgetItem* w = CheckListBoxFilter->item(i);
        m_search.CheckListBoxFilter[size_t(i)].Checked = w->checkState() == Qt::Checked;
        m_search.CheckListBoxFilter[size_t(i)].Selected = w->isSelected();
    }
    m_search.Edit1 = Edit1->text();
}

void TFormDBTextSearch::InitChklistbox(Dataset* Adataset)
{
    m_search.InitChklistbox(Adataset);
    LoadFromSearch();
}

// Stores first, so the bold titles follow the check marks as they stand on screen. Without a grid
// or dataset the state is still stored.
void TFormDBTextSearch::DBGridColumFontSet(TDBGrid* ADBgrid)
{
    StoreToSearch();
    if (ADBgrid && ADBgrid->DataSet())
        SetGridBoldColumns(ADBgrid, m_search.BoldColumns(ADBgrid->DataSet()->FieldCount()));
}

// Runs the dialog modally and returns true on OK alone. When it is already on screen it is only
// reloaded and aligned, and the answer is false without waiting for the user.
bool TFormDBTextSearch::AComboboxTextSearch(QWidget* box)
{
    LoadFromSearch();
    if (box)
        AlignFormOnControl(this, Edit1, box);
    if (isVisible())
        return false;
    const bool ok = exec() == QDialog::Accepted;
    // Runs after a cancel too, so the checks and the term stay in the state whatever the result.
    StoreToSearch();
    return ok;
}

void TFormDBTextSearch::ChecklistBoxItemMove(int Astep)
{
    StoreToSearch();
    m_search.ChecklistBoxItemMove(Astep);
    LoadFromSearch();
    CheckListBoxFilter->setFocus();
}

// The box has already toggled when clicked arrives, so isChecked gives the new value, which goes
// to the selected items.
void TFormDBTextSearch::CheckBoxAllClick()
{
    StoreToSearch();
    m_search.CheckSelected(CheckBoxAll->isChecked());
    LoadFromSearch();
}

void TFormDBTextSearch::Button1Click()
{
    m_search.Memo1.clear();
    Memo1->clear();
}

// The widgets are stored before the state handles the click, so it works with the current term;
// accept then makes exec return Accepted.
void TFormDBTextSearch::BitBtn1Click()
{
    StoreToSearch();
    m_search.BitBtn1Click();
    accept();
}

void TFormDBTextSearch::FormShow()
{
    m_search.SelectChecked();
    LoadFromSearch();
    raise();
    const int count = CheckListBoxFilter->count();
    if (count > 0) {
        const int itemHeight = qMax(1, CheckListBoxFilter->sizeHintForRow(0));
        // Makes the height follow the number of rows: 10 rows of 18 pixels give 10 * 18 + 143 =
        // 323. An empty list keeps the size it had.
        resize(width(), count * itemHeight + 143);
    }
}

void TFormDBTextSearch::showEvent(QShowEvent* event)
{
    // The style's OK picture is fetched at the first showing: the icon
    // theme has no such name, and asking for it makes Qt read the fallback
    // theme's whole index, which the start need not pay for a hidden form.
    if (BitBtn1->icon().isNull())
        BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    FormShow();
    QDialog::showEvent(event);
}

// The vector is indexed by field, not by column position, so the order of the columns does not
// matter: a first column showing the field with index 3 takes bold[3]. A column without a field,
// or with an index past the end, becomes not bold.
void SetGridBoldColumns(TDBGrid* grid, const std::vector<bool>& bold)
{
    if (!grid || !grid->DataSet())
        return;
    for (int c = 0; c < grid->ColumnCount(); ++c) {
        const Field* f = grid->ColumnField(c);
        const int i = f ? f->Index() : -1;
        grid->ColumnRef(c).Bold = i >= 0 && i < int(bold.size()) && bold[size_t(i)];
    }
    grid->ColumnsChanged();
}

} // namespace tavo
