#pragma once

#include <QChar>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace tavo {

// The one place where a path text in Windows form becomes a local path. Path
// texts keep the form the programs store and show ("K:\Appdata\netwtavo.ini",
// "\\server\share\x", "%Tavodrive%\Apps\..." after expansion); every file
// access passes its text through LocalPath first.
//
//   "K:\x\y"            the folder behind drive K (see DriveFolder) + "/x/y"
//   "K:"  "K:\"         that folder itself; "K:x" is read as "K:\x"
//   "\\server\share\x"  $TAVO_UNC_ROOT/server/share/x (default ~/Tavonet)
//   "\x"                rooted on drive C: (where a Windows program's rooted
//                       path lands): the folder behind C: + "/x"
//   "/local/path"       itself
//   "relative\x"        relative to the current folder
//
// Backslashes become slashes, "." components vanish and ".." never climbs
// above the drive or share root ("\\server\share\..\x" stays in the share).
// In Windows forms, trailing dots and blanks of a component are dropped as
// Windows drops them ("x. " is "x"). Each component that does not exist with its
// exact case is matched against the existing entries ignoring case, as
// Windows does ("K:\AppData\Users\jan" finds "Appdata/users/jan"); when several
// entries match, the exact one wins, else the first in sorted order. A
// component that exists in no case is kept as written, so paths of files and
// folders yet to be made come out as given.
QString LocalPath(const QString& path);

// What is at LocalPath(path), as one look-up of the file system finds it
// (links followed): for a path spelled as it is on disk that one look-up
// serves both the mapping and the answer.
struct LocalFileState
{
    QString path; // LocalPath(path)
    bool exists = false;
    bool isDir = false;
    qint64 size = -1;
    QDateTime modified; // invalid when not there
    // Which file it is: another file put in its place has another identity.
    quint64 device = 0;
    quint64 inode = 0;
};
LocalFileState LocalFileStatus(const QString& path);

// The local folder behind a drive letter, without trailing slash:
//   1. environment variable TAVO_DRIVE_<LETTER> when set and not empty;
//   2. key <LETTER> of section [Drives] in the drive map file (DriveMapFile);
//   3. K: maps to ~/Tavodrive;
//   4. any other letter to a folder of its own under the user's data folder
//      ($XDG_DATA_HOME/Velkaro/drives/<LETTER>), so that stray Windows paths
//      ("C:\Program Files\...") never reach the machine's own folders.
// A leading "~/" in a configured folder stands for the home folder.
QString DriveFolder(QChar letter);

// True when the letter is mapped for this run (SetDriveFolderForRun), by the
// environment or by the drive map file (steps 1 and 2 above).
bool DriveIsMapped(QChar letter);

// Chooses the folder behind a drive letter for good: writes it to the drive
// map file and, when TAVO_DRIVE_<LETTER> is set in this process, updates that
// too so the choice takes effect at once. False with a message in `error`
// when the map file cannot be written.
bool SaveDriveFolder(QChar letter, const QString& folder, QString* error = nullptr);

// Puts a folder behind a drive letter for the rest of this run only, in
// memory: it comes before every other mapping, is not inherited by programs
// this one starts and is never written to the drive map file. An empty
// folder removes the run's mapping again.
void SetDriveFolderForRun(QChar letter, const QString& folder);
void ClearDriveFoldersForRun();

// The drive map file: <user config>/Velkaro/drives.ini.
QString DriveMapFile();

// The root of UNC paths ($TAVO_UNC_ROOT, else ~/Tavonet).
QString UncRoot();

// Removes what a save of `localFile` that was killed halfway may have left
// beside it: a complete temporary copy named "<file>.XXXXXX" (six letters or
// digits) that has not been touched for a while, so that a save running now
// in another program keeps its own.
void RemoveSaveLeftovers(const QString& localFile);

// Whether a save waits until the disk has the file. The office's own files
// do; a file a program makes anew from what it finds at every run (a cache
// of the server's dates, the log of the run) is replaced as a whole all the
// same, but a crash right after it may leave the file as it was before:
// the next run makes it again.
enum class SaveDurability { Synced, Unsynced };

// Saves the bytes as the local file the atomic way: leftovers of a killed
// save removed, the bytes written to a temporary file beside it, which
// replaces the file only when all is written, so a failed save keeps the old
// file whole. The file keeps its permissions (a new one gets the usual
// ones); a link is saved through to its target. The folder must exist. On
// failure `error` (when given) gets the reason.
bool SaveLocalFile(const QString& localFile, const QByteArray& bytes, QString* error = nullptr,
                   SaveDurability durability = SaveDurability::Synced);

// As SaveLocalFile, for a file the program makes again whenever it is needed
// (a trace of the last query): written to a temporary file beside it (for
// the user only) that replaces it, also a link of that name, but without
// waiting until the disk has it. A file of the user's own that holds the
// same bytes already is left as it is.
bool ReplaceLocalFile(const QString& localFile, const QByteArray& bytes, QString* error = nullptr);

// The names of the folders in a local folder (links to folders included,
// "." and ".." not), in name order ignoring case; none when it is no folder.
// A folder whose entries have not changed since it was last read (its change
// stamp tells; see LocalPath) and that holds no links is not read again.
QStringList LocalSubfolderNames(const QString& localFolder);

// Shorthands for existence tests of Windows-form paths.
bool LocalFileExists(const QString& path);      // a file (not a folder)
bool LocalDirectoryExists(const QString& path); // a folder
bool LocalPathExists(const QString& path);      // either

} // namespace tavo
