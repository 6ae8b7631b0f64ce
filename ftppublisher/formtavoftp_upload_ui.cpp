// The upload list in the publisher window and the publishing runs: the
// ticked files sent into their server folders, the caches of the server state
// rewritten afterwards, and the hand-over of a list to the background
// publishing program.

#include "ftppublisher/formtavoftp_ui.h"

#include "ftppublisher/forminfo_ui.h"
#include "ftppublisher/pacedstatus_ui.h"
#include "ftppublisher/uploadrun.h"

#include "foundation/dates.h"
#include "foundation/pathtemplates.h"
#include "foundation/shell.h"
#include "foundation/strings.h"
#include "platform/hooks.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"
#include "settings/documentfiles.h"
#include "settings/globals.h"
#include "settings/nameaddress.h"
#include "settings/pathgetters.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStatusBar>
#include <QTableWidget>
#include <QTreeWidget>
#include <utility>

#include <exception>

namespace tavo {

namespace {

// The hourglass for the whole screen while a run lasts.
class WaitCursor
{
public:
    // Override cursors form a stack in Qt, so the constructor pushes one and the destructor pops
    // exactly that one. Nested guards therefore work, and every return from the guarded scope
    // restores the previous cursor.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would pop a cursor it never pushed and so take away that of an outer scope.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// A TDateTime value counts in days, hence the factor of 86400 seconds per day: a difference of
// 0.001 gives 86.4 seconds.
double secondsSince(TDateTime moment)
{
    return (TDateTime::now().value - moment.value) * 86400.0;
}

QString speedText(double speed)
{
    return QLocale().toString(speed, 'f', 0);
}

QStringList listLines(const QListWidget* list)
{
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

} // namespace

// ---------------------------------------------------------------- the list

// Brings the list in line with the rows: a list of the same length is
// changed only where a row changed; another is built anew in one go. The
// selection is set once, as ranges (an item at a time costs a pass over the
// whole selection for each item).
void TFormTavoFTP::ListViewFilenamesRefresh()
{
    // The old value is kept and put back at the end, instead of writing false, so a refresh inside
    // another fill does not lower the outer one's flag too early.
    const bool filling = std::exchange(m_fillingList, true);
    ListViewFilenames->setHeaderLabels(list.view.columns);
    // Brings one item in line with its row, for new and existing items alike. Each write is
    // preceded by a comparison because a write to an item in the tree makes the view signal a
    // change and repaint.
    const auto fill = [](QTreeWidgetItem* item, const TUploadRow& row) {
        const QString texts[] = {row.source, row.target, row.size, row.localTime, row.serverTime};
        for (int c = 0; c < 5; ++c)
            if (item->text(c) != texts[c])
                item->setText(c, texts[c]);
        if (!(item->flags() & Qt::ItemIsUserCheckable))
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        const Qt::CheckState check = row.checked ? Qt::Checked : Qt::Unchecked;
        // A new item has no check state at all, yet checkState() reads as Unchecked. Without the
        // isNull() test an unticked row would compare as equal and never get its check box.
        if (item->data(0, Qt::CheckStateRole).isNull() || item->checkState(0) != check)
            item->setCheckState(0, check);
    };
    const int count = int(list.view.rows.size());
    if (ListViewFilenames->topLevelItemCount() == count) {
        for (int i = 0; i < count; ++i)
            fill(ListViewFilenames->topLevelItem(i), list.view.rows[i]);
    } else {
        // This deletes the old items, so item pointers held from before the call are dangling
        // afterwards.
        ListViewFilenames->clear();
        QList<QTreeWidgetItem*> items;
        items.reserve(count);
        for (const TUploadRow& row : list.view.rows) {
            // Made without a parent so that filling it signals nothing. The tree takes ownership
            // in addTopLevelItems below.
            auto* item = new QTreeWidgetItem;
            fill(item, row);
            items << item;
        }
        ListViewFilenames->addTopLevelItems(items);
    }
    QItemSelection selection;
    QAbstractItemModel* model = ListViewFilenames->model();
    // Joins neighbouring selected rows into one range each, over the full width of the columns.
    // With rows 0, 1, 2 and 5 selected, the first pass runs last up to 2 and adds 0-2, i continues
    // at 3, and the second range is 5-5.
    for (int i = 0; i < count;) {
        if (!list.view.rows[i].selected) {
            ++i;
            continue;
        }
        int last = i;
        while (last + 1 < count && list.view.rows[last + 1].selected)
            ++last;
        selection.select(model->index(i, 0), model->index(last, model->columnCount() - 1));
        i = last + 1;
    }
    QItemSelectionModel* selected = ListViewFilenames->selectionModel();
    // An unchanged selection is left alone. ClearAndSelect replaces the whole selection, so an
    // empty one also clears what was selected in the view.
    if (selected->selection() != selection)
        selected->select(selection, QItemSelectionModel::ClearAndSelect);
    m_fillingList = filling;
}

void TFormTavoFTP::ListViewFilenamesItemChecked(int i, bool checked)
{
    // The list is changed first and the item is then set from the row, not from the checked
    // argument, so the window shows what the list made of the click.
    list.ListViewFilenamesItemChecked(i, checked);
    // Called from the item's own change signal: the item must outlive it, so
    // the row is brought in line where it stands instead of rebuilding the list.
    QTreeWidgetItem* item = ListViewFilenames->topLevelItem(i);
    // topLevelItem gives null for an index outside the tree, negative ones included. Together with
    // the count test this keeps rows.at(i) below within its range.
    if (!item || i >= list.Count())
        return;
    // Setting the check state below raises the item's change signal again; the flag marks that
    // change as made by the program and not by hand.
    const bool filling = std::exchange(m_fillingList, true);
    const TUploadRow& row = list.view.rows.at(i);
    item->setCheckState(0, row.checked ? Qt::Checked : Qt::Unchecked);
    item->setSelected(row.selected);
    m_fillingList = filling;
}

int TFormTavoFTP::ListViewFilenamesSelectNewer()
{
    // The selection works on the list and the cache alone. Both views are shown again afterwards,
    // so the ticks and the dates in the window match the data the selection used.
    const int selected = list.ListViewFilenamesSelectNewer(cache, paths());
    ListViewFilenamesRefresh();
    ValueListEditorDocsShow();
    return selected;
}

void TFormTavoFTP::ValueListEditorDocsShow()
{
    const int count = int(cache.rows.size());
    // Splits a cache row at its first equals sign: "a.pdf=2024-05-01" gives "a.pdf" and
    // "2024-05-01". Later equals signs stay in the date, and a row without one becomes a name with
    // an empty date.
    const auto cells = [](const QString& row) {
        const qsizetype eq = row.indexOf(u'=');
        return std::pair{eq < 0 ? row : row.left(eq), eq < 0 ? QString() : row.mid(eq + 1)};
    };
    if (ValueListEditorDocs->rowCount() == count) {
        // A run shows the cache before each selection of newer files: a grid
        // of as many rows is changed only where a cell differs.
        for (int at = 0; at < count; ++at) {
            const auto [name, date] = cells(cache.rows.at(at));
            const QString texts[] = {name, date};
            for (int c = 0; c < 2; ++c) {
                QTableWidgetItem* item = ValueListEditorDocs->item(at, c);
                // A table cell that was never filled has no item, so it gets one here; the table
                // owns it.
                if (!item)
                    ValueListEditorDocs->setItem(at, c, new QTableWidgetItem(texts[c]));
                else if (item->text() != texts[c])
                    item->setText(texts[c]);
            }
        }
        return;
    }
    // the rows made in one go: a row at a time tells the view of each one
    ValueListEditorDocs->setRowCount(0);
    // Coming from zero rows, every cell starts empty, so nothing of the earlier contents can
    // remain.
    ValueListEditorDocs->setRowCount(count);
    for (int at = 0; at < count; ++at) {
        const auto [name, date] = cells(cache.rows.at(at));
        ValueListEditorDocs->setItem(at, 0, new QTableWidgetItem(name));
        ValueListEditorDocs->setItem(at, 1, new QTableWidgetItem(date));
    }
}

bool TFormTavoFTP::ValueListEditorReadClick()
{
    if (!cache.LoadFromPubl(paths().GetWebDocsIndexIni(), paths().GetrootPubl()))
        return false;
    ValueListEditorDocsShow();
    return true;
}

bool TFormTavoFTP::ValuelistWriteClick()
{
    // Collects the grid as "name=date" rows. A row whose name is missing or blank is dropped, and
    // a missing date cell gives "name=" with nothing behind it. The blank test trims, but the name
    // is stored as typed.
    QStringList rows;
    for (int r = 0; r < ValueListEditorDocs->rowCount(); ++r) {
        const QTableWidgetItem* name = ValueListEditorDocs->item(r, 0);
        const QTableWidgetItem* date = ValueListEditorDocs->item(r, 1);
        if (name && !name->text().trimmed().isEmpty())
            rows << name->text() + u'=' + (date ? date->text() : QString());
    }
    // The edited rows go through a separate cache object, and the window's own cache takes them
    // over only after the save succeeded. When it fails, cache.rows still holds what it held
    // before the click.
    TWebDocsCache edited;
    edited.rows = rows;
    if (!edited.SaveToPubl(paths().GetWebDocsIndexIni(), paths().GetrootPubl(), list.out))
        return false;
    cache.rows = rows;
    return true;
}

void TFormTavoFTP::CalculateFilesizes()
{
    // The list does the sums; the window's totals are copies and are only brought up to date here
    // and during a run. The refresh then shows the sizes in the rows.
    list.CalculateFilesizes();
    TotalKBytesToUpload = static_cast<qint32>(list.TotalKBytesToUpload);
    SelectedKBytesToUpload = static_cast<qint32>(list.SelectedKBytesToUpload);
    ListViewFilenamesRefresh();
}

void TFormTavoFTP::UploadlistClear()
{
    list.UploadlistClear();
    ListViewFilenamesRefresh();
}

// ---------------------------------------------------------------- upload run

bool TFormTavoFTP::IsDocumentFile(const QString& path)
{
    return IsUploadDocumentFile(path);
}

// Reports a failure in every output of the window and keeps its text in LastUploadError. The
// result is always false, so a caller can report and leave in one statement. It also serves as the
// slot for the run's failed signal.
bool TFormTavoFTP::uploadFailed(const QString& text)
{
    LastUploadError = text;
    StatusLog(QStringLiteral("!! ") + text);
    userinfo(text);
    logWindow(text);
    return false;
}

bool TFormTavoFTP::UploadFilelist(bool Certainlyupload)
{
    Q_UNUSED(Certainlyupload);
    // The error and the count of unsent rows are reset before the test for an empty list, so that
    // early successful return does not leave the results of a previous run behind.
    LastUploadError.clear();
    ProcedureLog(QStringLiteral("Start UploadFilelist-------------------"));
    PublisherRunState().ProcLogStart = TDateTime::now();
    memoPlain(QStringLiteral("Start Uploadfilelist: ") + StopwatchSecs());
    NotUploaded = 0;
    if (list.Count() == 0) {
        // the publishing program's log is all an unattended run leaves
        if (IsPublishingProgram())
            logWindow(QStringLiteral("No files for upload"));
        ShowTimedMessage(QStringLiteral("No files for upload"));
        return true;
    }
    // Declared after the empty-list return, so the hourglass covers only a real run. All the
    // returns further down remove it again.
    WaitCursor hourglass;
    if (!ExpertMode())
        Memo1->clear();
    StopwatchStart();
    PublisherRunState().ProcLogStart = TDateTime::now();

    // the cause of a failed connection (a certificate that does not verify,
    // a refused login) is the error, not the folder change that would follow
    if (!Tryconnect())
        return uploadFailed(IdFTP1.LastError());
    memoPlain(QStringLiteral("Serverdirectory kiezen <") + location() + QStringLiteral("> ..."));
    if (!IdFTP1.ChangeDir(location()))
        return uploadFailed(QStringLiteral("Serverdirectory %1: %2").arg(location(), IdFTP1.LastError()));
    memoPlain(QStringLiteral("changed dir..."));

    // The run lives in this function only, and its connections end with it. They must all be made
    // before Run() is called, or the signals sent during the transfers are lost.
    TUploadRun run(IdFTP1, list, location(), ExpertMode());
    connect(&run, &TUploadRun::memo, this, &TFormTavoFTP::memoPlain);
    connect(&run, &TUploadRun::logWindowLine, this, &TFormTavoFTP::logWindow);
    connect(&run, &TUploadRun::logWindowLines, this, [](const QStringList& lines) {
        if (TFormInfo* info = FormInfo())
            info->MessagesAdd(lines);
    });
    connect(&run, &TUploadRun::statusLine, m_paced, &TPacedStatus::Status);
    connect(&run, &TUploadRun::trace, this, &TFormTavoFTP::ProcedureLog);
    connect(&run, &TUploadRun::failed, this, &TFormTavoFTP::uploadFailed);
    connect(&run, &TUploadRun::folderNeeded, this, [this](const QString& folder) {
        // The checklist is a copy of the folder names in the list box. What FtpForceDirs changes
        // in it is not written back to the list box here.
        QStringList checklist = listLines(ListBoxSubDirs);
        FtpForceDirs(folder, checklist);
    });
    // The window is painted while the transfers handle its events, with
    // the bar and the status line four times a second at most.
    connect(&run, &TUploadRun::progress, this, [this](qint64 uploadedKB, qint64 totalKB) {
        // progressbarupdate() takes no arguments, so the totals are put in the fields before it is
        // called.
        TotalKBytesToUpload = static_cast<qint32>(totalKB);
        TotalKBytesUploaded = static_cast<qint32>(uploadedKB);
        progressbarupdate();
    });
    const bool sent = run.Run();
    // Flushed before the result is looked at, so a failed run gets it as well as a successful one.
    m_paced->Flush();
    // No error text is set here: the failed signal is connected to uploadFailed, which records and
    // shows the cause.
    if (!sent)
        return false;
    ListViewFilenamesRefresh();

    // Rows neither skipped nor sent are left over: 10 rows with 6 skipped and 3 uploaded give 1.
    // The lower bound keeps the count from going negative.
    NotUploaded = std::max(0, list.Count() - run.Skipped() - run.Uploaded());
    TotalKBytesUploaded = static_cast<qint32>(run.UploadedKB());
    // A reference to the shared run state, used for two texts in turn. The first must be logged
    // before the second replaces it; after the run the state holds the "Uploaded" line.
    QString& summary = PublisherRunState().Loguploadstr;
    summary = QString::asprintf("%-2d files skipped", run.Skipped());
    StatusLog(summary);
    summary = QString::asprintf("Uploaded %-2d/%-2d files, %d Kbytes in ", run.Uploaded(), list.Count(),
                                TotalKBytesUploaded) +
              ElapsedMinSecs(run.Start()) + QStringLiteral(" at ") +
              speedText(UploadKBytesPerSec(TotalKBytesUploaded, run.Start())) + QStringLiteral(" kB/sec");
    StatusLog(summary);

    // the caches of the server state
    ListboxPrnrsLocalWrite();
    ListBoxSubDirsLocalwrite();
    QList<FtpEntry> entries;
    // The folder is listed again after the transfers, so the index gets the dates the server now
    // reports. A failed listing is only logged and the run still counts as successful, since the
    // files themselves have been sent.
    if (IdFTP1.List(location() + QStringLiteral("/docs"), entries)) {
        QList<TServerDocEntry> listing;
        for (const FtpEntry& entry : entries) {
            if (entry.isDir)
                continue;
            // The Z at the end of the format is plain text, so the time must be converted to UTC
            // first: 14:30 at two hours ahead of UTC is written as 12:30:00.000Z. An entry without
            // a valid date gets an empty one.
            const QString modified =
                entry.modified.isValid()
                    ? entry.modified.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"))
                    : QString();
            listing.append({entry.name, modified});
        }
        ListViewDocsWrite(paths(), listing, list.out);
    } else {
        StatusLog(QStringLiteral("!! webdocsindex.ini niet bijgewerkt: ") + IdFTP1.LastError());
    }

    memoPlain(QStringLiteral("Closing connection: ") + StopwatchSecs());
    IdFTP1.Disconnect();
    IdFTP1Disconnected();
    memoPlain(QStringLiteral("Disconnected: ") + StopwatchSecs());
    memoPlain(QString());
    memoPlain(QStringLiteral("Publicatie voltooid: je kunt dit venster sluiten"));

    // The project number is appended without a separator, so the stored root must end in whatever
    // has to stand before it. An empty root means no page is opened.
    const QString page = m_settings.ThisSystem.Get().HttpWWWroot;
    if (!page.isEmpty())
        ShellOpen(page + paths().GetCurrentPrnr());
    return true;
}

bool TFormTavoFTP::Publishupdate()
{
    ProcedureLog(QStringLiteral("Publishupdate cq ButtonOnlyNewClick"));
    // The result is not tested here: UploadFilelist connects again by itself and reports the cause
    // when that fails.
    Tryconnect();
    if (NeedFtpRefresh)
        FTPReset();
    // The selection must come before the upload, because it decides which rows are ticked for it.
    ListViewFilenamesSelectNewer();
    return UploadFilelist(false);
}

bool TFormTavoFTP::ButtonAllClick()
{
    ProcedureLog(QStringLiteral("Button1Click"));
    // Taken before connecting, so the average in the summary covers the folder listings as well as
    // the transfers and comes out lower than the speed UploadFilelist reports for the run alone.
    const TDateTime t0 = TDateTime::now();
    Tryconnect();
    const QString docs = location() + QStringLiteral("/docs");
    if (IdFTP1.ChangeDir(docs))
        FTPGetDocs();
    FTPReset();
    ListViewDocs->selectAll();
    const bool ok = UploadFilelist(true);
    // A completed run has closed the connection, so listing the documents again needs a new one.
    // The outcome of this step does not alter the result, which remains that of the upload.
    if (Tryconnect() && IdFTP1.ChangeDir(docs))
        FTPGetDocs();
    const double seconds = secondsSince(t0);
    QString& summary = PublisherRunState().UploadSummary;
    summary = QStringLiteral("Bytes uploaded: ") + QLocale().toString(TotalKBytesUploaded) +
              QStringLiteral(" kB in ") + ElapsedSince(t0) + QStringLiteral(" Avg: ") +
              QLocale().toString(seconds > 0 ? TotalKBytesUploaded / seconds : 0.0, 'f', 0) +
              QStringLiteral(" kB/sec");
    userinfo(summary);
    if (IsPublishingProgram())
        ShowNotification(QStringLiteral("Finished:") + summary,
                         QStringLiteral("Finished in ") + StopwatchHMS());
    StatusLog(QStringLiteral("Finished uploading after ") + StopwatchSecs());
    return ok;
}

bool TFormTavoFTP::PublishAuto()
{
    ProcedureLog(QStringLiteral("PublishAuto"));
    // A window shown here works the sizes out as it shows (Uploadinit); one
    // shown before may have a changed list or files changed since.
    if (isVisible())
        CalculateFilesizes();
    show();
    setCursor(Qt::WaitCursor);
    // When the user is present, a failure here does not end the function. With the close box
    // ticked, Publishupdate tries the connection again and its result replaces this one.
    bool ok = Tryconnect(location());
    if (!ok && IsPublishingProgram()) {
        // Unattended, a run without its server folder has nowhere to go: it
        // ends here with the cause instead of trying every command in vain.
        LastUploadError =
            IdFTP1.Connected()
                ? QStringLiteral("Serverdirectory %1 bestaat niet op de server en is niet aangemaakt")
                      .arg(location())
                : IdFTP1.LastError();
        // setCursor sets the window's own cursor and has no guard object, so each return has to
        // undo it.
        unsetCursor();
        return false;
    }
    // With neither condition met nothing is uploaded: the window is shown, and the result only
    // tells whether the server folder was reached.
    if (IsPublishingProgram() || CheckBoxCloseWhenReady->isChecked()) {
        showMinimized();
        ok = Publishupdate();
    }
    unsetCursor();
    return ok;
}

bool TFormTavoFTP::uploadlock()
{
    ProcedureLog(QStringLiteral("uploadlock"));
    WaitCursor hourglass;
    Memo1->clear();
    bool ok = false;
    if (Tryconnect()) {
        ok = IdFTP1.ChangeDir(FtpServerDir + paths().GetCurrentPrnr());
        if (!ok)
            uploadFailed(QStringLiteral("Serverdirectory %1: %2")
                             .arg(FtpServerDir + paths().GetCurrentPrnr(), IdFTP1.LastError()));
        if (ok)
            userinfo(QStringLiteral("Start upload"));
        // Goes through all rows without looking at their ticks. The test of ok ends the loop after
        // a failed upload, while a refused target name only skips its own row.
        for (int i = 0; ok && i < list.Count(); ++i) {
            const QString source = list.view.rows[i].source;
            QString name = PrintableAscii(list.view.rows[i].target);
            memoPlain(QStringLiteral("--") + source + '<');
            // The check is made on the whole target, before it is split into folder and name, so
            // neither part is used on the server when the target is refused.
            if (!IsContainedRelativePath(name)) {
                memoPlain(QStringLiteral("!!! ") + source + QStringLiteral(": ongeldige doelnaam <") + name +
                          '>');
                continue;
            }
            QString folder;
            SplitDollarPath(name, folder);
            // The folder is built from FtpRoot for each row, since each target can name a
            // different one, and ChangeDir is therefore repeated before every upload.
            folder = m_settings.ThisSystem.Get().FtpRoot + folder;
            LabelFTP->setText(folder);
            memoPlain(QStringLiteral("serverdir:") + folder);
            memoPlain(QStringLiteral("uploadname:") + name + '<');
            if (!IdFTP1.ChangeDir(folder)) {
                ok = uploadFailed(QStringLiteral("Serverdirectory %1: %2").arg(folder, IdFTP1.LastError()));
                break;
            }
            StatusLog(QStringLiteral("UPLOAD \"%1\" as \"%2\"").arg(source, name));
            if (!IdFTP1.Upload(LocalPath(source), name))
                ok =
                    uploadFailed(QStringLiteral("Upload %1 -> %2: %3").arg(source, name, IdFTP1.LastError()));
        }
        if (ok)
            memoPlain(QStringLiteral("Locked succesfully"));
    } else {
        userinfo(QStringLiteral("Uploading lock failed: not connected"));
    }
    // Reached on every path, also after a failed connection or upload, so this function never
    // leaves the connection open.
    StatusLog(QStringLiteral("Disconnecting..."));
    IdFTP1.Disconnect();
    IdFTP1Disconnected();
    StatusLog(QStringLiteral("Disconnected."));
    return ok;
}

// ---------------------------------------------------------------- hand-over

QString TFormTavoFTP::PublishingProgramPath()
{
    const QFileInfo program(LocalPath(ExeFileName()));
    // completeBaseName drops only the last extension, and case is ignored: "Tavo.exe" matches,
    // "tavo.test.exe" does not.
    if (program.completeBaseName().toLower() != QLatin1String("tavo"))
        return {};
    const QFileInfo publisher(program.absoluteDir().filePath(QStringLiteral("tavopubl")));
    return publisher.isFile() && publisher.isExecutable() ? publisher.absoluteFilePath() : QString();
}

int TFormTavoFTP::StartPublishingProgram(const QString& program, const QString& Aprnr)
{
    const QFileInfo info(program);
    // Tells a missing file in an existing folder from a missing folder, as the ShellExecute codes
    // do.
    if (!info.exists())
        return info.dir().exists() ? SE_ERR_FNF : SE_ERR_PNF;
    // A folder of that name passes exists() but is not a file, so it ends here together with files
    // that may not be executed.
    if (!info.isFile() || !info.isExecutable())
        return SE_ERR_ACCESSDENIED;
    QProcess process;
    process.setProgram(info.absoluteFilePath());
    // Passed as an argument list without a shell, so a number containing spaces still arrives as
    // one argument.
    process.setArguments({Aprnr});
    process.setWorkingDirectory(info.absolutePath());
    // nobody answers it on this program's input: a question it cannot show
    // gets the safe answer at once
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // Detached, the program goes on running after this QProcess object is destroyed and after this
    // program ends.
    return process.startDetached() ? int(ShellExecuteOk) : int(SE_ERR_ACCESSDENIED);
}

bool TFormTavoFTP::ActionRemoteSaveExecute()
{
    if (!m_settings.ThisUser.Get().UserIniFilename.isEmpty()) {
        try {
            m_settings.ThisUser.Get().IniWrite(m_settings.ThisUser.Get().UserIniFilename);
        } catch (const std::exception& error) {
            // the list is handed over all the same
            StatusLog(QStringLiteral("!! ") + QString::fromUtf8(error.what()));
        }
    }
    // The number comes from the window title and is used both for saving the list and as the
    // program's argument, so the two always agree.
    const QString prnr = FirstWord(windowTitle());
    // Saved before the publishing program is looked for, so the list is also saved when this
    // function then returns false.
    list.UploadListSave(paths(), prnr, location());
    if (TFormInfo* info = FormInfo(); info && info->isVisible()) {
        info->close();
        close();
    }
    const QString publisher = PublishingProgramPath();
    if (publisher.isEmpty()) {
        ShowTimedMessage(QStringLiteral("Remote publiceren werkt alleen vanaf de lokale computer"));
        return false;
    }
    ShowNotification(QStringLiteral("Tavopubl start het publiceren op de achtergrond"),
                     QStringLiteral("fijn hé"));
    ShowTimedMessage(QStringLiteral("Remote publiceren:%1").arg(prnr));
    const int result = StartPublishingProgram(publisher, prnr);
    // By the ShellExecute convention, values up to 32 are error codes and anything above means the
    // program was started.
    if (result <= 32) {
        ShowTimedMessage(ShellExecuteErrorText(result));
        return false;
    }
    return true;
}

void TFormTavoFTP::ActionRemotePublishExecute()
{
    // Passed to the load as a variable it can change; the edit box takes the value over only when
    // the load succeeded. The selection of newer files below runs in either case.
    QString root = location();
    if (list.UploadListLoad(paths(), root))
        EditFTPdir->setText(root);
    ListViewFilenamesSelectNewer();
}

} // namespace tavo
