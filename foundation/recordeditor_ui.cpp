/*
 * Shows one dataset record in a dialog and lets the user edit it in a table, with a date picker
 * laid over date cells. The record goes from the dataset into m_editor and from there into the
 * table; the table's texts must be copied back with GridToEditor before anything is posted.
 * BeginEditRecord and EditRecord start an edit by setting m_editing and m_editDataset, and with
 * those set OK saves the record and Cancel undoes a pending change. m_pickerRow names the row the
 * picker writes to, with -1 for none.
 */
#include "foundation/recordeditor_ui.h"

#include "foundation/formatsettings.h"
#include "foundation/stringgrid_ui.h"
#include "foundation/translation_ui.h"
#include "platform/dataset.h"
#include "platform/hooks.h"
#include "platform/userinteraction.h"

#include <algorithm>

#include <QDateEdit>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QStatusBar>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tavo {

namespace {

// applyRowEditing switches the table between this set and no triggers at all, so a trigger added
// here applies to editable rows only.
constexpr QAbstractItemView::EditTriggers kEditTriggers =
    QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed;

// The program-wide short date pattern in Qt's letters.
QString qtShortDatePattern()
{
    // Qt reads a lower-case "m" as minutes, so months must be upper case while days and years are
    // lower: "DD-MM-YYYY" becomes "dd-mm-yyyy" and then "dd-MM-yyyy".
    QString pattern = FormatSettings().shortDateFormat.toLower();
    pattern.replace(QLatin1Char('m'), QLatin1Char('M'));
    return pattern;
}

} // namespace

TFormDBEdit::TFormDBEdit(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormDBEdit"));
    setWindowTitle(QStringLiteral("Edit Record"));
    resize(370, RecordEditorFormHeight(9));

    StringGridDB = new QTableWidget(this);
    StringGridDB->setObjectName(QStringLiteral("StringGridDB"));
    StringGridDB->setColumnCount(2);
    StringGridDB->horizontalHeader()->hide();
    StringGridDB->verticalHeader()->hide();
    // Lowered before the default size is set, since a style's own minimum could be larger than the
    // 18-pixel rows.
    StringGridDB->verticalHeader()->setMinimumSectionSize(1);
    StringGridDB->verticalHeader()->setDefaultSectionSize(kRecordEditorDefaultRowHeight);
    StringGridDB->horizontalHeader()->setDefaultSectionSize(kRecordEditorDefaultColWidth);
    StringGridDB->setShowGrid(true);
    StringGridDB->setTabKeyNavigation(true);
    StringGridDB->setEditTriggers(kEditTriggers);
    StringGridDB->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGridDB->setWordWrap(false);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(kRecordEditorPanelHeight);
    BitBtn1 = new QPushButton(QStringLiteral("OK"), Panel1);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), Panel1);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    Button1 = new QPushButton(QStringLiteral("Button1"), Panel1);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->hide();
    auto* buttons = new QHBoxLayout(Panel1);
    buttons->setContentsMargins(8, 4, 8, 4);
    buttons->addWidget(Button1);
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFixedHeight(kRecordEditorStatusBarHeight);
    StatusBar1->setSizeGripEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(StringGridDB, 1);
    layout->addWidget(Panel1);
    layout->addWidget(StatusBar1);

    // Laid over the value cell of a date row while it is edited; a child of
    // the form, outside the layout.
    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat(qtShortDatePattern());
    // Set before dateChanged is connected, so the starting date does not run the change handler.
    DateTimePicker1->setDate(TDateTime(kRecordEditorPickerStartDate).date());
    DateTimePicker1->hide();
    DateTimePicker1->installEventFilter(this);

    // Both signals are needed: the first covers moves by keyboard, the second a click on the cell
    // that is already current, which changes no current cell but must bring the picker back. A
    // click on another cell runs the handler twice with the same outcome.
    connect(StringGridDB, &QTableWidget::currentCellChanged, this,
            [this](int row, int col, int, int) { StringGridDBSelectCell(row, col); });
    connect(StringGridDB, &QTableWidget::cellClicked, this, &TFormDBEdit::StringGridDBSelectCell);
    connect(DateTimePicker1, &QDateEdit::dateChanged, this, [this] { DateTimePicker1Change(); });
    connect(BitBtn1, &QPushButton::clicked, this, &TFormDBEdit::okClicked);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormDBEdit::reject);
    connect(Button1, &QPushButton::clicked, this, &TFormDBEdit::Button1Click);

    TranslateForm(this);
}

void TFormDBEdit::Showrecord(Dataset* Adataset, int hiddenDOcfields, const QString& EditableOptionsStr)
{
    // Set even if the fill below is refused: with a null dataset RowField then finds no field, so
    // RowEditable is false for the rows still shown.
    m_editor.Currentdataset = Adataset;
    // The picker goes before the rows are refilled; a date change would otherwise land in the same
    // row of the new record.
    DateTimePicker1->hide();
    m_pickerRow = -1;
    ShowrecordStringGrid(Adataset, hiddenDOcfields, EditableOptionsStr);
    StringGridDB->viewport()->update();
    userinfo(EditableOptionsStr);
}

void TFormDBEdit::ShowrecordStringGrid(Dataset* Adataset, int hiddenDOcfields,
                                       const QString& EditableOptionsStr)
{
    // Read before the table is refilled; it is -1 when no cell was current.
    const int keptRow = StringGridDB->currentRow();
    if (!m_editor.ShowrecordStringGrid(Adataset, hiddenDOcfields, EditableOptionsStr))
        return;
    if (!m_layout.IsDefault()) {
        // The grid has at least one row, so the upper bound is never below 0, as std::clamp
        // requires. One row always stays unfixed: five fixed rows asked for in a grid of three
        // become two.
        m_editor.Grid().setFixedRows(std::clamp(m_layout.fixedRows, 0, m_editor.Grid().rowCount() - 1));
        m_editor.Grid().setRow(layoutRow(keptRow));
    } else if (m_editor.Grid().fixedRows() != 0) {
        // Undoes the fixed rows an earlier layout may have left in the grid.
        m_editor.Grid().setFixedRows(0);
    }
    editorToGrid();
    const int lineWidth = StringGridDB->showGrid() ? 1 : 0;
    // A positive height in the layout wins over the height worked out from the rows; the width is
    // left as the user has it.
    resize(width(), m_layout.height > 0
                        ? m_layout.height
                        : RecordEditorFormHeight(m_editor.RowCount(), lineWidth,
                                                 StringGridDB->verticalHeader()->defaultSectionSize(),
                                                 Panel1->height(), StatusBar1->height()));
    if (ExpertMode())
        userinfo(EditableOptionsStr);
}

int TFormDBEdit::layoutRow(int keptRow) const
{
    const int first = m_editor.Grid().fixedRows();
    // A start row of 0 or more takes precedence over the row that was current. A row that is fixed
    // or past the end gives way to the first unfixed one: with one fixed row out of five, a kept
    // row 0 becomes 1.
    const int row = m_layout.startRow >= 0 ? m_layout.startRow : keptRow;
    if (row >= first && row < m_editor.RowCount())
        return row;
    return first < m_editor.RowCount() ? first : 0;
}

void TFormDBEdit::editorToGrid()
{
    // Keep the current cell in the value column, as the fixed label column
    // cannot take it.
    m_editor.Grid().setCol(1);
    {
        // Filling the table moves its current cell, and the selection handler would then run on a
        // half-filled table. The block ends with this scope, before the row's editing rule is
        // applied by hand.
        const QSignalBlocker block(StringGridDB);
        StringGridToTable(m_editor.Grid(), *StringGridDB);
        StringGridDB->setColumnWidth(0, kRecordEditorDefaultColWidth);
        for (int r = 0; r < StringGridDB->rowCount(); ++r) {
            StringGridDB->setRowHeight(r, kRecordEditorDefaultRowHeight);
            QTableWidgetItem* item = StringGridDB->item(r, 1);
            if (item && r < m_editor.Grid().fixedRows()) {
                // Without the selectable flag the user cannot select the value cell of a fixed
                // row, let alone edit it.
                item->setFlags(Qt::ItemIsEnabled);
            } else if (item) {
                Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
                // Other rows that may not be edited stay selectable, so the user can still move
                // through them.
                if (m_editor.RowEditable(r))
                    flags |= Qt::ItemIsEditable;
                item->setFlags(flags);
            }
        }
    }
    // The current cell was set while the signals were blocked: give it the
    // editing rule of its row.
    applyRowEditing(StringGridDB->currentRow());
    fitLastColumn();
}

void TFormDBEdit::GridToEditor()
{
    // Every field row is copied, changed or not; the editor finds the changes itself by comparing
    // with the texts it showed. A row without an item keeps the editor's own text.
    for (int r = 0; r < m_editor.RowCount(); ++r)
        if (const QTableWidgetItem* item = StringGridDB->item(r, 1))
            m_editor.SetValueText(r, item->text());
}

bool TFormDBEdit::Postrecord(Dataset* Adataset)
{
    // The editor posts from its own grid, so text typed in the table would be missed without this
    // copy.
    GridToEditor();
    QString error;
    if (m_editor.Postrecord(Adataset, &error))
        return true;
    userinfo(error);
    MessageDlg(error, MsgDlgType::mtError, mbOK);
    return false;
}

QString TFormDBEdit::SetVisibleFields(Dataset* Adataset)
{
    if (!Adataset)
        return m_editor.EditableRows();
    return m_editor.SetVisibleFields(*Adataset);
}

void TFormDBEdit::userinfo(const QString& text)
{
    StatusBar1->showMessage(text);
}

void TFormDBEdit::StringGridDBSelectCell(int ARow, int ACol)
{
    // The table reports -1 when it has no current cell.
    if (ARow < 0 || ACol < 0)
        return;
    userinfo(QStringLiteral("StringGridDBSelectCell Arow=") + QString::number(ARow) +
             m_editor.RowLetter(ARow));
    // The picker sets the cell's text directly, which the item's flags do not prevent, so it must
    // not appear over a row that may not be edited.
    if (!applyRowEditing(ARow)) {
        DateTimePicker1->hide();
        m_pickerRow = -1;
        return;
    }
    if (!m_editor.RowUsesDatePicker(ARow, ACol)) {
        DateTimePicker1->hide();
        m_pickerRow = -1;
        return;
    }
    // Take the cell's date; an empty or unreadable text leaves the picker's.
    {
        // Loading the date would otherwise fire dateChanged while m_pickerRow may still name the
        // previous row, and that row's cell would be rewritten merely by selecting another.
        const QSignalBlocker block(DateTimePicker1);
        const QTableWidgetItem* item = StringGridDB->item(ARow, 1);
        TDateTime value;
        if (item && RecordEditorCellDate(item->text(), value)) {
            const QDate date = value.date();
            // setDate ignores an invalid date and would leave the previous cell's date standing,
            // so the date of serial 0 is used in its place.
            DateTimePicker1->setDate(date.isValid() ? date : TDateTime(0).date());
        }
    }
    m_pickerRow = ARow;
    const QRect cell = StringGridDB->visualRect(StringGridDB->model()->index(ARow, 1));
    // The cell's rectangle is in viewport coordinates, but the picker is a child of the form and
    // needs the form's.
    const QPoint topLeft = StringGridDB->viewport()->mapTo(this, cell.topLeft());
    DateTimePicker1->setGeometry(topLeft.x() + 1, topLeft.y() + 1, cell.width() + 2, cell.height() + 2);
    DateTimePicker1->show();
    DateTimePicker1->raise();
}

bool TFormDBEdit::applyRowEditing(int row)
{
    const bool editable = m_editor.RowEditable(row);
    // Edit triggers belong to the whole table rather than to a row, so this has to run whenever
    // the current row changes.
    StringGridDB->setEditTriggers(editable ? kEditTriggers : QAbstractItemView::NoEditTriggers);
    if (editable)
        StringGridDB->viewport()->unsetCursor();
    else
        StringGridDB->viewport()->setCursor(Qt::ForbiddenCursor);
    return editable;
}

void TFormDBEdit::DateTimePicker1Change()
{
    // The picked date goes into the value cell of the row the picker lies
    // over (never into the label column).
    if (m_pickerRow < 0)
        return;
    QTableWidgetItem* item = StringGridDB->item(m_pickerRow, 1);
    if (!item)
        return;
    // The old text is passed along so that its time of day survives the new date.
    item->setText(RecordEditorPickedText(item->text(), DateTimePicker1->date()));
}

void TFormDBEdit::DateTimePicker1Exit()
{
    // Every change of the picker is already in the cell; leaving adds
    // nothing, so merely passing through a date row changes no value.
    DateTimePicker1->hide();
    m_pickerRow = -1;
}

bool TFormDBEdit::eventFilter(QObject* watched, QEvent* event)
{
    // Opening the calendar also takes the focus from the picker, with the popup reason; hiding it
    // then would remove the picker just as the user wants to choose a day. The visibility test
    // skips a picker that has already been hidden.
    if (watched == DateTimePicker1 && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason && DateTimePicker1->isVisible())
        DateTimePicker1Exit();
    return QDialog::eventFilter(watched, event);
}

void TFormDBEdit::Button1Click()
{
    userinfo(QStringLiteral("Stringridheight:") + QString::number(StringGridDB->viewport()->height()) +
             QLatin1Char(',') + QString::number(StringGridDB->height()));
}

void TFormDBEdit::fitLastColumn()
{
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int last = StringGridDB->columnCount() - 1;
    if (last < 1)
        return;
    // At a form width of 370 with a 17-pixel scroll bar and a label column of 100, the value
    // column gets 370 - 17 - 100 - 5 = 248. A very narrow form still leaves it 10 pixels.
    StringGridDB->setColumnWidth(last, std::max(10, width() - scrollBar - StringGridDB->columnWidth(0) - 5));
}

void TFormDBEdit::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    fitLastColumn();
}

void TFormDBEdit::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    raise();
    activateWindow();
}

void TFormDBEdit::BeginEditRecord(Dataset& dataset, int hiddenDOcfields, const QString& EditableOptionsStr)
{
    Showrecord(&dataset, hiddenDOcfields, EditableOptionsStr);
    m_editing = true;
    m_editDataset = &dataset;
    setResult(QDialog::Rejected);
    // Returns at once, unlike exec, so the editing members stay set until okClicked or reject
    // clears them. The dataset must outlive the open dialog, as only its address is kept.
    open();
}

int TFormDBEdit::EditRecord(Dataset& dataset, int hiddenDOcfields, const QString& EditableOptionsStr)
{
    Showrecord(&dataset, hiddenDOcfields, EditableOptionsStr);
    m_editing = true;
    m_editDataset = &dataset;
    const int result = exec();
    // okClicked and reject have normally cleared these already; this also covers a dialog ended
    // some other way, so no pointer to the caller's dataset remains.
    m_editing = false;
    m_editDataset = nullptr;
    return result;
}

void TFormDBEdit::okClicked()
{
    if (DateTimePicker1->isVisible())
        DateTimePicker1Exit();
    // When the form only shows a record, OK closes it and writes nothing.
    if (!m_editing || !m_editDataset) {
        accept();
        return;
    }
    GridToEditor();
    QString error;
    // On failure the editing members stay set, so OK can be tried again and Cancel can still undo
    // the pending change.
    if (!RecordEditorApply(m_editor, *m_editDataset, &error)) {
        userinfo(error);
        MessageDlg(error, MsgDlgType::mtError, mbOK);
        return; // stays open with what the user typed
    }
    Dataset* dataset = m_editDataset;
    m_editing = false;
    m_editDataset = nullptr;
    userinfo(QStringLiteral("Edited finished"));
    // Reads the record back so that the grid and the comparison texts hold what the dataset now
    // has. The hidden count is worked out from the rows: twelve fields and ten rows give two.
    Showrecord(dataset, dataset->FieldCount() - m_editor.RowCount(), m_editor.EditableRows());
    accept();
}

void TFormDBEdit::reject()
{
    DateTimePicker1->hide();
    m_pickerRow = -1;
    if (m_editing && m_editDataset) {
        // The dataset may still be browsing here, since Edit is called only once OK is pressed;
        // then there is nothing to undo. A record the caller had put in insert state is dropped as
        // well.
        if (m_editDataset->State() == DatasetState::Edit || m_editDataset->State() == DatasetState::Insert)
            m_editDataset->Cancel();
        m_editing = false;
        m_editDataset = nullptr;
        userinfo(QStringLiteral("Editing canceled"));
    }
    QDialog::reject();
}

} // namespace tavo
