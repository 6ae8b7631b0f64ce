/*
 * Finds the files that belong to the current row of the main query and puts them into the document
 * list. ShowRecordFiles chooses the route: with the grid over all projects SearchDirect builds a
 * small index for the one row, otherwise the project's index is filled if empty and
 * currentRecordFiles looks the row up in it. On both routes RecordFileItems turns the paths into
 * list items. The streams, the list and the selection are handed over after construction, so
 * methods that use them check for null first. The index is shared by both routes, which is why
 * SearchDirect empties it when done.
 */
#include "mainwindow/recordfilelist_ui.h"

#include "mainwindow/documentlist_ui.h"
#include "mainwindow/fileindex.h"
#include "mainwindow/recordfiles.h"
#include "mainwindow/windowstatus_ui.h"

#include "database/datamoduletavo.h"
#include "database/gridselection.h"
#include "database/streams.h"
#include "database/streamtests.h"
#include "foundation/dates.h"
#include "foundation/files.h"
#include "foundation/formatsettings.h"
#include "platform/dataset.h"
#include "platform/hooks.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"
#include "settings/clouds.h"
#include "settings/currentproject.h"
#include "settings/globals.h"
#include "settings/pathgetters.h"
#include "settings/projectfolders.h"
#include "settings/tavorows.h"

#include <QElapsedTimer>
#include <QTime>
#include <QTreeWidget>

namespace tavo {

namespace {

} // namespace

TRecordFileList::TRecordFileList(TDatamoduleTavo* datamodule, TWindowStatus& status, TCurrentProject& project,
                                 TProgramSettings& settings)
    : m_datamodule(datamodule), m_status(status), m_project(project), m_settings(settings),
      m_index(std::make_unique<TFileIndex>())
{
    // The index is sender and context of each connection, so they all end with it. It is owned by
    // this object, so the lambdas that capture `this` cannot outlive what they use.
    TFileIndex* index = m_index.get();
    QObject::connect(index, &TFileIndex::logLine, index, [](const QString& text) { LogLine(text); });
    QObject::connect(index, &TFileIndex::programLogLine, index, [](const QString& text) { LogLine(text); });
    QObject::connect(index, &TFileIndex::traceLine, index, [](const QString& text) { TraceLine(text); });
    QObject::connect(index, &TFileIndex::timedMessage, index,
                     [](const QString& text) { ShowTimedMessage(text); });
    QObject::connect(index, &TFileIndex::statusText, index,
                     [this](const QString& text) { m_status.Userinfo(text); });
    QObject::connect(index, &TFileIndex::rebuildRequested, index, [this] { TreeviewFilesReread(false); });
}

// Defined here because the header only forward-declares TFileIndex, and unique_ptr needs the
// complete type to delete it.
TRecordFileList::~TRecordFileList() = default;

void TRecordFileList::Attach(TDocumentList* list)
{
    m_list = list;
    followFiles();
}

void TRecordFileList::SetSelection(TGridSelection* selection)
{
    m_selection = selection;
    followFiles();
}

// Attach and SetSelection both call this, in either order: the first call finds one pointer still
// null and returns, the second makes the connection. With the selection as context, the connection
// goes when either the list or the selection is destroyed.
void TRecordFileList::followFiles()
{
    if (!m_list || !m_selection)
        return;
    TDocumentList* list = m_list;
    TGridSelection* selection = m_selection;
    QObject::connect(list, &TDocumentList::filesChanged, selection,
                     [list, selection] { selection->SetFiles(list->Files()); });
    // The signal only tells of later changes, so the files already in the list are handed over
    // once here.
    selection->SetFiles(list->Files());
}

QString TRecordFileList::Stream() const
{
    return m_streams ? m_streams->GetCurrentStream() : QString();
}

bool TRecordFileList::CurrentDoc(TTavoDoc& record) const
{
    // Cleared before the checks, so a false result never leaves the fields of an earlier row in
    // the record.
    record.Clear();
    if (!m_datamodule)
        return false;
    const Dataset& query = m_datamodule->QueryTavo;
    if (!query.Active() || query.IsEmpty())
        return false;
    // A drawing row has no document number: only the fields it has are read.
    auto value = [&query](const char* name) { return query.FieldText(name); };
    record.nummer = value("nummer");
    record.lt = value("lt");
    record.prnr = value("prnr");
    record.p = value("p");
    record.s = value("s");
    record.aut = value("aut");
    record.Own = value("own");
    record.aan = value("aan");
    record.datum = value("datum");
    record.betr = value("betr");
    record.thema = value("thema");
    record.pdate = value("pdate");
    record.docid = value("docid");
    return true;
}

QString TRecordFileList::tabname() const
{
    return m_streams ? m_streams->Tabname() : QString();
}

// ---- the file index ----

void TRecordFileList::TreeviewFilesReset()
{
    m_index->Reset();
}

int TRecordFileList::TreeviewFilesCount() const
{
    return m_index->Count();
}

// Fills the index only when it is empty and the grid is limited to one project. A filled index is
// kept whatever `must` says; to have it read again it must be emptied first, as
// TreeviewFilesRebuild does.
void TRecordFileList::CheckTreeviewfilesOK(bool must)
{
    LogLine(QStringLiteral("CheckTreeviewfilesOK; must:") +
            (must ? QStringLiteral("-1") : QStringLiteral("0")));
    if (m_index->IsEmpty() && m_streams && m_streams->IsOnlyThisPrnr())
        TreeviewFilesReread(must);
}

void TRecordFileList::TreeviewFilesRebuild()
{
    // Without the reset the check below would find a filled index and do nothing. With the grid
    // over all projects the index stays empty after this call.
    TreeviewFilesReset();
    CheckTreeviewfilesOK(true);
}

void TRecordFileList::CheckTreeviewfilesHasChanged()
{
    // Only marks the index: its paths stay in use, and nothing is read from disk here.
    m_index->MustReread = true;
    const QString indexed = FormatDateTime(QStringLiteral("dd-mm-yyyy hh:nn:ss"), m_index->IndexedAt);
    LogLine(QStringLiteral("CheckTreeviewfilesHaschanged: if ") +
            FormatDateTime(QStringLiteral("dd-mm-yyyy hh:nn:ss"), TDateTime()) + QStringLiteral(">") +
            indexed);
    LogLine(QStringLiteral("Mustreread=True"));
    const QString tab = tabname();
    if (TabIsDocuments(tab) || TabIsDrawings(tab))
        m_status.Userinfo(QStringLiteral("Reindex needed"));
    if (m_settings.Switches.ExpertMode)
        m_status.Userinfo(QStringLiteral("Last indexed ") + indexed + QStringLiteral(" in ") +
                          StopwatchSecs());
}

void TRecordFileList::TreeviewFilesAddFile(const QString& fileName)
{
    m_index->AddFile(fileName);
}

void TRecordFileList::TreeviewfilesDeleteFile(const QString& fileName)
{
    m_index->DeleteFile(fileName);
}

// Made anew at each call from the settings and the project, so a caller should not keep the result
// across a change of project.
TPaths TRecordFileList::Paths() const
{
    return TPaths(m_settings, m_project);
}

QString TRecordFileList::TreeviewFilesHistoryRoot() const
{
    return m_project.StreamPath(Paths().GetRootHistory(), m_project.Prnr());
}

void TRecordFileList::FindHistoryInTreeviewfiles(const QString& author, const QString& guid,
                                                 QStringList& list)
{
    // Checked before the look-up, so that an empty author gets a message of its own and the
    // caller's list stays as it was.
    if (author.isEmpty()) {
        MessageDlg(QStringLiteral("Error: No author"), MsgDlgType::mtError, mbOK);
        return;
    }
    const QString folder = TreeviewFilesHistoryRoot();
    if (!m_index->FindHistoryInTreeviewfiles(folder, author, guid, list))
        MessageDlg(QStringLiteral("Error:<") + author.toLower() + QStringLiteral("> niet gevonden in") +
                       folder,
                   MsgDlgType::mtWarning, mbOK);
}

// Reads the index for the current stream and project. The argument is ignored: either value gives
// the same reading.
void TRecordFileList::TreeviewFilesReread(bool)
{
    // The index holds its own copy of the switch, so it is brought up to date before each reading.
    m_index->ExpertMode = m_settings.Switches.ExpertMode;
    const QString stream = m_streams ? m_streams->GetCurrentStream() : QString();
    m_index->Reread(m_settings.MyClouds, stream, m_project.Prnr());
}

// ---- the record's files ----

bool TRecordFileList::currentRecordKey(TRecordKey& key) const
{
    // The key is left as it was when there is no current row, so callers may use it only after a
    // true result. The fields are as stored; blanks and project number form are dealt with by the
    // look-up functions.
    if (!m_datamodule)
        return false;
    Dataset& query = m_datamodule->QueryTavo;
    if (!query.Active() || query.IsEmpty())
        return false;
    auto value = [&query](const char* name) { return query.FieldText(name); };
    key.prnr = value("prnr");
    key.nummer = value("nummer");
    key.tnr = value("tnr");
    key.aut = value("aut");
    key.fase = value("fase");
    return true;
}

// A document's files are only known from an index of its own project: with
// the grid showing all projects a row of another project is not looked up
// in the current project's index.
bool TRecordFileList::currentRecordFiles(bool mustFindFiles, QStringList& files)
{
    // Emptied first, so callers that ignore the result still get no files on failure. True with an
    // empty list means that the record was looked up and has no files; false means that it could
    // not be looked up.
    files.clear();
    const QString tab = tabname();
    TRecordKey key;
    if (!currentRecordKey(key))
        return false;
    // Drawings are read from their folder on disk, so this branch comes before the index is built
    // or its project compared.
    if (TabIsDrawings(tab)) {
        LogLine(QStringLiteral("FindDrawingsInPubl:") + key.prnr + u',' + key.aut + u',' + key.tnr +
                QStringLiteral(",fase:") + key.fase);
        // The qualifier is needed: the member function of the same name takes no arguments and
        // would hide the free one.
        files = tavo::FindDrawingsInPubl(key, Paths());
        return true;
    }
    if (!TabIsDocuments(tab))
        return false;
    // Must come before the comparison below, since it may build the index and so change which
    // project is indexed.
    CheckTreeviewfilesOK(mustFindFiles);
    // The row's number is normalised for the comparison, so another spelling of the same project
    // is not taken for a different one. The test for empty keeps an index without a project from
    // matching a row without one.
    if (m_index->IndexedPrnr.isEmpty() || m_index->IndexedPrnr != NormalizePrnr(key.prnr))
        return false;
    LogLine(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")) + QStringLiteral(" searched root:") +
            Paths().GetrootPubl() + QStringLiteral(",Nummer") + key.nummer);
    files = tavo::FindDocsInTreeviewfiles(*m_index, key);
    return true;
}

void TRecordFileList::ListViewOpenReset()
{
    if (m_list)
        m_list->ListViewOpenReset();
}

void TRecordFileList::SetRecordFilesVisible(bool visible)
{
    if (m_list)
        m_list->ListView()->setVisible(visible);
}

void TRecordFileList::ShowRecordFiles(bool mustFind)
{
    // Counts each request, also on streams where nothing is listed, so a change in the number does
    // not prove that the list was filled.
    ++m_listings;
    const QString tab = tabname();
    // With the grid over all projects there is no project index: the row's
    // own files are looked up directly.
    if ((TabIsDocuments(tab) || TabIsDrawings(tab)) && m_streams && !m_streams->IsOnlyThisPrnr() &&
        m_datamodule && m_datamodule->Connected()) {
        SearchDirect();
        return;
    }
    if (TabIsDocuments(tab))
        showDocuments(mustFind);
    else if (TabIsDrawings(tab))
        showDrawings(mustFind);
}

void TRecordFileList::IndexForDirectSearch(const QString& prnr, const QString& nummer)
{
    const TPaths paths = Paths();
    // The roots are added to what the index holds, so it is emptied first; otherwise files of an
    // earlier project or document would be found too.
    m_index->Reset();
    m_index->TreeviewFilesAddRootMask(paths.GetrootPublOf(prnr), prnr, nummer);
    m_index->TreeviewFilesAddRootMask(paths.GetRootIngekomenOf(prnr), prnr, nummer);
    m_index->TreeviewFilesAddRootMask(paths.GetRootSearchOf(prnr), prnr, nummer);
}

void TRecordFileList::SearchDirect()
{
    m_status.Userinfo(QStringLiteral("Mouse-Altclick: searchdirect"));
    QElapsedTimer stopwatch;
    stopwatch.start();
    TRecordKey key;
    const QString tab = tabname();
    QStringList files;
    if (currentRecordKey(key)) {
        if (TabIsDocuments(tab)) {
            // As stored: a number with leading blanks finds nothing here.
            m_status.Userinfo(QStringLiteral("searched:") + key.prnr + u',' + key.nummer);
            IndexForDirectSearch(key.prnr, key.nummer);
            LogLine(QStringLiteral("%1 Items in Treeviewfiles").arg(m_index->Count()));
            files = m_index->FindInTreeviewfiles(key.prnr, key.nummer);
            LogLine(QStringLiteral("searched:") + key.prnr + u',' + key.nummer);
        } else if (TabIsDrawings(tab)) {
            // No index is needed for a drawing; an earlier one is dropped because its files have
            // nothing to do with this search.
            m_index->Reset();
            files = tavo::FindDrawingsInPubl(key, Paths());
        }
    }
    // Taken before the reset below, which empties the index. It counts the indexed paths, not the
    // rows put into the list.
    const int count = m_index->Count();
    if (m_list)
        m_list->ListViewOpenFill(RecordFileItems(files));
    // The masked index is no project index: the next look-up builds anew.
    m_index->Reset();
    // The elapsed time is added to midnight to print it as a clock time: 65000 ms gives 00:01:05,
    // and 900 ms still gives 00:00:00.
    m_status.Userinfo(QStringLiteral("%1 files in ").arg(count) +
                      QTime(0, 0).addMSecs(int(stopwatch.elapsed())).toString(QStringLiteral("hh:mm:ss")));
}

void TRecordFileList::showDocuments(bool mustFindFiles)
{
    LogLine(QStringLiteral("ShowDocuments; MustFindFiles=") +
            (mustFindFiles ? QStringLiteral("-1") : QStringLiteral("0")));
    // May fill the index, so the test for empty has to follow it. If the index is still empty, the
    // list is cleared rather than left with the files of the previous row.
    CheckTreeviewfilesOK(mustFindFiles);
    if (m_index->IsEmpty())
        ListViewOpenReset();
    else
        FindDocsInTreeviewfiles();
}

void TRecordFileList::showDrawings(bool mustFindFiles)
{
    CheckTreeviewfilesOK(mustFindFiles);
    // The index is only a condition here, since the drawing's files come from disk. With an empty
    // index the list keeps its rows, unlike in showDocuments.
    if (!m_index->IsEmpty())
        FindDrawingsInPubl();
}

void TRecordFileList::FindDocsInTreeviewfiles()
{
    // Without a connected register the list is left alone and only the signal goes out.
    if (!m_datamodule || !m_datamodule->Connected()) {
        emit demoVideosRequested();
        return;
    }
    QStringList files;
    // The result can be ignored: on false the list of files is empty, and filling with it removes
    // the previous row's files. Passing false does not prevent an empty index from being built.
    currentRecordFiles(false, files);
    if (m_list)
        m_list->ListViewOpenFill(RecordFileItems(files));
}

void TRecordFileList::FindDrawingsInPubl()
{
    QStringList files;
    // On another stream no look-up is made and the list is filled with nothing.
    if (TabIsDrawings(tabname()))
        currentRecordFiles(false, files);
    if (m_list)
        m_list->ListViewOpenFill(RecordFileItems(files));
}

// The record's files put into the document list, and how many there are;
// -1 when the list cannot tell (no current row, another stream, or a row of
// another project than the indexed one), so that nobody takes "no files
// found" for "no files there".
int TRecordFileList::ActionSearchDoc()
{
    QStringList files;
    if (!currentRecordFiles(true, files))
        return -1;
    if (!m_list)
        return 0;
    m_list->ListViewOpenFill(RecordFileItems(files));
    // Counted from the list and not from `files`, because RecordFileItems leaves out paths that no
    // longer exist: three indexed paths with one deleted since count as two.
    return int(m_list->Files().size());
}

QStringList TRecordFileList::RecordFiles() const
{
    return m_list ? m_list->Files() : QStringList();
}

QString TRecordFileList::CurrentFile() const
{
    return m_list ? m_list->CurrentFile() : QString();
}

int TRecordFileList::RecordFileSelected() const
{
    return m_list ? m_list->SelectedIndex() : -1;
}

void TRecordFileList::SelectRecordFile(int index)
{
    if (m_list)
        m_list->SelectIndex(index);
}

void TRecordFileList::ListViewOpenSelectAll()
{
    if (m_list)
        m_list->SelectAll();
}

void TRecordFileList::ListviewOpenDeleteSelected(bool confirm)
{
    if (m_list)
        m_list->ListviewOpenDeleteSelected(confirm);
}

} // namespace tavo
