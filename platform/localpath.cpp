#include "platform/localpath.h"

#include "platform/inifile.h"
#include "platform/pathdelimiters.h"
#include "platform/winenv.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavo {

namespace {

bool isSeparator(QChar c)
{
    return c == QLatin1Char('\\') || c == QLatin1Char('/');
}

bool isDriveLetter(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

QString expandHome(QString folder)
{
    folder = folder.trimmed();
    if (folder == QLatin1String("~"))
        return HomeFolder();
    if (folder.startsWith(QLatin1String("~/")))
        return HomeFolder() + folder.mid(1);
    return folder;
}

QString driveEnvName(QChar letter)
{
    return QStringLiteral("TAVO_DRIVE_") + letter.toUpper();
}

QHash<QChar, QString>& runMappings()
{
    static QHash<QChar, QString> map;
    return map;
}

QString mappedFolder(QChar letter)
{
    const QString forRun = runMappings().value(letter.toUpper());
    if (!forRun.isEmpty())
        return forRun;
    const QByteArray env = driveEnvName(letter).toLatin1();
    const QString fromEnv = qEnvironmentVariable(env.constData());
    if (!fromEnv.isEmpty())
        return WithoutTrailingSlash(expandHome(fromEnv));
    const QString map = DriveMapFile();
    if (!QFileInfo::exists(map))
        return {};
    TIniFile ini(map);
    return WithoutTrailingSlash(
        expandHome(ini.ReadString(QStringLiteral("Drives"), QString(letter.toUpper()), {})));
}

// What tells that a folder's entries are unchanged: its identity and the
// time its entries last changed (made, removed or renamed). A stamp younger than a few seconds is not
// trusted, as some file systems keep that time in whole (or two) seconds,
// so an entry made in the same second would not change it.
struct FolderStamp
{
    dev_t device = 0;
    ino_t inode = 0;
    qint64 changedNs = 0;
    bool isFolder = false; // false: no folder at that path
    bool trusted = false;
    bool operator==(const FolderStamp& other) const
    {
        return isFolder == other.isFolder && device == other.device && inode == other.inode &&
               changedNs == other.changedNs;
    }
};

FolderStamp folderStamp(const QString& dir)
{
    FolderStamp stamp;
    struct stat st;
    if (::stat(QFile::encodeName(dir).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return stamp;
    const auto ns = [](const timespec& t) { return qint64(t.tv_sec) * 1000000000 + t.tv_nsec; };
    stamp.isFolder = true;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.changedNs = ns(st.st_mtim);
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    stamp.trusted = ns(now) - stamp.changedNs > qint64(3) * 1000000000;
    return stamp;
}

// The entry of `dir` named `name` ignoring case; "" when none. `taken` is
// the folder's stamp when the caller has just taken it.
QString matchIgnoringCase(const QString& dir, const QString& name, const FolderStamp* taken)
{
    // The same few names are looked up again and again (the user's log file
    // on every log line): a name found before is taken again as long as it
    // still exists, which is one look-up instead of reading the folder.
    // A name not found is remembered with the folder's change stamp: while
    // the folder is unchanged (no entry made, removed or renamed in it) the
    // name is still not there, which is one look-up instead of reading the
    // folder; a name made later changes the stamp and is seen.
    thread_local QHash<QString, QString> found;
    thread_local QHash<QString, FolderStamp> missing;
    const QString key = dir + QLatin1Char('/') + name.toCaseFolded();
    const auto known = found.constFind(key);
    if (known != found.constEnd()) {
        if (QFileInfo::exists(dir + QLatin1Char('/') + *known))
            return *known;
        found.remove(key);
    }
    const FolderStamp stamp = taken ? *taken : folderStamp(dir);
    if (const auto absent = missing.constFind(key); absent != missing.constEnd()) {
        if (stamp.trusted && *absent == stamp)
            return {};
        missing.remove(key);
    }
    QStringList entries = QDir(dir).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) {
            if (found.size() > 1000)
                found.clear();
            found.insert(key, entry);
            return entry;
        }
    }
    if (stamp.trusted) {
        if (missing.size() > 1000)
            missing.clear();
        missing.insert(key, stamp);
    }
    return {};
}

// The names between separators ("\\" or "/"), empty ones left out. Split by
// hand: this runs for every path the program touches.
QStringList components(const QString& path)
{
    QStringList names;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= path.size(); ++i) {
        if (i == path.size() || isSeparator(path.at(i))) {
            if (i > start)
                names.append(path.mid(start, i - start));
            start = i + 1;
        }
    }
    return names;
}

// A component as Windows takes it: trailing dots and blanks dropped ("x. "
// is "x", "..." is nothing).
QString windowsComponent(const QString& part)
{
    if (part == QLatin1String(".") || part == QLatin1String(".."))
        return part;
    qsizetype end = part.size();
    while (end > 0 && (part.at(end - 1) == QLatin1Char('.') || part.at(end - 1) == QLatin1Char(' ')))
        --end;
    return part.left(end);
}

// What the look-ups of a mapping saw at the path they gave: its status when
// one of them read it, or that nothing is there in any case.
struct Seen
{
    enum { Unknown, Missing, Read } what = Unknown;
    struct stat st;
};

// Appends the components of `rest` to `root`, matching case where needed;
// ".." stops at `root`. `windowsNames` drops what Windows drops of a name.
QString resolveBelow(const QString& root, const QString& rest, bool windowsNames = true, Seen* seen = nullptr)
{
    QStringList names = components(rest);
    if (windowsNames) {
        for (QString& name : names)
            name = windowsComponent(name);
    }
    const QStringList parts = FoldDotSegments(names);
    if (parts.isEmpty())
        return root;
    const QString rootBase = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');

    // Most paths are spelled as they are on disk: one look-up settles those
    // (and, when asked, tells what is there too).
    const QString whole = rootBase + parts.join(QLatin1Char('/'));
    if (seen) {
        if (::stat(QFile::encodeName(whole).constData(), &seen->st) == 0) {
            seen->what = Seen::Read;
            return whole;
        }
    } else if (QFileInfo::exists(whole)) {
        return whole;
    }

    // The rest (a name in another case, or a name not there) is settled by
    // the entries of the folders where a name was not there as written. The
    // same paths come again and again (the user's log file on every log
    // line, the settings files on every read): while those folders are
    // unchanged (their stamps tell) and the path found still exists (or,
    // when a name was not there in any case, the folder that lacked it), the
    // answer found before holds. That is one look-up per such folder instead
    // of a look-up per name and a read of each folder.
    struct Resolved
    {
        QString path;
        QList<std::pair<QString, FolderStamp>> folders; // where a name was not there as written
        bool found = false;                             // every name was there in some case
    };
    thread_local QHash<QString, Resolved> resolved;
    const QString key = QString::number(root.size()) + QLatin1Char(':') + whole;
    if (const auto known = resolved.constFind(key); known != resolved.constEnd()) {
        // The last folder stamped exists, so every folder above it does.
        const bool unchanged =
            std::all_of(known->folders.cbegin(), known->folders.cend(),
                        [](const auto& folder) {
                            const FolderStamp now = folderStamp(folder.first);
                            return now.trusted && now == folder.second;
                        }) &&
            (!known->found || (seen ? ::stat(QFile::encodeName(known->path).constData(), &seen->st) == 0
                                    : QFileInfo::exists(known->path)));
        if (unchanged) {
            if (seen) // read just now, or its folder, unchanged, lacks it
                seen->what = known->found ? Seen::Read : Seen::Missing;
            return known->path;
        }
        resolved.remove(key);
    }

    Resolved walk;
    bool keep = true; // every folder that settled a name has a trusted stamp
    QString path = root;
    bool exists = QFileInfo::exists(root);
    if (!exists)
        keep = false;          // nothing to stamp that would tell when it comes
    qsizetype depth = 0;       // the names walked
    bool parentExists = false; // every name but the last was there
    for (const QString& part : std::as_const(parts)) {
        const QString base = path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
        QString candidate = base + part;
        if (depth == parts.size() - 1)
            parentExists = exists;
        if (exists && !QFileInfo::exists(candidate)) {
            // Stamped after the look-up: an entry made in between makes the
            // stamp too young to be trusted, so the answer is not kept.
            FolderStamp stamp;
            const bool stamped = keep;
            if (stamped) {
                stamp = folderStamp(path);
                keep = stamp.trusted;
                walk.folders.append({path, stamp});
            }
            const QString match = matchIgnoringCase(path, part, stamped ? &stamp : nullptr);
            if (!match.isEmpty())
                candidate = base + match;
            else
                exists = false; // nothing below a missing component can match
        }
        path = candidate;
        ++depth;
    }
    // Folders whose names differ only in case are one folder on the
    // office's Windows share: a name not in the folder the walk took
    // ("tavo") is looked for in its namesakes beside it ("TAVO").
    if (!exists && parentExists && parts.size() >= 2) {
        const QString grandparent = QFileInfo(QFileInfo(path).absolutePath()).absolutePath();
        const QString taken = QFileInfo(QFileInfo(path).absolutePath()).fileName();
        const QString name = QFileInfo(path).fileName();
        FolderStamp stamp = folderStamp(grandparent);
        keep = keep && stamp.trusted;
        walk.folders.append({grandparent, stamp});
        const QStringList entries =
            QDir(grandparent)
                .entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString& namesake : entries) {
            if (namesake == taken || namesake.compare(taken, Qt::CaseInsensitive) != 0)
                continue;
            const QString folder = grandparent + QLatin1Char('/') + namesake;
            const FolderStamp namesakeStamp = folderStamp(folder);
            keep = keep && namesakeStamp.trusted;
            walk.folders.append({folder, namesakeStamp});
            const QString match = QFileInfo::exists(folder + QLatin1Char('/') + name)
                                      ? name
                                      : matchIgnoringCase(folder, name, &namesakeStamp);
            if (!match.isEmpty()) {
                path = folder + QLatin1Char('/') + match;
                exists = true;
                break;
            }
        }
    }
    if (seen && !exists)
        seen->what = Seen::Missing;
    if (keep && !walk.folders.isEmpty()) {
        if (resolved.size() > 1000)
            resolved.clear();
        walk.path = path;
        walk.found = exists;
        resolved.insert(key, walk);
    }
    return path;
}

} // namespace

QString UncRoot()
{
    const QString env = qEnvironmentVariable("TAVO_UNC_ROOT");
    return WithoutTrailingSlash(env.isEmpty() ? HomeFolder() + QStringLiteral("/Tavonet") : expandHome(env));
}

QString DriveMapFile()
{
    return VendorConfigFolder() + QStringLiteral("/drives.ini");
}

bool DriveIsMapped(QChar letter)
{
    return !mappedFolder(letter).isEmpty();
}

QString DriveFolder(QChar letter)
{
    const QString mapped = mappedFolder(letter);
    if (!mapped.isEmpty())
        return mapped;
    if (letter.toUpper() == QLatin1Char('K'))
        return HomeFolder() + QStringLiteral("/Tavodrive");
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty())
        data = HomeFolder() + QStringLiteral("/.local/share");
    return WithoutTrailingSlash(data) + QStringLiteral("/Velkaro/drives/") + letter.toUpper();
}

void SetDriveFolderForRun(QChar letter, const QString& folder)
{
    if (folder.isEmpty())
        runMappings().remove(letter.toUpper());
    else
        runMappings().insert(letter.toUpper(), WithoutTrailingSlash(expandHome(folder)));
}

void ClearDriveFoldersForRun()
{
    runMappings().clear();
}

bool SaveDriveFolder(QChar letter, const QString& folder, QString* error)
{
    const QString map = DriveMapFile();
    if (!QDir().mkpath(QFileInfo(map).absolutePath())) {
        if (error)
            *error = QStringLiteral("Kan de map van %1 niet maken").arg(map);
        return false;
    }
    TIniFile ini(map);
    if (!ini.WriteString(QStringLiteral("Drives"), QString(letter.toUpper()), folder)) {
        if (error)
            *error = ini.LastError();
        return false;
    }
    const QByteArray env = driveEnvName(letter).toLatin1();
    if (qEnvironmentVariableIsSet(env.constData()))
        qputenv(env.constData(), folder.toLocal8Bit());
    return true;
}

namespace {

// LocalPath; `seen`, when given, gets what the look-ups saw there.
QString localPath(const QString& path, Seen* seen)
{
    if (path.isEmpty())
        return path;

    // \\server\share\rest: ".." in the rest stops at the share.
    if (path.size() >= 2 && path.at(0) == QLatin1Char('\\') && isSeparator(path.at(1))) {
        const QStringList parts = components(path.mid(2));
        const auto shareName = [&](int i) {
            return i < parts.size() ? windowsComponent(parts.at(i)) : QString();
        };
        const QString server = shareName(0);
        const QString share = shareName(1);
        const bool named = !server.isEmpty() && !share.isEmpty() && !server.startsWith(QLatin1Char('.')) &&
                           !share.startsWith(QLatin1Char('.'));
        if (!named) // no share to stop at: the whole path stays below the root of shares
            return resolveBelow(UncRoot(), path.mid(2), true, seen);
        const QString shareRoot = resolveBelow(UncRoot(), server + QLatin1Char('/') + share);
        return resolveBelow(shareRoot, parts.mid(2).join(QLatin1Char('/')), true, seen);
    }
    // K:\rest, K:rest, K:
    if (path.size() >= 2 && isDriveLetter(path.at(0)) && path.at(1) == QLatin1Char(':'))
        return resolveBelow(DriveFolder(path.at(0)), path.mid(2), true, seen);
    // "\x" is rooted on the current drive, for a Windows program C: unless
    // it was started elsewhere: the folder behind C:, never this machine's "/".
    if (path.at(0) == QLatin1Char('\\'))
        return resolveBelow(DriveFolder(QLatin1Char('C')), path.mid(1), true, seen);
    // an absolute local path
    if (path.at(0) == QLatin1Char('/'))
        return resolveBelow(QStringLiteral("/"), path.mid(1), false, seen);
    return resolveBelow(QDir::currentPath(), path, true, seen);
}

} // namespace

QString LocalPath(const QString& path)
{
    return localPath(path, nullptr);
}

LocalFileState LocalFileStatus(const QString& path)
{
    LocalFileState state;
    Seen seen;
    state.path = localPath(path, &seen);
    if (state.path.isEmpty() || seen.what == Seen::Missing)
        return state;
    if (seen.what == Seen::Unknown && ::stat(QFile::encodeName(state.path).constData(), &seen.st) != 0)
        return state;
    const struct stat& st = seen.st;
    state.exists = true;
    state.isDir = S_ISDIR(st.st_mode);
    state.size = st.st_size;
    state.modified =
        QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000);
    state.device = st.st_dev;
    state.inode = st.st_ino;
    return state;
}

void RemoveSaveLeftovers(const QString& localFile)
{
    const QFileInfo target(localFile);
    const QDir dir = target.absoluteDir();
    static const QRegularExpression suffix(QStringLiteral("^\\.[A-Za-z0-9]{6}$"));
    const QDateTime settled = QDateTime::currentDateTime().addSecs(-60);
    const QString name = target.fileName();
    // Only the names that can be such a copy are looked at (wildcard
    // characters of the name itself taken literally).
    QString pattern;
    for (const QChar c : name)
        pattern += c == QLatin1Char('[') || c == QLatin1Char('*') || c == QLatin1Char('?')
                       ? QLatin1Char('[') + c + QLatin1Char(']')
                       : QString(c);
    const QFileInfoList entries =
        dir.entryInfoList({pattern + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden);
    for (const QFileInfo& entry : entries) {
        if (entry.fileName().startsWith(name) && suffix.match(entry.fileName().mid(name.size())).hasMatch() &&
            entry.lastModified() < settled)
            QFile::remove(entry.absoluteFilePath());
    }
}

namespace {

// SaveLocalFile without the wait for the disk: what QSaveFile does but its
// sync before the rename.
bool saveUnsynced(const QString& localFile, const QByteArray& bytes, QString* error)
{
    const auto failed = [error](int code) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(code));
        return false;
    };
    QString target = QFileInfo(localFile).absoluteFilePath();
    for (int links = 0; links < 40 && QFileInfo(target).isSymLink(); ++links)
        target = QFileInfo(target).symLinkTarget();
    const QByteArray name = QFile::encodeName(target);
    struct stat existing = {};
    const bool exists = ::stat(name.constData(), &existing) == 0;
    // named as RemoveSaveLeftovers knows a copy: six letters or digits
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = name + '.';
        for (int i = 0; i < 6; ++i)
            temporary += kChars[QRandomGenerator::global()->bounded(int(sizeof kChars) - 1)];
        // a new file gets the rights the user's mask leaves, as any new file
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return failed(errno);
    }
    if (fd < 0)
        return failed(EEXIST);
    int cause = 0;
    if (exists && ::fchmod(fd, existing.st_mode & 07777) != 0)
        cause = errno;
    for (qsizetype written = 0; cause == 0 && written < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n > 0)
            written += n;
        else if (n == 0 || errno != EINTR)
            cause = n == 0 ? EIO : errno;
    }
    if (::close(fd) != 0 && cause == 0)
        cause = errno;
    if (cause == 0 && ::rename(temporary.constData(), name.constData()) == 0)
        return true;
    if (cause == 0)
        cause = errno;
    ::unlink(temporary.constData());
    return failed(cause);
}

} // namespace

bool SaveLocalFile(const QString& localFile, const QByteArray& bytes, QString* error,
                   SaveDurability durability)
{
    RemoveSaveLeftovers(localFile);
    if (durability == SaveDurability::Unsynced)
        return saveUnsynced(localFile, bytes, error);
    QSaveFile file(localFile);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

namespace {

// True when the file is the user's own regular file (no link), for the user
// only, holding exactly these bytes.
bool holdsOwnBytes(const QString& localFile, const QByteArray& bytes)
{
    const int fd = ::open(QFile::encodeName(localFile).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st = {};
    bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
                (st.st_mode & (S_IRWXG | S_IRWXO)) == 0 && st.st_size == bytes.size();
    if (same) {
        QByteArray held(bytes.size(), Qt::Uninitialized);
        qsizetype got = 0;
        while (got < held.size()) {
            const ssize_t n = ::read(fd, held.data() + got, static_cast<size_t>(held.size() - got));
            if (n <= 0)
                break;
            got += n;
        }
        same = got == held.size() && held == bytes;
    }
    ::close(fd);
    return same;
}

} // namespace

bool ReplaceLocalFile(const QString& localFile, const QByteArray& bytes, QString* error)
{
    // The same text again (the same query made anew) leaves the file as it is.
    if (holdsOwnBytes(localFile, bytes))
        return true;
    QTemporaryFile file(localFile + QStringLiteral(".XXXXXX"));
    if (file.open() && file.write(bytes) == bytes.size() && file.flush()) {
        file.close();
        if (::rename(QFile::encodeName(file.fileName()).constData(),
                     QFile::encodeName(localFile).constData()) == 0) {
            file.setAutoRemove(false);
            return true;
        }
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    if (error)
        *error = file.errorString();
    return false;
}

QStringList LocalSubfolderNames(const QString& localFolder)
{
    struct Listing
    {
        FolderStamp stamp;
        QStringList names;
    };
    thread_local QHash<QString, Listing> listings;
    const FolderStamp stamp = folderStamp(localFolder);
    if (const auto known = listings.constFind(localFolder); known != listings.constEnd()) {
        if (stamp.trusted && known->stamp == stamp)
            return known->names;
        listings.remove(localFolder);
    }
    // A link's target may change without a change of this folder's entries:
    // a folder holding links of any kind (to a file, to nothing yet, to a
    // folder) is read every time, so every entry is looked at, not only the
    // folders.
    bool links = false;
    QStringList names;
    const QFileInfoList entries =
        QDir(localFolder)
            .entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot | QDir::Hidden,
                           QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        links = links || entry.isSymLink();
        if (entry.isDir())
            names.append(entry.fileName());
    }
    if (stamp.trusted && !links) {
        if (listings.size() > 64) // a few roots are asked again and again; a listing may be long
            listings.clear();
        listings.insert(localFolder, Listing{stamp, names});
    }
    return names;
}

bool LocalFileExists(const QString& path)
{
    const LocalFileState state = LocalFileStatus(path);
    return state.exists && !state.isDir;
}

bool LocalDirectoryExists(const QString& path)
{
    return LocalFileStatus(path).isDir;
}

bool LocalPathExists(const QString& path)
{
    return LocalFileStatus(path).exists;
}

} // namespace tavo
