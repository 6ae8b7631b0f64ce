/*
 * Builds the page around the main grid and turns the calls of the StreamGrid interface into
 * changes on that grid, its columns and the record navigator. SetDataSet gives the grid and the
 * navigator the same dataset; after that the page asks the grid for it and keeps no pointer of its
 * own. Column calls take a position, while the grey marks and drop-down row counts are remembered
 * by lower-case field name. Navigator clicks go straight to the dataset, and a refusal travels as
 * failed and then userInfo to whoever listens to the page. Changes of the status filter leave as
 * stateFilterChanged; nothing is fetched here.
 */
#include "database/gridpage_ui.h"
#include "database/fieldsearch_ui.h"

#include "foundation/datasetroutines.h"
#include "foundation/dbgrid_ui.h"
#include "foundation/editablecombo_ui.h"
#include "foundation/formatsettings.h"
#include "platform/dataset.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavo {

// Paints the text of read-only columns grey; such columns have no editor.
class GreyDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Grey is set only where the model gives no foreground colour of its own, so a colour from the
    // model wins over the delegate.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base call fills the option, palette included, from the index; it has to run first or
        // it could overwrite the grey.
        QStyledItemDelegate::initStyleOption(option, index);
        if (!index.data(Qt::ForegroundRole).isValid()) // not a selected row
            option->palette.setColor(QPalette::Text, QColor(0x80, 0x80, 0x80));
    }
};

// ---- TDBNavigator -------------------------------------------------------------------

namespace {

// One row per navigator button. The constructor builds the buttons from these rows, and the other
// methods find them again by the same index.
struct NavigatorButtonInfo
{
    // A bit of the NavigatorButtons mask, so it serves both to identify one button and to test
    // whether it is visible.
    NavigatorButton button;
    const char* icon;
    // Text on the button when the icon theme has no icon of that name.
    const char* fallback;
    const char* hint;
};

// The order here is the order on the bar. m_buttons is filled in the same order, so row i always
// describes m_buttons[i]; a button added outside this table would break that pairing.
const NavigatorButtonInfo kNavigatorButtons[] = {
    {nbFirst, "go-first", "|<", "Eerste record"},
    {nbPrior, "go-previous", "<", "Vorige record"},
    {nbNext, "go-next", ">", "Volgende record"},
    {nbLast, "go-last", ">|", "Laaste record"},
    {nbInsert, "list-add", "+", "Invoegen record"},
    {nbDelete, "list-remove", "-", "Wis record"},
    {nbEdit, "accessories-text-editor", "^", "Edit record"},
    {nbPost, "document-save", "v", "Bevestig edit"},
    {nbCancel, "process-stop", "x", "Afbreken edit"},
    {nbRefresh, "view-refresh", "@", "Ververs data"},
};

} // namespace

TDBNavigator::TDBNavigator(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DBNavigator1"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    for (const NavigatorButtonInfo& info : kNavigatorButtons) {
        auto* b = new QToolButton(this);
        const QIcon icon = QIcon::fromTheme(QString::fromLatin1(info.icon));
        if (icon.isNull())
            b->setText(QString::fromLatin1(info.fallback));
        else
            b->setIcon(icon);
        b->setToolTip(QString::fromLatin1(info.hint));
        b->setAutoRaise(true);
        // The handler keeps its own copy of the flag, so a click reaches Click with the button it
        // was made for.
        const NavigatorButton which = info.button;
        connect(b, &QToolButton::clicked, this, [this, which] { Click(which); });
        layout->addWidget(b);
        m_buttons << b;
    }
    // The stretch takes up the spare width, which keeps the buttons together at the left.
    layout->addStretch();
}

// Compares for equality, not by bit: a mask of two buttons combined matches no row and gives
// nullptr.
QToolButton* TDBNavigator::Button(NavigatorButton button) const
{
    for (int i = 0; i < m_buttons.size(); ++i)
        if (kNavigatorButtons[i].button == button)
            return m_buttons[i];
    return nullptr;
}

// The mask is kept as well as applied, because Click tests it too. With nbFirst | nbLast, two
// buttons remain and the other commands are refused.
void TDBNavigator::SetVisibleButtons(NavigatorButtons buttons)
{
    m_visible = buttons;
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setVisible((buttons & kNavigatorButtons[i].button) != 0);
}

// Can also be called directly, without a mouse click. It does nothing when there is no dataset,
// the dataset is closed, or the button is not in the visible mask, so hiding a button also blocks
// its command.
void TDBNavigator::Click(NavigatorButton button)
{
    if (!m_dataset || !m_dataset->Active() || !(m_visible & button))
        return;
    // Stays true for the four moves and for Cancel, whose outcome is not looked at; only insert,
    // delete, edit, post and refresh can lead to the failed signal.
    bool ok = true;
    switch (button) {
    case nbFirst:
        m_dataset->First();
        break;
    case nbPrior:
        m_dataset->Prior();
        break;
    case nbNext:
        m_dataset->Next();
        break;
    case nbLast:
        m_dataset->Last();
        break;
    case nbInsert:
        ok = m_dataset->Insert();
        break;
    case nbDelete:
        ok = m_dataset->Delete();
        break;
    case nbEdit:
        ok = m_dataset->Edit();
        break;
    case nbPost:
        ok = m_dataset->Post();
        break;
    case nbCancel:
        m_dataset->Cancel();
        break;
    case nbRefresh:
        ok = m_dataset->Refresh();
        break;
    }
    if (!ok)
        emit failed(m_dataset->LastError());
}

// ---- TGridPage ----------------------------------------------------------------------

TGridPage::TGridPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheetDBGrid"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);

    auto* bar = new QHBoxLayout;
    bar->setSpacing(4);
    auto* statePanel = PanelState = new QWidget(this);
    statePanel->setObjectName(QStringLiteral("PanelState"));
    auto* stateLayout = new QHBoxLayout(statePanel);
    stateLayout->setContentsMargins(0, 0, 0, 0);
    ComboBoxState = new QComboBox(statePanel);
    ComboBoxState->setObjectName(QStringLiteral("ComboBoxState"));
    // Must come before setEditText, which has an effect only on an editable combo box.
    MakeEditable(ComboBoxState);
    // Set before the signals are connected below, so the starting text does not cause a
    // stateFilterChanged.
    ComboBoxState->setEditText(QStringLiteral("XYZ"));
    ComboBoxState->setToolTip(QStringLiteral("Statusfilter"));
    ComboBoxState->setMinimumContentsLength(6);
    CheckBoxState = new QCheckBox(QStringLiteral("Filter"), statePanel);
    CheckBoxState->setObjectName(QStringLiteral("CheckBoxState"));
    CheckBoxState->setToolTip(QStringLiteral("Status wel of niet (default Z=onzichtbaar)"));
    stateLayout->addWidget(ComboBoxState);
    stateLayout->addWidget(CheckBoxState);
    DBNavigator1 = new TDBNavigator(this);
    bar->addWidget(DBNavigator1);
    bar->addStretch();
    bar->addWidget(statePanel);
    layout->addLayout(bar);

    DBGrid1 = new TDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setAlternatingRowColors(true);
    // With this policy Qt emits customContextMenuRequested instead of handling the right click
    // itself; the popup connection below depends on it.
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(DBGrid1, 1);
    // One delegate serves all grey columns. The grid is its parent and deletes it;
    // setItemDelegateForColumn does not take ownership.
    m_greyDelegate = new GreyDelegate(DBGrid1);
    // Puts the default colour and the read-only state into the grid itself, so that it agrees with
    // the members from the start.
    SetAlternateRowColour(m_alternate);
    SetGridEditing(false);

    auto menu = [this](const char* name) {
        auto* m = new QMenu(this);
        m->setObjectName(QString::fromLatin1(name));
        return m;
    };
    PopupMenuProjects = menu("PopupMenuProjects");
    PopupMenuActions = menu("PopupMenuActions");
    PopupMenuContacts = menu("PopupMenuContacts");
    PopupMenuAnySql = menu("PopupMenuAnySql");
    PopupMenuAnySqlExpert = menu("PopupMenuAnySqlExpert");
    // The only menu filled here, with the two commands below. The others start empty, and an empty
    // menu is not popped up.
    PopupMenuDBGrid = menu("PopupMenuDBGrid");
    PopupDocsFit =
        PopupMenuDBGrid->addAction(QStringLiteral("&Smalst"), this, &TGridPage::PopupDocsFitExecute);
    PopupDocsFit->setObjectName(QStringLiteral("PopupDocsFit"));
    PopUpDocsSum =
        PopupMenuDBGrid->addAction(QStringLiteral("&Optellen"), this, &TGridPage::PopUpDocsSumExecute);
    PopUpDocsSum->setObjectName(QStringLiteral("PopUpDocsSum"));

    // The menu is looked up at the moment of the click, so a change by SetPopupMenu counts from
    // the next right click. The position is in viewport coordinates, hence the mapping through the
    // viewport and not through the grid.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (QMenu* m = CurrentPopupMenu(); m && !m->isEmpty())
            m->popup(DBGrid1->viewport()->mapToGlobal(pos));
    });
    // Fires for typing, for a choice from the list and for a text set by code. The check box below
    // uses clicked, which setChecked does not emit, so setting it from code causes no new fetch.
    connect(ComboBoxState, &QComboBox::currentTextChanged, this, &TGridPage::stateFilterChanged);
    connect(CheckBoxState, &QCheckBox::clicked, this, &TGridPage::stateFilterChanged);
    connect(DBNavigator1, &TDBNavigator::failed, this, &TGridPage::userInfo);
}

TGridPage::~TGridPage() = default;

void TGridPage::SetDataSet(Dataset* dataset)
{
    DBGrid1->SetDataSet(dataset);
    DBNavigator1->SetDataSet(dataset);
    // The model is asked for after the grid has its dataset. Each reset can rebuild the columns,
    // so the key column is looked for again every time.
    if (DBGrid1->model())
        connect(DBGrid1->model(), &QAbstractItemModel::modelReset, this, &TGridPage::hideSurrogateKey);
    // Needed besides the connection, because a reset that happened before connecting is not seen.
    hideSurrogateKey();
}

void TGridPage::hideSurrogateKey()
{
    // The invented key of a register table is its last column; no user reads it.
    const int last = ColumnCount() - 1;
    // With no columns last is -1, with one column it is 0; a sole column is left visible, so the
    // grid is not emptied by this.
    if (last < 1)
        return;
    const Field* f = DBGrid1->ColumnField(last);
    // All three must hold: the last position, an AutoInc type and the name "id" in any case. An
    // "id" of another type stays visible.
    if (f && f->DataType() == FieldType::AutoInc &&
        f->FieldName().compare(QLatin1String("id"), Qt::CaseInsensitive) == 0)
        DBGrid1->setColumnHidden(last, true);
}

// GridPopupMenu::None leaves the switch and ends at nullptr, which the right-click handler takes
// as no menu.
QMenu* TGridPage::CurrentPopupMenu() const
{
    switch (m_popup) {
    case GridPopupMenu::Projects:
        return PopupMenuProjects;
    case GridPopupMenu::Actions:
        return PopupMenuActions;
    case GridPopupMenu::Contacts:
        return PopupMenuContacts;
    case GridPopupMenu::AnySql:
        return PopupMenuAnySql;
    case GridPopupMenu::AnySqlExpert:
        return PopupMenuAnySqlExpert;
    case GridPopupMenu::DBGrid:
        return PopupMenuDBGrid;
    case GridPopupMenu::None:
        break;
    }
    return nullptr;
}

void TGridPage::PopupDocsFitExecute()
{
    Dataset* ds = GridDataset();
    if (!ds || !ds->Active())
        return;
    // A field that reads "1001" in the current row gets width 4, an empty text gets 1. Longer
    // texts in other rows do not count.
    for (int i = 0; i < ds->FieldCount(); ++i)
        ds->Fields(i)->SetDisplayWidth(qMax(1, int(ds->Fields(i)->AsString().size())));
}

// Works from the column's title back to a field name, then sums that field. Without an open
// dataset or a selected column it returns silently; otherwise a text is sent, either the sum or
// the failure message.
void TGridPage::PopUpDocsSumExecute()
{
    Dataset* ds = GridDataset();
    const int column = DBGrid1->SelectedIndex();
    if (!ds || !ds->Active() || !validColumn(column))
        return;
    const QString label = ColumnTitle(column);
    QString text;
    try {
        const QString field = FieldNameByDisplayName(*ds, label);
        const Field* f = ds->FindField(field);
        // A title that leads to no field, and a field holding text, are treated as errors before
        // any summing starts.
        if (!f || IsTextField(*f))
            throw DatasetError(label);
        text =
            QStringLiteral("Som:") + FormatFloat(QStringLiteral("€ #,##0.00"), DatasetFieldSum(*ds, field));
    } catch (const std::exception&) {
        text = label + QStringLiteral("kon niet opgeteld worden");
    }
    emit userInfo(text);
}

Dataset* TGridPage::GridDataset() const
{
    return DBGrid1->DataSet();
}

// Asks whether the grid itself was hidden. isVisible would also be false while the page or its
// window is not on screen.
bool TGridPage::GridVisible() const
{
    return !DBGrid1->isHidden();
}

void TGridPage::SetGridVisible(bool visible)
{
    DBGrid1->setVisible(visible);
}

void TGridPage::SetGridEnabled(bool enabled)
{
    DBGrid1->setEnabled(enabled);
}

void TGridPage::SetGridEditing(bool editing)
{
    m_editing = editing;
    // A double click opens the record (its file, contact or address); a
    // click on the current cell or typing edits it.
    DBGrid1->setEditTriggers(editing
                                 ? QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                                       QAbstractItemView::AnyKeyPressed
                                 : QAbstractItemView::NoEditTriggers);
}

void TGridPage::SetAlternateRowColour(quint32 colour)
{
    // The colour is kept as given, before any blending, so AlternateRowColour returns what the
    // caller set.
    m_alternate = colour;
    QPalette p = DBGrid1->palette();
    QColor alternate = QColor::fromRgb(colour);
    // In the dark look the stream's light colour becomes a tint of the dark
    // base, so the light text stays readable on every other row.
    const QColor base = QApplication::palette(DBGrid1).color(QPalette::Base);
    // Below half lightness the base counts as dark, and each channel becomes one part colour and
    // three parts base. For a channel of 243 on a base of 40 that is (243 + 120) / 4 = 90. The mix
    // is made at the time of the call and does not follow a later palette change.
    if (base.lightness() < 128)
        alternate = QColor((alternate.red() + 3 * base.red()) / 4, (alternate.green() + 3 * base.green()) / 4,
                           (alternate.blue() + 3 * base.blue()) / 4);
    p.setColor(QPalette::AlternateBase, alternate);
    DBGrid1->setPalette(p);
}

void TGridPage::AutoSize()
{
    DBGridAutoSize(DBGrid1);
}

// Guards most column methods, so that a position such as -1 gives an empty or neutral answer, or
// no change. Setting a width or the selected column passes the number on to the grid unchecked.
bool TGridPage::validColumn(int column) const
{
    return column >= 0 && column < DBGrid1->ColumnCount();
}

int TGridPage::ColumnCount() const
{
    return DBGrid1->ColumnCount();
}

QString TGridPage::ColumnFieldName(int column) const
{
    return validColumn(column) ? DBGrid1->Column(column).FieldName : QString();
}

// The field's display name goes before the grid column's own title, which is used only when the
// column has no field. PopUpDocsSumExecute relies on this, as it looks the field up by its display
// name.
QString TGridPage::ColumnTitle(int column) const
{
    if (!validColumn(column))
        return {};
    if (const Field* f = DBGrid1->ColumnField(column))
        return f->DisplayName();
    return DBGrid1->Column(column).Title;
}

bool TGridPage::ColumnReadOnly(int column) const
{
    return validColumn(column) && DBGrid1->Column(column).ReadOnly;
}

void TGridPage::SetColumnReadOnly(int column, bool readOnly)
{
    if (!validColumn(column))
        return;
    DBGrid1->ColumnRef(column).ReadOnly = readOnly;
    // The grid is told after the value is stored. Read-only state and pick lists use this call;
    // visibility uses ColumnsChanged.
    DBGrid1->ColumnEditingChanged();
}

bool TGridPage::ColumnVisible(int column) const
{
    return validColumn(column) && DBGrid1->ColumnShown(column);
}

void TGridPage::SetColumnVisible(int column, bool visible)
{
    if (!validColumn(column))
        return;
    DBGrid1->ColumnRef(column).Visible = visible;
    DBGrid1->ColumnsChanged();
}

int TGridPage::ColumnWidth(int column) const
{
    return validColumn(column) ? DBGrid1->ColumnWidth(column) : 0;
}

void TGridPage::SetColumnWidth(int column, int width)
{
    DBGrid1->SetColumnWidth(column, width);
}

QStringList TGridPage::ColumnPickList(int column) const
{
    return validColumn(column) ? DBGrid1->Column(column).PickList : QStringList();
}

void TGridPage::SetColumnPickList(int column, const QStringList& items, int rows)
{
    if (!validColumn(column))
        return;
    DBGrid1->ColumnRef(column).PickList = items;
    // Stored under the field name, not the position, so the number still belongs to the same field
    // when the columns change place.
    m_dropDownRows.insert(ColumnFieldName(column).toLower(), rows);
    DBGrid1->ColumnEditingChanged();
}

// Answers 0 when no number was stored for the field; a position outside the grid looks up an empty
// name.
int TGridPage::ColumnDropDownRows(int column) const
{
    return m_dropDownRows.value(ColumnFieldName(column).toLower(), 0);
}

bool TGridPage::ColumnGreyFont(int column) const
{
    return validColumn(column) && m_grey.contains(ColumnFieldName(column).toLower());
}

// Updates two things that must agree: the set of field names, which ColumnGreyFont reads, and the
// delegate, which does the painting and is tied to the column's position.
void TGridPage::SetColumnGreyFont(int column, bool grey)
{
    if (!validColumn(column))
        return;
    const QString key = ColumnFieldName(column).toLower();
    if (grey)
        m_grey.insert(key);
    else
        m_grey.remove(key);
    // nullptr removes the column's own delegate, and the view's general one paints it again.
    DBGrid1->setItemDelegateForColumn(column, grey ? m_greyDelegate : nullptr);
}

void TGridPage::ReadDisplayLabels(const QString& iniFile, const QString& section)
{
    readdisplaylabels(iniFile, GridDataset(), DBGrid1, section);
}

void TGridPage::SetNavigatorButtons(NavigatorButtons visible)
{
    DBNavigator1->SetVisibleButtons(visible);
}

NavigatorButtons TGridPage::VisibleNavigatorButtons() const
{
    return DBNavigator1->VisibleButtons();
}

// Only remembers the choice; the right-click handler reads it through CurrentPopupMenu.
void TGridPage::SetPopupMenu(GridPopupMenu menu)
{
    m_popup = menu;
}

// Returns the text in the edit box, which may be typed and need not occur in the list.
QString TGridPage::StateLetters() const
{
    return ComboBoxState->currentText();
}

bool TGridPage::StateShowOnly() const
{
    return CheckBoxState->isChecked();
}

void TGridPage::SetBoldColumns(const std::vector<bool>& bold)
{
    SetGridBoldColumns(DBGrid1, bold);
}

int TGridPage::SelectedColumn() const
{
    return DBGrid1->SelectedIndex();
}

void TGridPage::SetSelectedColumn(int column)
{
    DBGrid1->SetSelectedIndex(column);
}

// Removes only the arrow in the header; the order of the rows is not changed here.
void TGridPage::ClearSortMark()
{
    DBGrid1->horizontalHeader()->setSortIndicatorShown(false);
}

} // namespace tavo
