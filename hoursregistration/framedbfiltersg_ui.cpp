/*
 * Lets the user build a filter from a data grid: connect() makes one row per grid column, the user
 * ticks rows and edits their bounds, and FilterDBSG() turns the ticked rows into filter text
 * through GridFilterText. Five editors lie hidden over the table; selecting a cell shows the one
 * for the row's field type, and its exit handler writes the value back. prevCol and PrevRow record
 * which cell the open editor belongs to. Table row i, check list item i and MyFields[i] describe
 * the same grid column, so the three must stay aligned.
 */
#include "hoursregistration/framedbfiltersg_ui.h"

#include "hoursregistration/gridfilter.h"

#include "foundation/dbgrid_ui.h"
#include "foundation/formatsettings.h"
#include "platform/userinteraction.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavo {

namespace {

// The check list items take their height from the table's default row height, which is set from
// this value, so both sides change together.
constexpr int kRowHeight = 23;

// Reads a cell text back as a date, trying the user's short format first and then the fixed ones;
// a time of day is dropped. "2024-03-05 14:30:00" does not fit "yyyy-MM-dd", since the whole text
// must match, but the next format gives 5 March 2024. A text that fits no format, an empty one
// included, gives an invalid date, which the callers take as no date.
QDate cellDate(const QString& text)
{
    const QString t = text.trimmed();
    for (const QString& fmt : {FormatSettings().shortDateFormat, QStringLiteral("yyyy-MM-dd"),
                               QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("d-M-yyyy H:mm")}) {
        const QDateTime dt = QDateTime::fromString(t, fmt);
        if (dt.isValid())
            return dt.date();
        const QDate d = QDate::fromString(t, fmt);
        if (d.isValid())
            return d;
    }
    return {};
}

// Only 0, 1 and 4 come out of here. A type outside both groups, such as Time, gets the plain edit
// even with a pick list; FieldnameStringlist() can still turn that 0 into 1 later.
int editorKind(FieldType type, bool hasPickList)
{
    switch (type) {
    case FieldType::String:
    case FieldType::WideString:
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::Largeint:
    case FieldType::Float:
    case FieldType::BCD:
        return hasPickList ? 1 : 0;
    case FieldType::Date:
    case FieldType::DateTime:
        return 4;
    default:
        return 0;
    }
}

} // namespace

// The drop-down menu is built anew at each click from m_items and the current text, so the text is
// the only place where the ticks are kept.
TCheckListEdit::TCheckListEdit(QWidget* parent) : QWidget(parent), m_edit(new QLineEdit(this))
{
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(m_edit, 1);
    auto* drop = new QToolButton(this);
    drop->setText(QStringLiteral("▾"));
    lay->addWidget(drop);
    QObject::connect(drop, &QToolButton::clicked, this, [this, drop] {
        // the ticked items of the list, as the text shows them
        QMenu menu(this);
        // The brackets are optional on input: "[a,b]" and a hand-typed "a,b" tick the same two
        // items.
        QString current = text();
        if (current.startsWith(u'['))
            current.remove(0, 1);
        if (current.endsWith(u']'))
            current.chop(1);
        const QStringList ticked = current.split(u',', Qt::SkipEmptyParts);
        for (const QString& item : m_items) {
            QAction* a = menu.addAction(item);
            a->setCheckable(true);
            a->setChecked(ticked.contains(item));
        }
        // exec() gives null when the menu is dismissed, and then the text stays as it was.
        if (!menu.exec(drop->mapToGlobal(QPoint(0, drop->height()))))
            return;
        // The text is rebuilt in the order of the list: with items a, b, c and the text "[c]",
        // picking a gives "[a,c]". Typed entries that are not in the list drop out, and unticking
        // the last item leaves "[]".
        QStringList chosen;
        for (QAction* a : menu.actions())
            if (a->isChecked())
                chosen << a->text();
        setText(u'[' + chosen.join(u',') + u']');
    });
}

// The text is left alone, so ticks for the new items follow from whatever the edit holds when the
// menu opens.
void TCheckListEdit::SetItems(const QStringList& items)
{
    m_items = items;
}

QString TCheckListEdit::text() const
{
    return m_edit->text();
}

void TCheckListEdit::setText(const QString& text)
{
    m_edit->setText(text);
}

TCheckedDatePicker::TCheckedDatePicker(QWidget* parent) : QWidget(parent)
{
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(2);
    Check = new QCheckBox(this);
    Date = new QDateEdit(this);
    Date->setCalendarPopup(true);
    Date->setDisplayFormat(FormatSettings().shortDateFormat);
    lay->addWidget(Check);
    lay->addWidget(Date, 1);
    // toggled also fires when code changes the box, so the setChecked() in
    // StringGridDBSelectCell() enables or disables the date as a click would.
    QObject::connect(Check, &QCheckBox::toggled, Date, &QWidget::setEnabled);
}

TFrameDBFilterSG::TFrameDBFilterSG(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrameDBFilterSG"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* body = new QHBoxLayout;
    body->setSpacing(0);

    auto* left = new QWidget(this);
    left->setFixedWidth(21);
    left->setAutoFillBackground(true);
    QPalette white = left->palette();
    white.setColor(QPalette::Window, Qt::white);
    left->setPalette(white);
    auto* leftLay = new QVBoxLayout(left);
    leftLay->setContentsMargins(0, 0, 0, 0);
    leftLay->setSpacing(0);
    auto* top = new QWidget(left);
    top->setObjectName(QStringLiteral("PanelTop"));
    // The same height as the table's header below, so that the first check box starts level with
    // the first row.
    top->setFixedHeight(25);
    auto* topLay = new QHBoxLayout(top);
    topLay->setContentsMargins(3, 0, 0, 0);
    CheckBox1 = new QCheckBox(top);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setToolTip(QStringLiteral("Check/Uncheck All"));
    QObject::connect(CheckBox1, &QCheckBox::clicked, this, &TFrameDBFilterSG::CheckBox1Click);
    topLay->addWidget(CheckBox1);
    leftLay->addWidget(top);
    CheckListBox1 = new QListWidget(left);
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    CheckListBox1->setFrameShape(QFrame::NoFrame);
    // The list has no scroll bars of its own because the table's scroll bar drives it.
    CheckListBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    CheckListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    leftLay->addWidget(CheckListBox1, 1);
    body->addWidget(left);

    StringGridDB = new QTableWidget(0, 3, this);
    StringGridDB->setObjectName(QStringLiteral("StringGridDB"));
    StringGridDB->setHorizontalHeaderLabels({QString(), QStringLiteral("= of >="), QStringLiteral("<=")});
    StringGridDB->verticalHeader()->hide();
    StringGridDB->verticalHeader()->setDefaultSectionSize(kRowHeight);
    StringGridDB->horizontalHeader()->setFixedHeight(25);
    StringGridDB->horizontalHeader()->setStretchLastSection(true);
    // the editors over the cells do the typing
    StringGridDB->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The signal passes the row first and the handler takes the column first, hence the swap.
    QObject::connect(StringGridDB, &QTableWidget::currentCellChanged, this,
                     [this](int row, int column) { StringGridDBSelectCell(column, row); });
    // the check list scrolls with the rows
    QObject::connect(StringGridDB->verticalScrollBar(), &QAbstractSlider::valueChanged, this, [this](int v) {
        // In the table's default per-item scroll mode the bar's value counts rows and not pixels,
        // so it can serve as an item index.
        if (CheckListBox1->count() > v)
            CheckListBox1->scrollToItem(CheckListBox1->item(v), QAbstractItemView::PositionAtTop);
    });
    body->addWidget(StringGridDB, 1);
    outer->addLayout(body, 1);

    StatusBar1 = new QLabel(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    outer->addWidget(StatusBar1);

    // The editors are children of the viewport, so the rectangle visualRect() gives for a cell can
    // be used as their geometry without conversion.
    QWidget* host = StringGridDB->viewport();
    EditDB = new QLineEdit(host);
    EditDB->setObjectName(QStringLiteral("EditDB"));
    // editingFinished comes with Enter and with loss of focus, so clicking elsewhere also stores
    // the typed text.
    QObject::connect(EditDB, &QLineEdit::editingFinished, this, &TFrameDBFilterSG::EditDBExit);
    ComboBoxDB = new QComboBox(host);
    ComboBoxDB->setObjectName(QStringLiteral("ComboBoxDB"));
    ComboBoxDB->setEditable(true);
    // activated fires on a choice by the user, not when code clears and refills the list; Enter is
    // wired separately for typed text.
    QObject::connect(ComboBoxDB, &QComboBox::activated, this, &TFrameDBFilterSG::ComboBoxDBExit);
    QObject::connect(ComboBoxDB->lineEdit(), &QLineEdit::returnPressed, this,
                     &TFrameDBFilterSG::ComboBoxDBExit);
    ComboBoxExDB = new QComboBox(host);
    ComboBoxExDB->setObjectName(QStringLiteral("ComboBoxExDB"));
    ComboBoxExDB->setEditable(true);
    QObject::connect(ComboBoxExDB, &QComboBox::activated, this, &TFrameDBFilterSG::ComboBoxExDBExit);
    QObject::connect(ComboBoxExDB->lineEdit(), &QLineEdit::returnPressed, this,
                     &TFrameDBFilterSG::ComboBoxExDBExit);
    CheckListEditDB = new TCheckListEdit(host);
    CheckListEditDB->setObjectName(QStringLiteral("CheckListEditDB"));
    DateTimePickerDB = new TCheckedDatePicker(host);
    DateTimePickerDB->setObjectName(QStringLiteral("DateTimePickerDB"));
    QObject::connect(DateTimePickerDB->Date, &QDateEdit::editingFinished, this,
                     &TFrameDBFilterSG::DateTimePickerDBExit);
    // the check box says whether the cell holds a date; the picker stays open
    QObject::connect(DateTimePickerDB->Check, &QCheckBox::clicked, this, [this](bool on) {
        // clicked is used and not toggled because StringGridDBSelectCell() sets the box while
        // prevCol and PrevRow still point to the previous cell; toggled would then overwrite that
        // cell.
        if (prevCol >= 0 && PrevRow >= 0)
            if (QTableWidgetItem* cell = StringGridDB->item(PrevRow, prevCol))
                cell->setText(on ? DateTimePickerDB->Date->date().toString(FormatSettings().shortDateFormat)
                                 : QString());
    });
    hideEditors();
}

void TFrameDBFilterSG::hideEditors()
{
    for (QWidget* w : {static_cast<QWidget*>(EditDB), static_cast<QWidget*>(ComboBoxDB),
                       static_cast<QWidget*>(ComboBoxExDB), static_cast<QWidget*>(CheckListEditDB),
                       static_cast<QWidget*>(DateTimePickerDB)})
        w->hide();
}

// An unknown kind gives null, and StringGridDBSelectCell() then shows no editor.
QWidget* TFrameDBFilterSG::editorOfKind(int kind) const
{
    switch (kind) {
    case 0:
        return EditDB;
    case 1:
        return ComboBoxDB;
    case 2:
        return ComboBoxExDB;
    case 3:
        return CheckListEditDB;
    case 4:
        return DateTimePickerDB;
    default:
        return nullptr;
    }
}

// Fills the check list, MyFields and the "from" cells. The table must already have its rows, as
// connect() arranges, because setItem() needs an existing row.
void TFrameDBFilterSG::fillFieldRows(TDBGrid* grid)
{
    CheckListBox1->clear();
    Dataset* ds = grid ? grid->DataSet() : nullptr;
    // Without a dataset the count stays 0, so no editor opens and FilterDBSG() collects no
    // columns.
    m_fieldCount = 0;
    if (!ds)
        return;
    // MyFields has a fixed size: a grid of 120 columns gets 101 rows, and the rest cannot be
    // filtered.
    const int count = qMin(grid->ColumnCount(), kMaxFields);
    for (int i = 0; i < count; ++i) {
        // A column without a field still gets a row, with an empty name and type Unknown, so that
        // later columns keep their index.
        Field* f = grid->ColumnField(i);
        auto* item = new QListWidgetItem(f ? f->DisplayLabel() : QString(), CheckListBox1);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        // one check box beside each row
        item->setSizeHint(QSize(21, StringGridDB->verticalHeader()->defaultSectionSize()));
        TMyfields& m = MyFields[i];
        m.MyFieldname = f ? f->FieldName() : QString();
        m.MyDataType = f ? f->DataType() : FieldType::Unknown;
        // Replaces a list set earlier by FieldnameStringlist(), so that method has to be called
        // after connect().
        m.MyPicklists = grid->Column(i).PickList;
        m.MyFieldtype = editorKind(m.MyDataType, !m.MyPicklists.isEmpty());
        auto* value = new QTableWidgetItem(f && ds->Active() && !ds->IsEmpty() ? f->AsString() : QString());
        StringGridDB->setItem(i, 1, value);
        // a column the grid does not show is not offered either
        const bool shown = grid->ColumnShown(i);
        // The row is hidden and not left out, again to keep row and column numbers equal.
        StringGridDB->setRowHidden(i, !shown);
        item->setHidden(!shown);
    }
    m_fieldCount = count;
}

// This name hides QObject::connect inside the class, which is why the signal connections here are
// written with their full name. The method can be called again for another grid: new items replace
// the old ones, and ticks and values start afresh.
void TFrameDBFilterSG::connect(TDBGrid* ADBGrid)
{
    hideEditors();
    StringGridDB->setHorizontalHeaderLabels({QString(), QStringLiteral(">="), QStringLiteral("<=")});
    const int count = ADBGrid ? qMin(ADBGrid->ColumnCount(), kMaxFields) : 0;
    StringGridDB->setRowCount(count);
    for (int i = 0; i < count; ++i) {
        Field* f = ADBGrid->ColumnField(i);
        auto* label = new QTableWidgetItem(f ? f->DisplayLabel() : QString());
        label->setFlags(Qt::ItemIsEnabled);
        label->setBackground(palette().button());
        StringGridDB->setItem(i, 0, label);
        StringGridDB->setItem(i, 2, new QTableWidgetItem);
    }
    fillFieldRows(ADBGrid);
    StringGridDB->resizeColumnToContents(0);
    // Comes last because changing the row count can move the current cell, which runs
    // StringGridDBSelectCell() and records a position of the old rows.
    prevCol = PrevRow = -1;
}

// Date rows take the list but keep their picker. An empty list does not turn a combo box row back
// into a plain edit.
void TFrameDBFilterSG::FieldnameStringlist(const QString& Afieldname, const QStringList& Astringlist)
{
    // a plain edit becomes a choice from the list, or the list would never show
    for (int i = 0; i < m_fieldCount; ++i)
        if (MyFields[i].MyFieldname == Afieldname) {
            MyFields[i].MyPicklists = Astringlist;
            if (MyFields[i].MyFieldtype == 0 && !Astringlist.isEmpty())
                MyFields[i].MyFieldtype = 1;
        }
}

// Reads the cells and not the open editor, so a value still being typed counts only once its exit
// handler has run; StringGridDBExit() does that for whichever editor is showing.
QString TFrameDBFilterSG::FilterDBSG()
{
    QList<TGridFilterColumn> columns;
    for (int i = 0; i < m_fieldCount && i < CheckListBox1->count(); ++i) {
        if (CheckListBox1->item(i)->checkState() != Qt::Checked)
            continue;
        const QTableWidgetItem* from = StringGridDB->item(i, 1);
        const QTableWidgetItem* to = StringGridDB->item(i, 2);
        columns.append({MyFields[i].MyFieldname, MyFields[i].MyDataType, from ? from->text() : QString(),
                        to ? to->text() : QString()});
    }
    // Text values get single quotes here, unlike the default of GridFilterText.
    const QString text = GridFilterText(columns, u'\'');
    ShowMessage(text);
    return text;
}

// The grid must be the one given to connect(), since its column number is used directly as the row
// number. The current record's value goes into the "from" cell whether the row is being ticked or
// unticked.
void TFrameDBFilterSG::FilterColumntoggle(TDBGrid* ADBGrid, int Acolumn)
{
    if (!ADBGrid || Acolumn < 0 || Acolumn >= CheckListBox1->count())
        return;
    QListWidgetItem* item = CheckListBox1->item(Acolumn);
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    Field* f = ADBGrid->ColumnField(Acolumn);
    Dataset* ds = ADBGrid->DataSet();
    // The cell exists for each index within the check list, because fillFieldRows() makes the two
    // together.
    if (f && ds && ds->Active() && !ds->IsEmpty())
        StringGridDB->item(Acolumn, 1)->setText(f->AsString());
}

// The extra row makes room for the header: 4 rows of 23 pixels give 115.
int TFrameDBFilterSG::maxHeight() const
{
    return StringGridDB->verticalHeader()->defaultSectionSize() * (StringGridDB->rowCount() + 1);
}

void TFrameDBFilterSG::Userinfo(const QString& Astr)
{
    StatusBar1->setText(Astr);
}

// Ticking a row without values does no harm to the filter, as GridFilterText skips a column with
// two blank bounds.
void TFrameDBFilterSG::CheckBox1Click()
{
    const Qt::CheckState state = CheckBox1->isChecked() ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        CheckListBox1->item(i)->setCheckState(state);
}

// Opens the editor for a cell in a fixed order: hide the old one, load the new one with the cell's
// text, record the position, then show it. Loading comes before recording, so signals raised by
// loading must not write to a cell.
void TFrameDBFilterSG::StringGridDBSelectCell(int column, int row)
{
    hideEditors();
    if (row < 0 || row >= m_fieldCount || column < 0)
        return;
    const TMyfields& m = MyFields[row];
    const QTableWidgetItem* cell = StringGridDB->item(row, column);
    const QString text = cell ? cell->text() : QString();
    QWidget* editor = editorOfKind(m.MyFieldtype);
    switch (m.MyFieldtype) {
    case 0:
        EditDB->setText(text);
        break;
    case 1:
        ComboBoxDB->clear();
        ComboBoxDB->addItems(m.MyPicklists);
        ComboBoxDB->setEditText(text);
        break;
    case 2:
        ComboBoxExDB->setEditText(text);
        break;
    case 3:
        CheckListEditDB->SetItems(m.MyPicklists);
        CheckListEditDB->setText(text);
        break;
    case 4: {
        const QDate d = cellDate(text);
        DateTimePickerDB->Check->setChecked(d.isValid());
        // Today is only a starting point for the picker; the unchecked box still says that the
        // cell has no date.
        DateTimePickerDB->Date->setDate(d.isValid() ? d : QDate::currentDate());
        break;
    }
    default:
        break;
    }
    const int count = m.MyFieldtype == 1 ? ComboBoxDB->count() : int(m.MyPicklists.size());
    if (editor)
        StatusBar1->setText(editor->objectName() + QStringLiteral("(%1,%2)").arg(m.MyFieldtype).arg(count));
    // Recorded before the return below, so the position follows the selection even when no editor
    // opens.
    prevCol = column;
    PrevRow = row;
    // Column 0 holds the field's label, which is not edited.
    if (!editor || column == 0)
        return;
    const QRect r = StringGridDB->visualRect(StringGridDB->model()->index(row, column));
    // Shifts the rectangle one pixel right and down without changing its size.
    editor->setGeometry(r.adjusted(1, 1, 1, 1));
    editor->show();
    editor->setFocus();
}

// Stores a text in the cell the editor was opened for, not in the current cell, which may already
// be another one. The range check covers a table without a recorded position or with fewer rows
// than before.
void TFrameDBFilterSG::writeBack(const QString& text)
{
    if (prevCol >= 0 && PrevRow >= 0 && PrevRow < StringGridDB->rowCount() &&
        prevCol < StringGridDB->columnCount()) {
        if (QTableWidgetItem* cell = StringGridDB->item(PrevRow, prevCol))
            cell->setText(text);
        else
            StringGridDB->setItem(PrevRow, prevCol, new QTableWidgetItem(text));
    }
    // Gives the focus back to the table, so the arrow keys move between cells again.
    StringGridDB->setFocus();
}

// One test per editor is enough, since each selection hides all editors before showing one.
// isVisible() is also false while the frame itself is hidden, and then nothing is written.
void TFrameDBFilterSG::StringGridDBExit()
{
    if (EditDB->isVisible())
        EditDBExit();
    else if (ComboBoxDB->isVisible())
        ComboBoxDBExit();
    else if (ComboBoxExDB->isVisible())
        ComboBoxExDBExit();
    else if (CheckListEditDB->isVisible())
        CheckListEditDBExit();
    else if (DateTimePickerDB->isVisible())
        DateTimePickerDBExit();
}

void TFrameDBFilterSG::EditDBExit()
{
    // Writing back moves the focus, which can raise editingFinished again; once the edit is
    // hidden, a late call must not put its text into a cell.
    if (!EditDB->isVisible())
        return;
    writeBack(EditDB->text());
    EditDB->hide();
}

// Takes the text from the table's current cell, not from the recorded one; without a current cell
// the box keeps its text.
void TFrameDBFilterSG::ComboBoxDBEnter()
{
    if (const QTableWidgetItem* cell = StringGridDB->currentItem())
        ComboBoxDB->setEditText(cell->text());
}

void TFrameDBFilterSG::ComboBoxDBExit()
{
    if (!ComboBoxDB->isVisible())
        return;
    // currentText() is the edit line's text, so a value outside the pick list is accepted too.
    writeBack(ComboBoxDB->currentText());
    ComboBoxDB->hide();
}

void TFrameDBFilterSG::ComboBoxExDBEnter()
{
    if (const QTableWidgetItem* cell = StringGridDB->currentItem())
        ComboBoxExDB->setEditText(cell->text());
}

void TFrameDBFilterSG::ComboBoxExDBExit()
{
    if (!ComboBoxExDB->isVisible())
        return;
    writeBack(ComboBoxExDB->currentText());
    ComboBoxExDB->hide();
}

void TFrameDBFilterSG::CheckListEditDBEnter()
{
    if (const QTableWidgetItem* cell = StringGridDB->currentItem())
        CheckListEditDB->setText(cell->text());
}

void TFrameDBFilterSG::CheckListEditDBExit()
{
    if (!CheckListEditDB->isVisible())
        return;
    // The text goes into the cell with its brackets, as "[a,b]", the form the editor reads back.
    writeBack(CheckListEditDB->text());
    CheckListEditDB->hide();
}

// Sets the date only; the check box keeps its state.
void TFrameDBFilterSG::DateTimePickerDBEnter()
{
    const QTableWidgetItem* cell = StringGridDB->currentItem();
    const QDate d = cellDate(cell ? cell->text() : QString());
    DateTimePickerDB->Date->setDate(d.isValid() ? d : QDate::currentDate());
}

void TFrameDBFilterSG::DateTimePickerDBExit()
{
    if (!DateTimePickerDB->isVisible())
        return;
    // An unchecked box writes an empty text, which the filter takes as no bound.
    writeBack(DateTimePickerDB->Check->isChecked()
                  ? DateTimePickerDB->Date->date().toString(FormatSettings().shortDateFormat)
                  : QString());
    DateTimePickerDB->hide();
}

} // namespace tavo
