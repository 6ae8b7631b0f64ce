#pragma once

#include "foundation/datetime.h"
#include "platform/localpath.h"

#include <QByteArray>
#include <QFileInfo>
#include <QString>
#include <QStringList>

class QWidget;

namespace tavo {

struct LocalFileState;

// File and folder routines. Paths are texts in the form the programs store
// ("K:\Projecten\1234\x.pdf"); every file access maps them with LocalPath.
// Paths the routines build keep the form of the folder they were given.

// The byte counter of DirectorySize; callers set it to 0 before a measurement.
// 64-bit, so totals above 2 GiB and files of 4 GiB or more count in full.
extern qint64 DirectorySizeCounter;

bool IsDirectory(const QString& path);
// Folder + "\" (unless it ends with one; "" becomes "\") + the relative path
// without one leading "\".
QString JoinPath(const QString& folder, const QString& relativePath);
// Creates the folder and every missing parent; "" on success, else
// "Error Creating:" + the drive root, or "Error Creating:" + folder + "<".
QString CreateDirTree(const QString& folder);
// Creates the target's folder, then copies (keeping the last-write time, and
// replacing an existing target only once the copy is complete). The target on
// success, "" on failure.
QString CopyFileForced(const QString& source, const QString& target, bool failIfExists);
bool CopyFileOverwrite(const QString& source, const QString& target);
bool CopyFileToDir(const QString& file, const QString& folder, bool failIfExists);
// Writes the lines as UTF-8, each ended by CR LF, replacing the file in one
// step (its folder made when missing); false when it could not be written.
bool SaveLinesToFile(const QString& path, const QStringList& lines,
                     SaveDurability durability = SaveDurability::Synced);
// Writes the bytes, replacing the file in one step (its folder made when
// missing): a failure leaves the old file as it was. False with the reason in
// *error when it could not be written.
bool SaveBytesToFile(const QString& path, const QByteArray& bytes, QString* error = nullptr,
                     SaveDurability durability = SaveDurability::Synced);
// Copies the newer of the two files (path templates) over the older; the
// target of the copy, "" when nothing was copied.
QString FileSyncNewest(const QString& templateA, const QString& templateB);

// Listings add full paths (folder + name) to the list, in name order. Names
// that start with "." are the hidden entries here.
QString FirstMatchInDir(const QString& folder, const QString& mask);
void ListFilesInDir(const QString& folder, const QString& mask, QStringList& list);
// Where the file system keeps no creation time, the last change of the
// entry stands in; `changeTimeUsed` (when given) is set when that happened.
void ListFilesCreatedAfter(const QString& folder, const QString& mask, QStringList& list, TDateTime moment,
                           bool* changeTimeUsed = nullptr);
void ListFilesRecursive(const QString& folder, const QString& mask, QStringList& list, bool recurse);
void FindFoldersNamed(const QString& folder, const QString& name, QStringList& list);

// The last-write time in UTC; 0 when the file does not exist.
TDateTime GetFileWriteTime(const QString& file);
// The same of a file whose state was read already.
TDateTime GetFileWriteTime(const LocalFileState& state);
// The local last-write time of the first normal file the name (or mask)
// finds; now when there is none.
TDateTime FileDateOrNow(const QString& file);
// A Windows file time (100-ns ticks since 1601-01-01 UTC) as local time; 0
// when it cannot be converted.
TDateTime FileTimeToLocalDateTime(qint64 fileTime);
// The entry's local last-write time; 0 for a folder or a missing entry.
TDateTime SearchRecDateTime(const QFileInfo& entry);
void FindNewestDirTime(const QString& folder, TDateTime& newest);
// Adds the sizes of all files below the folder to DirectorySizeCounter and
// returns the counter.
qint64 DirectorySize(const QString& folder);
// Whether another program is using the file, as near as Linux can tell: Linux
// has no share modes, so "cannot be opened for reading and writing with no
// sharing" is approximated by (1) the file cannot be opened for reading and
// writing, (2) another process holds a lock on it (flock or POSIX record
// lock, as LibreOffice, Samba and NFS clients take), (3) a process of this
// machine that we may inspect has it open for writing (/proc), or (4) an
// office lock file sits beside it (".~lock.<name>#" of LibreOffice, "~$..."
// of Microsoft Office). A program on another machine that holds the file open
// on the server without a lock cannot be seen.
bool FileInUse(const QString& file);

// Moves the file(s) to the desktop's trash (the freedesktop trash of the
// file's owner); with confirm a question comes first. True when all moved.
bool RecycleFile(QWidget* owner, const QString& file, bool confirm);
bool RecycleFiles(QWidget* owner, const QStringList& files, bool confirm);
// What became of a file sent to the trash.
enum class TTrashResult {
    Trashed,   // in the desktop's trash
    Deleted,   // no trash there; the user agreed to delete it for good
    Kept,      // no trash there; the user kept it
    Cancelled, // no trash there; the user stopped the whole run
    Failed,    // neither trashed nor deleted (missing, in use, no rights)
};
// Moves one file to the desktop's trash. Where there is none (a network
// mount often has no trash of its own) the user is asked, every time,
// before the file is deleted for good (Yes, No, Cancel); a failed delete
// shows the warning of DeleteFileWarn. A file the trash of its own file
// system cannot take (locked, no rights) fails without a question.
TTrashResult TrashFileOrAskDelete(const QString& file);

// Gives the file a new name, never replacing an existing file unless
// `replace` says so: within one file system a rename; across file systems a
// copy to a temporary name beside the target, its size checked against the
// source, renamed to the target, after which the source is deleted. A
// failed step removes the temporary copy and leaves the source; the reason
// goes to *error. TargetExists means nothing was done.
enum class TMoveResult { Moved, TargetExists, Failed, SourceKept /* copied, source not deleted */ };
TMoveResult MoveFileNoReplace(const QString& source, const QString& target, bool replace = false,
                              QString* error = nullptr);
// Copies the file under the target name the same careful way (temporary name,
// size check, then the name), never replacing an existing file unless
// `replace`; the last-write time goes along.
TMoveResult CopyFileNoReplace(const QString& source, const QString& target, bool replace = false,
                              QString* error = nullptr);
// The first free name "name.ext", "name (2).ext", "name (3).ext" ... in
// the target's folder; "" when none of the first thousand is free.
QString FreeFileName(const QString& target);

// Deletes the file; on failure warns "Bestand <file>kon niet verwijderd
// worden,\r\nmisschien in gebruik ?" and returns false.
bool DeleteFileWarn(const QString& file);
// Linux has no hidden attribute (a leading dot hides a name, and renaming
// would lose the file for its callers), so this only checks the file exists.
bool FileSetAttributeHidden(const QString& file);
// A free name for a hidden backup copy; "" when every numbered name
// (~name001 ... ~name998) is taken, so no existing backup is overwritten.
QString UniqueFileName(const QString& file, const QString& extension, bool numberedOnly);
// Replaces each of / \ ? % * : | " < > . by "_" and removes leading "_".
QString CleanFileName(const QString& name);

} // namespace tavo
