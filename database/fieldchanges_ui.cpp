/*
 * Changes a field in the selected records of a grid, by way of a menu of commands. Each command is
 * registered with a test for the streams it serves; that test hides the action when the menu opens
 * and is asked again when the action runs. Most commands ask for a value and hand it to
 * setSelected, which changes the selected rows. The project change walks the selected documents
 * itself, because the files of a document move before its row is posted. A refused post comes back
 * as a DatasetError to the handler made in command(), which cancels the edit and shows the
 * message.
 */
#include "database/fieldchanges_ui.h"
#include "database/callbacks.h"
#include "database/griddialogs.h"
#include "database/streamrecordpanel.h"

#include "database/recordfileservices.h"
#include "database/recordpanel.h"
#include "database/statusservices.h"
#include "database/streamservices.h"
#include "database/streamtests.h"
#include "foundation/dbgrid_ui.h"
#include "foundation/strings.h"
#include "platform/dataset.h"
#include "platform/userinteraction.h"
#include "settings/documentfiles.h"
#include "settings/pathgetters.h"
#include "settings/programlog.h"

#include <QAction>
#include <QMenu>

#include <set>

namespace tavo {

namespace {

bool documents(const QString& s)
{
    return TabIsDocuments(s);
}
bool docsDrawingsActions(const QString& s)
{
    return TabIsDocuments(s) || TabIsDrawings(s) || TabIsActions(s);
}
bool projectsDocsDrawingsActions(const QString& s)
{
    return TabIsProjects(s) || docsDrawingsActions(s);
}

// The distinct texts of a field over the records, sorted.
QStringList columnValues(const Dataset& ds, const Field& field)
{
    // Reads the rows by number and so leaves the dataset's cursor where it is. Texts that differ
    // only in case both stay, though the sort places them together; an empty text is an item as
    // well.
    QStringList items;
    for (int r = 0; r < ds.RecordCount(); ++r) {
        const QString text = field.TextOf(ds.ValueAt(r, field.Index()));
        if (!items.contains(text))
            items << text;
    }
    items.sort(Qt::CaseInsensitive);
    return items;
}

// While it lives, posting does not copy the record panel into the row.
struct PanelCopyOffScope
{
    // The flag ends as false, not as what it was before, so two of these must not overlap: the end
    // of the inner one would switch the copying on again too early.
    explicit PanelCopyOffScope(TDatasetCallbacks& callbacks) : m_callbacks(callbacks)
    {
        m_callbacks.StringGridDialoogMode = true;
    }
    ~PanelCopyOffScope() { m_callbacks.StringGridDialoogMode = false; }
    TDatasetCallbacks& m_callbacks;
};

// Disables the dataset's controls for a run of posts and enables them again.
struct ControlsOffRun
{
    // The destructor also runs when a post throws, so the controls do not stay disabled after an
    // error. `ds` must not be null and must outlive the run.
    explicit ControlsOffRun(Dataset* ds) : m_ds(ds) { m_ds->DisableControls(); }
    ~ControlsOffRun() { m_ds->EnableControls(); }
    Dataset* m_ds;
};

} // namespace

TFieldChanges::TFieldChanges(TDBGrid* grid, const TFieldChangeParts& parts, QObject* parent)
    : QObject(parent), m_grid(grid), m_parts(parts), m_streams(parts.streams), m_status(parts.status),
      m_files(parts.files), m_recordPanel(parts.recordPanel)
{
}

// Null without a grid, without a dataset or with a closed one; a caller that gets a pointer may
// therefore take m_grid as set.
Dataset* TFieldChanges::dataset() const
{
    Dataset* ds = m_grid ? m_grid->DataSet() : nullptr;
    return ds && ds->Active() ? ds : nullptr;
}

QString TFieldChanges::stream() const
{
    return m_streams.StreamLabel();
}

void TFieldChanges::userinfo(const QString& text) const
{
    m_status.Userinfo(text);
}

// "" when there is no open dataset, no row or no such field, so it can serve as the default of a
// dialog without further tests.
QString TFieldChanges::currentText(const QString& field) const
{
    Dataset* ds = dataset();
    const Field* f = ds && !ds->IsEmpty() ? ds->FindField(field) : nullptr;
    return f ? f->AsString() : QString();
}

// An empty choice counts as a cancel, so the commands that ask through here cannot empty a field;
// the status command can, as it passes its letter straight to setSelected.
bool TFieldChanges::pick(const QString& caption, const QString& prompt, const QString& def,
                         const QStringList& items, QString& value) const
{
    value.clear();
    return m_parts.dialogs.PickText(caption, prompt, def, items, value) && !value.isEmpty();
}

void TFieldChanges::setSelected(const QString& field, const QString& value)
{
    if (!dataset())
        return;
    // Without this the posts would copy the record panel into the rows, over or beside the value
    // being set.
    const PanelCopyOffScope panelOff(m_parts.callbacks);
    DBGridSetFieldValueSelected(m_grid, field, value);
    m_grid->viewport()->update();
}

// The stream is asked again at the moment of the click, since the visibility of the action dates
// from the last time the menu opened. `serves` and `run` are copied into the handler and must not
// refer to locals of the caller.
QAction* TFieldChanges::command(QMenu* menu, const QString& name, const QString& caption,
                                const std::function<bool(const QString&)>& serves,
                                const std::function<void()>& run)
{
    auto* action = menu->addAction(caption);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, [this, serves, run] {
        // A command on a stream it does not serve does nothing.
        if (!serves(stream()))
            return;
        // Rows posted before the failure keep their new value; only the row being edited is
        // cancelled, so that the dataset is back in browse state before the message appears. Other
        // kinds of exceptions pass through.
        try {
            run();
        } catch (const DatasetError& e) {
            // A post the database refused: said, the rest not done.
            if (Dataset* ds = dataset(); ds && ds->State() != DatasetState::Browse)
                ds->Cancel();
            ShowMessage(e.Message());
        }
    });
    // UpdateForStream goes through this list, so an action added to the menu without command()
    // would stay visible on every stream.
    m_commands.append({action, serves});
    return action;
}

QMenu* TFieldChanges::CreateMenu(QWidget* parent)
{
    auto* menu = new QMenu(QStringLiteral("Records wijzigen..."), parent);
    menu->setObjectName(QStringLiteral("MenuRecordsWijzigen"));
    menu->setToolTip(QStringLiteral("Veldwaardes wijzigen"));
    // `letter` is what gets written to the field s, whatever the name and caption say: "X
    // Afgehandeld" writes Z, and "Geen" writes an empty text. `projects` adds the project streams
    // to those of documents, drawings and actions.
    struct Status
    {
        const char* name;
        const char* caption;
        const char* letter;
        bool projects;
    } const statuses[] = {
        {"DBGridFieldChangeStateToP", "P Pre-publicatie", "P", false},
        {"DBGridFieldChangeStateToC", "C Ter Controle", "C", false},
        {"DBGridFieldChangeStateToD", "D Definitief", "D", false},
        {"DBGridFieldChangeStateToF", "F Fasedocument", "F", true},
        {"DBGridFieldChangeStateToV", "V Vervallen", "V", true},
        {"DBGridFieldChangeStateNone", "\" \" Geen", "", true},
        {"DBGridFieldChangeStateToZ", "X Afgehandeld", "Z", true},
        {"DBGridFieldChangeStateTo_", "- Kopregel", "-", false},
    };
    // The letter is captured by value, because the handler runs long after this loop has ended.
    for (const Status& s : statuses) {
        const QString letter = QString::fromLatin1(s.letter);
        QAction* a = command(menu, QString::fromLatin1(s.name), QString::fromUtf8(s.caption),
                             s.projects ? projectsDocsDrawingsActions : docsDrawingsActions,
                             [this, letter] { SetStatusSelected(letter); });
        if (letter == QLatin1String("Z"))
            a->setToolTip(QStringLiteral("Status Afgehandeld=Z"));
    }
    menu->addSeparator();
    command(
        menu, QStringLiteral("EditFieldOwner"), QStringLiteral("Wijzig actiehouder"),
        [](const QString& s) { return TabIsProjects(s) || TabIsDocuments(s); },
        [this] { EditFieldOwnerClick(); });
    command(menu, QStringLiteral("DBGridFieldChangeTo"), QStringLiteral("Wijzig aan/van"), documents,
            [this] { DBGridFieldChangeToClick(); });
    command(
        menu, QStringLiteral("DBGridFieldChangeTheme"), QStringLiteral("Wijzig thema"),
        [](const QString& s) { return TabIsDocuments(s) || TabIsActions(s); },
        [this] { DBGridFieldChangeThemeClick(); });
    command(
        menu, QStringLiteral("DBGridFieldChangePrnr"), QStringLiteral("Wijzig project"),
        [](const QString& s) { return TabIsDocuments(s) || TabIsActions(s); },
        [this] { DBGridFieldChangePrnrClick(); });
    command(menu, QStringLiteral("ActionEditFieldCurrent"), QStringLiteral("Wijzig actueel veld"),
            docsDrawingsActions, [this] { EditFieldCurrent(); });
    menu->addSeparator();
    // ExpertMode() is asked each time the menu opens and each time the command runs, so a change
    // of mode needs no new menu.
    auto any = [](const QString& s) { return !s.isEmpty() && ExpertMode(); };
    command(menu, QStringLiteral("ActionClearNullDate"), QStringLiteral("ClearNullDate"), any,
            [this] { ActionClearNullDateExecute(); });
    command(menu, QStringLiteral("ActionSwapFields"), QStringLiteral("SwapFields S-Own"), any,
            [this] { DBGridSelectedSwapfields(QStringLiteral("s"), QStringLiteral("own")); });
    connect(menu, &QMenu::aboutToShow, this, &TFieldChanges::UpdateForStream);
    return menu;
}

// Runs just before the menu shows, so a change of stream in between needs no call of its own.
void TFieldChanges::UpdateForStream()
{
    const QString s = stream();
    for (const auto& [action, serves] : m_commands)
        action->setVisible(serves(s));
}

// ---- the commands ----

void TFieldChanges::SetStatusSelected(const QString& letter)
{
    setSelected(QStringLiteral("s"), letter);
}

// The choices are those of the owner box on the record panel, and the dialog starts from the owner
// of the current row. That one answer then goes to all selected rows. The theme and contact
// commands work the same way with their own box and field.
void TFieldChanges::EditFieldOwnerClick()
{
    QString value;
    const QStringList items = m_recordPanel.BoxItems(QStringLiteral("ComboBoxDBOwn"));
    if (pick(QStringLiteral("Records veld Eigenaar wijzigen in"), QStringLiteral("Nieuwe Eigenaar"),
             currentText(QStringLiteral("own")), items, value))
        setSelected(QStringLiteral("own"), value);
}

void TFieldChanges::DBGridFieldChangeThemeClick()
{
    QString value;
    const QStringList items = m_recordPanel.BoxItems(QStringLiteral("ComboBoxDBThema"));
    if (pick(QStringLiteral("Records veld THEMA wijzigen in"), QStringLiteral("Nieuw THEMA"),
             currentText(QStringLiteral("thema")), items, value))
        setSelected(QStringLiteral("thema"), value);
}

void TFieldChanges::DBGridFieldChangeToClick()
{
    userinfo(QString::number(m_grid ? m_grid->SelectedCount() : 0) + QStringLiteral(" items selected"));
    QString value;
    const QStringList items = m_recordPanel.BoxItems(QStringLiteral("ComboBoxDBAan"));
    if (!pick(QStringLiteral("Record Veld Contact wijzigen in"), QStringLiteral("Nieuw Contact"),
              currentText(QStringLiteral("aan")), items, value))
        return;
    setSelected(QStringLiteral("aan"), value);
}

// On the actions stream this changes the current row, on the documents stream each selected row
// with its files; other streams are left alone. The cursor moves along with the rows and is not
// put back.
void TFieldChanges::DBGridFieldChangePrnrClick()
{
    Dataset* ds = dataset();
    if (!ds || ds->IsEmpty())
        return;
    const QString s = stream();
    const QString current = currentText(QStringLiteral("prnr"));
    QStringList dirs;
    m_parts.paths.ListProjectDirs(m_parts.paths.GetRootIndex(), dirs);
    QString choice;
    if (!pick(QStringLiteral("Records veld ") + current + QStringLiteral(" wijzigen in"),
              QStringLiteral("Nieuw PRNR"), current, dirs, choice))
        return;
    // FirstWord's part of the choice becomes the new prnr; when that comes out empty, nothing is
    // changed.
    const QString newPrnr = FirstWord(choice.trimmed());
    if (newPrnr.isEmpty())
        return;
    const PanelCopyOffScope panelOff(m_parts.callbacks);

    // A row that is already being edited is not put into edit again. The throws end up in the
    // handler of command().
    if (TabIsActions(s)) {
        // Only the current record changes on the actions stream.
        if (ds->State() != DatasetState::Edit && !ds->Edit())
            throw DatasetError(ds->LastError());
        ds->FieldByName(QStringLiteral("prnr"))->SetAsString(newPrnr);
        if (!ds->Post())
            throw DatasetError(ds->LastError());
        return;
    }
    if (!TabIsDocuments(s))
        return;
    m_files.CheckTreeviewfilesOK(true);
    // The sub-folder is the contact of the record that was current at the start.
    const QString contact = ContactSubfolderName(currentText(QStringLiteral("aan")));
    // The list is taken once, before the cursor moves and rows are posted, so the loop does not
    // depend on the selection staying as it was.
    const QList<QByteArray> selected = m_grid->SelectedRows();
    QString failure;
    for (const QByteArray& bookmark : selected) {
        if (!ds->GotoBookmark(bookmark))
            continue;
        // Both are read after the move to the bookmark, as currentText gives the row the cursor is
        // on. The old prnr is needed for the target paths and is gone once the new one is set.
        const QString nummer = currentText(QStringLiteral("nummer"));
        const QString oldPrnr = currentText(QStringLiteral("prnr"));
        // The search is repeated for each row, and RecordFiles is read after it.
        m_files.FindDocsInTreeviewfiles();
        const QStringList files = m_files.RecordFiles();
        userinfo(QStringLiteral("%1 bestanden (nr %2) verplaatsen..").arg(files.size()).arg(nummer));
        QList<QPair<QString, QString>> moves;
        for (const QString& file : files)
            moves << qMakePair(file, ProjectSubpathTarget(file, oldPrnr, newPrnr, contact));
        // The files go first and the row follows only when they have moved, so a row whose move
        // failed keeps its old prnr. The lines of the move all go to the log; those that begin
        // with "Move:" are shown to the user as well.
        const TFileMoveResult result = MoveFilesOrRollBack(moves, [this](const QString& line) {
            LogLine(line);
            if (line.startsWith(QLatin1String("Move:")))
                userinfo(line);
        });
        // The first failure ends the run: documents handled before it keep their new project, and
        // those after it are not touched. The text is kept in `failure`, as the closing message
        // would otherwise report success.
        if (!result.ok) {
            ShowMessage(QStringLiteral("error moving:") + result.failedFile);
            failure = QStringLiteral("Fout bij bestanden verplaatsen van document nr %1: %2")
                          .arg(nummer, currentText(QStringLiteral("betr")));
            m_files.ListViewOpenReset();
            break;
        }
        if (ds->State() != DatasetState::Edit && !ds->Edit())
            throw DatasetError(ds->LastError());
        ds->FieldByName(QStringLiteral("prnr"))->SetAsString(newPrnr);
        if (!ds->Post())
            throw DatasetError(ds->LastError());
        userinfo(QString::number(result.moved) + QStringLiteral(" bestanden succesvol verplaatst naar ") +
                 newPrnr);
        m_files.ListViewOpenReset();
    }
    userinfo(failure.isEmpty()
                 ? QStringLiteral("Bestanden van %1 records succesvol verplaatst").arg(selected.size())
                 : failure);
    m_files.TreeviewFilesReset();
}

void TFieldChanges::EditFieldCurrent()
{
    Dataset* ds = dataset();
    if (!ds || ds->IsEmpty())
        return;
    const QString s = stream();
    const int column = m_grid->SelectedIndex();
    // Positions of the columns that may be changed, by stream. They are numbers and not field
    // names, so they must follow when the columns of the grid are rearranged. On a stream without
    // a list the set stays empty and the command does nothing.
    std::set<int> allowed;
    if (TabIsDocuments(s))
        allowed = {3, 4, 5, 7, 10};
    else if (TabIsActions(s))
        allowed = {2, 3, 4, 5};
    else if (TabIsDrawings(s))
        allowed = {10};
    const Field* field = m_grid->ColumnField(column);
    if (!allowed.count(column) || !field)
        return;
    const QString name = field->FieldName();
    userinfo(QStringLiteral("Editing:") + name);
    const QStringList items = columnValues(*ds, *field);
    // Goes in as the suggestion and comes back as the choice. No test for an empty text follows,
    // so unlike pick this command can empty a field.
    QString value = field->AsString();
    if (m_parts.dialogs.PickValue(s + u',' + name, value, items))
        setSelected(name, value);
}

void TFieldChanges::ActionClearNullDateExecute()
{
    Dataset* ds = dataset();
    const Field* field = m_grid ? m_grid->ColumnField(m_grid->SelectedIndex()) : nullptr;
    if (!ds || ds->IsEmpty() || !field)
        return;
    const QString name = field->FieldName();
    // Announces the number of selected rows; fewer may change, as only those with the chosen text
    // are cleared.
    ShowMessage(name + u' ' + QString::number(m_grid->SelectedCount()) +
                QStringLiteral(" regels gaan gewijzigd worden"));
    userinfo(QStringLiteral("Editing:") + name);
    const QStringList items = columnValues(*ds, *field);
    QString chosen = field->AsString();
    if (!m_parts.dialogs.PickValue(stream() + u',' + name, chosen, items))
        return;
    ControlsOffRun off(ds);
    // Keeps the user's place. It is restored before `off` goes out of scope, so the controls come
    // back on the row they left; after a throw the cursor stays at the row that failed.
    const QByteArray here = ds->GetBookmark();
    for (const QByteArray& bookmark : m_grid->SelectedRows()) {
        if (!ds->GotoBookmark(bookmark))
            continue;
        Field* f = ds->FieldByName(name);
        // Only an exact match is cleared: with "01-01-1900" chosen, a selected row showing another
        // date keeps it.
        if (f->AsString() != chosen)
            continue;
        if (!ds->Edit())
            throw DatasetError(ds->LastError());
        f->Clear();
        if (!ds->Post())
            throw DatasetError(ds->LastError());
    }
    ds->GotoBookmark(here);
}

void TFieldChanges::DBGridSelectedSwapfields(const QString& fieldname1, const QString& fieldname2)
{
    Dataset* ds = dataset();
    // Both fields must exist before the first row is touched, so a stream without one of them is
    // left as it is.
    if (!ds || !ds->FindField(fieldname1) || !ds->FindField(fieldname2))
        return;
    int swapped = 0;
    {
        // The block ends before the closing message, so the controls are on again by then.
        ControlsOffRun off(ds);
        const QByteArray here = ds->GetBookmark();
        for (const QByteArray& bookmark : m_grid->SelectedRows()) {
            if (!ds->GotoBookmark(bookmark))
                continue;
            Field* a = ds->FieldByName(fieldname1);
            Field* b = ds->FieldByName(fieldname2);
            // Kept aside because the next assignment overwrites it: s = "C" and own = "AB" become
            // s = "AB" and own = "C". Both values go out in one post, so a refused post changes
            // neither.
            const QString first = a->AsString();
            if (!ds->Edit())
                throw DatasetError(ds->LastError());
            a->SetAsString(b->AsString());
            b->SetAsString(first);
            if (!ds->Post())
                throw DatasetError(ds->LastError());
            ++swapped;
        }
        ds->GotoBookmark(here);
    }
    userinfo(QString::number(swapped) + QStringLiteral(" records swapped"));
}

} // namespace tavo
