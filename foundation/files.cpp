/*
 * Lists, measures, copies, moves, trashes and names files for callers whose path texts may use
 * either delimiter. Disk work runs on the LocalPath form of a path, while listings, results and
 * messages keep the caller's spelling. Copies end in copyLocal, which fills a temporary file
 * before the target name changes. Moves try a rename first and fall back to copyCarefully only
 * between file systems; the trash uses the same no-replace rename, whose errno its callers read.
 * The listings share the order and mask rules of entries. DirectorySizeCounter is the one state
 * kept between calls.
 */
#include "foundation/files.h"

#include "foundation/formatsettings.h"
#include "foundation/pathtemplates.h"
#include "foundation/strings.h"
#include "foundation/userlog.h"
#include "platform/inifile.h"
#include "platform/localpath.h"
#include "platform/pathdelimiters.h"
#include "platform/userinteraction.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTimeZone>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavo {

// Running total of DirectorySize. Nothing here sets it back, so a caller that wants one folder's
// size sets it to 0 before the call.
qint64 DirectorySizeCounter = 0;

namespace {

// Declared ahead because RecycleFiles calls the trash code, which is defined further down in a
// later unnamed namespace.
bool moveToDesktopTrash(const QString& local);
QString trashFolderFor(const QString& local);

// The folder part of a path, as the Windows file routines cut it: a root
// ("K:\", "\", "/") keeps its delimiter, other folders lose the last one.
QString extractFileDir(const QString& path)
{
    qsizetype i = path.size() - 1;
    while (i >= 0 && !IsPathDelimiter(path[i]) && path[i] != u':')
        --i;
    if (i < 0)
        return {};
    // The delimiter goes only when an ordinary character stands before it: "K:\a\b" is cut to
    // "K:\a", but "K:\a" gives "K:\". A root therefore yields itself, which is how
    // createDirTreeLevel and CreateDirTree know where to stop.
    if (i > 0 && IsPathDelimiter(path[i]) && !IsPathDelimiter(path[i - 1]) && path[i - 1] != u':')
        return path.left(i);
    return path.left(i + 1);
}

// The folder part including its final delimiter ("" for a bare name).
QString extractFilePath(const QString& path)
{
    qsizetype i = path.size() - 1;
    while (i >= 0 && !IsPathDelimiter(path[i]) && path[i] != u':')
        --i;
    // For a bare name i has run down to -1, so left(0) gives "" without a special case. A colon
    // ends the folder part as well: "K:x" gives "K:".
    return path.left(i + 1);
}

// The exact remainder of extractFilePath, so the two results joined give the path again; a path
// that ends in a delimiter has the name "".
QString extractFileName(const QString& path)
{
    return path.mid(extractFilePath(path).size());
}

// The delimiter a path text uses: "/" for a local path, else "\".
QChar delimiterOf(const QString& path)
{
    return path.contains(u'/') && !path.contains(u'\\') ? u'/' : u'\\';
}

// An empty folder becomes "\", which is why callers that can receive one turn it away first. The
// added delimiter follows the text: "/data" becomes "/data/", "K:\a" becomes "K:\a\".
QString withTrailingDelimiter(const QString& folder)
{
    if (!folder.isEmpty() && IsPathDelimiter(folder.back()))
        return folder;
    return folder + delimiterOf(folder);
}

// Windows masks in Qt's form: "*.*" matches every name, also one without a dot.
QStringList nameFilters(const QString& mask)
{
    if (mask.isEmpty() || mask == u"*.*" || mask == u"*")
        return {QStringLiteral("*")};
    QString m = mask;
    if (m.endsWith(QStringLiteral(".*")))
        return {m, m.chopped(2)}; // "name.*" also matches "name"
    return {m};
}

// The entries of a folder in a fixed order (by name, ignoring case, as the
// Windows file server lists them).
QFileInfoList entries(const QString& local, const QString& mask, QDir::Filters filters)
{
    // The mask applies to folders as well as files, so callers that want to descend into every
    // subfolder pass an empty mask. No caller sets QDir::CaseSensitive, hence masks match whatever
    // the case. A missing folder gives an empty list.
    QDir dir(local);
    dir.setNameFilters(nameFilters(mask));
    dir.setFilter(filters);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    return dir.entryInfoList();
}

// True for "." and ".." too, which keeps FindNewestDirTime from descending into them.
bool startsWithDot(const QFileInfo& info)
{
    return info.fileName().startsWith(u'.');
}

// Copies with the bytes written to a temporary file first, so a failed copy
// never leaves a half-written target; the last-write time goes along, as the
// Windows copy keeps it (FileSyncNewest relies on that).
bool copyLocal(const QString& source, const QString& target, bool failIfExists)
{
    // QSaveFile replaces an existing target when it commits, so failIfExists has to be decided
    // before the copying starts.
    if (failIfExists && QFileInfo::exists(target))
        return false;
    QFile in(source);
    if (!QFileInfo(source).isFile() || !in.open(QIODevice::ReadOnly))
        return false;
    // The temporary file is made in the target's folder, so that folder must exist already;
    // CopyFileForced creates it beforehand, CopyFileOverwrite does not.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    char buffer[64 * 1024];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        // A negative count is a read error and 0 is the end of the file. Treating both as the end
        // would commit a shortened copy.
        if (n < 0) {
            out.cancelWriting();
            return false;
        }
        if (n == 0)
            break;
        if (out.write(buffer, n) != n) {
            out.cancelWriting();
            return false;
        }
    }
    const QDateTime modified = in.fileTime(QFileDevice::FileModificationTime);
    in.close();
    if (!out.commit())
        return false;
    // The time can only be set on an open file, and after the commit, since writing gives a new
    // time. ReadWrite opens without truncating. If this step fails, the copy still counts as made.
    QFile done(target);
    if (done.open(QIODevice::ReadWrite))
        done.setFileTime(modified, QFileDevice::FileModificationTime);
    return true;
}

QString createDirTreeLevel(const QString& path)
{
    // Makes missing parents first: with only "K:\" present, "K:\a\b" recurses for "K:\a", creates
    // it and then creates "b". A path that is its own parent or has none ends the climb with an
    // error text.
    const QString parent = extractFileDir(path);
    if (path.isEmpty() || parent == path || parent.isEmpty())
        return QStringLiteral("Error Creating:") + path;
    QString error;
    if (!LocalDirectoryExists(path) && !LocalDirectoryExists(parent))
        error = createDirTreeLevel(parent);
    // The parent is tested again because the recursion may have failed; then mkdir is skipped and
    // the error of the deeper level is returned. The "<" at the end marks a mkdir that was tried
    // and refused.
    if (LocalDirectoryExists(parent) && !LocalDirectoryExists(path)) {
        if (!QDir().mkdir(LocalPath(path)))
            error = QStringLiteral("Error Creating:") + path + u'<';
    }
    return error;
}

// An invalid moment gives a default TDateTime, the same value FileSyncNewest uses for a missing
// file.
TDateTime localDateTime(const QDateTime& moment)
{
    return moment.isValid() ? TDateTime::fromQDateTime(moment.toLocalTime()) : TDateTime();
}

// Adds the values of the UTC date and the UTC time of day, so the result reads as a UTC clock. Do
// not compare it with results of localDateTime.
TDateTime utcDateTime(const QDateTime& moment)
{
    if (!moment.isValid())
        return {};
    const QDateTime utc = moment.toUTC();
    return TDateTime(TDateTime::fromQDate(utc.date()).value + TDateTime::fromQTime(utc.time()).value);
}

bool lockedByOthers(const QString& local)
{
    const int fd = ::open(QFile::encodeName(local).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return true; // cannot be opened for reading and writing
    bool locked = false;
    // Zeroed start and length cover the whole file, and the OFD query requires l_pid to be 0. A
    // write lock is probed because it conflicts with shared and exclusive locks alike.
    struct flock probe = {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    // Both queries only report and take no lock; l_type comes back as F_UNLCK when nothing stands
    // in the way. The classic query is used only when the OFD one itself fails.
    if (::fcntl(fd, F_OFD_GETLK, &probe) == 0
            ? probe.l_type != F_UNLCK
            : (::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK))
        locked = true;
    if (!locked) {
        // flock locks are separate from fcntl locks on local Linux file systems, so they need
        // their own test. LOCK_NB avoids waiting, a lock obtained is given back at once, and
        // errors other than EWOULDBLOCK count as not locked.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
            locked = errno == EWOULDBLOCK;
        else
            ::flock(fd, LOCK_UN);
    }
    ::close(fd);
    return locked;
}

// A process of this machine (that we may look into) with the file open for writing.
bool openForWritingHere(const QString& local)
{
    const QFileInfo target(local);
    // The links under /proc/<pid>/fd show resolved paths, so the file's own path must be resolved
    // before the two are compared.
    const QString canonical = target.canonicalFilePath();
    const QString self = QString::number(::getpid());
    QDirIterator procs(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (procs.hasNext()) {
        const QString pid = QFileInfo(procs.next()).fileName();
        // Entries of /proc that do not begin with a digit are no processes. This program's own
        // open files are left out on purpose of the answer.
        if (pid == self || pid.isEmpty() || !pid.front().isDigit())
            continue;
        QDirIterator fds(QStringLiteral("/proc/") + pid + QStringLiteral("/fd"), QDir::Files | QDir::System);
        while (fds.hasNext()) {
            const QString fd = fds.next();
            if (QFileInfo(fd).symLinkTarget() != canonical)
                continue;
            QFile info(QStringLiteral("/proc/") + pid + QStringLiteral("/fdinfo/") +
                       QFileInfo(fd).fileName());
            if (!info.open(QIODevice::ReadOnly))
                continue;
            for (const QByteArray& line : info.readAll().split('\n')) {
                if (line.startsWith("flags:")) {
                    bool ok = false;
                    // The kernel writes these flags in octal. "0100002" masked with O_ACCMODE
                    // leaves 2, O_RDWR, so that process may write; a remainder of 0 is O_RDONLY
                    // and the search goes on.
                    const int flags = line.mid(6).trimmed().toInt(&ok, 8);
                    if (ok && (flags & O_ACCMODE) != O_RDONLY)
                        return true;
                }
            }
        }
    }
    return false;
}

bool officeLockFileBeside(const QString& local)
{
    const QFileInfo info(local);
    const QString dir = info.absolutePath() + u'/';
    const QString name = info.fileName();
    // Office programs put a lock file beside an open document, some of them dropping the first one
    // or two letters of its name. For "report.docx" the names tried are ".~lock.report.docx#",
    // "~$report.docx", "~$eport.docx" and "~$port.docx". The presence of the file is enough; its
    // content is not read.
    QStringList candidates = {QStringLiteral(".~lock.") + name + u'#', QStringLiteral("~$") + name};
    if (name.size() > 1)
        candidates << QStringLiteral("~$") + name.mid(1);
    if (name.size() > 2)
        candidates << QStringLiteral("~$") + name.mid(2);
    for (const QString& c : candidates) {
        if (QFileInfo(dir + c).isFile())
            return true;
    }
    return false;
}

} // namespace

bool IsDirectory(const QString& path)
{
    return !path.isEmpty() && LocalDirectoryExists(path);
}

// Leaves a single backslash at the seam: "K:\a\" and "\b" give "K:\a\b". Only backslashes count
// here, and only one leading backslash is taken off the relative part. An empty folder gives a
// path starting with "\".
QString JoinPath(const QString& folder, const QString& relativePath)
{
    QString head = folder;
    if (!head.endsWith(u'\\'))
        head += u'\\';
    QString tail = relativePath;
    if (tail.startsWith(u'\\'))
        tail.remove(0, 1);
    return head + tail;
}

// Returns "" when the folder exists afterwards or already did, else a text starting with "Error
// Creating:".
QString CreateDirTree(const QString& folder)
{
    QString path = folder;
    // "K:\a\" is the folder "K:\a"; a root keeps its delimiter.
    while (path.size() > 1 && IsPathDelimiter(path.back()) && extractFileDir(path) != path)
        path.chop(1);
    return createDirTreeLevel(path);
}

QString CopyFileForced(const QString& source, const QString& target, bool failIfExists)
{
    const QString localTarget = LocalPath(target);
    // The result of mkpath is not looked at: without the folder copyLocal cannot open its
    // temporary file, and the failure shows there. The function returns the target path on success
    // and "" on failure.
    QDir().mkpath(QFileInfo(localTarget).absolutePath());
    if (copyLocal(LocalPath(source), localTarget, failIfExists)) {
        DebugMessage(QStringLiteral("Copied %1 naar %2").arg(source, target));
        return target;
    }
    DebugMessage(QStringLiteral("Kon %1 niet kopieren naar %2").arg(source, target));
    return {};
}

bool CopyFileOverwrite(const QString& source, const QString& target)
{
    return copyLocal(LocalPath(source), LocalPath(target), false);
}

bool CopyFileToDir(const QString& file, const QString& folder, bool failIfExists)
{
    // The folder is tested as given (without a trailing delimiter); a UNC
    // folder keeps its leading "\\".
    QString dir = folder;
    // One delimiter is cut for the test and put back for the copy, so "K:\" is tested as "K:" and
    // used as "K:\". A lone "/" stays whole.
    if (dir.size() > 1 && IsPathDelimiter(dir.back()))
        dir.chop(1);
    if (!LocalDirectoryExists(dir)) {
        ShowMessage(
            QStringLiteral("Copy (%1) to Directory (%2) failed, Directory not found").arg(file, folder));
        return false;
    }
    // Only a missing folder is shown to the user; a failed copy is reported by the result alone.
    return copyLocal(LocalPath(file), LocalPath(withTrailingDelimiter(dir) + extractFileName(file)),
                     failIfExists);
}

// Brings two copies of a file level and returns the path that was overwritten, or "" when neither
// exists or the copy failed.
QString FileSyncNewest(const QString& templateA, const QString& templateB)
{
    const QString a = ExpandVariables(templateA);
    const QString b = ExpandVariables(templateB);
    // A settings file whose save a batch holds back is the newest copy; the
    // other copy is held as well, to be written once when the batch ends.
    QByteArray heldA, heldB;
    quint64 orderA = 0, orderB = 0;
    const bool holdsA = IniWriteBatch::Held(LocalPath(a), &heldA, &orderA);
    const bool holdsB = IniWriteBatch::Held(LocalPath(b), &heldB, &orderB);
    if (holdsA || holdsB) {
        // With both copies held, the higher order number wins: orders 7 for A and 4 for B make A
        // the source and B the target. The disk times are not consulted in this branch, as they do
        // not show the held content.
        const bool fromA = holdsA && (!holdsB || orderA > orderB);
        const QString& target = fromA ? b : a;
        QDir().mkpath(QFileInfo(LocalPath(target)).absolutePath());
        IniWriteBatch::Hold(LocalPath(target), target, fromA ? heldA : heldB);
        DebugMessage(QStringLiteral("Result:FileSyncNewest=") + target);
        return target;
    }
    const QFileInfo infoA(LocalPath(a));
    const QFileInfo infoB(LocalPath(b));
    const bool hasA = infoA.isFile();
    const bool hasB = infoB.isFile();
    const TDateTime timeA = hasA ? localDateTime(infoA.lastModified()) : TDateTime();
    const TDateTime timeB = hasB ? localDateTime(infoB.lastModified()) : TDateTime();
    DebugMessage(
        QStringLiteral("%1:%2, %3:%4")
            .arg(FormatSettings().dateTimeToStr(timeA), a, FormatSettings().dateTimeToStr(timeB), b));
    QString result;
    if (hasA && hasB) {
        // On equal times B is copied over A. Since copyLocal carries the time along, a pair
        // already in step takes this way again on the next call.
        result = timeB >= timeA ? CopyFileForced(b, a, false) : CopyFileForced(a, b, false);
    } else if (hasA) {
        result = CopyFileForced(a, b, false);
    } else if (hasB) {
        result = CopyFileForced(b, a, false);
    }
    DebugMessage(QStringLiteral("Result:FileSyncNewest=") + result);
    return result;
}

// Gives the first file or folder by name, ignoring case, with the folder spelled as the caller
// passed it; "" when nothing matches.
QString FirstMatchInDir(const QString& folder, const QString& mask)
{
    const QFileInfoList found =
        entries(LocalPath(folder), mask, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo& info : found) {
        if (!startsWithDot(info))
            return withTrailingDelimiter(folder) + info.fileName();
    }
    return {};
}

// Appends without clearing the list, so the results of several folders or masks can be gathered in
// one list. The other listing functions do the same.
void ListFilesInDir(const QString& folder, const QString& mask, QStringList& list)
{
    for (const QFileInfo& info :
         entries(LocalPath(folder), mask, QDir::Files | QDir::Hidden | QDir::System)) {
        if (!startsWithDot(info))
            list.append(withTrailingDelimiter(folder) + info.fileName());
    }
}

void ListFilesCreatedAfter(const QString& folder, const QString& mask, QStringList& list, TDateTime moment,
                           bool* changeTimeUsed)
{
    for (const QFileInfo& info : entries(LocalPath(folder), mask, QDir::Files | QDir::Hidden)) {
        if (startsWithDot(info))
            continue;
        // Not every file system keeps the creation time; the last change of
        // the entry stands in for it there.
        QDateTime created = info.birthTime();
        if (!created.isValid()) {
            // The change time also moves on a rename or a change of rights, so an older file can
            // be listed here. The flag is only ever set to true; the caller sets it to false
            // beforehand.
            created = info.metadataChangeTime();
            if (changeTimeUsed)
                *changeTimeUsed = true;
        }
        // Strictly later, and compared in local time, so the moment passed in must be local time
        // too.
        if (localDateTime(created) > moment)
            list.append(withTrailingDelimiter(folder) + info.fileName());
    }
}

void ListFilesRecursive(const QString& folder, const QString& mask, QStringList& list, bool recurse)
{
    if (folder.isEmpty() || !LocalDirectoryExists(folder))
        return;
    const QString local = LocalPath(folder);
    const QString head = withTrailingDelimiter(folder);
    if (recurse) {
        // Subfolders are listed without the mask, or "*.txt" would stop the descent at folders not
        // so named. Links are skipped to avoid endless loops. Files of subfolders enter the list
        // before those of the folder itself.
        for (const QFileInfo& sub :
             entries(local, QString(), QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
            if (!startsWithDot(sub) && !sub.isSymLink())
                ListFilesRecursive(head + sub.fileName(), mask, list, true);
        }
    }
    for (const QFileInfo& info : entries(local, mask, QDir::Files)) {
        if (startsWithDot(info))
            continue;
        const QString path = head + info.fileName();
        DebugTrace(path);
        list.append(path);
    }
}

void FindFoldersNamed(const QString& folder, const QString& name, QStringList& list)
{
    const QString local = LocalPath(folder);
    const QString head = withTrailingDelimiter(folder);
    // The name works as a mask and matches files as well as folders.
    const QFileInfoList matches = entries(local, name, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo& info : matches) {
        if (!startsWithDot(info)) {
            list.append(head + info.fileName());
            // Ends this branch only: a folder with a match gives one hit and its subfolders are
            // not searched, while sibling folders still are. With "a\n" and "b\n" below the start,
            // both are listed.
            return;
        }
    }
    for (const QFileInfo& sub : entries(local, QString(), QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!startsWithDot(sub) && !sub.isSymLink())
            FindFoldersNamed(head + sub.fileName(), name, list);
    }
}

// UTC, unlike FileDateOrNow and SearchRecDateTime, which give local time; the two kinds must not
// be compared with each other.
TDateTime GetFileWriteTime(const QString& file)
{
    const QFileInfo info(LocalPath(file));
    return info.exists() ? utcDateTime(info.lastModified()) : TDateTime();
}

// The same value from a state read earlier, without another look at the disk.
TDateTime GetFileWriteTime(const LocalFileState& state)
{
    return state.exists ? utcDateTime(state.modified) : TDateTime();
}

TDateTime FileDateOrNow(const QString& file)
{
    const QString local = LocalPath(file);
    const QFileInfo info(local);
    // The name is looked up as a mask, so its case need not agree and wildcards work; the first
    // match by name supplies the time. Without a match the present moment is returned.
    for (const QFileInfo& e : entries(info.absolutePath(), info.fileName(), QDir::Files)) {
        if (!startsWithDot(e))
            return localDateTime(e.lastModified());
    }
    return TDateTime::now();
}

TDateTime FileTimeToLocalDateTime(qint64 fileTime)
{
    // 100-ns ticks from 1601-01-01 to 1970-01-01.
    constexpr qint64 unixEpochTicks = 116444736000000000LL;
    if (fileTime < 0)
        return {};
    // 10000 ticks make one millisecond, and finer parts are dropped. A value of unixEpochTicks +
    // 10000000 gives 1000 ms, one second after the start of 1970 in UTC, which is then turned into
    // local time.
    const QDateTime moment =
        QDateTime::fromMSecsSinceEpoch((fileTime - unixEpochTicks) / 10000, QTimeZone::utc());
    return localDateTime(moment);
}

TDateTime SearchRecDateTime(const QFileInfo& entry)
{
    if (!entry.exists() || entry.isDir())
        return {};
    return localDateTime(entry.lastModified());
}

// Only ever raises newest, so the caller supplies the starting value and can carry it over several
// folders.
void FindNewestDirTime(const QString& folder, TDateTime& newest)
{
    const QString local = LocalPath(folder);
    const QString head = withTrailingDelimiter(folder);
    // "." and ".." are not filtered out, so their times take part as well. Folders with a leading
    // dot count with their own time but are not entered.
    for (const QFileInfo& sub : entries(local, QString(), QDir::Dirs | QDir::Hidden | QDir::System)) {
        const TDateTime time = localDateTime(sub.lastModified());
        if (!(time < newest))
            newest = time;
        if (!startsWithDot(sub) && !sub.isSymLink())
            FindNewestDirTime(head + sub.fileName(), newest);
    }
}

// The return value is the running total, not this folder's share. A 100-byte file and a subfolder
// holding 50 bytes give 150 from a counter of 0; a second call without a reset gives 300. Names
// with a leading dot are counted, unlike in the listings.
qint64 DirectorySize(const QString& folder)
{
    if (folder.isEmpty())
        return 0;
    const QString head = withTrailingDelimiter(folder);
    for (const QFileInfo& e :
         entries(LocalPath(folder), QString(),
                 QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        if (e.isSymLink())
            continue; // measured where it lives, and no endless loops
        if (e.isFile())
            DirectorySizeCounter += e.size();
        else if (e.isDir())
            DirectorySize(head + e.fileName());
    }
    return DirectorySizeCounter;
}

bool FileInUse(const QString& file)
{
    const QString local = LocalPath(file);
    if (!QFileInfo(local).isFile())
        return false;
    // One sign is enough, and the later tests are skipped once one holds. A file this user may not
    // write counts as in use through lockedByOthers. The answer holds for this moment only, as
    // another program can open the file right after.
    return lockedByOthers(local) || openForWritingHere(local) || officeLockFileBeside(local);
}

bool RecycleFile(QWidget* owner, const QString& file, bool confirm)
{
    return RecycleFiles(owner, QStringList{file}, confirm);
}

bool RecycleFiles(QWidget* /*owner*/, const QStringList& files, bool confirm)
{
    if (files.isEmpty())
        return false;
    if (confirm) {
        const QString question =
            files.size() == 1
                ? QStringLiteral("Weet u zeker dat u %1 naar de prullenbak wilt verplaatsen?")
                      .arg(files.first())
                : QStringLiteral("Weet u zeker dat u deze %1 bestanden naar de prullenbak wilt verplaatsen?")
                      .arg(files.size());
        if (MessageDlg(question, MsgDlgType::mtConfirmation, mbYesNo) != mrYes)
            return false;
    }
    bool all = true;
    for (const QString& f : files) {
        const QString local = LocalPath(f);
        // A failure does not stop the loop, so false can mean that some of the files did go to the
        // trash. Nothing is deleted for good here.
        if (!QFileInfo(local).isFile() || !moveToDesktopTrash(local))
            all = false;
    }
    return all;
}

namespace {

// Renames within one file system without replacing an existing target: the
// kernel's no-replace rename where the file system has it, else a hard link
// (which fails on an existing name) and the old name removed, else a check
// just before the rename. errno tells the reason of a failure.
bool renameNoReplace(const QByteArray& from, const QByteArray& to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // These three codes say that the kernel or the file system does not know the no-replace
    // rename. Any other code is a real failure and goes to the caller in errno.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return false;
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return true;
    }
    // These reasons would defeat the last way too. Other codes, such as that of a file system
    // without hard links, lead on to the check and the plain rename.
    if (errno == EEXIST || errno == EXDEV || errno == ENOENT)
        return false;
    if (::access(to.constData(), F_OK) == 0) {
        // A successful access leaves no error behind, so the code is set by hand; the callers tell
        // "target exists" from other failures by it.
        errno = EEXIST;
        return false;
    }
    return ::rename(from.constData(), to.constData()) == 0;
}

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// A name beside the target that nobody else uses, for the copy in progress.
QString temporaryBeside(const QString& localTarget)
{
    const QFileInfo info(localTarget);
    // The name lies in the target's folder so that the final rename stays within one file system.
    // Process 412 gets ".~tavo-412-0.part" first; the id keeps running copies of the program
    // apart, and the leading dot hides the file from the listings.
    for (int n = 0; n < 1000; ++n) {
        const QString candidate =
            info.absolutePath() +
            QStringLiteral("/.~tavo-%1-%2.part").arg(QCoreApplication::applicationPid()).arg(n);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
    return {};
}

// Copies to a temporary name beside the target, checks the size and gives
// the copy the target's name.
TMoveResult copyCarefully(const QString& localSource, const QString& localTarget, bool replace,
                          QString* error)
{
    auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return TMoveResult::Failed;
    };
    // Spares a useless copy when the target is already there. A target that appears during the
    // copying is caught by renameNoReplace below.
    if (!replace && QFileInfo::exists(localTarget)) {
        if (error)
            *error = systemError(EEXIST);
        return TMoveResult::TargetExists;
    }
    const QFileInfo source(localSource);
    if (!source.isFile())
        return fail(systemError(ENOENT));
    const QString part = temporaryBeside(localTarget);
    if (part.isEmpty())
        return fail(QStringLiteral("geen tijdelijke naam vrij"));
    if (!copyLocal(localSource, part, true)) {
        QFile::remove(part);
        return fail(QStringLiteral("kopiëren mislukt"));
    }
    // Compared while the copy still has its temporary name, so a copy of the wrong size does not
    // reach the target name.
    if (QFileInfo(part).size() != source.size()) {
        QFile::remove(part);
        return fail(QStringLiteral("kopie is niet even groot als het bron"));
    }
    const QByteArray from = QFile::encodeName(part);
    const QByteArray to = QFile::encodeName(localTarget);
    const bool named = replace ? ::rename(from.constData(), to.constData()) == 0 : renameNoReplace(from, to);
    if (!named) {
        // Saved first, because removing the temporary file can change errno.
        const int code = errno;
        QFile::remove(part);
        if (code == EEXIST) {
            if (error)
                *error = systemError(code);
            return TMoveResult::TargetExists;
        }
        return fail(systemError(code));
    }
    // Moved means here that the copy bears the target's name; the source is untouched, and
    // removing it is left to MoveFileNoReplace.
    return TMoveResult::Moved;
}

} // namespace

namespace {

// The freedesktop trash for a local file: the home trash when the file is on
// the file system of the user's data folder, else the trash at the top of the
// file's own file system (".Trash/<uid>" when the administrator made it, else
// ".Trash-<uid>"). "" when there is none to be had, so that the caller asks
// before a file is deleted for good instead of guessing another place.
QString trashFolderFor(const QString& local)
{
    // A trash needs both subfolders, and mkpath also succeeds on folders that are already there.
    auto usable = [](const QString& folder) {
        return QDir().mkpath(folder + QStringLiteral("/files")) &&
               QDir().mkpath(folder + QStringLiteral("/info"));
    };
    auto device = [](const QString& path, dev_t& dev) {
        struct stat st
        {
        };
        if (::stat(QFile::encodeName(path).constData(), &st) != 0)
            return false;
        dev = st.st_dev;
        return true;
    };
    dev_t fileDevice = 0;
    // The folder decides, not the file: a rename works on the folder entry, also when that entry
    // is a link into another file system.
    if (!device(QFileInfo(local).absolutePath(), fileDevice))
        return {};
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!dataHome.isEmpty()) {
        // The data folder may not exist yet: its nearest existing parent
        // tells the file system.
        QString probe = dataHome;
        // With "/home/u/.local/share" missing, the probe climbs to "/home/u/.local" and then
        // "/home/u". The length test ends the climb at "/".
        while (!QFileInfo(probe).exists() && probe.size() > 1)
            probe = QFileInfo(probe).absolutePath();
        dev_t homeDevice = 0;
        if (device(probe, homeDevice) && homeDevice == fileDevice) {
            const QString home = dataHome + QStringLiteral("/Trash");
            return usable(home) ? home : QString();
        }
    }
    const QString top = QStorageInfo(QFileInfo(local).absolutePath()).rootPath();
    if (top.isEmpty())
        return {};
    const QString uid = QString::number(::getuid());
    const QString shared = top + QStringLiteral("/.Trash");
    struct stat st
    {
    };
    // lstat looks at the name itself, so a link called ".Trash" is not accepted. The sticky bit is
    // required because in a shared folder it keeps users from removing each other's entries.
    // Otherwise the user's own folder is tried next.
    if (::lstat(QFile::encodeName(shared).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
        (st.st_mode & S_ISVTX)) {
        const QString mine = shared + u'/' + uid;
        if (usable(mine))
            return mine;
    }
    const QString own = top + QStringLiteral("/.Trash-") + uid;
    if (::lstat(QFile::encodeName(own).constData(), &st) == 0 && !S_ISDIR(st.st_mode))
        return {};
    // Made with mkdir and 0700 so that only this user can look inside; mkpath in usable would give
    // it the default rights.
    if (!QFileInfo::exists(own) && ::mkdir(QFile::encodeName(own).constData(), 0700) != 0)
        return {};
    return usable(own) ? own : QString();
}

// Moves a local file into the desktop's trash with its info file, as file
// managers do, so the user can put it back. False when there is no trash or
// the file cannot be moved there (another file system, no rights).
bool moveToDesktopTrash(const QString& local)
{
    const QString trash = trashFolderFor(local);
    if (trash.isEmpty())
        return false;
    const QFileInfo info(local);
    const QString name = info.fileName();
    // The path is percent-encoded except for its slashes, and left(19) keeps the date in the form
    // yyyy-MM-ddTHH:mm:ss, as the trash specification wants them.
    const QByteArray entry =
        "[Trash Info]\nPath=" + QUrl::toPercentEncoding(info.absoluteFilePath(), "/") +
        "\nDeletionDate=" + QDateTime::currentDateTime().toString(Qt::ISODate).left(19).toUtf8() + "\n";
    for (int n = 0; n < 1000; ++n) {
        // "a.txt" is tried first, then "a.txt.1", "a.txt.2" and so on.
        const QString unique = n == 0 ? name : QStringLiteral("%1.%2").arg(name).arg(n);
        const QByteArray infoFile =
            QFile::encodeName(trash + QStringLiteral("/info/") + unique + QStringLiteral(".trashinfo"));
        // O_EXCL reserves the name: of two programs trashing a file of the same name only one can
        // create the info file. It therefore comes before the move of the file itself.
        const int fd = ::open(infoFile.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        const bool written = ::write(fd, entry.constData(), size_t(entry.size())) == entry.size();
        ::close(fd);
        const QByteArray target = QFile::encodeName(trash + QStringLiteral("/files/") + unique);
        if (written && renameNoReplace(QFile::encodeName(local), target))
            return true;
        ::unlink(infoFile.constData());
        // The name can be taken in "files" while free in "info"; then the next number is tried.
        // The info file has been removed before this, so no entry stays behind without its file.
        if (errno != EEXIST)
            return false;
    }
    return false;
}

} // namespace

TTrashResult TrashFileOrAskDelete(const QString& file)
{
    const QString local = LocalPath(file);
    if (!QFileInfo(local).isFile())
        return TTrashResult::Failed;
    if (moveToDesktopTrash(local))
        return TTrashResult::Trashed;
    // A trash on the file's own file system that did not take the file: the
    // file itself cannot be moved (in use, locked, no rights), so deleting
    // it would fail as well; asking "no trash" would mislead.
    if (!trashFolderFor(local).isEmpty())
        return TTrashResult::Failed;
    const int answer =
        MessageDlg(QStringLiteral("Er is geen prullenbak voor %1.\r\nDefinitief wissen?").arg(file),
                   MsgDlgType::mtConfirmation, mbYesNoCancel);
    // Cancelled and Kept both leave the file in place; they only tell the caller which answer was
    // given.
    if (answer == mrCancel)
        return TTrashResult::Cancelled;
    if (answer != mrYes)
        return TTrashResult::Kept;
    // DeleteFileWarn shows its own message on failure, so this Failed has already been told to the
    // user, unlike those above.
    return DeleteFileWarn(file) ? TTrashResult::Deleted : TTrashResult::Failed;
}

TMoveResult MoveFileNoReplace(const QString& source, const QString& target, bool replace, QString* error)
{
    const QString localSource = LocalPath(source);
    const QString localTarget = LocalPath(target);
    if (!QFileInfo(localSource).isFile()) {
        if (error)
            *error = systemError(ENOENT);
        return TMoveResult::Failed;
    }
    const QByteArray from = QFile::encodeName(localSource);
    const QByteArray to = QFile::encodeName(localTarget);
    const bool renamed =
        replace ? ::rename(from.constData(), to.constData()) == 0 : renameNoReplace(from, to);
    if (renamed)
        return TMoveResult::Moved;
    // errno still comes from the rename; a call placed between the two could overwrite it.
    if (errno == EEXIST) {
        if (error)
            *error = systemError(EEXIST);
        return TMoveResult::TargetExists;
    }
    if (errno != EXDEV) {
        if (error)
            *error = systemError(errno);
        return TMoveResult::Failed;
    }
    // Another file system: copy, check, and only then remove the source.
    const TMoveResult copied = copyCarefully(localSource, localTarget, replace, error);
    if (copied != TMoveResult::Moved)
        return copied;
    // The copy is complete at this point, so SourceKept means that both files exist.
    if (!QFile::remove(localSource)) {
        if (error)
            *error = QStringLiteral("bron kon niet gewist worden");
        return TMoveResult::SourceKept;
    }
    return TMoveResult::Moved;
}

// Success is reported as Moved, although the source stays where it is.
TMoveResult CopyFileNoReplace(const QString& source, const QString& target, bool replace, QString* error)
{
    return copyCarefully(LocalPath(source), LocalPath(target), replace, error);
}

QString FreeFileName(const QString& target)
{
    if (!LocalPathExists(target))
        return target;
    const QString folder = extractFilePath(target);
    const QString name = extractFileName(target);
    const qsizetype dot = name.lastIndexOf(u'.');
    // Only the last dot starts the extension: "x.tar.gz" becomes "x.tar (2).gz". A dot in first
    // place does not count, so ".profile" becomes ".profile (2)".
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString ext = dot > 0 ? name.mid(dot) : QString();
    for (int n = 2; n <= 1000; ++n) {
        const QString candidate = folder + stem + QStringLiteral(" (%1)").arg(n) + ext;
        if (!LocalPathExists(candidate))
            return candidate;
    }
    // Every number up to 1000 is taken. A name that is returned is not reserved, so follow it with
    // a move or copy that does not replace.
    return {};
}

bool DeleteFileWarn(const QString& file)
{
    const QString local = LocalPath(file);
    // A missing file or a folder fails the first test and brings up the same warning as a refused
    // removal.
    if (QFileInfo(local).isFile() && QFile::remove(local))
        return true;
    MessageDlg(QStringLiteral("Bestand ") + file +
                   QStringLiteral("kon niet verwijderd worden,\r\nmisschien in gebruik ?"),
               MsgDlgType::mtWarning, mbOK);
    return false;
}

bool FileSetAttributeHidden(const QString& file)
{
    if (LocalFileExists(file))
        return true;
    DebugMessage(QStringLiteral("FileSetAttributeHidden(%1) to hidden failed").arg(file));
    return false;
}

QString UniqueFileName(const QString& file, const QString& extension, bool numberedOnly)
{
    const QString folder = extractFilePath(file);
    const QString name = ExtractFileNameNoExt(file);
    if (!numberedOnly && !LocalPathExists(folder + name + extension))
        return folder + name + extension;
    for (int n = 1; n <= 998; ++n) {
        // For the name "rep" and the extension ".bak" the tries are "rep.bak", then "~rep001.bak"
        // to "~rep998.bak", all in the file's folder. numberedOnly skips the first. The extension
        // is appended as given, so it must bring its dot.
        const QString candidate =
            folder + u'~' + name + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')) + extension;
        if (!LocalPathExists(candidate))
            return candidate;
    }
    return {};
}

QString CleanFileName(const QString& name)
{
    // The dot is in the list, so "a:b.txt" becomes "a_b_txt"; pass the name without its extension.
    static const QString bad = QStringLiteral("/\\?%*:|\"<>.");
    QString clean = name;
    for (QChar& c : clean) {
        if (bad.contains(c))
            c = u'_';
    }
    qsizetype lead = 0;
    // Underscores at the start are cut, also those the name had itself: "..\x" turns into "___x"
    // and then "x". A name of nothing but such characters gives "", which the caller must expect.
    while (lead < clean.size() && clean[lead] == u'_')
        ++lead;
    return clean.mid(lead);
}

bool SaveLinesToFile(const QString& path, const QStringList& lines, SaveDurability durability)
{
    // UTF-8 without a byte order mark; the last line gets its line end too, and an empty list
    // gives an empty file.
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    return SaveBytesToFile(path, bytes, nullptr, durability);
}

bool SaveBytesToFile(const QString& path, const QByteArray& bytes, QString* error, SaveDurability durability)
{
    const QString local = LocalPath(path);
    // Creates the missing folders first; the caller gets the result of the save, not that of
    // mkpath.
    QDir().mkpath(QFileInfo(local).absolutePath());
    return SaveLocalFile(local, bytes, error, durability);
}

} // namespace tavo
