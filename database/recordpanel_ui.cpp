/*
 * Shows the current record of a dataset as a two-column grid, label and value, in which row r
 * stands for dataset field r, and lays pick boxes or a check list over the value cell being worked
 * on. Values enter the grid in Showrecord, change through the cells, SetCell or the boxes, and go
 * back to the fields in StringGridDBExit when the focus leaves the panel. Two members steer this:
 * m_filling marks the panel's own writes, and m_dirty holds the rows written otherwise. The boxes
 * are made on first need, and until then their items wait in m_pending.
 */
#include "database/recordpanel_ui.h"

#include "database/gridselection.h"
#include "database/projectvars.h"
#include "database/statusservices.h"
#include "database/streams.h"
#include "database/streamservices.h"
#include "database/streamtests.h"
#include "foundation/datasetroutines.h"
#include "foundation/datasetroutines_ui.h"
#include "foundation/editablecombo_ui.h"
#include "foundation/files.h"
#include "foundation/formplacement_ui.h"
#include "foundation/iniroutines.h"
#include "foundation/lists.h"
#include "foundation/lists_ui.h"
#include "foundation/strings.h"
#include "platform/dataset.h"
#include "platform/hooks.h"
#include "platform/localpath.h"
#include "platform/pathdelimiters.h"
#include "settings/globals.h"
#include "settings/pathgetters.h"
#include "settings/programlog.h"
#include "settings/themecolors_ui.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QHeaderView>
#include <QListWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tavo {

namespace {

// Pixels per row. StringGridDBHeight multiplies by it, so the rows must really have this height.
constexpr int kRowHeight = 19;
// Pixels per line of the option list; the height sums add one more per line.
constexpr int kOptionItemHeight = 17;

bool isMemo(const Field& field)
{
    return field.DataType() == FieldType::Memo || field.DataType() == FieldType::WideMemo;
}

bool isDate(const Field& field)
{
    return field.DataType() == FieldType::Date || field.DataType() == FieldType::DateTime;
}

} // namespace

TRecordPanel::TRecordPanel(const TProgramSettings& settings, StreamServices& window, StatusServices& status,
                           QWidget* parent)
    : QWidget(parent), m_settings(settings), m_window(window), m_status(status)
{
    setObjectName(QStringLiteral("RecordPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_grid = new QTableWidget(0, 2, this);
    m_grid->setObjectName(QStringLiteral("StringGridDB"));
    // The labels as wide as the widest, the values the rest of the width.
    m_grid->horizontalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setMinimumSectionSize(kRowHeight);
    m_grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    // Fixed rows keep the height sum in StringGridDBHeight true, whatever the cells hold.
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->setWordWrap(false);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setToolTip(QStringLiteral("dubbelklik voor editmode"));
    layout->addWidget(m_grid, 1);
    // Takes the height that is left once the grid has reached the maximum set in
    // StringGridDBHeight.
    layout->addStretch(0);

    // What the user (or a feature through SetCell) wrote, as opposed to what
    // Showrecord put there.
    connect(m_grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!m_filling && item->column() == 1)
            m_dirty.insert(item->row());
    });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int, int) { StringGridDBDblClick(); });
    // The signal gives the row first, while StringGridDBSelectCell takes the column first, hence
    // the swap.
    connect(m_grid, &QTableWidget::currentCellChanged, this,
            [this](int row, int column, int, int) { StringGridDBSelectCell(column, row); });

    // The type letters until the window's first showing reads the office's.
    m_pending.insert(QStringLiteral("ComboBoxDBlt"),
                     {{QStringLiteral("b brief"), QStringLiteral("e spreadsheet"), QStringLiteral("o overig"),
                       QStringLiteral("p powerpoint"), QStringLiteral("v verslag")},
                      false});

    // Leaving the panel (for a widget outside it) writes what was typed.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // The editors are children of the grid's viewport, so going from a cell to its pick box is
        // not leaving. A null new widget, as when another application becomes active, does count
        // as leaving.
        if (old && isAncestorOf(old) && !(now && isAncestorOf(now)))
            StringGridDBExit();
    });
}

// The box is a child of the viewport because visualRect gives viewport coordinates, which
// placeOver then uses unchanged. The event filter is what later closes the box when it loses the
// focus.
QComboBox* TRecordPanel::pickBox(const char* name, const QString& hint, int lines)
{
    auto* box = new QComboBox(m_grid->viewport());
    box->setObjectName(QString::fromLatin1(name));
    box->setPlaceholderText(hint);
    box->setToolTip(hint);
    box->setMaxVisibleItems(lines);
    box->hide();
    box->installEventFilter(this);
    return box;
}

// Makes the boxes and the option list once, when StringGridDBSelectCell first needs one. The
// waiting items go in before the write-backs are connected, so this first fill cannot reach a
// cell. From here on the fill methods work on the boxes themselves.
void TRecordPanel::EnsureEditors()
{
    if (m_editorsMade)
        return;
    m_editorsMade = true;
    m_lt = pickBox("ComboBoxDBlt", QStringLiteral("<Documenttype>"), 30);
    m_prnr = pickBox("ComboBoxDBPrnr", QStringLiteral("<Projectnummer>"), 30);
    m_state = pickBox("ComboBoxDBState", QStringLiteral("<Status>"), 13);
    m_own = pickBox("ComboBoxDBOwn", QStringLiteral("<Actiehouder>"), 30);
    m_aan = pickBox("ComboBoxDBAan", QStringLiteral("<Contact>"), 30);
    m_thema = pickBox("ComboBoxDBThema", QStringLiteral("<Thema>"), 30);
    for (QComboBox* box : {m_own, m_aan, m_thema})
        MakeEditable(box);

    // The items kept until now, as the fills would have left them.
    m_filling = true;
    for (QComboBox* box : {m_lt, m_prnr, m_state, m_own, m_aan, m_thema}) {
        const auto pending = m_pending.constFind(box->objectName());
        if (pending == m_pending.cend())
            continue;
        if (pending->fromDataset) {
            const QSignalBlocker blocker(box);
            // The policy concerns entries a user adds with Enter; addItems keeps the order of the
            // kept list.
            box->setInsertPolicy(QComboBox::InsertAlphabetically);
            box->addItems(pending->items);
            // Adding to an empty box can make its first item current; clearing the text keeps that
            // item from looking like a value.
            if (box->isEditable())
                box->setEditText(QString());
        } else {
            box->addItems(pending->items);
        }
    }
    m_filling = false;
    m_pending.clear();

    // The write-backs of the boxes into the current cell.
    for (QComboBox* box : {m_aan, m_own, m_thema})
        connect(box, &QComboBox::currentTextChanged, this, [this, box](const QString& text) {
            // Both tests keep out changes the user did not make: fills run under m_filling, and a
            // hidden box does not lie over the current cell.
            if (!m_filling && box->isVisible())
                writeCurrent(text);
        });
    connect(m_prnr, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The cell takes just the first word of the item, which is why StringGridDBSelectCell has
        // to search the items to find the one belonging to a cell. Index -1 means no item and
        // writes nothing.
        if (!m_filling && m_prnr->isVisible() && index >= 0)
            writeCurrent(FirstWord(m_prnr->itemText(index)));
    });
    connect(m_lt, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        // The whole item text goes into the cell for the moment, "b brief" for example; ltExit
        // cuts it down to "b" when the box loses the focus.
        if (!m_filling && m_lt->isVisible())
            writeCurrent(text);
    });
    connect(m_state, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_filling || !m_state->isVisible() || index < 0)
            return;
        const QString letter = FirstWord(m_state->itemText(index));
        writeCurrent(letter);
        // The empty test is needed because every string contains the empty one, so a status
        // without a letter would ask for the filter too.
        if (!letter.isEmpty() && QStringLiteral("XYZ").contains(letter))
            emit statusFilterRequested();
    });

    m_options = new QListWidget(m_grid->viewport());
    m_options->setObjectName(QStringLiteral("CheckListBoxDBOptions"));
    m_options->hide();
    m_options->installEventFilter(this);

    // Puts in the lines that setOptionLines could only remember while there was no list.
    setOptionLines(m_optionLines);
}

// Gives an empty list until EnsureEditors has run, so the loops that hide editors need no null
// tests.
QList<QWidget*> TRecordPanel::editors() const
{
    if (!m_editorsMade)
        return {};
    return {m_prnr, m_lt, m_state, m_own, m_aan, m_thema, m_options};
}

// Closes an editor once it loses the focus, after writing its value where that has not been done
// yet, and passes the event on in every case. Opening a drop-down also takes the focus, with the
// popup reason; that must not close the box under its own list.
bool TRecordPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        QWidget* now = QApplication::focusWidget();
        auto* editor = qobject_cast<QWidget*>(watched);
        // The editable boxes hand the focus to their own line edit.
        if (editor && now && editor->isAncestorOf(now))
            return QWidget::eventFilter(watched, event);
        if (watched == m_lt)
            ltExit();
        else if (watched == m_options)
            optionsExit();
        else if (watched == m_thema) {
            // A box that is already hidden writes nothing, since its text may belong to another
            // cell than the current one.
            if (m_thema->isVisible())
                writeCurrent(m_thema->currentText());
            m_thema->hide();
        } else if (watched == m_aan || watched == m_own || watched == m_prnr || watched == m_state)
            static_cast<QWidget*>(watched)->hide();
    }
    return QWidget::eventFilter(watched, event);
}

QString TRecordPanel::stream() const
{
    return m_window.StreamLabel();
}

void TRecordPanel::userinfo(const QString& text) const
{
    m_status.Userinfo(text);
}

// An appended record not yet posted is in the Insert state and counts as editing just like one in
// Edit. Without a dataset the answer is false.
bool TRecordPanel::datasetEditing() const
{
    return m_dataset &&
           (m_dataset->State() == DatasetState::Edit || m_dataset->State() == DatasetState::Insert);
}

// The name is dropped without a message when the dataset is not being edited or the stream is
// neither of the two kinds tested.
void TRecordPanel::SetAddressee(const QString& name)
{
    const QString label = stream();
    if (datasetEditing() && (TabIsIngekomen(label) || TabIsUItgegaan(label)))
        SetCell(kRowAan, name);
}

// Appends a record and passes both values through SetCell, which marks their rows as written, so
// that StringGridDBExit carries them into the fields. Rows that are not editable are skipped
// there. The record is not posted here, and true tells only that the append worked, not that the
// fields took the values.
bool TRecordPanel::AppendRecord(const QString& subject, const QString& owner)
{
    if (!m_dataset || !m_dataset->Active() || !m_dataset->Append())
        return false;
    // The panel's rows are the dataset's fields.
    for (int i = 0; i < m_dataset->FieldCount(); ++i) {
        const QString name = m_dataset->Fields(i)->FieldName().toLower();
        if (name == QLatin1String("betr"))
            SetCell(i, subject);
        else if (name == QLatin1String("voor"))
            SetCell(i, owner);
    }
    StringGridDBExit();
    return true;
}

// ---- the rows ----

int TRecordPanel::RowCount() const
{
    return m_grid->rowCount();
}

QString TRecordPanel::Label(int row) const
{
    const QTableWidgetItem* item = m_grid->item(row, 0);
    return item ? item->text() : QString();
}

// A row outside the grid and a cell without an item both give an empty text.
QString TRecordPanel::Cell(int row) const
{
    const QTableWidgetItem* item = m_grid->item(row, 1);
    return item ? item->text() : QString();
}

// A negative row, such as the -1 of a failed search, is ignored, and a row past the end makes the
// grid longer.
void TRecordPanel::SetCell(int row, const QString& value)
{
    if (row < 0)
        return;
    if (row >= m_grid->rowCount())
        m_grid->setRowCount(row + 1);
    if (QTableWidgetItem* item = m_grid->item(row, 1))
        item->setText(value);
    else
        m_grid->setItem(row, 1, new QTableWidgetItem(value));
    // Marked here as well as in the itemChanged handler, because setting a text equal to the old
    // one sends no signal and the row must still count as written.
    if (!m_filling)
        m_dirty.insert(row);
}

// Gives one text per grid row. Without an open dataset, or for a row beyond the last field, that
// is the grid's own text.
QStringList TRecordPanel::Cells() const
{
    QStringList cells;
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        // A row nobody wrote gives the record's own value: a value the
        // record got elsewhere is not overwritten by an old panel text.
        const bool own =
            !m_dirty.contains(r) && m_dataset && m_dataset->Active() && r < m_dataset->FieldCount();
        cells << (own ? RecordPanelCellText(*m_dataset->Fields(r)) : Cell(r));
    }
    return cells;
}

QStringList TRecordPanel::Labels() const
{
    QStringList labels;
    for (int r = 0; r < m_grid->rowCount(); ++r)
        labels << Label(r);
    return labels;
}

// One settings string decides by row number, not by field name, so a change in the field order
// also changes which fields can be edited.
bool TRecordPanel::RowEditable(int row) const
{
    return ColumnLetterOn(m_settings.Database.Str_EditableOptions_DBGrid, row);
}

// Needs a dataset; both callers test for it first. Only a last field that is both AutoInc and
// named "id" is left out: with 12 fields ending in such a key, RecordPanelRowCount gets 11.
int TRecordPanel::panelRows() const
{
    int fields = m_dataset->FieldCount();
    // The invented key the grid hides is no field of the stream.
    if (fields > 0) {
        const Field* last = m_dataset->Fields(fields - 1);
        if (last->DataType() == FieldType::AutoInc &&
            last->FieldName().compare(QLatin1String("id"), Qt::CaseInsensitive) == 0)
            --fields;
    }
    return RecordPanelRowCount(stream(), fields);
}

// Rebuilds the rows for the fields of the open dataset and throws away text not yet written back.
// The values stay empty until Showrecord fills them. Each row reads the label of its field, so the
// row count must not exceed the field count.
void TRecordPanel::StringGridDBinit()
{
    if (!m_dataset || !m_dataset->Active())
        return;
    const int rows = panelRows();
    m_filling = true;
    m_dirty.clear();
    m_grid->clearContents();
    m_grid->setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        auto* label = new QTableWidgetItem(m_dataset->Fields(r)->DisplayLabel());
        // Without the selectable and editable flags a label can be neither selected nor typed
        // over.
        label->setFlags(Qt::ItemIsEnabled);
        m_grid->setItem(r, 0, label);
        m_grid->setItem(r, 1, new QTableWidgetItem(QString()));
    }
    m_filling = false;
    StringGridDBHeight();
    // New items are editable by default, so the flags have to be set again after every rebuild.
    StringGridDBCheckState();
}

// Caps the grid at the height of its rows, so no empty area shows below the last one. Ten rows and
// a frame of 1 give 190 + 2 + 1 = 193 pixels; a grid without rows keeps the height of one.
void TRecordPanel::StringGridDBHeight()
{
    m_grid->setMaximumHeight(kRowHeight * qMax(m_grid->rowCount(), 1) + 2 * m_grid->frameWidth() + 1);
}

void TRecordPanel::SetSelection(TGridSelection* selection)
{
    // Text typed into the panel and not yet written to the row stays.
    if (selection)
        connect(selection, &TGridSelection::currentValuesChanged, this, [this] {
            // With unwritten text present the reload is skipped here, and ShowPostedRecord makes
            // up for it later.
            if (m_dirty.isEmpty())
                Showrecord();
        });
}

// Drops the connections to the former dataset first, so that its closing can no longer empty the
// panel. Null is accepted and leaves the panel without a source. The rows are not rebuilt here;
// SetUpForQuery or Showrecord does that.
void TRecordPanel::SetDataSet(Dataset* dataset)
{
    if (m_dataset)
        disconnect(m_dataset, nullptr, this, nullptr);
    m_dataset = dataset;
    // A query left closed (a stream that could not be read, a lost link)
    // has no current record: the panel empties rather than go on showing
    // a record of the stream before.
    if (dataset)
        connect(dataset, &Dataset::stateChanged, this, [this] {
            if (!m_dataset || m_dataset->Active())
                return;
            // The blanks are set under m_filling and the marks cleared, so StringGridDBExit cannot
            // take them for typed values. The rows and their labels remain.
            m_filling = true;
            for (int r = 0; r < m_grid->rowCount(); ++r)
                SetCell(r, QString());
            m_dirty.clear();
            m_filling = false;
        });
}

// Written rows hold back the reload on a change of the current values, so they are the case in
// which the panel may differ from the posted record. Without them there is nothing to catch up on.
void TRecordPanel::ShowPostedRecord()
{
    if (!m_dirty.isEmpty())
        Showrecord();
}

// Loads the current record into the grid and discards any text not yet written back, so callers
// that want to keep such text must look at m_dirty first. Nothing happens while the dataset is
// closed, its controls are disabled or the panel itself is disabled.
void TRecordPanel::Showrecord()
{
    const bool show = m_dataset && m_dataset->Active() && !m_dataset->ControlsDisabled() && isEnabled();
    if (show) {
        LogLine(QStringLiteral("This is Showrecord"));
        if (ExpertMode())
            m_status.SetApplicationTitle(QStringLiteral("Globalcounter:") +
                                         QString::number(m_settings.Database.ResearchCount));
        // Another number of rows means another set of fields, so the labels are rebuilt before the
        // values go in.
        if (m_grid->rowCount() == 0 || m_grid->rowCount() != panelRows())
            StringGridDBinit();
        // An open dataset without records blanks the values but keeps the labels.
        const bool hasRow = !m_dataset->IsEmpty();
        m_filling = true;
        for (int r = 0; r < m_grid->rowCount() && r < m_dataset->FieldCount(); ++r)
            SetCell(r, hasRow ? RecordPanelCellText(*m_dataset->Fields(r)) : QString());
        m_dirty.clear();
        m_filling = false;
        StringGridDBCheckState();
    }
}

// ---- editing ----

void TRecordPanel::StringGridDBCheckState()
{
    // Here m_editing holds for the whole panel; StringGridDBSelectCell narrows it to the selected
    // row.
    m_editing = datasetEditing();
    const TThemeColours& colours = m_settings.Colours;
    const QColor fixed = m_editing ? ThemeColour(colours.PanelFaceColour) : palette().color(QPalette::Button);
    if (m_editing) {
        LogLine(QStringLiteral("StringGridDBCheckState: Database in Editmode"));
    } else {
        LogLine(QStringLiteral("StringGridDBCheckState: Database niet in Editmode"));
        HideEditors();
    }
    // Colours and flags are no writes of a value.
    const bool filling = m_filling;
    // The old value is put back afterwards instead of false, so a caller in the middle of its own
    // fill stays protected.
    m_filling = true;
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        if (QTableWidgetItem* label = m_grid->item(r, 0))
            label->setBackground(fixed);
        QTableWidgetItem* value = m_grid->item(r, 1);
        if (!value)
            continue;
        const bool editable = RowEditable(r);
        value->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable |
                        (m_editing && editable ? Qt::ItemIsEditable : Qt::NoItemFlags));
        // The background follows the row's setting alone, so the editable rows can be told apart
        // before edit mode starts.
        value->setBackground(editable ? palette().color(QPalette::Base) : palette().color(QPalette::Button));
    }
    m_filling = filling;
    // The triggers hold for the whole grid; the item flags set above decide which cells really
    // open for typing.
    m_grid->setEditTriggers(m_editing ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                            QAbstractItemView::AnyKeyPressed
                                      : QAbstractItemView::NoEditTriggers);
}

// Puts the dataset into edit mode if the navigator allows it, then refreshes the flags, then opens
// the editor. The order matters, because both later steps read the dataset's state. The editor is
// asked for explicitly, since a double click on the cell that is already current sends no
// currentCellChanged. Column 1 is passed even for a click on the label.
void TRecordPanel::StringGridDBDblClick()
{
    if (!m_dataset || !m_dataset->Active())
        return;
    if (!datasetEditing() && m_window.NavigatorAllowsEdit())
        m_dataset->Edit();
    StringGridDBCheckState();
    const int row = m_grid->currentRow();
    StringGridDBSelectCell(1, row);
}

void TRecordPanel::HideEditors()
{
    for (QWidget* w : editors())
        w->hide();
}

// Starts 2 pixels above the cell and is as high as the editor asks for, if that is more. A cell at
// top 38 and 18 high with a box asking for 24 gives top 36 and height 24, the larger of 20 and 24.
void TRecordPanel::placeOver(QWidget* editor, int row)
{
    const QRect cell = m_grid->visualRect(m_grid->model()->index(row, 1));
    editor->setGeometry(cell.left(), cell.top() - 2, cell.width(),
                        qMax(cell.height() + 2, editor->sizeHint().height()));
}

void TRecordPanel::showEditor(QWidget* editor, int row)
{
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        m_filling = true;
        const QString text = Cell(row);
        if (box->isEditable())
            box->setEditText(text);
        else
            box->setCurrentIndex(-1);
        m_filling = false;
    }
    placeOver(editor, row);
    editor->show();
    editor->raise();
    // The focus comes last because a hidden widget cannot take it.
    SafeFocus(editor);
}

// Decides by stream and row which editor lies over the selected value cell, and hides all the
// others. The option list belongs to the OPTIONS row of projects and addresses; the pick boxes
// belong to document streams and need an editable row and a dataset in edit mode. Where no editor
// applies, the cell's own text editing remains.
void TRecordPanel::StringGridDBSelectCell(int column, int row)
{
    if (row < 0)
        return;
    m_editing = RowEditable(row) && datasetEditing();
    const QString s = stream();
    QWidget* keep = nullptr;
    if ((TabIsProjects(s) || TabIsAdres(s)) && column == 1 && row == optionsIndex()) {
        EnsureEditors();
        const QRect cell = m_grid->visualRect(m_grid->model()->index(row, 1));
        // Five options give 5 * 18 + 1 = 91 pixels; an empty list still gets the height of one
        // line.
        const int height = m_options->count() * (kOptionItemHeight + 1) + 1;
        m_options->setGeometry(cell.left() + 2, cell.top() + 1, cell.width(),
                               qMax(height, kOptionItemHeight));
        // The ticks are set from the cell's text before the list appears; optionsExit turns them
        // back into letters.
        CheckListFromLetters(m_options, Cell(row));
        m_options->show();
        m_options->raise();
        if (!SafeFocus(m_options))
            ShowTimedMessage(TabIsProjects(s)
                                 ? QStringLiteral("position CheckListBoxDBOptionsProject failed")
                                 : QStringLiteral("position CheckListBoxDBOptionsContacts failed"));
        keep = m_options;
    } else if (TabIsDocuments(s) && column == 1 && m_editing) {
        EnsureEditors();
        switch (row) {
        case kRowLt:
            // In the other document streams this row gets no box and is typed in the cell itself.
            if (TabIsUItgegaan(s))
                keep = m_lt;
            break;
        case kRowPrnr: {
            keep = m_prnr;
            break;
        }
        case kRowS:
            keep = m_state;
            break;
        case kRowAan:
            keep = m_aan;
            break;
        case kRowThema:
            keep = m_thema;
            break;
        case kRowOwn:
            keep = m_own;
            break;
        default:
            break;
        }
        if (keep) {
            showEditor(keep, row);
            if (keep == m_prnr) {
                // The cell holds only the first word of an item, so the item is looked up by the
                // text it contains.
                const int index = IndexOfContaining(
                    [this] {
                        QStringList items;
                        for (int i = 0; i < m_prnr->count(); ++i)
                            items << m_prnr->itemText(i);
                        return items;
                    }(),
                    Cell(row));
                m_filling = true;
                // An empty cell selects nothing, whatever the search returned. The change runs
                // under m_filling so that it is not written back.
                m_prnr->setCurrentIndex(Cell(row).isEmpty() ? -1 : index);
                m_filling = false;
                userinfo(QStringLiteral("ComboboxPrnr.itemindex %1").arg(m_prnr->currentIndex()));
            }
            // The list drops down only if the box really got the focus.
            if (keep == m_thema && m_thema->hasFocus() && datasetEditing())
                m_thema->showPopup();
        }
    }
    for (QWidget* w : editors())
        if (w != keep)
            w->hide();
}

// The row is the grid's current one, so an editor must lie over that row when it writes. SetCell
// marks the row, and the signal tells listeners that its text has changed.
void TRecordPanel::writeCurrent(const QString& text)
{
    const int row = m_grid->currentRow();
    if (row < 0)
        return;
    SetCell(row, text);
    emit cellWritten(row);
}

// Reduces the chosen type to one letter: "b brief" gives "b". An empty box, or a text starting
// with something else such as "B", falls back to the record's own lt value, which is empty if
// there is no such field.
void TRecordPanel::ltExit()
{
    if (!m_lt || !m_lt->isVisible())
        return;
    const QString current = m_dataset && m_dataset->FindField(QStringLiteral("lt"))
                                ? m_dataset->FindField(QStringLiteral("lt"))->AsString()
                                : QString();
    QString letter = m_lt->currentText().isEmpty() ? current : m_lt->currentText().left(1);
    // Only a lower-case letter is a type letter.
    if (letter.isEmpty() || letter[0] < u'a' || letter[0] > u'z')
        letter = current;
    writeCurrent(letter);
    m_lt->hide();
}

void TRecordPanel::optionsExit()
{
    // The row is found by field name and not by the current cell, so the letters go to the right
    // row even when the current cell has moved.
    const int row = optionsIndex();
    if (row < 0 || !m_options || !m_options->isVisible())
        return;
    // At most 255 letters are kept. They are in the grid only; StringGridDBExit takes them to the
    // field, as the message below tells the user.
    SetCell(row, CheckListToLetters(m_options).left(255));
    emit cellWritten(row);
    userinfo(QStringLiteral("Waarde moet nog overgenomen worden"));
    m_options->hide();
}

// Takes the written rows into the fields of a record that is being edited, without posting it.
// Outside edit mode nothing happens and the rows stay marked.
void TRecordPanel::StringGridDBExit()
{
    if (!datasetEditing() || m_grid->rowCount() == 0)
        return;
    // Typed values go into the record whichever record it is: the panel and
    // the record agree after leaving, and nothing typed is lost.
    const int first = TabIsAdres(stream()) ? 1 : 0;
    bool changed = false;
    // On an address stream the loop starts at row 1, so row 0 is not written back there.
    for (int r = first; r < m_grid->rowCount() && r < m_dataset->FieldCount(); ++r) {
        Field* field = m_dataset->Fields(r);
        if (!RowEditable(r) || isMemo(*field) || field->ReadOnly())
            continue;
        const QString cell = Cell(r);
        // Compared in the form Showrecord uses for display, so a text typed back to what was shown
        // causes no write.
        if (!m_dirty.contains(r) || cell == RecordPanelCellText(*field))
            continue;
        // A blank type is not taken over, so clearing this cell cannot erase the record's letter.
        if (field->FieldName().compare(QLatin1String("lt"), Qt::CaseInsensitive) == 0 &&
            (cell.isEmpty() || cell == QLatin1String(" ")))
            continue;
        try {
            // Clear leaves the field without a value, which also suits types that cannot be read
            // from an empty text.
            if (cell.isEmpty())
                field->Clear();
            else
                field->SetAsString(cell);
            changed = true;
        } catch (const DatasetError&) {
            userinfo(QStringLiteral("Ongeldige waarde voor ") + field->FieldName());
            // Rows before this one are already in their fields and later ones are not tried. Since
            // Showrecord is skipped, all the marks stay as well.
            return; // the typed text stays in the panel
        }
    }
    // The reload shows the values in the form the fields give them and clears the marks.
    if (changed)
        Showrecord();
}

// Copies the grid into the given dataset, which is put into edit mode if needed. The letters in
// options alone choose the rows; neither m_dirty nor RowEditable is consulted. An error thrown by
// a field is not caught here and goes to the caller.
void TRecordPanel::StringGridDBToDataset(Dataset& dataset, const QString& options)
{
    if (dataset.State() != DatasetState::Edit && dataset.State() != DatasetState::Insert)
        dataset.Edit();
    for (int r = 0; r < m_grid->rowCount() && r < dataset.FieldCount(); ++r) {
        // Positions in the string count from 1, so row 0 is governed by position 1.
        if (!IsUpperAt(options, r + 1))
            continue;
        Field* field = dataset.Fields(r);
        const QString cell = Cell(r);
        if (cell != field->AsString() && !field->ReadOnly())
            field->SetAsString(cell);
    }
}

// Fills the rows from the parts FilenameValues finds in a file name. They count as written, but no
// field changes until StringGridDBExit runs.
void TRecordPanel::StringGridDBPutFilename(const QString& fileName)
{
    const TFilenameValues v = FilenameValues(fileName, IsIncomingStream(stream()));
    // A date field takes the date in the dataset's own form.
    auto dateCell = [this](const QString& yyyymmdd) {
        const QDate date = QDate::fromString(yyyymmdd, QStringLiteral("yyyyMMdd"));
        const Field* field =
            m_dataset && m_dataset->FieldCount() > kRowDatum ? m_dataset->Fields(kRowDatum) : nullptr;
        // A text that is no valid date, or a row whose field is not a date, keeps the text as it
        // came.
        if (date.isValid() && field && isDate(*field))
            return date.toString(DatasetFormatSettings().dateFormat);
        return yyyymmdd;
    };
    if (v.mailItem) {
        SetCell(kRowDatum, dateCell(v.date));
        SetCell(kRowAan, v.contact);
        SetCell(kRowBetr, v.subject);
        if (!v.contact.isEmpty()) {
            emit contactSearchRequested(v.contact);
            // Slots connected directly run within the emit and may change this cell, so the
            // contact is set once more.
            SetCell(kRowAan, v.contact);
        }
        return;
    }
    SetCell(kRowDatum, dateCell(v.date));
    // Without a type the row keeps what it had, whereas date and subject are overwritten even by
    // empty parts.
    if (!v.lt.isEmpty())
        SetCell(kRowLt, v.lt);
    SetCell(kRowBetr, v.subject);
}

void TRecordPanel::StringGridDBSetEditState(bool state)
{
    emit mainGridEnableRequested(!state);
    if (state) {
        // Moving the current cell runs StringGridDBSelectCell, which opens the box for this row if
        // the stream and the edit state allow it.
        m_grid->setCurrentCell(kRowOwn, 1);
        m_grid->setFocus();
    }
}

// ---- the boxes ----

void TRecordPanel::SetStatusItems(const QStringList& items)
{
    // Before the boxes exist a new list replaces the kept one; afterwards it replaces the items in
    // the box.
    if (!m_editorsMade) {
        m_pending[QStringLiteral("ComboBoxDBState")] = {items, false};
        return;
    }
    m_filling = true;
    m_state->clear();
    m_state->addItems(items);
    m_filling = false;
}

namespace {

// The pick boxes' names, for the items kept while they are not made.
bool isPickBox(const QString& name)
{
    // These must equal the names given in EnsureEditors. Items kept under another name would never
    // be picked up.
    static const QStringList names = {QStringLiteral("ComboBoxDBlt"),    QStringLiteral("ComboBoxDBPrnr"),
                                      QStringLiteral("ComboBoxDBState"), QStringLiteral("ComboBoxDBOwn"),
                                      QStringLiteral("ComboBoxDBAan"),   QStringLiteral("ComboBoxDBThema")};
    return names.contains(name);
}

} // namespace

// A name that belongs to no box is ignored, both before and after the boxes are made.
void TRecordPanel::SetBoxItems(const QString& boxName, const QStringList& items)
{
    if (!m_editorsMade) {
        if (isPickBox(boxName))
            m_pending[boxName] = {items, false};
        return;
    }
    auto* box = findChild<QComboBox*>(boxName);
    if (!box)
        return;
    m_filling = true;
    box->clear();
    box->addItems(items);
    m_filling = false;
}

void TRecordPanel::FillBox(const QString& boxName, Dataset& dataset, int fieldIndex)
{
    if (!m_editorsMade) {
        if (!isPickBox(boxName) || fieldIndex < 0 || fieldIndex >= dataset.FieldCount())
            return;
        // What FillComboboxDB puts into the box, kept for it.
        if (!dataset.Active())
            ShowTimedMessage(
                QStringLiteral("FillÇomboboxDB can not be filled for field(%1):Dataset=not active")
                    .arg(fieldIndex));
        // Read now and not when the box is made, because the dataset may hold other records by
        // then.
        QStringList values;
        DatasetColumnToSortedList(values, dataset, false, fieldIndex);
        m_pending[boxName] = {values, true};
        return;
    }
    auto* box = findChild<QComboBox*>(boxName);
    if (!box || fieldIndex < 0 || fieldIndex >= dataset.FieldCount())
        return;
    m_filling = true;
    FillComboboxDB(box, dataset, fieldIndex);
    m_filling = false;
}

// Answers the same way whether the boxes exist or not, so callers need not know; an unknown name
// gives an empty list.
QStringList TRecordPanel::BoxItems(const QString& boxName) const
{
    if (!m_editorsMade)
        return m_pending.value(boxName).items;
    QStringList items;
    if (const auto* box = findChild<QComboBox*>(boxName))
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
    return items;
}

// Gives -1 without a dataset or such a field. That matches no cell, because StringGridDBSelectCell
// has already turned away negative rows.
int TRecordPanel::optionsIndex() const
{
    if (!m_dataset)
        return -1;
    for (int i = 0; i < m_dataset->FieldCount(); ++i)
        if (m_dataset->Fields(i)->FieldName().compare(QLatin1String("OPTIONS"), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Prefers the stream's own root if it holds a Themes.txt, and otherwise takes a subfolder of the
// templates root. The path keeps backslashes; LocalPath converts it only where a file is touched.
// Other streams give an empty text.
QString TRecordPanel::themeFolder() const
{
    const QString s = stream();
    const TPaths paths(m_settings);
    auto withThemes = [&paths](const QString& root, const QString& fallback) {
        const QString folder = WithTrailingDelimiter(root, u'\\');
        if (!root.isEmpty() && QFile::exists(LocalPath(folder + QStringLiteral("Themes.txt"))))
            return folder;
        return WithTrailingDelimiter(paths.GetRootTemplates(), u'\\') + fallback;
    };
    if (TabIsUItgegaan(s))
        return withThemes(paths.GetRootSearch(), QStringLiteral("ThemesUit\\"));
    if (TabIsIngekomen(s))
        return withThemes(paths.GetRootIngekomen(), QStringLiteral("ThemesIn\\"));
    return {};
}

// Fills three boxes from the dataset's columns and then, for document streams, adds the themes
// from text files. The order matters: filling the theme box replaces its items, so the lines from
// the files have to come after it.
void TRecordPanel::FillComboBoxesDB()
{
    if (!m_dataset || !m_dataset->Active())
        return;
    FillBox(QStringLiteral("ComboBoxDBAan"), *m_dataset, kRowAan);
    FillBox(QStringLiteral("ComboBoxDBOwn"), *m_dataset, kRowOwn);
    FillBox(QStringLiteral("ComboBoxDBThema"), *m_dataset, kRowThema);
    if (m_dataset->FieldCount() > kRowThema)
        m_window.FillTextSearchBox(*m_dataset, kRowThema);
    if (!TabIsDocuments(stream()))
        return;
    const QString folder = themeFolder();
    QStringList names{QStringLiteral("Themes.txt")};
    // Each option letter adds a file: "AB" gives Themes.txt, ThemesA.txt and ThemesB.txt.
    for (const QChar c : ProjectVars().options)
        names << QStringLiteral("Themes%1.txt").arg(c);
    // A running copy of the theme items, against which lines are checked for repeats from the
    // column or an earlier file.
    QStringList items = BoxItems(QStringLiteral("ComboBoxDBThema"));
    m_filling = true;
    for (const QString& name : names) {
        const QString file = folder + name;
        QFile f(LocalPath(file));
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
            userinfo(QStringLiteral("Themabestand (%1) niet gevonden").arg(file));
            continue;
        }
        for (const QString& raw : QString::fromUtf8(f.readAll()).split(u'\n')) {
            // Carriage returns are removed so that the same theme compares equal whatever line
            // ends its file has.
            const QString line = QString(raw).remove(u'\r');
            if (line.isEmpty() || IndexOfContaining(items, line) >= 0)
                continue;
            items << line;
            // Until EnsureEditors has made the box, the line joins the items kept for it.
            if (m_thema)
                m_thema->addItem(line);
            else
                m_pending[QStringLiteral("ComboBoxDBThema")].items << line;
        }
    }
    m_filling = false;
}

void TRecordPanel::SetUpForQuery()
{
    StringGridDBinit();
    StringGridDBListboxInit();
}

// Reads the option lines for addresses or projects from the company's data file. For other
// streams, or without a file name, the list is emptied, so no options of an earlier stream remain.
void TRecordPanel::StringGridDBListboxInit()
{
    const QString s = stream();
    QString section;
    if (TabIsAdres(s))
        section = QStringLiteral("ContactOptions");
    else if (TabIsProjects(s))
        section = QStringLiteral("ProjectOptions");
    const QString file = m_settings.Files.ThisCompanyDataPath;
    QStringList lines;
    if (!section.isEmpty() && !file.isEmpty())
        IniSectionToStrings(file, section, lines);
    setOptionLines(lines);
    LogLine(QStringLiteral("From:") + file + QStringLiteral(",OptionCount(") + section +
            QStringLiteral(")=") + QString::number(lines.size()));
}

void TRecordPanel::setOptionLines(const QStringList& lines)
{
    // Remembered even when the list exists already, so the member always holds the latest lines.
    m_optionLines = lines;
    if (!m_options)
        return; // put in when the list is made
    m_options->clear();
    for (const QString& line : lines) {
        auto* item = new QListWidgetItem(line, m_options);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        // The fixed height keeps each line in step with the height sums here and in
        // StringGridDBSelectCell.
        item->setSizeHint(QSize(0, kOptionItemHeight));
    }
    m_options->resize(m_options->width(), m_options->count() * (kOptionItemHeight + 1) + 1);
}

} // namespace tavo
