/*
 * Builds a dialog in which the text of a drawing list is cut into columns and carried over to a
 * grid. The text tools change separators in the text box, and pasteLines then hands its lines to
 * the grid. Where a grid tool relies on a helper, it follows one path: GridData copies the cells
 * into a StringGridData, the helper changes that copy, and SetGridData writes it back, so nothing
 * shows before the last step. Row 0 of the grid holds the column captions, with the data below it.
 * Menus, tool buttons and the shortcut start the tools through shared QAction objects.
 */
#include "drawingregister/lodrasplit_ui.h"

#include "drawingregister/drawinglistimport.h"

#include "legacylib/stringgrid.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

namespace tavo {

QString SplitInstructionText()
{
    // Each list entry becomes one line of the text box; the empty QString entries become its blank
    // lines.
    return QStringList{
        QStringLiteral("Om een tekeningenlijst van derder te importeren:"),
        QString(),
        QStringLiteral("Vervang deze tekst door een tekeningenlijst van derden "),
        QStringLiteral("uit een PDF of tekstbestand"),
        QStringLiteral("Kopieer deze (Ctrl-C)"),
        QStringLiteral("en Plak hem hier (Ctrl-V) nadat je deze tekst geselecteerd hebt"),
        QString(),
        QStringLiteral("Deel de geplakte tekst in kolommen "),
        QStringLiteral("(Tip Rechter muisknop: Selecteer Omschrijving als 1 kolom)"),
        QString(),
        QStringLiteral("Zet de kolommen rechts in de volgorde die overeenkomt met het geplakte"),
        QString(),
        QStringLiteral("Transporteer Tekst naar tabel"),
        QStringLiteral("Eindig met <OK> als het naar je zin is, "),
        QStringLiteral("om de actuele gegevens bij de gekozen Auteur toe te voegen"),
        QString(),
        QStringLiteral("anders: eindig met <Cancel > om terug te keren naar Tavoversie")}
        .join(QLatin1Char('\n'));
}

// The order of construction matters: the grid takes its row height from the font of Memo1, the
// button rows stay empty until the actions exist, and ActionEditCells must be set before
// ActionEditCellsExecute is called at the end.
TFormSplit::TFormSplit(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormSplit"));
    setWindowTitle(QStringLiteral("Importeer"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QMenuBar;
    layout->setMenuBar(bar);

    // ---- top panel ----
    auto* top = new QHBoxLayout;
    ComboBoxAut = new QComboBox;
    ComboBoxAut->setObjectName(QStringLiteral("ComboBoxAut"));
    // Must come before lineEdit() is used, because a combo box that is not editable has no line
    // edit and returns null.
    ComboBoxAut->setEditable(true);
    ComboBoxAut->lineEdit()->setPlaceholderText(QStringLiteral("<Auteur>"));
    ComboBoxAut->setToolTip(QStringLiteral("Code van deze auteur"));
    ComboBoxFase = new QComboBox;
    ComboBoxFase->setObjectName(QStringLiteral("ComboBoxFase"));
    ComboBoxFase->setEditable(true);
    ComboBoxFase->lineEdit()->setPlaceholderText(QStringLiteral("<Fase>"));
    ComboBoxFase->setToolTip(QStringLiteral("Fase van deze tekeningen"));
    DateTimePicker1 = new QDateEdit(QDate::currentDate());
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setDisplayFormat(QStringLiteral("d-M-yyyy"));
    DateTimePicker1->setCalendarPopup(true);
    auto* editCells = new QPushButton(QStringLiteral("Edit Cellen"));
    editCells->setObjectName(QStringLiteral("ButtonEditCells"));
    top->addWidget(ComboBoxAut);
    top->addWidget(ComboBoxFase, 1);
    top->addWidget(DateTimePicker1);
    top->addWidget(editCells);
    layout->addLayout(top);

    // ---- text ----
    auto* splitter = new QSplitter;
    auto* left = new QWidget;
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(QStringLiteral("Plak hieronder de te importeren tekst"));
    leftLayout->addWidget(caption);
    auto* textButtons = new QHBoxLayout;
    leftLayout->addLayout(textButtons);
    Memo1 = new QPlainTextEdit;
    Memo1->setObjectName(QStringLiteral("Memo1"));
    // Without wrapping, one line of the text is one line on screen, so the columns of a pasted
    // list stay recognisable.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Keeps the Tab key typing a tab into the text instead of moving the focus to the next widget.
    Memo1->setTabChangesFocus(false);
    Memo1->setPlainText(SplitInstructionText());
    // The right-click menu is made of the actions added to Memo1 further down, in place of the
    // standard edit menu.
    Memo1->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Sends the events of Memo1 through eventFilter of this dialog, which reports the cursor line
    // in the status bar.
    Memo1->installEventFilter(this);
    leftLayout->addWidget(Memo1, 1);

    // ---- grid ----
    auto* right = new QWidget;
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto* gridTools = new QHBoxLayout;
    rightLayout->addLayout(gridTools);
    StringGrid1 = new QTableWidget(18, 5);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
    StringGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Row height is the line height of the memo's font plus 4 pixels; a font height of 15 gives
    // rows of 19.
    StringGrid1->verticalHeader()->setDefaultSectionSize(QFontMetrics(Memo1->font()).height() + 4);
    // Provisional captions "col 0" to "col 4" until SetHeader replaces them. The data cells get no
    // item yet, so code that reads the grid has to expect null from item().
    for (int c = 0; c < 5; ++c)
        StringGrid1->setItem(0, c, new QTableWidgetItem(QStringLiteral("col %1").arg(c)));
    rightLayout->addWidget(StringGrid1, 1);
    splitter->addWidget(left);
    splitter->addWidget(right);
    splitter->setSizes({420, 560});
    layout->addWidget(splitter, 1);

    StatusBar1 = new QStatusBar;
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->showMessage(QStringLiteral("Plak tekst in het rechterveld"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(StatusBar1, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ButtonOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("ButtonCancel"));
    // OK and Cancel only close the dialog with their result code. Nothing is stored here, so the
    // grid has to be read through GridData.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    bottom->addWidget(buttons);
    layout->addLayout(bottom);

    // ---- actions ----
    const auto make = [this](const QString& caption, const QString& name, const QString& hint, auto slot) {
        // The dialog is the parent and therefore deletes the action. The slot may be a member
        // function or a lambda, and the checked flag that triggered() carries is dropped because
        // the slots take no argument.
        auto* a = new QAction(caption, this);
        a->setObjectName(name);
        a->setToolTip(hint);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    const auto button = [](QHBoxLayout* row, QAction* action, const QString& caption) {
        auto* b = new QPushButton(caption);
        b->setToolTip(action->toolTip().isEmpty() ? action->text() : action->toolTip());
        // The button triggers the action instead of calling the slot itself, so a checkable action
        // also changes its check mark when it is started from a button.
        QObject::connect(b, &QPushButton::clicked, action, &QAction::trigger);
        row->addWidget(b);
    };
    QAction* selectAll = make(QStringLiteral("Tekst geheel selecteren"),
                              QStringLiteral("ActionMemoSelectAll"), {}, [this] { Memo1->selectAll(); });
    QAction* mspaces =
        make(QStringLiteral("Vervang meerdere spaties door Tab"), QStringLiteral("ActionReplaceMspacesbyTab"),
             {}, &TFormSplit::ActionReplaceMspacesbyTabExecute);
    QAction* space =
        make(QStringLiteral("Vervang spatie door Tab"), QStringLiteral("ActionMemoReplaceSpaceByTab"), {},
             &TFormSplit::ActionMemoReplaceSpaceByTabExecute);
    QAction* tab =
        make(QStringLiteral("Vervang tab door spatie"), QStringLiteral("ActionMemoReplaceTabBySpace"), {},
             &TFormSplit::ActionMemoReplaceTabBySpaceExecute);
    QAction* replace = make(QStringLiteral("&Vervang"), QStringLiteral("ActionReplaceText"),
                            QStringLiteral("Vervang de zoektekst door de vervangtekst"),
                            &TFormSplit::ActionReplaceTextExecute);
    QAction* copyText =
        make(QStringLiteral("Copy Text"), QStringLiteral("ActionCopyTextToColumn"),
             QStringLiteral("Copier text naar actuele kolom"), &TFormSplit::ActionCopyTextToColumnExecute);
    QAction* description =
        make(QStringLiteral("Selecteer Omschrijving als 1 kolom"), QStringLiteral("ActionSelectDescription"),
             {}, &TFormSplit::ActionSelectDescriptionExecute);
    QAction* toCell =
        make(QStringLiteral("Kopieer selectie naar cel"), QStringLiteral("ActionCopySelectionToCell"),
             QStringLiteral("Geselecteerde tekst in de actuele cel, dan naar de volgende cel"),
             &TFormSplit::CopySelectionToCell);
    toCell->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+C")));
    // The shortcut works while the widget that owns the action, Memo1, or a child of it has the
    // focus; it does nothing while the grid has it.
    toCell->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    Memo1->addActions({selectAll, mspaces, space, tab, replace, copyText, description, toCell});
    QAction* memo2grid = make(QStringLiteral("Tekst naar Tabel"), QStringLiteral("ActionMemo2Grid"), {},
                              &TFormSplit::ActionMemo2GridExecute);
    button(textButtons, mspaces, QStringLiteral("'_ _'->Tab"));
    button(textButtons, space, QStringLiteral("'_'->Tab"));
    button(textButtons, tab, QStringLiteral("tab->'_'"));
    button(textButtons, memo2grid, QStringLiteral("Tekst->Tabel"));
    // Works on the whole text, unlike the '_'->Tab button, which changes the selected part only.
    QAction* space2tab = make(QStringLiteral("&Spatie->Tab"), QStringLiteral("ActionReplaceSpace2Tab"), {},
                              &TFormSplit::ActionReplaceSpace2TabExecute);
    bar->addAction(space2tab);
    bar->addAction(replace);

    QAction* merge = make(QStringLiteral("Kolom Samenvoegen"), QStringLiteral("ActionGridMerge"),
                          QStringLiteral("Cellen samenvoegen"), &TFormSplit::ActionGridMergeExecute);
    EditSearch = new QLineEdit(QStringLiteral("Search"));
    EditSearch->setObjectName(QStringLiteral("EditSearch"));
    EditReplace = new QLineEdit(QStringLiteral("Replace"));
    EditReplace->setObjectName(QStringLiteral("EditReplace"));
    QAction* gridReplace =
        make(QStringLiteral("->"), QStringLiteral("ActionGridReplace"),
             QStringLiteral("Vervang door vervangtekst"), &TFormSplit::ActionGridReplaceExecute);
    button(gridTools, merge, QStringLiteral("Samenvoegen"));
    gridTools->addWidget(EditSearch, 1);
    button(gridTools, gridReplace, QStringLiteral("->"));
    gridTools->addWidget(EditReplace, 1);
    ActionEditCells = make(QStringLiteral("wijzig cel"), QStringLiteral("ActionEditCells"), {},
                           &TFormSplit::ActionEditCellsExecute);
    ActionEditCells->setCheckable(true);
    // Goes through the action so that the button and the grid's context menu keep one common
    // state.
    connect(editCells, &QPushButton::clicked, ActionEditCells, &QAction::trigger);
    StringGrid1->addActions(
        {make(QStringLiteral("Kolom naar rechts"), QStringLiteral("ActionMoveColRight"),
              QStringLiteral("Verschuif huidige kolominhoud naar rechts"),
              &TFormSplit::ActionMoveColRightExecute),
         make(QStringLiteral("Kolom naar links"), QStringLiteral("ActionMoveColLeft"),
              QStringLiteral("Verschuif huidige kolominhoud naar links"),
              &TFormSplit::ActionMoveColLeftExecute),
         make(QStringLiteral("Kolom wissen"), QStringLiteral("ActionGridDeleteCol"),
              QStringLiteral("Wis kolommen van selectie"), &TFormSplit::ActionGridDeleteColExecute),
         merge,
         make(QStringLiteral("Tabel Kolommen wissen"), QStringLiteral("ActionClearGridColumns"),
              QStringLiteral("Wis gehele Kolom"), &TFormSplit::ActionClearGridColumnsExecute),
         make(QStringLiteral("Plak"), QStringLiteral("ActionPasteReplace"),
              QStringLiteral("Plak waarde uit vervangveld in geselecteerde cellen"),
              &TFormSplit::ActionPasteReplaceExecute),
         make(QStringLiteral("Rijen Wissen"), QStringLiteral("ActionGridDeleteRow"),
              QStringLiteral("wis de rijen van de selectie"), &TFormSplit::ActionGridDeleteRowExecute),
         ActionEditCells});
    // A new QTableWidget allows editing, so this first toggle takes the editing branch: triggers
    // off, contiguous selection, action unchecked with the text "wijzig cel". Calling it a second
    // time here would start the dialog in edit mode.
    ActionEditCellsExecute(); // starts in range selection
    resize(1000, 600);
}

// Returns a detached copy of the grid including the header row. Cells without an item are skipped
// and keep the value the constructor of StringGridData gave them. Changes to the copy reach the
// screen through SetGridData only.
StringGridData TFormSplit::GridData() const
{
    StringGridData data(StringGrid1->columnCount(), StringGrid1->rowCount(), 0, 1);
    for (int r = 0; r < StringGrid1->rowCount(); ++r)
        for (int c = 0; c < StringGrid1->columnCount(); ++c)
            if (const QTableWidgetItem* i = StringGrid1->item(r, c))
                data.setCell(c, r, i->text());
    return data;
}

// Makes the grid match the data in size and text. The size is set first, since setItem needs an
// existing cell. Each cell gets a new item and the table deletes the old one, so QTableWidgetItem
// pointers from before the call must not be used afterwards.
void TFormSplit::SetGridData(const StringGridData& AData)
{
    StringGrid1->setColumnCount(AData.colCount());
    StringGrid1->setRowCount(AData.rowCount());
    for (int r = 0; r < AData.rowCount(); ++r)
        for (int c = 0; c < AData.colCount(); ++c) {
            auto* item = new QTableWidgetItem(AData.cell(c, r));
            // The items are new on every call, so the bold font and button colour of the header
            // row have to be applied again each time.
            if (r == 0) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
                item->setBackground(palette().button());
            }
            StringGrid1->setItem(r, c, item);
        }
}

void TFormSplit::SetHeader(const QStringList& AFields)
{
    StringGridData data = GridData();
    // Stops at the shorter of the two: with seven names and five columns the last two names are
    // dropped, and with three names the last two columns keep their captions. The grid does not
    // grow.
    for (int c = 0; c < AFields.size() && c < data.colCount(); ++c)
        data.setCell(c, 0, AFields.at(c));
    SetGridData(data);
}

void TFormSplit::userinfo(const QString& AText)
{
    StatusBar1->showMessage(AText);
}

void TFormSplit::ClearAll()
{
    Memo1->clear();
    StringGridData data = GridData();
    legacy::StringGridClearAll(data);
    SetGridData(data);
}

bool TFormSplit::eventFilter(QObject* watched, QEvent* event)
{
    // Runs before the memo handles the key, so the number is the line the cursor is on at that
    // moment, counted from 0. The event is then passed to the base class and not swallowed, or
    // typing would stop working.
    if (watched == Memo1 && event->type() == QEvent::KeyPress)
        userinfo(QStringLiteral("Line") + QString::number(Memo1->textCursor().blockNumber()));
    return QDialog::eventFilter(watched, event);
}

// ---- text tools ----

void TFormSplit::replaceSelection(const std::function<QString(QString)>& change)
{
    // textCursor() returns a copy, but the copy edits the same document. Without a selection the
    // text stays as it is.
    QTextCursor cursor = Memo1->textCursor();
    if (!cursor.hasSelection())
        return;
    // toPlainText() of the selection separates lines with a newline, while selectedText() would
    // give U+2029 there, so the change function sees ordinary lines. insertText replaces the
    // selected part and leaves the rest of the text and its undo history intact.
    cursor.insertText(change(cursor.selection().toPlainText()));
}

void TFormSplit::ActionReplaceSpace2TabExecute()
{
    Memo1->setPlainText(ReplaceSpaceByTab(Memo1->toPlainText()));
}

void TFormSplit::ActionReplaceMspacesbyTabExecute()
{
    replaceSelection(ReplaceMultipleSpacesByTab);
}

void TFormSplit::ActionMemoReplaceSpaceByTabExecute()
{
    replaceSelection(ReplaceSpaceByTab);
}

void TFormSplit::ActionMemoReplaceTabBySpaceExecute()
{
    replaceSelection(ReplaceTabBySpace);
}

void TFormSplit::ActionReplaceTextExecute()
{
    // QString::replace with an empty search text inserts the replacement around every character,
    // so that case is refused.
    if (EditSearch->text().isEmpty())
        return;
    QString text = Memo1->toPlainText();
    // Upper and lower case count as equal: searching "tek" also replaces "TEK", and the
    // replacement goes in exactly as typed.
    text.replace(EditSearch->text(), EditReplace->text(), Qt::CaseInsensitive);
    Memo1->setPlainText(text);
}

// Translates the selection into line, column and length for SelectDescriptionAsColumn. In the text
// "AB", newline, "CDEF" with "DE" selected, start is 4 and length 2; the second block begins at
// position 3, so line is 1 and column is 1. Line and column both count from 0, which lets line
// serve as an index into the split list.
void TFormSplit::ActionSelectDescriptionExecute()
{
    const QTextCursor cursor = Memo1->textCursor();
    const int start = cursor.selectionStart();
    const int length = cursor.selectionEnd() - start;
    const QTextBlock block = Memo1->document()->findBlock(start);
    const int line = block.blockNumber();
    const int column = start - block.position();
    userinfo(QStringLiteral("selected:%1-%2:%3,%4").arg(start).arg(length).arg(line).arg(column));
    QStringList lines = Memo1->toPlainText().split(QLatin1Char('\n'));
    QString status;
    // The text box is rewritten only when the helper reports success; its status message is shown
    // in either case.
    if (SelectDescriptionAsColumn(lines, line, column, length, &status))
        Memo1->setPlainText(lines.join(QLatin1Char('\n')));
    userinfo(status);
}

// Shared by both text-to-grid actions, which differ in the start column. SetGridData takes over
// whatever size the data has after the helper ran, and the column widths are fitted last because
// they depend on the new texts.
void TFormSplit::pasteLines(int AStartCol, const QStringList& ALines)
{
    StringGridData data = GridData();
    legacy::StringGridPasteLines(data, AStartCol, 1, ALines);
    SetGridData(data);
    StringGrid1->resizeColumnsToContents();
}

void TFormSplit::ActionMemo2GridExecute()
{
    pasteLines(0, Memo1->toPlainText().split(QLatin1Char('\n')));
}

void TFormSplit::ActionCopyTextToColumnExecute()
{
    // currentColumn() is -1 when no cell is current; the lines then start at column 0.
    pasteLines(std::max(0, StringGrid1->currentColumn()), Memo1->toPlainText().split(QLatin1Char('\n')));
}

// Meant for repeated use: each call fills the current cell and steps to the next. With 18 rows and
// 5 columns, row 3 column 4 is followed by row 4 column 0. In the last row, 17, the step past
// column 4 returns to column 0 of the same row, as no row is added.
void TFormSplit::CopySelectionToCell()
{
    // Row 1 is the lowest target, so the captions in row 0 are not overwritten, and a missing
    // current cell (-1) also ends up there.
    int row = std::max(1, StringGrid1->currentRow());
    int col = std::max(0, StringGrid1->currentColumn());
    auto* item = StringGrid1->item(row, col);
    // Cells that never had a text have no item; the new one belongs to the table after setItem.
    if (!item) {
        item = new QTableWidgetItem;
        StringGrid1->setItem(row, col, item);
    }
    item->setText(Memo1->textCursor().selectedText());
    if (++col >= StringGrid1->columnCount()) {
        col = 0;
        row = std::min(row + 1, StringGrid1->rowCount() - 1);
    }
    StringGrid1->setCurrentCell(row, col);
}

// ---- grid tools ----

QList<int> TFormSplit::selectedRows() const
{
    // Gives each row once, in ascending order, even if ranges share rows: 3-5 and 4-6 give 3, 4,
    // 5, 6. ActionGridDeleteRowExecute depends on both, since a repeated row would be deleted
    // twice and an unsorted list would shift rows still to come.
    QList<int> rows;
    for (const QTableWidgetSelectionRange& r : StringGrid1->selectedRanges())
        for (int row = r.topRow(); row <= r.bottomRow(); ++row)
            if (!rows.contains(row))
                rows << row;
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TFormSplit::ActionGridMergeExecute()
{
    const QList<QTableWidgetSelectionRange> ranges = StringGrid1->selectedRanges();
    if (ranges.isEmpty())
        return;
    StringGridData data = GridData();
    // The column bounds of the first range apply to all selected rows. The rows are merged in one
    // copy that is written back once, after the loop.
    for (int row : selectedRows())
        MergeSelectedCells(data, row, ranges.first().leftColumn(), ranges.first().rightColumn());
    SetGridData(data);
}

void TFormSplit::ActionGridReplaceExecute()
{
    // Changes the items in place without the detour through GridData. selectedItems() leaves out
    // cells that have no item, and those have no text to replace.
    for (QTableWidgetItem* item : StringGrid1->selectedItems()) {
        QString text = item->text();
        item->setText(text.replace(EditSearch->text(), EditReplace->text(), Qt::CaseInsensitive));
    }
}

void TFormSplit::ActionPasteReplaceExecute()
{
    // Walks over the ranges and not over selectedItems(), so that selected cells without an item
    // are filled too.
    for (const QTableWidgetSelectionRange& r : StringGrid1->selectedRanges())
        for (int row = r.topRow(); row <= r.bottomRow(); ++row)
            for (int col = r.leftColumn(); col <= r.rightColumn(); ++col)
                StringGrid1->setItem(row, col, new QTableWidgetItem(EditReplace->text()));
}

void TFormSplit::ActionGridDeleteColExecute()
{
    // Acts on the column of the current cell, one column per call, whatever the width of the
    // selection.
    StringGridData data = GridData();
    StringGridDeleteColumn(data, StringGrid1->currentColumn());
    SetGridData(data);
}

void TFormSplit::ActionClearGridColumnsExecute()
{
    StringGridData data = GridData();
    legacy::StringGridClearColumn(data, StringGrid1->currentColumn());
    SetGridData(data);
}

void TFormSplit::swapColumns(int a, int b)
{
    StringGridData data = GridData();
    // Starting at row 1 leaves the captions in place: the contents move under fixed headers, which
    // is how pasted columns are matched to the right field.
    StringGridSwapColumns(data, a, b, 1, data.rowCount() - 1);
    SetGridData(data);
}

void TFormSplit::ActionMoveColRightExecute()
{
    const int col = StringGrid1->currentColumn();
    // Nothing happens without a current column or in the last one, which has no right neighbour:
    // with five columns, 4 >= 4 returns.
    if (col < 0 || col >= StringGrid1->columnCount() - 1)
        return;
    swapColumns(col, col + 1);
    // The current cell follows the moved contents, so repeating the action carries the same column
    // further to the right.
    StringGrid1->setCurrentCell(std::max(1, StringGrid1->currentRow()), col + 1);
}

void TFormSplit::ActionMoveColLeftExecute()
{
    const int col = StringGrid1->currentColumn();
    if (col < 2)
        return;
    swapColumns(col, col - 1);
    StringGrid1->setCurrentCell(std::max(1, StringGrid1->currentRow()), col - 1);
}

void TFormSplit::ActionGridDeleteRowExecute()
{
    // Edit mode allows a single selected cell, so the status bar tells how to select more rows.
    // The deletion still goes ahead for the row that is selected.
    if (StringGrid1->editTriggers() != QAbstractItemView::NoEditTriggers)
        userinfo(QStringLiteral(
            "schakel van \"Edit cellen\" naar \"Selecteren\"om meer rijen in een keer te wissen"));
    const QList<int> rows = selectedRows();
    StringGridData data = GridData();
    // Goes from the bottom up, because deleting a row moves the rows below it up by one. For rows
    // 3 and 5, removing 3 first would make index 5 point at the former row 6. The index is signed,
    // so the loop ends at -1 and an empty list is skipped.
    for (qsizetype i = rows.size() - 1; i >= 0; --i)
        if (rows.at(i) > 0) // the header row stays
            StringGridDeleteRow(data, rows.at(i));
    SetGridData(data);
}

// Switches between editing cells and selecting ranges. The edit triggers of the grid are
// themselves the state, with no separate flag; ActionGridDeleteRowExecute tests the same property.
void TFormSplit::ActionEditCellsExecute()
{
    const bool editing = StringGrid1->editTriggers() != QAbstractItemView::NoEditTriggers;
    if (editing) {
        StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
        StringGrid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
    } else {
        StringGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                     QAbstractItemView::AnyKeyPressed);
        StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    }
    // Sets the check mark from the new mode, so it is also right when the method is called
    // directly and not by a click. setChecked emits toggled and not triggered, so the slot does
    // not call itself. The text names the mode the next click leads to: while editing it reads
    // "selecteer cellen".
    ActionEditCells->setChecked(!editing);
    ActionEditCells->setText(ActionEditCells->isChecked() ? QStringLiteral("selecteer cellen")
                                                          : QStringLiteral("wijzig cel"));
}

} // namespace tavo
