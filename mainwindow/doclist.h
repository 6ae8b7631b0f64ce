#pragma once

// What the document list and the deletion list decide without a window:
// the list height, where a file lies and whether it is published with its
// record, and the moves, swaps, renames and deletions of a record's files.
// Questions to the user go through the user-interaction layer; every move
// keeps existing files unless the user agrees to replace them.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace tavo {

class TMyclouds;
class TTavoDoc;

// ---- list height ----

// The height of a file list: a hidden list keeps one line (font height + 2);
// a shown one the header and a row per file plus one, from 2 rows for an
// empty list up to 11 rows.
int FileListViewFitHeight(bool visible, int fontHeight, int headerHeight, int itemCount);

// ---- location and publication marks ----

// The small image of an item and its check box.
inline constexpr int kDocIndexSource = 0; // the project's text or incoming folder
inline constexpr int kDocIndexPubl = 1;   // the project's publication folder
inline constexpr int kStateNone = -1;
inline constexpr int kStateUnchecked = 2;
inline constexpr int kStateChecked = 3;

// The current project's folders (Windows form, as the getters give them).
struct TDocRoots
{
    QString incoming; // GetRootIngekomen
    QString text;     // GetRootSearch
    QString publ;     // GetrootPubl
};

// The record's publication flag: "x" every file, "p" the publication copies.
bool ShouldpublishFilename(const QString& p, const QString& file, const QString& publRoot);
// The first storage location (0..9) whose path, or else whose drive, the
// name holds (ignoring case): its image index (10..19); -1 when none.
int IsDocCloud(const TMyclouds& clouds, const QString& file);
bool IsDocSrc(const TDocRoots& roots, const QString& file);
bool IsDocPubl(const TDocRoots& roots, const QString& file);
// The location index: a storage location's image, else 0 in the project's
// text or incoming folder, 1 in its publication folder, -1 elsewhere.
int GetDocIndex(const TMyclouds& clouds, const TDocRoots& roots, const QString& file);
// The check box a file gets when it is listed: a box (ticked when the file
// should be published) for location indexes up to 2, none for a file on a
// named storage location.
int DocAddedState(int docIndex, bool shouldPublish);
// The stream root whose files follow "x": incoming on "Ingekomen", text on
// "Uitgegaan", publication on "Tekeningen", none elsewhere.
QString StreamRootOfTab(const QString& tab, const TDocRoots& roots);
// The check box after the marks are refreshed: a file in the tab's stream
// root has a box ticked by "x", one in the publication folder a box ticked
// by "x" or "p"; any other file keeps the state it was listed with.
int DocRefreshedState(const QString& tab, const QString& p, const TDocRoots& roots, const QString& file,
                      int state);

struct TDocListEntry
{
    QString file;
    int state = kStateNone;
};
// The files that represent the record on the portal: of the ticked files
// (every file on the drawing stream with "p"), newest last in `entries`,
// the newest one of each extension.
QStringList ListviewOpenCheckedToList(const QList<TDocListEntry>& entries, const QString& tab,
                                      const QString& p);

// ---- moving, swapping, renaming ----

// Moves one document file: refused when source and target are the same
// name; an existing target is replaced only after "%s bestaat:
// Overschrijven?" is answered Yes; the move itself never leaves the source
// without a complete target (see MoveFileNoReplace). What it does goes to
// the status line and the log as it goes.
class TDocMover : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    bool Move(const QString& source, const QString& target);

signals:
    void statusText(const QString& text);
    void logLine(const QString& text);
};

// The other side of a swap between a stream folder and the publication
// folder: a file under the publication root goes back to the source root,
// any other to the publication root; the file itself when nothing changes
// (no source root on this stream, a file under neither root).
QString DocSwapTarget(const QString& file, const QString& sourceRoot, const QString& publRoot);
// The source root of a swap: incoming on "Ingekomen", text on "Uitgegaan".
QString DocSwapSourceRoot(const QString& tab, const TDocRoots& roots);

// The target of a move to a storage location's stream folder; "" (and the
// move refused) when that location has no folder for the project's stream.
QString DocMoveToFolderTarget(const QString& source, const QString& folder);

// The rename pattern of a register document, followed by the file's own
// extension.
inline constexpr const char* kDocRenamePattern = "#PRNR##LT##NUMMER#__#BETR#";
// The proposed new name: the file's folder + the pattern filled from the
// record (an empty field keeps its placeholder) + the file's extension.
QString DocRenameProposal(const QString& file, const TTavoDoc& record);

// The name of a copy for re-use in the Tavoport folder: the part of the name
// after "__", the whole name when there is none.
QString TavoportCopyName(const QString& file);

// ---- correspondent folders ----

// The folder a document file belongs in: below its project folder (the
// path through its third separator, "K:\Tekst\1001 X\") the first folder,
// searched level by level and not below a hit, whose name begins with the
// first word of `aan` (ignoring case); the project folder itself when there
// is none, or when that word is no plain folder name.
QString CorrespondentFolderOf(const QString& file, const QString& aan);

struct TFilesMoveReport
{
    int files = 0;
    int moved = 0;
    int right = 0; // already in their folder
    QString lastFolder;
    QStringList failed;
};
// Moves each file (with the `aan` of its record) into its correspondent
// folder under its own name, never over an existing file; a file that is
// there already counts as right.
TFilesMoveReport MoveIntoCorrespondentFolders(const QList<QPair<QString, QString>>& filesWithAan);

// ---- the deletion list ----

struct TTrashItem
{
    QString file;
    bool marked = false;   // ticked for deletion
    bool selected = false; // what the run selected (shown to the user)
};
struct TTrashReport
{
    int batch = 0;   // files sent on their way
    int deleted = 0; // deleted for good (no trash there, the user agreed)
};
// Empties the ticked items of the deletion list: a registered document
// (its name carries a document number) goes only after the user accepts the
// warning; the files go to the trash, or, where there is none, are deleted
// after the user's own Yes. Items whose file is gone are removed.
TTrashReport ListViewTrashDeleteFiles(QList<TTrashItem>& items);
// "Een geregistreerd bestand wordt normaliter niet gewist" + CR + file + " wissen ?"
QString TrashRegisteredWarning(const QString& file);

// ---- search and replace in the import list ----

// The caption with the first occurrence of `find` (ignoring case) replaced.
QString ReplaceFirstIgnoringCase(const QString& caption, const QString& find, const QString& replacement);

} // namespace tavo
