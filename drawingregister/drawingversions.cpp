/*
 * Keeps three things in step: the drawing row in TableTek, its change rows in TableWijz, and the
 * files in the publication and history folders. The handlers with Before and After in their names
 * check, fill or refuse an insert, edit, post or delete, and pass what they learn to later steps
 * through members such as m_hadChanges, m_snapshot, m_newChangeMark and m_deletingDrawing. The
 * actions add, import, renumber, check and restore versions on the current rows, so the position
 * of both tables is part of their input. A key change typed into a drawing that has changes is
 * held back at the post and carried out afterwards by WijzigTnr and ChangeAuthor.
 */
#include "drawingregister/drawingversions.h"

#include "drawingregister/datamodlodradac.h"
#include "drawingregister/drawingrules.h"

#include "foundation/datasetroutines.h"
#include "foundation/files.h"
#include "foundation/lists.h"
#include "foundation/strings.h"
#include "legacylib/projectfolders.h"
#include "platform/dataset.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"
#include "settings/documentfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaMethod>

namespace tavo {

namespace {

bool editing(const Dataset& ds)
{
    return ds.State() == DatasetState::Edit || ds.State() == DatasetState::Insert;
}

// A missing field, a dataset without a current row and an empty value all give "", so callers
// cannot tell these cases apart. During an insert the field is read even when CurrentIndex is
// below zero.
QString textOf(const Dataset& ds, const char* field)
{
    const Field* f = ds.FindField(QString::fromLatin1(field));
    if (!f || (ds.CurrentIndex() < 0 && ds.State() != DatasetState::Insert))
        return {};
    return f->AsString();
}

// Fills a field only while it is Null or empty text, so with several calls for one field the first
// that has a value wins. The field must exist, because the pointer is used unchecked.
void setIfEmpty(Dataset& ds, const char* field, const QVariant& value)
{
    Field* f = ds.FieldByName(QString::fromLatin1(field));
    if ((f->IsNull() || f->AsString().isEmpty()) && value.isValid() && !value.isNull() &&
        !value.toString().isEmpty())
        f->SetValue(value);
}

// WijzigTnr copies a drawing with this list and then deletes the old row, so a column left out
// here would not reach the new row. It finds the number by the exact text " tnr,", so tnr must
// keep a space before it and a comma after it.
const char* const kDrawingColumns =
    "prnr, aut, fase, tnr, p, s, onderw, schaal, formaat, tekdat, tekwak, tekakt, docid, pdate";

} // namespace

TLodraVersions::TLodraVersions(TDataModLodraDAC& ADM, TDrawingFiles& AFiles, QObject* parent)
    : QObject(parent), m_dm(ADM), m_files(AFiles)
{
}

TLodraVersions::~TLodraVersions() = default;

void TLodraVersions::status(const QString& text)
{
    emit statusText(text);
}

void TLodraVersions::log(const QString& text)
{
    emit logLine(text);
}

void TLodraVersions::timed(const QString& text)
{
    // Without a window that shows it, the message goes by itself.
    if (isSignalConnected(QMetaMethod::fromSignal(&TLodraVersions::timedMessage)))
        emit timedMessage(text);
    else
        CurrentUserInteraction().TimedMessage(text, 5500);
}

void TLodraVersions::listed(const QStringList& files)
{
    emit filesListed(files);
}

// Reads the row TableTek stands on at this moment. Code that moves or reloads the table must take
// the values it still needs beforehand.
QString TLodraVersions::tek(const char* field) const
{
    return textOf(m_dm.TableTek, field);
}

QString TLodraVersions::wijz(const char* field) const
{
    return textOf(m_dm.TableWijz, field);
}

QStringList TLodraVersions::searchTekInPubl()
{
    const QStringList files = m_files.PublicationFiles(tek("prnr"), tek("aut"), tek("tnr"));
    listed(files);
    return files;
}

QStringList TLodraVersions::searchWijzInArch()
{
    const QStringList files = m_files.ArchivedFiles(wijz("prnr"), wijz("aut"), wijz("docid"));
    listed(files);
    return files;
}

// True means the way is free: there was nothing to delete, or the deletion succeeded. False covers
// both a cancelled question and a deletion that did not fully succeed.
bool TLodraVersions::DlgAskDeleteFiles(QStringList& AFiles)
{
    if (AFiles.isEmpty())
        return true;
    if (MessageDlg(ReplaceQuestionText(AFiles), MsgDlgType::mtCustom, mbOKCancel) != mrOk)
        return false;
    if (DeleteFilesFromList(AFiles, [this](const QString& line) { log(line); }))
        return true;
    MessageDlg(QStringLiteral("Niet alle bestanden konden verwijderd worden,\r\nmisschien in gebruik ?"),
               MsgDlgType::mtWarning, mbOK);
    return false;
}

// ---- change rows ----

void TLodraVersions::WijzBeforeInsert(Dataset& ds)
{
    // Recorded before the insert, because afterwards the dataset contains the new row and no
    // longer shows whether the drawing had changes. WijzAfterInsert chooses its branch by this.
    m_hadChanges = !ds.IsEmpty();
    QStringList files = searchTekInPubl();
    // The question comes only when the current change has a document id and published files exist.
    // Cancelling it, or a file that cannot be deleted, aborts the insert before a row is made.
    if (m_hadChanges && !wijz("docid").isEmpty() && !files.isEmpty() && !DlgAskDeleteFiles(files))
        Dataset::Abort();
    m_lastWijz = m_hadChanges ? wijz("wijz") : QString();
    log(QStringLiteral("LastWijz=") + m_lastWijz);
}

// A first change is a copy of the drawing's own letter, date and document id. A later change gets
// only the next letter here, and remembered values then fill what is still empty.
void TLodraVersions::WijzAfterInsert(Dataset& ds)
{
    Dataset& t = m_dm.TableTek;
    if (!m_hadChanges) {
        // The drawing as it stands becomes its first version.
        status(QStringLiteral("Eerste wijziging is de eerste tekening zonder wijzigingsletter"));
        // A drawing without a letter yet: its first version is "A" (the
        // letter is part of the change's key and cannot stay empty).
        ds.FieldByName(QStringLiteral("wijz"))
            ->SetAsString(tek("tekwak").isEmpty() ? NextWijz({}) : tek("tekwak"));
        // With both the change date and the letter empty, the drawing date is used. A drawing with
        // letter "B" but no change date takes the empty change date, which the remembered date
        // below may then fill.
        const bool noChangeYet = tek("tekakt").isEmpty() && tek("tekwak").isEmpty();
        ds.FieldByName(QStringLiteral("wijzdat"))
            ->SetValue(
                t.FieldByName(noChangeYet ? QStringLiteral("tekdat") : QStringLiteral("tekakt"))->Value());
        ds.FieldByName(QStringLiteral("docid"))->SetValue(t.FieldByName(QStringLiteral("docid"))->Value());
        // The archive copy is named by the document id, so without one there is nothing to copy. A
        // failed copy is reported but does not stop the insert.
        if (!tek("docid").isEmpty()) {
            QString error;
            if (!m_files.CopyCurrentTekToArch(tek("prnr"), tek("aut"), tek("tnr"), tek("fase"), tek("docid"),
                                              &error, [](const QString& target) {
                                                  return MessageDlg(
                                                             QStringLiteral("Historie bestaat ") + target +
                                                                 QStringLiteral(" overschrijven ?"),
                                                             MsgDlgType::mtConfirmation, mbYesNo) == mrYes;
                                              }))
                MessageDlg(error, MsgDlgType::mtError, mbOK);
        }
    } else if (ds.FieldByName(QStringLiteral("wijz"))->AsString().isEmpty()) {
        // The next letter follows the drawing's current letter, not that of the last change row:
        // "B" gives "C", and "!" stays "!". A letter already present in the new row is kept.
        ds.FieldByName(QStringLiteral("wijz"))->SetAsString(NextWijz(tek("tekwak")));
    }
    // These are the values of the last version accepted through AddVersion. They fill gaps only,
    // so a date copied from the drawing for a first change is not replaced.
    setIfEmpty(ds, "wijz", m_defaults.wijz);
    setIfEmpty(ds, "wijzdat", m_defaults.wijzdat);
    setIfEmpty(ds, "wijzinit", m_defaults.wijzinit);
    setIfEmpty(ds, "ontv", m_defaults.ontv);
    setIfEmpty(ds, "S", m_defaults.S);
    // Comes after the remembered initials, so those win; the user's own initials are used only
    // when there are none.
    setIfEmpty(ds, "wijzinit", MyInitials);
    // Tells AddVersion that a fresh row was filled here, so that its accepted values become the
    // defaults for the next one.
    m_newChangeMark = true;
}

// Deletes the files of a change before its row goes. The row may go only when no listed file is
// left, since it carries the document id by which the archived files are found.
void TLodraVersions::WijzBeforeDelete(Dataset& ds)
{
    QStringList files = m_files.ArchivedFiles(textOf(ds, "prnr"), textOf(ds, "aut"), textOf(ds, "docid"));
    // The drawing's current files belong to its current version only.
    if (textOf(ds, "wijz") == tek("tekwak") ||
        (!textOf(ds, "docid").isEmpty() && textOf(ds, "docid") == tek("docid")))
        files << m_files.PublicationFiles(tek("prnr"), tek("aut"), tek("tnr"));
    files.removeDuplicates();
    listed(files);
    if (files.isEmpty())
        return;
    // The ticks run parallel to the file list by index, and all start ticked. Without a dialog
    // object nobody can confirm the list, so a change that has files is not deleted.
    QList<bool> ticked(files.size(), true);
    if (!m_dialogs || !m_dialogs->PickFiles(QStringLiteral("Bestanden verwijderen"), files, ticked))
        Dataset::Abort();
    QStringList kept;
    for (int i = 0; i < files.size(); ++i) {
        if (!ticked.value(i)) {
            kept << files.at(i);
            continue;
        }
        // A refused or failed deletion ends the loop. With files a, b and c ticked and b failing,
        // a is gone while b and c are kept.
        if (!DeleteFileWarn(files.at(i))) {
            // The rest stays; so does the row that names them.
            kept << files.mid(i);
            break;
        }
        log(QStringLiteral("Deleted:") + textOf(ds, "tnr") + QLatin1Char(',') + textOf(ds, "wijz") +
            QLatin1Char(':') + files.at(i));
    }
    listed(kept);
    // A file the user unticked counts as kept too, so it also holds back the deletion of the row.
    // Files deleted before this point are not brought back.
    if (!kept.isEmpty()) {
        status(QStringLiteral("Wijziging %1 blijft: %2 bestand(en) niet verwijderd")
                   .arg(textOf(ds, "wijz"))
                   .arg(kept.size()));
        Dataset::Abort();
    }
}

void TLodraVersions::WijzAfterDelete(Dataset&)
{
    // While TekBeforeDelete empties the change list, the drawing itself is about to go, so its row
    // must not be put into edit and posted in between.
    if (m_deletingDrawing)
        return;
    Dataset& t = m_dm.TableTek;
    if (t.IsEmpty() || (!editing(t) && !t.Edit()))
        return;
    t.FieldByName(QStringLiteral("docid"))->Clear();
    t.FieldByName(QStringLiteral("tekwak"))->Clear();
    // Posted at once: a pending edit would be lost with the next scroll.
    if (!t.Post()) {
        MessageDlg(t.LastError(), MsgDlgType::mtError, mbOK);
        // Cancelling takes the drawing out of edit with its former id and letter, so the failed
        // edit does not hinder later moves through the list.
        t.Cancel();
    }
}

void TLodraVersions::TekBeforeDelete(Dataset&)
{
    if (m_dialogs && m_dialogs->SelectedDrawings().size() > 1)
        timed(QStringLiteral("Wis regels 1 voor 1 aub..."));
    Dataset& w = m_dm.TableWijz;
    // Set around the whole loop so that WijzAfterDelete leaves the drawing row alone, and reset
    // before the outcome is judged, because the abort below leaves the method.
    m_deletingDrawing = true;
    while (w.Active() && !w.IsEmpty()) {
        // Changes go from the last row backwards. A refused delete ends the loop and leaves the
        // earlier changes in place.
        w.Last();
        log(QStringLiteral("TableTekBeforeDelete, count=") + QString::number(w.RecordCount()));
        if (!w.Delete())
            break;
    }
    m_deletingDrawing = false;
    // A change that is left would lose its drawing, so the drawing's own delete is aborted.
    // Changes already deleted by the loop stay deleted.
    if (w.Active() && !w.IsEmpty()) {
        timed(QStringLiteral("Wijzigingenlijst is niet leeg: eerst de wijzigingen wissen"));
        Dataset::Abort();
    }
}

// ---- actions ----

bool TLodraVersions::AddVersion(const QString& AImportFile, bool* imported)
{
    // Cleared first, so an early return also reports that nothing was imported. The return value
    // tells only whether the version row was accepted; a true result can go with a failed import.
    if (imported)
        *imported = false;
    Dataset& t = m_dm.TableTek;
    Dataset& w = m_dm.TableWijz;
    if (!t.Active() || t.IsEmpty() || !w.Active())
        return false;
    if (tek("aut").isEmpty()) {
        timed(QStringLiteral("Geef eerst een auteur op zodat je documenten kunt toevoegen"));
        return false;
    }
    // The new change takes its letter, date and id from the drawing, so a pending edit there is
    // posted first. When that fails the drawing stays in edit and no version is added.
    if (editing(t) && !t.Post()) {
        MessageDlg(t.LastError(), MsgDlgType::mtError, mbOK);
        return false;
    }
    // WijzBeforeInsert looks at the current change row for its document id and letter, so the list
    // must stand on the latest change before the append.
    w.Last();
    if (!w.Append())
        return false; // refused by the replace question
    const QString caption = QStringLiteral("Nieuw versie:") + tek("tnr") + QLatin1Char('-') + tek("tekwak");
    QString options = QString::fromLatin1(kWijzOptions);
    MergeOptionLetters(options, QStringLiteral("D"));
    bool ok;
    if (m_dialogs) {
        ok = m_dialogs->EditRecord(w, caption, options);
    } else {
        // Without a dialog object the row is posted just as WijzAfterInsert filled it. A failed
        // post is cancelled so that no half-made change stays open.
        ok = w.Post();
        if (!ok) {
            MessageDlg(w.LastError(), MsgDlgType::mtError, mbOK);
            w.Cancel();
        }
    }
    if (!ok)
        return false;
    // The values are read after the user has accepted the row, so corrections made in the dialog
    // become the defaults for the next version.
    if (m_newChangeMark) {
        m_defaults = {
            w.FieldByName(QStringLiteral("wijz"))->Value(), w.FieldByName(QStringLiteral("wijzdat"))->Value(),
            w.FieldByName(QStringLiteral("wijzinit"))->Value(),
            w.FieldByName(QStringLiteral("ontv"))->Value(), w.FieldByName(QStringLiteral("S"))->Value()};
        m_newChangeMark = false;
    }
    // Imported only after the row is accepted, because ImportFile needs an existing change row to
    // take the document id from or store it in.
    const bool took = !AImportFile.isEmpty() && ImportFile(AImportFile);
    if (imported)
        *imported = took;
    QString error;
    // Runs even when no file was imported: the new change must still become the drawing's current
    // version.
    if (!Tekupdatewijz(m_dm, &error))
        MessageDlg(error, MsgDlgType::mtError, mbOK);
    return true;
}

// Gives the drawing's folder under the root, or "" when there is none. In that case the status
// names what was looked for and, with project and author known, OpenProjectSubdir is called; the
// result stays empty, so callers stop.
QString TLodraVersions::GetThisRootPath(const QString& AStartRoot)
{
    const QString folder = m_files.DrawingFolder(AStartRoot, tek("prnr"), tek("aut"));
    if (!folder.isEmpty())
        return folder;
    status(QStringLiteral("Map niet gevonden:") + AStartRoot + QLatin1Char(',') + tek("prnr") +
           QLatin1Char('+') + m_files.Roots.PublPost + QLatin1Char(',') + tek("fase") + QLatin1Char(',') +
           tek("aut"));
    if (!tek("prnr").isEmpty() && !tek("aut").isEmpty())
        legacy::OpenProjectSubdir(AStartRoot, tek("prnr"), m_files.Roots.PublPost, tek("fase"), tek("aut"));
    return {};
}

bool TLodraVersions::ImportFile(const QString& AFile)
{
    Dataset& w = m_dm.TableWijz;
    if (!w.Active() || w.IsEmpty())
        return false;
    // Both folders must be found before a file is copied, since the import writes to the history
    // and the publication side together.
    if (GetThisRootPath(m_files.Roots.HistoryRoot).isEmpty() ||
        GetThisRootPath(m_files.Roots.Publroot).isEmpty())
        return false;
    if (AFile.isEmpty()) {
        MessageDlg(QStringLiteral("Selecteer eerst een bestand"), MsgDlgType::mtCustom, mbOK);
        return false;
    }
    QString newDocid;
    const QString docid = wijz("docid");
    if (!m_files.ImportToHistoryAndPubl(AFile, tek("prnr"), tek("aut"), tek("tnr"), docid, &newDocid))
        return false;
    // A change that already has an id keeps it, so a further file is stored under the same id.
    // Only a change without one gets the new id written into its row.
    if (docid.isEmpty() && !newDocid.isEmpty()) {
        if (!editing(w) && !w.Edit())
            return false;
        w.FieldByName(QStringLiteral("docid"))->SetAsString(newDocid);
        if (!w.Post()) {
            MessageDlg(w.LastError(), MsgDlgType::mtError, mbOK);
            w.Cancel();
            return false;
        }
    }
    // The latest change's files are the drawing's current files.
    if (w.RecNo() == w.RecordCount()) {
        QString error;
        if (!CurrentWijzToTek(w, m_dm.TableTek, &error))
            MessageDlg(error, MsgDlgType::mtError, mbOK);
    }
    searchWijzInArch();
    return true;
}

// Reloads after the key was changed by SQL outside the datasets, then looks the drawing up under
// its new key. The change list is refreshed in either case; false means the drawing is not in the
// list.
bool TLodraVersions::reopenOn(const QString& Aprnr, const QString& Aaut, const QString& Atnr)
{
    m_dm.RefreshPrnrDetails(true);
    m_dm.TableTek.First();
    const bool found = m_dm.TableTek.Locate(QStringLiteral("prnr;aut;tnr"), QVariantList{Aprnr, Aaut, Atnr});
    m_dm.RefreshTekDetail(true);
    return found;
}

// ---- editing a drawing's row ----

void TLodraVersions::TekBeforeEdit(Dataset& ds)
{
    // The key is taken before the user can type over it. DoChangeTekWijz compares the posted key
    // with this copy and puts it back when it differs.
    m_snapshot.prnr = textOf(ds, "prnr");
    m_snapshot.aut = textOf(ds, "aut");
    m_snapshot.tnr = textOf(ds, "tnr");
    m_snapshot.row = DatasetRecordToTabText(ds);
    // Counted on the server rather than in the open change list. Without a connection the count is
    // 0, and DoChangeTekWijz then treats the drawing as one without changes.
    m_snapshot.changes =
        m_dm.MyConnection1.Connected()
            ? m_dm.MyConnection1
                  .ExecSQLScalar(
                      QStringLiteral("SELECT COUNT(*) FROM tekwijz WHERE prnr=? AND aut=? AND tnr=?"),
                      {m_snapshot.prnr, m_snapshot.aut, m_snapshot.tnr})
                  .toInt()
            : 0;
    const QString key =
        m_snapshot.prnr + QLatin1Char(',') + m_snapshot.aut + QLatin1Char(',') + m_snapshot.tnr;
    status(QStringLiteral("Actuele bladnr (beforeEdit):") + key + QStringLiteral("..."));
    log(QStringLiteral("BeforeEdit Actuele bladnr:") + key + QLatin1Char(':') +
        QString::number(m_snapshot.changes) + QStringLiteral(" wijz"));
}

void TLodraVersions::RefuseTakenNumber(Dataset& ds)
{
    const QString prnr = textOf(ds, "prnr"), aut = textOf(ds, "aut").trimmed(),
                  tnr = textOf(ds, "tnr").trimmed();
    // An edit that leaves the key alone, or alters only the case of author or number, must pass,
    // because the count could find the drawing's own row. So "a12" to "A12" is not treated as a
    // taken number.
    if (ds.State() == DatasetState::Edit) {
        const auto old = [&ds](const char* field) {
            return ds.FieldByName(QString::fromLatin1(field))->OldValue().toString().trimmed();
        };
        if (prnr == old("prnr") && aut.compare(old("aut"), Qt::CaseInsensitive) == 0 &&
            tnr.compare(old("tnr"), Qt::CaseInsensitive) == 0)
            return;
    } else if (ds.State() != DatasetState::Insert) {
        return;
    }
    // Without a connection the number cannot be looked up and is not refused here.
    if (!m_dm.MyConnection1.Connected() ||
        m_dm.MyConnection1
                .ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM teknrs WHERE prnr=? AND aut=? AND tnr=?"),
                               {prnr, aut, tnr})
                .toInt() == 0)
        return;
    // Said in the user's terms before the server refuses the key; the row
    // stays in edit for another number.
    Dataset::Abort(
        QStringLiteral("Tekeningnummer %1 bestaat al bij project %2, auteur %3: kies een ander nummer")
            .arg(tnr, prnr, aut));
}

void TLodraVersions::TekBeforePost(Dataset& ds)
{
    // Must come before DoChangeTekWijz, which puts the old key back into the row; after that the
    // typed number could no longer be checked.
    RefuseTakenNumber(ds);
    DoChangeTekWijz(ds);
    // the phase is kept as its code: "03 Structuurontwerp (SO) " -> "03"
    if (Field* fase = ds.FindField(QStringLiteral("fase")); fase && !fase->IsNull())
        fase->SetValue(FirstWord(fase->AsString().trimmed()));
    const QVariant n =
        m_dm.MyConnection1.Connected()
            ? m_dm.MyConnection1.ExecSQLScalar(
                  QStringLiteral("SELECT COUNT(*) FROM tekwijz WHERE prnr=? AND aut=? AND tnr=?"),
                  {textOf(ds, "prnr"), textOf(ds, "aut"), textOf(ds, "tnr")})
            : QVariant();
    // Without a connection or a result the count shows as 999. It is used only for the status and
    // log texts, not to refuse the post.
    const int changes = n.isValid() ? n.toInt() : 999;
    status(QStringLiteral("wijzigingen:") + QString::number(changes));
    log(QStringLiteral("ER zouden wijziging zijn:") + QString::number(changes));
}

// Holds back a typed key change on a drawing that has changes, because posting it directly would
// separate the drawing from them. From author X, number 100 to author Y, number 200, the row is
// posted as X 100, then WijzigTnr makes it X 200 and ChangeAuthor makes it Y 200.
void TLodraVersions::DoChangeTekWijz(Dataset& ds)
{
    if (ds.State() != DatasetState::Edit || m_snapshot.changes == 0)
        return;
    const QString prnr = textOf(ds, "prnr"), aut = textOf(ds, "aut").trimmed(),
                  tnr = textOf(ds, "tnr").trimmed();
    // Compared with case, unlike RefuseTakenNumber, so a change from "a12" to "A12" does go
    // through the renumbering.
    if (prnr == m_snapshot.prnr && aut == m_snapshot.aut && tnr == m_snapshot.tnr)
        return;
    // Author and number end up in folder and file names, so they are checked before the typed key
    // is replaced by the old one.
    if (!IsCleanName(aut) || !IsCleanName(tnr)) {
        ShowMessage(
            QStringLiteral("Ongeldig tekeningnummer of auteurscode (wordt een bestands- of mapnaam): ") +
            aut + QLatin1Char(' ') + tnr);
        Dataset::Abort();
    }
    log(QStringLiteral("DoChangeTekwijz:") + m_snapshot.prnr + QLatin1Char('|') + m_snapshot.aut +
        QLatin1Char('|') + m_snapshot.tnr + QStringLiteral("To:") + prnr + QLatin1Char('|') + aut +
        QLatin1Char('|') + tnr);
    // The row is posted under its old key; its changes keep pointing at it.
    ds.FieldByName(QStringLiteral("prnr"))->SetValue(m_snapshot.prnr);
    ds.FieldByName(QStringLiteral("aut"))->SetValue(m_snapshot.aut);
    ds.FieldByName(QStringLiteral("tnr"))->SetValue(m_snapshot.tnr);
    // A typed project change is dropped, together with any author or number typed along with it.
    // The other edited fields are still posted.
    if (prnr != m_snapshot.prnr) {
        timed(QStringLiteral("Het project van een tekening met wijzigingen blijft ") + m_snapshot.prnr);
        return;
    }
    // After the post has ended: the drawing is reopened by the key change
    // (not when this object has gone meanwhile).
    const QString oldAut = m_snapshot.aut, oldTnr = m_snapshot.tnr;
    // The old and new keys are captured by value, since a following edit could overwrite
    // m_snapshot before the queued call runs.
    QMetaObject::invokeMethod(
        this,
        [this, oldAut, oldTnr, aut, tnr] {
            // When the user has moved to another drawing in the meantime, the change is dropped
            // rather than applied to the wrong row.
            if (tek("aut") != oldAut || tek("tnr") != oldTnr)
                return;
            // The number goes first, because WijzigTnr reopens the drawing under it and
            // ChangeAuthor then works on that row. If renumbering fails or is refused, the author
            // stays as it was too.
            if (tnr != oldTnr && !WijzigTnr(tnr))
                return;
            if (aut != oldAut)
                ChangeAuthor(aut, true);
        },
        Qt::QueuedConnection);
}

// Works in a fixed order: name checks, then file name clashes, then the database, then the files.
// Everything that can refuse the change comes before the transaction, so a refusal leaves rows and
// files untouched.
bool TLodraVersions::WijzigTnr(QString ANewTnr)
{
    Dataset& t = m_dm.TableTek;
    if (!t.Active() || t.IsEmpty())
        return false;
    const QString prnr = tek("prnr"), aut = tek("aut"), old = tek("tnr");
    // An empty argument means the user is asked, starting from the present number. Accepting it
    // unchanged ends in false without a message.
    if (ANewTnr.isEmpty()) {
        ANewTnr = old;
        if (!InputQuery(QStringLiteral("Bladnummer wijzigen"), QStringLiteral("tnr"), ANewTnr))
            return false;
    }
    ANewTnr = ANewTnr.trimmed();
    if (ANewTnr.isEmpty() || ANewTnr == old)
        return false;
    if (!IsCleanName(ANewTnr)) {
        ShowMessage(QStringLiteral("Ongeldig tekeningnummer (wordt een bestandsnaam): ") + ANewTnr);
        return false;
    }
    // The rows are about to change by SQL behind the datasets, so neither table may keep an open
    // edit on the old key.
    if (!t.CheckBrowseMode() || !m_dm.TableWijz.CheckBrowseMode())
        return false;
    const QStringList files = searchTekInPubl();
    QStringList clashes;
    const auto moves = m_files.RenameTargets(files, ANewTnr, &clashes);
    if (!clashes.isEmpty()) {
        ShowMessage(
            QStringLiteral("bestand kan niet hernoemt worden omdat %1 al bestaat").arg(clashes.first()));
        return false;
    }
    // The drawing under its new number, its changes with it and the old row
    // gone: all or nothing.
    SqlConnection& c = m_dm.MyConnection1;
    const QString columns = QString::fromLatin1(kDrawingColumns);
    // Turns "fase, tnr, p" into "fase, ?, p", so the new number is bound in place of the old one
    // while the other columns are copied. That placeholder comes first in the statement, hence the
    // new number stands before the key values.
    const QString selected = QString(columns).replace(QStringLiteral(" tnr,"), QStringLiteral(" ?,"));
    const QVariantList key{prnr, aut, old};
    // The chain stops at the first failing step. The new drawing row is made before the changes
    // are moved to it, and the old row goes last, so at each step the changes have a drawing to
    // belong to.
    const bool ok =
        c.StartTransaction() &&
        c.ExecSQL(
            QStringLiteral("INSERT INTO teknrs (%1) SELECT %2 FROM teknrs WHERE prnr=? AND aut=? AND tnr=?")
                .arg(columns, selected),
            QVariantList{ANewTnr} + key) &&
        c.ExecSQL(QStringLiteral("UPDATE tekwijz SET tnr=? WHERE prnr=? AND aut=? AND tnr=?"),
                  QVariantList{ANewTnr} + key) &&
        c.ExecSQL(QStringLiteral("DELETE FROM teknrs WHERE prnr=? AND aut=? AND tnr=?"), key) && c.Commit();
    if (!ok) {
        // The message is read before the rollback, which is itself a call on the same connection
        // and could replace it.
        const QString error = c.LastError();
        c.Rollback();
        MessageDlg(QStringLiteral("Bladnummer niet gewijzigd:\r\n") + error, MsgDlgType::mtError, mbOK);
        return false;
    }
    QStringList failed;
    // Files are renamed only after the commit. A file that cannot be renamed is reported by its
    // old path, and the new number stands.
    for (const auto& move : moves)
        if (!QFile::rename(LocalPath(move.first), LocalPath(move.second)))
            failed << move.first;
    if (!failed.isEmpty())
        MessageDlg(QStringLiteral("Niet hernoemd (in gebruik?):\r\n") + failed.join(QStringLiteral("\r\n")),
                   MsgDlgType::mtWarning, mbOK);
    emit keyChanged(aut, ANewTnr);
    reopenOn(prnr, aut, ANewTnr);
    status(QStringLiteral("Bladnummer %1 is nu %2").arg(old, ANewTnr));
    return true;
}

// Gives the selected drawings, or only the current one, to another author. Each drawing has its
// own transaction, so a failure stops the run but leaves earlier drawings with the new author;
// their files are dealt with afterwards.
bool TLodraVersions::ChangeAuthor(QString ANewAut, bool AOnlyCurrent)
{
    Dataset& t = m_dm.TableTek;
    if (!t.Active() || t.IsEmpty())
        return false;
    const QString oldAut = tek("aut");
    if (ANewAut.isEmpty()) {
        ANewAut = oldAut;
        if (!InputQuery(QStringLiteral("Auteur wijzigen"), QStringLiteral("Auteur"), ANewAut))
            return false;
    }
    ANewAut = ANewAut.trimmed();
    if (ANewAut.isEmpty() || ANewAut == oldAut)
        return false;
    if (!IsCleanName(ANewAut)) {
        ShowMessage(QStringLiteral("Ongeldige auteurscode (wordt een mapnaam): ") + ANewAut);
        return false;
    }
    if (!t.CheckBrowseMode() || !m_dm.TableWijz.CheckBrowseMode())
        return false;
    status(QString::number(m_dm.TableWijz.RecordCount()) + QStringLiteral(" wijzigingen"));
    // The queued call from DoChangeTekWijz passes AOnlyCurrent, so a key typed into one row does
    // not spread to the other selected rows.
    QList<QByteArray> drawings =
        m_dialogs && !AOnlyCurrent ? m_dialogs->SelectedDrawings() : QList<QByteArray>{};
    if (drawings.isEmpty())
        drawings << t.GetBookmark();
    // Holds the old key and document ids of a drawing whose rows have changed. They are noted
    // before the update, because the files are still found by the old author.
    struct Moved
    {
        QString prnr, aut, tnr;
        QStringList docids;
    };
    QList<Moved> moved;
    SqlConnection& c = m_dm.MyConnection1;
    for (const QByteArray& b : drawings) {
        if (!t.BookmarkValid(b) || !t.GotoBookmark(b))
            continue;
        // The list starts with the drawing's own id and is followed by those of its changes. The
        // same id may occur twice; duplicate file paths are removed later.
        Moved m{tek("prnr"), tek("aut"), tek("tnr"), {tek("docid")}};
        if (m.aut == ANewAut)
            continue;
        // Relies on TableWijz showing the changes of the drawing the bookmark has just selected.
        for (m_dm.TableWijz.First(); !m_dm.TableWijz.Eof(); m_dm.TableWijz.Next())
            m.docids << wijz("docid");
        const QVariantList key{m.prnr, m.aut, m.tnr};
        const bool ok = c.StartTransaction() &&
                        c.ExecSQL(QStringLiteral("UPDATE tekwijz SET aut=? WHERE prnr=? AND aut=? AND tnr=?"),
                                  QVariantList{ANewAut} + key) &&
                        c.ExecSQL(QStringLiteral("UPDATE teknrs SET aut=? WHERE prnr=? AND aut=? AND tnr=?"),
                                  QVariantList{ANewAut} + key) &&
                        c.Commit();
        if (!ok) {
            const QString error = c.LastError();
            c.Rollback();
            MessageDlg(QStringLiteral("Auteur van %1 niet gewijzigd:\r\n").arg(m.tnr) + error,
                       MsgDlgType::mtError, mbOK);
            break;
        }
        moved << m;
    }
    if (moved.isEmpty())
        return false;

    // The files stay under the old author's folders unless the user moves
    // them: say which they are.
    QList<QPair<QString, QString>> moves;
    QStringList staying;
    for (const Moved& m : moved) {
        const QString oldPubl = m_files.PublicationFolder(m.prnr, m.aut);
        const QString oldHist = m_files.HistoryFolder(m.prnr, m.aut);
        const QString newPubl = m_files.PublicationFolder(m.prnr, ANewAut);
        const QString newHist = m_files.HistoryFolder(m.prnr, ANewAut);
        // Notes each file as staying and plans a move only when the new author has a folder. The
        // part of the path behind the old folder is kept: with folders P\old and P\new,
        // P\old\03\12.pdf becomes P\new\03\12.pdf.
        const auto plan = [&](const QStringList& files, const QString& from, const QString& to) {
            for (const QString& f : files) {
                staying << f;
                if (!to.isEmpty())
                    moves.append({f, to + f.mid(from.size())});
            }
        };
        QStringList publ;
        // The number becomes part of a search pattern, so it must be a plain name; otherwise other
        // drawings' files could match. The document ids below are checked for the same reason.
        if (!oldPubl.isEmpty() && IsCleanName(m.tnr))
            ListFilesRecursive(oldPubl, m.tnr + QStringLiteral(".*"), publ, true);
        plan(publ, oldPubl, newPubl);
        QStringList hist;
        for (const QString& id : m.docids) {
            const QString bare = GuidStrBare(id);
            if (!oldHist.isEmpty() && IsCleanName(bare))
                ListFilesRecursive(oldHist, bare + QStringLiteral(".*"), hist, true);
        }
        hist.removeDuplicates();
        plan(hist, oldHist, newHist);
    }
    const QString last = moved.last().tnr;
    const QString prnr = moved.last().prnr;
    if (!staying.isEmpty()) {
        const QString list = staying.join(QStringLiteral("\r\n"));
        // Moving is offered only when there is a target for all files. Otherwise, or when the user
        // declines, the message just tells where they remain.
        if (moves.size() == staying.size() &&
            MessageDlg(
                QStringLiteral(
                    "Deze bestanden staan in de map van auteur %1:\r\n%2\r\n\r\nVerplaatsen naar de map "
                    "van auteur %3?")
                    .arg(oldAut, list, ANewAut),
                MsgDlgType::mtConfirmation, mbYesNo) == mrYes) {
            QStringList failed;
            for (const auto& move : moves) {
                // The subfolder kept from the old path may not exist yet under the new author.
                QDir().mkpath(QFileInfo(LocalPath(move.second)).absolutePath());
                QString why;
                if (!MoveFileVerified(move.first, move.second, &why))
                    failed << why;
            }
            if (!failed.isEmpty())
                MessageDlg(QStringLiteral("Niet verplaatst:\r\n") + failed.join(QStringLiteral("\r\n")),
                           MsgDlgType::mtWarning, mbOK);
        } else {
            MessageDlg(
                QStringLiteral("De bestanden blijven in de map van auteur %1:\r\n%2").arg(oldAut, list),
                MsgDlgType::mtInformation, mbOK);
        }
    }
    emit keyChanged(ANewAut, last);
    reopenOn(prnr, ANewAut, last);
    return true;
}

// Writes the document id of each listed drawing that has one into the change with the drawing's
// current letter. The first failing statement ends the run; drawings already handled keep their
// result.
void TLodraVersions::CopyIDtoLast()
{
    Dataset& t = m_dm.TableTek;
    if (!t.Active() || !t.CheckBrowseMode())
        return;
    SqlConnection& c = m_dm.MyConnection1;
    const QByteArray here = t.GetBookmark();
    QString text;
    for (t.First(); !t.Eof(); t.Next()) {
        if (tek("docid").isEmpty())
            continue;
        // The order serves three statements: all four values as the condition of the update, the
        // same four as the first columns of the insert, and the first three for the count.
        const QVariantList key{tek("prnr"), tek("aut"), tek("tnr"), tek("tekwak")};
        int rows = 0;
        bool ok = c.ExecSQL(
            QStringLiteral("UPDATE tekwijz SET docid=? WHERE prnr=? AND aut=? AND tnr=? AND wijz=?"),
            QVariantList{tek("docid")} + key, &rows);
        // No change row was touched, so one is made. A drawing at letter "C" without a change "C"
        // gets that row, with the drawing's change date and id.
        if (ok && rows == 0)
            ok = c.ExecSQL(
                QStringLiteral(
                    "INSERT INTO tekwijz (prnr, aut, tnr, wijz, wijzdat, docid) VALUES (?, ?, ?, ?, ?, ?)"),
                key + QVariantList{t.FieldByName(QStringLiteral("tekakt"))->Value(), tek("docid")});
        if (!ok) {
            MessageDlg(c.LastError(), MsgDlgType::mtError, mbOK);
            break;
        }
        text += QLatin1Char(',') +
                QString::number(
                    c.ExecSQLScalar(
                         QStringLiteral("SELECT COUNT(*) FROM tekwijz WHERE prnr=? AND aut=? AND tnr=?"),
                         key.mid(0, 3))
                        .toInt());
        status(text);
    }
    if (t.BookmarkValid(here))
        t.GotoBookmark(here);
    // The changes were written by SQL, so the open change list has to be read again for the
    // drawing returned to.
    m_dm.RefreshTekDetail(true);
}

// Leaves TableWijz on the row it found, and callers go on to read and edit that row. When nothing
// matches, the list has been run through to its end.
bool TLodraVersions::Versionfind(const QString& Aprnr, const QString& Aaut, const QString& ATnr,
                                 const QString& Awijz)
{
    const QString what = Aprnr + QLatin1Char(',') + Aaut + QLatin1Char(',') + ATnr + QLatin1Char(',') + Awijz;
    Dataset& w = m_dm.TableWijz;
    bool found = false;
    if (w.Active()) {
        // Exact and case-sensitive: "c" is not change "C".
        for (w.First(); !w.Eof(); w.Next()) {
            if (wijz("prnr") == Aprnr && wijz("aut") == Aaut && wijz("tnr") == ATnr &&
                wijz("wijz") == Awijz) {
                found = true;
                break;
            }
        }
    }
    status(what + (found ? QStringLiteral(" gevonden") : QStringLiteral(" NIET gevonden")));
    return found;
}

bool TLodraVersions::VersionFindArchive()
{
    if (!Versionfind(tek("prnr"), tek("aut"), tek("tnr"), tek("tekwak")))
        return false;
    Dataset& w = m_dm.TableWijz;
    // Read from the change on which Versionfind stopped, which is the one with the drawing's
    // current letter.
    QString docid = wijz("docid");
    if (docid.isEmpty()) {
        // A change without an id gets a new one, posted before the files are copied, so that files
        // in the archive have a row that names them.
        docid = GuidStrBraced(CreateGuidStrBare());
        if (!w.Edit())
            return false;
        w.FieldByName(QStringLiteral("docid"))->SetAsString(docid);
        if (!w.Post()) {
            MessageDlg(w.LastError(), MsgDlgType::mtError, mbOK);
            w.Cancel();
            return false;
        }
    }
    QString error;
    const bool ok = m_files.CopyCurrentTekToArch(
        tek("prnr"), tek("aut"), tek("tnr"), tek("fase"), docid, &error, [](const QString& target) {
            return MessageDlg(QStringLiteral("Historie bestaat ") + target +
                                  QStringLiteral(" overschrijven ?"),
                              MsgDlgType::mtConfirmation, mbYesNo) == mrYes;
        });
    if (!ok)
        MessageDlg(error, MsgDlgType::mtError, mbOK);
    searchWijzInArch();
    return ok;
}

// Walks from the current drawing, not from the first, and stops at the first one whose changes do
// not fit. The cursor stays there and its published files are returned; an empty list can mean
// that the end was reached.
QStringList TLodraVersions::Check()
{
    Dataset& t = m_dm.TableTek;
    Dataset& w = m_dm.TableWijz;
    if (!t.Active() || t.IsEmpty())
        return {};
    bool stopped = false;
    while (!t.Eof() && !stopped) {
        const QString what = tek("prnr") + QLatin1Char(',') + tek("aut") + QLatin1Char(',') + tek("tnr") +
                             QLatin1Char(',') + tek("tekwak");
        if (Versionfind(tek("prnr"), tek("aut"), tek("tnr"), tek("tekwak"))) {
            if (wijz("docid").isEmpty()) {
                // The missing id is filled from the drawing, yet the walk still stops so the user
                // can look at this version.
                if (w.Edit()) {
                    w.FieldByName(QStringLiteral("docid"))
                        ->SetValue(t.FieldByName(QStringLiteral("docid"))->Value());
                    if (!w.Post())
                        w.Cancel();
                }
                MessageDlg(QStringLiteral("Versie niet in historie:") + what, MsgDlgType::mtConfirmation,
                           mbOKCancel);
                stopped = true;
            } else {
                // The newest change should carry the drawing's id. If the drawing has id X and the
                // last change has Y, that change was not carried into the drawing, and the walk
                // stops.
                w.Last();
                if (tek("docid") != wijz("docid")) {
                    MessageDlg(QStringLiteral("Wijziging niet verwerkt:") + what, MsgDlgType::mtWarning,
                               mbOKCancel);
                    stopped = true;
                }
            }
        } else if (m_files.PublicationFiles(tek("prnr"), tek("aut"), tek("tnr")).isEmpty()) {
            // With neither a matching change nor published files there is no version that could be
            // missing, so the walk goes on.
            status(QStringLiteral("Niet gevonden maar doorgaan"));
        } else {
            MessageDlg(QStringLiteral("Passende wijziging niet gevonden:") + what, MsgDlgType::mtConfirmation,
                       mbOKCancel);
            stopped = true;
        }
        // Not moving on after a stop is what makes the file search below apply to the drawing in
        // question.
        if (!stopped)
            t.Next();
    }
    return stopped ? searchTekInPubl() : QStringList{};
}

// Puts the archived files of the current change back as the drawing's published files and then
// makes that change the drawing's current version. The drawing row is touched only after the
// copies have succeeded.
bool TLodraVersions::RestoreVersion()
{
    Dataset& w = m_dm.TableWijz;
    if (!w.Active() || w.IsEmpty())
        return false;
    const QString publ = m_files.PublicationFolder(tek("prnr"), tek("aut"));
    QStringList current = searchTekInPubl();
    const QStringList archived = searchWijzInArch();
    if (publ.isEmpty() || archived.isEmpty()) {
        status(QStringLiteral("Geen historiebestanden van wijziging ") + wijz("wijz"));
        return false;
    }
    // One question for replacing the current files; they are replaced or
    // removed only after every archived file is in place.
    if (!current.isEmpty() &&
        MessageDlg(ReplaceQuestionText(current), MsgDlgType::mtCustom, mbOKCancel) != mrOk)
        return false;
    QStringList failed, targets;
    for (const QString& file : archived) {
        // An archived file is named by its document id, so only its extension is kept: for drawing
        // 100, a file ending in ".pdf" becomes 100.pdf.
        const QString ext = file.mid(file.lastIndexOf(QLatin1Char('.')));
        const QString target =
            publ + (publ.endsWith(QLatin1Char('\\')) ? QString() : QStringLiteral("\\")) + tek("tnr") + ext;
        log(QStringLiteral("Copy:") + file + QStringLiteral("->") + target);
        if (CopyFileVerified(file, target, true))
            targets << target;
        else
            failed << file;
    }
    // Leaves before any current file is removed and before the drawing row changes. Files copied
    // up to then stay in the publication folder.
    if (!failed.isEmpty()) {
        MessageDlg(failed.join(QStringLiteral("\r\n")) + QStringLiteral(" kon niet gekopieerd worden"),
                   MsgDlgType::mtWarning, mbOK);
        return false;
    }
    // Removes what the restored version does not have: if only a pdf was archived, 100.pdf has
    // been replaced and stays, while 100.dwg goes. Case is ignored because Windows file names
    // ignore it.
    for (const QString& file : current)
        if (!targets.contains(file, Qt::CaseInsensitive))
            DeleteFileWarn(file);
    QString error;
    if (!CurrentWijzToTek(w, m_dm.TableTek, &error))
        MessageDlg(error, MsgDlgType::mtError, mbOK);
    status(QString::number(targets.size()) + QStringLiteral(" Files copied to:") +
           targets.value(targets.size() - 1));
    return true;
}

// Moves to the next drawing after saving, so repeated calls work down the list. The returned count
// belongs to the drawing just left.
int TLodraVersions::SaveHistory()
{
    Dataset& t = m_dm.TableTek;
    if (!t.Active() || t.IsEmpty())
        return 0;
    const int count = m_files.SaveHistory(tek("prnr"), tek("aut"), tek("tnr"), tek("docid"));
    t.Next();
    status(QString::number(count) + QStringLiteral(" files added to history"));
    return count;
}

} // namespace tavo
