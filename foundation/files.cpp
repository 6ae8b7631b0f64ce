#include "foundation/files.h"

#include "foundation/formatsettings.h"
#include "foundation/pathtemplates.h"
#include "foundation/strings.h"
#include "foundation/userlog.h"
#include "platform/inifile.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"
#include "platform/pathdelimiters.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTimeZone>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tavo {

qint64 DirectorySizeCounter = 0;

namespace {

// The folder part of a path, as the Windows file routines cut it: a root
// ("K:\", "\", "/") keeps its delimiter, other folders lose the last one.
QString extractFileDir(const QString& path)
{
    qsizetype i = path.size() - 1;
    while (i >= 0 && !IsPathDelimiter(path[i]) && path[i] != u':')
        --i;
    if (i < 0)
        return {};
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
    return path.left(i + 1);
}

QString extractFileName(const QString& path)
{
    return path.mid(extractFilePath(path).size());
}

// The delimiter a path text uses: "/" for a local path, else "\".
QChar delimiterOf(const QString& path)
{
    return path.contains(u'/') && !path.contains(u'\\') ? u'/' : u'\\';
}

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
    QDir dir(local);
    dir.setNameFilters(nameFilters(mask));
    dir.setFilter(filters);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    return dir.entryInfoList();
}

bool startsWithDot(const QFileInfo& info)
{
    return info.fileName().startsWith(u'.');
}

// Copies with the bytes written to a temporary file first, so a failed copy
// never leaves a half-written target; the last-write time goes along, as the
// Windows copy keeps it (FileSyncNewest relies on that).
bool copyLocal(const QString& source, const QString& target, bool failIfExists)
{
    if (failIfExists && QFileInfo::exists(target))
        return false;
    QFile in(source);
    if (!QFileInfo(source).isFile() || !in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    char buffer[64 * 1024];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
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
    QFile done(target);
    if (done.open(QIODevice::ReadWrite))
        done.setFileTime(modified, QFileDevice::FileModificationTime);
    return true;
}

QString createDirTreeLevel(const QString& path)
{
    const QString parent = extractFileDir(path);
    if (path.isEmpty() || parent == path || parent.isEmpty())
        return QStringLiteral("Error Creating:") + path;
    QString error;
    if (!LocalDirectoryExists(path) && !LocalDirectoryExists(parent))
        error = createDirTreeLevel(parent);
    if (LocalDirectoryExists(parent) && !LocalDirectoryExists(path)) {
        if (!QDir().mkdir(LocalPath(path)))
            error = QStringLiteral("Error Creating:") + path + u'<';
    }
    return error;
}

TDateTime localDateTime(const QDateTime& moment)
{
    return moment.isValid() ? TDateTime::fromQDateTime(moment.toLocalTime()) : TDateTime();
}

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
    struct flock probe = {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_GETLK, &probe) == 0
            ? probe.l_type != F_UNLCK
            : (::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK))
        locked = true;
    if (!locked) {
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
    const QString canonical = target.canonicalFilePath();
    const QString self = QString::number(::getpid());
    QDirIterator procs(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (procs.hasNext()) {
        const QString pid = QFileInfo(procs.next()).fileName();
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
    if (dir.size() > 1 && IsPathDelimiter(dir.back()))
        dir.chop(1);
    if (!LocalDirectoryExists(dir)) {
        ShowMessage(
            QStringLiteral("Copy (%1) to Directory (%2) failed, Directory not found").arg(file, folder));
        return false;
    }
    return copyLocal(LocalPath(file), LocalPath(withTrailingDelimiter(dir) + extractFileName(file)),
                     failIfExists);
}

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
        result = timeB >= timeA ? CopyFileForced(b, a, false) : CopyFileForced(a, b, false);
    } else if (hasA) {
        result = CopyFileForced(a, b, false);
    } else if (hasB) {
        result = CopyFileForced(b, a, false);
    }
    DebugMessage(QStringLiteral("Result:FileSyncNewest=") + result);
    return result;
}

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

void ListFilesInDir(const QString& folder, const QString& mask, QStringList& list)
{
    for (const QFileInfo& info :
         entries(LocalPath(folder), mask, QDir::Files | QDir::Hidden | QDir::System)) {
        if (!startsWithDot(info))
            list.append(withTrailingDelimiter(folder) + info.fileName());
    }
}

void ListFilesCreatedAfter(const QString& folder, const QString& mask, QStringList& list, TDateTime moment)
{
    for (const QFileInfo& info : entries(LocalPath(folder), mask, QDir::Files | QDir::Hidden)) {
        if (startsWithDot(info))
            continue;
        // Not every file system keeps the creation time; the last change of
        // the entry stands in for it there.
        QDateTime created = info.birthTime();
        if (!created.isValid())
            created = info.metadataChangeTime();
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
    const QFileInfoList matches = entries(local, name, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo& info : matches) {
        if (!startsWithDot(info)) {
            list.append(head + info.fileName());
            return;
        }
    }
    for (const QFileInfo& sub : entries(local, QString(), QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!startsWithDot(sub) && !sub.isSymLink())
            FindFoldersNamed(head + sub.fileName(), name, list);
    }
}

TDateTime GetFileWriteTime(const QString& file)
{
    const QFileInfo info(LocalPath(file));
    return info.exists() ? utcDateTime(info.lastModified()) : TDateTime();
}

TDateTime FileDateOrNow(const QString& file)
{
    const QString local = LocalPath(file);
    const QFileInfo info(local);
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

void FindNewestDirTime(const QString& folder, TDateTime& newest)
{
    const QString local = LocalPath(folder);
    const QString head = withTrailingDelimiter(folder);
    for (const QFileInfo& sub : entries(local, QString(), QDir::Dirs | QDir::Hidden | QDir::System)) {
        const TDateTime time = localDateTime(sub.lastModified());
        if (!(time < newest))
            newest = time;
        if (!startsWithDot(sub) && !sub.isSymLink())
            FindNewestDirTime(head + sub.fileName(), newest);
    }
}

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
        QFile file(LocalPath(f));
        if (!file.exists() || !file.moveToTrash())
            all = false;
    }
    return all;
}

bool DeleteFileWarn(const QString& file)
{
    const QString local = LocalPath(file);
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
        const QString candidate =
            folder + u'~' + name + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')) + extension;
        if (!LocalPathExists(candidate))
            return candidate;
    }
    return {};
}

QString CleanFileName(const QString& name)
{
    static const QString bad = QStringLiteral("/\\?%*:|\"<>.");
    QString clean = name;
    for (QChar& c : clean) {
        if (bad.contains(c))
            c = u'_';
    }
    qsizetype lead = 0;
    while (lead < clean.size() && clean[lead] == u'_')
        ++lead;
    return clean.mid(lead);
}

bool SaveLinesToFile(const QString& path, const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    return SaveBytesToFile(path, bytes);
}

bool SaveBytesToFile(const QString& path, const QByteArray& bytes, QString* error)
{
    const QString local = LocalPath(path);
    QDir().mkpath(QFileInfo(local).absolutePath());
    return SaveLocalFile(local, bytes, error);
}

} // namespace tavo
