/*
 * Locates, copies, moves and deletes the files of drawings in two folder trees: publication files
 * are named by drawing number, history files by document id. The TDrawingFiles methods first
 * resolve project and author to a folder, where an empty string means it was not found and no
 * files are searched or copied. Names pass IsCleanName before they become part of a path or mask.
 * Copies go through CopyFileVerified, which reads the result back before it reports success.
 */
#include "drawingregister/drawingfiles.h"

#include "foundation/files.h"
#include "foundation/strings.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"
#include "settings/documentfiles.h"
#include "settings/projectfolders.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace tavo {

namespace {

// Both kinds of separator count, and -1 means there is none. nameOf relies on that: -1 + 1 starts
// at 0 and returns the whole text.
qsizetype lastSeparator(const QString& path)
{
    return std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
}

// The folder part without its closing separator ("" for a bare name).
QString folderOf(const QString& path)
{
    const qsizetype at = lastSeparator(path);
    return at < 0 ? QString() : path.left(at);
}

QString nameOf(const QString& path)
{
    return path.mid(lastSeparator(path) + 1);
}

// ".pdf" of "x\12.pdf"; "" when the name has no dot.
QString extensionOf(const QString& path)
{
    // The dot is looked for in the name alone, so a folder such as "k:\12.3\plan" does not yield
    // ".3\plan" as an extension.
    const QString name = nameOf(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

QString join(const QString& folder, const QString& name)
{
    if (folder.endsWith(QLatin1Char('\\')) || folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('\\') + name;
}

// Failure gives an empty array. A SHA-256 digest has 32 bytes, so an unreadable file can never
// compare equal to a real one.
QByteArray fileHash(const QString& localFile)
{
    QFile f(localFile);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&f))
        return {};
    return hash.result();
}

// Searches depth first, the files of a folder before its sub-folders, both by name without regard
// to case. `stop` is one flag shared by every level, so a hit or a cancel deep down also ends the
// loops of the callers above.
void findInTree(const QString& folder, const QString& name, QStringList& found,
                const std::function<void(const QString&)>& status, const std::function<bool()>& cancel,
                bool& stop, bool firstOnly)
{
    // Paths keep the form they were given in ("k:\\publ" or a local "/...").
    const QChar separator = folder.contains(QLatin1Char('\\')) ? QLatin1Char('\\') : QLatin1Char('/');
    const QString head =
        folder.endsWith(QLatin1Char('\\')) || folder.endsWith(QLatin1Char('/')) ? folder : folder + separator;
    const QDir dir(LocalPath(head));
    // The name acts as a wildcard filter, so "45.*" collects every extension of drawing 45 while a
    // plain name matches just that file.
    for (const QString& file :
         dir.entryList({name}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase)) {
        if (stop)
            return;
        found << head + file;
        // With firstOnly the flag ends the search at the next test, either for the following file
        // or before the first sub-folder.
        stop = firstOnly;
    }
    for (const QString& sub :
         dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        // Cancelling is asked once per sub-folder, not per file. What was found up to then stays
        // in the list.
        if (cancel && cancel())
            stop = true;
        if (stop)
            return;
        if (status)
            status(head + sub + separator + name);
        findInTree(head + sub, name, found, status, cancel, stop, firstOnly);
    }
}

} // namespace

bool IsCleanName(const QString& AName)
{
    // A name is accepted only if cleaning would leave it unchanged; nothing is repaired, so "12 "
    // is refused and not shortened to "12". The tab has a test of its own because trimmed() does
    // not remove one in the middle.
    return !AName.isEmpty() && AName.trimmed() == AName && CleanFileName(AName) == AName &&
           !AName.contains(QLatin1Char('\t'));
}

// Builds a full target path in one of two ways. An existing folder as ATarget gets a new id as
// file name with the source's extension. Any other ATarget is taken as a path whose absent parts
// are filled in: with source "c:\in\plan.dwg", target "k:\hist\ab12" becomes "k:\hist\ab12.dwg"
// and AName receives "ab12".
QString MakeGuidTargetName(const QString& ASource, const QString& ATarget, QString* AName)
{
    QString folder, name, ext;
    if (!ATarget.isEmpty() && LocalDirectoryExists(ATarget)) {
        folder = ATarget;
        name = CreateGuidStrBare();
        ext = extensionOf(ASource);
    } else {
        folder = folderOf(ATarget);
        if (folder.isEmpty())
            folder = folderOf(ASource);
        name = nameOf(ATarget);
        ext = extensionOf(ATarget);
        if (!ext.isEmpty())
            name.chop(ext.size());
        // The name is also empty when the target had nothing before its dot, as in "k:\hist\.pdf";
        // it then gets a new id and keeps ".pdf".
        if (name.isEmpty())
            name = CreateGuidStrBare();
        if (ext.isEmpty())
            ext = extensionOf(ASource);
    }
    if (AName)
        *AName = name;
    return join(folder, name + ext);
}

// Copies in blocks into a QSaveFile, which replaces the target only at commit. Until then every
// failure leaves an existing target as it was.
bool CopyFileVerified(const QString& ASource, const QString& ATarget, bool AOverwrite, QString* AError)
{
    const auto fail = [AError](const QString& why) {
        if (AError)
            *AError = why;
        return false;
    };
    const QString source = LocalPath(ASource);
    const QString target = LocalPath(ATarget);
    if (!QFileInfo(source).isFile())
        return fail(QStringLiteral("Bestand bestaat niet: ") + ASource);
    if (!AOverwrite && QFileInfo::exists(target))
        return fail(QStringLiteral("Bestand bestaat al: ") + ATarget);
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return fail(in.errorString() + QStringLiteral(": ") + ASource);
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return fail(out.errorString() + QStringLiteral(": ") + ATarget);
    QCryptographicHash written(QCryptographicHash::Sha256);
    // Blocks of 1 << 20 bytes keep large drawings out of memory: a file of 2.5 MiB takes three
    // reads. The digest is built from the same blocks that are written, so the source is read only
    // once.
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            break;
        written.addData(chunk);
        if (out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            return fail(out.errorString() + QStringLiteral(": ") + ATarget);
        }
    }
    // Catches a read error as well as a source whose size no longer agrees with the number of
    // bytes written.
    if (in.error() != QFileDevice::NoError || in.size() != out.size()) {
        out.cancelWriting();
        return fail(QStringLiteral("Kopie onvolledig: ") + ATarget);
    }
    if (!out.commit())
        return fail(out.errorString() + QStringLiteral(": ") + ATarget);
    // Read back what is now on disk: only a copy equal to the source counts.
    if (fileHash(target) != written.result())
        return fail(QStringLiteral("Kopie wijkt af van het origineel: ") + ATarget);
    return true;
}

// An existing target is never overwritten. False can mean that no verified copy was made, or that
// the copy succeeded and the original could not be removed; in the second case both files exist
// and AError says so.
bool MoveFileVerified(const QString& ASource, const QString& ATarget, QString* AError)
{
    if (!CopyFileVerified(ASource, ATarget, false, AError))
        return false;
    if (QFile::remove(LocalPath(ASource)))
        return true;
    if (AError)
        *AError = QStringLiteral("Gekopieerd, maar het origineel kon niet verwijderd worden: ") + ASource;
    return false;
}

// Goes down in two steps, from the root to the project and from there to Roots.PublPost. An empty
// result in the first step ends the lookup, so no path is built on a folder that was not found.
QString TDrawingFiles::ProjectDrawingFolder(const QString& ARoot, const QString& Aprnr) const
{
    if (ARoot.isEmpty() || !IsCleanName(Aprnr))
        return {};
    const QString project = SubdirUnlessContained(ARoot, Aprnr);
    if (project.isEmpty())
        return {};
    return SubdirUnlessContained(project, Roots.PublPost);
}

QString TDrawingFiles::DrawingFolder(const QString& ARoot, const QString& Aprnr, const QString& Aaut) const
{
    const QString drawings = ProjectDrawingFolder(ARoot, Aprnr);
    // Without an author code the project's own drawing folder is the answer; an author code that
    // is not a clean name gives "" instead.
    if (drawings.isEmpty() || Aaut.isEmpty())
        return drawings;
    // Always one level down: an author code that happens to occur in the
    // path above ("EN" in "tekeningen") must not stop the search there.
    if (!IsCleanName(Aaut))
        return {};
    return FindSubdirByPrefix(drawings, Aaut);
}

QStringList TDrawingFiles::PublicationFiles(const QString& Aprnr, const QString& Aaut,
                                            const QString& Atnr) const
{
    QStringList files;
    const QString folder = PublicationFolder(Aprnr, Aaut);
    // The dot is part of the mask, so number 45 finds "45.pdf" and "45.dwg" but not "456.pdf".
    const QString mask = Atnr + QStringLiteral(".*");
    if (!folder.isEmpty() && IsCleanName(Atnr))
        ListFilesRecursive(folder, mask, files, true);
    // Reported also when the folder was empty or the number refused and no search took place; the
    // log then says that no items were found.
    emit logLine(files.isEmpty() ? QStringLiteral("No items found:") + mask + QStringLiteral(" in:") + folder
                                 : QString::number(files.size()) + QStringLiteral(" items found:") + mask +
                                       QStringLiteral(" in:") + folder);
    files.sort(Qt::CaseInsensitive);
    return files;
}

// The counterpart of PublicationFiles for the history tree. It searches by the bare document id
// and reports through statusText instead of logLine.
QStringList TDrawingFiles::ArchivedFiles(const QString& Aprnr, const QString& Aaut,
                                         const QString& Adocid) const
{
    QStringList files;
    const QString bare = GuidStrBare(Adocid);
    const QString folder = HistoryFolder(Aprnr, Aaut);
    const QString mask = bare + QStringLiteral(".*");
    if (!folder.isEmpty() && IsCleanName(bare))
        ListFilesRecursive(folder, mask, files, true);
    emit statusText(files.isEmpty()
                        ? QStringLiteral("No items found:") + mask + QStringLiteral(" in:") + folder
                        : QString::number(files.size()) + QStringLiteral(" items found:") + mask +
                              QStringLiteral(" in:") + folder);
    files.sort(Qt::CaseInsensitive);
    return files;
}

// Copies every publication file of the drawing into the history folder under the document id,
// keeping the extension: "45.pdf" with id "ab12" becomes "ab12.pdf". Both folders must exist
// beforehand. A drawing without files returns true, since there was nothing that could fail.
bool TDrawingFiles::CopyCurrentTekToArch(const QString& Aprnr, const QString& Aaut, const QString& Atnr,
                                         const QString& Afase, const QString& Adocid, QString* AError,
                                         const std::function<bool(const QString&)>& AskReplace)
{
    const QString publ = PublicationFolder(Aprnr, Aaut);
    if (publ.isEmpty()) {
        if (AError)
            *AError = QStringLiteral("CopyCurrentTekToArch Directory niet gevonden\r\n") + Roots.PublPre +
                      QLatin1Char('|') + Aprnr;
        return false;
    }
    QStringList files;
    if (IsCleanName(Atnr))
        ListFilesRecursive(publ, Atnr + QStringLiteral(".*"), files, true);
    const QString history = HistoryFolder(Aprnr, Aaut);
    if (history.isEmpty()) {
        if (AError)
            *AError =
                QStringLiteral(
                    "Doeldirectory van Historie Prnr-Fase-Auteur\r\n(%1-%2-%3)\r\nniet gevonden onder [%4]")
                    .arg(Aprnr, Afase, Aaut, Roots.HistoryRoot);
        return false;
    }
    const QString bare = GuidStrBare(Adocid);
    bool ok = true;
    for (const QString& file : files) {
        const QString target = join(history, bare + extensionOf(file));
        emit statusText(QStringLiteral("copying:") + file + QStringLiteral("=>") + target);
        const bool exists = LocalFileExists(target);
        // Without an AskReplace function existing files are overwritten unasked. A refusal skips
        // that file and does not count as a failure.
        if (exists && AskReplace && !AskReplace(target))
            continue;
        QString why;
        // One failed copy does not hold up the others. AError ends up with the reason of the last
        // failure.
        if (!CopyFileVerified(file, target, true, &why)) {
            ok = false;
            if (AError)
                *AError = why;
        }
    }
    return ok;
}

// Brings one file in twice, into history under its document id and into the publication folder
// under the drawing number. False means that a check failed before anything was copied. True means
// that both steps were gone through, not that both copies were made; trouble with a copy is shown
// to the user.
bool TDrawingFiles::ImportToHistoryAndPubl(const QString& AFile, const QString& Aprnr, const QString& Aaut,
                                           const QString& Atnr, const QString& ADocid, QString* ANewDocid)
{
    if (!LocalFileExists(AFile)) {
        ShowMessage(QStringLiteral("Bestand bestaat niet:\r") + AFile);
        return false;
    }
    const QString publ = PublicationFolder(Aprnr, Aaut);
    const QString history = HistoryFolder(Aprnr, Aaut);
    if (publ.isEmpty() || history.isEmpty() || !IsCleanName(Atnr))
        return false;
    emit logLine(QStringLiteral("thisarchpath=") + history + QLatin1Char('<'));
    emit logLine(QStringLiteral("tnr") + Atnr);
    const QString bare = GuidStrBare(ADocid);
    if (!ADocid.isEmpty() && !IsCleanName(bare))
        return false;
    QString name;
    // Without an id the history folder itself is passed, which makes MakeGuidTargetName choose a
    // new id. With an id the path has no extension yet and takes that of AFile.
    const QString historyTarget =
        MakeGuidTargetName(AFile, ADocid.isEmpty() ? history : join(history, bare), &name);
    emit logLine(QStringLiteral("Astr:") + historyTarget + QLatin1Char('<'));
    emit logLine(QStringLiteral("Guidname:") + name + QLatin1Char('<'));
    // Set before the copying starts, so the caller has the new id whatever becomes of the copies.
    // When an id was passed in, ANewDocid is left untouched.
    if (ADocid.isEmpty() && ANewDocid)
        *ANewDocid = GuidStrBraced(name);
    emit statusText(QStringLiteral("Copy:") + AFile + QStringLiteral("->") + historyTarget +
                    QLatin1Char('<'));
    emit logLine(QStringLiteral("Try copy to history:") + historyTarget);
    bool copyHistory = true;
    if (LocalFileExists(historyTarget) &&
        MessageDlg(QStringLiteral("Historie bestaat ") + historyTarget + QStringLiteral(" overschrijven ?"),
                   MsgDlgType::mtConfirmation, mbYesNo) != mrYes) {
        copyHistory = false;
        emit statusText(QStringLiteral("Cancelled copy:") + historyTarget + QStringLiteral(" to "));
    }
    if (copyHistory) {
        QString why;
        if (CopyFileVerified(AFile, historyTarget, true, &why)) {
            emit statusText(QStringLiteral("Copied ") + historyTarget + QStringLiteral(" to "));
        } else {
            MessageDlg(QStringLiteral("Copy to History failed:\n\r") + historyTarget +
                           QStringLiteral("To\r\n") + why,
                       MsgDlgType::mtWarning, mbOK);
        }
    }

    // The extension comes from the history file, so both copies of the drawing carry the same one.
    const QString publTarget = join(publ, Atnr + extensionOf(historyTarget));
    bool copyPubl = true;
    if (LocalFileExists(publTarget) &&
        MessageDlg(QStringLiteral("Publicatie bestaat ") + publTarget + QStringLiteral(" overschrijven ?"),
                   MsgDlgType::mtConfirmation, mbYesNo) != mrYes)
        copyPubl = false;
    QString why;
    if (copyPubl && CopyFileVerified(AFile, publTarget, true, &why)) {
        emit statusText(QStringLiteral("Copied Input to publ:") + AFile + QStringLiteral(" to ") +
                        publTarget);
    } else {
        MessageDlg(QStringLiteral("Copy to Publ failed:") + AFile + QLatin1Char(',') + publTarget,
                   MsgDlgType::mtWarning, mbOK);
    }
    return true;
}

// Archives the publication files without replacing anything and returns how many were added. If
// "45.pdf" and "45.dwg" are published and the history already has the .pdf under this id, the
// result is 1. Files that could not be copied are simply not counted.
int TDrawingFiles::SaveHistory(const QString& Aprnr, const QString& Aaut, const QString& Atnr,
                               const QString& Adocid)
{
    const QString history = HistoryFolder(Aprnr, Aaut);
    const QString bare = GuidStrBare(Adocid);
    if (history.isEmpty() || PublicationFolder(Aprnr, Aaut).isEmpty() || !IsCleanName(bare))
        return 0;
    int copied = 0;
    for (const QString& file : PublicationFiles(Aprnr, Aaut, Atnr))
        if (CopyFileVerified(file, join(history, bare + extensionOf(file)), false))
            ++copied;
    return copied;
}

QStringList TDrawingFiles::MissingAuthorFolders(const QString& ASourceRoot, const QString& ADestRoot,
                                                const QString& Aprnr, const QStringList& AAuthors) const
{
    QStringList missing;
    for (const QString& aut : AAuthors) {
        const QString in = DrawingFolder(ASourceRoot, Aprnr, aut);
        const QString out = DrawingFolder(ADestRoot, Aprnr, aut);
        emit statusText(QStringLiteral("DirIn:") + in + QStringLiteral(">Dirout:") + out);
        // An author counts only when the source has the folder and the destination does not. The
        // missing path is the source path with its root exchanged: "k:\publ\0123\en" becomes
        // "h:\hist\0123\en". The folder is listed, not created.
        if (!in.isEmpty() && out.isEmpty())
            missing << QString(in).replace(ASourceRoot, ADestRoot, Qt::CaseInsensitive);
    }
    missing.sort(Qt::CaseInsensitive);
    // Author codes are matched by prefix, so two of them can lead to the same folder, which should
    // be listed once.
    missing.removeDuplicates();
    return missing;
}

// Only works out the new paths and renames nothing. Each file keeps its folder and extension. A
// clash is added to AClashes but stays in the result, so the caller has to look there before
// moving; a file that already has the new name is reported as a clash too.
QList<QPair<QString, QString>> TDrawingFiles::RenameTargets(const QStringList& AFiles, const QString& ANewTnr,
                                                            QStringList* AClashes) const
{
    QList<QPair<QString, QString>> moves;
    for (const QString& file : AFiles) {
        const QString target = join(folderOf(file), ANewTnr + extensionOf(file));
        if (LocalFileExists(target) && AClashes)
            *AClashes << target;
        moves.append({file, target});
    }
    return moves;
}

bool DeleteFilesFromList(QStringList& AFiles, const std::function<void(const QString&)>& ALog)
{
    // Runs from the end because removeAt shifts the entries behind it, which have been handled by
    // then. A file that is already gone counts as deleted, so what remains in the list is what
    // could not be removed.
    for (qsizetype i = AFiles.size() - 1; i >= 0; --i) {
        if (ALog)
            ALog(QStringLiteral("Try Delete:") + AFiles.at(i));
        const QString local = LocalPath(AFiles.at(i));
        if (!QFileInfo::exists(local) || QFile::remove(local))
            AFiles.removeAt(i);
    }
    return AFiles.isEmpty();
}

QString ReplaceQuestionText(const QStringList& AFiles)
{
    QString text;
    for (const QString& file : AFiles)
        text += nameOf(file) + QStringLiteral("\n\r");
    return text + QStringLiteral(" Vervangen/Verwijderen ?");
}

QStringList FindFileInTree(const QString& AFile, const std::function<void(const QString&)>& AStatus,
                           const std::function<bool()>& ACancel, bool AFirstOnly)
{
    const qsizetype at = std::max(AFile.lastIndexOf(QLatin1Char('\\')), AFile.lastIndexOf(QLatin1Char('/')));
    QStringList found;
    bool stop = false;
    // The part after the last separator is the name to search for. A bare name, or one directly
    // below a leading separator, has no folder to start from and finds nothing.
    if (at > 0)
        findInTree(AFile.left(at), AFile.mid(at + 1), found, AStatus, ACancel, stop, AFirstOnly);
    return found;
}

} // namespace tavo
