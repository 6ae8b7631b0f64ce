/*
 * Carries out the commands of a data grid: selecting, copying, pasting, adding up, exporting,
 * backing up, personal selections and project administration. The constructor makes the actions,
 * and action() ties most of them to a method and turns an exception into a message. Commands reach
 * their rows through dataset(), which gives null unless a dataset is open. What the surrounding
 * window must do, such as running another stream, filtering or sorting, goes out as signals. Code
 * after such a signal already works with the new stream, so the receiver must have finished when
 * emit returns.
 */
#include "database/gridcommands_ui.h"
#include "database/callbacks.h"

#include "database/projectadmin.h"
#include "database/projectvars.h"
#include "database/statusservices.h"
#include "database/streamservices.h"
#include "database/streamtests.h"
#include "foundation/datasetexport.h"
#include "foundation/datasetexport_ui.h"
#include "foundation/datasetroutines.h"
#include "foundation/dbgrid_ui.h"
#include "foundation/files.h"
#include "foundation/formatsettings.h"
#include "foundation/pathtemplates.h"
#include "foundation/strings.h"
#include "platform/dataset.h"
#include "platform/localpath.h"
#include "platform/pathdelimiters.h"
#include "platform/userinteraction.h"
#include "settings/globals.h"
#include "settings/pathgetters.h"
#include "settings/programlog.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QFontMetrics>
#include <QProgressDialog>
#include <QStyle>

namespace tavo {

// The window is the parent of this object and of the actions, so Qt deletes them along with it.
// The streams, status, settings, owner and callbacks are kept by reference and must live at least
// as long.
TGridCommands::TGridCommands(TDBGrid* grid, StreamServices& streams, StatusServices& status,
                             TProgramSettings& settings, GridCommandsWindow& owner,
                             TDatasetCallbacks& callbacks, QWidget* window)
    : QObject(window), m_grid(grid), m_window(window), m_streams(streams), m_status(status),
      m_settings(settings), m_owner(owner), m_callbacks(callbacks)
{
    QAction* all =
        action(m_gridActions, "ActionDBGridSelectAllItems", QStringLiteral("Selecteer Alle"),
               QStringLiteral("Selecteer alle records"), &TGridCommands::ActionDBGridSelectAllItemsExecute);
    all->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    // Limits Ctrl+A to the widget the action is added to and its children, so an edit field
    // elsewhere in the window keeps its own select all.
    all->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    action(m_gridActions, "ActionSelectUnpublished", QStringLiteral("Selecteer ongepubliceerd"),
           QStringLiteral("Items die nog geen publicatiedatum hebben"),
           &TGridCommands::ActionSelectUnpublishedExecute);
    action(m_gridActions, "ActionSetSelect", QStringLiteral("Selecteer Thema's"),
           QStringLiteral("Selecteer gecheckte Thema's"), &TGridCommands::ActionSetSelectExecute);
    action(m_gridActions, "ActionCopyDBGrid1ToClipboard", QStringLiteral("Kopieer naar Clipboard"),
           QStringLiteral("Kopieer geselecteerde records naar Clipboard"),
           &TGridCommands::ActionCopyDBGrid1ToClipboardExecute);
    action(m_gridActions, "ActionPasteClipboardToGrid1", QStringLiteral("Plak Clipboard"),
           QStringLiteral("Plak Clipboard in kolom"), &TGridCommands::ActionPasteClipboardToGrid1Execute);
    ActionDBGridSelectedSum =
        action(m_gridActions, "ActionDBGridSelectedSum", QStringLiteral("Som"),
               QStringLiteral("Optelllen van GridSelectie"), &TGridCommands::ActionDBGridSelectedSumExecute);
    action(m_gridActions, "ActionSumColumn", QStringLiteral("Kolom optellen"),
           QStringLiteral("Huidige kolom optellen|Optellen werkt alleen bij optelbare velden"),
           &TGridCommands::ActionSumColumnExecute);
    action(m_gridActions, "ActionColumnFit", QStringLiteral("Kolom passend maken"),
           QStringLiteral("Kolom passend maken|Maakt kolombreedte passend"),
           &TGridCommands::ActionColumnFitExecute);
    action(m_gridActions, "ActionExportCSV", QStringLiteral("Export CSV"),
           QStringLiteral("Exporteer Selectie naar CSV"), &TGridCommands::ActionExportCSVExecute);
    action(m_gridActions, "ActionDBgridSelectedToCsv", QStringLiteral("Kopieer tabel naar clipboard (csv)"),
           QStringLiteral("Kopieer tabel naar clipboard (csv)"),
           &TGridCommands::ActionDBgridSelectedToCsvExecute);
    action(m_gridActions, "ActionExportXml", QStringLiteral("Export XML"),
           QStringLiteral("De rijen van deze stroom als XML in de tijdelijke map"),
           &TGridCommands::ActionExportXmlExecute);
    action(m_gridActions, "ActionExportSelection2XML", QStringLiteral("Export Selectie -> XmlDB"),
           QStringLiteral("Export Selectie -> XML Database"),
           &TGridCommands::ActionExportSelection2XMLExecute);
    action(m_gridActions, "ActionTavoBackupAll", QStringLiteral("Backup Tavodata"),
           QStringLiteral("Backup van tabellen op in de tijdelijke map van deze gebruiker"),
           &TGridCommands::ActionTavoBackupAllExecute);

    action(m_myActions, "ActionMyActions", QStringLiteral("Acties"), QStringLiteral("Mijn Acties"),
           &TGridCommands::ActionMyTodoExecute);
    action(m_myActions, "ActionMyTasks", QStringLiteral("Verzoeken"),
           QStringLiteral("Acties die ik heb uitgezet"), &TGridCommands::ActionMyTasksExecute);
    action(m_myActions, "ActionMyDocsIn", QStringLiteral("Ingekomen stukken"),
           QStringLiteral("Ingekomen stukken"), &TGridCommands::ActionMyDocsInExecute);
    action(m_myActions, "ActionMyDocsOut", QStringLiteral("Uitgaande stukken"),
           QStringLiteral("Uitgaande stukken"), &TGridCommands::ActionMyDocsOutExecute);
    // Made by hand, because ActionMyTotalsExecute returns a string and so does not fit the void
    // method pointer that action() takes.
    m_myActions << new QAction(QStringLiteral("Overzicht compleet"), m_window);
    m_myActions.last()->setObjectName(QStringLiteral("ActionMyTotals"));
    connect(m_myActions.last(), &QAction::triggered, this, [this] { ActionMyTotalsExecute(); });

    action(m_projectActions, "ActionProjectAdmin", QStringLiteral("Projectbeheer"),
           QStringLiteral("Beheer projecten"), &TGridCommands::ActionProjectAdminExecute);
    action(m_projectActions, "ActionProjectNew", QStringLiteral("Nieuw Project"),
           QStringLiteral("Maak een nieuw Project aan"), &TGridCommands::ActionProjectNewExecute);
    action(m_projectActions, "ActionProjectMaakMappen", QStringLiteral("Maak Mappen"),
           QStringLiteral("Maak mappenstructuur voor dit project"),
           &TGridCommands::ActionProjectMaakMappenExecute);
    action(m_projectActions, "ActionWriteStructure", QStringLiteral("WriteStructure"),
           QStringLiteral("Herschrijf de  projecteigenaarstructuur"),
           &TGridCommands::ActionWriteStructureExecute);
}

// Makes one action, ties it to a method and adds it to the list. The try block is there because an
// exception must not travel through Qt's event handling. A dataset still in an edit or insert is
// cancelled first, so the failed command leaves no half-entered record behind while the message is
// shown.
QAction* TGridCommands::action(QList<QAction*>& list, const char* name, const QString& caption,
                               const QString& hint, void (TGridCommands::*run)())
{
    auto* a = new QAction(caption, m_window);
    a->setObjectName(QString::fromLatin1(name));
    a->setToolTip(hint);
    a->setStatusTip(hint);
    connect(a, &QAction::triggered, this, [this, run] {
        try {
            (this->*run)();
        } catch (const std::exception& e) {
            if (Dataset* ds = dataset(); ds && ds->State() != DatasetState::Browse)
                ds->Cancel();
            ShowMessage(QString::fromUtf8(e.what()));
        }
    });
    list << a;
    return a;
}

// Gives null for a missing grid, a grid without a dataset and a closed dataset alike, so callers
// need one test. Ask again after a change of stream instead of keeping the old pointer.
Dataset* TGridCommands::dataset() const
{
    Dataset* ds = m_grid ? m_grid->DataSet() : nullptr;
    return ds && ds->Active() ? ds : nullptr;
}

QString TGridCommands::stream() const
{
    return m_streams.StreamLabel();
}

void TGridCommands::userinfo(const QString& text) const
{
    m_status.Userinfo(text);
}

// ---- selection, clipboard ----

void TGridCommands::ActionDBGridSelectAllItemsExecute()
{
    if (!dataset())
        return;
    DBGridMarkAll(m_grid, true);
    m_grid->viewport()->update();
    userinfo(QStringLiteral("%1 records geselecteerd").arg(m_grid->SelectedCount()));
}

void TGridCommands::ActionSetSelectExecute()
{
    if (!dataset())
        return;
    const QStringList themes = m_owner.CheckedThemes();
    // The memo is set before the test for an empty list, so it also shows that nothing is checked.
    m_status.SetMemo1(themes);
    if (themes.isEmpty()) {
        userinfo(QStringLiteral("Geen thema's aangevinkt in de WebIndex"));
        return;
    }
    const int count = SelectThemes(themes);
    userinfo(QStringLiteral("%1 records geselecteerd (%2 thema's)").arg(count).arg(themes.size()));
}

// Marks the records whose theme is in the list and returns how many. The old selection is cleared
// first, even when the stream has no thema field and the result is 0.
int TGridCommands::SelectThemes(const QStringList& themes)
{
    Dataset* ds = dataset();
    m_grid->ClearSelectedRows();
    const Field* thema = ds ? ds->FindField(QStringLiteral("thema")) : nullptr;
    if (!thema)
        return 0;
    const auto listed = [&themes](const QString& value) {
        return !value.isEmpty() && themes.contains(value, Qt::CaseInsensitive);
    };
    int count = 0;
    // The loop has to move the current record, because SetCurrentRowSelected marks the row the
    // dataset stands on. The position is kept here and put back afterwards; a value of 0 or less
    // is no position to return to.
    const int back = ds->RecNo();
    ds->DisableControls();
    for (ds->First(); !ds->Eof(); ds->Next()) {
        const QString value = thema->AsString().trimmed();
        // A value matches as a whole or by its first word, ignoring case. With \"W12\" in the
        // list, both \"w12\" and \"W12 Wonen\" are marked, but \"W123\" is not.
        if (listed(value) || listed(value.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty))) {
            m_grid->SetCurrentRowSelected(true);
            ++count;
        }
    }
    if (back > 0)
        ds->SetRecNo(back);
    ds->EnableControls();
    m_grid->viewport()->update();
    return count;
}

// Marks either the published records or all the others. A null or invalid date counts as
// unpublished, and so does the limit itself: 2000-01-01 is unpublished, 2000-01-02 is published.
void TGridCommands::DBGridSelectpublished(bool Ispublished)
{
    Dataset* ds = dataset();
    if (!ds)
        return;
    const Field* pdate = ds->FindField(QStringLiteral("pdate"));
    if (!pdate) {
        userinfo(QStringLiteral("Deze stroom heeft geen publicatiedatum"));
        return;
    }
    // Published: a publication date after 2000-01-01, compared as a date.
    const QDate limit(2000, 1, 1);
    m_grid->ClearSelectedRows();
    ds->DisableControls();
    const QByteArray here = ds->GetBookmark();
    for (ds->First(); !ds->Eof(); ds->Next()) {
        const bool published = !pdate->IsNull() && pdate->AsDate().isValid() && pdate->AsDate() > limit;
        if (published == Ispublished)
            m_grid->SetCurrentRowSelected(true);
    }
    ds->GotoBookmark(here);
    ds->EnableControls();
    m_grid->viewport()->update();
    // The status names the rule, as the filter the office knows it by.
    userinfo(QStringLiteral("( pdate > '%1')").arg(DateToStr(TDateTime::fromQDate(limit))));
}

void TGridCommands::ActionCopyDBGrid1ToClipboardExecute()
{
    if (!dataset())
        return;
    QStringList memo;
    // Tabs between the cells and no quote text give the form that spreadsheets paste as separate
    // cells.
    DBGridSelectionToMemo(m_grid, true, memo, QStringLiteral("\t"), QString());
    QApplication::clipboard()->setText(memo.join(QStringLiteral("\r\n")));
    userinfo(QStringLiteral("Copied %1 Lines To Clipboard").arg(memo.size()));
}

// Pastes the lines in order, stops at the first that fails and returns by how many records the
// dataset has grown. StringGridDialoogMode is on during the pasting only, and goes off before a
// message is shown.
int TGridCommands::PasteLines(const QStringList& lines)
{
    Dataset* ds = dataset();
    if (!ds)
        return 0;
    m_callbacks.StringGridDialoogMode = true;
    const int before = ds->RecordCount();
    // One line at a time: a failing line is dropped, the earlier ones stay.
    int failed = -1;
    for (int i = 0; i < lines.size(); ++i) {
        if (DBGridPasteLines(m_grid, {lines[i]}, QStringLiteral("\t"), true) >= 0) {
            failed = i;
            break;
        }
    }
    m_callbacks.StringGridDialoogMode = false;
    if (failed >= 0) {
        const QString text = QStringLiteral("Fout bij regel %1 (%2)").arg(failed + 1).arg(lines[failed]);
        userinfo(text);
        ShowMessage(text);
    }
    return ds->RecordCount() - before;
}

void TGridCommands::ActionPasteClipboardToGrid1Execute()
{
    // Splitting at the line feed handles both kinds of line ending, as a carriage return left at
    // the end is cut off. \"a\\r\\nb\\r\\n\" gives \"a\", \"b\" and an empty last line, which is
    // removed; empty lines in between stay.
    QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    PasteLines(lines);
}

void TGridCommands::ActionSumColumnExecute()
{
    Dataset* ds = dataset();
    const Field* field = ds ? m_grid->ColumnField(m_grid->SelectedIndex()) : nullptr;
    if (!field)
        return;
    // Only number columns add up; a text that merely looks like a number
    // is no amount.
    if (!IsNumberType(field->DataType())) {
        userinfo(field->DisplayLabel() + QStringLiteral("kon niet opgeteld worden"));
        return;
    }
    // The sum is taken from the dataset and not from the grid, so the marked rows play no part in
    // it.
    const double sum = DatasetFieldSum(*ds, field->FieldName());
    userinfo(QStringLiteral("Som:") + FormatFloat(QStringLiteral("€ #,##0.00"), sum));
}

void TGridCommands::ActionColumnFitExecute()
{
    Dataset* ds = dataset();
    if (!ds || ds->IsEmpty())
        return;
    // Every column as wide as its current record's text, at least one
    // character.
    const QFontMetrics metrics(m_grid->font());
    // The room around the text is twice the style's focus margin plus 8. With a margin of 3, a
    // text of 60 pixels and a \"W\" of 12, the column becomes 60 + 14 = 74 wide.
    const int padding = 2 * m_grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_grid) + 8;
    for (int column = 0; column < m_grid->ColumnCount(); ++column) {
        const Field* field = m_grid->ColumnField(column);
        if (!field || !m_grid->ColumnShown(column))
            continue;
        const QString text = field->AsString();
        m_grid->SetColumnWidth(
            column,
            std::max(metrics.horizontalAdvance(QLatin1Char('W')), metrics.horizontalAdvance(text)) + padding);
    }
    userinfo(QStringLiteral("Kolombreedtes passend gemaakt"));
}

void TGridCommands::ActionDBGridSelectedSumExecute()
{
    Dataset* ds = dataset();
    if (!ds || !TabIsDBGrid(stream()))
        return;
    // Exceptions are caught here and shown as a timed message, so the handler in action(), with
    // its cancel, does not come into play.
    try {
        // A single marked row does not count as a selection. With none or one marked, all rows are
        // marked first, and the sums then cover them all; those marks are not taken away
        // afterwards.
        if (m_grid->SelectedCount() > 1) {
            userinfo(
                QStringLiteral("%1/%2 geselecteerd").arg(m_grid->SelectedCount()).arg(ds->RecordCount()));
        } else {
            userinfo(QStringLiteral("Geen gebruikersselectie gemaakt: alles automatisch geselecteerd"));
            DBGridMarkAll(m_grid, true);
        }
        DBGridSumColumns(m_grid, DBGridNumericLetters(m_grid));
    } catch (const std::exception&) {
        ShowTimedMessage(QStringLiteral("functie niet beschikbaar"));
    }
}

// ---- exports ----

QString TGridCommands::ExportCsv(const QString& folder)
{
    // An empty result means that no dataset was open or that the file could not be saved. On
    // success the full path is returned.
    if (!dataset())
        return {};
    QStringList memo;
    DBGridSelectionToMemo(m_grid, true, memo, QStringLiteral(";"), QStringLiteral("\""));
    const QString file = WithTrailingDelimiter(folder, u'/') + QStringLiteral("TavoCsvExport.csv");
    QByteArray bytes;
    // Each line, the last one too, ends in a carriage return and line feed. The text is written as
    // UTF-8 without a byte order mark.
    for (const QString& line : memo)
        bytes += line.toUtf8() + "\r\n";
    QString error;
    if (!SaveBytesToFile(file, bytes, &error)) {
        ShowMessage(QStringLiteral("TavoCsvExport.csv kon niet opgeslagen worden: ") + error);
        return {};
    }
    ShowTimedMessage(
        QStringLiteral("%1 regels opgeslagen als \"TavoCsvExport.csv\" op het bureaublad").arg(memo.size()));
    return file;
}

void TGridCommands::ActionExportCSVExecute()
{
    ExportCsv(GetDesktopFolder());
}

void TGridCommands::ActionDBgridSelectedToCsvExecute()
{
    if (!dataset())
        return;
    DBGridToClipboardCsv(m_grid);
    ShowTimedMessage(QStringLiteral("Datatabel gekopieërd naar clipboard"));
}

// Writes the dataset to a file named after the stream in lower case, so \"Acties\" becomes
// \"acties.xml\" in the export folder. An empty result means no open dataset or a failed write,
// and ActionExportXmlExecute then shows no message.
QString TGridCommands::ExportXml()
{
    Dataset* ds = dataset();
    if (!ds)
        return {};
    const QString file = ExportFolder() + stream().toLower() + QStringLiteral(".xml");
    if (!DataSetToXML(*ds, file, QChar(0)))
        return {};
    return file;
}

void TGridCommands::ActionExportXmlExecute()
{
    const QString file = ExportXml();
    if (!file.isEmpty())
        ShowMessage(file + QStringLiteral(" Opgeslagen.."));
}

// The file is written before the question is asked, so answering no leaves it on disk and merely
// skips the publishing. The path is built as in ExportXml, so both exports of a stream share one
// file name.
void TGridCommands::ActionExportSelection2XMLExecute()
{
    if (!dataset())
        return;
    const QString file = ExportFolder() + stream().toLower() + QStringLiteral(".xml");
    DBGridSelectionToXML(m_grid, file);
    if (MessageDlg(QStringLiteral("Selectie opgeslagen als \"%1\", Publiceren").arg(file),
                   MsgDlgType::mtConfirmation, mbYesNo) != mrYes)
        return;
    emit publishRequested(file);
}

void TGridCommands::ActionTavoBackupAllExecute()
{
    const QSqlDatabase db = m_owner.Database();
    if (!db.isOpen()) {
        ShowMessage(QStringLiteral("Backup Tavodata: geen verbinding met de database"));
        return;
    }
    TProgramSettings& g = m_settings;
    const bool expert = g.Switches.ExpertMode;
    g.Switches.ExpertMode = true;
    // Puts ExpertMode back in its destructor, so the user's own value returns on each way out of
    // the method, an exception included.
    struct Restore
    {
        TProgramSettings& g;
        bool expert;
        ~Restore() { g.Switches.ExpertMode = expert; }
    } restore{g, expert};
    QProgressDialog progress(QStringLiteral("Backup Tavodata"), QStringLiteral("Afbreken"), 0, 100, m_window);
    progress.setObjectName(QStringLiteral("BackupProgress"));
    // The backup keeps handling events while it runs. Blocking the window stops the user from
    // starting another command from it in the meantime.
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    const QString folder = ExportFolder();
    const TBackupResult result = BackupAllTables(
        db, folder, GetTempDir() + QStringLiteral("TAVOtables.ini"),
        [&](const QString& table, int tableNo, int tables, int rowsDone, int rows) {
            userinfo(QStringLiteral("Backup: ") + table);
            progress.setMaximum(tables * 100);
            // Each table counts for 100 steps, whatever its size. Table 3 of 10 with 50 of 200
            // rows done gives 2 * 100 + 25 = 225 of 1000. The test on rows avoids dividing by zero
            // for an empty table.
            progress.setValue((tableNo - 1) * 100 + (rows > 0 ? rowsDone * 100 / rows : 0));
            progress.setLabelText(
                QStringLiteral("Backup: %1 (%2 van %3 regels)").arg(table).arg(rowsDone).arg(rows));
            // Lets the dialog repaint and receive a click on its cancel button; wasCanceled would
            // not change otherwise. Returning false is how the callback asks the backup to stop.
            QApplication::processEvents();
            return !progress.wasCanceled();
        });
    progress.reset();
    // Shows what follows the first \": \" of a warning, while for a failure the part before the
    // first colon is used. A failure \"klant: schijf vol\" is thus reported with \"klant\" only.
    for (const QString& warning : result.warnings)
        ShowMessage(warning.section(QStringLiteral(": "), 1));
    for (const QString& failure : result.failed)
        ShowMessage(QStringLiteral("Error: backup ") + failure.section(QLatin1Char(':'), 0, 0) +
                    QStringLiteral(" failed"));
    userinfo(
        result.cancelled
            ? QStringLiteral("Backup afgebroken: %1 tabellen opgeslagen").arg(result.written.size())
            : QStringLiteral("Backup: %1 tabellen opgeslagen in %2").arg(result.written.size()).arg(folder));
}

// ---- my selections ----

void TGridCommands::MySelection(const QString& fieldName)
{
    // Filters the column of this field on the user's initials. When the grid has no such column
    // nothing is filtered, and the rows stay as the stream gave them.
    Dataset* ds = dataset();
    if (!ds)
        return;
    const int column = DBGridColumnByFieldName(m_grid, fieldName);
    if (column < 0)
        return;
    m_grid->SetSelectedIndex(column);
    const QString initials = m_settings.ThisUser.Get().MyInitials;
    emit columnFilterRequested(column, initials);
    userinfo(QStringLiteral("column:") + fieldName);
}

// Sorts by asking for a click on the title of column \"s\". A grid without that column keeps its
// order.
void TGridCommands::sortOnStatus()
{
    const int status = DBGridColumnByFieldName(m_grid, QStringLiteral("s"));
    if (status >= 0)
        emit titleClickRequested(status);
}

void TGridCommands::ActionMyTodoExecute()
{
    // The actions addressed to me; the actions stream keeps them in `voor`.
    emit streamRunRequested(QStringLiteral("Acties"));
    // Comes after the stream request, because the column is looked up in the grid as it is at this
    // moment; in the old stream it could be missing or stand elsewhere.
    MySelection(QStringLiteral("voor"));
    sortOnStatus();
}

void TGridCommands::ActionMyTasksExecute()
{
    // The actions I asked of others (`van`).
    emit streamRunRequested(QStringLiteral("Acties"));
    MySelection(QStringLiteral("van"));
    sortOnStatus();
}

// Incoming and outgoing documents are both filtered on \"own\"; only the stream differs.
void TGridCommands::ActionMyDocsInExecute()
{
    emit streamRunRequested(QStringLiteral("Ingekomen"));
    MySelection(QStringLiteral("own"));
}

void TGridCommands::ActionMyDocsOutExecute()
{
    emit streamRunRequested(QStringLiteral("Uitgegaan"));
    MySelection(QStringLiteral("own"));
}

// Counts by really running the four selections one after the other, so afterwards the grid is left
// on the last one, the outgoing documents.
QString TGridCommands::ActionMyTotalsExecute()
{
    auto count = [this](void (TGridCommands::*run)()) {
        (this->*run)();
        // Fetched after the run, since the stream has changed by then. Without an open dataset the
        // count is 0.
        Dataset* ds = dataset();
        return ds ? ds->RecordCount() : 0;
    };
    const int tasks = count(&TGridCommands::ActionMyTasksExecute);
    const int actions = count(&TGridCommands::ActionMyTodoExecute);
    const int in = count(&TGridCommands::ActionMyDocsInExecute);
    const int out = count(&TGridCommands::ActionMyDocsOutExecute);
    const QString text = QStringLiteral("Voor %1: %2 Taken, %3 Acties, %4 Inkomende, %5 Uitgaande")
                             .arg(m_settings.ThisUser.Get().MyInitials)
                             .arg(tasks)
                             .arg(actions)
                             .arg(in)
                             .arg(out);
    ShowMessage(text);
    return text;
}

// ---- project administration ----

QString TGridCommands::ExportFolder() const
{
    // Callers put a file name straight behind the result, so it has to end in a delimiter.
    const QString mine = TPaths(m_settings).GetMyTempDir();
    // An empty setting expands to a bare delimiter: the root is no place for it.
    return mine.size() > 1 ? mine : GetTempDir();
}

QString TGridCommands::StructureFileName() const
{
    const QString company = m_settings.Files.ThisCompanyDataPath;
    // path() drops what follows the last slash, so a closing slash in the setting matters:
    // \"/data/firma/\" puts the file in \"/data/firma\", while \"/data/firma\" puts it in
    // \"/data\".
    return QFileInfo(company).path() + QLatin1Char('/') + QString::fromLatin1(kStructureFileName);
}

void TGridCommands::ActionProjectAdminExecute()
{
    emit projectsShowAllRequested();
}

// Switches to the projects first when another stream is shown. The file itself is written from the
// database connection, so the rows and marks in the grid have no influence on it.
void TGridCommands::ActionWriteStructureExecute()
{
    if (!TabIsProjects(stream()))
        ActionProjectAdminExecute();
    const QSqlDatabase db = m_owner.Database();
    const QString file = StructureFileName();
    userinfo(QStringLiteral("rewrite projectstructure:") + file);
    QString error;
    if (!Writestructure(db, file, &error)) {
        ShowMessage(QStringLiteral("projectstructure (%1) could not be saved").arg(file));
        return;
    }
    userinfo(file + QStringLiteral(" succesfully written"));
}

// Makes the folders of one project and returns whether that worked. An empty folder name means the
// number or name was refused, with the reason in error. The structure file is rewritten only after
// the folders were made, and only when the system setting asks for it.
bool TGridCommands::Project1MaakMappen(const QString& prnr, const QString& name)
{
    QString error;
    const QString folder = ProjectFolderName(TPaths(m_settings).GetRootIndex(), prnr, name, &error);
    if (folder.isEmpty()) {
        ShowMessage(error);
        return false;
    }
    userinfo(QStringLiteral("Maak nu de mappen aan"));
    const bool made = m_owner.CreateProjectDirs(folder);
    if (made && m_settings.ThisSystem.Get().autoWriteStructure)
        Writestructure(m_owner.Database(), StructureFileName());
    return made;
}

void TGridCommands::ActionProjectMaakMappenExecute()
{
    // The folders are made from the project records.
    if (!TabIsProjects(stream()))
        ActionProjectAdminExecute();
    // Fetched after the possible switch of stream, and checked for prnr because current() below
    // reads that field without a test.
    Dataset* ds = dataset();
    if (!ds || ds->IsEmpty() || !ds->FindField(QStringLiteral("prnr"))) {
        userinfo(QStringLiteral("Geen Project voor maak mappen geselecteerd"));
        return;
    }
    // Reads the number and name of the record the dataset stands on at the time of the call, so
    // the loop below must go to a bookmark first. The name is optional and is empty when the field
    // does not exist.
    auto current = [ds] {
        const Field* name = ds->FindField(QStringLiteral("promschr"));
        return qMakePair(ds->FieldByName(QStringLiteral("prnr"))->AsString(),
                         name ? name->AsString() : QString());
    };
    // The valid bookmarks are gathered before the dataset moves. Those that no longer point to a
    // record are left out, so a selection of only such bookmarks counts as empty.
    QList<QByteArray> selected;
    for (const QByteArray& bookmark : m_grid->SelectedRows())
        if (ds->BookmarkValid(bookmark))
            selected << bookmark;
    // Without a selection the message is shown and the current record is used instead.
    if (selected.isEmpty()) {
        ShowMessage(QStringLiteral("Geen Project voor maak mappen geselecteerd"));
        const auto [prnr, name] = current();
        Project1MaakMappen(prnr, name);
        return;
    }
    const QByteArray here = ds->GetBookmark();
    for (const QByteArray& bookmark : selected)
        if (ds->GotoBookmark(bookmark)) {
            const auto [prnr, name] = current();
            Project1MaakMappen(prnr, name);
        }
    ds->GotoBookmark(here);
}

void TGridCommands::ActionProjectNewExecute()
{
    QString proposal;
    // A number is proposed only when the projects were already on screen with records in them.
    // After a switch made here the input starts empty.
    if (!TabIsProjects(stream())) {
        ActionProjectAdminExecute();
    } else if (Dataset* ds = dataset(); ds && !ds->IsEmpty()) {
        proposal = ds->FieldByName(QStringLiteral("prnr"))->AsString();
        // The next number that is free.
        do
            proposal = IncTrailingNumber(proposal);
        while (ds->Locate(QStringLiteral("prnr"), proposal));
    }
    // Asked again because the stream may have changed above. If the projects are still not shown,
    // stopping here keeps the new record out of another stream.
    Dataset* ds = dataset();
    if (!ds || !TabIsProjects(stream()))
        return;
    userinfo(QStringLiteral("Voer nu projectgegevens in en maak aansluitend de mappen"));
    QString text = proposal;
    if (!InputQuery(QStringLiteral("Nieuw Projectnummer<spatie>Projectnaam"),
                    QStringLiteral("Projectnummer -naam"), text) ||
        text.trimmed().isEmpty())
        return;
    QString rest = text.trimmed();
    // CutWord takes the first word off rest, so the name can be read only after it: \"P19
    // Nieuwbouw\" gives number \"P19\" and name \"Nieuwbouw\".
    const QString prnr = CutWord(rest);
    const QString name = rest.trimmed();
    auto refuse = [&text](const QString& why) {
        ShowMessage(QStringLiteral("Nieuw Projectnummer <") + text +
                    QStringLiteral("> kon niet gemaakt worden\r(") + why +
                    QStringLiteral(")\r<esc> en probeer opnieuw"));
    };
    // Only a number the project-number rule keeps as it is becomes a project.
    QString error;
    // The check comes before Append, so a refused number leaves no record to undo. Only whether a
    // folder name comes out matters here; Project1MaakMappen works it out again.
    if (ProjectFolderName(TPaths(m_settings).GetRootIndex(), prnr, name, &error).isEmpty()) {
        refuse(error);
        return;
    }
    DBGridColumnsWritable(m_grid);
    m_callbacks.StringGridDialoogMode = true;
    // As a lambda, each return, also after a failed Append or Post, leads to the line that turns
    // StringGridDialoogMode off. The number is required, while own and promschr are filled only
    // where the dataset has them.
    const bool posted = [&] {
        if (!ds->Append())
            return false;
        ds->FieldByName(QStringLiteral("prnr"))->SetAsString(prnr);
        if (Field* own = ds->FindField(QStringLiteral("own")))
            own->SetAsString(ProjectVars().own);
        if (Field* promschr = ds->FindField(QStringLiteral("promschr")))
            promschr->SetAsString(name);
        return ds->Post();
    }();
    m_callbacks.StringGridDialoogMode = false;
    if (!posted) {
        // The reason is read before Cancel, which might replace the last error.
        const QString why = ds->LastError();
        if (ds->State() != DatasetState::Browse)
            ds->Cancel();
        refuse(why);
        return;
    }
    // The record is already stored, so a failure to make the folders does not stop the rest. The
    // structure file is written here whatever autoWriteStructure says, and the chosen number is
    // announced last, when the other steps have been done.
    Project1MaakMappen(prnr, name);
    Writestructure(m_owner.Database(), StructureFileName());
    emit projectNumberChosen(prnr);
}

} // namespace tavo
