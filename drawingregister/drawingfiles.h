#pragma once

// The files of the drawing register on the Tavodrive. The publication tree
// holds the current files of every drawing, named by the drawing number
// ("<tnr>.pdf", "<tnr>.dwg"); the history tree holds the files of every
// version, named by the version's document id without braces. Both trees are
// root \ project \ drawing sub-path \ author.
//
// Nothing here deletes a file before its replacement is known to be
// complete: copies are written beside the target, compared with the source
// and only then put in place.

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace tavo {

// The roots of the two trees, from the company data file.
struct TDrawingRoots
{
    QString PublPre = QStringLiteral("k:\\publ\\");
    QString HistoryRoot = QStringLiteral("k:\\historie\\");
    QString PublPost = QStringLiteral("\\tekeningen\\");
    QString Publroot = QStringLiteral("k:\\publ\\");
};

// Whether a typed drawing number or author code can become one file or
// folder name as it stands: not empty, no blanks around it, and nothing that
// CleanFileName would change (no separators, no dots, no wildcards), so it
// never leads to another folder.
bool IsCleanName(const QString& AName);

// The full target of an import: a target that is an existing folder gets a
// new bare GUID as its name; otherwise the target's folder (the source's
// when it has none) and the target's name (a new GUID when empty). The
// extension is the target's, else the source's. The name goes to `AName`.
QString MakeGuidTargetName(const QString& ASource, const QString& ATarget, QString* AName = nullptr);

// Copies the file to the target: written beside the target under a
// temporary name, compared with the source, then renamed over it. With
// `AOverwrite` false an existing target is left alone (false). False with
// the reason in `AError` when the copy is incomplete; the target is then
// untouched.
bool CopyFileVerified(const QString& ASource, const QString& ATarget, bool AOverwrite,
                      QString* AError = nullptr);

// A verified copy to the target, then the source deleted. False when the
// copy failed (the source stays) or the source could not be deleted (the
// target is then the good copy).
bool MoveFileVerified(const QString& ASource, const QString& ATarget, QString* AError = nullptr);

class TDrawingFiles : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    TDrawingRoots Roots;

    // The project's drawing folder under a root (root \ prnr \ PublPost),
    // "" when a level is missing.
    QString ProjectDrawingFolder(const QString& ARoot, const QString& Aprnr) const;
    // The author's folder in it ("" when missing; without an author the
    // project's drawing folder). An author code that is not a clean name
    // finds nothing.
    QString DrawingFolder(const QString& ARoot, const QString& Aprnr, const QString& Aaut) const;
    QString PublicationFolder(const QString& Aprnr, const QString& Aaut) const
    {
        return DrawingFolder(Roots.PublPre, Aprnr, Aaut);
    }
    QString HistoryFolder(const QString& Aprnr, const QString& Aaut) const
    {
        return DrawingFolder(Roots.HistoryRoot, Aprnr, Aaut);
    }

    // The drawing's current files: <tnr>.* in its publication folder and
    // below, in name order ("12" lists 12.pdf and 12.dwg, not 120.pdf).
    QStringList PublicationFiles(const QString& Aprnr, const QString& Aaut, const QString& Atnr) const;
    // The files of a version: <bare docid>.* in the history folder of the
    // author (of every author of the project when `Aaut` is empty).
    QStringList ArchivedFiles(const QString& Aprnr, const QString& Aaut, const QString& Adocid) const;

    // Archives the drawing's current files under the document id: each
    // publication file copied to history folder \ bare docid + extension. An
    // existing archive file is replaced only after `AskReplace` agreed (no
    // callback: replaced). False with the message when a folder is missing or
    // a copy failed.
    bool CopyCurrentTekToArch(const QString& Aprnr, const QString& Aaut, const QString& Atnr,
                              const QString& Afase, const QString& Adocid, QString* AError,
                              const std::function<bool(const QString&)>& AskReplace = {});

    // One file imported as a version of the drawing: the history copy (named
    // by the version's id; a new id when `ADocid` is empty, returned braced in
    // `ANewDocid`) and the publication copy <tnr>.<ext>. Each existing target
    // is replaced only when the user says Yes. False when nothing could be
    // done (missing file or folder); the messages go through the user
    // interaction, as the import always told them.
    bool ImportToHistoryAndPubl(const QString& AFile, const QString& Aprnr, const QString& Aaut,
                                const QString& Atnr, const QString& ADocid, QString* ANewDocid = nullptr);

    // Copies the drawing's publication files to its history folder under
    // the drawing's document id, never over an existing file; the count.
    int SaveHistory(const QString& Aprnr, const QString& Aaut, const QString& Atnr, const QString& Adocid);

    // The drawing folders (by author) that exist under the source root and
    // not under the destination, named under the destination root, sorted
    // and each once.
    QStringList MissingAuthorFolders(const QString& ASourceRoot, const QString& ADestRoot,
                                     const QString& Aprnr, const QStringList& AAuthors) const;

    // The publication files renamed to the new number in their own folder:
    // pairs (old, new). The clashes (targets that exist) go to `AClashes`.
    QList<QPair<QString, QString>> RenameTargets(const QStringList& AFiles, const QString& ANewTnr,
                                                 QStringList* AClashes) const;

signals:
    // A line for the status bar and one for the expert log.
    void statusText(const QString& text) const;
    void logLine(const QString& text) const;
};

// Deletes the files from the last to the first; each deleted file leaves
// the list, so what stays is what could not be deleted. True when the list
// is empty afterwards.
bool DeleteFilesFromList(QStringList& AFiles, const std::function<void(const QString&)>& ALog = {});

// The text of the replace question: the names without folder, each followed
// by "\n\r", then " Vervangen/Verwijderen ?".
QString ReplaceQuestionText(const QStringList& AFiles);

// Picking one file of a name below a folder: the paths found (the folder
// part of `AFile` is the top, its name part the name, wildcards allowed),
// files before sub-folders. `AStatus` shows each folder searched; `ACancel`
// is asked between folders and stops the walk when it says so; with
// `AFirstOnly` the walk ends at the first file.
QStringList FindFileInTree(const QString& AFile, const std::function<void(const QString&)>& AStatus = {},
                           const std::function<bool()>& ACancel = {}, bool AFirstOnly = false);

} // namespace tavo
